// The zub_Curve functions: curves that a solid engine makes from solids and faces (intersections,
// projections, isoparametric curves) and the length of any curve.
#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "engines/common/solid_engine.h"
#include "geometry/construction_layer.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "solids/solid_messages.h"

namespace {

// Script handlers that build curves with a solid engine, or measure a stored curve. Each engine
// handler reads the record named by an ID, selects the engine whose index that record carries,
// then calls a function pointer looked up by ordinal with the record's body or face handle.
// Handles are only passed to the engine they came from, so selection and the engine checks come
// before the call. These handlers answer -1 for success and 0 for failure through result, while
// the returned pointer is nullptr either way.
constexpr int32_t CURVE_SOLID_FACE = 5;

typedef bool (*IntersectFn)(int32_t a, int32_t b, int32_t scratch, uint8_t inPlace);
typedef bool (*ProjectFn)(const int32_t* curves, int32_t body, int32_t count, uint8_t inPlace, uint8_t alongVector,
                          const double vec[3]);
typedef bool (*XyzToUvFn)(int32_t face, const double xyz[3], double uv[2]);
typedef bool (*IsoCurveFn)(int32_t face, uint8_t doU, uint8_t doV, double u, double v, uint8_t imprint);

bool ReadSolidRecord(int32_t id, SolidRecord* s) { return id > 0 && Db_Read(id, s); }

// Works on the solids in a[2] and a[3]; the low byte of a[4] goes to the engine as the inPlace
// flag.
const char* CurveFSIntersect(BasArg* a, double* result)
{
    *result = 0;
    SolidRecord s1, s2;
    if (!ReadSolidRecord(a[2].l, &s1)) return nullptr;
    Kernel_Select(s1.engineIndex);
    // Both bodies go into one engine call, so a second solid from another engine ends the call
    // with 0.
    if (!ReadSolidRecord(a[3].l, &s2) || s2.engineIndex != s1.engineIndex) return nullptr;
    auto fn =
        reinterpret_cast<IntersectFn>(Kernel_EngineEntry(s1.engineIndex, SOLID_ORD_FIND_FACE_FACE_INTERSECTION_CURVES));
    if (fn && fn(s1.bodyHandle, s2.bodyHandle, 0, (uint8_t)(a[4].l & 0xFF))) *result = -1;
    return nullptr;
}

}  // namespace

// Shared by both projection handlers. The curve becomes an engine handle first, either by
// conversion or by reusing an edge handle, and that handle is projected onto the solid's body.
// Answers -1 or 0.
int32_t Api_ProjectCurveOntoSolid(int32_t curveId, int32_t solidId, const double direction[3], bool alongNormal,
                                  uint8_t flag)
{
    SolidRecord s;
    if (!ReadSolidRecord(solidId, &s)) return 0;
    // Must come before the curve is prepared: Kernel_IsCurrent below tests the edge's engine
    // against this selection.
    Kernel_Select(s.engineIndex);
    CurveRecord c;
    static BsplineRecord b;
    if (curveId <= 0 || !Curve_ReadById(curveId, &c, &b)) return 0;
    int32_t handle = 0;
    bool have = false;
    // A range test, so it depends on the order of the curve kinds between CURVE_LINE and
    // CURVE_BSPLINE.
    if (c.kind >= CURVE_LINE && c.kind <= CURVE_BSPLINE) {
        double t0, t1;
        const double scale = ModelHeader_GeomScale(Db_Header());
        have = Kernel_CurveToBSpline(&c, &b, &t0, &t1, scale > 0 ? scale : 1.0, &handle);
    } else if (c.kind == CURVE_SOLID_EDGE) {
        // An existing edge needs no conversion, but its handle is usable only if it belongs to the
        // solid's engine.
        if (Kernel_IsCurrent(c.engineIndex)) {
            handle = c.edgeHandle;
            have = true;
        } else {
            Msg_Print(MSGF_ERROR, MSG_MIXED_ENGINES, Shell_EntityTypeName(DBT_CURVE), (long)curveId);
        }
    }
    if (!have) return 0;
    auto fn = reinterpret_cast<ProjectFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_PROJECT_CURVES_ONTO_FACE));
    const int32_t list[1] = {handle};
    // The engine's flag is the reverse of alongNormal: 1 means project along the vector.
    if (fn == nullptr || !fn(list, s.bodyHandle, 1, flag, alongNormal ? 0 : 1, direction)) return 0;
    // The projected source curve and its points go to the construction layer, as the menu's
    // projection puts them.
    Kernel_SetCurveLayer(curveId, true);
    return -1;
}

namespace {

const char* CurveFSProject(BasArg* a, double* result)
{
    const double zero[3] = {0, 0, 0};
    *result = Api_ProjectCurveOntoSolid(a[2].l, a[3].l, zero, true, (uint8_t)(a[4].l & 0xFF));
    return nullptr;
}

const char* CurveFSProjectVector(BasArg* a, double* result)
{
    // Six doubles, two points whose difference is the direction. From (1,2,3) to (1,2,8) gives
    // (0,0,5); the length is not normalised here.
    const double* v = static_cast<const double*>(a[4].ptr);
    *result = 0;
    if (!Geom_Finite(v, 6)) return nullptr;
    const double dir[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    *result = Api_ProjectCurveOntoSolid(a[2].l, a[3].l, dir, false, (uint8_t)(a[5].l & 0xFF));
    return nullptr;
}

// Turns the location in a[3] into the face's u and v, then asks for the curve of constant
// parameter through them.
const char* CurveFSParametric(BasArg* a, double* result)
{
    *result = 0;
    const double* xyz = static_cast<const double*>(a[3].ptr);
    if (!Geom_Finite(xyz, 3) || !Kernel_Ensure(true)) return nullptr;
    SurfaceRecord s;
    int32_t id = a[2].l;
    if (id <= 0 || !Db_Read(id, &s)) return nullptr;
    if (s.kind != CURVE_SOLID_FACE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_SOLID_FACE);
        return nullptr;
    }
    Kernel_Select(s.engineIndex);
    // Checked again because the face's engine may differ from the one selected at the first check.
    if (!Kernel_Ensure(true)) return nullptr;
    auto toUv = reinterpret_cast<XyzToUvFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_XYZ_TO_UV));
    auto iso = reinterpret_cast<IsoCurveFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_MAKE_CONSTANT_PARAMETER_CURVE));
    double uv[2];
    if (!toUv || !iso || !toUv(s.faceHandle, xyz, uv)) return nullptr;
    const int32_t dir = a[4].l;
    // The direction picks one of the two flags: 0 sends doU 0 and doV 1, while 1 sends doU 1 and
    // doV 0.
    if (iso(s.faceHandle, (uint8_t)(dir & 0xFF), dir == 0 ? 1 : 0, uv[0], uv[1], (uint8_t)(a[5].l & 0xFF)))
        *result = -1;
    return nullptr;
}

// Takes five words and does nothing: slicing has no script form.
const char* CurveFSSlice(BasArg*, double* result)
{
    *result = 0;
    return nullptr;
}

// Needs no engine. An unreadable curve answers -1, which cannot be confused with a length of zero.
const char* CurveLength(BasArg* a, double* result)
{
    CurveRecord c;
    static BsplineRecord b;
    *result = -1.0;
    if (a[0].l > 0 && Curve_ReadById(a[0].l, &c, &b)) *result = Curve_Length(&c, &b, false);
    return nullptr;
}

}  // namespace

void Geom_InstallCurves()
{
    Api_SetHandler("CurveFSIntersect", CurveFSIntersect);
    Api_SetHandler("CurveFSProject", CurveFSProject);
    Api_SetHandler("CurveFSProjectVector", CurveFSProjectVector);
    Api_SetHandler("CurveFSParametric", CurveFSParametric);
    Api_SetHandler("CurveFSSlice", CurveFSSlice);
    Api_SetHandler("CurveLength", CurveLength);
}
