// The face dialogs of elemental loads (257 and 264) and the commands' choice of element faces:
// elements chosen by the user, dialog 257 and the search, giving nodes or element/face pairs.
#include "loads/loads/cmd/load_faces_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/surface_record.h"
#include "core/util/csys_transform.h"
#include "entities/elements/elem_face_geometry.h"
#include "entities/elements/elem_faces.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/definition_common.h"
#include "input/dialog_runner.h"
#include "loads/loads/load_entry_state.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads_hooks.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Finds element faces for elemental loads through two modal dialogs that share a LoadEntryState
// block. Dialog 257 takes one of four search methods and its fields, and dialog 264 takes a
// direction code from six radio buttons. When an existing load is being edited, both also write
// the face into the block's record. For other commands, ChooseFaces chains element selection,
// dialog 257 and the face search into a set of marks, which the last two functions turn into nodes
// or element/face pairs.
constexpr int32_t STR_POSITION = 20297;
constexpr int32_t DLG_FACES = 257, DLG_DISTRIBUTED = 264;
constexpr int32_t IDC_METHOD = 14001, IDC_ELEMENT = 11141, IDC_SURFACE = 11251, IDC_POSITION = 10502;
constexpr int32_t IDC_FACES_FACE = 11710, IDC_TOLERANCE = 10501, IDC_FACES_CSYS = 19501;
constexpr int32_t IDC_FACES_AXIS = 14101, IDC_ELEMENT_LABEL = 17000;

void EnableFaceDlg(HWND dlg, bool resetTolerance)
{
    // The radio's offset is compared directly with the FACE_METHOD_ constants, so the order of the
    // buttons and the constants' values must stay in step.
    const int32_t m = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 3, 0);
    Dlg_Enable(dlg, IDC_ELEMENT, m == FACE_METHOD_ADJACENT);
    Dlg_Enable(dlg, IDC_SURFACE, m == FACE_METHOD_NEAR_SURFACE);
    Dlg_Enable(dlg, IDC_POSITION, m == FACE_METHOD_NEAR_COORDS);
    Dlg_Enable(dlg, IDC_FACES_FACE, m == FACE_METHOD_ID || m == FACE_METHOD_ADJACENT);
    Dlg_Enable(dlg, IDC_TOLERANCE, m != FACE_METHOD_ID);
    Dlg_Enable(dlg, IDC_FACES_CSYS, m == FACE_METHOD_NEAR_COORDS);
    for (int32_t i = 0; i < 3; ++i) Dlg_Enable(dlg, IDC_FACES_AXIS + i, m == FACE_METHOD_NEAR_COORDS);
    // The tolerance default depends on the method, so switching replaces whatever was typed: 20
    // for adjacent faces, 0.001 for the others. The call at dialog start passes false and keeps
    // the 0.001 just set.
    if (resetTolerance) Dlg_SetReal(dlg, IDC_TOLERANCE, m == FACE_METHOD_ADJACENT ? 20.0 : 0.001, 0, 0);
}

}  // namespace

intptr_t Load_FaceSelectDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        // The block can be fetched from the dialog only after Load_AttachBlock has tied it there.
        LoadEntryState* b = Load_DialogBlock(dlg);
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + 3, IDC_METHOD);
        Win_CheckRadioButton(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 2, IDC_FACES_AXIS);
        Dlg_FillEntityCombo(dlg, IDC_FACES_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, IDC_FACES_CSYS, DBT_CSYS, SET_MAIN, 0);
        Dlg_SetReal(dlg, IDC_TOLERANCE, 0.001, 0, 0);
        EnableFaceDlg(dlg, false);
        // An edited load carries a single face, so its present face is shown and only the first
        // method stays available.
        if (b->editedEntity != 0) {
            Dlg_SetInt(dlg, IDC_FACES_FACE, LoadRec_Face(b->rec.load));
            for (int32_t i = 1; i < 4; ++i) Dlg_Enable(dlg, IDC_METHOD + i, false);
        }
        Dlg_FocusControl(dlg, IDC_FACES_FACE);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A refused field leaves the dialog open, with the block unchanged.
            if (Load_ReadFaceSelectDlg(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= IDC_METHOD && id <= IDC_METHOD + 3) {
            EnableFaceDlg(dlg, true);
            Dlg_SetResText(dlg, IDC_ELEMENT_LABEL + 2, STR_POSITION);
        } else if (id == IDC_FACES_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            // The axis radios take the names of the chosen system's kind.
            Dlg_ComboSelToText(dlg, IDC_FACES_CSYS);
            char text[DLG_TEXT_SIZE] = "";
            Dlg_GetText(dlg, IDC_FACES_CSYS, text, sizeof text);
            CsysRecord c{};
            // atoi takes the number the text starts with. Without a positive ID, or when that
            // system can't be read, the axes get the labels of kind 0.
            int32_t at = std::atoi(text);
            const int32_t kind = at > 0 && Db_Read(at, &c) ? c.kind : 0;
            Dlg_SetCoordLabels(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 1, IDC_FACES_AXIS + 2, kind, false);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Reads just the fields the chosen method uses; the block's values for the other methods stay as
// they were.
bool Load_ReadFaceSelectDlg(HWND dlg)
{
    LoadEntryState* b = Load_DialogBlock(dlg);
    // All reading goes into a copy that replaces the block at the end. If the position is accepted
    // but the tolerance refused, the block keeps its old position and method.
    LoadEntryState w = *b;
    w.faceMethod = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 3, 0);
    switch (w.faceMethod) {
    case FACE_METHOD_ID:
        if (!Dlg_GetIntInRange(1, 6, dlg, IDC_FACES_FACE, &w.faceCode)) return false;
        break;
    case FACE_METHOD_NEAR_SURFACE:
        if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, IDC_SURFACE, &w.nearSurface)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        break;
    case FACE_METHOD_NEAR_COORDS:
        if (!Dlg_GetReal(dlg, IDC_POSITION, &w.nearValue)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_FACES_CSYS, &w.nearCsys)) return false;
        w.nearAxis = Dlg_GetRadio(dlg, IDC_FACES_AXIS, IDC_FACES_AXIS + 2, 0);
        break;
    default:
        if (!Dlg_GetEntityId(0, DBT_ELEMENT, SET_MAIN, dlg, IDC_ELEMENT, &w.startElement)) return false;
        if (!Dlg_GetIntInRange(1, 6, dlg, IDC_FACES_FACE, &w.faceCode)) return false;
        if (!Dlg_GetRealInRange(1e-15, DLG_REAL_LIMIT, dlg, IDC_TOLERANCE, &w.tolerance)) return false;
        break;
    }
    // Editing leaves only methods that have read faceCode above, so the record receives the face
    // just entered.
    if (w.editedEntity != 0) LoadRec_SetFace(w.rec.load, w.faceCode);
    *b = w;
    return true;
}

intptr_t Load_RunFaceSelectDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_FACES, Load_FaceSelectDlgProc, reinterpret_cast<LPARAM>(block));
}

intptr_t Load_DistributedDirDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Load_AttachBlock(dlg, l);
        LoadEntryState* b = Load_DialogBlock(dlg);
        Dlg_InitPlacement(dlg, 0, 0);
        // The record's face is used only within 1 to 6; a new load or another value starts at code
        // 2. Code 3 checks IDC_METHOD + 2, as the buttons count from offset 0.
        const int32_t code = b->editedEntity != 0 && LoadRec_Face(b->rec.load) >= 1 && LoadRec_Face(b->rec.load) <= 6
                                 ? LoadRec_Face(b->rec.load)
                                 : 2;
        Win_CheckRadioButton(dlg, IDC_METHOD, IDC_METHOD + 5, IDC_METHOD + code - 1);
        // Returning 1 leaves the first focus to Windows; dialog 257 returns 0 because it sets its
        // own.
        return 1;
    }
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            LoadEntryState* b = Load_DialogBlock(dlg);
            // Reverses the mapping used at start: offset 2 becomes code 3. A radio choice can't be
            // refused, so the block is written directly, without a working copy.
            b->faceCode = Dlg_GetRadio(dlg, IDC_METHOD, IDC_METHOD + 5, 1) + 1;
            if (b->editedEntity != 0) LoadRec_SetFace(b->rec.load, b->faceCode);
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunDistributedDirDlg(HWND parent, LoadEntryState* block)
{
    return Dlg_ModalParam(parent, DLG_DISTRIBUTED, Load_DistributedDirDlgProc, reinterpret_cast<LPARAM>(block));
}

namespace {
// Elements chosen by the user, dialog 257 and the search.
bool ChooseFaces(HWND parent, bool lineFaces, FaceMarks* marks)
{
    std::vector<int32_t> elements;
    if (CmdInput_SelectEntities(parent, DBT_ELEMENT, PROMPT_ENTER_TO_SELECT, &elements) < 1) return false;
    // Sorting and removing duplicates gives the search each element once and makes front() the
    // lowest ID, which becomes firstId. The selection returned at least one element, so front() is
    // valid.
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    // This block is local to the call: the dialog's choices serve this one search, and only marks
    // carries the result out.
    LoadEntryState block{};
    Load_ClearEntryState(&block);
    block.firstId = elements.front();
    if (Load_RunFaceSelectDlg(parent, &block) != IDOK) return false;
    return Load_SelectElementFaces(elements, Load_FaceSearchOf(block, lineFaces), marks);
}
}  // namespace

bool Load_SelectFaceNodes(HWND parent, std::vector<int32_t>* nodes)
{
    FaceMarks marks;
    if (!ChooseFaces(parent, false, &marks)) return false;
    // Neighbouring faces share nodes, and the set keeps each once: two four-node faces with a
    // common edge give 6 nodes, not 8.
    std::set<int32_t> out;
    for (const auto& [element, faces] : marks) {
        ElementRecord e;
        // Elements that can't be read, and faces whose nodes can't be obtained, are passed over
        // without ending the command.
        if (!Db_Read(element, &e)) continue;
        for (uint8_t f : faces) {
            int32_t ids[ELEM_FACE_NODES];
            uint8_t edge = 0, tri = 0, mid = 0;
            if (!Gdi_ElementFaceNodes(e, f, ids, 1, 1, &edge, &tri, &mid)) continue;
            // Only positive entries are node IDs; the rest of the fixed-size array is ignored.
            for (int32_t n : ids)
                if (n > 0) out.insert(n);
        }
    }
    // Replaces the caller's list, even with an empty one. After a cancel the function has already
    // returned and the list keeps its old content.
    nodes->assign(out.begin(), out.end());
    if (!nodes->empty()) {
        char name[21];
        Msg_Print(0, MSG_COUNT_SELECTED, static_cast<long>(nodes->size()), Entities_TypeName(DBT_NODE, name));
    }
    return !nodes->empty();
}

bool Load_SelectFaceList(HWND parent, bool lineFaces, std::vector<std::pair<int32_t, int32_t>>* pairs)
{
    FaceMarks marks;
    // Cleared before the selection, so a cancel leaves an empty list, unlike Load_SelectFaceNodes.
    pairs->clear();
    if (!ChooseFaces(parent, lineFaces, &marks)) return false;
    // One pair for each marked face: an element marked on faces 1 and 3 gives two pairs with the
    // same element ID.
    for (const auto& [element, faces] : marks)
        for (uint8_t f : faces) pairs->push_back({element, f});
    return !pairs->empty();
}
