// The built program plays View Options and the view popup from a program file on the 2x2x2 brick
// block: shrink on and element labels by ID through the dialog, Hidden from the popup, the view
// saved to the view library and loaded into a second window, whose saved view holds exactly those
// settings. The same session in this process, back to Wireframe
// from the popup (the GDI hidden-line drawer is not there yet), leaves the window's picture equal
// to its reference: shrunk elements labelled by ID.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "app/app_entry.h"
#include "app/app_session.h"
#include "app/shutdown.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/program_file.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "tests/render_gdi/picture_compare.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw.h"
#include "views/view_windows.h"

namespace {

// A view "Block", then View Options: "Tools and View Style", "Shrink Elements" on; "Labels,
// Entities and Color", "Element" labelled by ID; OK. Hidden from the view popup; Quick Options,
// Save View (confirmed), Done; a second new view loads it from the library; save.
const char* kOptions = R"({VN}<@11401>Block<OK>
{~2006}<A-T><@18000><~1><@13001><SP><A-E><@18000><~11><@18501><~1><OK>
{~2232}
{~803}<A-S><CR><OK>
{VN}<OK>
{~803}<A-I><@19101><~0><OK>
{FS}
#ECHO(options done)
)";

const char* kPicture = R"({VN}<OK>
{~2006}<A-T><@18000><~1><@13001><SP><A-E><@18000><~11><@18501><~1><OK>
{~2232}
{~2231}
#ECHO(picture done)
)";

bool ReadView(const std::string& path, ViewRecord* v)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return false;
    const int32_t id = Db_Header()->windowViews[0];
    const bool ok = ScratchModelTest::Get(DBT_VIEW, SET_MAIN, id, v);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

}  // namespace

TEST(ViewOptionsEndToEnd, ProgramSetsOptionsAndHiddenStyle)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("block.mod")), "");
    std::ofstream(dir.File("options.prg")) << kOptions;
    const TarkoRun run = RunTarko(dir.path, {"block.mod", "-P", "options.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("options done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("View 3 Created."), std::string::npos) << run.out;
    ViewRecord v;
    ASSERT_TRUE(ReadView(dir.File("block.mod"), &v));  // the front window: view 3, loaded
    EXPECT_STREQ(v.title, "Block");
    EXPECT_EQ(v.item_draw[23], 1);       // shrink
    EXPECT_EQ(v.item_label_mode[9], 1);  // element IDs
    EXPECT_EQ(v.display_style, VIEW_STYLE_QUICK_HIDDEN);
    EXPECT_EQ(v.item_draw[25], 0);
    EXPECT_EQ(v.item_draw[28], 0);
}

TEST(ViewOptionsEndToEnd, SameSessionInProcessLeavesTheReferencePicture)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("brick_2x2x2.txt", dir.File("block.mod")), "");
    std::ofstream(dir.File("options.prg")) << kPicture;
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\n";
    char oldCwd[512] = "";
    ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("TEMP", dir.path.c_str(), 1);
    App_ResetSession();
    const char* argv[] = {"tarko", "block.mod", "-P", "options.prg"};
    ASSERT_TRUE(App_RegisterClasses());
    ASSERT_TRUE(App_InitInstance(4, argv, SW_SHOWMAXIMIZED));
    for (int i = 0; i < 1000 && (Prg_Playing() || Prg_TimerRunning()); i++) {
        Win_AdvanceClock(100);
        Win_PumpMessages();
    }
    Win_PumpMessages();
    EXPECT_FALSE(Prg_Playing());
    ASSERT_GE(View_WindowCount(), 1);
    HWND w = View_WindowOfSlot(0);
    ASSERT_NE(w, 0);
    int width = 0, height = 0;
    const uint32_t* p = Dc_Pixels(View_WindowDC(w), &width, &height);
    ASSERT_NE(p, nullptr);
    const std::vector<uint32_t> px(p, p + width * height);
    ExpectPicture(px, width, height, "view_options_session.png");
    App_DiscardModel();
    App_ResetSession();
    unsetenv("TEMP");
    EXPECT_EQ(chdir(oldCwd), 0);
}
