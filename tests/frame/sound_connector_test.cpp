// The sound connector's own rules, called directly inside a probe module: what
// it forwards to the add-on, the path buffer, the null handle, and the log
// file, including logs that cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "host_interface.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/sound_fixture.h"
#include "system/dynamic_library.h"
#include "world/module_library.h"

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

namespace {

// A vessel handle as the add-on receives it; the connector only passes it on.
OBJHANDLE const kVesselHandle = reinterpret_cast<OBJHANDLE>(static_cast<std::uintptr_t>(0x5eed));

// Fixture that loads the probe module for each test and binds its five exported entry points as
// plain function pointers, so each test calls the connector directly instead of through a vessel.
class SoundConnector : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        std::string error;
        probe = host::ModuleLibrary::Load(TestModules() + "/" + LibraryName("probe_sound"), &error);
        // A failed load ends SetUp here with the loader's message, so no Bind call below ever
        // dereferences a null probe.
        ASSERT_NE(probe, nullptr) << error;
        Bind("SoundProbeConnect", connect);
        Bind("SoundProbeSwitchOption", switchOption);
        Bind("SoundProbeSubstitute", substitute);
        Bind("SoundProbeAppendLog", appendLog);
        Bind("SoundProbePath", soundPath);
    }
    void TearDown() override {
        // The test's reference to the probe is dropped before the base fixture tears down, the
        // reverse of SetUp's order.
        probe.reset();
        SoundTest::TearDown();
    }

    // Returns void because gtest's ASSERT macros only work in void functions; Function is deduced
    // from the member pointer, so one helper fills all five pointers.
    template <typename Function>
    void Bind(const char *name, Function *&function) {
        function = reinterpret_cast<Function *>(host::LibraryExport(probe->Handle(), name));
        // A missing export fails the test with the export's name.
        ASSERT_NE(function, nullptr) << name;
    }

    // The complete add-on, bound by one connect, with its record emptied.
    void ConnectCompleteAddOn() {
        ASSERT_TRUE(LoadAddOn(SoundAddOn::kComplete));
        // Setting the next id to 3 lets the connect result show that the add-on's id is passed
        // back unchanged.
        SetNextSoundId(3);
        ASSERT_EQ(connect(kVesselHandle), 3);
        // The record is emptied so each test sees only the calls it makes itself.
        ClearAddOnCalls();
    }

    std::shared_ptr<host::ModuleLibrary> probe;
    // Entry points of the probe module; they stay null until SetUp binds them.
    int (*connect)(OBJHANDLE) = nullptr;
    int (*switchOption)(int, int, int) = nullptr;
    int (*substitute)(int, const char *, int) = nullptr;
    void (*appendLog)(const char *, const char *) = nullptr;
    const char *(*soundPath)() = nullptr;
};

// ---- option switch ----

struct OptionCase {
    int soundId;
    int option;
    bool forwarded;
};

void PrintTo(const OptionCase &c, std::ostream *os) { *os << "id " << c.soundId << ", option " << c.option; }

// Builds a test-name fragment that holds only letters and digits, so a minus sign is spelled out;
// widening to long before negating keeps INT_MIN from overflowing, e.g. INT_MIN gives
// "minus2147483648".
std::string Number(int n) { return n < 0 ? "minus" + std::to_string(-static_cast<long>(n)) : std::to_string(n); }

class SoundOptionSwitch : public SoundConnector, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(SoundOptionSwitch, ForwardsOnlyOptions1To24ForIds0To59) {
    ConnectCompleteAddOn();
    const OptionCase c = GetParam();
    // The third argument is -5 so the trace shows it reaching the add-on unchanged, sign included.
    const int result = switchOption(c.soundId, c.option, -5);
    if (c.forwarded) {
        EXPECT_EQ(result, 1) << "the add-on's result";
        EXPECT_THAT(AddOnCalls(), ElementsAre("SoundOption3(" + std::to_string(c.soundId) + ", " +
                                              std::to_string(c.option) + ", -5)"));
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_THAT(AddOnCalls(), IsEmpty());
    }
}

// The cases sit on each edge of the accepted ranges: ids 0 and 59 with options 1 and 24 are
// forwarded, while option 0 or 25 and ids 60, -1 and INT_MIN are not.
INSTANTIATE_TEST_SUITE_P(Bounds, SoundOptionSwitch,
                         ::testing::Values(OptionCase{0, 1, true}, OptionCase{59, 24, true}, OptionCase{0, 0, false},
                                           OptionCase{0, 25, false}, OptionCase{60, 1, false},
                                           OptionCase{-1, 1, false}, OptionCase{INT_MIN, 24, false}),
                         [](const ::testing::TestParamInfo<OptionCase> &info) {
                             return "id_" + Number(info.param.soundId) + "_option_" + Number(info.param.option);
                         });

// ---- stock-sound replacement ----

struct ReplacementCase {
    int soundId;
    const char *path;
    int kind;
    bool forwarded;
};

void PrintTo(const ReplacementCase &c, std::ostream *os) {
    *os << "id " << c.soundId << ", path " << (c.path != nullptr ? c.path : "null") << ", kind " << c.kind;
}

class StockSoundReplacement : public SoundConnector, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(StockSoundReplacement, ForwardsAGivenPathForIds0To59WithAnyKind) {
    ConnectCompleteAddOn();
    const ReplacementCase c = GetParam();
    const int result = substitute(c.soundId, c.path, c.kind);
    if (c.forwarded) {
        EXPECT_EQ(result, 1) << "the add-on's result";
        EXPECT_THAT(AddOnCalls(), ElementsAre("ReplaceStockOBSound3(" + std::to_string(c.soundId) + ", \"" + c.path +
                                              "\", " + std::to_string(c.kind) + ")"));
        // After a forwarded call the connector's path buffer holds the same text the caller
        // passed.
        EXPECT_STREQ(soundPath(), c.path);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_THAT(AddOnCalls(), IsEmpty());
        // A refused call leaves the buffer as the connect left it.
        EXPECT_STREQ(soundPath(), "") << "nothing was handed over";
    }
}

// Kinds -3 and INT_MAX are forwarded, so the kind is passed on without a range check; a null path
// is refused in the same way as an id out of range.
INSTANTIATE_TEST_SUITE_P(
    Bounds, StockSoundReplacement,
    ::testing::Values(ReplacementCase{0, kAttitudeSustainWave, 10, true}, ReplacementCase{59, "x.wav", -3, true},
                      ReplacementCase{7, "x.wav", INT_MAX, true}, ReplacementCase{60, "x.wav", 10, false},
                      ReplacementCase{-1, "x.wav", 10, false}, ReplacementCase{0, nullptr, 10, false}),
    [](const ::testing::TestParamInfo<ReplacementCase> &info) {
        // The suffix keeps the null-path case's name apart from the case with id 0 and kind 10.
        return "id_" + Number(info.param.soundId) + (info.param.path != nullptr ? "" : "_null_path") + "_kind_" +
               Number(info.param.kind);
    });

// The add-on is loaded but connect is never called, so neither entry point may reach it and both
// return 0.
TEST_F(SoundConnector, NothingIsForwardedBeforeAConnectHasBoundTheAddOn) {
    ASSERT_TRUE(LoadAddOn(SoundAddOn::kComplete));
    EXPECT_EQ(switchOption(0, 1, 0), 0);
    EXPECT_EQ(substitute(0, "x.wav", 10), 0);
    EXPECT_THAT(AddOnCalls(), IsEmpty());
}

TEST_F(SoundConnector, APathOfUpTo511CharactersIsForwardedWholeAndALongerOneIsRefused) {
    ConnectCompleteAddOn();
    const std::string longest(511, 'a');
    // 511 characters is the longest path accepted; the 512-character path one beyond it is
    // refused.
    ASSERT_EQ(substitute(1, longest.c_str(), 10), 1);
    EXPECT_EQ(std::string(soundPath()), longest);

    const std::string tooLong(512, 'b');
    EXPECT_EQ(substitute(1, tooLong.c_str(), 10), 0);
    EXPECT_EQ(std::string(soundPath()), longest) << "the buffer keeps the path last handed over";
    const std::string huge(100000, 'c');
    EXPECT_EQ(substitute(1, huge.c_str(), 10), 0);
    EXPECT_EQ(AddOnCalls().size(), 1u) << "only the path that fits reached the add-on";
}

TEST_F(SoundConnector, TheAddOnGetsTheModulesOwnCopyOfThePath) {
    ConnectCompleteAddOn();
    std::string callers = "Sound\\Vessel\\mine.wav";
    ASSERT_EQ(substitute(2, callers.c_str(), 10), 1);
    // The caller's text may go away while the add-on still holds the pointer.
    callers.assign(callers.size(), 'x');
    // Equal pointers show that the add-on received the module's own buffer.
    EXPECT_EQ(AddOnLastPath(), soundPath());
    EXPECT_STREQ(AddOnLastPath(), "Sound\\Vessel\\mine.wav");
}

TEST_F(SoundConnector, EveryConnectEmptiesThePathBuffer) {
    ConnectCompleteAddOn();
    ASSERT_EQ(substitute(2, "x.wav", 10), 1);
    // A successful connect and a null-handle connect, which returns -1, both clear the buffer.
    connect(kVesselHandle);
    EXPECT_STREQ(soundPath(), "");
    ASSERT_EQ(substitute(2, "y.wav", 10), 1);
    connect(nullptr);
    EXPECT_STREQ(soundPath(), "");
}

// ---- connect ----

TEST_F(SoundConnector, ANullHandleIsLoggedAndGetsNoIdEvenWithTheAddOnThere) {
    ASSERT_TRUE(LoadAddOn(SoundAddOn::kComplete));
    // The call returns -1 even though a complete add-on is loaded, and the log gains exactly the
    // null-handle entry.
    EXPECT_EQ(connect(nullptr), -1);
    EXPECT_THAT(AddOnCalls(), IsEmpty());
    EXPECT_EQ(LogText(), LogWith({kErrNullHandle}));
}

TEST_F(SoundConnector, AFailedConnectKeepsTheBindingOfAnEarlierOne) {
    ConnectCompleteAddOn();
    EXPECT_EQ(connect(nullptr), -1);
    // Option 4 on id 4 still reaches the add-on through the earlier binding after the failed
    // connect.
    EXPECT_EQ(switchOption(4, 4, 0), 1);
    EXPECT_THAT(AddOnCalls(), ElementsAre("SoundOption3(4, 4, 0)"));
}

// ---- log file ----

TEST_F(SoundConnector, TheHeaderComesWithTheFileAndEachEntryWithASeparator) {
    appendLog("first", "its detail");
    // A null detail writes no detail line; an entry whose text and detail are both null still
    // writes its separator, and the header appears only once.
    appendLog("second", nullptr);
    appendLog(nullptr, nullptr);
    EXPECT_EQ(LogText(), std::string(kLogHeader) +
                             "--------------------------------------\nfirst\nits detail\n"
                             "--------------------------------------\nsecond\n"
                             "--------------------------------------\n");
}

TEST_F(SoundConnector, AnExistingLogOnlyGainsEntries) {
    // The temporary stream is written and closed within this statement, so the file already exists
    // before appendLog runs.
    std::ofstream(kLogFileName) << "an earlier session\n";
    appendLog(kErrNotInstalled, "");
    // A log that already exists gains no header, only the entry.
    EXPECT_EQ(LogText(), "an earlier session\n" + LogEntry(kErrNotInstalled));
}

TEST_F(SoundConnector, AnExistingLogThatCannotBeReadIsNotTruncated) {
    std::ofstream(kLogFileName) << "an earlier session\n";
#if defined(_WIN32)
    // Held open by someone who lets others write but not read.
    HANDLE holder = CreateFileW(L"OrbiterSound_Log.txt", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Checks that the sharing mode really blocks reading; without that the test would not cover an
    // unreadable log.
    ASSERT_EQ(std::fopen(kLogFileName, "rt"), nullptr) << "the log must be unreadable for this test";
    appendLog(kErrNotInstalled, "");
    CloseHandle(holder);
#else
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    // The log becomes write-only: it can still be appended to but cannot be read.
    ASSERT_EQ(chmod(kLogFileName, S_IWUSR), 0);
    appendLog(kErrNotInstalled, "");
    // Read access is restored so that LogText can check the content.
    ASSERT_EQ(chmod(kLogFileName, S_IRUSR | S_IWUSR), 0);
#endif
    // The earlier text stays in place and the entry follows it, so the unreadable log was appended
    // to rather than recreated.
    EXPECT_EQ(LogText(), "an earlier session\n" + LogEntry(kErrNotInstalled));
}

// A log that can be neither read, created nor appended to, and how to mend it.
struct UnusableLogCase {
    const char *name;
    // spoil makes the log unusable before the entries are written; mend restores a state in which
    // a later entry can be written.
    std::function<void(const std::string &scratch)> spoil;
    std::function<void(const std::string &scratch)> mend;
};

void PrintTo(const UnusableLogCase &c, std::ostream *os) { *os << c.name; }

class UnusableSoundLog : public SoundConnector, public ::testing::WithParamInterface<UnusableLogCase> {};

TEST_P(UnusableSoundLog, DropsEntriesWithoutCountingThem) {
#if defined(_WIN32)
    if (std::string(GetParam().name) == "CurrentDirectoryIsGone")
        GTEST_SKIP() << "Windows does not remove a folder that is a process's current folder";
#endif
    GetParam().spoil(scratch->Path());
    // More than a module may ever write: dropped entries must not use up its count.
    for (int i = 0; i < 150; ++i) appendLog(kErrNotInstalled, "");
    GetParam().mend(scratch->Path());
    appendLog("after", "");
    // The log holds only the entry written after mending; none of the 150 dropped entries appears
    // in it.
    EXPECT_EQ(LogText(), LogWith({"after"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnusableSoundLog,
    ::testing::Values(
        UnusableLogCase{"LogIsADirectory", [](const std::string &) { fs::create_directory(kLogFileName); },
                        [](const std::string &) {
                            // Confirms that the connector created no file inside the directory
                            // that stands where the log file should be.
                            ASSERT_TRUE(fs::is_empty(kLogFileName)) << "nothing was written into the directory";
                            // Removing the directory lets the next append create the log as a
                            // file.
                            fs::remove(kLogFileName);
                        }},
        UnusableLogCase{"CurrentDirectoryIsGone", [](const std::string &dir) { fs::remove(dir); },
                        [](const std::string &dir) {
                            fs::create_directory(dir);
                            // The process's current directory still refers to the removed folder,
                            // so the recreated one has to be entered again before the log can be
                            // created there.
                            fs::current_path(dir);
                        }}),
    [](const ::testing::TestParamInfo<UnusableLogCase> &info) { return std::string(info.param.name); });

}  // namespace
