/*
 * Carries calls between the C++ program and the JavaScript object linetrailPage. The EM_JS
 * functions have JavaScript bodies, and the functions of the page namespace wrap them in C++
 * types. Text and pixels cross as addresses in the program's memory, numbers as int or double.
 * What the visitor asks for, such as keys and presses of the Record button, waits in linetrailPage
 * until the C++ side polls for it, and a poll returns at once even when there is nothing to take.
 */
#include "host/frontends/web/web_page.h"

#include <emscripten.h>

#include <array>

// The functions of `linetrailPage` are defined in shell.html. The bodies
// are JavaScript, which the C++ layout would break.
// clang-format off

EM_JS(int, page_parameter_count, (), { return linetrailPage.parameters.length; });
// Returns the text's full length in UTF-8 bytes without the closing NUL, even when stringToUTF8
// had to cut the text to `size`. parameter_text depends on that to notice a cut.
EM_JS(int, page_parameter_text, (int index, int part, char* buffer, int size), {
    const text = linetrailPage.parameters[index][part];
    stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
});
EM_JS(void, page_show_message, (const char* line), { linetrailPage.showMessage(UTF8ToString(line)); });
// subarray gives a view of the program's memory, not a copy, so reading it after the call would
// show whatever the buffer holds by then. At four bytes a pixel, a picture of 2 x 3 spans 24
// bytes.
EM_JS(void, page_show_picture, (const std::uint8_t* rgba, int width, int height),
      { linetrailPage.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_JS(void, page_report_look, (const char* look), { linetrailPage.reportLook(UTF8ToString(look)); });
// The answer is the text in `buffer`; the returned 0 carries nothing.
EM_JS(int, page_asked_look, (char* buffer, int size), {
    stringToUTF8(linetrailPage.look, buffer, size);
    return 0;
});
EM_JS(int, page_monitor_box_width, (), { return linetrailPage.monitorBox()[0]; });
EM_JS(int, page_monitor_box_height, (), { return linetrailPage.monitorBox()[1]; });
EM_JS(void, page_show_picture_part,
      (const std::uint8_t* rgba, int width, int height, int x, int y, int canvas_width, int canvas_height), {
          linetrailPage.showPicturePart(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x, y,
                                        canvas_width, canvas_height);
      });
// Removes the oldest key first. An empty queue gives -1, which no set of modifier bits can equal,
// since those are 0 or more.
EM_JS(int, page_take_key, (char* buffer, int size), {
    const key = linetrailPage.keys.shift();
    if (key === undefined) return -1;
    stringToUTF8(key.code, buffer, size);
    return key.modifiers;
});
EM_JS(void, page_claim_keys, (const char* codes), { linetrailPage.claimKeys(UTF8ToString(codes)); });
EM_JS(void, page_toggle_fullscreen, (), { linetrailPage.toggleFullscreen(); });
EM_JS(void, page_report_speed, (double steps_per_second), { linetrailPage.reportSpeed(steps_per_second); });
EM_JS(double, page_asked_speed, (), { return linetrailPage.speed; });
// One number answers two questions: -1 means the run is not paused, and a step number is never
// negative.
EM_JS(double, page_held_at_step, (), { return linetrailPage.paused ? linetrailPage.stillAtStep : -1; });
EM_JS(void, page_report_run, (int seconds), { linetrailPage.reportRun(seconds); });
EM_JS(void, page_report_work_budget, (double milliseconds), { linetrailPage.workBudgetMs = milliseconds; });
EM_JS(void, page_report_state, (const char* state, double steps),
      { linetrailPage.reportState(UTF8ToString(state), steps); });
EM_JS(void, page_report_steps, (double steps), { linetrailPage.steps = steps; });
EM_JS(void, page_report_typed_key, (double step, int word, int ctrl_break),
      { linetrailPage.typed.push({step : step, word : word, ctrlBreak : ctrl_break != 0}); });
// A negative `left` alone removes the cursor; the other three values are then ignored.
EM_JS(void, page_report_cursor, (int left, int top, int width, int height),
      { linetrailPage.cursor = left < 0 ? null : {left : left, top : top, width : width, height : height}; });
// Takes one press off the count, so two presses are answered by two calls.
EM_JS(int, page_take_record_request, (), {
    const asked = linetrailPage.recordRequests > 0;
    if (asked) --linetrailPage.recordRequests;
    return asked ? 1 : 0;
});
EM_JS(void, page_report_recording, (int recording), { linetrailPage.reportRecording(recording != 0); });
// slice copies the bytes, unlike the subarray used for pictures, so the page's recording does not
// depend on the C++ buffer after the call. A null pointer arrives as JavaScript's null.
EM_JS(void, page_offer_recording, (const std::uint8_t* bytes, double size, double first, double last, const char* why), {
    linetrailPage.offerRecording(bytes ? HEAPU8.slice(bytes, bytes + size) : null, first, last, UTF8ToString(why));
});
// clang-format on

namespace linetrail::host::page {
namespace {

// The page's modifier bits, as shell.html packs them.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8, kNumLock = 16;

// Tries a fixed buffer first and asks the page a second time only when the text turns out longer.
std::string parameter_text(int index, int part) {
    std::array<char, 256> buffer{};
    const int length = page_parameter_text(index, part, buffer.data(), static_cast<int>(buffer.size()));
    // The length leaves out the NUL, so the test is strict: 255 bytes fit in the 256 with their
    // NUL, while a text of 256 bytes was cut and needs the second call.
    if (length < static_cast<int>(buffer.size())) return std::string(buffer.data(), length);
    // One byte more than the text, for the NUL that stringToUTF8 writes; the resize below drops it
    // again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    page_parameter_text(index, part, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

PageParameters address_parameters() {
    PageParameters parameters;
    const int count = page_parameter_count();
    for (int index = 0; index < count; ++index) {
        parameters.emplace_back(parameter_text(index, 0), parameter_text(index, 1));
    }
    return parameters;
}

void show_message(const std::string& line) {
    page_show_message(line.c_str());
}

void report_look(Look look) {
    page_report_look(look_name(look));
}

// The buffer holds 15 bytes and a NUL, and a longer name is cut. A name that look_named does not
// know falls back to sharp.
Look asked_look() {
    char name[16] = {};
    page_asked_look(name, sizeof name);
    return look_named(name).value_or(Look::sharp);
}

// Zeros pass through unchanged, so the caller has to choose a size for a page without layout, as
// WebLookPicture::present does.
WindowSize monitor_box() {
    return {page_monitor_box_width(), page_monitor_box_height()};
}

void show_picture_part(const std::uint8_t* rgba, int width, int height, int x, int y, int canvas_width,
                       int canvas_height) {
    page_show_picture_part(rgba, width, height, x, y, canvas_width, canvas_height);
}

void show_picture(const std::uint8_t* rgba, int width, int height) {
    page_show_picture(rgba, width, height);
}

double now_ms() {
    return page_now_ms();
}

// Gives one key a call; to empty the queue, call until it returns nullopt. A code longer than 63
// bytes is cut to fit its NUL.
std::optional<PageKey> take_key() {
    std::array<char, 64> code{};
    const int modifiers = page_take_key(code.data(), static_cast<int>(code.size()));
    if (modifiers < 0) return std::nullopt;
    // Each bit is tested on its own, so modifiers of 5, which is 1 + 4, set shift and alt
    // together.
    return PageKey{code.data(), pc::ShiftState{
                                    .shift = (modifiers & kShift) != 0,
                                    .ctrl = (modifiers & kCtrl) != 0,
                                    .alt = (modifiers & kAlt) != 0,
                                    .caps_lock = (modifiers & kCapsLock) != 0,
                                    .num_lock = (modifiers & kNumLock) != 0,
                                }};
}

void claim_keys(const std::string& codes_separated_by_spaces) {
    page_claim_keys(codes_separated_by_spaces.c_str());
}

void toggle_fullscreen() {
    page_toggle_fullscreen();
}

void report_speed(std::uint32_t steps_per_second) {
    page_report_speed(steps_per_second);
}

// The cast drops a fraction: 18.9 asked on the page becomes 18.
std::uint32_t asked_speed() {
    return static_cast<std::uint32_t>(page_asked_speed());
}

// Step 0 is a step the run can be held at, so only a negative answer means not paused.
PageHold asked_hold() {
    const double at_step = page_held_at_step();
    if (at_step < 0) return {};
    return {.paused = true, .at_step = static_cast<std::uint32_t>(at_step)};
}

void report_run(int seconds) {
    page_report_run(seconds);
}

void report_work_budget(double milliseconds) {
    page_report_work_budget(milliseconds);
}

// Step counts cross as double because it holds each 32-bit unsigned value exactly, while a
// JavaScript-side int would show counts from 2147483648 up as negative.
void report_state(const char* state, std::uint32_t completed_steps) {
    page_report_state(state, completed_steps);
}

void report_steps(std::uint32_t completed_steps) {
    page_report_steps(completed_steps);
}

void report_typed_key(std::uint32_t step, std::uint16_t word, bool ctrl_break) {
    page_report_typed_key(step, word, ctrl_break ? 1 : 0);
}

void report_cursor(int left, int top, int width, int height) {
    page_report_cursor(left, top, width, height);
}

bool take_record_request() {
    return page_take_record_request() != 0;
}

void report_recording(bool recording) {
    page_report_recording(recording ? 1 : 0);
}

void offer_recording(const std::uint8_t* bytes, std::size_t size, std::uint32_t first_step,
                     std::uint32_t last_step, const char* why_none) {
    page_offer_recording(bytes, static_cast<double>(size), first_step, last_step, why_none);
}

}  // namespace linetrail::host::page
