// Dropping display caches: by kind for one view, for every view, surface symbol points and the
// OpenGL marks.
#include <cstring>

#include "core/entity_types.h"
#include "render_gl/gl_module.h"
#include "tests/views/views_fixture.h"
#include "views/view_caches.h"

namespace {

bool Has(int32_t type, int32_t set, int32_t id = 1) { return Db_RecordExists(type, set, id); }

// Puts one zeroed record of each cache type in place for a view, so that the tests can check by
// existence alone what a drop removed. Most types use the view as the set and 1 as the id, but
// type 85 has the view as the id under sets 1 and 2: Fill(4) stores (63, 4, 1) but (85, 1, 4) and
// (85, 2, 4).
void Fill(int32_t view)
{
    uint8_t rec[160] = {};
    const int32_t types[] = {63, 65, 66, 82, 83, 84, 86, 87, 88, 100, 102};
    for (int32_t t : types) ScratchModelTest::Put(t, view, 1, rec);
    ScratchModelTest::Put(85, 1, view, rec);
    ScratchModelTest::Put(85, 2, view, rec);
}

}  // namespace

TEST_F(ViewsTest, CachesDropByKind)
{
    // One fill serves all the calls on view 4, so the drops add up and their order matters: a type
    // checked as still present here is removed by a later call.
    Fill(4);
    View_InvalidateCaches(4, true, false, false, false, false, false);  // model alone: nothing
    EXPECT_TRUE(Has(63, 4));
    EXPECT_TRUE(Has(82, 4));
    View_InvalidateCaches(4, false, false, false, false, true, false);  // section cut also drops depth
    EXPECT_FALSE(Has(63, 4));
    EXPECT_FALSE(Has(87, 4));
    EXPECT_FALSE(Has(88, 4));
    EXPECT_TRUE(Has(65, 4));
    View_InvalidateCaches(4, false, false, true, false, false, false);
    const int32_t post[] = {82, 83, 84, 86, 100, 102};
    for (int32_t t : post) EXPECT_FALSE(Has(t, 4)) << t;
    EXPECT_FALSE(Has(85, 1, 4));
    EXPECT_FALSE(Has(85, 2, 4));
    EXPECT_TRUE(Has(66, 4));
    View_InvalidateCaches(4, false, false, false, true, false, false);
    EXPECT_FALSE(Has(65, 4));
    EXPECT_FALSE(Has(66, 4));

    // Every view of the model, and the perspective drop only for views in perspective.
    ViewRecord v;
    View_InitDefault(&v, 0);
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &v));
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 9, &v));
    Fill(2);
    Fill(9);
    View_DropPerspectiveCaches(&v, 2);
    EXPECT_TRUE(Has(63, 2));
    // Set only in the local record, not in the stored view 2, so the drop follows the record
    // passed in.
    v.item_draw[VIEW_ITEM_PERSPECTIVE] = 1;
    View_DropPerspectiveCaches(&v, 2);
    EXPECT_FALSE(Has(63, 2));
    EXPECT_TRUE(Has(82, 2));
    View_InvalidateAllCaches(false, true, true, true, true, false);
    EXPECT_FALSE(Has(82, 2));
    EXPECT_FALSE(Has(65, 9));
}

TEST_F(ViewsTest, OpenGlMarksFollowTheFlags)
{
    Gl_InsertSlot(0);
    // Invalidation names the view while the marks are read by slot, so slot 0 has to be tied to
    // view 4 first.
    Gl_SetSlotView(0, 4);
    View_InvalidateCaches(4, true, false, false, false, false, true);
    EXPECT_EQ(Gl_DirtyMarks(0), 0);  // without the OpenGL module nothing is marked
    Gl_SetModulePath(TARKO_BINARY_DIR "/vitrel11.so");
    ASSERT_TRUE(Gl_LoadModule());
    View_InvalidateCaches(4, true, false, false, false, false, false);  // no OpenGL flag: no marks
    EXPECT_EQ(Gl_DirtyMarks(0), 0);
    View_InvalidateCaches(4, true, false, false, false, false, true);
    EXPECT_EQ(Gl_DirtyMarks(0), GL_DIRTY_MODEL);
    Gl_UnloadModule(true);
    Gl_SetModulePath(nullptr);
}

TEST_F(ViewsTest, SurfaceSymbolPointsAreDroppedFromTheirFirstNumber)
{
    // Start of the type 43 record of a surface, whose type 42 points are stored with the surface
    // number as their set.
    struct Head {
        int32_t firstPolyline, firstSymbol, unused[2];
    };
    uint8_t point[48] = {};
    for (int32_t s : {10, 11}) {
        for (int32_t id = 1; id <= 7; id++) ASSERT_TRUE(Put(42, s, id, point));
        // Surface 10 has its symbols from point 5, so 5 to 7 go and 1 to 4 stay.
        Head h{3, s == 10 ? 5 : 0, {0, 0}};
        ASSERT_TRUE(Put(43, s, 1, &h));
    }
    View_DropSurfaceSymbolPoints(0, 0);  // every surface with a header
    for (int32_t id = 1; id <= 4; id++) EXPECT_TRUE(Has(42, 10, id)) << id;
    for (int32_t id = 5; id <= 7; id++) EXPECT_FALSE(Has(42, 10, id)) << id;
    for (int32_t id = 1; id <= 7; id++) EXPECT_TRUE(Has(42, 11, id)) << id;  // word 0 keeps its points
    Head h;
    ASSERT_TRUE(Get(43, 10, 1, &h));
    // The start number is cleared along with the points, while the polyline start is kept.
    EXPECT_EQ(h.firstSymbol, 0);
    EXPECT_EQ(h.firstPolyline, 3);
}
