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
// The one rule for the names the host's files give (a vessel and its class,
// the focus, an event's vessel and file, a script): visible characters only,
// no blank and no control character (NUL, CR, form feed, ...), as the
// simulator reads a name as one blank-separated word and a file name stops
// at a NUL. Bytes from 0x80 (UTF-8) are visible. Empty when the name keeps
// to the rule, else what is wrong ("'Sat\x0c1' holds byte 0x0C, a control
// character; a name holds visible characters only").
std::string NameFault(const std::string &name);

// A text to quote in a message: whole when short, else its first characters
// and "...", so that a huge line never makes a huge message.
std::string Excerpt(const std::string &text);

}  // namespace host

#endif
