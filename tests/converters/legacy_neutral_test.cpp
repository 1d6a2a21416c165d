// The 6.0 neutral dialect: small 6.0 models made record by record, written by the converters'
// writer and checked line by line against the block layouts; the fixed context (widths at 8 and
// 12 digits, "<NULL>", empty blocks); counts beyond their records; the shared blocks against the
// main writer at 6.0; the built modconv_60 run on a saved 6.0 model, its file read back by the
// main reader and opened by tarko; and a converted plate that CalculiX solves as the same plate
// built directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/util/txt_format.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/cfb/cfb.h"
#include "solids/binding/engine_binding.h"
#include "tests/converters/legacy_neutral_support.h"
#include "tests/support/ccx_filter.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace Legacy {
namespace {

std::string L60Folder() { return LneuTestFolder("legacy_neutral_test_"); }

// An empty 6.0 model file, open as the converter opens it.
void L60OpenEmpty(const std::string& path) { LneuTestOpenEmpty(60, L60Folder(), path); }

// Switches the ID lists back from the old model before its file is closed, the reverse of the
// order in LneuTestOpenEmpty. L60Write passes false, since its model has served once the neutral
// file exists; the functions that save a model for modconv_60 or tarko pass true.
void L60Close(bool save)
{
    Lists_UseOldModel(false);
    Db_CloseFile(save);
}

// Builds a model with fill, writes it with the given digits; the file's lines.
std::vector<std::string> L60Write(const std::function<void()>& fill, int32_t digits = 8,
                                  std::string* messages = nullptr)
{
    // The neutral file lands beside the model under the same base name, m.mod giving m.neu, which
    // is where the last line of this function reads it. Each call overwrites both, so a test that
    // looks at the raw bytes of m.neu must do so before it writes again.
    const std::string model = L60Folder() + "/m.mod";
    L60OpenEmpty(model);
    // Records can be stored only while the old model is open, so the caller hands over a function
    // instead of records. A failed ASSERT inside fill leaves that function alone: the test is
    // marked as failed, but the write and the close below still run.
    fill();
    // Cleared so that this write does not start with an error recorded earlier in the same
    // process, for example by the test that feeds in counts that are too large.
    Msg_SetErrorOccurred(false);
    int32_t scratch = 0;
    testing::internal::CaptureStdout();
    const bool ok = Neu_Write(0, 9, &scratch, 1, model.c_str(), digits);
    const std::string out = testing::internal::GetCapturedStdout();
    if (messages != nullptr) *messages = out;
    L60Close(false);
    // Checked after the capture has ended and the model is closed, so a failed write does not
    // leave either open for the next test. It also holds for the test with clamped counts: a write
    // that reports errors in the records still has to return true.
    EXPECT_TRUE(ok);
    return LneuTestLines(LneuTestBytes(L60Folder() + "/m.neu"));
}

// The text of one real field as the files hold it, comma included. The width grows with the
// digits, 15 for 8 digits and 19 for 12. Expected lines built with it follow the formatter, so the
// point test also compares it with literal text.
std::string L60Real(double v, int32_t digits = 8)
{
    // The formatted text is copied into a string before the function returns, so several calls can
    // be joined in one expected line although each call resets the ring.
    Txt_ResetRing();
    return std::string(Txt_FormatReal(v, digits + 7, digits)) + ",";
}

using L60Lines_t = std::vector<std::string>;

TEST(LegacyNeutral, EveryTableStaysInsideItsRecord)
{
    // n is declared outside the loop because it is the count of layouts once Lneu_LayoutAt has
    // returned null. The check that it exceeds 30 keeps the test from passing on an empty or cut
    // table, where the loop would check little or nothing.
    int32_t n = 0;
    for (; const LneuLayout* l = Lneu_LayoutAt(n); ++n) EXPECT_TRUE(Lneu_LayoutFits(l)) << l->block;
    EXPECT_GT(n, 30);
    EXPECT_EQ(Lneu_LayoutFor(570, 6.0)->recordSize, 80);
    EXPECT_EQ(Lneu_LayoutFor(570, 5.0)->recordSize, 80);
    EXPECT_EQ(Lneu_LayoutFor(570, 4.5), nullptr);  // 4.x files write their points as block 470
}

TEST(LegacyNeutral, AnEmptyModelWritesEveryBlockFrameInOrder)
{
    const L60Lines_t lines = L60Write([] {});
    std::vector<std::string> ids;
    // The same marker line opens and closes a block, so a block number is a line that follows a
    // marker and is not a marker itself. Between two blocks the closing marker is followed by the
    // next opening one, and that pair is skipped. The file's last marker has no line after it,
    // hence the bound i + 1.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "   -1" && lines[i + 1] != "   -1") ids.push_back(lines[i + 1]);
    }
    // No design optimization and no notes: blocks 521 and 540 are left out altogether.
    const std::vector<std::string> order = {"   100", "   405", "   475", "   410", "   413", "   570",
                                            "   571", "   572", "   573", "   601", "   402", "   403",
                                            "   404", "   615", "   514", "   506", "   507", "   408",
                                            "   409", "   411", "   420", "   412", "   450", "   451"};
    EXPECT_EQ(ids, order);
    EXPECT_EQ(LneuTestBlock(lines, 100), (L60Lines_t{"<NULL>", "6.,"}));
    EXPECT_EQ(LneuTestBlock(lines, 570), L60Lines_t{});
    EXPECT_EQ(LneuTestBlock(lines, 412), (L60Lines_t{"0,0,0,0,"}));
    // An empty block takes 3 lines: marker, number, marker. Of the 24 blocks, 100 has two lines of
    // content and takes 5, 412 has one and takes 4, and the other 22 are empty: 5 + 66 + 4 = 75.
    EXPECT_EQ(lines.size(), 5u + 3 * 22 + 4);
}

TEST(LegacyNeutral, PointsAndTextAtEightAndTwelveDigits)
{
    for (int32_t digits : {8, 12}) {
        SCOPED_TRACE(digits);
        const L60Lines_t lines = L60Write(
            [] {
                LneuTestRec p(80);
                p.Set<int32_t>(16, 4).Set<int32_t>(20, 7).Set<int32_t>(24, 1).Set<double>(32, 1.0 / 3.0);
                // 1e-17 has to come out as plain "0.", as the expected coordinate line shows.
                // 40000 does not fit a signed 16-bit number and would read as -25536 there, so it
                // shows that the field is written unsigned.
                p.Set<double>(40, -2.5).Set<double>(48, 1e-17).Set<double>(56, 0.25).Set<uint16_t>(64, 40000);
                p.Set<int32_t>(68, 3).Set<uint8_t>(72, 2);
                LneuTestPut(3, 1, 12, p);
                LneuTestRec t(336);
                t.Set<uint8_t>(0, 1).Set<double>(8, 1.0).Set<uint8_t>(56, 2).Set<int32_t>(60, 5).Set<uint8_t>(65, 1);
                t.Text(66, "first\r\nsecond\n").Set<int32_t>(324, 9).Set<uint8_t>(328, 3).Set<uint16_t>(334, 124);
                LneuTestPut(21, 1, 1, t);
            },
            digits);
        EXPECT_EQ(LneuTestBlock(lines, 570), (L60Lines_t{"12,1,2,4,3,40000," + L60Real(0.25, digits) + "7,",
                                                    L60Real(1.0 / 3.0, digits) + L60Real(-2.5, digits) + "0.,"}));
        // The main writer's formatter: digits places in all, the leading zero among them.
        EXPECT_EQ(L60Real(1.0 / 3.0, digits), digits == 8 ? "0.3333333," : "0.33333333333,");
        // The text is cut at its line feeds, and a carriage return before one is dropped.
        // "first\r\nsecond\n" gives three lines, because the part after the last line feed counts
        // too; being empty, it is written as "<NULL>". That is why the count line says 3.
        EXPECT_EQ(LneuTestBlock(lines, 475), (L60Lines_t{"1,124,0,0,3,9,", "1,2,0,0,5,0,1,", "1.,0.,0.,", "0.,0.,0.,", "3,",
                                                    "first", "second", "<NULL>"}));
    }
}

TEST(LegacyNeutral, CurvesCarryTheirBsplineAndCustomMeshLocations)
{
    const L60Lines_t lines = L60Write([] {
        LneuTestRec c(168);
        c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<int32_t>(40, 6).Set<uint8_t>(123, 1).Set<uint8_t>(133, 1);
        // 0x10004 is 65540, one of the numbers that need more than 16 bits, so a writer that cut
        // the field to its low half would print 4 instead.
        c.Set<int32_t>(136, 0x10004).Set<float>(140, 1.5f).Set<uint16_t>(144, 5).Set<int32_t>(148, 2);
        c.Set<uint8_t>(157, 1).Set<int32_t>(160, 4);
        LneuTestPut(4, 1, 3, c);
        LneuTestRec b(1880);
        b.Set<uint8_t>(2, 1).Set<int32_t>(4, 2).Set<int32_t>(8, 3);
        // Three control points, with point IDs from offset 12 and weights from 1424, go with five
        // knots from 456, since order 2 plus 3 points makes 5. The writer puts point, knot and
        // weight side by side on 5 lines; the last two have a knot but no point, so they read
        // "0,1.,0.,".
        for (int32_t i = 0; i < 3; ++i) b.Set<int32_t>(12 + 4 * i, 10 + i).Set<float>(1424 + 4 * i, 0.5f);
        for (int32_t i = 0; i < 5; ++i) b.Set<double>(456 + 8 * i, i < 2 ? 0.0 : i < 3 ? 0.5 : 1.0);
        b.Set<double>(1864, 2.0);
        LneuTestPut(38, 1, 3, b);
        LneuTestRec m(1920);
        const float at[] = {0.0f, 0.25f, 0.5f, 1.0f, 0.75f};
        // The list of mesh locations ends with the first one that reaches 1.0. Of 0, 0.25, 0.5, 1
        // and 0.75 four are written, and the 0.75 stored after the end must not appear, which is
        // why the expected count is "4,".
        for (int32_t i = 0; i < 5; ++i)
            m.Set<int32_t>(4 * i, i).Set<float>(640 + 4 * i, 0.1f).Set<float>(1280 + 4 * i, at[i]);
        LneuTestPut(55, 1, 3, m);
        // A curve whose locations never reach 1.0 writes all 160.
        LneuTestRec plain(168);
        LneuTestPut(4, 1, 4, plain);
        LneuTestRec all(1920);
        for (int32_t i = 0; i < 160; ++i) all.Set<float>(1280 + 4 * i, 0.001f * static_cast<float>(i));
        LneuTestPut(55, 1, 4, all);
    });
    const L60Lines_t b = LneuTestBlock(lines, 571);
    const L60Lines_t head = {"3,5,4,2,65540,1.5,1,0,1,1,",
                             "6,0,0,0,1,0,0,0,0,0,0,0,0,0,1,",
                             "0.,0.,0.,",
                             "0.,0.,0.,0.,0.,0.,",
                             "1,2,0,0,0,",
                             "1,0,0,0,2.,0.,2,3,",
                             "5,",
                             "10,0.,0.5,",
                             "11,0.,0.5,",
                             "12,0.5,0.5,",
                             "0,1.,0.,",
                             "0,1.,0.,",
                             "4,",
                             "0,0.1,0.,",
                             "1,0.1,0.25,",
                             "2,0.1,0.5,",
                             "3,0.1,1.,"};
    ASSERT_GE(b.size(), head.size());
    EXPECT_EQ(L60Lines_t(b.begin(), b.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(b[head.size()], "4,0,0,0,0,0.,0,0,0,1,");
    EXPECT_EQ(b[head.size() + 5], "160,");
    // Curve 4 has no B-spline record, so its five general lines are followed directly by the
    // location count and the 160 locations. Its largest location is 0.159, so the end mark of 1.0
    // is not met and the full array is written.
    EXPECT_EQ(b.size(), head.size() + 6 + 160);
}

TEST(LegacyNeutral, BoundarySurfaceWritesTwentyFiveLinesAndMeshPoints)
{
    const L60Lines_t lines = L60Write([] {
        LneuTestRec s(104);
        s.Set<uint16_t>(84, 3).Set<int32_t>(100, 7).Set<uint8_t>(82, 4).Set<uint8_t>(83, 5);
        LneuTestPut(5, 1, 2, s);
        LneuTestRec bd(840);
        bd.Set<int32_t>(0, 9).Set<int32_t>(8, 21).Set<int32_t>(12, 22).Set<uint8_t>(608, 0x11).Set<uint8_t>(758, 1);
        bd.Set<double>(760, 1.0).Set<double>(832, 0.5);
        LneuTestPut(32, 1, 2, bd);
        LneuTestRec mp(600);
        mp.Set<int32_t>(4, 31).Set<int32_t>(400, 32);
        // The two mesh points sit in slots 1 and 100, since 4 / 4 = 1 and 400 / 4 = 100, with
        // zeros before and between them. Zero slots are neither counted nor written, so the block
        // shows "2," and then 31 and 32.
        LneuTestPut(56, 1, 2, mp);
        // Without its boundary record a boundary surface has a boundary of zeros.
        LneuTestRec bare(104);
        bare.Set<int32_t>(100, 7);
        LneuTestPut(5, 1, 3, bare);
    });
    const L60Lines_t b = LneuTestBlock(lines, 572);
    ASSERT_EQ(b.size(), 2 * (4 + 25) + 3);
    EXPECT_EQ(b[0], "2,3,7,0,4,5,1,0,0,");
    EXPECT_EQ(b[3], "25,");
    EXPECT_EQ(b[4], "1,9,0,0.5,");
    EXPECT_EQ(b[5], "1.,0.,0.,");
    // The byte 0x11 stored at offset 608 is written as one decimal number, 17, and is not split
    // into its bits.
    EXPECT_EQ(b[8], "17,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(b[14], "21,22,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(b[29], "2,");
    EXPECT_EQ(b[30], "31,");
    EXPECT_EQ(b[31], "32,");
    EXPECT_EQ(b[32], "3,0,7,0,0,0,0,0,0,");
    EXPECT_EQ(b[36], "0,0,0,0.,");
    EXPECT_EQ(b[60], "0,0,0,0,0,0,0,0,0,0,");
}

TEST(LegacyNeutral, SolidOfThreePiecesAndAVolume)
{
    const std::string pieces[3] = {"first line\n", "second\r\nthird", " end\n"};
    const L60Lines_t lines = L60Write([&pieces] {
        LneuTestRec e(8);
        // The type 53 entry names the record type that holds the geometry under the same ID: 39
        // for solid 1, 6 for volume 2 further down. The number also appears in the first line of
        // each entry in the block.
        e.Set<int32_t>(0, 39).Set<int32_t>(4, 8);
        LneuTestPut(53, 1, 1, e);
        LneuTestRec s(44);
        s.Set<uint8_t>(8, 1).Set<uint16_t>(10, 12).Set<int32_t>(12, 2).Text(16, "Bracket");
        LneuTestPut(39, 1, 1, s);
        // A body is a chain of type 40 records. Their set is the solid's ID and their IDs run from
        // 1; each starts with its length in bytes, followed by the text from offset 4. The cuts
        // between pieces leave no trace in the file: "third" and " end" come out as "third end".
        for (int32_t i = 0; i < 3; ++i) {
            LneuTestRec p(1964);
            p.Set<int32_t>(0, static_cast<int32_t>(pieces[i].size())).Text(4, pieces[i].c_str());
            LneuTestPut(40, 1, i + 1, p);
        }
        LneuTestRec ve(8);
        ve.Set<int32_t>(0, 6);
        LneuTestPut(53, 1, 2, ve);
        LneuTestRec v(68);
        v.Set<int32_t>(16, 5).Set<uint8_t>(40, 1).Set<uint16_t>(58, 7).Set<int32_t>(64, 3);
        LneuTestPut(6, 1, 2, v);
    });
    // The size line counts the bytes on disk: each of the body's three line feeds is stored as CR LF.
    const size_t body = pieces[0].size() + pieces[1].size() + pieces[2].size() + 3;
    // The body's second line feed already has a carriage return before it, and the stream adds
    // another, so cutting the file at CR LF leaves "second\r". The empty line comes from the
    // body's own final line feed, followed by the line end that the writer puts after every body.
    EXPECT_EQ(LneuTestBlock(lines, 573),
              (L60Lines_t{"1,12,0,1,2,39,8,", ">>> Begin Solid Transmit >>>", "Bracket", std::to_string(body) + ",",
                          "first line", "second\r", "third end", "", "<<< End Solid Transmit <<<", "2,7,3,0,0,6,0,",
                          "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", "5,0,0,0,0,0,"}));

    // A reader that takes exactly that many bytes after the size line gets the whole body as it
    // lies in the file, and the line end written after it, then the end marker.
    const std::string bytes = LneuTestBytes(L60Folder() + "/m.neu");
    const std::string sizeLine = "\r\nBracket\r\n" + std::to_string(body) + ",\r\n";
    const size_t at = bytes.find(sizeLine);
    ASSERT_NE(at, std::string::npos);
    const size_t start = at + sizeLine.size();
    ASSERT_LE(start + body, bytes.size());
    // With these pieces body is 11 + 13 + 5 + 3 = 32, and the text on disk takes 12 + 9 + 11 = 32
    // bytes. A count taken from the records would be 29 and would cut the body three bytes short.
    EXPECT_EQ(bytes.substr(start, body), "first line\r\nsecond\r\r\nthird end\r\n");
    // The 28 bytes are the line end, 2, and the end marker, 26. Comparing from start + body proves
    // that nothing stands between the counted bytes and the marker except that one line end.
    EXPECT_EQ(bytes.compare(start + body, 28, "\r\n<<< End Solid Transmit <<<"), 0);
}

TEST(LegacyNeutral, MaterialAndPropertyLineShapes)
{
    const L60Lines_t lines = L60Write([] {
        LneuTestRec m(1960);
        m.Set<int32_t>(4, 1).Set<double>(312, 2.1e11).Set<int32_t>(12, 4).Text(1928, "Steel");
        LneuTestPut(10, 1, 1, m);
        LneuTestRec f(240);
        // Offset 236 is the last of the record's 60 four-byte numbers, 236 / 4 = 59. The 9 must
        // therefore close the last line of the material, which shows that the whole array is
        // written and in order.
        f.Set<int32_t>(236, 9);
        LneuTestPut(34, 1, 1, f);
        LneuTestRec p(1944);
        p.Set<int32_t>(12, 1).Set<int32_t>(376, 5).Set<int8_t>(381, -2).Set<double>(816, 2.4).Text(1912, "Beam");
        LneuTestPut(11, 1, 3, p);
        LneuTestRec o(1928);
        o.Set<int32_t>(0, 2).Set<double>(8, 0.5).Set<double>(16, 1.0).Set<uint8_t>(24, 2).Set<double>(32, -0.5);
        // The outline lies in set 2 although the property has ID 3, so the writer cannot find it
        // by the property's own ID. Its two points are taken from offsets 8, 16 and 24 and from 32
        // onwards, 24 bytes apart.
        LneuTestPut(57, 2, 1, o);
    });
    const L60Lines_t m = LneuTestBlock(lines, 601);
    ASSERT_EQ(m.size(), 2 + 2 + 4 + 21 + 6 + 7);
    EXPECT_EQ(m[0], "1,-601,0,1,0,0,0,");
    EXPECT_EQ(m[1], "Steel");
    EXPECT_EQ(m[8], "200,");
    EXPECT_EQ(m[9].substr(0, m[9].find(',') + 1), L60Real(2.1e11));
    EXPECT_EQ(m[30], "4,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(m[41], "0,0,0,0,0,0,0,0,0,9,");
    const L60Lines_t p = LneuTestBlock(lines, 402);
    // 3 header lines, 1 + 12 integer lines, 1 + 38 real lines, the outline count and its 2 points.
    ASSERT_EQ(p.size(), 3 + 13 + 39 + 3);
    EXPECT_EQ(p[0], "3,0,1,5,0,0,");
    EXPECT_EQ(p[2], "0,-2,0,0,");
    EXPECT_EQ(p[3], "90,");
    EXPECT_EQ(p[15], "0,0,");
    EXPECT_EQ(p[16], "190,");
    EXPECT_EQ(p[55], "2,");
    EXPECT_EQ(p[56], "0.5,1.,2,");
    EXPECT_EQ(p[57], "-0.5,0.,0,");
}

TEST(LegacyNeutral, NodesElementsNodeListsContactSegmentsAndLinks)
{
    const L60Lines_t lines = L60Write([] {
        for (int32_t id = 1; id <= 3; ++id) {
            LneuTestRec n(72);
            n.Set<double>(32, static_cast<double>(id)).Set<uint8_t>(56, 1).Set<int32_t>(28, id == 3 ? 1 : 0);
            LneuTestPut(7, 1, id, n);
        }
        LneuTestRec e(232);
        // The 4 at offset 108 is the number of the element's node list, whose entries are the type
        // 37 records of set 4. The element's last number line repeats the 4, then come the list's
        // entries and a closing "-1,".
        e.Set<int32_t>(12, 1).Set<int32_t>(16, 29).Set<int32_t>(24, 1).Set<int32_t>(28, 2).Set<int32_t>(108, 4);
        e.Set<int32_t>(124, 11).Set<uint16_t>(128, 124);
        LneuTestPut(8, 1, 1, e);
        LneuTestRec entry(24);
        entry.Set<int32_t>(0, 3).Set<int16_t>(4, -1).Set<double>(8, 0.5).Set<uint8_t>(16, 1);
        LneuTestPut(37, 4, 1, entry);
        LneuTestRec cs(104);
        cs.Set<int32_t>(12, 7).Text(24, "Master");
        LneuTestPut(58, 1, 2, cs);
        // A point linked to the nodes 5 to 9 and 12.
        int32_t links[5] = {3, 5, -9, 12, 0};
        // The link record is a packed list: 3 is the number of values that follow, and a negative
        // value ends a range begun by the one before it. So 5, -9 stands for the nodes 5 to 9 and
        // 12 for a single node. In the file the range becomes "5,9," and the single node "12,0,".
        int32_t id = 6;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 49, 0, 1, &id, links, 0));
        LneuTestRec pt(80);
        LneuTestPut(3, 1, 6, pt);
    });
    EXPECT_EQ(LneuTestBlock(lines, 403),
              (L60Lines_t{"1,0,0,0,0,1,0,0,0,0,0,1.,0.,0.,0,", "2,0,0,0,0,1,0,0,0,0,0,2.,0.,0.,0,",
                          "3,0,0,0,0,1,0,0,0,0,0,3.,0.,0.,1,"}));
    EXPECT_EQ(LneuTestBlock(lines, 404), (L60Lines_t{"1,124,1,29,11,0,0,0,0,0,0,0,", "1,2,0,0,0,0,0,0,0,0,",
                                                "0,0,0,0,0,0,0,0,0,0,", "0.,0.,0.,", "0.,0.,0.,", "0.,0.,0.,",
                                                "0,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0,", "3,-1,0.5,1,0,0,0,0,0,", "-1,"}));
    EXPECT_EQ(LneuTestBlock(lines, 615), (L60Lines_t{"2,0,0,7,0,0,", "Master", "0.,0.,0.,0.,0.,0.,", "-1,-1,0,0,"}));
    EXPECT_EQ(LneuTestBlock(lines, 514), (L60Lines_t{"0,6,", "5,9,", "12,0,", "-1,-1,"}));
}

TEST(LegacyNeutral, ConstraintAndLoadSetsWithTheirTerminators)
{
    const L60Lines_t lines = L60Write([] {
        LneuTestRec cs(40);
        cs.Text(8, "Fixed");
        LneuTestPut(17, 1, 1, cs);
        LneuTestRec nc(16);
        nc.Set<uint8_t>(0, 1).Set<uint8_t>(2, 1).Set<uint16_t>(8, 120);
        LneuTestPut(18, 1, 4, nc);
        LneuTestRec eq(920);
        // The equation's terms are in slots 0 and 2 of its three arrays: coefficients of 8 bytes
        // from 0, nodes of 4 bytes from 560, directions of 1 byte from 840. Slot 1 stays empty, so
        // the writer has to skip it and count two terms instead of stopping at the gap.
        eq.Set<double>(0, 1.0).Set<double>(16, -1.0).Set<int32_t>(560, 4).Set<int32_t>(568, 5);
        eq.Set<uint8_t>(840, 1).Set<uint8_t>(842, 3);
        LneuTestPut(20, 1, 1, eq);
        LneuTestPut(17, 1, 2, cs);
        LneuTestRec ls(576);
        ls.Text(400, "Pressure").Set<double>(8, 20.0);
        LneuTestPut(12, 1, 1, ls);
        LneuTestRec p(144);
        p.Set<int32_t>(0, 7).Set<int32_t>(56, 42).Set<uint8_t>(48, 2).Set<double>(72, 1.5);
        LneuTestPut(13, 1, 1, p);
        LneuTestRec t(144);
        t.Set<int32_t>(0, 3).Set<int32_t>(56, 9);
        LneuTestPut(13, 1, 2, t);
        LneuTestRec nt(32);
        nt.Set<double>(0, 100.0);
        LneuTestPut(15, 1, 3, nt);
    });
    const L60Lines_t c = LneuTestBlock(lines, 506);
    const std::string end = "-1,-1,-1,0,0,0,0,0,0,0,";
    // Each set writes the long terminator four times, whether or not it has nodal constraints, and
    // closes its equations with a short one of three values. Set 2 is empty and so consists of
    // nothing but its number, its title and those five terminators.
    EXPECT_EQ(c, (L60Lines_t{"1,", "Fixed", "4,120,0,1,0,1,0,0,0,0,", end, end, end, end, "1,0,0,", "2,", "4,1,1.,",
                             "5,3,-1.,", "-1,-1,-1,", "2,", "Fixed", end, end, end, end, "-1,-1,-1,"}));
    const L60Lines_t l = LneuTestBlock(lines, 507);
    ASSERT_EQ(l.size(), 21u + 2 * 7 + 1 + 1 + 2 + 1);
    EXPECT_EQ(l[1], "Pressure");
    EXPECT_EQ(l[2], "0,20.,0,0,0,");
    EXPECT_EQ(l[21], "7,42,0,0,0,0,0,");
    EXPECT_EQ(l[22], "2,0,0,");
    EXPECT_EQ(l[23], "1.5,0.,0.,0.,0.,");
    EXPECT_EQ(l[29], "");  // a temperature load (kind 9): an empty direction line
    EXPECT_EQ(l[35], "-1,-1,-1,-1,-1,-1,0,");
    EXPECT_EQ(l[36], "-1,-1,-1,-1,-1,-1,0,");
    EXPECT_EQ(l[37], "3,0,0,100.,0.,0,0,");
    EXPECT_EQ(l[38], "-1,-1,-1,0.,0.,-1,1,");
    EXPECT_EQ(l[39], "-1,-1,-1,0.,0.,-1,1,");
}

TEST(LegacyNeutral, GroupsOutputSetsAndVectors)
{
    const L60Lines_t lines = L60Write([] {
        LneuTestRec g(840);
        // Both offsets point into arrays of list numbers. Slot 7 of the first array holds 3, so
        // its rules are the type 25 records of set 3; slot 2 of the array at 356 holds 5, so its
        // IDs are those of list 5, 4 and 9. The block writes the slot numbers 7 and 2, not the
        // list numbers.
        g.Set<int32_t>(4 * 7, 3).Set<int32_t>(356 + 4 * 2, 5).Set<int8_t>(808, 2).Text(809, "Top");
        LneuTestPut(24, 1, 1, g);
        LneuTestRec rule(16);
        rule.Set<int32_t>(0, 1).Set<int32_t>(4, 10).Set<int32_t>(8, 1).Set<int16_t>(12, 1);
        LneuTestPut(25, 3, 1, rule);
        ASSERT_TRUE(IdList_Add(26, 5, 4));
        ASSERT_TRUE(IdList_Add(26, 5, 9));
        LneuTestRec os(304);
        os.Text(16, "Static").Set<int32_t>(12, 1);
        LneuTestPut(28, 1, 1, os);
        for (int32_t v = 1; v <= 2; ++v) {
            LneuTestRec ov(160);
            // The first field names the set of type 30 in which the vector's values lie, 11 for
            // vector 1 and 12 for vector 2, with the node as the record ID. Giving each vector its
            // own value, 0.5 and 1, shows that the sets are not mixed up.
            ov.Set<int32_t>(0, 10 + v).Set<int32_t>(88, 7).Set<double>(104, 2.0 * v).Text(128, "Total");
            LneuTestPut(29, 1, v, ov);
            LneuTestRec d(8);
            d.Set<double>(0, 0.5 * v);
            LneuTestPut(30, 10 + v, 3, d);
        }
    });
    const L60Lines_t g = LneuTestBlock(lines, 408);
    ASSERT_EQ(g.size(), 5 + 18 + 1 + 3 + 1 + 1 + 4 + 1);
    EXPECT_EQ(g[0], "1,2,0,");
    EXPECT_EQ(g[1], "Top");
    EXPECT_EQ(L60Lines_t(g.begin() + 23, g.end()),
              (L60Lines_t{"87,", "7,", "1,10,1,1,", "-1,-1,-1,-1,", "-1,", "23,", "2,", "4,", "9,", "-1,", "-1,"}));
    EXPECT_EQ(LneuTestBlock(lines, 450), (L60Lines_t{"1,", "Static", "1,0,", "0.,", "1,", "<NULL>"}));
    const L60Lines_t v = LneuTestBlock(lines, 451);
    ASSERT_EQ(v.size(), 2u * 9);
    EXPECT_EQ(v[0], "1,1,1,");
    EXPECT_EQ(v[1], "Total");
    EXPECT_EQ(v[2], "0.,2.,0.,");
    EXPECT_EQ(v[5], "0,0,0,7,");
    EXPECT_EQ(v[7], "3,0.5,");
    EXPECT_EQ(v[8], "-1,0.,");
    EXPECT_EQ(v[16], "3,1.,");
}

TEST(LegacyNeutral, CountsBeyondTheirRecordsAreClampedAndReported)
{
    std::string messages;
    const L60Lines_t lines = L60Write(
        [] {
            LneuTestRec c(168);
            LneuTestPut(4, 1, 1, c);
            LneuTestRec b(1880);
            // Order 4 is valid, but the record has room for 110 control points, not 5000. The
            // writer still prints the stored count in the general line, while the number of knot
            // lines follows the clamped count, 110 + 4 = 114.
            b.Set<int32_t>(4, 4).Set<int32_t>(8, 5000);
            LneuTestPut(38, 1, 1, b);
            LneuTestRec e(8);
            e.Set<int32_t>(0, 39);
            LneuTestPut(53, 1, 2, e);
            LneuTestRec s(44);
            LneuTestPut(39, 1, 2, s);
            LneuTestRec p(1964);
            // A piece holds at most 1960 bytes, its 1964 less the length field. A negative length
            // counts as none, so the body is empty and the size line reads "0,". The record is
            // stored again under ID 3 with no ID 2, which breaks the chain and has to be reported
            // as well.
            p.Set<int32_t>(0, -7);
            LneuTestPut(40, 2, 1, p);
            LneuTestPut(40, 2, 3, p);  // after a gap
        },
        8, &messages);
    const L60Lines_t c = LneuTestBlock(lines, 571);
    // 110 control points at most, so the order and those give 114 knot lines.
    EXPECT_EQ(c[5], "0,0,0,0,0.,0.,4,5000,");
    EXPECT_EQ(c[6], "114,");
    EXPECT_EQ(c.size(), 7u + 114);
    EXPECT_EQ(LneuTestBlock(lines, 573)[3], "0,");
    EXPECT_NE(messages.find("holds the count 5000 where at most 110 fit"), std::string::npos) << messages;
    EXPECT_NE(messages.find("holds the count -7 where at most 1960 fit"), std::string::npos) << messages;
    EXPECT_NE(messages.find("The body pieces of solid 2 do not chain"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Errors have Occurred. Check Message Window."), std::string::npos) << messages;
}

// A write that fails (the file size limit of the run, its signal ignored) is reported and leaves
// no neutral file behind; the run ends with status 1.
TEST(LegacyNeutral, AFailedWriteLeavesNoNeutralFile)
{
    const std::string dir = L60Folder() + "/full";
    // The folder's name depends on the process alone, so a repeated run of this test in the same
    // process can find what an earlier pass left when an ASSERT ended it before its last line.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/temp");
    L60OpenEmpty(dir + "/big.mod");
    // One small ID list named by all 23 categories of a group: a few pages, a large file.
    for (int32_t id = 1; id <= 10000; ++id) ASSERT_TRUE(IdList_Add(26, 7, id));
    LneuTestRec g(840);
    // All 23 slots name the same list 7, so its 10000 IDs are stored once but written 23 times.
    // That makes about 230000 lines from a model that stays small.
    for (int32_t k = 0; k < 23; ++k) g.Set<int32_t>(356 + 4 * k, 7);
    LneuTestPut(24, 1, 1, g);
    L60Close(true);
    // The limit set below holds for every file the converter writes, not just the neutral one. In
    // a shell that counts 512-byte blocks, 128 of them are 65536 bytes, so a model under 60000
    // bytes stays below the limit and the neutral file is the one that hits it.
    ASSERT_LT(std::filesystem::file_size(dir + "/big.mod"), 60000u);
    // By default the signal XFSZ would kill the converter at the limit. The trap with an empty
    // action ignores it, so the write fails with an error instead, and exec passes both the limit
    // and the ignored signal on to modconv_60.
    const TarkoRun r = RunBuiltProgram(
        "/bin/sh", dir, {"-c", "ulimit -f 128; trap '' XFSZ; exec " + LNEU_TEST_BIN + "/modconv_60 big.mod"}, dir + "/temp");
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.out.find("Error Writing File big.neu: File too large."), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir + "/big.neu"));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    // Without the limit the same model is written whole, and a second run replaces the file.
    const TarkoRun whole = RunBuiltProgram(LNEU_TEST_BIN + "/modconv_60", dir, {"big.mod"}, dir + "/temp");
    EXPECT_EQ(whole.status, 0) << whole.out;
    const auto size = std::filesystem::file_size(dir + "/big.neu");
    // Larger than the limit even in a shell that counts blocks of 1024 bytes, so the first run
    // could not have finished whichever unit the shell uses.
    EXPECT_GT(size, 128u * 1024);
    EXPECT_EQ(RunBuiltProgram(LNEU_TEST_BIN + "/modconv_60", dir, {"big.mod"}, dir + "/temp").status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir + "/big.neu"), size);
    // A neutral file that cannot be made: message 10004, nothing written, status 1.
    std::filesystem::remove(dir + "/big.neu");
    // A folder under the neutral file's name makes opening that file fail, whoever runs the test.
    // The check further down that it is still a folder shows that the converter does not remove
    // something it could not open.
    std::filesystem::create_directories(dir + "/big.neu");
    const TarkoRun blocked = RunBuiltProgram(LNEU_TEST_BIN + "/modconv_60", dir, {"big.mod"}, dir + "/temp");
    EXPECT_EQ(blocked.status, 2);
    EXPECT_NE(blocked.out.find("Unable to Open File big.neu: "), std::string::npos) << blocked.out;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/big.neu"));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    std::filesystem::remove_all(dir);
}

// A body whose text holds line feeds (and a CR LF of its own) comes back byte for byte through the
// main program's reader: the size line counts the body's bytes, the text stream's CR LF pairs are
// folded back by the reader.
TEST(LegacyNeutral, ASolidBodyWithLineFeedsReadsBackByteExact)
{
    // Each piece holds a case that text handling could spoil: two line feeds in a row at the end
    // of a piece, a CR LF inside the body, bytes outside printable ASCII, and an end without a
    // line feed, where the line end that the writer adds must not become part of the body.
    const std::string pieces[3] = {"first line\n\n", "second\r\nthird\x01\xff", " end without a line feed"};
    const std::string body = pieces[0] + pieces[1] + pieces[2];
    L60Write([&pieces] {
        LneuTestRec e(8);
        e.Set<int32_t>(0, 39);
        LneuTestPut(53, 1, 4, e);
        LneuTestRec s(44);
        s.Text(16, "Body");
        LneuTestPut(39, 1, 4, s);
        for (int32_t i = 0; i < 3; ++i) {
            LneuTestRec p(1964);
            p.Set<int32_t>(0, static_cast<int32_t>(pieces[i].size())).Text(4, pieces[i].c_str());
            LneuTestPut(40, 4, i + 1, p);
        }
    });
    // The main program's reader fills a current model, so its state is emptied and the current
    // record sizes are registered before the model is created. The old model is already closed at
    // this point, by L60Write.
    ModelDirect_Reset();
    IdList_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create((L60Folder() + "/body.mod").c_str(), &settings));
    NeutralReadOptions o{};
    o.geometry = o.analysis = o.output = 1;
    o.noEngines = 1;
    testing::internal::CaptureStdout();
    const bool read = Neu_ReadFile((L60Folder() + "/m.neu").c_str(), &o);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read) << said;
    char name[40];
    Kernel_BodyStreamName(4, 0, name, sizeof name);
    CfbStream* stream = nullptr;
    ASSERT_EQ(Db_OpenStream(true, Db_ModelStorage(), name, &stream), CFB_OK) << said;
    uint64_t size = 0;
    Cfb_GetStreamSize(stream, &size);
    std::string back(size, '\0');
    size_t got = 0;
    Cfb_ReadStream(stream, 0, back.data(), back.size(), &got);
    Cfb_CloseStream(stream);
    // Cut to the bytes that were really read, so a short read shows up as a shorter text and not
    // as zeros at the end of a full one.
    back.resize(got);
    EXPECT_EQ(back, body);
    ModelDirect_Reset();
    IdList_Reset();
}

// A 6.0 model saved to disk: four nodes, a plate element, its property and material, a point and a
// line, a constraint set, a load set with a force, a group and an output set with one vector.
void L60SavePlate(const std::string& path, bool everyKind = false)
{
    // The values stored below must agree with LNEU_TEST_PLATE_ENTITIES, which is compared as a
    // whole. Anything added outside the everyKind part that the entity dump lists needs a line
    // there too.
    L60OpenEmpty(path);
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t id = 1; id <= 4; ++id) {
        LneuTestRec n(72);
        n.Set<double>(32, xy[id - 1][0]).Set<double>(40, xy[id - 1][1]).Set<uint16_t>(68, 46);
        LneuTestPut(7, 1, id, n);
    }
    LneuTestRec e(232);
    e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(124, 4).Set<uint16_t>(128, 124).Set<int32_t>(132, 1);
    for (int32_t k = 0; k < 4; ++k) e.Set<int32_t>(24 + 4 * k, k + 1);
    LneuTestPut(8, 1, 1, e);
    LneuTestRec m(1960);
    // The material's reals start at 312 with E, and Poisson's ratio is the seventh of them, at 312
    // + 8 * 6 = 360.
    m.Set<int32_t>(4, 0).Set<double>(312, 2.1e11).Set<double>(312 + 8 * 6, 0.3).Text(1928, "Steel");
    LneuTestPut(10, 1, 1, m);
    LneuTestRec p(1944);
    p.Set<int32_t>(12, 1).Set<int32_t>(376, 17).Set<double>(384, 0.01).Text(1912, "Plate");
    LneuTestPut(11, 1, 1, p);
    LneuTestRec pt(80);
    pt.Set<double>(32, 2.0);
    LneuTestPut(3, 1, 1, pt);
    // Set changes the record in place and returns it, so the second point keeps X = 2 from the
    // first and gains Y = 1. The listing shows them as "2 0 0" and "2 1 0".
    LneuTestPut(3, 1, 2, pt.Set<double>(40, 1.0));
    LneuTestRec c(168);
    c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<int32_t>(160, 0).Set<uint16_t>(144, 5);
    LneuTestPut(4, 1, 1, c);
    LneuTestRec cs(40);
    cs.Text(8, "Fixed");
    LneuTestPut(17, 1, 1, cs);
    LneuTestRec nc(16);
    for (int32_t k = 0; k < 6; ++k) nc.Set<uint8_t>(k, 1);
    LneuTestPut(18, 1, 1, nc);
    LneuTestPut(18, 1, 4, nc);
    LneuTestRec ls(576);
    ls.Text(400, "Push");
    LneuTestPut(12, 1, 1, ls);
    LneuTestRec f(144);
    // Offsets 48, 49 and 50 are the direction flags and 72, 80 and 88 their values. Setting 50 and
    // 88 gives a force along Z alone, which the listing shows as "- - -100".
    f.Set<int32_t>(0, 3).Set<int32_t>(56, 1).Set<uint8_t>(50, 1).Set<double>(88, -100.0);
    LneuTestPut(13, 1, 1, f);
    LneuTestRec g(840);
    g.Text(809, "Plate group");
    LneuTestPut(24, 1, 1, g);
    LneuTestRec os(304);
    os.Text(16, "Static").Set<int32_t>(12, 1);
    LneuTestPut(28, 1, 1, os);
    LneuTestRec ov(160);
    ov.Set<int32_t>(0, 11).Set<int32_t>(84, 1).Set<int32_t>(88, 7).Text(128, "Total Translation");
    LneuTestPut(29, 1, 1, ov);
    LneuTestRec d(8);
    d.Set<double>(0, 0.25);
    LneuTestPut(30, 11, 3, d);
    // Kinds that the entity dump cannot show, counted by record type instead.
    if (everyKind) {
        LneuTestRec csys(200);
        csys.Set<double>(40, 1.0).Text(174, "Local");
        LneuTestPut(9, 1, 3, csys);
        LneuTestRec text(336);
        text.Text(66, "Note\nline two");
        LneuTestPut(21, 1, 1, text);
        LneuTestRec layer(36);
        layer.Text(8, "Upper");
        LneuTestPut(33, 1, 2, layer);
        LneuTestRec spline(168);
        spline.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<int32_t>(160, 4);
        LneuTestPut(4, 1, 2, spline);
        // The smallest B-spline: order 2 with the two control points 1 and 2, so 2 + 2 = 4 knots.
        // They are 0, 0, 1, 1, of which only the last two, at 456 + 16 and 456 + 24, need setting;
        // both weights are 1.
        LneuTestRec bs(1880);
        bs.Set<int32_t>(4, 2).Set<int32_t>(8, 2).Set<int32_t>(12, 1).Set<int32_t>(16, 2);
        bs.Set<double>(456 + 16, 1.0).Set<double>(456 + 24, 1.0).Set<float>(1424, 1.0f).Set<float>(1428, 1.0f);
        LneuTestPut(38, 1, 2, bs);
        LneuTestRec bsurf(104);
        bsurf.Set<int32_t>(100, 7);
        LneuTestPut(5, 1, 1, bsurf);
        LneuTestRec bnd(840);
        bnd.Set<int32_t>(8, 1).Set<int32_t>(12, 2).Set<uint8_t>(609, 0x20);
        LneuTestPut(32, 1, 1, bnd);
        LneuTestRec func(56);
        func.Text(24, "Ramp").Set<int32_t>(52, 1);
        LneuTestPut(35, 1, 1, func);
        LneuTestRec fpt(16);
        LneuTestPut(36, 1, 1, fpt);
        LneuTestPut(36, 1, 2, fpt.Set<double>(0, 1.0).Set<double>(8, 1.0));
        LneuTestRec seg(104);
        seg.Text(24, "Slave");
        LneuTestPut(58, 1, 1, seg);
        LneuTestRec segEntry(16);
        segEntry.Set<int32_t>(0, 8).Set<int32_t>(4, 1).Set<int32_t>(8, 1);
        LneuTestPut(59, 1, 1, segEntry);
    }
    // The old header is reached as bytes, so title and active IDs are placed by the offsets of the
    // version that is open. The active IDs are 4-byte slots numbered by record type, and slot 17
    // makes constraint set 1 the active one. This must come before the close, which saves the
    // model.
    uint8_t* h = Db_Header();
    const char title[] = "Plate of 6.0";
    std::memcpy(h + Db_CurrentVersion()->offTitle, title, sizeof title);
    int32_t active = 1;
    std::memcpy(h + Db_CurrentVersion()->offActive + 4 * 17, &active, 4);
    L60Close(true);
}

TEST(LegacyNeutral, ModconvSixWritesWhatTheMainReaderReadsBack)
{
    const std::string dir = L60Folder() + "/trip";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/temp");
    L60SavePlate(dir + "/plate60.mod");
    EXPECT_EQ(LneuTestConvertAndList(60, dir, "plate60"), "title \"Plate of 6.0\"\n" + LNEU_TEST_PLATE_ENTITIES);
    // Every other kind the dialect writes arrives as records of its type: coordinate system,
    // text, layer, B-spline curve with its B-spline record, boundary surface with its boundary,
    // function with its points, contact segment with its entry.
    L60SavePlate(dir + "/every60.mod", true);
    ASSERT_EQ(RunBuiltProgram(LNEU_TEST_BIN + "/modconv_60", dir, {"every60.mod"}, dir + "/temp").status, 0);
    ASSERT_EQ(RunBuiltProgram(LNEU_TEST_BIN + "/tools/neutool", dir, {"read", "every.mod", "every60.neu"}).status, 0);
    // Without --entities dbtool lists the number of records by type. Each expected line covers a
    // type stored in the everyKind part, and type 4 counts the plain line as well as the spline.
    const TarkoRun counts = RunBuiltProgram(LNEU_TEST_BIN + "/tools/dbtool", dir, {"dump", "every.mod"});
    for (const char* line : {"type 4: 2 records", "type 5: 1 records", "type 9: 1 records (main set: IDs 3 to 3",
                             "type 21: 1 records", "type 32: 1 records", "type 33: 2 records", "type 35: 1 records",
                             "type 36: 2 records", "type 38: 1 records", "type 58: 1 records", "type 59: 1 records"}) {
        EXPECT_NE(counts.out.find(line), std::string::npos) << line << "\n" << counts.out;
    }
    std::filesystem::remove_all(dir);
}

// The main program opens a 6.0 model: it asks, runs modconv_60 beside it and reads what it wrote.
TEST(LegacyNeutral, MainProgramOpensASixZeroModel)
{
    const std::string dir = L60Folder() + "/open";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    L60SavePlate(dir + "/plate60.mod");
    LneuTestOpenInTarko(dir, "plate60.mod");
    std::filesystem::remove_all(dir);
}

// Records of the kinds whose blocks the converters share with the main program's writer, as
// (type, set, id, bytes); the same bytes go into a current model and a 6.0 model.
struct L60Shared {
    int32_t type, set, id;
    LneuTestRec rec;
};

std::vector<L60Shared> L60SharedRecords()
{
    std::vector<L60Shared> all;
    // The record is copied as it is added, so one record can be changed and added again. Function
    // point 1 keeps its zeros although fp is changed for point 2.
    auto add = [&all](int32_t type, int32_t set, int32_t id, const LneuTestRec& r) { all.push_back({type, set, id, r}); };
    LneuTestRec v(192);
    v.Set<double>(0, 2.5).Text(8, "WIDTH").Text(28, "2*1.25");
    add(27, 1, 1, v);
    LneuTestRec l(36);
    l.Text(8, "Holes").Set<uint16_t>(34, 12);
    add(33, 1, 2, l);
    add(33, 1, 5, LneuTestRec(36));
    LneuTestRec of(968);
    // The texts are slots of 133 bytes from offset 8: 8 + 133 * 3 is the fourth and 939, or 8 +
    // 133 * 7, the eighth. The slots between them stay empty, so the comparison also covers how
    // both writers show an empty text.
    of.Set<int32_t>(0, 7).Set<uint8_t>(4, 1).Set<uint8_t>(7, 1).Text(8, "Page title").Text(8 + 133 * 3, "%8d");
    of.Text(939, "Nodal table");
    add(31, 1, 3, of);
    LneuTestRec fn(56);
    fn.Text(24, "Ramp").Set<int32_t>(52, 1);
    add(35, 1, 4, fn);
    LneuTestRec fp(16);
    add(36, 4, 1, fp);
    add(36, 4, 2, fp.Set<double>(0, 1.0).Set<double>(8, 3.5));
    LneuTestRec dopt(88);
    dopt.Set<int32_t>(0, 2).Set<int32_t>(20, 11).Set<int32_t>(24, 1).Set<double>(40, 0.5).Set<double>(48, 2.0);
    add(45, 1, 1, dopt);
    LneuTestRec note(1964);
    note.Set<int32_t>(0, 17).Text(4, "Line one\r\nand two");
    add(54, 1, 1, note);
    LneuTestRec os(304);
    os.Set<double>(0, 1.5).Set<int32_t>(8, 1).Set<int32_t>(12, 2).Text(16, "Modes").Text(42, "first\r\nsecond");
    add(28, 1, 2, os);
    LneuTestRec view(1480);
    view.Text(0, "Front").Set<double>(40, 30.0).Set<float>(104, 1.5f).Set<int32_t>(128, 2).Set<uint8_t>(652, 1);
    view.Set<int16_t>(742, 3).Set<int32_t>(1352, 4).Set<double>(1472, 0.125);
    add(22, 1, 1, view);
    return all;
}

TEST(LegacyNeutral, SharedBlocksMatchTheMainWriterAtSixZero)
{
    const std::vector<L60Shared> records = L60SharedRecords();
    const std::string dir = L60Folder() + "/diff";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The main program's writer at target version 6.0, compact, over a current model.
    ModelDirect_Reset();
    IdList_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Create((dir + "/now.mod").c_str(), &settings));
    for (const L60Shared& r : records) {
        // The buffer has the size of the current record, which may differ from that of 6.0. If it
        // is longer, the rest stays zero; if it is shorter, the end of the 6.0 record is not
        // copied.
        std::vector<uint8_t> bytes(static_cast<size_t>(::Db_RecordSize(r.type)), 0);
        std::memcpy(bytes.data(), r.rec.b.data(), std::min(bytes.size(), r.rec.b.size()));
        ASSERT_TRUE(Db_WriteBytes(r.type, r.id, bytes.data(), static_cast<int32_t>(bytes.size()), r.set)) << r.type;
    }
    ASSERT_TRUE(IdList_Add(23, 1, 2));
    ASSERT_TRUE(IdList_Add(23, 1, 5));
    ::Db_Header()->activeId[17] = 3;
    ::Db_Header()->activeId[31] = 3;
    std::snprintf(::Db_Header()->title, sizeof ::Db_Header()->title, "%s", "Shared");
    // These settings have to match what L60Write does: compact text, 8 digits, version 6.0. Any
    // difference here would show up as a difference between the writers.
    NeutralWriteOptions o{};
    o.geometry = o.analysis = o.output = 1;
    o.minimizeSize = 1;
    o.digits = 8;
    o.version = 6.0;
    testing::internal::CaptureStdout();
    const bool mainOk = Neu_WriteFile((dir + "/main.neu").c_str(), 9, &o);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(mainOk);
    ModelDirect_Reset();
    IdList_Reset();
    const L60Lines_t main = LneuTestLines(LneuTestBytes(dir + "/main.neu"));
    // The converter's writer over the same records in a 6.0 model.
    const L60Lines_t ours = L60Write([&records] {
        for (const L60Shared& r : records) {
            LneuTestRec copy = r.rec;
            LneuTestPut(r.type, r.set, r.id, copy);
        }
        ASSERT_TRUE(IdList_Add(23, 1, 2));
        ASSERT_TRUE(IdList_Add(23, 1, 5));
        const int32_t three = 3;
        // Inside this namespace the plain Db_Header is the old model's header, a run of bytes,
        // while ::Db_Header above is the current model's structure. Both get the same active IDs
        // for types 17 and 31 and the same title, which the compared blocks may carry.
        std::memcpy(Db_Header() + Db_CurrentVersion()->offActive + 4 * 17, &three, 4);
        std::memcpy(Db_Header() + Db_CurrentVersion()->offActive + 4 * 31, &three, 4);
        std::memcpy(Db_Header() + Db_CurrentVersion()->offTitle, "Shared", 7);
    });
    for (int32_t block : {100, 410, 413, 409, 411, 420, 521, 412, 540, 450}) {
        SCOPED_TRACE(block);
        const L60Lines_t a = LneuTestBlock(main, block);
        // LneuTestBlock gives "(no block)" for a block it does not find, so a block that both
        // files lack would compare as equal. This check rules that out, above all for 521 and 540,
        // which an empty model leaves out.
        EXPECT_NE(a, L60Lines_t{"(no block)"});
        EXPECT_EQ(LneuTestBlock(ours, block), a);
    }
    std::filesystem::remove_all(dir);
}

// Changing the division count alone is not enough: the node spacing 0.25, the expected "25 Node(s)
// Translated." and the 5 loaded nodes in the hand formula are written out for 4 divisions. The
// force acts on each of the 5 nodes at X = 1, 50 in all.
constexpr int32_t L60_PLATE_DIV = 4;
constexpr double L60_PLATE_THICK = 0.01, L60_PLATE_FORCE = -10.0;

// Numbers the nodes along X first, from 1: (4, 0) is 5, (0, 1) is 6 and (4, 4) is 25. Both
// builders use it, so node numbers mean the same corner in both models.
int32_t L60PlateNode(int32_t i, int32_t j) { return 1 + i + (L60_PLATE_DIV + 1) * j; }

// The same cantilevered plate twice: as fixture text for a model built directly, and as a 6.0
// model file. Fixed along X = 0, pulled down along Z at X = 1.
std::string L60PlateText()
{
    std::ostringstream t;
    t << "title Plate\nmaterial 1 E=210000000000 nu=0.3 title=Steel\nproperty 1 PLATE 1 " << L60_PLATE_THICK
      << " title=Plate\n";
    for (int32_t j = 0; j <= L60_PLATE_DIV; ++j)
        for (int32_t i = 0; i <= L60_PLATE_DIV; ++i)
            t << "node " << L60PlateNode(i, j) << " " << 0.25 * i << " " << 0.25 * j << " 0\n";
    // e runs on from row to row, 1 to 16. The corners go round the element, so element 1 has the
    // nodes 1, 2, 7, 6. L60SavePlateModel must keep the same numbers and order, or the two decks
    // would no longer describe the same plate.
    for (int32_t j = 0, e = 1; j < L60_PLATE_DIV; ++j)
        for (int32_t i = 0; i < L60_PLATE_DIV; ++i, ++e)
            t << "element " << e << " PLATE Quad4 1 " << L60PlateNode(i, j) << " " << L60PlateNode(i + 1, j) << " "
              << L60PlateNode(i + 1, j + 1) << " " << L60PlateNode(i, j + 1) << "\n";
    t << "constraintset 1 title=Root\n";
    for (int32_t j = 0; j <= L60_PLATE_DIV; ++j) t << "constraint 1 " << L60PlateNode(0, j) << " 111111\n";
    t << "loadset 1 title=Tip\n";
    for (int32_t j = 0; j <= L60_PLATE_DIV; ++j)
        t << "load 1 force " << L60PlateNode(L60_PLATE_DIV, j) << " - - " << L60_PLATE_FORCE << "\n";
    return t.str();
}

void L60SavePlateModel(const std::string& path)
{
    L60OpenEmpty(path);
    LneuTestRec m(1960);
    m.Set<double>(312, 2.1e11).Set<double>(312 + 8 * 6, 0.3).Text(1928, "Steel");
    LneuTestPut(10, 1, 1, m);
    LneuTestRec p(1944);
    p.Set<int32_t>(12, 1).Set<int32_t>(376, 17).Set<double>(384, L60_PLATE_THICK).Text(1912, "Plate");
    LneuTestPut(11, 1, 1, p);
    for (int32_t j = 0; j <= L60_PLATE_DIV; ++j)
        for (int32_t i = 0; i <= L60_PLATE_DIV; ++i) {
            LneuTestRec n(72);
            n.Set<double>(32, 0.25 * i).Set<double>(40, 0.25 * j);
            LneuTestPut(7, 1, L60PlateNode(i, j), n);
        }
    for (int32_t j = 0, e = 1; j < L60_PLATE_DIV; ++j)
        for (int32_t i = 0; i < L60_PLATE_DIV; ++i, ++e) {
            LneuTestRec r(232);
            r.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(124, 4);
            const int32_t corners[4] = {L60PlateNode(i, j), L60PlateNode(i + 1, j), L60PlateNode(i + 1, j + 1),
                                        L60PlateNode(i, j + 1)};
            for (int32_t k = 0; k < 4; ++k) r.Set<int32_t>(24 + 4 * k, corners[k]);
            LneuTestPut(8, 1, e, r);
        }
    LneuTestRec cs(40);
    cs.Text(8, "Root");
    LneuTestPut(17, 1, 1, cs);
    LneuTestRec ls(576);
    ls.Text(400, "Tip");
    LneuTestPut(12, 1, 1, ls);
    for (int32_t j = 0; j <= L60_PLATE_DIV; ++j) {
        LneuTestRec c(16);
        for (int32_t k = 0; k < 6; ++k) c.Set<uint8_t>(k, 1);
        LneuTestPut(18, 1, L60PlateNode(0, j), c);
        LneuTestRec f(144);
        f.Set<int32_t>(0, L60PlateNode(L60_PLATE_DIV, j)).Set<int32_t>(56, 1).Set<uint8_t>(50, 1);
        f.Set<double>(88, L60_PLATE_FORCE);
        LneuTestPut(13, 1, j + 1, f);
    }
    const int32_t one = 1;
    // Slot 17 marks the constraint set as active and slot 12 the load set, both with ID 1. Copying
    // 6 bytes of "Plate" includes the closing zero.
    std::memcpy(Db_Header() + Db_CurrentVersion()->offActive + 4 * 17, &one, 4);
    std::memcpy(Db_Header() + Db_CurrentVersion()->offActive + 4 * 12, &one, 4);
    std::memcpy(Db_Header() + Db_CurrentVersion()->offTitle, "Plate", 6);
    L60Close(true);
}

// The largest displacement magnitude CalculiX finds for a deck the program exported.
double L60SolveMax(const std::string& dir, const std::string& inp)
{
    std::vector<std::string> changes;
    // The stream is a temporary, closed at the end of this statement, so the whole deck is on disk
    // before ccx starts. ccx takes the job name without its ending: "solve" reads solve.inp and
    // writes solve.dat.
    std::ofstream(dir + "/solve.inp") << Ccx_FilterDeck(LneuTestBytes(dir + "/" + inp), &changes);
    const TarkoRun solve = RunBuiltProgram("/bin/sh", dir, {"-c", "ccx solve > solve.log 2>&1"});
    EXPECT_EQ(solve.status, 0) << LneuTestBytes(dir + "/solve.log");
    const std::string dat = LneuTestBytes(dir + "/solve.dat");
    const size_t table = dat.find("displacements (vx,vy,vz)");
    EXPECT_NE(table, std::string::npos) << dat;
    if (table == std::string::npos) return -1;
    std::istringstream lines(dat.substr(table));
    std::string line;
    // Takes the rest of the heading away first. The heading itself contains " and time", so the
    // loop below would otherwise stop at once and return 0.
    std::getline(lines, line);
    double most = 0;
    // Up to the next table's heading ("... for set ... and time ...").
    while (std::getline(lines, line) && line.find(" and time") == std::string::npos) {
        int id;
        double ux, uy, uz;
        // Blank lines and any others that do not hold a node number and three values are passed
        // over, so the layout around the rows does not matter.
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &id, &ux, &uy, &uz) != 4) continue;
        most = std::max(most, std::sqrt(ux * ux + uy * uy + uz * uz));
    }
    return most;
}

// Both runs export with the same keys, so a difference between the decks can come only from the
// models. The file name plate.inp in it is the one that L60SolveMax is given below.
const char* L60_EXPORT_ABAQUS = "{FTM}<@14016><SP><OK>\r\nplate.inp<OK>\r\n<OK>\r\n<@14302><SP><OK>\r\n<Esc>\r\n";

TEST(LegacyNeutral, ASixZeroPlateSolvesAsTheSamePlateBuiltDirectly)
{
    if (std::system("command -v ccx > /dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    // Both runs write plate.inp, solve.inp and solve.dat, so each needs a folder of its own.
    const std::string old = L60Folder() + "/ccx_old", now = L60Folder() + "/ccx_new";
    for (const std::string& d : {old, now}) {
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
    }
    L60SavePlateModel(old + "/plate60.mod");
    std::ofstream(old + "/open_old.prg", std::ios::binary) << "{~1002}plate60.mod<OK>#OPT(Y)<OK>\r\n"
                                                           << L60_EXPORT_ABAQUS;
    const TarkoRun a = RunTarko(old, {"-NOSPL", "-P", "open_old.prg"});
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    EXPECT_NE(a.out.find("25 Node(s) Translated."), std::string::npos) << a.out;
    EXPECT_EQ(a.err.find("headless: no input left"), std::string::npos) << a.err;
    ASSERT_EQ(BuildModelFromText(L60PlateText(), now + "/plate.mod"), "");
    std::ofstream(now + "/export.prg", std::ios::binary) << L60_EXPORT_ABAQUS;
    const TarkoRun b = RunTarko(now, {"-NOSPL", "plate.mod", "-P", "export.prg"});
    ASSERT_EQ(b.status, 0) << b.out << b.err;
    const double converted = L60SolveMax(old, "plate.inp");
    const double direct = L60SolveMax(now, "plate.inp");
    // Without this check, two results of 0 would pass the comparison below, whose tolerance would
    // then be 0 too. It also stops the test when L60SolveMax found no displacement table and
    // returned -1.
    ASSERT_GT(direct, 0);
    EXPECT_NEAR(converted, direct, 1e-9 * direct);
    // Both against plate bending of the cantilever strip: P L^3 12 (1 - nu^2) / (3 E b t^3).
    const double hand = 5 * -L60_PLATE_FORCE * 12 * (1 - 0.3 * 0.3) / (3 * 2.1e11 * std::pow(L60_PLATE_THICK, 3));
    // With P = 5 * 10 = 50 and L = b = 1 the formula gives 50 * 12 * 0.91 / (3 * 2.1e11 * 1e-6),
    // about 8.67e-4. The minus sign before the force makes it positive, like the magnitude it is
    // compared with. The 3 percent leaves room for the difference between strip theory and a mesh
    // of 16 elements.
    EXPECT_NEAR(direct, hand, 0.03 * hand);
    for (const std::string& d : {old, now}) std::filesystem::remove_all(d);
}

}  // namespace
}  // namespace Legacy
