// Deformation data of the OpenGL drawers: nodal vectors with or without component directions,
// elemental vectors spread to the nodes, the group and multi-set ranges, and the drawing scale.
#include "render_gl/gl_deform.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "render_gdi/render_messages.h"
#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/output_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "results/output_convert.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"

namespace {

// Fills three nodal displacement tables in the model cache from the view's deformation vector and
// supplies what drawers need to move a node. Gl_BuildDeformData has to run first: it allocates the
// tables, loads them, and sets the vector range that the scale is taken from. A drawer then asks
// Gl_DeformScale for one multiplier per draw and adds that multiple of the Gl_NodeDeform result to
// each position.
constexpr int32_t DEFORM_ENTITY_NODAL = 7, DEFORM_ENTITY_ELEMENTAL = 8;

int32_t s_deformCells;  // cells of the allocated deformation tables, 0 when none

// The build step writes output_set and deform_style through the view that the draw state holds as
// const.
ViewRecord* WritableDeformView(ViewDrawState* ds) { return const_cast<ViewRecord*>(ds->view); }

// An output value usable as a deformation: stored and finite.
bool DeformValue(int32_t dataSet, int32_t id, float* v)
{
    // Data set 0 stands for an absent component and is refused before the lookup. The finite test
    // comes last because it needs the value read.
    return dataSet > 0 && Out_GetValue(dataSet, id, v) && std::isfinite(*v);
}

// Largest absolute value of the vector over the nodes of the group's elements and its own nodes.
void DeformGroupRange(const ViewDrawState* ds, OutputVectorRecord* copy, int32_t dataSet)
{
    const GlModelCache& c = *Gl_Cache();
    std::vector<int32_t> elements;
    if (ds->view->group <= 0 || !Out_CollectElements(ds->view->group, &elements)) return;
    // Marks are kept by cache node index, so a node shared by several elements is read once below.
    std::vector<uint8_t> mark(static_cast<size_t>(c.nodeCount) + 1, 0);
    for (int32_t id : elements) {
        const int32_t r = Gl_ElementRowOf(id);
        // An element of the group that has no row in the cached model adds no nodes.
        if (r < 0) continue;
        const int32_t* row = c.rows + static_cast<int64_t>(r) * GL_ROW_CELLS;
        for (int32_t k = 0; k < 9; k++)
            if (row[k] > 0 && row[k] <= c.nodeCount) mark[static_cast<size_t>(row[k])] = 1;
    }
    float mx = static_cast<float>(-OUTPUT_UNDEFINED), mn = static_cast<float>(OUTPUT_UNDEFINED);
    int32_t mxId = 0, mnId = 0;
    for (int32_t i = 1; i <= c.nodeCount; i++) {
        float v = 0;
        if (!mark[static_cast<size_t>(i)] || !DeformValue(dataSet, c.nodeId[i], &v)) continue;
        if (v > mx) mx = v, mxId = c.nodeId[i];
        if (v < mn) mn = v, mnId = c.nodeId[i];
    }
    // No marked node had a usable value, so the range already in copy is kept.
    if (mxId == 0) return;
    copy->maxValue = mx, copy->minValue = mn, copy->maxId = mxId, copy->minId = mnId;
    // The larger magnitude of the two ends counts: a maximum of 2 and a minimum of -5 give 5.
    copy->absMax = std::fmax(std::fabs(mx), std::fabs(mn));
}

// Largest absolute value of the vector over the animated output sets.
void DeformMultiSetRange(const ViewDrawState* ds, OutputVectorRecord* copy)
{
    const ViewRecord* v = ds->view;
    std::vector<int32_t> sets;
    Gl_AnimatedSets(ds, &sets);
    for (int32_t set : sets) {
        OutputVectorRecord r{};
        // The value only grows, so all animated sets share one scale. A start of 2 with sets of 5
        // and 3 ends at 5. Sets that cannot be read are passed over.
        if (Out_ReadVector(set, v->deform_vector, &r) && r.absMax > copy->absMax) copy->absMax = r.absMax;
    }
}

}  // namespace

bool Gl_AllocDeformArrays(int32_t count)
{
    GlModelCache& c = *Gl_Cache();
    auto alloc = [count](float** p, void** h) {
        void* q = *p;
        const bool ok = Gl_AllocArray(&q, h, count, 1);
        *p = static_cast<float*>(q);
        return ok;
    };
    // The size is cleared first and set only when all three tables exist. After a partial failure
    // Gl_NodeDeform refuses every index and the next build allocates again.
    s_deformCells = 0;
    if (!alloc(&c.deformX, &c.deformXHandle) || !alloc(&c.deformY, &c.deformYHandle) ||
        !alloc(&c.deformZ, &c.deformZHandle))
        return false;
    s_deformCells = count;
    return true;
}

bool Gl_BuildDeformData(ViewDrawState* ds, int32_t outputSet)
{
    GlModelCache& c = *Gl_Cache();
    GlRenderSwitches& sw = *Gl_Switches();
    ViewRecord* v = WritableDeformView(ds);
    if (v == nullptr) return false;
    const int32_t n = c.nodeCount;
    // Tables have one cell more than there are nodes because index 0 is unused. A changed node
    // count or a cleared deformBuilt switch forces new ones.
    if (c.deformX == nullptr || s_deformCells != n + 1 || sw.deformBuilt == 0) {
        if (!Gl_AllocDeformArrays(n + 1) || !Gl_AllocNodeValues(n + 1)) return false;
        sw.deformBuilt = 1;
    }
    // With no vector or no deformed style the tables exist but are not loaded, and this still
    // counts as success.
    if (v->deform_vector == 0 || sw.deformStyle == 0) return true;
    v->output_set = outputSet;
    if (sw.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET && outputSet != ds->firstOutputSet)
        View_InvalidateCaches(ds->viewId, false, false, true, false, true, false);
    OutputVectorRecord w{};
    if (!Out_ReadVector(outputSet, v->deform_vector, &w)) return false;
    Msg_Print(MSGF_WARNING, MSG_LOADING_DEFORMED);
    const int32_t axis = v->item_color_mode[VIEW_ITEM_DEFORMED_STYLE];
    if (w.entityKind == DEFORM_ENTITY_ELEMENTAL) {
        if (!Gl_SpreadElementValues(outputSet, ds->viewId, v->group, &w, v->item_color_mode[VIEW_ITEM_CONTOUR_STYLE]))
            v->deform_style = 0;
        // An elemental vector has one value per node after spreading, so it moves nodes along a
        // single axis. Any axis other than 0 or 1 means z.
        float* target = axis == 0 ? c.deformX : axis == 1 ? c.deformY : c.deformZ;
        if (c.nodeValues != nullptr) std::memcpy(target + 1, c.nodeValues + 1, sizeof(float) * static_cast<size_t>(n));
    } else if (w.entityKind == DEFORM_ENTITY_NODAL) {
        // Each axis reads its component's data set; a component that names no vector of this
        // output set contributes nothing.
        int32_t sets[3] = {0, 0, 0};
        if (w.compLayout == 1) {
            for (int32_t a = 0; a < 3; a++)
                sets[a] = w.component[a] != 0 ? Out_GetVectorDataSet(outputSet, w.component[a]) : 0;
        } else if (axis >= 0 && axis < 3) {
            // A vector without components drives just the chosen axis: data set 5 with axis 1
            // gives {0, 5, 0}, and only deformY is loaded.
            sets[axis] = w.dataSet;
        } else {
            sets[2] = w.dataSet;
        }
        // From here the component cells hold data set numbers instead of vector numbers, and the
        // copy in the draw state carries them that way.
        for (int32_t k = 0; k < 20; k++) w.component[k] = k < 3 ? sets[k] : 0;
        std::memcpy(&ds->deformVector, &w, sizeof w);
        float* table[3] = {c.deformX, c.deformY, c.deformZ};
        for (int32_t i = 1; i <= n; i++) {
            const int32_t id = c.nodeId[i];
            float own = 0;
            // A node without a usable value of the vector itself is skipped, even if its
            // components have values.
            if (!DeformValue(w.dataSet, id, &own)) continue;
            DeformValueRecord rec{own, 0, 0, 0};
            float* parts[3] = {&rec.x, &rec.y, &rec.z};
            for (int32_t a = 0; a < 3; a++) {
                float value = 0;
                // A component that is the vector itself reuses the value already read, and its
                // part of the stored record stays 0.
                if (sets[a] == w.dataSet) table[a][i] = own;
                else if (sets[a] != 0 && DeformValue(sets[a], id, &value)) table[a][i] = value, *parts[a] = value;
            }
            // The record is keyed by the node's model id, while the tables are indexed by its
            // cache position.
            int32_t key = id;
            Db_Write(key, &rec, ds->viewId);
        }
    }
    if (v->item_label_mode[VIEW_ITEM_DEFORMED_STYLE] == 1) {
        // This range replaces the one read with the vector, so the later scale follows the shown
        // group.
        if (ds->groupShown != 0) DeformGroupRange(ds, &ds->deformVector, w.dataSet);
    } else if (sw.deformStyle == DEFORM_STYLE_ANIMATE_MULTISET && v->item_draw[VIEW_ITEM_DEFORMED_STYLE] != 0) {
        DeformMultiSetRange(ds, &ds->deformVector);
    }
    return true;
}

double Gl_DeformScale(const ViewDrawState* ds)
{
    if (ds == nullptr || ds->view == nullptr) return 0.0;
    const ViewRecord* v = ds->view;
    const int32_t style = Gl_Switches()->deformStyle;
    const bool deform =
        style == DEFORM_STYLE_DEFORM ||
        ((style == DEFORM_STYLE_ANIMATE || style == DEFORM_STYLE_ANIMATE_MULTISET) && v->skip_deformation == 0);
    if (!deform) return 0.0;
    double k = 0.0;
    if (v->item_draw[VIEW_ITEM_DEFORMED_STYLE] != 0) {
        // Nothing deforms when the largest value is zero (or not a number).
        const double largest = ds->deformVector.absMax;
        // The negated comparison also catches NaN, and the division below never sees zero.
        if (!(largest > 0.0) || !std::isfinite(largest)) return 0.0;
        // The largest displacement is drawn at deformLength: with length 10, largest value 2 and
        // frame factor 1 the scale is 5.
        k = ds->frameFactor * ds->deformLength / largest;
    } else {
        // The absolute scale multiplies the output values directly and ignores the vector's range.
        k = static_cast<double>(v->deform_absolute_scale) * ds->frameFactor;
    }
    return std::isfinite(k) ? k : 0.0;
}

bool Gl_NodeDeform(int32_t node, double d[3])
{
    const GlModelCache& c = *Gl_Cache();
    d[0] = d[1] = d[2] = 0.0;
    // Both limits are needed, since the tables and the cache's node count can differ until the
    // next build. The caller then gets false and a zero vector.
    if (c.deformX == nullptr || node <= 0 || node >= s_deformCells || node > c.nodeCount) return false;
    d[0] = c.deformX[node], d[1] = c.deformY[node], d[2] = c.deformZ[node];
    return true;
}
