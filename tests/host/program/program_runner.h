// Runs the built quorvane-sim in a folder and collects what it said.
#ifndef QUORVANE_TESTS_HOST_PROGRAM_PROGRAM_RUNNER_H
#define QUORVANE_TESTS_HOST_PROGRAM_PROGRAM_RUNNER_H

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out, err;  // lines end in "\n" (CR LF in the program's text output on Windows)
};

// A program run with these arguments in the folder given; its path without
// the ".exe" that Windows' programs bear (it is added there).
ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &folder);

// The program at the root of the build tree, run with these arguments in the
// folder given.
ProgramResult RunQuorvaneSim(const std::vector<std::string> &args, const std::string &folder);

// The full path of a program of the build tree ("quorvane-sim" gains ".exe"
// on Windows).
std::string BuiltProgram(const std::string &name);

// A program started and not yet waited for, so that a test can interrupt it
// as a user would. Its output goes nowhere.
class RunningProgram {
public:
    RunningProgram(const std::string &program, const std::vector<std::string> &args, const std::string &folder);
    ~RunningProgram();  // ends the program if it still runs
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // The user's interruption: the signal given on POSIX; on Windows Ctrl-C
    // in the program's console (which it has of its own).
    void Interrupt(int signal);
    // The exit status as ProgramResult has it.
    int Wait();

    struct Process;  // the system's record of it

private:
    std::unique_ptr<Process> process_;
};

}  // namespace testing_support

#endif
