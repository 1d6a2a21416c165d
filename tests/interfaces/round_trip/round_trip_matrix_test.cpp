// The round-trip matrix: reference models (a frame of bars and beams, a plate with a hole, a solid
// of linear and parabolic elements, a laminate with rigid links and an equation, beams turned
// about their axes) written by each
// writer that has a reader here and read back into an empty model. What comes back is compared
// field by field with what went out, less the losses the format's table names (the kinds it lacks,
// the precision its columns hold).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/line_reader.h"
#include "core/analysis_codes.h"
#include "core/shell.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/abaqus/abaqus_reader.h"
#include "interfaces/algor/algor_reader.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/cmd/iface_ui_services.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/ansys/ansys_reader.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "interfaces/lumbra/lumbra_writer.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nastran_writer.h"
#include "interfaces/neutral/neutral_file.h"
#include "interfaces/pondrel/pondrel_reader.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "interfaces/sap4/sap_reader.h"
#include "interfaces/sap4/sap_writer.h"
#include "interfaces/tovel/tovel_reader.h"
#include "interfaces/tovel/tovel_writer.h"
#include "interfaces/unv/unv_file.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/vandor/vandor_reader.h"
#include "interfaces/vandor/vandor_writer.h"
#include "platform/cfb/cfb.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/brantor/brt_card_vectors.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"
#include "tests/interfaces/round_trip/rt_summary.h"

namespace {

// Bars and beams along X, Y and Z and askew, each with its own orientation vector, a line load
// of every direction code, uniform and tapered, and forces and moments at the free ends.
const char* const RT_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
    "property 1 BEAM 1 10 20 30 0 40\nproperty 2 BAR 1 5 6 7 0 8\n"
    "node 1 0 0 0\nnode 2 1000 0 0\nnode 3 1000 1000 0\nnode 4 1000 1000 1000\nnode 5 0 1000 1000\n"
    "node 6 250 500 750\n"
    "element 1 BEAM Line2 1 1 2 orient=0,0,1\n"
    "element 2 BEAM Line2 1 2 3 orient=0.6,0,0.8\n"
    "element 3 BEAM Line2 1 3 4 orient=1,0,0\n"
    "element 4 BAR Line2 2 4 5 orient=0,1,1\n"
    "element 5 BAR Line2 2 5 6 orient=0,0,1\n"
    "element 6 BEAM Line2 1 6 1 orient=1,-1,0\n"
    "loadset 1 title=Frame\n"
    "load 1 force 5 0 -100 250\nload 1 moment 6 10 - -20\n";

// The line loads, by element: direction code and the two end values.
struct RtLineLoad {
    int32_t element, code;
    double a, b;
};
const RtLineLoad RT_LINE_LOADS[] = {{1, 2, -3.0, -3.0}, {2, 3, 1.5, 2.5}, {3, 4, 4.0, 4.0},
                                    {4, 5, -2.0, -1.0}, {5, 6, 7.0, 7.0}, {6, 6, -1.0, -2.0}};

// A plate with a hole: three rings of eight nodes around a hole of radius 5, quadrilaterals
// between the first two rings and triangles between the outer two; the outer ring held, a force
// on the hole's edge; face pressures (top and bottom) and an edge pressure are added as records.
std::string RtPlateText()
{
    std::ostringstream t;
    t.precision(17);
    t << "material 1 E=70000 nu=0.33 rho=2.7e-09 title=\"Aluminium\"\nproperty 1 PLATE 1 2.0\n";
    const double radius[3] = {5.0, 10.0, 20.0};
    const auto id = [](int ring, int sector) { return 1 + ring * 8 + sector % 8; };
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < 8; ++k) {
            const double a = k * 3.14159265358979323846 / 4.0;
            t << "node " << id(ring, k) << " " << radius[ring] * std::cos(a) << " " << radius[ring] * std::sin(a)
              << " 0\n";
        }
    for (int k = 0; k < 8; ++k)
        t << "element " << 1 + k << " PLATE Quad4 1 " << id(0, k) << " " << id(1, k) << " " << id(1, k + 1) << " "
          << id(0, k + 1) << "\n";
    for (int k = 0; k < 8; ++k) {
        t << "element " << 9 + 2 * k << " PLATE Tria3 1 " << id(1, k) << " " << id(2, k) << " " << id(2, k + 1) << "\n";
        t << "element " << 10 + 2 * k << " PLATE Tria3 1 " << id(1, k) << " " << id(2, k + 1) << " " << id(1, k + 1)
          << "\n";
    }
    t << "constraintset 1 title=Outer\n";
    for (int k = 0; k < 8; ++k) t << "constraint 1 " << id(2, k) << " 111000\n";
    t << "constraint 1 1 000111\n";
    t << "loadset 1 title=Plate\nload 1 force 3 - 40 -\n";
    return t.str();
}

// A solid of linear and parabolic tetrahedra, wedges and hexahedra (the parabolic block beside the
// linear one, its midside nodes at the edges' midpoints); the bottom nodes held in a system turned
// about Z, temperatures on the linear block, a force on its top; gravity is added to the load set.
std::string RtSolidText()
{
    std::ostringstream t;
    t.precision(17);
    t << "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\nproperty 1 SOLID 1\n"
      << "csys 3 rect 0 0 0 0 0 30 title=Turned\n";
    std::map<std::vector<double>, int32_t> ids;
    std::vector<std::vector<double>> at;
    const auto node = [&](std::vector<double> p) {
        const auto it = ids.find(p);
        if (it != ids.end()) return it->second;
        at.push_back(p);
        return ids[p] = static_cast<int32_t>(at.size());
    };
    struct Shape {
        const char* linear;
        const char* parabolic;
        std::vector<std::vector<double>> corners;
        std::vector<std::pair<int, int>> edges;  // the midside nodes, in the topology's order
    };
    const std::vector<Shape> shapes = {
        {"Brick8",
         "Brick20",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}}},
        {"Wedge6",
         "Wedge15",
         {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}, {0, 0, 20}, {10, 0, 20}, {0, 10, 20}},
         {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}}},
        {"Tetra4",
         "Tetra10",
         {{10, 0, 10}, {10, 10, 10}, {0, 10, 10}, {10, 10, 20}},
         {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}}};
    std::vector<std::string> elements;
    for (int order = 1; order <= 2; ++order)
        for (const Shape& s : shapes) {
            std::vector<std::vector<double>> c = s.corners;
            for (auto& p : c) p[0] += order == 2 ? 30.0 : 0.0;
            std::ostringstream e;
            e << "element " << elements.size() + 1 << " SOLID " << (order == 1 ? s.linear : s.parabolic) << " 1";
            for (const auto& p : c) e << " " << node(p);
            if (order == 2)
                for (const auto& [a, b] : s.edges)
                    e << " " << node({(c[a][0] + c[b][0]) / 2, (c[a][1] + c[b][1]) / 2, (c[a][2] + c[b][2]) / 2});
            elements.push_back(e.str());
        }
    for (size_t k = 0; k < at.size(); ++k)
        t << "node " << k + 1 << " " << at[k][0] << " " << at[k][1] << " " << at[k][2] << "\n";
    for (const std::string& e : elements) t << e << "\n";
    t << "constraintset 1 title=Base\n";
    for (size_t k = 0; k < at.size(); ++k)
        if (at[k][2] == 0.0) t << "constraint 1 " << k + 1 << (at[k][0] < 20 ? " 100000\n" : " 011000\n");
    t << "loadset 1 title=Solid\nload 1 force " << node({10, 10, 20}) << " 5 -10 -20\n";
    for (int32_t k = 1; k <= 8; ++k) t << "load 1 temperature " << k << " " << 20 + 2.5 * k << "\n";
    return t.str();
}

// Laminated plates of three plies over two materials, one with a modulus that falls with
// temperature; a rigid element from a node above the plates to three of their nodes, and a
// constraint equation between two nodes; the plies, the table, the rigid element and the equation
// are added as records.
const char* const RT_LINKS =
    "material 1 E=70000 nu=0.3 rho=2.7e-09 title=\"Ply\"\nmaterial 2 E=140000 nu=0.25 rho=1.6e-09 title=\"Fibre\"\n"
    "property 1 LAMINATE 0 title=Layup\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "node 7 10 5 5\n"
    "element 1 LAMINATE Quad4 1 1 2 5 4\nelement 2 LAMINATE Quad4 1 2 3 6 5\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
    "loadset 1 title=Pull\nload 1 force 7 - - -30\n";

// The element loads of the plate: face, value (faces 1 and 2 the top and bottom, 3 an edge).
struct RtPressure {
    int32_t element, face;
    double value;
};
const RtPressure RT_PRESSURES[] = {{1, 1, 0.5}, {2, 1, 0.75}, {9, 2, 0.25}, {12, 1, -1.25}, {5, 3, 1.5}};

// Beams along global X and askew whose orientation vectors turn about the beam's axis in steps of
// 30 degrees: local y axes that point up, sideways and down.
std::string RtTurnsText()
{
    std::ostringstream t;
    t.precision(17);
    t << "material 1 E=210000 nu=0.3 rho=7.85e-09\nproperty 1 BEAM 1 10 20 30 0 40\n";
    const double axes[2][3] = {{1, 0, 0}, {1, 2, 0.5}};
    int32_t id = 0;
    for (const auto& d : axes) {
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double x[3] = {d[0] / l, d[1] / l, d[2] / l};
        // u square to x in the vertical plane through it, v = x cross u.
        double u[3] = {-x[0] * x[1], 1 - x[1] * x[1], -x[2] * x[1]};
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& c : u) c /= lu;
        const double v[3] = {x[1] * u[2] - x[2] * u[1], x[2] * u[0] - x[0] * u[2], x[0] * u[1] - x[1] * u[0]};
        for (int k = 0; k < 12; ++k, ++id) {
            const double a = k * 3.14159265358979323846 / 6;
            t << "node " << 2 * id + 1 << " 0 0 " << 50 * id << "\nnode " << 2 * id + 2 << " " << 100 * x[0] << " "
              << 100 * x[1] << " " << 50 * id + 100 * x[2] << "\n";
            t << "element " << id + 1 << " BEAM Line2 1 " << 2 * id + 1 << " " << 2 * id + 2
              << " orient=" << std::cos(a) * u[0] + std::sin(a) * v[0] << "," << std::cos(a) * u[1] + std::sin(a) * v[1]
              << "," << std::cos(a) * u[2] + std::sin(a) * v[2] << "\n";
        }
    }
    return t.str();
}

// A star of beams from a clamped root to six tips, and three systems off the origin: a rectangular
// one turned about all three axes, a cylindrical and a spherical one. At three tips (held in the
// constraint set, where a deck enforces values) an enforced displacement and rotation in each
// system, at the other three a force and a moment; some components not given. The first tip of
// each pair has its load's system as its output system. The loads are added as records, with their
// systems.
const char* const RT_SYSTEMS =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\nproperty 1 BEAM 1 10 20 30 0 40\n"
    "csys 3 rect 100 -50 20 30 20 10 title=Turned\ncsys 4 cyl -40 30 10 15 0 45 title=Cylinder\n"
    "csys 5 sph 20 40 -30 10 0 25 title=Sphere\n"
    "node 1 0 0 0\nnode 2 120 40 60\nnode 3 -80 90 50\nnode 4 70 -60 90\nnode 5 150 -20 30\n"
    "node 6 -30 -70 40\nnode 7 60 80 -70\n"
    "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 1 3 orient=0,0,1\n"
    "element 3 BEAM Line2 1 1 4 orient=0,0,1\nelement 4 BEAM Line2 1 1 5 orient=0,0,1\n"
    "element 5 BEAM Line2 1 1 6 orient=0,0,1\nelement 6 BEAM Line2 1 1 7 orient=0,1,0\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 2 111111\nconstraint 1 3 111111\n"
    "constraint 1 4 111111\nloadset 1 title=Systems\n";

// The nodal loads of the systems model: kind, node, system, the node's output system and the
// components in the system (NaN: not given).
struct RtSystemLoad {
    int32_t kind, node, csys, outCsys;
    double local[3];
};
constexpr double RT_FREE = std::numeric_limits<double>::quiet_NaN();
const RtSystemLoad RT_SYSTEM_LOADS[] = {
    {LOAD_DISPLACEMENT, 2, 3, 3, {0.01, -0.02, 0.005}}, {LOAD_ROTATION, 2, 3, 3, {0.001, RT_FREE, -0.002}},
    {LOAD_DISPLACEMENT, 3, 4, 0, {0.015, 0.004, RT_FREE}}, {LOAD_ROTATION, 3, 4, 0, {RT_FREE, 0.003, 0.001}},
    {LOAD_DISPLACEMENT, 4, 5, 0, {0.02, RT_FREE, -0.01}}, {LOAD_ROTATION, 4, 5, 0, {0.002, -0.001, 0.0005}},
    {LOAD_FORCE, 5, 3, 0, {80, -60, 20}},               {LOAD_MOMENT, 5, 3, 0, {RT_FREE, 500, -250}},
    {LOAD_FORCE, 6, 4, 4, {-50, RT_FREE, 35}},          {LOAD_MOMENT, 6, 4, 4, {300, -200, RT_FREE}},
    {LOAD_FORCE, 7, 5, 5, {-30, 70, -80}},              {LOAD_MOMENT, 7, 5, 5, {150, RT_FREE, 400}}};

// meshio judges the written file: the model's corner nodes are in it, and as many lines, triangles
// and quadrilaterals. Skipped with a line where /usr/bin/python3 or meshio is missing.
void RtMeshioJudge(const std::string& dir, const std::string& path, const char* format)
{
    if (!std::filesystem::exists("/usr/bin/python3")) {
        std::printf("meshio judge skipped: /usr/bin/python3 missing\n");
        return;
    }
    std::ofstream model(dir + "/judge.txt");
    model.precision(17);
    int lines = 0, triangles = 0, quads = 0;
    std::set<int32_t> corners;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        if (!Db_Read(id, &e)) continue;
        lines += e.topology == TOPO_LINE2 ? 1 : 0;
        triangles += e.topology == TOPO_TRIA3 ? 1 : 0;
        quads += e.topology == TOPO_QUAD4 ? 1 : 0;
        for (int32_t n : e.node)
            if (n != 0) corners.insert(n);
    }
    for (int32_t id : corners) {
        NodeRecord n{};
        if (Db_Read(id, &n)) model << "N " << n.x << " " << n.y << " " << n.z << "\n";
    }
    model << "C " << lines << " " << triangles << " " << quads << "\n";
    model.close();
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/round_trip/rt_meshio_judge.py";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {script, path, format, dir + "/judge.txt"});
    if (run.status == 77) {
        std::printf("meshio judge skipped: meshio missing\n");
        return;
    }
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("cells agree"), std::string::npos) << run.out;
}

// The losses a writer without a record for them names: the links model's equation and table, and
// (where given) the solid model's gravity.
void RtExpectNamedLosses(bool gravity)
{
    const std::string history = MessageHistoryText();
    EXPECT_NE(history.find("Skipping 1 Constraint Equation(s) of Constraint Set 1: not written"), std::string::npos)
        << history;
    EXPECT_NE(history.find("Skipping the temperature tables of 1 Material(s)"), std::string::npos) << history;
    if (gravity) EXPECT_NE(history.find("Skipping the body loads of Load Set 1"), std::string::npos) << history;
}

// The material values a format has no field for, each named by the writer (or, with "not read",
// the reader) as it skips them.
void RtExpectNamedMaterialValues(std::initializer_list<const char*> names, const char* by = "not written")
{
    const std::string history = MessageHistoryText();
    for (const char* name : names)
        EXPECT_NE(history.find(std::string("Skipping the ") + name + " of "), std::string::npos) << name << "\n" << history;
    EXPECT_NE(history.find(std::string("Material(s): ") + by), std::string::npos) << history;
}

// The SAP4 static deck with one load case of the load set, constraints, pressures, enforced
// displacements (as boundary elements) and element temperatures on.
bool RtWriteSap4Deck(const std::string& path)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.loadCasesOn = 1;
    o.constraintsOn = 1;
    o.constraintSet = 1;
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.temperatureOn = 1;
    o.temperatureSet = 1;
    o.elementTemperaturesOn = 1;
    o.displacementsOn = 1;
    o.displacementSet = 1;
    SapActiveOptions = &o;
    Sap_ClearLoadCases();
    Sap_AddLoadCase({1, 1, {1, 1, 1, 1}});
    const bool ok = Sap_WriteDeckFile(path.c_str(), &o);
    SapActiveOptions = nullptr;
    return ok;
}

// The ALGOR model file as the headless export writes it, constraints, loads, pressures and enforced
// displacements (as boundary elements) on.
bool RtWriteAlgorModelFile(const std::string& path)
{
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.constraintOn = 1;
    o.constraintSet = 1;
    o.otherLoadsOn = 1;
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.temperatureOn = 1;
    o.temperatureSet = 1;
    o.temperatureActive = 1;
    o.boundaryOn = 1;
    o.boundarySet = 1;
    Algor_SetCaseSets({1});
    return Algor_WriteDeckFile(path.c_str(), false, &o);
}

class RoundTripMatrix : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        OutFile_Reset();
        Db_RegisterAllRecordSizes();
        std::string tmpl =
            (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/tarko_round_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_EQ(BuildModelFromText(RT_FRAME, dir + "/frame.mod"), "");
        ASSERT_EQ(BuildModelFromText(RtPlateText(), dir + "/plate.mod"), "");
        ASSERT_EQ(BuildModelFromText(RtSolidText(), dir + "/solid.mod"), "");
        ASSERT_EQ(BuildModelFromText(RT_LINKS, dir + "/links.mod"), "");
        ASSERT_EQ(BuildModelFromText(RtTurnsText(), dir + "/turns.mod"), "");
        ASSERT_EQ(BuildModelFromText(RT_SYSTEMS, dir + "/systems.mod"), "");
        Reopen();
    }
    std::string model = "frame";  // the reference model of the rows to come
    // The reference model as built, with the element loads the fixture form does not carry,
    // stored as the load commands store them (the direction code or face in its byte).
    void Reopen()
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/" + model + ".mod").c_str(), &s));
        AddMaterialValues();
        int32_t id = 100;
        if (model == "solid") {
            // The bottom nodes' output system, in which their constraints hold; gravity along -Z.
            ASSERT_TRUE(RtHoldGroundInSystemUnderGravity(3));
            return;
        }
        if (model == "links") {
            AddLinks();
            return;
        }
        if (model == "systems") {
            for (const RtSystemLoad& l : RT_SYSTEM_LOADS) {
                ASSERT_TRUE(RtWriteNodalLoadInSystem(id++, l.kind, l.node, l.csys, l.local));
                NodeRecord n{};
                int32_t key = l.node;
                ASSERT_TRUE(Db_Read(key, &n));
                n.outCsys = l.outCsys;
                ASSERT_TRUE(Db_Write(l.node, &n));
            }
            return;
        }
        if (model == "plate") {
            for (const RtPressure& d : RT_PRESSURES)
                ASSERT_TRUE(RtWriteElementLoad(id++, LOAD_PRESSURE, d.element, d.face, d.value, 0.0));
            return;
        }
        if (model != "frame") return;
        for (const RtLineLoad& d : RT_LINE_LOADS)
            ASSERT_TRUE(RtWriteElementLoad(id++, LOAD_DISTRIBUTED, d.element, d.code, d.a, d.b));
    }
    // Every isotropic value the fixture form does not carry, on every material, distinct by material.
    void AddMaterialValues()
    {
        for (int32_t id : Db_Ids(DBT_MATERIAL)) {
            MaterialRecord m{};
            int32_t key = id;
            ASSERT_TRUE(Db_Read(key, &m));
            const double f = 1.0 + 0.125 * id;
            m.value[MATL_V_G12] = m.value[MATL_V_E1] / (2.0 * (1.0 + m.value[MATL_V_NU12]));
            m.value[MATL_V_A11] = 1.2e-05 * f;
            m.value[MATL_V_K11] = 45.0 * f;
            m.value[48] = 4.6e+08 * f;
            m.value[50] = 0.02 * f;
            m.value[51] = 20.0 * f;
            m.value[MATL_V_TENSION1] = 400.0 * f;
            m.value[MATL_V_COMPRESSION1] = 350.0 * f;
            m.value[MATL_V_SHEAR_LIMIT] = 230.0 * f;
            m.value[100] = 0.9;
            Matl_DeriveConstants(&m);
            ASSERT_TRUE(Db_Write(id, &m));
        }
    }
    // The records of the links model the fixture form does not carry.
    void AddLinks()
    {
        ASSERT_TRUE(RtWritePlies(1, {{1, 0.5, 0.0}, {1, 0.5, 45.0}, {2, 0.25, 90.0}}));
        FunctionRecord f{};
        f.funcType = FUNC_VS_TEMPERATURE;
        std::snprintf(f.title, sizeof f.title, "E of T");
        ASSERT_TRUE(Db_Write(1, &f));
        // The table's values are factors on the material's constant value.
        const FunctionPointRecord points[] = {{0.0, 1.0}, {100.0, 0.94}, {200.0, 0.87}};
        for (int32_t k = 0; k < 3; ++k) ASSERT_TRUE(Db_Write(k + 1, &points[k], 1));
        MaterialFunctionRecord mf{};
        mf.function[0] = 1;
        ASSERT_TRUE(Db_Write(1, &mf));
        ASSERT_TRUE(RtWriteRigid(3, 1, 7, {2, 3, 6}));
        ASSERT_TRUE(RtWriteEquation(5, 6, 3, 0.5));
    }
    void UseModel(const std::string& name)
    {
        model = name;
        Reopen();
    }
    void TearDown() override
    {
        OutFile_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        if (!dir.empty() && !std::getenv("RT_KEEP")) std::filesystem::remove_all(dir, ec);
    }
    void EmptyModel()
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/empty.mod").c_str(), &s));
    }
    // Writes, reads back into an empty model and compares under the format's losses.
    void Check(const RtLosses& losses, const std::function<bool(const std::string&)>& write,
               const std::function<bool(const std::string&)>& read)
    {
        for (const char* name : {"frame", "plate", "solid", "links", "turns"}) {
            if (losses.models.count(name) == 0) continue;
            UseModel(name);
            CheckModel(losses, write, read);
        }
        if (systemsRow) {
            UseModel("systems");
            CheckModel(losses, write, read);
        }
        UseModel("frame");
    }
    bool systemsRow = false;         // the row takes the systems model too
    std::set<int32_t> systemLosses;  // the nodal load kinds its format loses there (each named)
    double systemRelative = 0;       // the precision of its nodal load values, where coarser than the columns
    // The systems model's nodal loads as global vectors, less the kinds the format loses.
    std::map<std::string, std::vector<double>> SystemVectors(const RtLosses& losses) const
    {
        if (losses.noLoads) return {};
        std::set<int32_t> lost = systemLosses;
        if (losses.momentLoads) lost.insert(LOAD_MOMENT);
        return RtGlobalNodalVectors(lost);
    }
    void CheckModel(const RtLosses& losses, const std::function<bool(const std::string&)>& write,
                    const std::function<bool(const std::string&)>& read)
    {
        SCOPED_TRACE(model + " " + losses.format);
        const bool systems = model == "systems";
        // In the systems model nodal loads are compared as global vectors instead.
        const auto summary = [&losses, systems] {
            auto s = RtSummary(losses);
            if (systems)
                for (auto it = s.begin(); it != s.end();)
                    it = it->first.rfind("force ", 0) == 0 || it->first.rfind("moment ", 0) == 0 ? s.erase(it) : ++it;
            return s;
        };
        const auto before = summary();
        const auto vectorsBefore = systems ? SystemVectors(losses) : std::map<std::string, std::vector<double>>{};
        const std::string path = dir + "/" + model + "." + losses.format;
        ASSERT_TRUE(write(path));
        // meshio reads no 15-node wedge from a NASTRAN deck, and keeps the numbering of only the
        // last *NODE block of an ABAQUS deck: it judges the frame and the plate.
        if (losses.meshio && (model == "frame" || model == "plate")) RtMeshioJudge(dir, path, losses.meshio);
        EmptyModel();
        ASSERT_TRUE(read(path));
        Txt_ResetReader();
        RtExpectSame(losses, before, summary());
        if (systems) ExpectSameVectors(losses, vectorsBefore, SystemVectors(losses));
        // Back to the reference model for the next format.
        Reopen();
    }
    // Each vector came back to the format's precision of its length, and none came back unwritten.
    void ExpectSameVectors(const RtLosses& losses, const std::map<std::string, std::vector<double>>& before,
                           const std::map<std::string, std::vector<double>>& after) const
    {
        const double relative = std::max(losses.relative, systemRelative);
        for (const auto& [key, want] : before) {
            const auto it = after.find(key);
            if (it == after.end()) {
                ADD_FAILURE() << key << " (" << want[0] << ", " << want[1] << ", " << want[2] << ") did not come back";
                continue;
            }
            const double length = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(it->second[k], want[k], relative * length + 1e-12) << key << " component " << k;
        }
        for (const auto& [key, got] : after)
            if (before.count(key) == 0)
                ADD_FAILURE() << key << " (" << got[0] << ", " << got[1] << ", " << got[2]
                              << ") came back but was not written";
    }
};

TEST_F(RoundTripMatrix, NeutralTextAndBinary)
{
    systemsRow = true;
    for (const bool binary : {false, true}) {
        const RtLosses losses{binary ? "neub" : "neu", binary ? 1e-12 : 1e-9, false, false, false, false};
        Check(
            losses,
            [&](const std::string& path) {
                NeutralWriteOptions o{};
                o.analysis = 1;
                o.binary = binary ? 1 : 0;
                o.digits = 15;
                o.version = 7.1;
                return Neu_WriteFile(path.c_str(), 0, &o);
            },
            [](const std::string& path) {
                NeutralReadOptions o{};
                o.analysis = 1;
                o.noEngines = 1;
                return Neu_ReadFile(path.c_str(), &o);
            });
    }
}

TEST_F(RoundTripMatrix, UniversalFile)
{
    // The universal file makes a beam of every bar.
    RtLosses losses{"unv", 1e-6, true, true, false, false};
    // Enforced motions go out as a constraint dataset under the load set's number after the set's
    // own datasets: they come back as the enforced motions of that load set.
    systemsRow = true;
    losses.laminates = true;  // laminated plates do not come back
    losses.lostMaterialValues = {100};  // the heat generation factor is written, not read (named)
    Check(
        losses,
        [](const std::string& path) {
            UnvWriteOptions o;
            Unv_DefaultWriteOptions(&o);
            return Unv_WriteFile(path.c_str(), false, &o);
        },
        [](const std::string& path) { return Unv_ReadFile(path.c_str()); });
    EXPECT_EQ(MessageHistoryText().find("Nonzero Displacement Constraints set to Zero"), std::string::npos)
        << MessageHistoryText();
    EXPECT_NE(MessageHistoryText().find("Prescribed Displacement(s) read as the enforced motions of"), std::string::npos)
        << MessageHistoryText();
    RtExpectNamedMaterialValues({"heat generation factor"}, "not read");
    EXPECT_EQ(MessageHistoryText().find("Material(s): not written"), std::string::npos) << MessageHistoryText();
    // The load dataset has no record for the frame's six line loads: named as they are left out.
    EXPECT_NE(MessageHistoryText().find("Skipping 6 Distributed Load(s) of Load Set 1: not written"), std::string::npos)
        << MessageHistoryText();
}

TEST_F(RoundTripMatrix, LumbraNeutralFile)
{
    // The Lumbra neutral file has no gravity, laminate, rigid element, constraint equation or
    // material table packet.
    RtLosses losses{"lbn", 1e-8, false, false, false, false};
    systemsRow = true;
    losses.gravity = true;
    losses.laminates = true;
    losses.rigidElements = true;
    losses.equations = true;
    losses.materialTables = true;
    Lmb_PresetZeroDisplacementAnswer(1);
    // The material packet's specific heat is not read back; no field for the heat generation factor.
    losses.lostMaterialValues = {48, 100};
    Check(
        losses, [](const std::string& path) { return Lmb_WriteFile(path.c_str(), false); },
        [](const std::string& path) { return Lmb_ReadModelFile(path.c_str()); });
    Lmb_PresetZeroDisplacementAnswer(-1);
    RtExpectNamedLosses(true);
    RtExpectNamedMaterialValues({"heat generation factor"});
    RtExpectNamedMaterialValues({"specific heat"}, "not read");
}

// The path the file dialog answers, for the writers that ask for it.
std::string& RtAnsweredPath()
{
    static std::string path;
    return path;
}

// No keyword for the stress limits or the heat generation factor (named); a temperature table of
// the elastic data leaves 1.0 for its temperature, where the reference temperature was.
const std::set<int32_t> RT_ABAQUS_MATERIAL_LOSSES = {51, 52, 54, 56, 100};

// The ABAQUS deck's mesh part (nodes, elements, sections and their orientations) through the
// deck reader; the steps and their loads are written by the analysis driver, not by this entry.
TEST_F(RoundTripMatrix, AbaqusMeshDeck)
{
    // Orientation vectors and material values to ten digits; a bar is a beam element in the deck.
    RtLosses losses{"inp", 1e-7, true, false, false, false};
    systemsRow = true;
    losses.systemsAsAxes = true;  // a *TRANSFORM gives the axes at its nodes only (named)
    losses.noLoads = true;
    losses.noConstraints = true;
    losses.meshio = "abaqus";
    losses.materialsPerGroup = true;  // a general beam section carries its own material
    losses.lostMaterialValues = RT_ABAQUS_MATERIAL_LOSSES;
    Check(
        losses,
        [](const std::string& path) {
            AbqWriteOptions o;
            Abq_InitOptions(&o, 1, 0, 0);
            o.groupsAsSets = 0;
            return Abq_WriteMeshDeck(path.c_str(), 1, &o);
        },
        [](const std::string& path) {
            Abq_ReadModelReset();
            Abq_ReadModel(path.c_str());
            return true;
        });
    Abq_ReadModelReset();
    RtExpectNamedMaterialValues({"tension limit", "compression limit", "shear limit", "heat generation factor"});
    EXPECT_NE(MessageHistoryText().find("3 Coordinate System(s) written as *TRANSFORM"), std::string::npos)
        << MessageHistoryText();
}

// The Tovel 2 system definition file with the constraint set, and the solution command file of the
// frame's load set beside it, as the export writes them without dialogs; both read back in turn.
TEST_F(RoundTripMatrix, Tovel2DefinitionAndSolutionFiles)
{
    // One beam entry for bars and beams; no beam line loads, pressures on plate edges, parabolic
    // solids, rigid elements, nodal systems, constraint equations or material tables (each named);
    // a laminate's plies come from the laminate database the file names.
    RtLosses losses{"tvl", 1e-6, true, true, false, false};
    systemsRow = true;
    losses.elementsRenumbered = true;  // the file numbers elements in its own order
    losses.edgePressures = true;
    losses.lostTopologies = {TOPO_TETRA10, TOPO_WEDGE15, TOPO_BRICK20};
    losses.nodeSystems = true;
    losses.globalConstraints = true;
    losses.equations = true;
    losses.materialTables = true;
    losses.laminates = true;
    losses.rigidElements = true;
    TovelWriter_Reset();
    // A material entry has no conductivity, specific heat, damping, compression or shear limit or
    // heat generation factor (named).
    losses.lostMaterialValues = {42, 48, 50, 54, 56, 100};
    Tvl_SetClock([] { return static_cast<time_t>(0); });
    Check(
        losses,
        [](const std::string& path) {
            TovelWriteOptions o;
            Tvl_InitOptions(&o, ATYPE_STATIC, PROG_TOVEL2);
            o.useConstraintSet = 1;
            o.constraintSet = 1;
            const int32_t sets[] = {1};
            return Tvl_WriteDefinitionFile(path.c_str(), false, &o) &&
                   Tvl_WriteSolutionFile((path + ".sol").c_str(), false, &o, sets, 1, false);
        },
        [](const std::string& path) {
            return Tvl_ReadModelFile(path.c_str(), PROG_TOVEL2) &&
                   Tvl_ReadModelFile((path + ".sol").c_str(), PROG_TOVEL2);
        });
    const std::string history = MessageHistoryText();
    for (const char* named : {"Skipping 6 Distributed Load(s) of Load Set 1: not written",
                              "12 Node(s) with an Output Coordinate System the file does not hold",
                              "Skipping the temperature tables of 1 Material(s)"})
        EXPECT_NE(history.find(named), std::string::npos) << named << "\n" << history;
    RtExpectNamedMaterialValues({"thermal conductivity", "specific heat", "damping", "compression limit", "shear limit",
                                 "heat generation factor"});
    TovelWriter_Reset();
}

// The whole ABAQUS deck as File Export writes it, its option dialog answered with OK and one step
// of the frame's load set and constraint set; read back by File Import, loads and constraints too.
TEST_F(RoundTripMatrix, AbaqusDeckWithStep)
{
    // A beam's line load is uniform (the writer names a tapered one and writes its mean), and a plate
    // has no pressure on its edges (named).
    RtLosses losses{"inp", 1e-7, true, false, true, false};
    systemsRow = true;
    losses.systemsAsAxes = true;  // a *TRANSFORM gives the axes at its nodes only (named)
    losses.edgePressures = true;
    losses.materialsPerGroup = true;  // a general beam section carries its own material
    losses.lostMaterialValues = RT_ABAQUS_MATERIAL_LOSSES;
    AbaqusWriter_Reset();
    ASSERT_EQ(setenv("ABAQUS_EXE", "none", 1), 0);  // no solver is offered
    IfacePromptHooks prompts{};
    prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                            bool* append) {
        std::snprintf(path, 260, "%s", RtAnsweredPath().c_str());
        if (append) *append = false;
        return true;
    };
    static int steps = 0;
    static bool inStep = false;  // the constraint set goes with the step instead
    // The constraint set goes out with the model data (where *EQUATION belongs), the loads in the step.
    prompts.runDialog = [](HWND, int32_t dialog) -> intptr_t {
        if (dialog == ABQ_IDD_OPTIONS) {
            ActiveWriterOptions->writeKinematicSet = inStep ? 0 : 1;
            ActiveWriterOptions->kinematicConstraintSet = 1;
        }
        if (dialog != ABQ_IDD_STEP) return IDOK;
        if (steps++ > 0) return IDCANCEL;
        ActiveWriterOptions->stepConstraints = inStep ? 1 : 0;
        ActiveWriterOptions->stepConstraintSet = 1;
        ActiveWriterOptions->stepLoadSet = 1;
        return IDOK;
    };
    IfacePrompt_InstallHooks(prompts);
    Check(
        losses,
        [](const std::string& path) {
            RtAnsweredPath() = path;
            steps = 0;
            uint8_t changed = 0;
            Abq_WriteDeck(ATYPE_STATIC, &changed, 0);
            return Abq_LastDeckComplete();
        },
        [](const std::string& path) {
            Abq_ReadModelReset();
            Abq_ReadModel(path.c_str());
            Abq_ReadModelReset();
            return true;
        });
    // A step cannot hold *EQUATION: the equations of a step's constraint set are named.
    RtExpectNamedMaterialValues({"tension limit", "compression limit", "shear limit", "heat generation factor"});
    EXPECT_NE(MessageHistoryText().find("3 Coordinate System(s) written as *TRANSFORM"), std::string::npos)
        << MessageHistoryText();
    UseModel("links");
    inStep = true;
    steps = 0;
    RtAnsweredPath() = dir + "/links-step.inp";
    uint8_t changed = 0;
    Abq_WriteDeck(ATYPE_STATIC, &changed, 0);
    inStep = false;
    EXPECT_TRUE(Abq_LastDeckComplete());
    EXPECT_NE(MessageHistoryText().find("Skipping 1 Constraint Equation(s) of Constraint Set 1 in the step"),
              std::string::npos)
        << MessageHistoryText();
    UseModel("frame");
    unsetenv("ABAQUS_EXE");
    Iface_InstallUiServices();
    AbaqusWriter_Reset();
}

// The NASTRAN deck as File Export writes it with its defaults (small fields: eight columns), read
// back by File Import's bulk-data reader.
TEST_F(RoundTripMatrix, NastranBulkData)
{
    // A pressure on a plate's edge has no card (the writer names it).
    RtLosses losses{"nas", 1e-5, false, false, false, false};
    losses.valueRelative = 5e-7;  // material values to the seven digits of its fields
    systemsRow = true;
    losses.edgePressures = true;
    losses.meshio = "nastran";
    Check(
        losses,
        [](const std::string& path) {
            NastranWriter_Reset();
            const bool ok = Nas_WriteDeckFile(path.c_str(), 1, 0, 0, 1, 0);
            NastranWriter_Reset();
            return ok;
        },
        [](const std::string& path) {
            Nas_ReadBulkReset();
            Nas_ReadBulk(0, path.c_str());
            Nas_ReadBulkReset();
            return true;
        });
}

// The ANSYS prep7 deck of revision 5, as the headless export writes it, through the prep7 reader.
TEST_F(RoundTripMatrix, AnsysPrep7Deck)
{
    // The K node of a bar or beam sits at unit distance from its first node, in columns of seven
    // digits: the orientation to seven digits of the coordinates. SFBEAM takes the element's own
    // directions only: a line load in a global direction comes back in the element's axes.
    RtLosses losses{"ans", 1e-6, false, false, false, false};
    // Nodal loads in the nodes' output systems where the deck carries them, else global; F and D
    // values to six digits.
    systemsRow = true;
    systemRelative = 1e-5;
    losses.orientNodes = true;
    losses.orientRelative = 1e-4;
    losses.resolvedLineLoads = true;
    // Without the renumbering question the export asks, the fixtures' system 3 stays in the range
    // the deck keeps for its own systems (3 to 10): not written, nor the nodes' output systems in it
    // (named). The fixtures' laminate is linear: laminates go out with midside nodes only (named).
    losses.nodeSystems = true;
    losses.laminates = true;
    losses.materialTables = true;  // the prep7 reader keeps a table's first value (named)
    losses.lostMaterialValues = {52, 54, 56, 100};  // no property for the limits or heat generation (named)
    AnsysWriter_Reset();
    AnsWriterHooks hooks{};
    hooks.clock = [] { return static_cast<time_t>(0); };
    Ans_InstallWriterHooks(hooks);
    Check(
        losses,
        [](const std::string& path) {
            AnsysWriterState state{};
            Ans_InitWriterState(&state, 0, ATYPE_STATIC, 1);
            state.revision = 5;
            return Ans_WriteDeckTo(path.c_str(), &state);
        },
        [](const std::string& path) {
            Ans_ReadModelReset();
            Ans_ReadModel(5, path.c_str());
            Ans_ReadModelReset();
            return true;
        });
    RtExpectNamedMaterialValues({"tension limit", "compression limit", "shear limit", "heat generation factor"});
    AnsysWriter_Reset();
}

// The SAP4 static deck with one load case of the frame's load set, its element loads on.
TEST_F(RoundTripMatrix, Sap4StaticDeck)
{
    // One beam group for bars and beams, the orientation as a node; beam line loads go out as
    // fixed-end forces, which the reader skips (named with their count). The orientation nodes come
    // back fully fixed.
    RtLosses losses{"sap", 1e-6, true, true, false, false};
    // Enforced motions go out as boundary elements, each along its vector to a direction node at
    // unit distance (which comes back fully fixed), and come back, read as rigid supports, as the
    // same global vectors.
    systemsRow = true;
    losses.orientNodes = true;
    losses.orientRelative = 5e-4;  // the orientation node to the digits of the node columns
    losses.edgePressures = true;   // a plate card has one pressure, on its face (the writer names the rest)
    // Nodes without output systems, an element group per material; no laminate or rigid element
    // group, nor constraint equations (each named).
    losses.nodeSystems = true;
    losses.globalConstraints = true;
    losses.laminates = true;
    losses.rigidElements = true;
    losses.equations = true;
    losses.materialsPerGroup = true;
    losses.models = {"frame", "plate", "solid", "turns", "links"};
    // A material card holds E, nu, density and, in some groups, alpha and the reference temperature:
    // no conductivity, specific heat, damping, limits or heat generation factor, nor in a beam or
    // plate group the reference temperature (each named).
    losses.lostMaterialValues = {36, 42, 48, 50, 51, 52, 54, 56, 100};
    Sap_SetClock([] { return static_cast<time_t>(0); });
    Check(
        losses,
        RtWriteSap4Deck,
        [this](const std::string& path) {
            // The boundary elements of the enforced motions are read as what they were written as.
            if (model == "systems") WinNull_InputKeystroke('Y', 0);
            return Sap_ReadModelFile(path.c_str());
        });
    EXPECT_NE(MessageHistoryText().find("Skipping 1 Constraint Equation(s) of Constraint Set 1: not written"),
              std::string::npos)
        << MessageHistoryText();
    RtExpectNamedMaterialValues({"thermal conductivity", "specific heat", "damping", "tension limit", "compression limit",
                                 "shear limit", "heat generation factor", "thermal expansion",
                                 "reference temperature"});
    Sap_ClearLoadCases();
    SapWriter_Reset();
}

// The axes of each node's output system at the node, in global components: what the system means
// to the node's loads and constraints, under whatever number a format gives it.
std::map<int32_t, std::vector<double>> RtNodeSystemAxes()
{
    std::map<int32_t, std::vector<double>> out;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n{};
        int32_t key = id;
        if (!Db_Read(key, &n)) continue;
        std::vector<double>& axes = out[id];
        for (int32_t a = 0; a < 3; ++a) {
            double v[3] = {0.0, 0.0, 0.0};
            v[a] = 1.0;
            if (n.outCsys != 0) Csys_NodeVectorToGlobal(n.outCsys, id, v);
            axes.insert(axes.end(), v, v + 3);
        }
    }
    return out;
}

// Every node of before came back with an output system of the same axes, to the format's precision;
// those in global (the nodes whose systems the format loses, named by its writer) with the global axes.
void RtExpectSameNodeAxes(const std::map<int32_t, std::vector<double>>& before,
                          const std::map<int32_t, std::vector<double>>& after, double relative,
                          const std::set<int32_t>& global = {})
{
    for (const auto& [id, want] : before) {
        const auto it = after.find(id);
        if (it == after.end()) {
            ADD_FAILURE() << "node " << id << " did not come back";
            continue;
        }
        for (size_t k = 0; k < 9; ++k)
            EXPECT_NEAR(it->second[k], global.count(id) != 0 ? (k % 4 == 0 ? 1.0 : 0.0) : want[k], relative)
                << "node " << id << " axis " << k / 3 << " component " << k % 3;
    }
}

// The Vandor command file as File Export writes it, its dialogs answered with the file's path and
// OK, the frame's load set chosen; read back by File Import.

TEST_F(RoundTripMatrix, VandorCommandFile)
{
    // One beam element for bars and beams; the orientation as a third node at unit distance, to the
    // digits of the node columns, which comes back as a node.
    RtLosses losses{"gfm", 1e-6, true, false, false, false};
    losses.valueRelative = 5e-7;  // material values to the seven digits of its fields
    losses.orientNodes = true;
    losses.orientRelative = 1e-4;
    losses.lostTopologies = {TOPO_WEDGE15};  // not written (named)
    // No property for damping or the heat generation factor (named); a tabled material's reference
    // temperature does not come back.
    losses.lostMaterialValues = {50, 51, 100};
    // The file gives a node its output system only on its constraint, coupling and equation cards:
    // the systems of the nodes only loaded (6 and 7 of the systems model) come back global (named).
    // Those nodes aside, the nodes' systems and the systems themselves come back as they went, their
    // axes and origins to ten digits (the loads in them are given along those axes).
    systemsRow = true;
    losses.nodeSystems = true;
    RtLosses exact = losses;
    exact.nodeSystems = false;
    exact.relative = 1e-9;
    const auto systemLines = [&exact] {
        auto s = RtSummary(exact);
        for (auto it = s.begin(); it != s.end();) it = it->first.rfind("csys ", 0) == 0 ? std::next(it) : s.erase(it);
        return s;
    };
    std::map<int32_t, std::vector<double>> axesBefore;
    std::map<std::string, std::vector<double>> systemsBefore;
    VandorWriter_Reset();
    VndWriterHooks hooks{};
    hooks.clock = [] { return static_cast<time_t>(0); };
    Vnd_InstallWriterHooks(hooks);
    IfacePromptHooks prompts{};
    prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                            bool* append) {
        std::snprintf(path, 260, "%s", RtAnsweredPath().c_str());
        *append = false;
        return true;
    };
    prompts.runDialog = [](HWND, int32_t) -> intptr_t {
        if (VndActiveWriter) VndActiveWriter->constraintSet = 1;
        return IDOK;
    };
    prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t bitsType, int32_t bitsSet, int32_t,
                                int32_t) { return IdList_Add(bitsType, bitsSet, 1) ? 1 : 0; };
    IfacePrompt_InstallHooks(prompts);
    Check(
        losses,
        [&](const std::string& path) {
            axesBefore = RtNodeSystemAxes();
            systemsBefore = systemLines();
            RtAnsweredPath() = path;
            uint8_t changed = 0;
            Vnd_WriteDeck(ATYPE_STATIC, &changed);
            return std::filesystem::exists(path);
        },
        [&](const std::string& path) {
            Vnd_ReadModelReset();
            Vnd_ReadModel(path.c_str());
            Vnd_ReadModelReset();
            RtExpectSameNodeAxes(axesBefore, RtNodeSystemAxes(), exact.relative,
                                 model == "systems" ? std::set<int32_t>{6, 7} : std::set<int32_t>{});
            RtExpectSame(exact, systemsBefore, systemLines());
            return true;
        });
    Iface_InstallUiServices();
    EXPECT_NE(MessageHistoryText().find("Skipping the output coordinate systems of 2 Node(s): not written"),
              std::string::npos)
        << MessageHistoryText();
    RtExpectNamedMaterialValues({"damping", "heat generation factor"});
    VandorWriter_Reset();
}

// The ALGOR model file as the headless export writes it, constraints, loads and pressures on;
// read back by File Import with Yes to its question whether orientation nodes become vectors.
TEST_F(RoundTripMatrix, AlgorModelFile)
{
    // One beam group for bars and beams; no record for beam line loads (the writer names them), nor
    // for a pressure on a plate's edge (named).
    RtLosses losses{"alg", 1e-6, true, true, false, false};
    losses.valueRelative = 5e-7;  // material values to the seven digits of its fields
    // Enforced motions go out as boundary elements, each along its vector to a node at unit
    // distance, and come back, read as rigid supports, as the same global vectors; their values
    // have seven decimals (below 0.1 six significant digits).
    systemsRow = true;
    systemRelative = 5e-6;
    losses.edgePressures = true;
    // Elements are numbered in the file's order of groups; no parabolic bricks or wedges, nodal
    // systems, material tables or constraint equations (the writer names the elements and systems).
    losses.elementsRenumbered = true;
    losses.lostTopologies = {TOPO_BRICK20, TOPO_WEDGE15};
    losses.nodeSystems = true;
    losses.globalConstraints = true;
    losses.materialTables = true;
    losses.equations = true;
    losses.materialsPerGroup = true;
    // A group's material holds no conductivity, specific heat, damping or heat generation factor,
    // the limits in laminate groups only and the reference temperature in no plate or laminate
    // group (each named).
    losses.lostMaterialValues = {42, 48, 50, 51, 52, 54, 56, 100};
    Algor_SetClock([] { return static_cast<time_t>(0); });
    Check(
        losses,
        RtWriteAlgorModelFile,
        [this](const std::string& path) {
            if (model == "systems") {
                // OK to the box that names the beams' temperature sets, then Yes: the boundary
                // elements are read as the enforced motions they were written from.
                WinNull_InputKeystroke(VK_RETURN, 0);
            }
            WinNull_InputKeystroke('Y', 0);
            Algor_ReadModelFile(path.c_str());
            return true;
        });
    EXPECT_NE(MessageHistoryText().find("Skipping 6 Distributed Load(s) of Load Set 1: not written"), std::string::npos)
        << MessageHistoryText();
    EXPECT_NE(MessageHistoryText().find("Skipping 6 Boundary Element(s) of Group 2: read as rigid supports"),
              std::string::npos)
        << MessageHistoryText();
    RtExpectNamedLosses(false);
    RtExpectNamedMaterialValues({"thermal conductivity", "specific heat", "damping", "heat generation factor",
                                 "reference temperature", "tension limit", "compression limit", "shear limit"});
    AlgorWriter_Reset();
}

// A value that only some kinds of group have no field for is named with the count of the materials
// of those groups alone: ALGOR's limits outside laminates and its reference temperature in plates
// and laminates, SAP4's reference temperature in beam and plate groups.
TEST_F(RoundTripMatrix, ValuesSomeGroupsLackAreNamedForThoseGroupsOnly)
{
    Algor_SetClock([] { return static_cast<time_t>(0); });
    Sap_SetClock([] { return static_cast<time_t>(0); });
    const struct {
        const char* model;
        bool (*write)(const std::string&);
        const char* format;
        std::vector<std::string> named, unnamed;
    } cases[] = {
        {"frame", RtWriteAlgorModelFile, "alg", {"tension limit of 1 ", "shear limit of 1 "}, {"reference temperature"}},
        {"plate", RtWriteAlgorModelFile, "alg", {"reference temperature of 1 ", "tension limit of 1 "}, {}},
        {"links", RtWriteAlgorModelFile, "alg", {"reference temperature of 2 "}, {"tension limit", "shear limit"}},
        {"solid", RtWriteAlgorModelFile, "alg", {"compression limit of 1 "}, {"reference temperature"}},
        {"frame", RtWriteSap4Deck, "sap", {"reference temperature of 1 "}, {}},
        {"plate", RtWriteSap4Deck, "sap", {"reference temperature of 1 "}, {}},
        {"solid", RtWriteSap4Deck, "sap", {}, {"reference temperature"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.format);
        UseModel(c.model);
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        ASSERT_TRUE(c.write(dir + "/" + c.model + "." + c.format));
        const std::string said = MessageHistoryText();
        for (const std::string& n : c.named)
            EXPECT_NE(said.find("Skipping the " + n + "Material(s): not written"), std::string::npos) << n << said;
        for (const std::string& n : c.unnamed)
            EXPECT_EQ(said.find("Skipping the " + n + " of "), std::string::npos) << n << said;
    }
    Sap_ClearLoadCases();
    SapWriter_Reset();
    AlgorWriter_Reset();
    UseModel("frame");
}

// The Brantor file as File Export writes it, its dialogs answered with the file's path and OK, the
// frame's load set and the constraint set chosen; read back by File Import.
TEST_F(RoundTripMatrix, BrantorFile)
{
    // One beam element for bars and beams; a tapered line load in a global direction goes out as its
    // mean, and a pressure on a plate's edge not at all (the writer names both).
    RtLosses losses{"sdn", 1e-6, true, false, false, false};
    losses.rigidSplit = true;  // one rigid element per dependent node (named)
    losses.taperedGlobalLineLoads = true;
    losses.edgePressures = true;
    // No parabolic solids, temperatures, material tables or constraint equations.
    losses.lostTopologies = {TOPO_TETRA10, TOPO_WEDGE15, TOPO_BRICK20};
    losses.temperatures = true;
    losses.materialTables = true;
    losses.equations = true;
    // The isotropic material card holds E, nu, weight, alpha and damping (the rest named).
    losses.lostMaterialValues = {42, 48, 51, 52, 54, 56, 100};
    // The file makes rectangular systems from three nodes, for nodes' output systems only: a
    // cylindrical or spherical one goes out as the rectangular system of its axes at the node,
    // under a number of its own, and a system no node has as a rectangular output system is lost
    // (both named). The nodes' systems are compared by their axes at the node; nodal load values
    // to the digits of a field of ten characters.
    systemsRow = true;
    systemRelative = 1e-5;
    losses.nodeSystems = true;
    std::map<int32_t, std::vector<double>> axesBefore;
    BrantorWriter_Reset();
    BrtReadState_Reset();
    Brt_SetWriterClock([] { return static_cast<time_t>(0); });
    IfacePromptHooks prompts{};
    prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                            bool* append) {
        std::snprintf(path, 260, "%s", RtAnsweredPath().c_str());
        if (append != nullptr) *append = false;
        return true;
    };
    prompts.runDialog = [](HWND, int32_t) -> intptr_t {
        g_BrtWrite.dofSetChosen[0] = 1;
        g_BrtWrite.dofSet[0] = 1;
        return IDOK;
    };
    prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t bitsType, int32_t bitsSet, int32_t,
                                int32_t) { return IdList_Add(bitsType, bitsSet, 1) ? 1 : 0; };
    IfacePrompt_InstallHooks(prompts);
    Check(
        losses,
        [&](const std::string& path) {
            axesBefore = RtNodeSystemAxes();
            RtAnsweredPath() = path;
            uint8_t changed = 0;
            Brt_WriteDeck(ATYPE_STATIC, &changed);
            return std::filesystem::exists(path);
        },
        [&](const std::string& path) {
            BrtReadState_Reset();
            const bool read = Brt_ReadModel(path.c_str());
            BrtReadState_Reset();
            RtExpectSameNodeAxes(axesBefore, RtNodeSystemAxes(), losses.relative);
            return read;
        });
    Iface_InstallUiServices();
    for (const char* named : {"2 Node(s) with a cylindrical or spherical output system written with the rectangular "
                              "system of its axes at the node, numbered 6 to 7",
                              "Skipping 2 Coordinate System(s) no Node has as its rectangular output system"})
        EXPECT_NE(MessageHistoryText().find(named), std::string::npos) << named << "\n" << MessageHistoryText();
    RtExpectNamedLosses(false);
    RtExpectNamedMaterialValues({"specific heat", "reference temperature", "heat generation factor"});
    BrantorWriter_Reset();
    // The file judged by its own cards: the components of each CONC and DISPG line along the axes
    // that its node's ASYSG card makes of three nodes (X to the second, Y square to it towards the
    // third) are the systems model's global vectors.
    UseModel("systems");
    ExpectSameVectors(losses, RtGlobalNodalVectors(), BrtCardVectors(ReadTextFile(dir + "/systems.sdn")));
}

// The Pondrel command file as File Export writes it, its dialogs answered with the file's path and
// OK, the frame's load set and constraint set 1 chosen; read back by File Import.
TEST_F(RoundTripMatrix, PondrelCommandFile)
{
    // One member kind for bars and beams; a pressure on a plate's edge has no card (named).
    RtLosses losses{"pnd", 1e-6, true, false, false, false};
    // No coordinate systems: loads go out in global components, and each node's output system is
    // named as it is left out.
    systemsRow = true;
    losses.nodeSystems = true;
    losses.globalConstraints = true;
    losses.edgePressures = true;
    // Frames and plates only: no solids, laminates, material tables or constraint equations. The
    // BETA angle holds the whole turn of an orientation.
    losses.models = {"frame", "plate", "links", "turns"};
    losses.laminates = true;
    losses.materialTables = true;
    losses.equations = true;
    // A material holds E, G, nu, density and alpha (the rest named).
    losses.lostMaterialValues = {42, 48, 50, 51, 52, 54, 56, 100};
    PondrelWriter_Reset();
    PndWriterHooks hooks{};
    hooks.clock = [] { return static_cast<time_t>(0); };
    Pnd_InstallWriterHooks(hooks);
    IfacePromptHooks prompts{};
    prompts.chooseFile = [](HWND, char* path, const char*, int32_t, int32_t, int32_t, uint32_t, int32_t*,
                            bool* append) {
        std::snprintf(path, 260, "%s", RtAnsweredPath().c_str());
        if (append) *append = false;
        return true;
    };
    prompts.runDialog = [](HWND, int32_t) -> intptr_t { return IDOK; };
    prompts.selectEntity = [](HWND, int32_t, int32_t, int32_t, int32_t, uint8_t) { return 1; };
    prompts.selectEntities = [](HWND, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t bitsType, int32_t bitsSet, int32_t,
                                int32_t) { return IdList_Add(bitsType, bitsSet, 1) ? 1 : 0; };
    IfacePrompt_InstallHooks(prompts);
    Check(
        losses,
        [](const std::string& path) {
            RtAnsweredPath() = path;
            Pnd_WriteDeck(ATYPE_STATIC);
            return std::filesystem::exists(path);
        },
        [](const std::string& path) {
            Pnd_PresetGravity(PND_DEFAULT_GRAVITY);
            const bool read = Pnd_ReadModelFile(path.c_str());
            PondrelReader_Reset();
            return read;
        });
    Iface_InstallUiServices();
    for (const char* node : {"2.", "6.", "7."})
        EXPECT_NE(MessageHistoryText().find(std::string("Output Coordinate System Invalid, Node ") + node),
                  std::string::npos)
            << MessageHistoryText();
    RtExpectNamedLosses(false);
    RtExpectNamedMaterialValues({"thermal conductivity", "specific heat", "damping", "reference temperature",
                                 "tension limit", "compression limit", "shear limit", "heat generation factor"});
    PondrelWriter_Reset();
}

}  // namespace
