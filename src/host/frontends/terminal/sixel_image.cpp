/*
 * Encodes a rectangle of the screen as one sixel image, scaling each source pixel up as it writes.
 * append_sixel() clips the area, numbers the colours found in it and defines them, then goes down
 * the output in bands of six pixel rows. Each band is gathered into one bit pattern per colour and
 * source column, and every colour present is written as a pass of runs over the same band. The
 * area is in output pixels, while the colour indexes and the `drawn` flags go by source pixel.
 */
#include "host/frontends/terminal/sixel_image.h"

#include <algorithm>
#include <array>

namespace linetrail::host {
namespace {

// More than the sixteen colours of any mode are never in one picture.
constexpr int kMostColours = 16;

// Digits come out lowest first and are appended in reverse. The do loop makes 0 print as "0";
// `number` must not be negative.
void append_number(std::string& out, int number) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (length > 0) out += digits[--length];
}

// `count` times the sixel `bits`, the repeat introducer where it is shorter.
void append_run(std::string& out, std::uint8_t bits, int count) {
    // Sixel characters start at '?', which is the empty one, so `bits` must stay within 0 to 63.
    const char sixel = static_cast<char>('?' + bits);
    // Four equal sixels take three characters as "!4" plus the sixel; at three the two forms are
    // equally long. A count of 0 appends nothing.
    if (count > 3) {
        out += '!';
        append_number(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

// A null `drawn` means that every pixel is drawn. Otherwise it holds a flag for each pixel of the
// whole screen, not just of the area. Both scales must be at least 1, as they are divided by.
void append_sixel(const pc::Screen& screen, int scale_x, int scale_y, PictureRect area,
                  const std::vector<std::uint8_t>* drawn, std::string& out) {
    const int full_width = screen.width * scale_x;
    const int full_height = screen.height * scale_y;
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, full_width);
    const int y1 = std::min(area.y + area.height, full_height);
    // Returns before the introducer is written, so an area outside the picture leaves `out`
    // untouched.
    if (x0 >= x1 || y0 >= y1) return;
    // The source columns the image covers, and the first one's part.
    const int first_column = x0 / scale_x;
    // The last column is inclusive, hence x1 - 1. With scale_x 3, x0 8 and x1 20, the columns are
    // 2 to 6: column 2 gives only its last output pixel and column 6 its first two.
    const int last_column = (x1 - 1) / scale_x;
    const int columns = last_column - first_column + 1;

    // The colours, numbered as they are first met.
    std::array<std::uint32_t, kMostColours> colours{};
    int colour_count = 0;
    std::vector<std::uint8_t> index(static_cast<std::size_t>(columns) *
                                    ((y1 - 1) / scale_y - y0 / scale_y + 1));
    const int first_row = y0 / scale_y;
    for (int row = first_row; row <= (y1 - 1) / scale_y; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const std::uint32_t colour = screen.at(column, row);
            int found = 0;
            while (found < colour_count && colours[static_cast<std::size_t>(found)] != colour) ++found;
            if (found == colour_count) {
                if (colour_count == kMostColours)
                    found = 0;  // cannot happen with the adapter's colours
                else
                    colours[static_cast<std::size_t>(colour_count++)] = colour;
            }
            // Rows are stored from first_row on, so each later lookup has to subtract it as well.
            index[static_cast<std::size_t>(row - first_row) * columns + (column - first_column)] =
                static_cast<std::uint8_t>(found);
        }
    }

    // DCS P1=0 (aspect from the raster attributes), P2=1 (pixels left out
    // stay as they were), then 1:1 pixels of the image's size.
    out += "\x1bP0;1;0q\"1;1;";
    append_number(out, x1 - x0);
    out += ';';
    append_number(out, y1 - y0);
    // Every colour of the area gets a definition, even one whose pixels `drawn` leaves out. Type 2
    // is RGB, with each part as a percentage from 0 to 100.
    for (int c = 0; c < colour_count; ++c) {
        const std::uint32_t rgb = colours[static_cast<std::size_t>(c)];
        out += '#';
        append_number(out, c);
        out += ";2;";
        append_number(out, sixel_percent(rgb >> 16 & 0xFF));
        out += ';';
        append_number(out, sixel_percent(rgb >> 8 & 0xFF));
        out += ';';
        append_number(out, sixel_percent(rgb & 0xFF));
    }

    // A band's bits, a byte a source column and colour.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(columns) * colour_count);
    // Spares a colour with no pixel in the band its pass.
    std::array<bool, kMostColours> present{};
    for (int band = y0; band < y1; band += 6) {
        std::fill(bits.begin(), bits.end(), 0);
        present.fill(false);
        for (int bit = 0; bit < 6 && band + bit < y1; ++bit) {
            // Bands count output rows, so one can span several source rows and a source row
            // several bands. With scale_y 4 and y0 0, bits 0 to 3 of the first band come from row
            // 0, bits 4 and 5 from row 1. In a short last band the upper bits stay zero.
            const int row = (band + bit) / scale_y;
            const std::uint8_t* const row_index =
                index.data() + static_cast<std::size_t>(row - first_row) * columns;
            const std::uint8_t* const row_drawn =
                drawn != nullptr ? drawn->data() + static_cast<std::size_t>(row) * screen.width + first_column
                                 : nullptr;
            for (int column = 0; column < columns; ++column) {
                if (row_drawn != nullptr && row_drawn[column] == 0) continue;
                const int c = row_index[column];
                bits[static_cast<std::size_t>(c) * columns + column] |= static_cast<std::uint8_t>(1u << bit);
                present[static_cast<std::size_t>(c)] = true;
            }
        }
        bool first_colour = true;
        for (int c = 0; c < colour_count; ++c) {
            if (!present[static_cast<std::size_t>(c)]) continue;
            if (!first_colour) out += '$';  // back to the band's start for the next colour
            first_colour = false;
            out += '#';
            append_number(out, c);
            const std::uint8_t* const colour_bits = bits.data() + static_cast<std::size_t>(c) * columns;
            // Output pixels [x0, x1) in runs of equal sixels; empty ones at
            // the end are left out.
            std::uint8_t run_bits = 0;
            int run = 0;
            int pending_empty = 0;
            for (int column = 0; column < columns; ++column) {
                const int source = first_column + column;
                // Clipped to the image, so the edge columns may add fewer than scale_x pixels to a
                // run.
                const int begin = std::max(x0, source * scale_x);
                const int end = std::min(x1, (source + 1) * scale_x);
                const std::uint8_t b = colour_bits[column];
                if (b == run_bits) {
                    run += end - begin;
                    continue;
                }
                // An empty run is held back until a filled one follows it, which is what lets a
                // trailing one be dropped. The run of length 0 at the start passes through here
                // without output.
                if (run_bits == 0) {
                    pending_empty += run;
                } else {
                    if (pending_empty > 0) append_run(out, 0, pending_empty);
                    pending_empty = 0;
                    append_run(out, run_bits, run);
                }
                run_bits = b;
                run = end - begin;
            }
            // The loop writes a run only when the next begins, so the last filled one is still
            // due.
            if (run_bits != 0) {
                if (pending_empty > 0) append_run(out, 0, pending_empty);
                append_run(out, run_bits, run);
            }
        }
        // Sent even after a band with nothing drawn, or the later bands would land too high; left
        // out after the last, where it would move down one band more.
        if (band + 6 < y1) out += '-';
    }
    out += "\x1b\\";
}

}  // namespace linetrail::host
