// Load kind and value rules for deck writers.
#include "loads/loads/load_rules.h"

#include <cmath>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/csys_transform.h"
#include "loads/kind_range.h"

namespace {

// Sorts load kinds by the entity class they lie on and by family, and reduces load records to
// single answers for deck writers. Load_KindMatches joins the two sortings: ClassOf gives the
// class from the kind's code range, and InFamily tests the family through closed ranges in InAny.
// Load_KindsPair works on the codes alone. The remaining functions work from records, and the
// element temperature also reads the database. Nothing is kept between calls, so they may be
// called in any order.
int32_t ClassOf(int32_t kind)
{
    if (KindIn(kind, LOAD_POINT_FIRST, LOAD_POINT_LAST)) return DBT_POINT;
    if (KindIn(kind, LOAD_CURVE_FIRST, LOAD_CURVE_LAST)) return DBT_CURVE;
    if (KindIn(kind, LOAD_SURFACE_FIRST, LOAD_SURFACE_LAST)) return DBT_SURFACE;
    // Node kinds, element kinds and codes outside the three geometry ranges all end here, so
    // element loads count as node class.
    return DBT_NODE;
}

// Families by kind lists: each entry is a closed range.
struct Range {
    int32_t lo, hi;
};
bool InAny(int32_t k, std::initializer_list<Range> ranges)
{
    for (const Range& r : ranges)
        if (KindIn(k, r.lo, r.hi)) return true;
    return false;
}

// f is the node or element kind that gives the family its name, and k may be that kind or its twin
// on geometry. An f that heads no family, such as a moment, matches nothing.
bool InFamily(int32_t k, int32_t f)
{
    switch (f) {
    case LOAD_FORCE:
        return InAny(k, {{LOAD_FORCE, LOAD_MOMENT},
                         {LOAD_POINT_FORCE, LOAD_POINT_MOMENT},
                         {LOAD_CURVE_FORCE, LOAD_CURVE_MOMENT_PER_NODE},
                         {LOAD_SURFACE_FORCE, LOAD_SURFACE_MOMENT_PER_NODE}});
    case LOAD_DISPLACEMENT:
    case LOAD_VELOCITY:
    case LOAD_ACCELERATION: {
        // The three motion families are neighbouring pairs, so one offset shifts every range. For
        // velocity o is 2, and the nodal range becomes kinds 5 to 6.
        const int32_t o = f - LOAD_DISPLACEMENT;  // 0, 2, 4
        return InAny(k, {{LOAD_DISPLACEMENT + o, LOAD_ROTATION + o},
                         {LOAD_POINT_DISPLACEMENT + o, LOAD_POINT_ROTATION + o},
                         {LOAD_CURVE_DISPLACEMENT + o, LOAD_CURVE_ROTATION + o},
                         {LOAD_SURFACE_DISPLACEMENT + o, LOAD_SURFACE_ROTATION + o}});
    }
    case LOAD_NODAL_TEMPERATURE:
        return k == LOAD_NODAL_TEMPERATURE || k == LOAD_POINT_TEMPERATURE || k == LOAD_CURVE_TEMPERATURE ||
               k == LOAD_SURFACE_TEMPERATURE;
    case LOAD_NODAL_HEAT_FLUX:
        return InAny(k, {{LOAD_NODAL_HEAT_FLUX, LOAD_NODAL_HEAT_FLUX},
                         {LOAD_POINT_HEAT_FLUX, LOAD_POINT_HEAT_FLUX},
                         {LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_NODE},
                         {LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_NODE}});
    case LOAD_NODAL_HEAT_GEN:
        return k == LOAD_NODAL_HEAT_GEN || k == LOAD_POINT_HEAT_GEN || k == LOAD_CURVE_HEAT_GEN ||
               k == LOAD_SURFACE_HEAT_GEN;
    case LOAD_NONLINEAR_FORCE: return k == LOAD_NONLINEAR_FORCE;
    case LOAD_FLUID_STATIC_PRESSURE:
        return InAny(k, {{LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_TOTAL_PRESSURE},
                         {LOAD_POINT_FLUID_STATIC_PRESSURE, LOAD_POINT_FLUID_TOTAL_PRESSURE},
                         {LOAD_CURVE_FLUID_STATIC_PRESSURE, LOAD_CURVE_FLUID_TOTAL_PRESSURE},
                         {LOAD_SURFACE_FLUID_STATIC_PRESSURE, LOAD_SURFACE_FLUID_TOTAL_PRESSURE}});
    case LOAD_FLUID_SCALAR:
        return InAny(k, {{LOAD_FLUID_SCALAR, LOAD_FLUID_HEIGHT},
                         {LOAD_POINT_FLUID_SCALAR, LOAD_POINT_FLUID_HEIGHT},
                         {LOAD_CURVE_FLUID_SCALAR, LOAD_CURVE_FLUID_HEIGHT},
                         {LOAD_SURFACE_FLUID_SCALAR, LOAD_SURFACE_FLUID_HEIGHT}});
    case LOAD_FLUID_UNKNOWN:
    case LOAD_FLUID_SLIP_WALL:
    case LOAD_FLUID_FAN_CURVE:
    case LOAD_FLUID_PERIODIC: {
        // One offset serves four blocks, so the fluid kinds must keep the same order on nodes,
        // points, curves and surfaces. A kind inserted into one block alone would shift its
        // matches.
        const int32_t o = f - LOAD_FLUID_FIRST;
        return k == LOAD_FLUID_FIRST + o || k == LOAD_POINT_FLUID_FIRST + o || k == LOAD_CURVE_FLUID_FIRST + o ||
               k == LOAD_SURFACE_FLUID_FIRST + o;
    }
    case LOAD_DISTRIBUTED: return k == LOAD_DISTRIBUTED;
    case LOAD_PRESSURE:
    case LOAD_ELEM_TEMPERATURE:
    case LOAD_ELEM_HEAT_FLUX:
    case LOAD_CONVECTION:
    case LOAD_RADIATION:
    case LOAD_ELEM_HEAT_GEN: {
        // Element kinds have twins on curves and surfaces only, hence no point term.
        const int32_t o = f - LOAD_PRESSURE;
        return k == LOAD_PRESSURE + o || k == LOAD_CURVE_PRESSURE + o || k == LOAD_SURFACE_PRESSURE + o;
    }
    default: return false;
    }
}

}  // namespace

bool Load_KindMatches(int32_t kind, int32_t family, int32_t entityType)
{
    // ClassOf reports element kinds as nodes, so the requested type is folded the same way;
    // without this no element load would match.
    const int32_t t = entityType == DBT_ELEMENT ? DBT_NODE : entityType;
    return ClassOf(kind) == t && InFamily(kind, family);
}

bool Load_KindsPair(int32_t a, int32_t b)
{
    if (a == b) return true;
    auto group = [](int32_t k) -> int32_t {
        if (k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) return (k + 1) / 2;  // {1,2} 1, {3,4} 2, {5,6} 3, {7,8} 4
        if (k == LOAD_FLUID_STATIC_PRESSURE || k == LOAD_FLUID_TOTAL_PRESSURE) return 5;
        if (k >= LOAD_FLUID_SCALAR && k <= LOAD_FLUID_HEIGHT) return 6;
        return 0;
    };
    const int32_t g = group(a);
    // Group 0 means no partner. Without the first test two unrelated kinds would pair because both
    // have group 0.
    return g != 0 && g == group(b);
}

// Sends a unit vector for each active component through global axes into csys and looks for a part
// along axis i. Load values play no role, and each component is tested alone, so two cannot
// cancel. An X load seen from a system turned 45 degrees about Z acts along axes 0 and 1, not 2.
bool Load_ComponentInCsys(int32_t i, int32_t csys, const LoadRecord* load)
{
    if (i < 0 || i > 2) return false;
    if (csys == load->csys) return LoadRec_ComponentOn(*load, i);
    for (int32_t j = 0; j < 3; ++j) {
        if (!LoadRec_ComponentOn(*load, j)) continue;
        double v[3] = {0.0, 0.0, 0.0};
        v[j] = 1.0;
        Csys_NodeVectorToGlobal(load->csys, load->entity, v);
        Csys_NodeVectorFromGlobal(csys, load->entity, v);
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The limit is relative to the length, so rounding residue does not count as a component.
        // The length test is needed because a zero vector would pass the second comparison as 0 >=
        // 0.
        if (length > 1e-15 && std::fabs(v[i]) >= 1e-8 * length) return true;
    }
    return false;
}

double Load_ElementTemperature(int32_t loadSet, int32_t elemId, double defaultTemperature, const ElementRecord* elem)
{
    TemperatureRecord t;
    int32_t at = elemId;
    if (Db_ReadAs(DBT_ELEM_TEMP, at, &t, loadSet)) return t.temperature;
    LoadSetRecord set;
    at = loadSet;
    if (!Db_Read(at, &set)) return defaultTemperature;
    double sum = 0.0;
    int32_t n = 0;
    for (int32_t s = 0; s < ELEM_NODE_SLOTS; ++s) {
        const int32_t node = elem->node[s];
        // Empty slots are skipped rather than ending the loop, since used slots may follow them.
        if (node == 0) continue;
        at = node;
        // Nodes at 20 and 40 and a third without a record, with the set default on at 30, give 90
        // / 3 = 30. With the set default off, one such node discards the sum and the element takes
        // the caller's value.
        if (Db_Read(at, &t, loadSet)) sum += t.temperature;
        else if (set.thermalBodyLoad != 0) sum += set.defaultTemperature;
        else return defaultTemperature;
        ++n;
    }
    // An element without nodes has no mean: it takes the default.
    return n > 0 ? sum / n : defaultTemperature;
}

double Load_CornerPressureAverage(const LoadRecord* load, const ElementRecord* elem)
{
    const double* c = load->value;
    // The sum of three corners; four-cornered faces add c[3] below.
    const double s = c[0] + c[1] + c[2];
    const int32_t face = LoadRec_Face(*load);
    switch (elem->topology) {
    case TOPO_TRIA3:
    // Faces above 2 are edges with two corners. For a quadrilateral with corner values 10, 20, 30,
    // 40, face 1 gives 25 and face 3 gives 15.
    case TOPO_TRIA6: return face > 2 ? (c[0] + c[1]) / 2.0 : s / 3.0;
    case TOPO_QUAD4:
    case TOPO_QUAD8: return face > 2 ? (c[0] + c[1]) / 2.0 : (s + c[3]) / 4.0;
    case TOPO_BRICK8:
    case TOPO_BRICK20: return (s + c[3]) / 4.0;
    case TOPO_WEDGE6:
    // Faces 1 and 2 of a wedge are its triangles; the others have four corners.
    case TOPO_WEDGE15: return face == 1 || face == 2 ? s / 3.0 : (s + c[3]) / 4.0;
    default: return s / 3.0;
    }
}
