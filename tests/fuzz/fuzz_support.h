// What the fuzz targets share: a private working folder, the build tree's
// installation (its modules loaded once for the whole process), and the road
// a scenario text takes through the program: load, create the vessels with
// the real modules, play the events, step, save, and load the saved text
// again, which must save the same.
#ifndef QUORVANE_TESTS_FUZZ_FUZZ_SUPPORT_H
#define QUORVANE_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program/command_line.h"

namespace fuzz {

// Moves into a fresh folder of its own below the system's temporary folder
// (events of a scenario write there) and keeps the tree's modules loaded.
// Every target calls it first; later calls do nothing.
void SetUp();

// The build tree: an installation with the modules and class files.
const std::string &BuildRoot();

// Writes a whole file; aborts when it cannot, which is no finding.
void WriteFile(const std::string &path, const std::string &text);
std::string ReadFile(const std::string &path);

// Fails the run with a message: a finding.
[[noreturn]] void Finding(const std::string &message);

// Runs the scenario program once; false with its message when it refuses.
// QUORVANE_FUZZ_VERBOSE=1 shows the message. The host's log is emptied after.
bool RunScenario(const host::RunOptions &options, std::string *error);

// The road's first run: the scenario in the tree at root, three steps of
// 1 s, quiet, saved to the file save.
host::RunOptions RoadOptions(const std::string &scenario, const std::string &root, const std::string &save);

// Runs a scenario text for a few steps of 1 s and saves it; when that
// succeeds, the saved text must load and save again unchanged, and the run
// resumed from it must end where the straight run of both halves ends.
void ScenarioRoad(const std::string &text);

// Where two saved scenarios differ, or nothing when they do not: positions,
// velocities, attitudes and the date to a relative 1e-9 (the clock's sum and
// the angles a save writes round in the last digits), every other word exactly.
std::string SavedDifference(const std::string &a, const std::string &b);

// The input as lines (any of \n, \r\n), at most maxLines of them.
std::vector<std::string> Lines(const std::uint8_t *data, std::size_t size, std::size_t maxLines);

// A folder of the build tree shown at another place: a link to it, or a
// copy where the system makes no symbolic links (Windows without the
// privilege, Wine).
void ShowFolder(const std::string &from, const std::string &at);

}  // namespace fuzz

#endif
