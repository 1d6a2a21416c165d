// Damaged LS-DYNA databases: cut families, a missing continuation file, garbage in the control
// block, 8-byte words, node and material numbers outside their lists, a damaged numbering
// section and NaN values. Each ends with a message; what was read before stays, nothing else.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/interfaces/lsdyna/lsd_fixture.h"

namespace {

constexpr long kDynaGeometryAt = 256;                  // after the 64 control words
constexpr long kDynaSolidsAt = kDynaGeometryAt + 288;  // 24 nodes x 3 coordinates
constexpr long kDynaStateAt = kDynaGeometryAt + 484;   // coordinates and every element's words

void DynaPatchInt(const std::string& path, long at, int32_t value)
{
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    std::fwrite(&value, 4, 1, f);
    std::fclose(f);
}

void DynaPatchFloat(const std::string& path, long at, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    DynaPatchInt(path, at, bits);
}

long DynaFileSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n;
}

TEST_F(DynaReadTest, CutFamilyKeepsTheStatesReadAndNamesWhereItStopped)
{
    const std::string path = Write(R"({"states": 3})");
    ASSERT_EQ(truncate(path.c_str(), DynaFileSize(path) - 100), 0);
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(Count(DBT_NODE), 24);
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 3);  // the third state's set holds what came before the cut
    ExpectValues(Expected(), FirstSets(2));
    EXPECT_EQ(LinesWith("ends inside state 3 (shell data)"), 1) << LastLine();
}

TEST_F(DynaReadTest, MissingContinuationFileIsNamed)
{
    const std::string path = Write(R"({"split": [1000, 2500]})");
    ASSERT_EQ(unlink((path + "01").c_str()), 0);
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(Count(DBT_NODE), 24);  // the geometry lies in the base file
    EXPECT_EQ(LinesWith("Continuation file " + path + "01 is missing"), 1) << LastLine();
}

struct DynaDamageCase {
    const char* name;
    long at;
    int32_t value;
    const char* message;
};

TEST_F(DynaReadTest, DamagedHeadersAndTablesBuildNothing)
{
    const DynaDamageCase cases[] = {
        {"dimension word in neither byte order", 15 * 4, 0x7700, "Invalid File Header"},
        {"negative node count", 16 * 4, -5, "Invalid File Header"},
        {"node count beyond the file", 16 * 4, 100000000, "ends inside the geometry"},
        {"solid node beyond the nodes", kDynaSolidsAt, 25, "Corrupted Data Block"},
        {"solid node zero", kDynaSolidsAt + 4, 0, "Corrupted Data Block"},
        {"material beyond the materials", kDynaSolidsAt + 32, 5, "Corrupted Data Block"},
        {"beam orientation node zero", kDynaSolidsAt + 27 * 4 + 8, 0, "Corrupted Data Block"},
        {"numbering length beyond the file", 39 * 4, 1 << 28, "ends inside the numbering"},
        {"materials far beyond the elements", 24 * 4, 1 << 24, "Corrupted Data Block"},
    };
    for (const DynaDamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        const std::string path = Write("{}");
        DynaPatchInt(path, c.at, c.value);
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(Count(DBT_NODE), 0);
        EXPECT_EQ(Count(DBT_ELEMENT), 0);
        EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
        EXPECT_EQ(LinesWith(c.message), 1) << LastLine();
    }
}

TEST_F(DynaReadTest, AHugeIntegrationPointCountReadsOnlyTheShellWordsThereAre)
{
    // Control word 37 naming about a thousand million integration points: the shell columns stop
    // at the shell's own words instead of growing a table of billions of columns.
    const std::string path = Write("{}");
    DynaPatchInt(path, 36 * 4, 1 << 30);
    Read(path);
    EXPECT_GT(Count(DBT_NODE), 0);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 3);
}

TEST_F(DynaReadTest, DamagedNumberingSectionIsRefused)
{
    // Header word 6 (node user IDs) fewer than the nodes, then more than the section holds.
    for (int32_t count : {3, 5000}) {
        CloseScratchModel();
        OpenScratchModel("dyna", 6000);
        const std::string path = Write(R"({"numbering": 10})");
        DynaPatchInt(path, kDynaStateAt + 5 * 4, count);
        EXPECT_EQ(Read(path), 0);
        EXPECT_EQ(Count(DBT_NODE), 0);
        EXPECT_EQ(LinesWith("Corrupted Data Block"), 1) << LastLine();
    }
}

TEST_F(DynaReadTest, EightByteWordsAreRefused)
{
    const std::string path = Write(R"({"wide": 1})");
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(Count(DBT_NODE), 0);
    EXPECT_EQ(LinesWith("8-byte words"), 1) << LastLine();
}

TEST_F(DynaReadTest, NaNValuesAreStoredAndANaNTimeEndsTheStates)
{
    std::string path = Write(R"({"states": 2})");
    DynaPatchFloat(path, kDynaStateAt + 4 + 32 * 4, std::nanf(""));  // a displacement
    EXPECT_EQ(Read(path), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    CloseScratchModel();
    OpenScratchModel("dyna", 6000);
    path = Write(R"({"states": 2})");
    DynaPatchFloat(path, kDynaStateAt, std::nanf(""));  // the time of the first state
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(Count(DBT_NODE), 24);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_EQ(LinesWith("Corrupted Data Block"), 1) << LastLine();
}

TEST_F(DynaReadTest, OtherNamesAreRefusedUnderTheDatabaseFilter)
{
    const std::string path = Write("{}");
    const std::string other = dir + "/results.bin";
    ASSERT_EQ(std::rename(path.c_str(), other.c_str()), 0);
    EXPECT_EQ(Read(other), 0);
    EXPECT_EQ(LinesWith("You can only open d3plot and d3thdt files"), 1);
    EXPECT_EQ(Read(dir + "/nothing/d3plot"), 0);
    EXPECT_EQ(LinesWith("Unable to open file"), 1);
}

}  // namespace
