/*
 * Parses a list of steps and keys, then deals the keys out through a cursor that moves over a
 * sorted array. The cursor only goes forward, so a key is handed out once.
 */
#include "host/keys/key_script.h"

#include <algorithm>
#include <limits>

#include "host/text/message_text.h"
#include "host/text/number_text.h"

namespace linetrail::host {

std::optional<std::vector<ScriptedKey>> parse_key_list(std::string_view list, std::string& problem) {
    std::vector<ScriptedKey> keys;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::size_t colon = item.find(':');
        // An empty list or a trailing comma leaves an empty item, which fails here for want of a
        // colon. Only the first colon splits, so "5::" is step 5 with the key name ":".
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == item.size()) {
            problem = "expected STEP:KEY, got " + in_quotes(item);
            return std::nullopt;
        }
        const auto step = parse_unsigned(item.substr(0, colon), std::numeric_limits<std::uint32_t>::max(),
                                         NumberBase::decimal);
        if (!step || *step == 0) {
            problem = "step must be a whole number from 1, got " + in_quotes(item);
            return std::nullopt;
        }
        const auto key = key_from_name(item.substr(colon + 1));
        if (!key) {
            problem = "unknown key " + in_quotes(item.substr(colon + 1)) + " in " + in_quotes(item);
            return std::nullopt;
        }
        keys.push_back(ScriptedKey{static_cast<std::uint32_t>(*step), *key});
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return keys;
}

KeyScript::KeyScript(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {
    // take_due stops at the first later step, so an unsorted key would hold back those behind it.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.step < b.step; });
}

std::span<const ScriptedKey> KeyScript::take_due(std::uint32_t step) {
    const std::size_t first = next_;
    while (next_ < keys_.size() && keys_[next_].step <= step) ++next_;
    // With steps 5, 5 and 9, asking for 6 gives the first two keys and asking again gives none.
    // The span points into keys_, so it must not outlive this object.
    return std::span<const ScriptedKey>(keys_).subspan(first, next_ - first);
}

}  // namespace linetrail::host
