// The forms a NASTRAN model brings through the ABAQUS export and the CalculiX road, each leg its own
// process (File Import of a COSMIC deck, File Export ABAQUS, tools/peers/ccx_solve.py, File Neutral
// Read): a strip 100 x 10 pulled by 1000 along its length, of membranes (PSHELL of no bending
// material), with its tip's nodes moved by an RBE2 or an RBE3 from a node of its own that takes
// the load, and of a MAT8 laminate at THETA 0 and 90 degrees: the tip's stretch P L / (E b t) of
// the modulus along the strip. Each reached CalculiX in a form it refused, with status 0
// ("*MEMBRANE", "*KINEMATIC COUPLING", an MPC of type TIE, a laminate in an orientation).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_nastran_forms {

using namespace abq_ccx_road;

// The strip's grids (1 to 6 in two rows, the tip 3 and 6) and a seventh amid its tip; held along
// X at x = 0, along Y at node 1, and out of its plane and in every turn everywhere.
std::string NfDeck(const std::string& bulk)
{
    return "ID STRIP,FORMS\nAPP DISPLACEMENT\nSOL 1,0\nTIME 5\nCEND\nTITLE = STRIP\nSPC = 1\nLOAD = 2\n"
           "DISP = ALL\nBEGIN BULK\nGRID,1,,0.,0.,0.,,3456\nGRID,2,,50.,0.,0.,,3456\nGRID,3,,100.,0.,0.,,3456\n"
           "GRID,4,,0.,10.,0.,,3456\nGRID,5,,50.,10.,0.,,3456\nGRID,6,,100.,10.,0.,,3456\n"
           "SPC1,1,1,1,4\nSPC1,1,2,1\n" +
           bulk + "ENDDATA\n";
}

const char* const NF_QUADS = "CQUAD4,1,1,1,2,5,4\nCQUAD4,2,1,2,3,6,5\n";
const char* const NF_TIP_FORCES = "FORCE,2,3,,500.,1.,0.,0.\nFORCE,2,6,,500.,1.,0.,0.\n";
const char* const NF_MIDDLE = "GRID,7,,100.,5.,0.,,23456\nFORCE,2,7,,1000.,1.,0.,0.\n";

}  // namespace abq_ccx_nastran_forms

using namespace abq_ccx_nastran_forms;

TEST(AbqCcxNastranForms, MembranesCouplingsAndLaminatesOfANastranModelSolveOnTheRoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const struct {
        const char* name;
        std::string bulk;
        double modulus;  // along the strip
        const char* exportKeys;  // answers to the export's notes
        const char* said;        // in the road's log
        bool lossNamed;          // the export names what it writes otherwise as a loss
    } cases[] = {
        {"membranes", std::string(NF_QUADS) + "PSHELL,1,1,1.\nMAT1,1,200000.,,0.3\n" + NF_TIP_FORCES, 200000, "",
         "*MEMBRANE written as *MEMBRANE SECTION", false},
        {"an RBE2", std::string(NF_QUADS) + "PSHELL,1,1,1.\nMAT1,1,200000.,,0.\n" + NF_MIDDLE + "RBE2,10,7,1,3,6\n",
         200000, "", "*KINEMATIC COUPLING reference node(s) (node 7 first) as equations", false},
        // The export writes an RBE3 as a tie of its nodes (said, a loss: the run ends 2); of no
        // Poisson's ratio the strip's tip moves as the RBE3 has it.
        {"an RBE3", std::string(NF_QUADS) + "PSHELL,1,1,1.\nMAT1,1,200000.,,0.\n" + NF_MIDDLE + "RBE3,10,,7,12,1.,12,3,6\n",
         200000, "<OK>\n", "TIE MPCs as equations", true},
        {"a laminate at 0 degrees",
         "CQUAD4,1,1,1,2,5,4,0.\nCQUAD4,2,1,2,3,6,5,0.\nPCOMP,1\n,1,0.5,0.,YES,1,0.5,0.,YES\n"
         "MAT8,1,200000.,20000.,0.3,8000.,8000.,8000.\n" + std::string(NF_TIP_FORCES),
         200000, "", "ply angles of the laminate", false},
        {"a laminate at 90 degrees",
         "CQUAD4,1,1,1,2,5,4,0.\nCQUAD4,2,1,2,3,6,5,0.\nPCOMP,1\n,1,0.5,90.,YES,1,0.5,90.,YES\n"
         "MAT8,1,200000.,20000.,0.3,8000.,8000.,8000.\n" + std::string(NF_TIP_FORCES),
         20000, "", "ply angles of the laminate", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("deck.nid")) << NfDeck(c.bulk);
        std::string road;
        const std::string keys =
            std::string("<@14016><SP><OK>\nbeam.inp<OK>\n<@13001><SP><@19511>1<OK>\n") + c.exportKeys;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, "title \"Empty\"\n", "<@14002><SP><OK>", &road,
                                                       "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n",
                                                       keys, nullptr, 0, c.lossNamed));
        const double want = 1000 * 100 / (c.modulus * 10 * 1);
        const auto tip = values.find({1, 2, 3});
        ASSERT_NE(tip, values.end()) << road;
        std::printf("%s: the tip's stretch %.6g against %.6g (%+.3f %%)\n", c.name, tip->second, want,
                    100 * (tip->second / want - 1));
        EXPECT_NEAR(tip->second / want, 1, 0.01) << road;
        EXPECT_NE(road.find(c.said), std::string::npos) << road;
    }
}
