/*
 * Plays a run's script events on the simulation in time order and builds each vessel's keyboard
 * state from held keys and queued presses. ApplyDue moves next_ through the time-sorted events_
 * and hands each one to Apply. Apply acts on the vessel at once, or puts key presses in keys_ and
 * held keys in held_. DeliverDirectKeys and DeliverBufferedKeys then pass that state to the
 * vessels through FillKeyboard, so ApplyDue must come before them in each frame. PendingLines
 * turns what is still held, on or to come into event lines for a saved scenario.
 */
#include "event_player.h"

#include <algorithm>
#include <cstring>

#include "api/recording_sketchpad.h"
#include "files/atomic_output_file.h"
#include "files/hud_picture.h"
#include "pictures/hud_png.h"
#include "pictures/picture_png.h"
#include "files/key_names.h"
#include "text/number_text.h"

namespace host {

namespace {

// Byte written for a pressed key in the 256-entry keyboard state; FillKeyboard leaves every other
// entry at 0.
const char kKeyDown = static_cast<char>(0x80);
// Sets the HUD scale in pixels per degree: a height of 480 gives 480 / 40 = 12.
const double kHudFieldOfView = 40.0;  // vertical field of view of the drawn HUD [deg]
// A height of 480 gives markers 480 / 32 = 15 pixels high.
const int kHudMarkerFraction = 32;     // marker size as a fraction of the HUD height

}  // namespace

EventPlayer::EventPlayer(Simulation &sim, std::vector<ScriptEvent> events, SaveScenario save)
    : sim_(sim), events_(std::move(events)), save_(std::move(save)) {
    // A stable sort keeps events of equal time in the order given, so a hold and a key press both
    // at 10 s apply in their written order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent &a, const ScriptEvent &b) { return a.time < b.time; });
}

bool EventPlayer::CheckVessels(std::string *error) const {
    for (const ScriptEvent &e : events_) {
        // Save events name no vessel and are skipped; the check stops at the first missing vessel
        // and reports that event's source.
        if (e.action == EventAction::Save || sim_.FindVessel(e.vessel) != nullptr) continue;
        if (error != nullptr) *error = e.source + ": no vessel named " + e.vessel + " in the scenario";
        return false;
    }
    return true;
}

// Relies on the sort in the constructor: the last element is the latest event.
double EventPlayer::LastTime() const { return events_.empty() ? 0.0 : events_.back().time; }

bool EventPlayer::ApplyDue(double t, double tolerance, std::string *error) {
    // Expired holds go before the new events apply, so a hold added in this call lasts until at
    // least the next call, even one of 0 s.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const HeldKey &h) { return h.until <= t + tolerance; }),
                held_.end());
    // The tolerance absorbs clock rounding: with dt 0.1 it is 1e-7, so an event at 10 s applies
    // when the clock reads 9.99999999 s.
    while (next_ < events_.size() && events_[next_].time <= t + tolerance) {
        // Counted as applied first: a save it makes holds only what follows it.
        const ScriptEvent &e = events_[next_++];
        if (!Apply(e, t, error)) return false;
    }
    return true;
}

void EventPlayer::FillKeyboard(const std::string &vessel, char *kstate) const {
    // kstate must hold 256 entries; each held key's code is used directly as its index.
    std::memset(kstate, 0, 256);
    for (const HeldKey &h : held_)
        if (h.vessel == vessel) kstate[h.key] = kKeyDown;
}

bool EventPlayer::Apply(const ScriptEvent &e, double t, std::string *error) {
    auto fail = [&](const std::string &message) {
        if (error != nullptr) *error = e.source + ": " + message;
        return false;
    };
    if (e.action == EventAction::Save) {
        std::string why;
        if (!save_ || !save_(e.file, &why)) return fail(why);
        // A save counts as written only once the writer reports success.
        written_.push_back(e.file);
        return true;
    }
    SimVessel *v = sim_.FindVessel(e.vessel);
    if (v == nullptr) return fail("no vessel named " + e.vessel + " at " + FormatExact(t, 1) + " s");
    switch (e.action) {
        case EventAction::Key: {
            ScriptEvent key = e;
            // The queued press keeps the vessel's name as the vessel gives it, which delivery
            // later looks up again.
            key.vessel = v->Name();
            keys_.push_back(std::move(key));
            return true;
        }
        case EventAction::Hold:
            // A 5 s hold at t = 10 s ends in the first ApplyDue at or after 15 s, less the
            // tolerance.
            held_.push_back({v->Name(), e.key, t + e.seconds});
            return true;
        case EventAction::Navmode:
            if (e.on) {
                v->ActivateNavmode(e.mode);
            } else {
                v->DeactivateNavmode(e.mode);
            }
            return true;
        case EventAction::Thrust:
            if (!v->SetThrusterGroupLevel(THGROUP_MAIN, e.level))
                return fail("vessel " + e.vessel + " has no main thruster group");
            return true;
        case EventAction::Detach: {
            Attachment *point = v->AttachmentAt(false, e.index);
            if (point == nullptr)
                return fail("vessel " + e.vessel + " has no child attachment point " + std::to_string(e.index) +
                            " (it has " + std::to_string(v->AttachmentCount(false)) + ")");
            // A missing attachment point fails the run, but an empty one only warns and the run
            // goes on.
            if (!sim_.DetachChild(point, e.speed))
                sim_.Warn(e.source + ": nothing hangs on child point " + std::to_string(e.index) + " of " + e.vessel);
            return true;
        }
        case EventAction::Hud: {
            RecordingSketchpad surface(e.width, e.height);
            HUDPAINTSPEC hps;
            hps.W = e.width;
            hps.H = e.height;
            // For a 640 by 480 picture the centre is at 320, 240.
            hps.CX = e.width / 2;
            hps.CY = e.height / 2;
            hps.Scale = e.height / kHudFieldOfView;
            hps.Markersize = e.height / kHudMarkerFraction;
            v->DrawHud(kHudMode, hps, surface);
            std::string why;
            const HudRegion region{e.cropX, e.cropY, e.cropWidth, e.cropHeight};
            // The file name picks the format: PNG when IsPngName says so, SVG otherwise.
            const bool written = IsPngName(e.file) ? WritePng(HudPicture(surface, region), e.file, &why)
                                                   : WriteFileAtomically(e.file, HudPictureSvg(surface, region), &why);
            if (!written) return fail(why);
            written_.push_back(e.file);
            return true;
        }
        // Save returned earlier; this case only completes the switch.
        case EventAction::Save:
            break;
    }
    return true;
}

void EventPlayer::DeliverDirectKeys() {
    char kstate[256];
    // Without held keys only the focus vessel is asked; no need to look at every vessel.
    if (held_.empty()) {
        if (SimVessel *focus = sim_.Focus()) {
            FillKeyboard(focus->Name(), kstate);
            focus->ConsumeDirectKey(kstate);
        }
        return;
    }
    // Index loop: a callback may mark vessels, and vessels only go after the step.
    for (size_t i = 0; i < sim_.Vessels().size(); ++i) {
        SimVessel &v = *sim_.Vessels()[i];
        const bool holds =
            std::any_of(held_.begin(), held_.end(), [&](const HeldKey &h) { return h.vessel == v.Name(); });
        // The focus vessel gets the callback each frame even with no key held.
        if (&v != sim_.Focus() && !holds) continue;
        FillKeyboard(v.Name(), kstate);
        v.ConsumeDirectKey(kstate);
    }
}

void EventPlayer::DeliverBufferedKeys() {
    char kstate[256];
    for (const ScriptEvent &e : keys_) {
        SimVessel *v = sim_.FindVessel(e.vessel);
        if (v == nullptr) continue;  // gone since
        FillKeyboard(e.vessel, kstate);
        // The release restores the key's earlier byte, so a key that is also held still reads as
        // down afterwards; Shift and Ctrl stay down for the release.
        const char keyBefore = kstate[e.key];
        if (e.shift) kstate[OAPI_KEY_LSHIFT] = kKeyDown;
        if (e.ctrl) kstate[OAPI_KEY_LCONTROL] = kKeyDown;
        kstate[e.key] = kKeyDown;
        v->ConsumeBufferedKey(e.key, true, kstate);
        kstate[e.key] = keyBefore;
        v->ConsumeBufferedKey(e.key, false, kstate);
    }
    // Cleared so that each press is delivered exactly once.
    keys_.clear();
}

std::vector<std::string> EventPlayer::PendingLines(double t, std::vector<std::string> *dropped) const {
    std::vector<std::string> lines;
    for (const HeldKey &h : held_)
        if (RoundSeconds(h.until - t) > 0)
            lines.push_back("0 hold " + h.vessel + " " + KeyName(h.key) + " " + FormatSeconds(h.until - t));
    // Kill rotation last: switched on after horizon level it lets that stand,
    // while horizon level switched on after it would switch it off.
    const int kRestoreOrder[] = {NAVMODE_HLEVEL,     NAVMODE_PROGRADE,   NAVMODE_RETROGRADE, NAVMODE_NORMAL,
                                 NAVMODE_ANTINORMAL, NAVMODE_HOLDALT,    NAVMODE_KILLROT};
    for (const auto &v : sim_.Vessels())
        for (int mode : kRestoreOrder)
            if (v->NavmodeActive(mode)) lines.push_back("0 navmode " + v->Name() + " " + std::to_string(mode) + " on");
    // Undelivered presses are timed from their own time, so they are due at once when the scenario
    // loads.
    for (const ScriptEvent &e : keys_) lines.push_back(FormatEvent(e, e.time));
    for (size_t i = next_; i < events_.size(); ++i) {
        const std::string line = FormatEvent(events_[i], t);
        // Each line is parsed again under the working-folder rule; a line that fails is left out
        // and its source and text go to dropped.
        if (!ParseEvent(line, events_[i].source, EventFiles::WorkingFolderOnly, nullptr, nullptr)) {
            if (dropped != nullptr) dropped->push_back(events_[i].source + " (" + events_[i].text + ")");
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace host
