/*
 * Ties each output option of a run to its file, with one row per Kind, where an empty path means
 * the option was not given. The rows are opened together before the run. Afterwards
 * write_machine_files fills the snapshot and video memory from the machine, while the trace and
 * the recording are written by their own writers through file(). The done marks, set as outputs
 * are settled, decide what unwritten_line still names.
 */
#include "host/run/run_outputs.h"

#include <span>
#include <utility>
#include <vector>

#include "host/files/png_encoder.h"
#include "host/picture/scaled_screen.h"
#include "host/text/message_text.h"

namespace linetrail::host {

RunOutputs::RunOutputs(const Options& options) {
    // The pairs must stand in the order of enum Kind, because the index is the Kind: 0 snapshot, 1
    // vram, 2 trace, 3 record. A Kind added without a pair would leave a null path pointer for the
    // loop below to dereference.
    const std::pair<const char*, const std::string*> named[kKinds] = {{"--snapshot", &options.snapshot},
                                                                      {"--vram", &options.vram},
                                                                      {"--trace", &options.trace},
                                                                      {"--record", &options.record.file}};
    for (int kind = 0; kind < kKinds; ++kind) {
        rows_[kind].option = named[kind].first;
        rows_[kind].path = *named[kind].second;
    }
}

bool RunOutputs::any() const {
    for (const Row& row : rows_)
        if (!row.path.empty()) return true;
    return false;
}

bool RunOutputs::open(std::ostream& errors) {
    // All paths are compared before the first file is opened, so a clash is refused with none of
    // them touched.
    std::vector<std::pair<std::string, const char*>> files;
    for (const Row& row : rows_) {
        if (row.path.empty()) continue;
        const std::string identity = replaced_file_identity(row.path);
        // A path with an empty identity takes no part in the comparison and goes straight on to
        // the opening pass.
        if (identity.empty()) continue;
        for (const auto& [other_identity, other_option] : files) {
            if (identity == other_identity) {
                errors << "linetrail: " << row.option << ": " << in_quotes(row.path)
                       << " is the same file as " << other_option << "'s\n";
                return false;
            }
        }
        files.emplace_back(identity, row.option);
    }
    for (Row& row : rows_) {
        if (row.path.empty()) continue;
        const std::string problem = row.file.open(row.path);
        if (!problem.empty()) {
            errors << "linetrail: " << row.option << ": " << problem << '\n';
            return false;
        }
    }
    return true;
}

std::string RunOutputs::unwritten_line() const {
    std::string names;
    for (const Row& row : rows_) {
        if (row.path.empty() || row.done) continue;
        // The first name follows the colon after a space, later ones after a comma: "not written:
        // --snapshot, --record".
        names += names.empty() ? " " : ", ";
        names += row.option;
    }
    if (names.empty()) return {};
    return "linetrail: ended by a signal before the run could finish; not written:" + names + '\n';
}

bool RunOutputs::write_machine_files(const pc::VirtualPc& machine, int snapshot_scale, std::ostream& errors,
                                     const std::function<void(Kind)>& written) {
    bool all_written = true;
    if (file(snapshot).is_open()) {
        pc::Screen screen;
        machine.render(screen);
        pc::Screen shown;
        scale_screen(screen, snapshot_scale, shown);
        std::string problem;
        const auto png = encode_png(shown, problem);
        if (png) {
            problem = write_whole_file(file(snapshot), *png);
        } else {
            // With no picture to write, the opened file is given up; the encoder's problem is then
            // reported like a failed write.
            file(snapshot).abandon();
        }
        if (!problem.empty()) {
            errors << "linetrail: --snapshot: " << problem << '\n';
            all_written = false;
        }
        // Called after a failure too: the failure has been told, so a later death by signal need
        // not name this output. The video memory is still written after a failed snapshot.
        written(snapshot);
    }
    if (file(vram).is_open()) {
        const auto& memory = machine.cga().memory();
        const std::string problem = write_whole_file(file(vram), std::span(memory.data(), memory.size()));
        if (!problem.empty()) {
            errors << "linetrail: --vram: " << problem << '\n';
            all_written = false;
        }
        written(vram);
    }
    return all_written;
}

}  // namespace linetrail::host
