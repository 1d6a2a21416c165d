// The printer device: capabilities and escapes, jobs whose pages become PNG files, and a metafile
// played onto a page into a destination box as picture printing does.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/metafile.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/printer.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

class GdiPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dc_Reset();
        stem = Gdi_TestDir() + "/job";
        spec = Prn_DefaultSpec(stem.c_str());
        spec.dpi = 100;
        spec.pageWidth = 850;
        spec.pageHeight = 1100;
        spec.offsetX = spec.offsetY = 25;
    }
    void TearDown() override { Dc_Reset(); }
    std::string stem;
    PRINTERSPEC spec;
};

TEST_F(GdiPrinter, CapabilitiesAndEscapes)
{
    HDC p = Prn_CreateDC(&spec);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSY), 100);
    EXPECT_EQ(GetDeviceCaps(p, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(p, VERTRES), 1050);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALWIDTH), 850);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALOFFSETY), 25);
    EXPECT_EQ(GetDeviceCaps(p, ASPECTX), GetDeviceCaps(p, ASPECTY));
    POINT f{-1, -1};
    EXPECT_EQ(Escape(p, GETSCALINGFACTOR, 0, nullptr, &f), 1);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    int32_t q = GETSCALINGFACTOR;
    EXPECT_EQ(Escape(p, QUERYESCSUPPORT, sizeof q, &q, nullptr), 1);
    q = 4242;
    EXPECT_EQ(Escape(p, QUERYESCSUPPORT, sizeof q, &q, nullptr), 0);
    spec.technology = DT_PLOTTER;
    spec.scalingX = 1;
    spec.scalingY = 2;
    HDC plot = Prn_CreateDC(&spec);
    EXPECT_EQ(GetDeviceCaps(plot, TECHNOLOGY), DT_PLOTTER);
    Escape(plot, GETSCALINGFACTOR, 0, nullptr, &f);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.y, 2);
    HDC screen = Dc_CreateRaster(4, 4);
    EXPECT_EQ(Escape(screen, GETSCALINGFACTOR, 0, nullptr, &f), 0);
    spec.offsetX = 500;  // no printable area left
    EXPECT_EQ(Prn_CreateDC(&spec), nullptr);
}

TEST_F(GdiPrinter, PagesBecomeFiles)
{
    HDC p = Prn_CreateDC(&spec);
    EXPECT_EQ(StartPage(p), SP_ERROR);  // no job yet
    DOCINFO doc{sizeof(DOCINFO), "test", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(p, &doc), 0);
    ASSERT_GT(StartPage(p), 0);
    SelectObject(p, GetStockObject(BLACK_BRUSH));
    Rectangle(p, 100, 100, 300, 200);
    ASSERT_GT(EndPage(p), 0);
    ASSERT_GT(StartPage(p), 0);
    ASSERT_GT(EndPage(p), 0);
    ASSERT_GT(EndDoc(p), 0);
    ASSERT_EQ(Prn_PageCount(p), 2);
    char path[300];
    ASSERT_TRUE(Prn_PagePath(p, 1, path, sizeof path));
    EXPECT_EQ(std::string(path), stem + "-001.png");
    std::vector<uint32_t> px;
    int w, h;
    ASSERT_TRUE(Png_Read(path, &px, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 1050);
    EXPECT_EQ(px[150 * 800 + 200], 0u);
    EXPECT_EQ(px[50 * 800 + 50], 0xFFFFFFu);
    // A new page starts white.
    ASSERT_TRUE(Prn_PagePath(p, 2, path, sizeof path));
    ASSERT_TRUE(Png_Read(path, &px, &w, &h));
    EXPECT_EQ(px[150 * 800 + 200], 0xFFFFFFu);
    // The job's own output, and an abort that takes the pages back.
    std::string other = Gdi_TestDir() + "/aborted";
    DOCINFO doc2{sizeof(DOCINFO), "x", other.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(p, &doc2), 0);
    StartPage(p);
    EndPage(p);
    FILE* f = fopen((other + "-001.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_GT(AbortDoc(p), 0);
    EXPECT_EQ(fopen((other + "-001.png").c_str(), "rb"), nullptr);
    EXPECT_EQ(fopen(other.c_str(), "rb"), nullptr);  // nor the job's document
    // A job whose file cannot be made is refused at its start; a page that cannot be written is
    // an error.
    std::string bad = Gdi_TestDir() + "/no/such/folder/page";
    DOCINFO doc3{sizeof(DOCINFO), "x", bad.c_str(), nullptr, 0};
    EXPECT_EQ(StartDoc(p, &doc3), SP_ERROR);
    PRINTERSPEC badSpec = spec;
    std::snprintf(badSpec.output, sizeof badSpec.output, "%s", bad.c_str());
    HDC badPages = Prn_CreateDC(&badSpec);
    DOCINFO doc3b{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(badPages, &doc3b), 0);
    StartPage(badPages);
    EXPECT_EQ(EndPage(badPages), SP_ERROR);
    EXPECT_GT(AbortDoc(badPages), 0);
    DeleteDC(badPages);
    // An abort procedure that says stop cancels the job at the end of the page.
    DOCINFO doc4{sizeof(DOCINFO), "x", other.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(p, &doc4), 0);
    SetAbortProc(p, [](HDC, int) -> BOOL { return FALSE; });
    StartPage(p);
    EXPECT_EQ(EndPage(p), SP_APPABORT);
    EXPECT_EQ(Prn_PageCount(p), 0);
    EXPECT_EQ(fopen((other + "-001.png").c_str(), "rb"), nullptr);
    int32_t copies = 3, got = 0;
    EXPECT_EQ(Escape(p, SETCOPYCOUNT, sizeof copies, &copies, &got), 1);
    EXPECT_EQ(got, 3);
    spec.output[0] = 0;
    HDC none = Prn_CreateDC(&spec);
    EXPECT_EQ(StartDoc(none, nullptr), SP_ERROR);
}

TEST_F(GdiPrinter, MetafilePlaysIntoTheDestinationBox)
{
    // A view picture as a metafile: anisotropic, 16000 x 12000 units for 800 x 600 pixels.
    HDC rec = CreateMetaFile(nullptr);
    SetMapMode(rec, MM_ANISOTROPIC);
    SetWindowExtEx(rec, 16000, 12000, nullptr);
    SelectObject(rec, GetStockObject(BLACK_BRUSH));
    SelectObject(rec, GetStockObject(NULL_PEN));
    Rectangle(rec, 8000, 6000, 16001, 12001);  // the bottom-right quarter
    HMETAFILE mf = CloseMetaFile(rec);
    HDC p = Prn_CreateDC(&spec);
    DOCINFO doc{sizeof(DOCINFO), "pic", nullptr, nullptr, 0};
    StartDoc(p, &doc);
    StartPage(p);
    RECT dest{100, 200, 700, 650};
    SetMapMode(p, MM_ANISOTROPIC);
    SetViewportExtEx(p, dest.right - dest.left, dest.bottom - dest.top, nullptr);
    SetViewportOrgEx(p, dest.left, dest.top, nullptr);
    ASSERT_TRUE(PlayMetaFile(p, mf));
    int w, h;
    const uint32_t* px = Dc_Pixels(p, &w, &h);
    EXPECT_EQ(px[(size_t)(425 + 5) * w + 400 + 5], 0u);
    EXPECT_EQ(px[(size_t)(650 - 2) * w + 700 - 2], 0u);  // without a pen the box is one pixel smaller
    EXPECT_EQ(px[(size_t)(425 - 5) * w + 400 + 5], 0xFFFFFFu);
    EXPECT_EQ(px[(size_t)(650 + 2) * w + 700 + 2], 0xFFFFFFu);
    EndPage(p);
    EndDoc(p);
}

}  // namespace
