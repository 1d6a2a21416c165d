// The universal file's beam cross sections: the turn between element and principal axes, judged
// by numpy; line-element properties written and read back through their elements, a tapered
// beam with its second section; and elements whose property nothing supplies.
#include <string>

#include "core/lists/entity_store.h"
#include "core/records/property_record.h"
#include "interfaces/unv/unv_section_shapes.h"
#include "tests/interfaces/unv/unv_fixture.h"
#include "tests/mesh/mesh_readback.h"

namespace {

// The tolerance is relative to b once |b| exceeds 1 and absolute below that, so b must be the
// reference value: at 1e-12, b = 30 allows 3e-11 and b = 0.5 allows 1e-12.
bool BsNear(double a, double b, double tol) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }

void BsNode(int32_t id, double x)
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = x;
    ASSERT_TRUE(Db_Write(id, &n));
}

// Element id spans nodes id and id + 1, so both must be written for it. The nodes differ only in
// x, which makes the Y orientation vector perpendicular to the axis.
void BsElement(int32_t id, int32_t type, int32_t property)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = TOPO_LINE2;
    e.property = property;
    e.node[0] = id;
    e.node[1] = id + 1;
    e.orient[1] = 1.0;
    ASSERT_TRUE(Db_Write(id, &e));
}

}  // namespace

TEST(SectionRotate, PrincipalValuesAndTheWayBack)
{
    SectionAxes s{};
    // The inertias 30, 12 and 7 must stay equal to the matrix in the numpy command below. The
    // nonzero product forces a real turn.
    s.a = 10, s.i1 = 30, s.i2 = 12, s.i12 = 7, s.ay = 6, s.az = 4, s.j = 3, s.offY = 0.5, s.offZ = -0.25;
    const double ys[4] = {1, -1, -1, 1}, zs[4] = {2, 2, -2, -2};
    for (int32_t k = 0; k < 4; ++k) s.y[k] = ys[k], s.z[k] = zs[k];
    const SectionAxes before = s;
    double angle = 0.0;
    // With 1 the call turns to the principal axes and stores the angle it used; the later call
    // with 0 needs that same angle to turn back.
    Section_RotateProperties(1, &angle, &s);
    EXPECT_NE(angle, 0.0);
    const std::string eig = MeshTest_Shell(
        "/usr/bin/python3 -c 'import numpy; print(\"%.17g %.17g\" % tuple(numpy.linalg.eigvalsh([[30, 7], [7, 12]])))'");
    double lo = 0, hi = 0;
    ASSERT_EQ(std::sscanf(eig.c_str(), "%lf %lf", &lo, &hi), 2) << eig;
    // eigvalsh returns its values in ascending order, whereas either inertia may be the larger
    // after the turn, hence min and max.
    EXPECT_TRUE(BsNear(std::min(s.i1, s.i2), lo, 1e-12)) << s.i1 << " " << s.i2 << " vs " << eig;
    EXPECT_TRUE(BsNear(std::max(s.i1, s.i2), hi, 1e-12)) << s.i1 << " " << s.i2 << " vs " << eig;
    EXPECT_NEAR(s.i12, 0.0, 1e-12);
    s.i12 = 0.0;  // the file holds no product about the principal axes
    Section_RotateProperties(0, &angle, &s);
    for (double SectionAxes::*m :
         {&SectionAxes::a, &SectionAxes::i1, &SectionAxes::i2, &SectionAxes::i12, &SectionAxes::ay, &SectionAxes::az,
          &SectionAxes::j, &SectionAxes::offY, &SectionAxes::offZ})
        EXPECT_TRUE(BsNear(s.*m, before.*m, 1e-12)) << s.*m << " vs " << before.*m;
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(s.y[k], ys[k], 1e-12) << k;
        EXPECT_NEAR(s.z[k], zs[k], 1e-12) << k;
    }
}

// A file's section angle of any size is taken into -180..180 as whole turns come off it, at once:
// 1e15 degrees took turns of 360 one at a time, and past 2^53 a turn no longer changed the angle.
TEST(SectionRotate, AnglesOfAnySizeComeIntoOneTurn)
{
    // Both ends of the range are kept with their sign: 540 - 360 = 180 and -540 + 360 = -180. For
    // 900.5 three turns come off, 900.5 - 1080 = -179.5; 1e15 leaves 280, which becomes -80.
    const struct {
        double in, out;
    } cases[] = {{540.0, 180.0}, {-540.0, -180.0}, {900.5, -179.5}, {-181.0, 179.0}, {1e15, -80.0}, {1e300, 0.0}};
    for (const auto& c : cases) {
        SectionAxes s{};
        s.i1 = 2, s.i2 = 1;
        double angle = c.in;
        Section_RotateProperties(0, &angle, &s);
        EXPECT_DOUBLE_EQ(angle, c.out) << c.in;
    }
}

TEST_F(UnvTest, LinePropertiesTravelAsCrossSections)
{
    for (int32_t i = 1; i <= 12; ++i) BsNode(i, i);
    struct Case {
        int32_t type, shape;
    };
    // A case's position plus one is the ID of both its property and its element, and the
    // comparison loop relies on this through cases[i - 1].
    const Case cases[] = {{ELEM_ROD, 0},  {ELEM_BAR, 1},  {ELEM_BEAM, 9},
                          {ELEM_BEAM, 0}, {ELEM_TUBE, 0}, {ELEM_CURVED_BEAM, 5}};
    int32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = c.type;
        p.optionB = static_cast<uint8_t>(c.shape);
        std::snprintf(p.title, sizeof p.title, "Section %d", id);
        double* v = p.value;
        // Most values scale with id, so a property returned under another's ID shows up: id 3 has
        // area 5.5 and inertias 9.75 and 4.5.
        v[0] = 2.5 + id, v[1] = 3.25 * id, v[2] = 1.5 * id, v[4] = 0.75 * id, v[5] = 2.0, v[6] = 1.5;
        // For a tube these two are the outer and inner diameters; the general values for id 5, 7.5
        // and 16.25, would put the inner one outside the outer.
        if (c.type == ELEM_TUBE) v[0] = 2.0, v[1] = 1.0;
        if (c.type == ELEM_BEAM) {
            v[3] = 0.4 * id;  // a product of inertia: the file turns to principal axes
            v[16] = 0.1, v[17] = -0.2, v[18] = 0.05;
            // Runs -1, 2, -3 up to 8 at index 15, so a swapped pair or a lost sign cannot go
            // unnoticed.
            for (int32_t k = 8; k <= 15; ++k) v[k] = (k % 2 ? 1.0 : -1.0) * (k - 7);
        }
        if (c.shape == 9) {
            v[40] = 10, v[41] = v[42] = 6, v[43] = v[44] = 1, v[45] = 0.5;
            p.optionA = 1;  // tapered
            v[20] = 1.5, v[21] = 2.5, v[22] = 1.25, v[24] = 0.5, v[25] = 1.0, v[26] = 0.75;
        }
        if (c.shape == 1) v[40] = 3, v[41] = 2;
        if (c.shape == 5) v[40] = 0.5;
        ASSERT_TRUE(Db_Write(id, &p));
        // The curved beam property is carried by a plain beam element, so here element and
        // property types differ.
        BsElement(id, c.type == ELEM_CURVED_BEAM ? ELEM_BEAM : c.type, id);
    }
    const std::string text = WriteModel("sections.unv");
    ASSERT_NE(text.find("\r\n   776\r\n"), std::string::npos);
    std::vector<PropertyRecord> before(id + 1);
    // The reference copies must be taken before the properties are deleted below; slot 0 stays
    // unused so that the index is the ID.
    for (int32_t i = 1; i <= id; ++i) ASSERT_TRUE(Db_Read(i, &before[i]));
    ClearModel();
    Db_DeleteAllSets(DBT_PROPERTY);
    ASSERT_TRUE(Unv_ReadFile(File("sections.unv").c_str()));
    for (int32_t i = 1; i <= id; ++i) {
        const Case& c = cases[i - 1];
        PropertyRecord after{};
        ASSERT_TRUE(Db_Read(i, &after)) << i;
        const double* b = before[i].value;
        const double* a = after.value;
        if (c.type == ELEM_TUBE) {
            EXPECT_TRUE(BsNear(a[0], b[0], 1e-7) && BsNear(a[1], b[1], 1e-7)) << i;
            continue;
        }
        EXPECT_TRUE(BsNear(a[0], b[0], 1e-6)) << i << " area " << a[0];
        EXPECT_TRUE(BsNear(a[4], b[4], 1e-6)) << i << " J " << a[4];
        // A rod is held only to its area and J; the other values it was given are not compared.
        if (c.type == ELEM_ROD) continue;
        // Index 3 is the product of inertia, taken out by the turn to principal axes and restored
        // by the turn back: 1.2 for id 3, zero for the bar.
        for (int32_t k : {1, 2, 3, 5, 6})
            EXPECT_NEAR(a[k], b[k], 1e-6 * std::max(1.0, std::fabs(b[k]))) << i << " " << k;
        if (c.type == ELEM_BEAM)
            for (int32_t k = 8; k <= 18; ++k)
                EXPECT_NEAR(a[k], b[k], 1e-6 * std::max(1.0, std::fabs(b[k]))) << i << " " << k;
        EXPECT_EQ(after.optionB, before[i].optionB) << i;
        for (int32_t k = 40; k <= 45; ++k) EXPECT_NEAR(a[k], b[k], 1e-6) << i << " dimension " << k;
        EXPECT_EQ(after.optionA != 0, before[i].optionA != 0) << i << " tapered";
        // These six values are positive, so the tolerance needs no fabs; index 23 was not set
        // above and is not compared.
        if (before[i].optionA != 0)
            for (int32_t k : {20, 21, 22, 24, 25, 26})
                EXPECT_NEAR(a[k], b[k], 1e-6 * std::max(1.0, b[k])) << i << " " << k;
    }
    // The bar comes back as a beam through its table.
    PropertyRecord bar{};
    ASSERT_TRUE(Db_Read(2, &bar));
    EXPECT_EQ(bar.propType, ELEM_BEAM);
}
