// The built program opens the brick block with four views in Quick Hidden Line, Full Hidden Line,
// Free Edge and Free Face, shows each in a window of its own from a program file and saves it as
// a bitmap: it exits with status 0 and every bitmap equals its reference.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/gdi/dib.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(HiddenEndToEnd, FourModelStylesSaveTheirReferencePictures)
{
    TempFolder dir;
    std::ifstream block(FixtureModelPath("brick_2x2x2.txt"));
    std::stringstream text;
    text << block.rdbuf();
    for (int style = 2; style <= 5; style++)
        text << "view " << style - 1 << " title=\"Style " << style << "\" rot=-60,0,-135 hide=7 style=" << style
             << "\n";
    ASSERT_EQ(BuildModelFromText(text.str(), dir.File("box.mod")), "");
    std::string program;
    for (int view = 1; view <= 4; view++)
        program += "{VN}<A-C><@19000>" + std::to_string(view) + "<OK>\r\n{FCS}<@1152>style" + std::to_string(view + 1) +
                   ".bmp<OK>#OPT(N)\r\n";
    program += "#ECHO(styles saved)\r\n";
    std::ofstream(dir.File("hidden.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"box.mod", "-P", "hidden.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("styles saved"), std::string::npos) << run.out;
    for (int style = 2; style <= 5; style++) {
        DibPicture pic;
        const std::string name = "style" + std::to_string(style) + ".bmp";
        ASSERT_TRUE(Dib_ReadFile(dir.File(name).c_str(), &pic)) << name;
        ExpectPicture(pic.px, pic.width, pic.height, "hidden_e2e_style" + std::to_string(style) + ".png");
    }
}
