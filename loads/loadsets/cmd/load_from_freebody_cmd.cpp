// Model > Load > From Freebody...: the active view's freebody display prepared as for drawing, its
// resultant and node sums read, then stored as nodal loads of the active set by the model.
#include "loads/loadsets/cmd/load_from_output_cmd.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_from_output.h"
#include "loads/loadsets/load_sets.h"
#include "loads/loadsets/loadset_messages.h"
#include "render_gdi/post_freebody.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_windows.h"
#include "platform/win/win_dialog.h"

// The model reads the freebody options by its own names for the same places.
static_assert(static_cast<int>(LOAD_FBO_FORCES) == static_cast<int>(POST_FBO_FORCES));
static_assert(static_cast<int>(LOAD_FBO_MOMENTS) == static_cast<int>(POST_FBO_MOMENTS));
static_assert(static_cast<int>(LOAD_FBO_MIN_MAGNITUDE) == static_cast<int>(POST_FBO_MIN_MAGNITUDE));
static_assert(static_cast<int>(LOAD_FBO_COMPONENTS) == static_cast<int>(POST_FBO_COMPONENTS));
static_assert(static_cast<int>(LOAD_FBO_X) == static_cast<int>(POST_FBO_X));

namespace {

constexpr int32_t MSG_NEED_SUMMATION = 11145, MSG_RESULTANT = 15155, MSG_INDIVIDUAL = 15156;
// The same set number is used for both scratch lists of the node selection, id ranges and id bits;
// the record type keeps them apart.
constexpr int32_t LIST_SET = 1;
constexpr int32_t CATEGORY_PLAIN = 23, SELECT_RULE_NONE = 90;

bool Option(const ViewRecord& v, int32_t k) { return v.freebody_options[k] != 0; }

// The display tables of the view prepared as for drawing: the resultant about the summation
// location and the per-node table (ascending node ID). False when the view cannot be drawn.
bool ReadDisplay(int32_t viewId, ViewRecord* view, double total[6], std::vector<FreebodyNodeLoad>* nodes)
{
    const HWND window = View_ActiveWindow();
    ViewDrawState ds;
    // If drawing cannot begin, the function leaves without View_EndDraw, which belongs only to a
    // successful begin.
    if (window == 0 || View_BeginDraw(window, &ds, view, true) < 0) return false;
    bool ok = Post_PrepareViewData(&ds, view, 0);
    if (ok) {
        // The resultant and the node rows are read after this call and before View_EndDraw; keep
        // the reads between the two.
        Post_DrawNodeMarks(&ds, true);
        std::memcpy(total, Post_DrawData()->freebodyTotal, 6 * sizeof(double));
        for (int32_t node : Db_Ids(DBT_POST_ARROWS, viewId)) {
            FreebodyNodeRecord r;
            int32_t at = node;
            // A row that cannot be read is skipped, so the list may hold fewer nodes than the
            // table.
            if (!Db_Read(at, &r, viewId)) continue;
            FreebodyNodeLoad n{node, {r.force[0], r.force[1], r.force[2]}, {r.moment[0], r.moment[1], r.moment[2]}};
            nodes->push_back(n);
        }
    }
    // Also reached when the preparation failed, so that a begun drawing is closed on both paths.
    View_EndDraw(window, &ds);
    return ok;
}

}  // namespace

// Checks the set, the view and its freebody options first, then reads the display into local
// copies and stores loads from those. In interface mode it offers the resultant and the node loads
// one after the other; otherwise it goes straight to the node selection.
bool Load_FromFreebodyCmd(HWND parent)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    const int32_t loadSet = Db_Header()->activeId[DBT_LOAD_SET];
    int32_t viewId = Db_Header()->windowViews[0];
    ViewRecord view;
    if (loadSet == 0 || viewId <= 0 || !Db_Read(viewId, &view)) return false;
    if (view.freebody_flags[POST_FB_SHOW] == 0) return false;
    if (!Option(view, POST_FBO_SUMMATION)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NEED_SUMMATION);
        return false;
    }
    double total[6] = {0};
    std::vector<FreebodyNodeLoad> nodes;
    if (!ReadDisplay(viewId, &view, total, &nodes)) return false;
    if (Option(view, POST_FBO_INTERFACE)) {
        // Declining the resultant moves on to the next question, while a failure to store it ends
        // the command.
        if (Msg_Ask(MB_YESNO, MSG_RESULTANT) == 1 && !Load_FreebodyResultant(view, total, loadSet)) return false;
        // Declining the individual loads is a normal end and returns true, whether or not the
        // resultant was stored.
        if (Msg_Ask(MB_YESNO, MSG_INDIVIDUAL) != 1) return true;
    }
    // Clears nodes left in the scratch list, which would otherwise join this selection.
    Db_DeleteSet(DBT_ID_BITS, LIST_SET);
    const bool chosen =
        Dlg_SelectEntities(parent, SEL_MODE_IDS, SELECT_RULE_NONE, CATEGORY_PLAIN, DBT_NODE, PROMPT_ENTER_TO_SELECT,
                           DBT_ID_RANGES, LIST_SET, 1, DBT_ID_BITS, LIST_SET, 1, 1) >= 1;
    // An empty or cancelled selection creates no loads and still counts as success.
    const bool ok =
        !chosen || Load_FreebodyIndividual(view, nodes.data(), static_cast<int32_t>(nodes.size()), loadSet, LIST_SET);
    // Both scratch lists are removed whatever the outcome, which is why the result is held in ok
    // until afterwards.
    Db_DeleteSet(DBT_ID_BITS, LIST_SET);
    Db_DeleteSet(DBT_ID_RANGES, LIST_SET);
    return ok;
}
