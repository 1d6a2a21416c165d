// Dialog 207 "Geometry Mesh Options": the node and element parameter group, what to generate, the
// element shape and the triangles' diagonal, and the merge at the end.
#include "core/records/element_record.h"
#include "mesh/cmd/mesh_option_dialogs.h"

#include <initializer_list>

#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "mesh/mesh_geom_options.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs a modal dialog over a caller's GeomMeshOptions block: opening it loads the controls from
// the block, OK reads them back, and Cancel leaves the block as it was. The dialog procedure has
// no argument for the block, so Mesh_RunGeomOptionsDialog parks the pointer in g_geomOptions for
// the length of the call. Reading has two modes, a check that stores nothing and a full store. The
// node and element parameter controls are left to the shared Mesh_ElemParam functions.
constexpr int32_t DLG_GEOM_OPTIONS = 207;
constexpr int32_t IDC_GEOM_OPTIONS_NODES = 14001, IDC_ELEMENTS = 14002, IDC_GEOM_OPTIONS_TRI = 14102,
                  IDC_GEOM_OPTIONS_QUAD = 14103, IDC_GEOM_OPTIONS_TETRA = 14104, IDC_GEOM_OPTIONS_WEDGE = 14105,
                  IDC_GEOM_OPTIONS_BRICK = 14106, IDC_GEOM_OPTIONS_RIGHT = 14201, IDC_GEOM_OPTIONS_LEFT = 14202,
                  IDC_GEOM_OPTIONS_ALTERNATE = 13001, IDC_MERGE = 13002;
// The shape buttons in order and the topology each one stands for.
constexpr int32_t SHAPE_GEOM_OPTIONS_BUTTONS[] = {IDC_GEOM_OPTIONS_TRI, IDC_GEOM_OPTIONS_QUAD, IDC_GEOM_OPTIONS_TETRA,
                                                  IDC_GEOM_OPTIONS_WEDGE, IDC_GEOM_OPTIONS_BRICK};
// Entry k belongs to entry k of the button array, so both must keep the same order and length:
// code 4 sits at k = 1 beside the quad button. The loops below count to 5 by hand.
constexpr int32_t SHAPE_GEOM_OPTIONS_CODES[] = {2, 4, 6, 7, 8};

// Must be set before Dlg_Modal, because the procedure uses it from WM_INITDIALOG on.
GeomMeshOptions* g_geomOptions = nullptr;

void InitGeomOptionsDialog(HWND dlg, const GeomMeshOptions& o)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Mesh_InitElemParamControls(dlg, o.attributesPresent != 0);
    Win_CheckRadioButton(dlg, IDC_GEOM_OPTIONS_NODES, IDC_ELEMENTS,
                         o.generateElements ? IDC_ELEMENTS : IDC_GEOM_OPTIONS_NODES);
    // Quad is the fallback when the stored code has no button: code 6 selects tetra, while code 0
    // leaves quad checked.
    int32_t shape = IDC_GEOM_OPTIONS_QUAD;
    for (int32_t k = 0; k < 5; k++)
        if (SHAPE_GEOM_OPTIONS_CODES[k] == o.elementShape) shape = SHAPE_GEOM_OPTIONS_BUTTONS[k];
    Win_CheckRadioButton(dlg, IDC_GEOM_OPTIONS_TRI, IDC_GEOM_OPTIONS_BRICK, shape);
    Win_CheckRadioButton(dlg, IDC_GEOM_OPTIONS_RIGHT, IDC_GEOM_OPTIONS_LEFT,
                         o.rightBias ? IDC_GEOM_OPTIONS_RIGHT : IDC_GEOM_OPTIONS_LEFT);
    Win_CheckDlgButton(dlg, IDC_GEOM_OPTIONS_ALTERNATE, o.alternate);
    // Merge starts cleared whatever mergeNodes holds, so it has to be chosen anew each time the
    // dialog opens.
    Win_CheckDlgButton(dlg, IDC_MERGE, 0);
    // The expected topology decides what can be clicked: TOPO_QUAD4 opens tri and quad,
    // TOPO_BRICK8 opens tetra, wedge and brick, and anything else greys all five along with the
    // diagonal and merge controls.
    const bool plane = o.expectedTopology == TOPO_QUAD4, solid = o.expectedTopology == TOPO_BRICK8;
    const bool shapes = plane || solid;
    Dlg_Enable(dlg, IDC_GEOM_OPTIONS_TRI, plane);
    Dlg_Enable(dlg, IDC_GEOM_OPTIONS_QUAD, plane);
    Dlg_Enable(dlg, IDC_GEOM_OPTIONS_TETRA, solid);
    Dlg_Enable(dlg, IDC_GEOM_OPTIONS_WEDGE, solid);
    Dlg_Enable(dlg, IDC_GEOM_OPTIONS_BRICK, solid);
    for (int32_t id : {IDC_GEOM_OPTIONS_RIGHT, IDC_GEOM_OPTIONS_LEFT, IDC_GEOM_OPTIONS_ALTERNATE, IDC_MERGE})
        Dlg_Enable(dlg, id, shapes);
}

bool ReadGeomOptionsDialog(HWND dlg, GeomMeshOptions* o, bool store)
{
    uint8_t attributes = 0;
    // A failed read returns before the block is touched, so a refused OK changes nothing in it and
    // the dialog stays open.
    if (!Mesh_ReadElemParamControls(dlg, store, 0, store, o->attributesPresent != 0, &attributes)) return false;
    if (!store) return true;
    o->useAttributes = attributes;
    o->generateElements = Win_IsDlgButtonChecked(dlg, IDC_ELEMENTS) != 0 ? 1 : 0;
    // If no shape button is checked, elementShape keeps its earlier value.
    for (int32_t k = 0; k < 5; k++)
        if (Win_IsDlgButtonChecked(dlg, SHAPE_GEOM_OPTIONS_BUTTONS[k]) != 0)
            o->elementShape = SHAPE_GEOM_OPTIONS_CODES[k];
    o->rightBias = Win_IsDlgButtonChecked(dlg, IDC_GEOM_OPTIONS_RIGHT) != 0 ? 1 : 0;
    o->alternate = Win_IsDlgButtonChecked(dlg, IDC_GEOM_OPTIONS_ALTERNATE) != 0 ? 1 : 0;
    o->mergeNodes = Win_IsDlgButtonChecked(dlg, IDC_MERGE) != 0 ? 1 : 0;
    return true;
}

intptr_t GeomOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitGeomOptionsDialog(dlg, *g_geomOptions); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadGeomOptionsDialog(dlg, g_geomOptions, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Mesh_ElemParamButton(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_CHECK_REQUEST: ReadGeomOptionsDialog(dlg, g_geomOptions, false); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Mesh_RunGeomOptionsDialog(HWND parent, GeomMeshOptions* o)
{
    // Keeping the earlier pointer lets a nested run hand the outer dialog its own block back.
    GeomMeshOptions* previous = g_geomOptions;
    g_geomOptions = o;
    const bool ok = Dlg_Modal(parent, DLG_GEOM_OPTIONS, GeomOptionsProc) == IDOK;
    g_geomOptions = previous;
    return ok;
}
