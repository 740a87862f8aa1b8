// The floor the libretro core is measured against: a core that does nothing
// but hand the front end a black 320x200 XRGB8888 frame each retro_run (and
// the same frame of silence ours does), so that what RetroArch itself costs
// at 60 frames a second is what this core costs, and the rest is ours.
#include <libretro.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The front end hands its callbacks to the setters, which keep them in file-wide pointers. Loading
// uses the environment callback to settle the pixel format, and each run then passes the same two
// zero-filled buffers to the video and audio callbacks. Nothing here writes to the buffers after
// they are built, so a frame carries no state into the next.
constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 200;
constexpr std::size_t kAudioFramesPerFrame = 735;  // 44100 / 60

retro_environment_t environment;
retro_video_refresh_t video;
retro_audio_sample_batch_t audio_batch;
retro_input_poll_t input_poll;
std::vector<std::uint32_t> frame(kWidth* kHeight, 0);
// Left and right samples interleaved, hence 735 * 2 = 1470 values.
std::vector<std::int16_t> silence(kAudioFramesPerFrame * 2, 0);

}  // namespace

RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}
RETRO_API void retro_get_system_info(retro_system_info* info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = "black";
    info->library_version = "1";
    info->valid_extensions = "";
}
RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    std::memset(info, 0, sizeof *info);
    // Base and maximum sizes are equal because the frame never changes size. 320 / 200 is 1.6, so
    // the 4:3 aspect makes pixels taller than wide.
    info->geometry = {kWidth, kHeight, kWidth, kHeight, 4.0f / 3.0f};
    info->timing.fps = 60;
    info->timing.sample_rate = 44100;
}
RETRO_API void retro_set_environment(retro_environment_t callback) {
    environment = callback;
    bool no_game = true;
    // Lets the core start without content, which is why loading ignores its game info.
    callback(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) {
    video = callback;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) {
    audio_batch = callback;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t callback) {
    input_poll = callback;
}
RETRO_API void retro_set_input_state(retro_input_state_t) {}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}
RETRO_API void retro_init(void) {}
RETRO_API void retro_deinit(void) {}
RETRO_API bool retro_load_game(const retro_game_info*) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    // A refused format fails the load, as the frame's 32-bit pixels would otherwise be read in
    // another layout.
    return environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
}
RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}
RETRO_API void retro_unload_game(void) {}
RETRO_API void retro_reset(void) {}
RETRO_API void retro_run(void) {
    if (input_poll != nullptr) input_poll();
    // The pitch is in bytes, not pixels: 320 * 4 = 1280.
    video(frame.data(), kWidth, kHeight, kWidth * sizeof(std::uint32_t));
    // Counts left-right pairs, so 735 rather than the vector's 1470.
    if (audio_batch != nullptr) audio_batch(silence.data(), kAudioFramesPerFrame);
}
RETRO_API size_t retro_serialize_size(void) {
    // Zero tells the front end there are no save states.
    return 0;
}
RETRO_API bool retro_serialize(void*, size_t) {
    return false;
}
RETRO_API bool retro_unserialize(const void*, size_t) {
    return false;
}
RETRO_API void retro_cheat_reset(void) {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_NTSC;
}
RETRO_API void* retro_get_memory_data(unsigned) {
    return nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned) {
    return 0;
}
