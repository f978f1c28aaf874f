/*
 * Splits a line into blank-separated words, upper-cases ASCII letters, shortens text for messages
 * and checks names. NameFault walks the name byte by byte and stops at the first byte at or below
 * 0x20 or equal to 0x7f; it reports that byte with a quoted excerpt in which every such byte is
 * written as an escape.
 */
#include "text_words.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace host {

std::vector<std::string> Words(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::string Upper(std::string text) {
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string NameFault(const std::string &name) {
    if (name.empty()) return "an empty name";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Only the first offending byte is reported, because the loop returns as soon as it finds
        // one.
        if (byte > 0x20 && byte != 0x7f) continue;
        std::string shown;
        for (const char d : Excerpt(name)) {
            const auto b = static_cast<unsigned char>(d);
            char code[8];
            // A bad byte is written as four characters, for example byte 0x0c as \x0c, so the
            // quoted name holds no raw control bytes.
            std::snprintf(code, sizeof code, "\\x%02x", b);
            shown += b > 0x20 && b != 0x7f ? std::string(1, d) : std::string(code);
        }
        char what[80];
        std::snprintf(what, sizeof what, "byte 0x%02X, %s", byte, byte == ' ' ? "a blank" : "a control character");
        return "'" + shown + "' holds " + what + "; a name holds visible characters only";
    }
    return "";
}

std::string Excerpt(const std::string &text) {
    const size_t kShown = 80;  // characters [bytes]
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "...";
}

}  // namespace host
