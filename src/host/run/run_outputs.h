// The files a run leaves behind, one row each: the option that asks for it,
// where it goes, and the file, opened before the run starts.
#pragma once

#include <array>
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
    // twice) says it leaves unwritten; empty when it was asked for no file.
    std::string unwritten_line() const;

    // The snapshot and the video memory, both of the machine as the run
    // left it. False (with a line on `errors`) when one could not be written.
    bool write_machine_files(const pc::VirtualPc& machine, int snapshot_scale, std::ostream& errors);

  private:
    struct Row {
        const char* option = "";
        std::string path;
        OutputFile file;
    };
    std::array<Row, kKinds> rows_;
};

}  // namespace linetrail::host
