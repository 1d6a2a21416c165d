// Dialog 54 "Generate Between Corners" and the Between command: the request read from the
// dialog, the corner locations entered one by one (with backing up), then the region.
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/csys_transform.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "mesh/mesh_between.h"
#include "mesh/cmd/mesh_between_cmd.h"
#include "mesh/mesh_between_internal.h"
#include "mesh/mesh_messages.h"
#include "platform/win/win_dialog.h"
#include "mesh/cmd/mesh_elem_params.h"
#include "platform/win/win.h"

namespace {

// Asks for a region with two to eight corners and makes nodes, elements or both in it.
// Mesh_Between owns the request and points g_request at it; the dialog procedure keeps the
// controls consistent through Arrange and fills the request through ReadDialog. Corners left
// without a node ID are then located one at a time, unless only elements are made, and the request
// goes to Mesh_BetweenSplit or Mesh_BetweenGenerate. Buttons, corner counts and shape codes are
// matched by their index in parallel tables.
constexpr int32_t DLG_BETWEEN = 54;
constexpr int32_t IDC_NODES = 14001, IDC_ELEMS = 14002, IDC_BOTH = 14003;
constexpr int32_t IDC_C2 = 14301, IDC_C3 = 14302, IDC_C4 = 14303, IDC_C5 = 14304, IDC_C6 = 14305, IDC_C8 = 14306,
                  IDC_C4T = 14307;
constexpr int32_t IDC_N1 = 11001, IDC_INC2 = 11004, IDC_BIAS1 = 10501, IDC_GEOMETRIC = 13003;
constexpr int32_t IDC_LINE = 14101, IDC_TRI = 14102, IDC_QUAD = 14103, IDC_TETRA = 14104, IDC_WEDGE = 14105,
                  IDC_BRICK = 14106, IDC_RIGHT = 14201, IDC_LEFT = 14202, IDC_ALTERNATE = 13001, IDC_CLOCKWISE = 13002,
                  IDC_CORNER1 = 11111;
constexpr int32_t IDC_CORNER_TITLE = 17010, IDC_DIR2_LABEL = 17002, IDC_DIR3_LABEL = 17003, IDC_INC_LABEL = 17009,
                  IDC_BETWEEN_DLG_BIAS_LABEL = 17008;
constexpr int32_t STR_CORNERS_TITLE = 26600, STR_FIRST_CORNER = 26601;
constexpr int32_t ASK_SPLIT = 15072, TITLE_CORNER_1 = 20990;
constexpr int32_t N_MAX = 99999999;

constexpr int32_t CORNER_BUTTONS[] = {IDC_C2, IDC_C3, IDC_C4, IDC_C5, IDC_C6, IDC_C8, IDC_C4T};
// Runs parallel to CORNER_BUTTONS. The count 4 occurs twice: index 2 is the flat region and index
// 6 (IDC_C4T) the solid one, so code that needs the difference tests the index and not the count.
constexpr int32_t CORNER_COUNTS[] = {2, 3, 4, 5, 6, 8, 4};
constexpr int32_t SHAPE_BUTTONS[] = {IDC_LINE, IDC_TRI, IDC_QUAD, IDC_TETRA, IDC_WEDGE, IDC_BRICK};
// Parallel to SHAPE_BUTTONS. Ranges of these codes are tested below: 2 and 4 go with plane types,
// 6 and above with solid types, 0 with the other types that make elements.
constexpr int32_t SHAPE_CODES[] = {0, 2, 4, 6, 7, 8};

// The dialog procedure reaches its request through this pointer alone, so it must be set before
// the dialog opens.
BetweenRequest* g_request = nullptr;

// Types 27 to 29 and those above 32 make no elements here, and Arrange holds the dialog to nodes
// for them.
bool MakesElements(int32_t type) { return (type >= 1 && type <= 26) || (type >= 30 && type <= 32); }
bool PlaneType(int32_t type) { return (type >= 11 && type <= 24) || type == 32; }
bool SolidType(int32_t type) { return type == 25 || type == 26; }

int32_t CheckedIndex(HWND dlg, const int32_t* ids, int32_t count)
{
    for (int32_t k = 0; k < count; k++)
        if (Win_IsChecked(dlg, ids[k])) return k;
    // Callers take -1 as two corners or as shape 0.
    return -1;
}

void CheckOne(HWND dlg, const int32_t* ids, int32_t count, int32_t id)
{
    for (int32_t k = 0; k < count; k++) Win_CheckDlgButton(dlg, ids[k], ids[k] == id ? 1 : 0);
}

// Enables the controls for the mode, the element type, the corner count and the system.
void Arrange(HWND dlg)
{
    const int32_t type = Mesh_ActiveElementType();
    if (!MakesElements(type)) {
        Win_CheckRadioButton(dlg, IDC_NODES, IDC_BOTH, IDC_NODES);
        CheckOne(dlg, SHAPE_BUTTONS, 6, IDC_LINE);
        CheckOne(dlg, CORNER_BUTTONS, 7, IDC_C2);
    }
    // Elements alone need nodes to join, so that mode is offered only when the search from ID 1
    // finds a node.
    Dlg_Enable(dlg, IDC_ELEMS, MakesElements(type) && Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1) > 0);
    Dlg_Enable(dlg, IDC_BOTH, MakesElements(type));
    const bool nodes = Win_IsChecked(dlg, IDC_NODES), elems = Win_IsChecked(dlg, IDC_ELEMS);
    if (!nodes) {
        if (PlaneType(type)) {
            // A fitting choice is kept, but if either the shape or the corner count does not suit
            // the type, both are reset. Going from a brick with 8 corners to a plane type gives a
            // quad with 4.
            if (!(Win_IsChecked(dlg, IDC_TRI) || Win_IsChecked(dlg, IDC_QUAD)) ||
                !(Win_IsChecked(dlg, IDC_C3) || Win_IsChecked(dlg, IDC_C4))) {
                CheckOne(dlg, SHAPE_BUTTONS, 6, IDC_QUAD);
                CheckOne(dlg, CORNER_BUTTONS, 7, IDC_C4);
            }
        } else if (SolidType(type)) {
            const bool shape =
                Win_IsChecked(dlg, IDC_TETRA) || Win_IsChecked(dlg, IDC_WEDGE) || Win_IsChecked(dlg, IDC_BRICK);
            const bool count = Win_IsChecked(dlg, IDC_C5) || Win_IsChecked(dlg, IDC_C6) || Win_IsChecked(dlg, IDC_C8) ||
                               Win_IsChecked(dlg, IDC_C4T);
            // One unsuitable choice resets both here too: a quad with 4 corners turns into a brick
            // with 8.
            if (!shape || !count) {
                CheckOne(dlg, SHAPE_BUTTONS, 6, IDC_BRICK);
                CheckOne(dlg, CORNER_BUTTONS, 7, IDC_C8);
            }
        } else {
            CheckOne(dlg, SHAPE_BUTTONS, 6, IDC_LINE);
            CheckOne(dlg, CORNER_BUTTONS, 7, IDC_C2);
        }
    }
    int32_t csys = 0;
    Dlg_GetInt(dlg, IDC_EP_CSYS, &csys);
    Dlg_Enable(dlg, IDC_CLOCKWISE, Csys_Type(csys) == 1 || Csys_Type(csys) == 2);
    Dlg_Enable(dlg, IDC_EP_ELEM_ID, !nodes);
    Dlg_Enable(dlg, IDC_EP_ELEM_PARAM, !nodes);
    Dlg_Enable(dlg, IDC_EP_NODE_ID, !elems);
    Dlg_Enable(dlg, IDC_EP_CSYS, !elems);
    Dlg_Enable(dlg, IDC_EP_NODE_PARAM, !elems);
    const int32_t ci = CheckedIndex(dlg, CORNER_BUTTONS, 7);
    const int32_t corners = ci < 0 ? 2 : CORNER_COUNTS[ci];
    // The index separates the two regions of four corners: IDC_C4 (index 2) has 2 directions,
    // IDC_C4T (index 6) has 3. Two corners give 1 direction, and five or more give 3.
    const int32_t dim = corners == 2 ? 1 : (corners <= 4 && ci != 6) ? 2 : 3;
    Dlg_Enable(dlg, IDC_DIR2_LABEL, dim >= 2);
    Dlg_Enable(dlg, IDC_N1 + 1, dim >= 2);
    Dlg_Enable(dlg, IDC_DIR3_LABEL, dim >= 3);
    Dlg_Enable(dlg, IDC_N1 + 2, dim >= 3);
    // Increments are used for elements alone and biases in the other two modes, which matches what
    // ReadDialog reads. The first direction has no increment field.
    Dlg_Enable(dlg, IDC_INC_LABEL, elems && dim >= 2);
    Dlg_Enable(dlg, IDC_INC2, elems && dim >= 2);
    Dlg_Enable(dlg, IDC_INC2 + 1, elems && dim >= 3);
    Dlg_Enable(dlg, IDC_BETWEEN_DLG_BIAS_LABEL, !elems);
    for (int32_t d = 0; d < 3; d++) Dlg_Enable(dlg, IDC_BIAS1 + d, !elems && d < dim);
    Dlg_Enable(dlg, IDC_GEOMETRIC, !elems);
    for (int32_t k = 0; k < 6; k++) {
        const int32_t code = SHAPE_CODES[k];
        const bool on = !nodes && ((code == 0 && !PlaneType(type) && !SolidType(type)) ||
                                   ((code == 2 || code == 4) && PlaneType(type)) || (code >= 6 && SolidType(type)));
        Dlg_Enable(dlg, SHAPE_BUTTONS[k], on);
    }
    for (int32_t k = 0; k < 7; k++) {
        const int32_t c = CORNER_COUNTS[k];
        // For nodes alone all seven corner buttons stay on; otherwise the element type decides.
        bool on = nodes;
        if (!nodes) {
            if (PlaneType(type)) on = (c == 3 || c == 4) && k != 6;
            else if (SolidType(type)) on = c >= 5 || k == 6;
            else on = c == 2;
        }
        Dlg_Enable(dlg, CORNER_BUTTONS[k], on);
    }
    Dlg_Enable(dlg, IDC_ALTERNATE, !nodes && (Win_IsChecked(dlg, IDC_TRI) || Win_IsChecked(dlg, IDC_WEDGE)));
    Dlg_Enable(dlg, IDC_RIGHT,
               !nodes &&
                   (Win_IsChecked(dlg, IDC_TRI) || Win_IsChecked(dlg, IDC_TETRA) || Win_IsChecked(dlg, IDC_WEDGE)));
    Dlg_Enable(dlg, IDC_LEFT,
               !nodes &&
                   (Win_IsChecked(dlg, IDC_TRI) || Win_IsChecked(dlg, IDC_TETRA) || Win_IsChecked(dlg, IDC_WEDGE)));
    Dlg_SetResText(dlg, IDC_CORNER_TITLE, elems ? STR_FIRST_CORNER : STR_CORNERS_TITLE);
    // Elements alone start from a single corner node, the only one ReadDialog takes in that mode.
    const int32_t shown = elems ? 1 : (ci == 6 ? 4 : corners);
    for (int32_t s = 0; s < 8; s++) {
        Dlg_ShowEnable(dlg, IDC_CORNER1 + s, s < shown);
        // Blanked while hidden, so a corner that is shown again later starts empty and not with an
        // ID typed for another region.
        if (s >= shown) Win_SetDlgItemText(dlg, IDC_CORNER1 + s, "");
    }
}

void InitDialog(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Mesh_InitElemParamControls(dlg, false);
    Win_CheckRadioButton(dlg, IDC_NODES, IDC_BOTH, IDC_BOTH);
    Win_CheckRadioButton(dlg, IDC_RIGHT, IDC_LEFT, IDC_RIGHT);
    Win_CheckDlgButton(dlg, IDC_ALTERNATE, 1);
    Win_CheckDlgButton(dlg, IDC_CLOCKWISE, Mesh_BetweenClockwise() ? 1 : 0);
    for (int32_t d = 0; d < 3; d++) Dlg_SetReal(dlg, IDC_BIAS1 + d, 1.0, 0, 10);
    // Follows the settings above because it reads them. It also sees to a shape and a corner count
    // that suit the type, such as quad with 4 for a plane type when none is ticked.
    Arrange(dlg);
    Win_SetFocus(Win_GetDlgItem(dlg, IDC_N1));
}

// Reads the dialog into the request; with check the values are checked and refused with messages.
bool ReadDialog(HWND dlg, BetweenRequest* r, bool check)
{
    r->mode = Win_IsChecked(dlg, IDC_NODES)   ? BETWEEN_NODES
              : Win_IsChecked(dlg, IDC_ELEMS) ? BETWEEN_ELEMS
                                              : BETWEEN_BOTH;
    const int32_t ci = CheckedIndex(dlg, CORNER_BUTTONS, 7);
    r->corners = ci < 0 ? 2 : CORNER_COUNTS[ci];
    const bool tetra = ci == 6;
    const int32_t plotOnly = r->corners == 2 ? 10 : (r->corners <= 4 && !tetra) ? 32 : 0;
    if (!Mesh_ReadElemParamControls(dlg, check, plotOnly, check, false, nullptr)) return false;
    // Kept outside the request, which is reset for each opening; InitDialog reads it back the next
    // time.
    Mesh_SetBetweenClockwise(Win_IsChecked(dlg, IDC_CLOCKWISE));
    r->geometric = Win_IsChecked(dlg, IDC_GEOMETRIC) ? 1 : 0;
    r->right = Win_IsChecked(dlg, IDC_RIGHT) ? 1 : 0;
    r->alternate = Win_IsChecked(dlg, IDC_ALTERNATE) ? 1 : 0;
    if (r->mode != BETWEEN_NODES) {
        const int32_t si = CheckedIndex(dlg, SHAPE_BUTTONS, 6);
        r->shape = si < 0 ? 0 : SHAPE_CODES[si];
    } else {
        // The shape buttons are disabled for nodes alone, so the shape follows from the corners: 2
        // give 0, a flat 3 or 4 give 4, and IDC_C4T or five and more give 8.
        r->shape = r->corners == 2 ? 0 : (r->corners <= 4 && !tetra) ? 4 : 8;
    }
    // A reading without check ends here; point counts, increments, biases and corner nodes are
    // left alone.
    if (!check) return true;
    const int32_t type = Mesh_ActiveElementType();
    if (r->mode != BETWEEN_NODES && !MakesElements(type)) {
        char name[21];
        Entities_TypeName(DBT_PROPERTY, name);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_TYPE_UNSUPPORTED, name, name);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_EP_PROPERTY));
        return false;
    }
    const bool solid = r->shape >= 6;
    const int32_t dims = r->corners == 2 ? 1 : (r->corners >= 5 || tetra) && solid ? 3 : 2;
    // Goes from the last direction to the first, so of several bad fields the one of the highest
    // direction is refused first.
    for (int32_t d = dims - 1; d >= 0; d--) {
        if (!Dlg_GetIntInRange(2, N_MAX, dlg, IDC_N1 + d, &r->n[d])) return false;
        if (r->mode == BETWEEN_ELEMS) {
            // increment[0] belongs to the second direction, so d > 0 also keeps the index from
            // going below 0.
            if (d > 0 && !Dlg_GetIntInRange(0, N_MAX, dlg, IDC_INC2 + d - 1, &r->increment[d - 1])) return false;
        } else if (!Dlg_GetRealInRange(1e-15, 100.0, dlg, IDC_BIAS1 + d, &r->bias[d])) {
            return false;
        }
    }
    // Unused directions become a single layer with an even bias: a 4 by 3 region is stored as 4,
    // 3, 1.
    for (int32_t d = dims; d < 3; d++) {
        r->n[d] = 1;
        r->bias[d] = 1.0;
    }
    // The even types from 12 to 26 are the parabolic ones. Such an element spans two node steps in
    // a direction, so the count must be odd: 5 nodes hold two elements, 4 leave a step over.
    if (r->mode != BETWEEN_NODES && type >= 12 && type <= 26 && type % 2 == 0) {
        for (int32_t d = 0; d < dims; d++)
            if (r->n[d] != 0 && r->n[d] % 2 == 0) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PARABOLIC_ODD);
                Win_SetFocus(Win_GetDlgItem(dlg, IDC_N1 + d));
                return false;
            }
    }
    // An earlier OK that was refused may have filled some of these; cleared, a field emptied since
    // then counts as not given.
    std::memset(r->cornerNode, 0, sizeof r->cornerNode);
    if (r->mode == BETWEEN_ELEMS) return Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_CORNER1, &r->cornerNode[0]);
    for (int32_t s = 0; s < r->corners; s++) {
        char text[32];
        // An empty field, like an entered 0, leaves cornerNode at 0, which makes Mesh_Between ask
        // for the location.
        if (Dlg_GetText(dlg, IDC_CORNER1 + s, text, sizeof text) <= 0) continue;
        int32_t id = 0;
        if (!Dlg_GetInt(dlg, IDC_CORNER1 + s, &id)) return false;
        if (id != 0 && !Dlg_GetEntityId(0, DBT_NODE, SET_MAIN, dlg, IDC_CORNER1 + s, &r->cornerNode[s])) return false;
    }
    return true;
}

bool IsArrangingControl(int32_t id)
{
    // The ranges rely on consecutive button IDs. The right, left and alternate controls are left
    // out because Arrange does not look at them.
    return (id >= IDC_NODES && id <= IDC_BOTH) || (id >= IDC_LINE && id <= IDC_BRICK) ||
           (id >= IDC_C2 && id <= IDC_C4T);
}

}  // namespace

intptr_t Mesh_BetweenDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: InitDialog(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadDialog(dlg, g_request, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (IsArrangingControl(id) || id == IDC_EP_CSYS || id == IDC_EP_PROPERTY) {
            Arrange(dlg);
        } else if (Mesh_ElemParamButton(dlg, id)) {
            // The shared parameter buttons can affect the element type or the system that Arrange
            // works from.
            Arrange(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    // Brings the request up to the present choices without the value checks; the result is ignored
    // and the dialog stays open.
    case DLG_CHECK_REQUEST: ReadDialog(dlg, g_request, false); return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool Mesh_Between(HWND parent)
{
    BetweenRequest request{};
    // Put back at the end, so a call made while another is running leaves the outer one its
    // request.
    BetweenRequest* previous = g_request;
    g_request = &request;
    bool ok = false;
    for (;;) {
        // Each return to the dialog starts from a fresh request, without corners located in the
        // round before.
        request = BetweenRequest{};
        if (Dlg_Modal(parent, DLG_BETWEEN, Mesh_BetweenDlgProc) != IDOK) break;
        ModelHeader* h = Db_Header();
        // Remembered because the active system may change while corners are being located;
        // generating has to use the one chosen in the dialog.
        const int32_t csys = h->activeId[DBT_CSYS];
        bool backToDialog = false, cancelled = false;
        if (request.mode != BETWEEN_ELEMS) {
            // Static, so the first corner of the next run starts from the point located last.
            static double last[3] = {0, 0, 0};
            int32_t s = 0;
            while (s < request.corners) {
                // A corner given by its node ID is not asked for.
                if (request.cornerNode[s] != 0) {
                    s++;
                    continue;
                }
                double p[3];
                for (int32_t d = 0; d < 3; d++) p[d] = s == 0 ? last[d] : request.coord[d][s - 1];
                if (Dlg_Locate(parent, 0, TITLE_CORNER_1 + s, &p[0], &p[1], &p[2], nullptr)) {
                    for (int32_t d = 0; d < 3; d++) request.coord[d][s] = last[d] = p[d];
                    s++;
                    continue;
                }
                // Leaving the locate dialog need not end the command: yes cancels everything, any
                // other answer backs up to an earlier corner.
                if (Msg_Ask(MB_YESNO, MSG_ASK_CANCEL) == 1) {
                    cancelled = true;
                    break;
                }
                // Skips back over corners given by node, as they were never asked. With corner 0
                // located and corner 1 a node, backing up from corner 2 asks for corner 0 again.
                do s--;
                while (s >= 0 && request.cornerNode[s] != 0);
                // No located corner is left before this one, so backing up leads to the dialog
                // itself.
                if (s < 0) {
                    backToDialog = true;
                    break;
                }
            }
        }
        // Restored ahead of both exits below, so cancelling or returning to the dialog also finds
        // the earlier system active.
        h->activeId[DBT_CSYS] = csys;
        if (cancelled) break;
        if (backToDialog) continue;
        // The question comes up only where a split applies; any answer but yes generates the
        // region whole.
        if (Mesh_BetweenSplitApplies(request, csys) && Msg_Ask(MB_YESNO, ASK_SPLIT) == 1)
            ok = Mesh_BetweenSplit(parent, request);
        else ok = Mesh_BetweenGenerate(parent, &request, 0);
        break;
    }
    g_request = previous;
    return ok;
}
