// "&HexMesh Solids..." on bodies of the real first engine: a 4 x 4 x 4 box, an extruded L, a
// cylinder swept from a free-quadrilateral base and a triangular prism swept into wedges give the
// counts of gmsh's extrusion of the same base, no inverted element by meshqa and gmsh, and no
// surface element left; parabolic bricks share their midside nodes and put them on the curved
// face; linked faces of two solids are merged when asked; a solid whose lateral faces are no
// mapped grids gets nothing and keeps its surface mesh, recoloured; sheets are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "automation/api_lists.h"
#include "automation/zub_geom.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "entities/elements/elem_store.h"
#include "core/lists/id_list.h"
#include "core/records/point_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/materials/matl_store.h"
#include "entities/properties/prop_store.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_hex_solids.h"
#include "mesh/mesh_hex_sweep.h"
#include "mesh/mesh_tet_cmd.h"
#include "solids/cmd_repair_sheet.h"
#include "geometry/construction_layer.h"
#include "solids/solid_cmd_extrude.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/solids/commands/solid_fixture.h"

namespace {

constexpr int32_t SCRIPT_SOLIDS = 7, FACE_SET = 9;

struct Counts {
    int32_t bricks = 0, wedges = 0, planar = 0, nodes = 0;
};

Counts Count(const MeshSnapshot& m)
{
    Counts c;
    c.nodes = static_cast<int32_t>(m.nodes.size());
    for (const auto& [id, e] : m.elements) {
        c.bricks += e.topology == TOPO_BRICK8;
        c.wedges += e.topology == TOPO_WEDGE6;
        c.planar += e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8;
    }
    return c;
}

}  // namespace

class HexSolids : public SolidBuilding {
protected:
    TempFolder folder;  // removed with the fixture
    std::string dir = folder.path;
    void SetUp() override
    {
        SolidBuilding::SetUp();
        ASSERT_TRUE(Spline_AllocWorkArrays());
        if (!Kernel_AddMaterial()) Kernel_ToggleRemoveMaterial();
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_SOLID;
        ASSERT_TRUE(Prop_Store(1, &p, false));
        Db_Header()->activeId[DBT_PROPERTY] = 1;
    }
    void TearDown() override
    {
        Spline_FreeWorkArrays();
        SolidBuilding::TearDown();
    }
    static int32_t Line(double x0, double y0, double x1, double y1)
    {
        const double p[3] = {x0, y0, 0}, q[3] = {x1, y1, 0};
        return Api_CreateLineBetween(0, 1, p, q);
    }
    // A closed polygon in the XY plane extruded by height along Z.
    static int32_t Prism(const std::vector<std::pair<double, double>>& corners, double height)
    {
        std::vector<int32_t> curves;
        for (size_t k = 0; k < corners.size(); k++) {
            const auto& a = corners[k];
            const auto& b = corners[(k + 1) % corners.size()];
            curves.push_back(Line(a.first, a.second, b.first, b.second));
        }
        std::vector<std::vector<int32_t>> loops;
        EXPECT_TRUE(Surf_SplitBoundaryLoops(curves, &loops));
        BoundaryRecord record;
        std::memset(&record, 0, sizeof record);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_EQ(Surf_ApplyBoundary(id, loops, false, &record), BOUNDARY_STORED);
        ExtrudeOptions o;
        Kernel_ExtrudeDefaults(&o, false);
        o.profileId = id;
        o.profileType = DBT_BOUNDARY;
        o.length = height;
        o.positive = true;
        o.negative = false;
        o.lengthMode = EXTRUDE_TO_DEPTH;
        EXPECT_TRUE(Kernel_ExtrudeCheckProfile(0, &o, true));
        EXPECT_TRUE(Kernel_ExtrudeRevolve(&o));
        return o.activeSolid;
    }
    static int32_t Primitive(int32_t kind, double a, double b, double c, double originX = 0)
    {
        PrimitiveOptions o;
        Kernel_PrimitiveDefaults(&o);
        o.originX = originX;
        o.originY = 0;
        o.kind = kind;
        o.operation = SOLID_OP_NEW;
        o.size[0] = a, o.size[1] = b, o.size[2] = c;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        return o.activeSolid;
    }
    // Every solid edge divided into elements of about 1 / perUnit (at least minimum).
    static void SizeEdges(double perUnit, int32_t minimum)
    {
        const SolidEngine* e = Kernel_Current();
        for (int32_t id : Db_Ids(DBT_CURVE)) {
            CurveRecord c;
            BsplineRecord b;
            if (!Curve_ReadById(id, &c, &b) || c.kind != CURVE_SOLID_EDGE) continue;
            const int32_t n =
                std::max<int32_t>(minimum, static_cast<int32_t>(std::lround(perUnit * e->lengthCurve(c.edgeHandle))));
            ASSERT_TRUE(Mesh_SetCurveSize(id, n, 1.0));
        }
    }
    // The planar faces of a solid whose normal runs along Z (axis 2) or another axis: lowest first.
    static std::vector<int32_t> Caps(int32_t solid, int32_t axis = 2)
    {
        std::vector<int32_t> faces, caps;
        EXPECT_TRUE(Hex_SolidFaces(solid, &faces));
        const SolidEngine* e = Kernel_Current();
        std::vector<std::pair<double, int32_t>> byHeight;
        for (int32_t f : faces) {
            SurfaceRecord s;
            int32_t key = f;
            double n[3];
            EXPECT_TRUE(Db_Read(key, &s));
            if (!e->faceIsPlanar(s.faceHandle, n) || std::fabs(std::fabs(n[axis]) - 1) > 1e-9) continue;
            double p[3];
            double u = 0, v = 0;
            EXPECT_TRUE(e->uvToXYZ(s.faceHandle, u, v, p));
            byHeight.push_back({p[axis], f});
        }
        std::sort(byHeight.begin(), byHeight.end());
        for (const auto& [z, f] : byHeight) caps.push_back(f);
        return caps;
    }
    // The top takes the base's mesh ("Matched - Link to Surface").
    static void Link(int32_t top, int32_t base)
    {
        SurfaceRecord s;
        int32_t key = top;
        ASSERT_TRUE(Db_Read(key, &s));
        s.meshApproach = APPROACH_LINK_TO_SURFACE;
        s.meshCorner[0] = base;
        ASSERT_TRUE(Db_Write(key, &s));
    }
    static void MeshFaces(const std::vector<int32_t>& faces, int32_t shape)
    {
        Db_DeleteSet(DBT_ID_BITS, FACE_SET);
        for (int32_t f : faces) IdList_Add(DBT_ID_BITS, FACE_SET, f);
        uint8_t failed = 0;
        ModelHeader* h = Db_Header();
        const int32_t property = h->activeId[DBT_PROPERTY];
        ASSERT_TRUE(Mesh_SurfacesForSolid(0, FACE_SET, shape, &failed, 0));
        EXPECT_EQ(failed, 0);
        h->activeId[DBT_PROPERTY] = property;
        Db_DeleteSet(DBT_ID_BITS, FACE_SET);
    }
    // The top cap given a copy of the base cap's mesh, lifted by dz, as a linked face's mesh would
    // be: the same elements on the top surface, their nodes tied to it.
    static void CopyCapMesh(int32_t base, int32_t top, double dz)
    {
        const MeshSnapshot m = MeshTest_Read();
        int32_t nextNode = m.nodes.rbegin()->first + 1, nextElement = m.elements.rbegin()->first + 1;
        std::map<int32_t, int32_t> copy;
        for (const auto& [id, e] : m.elements) {
            if (e.attachTo != base) continue;
            ElementRecord t = e;
            t.attachTo = top;
            const int32_t corners = e.topology == TOPO_TRIA3 ? 3 : 4;
            for (int32_t k = 0; k < corners; k++) {
                auto [it, fresh] = copy.insert({e.node[k], nextNode});
                if (fresh) {
                    NodeRecord n = m.nodes.at(e.node[k]);
                    n.z += dz;
                    ASSERT_TRUE(Ent_StoreNode(nextNode, &n, false));
                    ASSERT_TRUE(IdList_AddGeomLink(DBT_SURFACE, top, nextNode));
                    nextNode++;
                }
                t.node[k] = it->second;
            }
            ASSERT_TRUE(Elem_Store(nextElement++, &t, false, false));
        }
    }
    // gmsh's extrusion of the mesh on one face (merged as a discrete surface) by height along Z in
    // recombined layers: "nodes volumes" as meshio reads them back.
    std::string GmshExtrusionOf(int32_t face, double height, int32_t layers, const char* name)
    {
        MeshSnapshot m = MeshTest_Read(), base;
        for (const auto& [id, e] : m.elements) {
            if (e.attachTo != face) continue;
            ElementRecord copy = e;
            copy.attachTo = 1;
            base.elements[id] = copy;
            for (int32_t k = 0; k < (e.topology == TOPO_TRIA3 ? 3 : 4); k++)
                base.nodes[e.node[k]] = m.nodes.at(e.node[k]);
        }
        const std::string msh = dir + "/" + name + "_base.msh", geo = dir + "/" + name + "_extrude.geo",
                          out = dir + "/" + name + "_extruded.msh";
        EXPECT_TRUE(MeshTest_WriteMsh2(base, msh));
        std::ofstream(geo) << "Merge \"" << msh << "\";\nExtrude{0,0," << height << "}{Surface{1};Layers{" << layers
                           << "};Recombine;}\n";
        MeshTest_Shell("gmsh -3 -save_all -format msh22 -o " + out + " " + geo + " > /dev/null 2>&1");
        const std::string counts = MeshTest_Shell(
            "/usr/bin/python3 -c \"import meshio; m = meshio.read('" + out +
            "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type in ('hexahedron', 'wedge')))\"");
        const size_t at = counts.find_first_not_of('\n');
        return at == std::string::npos ? counts : counts.substr(at);
    }
    static bool Run(const std::vector<int32_t>& solids, void (*adjust)(HexMeshOptions*) = nullptr)
    {
        Db_DeleteSet(DBT_SCRIPT_LIST, SCRIPT_SOLIDS);
        for (int32_t s : solids) IdList_Add(DBT_SCRIPT_LIST, SCRIPT_SOLIDS, s);
        HexMeshOptions o;
        Hex_DefaultOptions(&o, 0, false);
        if (adjust != nullptr) adjust(&o);
        return Mesh_HexMeshSolids(0, SCRIPT_SOLIDS, &o);
    }
    // meshqa and gmsh's own measure of the solid elements: nothing inverted.
    void ExpectPositiveJacobians(const MeshSnapshot& m, const char* name)
    {
        const std::string msh = dir + "/" + name + ".msh";
        MeshSnapshot solidsOnly = m;
        for (auto it = solidsOnly.elements.begin(); it != solidsOnly.elements.end();)
            it = it->second.topology == TOPO_BRICK8 || it->second.topology == TOPO_WEDGE6 ||
                         it->second.topology == TOPO_BRICK20
                     ? std::next(it)
                     : solidsOnly.elements.erase(it);
        ASSERT_TRUE(MeshTest_WriteSolidMsh2(solidsOnly, msh));
        const std::string qa = MeshTest_Shell(std::string(TARKO_BINARY_DIR) + "/tools/meshqa " + msh);
        for (const char* key : {"inverted_hex", "inverted_prism"}) {
            const double n = MeshTest_Figure(qa, key);
            if (!std::isnan(n)) {
                EXPECT_EQ(n, 0) << name << " " << key << " " << qa;
            }
        }
        EXPECT_FALSE(std::isnan(MeshTest_Figure(qa, "inverted_hex")) &&
                     std::isnan(MeshTest_Figure(qa, "inverted_prism")))
            << qa;
        for (const char* key : {"min_scaled_jacobian_hex", "min_scaled_jacobian_prism"}) {
            const double j = MeshTest_Figure(qa, key);
            if (!std::isnan(j)) {
                EXPECT_GT(j, 0) << name << " " << key << " " << qa;
            }
        }
        EXPECT_GT(MeshTest_GmshWorstJacobianRatio(dir + "/" + name + ".geo", msh), 0) << name;
    }
};

// The box's faces all carry 4 x 4 grids: the base is a face with four side faces, and the sweep
// gives what gmsh's extrusion of the 4 x 4 square in four layers gives.
TEST_F(HexSolids, BoxFourCubedMatchesGmshExtrusion)
{
    const int32_t box = Primitive(PRIM_BLOCK_CORNER, 4, 4, 4);
    ASSERT_NE(box, 0);
    SizeEdges(1.0, 1);
    ASSERT_TRUE(Run({box}));
    const MeshSnapshot m = MeshTest_Read();
    const Counts c = Count(m);
    EXPECT_EQ(c.bricks, 64);
    EXPECT_EQ(c.nodes, 125);
    EXPECT_EQ(c.planar, 0) << "the surface quadrilaterals are deleted after a good mesh";
    for (const auto& [id, e] : m.elements) EXPECT_EQ(e.attachTo, box) << id;
    // gmsh's extrusion of the same square.
    std::ofstream(dir + "/square.geo") << "Point(1)={0,0,0};Point(2)={4,0,0};Point(3)={4,4,0};Point(4)={0,4,0};\n"
                                          "Line(1)={1,2};Line(2)={2,3};Line(3)={3,4};Line(4)={4,1};\n"
                                          "Curve Loop(1)={1,2,3,4};Plane Surface(1)={1};\n"
                                          "Transfinite Curve{1,2,3,4}=5;Transfinite Surface{1};Recombine Surface{1};\n"
                                          "Extrude{0,0,4}{Surface{1};Layers{4};Recombine;}\n";
    MeshTest_Shell("gmsh -3 -format msh22 -o " + dir + "/square.msh " + dir + "/square.geo > /dev/null 2>&1");
    const std::string counts = MeshTest_Shell(
        "/usr/bin/python3 -c \"import meshio; m = meshio.read('" + dir +
        "/square.msh'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'hexahedron'))\"");
    EXPECT_NE(counts.find("125 64\n"), std::string::npos) << counts;
    ExpectPositiveJacobians(m, "box");
}

// Extruded shapes whose top carries a copy of the base's mesh, as a top linked to its base does:
// the base's own mesh (free quadrilaterals, or triangles for the prism) is swept, so the counts are
// those of an extrusion of that base (elements x layers solid elements, nodes x (layers + 1)
// nodes), the same as gmsh's extrusion of that base mesh.
TEST_F(HexSolids, ExtrudedShapesSweepTheirBase)
{
    struct Case {
        const char* name;
        int kind;  // 0 polygon, 1 cylinder
        std::vector<std::pair<double, double>> corners;
        double height;
        int32_t layers;
        int32_t preMeshShape;  // the shape the base cap is meshed with beforehand (2 triangles)
        bool wedges;
    };
    const Case cases[] = {
        {"l_shape", 0, {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 3, 3, 4, false},
        {"cylinder", 1, {}, 3, 3, 4, false},
        {"triangle", 0, {{0, 0}, {3, 0}, {0, 3}}, 3, 3, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        const int32_t solid = k.kind == 1 ? Primitive(PRIM_CYLINDER, 1.5, 0, 3) : Prism(k.corners, k.height);
        ASSERT_NE(solid, 0);
        SizeEdges(1.0, 3);
        const std::vector<int32_t> caps = Caps(solid);
        ASSERT_EQ(caps.size(), 2u);
        MeshFaces({caps[0]}, k.preMeshShape);
        std::set<int32_t> baseNodes;
        int32_t baseElements = 0;
        for (const auto& [id, e] : MeshTest_Read().elements) {
            if (e.attachTo != caps[0]) continue;
            baseElements++;
            for (int32_t n = 0; n < (e.topology == TOPO_TRIA3 ? 3 : 4); n++) baseNodes.insert(e.node[n]);
        }
        ASSERT_GT(baseElements, 3);
        const std::string gmsh = GmshExtrusionOf(caps[0], k.height, k.layers, k.name);
        CopyCapMesh(caps[0], caps[1], k.height);
        ASSERT_TRUE(Run({solid}));
        const MeshSnapshot m = MeshTest_Read();
        const Counts c = Count(m);
        EXPECT_EQ(c.planar, 0);
        // An extrusion of the base through the layers (one element per unit of height).
        EXPECT_EQ(c.bricks + c.wedges, baseElements * k.layers);
        EXPECT_EQ(c.nodes, static_cast<int32_t>(baseNodes.size()) * (k.layers + 1));
        EXPECT_EQ(k.wedges ? c.bricks : c.wedges, 0);
        EXPECT_EQ(gmsh, std::to_string(c.nodes) + " " + std::to_string(c.bricks + c.wedges) + "\n")
            << "gmsh's extrusion of the same base";
        ExpectPositiveJacobians(m, k.name);
    }
}

// A box whose vertical edges are divided unequally has lateral faces that are no mapped grids:
// 11187 or 11190, no solid element, no new node, and the surface mesh stays (recoloured).
TEST_F(HexSolids, UnmappedLateralFacesKeepTheSurfaceMesh)
{
    const int32_t box = Primitive(PRIM_BLOCK_CORNER, 4, 4, 4);
    ASSERT_NE(box, 0);
    SizeEdges(1.0, 1);
    // One vertical edge of the box gets three divisions instead of four.
    const SolidEngine* e = Kernel_Current();
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b) || c.kind != CURVE_SOLID_EDGE) continue;
        int32_t ends[2];
        ASSERT_TRUE(e->getCurveEndpoints(c.edgeHandle, ends));
        PointRecord p, q;
        int32_t k0 = ends[0], k1 = ends[1];
        ASSERT_TRUE(Db_Read(k0, &p));
        ASSERT_TRUE(Db_ReadAs(DBT_POINT, k1, &q));
        if (std::fabs(p.z - q.z) > 1 && std::fabs(p.x) < 1e-9 && std::fabs(p.y) < 1e-9) {
            ASSERT_TRUE(Mesh_SetCurveSize(id, 3, 1.0));
            break;
        }
    }
    Run({box});
    const MeshSnapshot m = MeshTest_Read();
    const Counts c = Count(m);
    EXPECT_EQ(c.bricks + c.wedges, 0);
    EXPECT_GT(c.planar, 0);
    for (const auto& [id, el] : m.elements) EXPECT_EQ(el.color, 4) << id;
    // Only surface nodes: every node is used by a surface element.
    std::set<int32_t> used;
    for (const auto& [id, el] : m.elements)
        for (int32_t k = 0; k < 4; k++)
            if (el.node[k] > 0) used.insert(el.node[k]);
    EXPECT_EQ(used.size(), m.nodes.size());
}

// Brick20 on a cylinder with midside nodes moved onto the geometry: one midside node per distinct
// edge, shared by every brick on it, and those of the edges on the curved side on the cylinder.
TEST_F(HexSolids, ParabolicCylinderMidsidesSharedAndOnTheCurvedFace)
{
    const double R = 1.5;
    const int32_t solid = Primitive(PRIM_CYLINDER, R, 0, 3);
    ASSERT_NE(solid, 0);
    SizeEdges(1.0, 3);
    const std::vector<int32_t> caps = Caps(solid);
    ASSERT_EQ(caps.size(), 2u);
    MeshFaces({caps[0]}, 4);
    CopyCapMesh(caps[0], caps[1], 3);
    ASSERT_TRUE(Run({solid}, [](HexMeshOptions* o) {
        o->midsideNodes = 1;
        o->midsideOnSurfaces = 1;
        o->limitMidsideDistortion = 0;
    }));
    const MeshSnapshot m = MeshTest_Read();
    static const int32_t EDGES[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                       {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> midsideOf;
    int32_t bricks = 0, curvedEdges = 0;
    auto radius = [&](int32_t id) { return std::hypot(m.nodes.at(id).x, m.nodes.at(id).y); };
    auto angle = [&](int32_t id) { return std::atan2(m.nodes.at(id).y, m.nodes.at(id).x); };
    for (const auto& [id, e] : m.elements) {
        ASSERT_EQ(e.topology, TOPO_BRICK20) << id;
        bricks++;
        for (const auto& edge : EDGES) {
            const int32_t a = e.node[edge[1]], b = e.node[edge[2]], mid = e.node[edge[0]];
            ASSERT_GT(mid, 0);
            midsideOf[{std::min(a, b), std::max(a, b)}].insert(mid);
            double turn = std::fabs(angle(a) - angle(b));
            turn = std::min(turn, 2 * PI - turn);
            // An edge along the curved side: both corners on it, one division of the rim apart.
            if (std::fabs(radius(a) - R) < 1e-9 && std::fabs(radius(b) - R) < 1e-9 && turn > 1e-6 && turn < PI / 4) {
                curvedEdges++;
                EXPECT_NEAR(radius(mid), R, 1e-6) << "midside " << mid << " of " << a << "-" << b;
            }
        }
    }
    ASSERT_GT(bricks, 0);
    EXPECT_GT(curvedEdges, 0);
    std::set<int32_t> all;
    for (const auto& [edge, mids] : midsideOf) {
        EXPECT_EQ(mids.size(), 1u) << "edge " << edge.first << "-" << edge.second << " has several midside nodes";
        all.insert(mids.begin(), mids.end());
    }
    EXPECT_EQ(all.size(), midsideOf.size());
    // Corners and midside nodes only: nothing else was left behind.
    std::set<int32_t> used = all;
    for (const auto& [id, e] : m.elements)
        for (int32_t k = 0; k < 8; k++) used.insert(e.node[k]);
    EXPECT_EQ(used.size(), m.nodes.size());
    ExpectPositiveJacobians(m, "parabolic");
}

// Two 2 x 2 x 2 blocks side by side, the face of the second on the shared plane linked to the
// first's: both are swept, and only with "Merge Nodes on Slaved Surfaces" do the nodes of the
// shared plane become one set (45 nodes instead of 54).
TEST_F(HexSolids, LinkedFacesOfTwoSolidsMergedWhenAsked)
{
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merge" : "keep");
        TearDown();
        SetUp();
        const int32_t first = Primitive(PRIM_BLOCK_CORNER, 2, 2, 2), second = Primitive(PRIM_BLOCK_CORNER, 2, 2, 2, 2);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, first);
        SizeEdges(1.0, 1);
        const std::vector<int32_t> a = Caps(first, 0), b = Caps(second, 0);
        ASSERT_EQ(a.size(), 2u);
        ASSERT_EQ(b.size(), 2u);
        Link(b[0], a[1]);  // the second's face at x = 2 takes the first's mesh
        ASSERT_TRUE(Run(
            {first, second}, merge ? [](HexMeshOptions* o) { o->mergeSlavedNodes = 1; }
                                   : [](HexMeshOptions* o) { o->mergeSlavedNodes = 0; }));
        const MeshSnapshot m = MeshTest_Read();
        const Counts c = Count(m);
        EXPECT_EQ(c.bricks, 16);
        EXPECT_EQ(c.planar, 0);
        EXPECT_EQ(c.nodes, merge ? 45 : 54);
        if (merge) ExpectPositiveJacobians(m, "pair");
    }
}

// "Surface Mesh Only": the faces are meshed and the command stops, reporting that the hexahedral
// stage did not run.
TEST_F(HexSolids, SurfaceMeshOnlyStopsAfterTheFaces)
{
    const int32_t box = Primitive(PRIM_BLOCK_CORNER, 4, 4, 4);
    ASSERT_NE(box, 0);
    SizeEdges(1.0, 1);
    EXPECT_FALSE(Run({box}, [](HexMeshOptions* o) { o->surfaceMeshOnly = 1; }));
    const Counts c = Count(MeshTest_Read());
    EXPECT_EQ(c.bricks + c.wedges, 0);
    EXPECT_EQ(c.planar, 96);
    EXPECT_EQ(c.nodes, 98);
}

// A sheet (one face of the box copied into a body of its own) is no true solid: alone it ends the
// command with nothing meshed; beside the box it is skipped and the box is still swept.
TEST_F(HexSolids, SheetBodiesAreSkipped)
{
    for (const bool withBox : {false, true}) {
        SCOPED_TRACE(withBox ? "with the box" : "alone");
        TearDown();
        SetUp();
        const int32_t box = Primitive(PRIM_BLOCK_CORNER, 4, 4, 4);
        ASSERT_NE(box, 0);
        std::vector<int32_t> faces;
        ASSERT_TRUE(Hex_SolidFaces(box, &faces));
        SurfaceRecord s;
        ASSERT_TRUE(Kernel_ReadSurfaceRecord(faces[0], &s));
        int32_t sheet = 0, sheetFace = 0;
        ASSERT_TRUE(Kernel_FaceToSheet(s.faceHandle, 1.0, "sheet", &sheet, &sheetFace));
        ASSERT_NE(sheet, 0);
        SizeEdges(1.0, 1);
        const size_t before = MeshTest_Read().elements.size();
        const bool ran = Run(withBox ? std::vector<int32_t>{box, sheet} : std::vector<int32_t>{sheet});
        const Counts c = Count(MeshTest_Read());
        EXPECT_EQ(ran, withBox);
        EXPECT_EQ(c.bricks, withBox ? 64 : 0);
        if (!withBox) {
            EXPECT_EQ(MeshTest_Read().elements.size(), before);
        }
    }
}

// The options start from a solid property: the active one when solid, else the model's first
// solid property, else a new one of type 25 with the active material, made active.
TEST_F(HexSolids, OptionsMakeASolidPropertyActive)
{
    ModelHeader* h = Db_Header();
    HexMeshOptions o;
    h->activeId[DBT_PROPERTY] = 0;
    ASSERT_TRUE(Hex_InitOptions(0, 0, false, &o, true));
    EXPECT_EQ(h->activeId[DBT_PROPERTY], 1) << "the existing solid property is taken";
    // No solid property left: a new one with the active material.
    PropertyRecord planar;
    Ent_InitRecord(DBT_PROPERTY, &planar);
    planar.propType = ELEM_PLOT_PLANAR;
    ASSERT_TRUE(Prop_Store(1, &planar, false));
    MaterialRecord material;
    Ent_InitRecord(DBT_MATERIAL, &material);
    ASSERT_TRUE(Matl_Store(7, &material, nullptr, false, false));
    h->activeId[DBT_MATERIAL] = 7;
    h->activeId[DBT_PROPERTY] = 1;
    ASSERT_TRUE(Hex_InitOptions(0, 0, false, &o, true));
    const int32_t made = h->activeId[DBT_PROPERTY];
    ASSERT_NE(made, 1);
    PropertyRecord p;
    int32_t key = made;
    ASSERT_TRUE(Db_Read(key, &p));
    EXPECT_EQ(p.propType & 0xff, ELEM_SOLID);
    EXPECT_EQ(p.material, 7);
    Hex_SetOptions(nullptr);
}
