// The solid edges of the open model whose two end points pass a test, in ID order: the Solid menu
// tests pick edges by where they lie, as a user picks them on the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"

inline std::vector<int32_t> SolidEdgesWhere(const std::function<bool(const double*, const double*)>& keep)
{
    std::vector<int32_t> found;
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord rec;
        static BsplineRecord b;
        double p[3], q[3];
        if (Curve_ReadById(id, &rec, &b) && rec.kind == CURVE_SOLID_EDGE && Curve_ReadPoint(rec.point[0], p) &&
            Curve_ReadPoint(rec.point[1], q) && keep(p, q))
            found.push_back(id);
    }
    return found;
}

// Both ends on the Z axis.
inline bool SolidEdgeOnZAxis(const double* p, const double* q)
{
    return p[0] * p[0] + p[1] * p[1] < 1e-18 && q[0] * q[0] + q[1] * q[1] < 1e-18;
}
