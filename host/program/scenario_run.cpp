#include "scenario_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/atomic_output_file.h"
#include "files/installation.h"
#include "files/orbiter_config.h"
#include "files/scenario_world.h"
#include "pictures/deployment_picture.h"
#include "pictures/picture_png.h"
#include "system/file_system.h"
#include "text/nearest_word.h"
#include "world/host_log.h"

namespace host {

namespace {

// A plugin named relative to the working folder or the installation tree.
std::string FindPlugin(const std::string &name, const std::string &root) {
    const std::string path = NormalisePath(name);
    if (path.empty() || IsRootedPath(path) || IsRegularFile(path)) return path;
    const std::string inTree = root + "/" + path;
    return IsRegularFile(inTree) ? inTree : path;
}

// Steps shorter than this fraction of themselves are rounding, not time.
const double kClockTolerance = 1e-6;

std::string Short(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The scenarios of a tree's Scenarios/ folder by the names that find them
// ("Quorvane/stack_in_orbit"), a few folders deep.
void ListScenarios(const std::string &folder, const std::string &prefix, int depth, std::vector<std::string> &names) {
    const std::string suffix = ".scn";
    for (const std::string &entry : FolderEntries(folder)) {
        const std::string path = folder + "/" + entry;
        if (entry.size() > suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            IsRegularFile(path))
            names.push_back(prefix + entry.substr(0, entry.size() - suffix.size()));
        else if (depth > 0 && IsFolder(path))
            ListScenarios(path, prefix + entry + "/", depth - 1, names);
    }
    std::sort(names.begin(), names.end());
}

// " (did you mean NAME?)" for the tree's scenario nearest to a name that
// finds none, or nothing.
std::string NearestScenarioHint(const std::string &name, const std::string &root) {
    std::vector<std::string> names;
    ListScenarios(root + "/Scenarios", "", 3, names);
    std::string typed = NormalisePath(name);
    if (typed.size() > 4 && typed.compare(typed.size() - 4, 4, ".scn") == 0) typed.resize(typed.size() - 4);
    const std::string nearest = NearestWord(typed, names);
    return nearest.empty() ? "" : " (did you mean " + nearest + "?)";
}

// Whether the simulation holds a satellite or a stack, which the deployment
// watch follows to an end of its own.
bool HoldsDeployment(const Simulation &sim) {
    const DeploymentWatchOptions watched;
    for (const auto &v : sim.Vessels()) {
        for (const auto *classes : {&watched.satelliteClasses, &watched.stackClasses})
            if (std::find(classes->begin(), classes->end(), v->ClassName()) != classes->end()) return true;
    }
    return false;
}

}  // namespace

std::string FindScenario(const std::string &name, const std::string &root) {
    const std::string path = NormalisePath(name);
    if (IsRegularFile(path)) return path;
    if (path.empty() || IsRootedPath(path)) return "";
    const std::string base = root + "/Scenarios/" + path;
    if (IsRegularFile(base)) return base;
    if (IsRegularFile(base + ".scn")) return base + ".scn";
    return "";
}

ScenarioRun::ScenarioRun(RunOptions options, Observer observer)
    : options_(std::move(options)), observer_(std::move(observer)), sim_(std::make_unique<Simulation>()) {}

ScenarioRun::~ScenarioRun() {
    // The vessels go before the plugins and modules they use.
    watch_.reset();
    script_.reset();
    if (tracks_ != nullptr) sim_->RemoveObserver(tracks_.get());
    tracks_.reset();
    player_.reset();
    sim_.reset();
}

bool ScenarioRun::Load(std::string *error) {
    auto fail = [&](const std::string &message) {
        if (error != nullptr) *error = message;
        ReportWarnings();
        return false;
    };
    const std::string root = options_.root.empty() ? Installation::ProgramRoot() : options_.root;
    if (!IsFolder(root)) return fail("--root: no folder '" + root + "'");
    sim_->SetClassResolver(Installation(root).Resolver());
    if (options_.twoBody) {
        sim_->SetForces(ForceOptions::TwoBody());
    } else {
        // The simulator's switches of its optional forces, from its own settings file.
        ForceOptions forces;
        std::string why;
        if (!ReadOrbiterConfig(root + "/Orbiter.cfg", forces, &why)) return fail(why);
        sim_->SetForces(forces);
    }

    for (const std::string &plugin : options_.plugins) {
        std::string why;
        if (!sim_->LoadPlugin(FindPlugin(plugin, root), &why)) return fail("--plugin: " + why);
    }

    const std::string path = FindScenario(options_.scenario, root);
    if (path.empty()) return fail(options_.scenario + ": no such scenario file" + NearestScenarioHint(options_.scenario, root));
    std::string why;
    scenario_ = ScenarioFile::Load(path, &why);
    if (!scenario_) return fail(why);
    for (const std::string &warning : scenario_->Warnings()) sim_->Warn(warning);

    std::vector<ScriptEvent> events;
    if (!LoadEvents(events, error)) return false;
    if (!CheckOutputs(events, error)) return false;

    sim_->SeedRand(options_.seed);
    // Modules that ask for the step before the first frame (a held key's
    // turn) get the length of that frame, as in the simulator.
    sim_->AnnounceStep(options_.dt);
    if (!CreateScenarioVessels(*scenario_, *sim_, &why)) return fail(why);
    if (!CheckFinite(&why)) return fail(why);
    const bool noEvents = events.empty();
    player_ = std::make_unique<EventPlayer>(
        *sim_, std::move(events), [this](const std::string &file, std::string *e) { return SaveScenario(file, e); });
    if (!player_->CheckVessels(&why)) return fail(why);
    if (!scenario_->ScriptName().empty()) {
        // Queued now, run from the first frame's post-step phase on.
        script_ = ScenarioScript::Start(*sim_, root + "/Script", scenario_->ScriptName(), &why);
        if (script_ == nullptr) return fail(scenario_->Path() + ":" + std::to_string(scenario_->ScriptLine()) + ": " + why);
    }

    // Without events and --until the run has no end of its own: a deployment
    // has one (every array out), anything else needs it from the command line.
    if (noEvents && !options_.hasUntil && !options_.report) {
        if (!HoldsDeployment(*sim_)) {
            usageError_ = true;
            return fail(scenario_->Path() + ": no end time: give --until T or --report");
        }
        options_.report = reportForWantOfEnd_ = true;
    }
    until_ = options_.hasUntil ? options_.until : player_->LastTime();
    if (options_.report) {
        watch_ = std::make_unique<DeploymentWatch>(*sim_);
        if (!options_.hasUntil) until_ += watch_->Options().longestWait;
    }
    if (until_ / options_.dt > kMaxStepCount)
        return fail(scenario_->Path() + ": the run would end at " + Short(until_) + " s, more than 100000000 steps of " +
                    Short(options_.dt) + " s (give --until or a longer --dt)");
    if (!options_.plot.empty()) {
        tracks_ = std::make_unique<DeploymentTracks>();
        sim_->AddObserver(tracks_.get());
    }
    tolerance_ = options_.dt * kClockTolerance;
    if (!options_.trace.empty()) {
        if (!trace_.Open(options_.trace, &why, options_.traceAir)) return fail("--trace: " + why);
        tracing_ = true;
    }
    SampleTrace();
    ReportWarnings();
    return true;
}

bool ScenarioRun::LoadEvents(std::vector<ScriptEvent> &events, std::string *error) const {
    if (!ParseEventLines(scenario_->EventLines(), scenario_->Path(), EventFiles::WorkingFolderOnly, &events, error))
        return false;
    for (const std::string &file : options_.eventFiles)
        if (!LoadEventFile(file, &events, error)) return false;
    for (size_t i = 0; i < options_.events.size(); ++i) {
        ScriptEvent e;
        if (!ParseEvent(options_.events[i], "--event " + std::to_string(i + 1), EventFiles::Anywhere, &e, error))
            return false;
        events.push_back(std::move(e));
    }
    return true;
}

bool ScenarioRun::CheckOutputs(const std::vector<ScriptEvent> &events, std::string *error) {
    std::string why;
    auto check = [&](const std::string &output, const std::string &what) {
        if (!ReplacesInput(output, &why)) return true;
        if (error != nullptr) *error = what + ": " + why;
        return false;
    };
    if (!options_.save.empty() && !check(options_.save, "--save")) return false;
    if (!options_.log.empty() && !check(options_.log, "--log")) return false;
    if (!options_.trace.empty() && !check(options_.trace, "--trace")) return false;
    if (!options_.plot.empty() && !check(PlotFile(), "--plot")) return false;
    for (const ScriptEvent &e : events)
        if ((e.action == EventAction::Save || e.action == EventAction::Hud) && !check(e.file, e.source)) return false;
    // Two outputs onto one file would leave only the last, the others lost.
    // The run's events may write one file at several times: a later picture
    // or save takes the place of an earlier one by design.
    struct Output {
        std::string file, what;
        bool event;
    };
    std::vector<Output> outputs;
    if (!options_.save.empty()) outputs.push_back({options_.save, "--save", false});
    if (!options_.log.empty()) outputs.push_back({options_.log, "--log", false});
    if (!options_.trace.empty()) outputs.push_back({options_.trace, "--trace", false});
    if (!options_.plot.empty()) outputs.push_back({PlotFile(), "--plot", false});
    for (const ScriptEvent &e : events)
        if (e.action == EventAction::Save || e.action == EventAction::Hud) outputs.push_back({e.file, e.source, true});
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if ((outputs[i].event && outputs[j].event) || !SameOutputFile(outputs[i].file, outputs[j].file)) continue;
            if (error != nullptr)
                *error = outputs[i].what + ": " + outputs[i].file + " is also the file of " + outputs[j].what +
                         "; each output needs a file of its own";
            usageError_ = true;
            logRefused_ = outputs[i].what == "--log" || outputs[j].what == "--log";
            return false;
        }
    }
    if (!options_.save.empty() && !CheckWritable(options_.save, &why)) {
        if (error != nullptr) *error = "--save: " + why;
        return false;
    }
    if (!options_.log.empty() && !CheckWritable(options_.log, &why)) {
        if (error != nullptr) *error = "--log: " + why;
        return false;
    }
    if (!options_.trace.empty() && !CheckWritable(options_.trace, &why)) {
        if (error != nullptr) *error = "--trace: " + why;
        return false;
    }
    if (!options_.plot.empty()) {
        if (!CanDrawPictures(&why) || !MakeFolders(options_.plot, &why) || !CheckWritable(PlotFile(), &why)) {
            if (error != nullptr) *error = "--plot: " + why;
            return false;
        }
    }
    for (const ScriptEvent &e : events) {
        if (e.action == EventAction::Hud && IsPngName(e.file) && !CanDrawPictures(&why)) {
            if (error != nullptr) *error = e.source + ": " + why;
            return false;
        }
        if ((e.action == EventAction::Save || e.action == EventAction::Hud) && !CheckWritable(e.file, &why)) {
            if (error != nullptr) *error = e.source + ": " + why;
            return false;
        }
    }
    return true;
}

bool ScenarioRun::ReplacesInput(const std::string &output, std::string *why) const {
    if (options_.replaceInput) return false;
    std::vector<std::pair<std::string, const char *>> inputs = {
        {scenario_ ? scenario_->Path() : options_.scenario, "scenario"}};
    for (const std::string &file : options_.eventFiles) inputs.push_back({file, "events file"});
    for (const auto &input : inputs) {
        if (!SameFile(output, input.first)) continue;
        if (why != nullptr)
            *why = output + " is the run's " + input.second + " (an input); --replace-input lets an output replace it";
        return true;
    }
    return false;
}

bool ScenarioRun::Run(std::string *error) {
    auto fail = [&](const std::string &message) {
        if (error != nullptr && !message.empty()) *error = message;
        trace_.Abandon();
        ReportWarnings();
        return false;
    };
    std::string why;
    while (sim_->SimTime() < until_ - tolerance_ && !Finished())
        if (!Frame(&why)) return fail(why);
    // The events due at the end, key presses with them; the direct keys of
    // that moment belong to a frame that does not come.
    if (!player_->ApplyDue(sim_->SimTime(), tolerance_, &why)) return fail(why);
    player_->DeliverBufferedKeys();
    written_.insert(written_.end(), player_->Written().begin(), player_->Written().end());
    if (!options_.save.empty()) {
        if (!SaveScenario(options_.save, &why)) return fail("--save: " + why);
        written_.push_back(options_.save);
    }
    if (tracing_) {
        if (!trace_.Commit(&why)) return fail("--trace: " + why);
        written_.push_back(options_.trace);
    }
    if (tracks_ != nullptr) {
        if (!WritePng(DeploymentPicture(*tracks_), PlotFile(), &why)) return fail("--plot: " + why);
        written_.push_back(PlotFile());
    }
    ReportWarnings();
    return true;
}

std::string ScenarioRun::PlotFile() const { return options_.plot + "/deployment.png"; }

// Between two steps: the events due, then the keyboard as the simulator
// handles it after its step, direct keys before buffered ones; then the
// step, with the script in its post-step phase (world/simulation.h).
bool ScenarioRun::Frame(std::string *error) {
    const double t = sim_->SimTime();
    if (!player_->ApplyDue(t, tolerance_, error)) return false;
    player_->DeliverDirectKeys();
    player_->DeliverBufferedKeys();
    sim_->Step(options_.dt);
    if (!CheckFinite(error)) return false;
    if (!(sim_->SimTime() > t)) {
        if (error != nullptr)
            *error = "--dt: a step of " + std::to_string(options_.dt) + " s no longer advances the clock at t = " +
                     std::to_string(t) + " s";
        return false;
    }
    SampleTrace();
    ReportWarnings();
    if (observer_.step) observer_.step(sim_->SimTime(), until_);
    return true;
}

bool ScenarioRun::CheckFinite(std::string *error) const {
    const SimVessel *v = sim_->FindNonFiniteVessel();
    if (v == nullptr) return true;
    if (error != nullptr)
        *error = "vessel " + v->Name() + ": its state is no longer a finite number at t = " + Short(sim_->SimTime()) +
                 " s (step " + std::to_string(sim_->StepCount()) + "); the run stops and writes nothing of it";
    return false;
}

bool ScenarioRun::Finished() const {
    // Events due now are applied after the last frame, before the final save.
    return watch_ != nullptr && !options_.hasUntil && player_->LastTime() <= sim_->SimTime() + tolerance_ &&
           watch_->AllDeployed();
}

void ScenarioRun::SampleTrace() {
    if (!tracing_) return;
    const double t = sim_->SimTime();
    if (t < nextSample_ - tolerance_) return;
    for (const auto &v : sim_->Vessels()) trace_.Sample(t, *v);
    // The next multiple of the interval, counted from the start so that samples do not drift.
    if (!options_.traceEveryStep) nextSample_ = (std::floor((t + tolerance_) / options_.traceEvery) + 1) * options_.traceEvery;
}

std::string ScenarioRun::ScriptError() const {
    if (script_ == nullptr || script_->Error().empty()) return "";
    // An error in the script names its file and line; others (no such script) the scenario's line.
    const std::string &why = script_->Error();
    if (why.compare(0, 7, "Script/") == 0) return why;
    return scenario_->Path() + ":" + std::to_string(scenario_->ScriptLine()) + ": " + why;
}

bool ScenarioRun::SaveScenario(const std::string &file, std::string *error) {
    if (!CheckFinite(error)) return false;
    ScenarioFile::Snapshot snapshot = TakeSnapshot(*sim_);
    // A saved scenario loads again: a generic vessel's line that the
    // simulator could not read (a position of 1e300 m, written out) is refused.
    for (const ScenarioFile::SavedShip &ship : snapshot.ships) {
        if (!ship.generic) continue;
        for (const std::string &line : ship.lines) {
            if (line.size() + 2 < ScenarioFile::kSimulatorLineBuffer) continue;
            if (error != nullptr)
                *error = "vessel " + ship.name + ": its line '" + line.substr(0, 40) + "...' would be " +
                         std::to_string(line.size() + 2) + " bytes, more than the simulator reads of a generic vessel (" +
                         std::to_string(ScenarioFile::kSimulatorLineBuffer - 1) + ")";
            return false;
        }
    }
    std::vector<std::string> dropped;
    snapshot.events = player_->PendingLines(sim_->SimTime(), &dropped);
    for (const std::string &event : dropped)
        sim_->Warn(file + ": the event " + event +
                   " is not saved: its file lies outside the working folder, where a scenario's events may not write");
    return WriteFileAtomically(file, scenario_->Render(snapshot), error);
}

bool ScenarioRun::WriteLog(std::string *error) const {
    // A log that would take another output's file is not written at all.
    if (options_.log.empty() || logRefused_) return true;
    // Also after a run that failed before its outputs were checked.
    std::string why;
    if (ReplacesInput(options_.log, &why)) {
        if (error != nullptr) *error = "--log: " + why;
        return false;
    }
    std::string text;
    for (const std::string &line : HostLog::Instance().Lines()) text += line + "\n";
    if (WriteFileAtomically(options_.log, text, error)) return true;
    if (error != nullptr) *error = "--log: " + *error;
    return false;
}

void ScenarioRun::ReportWarnings() {
    const std::vector<std::string> &warnings = sim_->Warnings();
    for (; warningsShown_ < warnings.size(); ++warningsShown_)
        if (observer_.warning) observer_.warning(warnings[warningsShown_]);
}

}  // namespace host
