// Model files damaged the way disks and transfers damage them (bytes changed in place, the file cut
// short), opened by every program that opens models: each names the damage and ends non-zero, or
// takes the file and then writes nothing that its own reader refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "converters/current/conv_records70.h"
#include "core/db/db.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/support/fixture_model.h"
#include "tests/support/page_checks.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string DMG_BIN = TARKO_BINARY_DIR;

std::string DmgBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void DmgWrite(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

class DamagedModels : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/tarko_damaged_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A folder of its own for one run, holding the model under the name m.mod.
    std::string Case(const std::string& name, const std::string& bytes)
    {
        const std::string folder = dir + "/" + name;
        std::filesystem::create_directories(folder + "/.temp");
        DmgWrite(folder + "/m.mod", bytes);
        return folder;
    }
    static TarkoRun Run(const std::string& program, const std::string& folder, const std::vector<std::string>& args)
    {
        return RunBuiltProgram(program, folder, args, folder + "/.temp");
    }
};

// The model as the converters, the main program and dbtool open it.
struct DmgOpener {
    const char* label;
    std::string program;
    std::vector<std::string> args;
};

}  // namespace

TEST_F(DamagedModels, EveryOpenNamesAModelCutShortOrDamagedAndWritesNothingItsReaderRefuses)
{
    const std::string base = dir + "/base";
    std::filesystem::create_directories(base + "/.temp");
    ASSERT_EQ(BuildModelFromFixtureFile(FixtureModelPath("bracket.txt"), base + "/m.mod"), "");
    // The same model in the 7.0 layout, for its converter: a neutral file of version 7.0 (one of
    // 7.1 would be declined without a user, and give no model).
    const std::string seven = dir + "/seven";
    std::filesystem::create_directories(seven + "/.temp");
    TarkoRun r = Run(DMG_BIN + "/tools/neutool", base, {"write", "m.mod", seven + "/m.neu", "-v", "7.0", "-m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = Run(DMG_BIN + "/modconv_70", seven, {"m.neu"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("Converted m.neu to m.mod."), std::string::npos) << r.out;
    const std::string models[2] = {DmgBytes(base + "/m.mod"), DmgBytes(seven + "/m.mod")};
    DmgWrite(dir + "/open.prg", "#ECHO(opened)\n");
    const std::vector<DmgOpener> openers[2] = {
        {{"modconv_71", DMG_BIN + "/modconv_71", {"m.mod"}},
         {"tarko", DMG_BIN + "/tarko", {"-P", dir + "/open.prg", "m.mod"}},
         {"dbtool", DMG_BIN + "/tools/dbtool", {"check", "m.mod"}}},
        {{"modconv_70", DMG_BIN + "/modconv_70", {"m.mod"}}},
    };
    int32_t namedDamage = 0;
    for (int layout = 0; layout < 2; ++layout) {
        const std::string& model = models[layout];
        for (const DmgOpener& o : openers[layout]) {
            // Cut at ten sizes: named cut or damaged, never taken for a model of another version.
            for (int pct : {1, 10, 20, 30, 40, 50, 60, 70, 80, 95}) {
                SCOPED_TRACE(std::string(o.label) + " cut to " + std::to_string(pct) + " %");
                const std::string folder = Case(std::string(o.label) + "_cut" + std::to_string(pct),
                                                model.substr(0, model.size() * static_cast<size_t>(pct) / 100));
                r = Run(o.program, folder, o.args);
                const std::string said = r.out + r.err;
                EXPECT_NE(r.status, 0) << said;
                EXPECT_TRUE(said.find("the file is damaged or not a compound file") != std::string::npos ||
                            said.find("Unable to Load Database") != std::string::npos)
                    << said;
                EXPECT_EQ(said.find("Invalid Version"), std::string::npos) << said;
                EXPECT_EQ(said.find("Unable to start Database Converter"), std::string::npos) << said;
                EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu"));
            }
            // Cut by a byte or part of a sector: what it lacks would read as zeros. Refused by name
            // at its open (status 2, not opened) and left byte for byte as it was.
            for (size_t off : {size_t(1), size_t(300)}) {
                SCOPED_TRACE(std::string(o.label) + " cut by " + std::to_string(off) + " bytes");
                const std::string cut = model.substr(0, model.size() - off);
                const std::string folder = Case(std::string(o.label) + "_short" + std::to_string(off), cut);
                r = Run(o.program, folder, o.args);
                const std::string said = r.out + r.err;
                EXPECT_EQ(r.status, 2) << said;
                EXPECT_NE(said.find("the file is damaged or not a compound file"), std::string::npos) << said;
                EXPECT_EQ(DmgBytes(folder + "/m.mod"), cut);
                EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu"));
            }
            // 64 bytes changed at 16 places, flipped, zeroed or set: a reference to a record the
            // model lacks is named; a file taken whole gives a neutral file its own reader reads
            // back whole.
            for (int k = 0; k < 48; ++k) {
                const int kind = k / 16;
                const size_t at = model.size() * static_cast<size_t>(2 * (k % 16) + 1) / 32;
                SCOPED_TRACE(std::string(o.label) + " damaged at " + std::to_string(at) + " by kind " + std::to_string(kind));
                std::string damaged = model;
                for (size_t i = at; i < at + 64 && i < damaged.size(); ++i)
                    damaged[i] = kind == 0 ? static_cast<char>(damaged[i] ^ 0x5A) : kind == 1 ? '\0' : '\xFF';
                const std::string folder = Case(std::string(o.label) + "_at" + std::to_string(k), damaged);
                r = Run(o.program, folder, o.args);
                const std::string said = r.out + r.err;
                EXPECT_EQ(said.find("Invalid Version"), std::string::npos) << said;
                const bool named = said.find("is damaged:") != std::string::npos ||
                                   said.find(" named by ") != std::string::npos ||
                                   said.find(" references ") != std::string::npos ||  // dbtool's counters
                                   said.find("are no number") != std::string::npos ||  // values that are NaN
                                   said.find("Unable to") != std::string::npos;
                if (named) {
                    ++namedDamage;
                    EXPECT_NE(r.status, 0) << said;
                    EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu")) << said;
                    continue;
                }
                EXPECT_EQ(r.status, 0) << said;
                if (!std::filesystem::exists(folder + "/m.neu")) continue;
                // the converter's neutral file read back by the converter of the current layout
                const std::string back = folder + "/back";
                std::filesystem::create_directories(back + "/.temp");
                std::filesystem::copy_file(folder + "/m.neu", back + "/m.neu");
                const TarkoRun read = Run(DMG_BIN + "/modconv_71", back, {"m.neu"});
                EXPECT_EQ(read.status, 0) << read.out << read.err;
            }
        }
    }
    EXPECT_GT(namedDamage, 0);  // the places hit records, not only free space
    // File Open of an older model cut short runs its converter, whose reason is the one said: the
    // converter is not called unstartable, nor the model one of another version.
    {
        const std::string folder = Case("fileopen_short", models[1].substr(0, models[1].size() - 1));
        DmgWrite(folder + "/open.prg", "{~1002}m.mod<OK>\r\n#ECHO(after open)\r\n");
        r = Run(DMG_BIN + "/tarko", folder, {"-P", folder + "/open.prg"});
        const std::string said = r.out + r.err;
        EXPECT_EQ(r.status, 2) << said;
        EXPECT_NE(said.find("the file is damaged or not a compound file"), std::string::npos) << said;
        EXPECT_NE(said.find("was not converted (modconv_70 ended with status 2)"), std::string::npos) << said;
        EXPECT_EQ(said.find("Unable to start Database Converter"), std::string::npos) << said;
        EXPECT_EQ(said.find("Invalid Version"), std::string::npos) << said;
        EXPECT_NE(said.find("after open"), std::string::npos) << said;
        EXPECT_EQ(DmgBytes(folder + "/m.mod"), models[1].substr(0, models[1].size() - 1));
    }
}

// An element that names no property (a value damaged to 0 in an old model): the converter writes
// it, names it and ends 2, and the model read back from its neutral file says the same of it.
TEST_F(DamagedModels, AnElementWithoutAPropertyIsNamedWhereTheConverterWritesIt)
{
    const std::string base = Case("base", "");
    ASSERT_EQ(BuildModelFromText("material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\nnode 1 0 0 0\nnode 2 1 0 0\n"
                                 "node 3 1 1 0\nnode 4 0 1 0\nnode 5 2 0 0\nnode 6 2 1 0\n"
                                 "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 5 6 3\n",
                                 base + "/m.mod"),
              "");
    const std::string seven = Case("seven", "");
    std::filesystem::remove(seven + "/m.mod");
    TarkoRun r = Run(DMG_BIN + "/tools/neutool", base, {"write", "m.mod", seven + "/m.neu", "-v", "7.0", "-m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string neutral = DmgBytes(seven + "/m.neu");
    const size_t at = neutral.find("\n2,124,1,");  // element 2: ID, colour, property
    ASSERT_NE(at, std::string::npos) << neutral;
    neutral[at + 7] = '0';
    DmgWrite(seven + "/m.neu", neutral);
    r = Run(DMG_BIN + "/modconv_70", seven, {"m.neu"});
    ASSERT_TRUE(std::filesystem::exists(seven + "/m.mod")) << r.out << r.err;
    std::filesystem::remove(seven + "/m.neu");
    r = Run(DMG_BIN + "/modconv_70", seven, {"m.mod"});
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.out.find("1 Element(s) without a Property (Element 2) are written to m.neu"), std::string::npos) << r.out;
    ASSERT_TRUE(std::filesystem::exists(seven + "/m.neu"));
    const std::string back = Case("back", "");
    std::filesystem::remove(back + "/m.mod");
    std::filesystem::copy_file(seven + "/m.neu", back + "/m.neu");
    r = Run(DMG_BIN + "/modconv_71", back, {"m.neu"});
    EXPECT_NE(r.out.find("Property 0 Does Not Exist. Referenced by Element 2."), std::string::npos) << r.out;
}

// A model cut to nothing, to fewer bytes than any model begins with, by part of a sector or to
// half: the main program and the tools that read models name the file as damaged and end 2, the
// file left as it was. Bytes past the last sector in use (1 to 511 of them, as a transfer may
// append) are no damage: each opens the model as it opens the whole one.
TEST_F(DamagedModels, ToolsNameAModelCutShortAndTakeOneWithBytesPastItsEnd)
{
    const std::string base = dir + "/base";
    std::filesystem::create_directories(base + "/.temp");
    ASSERT_EQ(BuildModelFromFixtureFile(FixtureModelPath("mixed.txt"), base + "/m.mod"), "");
    const std::string model = DmgBytes(base + "/m.mod");
    ASSERT_GT(model.size(), 1024u);
    DmgWrite(dir + "/open.prg", "#ECHO(opened)\n");
    const DmgOpener openers[] = {
        {"tarko", DMG_BIN + "/tarko", {"-P", dir + "/open.prg", "m.mod"}},
        {"geomtool", DMG_BIN + "/tools/geomtool", {"sample", "m.mod", "curves", "3", "out.msh"}},
        {"cfbtool", DMG_BIN + "/tools/cfbtool", {"list", "m.mod"}},
        {"dbtool", DMG_BIN + "/tools/dbtool", {"check", "m.mod"}},
        {"modconv_71", DMG_BIN + "/modconv_71", {"m.mod"}},
    };
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } variants[] = {
        {"empty", "", false},
        {"7 bytes", model.substr(0, 7), false},
        {"cut by 300 bytes", model.substr(0, model.size() - 300), false},
        {"cut to half", model.substr(0, model.size() / 2), false},
        {"1 byte appended", model + "x", true},
        {"511 bytes appended", model + std::string(511, '\x55'), true},
    };
    for (const DmgOpener& o : openers) {
        for (const auto& v : variants) {
            SCOPED_TRACE(std::string(o.label) + ", " + v.what);
            const std::string folder = Case(std::string(o.label) + "_" + std::to_string(&v - variants), v.bytes);
            const TarkoRun r = Run(o.program, folder, o.args);
            const std::string said = r.out + r.err;
            EXPECT_EQ(said.find("Invalid Version"), std::string::npos) << said;
            if (v.whole) {
                EXPECT_EQ(r.status, 0) << said;
                EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
                continue;
            }
            EXPECT_EQ(r.status, 2) << said;
            EXPECT_NE(said.find("m.mod: the file is damaged or not a compound file"), std::string::npos) << said;
            EXPECT_EQ(DmgBytes(folder + "/m.mod"), v.bytes);
            EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu"));
            EXPECT_FALSE(std::filesystem::exists(folder + "/out.msh"));
        }
    }
}

// A reference counter that disagrees with the references the model holds is damage, whichever
// way it differs (the program's writers and the model loads keep every counter exact): one above
// them (references lost, as records zeroed or overwritten lose them), one below them, a record
// zeroed over its counters (whole, or from its start through its coordinates), an element's empty
// node slot that a flipped bit made a node of it; each is named by every open, dbtool's check
// among them, with the file left as it was. An element naming a property the model lacks is no
// damage: a note of every open, status 0.
TEST_F(DamagedModels, ACounterThatDisagreesWithItsReferencesIsDamage)
{
    std::string text = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n";
    for (int i = 1; i <= 6; ++i) text += "node " + std::to_string(i) + " " + std::to_string(i % 3) + " " + std::to_string(i / 3) + " 0\n";
    text += "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n";
    enum Edit { NODE_COUNT, NODE_ZEROED, SLOT_GAINED, NO_PROPERTY };
    const struct {
        const char* name;
        Edit edit;
        int32_t node, delta;  // the node whose elements' counter is off; NODE_COUNT: by delta
        int32_t bytes;        // NODE_ZEROED: how many of the node's first bytes are zeroed
    } rows[] = {{"above", NODE_COUNT, 2, 1, 0},          {"far above", NODE_COUNT, 1, 1000000, 0},
                {"below", NODE_COUNT, 2, -1, 0},         {"none", NODE_COUNT, 1, -1, 0},
                {"zeroed", NODE_ZEROED, 2, 0, sizeof(NodeRecord)},
                {"zeroed through X", NODE_ZEROED, 2, 0, 40},
                {"a fifth node", SLOT_GAINED, 2, 0, 0}, {"no property", NO_PROPERTY, 0, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string made = dir + "/" + row.name + ".mod";
        ASSERT_EQ(BuildModelFromTextAndEdit(text, made, [&] {
                      if (row.edit == SLOT_GAINED || row.edit == NO_PROPERTY) {
                          ElementRecord e{};
                          if (!Db_Read(1, &e)) return false;
                          if (row.edit == SLOT_GAINED) {
                              e.node[4] = row.node;  // its fifth slot was empty
                              return Db_Write(1, &e);
                          }
                          // the property the element named loses its reference: counters kept exact
                          e.property = 7;
                          PropertyRecord p{};
                          if (!Db_Read(1, &p)) return false;
                          --p.refCount[1];
                          return Db_Write(1, &e) && Db_Write(1, &p);
                      }
                      NodeRecord n{};
                      if (!Db_Read(row.node, &n)) return false;
                      n.refCount[1] += row.delta;  // the elements' counter
                      if (row.edit == NODE_ZEROED) std::memset(&n, 0, static_cast<size_t>(row.bytes));
                      return Db_Write(row.node, &n);
                  }, false),
                  "");
        const std::string bytes = DmgBytes(made);
        const bool damage = row.edit != NO_PROPERTY;
        const DmgOpener openers[] = {{"modconv_71", DMG_BIN + "/modconv_71", {"m.mod"}},
                                     {"tarko", DMG_BIN + "/tarko", {"-P", dir + "/p.prg", "m.mod"}},
                                     {"dbtool", DMG_BIN + "/tools/dbtool", {"check", "m.mod"}},
                                     {"neutool", DMG_BIN + "/tools/neutool", {"write", "m.mod", "m.neu", "-v", "7.0", "-m"}}};
        // a damaged model is only opened; a whole one is saved by the program
        DmgWrite(dir + "/p.prg", std::string(damage ? "" : "{~1003}\r\n") + "#ECHO(after open)\r\n");
        for (const DmgOpener& o : openers) {
            SCOPED_TRACE(o.label);
            const std::string folder = Case(std::string(o.label) + "_" + row.name, bytes);
            const TarkoRun r = Run(o.program, folder, o.args);
            const std::string said = r.out + r.err;
            const bool dbtool = std::string(o.label) == "dbtool";
            if (!damage) {
                EXPECT_EQ(r.status, 0) << said;
                EXPECT_NE(said.find(dbtool ? "note: 1 Element(s) name Property 7, which the model does not hold"
                                           : "m.mod holds 1 Element(s) naming 1 Propert(ies) it does not hold "
                                             "(Property 7 by 1)"),
                          std::string::npos)
                    << said;
                continue;
            }
            EXPECT_EQ(r.status, 2) << said;
            const std::string counter = "Node " + std::to_string(row.node) + " counter 1 is ";
            EXPECT_NE(said.find(dbtool ? counter
                                       : "m.mod is damaged: 1 reference count(s) disagree with the references it "
                                         "holds (" + counter),
                      std::string::npos)
                << said;
            EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu"));
            EXPECT_EQ(DmgBytes(folder + "/m.mod"), bytes);
        }
    }
}

// Records that are zero in every byte are records a user can make: a node at the origin on layer
// 0 in colour 0 and an isotropic material of zeros from a program file, a node at the origin that
// nothing names from a neutral file of version 3.0 (whose node lines carry no layer or colour), read
// by neutool and by the converter. Every open takes each such model, the file left as it was.
TEST_F(DamagedModels, RecordsOfZerosThatTheProgramMakesAreNoDamage)
{
    const std::string made = dir + "/made";
    std::filesystem::create_directories(made + "/.temp");
    DmgWrite(made + "/z.bas", "Dim m(11) As Double\r\nr = zub_MatlCreateIsotropic(1, \"\", 0, 0, m(0))\r\n"
                              "r = zub_NodeCreate(1, 0, 0, 0, 0, 0, 0, 0)\r\nr = zub_NodeCreate(2, 0, 1, 0, 0, 1, 0, 0)\r\n"
                              "r = zub_FileSaveAs(\"script.mod\")\r\n");
    DmgWrite(made + "/old3.neu", "   -1\n   100\n\n3.,\n   -1\n   -1\n   403\n1,0,0,0,0,0,0,0,0,0.,0.,0.,\n"
                                 "2,0,0,0,0,0,0,0,0,1.,0.,0.,\n   -1\n");
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> args;
        const char* model;
    } roads[] = {{"program file", DMG_BIN + "/tarko", {"new.mod", "-P", "z.bas"}, "script.mod"},
                 {"neutool read", DMG_BIN + "/tools/neutool", {"read", "read.mod", "old3.neu"}, "read.mod"},
                 {"converter", DMG_BIN + "/modconv_71", {"old3.neu"}, "old3.mod"}};
    DmgWrite(dir + "/p.prg", "#ECHO(after open)\r\n");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const TarkoRun m = Run(road.program, made, road.args);
        ASSERT_EQ(m.status, 0) << m.out << m.err;
        const std::string bytes = DmgBytes(made + "/" + road.model);
        ASSERT_FALSE(bytes.empty());
        const DmgOpener openers[] = {{"modconv_71", DMG_BIN + "/modconv_71", {"m.mod"}},
                                     {"tarko", DMG_BIN + "/tarko", {"-P", dir + "/p.prg", "m.mod"}},
                                     {"dbtool", DMG_BIN + "/tools/dbtool", {"check", "m.mod"}},
                                     {"neutool", DMG_BIN + "/tools/neutool", {"write", "m.mod", "m.neu"}}};
        for (const DmgOpener& o : openers) {
            SCOPED_TRACE(o.label);
            const std::string folder = Case(std::string(o.label) + "_" + road.name, bytes);
            const TarkoRun r = Run(o.program, folder, o.args);
            EXPECT_EQ(r.status, 0) << r.out + r.err;
            EXPECT_EQ((r.out + r.err).find("damaged"), std::string::npos) << r.out + r.err;
            EXPECT_EQ(DmgBytes(folder + "/m.mod"), bytes);
        }
    }
}

// Pages changed in place in a model the program wrote and in its 7.0 layout as the 7.0 road writes
// it: a free slot of a page marked used, so that its bytes read as a record (a phantom record); a
// page's records zeroed; single bytes of records set to other values. No field of such a page tells
// the damage (a record of zeros is one the program makes); the file's own check does: every open
// names it and ends 2, the file left as it was, no neutral file written. The file as written opens
// on every leg at 0.
TEST_F(DamagedModels, PagesChangedInPlaceAreNamedByTheFilesOwnCheck)
{
    const std::string base = dir + "/base";
    std::filesystem::create_directories(base + "/.temp");
    ASSERT_EQ(BuildModelFromFixtureFile(FixtureModelPath("bracket.txt"), base + "/m.mod"), "");
    const std::string seven = dir + "/seven";
    std::filesystem::create_directories(seven + "/.temp");
    TarkoRun r = Run(DMG_BIN + "/tools/neutool", base, {"write", "m.mod", seven + "/m.neu", "-v", "7.0", "-m"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = Run(DMG_BIN + "/modconv_70", seven, {"m.neu"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    DmgWrite(dir + "/open.prg", "#ECHO(opened)\n");
    const std::vector<DmgOpener> openers[2] = {
        {{"modconv_71", DMG_BIN + "/modconv_71", {"m.mod"}},
         {"tarko", DMG_BIN + "/tarko", {"-P", dir + "/open.prg", "m.mod"}},
         {"dbtool", DMG_BIN + "/tools/dbtool", {"check", "m.mod"}},
         {"neutool", DMG_BIN + "/tools/neutool", {"write", "m.mod", "m.neu"}}},
        {{"modconv_70", DMG_BIN + "/modconv_70", {"m.mod"}}},
    };
    Db_RegisterAllRecordSizes();
    for (int layout = 0; layout < 2; ++layout) {
        const std::string model = DmgBytes((layout == 0 ? base : seven) + "/m.mod");
        auto recordSize = [&](int32_t type) { return layout == 0 ? Db_RecordSize(type) : Conv70_RecordSize(type); };
        // The used pages of the file, the first of each type.
        std::vector<uint8_t> data;
        const std::string probe = dir + "/probe.mod";
        DmgWrite(probe, model);
        ASSERT_TRUE(PageChecks_EditStream(probe, DB_STREAM_DATA, [&](std::vector<uint8_t>& d) { data = d; }));
        struct Page {
            size_t at;
            DbPageHeader h;
            int32_t size, perPage;
        };
        std::vector<Page> pages;
        for (size_t at = 0; at + DB_PAGE_SIZE <= data.size(); at += DB_PAGE_SIZE) {
            Page p{at, {}, 0, 0};
            memcpy(&p.h, data.data() + at, sizeof p.h);
            p.size = recordSize(p.h.type);
            p.perPage = p.size > 0 ? std::min(DB_PAGE_RECORD_BYTES / p.size, DB_MAX_RECORDS_PER_PAGE) : 0;
            bool seen = false;
            for (const Page& q : pages) seen = seen || q.h.type == p.h.type;
            if (p.h.usedCount > 0 && p.perPage > 0 && !seen) pages.push_back(p);
        }
        ASSERT_GE(pages.size(), layout == 0 ? 5u : 4u);
        auto used = [](const DbPageHeader& h, int32_t s) { return (h.useBits[s >> 4] & (0x8000u >> (s & 15))) != 0; };
        struct Form {
            std::string name;
            std::function<void(std::vector<uint8_t>&)> edit;
            const char* stream = DB_STREAM_DATA;
            bool recordToo = false;  // a record's byte changed as well, which a table not found would pass
        };
        std::vector<Form> forms;
        for (const Page& p : pages) {
            int32_t free = 0;
            while (free < p.perPage && used(p.h, free)) ++free;
            if (free < p.perPage)
                forms.push_back({"phantom record on the page of type " + std::to_string(p.h.type),
                                 [p, free](std::vector<uint8_t>& d) {
                                     DbPageHeader h = p.h;
                                     h.useBits[free >> 4] |= (uint16_t)(0x8000u >> (free & 15));
                                     h.usedCount++;
                                     memcpy(d.data() + p.at, &h, sizeof h);
                                 }});
            forms.push_back({"records of the page of type " + std::to_string(p.h.type) + " zeroed",
                             [p](std::vector<uint8_t>& d) {
                                 memset(d.data() + p.at + DB_PAGE_HEADER_SIZE, 0, DB_PAGE_RECORD_BYTES);
                             }});
        }
        for (int32_t k = 0; k < 6; ++k) {
            const Page& p = pages[(size_t)k % pages.size()];
            int32_t slot = 0;
            while (!used(p.h, slot)) ++slot;
            const size_t at = p.at + DB_PAGE_HEADER_SIZE + (size_t)slot * p.size + (size_t)(k * 37 + 3) % p.size;
            forms.push_back({"byte " + std::to_string(at) + " of a record", [at](std::vector<uint8_t>& d) { d[at] ^= 0xA5; }});
        }
        // The table is found whatever the header counts, and a table spoiled or cut is damage, never
        // a file without one.
        const std::function<void(std::vector<uint8_t>&)> recordByte = forms.back().edit;
        for (const int32_t more : {1, 2, 8, -1})
            forms.push_back({"header counting " + std::to_string(more) + " page nodes more",
                             [more](std::vector<uint8_t>& d) {
                                 int32_t pages = 0;
                                 memcpy(&pages, d.data() + offsetof(ModelHeader, pageNodeCount), 4);
                                 pages += more;
                                 memcpy(d.data() + offsetof(ModelHeader, pageNodeCount), &pages, 4);
                             },
                             DB_STREAM_INFO, true});
        forms.push_back({"the table's mark changed",
                         [](std::vector<uint8_t>& d) { d[PageChecks_TableAt(d) + 3] ^= 0x10; }, DB_STREAM_DIR, true});
        forms.push_back({"directory cut inside the table's head",
                         [](std::vector<uint8_t>& d) { d.resize(PageChecks_TableAt(d) + 20); }, DB_STREAM_DIR, true});
        for (const DmgOpener& o : openers[layout]) {
            {
                SCOPED_TRACE(std::string(o.label) + ", the file as written");
                const std::string folder = Case(std::string(o.label) + "_whole", model);
                r = Run(o.program, folder, o.args);
                EXPECT_EQ(r.status, 0) << r.out + r.err;
                EXPECT_EQ((r.out + r.err).find("damaged"), std::string::npos) << r.out + r.err;
            }
            for (size_t f = 0; f < forms.size(); ++f) {
                SCOPED_TRACE(std::string(o.label) + ", " + forms[f].name);
                const std::string folder = Case(std::string(o.label) + "_form" + std::to_string(f), model);
                ASSERT_TRUE(PageChecks_EditStream(folder + "/m.mod", forms[f].stream, forms[f].edit));
                if (forms[f].recordToo)
                    ASSERT_TRUE(PageChecks_EditStream(folder + "/m.mod", DB_STREAM_DATA, recordByte));
                const std::string damaged = DmgBytes(folder + "/m.mod");
                r = Run(o.program, folder, o.args);
                const std::string said = r.out + r.err;
                EXPECT_EQ(r.status, 2) << said;
                EXPECT_NE(said.find(forms[f].stream == std::string(DB_STREAM_DATA)
                                        ? "does not match the check the file holds for it."
                                        : "The model file is damaged: its "),
                          std::string::npos)
                    << said;
                EXPECT_EQ(DmgBytes(folder + "/m.mod"), damaged);
                EXPECT_FALSE(std::filesystem::exists(folder + "/m.neu"));
            }
        }
    }
}
