// Picture Copy: the clipboard receives the palette, the bitmap, the DIB (adjusted like saved
// bitmaps) and the enhanced metafile of the active view as the preferences ask.
#include <cstring>
#include <vector>

#include "core/entity_types.h"
#include "core/msg/listing.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/metafile.h"
#include "platform/win/win_dialog.h"
#include "tests/views/views_fixture.h"
#include "views/pic_export.h"
#include "views/view_draw.h"

namespace {

// Copies the active view to the clipboard and reads each format back. SetUp stores a default view,
// opens a window on it and paints a known picture, and the tests then set the preferences, call
// Pic_CopyToClipboard and fetch the results with Data. The preferences are global settings, so a
// test sets the ones it depends on before it copies.
class PicClipboardTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        ViewRecord v;
        View_InitDefault(&v, 0);
        ASSERT_TRUE(Put(DBT_VIEW, SET_MAIN, 1, &v));
        ASSERT_TRUE(View_CreateWindow(0, false, 0, 0, 160, 120, v.title, true, 2, 1));
        window = View_ActiveWindow();
        ASSERT_NE(window, 0u);
        // Something to see: a black window with a white band.
        HDC dc = View_WindowDC(window);
        Dc_FillSolid(dc, 0, 0, 400, 400, RGB(0, 0, 0));
        // The band covers x 10 to 59 and y 10 to 29, so pixel (0, 0) is black and pixel (15, 15)
        // white; the test of the swapped DIB relies on both.
        Dc_FillSolid(dc, 10, 10, 60, 30, RGB(255, 255, 255));
    }
    std::vector<uint8_t> Data(UINT format)
    {
        std::vector<uint8_t> out;
        if (!Win_OpenClipboard(0)) return out;
        // The first call has no buffer and only asks for the size. An empty result therefore
        // stands for a format that is absent as well as for a clipboard that did not open.
        const int32_t n = Win_GetClipboardData(format, nullptr, 0);
        if (n > 0) {
            out.resize(static_cast<size_t>(n));
            Win_GetClipboardData(format, out.data(), n);
        }
        Win_CloseClipboard();
        return out;
    }
    HWND window = 0;
};

TEST_F(PicClipboardTest, PreferencesChooseTheFormats)
{
    struct Case {
        // The palette goes along with whichever format is chosen. The last row also shows that a
        // copy with nothing chosen leaves no DIB from the row before.
        bool bitmap, dib, meta;
    } cases[] = {{true, false, true}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        View_Settings().ClipBoardBitmap = c.bitmap;
        View_Settings().ClipBoardDIB = c.dib;
        View_Settings().ClipBoardMeta = c.meta;
        Pic_CopyToClipboard(0);
        const bool any = c.bitmap || c.dib || c.meta;
        EXPECT_EQ(!Data(CF_PALETTE).empty(), any);
        EXPECT_EQ(!Data(CF_BITMAP).empty(), c.bitmap);
        EXPECT_EQ(!Data(CF_DIB).empty(), c.dib);
        const std::vector<uint8_t> emf = Data(CF_ENHMETAFILE);
        EXPECT_EQ(!emf.empty(), c.meta);
        if (c.meta) {
            EXPECT_TRUE(Emf_Check(emf.data(), emf.size()));
        }
    }
}

TEST_F(PicClipboardTest, BitmapHoldsTheWindowAndTheDibIsAdjustedLikeSavedPictures)
{
    View_Settings().ClipBoardBitmap = true;
    View_Settings().ClipBoardDIB = true;
    View_Settings().ClipBoardMeta = false;
    View_Settings().screenColors = 256;  // an 8-bit display: the DIB is RLE8 with a colour table
    List_Settings().swapBlackWhite = true;
    Pic_CopyToClipboard(0);
    // The swap is needed only during the copy, and it is switched off again because the setting
    // outlives the call.
    List_Settings().swapBlackWhite = false;

    int w = 0, h = 0;
    const uint32_t* px = Dc_Pixels(View_WindowDC(window), &w, &h);
    const std::vector<uint8_t> bitmap = Data(CF_BITMAP);
    DibPicture pic;
    ASSERT_TRUE(Dib_DecodePacked(bitmap.data(), bitmap.size(), 0, &pic));
    ASSERT_EQ(pic.width, w);
    ASSERT_EQ(pic.height, h);
    // The bitmap must equal the window although the swap was on: only the DIB is adjusted. The top
    // byte is masked off because it is not part of the colour.
    for (size_t i = 0; i < pic.px.size(); i++) ASSERT_EQ(pic.px[i] & 0xFFFFFF, px[i] & 0xFFFFFF) << i;

    const std::vector<uint8_t> dib = Data(CF_DIB);
    BITMAPINFOHEADER hd;
    ASSERT_GE(dib.size(), sizeof hd);
    std::memcpy(&hd, dib.data(), sizeof hd);
    EXPECT_EQ(hd.biBitCount, 8);
    EXPECT_EQ(hd.biCompression, static_cast<DWORD>(BI_RLE8));
    DibPicture swapped;
    ASSERT_TRUE(Dib_DecodePacked(dib.data(), dib.size(), 0, &swapped));
    // Black and white changed places.
    EXPECT_EQ(swapped.px[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(swapped.px[static_cast<size_t>(15) * w + 15] & 0xFFFFFF, 0u);
    View_Settings().screenColors = 0;
}

}  // namespace
