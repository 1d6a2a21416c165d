// Mesh Extrude and Revolve of elements and curves, and Offset Element: selection and its shape
// class, the options, the sweep input (vector, normals or axis), the node layers, the new elements
// or moved nodes, and the merge of the nodes collapsed on the axis.
#include "editing/copy/cmd/copy_extrude.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/records/sweep_records.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "editing/copy/copy_messages.h"
#include "editing/copy/copy_workers.h"
#include "editing/copy/extr_layers.h"
#include "editing/copy/cmd/copy_generate_cmd.h"
#include "editing/copy/extr_normals.h"
#include "editing/delete/del_delete.h"
#include "core/group_codes.h"
#include "editing/editing_messages.h"
#include "editing/merge/merge_coincident.h"
#include "editing/select_method.h"
#include "entities/elements/elem_types.h"
#include "entities/properties/cmd/prop_edit.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "mesh/mesh_geom_cmds.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_caches.h"

namespace {

// Sweeps selected elements or curves into layers of new elements, or moves the nodes of selected
// elements in place. Copy_ExtrudeRevolveCmd drives it all: it fills the selection list, derives
// the class the new property must have, and runs the options dialog, which writes its answers
// through g_extrudeOptions. It then asks for the vector, axis or length, copies the nodes layer by
// layer, builds elements between the layers and merges the nodes that collapsed. The steps hand
// their data on through numbered database sets, so set numbers must not clash and leftovers must
// be cleared.
constexpr int32_t IDD_EXTRUDE_OPTIONS = 173, IDD_OFFSET_OPTIONS = 439;
constexpr int32_t IDC_EXTRUDE_USE_CURRENT = 14001, IDC_EXTRUDE_MATCH = 14002, IDC_EXTRUDE_VECTOR = 14101,
                  IDC_NORMALS = 14102, IDC_THICKNESS = 14103, IDC_EXTRUDE_PROPERTY = 19507, IDC_LAYERS = 11002,
                  IDC_DELETE = 13002, IDC_EXTRUDE_ADVANCED = 12525, IDC_EXTRUDE_NEW_PROPERTY = 12512;
constexpr int32_t MSG_MULTIPLE_TYPES = 10218, TITLE_REVOLVE = 20855, TITLE_EXTRUDE_OFFSET = 21460,
                  MSG_INVALID_TYPE = 10220;
// Numbers of bit sets; L_EXTRUDE_SEL is also the number of the range set of the selection. They
// must stay distinct, as all four can be in use during one sweep.
constexpr int32_t L_EXTRUDE_SEL = 1, L_EXTRUDE_NODES = 2, L_COLLAPSED = 3,
                  L_HALF = 4;  // L_HALF: corners of a parabolic sweep

// Points at a local of the running command and is null otherwise, hence the null tests in the
// dialog procedure. One pointer serves one command at a time; a nested sweep would take it over.
ExtrudeOptions* g_extrudeOptions = nullptr;

bool IsExtrudeOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void ClearExtrudeLists()
{
    for (int32_t set : {L_EXTRUDE_SEL, L_EXTRUDE_NODES, L_COLLAPSED, L_HALF}) Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, L_EXTRUDE_SEL);
}

// The shape class shared by every selected element (-1 when they differ, -2 on a read failure).
int32_t SelectionClass()
{
    // -3 marks that no element has been seen, and an empty list returns it; the command then
    // refuses it as an invalid type. The class comes from the element type's default topology, not
    // from the element's own topology, so linear and parabolic elements of one type count as the
    // same class.
    int32_t shape = -3;
    for (int32_t id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) return -2;
        const int32_t c = Elem_DefaultTopology(e.elemType & 0xff);
        if (shape == -3) shape = c;
        else if (shape != c) return -1;
    }
    return shape;
}

}  // namespace

bool Extr_NewProperty(HWND dlg, int32_t comboId)
{
    // The new ID is checked against the database before the combo is touched, and the list is
    // refilled first so that it already holds the ID being set.
    int32_t stored = 0;
    if (!Prop_CreateEditCmd(dlg, 0, &stored) || stored <= 0 || !Db_RecordExists(DBT_PROPERTY, SET_MAIN, stored))
        return false;
    Dlg_FillEntityCombo(dlg, comboId, DBT_PROPERTY);
    Dlg_SetInt(dlg, comboId, stored);
    return true;
}

intptr_t Extr_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ExtrudeOptions* o = g_extrudeOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        const bool offset = o != nullptr && o->sweep == 2;
        const bool curves = o != nullptr && o->kind == DBT_CURVE;
        Win_CheckDlgButton(dlg, IDC_EXTRUDE_MATCH, BST_CHECKED);
        Win_CheckDlgButton(dlg, offset ? IDC_THICKNESS : IDC_EXTRUDE_VECTOR, BST_CHECKED);
        // The command allows normals only for elements of class TOPO_QUAD4 that aren't being
        // revolved.
        const bool normals = o != nullptr && o->normalsAllowed != 0;
        Dlg_Enable(dlg, IDC_NORMALS, normals);
        Dlg_Enable(dlg, IDC_THICKNESS, normals);
        // Curves have no source elements whose settings could be matched or which could be
        // deleted. The match button stays checked, so useCurrent is read as false for them.
        if (curves) {
            Dlg_Enable(dlg, IDC_EXTRUDE_USE_CURRENT, false);
            Dlg_Enable(dlg, IDC_EXTRUDE_MATCH, false);
            Dlg_Enable(dlg, IDC_DELETE, false);
        }
        if (!offset) {
            Dlg_FillEntityCombo(dlg, IDC_EXTRUDE_PROPERTY, DBT_PROPERTY);
            Dlg_SetInt(dlg, IDC_LAYERS, 1);
        }
        // The advanced extrusion: no revolutions, only along a vector.
        if (o != nullptr && o->sweep == 1) Dlg_ShowEnable(dlg, IDC_EXTRUDE_ADVANCED, false);
        else Dlg_Enable(dlg, IDC_EXTRUDE_ADVANCED, IsExtrudeOptionChecked(dlg, IDC_EXTRUDE_VECTOR));
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if ((id == IDC_EXTRUDE_VECTOR || id == IDC_NORMALS || id == IDC_THICKNESS) && o != nullptr && o->sweep != 1) {
            Dlg_DefaultHandler(dlg, w, l);
            Dlg_Enable(dlg, IDC_EXTRUDE_ADVANCED, IsExtrudeOptionChecked(dlg, IDC_EXTRUDE_VECTOR));
        } else if (id == IDC_EXTRUDE_NEW_PROPERTY) {
            Extr_NewProperty(dlg, IDC_EXTRUDE_PROPERTY);
        } else if (id == IDC_EXTRUDE_ADVANCED && o != nullptr) {
            // Taken as they stand; the advanced steps check them.
            int32_t layers = 1;
            Dlg_GetInt(dlg, IDC_LAYERS, &layers);
            char text[64] = {};
            Dlg_GetText(dlg, IDC_EXTRUDE_PROPERTY, text, sizeof text);
            o->useCurrent = IsExtrudeOptionChecked(dlg, IDC_EXTRUDE_USE_CURRENT);
            // A layer count of 0 or less becomes 1 here, whereas OK refuses it. For the property,
            // atoi reads the leading digits of the combo text: "12..Plate" would give 12, and text
            // without a leading number gives 0.
            o->layers = layers > 0 ? layers : 1;
            o->property = std::atoi(text);
            // The button's own ID is the dialog's answer, by which the command tells the advanced
            // route from OK and Cancel.
            Win_EndDialog(dlg, IDC_EXTRUDE_ADVANCED);
        } else if (id == IDOK && o != nullptr && o->sweep == 2) {
            // Offsets: only the method.
            o->useNormals = IsExtrudeOptionChecked(dlg, IDC_NORMALS) || IsExtrudeOptionChecked(dlg, IDC_THICKNESS);
            o->thicknessCorrection = IsExtrudeOptionChecked(dlg, IDC_THICKNESS);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDOK) {
            int32_t layers = 1;
            if (!Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_LAYERS, &layers)) return 1;
            char text[64] = {};
            Dlg_GetText(dlg, IDC_EXTRUDE_PROPERTY, text, sizeof text);
            const int32_t property = std::atoi(text);
            PropertyRecord p{};
            int32_t key = property;
            const bool exists = property > 0 && Db_Read(key, &p);
            // The property's type must build the class the sweep produces: for swept line elements
            // that is TOPO_QUAD4, so a property whose type defaults to TOPO_BRICK8 is refused. The
            // dialog then stays open with the focus on the property.
            if (!exists || (o != nullptr && Elem_DefaultTopology(p.propType & 0xff) != o->requiredClass)) {
                Msg_Print(0x140, MSG_EXTRUDE_BAD_PROPERTY);
                Dlg_FocusField(dlg, IDC_EXTRUDE_PROPERTY, 0);
                return 1;
            }
            // Written only after the layer count and the property have passed, so a refused OK
            // leaves the options as they were.
            if (o != nullptr) {
                o->useNormals = IsExtrudeOptionChecked(dlg, IDC_NORMALS) || IsExtrudeOptionChecked(dlg, IDC_THICKNESS);
                o->thicknessCorrection = IsExtrudeOptionChecked(dlg, IDC_THICKNESS);
                o->useCurrent = IsExtrudeOptionChecked(dlg, IDC_EXTRUDE_USE_CURRENT);
                o->deleteSource = IsExtrudeOptionChecked(dlg, IDC_DELETE);
                o->layers = layers;
                o->property = property;
            }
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

bool Copy_ExtrudeRevolveCmd(HWND parent, int32_t mode, int32_t titleId)
{
    // Mode 3, for example, sets curves and revolve, giving kind DBT_CURVE and sweep 1. Cancelling
    // the selection or the options dialog returns true; cancelling a later input dialog returns
    // false.
    if (mode < 0 || mode > 4) return false;
    const bool curves = mode == 2 || mode == 3;
    const bool revolve = mode == 1 || mode == 3;
    const bool offset = mode == 4;
    ExtrudeOptions options{};
    options.kind = curves ? DBT_CURVE : DBT_ELEMENT;
    options.requiredClass = -1;
    options.sweep = offset ? 2 : revolve ? 1 : 0;
    g_extrudeOptions = &options;
    // Runs on every return below, clearing the work lists and the shared pointer. It is declared
    // after options and so destroyed before it, which means the pointer never outlives what it
    // points to.
    struct Scope {
        ~Scope() { g_extrudeOptions = nullptr, ClearExtrudeLists(); }
    } scope;
    ClearExtrudeLists();
    if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(options.kind),
                           options.kind, titleId, DBT_ID_RANGES, L_EXTRUDE_SEL, 1, DBT_ID_BITS, L_EXTRUDE_SEL, 1,
                           1) < 1)
        return true;
    if (curves) {
        options.requiredClass = TOPO_QUAD4;
    } else {
        const int32_t shape = SelectionClass();
        if (shape == -2) return false;
        if (shape == -1) {
            Msg_Print(0x140, MSG_MULTIPLE_TYPES, "Element");
            return false;
        }
        // A sweep adds one dimension: lines become quads and quads become bricks. Any other class,
        // including the -3 of an empty list, ends in the message below.
        if (shape == TOPO_LINE2) {
            options.requiredClass = TOPO_QUAD4;
        } else if (shape == TOPO_QUAD4) {
            options.requiredClass = TOPO_BRICK8;
            options.normalsAllowed = !revolve;
        } else {
            Msg_Print(0x140, MSG_INVALID_TYPE, "Element");
            return false;
        }
    }
    options.bias = 1.0;
    options.distance = 1.0;
    const intptr_t answer = Dlg_Modal(parent, offset ? IDD_OFFSET_OPTIONS : IDD_EXTRUDE_OPTIONS, Extr_OptionsDlgProc);
    if (answer == IDC_EXTRUDE_ADVANCED) {
        // The advanced steps get the corners of parabolic elements in L_HALF, the first 3 nodes of
        // a TOPO_TRIA6 or the first 4 of a TOPO_QUAD8. With curves the loop condition fails at
        // once and the list stays empty.
        bool parabolic = false;
        for (int32_t id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, -1); !curves && !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, id)) {
            ElementRecord e{};
            int32_t key = id;
            if (!Db_Read(key, &e)) return false;
            if (e.topology != TOPO_TRIA6 && e.topology != TOPO_QUAD8) continue;
            parabolic = true;
            for (int32_t c = 0; c < (e.topology == TOPO_TRIA6 ? 3 : 4); ++c)
                if (e.node[c] > 0 && !IdList_Add(DBT_ID_BITS, L_HALF, e.node[c])) return false;
        }
        return Extr_AdvancedExtrusion(parent, &options, parabolic, L_HALF);
    }
    if (answer != IDOK) return true;

    double base[3], dir[3] = {1, 0, 0}, length = 1.0, angle = 0, distance = 0;
    std::memcpy(base, Db_Header()->lastPosition, sizeof base);
    if (revolve) {
        // A throwaway length for the dialog; an axis needs just a base and a direction.
        double one = 1.0;
        if (!Dlg_DefineVector(parent, TITLE_AXIS_OF_ROTATION, true, &one, base, dir) ||
            !Dlg_EnterTwoReals(parent, TITLE_REVOLVE, LABEL_ANGLE, &angle, LABEL_TRANSLATION_DISTANCE, &distance))
            return false;
        // An angle of 0 is refused even with a translation distance, so a revolve can't serve as a
        // plain extrusion.
        if (angle == 0) {
            Msg_Print(0x140, MSG_ZERO_VALUE);
            return false;
        }
    } else if (options.useNormals) {
        if (!Dlg_EnterReal(parent, TITLE_EXTRUDE_OFFSET, LABEL_LENGTH, &length)) return false;
    } else {
        if (!Dlg_DefineVector(parent, TITLE_EXTRUDE_VECTOR, false, &length, base, dir)) return false;
    }
    // A direction of practically no length can't define a sweep. The normals route skips the test
    // because it doesn't use dir.
    if (!options.useNormals && Vec_Length(dir[0], dir[1], dir[2]) <= 1e-15) return false;

    // The nodes to sweep: those of the elements, or the curves meshed into an ordered node list.
    const int32_t orderSet = options.layers + 1;
    bool parabolic = false;
    if (curves) {
        if (!Mesh_CurvesCmd(parent, DBT_ID_BITS, L_EXTRUDE_SEL, orderSet, 0)) return false;
        IdOrderEntryRecord r{};
        // Entries are read from key 1 until the first failed read, so the list must have no gaps.
        // The bit set holds a node once even if the order names it twice, as a closed curve may,
        // and it is then copied once per layer.
        for (int32_t key = 1;; ++key) {
            int32_t k = key;
            if (!Db_Read(k, &r, orderSet)) break;
            if (!IdList_Add(DBT_ID_BITS, L_EXTRUDE_NODES, r.entity)) return false;
        }
    } else {
        for (int32_t id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, L_EXTRUDE_SEL, id)) {
            ElementRecord e{};
            int32_t key = id;
            if (!Db_Read(key, &e)) return false;
            for (int32_t n : e.node)
                if (n > 0 && !IdList_Add(DBT_ID_BITS, L_EXTRUDE_NODES, n)) return false;
            // A parabolic source also sweeps its corners to the half layers (the vertical midside
            // nodes); its own midside nodes need none there.
            if (e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8) {
                parabolic = true;
                for (int32_t c = 0; c < (e.topology == TOPO_TRIA6 ? 3 : 4); ++c)
                    if (e.node[c] > 0 && !IdList_Add(DBT_ID_BITS, L_HALF, e.node[c])) return false;
            }
        }
        if (options.useNormals &&
            !Extr_NodeNormals(DBT_ID_BITS, L_EXTRUDE_SEL, SWEEP_VECTOR_SET, options.thicknessCorrection != 0, length))
            return false;
    }
    bool ok = true;
    // An offset moves the existing nodes and makes no elements, so the layer count and property
    // don't matter to it.
    if (offset) {
        Extr_OffsetNodes(DBT_ID_BITS, L_EXTRUDE_NODES, options.useNormals != 0, SWEEP_VECTOR_SET, dir, length);
    } else {
        PropertyRecord p{};
        int32_t pk = options.property;
        if (Db_Read(pk, &p)) {
            // This outlasts the command: the chosen property stays active and its type becomes the
            // default element type.
            Db_Header()->activeId[DBT_PROPERTY] = options.property;
            Db_Header()->defaultSubKind[DBT_ELEMENT] = static_cast<uint8_t>(p.propType & 0xff);
        }
        const int32_t n = options.layers;
        if (options.useNormals) {
            // Layer k lies at k/n of the length and its half layer at (k - 0.5)/n. With n = 2 and
            // length 10, the half layers lie at 2.5 and 7.5 in sets 3 and 4, the full layers at 5
            // and 10 in sets 1 and 2.
            for (int32_t k = 1; ok && k <= n; ++k) {
                if (parabolic)
                    ok = Copy_CopyByVectorTable(DBT_NODE, L_HALF, SWEEP_VECTOR_SET, (k - 0.5) / n * length,
                                                options.useCurrent, n + k, 1);
                if (ok)
                    ok = Copy_CopyByVectorTable(DBT_NODE, L_EXTRUDE_NODES, SWEEP_VECTOR_SET,
                                                static_cast<double>(k) / n * length, options.useCurrent, k, 1);
            }
            Db_BuildDirectIndex(DBT_NODE);
        } else {
            ok = Extr_CopyLayers(revolve, L_EXTRUDE_NODES, base, dir, length, angle, distance, n, options.useCurrent,
                                 parabolic ? L_HALF : 0);
        }
        if (ok && curves) {
            ok = Extr_MakeCurveElements(false, orderSet, revolve, L_COLLAPSED, options.layers, options.property);
        } else if (ok) {
            ok = Extr_MakeElementLayers(false, revolve, L_COLLAPSED, DBT_ID_BITS, L_EXTRUDE_SEL, options.useCurrent,
                                        options.layers, options.property);
            // The sources go last, since the new layers are built from them, and they are kept
            // when building failed.
            if (ok && options.deleteSource)
                Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, L_EXTRUDE_SEL, 0, false, false);
        }
    }
    // Only nodes in L_COLLAPSED are compared, and only with each other, so coincident nodes
    // elsewhere in the model aren't merged. An offset leaves the list empty and skips this.
    if (ok && IdList_Count(DBT_ID_BITS, L_COLLAPSED, 0, false) > 0)
        ok = Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, L_COLLAPSED, L_COLLAPSED, Merge_DefaultTolerance(), true,
                                   false, false, false, false, false);
    // Failures in the building steps set ok instead of returning, so the temporary sets are
    // dropped and the views refreshed even when a sweep stopped after some layers.
    Db_DeleteAllSets(DBT_SWEEP_VECTOR);
    Db_DeleteAllSets(DBT_ID_ORDER);
    View_InvalidateAllCaches(false, true, true, true, true, true);
    return ok;
}

void Copy_OnExtrudeElement(int32_t, CmdFrame* frame) { Copy_ExtrudeRevolveCmd(frame->window, 0, 20831); }
void Copy_OnRevolveElement(int32_t, CmdFrame* frame) { Copy_ExtrudeRevolveCmd(frame->window, 1, 20832); }
void Copy_OnExtrudeCurve(int32_t, CmdFrame* frame) { Copy_ExtrudeRevolveCmd(frame->window, 2, 20831); }
void Copy_OnRevolveCurve(int32_t, CmdFrame* frame) { Copy_ExtrudeRevolveCmd(frame->window, 3, 20832); }
void Copy_OnMoveByOffsetElement(int32_t, CmdFrame* frame) { Copy_ExtrudeRevolveCmd(frame->window, 4, 22798); }
