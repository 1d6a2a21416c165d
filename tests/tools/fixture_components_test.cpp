// Output vectors of a fixture that name their components: a cantilever's total translation with
// its X, Y and Z components deforms along its components in the built program (along -Z, not
// along global X by the rule for totals without components); components that are no vectors of
// the set, or of another entity kind, are refused at their line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/tools/fixture_records.h"
#include "tests/support/tarko_child.h"

namespace {

// Two plates along X, fixed at X = 0, the tip bent down: Z = -1 at X = 100.
std::string Cantilever(const char* totalLine)
{
    std::string t = "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 50 0 0\nnode 3 100 0 0\nnode 4 0 10 0\nnode 5 50 10 0\nnode 6 100 10 0\n"
                    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
                    "outputset 1 title=Static\n";
    t += totalLine;
    t += "outputvector 1 2 1 nodal title=\"T1 Translation\"\noutputvector 1 3 1 nodal title=\"T2 Translation\"\n"
         "outputvector 1 4 1 nodal title=\"T3 Translation\"\n";
    const double z[7] = {0, 0, -0.25, -1, 0, -0.25, -1};
    char line[160];
    for (int n = 1; n <= 6; n++) {
        std::snprintf(line, sizeof line,
                      "outputvalue 1 2 %d 0\noutputvalue 1 3 %d 0\noutputvalue 1 4 %d %g\n"
                      "outputvalue 1 1 %d %g\n",
                      n, n, n, z[n], n, 0.0 - z[n]);
        t += line;
    }
    t += "view 1 title=\"Tip\" output=1 deform=1 deformstyle=1\n";
    return t;
}

TEST(FixtureComponents, TotalWithComponentsDeformsAlongThemInTheProgram)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(Cantilever("outputvector 1 1 1 nodal title=\"Total Translation\" components=2,3,4\n"),
                                 dir.File("c.mod")),
              "");
    std::ofstream(dir.File("d.prg")) << "{VN}<A-C><@19000>1<OK>\n{VD}\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"c.mod", "-P", "d.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun tables =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "c.mod", "--view", "3"});
    ASSERT_EQ(tables.status, 0) << tables.err;
    // Deformation tables: node, length, then X, Y, Z.
    EXPECT_NE(tables.out.find("deform 3 1 0 0 -1\n"), std::string::npos) << tables.out;
    EXPECT_NE(tables.out.find("deform 5 0.25 0 0 -0.25\n"), std::string::npos) << tables.out;
    EXPECT_NE(tables.out.find("deform 1 0 0 0 0\n"), std::string::npos) << tables.out;
}

// dbtool dump --entities writes the results in the same form: the dump loads to equal records
// (the output set, the total with its components, every value) and dumps to itself again.
TEST(FixtureComponents, DumpWritesTheResultsItLoads)
{
    TempFolder dir;
    const std::string a = dir.File("a.mod"), b = dir.File("b.mod");
    std::string text = Cantilever("outputvector 1 1 1 nodal title=\"Total Translation\" components=2,3,4\n");
    text.erase(text.find("view 1"));  // the form's dump writes no views
    ASSERT_EQ(BuildModelFromText(text, a), "");
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", a, "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("outputset 1 title=\"Static\"\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("outputvector 1 1 1 nodal title=\"Total Translation\" components=2,3,4\n"),
              std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("outputvalue 1 4 3 -1\n"), std::string::npos) << dump.out;
    ASSERT_EQ(BuildModelFromText(dump.out, b), "") << dump.out;
    const RecordMap ra = ReadModelFile(a), rb = ReadModelFile(b);
    EXPECT_GT(CountOf(ra, DBT_OUTPUT_VECTOR), 3);
    ASSERT_EQ(ra.size(), rb.size());
    for (const auto& [key, rec] : ra) {
        auto it = rb.find(key);
        ASSERT_NE(it, rb.end()) << "type " << std::get<0>(key) << " set " << std::get<1>(key) << " id "
                                << std::get<2>(key);
        EXPECT_TRUE(it->second == rec) << "type " << std::get<0>(key) << " set " << std::get<1>(key) << " id "
                                       << std::get<2>(key);
    }
    EXPECT_EQ(RunBuiltProgram(dbtool, dir.path, {"dump", b, "--entities"}).out, dump.out);
}

TEST(FixtureComponents, BadComponentsAreRefusedAtTheirLine)
{
    const struct {
        const char* option;
        const char* reason;
    } cases[] = {
        {"components=2,3,9", ":12: component 9 is not an output vector of output set 1"},
        {"components=2,3,3001", ":12: component 3001 is not of the entity kind of output vector 1"},
        {"components=2", ":12: components names 1 vectors"},
        {"components=1,2,3", ":12: output vector 1 names itself as its component"},
        {"components=2,x,3", ":12: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        TempFolder dir;
        std::string total = std::string("outputvector 1 1 1 nodal ") + c.option + "\n";
        std::string text = Cantilever(total.c_str());
        text += "outputvector 1 3001 4 elemental\n";
        const std::string err = BuildModelFromText(text, dir.File("c.mod"));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("exited with 2"), std::string::npos) << err;
    }
}

}  // namespace
