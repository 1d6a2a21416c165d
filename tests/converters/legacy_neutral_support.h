// Shared pieces of the old-model neutral writer's tests: a scratch folder per test program, old
// records built field by field and stored, an empty model of a version opened as its converter
// opens it, and a written file cut into lines and blocks.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/legacy_lists.h"
#include "tests/support/tarko_child.h"

namespace Legacy {

inline const std::string LNEU_TEST_BIN = TARKO_BINARY_DIR;
inline const std::string LNEU_TEST_FIXTURE_WRITER = std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py";

// The folders LneuTestFolder made, removed with all they hold when the test program ends (not by
// the children of death tests, which leave by _Exit).
struct LneuTestFolders {
    std::vector<std::string> paths;
    pid_t owner = getpid();
    ~LneuTestFolders()
    {
        std::error_code ec;
        if (owner == getpid())
            for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
    }
};

// A scratch folder of this test program under TMPDIR (or /tmp), named by prefix and process.
inline std::string LneuTestFolder(const char* prefix)
{
    static LneuTestFolders made;
    const char* tmp = std::getenv("TMPDIR");
    const std::string d = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/" + prefix + std::to_string(getpid());
    std::filesystem::create_directories(d);
    if (std::find(made.paths.begin(), made.paths.end(), d) == made.paths.end()) made.paths.push_back(d);
    return d;
}

inline std::string LneuTestBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The CR LF lines of a written file's text.
inline std::vector<std::string> LneuTestLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The record lines of one block of a written file; "(no block)" when the file has none.
inline std::vector<std::string> LneuTestBlock(const std::vector<std::string>& lines, int32_t block)
{
    char id[16];
    std::snprintf(id, sizeof id, "%6d", block);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "   -1" || lines[i + 1] != id) continue;
        std::vector<std::string> out;
        for (size_t k = i + 2; k < lines.size() && lines[k] != "   -1"; ++k) out.push_back(lines[k]);
        return out;
    }
    return {"(no block)"};
}

// A record of an old layout built field by field.
struct LneuTestRec {
    std::vector<uint8_t> b;
    explicit LneuTestRec(int32_t size) : b(static_cast<size_t>(size), 0) {}
    template <typename T> LneuTestRec& Set(int32_t at, T v)
    {
        std::memcpy(b.data() + at, &v, sizeof v);
        return *this;
    }
    LneuTestRec& Text(int32_t at, const char* t)
    {
        std::memcpy(b.data() + at, t, std::strlen(t));
        return *this;
    }
};

inline void LneuTestPut(int32_t type, int32_t set, int32_t id, LneuTestRec& r)
{
    ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, type, 0, set, &id, r.b.data(), 0)) << type << ":" << set << ":" << id;
}

// An empty model file of the version (60, 50, 45 or 44) made by the fixture writer in folder,
// open as its converter opens it.
inline void LneuTestOpenEmpty(int32_t program, const std::string& folder, const std::string& path)
{
    const TarkoRun r =
        RunBuiltProgram("/usr/bin/python3", folder, {LNEU_TEST_FIXTURE_WRITER, std::to_string(program), path});
    ASSERT_EQ(r.status, 0) << r.err;
    const DbVersion* v = Db_Version(program);
    for (int32_t t = 0; t < DB_MAX_TYPES; ++t) {
        if (v->sizes[t] != 0) Db_SetRecordSize(t, v->sizes[t]);
    }
    ASSERT_TRUE(Db_OpenFile(v, path.c_str()));
    Lists_UseOldModel(true);
}

// What dbtool lists of the plate that the tests save in each version's layout, after its title.
inline const std::string LNEU_TEST_PLATE_ENTITIES =
    "material 1 E=210000000000 nu=0.3 title=\"Steel\"\n"
    "property 1 PLATE 1 0.01 title=\"Plate\"\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "point 1 2 0 0\npoint 2 2 1 0\n"
    "line 1 1 2\n"
    "element 1 PLATE Quad4 1 1 2 3 4\n"
    "loadset 1 title=\"Push\"\nload 1 force 3 - - -100\n"
    "constraintset 1 title=\"Fixed\"\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
    "group 1 title=\"Plate group\"\n"
    "outputset 1 title=\"Static\"\n"
    "outputvector 1 1 1 nodal title=\"Total Translation\"\noutputvalue 1 1 3 0.25\n";

// The built modconv_NN (program) run on name.mod in dir, which must leave nothing in its
// temporary folder; its neutral file read by the main reader into new.mod; dbtool's listing of
// the entities of new.mod.
inline std::string LneuTestConvertAndList(int32_t program, const std::string& dir, const std::string& name)
{
    std::filesystem::create_directories(dir + "/temp");
    const std::string converter = LNEU_TEST_BIN + "/modconv_" + std::to_string(program);
    const TarkoRun conv = RunBuiltProgram(converter, dir, {"-DIG", "8", name + ".mod"}, dir + "/temp");
    EXPECT_EQ(conv.status, 0) << conv.out << conv.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    const TarkoRun read = RunBuiltProgram(LNEU_TEST_BIN + "/tools/neutool", dir, {"read", "new.mod", name + ".neu"});
    EXPECT_EQ(read.status, 0) << read.out << read.err;
    const TarkoRun dump = RunBuiltProgram(LNEU_TEST_BIN + "/tools/dbtool", dir, {"dump", "new.mod", "--entities"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.out;
}

// tarko run on a program file that opens the old model file name in dir with File Open (the
// conversion question answered Yes) and lists the model's information. The run must end with
// status 0, without running out of input or reporting errors, and list the plate's four nodes
// and its element; what it printed.
inline std::string LneuTestOpenInTarko(const std::string& dir, const std::string& name)
{
    std::ofstream(dir + "/open_old.prg", std::ios::binary) << "{~1002}" << name << "<OK>#OPT(Y)<OK>\r\n{~1572}\r\n";
    const TarkoRun run = RunTarko(dir, {"-NOSPL", "-P", "open_old.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("4 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Node                              1        4        4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Element                           1        1        1"), std::string::npos) << run.out;
    return run.out;
}

}  // namespace Legacy
