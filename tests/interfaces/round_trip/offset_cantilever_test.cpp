// A cantilever bar whose section stands 2 off its nodes, pulled along its axis at the tip: the pull
// bends it through the offset, and the tip moves F L/EA (1 + e^2 A/I) = 0.4125 where it would move
// 0.0825 without. Written to ABAQUS, read back into a new model and written as a COSMIC deck, each
// leg in its own process, it solves under NASTRAN-95 to the tip of the original's deck.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/records/element_record.h"
#include "tests/support/fixture_model.h"
#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"

namespace {

const char* const OC_MODEL = "material 1 E=1000 nu=0.3 rho=7.85e-09\nproperty 1 BAR 1 1 1 1 0 1\n"
                             "node 1 0 0 0\nnode 2 10 0 0\nelement 1 BAR Line2 1 1 2 orient=0,0,1\n"
                             "constraintset 1 title=Root\nconstraint 1 1 111111\n"
                             "loadset 1 title=Pull\nload 1 force 2 8.25 - -\n";

const char* const OC_COSMIC = "{FTM}<@14001><SP><@19000>C<OK>\n@<OK>\n<OK>\n<OK>\n<OK>\n";

std::string OcKeys(std::string keys, const std::string& file)
{
    keys.replace(keys.find('@', keys.find("<OK>")), 1, file);
    return keys;
}

// The X motion of grid point 2 in the listing's displacement table; NAN where there is none.
double OcTipX(const std::string& listing)
{
    const size_t table = listing.find("D I S P L A C E M E N T   V E C T O R");
    if (table == std::string::npos) return NAN;
    std::istringstream in(listing.substr(table));
    for (std::string line; std::getline(in, line);) {
        int point = 0;
        char type[4] = "";
        double x = NAN;
        if (std::sscanf(line.c_str(), "%d %3s %lf", &point, type, &x) == 3 && point == 2 && std::string(type) == "G")
            return x;
    }
    return NAN;
}

TEST(OffsetCantilever, SolvesToItsTipAfterTheAbaqusRoundTrip)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    const std::string solver = Shared_Path(SHARED_NASTRAN95_RUN);
    TempFolder dir;
    ASSERT_EQ(BuildModelFromTextAndEdit(OC_MODEL, dir.File("oc.mod"),
                                        [] {
                                            ElementRecord e{};
                                            if (!Db_Read(1, &e)) return false;
                                            e.offsetA[1] = e.offsetB[1] = 2.0;
                                            return Db_Write(1, &e);
                                        }),
              "");
    std::ofstream(dir.File("out.prg")) << "#DELAY(1)\n"
                                       << OcKeys(OC_COSMIC, "before.inp")
                                       << "{FTM}<@14016><SP><OK>\noc.inp<OK>\n<@13001><SP><@19511>1<OK>\n"
                                          "<@14002><SP><OK>\n<Esc>\n#ECHO(export done)\n";
    const TarkoRun out = RunTarko(dir.path, {"oc.mod", "-P", "out.prg"});
    ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
    std::ofstream(dir.File("in.prg")) << "#DELAY(1)\n{FN}\n{FIM}<@14016><SP><OK>oc.inp<OK>\n{FA}back.mod<OK>\n"
                                         "#ECHO(import done)\n";
    const TarkoRun in = RunTarko(dir.path, {"-P", "in.prg"});
    ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
    std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n" << OcKeys(OC_COSMIC, "after.inp") << "#ECHO(export done)\n";
    const TarkoRun again = RunTarko(dir.path, {"back.mod", "-P", "again.prg"});
    ASSERT_NE(again.out.find("export done"), std::string::npos) << again.out << again.err;
    for (const char* deck : {"before", "after"}) {
        SCOPED_TRACE(deck);
        const TarkoRun solved = RunBuiltProgram(solver, dir.path, {std::string(deck) + ".inp"});
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        const std::string listing = ReadTextFile(dir.File(std::string(deck) + ".out"));
        ASSERT_EQ(listing.find("FATAL"), std::string::npos) << listing;
        EXPECT_NEAR(OcTipX(listing), 0.4125, 1e-4) << listing << ReadTextFile(dir.File(std::string(deck) + ".inp"));
    }
}

}  // namespace
