// Building the section-cut list of a view.
#include "render_gdi/gdi_section_cut.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/section_cut_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "editing/groups/group_codes.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

constexpr double SECTION_ON_PLANE = 1e-15;
constexpr int32_t SECTION_POLL_EVERY = 100;

void DropTables(int32_t viewId) { View_InvalidateCaches(viewId, false, false, false, false, true, false); }

// Positions of the nodes of a solid's slots that read, deformed as the view draws them; gives
// their number.
int32_t CornerPositions(const ViewDrawState* ds, const ElementRecord& e, double p[8][3])
{
    const ViewRecord* v = ds->view;
    const bool deformed = v->deform_style == DEFORM_STYLE_DEFORM ||
                          ((v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET) &&
                           v->skip_deformation == 0);
    int32_t count = 0;
    for (int32_t k = 0; k < 8; k++) {
        if (e.node[k] == 0) continue;
        NodeRecord n;
        int32_t at = e.node[k];
        if (!Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &at, &n, DB_ALL_RECORD)) continue;
        double* q = p[count++];
        q[0] = n.x, q[1] = n.y, q[2] = n.z;
        if (deformed) View_DeformedPosition(ds, e.node[k], &q[0], &q[1], &q[2]);
    }
    return count;
}

bool Crosses(const double (*p)[3], int32_t count, const double base[3], const double normal[3])
{
    int32_t above = 0, below = 0, on = 0;
    for (int32_t k = 0; k < count; k++) {
        const double d = (p[k][0] - base[0]) * normal[0] + (p[k][1] - base[1]) * normal[1] +
                         (p[k][2] - base[2]) * normal[2];
        if (d > SECTION_ON_PLANE)
            above++;
        else if (d < -SECTION_ON_PLANE)
            below++;
        else
            on++;
        if (on >= 3 || (above > 0 && below > 0)) return true;
    }
    return false;
}

}  // namespace

bool Gdi_BuildSectionCutTable(ViewDrawState* ds)
{
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    DropTables(ds->viewId);
    Vec_Normalize(&v->section_normal[0], &v->section_normal[1], &v->section_normal[2], true);
    const int32_t planes = static_cast<uint16_t>(v->section_count);
    int32_t next = 1, visited = 0;
    bool ok = true, aborted = false;
    auto visit = [&](int32_t id) {
        if (++visited % SECTION_POLL_EVERY == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) {
            aborted = true;
            return;
        }
        ElementRecord e;
        int32_t at = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &at, &e, DB_ALL_RECORD)) return;
        if ((e.elemType != ELEM_SOLID && e.elemType != ELEM_SOLID_PARABOLIC) || !Gdi_LayerVisible(ds, e.layer)) return;
        double p[8][3];
        const int32_t count = CornerPositions(ds, e, p);
        for (int32_t k = 0; k < planes && ok; k++) {
            const double step = k * v->section_spacing;
            const double base[3] = {v->section_origin[0] + step * v->section_normal[0],
                                    v->section_origin[1] + step * v->section_normal[1],
                                    v->section_origin[2] + step * v->section_normal[2]};
            if (!Crosses(p, count, base, v->section_normal)) continue;
            SectionCutRecord r{id, static_cast<uint16_t>(k), {0, 0}};
            int32_t key = next++;
            ok = Db_AccessRecord(DB_OP_WRITE, DBT_POST_SECTION, DB_SEEK_NONE, ds->viewId, &key, &r, sizeof r);
        }
    };
    if (ds->groupShown != 0 && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[GCAT_ELEMENT];
        if (list != 0)
            for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); ok && !aborted && !Id_IsNone(id);
                 id = IdList_Next(DBT_GROUP_LIST, list, id))
                visit(id);
    } else {
        for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
             ok && !aborted && !Id_IsNone(id); id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1))
            visit(id);
    }
    if (ds->abortFlag != 0) DropTables(ds->viewId);
    return ok && !aborted;
}
