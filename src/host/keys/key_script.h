// The keys a run types by itself (--keys): each one just before the key test
// of a given animation step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/keys/key_names.h"

namespace linetrail::host {

struct ScriptedKey {
    std::uint32_t step = 0;  // 1 for the first key test
    HostKey key;
    bool operator==(const ScriptedKey&) const = default;
};

// "STEP:KEY,STEP:KEY,...", e.g. "5:a,5:esc". Empty with `problem` set to a
// short reason (naming the item at fault) when the list is not of that form.
std::optional<std::vector<ScriptedKey>> parse_key_list(std::string_view list, std::string& problem);

// Hands the scripted keys out step by step, in step order, and in the order
// given among keys of the same step.
class KeyScript {
  public:
    KeyScript() = default;
    explicit KeyScript(std::vector<ScriptedKey> keys);

    // The keys of every step up to `step` not handed out yet.
    std::span<const ScriptedKey> take_due(std::uint32_t step);
    // The step of the next key not handed out yet, or 0 when none is left.
    std::uint32_t next_step() const { return next_ < keys_.size() ? keys_[next_].step : 0; }

  private:
    std::vector<ScriptedKey> keys_;
    std::size_t next_ = 0;
};

}  // namespace linetrail::host
