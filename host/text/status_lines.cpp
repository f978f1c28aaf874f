#include "status_lines.h"

#include <cstring>
#include <vector>

#include "number_text.h"
#include "text_words.h"

namespace host {

namespace {

bool ReadVector(const std::vector<std::string> &w, VECTOR3 &v) {
    return w.size() == 4 && ParseDouble(w[1], v.x) && ParseDouble(w[2], v.y) && ParseDouble(w[3], v.z);
}

// Angles are degrees in the file and radians in the record.
bool ReadDegrees(const std::vector<std::string> &w, VECTOR3 &radians) {
    VECTOR3 degrees;
    if (!ReadVector(w, degrees)) return false;
    radians = degrees * RAD;
    return true;
}

// "c:p,name"
bool ReadAttached(const std::string &value, StatusLinesRead &s) {
    const size_t colon = value.find(':'), comma = value.find(',');
    if (colon == std::string::npos || comma == std::string::npos || comma < colon) return false;
    int c = 0, p = 0;
    if (!ParseInt(value.substr(0, colon), c) || !ParseInt(value.substr(colon + 1, comma - colon - 1), p)) return false;
    std::string name = value.substr(comma + 1);
    if (c < 0 || p < 0 || name.empty()) return false;
    s.attached = true;
    s.attachChild = c;
    s.attachParent = p;
    s.attachParentName = name;
    s.attachLine = s.source != nullptr ? s.source->Current().number : 0;
    return true;
}

// "i:level i:level ..."
bool ReadLevels(const std::vector<std::string> &w, std::vector<std::pair<int, double>> &levels) {
    if (w.size() < 2) return false;
    for (size_t k = 1; k < w.size(); ++k) {
        const size_t colon = w[k].find(':');
        int index = 0;
        double level = 0;
        if (colon == std::string::npos || !ParseInt(w[k].substr(0, colon), index) ||
            !ParseDouble(w[k].substr(colon + 1), level) || index < 0 || level < 0 || level > 1)
            return false;
        levels.emplace_back(index, level);
    }
    return true;
}

// Lines the simulator writes for systems this host does not model.
const char *const kIgnoredKeys[] = {"NAVFREQ", "XPDR", "AFCMODE", "RCSMODE", "DOCKINFO", "IDS", "FLIGHTDATA"};

bool IsHostKey(const std::string &key) {
    // POS and HEADING place a landed vessel, which this host refuses by name.
    static const char *const kKeys[] = {"STATUS",   "RPOS",     "RVEL",    "AROT", "VROT",
                                        "ATTACHED", "PRPLEVEL", "THLEVEL", "POS",  "HEADING"};
    for (const char *k : kKeys)
        if (key == k) return true;
    for (const char *ignored : kIgnoredKeys)
        if (key == ignored) return true;
    return false;
}

}  // namespace

HostLineResult ParseHostLine(const char *line, StatusLinesRead &s, std::string *problem) {
    if (line == nullptr) return HostLineResult::Ignored;
    // The key alone decides whether the line is the host's: an unknown line,
    // however long, is not split into words.
    const char *const blanks = " \t\n\v\f\r";
    const char *start = line + std::strspn(line, blanks);
    if (*start == '\0') return HostLineResult::Ignored;
    const std::string key = Upper(std::string(start, std::strcspn(start, blanks)));
    if (!IsHostKey(key)) return HostLineResult::Unknown;
    const std::vector<std::string> w = Words(line);
    auto bad = [&](const char *what) {
        if (problem != nullptr) *problem = std::string("cannot read ") + what + " from '" + Excerpt(line) + "'";
        return HostLineResult::Malformed;
    };
    if (key == "STATUS") {
        if (w.size() == 3 && Upper(w[1]) == "LANDED") {
            // Valid for the simulator, which writes it for a vessel at rest on a surface.
            if (problem != nullptr)
                *problem = std::string("'") + Excerpt(line) + "': a landed vessel (STATUS Landed, placed by POS and HEADING) "
                           "needs a surface, and this host has none; it flies only 'STATUS Orbiting <body>'";
            return HostLineResult::Malformed;
        }
        if (w.size() != 3 || Upper(w[1]) != "ORBITING") return bad("STATUS (only 'STATUS Orbiting <body>' is modelled)");
        s.statusBody = w[2];
        s.statusLine = s.source != nullptr ? s.source->Current().number : 0;
        return HostLineResult::Taken;
    }
    if (key == "POS" || key == "HEADING") {
        // A landed vessel's place on its surface, which this host does not model.
        if (problem != nullptr)
            *problem = std::string("'") + Excerpt(line) + "': the place of a landed vessel on a surface, and this host has none";
        return HostLineResult::Malformed;
    }
    if (key == "RPOS") return ReadVector(w, s.rpos) ? (s.hasPos = true, HostLineResult::Taken) : bad("RPOS x y z");
    if (key == "RVEL") return ReadVector(w, s.rvel) ? (s.hasVel = true, HostLineResult::Taken) : bad("RVEL x y z");
    if (key == "AROT") return ReadDegrees(w, s.arot) ? (s.hasRot = true, HostLineResult::Taken) : bad("AROT a b c");
    if (key == "VROT") return ReadDegrees(w, s.vrot) ? (s.hasAngVel = true, HostLineResult::Taken) : bad("VROT x y z");
    if (key == "ATTACHED" && s.attached) {
        // A vessel hangs on one parent: which of two lines was meant is unknown.
        if (problem != nullptr) *problem = "a second ATTACHED line (a vessel hangs on one parent)";
        return HostLineResult::Malformed;
    }
    if (key == "ATTACHED")
        return (w.size() == 2 && ReadAttached(w[1], s)) ? HostLineResult::Taken : bad("ATTACHED c:p,name");
    const int number = s.source != nullptr ? s.source->Current().number : 0;
    if (key == "PRPLEVEL") {
        s.propellantLine = number;
        return ReadLevels(w, s.propellantLevels) ? HostLineResult::Taken : bad("PRPLEVEL i:level");
    }
    if (key == "THLEVEL") {
        s.thrusterLine = number;
        return ReadLevels(w, s.thrusterLevels) ? HostLineResult::Taken : bad("THLEVEL i:level");
    }
    for (const char *ignored : kIgnoredKeys)
        if (key == ignored) return HostLineResult::Ignored;
    return HostLineResult::Unknown;
}

void WriteHostLines(const StatusLinesToWrite &s, ScenarioBlockWriter &out) {
    auto vec = [](const VECTOR3 &p, int decimals) {
        return FormatExact(p.x, decimals) + " " + FormatExact(p.y, decimals) + " " + FormatExact(p.z, decimals);
    };
    auto degrees = [](const VECTOR3 &p, int decimals) {
        return FormatScaledExact(p.x, RAD, decimals) + " " + FormatScaledExact(p.y, RAD, decimals) + " " +
               FormatScaledExact(p.z, RAD, decimals);
    };
    // In the simulator's order; an attached vessel's place follows from its
    // parent's when the scenario is read again.
    out.Write("STATUS", "Orbiting " + s.body);
    out.Write("RPOS", vec(s.rpos, 3));
    out.Write("RVEL", vec(s.rvel, 4));
    out.Write("AROT", degrees(s.arot, 3));
    const VECTOR3 &w = s.vrot;
    if (w.x != 0 || w.y != 0 || w.z != 0) out.Write("VROT", degrees(w, 4));
    if (s.attached) {
        out.Write("ATTACHED", std::to_string(s.attachChild) + ":" + std::to_string(s.attachParent) + "," +
                                  s.attachParentName);
    }
    // The simulator lists only tanks that hold something.
    std::string levels;
    for (const StatusLinesToWrite::Tank &t : s.tanks) {
        if (t.mass <= 0 || t.capacity <= 0) continue;
        if (!levels.empty()) levels += ' ';
        levels += std::to_string(t.index) + ":" + FormatScaledExact(t.mass, t.capacity, 6);
    }
    if (!levels.empty()) out.Write("PRPLEVEL", levels);
    // Thrusters that burn, so that a resumed run goes on burning.
    std::string thrust;
    for (const StatusLinesToWrite::Level &t : s.thrusters) {
        if (t.level <= 0) continue;
        if (!thrust.empty()) thrust += ' ';
        thrust += std::to_string(t.index) + ":" + FormatExact(t.level, 6);
    }
    if (!thrust.empty()) out.Write("THLEVEL", thrust);
}

}  // namespace host
