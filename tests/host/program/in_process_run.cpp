/*
 * Runs quorvane-sim's command-line parsing and scenario run inside the test process, and reads a
 * saved scenario's vessel blocks back into maps. The constructor parses the arguments once, so a
 * refused command line throws before any run exists; SavedShips and SavedPosition work only on the
 * file text.
 */
#include "in_process_run.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/host_fixture.h"

namespace testing_support {

// The program name, the build tree as root and --quiet always come first. The argv pointers point
// into the strings of all, which outlive the parse. A refused line throws with the parser's own
// message.
InProcessRun::InProcessRun(std::vector<std::string> args) {
    std::vector<std::string> all = {"quorvane-sim", "--root", BuildRoot(), "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<const char *> argv;
    for (const std::string &a : all) argv.push_back(a.c_str());
    host::RunOptions options;
    std::string error;
    if (!host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error))
        throw std::runtime_error(error);
    run_ = std::make_unique<host::ScenarioRun>(options, host::ScenarioRun::Observer{});
}

// Only lines between BEGIN_SHIPS and END_SHIPS count. A header without ':' gets an empty class, a
// repeated key keeps its last value, and a missing file gives an empty map.
std::map<std::string, SavedBlock> SavedShips(const std::string &path) {
    std::ifstream in(path);
    std::map<std::string, SavedBlock> ships;
    std::string line, current;
    bool inShips = false;
    while (std::getline(in, line)) {
        if (line == "BEGIN_SHIPS") {
            inShips = true;
            continue;
        }
        if (line == "END_SHIPS") inShips = false;
        if (!inShips) continue;
        if (line == "END") {
            current.clear();
        } else if (current.empty()) {
            const size_t colon = line.find(':');
            current = line.substr(0, colon);
            ships[current].className = colon == std::string::npos ? "" : line.substr(colon + 1);
        } else {
            std::istringstream words(line);
            std::string key, value;
            words >> key;
            std::getline(words, value);
            // For example, "  SOLP 2 1.0000" gives the key "SOLP" and the value "2 1.0000" once
            // the one space left after the key is dropped.
            if (!value.empty() && value[0] == ' ') value.erase(0, 1);
            ships[current].lines[key] = value;
        }
    }
    return ships;
}

VECTOR3 SavedPosition(const SavedBlock &block) {
    // at throws std::out_of_range when the block has no RPOS line.
    std::istringstream in(block.lines.at("RPOS"));
    VECTOR3 p;
    in >> p.x >> p.y >> p.z;
    return p;
}

}  // namespace testing_support
