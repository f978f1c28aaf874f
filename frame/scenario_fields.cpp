/*
 * Converts one scenario field at a time with strtoll or strtod, and advances the caller's scan
 * pointer only when a usable number was read.
 */
#include "scenario_fields.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace frame {

bool ReadScenarioField(const char *&text, int &target) {
    char *end = nullptr;
    // Read wider than int so that 4294967297 arrives intact and is then held at INT_MAX.
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) return false;
    // strtoll itself saturates at the ends of long long (ERANGE).
    target = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    text = end;
    return true;
}

bool ReadScenarioField(const char *&text, double &target) {
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value)) return false;
    target = value;
    text = end;
    return true;
}

}  // namespace frame
