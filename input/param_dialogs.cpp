// Geometry and node parameter dialogs: fill the fields from the model defaults, read and check
// them in a fixed order and store them. "Palette..." stores its colour at once, so a Cancel
// afterwards keeps it.
#include "input/param_dialogs.h"

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "input/dialog_view_hooks.h"

namespace {

// Moves model defaults between the model header and the fields of two dialogs. Opening a dialog
// fills its fields; OK and leaving a field both run the matching read function, which stops at the
// first refused field and writes nothing before its last check. The geometry read writes only with
// apply set, so leaving a field there is a pure check. The node read writes as soon as every field
// passes, so node values accepted earlier outlast a Cancel. Line length, spline order and
// divisions travel in a GeomDefaults instead of the header.
constexpr int32_t COLOR_LAST = 30588;
constexpr int32_t STR_NODE = 20009, STR_SCALAR_POINT = 21628, STR_EXTRA_POINT = 21629;

// Next-ID and colour slots of dialog 152: ID field, the type its ID names, colour field, palette button.
constexpr int32_t GEOM_LAYER = 11503, GEOM_LINE_LENGTH = 10501, GEOM_SPLINE_ORDER = 11009;
// The type indexes defaultColor in the header, so one row ties together the field, its palette
// button and the stored default.
struct ColorSlot {
    int32_t field, button, type;
};
const ColorSlot kGeomColors[] = {{11001, 12001, DBT_POINT},
                                 {11002, 12002, DBT_CURVE},
                                 {11004, 12003, DBT_SURFACE},
                                 {11006, 12004, DBT_VOLUME},
                                 {11008, 12005, DBT_BOUNDARY}};
// The type serves twice: it picks the nextFreeId entry and it is the entity type against which the
// typed ID is checked.
struct IdSlot {
    int32_t field, type;
};
// Volumes are numbered with the solid-volume entries of the header.
const IdSlot kGeomIds[] = {{11500, DBT_CURVE}, {11003, DBT_SURFACE}, {11005, DBT_SOLID_VOLUME}};
const int32_t kDivisionFields[4] = {11401, 11402, 11403, 11404};

constexpr int32_t NODE_CSYS = 19502, NODE_INCREMENT = 11502, NODE_COLOR = 11501, NODE_PALETTE = 12502,
                  NODE_LAYER = 11503, NODE_KIND = 19000, NODE_FIRST_DOF = 13001;

void FillGeom(HWND dlg)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    GeomDefaults d{};
    GeomParams_GetDefaults(&d);
    Dlg_SetInt(dlg, GEOM_LAYER, h->activeId[DBT_LAYER]);
    for (const IdSlot& s : kGeomIds) Dlg_SetInt(dlg, s.field, h->nextFreeId[s.type]);
    for (const ColorSlot& c : kGeomColors) Dlg_SetInt(dlg, c.field, h->defaultColor[c.type]);
    Dlg_SetReal(dlg, GEOM_LINE_LENGTH, d.lineLength, 10, 7);
    Dlg_SetInt(dlg, GEOM_SPLINE_ORDER, d.splineOrder);
    for (int32_t i = 0; i < 4; i++) Dlg_SetInt(dlg, kDivisionFields[i], d.divisions[i]);
}

// "Palette...": the chooser with the current default; the choice is stored at once.
bool PaletteButton(HWND dlg, int32_t button, int32_t field, int32_t type)
{
    (void)button;
    ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    const uint16_t word = Dlg_PickColor(dlg, h->defaultColor[type]);
    h->defaultColor[type] = word;
    Db_SetModified(true);
    // A later OK stores what the field shows, so the field must follow the new colour; otherwise
    // OK would put the old one back.
    Dlg_SetInt(dlg, field, word);
    return true;
}

}  // namespace

bool GeomParams_Read(HWND dlg, bool apply)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    // The values are collected in locals, by the row number of their table, so that nothing
    // reaches the header while a later field can still be refused.
    int32_t ids[3] = {0, 0, 0};
    for (int32_t i = 0; i < 3; i++)
        if (!Dlg_GetEntityId(1, kGeomIds[i].type, SET_MAIN, dlg, kGeomIds[i].field, &ids[i])) return false;
    int32_t colors[5] = {0, 0, 0, 0, 0};
    const int32_t colorOrder[5] = {0, 1, 2, 3, 4};  // point, curve, surface, volume, boundary
    for (int32_t i : colorOrder)
        if (!Dlg_GetIntInRange(0, COLOR_LAST, dlg, kGeomColors[i].field, &colors[i])) return false;
    int32_t layer = 0, order = 0;
    double length = 0.0;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, GEOM_LAYER, &layer)) return false;
    if (!Dlg_GetRealInRange(0.0, DLG_REAL_LIMIT, dlg, GEOM_LINE_LENGTH, &length)) return false;
    if (!Dlg_GetIntInRange(3, 10, dlg, GEOM_SPLINE_ORDER, &order)) return false;
    int32_t divisions[4] = {0, 0, 0, 0};
    // The upper bound of 254 keeps each count within the uint8_t it is cast to below.
    for (int32_t i = 0; i < 4; i++)
        if (!Dlg_GetIntInRange(1, 254, dlg, kDivisionFields[i], &divisions[i])) return false;
    // The dividing line: all checks lie above it and all writes below it, so a refused field
    // cannot leave half of the defaults changed.
    if (!apply) return true;
    for (int32_t i = 0; i < 3; i++) h->nextFreeId[kGeomIds[i].type] = ids[i];
    // The cast loses nothing, since the check above limits a colour to COLOR_LAST, 30588, and a
    // uint16_t holds up to 65535.
    for (int32_t i = 0; i < 5; i++) h->defaultColor[kGeomColors[i].type] = static_cast<uint16_t>(colors[i]);
    h->activeId[DBT_LAYER] = layer;
    // The defaults go back as a whole structure, so a member added to GeomDefaults must be filled
    // here as well, or it is stored with its initial value.
    GeomDefaults d{};
    d.lineLength = length;
    d.splineOrder = static_cast<uint8_t>(order);
    for (int32_t i = 0; i < 4; i++) d.divisions[i] = static_cast<uint8_t>(divisions[i]);
    GeomParams_SetDefaults(d);
    Db_EnsureLayer(layer);
    return true;
}

// OK closes the dialog only when the read accepts every field; after a refusal it stays open.
intptr_t GeomParams_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        FillGeom(dlg);
        Dlg_FocusControl(dlg, GEOM_LAYER);
        // Returning 0 tells Windows to keep the focus set just above instead of moving it to the
        // first control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (GeomParams_Read(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        // Palette buttons are looked up in the table, so a new colour row needs no branch here; an
        // ID found in no row goes on to the default handler.
        for (const ColorSlot& c : kGeomColors)
            if (c.button == id) {
                PaletteButton(dlg, c.button, c.field, c.type);
                return 1;
            }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // With apply false nothing is stored, so moving between fields only reports bad input.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) GeomParams_Read(dlg, false);
        return 1;
    default: return 0;
    }
}

// The layer number becomes the active layer in either mode; apply decides only whether that layer
// is also created.
bool NodeParams_Read(HWND dlg, bool apply)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return false;
    int32_t csys = 0, increment = 0, color = 0, layer = 0, kind = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, NODE_CSYS, &csys)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, NODE_INCREMENT, &increment)) return false;
    if (!Dlg_GetIntInRange(0, COLOR_LAST, dlg, NODE_COLOR, &color)) return false;
    if (!Dlg_GetIntInRange(ID_MIN, ID_MAX, dlg, NODE_LAYER, &layer)) return false;
    if (!Dlg_GetIntInRange(0, 2, dlg, NODE_KIND, &kind)) return false;
    // Six consecutive check boxes, 13001 to 13006, map to entries 0 to 5. This is the first write
    // and comes after the last check.
    for (int32_t i = 0; i < 6; i++) h->nodePermConstraint[i] = Win_IsDlgButtonChecked(dlg, NODE_FIRST_DOF + i) ? 1 : 0;
    h->nodeOutputCsys = csys;
    h->nodeKind = kind;
    h->idIncrement[DBT_NODE] = increment;
    h->defaultColor[DBT_NODE] = static_cast<uint16_t>(color);
    h->activeId[DBT_LAYER] = layer;
    Db_SetModified(true);
    // Only OK creates the layer, so a number that was merely passed through while editing leaves
    // no layer behind.
    if (apply) Db_EnsureLayer(layer);
    return true;
}

intptr_t NodeParams_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const ModelHeader* h = Db_Header();
        if (h == nullptr) return 1;
        Dlg_FillEntityCombo(dlg, NODE_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, NODE_CSYS, DBT_CSYS, SET_MAIN, h->nodeOutputCsys);
        for (int32_t i = 0; i < 6; i++) Win_CheckDlgButton(dlg, NODE_FIRST_DOF + i, h->nodePermConstraint[i] ? 1 : 0);
        Dlg_SetInt(dlg, NODE_INCREMENT, h->idIncrement[DBT_NODE]);
        Dlg_SetInt(dlg, NODE_COLOR, h->defaultColor[DBT_NODE]);
        Dlg_SetInt(dlg, NODE_LAYER, h->activeId[DBT_LAYER]);
        // The list position is the stored kind (0, 1 or 2), so the order of these texts must
        // follow the values of nodeKind.
        const int32_t kinds[3] = {STR_NODE, STR_SCALAR_POINT, STR_EXTRA_POINT};
        for (int32_t k = 0; k < 3; k++) Dlg_AddListItemRes(dlg, NODE_KIND, k, kinds[k], k == 0, true);
        // A stored kind outside the list would select nothing: 7, for example, is shown as entry
        // 0.
        const int32_t kind = h->nodeKind >= 0 && h->nodeKind <= 2 ? h->nodeKind : 0;
        Win_SendDlgItemMessage(dlg, NODE_KIND, CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (NodeParams_Read(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == NODE_PALETTE) {
            // The same routine as for the geometry colours, here with the node entry of
            // defaultColor.
            PaletteButton(dlg, NODE_PALETTE, NODE_COLOR, DBT_NODE);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Although apply is false, this stores the values once all fields pass; only the creation
        // of the layer waits for OK.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) NodeParams_Read(dlg, false);
        return 1;
    default: return 0;
    }
}
