// The Free Edge and Free Face view styles: the view's cached free-edge or free-face table (built
// on the first paint that needs it) drawn edge by edge or face by face, with the nodes and nodal
// constraints that the free faces carry.
#include "render_gdi/gdi_free_views.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "entities/elements/elem_faces.h"
#include "render_gdi/gdi_elem_color.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_labels.h"
#include "render_gdi/gdi_elements.h"
#include "render_gdi/gdi_free_edges.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_section_cut.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_caches.h"
#include "views/view_dyn_wire.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "core/link_anchor.h"

namespace {

constexpr int32_t FREE_VIEW_POLL_EVERY = 100;

bool HasRecords(int32_t type, int32_t set)
{
    // One record is enough, so the test costs a single search however large the table is.
    return Id_IsValid(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

int32_t GroupList(const ViewDrawState* ds, int32_t category)
{
    // 0 means no list, either because no group is shown or because the group has none for this
    // category.
    return ds->groupShown != 0 && ds->group != nullptr ? ds->group->listSet[category] : 0;
}

}  // namespace

// Without a shown group everything passes. With one, a category that has no list shows nothing, so
// 0 does not mean unrestricted here.
bool Gdi_InShownGroup(const ViewDrawState* ds, int32_t category, int32_t id)
{
    if (ds->groupShown == 0 || ds->group == nullptr) return true;
    const int32_t list = ds->group->listSet[category];
    return list != 0 && IdList_Contains(DBT_GROUP_LIST, list, id);
}

GdiFreeSelection Gdi_ViewFreeSelection(ViewDrawState* ds, bool faces)
{
    const ViewRecord* v = ds->view;
    const uint8_t option = static_cast<uint8_t>(v->item_label_mode[VIEW_ITEM_FREE_EDGE]);
    GdiFreeSelection s{};
    s.targetSet = ds->viewId;
    // This follows the group and not its list, so a group without an element list does not fall
    // back to every element.
    s.useList = ds->groupShown != 0 && ds->group != nullptr ? 1 : 0;
    s.allLayers = v->show_all_layers != 0 ? 1 : 0;
    s.listType = DBT_GROUP_LIST;
    s.listId = GroupList(ds, GCAT_ELEMENT);
    // The flag has opposite meanings for the two builders, hence the reversal: option 1 becomes 0
    // for faces and stays 1 for edges, and both then work corner to corner.
    s.midnodes = faces ? (option != 1 ? 1 : 0) : option;
    s.allElements = v->item_draw[VIEW_ITEM_FREE_EDGE] != 0 ? 1 : 0;
    s.poll = 1;
    s.abortFlag = &ds->abortFlag;
    return s;
}

// False means the build failed. A stop by the user gives true with aborted set, so callers have to
// test both before drawing.
bool Gdi_EnsureFreeTable(ViewDrawState* ds, bool faces, bool* aborted)
{
    *aborted = false;
    const int32_t type = faces ? DBT_FREE_FACE : DBT_FREE_EDGE;
    // Any record counts as a finished table, which is why partial ones are deleted below. A build
    // that finds nothing free leaves no record, so the next call builds again.
    if (HasRecords(type, ds->viewId)) return true;
    const GdiFreeSelection s = Gdi_ViewFreeSelection(ds, faces);
    if (!(faces ? Gdi_BuildFreeFaces(s) : Gdi_BuildFreeEdges(s))) {
        Db_DeleteSet(type, ds->viewId);
        return false;
    }
    // The builders give true after an abort as well, so the abort is asked for again here.
    if (View_PollAbort(&ds->abortFlag, ds->pollMode)) {
        // A table cut short by the user would pass for complete on the next paint.
        Db_DeleteSet(type, ds->viewId);
        *aborted = true;
    }
    return true;
}

// Gives false when a record cannot be read or a node cannot be drawn or projected, which makes the
// view stop at that edge.
bool Gdi_DrawFreeEdge(ViewDrawState* ds, int32_t recordId, int32_t)
{
    FreeEdgeRecord r;
    int32_t key = recordId;
    if (!Db_Read(key, &r, ds->viewId)) return false;
    ElementRecord e;
    key = r.element;
    if (!Db_Read(key, &e)) return false;
    uint16_t word;
    uint32_t color;
    int32_t style;
    // Mode 0 takes color and style from the element that owns the edge; other modes take both from
    // the view item's own word. That word is also passed to the labels.
    if (ds->view->item_color_mode[VIEW_ITEM_FREE_EDGE] == 0) {
        GdiElementLook look{};
        word = Gdi_ElementColor(ds, r.element, &e, &look);
        color = look.edgeColor;
        style = look.edgeStyle;
    } else {
        word = Gdi_ItemWord(ds, VIEW_ITEM_FREE_EDGE);
        color = Gdi_DeviceColor(ds, word);
        style = Gdi_StyleOf(word);
    }
    if (Gdi_ItemOn(ds, VIEW_ITEM_NODE) && (!Gdi_DrawNode(ds, r.node[0], 0) || !Gdi_DrawNode(ds, r.node[1], 0)))
        return false;
    double a[3], b[3];
    if (!View_ProjectEntity(ds, DBT_NODE, r.node[0], a, nullptr, nullptr, nullptr) ||
        !View_ProjectEntity(ds, DBT_NODE, r.node[1], b, nullptr, nullptr, nullptr))
        return false;
    Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, style);
    int32_t x, y;
    // Labels go to the middle of the projected edge: ends at (2, 4) and (6, 8) give (4, 6), which
    // is then turned into screen coordinates.
    View_ModelToScreen(ds, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, &x, &y);
    Gdi_DrawElementLabels(ds, r.element, word, &e, x, y, 1, 0);
    return true;
}

bool Gdi_DrawFreeEdgeView(HWND, ViewDrawState* ds)
{
    bool aborted = false;
    if (!Gdi_EnsureFreeTable(ds, false, &aborted)) return false;
    // A stop by the user is not a drawing failure, so the view ends with true and draws no edges.
    if (aborted) return true;
    for (int32_t id : Db_Ids(DBT_FREE_EDGE, ds->viewId))
        if (!Gdi_DrawFreeEdge(ds, id, 0)) return false;
    return true;
}

bool Gdi_DrawFreeFaceView(HWND, ViewDrawState* ds)
{
    bool aborted = false;
    if (!Gdi_EnsureFreeTable(ds, true, &aborted)) return false;
    if (aborted) return true;
    const ViewRecord* v = ds->view;
    const bool nodes = Gdi_ItemOn(ds, VIEW_ITEM_NODE);
    const bool constraints = Gdi_ItemOn(ds, VIEW_ITEM_CONSTRAINT) && v->constraint_set > 0;
    // The loop ends at the first ID that cannot be read, so it relies on the face builder
    // numbering its records without gaps.
    for (int32_t id = 1;; id++) {
        FreeFaceRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f, ds->viewId)) break;
        // Polls before records 101, 201 and so on. The table is complete by now, so an abort here
        // leaves it in place for the next paint.
        if (id > 1 && (id - 1) % FREE_VIEW_POLL_EVERY == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
        if (!Gdi_DrawElement(ds, f.element, f.face)) return false;
        // When each face tried was culled, the nodes and constraints of this face are left out
        // too.
        if (ds->facesTried != 0 && ds->facesTried == ds->facesCulled) continue;
        if (!nodes && !constraints) continue;
        ElementRecord e;
        key = f.element;
        if (!Db_Read(key, &e)) continue;
        int32_t faceNodes[ELEM_FACE_NODES];
        uint8_t edge = 0, tri = 0, mid = 0;
        if (!Gdi_ElementFaceNodes(e, f.face, faceNodes, 0, 0, &edge, &tri, &mid)) continue;
        // Slots holding 0 are unused. A node on several free faces is drawn once for each of them,
        // since no record is kept of nodes already drawn.
        for (int32_t n : faceNodes) {
            if (n == 0) continue;
            if (nodes && Gdi_InShownGroup(ds, GCAT_NODE, n) && !Gdi_DrawNode(ds, n, 0)) return false;
            if (constraints && Gdi_InShownGroup(ds, GCAT_NODAL_CONSTRAINT, n) && !Gdi_DrawNodalConstraint(ds, n, 0))
                return false;
        }
    }
    // Section cuts come after the loop, so they are drawn over the faces.
    if (v->contour_style == CONTOUR_STYLE_SECTION_CUT) {
        if (!Gdi_DrawSectionCuts(ds)) return false;
        // The result is not needed, since the view ends with true either way.
        View_PollAbort(&ds->abortFlag, ds->pollMode);
    }
    return true;
}

namespace {

// The quick wireframe of the dynamic display builds the same tables: installed wherever the free
// views are linked into a program (the GDI renderer's styles use them).
struct DynFreeTableInstaller {
    // The constructor of the static object hands over the function, so the dynamic display shares
    // the cached tables and the abort handling of the free views.
    DynFreeTableInstaller() { Dyn_SetFreeTableBuilder(Gdi_EnsureFreeTable); }
} s_dynFreeTableInstaller;

}  // namespace

TARKO_LINK_ANCHOR(DynFreeTables)
