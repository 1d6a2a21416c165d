// Membrane (type 3) and two-dimensional (type 4) groups: a triangle repeats node K in the L field,
// plane strain and axisymmetric elements form separate groups, a plane element whose normal points
// against +X is written with its nodes reversed while the model keeps its own order; a plate's
// pressures given at its corners are written as their mean.
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

class SapPlanarGroups : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.25 rho=2 alpha=1e-05\n"
               "property 1 MEMBRANE 1 0.1\nproperty 2 PLANE_STRAIN 1 0.2\nproperty 3 AXISYMMETRIC 1\n"
               "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 1 1\nnode 4 0 0 1\n"
               "element 1 MEMBRANE Tria3 1 1 2 3\n"
               "element 2 PLANE_STRAIN Quad4 2 1 4 3 2\n"
               "element 3 AXISYMMETRIC Quad4 3 1 2 3 4\n";
    }
};

TEST_F(SapPlanarGroups, TrianglesPlaneKindsAndReversedNormals)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n    3    1    1    1    0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1    1    2    3    3    1        0.        0.    0    0       0.1\n"),
              std::string::npos)
        << deck;
    // Plane strain: kind 1, nodes reversed (3 4 1 2); axisymmetric: kind 0, thickness 0.
    EXPECT_NE(deck.find("\n    4    1    1    1    1    0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    4    1    1    1    0    0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1    3    4    1    2    1        0.        0.    0    0       0.2\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n    1    1    2    3    4    1        0.        0.    0    0        0.\n"),
              std::string::npos)
        << deck;
    EXPECT_EQ(o.normalsReversed, 1);
    EXPECT_NE(Messages().find("Some element normals were swapped to conform to analysis program conventions."),
              std::string::npos)
        << Messages();
    ElementRecord e;
    ASSERT_TRUE(Db_Read(2, &e));
    EXPECT_EQ(e.node[1], 4);  // the model keeps its order
    // Four case factor cards per planar group: X, Y, Z accelerations under A, B, C.
    EXPECT_NE(deck.find("\n        0.        0.        1.        0.        0.\n"
                        "        0.        0.        0.        1.        0.\n"
                        "        0.        0.        0.        0.        1.\n"
                        "        0.        0.        0.        0.        0.\n"),
              std::string::npos)
        << deck;
}

class SapPlatePressure : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.3\nproperty 1 PLATE 1 0.5\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nloadset 1\n";
    }
};

// The one pressure of a plate's card: corner pressures 1, 2, 3 and 6 give their mean 3 (and the
// message that they were averaged); 5 on the top and 2 on the bottom give 3; a pressure on an edge
// (face 3) is said to be left out.
TEST_F(SapPlatePressure, OnePressurePerPlate)
{
    struct Pressure {
        int32_t face;
        bool corners;
        double values[4];
    };
    const struct {
        std::vector<Pressure> loads;
        const char* written;
        const char* said;
    } rows[] = {
        {{{1, true, {1, 2, 3, 6}}}, "3.", "Corner Pressures on Element 1 Not Supported by Translator."},
        {{{1, false, {5}}, {2, false, {2}}}, "3.", nullptr},
        {{{3, false, {4}}}, "0.", "Pressure not supported on Face 3 of Element 1."},
    };
    for (const auto& r : rows) {
        for (int32_t id : Db_Ids(DBT_LOAD, 1)) ASSERT_TRUE(Db_Delete(DBT_LOAD, id, 1));
        int32_t id = 0;
        for (const Pressure& p : r.loads) {
            LoadRecord l{};
            l.kind = LOAD_PRESSURE;
            l.entity = 1;
            l.dir[0] = static_cast<uint8_t>(p.face);
            l.option[0] = p.corners ? 1 : 0;
            for (int32_t k = 0; k < 4; ++k) l.value[k] = p.values[k];
            ASSERT_TRUE(Db_Write(++id, &l, 1));
        }
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        o.pressureOn = 1;
        o.pressureSet = 1;
        o.letters[SAP_KIND_PRESSURE] = 1;
        const std::string deck = Deck(&o);
        const std::string card = std::string("\n    1    1    2    3    4    0    1    0       0.5") +
                                 std::string(10 - std::string(r.written).size(), ' ') + r.written +
                                 "        0.        0.\n";
        EXPECT_NE(deck.find(card), std::string::npos) << r.written << deck;
        if (r.said != nullptr) EXPECT_NE(Messages().find(r.said), std::string::npos) << Messages();
        else EXPECT_EQ(Messages().find("Pressure"), std::string::npos) << Messages();
    }
}

class SapMembraneSets : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.25\nproperty 1 MEMBRANE 1 0.1\n"
               "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 1 1\nnode 4 0 0 1\n"
               "element 1 MEMBRANE Quad4 1 1 2 3 4\nelement 2 MEMBRANE Quad4 1 1 2 3 4\n"
               "element 3 MEMBRANE Quad4 1 1 2 3 4\n";
    }
};

// Material sets of a membrane group: an orthotropic material at angles 10, 10 and 10 + 1e-7 gives
// two sets (equal angles share one); an isotropic one gives one set whatever the angles.
TEST_F(SapMembraneSets, EqualAnglesShareASet)
{
    const double angles[3] = {10.0, 10.0, 10.0 + 1e-7};
    for (int32_t id = 1; id <= 3; ++id) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        e.materialAngleSet = 1;
        e.orient[0] = angles[id - 1];
        ASSERT_TRUE(Db_Write(id, &e));
    }
    const struct {
        int32_t matlType;
        const char* control;
    } rows[] = {{MATL_ORTHO_2D, "\n    3    3    2    1    0\n"}, {MATL_ISOTROPIC, "\n    3    3    1    1    0\n"}};
    for (const auto& r : rows) {
        MaterialRecord m;
        ASSERT_TRUE(Db_Read(1, &m));
        m.matlType = r.matlType;
        ASSERT_TRUE(Db_Write(1, &m));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        const std::string deck = Deck(&o);
        EXPECT_NE(deck.find(r.control), std::string::npos) << r.matlType << deck;
    }
}

}  // namespace
