// --help, made from the option definitions.
#include <string_view>

#include "host/config/options.h"

namespace linetrail::host {
namespace {

// The widest line append_entry makes: the wrap test is "greater than", so a line may fill all 79
// columns. The fixed texts below are not wrapped by it and carry their own line breaks.
constexpr std::size_t kWidth = 79;
// Characters before the help text. A label of up to 19 characters fits in front of it with at
// least two blanks between.
constexpr std::size_t kDescriptionColumn = 21;

constexpr std::string_view kIntroduction =
    "Usage: linetrail [OPTION]...\n"
    "A line trail bounces across a 320x200 four-colour screen: two endpoints move\n"
    "and bounce off the edges, every step draws the line between them and erases\n"
    "the one drawn 150 steps before. Esc ends it. It runs on a small virtual PC;\n"
    "the options below set up that machine and the host around it.\n";

// Not options, but what a user of the window and the terminal needs to know.
constexpr std::string_view kKeysAndProgress =
    "\nKeys in a window or terminal of its own (screensaver mode reads none):\n"
    "  F11, Alt+Enter     window: full screen on or off\n"
    "  F12                save the screen as linetrail-YYYYMMDD-HHMMSS.png as it is\n"
    "                     shown (window: the 4:3 picture at the window's whole\n"
    "                     scale, e.g. 960x720 at 3; terminal: the mode's own\n"
    "                     pixels) in the pictures folder named in user-dirs.dirs,\n"
    "                     or else in the current folder\n"
    "  Shift+F12          start a recording there, linetrail-YYYYMMDD-HHMMSS.gif\n"
    "                     (or .webp, see --record-format); Shift+F12 again, or the\n"
    "                     run's end however it ends, finishes it\n"
    "\nA headless run with --stop-after shows its progress on standard error while\n"
    "it lasts, when that is a terminal and the run takes more than half a second.\n";

constexpr std::string_view kExitStatus =
    "\nExit status: the program's exit code (0 after Esc or --stop-after); 2 for a\n"
    "bad option or value, a window id that names no window, or when no display is\n"
    "available; 1 when a file could not be written after the run; 128+N when\n"
    "signal N ended a run in a window or terminal (a screensaver run ends with 0).\n";

// "  -h, --help", "  --clock=HH:MM:SS[.CC]". The screensaver daemon's
// single-dash spellings are its own and said in the option's help.
std::string label_of(const OptionDefinition& definition) {
    // The one blank here lets the size test below tell the first name from the later ones: the
    // first gets a second blank as its indent, the later ones a comma.
    std::string label = " ";
    for (const std::string_view name : definition.spellings()) {
        // Two characters means a short option such as -h. Longer single-dash names such as -root
        // fail both tests and stay out of the label.
        if (name.starts_with("--") || name.size() == 2)
            label.append(label.size() > 1 ? ", " : " ").append(name);
    }
    if (definition.kind == OptionDefinition::Kind::value) label += std::string("=") + definition.value;
    return label;
}

// The label, then the help wrapped to the width, every line after the first
// starting at the description column.
void append_entry(std::string& out, const OptionDefinition& definition) {
    std::string line = label_of(definition);
    // "  --scale=N" has 11 characters and gets 10 blanks. "  --clock=HH:MM:SS[.CC]" has 23, so its
    // help starts two blanks later on the same line. The test also keeps the unsigned subtraction
    // from wrapping.
    line += line.size() + 2 <= kDescriptionColumn ? std::string(kDescriptionColumn - line.size(), ' ') : "  ";
    bool line_has_words = false;
    std::string_view words = definition.help;
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        // Without the npos test the last word would repeat forever, because npos + 1 wraps to 0.
        words = blank == std::string_view::npos ? std::string_view{} : words.substr(blank + 1);
        // A word is never split: one too long for the width still goes on a line that has no words
        // yet.
        if (line_has_words && line.size() + 1 + word.size() > kWidth) {
            out += line + '\n';
            line = std::string(kDescriptionColumn, ' ');
            line_has_words = false;
        }
        if (line_has_words) line += ' ';
        line += word;
        line_has_words = true;
    }
    out += line + '\n';
}

}  // namespace

// A heading is written whenever the section differs from the previous entry's, so entries of one
// section must stand together in the table. The starting value matches no section there, which
// makes the first entry open one. An empty section gets the blank line but no heading.
std::string help_text() {
    std::string out(kIntroduction);
    std::string_view section = "(none yet)";
    for (const OptionDefinition& definition : option_definitions()) {
        if (definition.section != section) {
            section = definition.section;
            out += '\n';
            if (!section.empty()) out.append(section).append(":\n");
        }
        append_entry(out, definition);
    }
    out += kKeysAndProgress;
    out += kExitStatus;
    return out;
}

}  // namespace linetrail::host
