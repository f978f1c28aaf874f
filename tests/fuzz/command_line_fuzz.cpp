// quorvane-sim's command line: the input's NUL-separated parts are the
// arguments. What the parser accepts is a run that ends: a step within its
// bounds and a bounded number of steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "program/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> args = {"quorvane-sim"};
    std::string arg;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<const char *> argv;
    for (const std::string &a : args) argv.push_back(a.c_str());

    host::RunOptions options;
    std::string error;
    if (!host::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error)) {
        if (error.empty()) fuzz::Finding("a command line is refused without a message");
        return 0;
    }
    if (!(options.dt >= host::kMinStep && options.dt <= host::kMaxStep)) fuzz::Finding("a step outside its bounds");
    if (options.hasUntil && !(options.until >= 0 && options.until / options.dt <= host::kMaxStepCount))
        fuzz::Finding("a run without a bounded number of steps");
    if (options.scenario.empty() && !options.help && !options.version) fuzz::Finding("a run without a scenario");
    if (options.hasTraceEvery && !options.traceEveryStep && !(options.traceEvery > 0))
        fuzz::Finding("a trace interval that is no positive number");
    return 0;
}
