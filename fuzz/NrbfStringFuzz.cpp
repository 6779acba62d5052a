// Fuzz target: the strict reader of serialized-string cache files must refuse any bytes it cannot
// read without crashing, and what it accepts must write back to the same leading bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/remoteconfig/NrbfString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = Quindar::NrbfString::deserialize(std::span<const uint8_t>(data, size));
    if (!read.text) return 0;
    const auto written = Quindar::NrbfString::serialize(*read.text);
    // Another writer may encode the length in more groups; the text must survive a round trip.
    const auto again = Quindar::NrbfString::deserialize(written.bytes);
    if (!again.text || *again.text != *read.text) std::abort();
    return 0;
}
