// A region pick recorded into a program file replays to the same selection: a Shift-drag box in
// the node selection of the pick list command is recorded, then the program starts afresh with
// the model and the recorded file and the outside caller's pick list comes out the same.
#include <filesystem>
#include <set>

#include "core/command_ids.h"
#include "app/app_entry.h"
#include "app/app_session.h"
#include "core/entity_types.h"
#include "core/records/view_record.h"
#include "input/prg_recorder.h"
#include "platform/win/win_backend.h"
#include "tests/input/prg/prg_fixture.h"
#include "tests/support/fixture_model.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_pick.h"
#include "views/view_projection.h"
#include "views/view_windows.h"

namespace {

void DeliverAllInput()
{
    for (int32_t i = 0; i < 1000 && WinNull_PendingInput() > 0; i++) {
        Win_WaitMessage();
        Win_PumpMessages();
    }
    Win_PumpMessages();
}

std::string PickList(const std::string& folder)
{
    const TarkoRun py = RunBuiltProgram(
        "/usr/bin/python3", folder,
        {"-c",
         "import struct; d = open('~PICKENT.ZUB', 'rb').read(); print(*struct.unpack('<%di' % (len(d) // 4), d))"});
    return py.status == 0 ? py.out : "error: " + py.err;
}

using PickRegionEndToEnd = PrgTest;

TEST_F(PickRegionEndToEnd, RecordedShiftDragBoxReplaysToTheSamePickList)
{
    std::string nodes;
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 5; i++)
            nodes +=
                "node " + std::to_string(j * 5 + i + 1) + " " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
    ASSERT_EQ(BuildModelFromText(nodes, dir.File("grid.mod")), "");
    Start({"grid.mod"});
    HWND view = View_WindowOfSlot(0);
    ASSERT_NE(view, 0u);

    // The box: the pixels of nodes 7 and 13 a little apart; the nodes expected inside it are
    // found from their own projections.
    ViewDrawState ds;
    ViewRecord rec;
    ASSERT_GE(View_BeginDraw(view, &ds, &rec, true), 0);
    int32_t px[26], py[26];
    for (int32_t id = 1; id <= 25; id++) {
        double uvw[3];
        View_ProjectEntity(&ds, DBT_NODE, id, uvw, nullptr, nullptr, nullptr);
        View_ModelToScreen(&ds, uvw[0], uvw[1], &px[id], &py[id]);
    }
    View_EndDraw(view, &ds);
    const int32_t x0 = std::min(px[7], px[13]) - 1, x1 = std::max(px[7], px[13]) + 1;
    const int32_t y0 = std::min(py[7], py[13]) - 1, y1 = std::max(py[7], py[13]) + 1;
    std::set<int32_t> inside;
    for (int32_t id = 1; id <= 25; id++)
        if (px[id] >= x0 && px[id] <= x1 && py[id] >= y0 && py[id] <= y1) inside.insert(id);
    ASSERT_GE(inside.size(), 2u);
    std::string expected;
    for (int32_t id : inside) expected += (expected.empty() ? "" : " ") + std::to_string(id);
    expected += "\n";

    const std::string file = dir.File("region.prg");
    ASSERT_TRUE(Prg_RecordToFile(file.c_str()));
    WinNull_InputMessage(App_MainWindow(), WM_COMMAND, MAKEWPARAM(CMD_WRITE_LIST_FILE, DBT_NODE), 0);
    WinNull_InputMessage(view, WM_MOUSEMOVE, VIEW_MK_SHIFT, MAKELPARAM(x0, y0));
    WinNull_InputMessage(view, WM_LBUTTONDOWN, VIEW_MK_SHIFT | VIEW_MK_LBUTTON, MAKELPARAM(x0, y0));
    WinNull_InputMessage(view, WM_MOUSEMOVE, VIEW_MK_SHIFT | VIEW_MK_LBUTTON, MAKELPARAM(x1, y1));
    WinNull_InputMessage(view, WM_LBUTTONUP, VIEW_MK_SHIFT, MAKELPARAM(x1, y1));
    WinNull_InputKeystroke('O', WINKEY_ALT);
    DeliverAllInput();
    Prg_StopRecording();
    Prg_CloseRecording();
    ASSERT_TRUE(std::filesystem::exists(dir.File("~PICKENT.ZUB"))) << Lines();
    EXPECT_EQ(PickList(dir.path), expected);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("<A-I>"), std::string::npos) << text;
    std::filesystem::remove(dir.File("~PICKENT.ZUB"));

    // A fresh start with the model and the recorded file; the caller asks for the pick list.
    App_DiscardModel();
    App_ResetSession();
    Start({"grid.mod", "-P", "region.prg"});
    Win_PostMessage(App_MainWindow(), WM_COMMAND, MAKEWPARAM(CMD_WRITE_LIST_FILE, DBT_NODE), 0);
    RunUntilStopped();
    ASSERT_TRUE(std::filesystem::exists(dir.File("~PICKENT.ZUB"))) << Lines() << "\n" << text;
    EXPECT_EQ(PickList(dir.path), expected);
}

}  // namespace
