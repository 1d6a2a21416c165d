// The List menu's commands: each selects the entities into bit-set list 1 (range list 1 holds the
// user's entries), runs its options dialog and hands the selection to its listing.
#include "editing/lists/cmd/lst_commands.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/shell.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "input/select_entities.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "editing/lists/lst_curves.h"
#include "editing/lists/lst_groups.h"
#include "editing/lists/lst_loads.h"
#include "editing/lists/lst_materials.h"
#include "editing/lists/lst_model.h"
#include "editing/lists/lst_nodes.h"
#include "editing/lists/lst_points.h"
#include "editing/lists/lst_solids.h"
#include "editing/lists/lst_surfaces.h"
#include "editing/lists/lst_texts.h"
#include "editing/lists/lst_volumes.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Options dialogs of the listings (41 the common sort options).
constexpr int32_t IDD_OPTIONS = 41, IDD_NODE_OPTIONS = 41, IDD_POINT_OPTIONS = 41;
// Runs the listing commands, which share one course: select entities, ask for options where the
// listing has any, then call the listing. A selection of fewer than one entity or a cancelled
// dialog ends the command quietly, and the return value is 0 either way. The listings are not
// handed the selection, so the numbered lists are the state that both sides share and must be
// filled first. Constraints and loads take a longer path: they select sets, then the kinds wanted,
// then the entities for each kind in a list of its own.
constexpr int32_t IDD_CURVE_OPTIONS = 196, IDD_ELEMENT_OPTIONS = 149, IDD_GROUP_OPTIONS = 116,
                  IDD_MATERIAL_OPTIONS = 151, IDD_PROPERTY_OPTIONS = 150, IDD_SURFACE_OPTIONS = 212,
                  IDD_VOLUME_OPTIONS = 218;
constexpr int32_t CATEGORY_PLAIN = 23, CATEGORY_PLAIN_LOADS = 23;
// The load options of loads on nodes and of loads on elements.
constexpr uint32_t NODAL_OPTIONS = 0x2 | 0x4 | 0x10 | 0x20 | 0x40 | 0x800 | 0x1000 | 0x10000 | 0x7E0000;
// This mask and NODAL_OPTIONS share no bit, so each option asks for nodes or for elements: 0x80
// alone asks for elements, 0x80 with 0x2 for both. Bits 0x1 and 0x8 are in neither mask and bring
// up no selection.
constexpr uint32_t ELEMENTAL_LOAD_OPTIONS = 0x80 | 0x100 | 0x200 | 0x400 | 0x2000 | 0x4000 | 0x8000;

bool AnyNodalOption(uint32_t options) { return (options & NODAL_OPTIONS) != 0; }

// Fills bit-set list with every entity of the type or through the selection dialog; false on Cancel.
bool FillConstraintList(int32_t list, int32_t entityType, bool all)
{
    // Both the IDs and the typed ranges go, so that nothing from an earlier selection is listed
    // again.
    Db_DeleteSet(DBT_ID_BITS, list);
    Db_DeleteSet(DBT_ID_RANGES, list);
    if (all) return IdList_AddAllOfType(DBT_ID_BITS, list, entityType);
    // Only Cancel, -1, counts as failure. An empty choice returns true, and the command goes on
    // with an empty list.
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(entityType),
                              entityType, MSG_SELECT_TO_LIST, DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1) != -1;
}

// Fills selection list from every entity of the type ("Select All") or from the user's choice.
bool FillLoadSelection(int32_t list, int32_t entityType, bool all)
{
    // Nothing is cleared here; Lst_LoadsCmd empties the load lists before its first call.
    if (all) return IdList_AddAllOfType(DBT_ID_BITS, list, entityType);
    // Stricter than FillConstraintList: choosing nothing also returns false and so ends the
    // command.
    return Dlg_SelectEntities(Shell_MainWindow(), SEL_MODE_IDS, GRULE_NONE, CATEGORY_PLAIN_LOADS, entityType,
                              MSG_SELECT_TO_LIST, DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1) >= 1;
}

}  // namespace

int32_t Lst_ConstraintsCmd()
{
    if (Lst_SelectEntities(DBT_CONSTRAINT_SET, false) < 1) return 0;
    ConstraintTypeMask kinds = CONSTRAINT_MASK_NODAL | CONSTRAINT_MASK_EQUATION;
    bool all = true;
    const int32_t* count = Db_Header()->recordCount;
    // With no nodes, points, curves or surfaces there is nothing to choose from. The kinds dialog
    // and the selections are skipped, and the listing still runs with kinds 0.
    if (count[DBT_NODE] == 0 && count[DBT_POINT] == 0 && count[DBT_CURVE] == 0 && count[DBT_SURFACE] == 0) {
        kinds = 0;
    } else {
        // Looks for geometry constraints in the selected sets. One set that has some is enough to
        // add the point, curve and surface kinds, so the walk stops there. It relies on
        // LST_CON_SETS being the list that Lst_SelectEntities has just filled.
        for (int32_t set = IdList_Next(DBT_ID_BITS, LST_CON_SETS, -1); !Id_IsNone(set);
             set = IdList_Next(DBT_ID_BITS, LST_CON_SETS, set))
            if (!Id_IsNone(Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) {
                kinds = CONSTRAINT_MASK_NODAL | CONSTRAINT_MASK_POINT | CONSTRAINT_MASK_CURVE |
                        CONSTRAINT_MASK_SURFACE | CONSTRAINT_MASK_EQUATION;
                break;
            }
        // The defaults in kinds and all go in by pointer, and the code below works with what they
        // hold after the dialog.
        if (!Del_ChooseConstraintTypes(false, &kinds, &all)) return 0;
    }
    bool ok = true;
    // Nodal and equation constraints share the node list, so choosing both asks for nodes only
    // once. From here on the first selection that fails stops the later ones and the listing.
    if (kinds & (CONSTRAINT_MASK_NODAL | CONSTRAINT_MASK_EQUATION))
        ok = FillConstraintList(LST_CON_NODES, DBT_NODE, all);
    if (ok && (kinds & CONSTRAINT_MASK_POINT)) ok = FillConstraintList(LST_CON_POINTS, DBT_POINT, all);
    if (ok && (kinds & CONSTRAINT_MASK_CURVE)) ok = FillConstraintList(LST_CON_CURVES, DBT_CURVE, all);
    if (ok && (kinds & CONSTRAINT_MASK_SURFACE)) ok = FillConstraintList(LST_CON_SURFACES, DBT_SURFACE, all);
    if (ok) Lst_ListConstraints(kinds);
    return 0;
}

int32_t Lst_ContactSegmentsCmd()
{
    if (Lst_SelectEntities(DBT_CONTACT_SEGMENT, true) < 1) return 0;
    Lst_ListContactSegments();
    return 0;
}

int32_t Lst_CoordSysCmd()
{
    if (Lst_SelectEntities(DBT_CSYS, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_OPTIONS)) return 0;
    Lst_ListCoordSys();
    return 0;
}

int32_t Lst_CurvesCmd()
{
    if (Lst_SelectEntities(DBT_CURVE, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_CURVE_OPTIONS)) return 0;
    Lst_ListCurves();
    return 0;
}

int32_t Lst_ElementsCmd()
{
    if (Lst_SelectEntities(DBT_ELEMENT, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_ELEMENT_OPTIONS)) return 0;
    Lst_ListElements();
    return 0;
}

int32_t Lst_GroupsCmd()
{
    if (Lst_SelectEntities(DBT_GROUP, false) < 1) return 0;
    // Uses its own dialog procedure, which stores the settings in Lst_GroupOptions before the
    // dialog closes with OK, so they are in place when Lst_ListGroups runs.
    if (Dlg_Modal(Shell_MainWindow(), IDD_GROUP_OPTIONS, Lst_GroupOptionsDlgProc) == IDCANCEL) return 0;
    Lst_ListGroups();
    return 0;
}

int32_t Lst_LoadsCmd()
{
    if (Lst_SelectEntities(DBT_LOAD_SET, false) < 1) return 0;
    LoadTypeMask options = LOAD_MASK_ALL;
    LoadDefinedOnMask definedOn = DEFINED_ON_NODE_ELEM;
    // The geometry choices start disabled and are released only when a selected set holds a
    // geometry load.
    LoadDefinedOnMask disabled = DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE;
    for (int32_t set = IdList_Next(DBT_ID_BITS, LST_LOAD_SETS, -1); !Id_IsNone(set);
         set = IdList_Next(DBT_ID_BITS, LST_LOAD_SETS, set)) {
        if (!Id_IsNone(Db_NextId(0, DBT_GEOM_LOAD, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1))) {
            definedOn = DEFINED_ON_NODE_ELEM | DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE;
            disabled = 0;
            break;
        }
    }
    bool all = true;
    if (!Del_ChooseLoadTypes(false, &options, 0, &definedOn, disabled, &all)) return 0;
    // Clears every load list, including those of kinds not chosen this time, which could otherwise
    // still hold IDs from an earlier run. The loop needs the list numbers from LST_LOAD_NODES to
    // LST_LOAD_SURFACES to be consecutive, with LST_LOAD_SETS outside them.
    for (int32_t list = LST_LOAD_NODES; list <= LST_LOAD_SURFACES; ++list) {
        Db_DeleteSet(DBT_ID_BITS, list);
        Db_DeleteSet(DBT_ID_RANGES, list);
    }
    bool ok = true;
    if (definedOn & DEFINED_ON_NODE_ELEM) {
        // One defined-on bit covers both nodes and elements; the load options decide which of the
        // two selections appear.
        if (AnyNodalOption(options)) ok = FillLoadSelection(LST_LOAD_NODES, DBT_NODE, all);
        if (ok && (options & ELEMENTAL_LOAD_OPTIONS)) ok = FillLoadSelection(LST_LOAD_ELEMENTS, DBT_ELEMENT, all);
    }
    if (ok && (definedOn & DEFINED_ON_POINT)) ok = FillLoadSelection(LST_LOAD_POINTS, DBT_POINT, all);
    if (ok && (definedOn & DEFINED_ON_CURVE)) ok = FillLoadSelection(LST_LOAD_CURVES, DBT_CURVE, all);
    if (ok && (definedOn & DEFINED_ON_SURFACE)) ok = FillLoadSelection(LST_LOAD_SURFACES, DBT_SURFACE, all);
    // Only the options are passed on. The choice of points, curves or surfaces reaches the listing
    // through which lists hold IDs.
    if (ok) Lst_ListLoads(options);
    return 0;
}

int32_t Lst_MaterialsCmd()
{
    if (Lst_SelectEntities(DBT_MATERIAL, false) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_MATERIAL_OPTIONS)) return 0;
    Lst_ListMaterials();
    return 0;
}

int32_t Lst_NodesCmd()
{
    if (Lst_SelectEntities(DBT_NODE, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_NODE_OPTIONS)) return 0;
    Lst_ListNodes();
    return 0;
}

int32_t Lst_PointsCmd()
{
    if (Lst_SelectEntities(DBT_POINT, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_POINT_OPTIONS)) return 0;
    Lst_ListPoints();
    return 0;
}

int32_t Lst_PropertiesCmd()
{
    if (Lst_SelectEntities(DBT_PROPERTY, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_PROPERTY_OPTIONS)) return 0;
    Lst_ListProperties();
    return 0;
}

int32_t Lst_SolidsCmd()
{
    if (Lst_SelectEntities(DBT_SOLID, true) < 1) return 0;
    Lst_ListSolids();
    return 0;
}

int32_t Lst_SurfacesCmd()
{
    if (Lst_SelectEntities(DBT_SURFACE, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_SURFACE_OPTIONS)) return 0;
    Lst_ListSurfaces();
    return 0;
}

int32_t Lst_FunctionsCmd(int32_t id)
{
    // A positive id skips the selection; zero or less asks first. The listing receives id
    // unchanged in both cases.
    if (id <= 0 && Lst_SelectEntities(DBT_FUNCTION, false) < 1) return 0;
    Lst_ListFunctions(id);
    return 0;
}

int32_t Lst_TextCmd()
{
    if (Lst_SelectEntities(DBT_TEXT, true) < 1) return 0;
    Lst_ListTexts();
    return 0;
}

int32_t Lst_VolumesCmd()
{
    if (Lst_SelectEntities(DBT_VOLUME, true) < 1) return 0;
    if (!Lst_RunOptionsDialog(IDD_VOLUME_OPTIONS)) return 0;
    Lst_ListVolumes();
    return 0;
}

// The result is that of the selection dialog, -1 on Cancel, so the callers' test for less than 1
// covers both Cancel and an empty choice. The selection always lands in LST_SCRATCH, so a command
// must use it before another selection is made.
int32_t Lst_SelectEntities(int32_t entityType, bool groupCategory)
{
    const int32_t mode = groupCategory ? SEL_MODE_IDS_GROUPS : SEL_MODE_IDS;
    const int32_t category = groupCategory ? Grp_TypeToCategory(entityType) : CATEGORY_PLAIN;
    return Dlg_SelectEntities(Shell_MainWindow(), mode, GRULE_NONE, category, entityType, MSG_SELECT_TO_LIST,
                              DBT_ID_RANGES, LST_SCRATCH, 1, DBT_ID_BITS, LST_SCRATCH, 1, 1);
}

// Returns 1 for the messages handled here and 0 to leave the rest to the default dialog
// processing.
intptr_t Lst_GroupOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        // The first two options start checked and the third unchecked at each opening; the
        // previous choice is not restored.
        Win_CheckDlgButton(dlg, 13001, BST_CHECKED);
        Win_CheckDlgButton(dlg, 13002, BST_CHECKED);
        Win_CheckDlgButton(dlg, 13003, BST_UNCHECKED);
        return 1;
    case WM_COMMAND: {
        // Runs ahead of the tests below, so the hook also sees OK and Cancel.
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The values are stored by position, so their order must match the members of the
            // options structure. Cancel leaves the stored options as they were.
            Lst_GroupOptions() = {Win_IsDlgButtonChecked(dlg, 13001) == BST_CHECKED,
                                  Win_IsDlgButtonChecked(dlg, 13002) == BST_CHECKED,
                                  Win_IsDlgButtonChecked(dlg, 13003) == BST_CHECKED};
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
