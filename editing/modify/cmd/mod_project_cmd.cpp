// Modify Project: points or nodes onto a curve or a surface, and nodes onto a solid or a set of
// engine faces with smoothing passes between the projections (also the boundary mesher's call).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/msg/progress.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "editing/modify/mod_move.h"
#include "editing/modify/mod_project.h"
#include "editing/modify/mod_project_internal.h"
#include "editing/modify/cmd/mod_project_cmd.h"
#include "editing/select_method.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "mesh/mesh_smooth.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "views/view_caches.h"
#include "geometry/cmd/curve_cmd.h"

namespace {

// Moves points or nodes onto a curve, a surface, a solid or a set of engine faces. From the menu,
// a command gathers ids into a numbered list, resolves the target, wraps the projection in a
// function from old to new position and lets ModProject_Each apply it to that list. The solid
// command can also run on a caller's lists; from the menu it borrows free list numbers and shares
// its options with the dialog through g_project. Scope objects clear the temporary lists on the
// way out, whether the command finishes or is cancelled.
constexpr int32_t PROMPT_ONTO_CURVE = 20984, TITLE_CURVE = 20985, PROMPT_ONTO_SURFACE = 21073, TITLE_SURFACE = 21074,
                  PROMPT_ONTO_SOLID = 22791, PROMPT_PROJECT_SURFACES = 22794;
constexpr int32_t IDD_PROJECT_ONTO = 437, IDC_ONTO_SOLID = 14001, IDC_ONTO_SURFACES = 14002, IDC_PROJECT_SOLID = 11275,
                  IDC_SMOOTH = 13001, IDC_ITERATIONS = 11001;

int32_t s_lastSurface = 0;  // the surface the last projection went onto
int32_t s_lastSolid = 0;    // the solid the solid commands last used

// Filled by the dialog and read by Mod_ProjectOntoSolidCmd. solid starts as a record id and is
// later overwritten with the engine's body handle. passes counts only while smooth is nonzero.
struct ProjectOntoOptions {
    int32_t solid;  // 0: onto the surfaces of surfaceSet
    int32_t surfaceSet;
    uint8_t smooth;
    int32_t passes;
};
// Points at a local of Mod_ProjectOntoSolidCmd while its menu form runs, so it must be null again
// before that local dies.
ProjectOntoOptions* g_project = nullptr;

}  // namespace

namespace {

// Returns the number of ids picked; callers take anything below 1 as nothing selected. The bit
// list and the range list share the number set, so both must be free for use.
int32_t SelectToProject(HWND owner, int32_t type, int32_t prompt, int32_t set)
{
    // Both lists are emptied first, or ids left from an earlier selection would join the new one.
    Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteSet(DBT_ID_RANGES, set);
    return Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS, Grp_TypeToCategory(type), type, prompt,
                              DBT_ID_RANGES, set, 1, DBT_ID_BITS, set, 1, 1);
}

// The engine faces of the listed surfaces (a boundary surface by its underlying solid faces), the
// engine of the last one made current.
std::vector<int32_t> FacesOf(int32_t surfaceSet)
{
    std::vector<int32_t> faces;
    // Keeps solid faces only. A boundary entry that is itself a boundary surface is therefore
    // dropped, as the expansion goes one level deep.
    auto add = [&](int32_t id) {
        SurfaceRecord s{};
        if (!ModProject_ReadSurface(id, &s) || s.kind != SURF_SOLID_FACE) return;
        Kernel_Select(s.engineIndex);
        faces.push_back(s.faceHandle);
    };
    for (int32_t id = IdList_Next(DBT_ID_BITS, surfaceSet, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, surfaceSet, id)) {
        SurfaceRecord s{};
        if (!ModProject_ReadSurface(id, &s)) continue;
        if (s.kind != SURF_BOUNDARY) {
            add(id);
            continue;
        }
        // A boundary surface has no engine face of its own here, so its entries are resolved one
        // by one. A face listed directly and also through a boundary is added twice.
        for (int32_t e : Db_Ids(DBT_BOUNDARY_SURFACES, id)) {
            BoundarySurfaceEntry entry{};
            int32_t key = e;
            if (Db_Read(key, &entry, id)) add(entry.surface);
        }
    }
    return faces;
}

// A number counts as free when its bit list and its range list are both empty. Nothing is
// reserved: an unfilled list is found again, so a caller needing several numbers must start each
// search past the last one.
int32_t FreeBitList(int32_t from)
{
    for (int32_t set = from; set < ID_MAX; ++set)
        if (IdList_Count(DBT_ID_BITS, set, 0, false) == 0 && IdList_Count(DBT_ID_RANGES, set, 0, false) == 0)
            return set;
    return 0;
}

// The smoother's fixed-node mode without a caller's list: free faces of solid elements (0) or free
// edges of plates (-1).
int32_t SmoothKind(int32_t elementList)
{
    // The first element that can be read decides for the whole list; unreadable ids are skipped,
    // and an empty list gives -1.
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        // The solid topologies are taken as a range of codes from TOPO_TETRA4 to TOPO_BRICK20,
        // with TOPO_POINT1 ruled out by name.
        return e.topology >= TOPO_TETRA4 && e.topology != TOPO_POINT1 && e.topology <= TOPO_BRICK20 ? 0 : -1;
    }
    return -1;
}

// Writes the choices to g_project only once they are valid. Returning 1 from the OK branch without
// ending the dialog keeps it open for correction.
intptr_t ProjectOntoDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ProjectOntoOptions* o = g_project;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_CheckDlgButton(dlg, IDC_ONTO_SOLID, BST_CHECKED);
        if (s_lastSolid > 0) Dlg_SetInt(dlg, IDC_PROJECT_SOLID, s_lastSolid);
        Win_CheckDlgButton(dlg, IDC_SMOOTH, BST_CHECKED);
        Dlg_SetInt(dlg, IDC_ITERATIONS, 3);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK && o != nullptr) {
            const bool smooth = Win_IsDlgButtonChecked(dlg, IDC_SMOOTH) == BST_CHECKED;
            int32_t passes = 3;
            // The iteration count is checked only when smoothing is ticked. Otherwise passes stays
            // 3 and is ignored, because smooth is stored as 0.
            if (smooth && !Dlg_GetIntInRange(1, 25, dlg, IDC_ITERATIONS, &passes)) return 1;
            if (Win_IsDlgButtonChecked(dlg, IDC_ONTO_SURFACES) == BST_CHECKED) {
                // The surfaces are picked with the dialog out of the way; none picked returns to it.
                Win_ShowWindow(dlg, SW_HIDE);
                const int32_t picked = SelectToProject(dlg, DBT_SURFACE, PROMPT_PROJECT_SURFACES, o->surfaceSet);
                Win_ShowWindow(dlg, SW_SHOW);
                if (picked < 1) return 1;
                // Zero selects the surface mode, so it must replace any solid id held here.
                o->solid = 0;
            } else {
                int32_t solid = 0;
                if (!Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_PROJECT_SOLID, &solid)) return 1;
                // A number in range may still name no solid; the field then gets the focus back
                // and nothing is stored.
                if (!Db_RecordExists(DBT_SOLID, SET_MAIN, solid)) {
                    Dlg_FocusField(dlg, IDC_PROJECT_SOLID, 0);
                    return 1;
                }
                o->solid = solid;
                s_lastSolid = solid;
            }
            o->smooth = smooth;
            o->passes = passes;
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

}  // namespace

// Picking nothing returns true as a normal end, while a cancelled curve dialog or an unreadable
// curve returns false.
bool Mod_ProjectOntoCurveCmd(HWND owner, int32_t type)
{
    if (type != DBT_POINT && type != DBT_NODE) return false;
    // The destructor clears the selection on each return below, including the early ones.
    struct Scope {
        ~Scope() { ModProject_ClearSelection(); }
    } scope;
    if (SelectToProject(owner, type, PROMPT_ONTO_CURVE, MOD_PROJECT_LIST) < 1) return true;
    int32_t curve = 0;
    if (!Curve_LineParamsDialog(owner, TITLE_CURVE, false, false, false, &curve, nullptr, nullptr)) return false;
    CurveRecord c{};
    BsplineRecord b{};
    if (!Curve_ReadById(curve, &c, &b)) return false;
    // The curve is read once and captured by reference, so c and b must outlive the
    // ModProject_Each call.
    auto place = [&](const double at[3], double out[3]) { return Curve_NearestPoint(at, &c, &b, out); };
    ModProject_Each(type, MOD_PROJECT_LIST, place);
    View_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

bool Mod_ProjectOntoSurfaceCmd(HWND owner, int32_t type)
{
    if (type != DBT_POINT && type != DBT_NODE) return false;
    struct Scope {
        ~Scope() { ModProject_ClearSelection(); }
    } scope;
    if (SelectToProject(owner, type, PROMPT_ONTO_SURFACE, MOD_PROJECT_LIST) < 1) return true;
    const int32_t surface = Dlg_SelectEntity(owner, DBT_SURFACE, TITLE_SURFACE, 0, s_lastSurface, 0);
    SurfaceRecord s{};
    if (surface <= 0 || !ModProject_ReadSurface(surface, &s)) return false;
    // Remembered only after the record was read, so a failed pick does not become the next
    // suggestion.
    s_lastSurface = surface;
    // A solid face is evaluated by its own engine, which must be current before the first point is
    // projected.
    if (s.kind == SURF_SOLID_FACE) Kernel_Select(s.engineIndex);
    auto place = [&](const double at[3], double out[3]) { return Surf_ProjectPoint(at, 1e-8, surface, &s, out); };
    ModProject_Each(type, MOD_PROJECT_LIST, place);
    View_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}

// Alternates projection and smoothing. With solidId 0 and a caller's list, no engine is selected
// here: the face handles must belong to the engine that is current on entry.
bool Mod_ProjectOntoSolidCmd(HWND owner, int32_t type, int32_t listSet, int32_t elementSet, int32_t fixedSet,
                             int32_t solidId, int32_t faceCount, const int32_t* faceHandles, bool progress)
{
    if (type != DBT_NODE && type != DBT_POINT) return false;
    const bool menu = listSet == 0;
    ProjectOntoOptions options{solidId, 0, 1, 3};
    std::vector<int32_t> faces;
    std::vector<int32_t> scratch;
    // Locals die in reverse order, so this runs while scratch and options still exist: the
    // borrowed lists are emptied and g_project is cleared before options goes away.
    struct Scope {
        std::vector<int32_t>* lists;
        ~Scope()
        {
            for (int32_t set : *lists) {
                Db_DeleteSet(DBT_ID_BITS, set);
                Db_DeleteSet(DBT_ID_RANGES, set);
            }
            g_project = nullptr;
        }
    } scope{&scratch};
    if (menu) {
        listSet = FreeBitList(1);
        scratch.push_back(listSet);
        if (SelectToProject(owner, type, PROMPT_ONTO_SOLID, listSet) < 1) return true;
        // The search starts past listSet to keep the surfaces apart from the entities to project.
        options.surfaceSet = FreeBitList(listSet + 1);
        scratch.push_back(options.surfaceSet);
        g_project = &options;
        if (Dlg_Modal(owner, IDD_PROJECT_ONTO, ProjectOntoDlgProc) != IDOK) return false;
        if (options.solid == 0) faces = FacesOf(options.surfaceSet);
    } else {
        // A negative count is clamped to 0, giving an empty face list instead of an invalid range.
        faces.assign(faceHandles, faceHandles + std::max<int32_t>(faceCount, 0));
    }
    // Turns the record id into the body handle the engine works with and makes the owning engine
    // current.
    if (options.solid > 0) {
        SolidRecord s{};
        int32_t key = options.solid;
        if (!Db_Read(key, &s)) return false;
        Kernel_Select(s.engineIndex);
        options.solid = s.bodyHandle;
    }
    // Must follow the selections above, in FacesOf or from the solid record, since they decide
    // which engine is current.
    const SolidEngine* e = Kernel_Current();
    const int32_t body = options.solid;
    // Returns false, giving no new position, when there is no engine, the engine lacks the entry
    // or the face list is empty.
    auto place = [&](const double at[3], double out[3]) {
        if (e == nullptr) return false;
        if (body != 0) return e->projectOntoSolid != nullptr && e->projectOntoSolid(body, at, out);
        return e->projectOntoSurfaces != nullptr && !faces.empty() &&
               e->projectOntoSurfaces(static_cast<int32_t>(faces.size()), faces.data(), at, out);
    };
    const int32_t passes = options.smooth ? options.passes : 0;
    if (progress) Status_ShowProgress(true, 10 * (passes + 1));
    const int32_t count = IdList_Count(DBT_ID_BITS, listSet, 0, false);
    int32_t smoothList = elementSet;
    if (menu && passes > 0) {
        // surfaceSet stays empty when a solid was chosen, so the search begins after it to avoid
        // handing out the same number.
        smoothList = FreeBitList(options.surfaceSet + 1);
        scratch.push_back(smoothList);
    }
    // Ends on a projection, because smoothing can pull nodes off the target. With passes = 3 the
    // order is P S P S P S P; with 0 it is a single projection.
    for (int32_t pass = 0;; ++pass) {
        int32_t done = 0;
        auto step = [&](const double at[3], double out[3]) {
            const bool moved = place(at, out);
            ++done;
            // The meter moves by one step per tenth of the entities.
            if (progress && (count < 10 || done % std::max(1, count / 10) == 0))
                Status_UpdateProgress(10 * pass + std::min(10, count < 10 ? done * 10 / std::max(1, count)
                                                                          : done / std::max(1, count / 10)));
            return moved;
        };
        ModProject_Each(type, listSet, step);
        if (pass == passes) break;
        if (menu) {
            // Emptied before collecting, so the elements come from this pass alone. A caller's
            // elementSet is never rebuilt.
            Db_DeleteSet(DBT_ID_BITS, smoothList);
            Grp_CollectRelated(nullptr, DBT_NODE, DBT_ID_BITS, listSet, DBT_ID_BITS, smoothList, GRULE_ELEM_USING_NODE);
        }
        uint8_t method = 1;
        double tolerance = 1e-15;
        // The iteration count depends on the pass, so it is worked out anew each time.
        int32_t n = Mod_SmoothingIterations(pass, passes);
        Mesh_SmoothCmd(owner, smoothList, fixedSet > 0 ? fixedSet : SmoothKind(smoothList), 1, 0, &method, &tolerance,
                       &n, 0, nullptr, 0, 0, 0);
    }
    if (progress) Status_ShowProgress(false, 0);
    View_InvalidateAllCaches(false, true, true, true, true, true);
    return true;
}
