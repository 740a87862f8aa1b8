/*
 * Lets Pillow, in a Python child process, decode a picture and print its width, height and
 * distinct colours as decimal numbers, which are parsed back here.
 */
#include "picture_file.h"

#include <sstream>

#include "child_process.h"

namespace linetrail::test_support {

std::optional<PictureSummary> summarise_picture(const std::string& path) {
    // Debian's interpreter, for which python3-pil is installed.
    static const char* const kScript =
        "import sys\n"
        "from PIL import Image\n"
        "picture = Image.open(sys.argv[1]).convert('RGB')\n"
        "print(picture.size[0], picture.size[1],\n"
        "      *(r << 16 | g << 8 | b for _, (r, g, b) in picture.getcolors(1 << 24)))\n";
    // No RGB picture exceeds the `getcolors` limit of 1 << 24 colours.
    const RunResult run = run_to_end({"/usr/bin/python3", "-c", kScript, path});
    // An exception in the script, as for a missing file, gives a non-zero status.
    if (!run.finished || run.exit_status != 0) return std::nullopt;
    std::istringstream numbers(run.out);
    PictureSummary summary;
    if (!(numbers >> summary.width >> summary.height)) return std::nullopt;
    std::uint32_t colour = 0;
    while (numbers >> colour) summary.colours.insert(colour);
    return summary;
}

}  // namespace linetrail::test_support
