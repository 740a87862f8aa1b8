#include "host/config/recording_formats.h"

namespace linetrail::host {
namespace {

constexpr RecordingFormatName kRecordingFormats[] = {
    {".gif", RecordingFormat::gif},
};

}  // namespace

std::span<const RecordingFormatName> recording_formats() {
    return kRecordingFormats;
}

std::optional<RecordingFormat> recording_format_of(std::string_view name) {
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (name.size() <= row.extension.size() || !name.ends_with(row.extension)) continue;
        // A name of its own before the extension, not a folder's.
        if (name[name.size() - row.extension.size() - 1] == '/') continue;
        return row.format;
    }
    return std::nullopt;
}

std::string recording_name_wanted() {
    std::string wanted = "a file name ending in ";
    bool first = true;
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (!first) wanted += " or ";
        wanted += row.extension;
        first = false;
    }
    return wanted;
}

}  // namespace linetrail::host
