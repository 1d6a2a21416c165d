// The vector catalogue's IDs, titles and types by position rule, and the line classes that end a
// table.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/nastran/f06_internal.h"

namespace {
// Runs two tables of cases straight through the reader's own functions, with no listing read. The
// first gives a base ID with a layer and corner and compares the final ID, title and type; NO
// fills a position that doesn't apply. The second gives the first two characters of a line and
// compares the answer text or data.
constexpr int32_t NO = F06_NO_POSITION;
}

TEST(F06Catalogue, PositionRulesTitlesAndTypes)
{
    struct Case {
        int32_t base, layer, corner;
        int32_t id;
        const char* title;
        int32_t type;
    };
    // For plates without a corner the ID grows by 200 per layer from -2 at the top: layer 0 gives
    // 7020 + 400 = 7420, and no layer counts as the middle, +200. Solid corners add 10000 + 200 *
    // corner, so corner 3 of 60016 is 70616. In the 87004, 1500 and 1506 rows the layer adds 10 *
    // layer + 1: 87004 with 33 is 87335. Bases without a title keep their ID and get "Untitled"
    // with type 0.
    const Case cases[] = {
        {2, NO, NO, 2, "T1 Translation", 1},
        {28, NO, NO, 28, "R3 Angular Acceleration", 2},
        {58, NO, NO, 58, "R3 Constraint Moment", 3},
        {156, NO, NO, 156, "R1 MultiPoint Moment", 3},
        {7020, 0, NO, 7420, "Plate Bot X Normal Stress", 4},
        {7020, -2, 1, 150220, "PltC2 Top X Normal Stress", 4},
        {7011, NO, NO, 7211, "Plate X Bending Force", 3},
        {7020, -1, NO, 7220, "Plate Mid X Normal Stress", 4},  // same ID as the centre without layer
        {7020, 1, 3, 7620, "Lam Ply1 X Normal Stress", 4},
        {7029, NO, NO, 7229, "Plate PrnStress Angle", 4},
        {7090, -2, NO, 7090, "Plate Top Fib Fail Index", 0},
        {7020, NO, 2, 7020 + 93400 + 100000, "PltC3 X Normal Stress", 4},
        {60016, NO, 0, 70016, "SolidC1 Max Prin Stress", 4},
        {60016, NO, 3, 70616, "SolidC4 Max Prin Stress", 4},
        {60074, NO, NO, 60074, "Solid Volumetric Strain", 5},
        {100010, NO, 2, 200010, "Axisym C3 Radial Stress", 4},
        {100007, NO, 3, 300007, "PltC4 Top Fiber", 4},
        {87004, 33, NO, 87335, "Plate BotY Stress Ymin", 4},
        {1500, 49, NO, 1991, "Element RMS", 0},
        {1506, 3, NO, 1537, "R1 Rotation Ymin X", 0},
        {3003, NO, NO, 3003, "Bar EndB Plane2 Moment", 3},
        {3021, NO, NO, 3021, "Beam EndB Pl2 Shear Force", 3},
        {3392, NO, NO, 3392, "Beam EndB Pt3 TotalStrain", 5},
        {6017, NO, NO, 6017, "ShearPan Shear Force34", 3},
        {6053, NO, NO, 6053, "Axisym C3 Circum Force", 3},
        {80033, NO, NO, 80033, "Elem Radiation", 6},
        {5000, NO, NO, 5000, "Untitled", 0},
        {60059, NO, NO, 60059, "Untitled", 0},
    };
    // Twice over: the second answers come from the titles remembered, among them positions of one
    // base ID and bases that share a place in the memory.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            // The id goes in as the base and comes back as the final ID, so it's set afresh for
            // each call. A type of -1 matches no case, so a type left unset fails.
            int32_t id = c.base, type = -1;
            char title[64];
            F06_CatalogueTitle(&id, c.layer, c.corner, title, &type);
            EXPECT_EQ(id, c.id) << c.base << " pass " << pass;
            EXPECT_EQ(std::string(title), c.title) << c.base << " pass " << pass;
            EXPECT_EQ(type, c.type) << c.base << " pass " << pass;
        }
    }
}

// A sign alone doesn't decide: "-1.0E+00" is data while "-A" and "--" are text, which is why the
// second character is passed too. Blank and empty starts count as data.
TEST(F06Lines, TextAndDataLineStarts)
{
    struct Case {
        const char* line;
        bool text;
    };
    const Case cases[] = {{"1 G 0.0", false},    {"-1.0E+00", false}, {" 3", false},     {".5", false},
                          {"+1", false},         {"", false},         {"-A", true},      {"--", true},
                          {"(MAGNITUDE)", true}, {"= 3", true},       {"*** END", true}, {"POINT", true},
                          {"[x", true},          {"}", true},         {"<", true},       {">", true}};
    // An empty line has no second character to read, so a null is passed in its place.
    for (const Case& c : cases)
        EXPECT_EQ(F06_IsTextLineStart(c.line[0], c.line[0] ? c.line[1] : '\0'), c.text) << c.line;
}
