/*
 * Finds a likely intended word by a case-insensitive edit distance that also counts swaps of
 * neighbours, computed row by row with three rolling rows instead of the full table.
 */
#include "nearest_word.h"

#include <algorithm>
#include <cctype>

namespace host {

size_t EditDistance(const std::string &a, const std::string &b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // Rows of the distance table: before the last, the last and the current.
    std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The cheapest of deleting a[i-1], inserting b[j-1], or substituting one for the
            // other; "cat" to "cut" costs 1.
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // A swap of neighbours counts as one edit, taken from two rows back: "ab" to "ba"
            // gives 1, not 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::string NearestWord(const std::string &word, const std::vector<std::string> &known) {
    // "parameter" (9 letters) allows 3 edits; any word of up to 8 letters allows 2.
    const size_t allowed = std::max<size_t>(2, word.size() / 3);
    std::string nearest;
    size_t best = allowed + 1;
    for (const std::string &candidate : known) {
        const size_t d = EditDistance(word, candidate);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace host
