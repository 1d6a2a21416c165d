// The engines' file layer: file names by guise and format, the stream table's limit, the header of
// a written part and its skipping, and deletion on close.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/occ/occ_files.h"

namespace {

// Each test gets its own temporary directory and a file layer that was reset and then started. The
// layer's state outlives a single test, so it is reset on both sides of every test.
class Frustrum : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array,
        // not a pointer to a literal.
        char tmpl[] = "/tmp/frustrumXXXXXX";
        dir = mkdtemp(tmpl);
        OccFile_Reset();
        ASSERT_EQ(OccFile_Start(), OCC_FILE_OK);
    }
    void TearDown() override
    {
        OccFile_Reset();
        EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
    }
};

TEST_F(Frustrum, FileNamesByGuiseAndFormat)
{
    // Outside the transmit guise, only the last part of the path is put in upper case and given
    // its ending: "/tmp/dir/tarkojou" keeps "/tmp/dir/" and becomes "TARKOJOU.J_T". The control
    // character and the empty key are refused.
    struct Case {
        int32_t guise, format;
        const char* key;
        const char* name;
        int32_t rc;
    } cases[] = {
        {OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, "/tmp/Part.x_t", "/tmp/Part.x_t",
         OCC_FILE_OK},  // the user's path as given
        {OCC_FILE_GUISE_JOURNAL, OCC_FILE_FORMAT_TEXT, "/tmp/dir/tarkojou", "/tmp/dir/TARKOJOU.J_T", OCC_FILE_OK},
        {OCC_FILE_GUISE_SNAPSHOT, OCC_FILE_FORMAT_BINARY, "snap", "SNAP.N_B", OCC_FILE_OK},
        {OCC_FILE_GUISE_UNKNOWN, OCC_FILE_FORMAT_BINARY, "x", "X.xmt", OCC_FILE_OK},  // no format suffix
        {OCC_FILE_GUISE_SCHEMA, OCC_FILE_FORMAT_TEXT, "sch_13006", "SCH_13006.S_T", OCC_FILE_OK},
        {OCC_FILE_GUISE_DELTAS, 7, "d", "D.D", OCC_FILE_OK},  // unknown format: no suffix
        {OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, "bad\x01name", "", OCC_FILE_BAD_NAME},
        {OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, "", "", OCC_FILE_BAD_NAME},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(OccFile_FileName(c.guise, c.format, c.key, static_cast<int32_t>(std::string(c.key).size()), &name),
                  c.rc)
            << c.key;
        // A refused key promises nothing about the name, so only the return code counts there.
        if (c.rc == OCC_FILE_OK) {
            EXPECT_EQ(name, c.name);
        }
    }
    std::string name;
    EXPECT_EQ(
        OccFile_FileName(OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, std::string(300, 'a').c_str(), 300, &name),
        OCC_FILE_BAD_NAME);
}

TEST_F(Frustrum, ThirtyThirdStreamIsRefused)
{
    int32_t ids[OCC_FILE_MAX_STREAMS];
    for (int32_t i = 0; i < OCC_FILE_MAX_STREAMS; ++i) {
        const std::string key = dir + "/p" + std::to_string(i);
        ASSERT_EQ(OccFile_OpenWrite(OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, key.c_str(),
                                    static_cast<int32_t>(key.size()), "", 0, &ids[i]),
                  OCC_FILE_OK);
        // Ids count from 1 in order of opening, which holds only because SetUp emptied the table.
        EXPECT_EQ(ids[i], i + 1);
    }
    const std::string extra = dir + "/extra";
    int32_t id = 0;
    EXPECT_EQ(OccFile_OpenWrite(OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, extra.c_str(),
                                static_cast<int32_t>(extra.size()), "", 0, &id),
              OCC_FILE_NO_STREAM_SLOT);
    EXPECT_NE(access(extra.c_str(), F_OK), 0);  // nothing touched on disk
    // Action 2 deletes a written file, another action keeps it.
    EXPECT_EQ(OccFile_Close(OCC_FILE_GUISE_TRANSMIT, ids[0], OCC_FILE_CLOSE_DELETE), OCC_FILE_OK);
    EXPECT_EQ(OccFile_Close(OCC_FILE_GUISE_TRANSMIT, ids[1], OCC_FILE_CLOSE_KEEP), OCC_FILE_OK);
    // access gives 0 for a file that exists: p0 is gone from disk and p1 is still there.
    EXPECT_NE(access((dir + "/p0").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/p1").c_str(), F_OK), 0);
    // The first close freed this id, so a second one finds no stream.
    EXPECT_EQ(OccFile_Close(OCC_FILE_GUISE_TRANSMIT, ids[1], OCC_FILE_CLOSE_KEEP), OCC_FILE_NOT_FOUND);
    EXPECT_EQ(OccFile_Close(OCC_FILE_GUISE_JOURNAL, ids[2], OCC_FILE_CLOSE_KEEP), OCC_FILE_REFUSED);  // wrong guise
}

TEST_F(Frustrum, HeaderWrittenAndSkipped)
{
    const std::string key = dir + "/part.x_t";
    ASSERT_EQ(OccFile_WritePart(key.c_str(), OCC_FILE_FORMAT_TEXT, "BODY DATA\n", "A=1;B=2;tail"), OCC_FILE_OK);
    std::string whole;
    {
        FILE* f = std::fopen(key.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        // The length comes from fread's count, as the buffer has no terminator. A file over 4096
        // bytes would be cut, and the searches below could miss its later lines.
        whole.assign(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
    }
    // The 81 characters compared are a header line of 80 and its line break.
    EXPECT_EQ(whole.compare(0, 81, std::string(OccFile_HeaderLine(0)) + "\n"), 0);
    // The leading line break pins each text to the start of a line, and the longer texts also fix
    // the order of neighbouring lines.
    for (const char* line : {"\n**PART1;\n", "\nAPPL=TARKO Version 7.10;\n", "\nFORMAT=text;\nGUISE=transmit;\n",
                             "\n**PART2;\nA=1;\nB=2;\n**PART3;\n"})
        EXPECT_NE(whole.find(line), std::string::npos) << line;
    // Only pieces closed by a semicolon become header lines: "A=1;" and "B=2;" are written, the
    // unclosed "tail" is dropped.
    EXPECT_EQ(whole.find("tail"), std::string::npos);
    std::string data;
    ASSERT_EQ(OccFile_ReadPart(key.c_str(), &data), OCC_FILE_OK);
    EXPECT_EQ(data, "BODY DATA\n");
    // Without the header lines the file is read from its first byte.
    const std::string bare = dir + "/bare";
    FILE* f = std::fopen(bare.c_str(), "wb");
    // The text opens with two asterisks like the **PART lines, so asterisks alone must not count
    // as a header.
    std::fputs("**not a header\nrest\n", f);
    std::fclose(f);
    ASSERT_EQ(OccFile_ReadPart(bare.c_str(), &data), OCC_FILE_OK);
    // data still held "BODY DATA" from the read before, so equality also shows that a read
    // replaces the string.
    EXPECT_EQ(data, "**not a header\nrest\n");
    EXPECT_EQ(OccFile_ReadPart((dir + "/missing").c_str(), &data), OCC_FILE_CANNOT_READ);
}

TEST_F(Frustrum, NotStartedRefuses)
{
    // Undoes the start made in SetUp; TearDown then resets a second time.
    OccFile_Reset();
    int32_t id = 0;
    void* block = nullptr;
    EXPECT_EQ(OccFile_Stop(), OCC_FILE_REFUSED);
    EXPECT_EQ(OccFile_Alloc(8, &block), OCC_FILE_REFUSED);
    EXPECT_EQ(OccFile_OpenRead(OCC_FILE_GUISE_TRANSMIT, OCC_FILE_FORMAT_TEXT, "x", 1, 1, &id), OCC_FILE_REFUSED);
}

}  // namespace
