// The engines' file layer: file names by guise and format, the stream table's limit, the header of
// a written part and its skipping, and deletion on close.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/occ/occ_files.h"

namespace {

class Frustrum : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/frustrumXXXXXX";
        dir = mkdtemp(tmpl);
        Fru_Reset();
        ASSERT_EQ(Fru_Start(), FRU_OK);
    }
    void TearDown() override
    {
        Fru_Reset();
        EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
    }
};

TEST_F(Frustrum, FileNamesByGuiseAndFormat)
{
    struct Case {
        int32_t guise, format;
        const char* key;
        const char* name;
        int32_t rc;
    } cases[] = {
        {FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, "/tmp/Part.x_t", "/tmp/Part.x_t", FRU_OK},  // the user's path as given
        {FRU_GUISE_JOURNAL, FRU_FORMAT_TEXT, "/tmp/dir/tarkojou", "/tmp/dir/TARKOJOU.J_T", FRU_OK},
        {FRU_GUISE_SNAPSHOT, FRU_FORMAT_BINARY, "snap", "SNAP.N_B", FRU_OK},
        {FRU_GUISE_UNKNOWN, FRU_FORMAT_BINARY, "x", "X.xmt", FRU_OK},  // no format suffix
        {FRU_GUISE_SCHEMA, FRU_FORMAT_TEXT, "sch_13006", "SCH_13006.S_T", FRU_OK},
        {FRU_GUISE_DELTAS, 7, "d", "D.D", FRU_OK},  // unknown format: no suffix
        {FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, "bad\x01name", "", FRU_BAD_NAME},
        {FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, "", "", FRU_BAD_NAME},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(Fru_FileName(c.guise, c.format, c.key, static_cast<int32_t>(std::string(c.key).size()), &name), c.rc)
            << c.key;
        if (c.rc == FRU_OK) {
            EXPECT_EQ(name, c.name);
        }
    }
    std::string name;
    EXPECT_EQ(Fru_FileName(FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, std::string(300, 'a').c_str(), 300, &name),
              FRU_BAD_NAME);
}

TEST_F(Frustrum, ThirtyThirdStreamIsRefused)
{
    int32_t ids[FRU_MAX_STREAMS];
    for (int32_t i = 0; i < FRU_MAX_STREAMS; ++i) {
        const std::string key = dir + "/p" + std::to_string(i);
        ASSERT_EQ(Fru_OpenWrite(FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, key.c_str(), static_cast<int32_t>(key.size()), "",
                                0, &ids[i]),
                  FRU_OK);
        EXPECT_EQ(ids[i], i + 1);
    }
    const std::string extra = dir + "/extra";
    int32_t id = 0;
    EXPECT_EQ(Fru_OpenWrite(FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, extra.c_str(), static_cast<int32_t>(extra.size()), "",
                            0, &id),
              FRU_NO_STREAM_SLOT);
    EXPECT_NE(access(extra.c_str(), F_OK), 0);  // nothing touched on disk
    // Action 2 deletes a written file, another action keeps it.
    EXPECT_EQ(Fru_Close(FRU_GUISE_TRANSMIT, ids[0], FRU_CLOSE_DELETE), FRU_OK);
    EXPECT_EQ(Fru_Close(FRU_GUISE_TRANSMIT, ids[1], FRU_CLOSE_KEEP), FRU_OK);
    EXPECT_NE(access((dir + "/p0").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/p1").c_str(), F_OK), 0);
    EXPECT_EQ(Fru_Close(FRU_GUISE_TRANSMIT, ids[1], FRU_CLOSE_KEEP), FRU_NOT_FOUND);
    EXPECT_EQ(Fru_Close(FRU_GUISE_JOURNAL, ids[2], FRU_CLOSE_KEEP), FRU_REFUSED);  // wrong guise
}

TEST_F(Frustrum, HeaderWrittenAndSkipped)
{
    const std::string key = dir + "/part.x_t";
    ASSERT_EQ(Fru_WritePart(key.c_str(), FRU_FORMAT_TEXT, "BODY DATA\n", "A=1;B=2;tail"), FRU_OK);
    std::string whole;
    {
        FILE* f = std::fopen(key.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        whole.assign(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
    }
    EXPECT_EQ(whole.compare(0, 81, std::string(Fru_HeaderLine(0)) + "\n"), 0);
    for (const char* line : {"\n**PART1;\n", "\nAPPL=TARKO Version 7.10;\n", "\nFORMAT=text;\nGUISE=transmit;\n",
                             "\n**PART2;\nA=1;\nB=2;\n**PART3;\n"})
        EXPECT_NE(whole.find(line), std::string::npos) << line;
    EXPECT_EQ(whole.find("tail"), std::string::npos);
    std::string data;
    ASSERT_EQ(Fru_ReadPart(key.c_str(), &data), FRU_OK);
    EXPECT_EQ(data, "BODY DATA\n");
    // Without the header lines the file is read from its first byte.
    const std::string bare = dir + "/bare";
    FILE* f = std::fopen(bare.c_str(), "wb");
    std::fputs("**not a header\nrest\n", f);
    std::fclose(f);
    ASSERT_EQ(Fru_ReadPart(bare.c_str(), &data), FRU_OK);
    EXPECT_EQ(data, "**not a header\nrest\n");
    EXPECT_EQ(Fru_ReadPart((dir + "/missing").c_str(), &data), FRU_CANNOT_READ);
}

TEST_F(Frustrum, NotStartedRefuses)
{
    Fru_Reset();
    int32_t id = 0;
    void* block = nullptr;
    EXPECT_EQ(Fru_Stop(), FRU_REFUSED);
    EXPECT_EQ(Fru_Alloc(8, &block), FRU_REFUSED);
    EXPECT_EQ(Fru_OpenRead(FRU_GUISE_TRANSMIT, FRU_FORMAT_TEXT, "x", 1, 1, &id), FRU_REFUSED);
}

}  // namespace
