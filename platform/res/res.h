// Resources: string tables, menus, accelerator tables, dialog templates and bitmaps, compiled
// from resources/*.rc by tools/rescomp into the built-in tables, plus tables loaded at run time
// from resource-script text (they take precedence, most recent first). Owns the loaded tables.
#pragma once
#include <cstdint>

struct ResString {
    int32_t id;
    const char* text;
};

struct ResControl {
    const char* className;  // "Static", "Button", "Edit", "ListBox", "ComboBox", "ScrollBar" or other
    const char* text;
    int32_t id;
    uint32_t style;
    uint32_t exStyle;
    int16_t x, y, cx, cy;  // dialog units
};

struct ResDialog {
    int32_t id;        // 0 when the dialog has a name
    const char* name;  // nullptr when it has a number
    uint32_t style;
    uint32_t exStyle;
    int16_t x, y, cx, cy;
    const char* caption;
    const char* fontName;
    int16_t fontSize;
    const char* menuName;  // nullptr when none
    const ResControl* controls;
    int32_t controlCount;
};

// Menu items in the order of the menus: an item with MF_POPUP opens a level whose items follow;
// the last item of each level carries MF_END.
struct ResMenuItem {
    uint32_t flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_END, ...
    int32_t id;
    const char* text;
};

struct ResMenu {
    int32_t id;
    const char* name;
    const ResMenuItem* items;
    int32_t itemCount;
};

struct ResAccel {
    uint8_t flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    uint16_t key;
    uint16_t cmd;
};

struct ResAccelTable {
    int32_t id;
    const char* name;
    const ResAccel* entries;
    int32_t count;
};

struct ResBitmap {
    int32_t id;
    const char* name;
    const uint8_t* bytes;  // the whole .bmp file
    int32_t size;
};

struct ResTables {
    const ResString* strings;
    int32_t stringCount;  // ascending IDs
    const ResDialog* dialogs;
    int32_t dialogCount;
    const ResMenu* menus;
    int32_t menuCount;
    const ResAccelTable* accels;
    int32_t accelCount;
    const ResBitmap* bitmaps;
    int32_t bitmapCount;
};

// The tables compiled from resources/*.rc (generated source).
extern const ResTables RES_BUILTIN;

// The text of string id, or nullptr when there is none.
const char* Res_String(int32_t id);
// The text of string id in the compiled tables only, never in a table loaded at run time.
const char* Res_BuiltinString(int32_t id);
// Copies string id (cut to size - 1 bytes) into buf; returns its length, 0 (empty buf) when missing.
int32_t Res_LoadString(int32_t id, char* buf, int32_t size);

// Lookups by number, or by name (compared without regard to case); nullptr when missing.
const ResDialog* Res_FindDialog(int32_t id);
const ResDialog* Res_FindDialogNamed(const char* name);
const ResMenu* Res_FindMenu(int32_t id);
const ResMenu* Res_FindMenuNamed(const char* name);
const ResAccelTable* Res_FindAccel(int32_t id);
const ResAccelTable* Res_FindAccelNamed(const char* name);
const ResBitmap* Res_FindBitmap(int32_t id);
const ResBitmap* Res_FindBitmapNamed(const char* name);

// Compiles resource-script text and puts its tables in front of the others. baseDir resolves
// BITMAP file names (nullptr: the current directory). On failure the message ("file:line:
// error: ...") goes to err and nothing is added.
bool Res_LoadScript(const char* text, const char* fileName, const char* baseDir, char* err, int32_t errSize);
// Drops every table loaded at run time.
void Res_Reset();
