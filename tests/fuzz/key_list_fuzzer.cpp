// The --keys list: read whole, or refused with a clean reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "host/keys/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using linetrail::fuzz::require;
    // The view carries its own length, so a NUL byte inside the input does not cut the list short.
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto keys = linetrail::host::parse_key_list(list, problem);
    if (!keys) {
        require(!problem.empty(), "a refused list says why");
        require(linetrail::fuzz::is_one_clean_line(problem), "the reason is one line with no control bytes");
        return 0;
    }
    require(!keys->empty(), "a list read has a key");
    std::size_t commas = 0;
    // Commas separate the items, so two commas allow at most three keys.
    for (const char c : list) commas += c == ',';
    require(keys->size() <= commas + 1, "no more keys than items");
    // Step 0 is what ends the loop below, so a key at step 0 could never be told from the end of
    // the script.
    for (const auto& key : *keys) require(key.step >= 1, "steps count from 1");
    linetrail::host::KeyScript script(*keys);
    std::size_t handed_out = 0;
    while (const std::uint32_t step = script.next_step()) handed_out += script.take_due(step).size();
    // A smaller total means a key was lost, a larger one that a key came out twice.
    require(handed_out == keys->size(), "every key is handed out once");
    return 0;
}
