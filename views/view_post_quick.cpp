// Quick post-processing commands (Post No Deformation ... Post Prev Vector, group toggle).
#include "views/view_post_quick.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "results/output_store.h"
#include "views/anim_store.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

namespace {

// Carries out one-step post-processing commands that change view records without a dialog. Each
// command hands Walk a change function; Walk reads a view's record, lets the function edit it and
// writes it back, for slot 0 and, with All Views, the slots after it. If no change was refused and
// a view window exists, the command then regenerates the pictures. The style commands fill in an
// unset output set or vector before checking that the data exists.
constexpr int32_t VIEW_PREFERRED_CONTOUR = 7033, VIEW_FALLBACK_CONTOUR = 60031, VIEW_FIRST_CONTOUR = 6000;

int32_t ActiveOutputSet() { return Db_Header()->activeId[DBT_OUTPUT_SET]; }

bool QuickSetExists(int32_t set)
{
    return set >= ID_MIN && set <= ID_MAX && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set);
}
bool VectorExists(int32_t set, int32_t vector)
{
    // The range tests come first, so the store is not asked about an ID outside ID_MIN to ID_MAX.
    return QuickSetExists(set) && vector >= ID_MIN && vector <= ID_MAX && Out_VectorExists(set, vector);
}

void PrintFailure(int32_t msg) { Msg_Print(MSGF_ERROR | MSGF_BOX, msg); }

// Walks the window slots from 0 while they hold views (after slot 0 only with All Views). change
// returns false to stop the command: that view is not written and nothing is regenerated.
template <typename F> bool Walk(F change)
{
    const int32_t count = View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        if (slot > 0 && !View_AllViews()) break;
        const int32_t id = View_IdOfSlot(slot);
        ViewRecord v;
        if (!View_ReadRecord(id, &v)) continue;
        // A refusal does not undo the slots already written; it ends the walk and keeps the caller
        // from regenerating.
        if (!change(slot, &v)) return false;
        View_WriteRecord(id, &v);
    }
    return count > 0;
}

void Regenerate(bool all)
{
    if (all) View_Regenerate(0, View_AllViews(), true, true, true, true, true, true);
    else View_Regenerate(0, View_AllViews(), false, true, true, false, true, true);
}

}  // namespace

int32_t View_DefaultContourVector(int32_t outputSet)
{
    if (!QuickSetExists(outputSet)) return 0;
    if (Out_VectorExists(outputSet, VIEW_PREFERRED_CONTOUR)) return VIEW_PREFERRED_CONTOUR;
    if (Out_VectorExists(outputSet, VIEW_FALLBACK_CONTOUR)) return VIEW_FALLBACK_CONTOUR;
    // The first vector from 6000 upward is the last resort. A "none" ID becomes 0, the same result
    // as for an output set that does not exist.
    const int32_t first = Out_FirstVectorFrom(outputSet, VIEW_FIRST_CONTOUR);
    return Id_IsNone(first) ? 0 : first;
}

void View_SetDeformedStyle(int32_t style)
{
    const bool ok = Walk([&](int32_t slot, ViewRecord* v) {
        if (style != DEFORM_STYLE_NONE) {
            if (v->output_set == 0) v->output_set = ActiveOutputSet();
            // Zero means not chosen yet: a view with set 0 and vector 0 ends up with the active
            // set and vector 1. Switching the deformed style off skips this, as it needs no data.
            if (v->deform_vector == 0) v->deform_vector = 1;
            if (!VectorExists(v->output_set, v->deform_vector)) {
                // the replacements are kept with the view even when its data is missing
                View_WriteRecord(View_IdOfSlot(slot), v);
                PrintFailure(VIEW_MSG_NO_POST_DATA);
                return false;
            }
        }
        v->deform_style = style;
        const bool animated = style == DEFORM_STYLE_ANIMATE || style == DEFORM_STYLE_ANIMATE_MULTISET;
        Anim_SetGlFrames(View_WindowOfSlot(slot), animated && View_Settings().RenRotAnim && v->render_mode != 0);
        return true;
    });
    if (ok) Regenerate(false);
}

void View_SetContourStyle(int32_t style)
{
    const bool ok = Walk([&](int32_t slot, ViewRecord* v) {
        if (style != CONTOUR_STYLE_NONE) {
            // The default vector is used only when set and vector are both unset; a view with a
            // vector but no set keeps the vector and gets the active set.
            if (v->output_set == 0 && v->contour_vector == 0) {
                v->output_set = ActiveOutputSet();
                v->contour_vector = View_DefaultContourVector(v->output_set);
            } else if (v->output_set == 0) {
                v->output_set = ActiveOutputSet();
            }
            if (!VectorExists(v->output_set, v->contour_vector)) {
                View_WriteRecord(View_IdOfSlot(slot), v);
                PrintFailure(VIEW_MSG_NO_POST_DATA);
                return false;
            }
        }
        v->contour_style = style;
        return true;
    });
    if (ok) Regenerate(false);
}

void View_StepOutput(int32_t setStep, int32_t vectorStep)
{
    const bool ok = Walk([&](int32_t, ViewRecord* v) {
        int32_t set = v->output_set, vector = v->contour_vector;
        if (setStep != 0) {
            set = Db_NextId(0, DBT_OUTPUT_SET, setStep > 0 ? DB_SEEK_NEXT : DB_SEEK_PREV, SET_MAIN, set, 1);
            if (set < ID_MIN || set > ID_MAX) {
                PrintFailure(VIEW_MSG_NO_REQUESTED);
                return false;
            }
        }
        if (vectorStep != 0) {
            // Looked up in the set just stepped to, so stepping both moves on from the old vector
            // ID within the new set.
            if (set != 0)
                vector = Db_NextId(0, DBT_OUTPUT_VECTOR, vectorStep > 0 ? DB_SEEK_NEXT : DB_SEEK_PREV, set, vector, 1);
            if (vector < ID_MIN || vector > ID_MAX) {
                PrintFailure(VIEW_MSG_NO_REQUESTED);
                return false;
            }
        }
        // Stored after both lookups, so a failed vector step does not leave a new set behind.
        v->output_set = set;
        v->contour_vector = vector;
        return true;
    });
    if (ok) Regenerate(false);
}

void View_ToggleActiveGroup()
{
    if (View_WindowCount() <= 0) return;
    ViewRecord active;
    if (!View_ReadRecord(View_IdOfSlot(0), &active)) return;
    // Slot 0 decides for every view walked, so views that differed end up alike. Group 7 there
    // gives 0, and the next call gives -1, not 7 again.
    const int32_t group = active.group != 0 ? 0 : -1;
    if (Walk([&](int32_t, ViewRecord* v) {
            v->group = group;
            return true;
        }))
        Regenerate(true);
}
