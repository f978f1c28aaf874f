// The fields of a module's own scenario lines: read as formatted input reads
// them, except that an integer that does not fit is held at the end of the
// range instead of wrapping round into a state that acts.
#include "frame/scenario_fields.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

enum class State : int { Idle = 0, Acting = 1 };

struct FieldsCase {
    const char *name;
    const char *text;
    int i;       // the integer read, or its value before
    double d;    // the double read, or its value before
    State s;     // the state read, or its value before
};
void PrintTo(const FieldsCase &c, std::ostream *os) { *os << c.name; }

class ScenarioFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(ScenarioFields, ReadInOrderUpToTheFirstThatCannotBeRead) {
    const FieldsCase &c = GetParam();
    int i = -7;
    double d = -7.5;
    State s = State::Idle;
    frame::ReadScenarioFields(c.text, i, d, s);
    EXPECT_EQ(i, c.i);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(static_cast<int>(s), static_cast<int>(c.s));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioFields,
    ::testing::Values(FieldsCase{"all_three", " 3 0.25 1", 3, 0.25, State::Acting},
                      FieldsCase{"blanks_and_tabs_before_each", "\t-2 \t 1e3\t\t0", -2, 1000.0, State::Idle},
                      FieldsCase{"nothing_keeps_every_value", "", -7, -7.5, State::Idle},
                      FieldsCase{"the_first_unreadable_stops_the_scan", "4 x 1", 4, -7.5, State::Idle},
                      FieldsCase{"a_fraction_ends_an_integer_field", "2.5 1", 2, 0.5, State::Acting},
                      FieldsCase{"integer_above_the_range_is_held_at_its_end", "4294967297 1 1", INT_MAX, 1.0,
                                 State::Acting},
                      FieldsCase{"integer_below_the_range_is_held_at_its_end", "-4294967295 1 1", INT_MIN, 1.0,
                                 State::Acting},
                      FieldsCase{"integer_beyond_long_long_is_held_too", "99999999999999999999999 1 1", INT_MAX, 1.0,
                                 State::Acting},
                      FieldsCase{"a_state_never_wraps_round_into_a_named_one", "0 0 4294967297", 0, 0.0,
                                 static_cast<State>(INT_MAX)},
                      FieldsCase{"a_state_outside_the_named_ones_is_kept", "0 0 2", 0, 0.0, static_cast<State>(2)},
                      FieldsCase{"double_beyond_its_range_is_not_read", "1 1e999 1", 1, -7.5, State::Idle},
                      FieldsCase{"nan_is_not_read", "1 nan 1", 1, -7.5, State::Idle},
                      FieldsCase{"infinity_is_not_read", "1 -inf 1", 1, -7.5, State::Idle},
                      FieldsCase{"tiny_double_is_read", "1 1e-320 1", 1, 1e-320, State::Acting}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
