// The zub_Solid functions: profiles extruded or revolved into solids (new, or added to or removed
// from the active solid), Booleans of a script list into a target, fillets and chamfers of solid
// edges, stitching, exploding and cleaning up solids, each through the engine of what it works on.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/cmd/cmd_repair_ops.h"
#include "solids/cmd/cmd_stitch.h"
#include "solids/engine_boundary_face.h"
#include "solids/solid_cmd.h"
#include "solids/cmd/solid_body_cmd.h"
#include "solids/solid_cmd_pattern.h"
#include "solids/solid_messages.h"
#include "views/view_redraw.h"

namespace {

constexpr double SOLID_ZERO = 1e-15;

typedef bool (*ConvertFaceFn)(int32_t face, int32_t* sheet);
typedef bool (*ExtrudeFn)(const double vec[3], int32_t entity);
typedef bool (*RevolveFn)(const double point[3], const double axis[3], double angle, int32_t entity);
typedef bool (*PrimitiveFn)(int32_t kind, const double d[3], const double origin[3], const double xdir[3],
                            const double ydir[3], int32_t* body);
constexpr int32_t PRIMITIVE_CYLINDER = 2;
constexpr double SOLID_PERPENDICULAR = 1e-8;

template <class F> F Entry(int32_t ordinal)
{
    return reinterpret_cast<F>(Kernel_EngineEntry(Kernel_Selected(), ordinal));
}

bool ReadSolid(int32_t id, SolidRecord* s) { return id > 0 && Db_Read(id, s); }

// A boundary of one circle extruded along its axis: the cylinder primitive of its radius, the
// signed length its height. False (nothing made) for any other boundary or direction.
bool CylinderOfCircle(int32_t boundaryId, const double dir[3], double length, int32_t* body)
{
    static BoundaryRecord b;
    int32_t key = boundaryId;
    if (!Db_Read(key, &b)) return false;
    if (b.curve[0] == 0 || b.curve[1] != 0) return false;
    CurveRecord c;
    int32_t cid = b.curve[0];
    if (!Db_Read(cid, &c) || c.kind != CURVE_CIRCLE) return false;
    double centre[3], start[3], quarter[3], radial[3], radial90[3], axis[3] = {dir[0], dir[1], dir[2]}, ydir[3];
    if (!Geom_ReadPoint(c.point[0], centre) || !Geom_ReadPoint(c.point[1], start) ||
        !Geom_ReadPoint(c.point[2], quarter))
        return false;
    Geom_Sub(start, centre, radial);
    Geom_Sub(quarter, centre, radial90);
    const double radius = Geom_Len(radial);
    const double size = Geom_Len(axis);
    Geom_Normalize(radial);
    Geom_Normalize(radial90);
    Geom_Normalize(axis);
    // Along the axis only: square to the start's radius and to the quarter point's. A direction
    // slanted square to one radius alone is swept, not stood up as a taller right cylinder.
    if (std::fabs(Vec_Dot(radial, axis)) > SOLID_PERPENDICULAR ||
        std::fabs(Vec_Dot(radial90, axis)) > SOLID_PERPENDICULAR)
        return false;
    Geom_Cross(axis, radial, ydir);
    const double d[3] = {radius, 0, length * size};
    auto make = Entry<PrimitiveFn>(SOLID_ORD_MAKE_PRIMITIVE);
    return make && make(PRIMITIVE_CYLINDER, d, centre, radial, ydir, body) && *body != 0;
}

// Extrudes (revolve false) or revolves the profile; value is the signed length or angle. The
// answer is the solid that received the material: the new solid's ID, or the active solid.
int32_t SweepProfile(bool revolve, int32_t surfaceId, int32_t mode, const double base[3], const double dir[3],
                     double value)
{
    if (!Kernel_Ensure(true)) return 0;
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (surfaceId <= 0 || !Db_Read(key, &s)) return 0;
    if (!std::isfinite(value) || std::fabs(value) < SOLID_ZERO) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EXTRUDE_ZERO_LENGTH);
        return 0;
    }
    if (!Geom_Finite(base, 3) || !Geom_Finite(dir, 3)) return 0;
    const bool boundary = s.kind == SURF_BOUNDARY;
    int32_t sheet = 0, face = 0;
    bool swept = false;
    if (!revolve && boundary && CylinderOfCircle(surfaceId, dir, value, &sheet)) {
        swept = true;
    } else if (boundary) {
        if (!Kernel_BoundaryToFace(surfaceId, &sheet, &face)) return 0;
    } else {
        auto convert = Entry<ConvertFaceFn>(SOLID_ORD_CONVERT_FACE_TO_BODY);
        if (s.kind != SURF_SOLID_FACE || !Kernel_IsCurrent(s.engineIndex) || !convert || !convert(s.faceHandle, &sheet))
            return 0;
    }
    double scale = ModelHeader_GeomScale(Db_Header());
    if (!(scale > 0)) scale = 1.0;
    if (swept) {
        // made directly as a cylinder
    } else if (revolve) {
        const double angle = std::fmin(std::fabs(value), 360.0) * (value < 0 ? -1 : 1) * 0.017453292519943295;
        const double point[3] = {base[0] / scale, base[1] / scale, base[2] / scale};
        auto fn = Entry<RevolveFn>(SOLID_ORD_REVOLVE_FACE_INTO_SOLID);
        swept = fn && fn(point, dir, angle, sheet);
    } else {
        const double vec[3] = {dir[0] * value / scale, dir[1] * value / scale, dir[2] * value / scale};
        auto fn = Entry<ExtrudeFn>(SOLID_ORD_EXTRUDE_FACE_INTO_SOLID);
        swept = fn && fn(vec, sheet);
    }
    // A failed sweep stores nothing: the profile body goes again.
    if (!swept) {
        BodyPattern none;
        Kernel_InitPattern(&none);
        Kernel_AbandonPattern(&none, sheet);
        return 0;
    }
    int32_t operation = SOLID_OP_NEW;
    int32_t active = Db_Header()->activeId[DBT_SOLID];
    SolidRecord activeRec;
    const bool haveActive = ReadSolid(active, &activeRec);
    if (mode == 1) {
        if (!Kernel_AddMaterial()) Kernel_ToggleRemoveMaterial();
        operation = SOLID_OP_ADD;
    } else if (mode == 2) {
        if (Kernel_AddMaterial()) Kernel_ToggleRemoveMaterial();
        operation = SOLID_OP_REMOVE;
    } else if (mode != 0 && haveActive) {
        operation = Kernel_AddMaterial() ? SOLID_OP_ADD : SOLID_OP_REMOVE;
    }
    if (operation != SOLID_OP_NEW && !haveActive) {
        BodyPattern none;
        Kernel_InitPattern(&none);
        Kernel_AbandonPattern(&none, sheet);
        return 0;
    }
    char title[26];
    std::snprintf(title, sizeof title, "%s %s %ld", revolve ? "Revolved" : "Extruded",
                  Shell_EntityTypeName(boundary ? DBT_BOUNDARY : DBT_SURFACE), (long)surfaceId);
    BodyPattern pattern;
    Kernel_InitPattern(&pattern);
    if (!Kernel_PatternSaveOrCombine(&pattern, sheet, operation, &active, title)) return 0;
    View_Regenerate();
    return active;
}

const char* SolidExtrude(BasArg* a, double* result)
{
    const double* v = static_cast<const double*>(a[2].ptr);
    *result = SweepProfile(false, a[0].l, a[1].l, v, v + 3, v[6]);
    return nullptr;
}

const char* SolidRevolve(BasArg* a, double* result)
{
    double* v = static_cast<double*>(a[3].ptr);
    v[6] = a[1].d;  // the script reads the angle back from its axis array
    *result = SweepProfile(true, a[0].l, a[2].l, v, v + 3, a[1].d);
    return nullptr;
}

int32_t Boolean(int32_t operation, int32_t target, int32_t list)
{
    SolidRecord t;
    if (!ReadSolid(target, &t)) return 0;
    bool any = false;
    for (int32_t id : Geom_ListMembers(list)) {
        SolidRecord s;
        if (id == target || !ReadSolid(id, &s) || s.engineIndex != t.engineIndex) continue;
        Kernel_Select(s.engineIndex);
        const int32_t pair[2] = {target, id};
        const bool ok = operation == SOLID_OP_ADD ? Kernel_BooleanSolids(SOLID_OP_ADD, 0, pair, 2)
                                                  : Kernel_BooleanSolids(operation, target, &id, 1);
        if (ok) any = true;
        else if (operation == SOLID_OP_ADD) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BOOLEAN_FAILED);
    }
    return any ? -1 : 0;
}

const char* SolidAdd(BasArg* a, double* result)
{
    *result = Boolean(SOLID_OP_ADD, a[0].l, a[1].l);
    return nullptr;
}

const char* SolidSubtract(BasArg* a, double* result)
{
    *result = Boolean(SOLID_OP_REMOVE, a[0].l, a[1].l);
    return nullptr;
}

const char* SolidIntersect(BasArg* a, double* result)
{
    *result = Boolean(SOLID_OP_COMMON, a[0].l, a[1].l);
    return nullptr;
}

int32_t Blend(bool chamfer, int32_t list, double value)
{
    if (list == 0) return Kernel_FilletChamferCmd(Shell_MainWindow(), chamfer, nullptr, 0, 0) ? -1 : 0;
    const std::vector<int32_t> curves = Geom_ListMembers(list);
    if (curves.empty() || !std::isfinite(value)) return 0;
    return Kernel_FilletChamferCmd(Shell_MainWindow(), chamfer, curves.data(), (int32_t)curves.size(), value) ? -1 : 0;
}

const char* SolidFillet(BasArg* a, double* result)
{
    *result = Blend(false, a[0].l, a[1].d);
    return nullptr;
}

const char* SolidChamfer(BasArg* a, double* result)
{
    *result = Blend(true, a[0].l, a[1].d);
    return nullptr;
}

// Stitching sews the listed surfaces and answers -1 only when they closed into solids (faces
// sewn into a sheet that does not close, or not sewn at all, answer 0 with the reason said);
// exploding takes the one given solid and answers -1 when the model changed, else 0.
const char* SolidStitch(BasArg* a, double* result)
{
    const std::vector<int32_t> ids = Geom_ListMembers(a[0].l);
    if (ids.empty()) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "zub_SolidStitch: list %ld holds no surfaces.", long(a[0].l));
        *result = 0;
        return nullptr;
    }
    *result = Kernel_StitchCmd(Shell_MainWindow(), ids.data(), static_cast<int32_t>(ids.size())) ? -1 : 0;
    return nullptr;
}

const char* SolidExplode(BasArg* a, double* result)
{
    *result = a[0].l >= 1 && Kernel_ExplodeCmd(Shell_MainWindow(), a[0].l) ? -1 : 0;
    return nullptr;
}

// A missing solid answers 0: there is nothing to clean up or check. Slivers are re-stitched at
// the body's default merge tolerance.
const char* SolidCleanup(BasArg* a, double* result)
{
    *result = 0;
    if (!Kernel_Ensure(true)) return nullptr;
    SolidRecord s;
    if (!ReadSolid(a[0].l, &s)) return nullptr;
    CleanupOptions o = {1, static_cast<uint8_t>((a[1].l & 0xFF) != 0), static_cast<uint8_t>((a[2].l & 0xFF) != 0),
                        static_cast<uint8_t>((a[3].l & 0xFF) != 0)};
    const int32_t id = a[0].l;
    Kernel_CleanupSolids(&id, 1, o, -1.0);
    *result = -1;
    return nullptr;
}

}  // namespace

void Geom_InstallSolids()
{
    Api_SetHandler("SolidExtrude", SolidExtrude);
    Api_SetHandler("SolidRevolve", SolidRevolve);
    Api_SetHandler("SolidAdd", SolidAdd);
    Api_SetHandler("SolidSubtract", SolidSubtract);
    Api_SetHandler("SolidIntersect", SolidIntersect);
    Api_SetHandler("SolidFillet", SolidFillet);
    Api_SetHandler("SolidChamfer", SolidChamfer);
    Api_SetHandler("SolidStitch", SolidStitch);
    Api_SetHandler("SolidExplode", SolidExplode);
    Api_SetHandler("SolidCleanup", SolidCleanup);
}
