// Whole files written through OutputFile, the same on every platform.
#include "host/files/output_file.h"

namespace linetrail::host {

std::string write_whole_file(OutputFile& output, std::span<const std::uint8_t> bytes) {
    output.write(bytes);
    return output.finish();
}

std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    OutputFile output;
    if (std::string problem = output.open(path); !problem.empty()) return problem;
    return write_whole_file(output, bytes);
}

}  // namespace linetrail::host
