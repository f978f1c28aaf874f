/*
 * Reads the three optional-force switches from Orbiter.cfg text into a ForceOptions.
 * ReadOrbiterConfig loads the file and ParseOrbiterConfig scans it line by line; any switch the
 * text does not name keeps the value the caller set.
 */
#include "orbiter_config.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace host {

namespace {

std::string Trimmed(const std::string &s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char &c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool ParseOrbiterConfig(const std::string &text, const std::string &name, ForceOptions &forces, std::string *error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first ';' on is comment, so 'RadiationPressure = TRUE ; off' reads
        // as TRUE.
        const size_t comment = line.find(';');
        if (comment != std::string::npos) line.erase(comment);
        const size_t eq = line.find('=');
        // Lines without '=', such as blank lines, are skipped rather than treated as errors.
        if (eq == std::string::npos) continue;
        const std::string key = Upper(Trimmed(line.substr(0, eq)));
        // Keys are compared trimmed and uppercased, and DistributedVesselMass sets the
        // gravity-gradient switch. A key given twice takes its last value.
        bool *target = key == "NONSPHERICALGRAVITYSOURCES" ? &forces.nonsphericalGravity
                       : key == "RADIATIONPRESSURE"        ? &forces.radiationPressure
                       : key == "DISTRIBUTEDVESSELMASS"    ? &forces.gravityGradient
                                                           : nullptr;
        if (target == nullptr) continue;
        const std::string value = Trimmed(line.substr(eq + 1));
        const std::string upper = Upper(value);
        // Values are compared without regard to case, so 'true' and 'True' pass too.
        if (upper == "TRUE") {
            *target = true;
        } else if (upper == "FALSE") {
            *target = false;
        } else {
            if (error != nullptr)
                *error = name + ":" + std::to_string(number) + ": " + Trimmed(line.substr(0, eq)) + ": '" + value +
                         "' is neither TRUE nor FALSE";
            return false;
        }
    }
    return true;
}

bool ReadOrbiterConfig(const std::string &path, ForceOptions &forces, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file is no error, and forces keeps the values it came with.
    if (!in) return true;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseOrbiterConfig(text.str(), path, forces, error);
}

}  // namespace host
