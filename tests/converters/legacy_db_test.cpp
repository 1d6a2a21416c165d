// The old model files' engine against files written by an independent fixture writer
// (legacy_fixture.py, from the file layout alone): single-node files byte for byte, placement,
// searches, page reuse, statistics and change log, eviction, and the four built converters.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/legacy_program.h"
#include "core/lists/id_list.h"
#include "tests/support/tarko_child.h"

namespace Legacy {
namespace {

const std::string LDB_BIN = TARKO_BINARY_DIR;
const std::string LDB_WRITER = std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py";

// The test process's own folder, removed when the process ends (not by the children of death
// tests, which leave by _Exit).
struct LdbFolder {
    std::string path;
    pid_t owner = 0;
    ~LdbFolder()
    {
        std::error_code ec;
        if (!path.empty() && owner == getpid()) std::filesystem::remove_all(path, ec);
    }
};

std::string LdbTestFolder()
{
    static LdbFolder folder;
    if (folder.path.empty()) {
        // Not from TEMP, which a test points at its scratch folder.
        const char* tmp = std::getenv("TMPDIR");
        folder.path = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/legacy_db_test_" + std::to_string(getpid());
        folder.owner = getpid();
    }
    std::filesystem::create_directories(folder.path);
    return folder.path;
}

std::string LdbBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void LdbWriteFixture(int32_t version, const std::string& out, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {LDB_WRITER, std::to_string(version), out};
    all.insert(all.end(), args.begin(), args.end());
    const TarkoRun r = RunBuiltProgram("/usr/bin/python3", LdbTestFolder(), all);
    ASSERT_EQ(r.status, 0) << r.err;
}

// The fixture writer's record bytes: ID, set, then (ID * 7 + set + k) & 255.
std::vector<uint8_t> LdbExpected(int32_t id, int32_t set, int32_t size)
{
    std::vector<uint8_t> b(static_cast<size_t>(size));
    for (int32_t k = 8; k < size; ++k) b[k] = static_cast<uint8_t>((id * 7 + set + k) & 255);
    std::memcpy(b.data(), &id, 4);
    std::memcpy(b.data() + 4, &set, 4);
    return b;
}

bool LdbOpen(int32_t version, const std::string& path)
{
    const DbVersion* v = Db_Version(version);
    for (int32_t t = 0; t < DB_MAX_TYPES; ++t) {
        if (v->sizes[t] != 0) Db_SetRecordSize(t, v->sizes[t]);
    }
    return Db_OpenFile(v, path.c_str());
}

struct LdbVersionCase {
    int32_t version;
    const char* point;  // the point's record size in that version
};
const LdbVersionCase kLdbVersions[] = {{60, "3=80"}, {50, "3=80"}, {45, "3=72"}, {44, "3=64"}};

TEST(LegacyDb, SingleNodeFileOfEveryVersionMatchesTheWriterByteForByte)
{
    for (const LdbVersionCase& c : kLdbVersions) {
        SCOPED_TRACE(c.version);
        const std::string dir = LdbTestFolder();
        const std::string expected = dir + "/one.mod", made = dir + "/made.mod";
        LdbWriteFixture(c.version, expected, {"--size", "7=72", "7:1:1"});
        LdbWriteFixture(c.version, made, {});
        ASSERT_TRUE(LdbOpen(c.version, made));
        Db_SetTracking(false, false);
        std::vector<uint8_t> node = LdbExpected(1, 1, 72);
        int32_t id = 1;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 7, 0, 1, &id, node.data(), 0));
        ASSERT_TRUE(Db_CloseFile(true));
        const std::string want = LdbBytes(expected);
        EXPECT_EQ(want.size(), static_cast<size_t>(Db_Version(c.version)->headerBlocks + 2) * DB_PAGE_SIZE);
        EXPECT_TRUE(LdbBytes(made) == want);
        // And the engine reads node 1 back from the writer's file.
        ASSERT_TRUE(LdbOpen(c.version, expected));
        std::vector<uint8_t> back(72);
        id = 1;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 1, &id, back.data(), 0));
        EXPECT_EQ(back, node);
        Db_CloseFile(false);
    }
}

TEST(LegacyDb, RecordsAndBlocksLieWhereTheLayoutPutsThem)
{
    // Directory records and cache groups by version: (version, block, directory page, record).
    struct Place {
        int32_t version;
        int64_t block, dir;
        int32_t record;
    };
    const Place places[] = {{60, 127, 126, 0}, {60, 125, 3, 121}, {50, 127, 126, 0},
                            {45, 126, 125, 0}, {45, 124, 2, 121}, {44, 126, 125, 0}};
    for (const Place& p : places) {
        int64_t dir;
        int32_t rec;
        Db_DirPlace(Db_Version(p.version), p.block, &dir, &rec);
        EXPECT_EQ(dir, p.dir) << p.version << " " << p.block;
        EXPECT_EQ(rec, p.record) << p.version << " " << p.block;
    }
    EXPECT_TRUE(Db_IsDirBlock(Db_Version(60), 126));
    EXPECT_TRUE(Db_IsDirBlock(Db_Version(45), 125));
    EXPECT_FALSE(Db_IsDirBlock(Db_Version(45), 126));
    EXPECT_EQ(Db_GroupStart(Db_Version(45), 21), 2);
    EXPECT_EQ(Db_GroupStart(Db_Version(44), 22), 22);
    EXPECT_EQ(Db_GroupStart(Db_Version(60), 22), 3);
    EXPECT_EQ(Db_GroupStart(Db_Version(60), 23), 23);

    // Records whose page boundaries differ by version, read from the writer's files.
    struct Rec {
        int32_t version, type, size, id;
    };
    const Rec recs[] = {{60, 7, 72, 27}, {60, 7, 72, 28}, {44, 3, 64, 31}, {44, 3, 64, 30},
                        {45, 3, 72, 28}, {50, 4, 64, 31}, {50, 4, 64, 30}, {60, 4, 168, 12}};
    for (const Rec& r : recs) {
        SCOPED_TRACE(std::to_string(r.version) + " type " + std::to_string(r.type) + " id " + std::to_string(r.id));
        EXPECT_EQ(Db_Version(r.version)->sizes[r.type], r.size);
        const std::string path = LdbTestFolder() + "/place.mod";
        const std::string size = std::to_string(r.type) + "=" + std::to_string(r.size);
        LdbWriteFixture(r.version, path, {"--size", size, std::to_string(r.type) + ":1:" + std::to_string(r.id)});
        ASSERT_TRUE(LdbOpen(r.version, path));
        std::vector<uint8_t> back(static_cast<size_t>(r.size));
        int32_t id = r.id;
        EXPECT_TRUE(Db_AccessOldRecord(DB_OP_READ, r.type, 0, 1, &id, back.data(), 0));
        EXPECT_EQ(back, LdbExpected(r.id, 1, r.size));
        id = r.id == 1 ? 2 : 1;
        EXPECT_FALSE(Db_AccessOldRecord(DB_OP_READ, r.type, 0, 1, &id, back.data(), 0));
        Db_CloseFile(false);
    }
}

TEST(LegacyDb, ManyPagesSearchesReuseAndChangeLog)
{
    for (const LdbVersionCase& c : kLdbVersions) {
        SCOPED_TRACE(c.version);
        const std::string path = LdbTestFolder() + "/many.mod";
        // 4000 nodes: 149 pages, past the second directory page.
        LdbWriteFixture(
            c.version, path,
            {"--size", "7=72", "--size", c.point, "7:1:1-27", "7:1:1000-4972", "7:2:1-5", "7:3:1", "3:1:1-5"});
        ASSERT_TRUE(LdbOpen(c.version, path));
        const DbVersion* v = Db_Version(c.version);
        Db_SetTracking(true, true);
        std::vector<uint8_t> buf(72);
        int32_t read = 0;
        for (int32_t id = 0; Db_AccessOldRecord(DB_OP_READ, 7, 1, 1, &id, buf.data(), 0);) {
            ASSERT_EQ(buf, LdbExpected(id, 1, 72)) << id;
            ++read;
        }
        EXPECT_EQ(read, 27 + 3973);
        EXPECT_GT(Db_FileBlocks(), DB_DIR_STRIDE + 3);  // past the second directory page
        EXPECT_EQ(Db_NextId(0, 7, 1, 1, 27, 1), 1000);
        EXPECT_EQ(Db_NextId(0, 7, 2, 1, 1000, 1), 27);
        EXPECT_EQ(Db_NextId(1, 3, 3, 1, 1, 1), 6);
        EXPECT_EQ(Db_NextId(1, 3, 3, 9, 1, 1), 1);
        EXPECT_EQ(Db_NextId(0, 7, 4, 1, 0, 1), 0);
        EXPECT_EQ(Db_NextId(0, 7, 2, 1, 2147483647, 1), 4972);
        EXPECT_EQ(Db_NextId(1, 7, 1, 1, DB_MAX_ID, 1), DB_NONE_UP);
        EXPECT_EQ(Db_NextSet(1, 7, 3, 1), 4);
        EXPECT_EQ(Db_NextSet(0, 7, 1, 1), 2);
        EXPECT_EQ(Db_NextSet(0, 7, 1, 3), DB_NONE_UP);
        EXPECT_EQ(Db_NextSet(1, 3, 3, 2), 2);

        // A partial write keeps the rest of the record.
        int32_t id = 5;
        uint8_t two[2] = {0xEE, 0xEE};
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 7, 0, 2, &id, two, 2));
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 2, &id, buf.data(), 0));
        std::vector<uint8_t> want = LdbExpected(5, 2, 72);
        want[0] = want[1] = 0xEE;
        EXPECT_EQ(buf, want);

        // A point write enters the change log; a scratch-list write does not.
        const int32_t before = Db_ChangeCounter();
        id = 6;
        std::vector<uint8_t> point(static_cast<size_t>(v->sizes[3]), 1);
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 3, 0, 1, &id, point.data(), 0));
        EXPECT_EQ(Db_ChangeCounter(), before + 1);
        uint8_t entry[16];
        int32_t counter = Db_ChangeCounter();
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, v->changeLogType, 0, 1, &counter, entry, 0));
        int32_t logged[3];
        std::memcpy(logged, entry, 12);
        EXPECT_EQ(logged[0], 3);
        EXPECT_EQ(logged[2], 6);
        EXPECT_EQ(entry[12], 0);
        const int32_t list = c.version == 60 ? 78 : c.version == 50 ? 75 : 57;
        id = 1;
        uint8_t bits[4] = {1, 0, 0, 0};
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, list, 0, 99999999, &id, bits, 0));
        EXPECT_EQ(Db_ChangeCounter(), before + 1);
        int32_t count;
        std::memcpy(&count, Db_Header() + v->offCount + 4 * 3, 4);
        EXPECT_EQ(count, 6);

        // Deleting the last record of a page frees it; the next new page reuses its block.
        const int64_t blocks = Db_FileBlocks();
        id = 1;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_DELETE, 7, 0, 3, &id, nullptr, 0));
        EXPECT_TRUE(Db_AccessOldRecord(DB_OP_DELETE, 7, 0, 2, &id, nullptr, 0));
        id = 20;
        EXPECT_TRUE(Db_AccessOldRecord(DB_OP_DELETE, 7, 0, 2, &id, nullptr, 0));  // a clear bit
        id = 9000;
        EXPECT_FALSE(Db_AccessOldRecord(DB_OP_DELETE, 7, 0, 1, &id, nullptr, 0));  // no such page
        EXPECT_FALSE(Db_RecordExists(7, 3, 1));
        EXPECT_EQ(Db_NextSet(0, 7, 1, 2), DB_NONE_UP);
        id = 77;
        std::vector<uint8_t> node = LdbExpected(77, 9, 72);
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 7, 0, 9, &id, node.data(), 0));
        EXPECT_EQ(Db_FileBlocks(), blocks);
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 9, &id, buf.data(), 0));
        EXPECT_EQ(buf, node);
        ASSERT_TRUE(Db_CloseFile(true));

        // What was written is in the file for a fresh open.
        ASSERT_TRUE(LdbOpen(c.version, path));
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 9, &id, buf.data(), 0));
        EXPECT_EQ(buf, node);
        id = 4972;
        EXPECT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 1, &id, buf.data(), 0));
        Db_CloseFile(false);
    }
}

TEST(LegacyDb, GeometryLinkListsFillCoreBitSetsOverTheOldModel)
{
    const std::string path = LdbTestFolder() + "/links.mod";
    LdbWriteFixture(60, path, {});
    ASSERT_TRUE(LdbOpen(60, path));
    Lists_UseOldModel(true);
    struct Link {
        const char* what;
        std::vector<std::vector<int32_t>> chunks;  // the records of sets 1, 2, ...
        bool whole;
        std::vector<int32_t> ids;
    };
    const Link cases[] = {
        {"a run and single IDs", {{3, 10, -15, 20, 0}}, true, {10, 11, 12, 13, 14, 15, 20}},
        {"over two chunks", {{6, 1, 2, 3, 4}, {-7, 40, 0, 0, 0}}, true, {1, 2, 3, 4, 5, 6, 7, 40}},
        {"a chunk missing", {{6, 1, 2, 3, 4}}, false, {1, 2, 3, 4}},
        {"a first entry that is negative", {{1, -3, 0, 0, 0}}, true, {1, 2, 3}},
    };
    int32_t point = 0;
    for (const Link& c : cases) {
        SCOPED_TRACE(c.what);
        ++point;
        for (size_t s = 0; s < c.chunks.size(); ++s) {
            int32_t id = point;
            std::vector<int32_t> rec = c.chunks[s];
            ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 49, 0, static_cast<int32_t>(s + 1), &id, rec.data(), 0));
        }
        EXPECT_EQ(IdList_CollectGeomLinks(3, point, 78, 99999999, true, false, false), c.whole);
        std::vector<int32_t> got;
        for (int32_t id = IdList_Next(78, 99999999, -1); id <= DB_MAX_ID; id = IdList_Next(78, 99999999, id)) {
            got.push_back(id);
        }
        EXPECT_EQ(got, c.ids);
        EXPECT_TRUE(IdList_Contains(78, 99999999, c.ids.back()));
    }
    Lists_UseOldModel(false);
    Db_CloseFile(false);
}

TEST(LegacyDb, EvictedGroupsAreWrittenBackFirst)
{
    const std::string path = LdbTestFolder() + "/evict.mod";
    LdbWriteFixture(60, path, {"--size", "7=72", "7:1:1-10000"});
    Db_SetCacheMax(4);
    ASSERT_TRUE(LdbOpen(60, path));
    Db_SetTracking(false, false);
    for (int32_t id = 1; id <= 10000; id += 97) {
        std::vector<uint8_t> rec = LdbExpected(id, 5, 72);
        int32_t at = id;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 7, 0, 1, &at, rec.data(), 0));
    }
    EXPECT_EQ(Db_CacheGroupsUsed(), 4);
    std::vector<uint8_t> buf(72);
    for (int32_t id = 1; id <= 10000; ++id) {
        int32_t at = id;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_READ, 7, 0, 1, &at, buf.data(), 0));
        ASSERT_EQ(buf, LdbExpected(id, (id - 1) % 97 == 0 ? 5 : 1, 72)) << id;
    }
    Db_CloseFile(false);
    Db_SetCacheMax(DB_CACHE_MAX);
}

// A page that cannot be made ends the program with status 1, after a flush, and takes the scratch
// copy with it.
void LdbFailAnAppend(const std::string& model)
{
    if (!Conv_OpenModel(Db_Version(60), model.c_str())) std::_Exit(3);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t size = static_cast<rlim_t>(Db_FileBlocks()) * DB_PAGE_SIZE;
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<uint8_t> node(72, 7);
    int32_t id = 5000;  // a page of its own, at the end of the file
    Db_AccessOldRecord(DB_OP_WRITE, 7, 0, 1, &id, node.data(), 0);
    std::_Exit(4);  // not reached
}

TEST(LegacyDb, AFailedPageCreationEndsWithStatusOneAndNoScratchCopy)
{
    const std::string dir = LdbTestFolder() + "/fatal";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/temp");
    const std::string model = dir + "/f.mod";
    LdbWriteFixture(60, model, {"--size", "7=72", "7:1:1-30"});
    const std::string before = LdbBytes(model);
    setenv("TEMP", (dir + "/temp").c_str(), 1);
    EXPECT_EXIT(LdbFailAnAppend(model), ::testing::ExitedWithCode(1), "");
    unsetenv("TEMP");
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    EXPECT_EQ(LdbBytes(model), before);
}

// A file of another version, or no model at all (a GiB of zeros), is refused by its version before
// any scratch copy is made: with no folder for a scratch copy, the refusal still names the version.
TEST(LegacyDb, AFileOfAnotherVersionIsRefusedBeforeItsScratchCopy)
{
    const std::string dir = LdbTestFolder() + "/version";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string zeros = dir + "/zeros.mod", fifty = dir + "/fifty.mod";
    std::ofstream(zeros).close();
    std::filesystem::resize_file(zeros, 1ull << 30);  // sparse: no GiB written
    LdbWriteFixture(50, fifty, {"--size", "7=72", "7:1:1-3"});
    struct Case {
        const char* program;
        std::string model;
        const char* says;
    } cases[] = {
        {"modconv_60", zeros, "Invalid Version 6 Model Database (0)"},
        {"modconv_44", zeros, "Invalid Version 4.4 Model Database (0)"},
        {"modconv_60", fifty, "Invalid Version 6 Model Database (5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.model);
        const TarkoRun r = RunBuiltProgram(LDB_BIN + "/" + c.program, dir, {c.model}, dir + "/no/such/folder");
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("no scratch copy"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/zeros.neu"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/fifty.neu"));
    }
}

TEST(LegacyDb, DamagedFilesReadAsMissingRecords)
{
    const std::string dir = LdbTestFolder();
    const std::string good = dir + "/good.mod";
    LdbWriteFixture(60, good, {"--size", "7=72", "7:1:1-200"});
    const std::string bytes = LdbBytes(good);
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        int32_t readable;  // nodes still read
        size_t at2 = 0;    // a second damage where not 0
        uint32_t value2 = 0;
    };
    // Block 4 holds nodes 1-27, its directory record is record 0 of block 3; block 5 nodes 28-54.
    const size_t dir0 = 3 * 2048 + 84;
    const Damage cases[] = {
        {"next link into a cycle", dir0 + 16 + 8, 4, 54},
        {"next link past the end", dir0 + 8, 99999, 27},
        {"next link into the header", dir0 + 8, 1, 27},
        {"page type out of range", 5 * 2048 + 16, 200, 200 - 27},
        {"used count off the bitmap", 5 * 2048 + 18, 5, 200 - 27},
        {"page's own block wrong", 5 * 2048 + 12, 6, 200 - 27},
        {"cursor past the end", 8 + 4 * 7, 777, 0},
        // Searched from above, the second page's entry is reached as the one after the first:
        // its first ID 0 sent the walk back to node 1, over and over.
        {"second page's first ID 0 behind a link past it", dir0 + 16 + 4, 0, 200 - 27, dir0 + 32 + 12, 4},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::string broken = bytes;
        if (std::strcmp(d.what, "page type out of range") == 0) broken[d.at] = static_cast<char>(d.value);
        else std::memcpy(&broken[d.at], &d.value, d.what[0] == 'u' ? 2 : 4);
        if (d.at2 != 0) std::memcpy(&broken[d.at2], &d.value2, 4);
        const std::string path = dir + "/broken.mod";
        std::ofstream(path, std::ios::binary) << broken;
        ASSERT_TRUE(LdbOpen(60, path));
        int32_t read = 0;
        std::vector<uint8_t> buf(72);
        for (int32_t id = 1; id <= 200; ++id) {
            int32_t at = id;
            if (Db_AccessOldRecord(DB_OP_READ, 7, 0, 1, &at, buf.data(), 0)) ++read;
        }
        int32_t walked = 0;
        for (int32_t id = 0; Db_AccessOldRecord(DB_OP_READ, 7, 1, 1, &id, buf.data(), 0) && walked <= 200;) ++walked;
        EXPECT_LE(walked, 200);
        EXPECT_EQ(read, d.readable);
        Db_CloseFile(false);
    }
    // Shorter than the header, and a version that differs in the last bit: refused.
    const std::string shortFile = dir + "/short.mod";
    std::ofstream(shortFile, std::ios::binary) << bytes.substr(0, 4000);
    EXPECT_FALSE(Conv_OpenModel(Db_Version(60), shortFile.c_str()));
    std::string off = bytes;
    off[0] = 1;
    std::ofstream(shortFile, std::ios::binary) << off;
    EXPECT_FALSE(Conv_OpenModel(Db_Version(60), shortFile.c_str()));
    EXPECT_FALSE(Db_IsOpen());
}

TEST(LegacyDb, ConvertersOpenTheirOwnVersionOnlyAndLeaveTheModelAlone)
{
    const std::string dir = LdbTestFolder() + "/run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/temp");
    for (const LdbVersionCase& c : kLdbVersions) {
        SCOPED_TRACE(c.version);
        const std::string model = dir + "/a.b.mod";
        LdbWriteFixture(c.version, model, {"--size", "7=72", "7:1:1-30"});
        const std::string before = LdbBytes(model);
        const std::string program = LDB_BIN + "/modconv_" + std::to_string(c.version);
        TarkoRun r = RunBuiltProgram(program, dir, {"-DIG", "12", "a.b.mod", "-hwnd", "0", "/dig"}, dir + "/temp");
        // Each converter writes its neutral file beside the model, named as the main program
        // looks for it: the last extension replaced, so that "a.mod" would have a file of its own.
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("30 Node(s) Translated."), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(std::filesystem::exists(dir + "/a.b.neu"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/a.neu"));
        std::filesystem::remove(dir + "/a.b.neu");
        EXPECT_EQ(LdbBytes(model), before);
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    }
    // A model another conversion holds (its lock taken here, as a running converter takes it):
    // refused with the reason, nothing written; free again, it converts.
    {
        const std::string model = dir + "/held.mod";
        LdbWriteFixture(60, model, {"--size", "7=72", "7:1:1-3"});
        const int held = open(model.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        const std::string program = LDB_BIN + "/modconv_60";
        TarkoRun r = RunBuiltProgram(program, dir, {"held.mod"}, dir + "/temp");
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("Unable to Open File held.mod: the file is in use"), std::string::npos) << r.out << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/held.neu"));
        close(held);
        r = RunBuiltProgram(program, dir, {"held.mod"}, dir + "/temp");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(std::filesystem::exists(dir + "/held.neu"));
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    }
    // A model cut short (inside its last block, at a block's edge, inside its header, to nothing)
    // or damaged with its length kept (its last block zeroed, a block doubled and the rest moved
    // up by one): refused by name (status 2, no neutral file), the file left as it was, by every
    // version's converter.
    for (const LdbVersionCase& c : kLdbVersions) {
        LdbWriteFixture(c.version, dir + "/whole.mod", {"--size", "7=72", "7:1:1-300"});
        const std::string whole = LdbBytes(dir + "/whole.mod");
        const size_t size = whole.size();
        const std::string zeroedLast = whole.substr(0, size - 2048) + std::string(2048, '\0');
        const std::string doubled = whole.substr(0, 6 * 2048) + whole.substr(5 * 2048, 2048) +
                                    whole.substr(6 * 2048, size - 7 * 2048);
        const struct {
            const char* what;
            std::string bytes;
            const char* says;
        } damages[] = {
            {"cut by 1 byte", whole.substr(0, size - 1), "the file is cut short"},
            {"cut by a block", whole.substr(0, size - 2048), "the file is cut short"},
            {"cut inside its header", whole.substr(0, 2048), "the file is cut short"},
            {"empty", "", "the file is cut short"},
            {"last block zeroed", zeroedLast, "the file is damaged"},
            {"a block doubled", doubled, "the file is damaged"},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(std::to_string(c.version) + " " + d.what);
            const std::string& cut = d.bytes;
            std::ofstream(dir + "/cut.mod", std::ios::binary) << cut;
            const TarkoRun r =
                RunBuiltProgram(LDB_BIN + "/modconv_" + std::to_string(c.version), dir, {"cut.mod"}, dir + "/temp");
            EXPECT_EQ(r.status, 2) << r.out << r.err;
            EXPECT_NE((r.out + r.err).find(std::string("Unable to Open File cut.mod: ") + d.says), std::string::npos)
                << r.out << r.err;
            EXPECT_EQ(LdbBytes(dir + "/cut.mod"), cut);
            EXPECT_FALSE(std::filesystem::exists(dir + "/cut.neu"));
            EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
        }
    }
    // A 4.41 model given to modconv_44, and a 4.5 one: refused by their version.
    for (const char* version : {"4.41", "4.5"}) {
        LdbWriteFixture(44, dir + "/old.mod", {"--version-double", version, "--size", "7=72", "7:1:1"});
        const TarkoRun r = RunBuiltProgram(LDB_BIN + "/modconv_44", dir, {"old"}, dir + "/temp");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE((r.out + r.err).find("Invalid Version 4.4 Model Database (" + std::string(version) + ")"),
                  std::string::npos)
            << r.out << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    }
    // No model named, a missing one, an unknown option taking the place of none.
    const TarkoRun none = RunBuiltProgram(LDB_BIN + "/modconv_60", dir, {}, dir + "/temp");
    EXPECT_EQ(none.status, 1);
    const TarkoRun missing = RunBuiltProgram(LDB_BIN + "/modconv_60", dir, {"-what", "nothere"}, dir + "/temp");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE((missing.out + missing.err).find("Unable to Open File nothere.mod"), std::string::npos) << missing.out;
    const TarkoRun tooLong =
        RunBuiltProgram(LDB_BIN + "/modconv_60", dir, {std::string(300, 'x') + ".mod"}, dir + "/temp");
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_NE((tooLong.out + tooLong.err).find("Unable to Open File"), std::string::npos);
    std::filesystem::remove_all(LdbTestFolder());
}

}  // namespace
}  // namespace Legacy
