// Line element groups of the SAP4 deck: fixed-end forces against the handbook values, a beam's
// distributed load written as its fixed-end force set under the pressure letter, pipes with a
// curved tube's centre card, a bend whose radius has no real centre written straight without a
// NaN, a dangling reference left out of the group's count and cards alike, and the reports of a
// tapered beam, a second stress-free temperature and element temperatures in a beam group.
#include <cmath>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

TEST(SapHandbook, FixedEndForcesAndTubeArea)
{
    const double l = 3.0, pi = 3.141592653589793;
    const struct {
        double wA, wB;
        double fI, fJ, mI, mJ;
    } rows[] = {
        {2.0, 2.0, 2.0 * l / 2, 2.0 * l / 2, 2.0 * l * l / 12, -2.0 * l * l / 12},  // wL/2, wL^2/12
        {2.0, 5.0, l * (7 * 2.0 + 3 * 5.0) / 20, l * (3 * 2.0 + 7 * 5.0) / 20, l * l * (3 * 2.0 + 2 * 5.0) / 60,
         -l * l * (2 * 2.0 + 3 * 5.0) / 60},  // trapezoid
        {0.0, 0.0, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        double f[4];
        Sap_FixedEndForces(l, r.wA, r.wB, f);
        EXPECT_NEAR(f[0], r.fI, 1e-12) << r.wA << " " << r.wB;
        EXPECT_NEAR(f[1], r.fJ, 1e-12) << r.wA << " " << r.wB;
        EXPECT_NEAR(f[2], r.mI, 1e-12) << r.wA << " " << r.wB;
        EXPECT_NEAR(f[3], r.mJ, 1e-12) << r.wA << " " << r.wB;
    }
    EXPECT_NEAR(Sap_TubeArea(2.0, 1.5), pi * (4.0 - 2.25) / 4, 1e-15);
}

class SapLineGroups : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // Two beams in a run (one on a missing node), a straight tube, a bend of radius 2 over a
        // chord of 2 (centre at distance sqrt(3) from the midpoint) and a bend of radius 0.5.
        std::string zeros;
        for (int k = 2; k < 17; ++k) zeros += " 0";
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
               "property 1 BEAM 1 100 833.3 833.3 0 1406\nproperty 2 TUBE 1 0.5 0.4\n"
               "property 3 CURVED_TUBE 1 0.5 0.4" +
               zeros + " 2\nproperty 4 CURVED_TUBE 1 0.5 0.4" + zeros +
               " 0.5\n"
               "node 1 0 0 0\nnode 2 2 0 0\nnode 3 4 0 0\nnode 4 6 0 0\nnode 5 8 0 0\nnode 6 10 0 0\nnode 9 4 0 0\n"
               "element 1 BEAM Line2 1 1 2 orient=0,0,1\n"
               "element 2 BEAM Line2 1 2 9 orient=0,0,1\n"
               "element 3 TUBE Line2 2 3 4 orient=0,0,1\n"
               "element 4 CURVED_TUBE Line2 3 4 5 orient=0,1,0\n"
               "element 5 CURVED_TUBE Line2 4 5 6 orient=0,1,0\n"
               "loadset 1 title=\"Line\"\n";
    }
};

TEST_F(SapLineGroups, FixedEndForcesPipesAndBends)
{
    // A uniform load of 3 per length along local direction 2 of beam 1 (length 2).
    LoadRecord l{};
    l.kind = 41;
    l.entity = 1;
    l.dir[0] = 2;
    l.value[0] = 3.0;
    l.value[1] = 3.0;
    ASSERT_TRUE(Db_Write(1, &l, 1));
    ASSERT_TRUE(Db_Delete(DBT_NODE, 9));  // beam 2 now names a node that does not exist
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.letters[SAP_KIND_PRESSURE] = 2;  // B
    const std::string deck = Deck(&o);
    EXPECT_EQ(deck.find("nan"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("NaN"), std::string::npos) << deck;
    // Only the written beam gets an orientation node: beam 2, left out, takes none, so the
    // numbers the nodes and the groups give agree.
    bool oneDummy = false;
    for (int32_t i = 1; i <= Msg_LineCount(); ++i) {
        char line[MSG_HISTORY_RECORD_SIZE] = {0};
        oneDummy = oneDummy ||
                   (Msg_ReadHistoryLine(i, line) &&
                    std::string(line).find("1 Dummy Node(s) Translated for Beam Orientations.") != std::string::npos);
    }
    EXPECT_TRUE(oneDummy);
    // Beam group: one element (beam 2 left out), one section, one fixed-end set, one material.
    EXPECT_NE(deck.find("\n    2    1    1    1    1\n"), std::string::npos) << deck;
    // -F along 2 = -wL/2 at both ends; about 3: -wL^2/12 at I, +wL^2/12 at J.
    EXPECT_NE(deck.find("\n    1        0.       -3.        0.        0.        0.       -1.\n"
                        "             0.       -3.        0.        0.        0.        1.\n"),
              std::string::npos)
        << deck;
    // The set number stands under letter B.
    EXPECT_NE(deck.find("\n    1    1    2    7    1    1    0    1    0    0000000000000       0\n"),
              std::string::npos)
        << deck;
    // Pipe group: three elements, one material, three sections; the first bend's centre lies
    // sqrt(3) from the chord's midpoint (7, 0, 0) along (v x c) x c, here -Y; the second bend
    // (radius 0.5 over a chord of 2) has no real centre and is written straight.
    EXPECT_NE(deck.find("\n   12    3    1    1    3\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n   1T    3    4    1    1        0.\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n   2B    4    5    1    2        0.\n        2.   CC        7. -1.732051        0.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n   3T    5    6    1    3        0.\n"), std::string::npos) << deck;
}

class SapSprings : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1\nproperty 1 SPRING 1 250\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
               "element 1 SPRING Line2 1 1 2\nelement 2 SPRING Line2 1 3 1\n"
               "constraintset 1\nconstraint 1 1 111111\nconstraint 1 2 111111\n";
    }
};

// Both ends fully fixed: the second node is node I and nothing is said; one fixed end: that end
// is node I, the other node N.
TEST_F(SapSprings, TheMoreFixedEndIsNodeI)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.constraintsOn = 1;
    o.constraintSet = 1;
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n    7    2\n        0.        0.        0.        1.\n"
                        "    1    2                   0    1    0        0.        0.      250.\n"
                        "    3    1                   0    1    0        0.        0.      250.\n"),
              std::string::npos)
        << deck;
}

class SapBeamChecks : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // Two beams of one run, of two materials; beam 2 carries an element temperature.
        return "material 1 E=210000 nu=0.3\nmaterial 2 E=70000 nu=0.33\n"
               "property 1 BEAM 1 100 833.3 833.3 0 1406\nproperty 2 BEAM 2 100 833.3 833.3 0 1406\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
               "element 1 BEAM Line2 1 1 2 orient=0,1,0\nelement 2 BEAM Line2 2 2 3 orient=0,1,0\n"
               "loadset 1\nload 1 temperature 1 20\n";
    }
};

// The tapered property, the second stress-free temperature and the element temperature are
// each said (the last two only with temperatures on); the beams are written all the same.
TEST_F(SapBeamChecks, TaperedPropertyStressFreeAndElementTemperatures)
{
    PropertyRecord p;
    ASSERT_TRUE(Db_Read(1, &p));
    p.optionA = 1;  // tapered
    ASSERT_TRUE(Db_Write(1, &p));
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(2, &m));
    m.value[51] = 20.0;  // stress-free temperature
    ASSERT_TRUE(Db_Write(2, &m));
    TemperatureRecord t{};
    t.temperature = 50.0;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, 2, &t, 1));
    const struct {
        bool temperatures;
        bool stressFree, elemental;
    } rows[] = {{true, true, true}, {false, false, false}};
    for (const auto& r : rows) {
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        o.temperatureOn = r.temperatures;
        o.temperatureSet = 1;
        const std::string deck = Deck(&o);
        const std::string said = Messages();
        EXPECT_NE(deck.find("\n    2    2    2    0    2\n"), std::string::npos) << deck;
        EXPECT_NE(said.find("Tapered Beam Property 1 not supported by Translator."), std::string::npos) << said;
        EXPECT_EQ(said.find("Tapered Beam Property 2"), std::string::npos) << said;
        EXPECT_EQ(said.find("Multiple Stress Free Temp") != std::string::npos, r.stressFree) << said;
        EXPECT_EQ(said.find("Elemental Temperatures not supported") != std::string::npos, r.elemental) << said;
    }
}

}  // namespace
