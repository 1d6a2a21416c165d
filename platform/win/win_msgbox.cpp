// Message boxes: a dialog made from the box's text, icon and buttons, run modally. Without
// input left it is answered Cancel, else No, else its first button.
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

namespace {

struct BoxRun {
    HWND dlg = 0;
    uint32_t type = 0;
    std::vector<int32_t> buttons;
    int32_t defButton = 0;
    std::string label;
};

struct BoxState {
    std::vector<BoxRun*> open;  // innermost last
};
BoxState bs;

constexpr int32_t BOX_TEXT_ID = 0xFFFF;
constexpr int32_t BOX_ICON_ID = 20;

constexpr int32_t STR_BUTTON_BASE = 65100;  // string 65100 + answer: the button's text

const char* ButtonText(int32_t id)
{
    if (const char* s = Res_String(STR_BUTTON_BASE + id)) return s;
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    }
    return "";
}

const char* AnswerWord(int32_t id)
{
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    }
    return "?";
}

bool Has(const BoxRun* b, int32_t id)
{
    for (int32_t x : b->buttons)
        if (x == id) return true;
    return false;
}

intptr_t BoxProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    BoxRun* b = bs.open.empty() ? nullptr : bs.open.back();
    switch (msg) {
    case WM_INITDIALOG: {
        b = (BoxRun*)l;
        b->dlg = h;
        WinWindow* d = Win_Ptr(h);
        d->templateName = b->label;
        d->headlessId = Has(b, IDCANCEL) ? IDCANCEL : Has(b, IDNO) ? IDNO : b->buttons.front();
        d->headlessWord = AnswerWord(d->headlessId);
        Win_SendMessage(h, DM_SETDEFID, (WPARAM)b->defButton, 0);
        Win_SetFocus(Win_GetDlgItem(h, b->defButton));
        return 0;
    }
    case WM_COMMAND: {
        int32_t id = LOWORD(w);
        if (!b) return 0;
        if (id == IDCANCEL && !Has(b, IDCANCEL)) {
            // Escape closes a box with OK alone; the others need one of their buttons.
            if (b->buttons.size() == 1 && b->buttons[0] == IDOK) Win_EndDialog(h, IDOK);
            return 1;
        }
        if (Has(b, id)) Win_EndDialog(h, id);
        return 1;
    }
    }
    (void)l;
    return 0;
}

}  // namespace

int32_t Win_MessageBox(HWND owner, const char* text, const char* caption, uint32_t type)
{
    BoxRun run;
    run.type = type;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: run.buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: run.buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: run.buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: run.buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: run.buttons = {IDRETRY, IDCANCEL}; break;
    default: run.buttons = {IDOK}; break;
    }
    size_t def = ((type & MB_DEFMASK) >> 8);
    if (def >= run.buttons.size()) def = 0;
    run.defButton = run.buttons[def];
    std::string body = text ? text : "";
    std::string cap = caption ? caption : "Error";
    std::string first = body.substr(0, body.find_first_of("\r\n"));
    if (first.size() > 60) {
        first.resize(57);
        first += "...";
    }
    run.label = "message box \"" + cap + "\" (\"" + first + "\")";
    if ((type & MB_TASKMODAL) && !owner) owner = Win_GetActiveWindow();

    // Layout in dialog units: icon, text lines, then the buttons in a row. Lines are broken at
    // blanks to fit the widest box (4 units a character), carriage returns dropped.
    {
        const bool hasIcon = (type & MB_ICONMASK) != 0;
        const size_t room = static_cast<size_t>((400 - (hasIcon ? 36 : 8) - 12) / 4);
        std::string wrapped;
        size_t lineStart = 0;
        for (char c : body) {
            if (c == '\r') continue;
            wrapped += c;
            if (c == '\n') {
                lineStart = wrapped.size();
                continue;
            }
            if (wrapped.size() - lineStart > room) {
                const size_t blank = wrapped.rfind(' ');
                if (blank != std::string::npos && blank > lineStart) {
                    wrapped[blank] = '\n';
                    lineStart = blank + 1;
                }
            }
        }
        body = wrapped;
    }
    int32_t lines = 1, longest = 0, cur = 0;
    for (char c : body) {
        if (c == '\n') {
            lines++;
            cur = 0;
            continue;
        }
        if (c != '\r' && ++cur > longest) longest = cur;
    }
    bool icon = (type & MB_ICONMASK) != 0;
    int32_t textX = icon ? 36 : 8;
    int32_t textW = longest * 4 + 4;
    int32_t buttonsW = (int32_t)run.buttons.size() * 54 - 4;
    int32_t width = textX + textW + 8;
    if (width < buttonsW + 16) width = buttonsW + 16;
    if (width > 400) width = 400;
    int32_t textH = lines * 8 + 2;
    if (textH < 20) textH = 20;
    int32_t buttonY = 8 + textH + 8;
    std::vector<ResControl> controls;
    static const char* iconText[] = {"", "error", "question", "warning", "information"};
    if (icon) {
        uint32_t kind = ((type & MB_ICONMASK) >> 4);
        controls.push_back(
            {"Static", iconText[kind <= 4 ? kind : 0], BOX_ICON_ID, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 8, 8, 20, 20});
    }
    controls.push_back({"Static", body.c_str(), BOX_TEXT_ID, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP,
                        0, (int16_t)textX, 8, (int16_t)(width - textX - 8), (int16_t)textH});
    int32_t x = (width - buttonsW) / 2;
    for (size_t i = 0; i < run.buttons.size(); i++) {
        uint32_t style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (run.buttons[i] == run.defButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) style |= WS_GROUP;
        controls.push_back(
            {"Button", ButtonText(run.buttons[i]), run.buttons[i], style, 0, (int16_t)x, (int16_t)buttonY, 50, 14});
        x += 54;
    }
    ResDialog t{};
    t.style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | ((type & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    t.cx = (int16_t)width;
    t.cy = (int16_t)(buttonY + 14 + 8);
    t.caption = cap.c_str();
    t.fontName = "Helv";
    t.fontSize = 8;
    t.controls = controls.data();
    t.controlCount = (int32_t)controls.size();
    bs.open.push_back(&run);
    intptr_t r = Win_DialogBox(owner, &t, BoxProc, (LPARAM)&run);
    bs.open.pop_back();
    if (r == -1 || !Has(&run, (int32_t)r)) r = Has(&run, IDCANCEL) ? IDCANCEL : run.buttons.front();
    return (int32_t)r;
}

HWND Win_GetOpenMessageBox()
{
    for (size_t i = bs.open.size(); i-- > 0;)
        if (Win_IsWindow(bs.open[i]->dlg)) return bs.open[i]->dlg;
    return 0;
}
