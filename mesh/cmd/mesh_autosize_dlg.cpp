// The dialogs of automatic mesh sizing: 405 for surfaces and 333 for solids (with the sizing
// target and the multi-solid matching options). Edits the options of the run in progress.
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/mesh_autosize.h"
#include "mesh/cmd/mesh_autosize_cmd.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win.h"

namespace {

// Fills the sizing dialogs from the options of the run, keeps dependent controls in step and reads
// everything back on OK. One procedure serves both dialogs, and HasSolidControls tells them apart
// by looking for a control of the solids dialog. Commands end in Enabling; the IDC_TET, IDC_HEX
// and IDC_MATCHING buttons first pass through SizeForClicked, which changes boxes that Enabling
// then looks at. The options are fetched through Mesh_AutoSizeOptions on each message, so they
// must exist before the dialog opens.
constexpr int32_t DLG_SURFACES = 405;
constexpr int32_t DLG_SOLIDS = 333;
// Upper limit for real fields that matter only at their lower end.
constexpr double BIG = 9.99e30;

enum : int32_t {
    IDC_TET = 14001,
    IDC_HEX = 14002,
    IDC_SIZE = 10501,
    IDC_FEATURE_SIZE = 10502,
    IDC_GROWTH = 10503,
    IDC_RATIO = 10504,
    IDC_VERTEX_RATIO = 10508,
    IDC_MIN_ON = 13001,
    IDC_ANGLE_ON = 13002,
    IDC_GROWTH_ON = 13003,
    IDC_RATIO_ON = 13004,
    IDC_MAPPED = 13005,
    IDC_REFINE_SURFACE = 13006,
    IDC_FEATURE_ON = 13007,
    IDC_VERTEX_ON = 13008,
    IDC_REPLACE = 13010,
    IDC_MATCHING = 13011,
    IDC_COLOURS = 13013,
    IDC_SLAVING = 13014,
    IDC_MIN = 11401,
    IDC_ANGLE = 11402,
    IDC_FEATURE_MAX = 11407,
};

struct Pair {
    int32_t check, field;
};
// Each box switches its field. The element size and the feature size are absent because they are
// read whatever is ticked.
const Pair PAIRS[] = {{IDC_MIN_ON, IDC_MIN},
                      {IDC_ANGLE_ON, IDC_ANGLE},
                      {IDC_FEATURE_ON, IDC_FEATURE_MAX},
                      {IDC_VERTEX_ON, IDC_VERTEX_RATIO},
                      {IDC_GROWTH_ON, IDC_GROWTH},
                      {IDC_RATIO_ON, IDC_RATIO}};

bool HasSolidControls(HWND dlg) { return Win_GetDlgItem(dlg, IDC_TET) != 0; }

void Enabling(HWND dlg)
{
    // Works from the present state of the boxes alone, so it can run after any change and as often
    // as needed.
    for (const Pair& p : PAIRS) Dlg_Enable(dlg, p.field, Win_IsChecked(dlg, p.check));
    Dlg_Enable(dlg, IDC_REFINE_SURFACE, Win_IsChecked(dlg, IDC_RATIO_ON));
    if (!HasSolidControls(dlg)) return;
    Dlg_Enable(dlg, IDC_COLOURS, Win_IsChecked(dlg, IDC_MATCHING) || Win_IsChecked(dlg, IDC_HEX));
    Dlg_Enable(dlg, IDC_SLAVING, Win_IsChecked(dlg, IDC_MATCHING));
}

void Init(HWND dlg, const AutoSizeOptions& o)
{
    Dlg_InitPlacement(dlg, 0, 0);
    if (HasSolidControls(dlg)) {
        // Each opening starts with IDC_TET, whatever hexMeshing holds.
        Win_CheckDlgButton(dlg, IDC_TET, 1);
        Win_CheckDlgButton(dlg, IDC_MATCHING, o.adjacentMatching);
        Win_CheckDlgButton(dlg, IDC_COLOURS, o.adjustColours);
        Win_CheckDlgButton(dlg, IDC_SLAVING, o.removeSlaving);
    }
    Dlg_SetReal(dlg, IDC_SIZE, o.elementSize, 10, 7);
    Win_CheckDlgButton(dlg, IDC_REPLACE, o.replaceAll);
    // For the minimum, the angle and the feature count 0 means off, so their boxes follow from the
    // values. The vertex, growth and ratio boxes further down start clear, with just their numbers
    // taken from the options.
    Win_CheckDlgButton(dlg, IDC_MIN_ON, o.minElements != 0);
    Dlg_SetInt(dlg, IDC_MIN, o.minElements);
    Win_CheckDlgButton(dlg, IDC_ANGLE_ON, o.maxAngle != 0.0);
    Dlg_SetReal(dlg, IDC_ANGLE, o.maxAngle, 10, 7);
    Win_CheckDlgButton(dlg, IDC_FEATURE_ON, o.maxFeatureElements != 0);
    Dlg_SetInt(dlg, IDC_FEATURE_MAX, o.maxFeatureElements);
    Dlg_SetReal(dlg, IDC_FEATURE_SIZE, o.maxFeatureSize, 10, 7);
    Win_CheckDlgButton(dlg, IDC_VERTEX_ON, 0);
    Dlg_SetReal(dlg, IDC_VERTEX_RATIO, o.vertexRatio, 10, 7);
    Win_CheckDlgButton(dlg, IDC_MAPPED, 1);
    Win_CheckDlgButton(dlg, IDC_GROWTH_ON, 0);
    Dlg_SetReal(dlg, IDC_GROWTH, o.growthFactor, 10, 7);
    Win_CheckDlgButton(dlg, IDC_RATIO_ON, 0);
    Dlg_SetReal(dlg, IDC_RATIO, o.refinementRatio, 10, 7);
    Win_CheckDlgButton(dlg, IDC_REFINE_SURFACE, 0);
    // Comes last because it reads the boxes set above.
    Enabling(dlg);
}

// Reads the fields in order; the first out of range keeps the dialog open (the options keep what
// was read up to it).
bool ReadAutoSizeDialog(HWND dlg, AutoSizeOptions* o)
{
    if (!Dlg_GetRealInRange(1e-15, BIG, dlg, IDC_SIZE, &o->elementSize)) return false;
    if (!Dlg_GetRealInRange(1e-15, BIG, dlg, IDC_FEATURE_SIZE, &o->maxFeatureSize)) return false;
    // Zeroed first, so that a clear box leaves 0, which Init takes as off. The ratios below keep
    // their last number instead and are switched by flags of their own.
    o->minElements = 0;
    o->maxAngle = 0.0;
    o->maxFeatureElements = 0;
    if (Win_IsChecked(dlg, IDC_MIN_ON) && !Dlg_GetIntInRange(1, 99999999, dlg, IDC_MIN, &o->minElements)) return false;
    if (Win_IsChecked(dlg, IDC_ANGLE_ON) && !Dlg_GetRealInRange(1.0, BIG, dlg, IDC_ANGLE, &o->maxAngle)) return false;
    if (Win_IsChecked(dlg, IDC_FEATURE_ON) &&
        !Dlg_GetIntInRange(3, 99999999, dlg, IDC_FEATURE_MAX, &o->maxFeatureElements))
        return false;
    o->vertexRatioOn = Win_IsChecked(dlg, IDC_VERTEX_ON);
    if (o->vertexRatioOn && !Dlg_GetRealInRange(1.01, BIG, dlg, IDC_VERTEX_RATIO, &o->vertexRatio)) return false;
    o->replaceAll = Win_IsChecked(dlg, IDC_REPLACE);
    o->mappedRefinement = Win_IsChecked(dlg, IDC_MAPPED);
    o->refineSurfaceMesh = Win_IsChecked(dlg, IDC_REFINE_SURFACE);
    o->growthOn = Win_IsChecked(dlg, IDC_GROWTH_ON);
    o->refinementOn = Win_IsChecked(dlg, IDC_RATIO_ON);
    // A disabled box can still be ticked: with IDC_RATIO_ON clear, a tick left in
    // IDC_REFINE_SURFACE sets refineSurfaceMesh but not this combined flag.
    o->surfaceRefinementOn = o->refinementOn && o->refineSurfaceMesh;
    if (o->growthOn && !Dlg_GetRealInRange(1e-8, BIG, dlg, IDC_GROWTH, &o->growthFactor)) return false;
    if (o->refinementOn && !Dlg_GetRealInRange(1e-8, BIG, dlg, IDC_RATIO, &o->refinementRatio)) return false;
    // In the surfaces dialog these four options keep the values they had.
    if (HasSolidControls(dlg)) {
        o->adjacentMatching = Win_IsChecked(dlg, IDC_MATCHING);
        o->hexMeshing = Win_IsChecked(dlg, IDC_HEX);
        o->adjustColours = Win_IsChecked(dlg, IDC_COLOURS);
        o->removeSlaving = Win_IsChecked(dlg, IDC_SLAVING);
    }
    return true;
}

void SizeForClicked(HWND dlg, int32_t id)
{
    // Tied to the click on IDC_HEX itself, so the user can clear the replace box afterwards.
    if (id == IDC_HEX && Win_IsChecked(dlg, IDC_HEX)) Win_CheckDlgButton(dlg, IDC_REPLACE, 1);
    if (Win_IsChecked(dlg, IDC_HEX)) {
        Win_CheckDlgButton(dlg, IDC_MATCHING, 1);
        Win_CheckDlgButton(dlg, IDC_COLOURS, 1);
    }
    // With IDC_HEX the matching box was ticked above and is locked here; choosing IDC_TET frees it
    // again.
    Dlg_Enable(dlg, IDC_MATCHING, Win_IsChecked(dlg, IDC_TET));
    // Follows the IDC_HEX step, so a click there ends with replace, matching, colours and slaving
    // all ticked.
    if (Win_IsChecked(dlg, IDC_MATCHING)) Win_CheckDlgButton(dlg, IDC_SLAVING, 1);
}

}  // namespace

intptr_t Mesh_AutoSizeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    AutoSizeOptions* o = Mesh_AutoSizeOptions();
    switch (msg) {
    case WM_INITDIALOG:
        // Without options the dialog opens unfilled, and OK then does not close it.
        if (o != nullptr) Init(dlg, *o);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        switch (id) {
        case IDOK:
            if (o != nullptr && ReadAutoSizeDialog(dlg, o)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_TET:
        case IDC_HEX:
        case IDC_MATCHING: SizeForClicked(dlg, id); break;
        default: break;
        }
        // Runs for each command, so boxes without a case above, such as IDC_MIN_ON, also switch
        // their fields.
        Enabling(dlg);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Mesh_RunAutoSizeDialog(HWND parent, bool forSurfaces, AutoSizeOptions* options)
{
    (void)options;  // the procedure reaches the run's options through Mesh_AutoSizeOptions
    return Dlg_Modal(parent, forSurfaces ? DLG_SURFACES : DLG_SOLIDS, Mesh_AutoSizeDlgProc) == IDOK;
}
