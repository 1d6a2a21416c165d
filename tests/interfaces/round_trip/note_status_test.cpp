// The status of an export that only changes the form of what it writes: a model of plates, a rigid
// element over nodes of the global system with elements numbered after it, and user systems below
// and above 10, whose decks hold it all under numbers the run names (a rigid element written as
// couplings without element numbers, systems renumbered, elements numbered in the file's order, nodes
// of output systems a file does not hold written in global axes with their values turned).
// Such a run prints its notes, ends with status 0 and no "Errors have Occurred"; a run that loses
// something ends with status 2 and the line that names the loss.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/round_trip/rt_summary.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Plates of two properties (the first's elements in two runs of numbers, one before the other's and
// one after), a rigid element 401 (added as a record) with plates numbered after it, and user
// systems below and above 10; the root edge held, a force at the far corner.
const char* const NS_MODEL =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=Steel\n"
    "property 1 PLATE 1 2.0 title=Plate\nproperty 3 PLATE 1 2.5 title=Thicker\n"
    "csys 7 rect 0 0 0 0 0 30 title=Below\ncsys 10 sph -3 4 1 10 0 0 title=Ten\ncsys 12 cyl 5 -5 2 0 0 20 title=Above\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "node 7 0 20 0\nnode 8 10 20 0\nnode 9 20 20 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 3 2 3 6 5\n"
    "element 402 PLATE Quad4 1 4 5 8 7\nelement 403 PLATE Quad4 1 5 6 9 8\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\nconstraint 1 7 111111\n"
    "loadset 1 title=Pull\nload 1 force 9 50 - -\n";

// The model, with nodes 2, 5 and 8 in the systems 7, 12 and 10 (systems) and the rigid element 401
// over nodes 3, 6 and 9 (rigid), with a damped DOF spring (damped: a value some files lose), and
// with node 5 held radially in its cylindrical system (radial: no global freedom says it there).
std::string NsBuild(const std::string& mod, bool systems, bool rigid, bool damped = false, bool radial = false)
{
    std::string text = NS_MODEL;
    if (radial) text += "constraint 1 5 100000\n";
    if (damped)
        text += "property 2 DOF_SPRING 0 2500 0.01 title=Damped\nnode 10 30 20 0\n"
                "element 404 DOF_SPRING Line2 2 9 10\n";
    return BuildModelFromTextAndEdit(text, mod, [&] {
        bool ok = !rigid || RtWriteRigid(401, 1, 3, {6, 9});
        if (damped) {
            PropertyRecord spring{};
            ok = ok && Db_Read(2, &spring);
            spring.optionC = spring.optionD = 1;
            ok = ok && Db_Write(2, &spring);
        }
        for (const auto& [node, csys] : {std::pair<int32_t, int32_t>{2, 7}, {5, 12}, {8, 10}}) {
            if (!systems) break;
            NodeRecord n{};
            ok = ok && Db_Read(node, &n);
            n.outCsys = csys;
            ok = ok && Db_Write(node, &n);
        }
        return ok;
    });
}

// A road: File Export's keys ("@F" the file), the model's parts it is given (the files that hold no
// output systems or no rigid elements lose them, named) and a note its run prints.
struct NsRoad {
    const char* name;
    const char* file;
    const char* keys;
    bool systems, rigid;
    const char* note;
};

const std::vector<NsRoad>& NsRoads()
{
    static const std::vector<NsRoad> roads = {
        {"Nastran", "ns.nas", "{FTM}<@14001><SP><OK>\n@F<OK>\n<@13002><ON><@19511>1<OK>\n", true, true,
         "5 Coordinate System(s) Translated."},
        {"Abaqus", "ns.inp", "{FTM}<@14016><SP><OK>\n@F<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n<Esc>\n",
         true, true,
         "1 Rigid Element(s), 401 to 401, written as *KINEMATIC COUPLING or *MPC lines without element numbers"},
        {"Ansys", "ns.ans",
         "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\n@F<OK>\n#DELAY(200)\n#OPT(N)\n"
         "#OPT(N)\n#OPT(N)\n#DELAY(1)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
         true, true, "2 Coordinate System(s), 7 to 10, renumbered 11 to 13"},
        {"Universal", "ns.unv", "{FTM}<@14021><SP><OK>\n@F<OK>\n<OK>\n", true, true, "9 Node(s) Translated."},
        {"Marc", "ns.dat",
         "{FTM}<@14032><SP><OK>\n@F<OK>\n<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n<Esc>\n", true, true,
         "Spherical Output Coordinate System for Node 8 not Supported by Translator. Node written in Global"},
        {"Tovel2", "ns.txt", "{FTM}<@14002><SP><OK>\n<OK>\n@F<OK>\n<OK>\nsol_@F<OK>\n<@12503><SP><OK>#OPT(PUSH)\n",
         true, false, "2 Element(s), 402 to 403, written without element numbers: in the file's order they are 3 to 4"},
        {"Vandor", "ns.gfm", "{FTM}<@14007><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n", false, true,
         "1 Rigid Element(s), 401 to 401, written as CPDOF couplings without element numbers"},
        {"Pondrel", "ns.pnd", "{FTM}<@14015><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n", true, true,
         "1 Plate Property(s), 1 to 1, written as 2 THICKNESS entries, one a run of Elements: read back each entry "
         "is a Property of its own"},
        {"Algor", "ns",
         "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1"
         "<@13004><ON><OK>\n<@12503><SP><OK>\n",
         true, true, "1 Rigid Element(s), 401 to 401, written as 1 to 1"},
        {"Sap4", "ns.sap",
         "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1"
         "<OK>\n<@13005><ON><@19508>1<OK>\n<Esc>\n",
         true, false, "2 Element(s), 402 to 403, written under other numbers"},
        {"Lumbra", "ns.lbn", "{FTM}<@14008><SP><OK>\n@F<OK>#OPT(PUSH)\n", true, false,
         "5 Coordinate System(s) Translated."},
        {"LsDyna", "ns.dyn", "{FTM}<@14031><SP><OK>\n@F<OK>\n<OK>\n", true, false, "4 Element(s) Translated."},
    };
    return roads;
}

std::string NsWith(std::string keys, const std::string& file)
{
    for (size_t at = keys.find("@F"); at != std::string::npos; at = keys.find("@F")) keys.replace(at, 2, file);
    return keys;
}

TarkoRun NsExport(const TempFolder& dir, const NsRoad& road)
{
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << NsWith(road.keys, road.file) << "#ECHO(export done)\n";
    return RunTarko(dir.path, {"ns.mod", "-P", "export.prg"});
}

TEST(NoteStatus, ExportsThatOnlyNameNewNumbersEndWithStatusZero)
{
    for (const NsRoad& road : NsRoads()) {
        SCOPED_TRACE(road.name);
        TempFolder dir;
        ASSERT_EQ(NsBuild(dir.File("ns.mod"), road.systems, road.rigid), "");
        const TarkoRun run = NsExport(dir, road);
        ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(road.note), std::string::npos) << run.out;
    }
}

// Read back into a new model, the rigid element written as couplings without element numbers takes
// the lowest free number (3, after plates 1 and 2), and the readers name it: a note again, status 0.
// Where the writer knows the number it will take, it names it too.
TEST(NoteStatus, ReadersThatNumberCouplingsAnewEndWithStatusZero)
{
    struct Back {
        size_t road;
        const char* keys;  // "@F" the file
        const char* note;
        const char* written;  // the writer's line that names the new number, or null
    };
    const Back backs[] = {{2, "{FIM}<@14004><SP><OK><@14002><SP><OK>@F<OK><OK>\n",
                           "1 Rigid Element(s) made for Coupled Sets, numbered 3 to 3", nullptr},
                          {6, "{FIM}<@14007><SP><OK>@F<OK>\n", "1 Rigid Element(s) made for Couplings, numbered 3 to 3",
                           nullptr},
                          {7, "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n",
                           "1 Rigid Element(s) made for SLAVE lines, numbered 3 to 3",
                           "1 Rigid Element(s), 401 to 401, written as SLAVE lines without element numbers: read back "
                           "they take the next free numbers, 3 to 3"}};
    for (const Back& back : backs) {
        const NsRoad& road = NsRoads()[back.road];
        SCOPED_TRACE(road.name);
        TempFolder dir;
        ASSERT_EQ(NsBuild(dir.File("ns.mod"), road.systems, road.rigid), "");
        const TarkoRun written = NsExport(dir, road);
        ASSERT_NE(written.out.find("export done"), std::string::npos);
        if (back.written != nullptr) EXPECT_NE(written.out.find(back.written), std::string::npos) << written.out;
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n" << NsWith(back.keys, road.file)
                                              << "{FA}back.mod<OK>\n#ECHO(import done)\n";
        const TarkoRun run = RunTarko(dir.path, {"-P", "import.prg"});
        ASSERT_NE(run.out.find("import done"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("Errors have Occurred"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(back.note), std::string::npos) << run.out;
    }
}

// A loss still fails the run, with the line that names it: a damped spring into a file that holds no
// damping, node output systems into a file that holds none, a radial constraint into files that
// hold no nodal systems (held on X and Y).
TEST(NoteStatus, ALossEndsWithStatusTwoAndItsLine)
{
    struct Loss {
        size_t road;
        bool systems, damped, radial;
        const char* said;
    };
    const char* const widened = "1 Node(s) held along axes of their Output Coordinate System that are not global ones";
    const Loss losses[] = {{10, false, true, false, "Damping not supported for Property 2."},
                           {6, true, false, false, "Skipping the output coordinate systems of 3 Node(s): not written"},
                           {7, true, false, true, widened},
                           {8, true, false, true, widened},
                           {9, true, false, true, widened}};
    for (const Loss& loss : losses) {
        const NsRoad& road = NsRoads()[loss.road];
        SCOPED_TRACE(road.name);
        TempFolder dir;
        ASSERT_EQ(NsBuild(dir.File("ns.mod"), loss.systems, false, loss.damped, loss.radial), "");
        const TarkoRun run = NsExport(dir, road);
        ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(loss.said), std::string::npos) << run.out;
    }
}

// A rigid element whose nodes share the cylindrical system 12 (axis along Z through (5, -5)): a
// coupling ties each node's freedoms along that node's axes, so the couplings are written only where
// the axes at every node coincide (nodes 3 and 10 on one half-plane through the axis); nodes 3, 6 and
// 9 lie at other angles about it, and the element is named as invalid and not written (status 2).
TEST(NoteStatus, ARigidElementOfOneCurvilinearSystemIsCoupledOnlyWhereItsAxesCoincide)
{
    struct Case {
        size_t road;
        bool alike;
        const char* said;
    };
    const Case cases[] = {
        {2, true, "1 Rigid Element(s), 401 to 401, written as CP coupled sets without element numbers"},
        {2, false, "Element 401 invalid. It references Node 3 and Node 6 whose axes in their output coordinate "
                   "system 12 differ."},
        {6, true, "1 Rigid Element(s), 401 to 401, written as CPDOF couplings without element numbers"},
        {6, false, "Element 401 invalid. It references Node 3 and Node 6 whose axes in their output coordinate "
                   "system 12 differ."}};
    for (const Case& c : cases) {
        const NsRoad& road = NsRoads()[c.road];
        SCOPED_TRACE(std::string(road.name) + (c.alike ? " alike" : " differ"));
        TempFolder dir;
        const std::string mod = dir.File("ns.mod");
        ASSERT_EQ(NsBuild(mod, false, false), "");
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &settings));
        bool ok = true;
        // Node 10 lies on node 3's half-plane: (30, 10) from the axis is twice node 3's (15, 5).
        NodeRecord n{};
        ok = ok && Db_Read(3, &n);
        n.x = 35.0, n.y = 5.0, n.z = 7.0;
        for (int32_t& count : n.refCount) count = 0;
        ok = ok && Db_Write(10, &n);
        ok = ok && (c.alike ? RtWriteRigid(401, 1, 3, {10}) : RtWriteRigid(401, 1, 3, {6, 9}));
        for (int32_t node : c.alike ? std::vector<int32_t>{3, 10} : std::vector<int32_t>{3, 6, 9}) {
            ok = ok && Db_Read(node, &n);
            n.outCsys = 12;
            ok = ok && Db_Write(node, &n);
        }
        if (ok) Fixture_RecountReferences();  // the rigid element was written directly
        ok = ModelDirect_Close(true) && ok;
        ModelDirect_Reset();
        Cfb_Reset();
        ASSERT_TRUE(ok);
        const TarkoRun run = NsExport(dir, road);
        ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        std::ifstream f(dir.File(road.file));
        const std::string deck((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(deck.find(c.road == 2 ? "\nCP," : "\nCPDOF,") != std::string::npos, c.alike) << deck;
        if (c.alike) EXPECT_NE(deck.find(c.road == 2 ? "CP,1,UX,3,10" : "CPDOF,1,UX,2,3 10"), std::string::npos) << deck;
        EXPECT_EQ(run.status, c.alike ? 0 : 2) << run.out;
    }
}

}  // namespace
