// Edit controls: the text, the selection (anchor and caret), the length limit, typing,
// deleting, the caret keys and the clipboard shortcuts, with EN_ notifications. An edit field
// inside a combo box hands the list keys and its focus changes to the combo box.
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/win/win_control_notify.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

constexpr int32_t EDIT_DEFAULT_LIMIT = 32767;

namespace {

// The anchor is the fixed end of the selection and the caret the moving one, both byte offsets
// into the window's text. Either may be the larger, so code that needs a range takes the smaller
// as start and the larger as end; equal values mean nothing is selected.
struct EditModel {
    int32_t anchor = 0, caret = 0;
    int32_t limit = EDIT_DEFAULT_LIMIT;
    bool modified = false;
};

// Models are reached with operator[], so a handle without an entry gets a default one instead of
// failing. A reference into the map survives the insertion of other edits but not the erase at
// WM_NCDESTROY.
struct EditState {
    std::unordered_map<HWND, EditModel> edits;
};
EditState es;

// The text lives in the window itself and the model holds only positions in it, so the two can
// drift apart until Clamp runs. The pointer from Win_Ptr is used unchecked: h must be a live
// window.
std::string& EditText(HWND h) { return Win_Ptr(h)->text; }
int32_t Len(HWND h) { return (int32_t)EditText(h).size(); }
bool InCombo(HWND h) { return Win_ClassIs(Win_GetParent(h), "ComboBox"); }

// Brings both ends into 0..length, where length itself is the place after the last byte. With a
// text of 4 bytes a caret of 9 becomes 4.
void Clamp(HWND h, EditModel& m)
{
    int32_t n = Len(h);
    if (m.anchor < 0) m.anchor = 0;
    if (m.anchor > n) m.anchor = n;
    if (m.caret < 0) m.caret = 0;
    if (m.caret > n) m.caret = n;
}

// The parent's handler for EN_UPDATE may destroy the edit, which erases m from the map, hence the
// window test before EN_CHANGE. For the same reason callers must not touch m once this returns.
void TextEdited(HWND h, EditModel& m)
{
    m.modified = true;
    Win_Changed(h, WINCHG_TEXT);
    Win_NotifyParent(h, EN_UPDATE);
    if (Win_IsWindow(h)) Win_NotifyParent(h, EN_CHANGE);
}

// Replaces the selection with text, within the limit; false (with EN_MAXTEXT) when it does not fit.
bool Replace(HWND h, const std::string& in, bool notify)
{
    EditModel& m = es.edits[h];
    Clamp(h, m);
    std::string text = in;
    uint32_t st = Win_StyleBits(h);
    // A single-line field takes only the part before the first line break: "ab\r\ncd" goes in as
    // "ab".
    if (!(st & ES_MULTILINE)) {
        size_t cut = text.find_first_of("\r\n");
        if (cut != std::string::npos) text.resize(cut);
    }
    for (auto& c : text) {
        if (st & ES_UPPERCASE) c = (char)toupper((unsigned char)c);
        if (st & ES_LOWERCASE) c = (char)tolower((unsigned char)c);
    }
    int32_t a = m.anchor < m.caret ? m.anchor : m.caret;
    int32_t b = m.anchor < m.caret ? m.caret : m.anchor;
    // Computed in 64 bits so that a long text plus a long insertion cannot overflow before the
    // limit is checked.
    int64_t newLen = (int64_t)Len(h) - (b - a) + (int64_t)text.size();
    if (newLen > m.limit) {
        // Room is what the limit leaves once the selection is gone. With limit 10, 8 bytes of
        // text, 3 of them selected, and 7 to insert, the result would be 12; room is 10 - 5 = 5,
        // so the first 5 bytes go in and the call still succeeds.
        int64_t room = m.limit - ((int64_t)Len(h) - (b - a));
        if (room <= 0 || in.size() == 1) {
            Win_NotifyParent(h, EN_MAXTEXT);
            return false;
        }
        text.resize((size_t)room);
    }
    EditText(h).replace((size_t)a, (size_t)(b - a), text);
    // The selection collapses behind the inserted text. This must precede TextEdited, whose
    // notifications may read the selection or destroy the window.
    m.anchor = m.caret = a + (int32_t)text.size();
    if (notify) TextEdited(h, m);
    return true;
}

void Copy(HWND h)
{
    EditModel& m = es.edits[h];
    // Text of a password field never reaches the clipboard from here.
    if (Win_StyleBits(h) & ES_PASSWORD) return;
    int32_t a = m.anchor < m.caret ? m.anchor : m.caret, b = m.anchor < m.caret ? m.caret : m.anchor;
    if (a == b) return;
    Win_SetClipboardText(EditText(h).substr((size_t)a, (size_t)(b - a)).c_str());
}

void Paste(HWND h)
{
    int32_t n = Win_GetClipboardData(CF_TEXT, nullptr, 0);
    if (n <= 0) return;
    std::string s((size_t)n, '\0');
    Win_GetClipboardText(&s[0], n + 1);
    // The clipboard data may hold a terminator before its stated size; cutting at the first one
    // keeps null bytes out of the edit's text.
    s.resize(strlen(s.c_str()));
    Replace(h, s, true);
}

void DeleteSelection(HWND h) { Replace(h, "", true); }

// New text: the selection goes to the start and the text counts as unmodified.
LRESULT Edit_OnSetText(HWND h, LPARAM l)
{
    const char* t = (const char*)l;
    // A null pointer sets an empty text. The length limit is not consulted here; it governs
    // Replace only.
    EditText(h) = t ? t : "";
    EditModel& m = es.edits[h];
    m.anchor = m.caret = 0;
    m.modified = false;
    Win_Changed(h, WINCHG_TEXT);
    Win_NotifyParent(h, EN_UPDATE);
    if (Win_IsWindow(h)) Win_NotifyParent(h, EN_CHANGE);
    return 1;
}

// Setting the selection (-1 as the start drops it at the caret) and reading it back in order.
LRESULT Edit_OnSelection(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    EditModel& m = es.edits[h];
    if (msg == EM_GETSEL) {
        int32_t a = m.anchor < m.caret ? m.anchor : m.caret, b = m.anchor < m.caret ? m.caret : m.anchor;
        if (w) *(uint32_t*)w = (uint32_t)a;
        if (l) *(uint32_t*)l = (uint32_t)b;
        // The packed result has 16 bits for each end, so positions above 65535 come back whole
        // only through the two pointers.
        return (LRESULT)MAKELPARAM((uint32_t)a, (uint32_t)b);
    }
    int32_t a = (int32_t)(intptr_t)w, b = (int32_t)l;
    if (a == -1) {
        m.anchor = m.caret;
    } else {
        // An end of -1 means the end of the text, so 0 and -1 select everything. The order of the
        // ends is kept: 5 and 2 put the anchor at 5 and the caret at 2, and Shift with an arrow
        // key then moves the end at 2.
        if (b == -1 || b > Len(h)) b = Len(h);
        if (a > Len(h)) a = Len(h);
        m.anchor = a;
        m.caret = b;
    }
    Clamp(h, m);
    Win_Changed(h, WINCHG_STATE);
    return 0;
}

// Cut, copy, paste and clear; a read-only field only copies.
LRESULT Edit_OnClipboard(HWND h, UINT msg)
{
    const bool readOnly = (Win_StyleBits(h) & ES_READONLY) != 0;
    switch (msg) {
    case WM_CUT:
        if (!readOnly) {
            // Copy has to come first, since deleting collapses the selection it reads.
            Copy(h);
            DeleteSelection(h);
        }
        break;
    case WM_COPY: Copy(h); break;
    case WM_PASTE:
        if (!readOnly) Paste(h);
        break;
    default:  // WM_CLEAR
        if (!readOnly) DeleteSelection(h);
        break;
    }
    return 0;
}

// A typed character: the control keys for copy, paste, cut, backspace and return, then printable
// characters (digits only in a number field); a refused one beeps.
LRESULT Edit_OnChar(HWND h, WPARAM w)
{
    uint32_t ch = (uint32_t)w & 0xFF;
    bool ro = (Win_StyleBits(h) & ES_READONLY) != 0;
    // Handled ahead of the read-only test, because copying is allowed in a read-only field. The
    // other control codes below change the text.
    if (ch == 3) {
        Copy(h);
        return 0;
    }
    if (ro) {
        Win_MessageBeep(0);
        return 0;
    }
    if (ch == 22) {
        Paste(h);
        return 0;
    }
    if (ch == 24) {
        Copy(h);
        DeleteSelection(h);
        return 0;
    }
    EditModel& m = es.edits[h];
    if (ch == 8) {
        if (m.anchor == m.caret) {
            if (m.caret == 0) return 0;
            // Backspace without a selection first selects the byte before the caret and then
            // deletes it like any selection: caret 5 gives anchor 4, and the caret ends at 4.
            m.anchor = m.caret - 1;
        }
        DeleteSelection(h);
        return 0;
    }
    if (ch == 13) {
        // Return inserts a line break only in a multi-line field; elsewhere it is swallowed
        // without a beep.
        if (Win_StyleBits(h) & ES_MULTILINE) Replace(h, "\r\n", true);
        return 0;
    }
    if (ch < 32 || ch == 127) return 0;
    if ((Win_StyleBits(h) & ES_NUMBER) && !isdigit((int)ch)) {
        Win_MessageBeep(0);
        return 0;
    }
    if (!Replace(h, std::string(1, (char)ch), true)) Win_MessageBeep(0);
    return 0;
}

// A key: in a combo box the list keys go to the box; otherwise the caret moves (Shift extends the
// selection), Delete deletes and Insert copies or pastes.
LRESULT Edit_OnKeyDown(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    bool shift = (Win_GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (Win_GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool alt = msg == WM_SYSKEYDOWN;
    // This comes before the Alt test so that Alt with an arrow key also reaches the combo box.
    // Return, Escape and Cancel go there only while its list is dropped; with the list closed they
    // stay with the edit.
    if (InCombo(h) && (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT || w == VK_F4 ||
                       ((w == VK_RETURN || w == VK_ESCAPE || w == VK_CANCEL) &&
                        Win_SendMessage(Win_GetParent(h), CB_GETDROPPEDSTATE, 0, 0)))) {
        return Win_SendMessage(Win_GetParent(h), msg, w, l);
    }
    if (alt) return Win_DefWindowProc(h, msg, w, l);
    EditModel& m = es.edits[h];
    switch (w) {
    case VK_LEFT:
        // Without Shift, an existing selection is not stepped through but collapsed to its left
        // end: anchor 2 and caret 6 give caret 2. VK_RIGHT mirrors this with the right end.
        if (m.caret > 0 && (shift || m.anchor == m.caret)) m.caret--;
        else if (!shift) m.caret = m.anchor < m.caret ? m.anchor : m.caret;
        break;
    case VK_RIGHT:
        if (m.caret < Len(h) && (shift || m.anchor == m.caret)) m.caret++;
        else if (!shift) m.caret = m.anchor > m.caret ? m.anchor : m.caret;
        break;
    case VK_HOME: m.caret = 0; break;
    case VK_END: m.caret = Len(h); break;
    case VK_DELETE:
        if (Win_StyleBits(h) & ES_READONLY) return 0;
        // Shift+Delete cuts. The Delete cases return directly, as Replace has already collapsed
        // the selection and reported the change.
        if (shift) {
            Copy(h);
            DeleteSelection(h);
            return 0;
        }
        if (m.anchor == m.caret) {
            if (m.caret >= Len(h)) return 0;
            // With nothing selected, the byte after the caret is selected and deleted, the mirror
            // of backspace.
            m.anchor = m.caret + 1;
        }
        DeleteSelection(h);
        return 0;
    case VK_INSERT:
        if (ctrl) Copy(h);
        else if (shift && !(Win_StyleBits(h) & ES_READONLY)) Paste(h);
        return 0;
    default: return 0;
    }
    // Reached by the caret keys only. Without Shift the anchor follows the caret, which drops the
    // selection; with Shift it stays and the selection grows or shrinks.
    if (!shift) m.anchor = m.caret;
    Win_Changed(h, WINCHG_STATE);
    return 0;
}

// Gaining or losing the focus: a combo box's edit tells the box, any other its parent.
LRESULT Edit_OnFocus(HWND h, UINT msg, WPARAM w)
{
    const bool gained = msg == WM_SETFOCUS;
    Win_Changed(h, WINCHG_FOCUS);
    if (InCombo(h)) Win_SendMessage(Win_GetParent(h), WIN_CBX_EDITFOCUS, gained ? 1 : 0, (LPARAM)w);
    else Win_NotifyParent(h, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

}  // namespace

LRESULT Win_EditProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    // Assigning a fresh model also clears whatever an earlier window with the same handle value
    // left behind.
    case WM_CREATE: es.edits[h] = EditModel(); return 0;
    // Breaks instead of returning so that the default procedure still sees the message.
    case WM_NCDESTROY: es.edits.erase(h); break;
    case WM_GETDLGCODE: {
        int32_t code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        MSG* m = (MSG*)l;
        // The dialog is asked to leave Return to the edit only if the field is multi-line, has
        // ES_WANTRETURN and the message in question is that key press. The pointer is null when
        // the query concerns no particular message.
        if ((Win_StyleBits(h) & ES_MULTILINE) && (Win_StyleBits(h) & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
            m->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SETTEXT: return Edit_OnSetText(h, l);
    case EM_SETSEL:
    case EM_GETSEL: return Edit_OnSelection(h, msg, w, l);
    case EM_REPLACESEL: Replace(h, l ? (const char*)l : "", true); return 0;
    // A limit of 0 asks for the largest one, 0x7FFFFFFE, and bigger values are capped to it so
    // that the number fits the signed field.
    case EM_LIMITTEXT: es.edits[h].limit = w == 0 ? 0x7FFFFFFE : (int32_t)(w > 0x7FFFFFFE ? 0x7FFFFFFE : w); return 0;
    case EM_GETLIMITTEXT: return es.edits[h].limit;
    case EM_GETMODIFY: return es.edits[h].modified;
    case EM_SETMODIFY: es.edits[h].modified = w != 0; return 0;
    case EM_SETREADONLY:
        Win_SetWindowLong(h, GWL_STYLE, w ? (Win_StyleBits(h) | ES_READONLY) : (Win_StyleBits(h) & ~ES_READONLY));
        return 1;
    case EM_GETLINECOUNT: {
        // Counts line breaks plus one, so an empty text has 1 line and "a\r\nb" has 2. Lines
        // wrapped for display do not count.
        int32_t n = 1;
        for (char c : EditText(h)) n += c == '\n';
        return n;
    }
    case EM_CANUNDO: return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR: return Edit_OnClipboard(h, msg);
    case WM_CHAR: return Edit_OnChar(h, w);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return Edit_OnKeyDown(h, msg, w, l);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return Edit_OnFocus(h, msg, w);
    case WM_LBUTTONDOWN: Win_SetFocus(h); return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// Drops the models of all edits at once; the windows and their texts are not touched.
void Win_EditReset() { es = EditState(); }
