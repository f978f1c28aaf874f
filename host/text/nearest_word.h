// The nearest of some known words to a mistyped one, for a message that says
// "did you mean ...?".
#ifndef QUORVANE_HOST_TEXT_NEAREST_WORD_H
#define QUORVANE_HOST_TEXT_NEAREST_WORD_H

#include <string>
#include <vector>

namespace host {

// The number of single-character insertions, deletions, substitutions and
// swaps of neighbours that turn one word into the other, ignoring case.
size_t EditDistance(const std::string &a, const std::string &b);

// The known word nearest to `word`, or "" when none is near enough to be a
// likely slip: at most one edit for every three characters (and two for any
// word), the first of equally near ones.
std::string NearestWord(const std::string &word, const std::vector<std::string> &known);

}  // namespace host

#endif
