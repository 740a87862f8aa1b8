// The terminal's bytes against the floor of its encoding, on the same frames:
// run 37 at the watched pace (300 steps a second, a frame every fifth step,
// 60 frames a second) for SECONDS, each frame drawn in braille into a 160x50
// terminal in 24-bit colour and written by the front end's diff writer.
//
// The floor of a frame: the bytes of the glyphs of the cells that changed,
// one byte for each jump over cells that did not change (no move is shorter),
// and the synchronized-output brackets around it. Colour changes are left out
// of the floor altogether, so it is lower than any real encoding.
//
// Also how long a frame takes to make as the front end makes it (the cells
// over the bytes of video memory that changed made again, composed and
// written), and of that the writer alone.
//
// Usage: terminal_bytes [SECONDS [RUN]], RUN the clock's seconds (37 unless given); with MOVES=1 in the
// environment it also lists the cursor moves of an average frame by kind.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cheapest_assignment.h"
#include "host/frontends/terminal/braille_image.h"
#include "host/frontends/terminal/cell_frame.h"
#include "host/frontends/terminal/diff_writer.h"
#include "host/frontends/terminal/memory_braille.h"
#include "host/frontends/terminal/terminal_picture.h"
#include "host/program_run/program_run.h"
#include "host/terminal_io/cursor_move.h"
#include "pc/virtual_pc.h"

namespace {

using namespace linetrail;

// What the bytes written are spent on.
struct Spending {
    std::uint64_t colours = 0;        // SGR sequences
    std::uint64_t moves = 0;          // other control sequences and characters
    std::uint64_t glyphs = 0;         // characters shown
    std::uint64_t by_kind[256] = {};  // moves by final byte (or control character)
    std::uint64_t by_kind_bytes[256] = {};
    void add(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
                const std::uint64_t length = end + 1 - i;
                (bytes[end] == 'm' ? colours : moves) += length;
                if (bytes[end] != 'm') {
                    ++by_kind[static_cast<unsigned char>(bytes[end])];
                    by_kind_bytes[static_cast<unsigned char>(bytes[end])] += length;
                }
                i = end + 1;
            } else if (c == 0x1b && i + 1 < bytes.size()) {  // an escape sequence of two bytes
                ++by_kind[static_cast<unsigned char>(bytes[i + 1])];
                by_kind_bytes[static_cast<unsigned char>(bytes[i + 1])] += 2;
                moves += 2;
                i += 2;
            } else if (c < 0x20) {
                ++by_kind[c];
                ++by_kind_bytes[c];
                ++moves;
                ++i;
            } else {
                ++glyphs;
                ++i;
            }
        }
    }
};

// The cheapest assignment of the hops between runs of changed cells: each
// run's first cell reached from the end of one other run (a cursor move, or
// typing the cells between again at their glyphs' bytes), each run left for
// at most one other, one run begun from wherever the cursor was and one
// left last. No order that writes each run in one go, whatever its colours,
// costs less: its hops are such an assignment. Colour changes are left out.
std::uint64_t order_floor_of(const linetrail::host::CellFrame& frame,
                             const linetrail::host::CellFrame& previous) {
    using namespace linetrail;
    struct Run {
        int row;
        int begin;
        int end;
    };
    std::vector<Run> runs;
    std::uint64_t total = 0;
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            if (host::looks_the_same(frame.at(column, row), previous.at(column, row))) continue;
            total += static_cast<std::uint64_t>(host::utf8_length(frame.at(column, row).glyph));
            if (!runs.empty() && runs.back().row == row && runs.back().end == column) {
                ++runs.back().end;
            } else {
                runs.push_back({row, column, column + 1});
            }
        }
    }
    if (runs.empty()) return 0;
    // Rows 1..n are the runs left, columns 1..n the runs begun; index n
    // is the cursor before the frame and after it, which costs nothing.
    const int n = static_cast<int>(runs.size()) + 1;
    const auto typed = [&](int row, int from, int to) {
        int bytes = 0;
        for (int column = from; column < to; ++column)
            bytes += host::utf8_length(frame.at(column, row).glyph);
        return bytes;
    };
    std::vector<int> cost(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
    const auto at = [&](int i, int j) -> int& {
        return cost[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(n) +
                    static_cast<std::size_t>(j - 1)];
    };
    for (int i = 1; i < n; ++i) {
        const Run& from = runs[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j < n; ++j) {
            const Run& to = runs[static_cast<std::size_t>(j - 1)];
            if (i == j) {
                at(i, j) = host::kNoWay;
                continue;
            }
            if (from.end >= frame.columns) {
                at(i, j) = host::absolute_move(to.begin, to.row).cost;
                continue;
            }
            const int retype = from.end < to.begin ? typed(to.row, from.end, to.begin) : host::kNoWay;
            const int margin = to.begin > 0 ? typed(to.row, 0, to.begin) : host::kNoWay;
            at(i, j) = host::cheapest_move(from.end, from.row, to.begin, to.row, retype, margin).cost;
        }
    }
    at(n, n) = host::kNoWay;  // a frame with runs begins one
    total += static_cast<std::uint64_t>(bench::cheapest_assignment(cost, n));
    return total + linetrail::host::kBeginSynchronizedFrame.size() +
           linetrail::host::kEndSynchronizedFrame.size();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int run = argc > 2 ? std::atoi(argv[2]) : 37;
    constexpr int kStepsPerSecond = 300;
    constexpr int kStepsPerFrame = 5;
    const auto steps = static_cast<std::uint32_t>(seconds * kStepsPerSecond);
    const host::TerminalSize size{160, 50};

    pc::VirtualPc::Config config;
    config.start_time = pc::TimeOfDay{12, 0, static_cast<std::uint8_t>(run), 0};
    config.elapsed = [] { return std::chrono::nanoseconds(0); };
    pc::VirtualPc machine(config);

    host::DiffWriter writer(host::ColourDepth::direct);
    host::BrailleImage image;
    host::MemoryBraille memory;
    host::CellFrame frame;
    host::CellFrame previous;
    std::vector<host::CellSpan> frame_spans;
    pc::Screen screen;
    std::string out;
    std::uint64_t bytes = 0;
    std::uint64_t floor = 0;
    std::uint64_t order_floor = 0;
    std::uint64_t frames = 0;
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a of every byte written: the same bytes or not
    Spending spending;
    std::chrono::steady_clock::duration frame_time{};
    std::chrono::steady_clock::duration write_time{};
    const host::DotSize dots = host::braille_dots_for_terminal(size.columns, size.rows);

    host::ProgramRun program_run(machine, {}, steps);
    pc::VirtualPc& pc = machine;
    for (std::uint32_t step = kStepsPerFrame; program_run.run_to(step); step += kStepsPerFrame) {
        {
            out.clear();
            const auto making = std::chrono::steady_clock::now();
            std::chrono::steady_clock::time_point writing;
            if (memory.follows(pc, dots, image) && memory.update(pc, dots, image)) {
                host::compose_picture_cells(image, size, host::ColourDepth::direct, image.redone, frame,
                                            frame_spans);
                writing = std::chrono::steady_clock::now();
                writer.write_cells(frame, frame_spans, out);
            } else {
                pc.render(screen);
                host::encode_braille(screen, dots, image);
                host::compose_picture(image, size, host::ColourDepth::direct, frame);
                memory.remember(pc, dots, image);
                writing = std::chrono::steady_clock::now();
                writer.write(frame, out);
            }
            const auto done = std::chrono::steady_clock::now();
            if (frames > 0) {
                frame_time += done - making;
                write_time += done - writing;
            }
            // The first frame draws the whole screen; it is left out of both.
            for (const char c : out) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
            if (frames > 0) {
                bytes += out.size();
                spending.add(out);
                std::uint64_t frame_floor = 0;
                int last_changed = -2;
                for (int row = 0; row < frame.rows; ++row) {
                    for (int column = 0; column < frame.columns; ++column) {
                        const host::TerminalCell& cell = frame.at(column, row);
                        if (host::looks_the_same(cell, previous.at(column, row))) continue;
                        const int at = row * frame.columns + column;
                        if (at != last_changed + 1) ++frame_floor;  // a jump
                        last_changed = at;
                        frame_floor += static_cast<std::uint64_t>(host::utf8_length(cell.glyph));
                    }
                }
                if (frame_floor > 0)
                    frame_floor += host::kBeginSynchronizedFrame.size() + host::kEndSynchronizedFrame.size();
                floor += frame_floor;
                order_floor += order_floor_of(frame, previous);
            }
            previous = frame;
            ++frames;
        }
    }
    const double kilobytes = static_cast<double>(bytes) / 1000.0 / seconds;
    const double floor_kilobytes = static_cast<double>(floor) / 1000.0 / seconds;
    std::printf("%llu frames over %d s: %.1f KB/s written, floor %.1f KB/s, %.3fx the floor\n",
                static_cast<unsigned long long>(frames), seconds, kilobytes, floor_kilobytes,
                kilobytes / floor_kilobytes);
    const auto per_frame = [&](std::chrono::steady_clock::duration time) {
        return std::chrono::duration<double, std::micro>(time).count() / static_cast<double>(frames - 1);
    };
    std::printf("floor of any order %.1f KB/s: written %.3fx it, it %.3fx the floor\n",
                static_cast<double>(order_floor) / 1000.0 / seconds,
                static_cast<double>(bytes) / static_cast<double>(order_floor),
                static_cast<double>(order_floor) / static_cast<double>(floor));
    std::printf("a frame made: %.1f us, of which the writer %.1f us\n", per_frame(frame_time),
                per_frame(write_time));
    const auto share = [&](std::uint64_t part) {
        return 100.0 * static_cast<double>(part) / static_cast<double>(bytes);
    };
    std::printf("%llu bytes, %llu at the floor, hash %016llx\n", static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(floor), static_cast<unsigned long long>(hash));
    std::printf("glyphs %.1f %%, moves %.1f %% (brackets included), colours %.1f %%\n",
                share(spending.glyphs), share(spending.moves), share(spending.colours));
    if (std::getenv("MOVES") != nullptr) {
        for (int k = 0; k < 256; ++k) {
            if (spending.by_kind[k] == 0) continue;
            std::printf("  move %3d '%c': %llu, %llu bytes\n", k, k >= 0x20 ? k : '?',
                        static_cast<unsigned long long>(spending.by_kind[k] / frames),
                        static_cast<unsigned long long>(spending.by_kind_bytes[k] / frames));
        }
    }
    return 0;
}
