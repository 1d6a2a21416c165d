// Outline records: chunked store and load, damaged records loaded safely, copy and replace; the
// dimension rules and recovery points of the standard shapes; the section update of a property.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_section.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "tests/entities/entity_fixture.h"

namespace {

// Test outline whose points all differ: point i lies at (i + 0.25, -i), so a swapped, lost or
// shifted point shows up in a comparison. The test for i == 0 comes first, so a list of one point
// would hold a loop start and no loop end.
std::vector<SectionPoint> Points(int32_t n)
{
    std::vector<SectionPoint> p(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        p[static_cast<size_t>(i)].x = i + 0.25;
        p[static_cast<size_t>(i)].y = -i;
        p[static_cast<size_t>(i)].kind = i == 0 ? SPT_LOOP_START : (i == n - 1 ? SPT_LOOP_END : SPT_VERTEX);
    }
    return p;
}

// Compares raw bytes, so kind and the reserved bytes must agree as well as the coordinates. This
// works because Points value-initialises its entries, which leaves the bytes it doesn't set at
// zero.
bool Same(const SectionPoint& a, const SectionPoint& b) { return memcmp(&a, &b, sizeof a) == 0; }

class SectOutlineTest : public EntityTest {};

TEST_F(SectOutlineTest, StoredOutlinesLoadBackEqual)
{
    // A chunk holds 80 points: 80 fills one exactly, 81 puts a single point into a second, and 200
    // needs three with the last half full.
    for (int32_t n : {0, 80, 81, 200}) {
        const std::vector<SectionPoint> in = Points(n);
        // Passing set 0 asks for a new set, whose number comes back; the later call passes that
        // number to write into the same set.
        const int32_t set = Sect_StoreOutline(0, n, in.data());
        ASSERT_GE(set, 1) << n;
        int32_t count = -1;
        std::vector<SectionPoint> out;
        if (n == 0) {
            // Nothing written: the set holds no chunk 1.
            EXPECT_FALSE(Sect_LoadOutline(set, 20, false, &count, &out));
            // A failed load still resets the count from -1 and hands back a buffer of the
            // requested minimum size.
            EXPECT_EQ(count, 0);
            EXPECT_EQ(out.size(), 20u);
            continue;
        }
        ASSERT_TRUE(Sect_LoadOutline(set, 20, false, &count, &out)) << n;
        EXPECT_EQ(count, n);
        // The buffer has ten spare entries beyond the outline and at least the 20 asked for: 80
        // points give 90 entries, 200 give 210.
        EXPECT_EQ(out.size(), static_cast<size_t>(std::max(n + 10, 20)));
        for (int32_t i = 0; i < n; i++) EXPECT_TRUE(Same(out[static_cast<size_t>(i)], in[static_cast<size_t>(i)])) << i;
        for (size_t i = static_cast<size_t>(n); i < out.size(); i++) EXPECT_EQ(out[i].kind, SPT_UNUSED);
        // Both chunks of 81 points carry the whole count.
        if (n == 81) {
            SectionOutlineRecord rec;
            int32_t id = 2;
            ASSERT_TRUE(Db_Read(id, &rec, set));
            EXPECT_EQ(rec.count, 81);
            // Point 81 is entry 0 of chunk 2, so entry 1 is the first one past the outline and
            // must be marked unused in the stored record too.
            EXPECT_EQ(rec.points[1].kind, SPT_UNUSED);
        }
        // Storing again into the set replaces the old chunks.
        const std::vector<SectionPoint> few = Points(5);
        EXPECT_EQ(Sect_StoreOutline(set, 5, few.data()), set);
        // Five points need one chunk. A second chunk left from 81 or 200 points would be stale
        // data under the same set.
        EXPECT_FALSE(Db_RecordExists(DBT_SECTION_OUTLINE, set, 2));
        ASSERT_TRUE(Sect_LoadOutline(set, 0, true, &count, &out));
        // With the third argument true, the load appends one extra point at x = 0 after the stored
        // ones and counts it, hence 5 + 1.
        EXPECT_EQ(count, 6);
        EXPECT_EQ(out[5].kind, SPT_EXTRA);
        EXPECT_EQ(out[5].x, 0.0);
        Sect_DeleteOutline(set);
        EXPECT_FALSE(Db_RecordExists(DBT_SECTION_OUTLINE, set, 1));
    }
}

// Writes the chunks by hand instead of through Sect_StoreOutline, so that the stored count can
// disagree with the chunks present. A readable start still counts as a successful load, with the
// count cut to what was found: two chunks before the gap give 2 * 80 = 160.
TEST_F(SectOutlineTest, DamagedOutlinesLoadOnlyWhatIsThere)
{
    const std::vector<SectionPoint> in = Points(300);
    struct Case {
        const char* name;
        int32_t storedCount;  // written into every chunk
        bool gapAfter2;       // chunk 3 deleted
        bool ok;
        int32_t count;
    } cases[] = {
        {"gap after chunk 2", 300, true, true, 160},
        {"count beyond the chunks", 1000, false, true, 300 + 20},  // four chunks of 80: 320 points
        {"negative count", -5, false, false, 0},
        {"insane count", 2000000000, false, false, 0},
    };
    for (const Case& c : cases) {
        const int32_t set = 7;
        // The cases share set 7, so each starts by clearing what the one before left there.
        Sect_DeleteOutline(set);
        for (int32_t chunk = 1; chunk <= 4; chunk++) {
            SectionOutlineRecord rec;
            // Chunk 4 receives just 60 points (241 to 300); zeroing the record gives its last 20
            // entries a defined content, which the 320-point case loads.
            memset(&rec, 0, sizeof rec);
            rec.count = c.storedCount;
            for (int32_t i = 0; i < 80 && (chunk - 1) * 80 + i < 300; i++)
                rec.points[i] = in[static_cast<size_t>((chunk - 1) * 80 + i)];
            // Garbage in the reserved bytes must not survive.
            rec.points[0].reserved[3] = 0xAB;
            int32_t id = chunk;
            ASSERT_TRUE(Db_Write(id, &rec, set));
        }
        if (c.gapAfter2) {
            int32_t id = 3;
            Db_Delete(DBT_SECTION_OUTLINE, id, set);
        }
        int32_t count = -1;
        std::vector<SectionPoint> out;
        EXPECT_EQ(Sect_LoadOutline(set, 20, false, &count, &out), c.ok) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_GE(out.size(), static_cast<size_t>(std::max(count, 20))) << c.name;
        // Together with the lower bound this limits the spare room: 160 points allow 160 to 170
        // entries, and a refused outline gives exactly 20.
        EXPECT_LE(out.size(), static_cast<size_t>(count + 10 > 20 ? count + 10 : 20)) << c.name;
        // Stops at 300 because the 320-point case ends with 20 zeroed entries that have no
        // counterpart in the input. The garbage byte was put on the first point of each chunk, so
        // indices 0, 80, 160 and 240 are the ones that prove the clearing.
        for (int32_t i = 0; i < count && i < 300; i++) {
            EXPECT_EQ(out[static_cast<size_t>(i)].x, in[static_cast<size_t>(i)].x) << c.name << i;
            EXPECT_EQ(out[static_cast<size_t>(i)].reserved[3], 0) << c.name << i;
        }
    }
}

TEST_F(SectOutlineTest, CopyAndReplaceFollowTheProperty)
{
    const std::vector<SectionPoint> in = Points(100);
    const int32_t set = Sect_StoreOutline(0, 100, in.data());
    PropertyRecord p;
    memset(&p, 0, sizeof p);
    // This value ties the property to its outline: the copy and replace calls below are given
    // property 4 and find the set through it.
    p.value[SECT_V_OUTLINE_SET] = set;
    int32_t id = 4;
    ASSERT_TRUE(Db_WriteBytes(DBT_PROPERTY, id, const_cast<PropertyRecord*>(&p), sizeof p, 1));

    const int32_t copy = Sect_CopyOutline(4);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, set);
    int32_t count = 0;
    std::vector<SectionPoint> out;
    ASSERT_TRUE(Sect_LoadOutline(copy, 0, false, &count, &out));
    EXPECT_EQ(count, 100);
    EXPECT_EQ(Sect_CopyOutline(99), 0);  // no such property

    // The property's set is refilled from a backup, which is then deleted.
    const std::vector<SectionPoint> other = Points(3);
    // Shrinks the property's outline to 3 points first, so the 100 points read after the
    // replacement can only have come from the copy. The set number stays the same throughout,
    // which keeps the property's link valid.
    EXPECT_EQ(Sect_StoreOutline(set, 3, other.data()), set);
    Sect_ReplaceOutline(copy, 4, true);
    ASSERT_TRUE(Sect_LoadOutline(set, 0, false, &count, &out));
    EXPECT_EQ(count, 100);
    EXPECT_FALSE(Db_RecordExists(DBT_SECTION_OUTLINE, copy, 1));
    // Unit conversion scales every point of the outline.
    Sect_ScaleOutline(set, 25.4);
    ASSERT_TRUE(Sect_LoadOutline(set, 0, false, &count, &out));
    ASSERT_EQ(count, 100);
    // The last point was (99.25, -99), so it becomes (2520.95, -2514.6); its kind must come
    // through the scaling unchanged.
    EXPECT_DOUBLE_EQ(out[99].x, (99 + 0.25) * 25.4);
    EXPECT_DOUBLE_EQ(out[99].y, -99 * 25.4);
    EXPECT_EQ(out[99].kind, SPT_LOOP_END);
    // A property that cannot be read leaves the source alone.
    const int32_t spare = Sect_CopyOutline(4);
    // The delete flag is set here as well, yet the source must survive: removing it after a
    // replacement that didn't happen would lose the points.
    Sect_ReplaceOutline(spare, 99, true);
    EXPECT_TRUE(Db_RecordExists(DBT_SECTION_OUTLINE, spare, 1));
}

TEST(SectShapes, OutlinesRulesAndRecoveryPoints)
{
    SectionWork w;
    w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
    // Height comes first and width second: the outline below reaches y = 2 and x = 1.
    const double rect[6] = {2, 1, 0, 0, 0, 0};
    Section_BuildShapeOutline(&w, SHAPE_RECT_BAR, rect, 0);
    // Slots 0 to 3 are the corners, counter-clockwise from the origin, 4 to 7 the middles of the
    // bottom, right, top and left sides, and 8 the centre.
    const double want[9][2] = {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0.5, 0}, {1, 1}, {0.5, 2}, {0, 1}, {0.5, 1}};
    for (int32_t i = 0; i < 9; i++) {
        EXPECT_EQ(w.points[static_cast<size_t>(i)].x, want[i][0]) << i;
        EXPECT_EQ(w.points[static_cast<size_t>(i)].y, want[i][1]) << i;
    }
    EXPECT_EQ(w.points[3].kind, SPT_LOOP_END);
    EXPECT_EQ(w.points[4].kind, SPT_EXTRA);
    for (int32_t i = 9; i < 20; i++) EXPECT_EQ(w.points[static_cast<size_t>(i)].kind, SPT_UNUSED) << i;
    // The count covers the unused slots too, so code that walks the points has to look at kind to
    // tell which ones are real.
    EXPECT_EQ(w.count, 20);

    // Point 13 of an I-beam is an extra point; on a rectangle slot 13 is unused and becomes 1.
    const double ib[6] = {10, 6, 8, 1.5, 2, 1};
    // Selections are numbered from 1, so 13 means slot index 12, which lies in the rectangle's
    // unused range 9 to 19.
    w.selected[0] = 13;
    Section_BuildShapeOutline(&w, SHAPE_I_BEAM, ib, 0);
    EXPECT_EQ(w.selected[0], 13);
    Section_BuildShapeOutline(&w, SHAPE_RECT_BAR, rect, 0);
    EXPECT_EQ(w.selected[0], 1);

    Section_DefaultRecoveryPoints(&w, SHAPE_HAT);
    EXPECT_EQ(w.selected[1], 6);
    EXPECT_EQ(w.selected[3], 10);
    EXPECT_EQ(w.selected[4], 1);

    struct Rule {
        const char* name;
        int32_t shape;
        double d[6];
        bool ok;
        // Zero-based index into d of the dimension that is refused.
        int32_t field;
        // Permitted range of that dimension given the others. An I-beam of height 10 with a top
        // flange of 6 leaves at most 10 - 6 = 4 for the bottom flange; a trapezoid with Wt = 3
        // needs Wb of at least 3.
        double lo, hi;
    } rules[] = {
        {"rectangle", SHAPE_RECT_BAR, {2, 1}, true, 0, 0, 0},
        {"zero width", SHAPE_RECT_BAR, {2, 0}, false, 1, 1e-15, 9.99e30},
        {"unused dimension ignored", SHAPE_CIRC_BAR, {1, -5, 0, 0, 0, 0}, true, 0, 0, 0},
        {"trapezoid Wt > Wb", SHAPE_TRAP_BAR, {2, 3, 2}, false, 2, 3, 9.99e30},
        {"tube wall too thick", SHAPE_RECT_TUBE, {2, 1, 0, 0, 0, 0.6}, false, 5, 1e-15, 0.5},
        {"circular tube t > R", SHAPE_CIRC_TUBE, {1, 0, 0, 0, 0, 1.5}, false, 5, 1e-15, 1},
        {"I-beam flanges overlap", SHAPE_I_BEAM, {10, 6, 8, 6, 5, 1}, false, 4, 1e-15, 4},
        {"I-beam web wider than flange", SHAPE_I_BEAM, {10, 6, 8, 1, 1, 7}, false, 5, 1e-15, 6},
        {"angle leg thicker than H", SHAPE_ANGLE, {2, 3, 0, 0, 2.5, 0.1}, false, 4, 1e-15, 2},
        {"channel web", SHAPE_CHANNEL, {10, 4, 3, 1, 1, 3.5}, false, 5, 1e-15, 3},
        {"hat", SHAPE_HAT, {1, 2, 3, 0, 0, 1.5}, false, 5, 1e-15, 1},
    };
    for (const Rule& r : rules) {
        int32_t field = -1;
        double lo = 0, hi = 0;
        EXPECT_EQ(Section_CheckDimensions(r.shape, r.d, &field, &lo, &hi), r.ok) << r.name;
        // The field and range are compared for refused shapes alone.
        if (r.ok) continue;
        EXPECT_EQ(field, r.field) << r.name;
        EXPECT_DOUBLE_EQ(lo, r.lo) << r.name;
        EXPECT_DOUBLE_EQ(hi, r.hi) << r.name;
    }
}

TEST(SectShapes, FarthestPointsPerQuadrant)
{
    SectionWork w;
    w.points.assign(6, SectionPoint{});
    // The squared distances from the origin are 2, 8, 10, 8, 8 and 0.26. Selections 0 to 3 follow
    // the quadrants counter-clockwise from (+, +), so the last point is picked despite being
    // nearest, as the sole one in (+, -).
    const double xy[6][2] = {{1, 1}, {2, 2}, {-1, 3}, {-2, -2}, {2, 2}, {0.5, -0.1}};
    for (int32_t i = 0; i < 6; i++) {
        w.points[static_cast<size_t>(i)].x = xy[i][0];
        w.points[static_cast<size_t>(i)].y = xy[i][1];
    }
    w.count = 6;
    Section_FarthestPoints(&w);
    EXPECT_EQ(w.selected[0], 2);  // first of the two equals
    EXPECT_EQ(w.selected[1], 3);
    EXPECT_EQ(w.selected[2], 4);
    EXPECT_EQ(w.selected[3], 6);
    // An empty quadrant takes the farthest point not already held.
    w.count = 5;
    w.selected[3] = 0;
    Section_FarthestPoints(&w);
    EXPECT_EQ(w.selected[3], 5);
}

class PropSectionTest : public EntityTest {
protected:
    // The property must exist, since the result of the read isn't tested here.
    static PropertyRecord Read(int32_t id)
    {
        PropertyRecord p;
        Db_Read(id, &p, 1);
        return p;
    }
    // A failed ASSERT_TRUE returns from this helper alone; the calling test carries on with the
    // failure recorded. The macro also needs the void return type.
    static void Write(int32_t id, const PropertyRecord& p) { ASSERT_TRUE(Db_Write(id, &p, 1)); }
};

TEST_F(PropSectionTest, UpdateRecomputesStandardShapesOnly)
{
    PropertyRecord p;
    memset(&p, 0, sizeof p);
    p.propType = 5;
    // A marker unrelated to the section, used to show that the update keeps the rest of the
    // record.
    p.refCount[1] = 3;
    p.optionB = SHAPE_RECT_BAR;
    p.value[SECT_V_DIM] = 4;          // H
    p.value[SECT_V_DIM + 1] = 2;      // W
    p.value[SECT_V_RECOVERY_NO] = 9;  // the centre: kept only with the stored options
    Write(1, p);
    Prop_UpdateSection(1, true, true, true);
    PropertyRecord q = Read(1);
    EXPECT_NEAR(q.value[0], 8, 1e-12);
    EXPECT_NEAR(q.value[1], 4 * 8 / 12.0, 1e-12);  // Izz: the width across the element y
    // Width times height cubed over 12, about 10.67; the line before has the two sides swapped,
    // about 2.67.
    EXPECT_NEAR(q.value[2], 2 * 64 / 12.0, 1e-12);
    EXPECT_EQ(q.value[3], 0);
    EXPECT_NEAR(q.value[4], 0.229 * 4 * 8, 0.02 * 0.229 * 32);  // a/b = 2
    // Shear area over area for a rectangle, 10 (1 + nu) / (12 + 11 nu), which is 13 / 15.3 at nu =
    // 0.3.
    EXPECT_NEAR(q.value[5] / 8, 13 / 15.3, 0.01);
    EXPECT_EQ(q.value[8], 0);  // recovery point 1 at the centroid
    EXPECT_EQ(q.value[9], 0);
    EXPECT_EQ(q.value[SECT_V_RECOVERY_NO], 9);
    EXPECT_EQ(q.refCount[1], 3);

    // Without the stored options the shape's default points are used.
    Prop_UpdateSection(1, true, true, false);
    q = Read(1);
    EXPECT_EQ(q.value[SECT_V_RECOVERY_NO], 1);
    // Point 1 is the sketch origin and the centroid of the 2 wide, 4 high bar is at (1, 2), so its
    // offset is (-1, -2).
    EXPECT_NEAR(q.value[8], -1, 1e-12);
    EXPECT_NEAR(q.value[9], -2, 1e-12);

    // A general section and a missing property are left alone.
    p.optionB = SHAPE_GENERAL;
    // The dimensions are still 4 and 2, so a recomputation would show as an area of 8 in place of
    // 123.
    p.value[0] = 123;
    Write(2, p);
    Prop_UpdateSection(2, true, true, true);
    EXPECT_EQ(Read(2).value[0], 123);
    Prop_UpdateSection(3, true, true, true);
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, 1, 3));
}

}  // namespace

namespace {

class SectMeshOutlineTest : public EntityTest {};

TEST_F(SectMeshOutlineTest, LShapedPlateKeepsItsSixCorners)
{
    // A 4 x 4 grid of unit quadrilaterals without its top-right 2 x 2 block.
    SectionMesh m;
    m.nodes = 25;
    // Nodes run row by row along x, five to a row, with both coordinates of a node stored next to
    // each other.
    for (int32_t j = 0; j <= 4; j++)
        for (int32_t i = 0; i <= 4; i++) {
            m.yz.push_back(i);
            m.yz.push_back(j);
        }
    for (int32_t j = 0; j < 4; j++)
        for (int32_t i = 0; i < 4; i++) {
            // Leaves 12 elements. The four nodes with i and j both above 2 now belong to no
            // element and must not affect the outline.
            if (i >= 2 && j >= 2) continue;
            // Node numbers start at 1. For i = 1, j = 1 the first corner is 7 and the element is
            // 7, 8, 13, 12, counter-clockwise.
            const int32_t a = j * 5 + i + 1;
            m.corners.insert(m.corners.end(), {a, a + 1, a + 6, a + 5});
            m.elements++;
        }
    double result[SR_COUNT] = {};
    int32_t set = 0;
    Sect_OutlineFromMesh(&set, m, result);
    ASSERT_GE(set, 1);
    // Sides of 4, 2, 2, 2, 2 and 4.
    EXPECT_NEAR(result[SR_PERIM], 16, 1e-12);
    int32_t count = 0;
    std::vector<SectionPoint> pts;
    ASSERT_TRUE(Sect_LoadOutline(set, 0, false, &count, &pts));
    // The boundary passes through 16 nodes; those in the middle of a straight side are dropped,
    // leaving the corners, the inner one at (2, 2) included.
    ASSERT_EQ(count, 6);
    std::vector<std::pair<double, double>> got;
    for (int32_t i = 0; i < count; i++) got.emplace_back(pts[static_cast<size_t>(i)].x, pts[static_cast<size_t>(i)].y);
    // Sorting makes the comparison independent of the corner at which the loop starts. The loop
    // marks below are checked on the unsorted points, where order matters.
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<double, double>> want = {{0, 0}, {0, 4}, {2, 2}, {2, 4}, {4, 0}, {4, 2}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(pts[0].kind, SPT_LOOP_START);
    EXPECT_EQ(pts[5].kind, SPT_LOOP_END);
}

}  // namespace
