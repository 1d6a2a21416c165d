// The generate commands (Copy, Rotate, Reflect, Scale and Radial Copy): the selection, the
// Generation Options dialog, the transformation asked for each repetition, and the menu rows.
#include "editing/copy/cmd/copy_generate_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "editing/copy/copy_generate.h"
#include "editing/copy/copy_generate_internal.h"
#include "editing/copy/copy_workers.h"
#include "editing/editing_messages.h"
#include "editing/modify/cmd/mod_move_cmd.h"
#include "editing/select_method.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/plane_dialog.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/engine_binding.h"
#include "views/view_caches.h"

namespace {

// Runs one generate command from menu row to finished copies. Copy_OnGenerate turns a command ID
// into an operation and an entity type, and Copy_GenerateCmd then goes through selection, options
// dialog, collection of related entities and the repetition loop. The dialog procedure and the
// command share one GenerateOptions, published through CopyOptionsScope and read back with
// Copy_CurrentOptions. The transformation lives in Copy_LastTransformation, which
// AskTransformation both shows as defaults and overwrites, so it must be asked before
// Copy_CopyOnce runs.
constexpr int32_t IDD_OPTIONS_GEOMETRY = 204, IDD_OPTIONS_MESH = 65;
constexpr int32_t IDC_USE_CURRENT = 14001, IDC_MATCH = 14002, IDC_EXISTING_NODES = 13001,
                  IDC_GENERATE_INCREMENT = 11001, IDC_GENERATE_OFFSET = 11003, IDC_REPETITIONS = 11002,
                  IDC_UPDATE_EVERY = 13002, IDC_TRAP = 10501;
constexpr int32_t TITLE_COPY_VECTOR = 20824, TITLE_PER_REPETITION = 20854, TITLE_PLANE = 20825,
                  TITLE_RADIAL_ABOUT = 21613, TITLE_RADIAL = 21614, ASK_ZERO_INCREMENT = 15106;

}  // namespace

namespace {

bool IsGenerateOptionChecked(HWND dlg, int32_t id) { return Win_IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Increment and offset matter only when the copies refer to existing nodes. Asking again for every
// repetition matters only when they do not, and never for a reflection, which runs once.
void EnableNodeFields(HWND dlg, bool existing)
{
    Dlg_Enable(dlg, IDC_GENERATE_INCREMENT, existing);
    Dlg_Enable(dlg, IDC_GENERATE_OFFSET, existing);
    Dlg_Enable(dlg, IDC_UPDATE_EVERY, !existing && Copy_CurrentOptions() != nullptr && !Copy_CurrentOptions()->reflect);
}

// Asks for the transformation of one repetition; false when a dialog is cancelled or refused.
bool AskTransformation(int32_t operation, int32_t kind)
{
    HWND owner = Shell_MainWindow();
    CopyLastTransformation& t = Copy_LastTransformation();
    // The base point is seeded from the last picked position once. After that it keeps whatever
    // the previous transformation dialog left in it.
    if (!t.baseSet) {
        std::memcpy(t.base, Db_Header()->lastPosition, sizeof t.base);
        t.baseSet = true;
    }
    switch (operation) {
    case COPY_COPY: return Dlg_DefineVector(owner, TITLE_COPY_VECTOR, false, &t.length, t.base, t.vector);
    case COPY_ROTATE: {
        // The axis needs a direction only, so its length goes to a throwaway variable and the copy
        // distance in t.length stays untouched.
        double one = 1.0;
        if (!Dlg_DefineVector(owner, TITLE_AXIS_OF_ROTATION, true, &one, t.base, t.vector)) return false;
        if (!Dlg_EnterTwoReals(owner, TITLE_PER_REPETITION, LABEL_ANGLE, &t.angle, LABEL_TRANSLATION_DISTANCE,
                               &t.distance))
            return false;
        // An angle that wraps to zero, such as no turn or a whole turn, leaves the copies at the
        // orientation of the source. It therefore has to be confirmed, and any answer other than 1
        // refuses the transformation.
        if (std::fabs(Vec_WrapAngle(t.angle)) < 1e-15 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_FULL_TURN) != 1)
            return false;
        return true;
    }
    case COPY_REFLECT: {
        const double y[3] = {0, 1, 0};
        // The in-plane axis is derived from the plane's vector as a perpendicular to both it and
        // the y axis. A vector along z, for example, gives an axis on the x line.
        Vec_Cross(y, t.vector, &t.planeAxis[0], &t.planeAxis[1], &t.planeAxis[2]);
        return Dlg_DefinePlane(owner, TITLE_PLANE, t.base, t.vector, t.planeAxis);
    }
    case COPY_SCALE: {
        if (!Dlg_Locate(owner, 0, TITLE_SCALE_ABOUT, &t.base[0], &t.base[1], &t.base[2], nullptr)) return false;
        // The coordinate system the factors apply in and the three factors.
        return Mod_AskScale(owner, kind, &t.csys, &t.vector[0], &t.vector[1], &t.vector[2]);
    }
    case COPY_RADIAL:
        if (!Dlg_Locate(owner, 0, TITLE_RADIAL_ABOUT, &t.base[0], &t.base[1], &t.base[2], nullptr)) return false;
        return Dlg_EnterReal(owner, TITLE_RADIAL, LABEL_LENGTH, &t.length);
    default: return false;
    }
}

}  // namespace

// OK checks the fields one after another and returns with the dialog still open at the first bad
// one. The shared options are written only after all checks have passed, so a refused OK changes
// nothing in them.
intptr_t Copy_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    GenerateOptions* o = Copy_CurrentOptions();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_MATCH, BST_CHECKED);
        Win_CheckDlgButton(dlg, IDC_USE_CURRENT, BST_UNCHECKED);
        const bool reflect = o != nullptr && o->reflect;
        const bool nodes = o != nullptr && o->kind == DBT_NODE;
        const int32_t step = Db_Header()->idIncrement[DBT_NODE];
        // The model's node increment is only a proposal; a zero or negative one is shown as 1.
        Dlg_SetInt(dlg, IDC_GENERATE_INCREMENT, step > 0 ? step : 1);
        Dlg_SetInt(dlg, IDC_GENERATE_OFFSET, 0);
        Dlg_SetInt(dlg, IDC_REPETITIONS, 1);
        // Repetitions and trap width exclude each other: a reflection is made once and may take a
        // trap width, while the other operations repeat and take none.
        Dlg_Enable(dlg, IDC_REPETITIONS, !reflect);
        Dlg_SetReal(dlg, IDC_TRAP, 0.0, 10, 7);
        Dlg_Enable(dlg, IDC_TRAP, reflect);
        Win_CheckDlgButton(dlg, IDC_EXISTING_NODES, BST_UNCHECKED);
        Dlg_Enable(dlg, IDC_EXISTING_NODES, !nodes);
        EnableNodeFields(dlg, false);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDC_EXISTING_NODES) {
            EnableNodeFields(dlg, IsGenerateOptionChecked(dlg, IDC_EXISTING_NODES));
        } else if (id == IDOK) {
            // Only elements can refer to existing nodes. For the other types the check box has no
            // effect here, and increment and offset stay 0.
            const bool existing =
                o != nullptr && o->kind == DBT_ELEMENT && IsGenerateOptionChecked(dlg, IDC_EXISTING_NODES);
            int32_t increment = 0, offset = 0, repetitions = 1;
            double trap = 0;
            if (existing) {
                if (!Dlg_GetIntInRange(0, ID_MAX, dlg, IDC_GENERATE_INCREMENT, &increment)) return 1;
                // Zero lies inside the accepted range but must be confirmed; otherwise the focus
                // goes back to the field and the dialog stays open.
                if (increment == 0 && Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_ZERO_INCREMENT) != 1) {
                    Dlg_FocusField(dlg, IDC_GENERATE_INCREMENT, 0);
                    return 1;
                }
                // Unlike the increment, the offset may be negative.
                if (!Dlg_GetIntInRange(-ID_MAX, ID_MAX, dlg, IDC_GENERATE_OFFSET, &offset)) return 1;
            }
            if (!Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_REPETITIONS, &repetitions)) return 1;
            if (o != nullptr && o->reflect && !Dlg_GetReal(dlg, IDC_TRAP, &trap)) return 1;
            if (o != nullptr) {
                o->useCurrent = IsGenerateOptionChecked(dlg, IDC_USE_CURRENT);
                // Elements bring their own nodes along unless existing ones are used. Other types
                // keep the value Copy_GenerateCmd set before the dialog opened.
                if (o->kind == DBT_ELEMENT) o->copyRelated = !existing;
                o->nodeIncrement = increment;
                o->nodeOffset = offset;
                o->repetitions = o->reflect ? 1 : repetitions;
                o->updateEvery = !existing && !o->reflect && IsGenerateOptionChecked(dlg, IDC_UPDATE_EVERY);
                o->trapWidth = trap;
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

bool Copy_GenerateCmd(HWND parent, int32_t operation, int32_t kind, int32_t titleId)
{
    // Solid bodies are copied in their engine; without one loaded there is nothing to copy with.
    if (kind == DBT_SOLID && !Kernel_Ensure(true)) return false;
    GenerateOptions options{};
    // The scope must be in place before the dialog opens, because the dialog procedure reaches
    // these options only through Copy_CurrentOptions.
    CopyOptionsScope scope(&options);
    options.kind = kind;
    options.reflect = operation == COPY_REFLECT;
    // Curves, surfaces and volumes are defined by lower entities, so these are always copied with
    // them. For elements the dialog decides.
    options.copyRelated = kind == DBT_CURVE || kind == DBT_SURFACE || kind == DBT_VOLUME;
    Copy_ClearLists();
    const int32_t count =
        Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(kind), kind, titleId,
                           DBT_ID_RANGES, LIST_SELECTION, 1, DBT_ID_BITS, LIST_SELECTION, 1, 1);
    if (count < 1) {
        Copy_ClearLists();
        return true;
    }
    if (kind == DBT_ELEMENT && Copy_HasUnsupportedElements(LIST_SELECTION, true)) {
        Copy_ClearLists();
        return false;
    }
    // From here on each exit goes through Copy_FinishRun; the earlier ones only had lists to
    // clear.
    if (!Copy_PrepareSelection(operation, kind)) {
        Copy_FinishRun();
        return false;
    }
    const int32_t dialog = kind == DBT_NODE || kind == DBT_ELEMENT ? IDD_OPTIONS_MESH : IDD_OPTIONS_GEOMETRY;
    if (Dlg_Modal(parent, dialog, Copy_OptionsDlgProc) != IDOK) {
        Copy_FinishRun();
        return true;
    }
    bool ok = !options.copyRelated || Copy_ListEmpty(LIST_SELECTION) || Copy_CollectRelated(kind);
    const bool mesh = kind == DBT_NODE || kind == DBT_ELEMENT;
    // One set number serves the arc offsets of the whole run and is kept at 1 or above. The set is
    // deleted after the loop, also when the run failed.
    const int32_t arcSet = std::max<int32_t>(1, Db_NextSet(1, DBT_GENERATE_ARC_OFFSET, DB_SEEK_AT_OR_AFTER, 1));
    // The pass number j counts up while options.repetitions counts down, so Copy_CopyOnce can see
    // how many passes remain, its own included. Three repetitions give j = 1, 2, 3 with 3, 2, 1
    // remaining.
    for (int32_t j = 1; ok && options.repetitions > 0; ++j, --options.repetitions) {
        // With a single transformation for the run, the third pass gets f = 3. When each
        // repetition is asked anew, the values already belong to that pass and f stays 1.
        const int32_t f = options.updateEvery ? 1 : j;
        // Elements on existing nodes are the one case without a question: they get new node
        // references instead of new positions.
        const bool asks = kind == DBT_POINT || kind == DBT_NODE || kind == DBT_SOLID || options.copyRelated;
        if (asks && (j == 1 || options.updateEvery) && !AskTransformation(operation, kind)) {
            // Cancelling in a later pass ends the run as failed; the copies of earlier passes are
            // not removed here.
            ok = false;
            break;
        }
        ok = Copy_CopyOnce(operation, kind, options, j, f, arcSet);
    }
    Copy_FinishRun();
    Db_DeleteSet(DBT_GENERATE_ARC_OFFSET, arcSet);
    View_InvalidateAllCaches(!mesh, mesh, mesh, mesh, mesh, mesh);
    return ok;
}

void Copy_OnGenerate(int32_t id, CmdFrame* frame)
{
    // Per operation: the geometry rows (point, curve, surface, volume), then node and element.
    static constexpr struct {
        // geometry is the first of four consecutive command IDs, mesh the node row with the
        // element row directly after it. A solid of 0 means the operation has no such row.
        int32_t geometry, mesh, solid;
        int8_t operation;
        int16_t title;
    } kRows[] = {
        {CMD_GEOMETRY_COPY_POINT, CMD_MESH_COPY_NODE, CMD_GEOMETRY_COPY_SOLID, COPY_COPY, 20823},
        {CMD_GEOMETRY_ROTATE_POINT, CMD_MESH_ROTATE_NODE, CMD_GEOMETRY_ROTATE_SOLID, COPY_ROTATE, 20826},
        {CMD_GEOMETRY_REFLECT_POINT, CMD_MESH_REFLECT_NODE, CMD_GEOMETRY_REFLECT_SOLID, COPY_REFLECT, 20827},
        {CMD_GEOMETRY_SCALE_POINT, CMD_MESH_SCALE_NODE, CMD_GEOMETRY_SCALE_SOLID, COPY_SCALE, 21611},
        {CMD_GEOMETRY_RADIAL_COPY_POINT, CMD_MESH_RADIAL_COPY_NODE, 0, COPY_RADIAL, 21612},
    };
    static constexpr int32_t kGeometry[] = {DBT_POINT, DBT_CURVE, DBT_SURFACE, DBT_VOLUME};
    for (const auto& r : kRows) {
        int32_t kind = 0;
        // The distance from the row's first ID selects the type: r.geometry + 2 gives DBT_SURFACE.
        // Reordering these command IDs would break the lookup.
        if (id >= r.geometry && id < r.geometry + 4) kind = kGeometry[id - r.geometry];
        else if (id == r.mesh) kind = DBT_NODE;
        else if (id == r.mesh + 1) kind = DBT_ELEMENT;
        else if (r.solid != 0 && id == r.solid) kind = DBT_SOLID;
        // Zero stands for no match in this row. An ID that matches no row at all starts nothing.
        if (kind == 0) continue;
        Copy_GenerateCmd(frame->window, r.operation, kind, r.title);
        return;
    }
}
