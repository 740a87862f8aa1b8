// The encoder of each format a recording can be written in
// (host/config/recording_formats.h names them by extension).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "host/config/recording_formats.h"
#include "host/recording/frame_encoder.h"

namespace linetrail::host {

// A `width` x `height` recording in `format`, its first frame showing
// `colours` (0xRRGGBB, each once).
std::unique_ptr<FrameEncoder> make_frame_encoder(RecordingFormat format, int width, int height,
                                                 std::span<const std::uint32_t> colours);

}  // namespace linetrail::host
