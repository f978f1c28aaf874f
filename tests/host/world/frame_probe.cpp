/*
 * Builds the test fixture for vessels of the frame probe class. SetUp clears the shared host log
 * and wraps the installation's class resolver, so that "FrameProbe" and "FrameProbeBare" resolve
 * to an in-memory class that loads the frame_probe test module. Probe creates such vessels and
 * records their names in probes_. ProbeLog then uses those names to pick the vessel's lines out of
 * the log, and Seen parses them into ProbeLine records. A test calls Probe for each vessel and
 * then Finish, before it steps.
 */
#include "frame_probe.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "files/config_file.h"
#include "world/host_log.h"

namespace testing_support {

VECTOR3 ProbeLine::Vector(const std::string &key) const {
    // Throws std::out_of_range if the key is absent or holds fewer than three numbers.
    const std::vector<double> &v = values.at(key);
    return _V(v.at(0), v.at(1), v.at(2));
}

void FrameProbeTest::SetUp() {
    HostTest::SetUp();
    // Clearing the log here makes a `from` index of 0 mean the start of this test.
    host::HostLog::Instance().Clear();
    host::Simulation::ClassResolver tree = host::Installation(BuildRoot()).Resolver();
    // The lambda captures the installation's resolver by value, so it holds its own copy after
    // SetUp returns.
    sim->SetClassResolver([tree](const std::string &name, std::string *error) -> std::shared_ptr<const host::VesselClass> {
        if (name != "FrameProbe" && name != "FrameProbeBare") return tree(name, error);
        auto cls = std::make_shared<host::VesselClass>();
        cls->name = name;
        cls->modulePath = TestModules() + "/" + LibraryName("frame_probe");
        cls->config = host::ConfigFile::FromText(name + ".cfg", "ClassName = " + name + "\nModule = frame_probe\n");
        return cls;
    });
}

host::SimVessel &FrameProbeTest::Probe(const std::string &name, const std::vector<std::string> &lines,
                                       const std::string &className) {
    std::vector<std::string> block = {"STATUS Orbiting Earth", "RPOS 7000000 0 0", "RVEL 0 7546 0", "AROT 0 0 0"};
    // The caller's lines come after the default status, position, velocity and attitude lines.
    block.insert(block.end(), lines.begin(), lines.end());
    probes_.push_back(name);
    return Create(name, className, block);
}

void FrameProbeTest::Finish() {
    std::string error;
    ASSERT_TRUE(sim->FinishCreation(&error)) << error;
}

size_t FrameProbeTest::LogSize() const { return host::HostLog::Instance().Lines().size(); }

std::vector<std::string> FrameProbeTest::ProbeLog(size_t from) const {
    std::vector<std::string> lines;
    const std::vector<std::string> &all = host::HostLog::Instance().Lines();
    for (size_t i = from; i < all.size(); ++i)
        for (const std::string &name : probes_)
            if (all[i].compare(0, name.size() + 1, name + " ") == 0) lines.push_back(all[i]);
    return lines;
}

std::vector<ProbeLine> FrameProbeTest::Seen(size_t from) const {
    std::vector<ProbeLine> seen;
    for (const std::string &text : ProbeLog(from)) {
        std::istringstream in(text);
        ProbeLine line;
        in >> line.vessel >> line.phase;
        std::string word;
        while (in >> word) {
            const size_t eq = word.find('=');
            // Words without '=' add no value; "P detach 0" gives phase "detach" and an empty map.
            if (eq == std::string::npos) continue;
            std::vector<double> numbers;
            std::istringstream parts(word.substr(eq + 1));
            std::string part;
            while (std::getline(parts, part, ',')) numbers.push_back(std::strtod(part.c_str(), nullptr));
            line.values[word.substr(0, eq)] = numbers;
        }
        seen.push_back(line);
    }
    return seen;
}

std::vector<ProbeLine> FrameProbeTest::Seen(const std::string &vessel, const std::string &phase, size_t from) const {
    std::vector<ProbeLine> lines;
    for (const ProbeLine &l : Seen(from))
        if (l.vessel == vessel && l.phase == phase) lines.push_back(l);
    return lines;
}

std::string FrameProbeTest::HandleText(host::SimVessel &v) {
    char text[32];
    // Uses the same %p formatting as the probe's log line, so the two strings can be compared as
    // text.
    std::snprintf(text, sizeof text, "%p", static_cast<void *>(v.Handle()));
    return text;
}

}  // namespace testing_support
