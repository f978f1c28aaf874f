// A mesh file read by the host's mesh reader; what it accepts holds only
// triangles whose corners exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/mesh_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string error;
    const auto mesh = host::MeshFile::Parse("fuzzed.msh", std::string(reinterpret_cast<const char *>(data), size), &error);
    if (!mesh) {
        if (error.empty()) fuzz::Finding("a mesh is refused without a message");
        return 0;
    }
    for (const host::MeshGroup &g : mesh->groups) {
        if (g.triangles.size() % 3 != 0) fuzz::Finding("a group's triangle list is no whole number of triangles");
        for (unsigned index : g.triangles)
            if (index >= g.vertices.size()) fuzz::Finding("a triangle names a vertex its group does not have");
    }
    return 0;
}
