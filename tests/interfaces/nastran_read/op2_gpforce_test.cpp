// The OUTPUT2 grid point force balance: kinds by source name, element shares by corner, entries
// that belong nowhere, byte order, and a table of the wrong width.
#include <cmath>

#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "tests/interfaces/nastran_read/op2_fixture.h"

namespace {

// One grid point force entry before encoding. Element 0 goes with entries whose name is a source
// rather than an element type. The base is the T1 value and each later component adds 1, so base
// 10 stands for 10 to 15 over T1 to R3.
struct GpfEntry {
    int32_t grid;
    int32_t element;
    const char* name;
    float base;
};

// Packs each entry into ten words: the grid times ten plus 1, the element, two words of name and
// six floats. The text flags are cleared and rebuilt with the data, one byte per word, so the two
// stay the same length.
std::vector<uint32_t> GpfData(const std::vector<GpfEntry>& entries, std::vector<uint8_t>* text)
{
    std::vector<uint32_t> d;
    text->clear();
    for (const GpfEntry& e : entries) {
        d.push_back((uint32_t)(e.grid * 10 + 1));
        d.push_back((uint32_t)e.element);
        // Blank filling keeps short names at eight characters: "QUAD4" is split into "QUAD" and
        // "4" with three blanks. The copy is capped at 8 so that the terminator survives.
        char name[9] = "        ";
        memcpy(name, e.name, std::min<size_t>(8, strlen(e.name)));
        d.push_back(Op2Writer::Text(name));
        d.push_back(Op2Writer::Text(name + 4));
        for (int32_t c = 0; c < 6; c++) d.push_back(Op2Writer::F(e.base + (float)c));
        // Flags words 2 and 3, the name, as characters rather than numbers.
        const uint8_t mask[10] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
        text->insert(text->end(), mask, mask + 10);
    }
    return d;
}

}  // namespace

TEST_F(Op2ReadTest, GridPointForceBalanceByKindAndCorner)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    // The slot decides the corner: grid 3 sits in slot 2, so its share is expected under "Elem
    // C3", and grid 1 in slot 0 under "Elem C1".
    e.node[0] = 1;
    e.node[1] = 2;
    e.node[2] = 3;
    e.node[3] = 4;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 7, &e));
    const std::vector<GpfEntry> entries = {
        {3, 0, "APP-LOAD", 10}, {3, 0, "F-OF-SPC", 20}, {3, 0, "F-OF-MPC", 30}, {3, 0, "*TOTALS*", 40},
        {3, 7, "QUAD4", 50},    {1, 7, "QUAD4", 60},    {9, 7, "QUAD4", 70},    {3, 99, "QUAD4", 80},
        {3, 0, "BOGUS", 90},    {2, 0, "APP-LOAD", 15},
    };
    // Both passes read into the same model, so the second adds its set after the first; the set
    // number is therefore taken from the count before each read.
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::vector<uint8_t> text;
        const std::vector<uint32_t> data = GpfData(entries, &text);
        Op2Writer w;
        w.bigEndian = big;
        w.Start();
        w.BeginBlock("OGPFB1");
        w.Pair(Op2Writer::Ident(1, 19, 1, 0, 0, 0, 10, 0), data, &text);
        w.Pair(Op2Writer::Ident(1, 19, 1, 0, 0, 0, 12, 0), data, &text);  // wrong width
        w.EndBlock();
        const int32_t before = SetCount();
        Read(w);
        ASSERT_EQ(SetCount(), before + 1);
        const int32_t s = before + 1;
        struct Want {
            int32_t vector;
            int32_t entity;
            float value;
            const char* title;
        };
        // A value is the base plus the component index: F-OF-MPC has base 30, so its T2 is 31.
        // Element shares are looked up by element 7, not by grid, and corner 3 starts 20 vectors
        // after corner 1.
        const Want wants[] = {
            {172, 3, 10, "T1 Applied GPForce"},    {178, 3, 15, "R3 Applied GPMoment"},
            {172, 2, 15, "T1 Applied GPForce"},    {182, 3, 20, "T1 Constraint GPForce"},
            {193, 3, 31, "T2 MultiPoint GPForce"}, {168, 3, 45, "R3 Summed GPMoment"},
            {85020, 7, 50, "Elem C3 T1 GPForce"},  {85025, 7, 55, "Elem C3 R3 GPMoment"},
            {85000, 7, 60, "Elem C1 T1 GPForce"},
        };
        for (const Want& want : wants) {
            SCOPED_TRACE(want.vector);
            EXPECT_EQ(Value(s, want.vector, want.entity), want.value);
            EXPECT_EQ(VectorTitle(s, want.vector), want.title);
        }
        // The grid that is not a node of element 7 and the element that does not exist are
        // stored nowhere; nor is the unknown source.
        EXPECT_EQ(Db_Header()->recordCount[DBT_OUTPUT_VECTOR] > 0, true);
        // Only the six components of corners 1 and 3 may exist, 85000 to 85005 and 85020 to 85025;
        // a share stored for grid 9 under another corner would show up here.
        for (int32_t v = 85000; v < 85200; v++) {
            if (v == 85000 || v == 85020 || (v > 85000 && v <= 85005) || (v > 85020 && v <= 85025)) continue;
            EXPECT_FALSE(Out_VectorExists(s, v)) << v;
        }
        EXPECT_TRUE(std::isnan(Value(s, 85000, 99)));
        EXPECT_TRUE(Printed("Skipping Grid Point Force Balance Data Block (OType=11, Set=0, Stride=12 )"));
    }
}

TEST_F(Op2ReadTest, GridPointForcesTurnIntoGlobalAxes)
{
    // A rectangular output system turned 90 degrees about Z: local X is global Y.
    CsysRecord rot;
    Ent_InitRecord(DBT_CSYS, &rot);
    rot.kind = CSYS_RECT;
    rot.angles[2] = 90.0;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 4, &rot));
    // The node's output system is what makes the reader turn its forces; the values in the file
    // are taken as local to system 4.
    PutNode(3, 0, 0, 0, 4);
    std::vector<uint8_t> text;
    const std::vector<uint32_t> data = GpfData({{3, 0, "APP-LOAD", 1}}, &text);
    Op2Writer w;
    w.Start();
    w.BeginBlock("OGPFB1");
    w.Pair(Op2Writer::Ident(1, 19, 1, 0, 0, 0, 10, 0), data, &text);
    w.EndBlock();
    Read(w);
    ASSERT_EQ(SetCount(), 1);
    EXPECT_NEAR(Value(1, 172, 3), -2.0f, 1e-5);  // (1, 2, 3) local -> (-2, 1, 3) global
    EXPECT_NEAR(Value(1, 173, 3), 1.0f, 1e-5);
    EXPECT_NEAR(Value(1, 174, 3), 3.0f, 1e-5);
    // The moments turn like the forces: (4, 5, 6) local becomes (-5, 4, 6) global, and 176 is the
    // first of them.
    EXPECT_NEAR(Value(1, 176, 3), -5.0f, 1e-5);
}
