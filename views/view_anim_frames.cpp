// Animation frame factors and the per-frame trace positions of a results view.
#include "views/view_anim_frames.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

// Turns a frame number into a deformation factor and records where traced nodes lie in a frame.
// The factor depends only on the view's mode and frame count, while the trace is projected through
// the draw state as it stands, so the caller must have set up that frame's deformation before
// storing it.
double Anim_FrameFactor(const ViewRecord* view, int32_t frame)
{
    const int32_t mode = view->item_label_mode[VIEW_ITEM_ANIMATED_STYLE];
    const int64_t i = frame;
    // The count is read as unsigned 16-bit, and n is the index of the last frame.
    const int64_t n = static_cast<int64_t>(static_cast<uint16_t>(view->anim_frames)) - 1;
    // The ends and the middle are exact, so a one-frame animation never divides by zero.
    const double pi = 3.14159265358979323846;
    const double di = static_cast<double>(i), dn = static_cast<double>(n);
    switch (mode) {
    case 0:
    // Runs evenly from 1 to -1: five frames give 1, 0.5, 0, -0.5, -1.
    case ANIM_MODE_HALF_CYCLE: return 2 * i == n ? 0.0 : 1.0 - 2.0 * di / dn;
    case ANIM_MODE_POSITIVE_ONLY: return i == n ? 0.0 : 1.0 - di / dn;
    // Both bits together reverse the positive run, so it climbs from 0 to 1.
    case ANIM_MODE_POSITIVE_ONLY | ANIM_MODE_HALF_CYCLE: return i == n ? 1.0 : di / dn;
    case ANIM_MODE_SINE:
    case ANIM_MODE_SINE | ANIM_MODE_HALF_CYCLE: return 2 * i == n ? 0.0 : std::cos(pi * di / dn);
    case ANIM_MODE_SINE | ANIM_MODE_POSITIVE_ONLY: return i == n ? 0.0 : std::cos(pi * di / (2.0 * dn));
    case ANIM_MODE_SINE | ANIM_MODE_POSITIVE_ONLY | ANIM_MODE_HALF_CYCLE:
        return i == n ? 1.0 : std::sin(pi * di / (2.0 * dn));
    default: return 1.0;
    }
}

namespace {

void StoreNode(ViewDrawState* ds, int32_t set, int32_t node)
{
    double p[3];
    // A node that cannot be projected writes no position for this frame.
    if (!View_ProjectEntity(ds, DBT_NODE, node, p, nullptr, nullptr, nullptr)) return;
    int32_t key = node;
    Db_WriteBytes(DBT_POST_TRACE, key, p, static_cast<int32_t>(sizeof p), set);
}

}  // namespace

void View_StoreTraceFrame(ViewDrawState* ds, int32_t frame)
{
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    // The upper limit keeps frame + 1 a valid set number. Returning here also leaves
    // skip_deformation untouched.
    if (v == nullptr || frame < 0 || frame >= ID_MAX) return;
    // The projection applies the frame's deformation only while the view does not skip it.
    const uint8_t skip = v->skip_deformation;
    v->skip_deformation = 0;
    const int32_t set = frame + 1;
    if (v->trace_mode == 1) {
        StoreNode(ds, set, v->trace_id);
    } else if (v->trace_mode == 2) {
        uint8_t evaluated = 0;
        GroupRecord group;
        // Evaluated before the read so that the node list used below comes from the evaluated
        // group.
        Grp_Evaluate(v->trace_id, 0, &evaluated);
        if (Grp_Read(v->trace_id, &group)) {
            const int32_t list = group.listSet[GCAT_NODE];
            if (list != 0)
                for (int32_t n = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(n);
                     n = IdList_Next(DBT_GROUP_LIST, list, n))
                    StoreNode(ds, set, n);
        }
    } else {
        for (int32_t n : Db_Ids(DBT_NODE)) StoreNode(ds, set, n);
    }
    // The flag was changed in the caller's own record, so each trace mode must reach this line.
    v->skip_deformation = skip;
}
