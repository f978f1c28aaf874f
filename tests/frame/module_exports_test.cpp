// Each module exports exactly its four entry points: two modules loaded into
// one process must never share module-wide state through an exported symbol.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/host_fixture.h"
#include "support/library_exports.h"
#include "system/dynamic_library.h"

namespace {

class ModuleExports : public ::testing::TestWithParam<const char *> {
protected:
    std::string Path() const { return testing_support::BuildRoot() + "/Modules/" + GetParam() + host::kLibrarySuffix; }
};

TEST_P(ModuleExports, DefineExactlyTheFourEntryPoints) {
    const std::set<std::string> expected = {"ovcInit", "ovcExit", "ModuleDate", "GetModuleVersion"};
    EXPECT_EQ(testing_support::ExportedNames(Path()), expected) << Path();
}

#if defined(_WIN32)
TEST_P(ModuleExports, AreBuiltForTheHostsArchitecture) {
    const unsigned expected = sizeof(void *) == 8 ? 0x8664 : 0x14C;  // x86-64, x86
    EXPECT_EQ(testing_support::PeMachine(Path()), expected) << Path();
}
#endif

INSTANTIATE_TEST_SUITE_P(AllModules, ModuleExports, ::testing::Values("quorvane_odd", "quorvane_even", "quorvane_stack"));

// The readers themselves: a file of neither kind, or a damaged one, has no
// exports rather than reading past its end.
TEST(LibraryExportReaders, ReadNothingFromOtherFiles) {
    const std::string path = testing_support::BuildRoot() + "/Config/Vessels/quorvane_odd.cfg";
    EXPECT_TRUE(testing_support::PeExportedNames(path).empty());
    EXPECT_TRUE(testing_support::ElfExportedNames(path).empty());
    EXPECT_EQ(testing_support::PeMachine(path), 0u);
    EXPECT_TRUE(testing_support::ExportedNames(testing_support::BuildRoot() + "/no such file").empty());
}

}  // namespace
