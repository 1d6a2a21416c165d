// Record defaults and the point, curve and node stores: what each store writes, which counters it
// raises, and the creators of curves from positions.
#include <cstring>
#include <vector>

#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/load_record.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"
#include "tests/core/lists/lists_fixture.h"

namespace {

class EntityStoreTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ModelHeader* h = Db_Header();
        for (int32_t t = 0; t < MODEL_HEADER_TYPES; ++t) {
            h->defaultColor[t] = static_cast<uint16_t>(100 + t);
            h->defaultSubKind[t] = static_cast<uint8_t>(t % 5);
        }
        h->activeId[DBT_LAYER] = 7;
        h->activeId[DBT_CSYS] = 4;
        h->activeId[DBT_MATERIAL] = 12;
        h->nodeOutputCsys = 5;
        h->nodeKind = 2;
        for (int i = 0; i < 6; ++i) h->nodePermConstraint[i] = static_cast<uint8_t>(i & 1);
    }
    static int32_t Counter(int32_t type, int32_t id, int32_t counter)
    {
        int32_t c[7] = {};
        Db_ReadBytes(type, id, c, sizeof c, 1);
        return c[counter];
    }
};

template <typename T> uint32_t At(const std::vector<uint8_t>& b, size_t offset)
{
    T v;
    memcpy(&v, b.data() + offset, sizeof v);
    return static_cast<uint32_t>(v);
}

struct DefaultCase {
    int32_t type;
    size_t colorAt;   // 16-bit colour
    int32_t colorOf;  // the type whose default colour it takes
    size_t layerAt;   // 32-bit layer
    int32_t kindAt;   // -1 none; else sub-kind offset
    bool kindByte;
};

TEST_F(EntityStoreTest, InitRecordFillsColourLayerAndKindOfEveryType)
{
    const DefaultCase cases[] = {
        {DBT_POINT, offsetof(PointRecord, color), DBT_POINT, offsetof(PointRecord, layer), -1, false},
        {DBT_CURVE, offsetof(CurveRecord, color), DBT_CURVE, offsetof(CurveRecord, layer), 160, false},
        {DBT_SURFACE, offsetof(SurfaceRecord, color), DBT_SURFACE, offsetof(SurfaceRecord, layer), 112, false},
        {DBT_VOLUME, offsetof(VolumeRecord, color), DBT_VOLUME, offsetof(VolumeRecord, layer), 64, false},
        {DBT_NODE, offsetof(NodeRecord, color), DBT_NODE, offsetof(NodeRecord, layer), -1, false},
        {DBT_ELEMENT, offsetof(ElementRecord, color), DBT_ELEMENT, offsetof(ElementRecord, layer), 16, false},
        {DBT_CSYS, offsetof(CsysRecord, color), DBT_CSYS, offsetof(CsysRecord, layer), 88, true},
        {DBT_MATERIAL, offsetof(MaterialRecord, color), DBT_MATERIAL, offsetof(MaterialRecord, layer), 4, false},
        {DBT_PROPERTY, offsetof(PropertyRecord, color), DBT_PROPERTY, offsetof(PropertyRecord, layer), 376, false},
        {DBT_LOAD, 136, DBT_LOAD_SET, 64, -1, false},
        {DBT_GEOM_LOAD, 136, DBT_LOAD_SET, 64, -1, false},
        {DBT_NODAL_TEMP, 16, DBT_LOAD_SET, 20, -1, false},
        {DBT_ELEM_TEMP, 16, DBT_LOAD_SET, 20, -1, false},
        {DBT_CONSTRAINT, 8, DBT_CONSTRAINT, 12, -1, false},
        {DBT_CONSTRAINT_EQ, 910, DBT_CONSTRAINT_EQ, 912, -1, false},
        {DBT_SOLID, 10, DBT_SOLID, 12, -1, false},
        {DBT_CONTACT_SEGMENT, 18, DBT_CONTACT_SEGMENT, 20, -1, false},
    };
    for (const DefaultCase& c : cases) {
        std::vector<uint8_t> rec(static_cast<size_t>(Db_RecordSize(c.type)), 0xAB);
        Ent_InitRecord(c.type, rec.data());
        EXPECT_EQ(At<uint16_t>(rec, c.colorAt), 100u + c.colorOf) << "type " << c.type;
        EXPECT_EQ(At<int32_t>(rec, c.layerAt), 7u) << "type " << c.type;
        if (c.kindAt >= 0) {
            uint32_t kind = c.kindByte ? At<uint8_t>(rec, c.kindAt) : At<int32_t>(rec, c.kindAt);
            EXPECT_EQ(kind, static_cast<uint32_t>(c.type % 5)) << "type " << c.type;
        }
        // Nothing else is left over from the buffer's old bytes.
        for (size_t i = 0; i < rec.size(); ++i) ASSERT_NE(rec[i], 0xAB) << "type " << c.type << " byte " << i;
    }
}

TEST_F(EntityStoreTest, InitRecordFillsReferencesAndMarkers)
{
    PointRecord p;
    Ent_InitRecord(DBT_POINT, &p);
    EXPECT_EQ(p.defCsys, 4);
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    EXPECT_EQ(n.defCsys, 4);
    EXPECT_EQ(n.outCsys, 5);
    EXPECT_EQ(n.nodeKind, 0);  // only a brand-new node takes kind and flags
    EXPECT_EQ(n.permConstraint[1], 0);
    Ent_InitNewRecord(DBT_NODE, &n);
    EXPECT_EQ(n.nodeKind, 2);
    EXPECT_EQ(n.permConstraint[1], 1);
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    EXPECT_EQ(c.refCsys, 4);
    PropertyRecord pr;
    Ent_InitRecord(DBT_PROPERTY, &pr);
    EXPECT_EQ(pr.material, 12);

    OutputSetRecord os;
    Ent_InitRecord(DBT_OUTPUT_SET, &os);
    EXPECT_EQ(os.sourceCode, 1);
    EXPECT_EQ(os.analysisType, 0);
    OutputVectorRecord ov;
    Ent_InitRecord(DBT_OUTPUT_VECTOR, &ov);
    EXPECT_FLOAT_EQ(ov.absMax, -9.99e30f);
    EXPECT_FLOAT_EQ(ov.maxValue, -9.99e30f);
    EXPECT_FLOAT_EQ(ov.minValue, 9.99e30f);

    std::vector<uint8_t> hidden(static_cast<size_t>(Db_RecordSize(64)), 0);
    Ent_InitRecord(64, hidden.data());
    float lo, hi;
    memcpy(&lo, hidden.data() + 40, 4);
    memcpy(&hi, hidden.data() + 52, 4);
    EXPECT_EQ(lo, 3.4028235e38f);
    EXPECT_EQ(hi, -3.4028235e38f);

    // Types outside 3 to 64 are only cleared.
    std::vector<uint8_t> bits(4, 0xFF);
    Ent_InitRecord(78, bits.data());
    EXPECT_EQ(bits, std::vector<uint8_t>(4, 0));
}

TEST_F(EntityStoreTest, InitCurveMakesItsKindTheDefault)
{
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_SPLINE, 1, 2, 3, 4, 0);
    EXPECT_EQ(c.kind, CURVE_SPLINE);
    EXPECT_EQ(c.point[3], 4);
    EXPECT_EQ(Db_Header()->defaultSubKind[DBT_CURVE], CURVE_SPLINE);
}

TEST_F(EntityStoreTest, StorePointRaisesCsysAndPropertyCounters)
{
    Make(DBT_CSYS, {4});
    Make(DBT_PROPERTY, {9});
    PointRecord p;
    Ent_InitPoint(&p, 1, 2, 3);
    p.meshProperty = 9;
    ASSERT_TRUE(Ent_StorePoint(1, &p, true, true));
    EXPECT_EQ(Counter(DBT_CSYS, 4, 5), 1);
    EXPECT_EQ(Counter(DBT_PROPERTY, 9, 0), 1);
    EXPECT_EQ(Db_Header()->lastPosition[2], 3.0);
    EXPECT_NE(LastLine().find(" 1 Created."), std::string::npos) << LastLine();

    // Built-in system 0 and property 0 raise nothing and do not fail.
    PointRecord q;
    Ent_InitPoint(&q, 7, 8, 9);
    q.defCsys = 0;
    ASSERT_TRUE(Ent_StorePoint(2, &q, false, false));
    EXPECT_EQ(Db_Header()->lastPosition[2], 3.0);
    EXPECT_EQ(Counter(DBT_CSYS, 4, 5), 1);

    EXPECT_FALSE(Ent_StorePoint(0, &q, false, false));  // a failed write raises nothing
    EXPECT_EQ(Counter(DBT_CSYS, 4, 5), 1);
}

TEST_F(EntityStoreTest, StoreNodeRaisesBothCoordinateSystems)
{
    Make(DBT_CSYS, {4, 5});
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = 4;
    ASSERT_TRUE(Ent_StoreNode(10, &n, false));
    EXPECT_EQ(Counter(DBT_CSYS, 4, 1), 1);
    EXPECT_EQ(Counter(DBT_CSYS, 5, 1), 1);
    EXPECT_EQ(Db_Header()->lastPosition[0], 4.0);
    NodeRecord back;
    ASSERT_TRUE(Get(DBT_NODE, 1, 10, &back));
    EXPECT_EQ(memcmp(&back, &n, sizeof n), 0);
}

TEST_F(EntityStoreTest, StoreCurveCountsItsPointsAndReleaseUndoesIt)
{
    Make(DBT_POINT, {1, 2, 3});
    Make(DBT_PROPERTY, {6});
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_LINE, 1, 2, 0, 0, 0);
    c.meshProperty = 6;
    ASSERT_TRUE(Ent_StoreCurve(1, &c, nullptr, false));
    EXPECT_EQ(Counter(DBT_POINT, 1, 1), 1);
    EXPECT_EQ(Counter(DBT_POINT, 2, 1), 1);
    EXPECT_EQ(Counter(DBT_PROPERTY, 6, 0), 1);

    // A B-spline counts its control points, a point named twice twice.
    CurveRecord b;
    Ent_InitCurve(&b, CURVE_BSPLINE, 0, 0, 0, 0, 0);
    BsplineRecord s{};
    s.order = 2;
    s.count = 3;
    s.point[0] = 3;
    s.point[1] = 2;
    s.point[2] = 3;
    ASSERT_TRUE(Ent_StoreCurve(2, &b, &s, false));
    EXPECT_EQ(Counter(DBT_POINT, 3, 1), 2);
    EXPECT_EQ(Counter(DBT_POINT, 2, 1), 2);
    BsplineRecord back;
    ASSERT_TRUE(Get(DBT_ENGINE_CURVE, 1, 2, &back));
    EXPECT_EQ(memcmp(&back, &s, sizeof s), 0);

    int32_t ids[2] = {1, 2};
    Ent_ReleaseCurveRefs(2, ids, 6, false);
    EXPECT_EQ(Counter(DBT_POINT, 1, 1), 0);
    EXPECT_EQ(Counter(DBT_POINT, 2, 1), 1);
    EXPECT_EQ(Counter(DBT_PROPERTY, 6, 0), 0);
}

struct Grown {
    static inline int calls = 0;
    static inline int sketched = 0;
    static void Grow(double, double, double) { ++calls; }
    static bool Open() { return true; }
    static void Add(int32_t) { ++sketched; }
};

TEST_F(EntityStoreTest, StoresCallTheInstalledNeighbours)
{
    Grown::calls = Grown::sketched = 0;
    EntNeighbours n{&Grown::Grow, &Grown::Open, &Grown::Add, nullptr};
    Ent_SetNeighbours(&n);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_TRUE(Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false));
    EXPECT_EQ(Grown::calls, 2);
    EXPECT_EQ(Grown::sketched, 1);
}

TEST_F(EntityStoreTest, CreateLineStoresTwoPointsAndALine)
{
    Db_Header()->activeId[DBT_CSYS] = 0;
    ASSERT_TRUE(Ent_CreateLine(0, 0, 0, 0, 0, 1, true));
    EXPECT_EQ(Used(DBT_POINT, 1), (std::vector<int32_t>{1, 2}));
    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, 1, 1, &c));
    EXPECT_EQ(c.kind, CURVE_LINE);
    EXPECT_EQ(c.point[0], 1);
    EXPECT_EQ(c.point[1], 2);
    EXPECT_EQ(Counter(DBT_POINT, 2, 1), 1);
    EXPECT_EQ(Db_Header()->nextFreeId[DBT_CURVE], 2);
}

// A zero-length line is refused whether or not the caller announces it.
TEST_F(EntityStoreTest, ZeroLengthLineIsNeverStored)
{
    for (bool announce : {true, false}) {
        int32_t errors = Msg_ErrorsPrinted();
        EXPECT_FALSE(Ent_CreateLine(0, 0, 0, 0, 0, 1e-16, announce));
        EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
        EXPECT_NE(LastLine().find("Zero Length Line"), std::string::npos);
    }
    EXPECT_TRUE(Used(DBT_POINT, 1).empty());
    EXPECT_TRUE(Used(DBT_CURVE, 1).empty());
}

TEST_F(EntityStoreTest, ArcStoresItsThirdAndFourthPositionsSwapped)
{
    Db_Header()->activeId[DBT_CSYS] = 0;
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0}, p4[3] = {0.7, 0.7, 0};
    ASSERT_TRUE(Ent_CreateArc(p1, p2, p3, p4, false));
    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, 1, 1, &c));
    EXPECT_EQ(c.kind, CURVE_ARC);
    EXPECT_EQ(c.point[2], 3);
    EXPECT_EQ(c.point[3], 4);
    PointRecord p;
    ASSERT_TRUE(Get(DBT_POINT, 1, 3, &p));
    EXPECT_EQ(p.x, 0.7);  // point 3 holds p4
    ASSERT_TRUE(Get(DBT_POINT, 1, 4, &p));
    EXPECT_EQ(p.y, 1.0);  // point 4 holds p3

    const double q5[3] = {0, -1, 0};
    ASSERT_TRUE(Ent_CreateCircle(p1, p2, p3, p4, q5, false));
    ASSERT_TRUE(Get(DBT_CURVE, 1, 2, &c));
    EXPECT_EQ(c.kind, CURVE_CIRCLE);
    EXPECT_EQ(c.point[4], 9);
    ASSERT_TRUE(Ent_CreateSpline(p1, p2, p3, p4, false));
    ASSERT_TRUE(Get(DBT_CURVE, 1, 3, &c));
    EXPECT_EQ(c.kind, CURVE_SPLINE);
    EXPECT_EQ(c.point[0], 10);
}

}  // namespace
