// Boundary surfaces over underlying surfaces: the outer curves of a set of surfaces, built into a
// boundary that keeps the surfaces beneath it, rebuilt when they change.
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "geometry/construction_layer.h"
#include "solids/binding/engine_table.h"

namespace {

// Builds a boundary from a set of solid faces and keeps a link from it to them, so that it can be
// rebuilt later. Their outer curves go into a scratch boundary record, which
// Surf_BoundaryFromScratch turns into a surface. The link is a numbered set of entries under the
// boundary ID: attaching writes it and marks the surfaces, detaching reads it back and undoes
// both, and a rebuild takes its surfaces from it.
constexpr int32_t MSG_NOT_SAME_SOLID = 11282, MSG_NO_UNDERLYING = 11284;
constexpr uint16_t UNDERLYING_STYLE = 0x2000, COLOR_MASK = 0xFFF;

// The solid a face belongs to, through the face's own engine; -1 when none.
int32_t BodyOfFace(const SurfaceRecord& s)
{
    Kernel_Select(s.engineIndex);
    const SolidEngine* e = Kernel_Current();
    if (e == nullptr || e->getBodyUsing == nullptr) return -1;
    return e->getBodyUsing(s.faceHandle);
}

void DeleteScratch(int32_t id)
{
    int32_t key = id;
    Db_Delete(DBT_BOUNDARY, key, SET_SCRATCH_FIRST);
}

}  // namespace

// With curves 5, 6, 7 on one surface and 7, 8, 9 on the next, 7 is counted twice and drops out,
// leaving 5, 6, 8, 9 in rising ID order, the order of the map. Returns false when no curve is
// left, as when each edge has two faces.
bool Surf_BoundaryCurvesFromSurfaces(const std::vector<int32_t>& surfaces, BoundaryRecord* out)
{
    // How many of the surfaces list each curve among their edges; a curve used once is outer.
    std::map<int32_t, int32_t> uses;
    for (int32_t s : surfaces) {
        int32_t engineFlag = 0, count = 0;
        int32_t* list = nullptr;
        if (!Surf_GetCurves(s, &engineFlag, &count, &list)) continue;
        for (int32_t i = 0; i < count; i++)
            if (list[i] > 0) uses[list[i]]++;
        Surf_FreeCurves(engineFlag, list);
    }
    // Clears the flags along with the curve slots; Surf_ApplyUpdateBoundary copies both arrays
    // whole, so unused slots have to read zero.
    std::memset(out, 0, sizeof *out);
    int32_t n = 0;
    for (const auto& [curve, count] : uses) {
        if (count != 1) continue;
        if (n == BOUNDARY_MAX_CURVES) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TOO_MANY_BOUNDARY_CURVES, BOUNDARY_MAX_CURVES);
            return false;
        }
        out->curve[n++] = curve;
    }
    return n > 0;
}

std::vector<int32_t> Surf_UnderlyingSurfaces(int32_t boundaryId)
{
    std::vector<int32_t> out;
    for (int32_t e : Db_Ids(DBT_BOUNDARY_SURFACES, boundaryId)) {
        BoundarySurfaceEntry entry{};
        int32_t key = e;
        if (!Db_Read(key, &entry, boundaryId)) continue;
        if (Db_RecordExists(DBT_SURFACE, SET_MAIN, entry.surface)) out.push_back(entry.surface);
    }
    return out;
}

bool Surf_AttachUnderlying(int32_t boundaryId, const std::vector<int32_t>& surfaces)
{
    const ModelHeader* h = Db_Header();
    int32_t entryId = 1;
    for (int32_t id : surfaces) {
        SurfaceRecord s;
        if (!Db_Read(id, &s)) continue;
        s.underlying = 1;
        // Keeps the low twelve bits of the boundary default colour and adds the style bit: 0x1007
        // becomes 0x0007, then 0x2007.
        s.color = static_cast<uint16_t>((h->defaultColor[DBT_BOUNDARY] & COLOR_MASK) | UNDERLYING_STYLE);
        if (!Db_Write(id, &s)) return false;
        Kernel_SetSurfaceLayer(id, true);
        BoundarySurfaceEntry entry{id};
        // Numbers run from 1 without gaps, because an unreadable surface is skipped before one is
        // taken.
        int32_t key = entryId++;
        if (!Db_Write(key, &entry, boundaryId)) return false;
        Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, id, id, 1, DBT_BOUNDARY, 1);
    }
    return true;
}

void Surf_DetachUnderlying(int32_t boundaryId)
{
    const ModelHeader* h = Db_Header();
    for (int32_t id : Surf_UnderlyingSurfaces(boundaryId)) {
        Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, id, id, 1, DBT_BOUNDARY, -1);
        Kernel_SetSurfaceLayer(id, false);
        SurfaceRecord s;
        if (!Db_Read(id, &s)) continue;
        s.underlying = 0;
        s.color = h->defaultColor[DBT_SURFACE];
        Db_Write(id, &s);
    }
    // The set goes last, since the list of surfaces to restore is read from it.
    Db_DeleteSet(DBT_BOUNDARY_SURFACES, boundaryId);
}

bool Surf_ApplyBoundaryFromSurfaces(const std::vector<int32_t>& surfaces, int32_t* boundaryId)
{
    if (surfaces.empty()) return false;
    int32_t body = -1, engine = -1;
    for (int32_t id : surfaces) {
        SurfaceRecord s;
        const bool face = Db_Read(id, &s) && s.kind == SURF_SOLID_FACE;
        const int32_t b = face ? BodyOfFace(s) : -1;
        // A negative b covers an unreadable record, another kind of surface and a face without a
        // body; it is tested first because s may be unset then. Body 3 in engine 0 and body 3 in
        // engine 1 count as different solids.
        if (b < 0 || (body >= 0 && (b != body || s.engineIndex != engine))) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_SAME_SOLID);
            return false;
        }
        body = b;
        engine = s.engineIndex;
    }
    BoundaryRecord record;
    if (!Surf_BoundaryCurvesFromSurfaces(surfaces, &record)) return false;
    const int32_t scratch = Db_NextId(1, DBT_BOUNDARY, DB_SEEK_AT_OR_BEFORE, SET_SCRATCH_FIRST, ID_MAX, 1);
    if (Id_IsNone(scratch) || !Db_Write(scratch, &record, SET_SCRATCH_FIRST)) return false;
    // Read before the build, which stores the new surface under this number; the counter may have
    // moved on afterwards.
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    const bool made = Surf_BoundaryFromScratch(SET_SCRATCH_FIRST, scratch);
    DeleteScratch(scratch);
    if (!made) return false;
    if (!Surf_AttachUnderlying(id, surfaces)) return false;
    if (boundaryId != nullptr) *boundaryId = id;
    return true;
}

bool Surf_ApplyUpdateBoundary(int32_t boundaryId)
{
    const std::vector<int32_t> surfaces = Surf_UnderlyingSurfaces(boundaryId);
    if (surfaces.empty()) {
        Msg_Print(MSGF_ERROR, MSG_NO_UNDERLYING, static_cast<long>(boundaryId));
        return false;
    }
    BoundaryRecord before, copy;
    if (!Db_Read(boundaryId, &before, SET_MAIN)) return false;
    BoundaryRecord curves;
    if (!Surf_BoundaryCurvesFromSurfaces(surfaces, &curves)) return false;
    copy = before;
    std::memcpy(copy.curve, curves.curve, sizeof copy.curve);
    std::memcpy(copy.curveFlags, curves.curveFlags, sizeof copy.curveFlags);
    const int32_t scratch = Db_NextId(1, DBT_BOUNDARY, DB_SEEK_AT_OR_BEFORE, SET_SCRATCH_FIRST, ID_MAX, 1);
    if (Id_IsNone(scratch) || !Db_Write(scratch, &copy, SET_SCRATCH_FIRST)) return false;
    // The build stores under the next free surface ID: the boundary's own for its duration.
    ModelHeader* h = Db_Header();
    const int32_t next = h->nextFreeId[DBT_SURFACE];
    h->nextFreeId[DBT_SURFACE] = boundaryId;
    const bool made = Surf_BoundaryFromScratch(SET_SCRATCH_FIRST, scratch);
    // Put back whether or not the build worked; otherwise the next new surface would be stored
    // under this boundary's ID.
    h->nextFreeId[DBT_SURFACE] = next;
    DeleteScratch(scratch);
    if (made) Surf_ReleaseBoundary(&before);
    return made;
}

bool Surf_ApplyBoundarySurfaces(int32_t boundaryId, const std::vector<int32_t>& surfaces)
{
    // Detaching comes first because attaching numbers its entries from 1 again. A surface in both
    // the old and the new list is reset, then marked again, and its reference count ends where it
    // began. An empty list only detaches.
    Surf_DetachUnderlying(boundaryId);
    return Surf_AttachUnderlying(boundaryId, surfaces);
}

// ---- the sketch
