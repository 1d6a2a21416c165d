// The per-window OpenGL slots: list numbers, moves with the window table, marks and the shared cache.
#include <cstring>

#include "tests/render_gl/gl_fixture.h"
#include "views/view_gl_hooks.h"

namespace {

int g_cacheFrees = 0;
void CountCacheFree() { g_cacheFrees++; }

bool AllZero(const GlSlotState& s)
{
    static const GlSlotState zero{};
    return std::memcmp(&s, &zero, sizeof s) == 0;
}

TEST_F(GlTest, ListNumbersAtLoadAndForNewWindows)
{
    ASSERT_TRUE(Load());
    for (int32_t s : {0, 7, 19}) {
        const GlSlotState* slot = Gl_Slot(s);
        EXPECT_EQ(slot->lists[GL_LIST_MODEL], s + 1);
        EXPECT_EQ(slot->lists[GL_LIST_ISOSURFACES], s + 281);
        EXPECT_EQ(slot->lists[GL_LIST_ANIMATION], 400 * (s + 1) + 380);
        EXPECT_EQ(slot->lists[GL_LIST_SECTION_CUT], s + 321);
        EXPECT_EQ(slot->lists[GL_LIST_NODE_CURVES], s + 361);
    }
    Gl_InsertSlot(3);
    EXPECT_EQ(Gl_Slot(0)->lists[GL_LIST_EDGES], 3 + 41);
    EXPECT_EQ(Gl_Slot(0)->lists[GL_LIST_ANIMATION], 400 * 3 + 780);
    EXPECT_EQ(Gl_Slot(1)->lists[GL_LIST_MODEL], 1);  // the former slot 0 moved up with its numbers
}

TEST_F(GlTest, SlotsFollowTheWindowsAndTheLastOneFreesTheCache)
{
    ASSERT_TRUE(Load());
    // Five windows created one after the other: slot 0 is the newest, with n = 4.
    for (int32_t n = 0; n < 5; n++) {
        Gl_InsertSlot(n);
        Gl_SetSlotView(0, 10 + n);
        Gl_Slot(0)->viewport[2] = 100 + n;
    }
    EXPECT_EQ(Gl_Slot(2)->lists[GL_LIST_MODEL], 3);
    Gl_RemoveSlot(2);
    EXPECT_EQ(Gl_Slot(2)->viewId, 11);
    EXPECT_EQ(Gl_Slot(2)->lists[GL_LIST_MODEL], 2);
    EXPECT_EQ(Gl_Slot(2)->viewport[2], 101);
    EXPECT_EQ(Gl_Slot(3)->viewId, 10);
    EXPECT_EQ(Gl_Slot(3)->lists[GL_LIST_FREE_EDGES], 0 + 261);
    EXPECT_TRUE(AllZero(*Gl_Slot(19)));

    Gl_MoveSlotToFront(3);
    EXPECT_EQ(Gl_Slot(0)->viewId, 10);
    EXPECT_EQ(Gl_Slot(0)->lists[GL_LIST_MODEL], 1);
    EXPECT_EQ(Gl_Slot(1)->viewId, 14);

    // A view shown in no window: nothing changes.
    GlSlotState before[GL_WINDOW_SLOTS];
    std::memcpy(before, Gl_Slot(0), sizeof before);
    Gl_MarkDirty(99, true, true, GL_DIRTY_ALL);
    EXPECT_EQ(std::memcmp(before, Gl_Slot(0), sizeof before), 0);

    // Marks accumulate until a render clears them; invalidating clears the lists-valid flag.
    Gl_Slot(1)->listsValid = 1;
    Gl_MarkDirty(14, false, true, GL_DIRTY_SURFACE);
    Gl_MarkDirty(14, false, true, GL_DIRTY_FACE_LIST);
    Gl_MarkDirty(14, false, false, GL_DIRTY_SPARE2);  // neither flag: no marks
    EXPECT_EQ(Gl_DirtyMarks(1), GL_DIRTY_SURFACE | GL_DIRTY_FACE_LIST);
    EXPECT_EQ(Gl_Slot(1)->rebuild.faceList, 1);
    EXPECT_EQ(Gl_Slot(1)->listsValid, 0);

    // Two windows with contexts: closing the second keeps the cache, closing the last frees it.
    g_cacheFrees = 0;
    Gl_SetModelCacheFree(CountCacheFree);
    Gl_Slot(0)->hasContext = 1;
    Gl_Slot(1)->hasContext = 1;
    Gl_MarkDirty(14, true, true, GL_DIRTY_ALL);
    EXPECT_EQ(g_cacheFrees, 0);
    EXPECT_EQ(Gl_Slot(1)->hasContext, 0);
    Gl_MarkDirty(10, true, true, GL_DIRTY_ALL);
    EXPECT_EQ(g_cacheFrees, 1);
    Gl_SetModelCacheFree(nullptr);
}

// The views reach the slots and the module only through their hooks: a program that links the
// renderer has them installed, and the views' calls land in the slots.
TEST_F(GlTest, TheViewsCallsReachTheRenderer)
{
    EXPECT_FALSE(View_GlModuleLoaded());
    ASSERT_TRUE(Load());
    EXPECT_TRUE(View_GlModuleLoaded());
    EXPECT_EQ(View_GlDrawsViews(), Gl_DrawsViews());
    EXPECT_EQ(View_GlDynamicEntries(), Gl_DynamicEntries());
    View_GlInsertSlot(0);
    View_GlSetSlotView(0, 21);
    View_GlInsertSlot(1);
    View_GlSetSlotView(0, 22);
    EXPECT_EQ(Gl_Slot(1)->viewId, 21);
    View_GlMoveSlotToFront(1);
    EXPECT_EQ(Gl_Slot(0)->viewId, 21);
    Gl_Slot(0)->listsValid = 1;
    View_GlMarkDirty(21, false, true, GL_DIRTY_FACE_LIST);
    EXPECT_EQ(Gl_DirtyMarks(0), GL_DIRTY_FACE_LIST);
    EXPECT_EQ(Gl_Slot(0)->listsValid, 0);
    View_GlRemoveSlot(0);
    EXPECT_EQ(Gl_Slot(0)->viewId, 22);
}

TEST_F(GlTest, PaletteColoursWrapAtTheirCount)
{
    float r1, g1, b1, r2, g2, b2;
    Gl_ColorRgb(nullptr, 7, &r1, &g1, &b1);
    Gl_ColorRgb(nullptr, 0x1200 | 157, &r2, &g2, &b2);  // high bits ignored, 157 mod 150 = 7
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(g1, g2);
    EXPECT_EQ(b1, b2);
    uint8_t r, g, b;
    Color_DefaultRgb(7, &r, &g, &b);
    EXPECT_FLOAT_EQ(r1, r / 255.0f);
}

}  // namespace
