// Scenario files: the sections the host reads, the ones it keeps, and the
// messages for files it cannot read.
#include "files/scenario_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char kScenario[] =
    "; a comment before everything\n"
    "BEGIN_DESC\n"
    "Two vessels; BEGIN_SHIPS in a description is only text\n"
    "END_DESC\n"
    "\n"
    "BEGIN_SHIPS\n"
    "Sat-1:quorvane_odd   ; the first\n"
    "  STATUS Orbiting Earth\n"
    "\n"
    "  SOLP 0 0.0000\n"
    "END\n"
    "Lv:Carrier\n"
    "END\n"
    "END_SHIPS\n"
    "\n"
    "BEGIN_FOCUS\n"
    "  Ship Lv ; the launcher\n"
    "END_FOCUS\n"
    "\n"
    "BEGIN_MFD Left\n"
    "  TYPE Orbit\n"
    "END_MFD\n"
    "BEGIN_ENVIRONMENT\n"
    "  System Sol\n"
    "\tDate MJD 60000.25\n"
    "  Context Test\n"
    "END_ENVIRONMENT\n"
    "BEGIN_QUORVANE_EVENTS\n"
    "  5 key Sat-1 G  # deploy\n"
    "END_QUORVANE_EVENTS\n";

// Parses, or throws the parser's message, so a test that feeds a bad text fails with that message.
// The default path a.scn is what warnings start with.
host::ScenarioFile Parse(const std::string &text, const std::string &path = "a.scn") {
    std::string error;
    auto scn = host::ScenarioFile::Parse(path, text, &error);
    if (!scn) throw std::runtime_error(error);
    return *scn;
}

// Sections are found by their BEGIN_ lines wherever they stand, and BEGIN_SHIPS inside the
// description text is not taken as one.
TEST(ScenarioFile, FindsItsSectionsByNameInAnyOrder) {
    const host::ScenarioFile scn = Parse(kScenario);
    // The date comes from the Date line of BEGIN_ENVIRONMENT, which here stands well after the
    // ship list.
    EXPECT_EQ(scn.StartMjd(), 60000.25);
    EXPECT_EQ(scn.FocusName(), "Lv");
    EXPECT_EQ(scn.FocusLine(), 17);
    ASSERT_EQ(scn.Ships().size(), 2u);
    const auto &sat = scn.Ships()[0];
    EXPECT_EQ(sat.name, "Sat-1");
    EXPECT_EQ(sat.className, "quorvane_odd");
    EXPECT_EQ(sat.line, 7);
    // Blank lines inside a vessel block are skipped and the rest are stored without their indent,
    // with their line numbers. So Sat-1 has two lines, STATUS at 8 and SOLP at 10, and Lv has
    // none.
    ASSERT_EQ(sat.lines.size(), 2u);
    EXPECT_EQ(sat.lines[0].text, "STATUS Orbiting Earth");
    EXPECT_EQ(sat.lines[1].number, 10);
    EXPECT_TRUE(scn.Ships()[1].lines.empty());
    ASSERT_EQ(scn.EventLines().size(), 1u);
    EXPECT_EQ(scn.EventLines()[0].number, 29);
}

struct DateCase {
    const char *line;
    double mjd;
};
// gtest prints a failing parameter through PrintTo, so the case is named by its date line.
void PrintTo(const DateCase &c, std::ostream *os) { *os << c.line; }

class ScenarioDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ScenarioDates, AreReadAsModifiedJulianDates) {
    const std::string text = std::string("BEGIN_ENVIRONMENT\n") + GetParam().line + "\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n";
    EXPECT_DOUBLE_EQ(Parse(text).StartMjd(), GetParam().mjd);
}

// Keyword and form ignore case. JD converts as JD − 2400000.5, so 2451545.0 gives 51544.5, and JE
// 2000.0 names the same instant. With no Date line the start is kDefaultMjd.
INSTANTIATE_TEST_SUITE_P(Table, ScenarioDates,
                         ::testing::Values(DateCase{"Date MJD 51982.5", 51982.5},
                                           DateCase{"date mjd 51982.5", 51982.5},
                                           DateCase{"Date JD 2451545.0", 51544.5},
                                           DateCase{"Date JE 2000.0", 51544.5},
                                           DateCase{"System Sol", host::ScenarioFile::kDefaultMjd}));

// The text with one part replaced; fails the test when the part is not there.
std::string Replaced(std::string text, const std::string &part, const std::string &by) {
    const size_t at = text.find(part);
    // A missing part fails the test, but the text comes back unchanged, so the later replacements
    // and the final comparison still run and report.
    if (at == std::string::npos) {
        ADD_FAILURE() << "no '" << part << "' in the text";
        return text;
    }
    // Only the first occurrence of the part is replaced.
    return text.replace(at, part.size(), by);
}

TEST(ScenarioFile, RendersWithTheHostsPartsReplacedAndEverythingElseAsWritten) {
    const host::ScenarioFile scn = Parse(kScenario);
    host::ScenarioFile::Snapshot snap;
    snap.mjd = 60001.5;
    snap.focus = "Sat-1";
    // The snapshot carries the date, focus, ships with their block lines, and pending events;
    // Render writes these into the sections it replaces.
    snap.ships = {{"Sat-1", "quorvane_odd", {"STATUS Orbiting Earth", "RPOS 1 2 3"}}, {"Lv", "Carrier", {}}};
    snap.events = {"1 key Sat-1 G"};
    // The ship block is written from the snapshot: the header loses its comment and spaces, and
    // the blank line and SOLP give way to the snapshot's two lines. Focus, date and events are
    // replaced likewise, while the description, MFD section and other comments stay as written.
    std::string expected = Replaced(kScenario, "Sat-1:quorvane_odd   ; the first\n  STATUS Orbiting Earth\n\n  SOLP 0 0.0000\n",
                                    "Sat-1:quorvane_odd\n  STATUS Orbiting Earth\n  RPOS 1 2 3\n");
    expected = Replaced(expected, "  Ship Lv ; the launcher\n", "  Ship Sat-1\n");
    // The date is written with ten decimals and keeps the tab in front of it.
    expected = Replaced(expected, "\tDate MJD 60000.25\n", "\tDate MJD 60001.5000000000\n");
    expected = Replaced(expected, "  5 key Sat-1 G  # deploy\n", "  1 key Sat-1 G\n");
    EXPECT_EQ(scn.Render(snap), expected);
}

TEST(ScenarioFile, AddsTheDateFocusAndEventsAFileLacksAndKeepsItsLineEndings) {
    // This file has CR LF endings and no environment, focus or events section.
    const host::ScenarioFile scn = Parse("BEGIN_CAMERA\r\n  MODE Extern\r\nEND_CAMERA\r\nBEGIN_SHIPS\r\nEND_SHIPS\r\n");
    host::ScenarioFile::Snapshot snap;
    snap.mjd = 51544.5;
    snap.focus = "S";
    snap.ships = {{"S", "quorvane_odd", {"STATUS Orbiting Earth"}}};
    snap.events = {"3 save x.scn"};
    // The missing environment (with System Sol) and focus sections go before BEGIN_SHIPS, and the
    // events go after END_SHIPS. A blank line separates each from the next, and every added line
    // ends in CR LF, as the file's own lines do.
    EXPECT_EQ(scn.Render(snap),
              "BEGIN_CAMERA\r\n  MODE Extern\r\nEND_CAMERA\r\n"
              "BEGIN_ENVIRONMENT\r\n  System Sol\r\n  Date MJD 51544.5000000000\r\nEND_ENVIRONMENT\r\n\r\n"
              "BEGIN_FOCUS\r\n  Ship S\r\nEND_FOCUS\r\n\r\n"
              "BEGIN_SHIPS\r\nS:quorvane_odd\r\n  STATUS Orbiting Earth\r\nEND\r\nEND_SHIPS\r\n\r\n"
              "BEGIN_QUORVANE_EVENTS\r\n  3 save x.scn\r\nEND_QUORVANE_EVENTS\r\n");
}

TEST(ScenarioFile, AnEventsSectionWithNothingLeftToComeIsDropped) {
    // The snapshot has no events, so the section is left out rather than written empty, while the
    // ship list stays.
    const host::ScenarioFile scn = Parse("BEGIN_SHIPS\nEND_SHIPS\nBEGIN_QUORVANE_EVENTS\n 1 save a.scn\nEND_QUORVANE_EVENTS\n");
    host::ScenarioFile::Snapshot snap;
    snap.mjd = 51544.5;
    const std::string text = scn.Render(snap);
    EXPECT_THAT(text, Not(HasSubstr("QUORVANE_EVENTS")));
    EXPECT_THAT(text, HasSubstr("BEGIN_SHIPS\nEND_SHIPS\n"));
}

// One refused text: its case name, its content and the exact message expected.
struct BadCase {
    const char *name;
    const char *text;
    const char *message;
};
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class MalformedScenarios : public ::testing::TestWithParam<BadCase> {};

// 240 name bytes, a colon and 15 class bytes make a header of 256 bytes, one more than a 256-byte
// buffer holds with its terminating zero.
const std::string kLongHeaderText = "BEGIN_SHIPS\n" + std::string(240, 'A') + ":" + std::string(15, 'c') + "\nEND\nEND_SHIPS\n";
// The table takes const char*. This points into kLongHeaderText's buffer, a namespace-scope string
// that lasts for the whole run and is not changed.
const char *const kLongHeader = kLongHeaderText.c_str();

// The message is compared whole, so its file name, line number and wording are all fixed by the
// table.
TEST_P(MalformedScenarios, AreRefusedNamingTheFileAndLine) {
    std::string error;
    EXPECT_FALSE(host::ScenarioFile::Parse("bad.scn", GetParam().text, &error));
    EXPECT_EQ(error, GetParam().message);
}

// Errors name the line of what is wrong: an unclosed BEGIN_ points at its own line and an unclosed
// vessel block at its header. Whole-file faults, such as no ship list or lone CR line ends, get no
// line. Dates must lie from JD 0 to the year 9999, so 1e308 and -1e308 parse as numbers but are
// refused. Control bytes in names are shown as \x escapes of their hex value.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScenarios,
    ::testing::Values(
        BadCase{"no_ship_list", "BEGIN_DESC\nx\nEND_DESC\n", "bad.scn: no ship list (BEGIN_SHIPS ... END_SHIPS)"},
        BadCase{"open_ship_list", "BEGIN_SHIPS\nA:quorvane_odd\nEND\n", "bad.scn:1: BEGIN_SHIPS without END_SHIPS"},
        BadCase{"open_block", "BEGIN_SHIPS\nA:quorvane_odd\n  STATUS Orbiting Earth\nEND_SHIPS\n",
                "bad.scn:2: vessel block A is not closed with END"},
        BadCase{"block_at_end_of_file", "BEGIN_SHIPS\nA:quorvane_odd\n", "bad.scn:2: vessel block A is not closed with END"},
        BadCase{"header_without_class", "BEGIN_SHIPS\nA\nEND\nEND_SHIPS\n",
                "bad.scn:2: a vessel block starts with 'name:class', not 'A'"},
        BadCase{"header_with_blanks", "BEGIN_SHIPS\nA : quorvane_odd\nEND\nEND_SHIPS\n",
                "bad.scn:2: a vessel block starts with 'name:class', not 'A : quorvane_odd'"},
        BadCase{"empty_class", "BEGIN_SHIPS\nA:\nEND\nEND_SHIPS\n",
                "bad.scn:2: a vessel block starts with 'name:class', not 'A:'"},
        BadCase{"open_foreign_section", "BEGIN_CAMERA\nMODE Extern\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:1: BEGIN_CAMERA without END_CAMERA"},
        BadCase{"bad_date", "BEGIN_ENVIRONMENT\n  Date MJD soon\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the date reads 'Date MJD <days>' (or JD, JE) from JD 0 to the year 9999 (MJD -2400000.5 to 2973484), not 'Date MJD soon'"},
        BadCase{"unknown_date_form", "BEGIN_ENVIRONMENT\n  Date TT 5\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the date reads 'Date MJD <days>' (or JD, JE) from JD 0 to the year 9999 (MJD -2400000.5 to 2973484), not 'Date TT 5'"},
        // A number, but no date any calendar or step reaches.
        BadCase{"date_beyond_any_calendar", "BEGIN_ENVIRONMENT\n  Date MJD 1e308\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the date reads 'Date MJD <days>' (or JD, JE) from JD 0 to the year 9999 (MJD -2400000.5 to "
                "2973484), not 'Date MJD 1e308'"},
        BadCase{"date_before_any_calendar", "BEGIN_ENVIRONMENT\n  Date JD -1e308\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the date reads 'Date MJD <days>' (or JD, JE) from JD 0 to the year 9999 (MJD -2400000.5 to "
                "2973484), not 'Date JD -1e308'"},
        // One rule for names, so that what the ship list takes the focus line takes again.
        BadCase{"form_feed_in_a_vessel_name", "BEGIN_SHIPS\nA\fB:quorvane_odd\nEND\nEND_SHIPS\n",
                "bad.scn:2: the vessel name 'A\\x0cB' holds byte 0x0C, a control character; a name holds visible "
                "characters only"},
        BadCase{"lone_cr_in_a_vessel_name", "BEGIN_SHIPS\nA\rB:quorvane_odd\nEND\nEND_SHIPS\n",
                "bad.scn:2: the vessel name 'A\\x0dB' holds byte 0x0D, a control character; a name holds visible "
                "characters only"},
        BadCase{"vertical_tab_in_a_class_name", "BEGIN_SHIPS\nA:quorvane\vodd\nEND\nEND_SHIPS\n",
                "bad.scn:2: the class name 'quorvane\\x0bodd' holds byte 0x0B, a control character; a name holds "
                "visible characters only"},
        BadCase{"control_character_in_the_focus", "BEGIN_FOCUS\n  Ship A\x01\nEND_FOCUS\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the focus vessel's name 'A\\x01' holds byte 0x01, a control character; a name holds "
                "visible characters only"},
        BadCase{"control_character_in_the_script_name",
                "BEGIN_ENVIRONMENT\n  Script T/\x7f\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the script name 'T/\\x7f' holds byte 0x7F, a control character; a name holds visible "
                "characters only"},
        // Line ends the line reader does not split at: said as such.
        BadCase{"lone_cr_line_ends", "BEGIN_ENVIRONMENT\r  Date MJD 5\rEND_ENVIRONMENT\rBEGIN_SHIPS\rEND_SHIPS\r",
                "bad.scn: its lines end in a lone CR (carriage return); the simulator reads lines that end in LF or "
                "CR LF"},
        BadCase{"focus_without_name", "BEGIN_FOCUS\n  Ship\nEND_FOCUS\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the focus reads 'Ship <name>', not 'Ship'"},
        BadCase{"two_ship_lists", "BEGIN_SHIPS\nEND_SHIPS\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:3: a second BEGIN_SHIPS section"},
        // The simulator reads every line of the ship list as a vessel header;
        // a blank one makes a vessel without a class, and it stops.
        BadCase{"blank_line_between_vessels", "BEGIN_SHIPS\nA:quorvane_odd\nEND\n\nB:quorvane_odd\nEND\nEND_SHIPS\n",
                "bad.scn:4: a blank or comment-only line in the ship list: the simulator reads every line there as a "
                "vessel 'name:class' and stops at this one"},
        BadCase{"comment_line_in_ship_list", "BEGIN_SHIPS\n; the satellites\nA:quorvane_odd\nEND\nEND_SHIPS\n",
                "bad.scn:2: a blank or comment-only line in the ship list: the simulator reads every line there as a "
                "vessel 'name:class' and stops at this one"},
        BadCase{"script_without_name", "BEGIN_ENVIRONMENT\n  Script\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:2: the script reads 'Script <name>', not 'Script'"},
        // The simulator finds a section only by a line that starts with it.
        BadCase{"indented_ship_list", "  BEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:1: BEGIN_SHIPS is indented: a section starts at the start of a line (the simulator would not "
                "find this one)"},
        BadCase{"indented_environment", "\tBEGIN_ENVIRONMENT\n  Date MJD 5\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n",
                "bad.scn:1: BEGIN_ENVIRONMENT is indented: a section starts at the start of a line (the simulator "
                "would not find this one)"},
        // The simulator reads a vessel header into 256 bytes.
        BadCase{"long_vessel_header", kLongHeader,
                "bad.scn:2: a vessel header of 256 bytes; the simulator reads it into 256 bytes and would drop the "
                "rest of the ship list from here"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScenarioFile, Utf16AndNulBytesAreNamedForWhatTheyAre) {
    // The explicit lengths keep the NUL bytes, which building from a plain C string would stop at.
    // Text with NULs between its letters is named as UTF-16, with or without two other bytes in
    // front. A single NUL in 8-bit text is named with its line.
    const struct {
        std::string text, message;
    } cases[] = {
        {std::string("\xff\xfe" "B\0E\0G\0", 8),
         "bad.scn: the file is UTF-16 text; a scenario is 8-bit text (ASCII or UTF-8), as the simulator reads it"},
        {std::string("B\0E\0G\0", 6),
         "bad.scn: the file is UTF-16 text; a scenario is 8-bit text (ASCII or UTF-8), as the simulator reads it"},
        {std::string("BEGIN_SHIPS\nA\0:x\nEND\nEND_SHIPS\n", 30), "bad.scn:2: a NUL byte; a scenario is text"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(host::ScenarioFile::Parse("bad.scn", c.text, &error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(ScenarioFile, ASecondScriptLineWinsWithAWarning) {
    const host::ScenarioFile scn =
        Parse("BEGIN_ENVIRONMENT\n  Script T/first\n  Script T/second\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n");
    EXPECT_EQ(scn.ScriptName(), "T/second");
    EXPECT_EQ(scn.ScriptLine(), 3);
    EXPECT_THAT(scn.Warnings(), ::testing::ElementsAre("a.scn:3: a second Script line: only this one (T/second) runs, "
                                                       "not the one on line 2 (T/first)"));
}

TEST(ScenarioFile, NamesItsScriptAndTellsLinesTooLongForTheSimulatorsBuffer) {
    // "  RPOS 1 2 3 ; " is 15 bytes, so this line is 265 bytes long. The later line of two spaces
    // and 253 letters is 255 bytes and still fits.
    const std::string longLine = "  RPOS 1 2 3 ; " + std::string(250, 'x');
    const host::ScenarioFile scn =
        Parse("BEGIN_ENVIRONMENT\n  Script Quorvane/release\nEND_ENVIRONMENT\nBEGIN_SHIPS\nA:Carrier\n" + longLine +
              "\n  " + std::string(253, 'y') + "\nEND\nEND_SHIPS\n");
    EXPECT_EQ(scn.ScriptName(), "Quorvane/release");
    EXPECT_EQ(scn.ScriptLine(), 2);
    ASSERT_EQ(scn.Ships().size(), 1u);
    // 265 bytes do not fit 256 with the terminating zero; 255 do.
    ASSERT_EQ(scn.Ships()[0].longLines.size(), 1u);
    EXPECT_EQ(scn.Ships()[0].longLines[0].number, 6);
    EXPECT_EQ(scn.Ships()[0].longLines[0].bytes, longLine.size());
}

TEST(ScenarioFile, AnIndentedLineOfASectionTheHostDoesNotReadIsTextAsForTheSimulator) {
    // The indented BEGIN_MFD after END_SHIPS is not a section start, so its lines are copied
    // through as text. An environment section is still added, with the default snapshot's date
    // written as MJD 0.0000000000.
    const host::ScenarioFile scn = Parse("BEGIN_SHIPS\nEND_SHIPS\n  BEGIN_MFD Left\n  TYPE Orbit\n");
    EXPECT_EQ(scn.Render(host::ScenarioFile::Snapshot{}), "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 0.0000000000\n"
                                                          "END_ENVIRONMENT\n\nBEGIN_SHIPS\nEND_SHIPS\n  BEGIN_MFD Left\n"
                                                          "  TYPE Orbit\n");
}

TEST(ScenarioFile, WithoutAFocusASavedScenarioDropsItsFocusSection) {
    const host::ScenarioFile scn = Parse("BEGIN_FOCUS\n  Ship S\nEND_FOCUS\nBEGIN_SHIPS\nEND_SHIPS\n");
    // An empty focus means no focus section is written, even though the file had one.
    host::ScenarioFile::Snapshot none;
    none.mjd = 51544.5;
    EXPECT_EQ(scn.Render(none), "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5000000000\nEND_ENVIRONMENT\n\n"
                                "BEGIN_SHIPS\nEND_SHIPS\n");
    // The blank lines that set it apart go too: the save reads as a file
    // that never had the section (a run resumed from a save whose focus goes
    // later saves as the straight run does).
    const host::ScenarioFile spaced = Parse("BEGIN_ENVIRONMENT\n  Date MJD 5\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship S\n"
                                            "END_FOCUS\n\n\nBEGIN_SHIPS\nEND_SHIPS\n");
    // The two blank lines after END_FOCUS are dropped with it. An environment without a System
    // line gets only its date replaced, and no System line is added.
    EXPECT_EQ(spaced.Render(none), "BEGIN_ENVIRONMENT\n  Date MJD 51544.5000000000\nEND_ENVIRONMENT\nBEGIN_SHIPS\nEND_SHIPS\n");
}

TEST(ScenarioFile, AMissingFileIsNamed) {
    std::string error;
    // Load opens the file by the given path, and an unopenable path gives a message that starts
    // with that path and has no line number.
    EXPECT_FALSE(host::ScenarioFile::Load("/nonexistent/x.scn", &error));
    EXPECT_EQ(error, "/nonexistent/x.scn: cannot open the scenario file");
}

}  // namespace
