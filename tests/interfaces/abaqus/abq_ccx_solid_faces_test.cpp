// Face loads on solid elements through tools/peers/ccx_solve.py to CalculiX: a square column of
// each solid element type with a pressure, a heat flux or a film on its top faces, written as the
// deck writer writes them (tests/interfaces/abaqus/solid_face_decks.py). Under the pressure the
// top sinks by p H / E, under the flux it warms to q H / k and under the film to h T / (h + k / H),
// at every top node. The road read P1 and P2 on a solid as a beam's line load and stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string SOLID_FACE_DECKS = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/abaqus/solid_face_decks.py";
const std::string SOLID_FACE_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

bool SolidFaceCcxMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

}  // namespace

TEST(AbqCcxSolidFaces, FaceLoadsOnEverySolidTypeReachCalculix)
{
    if (SolidFaceCcxMissing()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
    for (const char* type : {"C3D4", "C3D10", "C3D6", "C3D15", "C3D8", "C3D20"})
        for (const char* load : {"pressure", "flux", "film"}) {
            SCOPED_TRACE(std::string(type) + " " + load);
            TempFolder dir;
            ASSERT_EQ(
                RunBuiltProgram("/usr/bin/python3", dir.path, {SOLID_FACE_DECKS, "make", type, load, "col.inp"}).status,
                0);
            const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {SOLID_FACE_ROAD, "col.inp"});
            ASSERT_EQ(road.status, 0) << road.out << road.err;
            const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                                    {SOLID_FACE_DECKS, "judge", "col_ccx.dat", load, "col.inp.top"});
            EXPECT_EQ(judged.out.find("BAD"), std::string::npos) << judged.out << judged.err;
            EXPECT_NE(judged.out.find("top "), std::string::npos) << judged.out << judged.err;
        }
}

// A face the element lacks and a non-uniform face load stop the road, naming the construct, before
// CalculiX is started.
TEST(AbqCcxSolidFaces, FaceLoadsWithoutACalculixFormAreNamed)
{
    const std::string head = "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 0., 1., 0.\n"
                             "4, 0., 0., 1.\n*ELEMENT, TYPE=C3D4, ELSET=P1\n7, 1, 2, 3, 4\n"
                             "*SOLID SECTION, ELSET=P1, MATERIAL=M1\n1.\n*MATERIAL, NAME=M1\n*ELASTIC\n1000., 0.3\n"
                             "*STEP\n*STATIC\n*BOUNDARY\n1, 1, 3\n";
    const struct {
        const char* name;
        const char* loads;
        const char* message;
    } cases[] = {
        {"fifth face of a tetrahedron", "*DLOAD\n7, P5, 2.\n",
         "line 19: *DLOAD P5 on element 7 of type C3D4, which has 4 faces"},
        {"non-uniform pressure", "*DLOAD\nP1, P2NU, 2.\n", "line 19: *DLOAD P2NU on solid element 7: no CalculiX form"},
        {"film on a sixth face", "*FILM\n7, F6, 0., 2.\n", "line 19: *FILM F6 on element 7 of type C3D4, which has 4 faces"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << head << c.loads << "*END STEP\n";
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {SOLID_FACE_ROAD, "hand.inp"});
        EXPECT_EQ(road.status, 3) << c.name << ": " << road.out << road.err;
        EXPECT_NE(road.out.find(c.message), std::string::npos) << c.name << ": " << road.out;
        std::ifstream deck(dir.File("hand_ccx.inp"));
        EXPECT_FALSE(deck.good()) << c.name;
    }
}
