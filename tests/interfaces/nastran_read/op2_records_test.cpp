// The OUTPUT2 record layer: layouts of every offset, marker width and byte order, continuation
// segments, records handed over in pieces, and refusals of damaged framing.
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// One static subcase of displacements for the grids.
void WriteStatic(Op2Writer& w, const std::vector<int32_t>& grids, int32_t subcase = 1, float scale = 1.0f)
{
    w.Start();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, subcase, 0, 0, 0, 1, 8, "TITLE"), Op2RealNodal(grids, scale));
    w.EndBlock();
}

}  // namespace

TEST_F(Op2ReadTest, EveryOffsetWidthAndOrderIsDetectedAndRead)
{
    struct Case {
        int32_t offset;
        int32_t width;
        bool big;
    };
    std::vector<Case> cases;
    for (int32_t offset : {0, 1, 7, 11})
        for (int32_t width : {1, 2, 4})
            for (bool big : {false, true}) cases.push_back({offset, width, big});
    const std::vector<int32_t> grids = Op2Grids(101, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " width " + std::to_string(c.width) +
                     (c.big ? " big-endian" : " little-endian"));
        Op2Writer w;
        w.markerWidth = c.width;
        w.bigEndian = c.big;
        w.lead = std::string("GARBAGE\x01\x02\x03\x04", (size_t)c.offset);
        WriteStatic(w, grids);
        const std::string path = Save(w, "layout.op2");
        OpenRaw(path);
        ASSERT_TRUE(Op2_DetectLayout());
        EXPECT_EQ(g_Op2->layout.headerOffset, c.offset);
        EXPECT_EQ(g_Op2->layout.markerWidth, c.width);
        EXPECT_EQ(g_Op2->layout.swapped, c.big ? 1 : 0);
        EXPECT_EQ(g_Op2->filePos, c.offset);
        Op2_Reset();

        const int32_t before = SetCount();
        ASSERT_NE(Op2_ReadFile(path.c_str(), 0), 0);
        ASSERT_EQ(SetCount(), before + 1);
        ExpectDisplacements(before + 1, grids);
    }
}

// The end-of-file record (the one word 0 where a block would begin) ends a whole file; a block
// after it is read all the same, and a file cut inside it was cut.
TEST_F(Op2ReadTest, TheEndOfFileRecordEndsAWholeFile)
{
    const std::vector<int32_t> grids = Op2Grids(1, 4);
    Op2Writer end;
    end.Int(0);
    const struct {
        const char* name;
        std::string tail;  // after the first block
        bool second;       // a block of subcase 2 after the tail
        int32_t sets;      // 0: refused
    } cases[] = {
        {"one end record", end.out, false, 1},
        {"two end records", end.out + end.out, false, 1},
        {"a block after it", end.out, true, 2},
        {"cut inside it", end.out.substr(0, 6), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Op2Writer w;
        WriteStatic(w, grids);
        w.out += c.tail;
        if (c.second) {
            w.BeginBlock("OUGV1");
            w.Pair(Op2Writer::Ident(1, 1, 2, 0, 0, 0, 1, 8), Op2RealNodal(grids, 2.0f));
            w.EndBlock();
        }
        w.finished = true;  // the file as the case writes it
        const int32_t before = SetCount();
        const std::string path = Save(w, "ended.op2");
        EXPECT_EQ(Op2_ReadFile(path.c_str(), 0) != 0, c.sets > 0);
        ASSERT_EQ(SetCount(), before + c.sets);
        if (c.sets > 0) ExpectDisplacements(before + 1, grids);
        if (c.sets > 1) ExpectDisplacements(before + 2, grids, 2.0f);
    }
}

TEST_F(Op2ReadTest, FileOfNoLayoutIsRefusedWithItsMessage)
{
    const std::string path = dir + "/text.op2";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("This is a listing, not an OUTPUT2 file at all.\n", f);
    fclose(f);
    EXPECT_EQ(Op2_ReadFile(path.c_str(), 0), 0);
    EXPECT_TRUE(Printed("Unable to recognize OUTPUT2 file format."));
    EXPECT_EQ(SetCount(), 0);
}

TEST_F(Op2ReadTest, ContinuationSegmentsAndPiecesGiveTheUnsplitValues)
{
    // 15000 grids make a data record of 120000 words: more than one piece of 100000.
    const std::vector<int32_t> grids = Op2Grids(1, 15000);
    struct Case {
        const char* what;
        int32_t width;
        int64_t maxSegment;
        int32_t maxPair;
    };
    const Case cases[] = {
        {"unsplit", 4, 0, 0},
        {"4-byte segments of 1000 bytes", 4, 1000, 0},
        {"4-byte segments of 1002 bytes (cut mid-word)", 4, 1002, 0},
        {"2-byte markers", 2, 0, 0},
        {"1-byte markers", 1, 0, 0},
        {"pairs of 7 words", 4, 0, 7},
        {"pairs of 60000 words in segments", 4, 40000, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Op2Writer w;
        w.markerWidth = c.width;
        w.maxSegmentBytes = c.maxSegment;
        w.maxPairWords = c.maxPair;
        WriteStatic(w, grids);
        const int32_t before = SetCount();
        Read(w);
        ASSERT_EQ(SetCount(), before + 1);
        ExpectDisplacements(before + 1, grids);
        OutputVectorRecord v;
        ASSERT_TRUE(Out_ReadVector(before + 1, 2, &v));
        EXPECT_EQ(v.maxValue, Op2TestValue(15000, 0));
        EXPECT_EQ(v.maxId, 15000);
        EXPECT_EQ(v.minValue, Op2TestValue(1, 0));
        EXPECT_EQ(v.minId, 1);
    }
}

TEST_F(Op2ReadTest, PiecesEndOnEntryBoundaries)
{
    // A data record of 250000 words with entries of 8: pieces of 100000, 100000 and 50000; with
    // entries of 14 the piece holds 99988 words.
    Op2Writer w;
    w.Start();
    w.BeginBlock("XYZ");
    std::vector<uint32_t> data(250000);
    for (size_t i = 0; i < data.size(); i++) data[i] = (uint32_t)i;
    w.Table(data);
    w.EndBlock();
    OpenRaw(Save(w));
    ASSERT_TRUE(Op2_DetectLayout());
    ASSERT_TRUE(Op2_SkipFileHeader());
    char name[10];
    ASSERT_TRUE(Op2_ReadBlockName(name));
    EXPECT_STREQ(name, "XYZ");
    for (int32_t stride : {8, 14}) {
        SCOPED_TRACE(stride);
        OpenRaw(Save(w));
        ASSERT_TRUE(Op2_DetectLayout() && Op2_SkipFileHeader() && Op2_ReadBlockName(name));
        Op2_SetEntryStride(stride);
        const int32_t cap = stride == 8 ? 100000 : 99988;
        EXPECT_EQ(g_Op2->pieceCapacity, cap);
        std::vector<int32_t> got;
        std::vector<int32_t> sizes;
        int32_t n = 0;
        do {
            ASSERT_TRUE(Op2_ReadTableRecord(&n, g_Op2->tableBuffer.data(), OP2_PIECE_WORDS));
            sizes.push_back(n);
            got.insert(got.end(), g_Op2->tableBuffer.begin(), g_Op2->tableBuffer.begin() + n);
        } while (g_Op2->inPieces);
        const std::vector<int32_t> want =
            stride == 8 ? std::vector<int32_t>{100000, 100000, 50000} : std::vector<int32_t>{99988, 99988, 50024};
        EXPECT_EQ(sizes, want);
        ASSERT_EQ(got.size(), data.size());
        for (size_t i = 0; i < data.size(); i++)
            if ((uint32_t)got[i] != data[i]) {
                ADD_FAILURE() << "word " << i;
                break;
            }
        // The block's end: count 0.
        ASSERT_TRUE(Op2_ReadTableRecord(&n, g_Op2->tableBuffer.data(), OP2_PIECE_WORDS));
        EXPECT_EQ(n, 0);
    }
}

TEST_F(Op2ReadTest, RecordFramingCasesOfTheRecordLayer)
{
    // Two continued 4-byte segments read as one record; a 1-byte continued segment of 128 bytes
    // goes on; a mismatched end marker is refused with its message.
    {
        Op2Writer w;
        w.Start();
        std::string raw;
        auto put = [&](uint32_t m, size_t n, char fill) {
            raw.append(reinterpret_cast<const char*>(&m), 4);
            raw.append(n, fill);
            raw.append(reinterpret_cast<const char*>(&m), 4);
        };
        put(0x80000010u, 16, 'a');
        put(8, 8, 'b');
        w.out += raw;
        OpenRaw(Save(w));
        ASSERT_TRUE(Op2_DetectLayout() && Op2_SkipFileHeader());
        char buf[64] = {};
        int64_t got = 0;
        ASSERT_TRUE(Op2_ReadRecord(buf, sizeof buf, 0, &got));
        EXPECT_EQ(got, 24);
        EXPECT_EQ(std::string(buf, 24), std::string(16, 'a') + std::string(8, 'b'));
        EXPECT_TRUE(g_Op2->continuationSeen);
    }
    {
        Op2Writer w;
        w.markerWidth = 1;
        w.Start();
        std::vector<uint8_t> data(200);
        for (size_t i = 0; i < data.size(); i++) data[i] = (uint8_t)i;
        w.Record(data.data(), 200);  // 0x81 + 128 bytes, then 72 bytes
        OpenRaw(Save(w));
        ASSERT_TRUE(Op2_DetectLayout() && Op2_SkipFileHeader());
        uint8_t buf[256] = {};
        int64_t got = 0;
        ASSERT_TRUE(Op2_ReadRecord(buf, sizeof buf, 0, &got));
        EXPECT_EQ(got, 200);
        EXPECT_EQ(memcmp(buf, data.data(), 200), 0);
    }
    {
        Op2Writer w;
        w.Start();
        const uint32_t begin = 16, end = 12;
        w.out.append(reinterpret_cast<const char*>(&begin), 4);
        w.out.append(16, 'x');
        w.out.append(reinterpret_cast<const char*>(&end), 4);
        OpenRaw(Save(w));
        ASSERT_TRUE(Op2_DetectLayout() && Op2_SkipFileHeader());
        char buf[64];
        EXPECT_FALSE(Op2_ReadRecord(buf, sizeof buf, 0));
        EXPECT_TRUE(Printed("Corrupted Output2 Data Block."));
    }
}

TEST_F(Op2ReadTest, SkippingFollowsTheContinuationRuleOfReading)
{
    // An unknown block whose records are all continued 1-byte segments is skipped whole, and the
    // displacements after it are read.
    Op2Writer w;
    w.markerWidth = 1;
    w.Start();
    w.BeginBlock("GEOM1");
    std::vector<uint32_t> junk(300);
    for (size_t i = 0; i < junk.size(); i++) junk[i] = 0x83838383u;  // a marker-like byte everywhere
    w.Table(junk);
    w.Table(junk);
    w.EndBlock();
    w.BeginBlock("OUGV1");
    w.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), Op2RealNodal(Op2Grids(1, 40)));
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 1);
    ExpectDisplacements(1, Op2Grids(1, 40));
}
