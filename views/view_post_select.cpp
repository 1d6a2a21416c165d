// View Select's check of the data behind a view's styles.
#include "views/view_post_select.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "results/output_store.h"

namespace {

// Decides whether a view has the model data its styles need before it is stored. View_CheckSelect
// branches on the display style: function plots need their function, the other XY styles go
// through the curve check, and the rest need both their deformed and contour data. The helpers
// only look records up in the database and keep no state. The first failed check supplies the
// message and the dialog hint that the caller gets back.
bool Exists(int32_t type, int32_t set, int32_t id)
{
    return id >= ID_MIN && id <= ID_MAX && Db_RecordExists(type, set, id);
}
bool SelectSetExists(int32_t set) { return Exists(DBT_OUTPUT_SET, SET_MAIN, set); }
// The set is tested before the vector, so a vector ID is not looked up under a set that does not
// exist.
bool VectorIn(int32_t set, int32_t vector) { return SelectSetExists(set) && Exists(DBT_OUTPUT_VECTOR, set, vector); }

ViewSelectCheck Ok() { return {true, 0, 0}; }
ViewSelectCheck FailedCheck(int32_t message, int32_t hint) { return {false, message, hint}; }

bool DeformationSatisfied(const ViewRecord* v)
{
    if (v->deform_style == DEFORM_STYLE_NONE) return true;
    const bool animated = v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET;
    // An animation that skips deformation needs no deform vector; the plain deformed style has no
    // such exception.
    if (animated && v->skip_deformation != 0) return true;
    return VectorIn(v->output_set, v->deform_vector);
}

bool ContourSatisfied(const ViewRecord* v)
{
    if (v->contour_style == CONTOUR_STYLE_NONE) return true;
    if (!SelectSetExists(v->output_set)) return false;
    if (v->contour_style != CONTOUR_STYLE_VECTOR) return VectorIn(v->output_set, v->contour_vector);
    // vector contours: the components of the first contour vector that its type uses
    const int32_t components = v->contour_vector_type == 3 ? 3 : v->contour_vector_type == 2 ? 2 : 1;
    // One existing component is enough: a 3D type with IDs 0, 0 and 7 passes when vector 7 exists.
    for (int32_t c = 0; c < components; c++)
        if (VectorIn(v->output_set, v->contour_vector1[c])) return true;
    return false;
}

// Curves without an existing set and vector are skipped as unused, but at least one must remain.
// In the two styles plotted over output sets, a remaining curve also needs its node or element,
// and the first one missing ends the check.
ViewSelectCheck CheckCurves(const ViewRecord* v)
{
    const bool byLocation = v->display_style == VIEW_STYLE_XY_VS_SET || v->display_style == VIEW_STYLE_XY_VS_SET_VALUE;
    bool counted = false;
    for (int32_t i = 0; i < VIEW_XY_CURVES; i++) {
        if (!VectorIn(v->xy_output_set[i], v->xy_vector[i])) continue;
        counted = true;
        OutputVectorRecord vector;
        if (byLocation && Out_ReadVector(v->xy_output_set[i], v->xy_vector[i], &vector)) {
            // The vector's own kind decides whether xy_entity is looked up as an element or a node
            // ID.
            const int32_t kind = vector.entityKind == OUT_KIND_ELEMENTAL ? DBT_ELEMENT : DBT_NODE;
            if (!Exists(kind, SET_MAIN, v->xy_entity[i])) return FailedCheck(VIEW_MSG_SELECT_XY, VIEW_HINT_XY_DATA);
        }
    }
    return counted ? Ok() : FailedCheck(VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_XY_DATA);
}

}  // namespace

ViewSelectCheck View_CheckSelect(const ViewRecord* v)
{
    switch (v->display_style) {
    case VIEW_STYLE_XY_OF_FUNCTION:
        return Exists(DBT_FUNCTION, SET_MAIN, v->function_id) ? Ok()
                                                              : FailedCheck(VIEW_MSG_SELECT_XY, VIEW_HINT_FUNCTION);
    case VIEW_STYLE_XY_VS_POSITION:
        // the three basic systems always exist
        if (v->xy_csys < 0 || (v->xy_csys > 2 && !Exists(DBT_CSYS, SET_MAIN, v->xy_csys)))
            return FailedCheck(VIEW_MSG_SELECT_XY, VIEW_HINT_XY_DATA);
        return CheckCurves(v);
    case VIEW_STYLE_XY_VS_ID:
    case VIEW_STYLE_XY_VS_SET:
    case VIEW_STYLE_XY_VS_SET_VALUE: return CheckCurves(v);
    default:
        // Deformation and contour failures share one message and hint, so the caller cannot tell
        // them apart.
        if (DeformationSatisfied(v) && ContourSatisfied(v)) return Ok();
        return FailedCheck(VIEW_MSG_SELECT_OUTPUT, VIEW_HINT_POST_DATA);
    }
}
