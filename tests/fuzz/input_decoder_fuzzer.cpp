// The terminal's input: any bytes, in any split and at any pace, decode to
// key words, and a wait for more always ends.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "host/terminal_io/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using linetrail::fuzz::require;
    using linetrail::host::InputDecoder;
    InputDecoder decoder;
    std::vector<std::uint16_t> keys;
    InputDecoder::Clock::time_point now{};
    // Each chunk: a length byte, a pause byte (in milliseconds), then the bytes.
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = data[at] % 32;
        const auto pause = std::chrono::milliseconds(data[at + 1]);
        at += 2;
        const std::size_t taken = length < size - at ? length : size - at;
        now += pause;
        if (decoder.waiting() && pause >= InputDecoder::kEscapeWait) decoder.finish_waiting(now, keys);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), taken), now, keys);
        at += taken;
    }
    now += InputDecoder::kEscapeWait;
    decoder.finish_waiting(now, keys);
    require(!decoder.waiting(), "a wait ends once kEscapeWait has passed");
    require(keys.size() <= size, "no more keys than bytes");
    return 0;
}
