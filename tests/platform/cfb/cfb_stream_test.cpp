// Stream and storage operations checked against an in-memory model of the expected bytes.
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <sys/stat.h>

namespace {

struct CfbStreamFixture : ::testing::Test {
    CfbTestDir dir;
    std::string path = dir.File("s.cfb");
    CfbStorage* root = nullptr;
    void SetUp() override { ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK); }
    void TearDown() override
    {
        if (root) {
            EXPECT_EQ(Cfb_CloseStorage(root), CFB_OK);
        }
        Cfb_Reset();
    }
    void Reopen(int32_t mode)
    {
        ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
        root = nullptr;
        ASSERT_EQ(Cfb_OpenFile(path.c_str(), mode, &root), CFB_OK);
    }
};

std::vector<uint8_t> CfbTest_ReadAll(CfbStream* s)
{
    uint64_t size = 0;
    EXPECT_EQ(Cfb_GetStreamSize(s, &size), CFB_OK);
    std::vector<uint8_t> v(size_t(size) + 10, 0xEE);
    size_t got = 0;
    EXPECT_EQ(Cfb_ReadStream(s, 0, v.data(), v.size(), &got), CFB_OK);
    EXPECT_EQ(got, size);
    v.resize(got);
    return v;
}

// Grow and shrink across the 4096-byte line between the mini stream and ordinary sectors: the
// bytes kept survive and the new bytes read as zero, also after writing and reopening.
TEST_F(CfbStreamFixture, ResizeKeepsBytesAndZeroesNewOnes)
{
    const uint64_t sizes[] = {100, 5000, 100, 4095, 4096, 4095, 20000, 64, 3000, 1 << 20, 0, 4097, 70000, 4000};
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "S", &s), CFB_OK);
    std::vector<uint8_t> want;
    uint32_t seed = 1;
    for (uint64_t size : sizes) {
        size_t keep = std::min<size_t>(want.size(), size_t(size));
        ASSERT_EQ(Cfb_SetStreamSize(s, size), CFB_OK) << size;
        want.resize(size_t(size), 0);
        EXPECT_EQ(CfbTest_ReadAll(s), want) << "after resize to " << size;
        (void)keep;
        // Dirty the whole stream so that stale bytes would show on the next growth.
        std::vector<uint8_t> fill = CfbTest_Pattern(size_t(size), seed++);
        ASSERT_EQ(Cfb_WriteStream(s, 0, fill.data(), fill.size()), CFB_OK);
        want = fill;
    }
    Cfb_CloseStream(s);
    Reopen(CFB_OPEN_READ);
    EXPECT_EQ(CfbTest_GetStream(root, "S"), want);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing({{"S", want}}));
}

TEST_F(CfbStreamFixture, ReadsAndWritesAtAnyOffset)
{
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "S", &s), CFB_OK);
    std::vector<uint8_t> a = CfbTest_Pattern(300, 7);
    // A write far past the end leaves a gap of zeros.
    ASSERT_EQ(Cfb_WriteStream(s, 10000, a.data(), a.size()), CFB_OK);
    std::vector<uint8_t> want(10300, 0);
    memcpy(want.data() + 10000, a.data(), a.size());
    EXPECT_EQ(CfbTest_ReadAll(s), want);
    // A read that runs past the end returns what there is; one that starts past it returns nothing.
    std::vector<uint8_t> buf(1000);
    size_t got = 99;
    ASSERT_EQ(Cfb_ReadStream(s, 10100, buf.data(), buf.size(), &got), CFB_OK);
    EXPECT_EQ(got, 200u);
    EXPECT_EQ(0, memcmp(buf.data(), a.data() + 100, 200));
    ASSERT_EQ(Cfb_ReadStream(s, 20000, buf.data(), buf.size(), &got), CFB_OK);
    EXPECT_EQ(got, 0u);
    // Overwrite across sector boundaries, and a zero-length write changes nothing.
    std::vector<uint8_t> b = CfbTest_Pattern(1500, 8);
    ASSERT_EQ(Cfb_WriteStream(s, 511, b.data(), b.size()), CFB_OK);
    memcpy(want.data() + 511, b.data(), b.size());
    ASSERT_EQ(Cfb_WriteStream(s, 50000, b.data(), 0), CFB_OK);
    EXPECT_EQ(CfbTest_ReadAll(s), want);
    // Offsets beyond what the format can hold, even in 4096-byte sectors (16 TB), are refused
    // before the file would move to them.
    EXPECT_EQ(Cfb_WriteStream(s, uint64_t(1) << 45, b.data(), 1), CFB_E_FULL);
    EXPECT_EQ(Cfb_WriteStream(s, UINT64_MAX, b.data(), 2), CFB_E_FULL);
    EXPECT_EQ(Cfb_SetStreamSize(s, uint64_t(1) << 45), CFB_E_FULL);
    EXPECT_EQ(CfbTest_ReadAll(s), want);
    Cfb_CloseStream(s);
}

// A read into separate pieces gives the bytes a plain read gives, wherever the stream's sectors
// lie: a mini stream, a stream whose sectors alternate with another's, the end of a stream.
TEST_F(CfbStreamFixture, PieceReadsMatchAPlainRead)
{
    CfbStream *a = nullptr, *b = nullptr, *mini = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "A", &a), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(root, "B", &b), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(root, "M", &mini), CFB_OK);
    const std::vector<uint8_t> pa = CfbTest_Pattern(100000, 3), pb = CfbTest_Pattern(100000, 4);
    for (size_t at = 0; at < pa.size(); at += 1000) {  // in turn, so the chains interleave
        ASSERT_EQ(Cfb_WriteStream(a, at, pa.data() + at, 1000), CFB_OK);
        ASSERT_EQ(Cfb_WriteStream(b, at, pb.data() + at, 1000), CFB_OK);
    }
    const std::vector<uint8_t> pm = CfbTest_Pattern(3000, 5);
    ASSERT_EQ(Cfb_WriteStream(mini, 0, pm.data(), pm.size()), CFB_OK);
    struct Case {
        CfbStream* s;
        uint64_t offset;
        size_t pieceBytes;
        int32_t count;
    } cases[] = {
        {a, 0, 4096, 8}, {a, 4096 * 3, 4096, 8}, {b, 777, 1000, 13}, {a, 95000, 4096, 4},
        {b, 99999, 7, 3}, {mini, 0, 512, 8}, {mini, 100, 64, 70}, {a, 200000, 4096, 2}, {b, 5, 300, 1},
    };
    for (const Case& c : cases) {
        const size_t len = c.pieceBytes * (size_t)c.count;
        std::vector<uint8_t> want(len, 0xEE), all(len, 0xEE);
        size_t wantGot = 0, got = 1;
        ASSERT_EQ(Cfb_ReadStream(c.s, c.offset, want.data(), len, &wantGot), CFB_OK);
        std::vector<std::vector<uint8_t>> store(c.count, std::vector<uint8_t>(c.pieceBytes, 0xEE));
        std::vector<uint8_t*> pieces;
        for (auto& p : store) pieces.push_back(p.data());
        ASSERT_EQ(Cfb_ReadStreamPieces(c.s, c.offset, pieces.data(), c.pieceBytes, c.count, &got), CFB_OK);
        EXPECT_EQ(got, wantGot) << c.offset;
        for (int32_t i = 0; i < c.count; i++) memcpy(all.data() + (size_t)i * c.pieceBytes, pieces[i], c.pieceBytes);
        EXPECT_EQ(all, want) << c.offset << " " << c.pieceBytes;
    }
    uint8_t* none = nullptr;
    size_t got = 0;
    EXPECT_EQ(Cfb_ReadStreamPieces(a, 0, &none, 4096, 1, &got), CFB_E_INVALID);
    Cfb_CloseStream(a);
    Cfb_CloseStream(b);
    Cfb_CloseStream(mini);
}

// Random writes, resizes, replacements and deletions over several streams in nested storages,
// checked against the model after every flush and after reopening.
TEST_F(CfbStreamFixture, RandomOperationsMatchModel)
{
    std::mt19937 rng(12345);
    const char* names[] = {"A", "B", "Cc", "DBData", "5.x_t"};
    CfbStorage* sub = nullptr;
    ASSERT_EQ(Cfb_CreateStorage(root, "Mod00000", &sub), CFB_OK);
    std::map<std::string, std::vector<uint8_t>> model;
    std::map<std::string, CfbStream*> open;
    auto holder = [&](const std::string& n) { return n == "A" ? root : sub; };
    for (const char* n : names) {
        ASSERT_EQ(Cfb_CreateStream(holder(n), n, &open[n]), CFB_OK);
        model[n];
    }
    auto check = [&]() {
        for (auto& [n, want] : model) EXPECT_EQ(CfbTest_ReadAll(open[n]), want) << n;
    };
    for (int step = 0; step < 600; step++) {
        std::string n = names[rng() % 5];
        std::vector<uint8_t>& want = model[n];
        CfbStream* s = open[n];
        switch (rng() % 8) {
        case 0:
        case 1:
        case 2:
        case 3: {  // a write, often page-sized and page-aligned
            size_t len = rng() % 2 ? 4096 : rng() % 9000;
            uint64_t off = rng() % 2 ? (rng() % 40) * 4096ull : rng() % 150000;
            std::vector<uint8_t> d = CfbTest_Pattern(len, rng());
            ASSERT_EQ(Cfb_WriteStream(s, off, d.data(), len), CFB_OK);
            if (len && off + len > want.size()) want.resize(size_t(off + len), 0);
            if (len) memcpy(want.data() + off, d.data(), len);
            break;
        }
        case 4:
        case 5: {
            uint64_t size = rng() % 3 ? rng() % 8000 : rng() % 200000;
            ASSERT_EQ(Cfb_SetStreamSize(s, size), CFB_OK);
            want.resize(size_t(size), 0);
            break;
        }
        case 6: {  // replace the stream with an empty one
            Cfb_CloseStream(s);
            ASSERT_EQ(Cfb_CreateStream(holder(n), n.c_str(), &open[n]), CFB_OK);
            want.clear();
            break;
        }
        case 7:
            ASSERT_EQ(Cfb_Flush(root), CFB_OK);
            check();
            break;
        }
    }
    check();
    for (auto& [n, s] : open) Cfb_CloseStream(s);
    Cfb_CloseStorage(sub);
    Reopen(CFB_OPEN_READWRITE);
    ASSERT_EQ(Cfb_OpenStorage(root, "Mod00000", &sub), CFB_OK);
    for (auto& [n, want] : model) EXPECT_EQ(CfbTest_GetStream(holder(n), n.c_str()), want) << n;
    Cfb_CloseStorage(sub);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    root = nullptr;
    std::map<std::string, std::vector<uint8_t>> byPath;
    for (auto& [n, want] : model) byPath[n == "A" ? n : "Mod00000/" + n] = want;
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing(byPath));
}

TEST_F(CfbStreamFixture, StoragesCreateEnumerateDestroy)
{
    CfbStorage* a = nullptr;
    CfbStorage* b = nullptr;
    ASSERT_EQ(Cfb_CreateStorage(root, "Alpha", &a), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(a, "Beta", &b), CFB_OK);
    CfbTest_PutStream(b, "deep", CfbTest_Pattern(9000, 1));
    CfbTest_PutStream(a, "mid", CfbTest_Pattern(10, 2));
    CfbTest_PutStream(root, "zz", CfbTest_Pattern(20, 3));
    CfbTest_PutStream(root, "b", CfbTest_Pattern(30, 4));

    // Children come in the directory's order: shorter names first, then by upper-cased name.
    CfbElementInfo info[2];
    int32_t count = 0;
    ASSERT_EQ(Cfb_EnumElements(root, info, 2, &count), CFB_OK);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(info[0].name, "b");
    EXPECT_EQ(info[0].kind, CFB_KIND_STREAM);
    EXPECT_EQ(info[0].size, 30u);
    EXPECT_STREQ(info[1].name, "zz");
    ASSERT_EQ(Cfb_EnumElements(root, nullptr, 0, &count), CFB_OK);
    EXPECT_EQ(count, 3);

    // Opening the wrong kind, or a missing name, finds nothing; creating replaces either kind.
    CfbStream* s = nullptr;
    CfbStorage* x = nullptr;
    EXPECT_EQ(Cfb_OpenStream(root, "Alpha", &s), CFB_E_NOTFOUND);
    EXPECT_EQ(Cfb_OpenStorage(root, "zz", &x), CFB_E_NOTFOUND);
    EXPECT_EQ(Cfb_OpenStorage(root, "nope", &x), CFB_E_NOTFOUND);
    EXPECT_EQ(Cfb_DestroyElement(root, "nope"), CFB_E_NOTFOUND);

    // Destroying a storage takes everything in it and makes its open handles useless.
    CfbStream* deep = nullptr;
    ASSERT_EQ(Cfb_OpenStream(b, "deep", &deep), CFB_OK);
    ASSERT_EQ(Cfb_DestroyElement(root, "ALPHA"), CFB_OK);
    uint64_t size = 0;
    EXPECT_EQ(Cfb_GetStreamSize(deep, &size), CFB_E_INVALID);
    EXPECT_EQ(Cfb_CreateStream(b, "again", &s), CFB_E_INVALID);
    EXPECT_EQ(Cfb_CloseStream(deep), CFB_OK);
    EXPECT_EQ(Cfb_CloseStorage(b), CFB_OK);
    EXPECT_EQ(Cfb_CloseStorage(a), CFB_OK);
    ASSERT_EQ(Cfb_EnumElements(root, info, 2, &count), CFB_OK);
    EXPECT_EQ(count, 2);

    // A new element of the same name as a stream that is open is a new element.
    CfbStream* old = nullptr;
    ASSERT_EQ(Cfb_OpenStream(root, "b", &old), CFB_OK);
    ASSERT_EQ(Cfb_CreateStorage(root, "B", &x), CFB_OK);
    EXPECT_EQ(Cfb_GetStreamSize(old, &size), CFB_E_INVALID);
    Cfb_CloseStream(old);
    Cfb_CloseStorage(x);
    Reopen(CFB_OPEN_READ);
    ASSERT_EQ(Cfb_EnumElements(root, info, 2, &count), CFB_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(info[0].name, "B");
    EXPECT_EQ(info[0].kind, CFB_KIND_STORAGE);
}

// Space freed by destroyed and shrunk streams is used again: rewriting the same content many
// times does not make the file grow.
TEST_F(CfbStreamFixture, FreedSpaceIsReused)
{
    std::vector<uint8_t> big = CfbTest_Pattern(300000, 1), small = CfbTest_Pattern(2000, 2);
    struct stat st;
    off_t first = 0;
    for (int round = 0; round < 6; round++) {
        CfbTest_PutStream(root, "body", big);
        CfbTest_PutStream(root, "note", small);
        ASSERT_EQ(Cfb_Flush(root), CFB_OK);
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (round == 1) first = st.st_size;
        if (round > 1) {
            EXPECT_LE(st.st_size, first) << round;
        }
    }
    // Shrinking the only large stream gives the space back to the file system at the flush.
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_DestroyElement(root, "body"), CFB_OK);
    ASSERT_EQ(Cfb_OpenStream(root, "note", &s), CFB_OK);
    ASSERT_EQ(Cfb_SetStreamSize(s, 100), CFB_OK);
    Cfb_CloseStream(s);
    ASSERT_EQ(Cfb_Flush(root), CFB_OK);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_LT(st.st_size, 8192);
}

// A stream grown in many writes past the size where the file is given blocks ahead of its end:
// the bytes read back as written, and once the file is closed it holds no blocks past its end,
// whether it ended at its longest or was cut shorter.
TEST_F(CfbStreamFixture, AGrowingFileKeepsNoBlocksPastItsEndOnceClosed)
{
    const size_t piece = 256 * 1024;
    const size_t sizes[] = {12u << 20, 9u << 20};  // the second cut after the growth
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes = CfbTest_Pattern(12u << 20, uint32_t(size));
        CfbStream* s = nullptr;
        ASSERT_EQ(Cfb_CreateStream(root, "grown", &s), CFB_OK);
        for (size_t at = 0; at < bytes.size(); at += piece)
            ASSERT_EQ(Cfb_WriteStream(s, at, bytes.data() + at, piece), CFB_OK);
        ASSERT_EQ(Cfb_SetStreamSize(s, size), CFB_OK);
        bytes.resize(size);
        Cfb_CloseStream(s);
        Reopen(CFB_OPEN_READWRITE);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_GE((uint64_t)st.st_size, (uint64_t)size);
        EXPECT_LE((uint64_t)st.st_blocks * 512, (uint64_t)st.st_size + (1u << 20)) << "blocks kept past the end";
        ASSERT_EQ(Cfb_OpenStream(root, "grown", &s), CFB_OK);
        EXPECT_TRUE(CfbTest_ReadAll(s) == bytes);
        Cfb_CloseStream(s);
        ASSERT_EQ(Cfb_DestroyElement(root, "grown"), CFB_OK);
        ASSERT_EQ(Cfb_Flush(root), CFB_OK);  // the file shrinks: the next stream grows it again
    }
}

TEST_F(CfbStreamFixture, NamesFollowTheFormatsRules)
{
    CfbStream* s = nullptr;
    std::string longest(31, 'n');
    ASSERT_EQ(Cfb_CreateStream(root, longest.c_str(), &s), CFB_OK);
    Cfb_CloseStream(s);
    std::string tooLong(32, 'n');
    const char* bad[] = {"", "a/b", "a\\b", "c:", "x!", "\xff\xfe", "\xc0\x80", "\xed\xa0\x80", tooLong.c_str()};
    for (const char* n : bad) EXPECT_EQ(Cfb_CreateStream(root, n, &s), CFB_E_INVALID) << n;
    EXPECT_EQ(Cfb_CreateStream(root, nullptr, &s), CFB_E_INVALID);
    // Non-ASCII names: matched without regard to case, given back as written.
    const char* name = "Gr\xc3\xbc\xc3\x9f\x65 \xce\xb1\xce\xb2 \xd0\xb4";  // "Grüße αβ д"
    CfbTest_PutStream(root, name, CfbTest_Pattern(5, 1));
    ASSERT_EQ(Cfb_OpenStream(root, "GR\xc3\x9c\xc3\x9f\x45 \xce\x91\xce\x92 \xd0\x94", &s), CFB_OK);
    Cfb_CloseStream(s);
    // 16 characters outside the basic plane take 32 code units: too long.
    std::string astral;
    for (int i = 0; i < 16; i++) astral += "\xf0\x9f\x98\x80";
    EXPECT_EQ(Cfb_CreateStream(root, astral.c_str(), &s), CFB_E_INVALID);
    astral.resize(astral.size() - 4);
    CfbTest_PutStream(root, astral.c_str(), CfbTest_Pattern(5, 2));
    CfbElementInfo info[4];
    int32_t count = 0;
    ASSERT_EQ(Cfb_EnumElements(root, info, 4, &count), CFB_OK);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(info[0].name, name);  // 10 code units, then 30, then 31
    EXPECT_EQ(std::string(info[1].name), astral);
    EXPECT_EQ(std::string(info[2].name), longest);
}

TEST_F(CfbStreamFixture, ReadOnlyRefusesChanges)
{
    CfbTest_PutStream(root, "s", CfbTest_Pattern(100, 1));
    Reopen(CFB_OPEN_READ);
    CfbStream* s = nullptr;
    CfbStorage* x = nullptr;
    ASSERT_EQ(Cfb_OpenStream(root, "s", &s), CFB_OK);
    uint8_t b = 0;
    EXPECT_EQ(Cfb_WriteStream(s, 0, &b, 1), CFB_E_ACCESS);
    EXPECT_EQ(Cfb_SetStreamSize(s, 0), CFB_E_ACCESS);
    EXPECT_EQ(Cfb_CreateStorage(root, "x", &x), CFB_E_ACCESS);
    CfbStream* t = nullptr;
    EXPECT_EQ(Cfb_CreateStream(root, "t", &t), CFB_E_ACCESS);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(Cfb_DestroyElement(root, "s"), CFB_E_ACCESS);
    EXPECT_EQ(Cfb_Flush(root), CFB_OK);
    Cfb_CloseStream(s);
    EXPECT_EQ(CfbTest_GetStream(root, "s"), CfbTest_Pattern(100, 1));
}

TEST_F(CfbStreamFixture, HandlesOutliveTheRootSafely)
{
    CfbStorage* a = nullptr;
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateStorage(root, "a", &a), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(a, "s", &s), CFB_OK);
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    root = nullptr;
    uint8_t b = 1;
    size_t got = 0;
    EXPECT_EQ(Cfb_WriteStream(s, 0, &b, 1), CFB_E_INVALID);
    EXPECT_EQ(Cfb_ReadStream(s, 0, &b, 1, &got), CFB_E_INVALID);
    int32_t count = 0;
    EXPECT_EQ(Cfb_EnumElements(a, nullptr, 0, &count), CFB_E_INVALID);
    EXPECT_EQ(Cfb_CloseStream(s), CFB_OK);
    EXPECT_EQ(Cfb_CloseStorage(a), CFB_OK);
    // The file was closed with both still in it.
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStorage(root, "a", &a), CFB_OK);
    EXPECT_TRUE(CfbTest_GetStream(a, "s").empty());
    Cfb_CloseStorage(a);
}

TEST_F(CfbStreamFixture, SecondOpenerIsRefused)
{
    CfbTest_PutStream(root, "s", CfbTest_Pattern(100, 1));
    ASSERT_EQ(Cfb_Flush(root), CFB_OK);
    CfbStorage* other = nullptr;
    EXPECT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &other), CFB_E_LOCKED);
    EXPECT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &other), CFB_E_LOCKED);
    EXPECT_EQ(Cfb_CreateFile(path.c_str(), &other), CFB_E_LOCKED);
    EXPECT_STREQ(Cfb_ResultText(CFB_E_LOCKED), "the file is in use by another program");
    // Readers share; a writer is refused while one reads.
    Reopen(CFB_OPEN_READ);
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &other), CFB_OK);
    CfbStorage* writer = nullptr;
    EXPECT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &writer), CFB_E_LOCKED);
    EXPECT_EQ(Cfb_CopyToFile(root, path.c_str()), CFB_E_LOCKED);  // never replaces its own source
    Cfb_CloseStorage(other);
    EXPECT_EQ(CfbTest_GetStream(root, "s"), CfbTest_Pattern(100, 1));
}

TEST(CfbOpen, MissingOrUnusableFiles)
{
    CfbTestDir dir;
    CfbStorage* root = nullptr;
    EXPECT_EQ(Cfb_OpenFile(dir.File("none").c_str(), CFB_OPEN_READ, &root), CFB_E_NOTFOUND);
    EXPECT_EQ(Cfb_OpenFile(dir.path.c_str(), CFB_OPEN_READ, &root), CFB_E_ACCESS);
    EXPECT_EQ(Cfb_CreateFile(dir.File("no/such/dir").c_str(), &root), CFB_E_NOTFOUND);
    EXPECT_EQ(Cfb_OpenFile(dir.File("none").c_str(), 7, &root), CFB_E_INVALID);
    EXPECT_EQ(root, nullptr);
}

}  // namespace

namespace {
bool CfbStreamTest_FailWrites(int32_t op, const char*, uint64_t, size_t) { return op != CFB_IO_WRITE; }
}  // namespace

// A stream grown a block of zeros at a time, from below to past the size where the file is given
// blocks ahead of its end, over sectors another stream left: every grown byte reads as zero until
// written, the file holds blocks for the whole stream while it grows, a refused write fails the
// growth and leaves the stream as it was, and the bytes come back after a reopen.
TEST_F(CfbStreamFixture, AStreamGrownWithZerosHoldsItsBlocksAndReadsBackAsWritten)
{
    CfbTest_PutStream(root, "old", CfbTest_Pattern(1u << 20, 9));
    ASSERT_EQ(Cfb_Flush(root), CFB_OK);
    ASSERT_EQ(Cfb_DestroyElement(root, "old"), CFB_OK);  // its sectors, still holding its bytes, are free
    const size_t block = 64 * 1024, total = 12u << 20;
    const std::vector<uint8_t> pattern = CfbTest_Pattern(total, 4);
    std::vector<uint8_t> want;
    CfbStream* s = nullptr;
    ASSERT_EQ(Cfb_CreateStream(root, "pages", &s), CFB_OK);
    for (size_t at = 0; at < total; at += block) {
        ASSERT_EQ(Cfb_GrowStreamZeroed(s, at + block), CFB_OK) << at;
        want.resize(at + block, 0);
        if ((at / block) % 3 == 0) {
            std::vector<uint8_t> got(block, 0xEE);
            size_t n = 0;
            ASSERT_EQ(Cfb_ReadStream(s, at, got.data(), block, &n), CFB_OK);
            ASSERT_EQ(n, block);
            ASSERT_TRUE(got == std::vector<uint8_t>(block, 0)) << "grown bytes not zero at " << at;
        }
        if ((at / block) % 2 == 0) {
            ASSERT_EQ(Cfb_WriteStream(s, at, pattern.data() + at, block), CFB_OK);
            memcpy(want.data() + at, pattern.data() + at, block);
        }
    }
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GE((uint64_t)st.st_blocks * 512, (uint64_t)total) << "the grown stream holds no blocks on the disk";
    // A growth whose zeros cannot be written fails and changes nothing.
    Cfb_SetIoHook(CfbStreamTest_FailWrites);
    EXPECT_EQ(Cfb_GrowStreamZeroed(s, total + block), CFB_E_IO);
    Cfb_SetIoHook(nullptr);
    uint64_t size = 0;
    ASSERT_EQ(Cfb_GetStreamSize(s, &size), CFB_OK);
    EXPECT_EQ(size, (uint64_t)total);
    EXPECT_EQ(Cfb_GrowStreamZeroed(s, total / 2), CFB_OK);  // not a growth: nothing changes
    EXPECT_TRUE(CfbTest_ReadAll(s) == want);
    Cfb_CloseStream(s);
    Reopen(CFB_OPEN_READWRITE);
    EXPECT_TRUE(CfbTest_GetStream(root, "pages") == want);
    EXPECT_EQ(CfbTest_PyCheck(path), CfbTest_Listing({{"pages", want}}));
}
