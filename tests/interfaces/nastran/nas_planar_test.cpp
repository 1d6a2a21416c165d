// The planar-model check: plane rotations are proper and pairwise inverse, DOF codes follow the
// rotated axes, the model plane comes from the first three non-collinear nodes, and the flip moves
// nodes and constraints.
#include <cmath>
#include <cstring>

#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "interfaces/nastran/nas_planar.h"
#include "tests/interfaces/nastran/nas_fixture.h"

namespace {

TEST(NasPlanarRotation, ProperRotationsInversePairsAndDofMaps)
{
    const double units[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int from = 1; from <= 3; ++from) {
        for (int to = 1; to <= 3; ++to) {
            double m[3][3];
            for (int k = 0; k < 3; ++k) {
                double v[3] = {units[k][0], units[k][1], units[k][2]};
                Nas_RotateTriple(from, to, v);
                for (int i = 0; i < 3; ++i) m[i][k] = v[i];
                // The DOF code of an axis becomes the code of the axis it is carried onto.
                const int axis = std::fabs(v[0]) > 0.5 ? 0 : std::fabs(v[1]) > 0.5 ? 1 : 2;
                EXPECT_EQ(Nas_RotateDofCode(from, to, 0, k + 1), axis + 1) << from << "->" << to;
                EXPECT_EQ(Nas_RotateDofCode(from, to, 0, k + 4), axis + 4) << from << "->" << to;
                double back[3] = {v[0], v[1], v[2]};
                Nas_RotateTriple(to, from, back);
                for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], units[k][i]) << from << "<->" << to;
            }
            const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            EXPECT_EQ(det, 1.0) << from << "->" << to;
        }
    }
    double p[3] = {5, 2, 0};
    Nas_RotateTriple(3, 2, p);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 2);
}

class NasPlanarModelTest : public NasModelTest {
protected:
    void SetUp() override
    {
        // Axisymmetric quads in the XY plane; node 1 collinear start so node 4 decides the plane.
        OpenModel("material 1 E=1000 nu=0.3\nproperty 1 AXISYMMETRIC 1\n"
                  "node 1 5 2 0\nnode 2 6 2 0\nnode 3 7 2 0\nnode 4 6 3 0\nnode 5 5 3 0\n"
                  "element 1 AXISYMMETRIC Quad4 1 1 2 4 5\n"
                  "constraintset 1\nconstraint 1 1 010100\n");
    }
};

TEST_F(NasPlanarModelTest, PlaneFromFirstNonCollinearNodesAndFlip)
{
    EXPECT_EQ(Nas_FindModelPlane(), 3);
    ASSERT_TRUE(Nas_FlipModel(3, 2, false, false, 1.0));
    NodeRecord n;
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &n));
    EXPECT_EQ(n.x, 5);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 2);
    EXPECT_EQ(Nas_FindModelPlane(), 2);
    // TY and RX from plane 3 to plane 2: Y goes to Z, X stays.
    NodalConstraintRecord c;
    key = 1;
    ASSERT_TRUE(Db_Read(key, &c, 1));
    const uint8_t want[6] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.dof[i] != 0, want[i] != 0) << i;
}

TEST_F(NasPlanarModelTest, MaterialAngleExportAndImportAreInverse)
{
    ASSERT_TRUE(Nas_FlipModel(3, 2, false, false, 1.0));
    ElementRecord e;
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &e));
    const double a[3] = {1, 0, 0}, s[3] = {0, 0, 1}, r[3] = {0, -1, 0};
    e.materialAngleSet = 1;
    e.orient[0] = 30.0;
    const double deck = Nas_ExportMaterialAngle(&e, a, s, r);
    EXPECT_NEAR(Nas_ImportMaterialAngle(&e, deck, a, s, r), 30.0, 1e-9);
    e.materialAngleSet = 0;
    EXPECT_NEAR(Nas_ExportMaterialAngle(&e, a, s, r), 0.0, 1e-9);  // first edge along +X
    EXPECT_EQ(e.orient[0], 0.0);
}

// Forced normals: after the flip into the XZ plane every axisymmetric element's normal points
// along -Y; an element that already did keeps its node order, the other is reversed, and the
// edge load on the reversed element stays on the same two nodes and the pressure on its face.
class NasForcedNormalsTest : public NasModelTest {
protected:
    void SetUp() override
    {
        OpenModel("material 1 E=1000 nu=0.3\nproperty 1 AXISYMMETRIC 1\n"
                  "node 1 5 2 0\nnode 2 6 2 0\nnode 4 6 3 0\nnode 5 5 3 0\n"
                  "node 6 7 2 0\nnode 7 7 3 0\n"
                  "element 1 AXISYMMETRIC Quad4 1 1 2 4 5\n"
                  "element 2 AXISYMMETRIC Quad4 1 2 4 7 6\n"
                  "loadset 1\n");
    }
    static ElementRecord Element(int32_t id)
    {
        ElementRecord e{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &e));
        return e;
    }
    static void PutFaceLoad(int32_t id, int32_t kind, int32_t element, int32_t face)
    {
        LoadRecord l{};
        l.kind = kind;
        l.entity = element;
        l.dir[0] = static_cast<uint8_t>(face);
        l.value[0] = 1.0;
        int32_t key = id;
        ASSERT_TRUE(Db_Write(key, &l, 1));
    }
    static LoadRecord Load(int32_t id)
    {
        LoadRecord l{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &l, 1));
        return l;
    }
    static double NormalY(const ElementRecord& e)
    {
        NodeRecord n[3];
        for (int i = 0; i < 3; ++i) {
            int32_t key = e.node[i];
            EXPECT_TRUE(Db_ReadAs(DBT_NODE, key, &n[i]));
        }
        const double a[3] = {n[1].x - n[0].x, n[1].y - n[0].y, n[1].z - n[0].z};
        const double b[3] = {n[2].x - n[0].x, n[2].y - n[0].y, n[2].z - n[0].z};
        return a[2] * b[0] - a[0] * b[2];
    }
};

TEST_F(NasForcedNormalsTest, ReversedElementsKeepTheirLoadsOnTheSameNodes)
{
    // Element 2 runs the other way round: its normal is -Z now and +Y after the flip.
    PutFaceLoad(1, 42, 2, 1);  // pressure on the face
    PutFaceLoad(2, 41, 2, 4);  // edge 4 of element 2 runs from node 4 to node 7
    const ElementRecord before1 = Element(1);
    ASSERT_TRUE(Nas_FlipModel(3, 2, true, false, 1.0));
    const ElementRecord after1 = Element(1), after2 = Element(2);
    EXPECT_EQ(std::memcmp(before1.node, after1.node, sizeof before1.node), 0);
    EXPECT_LT(NormalY(after1), 0);
    EXPECT_LT(NormalY(after2), 0);
    EXPECT_EQ(Load(1).dir[0], 2);
    const int32_t edge = Load(2).dir[0];
    ASSERT_GE(edge, 3);
    ASSERT_LE(edge, 6);
    const int32_t a = after2.node[edge - 3], b = after2.node[(edge - 2) % 4];
    EXPECT_TRUE((a == 4 && b == 7) || (a == 7 && b == 4)) << a << " " << b;
}

TEST_F(NasForcedNormalsTest, WithoutForcedNormalsNodeOrderStays)
{
    const ElementRecord before = Element(2);
    ASSERT_TRUE(Nas_FlipModel(3, 2, false, false, 1.0));
    const ElementRecord after = Element(2);
    EXPECT_EQ(std::memcmp(before.node, after.node, sizeof before.node), 0);
    EXPECT_GT(NormalY(after), 0);
}

}  // namespace
