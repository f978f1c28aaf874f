// The nearest known word to a mistyped one: slips of a key are found, words
// that are merely different are not.
#include "text/nearest_word.h"

#include <gtest/gtest.h>

namespace {

// The distance counts a swap of two neighbouring characters as one edit and compares letters
// without regard to case, so "--UNTIL" is zero from "--until". From kitten to sitting it is 3: k
// to s, e to i, and an added g.
TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwapsIgnoringCase) {
    EXPECT_EQ(host::EditDistance("--until", "--until"), 0u);
    EXPECT_EQ(host::EditDistance("--untill", "--until"), 1u);
    EXPECT_EQ(host::EditDistance("--unitl", "--until"), 1u) << "two neighbours swapped";
    EXPECT_EQ(host::EditDistance("--UNTIL", "--until"), 0u);
    EXPECT_EQ(host::EditDistance("", "abc"), 3u);
    EXPECT_EQ(host::EditDistance("kitten", "sitting"), 3u);
}

// A suggestion comes back only when one candidate is near enough. An empty list, or a word far
// from every candidate, gives the empty string.
TEST(NearestWord, SuggestsOnlyALikelySlip) {
    const std::vector<std::string> options = {"--dt", "--until", "--trace", "--trace-every", "--report", "--replace-input"};
    EXPECT_EQ(host::NearestWord("--untl", options), "--until");
    EXPECT_EQ(host::NearestWord("--trace-evry", options), "--trace-every");
    EXPECT_EQ(host::NearestWord("--reprot", options), "--report");
    EXPECT_EQ(host::NearestWord("--fast", options), "") << "no option is near";
    EXPECT_EQ(host::NearestWord("--x", {}), "");
    const std::vector<std::string> scenarios = {"Quorvane/satellite_activation", "Quorvane/satellite_nadir",
                                                "Quorvane/stack_in_orbit"};
    EXPECT_EQ(host::NearestWord("Quorvane/stack_in_orbt", scenarios), "Quorvane/stack_in_orbit");
    // Case is ignored here too: the lower-case first letter and the dropped i still lead to the
    // scenario name as the list writes it.
    EXPECT_EQ(host::NearestWord("quorvane/satellite_nadr", scenarios), "Quorvane/satellite_nadir");
    EXPECT_EQ(host::NearestWord("Quorvane/something_else", scenarios), "");
}

}  // namespace
