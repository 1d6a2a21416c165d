// Material orientation of planar elements: the setting's modes on a unit quad, a cylindrical
// coordinate direction, the perpendicular case and the store applying the setting.
#include <cmath>
#include <string>

#include "core/db/db.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_orientation.h"
#include "entities/elements/elem_store.h"
#include "entity_fixture.h"

namespace {

// Checks the angle between an element's first edge and the configured material direction, first by
// calling Elem_MaterialOrientation directly and then through Elem_Store. The fixture makes a unit
// quad at the origin from nodes 1 to 4 and the same square moved 5 along X from nodes 5 to 8. The
// orientation setting is held outside the element record, so a test calls Set first, then passes a
// copy of quad and reads the angle and flag back from that copy.
class OrientationTest : public EntityTest {
protected:
    ElementRecord quad{};
    void SetUp() override
    {
        EntityTest::SetUp();
        InstallHooks();
        Node(1, 0, 0, 0);
        Node(2, 1, 0, 0);
        Node(3, 1, 1, 0);
        Node(4, 0, 1, 0);
        Node(5, 5, 0, 0);
        Node(6, 6, 0, 0);
        Node(7, 6, 1, 0);
        Node(8, 5, 1, 0);
        quad.elemType = ELEM_PLATE;
        quad.topology = TOPO_QUAD4;
        quad.node[0] = 1;
        quad.node[1] = 2;
        quad.node[2] = 3;
        quad.node[3] = 4;
    }
    // Arguments a mode does not use default to zero. The brace list is positional, so its order
    // must follow the field order of MaterialOrientationSetting.
    static void Set(int16_t mode, double vx, double vy, double vz, int16_t axis = 0, int32_t csys = 0, double angle = 0)
    {
        MaterialOrientationSetting s{mode, {vx, vy, vz}, axis, csys, angle};
        Elem_SetOrientationSetting(s);
    }
};

TEST_F(OrientationTest, ModesGiveTheAngleFromTheFirstEdge)
{
    const double degrees = 180.0 / 3.14159265358979323846;
    struct Case {
        const char* name;
        int16_t mode;
        double v[3];
        int16_t axis;
        int32_t csys;
        double angle;
        bool onOuterQuad;
        double expected;
        uint8_t flag;
    } cases[] = {
        {"vector along Y", ORIENT_VECTOR, {0, 1, 0}, 0, 0, 0, false, 90, 1},
        {"vector along -Y", ORIENT_VECTOR, {0, -1, 0}, 0, 0, 0, false, -90, 1},
        {"vector along -X", ORIENT_VECTOR, {-1, 0, 0}, 0, 0, 0, false, 180, 1},
        {"vector out of plane and along X", ORIENT_VECTOR, {1, 0, 5}, 0, 0, 0, false, 0, 1},
        {"angle value 0", ORIENT_ANGLE, {0, 0, 0}, 0, 0, 0, false, 0, 1},
        {"angle value 30", ORIENT_ANGLE, {0, 0, 0}, 0, 0, 30, false, 30, 1},
        {"none", ORIENT_NONE, {0, 0, 0}, 0, 0, 0, false, 0, 0},
        {"cylindrical theta", ORIENT_COORD, {0, 0, 0}, 1, 1, 0, true, 90 + std::atan2(0.5, 5.5) * degrees, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.mode, c.v[0], c.v[1], c.v[2], c.axis, c.csys, c.angle);
        ElementRecord r = quad;
        // Nodes 5 to 8 are consecutive, in the same winding as the inner quad. The centre of this
        // quad is (5.5, 0.5), where the radius leans atan2(0.5, 5.5), about 5.19 degrees, so the
        // theta direction lies at about 95.19 degrees from the first edge.
        if (c.onOuterQuad)
            for (int k = 0; k < 4; ++k) r.node[k] = 5 + k;
        // Values no case expects, so a call that returned true without writing both fields would
        // fail, including the "none" case, which must write zeros.
        r.orient[0] = 77;
        r.materialAngleSet = 9;
        ASSERT_TRUE(Elem_MaterialOrientation(1, &r, true));
        EXPECT_NEAR(r.orient[0], c.expected, 1e-9);
        EXPECT_EQ(r.materialAngleSet, c.flag);
    }
}

TEST_F(OrientationTest, PerpendicularDirectionClearsTheAngleWithAMessage)
{
    // Z is the normal of the quad, so nothing of the direction is left in its plane. The call
    // still returns true, but clears the old angle 12 and its flag.
    Set(ORIENT_VECTOR, 0, 0, 1);
    ElementRecord r = quad;
    r.orient[0] = 12;
    r.materialAngleSet = 1;
    const int32_t before = Msg_LineCount();
    ASSERT_TRUE(Elem_MaterialOrientation(4, &r, true));
    EXPECT_EQ(r.orient[0], 0.0);
    EXPECT_EQ(r.materialAngleSet, 0);
    ASSERT_EQ(Msg_LineCount(), before + 1);
    EXPECT_EQ(Line(Msg_LineCount()),
              "Material orientation not set for Element 4. Specified direction is perpendicular to this Element.");
    // Unannounced: no message. Missing nodes and non-planar topologies leave the record alone.
    ASSERT_TRUE(Elem_MaterialOrientation(4, &r, false));
    EXPECT_EQ(Msg_LineCount(), before + 1);
    // Node 99 does not exist. The direction goes back to Y, which lies in the plane, so the
    // refusal below can only come from the missing node, and the old angle 5 must survive it.
    r.node[1] = 99;
    r.orient[0] = 5;
    Set(ORIENT_VECTOR, 0, 1, 0);
    EXPECT_FALSE(Elem_MaterialOrientation(4, &r, true));
    EXPECT_EQ(r.orient[0], 5.0);
    // Starts again from the intact quad, so the topology is the one thing wrong with the record.
    r = quad;
    r.topology = TOPO_BRICK8;
    EXPECT_FALSE(Elem_MaterialOrientation(4, &r, true));
}

TEST_F(OrientationTest, StoreAppliesTheSettingOnceInstalled)
{
    // Sets the hooks in force once more before the orientation is installed; writeRecord is still
    // there afterwards only if installing leaves the other hooks in place.
    EntityHooks h = *Entities_Hooks();
    Entities_SetHooks(&h);
    Elem_InstallMaterialOrientation();
    ASSERT_NE(Entities_Hooks()->writeRecord, nullptr) << "installing keeps the other hooks";
    Set(ORIENT_ANGLE, 0, 0, 0, 0, 0, 30);
    ElementRecord r = quad;
    ASSERT_TRUE(Elem_Store(10, &r, true, false));
    ElementRecord back;
    ASSERT_TRUE(Get(DBT_ELEMENT, 1, 10, &back));
    EXPECT_EQ(back.orient[0], 30.0);
    EXPECT_EQ(back.materialAngleSet, 1);
    // A new Tria6 while the mode is none: angle and flag 0.
    Set(ORIENT_NONE, 0, 0, 0);
    ElementRecord t{};
    t.elemType = ELEM_PLATE_PARABOLIC;
    t.topology = TOPO_TRIA6;
    t.node[0] = 1;
    t.node[1] = 2;
    t.node[2] = 3;
    // Stale values on purpose: with mode none the store still applies the setting and overwrites
    // them with 0.
    t.orient[0] = 8;
    t.materialAngleSet = 1;
    ASSERT_TRUE(Elem_Store(11, &t, true, false));
    ASSERT_TRUE(Get(DBT_ELEMENT, 1, 11, &back));
    EXPECT_EQ(back.orient[0], 0.0);
    EXPECT_EQ(back.materialAngleSet, 0);
}

}  // namespace
