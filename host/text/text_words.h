// The words of a line of the host's text files, and their letter case.
#ifndef QUORVANE_HOST_TEXT_TEXT_WORDS_H
#define QUORVANE_HOST_TEXT_TEXT_WORDS_H

#include <string>
#include <vector>

namespace host {

// The blank-separated words of a text.
std::vector<std::string> Words(const std::string &text);
// The text in upper case (ASCII letters only).
std::string Upper(std::string text);
// A text to quote in a message: whole when short, else its first characters
// and "...", so that a huge line never makes a huge message.
std::string Excerpt(const std::string &text);

}  // namespace host

#endif
