#include "sound_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "system/dynamic_library.h"

namespace testing_support {

namespace fs = std::filesystem;

// Spelled out here again on purpose: a test that shared the modules' own
// constants would not notice a wrong text.
const char kLogFileName[] = "OrbiterSound_Log.txt";
const char kLogHeader[] = "Orbiter Sound Log Started\n*****************************\n\n";
const char kErrNullHandle[] = "ERR01= Vessel->ConnectToOrbiterSoundDLL: A vessel passed a NULL handle to this function";
const char kErrNotInstalled[] =
    "ERR01= Vessel->ConnectToOrbiterSoundDLL: Unable to connect to OrbiterSound - not installed or activated";
const char kErrMissingRoutines[] =
    "ERR02= ConnectToOrbiterSoundDLL (4.0 SDK): Unable to find routines. Missing or outdated OrbiterSound (<3.0?)";
const char kErrNoSoundId[] = "ERR03= unable to connect to GetMyID, Older OrbiterSound.dll ?";
const char kErrNo3d[] =
    "ERR04= Error finding OrbiterSound 4.0 (3d) function. Reverting to OrbiterSound 3.5 function (2d).";
const char kAttitudeSustainWave[] = "Sound\\Vessel\\attsustain.wav";


const char *SoundAddOnName(SoundAddOn variant) {
    switch (variant) {
        case SoundAddOn::kNone: return "none";
        case SoundAddOn::kComplete: return "complete";
        case SoundAddOn::kWithout3d: return "without_3d";
        case SoundAddOn::kWithoutSoundId: return "without_sound_id";
        case SoundAddOn::kWithoutSetFrequency: return "without_set_frequency";
    }
    return "unknown";
}

std::string SoundAddOnPath(SoundAddOn variant) {
    // The complete add-on is the one built into the build tree's own plug-in folder. Every other
    // variant sits in a subfolder of the test plug-ins named by SoundAddOnName, e.g. kWithout3d
    // gives TestPlugins()/without_3d/OrbiterSound.dll.
    if (variant == SoundAddOn::kComplete) return BuildRoot() + "/Modules/Plugin/OrbiterSound.dll";
    return TestPlugins() + "/" + SoundAddOnName(variant) + "/OrbiterSound.dll";
}

std::string LogEntry(const std::string &message) {
    // Each entry is a separator line, then the message, then a blank line.
    return "--------------------------------------\n" + message + "\n\n";
}

std::string LogWith(const std::vector<std::string> &messages) {
    std::string text = kLogHeader;
    // For a single message m, the result is the header followed by the separator line, m and
    // "\n\n".
    for (const std::string &m : messages) text += LogEntry(m);
    return text;
}

std::string HandleText(OBJHANDLE handle) {
    char text[64];
    // The %p form comes from the C library, so its spelling differs between platforms.
    std::snprintf(text, sizeof text, "%p", handle);
    return text;
}

template <typename Function>
static void Bind(void *library, const char *name, Function *&function) {
    function = reinterpret_cast<Function *>(host::LibraryExport(library, name));
    // A missing export is reported as its own failure and leaves the pointer null, so LoadAddOn
    // can go on and report every gap.
    if (function == nullptr) ADD_FAILURE() << "the stand-in lacks " << name;
}

bool SoundTest::LoadAddOn(SoundAddOn variant) {
    // Nothing is loaded and no pointers are bound, yet this counts as success.
    if (variant == SoundAddOn::kNone) return true;
    const std::string path = SoundAddOnPath(variant);
    std::string error;
    // The add-on is loaded as a plug-in first, so the library is already in the process when it is
    // opened again below.
    if (!sim->LoadPlugin(path, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // A second reference only to look up the test functions; the simulation
    // keeps the library loaded.
    host::LibraryHandle library = host::LoadLibraryFile(path, nullptr);
    if (library == nullptr) return false;
    Bind(library, "OrbiterSoundStandInCallCount", callCount_);
    Bind(library, "OrbiterSoundStandInCall", call_);
    Bind(library, "OrbiterSoundStandInClearCalls", clearCalls_);
    Bind(library, "OrbiterSoundStandInSetNextSoundId", setNextSoundId_);
    Bind(library, "OrbiterSoundStandInLastPath", lastPath_);
    // This drops only the second reference. The bound pointers stay valid while the simulation
    // holds the library.
    host::UnloadLibrary(library);
    // The result is false when any of the five exports is missing, even though the add-on itself
    // stays loaded.
    return callCount_ != nullptr && call_ != nullptr && clearCalls_ != nullptr && setNextSoundId_ != nullptr &&
           lastPath_ != nullptr;
}

std::vector<std::string> SoundTest::AddOnCalls() const {
    std::vector<std::string> calls;
    if (callCount_ == nullptr) return calls;
    const int n = callCount_();
    for (int i = 0; i < n; ++i) calls.push_back(call_(i));
    return calls;
}

void SoundTest::ClearAddOnCalls() {
    if (clearCalls_ != nullptr) clearCalls_();
}

void SoundTest::SetNextSoundId(int id) {
    // A failed ASSERT returns from this helper only; the calling test goes on after the recorded
    // failure. The same holds for FinishCreation.
    ASSERT_NE(setNextSoundId_, nullptr) << "no stand-in loaded";
    setNextSoundId_(id);
}

const char *SoundTest::AddOnLastPath() const { return lastPath_ != nullptr ? lastPath_() : nullptr; }

void SoundTest::FinishCreation() {
    std::string error;
    ASSERT_TRUE(sim->FinishCreation(&error)) << error;
}

std::string SoundTest::LogText() const {
    // The name is relative, so the log is read from the current directory, which is the test's
    // scratch folder.
    std::ifstream in(kLogFileName, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream raw;
    raw << in.rdbuf();
    std::string text = raw.str();
#if defined(_WIN32)
    // The modules write the log in text mode, as Windows programs do: every
    // line ends in CR LF there. Checked here, then read as lines.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of each CR LF pair is dropped. For example, "a\r\nb\n" becomes "a\nb\n", with one
        // failure recorded for the bare LF after b.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ADD_FAILURE() << "a log line ends in a bare LF";
        lines += text[i];
    }
    text = lines;
#endif
    return text;
}

namespace {

int LogEntryCountIn(const std::string &text) {
    int n = 0;
    // Each separator is counted once: a search resumed one past a hit cannot match inside the same
    // separator, since it would find one dash too few before the newline.
    for (size_t at = text.find("--------------------------------------\n"); at != std::string::npos;
         at = text.find("--------------------------------------\n", at + 1))
        ++n;
    return n;
}

}  // namespace

int SoundTest::LogEntryCount() const { return LogEntryCountIn(LogText()); }

}  // namespace testing_support
