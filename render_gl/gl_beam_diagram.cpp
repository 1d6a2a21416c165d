// Beam diagrams of OpenGL views: a band along one element axis of every visible two-node line
// element, as wide at each end as the output value there, turned into value-coloured triangles
// of the shared triangle list (drawn by Gl_DrawValueTriangles).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/output_record.h"
#include "core/records/post_display_tables.h"
#include "core/records/view_record.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gl/gl_beam.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_render_state.h"
#include "results/output_store.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "views/view_draw_state.h"

namespace {

// Collects the visible line elements, sets the view's output range, and then appends triangles for
// the two-node ones. Elements are read into memory first, because their number sizes the triangle
// table before anything is appended. A frame call stops after the range is set and leaves the
// table alone. Otherwise DiagramNodePosition supplies the two end points, the end values are laid
// off along a direction scaled to the largest output, and AppendBandVertex writes the corners to
// the shared list.
constexpr int32_t BEAM_ITEM_BEAM_DIAGRAMS = 49;     // colour mode: the diagram direction
constexpr int32_t BEAM_ITEM_ANIMATE_CONTOURS = 47;  // draw: contour values follow the frames

// Fails only when the cache has no index for the node. A node without a deformation keeps its
// undeformed position and still counts as found.
bool DiagramNodePosition(const ViewDrawState* ds, int32_t node, bool deformed, double scale, double p[3])
{
    const int32_t index = Gl_NodeIndex(node);
    if (index <= 0) return false;
    const GlModelCache& c = *Gl_Cache();
    p[0] = c.x[index], p[1] = c.y[index], p[2] = c.z[index];
    if (deformed) {
        double d[3];
        if (Gl_NodeDeform(index, d))
            for (int k = 0; k < 3; ++k) p[k] += d[k] * scale;
    }
    (void)ds;
    return true;
}

// A vertex is position, normal and colour level. One that does not fit is dropped without a
// report, so the table must be sized before the bands are built.
void AppendBandVertex(GlFloatTable& t, const double p[3], const float n[3], double level)
{
    if (t.data == nullptr || t.count + GL_TRI_VERTEX_FLOATS > t.capacity) return;
    float* f = t.data + t.count;
    f[0] = static_cast<float>(p[0]), f[1] = static_cast<float>(p[1]), f[2] = static_cast<float>(p[2]);
    f[3] = n[0], f[4] = n[1], f[5] = n[2];
    f[6] = static_cast<float>(level);
    t.count += GL_TRI_VERTEX_FLOATS;
}

}  // namespace

bool Gl_BuildBeamDiagrams(ViewDrawState* ds, bool frame, int32_t outputSet)
{
    if (ds == nullptr || ds->view == nullptr) return false;
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    // The visible line elements: each may carry two triangles.
    const int32_t list = Gl_VisibleElementList(ds, false);
    if (list == 0) return false;
    std::vector<ElementRecord> lines;
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (e.topology != TOPO_LINE2 && e.topology != TOPO_LINE3) continue;
        lines.push_back(e);
        ids.push_back(id);
    }
    // The set is only needed for the walk; lines and ids now hold the records and their keys at
    // matching positions.
    Db_DeleteSet(DBT_ID_BITS, list);
    if (!frame && !Gl_AllocCutTables(static_cast<int64_t>(lines.size()), 0)) return false;

    // The range of the output vector in this set becomes the view's output range.
    OutputVectorRecord r{};
    double high = 0, low = 0, largest = 0;
    // When the vector cannot be read, largest stays 0, the scale s becomes 0 and no band is drawn,
    // yet the call still succeeds.
    if (Out_ReadVector(outputSet, v->contour_vector, &r)) {
        high = r.maxValue, low = r.minValue;
        largest = std::max(std::fabs(high), std::fabs(low));
        v->contour_level_values[0] = high;
        v->contour_level_values[11] = low;
    }
    if (frame) return true;

    GlFloatTable& t = *Gl_TriangleList();
    const bool deformed = Gl_Switches()->deformStyle != 0;
    const double scale = deformed ? Gl_DeformScale(ds) : 0.0;
    // The largest magnitude maps to deformLength. With a range of -100 to 50 and a length of 2, s
    // is 0.02, so a value of 50 moves the edge by 1 along a unit direction.
    const double s = largest > 0 && std::isfinite(largest) ? ds->deformLength / largest : 0.0;
    const double k = v->item_draw[BEAM_ITEM_ANIMATE_CONTOURS] != 0 ? std::fabs(ds->frameFactor) : 1.0;
    const bool animated = v->deform_style == DEFORM_STYLE_ANIMATE || v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET ||
                          v->deform_style == DEFORM_STYLE_TRACE;
    auto level = [&](double value) { return Gl_CutColorLevel(value, low, high, k); };
    for (size_t i = 0; i < lines.size(); ++i) {
        const ElementRecord& e = lines[i];
        if (e.topology != TOPO_LINE2 || !(s > 0)) continue;  // a Line3 is counted but gets no diagram
        double a[3], b[3];
        if (!DiagramNodePosition(ds, e.node[0], deformed, scale, a) ||
            !DiagramNodePosition(ds, e.node[1], deformed, scale, b))
            continue;
        double axis[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double u[3] = {0, 0, 0};
        Gdi_LineElementAxes(ds, v->item_color_mode[BEAM_ITEM_BEAM_DIAGRAMS], &e, axis, u);
        for (double& c : u) c *= s;
        BeamEndRecord ends{};
        int32_t key = ids[i];
        if (!Db_Read(key, &ends, ds->viewId)) continue;
        double va = ends.endA, vb = ends.endB;
        // End values follow the frame only when the view has an animated style and contour
        // animation is switched on.
        if (animated && v->item_draw[BEAM_ITEM_ANIMATE_CONTOURS] != 0)
            va = Post_ScaleContourValue(ds, va), vb = Post_ScaleContourValue(ds, vb);
        if (!std::isfinite(va) || !std::isfinite(vb) || (va == 0 && vb == 0)) continue;
        double da[3], db[3];
        for (int c = 0; c < 3; ++c) da[c] = a[c] + va * u[c], db[c] = b[c] + vb * u[c];
        const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double ad[3] = {da[0] - a[0], da[1] - a[1], da[2] - a[2]};
        // The normal is the cross product of the element direction and the band direction at end
        // a; all vertices of the band share it.
        const float n[3] = {static_cast<float>(ab[1] * ad[2] - ab[2] * ad[1]),
                            static_cast<float>(ab[2] * ad[0] - ab[0] * ad[2]),
                            static_cast<float>(ab[0] * ad[1] - ab[1] * ad[0])};
        // A zero at one end counts as the same sign; one of the two triangles then has no area and
        // the other covers the band.
        if ((va >= 0 && vb >= 0) || (va <= 0 && vb <= 0)) {
            AppendBandVertex(t, a, n, level(va)), AppendBandVertex(t, b, n, level(vb)),
                AppendBandVertex(t, da, n, level(va));
            AppendBandVertex(t, b, n, level(vb)), AppendBandVertex(t, db, n, level(vb)),
                AppendBandVertex(t, da, n, level(va));
        } else {
            // Opposite signs: the band crosses the element at its zero point.
            const double f = std::fabs(va) / (std::fabs(va) + std::fabs(vb));
            double z[3];
            for (int c = 0; c < 3; ++c) z[c] = a[c] + f * ab[c];
            AppendBandVertex(t, a, n, level(va)), AppendBandVertex(t, da, n, level(va)),
                AppendBandVertex(t, z, n, level(0));
            AppendBandVertex(t, b, n, level(vb)), AppendBandVertex(t, db, n, level(vb)),
                AppendBandVertex(t, z, n, level(0));
        }
    }
    return true;
}
