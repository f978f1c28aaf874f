#include "text_words.h"

#include <cctype>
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

std::string Excerpt(const std::string &text) {
    const size_t kShown = 80;  // characters [bytes]
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "...";
}

}  // namespace host
