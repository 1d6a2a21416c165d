// Loading a library beside the program and binding its entry table by number.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/lib/library.h"

namespace {

// Loads libtetmesh.so by its absolute path beside the program, binds its functions by number and
// calls the first, which must report version 7.1. The second test covers the refusals.
TEST(Library, LoadsTheMesherBesideTheProgramAndBindsItsTable)
{
    char path[4096];
    ASSERT_TRUE(Lib_PathBesideProgram("libtetmesh.so", path, sizeof path));
    EXPECT_EQ(path[0], '/');
    LibHandle lib = Lib_Load(path);
    ASSERT_NE(lib, nullptr) << Lib_LastError();
    // Entry numbers start at 1, so entries[0] holds number 1; numbers 0 and 4 have no entry.
    LibEntry entries[3];
    EXPECT_EQ(Lib_BindEntries(lib, entries, 3), 0);
    double version = 0;
    auto versionFn = reinterpret_cast<uint8_t (*)(double*)>(entries[0]);
    EXPECT_NE(versionFn(&version), 0);
    EXPECT_EQ(version, 7.1);
    EXPECT_EQ(Lib_Entry(lib, 0), nullptr);
    EXPECT_EQ(Lib_Entry(lib, 4), nullptr);
    LibEntry four[4];
    EXPECT_EQ(Lib_BindEntries(lib, four, 4), 4);  // the missing number is named
    Lib_Unload(lib);
}

TEST(Library, RefusesRelativePathsAndMissingFiles)
{
    EXPECT_EQ(Lib_Load("libtetmesh.so"), nullptr);
    EXPECT_EQ(Lib_Load(nullptr), nullptr);
    EXPECT_EQ(Lib_Load("/nonexistent/libnothing.so"), nullptr);
    EXPECT_STRNE(Lib_LastError(), "");
    // Eight bytes can't hold even the 13 characters of the file name.
    char path[8];
    EXPECT_FALSE(Lib_PathBesideProgram("libtetmesh.so", path, sizeof path));
    char full[4096];
    EXPECT_FALSE(Lib_PathBesideProgram("../x.so", full, sizeof full));
}

}  // namespace
