// Event lines: what each action reads, the messages for lines it cannot, and
// events written back with their time moved.
#include "files/event_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/key_names.h"
#include "host_interface.h"

using host::EventAction;
using host::EventFiles;
using host::ScriptEvent;

namespace {

// Parses one line with the fixed source "x.events:3". It throws on refusal, so a line a test
// expects to read fails the test with the parser's message.
ScriptEvent Read(const std::string &line, EventFiles files = EventFiles::Anywhere) {
    ScriptEvent e;
    std::string error;
    if (!host::ParseEvent(line, "x.events:3", files, &e, &error)) throw std::runtime_error(error);
    return e;
}

// Each action's fields land in their own members of ScriptEvent, and the source given to the
// parser is kept on the event.
TEST(EventScript, ReadsEveryAction) {
    ScriptEvent e = Read("12.5 key Sat-1 g shift ctrl");
    EXPECT_EQ(e.time, 12.5);
    EXPECT_EQ(e.action, EventAction::Key);
    EXPECT_EQ(e.vessel, "Sat-1");
    EXPECT_EQ(e.key, static_cast<unsigned>(OAPI_KEY_G));
    EXPECT_TRUE(e.shift);
    EXPECT_TRUE(e.ctrl);
    EXPECT_EQ(e.source, "x.events:3");

    // The action word is matched without regard to case, and missing modifiers leave both flags
    // false.
    e = Read("0 KEY S K");
    EXPECT_FALSE(e.shift || e.ctrl);

    e = Read("1 hold S NUMPAD8 2.5");
    EXPECT_EQ(e.action, EventAction::Hold);
    EXPECT_EQ(e.key, static_cast<unsigned>(OAPI_KEY_NUMPAD8));
    EXPECT_EQ(e.seconds, 2.5);

    e = Read("2 navmode S 3 off");
    EXPECT_EQ(e.action, EventAction::Navmode);
    EXPECT_EQ(e.mode, 3);
    EXPECT_FALSE(e.on);

    e = Read("3 thrust S 0.75");
    EXPECT_EQ(e.level, 0.75);

    e = Read("4 detach Stack 59 0.01");
    EXPECT_EQ(e.action, EventAction::Detach);
    EXPECT_EQ(e.index, 59);
    EXPECT_EQ(e.speed, 0.01);

    // A ';' starts a comment, which does not become part of the file name.
    e = Read("5 save out/run.scn ; comment");
    EXPECT_EQ(e.action, EventAction::Save);
    EXPECT_EQ(e.file, "out/run.scn");

    e = Read("6 hud S 1280x720 hud.svg");
    EXPECT_EQ(e.action, EventAction::Hud);
    EXPECT_EQ(e.width, 1280);
    EXPECT_EQ(e.height, 720);
    EXPECT_EQ(e.file, "hud.svg");
    EXPECT_EQ(e.cropWidth, 0) << "the whole window";

    e = Read("7 hud S 1280x720 hud.png 280x80+200+65");
    EXPECT_EQ(e.file, "hud.png");
    EXPECT_EQ(e.cropWidth, 280);
    EXPECT_EQ(e.cropHeight, 80);
    EXPECT_EQ(e.cropX, 200);
    EXPECT_EQ(e.cropY, 65);
    // The second argument is subtracted from the event's time: 7 - 2 gives 5. The crop part is
    // written back unchanged.
    EXPECT_EQ(host::FormatEvent(e, 2), "5 hud S 1280x720 hud.png 280x80+200+65") << "a save keeps the part";
}

struct BadEvent {
    const char *line;
    const char *message;
};
// Prints the offending line as the case's label.
void PrintTo(const BadEvent &c, std::ostream *os) { *os << c.line; }

class BadEvents : public ::testing::TestWithParam<BadEvent> {};

// A null event pointer is passed, so these calls only check the line. Every message comes prefixed
// with the source and ": ".
TEST_P(BadEvents, AreRefusedNamingTheirSource) {
    std::string error;
    EXPECT_FALSE(host::ParseEvent(GetParam().line, "x.events:3", EventFiles::Anywhere, nullptr, &error));
    EXPECT_EQ(error, std::string("x.events:3: ") + GetParam().message);
}

// Worked cases: "shift shift" is refused because each modifier may appear once. The part
// 280x80+1100+65 is refused because 1100 + 280 = 1380 exceeds the 1280-pixel width. 280x80+200
// lacks its Y. Sizes must be 1 to 16384 in each direction.
INSTANTIATE_TEST_SUITE_P(
    Table, BadEvents,
    ::testing::Values(
        BadEvent{"10", "an event reads 'T ACTION ARGS', not '10'"},
        BadEvent{"soon key S G", "an event's time is a number of seconds from 0, not 'soon'"},
        BadEvent{"-1 key S G", "an event's time is a number of seconds from 0, not '-1'"},
        BadEvent{"1 jump S", "unknown event action 'jump' (key, hold, navmode, thrust, detach, save or hud)"},
        BadEvent{"1 key S", "an event reads 'T key VESSEL KEY [shift] [ctrl]'"},
        BadEvent{"1 key S Q9", "unknown key 'Q9' (key names such as G, K, NUMPAD8, F1, SPACE)"},
        BadEvent{"1 key S G alt", "an event reads 'T key VESSEL KEY [shift] [ctrl]'"},
        BadEvent{"1 key S G shift shift", "an event reads 'T key VESSEL KEY [shift] [ctrl]'"},
        BadEvent{"1 hold S NUMPAD8 0", "a key is held for a positive number of seconds, not '0'"},
        BadEvent{"1 navmode S 8 on", "navigation modes are numbered 1 to 7, not '8'"},
        BadEvent{"1 navmode S 3 maybe", "an event reads 'T navmode VESSEL N on|off'"},
        BadEvent{"1 thrust S 1.5", "a thrust level lies from 0 to 1, not '1.5'"},
        BadEvent{"1 detach S -1 0.5", "a child point's index is a whole number from 0, not '-1'"},
        BadEvent{"1 detach S 0 fast", "a separation speed is a number of metres per second, not 'fast'"},
        BadEvent{"1 save", "an event reads 'T save FILE'"},
        BadEvent{"1 hud S 0x768 a.svg", "a HUD size reads WxH in pixels, 1 to 16384 each, not '0x768'"},
        BadEvent{"1 hud S 99999x768 a.svg", "a HUD size reads WxH in pixels, 1 to 16384 each, not '99999x768'"},
        BadEvent{"1 hud S 1024 a.svg", "a HUD size reads WxH in pixels, 1 to 16384 each, not '1024'"},
        BadEvent{"1 hud S 1280x720 a.svg 280x80+1100+65",
                 "a part of the HUD reads WxH+X+Y in pixels, inside the 1280 x 720 window, not '280x80+1100+65'"},
        BadEvent{"1 hud S 1280x720 a.svg 280x80+200", "a part of the HUD reads WxH+X+Y in pixels, inside the 1280 x 720 "
                                                      "window, not '280x80+200'"},
        BadEvent{"1 hud S 1280x720 a.svg 0x80+0+0",
                 "a part of the HUD reads WxH+X+Y in pixels, inside the 1280 x 720 window, not '0x80+0+0'"},
        BadEvent{"1 hud S 1280x720 a.svg 280x80+200+65 more", "an event reads 'T hud VESSEL WxH FILE [WxH+X+Y]'"}));

// Refused: absolute paths, ".." even in mid-path (a/../../b.svg climbs out), backslash and share
// forms. The same absolute save passes when files may go anywhere.
TEST(EventScript, ScenarioEventsWriteOnlyBelowTheWorkingFolder) {
    std::vector<std::string> outside = {"1 save /tmp/x.scn", "1 save ../x.scn", "1 hud S 10x10 a/../../b.svg",
                                        "1 save ..\\x.scn", "1 save \\x.scn", "1 save \\\\server\\share\\x.scn"};
#if defined(_WIN32)
    // A drive, a drive's own working folder, and another stream of a file.
    for (const char *name : {"C:\\x.scn", "c:/x.scn", "C:x.scn", "out/x.scn:hidden"})
        outside.push_back(std::string("1 save ") + name);
#endif
    for (const std::string &line : outside) {
        std::string error;
        EXPECT_FALSE(host::ParseEvent(line, "a.scn:9", EventFiles::WorkingFolderOnly, nullptr, &error)) << line;
        EXPECT_THAT(error, ::testing::HasSubstr("a.scn:9: a scenario's events write only below the working folder"));
    }
    EXPECT_EQ(Read("1 save out/x.scn", EventFiles::WorkingFolderOnly).file, "out/x.scn");
    EXPECT_EQ(Read("1 save /tmp/x.scn", EventFiles::Anywhere).file, "/tmp/x.scn");
}

// The names rule of the scenario's readers holds for events too: a NUL would
// cut the file name the system sees.
TEST(EventScript, NamesWithControlCharactersAreRefused) {
    // The explicit length 14 keeps the embedded NUL; without it the literal would end after "a".
    // Messages show the byte escaped as \x00 and name it in upper-case hex, as 0x1B.
    const struct {
        std::string line, message;
    } cases[] = {
        {std::string("1 save a\0b.scn", 14),
         "x.events:3: the file name 'a\\x00b.scn' holds byte 0x00, a control character; a name holds visible characters "
         "only"},
        {"1 hud S 10x10 a\x01.svg",
         "x.events:3: the file name 'a\\x01.svg' holds byte 0x01, a control character; a name holds visible characters "
         "only"},
        {"1 key S\x1b G",
         "x.events:3: the vessel name 'S\\x1b' holds byte 0x1B, a control character; a name holds visible characters "
         "only"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(host::ParseEvent(c.line, "x.events:3", EventFiles::Anywhere, nullptr, &error));
        EXPECT_EQ(error, c.message);
    }
}

// Lines come as (line number, text) pairs. Blank and '#' lines yield no event, and an accepted
// event's source is "file:line". The failing second call puts its line number in the prefix.
TEST(EventScript, LinesSkipCommentsAndNameTheirLine) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(host::ParseEventLines({{4, "  # a comment"}, {5, ""}, {6, "2 key S G ; press"}}, "e.txt",
                                      EventFiles::Anywhere, &events, &error))
        << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, "e.txt:6");
    EXPECT_FALSE(host::ParseEventLines({{7, "2 key S"}}, "e.txt", EventFiles::Anywhere, &events, &error));
    EXPECT_THAT(error, ::testing::StartsWith("e.txt:7: "));
}

// The written time is the event's time minus the given one, with runs of spaces collapsed: 100 -
// 49.9 = 50.1. Five hundred additions of 0.1 leave t slightly off 50, yet "50" is written. 100 -
// 100.0000000000001 is slightly negative, yet "0" is written.
TEST(EventScript, IsWrittenBackTimedFromTheSave) {
    const ScriptEvent e = Read("100   key  S   G shift");
    EXPECT_EQ(host::FormatEvent(e, 0), "100 key S G shift");
    EXPECT_EQ(host::FormatEvent(e, 49.9), "50.1 key S G shift");
    // The step clock's rounding does not reach the file.
    double t = 0;
    for (int i = 0; i < 500; ++i) t += 0.1;
    EXPECT_EQ(host::FormatEvent(e, t), "50 key S G shift");
    EXPECT_EQ(host::FormatEvent(e, 100.0000000000001), "0 key S G shift");
}

// Key names match without regard to case and may carry the OAPI_KEY_ prefix. The bare prefix and
// the empty name map to nothing.
TEST(KeyNames, MapToTheHostInterfacesScanCodes) {
    EXPECT_EQ(host::KeyCode("G"), static_cast<unsigned>(OAPI_KEY_G));
    EXPECT_EQ(host::KeyCode("k"), static_cast<unsigned>(OAPI_KEY_K));
    EXPECT_EQ(host::KeyCode("OAPI_KEY_NUMPAD2"), static_cast<unsigned>(OAPI_KEY_NUMPAD2));
    EXPECT_EQ(host::KeyCode("rcontrol"), static_cast<unsigned>(OAPI_KEY_RCONTROL));
    EXPECT_EQ(host::KeyCode("OAPI_KEY_"), std::nullopt);
    EXPECT_EQ(host::KeyCode(""), std::nullopt);
    // Every name reads back to the code it names.
    for (const std::string &name : host::KeyNames()) EXPECT_EQ(host::KeyName(*host::KeyCode(name)), name);
    // A code with no name is written as hexadecimal.
    EXPECT_EQ(host::KeyName(0xFF), "0xFF");
}

}  // namespace
