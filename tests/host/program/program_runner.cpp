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
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quorvane-output-" + std::to_string(host::ProcessId()) + "-" +
                                   std::to_string(counter++)))
                                     .u8string();
        if (std::FILE *f = host::CreateNewFile(path, nullptr)) {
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

int Run(const std::string &program, const std::vector<std::string> &args, const std::string &folder,
        const std::string &outPath, const std::string &errPath) {
    std::wstring commandLine = Quoted(host::Widened(program));
    for (const std::string &a : args) commandLine += L" " + Quoted(host::Widened(a));
    SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto open = [&](const std::string &path) {
        return CreateFileW(host::Widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE out = open(outPath), err = open(errPath);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    const BOOL started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         CreateProcessW(host::Widened(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                        nullptr, host::Widened(folder).c_str(), &startup, &process);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    if (!started) throw std::runtime_error("cannot start " + program + ": " + host::LastErrorText());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

#else

int Run(const std::string &program, const std::vector<std::string> &args, const std::string &folder,
        const std::string &outPath, const std::string &errPath) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start the program");
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
        if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif

}  // namespace

ProgramResult RunQuorvaneSim(const std::vector<std::string> &args, const std::string &folder) {
    return RunProgram(BuildRoot() + "/quorvane-sim", args, folder);
}

ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &folder) {
#if defined(_WIN32)
    const std::string file = program + ".exe";
#else
    const std::string &file = program;
#endif
    const std::string outPath = TemporaryFile(), errPath = TemporaryFile();
    ProgramResult r;
    r.status = Run(file, args, folder, outPath, errPath);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

}  // namespace testing_support
