// Writes behind the caller: what the file holds afterwards, the waits of the other calls, a write
// behind that fails, and the reads of a process that cannot wait.
#include "tests/platform/cfb/cfb_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

constexpr size_t BEHIND_PIECE = 256 * 1024;
constexpr size_t BEHIND_BYTES = 24u << 20;  // past the size from which the file is given blocks ahead

std::atomic<int32_t> g_behindCalls{0};
std::atomic<int32_t> g_behindFailAt{0};  // the call that fails (0: none)
std::atomic<bool> g_behindHeld{false};   // the writer waits in the hook while set
bool CfbBehindTest_Hook(const char*, uint64_t, size_t)
{
    const int32_t n = ++g_behindCalls;
    while (g_behindHeld.load()) std::this_thread::yield();
    return n != g_behindFailAt.load();
}

struct CfbBehindFixture : ::testing::Test {
    CfbTestDir dir;
    std::string path = dir.File("b.cfb");
    CfbStorage* root = nullptr;
    CfbStream* s = nullptr;
    void SetUp() override
    {
        g_behindCalls = 0;
        g_behindFailAt = 0;
        g_behindHeld = false;
        ASSERT_EQ(Cfb_CreateFile(path.c_str(), &root), CFB_OK);
        ASSERT_EQ(Cfb_CreateStream(root, "data", &s), CFB_OK);
        Cfb_SetBehindHook(CfbBehindTest_Hook);
    }
    void TearDown() override
    {
        g_behindHeld = false;
        if (s) Cfb_CloseStream(s);
        if (root) Cfb_CloseStorage(root);
        Cfb_Reset();
    }
    // Appends bytes[from, to) in pieces, behind where a buffer is had; the end of the pieces
    // written, up to the first that failed.
    size_t Append(const std::vector<uint8_t>& bytes, size_t from, size_t to)
    {
        for (size_t at = from; at < to; at += BEHIND_PIECE) {
            uint8_t* buf = Cfb_TakeBehindBuffer(s, BEHIND_PIECE);
            int32_t rc;
            if (buf) {
                memcpy(buf, bytes.data() + at, BEHIND_PIECE);
                rc = Cfb_WriteStreamBehind(s, at, buf, BEHIND_PIECE);
            } else {
                rc = Cfb_WriteStream(s, at, bytes.data() + at, BEHIND_PIECE);
            }
            if (rc != CFB_OK) return at;
        }
        return to;
    }
    std::vector<uint8_t> ReadAll()
    {
        uint64_t size = 0;
        EXPECT_EQ(Cfb_GetStreamSize(s, &size), CFB_OK);
        std::vector<uint8_t> v((size_t)size);
        size_t got = 0;
        EXPECT_EQ(Cfb_ReadStream(s, 0, v.data(), v.size(), &got), CFB_OK);
        return v;
    }
    void Reopen()
    {
        Cfb_CloseStream(s);
        s = nullptr;
        ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
        root = nullptr;
        ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READWRITE, &root), CFB_OK);
        ASSERT_EQ(Cfb_OpenStream(root, "data", &s), CFB_OK);
    }
};

// Appends and overwrites made behind read back as written before and after a reopen, the same
// bytes a file written the plain way holds; every read waits for what was queued before it.
TEST_F(CfbBehindFixture, WritesBehindLeaveTheBytesOfPlainWrites)
{
    const std::vector<uint8_t> bytes = CfbTest_Pattern(BEHIND_BYTES, 7);
    ASSERT_EQ(Append(bytes, 0, BEHIND_BYTES), BEHIND_BYTES);
    if (g_behindCalls == 0) GTEST_SKIP() << "the file system holds no room ahead: every write is made at once";
    // A piece read right after its write, over one queued a moment before.
    std::vector<uint8_t> want = bytes;
    const std::vector<uint8_t> over = CfbTest_Pattern(BEHIND_PIECE, 9);
    uint8_t* buf = Cfb_TakeBehindBuffer(s, BEHIND_PIECE);
    ASSERT_NE(buf, nullptr);
    memcpy(buf, over.data(), BEHIND_PIECE);
    ASSERT_EQ(Cfb_WriteStreamBehind(s, 3 * BEHIND_PIECE, buf, BEHIND_PIECE), CFB_OK);
    memcpy(want.data() + 3 * BEHIND_PIECE, over.data(), BEHIND_PIECE);
    std::vector<uint8_t> got(BEHIND_PIECE);
    size_t n = 0;
    ASSERT_EQ(Cfb_ReadStream(s, 3 * BEHIND_PIECE, got.data(), got.size(), &n), CFB_OK);
    EXPECT_TRUE(memcmp(got.data(), over.data(), BEHIND_PIECE) == 0);
    EXPECT_TRUE(ReadAll() == want);
    EXPECT_EQ(Cfb_WriteBehindResult(s, true), CFB_OK);
    Reopen();
    EXPECT_TRUE(ReadAll() == want);

    // The same bytes written the plain way make the same file.
    const std::string plain = dir.File("plain.cfb");
    CfbStorage* r2 = nullptr;
    CfbStream* s2 = nullptr;
    ASSERT_EQ(Cfb_CreateFile(plain.c_str(), &r2), CFB_OK);
    ASSERT_EQ(Cfb_CreateStream(r2, "data", &s2), CFB_OK);
    for (size_t at = 0; at < BEHIND_BYTES; at += BEHIND_PIECE)
        ASSERT_EQ(Cfb_WriteStream(s2, at, bytes.data() + at, BEHIND_PIECE), CFB_OK);
    ASSERT_EQ(Cfb_WriteStream(s2, 3 * BEHIND_PIECE, over.data(), BEHIND_PIECE), CFB_OK);
    Cfb_CloseStream(s2);
    ASSERT_EQ(Cfb_CloseStorage(r2), CFB_OK);
    Cfb_CloseStream(s);
    s = nullptr;
    ASSERT_EQ(Cfb_CloseStorage(root), CFB_OK);
    root = nullptr;
    std::string out;
    EXPECT_EQ(CfbTest_Run("cmp '" + path + "' '" + plain + "'", &out), 0) << out;
}

// A write behind that fails: the call that queued it had succeeded; the failure is given by the
// next look (with its system error), the file refuses every change and flush from then on, reads
// still give the bytes as written, and the file on disk stays as its last flush left it.
TEST_F(CfbBehindFixture, AFailedWriteBehindStopsEveryLaterChangeOfTheFile)
{
    const std::vector<uint8_t> bytes = CfbTest_Pattern(BEHIND_BYTES, 3);
    ASSERT_EQ(Append(bytes, 0, BEHIND_BYTES / 2), BEHIND_BYTES / 2);
    if (g_behindCalls == 0) GTEST_SKIP() << "the file system holds no room ahead: every write is made at once";
    ASSERT_EQ(Cfb_WriteBehindResult(s, true), CFB_OK);
    ASSERT_EQ(Cfb_Flush(root), CFB_OK);  // what the file holds from here on
    g_behindFailAt = g_behindCalls + 2;
    // The writes go on until one is refused for the failure; those accepted read as written.
    const size_t accepted = Append(bytes, BEHIND_BYTES / 2, BEHIND_BYTES);
    EXPECT_EQ(Cfb_WriteBehindResult(s, true), CFB_E_IO);
    EXPECT_EQ(Cfb_LastOsError(), EIO);
    EXPECT_EQ(g_behindCalls, g_behindFailAt) << "nothing of the file is written after the failed write";
    EXPECT_TRUE(ReadAll() == std::vector<uint8_t>(bytes.begin(), bytes.begin() + accepted));
    const uint8_t one = 1;
    EXPECT_EQ(Cfb_WriteStream(s, 0, &one, 1), CFB_E_IO);
    EXPECT_EQ(Cfb_SetStreamSize(s, 4096), CFB_E_IO);
    EXPECT_EQ(Cfb_Flush(root), CFB_E_IO);
    EXPECT_EQ(Cfb_TakeBehindBuffer(s, BEHIND_PIECE), nullptr);
    std::vector<uint8_t> first(16);
    size_t n = 0;
    ASSERT_EQ(Cfb_ReadStream(s, 0, first.data(), first.size(), &n), CFB_OK);
    EXPECT_TRUE(memcmp(first.data(), bytes.data(), first.size()) == 0) << "the refused write changed nothing";
    Cfb_CloseStream(s);
    s = nullptr;
    EXPECT_EQ(Cfb_CloseStorage(root), CFB_E_IO);
    root = nullptr;
    // The file as its last flush left it: the first half, whole.
    ASSERT_EQ(Cfb_OpenFile(path.c_str(), CFB_OPEN_READ, &root), CFB_OK);
    ASSERT_EQ(Cfb_OpenStream(root, "data", &s), CFB_OK);
    const std::vector<uint8_t> half(bytes.begin(), bytes.begin() + BEHIND_BYTES / 2);
    EXPECT_TRUE(ReadAll() == half);
}

// A process that has just faulted reads without waiting: bytes still queued are read from their
// buffer, not from the file, which does not hold them yet.
TEST_F(CfbBehindFixture, AReadThatCannotWaitGivesTheBytesStillQueued)
{
    const std::vector<uint8_t> bytes = CfbTest_Pattern(BEHIND_BYTES, 5);
    ASSERT_EQ(Append(bytes, 0, BEHIND_BYTES - BEHIND_PIECE), BEHIND_BYTES - BEHIND_PIECE);
    if (g_behindCalls == 0) GTEST_SKIP() << "the file system holds no room ahead: every write is made at once";
    ASSERT_EQ(Cfb_WriteBehindResult(s, true), CFB_OK);
    g_behindHeld = true;  // the writer stops in the hook of the next write
    ASSERT_EQ(Append(bytes, BEHIND_BYTES - BEHIND_PIECE, BEHIND_BYTES), BEHIND_BYTES);
    const size_t at = BEHIND_BYTES - BEHIND_PIECE + 100;
    std::vector<uint8_t> got(5000);
    size_t n = 0;
    ASSERT_EQ(Cfb_ReadStreamNoWait(s, at, got.data(), got.size(), &n), CFB_OK);
    EXPECT_EQ(n, got.size());
    EXPECT_TRUE(memcmp(got.data(), bytes.data() + at, got.size()) == 0);
    g_behindHeld = false;
    EXPECT_EQ(Cfb_WriteBehindResult(s, true), CFB_OK);
    EXPECT_TRUE(ReadAll() == bytes);
}

}  // namespace
