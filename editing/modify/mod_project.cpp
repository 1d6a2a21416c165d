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
#include "editing/modify/mod_project_internal.h"
#include "editing/select_method.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "platform/win/win.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "core/display.h"

namespace {

// Copies a caller's list into the shared scratch selection, moves its projectable entities onto a
// curve or surface, and empties the selection again. Each list command reads its target first,
// then hands ModProject_Each a callable that computes the projected position. The scratch list is
// shared state, so one projection must finish before another begins. A separate helper works out
// smoothing iteration counts.
bool ProjectableType(int32_t type) { return type == DBT_POINT || type == DBT_NODE || type == DBT_CSYS; }

bool CopyToSelection(int32_t listType, int32_t listSet)
{
    // IDs left from earlier use would be moved along with the caller's. The caller's list must
    // therefore not be MOD_PROJECT_LIST itself, which is emptied here before the copy.
    ModProject_ClearSelection();
    for (int32_t id = IdList_Next(listType, listSet, -1); !Id_IsNone(id); id = IdList_Next(listType, listSet, id))
        if (!IdList_Add(DBT_ID_BITS, MOD_PROJECT_LIST, id)) return false;
    return true;
}

}  // namespace

void ModProject_ClearSelection()
{
    Db_DeleteSet(DBT_ID_BITS, MOD_PROJECT_LIST);
    Db_DeleteSet(DBT_ID_RANGES, MOD_PROJECT_LIST);
}

bool ModProject_ReadSurface(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, s);
}

bool Mod_ProjectListOntoCurve(int32_t listType, int32_t listSet, int32_t type, int32_t curve)
{
    CurveRecord c{};
    BsplineRecord b{};
    if (curve <= 0 || !Curve_ReadById(curve, &c, &b)) return false;
    if (!ProjectableType(type)) return true;
    // Declared before the copy so that a copy failing halfway also leaves the scratch lists empty
    // on return.
    struct Scope {
        ~Scope() { ModProject_ClearSelection(); }
    } scope;
    if (!CopyToSelection(listType, listSet)) return false;
    auto place = [&](const double at[3], double out[3]) { return Curve_NearestPoint(at, &c, &b, out); };
    ModProject_Each(type, MOD_PROJECT_LIST, place);
    Display_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

bool Mod_ProjectListOntoSurface(int32_t listType, int32_t listSet, int32_t type, int32_t surface)
{
    SurfaceRecord s{};
    if (surface <= 0 || !ModProject_ReadSurface(surface, &s)) return false;
    if (!ProjectableType(type)) return true;
    struct Scope {
        ~Scope() { ModProject_ClearSelection(); }
    } scope;
    if (!CopyToSelection(listType, listSet)) return false;
    // Selected once before the walk, because place runs for each entity and selects nothing
    // itself.
    if (s.kind == SURF_SOLID_FACE) Kernel_Select(s.engineIndex);
    auto place = [&](const double at[3], double out[3]) { return Surf_ProjectPoint(at, 1e-8, surface, &s, out); };
    ModProject_Each(type, MOD_PROJECT_LIST, place);
    Display_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

int32_t Mod_SmoothingIterations(int32_t pass, int32_t passes)
{
    int32_t n = std::max(11, 2 * passes - 3);
    // With 10 passes the count starts at 17; pass 3 gets 11, pass 8 gets 1, and the floor holds
    // pass 9 there.
    for (int32_t k = 0; k < pass; ++k) n = std::max(1, n - 2);
    return n;
}
