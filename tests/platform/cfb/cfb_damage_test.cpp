// Damaged files: every structure read from a file is checked, so damage gives CFB_E_CORRUPT
// (never a crash, a hang or a read outside the file), and failing I/O gives CFB_E_IO with the
// file left whole.
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

namespace {

// Damages compound files and fails their I/O, checking the result code and what is left in the
// file. The first tests build a small image with CfbTest_BaseImage, change bytes at places
// CfbImage finds, and open it from memory and from disk through CfbTest_OpenImage, which walks
// whatever was accepted. The later tests use CfbIoFixture: FailNth fills the shared g_failPlan and
// installs the hook, which lets a set number of operations pass and then fails one. A plan stays
// in force until it has failed once, is replaced or the hook is removed, so the tests remove the
// hook before steps that must succeed.
void CfbTest_WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is destroyed at the end of the statement, so the file is closed before
    // the caller opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A small model-like file and the positions of its structures, found by reading it as the
// format describes.
struct CfbImage {
    std::vector<uint8_t> b;
    uint32_t Get32(size_t off) const
    {
        // Little-endian: bytes 01 02 00 00 give 513. The top byte is widened first because a value
        // of 0x80 or more shifted by 24 does not fit a signed int.
        return uint32_t(b[off]) | b[off + 1] << 8 | b[off + 2] << 16 | uint32_t(b[off + 3]) << 24;
    }
    void Put32(size_t off, uint32_t v)
    {
        for (int i = 0; i < 4; i++) b[off + i] = uint8_t(v >> (8 * i));
    }
    // The header takes the first 512 bytes, so sector 0 starts at 512 and sector 2 at 1536.
    static size_t Sector(uint32_t s) { return (size_t(s) + 1) * 512; }
    // Offset 76 holds the number of the first table sector. With 4 bytes an entry, that sector
    // covers sectors 0 to 127, and a larger s would land outside it.
    size_t FatEntry(uint32_t s) const { return Sector(Get32(76)) + 4 * s; }  // first table sector only
    // Directory entries are 128 bytes, four to a sector, and the directory's sectors are chained
    // through the table. Entry 5 follows one link from the sector named at offset 48 and starts
    // 128 bytes into the next.
    size_t Entry(uint32_t i) const
    {
        uint32_t s = Get32(48);
        for (uint32_t k = 0; k < i / 4; k++) s = Get32(FatEntry(s));
        return Sector(s) + (i % 4) * 128;
    }
    uint32_t Find(const char* name) const
    {
        for (uint32_t i = 0; i < 16; i++) {
            size_t e = Entry(i);
            std::string n;
            // Names are stored as 16-bit characters, with their length in bytes, terminator
            // included, at offset 64. "Note" has length 10, so k takes 0, 2, 4 and 6 and the low
            // bytes are enough.
            for (size_t k = 0; k + 2 < size_t(b[e + 64]); k += 2) n += char(b[e + k]);
            if (n == name) return i;
        }
        ADD_FAILURE() << "no entry " << name;
        // The test is already marked as failed here; 0 is the root's entry and only lets the
        // caller go on.
        return 0;
    }
};

CfbImage CfbTest_BaseImage(const CfbTestDir& dir)
{
    std::string path = dir.File("base.cfb");
    CfbStorage* root = nullptr;
    CfbStorage* mod = nullptr;
    EXPECT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    EXPECT_EQ(Cfb_CreateStorage(root, "Mod00000", &mod), CFB_OK);
    // 6000 bytes is above the 4096 limit for small streams, so this one gets sectors of its own,
    // while the two below go into the mini stream. The damage cases need both kinds.
    CfbTest_PutStream(mod, "DBData", CfbTest_Pattern(6000, 1));
    CfbTest_PutStream(mod, "DBInfo", CfbTest_Pattern(100, 2));
    CfbTest_PutStream(mod, "Note", CfbTest_Pattern(200, 3));
    Cfb_CloseStorage(mod);
    // Read back only after the root is closed, when the file on disk is complete.
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_OK);
    return CfbImage{CfbTest_ReadFile(path)};
}

// Opens an image from memory and from disk (both ways must agree), walking everything it can.
int32_t CfbTest_OpenImage(const CfbTestDir& dir, const std::vector<uint8_t>& bytes, bool fromDisk)
{
    CfbStorage* root = nullptr;
    int32_t rc;
    if (fromDisk) {
        std::string path = dir.File("damaged.cfb");
        CfbTest_WriteFile(path, bytes);
        rc = Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root);
    } else {
        rc = Cfb_OpenMemory(bytes.data(), bytes.size(), &root);
    }
    // A refusal at open ends the check. Once a file is accepted, the listing and reads below must
    // succeed, so damage they would meet has to be found by the open.
    if (rc != CFB_OK) return rc;
    // A list of storages still to visit takes the place of recursion; the root starts it.
    std::vector<CfbStorage*> todo{root};
    std::vector<uint8_t> buf(7000);
    while (!todo.empty()) {
        CfbStorage* st = todo.back();
        todo.pop_back();
        CfbElementInfo items[64];
        int32_t count = 0;
        EXPECT_EQ(Cfb_EnumElements(st, items, 64, &count), CFB_OK);
        // count is also held to the 64 places of items.
        for (int32_t i = 0; i < count && i < 64; i++) {
            if (items[i].kind == CFB_KIND_STORAGE) {
                CfbStorage* sub = nullptr;
                // A storage that cannot be opened by its listed name is passed over and does not
                // fail the walk.
                if (Cfb_OpenStorage(st, items[i].name, &sub) == CFB_OK) todo.push_back(sub);
                continue;
            }
            CfbStream* s = nullptr;
            if (Cfb_OpenStream(st, items[i].name, &s) != CFB_OK) continue;
            size_t got = 0;
            EXPECT_EQ(Cfb_ReadStream(s, 0, buf.data(), buf.size(), &got), CFB_OK);
            // A stream longer than the 7000-byte buffer must fill it; a shorter one must give the
            // size it was listed with.
            EXPECT_EQ(got, std::min<uint64_t>(items[i].size, buf.size()));
            Cfb_CloseStream(s);
        }
        // The root came through the same list but is closed after the loop, when no other storage
        // is open.
        if (st != root) Cfb_CloseStorage(st);
    }
    Cfb_CloseStorage(root);
    return CFB_OK;
}

TEST(CfbDamage, EachKindOfDamageIsReported)
{
    CfbTestDir dir;
    CfbImage base = CfbTest_BaseImage(dir);
    // The undamaged image must open first, so that a refusal below can be put down to the damage.
    ASSERT_EQ(CfbTest_OpenImage(dir, base.b, false), CFB_OK);
    struct Case {
        const char* what;
        std::function<void(CfbImage&)> damage;
    };
    // Each row makes one kind of damage. Header fields are reached by fixed offset, entries and
    // chains through Entry, Find and FatEntry, so the rows do not depend on which sector a stream
    // was given.
    const Case cases[] = {
        {"signature", [](CfbImage& m) { m.b[3] ^= 1; }},
        {"sector shift", [](CfbImage& m) { m.b[30] = 10; }},
        {"byte order mark", [](CfbImage& m) { m.b[28] = 0; }},
        {"mini cutoff", [](CfbImage& m) { m.Put32(56, 8192); }},
        {"table sector count", [](CfbImage& m) { m.Put32(44, 0x0FFFFFFF); }},
        {"no table sectors", [](CfbImage& m) { m.Put32(44, 0); }},
        {"table sector out of range", [](CfbImage& m) { m.Put32(76, 0xFFFFFF00u); }},
        {"more table sectors than listed", [](CfbImage& m) { m.Put32(44, 110); }},
        {"table sector listed twice",
         [](CfbImage& m) {
             m.Put32(44, 2);
             // The header now claims two table sectors, and the second list slot, 4 bytes after
             // the first, names the same sector.
             m.Put32(80, m.Get32(76));
         }},
        {"table sector is the directory",
         [](CfbImage& m) {
             m.Put32(44, 2);
             m.Put32(80, m.Get32(48));
         }},
        {"directory out of range", [](CfbImage& m) { m.Put32(48, 5000); }},
        {"directory chain loops",
         [](CfbImage& m) {
             uint32_t d = m.Get32(48);
             // The directory sector's link names itself, so a reader following it without a check
             // would not come to an end.
             m.Put32(m.FatEntry(d), d);
         }},
        {"directory is a table sector", [](CfbImage& m) { m.Put32(48, m.Get32(76)); }},
        {"stream chain loops",
         [](CfbImage& m) {
             uint32_t s = m.Get32(m.Entry(m.Find("DBData")) + 116);
             // An entry keeps its first sector at offset 116 and its size at 120. Here the link of
             // the sector after the first leads back to the first.
             m.Put32(m.FatEntry(s + 1), s);
         }},
        {"stream chain free in the middle",
         [](CfbImage& m) {
             uint32_t s = m.Get32(m.Entry(m.Find("DBData")) + 116);
             // 0xFFFFFFFF marks a free sector, which a stream's chain must not run into.
             m.Put32(m.FatEntry(s), 0xFFFFFFFFu);
         }},
        {"stream longer than its chain", [](CfbImage& m) { m.Put32(m.Entry(m.Find("DBData")) + 120, 600000); }},
        {"streams share sectors",
         [](CfbImage& m) {
             size_t note = m.Entry(m.Find("Note")), data = m.Entry(m.Find("DBData"));
             m.Put32(note + 116, m.Get32(data + 116));
             // A size of 5000 takes the stream over the 4096 limit, so its start is read as a
             // normal sector number, the one DBData begins with. At 200 bytes the number would
             // have been taken as a mini sector.
             m.Put32(note + 120, 5000);
         }},
        {"mini sector out of range", [](CfbImage& m) { m.Put32(m.Entry(m.Find("DBInfo")) + 116, 4000); }},
        {"mini chain loops",
         [](CfbImage& m) {
             uint32_t first = m.Get32(m.Entry(m.Find("Note")) + 116);
             // Offset 60 names the first sector of the mini table, which has 4-byte links like the
             // main one. The second link of Note is turned back to its first mini sector.
             m.Put32(CfbImage::Sector(m.Get32(60)) + 4 * (first + 1), first);
         }},
        {"mini streams share sectors",
         [](CfbImage& m) { m.Put32(m.Entry(m.Find("Note")) + 116, m.Get32(m.Entry(m.Find("DBInfo")) + 116)); }},
        {"mini stream shorter than its use", [](CfbImage& m) { m.Put32(m.Entry(0) + 120, 64); }},
        {"tree loops",
         [](CfbImage& m) {
             uint32_t mod = m.Find("Mod00000");
             uint32_t child = m.Get32(m.Entry(mod) + 76);
             // Offset 76 is a storage's link to its children and 68 an entry's left neighbour; the
             // child becomes its own neighbour.
             m.Put32(m.Entry(child) + 68, child);
         }},
        {"tree link out of range", [](CfbImage& m) { m.Put32(m.Entry(m.Find("Mod00000")) + 76, 1000); }},
        {"storage holds the root", [](CfbImage& m) { m.Put32(m.Entry(m.Find("Mod00000")) + 76, 0); }},
        {"root of the wrong kind", [](CfbImage& m) { m.b[m.Entry(0) + 66] = 1; }},
        {"name length odd", [](CfbImage& m) { m.b[m.Entry(m.Find("Note")) + 64] = 9; }},
        {"name length too large", [](CfbImage& m) { m.b[m.Entry(m.Find("Note")) + 64] = 66; }},
        {"tree reaches an empty entry", [](CfbImage& m) { m.b[m.Entry(m.Find("Note")) + 66] = 0; }},
        {"truncated", [](CfbImage& m) { m.b.resize(m.b.size() / 2); }},
        {"shorter than a header", [](CfbImage& m) { m.b.resize(100); }},
        {"empty", [](CfbImage& m) { m.b.clear(); }},
    };
    for (const Case& c : cases) {
        // Each row damages a new copy, so the changes do not add up.
        CfbImage m = base;
        c.damage(m);
        EXPECT_EQ(CfbTest_OpenImage(dir, m.b, false), CFB_E_CORRUPT) << c.what;
        EXPECT_EQ(CfbTest_OpenImage(dir, m.b, true), CFB_E_CORRUPT) << c.what;
    }
    EXPECT_STREQ(Cfb_ResultText(CFB_E_CORRUPT), "the file is damaged or not a compound file");
}

// Random damage to the structures: opening either refuses or gives a file that can be walked,
// read, and (on disk) written to and flushed, after which it opens again.
TEST(CfbDamage, RandomDamageNeverHurts)
{
    CfbTestDir dir;
    CfbImage base = CfbTest_BaseImage(dir);
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(777);
    int opened = 0;
    for (int round = 0; round < 3000; round++) {
        std::vector<uint8_t> b = base.b;
        int flips = 1 + int(rng() % 6);
        for (int k = 0; k < flips; k++) {
            // Two times in three the place lies in the first 512 bytes, the header; otherwise it
            // may be anywhere in the file.
            size_t at = rng() % 3 ? rng() % 512 : rng() % b.size();  // mostly the header and tables
            // Three values in four are random; the rest are 0xFF or 0, which make extreme numbers
            // and markers likelier.
            b[at] = rng() % 4 ? uint8_t(rng()) : uint8_t(rng() % 2 ? 0xFF : 0);
        }
        int32_t rc = CfbTest_OpenImage(dir, b, false);
        ASSERT_TRUE(rc == CFB_OK || rc == CFB_E_CORRUPT) << rc;
        if (rc != CFB_OK) continue;
        opened++;
        // Only rounds divisible by 5 go on to the writing part; the others end with the walk in
        // memory.
        if (round % 5) continue;
        std::string path = dir.File("w.cfb");
        CfbTest_WriteFile(path, b);
        CfbStorage* root = nullptr;
        // The image opened from memory, so the same bytes must open from disk as well.
        ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
        // 9000 bytes need sectors of their own and 90 bytes go to the mini stream, so both ways of
        // finding room run on tables that may be damaged.
        CfbTest_PutStream(root, "added", CfbTest_Pattern(9000, round));
        CfbTest_PutStream(root, "small", CfbTest_Pattern(90, round));
        CfbStorage* mod = nullptr;
        // The damage may have changed this storage's name, so a failed open is accepted and the
        // removal skipped.
        if (Cfb_OpenStorage(root, "Mod00000", &mod) == CFB_OK) {
            Cfb_DestroyElement(mod, "DBInfo");
            Cfb_CloseStorage(mod);
        }
        ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
        // Opening again checks that what was written over the damaged tables is itself accepted.
        ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK) << round;
        EXPECT_EQ(CfbTest_GetStream(root, "added"), CfbTest_Pattern(9000, round));
        EXPECT_EQ(CfbTest_GetStream(root, "small"), CfbTest_Pattern(90, round));
        Cfb_CloseStorage(root);
    }
    // Guards the test itself: if nearly all rounds were refused, the walk and the writing would
    // hardly be tried.
    EXPECT_GT(opened, 100);
}

// Sectors the table marks as used that no stream holds (lost space, or marks past the end of
// the file) are taken back when the file is written: the file does not grow because of them.
TEST(CfbDamage, LostSectorsAreTakenBack)
{
    CfbTestDir dir;
    CfbImage m = CfbTest_BaseImage(dir);
    // The header is one 512-byte block and is not counted as a sector.
    size_t sectors = m.b.size() / 512 - 1;
    // Marks sectors past the end of the file as used, each as the end of a chain that nothing
    // starts. Stopping at 120 keeps the entries inside the first table sector, which covers 128.
    for (uint32_t s = uint32_t(sectors); s < 120; s++) m.Put32(m.FatEntry(s), 0xFFFFFFFEu);
    std::string path = dir.File("lost.cfb");
    CfbTest_WriteFile(path, m.b);
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    CfbTest_PutStream(root, "added", CfbTest_Pattern(1000, 1));
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    // Growth by one sector is allowed; keeping the marked sectors would put new data after them
    // and make the file far longer.
    EXPECT_LE(CfbTest_ReadFile(path).size(), m.b.size() + 512);
    std::map<std::string, std::vector<uint8_t>> want{{"added", CfbTest_Pattern(1000, 1)},
                                                     {"Mod00000/DBData", CfbTest_Pattern(6000, 1)},
                                                     {"Mod00000/DBInfo", CfbTest_Pattern(100, 2)},
                                                     {"Mod00000/Note", CfbTest_Pattern(200, 3)}};
    // The older streams are compared too, so taking sectors back must not touch those still in
    // use.
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want));
}

// Names that this layer would not create (here with '!') can still be opened and destroyed.
TEST(CfbDamage, ForeignNamesStayReachable)
{
    CfbTestDir dir;
    CfbImage m = CfbTest_BaseImage(dir);
    // Characters take two bytes, so offset 4 is the third one, the "t" of Note.
    m.b[m.Entry(m.Find("Note")) + 4] = '!';  // "No!e"
    std::string path = dir.File("names.cfb");
    CfbTest_WriteFile(path, m.b);
    CfbStorage* root = nullptr;
    CfbStorage* mod = nullptr;
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStorage(root, "Mod00000", &mod), CFB_OK);
    // The lookup ignores case: "no!E" finds "No!e".
    EXPECT_EQ(CfbTest_GetStream(mod, "no!E"), CfbTest_Pattern(200, 3));
    CfbStream* s = nullptr;
    // The same name that can be opened is refused when it is to be created.
    EXPECT_EQ(Cfb_CreateStream(mod, "No!e", &s), CFB_E_INVALID);
    EXPECT_EQ(Cfb_DestroyElement(mod, "No!e"), CFB_OK);
    Cfb_CloseStorage(mod);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
}

// The I/O hook: fail the n-th operation of a kind.
struct CfbFailPlan {
    int32_t op;
    int countdown;  // fail when it reaches 0; negative: never
    // Failures made since the plan was set; tests read it to learn whether the chosen operation
    // was reached.
    int failures;
} g_failPlan;

// Returning false makes the operation fail. Calls without a path and calls of another kind pass
// and are not counted.
bool CfbTest_FailHook(int32_t op, const char* path, uint64_t, size_t)
{
    if (!path || op != g_failPlan.op || g_failPlan.countdown < 0) return true;
    // With a countdown of 2 two calls pass and the third fails. The count then stands at -1, so
    // later calls pass and a plan fails once.
    if (g_failPlan.countdown-- == 0) {
        g_failPlan.failures++;
        return false;
    }
    return true;
}

struct CfbIoFixture : ::testing::Test {
    CfbTestDir dir;
    void TearDown() override { Cfb_Reset(); }
    // n counts from 0, so 0 fails the next operation of that kind. Setting a plan also clears the
    // failure count.
    void FailNth(int32_t op, int n)
    {
        g_failPlan = {op, n, 0};
        Cfb_SetIoHook(CfbTest_FailHook);
    }
};

TEST_F(CfbIoFixture, FailuresAreReportedAndLeaveNothingHalfDone)
{
    std::string path = dir.File("io.cfb");
    CfbStorage* root = nullptr;
    FailNth(CFB_IO_RESIZE, 0);
    EXPECT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_E_IO);
    EXPECT_EQ(Cfb_LastOsError(), EIO);
    FailNth(CFB_IO_WRITE, 0);
    EXPECT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_E_IO);
    Cfb_SetIoHook(nullptr);
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "DBData", &s), CFB_OK);
    std::vector<uint8_t> page = CfbTest_Pattern(4096, 1);
    ASSERT_EQ(Cfb_WriteStream(s, 0, page.data(), page.size()), CFB_OK);
    // A failed write past the end leaves the stream as long as it was.
    FailNth(CFB_IO_WRITE, 0);
    EXPECT_EQ(Cfb_WriteStream(s, 4096, page.data(), page.size()), CFB_E_IO);
    uint64_t size = 0;
    ASSERT_EQ(Cfb_GetStreamSize(s, &size), CFB_OK);
    EXPECT_EQ(size, 4096u);
    // A failed move across the mini-stream line leaves the stream as it was.
    CfbStream* small = nullptr;
    // The plan's one failure was used up by the write above, so this call works with the hook
    // still installed.
    ASSERT_EQ(Cfb_CreateStream(root, "small", &small), CFB_OK);
    Cfb_SetIoHook(nullptr);
    ASSERT_EQ(Cfb_WriteStream(small, 0, page.data(), 100), CFB_OK);
    FailNth(CFB_IO_WRITE, 0);
    // Going from 100 to 5000 bytes crosses the 4096 limit, so the contents must move from the mini
    // stream to normal sectors, and that move meets the failing write.
    EXPECT_EQ(Cfb_SetStreamSize(small, 5000), CFB_E_IO);
    ASSERT_EQ(Cfb_GetStreamSize(small, &size), CFB_OK);
    EXPECT_EQ(size, 100u);
    // A failed flush is reported and can be retried.
    FailNth(CFB_IO_WRITE, 0);
    EXPECT_EQ(Cfb_Flush(root), CFB_E_IO);
    Cfb_SetIoHook(nullptr);
    // The retry succeeds only if the failed flush kept its changes marked as still to be written.
    EXPECT_EQ(Cfb_Flush(root), CFB_OK);
    // Failed reads.
    FailNth(CFB_IO_READ, 0);
    size_t got = 0;
    std::vector<uint8_t> buf(4096);
    EXPECT_EQ(Cfb_ReadStream(s, 0, buf.data(), buf.size(), &got), CFB_E_IO);
    EXPECT_EQ(got, 0u);
    FailNth(CFB_IO_READ, 0);
    uint8_t* piece = buf.data();
    EXPECT_EQ(Cfb_ReadStreamPieces(s, 0, &piece, buf.size(), 1, &got), CFB_E_IO);
    EXPECT_EQ(got, 0u);
    Cfb_SetIoHook(nullptr);
    Cfb_CloseStream(s);
    Cfb_CloseStream(small);
    FailNth(CFB_IO_WRITE, 0);
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_OK);  // nothing left to write, so nothing fails
    // Two reads pass and the third fails, so the open breaks off partway through.
    FailNth(CFB_IO_READ, 2);
    EXPECT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_E_IO);
    Cfb_SetIoHook(nullptr);
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
    EXPECT_EQ(CfbTest_GetStream(root, "DBData"), page);
    // The small stream must still hold its first 100 bytes after the failed change of size.
    EXPECT_EQ(CfbTest_GetStream(root, "small"), std::vector<uint8_t>(page.begin(), page.begin() + 100));
    // Closing with a failing flush reports it; the handle is gone all the same.
    CfbTest_PutStream(root, "more", page);
    FailNth(CFB_IO_WRITE, 0);
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_E_IO);
}

// Every single write failure in a model-like session: each operation either works or reports
// CFB_E_IO and changes nothing; once writes work again the file closes whole and holds exactly
// what the successful operations wrote.
TEST_F(CfbIoFixture, AnySingleWriteFailureIsSurvived)
{
    // n is the number of writes let through before the one that fails, so the loop moves the
    // failure one write further each round.
    for (int n = 0; n < 200; n++) {
        std::string path = dir.File("sweep.cfb");
        CfbStorage* root = nullptr;
        ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
        FailNth(CFB_IO_WRITE, n);
        std::map<std::string, std::vector<uint8_t>> want;
        CfbStorage* mod = nullptr;
        ASSERT_EQ(Cfb_CreateStorage(root, "Mod00000", &mod), CFB_OK);
        CfbStream* data = nullptr;
        ASSERT_EQ(Cfb_CreateStream(mod, "DBData", &data), CFB_OK);
        // This reference stays valid when the map gets more entries below, because std::map does
        // not move its elements.
        std::vector<uint8_t>& d = want["Mod00000/DBData"];
        for (uint32_t p = 0; p < 40; p++) {
            std::vector<uint8_t> page = CfbTest_Pattern(4096, p + 1);
            // The offset is the length written successfully so far. After a failed page the next
            // one goes to the same offset, so the stream has no gap and d stays its exact
            // contents.
            int32_t rc = Cfb_WriteStream(data, uint64_t(d.size()), page.data(), page.size());
            ASSERT_TRUE(rc == CFB_OK || rc == CFB_E_IO);
            if (rc == CFB_OK) d.insert(d.end(), page.begin(), page.end());
            // Flushes after pages 10, 20, 30 and 40, so the failing write can fall on the tables
            // as well as on stream data.
            if (p % 10 == 9) {
                rc = Cfb_Flush(root);
                ASSERT_TRUE(rc == CFB_OK || rc == CFB_E_IO);
            }
        }
        for (const char* name : {"DBInfo", "DBDir"}) {
            CfbStream* s = nullptr;
            ASSERT_EQ(Cfb_CreateStream(mod, name, &s), CFB_OK);
            // The third letter tells the names apart: DBInfo gets 4840 bytes, above the
            // small-stream limit, and DBDir 700, below it.
            std::vector<uint8_t> bytes = CfbTest_Pattern(name[2] == 'I' ? 4840 : 700, 99);
            int32_t rc = Cfb_WriteStream(s, 0, bytes.data(), bytes.size());
            ASSERT_TRUE(rc == CFB_OK || rc == CFB_E_IO);
            // After a failed write the stream exists but must be empty, since creating it had
            // succeeded.
            want[std::string("Mod00000/") + name] = rc == CFB_OK ? bytes : std::vector<uint8_t>();
            Cfb_CloseStream(s);
        }
        Cfb_CloseStream(data);
        Cfb_CloseStorage(mod);
        bool failed = g_failPlan.failures > 0;
        Cfb_SetIoHook(nullptr);
        // With the hook gone the close must succeed, whatever the earlier failure left unwritten.
        ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK) << n;
        ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK) << n;
        ASSERT_EQ(Cfb_OpenStorage(root, "Mod00000", &mod), CFB_OK);
        // Skips the 9 characters of "Mod00000/", since the streams are opened inside that storage.
        for (auto& [name, bytes] : want) EXPECT_EQ(CfbTest_GetStream(mod, name.c_str() + 9), bytes) << n << name;
        Cfb_CloseStorage(mod);
        Cfb_CloseStorage(root);
        if (n % 8 == 0) {
            EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(want)) << "failing write " << n;
        }
        if (!failed) break;  // the session made fewer writes than n: all cases covered
    }
}

// A file whose allocation table lies in several runs of sectors, some in a row and some apart:
// a failed read of any part of it fails the open with CFB_E_IO, and nothing else does.
TEST_F(CfbIoFixture, AFailedReadOfAnyPartOfTheTablesFailsTheOpen)
{
    std::string path = dir.File("runs.cfb");
    CfbStorage* root = nullptr;
    ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
    CfbStream* a = nullptr;
    CfbStream* b = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "a", &a), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(root, "b", &b), CFB_OK);
    std::vector<uint8_t> wantA, wantB;
    for (uint32_t round = 0; round < 6; round++) {
        // Each round's flush places the table sectors it needs after the data written so far.
        const std::vector<uint8_t> pa = CfbTest_Pattern(600 << 10, 2 * round + 1);
        const std::vector<uint8_t> pb = CfbTest_Pattern(300 << 10, 2 * round + 2);
        ASSERT_EQ(Cfb_WriteStream(a, wantA.size(), pa.data(), pa.size()), CFB_OK);
        ASSERT_EQ(Cfb_WriteStream(b, wantB.size(), pb.data(), pb.size()), CFB_OK);
        wantA.insert(wantA.end(), pa.begin(), pa.end());
        wantB.insert(wantB.end(), pb.begin(), pb.end());
        ASSERT_EQ(Cfb_Flush(root), CFB_OK);
    }
    Cfb_CloseStream(a);
    Cfb_CloseStream(b);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    // The header's list of table sectors: runs in a row, and breaks between them.
    const std::vector<uint8_t> bytes = CfbTest_ReadFile(path);
    ASSERT_GE(bytes.size(), 512u);
    auto get32 = [&](size_t at) { return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24); };
    const uint32_t numFat = get32(44);
    ASSERT_GT(numFat, 8u);
    // The header has room for 109 table sector numbers, from offset 76 to 512; up to that count
    // the list read below is complete.
    ASSERT_LE(numFat, 109u);
    int inRow = 0, apart = 0;
    // A number one above its predecessor continues a run; any other starts a new one.
    for (uint32_t i = 1; i < numFat; i++) (get32(76 + 4 * i) == get32(76 + 4 * (i - 1)) + 1 ? inRow : apart)++;
    // Both counts must be above 0, or the file would lack the mixed layout this test is about.
    ASSERT_GT(inRow, 0);
    ASSERT_GT(apart, 0);
    // Has no upper bound: it ends at the first n that the open does not reach, when it has made no
    // more than n reads.
    for (int n = 0;; n++) {
        FailNth(CFB_IO_READ, n);
        // Cleared each round so that the check below shows a failed open leaves no handle behind.
        root = nullptr;
        const int32_t rc = Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root);
        const bool failed = g_failPlan.failures > 0;
        // An unreached plan is still counting, and without this the stream reads below would run
        // into it.
        Cfb_SetIoHook(nullptr);
        if (failed) {
            EXPECT_EQ(rc, CFB_E_IO) << n;
            EXPECT_EQ(root, nullptr) << n;
            continue;
        }
        ASSERT_EQ(rc, CFB_OK) << n;
        EXPECT_EQ(CfbTest_GetStream(root, "a"), wantA);
        EXPECT_EQ(CfbTest_GetStream(root, "b"), wantB);
        Cfb_CloseStorage(root);
        EXPECT_GT(n, 2);  // the header, the table and the directory were each read
        break;
    }
}

}  // namespace
