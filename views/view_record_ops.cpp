// View record defaults and operations.
#include "views/view_record_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/entity_types.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/text_record.h"
#include "core/records/view_record.h"
#include "core/workplane_state.h"
#include "platform/gdi/gdi.h"
#include "platform/res/res.h"
#include "views/view_settings.h"

namespace {

// Creates view records with default settings, repairs records and the references they hold, and
// keeps the model's extents box that views are centered on. View_InitDefault takes a library entry
// or builds a record from the item table and the settings, then centers it on the model. Centering
// recomputes the box first if the header marks it stale, and a fresh box also yields a new grid
// step for the workplane. The settings and library reader sit in s_viewSettings; the box and its
// flags live in the model header.
constexpr int32_t IDS_DEFAULT_VIEW_TITLE = 20062;

// Categories of the View Options dialog.
constexpr int8_t C0 = 0, C1 = 1, C2 = 2, CN = -1;

// The row number is the item number used to index the arrays of a view record, so rows can't be
// reordered or removed; unnamed rows hold their places. Display order is separate, in the third
// column: Boundary is row 27 but has position 6 in its category, between Surface at 5 and Volume
// at 7.
const ViewDrawItem kDrawItems[VIEW_DRAW_ITEMS] = {
    {"Label Parameters", C0, 0, 0, 1, 1, 124},
    {"Coordinate System", C0, 1, 1, 1, 0, 60},
    {"Point", C0, 2, 1, 0, 0, 24},
    {"Curve", C0, 3, 1, 0, 0, 120},
    {"Surface", C0, 5, 1, 0, 0, 60},
    {"Volume", C0, 7, 1, 0, 0, 0x6042},
    {"Text", C0, 8, 1, 0, 0, 124},
    {"Node", C0, 9, 1, 0, 0, 46},
    {"Node - Perm Constraint", C0, 10, 1, 1, 0, 120},
    {"Element", C0, 11, 1, 0, 0, 124},
    {"Element - Directions", C0, 12, 0, 0, 0, 124},
    {"Element - Offsets/Releases", C0, 13, 1, 0, 1, 14},
    {"Element - Orientation/Shape", C0, 14, 0, 0, 0, 62},
    {"Element - Beam Y-Axis", C0, 15, 0, 0, 0, 62},
    {"Load - Force", C0, 17, 1, 1, 0, 10},
    {"Load - Moment", C0, 18, 1, 1, 0, 52},
    {"Load - Thermal", C0, 19, 1, 1, 0, 4},
    {"Load - Pressure", C0, 21, 1, 1, 0, 120},
    {"Load - Acceleration", C0, 22, 1, 1, 0, 12},
    {"Load - Enforced Displacement", C0, 24, 1, 1, 0, 2},
    {"Constraint", C0, 35, 1, 1, 0, 120},
    {"Constraint Equation", C0, 36, 1, 1, 0, 0x2078},
    {"Free Edge and Face", C1, 0, 0, 0, 0, 0x6018},
    {"Shrink Elements", C1, 1, 0, 0, 0, 0},
    {"Curve - Mesh Size", C0, 4, 1, 0, 1, 123},
    {"Fill, Backfaces and Hidden", C1, 2, 0, 0, 0, 0},
    {"Filled Edges", C1, 3, 1, 0, 2, 124},
    {"Boundary", C0, 6, 1, 0, 0, 0x6048},
    {"Shading", C1, 5, 0, 0, 0, 124},
    {"Perspective", C1, 6, 0, 0, 0, 4},
    {"Stereo", C1, 7, 0, 0, 0, 100},
    {"View Legend", C1, 8, 1, 0, 0, 124},
    {"View Axes", C1, 9, 1, 0, 0, 60},
    {"Origin", C1, 10, 1, 0, 0, 56},
    {"Workplane and Rulers", C1, 11, 1, 0, 0, 24},
    {"Workplane Grid", C1, 12, 1, 0, 0, 0x2018},
    {"Clipping Planes", C1, 13, 0, 0, 0, 4},
    {"Symbols", C1, 14, 0, 2, 0, 124},
    {"View Aspect Ratio", C1, 15, 1, 1, 0, 0},
    {"Curve and Surface Accuracy", C1, 16, 1, 0, 0, 0},
    {"Post Titles", C2, 0, 1, 5, 1, 124},
    {"Deformed Style", C2, 1, 1, 0, 0, 0},
    {"Vector Style", C2, 2, 1, 0, 0, 24},
    {"Animated Style", C2, 3, 0, 0, 0, 124},
    {"Deformed Model", C2, 4, 1, 0, 0, 100},
    {"Undeformed Model", C2, 5, 1, 0, 1, 100},
    {"Contour/Criteria Style", C2, 8, 1, 0, 0, 0},
    {"Contour/Criteria Levels", C2, 9, 0, 0, 0, 16},
    {"Contour/Criteria Legend", C2, 10, 1, 4, 0, 124},
    {"Criteria Limits/Beam Diagrams", C2, 11, 0, 0, 0, 62},
    {"Criteria - Elements that Pass", C2, 12, 1, 1, 2, 124},
    {"Criteria - Elements that Fail", C2, 13, 0, 0, 1, 0x203E},
    {"XY Titles", C2, 16, 1, 1, 0, 124},
    {"XY Legend", C2, 17, 1, 5, 1, 0},
    {"XY Axes Style", C2, 18, 1, 0, 0, 124},
    {"XY X Range/Grid", C2, 19, 1, 0, 0, 100},
    {"XY Y Range/Grid", C2, 20, 1, 0, 0, 100},
    {"XY Curve 1", C2, 21, 1, 0, 1, 46},
    {"XY Curve 2", C2, 22, 1, 0, 1, 120},
    {"XY Curve 3", C2, 23, 1, 0, 1, 4},
    {"XY Curve 4", C2, 24, 1, 0, 1, 52},
    {"XY Curve 5", C2, 25, 1, 0, 1, 24},
    {"XY Curve 6", C2, 26, 1, 0, 1, 93},
    {"XY Curve 7", C2, 27, 1, 0, 1, 12},
    {"XY Curve 8", C2, 28, 1, 0, 1, 10},
    {"XY Curve 9", C2, 29, 1, 0, 1, 104},
    {"Load - Heat Generation", C0, 26, 1, 1, 0, 100},
    {"Load - Heat Flux", C0, 27, 1, 1, 0, 24},
    {"Load - Convection", C0, 28, 1, 1, 0, 60},
    {"Load - Radiation", C0, 29, 1, 1, 0, 104},
    {"", CN, -1, 0, 0, 0, 0},
    {"Load - Distributed Loads", C0, 20, 1, 1, 0, 90},
    {"Load - Velocity", C0, 23, 1, 1, 0, 14},
    {"Load - Nonlinear Force", C0, 25, 1, 1, 0, 0x2045},
    {"Trace Style", C2, 6, 0, 0, 0, 19},
    {"Contour Vector Style", C2, 15, 1, 1, 1, 24},
    {"IsoSurface", C2, 14, 0, 0, 0, 4},
    {"Render Options", C1, 4, 0, 1, 0, 0},
    {"Load Vectors", C0, 16, 0, 0, 0, 0},
    {"Contact Segment", C0, 37, 1, 0, 0, 0x2009},
    {"Contour Type", C2, 7, 0, 0, 0, 0},
    {"Load - Fluid Tracking", C0, 30, 1, 1, 0, 20},
    {"Load - Unknown Condition", C0, 31, 1, 1, 0, 34},
    {"Load - Slip Wall Condition", C0, 32, 1, 1, 0, 9},
    {"Load - Fan Curve", C0, 33, 1, 1, 0, 49},
    {"Load - Periodic Condition", C0, 34, 1, 1, 0, 105},
    {"", CN, -1, 1, 1, 0, 0},
    {"", CN, -1, 1, 1, 0, 0},
    {"", CN, -1, 1, 1, 0, 0},
    {"", CN, -1, 1, 1, 0, 0},
};

struct ViewSettingsState {
    ViewSettings settings;
    ViewLibraryReader reader;
};
ViewSettingsState s_viewSettings = {{"view.zub", 0, 1.0, false, false, true, 0, true, false, true, false}, nullptr};

// A nonzero setting wins. Otherwise a 1 by 1 raster context is asked; Windows reports -1 for
// devices with more than 8 bits per pixel, and a context that can't be created gives 0.
int32_t ScreenColors()
{
    const int32_t set = s_viewSettings.settings.screenColors;
    if (set != 0) return set;
    HDC dc = Dc_CreateRaster(1, 1);
    if (dc == nullptr) return 0;
    const int n = GetDeviceCaps(dc, NUMCOLORS);
    DeleteDC(dc);
    return n;
}

// Tests by opening for reading, so a file that exists but can't be read counts as absent, as do a
// null and an empty path.
bool FileExists(const char* path)
{
    if (path == nullptr || path[0] == '\0') return false;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// Returns false when it had to change the value, so callers can gather the results into one "was
// already valid" answer.
template <typename T> bool ClampField(T* v, T lo, T hi)
{
    if (*v < lo) {
        *v = lo;
        return false;
    }
    if (*v > hi) {
        *v = hi;
        return false;
    }
    return true;
}

bool Terminate(char* text, size_t size, size_t limit)
{
    // Looks at limit + 1 bytes, or the whole array if that is shorter. With limit 25 these are
    // bytes 0 to 25; if none is zero, byte 25 is set to zero and 25 characters remain.
    const bool ok = std::memchr(text, '\0', limit + 1 <= size ? limit + 1 : size) != nullptr;
    if (!ok) text[limit < size ? limit : size - 1] = '\0';
    return ok;
}

// The active entity of a type (group, load set, constraint set) from the model header.
int32_t ActiveId(int32_t type)
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[type] : 0;
}

void RepairReference(int32_t* id, int32_t type)
{
    // A negative id stands for the active entity and is resolved first, so the active id is
    // checked for existence too. With -1 and active set 4, the result is 4 if that record exists
    // and 0 (none) if not.
    if (*id < 0) *id = ActiveId(type);
    if (*id != 0 && !Db_RecordExists(type, SET_MAIN, *id)) *id = 0;
}

}  // namespace

// Returns the live settings, so a change through the reference takes effect for the next record
// built.
ViewSettings& View_Settings() { return s_viewSettings.settings; }
void View_ResetSettings()
{
    // This clears the library reader as well, so it has to be installed again before
    // View_InitDefault can use the library.
    s_viewSettings = ViewSettingsState{{"view.zub", 0, 1.0, false, false, true, 0, true, false, true}, nullptr};
}
void View_SetLibraryReader(ViewLibraryReader reader) { s_viewSettings.reader = reader; }

const ViewDrawItem* View_DrawItem(int32_t item)
{
    return item >= 0 && item < VIEW_DRAW_ITEMS ? &kDrawItems[item] : nullptr;
}

void View_InitDefault(ViewRecord* v, int32_t fromLibrary)
{
    std::memset(v, 0, sizeof *v);
    const ViewSettings& set = s_viewSettings.settings;
    if (fromLibrary != 0 && set.ViewDefault > 0 && s_viewSettings.reader != nullptr && FileExists(set.ViewLib)) {
        ViewRecord entry;
        std::memset(&entry, 0, sizeof entry);
        // The setting counts entries from 1 and the reader from 0: ViewDefault 3 reads entry 2. If
        // the read fails, the built-in defaults below are used.
        if (s_viewSettings.reader(set.ViewLib, set.ViewDefault - 1, &entry)) {
            View_SanitizeRecord(&entry);
            *v = entry;
            // A library entry is complete in itself: it keeps its own center, scale and items, and
            // none of the defaults below are applied.
            return;
        }
        std::memset(v, 0, sizeof *v);
    }
    if (Res_LoadString(IDS_DEFAULT_VIEW_TITLE, v->title, 26) <= 0) std::snprintf(v->title, 26, "%s", "Default XY View");
    v->window_border = 2;
    v->window_titlebar = 1;
    v->background_solid = 1;
    v->anim_set_step = 1;
    // -1 means "the active set" until View_ValidateSettings resolves it; the group's 0 means none.
    v->constraint_set = -1;
    v->load_set = -1;
    v->group = 0;
    v->axes_x_percent = 5.0f;
    v->axes_y_percent = 90.0f;
    View_CenterOnModel(v);
    // View_CenterOnModel saved the position from before centering, which is all zeros in a new
    // record. Saving again makes the saved center and scale equal the current ones.
    View_SavePosition(v);
    v->aspect_ratio = set.AspectRatio;
    v->surface_divisions = 7;
    v->curve_offset = 100.0f;
    v->load_vector_min_scale = 25.0f;
    v->load_vector_length = 100.0f;
    v->other_vector_length = 100.0f;
    v->perspective_distance = 2.0f;
    v->stereo_separation = 1.0f;
    v->shrink_percent = 70.0f;
    v->curve_error = 0.5f;
    v->deform_relative_percent = 10.0f;
    v->deform_absolute_scale = 1.0f;
    v->ambient_percent = 25.0f;
    v->light_distance = 1000.0f;
    v->anim_frames = 4;
    v->anim_delay = 1;
    v->vector_label_top_percent = 10.0f;
    v->contour_label_freq = 5;
    v->show_all_layers = 1;
    for (float& f : v->xy_curve_factor) f = 1.0f;
    v->view_int_1232 = 4000000;
    v->section_count = 1;
    v->section_contour_mode = 0;
    v->section_spacing = 1.0;
    v->section_normal[2] = 1.0;
    v->contour_vector_direction[2] = 1.0;
    v->freebody_min_magnitude = 1e-8;
    v->freebody_length_min = 25.0;
    v->freebody_length_max = 100.0;
    v->freebody_total_color = 20;
    v->contour_break_angle = 20.0;
    static const uint8_t kFreebodyFlags[7] = {0, 1, 1, 1, 0, 1, 0};
    static const uint8_t kFreebodyOptions[12] = {1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 1};
    static const uint8_t kBreakFlags[6] = {0, 1, 1, 0, 0, 1};
    std::memcpy(v->freebody_flags, kFreebodyFlags, sizeof kFreebodyFlags);
    std::memcpy(v->freebody_options, kFreebodyOptions, sizeof kFreebodyOptions);
    std::memcpy(v->contour_break_flags, kBreakFlags, sizeof kBreakFlags);

    // The first four colors are fixed; AltContPal selects the last two.
    const int16_t keys[6] = {
        0x0004, 0x4018, 0x0014, 0x4078, int16_t(set.AltContPal ? 110 : 100), int16_t(set.AltContPal ? 0x4032 : 0x4068)};
    std::memcpy(v->contour_key_colors, keys, sizeof keys);

    const int32_t colors = ScreenColors();
    // Both 0 (unknown) and -1 (more than 8 bits per pixel) fall outside 1 to 15, so they get the
    // full table colors.
    const bool few = colors >= 1 && colors <= 15;
    for (int32_t i = 0; i < VIEW_DRAW_ITEMS; i++)
        v->item_color[i] = few ? (i == VIEW_ITEM_ORIGIN ? 0 : 124) : static_cast<int16_t>(kDrawItems[i].color);
    v->contour_vector2_color = 14;
    v->contour_vector3_color = 110;
    // This has to follow the loop, which on a screen with few colors gave the item 124.
    v->item_color[VIEW_ITEM_CONTOUR_LEVELS] = 16;

    for (int32_t i = 0; i < VIEW_DRAW_ITEMS; i++) {
        v->item_draw[i] = kDrawItems[i].draw;
        v->item_label_mode[i] = kDrawItems[i].labelMode;
        v->item_color_mode[i] = kDrawItems[i].colorMode;
    }
    // The two settings override values the loop has just copied from the table, so they must come
    // after it. A true WPNewView turns the workplane off in the new view.
    if (set.WPNewView) v->item_draw[VIEW_ITEM_WORKPLANE] = 0;
    v->item_color_mode[VIEW_ITEM_RENDER_OPTIONS] = set.RenMidside ? 0 : 1;
}

// Repairs a record in place and returns true only if nothing needed changing. It checks ranges and
// terminators, not whether referenced entities exist; View_ValidateSettings does that.
bool View_SanitizeRecord(ViewRecord* v)
{
    bool ok = true;
    // The &= operator does not short-circuit, so later repairs still run after an earlier one has
    // reported a change.
    ok &= Terminate(v->title, sizeof v->title, 25);
    ok &= Terminate(v->xy_title, sizeof v->xy_title, 25);
    ok &= Terminate(v->xy_subtitle, sizeof v->xy_subtitle, 25);
    ok &= ClampField<int16_t>(&v->contour_level_count, 0, VIEW_MAX_CONTOUR_LEVELS);
    uint8_t& font = v->item_label_mode[VIEW_ITEM_LABELS];
    if (font >= VIEW_LABEL_FONT_CODES) {
        font = 1;
        ok = false;
    }
    uint8_t& symbol = v->item_label_mode[VIEW_ITEM_SYMBOLS];
    if (symbol < 1) {
        symbol = 1;
        ok = false;
    }
    if (symbol > 100) {
        symbol = 100;
        ok = false;
    }
    // Frames count from 2; the field is read as a 16-bit unsigned count.
    if (v->anim_frames >= 0 && v->anim_frames < 2) {
        // Only 0 and 1 reach this line. Negative values are counts of 32768 and more in the
        // unsigned reading, so they are kept.
        v->anim_frames = 2;
        ok = false;
    }
    ok &= ClampField<int32_t>(&v->display_style, 0, VIEW_STYLE_XY_OF_FUNCTION);
    ok &= ClampField<int32_t>(&v->deform_style, 0, DEFORM_STYLE_TRACE);
    ok &= ClampField<int32_t>(&v->contour_style, 0, CONTOUR_STYLE_VECTOR);
    ok &= ClampField<int16_t>(&v->section_count, 1, 99);
    for (int32_t i = 0; i < VIEW_DRAW_ITEMS; i++)
        if (v->item_draw[i] > 1) {
            v->item_draw[i] = 1;
            ok = false;
        }
    return ok;
}

// Resolves the references of a record against the model and, for a quick draw, first strips it
// down to a plain model picture. The record is changed in place, so a -1 for "active" is replaced
// by an actual id or 0.
void View_ValidateSettings(ViewRecord* v, bool quickDraw, bool keepDeform)
{
    if (quickDraw && v->display_style < VIEW_STYLE_XY_VS_ID) {
        v->display_style = VIEW_STYLE_DRAW_MODEL;
        bool keep = false;
        if (keepDeform) {
            int32_t id = 0;
            DbChangeEntry first;
            // Only the first entry of the change list is looked at. Deformation survives a quick
            // draw if that entry is a node or an element and the style is Deform, or Trace without
            // skip_deformation.
            if (Db_ReadNext(&id, &first) && (first.type == DBT_NODE || first.type == DBT_ELEMENT))
                keep = v->deform_style == DEFORM_STYLE_DEFORM ||
                       (v->deform_style == DEFORM_STYLE_TRACE && v->skip_deformation == 0);
        }
        if (!keep) v->deform_style = DEFORM_STYLE_NONE;
        v->contour_style = CONTOUR_STYLE_NONE;
    }
    // The group is checked for each display style. What follows depends on the style: those past
    // Free Face check function and coordinate system, the others the constraint and load sets.
    // References the current style doesn't use stay as they are.
    RepairReference(&v->group, DBT_GROUP);
    if (v->display_style > VIEW_STYLE_FREE_FACE) {
        if (v->function_id != 0 && !Db_RecordExists(DBT_FUNCTION, SET_MAIN, v->function_id)) v->function_id = 0;
        if (v->xy_csys != 0 && !Db_RecordExists(DBT_CSYS, SET_MAIN, v->xy_csys)) v->xy_csys = 0;
        if (v->display_style == VIEW_STYLE_XY_VS_ID || v->display_style == VIEW_STYLE_XY_VS_POSITION) {
            for (int32_t c = 0; c < VIEW_XY_CURVES; c++) {
                const int32_t set = v->xy_output_set[c];
                const bool setOk = set > 0 && Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, set);
                // A vector is looked up under its output set, so the set has to be valid first. If
                // either is missing, both are cleared, leaving no curve with half a reference.
                if (!setOk || !Db_RecordExists(DBT_OUTPUT_VECTOR, set, v->xy_vector[c])) {
                    v->xy_output_set[c] = 0;
                    v->xy_vector[c] = 0;
                }
            }
        }
    } else {
        RepairReference(&v->constraint_set, DBT_CONSTRAINT_SET);
        RepairReference(&v->load_set, DBT_LOAD_SET);
    }
}

void View_SavePosition(ViewRecord* v)
{
    std::memcpy(v->saved_center, v->center, sizeof v->center);
    v->saved_scale = v->scale;
}

void View_CenterOnModel(ViewRecord* v)
{
    ModelHeader* h = Db_Header();
    // A stale box is recomputed before it is read; otherwise the view would be centered on the
    // model as it was earlier.
    if (h != nullptr && h->extentsStale != 0) View_ComputeModelExtents();
    // Saves the old center and scale before they are overwritten, so the previous position stays
    // available in the record.
    View_SavePosition(v);
    double box[6] = {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5};
    if (h != nullptr) std::memcpy(box, h->extents, sizeof box);
    // The box holds minimum and maximum per axis in turn, so x from -2 to 6 gives center 2.
    // Without a model header the unit box around the origin gives center 0.
    for (int32_t k = 0; k < 3; k++) v->center[k] = (box[2 * k] + box[2 * k + 1]) / 2.0;
    v->scale = 1.0;
}

// Maps a vector to its partner 400 away: 7050 gets +400 and leads to 7450, which gets -400 and
// leads back. Other ids return false and leave both outputs untouched.
bool View_PairedPlyVectorOffset(int32_t vectorId, int32_t* offset, int32_t* secondOfPair)
{
    if (vectorId >= 7000 && vectorId <= 7199) {
        *offset = 400;
        *secondOfPair = 0;
        return true;
    }
    if (vectorId >= 7400 && vectorId <= 7599) {
        *offset = -400;
        *secondOfPair = 1;
        return true;
    }
    return false;
}

namespace {


// The grown flag lives in the model header's settings block.
constexpr int32_t EXTENTS_GROWN_BYTE = 5;

void TakeIntoBox(double box[6], bool* any, const double p[3])
{
    for (int32_t k = 0; k < 3; k++) {
        // All three coordinates are tested before the box is touched, so a bad one rejects the
        // whole point.
        if (!std::isfinite(p[k])) return;  // a broken coordinate never scales the views
    }
    for (int32_t k = 0; k < 3; k++) {
        // The first point sets both ends on each axis, whatever the box held. Otherwise the
        // starting zeros would count as a point, and nodes from x = 10 to 20 would give a box from
        // 0 to 20.
        if (!*any || p[k] < box[2 * k]) box[2 * k] = p[k];
        if (!*any || p[k] > box[2 * k + 1]) box[2 * k + 1] = p[k];
    }
    *any = true;
}

template <typename Record, typename Fn> void ForEachRecord(int32_t type, Fn fn)
{
    for (int32_t id : Db_Ids(type)) {
        Record r;
        int32_t key = id;
        // A listed id whose record can't be read is passed over. The Record type has to match the
        // entity type, as the bytes are read straight into it.
        if (Db_ReadBytes(type, key, &r, DB_ALL_RECORD)) fn(r);
    }
}

}  // namespace


// Rebuilds the box from nodes, points, coordinate system origins and text placed in the model. It
// then clears the stale flag and refreshes the grid step.
void View_ComputeModelExtents()
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool any = false;
    ForEachRecord<NodeRecord>(DBT_NODE, [&](const NodeRecord& n) {
        const double p[3] = {n.x, n.y, n.z};
        TakeIntoBox(box, &any, p);
    });
    ForEachRecord<PointRecord>(DBT_POINT, [&](const PointRecord& r) {
        const double p[3] = {r.x, r.y, r.z};
        TakeIntoBox(box, &any, p);
    });
    ForEachRecord<CsysRecord>(DBT_CSYS, [&](const CsysRecord& c) { TakeIntoBox(box, &any, c.origin); });
    ForEachRecord<TextRecord>(DBT_TEXT, [&](const TextRecord& t) {
        if (t.modelText == 0) return;
        TakeIntoBox(box, &any, t.origin);
        // The pointer's end counts only when the pointer is drawn, so a hidden one doesn't widen
        // the box.
        if (t.drawPointer != 0) TakeIntoBox(box, &any, t.pointer);
    });
    bool padded = false;
    if (!any) {
        const double empty[6] = {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5};
        std::memcpy(box, empty, sizeof box);
        padded = true;
    } else {
        double largest = 0;
        for (int32_t k = 0; k < 3; k++) largest = std::max(largest, box[2 * k + 1] - box[2 * k]);
        // The pad is 1% of the largest side. A flat plate 200 wide at z = 0 gets pad 2 and z from
        // -2 to 2; a single point has no side to measure and gets 0.5 each way.
        const double pad = largest > 0 ? largest / 100 : 0.5;
        for (int32_t k = 0; k < 3; k++) {
            if (box[2 * k + 1] - box[2 * k] < 1e-15) {
                box[2 * k] -= pad;
                box[2 * k + 1] += pad;
                padded = true;
            }
        }
    }
    std::memcpy(h->extents, box, sizeof box);
    // A padded side is not a real coordinate, so the lock tells View_GrowModelExtents not to build
    // on it.
    h->extentsLocked = padded ? 1 : 0;
    // Cleared before the step is computed, because View_ComputeExtentStep falls back to 1.0 while
    // the box is stale.
    h->extentsStale = 0;
    View_ComputeExtentStep();
}

// Extends the box for one new position without reading the whole model. It can only widen the box;
// shrinking needs View_ComputeModelExtents.
void View_GrowModelExtents(double x, double y, double z)
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    const double p[3] = {x, y, z};
    bool moved = false;
    for (int32_t k = 0; k < 3; k++) {
        if (!std::isfinite(p[k])) return;
        if (p[k] >= h->extents[2 * k] && p[k] <= h->extents[2 * k + 1]) continue;
        if (h->extentsLocked != 0) {
            // A padded box can't simply be widened: for the flat plate with z from -2 to 2, a node
            // at z = 5 would leave the invented -2 in place. Marking the box stale has it rebuilt
            // later as 0 to 5.
            h->extentsStale = 1;
            return;
        }
        if (p[k] < h->extents[2 * k]) h->extents[2 * k] = p[k];
        if (p[k] > h->extents[2 * k + 1]) h->extents[2 * k + 1] = p[k];
        moved = true;
    }
    if (moved) {
        h->settings4528[EXTENTS_GROWN_BYTE] = 1;
        View_ComputeExtentStep();
    }
}

// Derives a round step from the box diagonal and, besides returning it, may store it in the
// workplane. Without a header, with a stale box or with a diagonal of practically zero, the step
// is 1.0.
double View_ComputeExtentStep()
{
    const ModelHeader* h = Db_Header();
    double step = 1.0;
    if (h != nullptr && h->extentsStale == 0) {
        const double dx = h->extents[1] - h->extents[0], dy = h->extents[3] - h->extents[2],
                     dz = h->extents[5] - h->extents[4];
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d > 1e-15) {
            const double p = std::pow(10.0, std::floor(std::log10(d)));
            // Rounds the diagonal to one leading digit and takes a twentieth. For a cube of side
            // 200 the diagonal is about 346.4, p is 100, the digit rounds to 3, and the step is
            // 300 / 20 = 15.
            step = std::round(d / p) * p / 20;
        }
    }
    // With "Automatic" grid and ruler spacing the step becomes the X and Y grid and the ruler
    // spacing of the workplane; the other modes keep what the Snap To dialog gave.
    WorkplaneState* w = Pick_Workplane();
    if (w->spacing_mode == 0) w->x_grid = w->y_grid = w->ruler_spacing = step;
    return step;
}
