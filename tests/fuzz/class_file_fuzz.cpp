// A class file in an installation tree whose modules are the build's: read,
// a vessel of the class created (with its module if it names one of them),
// set up, stepped and destroyed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/installation.h"
#include "fuzz_support.h"
#include "world/host_log.h"
#include "world/simulation.h"

namespace {

const std::string &Tree() {
    static const std::string tree = [] {
        fuzz::SetUp();
        const std::filesystem::path root = std::filesystem::current_path() / "class_tree";
        std::filesystem::create_directories(root / "Config" / "Vessels");
        fuzz::ShowFolder(fuzz::BuildRoot() + "/Modules", (root / "Modules").string());
        return root.string();
    }();
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string root = Tree();
    fuzz::WriteFile(root + "/Config/Vessels/Fuzzed.cfg", std::string(reinterpret_cast<const char *>(data), size));
    {
        host::Simulation sim;
        const host::Installation installation(root);
        sim.SetClassResolver(installation.Resolver());
        std::string error;
        host::SimVessel *v = sim.CreateVessel("Fuzzed", "Fuzzed", nullptr, &error);
        if (v == nullptr) {
            if (error.empty()) fuzz::Finding("a class is refused without a message");
        } else if (sim.FinishCreation(&error)) {
            v->SetRelPos(_V(0, 6921000, 0));
            v->SetRelVel(_V(0, 0, 7589));
            for (int k = 0; k < 3; ++k) sim.Step(1);
        }
    }
    host::HostLog::Instance().Clear();
    return 0;
}
