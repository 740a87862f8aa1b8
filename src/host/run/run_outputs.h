// The files a run leaves behind, one row each: the option that asks for it,
// where it goes, and the file, opened before the run starts.
#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "host/config/options.h"
#include "host/files/output_file.h"
#include "pc/virtual_pc.h"

namespace linetrail::host {

class RunOutputs {
  public:
    enum Kind { snapshot, vram, trace, record, kKinds };

    explicit RunOutputs(const Options& options);
    RunOutputs(const RunOutputs&) = delete;
    RunOutputs& operator=(const RunOutputs&) = delete;

    // Whether the options ask for any file at all.
    bool any() const;
    // Refuses, before anything runs or the front end takes the screen, every
    // output that could not be written and two outputs that would end up in
    // the same file. False (with one line on `errors`) when one is refused.
    bool open(std::ostream& errors);
    OutputFile& file(Kind kind) { return rows_[kind].file; }

    // What a run that dies of a signal (blocked on a write, or stopped
    // twice) says it leaves unwritten: the outputs not yet done; empty when
    // there are none.
    std::string unwritten_line() const;
    // Output `kind` is written, or its failure told: a death after this
    // does not name it.
    void mark_done(Kind kind) { rows_[kind].done = true; }

    // The snapshot and the video memory, both of the machine as the run
    // left it. False (with a line on `errors`) when one could not be written.
    // `written(kind)` is called after each.
    bool write_machine_files(const pc::VirtualPc& machine, int snapshot_scale, std::ostream& errors,
                             const std::function<void(Kind)>& written);

  private:
    struct Row {
        const char* option = "";
        std::string path;
        OutputFile file;
        bool done = false;
    };
    std::array<Row, kKinds> rows_;
};

}  // namespace linetrail::host
