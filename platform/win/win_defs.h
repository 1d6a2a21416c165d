// Window-system vocabulary: handle and parameter types, message numbers, notification codes,
// styles, virtual keys, box and menu flags. Plain constants only, so the resource compiler can
// read style names without linking the window layer.
#pragma once
#include <cstdint>

#include "platform/geom_types.h"

// Defines the types and numbers that window procedures, controls and dialogs use to talk to each
// other. A message number selects the meaning of the two pointer-sized parameters, and the word
// helpers pack and unpack two 16-bit values in them. Styles combine single bits with small
// numbered kinds that need a mask, so the two must be tested differently. Several names share one
// value, either as aliases or because the meaning depends on the kind of window, so a number alone
// does not tell which name was meant.
typedef uint32_t HWND;    // window handle, 0 = none
typedef uint32_t HMENU;   // menu handle, 0 = none
typedef uint32_t HACCEL;  // accelerator table handle, 0 = none
typedef uint32_t UINT;
// Both parameters and the result are as wide as a pointer, so a message can carry an address, as
// SBM_GETRANGE does with its two output pointers. Storing one in a UINT would cut it on a 64-bit
// build.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

// Handles every message of a window; what it does not treat itself it normally passes on to
// Win_DefWindowProc and returns that result.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef intptr_t (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);   // TRUE when handled
typedef void (*TIMERPROC)(HWND, UINT, uintptr_t, uint32_t);

// One queued message: the four arguments of a window procedure, plus the time and the pointer
// position that belong to it.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t time;
    POINT pt;
};

// The result is unsigned. A signed coordinate needs a further cast to int16_t, which turns 0xFFFF
// into -1; without it, a point left of or above the window looks far to the right or below.
inline uint16_t LOWORD(uintptr_t v) { return (uint16_t)(v & 0xFFFF); }
inline uint16_t HIWORD(uintptr_t v) { return (uint16_t)((v >> 16) & 0xFFFF); }
// Each half is cut to 16 bits, so a larger value loses its top: control 7 with EN_SETFOCUS packs
// to 0x01000007, while an id of 0x10007 would also arrive as 7.
inline WPARAM MAKEWPARAM(uint32_t lo, uint32_t hi) { return (WPARAM)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }
// The uint32_t step keeps a high half of 0x8000 or more from being sign-extended: on a 64-bit
// build the upper 32 bits stay zero.
inline LPARAM MAKELPARAM(uint32_t lo, uint32_t hi) { return (LPARAM)(uint32_t)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)); }

constexpr UINT WM_NULL = 0x0000; constexpr UINT WM_CREATE = 0x0001;
// WM_DESTROY comes before WM_NCDESTROY, the last message a window gets, which is why the controls
// free their records on the latter.
constexpr UINT WM_DESTROY = 0x0002; constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005; constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007; constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A; constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C; constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E; constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010; constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012; constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018; constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_DEVMODECHANGE = 0x001B; constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020; constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030; constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047; constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082; constexpr UINT WM_GETDLGCODE = 0x0087;
// WM_KEYFIRST and WM_KEYLAST bound the keyboard range for filters. WM_KEYFIRST is the same number
// as WM_KEYDOWN, so a switch cannot have a case for both.
constexpr UINT WM_KEYFIRST = 0x0100; constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101; constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103; constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105; constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108; constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111; constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113; constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115; constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117; constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120; constexpr UINT WM_ENTERIDLE = 0x0121;
// The mouse range works like the keyboard one: WM_MOUSEFIRST equals WM_MOUSEMOVE, and WM_MOUSELAST
// equals WM_MOUSEWHEEL. A new mouse message above 0x020A would need WM_MOUSELAST raised, or range
// filters would miss it.
constexpr UINT WM_MOUSEFIRST = 0x0200; constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201; constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203; constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205; constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207; constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A; constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215; constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301; constexpr UINT WM_PASTE = 0x0302;
// The numbers on this line and the next two are out of sequence with their neighbours, so look for
// a clash across the whole block before adding a message.
constexpr UINT WM_CLEAR = 0x0303; constexpr UINT WM_UNDO = 0x0304; constexpr UINT WM_SYSCOLORCHANGE = 0x0015; constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_DRAWITEM = 0x002B; constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1; constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F; constexpr UINT WM_PALETTECHANGED = 0x0311;
// Numbers from here up to WM_APP belong to the window class that receives them, so the same value
// can mean different things to different classes. Dialogs already use the first two, for
// DM_GETDEFID and DM_SETDEFID.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Focus-change kinds of WM_ACTIVATE.
constexpr UINT WA_INACTIVE = 0; constexpr UINT WA_ACTIVE = 1; constexpr UINT WA_CLICKACTIVE = 2;

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000u; constexpr uint32_t WS_POPUP = 0x80000000u;
// The upper 16 bits of a style word hold these general bits, and the lower 16 are left to the
// class, which is why BM_SETSTYLE can swap the lower half alone.
constexpr uint32_t WS_CHILD = 0x40000000u; constexpr uint32_t WS_MINIMIZE = 0x20000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u; constexpr uint32_t WS_DISABLED = 0x08000000u;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000u; constexpr uint32_t WS_CLIPCHILDREN = 0x02000000u;
// WS_CAPTION is WS_BORDER and WS_DLGFRAME together. A plain AND is also nonzero for a window with
// just a border, so a caption test must compare the masked value with WS_CAPTION.
constexpr uint32_t WS_MAXIMIZE = 0x01000000u; constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u; constexpr uint32_t WS_DLGFRAME = 0x00400000u;
constexpr uint32_t WS_VSCROLL = 0x00200000u; constexpr uint32_t WS_HSCROLL = 0x00100000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u; constexpr uint32_t WS_THICKFRAME = 0x00040000u;
// These two bits are reused on the next line: 0x00020000 is WS_GROUP on a control but
// WS_MINIMIZEBOX on a framed top-level window, and 0x00010000 is WS_TABSTOP or WS_MAXIMIZEBOX.
// Look at the kind of window before reading them.
constexpr uint32_t WS_GROUP = 0x00020000u; constexpr uint32_t WS_TABSTOP = 0x00010000u;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000u; constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000u;
// The sum of caption 0x00C00000, system menu 0x00080000, sizing frame 0x00040000 and the two boxes
// 0x00030000; the plain overlapped style adds nothing, being zero.
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
// WS_POPUPWINDOW joins WS_POPUP, WS_BORDER and WS_SYSMENU. The WS_EX_ values belong to a separate
// word, read with GWL_EXSTYLE, and overlap the low bits of the ordinary style.
constexpr uint32_t WS_POPUPWINDOW = 0x80880000u; constexpr uint32_t WS_EX_DLGMODALFRAME = 0x1u;
constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x4u; constexpr uint32_t WS_EX_TOPMOST = 0x8u;
constexpr uint32_t WS_EX_TOOLWINDOW = 0x80u;

// Dialog styles.
constexpr uint32_t DS_ABSALIGN = 0x1; constexpr uint32_t DS_SYSMODAL = 0x2;
// Dialog bits share the lower half of the style word with the control styles, so 0x4 is DS_3DLOOK
// on a dialog and ES_MULTILINE on an edit field.
constexpr uint32_t DS_3DLOOK = 0x4; constexpr uint32_t DS_FIXEDSYS = 0x8;
constexpr uint32_t DS_LOCALEDIT = 0x20; constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t DS_MODALFRAME = 0x80; constexpr uint32_t DS_NOIDLEMSG = 0x100;
constexpr uint32_t DS_SETFOREGROUND = 0x200; constexpr uint32_t DS_CONTROL = 0x400;
constexpr uint32_t DS_CENTER = 0x800;

// Edit styles, notifications and messages.
constexpr uint32_t ES_LEFT = 0x0; constexpr uint32_t ES_CENTER = 0x1;
// Alignment is a number from 0 to 2 in the low two bits, while the other edit styles are
// independent bits. ES_LEFT is zero, so it can be recognised only by the absence of the other two.
constexpr uint32_t ES_RIGHT = 0x2; constexpr uint32_t ES_MULTILINE = 0x4;
constexpr uint32_t ES_UPPERCASE = 0x8; constexpr uint32_t ES_LOWERCASE = 0x10;
constexpr uint32_t ES_PASSWORD = 0x20; constexpr uint32_t ES_AUTOVSCROLL = 0x40;
constexpr uint32_t ES_AUTOHSCROLL = 0x80; constexpr uint32_t ES_NOHIDESEL = 0x100;
constexpr uint32_t ES_OEMCONVERT = 0x400; constexpr uint32_t ES_READONLY = 0x800;
constexpr uint32_t ES_WANTRETURN = 0x1000; constexpr uint32_t ES_NUMBER = 0x2000;
// Notification codes travel in the high word of wParam with WM_COMMAND, as Win_NotifyParent packs
// them, so each must fit in 16 bits.
constexpr UINT EN_SETFOCUS = 0x0100; constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300; constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_ERRSPACE = 0x0500; constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT EN_HSCROLL = 0x0601; constexpr UINT EN_VSCROLL = 0x0602;
constexpr UINT EM_GETSEL = 0x00B0; constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETMODIFY = 0x00B8; constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA; constexpr UINT EM_REPLACESEL = 0x00C2;
// Two names for one message; a switch may list only one of them.
constexpr UINT EM_LIMITTEXT = 0x00C5; constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6; constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_SETREADONLY = 0x00CF; constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Buttons.
constexpr uint32_t BS_PUSHBUTTON = 0x0; constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
// The kinds up to BS_OWNERDRAW are numbers and not bits: BS_AUTORADIOBUTTON, 9, also has the bit
// of BS_DEFPUSHBUTTON, 1, so an AND with the kind's own value gives false matches.
constexpr uint32_t BS_CHECKBOX = 0x2; constexpr uint32_t BS_AUTOCHECKBOX = 0x3;
constexpr uint32_t BS_RADIOBUTTON = 0x4; constexpr uint32_t BS_3STATE = 0x5;
constexpr uint32_t BS_AUTO3STATE = 0x6; constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x9; constexpr uint32_t BS_OWNERDRAW = 0xB;
// Take the kind out with this mask before comparing: an automatic radio button with BS_NOTIFY has
// 0x4009 in its low half, and 0x4009 & 0xF is 9.
constexpr uint32_t BS_TYPEMASK = 0xF; constexpr uint32_t BS_LEFTTEXT = 0x20;
constexpr uint32_t BS_LEFT = 0x100; constexpr uint32_t BS_RIGHT = 0x200;
// BS_CENTER is BS_LEFT and BS_RIGHT together, so compare the pair of bits as a whole to tell the
// three apart.
constexpr uint32_t BS_CENTER = 0x300; constexpr uint32_t BS_PUSHLIKE = 0x1000;
constexpr uint32_t BS_MULTILINE = 0x2000; constexpr uint32_t BS_NOTIFY = 0x4000;
// BN_CLICKED is zero, so the wParam of a click is simply the control's id, the same shape as a
// menu command; the control's handle in lParam tells them apart.
constexpr UINT BN_CLICKED = 0; constexpr UINT BN_PAINT = 1; constexpr UINT BN_HILITE = 2;
constexpr UINT BN_UNHILITE = 3; constexpr UINT BN_DISABLE = 4; constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6; constexpr UINT BN_KILLFOCUS = 7;
constexpr UINT BM_GETCHECK = 0x00F0; constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2; constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4; constexpr UINT BM_CLICK = 0x00F5;
// These three check values are stored as numbers, and the automatic three-state button steps
// through them by adding one modulo 3, so they must stay 0, 1 and 2.
constexpr int32_t BST_UNCHECKED = 0; constexpr int32_t BST_CHECKED = 1;
// The flags start at 4 to stay clear of the check value; BM_GETSTATE returns all of them in one
// number, and masking with 3 gives the check value back.
constexpr int32_t BST_INDETERMINATE = 2; constexpr int32_t BST_PUSHED = 4;
constexpr int32_t BST_FOCUS = 8;

// Statics.
constexpr uint32_t SS_LEFT = 0x0; constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2; constexpr uint32_t SS_ICON = 0x3;
constexpr uint32_t SS_BLACKRECT = 0x4; constexpr uint32_t SS_GRAYRECT = 0x5;
constexpr uint32_t SS_WHITERECT = 0x6; constexpr uint32_t SS_BLACKFRAME = 0x7;
constexpr uint32_t SS_SIMPLE = 0xB; constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
constexpr uint32_t SS_BITMAP = 0xE; constexpr uint32_t SS_ETCHEDHORZ = 0x10;
// Static kinds reach 0x10, so their mask is one bit wider than that of the buttons; using
// BS_TYPEMASK would turn SS_ETCHEDHORZ into SS_LEFT.
constexpr uint32_t SS_TYPEMASK = 0x1F; constexpr uint32_t SS_NOPREFIX = 0x80;
constexpr uint32_t SS_NOTIFY = 0x100; constexpr uint32_t SS_SUNKEN = 0x1000;

// List boxes.
constexpr uint32_t LBS_NOTIFY = 0x1; constexpr uint32_t LBS_SORT = 0x2;
constexpr uint32_t LBS_NOREDRAW = 0x4; constexpr uint32_t LBS_MULTIPLESEL = 0x8;
constexpr uint32_t LBS_OWNERDRAWFIXED = 0x10; constexpr uint32_t LBS_HASSTRINGS = 0x40;
constexpr uint32_t LBS_USETABSTOPS = 0x80; constexpr uint32_t LBS_NOINTEGRALHEIGHT = 0x100;
constexpr uint32_t LBS_MULTICOLUMN = 0x200; constexpr uint32_t LBS_WANTKEYBOARDINPUT = 0x400;
constexpr uint32_t LBS_EXTENDEDSEL = 0x800; constexpr uint32_t LBS_DISABLENOSCROLL = 0x1000;
// LBS_STANDARD also contains window bits: WS_BORDER 0x00800000 and WS_VSCROLL 0x00200000, with
// LBS_NOTIFY and LBS_SORT making up the final 3.
constexpr uint32_t LBS_NOSEL = 0x4000; constexpr uint32_t LBS_STANDARD = 0x00A00003u;
// This is -2 written as 16 bits, because a code read with HIWORD comes back unsigned and would not
// equal a negative constant.
constexpr UINT LBN_ERRSPACE = 0xFFFE; constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2; constexpr UINT LBN_SELCANCEL = 3; constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT LB_ADDSTRING = 0x0180; constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182; constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185; constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187; constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189; constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B; constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E; constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190; constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192; constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199; constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// Errors are negative, so a result that may be an index should be tested for being below zero;
// index 0 is a valid item.
constexpr int32_t LB_OKAY = 0; constexpr int32_t LB_ERR = -1; constexpr int32_t LB_ERRSPACE = -2;

// Combo boxes.
constexpr uint32_t CBS_SIMPLE = 0x1; constexpr uint32_t CBS_DROPDOWN = 0x2;
// CBS_DROPDOWNLIST has the bits of both CBS_SIMPLE and CBS_DROPDOWN, so the kind must be compared
// after masking with 3.
constexpr uint32_t CBS_DROPDOWNLIST = 0x3; constexpr uint32_t CBS_OWNERDRAWFIXED = 0x10;
constexpr uint32_t CBS_AUTOHSCROLL = 0x40; constexpr uint32_t CBS_OEMCONVERT = 0x80;
constexpr uint32_t CBS_SORT = 0x100; constexpr uint32_t CBS_HASSTRINGS = 0x200;
constexpr uint32_t CBS_NOINTEGRALHEIGHT = 0x400; constexpr uint32_t CBS_DISABLENOSCROLL = 0x800;
constexpr UINT CBN_ERRSPACE = 0xFFFF; constexpr UINT CBN_SELCHANGE = 1;
// Combo box codes do not line up with list box codes: 3 is CBN_SETFOCUS here but LBN_SELCANCEL
// there. A handler has to know which control sent the code.
constexpr UINT CBN_DBLCLK = 2; constexpr UINT CBN_SETFOCUS = 3; constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5; constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7; constexpr UINT CBN_CLOSEUP = 8; constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;
constexpr UINT CB_GETEDITSEL = 0x0140; constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142; constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144; constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147; constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149; constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B; constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D; constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F; constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151; constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr int32_t CB_OKAY = 0; constexpr int32_t CB_ERR = -1; constexpr int32_t CB_ERRSPACE = -2;

// Scroll bars.
constexpr uint32_t SBS_HORZ = 0x0; constexpr uint32_t SBS_VERT = 0x1;
// The up and left names share one value, as do down and right, so a handler tells the direction by
// whether WM_VSCROLL or WM_HSCROLL arrived.
constexpr UINT SB_LINEUP = 0; constexpr UINT SB_LINELEFT = 0; constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1; constexpr UINT SB_PAGEUP = 2; constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3; constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4; constexpr UINT SB_THUMBTRACK = 5; constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6; constexpr UINT SB_BOTTOM = 7; constexpr UINT SB_RIGHT = 7;
// Closes a scroll action and asks for no movement; ScrollBarProc sends it after every key's own
// code.
constexpr UINT SB_ENDSCROLL = 8;
// These choose which bar of a window is meant and are not scroll codes, although the numbers
// overlap with SB_LINEUP, SB_LINEDOWN and SB_PAGEUP.
constexpr int32_t SB_HORZ = 0; constexpr int32_t SB_VERT = 1; constexpr int32_t SB_CTL = 2;
constexpr UINT SBM_SETPOS = 0x00E0; constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2; constexpr UINT SBM_GETRANGE = 0x00E3;

// Dialog manager.
constexpr UINT DM_GETDEFID = WM_USER + 0; constexpr UINT DM_SETDEFID = WM_USER + 1;
// By Win32 convention this fills the high word of the answer to DM_GETDEFID, with the button's id
// in the low word, so that an answer of zero means there is no default button.
constexpr int32_t DC_HASDEFID = 0x534B;
constexpr int32_t DLGC_WANTARROWS = 0x1; constexpr int32_t DLGC_WANTTAB = 0x2;
// Two names for the same bit. The answer to WM_GETDLGCODE is a set of such bits, so a push button
// can report DLGC_BUTTON and its default state at once.
constexpr int32_t DLGC_WANTALLKEYS = 0x4; constexpr int32_t DLGC_WANTMESSAGE = 0x4;
constexpr int32_t DLGC_HASSETSEL = 0x8; constexpr int32_t DLGC_DEFPUSHBUTTON = 0x10;
constexpr int32_t DLGC_UNDEFPUSHBUTTON = 0x20; constexpr int32_t DLGC_RADIOBUTTON = 0x40;
constexpr int32_t DLGC_WANTCHARS = 0x80; constexpr int32_t DLGC_STATIC = 0x100;
constexpr int32_t DLGC_BUTTON = 0x2000;
// These serve both as the ids of the buttons and as the result of a box, so zero is left free to
// mean that no button was chosen.
constexpr int32_t IDOK = 1; constexpr int32_t IDCANCEL = 2; constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4; constexpr int32_t IDIGNORE = 5; constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7; constexpr int32_t IDCLOSE = 8; constexpr int32_t IDHELP = 9;
// Given to controls that nobody addresses, so it may occur many times in one dialog. Packed by
// MAKEWPARAM it becomes 0xFFFF and no longer compares equal to -1.
constexpr int32_t IDC_STATIC = -1;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01; constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03; constexpr UINT VK_MBUTTON = 0x04; constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09; constexpr UINT VK_CLEAR = 0x0C; constexpr UINT VK_RETURN = 0x0D;
// VK_MENU is the Alt key, not a key that opens a menu.
constexpr UINT VK_SHIFT = 0x10; constexpr UINT VK_CONTROL = 0x11; constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13; constexpr UINT VK_CAPITAL = 0x14; constexpr UINT VK_ESCAPE = 0x1B;
// VK_PRIOR and VK_NEXT are Page Up and Page Down, as the scroll bar's key handling shows. VK_SPACE
// equals the character code of a space, but most key codes are not characters: VK_LEFT, 0x25, is
// the code of a percent sign.
constexpr UINT VK_SPACE = 0x20; constexpr UINT VK_PRIOR = 0x21; constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23; constexpr UINT VK_HOME = 0x24; constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26; constexpr UINT VK_RIGHT = 0x27; constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29; constexpr UINT VK_PRINT = 0x2A; constexpr UINT VK_EXECUTE = 0x2B;
constexpr UINT VK_SNAPSHOT = 0x2C; constexpr UINT VK_INSERT = 0x2D;
// The keypad digits follow in order, so digit n is VK_NUMPAD0 + n and 9 is 0x69, just below
// VK_MULTIPLY.
constexpr UINT VK_DELETE = 0x2E; constexpr UINT VK_HELP = 0x2F; constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_MULTIPLY = 0x6A; constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C; constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E; constexpr UINT VK_DIVIDE = 0x6F; constexpr UINT VK_F1 = 0x70;
// Each function key is one above the last, so key n is VK_F1 + n - 1: VK_F12 is 0x7B and VK_F24 is
// 0x87.
constexpr UINT VK_F2 = VK_F1 + 1; constexpr UINT VK_F3 = VK_F2 + 1;
constexpr UINT VK_F4 = VK_F3 + 1; constexpr UINT VK_F5 = VK_F4 + 1;
constexpr UINT VK_F6 = VK_F5 + 1; constexpr UINT VK_F7 = VK_F6 + 1;
constexpr UINT VK_F8 = VK_F7 + 1; constexpr UINT VK_F9 = VK_F8 + 1;
constexpr UINT VK_F10 = VK_F9 + 1; constexpr UINT VK_F11 = VK_F10 + 1;
constexpr UINT VK_F12 = VK_F11 + 1; constexpr UINT VK_F13 = VK_F12 + 1;
constexpr UINT VK_F14 = VK_F13 + 1; constexpr UINT VK_F15 = VK_F14 + 1;
constexpr UINT VK_F16 = VK_F15 + 1; constexpr UINT VK_F17 = VK_F16 + 1;
constexpr UINT VK_F18 = VK_F17 + 1; constexpr UINT VK_F19 = VK_F18 + 1;
constexpr UINT VK_F20 = VK_F19 + 1; constexpr UINT VK_F21 = VK_F20 + 1;
constexpr UINT VK_F22 = VK_F21 + 1; constexpr UINT VK_F23 = VK_F22 + 1;
constexpr UINT VK_F24 = VK_F23 + 1; constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;

// Message boxes.
constexpr uint32_t MB_OK = 0x0; constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2; constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4; constexpr uint32_t MB_RETRYCANCEL = 0x5;
// The flags word has one field for each choice: the button set here, then the icon, the default
// button and the modality, each with its own mask. The values inside a field are numbers, so
// MB_YESNOCANCEL, 3, is not a mix of 1 and 2.
constexpr uint32_t MB_TYPEMASK = 0xF; constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONERROR = 0x10; constexpr uint32_t MB_ICONSTOP = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20; constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
// MB_ICONWARNING, 0x30, contains the bits of both MB_ICONHAND and MB_ICONQUESTION, so icons must
// be compared after masking with MB_ICONMASK.
constexpr uint32_t MB_ICONWARNING = 0x30; constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONINFORMATION = 0x40; constexpr uint32_t MB_ICONMASK = 0xF0;
constexpr uint32_t MB_DEFBUTTON1 = 0x0; constexpr uint32_t MB_DEFBUTTON2 = 0x100;
// Masked and shifted right by 8, the field gives the zero-based index of the default button:
// MB_DEFBUTTON3 gives 2.
constexpr uint32_t MB_DEFBUTTON3 = 0x200; constexpr uint32_t MB_DEFMASK = 0xF00;
constexpr uint32_t MB_APPLMODAL = 0x0; constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr uint32_t MB_TASKMODAL = 0x2000; constexpr uint32_t MB_MODEMASK = 0x3000;
constexpr uint32_t MB_SETFOREGROUND = 0x10000; constexpr uint32_t MB_TOPMOST = 0x40000;

// Menus.
constexpr uint32_t MF_STRING = 0x0; constexpr uint32_t MF_ENABLED = 0x0;
// Flags that are zero cannot be tested with AND; they hold when their counterpart, such as
// MF_CHECKED or MF_BYPOSITION, is missing.
constexpr uint32_t MF_UNCHECKED = 0x0; constexpr uint32_t MF_BYCOMMAND = 0x0;
constexpr uint32_t MF_GRAYED = 0x1; constexpr uint32_t MF_DISABLED = 0x2;
constexpr uint32_t MF_BITMAP = 0x4; constexpr uint32_t MF_CHECKED = 0x8;
constexpr uint32_t MF_POPUP = 0x10; constexpr uint32_t MF_MENUBARBREAK = 0x20;
constexpr uint32_t MF_MENUBREAK = 0x40; constexpr uint32_t MF_END = 0x80;
// MF_HILITE has the same value as MF_END: in a stored menu the bit marks the last item of a level,
// and in a live one the highlighted item. A loader has to drop it before keeping the flags as item
// state.
constexpr uint32_t MF_HILITE = 0x80; constexpr uint32_t MF_OWNERDRAW = 0x100;
constexpr uint32_t MF_BYPOSITION = 0x400; constexpr uint32_t MF_SEPARATOR = 0x800;
constexpr uint32_t MF_SYSMENU = 0x2000; constexpr uint32_t MF_HELP = 0x4000;
constexpr uint32_t MF_MOUSESELECT = 0x8000;
constexpr uint32_t TPM_LEFTALIGN = 0x0; constexpr uint32_t TPM_RIGHTBUTTON = 0x2;
constexpr uint32_t TPM_NONOTIFY = 0x80; constexpr uint32_t TPM_RETURNCMD = 0x100;
constexpr int32_t MSGF_DIALOGBOX = 0; constexpr int32_t MSGF_MESSAGEBOX = 1;
constexpr int32_t MSGF_MENU = 2;

// Accelerator entry flags (0x80 marks the last entry of a table in its stored form).
constexpr uint8_t FVIRTKEY = 0x01; constexpr uint8_t FNOINVERT = 0x02;
// Modifiers are bits added to FVIRTKEY, so Ctrl+Shift with a virtual key is 0x01 | 0x04 | 0x08 =
// 0x0D.
constexpr uint8_t FSHIFT = 0x04; constexpr uint8_t FCONTROL = 0x08; constexpr uint8_t FALT = 0x10;
constexpr uint8_t FLASTKEY = 0x80;

// Queue, show and placement.
constexpr UINT PM_NOREMOVE = 0x0; constexpr UINT PM_REMOVE = 0x1; constexpr UINT PM_NOYIELD = 0x2;
// These are commands, one at a time, and not flags: SW_SHOWMAXIMIZED, 3, has nothing to do with 1
// and 2 combined.
constexpr int32_t SW_HIDE = 0; constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_NORMAL = 1; constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOWMAXIMIZED = 3; constexpr int32_t SW_MAXIMIZE = 3;
constexpr int32_t SW_SHOWNOACTIVATE = 4; constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6; constexpr int32_t SW_SHOWMINNOACTIVE = 7;
constexpr int32_t SW_SHOWNA = 8; constexpr int32_t SW_RESTORE = 9;
// Most of these bits switch a part of the call off, so passing zero means move, resize and restack
// all together.
constexpr UINT SWP_NOSIZE = 0x1; constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_NOZORDER = 0x4; constexpr UINT SWP_NOREDRAW = 0x8;
constexpr UINT SWP_NOACTIVATE = 0x10; constexpr UINT SWP_FRAMECHANGED = 0x20;
constexpr UINT SWP_SHOWWINDOW = 0x40; constexpr UINT SWP_HIDEWINDOW = 0x80;
// These stand in the place of a window to insert after and are not real handles. HWND is unsigned,
// so the topmost pair is written as the 32-bit forms of -1 and -2, and HWND_TOP equals the value
// that elsewhere means no window.
const HWND HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = 0xFFFFFFFFu, HWND_NOTOPMOST = 0xFFFFFFFEu;
constexpr int32_t SIZE_RESTORED = 0; constexpr int32_t SIZE_MINIMIZED = 1;
constexpr int32_t SIZE_MAXIMIZED = 2;
constexpr UINT SC_CLOSE = 0xF060; constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030; constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_KEYMENU = 0xF100;

// Window and class fields.
constexpr int32_t GWL_WNDPROC = -4; constexpr int32_t GWL_HWNDPARENT = -8;
// Negative indices name the built-in fields, which leaves zero and up for a window's own extra
// bytes, where the DWL_ fields of a dialog lie.
constexpr int32_t GWL_ID = -12; constexpr int32_t GWL_STYLE = -16;
constexpr int32_t GWL_EXSTYLE = -20; constexpr int32_t GWL_USERDATA = -21;
constexpr int32_t DWL_MSGRESULT = 0; constexpr int32_t DWL_DLGPROC = 4;
constexpr int32_t DWL_USER = 8;
constexpr uint32_t CS_VREDRAW = 0x1; constexpr uint32_t CS_HREDRAW = 0x2;
// With CS_DBLCLKS the second press of a quick pair arrives as WM_LBUTTONDBLCLK instead of
// WM_LBUTTONDOWN. A class that has it must handle both, as ButtonProc does, or fast clicking loses
// every other press.
constexpr uint32_t CS_DBLCLKS = 0x8; constexpr uint32_t CS_OWNDC = 0x20;
constexpr uint32_t CS_CLASSDC = 0x40; constexpr uint32_t CS_PARENTDC = 0x80;
constexpr uint32_t CS_NOCLOSE = 0x200; constexpr uint32_t CS_SAVEBITS = 0x800;
constexpr uint32_t CS_GLOBALCLASS = 0x4000;

// Class fields, window relations, system metrics, cursors, clipboard formats.
constexpr int32_t GCL_HCURSOR = -12; constexpr int32_t GCL_HICON = -14; constexpr int32_t GCL_WNDPROC = -24;
constexpr int32_t GCL_STYLE = -26;
// The first four move among siblings and the last two leave that level. Zero as a result ends a
// walk, as in the radio group loop of Win_ButtonClick.
constexpr UINT GW_HWNDFIRST = 0; constexpr UINT GW_HWNDLAST = 1; constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3; constexpr UINT GW_OWNER = 4; constexpr UINT GW_CHILD = 5;
constexpr int32_t SM_CXSCREEN = 0; constexpr int32_t SM_CYSCREEN = 1; constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CXBORDER = 5; constexpr int32_t SM_CYBORDER = 6; constexpr int32_t SM_CXSIZE = 30;
constexpr int32_t SM_CYSIZE = 31; constexpr int32_t SM_CXFRAME = 32; constexpr int32_t SM_CYFRAME = 33;
constexpr int32_t SM_CYMENU = 15;
// The most negative 32-bit value, which no sensible coordinate reaches. Test for it before doing
// arithmetic, since adding a size to it gives a meaningless position and negating it overflows.
constexpr int32_t CW_USEDEFAULT = (int32_t)0x80000000;
// Cursors are named by number here, as in the class record filled by Win_ControlsRegister. The
// prefix is shared with IDC_STATIC, which is a control id and not a cursor.
constexpr int32_t IDC_ARROW = 32512; constexpr int32_t IDC_IBEAM = 32513; constexpr int32_t IDC_WAIT = 32514;
constexpr int32_t IDC_CROSS = 32515;
// Format numbers start at 1, and Win_SetClipboardData refuses 0.
constexpr UINT CF_TEXT = 1; constexpr UINT CF_BITMAP = 2; constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8; constexpr UINT CF_PALETTE = 9; constexpr UINT CF_ENHMETAFILE = 14;

// Open-file dialog options.
constexpr uint32_t OFN_READONLY = 0x1; constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
// Options are independent bits to be joined with OR, unlike the numbered kinds of the message box
// flags.
constexpr uint32_t OFN_HIDEREADONLY = 0x4; constexpr uint32_t OFN_ENABLEHOOK = 0x20;
constexpr uint32_t OFN_PATHMUSTEXIST = 0x800; constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr uint32_t OFN_EXPLORER = 0x80000;
