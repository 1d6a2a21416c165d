// The Solid Primitives dialog (336) and the Patterns dialog (340) it opens: each edits the
// options block it is opened on and stores it only when every field of the chosen kind passed.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/model_header.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_binding.h"
#include "solids/solid_cmd.h"
#include "solids/cmd/solid_body_cmd.h"
#include "solids/cmd/solid_cmd_dialogs.h"

namespace {

// Runs two modal dialogs that collect the shape, operation, position and repetition of a solid
// primitive. Kernel_PrimitivesCmd fills a block of defaults on its own stack and passes it as the
// dialog's LPARAM; the procedure keeps the pointer in a static so that later messages can reach
// it. Clicks on a kind or an operation go through an update routine that matches the controls to
// the radio buttons, while OK goes through a read routine that fills a copy and then assigns it.
// The pattern dialog works the same way on the pattern member of that block.
enum : int32_t {
    IDD_PRIMITIVES = 336,
    IDD_PATTERNS = 340,
    IDC_SOLID_LABEL = 17003,
    IDC_SOLID_TITLE = 30000,
    IDC_TITLE = 11401,
    IDC_OP_FIRST = 14101,  // New Solid, Add, Remove, Common
    IDC_POSITIVE = 14201,
    IDC_NEGATIVE = 14202,
    IDC_ORIGIN_X = 10171,
    IDC_ORIGIN_Y = 10172,
    // Used by both dialogs: a kind is its button's ID minus this, so the buttons must follow the
    // order of the kind values, as 14003 for kind 2.
    IDC_KIND_FIRST = 14001,  // Block - Center ... Sphere; None, Rectangular, Radial in the patterns
    IDC_SIZE_FIRST = 10501,
    IDC_SIZE_LABEL_FIRST = 17000,
    IDC_ACTIVE_SOLID = 12003,
    IDC_PATTERN = 12005,
    // The same number as IDC_TITLE, which is no clash because the two belong to different dialogs.
    IDC_COUNT_X = 11401,
    IDC_COUNT_Y = 11402,
    IDC_RADIAL_COUNT = 11403,
    IDC_SPACING_X = 10501,
    IDC_SPACING_Y = 10502,
    IDC_TOTAL_ANGLE = 10503,
    IDC_RECT_LABEL_FIRST = 17000,    // 17000 to 17003
    IDC_RADIAL_LABEL_FIRST = 17010,  // 17010 to 17014
    STR_X = 22054,
    STR_Y = 22055,
    STR_Z = 22056,
    STR_HEIGHT = 22057,
    STR_BOTTOM_RADIUS = 22058,
    STR_TOP_RADIUS = 22059,
};

// Gives the zero-based place of the first checked button among count consecutive IDs: with 14001
// first and 14003 checked the result is 2. A group with nothing checked also gives 0, so callers
// can't tell that from a choice of the first button.
int32_t CheckedOf(HWND dlg, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (Win_IsChecked(dlg, first + i)) return i;
    return 0;
}

// ---- Patterns ----

struct PatternDialog {
    // Not owned: points into the options of whichever command opened the dialog, and is null until
    // the first WM_INITDIALOG.
    BodyPattern* pattern = nullptr;
};
PatternDialog s_pattern;

// ---- Primitives ----

struct PrimitiveDialog {
    // Not owned: the block lies on the stack of Kernel_PrimitivesCmd, so the pointer has a meaning
    // only while the dialog runs, and each opening sets it afresh.
    PrimitiveOptions* options = nullptr;
};
PrimitiveDialog s_primitive;

// Shows "None" both for no solid and for an ID whose record can't be read.
void ShowSolidTitle(HWND dlg, int32_t solid)
{
    SolidRecord r;
    int32_t key = solid;
    if (!Id_IsNone(solid) && Db_Read(key, &r)) {
        // Room for 25 characters and a terminator, which is set by hand because memcpy copies a
        // fixed number of bytes and doesn't look for one.
        char title[26];
        std::memcpy(title, r.title, sizeof title);
        title[25] = '\0';
        Win_SetDlgItemText(dlg, IDC_SOLID_TITLE, title);
    } else {
        Win_SetDlgItemText(dlg, IDC_SOLID_TITLE, "None");
    }
}

}  // namespace

// Takes the kind from the buttons and not from the stored pattern, so it can follow a click before
// anything is saved. With no pattern chosen both groups are disabled.
void Kernel_PatternEnableControls(HWND dlg)
{
    const int32_t kind = CheckedOf(dlg, IDC_KIND_FIRST, 3);
    for (int32_t id : {IDC_COUNT_X, IDC_COUNT_Y, IDC_SPACING_X, IDC_SPACING_Y})
        Dlg_Enable(dlg, id, kind == PATTERN_RECTANGULAR);
    for (int32_t i = 0; i < 4; ++i) Dlg_Enable(dlg, IDC_RECT_LABEL_FIRST + i, kind == PATTERN_RECTANGULAR);
    for (int32_t id : {IDC_ORIGIN_X, IDC_ORIGIN_Y, IDC_RADIAL_COUNT, IDC_TOTAL_ANGLE})
        Dlg_Enable(dlg, id, kind == PATTERN_RADIAL);
    for (int32_t i = 0; i < 5; ++i) Dlg_Enable(dlg, IDC_RADIAL_LABEL_FIRST + i, kind == PATTERN_RADIAL);
}

// Works from the stored values, so fields of a kind that isn't chosen keep what they had: OK on a
// radial pattern leaves countX and spacingX alone. With no pattern chosen no field is read and the
// result is true.
bool Kernel_PatternReadControls(HWND dlg, BodyPattern* pattern)
{
    BodyPattern p = *pattern;
    p.kind = CheckedOf(dlg, IDC_KIND_FIRST, 3);
    if (p.kind == PATTERN_RECTANGULAR) {
        // Reading stops at the first refused field. Counts start at 1, while spacings may have
        // either sign.
        if (!Dlg_GetIntInRange(1, PATTERN_MAX_COUNT, dlg, IDC_COUNT_X, &p.countX) ||
            !Dlg_GetIntInRange(1, PATTERN_MAX_COUNT, dlg, IDC_COUNT_Y, &p.countY) ||
            !Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_SPACING_X, &p.spacingX) ||
            !Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_SPACING_Y, &p.spacingY))
            return false;
    } else if (p.kind == PATTERN_RADIAL) {
        if (!Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_ORIGIN_X, &p.centreX) ||
            !Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_ORIGIN_Y, &p.centreY) ||
            !Dlg_GetIntInRange(1, PATTERN_MAX_COUNT, dlg, IDC_RADIAL_COUNT, &p.radialCount) ||
            !Dlg_GetRealInRange(0.0, 360.0, dlg, IDC_TOTAL_ANGLE, &p.totalAngle))
            return false;
    }
    *pattern = p;
    return true;
}

intptr_t Kernel_PatternDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // This may be the pattern of a primitive or of an extrusion, since both dialogs open this
        // procedure.
        s_pattern.pattern = reinterpret_cast<BodyPattern*>(l);
        const BodyPattern& p = *s_pattern.pattern;
        // Must come before Kernel_PatternEnableControls, which reads the checked button.
        Win_CheckRadioButton(dlg, IDC_KIND_FIRST, IDC_KIND_FIRST + 2, IDC_KIND_FIRST + p.kind);
        Dlg_SetInt(dlg, IDC_COUNT_X, p.countX);
        Dlg_SetInt(dlg, IDC_COUNT_Y, p.countY);
        Dlg_SetReal(dlg, IDC_SPACING_X, p.spacingX, 0, 7);
        Dlg_SetReal(dlg, IDC_SPACING_Y, p.spacingY, 0, 7);
        Dlg_SetReal(dlg, IDC_ORIGIN_X, p.centreX, 0, 7);
        Dlg_SetReal(dlg, IDC_ORIGIN_Y, p.centreY, 0, 7);
        Dlg_SetInt(dlg, IDC_RADIAL_COUNT, p.radialCount);
        Dlg_SetReal(dlg, IDC_TOTAL_ANGLE, p.totalAngle, 0, 7);
        Kernel_PatternEnableControls(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // A refused field leaves the dialog open, because Win_EndDialog is reached only after a
        // successful read.
        if (id >= IDC_KIND_FIRST && id <= IDC_KIND_FIRST + 2) Kernel_PatternEnableControls(dlg);
        else if (id == IDOK && s_pattern.pattern != nullptr && Kernel_PatternReadControls(dlg, s_pattern.pattern))
            Win_EndDialog(dlg, IDOK);
        else if (id == IDCANCEL) Win_EndDialog(dlg, IDCANCEL);
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && s_pattern.pattern != nullptr) {
            BodyPattern check = *s_pattern.pattern;  // a check only: nothing is taken yet
            Kernel_PatternReadControls(dlg, &check);
        }
        return 1;
    default: return 0;
    }
}

// Order matters here: the operation is forced back to New Solid, if need be, before its button is
// read for the title controls.
void Kernel_PrimitiveUpdateControls(HWND dlg, const PrimitiveOptions& o)
{
    const int32_t kind = CheckedOf(dlg, IDC_KIND_FIRST, 5);
    int32_t labels[3] = {STR_X, STR_Y, STR_Z};
    bool shown[3] = {true, true, true};
    // The size slots keep their roles: slot 0 holds a radius and slot 2 a height, so a cylinder
    // hides the middle slot and not the last. A sphere needs slot 0 alone.
    if (kind == PRIM_CYLINDER) labels[0] = STR_RADIUS, labels[2] = STR_HEIGHT, shown[1] = false;
    if (kind == PRIM_CONE) labels[0] = STR_BOTTOM_RADIUS, labels[1] = STR_TOP_RADIUS, labels[2] = STR_HEIGHT;
    if (kind == PRIM_SPHERE) labels[0] = STR_RADIUS, shown[1] = shown[2] = false;
    for (int32_t i = 0; i < 3; ++i) {
        Dlg_SetResText(dlg, IDC_SIZE_LABEL_FIRST + i, labels[i]);
        Dlg_ShowEnable(dlg, IDC_SIZE_LABEL_FIRST + i, shown[i]);
        Dlg_ShowEnable(dlg, IDC_SIZE_FIRST + i, shown[i]);
    }
    const bool active = o.activeSolid != 0;
    // Starts at 1 because New Solid, the first button, needs no active solid.
    for (int32_t i = 1; i < 4; ++i) Dlg_Enable(dlg, IDC_OP_FIRST + i, active);
    if (!active) Win_CheckRadioButton(dlg, IDC_OP_FIRST, IDC_OP_FIRST + 3, IDC_OP_FIRST);
    // A search from the lowest ID tells whether there is a solid to activate at all.
    Dlg_Enable(dlg, IDC_ACTIVE_SOLID, !Id_IsNone(Db_NextId(0, DBT_SOLID, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)));
    const bool fresh = Win_IsChecked(dlg, IDC_OP_FIRST);
    Dlg_Enable(dlg, IDC_TITLE, fresh);
    Dlg_Enable(dlg, IDC_SOLID_LABEL, !fresh);
    Dlg_Enable(dlg, IDC_SOLID_TITLE, !fresh);
    ShowSolidTitle(dlg, o.activeSolid);
}

// Must agree with Kernel_PrimitiveUpdateControls on which size slots a kind uses; a new kind has
// to be added to both.
bool Kernel_PrimitiveReadControls(HWND dlg, PrimitiveOptions* o)
{
    PrimitiveOptions r = *o;
    r.kind = CheckedOf(dlg, IDC_KIND_FIRST, 5);
    // Without an active solid the buttons aren't consulted, so an operation that needs a target
    // can't be stored.
    r.operation = r.activeSolid != 0 ? CheckedOf(dlg, IDC_OP_FIRST, 4) : SOLID_OP_NEW;
    if (!Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_ORIGIN_X, &r.originX) ||
        !Dlg_GetRealInRange(-SOLID_SIZE_MAX, SOLID_SIZE_MAX, dlg, IDC_ORIGIN_Y, &r.originY))
        return false;
    for (int32_t i = 0; i < 3; ++i) {
        // Hidden fields are skipped, so that leftover text in them can't block OK.
        const bool used = !(r.kind == PRIM_SPHERE && i > 0) && !(r.kind == PRIM_CYLINDER && i == 1);
        if (!used) continue;
        // The top radius of a cone may be 0, which makes it pointed; the other sizes must reach
        // SOLID_SIZE_MIN.
        const double low = r.kind == PRIM_CONE && i == 1 ? 0.0 : SOLID_SIZE_MIN;
        if (!Dlg_GetRealInRange(low, SOLID_SIZE_MAX, dlg, IDC_SIZE_FIRST + i, &r.size[i])) return false;
    }
    // The direction is carried by the sign of the third size: a height of 5 with Negative checked
    // is stored as -5.
    if (Win_IsChecked(dlg, IDC_NEGATIVE)) r.size[2] = -std::fabs(r.size[2]);
    Dlg_GetText(dlg, IDC_TITLE, r.title, sizeof r.title);
    *o = r;
    return true;
}

intptr_t Kernel_PrimitiveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        s_primitive.options = reinterpret_cast<PrimitiveOptions*>(l);
        const PrimitiveOptions& o = *s_primitive.options;
        Win_SetDlgItemText(dlg, IDC_TITLE, o.title);
        Win_CheckRadioButton(dlg, IDC_OP_FIRST, IDC_OP_FIRST + 3, IDC_OP_FIRST + o.operation);
        Win_CheckRadioButton(dlg, IDC_POSITIVE, IDC_NEGATIVE, o.size[2] > 0.0 ? IDC_POSITIVE : IDC_NEGATIVE);
        Dlg_SetReal(dlg, IDC_ORIGIN_X, o.originX, 0, 7);
        Dlg_SetReal(dlg, IDC_ORIGIN_Y, o.originY, 0, 7);
        Win_CheckRadioButton(dlg, IDC_KIND_FIRST, IDC_KIND_FIRST + 4, IDC_KIND_FIRST + o.kind);
        // The sign is already shown by the Positive and Negative buttons, so a stored height of -5
        // appears as 5.
        for (int32_t i = 0; i < 3; ++i) Dlg_SetReal(dlg, IDC_SIZE_FIRST + i, std::fabs(o.size[i]), 0, 7);
        Kernel_PrimitiveUpdateControls(dlg, o);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        PrimitiveOptions* o = s_primitive.options;
        const int32_t id = LOWORD(w);
        if (o == nullptr) return 1;
        if ((id >= IDC_KIND_FIRST && id <= IDC_KIND_FIRST + 4) || (id >= IDC_OP_FIRST && id <= IDC_OP_FIRST + 3)) {
            // For a kind button this is far below 0, as 14002 - 14101 = -99, so neither branch
            // matches and the direction stays. For an operation it is 0 to 3, and the click resets
            // the direction to the usual one for it, which the user can still change.
            const int32_t op = id - IDC_OP_FIRST;
            if (op == SOLID_OP_REMOVE || op == SOLID_OP_COMMON)
                Win_CheckRadioButton(dlg, IDC_POSITIVE, IDC_NEGATIVE, IDC_NEGATIVE);
            else if (op == SOLID_OP_NEW || op == SOLID_OP_ADD)
                Win_CheckRadioButton(dlg, IDC_POSITIVE, IDC_NEGATIVE, IDC_POSITIVE);
            Kernel_PrimitiveUpdateControls(dlg, *o);
        } else if (id == IDC_ACTIVE_SOLID) {
            // Create or activate a solid; the operations follow whether one is now active.
            Set_CreateActivateDlg(dlg, DBT_SOLID);
            // The nested dialog handles messages of its own, so the static is set again from the
            // local copy before more commands arrive.
            s_primitive.options = o;
            SolidRecord r;
            const int32_t active = Db_Header()->activeId[DBT_SOLID];
            int32_t key = active;
            // An active ID counts only if its record can be read; 0 is what the update and read
            // routines take as no solid.
            o->activeSolid = !Id_IsNone(active) && Db_Read(key, &r) ? active : 0;
            Kernel_PrimitiveUpdateControls(dlg, *o);
        } else if (id == IDC_PATTERN) {
            // The pattern lies inside this block, so OK in the nested dialog writes straight into
            // the primitive's options.
            Dlg_ModalParam(dlg, IDD_PATTERNS, Kernel_PatternDlgProc, reinterpret_cast<LPARAM>(&o->pattern));
            s_primitive.options = o;
        } else if (id == IDOK) {
            if (Kernel_PrimitiveReadControls(dlg, o)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg) && s_primitive.options != nullptr) {
            PrimitiveOptions check = *s_primitive.options;  // a check only: nothing is taken yet
            Kernel_PrimitiveReadControls(dlg, &check);
        }
        return 1;
    default: return 0;
    }
}

// Returns false without building anything when the engine isn't available or the dialog is
// cancelled; the options block then simply goes out of scope.
bool Kernel_PrimitivesCmd(HWND owner)
{
    if (!Kernel_Ensure(true)) return false;
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    if (Dlg_ModalParam(owner, IDD_PRIMITIVES, Kernel_PrimitiveDlgProc, reinterpret_cast<LPARAM>(&o)) != IDOK)
        return false;
    return Kernel_MakePrimitives(&o);
}
