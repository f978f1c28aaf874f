/*
 * Turns the program's arguments into RunOptions. A CLI11 app binds the flags straight to the
 * options and collects every occurrence of each valued option as a string in values_. Parse runs
 * the library, reports leftover words as unknown options or a second scenario, then checks each
 * option's strings itself so that every message names its option. It then fills in the reference
 * run's defaults when no scenario, --help or --version was given, checks the rules that join
 * options, and moves the result out. Because of that move, a Parser serves one Parse call, which
 * is why ParseCommandLine builds a fresh one each time.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "text/nearest_word.h"
#include "text/number_text.h"

namespace host {

// Parse uses this scenario only when neither a scenario, --help nor --version is given, and then
// also turns on report; the save name below becomes --save only when none was given.
const char kReferenceScenario[] = "Quorvane/reference_deployment";
const char kReferenceScenarioSave[] = "reference_deployment_end.scn";

namespace {

// Takes only decimal digits from the first character to the last. The first-character check turns
// away "-1", "+1" and " 5", which strtoull would otherwise accept. The end check turns away "12x".
// errno is reset because strtoull reports overflow only through ERANGE, so "99999999999999999999"
// fails. On failure, seed is left as it was.
bool ParseSeed(const std::string &text, std::uint64_t &seed) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char *end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    seed = v;
    return true;
}

// A number for a message, in at most a dozen characters.
std::string Short(double value) {
    // Uses the stream's default precision of six significant digits, so 1e9 prints as "1e+09" and
    // 0.1 as "0.1".
    std::ostringstream text;
    text << value;
    return text.str();
}

// CLI11 reads the words; the values are checked here, so that each message
// names its option and says what it takes. Every option with a value takes at
// most one per occurrence and may be given without one: that case gets our
// own message instead of the parser's.
class Parser {
public:
    Parser() : app_("", "quorvane-sim") {
        app_.set_help_flag();  // --help prints our own text
        app_.allow_extras();   // unknown options and a second scenario get our own messages
        app_.allow_windows_style_options(false);  // "/x" is a path on every system, never an option
        // The single positional. With allow_extras, a second scenario word stays in remaining(),
        // where Parse reports it.
        app_.add_option("SCENARIO", scenario_);
        Flag("-h,--help", options_.help);
        Flag("--version", options_.version);
        Flag("-q,--quiet", options_.quiet);
        Flag("--report", options_.report);
        Flag("--replace-input", options_.replaceInput);
        Flag("--two-body", options_.twoBody);
        Flag("--trace-air", options_.traceAir);
        // Each valued option may appear bare, which the code reads as an empty string. TakeAll
        // keeps every occurrence in order, and allow_extra_args(false) leaves a word after the
        // first value as a positional.
        for (const char *name : {"--dt", "--until", "--trace-every", "--seed", "--save", "--trace", "--root", "--log",
                                 "--plot", "--event", "--events", "--plugin"}) {
            // values_[name] creates the map entry that CLI11 writes into; std::map nodes do not
            // move when more are inserted, so each bound vector stays valid.
            CLI::Option *o = app_.add_option(name, values_[name]);
            o->expected(0, 1)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        }
    }

    // result and error may each be null. Parsing stops at the first problem, and *result is
    // written only on success.
    bool Parse(int argc, const char *const *argv, RunOptions *result, std::string *error) {
        try {
            app_.parse(argc, argv);
        } catch (const CLI::ArgumentMismatch &e) {
            // The parser's one complaint about a flag: a value given with it.
            const std::string what = e.what();
            // The text before this phrase is taken as the flag's name and given back with "--".
            // Any other mismatch passes the library's message on unchanged.
            const size_t at = what.find(" was given a disallowed flag override");
            return Fail(at != std::string::npos ? "--" + what.substr(0, at) + " takes no value" : what, error);
        } catch (const CLI::ParseError &e) {
            return Fail(std::string(e.what()) + " (see --help)", error);
        }
        // What the parser did not take, in the order given.
        for (const std::string &word : app_.remaining()) {
            // Only the first leftover word is reported. A word of two or more characters starting
            // with '-' is an option, so a lone "-" counts as a scenario. For "--dtt=5", the name
            // "--dtt" is matched against the known long names.
            if (word.size() >= 2 && word[0] == '-') {
                const bool longName = word.compare(0, 2, "--") == 0;  // "--name=value" names "--name"
                const std::string name = longName ? word.substr(0, word.find('=')) : word;
                const std::string nearest = NearestWord(name, KnownOptions());
                return Fail("unknown option '" + name + "' (" + (nearest.empty() ? "" : "did you mean " + nearest + "? ") +
                                "see --help)",
                            error);
            }
            // Any other leftover is a second positional; scenario_ holds the first one, which
            // CLI11 took.
            return Fail("one scenario at a time: '" + scenario_ + "' and '" + word + "' (see --help)", error);
        }
        // A reference to options_, moved out at the end.
        RunOptions &o = options_;
        o.scenario = scenario_;
        // --trace-every without a value: every step. The last one given wins.
        std::vector<std::string> &every = values_["--trace-every"];
        if (!every.empty()) {
            o.hasTraceEvery = true;
            o.traceEveryStep = every.back().empty();
            every.erase(std::remove(every.begin(), every.end(), std::string()), every.end());
            if (o.traceEveryStep) every.clear();
        }
        // --dt and --trace-every must be above 0, while --until may be 0. hasUntil becomes true
        // only when --until carries a value; hasTraceEvery is already set above.
        if (!Number("--dt", o.dt, true, "a positive number of seconds", error) ||
            !Number("--until", o.until, false, "a number of seconds from 0", error, &o.hasUntil) ||
            !Number("--trace-every", o.traceEvery, true, "a positive number of seconds", error, &o.hasTraceEvery))
            return false;
        // Only a given --dt can land outside this range, because the default 0.1 lies inside it,
        // so back() names the value the user wrote.
        if (o.dt < kMinStep || o.dt > kMaxStep)
            return Fail("--dt: '" + values_["--dt"].back() + "' lies outside the step lengths from 1e-06 s to 1000 s", error);
        std::string seed;
        if (!Text("--seed", seed, error)) return false;
        // An absent --seed leaves the default in RunOptions.
        if (!seed.empty() && !ParseSeed(seed, o.seed))
            return Fail("--seed: '" + seed + "' is not a whole number from 0", error);
        // Single-valued options keep their last occurrence; --event, --events and --plugin keep
        // every occurrence, in order.
        if (!Text("--save", o.save, error) || !Text("--trace", o.trace, error) || !Text("--root", o.root, error) ||
            !Text("--log", o.log, error) || !Text("--plot", o.plot, error) || !Texts("--event", o.events, error) ||
            !Texts("--events", o.eventFiles, error) || !Texts("--plugin", o.plugins, error))
            return false;

        // Report is forced on, and the save file is defaulted only when --save was absent. Every
        // other option keeps what was given.
        if (!o.help && !o.version && o.scenario.empty()) {
            o.scenario = kReferenceScenario;
            o.report = true;
            if (o.save.empty()) o.save = kReferenceScenarioSave;
        }
        // These checks run after the defaults, so they also apply to the reference run.
        if (o.hasTraceEvery && o.trace.empty()) return Fail("--trace-every needs --trace", error);
        if (o.traceAir && o.trace.empty()) return Fail("--trace-air needs --trace", error);
        // --until 86400 with --dt 0.0001 needs 8.64e8 steps and fails; with --dt 0.001 it needs
        // 8.64e7 and passes.
        if (o.hasUntil && o.until / o.dt > kMaxStepCount)
            return Fail("--until: " + Short(o.until) + " s takes more than 100000000 steps of " + Short(o.dt) +
                            " s (a longer --dt or an earlier --until)",
                        error);
        if (result != nullptr) *result = std::move(o);
        return true;
    }

private:
    // These are the candidates for NearestWord: the long names of every registered option with
    // "--" in front. An unknown short option such as "-x" is therefore compared with long names
    // only.
    std::vector<std::string> KnownOptions() const {
        std::vector<std::string> names;
        for (const CLI::Option *o : app_.get_options())
            for (const std::string &n : o->get_lnames()) names.push_back("--" + n);
        return names;
    }

    // disable_flag_override makes "--quiet=true" raise the ArgumentMismatch that Parse turns into
    // "takes no value".
    void Flag(const std::string &names, bool &target) { app_.add_flag(names, target)->disable_flag_override(); }

    // Sets the message only when error is not null, and always returns false so callers can return
    // its result.
    static bool Fail(const std::string &message, std::string *error) {
        if (error != nullptr) *error = message;
        return false;
    }

    // Every value of a repeatable option, in order; each must be there.
    bool Texts(const std::string &name, std::vector<std::string> &target, std::string *error) {
        // A single bare occurrence fails the whole option. Values are appended to target, which is
        // not cleared first.
        for (const std::string &v : values_[name]) {
            if (v.empty()) return Fail(name + " needs a value (see --help)", error);
            target.push_back(v);
        }
        return true;
    }
    // The last value of an option given more than once wins.
    bool Text(const std::string &name, std::string &target, std::string *error) {
        // When the option is absent, target keeps its default.
        std::vector<std::string> all;
        if (!Texts(name, all, error)) return false;
        if (!all.empty()) target = all.back();
        return true;
    }
    // When the option is absent, target and *given stay as they were. --dt 0 fails the positive
    // test; --until 0 passes.
    bool Number(const std::string &name, double &target, bool positive, const char *what, std::string *error,
                bool *given = nullptr) {
        std::string text;
        if (!Text(name, text, error)) return false;
        if (text.empty()) return true;
        if (!ParseDouble(text, target) || (positive ? target <= 0 : target < 0))
            return Fail(name + ": '" + text + "' is not " + what, error);
        if (given != nullptr) *given = true;
        return true;
    }

    CLI::App app_;
    RunOptions options_;
    std::string scenario_;
    // Every occurrence of each valued option, keyed by its name as registered. Flags are bound to
    // options_ directly.
    std::map<std::string, std::vector<std::string>> values_;
};

}  // namespace

// A fresh Parser each call, since Parse moves its options out.
bool ParseCommandLine(int argc, const char *const *argv, RunOptions *options, std::string *error) {
    Parser parser;
    return parser.Parse(argc, argv, options, error);
}

std::string HelpText() {
    return R"(Usage: quorvane-sim [SCENARIO] [options]

Runs an Orbiter scenario without the simulator: loads the vessel modules and
class files of an installation tree, creates the scenario's vessels, steps the
simulation in the simulator's order of callbacks and plays scripted events.

SCENARIO is a scenario file (.scn); a name that is not a file is also looked
for in the installation's Scenarios/ folder, with or without ".scn".

Without a SCENARIO it runs the reference deployment (the installation's
Scenarios/Quorvane/reference_deployment.scn): a launch vehicle lets go of a
stack with 60 satellites, the stack sets them free, and 2000 s later their
arrays unfold and they point at the Earth. It
runs until every array is out (as --report does), prints a report of the
release, the deployment, the group's spread, how close the satellites came and
how well they point, and saves the end to reference_deployment_end.scn in the
working folder (--save names another file). Every other option applies.

Options:
  --dt S             fixed step length in seconds (default 0.1), from 1e-06
                     to 1000; a run takes at most 100000000 steps
  --until T          stop at T seconds after the scenario's start: the run ends
                     after the first step that reaches T (default: the time of
                     the last event; without events, see below)
  --seed N           seed of the random numbers modules draw (oapiRand);
                     one seed, one result, byte for byte (default 1)
  --save FILE        write the scenario as it stands when the run ends
  --event "T ACTION ARGS"
                     an event at T seconds after the start (repeatable)
  --events FILE      events from a file, one a line ('#' or ';' comments)
  --trace FILE.csv   write a trace: per vessel the time, name, class, position
                     and velocity relative to the Earth, the three angles and
                     the angular velocity (degrees, degrees per second)
  --trace-every [S]  seconds between trace samples, counted from the start
                     (default 1, or every step when steps are longer); without
                     S, a sample after every step
  --trace-air        the trace adds each vessel's altitude above the Earth's
                     mean radius (m), the air's density there (kg/m^3, 0
                     above 2500 km) and the drag of its latest step (N)
  --root DIR         installation tree with Config/ and Modules/ (default: the
                     tree this program lies in)
  --plugin PATH      load a plugin library (such as a sound add-on) before the
                     scenario (repeatable); a relative PATH is looked for in
                     the working folder, then in the installation tree
  --log FILE         write the host's log when the run ends, also when it
                     fails: modules and plugins loaded, warnings, and what
                     modules and plugins wrote to it
  --replace-input    let --save, --trace, --log and the events' files replace a
                     file the run reads (the scenario, an events file); without
                     it such an output is an error
  --report           run until every satellite's array is out (at the latest
                     2080 s after the last event; --until sets the end
                     instead) and report the deployment
  --plot DIR         draw the deployment into DIR/deployment.png (DIR is made
                     when missing): the tracks of the satellites a stack sets
                     free, relative to the stack's orbit, and the distance of
                     the closest pair
  --two-body         gravity of the Earth's point mass alone: no Sun, Moon,
                     atmosphere or optional force (the simulator has no such
                     setting; for checks against Kepler's orbit)
  --quiet, -q        no progress display, no summary and no report
  --help, -h         this text
  --version          the program's version

Without events and without --until, a scenario with satellites or a stack
runs as with --report, and says so; any other has no end time, which is a
command-line error.

Events (T in seconds since the scenario's start; an event is applied at the
start of the first step at or after T, and events due when the run ends are
applied before the final save):
  key VESSEL KEY [shift] [ctrl]  press and release KEY (G, K, NUMPAD8, ...)
                                 with left Shift or left Control held
  hold VESSEL KEY SECONDS        hold KEY down that long
  navmode VESSEL N on|off        switch navigation mode N (1 kill rotation,
                                 2 horizon level, 3 prograde, 4 retrograde,
                                 5 orbit normal, 6 orbit antinormal, 7 hold
                                 altitude)
  thrust VESSEL LEVEL            main thruster group level, 0 to 1
  detach VESSEL INDEX SPEED      the vessel lets go of what hangs on its
                                 INDEX-th child point, at SPEED m/s
  save FILE                      write the scenario as it stands
  hud VESSEL WxH FILE [WxH+X+Y]  draw the vessel's HUD at W x H pixels into an
                                 SVG picture (a PNG one when FILE ends in
                                 .png); with WxH+X+Y, only the part of that
                                 size at X, Y in the window

Keys: every key goes to the vessel named. Each frame, before the step's
clbkPreStep calls, the focus vessel and every vessel with a held key get
clbkConsumeDirectKey once with their keyboard state; a key event is delivered
(press, then release) with clbkConsumeBufferedKey when it is applied, before
that. Key names are those of the host interface's OAPI_KEY_ constants without
the prefix.

A scenario carries its own events in a section the simulator ignores:
  BEGIN_QUORVANE_EVENTS
    10 key Sat-1 G
  END_QUORVANE_EVENTS
Those events may write files only below the working folder. A saved scenario
holds the events still to come (and held keys and active navigation modes),
timed from the moment of the save, so that it resumes the run.

Files are written under a temporary name and renamed when complete; a FIFO,
a character device or /dev/stdout is written in place, never replaced. Two
outputs naming one file are a command-line error.
Exit status: 0 success, 1 bad input, a failed run or an unwritable output,
2 a bad command line.
)";
}

}  // namespace host
