// zub_SuppNextEntity and the zub_Surf functions: the database's ID search, boundary surfaces with
// holes, and the Geometry menu's ruled, extruded, revolved, swept, lofted, edge and corner surfaces
// run without their dialogs; solid faces offset and measured through their engine.
#include <cmath>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "engines/common/solid_engine.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"

namespace {

// Passes script arguments to the surface commands and answers with the new surface's ID, or 0 on
// failure. The ID is not returned by the commands: a handler reads the next free one from the
// model header first and reports it once the command succeeds. Some commands take curves from
// numbered working sets, so script lists are copied there and cleared afterwards. Offset and area
// go to the solid engine that owns the face, through entries looked up by number.
constexpr int32_t SURF_SOLID_FACE = 5;
constexpr int32_t SURF_SWEEP_PROFILES = 7;  // working lists the sweep reads
constexpr int32_t SURF_SWEEP_PATH = 8;
constexpr int32_t SURF_WORK_LIST = 1;

// These types must match the engine's entries exactly, because the casts below switch off the
// compiler's checking of arguments and results.
typedef double (*AreaFaceFn)(int32_t face, uint8_t accurate);
typedef bool (*OffsetFaceFn)(int32_t face, double distance, uint8_t report, int32_t* sheet);

// The script list copied into a working bit-set list of the commands.
void ToWorkList(int32_t list, int32_t set)
{
    // The set is emptied first, or members left from earlier use would join the command's input.
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : Geom_ListMembers(list)) IdList_Add(DBT_ID_BITS, set, id);
}

// Call this before the command runs; once a surface has been stored, the header's next free ID is
// no longer that surface's.
int32_t NextSurface() { return Db_Header()->nextFreeId[DBT_SURFACE]; }

// A nonzero first argument searches for unused IDs instead of existing ones, starting from the
// fourth argument.
const char* SuppNextEntity(BasArg* a, double* result)
{
    const int32_t type = a[1].l, mode = a[2].l;
    *result = 0;
    // Type is held to the entity types the model header covers, and mode to the run of seek modes,
    // which relies on their numeric order.
    if (type < 0 || type >= MODEL_HEADER_TYPES || mode < DB_SEEK_NEXT || mode > DB_SEEK_AT_OR_BEFORE) return nullptr;
    *result = Db_NextId(a[0].l ? 1 : 0, type, mode, SET_MAIN, a[3].l, 1);
    return nullptr;
}

// Sorts the listed curves into closed loops and makes one surface from them. An empty list or
// curves that do not split into loops give 0.
const char* SurfBoundary(BasArg* a, double* result)
{
    *result = 0;
    const std::vector<int32_t> curves = Geom_ListMembers(a[0].l);
    if (curves.empty()) return nullptr;
    std::vector<std::vector<int32_t>> loops;
    if (!Surf_SplitBoundaryLoops(curves, &loops)) return nullptr;
    BoundaryRecord record;
    std::memset(&record, 0, sizeof record);
    const int32_t id = NextSurface();
    // Several outcomes are possible, and only the stored one means that the ID is now in use.
    if (Surf_ApplyBoundary(id, loops, false, &record) == BOUNDARY_STORED) *result = id;
    return nullptr;
}

const char* SurfRuled(BasArg* a, double* result)
{
    const int32_t id = NextSurface();
    *result = Surf_RuledCmd(Shell_MainWindow(), a[0].l, a[1].l, true) ? id : 0;
    return nullptr;
}

// Shared by extrusion and revolution; value is the last measure of either, checked to be finite
// along with base and direction.
int32_t ExtrudeRevolve(bool extrude, int32_t list, const double base[3], const double dir[3], double value)
{
    const int32_t id = NextSurface();
    // List 0 runs the command itself on the main window. Base, direction and value are not used
    // then, so they are not checked.
    if (list == 0) return Surf_ExtrudeRevolveCmd(Shell_MainWindow(), extrude) ? id : 0;
    if (!Geom_Finite(base, 3) || !Geom_Finite(dir, 3) || !std::isfinite(value)) return 0;
    const std::vector<int32_t> curves = Geom_ListMembers(list);
    if (curves.empty()) return 0;
    return Surf_ApplyExtrudeRevolve(extrude, curves, base, dir, value, nullptr) ? id : 0;
}

const char* SurfExtrude(BasArg* a, double* result)
{
    // The vector holds the base in values 0 to 2, the direction in 3 to 5 and the length in 6.
    // SurfRevolve reads the same first six but takes its value from a separate argument.
    const double* v = Geom_Loc(a[1]);
    *result = ExtrudeRevolve(true, a[0].l, v, v + 3, v[6]);
    return nullptr;
}

const char* SurfRevolve(BasArg* a, double* result)
{
    const double* v = Geom_Loc(a[1]);
    *result = ExtrudeRevolve(false, a[0].l, v, v + 3, a[2].d);
    return nullptr;
}

const char* SurfSweep(BasArg* a, double* result)
{
    ToWorkList(a[0].l, SURF_SWEEP_PROFILES);
    ToWorkList(a[1].l, SURF_SWEEP_PATH);
    const int32_t id = NextSurface();
    // A script list of 0 is passed on as set 0 and not as an empty working list. Both sets are
    // cleared afterwards whether or not the sweep worked.
    const bool ok = Surf_SweepCmd(Shell_MainWindow(), a[0].l ? SURF_SWEEP_PROFILES : 0, a[1].l ? SURF_SWEEP_PATH : 0);
    Db_DeleteSet(DBT_ID_BITS, SURF_SWEEP_PROFILES);
    Db_DeleteSet(DBT_ID_BITS, SURF_SWEEP_PATH);
    *result = ok ? id : 0;
    return nullptr;
}

// Runs a command that takes one list. List 0 goes straight through and leaves the working set
// untouched; otherwise the set is filled before the call and cleared after it, also on failure.
int32_t RunOnList(bool (*cmd)(HWND, int32_t), int32_t list)
{
    if (list != 0) ToWorkList(list, SURF_WORK_LIST);
    const int32_t id = NextSurface();
    const bool ok = cmd(Shell_MainWindow(), list != 0 ? SURF_WORK_LIST : 0);
    if (list != 0) Db_DeleteSet(DBT_ID_BITS, SURF_WORK_LIST);
    return ok ? id : 0;
}

const char* SurfLoft(BasArg* a, double* result)
{
    *result = RunOnList(Surf_AlignedLoftCmd, a[0].l);
    return nullptr;
}

const char* SurfEdges(BasArg* a, double* result)
{
    *result = RunOnList(Surf_EdgeSurfaceCmd, a[0].l);
    return nullptr;
}

const char* SurfCorners(BasArg* a, double* result)
{
    *result = 0;
    // With three corners the fourth row stays zero, and the count tells the command to expect
    // three. Every corner used is checked before anything is made.
    const int32_t count = a[0].l ? 4 : 3;
    double corners[4][3] = {};
    for (int32_t k = 0; k < count; ++k) {
        if (!Geom_Finite(Geom_Loc(a[1 + k]), 3)) return nullptr;
        std::memcpy(corners[k], Geom_Loc(a[1 + k]), sizeof corners[k]);
    }
    const int32_t id = NextSurface();
    if (Surf_ApplyCorners(count, corners)) *result = id;
    return nullptr;
}

// The ID test comes first, so zero and negative IDs do not reach the database.
bool ReadSurface(int32_t id, SurfaceRecord* s) { return id > 0 && Db_Read(id, s); }

// Makes an offset of a solid face at a signed distance. Other kinds of surface are refused with a
// message.
const char* SurfOffset(BasArg* a, double* result)
{
    *result = 0;
    if (!std::isfinite(a[1].d) || !Kernel_Ensure(true)) return nullptr;
    SurfaceRecord s;
    if (!ReadSurface(a[0].l, &s)) return nullptr;
    if (s.kind != SURF_SOLID_FACE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_SOLID_FACE);
        return nullptr;
    }
    // The face handle has a meaning only in the engine named by the record, so that engine is
    // selected before its entry is called.
    Kernel_Select(s.engineIndex);
    auto offset = reinterpret_cast<OffsetFaceFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_CREATE_OFFSET_FACE));
    const int32_t id = NextSurface();
    if (!offset || !offset(s.faceHandle, a[1].d, 1, nullptr)) return nullptr;
    // The engine call bypasses the menu commands, so the view is regenerated here, and only after
    // a success.
    View_Regenerate();
    *result = id;
    return nullptr;
}

// Answers -1 when there is no area to give, unlike the 0 used by the other handlers. A surface
// that is not a solid face gets no message here.
const char* SurfArea(BasArg* a, double* result)
{
    *result = -1.0;
    SurfaceRecord s;
    if (!ReadSurface(a[0].l, &s) || s.kind != SURF_SOLID_FACE) return nullptr;
    Kernel_Select(s.engineIndex);
    auto area = reinterpret_cast<AreaFaceFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_AREA_FACE));
    if (area) *result = area(s.faceHandle, 1);
    return nullptr;
}

}  // namespace

// Ties each script name to its local function; a handler missing from this list could not be
// called.
void Geom_InstallSurfaces()
{
    Api_SetHandler("SuppNextEntity", SuppNextEntity);
    Api_SetHandler("SurfBoundary", SurfBoundary);
    Api_SetHandler("SurfRuled", SurfRuled);
    Api_SetHandler("SurfExtrude", SurfExtrude);
    Api_SetHandler("SurfRevolve", SurfRevolve);
    Api_SetHandler("SurfSweep", SurfSweep);
    Api_SetHandler("SurfLoft", SurfLoft);
    Api_SetHandler("SurfEdges", SurfEdges);
    Api_SetHandler("SurfCorners", SurfCorners);
    Api_SetHandler("SurfOffset", SurfOffset);
    Api_SetHandler("SurfArea", SurfArea);
}
