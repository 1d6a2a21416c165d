// Beam-diagram end values and contour-vector components of a results view, with the principal
// directions of plate and solid stress tensors.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "core/settings.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "results/output_ids.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "results/post_view_internal.h"
#include "views/view_draw_state.h"

namespace {

// Builds two per-view tables from the output store: beam end values for beam diagrams, and up to
// three vectors per node or element for contour vectors. Both builders share the contour copy in
// the draw data: the beam builder needs it filled beforehand, the vector builder replaces it with
// its first readable component, and each stores a value range there. The vector builder resolves
// its categories to vector IDs, then to data sets, and finally writes records, giving plate and
// solid principal values a direction on the way.
constexpr double VECPLOT_TINY = 1e-15;

// Engineering shear strain is twice the tensor shear, so the direction formulas must allow for the
// factor of two; stresses never need it.
bool EngineeringShear(int32_t outputType) { return outputType == OTYPE_STRAIN && Core_Settings().EngrShrStrn; }

// The components of one contour-vector category and how they combine.
struct Category {
    // The order depends on kind: x, y, z for 3; two normals, shear and principal value for 4;
    // three normals, the xy, yz and zx shears and the principal value for 7.
    int32_t ids[7] = {};
    int32_t count = 0;  // components in use
    int32_t kind = 3;   // 3 plain components, 4 plate principal, 7 solid principal
    double angleOffset = 0;
    // Data sets in the order of ids; 0 marks an ID that is zero or could not be read, whose input
    // then stays 0.
    int32_t sets[7] = {};
    int32_t outputType = 0;
    int32_t entityKind = 0;
};

// Resolves a category from its own vector ID; false ends the build.
bool ResolveAutomatic(int32_t setId, int32_t own, Category* c, int32_t* mode)
{
    if (own >= 1 && own <= 2999) {
        OutputVectorRecord r;
        if (!Out_ReadVector(setId, own, &r)) return false;
        for (int32_t k = 0; k < 3; k++) c->ids[k] = r.component[k];
        c->count = 3;
        c->kind = 3;
        *mode = 3;
        return true;
    }
    if ((own >= 6000 && own <= 59999) || (own >= 100000 && own <= 299999)) {
        int32_t layer = 0, base = 0;
        Out_SplitPlyVectorId(own, &layer, &base);
        const int32_t block = Out_LayerBase(layer);
        int32_t first = 0;
        if (base == 7026 || base == 7027) first = 20;
        else if (base == 7071 || base == 7072) first = 65;
        else return false;
        // The shear sits three after the first normal, so the ID at +2 is passed over. Base 7072
        // gives block + 65, 66 and 68, then the requested vector as principal value, with its
        // direction turned by 90 degrees.
        c->ids[0] = block + first;
        c->ids[1] = block + first + 1;
        c->ids[2] = block + first + 3;
        c->ids[3] = own;
        c->angleOffset = (base == 7027 || base == 7072) ? 90.0 : 0.0;
        c->count = 4;
        c->kind = 4;
        *mode = 2;
        return true;
    }
    if (own >= 60000 && own <= 79999) {
        int32_t first = 0;
        // For example, 60017 yields 60010 to 60015 and then itself as the principal value.
        if (own >= 60016 && own <= 60018) first = 60010;
        else if (own >= 60056 && own <= 60058) first = 60050;
        else return false;
        for (int32_t k = 0; k < 6; k++) c->ids[k] = first + k;
        c->ids[6] = own;
        c->count = 7;
        c->kind = 7;
        *mode = 3;
        return true;
    }
    return false;
}

bool VectorElementCentre(int32_t elementId, double centre[3])
{
    ElementRecord e;
    if (!Post_ReadElement(elementId, &e)) return false;
    double sum[3] = {0, 0, 0};
    int32_t n = 0;
    for (int32_t node : e.node) {
        double p[3];
        if (node == 0 || !Post_ReadNodePosition(node, p)) continue;
        for (int32_t k = 0; k < 3; k++) sum[k] += p[k];
        n++;
    }
    if (n == 0) return false;
    for (int32_t k = 0; k < 3; k++) centre[k] = sum[k] / n;
    return true;
}

// Components given in the view's system turned to global at the node or element centre.
void ToGlobal(int32_t csys, bool nodal, int32_t id, double v[3])
{
    // A positive system is applied at the item's own position, since axes may change from point to
    // point. A negative one means each node's output system, so element vectors stay as they are.
    if (csys > 0) {
        if (nodal) {
            Csys_NodeVectorToGlobal(csys, id, v);
        } else {
            double centre[3];
            if (VectorElementCentre(id, centre)) Csys_VectorToGlobal(csys, centre, v);
        }
    } else if (csys < 0 && nodal) {
        NodeRecord n;
        int32_t at = id;
        if (Db_Read(at, &n) && n.outCsys != 0) Csys_NodeVectorToGlobal(n.outCsys, id, v);
    }
}

}  // namespace

bool Post_BuildBeamDiagramData(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    OutputVectorRecord& copy = Post_DrawData()->contour;
    PostRange range;
    const bool reverseB = v->item_color_mode[POST_ITEM_BEAM_DIAGRAMS] >= 5;
    // A nodal vector has no end values of its own, so each two-node line element takes those of
    // its nodes and is skipped if either is lacking.
    if (copy.entityKind == DBT_NODE) {
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (!Post_ReadElement(id, &e) || e.topology != TOPO_LINE2) continue;
            float a = 0, b = 0;
            if (!Out_GetValue(copy.dataSet, e.node[0], &a) || !Out_GetValue(copy.dataSet, e.node[1], &b)) continue;
            range.Add(a, id);
            range.Add(b, id);
            const BeamEndRecord r{a, b};
            if (!Post_WriteTable(DBT_POST_BEAM, ds->viewId, id, &r, sizeof r)) break;
        }
    } else if (copy.compLayout == 2 || copy.compLayout == 3) {
        const int32_t setA = Post_DataSetOf(v->output_set, copy.component[0]);
        const int32_t setB = Post_DataSetOf(v->output_set, copy.component[1]);
        const bool negate = copy.compLayout == 2 && copy.component[0] != copy.component[1];
        int32_t id = 0;
        float value = 0;
        // The contour's own set only supplies the element IDs; the stored values come from the two
        // component sets.
        while (Out_NextValue(copy.dataSet, &id, &value)) {
            BeamEndRecord r;
            if (!Out_GetValue(setA, id, &r.endA) || !Out_GetValue(setB, id, &r.endB)) continue;
            if (negate) r.endB = -r.endB;
            range.Add(r.endA, id);
            range.Add(r.endB, id);
            // The range is taken before this flip, so reversing end B leaves it unchanged. Ends 5
            // and -3 with negate become 5 and 3, range 3 to 5, and are then stored as 5 and -3.
            if (reverseB) r.endB = -r.endB;
            if (!Post_WriteTable(DBT_POST_BEAM, ds->viewId, id, &r, sizeof r)) break;
        }
    }
    range.Store(&copy);
    return true;
}

bool Post_TensorPrincipalDirection(int32_t outputType, const float t[7], float direction[3])
{
    const double p = t[6];
    // Taking the principal value off the diagonal leaves a singular matrix whose null vector is
    // the direction. Each branch below sets one component to 1 and solves two rows for the others,
    // which needs a determinant clear of zero.
    const double dx = t[0] - p, dy = t[1] - p, dz = t[2] - p;
    const double half = EngineeringShear(outputType) ? 0.5 : 1.0;
    const double sxy = t[3] * half, syz = t[4] * half, szx = t[5] * half;
    double d[3] = {0, 0, 0};
    const double d1 = szx * dy - syz * sxy;
    const double d2 = szx * syz - sxy * dz;
    const double d3 = syz * dx - sxy * szx;
    bool found = true;
    if (std::fabs(d1) > VECPLOT_TINY) {
        d[0] = 1, d[1] = (dx * syz - sxy * szx) / d1, d[2] = (sxy * sxy - dx * dy) / d1;
    } else if (std::fabs(d2) > VECPLOT_TINY) {
        // Pure xy shear of 1 with principal value 1 lands here: d1 is 0, d2 is 1, and (1, 1, 0)
        // normalises to about (0.707, 0.707, 0).
        d[0] = (dy * dz - syz * syz) / d2, d[1] = 1, d[2] = (sxy * syz - szx * dy) / d2;
    } else if (std::fabs(d3) > VECPLOT_TINY) {
        d[0] = (sxy * dz - szx * syz) / d3, d[1] = (szx * szx - dx * dz) / d3, d[2] = 1;
    } else {
        found = false;
    }
    if (found) {
        Vec_Normalize(&d[0], &d[1], &d[2], true);
    } else if (std::fabs(sxy) < VECPLOT_TINY && std::fabs(syz) < VECPLOT_TINY && std::fabs(szx) < VECPLOT_TINY) {
        // Without shear the axes themselves are principal. Normals 5, 2, 1 with principal value 2
        // give the y axis; equal normals settle on the first match.
        const double terms[3] = {dx, dy, dz};
        for (int32_t k = 0; k < 3; k++)
            if (std::fabs(terms[k]) < VECPLOT_TINY) {
                d[k] = 1;
                break;
            }
        found = true;
    }
    for (int32_t k = 0; k < 3; k++) direction[k] = static_cast<float>(d[k]);
    return found;
}

bool Post_BuildContourVectorData(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    PostDrawData* pd = Post_DrawData();
    OutputVectorRecord& copy = pd->contour;
    const int32_t* lists[3] = {v->contour_vector1, v->contour_vector2, v->contour_vector3};
    int32_t mode = v->contour_vector_type;
    pd->vectorModeOnEntry = mode;
    Category cats[3];
    char title[sizeof copy.title] = {};
    bool haveCopy = false;
    for (int32_t c = 0; c < 3; c++) {
        Category& cat = cats[c];
        const int32_t own = lists[c][0];
        if (own == 0) continue;
        if (v->contour_vector_type == 0) {
            // An ID that does not resolve abandons the build before any record is written. The
            // last category resolved decides mode.
            if (!ResolveAutomatic(v->output_set, own, &cat, &mode)) return false;
            if (c == 0) {
                OutputVectorRecord r;
                if (Out_ReadVector(v->output_set, own, &r)) std::memcpy(title, r.title, sizeof title);
            }
        } else {
            const int32_t use = mode < 1 ? 1 : (mode > 3 ? 3 : mode);
            for (int32_t k = 0; k < use; k++) cat.ids[k] = lists[c][k];
            cat.count = use;
            cat.kind = 3;
        }
    }
    pd->vectorMode = mode;
    PostRange range;
    for (int32_t c = 0; c < 3; c++) {
        Category& cat = cats[c];
        pd->categoryLayer[c] = 0;
        int32_t first = 0;
        for (int32_t k = 0; k < cat.count; k++) {
            OutputVectorRecord r;
            if (cat.ids[k] == 0 || !Out_ReadVector(v->output_set, cat.ids[k], &r)) continue;
            cat.sets[k] = r.dataSet;
            if (cat.ids[k] >= 7600 && cat.ids[k] <= 49999) {
                int32_t layer = 0, base = 0;
                Out_SplitPlyVectorId(cat.ids[k], &layer, &base);
                pd->categoryLayer[c] = layer;
            }
            // The first readable component sets the category's output type and entity kind, and
            // its data set decides which IDs get a record.
            if (first == 0) {
                first = r.dataSet;
                cat.outputType = r.outputType;
                cat.entityKind = r.entityKind;
                if (c == 0 && !haveCopy) {
                    copy = r;
                    // The copy describes a single component here, so it takes the title of the
                    // requested vector instead.
                    if (v->contour_vector_type == 0) std::memcpy(copy.title, title, sizeof title);
                    haveCopy = true;
                }
            }
        }
        if (first == 0) continue;
        const bool nodal = cat.entityKind == DBT_NODE;
        int32_t id = 0;
        float value = 0;
        while (Out_NextValue(first, &id, &value)) {
            ContourVectorRecord rec;
            // The categories share one record per ID, so an existing one is read back and only
            // slot c changes; starting from zeros would erase earlier categories.
            if (!Post_ReadTable(DBT_POST_CONTOUR_VECTOR, ds->viewId, id, &rec, sizeof rec))
                std::memset(&rec, 0, sizeof rec);
            float in[7] = {};
            for (int32_t k = 0; k < cat.count; k++)
                if (cat.sets[k] > 0) Out_GetValue(cat.sets[k], id, &in[k]);
            double xyz[3] = {0, 0, 0};
            double magnitude = 0;
            if (cat.kind == 4) {
                const double sx = in[0], sy = in[1], sxy = in[2], p = in[3];
                // Shear over d is the tangent of twice the angle. For stresses 30, 10 and shear
                // 10, d is 10, the doubled angle 45 and the direction 22.5 degrees, or 112.5 with
                // the offset. When d vanishes, the sign of the shear picks 45 or -45.
                const double d = EngineeringShear(cat.outputType) ? sx - sy : (sx - sy) / 2;
                const double angle =
                    (std::fabs(d) <= VECPLOT_TINY ? (sxy >= 0 ? 45.0 : -45.0) : Vec_AngleOf(sxy, d) / 2) +
                    cat.angleOffset;
                const double rad = angle * M_PI / 180.0;
                // A negative principal value reverses the vector, and magnitude keeps its sign.
                xyz[0] = p * std::cos(rad), xyz[1] = p * std::sin(rad);
                magnitude = p;
            } else if (cat.kind == 7) {
                float dir[3];
                if (Post_TensorPrincipalDirection(cat.outputType, in, dir)) {
                    magnitude = in[6];
                    for (int32_t k = 0; k < 3; k++) xyz[k] = dir[k] * in[6];
                }
            } else {
                for (int32_t k = 0; k < 3 && k < cat.count; k++) xyz[k] = in[k];
            }
            if (v->contour_vector_axes != 0) ToGlobal(v->contour_vector_axes, nodal, id, xyz);
            // Plain components get an unsigned length, unlike the principal kinds.
            if (cat.kind == 3) magnitude = Vec_Length(xyz[0], xyz[1], xyz[2]);
            rec.magnitude[c] = static_cast<float>(magnitude);
            for (int32_t k = 0; k < 3; k++) rec.component[c][k] = static_cast<float>(xyz[k]);
            range.Add(magnitude, id);
            if (!Post_WriteTable(DBT_POST_CONTOUR_VECTOR, ds->viewId, id, &rec, sizeof rec)) break;
        }
        // The range runs on across categories, so the last store covers them all. The component
        // fields end up holding data sets, not vector IDs, from the last category with data.
        if (range.Found()) range.Store(&copy);
        for (int32_t k = 0; k < 3; k++) copy.component[k] = cat.sets[k];
    }
    // Only the first category can supply the copy, so the result is false without it, even if
    // other categories wrote records.
    return haveCopy;
}
