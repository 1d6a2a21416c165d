// Load and constraint records of the listing tests, shared by the listings written by hand and
// the program-file run through the List menu.
#pragma once
#include "core/records/constraint_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/point_record.h"
#include "tests/editing/lists/lists_fixture.h"

inline void DeleteAll(int32_t type, int32_t set)
{
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1)) {
        int32_t key = id;
        ASSERT_TRUE(Db_Delete(type, key, set));
    }
}

// Set 1 "Fix": nodes 1 and 4 constrained, node 3 with no freedom; a constraint on point 1 and
// one on curve 2 (not selected); equation 1 on nodes 2 and 5, equation 2 on node 30 only.
inline void PutConstraints()
{
    DeleteAll(DBT_CONSTRAINT, 1);
    NodalConstraintRecord n{{1, 1, 1, 0, 0, 0}, 0, 0, 20, {}, 1};
    ASSERT_TRUE(WriteRecord(DBT_CONSTRAINT, 1, 1, &n));
    n = NodalConstraintRecord{{0, 0, 0, 0, 0, 1}, 0, 0, 20, {}, 1};
    ASSERT_TRUE(WriteRecord(DBT_CONSTRAINT, 1, 4, &n));
    n = NodalConstraintRecord{{0, 0, 0, 0, 0, 0}, 0, 0, 20, {}, 1};
    ASSERT_TRUE(WriteRecord(DBT_CONSTRAINT, 1, 3, &n));
    PointRecord p{};
    ASSERT_TRUE(WriteRecord(DBT_POINT, 1, 1, &p));
    GeometryConstraintRecord g{{0, 0, 0, 1, 1, 1}, 0, 0, 21, {}, 2, 1, DBT_POINT};
    ASSERT_TRUE(WriteRecord(DBT_GEOM_CONSTRAINT, 1, 1, &g));
    g.entity = 2;
    g.entityType = DBT_CURVE;
    ASSERT_TRUE(WriteRecord(DBT_GEOM_CONSTRAINT, 1, 2, &g));
    ConstraintEquationRecord e{};
    e.node[0] = 2;
    e.dof[0] = 1;
    e.coefficient[0] = 1.0;
    e.node[2] = 5;  // an empty slot between terms is skipped
    e.dof[2] = 2;
    e.coefficient[2] = -1.0;
    e.color = 22;
    e.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_CONSTRAINT_EQ, 1, 1, &e));
    e = ConstraintEquationRecord{};
    e.node[0] = 30;
    e.dof[0] = 3;
    ASSERT_TRUE(WriteRecord(DBT_CONSTRAINT_EQ, 1, 2, &e));
}

inline LoadRecord Load(int32_t kind, int32_t entity, uint16_t color, int32_t layer)
{
    LoadRecord r{};
    r.kind = kind;
    r.entity = entity;
    r.color = color;
    r.layer = layer;
    return r;
}

inline void PutLoad(int32_t id, const LoadRecord& r) { ASSERT_TRUE(WriteRecord(DBT_LOAD, 1, id, &r)); }

inline void PutGeometryLoad(int32_t id, const GeometryLoadRecord& g)
{
    ASSERT_TRUE(WriteRecord(DBT_GEOM_LOAD, 1, id, &g));
}

// Load set 1 "Pull": forces on nodes 3, 4 (in the cylindrical system 3) and 7, a moment, a
// pressure, a distributed load, a nonlinear force, a nodal temperature, and a force and a
// temperature on point 1 at (0, 5, 0).
inline void PutLoads()
{
    FunctionRecord f{};
    std::snprintf(f.title, sizeof f.title, "Ramp");
    ASSERT_TRUE(WriteRecord(DBT_FUNCTION, 1, 5, &f));
    LoadSetRecord s{};
    std::snprintf(s.title, sizeof s.title, "Pull");
    s.accelBodyLoad = 1;
    s.accel[2] = -9.5;
    s.conductivityFunction = 5;
    s.dynFormulation = 1;
    s.structuralDamping = 0.25;
    s.modesCount = 10;
    ASSERT_TRUE(WriteRecord(DBT_LOAD_SET, 1, 1, &s));

    LoadRecord r = Load(1, 3, 10, 1);
    r.value[0] = 50.0;
    r.dir[0] = 1;
    PutLoad(1, r);
    r = Load(1, 7, 10, 1);
    r.value[1] = -20.0;
    r.dir[1] = 1;
    r.function[0] = 5;
    PutLoad(2, r);
    r = Load(1, 4, 10, 1);
    r.csys = 3;
    r.value[1] = 10.0;  // global Y at node 4 (0, 10, 0) is radial in system 3
    r.dir[0] = r.dir[1] = r.dir[2] = 1;
    PutLoad(3, r);
    r = Load(2, 1, 11, 2);
    r.value[2] = 7.0;
    r.dir[2] = 1;
    PutLoad(4, r);
    r = Load(42, 1, 12, 1);
    r.dir[0] = 1;
    r.value[0] = 5.0;
    PutLoad(5, r);
    r = Load(41, 2, 12, 1);
    r.dir[0] = 5;
    r.value[0] = 1.5;
    r.value[1] = 2.5;
    PutLoad(6, r);
    r = Load(12, 2, 13, 1);
    r.relationship = 2;
    r.dir[0] = 1;
    r.entity2 = 5;
    r.dir[1] = 3;
    r.option[0] = 1;
    r.value[0] = 2.0;
    r.value[1] = 3.0;
    PutLoad(7, r);
    TemperatureRecord t{100.0, -1.0, 14, {}, 1, 0, 0, {}};
    ASSERT_TRUE(WriteRecord(DBT_NODAL_TEMP, 1, 2, &t));

    PointRecord p{};
    p.y = 5.0;
    ASSERT_TRUE(WriteRecord(DBT_POINT, 1, 1, &p));
    GeometryLoadRecord g{};
    g.load = Load(81, 1, 15, 1);
    g.load.csys = 3;
    g.load.value[1] = 3.0;
    g.load.dir[0] = g.load.dir[1] = g.load.dir[2] = 1;
    g.multMethod = LOAD_MULT_EQUATION;
    std::snprintf(g.equation, sizeof g.equation, "1+x");
    PutGeometryLoad(1, g);
    g = GeometryLoadRecord{};
    g.load = Load(89, 1, 15, 1);
    g.load.value[2] = 20.0;
    PutGeometryLoad(2, g);
}
