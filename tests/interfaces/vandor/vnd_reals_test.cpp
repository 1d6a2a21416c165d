// Real-constant cards of single property types: a stiffness matrix as 13 cards of its 12 by 12
// upper triangle, springs, a mass element refused off the global systems, and the comment switch.
#include <gtest/gtest.h>

#include <string>

#include "core/util/csys_transform.h"
#include "core/analysis_codes.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/vandor/vnd_write_fixture.h"

namespace {

class VndRealsTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        return "title \"Reals\"\nmaterial 1 E=1 nu=0.3\ncsys 5 rect 0 0 0 0 0 0\n"
               "property 1 STIFFNESS_MATRIX 0\nproperty 2 SPRING 0 7.5\nproperty 3 MASS 0\n"
               "node 1 0 0 0\nnode 2 0 0 0\nnode 3 1 0 0\n"
               "element 1 STIFFNESS_MATRIX Line2 1 1 2\nelement 2 SPRING Line2 2 2 3\n"
               "element 3 MASS Point1 3 3\n";
    }
};

TEST_F(VndRealsTest, StiffnessSpringAndMassCards)
{
    Edit<PropertyRecord>(DBT_PROPERTY, 1, [](PropertyRecord& p) {
        for (int r = 1; r <= 6; ++r)
            for (int c = r; c <= 6; ++c) p.value[6 * (r - 1) + c - 1] = 10 * r + c;
    });
    Edit<PropertyRecord>(DBT_PROPERTY, 2, [](PropertyRecord& p) { p.optionB = 1; });  // axial
    Edit<PropertyRecord>(DBT_PROPERTY, 3, [](PropertyRecord& p) { p.csys = 5; });
    const std::string text = Write(ATYPE_STATIC);
    size_t cards = 0;
    for (size_t at = text.find("RCONST,1,1,"); at != std::string::npos; at = text.find("RCONST,1,1,", at + 1)) ++cards;
    EXPECT_EQ(cards, 13u) << text;
    // Row 1: K11 .. K16, then the negated block -K11 .. -K16; row 7 starts at position 58.
    EXPECT_TRUE(Has(text, "RCONST,1,1,1,6,11.,12.,13.,14.,15.,16.\nRCONST,1,1,7,6,-11.,-12.,-13.,-14.,-15.,-16.\n"))
        << text;
    EXPECT_TRUE(Has(text, "RCONST,1,1,73,6,44.,45.,46.,55.,56.,66.\n")) << text;
    EXPECT_TRUE(Has(text, "EGROUP,2,SPRING,0\n")) << text;
    EXPECT_TRUE(Has(text, "RCONST,2,2,1,2,7.5,7.5\n")) << text;
    EXPECT_FALSE(Has(text, "EL,3,")) << text;
    EXPECT_TRUE(Has(Messages(), "Mass Element 3 not defined in Global Coordinate System.")) << Messages();
}

TEST_F(VndRealsTest, CommentSwitchLeavesOutBannerAndCommentLines)
{
    VndWriterHooks hooks{};
    hooks.skipComments = [] { return true; };
    hooks.writeModelNotes = [](void (*print)(const char*)) { print("Checked by the test"); };
    Vnd_InstallWriterHooks(hooks);
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_EQ(text.rfind("Checked by the test\nTITLE,Reals\n", 0), 0u) << text;
    EXPECT_FALSE(Has(text, "C*")) << text;
}

}  // namespace

namespace {

// A node whose output system is spherical: its second and third directions change places, the
// new third negated, for forces and for constraint labels.
class VndSphericalTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1 nu=0.3\nproperty 1 ROD 1 1.0\ncsys 5 sph 0 0 0 0 0 0\n"
               "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\n"
               "constraintset 1\nconstraint 1 2 010000\nloadset 1\nload 1 force 2 - 7 -\n";
    }
};

TEST_F(VndSphericalTest, SecondAndThirdDirectionsSwap)
{
    Edit<NodeRecord>(DBT_NODE, 2, [](NodeRecord& n) { n.outCsys = 5; });
    // 7 along the second direction of system 5, held as global components as every load is.
    Edit<LoadRecord>(
        DBT_LOAD, 1,
        [](LoadRecord& r) {
            r.csys = 5;
            Csys_NodeVectorToGlobal(5, 2, r.value);
        },
        1);
    const std::string text = Write(ATYPE_STATIC, {1}, [](VndWriteOptions* o) {
        o->constraintSet = 1;
        o->reactionForces = 0;
    });
    EXPECT_TRUE(Has(text, "ACTSET CS 5\nDND,2,UZ   0.0\n")) << text;
    EXPECT_TRUE(Has(text, "FND,2,FZ,-7.\n")) << text;
    EXPECT_FALSE(Has(text, "RFND")) << text;
}

}  // namespace
