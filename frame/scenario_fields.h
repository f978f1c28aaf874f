// Reading the numbers of a module's own scenario line, field by field, as the
// formatted-input conversions %d and %lf read them: white space skipped, the
// number taken, the scan moved past it. A field that holds no number is not
// read: its target keeps its value and the fields after it are not read
// either.
//
// Integers that do not fit. Formatted input leaves the result undefined and
// in practice wraps round, so that 4294967297 would read as 1: an absurd value
// written into a scenario could turn into a state that acts (a stack that
// deletes itself, a satellite that counts down). Here such a number is held
// at the nearest end of the 32-bit range instead. It stays what it was
// written as, a value outside every named state, which the state machines
// leave alone, and the scan reads on. Both vessel classes read their integers
// this way. A double that is not finite ("nan", "inf", 1e999) is not read: no
// state of a vessel is one.
#ifndef QUORVANE_FRAME_SCENARIO_FIELDS_H
#define QUORVANE_FRAME_SCENARIO_FIELDS_H

#include <type_traits>

namespace frame {

bool ReadScenarioField(const char *&text, int &target);
bool ReadScenarioField(const char *&text, double &target);

// A state kept as a named type over int: read as its int.
template <typename State, typename = std::enable_if_t<std::is_enum_v<State>>>
bool ReadScenarioField(const char *&text, State &target) {
    static_assert(std::is_same_v<std::underlying_type_t<State>, int>, "scenario states are ints");
    int value = static_cast<int>(target);
    if (!ReadScenarioField(text, value)) return false;
    target = static_cast<State>(value);
    return true;
}

// Reads the fields in order, up to the first that cannot be read.
template <typename... Targets>
void ReadScenarioFields(const char *text, Targets &...targets) {
    (void)(ReadScenarioField(text, targets) && ...);
}

}  // namespace frame

#endif
