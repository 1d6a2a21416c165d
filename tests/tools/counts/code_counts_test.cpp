// The code counts (tools/code_counts.py): a tree with one planted case of each count reports 1 for
// each and names the place; the same forms in tests/, in comments or inside core/ are not counted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The source tree supplies just the script; the tree it counts is the root each test passes, so
// the results don't depend on the real sources.
const std::string kCountsSource = TARKO_SOURCE_DIR;

// Standard error is merged into the text, so a Python traceback shows up in the failure message
// and breaks the exact comparisons. extra stays unquoted so that "--list name" reaches the script
// as two arguments. If the pipe can't be opened the result is empty, which none of the
// expectations accept.
std::string RunCodeCounts(const fs::path& root, const std::string& extra = "")
{
    const std::string cmd =
        "/usr/bin/python3 '" + kCountsSource + "/tools/code_counts.py' '" + root.string() + "' " + extra + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

void WriteCountsFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // script reads the tree.
    std::ofstream(path) << text;
}

TEST(CodeCounts, EachPlantedCaseIsCountedOnceAndNamed)
{
    const fs::path root = fs::temp_directory_path() / ("tarko_counts_" + std::to_string(getpid()));
    // A failed ASSERT leaves the test before its final cleanup; a folder left that way under a
    // reused process ID would add to the counts.
    fs::remove_all(root);
    WriteCountsFile(root / "mesh/reader.cpp", "void Read()\n{\n    Db_AccessRecord(1, 2, 3, 4, 0, 0, 0);\n"
                                              "    // Db_AccessRecord( in a comment\n}\n");
    // The same call under core/ and tests/ must not count: either one would raise the 1 expected
    // below to 2.
    WriteCountsFile(root / "core/db.cpp", "void Own()\n{\n    Db_AccessRecord(1, 2, 3, 4, 0, 0, 0);\n}\n");
    WriteCountsFile(root / "tests/mesh/reader_test.cpp", "void T()\n{\n    Db_AccessRecord(1, 2, 3, 4, 0, 0, 0);\n}\n");
    WriteCountsFile(root / "app/menu.cpp",
                    "bool Geom_RunMenuCommand(int id)\n{\n    switch (id) {\n    case 1326:\n"
                    "        return true;\n    case CMD_NAMED:\n        return false;\n    }\n    return false;\n}\n");
    WriteCountsFile(root / "interfaces/deck.cpp", "bool Static(int at) { return at == 20 || at == ANALYSIS_MODES; }\n");
    WriteCountsFile(root / "loads/a.cpp", "enum { MSG_NO_LOADS = 11001 };\n");
    // 11001 has a different name in each file, so the match is by value; 11002 stands in one file
    // and must not count.
    WriteCountsFile(root / "results/b.cpp", "enum { MSG_NONE_FOUND = 11001, MSG_ONLY_HERE = 11002 };\n");
    std::string longBody = "void Long()\n{\n";
    for (int i = 0; i < 151; i++) longBody += "    Step();\n";
    WriteCountsFile(root / "geometry/long.cpp", longBody + "}\nvoid Short()\n{\n    Step();\n}\n");

    const std::string out = RunCodeCounts(root);
    for (const char* name : {"db_access_outside_core", "numeric_dispatch_cases", "raw_analysis_comparisons",
                             "messages_defined_twice", "functions_over_150_lines"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(out.find(std::string(name) + " "), std::string::npos) << out;
        const size_t at = out.find(name);
        // This must come before the next line, which computes an offset from at.
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(std::stoi(out.substr(out.find_first_not_of(' ', at + std::string(name).size()))), 1) << out;
    }
    EXPECT_EQ(RunCodeCounts(root, "--list db_access_outside_core"), "mesh/reader.cpp:3\n");
    EXPECT_EQ(RunCodeCounts(root, "--list numeric_dispatch_cases"), "app/menu.cpp:4\n");
    EXPECT_EQ(RunCodeCounts(root, "--list messages_defined_twice"), "11001 in loads/a.cpp results/b.cpp\n");
    EXPECT_EQ(RunCodeCounts(root, "--list functions_over_150_lines"), "geometry/long.cpp:1 Long (153 lines)\n");
    fs::remove_all(root);
}

TEST(CodeCounts, AStringNumberNamedInTwoFilesIsCountedWhateverItsPrefix)
{
    // a resource string (20000 and up) under a title, prompt or label name, bare or after a subsystem
    // prefix, counts as a message number; a control ID or a small count with such a name does not
    const fs::path root = fs::temp_directory_path() / ("tarko_counts_strings_" + std::to_string(getpid()));
    fs::remove_all(root);
    // 20272 appears under three names in three files. 20958 is here once in code; its repeats
    // stand in a comment and under tests/, so it must not be listed.
    WriteCountsFile(root / "mesh/a.cpp", "constexpr int32_t TITLE_SELECT = 20272, LABEL_SIZE = 20958;\n");
    WriteCountsFile(root / "loads/b.cpp", "enum { STR_NODAL_SELECT = 20272, IDC_BAR = 20001 };\n");
    WriteCountsFile(root / "interfaces/c.h",
                    "enum : int32_t {\n    NAS_PROMPT_SELECT = 20272,  // \" - Select\"\n};\n");
    // 20001 is also the control ID IDC_BAR, which doesn't make a second message, and 25 repeats in
    // views/e.cpp but is below the string range.
    WriteCountsFile(root / "app/d.cpp", "constexpr int32_t STR_CAPTION = 20001, TITLE_CHARS = 25;\n");
    WriteCountsFile(root / "views/e.cpp", "constexpr int32_t TITLE_KEPT = 25;  // LABEL_SIZE = 20958\n");
    WriteCountsFile(root / "tests/mesh/a_test.cpp", "constexpr int32_t LABEL_SIZE = 20958;\n");

    // The files come in path order, not in the order they were written above.
    EXPECT_EQ(RunCodeCounts(root, "--list messages_defined_twice"), "20272 in interfaces/c.h loads/b.cpp mesh/a.cpp\n");
    fs::remove_all(root);
}

}  // namespace
