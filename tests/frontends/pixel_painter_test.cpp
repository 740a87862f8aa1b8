// The picture in pixels kept up frame after frame: the sixel images the
// painter writes, decoded by a small decoder of the test's own onto a canvas,
// are the monitor's picture after every change (pixels, the background, the
// palette, another mode); kitty gets its one image once and then only
// overlays of it, and it is deleted when the picture goes.
#include "host/frontends/terminal/pixel_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/picture/render_monitor.h"
#include "pc/virtual_pc.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

// 40x10 cells of 10x22 pixels: the picture once, at cell 4, row 0.
const PixelPlacement kPlace{1, 1, 320, 200, 10, 22, 4, 0, 10};

// What a sixel terminal shows of the picture's cells, from what is written.
class SixelCanvas {
  public:
    SixelCanvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kUnset) {}

    // Follows only cursor moves and sixel images and steps over the rest. The cursor and the
    // pixels last from one call to the next, so an update lands on what earlier ones drew.
    void replay(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes.compare(i, 2, "\x1b[") == 0) {
                std::size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                if (bytes[end] == 'H') {
                    const std::string parameters = bytes.substr(i + 2, end - i - 2);
                    // The terminal counts rows and columns from 1, the canvas from 0. stoi() stops
                    // at the semicolon, so "1;5" gives row 0 and column 4.
                    row_ = std::stoi(parameters) - 1;
                    column_ = std::stoi(parameters.substr(parameters.find(';') + 1)) - 1;
                }
                i = end + 1;
            } else if (bytes.compare(i, 2, "\x1bP") == 0) {
                // The image runs up to the string terminator, ESC and a backslash. Both two-byte
                // marks are cut off before it is decoded.
                const std::size_t end = bytes.find("\x1b\\", i);
                image(bytes.substr(i + 2, end - i - 2));
                i = end + 2;
            } else {
                ++i;
            }
        }
    }

    // The picture's part of the canvas.
    std::uint32_t at(int x, int y) const {
        // Moves picture coordinates to the picture's cells: with the place at column 4 of 10-pixel
        // cells, (0, 0) is canvas column 40.
        return pixels_[static_cast<std::size_t>(y + kPlace.row * kPlace.cell_height) * kWidth + x +
                       kPlace.column * kPlace.cell_width];
    }

    // Decoded colours have only 24 bits, so a pixel that was not drawn cannot match an expected
    // colour.
    static constexpr std::uint32_t kUnset = 0xFF000000;

  private:
    static constexpr int kWidth = 400;  // 40 cells of 10
    static constexpr int kHeight = 220;

    // Decodes one image with its top left corner at the cursor's cell. The colour registers are
    // local, so an image has to define each colour it uses: one defined only by an earlier image
    // comes out as 0.
    void image(const std::string& body) {
        std::size_t i = body.find('q') + 1;
        const int left = column_ * kPlace.cell_width;
        const int top = row_ * kPlace.cell_height;
        std::uint32_t registers[256] = {};
        std::uint32_t colour = 0;
        int x = 0, band = 0, height = 0;
        // Reads decimal digits and leaves `i` on the first character after them, so the callers
        // step over the separators themselves.
        const auto number = [&] {
            int value = 0;
            while (i < body.size() && body[i] >= '0' && body[i] <= '9')
                value = value * 10 + (body[i++] - '0');
            return value;
        };
        // Bit 0 is the top pixel of the six. A clear bit leaves the canvas as it was, which lets
        // an overlay keep older pixels. Rows past the image's height are dropped, since 200 rows
        // need 34 bands and those hold 204.
        const auto sixels = [&](int bits, int count) {
            for (int bit = 0; bit < 6; ++bit) {
                if ((bits >> bit & 1) == 0 || band * 6 + bit >= height) continue;
                for (int k = 0; k < count; ++k)
                    pixels_[static_cast<std::size_t>(top + band * 6 + bit) * kWidth + left + x + k] = colour;
            }
            x += count;
        };
        while (i < body.size()) {
            const char c = body[i];
            if (c == '"') {
                ++i;
                // The first three raster numbers are read only to get past them; the fourth is the
                // height. Until it is known the height is 0 and nothing is drawn.
                number(), ++i, number(), ++i, number(), ++i;
                height = number();
            } else if (c == '#') {
                ++i;
                const int index = number();
                // A semicolon after the index means the register is being defined; without one the
                // register is selected for the sixels that follow.
                if (i < body.size() && body[i] == ';') {
                    ++i;
                    EXPECT_EQ(number(), 2) << "RGB";
                    std::uint32_t rgb = 0;
                    for (int channel = 0; channel < 3; ++channel) {
                        ++i;
                        // Percent back to 0 to 255, rounded: 67 gives 17135 / 100, or 171.
                        // in_percent() must round in the same way for the pictures to compare
                        // equal.
                        rgb = rgb << 8 | static_cast<std::uint32_t>((number() * 255 + 50) / 100);
                    }
                    registers[index] = rgb;
                } else {
                    colour = registers[index];
                }
            } else if (c == '!') {
                ++i;
                const int count = number();
                // A repeat: after the count comes one sixel character, drawn that many times.
                // Subtracting '?' gives its six bits, so '~' is 63, all of them set.
                sixels(body[i++] - '?', count);
            } else if (c == '$') {
                // Back to the left edge of the same band, so that another colour can be drawn
                // there. The '-' below also moves down to the next band.
                x = 0, ++i;
            } else if (c == '-') {
                x = 0, ++band, ++i;
            } else {
                sixels(c - '?', 1);
                ++i;
            }
        }
    }

    std::vector<std::uint32_t> pixels_;
    int row_ = 0;
    int column_ = 0;
};

// What the percent steps make of an adapter's colour.
std::uint32_t in_percent(std::uint32_t rgb) {
    std::uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        // Whole percents cannot hold every colour: 0xAA becomes 67 percent and comes back as 0xAB.
        // Comparing with the unrounded screen would therefore fail.
        const std::uint32_t percent = ((rgb >> shift & 0xFF) * 100 + 127) / 255;
        result = result << 8 | (percent * 255 + 50) / 100;
    }
    return result;
}

void set_mode(pc::VirtualPc& machine, std::uint16_t mode) {
    platform::Registers registers;
    registers.ax = mode;
    machine.int10(registers);
}

void set_colours(pc::VirtualPc& machine, std::uint8_t which, std::uint8_t value) {
    platform::Registers registers;
    registers.ax = 0x0B00;
    registers.bx = static_cast<std::uint16_t>(which << 8 | value);
    machine.int10(registers);
}

struct Change {
    const char* what;
    std::function<void(pc::VirtualPc&)> change;
};

// The changes are made in this order on one machine, each on top of those before. "A pixel put
// back" undoes the first one, at an offset the starting pattern does not write.
const std::vector<Change> kChanges{
    {"a few pixels", [](pc::VirtualPc& m) { m.video_write(80 * 30 + 7, 0x1B); }},
    {"pixels far apart",
     [](pc::VirtualPc& m) {
         // The top left and bottom right pixels of the screen, so one rectangle around both would
         // be the whole picture.
         m.video_write(0, 0xC0);
         m.video_write(0x2000 + 80 * 99 + 79, 0x03);
     }},
    {"a pixel put back", [](pc::VirtualPc& m) { m.video_write(80 * 30 + 7, 0x00); }},
    {"another background", [](pc::VirtualPc& m) { set_colours(m, 0, 1); }},
    {"the other palette", [](pc::VirtualPc& m) { set_colours(m, 1, 0); }},
    {"mode 5, without colour burst", [](pc::VirtualPc& m) { set_mode(m, 5); }},
    {"a line across after it",
     [](pc::VirtualPc& m) {
         for (int x = 0; x < 80; ++x) m.video_write(static_cast<std::uint16_t>(80 * (x / 2) + x), 0xFF);
     }},
};

class SixelUpdatesFollow : public testing::TestWithParam<SixelUpdates> {};

// One canvas takes all the output in turn, so a pixel that an update fails to send keeps its old
// colour and is found in the comparison.
TEST_P(SixelUpdatesFollow, TheDecodedPictureAfterEveryChange) {
    pc::VirtualPc::Config config;
    config.start_mode = 4;
    pc::VirtualPc machine(config);
    for (std::uint16_t at = 0; at < 0x4000; at += 97)
        machine.video_write(at, static_cast<std::uint8_t>(at * 7));
    PixelPainter painter(PixelProtocol::sixel, GetParam());
    MonitorPicture picture;
    SixelCanvas canvas;
    std::string out;
    picture.update(machine, false);
    painter.draw(picture, kPlace, true, out);
    canvas.replay(out);
    for (const Change& change : kChanges) {
        change.change(machine);
        picture.update(machine, false);
        // Emptied so that only the bytes of this change are replayed.
        out.clear();
        painter.draw(picture, kPlace, false, out);
        canvas.replay(out);
        pc::Screen screen;
        // Rendered afresh from the machine, so that the comparison does not rest on the
        // MonitorPicture the painter was given.
        render_monitor(machine, false, screen);
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // `wrong` goes up only for a pixel that differs, and only the first is reported by
                // place. Otherwise a bad frame could give 64000 failures.
                if (canvas.at(x, y) != in_percent(screen.at(x, y)) && wrong++ == 0)
                    ADD_FAILURE() << change.what << ": first at " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << change.what;
    }
    out.clear();
    picture.update(machine, false);
    painter.draw(picture, kPlace, false, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing sent";
}

INSTANTIATE_TEST_SUITE_P(Updates, SixelUpdatesFollow,
                         testing::Values(SixelUpdates::overlay, SixelUpdates::opaque),
                         [](const testing::TestParamInfo<SixelUpdates>& info) {
                             return std::string(info.param == SixelUpdates::overlay ? "Overlay" : "Opaque");
                         });

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The commands are checked as text, not decoded: a=T sends and shows an image, a=f edits a frame
// of it, and a=d deletes it.
TEST(KittyPainter, OneImageOnceThenOnlyOverlaysOfItAndDeletedWhenThePictureGoes) {
    pc::VirtualPc::Config config;
    config.start_mode = 4;
    pc::VirtualPc machine(config);
    PixelPainter painter(PixelProtocol::kitty, SixelUpdates::overlay);
    MonitorPicture picture;
    std::string out;
    picture.update(machine, false);
    painter.draw(picture, kPlace, true, out);
    EXPECT_EQ(count_of(out, "a=T"), 1);
    EXPECT_EQ(count_of(out, ",i=1,"), 1);
    for (const Change& change : kChanges) {
        change.change(machine);
        picture.update(machine, false);
        out.clear();
        painter.draw(picture, kPlace, false, out);
        EXPECT_EQ(count_of(out, "a=T"), 0) << change.what;
        EXPECT_GE(count_of(out, "\x1b_Ga=f,r=1,f=32,i=1,"), 1) << change.what;
        // With q=2 kitty sends no answers, which would otherwise arrive as terminal input. Equal
        // counts stand for one q=2 to each command that opens with its action.
        EXPECT_EQ(count_of(out, "q=2"), count_of(out, "\x1b_Ga=")) << "every command asks for no reply";
    }
    out.clear();
    painter.remove(out);
    EXPECT_EQ(out, "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
    out.clear();
    painter.remove(out);
    EXPECT_EQ(out, "") << "deleted once";
    picture.update(machine, false);
    // The flag is false here, unlike at the first draw, so the painter itself has to know that its
    // image is gone.
    painter.draw(picture, kPlace, false, out);
    EXPECT_EQ(count_of(out, "a=T"), 1) << "gone, it is sent whole again";
}

TEST(KittyPainterThroughTmux, WrapsAllInThePassthroughAtThePanesPlaceWithTheCursorPutBack) {
    pc::VirtualPc::Config config;
    config.start_mode = 4;
    pc::VirtualPc machine(config);
    PixelPainter painter(PixelProtocol::kitty, SixelUpdates::overlay);
    // The pane's place is counted from 0 and the cursor from 1, so row 3 + 0 and column 41 + 4
    // come out as 4;46 below.
    painter.pass_through_tmux(3, 41);
    MonitorPicture picture;
    picture.update(machine, false);
    std::string out;
    painter.draw(picture, kPlace, true, out);
    // ESC 7, the cursor at the pane's row 3 + 0 and column 41 + 4, the
    // image, ESC 8: each ESC doubled inside the passthrough.
    ASSERT_TRUE(
        out.starts_with("\x1bPtmux;\x1b\x1b"
                        "7\x1b\x1b[4;46H\x1b\x1b_Ga=T,"))
        << out.substr(0, 40);
    // The literal is split because a hex escape takes in every hex digit after it: "\x1b8" would
    // be read as one character. The 7 above is kept apart for the same reason.
    EXPECT_TRUE(
        out.ends_with("\x1b\x1b"
                      "8\x1b\\"));
    EXPECT_EQ(count_of(out, "\x1bPtmux;"), 1);
    out.clear();
    picture.update(machine, false);
    painter.draw(picture, kPlace, false, out);
    EXPECT_EQ(out, "") << "nothing changed, nothing sent, not even an empty passthrough";
    // The doubled ESC near the end belongs to the terminator of kitty's command; the single one
    // after it closes the passthrough.
    EXPECT_EQ(painter.removal(), "\x1bPtmux;\x1b\x1b_Ga=d,d=I,i=1,q=2\x1b\x1b\\\x1b\\");
}

}  // namespace
}  // namespace linetrail::host
