// Constraint equations at nodes whose output system is spherical, which a MARC deck cannot carry:
// File Export by a program file writes a SERVO LINK term of such a node as the global components
// of its axis (judged against the closed form of the system's R direction), and names an
// equation whose dependent freedom lies along no global axis instead of writing it on the wrong
// axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/constraint_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

// System 6: spherical about (10, -20, 5), turned 30 degrees about Z; node 2 and node 3 in it.
const char* const MSL_MODEL =
    "title Links\nmaterial 1 E=200000 nu=0.3 rho=7.85e-9\nproperty 1 BEAM 1 100 833.3 833.3 0 1406\n"
    "csys 6 sph 10 -20 5 0 0 30\nnode 1 0 0 0\nnode 2 60 -30 90\nnode 3 -40 70 60\n"
    "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 1 3 orient=0,0,1\n"
    "constraintset 1 title=Root\nconstraint 1 1 000111\n"
    "loadset 1 title=Push\nload 1 force 2 10 0 0\n";

// The global direction of system 6's R at node 2.
void MslRadial(double r[3])
{
    const double d[3] = {60 - 10, -30 + 20, 90 - 5};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // R is the unit vector from the origin whatever the turn about Z (the turn moves only theta's
    // and phi's reference).
    for (int k = 0; k < 3; ++k) r[k] = d[k] / l;
}

bool MslEquation(int32_t id, int32_t dependent, int32_t dependentDof, int32_t other, int32_t otherDof, double factor)
{
    ConstraintEquationRecord q{};
    q.node[0] = dependent;
    q.dof[0] = dependentDof;
    q.coefficient[0] = 1.0;
    q.node[1] = other;
    q.dof[1] = otherDof;
    q.coefficient[1] = -factor;
    return Db_Write(id, &q, 1);
}

std::vector<std::string> MslSplit(const std::string& line, char by)
{
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, by);) w.push_back(f);
    return w;
}

TEST(MarcServoLink, TermsAtSphericalNodesGoOutOnGlobalAxes)
{
    TempFolder dir;
    const std::string mod = dir.File("links.mod");
    ASSERT_EQ(BuildModelFromText(MSL_MODEL, mod), "");
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &settings));
    for (int32_t id : {2, 3}) {
        NodeRecord n{};
        ASSERT_TRUE(Db_Read(id, &n));
        n.outCsys = 6;
        ASSERT_TRUE(Db_Write(id, &n));
    }
    // Node 1's X follows half node 2's R; node 3's theta follows node 1's Y.
    ASSERT_TRUE(MslEquation(1, 1, 1, 2, 1, 0.5));
    ASSERT_TRUE(MslEquation(2, 3, 2, 1, 2, 1.0));
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();
    Cfb_Reset();

    std::ofstream(dir.File("export.prg"))
        << "#DELAY(1)\n{FTM}<@14032><SP><OK>\nlinks.dat<OK>\n<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<OK>\n"
           "<Esc>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"links.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Skipping 1 Constraint Equation(s) of Constraint Set 1: the dependent freedom lies along "
                           "no global axis of a node whose output system the deck does not carry"),
              std::string::npos)
        << run.out;
    const std::string text = ReadTextFile(dir.File("links.dat"));
    const size_t at = text.find("SERVO LINK, 1,\n");
    ASSERT_NE(at, std::string::npos) << text;
    const std::vector<std::string> lines = MslSplit(text.substr(at), '\n');
    ASSERT_GE(lines.size(), 3u) << text;
    // " 3,1,1,1,2,2,2,3,2": three retained terms, node 1's X then node 2's X, Y and Z.
    const std::vector<std::string> ties = MslSplit(lines[1], ',');
    ASSERT_EQ(ties.size(), 9u) << lines[1];
    EXPECT_EQ(std::atoi(ties[0].c_str()), 3);
    EXPECT_EQ(std::atoi(ties[1].c_str()), 1);
    EXPECT_EQ(std::atoi(ties[2].c_str()), 1);
    const std::vector<std::string> factors = MslSplit(lines[2], ',');
    ASSERT_EQ(factors.size(), 3u) << lines[2];
    double r[3];
    MslRadial(r);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(std::atoi(ties[3 + 2 * k].c_str()), k + 1) << lines[1];
        EXPECT_EQ(std::atoi(ties[4 + 2 * k].c_str()), 2) << lines[1];
        EXPECT_NEAR(std::strtod(factors[k].c_str(), nullptr), 0.5 * r[k], 1e-6) << lines[2];
    }
}

}  // namespace
