// The lines of one vessel block, as a module reads them in clbkLoadStateEx:
// the first byte picks the class (a satellite of either variant or the
// stack), the rest are the block's lines. The vessel flies free in a low
// orbit unless the lines say otherwise, and the scenario takes the whole road.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    static const char *const kClasses[] = {"quorvane_odd", "quorvane_even", "quorvane_stack"};
    const char *cls = kClasses[data[0] % 3];
    std::string text =
        "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 58849.5\nEND_ENVIRONMENT\nBEGIN_SHIPS\nFuzzed:";
    text += cls;
    text += "\n  STATUS Orbiting Earth\n  RPOS 0 6921000 0\n  RVEL 0 0 7589\n";
    for (const std::string &line : fuzz::Lines(data + 1, size - 1, 64)) text += "  " + line + "\n";
    text += "END\nEND_SHIPS\n";
    fuzz::ScenarioRoad(text);
    return 0;
}
