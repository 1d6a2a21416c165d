// Blocks, cylinders, cones and spheres in the workplane, and the save-or-combine loop over the
// pattern instances of a new body.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "engines/common/solid_engine.h"
#include "core/workplane_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_entries.h"
#include "solids/solid_cmd.h"

namespace {

// Builds a block, cylinder, cone or sphere in the workplane, and holds the loop that both
// primitives and sweeps use to deliver new bodies. Defaults come from the last run, the sizes are
// checked, the engine makes the body, and each pattern instance is then saved as a solid or
// combined with the active one. The engine selected when the body is made must stay selected
// through the loop, because every handle there is looked up in it.
typedef bool (*PrimitiveFn)(int32_t, const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*BooleanFn)(int32_t, int32_t, int32_t);

// Remembered between runs.
struct PrimitiveMemory {
    int32_t kind = PRIM_BLOCK_CENTRE;
    int32_t operation = SOLID_OP_NEW;
    double size[3] = {1.0, 1.0, 1.0};
};
// Written once the options pass their check, so it keeps the choices even when the engine then
// fails to make the body.
PrimitiveMemory s_remembered;

bool ReadExistingSolid(int32_t id, SolidRecord* r)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_Read(key, r);
}

bool SaveNewSolid(int32_t body, const char* title, int32_t* activeSolid)
{
    auto save = KernelEntry<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY);
    if (save == nullptr || !save(body, title, 0)) return false;
    Kernel_FacetBody(Kernel_Selected(), body);
    // The save call returns no id, so the new solid is found again by its handle. It becomes
    // active, which leaves the last saved instance of a pattern as the active solid.
    const int32_t id = Kernel_SolidOfBody(Kernel_Selected(), body);
    if (id != 0) {
        *activeSolid = id;
        Db_Header()->activeId[DBT_SOLID] = id;
    }
    return true;
}

}  // namespace

int32_t Kernel_SolidOfBody(int32_t engine, int32_t body)
{
    if (body == 0) return 0;
    for (int32_t id : Db_Ids(DBT_SOLID)) {
        SolidRecord r;
        // A handle alone does not say which engine made it, so both must match.
        if (ReadExistingSolid(id, &r) && r.bodyHandle == body && r.engineIndex == engine) return id;
    }
    return 0;
}

// Takes over the body. The first instance that fails is deleted with any original still waiting,
// and the loop stops; instances already saved or combined remain and make the result true.
bool Kernel_PatternSaveOrCombine(BodyPattern* pattern, int32_t body, int32_t operation, int32_t* activeSolid,
                                 const char* title)
{
    bool changed = false;
    int32_t instance = body;
    while (Kernel_NextPatternBody(pattern, &instance)) {
        bool ok = false;
        if (operation == SOLID_OP_NEW) {
            ok = SaveNewSolid(instance, title, activeSolid);
        } else {
            SolidRecord target;
            auto combine = KernelEntry<BooleanFn>(SOLID_ORD_BOOLEAN);
            // The target is read again for each instance, so a handle changed by the previous
            // Boolean is picked up. Its engine must be the selected one, where the instance lives.
            ok = ReadExistingSolid(*activeSolid, &target) && target.bodyHandle != 0 &&
                 target.engineIndex == Kernel_Selected() && combine != nullptr &&
                 combine(target.bodyHandle, instance, operation);
        }
        if (!ok) {
            Kernel_AbandonPattern(pattern, instance);
            break;
        }
        changed = true;
        Display_Regenerate();
    }
    return changed;
}

void Kernel_PrimitiveDefaults(PrimitiveOptions* o)
{
    std::memset(o, 0, sizeof *o);
    o->kind = s_remembered.kind;
    o->operation = s_remembered.operation;
    std::memcpy(o->size, s_remembered.size, sizeof o->size);
    Kernel_InitPattern(&o->pattern);
    SolidRecord r;
    const int32_t active = Db_Header()->activeId[DBT_SOLID];
    o->activeSolid = ReadExistingSolid(active, &r) ? active : 0;
    // Corrects the remembered operation: without an active solid only New is possible, and with
    // one New turns into Add.
    if (o->activeSolid == 0) o->operation = SOLID_OP_NEW;
    else if (o->operation == SOLID_OP_NEW) o->operation = SOLID_OP_ADD;
    std::snprintf(o->title, sizeof o->title, "%s", "Primitive");
}

bool Kernel_PrimitiveSizesValid(const PrimitiveOptions& o, int32_t* field)
{
    // A sphere uses the first size only, a cylinder two and the other kinds all three.
    const int32_t used = o.kind == PRIM_SPHERE ? 1 : (o.kind == PRIM_CYLINDER ? 2 : 3);
    for (int32_t i = 0; i < used; ++i) {
        // The cylinder's height is its second value, kept in the third size.
        const int32_t k = o.kind == PRIM_CYLINDER && i == 1 ? 2 : i;
        // Sizes are judged by magnitude, so a negative one passes if its absolute value is in
        // range.
        const double v = std::fabs(o.size[k]);
        // A cone may have a second size of exactly zero, below the usual minimum.
        const bool coneTop = o.kind == PRIM_CONE && k == 1 && v == 0.0;
        if (!std::isfinite(v) || (!coneTop && (v < SOLID_SIZE_MIN || v > SOLID_SIZE_MAX))) {
            // Counts from the place in the size array, so a bad cylinder height reports 10503 and
            // not 10502.
            if (field != nullptr) *field = 10501 + k;
            return false;
        }
    }
    return true;
}

bool Kernel_MakePrimitives(PrimitiveOptions* o)
{
    if (o->kind < PRIM_BLOCK_CENTRE || o->kind > PRIM_SPHERE || !Kernel_PrimitiveSizesValid(*o, nullptr)) return false;
    s_remembered.kind = o->kind;
    s_remembered.operation = o->operation;
    std::memcpy(s_remembered.size, o->size, sizeof o->size);
    if (o->operation != SOLID_OP_NEW) {
        SolidRecord r;
        if (!ReadExistingSolid(o->activeSolid, &r) || r.bodyHandle == 0) return false;
        // Must come before the entry lookup below, so that the new body is made in the target's
        // engine.
        Kernel_Select(r.engineIndex);
    }
    const WorkplaneState* wp = Pick_Workplane();
    double origin[3];
    // Turns the offsets along the workplane axes into a model point: origin (10,0,0) with x axis
    // (1,0,0) and originX 2 gives (12,0,0).
    for (int a = 0; a < 3; ++a) origin[a] = wp->origin[a] + o->originX * wp->x_axis[a] + o->originY * wp->y_axis[a];
    auto make = KernelEntry<PrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE);
    int32_t body = 0;
    if (make == nullptr || !make(o->kind, o->size, origin, wp->x_axis, wp->y_axis, &body) || body == 0) return false;
    return Kernel_PatternSaveOrCombine(&o->pattern, body, o->operation, &o->activeSolid, o->title);
}
