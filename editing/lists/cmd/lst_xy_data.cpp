// The XY data listing.
#include "editing/lists/cmd/lst_xy_data.h"

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_model.h"
#include "editing/lists/cmd/lst_commands.h"
#include "results/output_store.h"
#include "render_gdi/post_view_data.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// Lists the points of each shown curve of the XY plot in the active window, or hands over to the
// function listing when the plot shows a function. The command opens a draw on the view so that
// curves are gathered from prepared view data, then per curve fills the scratch sort list, prints
// the header and prints the points. The scratch list is the only path from gathering to printing,
// so each curve must be printed before the next is gathered. A begun draw or listing is closed
// again on each way out.
constexpr int32_t MSG_NOT_XY_PLOT = 11045, MSG_XY_COLUMNS = 22116, MSG_XY_POINT = 22117, MSG_XY_VS_ID = 22118,
                  MSG_XY_SCALED_BY = 22122;

}  // namespace

void Lst_XYCurveHeader(const ViewRecord* v, int32_t c)
{
    OutputSetRecord set;
    // The vector is looked up only after its set was read, so an unreadable set leaves out both
    // header lines.
    if (Out_ReadSet(v->xy_output_set[c], &set)) {
        Lst_PrintEntityHeader(DBT_OUTPUT_SET, v->xy_output_set[c], set.title, sizeof set.title);
        OutputVectorRecord vec;
        if (Out_ReadVector(v->xy_output_set[c], v->xy_vector[c], &vec))
            Lst_PrintEntityHeader(DBT_OUTPUT_VECTOR, v->xy_vector[c], vec.title, sizeof vec.title);
    }
    const int32_t style = v->display_style;
    // The message is found by offset from the first style, so the messages must be consecutive and
    // in the order of the styles: the style after VIEW_STYLE_XY_VS_ID prints 22119.
    if (style >= VIEW_STYLE_XY_VS_ID && style <= VIEW_STYLE_XY_VS_POSITION)
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_XY_VS_ID + style - VIEW_STYLE_XY_VS_ID);
    const double scale = v->xy_curve_factor[c];
    if (scale != 0.0 && scale != 1.0) {
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_XY_SCALED_BY, Txt_FormatReal(scale, 12, 6));
    }
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, MSG_XY_COLUMNS);
}

void Lst_XYCurvePoints()
{
    for (int32_t id : Db_Ids(DBT_ID_SORT, LST_SCRATCH)) {
        if (List_PollAbort()) return;
        IdSortRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r, LST_SCRATCH)) continue;
        float x, y;
        // The sort keys hold X and Y as the raw bytes of floats, so the bytes are copied and not
        // converted.
        std::memcpy(&x, r.key1, sizeof x);
        std::memcpy(&y, r.key2, sizeof y);
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, MSG_XY_POINT, Txt_FormatReal(x, 12, 6), Txt_FormatReal(y, 12, 6),
                    static_cast<long>(r.entity));
    }
}

int32_t Lst_XYDataCmd()
{
    const ModelHeader* h = Db_Header();
    const HWND window = View_ActiveWindow();
    if (h == nullptr || h->windowViews[0] <= 0 || window == 0) return 0;
    ViewRecord record;
    int32_t key = h->windowViews[0];
    if (!Db_Read(key, &record)) return 0;
    if (record.display_style < VIEW_STYLE_XY_VS_ID) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_XY_PLOT);
        return 0;
    }
    ViewDrawState ds;
    // From here on each return must pass View_EndDraw; a negative result means there is no draw to
    // end.
    if (View_BeginDraw(window, &ds, &record, true) < 0) return 0;
    if (!Post_PrepareViewData(&ds, &record, 0)) {
        View_EndDraw(window, &ds);
        return 0;
    }
    if (record.display_style == VIEW_STYLE_XY_OF_FUNCTION) {
        if (record.function_id > 0) Lst_FunctionsCmd(record.function_id);  // 0 would ask for functions
    } else if (List_Begin(nullptr, 0, 0, 0)) {
        XyRanges ranges;
        for (int32_t c = 0; c < VIEW_XY_CURVES; c++) {
            if (!record.item_draw[VIEW_ITEM_XY_CURVE_1 + c]) continue;
            if (List_CheckAbort()) break;
            bool nodes = false, elements = false;
            // A failed gathering ends the whole loop, not just this curve; the cleanup below still
            // runs.
            if (!View_GatherXyCurve(&ds, c, LST_SCRATCH, &ranges, &nodes, &elements)) break;
            if (List_PollAbort()) break;
            // A curve that gathered no points gets no header either.
            if (Id_IsNone(Db_NextId(0, DBT_ID_SORT, DB_SEEK_AT_OR_AFTER, LST_SCRATCH, ID_MIN, 1))) continue;
            Lst_XYCurveHeader(&record, c);
            Lst_XYCurvePoints();
        }
        // Also reached after a break, so the last gathered points do not stay in the scratch set.
        Db_DeleteSet(DBT_ID_SORT, LST_SCRATCH);
        List_End();
    }
    View_EndDraw(window, &ds);
    return 0;
}
