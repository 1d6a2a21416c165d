// The remeshing-region commands: Build (the elements, the angle tolerance, the regions coloured
// by layer in the active view), Edit (dialog 292 moves an element into a neighbouring region) and
// Mesh (the mesh size and the boundary mesher's dialog over every region).
#include "mesh/cmd/mesh_regions_cmd.h"

#include <cstddef>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/remesh_face_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "editing/modify/elem_split.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_remesh_regions.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_options.h"
#include "views/view_quick_options.h"

namespace {

// Sorts elements into remeshing regions and remeshes them, keeping the regions in the database
// between three separate commands. Mesh_AutoRemeshCmd splits the quads, loads the triangles as
// DBT_REMESH_FACE records and finds the regions by angle. Mesh_EditRegionsCmd can then move an
// element to a neighbouring region, and Mesh_RemeshRegionsCmd meshes the result; both refuse to
// run without face records. A successful build colours the active view by layer, and a successful
// meshing turns it back to the elements' own colours.
constexpr int32_t DLG_EDIT_REGIONS = 292;
constexpr int32_t TITLE_REGION_SELECT = 22176, TITLE_REGION_OPTIONS = 21657, LABEL_TOLERANCE = 21677,
                  ASK_FREE_EDGES = 15114, MSG_REGION_NO_REGIONS = 11239, MSG_NOT_ADJACENT = 10795;
constexpr int32_t IDC_REGION_MOVE = 11131, IDC_TARGET = 11132;
constexpr int32_t LIST = 1;
constexpr int32_t TITLE_OPTIONS = 21657, LABEL_REMESH_SIZE = 21659;

}  // namespace

// Touches the active view alone and does nothing when there is none or it cannot be read. The
// quick style is applied only once the record has been written.
void Remesh_SetElementColourSource(uint8_t source)
{
    // The element item's colour mode (byte 661 of the view record): 0 own colour, 2 layer colour.
    constexpr size_t ELEMENT_COLOUR_ITEM = 661 - offsetof(ViewRecord, item_color_mode);
    const int32_t view = Db_Header()->activeId[DBT_VIEW];
    ViewRecord r;
    if (view <= 0 || !View_ReadRecord(view, &r)) return;
    // The index is 661 less the array's own offset: an array starting at 600 would give item 61.
    // That holds only for entries one byte wide.
    r.item_color_mode[ELEMENT_COLOUR_ITEM] = source;
    if (View_WriteRecord(view, &r)) View_QuickStyle(VIEW_QUICK_SOLID);
}

bool Mesh_AutoRemeshCmd(HWND parent)
{
    // Clears the old regions along with the scratch lists, so even a build cancelled at the
    // selection leaves no regions behind.
    for (int32_t type : {DBT_REMESH_FACE, DBT_ID_BITS, DBT_ID_ORDER, 74}) Db_DeleteAllSets(type);
    if (Dlg_SelectEntities(parent, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_ELEMENT), DBT_ELEMENT,
                           TITLE_REGION_SELECT, DBT_ID_RANGES, LIST, 1, DBT_ID_BITS, LIST, 1, 1) < 1)
        return false;
    double tolerance = 15.0;
    // From here each step runs only while ok holds, so a refusal or failure falls through to the
    // cleanup at the end instead of returning early.
    bool ok = Dlg_EnterRealInRange(parent, TITLE_REGION_OPTIONS, LABEL_TOLERANCE, 1.0, 25.0, &tolerance);
    // The split triangles join the selection.
    ok = ok && Elem_SplitQuads(parent, LIST, LIST, true);
    int32_t freeEdges = 0;
    // Has to follow the split, because a face record is used with three neighbours, one for each
    // side of a triangle.
    ok = ok && Remesh_LoadFaces(LIST, &freeEdges);
    if (ok && freeEdges > 0 && Msg_Ask(MB_YESNO, ASK_FREE_EDGES) != 1) ok = false;
    // Only a negative result counts as failure; the tolerance is the angle entered above, between
    // 1 and 25 with 15 offered.
    ok = ok && Remesh_FindRegions(tolerance, 5.0) >= 0;
    if (ok) Remesh_SetElementColourSource(2);
    // The scratch lists go either way. The face records stay on success, since they are what the
    // edit and mesh commands look for.
    for (int32_t type : {DBT_ID_BITS, DBT_ID_ORDER, 74}) Db_DeleteAllSets(type);
    if (!ok) Db_DeleteAllSets(DBT_REMESH_FACE);
    return ok;
}

namespace {

// On OK, moves one element into the region of another. Both ids must be valid and different, and
// the move must lead into an adjoining region; otherwise the dialog stays open for another try.
intptr_t EditRegionProcImpl(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Dlg_InitPlacement(dlg, 0, 0); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            int32_t move = 0, target = 0;
            char name[21];
            Entities_TypeName(DBT_ELEMENT, name);
            if (Dlg_GetEntityId(0, DBT_ELEMENT, SET_MAIN, dlg, IDC_REGION_MOVE, &move) &&
                Dlg_GetEntityId(0, DBT_ELEMENT, SET_MAIN, dlg, IDC_TARGET, &target)) {
                RemeshFaceRecord f, g;
                ElementRecord te;
                // Face and element records share the element's number, so k1 and k2 read the two
                // faces and k3 the target's element.
                int32_t k1 = move, k2 = target, k3 = target;
                if (move == target) {
                    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SAME_TWICE, name);
                    Win_SetFocus(Win_GetDlgItem(dlg, IDC_REGION_MOVE));
                } else if (Db_Read(k1, &f) && Db_Read(k2, &g) && Db_Read(k3, &te)) {
                    bool adjacent = false;
                    // Adjacent means that a neighbour of the moved element lies on the target's
                    // layer, not that the two elements touch. With neighbours 7, 9 and 0 and a
                    // target on layer 3, the move passes if 7 or 9 is on layer 3; the 0 is
                    // skipped.
                    for (int32_t k = 0; k < 3 && !adjacent; k++) {
                        ElementRecord ne;
                        int32_t nk = f.neighbour[k];
                        adjacent = nk > 0 && Db_Read(nk, &ne) && ne.layer == te.layer;
                    }
                    if (!adjacent) {
                        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_ADJACENT, name, static_cast<long>(move), name,
                                  static_cast<long>(target));
                        Win_SetFocus(Win_GetDlgItem(dlg, IDC_TARGET));
                    } else {
                        // Region and layer must change together: the layer carries the region's
                        // colour and is what the neighbour test compares at the next move. The
                        // element is written only after its face was.
                        f.region = g.region;
                        ElementRecord me;
                        int32_t mk = move;
                        if (Remesh_WriteFace(f) && Db_Read(mk, &me)) {
                            me.layer = te.layer;
                            Db_Write(mk, &me);
                        }
                        Win_EndDialog(dlg, IDOK);
                    }
                }
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

intptr_t Remesh_EditRegionProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) { return EditRegionProcImpl(dlg, msg, w, l); }

bool Mesh_EditRegionsCmd(HWND parent)
{
    // Seeking at or after id 1's predecessor, 0, finds the first face record of the set; an
    // invalid id means there are no regions to edit.
    if (!Id_IsValid(Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1))) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REGION_NO_REGIONS);
        return false;
    }
    return Dlg_Modal(parent, DLG_EDIT_REGIONS, Remesh_EditRegionProc) == IDOK;
}

bool Mesh_RemeshRegionsCmd(HWND parent)
{
    if (!Id_IsValid(Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1))) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REGION_NO_REGIONS);
        return false;
    }
    // The computed size is only the value offered, and the lower limit of 1e-15 keeps zero and
    // negative sizes out.
    double h = Remesh_DefaultMeshSize();
    if (!Dlg_EnterRealInRange(parent, TITLE_OPTIONS, LABEL_REMESH_SIZE, 1e-15, 9.99e30, &h)) return false;
    // Saved before the dialog and put back on success and failure alike, so that no current
    // pointer to the local options outlives this function.
    BoundaryMeshOptions* const current = Mesh_CurrentBoundaryOptions();
    BoundaryMeshOptions options{};
    bool ok = Mesh_BoundaryMeshDialog(parent, &options, 2, 0, true, false, nullptr);
    int32_t failed = 0;
    ok = ok && Remesh_MeshRegions(parent, h, &options, &failed);
    // After a failure the layer colours stay, as the regions are still there to be edited or
    // meshed again.
    if (ok) Remesh_SetElementColourSource(0);
    Mesh_SetCurrentBoundaryOptions(current);
    return ok;
}
