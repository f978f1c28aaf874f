/*
 * Turns event lines into ScriptEvent records. ParseEvent cuts a '#' or ';' comment, splits the
 * line into words and reads the first word as the time. It passes the remaining words to
 * EventReader, which finds the action in kSyntax by name and checks that action's arguments,
 * filling the event as it goes. ParseEventLines does this for numbered lines and tags each event
 * with "path:line". LoadEventFile reads a file into such lines and allows file arguments anywhere.
 * FormatEvent writes an event back as a relative time followed by its stored text.
 */
#include "event_script.h"


#include <fstream>

#include "config_file.h"
#include "installation.h"
#include "key_names.h"
#include "text/number_text.h"
#include "text/text_words.h"
#include "system/file_system.h"

namespace host {

namespace {

// Bounds both sides in Size. Region is bounded by the window size that Size has already checked.
const int kMaxPictureSide = 16384;  // [pixel]

// Cuts at whichever of '#' or ';' comes first, so "5 save a.scn # note" keeps "5 save a.scn ". A
// file name in an event therefore cannot contain either character.
std::string WithoutComment(const std::string &line) {
    const size_t cut = line.find_first_of("#;");
    return cut == std::string::npos ? line : line.substr(0, cut);
}

struct Syntax {
    EventAction action;
    const char *name;
    const char *usage;  // the arguments after the action's name
};

// Read keeps the last entry whose name matches. Each usage text becomes the fallback message for
// its action when no argument check gives a more specific one.
const Syntax kSyntax[] = {
    {EventAction::Key, "key", "VESSEL KEY [shift] [ctrl]"},
    {EventAction::Hold, "hold", "VESSEL KEY SECONDS"},
    {EventAction::Navmode, "navmode", "VESSEL N on|off"},
    {EventAction::Thrust, "thrust", "VESSEL LEVEL"},
    {EventAction::Detach, "detach", "VESSEL INDEX SPEED"},
    {EventAction::Save, "save", "FILE"},
    {EventAction::Hud, "hud", "VESSEL WxH FILE [WxH+X+Y]"},
};

// Reads the words after the time into the event; false with the problem.
class EventReader {
public:
    // Keeps references to the words and the event, so both must outlive the reader. ParseEvent
    // uses it only as a temporary. The words must include the time and the action, which
    // ParseEvent checks before constructing it.
    EventReader(const std::vector<std::string> &words, EventFiles files, ScriptEvent &event)
        : w_(words), files_(files), e_(event) {}

    // A check that sets its own problem keeps that message. A failure that leaves problem empty (a
    // wrong count, or a bad shift/ctrl or on/off word) gets the action's usage instead, e.g. "an
    // event reads 'T thrust VESSEL LEVEL'".
    bool Read(std::string &problem) {
        const Syntax *syntax = nullptr;
        for (const Syntax &s : kSyntax)
            if (EqualsNoCase(w_[1], s.name)) syntax = &s;
        if (syntax == nullptr) {
            problem = "unknown event action '" + w_[1] + "' (key, hold, navmode, thrust, detach, save or hud)";
            return false;
        }
        e_.action = syntax->action;
        const std::string usage = std::string("'T ") + syntax->name + " " + syntax->usage + "'";
        if (!ReadArguments(problem)) {
            if (problem.empty()) problem = "an event reads " + usage;
            return false;
        }
        return true;
    }

private:
    // Relies on at least two words. With fewer, the unsigned subtraction would not give a count.
    size_t Count() const { return w_.size() - 2; }  // arguments after time and action
    const std::string &Arg(size_t i) const { return w_[2 + i]; }

    bool ReadArguments(std::string &problem) {
        switch (e_.action) {
            case EventAction::Key: {
                // Takes 2 to 4 arguments. Each argument after the key must be shift or ctrl, and
                // each may appear once: "key ship G ctrl shift" sets both, while "key ship G shift
                // shift" fails with the usage message.
                if (Count() < 2 || Count() > 4 || !Vessel(problem) || !Key(Arg(1), problem)) return false;
                for (size_t i = 2; i < Count(); ++i) {
                    // The flag is chosen before the word is validated. A word that is neither
                    // shift nor ctrl binds to ctrl, but the next line rejects it before anything
                    // is set.
                    bool &flag = EqualsNoCase(Arg(i), "shift") ? e_.shift : e_.ctrl;
                    if ((!EqualsNoCase(Arg(i), "shift") && !EqualsNoCase(Arg(i), "ctrl")) || flag) return false;
                    flag = true;
                }
                return true;
            }
            case EventAction::Hold:
                if (Count() != 3 || !Vessel(problem) || !Key(Arg(1), problem)) return false;
                if (!ParseDouble(Arg(2), e_.seconds) || e_.seconds <= 0) {
                    problem = "a key is held for a positive number of seconds, not '" + Arg(2) + "'";
                    return false;
                }
                return true;
            case EventAction::Navmode:
                if (Count() != 3 || !Vessel(problem)) return false;
                if (!ParseInt(Arg(1), e_.mode) || e_.mode < 1 || e_.mode > 7) {
                    problem = "navigation modes are numbered 1 to 7, not '" + Arg(1) + "'";
                    return false;
                }
                // Any word other than on or off makes this return false with problem left empty,
                // so the usage is what gets reported.
                e_.on = EqualsNoCase(Arg(2), "on");
                return e_.on || EqualsNoCase(Arg(2), "off");
            case EventAction::Thrust:
                if (Count() != 2 || !Vessel(problem)) return false;
                if (!ParseDouble(Arg(1), e_.level) || e_.level < 0 || e_.level > 1) {
                    problem = "a thrust level lies from 0 to 1, not '" + Arg(1) + "'";
                    return false;
                }
                return true;
            case EventAction::Detach:
                if (Count() != 3 || !Vessel(problem)) return false;
                // Only negative indices are refused here. The separation speed is not
                // range-checked, so any number, including a negative one, is accepted.
                if (!ParseInt(Arg(1), e_.index) || e_.index < 0) {
                    problem = "a child point's index is a whole number from 0, not '" + Arg(1) + "'";
                    return false;
                }
                if (!ParseDouble(Arg(2), e_.speed)) {
                    problem = "a separation speed is a number of metres per second, not '" + Arg(2) + "'";
                    return false;
                }
                return true;
            case EventAction::Save:
                // Save names no vessel, so its file is the only argument.
                return Count() == 1 && File(Arg(0), problem);
            case EventAction::Hud:
                // The && chain runs Size before Region, so e_.width and e_.height are already set
                // when Region checks the crop against them.
                return (Count() == 3 || Count() == 4) && Vessel(problem) && Size(Arg(1), problem) && File(Arg(2), problem) &&
                       (Count() == 3 || Region(Arg(3), problem));
        }
        return false;
    }

    // The name is stored before it is checked. This is harmless because ParseEvent copies the
    // event out only on success.
    bool Vessel(std::string &problem) {
        e_.vessel = Arg(0);
        const std::string fault = NameFault(e_.vessel);
        if (fault.empty()) return true;
        problem = "the vessel name " + fault;
        return false;
    }

    bool Key(const std::string &name, std::string &problem) {
        const auto code = KeyCode(name);
        if (!code) {
            problem = "unknown key '" + name + "' (key names such as G, K, NUMPAD8, F1, SPACE)";
            return false;
        }
        e_.key = *code;
        return true;
    }

    // Splits at the first x or X: "640x480" gives a width of 640 and a height of 480, each of
    // which must lie from 1 to kMaxPictureSide.
    bool Size(const std::string &text, std::string &problem) {
        const size_t x = text.find_first_of("xX");
        if (x == std::string::npos || !ParseInt(text.substr(0, x), e_.width) ||
            !ParseInt(text.substr(x + 1), e_.height) || e_.width < 1 || e_.height < 1 ||
            e_.width > kMaxPictureSide || e_.height > kMaxPictureSide) {
            problem = "a HUD size reads WxH in pixels, 1 to " + std::to_string(kMaxPictureSide) + " each, not '" +
                      text + "'";
            return false;
        }
        return true;
    }

    // The part of the window drawn, WxH+X+Y: W by H pixels from X, Y, inside the window.
    bool Region(const std::string &text, std::string &problem) {
        // Finds the x, then the first '+' after it, then the next '+'. For "200x100+10+20" these
        // are at 3, 7 and 10, giving w 200, h 100, left 10 and top 20. In a 640x480 window, left
        // may then go up to 640 - 200 = 440.
        const size_t x = text.find_first_of("xX"), plus = text.find('+', x == std::string::npos ? 0 : x),
                     second = plus == std::string::npos ? plus : text.find('+', plus + 1);
        int &w = e_.cropWidth, &h = e_.cropHeight, &left = e_.cropX, &top = e_.cropY;
        if (second == std::string::npos || !ParseInt(text.substr(0, x), w) ||
            !ParseInt(text.substr(x + 1, plus - x - 1), h) || !ParseInt(text.substr(plus + 1, second - plus - 1), left) ||
            !ParseInt(text.substr(second + 1), top) || w < 1 || h < 1 || left < 0 || top < 0 ||
            left > e_.width - w || top > e_.height - h) {
            // Resets all four fields on failure, because a 0 width means the whole window and a
            // half-read crop must not survive.
            w = h = left = top = 0;
            problem = "a part of the HUD reads WxH+X+Y in pixels, inside the " + std::to_string(e_.width) + " x " +
                      std::to_string(e_.height) + " window, not '" + text + "'";
            return false;
        }
        return true;
    }

    bool File(const std::string &name, std::string &problem) {
        e_.file = name;
        // A NUL would cut the name the system sees; a control character
        // makes a name no later reader takes.
        const std::string fault = NameFault(name);
        if (!fault.empty()) {
            problem = "the file name " + fault;
            return false;
        }
        // For scenario events, the normalised name must be relative, with no empty or ".." parts.
        // "pics/a.svg" passes, while "../out.svg" and "/tmp/x" fail.
        if (files_ == EventFiles::WorkingFolderOnly && !SafeRelativeName(NormalisePath(name))) {
            problem = "a scenario's events write only below the working folder, not to '" + name + "'";
            return false;
        }
        return true;
    }

    const std::vector<std::string> &w_;
    EventFiles files_;
    ScriptEvent &e_;
};

}  // namespace

// Every message is prefixed with the source, as in "scn.cfg:12: ...". *event is written only when
// the whole line is valid.
bool ParseEvent(const std::string &line, const std::string &source, EventFiles files, ScriptEvent *event,
                std::string *error) {
    auto fail = [&](const std::string &message) {
        if (error != nullptr) *error = source + ": " + message;
        return false;
    };
    const std::vector<std::string> w = Words(WithoutComment(line));
    // At least a time and an action are needed.
    if (w.size() < 2) return fail("an event reads 'T ACTION ARGS', not '" + Excerpt(line) + "'");
    ScriptEvent e;
    e.source = source;
    if (!ParseDouble(w[0], e.time) || e.time < 0)
        return fail("an event's time is a number of seconds from 0, not '" + Excerpt(w[0]) + "'");
    std::string problem;
    if (!EventReader(w, files, e).Read(problem)) return fail(problem);
    // The text is rebuilt from the words after the time, joined by single spaces, so "3  key  ship
    // G # x" stores "key ship G". FormatEvent writes this text back.
    for (size_t i = 1; i < w.size(); ++i) e.text += (i > 1 ? " " : "") + w[i];
    if (event != nullptr) *event = std::move(e);
    return true;
}

// Lines that hold only blanks or a comment are skipped. The first bad line stops the loop, and the
// events appended before it stay in *events.
bool ParseEventLines(const std::vector<ScenarioLine> &lines, const std::string &path, EventFiles files,
                     std::vector<ScriptEvent> *events, std::string *error) {
    for (const ScenarioLine &l : lines) {
        if (Words(WithoutComment(l.text)).empty()) continue;
        ScriptEvent e;
        if (!ParseEvent(l.text, path + ":" + std::to_string(l.number), files, &e, error)) return false;
        if (events != nullptr) events->push_back(std::move(e));
    }
    return true;
}

// The path must both open and be a regular file. Lines are kept raw and numbered from 1, so
// messages cite the file's own line numbers.
bool LoadEventFile(const std::string &path, std::vector<ScriptEvent> *events, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !IsRegularFile(path)) {
        if (error != nullptr) *error = path + ": cannot open the events file";
        return false;
    }
    std::vector<ScenarioLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) lines.push_back({++number, text});
    return ParseEventLines(lines, path, EventFiles::Anywhere, events, error);
}

// The time is made relative: an event at 100 s formatted with since = 40 is written with 60 s.
std::string FormatEvent(const ScriptEvent &event, double since) {
    return FormatSeconds(event.time - since) + " " + event.text;
}

}  // namespace host
