// The 5.0, 4.5 and 4.4 neutral dialects: small models of those versions made record by record,
// written by the converters' writer and checked line by line (the block order of each version,
// the smaller 5.0 records, the pre-5.0 geometry, constraint and load blocks, the lines only 4.5
// writes); the built modconv_50, modconv_45 and modconv_44 run on saved plates, their files read
// back by the main reader and opened by tarko.
#include <gtest/gtest.h>

#include <unistd.h>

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
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "tests/converters/legacy_neutral_support.h"
#include "tests/support/tarko_child.h"

namespace Legacy {
namespace {

using L50Text = std::vector<std::string>;

// Successive writes share this one folder and reuse the names m.mod, m.neu and back.mod there, so
// what a test wants from m.neu has to be read before the next L50Write.
std::string L50Folder() { return LneuTestFolder("legacy_neutral_older_test_"); }

// An empty model file of the version (50, 45 or 44), open as its converter opens it.
void L50OpenEmpty(int32_t program, const std::string& path) { LneuTestOpenEmpty(program, L50Folder(), path); }

L50Text L50Lines(const std::string& path) { return LneuTestLines(LneuTestBytes(path)); }

// Gives the block numbers in file order. A closing marker is followed by the opening marker of the
// next block, an opening one by the number, and this alone separates the two. The bound i + 1
// leaves out the last closing marker, which has no line after it, and copes with an empty file.
L50Text L50BlockIds(const L50Text& lines)
{
    L50Text ids;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "   -1" && lines[i + 1] != "   -1") ids.push_back(lines[i + 1]);
    }
    return ids;
}

// Builds a model of the version with fill and writes it; the file's lines. With readBack the main
// reader takes the file into an empty model and must hold as many of each entity.
L50Text L50Write(int32_t program, const std::function<void()>& fill, std::string* messages = nullptr,
                 bool readBack = true)
{
    const std::string model = L50Folder() + "/m.mod";
    L50OpenEmpty(program, model);
    fill();
    Msg_SetErrorOccurred(false);
    int32_t scratch = 0;
    testing::internal::CaptureStdout();
    const bool ok = Neu_Write(0, 9, &scratch, 1, model.c_str(), 8);
    const std::string out = testing::internal::GetCapturedStdout();
    if (messages != nullptr) *messages = out;
    // This must wait until Neu_Write has read what fill put into the lists, and it comes before
    // the model is closed.
    Lists_UseOldModel(false);
    Db_CloseFile(false);
    EXPECT_TRUE(ok);
    // Taken for a model the main reader would refuse: its lines are still compared, but the
    // reading back below is left out.
    if (!readBack) return L50Lines(L50Folder() + "/m.neu");
    // Whatever the dialect writes, the main reader takes back into an empty model: the only
    // complaints allowed are the references the small test models leave dangling.
    std::filesystem::remove(L50Folder() + "/back.mod");
    // back.mod was removed just before, so the counts the reader reports come from m.neu and not
    // from an earlier test's model.
    const TarkoRun read = RunBuiltProgram(LNEU_TEST_BIN + "/tools/neutool", L50Folder(), {"read", "back.mod", "m.neu"});
    // A dangling reference is an error of the run: said, it makes the status 2.
    const bool dangling = read.out.find("Does Not Exist. Referenced by") != std::string::npos;
    // Status 2 is accepted just with that message present, and 0 just without it, so a reader that
    // reports a dangling reference and still ends with 0 fails too.
    EXPECT_EQ(read.status, dangling ? 2 : 0) << read.out << read.err;
    EXPECT_NE(read.out.find("Database Update Completed."), std::string::npos) << read.out << read.err;
    std::istringstream said(read.out);
    for (std::string line; std::getline(said, line);) {
        // A line that fits none of these texts is taken as a complaint of the reader about the
        // file and fails the test with its text. Lines beginning with "Errors have" are let
        // through here because the status check above already accounts for them.
        const bool known = line.empty() || line == "Reading..." || line.find("Translated.") != std::string::npos ||
                           line.find("Database") != std::string::npos || line.find("Errors have") == 0 ||
                           line.find("Does Not Exist. Referenced by") != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
    // And it reads as many of each entity as were written.
    std::istringstream wrote(out);
    for (std::string line; std::getline(wrote, line);) {
        // Zero counts are passed over, so the reader may stay silent about an entity the file does
        // not hold. The look is at the start of the line: "0 Node(s) Translated." is skipped, "10
        // Node(s) Translated." is not.
        if (line.find("Translated.") == std::string::npos || line.rfind("0 ", 0) == 0) continue;
        // The writer's whole line is searched for, number included, so two elements written and
        // one read back fails, with the reader's output shown.
        EXPECT_NE(read.out.find(line), std::string::npos) << line << "\n" << read.out;
    }
    return L50Lines(L50Folder() + "/m.neu");
}

L50Text L50Slice(const L50Text& b, size_t from, size_t n)
{
    if (from + n > b.size()) return {"(short block)"};
    return L50Text(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

TEST(LegacyNeutral50, AnEmptyModelWritesTheFiveZeroBlocksInOrder)
{
    std::string messages;
    const L50Text lines = L50Write(50, [] {}, &messages);
    // Materials as block 401, no contact segments, no volume or boundary blocks; no design
    // optimization and no notes.
    const L50Text order = {"   100", "   405", "   475", "   410", "   413", "   570", "   571", "   572",
                           "   573", "   401", "   402", "   403", "   404", "   514", "   506", "   507",
                           "   408", "   409", "   411", "   420", "   412", "   450", "   451"};
    // The order is compared and not mere presence, so a block that is moved, added or dropped
    // fails here.
    EXPECT_EQ(L50BlockIds(lines), order);
    EXPECT_EQ(LneuTestBlock(lines, 100), (L50Text{"<NULL>", "5.,"}));
    EXPECT_EQ(LneuTestBlock(lines, 401), L50Text{});
    EXPECT_EQ(LneuTestBlock(lines, 412), (L50Text{"0,0,0,0,"}));
    // There are 23 blocks: 100 with two record lines makes 5, 412 with one makes 4, and the other
    // 21 hold their markers and number alone, 72 lines in all.
    EXPECT_EQ(lines.size(), 5u + 3 * 21 + 4);
    EXPECT_NE(messages.find("0 Constraint Set(s) Translated."), std::string::npos) << messages;
    EXPECT_NE(messages.find("0 Material(s) Translated."), std::string::npos) << messages;
}

TEST(LegacyNeutral50, PointsCurvesAndBsplines)
{
    const L50Text lines = L50Write(50, [] {
        // A point standing for a vertex of a solid body: kind 1 and the body's engine index.
        LneuTestRec p(80);
        p.Set<int32_t>(16, 4).Set<int32_t>(20, 1).Set<double>(32, 2.5).Set<double>(56, 0.25).Set<uint16_t>(64, 40000);
        p.Set<int32_t>(68, 3).Set<uint8_t>(72, 2);
        LneuTestPut(3, 1, 12, p);
        // A B-spline of order 4 with 6 control points, and 50 locations that never reach 1.0.
        LneuTestRec c(64);
        c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<int32_t>(36, 0x10004).Set<float>(40, 1.5f);
        c.Set<uint16_t>(44, 5).Set<int32_t>(48, 2).Set<uint8_t>(56, 3).Set<uint8_t>(57, 1).Set<int32_t>(60, 4);
        LneuTestPut(4, 1, 3, c);
        LneuTestRec b(1880);
        b.Set<uint8_t>(2, 1).Set<int32_t>(4, 4).Set<int32_t>(8, 6);
        // Control point numbers start at 12 and weights at 1424, four bytes each, and the knots at
        // 456 lie between them. A knot line joins the three as number, knot, weight: "20,0.,0.5,".
        for (int32_t i = 0; i < 6; ++i) b.Set<int32_t>(12 + 4 * i, 20 + i).Set<float>(1424 + 4 * i, 0.5f);
        for (int32_t i = 0; i < 10; ++i) b.Set<double>(456 + 8 * i, i < 4 ? 0.0 : i < 6 ? 0.5 : 1.0);
        LneuTestPut(38, 1, 3, b);
        LneuTestRec all(600);
        for (int32_t i = 0; i < 50; ++i) all.Set<float>(400 + 4 * i, 0.01f * static_cast<float>(i));
        LneuTestPut(55, 1, 3, all);
        // A curve whose third location is at 1.0: three location lines.
        LneuTestRec plain(64);
        LneuTestPut(4, 1, 4, plain);
        LneuTestRec three(600);
        const float at[] = {0.0f, 0.5f, 1.0f, 0.75f};
        for (int32_t i = 0; i < 4; ++i) three.Set<int32_t>(4 * i, i).Set<float>(200 + 4 * i, 0.1f).Set<float>(400 + 4 * i, at[i]);
        LneuTestPut(55, 1, 4, three);
    });
    EXPECT_EQ(LneuTestBlock(lines, 570), (L50Text{"12,1,2,4,3,40000,0.25,", "2.5,0.,0.,"}));
    const L50Text c = LneuTestBlock(lines, 571);
    const L50Text head = {"3,5,4,2,65540,1.5,1,3,1,1,", "1,2,0,0,0,", "1,0,0,0,0.,0.,4,6,", "10,",
                          "20,0.,0.5,", "21,0.,0.5,", "22,0.,0.5,", "23,0.,0.5,", "24,0.5,0.5,", "25,0.5,0.5,",
                          "0,1.,0.,", "0,1.,0.,", "0,1.,0.,", "0,1.,0.,", "50,"};
    EXPECT_EQ(L50Slice(c, 0, head.size()), head);
    // head ends with the count "50,", so this is the last of the fifty location lines, 0.01 * 49.
    // Its number and middle value were not set and stay 0.
    EXPECT_EQ(c[head.size() + 49], "0,0.,0.49,");
    const size_t next = head.size() + 50;
    // Curve 4 has a type 55 record but no type 38 one, so its entry goes from the two opening
    // lines straight to the count of locations.
    EXPECT_EQ(L50Slice(c, next, 6),
              (L50Text{"4,0,0,0,0,0.,0,0,0,1,", "0,0,0,0,0,", "3,", "0,0.1,0.,", "1,0.1,0.5,", "2,0.1,1.,"}));
    EXPECT_EQ(c.size(), next + 6);
}

TEST(LegacyNeutral50, SurfacesVolumesAndNoOldGeometryBlocks)
{
    const L50Text lines = L50Write(50, [] {
        LneuTestRec s(68);
        s.Set<uint16_t>(48, 3).Set<int32_t>(64, 7).Set<uint8_t>(46, 4).Set<uint8_t>(47, 5).Set<int32_t>(52, 2);
        LneuTestPut(5, 1, 2, s);
        LneuTestRec bd(840);
        bd.Set<int32_t>(0, 9).Set<int32_t>(8, 11).Set<uint8_t>(608, 0x21).Set<uint8_t>(758, 1).Set<double>(832, 0.5);
        LneuTestPut(32, 1, 2, bd);
        LneuTestRec face(68);
        face.Set<int32_t>(64, 5).Set<uint8_t>(60, 1).Set<uint8_t>(61, 1);
        LneuTestPut(5, 1, 3, face);
        LneuTestRec ruled(68);
        ruled.Set<int32_t>(64, 1).Set<int32_t>(16, 4).Set<int32_t>(20, 5).Set<uint8_t>(41, 1);
        LneuTestPut(5, 1, 4, ruled);
        LneuTestRec mp(600);
        // Offsets 8 and 400 are entries 2 and 100 of the record. The zero entries between them are
        // left out, so the count written is 2 and the numbers 31 and 32 follow it.
        mp.Set<int32_t>(8, 31).Set<int32_t>(400, 32);
        LneuTestPut(56, 1, 4, mp);
        LneuTestRec entry(4);
        entry.Set<int32_t>(0, 6);
        LneuTestPut(53, 1, 1, entry);
        LneuTestRec v(68);
        // Byte 40 is the first of the 18 in the volume's second line, so its 1 opens that line.
        // The 6 of type 53 record 1 ends the first line.
        v.Set<int32_t>(16, 2).Set<uint8_t>(40, 1).Set<uint16_t>(58, 7).Set<int32_t>(60, 1).Set<int32_t>(64, 3);
        LneuTestPut(6, 1, 1, v);
        // A boundary of its own (type 32 without a surface of kind 7) goes nowhere.
        LneuTestPut(32, 1, 8, bd);
    });
    const L50Text s = LneuTestBlock(lines, 572);
    ASSERT_EQ(s.size(), 2u + 25 + 3 + 6);
    EXPECT_EQ(L50Slice(s, 0, 6), (L50Text{"2,3,7,2,4,5,0,0,0,", "25,", "1,9,0,0.5,", "0.,0.,0.,", "0.,0.,0.,",
                                          "0.,0.,0.,"}));
    EXPECT_EQ(s[5 + 1], "33,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(s[5 + 7], "11,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(s[26], "0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(L50Slice(s, 27, 9), (L50Text{"3,0,5,0,0,0,0,1,1,", "0,", "4,0,1,0,0,0,1,0,0,", "2,", "0,1,0,0,0,0,",
                                           "4,5,0,0,0,0,", "2,", "31,", "32,"}));
    EXPECT_EQ(LneuTestBlock(lines, 573), (L50Text{"1,7,3,0,1,6,", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                             "2,0,0,0,0,0,"}));
    const L50Text ids = L50BlockIds(lines);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "   473") + std::count(ids.begin(), ids.end(), "   474"), 0);
}

TEST(LegacyNeutral50, CoordinateSystemsMaterialsPropertiesElementsAndLinks)
{
    const L50Text lines = L50Write(50, [] {
        for (int32_t id = 1; id <= 3; ++id) {
            LneuTestRec cs(200);
            cs.Set<uint8_t>(88, 1).Text(174, "Cyl");
            LneuTestPut(9, 1, id, cs);
        }
        LneuTestRec m(976);
        // The values start at 8, eight bytes each, so 56 is value 6 counted from 0. With three to
        // a line it opens the third of them, m[4].
        m.Set<uint16_t>(942, 12).Set<int32_t>(4, 0).Set<int32_t>(944, 2).Set<double>(8, 2.1e11).Set<double>(56, 0.3);
        m.Set<double>(464, 0.75).Set<uint8_t>(940, 1).Set<int32_t>(932, 4).Set<int32_t>(936, 5).Set<int32_t>(916, 9);
        m.Set<double>(848, 7.0).Text(948, "Steel");
        LneuTestPut(10, 1, 1, m);
        LneuTestRec plain(976);
        LneuTestPut(10, 1, 2, plain);
        LneuTestRec fn(228);
        // The record is 57 whole numbers, 0 to 224. Setting the first and the last checks that its
        // 16 lines run from one end to the other.
        fn.Set<int32_t>(0, 3).Set<int32_t>(224, 8);
        LneuTestPut(34, 1, 1, fn);
        LneuTestRec p(1944);
        p.Set<int32_t>(12, 1).Set<int32_t>(376, 17).Set<uint8_t>(381, 0xff).Set<int32_t>(372, 6).Set<double>(384, 0.01);
        p.Set<double>(1896, 9.0).Text(1912, "Plate");
        LneuTestPut(11, 1, 1, p);
        // An element with four empty node lists, and one with a list of three entries.
        LneuTestRec e(224);
        e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(24, 1).Set<int32_t>(64, 11).Set<int32_t>(120, 6);
        e.Set<int32_t>(124, 4).Set<uint16_t>(128, 124).Set<int32_t>(132, 1).Set<uint8_t>(220, 1).Set<uint8_t>(219, 1);
        LneuTestPut(8, 1, 1, e);
        LneuTestRec listed(224);
        listed.Set<int32_t>(112, 4);
        LneuTestPut(8, 1, 2, listed);
        for (int32_t k = 1; k <= 3; ++k) {
            LneuTestRec entry(24);
            // The short at 4 is stored as -1, -2 and -3 to show that it is read signed; read
            // unsigned, -1 would be written as 65535.
            entry.Set<int32_t>(0, 10 + k).Set<int16_t>(4, static_cast<int16_t>(-k)).Set<double>(8, 0.5);
            LneuTestPut(37, 4, k, entry);
        }
        // Point 12 linked to the nodes 5, 6, 7 and 9.
        int32_t links[5] = {3, 5, -7, 9, 0};
        int32_t id = 12;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 49, 0, 1, &id, links, 0));
        LneuTestRec pt(80);
        LneuTestPut(3, 1, 12, pt);
    });
    EXPECT_EQ(LneuTestBlock(lines, 405), (L50Text{"3,0,1,0,0,", "Cyl", "0.,0.,0.,", "0.,0.,0.,"}));
    const L50Text m = LneuTestBlock(lines, 401);
    ASSERT_EQ(m.size(), 33u + 16 + 33);
    EXPECT_EQ(L50Slice(m, 0, 5), (L50Text{"1,12,0,2,1,", "Steel", "210000000000.,0.,0.,", "0.,0.,0.,", "0.3,0.,0.,"}));
    EXPECT_EQ(m[9], "0.,");  // the 21st value of the 3D matrix alone on its line
    EXPECT_EQ(m[17], "0.,0.,0.,0.,0.,0.75,1,");
    EXPECT_EQ(m[25], "0.,0.,0.,4,5,");
    EXPECT_EQ(m[30], "0.,7.,");
    EXPECT_EQ(m[32], "9,0,0,0,");
    EXPECT_EQ(m[33], "3,0,0,");
    EXPECT_EQ(m[48], "0,0,0,0,8,");
    EXPECT_EQ(m[49], "2,0,0,0,0,");  // without its function record: flag 0, 33 lines
    const L50Text p = LneuTestBlock(lines, 402);
    ASSERT_EQ(p.size(), 55u);
    EXPECT_EQ(L50Slice(p, 0, 5), (L50Text{"1,0,1,17,0,0,", "Plate", "0,-1,0,0,", "90,", "0,0,0,0,0,0,0,0,"}));
    EXPECT_EQ(p[15], "0,6,");
    EXPECT_EQ(p[16], "190,");
    EXPECT_EQ(p[54], "0.,0.,0.,0.,9.,");
    EXPECT_EQ(LneuTestBlock(lines, 404),
              (L50Text{"1,124,1,17,4,1,0,1,6,", "1,0,0,0,0,0,0,0,0,0,", "11,0,0,0,0,0,0,0,0,0,", "0.,0.,0.,", "0.,0.,0.,",
                       "0.,0.,0.,", "0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,",
                       "2,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,", "0.,0.,0.,", "0.,0.,0.,",
                       "0.,0.,0.,", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,0,", "11,-1,0.5,0,0,0,0,0,0,",
                       "12,-2,0.5,0,0,0,0,0,0,", "13,-3,0.5,0,0,0,0,0,0,", "-1,"}));
    EXPECT_EQ(LneuTestBlock(lines, 514), (L50Text{"0,12,", "5,7,", "9,0,", "-1,-1,"}));
}

TEST(LegacyNeutral50, ConstraintLoadSetsGroupsAndViews)
{
    const L50Text lines = L50Write(50, [] {
        LneuTestRec cs(40);
        LneuTestPut(17, 1, 1, cs);
        LneuTestRec ls(544);
        // 152 and 160 hold different values so that their swapped order in the block, "8.,7.,",
        // can be seen.
        ls.Text(376, "Push").Set<int32_t>(408, 2).Set<double>(152, 7.0).Set<double>(160, 8.0).Set<int32_t>(536, 5);
        ls.Set<uint8_t>(522, 3).Set<uint8_t>(523, 2).Set<uint8_t>(530, 2).Set<int32_t>(4, 6);
        LneuTestPut(12, 1, 1, ls);
        // A nodal force (kind 1), an elemental pressure (kind 42), a temperature (kind 9).
        const int32_t kinds[3] = {1, 42, 9};
        for (int32_t i = 0; i < 3; ++i) {
            LneuTestRec f(144);
            f.Set<int32_t>(0, 3).Set<int32_t>(56, kinds[i]).Set<uint8_t>(48, 200).Set<uint8_t>(51, 4);
            LneuTestPut(13, 1, i + 1, f);
        }
        LneuTestRec g(808);
        g.Set<uint8_t>(776, 2).Text(777, "Plate group").Set<uint8_t>(803, 1).Set<int32_t>(8, 5).Set<int32_t>(324 + 4 * 21, 6);
        g.Set<uint8_t>(474, 1).Set<double>(488 + 24 * 5, 1.5);
        LneuTestPut(24, 1, 1, g);
        LneuTestRec rule(16);
        rule.Set<int32_t>(0, 1).Set<int32_t>(4, 9).Set<int32_t>(8, 1).Set<int16_t>(12, -1);
        LneuTestPut(25, 5, 1, rule);
        // Id 1 goes into list 26 of set 6, the 6 stored in the group's record. It comes out below
        // the table number "21," as "1," and is closed by "-1,".
        IdList_Add(26, 6, 1);
        LneuTestRec view(1352);
        view.Text(0, "Front");
        LneuTestPut(22, 1, 1, view);
    });
    // A set without a title writes <NULL>, and one without constraints still writes five end
    // lines.
    EXPECT_EQ(LneuTestBlock(lines, 506), (L50Text{"1,", "<NULL>", "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,0,0,0,0,0,0,0,",
                                             "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,"}));
    const L50Text l = LneuTestBlock(lines, 507);
    ASSERT_EQ(l.size(), 21u + 3 * 7 + 4);
    EXPECT_EQ(L50Slice(l, 0, 3), (L50Text{"1,", "Push", "2,0.,0,0,0,"}));
    EXPECT_EQ(l[7], "0.,0.,0.,5,");
    EXPECT_EQ(l[8], "0.,0.,8.,7.,");  // viscosity before density
    EXPECT_EQ(l[18], "0,0,0,0,0,6,");
    EXPECT_EQ(l[19], "3,1,0,0,0,0,0,");
    EXPECT_EQ(l[20], "0,2,0,0,0,");
    EXPECT_EQ(L50Slice(l, 21, 5), (L50Text{"3,1,0,0,0,0,0,", "1,0,0,", "0.,0.,0.,0.,0.,", "0,0,0,0,0,", "1,0,0,0,0,"}));
    EXPECT_EQ(l[29], "200,0,0,");
    EXPECT_EQ(l[36], "");
    EXPECT_EQ(L50Slice(l, 42, 4), (L50Text{"-1,-1,-1,-1,-1,-1,0,", "-1,-1,-1,-1,-1,-1,0,", "-1,-1,-1,0.,0.,-1,1,",
                                           "-1,-1,-1,0.,0.,-1,1,"}));
    const L50Text g = LneuTestBlock(lines, 408);
    EXPECT_EQ(L50Slice(g, 0, 5), (L50Text{"1,2,1,", "Plate group", "0,0,0,", "0,0,0,0,0.,0.,", "0,0,"}));
    EXPECT_EQ(L50Slice(g, 20, 3), (L50Text{"0,1,", "1.5,0.,0.,", "0.,0.,0.,"}));
    EXPECT_EQ(L50Slice(g, 23, 9), (L50Text{"79,", "2,", "1,9,1,-1,", "-1,-1,-1,-1,", "-1,", "22,", "21,", "1,", "-1,"}));
    EXPECT_EQ(g.size(), 33u);
    const L50Text v = LneuTestBlock(lines, 409);
    ASSERT_EQ(v.size(), 153u);
    EXPECT_EQ(L50Slice(v, 0, 2), (L50Text{"1,", "Front"}));
    EXPECT_EQ(v[62].substr(0, 3), "90,");
    EXPECT_EQ(v[152], "-1,");
}


TEST(LegacyNeutral4x, EmptyModelsWriteThePreFiveBlocksAndTheirStamps)
{
    for (int32_t program : {45, 44}) {
        // A failure inside the loop names the version through this trace, since the failing line
        // alone does not tell 4.5 from 4.4.
        SCOPED_TRACE(program);
        std::string messages;
        const L50Text lines = L50Write(program, [] {}, &messages);
        // Against 5.0, geometry takes 470 to 474 in place of 570 to 573, constraints and loads 406
        // and 407 in place of 506 and 507, and there is no 514. That still makes 23 blocks, so the
        // total of 72 lines below is the same.
        const L50Text order = {"   100", "   405", "   475", "   410", "   413", "   470", "   471", "   472",
                               "   473", "   474", "   401", "   402", "   403", "   404", "   406", "   407",
                               "   408", "   409", "   411", "   420", "   412", "   450", "   451"};
        EXPECT_EQ(L50BlockIds(lines), order);
        // A 4.4 model is written as version 4.41.
        EXPECT_EQ(LneuTestBlock(lines, 100), (L50Text{"<NULL>", program == 45 ? "4.5," : "4.41,"}));
        EXPECT_EQ(LneuTestBlock(lines, 412), (L50Text{"0,0,0,0,"}));
        EXPECT_EQ(lines.size(), 5u + 3 * 21 + 4);
        for (const char* name : {"0 Constraint Set(s)", "0 Load Set(s)", "0 Layer(s)", "0 Boundary(s)", "0 View(s)"}) {
            EXPECT_NE(messages.find(name), std::string::npos) << name << "\n" << messages;
        }
    }
}

// Points, curves (4.5 with its B-spline, 4.4 with thirty point slots), surfaces, volumes and
// boundaries at both versions.
TEST(LegacyNeutral4x, GeometryBlocksOfBothVersions)
{
    const L50Text five = L50Write(45, [] {
        LneuTestRec p(72);
        p.Set<int32_t>(16, 4).Set<double>(32, 2.5).Set<uint16_t>(64, 9).Set<int32_t>(68, 3);
        LneuTestPut(3, 1, 12, p);
        LneuTestRec c(60);
        // The record has five point slots, at 16 to 32, but the block writes three rows of ten.
        // The 5 in the last slot stands fifth in the first row, and the places no slot exists for
        // are written as zeros.
        c.Set<int32_t>(16, 1).Set<int32_t>(32, 5).Set<int32_t>(36, 6).Set<float>(40, 1.5f).Set<uint16_t>(44, 5);
        c.Set<int32_t>(48, 2).Set<int32_t>(56, 4);
        LneuTestPut(4, 1, 3, c);
        LneuTestRec b(1864);
        // The 1 that opens the B-spline's line is at byte 0 here and at byte 2 in 5.0, and the
        // record type is 36 instead of 38.
        b.Set<uint8_t>(0, 1).Set<int32_t>(4, 4).Set<int32_t>(8, 6);
        for (int32_t i = 0; i < 6; ++i) b.Set<int32_t>(12 + 4 * i, 20 + i).Set<float>(1424 + 4 * i, 0.5f);
        for (int32_t i = 0; i < 10; ++i) b.Set<double>(456 + 8 * i, i < 4 ? 0.0 : 1.0);
        LneuTestPut(36, 1, 3, b);
        LneuTestRec plain(60);
        LneuTestPut(4, 1, 4, plain);
        LneuTestRec s(64);
        s.Set<int32_t>(60, 1).Set<uint8_t>(46, 3).Set<int32_t>(16, 7);
        LneuTestPut(5, 1, 2, s);
    });
    EXPECT_EQ(LneuTestBlock(five, 470), (L50Text{"12,4,0,3,9,0,0,0,0,0,0,2.5,0.,0.,"}));
    const L50Text c = LneuTestBlock(five, 471);
    // 20 lines: curve 3 has four opening lines, "1,4,6,", the knot count and ten knots. Curve 4
    // has no B-spline, so it ends after its four opening lines, with 0 as the seventh value of the
    // first.
    ASSERT_EQ(c.size(), 4u + 2 + 10 + 4);
    EXPECT_EQ(L50Slice(c, 0, 7), (L50Text{"3,5,4,2,6,1.5,1,", "1,0,0,0,5,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,",
                                          "0,0,0,0,0,0,0,0,0,0,", "1,4,6,", "10,", "20,0.,0.5,"}));
    EXPECT_EQ(c[15], "0,1.,0.,");  // the last four knots without control point and weight
    EXPECT_EQ(c[16], "4,0,0,0,0,0.,0,");
    EXPECT_EQ(LneuTestBlock(five, 472), (L50Text{"2,0,1,0,3,0,", "0,0,0,0,0,0,", "7,0,0,0,0,0,"}));

    const L50Text four = L50Write(44, [] {
        LneuTestRec p(64);
        // The same point as in the 4.5 model, with its coordinates and the fields behind them 8
        // bytes earlier, so the expected line of block 470 is the same text for both versions.
        p.Set<int32_t>(16, 4).Set<double>(24, 2.5).Set<uint16_t>(56, 9).Set<int32_t>(60, 3);
        LneuTestPut(3, 1, 12, p);
        LneuTestRec c(156);
        // The slots from 16 to 132 are numbered 1 to 30, so the three rows prove the order and
        // that the last slot is reached. The first line of a 4.4 curve has no seventh value, which
        // in 4.5 tells of a B-spline.
        for (int32_t i = 0; i < 30; ++i) c.Set<int32_t>(16 + 4 * i, i + 1);
        c.Set<int32_t>(136, 6).Set<float>(140, 1.5f).Set<uint16_t>(144, 5).Set<int32_t>(148, 2).Set<int32_t>(152, 4);
        LneuTestPut(4, 1, 3, c);
        LneuTestRec s(60);
        s.Set<int32_t>(56, 1).Set<uint8_t>(46, 3).Set<int32_t>(16, 7);
        LneuTestPut(5, 1, 2, s);
        LneuTestRec v(68);
        // Byte 41 is the second of the 18 that start at 40, so the 1 stands second in the row.
        v.Set<int32_t>(16, 2).Set<uint8_t>(41, 1).Set<uint16_t>(58, 7).Set<int32_t>(60, 1).Set<int32_t>(64, 3);
        LneuTestPut(6, 1, 1, v);
        LneuTestRec bd(848);
        bd.Set<int32_t>(0, 9).Set<int32_t>(8, 11).Set<uint8_t>(608, 0x21).Set<uint8_t>(758, 1).Set<double>(832, 0.5);
        // 840 and 844 come out as the second and fourth value, "5,4,1,2,". The double at 776 is
        // the third of a row that starts at 760, hence "0.,0.,1.,".
        bd.Set<uint16_t>(840, 4).Set<int32_t>(844, 2).Set<double>(776, 1.0);
        LneuTestPut(30, 1, 5, bd);
    });
    EXPECT_EQ(LneuTestBlock(four, 470), (L50Text{"12,4,0,3,9,0,0,0,0,0,0,2.5,0.,0.,"}));
    EXPECT_EQ(LneuTestBlock(four, 471), (L50Text{"3,5,4,2,6,1.5,", "1,2,3,4,5,6,7,8,9,10,", "11,12,13,14,15,16,17,18,19,20,",
                                            "21,22,23,24,25,26,27,28,29,30,"}));
    EXPECT_EQ(LneuTestBlock(four, 472), (L50Text{"2,0,1,0,3,0,", "0,0,0,0,0,0,", "7,0,0,0,0,0,"}));
    EXPECT_EQ(LneuTestBlock(four, 473), (L50Text{"1,7,3,1,", "0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", "2,0,0,0,0,0,"}));
    const L50Text b = LneuTestBlock(four, 474);
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(L50Slice(b, 0, 2), (L50Text{"5,4,1,2,9,0,0.5,", "0.,0.,1.,"}));
    EXPECT_EQ(b[4], "33,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(b[10], "11,0,0,0,0,0,0,0,0,0,");
}

// Materials of 33 (4.5) and 32 (4.4) lines with their function references, properties of 45 and
// 93 values, elements with node lists of both entry layouts.
TEST(LegacyNeutral4x, MaterialsPropertiesAndElementsOfBothVersions)
{
    struct Case {
        // These are the sizes and byte offsets in which the two versions differ. A field that sits
        // at the same offset in both is written as a plain number in the fill below.
        int32_t program, materialSize, colourAt, titleAt, entrySize;
        size_t materialLines;
        const char* entryLine;
    };
    // The 4.4 material is 32 bytes shorter than the 4.5 one, and its colour and title move down by
    // the same 32. Its list entry is 4 bytes, the number alone, which is why the expected line is
    // "11," without the other columns.
    const Case cases[] = {{45, 920, 884, 892, 24, 33, "11,-1,0.5,0,0,0,0,0,0,"}, {44, 888, 852, 860, 4, 32, "11,"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.program);
        const L50Text lines = L50Write(k.program, [&k] {
            LneuTestRec m(k.materialSize);
            m.Set<uint16_t>(k.colourAt, 12).Set<double>(8, 2.1e11).Text(k.titleAt, "Steel").Set<double>(456, 3.0);
            LneuTestPut(10, 1, 1, m);
            LneuTestRec fn(228);
            fn.Set<int32_t>(0, 3).Set<int32_t>(224, 8);
            LneuTestPut(32, 1, 1, fn);
            LneuTestRec p(992);
            // 192 is the last of the 45 whole numbers from 16, and 944 below the last of the 93
            // values from 208, so a count one too small would lose them.
            p.Set<int32_t>(12, 1).Set<int32_t>(196, 17).Set<int32_t>(192, 6).Set<double>(208, 0.01);
            p.Set<double>(944, 9.0).Text(960, "Plate");
            LneuTestPut(11, 1, 1, p);
            LneuTestRec e(224);
            // Topology and colour, at 120 and 124, lie four bytes lower than in 5.0. The 4 at 108
            // is the number of a node list, and the type 35 entry below is stored under set 4 to
            // match.
            e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(120, 4).Set<uint16_t>(124, 124).Set<int32_t>(108, 4);
            LneuTestPut(8, 1, 1, e);
            LneuTestRec entry(k.entrySize);
            entry.Set<int32_t>(0, 11);
            // Keeps the writes inside the 4-byte entry of 4.4: a double at offset 8 would reach up
            // to byte 15.
            if (k.entrySize > 4) entry.Set<int16_t>(4, -1).Set<double>(8, 0.5);
            LneuTestPut(35, 4, 1, entry);
        });
        const L50Text m = LneuTestBlock(lines, 401);
        ASSERT_EQ(m.size(), k.materialLines + 16);
        EXPECT_EQ(L50Slice(m, 0, 3), (L50Text{"1,12,0,0,1,", "Steel", "210000000000.,0.,0.,"}));
        EXPECT_EQ(m[17], "0.,0.,0.,0.,3.,");
        EXPECT_EQ(m[k.materialLines], "3,0,0,");
        EXPECT_EQ(m[k.materialLines + 15], "0,0,0,0,8,");
        const L50Text p = LneuTestBlock(lines, 402);
        // 30 lines: three opening lines, the count 45 and its 6 rows of up to eight, then the
        // count 93 and its 19 rows of up to five.
        ASSERT_EQ(p.size(), 3u + 1 + 6 + 1 + 19);
        EXPECT_EQ(L50Slice(p, 0, 4), (L50Text{"1,0,1,17,0,0,", "Plate", "0,0,0,0,", "45,"}));
        EXPECT_EQ(p[9], "0,0,0,0,6,");
        EXPECT_EQ(L50Slice(p, 10, 2), (L50Text{"93,", "0.01,0.,0.,0.,0.,"}));
        EXPECT_EQ(p[29], "0.,0.,9.,");
        const L50Text e = LneuTestBlock(lines, 404);
        ASSERT_EQ(e.size(), 9u);
        EXPECT_EQ(e[0], "1,124,1,17,4,0,0,0,");
        EXPECT_EQ(e[6], "0,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0,");
        EXPECT_EQ(L50Slice(e, 7, 2), (L50Text{k.entryLine, "-1,"}));
    }
}

TEST(LegacyNeutral4x, ConstraintAndLoadSetsOfBothVersions)
{
    for (int32_t program : {45, 44}) {
        SCOPED_TRACE(program);
        const L50Text lines = L50Write(program, [program] {
            LneuTestRec cs(40);
            cs.Text(8, "Fixed");
            LneuTestPut(16, 1, 1, cs);
            LneuTestRec nc(12);
            // The first six bytes are written as flags, so the 3 in the last of them comes out as
            // 1. The record's id, 4, is the node and opens the line "4,120,2,1,0,0,0,0,1,".
            nc.Set<uint8_t>(0, 1).Set<uint8_t>(5, 3).Set<uint16_t>(6, 120).Set<int32_t>(8, 2);
            LneuTestPut(17, 1, 4, nc);
            if (program == 45) {
                LneuTestRec eq(920);
                // The record has room for 70 terms: coefficients from 0, nodes from 560, signed
                // bytes from 840. Terms 0, 5 and 69 get a node, 69 being the last one (276 = 4 *
                // 69), and term 5 also gets the byte and the coefficient -1.
                eq.Set<int32_t>(560, 4).Set<int32_t>(560 + 20, 5).Set<int32_t>(560 + 276, 6).Set<uint8_t>(845, 0xff);
                eq.Set<double>(40, -1.0);
                LneuTestPut(18, 1, 2, eq);
            } else {
                LneuTestRec eq(168);
                // Twelve terms here: coefficients from 0, nodes from 96, signed bytes from 144. So
                // 96 + 20, 149 and 40 belong to term 5, and the 7 at 156 follows the id in the
                // line "2,7,0,".
                eq.Set<int32_t>(96, 4).Set<int32_t>(96 + 20, 5).Set<uint8_t>(149, 0xff).Set<double>(40, -1.0);
                eq.Set<uint16_t>(156, 7);
                LneuTestPut(18, 1, 2, eq);
            }
            LneuTestRec ls(544);
            ls.Text(376, "Push").Set<double>(152, 7.0).Set<double>(160, 8.0).Set<int32_t>(4, 6).Set<uint8_t>(522, 3);
            LneuTestPut(12, 1, 1, ls);
            LneuTestRec f(176);
            // The direction flags start at byte 4 and their values at 16, so 6 and 32 are both the
            // third direction. The pair comes out as the fifth line of the load, "1,-100.,".
            f.Set<int32_t>(0, 3).Set<int32_t>(84, 1).Set<uint8_t>(6, 1).Set<double>(32, -100.0).Set<int32_t>(96, 2);
            f.Set<uint8_t>(171, 1).Set<int32_t>(120, 5).Set<double>(160, 0.5);
            LneuTestPut(13, 1, 1, f);
            LneuTestRec t(32);
            t.Set<double>(0, 20.0).Set<int32_t>(24, 3);
            LneuTestPut(14, 1, 7, t);
        });
        const L50Text c = LneuTestBlock(lines, 406);
        const L50Text head = {"1,", "Fixed", "4,120,2,1,0,0,0,0,1,", "-1,-1,-1,0,0,0,0,0,0,"};
        EXPECT_EQ(L50Slice(c, 0, 4), head);
        if (program == 45) {
            // In 4.5 a term without a node is left out: of seventy, three are counted and written,
            // followed by the end line.
            EXPECT_EQ(L50Slice(c, 4, 6), (L50Text{"2,0,0,", "3,", "4,0,0.,", "5,-1,-1.,", "6,0,0.,", "-1,-1,-1,"}));
            EXPECT_EQ(c.size(), 10u);
        } else {
            // Twelve terms whatever their nodes, empty ones as zeros.
            EXPECT_EQ(L50Slice(c, 4, 5), (L50Text{"2,7,0,", "12,", "4,0,0.,", "0,0,0.,", "0,0,0.,"}));
            EXPECT_EQ(c[10], "0,0,0.,");
            EXPECT_EQ(c[11], "5,-1,-1.,");
            EXPECT_EQ(c.size(), 4u + 2 + 12 + 1);
        }
        const L50Text l = LneuTestBlock(lines, 407);
        // 37 lines: 21 opening lines, 12 for the load and its end line, the type 14 record in one
        // line, then two end lines, the second for a list left empty.
        ASSERT_EQ(l.size(), 21u + 12 + 1 + 1 + 2);
        EXPECT_EQ(L50Slice(l, 0, 3), (L50Text{"1,", "Push", "0,0.,0,0,0,"}));
        EXPECT_EQ(l[7], "0.,0.,0.,");  // no enclosure element before 5.0
        EXPECT_EQ(l[8], "0.,0.,8.,7.,");
        EXPECT_EQ(l[18], "0,0,0,0,0,6,");
        EXPECT_EQ(l[19], "3,0,0,0,0,0,0,");
        EXPECT_EQ(L50Slice(l, 21, 12), (L50Text{"3,1,0,0,0,2,", "0.,0.,", "0,0.,", "0,0.,", "1,-100.,", "0,0.,",
                                                "0,0.,", "0,0.,", "0.,0,0,0,", "0,0,0,0,0,0,1,", "0,0,5,",
                                                "0.,0.,0.5,"}));
        EXPECT_EQ(L50Slice(l, 33, 4),
                  (L50Text{"-1,-1,-1,-1,-1,-1,", "7,0,0,20.,0.,3,", "-1,-1,-1,0.,0.,-1,", "-1,-1,-1,0.,0.,-1,"}));
    }
}

TEST(LegacyNeutral4x, GroupsViewsAndFunctionsWithTheirLists)
{
    const L50Text lines = L50Write(44, [] {
        LneuTestRec g(720);
        // 4 * 37 is entry 37 of the first table and 236 + 4 * 14 entry 14 of the second, and those
        // positions are the numbers written, "37," and "14,". The 5 and 6 stored there are the
        // sets under which the lists below are filled.
        g.Set<uint8_t>(688, 2).Text(689, "Plate group").Set<int32_t>(4 * 37, 5).Set<int32_t>(236 + 4 * 14, 6);
        g.Set<uint8_t>(386, 1).Set<double>(400 + 24 * 5, 1.5);
        LneuTestPut(22, 1, 1, g);
        LneuTestRec rule(16);
        rule.Set<int32_t>(0, 1).Set<int32_t>(4, 9).Set<int32_t>(8, 1).Set<int16_t>(12, -1);
        LneuTestPut(23, 5, 1, rule);
        IdList_Add(24, 6, 3);
        LneuTestRec view(1304);
        view.Text(0, "Front").Set<int32_t>(1252, 5);
        LneuTestPut(20, 1, 2, view);
        // Ids 4 and 9 go into list 21 under set 2, the view's own id, and come out as the last two
        // lines before "-1,".
        IdList_Add(21, 2, 4);
        IdList_Add(21, 2, 9);
        LneuTestRec fn(56);
        fn.Text(24, "Ramp").Set<int32_t>(52, 1);
        LneuTestPut(33, 1, 4, fn);
        LneuTestRec fp(16);
        // Set 4 ties this record to function 4, and its own id 2 opens the line "2,1.,3.5,".
        LneuTestPut(34, 4, 2, fp.Set<double>(0, 1.0).Set<double>(8, 3.5));
    });
    EXPECT_EQ(LneuTestBlock(lines, 420), (L50Text{"4,1,", "Ramp", "2,1.,3.5,", "-1,0.,0.,"}));
    const L50Text g = LneuTestBlock(lines, 408);
    EXPECT_EQ(L50Slice(g, 0, 5), (L50Text{"1,2,", "Plate group", "0,0,0,", "0,0,0,0,0.,0.,", "0,0,"}));
    EXPECT_EQ(L50Slice(g, 20, 3), (L50Text{"0,1,", "1.5,0.,0.,", "0.,0.,0.,"}));
    EXPECT_EQ(L50Slice(g, 23, 9), (L50Text{"38,", "37,", "1,9,1,-1,", "-1,-1,-1,-1,", "-1,", "15,", "14,", "3,", "-1,"}));
    EXPECT_EQ(g.size(), 33u);
    const L50Text v = LneuTestBlock(lines, 409);
    // 62 lines of fields, 90 option rows, the layers shown and the end of their list.
    ASSERT_EQ(v.size(), 62u + 90 + 2 + 1);
    EXPECT_EQ(L50Slice(v, 0, 2), (L50Text{"2,", "Front"}));
    EXPECT_EQ(v[28].substr(0, 10), "0,0,0,5,0,");
    EXPECT_EQ(L50Slice(v, 152, 3), (L50Text{"4,", "9,", "-1,"}));
}

// Counts beyond their records are cut to the record's room with one report a block, and type
// codes outside every table are written as stored.
TEST(LegacyNeutralOlder, CountsAreClampedOnceABlockAndOddCodesWrittenAsStored)
{
    struct Case {
        int32_t program, curveSize, bsplineType, bsplineSize, elementTopologyAt, loadSize, loadKindAt;
        // The line of the first curve's entry that holds the order and the number of control
        // points: 2 after the two opening lines of 5.0, 4 after the four of 4.5.
        size_t bsplineLine;
    };
    const Case cases[] = {{50, 64, 38, 1880, 124, 144, 56, 2}, {45, 60, 36, 1864, 120, 176, 84, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.program);
        std::string messages;
        const L50Text lines = L50Write(
            k.program,
            [&k] {
                for (int32_t id = 1; id <= 2; ++id) {
                    LneuTestRec c(k.curveSize);
                    LneuTestPut(4, 1, id, c);
                    LneuTestRec b(k.bsplineSize);
                    // The counts are 5000 and 10000, far beyond the 110 the record has room for.
                    // Two curves are needed to tell one report for the block from one for each
                    // curve.
                    b.Set<int32_t>(4, 4).Set<int32_t>(8, 5000 * id);
                    LneuTestPut(k.bsplineType, 1, id, b);
                }
                LneuTestRec e(224);
                e.Set<int32_t>(16, 9999).Set<int32_t>(k.elementTopologyAt, 99);
                LneuTestPut(8, 1, 1, e);
                LneuTestRec ls(544);
                LneuTestPut(12, 1, 1, ls);
                LneuTestRec f(k.loadSize);
                // The first direction flag is at byte 48 in 5.0 and at byte 4 before it. It is set
                // so that the empty direction line of the 5.0 load comes from the unknown kind and
                // not from an unset flag.
                f.Set<int32_t>(0, 3).Set<int32_t>(k.loadKindAt, 999).Set<uint8_t>(k.program == 50 ? 48 : 4, 1);
                LneuTestPut(13, 1, 1, f);
            },
            &messages, false);  // the main reader refuses the element of no known type
        const L50Text c = LneuTestBlock(lines, 571 - (k.program == 50 ? 0 : 100));
        // 110 control points at most, so the order and those give 114 knot lines.
        EXPECT_EQ(c[k.bsplineLine + 1], "114,");
        // A curve takes the lines before its count line, that line, the knot count and 114 knots:
        // 118 lines in 5.0 and 120 in 4.5, twice over.
        EXPECT_EQ(c.size(), 2 * (k.bsplineLine + 2 + 114));
        size_t reports = 0;
        for (size_t at = messages.find("where at most 110 fit"); at != std::string::npos;
             at = messages.find("where at most 110 fit", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << messages;
        EXPECT_EQ(LneuTestBlock(lines, 404)[0].substr(0, 15), "1,0,0,9999,99,0");
        const L50Text l = LneuTestBlock(lines, k.program == 50 ? 507 : 407);
        EXPECT_EQ(l[21].substr(0, 6), "3,999,");
        // A 5.0 load of a kind outside the tables has an empty direction line.
        if (k.program == 50) {
            EXPECT_EQ(l[22], "");
        }
    }
}

// An old model saved to disk: the plate of the 6.0 converter's tests in the version's layouts.
struct L50Plate {
    // Sizes and offsets are in bytes. constraintSetType, nodalConstraintType, groupType and
    // outputSetType are record types, whose numbers differ between versions: a constraint set is
    // type 17 in 5.0 and 16 before it.
    int32_t program;
    int32_t elementSize, elementColourAt, elementTopologyAt, elementLayerAt;
    int32_t materialSize, materialTitleAt;
    int32_t propertySize, propertyTypeAt, propertyValuesAt, propertyTitleAt;
    int32_t pointSize, pointXAt;
    int32_t curveSize, curveColourAt;
    int32_t constraintSetType, nodalConstraintType, nodalConstraintSize;
    int32_t loadSize, loadKindAt, loadZFlagAt, loadZAt;
    int32_t groupType, groupSize, groupTitleAt;
    int32_t outputSetType;
};

// The rows are filled by position, so a new field of L50Plate needs its number at the same place
// in each row, or the offsets after it shift. The 4.5 and 4.4 rows differ in their material, point
// and curve layouts alone.
const L50Plate kL50Plates[] = {
    {50, 224, 128, 124, 132, 976, 948, 1944, 376, 384, 1912, 80, 32, 64, 44, 17, 18, 16, 144, 56, 50, 88, 24, 808,
     777, 28},
    {45, 224, 124, 120, 128, 920, 892, 992, 196, 208, 960, 72, 32, 60, 44, 16, 17, 12, 176, 84, 6, 32, 22, 720, 689,
     26},
    {44, 224, 124, 120, 128, 888, 860, 992, 196, 208, 960, 64, 24, 156, 144, 16, 17, 12, 176, 84, 6, 32, 22, 720, 689,
     26},
};

void L50SavePlate(const L50Plate& k, const std::string& path)
{
    L50OpenEmpty(k.program, path);
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t id = 1; id <= 4; ++id) {
        LneuTestRec n(72);
        n.Set<double>(32, xy[id - 1][0]).Set<double>(40, xy[id - 1][1]).Set<uint16_t>(68, 46);
        LneuTestPut(7, 1, id, n);
    }
    LneuTestRec e(k.elementSize);
    e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(k.elementTopologyAt, 4);
    e.Set<uint16_t>(k.elementColourAt, 124).Set<int32_t>(k.elementLayerAt, 1);
    for (int32_t i = 0; i < 4; ++i) e.Set<int32_t>(24 + 4 * i, i + 1);
    LneuTestPut(8, 1, 1, e);
    LneuTestRec m(k.materialSize);
    m.Set<double>(8, 2.1e11).Set<double>(56, 0.3).Text(k.materialTitleAt, "Steel");
    LneuTestPut(10, 1, 1, m);
    LneuTestRec p(k.propertySize);
    p.Set<int32_t>(12, 1).Set<int32_t>(k.propertyTypeAt, 17).Set<double>(k.propertyValuesAt, 0.01);
    p.Text(k.propertyTitleAt, "Plate");
    LneuTestPut(11, 1, 1, p);
    LneuTestRec pt(k.pointSize);
    pt.Set<double>(k.pointXAt, 2.0);
    LneuTestPut(3, 1, 1, pt);
    // The same record goes in again with y, 8 bytes behind x, set as well. Point 2 is therefore at
    // 2, 1 while point 1, stored before, stays at 2, 0.
    LneuTestPut(3, 1, 2, pt.Set<double>(k.pointXAt + 8, 1.0));
    LneuTestRec c(k.curveSize);
    c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<uint16_t>(k.curveColourAt, 5);
    LneuTestPut(4, 1, 1, c);
    LneuTestRec cs(40);
    cs.Text(8, "Fixed");
    LneuTestPut(k.constraintSetType, 1, 1, cs);
    // The record is 16 bytes in 5.0 and 12 before it, but the six direction bytes lead it in both
    // layouts.
    LneuTestRec nc(k.nodalConstraintSize);
    for (int32_t i = 0; i < 6; ++i) nc.Set<uint8_t>(i, 1);
    LneuTestPut(k.nodalConstraintType, 1, 1, nc);
    LneuTestPut(k.nodalConstraintType, 1, 4, nc);
    LneuTestRec ls(544);
    ls.Text(376, "Push");
    LneuTestPut(12, 1, 1, ls);
    LneuTestRec f(k.loadSize);
    // The flag and the value are those of the third direction; both must be set for the force of
    // -100 on node 3.
    f.Set<int32_t>(0, 3).Set<int32_t>(k.loadKindAt, 1).Set<uint8_t>(k.loadZFlagAt, 1).Set<double>(k.loadZAt, -100.0);
    LneuTestPut(13, 1, 1, f);
    LneuTestRec g(k.groupSize);
    g.Text(k.groupTitleAt, "Plate group");
    LneuTestPut(k.groupType, 1, 1, g);
    LneuTestRec os(304);
    os.Text(16, "Static").Set<int32_t>(12, 1);
    LneuTestPut(k.outputSetType, 1, 1, os);
    LneuTestRec ov(160);
    ov.Set<int32_t>(0, 11).Set<int32_t>(84, 1).Set<int32_t>(88, 7).Text(128, "Total Translation");
    LneuTestPut(k.outputSetType + 1, 1, 1, ov);
    LneuTestRec d(8);
    d.Set<double>(0, 0.25);
    // The output records use three types in a row: 28, 29 and 30 in 5.0, 26, 27 and 28 before it.
    // The set, 11, is the number stored at the start of the vector record above.
    LneuTestPut(k.outputSetType + 2, 11, 3, d);
    const char title[] = "Plate of an old version";
    // sizeof counts the ending zero, so the title is closed as well. The offset is taken from the
    // version now open, which is why this has to come before Db_CloseFile.
    std::memcpy(Db_Header() + Db_CurrentVersion()->offTitle, title, sizeof title);
    Lists_UseOldModel(false);
    Db_CloseFile(true);
}

// Each converter's file, read by the main reader into an empty model, lists as the 6.0 plate
// does; each converter refuses a model of the version next to its own before reading a record.
TEST(LegacyNeutralOlder, EachConverterWritesWhatTheMainReaderReadsBack)
{
    for (const L50Plate& k : kL50Plates) {
        SCOPED_TRACE(k.program);
        const std::string dir = L50Folder() + "/trip";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/temp");
        const std::string name = "plate" + std::to_string(k.program);
        L50SavePlate(k, dir + "/" + name + ".mod");
        // The same listing as the 6.0 plate's, title aside.
        EXPECT_EQ(LneuTestConvertAndList(k.program, dir, name),
                  "title \"Plate of an old version\"\n" + LNEU_TEST_PLATE_ENTITIES);
        // 5.0 to the 6.0 converter, 4.5 to the 5.0 one, 4.4 to the 4.5 one.
        const int32_t newer = k.program == 50 ? 60 : k.program == 45 ? 50 : 45;
        const TarkoRun wrong =
            RunBuiltProgram(LNEU_TEST_BIN + "/modconv_" + std::to_string(newer), dir, {name + ".mod"}, dir + "/temp");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE((wrong.out + wrong.err).find("Invalid Version"), std::string::npos) << wrong.out << wrong.err;
        // The refusal must come before a record is read; a single count line would show that some
        // were.
        EXPECT_EQ(wrong.out.find("Translated"), std::string::npos) << wrong.out;
        std::filesystem::remove_all(dir);
    }
}

TEST(LegacyNeutralOlder, MainProgramOpensModelsOfEachOldVersion)
{
    for (const L50Plate& k : kL50Plates) {
        SCOPED_TRACE(k.program);
        const std::string dir = L50Folder() + "/open";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string name = "plate" + std::to_string(k.program) + ".mod";
        // The name carries its .mod here, since LneuTestOpenInTarko is given the file's full name,
        // where LneuTestConvertAndList above gets it without the ending.
        L50SavePlate(k, dir + "/" + name);
        const std::string out = LneuTestOpenInTarko(dir, name);
        // The runs of blanks are part of the text searched for, so a change in the listing's
        // column widths fails here too.
        EXPECT_NE(out.find("Load Set                          1        1        1"), std::string::npos) << out;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace Legacy
