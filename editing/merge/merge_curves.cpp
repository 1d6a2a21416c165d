// Tools, Check, Coincident Curves and Planar: curves that run through the same points are merged
// into one (every reference moved to the kept curve), and nodes are checked against a plane and,
// when asked, moved onto it.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/curve_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_curves.h"
#include "editing/merge/merge_internal.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_hooks.h"
#include "platform/win/win.h"
#include "core/link_anchor.h"

namespace {

constexpr int32_t REF_CURVE_MESH_ATTRIBUTE = 74;

template <typename Visit> void ForEachCurveMergeId(int32_t type, int32_t set, Visit visit)
{
    for (int32_t id : Db_Ids(type, set)) visit(id);
}

void MoveCount(int32_t kept, int32_t removed, int32_t kind, int32_t count)
{
    if (count == 0) return;
    Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, kept, kept, 1, kind, count);
    Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, removed, removed, 1, kind, -count);
}

void DropLists(int32_t first, int32_t last)
{
    for (int32_t set = first; set <= last; ++set) {
        Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, set);
    }
}

// The points of the listed curves into the bit list pointSet.
bool CollectCurvePoints(int32_t curveSet, int32_t pointSet)
{
    Db_DeleteSet(DBT_ID_BITS, pointSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, curveSet, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, curveSet, id)) {
        CurveRecord c;
        if (!Merge_Read(DBT_CURVE, SET_MAIN, id, &c)) continue;
        for (int32_t p : c.point)
            if (p > 0 && !IdList_Add(DBT_ID_BITS, pointSet, p)) return false;
        BsplineRecord b;
        if (c.kind == CURVE_BSPLINE && Merge_Read(DBT_ENGINE_CURVE, SET_MAIN, id, &b))
            for (int32_t p : b.point)
                if (p > 0 && !IdList_Add(DBT_ID_BITS, pointSet, p)) return false;
    }
    return true;
}

}  // namespace

bool Merge_CurvesCoincide(int32_t idA, const CurveRecord* a, int32_t idB, const CurveRecord* b, bool* reversed)
{
    *reversed = false;
    if (a->kind != b->kind || a->kind == CURVE_SOLID_EDGE) return false;
    if (a->kind == CURVE_BSPLINE) {
        BsplineRecord ba, bb;
        if (!Merge_Read(DBT_ENGINE_CURVE, SET_MAIN, idA, &ba) || !Merge_Read(DBT_ENGINE_CURVE, SET_MAIN, idB, &bb))
            return false;
        const int32_t m = ba.count;
        if (m != bb.count || m < 1 || m > BSPLINE_MAX_POINTS) return false;
        if (std::equal(ba.point, ba.point + m, bb.point)) return true;
        for (int32_t k = 0; k < m; ++k)
            if (ba.point[k] != bb.point[m - 1 - k]) return false;
        *reversed = true;
        return true;
    }
    const int32_t n = std::clamp(Curve_LastPointSlot(a->kind), 0, CURVE_POINT_SLOTS - 1);
    const int32_t* p = a->point;
    const int32_t* q = b->point;
    if (std::equal(p, p + n + 1, q)) return true;
    bool rev = false;
    switch (a->kind) {
    case CURVE_ARC:
        rev = p[0] == q[0];
        for (int32_t k = 1; k <= n && rev; ++k) rev = p[k] == q[n - k];
        break;
    case CURVE_CIRCLE: rev = p[0] == q[0] && p[1] == q[1] && p[2] == q[4] && p[3] == q[3] && p[4] == q[2]; break;
    case CURVE_LINE:
    case CURVE_SPLINE:
        rev = true;
        for (int32_t k = 0; k <= n && rev; ++k) rev = p[k] == q[n - k];
        break;
    default: break;
    }
    *reversed = rev;
    return rev;
}

bool Merge_ReplaceCurve(int32_t kept, int32_t removed, bool reversed)
{
    // Surfaces, at once each.
    int32_t moved = 0;
    ForEachCurveMergeId(DBT_SURFACE, SET_MAIN, [&](int32_t id) {
        SurfaceRecord s;
        if (!Merge_Read(DBT_SURFACE, SET_MAIN, id, &s)) return;
        int32_t here = 0;
        for (int32_t k = 0; k < 6; ++k)
            if (s.curve[k] == removed) {
                s.curve[k] = kept;
                if (reversed) s.reversed[k] = s.reversed[k] ? 0 : 1;
                ++here;
            }
        if (here > 0 && Merge_Write(DBT_SURFACE, SET_MAIN, id, s)) moved += here;
    });
    MoveCount(kept, removed, DBT_SURFACE, moved);

    // Boundaries, loads and constraints on curves and contact entries follow the kept curve too.
    moved = 0;
    ForEachCurveMergeId(DBT_BOUNDARY, SET_MAIN, [&](int32_t id) {
        BoundaryRecord b;
        if (!Merge_Read(DBT_BOUNDARY, SET_MAIN, id, &b)) return;
        int32_t here = 0;
        for (int32_t k = 0; k < BOUNDARY_MAX_CURVES && b.curve[k] != 0; ++k)
            if (b.curve[k] == removed) {
                b.curve[k] = kept;
                if (reversed) b.curveFlags[k] ^= BND_REVERSED;
                ++here;
            }
        if (here > 0 && Merge_Write(DBT_BOUNDARY, SET_MAIN, id, b)) moved += here;
    });
    MoveCount(kept, removed, DBT_BOUNDARY, moved);
    moved = 0;
    ForEachCurveMergeId(DBT_LOAD_SET, SET_MAIN, [&](int32_t ls) {
        ForEachCurveMergeId(DBT_GEOM_LOAD, ls, [&](int32_t id) {
            GeometryLoadRecord g;
            if (Merge_Read(DBT_GEOM_LOAD, ls, id, &g) && g.load.kind >= LOAD_CURVE_FIRST &&
                g.load.kind <= LOAD_CURVE_LAST && g.load.entity == removed) {
                g.load.entity = kept;
                if (Merge_Write(DBT_GEOM_LOAD, ls, id, g)) ++moved;
            }
        });
    });
    MoveCount(kept, removed, DBT_GEOM_LOAD, moved);
    moved = 0;
    ForEachCurveMergeId(DBT_CONSTRAINT_SET, SET_MAIN, [&](int32_t cs) {
        ForEachCurveMergeId(DBT_GEOM_CONSTRAINT, cs, [&](int32_t id) {
            GeometryConstraintRecord g;
            if (Merge_Read(DBT_GEOM_CONSTRAINT, cs, id, &g) && g.entityType == DBT_CURVE && g.entity == removed) {
                g.entity = kept;
                if (Merge_Write(DBT_GEOM_CONSTRAINT, cs, id, g)) ++moved;
            }
        });
    });
    MoveCount(kept, removed, DBT_GEOM_CONSTRAINT, moved);
    moved = 0;
    ForEachCurveMergeId(DBT_CONTACT_SEGMENT, SET_MAIN, [&](int32_t seg) {
        ForEachCurveMergeId(DBT_CONTACT_ENTRY, seg, [&](int32_t k) {
            ContactSegmentEntry c;
            if (Merge_Read(DBT_CONTACT_ENTRY, seg, k, &c) && c.entityType == DBT_CURVE && c.entity == removed) {
                c.entity = kept;
                if (Merge_Write(DBT_CONTACT_ENTRY, seg, k, c)) ++moved;
            }
        });
    });
    MoveCount(kept, removed, REF_CURVE_MESH_ATTRIBUTE, moved);
    // The deletion releases the removed curve's own references (its points, its mesh property).
    return Del_DeleteSelected(DBT_CURVE, 0, 0, removed, false, false) > 0;
}

void Merge_CoincidentCurvesOfList(int32_t list, const MergeOptions& options, bool silent)
{
    const int32_t pointSet = list + 1;
    auto finish = [&]() {
        Db_DeleteSet(DBT_ID_BITS, pointSet);
        Db_DeleteSet(DBT_ID_RANGES, list);
        if (!silent) DropLists(1, 2);
        Merge_PublishOptions(nullptr);
    };
    bool droppedSolid = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        CurveRecord c;
        if (Merge_Read(DBT_CURVE, SET_MAIN, id, &c) && c.kind == CURVE_SOLID_EDGE) {
            IdList_Remove(DBT_ID_BITS, list, id);
            droppedSolid = true;
        }
    }
    if (droppedSolid) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOLID_CURVES);
    Db_DeleteSet(DBT_ID_RANGES, list);
    if (!IdList_ToRanges(DBT_ID_BITS, list, DBT_ID_RANGES, list, IDRANGE_ADD) || !CollectCurvePoints(list, pointSet)) {
        finish();
        return;
    }
    if (IdList_Count(DBT_ID_BITS, pointSet, 0, false) < 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_CURVES_LEFT);
        finish();
        return;
    }
    if (!Merge_CheckCoincident(DBT_POINT, DBT_ID_BITS, pointSet, pointSet, options.tolerance, true, false, false, false,
                               false, false)) {
        finish();
        return;
    }
    const bool listing = !silent && options.list != 0;
    if (!silent && List_Begin(nullptr, 0, 0, 0)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "");
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_COINCIDENT_LIST, Merge_TypeName(DBT_CURVE).c_str());
    }
    int32_t keepList = 0, mergeList = 0;
    if (options.keepGroup) keepList = Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, 1);
    if (options.mergeGroup)
        mergeList = keepList > 0 ? Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_NEXT, keepList)
                                 : Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, 1);
    int32_t found = 0;
    const std::string name = Merge_TypeName(DBT_CURVE);
    for (int32_t a = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(a); a = IdList_Next(DBT_ID_BITS, list, a)) {
        CurveRecord ca;
        if (!Merge_Read(DBT_CURVE, SET_MAIN, a, &ca)) continue;
        for (int32_t b = IdList_Next(DBT_ID_BITS, list, a); Id_IsValid(b); b = IdList_Next(DBT_ID_BITS, list, b)) {
            CurveRecord cb;
            bool reversed = false;
            if (!Merge_Read(DBT_CURVE, SET_MAIN, b, &cb) || !Merge_CurvesCoincide(a, &ca, b, &cb, &reversed)) continue;
            ++found;
            if (listing)
                Msg_PrintId(MSGF_NEWLINE, 0, STR_CURVE_PAIR, name.c_str(), static_cast<long>(a), name.c_str(),
                            static_cast<long>(b));
            if (keepList > 0) IdList_Add(DBT_GROUP_LIST, keepList, a);
            if (mergeList > 0) IdList_Add(DBT_GROUP_LIST, mergeList, b);
            if (options.merge) Merge_ReplaceCurve(a, b, reversed);
            IdList_Remove(DBT_ID_BITS, list, b);
        }
    }
    Merge_MakeCoincidentGroups(DBT_CURVE, keepList > 0, "Keep", keepList, mergeList > 0, "Merge", mergeList);
    if (!silent && found == 0) Msg_Print(MSGF_WARNING, MSG_NO_COINCIDENT_FOUND, name.c_str());
    if (!silent) List_End();
    finish();
}

namespace {

// Geometry's surfaces and volumes merge the points and curves they share through these entries,
// silently and at the tolerance of program files, as the silent form of the command does.
struct GeomMergeInstaller {
    GeomMergeInstaller()
    {
        GeomMergeHooks hooks{};
        hooks.mergeCoincidentPoints = [](int32_t set) {
            return Merge_CheckCoincident(DBT_POINT, DBT_ID_BITS, set, set, Merge_DefaultTolerance(), true, false, false,
                                         false, false, false);
        };
        hooks.mergeCoincidentCurves = [](int32_t set) {
            MergeOptions options{};
            Merge_PublishOptions(&options);
            options.merge = 1;
            options.tolerance = MERGE_SCRIPT_TOLERANCE;
            Merge_CoincidentCurvesOfList(set, options, true);
        };
        Geom_InstallMergeHooks(hooks);
    }
} s_geomMergeInstaller;

}  // namespace

TARKO_LINK_ANCHOR(GeomMergeHooks)
