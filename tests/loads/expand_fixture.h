// The expansion tests' fixture: a scratch model with geometry (lines, arcs, planar surfaces), meshes
// stored directly on them with their geometry links, geometric loads in set 1, and the sums and
// record dumps that judge an expansion.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/lists/geom_links.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "loads/expansion/expand_lists.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_store.h"
#include "loads/loads_hooks.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/loads/load_fixture.h"

// Builds small models whose expansion results can be worked out by hand, and reads those results
// back. SetUp adds a load set and a plate property to the base fixture's scratch model; tests then
// create geometry, mesh it with CurveStrip or SurfaceMesh, and store loads with GeomLoad and
// StoreGeom. The mesh builders go through Node, Element and Link, so node counters and geometry
// links are in place when an expansion runs. Loads, Sum, ByNode, Dump and LinesSince then turn
// stored loads and messages into values a test can compare.
class ExpandTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        Loads_Reset();
        Expand_InstallFaceLookup();
        LoadSetRecord s;
        // Clearing with memset zeroes padding bytes as well, which matters for records that are
        // later compared byte for byte.
        std::memset(&s, 0, sizeof s);
        std::strcpy(s.title, "Loads");
        ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 1, &s));
        Db_Header()->activeId[DBT_LOAD_SET] = 1;
        // The plates' property: unit thickness, no material.
        PropertyRecord p;
        std::memset(&p, 0, sizeof p);
        p.propType = ELEM_PLATE;
        p.value[0] = 1.0;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, PLATE_PROPERTY, &p));
    }
    void TearDown() override
    {
        // Geometry links and the loads module's state are cleared while the scratch model still
        // exists; the base fixture takes it down last.
        IdList_ResetGeomLinks();
        Loads_Reset();
        SurfaceTest::TearDown();
    }

public:
    // IDs start at 1 and rise by one per call, and tests rely on that order for literal IDs. Zero
    // is thus free to mean no node. GoogleTest makes a new fixture object per test, so numbering
    // restarts each time.
    int32_t nextNode = 1, nextElement = 1;

    int32_t Node(double x, double y, double z)
    {
        NodeRecord n;
        std::memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        const int32_t id = nextNode++;
        EXPECT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        return id;
    }
    static constexpr int32_t PLATE_PROPERTY = 99;
    // A property of 0 means PLATE_PROPERTY, except for the two plot-only types, which keep 0. The
    // nodes must exist before the call, because their element counters are raised here.
    int32_t Element(int32_t type, int32_t topology, std::vector<int32_t> nodes, int32_t property = 0)
    {
        if (property == 0 && type != ELEM_PLOT_ONLY && type != ELEM_PLOT_PLANAR) property = PLATE_PROPERTY;
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topology;
        e.property = property;
        for (size_t s = 0; s < nodes.size(); ++s) {
            e.node[s] = nodes[s];
            // A zero marks an empty slot, such as the fourth one of a Tria6, and has no node to
            // count.
            if (nodes[s] != 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, nodes[s], 0, 1, DBT_ELEMENT, 1);
        }
        const int32_t id = nextElement++;
        EXPECT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
        return id;
    }
    static void Link(int32_t geomType, int32_t geomId, const std::vector<int32_t>& nodes)
    {
        for (int32_t n : nodes) ASSERT_TRUE(IdList_AddGeomLink(geomType, geomId, n));
    }

    // A geometric load of the kind on the entity with values 1 to 3 and the component flags set.
    static GeometryLoadRecord GeomLoad(int32_t kind, int32_t entity, double v1, double v2 = 0, double v3 = 0)
    {
        GeometryLoadRecord g;
        std::memset(&g, 0, sizeof g);
        g.load.kind = kind;
        g.load.entity = entity;
        g.load.value[0] = v1;
        g.load.value[1] = v2;
        g.load.value[2] = v3;
        // All three component flags are on and the direction vector is +Z; a test that needs
        // another direction changes the returned record before storing it.
        g.load.dir[0] = g.load.dir[1] = g.load.dir[2] = 1;
        g.dirVector[2] = 1.0;
        g.idVariable[0] = 'i';
        return g;
    }
    static int32_t StoreGeom(const GeometryLoadRecord& g)
    {
        EXPECT_TRUE(Load_StoreGeometric(1, -1, &g, false));
        // The ID is found by seeking down from ID_MAX, so it is the new load's as long as that
        // load got the highest ID in set 1.
        return Db_NextId(0, DBT_GEOM_LOAD, DB_SEEK_AT_OR_BEFORE, 1, ID_MAX, 1);
    }
    static std::vector<LoadRecord> Loads(int32_t set = 1)
    {
        std::vector<LoadRecord> out;
        for (int32_t id : LoadTest::Ids(DBT_LOAD, set)) {
            LoadRecord r;
            EXPECT_TRUE(Get(DBT_LOAD, set, id, &r));
            out.push_back(r);
        }
        return out;
    }
    // Sum of value i over the created loads of the kind.
    static double Sum(int32_t kind, int32_t i = 0)
    {
        double s = 0;
        for (const LoadRecord& r : Loads())
            if (r.kind == kind) s += r.value[i];
        return s;
    }
    static std::map<int32_t, double> ByNode(int32_t kind, int32_t i = 0)
    {
        std::map<int32_t, double> out;
        // Loads on the same entity add up: values 1.5 and 2 on node 4 give the single pair 4, 3.5.
        for (const LoadRecord& r : Loads())
            if (r.kind == kind) out[r.entity] += r.value[i];
        return out;
    }
    // Every record of load set 1 as bytes, for before-and-after comparisons.
    static std::map<std::pair<int32_t, int32_t>, std::string> Dump()
    {
        std::map<std::pair<int32_t, int32_t>, std::string> out;
        for (int32_t type : {DBT_LOAD, DBT_GEOM_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP})
            for (int32_t id : LoadTest::Ids(type, 1)) {
                std::string bytes(static_cast<size_t>(Db_RecordSize(type)), '\0');
                int32_t at = id;
                EXPECT_TRUE(Db_ReadBytes(type, at, bytes.data(), 0, 1));
                // The set is fixed at 1, so type and ID are enough for a unique key.
                out[{type, id}] = bytes;
            }
        return out;
    }
    // The message lines printed since line first.
    static std::string LinesSince(int32_t first)
    {
        std::string s;
        for (int32_t n = first; n <= Msg_LineCount(); ++n) s += ScratchModelTest::Line(n) + "\n";
        return s;
    }

    // ---- meshes ----
    // n elements along the line (x0,0,0)-(x0+length,0,0): Quad4 (linear) or Quad8 (parabolic)
    // plates one unit wide, or line elements, with the nodes on the line linked to the curve.
    int32_t CurveStrip(int32_t curve, double length, int32_t n, bool parabolic, bool lineElements)
    {
        const double h = length / n;
        std::vector<int32_t> on;
        if (lineElements) {
            int32_t prev = Node(0, 0, 0);
            on.push_back(prev);
            for (int32_t i = 1; i <= n; ++i) {
                // For linear elements mid is 0, which Element stores as an empty slot and the
                // check below keeps out of the links.
                int32_t mid = parabolic ? Node((i - 0.5) * h, 0, 0) : 0;
                int32_t next = Node(i * h, 0, 0);
                Element(ELEM_PLOT_ONLY, parabolic ? TOPO_LINE3 : TOPO_LINE2, {prev, next, mid});
                if (mid) on.push_back(mid);
                on.push_back(next);
                prev = next;
            }
        } else {
            std::vector<int32_t> bottom, top;
            for (int32_t i = 0; i <= n; ++i) {
                bottom.push_back(Node(i * h, 0, 0));
                top.push_back(Node(i * h, 1, 0));
            }
            on = bottom;
            for (int32_t i = 0; i < n; ++i) {
                if (!parabolic) {
                    Element(ELEM_PLATE, TOPO_QUAD4, {bottom[i], bottom[i + 1], top[i + 1], top[i]});
                } else {
                    const int32_t m1 = Node((i + 0.5) * h, 0, 0), m2 = Node((i + 1) * h, 0.5, 0),
                                  m3 = Node((i + 0.5) * h, 1, 0), m4 = Node(i * h, 0.5, 0);
                    // Of the four midside nodes m1 alone lies on the curve. It is appended after
                    // all corner nodes, so the links do not follow the order along the curve.
                    on.push_back(m1);
                    Element(ELEM_PLATE_PARABOLIC, TOPO_QUAD8,
                            {bottom[i], bottom[i + 1], top[i + 1], top[i], m1, m2, m3, m4});
                }
            }
        }
        Link(DBT_CURVE, curve, on);
        return static_cast<int32_t>(on.size());
    }

    // An nx by ny mesh of the rectangle [0,a] x [0,b] at height z linked to the surface: topology
    // Tria3, Tria6, Quad4 or Quad8 (each quadrilateral cell split in two triangles for triangles).
    // The grid's node IDs by (column, row) of the doubled grid are kept in grid.
    std::map<std::pair<int32_t, int32_t>, int32_t> grid;
    int32_t SurfaceMesh(int32_t surface, double a, double b, int32_t nx, int32_t ny, int32_t topology, double z = 0,
                        int32_t property = 0)
    {
        const bool parabolic = topology == TOPO_TRIA6 || topology == TOPO_QUAD8;
        // The map describes the latest mesh alone; a second mesh gets new nodes even where it
        // touches the first.
        grid.clear();
        std::vector<int32_t> all;
        // A node is created when a cell first asks for it, so neighbouring cells share nodes and
        // the order of the requests sets the IDs. In a 2 by 2 Quad4 mesh the first cell makes
        // nodes 1 to 4, and the second adds just 5 and 6.
        auto at = [&](int32_t i, int32_t j) {  // doubled-grid index
            auto key = std::make_pair(i, j);
            auto it = grid.find(key);
            if (it != grid.end()) return it->second;
            const int32_t id = Node(a * i / (2.0 * nx), b * j / (2.0 * ny), z);
            grid[key] = id;
            all.push_back(id);
            return id;
        };
        const int32_t type = parabolic ? ELEM_PLATE_PARABOLIC : ELEM_PLATE;
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t i = 0; i < nx; ++i) {
                const int32_t x = 2 * i, y = 2 * j;
                const int32_t n00 = at(x, y), n20 = at(x + 2, y), n22 = at(x + 2, y + 2), n02 = at(x, y + 2);
                if (topology == TOPO_QUAD4) {
                    Element(type, topology, {n00, n20, n22, n02}, property);
                } else if (topology == TOPO_QUAD8) {
                    Element(type, topology,
                            {n00, n20, n22, n02, at(x + 1, y), at(x + 2, y + 1), at(x + 1, y + 2), at(x, y + 1)},
                            property);
                } else if (topology == TOPO_TRIA3) {
                    // Both triangles start at n00 and run counterclockwise about the shared
                    // diagonal to n22, so their normals point the same way, +Z.
                    Element(type, topology, {n00, n20, n22}, property);
                    Element(type, topology, {n00, n22, n02}, property);
                } else {
                    // Midside nodes begin at the fifth slot, as in a Quad8, so the fourth is
                    // filled with 0. The diagonal's midside node at (x + 1, y + 1) comes last in
                    // this triangle and first among the midsides of the other, which joins the
                    // two.
                    Element(type, topology, {n00, n20, n22, 0, at(x + 1, y), at(x + 2, y + 1), at(x + 1, y + 1)},
                            property);
                    Element(type, topology, {n00, n22, n02, 0, at(x + 1, y + 1), at(x + 1, y + 2), at(x, y + 1)},
                            property);
                }
            }
        (void)parabolic;
        Link(DBT_SURFACE, surface, all);
        // The count depends on the topology: for 2 by 2 cells it is 9 for Quad4 and Tria3, 25 for
        // Tria6, and 21 for Quad8, which has no node at the cell centres.
        return static_cast<int32_t>(all.size());
    }
};
