/*
 * Parses a configuration text once into numbered line records and answers every later query from
 * those records. FromText walks the text line by line, counting from 1, and records three things:
 * the numbers of blank lines, the numbers of indented lines, and each line that is non-empty once
 * its comment is cut and it is trimmed. Load only reads the file whole and passes it to FromText.
 * Get, Block, Indented and BlankLineBetween then search these lists from the top, so the first
 * match wins.
 */
#include "config_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace host {

// The ';' cut comes before trimming, so "Mass = 5 ; kg" gives "Mass = 5". A line that is all
// blanks or all comment gives "".
std::string StripComment(const std::string &line) {
    std::string s = line.substr(0, line.find(';'));
    const char *blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // The second argument is a length: for "  ab " first is 2 and the last non-blank is 3, giving
    // 3 - 2 + 1 = 2 characters, "ab".
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool EqualsNoCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::shared_ptr<ConfigFile> ConfigFile::Load(const std::string &path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) *error = path + ": cannot open configuration file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(path, text.str());
}

std::shared_ptr<ConfigFile> ConfigFile::FromText(const std::string &path, const std::string &text) {
    std::shared_ptr<ConfigFile> cfg(new ConfigFile(path));
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // This is tested on the raw line, before the comment is cut. A line holding only "; note"
        // is therefore not counted as blank, but it is still dropped from lines_ below.
        if (line.find_first_not_of(" \t\r") == std::string::npos) cfg->blank_.push_back(number);
        std::string s = StripComment(line);
        if (s.empty()) continue;
        cfg->lines_.push_back({number, s});
        // This is tested on the raw line, because lines_ holds trimmed text. Only lines that were
        // kept in lines_ are recorded.
        if (line[0] == ' ' || line[0] == '\t') cfg->indented_.push_back(number);
    }
    return cfg;
}

bool ConfigFile::Indented(int number) const {
    return std::find(indented_.begin(), indented_.end(), number) != indented_.end();
}

// blank_ is filled in ascending order, so the lowest match is returned. With blank_ {4, 9}, after
// 3 and before 10 give 4. Line numbers start at 1, so 0 cannot be mistaken for a line.
int ConfigFile::BlankLineBetween(int after, int before) const {
    for (int number : blank_)
        if (number > after && number < before) return number;
    return 0;
}

// Each line is split at its first '=', so a value may itself contain '='. Lines without '=' are
// skipped. The key is compared without regard to case.
std::optional<std::string> ConfigFile::Get(const std::string &key, int *line) const {
    for (const ScenarioLine &l : lines_) {
        const size_t eq = l.text.find('=');
        if (eq == std::string::npos) continue;
        if (!EqualsNoCase(StripComment(l.text.substr(0, eq)), key)) continue;
        if (line != nullptr) *line = l.number;
        return StripComment(l.text.substr(eq + 1));
    }
    return std::nullopt;
}

// Only the first BEGIN_ line counts. If it has no END_, the result is no value, even when a later
// block is complete. A file with no block gives an empty list, with begin and end left at 0.
std::optional<std::vector<ScenarioLine>> ConfigFile::Block(const std::string &name, std::string *error, int *begin,
                                                           int *end) const {
    if (begin != nullptr) *begin = 0;
    if (end != nullptr) *end = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!EqualsNoCase(lines_[i].text, "BEGIN_" + name)) continue;
        std::vector<ScenarioLine> block;
        for (size_t k = i + 1; k < lines_.size(); ++k) {
            if (EqualsNoCase(lines_[k].text, "END_" + name)) {
                if (begin != nullptr) *begin = lines_[i].number;
                if (end != nullptr) *end = lines_[k].number;
                return block;
            }
            block.push_back(lines_[k]);
        }
        if (error != nullptr)
            *error = Path() + ":" + std::to_string(lines_[i].number) + ": BEGIN_" + name + " without END_" + name;
        return std::nullopt;
    }
    return std::vector<ScenarioLine>{};
}

}  // namespace host
