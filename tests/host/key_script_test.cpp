/*
 * Tests the two halves of scripted input: parse_key_list turns text such as "5:a,5:esc" into keys
 * tagged with a step, or says in one message why it cannot, and KeyScript hands such keys out as
 * their steps come due. The parser leaves the list in the order typed; grouping by step is the
 * script's work, and a key that has been taken is not handed out again.
 */
#include "host/keys/key_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace linetrail::host {
namespace {

constexpr HostKey word(std::uint16_t value) {
    return HostKey{value, false};
}
// Ctrl-Break has no key word of its own, so the word stays 0 and the flag carries it.
constexpr HostKey kBreak{0, true};

TEST(KeyList, ReadsStepsAndKeysInTheOrderGiven) {
    struct Case {
        const char* list;
        std::vector<ScriptedKey> keys;
    };
    // The first colon ends the step, so "7::" is step 7 with the colon key. 4294967295 is the
    // largest 32-bit step.
    const Case cases[] = {
        {"1:esc", {{1, word(0x011B)}}},
        {"5:a,5:b,5:esc", {{5, word(0x1E61)}, {5, word(0x3062)}, {5, word(0x011B)}}},
        {"3:ctrl-break,2:ctrl-c", {{3, kBreak}, {2, word(0x2E03)}}},
        {"7::", {{7, word(0x273A)}}},
        {"9:0x4800,10:comma", {{9, word(0x4800)}, {10, word(0x332C)}}},
        {"4294967295:x", {{4294967295u, word(0x2D78)}}},
        {"2: ", {{2, word(0x3920)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::string problem;
        const auto keys = parse_key_list(c.list, problem);
        ASSERT_TRUE(keys.has_value()) << problem;
        EXPECT_EQ(*keys, c.keys);
    }
}

TEST(KeyList, RefusesWhatIsNotStepColonKey) {
    struct Case {
        const char* list;
        const char* problem;
    };
    // Only the item at fault is quoted, not the whole list: "1:a,,2:b" is refused over the empty
    // item between its commas. A missing step is a fault of form, so ":esc" gets the first
    // message, not the one about step numbers.
    const Case cases[] = {
        {"", "expected STEP:KEY, got ''"},
        {"esc", "expected STEP:KEY, got 'esc'"},
        {"5:", "expected STEP:KEY, got '5:'"},
        {":esc", "expected STEP:KEY, got ':esc'"},
        {"1:a,,2:b", "expected STEP:KEY, got ''"},
        {"1:a,", "expected STEP:KEY, got ''"},
        {"0:esc", "step must be a whole number from 1, got '0:esc'"},
        {"-1:esc", "step must be a whole number from 1, got '-1:esc'"},
        {"x:esc", "step must be a whole number from 1, got 'x:esc'"},
        {"4294967296:esc", "step must be a whole number from 1, got '4294967296:esc'"},
        {"1:a,2:escape", "unknown key 'escape' in '2:escape'"},
        {"3:f11", "unknown key 'f11' in '3:f11'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::string problem;
        EXPECT_FALSE(parse_key_list(c.list, problem).has_value());
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(KeyScript, HandsKeysOutByStepKeepingTheirOrderWithinAStep) {
    // The two step 1 keys, words 2 and 5, have keys of other steps between them, so the expected
    // {2, 5} needs selection by step that keeps the list order.
    KeyScript script({{3, word(1)}, {1, word(2)}, {3, word(3)}, {2, word(4)}, {1, word(5)}, {6, word(6)}});
    const auto words_of = [](std::span<const ScriptedKey> keys) {
        std::vector<std::uint16_t> words;
        for (const ScriptedKey& key : keys) words.push_back(key.key.word);
        return words;
    };
    EXPECT_EQ(words_of(script.take_due(1)), (std::vector<std::uint16_t>{2, 5}));
    EXPECT_EQ(words_of(script.take_due(1)), std::vector<std::uint16_t>{});
    EXPECT_EQ(words_of(script.take_due(2)), std::vector<std::uint16_t>{4});
    EXPECT_EQ(words_of(script.take_due(3)), (std::vector<std::uint16_t>{1, 3}));
    EXPECT_EQ(words_of(script.take_due(4)), std::vector<std::uint16_t>{});
    // A step that was never checked still delivers its keys at the next one.
    EXPECT_EQ(words_of(script.take_due(9)), std::vector<std::uint16_t>{6});
    EXPECT_EQ(words_of(script.take_due(10)), std::vector<std::uint16_t>{});
}

}  // namespace
}  // namespace linetrail::host
