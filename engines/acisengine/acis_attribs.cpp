// The second engine's program attributes on kernel entities, the length scale of bodies, entity
// kinds, and the snapshot and restore of program IDs around an operation that changes a body.
#include <cstring>

#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_ids.h"
#include "engines/common/solid_scales.h"
#include "platform/occ/occ.h"

namespace {
double RealOr(int32_t entity, OccAttr attr, double absent)
{
    double v = absent;
    return Occ_AttrGetReal(entity, attr, &v) ? v : absent;
}
}  // namespace

int32_t Acis_GetEntityId(int32_t entity)
{
    return Acis_Guard(-1, [&] { return SolidIds_Get(entity); });
}
void Acis_SetEntityId(int32_t entity, int32_t id)
{
    Acis_Guard(0, [&] {
        SolidIds_SetIfAbsent(entity, id);
        return 0;
    });
}
double Acis_GetScaleAttr(int32_t body)
{
    return Acis_Guard(1.0, [&] { return RealOr(body, OCC_ATTR_SC, 1.0); });
}
void Acis_SetScaleAttr(int32_t body, double factor)
{
    Acis_Guard(0, [&] { return Occ_AttrSetReal(body, OCC_ATTR_SC, factor, true); });
}
double Acis_GetReparamAttr(int32_t face)
{
    return Acis_Guard(1.0, [&] { return RealOr(face, OCC_ATTR_RP, 1.0); });
}
void Acis_SetReparamAttr(int32_t face, double ratio)
{
    Acis_Guard(0, [&] { return Occ_AttrSetReal(face, OCC_ATTR_RP, ratio, false); });
}
double Acis_GetThickAttr(int32_t entity)
{
    return Acis_Guard(0.0, [&] { return RealOr(entity, OCC_ATTR_TH, 0.0); });
}
bool Acis_GetBoxAttr(int32_t face, double box[4])
{
    return Acis_Guard(false, [&] {
        const OccAttr names[4] = {OCC_ATTR_BOX0, OCC_ATTR_BOX1, OCC_ATTR_BOX2, OCC_ATTR_BOX3};
        for (int k = 0; k < 4; ++k)
            if (!Occ_AttrGetReal(face, names[k], &box[k])) return false;
        return true;
    });
}

int32_t Acis_KindNameToType(const char* name)
{
    if (name == nullptr) return 0;
    if (std::strcmp(name, "body") == 0) return SOLID_KIND_SOLID;
    if (std::strcmp(name, "edge") == 0) return SOLID_KIND_CURVE;
    if (std::strcmp(name, "face") == 0) return SOLID_KIND_SURFACE;
    if (std::strcmp(name, "point") == 0) return SOLID_KIND_POINT;
    return 0;
}

// The layer's classes by the kernel's type names; a vertex stands for its point.
int32_t Acis_KindOf(int32_t entity)
{
    switch (Occ_Class(entity)) {
    case OCC_CLASS_BODY: return Acis_KindNameToType("body");
    case OCC_CLASS_FACE: return Acis_KindNameToType("face");
    case OCC_CLASS_EDGE: return Acis_KindNameToType("edge");
    case OCC_CLASS_VERTEX: return Acis_KindNameToType("point");
    default: return 0;
    }
}

// The contract's result is 0 in every case; a handle of no body is left alone.
ACIS_EXPORT int32_t Solid_SetScale(int32_t body, double factor)
{
    if (Acis_KindOf(body) == SOLID_KIND_SOLID) Acis_SetScaleAttr(body, factor);
    return 0;
}

// The kind hint is not read: the kind comes from the entity; anything but a body takes its
// owner's factor (1.0 without an owner).
ACIS_EXPORT double Solid_FindScale(int32_t entity, int32_t)
{
    return Acis_Guard(1.0, [&] {
        const int32_t kind = Acis_KindOf(entity);
        if (kind == 0) return 1.0;
        if (kind == SOLID_KIND_SOLID) return Acis_GetScaleAttr(entity);
        const int32_t owner = Occ_OwningBody(entity);
        return owner != 0 ? Acis_GetScaleAttr(owner) : Acis_GetScaleAttr(entity);
    });
}

ACIS_EXPORT double Solid_GetThick(int32_t entity) { return Acis_GetThickAttr(entity); }

ACIS_EXPORT int32_t Solid_FaceSetReparam(int32_t face, double ratio)
{
    if (Acis_KindOf(face) == SOLID_KIND_SURFACE) Acis_SetReparamAttr(face, ratio);
    return 0;
}

ACIS_EXPORT int32_t Solid_FaceDeleteReparam(int32_t face)
{
    if (Acis_KindOf(face) == SOLID_KIND_SURFACE) Acis_Guard(0, [&] { return Occ_AttrDelete(face, OCC_ATTR_RP); });
    return 0;
}

bool Acis_SnapshotEntityIds(int32_t body, int32_t tool)
{
    return Acis_Guard(false, [&] {
        if (Acis_KindOf(body) != SOLID_KIND_SOLID || (tool != 0 && Acis_KindOf(tool) != SOLID_KIND_SOLID)) {
            SolidIds_Snapshot(0, 0);  // what follows matches nothing
            return false;
        }
        return SolidIds_Snapshot(body, tool);
    });
}

const SolidIdRules SOLID_ENGINE_ID_RULES = SOLID_IDS_SECOND_ENGINE;

bool Acis_RestoreEntityIds()
{
    return Acis_Guard(false, [] { return SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 0, nullptr); });
}

// Uniform scaling about the origin, in place; "zub_sc" and the records are the caller's.
bool Acis_RescaleBody(int32_t body, double factor)
{
    return Acis_Guard(false, [&] { return SolidScale_Rescale(body, factor); });
}
