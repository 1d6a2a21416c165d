// The built program reads a universal file holding every kind of element load and nodal heat
// generation of dataset 790 (a mesh it exported, with the load datasets added by hand from the
// format's layouts), and writes it again: the load datasets come out as they went in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/load_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Reals in the format's 25 columns.
std::string R(std::initializer_list<double> values)
{
    // A value fills exactly 25 columns, right-aligned, and the newline comes after the last one.
    // LoadDatasets therefore takes substr(0, 25) of a one-value line when more fields have to
    // follow the real on the same line.
    std::string line;
    char b[32];
    for (double v : values) {
        std::snprintf(b, sizeof b, "%25.10E", v);
        line += b;
    }
    return line + "\n";
}

// Load set 1 on a plate (element 1) and a brick (element 2), in the order the writer writes
// the record types (2, 3, 4, 5, 6, 9, 10, 7, 8, 11), labelled as it labels them.
std::string LoadDatasets()
{
    // Opens a dataset: the delimiter, the number 790, the set with the record type, and the title.
    // The delimiter toggles between inside and outside a dataset, so each head needs its closing
    // end, or the next head would be taken as data.
    auto head = [](int type) {
        char b[64];
        std::snprintf(b, sizeof b, "    -1\n   790\n         1%10d\nLoad Set 1\n", type);
        return std::string(b);
    };
    auto r1 = [](int label, int element, int face) {
        char b[48];
        std::snprintf(b, sizeof b, "%10d%10d%10d         2\n", label, element, face);
        return std::string(b);
    };
    // Lines of zeros in ten-column integer fields, one or two of them, closing the records that
    // have such a line. Types 8 and 10 have none.
    const std::string end = "    -1\n", none = "         0\n", none2 = "         0         0\n";
    // Labels run on across the record types and jump from 6 to 8, because the one type 6 record
    // counts although its line holds no label. The plate records of types 3, 9 and 10 have two
    // columns per line of reals with one of them zero: types 3 and 10 fill the second, type 9 the
    // first. The test compares line by line, so both order and labels matter.
    return head(2) + r1(1, 1, 1) + R({-2.5}) + none + r1(2, 2, 3) + R({1.25}) + none + end +  //
           head(3) + r1(3, 1, 1) + R({0.0, 5.0}) + none2 + r1(4, 2, 4) + R({7.0}) + none + end +
           head(4) + r1(5, 1, 2) + R({3.0, 4.0}) + R({0.0, 0.0}) + R({0.0, 0.0}) + R({0.0, 0.0}) +
           "         0         0         0         0\n" + end +  //
           head(5) + r1(6, 1, 1) + R({2.0, 2.0}) + none + end +  //
           head(6) + "         3         2" + R({9.5}).substr(0, 25) + "         0\n" + end +
           head(9) + r1(8, 1, 1) + R({10.0, 0.0}) + R({300.0, 0.0}) + none2 + r1(9, 2, 2) + R({12.0}) +
           R({290.0}) + none + end +  //
           head(10) + r1(10, 1, 1) + R({0.0, 0.8}) + R({0.0, 310.0}) + r1(11, 2, 5) + R({0.7}) + R({305.0}) +
           end +  //
           head(7) + r1(12, 1, 3) + R({15.0, 15.0}) + R({280.0, 280.0}) + none + end +  //
           head(8) + r1(13, 1, 4) + R({0.5, 0.5}) + R({350.0, 350.0}) + end +                 //
           head(11) + "         2         2" + R({4.5}) + none + end;
}

std::string ReadText(const std::string& path)
{
    // Binary mode hands over the bytes as they are, line ends included. A file that cannot be
    // opened gives an empty string, which then fails the callers' checks on its content.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fields of every dataset 790 of a file, the set's title line left out, numbers as numbers.
std::vector<std::vector<double>> LoadRecords(const std::string& text)
{
    std::vector<std::vector<double>> out;
    std::istringstream in(text);
    std::string line;
    // inside flips at each delimiter line; opened marks that the next line holds the dataset
    // number and not data.
    bool inside = false, opened = false;
    int32_t number = 0, row = 0;
    while (std::getline(in, line)) {
        // The exported file ends its lines in CR LF, the text of LoadDatasets in LF. With the CR
        // left on, the delimiter would not compare equal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "    -1") {
            inside = !inside;
            opened = inside;
            continue;
        }
        if (!inside) continue;
        if (opened) {
            number = std::atoi(line.c_str());
            opened = false;
            row = 0;
            continue;
        }
        // row counts only within a dataset 790, since the left side short-circuits for other
        // numbers. Row 0 (set and record type) is kept, row 1 is the title, and the records start
        // at row 2.
        if (number != 790 || row++ == 1) continue;
        std::istringstream fields(line);
        std::vector<double> values;
        // Comparing parsed numbers lets the two files differ in field width and exponent style.
        // Reading stops at the first word that is not a number.
        for (double v; fields >> v;) values.push_back(v);
        out.push_back(values);
    }
    return out;
}

}  // namespace

TEST(UnvLoadsEndToEnd, ElementLoadsAndHeatGenerationReadBackAsWritten)
{
    TempFolder dir;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before dbtool opens it.
    std::ofstream(dir.File("mesh.txt")) << "material 1 E=210000 nu=0.3 k=45\n"
                                           "property 1 PLATE 1 2.0\nproperty 2 SOLID 1\n"
                                           "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                           "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                           "element 1 PLATE Quad4 1 1 2 3 4\n"
                                           "element 2 SOLID Brick8 2 1 2 3 4 5 6 7 8\n"
                                           "loadset 1\n";
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "mesh.mod", "mesh.txt"}).status, 0);
    std::ofstream(dir.File("unv_export.prg")) << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nmesh.unv<OK>\n<OK>\n";
    const TarkoRun written = RunTarko(dir.path, {"mesh.mod", "-P", "unv_export.prg"});
    ASSERT_EQ(written.status, 0) << written.out << written.err;
    const std::string mesh = ReadText(dir.File("mesh.unv"));
    ASSERT_NE(mesh.find("  2412"), std::string::npos) << mesh;
    // Without this check, load records from the export itself would mix with the ones appended
    // below.
    ASSERT_TRUE(LoadRecords(mesh).empty()) << "the load set is empty";
    // The load datasets carry their own delimiters, so they can simply follow the mesh.
    std::ofstream(dir.File("loads.unv"), std::ios::binary) << mesh << LoadDatasets();

    // The import goes into a model made from an empty text, so what back.unv holds can only have
    // come from loads.unv.
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("unv_loads.prg")) << "#DELAY(1)\n{FIM}<@14021><SP><OK>loads.unv<OK>\n<OK>\n<OK>\n"
                                                "{FTM}<@14021><SP><OK>\nback.unv<OK>\n<OK>\n#ECHO(loads written)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "unv_loads.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The echo is the last line of the program file, so finding it shows that the steps before it
    // were gone through.
    ASSERT_NE(run.out.find("loads written"), std::string::npos) << run.out;
    const std::vector<std::vector<double>> in = LoadRecords(LoadDatasets()), back = LoadRecords(ReadText(dir.File("back.unv")));
    ASSERT_EQ(back.size(), in.size()) << ReadText(dir.File("back.unv"));
    for (size_t k = 0; k < in.size(); ++k) EXPECT_EQ(back[k], in[k]) << "line " << k;
}

// A beam's line load has no record in the load dataset and a radiation record no absorptivity:
// File Export says so with their counts.
TEST(UnvLoadsEndToEnd, LineLoadsAndAbsorptivityAreNamedWhenWritten)
{
    TempFolder dir;
    // The builder returns its error text, so an empty string means success.
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 nu=0.3 k=45\nproperty 1 BEAM 1 10 20 30 0 40\n"
                                 "property 2 PLATE 1 2.0\nnode 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                 "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 PLATE Quad4 2 1 2 3 4\n"
                                 "loadset 1\n",
                                 dir.File("heat.mod")),
              "");
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(dir.File("heat.mod").c_str(), &settings));
    // Value-initialised, so the fields not set below are zero.
    LoadRecord line{};
    line.kind = LOAD_DISTRIBUTED;
    line.entity = 1;
    LoadRec_SetDirCode(line, 2);
    line.value[0] = line.value[1] = -3.0;
    // The last argument is the load set and the first the load's ID: loads 1 and 2 both go into
    // set 1.
    ASSERT_TRUE(Db_Write(1, &line, 1));
    LoadRecord radiation{};
    radiation.kind = LOAD_RADIATION;
    radiation.entity = 2;
    LoadRec_SetFace(radiation, 1);
    radiation.value[0] = 0.8;  // emissivity
    radiation.value[1] = 0.6;  // absorptivity
    radiation.value[2] = 300.0;
    ASSERT_TRUE(Db_Write(2, &radiation, 1));
    // The program started below is a separate process that reads heat.mod from disk, so the model
    // has to be closed here first.
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();
    Cfb_Reset();

    std::ofstream(dir.File("out.prg")) << "#DELAY(1)\n{FTM}<@14021><SP><OK>\nheat.unv<OK>\n<OK>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"heat.mod", "-P", "out.prg"});
    ASSERT_NE(run.out.find("written"), std::string::npos) << run.out << run.err;
    // One load of each kind was stored, so each message must name a count of 1.
    EXPECT_NE(run.out.find("Skipping 1 Distributed Load(s) of Load Set 1: not written"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Skipping the absorptivity of 1 Radiation Load(s) of Load Set 1: not written"),
              std::string::npos)
        << run.out;
}
