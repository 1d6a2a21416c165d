// Storage, directory and cache: the file layout read by an independent reader, the directory
// lists, eviction, direct indexes, damaged files and failed writes of the database file.
#include <fstream>
#include <functional>
#include <sstream>

#include "core/db/db_typed.h"
#include "core/db/db_write_failure.h"
#include "db_fixture.h"
#include "core/msg/unattended_answer.h"
#include "tests/support/page_checks.h"

namespace {

std::string RunPython(const std::string& script, const std::string& arg)
{
    std::string cmd = "/usr/bin/python3 -c '" + script + "' '" + arg + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// Rewrites one stream of a closed model file through the compound-file layer.
void EditStream(const std::string& path, const char* name, const std::function<void(CfbStream*)>& edit)
{
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub), CFB_OK);
    ASSERT_EQ(Cfb_OpenStream(sub, name, &s), CFB_OK);
    edit(s);
    Cfb_CloseStream(s);
    Cfb_CloseStorage(sub);
    Cfb_CloseStorage(root);
}

}  // namespace

TEST_F(DbTest, NewModelHeaderValues)
{
    Create();
    const ModelHeader* h = Db_Header();
    EXPECT_EQ(h->version, 7.1);
    EXPECT_EQ(h->lowestId[0], ID_NONE_UP);
    EXPECT_EQ(h->lowestId[111], ID_NONE_UP);
    EXPECT_EQ(h->idIncrement[50], 1);
    EXPECT_EQ(h->nextFreeId[DBT_NODE], 1);
    EXPECT_EQ(h->nextFreeId[DBT_CSYS], 3);
    EXPECT_EQ(h->freePageHead, -1);
    EXPECT_EQ(h->freeSetHead, -1);
    EXPECT_GT(h->saveTime, 1600000000u);
    EXPECT_EQ(h->highestId[DBT_NODE], 0);
}

// An independent reader of the compound-file format finds the three streams with their sizes and
// the version at the start of the header.
TEST_F(DbTest, ModelFileIsACompoundFileOthersCanRead)
{
    Create();
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    std::vector<uint8_t> rec(72, 5);
    for (int32_t id = 1; id <= 200; id++) ASSERT_TRUE(Write(DBT_NODE, 1, id, rec.data()));
    ASSERT_TRUE(ModelDirect_Close(true));
    const char* script = "import olefile,struct,sys\n"
                         "f=olefile.OleFileIO(sys.argv[1])\n"
                         "d=f.openstream(\"Mod00000/DBInfo\").read()\n"
                         "print(len(d), struct.unpack(\"<d\",d[:8])[0], struct.unpack(\"<ii\",d[4816:4824]))\n"
                         "print(f.get_size(\"Mod00000/DBDir\"), f.get_size(\"Mod00000/DBData\"))\n";
    std::string out = RunPython(script, path);
    // 200 nodes: 4 pages of 54; one set node besides node 0; the check table's head and a check a page.
    EXPECT_EQ(out, "4840 7.1 (2, 4)\n" + std::to_string(1024 + 2 * 24 + 4 * 16 + 32 + 4 * 4) + " 16384\n");
    EXPECT_EQ(Db_ReadStorageVersion(path.c_str()), 7.1);
    // The check table as an independent reader computes it from the streams: CRC-32C of the header
    // block, of the directory (its remembered cache places as zero), of each page (of its quarters'
    // CRC-32Cs), of the page checks and of the table's head.
    const char* checks = "import olefile,struct,sys\n"
                         "T=[]\n"
                         "for i in range(256):\n"
                         " c=i\n"
                         " for k in range(8): c=(c>>1)^0x82F63B78 if c&1 else c>>1\n"
                         " T.append(c)\n"
                         "def crc(b):\n"
                         " c=0xFFFFFFFF\n"
                         " for x in b: c=T[(c^x)&255]^(c>>8)\n"
                         " return c^0xFFFFFFFF\n"
                         "f=olefile.OleFileIO(sys.argv[1])\n"
                         "info=f.openstream(\"Mod00000/DBInfo\").read()\n"
                         "d=f.openstream(\"Mod00000/DBDir\").read()\n"
                         "data=f.openstream(\"Mod00000/DBData\").read()\n"
                         "sets,pages=struct.unpack(\"<ii\",info[4816:4824])\n"
                         "end=1024+24*sets+16*pages\n"
                         "types=b\"\".join(d[i:i+4]+bytes(4) for i in range(0,1024,8))\n"
                         "t=d[end:end+32]\n"
                         "mark,n,ic,dc,pc,res,tc=struct.unpack(\"<8siIIIII\",t)\n"
                         "pc2=[crc(b\"\".join(struct.pack(\"<I\",crc(data[p*4096+q*1024:p*4096+q*1024+1024])) for q in range(4))) for p in range(pages)]\n"
                         "got=list(struct.unpack(\"<%dI\"%n,d[end+32:end+32+4*n]))\n"
                         "print(mark.decode(),n==pages,ic==crc(info[:4840]),dc==crc(types+d[1024:end]),got==pc2,"
                         "pc==crc(d[end+32:end+32+4*n]),tc==crc(t[:28]),len(d)==end+32+4*n)\n";
    EXPECT_EQ(RunPython(checks, path), "PAGECHK1 True True True True True True True\n");
}

TEST_F(DbTest, StorageVersionOfOtherFilesIsZero)
{
    std::string text = dir + "/plain.txt";
    std::ofstream(text) << "not a compound file at all, but long enough to be looked at";
    EXPECT_EQ(Db_ReadStorageVersion(text.c_str()), 0);
    EXPECT_EQ(Db_ReadStorageVersion((dir + "/missing.mod").c_str()), 0);
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(root, "Other", &sub), CFB_OK);
    Cfb_CloseStorage(sub);
    Cfb_CloseStorage(root);
    EXPECT_EQ(Db_ReadStorageVersion(path.c_str()), 0);
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(root, DB_SUBSTORAGE, &sub), CFB_OK);  // no DBInfo
    Cfb_CloseStorage(sub);
    Cfb_CloseStorage(root);
    EXPECT_EQ(Db_ReadStorageVersion(path.c_str()), 0);
}

TEST_F(DbTest, EmptyModelDirectoryHoldsOnlyTheTypeTableAndNodeZero)
{
    Create();
    ASSERT_TRUE(ModelDirect_Close(true));
    std::string out = RunPython(
        "import olefile,sys\nf=olefile.OleFileIO(sys.argv[1])\nprint(f.get_size(\"Mod00000/DBDir\"))\n", path);
    EXPECT_EQ(out, "1080\n");  // and the check table's head, of no page checks
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(path.c_str(), &s));
    EXPECT_EQ(g_db.setCount, 1);
    EXPECT_EQ(g_db.pageCount, 0);
    EXPECT_EQ(g_db.setCap, 1000);
    EXPECT_EQ(g_db.pageCap, 10000);
}

TEST_F(DbTest, DirectoryListsStaySortedAndFreeNodesAreReused)
{
    Db_SetRecordSize(120, 390, nullptr);  // 10 records per page
    Create();
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    EXPECT_EQ(Db_RecordsPerPage(120), 10);
    std::vector<uint8_t> rec(390, 1);
    for (int32_t id : {21, 1, 11}) ASSERT_TRUE(Write(120, 1, id, rec.data()));
    const DbSetNode& sn = g_db.setNodes[g_db.types[120].setCursor];
    const DbPageNode* P = g_db.pageNodes;
    std::vector<int32_t> firsts;
    for (int32_t p = sn.firstPage; p != -1; p = P[p].next) firsts.push_back(P[p].firstId);
    EXPECT_EQ(firsts, (std::vector<int32_t>{1, 11, 21}));
    EXPECT_EQ(P[sn.firstPage].firstId, 1);
    EXPECT_EQ(P[sn.lastPage].firstId, 21);
    // ID 10 is slot 9 of the first page, ID 11 slot 0 of the next.
    int32_t b, s, ri;
    ASSERT_TRUE(Db_LocatePage(120, 1, 10, &b, &s, &ri));
    EXPECT_EQ(ri, 9);
    EXPECT_EQ(Db_PageHdr(b, s)->firstId, 1);
    ASSERT_TRUE(Db_LocatePage(120, 1, 11, &b, &s, &ri));
    EXPECT_EQ(ri, 0);
    EXPECT_EQ(Db_PageHdr(b, s)->firstId, 11);
    EXPECT_EQ(Db_NextPageId(120, 1, 5, true), 11);
    EXPECT_EQ(Db_NextPageId(120, 1, 35, false), 21);
    EXPECT_EQ(Db_NextPageId(120, 1, 15, false), 1);
    EXPECT_EQ(Db_NextPageId(120, 1, 25, true), ID_NONE_UP);

    for (int32_t id : {11, 21, 1}) ASSERT_TRUE(Delete(120, 1, id));
    EXPECT_EQ(g_db.types[120].setCursor, 0);
    EXPECT_EQ(g_db.types[120].cacheBlock, 0);
    EXPECT_EQ(g_db.header->freeSetHead, 1);
    EXPECT_EQ(g_db.header->freePageHead, 1);  // the page of ID 1 (page 1) was freed last
    ASSERT_TRUE(Write(120, 4, 1, rec.data()));
    EXPECT_EQ(g_db.header->freeSetHead, -1);
    EXPECT_EQ(g_db.pageCount, 3);
}

// Enough sets and pages to grow both node arrays and the block lookup, kept across a reopen.
TEST_F(DbTest, DirectoryGrowsBeyondItsFirstCapacity)
{
    Create(20);
    std::vector<uint8_t> rec(3840, 0);
    for (int32_t id = 1; id <= 10100; id++) {
        memcpy(rec.data(), &id, 4);
        ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    }
    std::vector<uint8_t> small(16, 9);
    for (int32_t set = 1; set <= 1200; set++) ASSERT_TRUE(Write(DBT_CONSTRAINT, set, 1, small.data()));
    EXPECT_EQ(g_db.pageCap, 15000);
    EXPECT_EQ(g_db.setCap, 1500);
    ASSERT_TRUE(Reopen(20));
    std::vector<uint8_t> got;
    for (int32_t id : {1, 5000, 10001, 10100}) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        int32_t v;
        memcpy(&v, got.data(), 4);
        EXPECT_EQ(v, id);
    }
    EXPECT_EQ(Db_NextSet(1, DBT_CONSTRAINT, 3, 1), 1201);
    EXPECT_EQ(Walk(DBT_BOUNDARY, 1).size(), 10100u);
}

TEST_F(DbTest, CacheSizeFromSettings)
{
    struct Case {
        int32_t maxPages, perPage;
        uint64_t memory;
        int32_t blocks;
    } cases[] = {
        {-10, 1, 256ull << 20, 6553}, {-1, 1, 16ull << 20, 40},     {-1, 1, 1ull << 20, 5}, {20000, 1, 0, 15000},
        {5000, 1, 0, 5000},           {-10, 4, 256ull << 20, 1638}, {0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        DbCacheSettings s;
        s.maxCachePages = c.maxPages;
        s.cacheBlocksPerPage = c.perPage;
        s.physicalMemory = c.memory;
        EXPECT_EQ(Db_MaxCacheBlocks(&s), c.blocks) << c.maxPages << " " << c.perPage;
    }
}

TEST_F(DbTest, OldestBlockIsEvictedFirst)
{
    Create(2);
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    std::vector<uint8_t> rec(3840, 1);
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));  // pages 0, 1, 2
    ASSERT_TRUE(Db_FlushCache());
    auto cached = [](int32_t page) { return (g_db.lookup[page] >> 16) != DB_NO_BLOCK; };
    std::vector<uint8_t> got;
    Db_ResetCache();
    for (int32_t id : {1, 2, 3}) ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
    EXPECT_FALSE(cached(0));
    EXPECT_TRUE(cached(1));
    EXPECT_TRUE(cached(2));
    Db_ResetCache();
    for (int32_t id : {1, 2, 1, 3}) ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
    EXPECT_TRUE(cached(0));
    EXPECT_FALSE(cached(1));
    EXPECT_TRUE(cached(2));
    EXPECT_EQ(g_db.blockCount, 2);
}

TEST_F(DbTest, BlocksOfFourPagesExtendAndLoadTheStreamWhole)
{
    Create(5000, 4);
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    std::vector<uint8_t> rec(3840, 2);
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 1, rec.data()));
    EXPECT_EQ(Db_DataSize(), 16384);
    for (int32_t id = 2; id <= 4; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    EXPECT_EQ(Db_DataSize(), 16384);
    for (int32_t id = 5; id <= 8; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    EXPECT_EQ(Db_DataSize(), 32768);
    ASSERT_TRUE(Db_FlushCache());
    Db_ResetCache();
    std::vector<uint8_t> got;
    ASSERT_TRUE(Read(DBT_BOUNDARY, 1, 7, &got));  // page 6
    uint32_t e = g_db.lookup[6];
    EXPECT_EQ(e & 0xFFFF, 2u);
    for (int32_t p = 4; p <= 7; p++) EXPECT_EQ(g_db.lookup[p] >> 16, e >> 16) << p;
    EXPECT_EQ(g_db.lookup[3] >> 16, DB_NO_BLOCK);
}

TEST_F(DbTest, DirectIndexCoversTheConfiguredSpan)
{
    Create();
    std::vector<uint8_t> rec(72, 4), got;
    ASSERT_TRUE(Write(DBT_NODE, 1, 1, rec.data()));
    ASSERT_TRUE(Write(DBT_NODE, 1, 1999999, rec.data()));
    Db_BuildDirectIndexes();  // model creation asked for nodes and elements of the main set
    const DbDirectIndex& d = g_db.direct[DBT_NODE];
    ASSERT_NE(d.pages, nullptr);
    EXPECT_EQ(d.first, 1);
    EXPECT_EQ(d.last, 999973);
    EXPECT_EQ(d.pages[0], 0);
    EXPECT_EQ(d.pages[18518], -1);
    // Pages made after the build are found through the directory; removing a page clears its entry.
    rec[0] = 9;
    ASSERT_TRUE(Write(DBT_NODE, 1, 500000, rec.data()));
    ASSERT_TRUE(Read(DBT_NODE, 1, 500000, &got));
    EXPECT_EQ(got[0], 9);
    // ... and enter the index: the search for a free ID never offers one of theirs.
    EXPECT_EQ(Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, 1, 500000, 1), 500001);
    ASSERT_TRUE(Delete(DBT_NODE, 1, 1));
    EXPECT_EQ(d.pages[0], -1);
    ASSERT_TRUE(Write(DBT_NODE, 1, 2, rec.data()));
    ASSERT_TRUE(Read(DBT_NODE, 1, 2, &got));
    ASSERT_TRUE(Db_DeleteSet(DBT_NODE, 1));
    EXPECT_EQ(d.pages, nullptr);
}

TEST_F(DbTest, SaveTimeNeverGoesBack)
{
    Create();
    uint32_t future = (uint32_t)time(nullptr) + 1000000;
    Db_Header()->saveTime = future;
    ASSERT_TRUE(Db_ReadWriteInfo(false, true));
    EXPECT_EQ(Db_Header()->saveTime, future);
    Db_Header()->saveTime = 5;
    ASSERT_TRUE(Db_ReadWriteInfo(false, true));
    EXPECT_GE(Db_Header()->saveTime, (uint32_t)time(nullptr) - 5);
}

// Damaged model files are refused with the database's messages, never walked into a crash. A file
// refused is left byte for byte as it was (whether refused before it is taken for a model or at its
// directory and information), also when it ends in bytes past its tables that a write-back would
// cut off.
TEST_F(DbTest, DamagedFilesAreRefused)
{
    // Each row opens the file as saved, with the file's own check table, and as a file without one
    // (older files, other programs' files): message without the table, or "" where such a file is
    // taken (no field of it tells the damage), when that differs.
    const std::string PAGE0_CHECK =
        "The model file is damaged: page 0 of its data (type 7, set 1) does not match the check the file holds for it.";
    // A checked file whose directory no longer holds together is named damaged by its check.
    const std::string DIR_CHECK = "The model file is damaged: its directory does not match the check it holds for it.";
    const std::string HEADER_CHECK = "The model file is damaged: its header does not match the check it holds for it.";
    const std::string TABLE_CHECK =
        "The model file is damaged: its table of page checks does not match the check it holds for it.";
    auto AddPageNodes = [](const std::string& p, int32_t more) {
        PageChecks_EditStream(p, DB_STREAM_INFO, [more](std::vector<uint8_t>& d) {
            int32_t pages = 0;
            memcpy(&pages, d.data() + 4820, 4);
            pages += more;
            memcpy(d.data() + 4820, &pages, 4);
        });
    };
    auto EditTable = [](const std::string& p, const std::function<void(std::vector<uint8_t>&, size_t)>& edit) {
        PageChecks_EditStream(p, DB_STREAM_DIR, [&](std::vector<uint8_t>& d) {
            if (const size_t at = PageChecks_TableAt(d); at != std::string::npos) edit(d, at);
        });
    };
    // The head marked withdrawn, its own check made again (sealed) or left as it was.
    auto Withdraw = [](std::vector<uint8_t>& d, size_t at, bool sealed) {
        DbCheckTail t;
        memcpy(&t, d.data() + at, sizeof t);
        t.withdrawn = DB_CHECK_WITHDRAWN;
        if (sealed) t.tailCheck = Db_Crc32c(0, &t, offsetof(DbCheckTail, tailCheck));
        memcpy(d.data() + at, &t, sizeof t);
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        std::string message;
        const char* withoutChecks = nullptr;
    } cases[] = {
        {"text file", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "plain text, no model"; },
         "Unable to Open File"},
        {"older version",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 const double old = 7.0;
                 Cfb_WriteStream(s, 0, &old, sizeof old);
             });
         },
         "Invalid Version 7.1 Model Database (7)"},
        // a version no release writes (no number, or far out of range) is a damaged header
        {"version no number",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 const uint64_t nan = 0xFFFFFFFFFFFFFFFFull;
                 Cfb_WriteStream(s, 0, &nan, sizeof nan);
             });
         },
         "the file is damaged or not a compound file"},
        {"version far out of range",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 const double huge = -5.86e159;
                 Cfb_WriteStream(s, 0, &huge, sizeof huge);
             });
         },
         "the file is damaged or not a compound file"},
        {"header shorter than the version",
         [](const std::string& p) { EditStream(p, DB_STREAM_INFO, [](CfbStream* s) { Cfb_SetStreamSize(s, 4); }); },
         "the file is damaged or not a compound file"},  // named damaged, never another version
        {"compound file of another program",
         [](const std::string& p) {
             CfbStorage *root = nullptr, *other = nullptr;
             Cfb_CreateFile(p.c_str(), &root);
             Cfb_CreateStorage(root, "Other", &other);
             Cfb_CloseStorage(other);
             Cfb_CloseStorage(root);
         },
         "the file is damaged or not a compound file"},
        {"truncated directory",
         [](const std::string& p) { EditStream(p, DB_STREAM_DIR, [](CfbStream* s) { Cfb_SetStreamSize(s, 1030); }); },
         "Unable to Load Database Directory 2."},
        {"short header",
         [](const std::string& p) { EditStream(p, DB_STREAM_INFO, [](CfbStream* s) { Cfb_SetStreamSize(s, 100); }); },
         "Unable to Load Database Information 1."},
        {"page list loops",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_DIR, [](CfbStream* s) {
                 int32_t loop = 0;  // the next link of page node 1 points back at node 0
                 Cfb_WriteStream(s, 1024 + 2 * 24 + 16 * 1, &loop, 4);
             });
         },
         DIR_CHECK, "Unable to Load Database Directory 3."},
        {"set node out of range",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_DIR, [](CfbStream* s) {
                 int32_t bad = 77;
                 Cfb_WriteStream(s, 8 * DBT_NODE, &bad, 4);
             });
         },
         DIR_CHECK, "Unable to Load Database Directory 1."},
        {"page count beyond the stream",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 int32_t pages = 1000000;
                 Cfb_WriteStream(s, 4820, &pages, 4);
             });
         },
         HEADER_CHECK, "Unable to Load Database Directory 3."},
        {"negative set count",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 int32_t sets = -4;
                 Cfb_WriteStream(s, 4816, &sets, 4);
             });
         },
         "Unable to Load Database Directory 1."},
        {"free list into a used page",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_INFO, [](CfbStream* s) {
                 int32_t head = 0;
                 Cfb_WriteStream(s, 4824, &head, 4);
             });
         },
         HEADER_CHECK, "Unable to Load Database Directory 3."},
        {"no data stream",
         [](const std::string& p) {
             CfbStorage *root = nullptr, *sub = nullptr;
             Cfb_OpenFile(p.c_str(), CFB_OPEN_READWRITE, &root);
             Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub);
             Cfb_DestroyElement(sub, DB_STREAM_DATA);
             Cfb_CloseStorage(sub);
             Cfb_CloseStorage(root);
         },
         "Unable to Open File"},
        // The nodes fill pages 0 and 2 (the change log page 1); a page whose header disagrees with
        // the directory is damage.
        {"a page zeroed",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_DATA, [](CfbStream* s) {
                 std::vector<uint8_t> zeros(4096, 0);
                 Cfb_WriteStream(s, 0, zeros.data(), zeros.size());
             });
         },
         PAGE0_CHECK,
         "The model file is damaged: page 0 of its data does not hold what its directory gives it (type 7, set 1)."},
        {"two pages swapped",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_DATA, [](CfbStream* s) {
                 std::vector<uint8_t> a(4096), b(4096);
                 size_t got = 0;
                 Cfb_ReadStream(s, 0, a.data(), a.size(), &got);
                 Cfb_ReadStream(s, 2 * 4096, b.data(), b.size(), &got);
                 Cfb_WriteStream(s, 0, b.data(), b.size());
                 Cfb_WriteStream(s, 2 * 4096, a.data(), a.size());
             });
         },
         PAGE0_CHECK,
         "The model file is damaged: page 0 of its data does not hold what its directory gives it (type 7, set 1)."},
        {"a page's use bits cleared",
         [](const std::string& p) {
             EditStream(p, DB_STREAM_DATA, [](CfbStream* s) {
                 std::vector<uint8_t> zeros(128, 0);
                 Cfb_WriteStream(s, 20, zeros.data(), zeros.size());
             });
         },
         PAGE0_CHECK,
         "The model file is damaged: page 0 of its data does not hold what its directory gives it (type 7, set 1)."},
        // What only the file's own check tells: a free slot marked used (its zeros read as a record),
        // the records of a page zeroed, one byte of a record, the header, the table itself.
        {"a phantom record",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_DATA, [](std::vector<uint8_t>& d) {
                 DbPageHeader h;
                 memcpy(&h, d.data() + 2 * 4096, sizeof h);  // nodes 55 to 100: slot 46 is free
                 h.useBits[46 / 16] |= (uint16_t)(0x8000u >> (46 % 16));
                 h.usedCount++;
                 memcpy(d.data() + 2 * 4096, &h, sizeof h);
             });
         },
         "The model file is damaged: page 2 of its data (type 7, set 1) does not match the check the file holds for it.",
         ""},
        {"a page's records zeroed",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_DATA, [](std::vector<uint8_t>& d) {
                 memset(d.data() + DB_PAGE_HEADER_SIZE, 0, DB_PAGE_RECORD_BYTES);
             });
         },
         PAGE0_CHECK, ""},
        {"one byte of a record",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_DATA, [](std::vector<uint8_t>& d) { d[DB_PAGE_HEADER_SIZE + 72 * 9 + 5] ^= 0x10; });
         },
         PAGE0_CHECK, ""},
        {"a header byte",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_INFO, [](std::vector<uint8_t>& d) { d[200] ^= 1; });
         },
         HEADER_CHECK, ""},
        {"a page check",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_DIR, [](std::vector<uint8_t>& d) {
                 if (const size_t at = PageChecks_TableAt(d); at != std::string::npos) d[at + sizeof(DbCheckTail)] ^= 1;
             });
         },
         "The model file is damaged: its table of page checks does not match the check it holds for it.", ""},
        // The table is found from the directory stream's end as well: a header counting other page
        // nodes, a mark changed, a stream cut inside the table's head are damage, never a file
        // without the table. Without it, a count past the stream is the directory's own refusal.
        {"header counting a page node more", [&](const std::string& p) { AddPageNodes(p, 1); }, HEADER_CHECK,
         "Unable to Load Database Directory 3."},
        {"header counting two page nodes more", [&](const std::string& p) { AddPageNodes(p, 2); }, HEADER_CHECK,
         "Unable to Load Database Directory 3."},
        {"header counting eight page nodes more", [&](const std::string& p) { AddPageNodes(p, 8); }, HEADER_CHECK,
         "Unable to Load Database Directory 3."},
        {"header counting a page node less", [&](const std::string& p) { AddPageNodes(p, -1); }, HEADER_CHECK,
         "Unable to Load Database Directory 2."},
        {"a byte of the table's mark",
         [&](const std::string& p) { EditTable(p, [](std::vector<uint8_t>& d, size_t at) { d[at + 1] ^= 0x10; }); },
         TABLE_CHECK, ""},
        {"directory cut inside the table's head",
         [&](const std::string& p) { EditTable(p, [](std::vector<uint8_t>& d, size_t at) { d.resize(at + 20); }); },
         TABLE_CHECK, ""},
        {"directory cut inside the table's mark",
         [&](const std::string& p) { EditTable(p, [](std::vector<uint8_t>& d, size_t at) { d.resize(at + 5); }); },
         TABLE_CHECK, ""},
        // A table withdrawn (pages written after it, the session ended unsaved) checks nothing; its
        // head changed is damage. Past an older file's page nodes, what its longer directory left.
        {"a withdrawn table",
         [&](const std::string& p) {
             EditTable(p, [&](std::vector<uint8_t>& d, size_t at) { Withdraw(d, at, true); });
         },
         ""},
        {"a withdrawn table's head changed",
         [&](const std::string& p) {
             EditTable(p, [&](std::vector<uint8_t>& d, size_t at) { Withdraw(d, at, false); });
         },
         TABLE_CHECK, ""},
        {"page nodes past the directory",
         [](const std::string& p) {
             PageChecks_EditStream(p, DB_STREAM_DIR, [](std::vector<uint8_t>& d) {
                 for (int32_t k = 0; k < 3; k++)
                     for (int32_t w = 0; w < (int32_t)(sizeof(DbPageNode) / 4); w++) {
                         const int32_t v = w == 0 ? k + 1 : -1;
                         d.insert(d.end(), (const uint8_t*)&v, (const uint8_t*)&v + 4);
                     }
             });
         },
         ""},
    };
    auto fileBytes = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    for (const Case& c : cases) {
        for (const bool checked : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (checked ? "" : ", without the check table"));
            ModelDirect_Reset();
            Db_RegisterAllRecordSizes();
            Create();
            std::vector<uint8_t> rec(72, 3);
            for (int32_t id = 1; id <= 100; id++) ASSERT_TRUE(Write(DBT_NODE, 1, id, rec.data()));
            ASSERT_TRUE(ModelDirect_Close(true));
            if (!checked) ASSERT_TRUE(PageChecks_Strip(path));
            c.damage(path);
            std::ofstream(path, std::ios::binary | std::ios::app) << std::string(3000, '\x5A');
            const std::string before = fileBytes(path);
            const std::string message = checked || !c.withoutChecks ? c.message : c.withoutChecks;
            testing::internal::CaptureStdout();
            DbCacheSettings s;
            bool opened = ModelDirect_Open(path.c_str(), &s);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(opened, message.empty()) << out;
            if (opened) {
                EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
                ModelDirect_Close(false);
                continue;
            }
            EXPECT_NE(out.find(message), std::string::npos) << out;
            EXPECT_FALSE(ModelDirect_IsOpen());
            EXPECT_TRUE(fileBytes(path) == before);
        }
    }
}

// Garbage in the data pages is not trusted as a structure: reads and walks stay inside the pages.
TEST_F(DbTest, GarbageDataPagesDoNotCrash)
{
    Create();
    std::vector<uint8_t> rec(232, 3), got;
    for (int32_t id = 1; id <= 100; id++) ASSERT_TRUE(Write(DBT_ELEMENT, 1, id, rec.data()));
    ASSERT_TRUE(ModelDirect_Close(true));
    ASSERT_TRUE(PageChecks_Strip(path));  // the pages' own headers are what is looked at, as in older files
    EditStream(path, DB_STREAM_DATA, [](CfbStream* s) {
        std::vector<uint8_t> junk(4096 * 7);
        for (size_t i = 0; i < junk.size(); i++) junk[i] = (uint8_t)(i * 131 + 7);
        Cfb_WriteStream(s, 0, junk.data(), junk.size());
    });
    // Pages whose headers disagree with the directory are damage: the open refuses the file by name.
    DbCacheSettings s;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ModelDirect_Open(path.c_str(), &s));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("The model file is damaged: page 0 of its data does not hold what its directory gives it "
                       "(type 8, set 1)."),
              std::string::npos)
        << out;
}

namespace {
int g_failAfter = 0;
bool FailWrites(int32_t op, const char*, uint64_t, size_t)
{
    if (op == CFB_IO_READ) return true;
    return g_failAfter-- > 0;
}
bool FailReads(int32_t op, const char*, uint64_t, size_t) { return op != CFB_IO_READ; }
}  // namespace

// A write that needs a new page when the scratch file cannot grow takes the fatal path: the user
// is told, the write fails, the model goes on read-only and the scratch file is kept.
TEST_F(DbTest, FailedWriteOfTheScratchFileTakesTheFatalPath)
{
    Create(2);
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    std::vector<uint8_t> rec(3840, 6), got;
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    Msg_ResetUnattended();
    g_failAfter = 0;
    Cfb_SetIoHook(FailWrites);
    const int32_t errorsBefore = Msg_ErrorsPrinted();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Write(DBT_BOUNDARY, 1, 50, rec.data()));
    EXPECT_GT(Msg_ErrorsPrinted(), errorsBefore);  // the run that met it fails
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Unable to Write to Model Scratch File"), std::string::npos) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_TRUE(Db_ScratchWriteFailed());
    EXPECT_EQ(Msg_UnattendedCount(), 1);
    EXPECT_NE(out.find("Unable to Write to Database"), std::string::npos) << out;  // the flush after it
    EXPECT_FALSE(Db_RecordExists(DBT_BOUNDARY, 1, 50));
    // Said once as an error of the run, with the file and its cause.
    const std::string said = "Unable to Write to Model Scratch File " + path + ": ";
    EXPECT_NE(out.find(said), std::string::npos) << out;
    EXPECT_EQ(out.find(said), out.rfind(said)) << out;
    // The writes after it fail too, asking and saying nothing more (a mesher asked millions of times).
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    for (int32_t id = 60; id <= 90; id += 10) EXPECT_FALSE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Msg_UnattendedCount(), 1);
    EXPECT_EQ(err.find("Unable to Write to Model Scratch File"), std::string::npos) << err;
    EXPECT_EQ(out.find(said), std::string::npos) << out;
    // Records already in the cache can still be read; nothing of the failed page was linked.
    ASSERT_TRUE(Read(DBT_BOUNDARY, 1, 3, &got));
    EXPECT_EQ(got, rec);
    EXPECT_EQ(Db_PageCount(), 3);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ModelDirect_Save());
    out = testing::internal::GetCapturedStdout();
    Cfb_SetIoHook(nullptr);
    // Once the disk takes writes again, the model saves whole.
    EXPECT_EQ(Walk(DBT_BOUNDARY, 1), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_TRUE(Reopen(2));
    EXPECT_EQ(Walk(DBT_BOUNDARY, 1), (std::vector<int32_t>{1, 2, 3}));
}

// Sorted writes past a set's last page go out in runs of new pages: a run whose write fails shows
// the fatal dialog and registers none of its pages, while the runs before it stay whole.
TEST_F(DbTest, AFailedRunOfNewPagesRegistersNoneOfItsPages)
{
    const int32_t rpp = Db_RecordsPerPage(DBT_OUTPUT_DATA);
    // 200 pages of values: runs of 64 pages, the second one fails.
    std::vector<int32_t> ids;
    std::vector<float> values;
    for (int32_t id = 1; id <= 200 * rpp; id++) {
        ids.push_back(id);
        values.push_back((float)id * 0.5f);
    }
    Create(2);
    Db_SetTracking(true, false);
    const int32_t before = Db_PageCount();
    Msg_ResetUnattended();
    g_failAfter = 1;
    Cfb_SetIoHook(FailWrites);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Db_WriteSorted(DBT_OUTPUT_DATA, 7, (int32_t)ids.size(), ids.data(), values.data(), 4, 4));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    Cfb_SetIoHook(nullptr);
    // The message names the cause of the run's failed write.
    EXPECT_NE(out.find("could not be read or written (Input/output error)"), std::string::npos) << out;
    EXPECT_NE(err.find("Unable to Write to Model Scratch File"), std::string::npos) << err;
    EXPECT_TRUE(Db_ScratchWriteFailed());
    EXPECT_EQ(Msg_UnattendedCount(), 1);
    // The first run's 64 pages, whole, and nothing of the second.
    EXPECT_EQ(Db_PageCount(), before + 64);
    const std::vector<int32_t> stored = Walk(DBT_OUTPUT_DATA, 7);
    ASSERT_EQ(stored.size(), (size_t)64 * rpp);
    EXPECT_EQ(stored.back(), 64 * rpp);
    EXPECT_EQ(Db_Audit(), 0);
    ASSERT_TRUE(Reopen(2));
    EXPECT_EQ(Walk(DBT_OUTPUT_DATA, 7), stored);
    float v = 0;
    ASSERT_TRUE(Db_ReadBytes(DBT_OUTPUT_DATA, 64 * rpp, &v, 0, 7));
    EXPECT_EQ(v, (float)(64 * rpp) * 0.5f);
    Db_ClearScratchWriteFailed();
}

TEST_F(DbTest, FailedReadMakesTheRecordMissing)
{
    Create(2);
    Db_SetTracking(true, false);  // pages of the change log would shift the page numbers
    std::vector<uint8_t> rec(3840, 6), got;
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec.data()));
    ASSERT_TRUE(Db_FlushCache());
    Db_ResetCache();
    Cfb_SetIoHook(FailReads);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Read(DBT_BOUNDARY, 1, 2, &got));
    std::string out = testing::internal::GetCapturedStdout();
    Cfb_SetIoHook(nullptr);
    EXPECT_NE(out.find("Unable to Read From Database"), std::string::npos) << out;
    ASSERT_TRUE(Read(DBT_BOUNDARY, 1, 2, &got));
    EXPECT_EQ(got, rec);
}

// A walk larger than the cache reads pages ahead in runs; a run whose read fails gives up no
// cached page, so a change still in the cache and every record on disk read back as written.
TEST_F(DbTest, FailedReadAheadLeavesTheCachedPagesAsTheyWere)
{
    Create(1024);
    Db_SetTracking(true, false);
    constexpr int32_t RECORDS = 3000;  // one page each, three times the cache
    auto rec = [](int32_t id, uint8_t salt) { return std::vector<uint8_t>(3840, (uint8_t)(id * 7 + salt)); };
    for (int32_t id = 1; id <= RECORDS; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, rec(id, 0).data()));
    ASSERT_TRUE(Db_FlushCache());
    Db_ResetCache();
    std::vector<uint8_t> got;
    for (int32_t id = 1; id <= 1500; id++) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        ASSERT_EQ(got, rec(id, 0)) << id;
    }
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 1490, rec(1490, 1).data()));  // dirty in the cache
    // The walk goes on into pages already read ahead, then fails on the next run's read.
    Cfb_SetIoHook(FailReads);
    testing::internal::CaptureStdout();
    int32_t failedAt = 0;
    for (int32_t id = 1501; id <= 1520 && failedAt == 0; id++)
        if (!Read(DBT_BOUNDARY, 1, id, &got)) failedAt = id;
    const std::string out = testing::internal::GetCapturedStdout();
    Cfb_SetIoHook(nullptr);
    EXPECT_GT(failedAt, 1502) << "the run read ahead with the last page is in the cache";
    EXPECT_NE(out.find("Unable to Read From Database"), std::string::npos) << out;
    for (int32_t id = RECORDS; id >= 1; id--) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        ASSERT_EQ(got, rec(id, id == 1490 ? 1 : 0)) << id;
    }
    EXPECT_EQ(Db_Audit(), 0);
}

// A freed page's image stays in its cache block with its old header; it must never be taken for
// the live page of the same IDs, which now lives in another page of the group.
TEST_F(DbTest, StaleImageOfAFreedPageIsNotTakenForTheLivePage)
{
    Create(5000, 4);
    Db_SetTracking(true, false);
    std::vector<uint8_t> a(3840, 0xA1), b(3840, 0xB2), got;
    for (int32_t id = 1; id <= 4; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, a.data()));  // pages 0..3
    ASSERT_TRUE(Delete(DBT_BOUNDARY, 1, 1));                                                // frees page 0
    ASSERT_TRUE(Delete(DBT_BOUNDARY, 1, 2));           // frees page 1, the head of the free list
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 1, b.data()));  // ID 1 now lives in page 1
    g_db.types[DBT_BOUNDARY].cacheSlot = 0;            // the hint points at page 0's stale image
    ASSERT_TRUE(Read(DBT_BOUNDARY, 1, 1, &got));
    EXPECT_EQ(got, b);
    g_db.types[DBT_BOUNDARY].cacheSlot = 0;
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 1, a.data()));
    ASSERT_TRUE(Reopen(5000, 4));
    ASSERT_TRUE(Read(DBT_BOUNDARY, 1, 1, &got));
    EXPECT_EQ(got, a);
    EXPECT_EQ(Walk(DBT_BOUNDARY, 1), (std::vector<int32_t>{1, 3, 4}));
}

// A block whose write-back fails keeps its pages: the change is not lost to the older disk copy.
TEST_F(DbTest, FailedWriteBackKeepsTheChangedPage)
{
    Create(2);
    Db_SetTracking(true, false);
    std::vector<uint8_t> a(3840, 0x11), b(3840, 0x22), got;
    for (int32_t id = 1; id <= 3; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, a.data()));
    ASSERT_TRUE(Db_FlushCache());
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 2, b.data()));  // pages 1 and 2 cached, both changed
    ASSERT_TRUE(Write(DBT_BOUNDARY, 1, 3, b.data()));
    g_failAfter = 0;
    Cfb_SetIoHook(FailWrites);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Read(DBT_BOUNDARY, 1, 1, &got));  // needs a block: the write-back fails
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to Write to Database"), std::string::npos) << out;
    Cfb_SetIoHook(nullptr);
    for (int32_t id : {2, 3}) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        EXPECT_EQ(got, b) << id;
    }
    ASSERT_TRUE(Reopen(2));
    for (int32_t id : {2, 3}) {
        ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got));
        EXPECT_EQ(got, b) << id;
    }
}

// A model several times the cache, walked in order (which reads pages ahead in runs), changed
// while it is walked (dirty blocks written back as others come in), reopened and compacted: every
// record reads back as written, in any order.
TEST_F(DbTest, WalksThroughAModelLargerThanTheCacheReadBackEveryRecord)
{
    Create(1024);
    Db_SetTracking(true, false);
    constexpr int32_t NODES = 60000, ELEMENTS = 30000;
    // Two types written in turn, so that the pages of each lie in runs between the other's.
    for (int32_t i = 1; i <= NODES; i++) {
        ASSERT_TRUE(Write(DBT_NODE, SET_MAIN, i, Pattern(DBT_NODE, SET_MAIN, i).data()));
        if (i % 2 == 0) ASSERT_TRUE(Write(DBT_ELEMENT, SET_MAIN, i / 2, Pattern(DBT_ELEMENT, SET_MAIN, i / 2).data()));
    }
    ASSERT_GT(Db_PageCount(), 2 * 1024);
    ASSERT_TRUE(Db_FlushCache());
    Db_ResetCache();
    std::vector<uint8_t> got;
    auto salt = [](int32_t id) { return id % 7 == 0 ? 1u : 0u; };
    for (int32_t i = 1; i <= ELEMENTS; i++) {
        ASSERT_TRUE(Read(DBT_ELEMENT, SET_MAIN, i, &got));
        ASSERT_EQ(got, Pattern(DBT_ELEMENT, SET_MAIN, i)) << i;
        if (salt(i)) ASSERT_TRUE(Write(DBT_ELEMENT, SET_MAIN, i, Pattern(DBT_ELEMENT, SET_MAIN, i, 1).data()));
        ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, NODES + 1 - i, &got));
        ASSERT_EQ(got, Pattern(DBT_NODE, SET_MAIN, NODES + 1 - i)) << i;
    }
    auto checkAll = [&] {
        for (int32_t i = 1; i <= NODES; i++) {
            ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, i, &got));
            ASSERT_EQ(got, Pattern(DBT_NODE, SET_MAIN, i)) << i;
        }
        for (int32_t i = ELEMENTS; i >= 1; i -= 3) {
            ASSERT_TRUE(Read(DBT_ELEMENT, SET_MAIN, i, &got));
            ASSERT_EQ(got, Pattern(DBT_ELEMENT, SET_MAIN, i, salt(i))) << i;
        }
        for (int32_t i = 1; i <= ELEMENTS; i++) {
            ASSERT_TRUE(Read(DBT_ELEMENT, SET_MAIN, i, &got));
            ASSERT_EQ(got, Pattern(DBT_ELEMENT, SET_MAIN, i, salt(i))) << i;
        }
    };
    checkAll();
    EXPECT_EQ(Db_Audit(), 0);
    ASSERT_TRUE(Reopen(1024));
    Db_SetTracking(true, false);
    checkAll();
    // The first half of the nodes gone, the pages compacted, the rest still as written.
    for (int32_t i = 1; i <= NODES / 2; i++) ASSERT_TRUE(Delete(DBT_NODE, SET_MAIN, i));
    ASSERT_TRUE(Db_Compact());
    EXPECT_EQ(Db_Audit(), 0);
    for (int32_t i = 1; i <= ELEMENTS; i++) {
        ASSERT_TRUE(Read(DBT_ELEMENT, SET_MAIN, i, &got));
        ASSERT_EQ(got, Pattern(DBT_ELEMENT, SET_MAIN, i, salt(i))) << i;
    }
    for (int32_t i = NODES / 2 + 1; i <= NODES; i++) {
        ASSERT_TRUE(Read(DBT_NODE, SET_MAIN, i, &got));
        ASSERT_EQ(got, Pattern(DBT_NODE, SET_MAIN, i)) << i;
    }
    EXPECT_FALSE(Read(DBT_NODE, SET_MAIN, 1, &got));
}

namespace {
// Counts the compound-file writes and fails the one numbered failAt (1-based; 0 never).
int g_runWrites = 0;
int g_runFailAt = 0;
bool CountWrites(int32_t op, const char*, uint64_t, size_t)
{
    if (op != CFB_IO_WRITE) return true;
    return ++g_runWrites != g_runFailAt;
}
}  // namespace

// Dirty pages that follow each other in the stream go back in one write per run at a flush; a
// run whose write fails stays dirty whole, so that whichever write fails, every change reaches the
// file once the writes succeed again.
TEST_F(DbTest, AFlushWritesRunsOfDirtyPagesAndAFailedRunLosesNothing)
{
    constexpr int32_t PAGES = 1000;
    // Runs of 49, 9 x 99 and 50 changed pages split at 64 pages; in groups of 4 pages every group
    // holds a change, and 250 groups go in runs of 16.
    for (const auto& [blocksPerPage, runs] : {std::pair{1, 20}, std::pair{4, 16}}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << blocksPerPage);
        auto changed = [](int32_t id) { return id % 100 != 50; };
        for (int32_t failAt = 0; failAt <= runs; failAt += 3) {
            ModelDirect_Reset();
            Db_RegisterAllRecordSizes();
            Create(5000, blocksPerPage);
            Db_SetTracking(true, false);
            for (int32_t id = 1; id <= PAGES; id++)  // one boundary a page
                ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, Pattern(DBT_BOUNDARY, 1, id).data()));
            ASSERT_TRUE(Db_FlushCache());
            for (int32_t id = 1; id <= PAGES; id++)
                if (changed(id)) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, Pattern(DBT_BOUNDARY, 1, id, 1).data()));
            g_runWrites = 0;
            g_runFailAt = failAt;
            Cfb_SetIoHook(CountWrites);
            testing::internal::CaptureStdout();
            const bool ok = Db_FlushCache();
            const std::string out = testing::internal::GetCapturedStdout();
            Cfb_SetIoHook(nullptr);
            if (failAt == 0) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(g_runWrites, runs);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_NE(out.find("Unable to Write to Database"), std::string::npos) << out;
            }
            std::vector<uint8_t> got;
            ASSERT_TRUE(Reopen(5000, blocksPerPage)) << failAt;
            for (int32_t id = 1; id <= PAGES; id++) {
                ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got)) << id;
                ASSERT_EQ(got, Pattern(DBT_BOUNDARY, 1, id, changed(id) ? 1 : 0)) << failAt << " " << id;
            }
            EXPECT_EQ(Db_Audit(), 0);
        }
    }
}

// A walk through a model larger than the cache evicts the pages changed before it: the changed
// pages go back in runs, and a run whose write fails stays in the cache until it can be written.
TEST_F(DbTest, EvictionsWriteRunsOfDirtyPagesAndAFailedRunLosesNothing)
{
    constexpr int32_t CHANGED = 1000, WALKED = 1500;
    for (int32_t failAt = 0; failAt <= 16; failAt += 4) {
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        Create(1200);
        Db_SetTracking(true, false);
        for (int32_t id = 1; id <= WALKED; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 2, id, Pattern(DBT_BOUNDARY, 2, id).data()));
        ASSERT_TRUE(Db_FlushCache());
        Db_ResetCache();
        for (int32_t id = 1; id <= CHANGED; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, Pattern(DBT_BOUNDARY, 1, id).data()));
        g_runWrites = 0;
        g_runFailAt = failAt;
        Cfb_SetIoHook(CountWrites);
        testing::internal::CaptureStdout();
        std::vector<uint8_t> got;
        int32_t missed = 0;
        for (int32_t id = 1; id <= WALKED; id++)
            if (!Read(DBT_BOUNDARY, 2, id, &got)) missed++;
        const std::string out = testing::internal::GetCapturedStdout();
        Cfb_SetIoHook(nullptr);
        if (failAt == 0) {
            EXPECT_EQ(missed, 0);
            EXPECT_EQ(g_runWrites, (CHANGED + 63) / 64);  // 1000 dirty pages, one write per 64
        } else {
            EXPECT_NE(out.find("Unable to Write to Database"), std::string::npos) << out;
        }
        ASSERT_TRUE(Reopen(1200)) << failAt;
        for (int32_t id = 1; id <= CHANGED; id++) {
            ASSERT_TRUE(Read(DBT_BOUNDARY, 1, id, &got)) << id;
            ASSERT_EQ(got, Pattern(DBT_BOUNDARY, 1, id)) << failAt << " " << id;
        }
        for (int32_t id = 1; id <= WALKED; id += 5) {
            ASSERT_TRUE(Read(DBT_BOUNDARY, 2, id, &got)) << id;
            ASSERT_EQ(got, Pattern(DBT_BOUNDARY, 2, id)) << failAt << " " << id;
        }
        EXPECT_EQ(Db_Audit(), 0);
    }
}

// Within a read budget the new pages of sorted writes stay in the cache, past its limit and
// unwritten, until the budget is exceeded (the oldest go out in runs) or, after the read, the next
// cache miss gives the blocks past the limit back; every value reads back, before and after a
// reopen, and a write that fails as the blocks go back keeps them all.
TEST_F(DbTest, PagesOfAReadStayCachedWithinItsBudgetAndGoBackAfterIt)
{
    const int32_t rpp = Db_RecordsPerPage(DBT_OUTPUT_DATA);
    const struct {
        const char* what;
        int32_t pages;
        uint64_t physicalMemory;  // the budget is an eighth of it
        int32_t failAt;           // the write that fails as the blocks go back (0: none)
    } cases[] = {
        {"within the budget", 200, 0, 0},
        {"past a budget of 300 blocks", 1000, 8ull * 300 * 4096, 0},
        {"a failed write as the blocks go back", 200, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        s.maxCachePages = 10;
        s.physicalMemory = c.physicalMemory;
        ASSERT_TRUE(ModelDirect_Create(path.c_str(), &s));
        Db_SetTracking(true, false);
        // Boundaries of a page each, more than the cache holds: the first is no longer cached.
        for (int32_t id = 1; id <= 20; id++) ASSERT_TRUE(Write(DBT_BOUNDARY, 1, id, Pattern(DBT_BOUNDARY, 1, id).data()));
        ASSERT_TRUE(Db_FlushCache());
        std::vector<int32_t> ids;
        std::vector<float> values;
        for (int32_t id = 1; id <= c.pages * rpp; id++) {
            ids.push_back(id);
            values.push_back((float)id * 0.25f);
        }
        int32_t inUse = 0, ppb = 0, limit = 0;
        g_runWrites = 0;
        g_runFailAt = 0;
        Cfb_SetIoHook(CountWrites);
        Db_BeginReadBudget();
        ASSERT_TRUE(Db_WriteSorted(DBT_OUTPUT_DATA, 7, (int32_t)ids.size(), ids.data(), values.data(), 4, 4));
        Db_EndReadBudget();
        Db_CacheCounters(&inUse, &ppb, &limit);
        if (c.physicalMemory == 0) {
            EXPECT_EQ(g_runWrites, 0);  // the stream grew; nothing was written
            EXPECT_GT(inUse, c.pages);
        } else {
            // The oldest pages, a run at a time.
            EXPECT_GT(g_runWrites, 0);
            EXPECT_LE(g_runWrites, (c.pages - 290) / 64 + 2);
            EXPECT_LE(inUse, 300);
        }
        // The next miss gives the blocks past the limit back (written in runs), or keeps them all
        // when a write fails.
        g_runWrites = 0;
        g_runFailAt = c.failAt;
        std::vector<uint8_t> got;
        testing::internal::CaptureStdout();
        const bool read = Read(DBT_BOUNDARY, 1, 1, &got);
        testing::internal::GetCapturedStdout();
        g_runFailAt = 0;
        Db_CacheCounters(&inUse, &ppb, &limit);
        if (c.failAt == 0) {
            EXPECT_TRUE(read);
            EXPECT_EQ(got, Pattern(DBT_BOUNDARY, 1, 1));
            EXPECT_LE(inUse, limit);
        } else {
            EXPECT_FALSE(read);
            EXPECT_GT(inUse, c.pages);
        }
        Cfb_SetIoHook(nullptr);
        for (int32_t pass = 0; pass < 2; pass++) {
            for (int32_t id = 1; id <= c.pages * rpp; id += 97) {
                float v = 0;
                ASSERT_TRUE(Db_ReadBytes(DBT_OUTPUT_DATA, id, &v, 0, 7)) << id;
                ASSERT_EQ(v, (float)id * 0.25f) << id;
            }
            EXPECT_EQ(Walk(DBT_OUTPUT_DATA, 7).size(), ids.size());
            EXPECT_EQ(Db_Audit(), 0);
            if (pass == 0) ASSERT_TRUE(Reopen(10));
        }
    }
}
