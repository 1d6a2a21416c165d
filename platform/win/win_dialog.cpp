// Dialogs: creation from templates, the modal loop with its headless answer, the default
// dialog procedure and the dialog manager's keyboard.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"

namespace {

// Builds dialog windows from resource templates, runs them modally and answers their keyboard.
// MakeDialog creates a hidden window and its controls, then sends WM_INITDIALOG. From there
// messages reach Win_DefDlgProc, which asks the dialog's own procedure first and falls back to the
// defaults here. Win_DialogBox pumps messages through Win_IsDialogMessage until Win_EndDialog sets
// the ended flag in the shared WinWindow record, and then destroys the window. Handlers can
// destroy a dialog at almost any point, so the code looks the record up again through Win_Ptr
// after calling out.
constexpr int32_t BASE_Y = 13;  // pixels per 8 dialog units

// Pixels per 4 horizontal dialog units: the control font's average letter width, rounded, so that
// templates laid out for their text give the text the room it takes in this font.
int32_t BaseX()
{
    // Zero means not measured yet. The minimum of 4 below keeps a measured value from being zero,
    // so the text is measured once.
    static int32_t base = 0;
    if (base == 0) {
        const int32_t letters = Win_ControlTextFit("Static", SS_LEFTNOWORDWRAP, 1000, 100,
                                                   "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                    .need;
        // Dividing the width of 52 letters by 26 gives twice the average; adding 1 before halving
        // rounds it. A width of 390 gives 15, then 16 / 2 = 8, where the exact average is 7.5.
        base = (letters / 26 + 1) / 2;
        if (base < 4) base = 4;
    }
    return base;
}

bool Usable(HWND c) { return Win_IsWindowVisible(c) && Win_IsWindowEnabled(c); }

// Passing the message lets a control decide key by key whether it wants it; a null m asks for its
// general code.
int32_t DlgCode(HWND c, MSG* m) { return (int32_t)Win_SendMessage(c, WM_GETDLGCODE, m ? m->wParam : 0, (LPARAM)m); }

bool IsPushButton(HWND c) { return (DlgCode(c, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The checked button of the radio group that holds c, else c.
HWND CheckedInGroup(HWND dlg, HWND c)
{
    if (!(DlgCode(c, nullptr) & DLGC_RADIOBUTTON)) return c;
    HWND x = c;
    // The walk normally ends when it comes round to c. Win_GetNextDlgGroupItem skips hidden and
    // disabled controls, so a walk from such a c may never return to it, and the limit stops that.
    for (int i = 0; i < 1000; i++) {
        if (Win_SendMessage(x, BM_GETCHECK, 0, 0) == BST_CHECKED && Usable(x)) return x;
        x = Win_GetNextDlgGroupItem(dlg, x, false);
        if (!x || x == c) break;
    }
    return c;
}

// Moves the focus to a control as the dialog manager does: an edit field gets its whole
// text selected.
void DlgSetFocus(HWND c)
{
    if (DlgCode(c, nullptr) & DLGC_HASSETSEL) Win_SendMessage(c, EM_SETSEL, 0, -1);
    Win_SetFocus(c);
}

// The focus may sit deeper than the dialog's own controls, as in the edit field of a combo box;
// this gives the direct child that holds it.
HWND FocusControl(HWND dlg) { return Win_DirectChild(dlg, Win_GetFocus()); }

HWND FirstTabItem(HWND dlg) { return Win_GetNextDlgTabItem(dlg, 0, false); }

// The command is sent even when no control has this ID, with a null handle, so Escape and Enter
// work in dialogs without Cancel or OK buttons. A disabled button beeps and sends nothing.
void PressButton(HWND dlg, int32_t id)
{
    HWND b = Win_GetDlgItem(dlg, id);
    if (b && !Win_IsWindowEnabled(b)) {
        Win_MessageBeep(0);
        return;
    }
    Win_SendMessage(dlg, WM_COMMAND, MAKEWPARAM((uint32_t)id, BN_CLICKED), (LPARAM)b);
}

// Asked by message rather than read from defId, so the dialog procedure can give its own answer.
// Without a default button the result is IDOK.
int32_t DefaultId(HWND dlg)
{
    LRESULT r = Win_SendMessage(dlg, DM_GETDEFID, 0, 0);
    return HIWORD((uintptr_t)r) == DC_HASDEFID ? LOWORD((uintptr_t)r) : IDOK;
}

// A control the dialog keyboard takes the letter ch for: a usable label or button whose text
// holds "&" and the letter.
bool AnswersMnemonic(HWND c, uint32_t ch)
{
    if (!Usable(c)) return false;
    int32_t code = DlgCode(c, nullptr);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) return false;
    // With SS_NOPREFIX an ampersand in a label is plain text and marks no letter.
    if (Win_ClassIs(c, "Static") && (Win_GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX)) return false;
    char text[256];
    Win_GetWindowText(c, text, sizeof text);
    return Win_HasMnemonic(text, ch);
}

// Alt+letter, or the letter alone outside edit fields: a label moves the focus to its field,
// a button is pressed (only focused when other controls share the letter).
bool Mnemonic(HWND dlg, uint32_t ch)
{
    WinWindow* d = Win_Ptr(dlg);
    if (!d || d->children.empty()) return false;
    // A copy, because the messages sent below run control code that could change the child list.
    std::vector<HWND> kids = d->children;
    size_t n = kids.size(), start = 0;
    HWND focus = FocusControl(dlg);
    // The search starts after the focused control and wraps, so repeating a shared letter steps
    // through its controls. With three children and the focus on index 1, the order is 2, 0, 1.
    for (size_t i = 0; i < n; i++)
        if (kids[i] == focus) start = i + 1;
    HWND found = 0;
    int matches = 0;
    for (size_t k = 0; k < n; k++) {
        HWND c = kids[(start + k) % n];
        if (!AnswersMnemonic(c, ch)) continue;
        if (!found) found = c;
        matches++;
    }
    if (!found) return false;
    int32_t code = DlgCode(found, nullptr);
    bool groupBox = Win_ClassIs(found, "Button") && (Win_GetWindowLong(found, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    // Labels and group boxes cannot take the focus themselves. This case comes before the count of
    // matches, so a label moves the focus even when its letter is shared.
    if ((code & DLGC_STATIC) || groupBox) {
        // The field is the next control after the label.
        HWND x = Win_GetWindow(found, GW_HWNDNEXT);
        while (x && (!Usable(x) || (DlgCode(x, nullptr) & DLGC_STATIC) ||
                     (Win_ClassIs(x, "Button") && (Win_GetWindowLong(x, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)))
            x = Win_GetWindow(x, GW_HWNDNEXT);
        // The letter counts as handled even when no usable field follows the label.
        if (x) DlgSetFocus(CheckedInGroup(dlg, x));
        return true;
    }
    if (matches > 1) {
        DlgSetFocus(found);
        return true;
    }
    // A push button sends its command without taking the focus; check boxes and radio buttons are
    // focused first and then clicked.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        PressButton(dlg, Win_GetDlgCtrlID(found));
    } else {
        DlgSetFocus(found);
        Win_ButtonClick(found);
    }
    return true;
}

// While the list is open, Enter and Escape belong to the combo box and must not close the dialog.
bool ComboDropped(HWND c)
{
    return c && Win_ClassIs(c, "ComboBox") && Win_SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Gives text such as: dialog 12 "Options". A template's name takes the place of its number; the
// result identifies the dialog in the notes on headless answers.
std::string DialogLabel(const ResDialog* t)
{
    std::string s = "dialog ";
    if (t->name) s += t->name;
    else s += std::to_string(t->id);
    if (t->caption && t->caption[0]) s += std::string(" \"") + t->caption + "\"";
    return s;
}

LRESULT DialogClassProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return Win_DefDlgProc(h, msg, w, l); }

// Returns 0 for a null template, a window or control that cannot be created, or a dialog destroyed
// during WM_INITDIALOG. The window is left hidden; showing it is up to the caller.
HWND MakeDialog(HWND owner, const ResDialog* t, DLGPROC proc, LPARAM init, bool modal)
{
    if (!t) return 0;
    RECT r{t->x, t->y, t->x + t->cx, t->y + t->cy};
    Win_DialogUnitsToPixels(&r);
    int32_t sw = Win_GetSystemMetrics(SM_CXSCREEN), sh = Win_GetSystemMetrics(SM_CYSCREEN);
    int32_t w = r.right - r.left, hgt = r.bottom - r.top;
    // The template height excludes the title bar, so its height is added before centring.
    if (t->style & WS_CAPTION) hgt += Win_GetSystemMetrics(SM_CYCAPTION);
    int32_t x = r.left, y = r.top;
    // DS_CENTER, or having no owner, centres the dialog on the screen: 300 pixels wide on an 800
    // pixel screen gives x = 250. With an owner the position counts from the owner's client
    // corner; DS_ABSALIGN keeps it as screen coordinates unless DS_CENTER is also set.
    if ((t->style & DS_CENTER) || (!owner && !(t->style & DS_ABSALIGN))) {
        x = (sw - w) / 2;
        y = (sh - hgt) / 2;
    } else if (owner && !(t->style & DS_ABSALIGN)) {
        POINT o{0, 0};
        Win_ClientToScreen(owner, &o);
        x += o.x;
        y += o.y;
    }
    // WS_VISIBLE is held back so that the procedure can fill the controls before anything is
    // shown.
    uint32_t style = (t->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND dlg = Win_CreateWindow(t->exStyle, "Dialog", t->caption ? t->caption : "", style, x, y, w, hgt,
                                owner ? Win_GetTopLevel(owner) : 0, 0, nullptr);
    if (!dlg) return 0;
    WinWindow* d = Win_Ptr(dlg);
    d->isDialog = true;
    // Stored after creation, so proc gets none of the messages sent while the dialog window itself
    // is being made. It can get messages while the controls are added, before WM_INITDIALOG.
    d->dlgProc = proc;
    d->templateName = DialogLabel(t);
    for (int32_t i = 0; i < t->controlCount; i++) {
        const ResControl& c = t->controls[i];
        RECT cr{c.x, c.y, c.x + c.cx, c.y + c.cy};
        Win_DialogUnitsToPixels(&cr);
        HWND ch = Win_CreateWindow(c.exStyle, c.className, c.text, c.style | WS_CHILD, cr.left, cr.top,
                                   cr.right - cr.left, cr.bottom - cr.top, dlg, (uintptr_t)(uint32_t)c.id, nullptr);
        if (!ch) {
            Win_DestroyWindow(dlg);
            return 0;
        }
        // If several controls have the default style, the last one in the template wins.
        if (Win_ClassIs(ch, "Button") && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) Win_Ptr(dlg)->defId = c.id;
    }
    if (t->menuName) {
        HMENU m = Win_LoadMenuNamed(t->menuName);
        if (m) Win_SetMenu(dlg, m);
    }
    HWND first = FirstTabItem(dlg);
    LRESULT r0 = Win_SendMessage(dlg, WM_INITDIALOG, (WPARAM)first, init);
    if (!Win_Ptr(dlg)) return 0;
    // A zero answer means the procedure placed the focus itself. The handler may also have
    // destroyed the first control or ended the dialog, so both are checked.
    if (r0 && first && Win_Ptr(first) && !Win_Ptr(dlg)->ended) DlgSetFocus(CheckedInGroup(dlg, first));
    (void)modal;
    return dlg;
}

}  // namespace

int32_t Win_CountDlgMnemonic(HWND dlg, uint32_t ch)
{
    WinWindow* d = Win_Ptr(dlg);
    if (!d) return 0;
    int32_t matches = 0;
    for (HWND c : d->children)
        if (AnswersMnemonic(c, ch)) ++matches;
    return matches;
}

// The first single ampersand decides; a doubled one is a literal character and is skipped. "Save
// && &Quit" answers to q in either case, and an ampersand at the end of the text answers to
// nothing.
bool Win_HasMnemonic(const char* text, uint32_t ch)
{
    if (!text) return false;
    for (const char* p = text; *p; p++) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        return p[1] && toupper((unsigned char)p[1]) == toupper((int)(ch & 0xFF));
    }
    return false;
}

// Edges are converted one by one, multiplying before dividing to keep precision. A bottom of 50
// units gives 50 * 13 / 8 = 81 pixels, the fraction dropped.
void Win_DialogUnitsToPixels(RECT* r)
{
    if (!r) return;
    r->left = r->left * BaseX() / 4;
    r->right = r->right * BaseX() / 4;
    r->top = r->top * BASE_Y / 8;
    r->bottom = r->bottom * BASE_Y / 8;
}

int32_t Win_GetDialogBaseUnits() { return (int32_t)MAKELPARAM(BaseX(), BASE_Y); }

// Tries each child once, ctl itself last, and wraps at the ends. When no child is usable with
// WS_TABSTOP, the starting control comes back, so a result need not be a tab stop.
HWND Win_GetNextDlgTabItem(HWND dlg, HWND ctl, bool previous)
{
    WinWindow* d = Win_Ptr(dlg);
    if (!d || d->children.empty()) return 0;
    std::vector<HWND>& kids = d->children;
    long n = (long)kids.size(), at = -1;
    HWND direct = Win_DirectChild(dlg, ctl);
    for (long i = 0; i < n; i++)
        if (kids[(size_t)i] == direct) at = i;
    for (long k = 1; k <= n; k++) {
        long i;
        // With no starting control the search begins at the first child, or at the last when going
        // backwards.
        if (at < 0) i = previous ? n - k : k - 1;
        else i = ((at + (previous ? -k : k)) % n + n) % n;
        HWND c = kids[(size_t)i];
        if (Usable(c) && (Win_GetWindowLong(c, GWL_STYLE) & WS_TABSTOP)) return c;
    }
    return direct;
}

HWND Win_GetNextDlgGroupItem(HWND dlg, HWND ctl, bool previous)
{
    WinWindow* d = Win_Ptr(dlg);
    HWND direct = Win_DirectChild(dlg, ctl);
    if (!d || !direct) return 0;
    std::vector<HWND>& kids = d->children;
    long n = (long)kids.size(), at = 0;
    for (long i = 0; i < n; i++)
        if (kids[(size_t)i] == direct) at = i;
    // The group runs from the nearest control with WS_GROUP at or before ctl to the control
    // before the next one with WS_GROUP.
    long first = at;
    while (first > 0 && !(Win_GetWindowLong(kids[(size_t)first], GWL_STYLE) & WS_GROUP)) first--;
    long last = at;
    while (last + 1 < n && !(Win_GetWindowLong(kids[(size_t)last + 1], GWL_STYLE) & WS_GROUP)) last++;
    long size = last - first + 1;
    for (long k = 1; k <= size; k++) {
        // Wraps inside the group. With WS_GROUP on controls 2 and 5, the group of control 4 is 2
        // to 4, and the step forward from 4 lands on 2.
        long i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
        HWND c = kids[(size_t)i];
        if (Usable(c)) return c;
    }
    return direct;
}

// A nonzero return from the dialog procedure means it handled the message, and msgResult is then
// the reply; zero leads on to the defaults below.
LRESULT Win_DefDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    WinWindow* d = Win_Ptr(dlg);
    if (!d) return 0;
    if (d->dlgProc && msg != WM_NCCREATE && msg != WM_NCDESTROY) {
        // Cleared so that a reply left from an earlier message is not returned for this one.
        d->msgResult = 0;
        intptr_t r = d->dlgProc(dlg, msg, w, l);
        d = Win_Ptr(dlg);
        if (!d) return r;
        // The procedure's answer goes back unchanged, because MakeDialog reads it to decide about
        // the focus.
        if (msg == WM_INITDIALOG) return r;
        if (r) return d->msgResult;
    }
    switch (msg) {
    case WM_INITDIALOG: return 1;
    // Closing acts as Cancel and destroys nothing here; with a disabled Cancel button it just
    // beeps.
    case WM_CLOSE: PressButton(dlg, IDCANCEL); return 0;
    case DM_GETDEFID: return d->defId ? (LRESULT)MAKELPARAM((uint32_t)d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: d->defId = (int32_t)w; return 1;
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
            HWND f = Win_GetFocus();
            // Remembered so that the next activation can put the focus back in the same control.
            if (f && Win_IsChild(dlg, f)) d->lastFocus = f;
        } else {
            HWND f = d->lastFocus;
            if (f && Win_IsWindow(f) && Win_IsChild(dlg, f)) {
                Win_SetFocus(f);  // back where the user left it, the caret as it was
            } else if (HWND h = Win_GetFocus(); h && Win_IsChild(dlg, h)) {
                // the dialog's own choice stands (the procedure focused a field itself)
            } else if ((f = FirstTabItem(dlg)) != 0) {
                DlgSetFocus(f);  // a field the dialog opens on has its text selected
            } else {
                Win_SetFocus(dlg);
            }
        }
        return 0;
    case WM_SETFOCUS: {
        // The dialog does not keep the focus when it has a control to give it to: the remembered
        // one if it still exists, else the first tab stop.
        HWND f = d->lastFocus;
        if (!f || !Win_IsWindow(f) || !Win_IsChild(dlg, f)) f = FirstTabItem(dlg);
        if (f) DlgSetFocus(f);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // With l nonzero, w is the control to focus; otherwise w tells the direction, nonzero
        // meaning backwards.
        HWND target = l ? (HWND)w : Win_GetNextDlgTabItem(dlg, Win_GetFocus(), w != 0);
        if (target) DlgSetFocus(target);
        return 0;
    }
    case WM_GETDLGCODE: return 0;
    }
    return Win_DefWindowProc(dlg, msg, w, l);
}

// True also covers messages that were merely dispatched here, so the caller must not dispatch them
// again. False means the message belongs to neither the dialog nor its children.
bool Win_IsDialogMessage(HWND dlg, MSG* m)
{
    if (!m || !Win_Ptr(dlg) || (m->hwnd != dlg && !Win_IsChild(dlg, m->hwnd))) return false;
    HWND focus = Win_GetFocus();
    HWND ctl = FocusControl(dlg);
    int32_t code = focus ? DlgCode(focus, m) : 0;
    switch (m->message) {
    case WM_KEYDOWN: {
        // Leaving the switch sends the key to the control through the normal dispatch at the end.
        if (code & DLGC_WANTMESSAGE) break;
        bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (m->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            {
                HWND next = Win_GetNextDlgTabItem(dlg, focus, shift);
                if (next) DlgSetFocus(CheckedInGroup(dlg, next));
            }
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            if (ctl) {
                HWND next = Win_GetNextDlgGroupItem(dlg, ctl, m->wParam == VK_LEFT || m->wParam == VK_UP);
                if (next && next != ctl) {
                    DlgSetFocus(next);
                    int32_t nc = DlgCode(next, nullptr);
                    // Arrows move the choice along with the focus for automatic radio buttons;
                    // other controls are just focused.
                    if ((nc & DLGC_RADIOBUTTON) &&
                        (Win_GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        Win_ButtonClick(next);
                }
            }
            return true;
        case VK_RETURN: {
            if (ComboDropped(ctl)) break;
            // A focused push button takes Enter ahead of the default button.
            int32_t id = (ctl && IsPushButton(ctl)) ? Win_GetDlgCtrlID(ctl) : DefaultId(dlg);
            PressButton(dlg, id);
            return true;
        }
        case VK_ESCAPE:
        case VK_CANCEL:
            if (ComboDropped(ctl)) break;
            PressButton(dlg, IDCANCEL);
            return true;
        }
        break;
    }
    case WM_CHAR:
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
        // Space and control characters are left out, so a space still reaches the focused button.
        if (m->wParam > ' ' && Mnemonic(dlg, (uint32_t)m->wParam)) return true;
        break;
    case WM_SYSCHAR:
        if (Mnemonic(dlg, (uint32_t)m->wParam)) return true;
        // With a menu, an unmatched Alt+letter is dispatched so that the menu can get it; without
        // one it ends in a beep.
        if (Win_GetMenu(dlg)) break;
        Win_MessageBeep(0);
        return true;
    }
    Win_TranslateMessage(m);
    Win_DispatchMessage(m);
    return true;
}

HWND Win_CreateDialog(HWND owner, const ResDialog* tmpl, DLGPROC proc, LPARAM init)
{
    HWND dlg = MakeDialog(owner, tmpl, proc, init, false);
    // A dialog that ended itself during WM_INITDIALOG stays hidden, yet its handle is still
    // returned.
    if (dlg && (tmpl->style & WS_VISIBLE) && !Win_Ptr(dlg)->ended) Win_ShowWindow(dlg, SW_SHOW);
    return dlg;
}

intptr_t Win_DialogBox(HWND owner, const ResDialog* tmpl, DLGPROC proc, LPARAM init)
{
    HWND top = owner ? Win_GetTopLevel(owner) : 0;
    HWND dlg = MakeDialog(owner, tmpl, proc, init, true);
    if (!dlg) return -1;
    // An owner that was already disabled, for instance by an outer dialog, is neither disabled nor
    // enabled again here. This follows creation, so a failed dialog leaves the owner untouched.
    bool ownerEnabled = top && Win_IsWindowEnabled(top);
    if (ownerEnabled) Win_EnableWindow(top, false);
    if (!Win_Ptr(dlg)->ended) Win_ShowWindow(dlg, SW_SHOW);
    int idle = 0;
    bool quit = false;
    int32_t quitCode = 0;
    while (Win_Ptr(dlg) && !Win_Ptr(dlg)->ended) {
        // With no message waiting, the owner's top-level window is told that the dialog is idle,
        // unless the template has DS_NOIDLEMSG.
        if (!(tmpl->style & DS_NOIDLEMSG) && top && !Win_PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE))
            Win_SendMessage(top, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)dlg);
        MSG m;
        int32_t r = Win_GetMessage(&m, 0, 0, 0);
        // Quitting cancels this dialog, but the quit message has now been consumed. Its code is
        // kept and posted again after the cleanup so that the outer loop ends too.
        if (r == 0) {
            quit = true;
            quitCode = (int32_t)m.wParam;
            Win_EndDialog(dlg, IDCANCEL);
            break;
        }
        if (r < 0) {
            WinWindow* d = Win_Ptr(dlg);
            // No input is left. A preset answer ends the dialog directly, without a WM_COMMAND to
            // its procedure.
            if (d->headlessId) {
                Win_NoteHeadlessAnswer(d->templateName.c_str(), d->headlessWord.c_str());
                Win_EndDialog(dlg, d->headlessId);
            } else if (idle++ == 0) {
                Win_NoteHeadlessAnswer(Win_Ptr(dlg)->templateName.c_str(), "Cancel");
                PressButton(dlg, IDCANCEL);
            } else {
                Win_EndDialog(dlg, IDCANCEL);
            }
            continue;
        }
        if (!Win_IsDialogMessage(dlg, &m)) {
            Win_TranslateMessage(&m);
            Win_DispatchMessage(&m);
        }
    }
    // A dialog destroyed by its own handler left no result, so it counts as cancelled.
    intptr_t result = Win_Ptr(dlg) ? Win_Ptr(dlg)->result : IDCANCEL;
    // The owner is enabled before the dialog disappears, since a disabled window cannot properly
    // take over the activation.
    if (ownerEnabled && Win_IsWindow(top)) Win_EnableWindow(top, true);
    if (Win_Ptr(dlg)) {
        bool wasActive = Win_GetActiveWindow() == dlg;
        Win_ShowWindow(dlg, SW_HIDE);
        Win_DestroyWindow(dlg);
        if (wasActive && top && Win_IsWindow(top)) Win_SetActiveWindow(top);
    }
    if (quit) Win_PostQuitMessage(quitCode);
    return result;
}

intptr_t Win_DialogBoxId(HWND owner, int32_t id, DLGPROC proc, LPARAM init)
{
    return Win_DialogBox(owner, Res_FindDialog(id), proc, init);
}

intptr_t Win_DialogBoxNamed(HWND owner, const char* name, DLGPROC proc, LPARAM init)
{
    return Win_DialogBox(owner, Res_FindDialogNamed(name), proc, init);
}

// Just marks the dialog, so a handler can go on using it after the call. Win_DialogBox destroys
// the window once its loop sees the mark; a modeless dialog must be destroyed by its creator. A
// second call replaces the result.
bool Win_EndDialog(HWND dlg, intptr_t result)
{
    WinWindow* d = Win_Ptr(dlg);
    if (!d || !d->isDialog) return false;
    d->ended = true;
    d->result = result;
    return true;
}

// ---------------------------------------------------------------- item helpers

LRESULT Win_SendDlgItemMessage(HWND dlg, int32_t id, UINT msg, WPARAM w, LPARAM l)
{
    HWND c = Win_GetDlgItem(dlg, id);
    return c ? Win_SendMessage(c, msg, w, l) : 0;
}

bool Win_SetDlgItemText(HWND dlg, int32_t id, const char* text)
{
    HWND c = Win_GetDlgItem(dlg, id);
    return c && Win_SetWindowText(c, text);
}

int32_t Win_GetDlgItemText(HWND dlg, int32_t id, char* buf, int32_t size)
{
    // Emptied first, so a missing control leaves an empty string rather than old contents.
    if (buf && size > 0) buf[0] = 0;
    HWND c = Win_GetDlgItem(dlg, id);
    return c ? Win_GetWindowText(c, buf, size) : 0;
}

bool Win_SetDlgItemInt(HWND dlg, int32_t id, int32_t value, bool isSigned)
{
    char buf[32];
    if (isSigned) snprintf(buf, sizeof buf, "%d", value);
    else snprintf(buf, sizeof buf, "%u", (uint32_t)value);
    return Win_SetDlgItemText(dlg, id, buf);
}

// Accepts digits with spaces around them, and a leading minus if isSigned. Empty text, "12a" or a
// number out of range gives 0 with ok false; without ok, that cannot be told from a real 0.
int32_t Win_GetDlgItemInt(HWND dlg, int32_t id, bool* ok, bool isSigned)
{
    char buf[64];
    if (ok) *ok = false;
    if (!Win_GetDlgItemText(dlg, id, buf, sizeof buf)) return 0;
    const char* p = buf;
    while (*p == ' ') p++;
    bool neg = false;
    if (isSigned && *p == '-') {
        neg = true;
        p++;
    }
    if (!isdigit((unsigned char)*p)) return 0;
    int64_t v = 0;
    while (isdigit((unsigned char)*p)) {
        v = v * 10 + (*p++ - '0');
        // Checked at each digit, so v cannot overflow its 64 bits however long the text is.
        if (v > 0xFFFFFFFFLL) return 0;
    }
    while (*p == ' ') p++;
    if (*p) return 0;
    if (neg) v = -v;
    // Signed input may run from -2147483648 to 2147483647. Unsigned input may reach 4294967295,
    // which comes back as -1 and must be cast by the caller.
    if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : v > 0xFFFFFFFFLL) return 0;
    if (ok) *ok = true;
    return (int32_t)v;
}

bool Win_CheckDlgButton(HWND dlg, int32_t id, int32_t state)
{
    HWND c = Win_GetDlgItem(dlg, id);
    if (!c) return false;
    Win_SendMessage(c, BM_SETCHECK, (WPARAM)state, 0);
    return true;
}

int32_t Win_IsDlgButtonChecked(HWND dlg, int32_t id)
{
    return (int32_t)Win_SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0);
}

// Sets one button and clears the others with IDs from first to last; gaps in the numbering are
// skipped. A check outside the range clears them all. False means none of the IDs exists.
bool Win_CheckRadioButton(HWND dlg, int32_t first, int32_t last, int32_t check)
{
    bool any = false;
    for (int32_t id = first; id <= last; id++) {
        HWND c = Win_GetDlgItem(dlg, id);
        if (!c) continue;
        Win_SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        any = true;
    }
    return any;
}

// The dialog class is registered with the controls.
WNDPROC Win_DialogClassProc() { return DialogClassProc; }
