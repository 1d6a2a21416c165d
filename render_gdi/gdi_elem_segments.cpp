// Segments of rigid and node-list elements.
#include "render_gdi/gdi_elem_segments.h"

#include <initializer_list>
#include <tuple>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_elem_points.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_projection.h"

namespace {

// Turns rigid and node-list elements into straight segments between two nodes and draws one such
// segment. A segment number k is resolved against the stored ids of two lists: steps along list A
// come first, then steps along list B, then up to three lines joining the lists. A number past the
// last gives false, which ends a caller's loop. An empty list gets first 2147483647 and last 0, so
// it adds no steps.
void Ends(int32_t list, int32_t* first, int32_t* last)
{
    *first = 2147483647, *last = 0;
    if (list == 0) return;
    const int32_t f = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, ID_MIN, 1);
    const int32_t l = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_BEFORE, list, ID_MAX, 1);
    if (f >= ID_MIN && f <= ID_MAX) *first = f;
    if (l >= ID_MIN && l <= ID_MAX) *last = l;
}

// Leaves the node as it was when the list is 0 or the entry does not read, so callers set it to 0
// first and test for that.
void Entry(int32_t list, int32_t id, int32_t* node)
{
    NodeListEntry e;
    int32_t key = id;
    if (list != 0 && Db_Read(key, &e, list)) *node = e.node;
}

}  // namespace

bool Gdi_ListElementSegment(int32_t k, int32_t listA, int32_t listB, int32_t* node1, int32_t* node2)
{
    int32_t fa, la, fb, lb;
    Ends(listA, &fa, &la);
    Ends(listB, &fb, &lb);
    *node1 = *node2 = 0;
    if (k < 1) return false;
    for (const auto& [list, f, l] : {std::tuple{listA, fa, la}, std::tuple{listB, fb, lb}}) {
        if (l <= f) continue;
        if (k <= l - f) {
            Entry(list, k, node1);
            Entry(list, k + 1, node2);
            return *node1 != 0 && *node2 != 0;
        }
        k -= l - f;
    }
    // With ids 1 to 5 in both lists, k 1 to 4 run along A and 5 to 8 along B; 9 joins A2 to B4, 10
    // joins A4 to B2, 11 joins A3 to B3, and 12 is false.
    int32_t ea = 0, eb = 0;
    switch (k) {
    case 1: ea = la > 3 ? fa + 1 : fa, eb = lb > 3 ? lb - 1 : lb; break;
    case 2: ea = la > 3 ? la - 1 : la, eb = lb > 3 ? fb + 1 : fb; break;
    case 3:
        if (!(la > 4 && lb > 4)) return false;
        ea = static_cast<int32_t>((static_cast<int64_t>(fa) + la) / 2);
        eb = static_cast<int32_t>((static_cast<int64_t>(fb) + lb) / 2);
        break;
    default: return false;
    }
    Entry(listA, ea, node1);
    Entry(listB, eb, node2);
    return *node1 != 0 && *node2 != 0;
}

void Gdi_DrawNodePairSegment(ViewDrawState* ds, int32_t nodeA, int32_t nodeB, uint32_t edgeColor, int32_t edgeStyle,
                             uint32_t directionColor, int32_t directionStyle)
{
    double p[2][3];
    int32_t w[2][2];
    const int32_t ids[2] = {nodeA, nodeB};
    for (int32_t i = 0; i < 2; i++) {
        if (!Gdi_ProjectNode(ds, ids[i], p[i])) return;
        View_ModelToScreen(ds, p[i][0], p[i][1], &w[i][0], &w[i][1]);
    }
    // Shrinking rewrites both p and w, so it must come before the line and the arrow.
    if (Gdi_ItemOn(ds, GDI_ITEM_SHRINK)) {
        const double mid[3] = {(p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2, (p[0][2] + p[1][2]) / 2};
        Gdi_ShrinkElement(ds, 1, mid, p, w);
    }
    Gdi_Line(ds, w[0][0], w[0][1], w[1][0], w[1][1], edgeColor, edgeStyle);
    if (Gdi_ItemOn(ds, GDI_ITEM_ELEM_DIRECTIONS)) Sym_Arrow3D(ds, p[0], p[1], directionColor, directionStyle, 1, 0);
}
