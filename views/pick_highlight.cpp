// The pre-highlight of the entity under the cursor and the node and element pick filters.
#include "views/pick_highlight.h"

#include "input/select_entities.h"

#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "views/pick_feedback.h"
#include "views/pick_field.h"
#include "views/pick_hit.h"
#include "views/pick_nearest.h"
#include "loads/loads/load_kinds.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "core/link_anchor.h"

namespace {

constexpr int32_t DBT_FREE_EDGES = 65, DBT_FREE_FACES = 66;
constexpr int32_t STR_NO_DOF = 24102, STR_NO_LOAD_TYPE = 24103;
constexpr int32_t ALL_SETS = 14001, IN_SET = 14002, DOF_FIRST = 13001, SET_COMBO = 19511;
// The five buttons from ANY_LOAD to OUTSIDE stand in the order of magnitudeMode 0 to 4, so their
// IDs must stay consecutive.
constexpr int32_t ANY_LOAD = 14101, OUTSIDE = 14105, MIN_LABEL = 17000, MAX_LABEL = 17001, MIN_FIELD = 10501,
                  MAX_FIELD = 10502;

// Shared by the highlight pass and both filter dialogs. The default settings take all sets and all
// six degrees of freedom, with no magnitude limit; a null hook falls back to the behaviour its
// user codes for it.
struct HighlightState {
    uint8_t running = 0;
    uint8_t freeEdge = 0, freeFace = 0, constraint = 0, load = 0;
    int32_t candidateId = 0;
    PickFilterSettings filters{1, 0, {1, 1, 1, 1, 1, 1}, 1, 0, DBT_NODE, 0, 0, 0, 0};
    bool (*trackPick)() = nullptr;
    void (*paint)() = nullptr;
    void (*quickInfoTimer)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = nullptr;
};
HighlightState s_hl;

// A highlight counts only when type, set and ID are all nonzero; a partly filled triple is treated
// as none.
bool Complete(int32_t type, int32_t set, int32_t id) { return type != 0 && set != 0 && id != 0; }

void LogChange(int32_t record, int32_t type, int32_t set, int32_t id)
{
    DbChangeEntry e{type, set, id, 0, {0, 0, 0}};
    Db_Write(record, &e);
}

// The message stays in the queue (PM_NOREMOVE), so the view still receives it. The answer only
// tells the caller that its result is already out of date.
bool NewerMouseMove(HWND view)
{
    MSG m;
    return view != 0 && Win_PeekMessage(&m, view, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
}

// Every ID of the sets of a type to walk: the chosen one, or all in ascending order.
template <typename Visit> void ForEachSet(int32_t setType, bool all, int32_t chosen, Visit visit)
{
    if (!all) {
        if (chosen > 0) visit(chosen);
        return;
    }
    for (int32_t s : Db_Ids(setType)) visit(s);
}

template <typename Record, typename Visit> void ForEachRecord(int32_t type, int32_t set, Visit visit)
{
    for (int32_t id : Db_Ids(type, set)) {
        Record r{};
        int32_t key = id;
        if (Db_ReadAs(type, key, &r, set)) visit(id, r);
    }
}

}  // namespace

PickFilterSettings& Pick_Filters() { return s_hl.filters; }
void Pick_SetTrackPickReader(bool (*reader)()) { s_hl.trackPick = reader; }
void Pick_SetHighlightPaint(void (*paint)()) { s_hl.paint = paint; }
void Pick_SetQuickInfoTimer(void (*start)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))
{
    s_hl.quickInfoTimer = start;
}
void Pick_SetFreeEdgeFilter(bool on) { s_hl.freeEdge = on ? 1 : 0; }
void Pick_SetFreeFaceFilter(bool on) { s_hl.freeFace = on ? 1 : 0; }

void Pick_FilterFlags(bool* freeEdge, bool* freeFace, bool* constraint, bool* load)
{
    *freeEdge = s_hl.freeEdge != 0;
    *freeFace = s_hl.freeFace != 0;
    *constraint = s_hl.constraint != 0;
    *load = s_hl.load != 0;
}

// Works out the new highlight in one of four ways (reset, candidate list, hover pass, button
// down), then logs and paints only if it differs from the one saved on entry. The hover pass
// writes its result into the shared cursor record, so each exit after it must leave that record
// either restored or updated.
void Pick_HighlightUnderCursor(HWND view, UINT msg, WPARAM keys, LPARAM l, bool reset)
{
    const bool track = s_hl.trackPick == nullptr || s_hl.trackPick();
    // The running flag turns away a call that arrives while a pass is still working, for example
    // out of the paint, so two passes cannot mix their changes to the cursor record. Each return
    // below this point has to clear it.
    if (!track || s_hl.running) return;
    s_hl.running = 1;
    PickCursor& c = Pick_Cursor();
    const int32_t oldType = c.highlightType, oldSet = c.highlightSet, oldId = c.highlightId;
    int32_t newType = 0, newSet = 0, newId = 0;
    bool decided = true;
    if (reset) {
        // nothing highlighted
    } else if (Pick_Mode() != PICK_NORMAL && msg == 0) {
        newType = Pick_CandidateHighlightType();
        newSet = SET_MAIN;
        newId = s_hl.candidateId;
    } else if ((keys & 0x0013) == 0) {  // no left, right or middle button down
        HWND focus = Pick_RememberedFocus();
        if (Shell_CommandRunning() && (focus == 0 || !Win_IsWindowVisible(focus))) {
            // the focused window is gone: nothing highlighted
        } else {
            Pick_OnMouseMove(view, keys, l);
            // Cleared first, so that zeros after the hover pass mean that it found nothing, not
            // that the old highlight was found again.
            c.highlightType = c.highlightSet = c.highlightId = 0;
            Pick_IntoDialogField(true, 0, true);
            // The cursor has moved on during the search: put the old highlight back and leave the
            // work to the pass for the newer move. Nothing is logged or painted for the stale
            // position.
            if (NewerMouseMove(view)) {
                c.highlightType = oldType;
                c.highlightSet = oldSet;
                c.highlightId = oldId;
                s_hl.running = 0;
                return;
            }
            newType = c.highlightType;
            newSet = c.highlightSet;
            newId = c.highlightId;
            if (!Complete(newType, newSet, newId)) {  // nothing found: the highlight stays
                newType = oldType;
                newSet = oldSet;
                newId = oldId;
            }
        }
    } else {
        decided = false;  // a button is down: nothing changes
    }
    // Compared with the values saved on entry, because the cursor record may already hold the
    // result of the hover pass.
    if (decided && (newType != oldType || newSet != oldSet || newId != oldId)) {
        // The old entity is logged so that it loses its highlight, the new one so that it gains
        // it. With both present they become records 1 and 2; with only a new one it becomes record
        // 1, leaving no gap.
        int32_t record = 1;
        if (Complete(oldType, oldSet, oldId)) LogChange(record++, oldType, oldSet, oldId);
        if (Complete(newType, newSet, newId)) LogChange(record, newType, newSet, newId);
        // An incomplete triple is stored as three zeros, so the next pass does not start from a
        // half-filled highlight.
        c.highlightType = Complete(newType, newSet, newId) ? newType : 0;
        c.highlightSet = Complete(newType, newSet, newId) ? newSet : 0;
        c.highlightId = Complete(newType, newSet, newId) ? newId : 0;
        // Going from nothing to an incomplete triple also counts as a difference, but there is no
        // entity to redraw.
        if (Complete(oldType, oldSet, oldId) || Complete(newType, newSet, newId)) {
            if (s_hl.paint != nullptr) s_hl.paint();
            else View_PaintNow(0, false, 2);
            // Quick info is only for an idle program with an entity type chosen. The hook gets
            // zeros for type, set and ID when the highlight has just gone.
            if (!Shell_CommandRunning() && Pick_QuickInfoType() != 0 && !reset && s_hl.quickInfoTimer != nullptr)
                s_hl.quickInfoTimer(c.px, c.py, c.viewId, c.highlightType, c.highlightSet, c.highlightId);
        }
    } else if (decided) {
        // Needed after a hover pass that found nothing, since the record was cleared before it
        // while the highlight on the screen stays.
        c.highlightType = oldType;
        c.highlightSet = oldSet;
        c.highlightId = oldId;
    }
    s_hl.running = 0;
}

// The row's text must begin with the entity ID: atoi stops at the first character after the
// digits, so a row "125 ..." gives 125. No selected row leaves the ID 0 and so removes the
// highlight.
void Pick_HighlightCandidate(HWND listDialog)
{
    int32_t id = 0;
    HWND list = Win_GetDlgItem(listDialog, 18500);
    const LRESULT sel = list != 0 ? Win_SendMessage(list, LB_GETCURSEL, 0, 0) : -1;
    char text[32] = "";
    if (sel >= 0 && Win_SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text)) > 0)
        id = std::atoi(text);
    s_hl.candidateId = id;
    Pick_HighlightUnderCursor(View_ActiveWindow(), 0, 0, 0, false);
}

// The limits are inclusive for modes 1 to 3 and exclusive for 4. With minimum 10 and maximum 50,
// mode 3 passes 10 and 50, while mode 4 passes 9 and 51 but not 10. Mode 1 compares with the
// maximum and mode 2 with the minimum, matching the fields the dialog enables.
bool Pick_LoadMagnitudeFilter(double value)
{
    const PickFilterSettings& f = s_hl.filters;
    switch (f.magnitudeMode) {
    case 0: return true;
    case 1: return value >= f.maximum;
    case 2: return value <= f.minimum;
    case 3: return value >= f.minimum && value <= f.maximum;
    case 4: return value < f.minimum || value > f.maximum;
    default: return false;
    }
}

// Only one kind of filter is applied: load goes before constraint, and constraint before the free
// edges and faces. When a filter applies but no entity matches, the result is true with a nonzero
// but empty list, so Pick_Element then rejects each element; that differs from *list 0, which
// rejects none.
bool Pick_BuildFilterList(int32_t entityType, int32_t viewId, bool freeEdge, bool freeFace, bool constraint, bool load,
                          int32_t* list)
{
    *list = 0;
    if (!freeEdge && !freeFace && !constraint && !load) return true;
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, PICK_SET_RESULT);
    const int32_t bits = Id_IsNone(set) ? PICK_SET_RESULT + 1 : set;
    // Emptied before filling, so that IDs from an earlier list do not pass this filter.
    Db_DeleteSet(DBT_ID_BITS, bits);
    const PickFilterSettings& f = s_hl.filters;
    if (load) {
        const int32_t code = f.loadType;
        ForEachSet(DBT_LOAD_SET, f.loadAllSets != 0, f.loadSet, [&](int32_t ls) {
            // The temperature kinds have record types of their own, in which the record's ID is
            // itself the node or element ID. The other kinds name their entity inside the load
            // record.
            if (code == 9 || code == 43) {
                ForEachRecord<TemperatureRecord>(code == 9 ? DBT_NODAL_TEMP : DBT_ELEM_TEMP, ls,
                                                 [&](int32_t id, const TemperatureRecord& t) {
                                                     if (Pick_LoadMagnitudeFilter(t.temperature))
                                                         IdList_Add(DBT_ID_BITS, bits, id);
                                                 });
                return;
            }
            const bool vector = code >= 1 && code <= 8;
            const bool scalar = code == 10 || code == 11 || (code >= 13 && code <= 22) || code == 41 || code == 42 ||
                                (code >= 44 && code <= 47);
            // A kind in neither group has no magnitude to compare and adds nothing.
            if (!vector && !scalar) return;
            ForEachRecord<LoadRecord>(DBT_LOAD, ls, [&](int32_t, const LoadRecord& r) {
                if (r.kind != code) return;
                double m = r.value[0];
                // A vector load is measured by its length over the components that are on: 3 and 4
                // with the third off give 5. A scalar load uses its first value with its sign.
                if (vector) {
                    double s = 0;
                    for (int k = 0; k < 3; k++)
                        if (LoadRec_ComponentOn(r, k)) s += r.value[k] * r.value[k];
                    m = std::sqrt(s);
                }
                if (Pick_LoadMagnitudeFilter(m)) IdList_Add(DBT_ID_BITS, bits, r.entity);
            });
        });
    } else if (constraint) {
        ForEachSet(DBT_CONSTRAINT_SET, f.constraintAllSets != 0, f.constraintSet, [&](int32_t cs) {
            ForEachRecord<NodalConstraintRecord>(DBT_CONSTRAINT, cs, [&](int32_t id, const NodalConstraintRecord& r) {
                // One degree of freedom that is both constrained and ticked is enough. With 0 and
                // 2 ticked, a node held only in 2 passes.
                for (int k = 0; k < 6; k++)
                    if (r.dof[k] && f.dof[k]) {
                        IdList_Add(DBT_ID_BITS, bits, id);
                        break;
                    }
            });
        });
    } else {
        // Free edges and faces are stored under the view's ID as their set. Looking for the first
        // ID of that set tells whether the view has any.
        const bool edges = freeEdge && Db_NextId(0, DBT_FREE_EDGES, DB_SEEK_AT_OR_AFTER, viewId, ID_MIN, 1) <= ID_MAX;
        const bool faces = freeFace && Db_NextId(0, DBT_FREE_FACES, DB_SEEK_AT_OR_AFTER, viewId, ID_MIN, 1) <= ID_MAX;
        // Here *list is still 0, so the caller must look at the return value to tell this from
        // having no filter. If only one of the two kinds has records, that one is used alone.
        if (!edges && !faces) return false;
        if (edges)
            ForEachRecord<FreeEdgeRecord>(DBT_FREE_EDGES, viewId, [&](int32_t, const FreeEdgeRecord& r) {
                if (entityType == DBT_NODE) {
                    if (r.node[0] > 0) IdList_Add(DBT_ID_BITS, bits, r.node[0]);
                    if (r.node[1] > 0) IdList_Add(DBT_ID_BITS, bits, r.node[1]);
                } else if (r.element > 0) {
                    IdList_Add(DBT_ID_BITS, bits, r.element);
                }
            });
        if (faces)
            ForEachRecord<FreeFaceRecord>(DBT_FREE_FACES, viewId, [&](int32_t, const FreeFaceRecord& r) {
                if (entityType != DBT_NODE) {
                    if (r.element > 0) IdList_Add(DBT_ID_BITS, bits, r.element);
                    return;
                }
                // The record names only the element and a face number, so the nodes come from the
                // element's slots for that face. An element that cannot be read, or a face number
                // its topology lacks, adds nothing.
                ElementRecord e;
                int32_t key = r.element;
                if (!Db_Read(key, &e)) return;
                int32_t slots[4];
                const int32_t n = Pick_ElementFaceSlots(e.topology, r.face, slots);
                for (int32_t i = 0; i < n; i++)
                    if (slots[i] >= 0 && slots[i] < ELEM_NODE_SLOTS && e.node[slots[i]] > 0)
                        IdList_Add(DBT_ID_BITS, bits, e.node[slots[i]]);
            });
    }
    *list = bits;
    return true;
}

void Pick_SetConstraintFilter(HWND dlg, bool on)
{
    s_hl.constraint = on ? 1 : 0;
    // Anything but OK turns the filter off again, so the flag is never left on after a cancelled
    // dialog. Turning it off opens no dialog, which lets the reset pass a null window.
    if (on && Dlg_Modal(dlg, 342, Pick_ConstraintFilterProc) != IDOK) s_hl.constraint = 0;
}

void Pick_SetLoadFilter(HWND dlg, int32_t entityType, bool on)
{
    s_hl.load = on ? 1 : 0;
    if (!on) return;
    // Set before the dialog opens, because its WM_INITDIALOG chooses the list of load kinds by it.
    s_hl.filters.loadEntityType = entityType;
    if (Dlg_Modal(dlg, 343, Pick_LoadFilterProc) != IDOK) s_hl.load = 0;
}

intptr_t Pick_ConstraintFilterProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    PickFilterSettings& f = s_hl.filters;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        Win_CheckDlgButton(dlg, f.constraintAllSets ? ALL_SETS : IN_SET, 1);
        // All six boxes start ticked whatever was chosen last time; only the choice between all
        // sets and one set is carried over.
        for (int32_t k = 0; k < 6; k++) Win_CheckDlgButton(dlg, DOF_FIRST + k, 1);
        Dlg_FillEntityCombo(dlg, SET_COMBO, DBT_CONSTRAINT_SET);
        Dlg_Enable(dlg, SET_COMBO, !f.constraintAllSets);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == ALL_SETS || id == IN_SET) {
            Dlg_Enable(dlg, SET_COMBO, Win_IsDlgButtonChecked(dlg, IN_SET));
            return 1;
        }
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        if (id != IDOK) return 0;
        f.constraintAllSets = Win_IsDlgButtonChecked(dlg, IN_SET) ? 0 : 1;
        // Returning without Win_EndDialog keeps the dialog open, so the user can correct the
        // entry. The check for no ticked box below works the same way.
        if (!f.constraintAllSets && !Dlg_GetEntityId(0, DBT_CONSTRAINT_SET, SET_MAIN, dlg, SET_COMBO, &f.constraintSet))
            return 1;
        bool any = false;
        for (int32_t k = 0; k < 6; k++) {
            f.dof[k] = Win_IsDlgButtonChecked(dlg, DOF_FIRST + k) ? 1 : 0;
            any = any || f.dof[k];
        }
        if (!any) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, STR_NO_DOF);
            return 1;
        }
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    default: return 0;
    }
}

// Below needs only the minimum, above only the maximum, between and outside need both. This must
// agree with Pick_LoadMagnitudeFilter and with the fields read on OK.
void Pick_EnableLoadFilterFields(HWND dlg)
{
    const bool inSet = Win_IsDlgButtonChecked(dlg, IN_SET);
    const bool above = Win_IsDlgButtonChecked(dlg, ANY_LOAD + 1), below = Win_IsDlgButtonChecked(dlg, ANY_LOAD + 2),
               between = Win_IsDlgButtonChecked(dlg, ANY_LOAD + 3), outside = Win_IsDlgButtonChecked(dlg, OUTSIDE);
    Dlg_Enable(dlg, SET_COMBO, inSet);
    Dlg_Enable(dlg, MIN_LABEL, below || between || outside);
    Dlg_Enable(dlg, MIN_FIELD, below || between || outside);
    Dlg_Enable(dlg, MAX_LABEL, above || between || outside);
    Dlg_Enable(dlg, MAX_FIELD, above || between || outside);
}

intptr_t Pick_LoadFilterProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    PickFilterSettings& f = s_hl.filters;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        Win_CheckDlgButton(dlg, f.loadAllSets ? ALL_SETS : IN_SET, 1);
        Win_CheckDlgButton(dlg, ANY_LOAD, 1);
        Dlg_FillEntityCombo(dlg, SET_COMBO, DBT_LOAD_SET);
        Load_FillKindList(dlg, f.loadEntityType == DBT_ELEMENT ? DBT_ELEMENT : DBT_NODE, 0, nullptr);
        // Has to follow the ticking of the buttons, since it reads them to decide which fields are
        // enabled.
        Pick_EnableLoadFilterFields(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == ALL_SETS || id == IN_SET || (id >= ANY_LOAD && id <= OUTSIDE)) {
            Pick_EnableLoadFilterFields(dlg);
            return 1;
        }
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        if (id != IDOK) return 0;
        f.loadAllSets = Win_IsDlgButtonChecked(dlg, IN_SET) ? 0 : 1;
        if (!f.loadAllSets && !Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, SET_COMBO, &f.loadSet)) return 1;
        const int32_t type = Load_SelectedKind(dlg);
        // The kind list also holds separator rows, which can be selected but are no load kind.
        if (type < 0 || type == LOAD_KIND_SEPARATOR) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, STR_NO_LOAD_TYPE);
            Dlg_RequestFocus(dlg, LOAD_KIND_LIST);
            return 1;
        }
        f.loadType = type;
        f.magnitudeMode = static_cast<uint8_t>(Dlg_GetRadio(dlg, ANY_LOAD, OUTSIDE, 0));
        switch (f.magnitudeMode) {
        case 1:
            if (!Dlg_GetReal(dlg, MAX_FIELD, &f.maximum)) return 1;
            break;
        case 2:
            if (!Dlg_GetReal(dlg, MIN_FIELD, &f.minimum)) return 1;
            break;
        case 3:
        case 4:
            if (!Dlg_GetReal(dlg, MIN_FIELD, &f.minimum)) return 1;
            // The minimum just read is the lower bound here, so the two limits cannot be reversed:
            // after a minimum of 10, a maximum of 5 is refused.
            if (!Dlg_GetRealInRange(f.minimum, 9.99e30, dlg, MAX_FIELD, &f.maximum)) return 1;
            break;
        default: break;
        }
        Win_EndDialog(dlg, IDOK);
        return 1;
    }
    default: return 0;
    }
}

// Puts flags, settings and candidate back to their defaults but keeps the three hooks, which are
// installed from outside and would otherwise be lost.
void Pick_HighlightReset()
{
    auto track = s_hl.trackPick;
    auto paint = s_hl.paint;
    auto timer = s_hl.quickInfoTimer;
    s_hl = HighlightState{};
    s_hl.trackPick = track;
    s_hl.paint = paint;
    s_hl.quickInfoTimer = timer;
}

namespace {

// A selection dialog turns the filters off as it ends: installed wherever the filters are linked.
void ResetPickFilters()
{
    Pick_SetFreeEdgeFilter(false);
    Pick_SetFreeFaceFilter(false);
    Pick_SetConstraintFilter(0, false);
    Pick_SetLoadFilter(0, DBT_NODE, false);
}

// The constructor registers the reset during static initialisation, so no start-up code has to
// call for it.
struct PickFilterResetInstaller {
    PickFilterResetInstaller() { Sel_SetPickFilterReset(ResetPickFilters); }
} s_pickFilterResetInstaller;

}  // namespace

TARKO_LINK_ANCHOR(PickFilterReset)
