// The built program opens a beam frame whose view shows element cross-sections, saves the view
// as a bitmap from a program file and ends with status 0; the bitmap equals its reference.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/dib.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A portal of three beams; the property's stress recovery points outline a 0.4 by 0.6 section.
const char* kFrame = R"(title "Frame"
material 1 E=210000 nu=0.3
property 1 BEAM 1 1 1 1 0 0 0 0 0 0.2 0.3 0.2 -0.3 -0.2 -0.3 -0.2 0.3
node 1 0 0 0
node 2 0 0 3
node 3 4 0 3
node 4 4 0 0
element 1 BEAM Line2 1 1 2 orient=1,0,0
element 2 BEAM Line2 1 2 3 orient=0,0,1
element 3 BEAM Line2 1 3 4 orient=1,0,0
view 1 rot=-70,0,-30 labels=12:3
)";

// A new view copied from the fixture view, then saved.
const char* kProgram = "{VN}<A-C><@19000>1<OK>\r\n{FCS}<@1152>frame.bmp<OK>#OPT(N)\r\n#ECHO(sections saved)\r\n";

}  // namespace

TEST(BeamSectionsEndToEnd, ShowCrossSectionViewIsSavedAsItsReferenceBitmap)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromText(kFrame, dir.File("frame.mod")), "");
    std::ofstream(dir.File("sections.prg"), std::ios::binary) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "sections.prg"}, temp.path);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sections saved"), std::string::npos) << run.out;
    DibPicture bmp;
    ASSERT_TRUE(Dib_ReadFile(dir.File("frame.bmp").c_str(), &bmp));
    ExpectPicture(bmp.px, bmp.width, bmp.height, "geom_frame_sections_e2e.png");
}
