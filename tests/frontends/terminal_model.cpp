/*
 * Replays a byte stream onto a grid of cells as a terminal would, so a test can compare the result
 * with the frame that was meant. run splits the stream into glyphs, single control codes and
 * escape sequences; control_sequence moves the cursor or erases, and hands colour changes to
 * rendition, whose colours put then stores with each glyph. Cursor, colours and counters carry
 * over from one run to the next, but a sequence or character may not be split between two runs.
 * The first mistake stops the run through fail, and what was drawn before it stays.
 */
#include "terminal_model.h"

#include <algorithm>

namespace linetrail::test_support {

using host::TerminalCell;
namespace {

// Begins with one 0, so the result has at least one element and a missing number reads as 0: ""
// gives {0}, "5;" gives {5, 0} and "38;5;34" gives {38, 5, 34}.
std::vector<int> numbers_of(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (const char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else {
            numbers.back() = numbers.back() * 10 + (c - '0');
        }
    }
    return numbers;
}

// Cursor sequences take a missing or zero count as 1, so "Esc [ A" moves up one row.
int or_one(int n) {
    return n == 0 ? 1 : n;
}

}  // namespace

TerminalModel::TerminalModel(int columns, int rows, ColourDepth depth) : depth_(depth) {
    screen_.reset(columns, rows);
}

// Returns false so that a caller can record the problem and leave in one statement.
bool TerminalModel::fail(std::string text) {
    problem_ = std::move(text);
    return false;
}

// Each glyph takes one cell. At the right margin the cursor stays put, so a further glyph
// overwrites the last cell.
void TerminalModel::put(char32_t glyph) {
    TerminalCell& cell = screen_.at(column_, row_);
    cell.glyph = glyph;
    cell.foreground = foreground_;
    cell.background = background_;
    if (column_ < screen_.columns - 1) ++column_;  // no line wrap: stays at the margin
}

bool TerminalModel::run(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Plain char may be signed; without the cast the bytes of a UTF-8 character could compare
        // as negative and pass for control codes.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x1B) {
            if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {  // reverse index: a line up
                // The model has no scrolling, so a move that would scroll a real terminal is
                // reported, here and for the line feed below.
                if (row_ == 0) return fail("reverse index on the first row scrolls");
                --row_;
                i += 2;
                continue;
            }
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return fail("Esc not followed by [ or M");
            std::size_t j = i + 2;
            // Collects the bytes from 20h to 3Fh that come before the final byte: for "Esc
            // [38;5;34m" j stops at the 'm' and the parameters are "38;5;34".
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
                   static_cast<unsigned char>(bytes[j]) <= 0x3F) {
                ++j;
            }
            if (j >= bytes.size()) return fail("unfinished control sequence");
            if (!control_sequence(bytes.substr(i + 2, j - i - 2), bytes[j])) return false;
            i = j + 1;
        } else if (byte == '\r') {
            column_ = 0;
            ++i;
        } else if (byte == '\b') {
            if (column_ > 0) --column_;
            ++i;
        } else if (byte == '\n') {
            // Moves down in the same column; returning to column 0 takes a separate '\r'.
            if (row_ + 1 >= screen_.rows) return fail("line feed on the last row scrolls");
            ++row_;
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            return fail("control code " + std::to_string(byte));
        } else {
            char32_t glyph = byte;
            int length = 1;
            // The larger lead bytes are tested first, as they would also pass the C0h test. E2 A0
            // 81 starts with 2, then takes six bits from each following byte: 2, A0h, 2801h, the
            // braille cell U+2801.
            if (byte >= 0xE0) {
                glyph = byte & 0x0F;
                length = 3;
            } else if (byte >= 0xC0) {
                glyph = byte & 0x1F;
                length = 2;
            }
            if (i + length > bytes.size()) return fail("cut UTF-8");
            for (int k = 1; k < length; ++k)
                glyph = glyph << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            put(glyph);
            i += length;
        }
    }
    return true;
}

bool TerminalModel::control_sequence(std::string_view parameters, char final_byte) {
    // The pair that brackets a frame is counted and leaves cursor and cells alone. It has to be
    // matched before the check below, which refuses the other '?' sequences.
    if (parameters == "?2026" && final_byte == 'h') {
        ++frames_begun_;
        return true;
    }
    if (parameters == "?2026" && final_byte == 'l') {
        ++frames_ended_;
        return true;
    }
    if (!parameters.empty() && parameters[0] == '?') return fail("mode change in a frame");
    const std::vector<int> n = numbers_of(parameters);
    switch (final_byte) {
        case 'H':
            // Positions are sent counting from 1 and kept from 0: "5;10" becomes row 4, column 9,
            // and "5" alone means column 0.
            row_ = or_one(n[0]) - 1;
            column_ = n.size() > 1 ? or_one(n[1]) - 1 : 0;
            break;
        case 'A':
            row_ -= or_one(n[0]);
            break;
        case 'B':
            row_ += or_one(n[0]);
            break;
        case 'C':
            column_ += or_one(n[0]);
            break;
        case 'D':
            column_ -= or_one(n[0]);
            break;
        case 'G':
            column_ = or_one(n[0]) - 1;
            break;
        case 'd':
            row_ = or_one(n[0]) - 1;
            break;
        case 'J':
            if (n[0] != 2) return fail("partial erase");
            // Erased cells take the current colours, so a background set before the erase fills
            // the screen. The cursor does not move.
            for (TerminalCell& cell : screen_.cells) cell = TerminalCell{U' ', foreground_, background_};
            return true;
        case 'm':
            return rendition(parameters);
        default:
            return fail(std::string("unknown control sequence ending in ") + final_byte);
    }
    // One check serves all the moves above. A terminal would stop at the edge; here that is a
    // mistake, and put can rely on a cursor inside the screen.
    if (row_ < 0 || row_ >= screen_.rows || column_ < 0 || column_ >= screen_.columns) {
        return fail("cursor moved off the screen");
    }
    return true;
}

bool TerminalModel::rendition(std::string_view parameters) {
    // An empty parameter list arrives as a single 0, so "Esc [m" resets both colours.
    const std::vector<int> n = numbers_of(parameters);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const int code = n[i];
        if (code == 0) {
            foreground_ = background_ = kDefaultColour;
        } else if (code == 38 || code == 48) {
            TerminalColour colour = 0;
            // The form must match the depth, so an indexed colour sent to a direct-colour terminal
            // fails. 38;2;0;170;0 is packed to 0x00AA00, and i skips the four numbers used, with
            // the loop stepping on to the next code.
            if (i + 1 < n.size() && n[i + 1] == 2 && i + 4 < n.size() && depth_ == ColourDepth::direct) {
                colour = static_cast<TerminalColour>(n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4]);
                i += 4;
            } else if (i + 2 < n.size() && n[i + 1] == 5 && depth_ == ColourDepth::indexed256) {
                colour = static_cast<TerminalColour>(n[i + 2]);
                i += 2;
            } else {
                return fail("colour form that does not match the depth");
            }
            (code == 38 ? foreground_ : background_) = colour;
        } else if (code == 39) {
            foreground_ = kDefaultColour;
        } else if (code == 49) {
            background_ = kDefaultColour;
        } else if (depth_ == ColourDepth::ansi16 && code >= 30 && code <= 37) {
            foreground_ = static_cast<TerminalColour>(code - 30);
        } else if (depth_ == ColourDepth::ansi16 && code >= 40 && code <= 47) {
            background_ = static_cast<TerminalColour>(code - 40);
        } else if (depth_ == ColourDepth::ansi16 && code >= 90 && code <= 97) {
            foreground_ = static_cast<TerminalColour>(code - 90 + 8);
        } else if (depth_ == ColourDepth::ansi16 && code >= 100 && code <= 107) {
            background_ = static_cast<TerminalColour>(code - 100 + 8);
        } else {
            return fail("rendition code " + std::to_string(code));
        }
    }
    return true;
}

bool shows(const CellFrame& model, const CellFrame& frame, std::string& difference) {
    // Sizes come first because the loops index both frames by the size of `frame`. The search then
    // stops at the first cell that differs, named column first, and leaves `difference` untouched
    // when there is none.
    if (model.columns != frame.columns || model.rows != frame.rows) {
        difference = "sizes differ";
        return false;
    }
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            if (!looks_the_same(model.at(column, row), frame.at(column, row))) {
                difference = "cell " + std::to_string(column) + "," + std::to_string(row);
                return false;
            }
        }
    }
    return true;
}

}  // namespace linetrail::test_support
