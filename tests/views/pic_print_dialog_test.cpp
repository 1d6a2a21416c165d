// The Print dialog's choices: without a view window only the desktop, the file and the messages
// can be printed; Desktop goes with screen resolution and Layout with printer resolution and two
// or more windows, a choice that goes grey giving way to Active View; a plotter prints only at
// its own resolution; OK stores what was chosen.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/printing.h"
#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "platform/gdi/printer.h"
#include "platform/win/win_dialog.h"
#include "tests/views/views_fixture.h"
#include "views/pic_print.h"

namespace {

constexpr int32_t VIEW = 14101, DESKTOP = 14102, FILE_ = 14103, LAYOUT = 14104, MESSAGES = 14105, SCREEN = 14001,
                  PRINTER = 14002;

class PicPrintDialogTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        List_Reset();
        Print_Reset();
        Print_InstallPictureHooks();
        List_Settings().copies = 1;
    }
    void TearDown() override
    {
        if (dlg_ != 0) Win_DestroyWindow(dlg_);
        Pic_SetPrintHooks(nullptr);
        List_Reset();
        Print_Reset();
        ViewsTest::TearDown();
    }
    static bool Open(int32_t id)
    {
        ViewRecord v;
        View_InitDefault(&v, 0);
        std::snprintf(v.title, sizeof v.title, "View %d", id);
        return Put(DBT_VIEW, SET_MAIN, id, &v) && View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id);
    }
    void Show()
    {
        dlg_ = Win_CreateDialog(0, Res_FindDialog(157), Pic_PrintDialogProc, 0);
        ASSERT_NE(dlg_, 0);
    }
    bool On(int32_t id) const { return Win_IsWindowEnabled(Win_GetDlgItem(dlg_, id)); }
    bool Checked(int32_t id) const { return Win_IsDlgButtonChecked(dlg_, id) != 0; }
    void Click(int32_t id)
    {
        const int32_t first = id >= VIEW ? VIEW : SCREEN, last = id >= VIEW ? MESSAGES : PRINTER;
        Win_CheckRadioButton(dlg_, first, last, id);
        Win_SendMessage(dlg_, WM_COMMAND, MAKELPARAM(static_cast<uint32_t>(id), BN_CLICKED), Win_GetDlgItem(dlg_, id));
    }
    HWND dlg_ = 0;
};

}  // namespace

TEST_F(PicPrintDialogTest, WithoutViewWindowsActiveViewBecomesDesktopAtScreenResolution)
{
    ListingSettings& ls = List_Settings();
    ls.whatToPrint = PIC_PRINT_VIEW;
    ls.screenResolution = false;
    Show();
    EXPECT_TRUE(Checked(DESKTOP));
    EXPECT_TRUE(Checked(SCREEN));
    EXPECT_FALSE(On(VIEW));
    EXPECT_FALSE(On(LAYOUT));
    EXPECT_TRUE(On(FILE_));
    EXPECT_TRUE(On(MESSAGES));
    EXPECT_FALSE(Win_IsWindowVisible(Win_GetDlgItem(dlg_, 11401))) << "copies stay hidden";
}

TEST_F(PicPrintDialogTest, ResolutionDecidesDesktopAndLayout)
{
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(Open(2));
    List_Settings().whatToPrint = PIC_PRINT_DESKTOP;
    List_Settings().screenResolution = true;
    Show();
    EXPECT_TRUE(On(DESKTOP));
    EXPECT_FALSE(On(LAYOUT));
    // Printer resolution: the desktop goes grey and the choice moves to Active View.
    Click(PRINTER);
    EXPECT_FALSE(On(DESKTOP));
    EXPECT_TRUE(On(LAYOUT));
    EXPECT_TRUE(Checked(VIEW));
    // And back: Layout goes grey, again Active View.
    Click(LAYOUT);
    Click(SCREEN);
    EXPECT_FALSE(On(LAYOUT));
    EXPECT_TRUE(Checked(VIEW));
    // OK stores the choices and leaves no print file without the box ticked.
    std::snprintf(List_Settings().outputFile, sizeof List_Settings().outputFile, "%s", "old.prt");
    Win_SetDlgItemText(dlg_, 11402, "Top line");
    Click(MESSAGES);
    Win_SendMessage(dlg_, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(List_Settings().whatToPrint, PIC_PRINT_MESSAGES);
    EXPECT_TRUE(List_Settings().screenResolution);
    EXPECT_STREQ(List_Settings().header, "Top line");
    EXPECT_STREQ(List_Settings().outputFile, "");
    dlg_ = 0;  // ended by OK
}

TEST_F(PicPrintDialogTest, OneWindowOffersNoLayout)
{
    ASSERT_TRUE(Open(1));
    List_Settings().screenResolution = false;
    Show();
    EXPECT_TRUE(On(VIEW));
    EXPECT_FALSE(On(LAYOUT));
}

namespace {

HDC PlotterDC()
{
    PRINTERSPEC spec = Prn_DefaultSpec("/tmp/tarko_plotter");
    spec.technology = DT_PLOTTER;
    return Prn_CreateDC(&spec);
}
void DropDC(HDC dc) { DeleteDC(dc); }

}  // namespace

TEST_F(PicPrintDialogTest, PlotterPrintsOnlyAtItsOwnResolution)
{
    ASSERT_TRUE(Open(1));
    static const PicPrintHooks plotter{PlotterDC, DropDC, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Pic_SetPrintHooks(&plotter);
    List_Settings().screenResolution = true;
    Show();
    EXPECT_TRUE(Checked(PRINTER));
    EXPECT_FALSE(On(SCREEN));
}
