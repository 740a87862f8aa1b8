// The formats a recording's name can ask for: the table --record checks
// names against and the recorder picks its encoder from.
#include "host/config/recording_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/recording/frame_encoders.h"
#include "test_name.h"

namespace linetrail::host {
namespace {

// Checks the link between recording names and formats from two sides. A table of file names fixes
// which format each name gives, with an empty optional for a refused name. The later tests walk
// the rows of recording_formats() instead, so a new row is tried against the lookups and the
// encoder factory without a new test, though the literal wordings must then be updated by hand.
struct NameCase {
    const char* name;
    std::optional<RecordingFormat> format;
};

class RecordingNames : public testing::TestWithParam<NameCase> {};

TEST_P(RecordingNames, AskForTheFormatTheirExtensionSays) {
    EXPECT_EQ(recording_format_of(GetParam().name), GetParam().format);
}

// Only the last extension counts: "x.gif.webp" is WebP, and "run.gif.png" is refused although it
// contains ".gif".
INSTANTIATE_TEST_SUITE_P(
    Names, RecordingNames,
    testing::Values(
        NameCase{"run.gif", RecordingFormat::gif}, NameCase{"out/x.gif", RecordingFormat::gif},
        NameCase{"a.b.gif", RecordingFormat::gif}, NameCase{"x.gif.gif", RecordingFormat::gif},
        // The extension is matched as written.
        NameCase{"run.GIF", std::nullopt}, NameCase{"run.Gif", std::nullopt},
        NameCase{"run.webp", RecordingFormat::webp}, NameCase{"out/x.webp", RecordingFormat::webp},
        NameCase{"x.gif.webp", RecordingFormat::webp}, NameCase{"x.webp.gif", RecordingFormat::gif},
        NameCase{"run.WEBP", std::nullopt}, NameCase{".webp", std::nullopt},
        NameCase{"out/.webp", std::nullopt}, NameCase{"runwebp", std::nullopt},
        NameCase{"run.png", std::nullopt}, NameCase{"run.gif.png", std::nullopt},
        // No name of its own before the extension, or none at all.
        NameCase{".gif", std::nullopt}, NameCase{"out/.gif", std::nullopt}, NameCase{"rungif", std::nullopt},
        NameCase{"run", std::nullopt}, NameCase{"", std::nullopt}),
    [](const testing::TestParamInfo<NameCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and needs them
        // unique, so the raw file name cannot serve.
        return test_support::test_name(std::string(info.param.name) +
                                       (info.param.format ? " is recorded" : " is refused"));
    });

TEST(RecordingFormats, TheWantedNameListsEveryExtension) {
    EXPECT_EQ(recording_name_wanted(), "a file name ending in .gif or .webp");
    for (const RecordingFormatName& row : recording_formats())
        EXPECT_NE(recording_name_wanted().find(row.extension), std::string::npos) << row.extension;
}

TEST(RecordingFormats, FormatWordsAreTheExtensionsWithoutTheirDot) {
    EXPECT_EQ(recording_format_words(" or "), "gif or webp");
    // Each row must survive the round trip: "gif" gives the gif format, which gives back ".gif",
    // the word with a dot before it. Two rows sharing a format but not an extension would fail
    // here.
    for (const RecordingFormatName& row : recording_formats()) {
        EXPECT_EQ(recording_format_named(row.name), row.format);
        EXPECT_EQ(recording_extension(row.format), row.extension);
        EXPECT_EQ("." + std::string(row.name), row.extension);
    }
    EXPECT_EQ(recording_format_named("GIF"), std::nullopt);
    EXPECT_EQ(recording_format_named(".gif"), std::nullopt);
    EXPECT_EQ(recording_format_named(""), std::nullopt);
}

// Every format the names can ask for has an encoder to write it.
TEST(RecordingFormats, EachHasAnEncoder) {
    const std::uint32_t colours[] = {0x000000, 0x00AA00};
    for (const RecordingFormatName& row : recording_formats()) {
        const auto encoder = make_frame_encoder(row.format, 320, 200, colours);
        // Fatal, because the next line dereferences the encoder; a null one ends the test before
        // later rows are tried.
        ASSERT_NE(encoder, nullptr) << row.extension;
        EXPECT_EQ(encoder->frame_count(), 0);
    }
}

}  // namespace
}  // namespace linetrail::host
