// Event lines as an events file, a scenario's section or --event give them.
// An event that is read writes back as a line that reads as the same event.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/event_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<host::ScenarioLine> lines;
    int number = 0;
    for (const std::string &text : fuzz::Lines(data, size, 256)) lines.push_back({++number, text});
    for (host::EventFiles files : {host::EventFiles::Anywhere, host::EventFiles::WorkingFolderOnly}) {
        std::vector<host::ScriptEvent> events;
        std::string error;
        if (!host::ParseEventLines(lines, "fuzzed.events", files, &events, &error)) {
            if (error.empty()) fuzz::Finding("events are refused without a message");
            continue;
        }
        for (const host::ScriptEvent &e : events) {
            const std::string line = host::FormatEvent(e, 0);
            host::ScriptEvent back;
            if (!host::ParseEvent(line, "again", files, &back, &error))
                fuzz::Finding("an event written as '" + line + "' does not read again: " + error);
            if (host::FormatEvent(back, 0) != line)
                fuzz::Finding("an event written as '" + line + "' reads as '" + host::FormatEvent(back, 0) + "'");
        }
    }
    return 0;
}
