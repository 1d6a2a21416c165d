// The entity selection dialog: the driver Dlg_SelectEntities, the shared SelectionState that the
// dialog window and the graphic pickers read, the selection methods and the kind lists. Owns
// SelectionState, the method scratch lists and the hooks through which the shell shows the method
// popups and the views show a preview.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Dialog modes: bits 0xF0 ask for existing entities, the low nibble offers the Group field and
// values above 0xFF choose a kind list in place of the ID fields.
enum : int32_t {
    SEL_MODE_RULE_IDS = 1,
    SEL_MODE_IDS = 16,
    SEL_MODE_IDS_GROUPS = 17,
    SEL_MODE_CSYS_TYPES = 0x111,
    SEL_MODE_ELEM_TYPES = 0x211,
    SEL_MODE_PROP_TYPES = 0x311,
    SEL_MODE_MATL_TYPES = 0x411,
    SEL_MODE_SHAPES = 0x511,
};

// The last selection of each entity type that ended with OK: range records in the set numbered
// by the entity type.
constexpr int32_t DBT_PREV_SELECTION = 77;

// Results of the dialog window that the driver acts on.
constexpr intptr_t SEL_RESULT_METHOD = 12501;
constexpr intptr_t SEL_RESULT_PREVIEW = 12521;
// Title number that takes the text the automation interface set (Sel_SetCustomTitle).
constexpr int32_t SEL_CUSTOM_TITLE = -999999;

struct SelectionState {
    uint8_t open;  // the ID dialog is up: views offer box, circle and region picks
    int32_t mode;
    int32_t entityType;  // the type whose IDs (or values) the entries hold
    int32_t titleType;   // the caller's type, named in the title
    int32_t rule;        // 90: the ID rule of the category
    int32_t callerRule;
    int32_t category;
    int32_t rangeType, rangeList;
    int16_t addMode;  // +1 add, 0 remove, -1 exclude
    int32_t bitsType, bitsList;
    int32_t titleMessage, titleSuffix;
    uint8_t methodsOffered;
    int32_t methodMenu, idMethod, currentMethod, chosenMethod;
    uint8_t backFromPreview;
    int32_t pickMode;  // 0 normal, 1 query, 2 front
};
SelectionState& Sel_State();

// The selection dialog. The flags (clearRanges, clearBits, convert) are tested in their low
// byte. Returns the number selected after OK with convert, 0 after OK without convert or when
// the mode asks for existing entities and there are none, -1 on Cancel or a database failure.
int32_t Dlg_SelectEntities(HWND owner, int32_t mode, int32_t rule, int32_t category, int32_t entityType, int32_t title,
                           int32_t rangeType, int32_t rangeList, int32_t clearRanges, int32_t bitsType,
                           int32_t bitsList, int32_t clearBits, int32_t convert);

// The dialog procedure of templates 44, 45 and 423 (select_dialog.cpp).
intptr_t Sel_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Method table: the rule, the title suffix message and the kind mode (0 none) of a method
// command; false for a command that is not a selection method. The ID methods give rule 90.
bool Sel_MethodInfo(int32_t command, int32_t* rule, int32_t* suffix, int32_t* kindMode);
bool Sel_IsIdMethod(int32_t command);

// Kind lists: the number of kinds of a kind mode (0 for the ID modes), the highest kind Select
// All adds, and the string of kind k (0 when the mode has no such kind).
int32_t Sel_KindCount(int32_t mode);
int32_t Sel_KindSelectAllLast(int32_t mode);
int32_t Sel_KindStringId(int32_t mode, int32_t k);
// The string of element type t ("Unknown" for a number outside 1 to 34).
int32_t Dlg_ElementTypeNameId(int32_t type);

// Scalar helpers shared by the window and the driver.
bool Sel_NoEntities(int32_t entityType);  // the header's highest ID lies below its lowest
const char* Sel_TypeName(int32_t entityType);
// Copies every record of (fromType, fromSet) behind the last record of (toType, toSet) when
// keepIds is false, under the same IDs when it is true; the first new record ID in *first.
bool Sel_CopyRanges(int32_t fromType, int32_t fromSet, int32_t toType, int32_t toSet, bool keepIds, int32_t* first);

// Services of the shell and the views. Every entry may be null: no popup is shown (the chosen
// command is 0), nothing is recorded, no preview is drawn.
struct SelectUiHooks {
    // Shows method menu menuId (3103-3120) at screen (x, y); the chosen command or 0.
    int32_t (*trackMethodPopup)(HWND dlg, int32_t x, int32_t y, int32_t menuId, int32_t currentMethod, int32_t pickMode,
                                int32_t selectedType);
    void (*recordPopupHotKey)();
    void (*popupItemHelp)(HWND dlg, WPARAM w, LPARAM l, int32_t firstId, int32_t lastId);
    // Preview: repaints the views (second and later previews) and shows the members of a bit set.
    void (*repaintViews)();
    void (*showSelection)(HWND owner, int32_t entityType, int32_t bitsType, int32_t bitsSet);
    // Region picks (Box, Circle, Polygon, Freehand): appends entries for a finished region of
    // the shape code into the dialog's focused field; null while graphic picking is not there.
    void (*finishRegion)(HWND dlg, int32_t shape);
};
void Sel_SetUiHooks(const SelectUiHooks* hooks);  // null: none
// Turns the graphic pick filters off (free edge, free face, constraint, load) when a selection
// dialog ends: installed by their owner (views/pick_highlight.h) wherever it is linked; without it
// there are no filters to turn off. Sel_SetUiHooks keeps it.
void Sel_SetPickFilterReset(void (*reset)());
const SelectUiHooks& Sel_UiHooks();

// The title text that script functions set before they call with SEL_CUSTOM_TITLE.
void Sel_SetCustomTitle(const char* text);
const char* Sel_CustomTitle();

void Sel_Reset();
