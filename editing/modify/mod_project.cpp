// Modify Project: points or nodes onto a curve or a surface, and nodes onto a solid or a set of
// engine faces with smoothing passes between the projections (also the boundary mesher's call).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/mod_project.h"
#include "editing/select_method.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "platform/win/win.h"
#include "solids/kernel/solid_bodies.h"
#include "solids/kernel/solid_engine.h"
#include "core/display.h"

namespace {

constexpr int32_t L_PROJECT_SEL = 1;

struct ProjectOntoOptions {
    int32_t solid;        // 0: onto the surfaces of surfaceSet
    int32_t surfaceSet;
    uint8_t smooth;
    int32_t passes;
};

void ClearSelection()
{
    Db_DeleteSet(DBT_ID_BITS, L_PROJECT_SEL);
    Db_DeleteSet(DBT_ID_RANGES, L_PROJECT_SEL);
}

// Every listed point or node moved to where place(at, out) puts it (false: it stays).
template <typename Place>
void ProjectEach(int32_t type, int32_t list, Place& place)
{
    Mod_MoveEach(
        type, list,
        [](void* context, int32_t, const double at[3], double d[3]) {
            double out[3];
            if (!(*static_cast<Place*>(context))(at, out)) return false;
            for (int k = 0; k < 3; ++k) d[k] = out[k] - at[k];
            return true;
        },
        &place);
}

bool ReadSurface(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_AccessRecord(DB_OP_READ, DBT_SURFACE, 0, SET_MAIN, &key, s, sizeof *s);
}

}  // namespace

namespace {

bool ProjectableType(int32_t type) { return type == DBT_POINT || type == DBT_NODE || type == DBT_CSYS; }

bool CopyToSelection(int32_t listType, int32_t listSet)
{
    ClearSelection();
    for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id); id = IdList_Next(listType, listSet, id))
        if (!IdList_Add(DBT_ID_BITS, L_PROJECT_SEL, id)) return false;
    return true;
}

}  // namespace

bool Mod_ProjectListOntoCurve(int32_t listType, int32_t listSet, int32_t type, int32_t curve)
{
    CurveRecord c{};
    BsplineRecord b{};
    if (curve <= 0 || !Curve_ReadById(curve, &c, &b)) return false;
    if (!ProjectableType(type)) return true;
    struct Scope {
        ~Scope() { ClearSelection(); }
    } scope;
    if (!CopyToSelection(listType, listSet)) return false;
    auto place = [&](const double at[3], double out[3]) { return Curve_NearestPoint(at, &c, &b, out); };
    ProjectEach(type, L_PROJECT_SEL, place);
    Display_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

bool Mod_ProjectListOntoSurface(int32_t listType, int32_t listSet, int32_t type, int32_t surface)
{
    SurfaceRecord s{};
    if (surface <= 0 || !ReadSurface(surface, &s)) return false;
    if (!ProjectableType(type)) return true;
    struct Scope {
        ~Scope() { ClearSelection(); }
    } scope;
    if (!CopyToSelection(listType, listSet)) return false;
    if (s.kind == SURF_SOLID_FACE) Kernel_Select(s.engineIndex);
    auto place = [&](const double at[3], double out[3]) { return Surf_ProjectPoint(at, 1e-8, surface, &s, out); };
    ProjectEach(type, L_PROJECT_SEL, place);
    Display_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

int32_t Mod_SmoothingIterations(int32_t pass, int32_t passes)
{
    int32_t n = std::max(11, 2 * passes - 3);
    for (int32_t k = 0; k < pass; ++k) n = std::max(1, n - 2);
    return n;
}
