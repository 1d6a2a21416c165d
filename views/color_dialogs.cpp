// The Color Palette dialog (61) and the User Defined Contour Color Palette dialog (225).
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/util/file_util.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"

namespace {

constexpr int32_t IDD_COLOR = 61, IDD_CONTOUR = 225;
constexpr int32_t IDC_RED_BAR = 20001, IDC_RED = 11401, IDC_NUMBER = 30000;
constexpr int32_t IDC_RESET = 12504, IDC_PALETTE_LOAD = 12507, IDC_PALETTE_SAVE = 12509;
constexpr int32_t IDC_ADD = 12505, IDC_PALETTE_DELETE = 12506, IDC_PALETTE_REVERSE = 12503;
constexpr int32_t IDS_LOAD_TITLE = 21650, IDS_SAVE_TITLE = 21651, IDS_PAL_FILTER = 21652, IDS_CNT_FILTER = 21653;
constexpr uint16_t COLOR_START_WORD = 124;

// The word under edit is shared by both dialogs for the session.
struct ColorDialogState {
    uint16_t word;
    bool started;
    ColorContourEdit list;
};
ColorDialogState s_colorDlg;

int32_t Entry() { return (s_colorDlg.word & 0xFF) % COLOR_PALETTE_SIZE; }

void ShowEntry(HWND dlg)
{
    PALETTEENTRY e{0, 0, 0, 0};
    GetPaletteEntries(Color_Palette(), static_cast<UINT>(Entry()), 1, &e);
    const uint8_t rgb[3] = {e.peRed, e.peGreen, e.peBlue};
    for (int32_t k = 0; k < 3; k++) {
        Win_SetScrollRange(Win_GetDlgItem(dlg, IDC_RED_BAR + k), SB_CTL, 0, 255, false);
        Win_SetScrollPos(Win_GetDlgItem(dlg, IDC_RED_BAR + k), SB_CTL, rgb[k], true);
        Dlg_SetInt(dlg, IDC_RED + k, rgb[k]);
    }
    Dlg_SetInt(dlg, IDC_NUMBER, s_colorDlg.word);
    Win_InvalidateRect(dlg, nullptr, false);
}

void SetChannel(HWND dlg, int32_t channel, int32_t value)
{
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    PALETTEENTRY e{0, 0, 0, 0};
    GetPaletteEntries(Color_Palette(), static_cast<UINT>(Entry()), 1, &e);
    uint8_t* c = channel == 0 ? &e.peRed : channel == 1 ? &e.peGreen : &e.peBlue;
    *c = static_cast<uint8_t>(value);
    Color_SetEntry(Entry(), e.peRed, e.peGreen, e.peBlue);
    ShowEntry(dlg);
}

void ScrollColor(HWND dlg, HWND bar, UINT code, int32_t thumb)
{
    const int32_t channel = Win_GetDlgCtrlID(bar) - IDC_RED_BAR;
    if (channel < 0 || channel > 2) return;
    int32_t v = Win_GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINELEFT: v -= 1; break;
    case SB_LINERIGHT: v += 1; break;
    case SB_PAGELEFT: v -= 25; break;
    case SB_PAGERIGHT: v += 25; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: v = thumb; break;
    case SB_TOP: v = 255; break;
    case SB_BOTTOM: v = 0; break;
    default: return;
    }
    SetChannel(dlg, channel, v);
}

bool ReadChannels(HWND dlg)
{
    int32_t rgb[3];
    for (int32_t k = 0; k < 3; k++)
        if (!Dlg_GetIntInRange(0, 255, dlg, IDC_RED + k, &rgb[k])) return false;
    Color_SetEntry(Entry(), static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
    return true;
}

bool IsWordButton(int32_t id) { return id >= COLOR_BTN_COLOR_FIRST && id <= COLOR_BTN_LINE_LAST; }

void ChooseFile(HWND dlg, bool save, bool contour)
{
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(dlg, path, contour ? "*.CNT" : "*.PAL", save ? IDS_SAVE_TITLE : IDS_LOAD_TITLE, 0,
                        contour ? IDS_CNT_FILTER : IDS_PAL_FILTER, 0, nullptr, nullptr))
        return;
    if (contour) {
        if (save) {
            Color_SetContourEntries(s_colorDlg.list.words, s_colorDlg.list.count);
            Color_SaveContourPalette(path);
        } else {
            Color_LoadContourPalette(dlg, path);
            std::memcpy(s_colorDlg.list.words, Color_ContourEntries(), sizeof(uint16_t) * COLOR_CONTOUR_MAX);
            s_colorDlg.list.count = Color_ContourCount();
            s_colorDlg.list.position = 0;
        }
    } else if (save) {
        Color_SavePaletteFile(path);
    } else {
        Color_LoadPaletteFile(dlg, path);
        ShowEntry(dlg);
    }
}

intptr_t ColorProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        ShowEntry(dlg);
        return 1;
    case WM_HSCROLL: ScrollColor(dlg, static_cast<HWND>(l), LOWORD(w), static_cast<int16_t>(HIWORD(w))); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const UINT code = HIWORD(w);
        if (IsWordButton(id)) {
            s_colorDlg.word = Color_SelectButton(s_colorDlg.word, id);
            ShowEntry(dlg);
            if (code == BN_DOUBLECLICKED && ReadChannels(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_RESET) {
            uint8_t r, g, b;
            Color_DefaultRgb(Entry(), &r, &g, &b);
            Color_SetEntry(Entry(), r, g, b);
            ShowEntry(dlg);
        } else if (id == IDC_PALETTE_LOAD || id == IDC_PALETTE_SAVE) {
            ChooseFile(dlg, id == IDC_PALETTE_SAVE, false);
        } else if (id == IDOK) {
            if (ReadChannels(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void EnableContourControls(HWND dlg)
{
    for (int32_t id : {IDC_ADD, IDC_PALETTE_REVERSE, IDC_RESET, IDC_PALETTE_DELETE})
        Dlg_Enable(dlg, id, Color_ContourControlEnabled(s_colorDlg.list.count, id));
    for (int32_t k = 0; k < COLOR_CONTOUR_MAX; k++)
        Dlg_Enable(dlg, COLOR_SLOT_FIRST + k, Color_ContourControlEnabled(s_colorDlg.list.count, COLOR_SLOT_FIRST + k));
    Win_InvalidateRect(dlg, nullptr, false);
}

intptr_t ContourProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        EnableContourControls(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const UINT code = HIWORD(w);
        ColorContourEdit& list = s_colorDlg.list;
        if (IsWordButton(id)) {
            s_colorDlg.word = Color_SelectButton(s_colorDlg.word, id);
            if (code == BN_DOUBLECLICKED && id < TITLE_ORIENT_VECTOR) Color_ContourInsert(&list, s_colorDlg.word);
        } else if (id >= COLOR_SLOT_FIRST && id < COLOR_SLOT_FIRST + COLOR_CONTOUR_MAX) {
            list.position = id - COLOR_SLOT_FIRST;
            if (code == BN_DOUBLECLICKED) Color_ContourRemove(&list);
        } else if (id == IDC_ADD) {
            Color_ContourInsert(&list, s_colorDlg.word);
        } else if (id == IDC_PALETTE_DELETE) {
            Color_ContourRemove(&list);
        } else if (id == IDC_RESET) {
            list.count = 0;
            list.position = 0;
        } else if (id == IDC_PALETTE_REVERSE) {
            Color_ContourReverse(&list);
        } else if (id == IDC_PALETTE_LOAD || id == IDC_PALETTE_SAVE) {
            ChooseFile(dlg, id == IDC_PALETTE_SAVE, true);
        } else if (id == IDOK || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        }
        EnableContourControls(dlg);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

void StartWord()
{
    if (!s_colorDlg.started) s_colorDlg.word = COLOR_START_WORD;
    s_colorDlg.started = true;
}

}  // namespace

uint16_t Color_SelectButton(uint16_t word, int32_t id)
{
    if (id >= COLOR_BTN_COLOR_FIRST && id < TITLE_ORIENT_VECTOR)
        return static_cast<uint16_t>((word & 0xFF00) | (id - COLOR_BTN_COLOR_FIRST));
    if (id >= TITLE_ORIENT_VECTOR && id < COLOR_BTN_LINE_FIRST)
        return static_cast<uint16_t>((word & ~0x0F00) | ((id - TITLE_ORIENT_VECTOR) << 8));
    if (id >= COLOR_BTN_LINE_FIRST && id <= COLOR_BTN_LINE_LAST)
        return static_cast<uint16_t>((word & 0x0FFF) | ((id - COLOR_BTN_LINE_FIRST) << 12));
    return word;
}

bool Color_ContourInsert(ColorContourEdit* list, uint16_t word)
{
    if (list->count >= COLOR_CONTOUR_MAX) return false;
    int32_t at = list->position;
    if (at < 0) at = 0;
    if (at > list->count) at = list->count;
    for (int32_t i = list->count; i > at; i--) list->words[i] = list->words[i - 1];
    list->words[at] = word;
    list->count++;
    list->position = at;
    if (at == list->count - 1) list->position = list->count;  // repeated adds append
    return true;
}

void Color_ContourRemove(ColorContourEdit* list)
{
    const int32_t at = list->position;
    if (at < 0 || at >= list->count) return;
    for (int32_t i = at; i + 1 < list->count; i++) list->words[i] = list->words[i + 1];
    list->count--;
    if (list->position >= list->count && list->position > 0) list->position--;
}

void Color_ContourReverse(ColorContourEdit* list)
{
    for (int32_t i = 0, j = list->count - 1; i < j; i++, j--) {
        const uint16_t t = list->words[i];
        list->words[i] = list->words[j];
        list->words[j] = t;
    }
}

bool Color_ContourControlEnabled(int32_t count, int32_t id)
{
    if (id == IDC_ADD) return count < COLOR_CONTOUR_MAX;
    if (id == IDC_PALETTE_REVERSE) return count > 1;
    if (id == IDC_RESET || id == IDC_PALETTE_DELETE) return count > 0;
    if (id >= COLOR_SLOT_FIRST && id < COLOR_SLOT_FIRST + COLOR_CONTOUR_MAX) return id - COLOR_SLOT_FIRST <= count;
    return true;
}

uint16_t Color_Pick(HWND parent, uint16_t word)
{
    StartWord();
    s_colorDlg.word = word;
    return Dlg_Modal(parent, IDD_COLOR, ColorProc) == IDOK ? s_colorDlg.word : word;
}

uint16_t Color_PickOrNone(HWND parent, uint16_t word)
{
    StartWord();
    s_colorDlg.word = word;
    return Dlg_Modal(parent, IDD_COLOR, ColorProc) == IDOK ? s_colorDlg.word : COLOR_NONE;
}

bool Color_ContourPaletteDialog(HWND parent)
{
    StartWord();
    std::memcpy(s_colorDlg.list.words, Color_ContourEntries(), sizeof(uint16_t) * COLOR_CONTOUR_MAX);
    s_colorDlg.list.count = Color_ContourCount();
    s_colorDlg.list.position = 0;
    // Everything but OK leaves the list as it was.
    if (Dlg_Modal(parent, IDD_CONTOUR, ContourProc) == IDOK)
        Color_SetContourEntries(s_colorDlg.list.words, s_colorDlg.list.count);
    return true;
}

namespace {

// A brush that fills in `word`'s colour with its fill pattern (0 solid, 1..6 hatch, 7 black,
// 8..14 pattern); the caller deletes it.
HBRUSH FillBrush(HDC dc, uint16_t word)
{
    HPALETTE pal = Color_Palette();
    const uint32_t rgb = Color_ToRgb(pal, Color_ToDevice(COLOR_DEVICE_PRINTER, pal, word));
    const int32_t pattern = ((word >> 8) & 0xF) % 15;
    if (pattern == 0) return CreateSolidBrush(rgb);
    if (pattern <= 6) return CreateHatchBrush(pattern - 1, rgb);
    if (pattern == 7) return CreateSolidBrush(0);
    return Color_PatternBrush(dc, pal, rgb, pattern);
}

void LineAcross(HDC dc, const RECT& r, uint16_t word)
{
    HPALETTE pal = Color_Palette();
    const uint32_t rgb = Color_ToRgb(pal, Color_ToDevice(COLOR_DEVICE_PRINTER, pal, word));
    const int32_t style = (word >> 12) & 7;
    HPEN pen = style <= 4 ? CreatePen(style, 1, rgb) : CreatePen(PS_SOLID, style - 3, rgb);
    HGDIOBJ old = SelectObject(dc, pen);
    const int32_t w = r.right - r.left, y = (r.top + r.bottom) / 2;
    MoveToEx(dc, r.left + w / 8, y, nullptr);
    LineTo(dc, r.left + w * 7 / 8, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void Color_DrawButton(HDC dc, const RECT* rect, int32_t id, uint16_t current, const ColorContourEdit* list,
                      bool focused)
{
    RECT inner{rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
    HBRUSH black = CreateSolidBrush(0);
    bool match = false;
    if (id >= COLOR_BTN_COLOR_FIRST && id < TITLE_ORIENT_VECTOR) {
        const uint16_t word = static_cast<uint16_t>(id - COLOR_BTN_COLOR_FIRST);
        HBRUSH b = FillBrush(dc, word);
        FillRect(dc, &inner, b);
        DeleteObject(b);
        match = (current & 0xFF) % COLOR_PALETTE_SIZE == word;
    } else if (id >= TITLE_ORIENT_VECTOR && id < COLOR_BTN_LINE_FIRST) {
        const uint16_t word = Color_SelectButton(current, id);
        HBRUSH b = FillBrush(dc, word);
        FillRect(dc, &inner, b);
        DeleteObject(b);
        match = ((current >> 8) & 0xF) % 15 == id - TITLE_ORIENT_VECTOR;
    } else if (id >= COLOR_BTN_LINE_FIRST && id <= COLOR_BTN_LINE_LAST) {
        FillRect(dc, &inner, black);
        LineAcross(dc, inner, Color_SelectButton(current, id));
        match = ((current >> 12) & 7) == id - COLOR_BTN_LINE_FIRST;
    } else if (id >= COLOR_SLOT_FIRST && id < COLOR_SLOT_FIRST + COLOR_CONTOUR_MAX && list != nullptr) {
        const int32_t k = id - COLOR_SLOT_FIRST;
        HBRUSH b = k < list->count ? FillBrush(dc, list->words[k]) : CreateSolidBrush(0xFFFFFF);
        FillRect(dc, &inner, b);
        DeleteObject(b);
        match = k == list->position;
    } else if (id == 17004) {
        HBRUSH b = FillBrush(dc, current);
        FillRect(dc, &inner, b);
        DeleteObject(b);
    } else if (id == 17005) {
        HBRUSH white = CreateSolidBrush(0xFFFFFF);
        FillRect(dc, &inner, white);
        DeleteObject(white);
        LineAcross(dc, inner, current);
    }
    HBRUSH frame = match ? black : CreateSolidBrush(0xFFFFFF);
    FrameRect(dc, rect, frame);
    if (frame != black) DeleteObject(frame);
    if (focused) {
        const RECT f{rect->left + 3, rect->top + 3, rect->right - 3, rect->bottom - 3};
        const int old = SetROP2(dc, R2_MERGENOTPEN);
        HPEN pen = CreatePen(PS_SOLID, 1, 0);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, f.left, f.top, nullptr);
        LineTo(dc, f.right - 1, f.top);
        LineTo(dc, f.right - 1, f.bottom - 1);
        LineTo(dc, f.left, f.bottom - 1);
        LineTo(dc, f.left, f.top);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        SetROP2(dc, old);
    }
    DeleteObject(black);
}
