// The file formats --record writes, told by the recording's name: the one
// table the option check refuses other names by and the recorder picks its
// encoder from. A format is a row here and an encoder in host/recording.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace linetrail::host {

enum class RecordingFormat { gif, webp };

struct RecordingFormatName {
    std::string_view extension;  // with its dot, as a name must end
    RecordingFormat format;
    std::string_view name;  // as --record-format takes it: the extension without its dot
};

// The formats this build writes (the Windows programs: GIF only).
std::span<const RecordingFormatName> recording_formats();

// The format a recording named `name` is written in: its extension exactly
// as the table has it, after a name of its own ("x.gif", not ".gif" nor
// "out/.gif"); none for any other name.
std::optional<RecordingFormat> recording_format_of(std::string_view name);

// The format --record-format calls `word` ("gif", "webp"); none for another.
std::optional<RecordingFormat> recording_format_named(std::string_view word);

// ".gif" for RecordingFormat::gif, and so on.
std::string_view recording_extension(RecordingFormat format);

// "a file name ending in .gif" (or ".gif or .xyz", for every row): what a
// recording's name has to be.
std::string recording_name_wanted();

// "gif or webp": the words --record-format takes; space-separated for the
// completion.
std::string recording_format_words(std::string_view between);

// Why a name this build refuses would be recorded by another build (a .webp
// on Windows); empty when no build records it.
std::string recording_format_missing_here(std::string_view name);

}  // namespace linetrail::host
