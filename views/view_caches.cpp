// Dropping the display caches of views and surfaces.
#include "views/view_caches.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/records/view_record.h"
#include "views/view_gl_hooks.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "core/display.h"
#include "core/link_anchor.h"

namespace {

// Header record of a surface's display tables.
struct SurfaceHead {
    static constexpr int32_t DB_TYPE = 43;  // DBT_SURFACE_POINTS_HEAD
    int32_t firstPolyline;
    int32_t firstSymbolPoint;
    int32_t unused[2];
};
// The header is read and written as raw bytes with this size, so the layout of four int32_t (16
// bytes) has to match the stored record.
static_assert(sizeof(SurfaceHead) == 16);

// Removes the symbol points stored in the set of one surface. A surface without a header record,
// or whose firstSymbolPoint is 0, has nothing to drop.
void DropSurface(int32_t surface)
{
    SurfaceHead head;
    int32_t one = 1;
    if (!Db_ReadBytes(DBT_SURFACE_POINTS_HEAD, one, &head, static_cast<int32_t>(sizeof head), surface)) return;
    const int32_t first = head.firstSymbolPoint;
    if (first == 0) return;
    // The header lets go of the points before they are deleted, so it does not refer to records
    // that are gone if the loop below stops early. firstPolyline is written back as it was read.
    head.firstSymbolPoint = 0;
    one = 1;
    Db_WriteBytes(DBT_SURFACE_POINTS_HEAD, one, &head, static_cast<int32_t>(sizeof head), surface);
    // The seek starts again at the id just deleted, so "at or after" lands on the following
    // record.
    for (int32_t id = Db_NextId(0, DBT_SURFACE_POINTS, DB_SEEK_AT_OR_AFTER, surface, first, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_SURFACE_POINTS, DB_SEEK_AT_OR_AFTER, surface, id, 1)) {
        // A separate variable is handed over, so the loop still has id to seek from whatever the
        // delete does to its key.
        int32_t key = id;
        // Going on after a failed delete would find the same id again and loop without end.
        if (!Db_Delete(DBT_SURFACE_POINTS, key, surface)) break;
    }
}

// The views answer the model's display calls wherever they are linked into a program: the model
// itself includes none of them.
struct DisplayHooksInstaller {
    // Runs during static initialisation. Value-initialising the table leaves any hook that is not
    // assigned here null.
    DisplayHooksInstaller()
    {
        DisplayHooks hooks{};
        hooks.invalidateCaches = View_InvalidateCaches;
        hooks.invalidateAllCaches = View_InvalidateAllCaches;
        hooks.dropSurfaceSymbolPoints = View_DropSurfaceSymbolPoints;
        hooks.regenerate = View_Regenerate;
        hooks.redraw = View_Redraw;
        hooks.growModelExtents = View_GrowModelExtents;
        Display_InstallHooks(hooks);
    }
} s_displayHooksInstaller;

}  // namespace

// The flags work independently of each other. The model flag has no table of its own here and acts
// solely through the marks set under gl.
void View_InvalidateCaches(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl)
{
    if (depth) Db_DeleteSet(DBT_DEPTH_LIST, viewId);
    if (post) {
        static const int32_t kPost[] = {DBT_POST_DEFORM,         DBT_POST_CONTOUR, DBT_POST_CORNER,
                                        DBT_POST_CONTOUR_VECTOR, DBT_POST_BEAM,    DBT_POST_ARROWS};
        for (int32_t t : kPost) Db_DeleteSet(t, viewId);
        // This table is keyed the other way round: the view is the record and the set is 1 or 2.
        // For view 7, record 7 goes from both sets, while the tables above lose the whole set 7.
        for (int32_t set = 1; set <= 2; set++) {
            int32_t key = viewId;
            if (Db_RecordExists(DBT_POST_VECTOR_COPY, set, viewId)) Db_Delete(DBT_POST_VECTOR_COPY, key, set);
        }
    }
    if (free) {
        Db_DeleteSet(DBT_FREE_EDGE, viewId);
        Db_DeleteSet(DBT_FREE_FACE, viewId);
    }
    if (sectionCut) {
        Db_DeleteSet(DBT_POST_ISO, viewId);
        Db_DeleteSet(DBT_POST_SECTION, viewId);
        // Section cutting makes the depth list stale too, so it goes even when depth is false.
        Db_DeleteSet(DBT_DEPTH_LIST, viewId);
    }
    if (gl) {
        const uint8_t marks = static_cast<uint8_t>((model ? GL_DIRTY_MODEL : 0) | (depth ? GL_DIRTY_DEPTH : 0) |
                                                   (post ? GL_DIRTY_POST : 0) | (free ? GL_DIRTY_FREE : 0) |
                                                   (sectionCut ? GL_DIRTY_SECTION : 0));
        View_GlMarkDirty(viewId, false, true, marks);
    }
}

void View_InvalidateAllCaches(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl)
{
    for (int32_t id : Db_Ids(DBT_VIEW)) View_InvalidateCaches(id, model, depth, post, free, sectionCut, gl);
}

// A surface id takes precedence over a list, and with both zero the walk covers all sets that hold
// a surface header.
void View_DropSurfaceSymbolPoints(int32_t surfaceId, int32_t listId)
{
    if (surfaceId != 0) {
        DropSurface(surfaceId);
        return;
    }
    if (listId != 0) {
        for (int32_t id = IdList_Next(DBT_ID_BITS, listId, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, listId, id))
            DropSurface(id);
        return;
    }
    // DropSurface rewrites the header but does not delete it, so the current set still exists when
    // the seek moves on from it.
    for (int32_t set = Db_NextSet(0, DBT_SURFACE_POINTS_HEAD, DB_SEEK_AT_OR_AFTER, ID_MIN); !Id_IsNone(set);
         set = Db_NextSet(0, DBT_SURFACE_POINTS_HEAD, DB_SEEK_NEXT, set))
        DropSurface(set);
}

void View_DropPerspectiveCaches(const ViewRecord* view, int32_t viewId)
{
    // With gl false the call comes down to deleting the depth list of this view. A null view or
    // one without perspective leaves its caches alone.
    if (view != nullptr && view->item_draw[VIEW_ITEM_PERSPECTIVE] != 0)
        View_InvalidateCaches(viewId, true, true, false, false, false, false);
}

TARKO_LINK_ANCHOR(DisplayHooks)
