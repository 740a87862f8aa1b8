// An output streamed while the run goes on (--trace): an std::ostream whose
// bytes go to an OutputFile, so the trace is put in place only when whole.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

#include "host/files/output_file.h"

namespace linetrail::host {

class OutputStreamBuffer : public std::streambuf {
  public:
    explicit OutputStreamBuffer(OutputFile& output);
    OutputStreamBuffer(const OutputStreamBuffer&) = delete;
    OutputStreamBuffer& operator=(const OutputStreamBuffer&) = delete;

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();

    OutputFile& output_;
    std::array<char, 64 * 1024> buffer_{};
};

// The stream over an output; finish() sends what is buffered and puts the
// output in place (empty on success, else the reason).
class OutputStream : public std::ostream {
  public:
    explicit OutputStream(OutputFile& output) : std::ostream(nullptr), output_(output), buffer_(output) {
        rdbuf(&buffer_);
    }
    std::string finish();

  private:
    OutputFile& output_;
    OutputStreamBuffer buffer_;
};

}  // namespace linetrail::host
