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

int32_t ClassOf(int32_t kind)
{
    if (KindIn(kind, LOAD_POINT_FIRST, LOAD_POINT_LAST)) return DBT_POINT;
    if (KindIn(kind, LOAD_CURVE_FIRST, LOAD_CURVE_LAST)) return DBT_CURVE;
    if (KindIn(kind, LOAD_SURFACE_FIRST, LOAD_SURFACE_LAST)) return DBT_SURFACE;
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

bool InFamily(int32_t k, int32_t f)
{
    switch (f) {
    case 1: return InAny(k, {{1, 2}, {81, 82}, {121, 126}, {161, 166}});
    case 3:
    case 5:
    case 7: {
        const int32_t o = f - 3;  // 0, 2, 4
        return InAny(k, {{3 + o, 4 + o}, {83 + o, 84 + o}, {127 + o, 128 + o}, {167 + o, 168 + o}});
    }
    case 9: return k == 9 || k == 89 || k == 133 || k == 173;
    case 10: return InAny(k, {{10, 10}, {90, 90}, {134, 136}, {174, 176}});
    case 11: return k == 11 || k == 91 || k == 137 || k == 177;
    case 12: return k == 12;
    case 13: return InAny(k, {{13, 14}, {92, 93}, {144, 145}, {184, 185}});
    case 15: return InAny(k, {{15, 18}, {94, 97}, {146, 149}, {186, 189}});
    case 19:
    case 20:
    case 21:
    case 22: {
        const int32_t o = f - 19;
        return k == 19 + o || k == 98 + o || k == 150 + o || k == 190 + o;
    }
    case 41: return k == 41;
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: {
        const int32_t o = f - 42;
        return k == 42 + o || k == 138 + o || k == 178 + o;
    }
    default: return false;
    }
}

}  // namespace

bool Load_KindMatches(int32_t kind, int32_t family, int32_t entityType)
{
    const int32_t t = entityType == DBT_ELEMENT ? DBT_NODE : entityType;
    return ClassOf(kind) == t && InFamily(kind, family);
}

bool Load_KindsPair(int32_t a, int32_t b)
{
    if (a == b) return true;
    auto group = [](int32_t k) -> int32_t {
        if (k >= 1 && k <= 8) return (k + 1) / 2;  // {1,2} 1, {3,4} 2, {5,6} 3, {7,8} 4
        if (k == 13 || k == 14) return 5;
        if (k >= 15 && k <= 18) return 6;
        return 0;
    };
    const int32_t g = group(a);
    return g != 0 && g == group(b);
}

bool Load_ComponentInCsys(int32_t i, int32_t csys, const LoadRecord* load)
{
    if (i < 0 || i > 2) return false;
    if (csys == load->csys) return load->dir[i] != 0;
    for (int32_t j = 0; j < 3; ++j) {
        if (load->dir[j] == 0) continue;
        double v[3] = {0.0, 0.0, 0.0};
        v[j] = 1.0;
        Csys_NodeVectorToGlobal(load->csys, load->entity, v);
        Csys_NodeVectorFromGlobal(csys, load->entity, v);
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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
        if (node == 0) continue;
        at = node;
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
    const double s = c[0] + c[1] + c[2];
    const int32_t face = load->dir[0];
    switch (elem->topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return face > 2 ? (c[0] + c[1]) / 2.0 : s / 3.0;
    case TOPO_QUAD4:
    case TOPO_QUAD8: return face > 2 ? (c[0] + c[1]) / 2.0 : (s + c[3]) / 4.0;
    case TOPO_BRICK8:
    case TOPO_BRICK20: return (s + c[3]) / 4.0;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return face == 1 || face == 2 ? s / 3.0 : (s + c[3]) / 4.0;
    default: return s / 3.0;
    }
}
