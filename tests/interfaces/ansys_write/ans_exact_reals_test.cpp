// Reals of an ANSYS deck written by File Export: every coordinate, material value and real constant
// reads back as the very double the model holds (the commands' fields are free-format), every line
// stays inside the 159 characters a prep7 line holds, and a value whose 17 digits do not fit the
// 22 characters of a field is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

// The comma-separated fields of the deck's first line that begins with head.
std::vector<std::string> AerFields(const std::string& deck, const std::string& head)
{
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        std::vector<std::string> out;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, ',');) out.push_back(field);
        return out;
    }
    return {};
}

double AerValue(const std::vector<std::string>& fields, size_t k)
{
    return k < fields.size() ? std::strtod(fields[k].c_str(), nullptr) : -1.0;
}

TEST(AnsExactReals, ValuesGoOutWholeAndTheOneTheFieldCannotHoldIsNamed)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("material 1 E=210000 G=80769.23076923077 nu=0.3 rho=7.85e-09\n"
                                 "property 1 ROD 1 0.3333333333333333\n"
                                 "node 1 0 0 0\nnode 2 1000.0000000000001 0.1 -1.0000000000000002e-10\n"
                                 "node 3 0.30000000000000004 1000 0\n"
                                 "element 1 ROD Line2 1 1 2\nelement 2 ROD Line2 1 1 3\n"
                                 "constraintset 1 title=Held\nconstraint 1 1 111111\n"
                                 "loadset 1 title=Pull\nload 1 force 2 833.3333333333334 0 0\n",
                                 dir.File("rods.mod")),
              "");
    std::ofstream(dir.File("export.prg")) << "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\nrods.ans<OK>\n"
                                             "<OK>\n<@12503><SP><OK>\n#OPT(N)\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"rods.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    const std::string deck = ReadTextFile(dir.File("rods.ans"));
    ASSERT_FALSE(deck.empty()) << run.out;
    // Read as another program reads them: strtod on the comma-separated fields.
    const std::vector<std::string> n2 = AerFields(deck, "N,       2,"), n3 = AerFields(deck, "N,       3,");
    EXPECT_EQ(AerValue(n2, 2), 1000.0000000000001) << deck;
    EXPECT_EQ(AerValue(n2, 3), 0.1) << deck;
    EXPECT_EQ(AerValue(n3, 2), 0.30000000000000004) << deck;
    // -1.0000000000000002e-10 needs 23 characters: 16 digits of it in 22.
    EXPECT_NE(AerValue(n2, 4), -1.0000000000000002e-10) << deck;
    EXPECT_NEAR(AerValue(n2, 4), -1.0000000000000002e-10, 1e-25) << deck;
    EXPECT_NE(run.out.find("1 Real(s) written with 16 significant digits: their 17 do not fit the 22 characters a "
                           "field may take"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(AerValue(AerFields(deck, "EX,1,"), 2), 210000.0) << deck;
    EXPECT_EQ(AerValue(AerFields(deck, "GXY,1,"), 2), 80769.23076923077) << deck;
    EXPECT_EQ(AerValue(AerFields(deck, "DENS,1,"), 2), 7.85e-09) << deck;
    EXPECT_EQ(AerValue(AerFields(deck, "R,1,"), 2), 0.3333333333333333) << deck;
    EXPECT_EQ(AerValue(AerFields(deck, "F,2,FX,"), 3), 833.3333333333334) << deck;
    std::istringstream in(deck);
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 159u) << line;
}

}  // namespace
