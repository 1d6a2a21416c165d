// File, Preferences: the main dialog (349), its nine pages and the save. Each page is described by
// a table of its fields (control, key, how the value is read) and read in that order, so the
// first refused field stops the read and keeps the page open.
#include "app/preferences_dialog.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/app_entry.h"
#include "app/fonts.h"
#include "app/help.h"
#include "app/messages/message_window.h"
#include "app/preferences_table.h"
#include "app/toolbars.h"
#include "app/translate.h"
#include "core/msg/msg_common.h"
#include "views/color_palette.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win_paint.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_help.h"
#include "platform/win/win_menu.h"
#include "app/commands/cmd_menu_path.h"

namespace {

// The page numbers serve three ways: Dlg_Modal receives them, FindPage looks tables up by them,
// and TablePageProc uses them to tell apart buttons that share a control number, such as 12001.
enum : int32_t {
    PREF_DLG_MAIN = 349,
    PREF_DLG_INTERFACES = 350,
    PREF_DLG_MENUS = 351,
    PREF_DLG_DATABASE = 352,
    PREF_DLG_LIBRARIES = 353,
    PREF_DLG_MESSAGES = 354,
    PREF_DLG_VIEWS = 355,
    PREF_DLG_GEOMETRY = 356,
    PREF_DLG_COLORS = 299,
    PREF_DLG_SHORTCUTS = 310,
    PREF_ID_RESET = 12504,
    PREF_ID_PALETTE = 12001,  // the first "Palette..." button of a page
    PREF_FONT_FACE = 19527,
    PREF_FONT_SIZE = 19525,
    PREF_MESSAGE_COLORS = 5,  // colour fields 11001 to 11005, palette indexes
    PREF_MESSAGE_COLOR_FIRST = 11001,
    PREF_MESSAGE_COLOR_MAX = 149,
    PREF_MODEL_COLOR_FIRST = 11401,  // colour words 11401 to 11415
    PREF_MODEL_COLOR_MAX = 30588,
    PREF_ID_ADD = 12505,
    PREF_ID_DELETE = 12506,
    PREF_LIST_MENU = 18000,
    PREF_LIST_KEYS = 18001,
    PREF_MSG_SAVE = 15145,
    PREF_MSG_RESET = 15031,
    PREF_MSG_CACHE_HIGH = 15184,
    PREF_MSG_CACHE_TOO_HIGH = 15185,
    PREF_HELP_DATABASE = 3001,
};

// How a page field is shown and read.
enum PrefFieldKind : uint8_t {
    // The kind also fixes the type behind the record offset: bool for PF_CHECK, int32_t for the
    // integer and list kinds, double for the reals, a char array for text. A row whose kind does
    // not match its record field would read and overwrite the wrong bytes.
    PF_CHECK,       // check box, stored as 0 or 1
    PF_INT,         // integer low..high
    PF_SCROLL,      // integer from the window lines just read to high
    PF_CACHE,       // -100..-10 or 1..15000
    PF_REAL,        // any real within +-9.99e30
    PF_REAL_RANGE,  // real low..high
    PF_TEXT,        // text that must not be blank
    PF_TEXT_BLANK,  // text that may be blank (trimmed)
    PF_LIST,        // list: stores the entry number + low
};

// One row ties a control to a record field; the field's address is found through keyId and
// Pref_FindKey. low and high bound PF_INT and PF_REAL_RANGE, PF_SCROLL uses high alone, PF_LIST
// uses low as an offset, and the other kinds ignore both.
struct PrefField {
    int32_t control;
    int32_t keyId;
    PrefFieldKind kind;
    double low;
    double high;
};

// A page is its dialog number and its rows; realWidth and realDigits are handed to Dlg_SetReal for
// each real shown on the page.
struct PrefPage {
    int32_t dialogId;
    const PrefField* fields;
    int32_t count;
    int32_t realWidth;
    int32_t realDigits;
};

// MWinHeight must stand before ScrollBufferLines: the PF_SCROLL row takes the height just stored
// as its lower limit. With 20 entered as the height, a buffer of 15 lines lies below the range.
const PrefField kMessagesFields[] = {
    {13008, IDS_KEY_MWinOffScr, PF_CHECK, 0, 0},
    {13012, IDS_KEY_ShowTitleBar, PF_CHECK, 0, 0},
    {13014, IDS_KEY_SwitchListColor, PF_CHECK, 0, 0},
    {11401, IDS_KEY_MWinHeight, PF_INT, 1, 32767},
    {11410, IDS_KEY_ScrollBufferLines, PF_SCROLL, 0, 32767},
    {19527, IDS_KEY_MWinFontFace, PF_TEXT, 0, 0},
    {19525, IDS_KEY_MWinFontSize, PF_INT, 1, 32767},
    {11001, IDS_KEY_MWinBkgndColor, PF_INT, 0, 149},
    {11002, IDS_KEY_MWinTextColor, PF_INT, 0, 149},
    {11003, IDS_KEY_MWinHiliteColor, PF_INT, 0, 149},
    {11004, IDS_KEY_MWinWarnColor, PF_INT, 0, 149},
    {11005, IDS_KEY_MWinErrorColor, PF_INT, 0, 149},
};

// Control numbers are unique within one dialog only: 13012 is RenMidside here but ShowTitleBar on
// the messages page, so a row means nothing without its page.
const PrefField kViewsFields[] = {
    {13002, IDS_KEY_AutoPlotOn, PF_CHECK, 0, 0},      {13010, IDS_KEY_RenderHW, PF_CHECK, 0, 0},
    {13011, IDS_KEY_RenRotAnim, PF_CHECK, 0, 0},      {13012, IDS_KEY_RenMidside, PF_CHECK, 0, 0},
    {13013, IDS_KEY_RenRotEdge, PF_CHECK, 0, 0},      {13014, IDS_KEY_RenVertArr, PF_CHECK, 0, 0},
    {13009, IDS_KEY_AltFillMode, PF_CHECK, 0, 0},     {13006, IDS_KEY_AltContPal, PF_CHECK, 0, 0},
    {13001, IDS_KEY_WPNewView, PF_CHECK, 0, 0},       {10510, IDS_KEY_AspectRatio, PF_REAL, 0, 0},
    {13003, IDS_KEY_ClipBoardBitmap, PF_CHECK, 0, 0}, {13004, IDS_KEY_ClipBoardDIB, PF_CHECK, 0, 0},
    {13005, IDS_KEY_ClipBoardMeta, PF_CHECK, 0, 0},   {10511, IDS_KEY_DeltaAngle, PF_REAL, 0, 0},
    {19000, IDS_KEY_ViewDynamic, PF_LIST, 0, 0},      {10512, IDS_KEY_ViewDynSpd, PF_REAL, 0, 0},
    {11402, IDS_KEY_IsometricName, PF_TEXT, 0, 0},    {11403, IDS_KEY_DimetricName, PF_TEXT, 0, 0},
    {11404, IDS_KEY_TrimetricName, PF_TEXT, 0, 0},    {10501, IDS_KEY_IsometricX, PF_REAL, 0, 0},
    {10502, IDS_KEY_IsometricY, PF_REAL, 0, 0},       {10503, IDS_KEY_IsometricZ, PF_REAL, 0, 0},
    {10504, IDS_KEY_DimetricX, PF_REAL, 0, 0},        {10505, IDS_KEY_DimetricY, PF_REAL, 0, 0},
    {10506, IDS_KEY_DimetricZ, PF_REAL, 0, 0},        {10507, IDS_KEY_TrimetricX, PF_REAL, 0, 0},
    {10508, IDS_KEY_TrimetricY, PF_REAL, 0, 0},       {10509, IDS_KEY_TrimetricZ, PF_REAL, 0, 0},
    {11410, IDS_KEY_ViewLib, PF_TEXT, 0, 0},          {11411, IDS_KEY_ViewDefault, PF_INT, 0, 32767},
};

// The two position lists have low 1, so entries 0, 1 and 2 (Top, Left, Right) are stored as 1, 2
// and 3.
const PrefField kMenusFields[] = {
    {13001, IDS_KEY_AutoRepeatCreate, PF_CHECK, 0, 0}, {13006, IDS_KEY_AutoPopupMenus, PF_CHECK, 0, 0},
    {13007, IDS_KEY_MenuHelp, PF_CHECK, 0, 0},         {13011, IDS_KEY_TrackPick, PF_CHECK, 0, 0},
    {13012, IDS_KEY_PickAllInside, PF_CHECK, 0, 0},    {11401, IDS_KEY_RecentFiles, PF_INT, 0, 9},
    {19002, IDS_KEY_PosToolbar, PF_LIST, 1, 0},        {19003, IDS_KEY_PosCmdbar, PF_LIST, 1, 0},
    {13013, IDS_KEY_ShowToolbar, PF_CHECK, 0, 0},      {13015, IDS_KEY_ShowCmdbar, PF_CHECK, 0, 0},
    {13014, IDS_KEY_ShowStatusBar, PF_CHECK, 0, 0},
};

// The three cache rows (MaxCachePages, MaxCacheLabel, CacheBlocksPerPage) feed AcceptCacheShare,
// which runs once every row of this table has been stored.
const PrefField kDatabaseFields[] = {
    {13010, IDS_KEY_MeshMem, PF_CHECK, 0, 0},
    {13002, IDS_KEY_MeshFastTri, PF_CHECK, 0, 0},
    {13001, IDS_KEY_AutoPlayNew, PF_CHECK, 0, 0},
    {11402, IDS_KEY_AutoPlayFile, PF_TEXT_BLANK, 0, 0},
    {13006, IDS_KEY_MakeModelBackup, PF_CHECK, 0, 0},
    {13003, IDS_KEY_UseScratchFile, PF_CHECK, 0, 0},
    {13004, IDS_KEY_KillScratchFile, PF_CHECK, 0, 0},
    {11404, IDS_KEY_UndoLevels, PF_INT, 0, 90},
    {11411, IDS_KEY_MaxCachePages, PF_CACHE, 0, 0},
    {11412, IDS_KEY_MaxCacheLabel, PF_INT, 0, 99999999},
    {11406, IDS_KEY_CacheBlocksPerPage, PF_INT, 1, 100},
    {11401, IDS_KEY_LowDisk, PF_INT, 0, 1000},
    {13007, IDS_KEY_TimedSaveOn, PF_CHECK, 0, 0},
    {13008, IDS_KEY_TimedSaveNotify, PF_CHECK, 0, 0},
    {11407, IDS_KEY_TimedSaveTime, PF_INT, 1, 999},
    {11413, IDS_KEY_TimedSaveCmds, PF_INT, 0, 999},
    {11408, IDS_KEY_DiskModelScr, PF_TEXT_BLANK, 0, 0},
    {11409, IDS_KEY_DiskUndo, PF_TEXT_BLANK, 0, 0},
    {11410, IDS_KEY_DiskListBuff, PF_TEXT_BLANK, 0, 0},
};

// The lists 19001 (analysis type) and 19002 (neutral version) have no row here, because their
// entry number is not the value kept; ShowPage and Pref_ReadPage translate them separately.
const PrefField kInterfacesFields[] = {
    {19000, IDS_KEY_Translator, PF_LIST, 0, 0},
    {19003, IDS_KEY_ThermOnly, PF_LIST, 0, 0},
    {11401, IDS_KEY_NeuDig, PF_INT, 4, 32},
    {13003, IDS_KEY_SkipCom, PF_CHECK, 0, 0},
    {13002, IDS_KEY_ComputePrinStress, PF_CHECK, 0, 0},
    {13004, IDS_KEY_ReadDirCos, PF_CHECK, 0, 0},
    {13001, IDS_KEY_EngrShrStrn, PF_CHECK, 0, 0},
};

// Each library path is PF_TEXT, so clearing one keeps the page open, unlike the PF_TEXT_BLANK disk
// paths of the database page.
const PrefField kLibrariesFields[] = {
    {11410, IDS_KEY_MatlDefLib, PF_TEXT, 0, 0},  {11405, IDS_KEY_MaterialLib, PF_TEXT, 0, 0},
    {11406, IDS_KEY_PropertyLib, PF_TEXT, 0, 0}, {11412, IDS_KEY_FunctionLib, PF_TEXT, 0, 0},
    {11407, IDS_KEY_ReportLib, PF_TEXT, 0, 0},   {11408, IDS_KEY_ToolboxLib, PF_TEXT, 0, 0},
    {11411, IDS_KEY_CommandLib, PF_TEXT, 0, 0},  {11409, IDS_KEY_ContPalLib, PF_TEXT, 0, 0},
};

// The fifteen colour controls must stay consecutive from 11401, in the order of kColorDefaults:
// the Reset and palette buttons compute the control from an index instead of looking it up here.
const PrefField kColorsFields[] = {
    {11401, IDS_KEY_ColorCSys, PF_INT, 0, 30588},    {11402, IDS_KEY_ColorPoint, PF_INT, 0, 30588},
    {11403, IDS_KEY_ColorCurve, PF_INT, 0, 30588},   {11404, IDS_KEY_ColorSurface, PF_INT, 0, 30588},
    {11405, IDS_KEY_ColorVolume, PF_INT, 0, 30588},  {11406, IDS_KEY_ColorBoundary, PF_INT, 0, 30588},
    {11407, IDS_KEY_ColorText, PF_INT, 0, 30588},    {11408, IDS_KEY_ColorNode, PF_INT, 0, 30588},
    {11409, IDS_KEY_ColorElem, PF_INT, 0, 30588},    {11410, IDS_KEY_ColorMatl, PF_INT, 0, 30588},
    {11411, IDS_KEY_ColorProp, PF_INT, 0, 30588},    {11412, IDS_KEY_ColorLoad, PF_INT, 0, 30588},
    {11413, IDS_KEY_ColorBCo, PF_INT, 0, 30588},     {11414, IDS_KEY_ColorBEq, PF_INT, 0, 30588},
    {11415, IDS_KEY_ColorContact, PF_INT, 0, 30588}, {11420, IDS_KEY_PaletteLib, PF_TEXT_BLANK, 0, 0},
};

// The three load factors are limited to 0..1. The lower bound 1e-15 of AMMGeomScale shuts out zero
// and negative scales.
const PrefField kGeometryFields[] = {
    {19000, IDS_KEY_GeomEngine, PF_LIST, 0, 0},
    {13002, IDS_KEY_GeomLogF, PF_CHECK, 0, 0},
    {13001, IDS_KEY_GeomLoadAdjMid, PF_CHECK, 0, 0},
    {10501, IDS_KEY_GeomLoadEdgeFact, PF_REAL_RANGE, 0, 1},
    {10502, IDS_KEY_GeomLoadTriFact, PF_REAL_RANGE, 0, 1},
    {10503, IDS_KEY_GeomLoadQuadFact, PF_REAL_RANGE, 0, 1},
    {10504, IDS_KEY_AMMGeomScale, PF_REAL_RANGE, 1e-15, 9.99e30},
};

// The row count comes from sizeof, so a row added to a table is picked up without further edits;
// the argument has to be the array itself, as a pointer would give a wrong count.
#define PREF_PAGE(id, table, w, d)                                                                                     \
    {                                                                                                                  \
        id, table, static_cast<int32_t>(sizeof table / sizeof table[0]), w, d                                          \
    }
// FindPage searches these by dialog number, so their order is free. The geometry page shows its
// reals wider and with more digits (12, 9) than the others (10, 7). The shortcut page is absent,
// having its own procedure.
const PrefPage kPages[] = {
    PREF_PAGE(PREF_DLG_MESSAGES, kMessagesFields, 10, 7),     PREF_PAGE(PREF_DLG_VIEWS, kViewsFields, 10, 7),
    PREF_PAGE(PREF_DLG_MENUS, kMenusFields, 10, 7),           PREF_PAGE(PREF_DLG_DATABASE, kDatabaseFields, 10, 7),
    PREF_PAGE(PREF_DLG_INTERFACES, kInterfacesFields, 10, 7), PREF_PAGE(PREF_DLG_LIBRARIES, kLibrariesFields, 10, 7),
    PREF_PAGE(PREF_DLG_COLORS, kColorsFields, 10, 7),         PREF_PAGE(PREF_DLG_GEOMETRY, kGeometryFields, 12, 9),
};
#undef PREF_PAGE

// Buttons of the main dialog and the page each opens.
const int32_t kMainButtons[][2] = {
    {12001, PREF_DLG_MESSAGES},  {12002, PREF_DLG_VIEWS},    {12003, PREF_DLG_MENUS},
    {12004, PREF_DLG_SHORTCUTS}, {12005, PREF_DLG_DATABASE}, {12006, PREF_DLG_INTERFACES},
    {12007, PREF_DLG_LIBRARIES}, {12008, PREF_DLG_COLORS},   {12009, PREF_DLG_GEOMETRY},
};

// The position in this list is the number stored in ViewDynamic, so reordering the names would
// change the meaning of saved preferences; the same holds for the interface styles and geometry
// engines below.
const char* const kDynamicNames[] = {"Fast Redraw", "Reduced Bitmap", "Full Bitmap"};
const char* const kBarPlaces[] = {"Top", "Left", "Right"};
const char* const kInterfaceStyles[] = {"Structural", "Thermal", "Advanced Thermal"};
const char* const kGeometryEngines[] = {"Standard", "Parasolid", "ACIS"};
// Newest first; the chosen text itself is converted with strtod to give NeuVer, so each entry must
// be a plain number.
const char* const kNeutralVersions[] = {"7.1", "7.0", "6.0", "5.0", "4.5", "4.41", "4.4", "4.3", "4.1"};
// Element i is the version one step older than entry i of kNeutralVersions, hence one element
// fewer: a version above element i, and not above any earlier element, belongs to entry i.
const double kNeutralThresholds[] = {7.0, 6.0, 5.0, 4.5, 4.41, 4.4, 4.3, 4.1};
// Maps list entries to type codes, which have gaps: entry 11 stands for type 12 and entry 12 for
// type 17. Filling, showing and reading the list all depend on this one order.
const int32_t kAnalysisTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 17, 19, 20, 21};
// Names of the outside programs by program code 0..35.
const char* const kProgramNames[] = {
    "KZW.Nastran",
    "ZYT/NASTRAN",
    "KZW/TOVEL 2",
    "BRANTOR",
    "ANSYS",
    "ANSYS 5",
    "ALGOR",
    "VANDOR",
    "LUMBRA",
    "TARKO Neutral",
    "DXF",
    "IGES",
    "Comma-Separated",
    "VYR/NASTRAN",
    "COSMIC NASTRAN",
    "PONDREL",
    "ABAQUS",
    "OLMID",
    "TESSMAR*STRESS",
    "CDA/SPRINT",
    "CAEFEM",
    "ORVESSA",
    "ME/NASTRAN",
    "",
    "GENESIS",
    "",
    "JEL/NASTRAN",
    "STL",
    "FLOWRIN",
    "ACIS",
    "Parasolid",
    "LS-DYNA3D",
    "MARC",
    "HARNIK/G",
    "STEP",
    "NE/Nastran",
};
// Element i belongs to control 11401 + i of the colours page.
const int32_t kColorDefaults[PREF_COLOR_COUNT] = {60,  24, 120, 60, 24642, 24648, 124,  46,
                                                  124, 55, 110, 10, 120,   8312,  20499};

// The pages edit work and never the live record. backup holds work as it was when the current page
// opened, one level deep, which is enough because a page is opened from the main dialog and runs
// modally.
struct PrefDialogState {
    PreferencesRecord work;
    PreferencesRecord backup;
};
PrefDialogState g_PrefDlg{};

// A byte pointer, because the offsets in the key descriptors are added to it to reach a field of
// the working copy.
unsigned char* WorkBase() { return reinterpret_cast<unsigned char*>(&g_PrefDlg.work); }

// Gives nullptr for a dialog without a table, such as the shortcut page; Pref_ReadPage then
// accepts and TablePageProc ignores the message.
const PrefPage* FindPage(int32_t dialogId)
{
    for (const PrefPage& p : kPages)
        if (p.dialogId == dialogId) return &p;
    return nullptr;
}

// Empties the list first, so filling it again does not double the entries. An entry's number
// equals its array index only while the combo box does not sort its strings, and the stored values
// depend on that.
void AddItems(HWND dlg, int32_t id, const char* const* items, int32_t count)
{
    Win_SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < count; ++i)
        Win_SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}

// The lists of a page before its fields are shown.
void FillPageLists(HWND dlg, int32_t dialogId)
{
    switch (dialogId) {
    case PREF_DLG_VIEWS: AddItems(dlg, 19000, kDynamicNames, 3); break;
    case PREF_DLG_MENUS:
        AddItems(dlg, 19002, kBarPlaces, 3);
        AddItems(dlg, 19003, kBarPlaces, 3);
        break;
    case PREF_DLG_INTERFACES: {
        // The entry number chosen here is stored directly as Translator, so every position in the
        // name table has to be added, in program-code order.
        AddItems(dlg, 19000, kProgramNames, static_cast<int32_t>(sizeof kProgramNames / sizeof kProgramNames[0]));
        Win_SendDlgItemMessage(dlg, 19001, CB_RESETCONTENT, 0, 0);
        for (int32_t type : kAnalysisTypes) {
            // Starts empty, so that an entry is added for each type even if no name is loaded and
            // later entries keep their positions in kAnalysisTypes.
            char name[DLG_TEXT_SIZE] = "";
            Msg_LoadString(App_AnalysisTypeNameId(type, false), name, sizeof name);
            Win_SendDlgItemMessage(dlg, 19001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        AddItems(dlg, 19002, kNeutralVersions, 9);
        AddItems(dlg, 19003, kInterfaceStyles, 3);
        break;
    }
    case PREF_DLG_GEOMETRY: AddItems(dlg, 19000, kGeometryEngines, 3); break;
    default: break;
    }
}

// Declared ahead because ShowPage calls it before its definition.
void FillFontLists(HWND dlg);

// Copies the working copy into the controls. The lists are filled before the fields, since a
// selection can be set only on entries that exist.
void ShowPage(HWND dlg, const PrefPage& page)
{
    FillPageLists(dlg, page.dialogId);
    for (int32_t i = 0; i < page.count; ++i) {
        const PrefField& f = page.fields[i];
        const PrefKeyDesc* d = Pref_FindKey(f.keyId);
        // A key without a descriptor leaves its control as it is; ReadField skips the same rows,
        // so showing and reading stay in step.
        if (d == nullptr) continue;
        const unsigned char* field = WorkBase() + d->offset;
        switch (f.kind) {
        case PF_CHECK: Win_CheckDlgButton(dlg, f.control, *reinterpret_cast<const bool*>(field) ? 1 : 0); break;
        case PF_INT:
        case PF_SCROLL:
        case PF_CACHE: Dlg_SetInt(dlg, f.control, *reinterpret_cast<const int32_t*>(field)); break;
        case PF_REAL:
        case PF_REAL_RANGE:
            Dlg_SetReal(dlg, f.control, *reinterpret_cast<const double*>(field), page.realWidth, page.realDigits);
            break;
        case PF_TEXT:
        case PF_TEXT_BLANK:
            Dlg_LimitText(dlg, f.control, d->size);
            Win_SetDlgItemText(dlg, f.control, reinterpret_cast<const char*>(field));
            break;
        case PF_LIST:
            // Turns the stored value back into an entry: a PosToolbar of 2 with low 1 selects
            // entry 1, "Left". A value outside the list leaves nothing selected, and ReadField
            // then keeps the stored value.
            Win_SendDlgItemMessage(
                dlg, f.control, CB_SETCURSEL,
                static_cast<WPARAM>(*reinterpret_cast<const int32_t*>(field) - static_cast<int32_t>(f.low)), 0);
            break;
        }
    }
    // Has to follow the loop: filling the size list saves and restores the size text that the loop
    // has just put there.
    if (page.dialogId == PREF_DLG_MESSAGES) FillFontLists(dlg);
    if (page.dialogId == PREF_DLG_INTERFACES) {
        // Entry 8, the oldest version, is kept when no threshold is exceeded. For NeuVer 7.0 the
        // test against 7.0 fails and the one against 6.0 succeeds, giving entry 1, "7.0"; 4.41
        // passes first against 4.4, giving entry 5, "4.41".
        int32_t entry = 8;
        for (int32_t i = 0; i < 8; ++i)
            if (g_PrefDlg.work.NeuVer > kNeutralThresholds[i]) {
                entry = i;
                break;
            }
        Win_SendDlgItemMessage(dlg, 19002, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        // A DefAnalysis that is not in the table shows entry 0, and accepting the page then stores
        // type 0.
        int32_t typeEntry = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(sizeof kAnalysisTypes / sizeof kAnalysisTypes[0]); ++i)
            if (kAnalysisTypes[i] == g_PrefDlg.work.DefAnalysis) typeEntry = i;
        Win_SendDlgItemMessage(dlg, 19001, CB_SETCURSEL, static_cast<WPARAM>(typeEntry), 0);
    }
}

// The result is always false, so ReadField can report the field and refuse it in one statement.
bool RefuseBlank(HWND dlg, int32_t control)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLANK_FIELD);
    Dlg_RequestFocus(dlg, control);
    return false;
}

// Reads one control into the working copy; false means the value was refused. A key without a
// descriptor or a list without a selection counts as accepted and leaves the stored value alone.
bool ReadField(HWND dlg, const PrefPage& page, const PrefField& f, int32_t windowLines)
{
    const PrefKeyDesc* d = Pref_FindKey(f.keyId);
    if (d == nullptr) return true;
    unsigned char* field = WorkBase() + d->offset;
    switch (f.kind) {
    // Only the state 1 counts as ticked; an indeterminate box, state 2, is stored as false.
    case PF_CHECK: *reinterpret_cast<bool*>(field) = Win_IsDlgButtonChecked(dlg, f.control) == 1; return true;
    case PF_INT:
    case PF_SCROLL: {
        const int32_t low = f.kind == PF_SCROLL ? windowLines : static_cast<int32_t>(f.low);
        return Dlg_GetIntInRange(low, static_cast<int32_t>(f.high), dlg, f.control, reinterpret_cast<int32_t*>(field));
    }
    case PF_CACHE: {
        // The value is read once to learn its sign, then again against the range that fits it. 0
        // goes to 1..15000 and -5 to -100..-10, so both lie outside their range. The local
        // variable keeps the field unchanged until the value is accepted.
        int32_t v = 0;
        if (!Dlg_GetInt(dlg, f.control, &v)) return false;
        const bool ok =
            v < 0 ? Dlg_GetIntInRange(-100, -10, dlg, f.control, &v) : Dlg_GetIntInRange(1, 15000, dlg, f.control, &v);
        if (ok) *reinterpret_cast<int32_t*>(field) = v;
        return ok;
    }
    case PF_REAL: return Dlg_GetReal(dlg, f.control, reinterpret_cast<double*>(field));
    case PF_REAL_RANGE: return Dlg_GetRealInRange(f.low, f.high, dlg, f.control, reinterpret_cast<double*>(field));
    case PF_TEXT:
    case PF_TEXT_BLANK: {
        // The buffer must be no smaller than the largest text field of the record, because d->size
        // limits the read; those fields are 260 bytes at most.
        char text[PREF_VALUE_SIZE] = "";
        Win_GetDlgItemText(dlg, f.control, text, d->size);
        // Trimming comes before the blank test, so a field holding only spaces is refused as blank
        // under PF_TEXT and stored as an empty text under PF_TEXT_BLANK.
        Txt_Trim(text);
        if (f.kind == PF_TEXT && text[0] == '\0') return RefuseBlank(dlg, f.control);
        std::snprintf(reinterpret_cast<char*>(field), static_cast<size_t>(d->size), "%s", text);
        return true;
    }
    case PF_LIST: {
        // CB_GETCURSEL gives -1 when nothing is selected, in which case the stored value stays.
        const LRESULT sel = Win_SendDlgItemMessage(dlg, f.control, CB_GETCURSEL, 0, 0);
        if (sel >= 0) *reinterpret_cast<int32_t*>(field) = static_cast<int32_t>(sel) + static_cast<int32_t>(f.low);
        return true;
    }
    }
    (void)page;
    return true;
}

// Gives 0 when the system does not report its memory. Pref_CacheSharePercent then finds no room
// for a positive page count and returns 0, so no question is asked.
int64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<int64_t>(pages) * static_cast<int64_t>(size);
}

// After the database page's fields: a share of memory above 50 percent asks before closing.
bool AcceptCacheShare(HWND dlg)
{
    (void)dlg;
    const PreferencesRecord& w = g_PrefDlg.work;
    // The limits come from the working copy, where the page's fields have just been stored, and
    // not from the live record.
    const int64_t share =
        Pref_CacheSharePercent(PhysicalMemoryBytes(), w.MaxCachePages, w.MaxCacheLabel, w.CacheBlocksPerPage);
    if (share <= 50) return true;
    // Shares of 51 to 90 percent ask with the milder message and higher ones with the other. Any
    // answer but 1 returns false, which keeps the page open with the entered values.
    const int32_t msg = share <= 90 ? PREF_MSG_CACHE_HIGH : PREF_MSG_CACHE_TOO_HIGH;
    return Msg_Ask(MB_YESNO, msg, static_cast<long>(share)) == 1;
}

// ---- the shortcut page

void ShortcutRow(int32_t slot, char* out, int32_t size)
{
    // Slots 0 to 25 are a..z and 26 to 51 are A..Z, and a slot is also the row number in the key
    // list. Slot 27 is 'B', held in KeyDefUpper[1].
    const bool upper = slot >= 26;
    const char letter = static_cast<char>((upper ? 'A' : 'a') + slot % 26);
    const int32_t id = upper ? g_PrefDlg.work.KeyDefUpper[slot % 26] : g_PrefDlg.work.KeyDefLower[slot % 26];
    if (id == 0) {
        std::snprintf(out, static_cast<size_t>(size), "%c\t...", letter);
        return;
    }
    char path[CMD_PATH_SIZE] = "";
    // The record keeps only the command number, so the readable path is looked up in the main
    // window's menu each time the row is built.
    Cmd_MenuPath(Win_GetMenu(App_MainWindow()), id, path, true);
    Txt_Trim(path);
    std::snprintf(out, static_cast<size_t>(size), "%c\t%s\t%i", letter, path, id);
}

// A list box row cannot be changed in place, so it is deleted and inserted again at the same
// index, which keeps row and slot equal. Deleting the row drops its selection, hence the last
// call.
void ReplaceKeyRow(HWND dlg, int32_t slot, const char* text)
{
    Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_DELETESTRING, static_cast<WPARAM>(slot), 0);
    Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_INSERTSTRING, static_cast<WPARAM>(slot),
                           reinterpret_cast<LPARAM>(text));
    Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_SETCURSEL, static_cast<WPARAM>(slot), 0);
}

// slot must lie in 0..51, which both callers check first. Storing 0 as id clears the letter.
void StoreShortcut(int32_t slot, int32_t id)
{
    if (slot < 26) g_PrefDlg.work.KeyDefLower[slot] = id;
    else g_PrefDlg.work.KeyDefUpper[slot - 26] = id;
}

// Adding needs a selected row in both lists, deleting only one in the key list.
void ShortcutButtons(HWND dlg)
{
    const bool menu = Win_SendDlgItemMessage(dlg, PREF_LIST_MENU, LB_GETCURSEL, 0, 0) >= 0;
    const bool key = Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_GETCURSEL, 0, 0) >= 0;
    Dlg_Enable(dlg, PREF_ID_ADD, menu && key);
    Dlg_Enable(dlg, PREF_ID_DELETE, key);
}

void AddShortcut(HWND dlg)
{
    const LRESULT menuRow = Win_SendDlgItemMessage(dlg, PREF_LIST_MENU, LB_GETCURSEL, 0, 0);
    const LRESULT slot = Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_GETCURSEL, 0, 0);
    // Checked here as well as through the buttons, because a double click also leads here;
    // LB_GETCURSEL gives -1 when nothing is selected.
    if (menuRow < 0 || slot < 0 || slot >= 52) return;
    char item[CMD_PATH_SIZE + 16] = "";
    // LB_GETTEXT takes no buffer size, so the length is checked first. The length leaves out the
    // terminator, so a text exactly as long as the buffer is already too long.
    if (Win_SendDlgItemMessage(dlg, PREF_LIST_MENU, LB_GETTEXTLEN, static_cast<WPARAM>(menuRow), 0) >=
        static_cast<LRESULT>(sizeof item))
        return;
    Win_SendDlgItemMessage(dlg, PREF_LIST_MENU, LB_GETTEXT, static_cast<WPARAM>(menuRow),
                           reinterpret_cast<LPARAM>(item));
    // ListMenuLevel ends each row with a tab and the command number, so the number follows the
    // last tab.
    const char* tab = std::strrchr(item, '\t');
    if (tab == nullptr) return;
    const int32_t id = std::atoi(tab + 1);
    char row[CMD_PATH_SIZE + 24];
    const bool upper = slot >= 26;
    // item already holds the path, a tab and the number, so putting the letter in front gives the
    // same layout as ShortcutRow.
    std::snprintf(row, sizeof row, "%c\t%s", static_cast<char>((upper ? 'A' : 'a') + slot % 26), item);
    ReplaceKeyRow(dlg, static_cast<int32_t>(slot), row);
    StoreShortcut(static_cast<int32_t>(slot), id);
}

void DeleteShortcut(HWND dlg)
{
    const LRESULT slot = Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_GETCURSEL, 0, 0);
    if (slot < 0 || slot >= 52) return;
    // Cleared before the row is built: ShortcutRow then takes its short form, a letter, a tab and
    // three dots, which with the terminator is 6 bytes and fits the 8-byte buffer.
    StoreShortcut(static_cast<int32_t>(slot), 0);
    char row[8];
    ShortcutRow(static_cast<int32_t>(slot), row, sizeof row);
    ReplaceKeyRow(dlg, static_cast<int32_t>(slot), row);
}

// Walks the menu depth first and adds one row per command, passing the names of the parent menus
// down as prefix. The menu bar is depth 0 and the walk goes down to depth 2; submenus below that
// are left out.
void ListMenuLevel(HWND dlg, int32_t listId, HMENU menu, const char* prefix, int32_t depth)
{
    const int32_t count = Win_GetMenuItemCount(menu);
    for (int32_t pos = 0; pos < count; ++pos) {
        char text[CMD_PATH_SIZE] = "";
        Win_GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
        // Drops the ellipsis, then the key hint after a tab, so that the only tab in a row is the
        // one before the command number.
        if (char* cut = std::strstr(text, "...")) *cut = '\0';
        if (char* cut = std::strchr(text, '\t')) *cut = '\0';
        // Closes the gap left by the first '&'. The length counted from the '&' covers the rest of
        // the text and its terminator: for "&File" 5 bytes are moved, "File" and the zero.
        if (char* amp = std::strchr(text, '&')) std::memmove(amp, amp + 1, std::strlen(amp));
        char path[CMD_PATH_SIZE * 2];
        if (prefix[0] != '\0') std::snprintf(path, sizeof path, "%s -> %s", prefix, text);
        else std::snprintf(path, sizeof path, "%s", text);
        HMENU sub = Win_GetSubMenu(menu, pos);
        // An entry that opens a submenu is no command itself; it appears only as part of the paths
        // below it.
        if (sub != 0) {
            if (depth < 2) ListMenuLevel(dlg, listId, sub, path, depth + 1);
            continue;
        }
        const int32_t id = Win_GetMenuItemID(menu, pos);
        if (id <= 0 || text[0] == '\0') continue;  // separators
        char row[CMD_PATH_SIZE * 2 + 16];
        std::snprintf(row, sizeof row, "%s\t%i", path, id);
        Win_SendDlgItemMessage(dlg, listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
}

// A "Palette..." button: the colour chooser starts from the field's colour and shows its choice
// there; a field that does not hold a valid colour is reported and refocused instead.
void PickColor(HWND dlg, int32_t field, int32_t highest)
{
    int32_t color = 0;
    if (!Dlg_GetIntInRange(0, highest, dlg, field, &color)) return;
    // Both callers pass a highest value below 65536, so the cast to 16 bits loses nothing. The
    // choice goes into the control only and reaches the working copy when the page is accepted.
    Dlg_SetInt(dlg, field, Color_Pick(dlg, static_cast<uint16_t>(color)));
}

// The device context whose fonts the messages window can use.
HDC MessageFontDc(HWND dlg)
{
    HWND messages = App_MessagesWindow();
    HDC dc = messages != 0 ? Win_GetDC(messages) : 0;
    return dc != 0 ? dc : Win_GetDC(dlg);
}

// The size list of the messages page for face; the size shown stays.
void FillFontSizes(HWND dlg, const char* face)
{
    HWND sizes = Win_GetDlgItem(dlg, PREF_FONT_SIZE);
    if (sizes == 0) return;
    // Saved because emptying the combo box also clears its edit field; the text is put back after
    // the list has been filled.
    char shown[16] = "";
    Win_GetWindowText(sizes, shown, sizeof shown);
    Win_SendMessage(sizes, CB_RESETCONTENT, 0, 0);
    if (HDC dc = MessageFontDc(dlg); dc != 0 && face[0] != '\0')
        EnumFontFamilies(dc, face, App_FillFontCombo, static_cast<intptr_t>(sizes));
    Win_SetWindowText(sizes, shown);
}

// Face and size lists of the messages page, with the working copy's face and size shown.
void FillFontLists(HWND dlg)
{
    HWND faces = Win_GetDlgItem(dlg, PREF_FONT_FACE);
    if (faces == 0) return;
    Win_SendMessage(faces, CB_RESETCONTENT, 0, 0);
    if (HDC dc = MessageFontDc(dlg)) EnumFontFamilies(dc, nullptr, App_FillFontCombo, static_cast<intptr_t>(faces));
    // The face is set as text and not as a selection, so a face missing from the list is still
    // shown and survives OK.
    Win_SetWindowText(faces, g_PrefDlg.work.MWinFontFace);
    FillFontSizes(dlg, g_PrefDlg.work.MWinFontFace);
}

// Another face chosen: it goes into the list's edit field and the sizes follow it.
void FontFaceChosen(HWND dlg)
{
    HWND faces = Win_GetDlgItem(dlg, PREF_FONT_FACE);
    // At the time of CBN_SELCHANGE the edit field may still show the old face, so the new one is
    // fetched by its entry number.
    const LRESULT sel = Win_SendMessage(faces, CB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    const LRESULT len = Win_SendMessage(faces, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
    // LF_FACESIZE counts the terminator and the reported length does not, so a name of that length
    // would not fit in face.
    if (len < 0 || len >= LF_FACESIZE) return;
    char face[LF_FACESIZE] = "";
    Win_SendMessage(faces, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(face));
    Win_SetWindowText(faces, face);
    FillFontSizes(dlg, face);
}

// Common answers of every page: placement, command hook, field focus.
bool PageCommon(HWND dlg, UINT msg, WPARAM w, LPARAM l, intptr_t* result)
{
    // Only the focus request is answered completely here, with *result as the answer. WM_COMMAND
    // goes through the hook but still yields false, so the page handles it as well.
    if (msg == DLG_FOCUS_REQUEST) {
        Dlg_FocusField(dlg, static_cast<int32_t>(w), l);
        *result = 1;
        return true;
    }
    if (msg == WM_COMMAND) Dlg_CommandHook(dlg, msg, w, l);
    return false;
}

// A page described by its table: shown at initialisation, read on OK.
intptr_t TablePageProc(int32_t dialogId, HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    intptr_t result = 0;
    if (PageCommon(dlg, msg, w, l, &result)) return result;
    const PrefPage* page = FindPage(dialogId);
    if (page == nullptr) return 0;
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        ShowPage(dlg, *page);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    const int32_t id = LOWORD(w);
    if (id == IDOK) {
        // A refused field leaves the dialog open. The fields read before it are already in the
        // working copy; if the user then cancels, Pref_RunPage puts the old values back.
        if (Pref_ReadPage(dlg, dialogId)) Win_EndDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        Win_EndDialog(dlg, IDCANCEL);
    } else if (dialogId == PREF_DLG_DATABASE && id == 12001) {
        Help_Show(false, HELP_CONTEXT, PREF_HELP_DATABASE, true);
    } else if (dialogId == PREF_DLG_COLORS && id == PREF_ID_RESET) {
        // The defaults are only shown in the controls; OK is still needed to store them, and
        // Cancel discards them.
        for (int32_t i = 0; i < PREF_COLOR_COUNT; ++i) Dlg_SetInt(dlg, 11401 + i, kColorDefaults[i]);
    } else if (dialogId == PREF_DLG_MESSAGES && id >= PREF_ID_PALETTE && id < PREF_ID_PALETTE + PREF_MESSAGE_COLORS) {
        // Button and field numbers run in parallel: button 12003 works on field 11003. On the
        // colours page, below, button 12015 works on field 11415.
        PickColor(dlg, PREF_MESSAGE_COLOR_FIRST + (id - PREF_ID_PALETTE), PREF_MESSAGE_COLOR_MAX);
    } else if (dialogId == PREF_DLG_COLORS && id >= PREF_ID_PALETTE && id < PREF_ID_PALETTE + PREF_COLOR_COUNT) {
        PickColor(dlg, PREF_MODEL_COLOR_FIRST + (id - PREF_ID_PALETTE), PREF_MODEL_COLOR_MAX);
    } else if (dialogId == PREF_DLG_MESSAGES && id == PREF_FONT_FACE && HIWORD(w) == CBN_SELCHANGE) {
        FontFaceChosen(dlg);
    }
    Dlg_DefaultHandler(dlg, w, l);
    return 1;
}

}  // namespace

// This is the copy the pages edit, not a snapshot, so writing through the reference changes what
// the next page shows.
PreferencesRecord& Pref_WorkingCopy() { return g_PrefDlg.work; }

// Leaves zeros and empty texts, not the default preferences; Pref_PreferencesCmd fills the working
// copy from the record before it opens the dialog.
void Pref_DialogReset() { std::memset(&g_PrefDlg, 0, sizeof g_PrefDlg); }

// The cache limit as a percentage of the pages that fit into memory after 8 bytes per label and a
// fixed 32000000 bytes are set aside. With 1000000000 bytes, 1000000 labels and 16 blocks per
// page, 960000000 / 65536 gives 14648 pages, so a limit of 10000 is 68 percent.
int64_t Pref_CacheSharePercent(int64_t physicalBytes, int32_t maxCachePages, int32_t maxCacheLabel,
                               int32_t blocksPerPage)
{
    // A negative limit already is a percentage: -40 gives 40. Widening before the sign change
    // keeps the smallest int32_t from overflowing.
    if (maxCachePages <= 0) return -static_cast<int64_t>(maxCachePages);
    const int64_t left = physicalBytes - 8 * static_cast<int64_t>(maxCacheLabel) - 32000000;
    // A block counts as 4096 bytes; a block count of zero or less is taken as 1, which keeps the
    // division below from dividing by zero.
    const int64_t pageBytes = 4096 * static_cast<int64_t>(blocksPerPage > 0 ? blocksPerPage : 1);
    const int64_t fit = left / pageBytes;
    if (fit <= 0) return 0;
    return static_cast<int64_t>(maxCachePages) * 100 / fit;
}

// Stores the controls of a page in the working copy in table order and stops at the first refusal.
// There is no rollback here: earlier fields stay stored, and undoing them is left to Pref_RunPage.
bool Pref_ReadPage(HWND dlg, int32_t dialogId)
{
    const PrefPage* page = FindPage(dialogId);
    if (page == nullptr) return true;
    // MWinHeight is fetched anew for each row, so the scroll-buffer row sees the height stored a
    // few rows before it.
    for (int32_t i = 0; i < page->count; ++i)
        if (!ReadField(dlg, *page, page->fields[i], g_PrefDlg.work.MWinHeight)) return false;
    if (dialogId == PREF_DLG_INTERFACES) {
        const LRESULT type = Win_SendDlgItemMessage(dlg, 19001, CB_GETCURSEL, 0, 0);
        // With no selection the entry is -1 and DefAnalysis keeps its value; the version list
        // below is handled in the same way.
        if (type >= 0 && type < static_cast<LRESULT>(sizeof kAnalysisTypes / sizeof kAnalysisTypes[0]))
            g_PrefDlg.work.DefAnalysis = kAnalysisTypes[type];
        const LRESULT ver = Win_SendDlgItemMessage(dlg, 19002, CB_GETCURSEL, 0, 0);
        if (ver >= 0 && ver < 9) g_PrefDlg.work.NeuVer = std::strtod(kNeutralVersions[ver], nullptr);
    }
    // Comes last because the check reads limits that the loop has just stored.
    if (dialogId == PREF_DLG_DATABASE) return AcceptCacheShare(dlg);
    return true;
}

// Runs one page modally on the working copy, which must have been filled beforehand. IDCANCEL is
// also the result for a number that is no page.
intptr_t Pref_RunPage(HWND owner, int32_t dialogId)
{
    g_PrefDlg.backup = g_PrefDlg.work;
    DLGPROC proc = nullptr;
    switch (dialogId) {
    case PREF_DLG_MESSAGES: proc = Pref_MessagesDlgProc; break;
    case PREF_DLG_VIEWS: proc = Pref_ViewsDlgProc; break;
    case PREF_DLG_MENUS: proc = Pref_MenusDlgProc; break;
    case PREF_DLG_SHORTCUTS: proc = Pref_ShortcutKeysDlgProc; break;
    case PREF_DLG_DATABASE: proc = Pref_DatabaseDlgProc; break;
    case PREF_DLG_INTERFACES: proc = Pref_InterfacesDlgProc; break;
    case PREF_DLG_LIBRARIES: proc = Pref_LibrariesDlgProc; break;
    case PREF_DLG_COLORS: proc = Pref_ColorsDlgProc; break;
    case PREF_DLG_GEOMETRY: proc = Pref_GeometryDlgProc; break;
    default: return IDCANCEL;
    }
    const intptr_t result = Dlg_Modal(owner, dialogId, proc);
    // Needed because Pref_ReadPage writes field by field: an attempt refused halfway, or shortcuts
    // changed before Cancel, would otherwise remain in the working copy.
    if (result != IDOK) g_PrefDlg.work = g_PrefDlg.backup;
    return result;
}

void Pref_ListMenuCommands(HWND dlg, int32_t listId)
{
    HMENU bar = Win_GetMenu(App_MainWindow());
    if (bar == 0) return;
    // An empty prefix makes the paths begin with the name of the top-level menu, without a leading
    // arrow.
    ListMenuLevel(dlg, listId, bar, "", 0);
}

// Copies the record, lets the main dialog edit the copy, and takes it over only on OK. Until then
// neither the record nor the ini file changes, so cancelling the main dialog also drops pages that
// were closed with OK.
void Pref_PreferencesCmd(HWND owner)
{
    g_PrefDlg.work = Pref_Record();
    const intptr_t result = Dlg_Modal(owner, PREF_DLG_MAIN, Pref_MainDlgProc);
    if (result == IDOK) {
        // The record is replaced before the question about saving, so answering no still keeps the
        // new values in use for this run.
        Pref_Record() = g_PrefDlg.work;
        Pref_PushCoreSettings();
        if (Msg_Ask(MB_YESNO, PREF_MSG_SAVE) == 1 && !Pref_WriteAll()) return;
    } else if (result == PREF_ID_RESET) {
        // Works on the record itself; whatever the pages changed in the working copy is dropped.
        Pref_ResetAll();
    } else {
        return;
    }
    Msg_ApplyPreferences();
    Toolbar_UpdatePickInsideButton();
}

// The result of a page is not looked at, because Pref_RunPage has already kept or undone its
// changes by the time it returns.
intptr_t Pref_MainDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    intptr_t result = 0;
    if (PageCommon(dlg, msg, w, l, &result)) return result;
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    const int32_t id = LOWORD(w);
    for (const auto& b : kMainButtons)
        if (b[0] == id) Pref_RunPage(dlg, b[1]);
    if (id == IDOK || id == IDCANCEL) {
        Win_EndDialog(dlg, id);
    } else if (id == PREF_ID_RESET) {
        // Ending with this number instead of IDOK is what makes Pref_PreferencesCmd reset the
        // record and not take over the working copy.
        if (Msg_Ask(MB_YESNO, PREF_MSG_RESET) == 1) Win_EndDialog(dlg, PREF_ID_RESET);
    }
    Dlg_DefaultHandler(dlg, w, l);
    return 1;
}

// A dialog procedure is not told which dialog number it was opened with, so each table page has a
// small procedure that supplies its own.
intptr_t Pref_MessagesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_MESSAGES, dlg, msg, w, l);
}
intptr_t Pref_ViewsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_VIEWS, dlg, msg, w, l);
}
intptr_t Pref_MenusDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_MENUS, dlg, msg, w, l);
}
intptr_t Pref_DatabaseDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_DATABASE, dlg, msg, w, l);
}
intptr_t Pref_InterfacesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_INTERFACES, dlg, msg, w, l);
}
intptr_t Pref_LibrariesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_LIBRARIES, dlg, msg, w, l);
}
intptr_t Pref_ColorsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_COLORS, dlg, msg, w, l);
}
intptr_t Pref_GeometryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return TablePageProc(PREF_DLG_GEOMETRY, dlg, msg, w, l);
}

// The shortcut page has no field table. Adding and deleting write straight into the working copy,
// so OK has nothing to read, and Cancel relies on Pref_RunPage to restore the letters.
intptr_t Pref_ShortcutKeysDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    intptr_t result = 0;
    if (PageCommon(dlg, msg, w, l, &result)) return result;
    if (msg == WM_INITDIALOG) {
        Dlg_InitPlacement(dlg, 0, 0);
        RECT menuRect{}, keyRect{};
        Win_GetClientRect(Win_GetDlgItem(dlg, PREF_LIST_MENU), &menuRect);
        Win_GetClientRect(Win_GetDlgItem(dlg, PREF_LIST_KEYS), &keyRect);
        // The low word is the average character width in pixels; the fallback 1 guards the
        // divisions below.
        const int32_t base = LOWORD(Win_GetDialogBaseUnits()) > 0 ? LOWORD(Win_GetDialogBaseUnits()) : 1;
        // Tab stops are in dialog units, a quarter of that width each. A list 300 pixels wide with
        // a width of 8 gets a stop at 300 units, or 600 pixels, so the command number falls beyond
        // the visible part while AddShortcut can still read it.
        const int32_t menuStop = 2 * (menuRect.right - menuRect.left) * 4 / base;
        const int32_t keyWidth = (keyRect.right - keyRect.left) * 4 / base;
        // The first stop puts the path just after the letter, the second moves the number out of
        // sight: a key width of 150 units gives stops at 15 and 300.
        const int32_t keyStops[2] = {keyWidth / 10, 2 * keyWidth};
        Win_SendDlgItemMessage(dlg, PREF_LIST_MENU, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&menuStop));
        Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(keyStops));
        Pref_ListMenuCommands(dlg, PREF_LIST_MENU);
        // Rows are added in slot order, since every later step takes the row number as the slot.
        for (int32_t slot = 0; slot < 52; ++slot) {
            char row[CMD_PATH_SIZE + 24];
            ShortcutRow(slot, row, sizeof row);
            Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        }
        // Nothing is selected yet; ShortcutButtons enables the two buttons as rows get selected.
        Dlg_Enable(dlg, PREF_ID_ADD, false);
        Dlg_Enable(dlg, PREF_ID_DELETE, false);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    const int32_t id = LOWORD(w);
    const int32_t code = HIWORD(w);
    if (id == IDOK || id == IDCANCEL) {
        Win_EndDialog(dlg, id);
    } else if (id == PREF_ID_ADD) {
        AddShortcut(dlg);
    } else if (id == PREF_ID_DELETE) {
        DeleteShortcut(dlg);
    } else if (id == PREF_LIST_MENU && code == LBN_DBLCLK) {
        // A double click on a command assigns it at once, but only when a letter is selected to
        // receive it.
        if (Win_SendDlgItemMessage(dlg, PREF_LIST_KEYS, LB_GETCURSEL, 0, 0) >= 0) AddShortcut(dlg);
    } else if (id == PREF_LIST_KEYS && code == LBN_DBLCLK) {
        DeleteShortcut(dlg);
    }
    // Kept apart from the chain above, whose branches for the same two lists handle only double
    // clicks.
    if ((id == PREF_LIST_MENU || id == PREF_LIST_KEYS) && code == LBN_SELCHANGE) ShortcutButtons(dlg);
    Dlg_DefaultHandler(dlg, w, l);
    return 1;
}
