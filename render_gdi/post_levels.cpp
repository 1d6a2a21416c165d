// Contour levels, level colours and the colour cache of the view being drawn.
#include "render_gdi/post_levels.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "results/post_view_internal.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

// Draw items of the view record read here.
constexpr int32_t ITEM_SHADING = 28;
constexpr int32_t ITEM_ELEMENT_SHAPE = 12;
constexpr int32_t ITEM_CONTOUR_TYPE = 80;
// Starting value for both ends of a range search, negated for the maximum, so that the first
// ordinary value replaces it.
constexpr double RANGE_UNSET = 9.99e30;
// User levels occupy entries 1 to 10 of the level table; entries 0 and 11 hold the maximum and
// minimum.
constexpr int32_t USER_ENTRIES = 10;

struct LevelCacheEntry {
    uint32_t color;
    int32_t lineStyle;
    int32_t pattern;
};

struct LevelState {
    LevelCacheEntry cache[POST_LEVEL_CACHE + 1];  // entry 0 unused
};
// One cache serves whichever view is being drawn. Post_ComputeContourLevels fills it and
// Post_GetLevelColor reads it without checking the view, so levels must be computed for a view
// before its colours are asked for.
LevelState s_levels{};

int32_t LevelCount(const ViewRecord* v)
{
    const int32_t n = v->item_color[VIEW_ITEM_CONTOUR_LEVELS];
    return n < 1 ? 1 : n;
}

int32_t LevelMode(const ViewRecord* v) { return v->item_label_mode[VIEW_ITEM_CONTOUR_LEVELS]; }
bool UserPalette(const ViewRecord* v) { return v->item_color_mode[VIEW_ITEM_CONTOUR_LEVELS] == 1; }

// Returns 0 in the other modes, which sends the value and level conversions to the even division
// even if old entries remain in the table.
int32_t UserCount(const ViewRecord* v)
{
    if (LevelMode(v) != POST_LEVEL_USER) return 0;
    const int32_t k = v->contour_level_count;
    return k < 0 ? 0 : (k > USER_ENTRIES ? USER_ENTRIES : k);
}

int32_t ClampBand(int32_t band, int32_t n) { return band < 1 ? 1 : (band > n ? n : band); }

// Largest and smallest finished range of the contour vector over the sets of a multi-set walk.
bool WalkRange(const ViewDrawState* ds, const ViewRecord* v, double* maximum, double* minimum)
{
    int32_t first = ds->firstOutputSet > 0 ? ds->firstOutputSet : v->output_set;
    const int32_t step = v->anim_set_step > 0 ? v->anim_set_step : 1;
    double hi = -RANGE_UNSET, lo = RANGE_UNSET;
    bool found = false;
    // The sets the model holds, as the frames walk them: the final set may stand far beyond the
    // last one there is (its default is the highest number an ID takes).
    for (int32_t s = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, first > 0 ? first : 1, 1);
         !Id_IsNone(s) && s <= v->anim_final_set; s = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, s, step)) {
        OutputVectorRecord r;
        // A minimum above the maximum marks a vector whose range is not finished; such sets are
        // passed over.
        if (!Out_ReadVector(s, v->contour_vector, &r) || r.minValue > r.maxValue) continue;
        if (r.maxValue > hi) hi = r.maxValue;
        if (r.minValue < lo) lo = r.minValue;
        found = true;
    }
    // The outputs stay untouched when no set gave a range, so the caller can fall back on the
    // contour's own.
    if (found) {
        *maximum = hi;
        *minimum = lo;
    }
    return found;
}

// "Max Min" and "User Defined" draw between the maximum and minimum the user typed, which the
// View Options dialog and the levels dialog keep as entries 0 and 11 of the level table. A table
// whose two ends are both 0 holds no range of the user's (a view made before the range was kept
// there, or one whose levels were placed without it): the view's own range stays.
void TakeUserRange(ViewRecord* v)
{
    double hi = v->contour_level_values[0], lo = v->contour_level_values[11];
    if (hi == 0.0 && lo == 0.0) return;
    // The two ends may have been typed in either order.
    if (hi < lo) std::swap(hi, lo);
    v->criteria_max = hi;
    v->criteria_min = lo;
}

// Cuts the user levels at the first entry that is unnumbered, beyond n or outside the range.
void CheckUserLevels(ViewRecord* v, int32_t n)
{
    // The ends are written into the table as ordinary entries, numbers 1 and n + 1, so the
    // interval searches can start at entry 0 without a special case.
    v->contour_level_values[0] = v->criteria_max;
    v->contour_level_numbers[0] = 1;
    v->contour_level_values[11] = v->criteria_min;
    v->contour_level_numbers[11] = static_cast<int16_t>(n + 1);
    // Assumes all ten are good until one fails. Numbers 3, 5, 0 leave a count of 2; the entries
    // after the cut keep their contents but are not used, even if they would pass.
    v->contour_level_count = USER_ENTRIES;
    for (int32_t i = 1; i <= USER_ENTRIES; i++) {
        const int32_t number = v->contour_level_numbers[i];
        const double value = v->contour_level_values[i];
        if (number <= 0 || number > n || !(value > v->criteria_min && value < v->criteria_max)) {
            v->contour_level_count = static_cast<int16_t>(i - 1);
            return;
        }
    }
}

// Value at the upper boundary of a band. A range of 100 to 0 in 5 levels gives 100 for level 1, 80
// for level 2 and 0 for level 6, the lower end of the last band.
double AutomaticValue(const ViewRecord* v, int32_t level)
{
    const double hi = v->criteria_max, lo = v->criteria_min;
    return hi - (level - 1) * (hi - lo) / LevelCount(v);
}

// Values of a corner record counted by topology: side values, corners from 0, corners from 4.
void CornerCounts(int32_t topology, bool doubleSided, int32_t* sides, int32_t* low, int32_t* high)
{
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: *sides = doubleSided ? 2 : 1, *low = 3, *high = doubleSided ? 3 : 0; return;
    case TOPO_QUAD4:
    case TOPO_QUAD8: *sides = doubleSided ? 2 : 1, *low = 4, *high = doubleSided ? 4 : 0; return;
    case TOPO_TETRA4:
    case TOPO_TETRA10: *sides = 1, *low = 3, *high = 1; return;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: *sides = 1, *low = 3, *high = 3; return;
    case TOPO_BRICK8:
    case TOPO_BRICK20: *sides = 1, *low = 4, *high = 4; return;
    default: *sides = 2, *low = 4, *high = 4; return;
    }
}

// The range of the view's tables over the group's entities; false when the group gives none.
bool GroupRange(const ViewDrawState* ds, const ViewRecord* v, const OutputVectorRecord* contour, PostRange* range)
{
    const GroupRecord* g = ds->group;
    const int32_t style = v->contour_style;
    const bool elementalContour = v->item_label_mode[ITEM_CONTOUR_TYPE] == 1;
    const bool nodalVector = contour != nullptr && contour->entityKind == DBT_NODE;
    const int32_t elements = g->listSet[GCAT_ELEMENT], nodes = g->listSet[GCAT_NODE];
    std::vector<int32_t> ids;
    auto addList = [&ids](int32_t list) {
        if (list == 0) return;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            ids.push_back(id);
    };
    // The IDs must be of the kind that the table read below is keyed by: elements for corner,
    // criteria and beam values and for vectors not held at nodes, and nodes for the rest.
    if ((style == CONTOUR_STYLE_CONTOUR && elementalContour) || style == CONTOUR_STYLE_CRITERIA ||
        style == CONTOUR_STYLE_BEAM_DIAGRAM || (style == CONTOUR_STYLE_VECTOR && !nodalVector)) {
        addList(elements);
    } else if (style == CONTOUR_STYLE_VECTOR) {
        addList(nodes);
    } else {
        Post_GroupNodes(g, &ids);
    }
    const bool twoSides = v->item_draw[ITEM_CONTOUR_TYPE] != 0;
    for (int32_t id : ids) {
        if (style == CONTOUR_STYLE_CONTOUR && elementalContour) {
            CornerValueRecord r;
            ElementRecord e;
            // Entities without a record are skipped and do not count as zero, which would stretch
            // the range.
            if (!Post_ReadTable(DBT_POST_CORNER, ds->viewId, id, &r, sizeof r) || !Post_ReadElement(id, &e)) continue;
            int32_t sides = 0, low = 0, high = 0;
            CornerCounts(e.topology, twoSides, &sides, &low, &high);
            range->Add(r.sideA, id);
            if (sides > 1) range->Add(r.sideB, id);
            for (int32_t k = 0; k < low; k++) range->Add(r.corner[k], id);
            for (int32_t k = 0; k < high; k++) range->Add(r.corner[4 + k], id);
        } else if (style == CONTOUR_STYLE_BEAM_DIAGRAM) {
            BeamEndRecord r;
            if (!Post_ReadTable(DBT_POST_BEAM, ds->viewId, id, &r, sizeof r)) continue;
            range->Add(r.endA, id);
            range->Add(r.endB, id);
        } else if (style == CONTOUR_STYLE_VECTOR) {
            ContourVectorRecord r;
            if (!Post_ReadTable(DBT_POST_CONTOUR_VECTOR, ds->viewId, id, &r, sizeof r)) continue;
            for (float m : r.magnitude) range->Add(m, id);
        } else {
            float f = 0;
            if (Post_ReadTable(DBT_POST_CONTOUR, ds->viewId, id, &f, sizeof f)) range->Add(f, id);
        }
    }
    return range->Found();
}

}  // namespace

void Post_LevelsReset() { s_levels = LevelState{}; }

// Order matters here. The view's flags and level count are settled first, the colours are cached
// for that count, and the range comes last because the group search reads the flags. The results
// go into the view passed in, and a group range also into the contour record.
void Post_ComputeContourLevels(const ViewDrawState* ds, ViewRecord* view, OutputVectorRecord* contour)
{
    // Cleared ahead of the shading test and the group search, which both read this flag.
    if (contour != nullptr && contour->entityKind == 7) view->item_draw[ITEM_CONTOUR_TYPE] = 0;
    if (view->render_mode != 0 && view->item_draw[ITEM_CONTOUR_TYPE] != 0 &&
        view->item_label_mode[ITEM_ELEMENT_SHAPE] == 0)
        view->item_draw[ITEM_SHADING] = 1;

    // The user palette dictates the number of levels, so this must come before n is read. An empty
    // palette turns the option off and leaves the count as it was.
    if (UserPalette(view)) {
        const int32_t count = Color_ContourCount();
        if (count <= 0) view->item_color_mode[VIEW_ITEM_CONTOUR_LEVELS] = 0;
        else view->item_color[VIEW_ITEM_CONTOUR_LEVELS] = static_cast<int16_t>(count);
    }

    const int32_t n = LevelCount(view);
    // A larger count leaves the cache as it is; Post_GetLevelColor makes the same test and
    // computes those colours on demand.
    if (n <= POST_LEVEL_CACHE) {
        // The drawing state is const and its view may not be the record being adjusted, so a copy
        // pointing at that record is used for the colours.
        ViewDrawState working = *ds;
        working.view = view;
        for (int32_t level = 1; level <= n; level++) {
            LevelCacheEntry& e = s_levels.cache[level];
            Color_ContourLevel(&working, level, &e.color, &e.lineStyle, &e.pattern);
        }
    }

    const int32_t mode = LevelMode(view);
    PostRange group;
    // A group whose entities carry no value keeps the automatic range rather than an unset one.
    if (mode == POST_LEVEL_AUTO_GROUP && ds->groupShown != 0 && ds->group != nullptr &&
        GroupRange(ds, view, contour, &group)) {
        if (contour != nullptr) group.Store(contour);
        view->criteria_max = group.maximum;
        view->criteria_min = group.minimum;
    } else if (mode == POST_LEVEL_AUTOMATIC || mode == POST_LEVEL_AUTO_GROUP) {
        double hi = 0.0, lo = 0.0;
        // An animation over several sets, or a trace, takes one range over all its sets, so a
        // colour keeps its meaning from frame to frame. If the sets give none, the contour's own
        // range is used.
        const bool walk = view->deform_style == DEFORM_STYLE_ANIMATE_MULTISET || ds->traceData != 0;
        if (walk && WalkRange(ds, view, &hi, &lo)) {
            view->criteria_max = hi;
            view->criteria_min = lo;
        } else if (contour != nullptr) {
            view->criteria_max = contour->maxValue;
            view->criteria_min = contour->minValue;
        }
    } else if (mode == POST_LEVEL_MAX_MIN) {
        TakeUserRange(view);
    } else if (mode == POST_LEVEL_USER) {
        TakeUserRange(view);
        CheckUserLevels(view, n);
    }
    // A constant field would have a range of zero and break the divisions by hi - lo. With both
    // ends at 5, the range becomes 6 to 5.
    if (view->criteria_max == view->criteria_min) {
        view->criteria_max += 1.0;
        // Entry 0 is read as the maximum by the user-level interpolation and must follow the
        // change.
        if (mode == POST_LEVEL_USER) view->contour_level_values[0] = view->criteria_max;
    }
}

// Value at the upper boundary of a level; n + 1 is accepted and gives the minimum. User entries
// are fixed points, with even spacing between them. The examples below take 8 levels from 100 to
// 0, level 3 set to 70 and level 5 to 40.
double Post_LevelValue(const ViewDrawState* ds, int32_t level)
{
    const ViewRecord* v = ds->view;
    const int32_t k = UserCount(v);
    if (k == 0) return AutomaticValue(v, level);
    const double* value = v->contour_level_values;
    const int16_t* number = v->contour_level_numbers;
    const int32_t n = LevelCount(v);
    // From the last user entry down to the minimum: level 7 lies 2 of 4 steps below level 5, so it
    // is 40 - 2 * 40 / 4 = 20.
    if (level >= number[k]) {
        const int32_t span = n + 1 - number[k];
        if (span <= 0) return v->criteria_min;
        return value[k] - (level - number[k]) * (value[k] - v->criteria_min) / span;
    }
    // Between two entries: level 2 lies halfway from entry 0 (level 1, 100) to entry 1 (level 3,
    // 70), giving 85.
    for (int32_t i = 0; i < k; i++) {
        if (number[i] <= level && level <= number[i + 1]) {
            const int32_t span = number[i + 1] - number[i];
            if (span == 0) return value[i];
            return value[i] - (level - number[i]) * (value[i] - value[i + 1]) / span;
        }
    }
    // Level numbers that do not rise with the entries leave gaps: the even division covers them.
    return AutomaticValue(v, level);
}

// Inverse of Post_LevelValue: finds the band holding x, band 1 being at the maximum. Values beyond
// the range go to the nearest end band, and the result stays within 1 to n.
int32_t Post_ValueToLevel(const ViewDrawState* ds, double x)
{
    const ViewRecord* v = ds->view;
    const int32_t n = LevelCount(v);
    const double hi = v->criteria_max, lo = v->criteria_min;
    const int32_t k = UserCount(v);
    if (k == 0) {
        if (!(hi != lo)) return x >= hi ? 1 : n;
        // With 5 levels from 100 to 0, x = 70 gives t = 1.5 and band 2, which runs from 80 to 60.
        // The comparisons precede the cast, so a NaN or a very large t falls through to a plain
        // return and is never converted to an integer.
        const double t = n * (hi - x) / (hi - lo);
        if (t < 1.0) return 1;
        if (t < n) return static_cast<int32_t>(t) + 1;
        return n;
    }
    // NaN passes both range tests below and would reach an integer conversion, so it goes to the
    // last band here, as in the even division.
    if (std::isnan(x)) return n;
    if (x >= hi) return 1;
    if (x <= lo) return n;
    const double* value = v->contour_level_values;
    const int16_t* number = v->contour_level_numbers;
    if (x > value[k]) {
        for (int32_t i = 0; i < k; i++) {
            if (value[i + 1] <= x && x <= value[i]) {
                const double width = value[i] - value[i + 1];
                if (width <= 0.0) return ClampBand(number[i], n);
                // Same example: x = 50 lies between 70 and 40, f = 20 / 30 * 2 = 1.33, and band 3
                // + 1 = 4 runs from 55 to 40.
                const double f = (value[i] - x) / width * (number[i + 1] - number[i]);
                return ClampBand(number[i] + static_cast<int32_t>(f), n);
            }
        }
        // Not reached with a finite value: the user intervals chain from the maximum down to
        // entry k, whatever order their values take.
        return ClampBand(number[k], n);
    }
    const double width = value[k] - lo;
    if (width <= 0.0) return n;
    // For x = 10, f = 30 / 40 * 4 = 3, which gives band 5 + 3 = 8.
    const double f = (value[k] - x) / width * (n + 1 - number[k]);
    return ClampBand(number[k] + static_cast<int32_t>(f), n);
}

// The user palette wins over the cache, and the cache over a fresh computation. Palette levels are
// clamped to its entries, so a level past the end takes the last colour.
void Post_GetLevelColor(const ViewDrawState* ds, int32_t level, uint32_t* color, int32_t* lineStyle, int32_t* pattern)
{
    const ViewRecord* v = ds->view;
    const int32_t count = Color_ContourCount();
    if (UserPalette(v) && count > 0) {
        const int32_t i = (level < 1 ? 1 : (level > count ? count : level)) - 1;
        const uint16_t word = Color_ContourEntries()[i];
        *color = Color_ToDevice(ds->deviceKind, ds->palette, word);
        *lineStyle = (word >> 12) % 8;
        *pattern = ((word >> 8) & 15) % 15;
        return;
    }
    if (LevelCount(v) <= POST_LEVEL_CACHE && level >= 1 && level <= LevelCount(v)) {
        const LevelCacheEntry& e = s_levels.cache[level];
        *color = e.color;
        *lineStyle = e.lineStyle;
        *pattern = e.pattern;
        return;
    }
    Color_ContourLevel(ds, level, color, lineStyle, pattern);
}

// Scales values with the animation frame while keeping them inside the contour range. The fixed
// point is zero if the range spans it, else the end nearer zero. For 20 to 100, x = 60 and factor
// 0.5 give 0.5 * 40 + 20 = 40.
double Post_ScaleContourValue(const ViewDrawState* ds, double x)
{
    const ViewRecord* v = ds->view;
    if (v->deform_style != DEFORM_STYLE_ANIMATE || v->item_draw[VIEW_ITEM_CONTOUR_LEVELS] == 0) return x;
    // The absolute value makes both halves of a swing colour alike.
    const double f = std::fabs(ds->frameFactor);
    const double hi = v->criteria_max, lo = v->criteria_min;
    if (lo < 0.0 && hi > 0.0) return f * x;
    if (lo < 0.0) return f * (x - hi) + hi;
    return f * (x - lo) + lo;
}

// Level 1 and below have no letter. Levels 2 to 27 are A to Z, after which a number is added:
// level 28 is A1 and level 54 is A2.
void Post_LevelLabel(int32_t level, char* text, size_t size)
{
    // Without room for the terminator nothing may be written.
    if (size == 0) return;
    const int32_t x = level - 1;
    if (x < 1) {
        text[0] = '\0';
        return;
    }
    const char letter = static_cast<char>('A' + (x - 1) % 26);
    const int32_t number = (x - 1) / 26;
    if (number >= 1) std::snprintf(text, size, "%c%i", letter, static_cast<int>(number));
    else std::snprintf(text, size, "%c", letter);
}
