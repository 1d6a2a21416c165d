// Feature Suppression: dialog 335 (automatic criteria or manual picks, remove or restore, colours)
// and the command around it.
#include <initializer_list>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "platform/win/win_dialog.h"
#include "mesh/mesh_suppress.h"
#include "mesh/cmd/mesh_suppress_cmd.h"
#include "platform/win/win.h"
#include "views/color_palette.h"

namespace {

// Runs a modal dialog over one FeatureSuppressionOptions record, then calls the mesh routine that
// matches what was chosen. Mesh_SuppressFeatures owns the record on its stack and lends it to the
// dialog procedure through s_dlg, so the helpers work only while that pointer is set. The controls
// are filled from the record and read back on OK, on a pick button or on restore all; when the
// read succeeds and something was picked where a pick is needed, the dialog closes with IDOK. The
// command then tests automatic, restoreAll and the chosen flags in that order.
constexpr int32_t DLG_SUPPRESS = 335, TITLE_SOLID = 22051, TITLE_SUPPRESSION_EDGES = 22052, TITLE_LOOPS = 22053,
                  TITLE_SURFACES = 22064;
// The three check boxes and their value fields are numbered in the same order because
// EnableSuppression pairs them by offset: 13001 + 2 is the length box and 10501 + 2 its field.
// Renumbering one row alone would enable the wrong field.
constexpr int32_t IDC_AUTOMATIC = 14001, IDC_MANUAL = 14002, IDC_SUPPRESSION_BY_SIZE = 13001, IDC_BY_AREA = 13002,
                  IDC_SUPPRESSION_BY_LENGTH = 13003, IDC_SUPPRESSION_SIZE = 10501, IDC_AREA = 10502, IDC_LENGTH = 10503;
constexpr int32_t IDC_REMOVE = 14101, IDC_RESTORE = 14102, IDC_EDGES = 12003, IDC_LOOPS = 12004, IDC_SURFACES = 12005;
constexpr int32_t IDC_COLOUR_CURVES = 13004, IDC_CURVE_COLOUR = 11001, IDC_CURVE_PALETTE = 12001,
                  IDC_COLOUR_SURFACES = 13005, IDC_SURFACE_COLOUR = 11002, IDC_SURFACE_PALETTE = 12002,
                  IDC_RESTORE_ALL = 12503;
// Upper bound of both colour fields. It fits in 16 bits, so the casts to uint16_t in
// ReadSuppression lose nothing.
constexpr int32_t COLOUR_SUPPRESSION_MAX = 30588;

struct SuppressDlgState {
    FeatureSuppressionOptions* options;  // reached while the command runs
    int32_t solid;
};
SuppressDlgState s_dlg;

uint16_t DefaultColour(int32_t type) { return Db_Header()->defaultColor[type]; }

// Remove shows the colours held in the record, Restore the model's default colours for curves and
// surfaces. A number typed in a field but not yet read is overwritten here.
void ShowColours(HWND dlg)
{
    const bool remove = Win_IsChecked(dlg, IDC_REMOVE);
    const FeatureSuppressionOptions& o = *s_dlg.options;
    Dlg_SetInt(dlg, IDC_CURVE_COLOUR, remove ? o.curveColour : DefaultColour(DBT_CURVE));
    Dlg_SetInt(dlg, IDC_SURFACE_COLOUR, remove ? o.surfaceColour : DefaultColour(DBT_SURFACE));
}

// Derives each enabled state from the check marks alone, so it can be called after any change
// without knowing what changed.
void EnableSuppression(HWND dlg)
{
    const bool automatic = Win_IsChecked(dlg, IDC_AUTOMATIC);
    for (int32_t id : {IDC_REMOVE, IDC_RESTORE, IDC_EDGES, IDC_LOOPS, IDC_SURFACES}) Dlg_Enable(dlg, id, !automatic);
    for (int32_t k = 0; k < 3; k++) {
        Dlg_Enable(dlg, IDC_SUPPRESSION_BY_SIZE + k, automatic);
        // A value field needs both automatic mode and its own check mark: k = 1 ties box 13002 to
        // field 10502.
        Dlg_Enable(dlg, IDC_SUPPRESSION_SIZE + k, automatic && Win_IsChecked(dlg, IDC_SUPPRESSION_BY_SIZE + k));
    }
    const bool curves = Win_IsChecked(dlg, IDC_COLOUR_CURVES), surfaces = Win_IsChecked(dlg, IDC_COLOUR_SURFACES);
    Dlg_Enable(dlg, IDC_CURVE_COLOUR, curves);
    Dlg_Enable(dlg, IDC_CURVE_PALETTE, curves);
    Dlg_Enable(dlg, IDC_SURFACE_COLOUR, surfaces);
    Dlg_Enable(dlg, IDC_SURFACE_PALETTE, surfaces);
}

// ShowColours and EnableSuppression must stay last, since both read the check marks set before
// them.
void InitSuppression(HWND dlg)
{
    const FeatureSuppressionOptions& o = *s_dlg.options;
    Dlg_InitPlacement(dlg, 0, 0);
    Win_CheckRadioButton(dlg, IDC_AUTOMATIC, IDC_MANUAL, o.automatic ? IDC_AUTOMATIC : IDC_MANUAL);
    Win_CheckDlgButton(dlg, IDC_SUPPRESSION_BY_SIZE, o.byFeatureSize);
    Win_CheckDlgButton(dlg, IDC_BY_AREA, o.byFaceArea);
    Win_CheckDlgButton(dlg, IDC_SUPPRESSION_BY_LENGTH, o.byEdgeLength);
    Dlg_SetReal(dlg, IDC_SUPPRESSION_SIZE, o.featureSize, 10, 7);
    Dlg_SetReal(dlg, IDC_AREA, o.faceArea, 10, 7);
    Dlg_SetReal(dlg, IDC_LENGTH, o.edgeLength, 10, 7);
    Win_CheckRadioButton(dlg, IDC_REMOVE, IDC_RESTORE, o.mode ? IDC_REMOVE : IDC_RESTORE);
    Win_CheckDlgButton(dlg, IDC_COLOUR_CURVES, o.colourCurves);
    Win_CheckDlgButton(dlg, IDC_COLOUR_SURFACES, o.colourSurfaces);
    ShowColours(dlg);
    EnableSuppression(dlg);
}

// Returns false when a field is refused, and the dialog must then stay open. Values are stored as
// they are read, so a refusal can leave the record partly updated; a later Cancel drops them,
// because the command acts on the record only for IDOK.
bool ReadSuppression(HWND dlg, bool coloursOnly)
{
    FeatureSuppressionOptions& o = *s_dlg.options;
    if (!coloursOnly) {
        o.automatic = Win_IsChecked(dlg, IDC_AUTOMATIC) ? 1 : 0;
        // Only the half that belongs to the chosen mode is read: automatic leaves mode as it was,
        // manual leaves the criteria. A criterion without its check mark is not validated, and its
        // stored value stays.
        if (o.automatic) {
            o.byFeatureSize = Win_IsChecked(dlg, IDC_SUPPRESSION_BY_SIZE);
            o.byFaceArea = Win_IsChecked(dlg, IDC_BY_AREA);
            o.byEdgeLength = Win_IsChecked(dlg, IDC_SUPPRESSION_BY_LENGTH);
            if (o.byFeatureSize &&
                !Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_SUPPRESSION_SIZE, &o.featureSize))
                return false;
            if (o.byFaceArea && !Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_AREA, &o.faceArea)) return false;
            if (o.byEdgeLength && !Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_LENGTH, &o.edgeLength))
                return false;
        } else {
            o.mode = Win_IsChecked(dlg, IDC_REMOVE) ? 1 : 0;
        }
    }
    o.colourCurves = Win_IsChecked(dlg, IDC_COLOUR_CURVES);
    o.colourSurfaces = Win_IsChecked(dlg, IDC_COLOUR_SURFACES);
    int32_t v = 0;
    // A colour is validated only when its box is checked; otherwise the record keeps the earlier
    // one. 40000, for example, is refused as above 30588.
    if (o.colourCurves) {
        if (!Dlg_GetIntInRange(0, COLOUR_SUPPRESSION_MAX, dlg, IDC_CURVE_COLOUR, &v)) return false;
        o.curveColour = static_cast<uint16_t>(v);
    }
    if (o.colourSurfaces) {
        if (!Dlg_GetIntInRange(0, COLOUR_SUPPRESSION_MAX, dlg, IDC_SURFACE_COLOUR, &v)) return false;
        o.surfaceColour = static_cast<uint16_t>(v);
    }
    return true;
}

// The picked colour goes into the field only; the record receives it at the next ReadSuppression.
void Palette(HWND dlg, bool curves)
{
    const FeatureSuppressionOptions& o = *s_dlg.options;
    const bool remove = Win_IsChecked(dlg, IDC_REMOVE);
    const int32_t type = curves ? DBT_CURVE : DBT_SURFACE;
    const uint16_t from = remove ? (curves ? o.curveColour : o.surfaceColour) : DefaultColour(type);
    Dlg_SetInt(dlg, curves ? IDC_CURVE_COLOUR : IDC_SURFACE_COLOUR, Color_Pick(dlg, from));
}

// A pick button acts as an OK of its own: it reads the fields, runs the selection and ends the
// dialog with IDOK if at least one entity was chosen. The ids land in the sets numbered
// selectionList, which the command deletes at its end.
void Pick(HWND dlg, int32_t button)
{
    FeatureSuppressionOptions& o = *s_dlg.options;
    Win_ShowWindow(dlg, SW_HIDE);
    if (ReadSuppression(dlg, false)) {
        // Edges and loops are both selected as curves; the title and the flag set below are what
        // tells them apart.
        const int32_t type = button == IDC_SURFACES ? DBT_SURFACE : DBT_CURVE;
        const int32_t title = button == IDC_EDGES   ? TITLE_SUPPRESSION_EDGES
                              : button == IDC_LOOPS ? TITLE_LOOPS
                                                    : TITLE_SURFACES;
        // Picking limited to the remembered solid's loops waits for the graphic pickers' filter.
        const int32_t n =
            Dlg_SelectEntities(dlg, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type, title,
                               DBT_ID_RANGES, o.selectionList, 1, DBT_ID_BITS, o.selectionList, 1, 1);
        // With nothing selected, the dialog is shown again and stays open.
        if (n >= 1) {
            // Three assignments rather than one leave exactly one flag set, whatever the record
            // held before.
            o.edgesChosen = button == IDC_EDGES;
            o.loopsChosen = button == IDC_LOOPS;
            o.surfacesChosen = button == IDC_SURFACES;
            Win_EndDialog(dlg, IDOK);
            return;
        }
    }
    Win_ShowWindow(dlg, SW_SHOW);
}

intptr_t SuppressProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitSuppression(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDOK:
            if (ReadSuppression(dlg, false)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_EDGES:
        case IDC_LOOPS:
        case IDC_SURFACES: Pick(dlg, id); break;
        case IDC_CURVE_PALETTE:
        case IDC_SURFACE_PALETTE: Palette(dlg, id == IDC_CURVE_PALETTE); break;
        case IDC_REMOVE:
        case IDC_RESTORE: ShowColours(dlg); break;
        case IDC_RESTORE_ALL: {
            FeatureSuppressionOptions& o = *s_dlg.options;
            // Reads the colours only, so an invalid size, area or length cannot block restore all.
            if (!ReadSuppression(dlg, true)) break;
            // The colours just read are kept only if the record stands at manual restore;
            // otherwise the model's defaults replace them.
            if (o.automatic || o.mode != 0) {
                o.curveColour = DefaultColour(DBT_CURVE);
                o.surfaceColour = DefaultColour(DBT_SURFACE);
            }
            // Must be cleared, because the command tests automatic before restoreAll and would run
            // the automatic suppression instead.
            o.automatic = 0;
            o.restoreAll = 1;
            Win_EndDialog(dlg, IDOK);
            break;
        }
        default:
            // The range 13001 to 13005 takes in the three criteria boxes and the two colour boxes.
            if ((id >= IDC_SUPPRESSION_BY_SIZE && id <= IDC_COLOUR_SURFACES) || id == IDC_AUTOMATIC || id == IDC_MANUAL)
                EnableSuppression(dlg);
            break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Mesh_SuppressFeatures(HWND parent, int32_t solidId)
{
    if (solidId <= 0) {
        solidId = Mesh_SuppressedSolid();
        // The remembered solid may have been deleted since; it then counts as none and the user is
        // asked.
        if (solidId > 0 && !Db_RecordExists(DBT_SOLID, SET_MAIN, solidId)) solidId = 0;
        if (solidId <= 0) solidId = Dlg_SelectEntity(parent, DBT_SOLID, TITLE_SOLID, 0, 0, 0);
        if (solidId <= 0) return false;
    }
    // Remembered before the dialog runs, so a Cancel still leaves this solid as the next default.
    Mesh_RememberSuppressedSolid(solidId);
    FeatureSuppressionOptions options;
    Mesh_InitSuppressOptions(solidId, &options);
    // The dialog procedure has no argument for the record, hence the shared pointer. It refers to
    // a local and is cleared as soon as the dialog returns.
    s_dlg.options = &options;
    s_dlg.solid = solidId;
    const intptr_t result = Dlg_Modal(parent, DLG_SUPPRESS, SuppressProc);
    s_dlg.options = nullptr;
    bool changed = false;
    if (result == IDOK) {
        // An OK in manual mode without a pick or restore all matches no branch and reports no
        // change.
        if (options.automatic) changed = Mesh_SuppressAutomatic(solidId, options) > 0;
        else if (options.restoreAll) changed = Mesh_RestoreAllFeatures(solidId, options) > 0;
        else if (options.edgesChosen || options.loopsChosen || options.surfacesChosen)
            changed = Mesh_SuppressSelected(solidId, options) > 0;
    }
    // Reached after Cancel as well as OK, so the selection sets do not outlive the command.
    Db_DeleteSet(DBT_ID_BITS, options.selectionList);
    Db_DeleteSet(DBT_ID_RANGES, options.selectionList);
    return changed;
}
