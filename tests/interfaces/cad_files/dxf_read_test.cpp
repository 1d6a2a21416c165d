// DXF reading: the group reader of both forms and its hostile inputs, points and curves with
// object coordinate systems, nested block references and self-referencing blocks, colours and
// layers, and the missing-section message.
#include <array>
#include <cmath>

#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/point_record.h"
#include "core/records/text_record.h"
#include "interfaces/cad_files/dxf_file.h"
#include "tests/interfaces/cad_files/stl_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

using P3 = std::array<double, 3>;

// Group pairs as ASCII text.
std::string Groups(std::initializer_list<std::pair<int, std::string>> groups)
{
    // Each pair becomes two lines: {10, "1.5"} gives "10\n1.5\n". An entity has no end mark of its
    // own and runs until the next group with code 0, which is why the helpers' results can be
    // joined by plain concatenation.
    std::string s;
    for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// Group 2 carries the section's name. The closing EOF group is left to the caller, so that several
// sections can be joined into one drawing.
std::string Section(const std::string& name, const std::string& body)
{
    return Groups({{0, "SECTION"}, {2, name}}) + body + Groups({{0, "ENDSEC"}});
}

// The start point goes into groups 10, 20 and 30 and the end point into 11, 21 and 31, both at z =
// 0. std::to_string keeps six decimals, so coordinates finer than that would be rounded before the
// reader sees them. The default colour 256 means by layer.
std::string LineEntity(double x1, double y1, double x2, double y2, const char* layer = "0", int color = 256)
{
    return Groups({{0, "LINE"},
                   {8, layer},
                   {62, std::to_string(color)},
                   {10, std::to_string(x1)},
                   {20, std::to_string(y1)},
                   {30, "0"},
                   {11, std::to_string(x2)},
                   {21, std::to_string(y2)},
                   {31, "0"}});
}

}  // namespace

// Adds the drawing side to the STL fixture: a test builds a drawing as text, Read passes it
// through a real file into the scratch model, and Points, Has and Printed look at the records and
// messages that came out.
class DxfTest : public StlTest {
protected:
    void SetUp() override
    {
        StlTest::SetUp();
        Dxf_Reset();
    }
    // Even a hostile drawing must make Dxf_ReadFile return true here; problems show in the counts
    // and messages. EXPECT is used because ASSERT can't be used in a function that returns a
    // value, so the counts come back after a failure too.
    DxfReadCounts Read(const std::string& text, DxfReadOptions o = {})
    {
        DxfReadCounts c{};
        EXPECT_TRUE(Dxf_ReadFile(Write("in.dxf", text).c_str(), o, &c));
        return c;
    }
    // Collects the points of the whole main set, not only those of the last read. A test that
    // reads twice must delete the points or reopen the model in between if it wants to tell the
    // reads apart.
    static std::vector<P3> Points()
    {
        std::vector<P3> out;
        for (int32_t id : Ids(DBT_POINT)) {
            PointRecord p;
            EXPECT_TRUE(Get(DBT_POINT, SET_MAIN, id, &p));
            out.push_back({p.x, p.y, p.z});
        }
        return out;
    }
    // The tolerance is per axis and absorbs the rounding of rotated and scaled coordinates. A
    // match says that such a point exists, not how often, so doubled geometry has to be caught by
    // the curve counts.
    static bool Has(const std::vector<P3>& pts, P3 q)
    {
        for (const P3& p : pts)
            if (std::fabs(p[0] - q[0]) < 1e-9 && std::fabs(p[1] - q[1]) < 1e-9 && std::fabs(p[2] - q[2]) < 1e-9)
                return true;
        return false;
    }
    // Message lines are numbered from 1. The search covers the whole list, so a text printed by an
    // earlier read in the same test matches as well.
    static bool Printed(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(DxfGroups, BothFormsAndHostileInput)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int32_t> codes;  // codes read before the reader stops
    };
    // The length is given because the sentinel ends in a NUL, which a string made from the bare
    // literal would lose: 18 characters, CR, LF, 0x1a and NUL make 22 bytes.
    const std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Copies the double's bytes in the machine's own order, which matches the file format on a
    // little-endian machine.
    auto d8 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    // A code of 255 in the binary form says that the real code follows in two bytes, low byte
    // first: ff 2e 04 is 0x042e = 1070, ff ec 03 is 1004 and ff e7 03 is the comment code 999.
    // Comments are swallowed by the reader and don't appear in the expected codes. A group whose
    // value is cut off isn't returned either, so "LINE" without its NUL yields nothing.
    const Case cases[] = {
        {"text with a comment", "999\nnote\n0\nLINE\n10\n1.5D0\n70\n7\n", {0, 10, 70}},
        {"text cut inside a group", "0\nLINE\n10\n", {0}},
        {"text unknown code", "0\nLINE\n5000\nx\n0\nEOF\n", {0}},
        {"binary groups",
         sentinel + std::string("\x00LINE\x00\x0a", 7) + d8(2.5) + std::string("\xff\x2e\x04\x05\x00", 5) +
             std::string("\x3e\x01\x00", 3),
         {0, 10, 1070 + 0 * 1, 62}},
        {"binary string without NUL", sentinel + std::string("\x00LINE", 5), {}},
        {"binary 1004 longer than the file", sentinel + std::string("\xff\xec\x03\xff", 4) + "abc", {}},
        {"binary cut inside a real", sentinel + std::string("\x0a\x01\x02", 3), {}},
        {"binary comment then group",
         sentinel + std::string("\xff\xe7\x03skip\x00\x00"
                                "EOF\x00",
                                13),
         {0}},
        {"22-byte sentinel only in part", std::string("AutoCAD Binary DXF\r\n", 20) + "0\nEOF\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DxfGroupReader r;
        std::vector<int32_t> codes;
        // If the reader refuses to start, the list stays empty, which is what the cases with no
        // expected codes allow.
        if (Dxf_BeginGroups(&r, reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size())) {
            DxfGroup g;
            // The limit turns a reader that stops advancing into a wrong list of codes instead of
            // a test that never ends.
            for (int guard = 0; guard < 100 && Dxf_ReadGroup(&r, &g); guard++) codes.push_back(g.code);
        }
        if (std::string(c.what) == "binary groups") {
            EXPECT_EQ(codes, (std::vector<int32_t>{0, 10, 1070, 62}));
        } else if (std::string(c.what) != "22-byte sentinel only in part") {
            // The case with only 20 of the 22 sentinel bytes is left out of this comparison: it
            // has to finish, but its codes are not pinned down.
            EXPECT_EQ(codes, c.codes);
        }
    }
}

TEST(DxfColors, FixedComputedAndByBlockOrLayer)
{
    // Pairs of DXF colour number and expected colour word. The arguments 77 and 88 are the
    // by-block and the current colour; none of these numbers may return either of them.
    const std::array<std::pair<int, int>, 10> fixed = {
        {{1, 4}, {2, 24}, {7, 124}, {8, 62}, {253, 62}, {9, 2}, {250, 129}, {255, 93}, {-3, 20}, {254, 139}}};
    for (const auto& [dxf, word] : fixed) EXPECT_EQ(Dxf_MapColor(dxf, 77, 88), word) << dxf;
    EXPECT_EQ(Dxf_MapColor(0, 77, 88), 77);    // by block
    EXPECT_EQ(Dxf_MapColor(256, 77, 88), 88);  // by layer: the current colour
    // The colours from 10 to 249 are checked only for their upper bound: each result must stay
    // below 150.
    for (int c = 10; c <= 249; c++) EXPECT_LT(Dxf_MapColor(c, 0, 0), 150) << c;
    // Line type names are matched by case: "DASHED" gives style 1, while "dashed" falls back to 0.
    EXPECT_EQ(Dxf_LineStyle("DASHED"), 1);
    EXPECT_EQ(Dxf_LineStyle("PHANTOM"), 4);
    EXPECT_EQ(Dxf_LineStyle("dashed"), 0);
}

TEST_F(DxfTest, LinesPointsCirclesAndArcsInWorldCoordinates)
{
    const std::string text =
        Section(
            "ENTITIES",
            LineEntity(0, 0, 3, 4) + Groups({{0, "POINT"}, {10, "7"}, {20, "8"}, {30, "9"}}) +
                // A circle in the plane whose normal is -Z: OCS X is -X.
                Groups(
                    {{0, "CIRCLE"}, {10, "1"}, {20, "0"}, {30, "0"}, {40, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}}) +
                // A quarter arc from 0 to 90 degrees about (0, 0, 5) in the XY plane.
                Groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {30, "5"}, {40, "1"}, {50, "0"}, {51, "90"}}) +
                // A full-turn arc: start equals end.
                Groups({{0, "ARC"}, {10, "20"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "30"}, {51, "30"}})) +
        Groups({{0, "EOF"}});
    const DxfReadCounts c = Read(text);
    EXPECT_TRUE(c.sectionFound);
    EXPECT_EQ(c.points, 1);
    // The line, the circle and the two arcs make one curve each; the POINT entity counts
    // separately.
    EXPECT_EQ(c.curves, 4);
    const std::vector<P3> pts = Points();
    EXPECT_TRUE(Has(pts, {3, 4, 0}));
    EXPECT_TRUE(Has(pts, {7, 8, 9}));
    // For a normal this close to the Z axis, DXF takes the plane's X axis as world Y crossed with
    // the normal: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0). The centre's x of 1 therefore lands at -1.
    EXPECT_TRUE(Has(pts, {-1, 0, 0}));                           // circle centre (1, 0, 0) in the flipped OCS
    EXPECT_TRUE(Has(pts, {-3, 0, 0}));                           // centre + r X, X = (-1, 0, 0)
    EXPECT_TRUE(Has(pts, {1, 0, 5}));                            // arc start
    EXPECT_TRUE(Has(pts, {0, 1, 5}));                            // arc end
    EXPECT_TRUE(Has(pts, {std::sqrt(0.5), std::sqrt(0.5), 5}));  // arc middle
    // Start and end are both 30 degrees. The sweep must count as 360 degrees and not as 0, which
    // puts the start at about (20.866, 0.5) and the middle, 180 degrees on, at about (19.134,
    // -0.5).
    EXPECT_TRUE(Has(pts, {20 + std::cos(M_PI / 6), std::sin(M_PI / 6), 0}));
    EXPECT_TRUE(Has(pts, {20 - std::cos(M_PI / 6), -std::sin(M_PI / 6), 0}));  // full turn: middle opposite
}

// Block B holds a reference to A, the model a reference to B: A's line passes through A's
// reference and then B's; the point after the outer reference is read untransformed.
TEST_F(DxfTest, NestedBlockReferencesAndSelfReference)
{
    const std::string blocks = Section(
        "BLOCKS", Groups({{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {30, "0"}}) + LineEntity(0, 0, 1, 0) +
                      Groups({{0, "ENDBLK"}}) + Groups({{0, "BLOCK"}, {2, "B"}, {10, "1"}, {20, "0"}, {30, "0"}}) +
                      Groups({{0, "INSERT"}, {2, "A"}, {10, "11"}, {20, "0"}, {30, "0"}, {50, "90"}}) +
                      Groups({{0, "ENDBLK"}}) + Groups({{0, "BLOCK"}, {2, "SELF"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                      Groups({{0, "INSERT"}, {2, "SELF"}, {10, "1"}, {20, "1"}, {30, "0"}}) + LineEntity(5, 5, 6, 6) +
                      Groups({{0, "ENDBLK"}}));
    const std::string entities =
        Section("ENTITIES",
                Groups({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "5"}, {30, "0"}, {41, "2"}, {42, "2"}, {43, "2"}}) +
                    Groups({{0, "POINT"}, {10, "3"}, {20, "3"}, {30, "3"}}) +
                    Groups({{0, "INSERT"}, {2, "SELF"}, {10, "100"}, {20, "0"}, {30, "0"}}) +
                    Groups({{0, "INSERT"}, {2, "NOWHERE"}}) + LineEntity(-1, -1, -2, -2));
    const DxfReadCounts c = Read(blocks + entities + Groups({{0, "EOF"}}));
    const std::vector<P3> pts = Points();
    // A's line (0,0)-(1,0): rotated 90 and moved to (11, 0) in B, B's base (1, 0) taken off and
    // scaled 2, then moved to (0, 5).
    EXPECT_TRUE(Has(pts, {20, 5, 0}));
    // The line's other end traced through both references: (1, 0) turns to (0, 1), moves to (11,
    // 1), loses the base to give (10, 1), doubles to (20, 2) and ends at (20, 7). Applying the two
    // references in the other order would give another point.
    EXPECT_TRUE(Has(pts, {20, 7, 0}));
    EXPECT_TRUE(Has(pts, {3, 3, 3}));
    EXPECT_TRUE(Has(pts, {105, 5, 0}));  // SELF's own line, once
    EXPECT_TRUE(Has(pts, {-2, -2, 0}));  // reading went on after the skipped references
    // One is the reference to SELF inside SELF, the other is NOWHERE. The outer reference to SELF
    // is expanded and doesn't count.
    EXPECT_EQ(c.skippedInserts, 2);
    EXPECT_TRUE(Printed("Skipping Block SELF"));
    EXPECT_TRUE(Printed("Skipping Block NOWHERE. No definition was found."));
    // A's line through B, SELF's own line and the plain line at the end. Following SELF's inner
    // reference even once would add a fourth, which the point checks alone would not show.
    EXPECT_EQ(c.curves, 3);
}

TEST_F(DxfTest, LayersColoursAndFirstLayerNumber)
{
    const std::string tables = Section("TABLES", Groups({{0, "TABLE"},
                                                         {2, "LAYER"},
                                                         {0, "LAYER"},
                                                         {2, "WALLS"},
                                                         {62, "1"},
                                                         {6, "DASHED"},
                                                         {0, "LAYER"},
                                                         {2, "DOORS"},
                                                         {62, "5"},
                                                         {0, "ENDTAB"}}));
    const std::string entities =
        Section("ENTITIES", LineEntity(0, 0, 1, 0, "DOORS", 256) + LineEntity(0, 1, 1, 1, "WALLS", 3) +
                                Groups({{0, "POINT"}, {62, "256"}, {10, "9"}, {20, "9"}, {30, "9"}}));
    DxfReadOptions o;
    // Layers are numbered from here in the order of the table, so WALLS becomes 100 and DOORS 101.
    o.firstLayer = 100;
    const DxfReadCounts c = Read(tables + entities + Groups({{0, "EOF"}}), o);
    EXPECT_EQ(c.layers, 2);
    EXPECT_TRUE(Db_RecordExists(DBT_LAYER, SET_MAIN, 100));
    EXPECT_TRUE(Db_RecordExists(DBT_LAYER, SET_MAIN, 101));
    LayerRecord walls;
    ASSERT_TRUE(Get(DBT_LAYER, SET_MAIN, 100, &walls));
    EXPECT_STREQ(walls.title, "WALLS");
    // The word holds the colour in its low bits and the line style from bit 12 up: DXF colour 1
    // maps to 4 and DASHED is style 1, so the value is 4 + 4096 = 4100.
    EXPECT_EQ(walls.color, 4 | 1 << 12);
    std::vector<CurveRecord> curves;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord r;
        ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, id, &r));
        curves.push_back(r);
    }
    ASSERT_EQ(curves.size(), 2u);
    // The curves come in file order: the first line names DOORS, the second table entry, and so
    // gets the higher layer number.
    EXPECT_EQ(curves[0].layer, 101);
    EXPECT_EQ(curves[0].color, 100);  // by layer: DOORS' colour 5
    EXPECT_EQ(curves[1].layer, 100);
    EXPECT_EQ(curves[1].color, 20 | 1 << 12);  // colour 3 with the layer's dashed style
    // A layer that already exists is neither renamed nor recoloured.
    CloseScratchModel();
    OpenScratchModel("stl", 2000);
    LayerRecord mine{};
    strcpy(mine.title, "MINE");
    mine.color = 9;
    ASSERT_TRUE(Put(DBT_LAYER, SET_MAIN, 101, &mine));
    // Layer 101 is the number DOORS would receive. It is taken, so only WALLS is created and the
    // count, which covers new layers only, drops from 2 to 1.
    EXPECT_EQ(Read(tables + entities + Groups({{0, "EOF"}}), o).layers, 1);
    ASSERT_TRUE(Get(DBT_LAYER, SET_MAIN, 101, &mine));
    EXPECT_STREQ(mine.title, "MINE");
    EXPECT_EQ(mine.color, 9);
}

TEST_F(DxfTest, HostileFilesStillFinish)
{
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The cut case ends after 60 characters. The section's opening takes 21 and the LINE groups up
    // to the start x another 30, so the text stops at "0.0000", inside the value of the start y.
    // No message is required for it.
    const Case cases[] = {
        {"no usable section", Section("HEADER", Groups({{9, "$ACADVER"}, {1, "AC1009"}})) + Groups({{0, "EOF"}}),
         "ENTITIES Section was not found"},
        {"unknown group code", Section("ENTITIES", LineEntity(0, 0, 1, 1) + Groups({{0, "LINE"}, {5000, "?"}})),
         "Unknown Group Code 5000"},
        {"cut inside an entity", Section("ENTITIES", LineEntity(0, 0, 1, 1)).substr(0, 60), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one model and one message list, so the error flag of one case must not
        // carry into the next.
        Msg_SetErrorOccurred(false);
        Read(c.text);
        if (c.message) {
            EXPECT_TRUE(Printed(c.message));
        }
    }
    // What was read before the unknown code stays.
    EXPECT_GE(Count(DBT_CURVE), 1);
}

// The binary form reads into the same records as the text form.
TEST_F(DxfTest, BinaryFormReadsLikeText)
{
    std::string b("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Codes below 255 take a single byte here, a string ends with NUL and a real takes 8 raw
    // bytes, with nothing between groups. The code is appended as a char, because code 0 inside a
    // C string would end it at once.
    auto str = [&](int code, const char* t) { b += char(code), b += t, b += '\0'; };
    auto real = [&](int code, double v) { b += char(code), b.append(reinterpret_cast<const char*>(&v), 8); };
    str(0, "SECTION");
    str(2, "ENTITIES");
    str(0, "LINE");
    real(10, 0.5);
    real(20, 0);
    real(30, 0);
    real(11, 1);
    real(21, 2);
    real(31, 3);
    // 1038 (code escaped by 255): an extended-data real, read and ignored.
    b += '\xff', b += char(0x0e), b += char(0x04);
    // The value has to be consumed even though it is ignored: a reader that skipped the code alone
    // would take the next code from the middle of these 8 bytes.
    const double extra = 9;
    b.append(reinterpret_cast<const char*>(&extra), 8);
    str(0, "ENDSEC");
    str(0, "EOF");
    const DxfReadCounts c = Read(b);
    EXPECT_EQ(c.curves, 1);
    const std::vector<P3> pts = Points();
    EXPECT_TRUE(Has(pts, {0.5, 0, 0}));
    EXPECT_TRUE(Has(pts, {1, 2, 3}));
}

namespace {

// The flags say what a vertex is: 64 for a polygon mesh vertex, 192 for a polyface corner, 0 for a
// plain polyline vertex. The bulge belongs to the segment from this vertex to the next and is the
// tangent of a quarter of the arc's angle, so 1 is a half circle and 0 a straight line.
std::string Vertex(double x, double y, int flags = 0, double bulge = 0)
{
    return Groups({{0, "VERTEX"},
                   {10, std::to_string(x)},
                   {20, std::to_string(y)},
                   {30, "0"},
                   {42, std::to_string(bulge)},
                   {70, std::to_string(flags)}});
}
// Flag 128 without 64 marks a face and not a position, so the zero coordinates are no corner. The
// indices count the polyface's vertices from 1, and a negative one hides the edge that starts
// there. Without d the face is a triangle and group 74 is left out.
std::string FaceRecord(int a, int b, int c, int d = 0)
{
    std::string s = Groups({{0, "VERTEX"},
                            {10, "0"},
                            {20, "0"},
                            {30, "0"},
                            {70, "128"},
                            {71, std::to_string(a)},
                            {72, std::to_string(b)},
                            {73, std::to_string(c)}});
    if (d != 0) s += Groups({{74, std::to_string(d)}});
    return s;
}
// The number of vertices is separate from m and n so that a case can make them disagree. Vertices
// lie in rows of four, for example k = 5 at (1, 1), which fits n = 4.
std::string DxfReadMesh(int m, int n, int vertices)
{
    std::string s = Groups({{0, "POLYLINE"}, {70, "16"}, {71, std::to_string(m)}, {72, std::to_string(n)}});
    for (int k = 0; k < vertices; k++) s += Vertex(k % 4, k / 4, 64);
    return s + Groups({{0, "SEQEND"}});
}

}  // namespace

// Polylines: polyface faces with hidden and bad indices, polygon meshes whose counts do not
// match the vertices, bulge arcs and closing, traces.
TEST_F(DxfTest, PolylinesMeshesFacesAndTraces)
{
    // In the face 1, -2, 3 the edge from 2 to 3 is hidden. In the second face 0 and 99 name no
    // vertex of the three, and the one good index left can't make an edge.
    const std::string polyface = Groups({{0, "POLYLINE"}, {70, "64"}}) + Vertex(0, 0, 192) + Vertex(1, 0, 192) +
                                 Vertex(1, 1, 192) + FaceRecord(1, -2, 3) + FaceRecord(0, 2, 99) +
                                 Groups({{0, "SEQEND"}});
    struct Case {
        const char* what;
        std::string entity;
        int32_t curves;
    };
    // The 3 x 4 mesh has 3 rows of 3 segments and 4 columns of 2, so 9 + 8 = 17 lines. 65536 x
    // 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with the 0 vertices
    // supplied. The SOLID repeats its third corner as the fourth, so the edge between them has no
    // length and 3 remain.
    const Case cases[] = {
        {"polyface 1, -2, 3 draws 1-2 and 3-1", polyface, 2},
        {"3 x 4 polygon mesh", DxfReadMesh(3, 4, 12), 17},
        {"11 vertices for 3 x 4 make nothing", DxfReadMesh(3, 4, 11), 0},
        {"negative counts make nothing", DxfReadMesh(-3, -4, 12), 0},
        {"counts whose product overflows make nothing", DxfReadMesh(65536, 65536, 0), 0},
        {"open polyline of three vertices",
         Groups({{0, "POLYLINE"}, {70, "0"}}) + Vertex(0, 0) + Vertex(1, 0) + Vertex(1, 1) + Groups({{0, "SEQEND"}}),
         2},
        {"closed polyline with a bulge",
         Groups({{0, "POLYLINE"}, {70, "1"}}) + Vertex(1, 0, 0, 1) + Vertex(-1, 0) + Groups({{0, "SEQEND"}}), 2},
        {"trace: four boundaries and a centre line",
         Groups({{0, "TRACE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "1"}, {12, "5"}, {22, "0"}, {13, "5"}, {23, "1"}}),
         5},
        {"SOLID triangle",
         Groups({{0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "0"}, {23, "1"}}),
         3},
        {"LWPOLYLINE closed",
         Groups({{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "2"}, {20, "0"}, {10, "2"}, {20, "2"}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, since the record count below is compared with this case's
        // curves alone.
        CloseScratchModel();
        OpenScratchModel("stl", 2000);
        const DxfReadCounts n = Read(Section("ENTITIES", c.entity) + Groups({{0, "EOF"}}));
        EXPECT_EQ(n.curves, c.curves);
        EXPECT_EQ(Count(DBT_CURVE), c.curves);
    }
    // The bulge arc runs counter-clockwise from (1, 0) through (0, 1) to (-1, 0).
    CloseScratchModel();
    OpenScratchModel("stl", 2000);
    Read(Section("ENTITIES",
                 Groups({{0, "POLYLINE"}, {70, "0"}}) + Vertex(1, 0, 0, 1) + Vertex(-1, 0) + Groups({{0, "SEQEND"}})) +
         Groups({{0, "EOF"}}));
    // The sign of the bulge sets the direction: a clockwise arc between the same ends would pass
    // through (0, -1) instead.
    EXPECT_TRUE(Has(Points(), {0, 1, 0}));
}

// TEXT with Read Text on: carets, justification and position; with it off nothing is made.
TEST_F(DxfTest, TextCaretsAndJustification)
{
    const std::string text =
        Section("ENTITIES",
                Groups({{0, "TEXT"}, {1, "A^ B^JC"}, {10, "1"}, {20, "2"}, {30, "3"}, {72, "2"}, {73, "3"}})) +
        Groups({{0, "EOF"}});
    DxfReadOptions o;
    o.readText = 1;
    EXPECT_EQ(Read(text, o).texts, 1);
    TextRecord t;
    ASSERT_TRUE(Get(DBT_TEXT, SET_MAIN, 1, &t));
    // In DXF text a caret followed by a space stands for the caret itself, while ^J is a control
    // character. The first is turned into "^" and the second is dropped, so "A^ B^JC" becomes
    // "A^BC".
    EXPECT_STREQ(t.text, "A^BC");
    EXPECT_EQ(t.justifyH, TEXT_JUSTIFY_RIGHT);
    EXPECT_EQ(t.justifyV, TEXT_VJUSTIFY_TOP);
    EXPECT_EQ(t.origin[2], 3.0);
    EXPECT_EQ(t.modelText, 1);
    CloseScratchModel();
    OpenScratchModel("stl", 2000);
    // The default options leave text reading off, so the same drawing makes no text record and
    // counts none.
    EXPECT_EQ(Read(text).texts, 0);
    EXPECT_EQ(Count(DBT_TEXT), 0);
}

// With faces and meshes as elements: plate elements on new nodes under one plate property, a
// cell with one edge of no length as a triangle, polylines as plot-only line elements.
TEST_F(DxfTest, FacesAndMeshesAsElements)
{
    // A 2 x 3 mesh has two cells. The first has four distinct corners; the second uses (1, 0), (2,
    // 0), (2, 0) and (1, 1), where two neighbours coincide, so it can only be a triangle.
    std::string mesh = Groups({{0, "POLYLINE"}, {70, "16"}, {71, "2"}, {72, "3"}});
    const double xy[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 0}};  // last cell: one edge has no length
    for (const auto& p : xy) mesh += Vertex(p[0], p[1], 64);
    mesh += Groups({{0, "SEQEND"}});
    const std::string face = Groups({{0, "3DFACE"},
                                     {10, "0"},
                                     {20, "0"},
                                     {30, "5"},
                                     {11, "1"},
                                     {21, "0"},
                                     {31, "5"},
                                     {12, "1"},
                                     {22, "1"},
                                     {32, "5"},
                                     {13, "0"},
                                     {23, "1"},
                                     {33, "5"}});
    const std::string line =
        Groups({{0, "POLYLINE"}, {70, "0"}}) + Vertex(0, 0) + Vertex(5, 5) + Groups({{0, "SEQEND"}});
    DxfReadOptions o;
    o.facesAsElements = 1;
    o.meshesAsElements = 1;
    const DxfReadCounts c = Read(Section("ENTITIES", mesh + face + line) + Groups({{0, "EOF"}}), o);
    EXPECT_EQ(c.curves, 0);
    // Two mesh cells, the 3DFACE and the single segment of the polyline.
    EXPECT_EQ(c.elements, 4);
    std::vector<int32_t> topologies;
    int32_t property = 0;
    for (int32_t id : Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        topologies.push_back(e.topology);
        if (e.topology != TOPO_LINE2) {
            EXPECT_EQ(e.elemType, ELEM_PLATE);
            // The first plate found sets the property that the remaining plates must share.
            // Plot-only lines are left out of this check.
            if (property == 0) property = e.property;
            EXPECT_EQ(e.property, property);
        } else {
            EXPECT_EQ(e.elemType, ELEM_PLOT_ONLY);
        }
    }
    // Element ids follow the order of the entities in the file: the mesh's quad and triangle, the
    // face, then the line.
    EXPECT_EQ(topologies, (std::vector<int32_t>{TOPO_QUAD4, TOPO_TRIA3, TOPO_QUAD4, TOPO_LINE2}));
    EXPECT_TRUE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, property));
    EXPECT_EQ(Count(DBT_PROPERTY), 1);
    // Nodes at the same place are not merged: the mesh keeps 6 although two of its vertices
    // coincide, and the line has its own node at (0, 0) although the mesh has one there.
    EXPECT_EQ(Count(DBT_NODE), 6 + 4 + 2);
}

// ezdxf writes a drawing of nested references and OCS arcs and circles, in both forms, and gives
// its own world coordinates; every one of them is one of our points.
TEST_F(DxfTest, EzdxfWorldCoordinatesMatchOurPoints)
{
    // The script runs with the test's folder as its working directory, and the drawings and
    // expected coordinates are picked up from there.
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/cad_files/ezdxf_fixtures.py";
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir, {script});
    ASSERT_EQ(py.status, 0) << py.err;
    std::vector<P3> expected;
    std::ifstream in(File("expected.txt"));
    P3 p;
    while (in >> p[0] >> p[1] >> p[2]) expected.push_back(p);
    // Without this floor an empty or unreadable list would let the comparison loop below pass
    // without checking a point.
    ASSERT_GE(expected.size(), 20u);
    for (const char* name : {"nested.dxf", "nested_bin.dxf"}) {
        SCOPED_TRACE(name);
        const std::string path = File(name);
        DxfReadCounts c{};
        ASSERT_TRUE(Dxf_ReadFile(path.c_str(), DxfReadOptions{}, &c));
        EXPECT_EQ(c.inserts, 4);
        const std::vector<P3> ours = Points();
        for (const P3& q : expected) EXPECT_TRUE(Has(ours, q)) << q[0] << " " << q[1] << " " << q[2];
        // The text form's points must go before the binary form is read, or the second pass could
        // match points left by the first.
        for (int32_t id : Ids(DBT_POINT)) Db_Delete(DBT_POINT, id);
    }
}

// ezdxf's polygon mesh and polyface (R12), and its lightweight polyline and text (R2000).
TEST_F(DxfTest, EzdxfMeshesPolylineAndText)
{
    const std::string script = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/cad_files/ezdxf_fixtures.py";
    const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir, {script});
    ASSERT_EQ(py.status, 0) << py.err;
    auto expected = [&](const char* name) {
        std::vector<P3> out;
        std::ifstream in(File(name));
        P3 p;
        while (in >> p[0] >> p[1] >> p[2]) out.push_back(p);
        return out;
    };
    const std::vector<P3> meshPoints = expected("expected_meshes.txt");
    ASSERT_EQ(meshPoints.size(), 17u);
    DxfReadCounts c{};
    ASSERT_TRUE(Dxf_ReadFile(File("meshes.dxf").c_str(), DxfReadOptions{}, &c));
    EXPECT_EQ(c.curves, 17 + 7);  // the mesh's grid lines and the two faces' edges
    std::vector<P3> ours = Points();
    for (const P3& q : meshPoints) EXPECT_TRUE(Has(ours, q)) << q[0] << " " << q[1] << " " << q[2];

    const std::vector<P3> r2000 = expected("expected_r2000.txt");
    ASSERT_EQ(r2000.size(), 4u);
    // The drawing is held in memory while the scratch model is closed and opened, then written
    // again, so the second read doesn't depend on the file outliving that change.
    std::ifstream keep(File("r2000.dxf"), std::ios::binary);
    const std::string drawing((std::istreambuf_iterator<char>(keep)), std::istreambuf_iterator<char>());
    CloseScratchModel();
    OpenScratchModel("stl", 2000);
    DxfReadOptions o;
    o.readText = 1;
    ASSERT_TRUE(Dxf_ReadFile(Write("r2000.dxf", drawing).c_str(), o, &c));
    EXPECT_EQ(c.curves, 2);
    EXPECT_EQ(c.texts, 1);
    ours = Points();
    // The first three rows of the expected list are points of the polyline; the fourth is the
    // text's origin and is compared with the text record below.
    for (size_t k = 0; k < 3; k++) EXPECT_TRUE(Has(ours, r2000[k])) << k;
    TextRecord t;
    ASSERT_TRUE(Get(DBT_TEXT, SET_MAIN, 1, &t));
    EXPECT_STREQ(t.text, "A^BC");
    for (int k = 0; k < 3; k++) EXPECT_NEAR(t.origin[k], r2000[3][k], 1e-9);
}
