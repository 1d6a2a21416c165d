// Pass adjustments on a drawing's copy of the view record.
#include "views/view_passes.h"

#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "views/view_record_ops.h"

namespace {

// Rewrites a view record so that one drawing pass shows something other than the stored settings:
// a show display, one eye of a stereo pair, the undeformed model, a single-colour animation, or a
// contour without deformation. The changes go straight into the record passed in and are not
// undone here, so the caller should hand over a copy if the original settings still matter. s_pass
// is the shared state: it supplies the show options, which callers edit through View_ShowOptions,
// and keeps the deformation percentage that View_ApplySkipDeformation zeroes. Anim_CountSetFrames
// differs in that it consults the database to work out an animation's range and frame count.
constexpr int32_t ITEM_FREE_EDGE = 22;
constexpr int32_t ITEM_ELEMENT_FIRST_DETAIL = 10;
constexpr int32_t ITEM_ELEMENT_LAST_DETAIL = 13;
constexpr int32_t ITEM_POST_TITLES = 40;
constexpr int32_t ITEM_DEFORMED_MODEL = 44;
constexpr int32_t ITEM_ANIMATED_STYLE = 43;
constexpr int32_t ITEM_UNDEFORMED_MODEL = 45;
constexpr int32_t ITEM_VECTOR_STYLE = 42;
constexpr int32_t ITEM_CONTOUR_LEGEND = 48;
constexpr int32_t ITEM_CRITERIA_PASS = 50;
constexpr int32_t ITEM_CRITERIA_FAIL = 51;
constexpr int32_t CATEGORY_ENTITIES = 0;
constexpr int16_t MONO_COLOR = 124;
constexpr int32_t ANIM_LAST_SET = 99999999;

// The eight entity kinds a View Show display can override, with the element's detail items.
constexpr int32_t kShowItems[] = {VIEW_ITEM_CSYS,   VIEW_ITEM_POINT, VIEW_ITEM_CURVE,   VIEW_ITEM_SURFACE,
                                  VIEW_ITEM_VOLUME, VIEW_ITEM_NODE,  VIEW_ITEM_ELEMENT, VIEW_ITEM_CONTACT_SEGMENT};

// View_PassesReset assigns a fresh PassState, so the initializers here are also the values after a
// reset.
struct PassState {
    ViewShowOptions show{VIEW_ITEM_NODE, 0, 0, 0, 124};
    float savedDeformPercent = 0.0f;
};
PassState s_pass;

// An item number without a description counts as outside the category, so the loops over all item
// numbers can pass over gaps.
bool InEntityCategory(int32_t item)
{
    const ViewDrawItem* d = View_DrawItem(item);
    return d != nullptr && d->category == CATEGORY_ENTITIES;
}

// Every item of "Labels, Entities and Color" drawn in one colour; the label item keeps entity
// colours (modes 1 and 3) where it had them.
void OneColorForEntities(ViewRecord* v, int16_t color, bool skipElement)
{
    for (int32_t i = 0; i < VIEW_DRAW_ITEMS; i++) {
        if (!InEntityCategory(i) || (skipElement && i == VIEW_ITEM_ELEMENT)) continue;
        if (i == VIEW_ITEM_LABELS) {
            // Modes 0 and 2 become 1, while 1 and 3 stay. The colour below is written in either
            // case, so a label in mode 3 keeps its mode but still gets the new colour.
            if (v->item_color_mode[i] == 0 || v->item_color_mode[i] == 2) v->item_color_mode[i] = 1;
        } else {
            v->item_color_mode[i] = 1;
        }
        v->item_color[i] = color;
    }
}

// Kind 2 forces the show colour and turns the label off. Kind 1 applies the colour only if
// showColor is set, and without labelWithId leaves the label mode as it was.
void ShowItem(ViewRecord* v, int32_t item, int32_t kind)
{
    v->item_draw[item] = 1;
    if (kind == 2 || s_pass.show.showColor != 0) {
        v->item_color_mode[item] = 1;
        v->item_color[item] = s_pass.show.color;
        // The element's detail items carry colours of their own, so they have to follow or they
        // would keep their old ones. Whether they are drawn is not changed.
        if (item == VIEW_ITEM_ELEMENT)
            for (int32_t i = ITEM_ELEMENT_FIRST_DETAIL; i <= ITEM_ELEMENT_LAST_DETAIL; i++) {
                v->item_color_mode[i] = 1;
                v->item_color[i] = s_pass.show.color;
            }
    }
    if (kind == 2) v->item_label_mode[item] = 0;
    else if (s_pass.show.labelWithId) v->item_label_mode[item] = 1;
}

}  // namespace

ViewShowOptions& View_ShowOptions() { return s_pass.show; }
float View_SavedDeformPercent() { return s_pass.savedDeformPercent; }
void View_PassesReset() { s_pass = PassState{}; }

// Kind 1 shows the one chosen item, kind 2 the whole list plus the boundary; any other kind leaves
// the record as it is.
void View_ApplyShowOverride(ViewRecord* v, int32_t kind)
{
    if (kind == 1) {
        // A surface shown shows its boundary too.
        ShowItem(v, s_pass.show.item, kind);
        if (s_pass.show.item == VIEW_ITEM_SURFACE) ShowItem(v, VIEW_ITEM_BOUNDARY, kind);
        return;
    }
    if (kind != 2) return;
    for (int32_t item : kShowItems) ShowItem(v, item, kind);
    ShowItem(v, VIEW_ITEM_BOUNDARY, kind);
    // Raises the mode by one but stops at 255: 254 becomes 255, and 255 stays.
    if (v->item_label_mode[VIEW_ITEM_SYMBOLS] < 255) v->item_label_mode[VIEW_ITEM_SYMBOLS]++;
}

void View_ApplyStereoPass(ViewRecord* v, int32_t pass)
{
    // The eye's colour is picked up before any colour is overwritten. Pass 2 takes it from the
    // perspective item, any other pass from the stereo item.
    const int16_t eye = v->item_color[pass == 2 ? VIEW_ITEM_PERSPECTIVE : VIEW_ITEM_STEREO];
    v->item_draw[VIEW_ITEM_PERSPECTIVE] = 1;
    // The two hidden-line styles fall back to the plain model; other styles are kept.
    if (v->display_style == VIEW_STYLE_QUICK_HIDDEN || v->display_style == VIEW_STYLE_FULL_HIDDEN)
        v->display_style = VIEW_STYLE_DRAW_MODEL;
    v->item_draw[VIEW_ITEM_ORIGIN] = 0;
    OneColorForEntities(v, eye, false);
    v->item_color_mode[ITEM_FREE_EDGE] = 1;
    for (int32_t item : {ITEM_FREE_EDGE, ITEM_VECTOR_STYLE, ITEM_DEFORMED_MODEL, ITEM_UNDEFORMED_MODEL})
        v->item_color[item] = eye;
    v->item_color_mode[ITEM_DEFORMED_MODEL] = v->item_color_mode[ITEM_UNDEFORMED_MODEL] = 1;
    v->item_draw[ITEM_UNDEFORMED_MODEL] = 0;
    v->item_color_mode[ITEM_ANIMATED_STYLE] = 0;
    v->contour_style = CONTOUR_STYLE_NONE;
}

void View_ApplyUndeformedPass(ViewRecord* v)
{
    v->deform_style = DEFORM_STYLE_NONE;
    v->contour_style = CONTOUR_STYLE_NONE;
    for (int32_t i = 0; i < VIEW_DRAW_ITEMS; i++) {
        if (!InEntityCategory(i)) continue;
        v->item_draw[i] = 0;
        v->item_label_mode[i] = 0;
    }
    v->item_draw[VIEW_ITEM_VIEW_AXES] = 0;
    // Has to follow the loop, which clears the draw flags of the entity items; set earlier, the
    // elements would vanish too.
    v->item_draw[VIEW_ITEM_ELEMENT] = 1;
}

void View_ApplyAnimatedStyle(ViewRecord* v)
{
    v->background_color = 0;
    // Elements are skipped here and keep their own colour settings; the other entity items turn to
    // the single colour.
    OneColorForEntities(v, MONO_COLOR, true);
    v->item_color_mode[ITEM_FREE_EDGE] = 1;
    for (int32_t item : {ITEM_FREE_EDGE, ITEM_POST_TITLES, ITEM_VECTOR_STYLE, ITEM_DEFORMED_MODEL,
                         ITEM_UNDEFORMED_MODEL, ITEM_CONTOUR_LEGEND, ITEM_CRITERIA_PASS, ITEM_CRITERIA_FAIL})
        v->item_color[item] = MONO_COLOR;
    // The limit matches the six keys filled in below: 9 becomes 6, while 4 stays 4.
    if (v->item_color[VIEW_ITEM_CONTOUR_LEVELS] > 6) v->item_color[VIEW_ITEM_CONTOUR_LEVELS] = 6;
    // White keys told apart by fill pattern and line style.
    static const int16_t kKeys[6] = {0x707C, 0x577C, 0x067C, 0x457C, 0x337C, 0x247C};
    for (int32_t i = 0; i < 6; i++) v->contour_key_colors[i] = kKeys[i];
}

void View_ApplySkipDeformation(ViewRecord* v)
{
    if (v->deform_style != DEFORM_STYLE_TRACE) {
        v->deform_vector = v->contour_vector;
        // The percentage must be saved before the next line clears it; View_SavedDeformPercent
        // hands it out afterwards. In trace style nothing is saved, so that function still returns
        // the earlier value.
        s_pass.savedDeformPercent = v->deform_relative_percent;
        v->deform_relative_percent = 0;
        v->deform_absolute_scale = 0;
        v->item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;
    }
    v->item_draw[ITEM_UNDEFORMED_MODEL] = 0;
    v->item_draw[VIEW_ITEM_CONTOUR_LEVELS] = 1;
}

void View_AdjustForIsoSurface(ViewRecord* v)
{
    if (v->display_style == VIEW_STYLE_DRAW_MODEL || v->display_style == VIEW_STYLE_FEATURES ||
        v->display_style == VIEW_STYLE_FREE_FACE)
        v->display_style = VIEW_STYLE_QUICK_HIDDEN;
    else if (v->display_style == VIEW_STYLE_FREE_EDGE) v->item_draw[VIEW_ITEM_ELEMENT] = 0;
}

void View_AdjustForSectionCut(ViewRecord* v)
{
    // With contour mode 0 the count is forced to a single section, whatever number the record
    // held.
    if (v->section_contour_mode == 0) v->section_count = 1;
    if (v->display_style == VIEW_STYLE_FEATURES) v->display_style = VIEW_STYLE_QUICK_HIDDEN;
    else if (v->display_style == VIEW_STYLE_FREE_EDGE) v->item_draw[VIEW_ITEM_ELEMENT] = 0;
}

// Settles the range and step in the record, then counts its frames. Example: with sets 1, 2, 5, 7,
// 9 and step 2, the sets taken are 1, 5 and 9; if set 5 lacks the deformation vector, the result
// is 2 frames.
void Anim_CountSetFrames(ViewRecord* v)
{
    // A final set that is not given or does not exist becomes an upper bound, so the walk runs to
    // the last existing set.
    if (v->anim_final_set <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, v->anim_final_set))
        v->anim_final_set = ANIM_LAST_SET;
    if (v->anim_set_step <= 0) v->anim_set_step = 1;
    // A reversed range is turned round, 8 to 3 becoming 3 to 8, because the walk only goes upwards
    // and would otherwise end at once with no frames.
    if (v->anim_final_set < v->output_set) {
        const int32_t t = v->anim_final_set;
        v->anim_final_set = v->output_set;
        v->output_set = t;
    }
    // Walk the existing sets from the first, taking every step-th one.
    int32_t frames = 0, index = 0;
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, v->output_set, 1);
         !Id_IsNone(set) && set <= v->anim_final_set;
         set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
        // The step counts existing sets, not ID numbers, and index advances before the vector is
        // looked up. A set without the vector therefore costs a frame but does not shift which
        // sets follow.
        if (index++ % v->anim_set_step != 0) continue;
        // The cap at 32767 keeps the count within the 16-bit integer it is cast to below.
        if (Db_RecordExists(DBT_OUTPUT_VECTOR, set, v->deform_vector) && frames < 32767) frames++;
    }
    v->anim_frames = static_cast<int16_t>(frames);
}
