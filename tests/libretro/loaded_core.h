// The built libretro core, loaded with dlopen and driven the way a libretro
// front end drives it: options answered, the last frame kept, the pad's
// START held or not, and the environment calls the core made counted.
// The callbacks carry no context, so one core is loaded at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_picture.h"

namespace linetrail::test_support {

struct CoreOptions {
    std::string run = "37";
    std::string speed = "300";
};

class LoadedCore {
  public:
    // Loads the core at `path` and its game (none); throws std::runtime_error
    // when the core cannot be loaded or refuses to start.
    LoadedCore(const std::string& path, const CoreOptions& options);
    LoadedCore(const LoadedCore&) = delete;
    LoadedCore& operator=(const LoadedCore&) = delete;
    ~LoadedCore();

    // One retro_run, with START down or up during it.
    void run_frame(bool start_down = false);
    void run_frames(int count);
    // A key going down on the keyboard, as the front end reports it: a
    // RETROK_ code and RETROKMOD_ modifiers.
    void press_key(unsigned retro_key, std::uint16_t modifiers);
    int frames_run() const;

    // The last frame the core showed, as 0xRRGGBB.
    const Picture& frame() const;
    // The number of frames shown, and of each environment call of note.
    int frames_shown() const;
    int shutdown_calls() const;
    int geometry_calls() const;
    // The last geometry set, base width and height.
    unsigned geometry_width() const;
    unsigned geometry_height() const;
    std::size_t audio_frames_last() const;

    std::vector<std::uint8_t> serialize();
    bool unserialize(const std::vector<std::uint8_t>& bytes);
    void reset();

    std::string library_name() const;
    bool supports_no_game() const;
    unsigned pixel_format() const;

  private:
    void* handle_ = nullptr;
};

}  // namespace linetrail::test_support
