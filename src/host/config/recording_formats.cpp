/*
 * Answers questions about recording formats from one constant table, so a new row reaches the
 * lookups and the worded lists together. The lookups return the first row that matches. The
 * Windows build has no .webp row, so there the lookups don't find it and
 * recording_format_missing_here gives the reason.
 */
#include "host/config/recording_formats.h"

namespace linetrail::host {
namespace {

constexpr RecordingFormatName kRecordingFormats[] = {
    {".gif", RecordingFormat::gif, "gif"},
#ifndef _WIN32
    {".webp", RecordingFormat::webp, "webp"},
#endif
};

// A name of its own before `extension`, not a folder's.
bool named_with(std::string_view name, std::string_view extension) {
    // The strict size test comes first: for ".gif" alone the index below would wrap under zero.
    // For "out/.gif" it is 8 - 4 - 1 = 3, the slash, so the name is refused.
    return name.size() > extension.size() && name.ends_with(extension) &&
           name[name.size() - extension.size() - 1] != '/';
}

}  // namespace

std::span<const RecordingFormatName> recording_formats() {
    return kRecordingFormats;
}

std::optional<RecordingFormat> recording_format_of(std::string_view name) {
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (named_with(name, row.extension)) return row.format;
    }
    return std::nullopt;
}

std::optional<RecordingFormat> recording_format_named(std::string_view word) {
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (row.name == word) return row.format;
    }
    return std::nullopt;
}

std::string_view recording_extension(RecordingFormat format) {
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (row.format == format) return row.extension;
    }
    // Reached only by a format without a row, such as webp on Windows.
    return ".gif";
}

std::string recording_name_wanted() {
    std::string wanted = "a file name ending in ";
    bool first = true;
    for (const RecordingFormatName& row : kRecordingFormats) {
        // A flag is needed here because wanted already holds text before the first row.
        if (!first) wanted += " or ";
        wanted += row.extension;
        first = false;
    }
    return wanted;
}

std::string recording_format_words(std::string_view between) {
    std::string words;
    for (const RecordingFormatName& row : kRecordingFormats) {
        if (!words.empty()) words += between;
        words += row.name;
    }
    return words;
}

// Takes a file name or the bare format word, so both ways of asking get the same answer.
std::string recording_format_missing_here(std::string_view name) {
#ifdef _WIN32
    // libwebp is packaged for Linux only; the Windows programs are built without it.
    if (named_with(name, ".webp") || name == "webp")
        return "the Windows programs record GIF only (.gif); WebP is recorded by the Linux program";
#else
    (void)name;
#endif
    return {};
}

}  // namespace linetrail::host
