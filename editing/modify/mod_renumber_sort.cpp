// Sort keys of renumbering: the value each entity is ordered by under the chosen method.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "editing/modify/mod_renumber.h"
#include "entities/elements/elem_check.h"

namespace {

template <typename R> bool ReadSortRecord(int32_t type, int32_t id, R* r)
{
    return Db_ReadBytes(type, id, r, DB_ALL_RECORD);
}

double Coordinate(const RenumberOptions* o, double x, double y, double z)
{
    Csys_PointFromGlobal(o->sortCsys, &x, &y, &z);
    const double v = o->sortMethod == RENUM_SORT_X ? x : o->sortMethod == RENUM_SORT_Y ? y : z;
    return o->absoluteValue ? std::fabs(v) : v;
}

bool IsCoordinate(int32_t method) { return method >= RENUM_SORT_X && method <= RENUM_SORT_Z; }

}  // namespace

double Renum_SortKey(const RenumberOptions* o, int32_t id)
{
    const int32_t m = o->sortMethod;
    switch (o->entityType) {
    case DBT_NODE: {
        NodeRecord n{};
        if (!ReadSortRecord(DBT_NODE, id, &n)) return 0;
        if (m == RENUM_SORT_COLOR) return n.color;
        if (m == RENUM_SORT_LAYER) return n.layer;
        if (IsCoordinate(m)) return Coordinate(o, n.x, n.y, n.z);
        if (m == RENUM_SORT_REFERENCED) return n.defCsys;
        return 0;
    }
    case DBT_ELEMENT: {
        ElementRecord e{};
        if (!ReadSortRecord(DBT_ELEMENT, id, &e)) return 0;
        if (m == RENUM_SORT_COLOR) return e.color;
        if (m == RENUM_SORT_LAYER) return e.layer;
        if (m == RENUM_SORT_REFERENCED) return e.property;
        if (m == RENUM_SORT_TYPE) return e.elemType;
        if (IsCoordinate(m)) {
            double x = 0, y = 0, z = 0;
            Elem_Centroid(id, &e, &x, &y, &z);
            return Coordinate(o, x, y, z);
        }
        if (m == RENUM_SORT_LOWEST_NODE) {
            int32_t lowest = ID_MAX;
            for (int32_t node : e.node)
                if (node > 0 && node < lowest) lowest = node;
            return lowest;
        }
        return 0;
    }
    case DBT_CSYS: {
        CsysRecord c{};
        if (!ReadSortRecord(DBT_CSYS, id, &c)) return 0;
        if (m == RENUM_SORT_COLOR) return c.color;
        if (m == RENUM_SORT_LAYER) return c.layer;
        if (m == RENUM_SORT_REFERENCED) return c.refCsys;
        if (IsCoordinate(m)) return Coordinate(o, c.origin[0], c.origin[1], c.origin[2]);
        return 0;
    }
    case DBT_MATERIAL: {
        MaterialRecord r{};
        if (!ReadSortRecord(DBT_MATERIAL, id, &r)) return 0;
        if (m == RENUM_SORT_COLOR) return r.color;
        if (m == RENUM_SORT_LAYER) return r.layer;
        if (m == RENUM_SORT_TYPE) return r.matlType;
        return 0;
    }
    case DBT_PROPERTY: {
        PropertyRecord r{};
        if (!ReadSortRecord(DBT_PROPERTY, id, &r)) return 0;
        if (m == RENUM_SORT_COLOR) return r.color;
        if (m == RENUM_SORT_LAYER) return r.layer;
        if (m == RENUM_SORT_REFERENCED) return r.material;
        if (m == RENUM_SORT_TYPE) return r.propType & 0xFF;
        return 0;
    }
    default: return 0;
    }
}
