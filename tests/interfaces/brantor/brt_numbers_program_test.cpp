// Element and property numbers through Brantor files, as a user reads and writes them by program
// files: the reader keeps the numbers the file's cards carry, never lets a beam's property number
// overwrite a property it made for plates, and names the numbers it gives the plate, mass and
// spring properties, masses and DOF springs that the file does not number; the writer names the
// numbers the further cards of a rigid element take.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/round_trip/rt_summary.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

// "element ID KIND TOPOLOGY PROPERTY ..." and "property ID KIND ..." lines of a model's dump, by ID.
std::map<int32_t, std::string> BnpDumpLines(const std::string& dump, const std::string& word)
{
    std::map<int32_t, std::string> out;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(word + " ", 0) != 0) continue;
        std::istringstream w(line.substr(word.size() + 1));
        int32_t id = 0;
        std::string rest;
        w >> id;
        std::getline(w, rest);
        out[id] = rest;
    }
    return out;
}

std::string BnpDump(const std::string& folder, const std::string& mod)
{
    const TarkoRun run =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder, {"dump", mod, "--entities"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// A file as another program writes it: a quadrilateral and a triangle of one thickness and
// material, and a beam, under numbers of their own, the beam on section 1 (which the plates'
// property, made first, already holds), a DOF spring run and two weights, which the file does not
// number.
const char* const BNP_FILE = "START            386.4\n"
                             " Numbers kept\n"
                             "MATLG,1,S,210000.,0.3\nEND\n"
                             "NODE,1,0,0,0\nNODE,2,10,0,0\nNODE,3,10,10,0\nNODE,4,0,10,0\nNODE,5,20,0,0\nEND\n"
                             "QUADB,20,,1,,2,,3,,4,,1,1,0.5\nEND\n"
                             "TRIAB,8,,2,,5,,3,,1,1,0.5\nEND\n"
                             "BEAMG,7,,2,,5,,9999,1,1\nEND\n"
                             "BPROP1,1,2.\nEND\n"
                             "MADDXINC,5,2,1,1,,,,,1500.\nEND\n"
                             "WGHT,3,386.4\nWGHT,4,772.8\nEND\n"
                             "ENDGEOM\nALL DONE\n";

TEST(BrtNumbersProgram, ReaderKeepsTheFileNumbersAndNamesTheOnesItGives)
{
    TempFolder dir;
    std::ofstream(dir.File("hand.sdn")) << BNP_FILE;
    ASSERT_EQ(BuildModelFromText("", dir.File("empty.mod")), "");
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIM}<@14003><SP><OK>\nhand.sdn<OK>\n{FA}back.mod<OK>\n"
                                           "#ECHO(read done)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
    ASSERT_NE(run.out.find("read done"), std::string::npos) << run.out << run.err;
    const std::string dump = BnpDump(dir.path, "back.mod");
    const std::map<int32_t, std::string> elements = BnpDumpLines(dump, "element"),
                                         properties = BnpDumpLines(dump, "property");
    // The file's numbers stay; the weights fill the lowest free numbers, the DOF spring follows the
    // file's highest.
    ASSERT_EQ(elements.size(), 6u) << dump;
    for (int32_t id : {1, 2, 7, 8, 20, 21}) EXPECT_EQ(elements.count(id), 1u) << id << "\n" << dump;
    // Each run of plate cards on a property of its own.
    EXPECT_EQ(elements.at(20).rfind(" PLATE Quad4 1 ", 0), 0u) << dump;
    EXPECT_EQ(elements.at(8).rfind(" PLATE Tria3 2 ", 0), 0u) << dump;
    EXPECT_EQ(elements.at(21).rfind(" DOF_SPRING Line2 3 ", 0), 0u) << dump;
    // The plate keeps its plate property; the beam's section 1 goes to a property of its own.
    EXPECT_EQ(properties.at(1).rfind(" PLATE ", 0), 0u) << dump;
    EXPECT_EQ(elements.at(7).rfind(" BEAM Line2 6 ", 0), 0u) << dump;
    EXPECT_EQ(properties.at(6).rfind(" BEAM 1 2", 0), 0u) << dump;
    EXPECT_EQ(run.out.find("Element and Property Types Disagree"), std::string::npos) << run.out;
    for (const char* said :
         {"1 Beam Property(s) made under new numbers, 6 to 6: their file numbers are shared by a second material or "
          "held by another property",
          "1 DOF Spring Element(s) numbered 21 to 21, after the file's elements: MADDXINC and MADDX terms carry no "
          "element numbers",
          "1 Spring Property(s) made under the next free numbers, 3 to 3: matrix terms carry no property numbers",
          "2 Mass Element(s) numbered 1 to 2 on 2 Property(s) numbered 4 to 5, the lowest free numbers: WGHT cards "
          "carry no element or property numbers",
          "2 Plate and Solid Property(s) made under the next free numbers, 1 to 2, one for each run of cards: their "
          "cards carry no property numbers"})
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
}

// Two plates 1 and 4 and a rigid element 2 of three dependent nodes: its further cards take the
// free numbers 3 and 5, which the writer names and the reader keeps.
TEST(BrtNumbersProgram, WriterNamesTheNumbersOfARigidElementsFurtherCards)
{
    TempFolder dir;
    const std::string mod = dir.File("rigid.mod");
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                                 "node 1 0 0 0\nnode 2 10 0 0\nnode 3 10 10 0\nnode 4 0 10 0\nnode 5 5 5 5\n"
                                 "node 6 20 0 0\nnode 7 20 10 0\n"
                                 "element 1 PLATE Quad4 1 1 2 3 4\nelement 4 PLATE Quad4 1 2 6 7 3\n"
                                 "constraintset 1 title=Held\nconstraint 1 1 111111\n"
                                 "loadset 1 title=Push\nload 1 force 7 0 0 -10\n",
                                 mod),
              "");
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &settings));
    const bool written = RtWriteRigid(2, 1, 5, {1, 2, 3});
    ASSERT_TRUE(ModelDirect_Close(true) && written);
    ModelDirect_Reset();
    Cfb_Reset();
    std::ofstream(dir.File("trip.prg")) << "#DELAY(1)\n{FTM}<@14003><SP><OK>\nrigid.sdn<OK>\n<@13017><SP><OK>\n"
                                           "<@12503><SP><OK>\n{FN}\n{FIM}<@14003><SP><OK>\nrigid.sdn<OK>\n"
                                           "{FA}back.mod<OK>\n#ECHO(round trip done)\n";
    const TarkoRun run = RunTarko(dir.path, {"rigid.mod", "-P", "trip.prg"});
    ASSERT_NE(run.out.find("round trip done"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Rigid Elements written one a Node: the first of each keeps its number, the 2 further "
                           "numbered 3 to 5, numbers the model leaves free"),
              std::string::npos)
        << run.out;
    // The file's BEAMG cards carry the numbers named.
    std::set<int32_t> cards;
    std::istringstream file(ReadTextFile(dir.File("rigid.sdn")));
    for (std::string line; std::getline(file, line);)
        if (line.rfind("BEAMG,", 0) == 0) cards.insert(std::stoi(line.substr(6)));
    EXPECT_EQ(cards, (std::set<int32_t>{2, 3, 5}));
    // Read back, each card is a rigid element under its number; the plates keep theirs.
    const std::string back = dir.File("back.mod");
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    ASSERT_TRUE(ModelDirect_Open(back.c_str(), &settings));
    std::map<int32_t, int32_t> topologies;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        if (Db_Read(id, &e)) topologies[id] = e.topology;
    }
    ModelDirect_Reset();
    Cfb_Reset();
    EXPECT_EQ(topologies, (std::map<int32_t, int32_t>{
                              {1, TOPO_QUAD4}, {2, TOPO_RIGID}, {3, TOPO_RIGID}, {4, TOPO_QUAD4}, {5, TOPO_RIGID}}));
}

}  // namespace
