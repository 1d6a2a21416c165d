// Output at element corners.
#include "results/output_corners.h"
#include "results/cmd/output_corners_cmd.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "editing/groups/group_generate.h"
#include "editing/groups/cmd/group_generate_cmd.h"
#include "entities/elements/elem_faces.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "platform/win/win_dialog.h"
#include "render_gdi/gdi_free_edges.h"
#include "results/cmd/output_dialog_common.h"
#include "results/output_cmd_common.h"
#include "results/cmd/output_commands.h"
#include "results/output_store.h"
#include "results/post_view_internal.h"
#include "views/view_caches.h"

namespace {

// Collects the options for output at element corners and starts the run. The command opens the
// dialog on its own options struct, which the dialog procedure reads and fills through a
// file-level pointer. After OK it looks through the elements for one of a corner type, opens the
// segment dialog unless the across choice was made, and hands both option structs to
// Output_CornerRun. Cancelling either dialog ends the command before the run.
enum : int32_t {
    IDD_CORNERS = 242,
    IDC_CORNER_ALL_SETS = 13501,
    IDC_CORNER_ALL_VECTORS = 13502,
    IDC_CORNER_SET = 19514,
    IDC_CORNER_VECTOR = 19516,
    IDC_CORNER_VECTOR_LABEL = 17001,
    IDC_ACROSS = 14001,
    IDC_SEGMENT = 14002,
    IDC_PROJECT = 14101,
    IDC_MIDPOINT = 14102,
};

CornerOptions* s_corner = nullptr;
// The set shown when the dialog opened or last read from its combo. It stands in for the set when
// all sets are chosen but a single vector must still be checked.
int32_t s_lastReadSet = 0;

void EnableCornerVector(HWND dlg)
{
    const bool on = !OutCmd_Checked(dlg, IDC_CORNER_ALL_VECTORS);
    Dlg_Enable(dlg, IDC_CORNER_VECTOR_LABEL, on);
    Dlg_Enable(dlg, IDC_CORNER_VECTOR, on);
}

}  // namespace

// The four flags are stored before any check, so they change even when false is returned. The
// vector is needed only when all vectors is off, and with final false its kind is not checked.
bool Out_CornerDlgRead(HWND dlg, bool final)
{
    CornerOptions* o = s_corner;
    o->allSets = OutCmd_Checked(dlg, IDC_CORNER_ALL_SETS) ? 1 : 0;
    o->allVectors = OutCmd_Checked(dlg, IDC_CORNER_ALL_VECTORS) ? 1 : 0;
    o->acrossAll = OutCmd_Checked(dlg, IDC_ACROSS) ? 1 : 0;
    o->projectCentroid = OutCmd_Checked(dlg, IDC_PROJECT) ? 1 : 0;
    if (!o->allSets) {
        if (!Dlg_GetEntityId(0, DBT_OUTPUT_SET, SET_MAIN, dlg, IDC_CORNER_SET, &o->outputSet)) return false;
        s_lastReadSet = o->outputSet;
    }
    if (o->allVectors) return true;
    if (!Dlg_GetInt(dlg, IDC_CORNER_VECTOR, &o->outputVector)) return false;
    if (!final) return true;
    OutputVectorRecord r{};
    const int32_t set = o->allSets ? s_lastReadSet : o->outputSet;
    // Out_ReadVector must come first, as the other two tests use the record it fills. A nodal
    // vector, or an elemental one whose centroid field is not 1, is refused.
    if (!Out_ReadVector(set, o->outputVector, &r) || r.entityKind != OUT_KIND_ELEMENTAL || r.centroid != 1) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_CORNER_INVALID);
        Dlg_RequestFocus(dlg, IDC_CORNER_VECTOR);
        return false;
    }
    return true;
}

intptr_t Out_CornerDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        s_lastReadSet = OutCmd_FillSetAndVector(dlg, IDC_CORNER_SET, IDC_CORNER_VECTOR);
        // The two checkboxes start from the options, which is how a preset reaches the dialog,
        // whereas the radio groups start on their second buttons.
        OutCmd_Check(dlg, IDC_CORNER_ALL_SETS, s_corner->allSets != 0);
        OutCmd_Check(dlg, IDC_CORNER_ALL_VECTORS, s_corner->allVectors != 0);
        Win_CheckRadioButton(dlg, IDC_ACROSS, IDC_SEGMENT, IDC_SEGMENT);
        Win_CheckRadioButton(dlg, IDC_PROJECT, IDC_MIDPOINT, IDC_MIDPOINT);
        EnableCornerVector(dlg);
        Dlg_RequestFocus(dlg, IDC_CORNER_ALL_SETS);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (Out_CornerDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_CORNER_ALL_VECTORS) {
            EnableCornerVector(dlg);
        } else if (id == IDC_CORNER_SET && OutCmd_SetChanged(w)) {
            OutCmd_RefillVectors(dlg, IDC_CORNER_SET, IDC_CORNER_VECTOR);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

void Out_CornerOutputCmd(int32_t preset)
{
    SegmentOptions seg{1, 1, 1, 1, 20.0, 0, 0, 0, 0};
    CornerOptions options{};
    if (preset) options.allSets = options.allVectors = 1;
    Db_DeleteAllSets(DBT_ID_BITS);
    s_corner = &options;
    const intptr_t end = Dlg_Modal(Shell_MainWindow(), IDD_CORNERS, Out_CornerDlgProc);
    s_corner = nullptr;
    if (end != IDOK) return;
    // The first readable element of a corner type settles planar for the whole run; later elements
    // are not looked at. If there is none, seg keeps its initial value.
    for (int32_t e : Db_Ids(DBT_ELEMENT)) {
        ElementRecord rec{};
        if (!Post_ReadElement(e, &rec)) continue;
        // The type tested here is the low byte of elemType alone: 0x0105 gives 5.
        const int32_t t = rec.elemType & 0xFF;
        if (Post_IsCornerType(t)) {
            seg.planar = Post_IsPlanarType(t) ? 1 : 0;
            break;
        }
    }
    if (!options.acrossAll && !Grp_SegmentDialog(&seg)) return;
    Output_CornerRun(&options, &seg, -1);
}
