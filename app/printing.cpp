// The printer choice, page layout and print jobs of listings and pictures.
#include "app/printing.h"

#include <algorithm>
#include <utility>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_entry.h"
#include "app/fonts.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/ini/ini_file.h"
#include "platform/gdi/printer.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"
#include "views/pic_print.h"
#include "views/view_draw.h"
#include "views/view_messages.h"

namespace {

constexpr int32_t MSG_NO_ABORT = 10207, MSG_NO_COPIES = 10209, MSG_CANNOT_PRINT = 10206;
constexpr int32_t DLG_ABORT_PRINT = 158, DLG_ABORT_LIST = 160;
constexpr int32_t CURSOR_WAIT = 507;

// Caps both the list offered in Printer Setup and the search in ChosenPrinter, whose arrays have
// this size.
constexpr int PRINTERS_MAX = 16;

// The printer chosen for the session, kept once asked for, and its page orientation.
struct PrinterChoice {
    // Set by KeepPrinter alone. While false, ChosenPrinter takes the first printer listed and
    // Print_GetPrinterNames refuses to answer.
    bool kept = false;
    // Applied by ChosenPrinter, which swaps page width and height; the kept names themselves say
    // nothing about orientation.
    bool landscape = false;
    char device[64] = {};
    char driver[64] = {};
    char port[64] = {};
};

// State shared by the job functions, the abort dialog's procedure and Printer Setup. There is one
// instance, so one abort dialog and one page layout exist at a time; fonts, device context and
// abort flag of the running job live in List_Settings() instead.
struct PrintingState {
    PrinterChoice choice;
    // 0 while no dialog is open. The dialog's own WM_DESTROY clears it, so whoever closes the
    // dialog, the handle does not outlive it.
    HWND abortDialog = 0;
    bool abortListing = false;
    // The layout computed last, by Print_StartPage for a whole page or by Print_ClipToPage for a
    // part of the picture.
    PrintPageLayout layout{};
};
PrintingState s_print;

int32_t RoundHalfAway(double v)
{
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r < -32768) r = -32768;
    if (r > 32767) r = 32767;
    return static_cast<int32_t>(r);
}

// The printer's pages go to the job's output file, or else beside the other temporary files.
void DefaultOutput(char* out, size_t size)
{
    // An empty TMPDIR counts as unset; otherwise the name would become /TARKO_PRINT in the root
    // directory.
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(out, size, "%s/TARKO_PRINT", tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
}

// The printer chosen in Printer Setup (or the system's first one), in the orientation chosen there.
PRINTERSPEC ChosenPrinter()
{
    char output[260];
    DefaultOutput(output, sizeof output);
    PRINTERSPEC printers[PRINTERS_MAX];
    const int count = Prn_EnumPrinters(output, printers, PRINTERS_MAX);
    // The first listed printer is the starting point, and Prn_DefaultSpec serves when none is
    // listed. A kept printer that is no longer listed therefore gives way to the first one without
    // a message.
    PRINTERSPEC spec = count > 0 ? printers[0] : Prn_DefaultSpec(output);
    for (int i = 0; i < count && s_print.choice.kept; i++)
        if (std::strcmp(printers[i].name, s_print.choice.device) == 0) spec = printers[i];
    // Only this copy of the description is turned; the next call starts again from the listed,
    // unturned size.
    if (s_print.choice.landscape) std::swap(spec.pageWidth, spec.pageHeight);
    return spec;
}

// Keeps the named printer as the session's choice.
void KeepPrinter(const char* name, bool landscape)
{
    s_print.choice.kept = true;
    s_print.choice.landscape = landscape;
    std::snprintf(s_print.choice.device, sizeof s_print.choice.device, "%s", name);
    std::snprintf(s_print.choice.driver, sizeof s_print.choice.driver, "%s", "PNG");
    std::snprintf(s_print.choice.port, sizeof s_print.choice.port, "%s", "FILE:");
}

// The first printing or printer query without a choice keeps the system's default printer.
void KeepDefaultPrinter()
{
    // A choice made earlier, here or in Printer Setup, is never replaced. With nothing kept yet,
    // ChosenPrinter below yields the first printer in its own orientation.
    if (s_print.choice.kept) return;
    const PRINTERSPEC spec = ChosenPrinter();
    KeepPrinter(spec.name, false);
}

// Whether the page files of a document can be written: a job that could not write its pages is
// refused at its start rather than after its first page.
bool OutputWritable(const char* output)
{
    char stem[260];
    if (output != nullptr) std::snprintf(stem, sizeof stem, "%s", output);
    else DefaultOutput(stem, sizeof stem);
    // The trial uses the name of a first page, so a stem of /tmp/TARKO_PRINT is tested as
    // /tmp/TARKO_PRINT-001.png. The buffer is larger than the stem's so that the suffix fits.
    char probe[280];
    std::snprintf(probe, sizeof probe, "%s-001.png", stem);
    // Append mode creates the file if it is absent and does not empty it if it exists. The remove
    // below then deletes it in either case, so a job that is refused later leaves no empty page
    // behind.
    std::FILE* f = std::fopen(probe, "ab");
    if (f == nullptr) return false;
    std::fclose(f);
    std::remove(probe);
    return true;
}

// Creates a printer font for the device context, either the system's fixed face at size 10 or the
// given face and size. If that fails the stock font is returned, so the result may be a stock
// object: Print_EndJob compares against it before deleting.
HFONT MakeFont(HDC dc, bool useDefault, const char* face, int32_t size)
{
    HFONT font = nullptr;
    if (useDefault) {
        // The stock font is selected only to ask for its face name, and the previous font goes
        // back before the new one is created.
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
        char fixed[LF_FACESIZE] = {};
        GetTextFace(dc, sizeof fixed, fixed);
        SelectObject(dc, old);
        font = App_CreateFont(FONT_KIND_PRINTER, dc, fixed, 10, 0);
    } else {
        font = App_CreateFont(FONT_KIND_PRINTER, dc, face, size, 0);
    }
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
}

// Draws the page texts centred in the rectangles that Print_ComputePageLayout measured. It must
// run with the job's fonts already made, and it leaves the text font and left alignment selected
// for whatever is drawn next.
void DrawHeaderFooter(HDC dc, const PrintPageLayout& l)
{
    ListingSettings& ls = List_Settings();
    SelectObject(dc, ls.pageFont);
    SetBkMode(dc, OPAQUE);
    // Without a palette the colour number cannot be translated, and the text is drawn in colour 0,
    // black.
    HGDIOBJ pal = Color_Palette();
    COLORREF text = pal != nullptr
                        ? Color_ToRgb(pal, Color_ToDevice(0, pal, static_cast<uint16_t>(Pref_Record().MWinTextColor)))
                        : 0;
    SetTextColor(dc, text);
    if (ls.header[0] != '\0') {
        // With centred alignment the x given is the middle of the text: a header rectangle from
        // 100 to 300 is drawn at x = 200, standing on the rectangle's bottom edge. The footer
        // below hangs from its top edge instead.
        SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
        TextOut(dc, (l.header.left + l.header.right) / 2, l.header.bottom, ls.header,
                static_cast<int>(std::strlen(ls.header)));
    }
    if (ls.footer[0] != '\0') {
        SetTextAlign(dc, TA_TOP | TA_CENTER);
        TextOut(dc, (l.footer.left + l.footer.right) / 2, l.footer.top, ls.footer,
                static_cast<int>(std::strlen(ls.footer)));
    }
    SetTextAlign(dc, TA_LEFT);
    SelectObject(dc, ls.textFont);
}

// The listing's printer side: a new page, and a line drawn at the page's line counter.
bool ListBeginJob() { return Print_BeginJob(nullptr, Color_Palette(), true); }

// Passing false for the document start makes Print_StartPage end the current page before it opens
// the next. Without a source rectangle the text area is the full area inside the margins.
bool ListStartPage() { return Print_StartPage(Color_Palette(), nullptr, false, true); }

// Draws one piece of a listing line on the open page. With newLine false the text continues where
// the previous piece ended, which lets one line be built from several calls in different colours.
void ListPrintLine(int32_t flags, bool newLine, const char* text)
{
    ListingSettings& ls = List_Settings();
    HDC dc = ls.printerDC;
    if (dc == nullptr) return;
    const PreferencesRecord& p = Pref_Record();
    HGDIOBJ pal = Color_Palette();
    // When several flags are set, error wins over warning and warning over highlight.
    int32_t word = (flags & MSGF_ERROR)     ? p.MWinErrorColor
                   : (flags & MSGF_WARNING) ? p.MWinWarnColor
                   : (flags & MSGF_HILITE)  ? p.MWinHiliteColor
                                            : p.MWinTextColor;
    // TA_UPDATECP makes TextOut start at the current position and advance it, so the 0, 0 passed
    // to it below is ignored. MoveToEx places a new line; without this flag each piece would land
    // in the corner.
    SetTextAlign(dc, TA_TOP | TA_UPDATECP);
    SetTextColor(dc, pal != nullptr ? Color_ToRgb(pal, Color_ToDevice(0, pal, static_cast<uint16_t>(word))) : 0);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, ls.textFont);
    // The counter already holds this line: it goes in the row above the count, so the page's
    // first line stands at the top of the text rectangle and its last inside the bottom margin.
    if (newLine)
        MoveToEx(dc, ls.textRect.left, (ls.pageLineCounter - 1) * ls.printerLineHeight + ls.textRect.top, nullptr);
    TextOut(dc, 0, 0, text, static_cast<int>(std::strlen(text)));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void ListEndJob(bool endDocument) { Print_EndJob(endDocument); }

// Tells whether a Cancel click is waiting for the abort dialog. The message is only looked at, not
// removed, so that the dialog's own procedure still receives it and sets the abort flag.
bool AbortCheck()
{
    MSG m;
    return s_print.abortDialog != 0 && Win_PeekMessage(&m, s_print.abortDialog, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
           LOWORD(m.wParam) == IDCANCEL;
}

// Any click, character or (when keys may abort drawing) key waiting in the queue.
bool AbortPoll()
{
    uint8_t flag = 0;
    return View_PollAbort(&flag, 0);
}

// Shows where the job is going and turns Cancel into the abort flag. During WM_INITDIALOG
// s_print.abortDialog is not yet set, since the creating call has not returned, so the code works
// with the handle it is passed.
intptr_t AbortDlgProc(HWND dialog, UINT msg, WPARAM w, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char device[64], driver[64], port[64];
        // Print_GetPrinterNames fills the buffers only when a printer is kept. In a job that
        // holds, because Print_GetPrinterDC keeps one before the dialog is opened. The limit of 50
        // cuts each name to 49 characters.
        Print_GetPrinterNames(device, driver, port, 50);
        Win_SetDlgItemText(dialog, 30000, device);
        Win_SetDlgItemText(dialog, 30001, port);
        if (s_print.abortListing) {
            // The controls for a destination that this listing does not use are hidden; for a file
            // destination the file's name is filled in instead.
            const int32_t dest = List_Destination();
            if (!(dest & LIST_TO_WINDOW)) {
                Win_ShowWindow(Win_GetDlgItem(dialog, 30010), SW_HIDE);
                Win_ShowWindow(Win_GetDlgItem(dialog, 30011), SW_HIDE);
                Win_ShowWindow(Win_GetDlgItem(dialog, 30012), SW_HIDE);
            }
            if (!(dest & LIST_TO_FILE)) {
                Win_ShowWindow(Win_GetDlgItem(dialog, 30013), SW_HIDE);
                Win_ShowWindow(Win_GetDlgItem(dialog, 30002), SW_HIDE);
                Win_ShowWindow(Win_GetDlgItem(dialog, 30014), SW_HIDE);
            } else {
                Win_SetDlgItemText(dialog, 30002, List_FileName());
            }
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDCANCEL) {
            // This flag is what stops the job: Print_AbortProc returns FALSE once it is set. The
            // dialog only disappears here, while fonts and device context stay until Print_EndJob.
            List_Settings().abortFlag = true;
            // The main window was disabled when the job began. It is enabled before the dialog
            // goes, since a disabled window cannot take over the activation.
            if (App_MainWindow() != 0) Win_EnableWindow(App_MainWindow(), true);
            Win_DestroyWindow(dialog);
        }
        return TRUE;
    case WM_CLOSE: Win_DestroyWindow(dialog); return TRUE;
    case WM_DESTROY:
        // Clearing the handle here keeps Print_AbortProc and Print_EndJob from using a window that
        // no longer exists.
        if (s_print.abortDialog == dialog) s_print.abortDialog = 0;
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

// Copies the stored page setup into the live listing settings; Print_SettingsToPageSetup is its
// mirror. A setting added to one must be added to the other, or it is lost between saving and
// loading.
void Print_SettingsFromPageSetup(const PageSetupSettings& p)
{
    ListingSettings& ls = List_Settings();
    std::snprintf(ls.header, sizeof ls.header, "%s", p.PgSpHeader);
    std::snprintf(ls.footer, sizeof ls.footer, "%s", p.PgSpFooter);
    ls.topMargin = p.PgSpTopMg;
    ls.bottomMargin = p.PgSpBotMg;
    ls.leftMargin = p.PgSpLftMg;
    ls.rightMargin = p.PgSpRgtMg;
    ls.fillMargins = p.PgSpFullPage;
    ls.customWidth = p.PgSpCusWd;
    ls.customHeight = p.PgSpCusHt;
    ls.horzPosition = p.PgSpHorzAlign;
    ls.vertPosition = p.PgSpVertAlign;
    ls.integerScaling = p.PgSpIntScale;
    ls.keepAspect = p.PgSpScrAsp;
    ls.pageFontDefault = p.PgSpDefHFFont;
    ls.pageFontSize = p.PgSpHFSize;
    std::snprintf(ls.pageFontFace, sizeof ls.pageFontFace, "%s", p.PgSpHFName);
    ls.textFontDefault = p.PgSpDefTxFont;
    ls.textFontSize = p.PgSpTxSize;
    std::snprintf(ls.textFontFace, sizeof ls.textFontFace, "%s", p.PgSpTxName);
    ls.drawBorder = p.PrintBorder;
    ls.swapBlackWhite = p.PrintSwapBW;
    ls.monochrome = p.PrintMonochrome;
    ls.transparentBack = p.PrintTranspBack;
    ls.resetClipping = p.PrintResetClip;
    ls.penScale = p.PgSpPenScale;
    ls.renderScale = p.PrintRndrScale;
    // Zero means the value was never set. One copy is then assumed, and a page length of -1 puts
    // no limit on the lines, because Print_StartPage applies only positive lengths.
    if (ls.copies == 0) ls.copies = 1;
    if (ls.pageLength == 0) ls.pageLength = -1;
}

// Writes only the fields assigned below and leaves the rest of the record as the caller filled it,
// so the caller should pass an initialised record.
void Print_SettingsToPageSetup(PageSetupSettings* p)
{
    const ListingSettings& ls = List_Settings();
    std::snprintf(p->PgSpHeader, sizeof p->PgSpHeader, "%s", ls.header);
    std::snprintf(p->PgSpFooter, sizeof p->PgSpFooter, "%s", ls.footer);
    p->PgSpTopMg = ls.topMargin;
    p->PgSpBotMg = ls.bottomMargin;
    p->PgSpLftMg = ls.leftMargin;
    p->PgSpRgtMg = ls.rightMargin;
    p->PgSpFullPage = ls.fillMargins;
    p->PgSpCusWd = ls.customWidth;
    p->PgSpCusHt = ls.customHeight;
    p->PgSpHorzAlign = ls.horzPosition;
    p->PgSpVertAlign = ls.vertPosition;
    p->PgSpIntScale = ls.integerScaling;
    p->PgSpScrAsp = ls.keepAspect;
    p->PgSpDefHFFont = ls.pageFontDefault;
    p->PgSpHFSize = ls.pageFontSize;
    std::snprintf(p->PgSpHFName, sizeof p->PgSpHFName, "%s", ls.pageFontFace);
    p->PgSpDefTxFont = ls.textFontDefault;
    p->PgSpTxSize = ls.textFontSize;
    std::snprintf(p->PgSpTxName, sizeof p->PgSpTxName, "%s", ls.textFontFace);
    p->PrintBorder = ls.drawBorder;
    p->PrintSwapBW = ls.swapBlackWhite;
    p->PrintMonochrome = ls.monochrome;
    p->PrintTranspBack = ls.transparentBack;
    p->PrintResetClip = ls.resetClipping;
    p->PgSpPenScale = ls.penScale;
    p->PrintRndrScale = ls.renderScale;
}

// Lets the user pick a printer and orientation for the session. Cancelling leaves the former
// choice as it was, since only a confirmed dialog reaches KeepPrinter.
void Print_SetupCmd(HWND owner)
{
    int32_t old = Win_SetCursor(CURSOR_WAIT);
    char output[260];
    DefaultOutput(output, sizeof output);
    PRINTERSPEC printers[PRINTERS_MAX];
    const int count = Prn_EnumPrinters(output, printers, PRINTERS_MAX);
    const char* names[PRINTERS_MAX];
    // The structure holds a pointer to names, whose entries are filled in the loop below, before
    // the dialog runs. They point into printers, so both arrays must live until the dialog has
    // closed.
    WinPrintSetup setup{owner, names, count, 0, s_print.choice.landscape, nullptr};
    for (int i = 0; i < count; i++) {
        names[i] = printers[i].name;
        if (s_print.choice.kept && std::strcmp(printers[i].name, s_print.choice.device) == 0) setup.printer = i;
    }
    setup.hook = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> intptr_t {
        if (msg == WM_INITDIALOG) Dlg_InitPlacement(dlg, 0, 0);
        return 0;
    };
    if (Win_PrintSetupDialog(&setup)) KeepPrinter(printers[setup.printer].name, setup.landscape);
    Win_SetCursor(old);
}

// Opens a device context on the session's printer and notes the result in printerState, 2 for
// success and 0 for failure. The caller owns the context and releases it with Print_DeleteDC; the
// one a job uses is deleted by Print_EndJob.
HDC Print_GetPrinterDC()
{
    int32_t old = Win_SetCursor(CURSOR_WAIT);
    // Keeping the default first means that Print_GetPrinterNames has names to give from here on,
    // even if the user never opened Printer Setup.
    KeepDefaultPrinter();
    PRINTERSPEC spec = ChosenPrinter();
    HDC dc = Prn_CreateDC(&spec);
    List_Settings().printerState = dc != nullptr ? 2 : 0;
    Win_SetCursor(old);
    return dc;
}

// Updates printerState as Print_GetPrinterDC does, but only checks the printer's description and
// opens no device context, so there is nothing to release.
void Print_ProbePrinter()
{
    int32_t old = Win_SetCursor(CURSOR_WAIT);
    KeepDefaultPrinter();
    PRINTERSPEC spec = ChosenPrinter();
    List_Settings().printerState = Prn_SpecIsUsable(&spec) ? 2 : 0;
    Win_SetCursor(old);
}

void Print_DeleteDC(HDC dc)
{
    if (dc != nullptr) DeleteDC(dc);
}

// Returns false and leaves the buffers untouched while no printer is kept. The one size applies to
// all three buffers.
bool Print_GetPrinterNames(char* device, char* driver, char* port, int32_t size)
{
    if (!s_print.choice.kept) return false;
    const char* from[3] = {s_print.choice.device, s_print.choice.driver, s_print.choice.port};
    char* to[3] = {device, driver, port};
    for (int32_t i = 0; i < 3; ++i) {
        // Names are cut to size - 1 characters: a size of 50 copies at most 49 and then the
        // terminator. The terminator is written even for a size of 0, so each buffer needs at
        // least one byte.
        const size_t n = std::min(std::strlen(from[i]), static_cast<size_t>(size > 0 ? size - 1 : 0));
        std::memcpy(to[i], from[i], n);
        to[i][n] = '\0';
    }
    return true;
}

// Works from the paper inwards: page, margins, picture, then the wanted part of the picture, and
// last the header and footer. Everything is in printer pixels. Header and footer are measured with
// the font selected in dc, so the caller selects the page font first.
bool Print_ComputePageLayout(const RECT* source, const RECT* sub, HDC dc, bool listing, PrintPageLayout* out)
{
    const ListingSettings& ls = List_Settings();
    PrintPageLayout l{};
    l.page = RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    POINT offset{0, 0};
    // The origin is the corner of the printable area, so the paper begins at negative coordinates.
    // With a printable width of 4800 and an offset of 75 the page runs from -75 to 4875. Without
    // this step the margins would count from the printable area instead of the paper's edge.
    if (Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset) > 0) {
        l.page.left -= offset.x;
        l.page.top -= offset.y;
        l.page.right += offset.x;
        l.page.bottom += offset.y;
    }
    // Margins and custom sizes are in inches and become pixels here: 1 inch at 600 pixels per
    // inch, on a page starting at -75, puts the left margin at 525.
    const int32_t px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
    l.margin.left = l.page.left + RoundHalfAway(ls.leftMargin * px);
    l.margin.right = l.page.right - RoundHalfAway(ls.rightMargin * px);
    l.margin.top = l.page.top + RoundHalfAway(ls.topMargin * py);
    l.margin.bottom = l.page.bottom - RoundHalfAway(ls.bottomMargin * py);
    l.picture = l.margin;
    if (!listing && source != nullptr) {
        if (!ls.fillMargins) {
            // A custom size can only make the picture area smaller. One wider or higher than the
            // room between the margins is ignored in that direction.
            const int32_t w = RoundHalfAway(ls.customWidth * px), h = RoundHalfAway(ls.customHeight * py);
            if (w < l.picture.right - l.picture.left) l.picture.right = l.picture.left + w;
            if (h < l.picture.bottom - l.picture.top) l.picture.bottom = l.picture.top + h;
        }
        const double sw = source->right - source->left, sh = source->bottom - source->top;
        // An empty source skips the scaling, which would otherwise divide by zero.
        if ((ls.keepAspect || ls.integerScaling) && sw > 0 && sh > 0) {
            double sx = (l.picture.right - l.picture.left) / sw, sy = (l.picture.bottom - l.picture.top) / sh;
            // The smaller scale is used both ways so that the whole picture fits. A 640 x 480
            // source in 2000 x 1800 gives 3.125 and 3.75, so 3.125 is used; whole-number scaling
            // then makes it 3, and the picture becomes 1920 x 1440.
            if (ls.keepAspect) sx = sy = sx < sy ? sx : sy;
            if (ls.integerScaling) {
                // Scales below 1 are left alone, because rounding them down would give 0 and an
                // empty picture.
                if (sx >= 1) sx = std::floor(sx);
                if (sy >= 1) sy = std::floor(sy);
            }
            l.picture.right = l.picture.left + RoundHalfAway(sw * sx);
            l.picture.bottom = l.picture.top + RoundHalfAway(sh * sy);
        }
        const int32_t pw = l.picture.right - l.picture.left, ph = l.picture.bottom - l.picture.top;
        int32_t dx = 0, dy = 0;
        // The picture still stands at the top left margin, so position 1 needs no shift. Centring
        // a width of 1920 between margins 2000 apart moves it by 40; position 2 moves it to the
        // far margin.
        if (ls.horzPosition == 0) dx = ((l.margin.right - l.margin.left) - pw) / 2;
        if (ls.horzPosition == 2) dx = l.margin.right - l.picture.right;
        if (ls.vertPosition == 0) dy = ((l.margin.bottom - l.margin.top) - ph) / 2;
        if (ls.vertPosition == 2) dy = l.margin.bottom - l.picture.bottom;
        l.picture.left += dx;
        l.picture.right += dx;
        l.picture.top += dy;
        l.picture.bottom += dy;
    }
    // Replaces the picture rectangle by the share that sub takes of source. With source 0..640
    // printed at 100..2020, a sub of 160..320 lands at 580..1060. The size tests guard the
    // divisions.
    if (sub != nullptr && source != nullptr && source->right != source->left && source->bottom != source->top) {
        // A copy is needed because l.picture is overwritten edge by edge while the later edges are
        // still computed from the old rectangle.
        const RECT p = l.picture;
        const double ex = source->right - source->left, ey = source->bottom - source->top;
        const double pw = p.right - p.left, ph = p.bottom - p.top;
        l.picture.left = p.left + static_cast<int32_t>((sub->left - source->left) / ex * pw);
        l.picture.right = p.left + static_cast<int32_t>((sub->right - source->left) / ex * pw);
        l.picture.top = p.top + static_cast<int32_t>((sub->top - source->top) / ey * ph);
        l.picture.bottom = p.top + static_cast<int32_t>((sub->bottom - source->top) / ey * ph);
    }
    SIZE size{};
    // The page texts are centred between the margins, not over the picture. An empty text keeps
    // the zero rectangle it was initialised with.
    const int32_t centre = (l.margin.left + l.margin.right) / 2;
    if (ls.header[0] != '\0' && GetTextExtentPoint32(dc, ls.header, static_cast<int>(std::strlen(ls.header)), &size)) {
        l.header.left = centre - size.cx / 2;
        l.header.right = l.header.left + size.cx;
        // The text stands half its height clear of the margin. With the margin at 600 and a text
        // height of 40 the header spans 540..580; the footer mirrors this below the bottom margin.
        l.header.top = l.margin.top - static_cast<int32_t>(1.5 * size.cy);
        l.header.bottom = l.header.top + size.cy;
    }
    if (ls.footer[0] != '\0' && GetTextExtentPoint32(dc, ls.footer, static_cast<int>(std::strlen(ls.footer)), &size)) {
        l.footer.left = centre - size.cx / 2;
        l.footer.right = l.footer.left + size.cx;
        l.footer.bottom = l.margin.bottom + static_cast<int32_t>(1.5 * size.cy);
        l.footer.top = l.footer.bottom - size.cy;
    }
    *out = l;
    return true;
}

// Opens the printer, makes the fonts, shows the abort dialog and starts the first page. On false
// nothing remains open: the early returns come before anything is acquired, and a failed first
// page is undone through Print_EndJob. On true the caller must finish with Print_EndJob.
bool Print_BeginJob(const RECT* source, HGDIOBJ palette, bool listing)
{
    ListingSettings& ls = List_Settings();
    // Cleared before any check, so that after a refused start the other job functions see a null
    // device context and do nothing with it.
    ls.printerDC = nullptr;
    ls.textFont = ls.pageFont = nullptr;
    ls.pageLineCounter = 0;
    ls.abortFlag = false;
    ls.inCallback = false;
    if (palette == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PRINT_RESOURCES);
        return false;
    }
    HDC dc = Print_GetPrinterDC();
    if (dc == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PRINTER);
        return false;
    }
    ls.printerDC = dc;
    ls.textFont = MakeFont(dc, ls.textFontDefault, ls.textFontFace, ls.textFontSize);
    ls.pageFont = MakeFont(dc, ls.pageFontDefault, ls.pageFontFace, ls.pageFontSize);
    // Keeps the user from changing anything in the main window while Print_AbortProc dispatches
    // messages. Print_EndJob enables it again.
    if (App_MainWindow() != 0) Win_EnableWindow(App_MainWindow(), false);
    // A missing abort dialog is only a warning, and the job goes on without it.
    if (!Print_AbortDialog(App_MainWindow(), listing)) Msg_Print(MSGF_WARNING, MSG_NO_ABORT);
    // GDI wants the abort procedure set before StartDoc, which Print_StartPage calls next.
    SetAbortProc(dc, Print_AbortProc);
    if (!Print_StartPage(palette, source, true, listing)) {
        Print_EndJob(false);
        return false;
    }
    return true;
}

// Starts a page, as the first of a document or after ending the one before. It lays the page out
// anew each time, so changed settings take effect on the next page. On false the job is still open
// and the caller has to end it.
bool Print_StartPage(HGDIOBJ, const RECT* source, bool startDocument, bool listing)
{
    ListingSettings& ls = List_Settings();
    HDC dc = ls.printerDC;
    if (dc == nullptr) return false;
    // The layout measures header and footer in the selected font, so the page font has to be in
    // place first. The text font follows for the line height.
    SelectObject(dc, ls.pageFont);
    Print_ComputePageLayout(source, nullptr, dc, listing, &s_print.layout);
    const PrintPageLayout& l = s_print.layout;
    SelectObject(dc, ls.textFont);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ls.printerLineHeight = tm.tmHeight + tm.tmExternalLeading;
    // Keeps the division below from failing if the font reports no height.
    if (ls.printerLineHeight <= 0) ls.printerLineHeight = 1;
    // An area 6000 high with lines of 100 holds 60 lines; a page length of 50 would cut that to
    // 50, while one of 80 would change nothing.
    ls.linesPerPage = (l.margin.bottom - l.margin.top) / ls.printerLineHeight;
    if (ls.pageLength > 0 && ls.linesPerPage > ls.pageLength) ls.linesPerPage = ls.pageLength;
    // For a listing the picture rectangle equals the margins, so this is the full text area.
    ls.textRect = l.picture;
    // The bounds announced to the driver are widened beyond the margins where a header or footer
    // stands outside them.
    RECT bounds = l.margin;
    if (ls.header[0] != '\0' && l.header.top < bounds.top) bounds.top = l.header.top;
    if (ls.footer[0] != '\0' && l.footer.bottom > bounds.bottom) bounds.bottom = l.footer.bottom;
    Escape(dc, SET_BOUNDS, sizeof bounds, &bounds, nullptr);
    // Copies are requested for pictures only. If the driver refuses, the user is told and the job
    // goes on.
    if (!listing && ls.copies > 1) {
        int32_t copies = ls.copies;
        if (Escape(dc, SETCOPYCOUNT, sizeof copies, &copies, nullptr) <= 0)
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_COPIES);
    }
    bool ok;
    if (startDocument) {
        char caption[128];
        std::snprintf(caption, sizeof caption, "%s", App_Caption());
        DOCINFO doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = caption;
        // An empty file name is passed as null, for which OutputWritable tests the default output.
        // It runs first, so no document is begun when the pages cannot be written.
        doc.lpszOutput = ls.outputFile[0] != '\0' ? ls.outputFile : nullptr;
        ok = OutputWritable(doc.lpszOutput) && StartDoc(dc, &doc) > 0;
    } else {
        ok = EndPage(dc) > 0;
    }
    if (ok) ok = StartPage(dc) > 0;
    if (!ok) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_PRINT);
        return false;
    }
    // Drawn before the clip region is set, as clipping to the picture would cut off the texts in
    // the margins.
    DrawHeaderFooter(dc, l);
    if (!listing) ls.destination = l.picture;
    if (!listing && !ls.screenResolution) {
        POINT scale{0, 0};
        RECT clip = l.picture;
        // The driver reports its scaling as powers of two, and clip regions count in device units:
        // with a factor of 1 an edge at 4800 becomes 2400.
        if (Escape(dc, GETSCALINGFACTOR, 0, nullptr, &scale) > 0) {
            clip.left >>= scale.x;
            clip.right >>= scale.x;
            clip.top >>= scale.y;
            clip.bottom >>= scale.y;
        }
        HRGN rgn = CreateRectRgnIndirect(&clip);
        SelectClipRgn(dc, rgn);
        // SelectClipRgn works on a copy of the region, so the region can be deleted at once.
        DeleteObject(rgn);
    }
    ls.pageLineCounter = 0;
    return true;
}

// Narrows the open page to one part of the picture, setting both the drawing destination and the
// clip region to the share that sub takes of source. It starts no page and returns false when no
// job is open.
bool Print_ClipToPage(const RECT* source, const RECT* sub)
{
    HDC dc = List_Settings().printerDC;
    if (dc == nullptr) return false;
    Print_ComputePageLayout(source, sub, dc, false, &s_print.layout);
    List_Settings().destination = s_print.layout.picture;
    POINT scale{0, 0};
    RECT clip = s_print.layout.picture;
    if (Escape(dc, GETSCALINGFACTOR, 0, nullptr, &scale) > 0) {
        clip.left >>= scale.x;
        clip.right >>= scale.x;
        clip.top >>= scale.y;
        clip.bottom >>= scale.y;
    }
    HRGN rgn = CreateRectRgnIndirect(&clip);
    SelectClipRgn(dc, rgn);
    DeleteObject(rgn);
    return true;
}

// Ends the document, or drops it when endDocument is false, and releases all that Print_BeginJob
// acquired. It can be called without an open job: it then just closes the abort dialog and enables
// the main window.
void Print_EndJob(bool endDocument)
{
    ListingSettings& ls = List_Settings();
    HDC dc = ls.printerDC;
    // A null region removes the clipping altogether.
    if (dc != nullptr && ls.resetClipping) SelectClipRgn(dc, nullptr);
    if (dc != nullptr && endDocument) {
        // EndDoc is tried only if the last page ended properly.
        if (EndPage(dc) < 0 || EndDoc(dc) < 0) {
            // The last page could not be written: the job is dropped rather than left half-made.
            AbortDoc(dc);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_PRINT);
        }
    } else if (dc != nullptr) {
        AbortDoc(dc);
    }
    if (s_print.abortDialog != 0) Win_DestroyWindow(s_print.abortDialog);
    s_print.abortDialog = 0;
    if (App_MainWindow() != 0) Win_EnableWindow(App_MainWindow(), true);
    if (dc != nullptr) {
        HGDIOBJ stock = GetStockObject(SYSTEM_FIXED_FONT);
        // GDI does not delete a font that is selected in a device context, so the stock font takes
        // its place first.
        SelectObject(dc, stock);
        if (ls.pageFont != nullptr && ls.pageFont != stock) DeleteObject(ls.pageFont);
        // Both fonts may be the same object or the shared stock font; the comparisons prevent a
        // second delete and leave the stock font alone.
        if (ls.textFont != nullptr && ls.textFont != ls.pageFont && ls.textFont != stock) DeleteObject(ls.textFont);
        ls.pageFont = ls.textFont = nullptr;
        DeleteDC(dc);
        ls.printerDC = nullptr;
    }
}

// Called by GDI during the job to keep the program responding. It empties the message queue and
// returns FALSE once the user has cancelled, which tells GDI to stop. The loop ends as soon as the
// flag is set, leaving later messages in the queue.
int32_t Print_AbortProc(HDC, int)
{
    MSG m;
    while (!List_Settings().abortFlag && Win_PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // The dialog gets its messages first so that its keys, such as Tab and Esc, work; a
        // message it has used must not be dispatched again.
        if (s_print.abortDialog != 0 && Win_IsDialogMessage(s_print.abortDialog, &m)) continue;
        Win_TranslateMessage(&m);
        Win_DispatchMessage(&m);
    }
    return List_Settings().abortFlag ? FALSE : TRUE;
}

// Opens the abort dialog, or closes it when one is already open. Closing is posted, so the window
// is still there when this returns. False means only that no dialog could be created.
bool Print_AbortDialog(HWND owner, bool listing)
{
    if (s_print.abortDialog != 0) {
        Win_PostMessage(s_print.abortDialog, WM_CLOSE, 0, 0);
        return true;
    }
    // Must be set before the dialog is created, because WM_INITDIALOG arrives during creation and
    // reads it.
    s_print.abortListing = listing;
    s_print.abortDialog =
        Win_CreateDialog(owner, Res_FindDialog(listing ? DLG_ABORT_LIST : DLG_ABORT_PRINT), AbortDlgProc, 0);
    if (s_print.abortDialog == 0) {
        Msg_Print(MSGF_ERROR | MSGF_SYSTEM_BOX, MSG_NO_DIALOG);
        return false;
    }
    Win_ShowWindow(s_print.abortDialog, SW_SHOW);
    Win_UpdateWindow(s_print.abortDialog);
    return true;
}

HWND Print_AbortWindow() { return s_print.abortDialog; }

void Print_InstallListingHooks()
{
    // Static, so that the table stays valid after this function returns.
    static const ListPrinterHooks hooks{ListBeginJob, ListStartPage, ListPrintLine, ListEndJob};
    List_SetPrinterHooks(&hooks);
    List_SetAbortHooks(AbortCheck, AbortPoll);
}

namespace {

HDC PicGetPrinterDC() { return Print_GetPrinterDC(); }
void PicDeleteDC(HDC dc) { Print_DeleteDC(dc); }
// Adapts the layout to the picture module's own structure. The five rectangles are passed by
// position, so their order must match its declaration.
bool PicComputePageLayout(const RECT* source, const RECT* sub, HDC dc, PicPageLayout* out)
{
    PrintPageLayout l{};
    if (!Print_ComputePageLayout(source, sub, dc, false, &l)) return false;
    *out = PicPageLayout{l.page, l.margin, l.picture, l.header, l.footer};
    return true;
}
// Fixes the listing flag to false, which gives picture jobs their scaling, copies and clipping.
bool PicBeginJob(const RECT* source, HGDIOBJ palette) { return Print_BeginJob(source, palette, false); }
void PicEndJob(bool endDocument) { Print_EndJob(endDocument); }
bool PicClipToPage(const RECT* source, const RECT* sub) { return Print_ClipToPage(source, sub); }
void PicPageSetup(HWND owner) { Print_PageSetupCmd(owner); }
void PicPrinterSetup(HWND owner) { Print_SetupCmd(owner); }

}  // namespace

void Print_InstallPictureHooks()
{
    static const PicPrintHooks hooks{PicGetPrinterDC, PicDeleteDC,   PicComputePageLayout, PicBeginJob,
                                     PicEndJob,       PicClipToPage, PicPageSetup,         PicPrinterSetup};
    Pic_SetPrintHooks(&hooks);
}

void Print_Reset()
{
    // The dialog is destroyed before the state is cleared, since clearing would lose its handle.
    // The printer choice is forgotten as well, but the listing settings are not touched.
    if (s_print.abortDialog != 0 && Win_IsWindow(s_print.abortDialog)) Win_DestroyWindow(s_print.abortDialog);
    s_print = PrintingState{};
}

namespace {

constexpr int32_t DLG_PAGE_SETUP = 156, BTN_RESET = 12504, BTN_PERMANENT = 12509, MSG_RESET_ASK = 15096;
constexpr int32_t ID_HEADER = 11001, ID_FOOTER = 11002, ID_TOP = 11003, ID_BOTTOM = 11004, ID_LEFT = 11005,
                  ID_RIGHT = 11006, ID_HEIGHT = 11007, ID_WIDTH = 11008, ID_RENDER = 11009, ID_PEN = 11010;
// Each alignment group is three ids in a row, 14003 to 14005 and 14006 to 14008. The middle button
// has no name and is reached as the first id plus 1.
constexpr int32_t ID_FILL = 14001, ID_CUSTOM = 14002, ID_VERT_TOP = 14003, ID_VERT_BOTTOM = 14005, ID_HORZ_LEFT = 14006,
                  ID_HORZ_RIGHT = 14008;
constexpr int32_t ID_PAGE_DEFAULT = 14009, ID_PAGE_OTHER = 14010, ID_TEXT_DEFAULT = 14011, ID_TEXT_OTHER = 14012;
constexpr int32_t ID_PAGE_FACE = 19523, ID_TEXT_FACE = 19524, ID_PAGE_SIZE = 19525, ID_TEXT_SIZE = 19526;
constexpr int32_t ID_HEIGHT_LABEL = 17001, ID_WIDTH_LABEL = 17002, ID_PAGE_SIZE_LABEL = 17005,
                  ID_TEXT_SIZE_LABEL = 17006;
// The first of seven ids in a row, 13001 to 13007. The arrays in InitPageSetup and
// Print_ReadPageSetupFields must keep this same order.
constexpr int32_t ID_CHECKS = 13001;  // aspect, integer, border, swap, transparent, monochrome, reset clipping
// Upper limit of margins and custom sizes; it still fits the float fields they are stored in.
constexpr double REAL_LIMIT = 9.99e30;
// Radio values of the positions: top/left 1, centre 0, bottom/right 2, in the buttons' order.
const uint8_t kPositionOfButton[3] = {1, 0, 2};

void EnableIds(HWND dlg, std::initializer_list<int32_t> ids, bool on)
{
    for (int32_t id : ids) Win_EnableWindow(Win_GetDlgItem(dlg, id), on);
}

// Enables the size and font fields according to the radio buttons, so those must be set before
// this is called. It runs at the start and after each click on one of these buttons.
void EnableGroups(HWND dlg)
{
    const bool custom = Win_IsDlgButtonChecked(dlg, ID_CUSTOM) != 0;
    EnableIds(dlg, {ID_HEIGHT, ID_WIDTH, ID_HEIGHT_LABEL, ID_WIDTH_LABEL}, custom);
    const bool pageOther = Win_IsDlgButtonChecked(dlg, ID_PAGE_OTHER) != 0;
    EnableIds(dlg, {ID_PAGE_FACE, ID_PAGE_SIZE, ID_PAGE_SIZE_LABEL}, pageOther);
    const bool textOther = Win_IsDlgButtonChecked(dlg, ID_TEXT_OTHER) != 0;
    EnableIds(dlg, {ID_TEXT_FACE, ID_TEXT_SIZE, ID_TEXT_SIZE_LABEL}, textOther);
}

// Refills a size box for one face. The size is written last because resetting the box also clears
// its text: a size of 10 shows as " 10 ". It need not be among the listed sizes.
void FillSizes(HWND dlg, HDC dc, int32_t sizeId, const char* face, int32_t size)
{
    HWND combo = Win_GetDlgItem(dlg, sizeId);
    Win_SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EnumFontFamilies(dc, face, App_FillFontCombo, static_cast<intptr_t>(combo));
    char text[16];
    std::snprintf(text, sizeof text, "%3i ", static_cast<int>(size));
    Win_SetWindowText(combo, text);
}

// Fills the dialog from the live listing settings, which change only when the fields are read back
// with storing on, so Cancel needs no undo.
void InitPageSetup(HWND dlg)
{
    const ListingSettings& ls = List_Settings();
    Dlg_InitPlacement(dlg, 0, 0);
    Win_SetDlgItemText(dlg, ID_HEADER, ls.header);
    Win_SetDlgItemText(dlg, ID_FOOTER, ls.footer);
    Dlg_SetReal(dlg, ID_TOP, ls.topMargin, 10, 7);
    Dlg_SetReal(dlg, ID_BOTTOM, ls.bottomMargin, 10, 7);
    Dlg_SetReal(dlg, ID_LEFT, ls.leftMargin, 10, 7);
    Dlg_SetReal(dlg, ID_RIGHT, ls.rightMargin, 10, 7);
    Dlg_SetReal(dlg, ID_HEIGHT, ls.customHeight, 10, 7);
    Dlg_SetReal(dlg, ID_WIDTH, ls.customWidth, 10, 7);
    Dlg_SetReal(dlg, ID_RENDER, ls.renderScale, 10, 7);
    Dlg_SetInt(dlg, ID_PEN, ls.penScale);
    Win_CheckRadioButton(dlg, ID_FILL, ID_CUSTOM, ls.fillMargins ? ID_FILL : ID_CUSTOM);
    // The reverse of kPositionOfButton: value 1 selects the first button, 2 the last, and anything
    // else the centre one.
    const int32_t vert = ls.vertPosition == 1 ? 0 : ls.vertPosition == 2 ? 2 : 1;
    const int32_t horz = ls.horzPosition == 1 ? 0 : ls.horzPosition == 2 ? 2 : 1;
    Win_CheckRadioButton(dlg, ID_VERT_TOP, ID_VERT_BOTTOM, ID_VERT_TOP + vert);
    Win_CheckRadioButton(dlg, ID_HORZ_LEFT, ID_HORZ_RIGHT, ID_HORZ_LEFT + horz);
    const bool checks[7] = {ls.keepAspect,      ls.integerScaling, ls.drawBorder,   ls.swapBlackWhite,
                            ls.transparentBack, ls.monochrome,     ls.resetClipping};
    for (int32_t i = 0; i < 7; ++i) Win_CheckDlgButton(dlg, ID_CHECKS + i, checks[i] ? 1 : 0);
    Win_CheckRadioButton(dlg, ID_PAGE_DEFAULT, ID_PAGE_OTHER, ls.pageFontDefault ? ID_PAGE_DEFAULT : ID_PAGE_OTHER);
    Win_CheckRadioButton(dlg, ID_TEXT_DEFAULT, ID_TEXT_OTHER, ls.textFontDefault ? ID_TEXT_DEFAULT : ID_TEXT_OTHER);
    // The font lists come from the printer, as its fonts are the ones that count. Without a
    // printer they stay empty, and the rest of the dialog still works.
    if (HDC dc = Print_GetPrinterDC()) {
        EnumFontFamilies(dc, nullptr, App_FillFontCombo, static_cast<intptr_t>(Win_GetDlgItem(dlg, ID_PAGE_FACE)));
        EnumFontFamilies(dc, nullptr, App_FillFontCombo, static_cast<intptr_t>(Win_GetDlgItem(dlg, ID_TEXT_FACE)));
        Win_SetWindowText(Win_GetDlgItem(dlg, ID_PAGE_FACE), ls.pageFontFace);
        Win_SetWindowText(Win_GetDlgItem(dlg, ID_TEXT_FACE), ls.textFontFace);
        FillSizes(dlg, dc, ID_PAGE_SIZE, ls.pageFontFace, ls.pageFontSize);
        FillSizes(dlg, dc, ID_TEXT_SIZE, ls.textFontFace, ls.textFontSize);
        Print_DeleteDC(dc);
    }
    EnableGroups(dlg);
}

void FaceChanged(HWND dlg, int32_t faceId)
{
    HWND combo = Win_GetDlgItem(dlg, faceId);
    // When CBN_SELCHANGE arrives the box's text is still the old one, so the new face is fetched
    // from the list by its index. With nothing selected the face is empty.
    const intptr_t sel = Win_SendMessage(combo, CB_GETCURSEL, 0, 0);
    char face[LF_FACESIZE] = {};
    if (sel >= 0) Win_SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(face));
    Win_SetWindowText(combo, face);
    const int32_t sizeId = faceId == ID_PAGE_FACE ? ID_PAGE_SIZE : ID_TEXT_SIZE;
    char shown[16] = {};
    // The size shown is read before FillSizes clears the box, so the user's size survives a change
    // of face.
    Win_GetWindowText(Win_GetDlgItem(dlg, sizeId), shown, sizeof shown);
    if (HDC dc = Print_GetPrinterDC()) {
        FillSizes(dlg, dc, sizeId, face, std::atoi(shown));
        Print_DeleteDC(dc);
    }
}

// Handles the page setup dialog. OK and the permanent button close it only after all fields were
// accepted; otherwise it stays open at the refused field.
intptr_t PageSetupDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitPageSetup(dlg); return TRUE;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return TRUE;
    case WM_DLG_FIELD_LEFT:
        // Leaving a field only checks the values and stores nothing. When the focus has gone
        // outside the dialog the check is skipped, so no message appears just because the user
        // changed windows.
        if (Dlg_FocusInside(dlg)) Print_ReadPageSetupFields(dlg, false);
        return TRUE;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDOK:
            if (Print_ReadPageSetupFields(dlg, true)) Win_EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return TRUE;
        case BTN_RESET:
            if (Msg_Ask(MB_YESNO, MSG_RESET_ASK) == 1) {
                char section[PREF_CAPTION_SIZE + 2];
                Pref_PageSectionName(section);
                // The null key removes the whole section. This has to come before the read below,
                // which would otherwise find the saved values again.
                Ini_WriteString(section, nullptr, nullptr, Pref_IniPath());
                PageSetupSettings page{};
                Pref_ReadPageSetup(&page, true, false);
                Print_SettingsFromPageSetup(page);
                Win_EndDialog(dlg, BTN_RESET);
            }
            return TRUE;
        case BTN_PERMANENT:
            if (Print_ReadPageSetupFields(dlg, true)) {
                PageSetupSettings page{};
                // The record is read first and then overwritten with the settings, so fields that
                // Print_SettingsToPageSetup does not set are written back as they were read.
                Pref_ReadPageSetup(&page, true, false);
                Print_SettingsToPageSetup(&page);
                Pref_WritePageSetup(&page);
                Win_EndDialog(dlg, BTN_PERMANENT);
            }
            return TRUE;
        case ID_FILL:
        case ID_CUSTOM:
        case ID_PAGE_DEFAULT:
        case ID_PAGE_OTHER:
        case ID_TEXT_DEFAULT:
        case ID_TEXT_OTHER: EnableGroups(dlg); return TRUE;
        case ID_PAGE_FACE:
        case ID_TEXT_FACE:
            if (HIWORD(w) == CBN_SELCHANGE) FaceChanged(dlg, id);
            return TRUE;
        default: Dlg_DefaultHandler(dlg, w, l); return TRUE;
        }
    }
    default: return FALSE;
    }
}

// Reads a typed or chosen face name when the "other font" button is on. Otherwise it returns true
// and leaves face as the caller set it. A name of spaces only is reported, gets the focus back and
// yields false.
bool ReadFace(HWND dlg, int32_t otherId, int32_t faceId, char* face)
{
    if (!Win_IsDlgButtonChecked(dlg, otherId)) return true;
    char text[LF_FACESIZE] = {};
    Dlg_GetText(dlg, faceId, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p == '\0') {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLANK_FIELD);
        Dlg_RequestFocus(dlg, faceId);
        return false;
    }
    // Writes up to 31 characters and a terminator, so face must have room for 32 bytes.
    std::snprintf(face, 32, "%.31s", text);
    return true;
}

}  // namespace

intptr_t Print_PageSetupCmd(HWND owner) { return Dlg_Modal(owner, DLG_PAGE_SETUP, PageSetupDlgProc); }

// Checks the fields into local variables and writes the settings only after the last check has
// passed, so a refused field leaves them wholly unchanged. With store false it stops after the
// number checks.
bool Print_ReadPageSetupFields(HWND dlg, bool store)
{
    double margins[4];
    const int32_t marginIds[4] = {ID_TOP, ID_BOTTOM, ID_LEFT, ID_RIGHT};
    for (int32_t i = 0; i < 4; ++i)
        if (!Dlg_GetRealInRange(0, REAL_LIMIT, dlg, marginIds[i], &margins[i])) return false;
    const bool fill = Win_IsDlgButtonChecked(dlg, ID_FILL) != 0;
    // With the full page chosen the size fields are disabled and not read, and a size of 1 by 1 is
    // stored.
    double height = 1.0, width = 1.0;
    if (!fill) {
        if (!Dlg_GetRealInRange(0, REAL_LIMIT, dlg, ID_HEIGHT, &height)) return false;
        if (!Dlg_GetRealInRange(0, REAL_LIMIT, dlg, ID_WIDTH, &width)) return false;
    }
    int32_t pageSize = 0, textSize = 0, pen = 0;
    double render = 0;
    if (!Dlg_GetIntInRange(1, 32767, dlg, ID_PAGE_SIZE, &pageSize)) return false;
    if (!Dlg_GetIntInRange(1, 32767, dlg, ID_TEXT_SIZE, &textSize)) return false;
    if (!Dlg_GetIntInRange(1, 255, dlg, ID_PEN, &pen)) return false;
    if (!Dlg_GetRealInRange(0, 100, dlg, ID_RENDER, &render)) return false;
    // Blank face names are tested only below, when storing, so merely leaving a field does not
    // complain about them.
    if (!store) return true;

    char pageFace[32], textFace[32];
    ListingSettings& ls = List_Settings();
    // Starting from the current names keeps a face remembered while its default button is on, as
    // ReadFace then changes nothing.
    std::snprintf(pageFace, sizeof pageFace, "%s", ls.pageFontFace);
    std::snprintf(textFace, sizeof textFace, "%s", ls.textFontFace);
    if (!ReadFace(dlg, ID_PAGE_OTHER, ID_PAGE_FACE, pageFace)) return false;
    if (!ReadFace(dlg, ID_TEXT_OTHER, ID_TEXT_FACE, textFace)) return false;
    ls.pageFontSize = pageSize;
    std::snprintf(ls.pageFontFace, sizeof ls.pageFontFace, "%s", pageFace);
    ls.pageFontDefault = Win_IsDlgButtonChecked(dlg, ID_PAGE_DEFAULT) != 0;
    ls.textFontSize = textSize;
    std::snprintf(ls.textFontFace, sizeof ls.textFontFace, "%s", textFace);
    ls.textFontDefault = Win_IsDlgButtonChecked(dlg, ID_TEXT_DEFAULT) != 0;
    ls.penScale = pen;
    ls.renderScale = static_cast<float>(render);
    Dlg_GetText(dlg, ID_HEADER, ls.header, sizeof ls.header);
    // A text of blanks only becomes empty, because layout and drawing decide by the first
    // character whether there is a header at all. The footer follows the same rule.
    if (Dlg_IsBlank(dlg, ID_HEADER)) ls.header[0] = '\0';
    Dlg_GetText(dlg, ID_FOOTER, ls.footer, sizeof ls.footer);
    if (Dlg_IsBlank(dlg, ID_FOOTER)) ls.footer[0] = '\0';
    ls.fillMargins = fill;
    // The button's index selects the stored value: top gives 1, centre 0 and bottom 2.
    ls.vertPosition = kPositionOfButton[Dlg_GetRadio(dlg, ID_VERT_TOP, ID_VERT_BOTTOM, 1)];
    ls.horzPosition = kPositionOfButton[Dlg_GetRadio(dlg, ID_HORZ_LEFT, ID_HORZ_RIGHT, 1)];
    ls.customWidth = static_cast<float>(width);
    ls.customHeight = static_cast<float>(height);
    ls.topMargin = static_cast<float>(margins[0]);
    ls.bottomMargin = static_cast<float>(margins[1]);
    ls.leftMargin = static_cast<float>(margins[2]);
    ls.rightMargin = static_cast<float>(margins[3]);
    // Pointers to the settings in the order of the check box ids, matching the array in
    // InitPageSetup. A swap in just one of them would exchange two options each time the dialog is
    // confirmed.
    bool* checks[7] = {&ls.keepAspect,      &ls.integerScaling, &ls.drawBorder,   &ls.swapBlackWhite,
                       &ls.transparentBack, &ls.monochrome,     &ls.resetClipping};
    for (int32_t i = 0; i < 7; ++i) *checks[i] = Win_IsDlgButtonChecked(dlg, ID_CHECKS + i) != 0;
    return true;
}
