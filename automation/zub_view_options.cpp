// zub_View* settings inside one view record: each checks its value, reads the record, and writes
// it back and repaints the view only when the setting changed.
#include "automation/zub_view_options.h"

#include <cmath>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_truth.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "views/view_caches.h"
#include "views/view_options.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

// Turns script calls into edits of one stored view record. A handler takes its arguments from the
// BasArg array, puts its answer in *r and returns nullptr, so a refusal shows up as 0 in *r and
// nowhere else. Scalar settings pass a range or existence check and then go through SetExact,
// SetReal or SetShownVector; the item arrays go through the three Api_ routines, which the
// named-view and active-view handlers share. The record is read afresh from the database for an
// edit, so no copy outlives a call. Zub_InstallViewOptions ties the handlers to their script
// names.
constexpr int32_t ZUB_VIEW_ITEMS = 90;
// Items 76 to 89 have entries in the arrays but take no draw flag: Api_ViewSetDrawFlag refuses
// them.
constexpr int32_t ZUB_VIEW_LAST_DRAW_ITEM = 75;
constexpr int32_t ZUB_VIEW_XY_CURVES = 9;
constexpr double ZUB_VIEW_REAL_EPS = 1e-8;
// Item numbers are checked against ZUB_VIEW_ITEMS while the record's arrays are sized by
// VIEW_DRAW_ITEMS. If the two drifted apart, a checked index could still fall outside an array.
static_assert(ZUB_VIEW_ITEMS == VIEW_DRAW_ITEMS);

bool ReadView(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, v);
}

// Stores first, then repaints: View_Redraw is given nothing but the id, so the new settings have
// to be in the database by then. Code with work to do between the two steps, such as
// RotateByAngle, calls Db_Write and View_Redraw itself.
void WriteView(int32_t id, ViewRecord* v)
{
    int32_t key = id;
    Db_Write(key, v);
    View_Redraw(id);
}

// The active view is the one in slot 0, looked up at the moment of the call and not remembered.
int32_t ActiveView() { return View_IdOfSlot(0); }

// Highest label mode of each item, -1 where labels cannot be set.
int32_t LabelMax(int32_t item)
{
    // A row ends at its -1. The unused tail of items is zero-filled and 0 is itself an item
    // number, so without the -1 the search would take item 0 for a match or run past the row. The
    // first row that lists an item wins, so list an item once.
    static const struct {
        int32_t max;
        int32_t items[20];
    } T[] = {
        {1, {8, 10, 11, 16, 20, 22, 26, 34, 41, 50, 51, 66, 67, 68, 69, 73, -1}},
        {2, {6, 12, 14, 15, 17, 18, 19, 24, 28, 39, 42, 46, 54, 55, 56, 71, 72, 74, -1}},
        {3, {2, 3, 4, 5, 7, 21, 25, 27, 47, -1}},
        {4, {49, 57, 58, 59, 60, 61, 62, 63, 64, 65, -1}},
        {5, {75, -1}},
        {6, {9, -1}},
        {7, {31, 40, 43, 48, 52, 53, -1}},
    };
    for (const auto& row : T)
        for (int32_t k = 0; row.items[k] >= 0; ++k)
            if (row.items[k] == item) return row.max;
    // Item 0, for one, is in no row: Api_ViewSetLabelMode sees the -1 and refuses whatever mode
    // was asked for.
    return -1;
}

// Highest colour mode of each item (1 unless listed).
int32_t ColorMax(int32_t item)
{
    // The first row fills all 32 places, its closing -1 included. One more item there needs a
    // larger array or a further row with the same maximum, as the second row does for 71 and 73.
    static const struct {
        int32_t max;
        int32_t items[32];
    } T[] = {
        {2, {1,  2,  3,  4,  5,  6,  8,  16, 17, 20, 21, 22, 25, 26, 27, 41,
             50, 51, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, -1}},
        {2, {71, 73, -1}},
        {3, {0, 46, -1}},
        {4, {7, 9, -1}},
        {5, {14, 15, 18, 19, 72, -1}},
        {9, {49, -1}},
    };
    for (const auto& row : T)
        for (int32_t k = 0; row.items[k] >= 0; ++k)
            if (row.items[k] == item) return row.max;
    return 1;
}

// An item array entry: -1 after a successful read, nothing written when it already holds value.
int32_t SetItemByte(int32_t view, int32_t item, uint8_t (ViewRecord::*array)[VIEW_DRAW_ITEMS], uint8_t value)
{
    ViewRecord v;
    if (!ReadView(view, &v)) return 0;
    // The member pointer picks the byte array to change, so draw flags, label modes and colour
    // modes share this code. Callers must have checked item against 0 to 89, because it is used as
    // the index as it stands.
    uint8_t* a = v.*array;
    if (a[item] != value) {
        a[item] = value;
        WriteView(view, &v);
    }
    return -1;
}

// The three kinds of scalar settings.
template <typename T> double SetExact(int32_t view, T ViewRecord::*field, T value)
{
    // T is the field's own type, so a handler has to check the range before it narrows the value:
    // once it is a uint8_t or int16_t, an overflow can no longer be seen.
    ViewRecord v;
    if (!ReadView(view, &v)) return NO;
    if (v.*field != value) {
        v.*field = value;
        WriteView(view, &v);
    }
    return YES;
}

// The comparison is absolute and made in double: with 50 stored, 50.000000001 differs by 1e-9 and
// is left alone, while 50.001 is written. The value is converted to the field's type when it is
// stored, not before.
template <typename T> double SetReal(int32_t view, T ViewRecord::*field, double value)
{
    ViewRecord v;
    if (!ReadView(view, &v)) return NO;
    if (std::fabs((double)(v.*field) - value) > ZUB_VIEW_REAL_EPS) {
        v.*field = (T)value;
        WriteView(view, &v);
    }
    return YES;
}

// Both bounds are allowed. NaN fails the comparisons and is refused, and an int32_t converts to
// double exactly, so one helper serves integer and real arguments.
bool In(double x, double lo, double hi) { return x >= lo && x <= hi; }

// The item-array functions, naming a view or the active one.
const char* ActiveToggleDraw(BasArg* a, double* r)
{
    *r = Api_ViewSetDrawFlag(ActiveView(), a[0].l, a[1].l);
    return nullptr;
}
// The active-view forms have one argument fewer than the named ones, so item and mode move up to
// a[0] and a[1]. They need no existence check, as the Api_ routine answers 0 when the record
// cannot be read.
const char* ActiveLabelMode(BasArg* a, double* r)
{
    *r = Api_ViewSetLabelMode(ActiveView(), a[0].l, a[1].l);
    return nullptr;
}
const char* ActiveColorMode(BasArg* a, double* r)
{
    *r = Api_ViewSetColorMode(ActiveView(), a[0].l, a[1].l);
    return nullptr;
}

bool ViewExists(int32_t id) { return id > 0 && Db_RecordExists(DBT_VIEW, SET_MAIN, id); }

// Sets the flag to the state given and does not flip it: -1 in a[2] turns the item on, 0 turns it
// off, and other values are refused.
const char* ToggleDraw(BasArg* a, double* r)
{
    *r = ViewExists(a[0].l) ? Api_ViewSetDrawFlag(a[0].l, a[1].l, a[2].l) : 0;
    return nullptr;
}
const char* LabelMode(BasArg* a, double* r)
{
    *r = ViewExists(a[0].l) ? Api_ViewSetLabelMode(a[0].l, a[1].l, a[2].l) : 0;
    return nullptr;
}
const char* ColorMode(BasArg* a, double* r)
{
    *r = ViewExists(a[0].l) ? Api_ViewSetColorMode(a[0].l, a[1].l, a[2].l) : 0;
    return nullptr;
}

// Every entity item of the first option category but the four whose labels mean something else.
double LabelsAll(int32_t view, uint8_t mode)
{
    ViewRecord v;
    if (!ReadView(view, &v)) return NO;
    // Positions count from 1, and a negative item marks the end of the category.
    for (int32_t pos = 1;; ++pos) {
        const char* label = nullptr;
        const int32_t item = View_OptionItem(0, pos, &label);
        if (item < 0) break;
        // These are item numbers, not positions. The last test keeps an item beyond the record's
        // 90 entries out of the array write below.
        if (item == 6 || item == 10 || item == 12 || item == 24 || item >= ZUB_VIEW_ITEMS) continue;
        v.item_label_mode[item] = mode;
    }
    // One write after the loop, so the view repaints once however many items were set. The old
    // modes are not compared, so this happens even when nothing differed.
    WriteView(view, &v);
    return YES;
}
const char* LabelsOff(BasArg* a, double* r)
{
    *r = LabelsAll(a[0].l, 0);
    return nullptr;
}
const char* LabelsOn(BasArg* a, double* r)
{
    *r = LabelsAll(a[0].l, 1);
    return nullptr;
}
const char* ActiveLabelsOff(BasArg*, double* r)
{
    *r = LabelsAll(ActiveView(), 0);
    return nullptr;
}
const char* ActiveLabelsOn(BasArg*, double* r)
{
    *r = LabelsAll(ActiveView(), 1);
    return nullptr;
}

const char* GetCurrent(BasArg*, double* r)
{
    *r = ActiveView();
    return nullptr;
}

// The range is tested before SetExact, so a bad style is refused without touching the database:
// DisplayMode takes 0 to 10, and 11 answers 0.
#define ZUB_STYLE(Name, field, hi)                                                                                     \
    const char* Name(BasArg* a, double* r)                                                                             \
    {                                                                                                                  \
        *r = In(a[1].l, 0, hi) ? SetExact<int32_t>(a[0].l, &ViewRecord::field, a[1].l) : NO;                           \
        return nullptr;                                                                                                \
    }
ZUB_STYLE(DisplayMode, display_style, 10)
ZUB_STYLE(DeformMode, deform_style, 5)
ZUB_STYLE(ContourMode, contour_style, 6)
#undef ZUB_STYLE

const char* RenderMode(BasArg* a, double* r)
{
    *r = In(a[1].l, 0, 1) ? SetExact<uint8_t>(a[0].l, &ViewRecord::render_mode, (uint8_t)a[1].l) : NO;
    return nullptr;
}

#define ZUB_REAL(Name, field, lo, hi)                                                                                  \
    const char* Name(BasArg* a, double* r)                                                                             \
    {                                                                                                                  \
        *r = In(a[1].d, lo, hi) ? SetReal(a[0].l, &ViewRecord::field, a[1].d) : NO;                                    \
        return nullptr;                                                                                                \
    }
// The percentages accept 0, while the small positive lower bounds keep 0 and negatives out of the
// vector lengths, the aspect ratio and the curve error.
ZUB_REAL(ShrinkFactor, shrink_percent, 0, 100)
ZUB_REAL(AmbientLight, ambient_percent, 0, 100)
ZUB_REAL(PerspectiveDistance, perspective_distance, 0, HUGE_VAL)
ZUB_REAL(LoadVectorLength, load_vector_length, 0.01, 1000)
ZUB_REAL(OtherVectorLength, other_vector_length, 0.01, 1000)
ZUB_REAL(AspectRatio, aspect_ratio, 0.01, 100)
ZUB_REAL(CurveError, curve_error, 1e-8, 30)
ZUB_REAL(DeformedRelativeScale, deform_relative_percent, 0, 100)
ZUB_REAL(DeformedAbsoluteScale, deform_absolute_scale, 0, HUGE_VAL)
ZUB_REAL(VectorLabelTopPercent, vector_label_top_percent, 0, 100)
#undef ZUB_REAL

const char* SurfaceDivisions(BasArg* a, double* r)
{
    *r = In(a[1].l, 1, 254) ? SetExact<uint8_t>(a[0].l, &ViewRecord::surface_divisions, (uint8_t)a[1].l) : NO;
    return nullptr;
}

// The 16-bit fields hold values up to 65535 in their low 16 bits.
#define ZUB_WORD(Name, field, lo)                                                                                      \
    const char* Name(BasArg* a, double* r)                                                                             \
    {                                                                                                                  \
        *r = In(a[1].l, lo, 65535) ? SetExact<int16_t>(a[0].l, &ViewRecord::field, (int16_t)(uint16_t)a[1].l) : NO;    \
        return nullptr;                                                                                                \
    }
// The cast through uint16_t keeps the bit pattern: 40000 is stored as -25536, and casting that
// back to uint16_t gives 40000. SetExact compares the same signed form, so asking for 40000 again
// counts as no change.
ZUB_WORD(AnimationFrames, anim_frames, 2)
ZUB_WORD(AnimationDelay, anim_delay, 1)
ZUB_WORD(ContourLabelFreq, contour_label_freq, 1)
#undef ZUB_WORD

const char* FunctionDisplay(BasArg* a, double* r)
{
    *r = Db_RecordExists(DBT_FUNCTION, SET_MAIN, a[1].l) ? SetExact<int32_t>(a[0].l, &ViewRecord::function_id, a[1].l)
                                                         : NO;
    return nullptr;
}

// Has to come before the deform and contour vectors are chosen, because SetShownVector looks them
// up in the set stored here.
const char* OutputSetID(BasArg* a, double* r)
{
    *r = Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, a[1].l) ? SetExact<int32_t>(a[0].l, &ViewRecord::output_set, a[1].l)
                                                           : NO;
    return nullptr;
}

// Output vectors belong to an output set, so a vector number may exist in one set and not in
// another. The lookup therefore uses the view's own output_set, and a view with none chosen is
// refused.
double SetShownVector(int32_t view, int32_t ViewRecord::*field, int32_t vector)
{
    ViewRecord v;
    if (!ReadView(view, &v)) return NO;
    if (v.output_set <= 0 || !Db_RecordExists(DBT_OUTPUT_VECTOR, v.output_set, vector)) return NO;
    if (v.*field != vector) {
        v.*field = vector;
        WriteView(view, &v);
    }
    return YES;
}
const char* DeformVectorID(BasArg* a, double* r)
{
    *r = SetShownVector(a[0].l, &ViewRecord::deform_vector, a[1].l);
    return nullptr;
}
const char* ContourVectorID(BasArg* a, double* r)
{
    *r = SetShownVector(a[0].l, &ViewRecord::contour_vector, a[1].l);
    return nullptr;
}

// Scripts count curves from 1 and the record's arrays from 0, so curve 3 is entry 2. Callers of
// SetCurveId must pass this test first, as it subtracts 1 and indexes directly.
bool CurveOk(int32_t curve) { return curve >= 1 && curve <= ZUB_VIEW_XY_CURVES; }

double SetCurveId(int32_t view, int32_t (ViewRecord::*array)[VIEW_XY_CURVES], int32_t curve, int32_t id)
{
    ViewRecord v;
    if (!ReadView(view, &v)) return NO;
    int32_t* slot = (v.*array) + (curve - 1);
    if (*slot != id) {
        *slot = id;
        WriteView(view, &v);
    }
    return YES;
}

const char* XYSetID(BasArg* a, double* r)
{
    *r = NO;
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, a[2].l) || !CurveOk(a[1].l)) return nullptr;
    *r = SetCurveId(a[0].l, &ViewRecord::xy_output_set, a[1].l, a[2].l);
    return nullptr;
}

// The curve needs its output set from XYSetID first: the vector is looked up in that set, not in
// the view's output_set, and a curve without one is refused.
const char* XYVectorID(BasArg* a, double* r)
{
    *r = NO;
    ViewRecord v;
    if (!CurveOk(a[1].l) || !ReadView(a[0].l, &v)) return nullptr;
    const int32_t set = v.xy_output_set[a[1].l - 1];
    if (set <= 0 || !Db_RecordExists(DBT_OUTPUT_VECTOR, set, a[2].l)) return nullptr;
    *r = SetCurveId(a[0].l, &ViewRecord::xy_vector, a[1].l, a[2].l);
    return nullptr;
}

// The curve's output vector says whether its ID is a node or an element; without a vector
// chosen yet either kind is taken.
const char* XYEntityID(BasArg* a, double* r)
{
    *r = NO;
    ViewRecord v;
    if (!CurveOk(a[1].l) || !ReadView(a[0].l, &v)) return nullptr;
    const int32_t k = a[1].l - 1, id = a[2].l;
    OutputVectorRecord vec{};
    int32_t key = v.xy_vector[k];
    int32_t kind = 0;
    // kind stays 0 unless the curve has both a set and a vector and that vector's record can be
    // read.
    if (v.xy_output_set[k] > 0 && key > 0 && Db_Read(key, &vec, v.xy_output_set[k])) kind = vec.entityKind;
    const bool node = Db_RecordExists(DBT_NODE, SET_MAIN, id), elem = Db_RecordExists(DBT_ELEMENT, SET_MAIN, id);
    // With a nodal vector, id 12 must be a node even if an element 12 exists; with kind 0 either
    // will do.
    const bool ok = kind == DBT_NODE ? node : kind == DBT_ELEMENT ? elem : (node || elem);
    if (!ok) return nullptr;
    *r = SetCurveId(a[0].l, &ViewRecord::xy_entity, a[1].l, id);
    return nullptr;
}

const char* XYSetRange(BasArg* a, double* r)
{
    *r = NO;
    ViewRecord v;
    if (!Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, a[2].l) || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, a[3].l) ||
        !CurveOk(a[1].l) || !ReadView(a[0].l, &v))
        return nullptr;
    // One first and last set serve the whole view, not a pair per curve. They are written without
    // a comparison, so the call repaints even when both were already stored.
    v.xy_first_set = a[2].l;
    v.xy_last_set = a[3].l;
    WriteView(a[0].l, &v);
    *r = YES;
    return nullptr;
}

void DropDepthList(int32_t view) { View_InvalidateCaches(view, false, true, false, false, false, false); }

const char* RotateByAngle(BasArg* a, double* r)
{
    *r = NO;
    ViewRecord v;
    if (!ReadView(a[0].l, &v)) return nullptr;
    // The angles are added to the stored ones as plain sums: 350 plus 20 is kept as 370.
    v.rotation[0] += a[1].d;
    v.rotation[1] += a[2].d;
    v.rotation[2] += a[3].d;
    int32_t key = a[0].l;
    Db_Write(key, &v);
    // Has to fall between the write and the repaint, so that the redraw does not use a list made
    // for the old rotation. WriteView would repaint too early.
    DropDepthList(a[0].l);
    View_Redraw(a[0].l);
    *r = YES;
    return nullptr;
}

// A factor of 0 or below would leave a scale the projection cannot use: refused.
const char* ZoomByFactor(BasArg* a, double* r)
{
    *r = NO;
    ViewRecord v;
    // Written as !(x > 0) so that NaN is refused along with 0 and negatives; isfinite keeps
    // infinity out.
    if (!(a[1].d > 0) || !std::isfinite(a[1].d) || !ReadView(a[0].l, &v)) return nullptr;
    // Factors build up across calls: 2 followed by 0.5 brings back the earlier scale.
    v.scale *= a[1].d;
    int32_t key = a[0].l;
    Db_Write(key, &v);
    DropDepthList(a[0].l);
    View_Redraw(a[0].l);
    *r = YES;
    return nullptr;
}

}  // namespace

// The script's -1 or 0 is stored as 1 or 0. The record read here just refuses a missing view;
// SetItemByte reads its own copy to edit.
int32_t Api_ViewSetDrawFlag(int32_t view, int32_t item, int32_t mode)
{
    if (item < 0 || item >= ZUB_VIEW_ITEMS || (mode != -1 && mode != 0)) return 0;
    ViewRecord v;
    if (!ReadView(view, &v)) return 0;
    if (item > ZUB_VIEW_LAST_DRAW_ITEM) return 0;
    return SetItemByte(view, item, &ViewRecord::item_draw, mode == -1 ? 1 : 0);
}

// LabelMax decides which modes an item takes: item 9 accepts 0 to 6, so 7 is refused. No maximum
// exceeds 7, so the cast to uint8_t loses nothing.
int32_t Api_ViewSetLabelMode(int32_t view, int32_t item, int32_t mode)
{
    if (item < 0 || item >= ZUB_VIEW_ITEMS) return 0;
    ViewRecord v;
    if (!ReadView(view, &v)) return 0;
    const int32_t hi = LabelMax(item);
    if (hi < 0 || mode < 0 || mode > hi) return 0;
    return SetItemByte(view, item, &ViewRecord::item_label_mode, (uint8_t)mode);
}

// Item 49 accepts 0 to 9, and an item ColorMax does not list, such as 10, accepts 0 and 1.
int32_t Api_ViewSetColorMode(int32_t view, int32_t item, int32_t mode)
{
    if (item < 0 || item >= ZUB_VIEW_ITEMS) return 0;
    ViewRecord v;
    if (!ReadView(view, &v)) return 0;
    if (mode < 0 || mode > ColorMax(item)) return 0;
    return SetItemByte(view, item, &ViewRecord::item_color_mode, (uint8_t)mode);
}

// The strings must match the names in the signature table. Handlers read their arguments by fixed
// position and member, l for integers and d for reals, so a change of argument order or type there
// needs the same change in the handler.
void Zub_InstallViewOptions()
{
    Api_SetHandler("ViewGetCurrent", GetCurrent);
    Api_SetHandler("ViewActiveToggleDraw", ActiveToggleDraw);
    Api_SetHandler("ViewToggleDraw", ToggleDraw);
    Api_SetHandler("ViewActiveSetLabelMode", ActiveLabelMode);
    Api_SetHandler("ViewSetLabelMode", LabelMode);
    Api_SetHandler("ViewActiveSetColorMode", ActiveColorMode);
    Api_SetHandler("ViewSetColorMode", ColorMode);
    Api_SetHandler("ViewLabelsAllOff", LabelsOff);
    Api_SetHandler("ViewLabelsAllOn", LabelsOn);
    Api_SetHandler("ViewActiveLabelsAllOff", ActiveLabelsOff);
    Api_SetHandler("ViewActiveLabelsAllOn", ActiveLabelsOn);
    Api_SetHandler("ViewSetDisplayMode", DisplayMode);
    Api_SetHandler("ViewSetDeformMode", DeformMode);
    Api_SetHandler("ViewSetContourMode", ContourMode);
    Api_SetHandler("ViewSetRenderMode", RenderMode);
    Api_SetHandler("ViewSetShrinkFactor", ShrinkFactor);
    Api_SetHandler("ViewSetAmbientLight", AmbientLight);
    Api_SetHandler("ViewSetPerspectiveDistance", PerspectiveDistance);
    Api_SetHandler("ViewSetLoadVectorLength", LoadVectorLength);
    Api_SetHandler("ViewSetOtherVectorLength", OtherVectorLength);
    Api_SetHandler("ViewSetAspectRatio", AspectRatio);
    Api_SetHandler("ViewSetCurveError", CurveError);
    Api_SetHandler("ViewSetSurfaceDivisions", SurfaceDivisions);
    Api_SetHandler("ViewSetDeformedRelativeScale", DeformedRelativeScale);
    Api_SetHandler("ViewSetDeformedAbsoluteScale", DeformedAbsoluteScale);
    Api_SetHandler("ViewSetVectorLabelTopPercent", VectorLabelTopPercent);
    Api_SetHandler("ViewSetAnimationFrames", AnimationFrames);
    Api_SetHandler("ViewSetAnimationDelay", AnimationDelay);
    Api_SetHandler("ViewSetContourLabelFreq", ContourLabelFreq);
    Api_SetHandler("ViewSetFunctionDisplay", FunctionDisplay);
    Api_SetHandler("ViewSetOutputSetID", OutputSetID);
    Api_SetHandler("ViewSetDeformVectorID", DeformVectorID);
    Api_SetHandler("ViewSetContourVectorID", ContourVectorID);
    Api_SetHandler("ViewSetXYSetID", XYSetID);
    Api_SetHandler("ViewSetXYVectorID", XYVectorID);
    Api_SetHandler("ViewSetXYEntityID", XYEntityID);
    Api_SetHandler("ViewSetXYSetRange", XYSetRange);
    Api_SetHandler("ViewRotateByAngle", RotateByAngle);
    Api_SetHandler("ViewZoomByFactor", ZoomByFactor);
}
