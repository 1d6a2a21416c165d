// The built program, headless from a program file, exports three elemental vectors of a plate
// model as a comma-separated table, reads the table back into a new output set and lists both
// sets unformatted and through a new output format (top 2 by one vector) into a listing file; Python's csv module and numpy check both files against
// the model's own values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Four quads with one output set: three elemental vectors (a title with a quote and a comma).
std::string PlateModel()
{
    std::string t = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                    "node 7 0 2 0\nnode 8 1 2 0\nnode 9 2 2 0\n"
                    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
                    "element 3 PLATE Quad4 1 4 5 8 7\nelement 4 PLATE Quad4 1 5 6 9 8\n"
                    "outputset 1 title=Plate\n"
                    "outputvector 1 300000 4 elemental title=Sxx\n"
                    "outputvector 1 300001 4 elemental title=Syy\n"
                    "outputvector 1 300002 4 elemental title=Sxy\n";
    const double v[3][4] = {{10.5, -20.25, 30, 5e-3}, {-15, 25, 12.125, 5}, {1e6, -3e-4, 99, -6}};
    for (int k = 0; k < 3; k++)
        for (int e = 0; e < 4; e++)
            if (!(k == 1 && e == 2))  // element 3 has no Syy: 0.0 in the table
                t += "outputvalue 1 " + std::to_string(300000 + k) + " " + std::to_string(e + 1) + " " +
                     std::to_string(v[k][e]) + "\n";
    return t;
}

const char* kOutputTablesProgram =
    "{LS}<@13003><SP><@12001><SP>report.lst<OK><OK>\r\n"
    "{FTM}<@14012><SP><OK>\r\nplate.csv<OK>\r\n<@19514>1<@19516>300000<@19517>300002<OK>\r\n<A-S><OK>\r\n"
    "{FIR}<@14012><SP><OK>plate.csv<OK>\r\n<@14002><ON><@14101><ON><OK>\r\n"
    "{~1566}<A-S><OK><@13003><ON><OK>\r\n"
    "{~1567}<A-S><OK><@12002><PUSH><@11401>Stress<@11402>Set \\<-1>"
    "<@11404>  Elem         Sxx<@11405>\\<0,,n> \\<300000,6,n,n><OK><@14003><SP><@11401>2<@19000>300000<OK>\r\n"
    "<A-S><OK>\r\n"
    "{FS}\r\n#ECHO(program done)\r\n";

const char* kOutputTablesProgramCheck =
    "import csv, sys, re\n"
    "import numpy as np\n"
    "rows = list(csv.reader(open('plate.csv', newline='')))\n"
    "assert rows[0] == ['', 'Sxx', 'Syy', 'Sxy'], rows[0]\n"
    "m = np.array([[float(x) for x in r] for r in rows[1:]])\n"
    "want = np.array([[1, 10.5, -15, 1e6], [2, -20.25, 25, -3e-4], [3, 30, 0, 99], [4, 5e-3, 5, -6]])\n"
    "assert np.allclose(m, want.astype(np.float32), rtol=1e-6), m\n"
    "text = open('report.lst').read()\n"
    "assert 'Output Set 2 - Table Output' in text, text[:400]\n"
    "assert 'From = Comma-Separated Tabl ' in text, text[:400]\n"
    "sums = [float(x) for x in re.findall(r'Sum = +(\\S+)', text)]\n"
    "# set 1 then set 2: the same three columns, so the same sums as numpy gives\n"
    "s = want[:, 1:].astype(np.float32).sum(axis=0)\n"
    "assert len(sums) == 6, sums\n"
    "assert np.allclose(sums[:3], s, rtol=1e-5) and np.allclose(sums[3:], s, rtol=1e-5), (sums, s)\n"
    "# Use Format, top 2 of Sxx ascending: elements 1 and 3 in set 1; set 2 lacks vector 300000 (unsorted: 3, 4)\n"
    "rep = text[text.index('Format  : Stress'):]\n"
    "rows = re.findall(r'^ +(\\d+) +(\\S+)$', rep, re.M)\n"
    "got = [(int(a), b) for a, b in rows]\n"
    "assert [g[0] for g in got] == [1, 3, 3, 4], got\n"
    "assert np.allclose([float(got[0][1]), float(got[1][1])], [10.5, 30]), got\n"
    "assert got[2][1] == '*' * 14 and got[3][1] == '*' * 14, got\n"
    "print('checked')\n";

}  // namespace

TEST(OutputTablesProgram, ExportReadBackAndListFromAProgramFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(PlateModel(), dir.File("plate_results.mod")), "");
    std::ofstream(dir.File("report.prg"), std::ios::binary) << kOutputTablesProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate_results.mod", "-P", "report.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    std::ofstream(dir.File("check.py")) << kOutputTablesProgramCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.status, 0) << check.out << check.err << run.out;
}

namespace {

// The export dialog refuses a nodal first and an elemental last vector (10511) and 21 significant
// digits (the range check), keeps its fields, and writes once they are mended.
const char* kRefusals = "{FTM}<@14012><SP><OK>\r\nnodal.csv<OK>\r\n"
                        "<@19514>1<@19516>1<@19517>300000<OK>\r\n<OK>\r\n"
                        "<@19517>1<@11401>21<OK>\r\n<OK>\r\n"
                        "<@11401>3<@13001><SP><OK>\r\n<A-S><OK>\r\n"
                        "#ECHO(program done)\r\n";

}  // namespace

TEST(OutputTablesProgram, ExportDialogRefusesMixedKindsAndTooManyDigits)
{
    TempFolder dir;
    std::string model = PlateModel();
    model += "outputvector 1 1 1 nodal title=Total\n";
    for (int n = 1; n <= 9; n++)
        model += "outputvalue 1 1 " + std::to_string(n) + " " + std::to_string(n * 0.125) + "\n";
    ASSERT_EQ(BuildModelFromText(model, dir.File("plate_results.mod")), "");
    std::ofstream(dir.File("refuse.prg"), std::ios::binary) << kRefusals;
    const TarkoRun run = RunTarko(dir.path, {"plate_results.mod", "-P", "refuse.prg"});
    EXPECT_NE(run.out.find("All selected output vectors must be either Nodal or Elemental. You have chosen both."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    std::ifstream in(dir.File("nodal.csv"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No titles row, IDs and three significant digits.
    EXPECT_NE(run.out.find("Specified Value 21 is not within Allowable Range ( 1 to 20 )."), std::string::npos)
        << run.out;
    EXPECT_EQ(text.substr(0, 16), "1,0.13\r\n2,0.25\r\n") << text;
    EXPECT_NE(text.find("9,1.13\r\n"), std::string::npos) << text;
}
