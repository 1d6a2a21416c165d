// The view listing: title lines, and the settings dump of the detailed choice.
#include "editing/lists/cmd/lst_views.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_messages.h"
#include "editing/lists/lst_model.h"
#include "core/msg/message_ask.h"
#include "platform/win/win_defs.h"
#include "views/view_options.h"

namespace {

// Lists the chosen views, each as a header line and, on request, a dump of its settings.
// Lst_ViewsCmd runs the selection and asks for the level of detail, Lst_ListViews walks the
// selected IDs, and Lst_ViewBlock reads one record and passes it to Detail. A false result travels
// back up this chain to mean that the user aborted, and it ends the walk. Lines are printed by
// message ID, so the order and types of the arguments must match the message text.
constexpr int32_t MSG_ASK_DETAILED = 15028, MSG_ACTIVE = 20725, MSG_CUT = 21211, MSG_SECTION = 21212;

// Returns a copy because buf ends with the call. It holds 63 characters and a terminator, and
// starts empty so that it is a valid string before the load.
std::string ViewText(int32_t id)
{
    char buf[64] = "";
    Msg_LoadString(id, buf, sizeof buf);
    return buf;
}

// The result points to text owned by the formatter, so print it before the ring is reset.
const char* ViewReal(double v) { return Txt_FormatReal(v, 12, 6); }

// The arguments go on to a formatted print, hence the casts to long, int or unsigned at the calls.
// A std::string must be passed as c_str().
template <typename... Args> void ViewLine(int32_t msg, Args... args) { Msg_PrintId(MSGF_NEWLINE, 0, msg, args...); }

void Empty() { Msg_PrintText(MSGF_NEWLINE, 0, "%s", ""); }

// Resets the ring itself, so strings formatted before this call must already have been printed.
void ViewXyz(int32_t msg, const double* v)
{
    Txt_ResetRing();
    ViewLine(msg, ViewReal(v[0]), ViewReal(v[1]), ViewReal(v[2]));
}

const char* ModeText(int32_t mode)
{
    static const char* const kModes[] = {"Draw Model",       "Feature",         "Quick Hidden Line", "Full Hidden Line",
                                         "Free Edge",        "Free Face",       "XY vs. ID",         "XY vs. Case",
                                         "XY vs. Set Value", "XY vs. Position", "XY of Function"};
    // Modes 0 to 10 index the table; 11 or -1 gives "None".
    return mode >= 0 && mode <= 10 ? kModes[mode] : "None";
}

const char* DeformText(int32_t style)
{
    static const char* const kStyles[] = {"None", "Deform", "Animate", "Animate-Multi", "Arrow", "Trace"};
    // Style 0 and any value outside the table both end as "None".
    return style >= 1 && style <= 5 ? kStyles[style] : "None";
}

const char* ContourText(int32_t style)
{
    static const char* const kStyles[] = {"None",       "Contour",     "Criteria",      "Beam Diagram",
                                          "IsoSurface", "Section Cut", "Contour Vector"};
    return style >= 1 && style <= 6 ? kStyles[style] : "None";
}

// A set shown by the view: "Active" for -1, "None" for 0, else the ID.
std::string SetText(int32_t id)
{
    // Only -1 and 0 have words; any other value, negative ones included, prints as a number.
    if (id == -1) return ViewText(MSG_ACTIVE);
    if (id == 0) return ViewText(STR_NONE);
    return std::to_string(id);
}

// strnlen stops at the field's size, so a title that fills its field without a terminator is not
// read past its end.
std::string ViewField(const char* text, size_t room) { return std::string(text, strnlen(text, room)); }

// Writes the whole dump in a fixed order, polling for an abort between groups. False means
// aborted, with the lines so far already printed.
bool Detail(const ViewRecord& v, int32_t viewId)
{
    // Loaded once and kept for the whole function, because onOff returns pointers into these two
    // strings.
    const std::string on = ViewText(MSG_ON), off = ViewText(STR_OFF);
    auto onOff = [&](bool b) { return b ? on.c_str() : off.c_str(); };
    Txt_ResetRing();
    // The places are passed as 0, 2, 1, 3, so the argument order differs from the order in the
    // record.
    ViewLine(20679, Txt_FormatReal(v.window_place[0], 8, 4), Txt_FormatReal(v.window_place[2], 8, 4),
             Txt_FormatReal(v.window_place[1], 8, 4), Txt_FormatReal(v.window_place[3], 8, 4));
    // The step through uint16_t keeps the low 16 bits, so a stored -1 prints as 65535 and not as a
    // sign-extended 32-bit number.
    ViewLine(20680, onOff(v.window_titlebar != 0), static_cast<int>(v.window_border), onOff(v.background_solid != 0),
             static_cast<unsigned>(static_cast<uint16_t>(v.background_color)));
    Empty();
    if (List_PollAbort()) return false;
    ViewLine(20681, ModeText(v.display_style), DeformText(v.deform_style), ContourText(v.contour_style));
    // The temporary strings live until the end of the full statement, so their c_str() pointers
    // hold through the print.
    ViewLine(20682, SetText(v.constraint_set).c_str(), SetText(v.load_set).c_str(), SetText(v.group).c_str());
    ViewLine(20683, static_cast<long>(v.output_set), static_cast<long>(v.deform_vector),
             static_cast<long>(v.contour_vector));
    ViewLine(20684, static_cast<long>(v.anim_final_set), static_cast<long>(v.anim_set_step));
    Empty();
    ViewXyz(20685, v.rotation);
    ViewXyz(20686, v.center);
    ViewXyz(21161, v.saved_center);
    Txt_ResetRing();
    ViewLine(20687, ViewReal(v.scale), ViewReal(v.saved_scale));
    ViewLine(21162, ViewReal(v.aspect_ratio));
    ViewLine(20688, ViewReal(v.perspective_distance), ViewReal(v.stereo_separation));
    ViewLine(20689, ViewReal(v.axes_x_percent), ViewReal(v.axes_y_percent));
    ViewLine(21159, ViewReal(v.load_vector_length), ViewReal(v.other_vector_length));
    ViewLine(20690, ViewReal(v.curve_error), static_cast<unsigned>(v.surface_divisions));
    ViewLine(20691, ViewReal(v.shrink_percent), ViewReal(v.ambient_percent));
    Txt_ResetRing();
    ViewLine(20692, ViewReal(v.light_position[0]), ViewReal(v.light_position[1]), ViewReal(v.light_position[2]));
    ViewLine(21958, ViewReal(v.light_direction[0]), ViewReal(v.light_direction[1]), ViewReal(v.light_direction[2]));
    if (List_PollAbort()) return false;
    Empty();
    Txt_ResetRing();
    ViewLine(20693, ViewReal(v.deform_relative_percent), ViewReal(v.deform_absolute_scale));
    ViewLine(20694, static_cast<unsigned>(static_cast<uint16_t>(v.anim_frames)),
             static_cast<unsigned>(static_cast<uint16_t>(v.anim_delay)));
    ViewLine(20695, ViewReal(v.vector_label_top_percent), onOff(v.skip_deformation != 0));
    Empty();
    ViewLine(20696, static_cast<int>(v.legend_label_freq), static_cast<int>(v.contour_label_freq));
    Txt_ResetRing();
    ViewLine(20697, ViewReal(v.criteria_max), ViewReal(v.criteria_min));
    Empty();
    ViewLine(20698, static_cast<int>(v.contour_level_count));
    // All 12 levels print, whatever the level count shown above. The ring is reset on each pass,
    // since only one line's text is needed at a time.
    for (int32_t i = 0; i < 12; ++i) {
        Txt_ResetRing();
        ViewLine(20699, i + 1, static_cast<int>(v.contour_level_numbers[i]), ViewReal(v.contour_level_values[i]));
    }
    if (List_PollAbort()) return false;
    Empty();
    // Two keys a line: i = 0 prints keys 1 and 2, i = 2 prints 3 and 4, and i = 4 prints 5 and 6.
    for (int32_t i = 0; i < 6; i += 2)
        ViewLine(20700, i + 1, static_cast<unsigned>(static_cast<uint16_t>(v.contour_key_colors[i])), i + 2,
                 static_cast<unsigned>(static_cast<uint16_t>(v.contour_key_colors[i + 1])));
    Empty();
    ViewLine(20701, ViewField(v.xy_title, sizeof v.xy_title).c_str());
    ViewLine(20702, ViewField(v.xy_subtitle, sizeof v.xy_subtitle).c_str());
    Txt_ResetRing();
    ViewLine(20703, ViewReal(v.xy_x_min), ViewReal(v.xy_x_max));
    ViewLine(20704, ViewReal(v.xy_y_min), ViewReal(v.xy_y_max));
    ViewLine(20705, static_cast<long>(v.xy_csys), static_cast<unsigned>(v.xy_position_axis));
    if (List_PollAbort()) return false;
    ViewLine(20706, static_cast<int>(v.xy_x_tics), static_cast<int>(v.xy_y_tics));
    Empty();
    ViewLine(21363, static_cast<long>(v.function_id));
    for (int32_t i = 0; i < VIEW_XY_CURVES; ++i) {
        Txt_ResetRing();
        ViewLine(20707, i + 1, static_cast<long>(v.xy_output_set[i]), static_cast<long>(v.xy_vector[i]),
                 static_cast<long>(v.xy_entity[i]), ViewReal(v.xy_curve_factor[i]));
    }
    Empty();
    ViewLine(21165, onOff(v.show_all_layers != 0));
    Empty();
    ViewLine(21210, ViewText(v.section_contour_mode != 0 ? MSG_SECTION : MSG_CUT).c_str());
    Txt_ResetRing();
    ViewLine(21209, ViewReal(v.section_spacing), static_cast<unsigned>(v.section_count));
    ViewXyz(21207, v.section_origin);
    ViewXyz(21208, v.section_normal);
    // The view's layer list is keyed by the view ID, and -1 starts the walk before the first
    // entry. A layer that is listed but has no record is skipped.
    for (int32_t layer = IdList_Next(DBT_VIEW_LAYER_LIST, viewId, -1); !Id_IsNone(layer);
         layer = IdList_Next(DBT_VIEW_LAYER_LIST, viewId, layer))
        if (Db_RecordExists(DBT_LAYER, 1, layer)) Lst_LayerLine(layer);
    Empty();
    // The option table: every item of the View Options categories with its four settings.
    ViewLine(20708);
    for (int32_t category = 0; category < VIEW_OPTION_CATEGORIES; ++category) {
        const char* label = nullptr;
        // Positions run until View_OptionItem returns a negative item. Position only steps through
        // the category; item is the index into the record's item arrays.
        for (int32_t position = 0;; ++position) {
            const int32_t item = View_OptionItem(category, position, &label);
            if (item < 0) break;
            if (List_PollAbort()) return false;
            // An item without a label prints no line, but the walk goes on to the next position.
            if (label == nullptr || label[0] == '\0') continue;
            // Labels are cut to 34 characters, which limits the width of the first column.
            ViewLine(20709, std::string(label).substr(0, 34).c_str(), onOff(v.item_draw[item] != 0),
                     static_cast<unsigned>(v.item_label_mode[item]), static_cast<unsigned>(v.item_color_mode[item]),
                     static_cast<unsigned>(static_cast<uint16_t>(v.item_color[item])));
        }
        Empty();
    }
    return true;
}

}  // namespace

bool Lst_ViewBlock(int32_t set, int32_t viewId, bool detailed)
{
    ViewRecord v;
    int32_t key = viewId;
    // A view that can't be read is skipped with true, so the caller goes on to the next one; false
    // is kept for an abort.
    if (!Db_Read(key, &v, set)) return true;
    if (List_PollAbort()) return false;
    Lst_PrintEntityHeader(DBT_VIEW, viewId, v.title, static_cast<int32_t>(sizeof v.title));
    return !detailed || Detail(v, viewId);
}

// Expects the selection to be in the scratch ID list already.
void Lst_ListViews(bool detailed)
{
    if (!List_Begin(nullptr, 0, 0, 0)) return;
    // An abort is checked before each view, and either kind of stop leaves the loop by break, so
    // List_End below still closes the listing.
    for (int32_t id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, LST_SCRATCH, id))
        if (List_CheckAbort() || !Lst_ViewBlock(1, id, detailed)) break;
    List_End();
}

int32_t Lst_ViewsCmd()
{
    // Below 1 covers both an empty selection and a cancelled one, and the question is then not
    // asked.
    if (Lst_SelectEntities(DBT_VIEW, false) < 1) return 0;
    // Only a result of 1 turns the dump on; any other answer lists the header lines alone.
    const bool detailed = Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_DETAILED, EntityType_Name(DBT_VIEW)) == 1;
    Lst_ListViews(detailed);
    return 0;
}
