// The mesher library's service layer, driven by fake engines: the memory rule, work arrays,
// message lines, node identifiers, progress and the result codes of a run.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <limits>
#include <cstdarg>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "wrappers/tetmesh/ghs_services.h"

namespace {

// Record of what the library sent to the callbacks below. Assigning a fresh Seen{} clears the
// counts and also wordsAnswer, so an answer must be set after the clearing.
struct Seen {
    std::vector<std::pair<int32_t, std::string>> lines;
    std::vector<int32_t> progress;
    int32_t memoryCalls = 0;
    int32_t wordsSeen = 0;
    int32_t wordsAnswer = 0;  // 0: leave the number as asked
    int32_t results = 0;
};
Seen g_seen;

// The variable part is read as exactly one C string, which holds only for the format "%s". The
// text is copied into a std::string, so the record does not depend on the library's buffer after
// the call.
void Line(int32_t flags, int32_t zero, const char* format, ...)
{
    EXPECT_EQ(zero, 0);
    EXPECT_STREQ(format, "%s");
    va_list a;
    va_start(a, format);
    g_seen.lines.emplace_back(flags, va_arg(a, const char*));
    va_end(a);
}
void ByNumber(int32_t, int32_t, ...) {}
void Results(int32_t, int32_t, int32_t, const float*, const int32_t*, int32_t, void*) { ++g_seen.results; }
void Progress(int32_t v) { g_seen.progress.push_back(v); }
void Memory(int32_t* words)
{
    ++g_seen.memoryCalls;
    // The library's own figure is kept before the answer may overwrite it in place.
    g_seen.wordsSeen = *words;
    if (g_seen.wordsAnswer) *words = g_seen.wordsAnswer;
}

// A closed surface of nTri triangles is not needed by the fakes: one node table fits all.
std::vector<float> g_xyz(3 * 4, 0.0f);
// Identifiers differ from the 1-based positions 1 to 4, so a lookup that returned the position
// instead would show.
std::vector<int32_t> g_ids = {11, 12, 13, 14};
std::vector<int32_t> g_tri;

// The service layer is reached through free functions and its state outlives a test, so it is
// reset on both sides of each one. The callbacks are registered after the reset.
class GhsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ghs_Reset();
        g_seen = Seen{};
        MeshGHS_IO(Line, ByNumber, Results, Progress, Memory);
    }
    void TearDown() override { Ghs_Reset(); }

    // Runs one engine over the four-node table and returns the result code. Every triangle is (1,
    // 1, 1), which is enough because only the count and the node range matter here. The optional
    // arguments stand in another order than in MeshGHS_Mesh.
    int32_t Run(GhsEngine engine, int32_t triangles = 4, int32_t elems = 0, double ratio = 1.5, int32_t retry = 0,
                uint8_t low = 0, uint8_t detailed = 0)
    {
        g_tri.assign(3 * static_cast<size_t>(triangles), 1);
        Ghs_SetEngine(engine);
        return MeshGHS_Mesh(4, g_xyz.data(), triangles, g_tri.data(), g_ids.data(), nullptr, elems, low, ratio,
                            detailed, retry);
    }
};

int32_t g_words;
// An engine takes no arguments and returns nothing, so what it learns leaves through globals that
// the test reads after the run.
void AskWords() { Ghs_MemoryWords(&g_words); }

TEST_F(GhsTest, MemoryRulePlansTetrahedraFromTheSurface)
{
    struct Case {
        // A given count that is at least the triangle count is taken as it is, even under the
        // 50000 minimum: 6000 stays 6000, while 50 for 100 triangles falls back to the library's
        // plan.
        int32_t triangles, elems;
        double ratio;
        // The factor is retry + 1, applied after the minimum: 4444 is raised to 50000, then retry
        // 2 gives 150000. Multiplying first would give 13332 and end at 50000.
        int32_t retry;
        uint8_t low;
        int64_t tets;
    } cases[] = {
        {100, 0, 1.5, 0, 0, 50000},                                 // 2500 -> 10000 -> 4444 -> minimum 50000
        {100, 0, 1.5, 1, 0, 100000},                                // the retry index doubles the plan
        {100, 0, 1.5, 2, 0, 150000},  {100, 50, 1.5, 0, 0, 50000},  // a count below the triangle count is ignored
        {100, 6000, 1.5, 1, 0, 6000},                               // a given count is never multiplied
        {4000, 0, 0.0, 0, 0, 110000},                               // ratio 0: 100000 -> 110000, no division
        {4000, 0, 0.5, 0, 0, 440000},                               // 110000 / 0.25
        {4000, 0, 0.0, 0, 1, 50000},                                // low estimate: 40000 -> 50000
        {800, 0, 0.0, 0, 0, 50000},                                 // 20000 gives 30000, raised to the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.triangles << " triangles, elems " << c.elems << ", retry " << c.retry);
        g_seen = Seen{};
        EXPECT_EQ(Run(AskWords, c.triangles, c.elems, c.ratio, c.retry, c.low), 1);
        // For the first case this is 275625 + 23 x 50000 = 1425625 words.
        EXPECT_EQ(g_words, 275625 + 23 * c.tets);
        EXPECT_EQ(g_seen.memoryCalls, 1);
    }
}

TEST_F(GhsTest, MemoryRuleCapsHugeCountsAndTakesTheUsersAnswer)
{
    EXPECT_EQ(Run(AskWords, 100, 99999999), 1);
    EXPECT_EQ(g_words, INT32_MAX);  // 275625 + 23 x 99999999 does not fit 32 bits
    g_seen = Seen{};
    // Without an answer 100 triangles would get 1425625 words; the smaller number written back by
    // the callback must be the one the engine sees.
    g_seen.wordsAnswer = 400000;
    EXPECT_EQ(Run(AskWords, 100), 1);
    EXPECT_EQ(g_words, 400000);
}

// Allocates with a null base, so the returned index encodes the block's address by itself. The
// name goes with its length and may be longer than the four letters that select the slot.
int64_t AllocOn(const char* name, int32_t words, int32_t* ok)
{
    int64_t index = 0;
    Ghs_AllocArray(name, static_cast<int32_t>(std::strlen(name)), words, nullptr, &index, ok);
    return index;
}
// Undoes that encoding with 4-byte words: a block at address 4096 has index 1025, and (1025 - 1) x
// 4 is 4096 again.
int32_t* WordsAt(int64_t index)
{
    // With a null base the index is the block's address in words, plus one.
    return reinterpret_cast<int32_t*>(static_cast<uintptr_t>(index - 1) * 4);
}

TEST_F(GhsTest, WorkArraysAreFoundByFourLettersZeroedAndKeptOnResize)
{
    EXPECT_EQ(Ghs_ArraySlot("AREP", 4), 0);
    EXPECT_EQ(Ghs_ArraySlot("TSIMc", 5), 28);
    EXPECT_EQ(Ghs_ArraySlot("TVOIREADRE", 10), 30);
    EXPECT_EQ(Ghs_ArraySlot("TSI", 3), -1);
    EXPECT_EQ(Ghs_ArraySlot("XXXX", 4), -1);

    // Starts at neither 0 nor 1, so the 0 expected below proves that the refusal was written.
    int32_t ok = -1;
    AllocOn("TSI", 10, &ok);
    EXPECT_EQ(ok, 0);
    int64_t index = AllocOn("TETE", 1000, &ok);
    ASSERT_EQ(ok, 1);
    int32_t* w = WordsAt(index);
    for (int i = 0; i < 1010; ++i)  // n words and 40 spare bytes, all zero
        ASSERT_EQ(w[i], 0) << i;
    // No word of this pattern is zero, so a word lost in the resize cannot pass for a kept one.
    for (int i = 0; i < 1000; ++i) w[i] = i * 7 + 1;
    index = AllocOn("TETExx", 200000, &ok);  // same slot, larger
    ASSERT_EQ(ok, 1);
    // A resize may move the block, so the pointer is worked out again from the new index and the
    // old one is dropped.
    w = WordsAt(index);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(w[i], i * 7 + 1) << i;
    // Word 200009 is the last of the ten spare words behind the 200000 asked for.
    w[199999 + 10] = 5;                // the spare bytes are ours to write
    index = AllocOn("TETE", 10, &ok);  // smaller: the first words stay
    w = WordsAt(index);
    EXPECT_EQ(w[9], 64);
    Ghs_FreeArray("TETE", 4);
    Ghs_FreeArray("TETE", 4);  // empty slot: nothing
    Ghs_FreeArray("NOPE", 4);  // unknown: nothing
}

TEST_F(GhsTest, IndexCountsWordsFromTheBase)
{
    int32_t ok = 0;
    int64_t fromZero = AllocOn("CODE", 8, &ok);
    ASSERT_EQ(ok, 1);
    // A second array indexed from the first one's block: base word index + i - 1 reaches word i.
    int32_t* base = WordsAt(fromZero);
    int64_t index = 0;
    Ghs_AllocArray("CODS", 4, 8, base, &index, &ok);
    ASSERT_EQ(ok, 1);
    // The index is relative to base: a block 64 bytes above it has index 17, and (17 - 1) x 4 is
    // 64. For a block below base the offset is negative, and the unsigned addition wraps round to
    // the right address.
    const uintptr_t block = reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>((index - 1) * 4);
    EXPECT_EQ(block % 16, 0u);  // a heap block's own address, not one in between
    int32_t* words = reinterpret_cast<int32_t*>(block);
    for (int i = 0; i < 18; ++i) {  // 8 words and 40 spare bytes, fresh and zero
        EXPECT_EQ(words[i], 0);
        words[i] = i;
    }
    Ghs_FreeArray("CODS", 4);
    Ghs_FreeArray("CODE", 4);
}

// Five lines, of which the one with first argument 0 arrives only in a detailed run. Lengths are
// passed explicitly and include the trailing blanks that the library trims.
void PrintSome()
{
    std::string dots = "Evaluating Surface Mesh...   ";
    Ghs_PrintLine(1, dots.c_str(), static_cast<int32_t>(dots.size()));
    std::string plain = "Plain line  ";
    Ghs_PrintLine(1, plain.c_str(), static_cast<int32_t>(plain.size()));
    std::string longLine(300, 'x');
    Ghs_PrintLine(1, longLine.c_str(), 300);
    std::string detail = "Detail only";
    Ghs_PrintLine(0, detail.c_str(), static_cast<int32_t>(detail.size()));
    std::string blank = "    ";
    Ghs_PrintLine(1, blank.c_str(), 4);
    // The engine's own text is left as it was (no terminator written into it).
    EXPECT_EQ(plain, "Plain line  ");
}

TEST_F(GhsTest, LinesCarryTheirFlagsAndAreCutAt159)
{
    EXPECT_EQ(Run(PrintSome), 1);
    ASSERT_EQ(g_seen.lines.size(), 4u);
    // The flags follow the trimmed text: the line ending in three dots gets 272, the others 256.
    EXPECT_EQ(g_seen.lines[0], std::make_pair(272, std::string("Evaluating Surface Mesh...")));
    EXPECT_EQ(g_seen.lines[1], std::make_pair(256, std::string("Plain line")));
    EXPECT_EQ(g_seen.lines[2], std::make_pair(256, std::string(159, 'x')));
    // The blank line is still delivered, as an empty string; the detail line before it was
    // dropped, so this is index 3.
    EXPECT_EQ(g_seen.lines[3], std::make_pair(256, std::string()));

    g_seen = Seen{};
    EXPECT_EQ(Run(PrintSome, 4, 0, 1.5, 0, 0, /*detailed*/ 1), 1);
    ASSERT_EQ(g_seen.lines.size(), 5u);
    EXPECT_EQ(g_seen.lines[3].second, "Detail only");
    EXPECT_EQ(Ghs_TrimLength("   ", 3), 0);
    EXPECT_EQ(Ghs_TrimLength("ab  ", 4), 2);
}

int32_t g_idLow, g_idHigh, g_idFirst, g_nodes, g_tris;
std::vector<int32_t> g_gotTri;
float g_ratio;
void AskTables()
{
    // Positions run from 1 to 4 here, so 0 and 5 are the first values outside on either side and
    // both give 0.
    g_idLow = Ghs_NodeId(0);
    g_idHigh = Ghs_NodeId(5);
    g_idFirst = Ghs_NodeId(1);
    Ghs_NodeCount(&g_nodes);
    Ghs_TriangleCount(&g_tris);
    g_gotTri.assign(3 * g_tris, 0);
    // The second argument is added to each node number: the input entries are all 1, so 9 is
    // expected.
    Ghs_GetTriangles(g_gotTri.data(), 8);
    Ghs_GrowthRatio(&g_ratio);
    EXPECT_EQ(Ghs_LargestInt("GRAND", 5), 2147483647);
    EXPECT_GE(Ghs_CpuSeconds(), 0.0);
    Ghs_Progress(3);
    std::vector<float> xyz(12);
    // The return value is a size in bytes: 4 nodes x 3 coordinates x 4 bytes = 48.
    EXPECT_EQ(Ghs_GetNodes(xyz.data()), 48);
    Ghs_StoreResults(4, 1, xyz.data(), g_gotTri.data());
}

TEST_F(GhsTest, TablesNodeIdsProgressAndResultsReachTheEngine)
{
    EXPECT_EQ(Run(AskTables, 4, 0, 1.25), 1);
    EXPECT_EQ(g_idLow, 0);
    EXPECT_EQ(g_idHigh, 0);
    EXPECT_EQ(g_idFirst, 11);
    EXPECT_EQ(g_nodes, 4);
    EXPECT_EQ(g_tris, 4);
    EXPECT_EQ(g_gotTri[0], 9);
    // 1.25 is exact in both double and float, so plain equality holds.
    EXPECT_EQ(g_ratio, 1.25f);
    // The engine reports only the 3; the library adds the 0 before it and the -1 after it.
    EXPECT_EQ(g_seen.progress, (std::vector<int32_t>{0, 3, -1}));
    EXPECT_EQ(g_seen.results, 1);
}

// The exit passes 0 but must not overwrite the 98 recorded before it.
void Record98ThenExit0()
{
    Ghs_SetResult(98);
    Ghs_ErrorExitKeep(0);
}
void Set98ThenExit()
{
    Ghs_SetResult(98);
    Ghs_ErrorExit(98);
}
void Exit0() { Ghs_ErrorExit(0); }
// Leaves two arrays allocated at the exit, so freeing them falls to the library.
void Exit99WithArrays()
{
    int32_t ok;
    AllocOn("TPOI", 100, &ok);
    AllocOn("TTRA", 100, &ok);
    Ghs_ErrorExit(99);
}
void Record99() { Ghs_SetResult(99); }
void Record98() { Ghs_SetResult(98); }
void Throws() { throw std::runtime_error("engine"); }
void ThrowsBadAlloc() { throw std::bad_alloc(); }
// By default this signal ends the process; the run must turn it into code 97 and let the test go
// on.
void Faults() { std::raise(SIGSEGV); }
void Normal() {}

// A normal return gives 1 only when no other code was recorded. Each way out must also close the
// progress with -1.
TEST_F(GhsTest, RunResultCodes)
{
    struct Case {
        const char* name;
        GhsEngine engine;
        int32_t code;
    } cases[] = {
        {"normal end", Normal, 1},
        {"error exit, nothing recorded", Exit0, 0},
        {"error exit keeps an earlier 98", Record98ThenExit0, 98},
        {"error exit after SetResult 98", Set98ThenExit, 98},
        {"error exit 99 frees the arrays", Exit99WithArrays, 99},
        {"99 recorded, normal end", Record99, 99},
        {"98 recorded, normal end", Record98, 98},
        {"exception", Throws, 97},
        {"out of memory", ThrowsBadAlloc, 99},
        {"fault", Faults, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        EXPECT_EQ(Run(c.engine), c.code);
        EXPECT_EQ(g_seen.progress.front(), 0);
        EXPECT_EQ(g_seen.progress.back(), -1);
        // Whatever the end, no work array is left: a new one in any slot starts zeroed.
        int32_t ok;
        int64_t index = AllocOn("TPOI", 4, &ok);
        EXPECT_EQ(WordsAt(index)[0], 0);
        // Empties the slot again, so the next case does not start with this array in it.
        Ghs_FreeArray("TPOI", 4);
    }
}

// Each call has one thing wrong, put right before the next, so every refusal has a single cause.
// The record is not cleared in between: five refusals leave five lines.
TEST_F(GhsTest, BadInputIsRefusedWithALineBeforeTheEngineRuns)
{
    std::vector<float> xyz(12, 0.0f);
    // With 4 nodes the valid numbers are 1 to 4. The last entry is tried as 5 and 0, just outside
    // on each side, then set to the highest valid one.
    std::vector<int32_t> tri = {1, 2, 3, 1, 2, 5};
    Ghs_SetEngine(Normal);
    EXPECT_EQ(MeshGHS_Mesh(4, xyz.data(), 2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 0);
    tri[5] = 0;
    EXPECT_EQ(MeshGHS_Mesh(4, xyz.data(), 2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 0);
    tri[5] = 4;
    // Entry 7 is the y coordinate of the third node.
    xyz[7] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(MeshGHS_Mesh(4, xyz.data(), 2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 0);
    xyz[7] = 0;
    EXPECT_EQ(MeshGHS_Mesh(-1, xyz.data(), 2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 0);
    EXPECT_EQ(MeshGHS_Mesh(4, xyz.data(), -2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 0);
    EXPECT_EQ(g_seen.lines.size(), 5u);
    // The same arrays with everything put right are accepted, which ties the refusals above to the
    // bad values alone.
    EXPECT_EQ(MeshGHS_Mesh(4, xyz.data(), 2, tri.data(), g_ids.data(), nullptr, 0, 0, 1.5, 0, 0), 1);
    double v = 0;
    EXPECT_NE(MeshGHS_Version(&v), 0);
    EXPECT_EQ(v, 7.1);
}

}  // namespace
