// The file formats --record writes, told by the recording's name: the one
// table the option check refuses other names by and the recorder picks its
// encoder from. A format is a row here and an encoder in host/recording.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace linetrail::host {

enum class RecordingFormat { gif };

struct RecordingFormatName {
    std::string_view extension;  // with its dot, as a name must end
    RecordingFormat format;
};

std::span<const RecordingFormatName> recording_formats();

// The format a recording named `name` is written in: its extension exactly
// as the table has it, after a name of its own ("x.gif", not ".gif" nor
// "out/.gif"); none for any other name.
std::optional<RecordingFormat> recording_format_of(std::string_view name);

// "a file name ending in .gif" (or ".gif or .xyz", for every row): what a
// recording's name has to be.
std::string recording_name_wanted();

}  // namespace linetrail::host
