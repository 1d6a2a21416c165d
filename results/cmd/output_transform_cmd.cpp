// Transform of vector output into a coordinate system and of plate output into material axes.
#include "results/output_transform.h"
#include "results/cmd/output_transform_cmd.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_face_geometry.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "core/lists/id_list.h"
#include "core/group_codes.h"
#include "core/model_header.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"

namespace {

// Runs the Transform command: one dialog gathers the options, then either a vector transform or a
// plate transform is started with them. Out_TransformCmd owns the options on its stack and lends
// them to the dialog procedure through s_transform while the dialog is open. The plate transform
// can ask back for an orientation per class and shape. That question goes through the installed
// hook to a second dialog, which finds its subject in s_question and hands its answer to the
// transform's own store.
enum : int32_t {
    IDD_TRANSFORM = 240,
    IDD_ORIENTATION = 347,
    IDC_XFORM_ALL_SETS = 13501,
    IDC_CSYS = 19502,
    IDC_VECTOR_MODE = 14001,
    IDC_PLATE_MODE = 14002,
    IDC_XFORM_SET = 19514,
    IDC_XFORM_VECTOR = 19516,
    IDC_XFORM_SET_LABEL = 17000,
    IDC_XFORM_VECTOR_LABEL = 17001,
    IDC_CSYS_LABEL = 17002,
    IDC_FIRST_EDGE = 14001,
    IDC_BISECTOR = 14003,
};

// Set only while Out_TransformDlgProc runs under Out_TransformCmd and null otherwise, so
// Out_TransformDlgRead may be called only during that time.
TransformOptions* s_transform = nullptr;

// Indexed by the shape and class numbers of the orientation question: shapes 0 to 3, classes 0 to
// 2. Shapes 2 and 3 are the quads, which the bisector button relies on.
const char* const kShapeNames[4] = {"Tria3", "Tria6", "Quad4", "Quad8"};
const char* const kClassNames[3] = {"Force", "Stress", "Strain"};

}  // namespace

// Works from the current button states, so it has to run again after each change of the mode or of
// the all-sets box.
void Out_TransformDlgEnable(HWND dlg)
{
    const bool vector = !OutCmd_Checked(dlg, IDC_PLATE_MODE);
    for (int32_t id : {IDC_XFORM_VECTOR_LABEL, IDC_XFORM_VECTOR, IDC_CSYS_LABEL, IDC_CSYS}) Dlg_Enable(dlg, id, vector);
    const bool oneSet = !OutCmd_Checked(dlg, IDC_XFORM_ALL_SETS);
    Dlg_Enable(dlg, IDC_XFORM_SET_LABEL, oneSet);
    Dlg_Enable(dlg, IDC_XFORM_SET, oneSet);
}

// Writes each field into the options as it is read, so after a false return they are partly
// filled. With final false it stops before the checks that look into the model and before the
// coordinate system.
bool Out_TransformDlgRead(HWND dlg, bool final)
{
    TransformOptions* o = s_transform;
    o->allSets = OutCmd_Checked(dlg, IDC_XFORM_ALL_SETS) ? 1 : 0;
    o->type = OutCmd_Checked(dlg, IDC_PLATE_MODE) ? 1 : 0;
    // With all sets chosen the set field is disabled, yet its entry is still taken: the vector
    // check below needs one set in which to look up the vector.
    if (o->allSets) o->outputSet = OutCmd_ComboId(dlg, IDC_XFORM_SET);
    else if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_XFORM_SET, &o->outputSet)) return false;
    if (o->type == 1) return true;
    if (!Dlg_GetInt(dlg, IDC_XFORM_VECTOR, &o->outputVector)) return false;
    if (!final) return true;
    OutputVectorRecord r{};
    // A vector qualifies only with a nonzero component layout and three positive component IDs. A
    // vector with components 5, 6 and 0, for example, is refused and the focus goes back to its
    // field.
    if (!Out_ReadVector(o->outputSet, o->outputVector, &r) || r.compLayout == 0 || r.component[0] <= 0 ||
        r.component[1] <= 0 || r.component[2] <= 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_TRANSFORM_INVALID);
        Dlg_RequestFocus(dlg, IDC_XFORM_VECTOR);
        return false;
    }
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_CSYS, &o->csys)) return false;
    // System 0 gets past the field's own reading but is refused here, so a vector transform starts
    // only with a nonzero system.
    if (o->csys == 0) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_TRANSFORM_GLOBAL);
        Dlg_RequestFocus(dlg, IDC_CSYS);
        return false;
    }
    return true;
}

intptr_t Out_TransformDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        OutCmd_FillSetAndVector(dlg, IDC_XFORM_SET, IDC_XFORM_VECTOR);
        Dlg_FillEntityCombo(dlg, IDC_CSYS, DBT_CSYS);
        const ModelHeader* h = Db_Header();
        const int32_t csys = h != nullptr ? h->activeId[DBT_CSYS] : 0;
        if (csys > 0) Dlg_SetEntityTitle(dlg, IDC_CSYS, DBT_CSYS, SET_MAIN, csys);
        // The mode has to be checked before the enabling below, which reads it back from the
        // buttons.
        Win_CheckRadioButton(dlg, IDC_VECTOR_MODE, IDC_PLATE_MODE, IDC_VECTOR_MODE);
        Out_TransformDlgEnable(dlg);
        Dlg_RequestFocus(dlg, IDC_XFORM_ALL_SETS);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A failed read leaves the dialog open for the user to correct the field.
            if (Out_TransformDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_XFORM_ALL_SETS || id == IDC_VECTOR_MODE || id == IDC_PLATE_MODE) {
            Out_TransformDlgEnable(dlg);
        } else if (id == IDC_XFORM_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_XFORM_SET, IDC_XFORM_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

namespace {

// The class and shape the orientation dialog asks about.
struct OrientationQuestion {
    int32_t cls, shape;
};
// Carries the question to the dialog procedure, which takes no argument of its own. It is set
// before the dialog opens and read until it closes.
OrientationQuestion s_question{};

void AskPlateOrientation(int32_t cls, int32_t shape)
{
    s_question = {cls, shape};
    Dlg_Modal(Shell_MainWindow(), IDD_ORIENTATION, Out_PlateOrientationDlgProc);
}

}  // namespace

void Out_InstallTransformHooks() { Output_SetOrientationAsk(AskPlateOrientation); }

intptr_t Out_PlateOrientationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        char caption[64];
        std::snprintf(caption, sizeof caption, "Transform %s %s", kShapeNames[s_question.shape],
                      kClassNames[s_question.cls]);
        Win_SetWindowText(dlg, caption);
        const int32_t current = Output_PlateOrientation(s_question.cls, s_question.shape);
        // Orientations are negative codes: -1, -2 and -3 select the first, second and third
        // button. For -3 this gives 14001 - 1 + 3 = 14003, the bisector.
        Win_CheckRadioButton(dlg, IDC_FIRST_EDGE, IDC_BISECTOR, IDC_FIRST_EDGE - 1 - current);
        // Only quads offer the bisector; for Tria3 and Tria6 (shapes 0 and 1) the button is
        // disabled.
        Dlg_Enable(dlg, IDC_BISECTOR, s_question.shape >= 2);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // The inverse of the mapping made on opening: k counts from the first button, so the
            // third one gives -1 - 2 = -3.
            const int32_t k = Dlg_GetRadio(dlg, IDC_FIRST_EDGE, IDC_BISECTOR, 0);
            Output_PresetPlateOrientation(s_question.cls, s_question.shape, -1 - k);
            Win_EndDialog(dlg, id);
        } else if (id == IDCANCEL) {
            // Cancel ends the transform, which takes back what it made.
            Output_CancelPlateTransform();
            Win_EndDialog(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Cancelling either the dialog or the element selection counts as success. Only the vector
// transform can return false; the plate path returns true whatever came of it.
bool Out_TransformCmd(HWND owner)
{
    Out_InstallTransformHooks();
    TransformOptions options{};
    s_transform = &options;
    const intptr_t end = Dlg_Modal(owner, IDD_TRANSFORM, Out_TransformDlgProc);
    s_transform = nullptr;
    if (end != IDOK) return true;
    if (options.type == 0) {
        const int32_t old = Win_SetCursor(IDC_WAIT);
        const bool ok = Output_TransformVector(&options);
        Win_SetCursor(old);
        return ok;
    }
    // Only the plate transform asks for elements. The selection is left in ID list 1, and a result
    // of 0 or less ends the command before anything is transformed.
    if (Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
                           OUTCMD_TITLE_TRANSFORM_ELEMENTS, DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1) <= 0)
        return true;
    std::vector<int32_t> elements;
    // Starting from -1 makes the walk begin with the lowest ID the list can hold.
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, 1, id))
        elements.push_back(id);
    Output_TransformReset();
    // The orientation dialog may open during this call through the hook installed above. The
    // coordinate system is passed along, but plate mode never reads it from the dialog.
    Output_TransformPlate(elements, true, options.allSets != 0, options.outputSet, options.csys);
    Output_TransformReset();
    return true;
}
