/*
 * Runs built programs as child processes for the tests: on Windows through CreateProcessW, on
 * POSIX through fork and execv. RunProgram sends standard output and standard error into two fresh
 * temporary files, waits for the exit status, then reads each file back with Slurp, which deletes
 * it. RunningProgram instead keeps the started process, with both outputs sent to the null device,
 * so that a test can interrupt it and then wait for it. Start, Wait, End and Interrupt are written
 * once per platform over the same Process record. Its waited flag makes a process be collected
 * only once, whichever of Wait and End comes first.
 */
#include "program_runner.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/host_fixture.h"
#include "system/file_system.h"

#if defined(_WIN32)
#include "host_interface.h"
#include "system/system_text.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

namespace {

// A new, empty file in the system's temporary folder.
std::string TemporaryFile() {
    // Static and atomic so that names differ across calls and threads of this process; the process
    // id in the name keeps them apart from other test processes.
    static std::atomic<unsigned> counter{0};
    // When CreateNewFile returns null, the next counter value is tried; after 100 names in a row
    // fail, the caller gets an exception.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quorvane-output-" + std::to_string(host::ProcessId()) + "-" +
                                   std::to_string(counter++)))
                                     .u8string();
        if (std::FILE *f = host::CreateNewFile(path, nullptr)) {
            // Only the empty file is kept: the POSIX Start opens it again without O_CREAT, so it
            // must already exist when the program starts.
            std::fclose(f);
            return path;
        }
    }
    throw std::runtime_error("cannot make a temporary file");
}

std::string Slurp(const std::string &path) {
    std::ostringstream text;
    {
        std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
        text << in.rdbuf();
    }
    host::RemoveFile(path);
#if defined(_WIN32)
    // The program writes text: its lines end in CR LF here. Compared as lines.
    std::string lines;
    const std::string raw = text.str();
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) lines += raw[i];
    return lines;
#else
    return text.str();
#endif
}

#if defined(_WIN32)

// One argument as the C run-time library splits a command line again:
// quoted, with backslashes doubled only where they precede a quote.
std::wstring Quoted(const std::wstring &arg) {
    std::wstring q = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(backslashes * 2, L'\\');
    return q + L"\"";
}

}  // namespace

// The Windows record: the process and thread handles filled in by CreateProcessW, which Wait
// closes once it has read the exit code.
struct RunningProgram::Process {
    PROCESS_INFORMATION info = {};
    // Set once the status has been collected; later calls to Wait and End then only return it.
    bool waited = false;
    DWORD status = 0;
};

namespace {

// Starts a program with its output in the files given (created or emptied);
// with a console of its own when it is to be interrupted.
std::unique_ptr<RunningProgram::Process> Start(const std::string &program, const std::vector<std::string> &args,
                                               const std::string &folder, const std::string &outPath,
                                               const std::string &errPath, bool interruptible) {
    // The program's path is also the first word of the command line, which the child reads as its
    // argv[0].
    std::wstring commandLine = Quoted(host::Widened(program));
    for (const std::string &a : args) commandLine += L" " + Quoted(host::Widened(a));
    // Marks the two file handles as inheritable; CreateProcessW passes them on to the child
    // because its own inherit argument is TRUE as well.
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto open = [&](const std::string &path) {
        // CREATE_ALWAYS creates the file or empties it. The share flags leave the file open to
        // readers, writers and deletion while the child holds it.
        return CreateFileW(host::Widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE out = open(outPath), err = open(errPath);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    auto process = std::make_unique<RunningProgram::Process>();
    // The && skips CreateProcessW when either file failed to open; the error then comes from the
    // failed open.
    const BOOL started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(host::Widened(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                        interruptible ? CREATE_NEW_CONSOLE : 0, nullptr,
                                        host::Widened(folder).c_str(), &startup, &process->info);
    // The child holds inherited copies of these handles, so this process closes its own whether or
    // not the start succeeded.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    if (!started) throw std::runtime_error("cannot start " + program + ": " + host::LastErrorText());
    return process;
}

int Wait(RunningProgram::Process &process) {
    if (!process.waited) {
        // With INFINITE, a program that never ends blocks the test here.
        WaitForSingleObject(process.info.hProcess, INFINITE);
        GetExitCodeProcess(process.info.hProcess, &process.status);
        CloseHandle(process.info.hThread);
        CloseHandle(process.info.hProcess);
        process.waited = true;
    }
    return static_cast<int>(process.status);
}

void End(RunningProgram::Process &process) {
    // A program still running is terminated with exit code 1; Wait then collects that code and
    // closes the handles.
    if (!process.waited) TerminateProcess(process.info.hProcess, 1);
    Wait(process);
}

// Ctrl-C as the user presses it in the program's console: this process joins
// that console for the moment, ignoring the event itself. (Ctrl-C cannot be
// sent to a process group of its own, and Wine delivers no Ctrl-Break
// between processes without a console.)
void Interrupt(RunningProgram::Process &process, int /*signal*/) {
    // A process can be attached to only one console, so this process leaves its own before it
    // joins the program's.
    FreeConsole();
    if (!AttachConsole(process.info.dwProcessId))
        throw std::runtime_error("cannot reach the program's console: " + host::LastErrorText());
    SetConsoleCtrlHandler(nullptr, TRUE);
    // Process group 0 sends the event to every process on the console: the program and this
    // process, which ignores it.
    const BOOL sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    // The error text is taken now, before the calls below can replace the last error.
    const std::string why = sent ? "" : host::LastErrorText();
    WaitForSingleObject(process.info.hProcess, 30000);  // before leaving the console it shares
    FreeConsole();
    // Back to the console this process had, else every program it starts
    // later would get a console (and a console host holding its files) of
    // its own.
    AttachConsole(ATTACH_PARENT_PROCESS);
    // Restores this process's normal Ctrl-C handling, undoing the call made before the event.
    SetConsoleCtrlHandler(nullptr, FALSE);
    if (!sent) throw std::runtime_error("cannot send Ctrl-C: " + why);
}

// Both outputs of a RunningProgram go here, because nothing reads them.
const char kNullDevice[] = "NUL";

#else

}  // namespace

// The POSIX record: the child's pid, which stays -1 until fork succeeds.
struct RunningProgram::Process {
    pid_t pid = -1;
    bool waited = false;
    int status = 0;
};

namespace {

std::unique_ptr<RunningProgram::Process> Start(const std::string &program, const std::vector<std::string> &args,
                                               const std::string &folder, const std::string &outPath,
                                               const std::string &errPath, bool /*interruptible*/) {
    // The program path becomes argv[0]. argv points into words, which stays alive in the child
    // until execv replaces it.
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    auto process = std::make_unique<RunningProgram::Process>();
    process->pid = ::fork();
    if (process->pid < 0) throw std::runtime_error("cannot start the program");
    // Child side. It exits with 126 when a file or the folder cannot be opened, and with 127 when
    // execv fails, so the parent sees these as statuses rather than the test seeing an exception.
    // _exit skips the atexit handlers and stream flushes copied from the parent.
    if (process->pid == 0) {
        // No O_CREAT: the files already exist, made by TemporaryFile or being the null device.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
        if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return process;
}

int Wait(RunningProgram::Process &process) {
    if (!process.waited) {
        int status = 0;
        ::waitpid(process.pid, &status, 0);
        // A program killed by a signal reports 128 plus its number. Example: SIGKILL, 9, gives
        // 137.
        process.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        process.waited = true;
    }
    return process.status;
}

void End(RunningProgram::Process &process) {
    // SIGKILL cannot be caught or ignored, so the waitpid in Wait returns.
    if (!process.waited) ::kill(process.pid, SIGKILL);
    Wait(process);
}

// The signal goes to this pid alone, not to processes it started.
void Interrupt(RunningProgram::Process &process, int signal) { ::kill(process.pid, signal); }

const char kNullDevice[] = "/dev/null";

#endif

}  // namespace

// RunningProgram's constructor adds no ".exe", so its callers need the full name this returns.
std::string BuiltProgram(const std::string &name) {
#if defined(_WIN32)
    return BuildRoot() + "/" + name + ".exe";
#else
    return BuildRoot() + "/" + name;
#endif
}

RunningProgram::RunningProgram(const std::string &program, const std::vector<std::string> &args,
                               const std::string &folder)
    : process_(Start(program, args, folder, kNullDevice, kNullDevice, true)) {}

// Kills the program unless Wait already collected it, so a test that stops early leaves no process
// running.
RunningProgram::~RunningProgram() { End(*process_); }

void RunningProgram::Interrupt(int signal) { testing_support::Interrupt(*process_, signal); }

int RunningProgram::Wait() { return testing_support::Wait(*process_); }


ProgramResult RunQuorvaneSim(const std::vector<std::string> &args, const std::string &folder) {
    return RunProgram(BuildRoot() + "/quorvane-sim", args, folder);
}

ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &folder) {
#if defined(_WIN32)
    const std::string file = program + ".exe";
#else
    // A reference is enough: the path is used only within this call.
    const std::string &file = program;
#endif
    const std::string outPath = TemporaryFile(), errPath = TemporaryFile();
    ProgramResult r;
    // The process is started, waited for and freed within this statement. Both files are read only
    // after the program has exited, so they hold all of its output.
    r.status = Wait(*Start(file, args, folder, outPath, errPath, false));
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

}  // namespace testing_support
