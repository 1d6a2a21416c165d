// The Print command: its dialog and page preview, and printing the active view, the desktop, a
// bitmap or metafile file, the layout of the view windows and the messages.
#include "views/pic_print.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg/app_services.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/gdi/printer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"
#include "views/color_palette.h"
#include "views/view_layout_rect.h"
#include "views/view_messages.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t DLG_PRINT = 157;
constexpr int32_t ID_COPIES = 11401, ID_HEADER = 11402, ID_FOOTER = 11403, ID_COPIES_LABEL = 17004, ID_PREVIEW = 17010;
constexpr int32_t ID_VIEW = 14101, ID_DESKTOP = 14102, ID_FILE = 14103, ID_LAYOUT = 14104, ID_MESSAGES = 14105;
constexpr int32_t ID_SCREEN = 14001, ID_PRINTER = 14002, ID_TO_FILE = 13001, ID_PAGE_SETUP = 12500,
                  ID_PRINTER_SETUP = 12501;
constexpr int32_t MSG_BAD_BITMAP = 10336, MSG_BAD_METAFILE = 10337;
constexpr int32_t STR_PRINT_TITLE = 20749, STR_BITMAP_FILE = 20750, STR_METAFILE = 20751, STR_BITMAP_TYPES = 21306,
                  STR_METAFILE_TYPES = 21307, STR_PRINT_TO = 22760, STR_PRINT_FILE_TYPES = 24200;
constexpr int32_t PIC_PAINT_MESSAGES = 100;       // paint messages dispatched before windows are captured
constexpr size_t PIC_MAX_FILE = size_t(1) << 30;  // the largest picture file read for printing
constexpr COLORREF PIC_PREVIEW_LINE = RGB(63, 63, 63);

const PicPrintHooks* s_hooks = nullptr;

// The whole file, or false when it cannot be read (or is beyond what is printed).
bool ReadWholeFile(const char* path, std::vector<uint8_t>* out)
{
    std::FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (f == nullptr) return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out->insert(out->end(), buf, buf + n);
        if (out->size() > PIC_MAX_FILE) {
            ok = false;
            break;
        }
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

HPALETTE PaletteCopy()
{
    HPALETTE palette = Pic_CopyPalette(static_cast<HPALETTE>(Color_Palette()));
    if (palette == 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PRINT_RESOURCES);
    return palette;
}

RECT ScreenRect()
{
    RECT r{0, 0, 0, 0};
    Dlg_GetScreenRect(&r);
    return r;
}

RECT ClientOrScreen(HWND window)
{
    RECT r{0, 0, 0, 0};
    if (window != 0 && Win_GetClientRect(window, &r)) return r;
    return ScreenRect();
}

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// --- the dialog ---------------------------------------------------------------------------------

uint8_t ChosenWhat(HWND dlg)
{
    for (int32_t id = ID_VIEW; id <= ID_MESSAGES; id++)
        if (Win_IsDlgButtonChecked(dlg, id)) return static_cast<uint8_t>(id - ID_VIEW);
    return PIC_PRINT_VIEW;
}

void Enable(HWND dlg, int32_t id, bool on) { Win_EnableWindow(Win_GetDlgItem(dlg, id), on); }

// Desktop only at screen resolution, Layout only at printer resolution with two or more windows;
// a chosen button that goes grey gives way to Active View.
void ApplyEnabling(HWND dlg)
{
    const bool views = View_WindowCount() > 0;
    const bool screen = Win_IsDlgButtonChecked(dlg, ID_SCREEN) != 0;
    Enable(dlg, ID_VIEW, views);
    Enable(dlg, ID_DESKTOP, screen);
    const bool layout = !screen && View_WindowCount() > 1;
    Enable(dlg, ID_LAYOUT, layout);
    const uint8_t what = ChosenWhat(dlg);
    if ((what == PIC_PRINT_DESKTOP && !screen) || (what == PIC_PRINT_LAYOUT && !layout))
        Win_CheckRadioButton(dlg, ID_VIEW, ID_MESSAGES, ID_VIEW);
}

void StoreHeaderFooter(HWND dlg)
{
    ListingSettings& ls = List_Settings();
    Win_GetDlgItemText(dlg, ID_HEADER, ls.header, sizeof ls.header);
    Win_GetDlgItemText(dlg, ID_FOOTER, ls.footer, sizeof ls.footer);
}

void InitDialog(HWND dlg)
{
    ListingSettings& ls = List_Settings();
    Dlg_InitPlacement(dlg, 0, 0);
    for (int32_t id : {ID_COPIES, ID_COPIES_LABEL}) {
        Win_ShowWindow(Win_GetDlgItem(dlg, id), SW_HIDE);
        Enable(dlg, id, false);
    }
    if (View_WindowCount() == 0) {
        if (ls.whatToPrint == PIC_PRINT_VIEW || ls.whatToPrint == PIC_PRINT_LAYOUT) {
            ls.whatToPrint = PIC_PRINT_DESKTOP;
            ls.screenResolution = true;
        }
        Enable(dlg, ID_VIEW, false);
        Enable(dlg, ID_LAYOUT, false);
    }
    if (ls.whatToPrint > PIC_PRINT_MESSAGES) ls.whatToPrint = PIC_PRINT_VIEW;
    Win_SetDlgItemText(dlg, ID_HEADER, ls.header);
    Win_SetDlgItemText(dlg, ID_FOOTER, ls.footer);
    Win_CheckRadioButton(dlg, ID_SCREEN, ID_PRINTER, ls.screenResolution ? ID_SCREEN : ID_PRINTER);
    Win_CheckRadioButton(dlg, ID_VIEW, ID_MESSAGES, ID_VIEW + ls.whatToPrint);
    Dlg_SetInt(dlg, ID_COPIES, ls.copies);
    ApplyEnabling(dlg);
    Enable(dlg, ID_PREVIEW, false);
    if (s_hooks == nullptr || s_hooks->getPrinterDC == nullptr) return;
    HDC dc = s_hooks->getPrinterDC();
    if (dc == 0) return;
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_PLOTTER) {
        Win_CheckRadioButton(dlg, ID_SCREEN, ID_PRINTER, ID_PRINTER);
        Enable(dlg, ID_SCREEN, false);
        ApplyEnabling(dlg);
    }
    Pic_PrintPreview(dlg, dc);
    if (s_hooks->deleteDC != nullptr) s_hooks->deleteDC(dc);
}

bool ChoosePrintToFile(HWND dlg)
{
    ListingSettings& ls = List_Settings();
    ls.outputFile[0] = '\0';
    if (!Win_IsDlgButtonChecked(dlg, ID_TO_FILE)) return true;
    char path[FILE_MAX_PATH] = "";
    if (Dlg_ChooseFile(dlg, path, "*.prt", STR_PRINT_TO, 0, STR_PRINT_FILE_TYPES, DLG_FILE_SAVE, nullptr, nullptr))
        std::snprintf(ls.outputFile, sizeof ls.outputFile, "%s", path);
    return true;
}

void OnOk(HWND dlg)
{
    ListingSettings& ls = List_Settings();
    int32_t copies = 1;
    if (!Dlg_GetIntInRange(1, 100, dlg, ID_COPIES, &copies)) return;
    StoreHeaderFooter(dlg);
    ls.copies = static_cast<uint8_t>(copies);
    ls.screenResolution = Win_IsDlgButtonChecked(dlg, ID_SCREEN) != 0;
    ls.whatToPrint = ChosenWhat(dlg);
    ChoosePrintToFile(dlg);
    Win_EndDialog(dlg, IDOK);
}

}  // namespace

void Pic_SetPrintHooks(const PicPrintHooks* hooks) { s_hooks = hooks; }

intptr_t Pic_PrintDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitDialog(dlg); return TRUE;
    case WM_DRAWITEM: {
        if (l == 0) return FALSE;
        const DRAWITEMSTRUCT& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        if (static_cast<int32_t>(d.CtlID) != ID_PREVIEW || s_hooks == nullptr || s_hooks->getPrinterDC == nullptr)
            return FALSE;
        HDC dc = s_hooks->getPrinterDC();
        if (dc == 0) return TRUE;
        Pic_DrawPreview(d.hDC, d.rcItem, dc, ChosenWhat(dlg));
        if (s_hooks->deleteDC != nullptr) s_hooks->deleteDC(dc);
        return TRUE;
    }
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDOK: OnOk(dlg); return TRUE;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return TRUE;
        case ID_SCREEN:
        case ID_PRINTER:
            ApplyEnabling(dlg);
            Pic_PrintPreview(dlg, 0);
            return TRUE;
        case ID_VIEW:
        case ID_DESKTOP:
        case ID_FILE:
        case ID_LAYOUT:
        case ID_MESSAGES: Pic_PrintPreview(dlg, 0); return TRUE;
        case ID_PAGE_SETUP:
            if (s_hooks != nullptr && s_hooks->pageSetup != nullptr) s_hooks->pageSetup(dlg);
            Win_SetDlgItemText(dlg, ID_HEADER, List_Settings().header);
            Win_SetDlgItemText(dlg, ID_FOOTER, List_Settings().footer);
            Pic_PrintPreview(dlg, 0);
            return TRUE;
        case ID_PRINTER_SETUP:
            if (s_hooks != nullptr && s_hooks->printerSetup != nullptr) s_hooks->printerSetup(dlg);
            Pic_PrintPreview(dlg, 0);
            return TRUE;
        case ID_HEADER:
        case ID_FOOTER:
            if (HIWORD(w) == EN_KILLFOCUS) {
                StoreHeaderFooter(dlg);
                Pic_PrintPreview(dlg, 0);
            }
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

void Pic_PrintPreview(HWND dlg, HDC)
{
    // The control draws itself on request with a new printer context (WM_DRAWITEM).
    HWND control = Win_GetDlgItem(dlg, ID_PREVIEW);
    if (control == 0) return;
    Win_InvalidateRect(control, nullptr, true);
    Win_UpdateWindow(control);
}

RECT Pic_PrintPictureRect(uint8_t what)
{
    switch (what) {
    case PIC_PRINT_DESKTOP:
    case PIC_PRINT_MESSAGES: return ScreenRect();
    case PIC_PRINT_LAYOUT: return View_LayoutRect();
    default: return ClientOrScreen(View_ActiveWindow());
    }
}

void Pic_DrawPreview(HDC target, const RECT& box, HDC printerDc, uint8_t what)
{
    if (target == 0 || printerDc == 0 || s_hooks == nullptr || s_hooks->computePageLayout == nullptr) return;
    const RECT source = Pic_PrintPictureRect(what);
    PicPageLayout l{};
    if (!s_hooks->computePageLayout(&source, nullptr, printerDc, &l)) return;
    const RECT& P = l.page;
    const double pw = P.right - P.left, ph = P.bottom - P.top;
    if (pw <= 0 || ph <= 0) return;
    RECT grown{box.left - 6, box.top - 6, box.right + 6, box.bottom + 6};
    HBRUSH back = CreateSolidBrush(Win_GetSysColor(COLOR_WINDOW));
    FillRect(target, &grown, back);
    DeleteObject(back);
    double sx = 1, sy = 1;
    if (pw > ph) sy = ph / pw;
    else sx = pw / ph;
    const int32_t bw = box.right - box.left, bh = box.bottom - box.top;
    RECT page;
    page.left = (box.left + box.right) / 2 - Trunc(bw * sx / 2);
    page.top = (box.top + box.bottom) / 2 - Trunc(bh * sy / 2);
    page.right = page.left + Trunc(bw * sx);
    page.bottom = page.top + Trunc(bh * sy);
    const double boxW = page.right - page.left, boxH = page.bottom - page.top;
    auto mapX = [&](int32_t v) { return page.left + Trunc((v - P.left) / pw * boxW); };
    auto mapY = [&](int32_t v) { return page.top + Trunc((v - P.top) / ph * boxH); };
    auto mapRect = [&](const RECT& r) { return RECT{mapX(r.left), mapY(r.top), mapX(r.right), mapY(r.bottom)}; };

    RECT shadow{page.left + 5, page.top + 5, page.right + 5, page.bottom + 5};
    FillRect(target, &shadow, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ oldBrush = SelectObject(target, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(target, GetStockObject(BLACK_PEN));
    Rectangle(target, page.left, page.top, page.right, page.bottom);
    HPEN dotted = CreatePen(PS_DOT, 1, PIC_PREVIEW_LINE);
    SelectObject(target, dotted);
    const RECT m = mapRect(l.margin);
    for (int32_t x : {m.left, m.right}) {
        MoveToEx(target, x, page.top, nullptr);
        LineTo(target, x, page.bottom);
    }
    for (int32_t y : {m.top, m.bottom}) {
        MoveToEx(target, page.left, y, nullptr);
        LineTo(target, page.right, y);
    }
    SelectObject(target, oldPen);
    DeleteObject(dotted);
    SelectObject(target, oldBrush);
    const RECT picture = mapRect(l.picture);
    FillRect(target, &picture, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    const ListingSettings& ls = List_Settings();
    if (ls.header[0] != '\0') {
        const RECT h = mapRect(l.header);
        FillRect(target, &h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (ls.footer[0] != '\0') {
        const RECT f = mapRect(l.footer);
        FillRect(target, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

// --- printing -----------------------------------------------------------------------------------

intptr_t Pic_PrintDialog(HWND owner)
{
    const intptr_t end = Dlg_Modal(owner, DLG_PRINT, Pic_PrintDialogProc);
    if (end != IDOK) return end;
    const ListingSettings& ls = List_Settings();
    char path[FILE_MAX_PATH] = "";
    if (ls.whatToPrint == PIC_PRINT_FILE) {
        const bool bitmap = ls.screenResolution;
        if (!Dlg_ChooseFile(owner, path, bitmap ? "*.BMP" : "*.WMF", STR_PRINT_TITLE,
                            bitmap ? STR_BITMAP_FILE : STR_METAFILE, bitmap ? STR_BITMAP_TYPES : STR_METAFILE_TYPES,
                            DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr))
            return 0;
    }
    // The windows are whole again before they are captured.
    MSG m;
    for (int32_t i = 0; i < PIC_PAINT_MESSAGES && Win_PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE); i++)
        Win_DispatchMessage(&m);
    if (ls.whatToPrint == PIC_PRINT_MESSAGES) Pic_PrintMessages();
    else if (ls.screenResolution) Pic_PrintBitmap(path);
    else Pic_PrintFile(path);
    return end;
}

void Pic_PrintMessages()
{
    const int32_t old = List_Destination();
    List_SetDestination(LIST_TO_PRINTER);
    if (List_Begin(nullptr, 0, 0, 0)) {
        int32_t first = -1, last = -1;
        Msg_SelectedRange(&first, &last);
        char line[MSG_HISTORY_RECORD_SIZE + 1];
        for (int32_t n = first; n >= 0 && n <= last && !List_Settings().abortFlag; n++) {
            std::memset(line, 0, sizeof line);
            if (Msg_ReadHistoryLine(n, line)) Msg_PrintId(MSGF_NEWLINE, 0, MSG_PLAIN_TEXT, line);
        }
        List_End();
    }
    List_SetDestination(old);
}

void Pic_PrintBitmap(const char* path)
{
    ListingSettings& ls = List_Settings();
    HPALETTE palette = PaletteCopy();
    if (palette == 0) return;
    PicBitmapFile bmp{};
    if (ls.whatToPrint == PIC_PRINT_FILE) {
        std::vector<uint8_t> data;
        if (!ReadWholeFile(path, &data) || !Pic_ReadBitmapFile(data.data(), data.size(), &bmp) ||
            !Pic_DecompressDib(bmp.file, palette, &bmp)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_BITMAP, path != nullptr ? path : "");
            DeleteObject(palette);
            return;
        }
    } else {
        const bool desktop = ls.whatToPrint == PIC_PRINT_DESKTOP;
        HWND window = desktop ? 0 : View_ActiveWindow();
        HBITMAP captured = (desktop || window != 0) ? Pic_CaptureClient(window, desktop) : 0;
        // The colour adjustments work on a colour table: with either chosen the picture is taken
        // with the palette's table rather than at a depth without one.
        const bool table = ls.swapBlackWhite || ls.monochrome;
        const bool made = captured != 0 && (table ? Pic_BitmapToDibDepth(captured, palette, false, 8, &bmp.block)
                                                  : Pic_BitmapToDib(captured, palette, false, &bmp.block));
        if (captured != 0) DeleteObject(captured);
        if (!made) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PRINT_RESOURCES);
            DeleteObject(palette);
            return;
        }
        bmp.pixelOffset = sizeof(BITMAPINFOHEADER) + Pic_DibColorTableSize(bmp.block.data());
    }
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, bmp.block.data(), sizeof bi);
    const RECT picture{0, 0, bi.biWidth, bi.biHeight};
    if (s_hooks == nullptr || s_hooks->beginJob == nullptr || !s_hooks->beginJob(&picture, palette)) {
        DeleteObject(palette);
        return;
    }
    HDC dc = ls.printerDC;
    const RECT d = ls.destination;
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    Pic_AdjustDibColors(&bmp.block, ls.swapBlackWhite, ls.monochrome);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, 0, 0, bi.biWidth, bi.biHeight,
                  bmp.block.data() + bmp.pixelOffset, reinterpret_cast<const BITMAPINFO*>(bmp.block.data()),
                  DIB_RGB_COLORS, SRCCOPY);
    if (ls.drawBorder) {
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, d.left - 1, d.top - 1, d.right + 1, d.bottom + 1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(palette);
    if (s_hooks->endJob != nullptr) s_hooks->endJob(!ls.abortFlag);
}

namespace {

// Plays the metafile onto the job's page: the destination rectangle as the viewport, with the
// two clip regions when the printer scales its coordinates.
void PlayOnPage(HMETAFILE mf, const PicPrintMetafile& info)
{
    ListingSettings& ls = List_Settings();
    HDC dc = ls.printerDC;
    const RECT d = ls.destination;
    SetMapMode(dc, MM_ANISOTROPIC);
    if (info.offset != 0 && info.right != 0 && info.bottom != 0) {
        // A placeable picture's box is its window unless its records set one.
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, std::abs(info.right), std::abs(info.bottom), nullptr);
    }
    SetViewportExtEx(dc, d.right - d.left, d.bottom - d.top, nullptr);
    SetViewportOrgEx(dc, d.left, d.top, nullptr);
    PicMetaPlay play{0, 0, false, info.offset != 0 ? info.unitsPerInch : 0};
    POINT scale{0, 0};
    if (Escape(dc, GETSCALINGFACTOR, 0, nullptr, &scale) > 0 && (scale.x > 0 || scale.y > 0)) {
        play.pageRegion = CreateRectRgn(d.left, d.top, d.right, d.bottom);
        play.scaledRegion =
            CreateRectRgn(d.left >> scale.x, d.top >> scale.y, (d.right >> scale.x) + 1, (d.bottom >> scale.y) + 1);
        SelectClipRgn(dc, play.scaledRegion);
    }
    EnumMetaFile(dc, mf, Pic_PlayMetaRecord, reinterpret_cast<intptr_t>(&play));
    if (play.pageRegion != 0) DeleteObject(play.pageRegion);
    if (play.scaledRegion != 0) DeleteObject(play.scaledRegion);
    SetMapMode(dc, MM_TEXT);
}

// The metafile of a picture file: the file itself when plain, else the metafile after the
// placeable header copied to a temporary file (temp receives its name). Null with 10337.
HMETAFILE LoadPrintMetafile(const char* path, PicPrintMetafile* info, RECT* picture, char* temp)
{
    temp[0] = '\0';
    std::vector<uint8_t> data;
    HMETAFILE mf = nullptr;
    if (ReadWholeFile(path, &data) && Pic_ReadPrintMetafile(data.data(), data.size(), info)) {
        if (info->offset == 0) {
            mf = GetMetaFile(path);
        } else {
            if (info->unitsPerInch != 0)
                *picture =
                    RECT{0, 0, std::abs(info->right) / info->unitsPerInch, std::abs(info->bottom) / info->unitsPerInch};
            bool copied = false;
            if (App_TempFileName("", "MF", 0, temp) != 0) {
                std::FILE* f = std::fopen(temp, "wb");
                if (f != nullptr) {
                    const size_t n = data.size() - info->offset;
                    copied = std::fwrite(data.data() + info->offset, 1, n, f) == n;
                    copied = std::fclose(f) == 0 && copied;
                }
            }
            if (copied) mf = GetMetaFile(temp);
        }
    }
    if (mf == nullptr) {
        if (temp[0] != '\0') File_Delete(temp);
        temp[0] = '\0';
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_METAFILE, path != nullptr ? path : "");
    }
    return mf;
}

}  // namespace

void Pic_PrintFile(const char* path)
{
    ListingSettings& ls = List_Settings();
    HWND window = View_ActiveWindow();
    RECT picture = ClientOrScreen(window);
    HPALETTE palette = PaletteCopy();
    if (palette == 0) return;
    const bool hooked = s_hooks != nullptr && s_hooks->beginJob != nullptr && s_hooks->endJob != nullptr;
    switch (ls.whatToPrint) {
    case PIC_PRINT_VIEW:
        if (window != 0 && hooked && s_hooks->beginJob(&picture, palette)) {
            View_DrawWindow(window, 0, ls.printerDC, palette, false, 0);
            s_hooks->endJob(!ls.abortFlag);
        }
        break;
    case PIC_PRINT_FILE: {
        char temp[APP_MAX_PATH];
        PicPrintMetafile info{};
        HMETAFILE mf = LoadPrintMetafile(path, &info, &picture, temp);
        if (mf == nullptr) break;
        if (hooked && s_hooks->beginJob(&picture, palette)) {
            PlayOnPage(mf, info);
            s_hooks->endJob(!ls.abortFlag);
        }
        DeleteMetaFile(mf);
        if (temp[0] != '\0') File_Delete(temp);
        break;
    }
    case PIC_PRINT_LAYOUT: {
        const RECT layout = View_LayoutRect();
        if (!hooked || !s_hooks->beginJob(&layout, palette)) break;
        for (int32_t slot = View_WindowCount() - 1; slot >= 0; slot--) {
            HWND w = View_WindowOfSlot(slot);
            const RECT part = View_ClientScreenRect(w);
            if (s_hooks->clipToPage != nullptr) s_hooks->clipToPage(&layout, &part);
            View_DrawWindow(w, 0, ls.printerDC, palette, false, 0);
            DeleteObject(palette);
            palette = PaletteCopy();
            if (palette == 0 || ls.abortFlag) break;
        }
        s_hooks->endJob(!ls.abortFlag);
        break;
    }
    default: break;
    }
    if (palette != 0) DeleteObject(palette);
}

int Pic_PlayMetaRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, intptr_t lParam)
{
    PicMetaPlay* play = reinterpret_cast<PicMetaPlay*>(lParam);
    if (record == nullptr) return 1;
    const METARECORD* toPlay = record;
    std::vector<uint8_t> copy;
    if (play != nullptr && play->unitsPerInch != 0 && record->rdFunction == META_CREATEFONTINDIRECT &&
        record->rdSize >= 4) {
        // The font's height is in the picture's units: make it the same size on the device.
        copy.assign(reinterpret_cast<const uint8_t*>(record),
                    reinterpret_cast<const uint8_t*>(record) + record->rdSize * 2);
        int16_t h;
        std::memcpy(&h, copy.data() + 6, 2);
        const int32_t magnitude = std::abs(static_cast<int32_t>(h));
        const int32_t pixels = static_cast<int32_t>(static_cast<int64_t>(GetDeviceCaps(dc, LOGPIXELSY)) * magnitude /
                                                    72 / play->unitsPerInch);
        POINT pts[2] = {{0, 0}, {pixels, pixels}};
        DPtoLP(dc, pts, 2);
        int32_t height = std::max(std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y));
        height = std::min(height, 32767);
        const int16_t scaled = static_cast<int16_t>(h < 0 ? -height : height);
        std::memcpy(copy.data() + 6, &scaled, 2);
        toPlay = reinterpret_cast<const METARECORD*>(copy.data());
    }
    if (play != nullptr && play->pageRegion != 0 && play->scaledRegion != 0) {
        if (record->rdFunction == META_TEXTOUT) {
            if (!play->textClip) SelectClipRgn(dc, play->pageRegion);
            play->textClip = true;
        } else if (play->textClip) {
            SelectClipRgn(dc, play->scaledRegion);
            play->textClip = false;
        }
    }
    PlayMetaFileRecord(dc, table, toPlay, static_cast<UINT>(objects));
    return 1;
}
