// Simulations with the frame probe (fixtures/frame_probe_module.cpp): a
// module that writes to the host's log what it sees in each callback, read
// back here.
#ifndef QUORVANE_TESTS_HOST_WORLD_FRAME_PROBE_H
#define QUORVANE_TESTS_HOST_WORLD_FRAME_PROBE_H

#include <map>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace testing_support {

// One line the probe wrote: "NAME phase key=value ..." with its numbers.
struct ProbeLine {
    std::string vessel, phase;
    std::map<std::string, std::vector<double>> values;
    double Value(const std::string &key) const { return values.at(key).at(0); }
    VECTOR3 Vector(const std::string &key) const;
};

// Its helpers are public, for the cases of tables to use.
class FrameProbeTest : public HostTest {
public:
    using HostTest::sim;
    void SetUp() override;

    // A probe in a circular orbit 7000 km from the Earth's centre, at rest,
    // with more lines when given ("PROBE what [value]", host lines).
    host::SimVessel &Probe(const std::string &name, const std::vector<std::string> &lines = {},
                           const std::string &className = "FrameProbe");
    // Runs FinishCreation; fails the test on error.
    void Finish();
    // The probes' lines of the host's log (those of vessels named by the
    // test), from the log's index given on; and the raw lines.
    std::vector<ProbeLine> Seen(size_t from = 0) const;
    std::vector<std::string> ProbeLog(size_t from = 0) const;
    // Of one vessel and phase, in order.
    std::vector<ProbeLine> Seen(const std::string &vessel, const std::string &phase, size_t from = 0) const;
    size_t LogSize() const;
    // A handle as the probe writes it.
    static std::string HandleText(host::SimVessel &v);

    std::vector<std::string> probes_;
};

}  // namespace testing_support

#endif
