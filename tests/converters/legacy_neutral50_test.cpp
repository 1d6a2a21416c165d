// The 5.0 neutral dialect: small 5.0 models made record by record, written by the converters'
// writer and checked line by line (the block order of a 5.0 file, the smaller 5.0 geometry,
// material, element, load-set and group records); the built modconv_50 run on a saved 5.0 plate,
// its file read back by the main reader and opened by tarko.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "tests/support/tarko_child.h"

namespace Legacy {
namespace {

const std::string L50_BIN = TARKO_BINARY_DIR;
const std::string L50_WRITER = std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py";
using L50Text = std::vector<std::string>;

std::string L50Folder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string d =
        std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/legacy_neutral50_test_" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
}

// A record of an old layout built field by field.
struct L50Rec {
    // Starts as zeros, so a field that a test does not set reads as 0 or as an empty text. The
    // expected lines lean on this: their many zeros are unset fields.
    std::vector<uint8_t> b;
    explicit L50Rec(int32_t size) : b(static_cast<size_t>(size), 0) {}
    // T decides how many bytes are stored, so it is spelled out at the calls: Set<uint8_t>(758, 1)
    // touches one byte, where an int would overwrite 758 to 761. The caller keeps at plus the size
    // of T within the record; memcpy allows an offset that is not aligned for T.
    template <typename T> L50Rec& Set(int32_t at, T v)
    {
        std::memcpy(b.data() + at, &v, sizeof v);
        return *this;
    }
    // Copies the characters without the ending zero and relies on the zeros already there: "Cyl"
    // at 174 fills 174 to 176 and byte 177 ends it. A shorter text put over a longer one would
    // keep the tail of the longer.
    L50Rec& Text(int32_t at, const char* t)
    {
        std::memcpy(b.data() + at, t, std::strlen(t));
        return *this;
    }
};

void L50Put(int32_t type, int32_t set, int32_t id, L50Rec& r)
{
    // The id goes in by address, so the parameter is a copy whose address can be taken. A failing
    // ASSERT ends this helper alone: the fill that called it goes on and the test is marked
    // failed.
    ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, type, 0, set, &id, r.b.data(), 0)) << type << ":" << set << ":" << id;
}

// An empty model file of the version (50, 45 or 44), open as its converter opens it.
void L50OpenEmpty(int32_t program, const std::string& path)
{
    const TarkoRun r = RunBuiltProgram("/usr/bin/python3", L50Folder(), {L50_WRITER, std::to_string(program), path});
    ASSERT_EQ(r.status, 0) << r.err;
    const DbVersion* v = Db_Version(program);
    // The sizes come from the version's own table and are set before the file is opened, so
    // records put later are taken at their old lengths. A type with size 0 in the table keeps
    // whatever size was set before.
    for (int32_t t = 0; t < DB_MAX_TYPES; ++t) {
        if (v->sizes[t] != 0) Db_SetRecordSize(t, v->sizes[t]);
    }
    ASSERT_TRUE(Db_OpenFile(v, path.c_str()));
    // Switched on after the opening and off again by L50Write and L50SavePlate before they close
    // the model, so the setting does not carry over into the next test.
    Lists_UseOldModel(true);
}

// Splits at CR LF pairs alone, so a bare line feed stays inside its line and makes a comparison
// fail. A text of A, two pairs, B and a final pair gives A, an empty line and B: the final pair
// adds no extra line. A file that cannot be opened gives no lines.
L50Text L50Lines(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    L50Text lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The record lines of one block of a written file.
L50Text L50Block(const L50Text& lines, int32_t block)
{
    char id[16];
    std::snprintf(id, sizeof id, "%6d", block);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "   -1" || lines[i + 1] != id) continue;
        L50Text out;
        // Stops at the next bare marker. A record's own end line such as "-1," is a different
        // text, so it is kept as part of the block.
        for (size_t k = i + 2; k < lines.size() && lines[k] != "   -1"; ++k) out.push_back(lines[k]);
        return out;
    }
    // A missing block must not look like an empty one: block 401 of an empty model is expected as
    // no lines at all, which an empty result here would also satisfy.
    return {"(no block)"};
}

L50Text L50BlockIds(const L50Text& lines)
{
    L50Text ids;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // A closing marker is followed by the next block's opening marker, an opening one by a
        // number. That difference alone tells them apart, since both are the same text.
        if (lines[i] == "   -1" && lines[i + 1] != "   -1") ids.push_back(lines[i + 1]);
    }
    return ids;
}

// Builds a model of the version with fill and writes it; the file's lines.
L50Text L50Write(int32_t program, const std::function<void()>& fill, std::string* messages = nullptr)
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
    Lists_UseOldModel(false);
    Db_CloseFile(false);
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
    // function has to return the lines.
    EXPECT_TRUE(ok);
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
    EXPECT_EQ(L50BlockIds(lines), order);
    EXPECT_EQ(L50Block(lines, 100), (L50Text{"<NULL>", "5.,"}));
    EXPECT_EQ(L50Block(lines, 401), L50Text{});
    EXPECT_EQ(L50Block(lines, 412), (L50Text{"0,0,0,0,"}));
    // 72 lines: block 100 takes two markers, its number and two record lines, block 412 one line
    // fewer, and the other 21 blocks are three lines each with nothing between.
    EXPECT_EQ(lines.size(), 5u + 3 * 21 + 4);
    EXPECT_NE(messages.find("0 Constraint Set(s) Translated."), std::string::npos) << messages;
    EXPECT_NE(messages.find("0 Material(s) Translated."), std::string::npos) << messages;
}

TEST(LegacyNeutral50, PointsCurvesAndBsplines)
{
    const L50Text lines = L50Write(50, [] {
        // A point standing for a vertex of a solid body: kind 1 and the body's engine index.
        L50Rec p(80);
        // 40000 is beyond a signed 16-bit value, so it proves the field at 64 is read unsigned.
        // The fields come out in another order than they are stored: 20, 72, 16, 68, 64 and 56
        // give 1,2,4,3,40000,0.25.
        p.Set<int32_t>(16, 4).Set<int32_t>(20, 1).Set<double>(32, 2.5).Set<double>(56, 0.25).Set<uint16_t>(64, 40000);
        p.Set<int32_t>(68, 3).Set<uint8_t>(72, 2);
        L50Put(3, 1, 12, p);
        // A B-spline of order 4 with 6 control points, and 50 locations that never reach 1.0.
        L50Rec c(64);
        // 0x10004 is 65540; taking just 16 bits of it would write 4.
        c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<int32_t>(36, 0x10004).Set<float>(40, 1.5f);
        c.Set<uint16_t>(44, 5).Set<int32_t>(48, 2).Set<uint8_t>(56, 3).Set<uint8_t>(57, 1).Set<int32_t>(60, 4);
        L50Put(4, 1, 3, c);
        L50Rec b(1880);
        b.Set<uint8_t>(2, 1).Set<int32_t>(4, 4).Set<int32_t>(8, 6);
        for (int32_t i = 0; i < 6; ++i) b.Set<int32_t>(12 + 4 * i, 20 + i).Set<float>(1424 + 4 * i, 0.5f);
        // Order 4 plus 6 points makes 10 knots: four at 0, two at 0.5 and four at 1. The last four
        // knot lines have no control point or weight left and carry 0 for both.
        for (int32_t i = 0; i < 10; ++i) b.Set<double>(456 + 8 * i, i < 4 ? 0.0 : i < 6 ? 0.5 : 1.0);
        L50Put(38, 1, 3, b);
        L50Rec all(600);
        // Fifty entries fill the 200 bytes from 400 to 599, the end of the record. The highest is
        // 0.49, so the count must stop at the record's room and not wait for a 1.0.
        for (int32_t i = 0; i < 50; ++i) all.Set<float>(400 + 4 * i, 0.01f * static_cast<float>(i));
        L50Put(55, 1, 3, all);
        // A curve whose third location is at 1.0: three location lines.
        L50Rec plain(64);
        L50Put(4, 1, 4, plain);
        L50Rec three(600);
        const float at[] = {0.0f, 0.5f, 1.0f, 0.75f};
        // The fourth entry, 0.75 after the 1.0, must not be written: the entry that reaches 1.0 is
        // the last one and makes the count 3.
        for (int32_t i = 0; i < 4; ++i) three.Set<int32_t>(4 * i, i).Set<float>(200 + 4 * i, 0.1f).Set<float>(400 + 4 * i, at[i]);
        L50Put(55, 1, 4, three);
    });
    EXPECT_EQ(L50Block(lines, 570), (L50Text{"12,1,2,4,3,40000,0.25,", "2.5,0.,0.,"}));
    const L50Text c = L50Block(lines, 571);
    const L50Text head = {"3,5,4,2,65540,1.5,1,3,1,1,", "1,2,0,0,0,", "1,0,0,0,0.,0.,4,6,", "10,",
                          "20,0.,0.5,", "21,0.,0.5,", "22,0.,0.5,", "23,0.,0.5,", "24,0.5,0.5,", "25,0.5,0.5,",
                          "0,1.,0.,", "0,1.,0.,", "0,1.,0.,", "0,1.,0.,", "50,"};
    EXPECT_EQ(L50Slice(c, 0, head.size()), head);
    EXPECT_EQ(c[head.size() + 49], "0,0.,0.49,");
    const size_t next = head.size() + 50;
    EXPECT_EQ(L50Slice(c, next, 6),
              (L50Text{"4,0,0,0,0,0.,0,0,0,1,", "0,0,0,0,0,", "3,", "0,0.1,0.,", "1,0.1,0.5,", "2,0.1,1.,"}));
    EXPECT_EQ(c.size(), next + 6);
}

TEST(LegacyNeutral50, SurfacesVolumesAndNoOldGeometryBlocks)
{
    const L50Text lines = L50Write(50, [] {
        L50Rec s(68);
        s.Set<uint16_t>(48, 3).Set<int32_t>(64, 7).Set<uint8_t>(46, 4).Set<uint8_t>(47, 5).Set<int32_t>(52, 2);
        L50Put(5, 1, 2, s);
        L50Rec bd(840);
        // 0x21 is 33, the first value of the line s[6]. This record shares id 2 with the surface
        // of kind 7, and that puts its 25 lines inside the surface's entry.
        bd.Set<int32_t>(0, 9).Set<int32_t>(8, 11).Set<uint8_t>(608, 0x21).Set<uint8_t>(758, 1).Set<double>(832, 0.5);
        L50Put(32, 1, 2, bd);
        L50Rec face(68);
        face.Set<int32_t>(64, 5).Set<uint8_t>(60, 1).Set<uint8_t>(61, 1);
        L50Put(5, 1, 3, face);
        L50Rec ruled(68);
        ruled.Set<int32_t>(64, 1).Set<int32_t>(16, 4).Set<int32_t>(20, 5).Set<uint8_t>(41, 1);
        L50Put(5, 1, 4, ruled);
        L50Rec mp(600);
        mp.Set<int32_t>(8, 31).Set<int32_t>(400, 32);
        L50Put(56, 1, 4, mp);
        L50Rec entry(4);
        entry.Set<int32_t>(0, 6);
        L50Put(53, 1, 1, entry);
        L50Rec v(68);
        v.Set<int32_t>(16, 2).Set<uint8_t>(40, 1).Set<uint16_t>(58, 7).Set<int32_t>(60, 1).Set<int32_t>(64, 3);
        L50Put(6, 1, 1, v);
        // A boundary of its own (type 32 without a surface of kind 7) goes nowhere.
        L50Put(32, 1, 8, bd);
    });
    const L50Text s = L50Block(lines, 572);
    ASSERT_EQ(s.size(), 2u + 25 + 3 + 5);
    EXPECT_EQ(L50Slice(s, 0, 6), (L50Text{"2,3,7,2,4,5,0,0,0,", "25,", "1,9,0,0.5,", "0.,0.,0.,", "0.,0.,0.,",
                                          "0.,0.,0.,"}));
    EXPECT_EQ(s[5 + 1], "33,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(s[5 + 7], "11,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(s[26], "0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(L50Slice(s, 27, 8), (L50Text{"3,0,5,0,0,0,0,1,1,", "0,", "4,0,1,0,0,0,1,0,0,", "2,", "0,1,0,0,0,0,",
                                           "4,5,0,0,0,0,", "2,", "31,32,"}));
    EXPECT_EQ(L50Block(lines, 573), (L50Text{"1,7,3,0,1,6,", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                             "2,0,0,0,0,0,"}));
    const L50Text ids = L50BlockIds(lines);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "   473") + std::count(ids.begin(), ids.end(), "   474"), 0);
}

TEST(LegacyNeutral50, CoordinateSystemsMaterialsPropertiesElementsAndLinks)
{
    const L50Text lines = L50Write(50, [] {
        // Systems 1 and 2 are stored too but must not come out: block 405 is expected to hold just
        // the four lines of system 3.
        for (int32_t id = 1; id <= 3; ++id) {
            L50Rec cs(200);
            cs.Set<uint8_t>(88, 1).Text(174, "Cyl");
            L50Put(9, 1, id, cs);
        }
        L50Rec m(976);
        m.Set<uint16_t>(942, 12).Set<int32_t>(4, 0).Set<int32_t>(944, 2).Set<double>(8, 2.1e11).Set<double>(56, 0.3);
        m.Set<double>(464, 0.75).Set<uint8_t>(940, 1).Set<int32_t>(932, 4).Set<int32_t>(936, 5).Set<int32_t>(916, 9);
        m.Set<double>(848, 7.0).Text(948, "Steel");
        L50Put(10, 1, 1, m);
        L50Rec plain(976);
        L50Put(10, 1, 2, plain);
        L50Rec fn(228);
        fn.Set<int32_t>(0, 3).Set<int32_t>(224, 8);
        L50Put(34, 1, 1, fn);
        L50Rec p(1944);
        // 372 is the last of the 90 whole numbers that start at 16, and 1896 the last of the 190
        // values that start at 384, so a count off by one shows. 0xff at 381 is read as a signed
        // byte and written as -1.
        p.Set<int32_t>(12, 1).Set<int32_t>(376, 17).Set<uint8_t>(381, 0xff).Set<int32_t>(372, 6).Set<double>(384, 0.01);
        p.Set<double>(1896, 9.0).Text(1912, "Plate");
        L50Put(11, 1, 1, p);
        // An element with four empty node lists, and one with a list of three entries.
        L50Rec e(224);
        e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(24, 1).Set<int32_t>(64, 11).Set<int32_t>(120, 6);
        e.Set<int32_t>(124, 4).Set<uint16_t>(128, 124).Set<int32_t>(132, 1).Set<uint8_t>(220, 1).Set<uint8_t>(219, 1);
        L50Put(8, 1, 1, e);
        L50Rec listed(224);
        // The 4 is the number of a list, and the type 37 entries below are stored under set 4 to
        // match it.
        listed.Set<int32_t>(112, 4);
        L50Put(8, 1, 2, listed);
        for (int32_t k = 1; k <= 3; ++k) {
            L50Rec entry(24);
            entry.Set<int32_t>(0, 10 + k).Set<int16_t>(4, static_cast<int16_t>(-k)).Set<double>(8, 0.5);
            L50Put(37, 4, k, entry);
        }
        // Point 12 linked to the nodes 5, 6, 7 and 9.
        int32_t links[5] = {3, 5, -7, 9, 0};
        // In the array above, the 3 counts the entries after it, and a negative entry ends a
        // range: 5,-7 stands for 5 to 7 and is written "5,7,", the lone 9 as "9,0,".
        int32_t id = 12;
        ASSERT_TRUE(Db_AccessOldRecord(DB_OP_WRITE, 49, 0, 1, &id, links, 0));
        L50Rec pt(80);
        L50Put(3, 1, 12, pt);
    });
    EXPECT_EQ(L50Block(lines, 405), (L50Text{"3,0,1,0,0,", "Cyl", "0.,0.,0.,", "0.,0.,0.,"}));
    const L50Text m = L50Block(lines, 401);
    // 82 lines: 33 for material 1, 16 for its function record and 33 for material 2. The fifth
    // value of a material's first line, 1 or 0, says whether the 16 follow.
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
    const L50Text p = L50Block(lines, 402);
    ASSERT_EQ(p.size(), 55u);
    EXPECT_EQ(L50Slice(p, 0, 5), (L50Text{"1,0,1,17,0,0,", "Plate", "0,-1,0,0,", "90,", "0,0,0,0,0,0,0,0,"}));
    EXPECT_EQ(p[15], "0,6,");
    EXPECT_EQ(p[16], "190,");
    EXPECT_EQ(p[54], "0.,0.,0.,0.,9.,");
    EXPECT_EQ(L50Block(lines, 404),
              (L50Text{"1,124,1,17,4,1,0,1,6,", "1,0,0,0,0,0,0,0,0,0,", "11,0,0,0,0,0,0,0,0,0,", "0.,0.,0.,", "0.,0.,0.,",
                       "0.,0.,0.,", "0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,",
                       "2,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,", "0.,0.,0.,", "0.,0.,0.,",
                       "0.,0.,0.,", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,0,", "11,-1,0.5,0,0,0,0,0,0,",
                       "12,-2,0.5,0,0,0,0,0,0,", "13,-3,0.5,0,0,0,0,0,0,", "-1,"}));
    EXPECT_EQ(L50Block(lines, 514), (L50Text{"0,12,", "5,7,", "9,0,", "-1,-1,"}));
}

TEST(LegacyNeutral50, ConstraintLoadSetsGroupsAndViews)
{
    const L50Text lines = L50Write(50, [] {
        L50Rec cs(40);
        L50Put(17, 1, 1, cs);
        L50Rec ls(544);
        ls.Text(376, "Push").Set<int32_t>(408, 2).Set<double>(152, 7.0).Set<double>(160, 8.0).Set<int32_t>(536, 5);
        ls.Set<uint8_t>(522, 3).Set<uint8_t>(523, 2).Set<uint8_t>(530, 2).Set<int32_t>(4, 6);
        L50Put(12, 1, 1, ls);
        // A nodal force (kind 1), an elemental pressure (kind 42), a temperature (kind 9).
        const int32_t kinds[3] = {1, 42, 9};
        for (int32_t i = 0; i < 3; ++i) {
            L50Rec f(144);
            f.Set<int32_t>(0, 3).Set<int32_t>(56, kinds[i]).Set<uint8_t>(48, 200).Set<uint8_t>(51, 4);
            L50Put(13, 1, i + 1, f);
        }
        L50Rec g(808);
        // The position in the table is the number written: offset 8 is entry 2, and 324 + 4 * 21
        // is entry 21. The 5 and 6 stored there name the lists filled below under sets 5 and 6.
        g.Set<uint8_t>(776, 2).Text(777, "Plate group").Set<uint8_t>(803, 1).Set<int32_t>(8, 5).Set<int32_t>(324 + 4 * 21, 6);
        g.Set<uint8_t>(474, 1).Set<double>(488 + 24 * 5, 1.5);
        L50Put(24, 1, 1, g);
        L50Rec rule(16);
        rule.Set<int32_t>(0, 1).Set<int32_t>(4, 9).Set<int32_t>(8, 1).Set<int16_t>(12, -1);
        L50Put(25, 5, 1, rule);
        IdList_Add(26, 6, 1);
        L50Rec view(1352);
        view.Text(0, "Front");
        L50Put(22, 1, 1, view);
    });
    EXPECT_EQ(L50Block(lines, 506), (L50Text{"1,", "<NULL>", "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,0,0,0,0,0,0,0,",
                                             "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,0,0,0,0,0,0,0,", "-1,-1,-1,"}));
    const L50Text l = L50Block(lines, 507);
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
    const L50Text g = L50Block(lines, 408);
    EXPECT_EQ(L50Slice(g, 0, 5), (L50Text{"1,2,1,", "Plate group", "0,0,0,", "0,0,0,0,0.,0.,", "0,0,"}));
    EXPECT_EQ(L50Slice(g, 20, 3), (L50Text{"0,1,", "1.5,0.,0.,", "0.,0.,0.,"}));
    EXPECT_EQ(L50Slice(g, 23, 9), (L50Text{"79,", "2,", "1,9,1,-1,", "-1,-1,-1,-1,", "-1,", "22,", "21,", "1,", "-1,"}));
    EXPECT_EQ(g.size(), 33u);
    const L50Text v = L50Block(lines, 409);
    ASSERT_EQ(v.size(), 153u);
    EXPECT_EQ(L50Slice(v, 0, 2), (L50Text{"1,", "Front"}));
    EXPECT_EQ(v[62].substr(0, 3), "90,");
    EXPECT_EQ(v[152], "-1,");
}

// A 5.0 model saved to disk: the plate of the 6.0 converter's tests in the 5.0 layouts.
void L50SavePlate(const std::string& path)
{
    L50OpenEmpty(50, path);
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t id = 1; id <= 4; ++id) {
        L50Rec n(72);
        n.Set<double>(32, xy[id - 1][0]).Set<double>(40, xy[id - 1][1]).Set<uint16_t>(68, 46);
        L50Put(7, 1, id, n);
    }
    L50Rec e(224);
    e.Set<int32_t>(12, 1).Set<int32_t>(16, 17).Set<int32_t>(124, 4).Set<uint16_t>(128, 124).Set<int32_t>(132, 1);
    for (int32_t k = 0; k < 4; ++k) e.Set<int32_t>(24 + 4 * k, k + 1);
    L50Put(8, 1, 1, e);
    L50Rec m(976);
    m.Set<double>(8, 2.1e11).Set<double>(56, 0.3).Text(948, "Steel");
    L50Put(10, 1, 1, m);
    L50Rec p(1944);
    p.Set<int32_t>(12, 1).Set<int32_t>(376, 17).Set<double>(384, 0.01).Text(1912, "Plate");
    L50Put(11, 1, 1, p);
    L50Rec pt(80);
    pt.Set<double>(32, 2.0);
    L50Put(3, 1, 1, pt);
    // The same record goes in again with one more field set, so point 2 keeps x = 2 and adds y =
    // 1, as the listing shows it: "point 2 2 1 0".
    L50Put(3, 1, 2, pt.Set<double>(40, 1.0));
    L50Rec c(64);
    c.Set<int32_t>(16, 1).Set<int32_t>(20, 2).Set<uint16_t>(44, 5);
    L50Put(4, 1, 1, c);
    L50Rec cs(40);
    cs.Text(8, "Fixed");
    L50Put(17, 1, 1, cs);
    L50Rec nc(16);
    for (int32_t k = 0; k < 6; ++k) nc.Set<uint8_t>(k, 1);
    L50Put(18, 1, 1, nc);
    L50Put(18, 1, 4, nc);
    L50Rec ls(544);
    ls.Text(376, "Push");
    L50Put(12, 1, 1, ls);
    L50Rec f(144);
    // The byte at 50 is the flag of the third direction and 88 holds its value; the listing shows
    // them as "- - -100", the first two directions being unset.
    f.Set<int32_t>(0, 3).Set<int32_t>(56, 1).Set<uint8_t>(50, 1).Set<double>(88, -100.0);
    L50Put(13, 1, 1, f);
    L50Rec g(808);
    g.Text(777, "Plate group");
    L50Put(24, 1, 1, g);
    L50Rec os(304);
    os.Text(16, "Static").Set<int32_t>(12, 1);
    L50Put(28, 1, 1, os);
    L50Rec ov(160);
    // The 11 names the set under which the value for node 3 is stored below, as type 30, set 11.
    ov.Set<int32_t>(0, 11).Set<int32_t>(84, 1).Set<int32_t>(88, 7).Text(128, "Total Translation");
    L50Put(29, 1, 1, ov);
    L50Rec d(8);
    d.Set<double>(0, 0.25);
    L50Put(30, 11, 3, d);
    const char title[] = "Plate of 5.0";
    std::memcpy(Db_Header() + Db_CurrentVersion()->offTitle, title, sizeof title);
    Lists_UseOldModel(false);
    // Closed with true, unlike in L50Write: here the file itself is what the programs started
    // later have to read.
    Db_CloseFile(true);
}

TEST(LegacyNeutral50, ModconvFiveWritesWhatTheMainReaderReadsBack)
{
    const std::string dir = L50Folder() + "/trip";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/temp");
    L50SavePlate(dir + "/plate50.mod");
    const TarkoRun conv = RunBuiltProgram(L50_BIN + "/modconv_50", dir, {"-DIG", "8", "plate50.mod"}, dir + "/temp");
    ASSERT_EQ(conv.status, 0) << conv.out << conv.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/temp"));
    const TarkoRun read = RunBuiltProgram(L50_BIN + "/tools/neutool", dir, {"read", "new.mod", "plate50.neu"});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    const TarkoRun dump = RunBuiltProgram(L50_BIN + "/tools/dbtool", dir, {"dump", "new.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // The listing of the 6.0 plate, but for the title.
    EXPECT_EQ(dump.out, "title \"Plate of 5.0\"\n"
                        "material 1 E=210000000000 nu=0.3 title=\"Steel\"\n"
                        "property 1 PLATE 1 0.01 title=\"Plate\"\n"
                        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                        "point 1 2 0 0\npoint 2 2 1 0\n"
                        "line 1 1 2\n"
                        "element 1 PLATE Quad4 1 1 2 3 4\n"
                        "loadset 1 title=\"Push\"\nload 1 force 3 - - -100\n"
                        "constraintset 1 title=\"Fixed\"\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
                        "group 1 title=\"Plate group\"\n"
                        "outputset 1 title=\"Static\"\n"
                        "outputvector 1 1 1 nodal title=\"Total Translation\"\noutputvalue 1 1 3 0.25\n");
    // The 6.0 converter refuses the 5.0 file by its version, before any record is read.
    const TarkoRun wrong = RunBuiltProgram(L50_BIN + "/modconv_60", dir, {"plate50.mod"}, dir + "/temp");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE((wrong.out + wrong.err).find("Invalid Version 6 Model Database (5)"), std::string::npos)
        << wrong.out << wrong.err;
    std::filesystem::remove_all(dir);
}

TEST(LegacyNeutral50, MainProgramOpensAFiveZeroModel)
{
    const std::string dir = L50Folder() + "/open";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    L50SavePlate(dir + "/plate50.mod");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before tarko starts. The model is named without a folder because tarko is run in dir.
    std::ofstream(dir + "/open_old.prg", std::ios::binary) << "{~1002}plate50.mod<OK>#OPT(Y)<OK>\r\n{~1572}\r\n";
    const TarkoRun run = RunTarko(dir, {"-NOSPL", "-P", "open_old.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The script has to end the program itself; running out of input would leave this text in the
    // error output.
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("4 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Node                              1        4        4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Element                           1        1        1"), std::string::npos) << run.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Legacy
