// The view-window script functions on the headless window layer: new views and their titles,
// refused copies and missing views, sets shown with All Views, layer lists, XY autoscale, and
// pictures of the active view judged by outside readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/zub_view_windows.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/view_record.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "render_gl/gl_module.h"
#include "tests/automation/script_fixture.h"
#include "views/color_palette.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_settings.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// Exercises the view functions of the script language against a real model database and a headless
// window layer. A test stores view records and opens windows for them, runs a short script, then
// compares the printed answers with the records, layer lists, window count or files left behind.
// The window, view, colour and OpenGL state is global, so SetUp clears it before opening the model
// and registering the window class. Answers are mostly -1 for done and 0 for refused, while the
// view library calls answer 1 or 0.
class ViewWindows : public ScriptTest {
protected:
    void SetUp() override
    {
        Win_Reset();
        Res_Reset();
        View_WindowsReset();
        View_ResetSettings();
        View_ProjectionReset();
        Color_Reset();
        Gl_Reset();
        OpenScriptModel("zubwin");
        ASSERT_TRUE(Color_CreatePalette(nullptr, nullptr));
        WinClassInfo info{CS_OWNDC | CS_DBLCLKS, View_WndProc, 0, 0, 0, 0, 0, "TARKO_Graph"};
        ASSERT_NE(Win_RegisterClass(&info), 0);
    }
    void TearDown() override
    {
        // All Views is global and one test turns it on; clearing it here keeps it from spreading
        // to later tests, even when that test stops early at an ASSERT.
        View_SetAllViews(false);
        View_WindowsReset();
        Color_Reset();
        ScriptTest::TearDown();
        Win_Reset();
    }
    static ViewRecord View(int32_t id)
    {
        ViewRecord v{};
        EXPECT_TRUE(Get(DBT_VIEW, SET_MAIN, id, &v));
        return v;
    }
    // Stores a default view under id and opens its window.
    static void Open(int32_t id, int32_t style = 0, uint8_t render = 0)
    {
        ViewRecord v;
        // Fills the whole record, which is declared without an initializer, so the style and
        // render mode have to be set after this call.
        View_InitDefault(&v, 0);
        v.display_style = style;
        v.render_mode = render;
        // The record goes in before the window is created, because the window is opened for an ID
        // that should already have its view stored.
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, id, &v));
        ASSERT_TRUE(View_CreateWindow(0, true, 0, 0, 0, 0, v.title, true, 2, id));
    }
    static bool Printed(const std::string& text)
    {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (Line(i).find(text) != std::string::npos) return true;
        return false;
    }
    std::string Sh(const std::string& cmd)
    {
        const std::string out = dir + "/sh.txt";
        // The redirection binds to the last command of cmd only: in "a && b" just b's output
        // reaches sh.txt. A command that fails returns its own text, so a comparison on the result
        // fails and shows which one it was.
        if (std::system((cmd + " > " + out + " 2>&1").c_str()) != 0) return "failed: " + cmd;
        std::ifstream f(out);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(ViewWindows, NewViewsTakeTheFirstFreeIdAndACutTitle)
{
    Open(1);
    const std::string title40(40, 'T');
    const std::vector<std::string> lines = Run("Print zub_ViewNew(0, 0, \"" + title40 +
                                               "\")\n"
                                               "Print zub_ViewNew(1, 1, \"copy\")\n"
                                               "Print zub_ViewNew(1, 77, \"from nothing\")\n"
                                               "Print zub_ViewGetCurrent()\n");
    // The answers among the creation messages; a copy of a missing view is refused.
    std::vector<std::string> answers;
    for (const std::string& l : lines)
        if (l.find("Created") == std::string::npos) answers.push_back(l);
    // View 1 exists, so the new views get 2 and 3. The copy of missing view 77 answers 0 and
    // leaves view 3 current, which gives the last 3.
    EXPECT_EQ(answers, (std::vector<std::string>{"2", "3", "0", "3"}));
    EXPECT_TRUE(Printed("View 2 Created."));
    EXPECT_EQ(std::string(View(2).title), title40.substr(0, 25));
    EXPECT_FALSE(Db_RecordExists(DBT_VIEW, SET_MAIN, 4));
    EXPECT_EQ(View_WindowCount(), 3);
}

TEST_F(ViewWindows, SetsShownFollowActiveExistenceAndAllViews)
{
    Open(3);
    Open(2);
    Open(1);  // the active window
    // Only the existence of load set 5 matters here, so its content is zeros from an ample buffer.
    // Constraint set 8 and group 4 are deliberately not stored.
    ASSERT_TRUE(Put(DBT_LOAD_SET, SET_MAIN, 5, std::vector<uint8_t>(4096, 0).data()));
    View_SetAllViews(true);
    const std::vector<std::string> lines = Run("Print zub_ViewLoadSet(1, 0, 5)\n"
                                               "Print zub_ViewBCSet(1, 1, 8)\n"
                                               "Print zub_ViewGroup(1, 0, 4)\n"
                                               "Print zub_ViewGroup(9, 1, 0)\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1", "-1", "-1", "0"}));
    // The script named view 1 alone; views 2 and 3 carry the same values because All Views is on.
    for (int32_t id : {1, 2, 3}) {
        const ViewRecord v = View(id);
        EXPECT_EQ(v.load_set, 5) << id;
        EXPECT_EQ(v.constraint_set, -1) << id;
    }
    EXPECT_EQ(View(1).group, 0);  // a missing group: none in the given view
    EXPECT_FALSE(Db_RecordExists(DBT_VIEW, SET_MAIN, 9));
}

TEST_F(ViewWindows, LayersDrawNowAutoscaleAndActivate)
{
    Open(1, VIEW_STYLE_XY_VS_ID + 1);
    ViewRecord v = View(1);
    v.item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_MAX_MIN;
    v.item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_MAX_MIN;
    v.scale = 4;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    // View 2 gets a record but no window, the case that zub_ViewDrawNow(2) has to answer with 0.
    ViewRecord hidden;
    View_InitDefault(&hidden, 0);
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 2, &hidden));
    const std::vector<std::string> lines = Run(
        "Print zub_ViewLayerShow(1, 1, 7); zub_ViewLayerShow(1, 0, 8); zub_ViewLayerHide(1, 7); zub_ViewLayerShow(5, 1, 1)\n"
        "Print zub_ViewDrawNow(1); zub_ViewDrawNow(2); zub_ViewAutoScale(1); zub_ViewAutoScale(6)\n"
        "Print zub_ViewActivate(8); zub_ViewActivate(2); zub_ViewGetCurrent()\n"
        "Print zub_ViewTile(); zub_ViewRegenerate(1); zub_ViewCloseAll()\n");
    // The semicolons print answers without a gap, so each string is read in pieces: "-1-1-10" is
    // -1, -1, -1 and 0 for missing view 5, and "0-12" is 0 for missing view 8, -1 for activating
    // view 2, then the current ID 2.
    EXPECT_EQ(lines, (std::vector<std::string>{"-1-1-10", "-10-10", "0-12", "-1-1-1"}));
    const ViewRecord after = View(1);
    EXPECT_EQ(after.show_all_layers, 0);
    EXPECT_FALSE(IdList_Contains(DBT_VIEW_LAYER_LIST, 1, 7));
    EXPECT_TRUE(IdList_Contains(DBT_VIEW_LAYER_LIST, 1, 8));
    EXPECT_EQ(after.item_label_mode[VIEW_ITEM_XY_X_RANGE], XY_RANGE_AUTOMATIC);
    EXPECT_EQ(after.item_label_mode[VIEW_ITEM_XY_Y_RANGE], XY_RANGE_AUTOMATIC);
    EXPECT_EQ(after.scale, 4);  // an XY plot keeps its centre and scale
    EXPECT_EQ(View_WindowCount(), 0);
}

// The four picture kinds of a headless view window, read back by outside tools; the placeable
// header's checksum is recomputed here from its ten words.
TEST_F(ViewWindows, PicturesOfTheActiveViewAreReadableFiles)
{
    Open(1);
    const std::vector<std::string> lines = Run("Print zub_FilePictSave(\"v.bmp\", 1)\n"
                                               "Print zub_FilePictSave(\"v.jpg\", 4)\n"
                                               "Print zub_FilePictSave(\"v.wmf\", 2)\n"
                                               "Print zub_FilePictSave(\"v.pmf\", 3)\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"-1", "-1", "-1", "-1"}));
    // Prints the signature, whether the size field equals the file length, the width and height,
    // and whether the imaging library agrees on them. The height is taken as absolute because a
    // bitmap stored top-down has a negative one.
    const std::string bmp =
        Sh("/usr/bin/python3 -c \"import struct,sys; from PIL import Image; d=open(sys.argv[1],'rb').read(); "
           "t,size,_,_,off=struct.unpack('<2sIHHI',d[:14]); w,h=struct.unpack('<ii',d[18:26]); "
           "im=Image.open(sys.argv[1]); print(t.decode(), size==len(d), w, abs(h), im.size==(w,abs(h)))\" " +
           dir + "/v.bmp");
    EXPECT_NE(bmp.find("BM True"), std::string::npos) << bmp;
    EXPECT_NE(bmp.find(" True\n"), std::string::npos) << bmp;
    EXPECT_NE(Sh("file -b " + dir + "/v.jpg").find("JPEG image data"), std::string::npos);
    EXPECT_EQ(Sh("djpeg -pnm " + dir + "/v.jpg > /dev/null && echo ok"), "ok\n");
    // The first 22 bytes are eleven little-endian words: words 0 and 1 form the key, word 7 is the
    // units per inch, and word 10 must equal the XOR of the ten before it. The line breaks are
    // needed because Python accepts no for loop after a semicolon.
    const std::string pmf = Sh("/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); "
                               "w=struct.unpack('<11H',d[:22]); x=0\nfor v in w[:10]: x^=v\n"
                               "print(hex(w[0]|w[1]<<16), w[3], w[4], w[7], x==w[10])\" " +
                               dir + "/v.pmf");
    EXPECT_EQ(pmf.substr(0, 11), "0x9ac6cdd7 ") << pmf;
    EXPECT_NE(pmf.find(" 1400 True"), std::string::npos) << pmf;

    // Metafiles of a view drawn through OpenGL are refused; its bitmap is not.
    View_WindowsReset();
    Open(2, 0, 1);
    // "00-1" reads as 0, 0 and -1: both metafiles refused, the bitmap written.
    EXPECT_EQ(
        Run("Print zub_FilePictSave(\"g.wmf\", 2); zub_FilePictSave(\"g.pmf\", 3); zub_FilePictSave(\"g.bmp\", 1)\n")
            .back(),
        "00-1");
    EXPECT_FALSE(std::filesystem::exists(dir + "/g.wmf"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/g.bmp"));
}

// A view library of the test's own behind the hooks: save refuses an untitled view and trims
// the title; load replaces the active view's record (keeping its ID) and its caption.
std::vector<ViewRecord>& Library()
{
    // The hook lambdas capture nothing and reach the entries through this static, which outlives a
    // test; the test therefore clears it first.
    static std::vector<ViewRecord> entries;
    return entries;
}

TEST_F(ViewWindows, ViewLibrarySaveAndLoadThroughTheHooks)
{
    Library().clear();
    ZubViewLibraryHooks hooks{};
    hooks.write = [](const ViewRecord* v) {
        Library().push_back(*v);
        return true;
    };
    hooks.read = [](int32_t index, ViewRecord* out) {
        // With one entry stored, index 0 is served and index 1 fails, which the script sees as "0
        // 1" further down.
        if (index < 0 || index >= (int32_t)Library().size()) return false;
        *out = Library()[(size_t)index];
        return true;
    };
    Zub_SetViewLibraryHooks(hooks);
    Open(1);
    ViewRecord v = View(1);
    // A title of blanks alone must count as untitled once trimmed.
    std::snprintf(v.title, sizeof v.title, "%s", "   ");
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    EXPECT_EQ(Run("Print zub_ViewSave()\n").back(), "0");
    EXPECT_TRUE(Printed("is Untitled."));
    std::snprintf(v.title, sizeof v.title, "%s", "  Front  ");
    v.scale = 7.5;
    v.display_style = 3;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    EXPECT_EQ(Run("Print zub_ViewSave()\n").back(), "1");
    // Two saves were tried, so a size of 1 also shows that the refused one never reached the write
    // hook.
    ASSERT_EQ(Library().size(), 1u);
    EXPECT_STREQ(Library()[0].title, "Front");

    // Moves the stored view away from the library entry, so that 7.5 and 3 can only come back
    // through the load.
    v.scale = 1;
    v.display_style = 0;
    ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
    EXPECT_EQ(Run("Print zub_ViewLoad(1); \" \"; zub_ViewLoad(0)\n").back(), "0 1");
    const ViewRecord loaded = View(1);
    EXPECT_EQ(loaded.scale, 7.5);
    EXPECT_EQ(loaded.display_style, 3);
    char caption[64] = {};
    Win_GetWindowText(View_WindowOfSlot(0), caption, sizeof caption);
    EXPECT_STREQ(caption, "Front");
    // The hooks are global too, so empty ones replace the test's own before it ends.
    Zub_SetViewLibraryHooks(ZubViewLibraryHooks{});
}

}  // namespace
