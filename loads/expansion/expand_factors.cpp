// Multiplier factors of loads on geometry.
#include "loads/expansion/expand_factors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/variable_record.h"
#include "core/util/csys_transform.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_mass.h"
#include "entities/entity_hooks.h"
#include "geometry/curve_eval.h"
#include "core/util/expr_eval.h"
#include "loads/expansion/expand_shares.h"
#include "loads/kind_range.h"

namespace {

// Turns a load's multiplier into one number for one receiving entity. The load kind first decides
// which point stands for the entity: a node's position, a face's centre or an element's centroid.
// The multiplier method then evaluates an equation at that point, or locates the point along the
// curve and reads a table or a line between two values. The factor is zeroed before any of this,
// so an early exit leaves 0, and the return value tells a failure from a true zero.
constexpr int32_t MSG_FUNCTION_TYPE = 11017;
constexpr int32_t MSG_EQUATION_FAILED = 11018;
constexpr int32_t MSG_PLACE_FAILED = 11019;
constexpr int32_t SET_VARIABLES = 1;

// The three kind tests decide where a load is evaluated, so a new load kind must be added to the
// group that matches the entity its caller passes.
bool IsNodeKind(int32_t k)
{
    return KindIn(k, LOAD_POINT_FIRST, LOAD_POINT_LAST) || KindIn(k, LOAD_CURVE_FORCE, LOAD_CURVE_HEAT_GEN) ||
           KindIn(k, LOAD_CURVE_FLUID_FIRST, LOAD_CURVE_FLUID_LAST) ||
           KindIn(k, LOAD_SURFACE_FORCE, LOAD_SURFACE_HEAT_GEN) ||
           KindIn(k, LOAD_SURFACE_FLUID_FIRST, LOAD_SURFACE_FLUID_LAST);
}
bool IsFaceKind(int32_t k)
{
    return k == LOAD_CURVE_PRESSURE || KindIn(k, LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_CURVE_RADIATION) ||
           k == LOAD_SURFACE_PRESSURE || KindIn(k, LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_RADIATION);
}
bool IsElementKind(int32_t k)
{
    return k == LOAD_CURVE_ELEM_TEMPERATURE || k == LOAD_CURVE_ELEM_HEAT_GEN || k == LOAD_SURFACE_ELEM_TEMPERATURE ||
           k == LOAD_SURFACE_ELEM_HEAT_GEN;
}

void PlaceError(int32_t type, int32_t id)
{
    char name[21];
    Msg_Print(MSGF_ERROR, MSG_PLACE_FAILED, Entities_TypeName(type, name), static_cast<long>(id));
}

// The record is built from zeros and written whole, so nothing of a variable's earlier record
// carries over.
bool SetVariable(const char* name, double value)
{
    char key[VARIABLE_NAME_CHARS];
    std::snprintf(key, sizeof key, "%s", name);
    int32_t id = 0;
    if (!Expr_VariableId(key, &id)) return false;
    VariableRecord v;
    std::memset(&v, 0, sizeof v);
    v.value = value;
    std::snprintf(v.name, sizeof v.name, "%s", name);
    std::snprintf(v.definition, sizeof v.definition, "%.0f", std::round(value));
    return Db_Write(id, &v, SET_VARIABLES);
}

}  // namespace

bool Expand_EquationFactor(int32_t csys, double x, double y, double z, const char* equation, double* factor)
{
    Csys_PointFromGlobal(csys, &x, &y, &z);
    char text[161];
    std::snprintf(text, sizeof text, "%s", equation);
    double value = 0.0;
    // The variables must be written before the evaluation, which reads them by name. The chain
    // stops at the first failure, leaving the factor untouched and the variables already written
    // in place.
    if (!SetVariable("x", x) || !SetVariable("y", y) || !SetVariable("z", z) || !Expr_Evaluate(text, &value)) {
        Msg_Print(MSGF_ERROR, MSG_EQUATION_FAILED);
        return false;
    }
    *factor = value;
    return true;
}

bool Expand_FunctionFactor(int32_t curveId, int32_t functionId, const double position[3], double* factor)
{
    *factor = 0.0;
    FunctionRecord f;
    int32_t at = functionId;
    // No function, or one that cannot be read, counts as factor 0 and not as a failure.
    if (functionId == 0 || !Db_Read(at, &f)) return true;
    double s;
    double place[3] = {position[0], position[1], position[2]};
    if (f.funcType == FUNC_VS_CURVE_LENGTH) {
        s = Expand_CurveLengthToNearest(curveId, 0, place);
    } else if (f.funcType == FUNC_VS_CURVE_PARAM) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(curveId, &c, &b)) return false;
        s = Curve_NearestParam(&c, &b, place);
    } else {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FUNCTION_TYPE, static_cast<long>(functionId), static_cast<long>(curveId));
        return false;
    }
    double px = 0.0, py = 0.0;
    bool first = true;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, functionId)) {
        FunctionPointRecord p;
        int32_t pid = id;
        if (!Db_Read(pid, &p, functionId)) continue;
        // Below the table's first point the factor stays 0. The walk relies on the points coming
        // in ascending x.
        if (first && s + 1e-15 < p.x) return true;
        first = false;
        // The first point at or beyond s closes the interval. With points (0, 1) and (10, 3) and s
        // = 4, the factor is 1 + 2 * 4 / 10 = 1.8. The width check covers a first point at x = 0,
        // where the starting px of 0 would otherwise give 0 / 0.
        if (p.x > s - 1e-15) {
            *factor = std::fabs(p.x - px) < 1e-15 ? p.y : py + (p.y - py) * (s - px) / (p.x - px);
            return true;
        }
        px = p.x;
        py = p.y;
    }
    // Past the last point, or with no points, the factor is still 0.
    return true;
}

double Expand_TwoPointFactor(int32_t curveId, const double position[3], double factor1, double factor2, double s1,
                             double s2)
{
    double place[3] = {position[0], position[1], position[2]};
    const double s = Expand_CurveLengthToNearest(curveId, 0, place);
    // The tolerance grows with the lengths: for ends at 0 and 100 it is about 1e-4, so a place at
    // 100.00005 still gets factor2 instead of falling outside.
    const double t = 1e-6 * std::max({std::fabs(s), std::fabs(s1), std::fabs(s2)});
    if (std::fabs(s1 - s) <= t) return factor1;
    if (std::fabs(s2 - s) <= t) return factor2;
    // The corners may run either way along the curve. Factor 1 at 20 and 4 at 80 give 1 + 3 * 20 /
    // 60 = 2 at 40, and the swapped pair gives the same below. The strict comparisons keep equal
    // ends from dividing by zero.
    if (s1 < s2 && s1 <= s && s <= s2) return factor1 + (factor2 - factor1) * (s - s1) / (s2 - s1);
    if (s1 > s2 && s2 <= s && s <= s1) return factor2 + (factor1 - factor2) * (s - s2) / (s1 - s2);
    return 0.0;
}

bool Expand_VariableFactor(int32_t entityId, int32_t geomId, ExpandFactorCache* cache, const GeometryLoadRecord* load,
                           int32_t face, double* factor)
{
    *factor = 0.0;
    const int32_t kind = load->load.kind;
    double place[3] = {0, 0, 0};
    // Surface pressure is also a face kind, so this test must come first: with the option set, the
    // entity ID is read as a node and not as an element.
    if (IsNodeKind(kind) || (kind == LOAD_SURFACE_PRESSURE && load->load.option[0] != 0)) {
        NodeRecord n;
        int32_t at = entityId;
        if (!Db_Read(at, &n)) {
            PlaceError(DBT_NODE, entityId);
            return false;
        }
        place[0] = n.x;
        place[1] = n.y;
        place[2] = n.z;
    } else if (IsFaceKind(kind)) {
        int32_t topology = 0;
        double normal[3], area = 0.0;
        if (Db_RecordExists(DBT_ELEMENT, SET_MAIN, entityId) &&
            !Elem_FaceGeometry(entityId, face, &topology, place, normal, &area)) {
            PlaceError(DBT_ELEMENT, entityId);
            return false;
        }
    } else if (IsElementKind(kind)) {
        ElementMeasures m;
        if (!Elem_MassProperties(entityId, &m)) {
            PlaceError(DBT_ELEMENT, entityId);
            return false;
        }
        std::memcpy(place, m.centroid, sizeof place);
    }
    switch (load->multMethod) {
    case LOAD_MULT_EQUATION:
        return Expand_EquationFactor(load->load.csys, place[0], place[1], place[2], load->equation, factor);
    case LOAD_MULT_FUNCTION: return Expand_FunctionFactor(geomId, load->multFunction, place, factor);
    case LOAD_MULT_INTERPOLATION: {
        // The corner lengths depend only on the load and the curve, so they are computed once.
        // Nothing here notices a change of either, so each pair needs a fresh cache.
        if (cache->firstUse) {
            double c1[3], c2[3];
            std::memcpy(c1, load->corner[0], sizeof c1);
            std::memcpy(c2, load->corner[1], sizeof c2);
            cache->s1 = Expand_CurveLengthToNearest(geomId, 0, c1);
            cache->s2 = Expand_CurveLengthToNearest(geomId, 0, c2);
            cache->firstUse = false;
        }
        *factor =
            Expand_TwoPointFactor(geomId, place, load->cornerValue[0], load->cornerValue[1], cache->s1, cache->s2);
        return true;
    }
    // Any other method succeeds with factor 0.
    default: return true;
    }
}
