// Values a deck cannot carry as the model holds them are named with their kind and count, and the
// run ends with status 2: nodal temperatures given to Pondrel elements as one mean, the inertias of
// an LS-DYNA mass, a rigid element of some freedoms written to Brantor fully rigid, and Olmid's
// isotropic card, which takes G from E and nu. What the deck does carry is read from its cards
// here, apart from the program: the Pondrel TEMP lines, the LS-DYNA mass card, the Brantor BEAMG
// cards and the Olmid torsion constant IXX, which is the section's J.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/records/element_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/round_trip/rt_summary.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string CvRead(const std::string& path)
{
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TarkoRun CvExport(const TempFolder& dir, const std::string& keys)
{
    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n" << keys << "#ECHO(export done)\n";
    return RunTarko(dir.path, {"cv.mod", "-P", "export.prg"});
}

// The "<element> TEMP <value>" lines of a Pondrel file's TEMPERATURE LOAD blocks.
std::map<long, double> CvPondrelTemps(const std::string& deck)
{
    std::map<long, double> temps;
    std::istringstream in(deck);
    std::string line;
    bool inBlock = false;
    const std::regex temp(R"(^\s*(\d+)\s+TEMP\s+(\S+)\s*$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind("TEMPERATURE LOAD", 0) == 0) inBlock = true;
        else if (inBlock && std::regex_match(line, m, temp)) temps[std::stol(m[1])] = std::strtod(m[2].str().c_str(), nullptr);
        else inBlock = false;
    }
    return temps;
}

// Two plates and a brick warmed in load set 1, whose default temperature is 20: plate 1 has 50 at
// two of its nodes (the others take the default), plate 2 none of its own, the brick 100 to 170.
TEST(CarriedValues, PondrelNamesTemperaturesItGivesElementsAsOneValue)
{
    TempFolder dir;
    std::string text = "material 1 E=210000 nu=0.3 alpha=1.2e-5 title=Steel\n"
                       "property 1 PLATE 1 2.0 title=Plate\nproperty 2 SOLID 1 title=Solid\n"
                       "node 1 0 0 0\nnode 2 10 0 0\nnode 3 10 10 0\nnode 4 0 10 0\n"
                       "node 5 20 0 0\nnode 6 30 0 0\nnode 7 30 10 0\nnode 8 20 10 0\n";
    for (int k = 0; k < 8; ++k)
        text += "node " + std::to_string(11 + k) + " " + std::to_string(40 + 10 * (k % 4 == 1 || k % 4 == 2)) + " " +
                std::to_string(10 * (k % 4 >= 2)) + " " + std::to_string(10 * (k >= 4)) + "\n";
    text += "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 5 6 7 8\n"
            "element 701 SOLID Brick8 2 11 12 13 14 15 16 17 18\n"
            "constraintset 1\nconstraint 1 1 111111\nconstraint 1 4 111111\n"
            "loadset 1 title=Warm\nload 1 temperature 1 50\nload 1 temperature 2 50\n";
    for (int k = 0; k < 8; ++k) text += "load 1 temperature " + std::to_string(11 + k) + " " + std::to_string(100 + 10 * k) + "\n";
    ASSERT_EQ(BuildModelFromTextAndEdit(text, dir.File("cv.mod"),
                                        [] {
                                            LoadSetRecord set{};
                                            if (!Db_Read(1, &set)) return false;
                                            set.thermalBodyLoad = 1;
                                            set.defaultTemperature = 20.0;
                                            return Db_Write(1, &set);
                                        }),
              "");
    const TarkoRun run = CvExport(dir, "{FTM}<@14015><SP><OK>\ncv.pnd<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n");
    ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
    const std::map<long, double> temps = CvPondrelTemps(CvRead(dir.File("cv.pnd")));
    // The plates' one value each; no line for the brick, which the file does not hold.
    EXPECT_EQ(temps, (std::map<long, double>{{1, 35.0}, {2, 20.0}})) << CvRead(dir.File("cv.pnd"));
    for (const char* said :
         {"1 Element(s) of Load Set 1 written with the mean of their nodes' differing temperatures (TEMP)",
          "Skipping the temperatures of 1 Element(s) of Load Set 1: the elements are not written",
          "1 Element(s) of Load Set 1 written with the set's default temperature (TEMP)"})
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// A mass with rotary inertias and products goes out as its mass alone, named with the count; an
// explicit G other than E/2(1+nu), which *MAT_ELASTIC has no field for, is named too.
TEST(CarriedValues, LsDynaNamesTheInertiasItsMassCardLacks)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 G=50000 nu=0.3 rho=7.85e-9\nproperty 1 ROD 1 2.5\n"
                                 "property 3 MASS 0 0 10 1 20 2 3 30 2 0 0 0 0 0\n"
                                 "node 1 0 0 0\nnode 2 10 0 0\nelement 1 ROD Line2 1 1 2\n"
                                 "element 601 MASS Point1 3 2\n",
                                 dir.File("cv.mod")),
              "");
    const TarkoRun run = CvExport(dir, "{FTM}<@14031><SP><OK>\ncv.dyn<OK>\n<OK>\n");
    ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
    const std::string deck = CvRead(dir.File("cv.dyn"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(deck, m, std::regex(R"(\*ELEMENT_MASS\s*\n\s*601,\s*2,\s*(\S+))"))) << deck;
    EXPECT_DOUBLE_EQ(std::strtod(m[1].str().c_str(), nullptr), 2.0);
    EXPECT_NE(run.out.find("Skipping the rotary inertias and their products of 1 Mass Element(s): *ELEMENT_MASS "
                           "holds the mass alone"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Skipping the shear modulus G of Material 1: *MAT_ELASTIC takes G = E/2(1+nu)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// A rigid element of the translations only goes out as a rigid section, which ties all six: the
// deck's element is named for what it holds.
TEST(CarriedValues, BrantorNamesARigidElementOfSomeFreedomsWrittenFullyRigid)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromTextAndEdit("material 1 E=210000 nu=0.3 rho=7.85e-9\nproperty 1 ROD 1 2.5\n"
                                        "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nelement 1 ROD Line2 1 1 2\n"
                                        "constraintset 1\nconstraint 1 1 111111\n",
                                        dir.File("cv.mod"),
                                        [] {
                                            if (!RtWriteRigid(401, 1, 2, {3})) return false;
                                            ElementRecord e{};
                                            if (!Db_Read(401, &e)) return false;
                                            e.releaseA[3] = e.releaseA[4] = e.releaseA[5] = 0;
                                            return Db_Write(401, &e);
                                        }),
              "");
    const TarkoRun run = CvExport(dir, "{FTM}<@14003><SP><OK>\ncv.sdn<OK>\n<@13017><SP><OK>\n");
    ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
    const std::string deck = CvRead(dir.File("cv.sdn"));
    EXPECT_TRUE(std::regex_search(deck, std::regex(R"((^|\n)BEAMG,\s*401,)"))) << deck;
    EXPECT_NE(run.out.find("1 Rigid Element(s) of some freedoms only written fully rigid: the deck ties every "
                           "freedom of their nodes"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// A bar's torsion constant J goes out as IXX itself; an explicit G other than E/2(1+nu), and a
// product of inertia, which the card and constants cannot hold, are named.
TEST(CarriedValues, OlmidWritesTheTorsionConstantAndNamesGAndI12)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=10000 G=3000 nu=0.3 rho=7.85e-9\n"
                                 "property 1 BAR 1 2.0 0.5 0.6 0 0.3\nproperty 2 BAR 1 2.0 0.5 0.6 0.05 0.3\n"
                                 "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\n"
                                 "element 1 BAR Line2 1 1 2 orient=0,1,0\nelement 2 BAR Line2 2 2 3 orient=0,1,0\n"
                                 "constraintset 1\nconstraint 1 1 111111\nloadset 1\nload 1 force 3 0 5 0\n",
                                 dir.File("cv.mod")),
              "");
    const TarkoRun run = CvExport(dir, "{FTM}<@14017><SP><OK>\ncv.inp<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n");
    ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
    const std::string deck = CvRead(dir.File("cv.inp"));
    std::vector<double> ixx;
    const std::regex word(R"(IXX\s+(\S+))");
    for (auto it = std::sregex_iterator(deck.begin(), deck.end(), word); it != std::sregex_iterator(); ++it)
        ixx.push_back(std::strtod((*it)[1].str().c_str(), nullptr));
    // The two sections differ only in I12, which the constants do not hold: one table entry.
    EXPECT_EQ(ixx, (std::vector<double>{0.3})) << deck;
    EXPECT_NE(run.out.find("Skipping the shear modulus G of Material 1: the card takes G = E/2(1+nu) = "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Skipping the product of inertia I12 of Element 2"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("product of inertia I12 of Element 1"), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// A member section holds the torsion constant as IX and no product of inertia, which is named.
TEST(CarriedValues, PondrelWritesJAsIXAndNamesI12)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=10000 nu=0.3 rho=7.85e-9\n"
                                 "property 2 BAR 1 2.0 0.5 0.6 0.05 0.3\nnode 1 0 0 0\nnode 2 10 0 0\n"
                                 "element 1 BAR Line2 2 1 2 orient=0,1,0\nconstraintset 1\nconstraint 1 1 111111\n",
                                 dir.File("cv.mod")),
              "");
    const TarkoRun run = CvExport(dir, "{FTM}<@14015><SP><OK>\ncv.pnd<OK>\n<OK>\n<OK>\n");
    ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
    std::smatch m;
    const std::string deck = CvRead(dir.File("cv.pnd"));
    ASSERT_TRUE(std::regex_search(deck, m, std::regex(R"(AX\s+(\S+)\s+IX\s+(\S+))"))) << deck;
    EXPECT_DOUBLE_EQ(std::strtod(m[2].str().c_str(), nullptr), 0.3);
    EXPECT_NE(run.out.find("Skipping I12 for Property 2."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
}

// A beam group's material card holds E and nu: an explicit G other than E/2(1+nu) is named.
TEST(CarriedValues, BeamGroupsNameTheShearModulusTheirMaterialTakesFromEAndNu)
{
    const struct {
        const char* name;
        const char* keys;
        const char* file;
    } roads[] = {{"Sap4", "{FTM}<@14018><SP><OK>\n#OPT(N)\ncv.sap<OK>\n<OK>\n<Esc>\n", "cv.sap"},
                 {"Algor", "{FTM}<@14006><SP><OK>\n#OPT(N)\ncv<OK>\n<OK>\n", "cv"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText("material 1 E=10000 G=3000 nu=0.3 rho=7.85e-9\n"
                                     "property 1 BAR 1 2.0 0.5 0.6 0 0.3\nnode 1 0 0 0\nnode 2 10 0 0\n"
                                     "element 1 BAR Line2 1 1 2 orient=0,1,0\nconstraintset 1\nconstraint 1 1 111111\n",
                                     dir.File("cv.mod")),
                  "");
        const TarkoRun run = CvExport(dir, road.keys);
        ASSERT_NE(run.out.find("export done"), std::string::npos) << run.out << run.err;
        ASSERT_TRUE(std::ifstream(dir.File(road.file)).good()) << run.out;
        EXPECT_NE(run.out.find("1 Material(s) with a shear modulus other than E/2(1+nu): written as E and nu"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.status, 2) << run.out;
    }
}

}  // namespace
