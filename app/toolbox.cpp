// The toolbox library reader and the toolbox window.
#include "app/toolbox.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_status.h"
#include "app/preferences.h"
#include "app/toolbars.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "entities/materials/matl_messages.h"
#include "input/dialog_runner.h"
#include "input/program_file.h"
#include "platform/gdi/dib.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "views/anim_store.h"
#include "views/view_windows.h"

namespace {

// Reads a library file whole into memory and runs a floating window whose owner-drawn buttons come
// from one page of it at a time. Toolbox_Command opens the library before it creates the dialog,
// because the dialog procedure already needs the page title and entries when it starts. A press on
// a button then either reloads the window with another page or plays the entry's text. Page and
// picture data are cut out of the bytes in s_box.file by offset and checked before use. The
// functions share the single s_box, and its entry count must be set before a page can be located,
// since the page size depends on it.
constexpr int32_t MSG_NO_TOOLBOX = 10311;
constexpr int32_t TOOLBOX_DIALOG = 37;
// Indexes into s_box.standard. Below them, 0 to 3 stand for the states of an entry button and 4 to
// 7 for those of the Back button, as DrawItem picks them.
constexpr int32_t NO_PICTURE = 9, BACK_PICTURE = 8;
constexpr int32_t STRETCH_MARGIN = 3;  // a picture this close to the button size is fitted into it
// 960 is 0x3C0: its low four bits are zero, so the id survives the 0xFFF0 mask applied in
// WM_SYSCOMMAND. A new id for this item must keep that property.
constexpr int32_t ALWAYS_ON_TOP = 960;
constexpr int64_t TOOLBOX_MAX_FILE = 64 * 1024 * 1024;  // a library is small; larger is not one
constexpr size_t BMP_FILE_HEADER = 14, BMP_INFO_HEADER = 40;

// A decoded bitmap; pic may be drawn only while present is true.
struct Picture {
    bool present = false;
    DibPicture pic;
};

// The library, the page on show and the way back from it. history[depth] is the page last loaded
// and history[0] is page 0, so depth 0 means there is nothing to go back to.
struct ToolboxState {
    std::vector<uint8_t> file;  // the library's bytes
    int32_t entries = 0;        // N
    Picture standard[TOOLBOX_STANDARD_BITMAPS];
    ToolboxPageHeader pageHeader{};
    ToolboxEntryRecord page[TOOLBOX_MAX_ENTRIES] = {};
    Picture pictures[TOOLBOX_MAX_ENTRIES];
    // True only after ReadPage has accepted a whole page; while it is false the entry buttons are
    // hidden and presses on them are ignored.
    bool loaded = false;
    int32_t history[TOOLBOX_HISTORY] = {};
    int32_t depth = 0;
    HWND window = 0;
    HWND lostActivation = 0;
    int32_t helpShown = 0;  // button index + 1
};
ToolboxState s_box;

// True when a NUL lies inside the fixed-width field, so that it can be read as a C string without
// running into the next field.
bool Terminated(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

// The BMP file image at offset: header, info header and bits all inside the file.
bool LoadBitmap(uint32_t offset, Picture* out)
{
    // Cleared first, so that each failing return below leaves the picture marked absent.
    out->present = false;
    const uint64_t size = s_box.file.size();
    // The sum is made in 64 bits because the offset comes from the file: 0xFFFFFFF0 + 54 would
    // wrap to 38 in 32 bits and pass the test.
    if (offset == 0 || static_cast<uint64_t>(offset) + BMP_FILE_HEADER + BMP_INFO_HEADER > size) return false;
    const uint8_t* p = s_box.file.data() + offset;
    if (p[0] != 'B' || p[1] != 'M') return false;
    uint32_t total = 0, bits = 0;
    // Copied rather than read through a pointer, since an offset in the file need not be aligned.
    // Byte 2 of a BMP holds its total size, byte 10 the offset of its pixel bits.
    std::memcpy(&total, p + 2, 4);
    std::memcpy(&bits, p + 10, 4);
    if (total < BMP_FILE_HEADER + BMP_INFO_HEADER || static_cast<uint64_t>(offset) + total > size) return false;
    // The pixel bits must start after both headers, at 54 or later, and before the end of the
    // image.
    if (bits < BMP_FILE_HEADER + BMP_INFO_HEADER || bits >= total) return false;
    // The decoder starts at the info header, so the length and the bits offset both shrink by the
    // 14 bytes of the file header: bits at 54 become bits at 40.
    if (!Dib_DecodePacked(p + BMP_FILE_HEADER, total - BMP_FILE_HEADER, bits - BMP_FILE_HEADER, &out->pic))
        return false;
    out->present = true;
    return true;
}

// The distance in the file from one page to the next. Pages have no index of their own, so a wrong
// entry count would misplace every page but the first.
uint64_t PageSize()
{
    return static_cast<uint64_t>(s_box.entries) * sizeof(ToolboxEntryRecord) + sizeof(ToolboxPageHeader);
}

// Reads page number into the current page; false leaves no entries.
bool ReadPage(int32_t number)
{
    // The old page is cleared before anything is checked. The new one is built in locals and
    // copied to s_box at the end, so a damaged page never shows in part.
    s_box.loaded = false;
    std::memset(s_box.page, 0, sizeof s_box.page);
    for (Picture& p : s_box.pictures) p = Picture{};
    if (number < 0) return false;
    // Page n starts n page sizes after the file header, and the test below wants the whole page
    // inside the file. 64-bit arithmetic keeps a large page number from wrapping.
    const uint64_t at = sizeof(ToolboxFileHeader) + static_cast<uint64_t>(number) * PageSize();
    if (at + PageSize() > s_box.file.size()) return false;
    ToolboxPageHeader header;
    std::memcpy(&header, s_box.file.data() + at, sizeof header);
    if (!Terminated(header.title, sizeof header.title)) return false;
    ToolboxEntryRecord entries[TOOLBOX_MAX_ENTRIES] = {};
    // This cannot overrun the local array, because Toolbox_OpenData refuses a count above
    // TOOLBOX_MAX_ENTRIES.
    std::memcpy(entries, s_box.file.data() + at + sizeof header,
                static_cast<size_t>(s_box.entries) * sizeof entries[0]);
    Picture pictures[TOOLBOX_MAX_ENTRIES];
    for (int32_t i = 0; i < s_box.entries; i++) {
        ToolboxEntryRecord& e = entries[i];
        // Kind 0 is an empty slot; the rest of its record is not checked and its button stays
        // hidden.
        if (e.kind == 0) continue;
        // Kind 1 opens a page and kind 2 plays a text. Both text fields must be terminated for
        // either kind.
        if (e.kind > 2 || !Terminated(e.program, sizeof e.program) || !Terminated(e.help, sizeof e.help)) return false;
        // A used entry must have a readable picture: offset 0 or one bad bitmap refuses the whole
        // page.
        if (!LoadBitmap(e.bitmapOffset, &pictures[i])) return false;
    }
    s_box.pageHeader = header;
    std::memcpy(s_box.page, entries, sizeof entries);
    for (int32_t i = 0; i < s_box.entries; i++) s_box.pictures[i] = std::move(pictures[i]);
    s_box.loaded = true;
    return true;
}

// Sets the buttons in three columns, row by row, and sizes the window round them. Button 4 goes to
// column 1, row 1, which is x 41, y 38.
void LayOut(HWND dlg)
{
    for (int32_t k = 0; k < TOOLBOX_MAX_ENTRIES; k++) {
        HWND b = Win_GetDlgItem(dlg, TOOLBOX_FIRST_BUTTON + k);
        if (b != 0)
            Win_SetWindowPos(b, 0, (k % 3) * TOOLBOX_BUTTON_WIDTH, (k / 3) * TOOLBOX_BUTTON_HEIGHT,
                             TOOLBOX_BUTTON_WIDTH, TOOLBOX_BUTTON_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Rounds up to whole rows: 7 entries give 6 / 3 + 1 = 3 rows, so Back lies at y 114 and the
    // window is 114 + 19 = 133 high.
    const int32_t rows = (s_box.entries - 1) / 3 + 1;
    HWND back = Win_GetDlgItem(dlg, TOOLBOX_BACK_BUTTON);
    if (back != 0)
        Win_SetWindowPos(back, 0, 0, rows * TOOLBOX_BUTTON_HEIGHT, TOOLBOX_BACK_WIDTH, TOOLBOX_BACK_HEIGHT,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    Win_GetWindowRect(dlg, &r);
    Win_SetWindowPos(dlg, 0, r.left, r.top, TOOLBOX_BACK_WIDTH, rows * TOOLBOX_BUTTON_HEIGHT + TOOLBOX_BACK_HEIGHT,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes the page of the open window; page -1 goes back. The old page is freed first, so when the
// new one is refused the entry buttons are hidden rather than left showing stale entries.
void Reload(HWND dlg, int32_t page)
{
    Toolbox_Free(false);
    Toolbox_LoadPage(dlg, page);
    Toolbox_ShowButtons();
    Win_InvalidateRect(dlg, nullptr, true);
}

void PlayEntry(int32_t k)
{
    char text[sizeof s_box.page[0].program];
    // The text is copied so that it stays valid even if the page in s_box is replaced while it
    // plays.
    std::memcpy(text, s_box.page[k].program, sizeof text);
    text[sizeof text - 1] = '\0';
    // While a command runs, the active window is given the activation again, unless it is the
    // toolbox itself; otherwise the main window gets it. This must come before Prg_Load, so that
    // the text starts with that window active.
    HWND dialog = Cmd_CommandRunning() ? Win_GetActiveWindow() : 0;
    if (dialog != 0 && dialog != s_box.window && Win_IsWindow(dialog)) Win_SetActiveWindow(dialog);
    else Win_SetActiveWindow(App_MainWindow());
    s_box.lostActivation = 0;
    Prg_Load(1, text);
}

// An owner-drawn entry or Back button: the frame of its state when the library has that standard
// bitmap, then its picture centred (or fitted when it nearly fills the button).
void DrawItem(const DRAWITEMSTRUCT& d)
{
    if ((d.itemState & ODS_DISABLED) != 0) return;
    const bool pressed = (d.itemState & ODS_SELECTED) != 0, focused = (d.itemState & ODS_FOCUS) != 0;
    int32_t state = 0;
    const Picture* picture = nullptr;
    if (d.CtlID == static_cast<UINT>(TOOLBOX_BACK_BUTTON)) {
        // 4 is the plain state, 5 pressed, 6 focused and 7 both; entry buttons below use 0 to 3 in
        // the same order.
        state = s_box.depth == 0 ? NO_PICTURE : pressed && focused ? 7 : pressed ? 5 : focused ? 6 : 4;
        picture = &s_box.standard[BACK_PICTURE];
    } else {
        const int32_t k = static_cast<int32_t>(d.CtlID) - TOOLBOX_FIRST_BUTTON;
        if (k < 0 || k >= TOOLBOX_MAX_ENTRIES) return;
        state = pressed && focused ? 3 : pressed ? 1 : focused ? 2 : 0;
        picture = s_box.pictures[k].present ? &s_box.pictures[k] : &s_box.standard[NO_PICTURE];
    }
    const int32_t w = d.rcItem.right - d.rcItem.left, h = d.rcItem.bottom - d.rcItem.top;
    // The state's bitmap serves as a switch here: its pixels are not drawn, its presence lets the
    // frame be drawn in code. Focus adds a second, sunken frame two pixels further in.
    if (s_box.standard[state].present) {
        Toolbar_DrawFrame(d.hDC, d.rcItem.left, d.rcItem.top, w, h, pressed);
        if (focused) Toolbar_DrawFrame(d.hDC, d.rcItem.left + 2, d.rcItem.top + 2, w - 4, h - 4, true);
    }
    if (picture == nullptr || !picture->present) return;
    const DibPicture& pic = picture->pic;
    // A pressed button's picture moves one pixel right and down.
    const int32_t shift = pressed ? 1 : 0;
    // On a 41 x 38 button a picture wider than 38 or higher than 35 is scaled to 35 x 32, without
    // keeping its proportions. One of 32 x 32 is centred at (4, 3) in its own size.
    if (pic.width > w - STRETCH_MARGIN || pic.height > h - STRETCH_MARGIN) {
        Dib_Draw(d.hDC, d.rcItem.left + STRETCH_MARGIN + shift, d.rcItem.top + STRETCH_MARGIN + shift,
                 w - 2 * STRETCH_MARGIN, h - 2 * STRETCH_MARGIN, pic, 0, 0, pic.width, pic.height, SRCCOPY);
        return;
    }
    Dib_Draw(d.hDC, d.rcItem.left + (w - pic.width) / 2 + shift, d.rcItem.top + (h - pic.height) / 2 + shift, pic.width,
             pic.height, pic, 0, 0, pic.width, pic.height, SRCCOPY);
}

}  // namespace

bool Toolbox_OpenData(const uint8_t* data, size_t size)
{
    // Empties s_box.file before data is copied, so data must not point into it.
    Toolbox_Free(true);
    if (data == nullptr || size < sizeof(ToolboxFileHeader)) return false;
    s_box.file.assign(data, data + size);
    ToolboxFileHeader h;
    std::memcpy(&h, data, sizeof h);
    // The count sizes loops over arrays of TOOLBOX_MAX_ENTRIES elements, so it is bounded here
    // before it is stored.
    if (h.entriesPerPage < 1 || h.entriesPerPage > TOOLBOX_MAX_ENTRIES) {
        Toolbox_Free(true);
        return false;
    }
    s_box.entries = h.entriesPerPage;
    for (int32_t i = 0; i < TOOLBOX_STANDARD_BITMAPS; i++) {
        if (h.bitmapOffset[i] == 0) continue;  // that state is drawn without a frame
        if (!LoadBitmap(h.bitmapOffset[i], &s_box.standard[i])) {
            Toolbox_Free(true);
            return false;
        }
    }
    // Needs s_box.entries from above. Window 0 means there is no caption to set yet; the dialog
    // sets it when it starts.
    if (!Toolbox_LoadPage(0, 0)) {
        Toolbox_Free(true);
        return false;
    }
    return true;
}

bool Toolbox_Open()
{
    Toolbox_Free(true);
    char path[FILE_MAX_PATH] = "";
    const char* name = Pref_Record().ToolboxLib[0] != '\0' ? Pref_Record().ToolboxLib : "toolbox.zub";
    if (!File_FindOnPath(name, path) || path[0] == '\0') {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, name);
        return false;
    }
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_LIBRARY, name);
        return false;
    }
    uint8_t block[65536];
    size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        bytes.insert(bytes.end(), block, block + n);
        // Tested after each 64 KB block, so at most one block more than the limit is held in
        // memory.
        if (static_cast<int64_t>(bytes.size()) > TOOLBOX_MAX_FILE) {
            tooLarge = true;
            break;
        }
    }
    std::fclose(f);
    // An empty file also ends here, as it is shorter than the file header.
    if (tooLarge || !Toolbox_OpenData(bytes.data(), bytes.size())) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_TOOLBOX);
        return false;
    }
    return true;
}

bool Toolbox_LoadPage(HWND window, int32_t page)
{
    if (s_box.entries < 1) return false;
    bool back = false;
    // A negative number means back: depth drops by one and the page found there is read again.
    // With history 0, 4, 9 and depth 2, back gives depth 1 and page 4.
    if (page < 0) {
        if (s_box.depth <= 0) return false;
        s_box.depth--;
        page = s_box.history[s_box.depth];
        back = true;
    } else if (s_box.depth > 6) {
        // Depth can thus reach 7 at most, the last index of the eight-element history.
        return false;
    }
    if (!ReadPage(page)) return false;
    if (window != 0) Win_SetWindowText(window, s_box.pageHeader.title);
    // The history changes only after the page was read. Page 0 starts it afresh, another page is
    // pushed, and going back pushes nothing, since depth was already lowered.
    if (!back) {
        if (page == 0) {
            s_box.depth = 0;
            s_box.history[0] = 0;
        } else {
            s_box.depth++;
            s_box.history[s_box.depth] = page;
        }
    }
    return true;
}

void Toolbox_ShowButtons()
{
    HWND dlg = s_box.window;
    if (dlg == 0) return;
    for (int32_t k = 0; k < TOOLBOX_MAX_ENTRIES; k++) {
        HWND b = Win_GetDlgItem(dlg, TOOLBOX_FIRST_BUTTON + k);
        if (b == 0) continue;
        // A button shows only for a used slot of a loaded page. It is disabled as well as hidden,
        // and DrawItem skips disabled items.
        const bool on = s_box.loaded && k < s_box.entries && s_box.page[k].kind != 0;
        Win_ShowWindow(b, on ? SW_SHOW : SW_HIDE);
        Win_EnableWindow(b, on);
    }
    HWND back = Win_GetDlgItem(dlg, TOOLBOX_BACK_BUTTON);
    if (back != 0) {
        Win_ShowWindow(back, s_box.depth > 0 ? SW_SHOW : SW_HIDE);
        Win_EnableWindow(back, s_box.depth > 0);
    }
}

// Without full, drops just the page and keeps the file, the standard bitmaps and the history,
// which Reload needs to read the next page. With full, the library is gone and must be opened
// again. Neither touches the window.
void Toolbox_Free(bool full)
{
    for (int32_t i = 0; i < TOOLBOX_MAX_ENTRIES; i++) {
        s_box.pictures[i] = Picture{};
        s_box.page[i].kind = 0;
    }
    s_box.loaded = false;
    if (!full) return;
    s_box.file.clear();
    s_box.file.shrink_to_fit();
    for (Picture& p : s_box.standard) p = Picture{};
    s_box.entries = 0;
    s_box.depth = 0;
    std::memset(s_box.history, 0, sizeof s_box.history);
    std::memset(&s_box.pageHeader, 0, sizeof s_box.pageHeader);
}

void Toolbox_Reposition()
{
    if (s_box.window == 0 || App_MainWindow() == 0) return;
    // The top-left corner of the work area: the client area less the docked toolbars and status
    // bar. The box's frame lies there, its caption included: placed by its client rectangle, the
    // caption would cover the toolbar above.
    RECT area{};
    App_GetWindowArea(&area, 0, 0);
    POINT p{area.left, area.top};
    Win_ClientToScreen(App_MainWindow(), &p);
    RECT r{};
    Win_GetOuterRect(s_box.window, &r);
    // The outer size is handed back unchanged, so the box only moves.
    Win_SetOuterPos(s_box.window, 0, p.x, p.y, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Toolbox_Command()
{
    if (s_box.window != 0) {
        // Sent rather than posted, so the window is closed and the library freed by the time this
        // returns.
        Win_SendMessage(s_box.window, WM_CLOSE, 0, 0);
        return;
    }
    if (!Toolbox_Open()) return;
    // s_box.window is set by the dialog procedure during this call, not here.
    HWND dlg = Win_CreateDialog(App_MainWindow(), Res_FindDialog(TOOLBOX_DIALOG), Toolbox_DlgProc, 0);
    if (dlg == 0) {
        Msg_Print(MSGF_ERROR | MSGF_SYSTEM_BOX, MSG_NO_DIALOG);
        Toolbox_Free(true);
        return;
    }
    HMENU sys = Win_GetSystemMenu(dlg, false);
    if (sys != 0) {
        Win_InsertMenu(sys, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        // Also inserted at position 0, so it ends up above the separator. It starts ticked to
        // match the topmost state set below.
        Win_InsertMenu(sys, 0, MF_BYPOSITION | MF_CHECKED, ALWAYS_ON_TOP, "Always on &Top");
    }
    Win_SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Toolbox_Reposition();
    Win_ShowWindow(dlg, SW_SHOW);
    View_Tile();  // the views beside it, not under it
}

intptr_t Toolbox_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Set first, because Toolbox_Reposition and Toolbox_ShowButtons do nothing while it is 0.
        s_box.window = dlg;
        App_SetModelessWindow(APP_MODELESS_TOOLBOX, dlg);
        Toolbox_Reposition();
        Win_SetWindowText(dlg, s_box.pageHeader.title);
        Toolbox_ShowButtons();
        s_box.helpShown = 0;
        LayOut(dlg);
        // LayOut has changed the window's size, so the corner is placed again for the final frame.
        Toolbox_Reposition();
        return 1;
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        if (id == TOOLBOX_BACK_BUTTON) {
            Anim_StopTimer(false);  // no frame is copied over the window while the page changes
            if (s_box.depth > 0) Reload(dlg, -1);
            return 1;
        }
        const int32_t k = id - TOOLBOX_FIRST_BUTTON;
        if (k < 0 || k >= s_box.entries || !s_box.loaded) return 0;
        Anim_StopTimer(false);
        HWND remembered = s_box.lostActivation;
        // The target page is passed by value, so it outlives the clearing of the page inside
        // Reload.
        if (s_box.page[k].kind == 1) Reload(dlg, s_box.page[k].targetPage);
        else if (s_box.page[k].kind == 2) PlayEntry(k);
        if (remembered != 0 && Win_IsWindow(remembered)) Win_SetActiveWindow(remembered);
        return 1;
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of this parameter itself, hence the mask.
        if ((w & 0xFFF0) == ALWAYS_ON_TOP || w == ALWAYS_ON_TOP) {
            HMENU sys = Win_GetSystemMenu(dlg, false);
            // The menu tick is the only record of the topmost state; both are switched together.
            const bool ticked = (Win_GetMenuState(sys, ALWAYS_ON_TOP, MF_BYCOMMAND) & MF_CHECKED) != 0;
            Win_SetWindowPos(dlg, ticked ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Win_CheckMenuItem(sys, ALWAYS_ON_TOP, MF_BYCOMMAND | (ticked ? MF_UNCHECKED : MF_CHECKED));
            return 1;
        }
        return 0;
    case WM_DRAWITEM:
        if (l == 0) return 0;
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
        return 1;
    case WM_LBUTTONDOWN: Anim_StopTimer(false); return 1;
    // Posted, so that the window is destroyed after this double click has been dealt with.
    case WM_LBUTTONDBLCLK: Win_PostMessage(dlg, WM_CLOSE, 0, 0); return 1;
    case WM_CLOSE:
        Toolbox_Free(true);
        Win_DestroyWindow(dlg);
        return 1;
    case WM_DESTROY:
    case WM_NCDESTROY:
        // The first of the two messages clears the handle, which makes the second do nothing.
        if (s_box.window == dlg) {
            s_box.window = 0;
            App_SetModelessWindow(APP_MODELESS_TOOLBOX, 0);
        }
        return 0;
    default: (void)l; return 0;
    }
}

HWND Toolbox_Window() { return s_box.window; }
int32_t Toolbox_EntriesPerPage() { return s_box.entries; }
int32_t Toolbox_Depth() { return s_box.depth; }
const char* Toolbox_Title() { return s_box.pageHeader.title; }
// The pointer leads into the current page, so it must not be kept across a page change or a free.
const ToolboxEntryRecord* Toolbox_Entry(int32_t index)
{
    if (!s_box.loaded || index < 0 || index >= s_box.entries || s_box.page[index].kind == 0) return nullptr;
    return &s_box.page[index];
}
bool Toolbox_HasStandardBitmap(int32_t index)
{
    return index >= 0 && index < TOOLBOX_STANDARD_BITMAPS && s_box.standard[index].present;
}

// Forgets the window handle without destroying the window.
void Toolbox_Reset() { s_box = ToolboxState{}; }
