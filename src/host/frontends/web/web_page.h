// What the C++ side asks of the page around it (shell.html): its address,
// its canvas, its key presses, its frames. Nothing else in the web build
// touches the browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/config/page_parameters.h"
#include "host/picture/look.h"
#include "host/picture/window_layout.h"
#include "pc/keyboard_bios.h"

namespace linetrail::host::page {

// The address's parameters, decoded by the browser.
PageParameters address_parameters();

// One line of text in place of the monitor.
void show_message(const std::string& line);

// Paints `width` x `height` RGBA pixels on the monitor's canvas.
void show_picture(const std::uint8_t* rgba, int width, int height);

// The page's clock in milliseconds, the one its animation frames are timed by.
double now_ms();

// A key pressed on the page since the last call, by KeyboardEvent.code, with
// the shift state it was pressed in.
struct PageKey {
    std::string code;
    pc::ShiftState state;
};
std::optional<PageKey> take_key();

// The codes of the keys the machine or the page itself takes: the page keeps
// the browser from acting on those.
void claim_keys(const std::string& codes_separated_by_spaces);

void toggle_fullscreen();

// The pace the run goes at, for the page's speed control (at the start and
// whenever it changes), and the one the page asks for now (steps a second, 0
// for as fast as it goes).
void report_speed(std::uint32_t steps_per_second);
std::uint32_t asked_speed();

// Whether the visitor has paused the run and, while paused, the step it is
// to stand at (never before the steps already done): a reduced-motion page
// starts paused on a picture a little way into the run.
struct PageHold {
    bool paused = false;
    std::uint32_t at_step = 0;
};
PageHold asked_hold();

// The look the monitor is shown in, for the page's look control (at the
// start), and the one the page asks for now.
void report_look(Look look);
Look asked_look();
// The monitor's box on the page in the screen's own pixels: the size a look
// other than sharp is drawn at, so that each of its pixels is one of the
// screen's. 0x0 while the page has no layout.
WindowSize monitor_box();
// Paints the `width` x `height` RGBA pixels `rgba` at `x`, `y` of a
// monitor canvas of `canvas_width` x `canvas_height`.
void show_picture_part(const std::uint8_t* rgba, int width, int height, int x, int y, int canvas_width,
                       int canvas_height);

// The run shown, by its seed (the clock's seconds, 0 to 59), so the page's
// address can name it.
void report_run(int seconds);
// How much of each frame the run works, for whoever measures the page.
void report_work_budget(double milliseconds);

// How the run stands, for whoever watches the page: "running", "held" (the
// machine was powered off and its screen kept), "ended" (the program exited)
// or "refused"; and how many steps have finished.
void report_state(const char* state, std::uint32_t completed_steps);
// How many steps have finished, as the run goes on.
void report_steps(std::uint32_t completed_steps);
// A key the page typed into the machine just before the key test of `step`
// (a word, or Ctrl-Break), so the run can be repeated on the command line.
void report_typed_key(std::uint32_t step, std::uint16_t word, bool ctrl_break);
// Where the text cursor stands on the picture, or -1 for none.
void report_cursor(int left, int top, int width, int height);

// The Record button: whether it was pressed since the last call; whether a
// recording goes on, for the button to say; and a recording made, offered
// for download as a GIF of `size` bytes holding steps `first_step` to
// `last_step`, or (`bytes` null) why there is none.
bool take_record_request();
void report_recording(bool recording);
void offer_recording(const std::uint8_t* bytes, std::size_t size, std::uint32_t first_step,
                     std::uint32_t last_step, const char* why_none);

}  // namespace linetrail::host::page
