// A scenario file through the whole road: parsed, its vessels created with
// the real modules, its events played, a few steps, saved, and the saved
// text loaded and saved again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::ScenarioRoad(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
