/*
 * Builds the end-of-run deployment report as aligned lines of text from DeploymentFigures. Span
 * condenses one kind of moment across many vessels into first and last time, plus counts of those
 * before the start and those not yet. Stacks, Speeds and Satellites add labelled lines through
 * Line, so every value starts in one column. DeploymentReport joins these sections with the forces
 * and final-scenario lines. All text passes through Format.
 */
#include "deployment_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>


// MinGW's printf family in C++ is its own ISO-conforming one, which GCC checks
// as gnu_printf; the plain archetype there means Microsoft's.
#if defined(__MINGW32__)
#define QUORVANE_PRINTF_FORMAT gnu_printf
#else
// The archetype feeds the format attribute below, so the compiler checks each Format call's
// arguments against its format string.
#define QUORVANE_PRINTF_FORMAT printf
#endif
namespace host {

namespace {

std::string Format(const char *format, ...) __attribute__((format(QUORVANE_PRINTF_FORMAT, 1, 2)));
// vsnprintf writes at most 255 characters and a terminating null, so longer output is cut short
// rather than overflowing.
std::string Format(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// One event of several vessels: when it happened to the first and the last,
// and to how many it has not happened yet.
struct Named {
    // References into the caller's records, so a Named must not outlive the stacks or satellites
    // it was built from.
    const std::string &name;
    const StepMoment &moment;
};

// The names of those it has not happened to, a few of them by name.
std::string Who(const std::vector<const std::string *> &names) {
    // Five names give "A, B, C and 2 more"; three or fewer are all listed.
    constexpr size_t kNamed = 3;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kNamed; ++i) text += (i == 0 ? "" : ", ") + *names[i];
    if (names.size() > kNamed) text += Format(" and %zu more", names.size() - kNamed);
    return text;
}

// Each item is counted as before the start, listed as not yet, or compared by step. The earliest
// step wins first, keeping the earlier item on a tie, while the latest wins last, taking the later
// item on a tie. For A at 100 s, B at 105.5 s and C unseen, the text is "from 100.000 s (A) to
// 105.500 s (B), 1 of 3 not yet (C)". When none is seen or before the start, the text is just "not
// yet".
std::string Span(const std::vector<Named> &items) {
    const Named *first = nullptr, *last = nullptr;
    size_t before = 0;
    std::vector<const std::string *> open;
    for (const Named &n : items) {
        if (n.moment.beforeStart) {
            ++before;
            continue;
        }
        if (!n.moment.seen) {
            open.push_back(&n.name);
            continue;
        }
        if (first == nullptr || n.moment.step < first->moment.step) first = &n;
        if (last == nullptr || n.moment.step >= last->moment.step) last = &n;
    }
    std::string text;
    if (first == nullptr) {
        text = before > 0 ? "before the start" : "not yet";
    } else if (first->moment.step == last->moment.step) {
        text = Format("at %.3f s", first->moment.time);
    } else {
        text = Format("from %.3f s (%s) to %.3f s (%s)", first->moment.time, first->name.c_str(), last->moment.time,
                      last->name.c_str());
    }
    if (first != nullptr && before > 0) text += Format(", %zu before the start", before);
    if (!open.empty() && (first != nullptr || before > 0))
        text += Format(", %zu of %zu not yet (%s)", open.size(), items.size(), Who(open).c_str());
    return text;
}

// The label is padded to 34 columns after two spaces. A longer label is not cut and pushes its
// value to the right.
std::string Line(const std::string &label, const std::string &value) { return Format("  %-34s%s\n", label.c_str(), value.c_str()); }

// The singular form is used only for exactly 1, so 0 reads "0 satellites".
std::string Count(size_t n, const char *one, const char *many) { return Format("%zu %s", n, n == 1 ? one : many); }

// Expects at least one stack, because it reads front(); DeploymentReport calls it only then. The
// separation-speeds line is inserted right after the "set free" line.
std::string Stacks(const DeploymentFigures &f, const std::string &speeds) {
    std::string out;
    const size_t n = f.stacks.size();
    std::vector<Named> letGo, release, removal;
    int freed = 0;
    for (const StackRecord &s : f.stacks) {
        // A stack that nothing held was never let go: it is free from the start.
        if (s.heldAtStart || s.letGo.seen) letGo.push_back({s.name, s.letGo});
        release.push_back({s.name, s.release});
        removal.push_back({s.name, s.removal});
        freed += s.satellitesReleased;
    }
    const StackRecord &one = f.stacks.front();
    // The carrier is named only when there is a single stack.
    const std::string carrier = n == 1 && !one.carrier.empty() ? " by " + one.carrier : "";
    if (letGo.empty())
        out += Line(n == 1 ? one.name + " let go" : Count(n, "stack", "stacks") + " let go",
                    n == 1 ? "never held: free from the start" : "none held: all free from the start");
    else
        out += Line(letGo.size() == 1 ? letGo.front().name + " let go" + carrier
                                      : Count(letGo.size(), "stack", "stacks") + " let go",
                    Span(letGo));
    // Where the stack stood once that step was over: let go in the post-step
    // phase (by a script), it stayed at its place of the step's start.
    if (n == 1 && one.hasPlaceAfterLetGo)
        out += Line("  at the end of that time step",
                    Format("%.3f m %s %s%s", std::fabs(one.aheadOfCarrier), one.aheadOfCarrier < 0 ? "behind" : "ahead of",
                           one.carrier.c_str(),
                           one.letGoInPostStep ? "; it left from where it stood at the step's start" : ""));
    out += Line(Format("%s set %s free", n == 1 ? one.name.c_str() : "Stacks", Count(static_cast<size_t>(freed), "satellite", "satellites").c_str()),
                Span(release));
    out += speeds;
    // The road: a stack goes at the end of the step after its release.
    std::string after;
    // Only stacks with both a release and a removal count. Release at step 500 and removal at step
    // 501 give least and most of 1. If every difference is 0, most stays 0 and nothing is added.
    unsigned long long least = ~0ull, most = 0;
    for (const StackRecord &s : f.stacks) {
        if (!s.release.seen || !s.removal.seen) continue;
        least = std::min(least, s.removal.step - s.release.step);
        most = std::max(most, s.removal.step - s.release.step);
    }
    if (most > 0)
        after = least == 1 && most == 1 ? ", at the end of the time step after the release"
                                        : Format(", %llu to %llu time steps after the release", least, most);
    out += Line(n == 1 ? one.name + " removed" : "Stacks removed", Span(removal) + after);
    return out;
}

// Separation speeds of the satellites set free in this run.
std::string Speeds(const DeploymentFigures &f) {
    // Only satellites released during this run are compared; on equal speeds, the earlier-released
    // one is kept. With none released, the result is empty and no line appears.
    const SatelliteRecord *slowest = nullptr, *fastest = nullptr;
    for (size_t i : f.releaseOrder) {
        const SatelliteRecord &r = f.satellites[i];
        if (slowest == nullptr || r.separationSpeed < slowest->separationSpeed) slowest = &r;
        if (fastest == nullptr || r.separationSpeed > fastest->separationSpeed) fastest = &r;
    }
    if (slowest == nullptr) return "";
    return Line("  speeds relative to the stack", Format("%.4f m/s (%s) to %.4f m/s (%s)", slowest->separationSpeed,
                                                          slowest->name.c_str(), fastest->separationSpeed,
                                                          fastest->name.c_str()));
}

std::string Satellites(const DeploymentFigures &f) {
    std::string out;
    const std::vector<SatelliteRecord> &sats = f.satellites;
    std::vector<Named> activation, deployment;
    for (const SatelliteRecord &r : sats) {
        activation.push_back({r.name, r.activation});
        deployment.push_back({r.name, r.deployment});
    }
    out += Line("Arrays start to unfold", Span(activation));
    out += Line("Arrays fully out", Span(deployment));
    if (f.hasSpread) {
        // hasSpread is set only with two or more releases, so front() and back() both exist.
        const std::string &first = sats[f.releaseOrder.front()].name, &last = sats[f.releaseOrder.back()].name;
        out += Line("Spread at the end", Format("%.3f m from %s to %s", f.spread, first.c_str(), last.c_str()));
    }
    if (f.hasClosest)
        out += Line("Closest approach after release",
                    Format("%.4f m, %s and %s at %.3f s", f.closestDistance, sats[f.closestA].name.c_str(),
                           sats[f.closestB].name.c_str(), f.closestTime));
    // The largest of the maximum seen after pre-steps and the maximum seen at step ends.
    out += Line("Largest nadir error",
                f.hasPointing ? Format("%.2g rad", std::max(f.nadirErrorAfterPreStep, f.nadirErrorAtStepEnd))
                              : std::string("none pointed at nadir"));
    return out;
}

}  // namespace

// Adds the forces in a fixed order. For example, air alone with 0.0123 N of drag gives "the
// Earth's point mass; the air (drag up to 0.0123 N)", and with no force flagged the text ends in "
// alone".
std::string ForcesActedText(const Simulation::ForcesActed &a) {
    std::string text = "the Earth's point mass";
    if (a.thirdBodies) text += "; the Sun and the Moon";
    if (a.atmosphere) text += Format("; the air (drag up to %.2g N)", a.largestDrag);
    if (a.nonsphericalGravity) text += "; J2 to J4";
    if (a.radiationPressure) text += "; radiation pressure";
    if (a.gravityGradient) text += "; gravity gradient";
    if (!a.thirdBodies && !a.atmosphere && !a.nonsphericalGravity && !a.radiationPressure && !a.gravityGradient)
        text += " alone";
    return text;
}

std::string DeploymentReport(const DeploymentFigures &f, const std::string &finalScenario,
                             const Simulation::ForcesActed *acted) {
    std::string out = "Deployment report (times: seconds since the scenario's start; nadir error: the angle between\n"
                      "a satellite's -y axis and the direction to the Earth's centre while it points at nadir)\n";
    // Without stacks, the speeds line stands alone at the top.
    out += f.stacks.empty() ? Speeds(f) : Stacks(f, Speeds(f));
    if (f.satellites.empty()) {
        out += Line("Satellites", "none in the scenario");
    } else {
        out += Satellites(f);
    }
    if (acted != nullptr) out += Line("Forces that acted", ForcesActedText(*acted));
    out += Line("Final scenario", finalScenario.empty() ? std::string("not saved (--save FILE)") : finalScenario);
    return out;
}

std::string DeploymentProgress(const DeploymentWatch &watch) {
    return Format("%d of %d satellites free, %d deployed", watch.ReleasedCount(), watch.SatelliteCount(),
                  watch.DeployedCount());
}

}  // namespace host
