// Matchers for text against a regular expression (the C++ library's default
// grammar, ECMAScript: "." stops at a line end) that mean the same on every
// platform. GoogleTest's own MatchesRegex and ContainsRegex use the system's
// regular expressions on POSIX, but on Windows a small syntax of their own
// without brackets, braces, groups or alternatives.
#ifndef QUORVANE_TESTS_SUPPORT_TEXT_PATTERNS_H
#define QUORVANE_TESTS_SUPPORT_TEXT_PATTERNS_H

#include <gmock/gmock.h>

#include <regex>
#include <string>

namespace testing_support {

MATCHER_P(MatchesPattern, pattern,
          std::string(negation ? "doesn't match" : "matches") + " regular expression \"" + std::string(pattern) + "\"") {
    return std::regex_match(std::string(arg), std::regex(std::string(pattern)));
}

MATCHER_P(ContainsPattern, pattern,
          std::string(negation ? "doesn't contain" : "contains") + " regular expression \"" + std::string(pattern) +
              "\"") {
    return std::regex_search(std::string(arg), std::regex(std::string(pattern)));
}

}  // namespace testing_support

#endif
