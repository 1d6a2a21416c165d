// Line elements drawn as prisms of their cross sections: an outline from the property (one of the
// standard shapes, a general section's stored outline, the stress recovery points or the
// equivalent rectangle) swept from end A to end B, its side walls drawn as quadrilaterals, and the
// stress recovery points as dots when asked.
#include <cmath>
#include <new>
#include <vector>

#include "core/db/db.h"
#include "render_gl/gl_messages.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "entities/sections/sect_outline.h"
#include "render_gdi/gdi_beam_section.h"
#include "render_gdi/gdi_thick.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"

namespace {

// Gathers the outline of one line element as points in the section plane, adds eight marker points
// behind it (except for a non-beam drawn as its rectangle), and carries them all to end A and end
// B through the section axes. Outline points then become side walls loop by loop, and markers
// become dots when the view asks for them. A missing property, an empty outline, lack of memory or
// values that are not finite end the drawing early, still with true, so the result does not tell
// whether anything appeared.
constexpr double PI = 3.14159265358979323846;
enum : int32_t {
    PRISM_ITEM_OFFSETS = 11,
    PRISM_ITEM_ELEMENT = 9,
    PRISM_ITEM_ELEMENT_SHAPE = 12,
    PRISM_ITEM_FILLED_EDGES = 26,
    PRISM_ITEM_SHADING = 28
};

struct Pt {
    double u, v;
    bool end;  // the point closes its loop
};
using Outline = std::vector<Pt>;

void Loop(Outline& o, std::initializer_list<std::pair<double, double>> pts)
{
    for (const auto& p : pts) o.push_back({p.first, p.second, false});
    o.back().end = true;
}

// The outline of a standard shape, built by the GDI renderer's section routine; false when it
// cannot be drawn (a flanged shape of no area).
bool Shape(int32_t code, const double* val, Outline& o)
{
    std::vector<GdiSectionPoint> pts;
    if (!Gdi_SectionShapeOutline(code, val, &pts)) return false;
    for (const GdiSectionPoint& p : pts) o.push_back({p.u, p.v, p.loopEnd != 0});
    return true;
}

// Takes four u, v pairs from v[first] on, measured from (nu, nv); first 8 reads v[8] to v[15].
// With close set they form one loop of four. Otherwise each point ends its own loop, which suits
// markers that never join into walls.
void Recovery(const double* v, int32_t first, double nu, double nv, Outline& o, bool close)
{
    for (int32_t k = 0; k < 4; k++)
        o.push_back({v[first + 2 * k] - nu, v[first + 2 * k + 1] - nv, close ? k == 3 : true});
}

// z is the element axis crossed with o, and y is z crossed with the axis, so y is the part of o
// square to the element. An axis (1,0,0) with o (0,1,0) gives z (0,0,1) and y (0,1,0).
void SectionAxes(const ViewDrawState* ds, const double a[3], const double b[3], const double o[3], double y[3],
                 double z[3])
{
    double x[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    Vec_Normalize(&x[0], &x[1], &x[2], true);
    Vec_Cross(x, o, &z[0], &z[1], &z[2]);
    Vec_Normalize(&z[0], &z[1], &z[2], true);
    // An orientation along the element, or a zero one, leaves no z direction; a direction from the
    // view matrix takes its place.
    if (z[0] == 0 && z[1] == 0 && z[2] == 0) {
        const double m[3] = {ds->matrix[1], ds->matrix[4], ds->matrix[7]};
        Vec_Cross(x, m, &z[0], &z[1], &z[2]);
        Vec_Normalize(&z[0], &z[1], &z[2], true);
    }
    Vec_Cross(z, x, &y[0], &y[1], &y[2]);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
}

bool Finite(const double* p, size_t n)
{
    for (size_t k = 0; k < n; k++)
        if (!std::isfinite(p[k])) return false;
    return true;
}

}  // namespace

bool Gl_DrawLineElementSection(const ViewDrawState* ds, const ElementRecord* e, const double ends[6],
                               const float base[3], uint8_t fillPass)
{
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* view = ds->view;
    const int32_t shape = view->item_label_mode[PRISM_ITEM_ELEMENT_SHAPE];
    PropertyRecord p;
    int32_t key = e->property;
    if (Id_IsNone(key) || !Db_Read(key, &p)) return true;
    const int32_t type = e->elemType;
    const bool beamLike = type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM;
    double* v = p.value;
    double na[2] = {0, 0}, nb[2] = {0, 0};
    Outline o;
    try {
        if (beamLike) {
            // These offsets go by the property's type, not the element's: with any other property
            // type they stay zero.
            if (p.propType == ELEM_BEAM) na[0] = v[16], na[1] = v[17], nb[0] = v[36], nb[1] = v[37];
            const int32_t code = static_cast<int8_t>(p.optionB);
            if (code == 15) {
                int32_t count = 0;
                std::vector<SectionPoint> pts;
                // The outline's number is stored as a double, so it is rounded and range-checked
                // first; converting a NaN or an oversized double to int32_t is undefined.
                const double set = std::nearbyint(v[54]);
                if (std::isfinite(set) && set > 0 && set < 2147483647.0 &&
                    Sect_LoadOutline(static_cast<int32_t>(set), 0, false, &count, &pts))
                    for (int32_t k = 0; k < count; k++) o.push_back({pts[k].x, pts[k].y, pts[k].kind == SPT_LOOP_END});
                // An outline without a loop end closes on its own first point.
                if (!o.empty()) o.back().end = true;
            } else if (code >= 1 && code <= 14) {
                if (!Shape(code, v, o)) return true;  // a shape of no area: nothing to draw
            } else {
                // v points into p, so the values completed here are the ones read through it
                // below.
                Prop_CompleteValues(&p);
                if (shape == 2) {
                    double ex[4];
                    Gdi_EquivRectSection(v[0], v[1], v[2], ex);
                    Loop(o, {{ex[0], ex[1]}, {ex[0], -ex[1]}, {-ex[0], -ex[1]}, {-ex[0], ex[1]}});
                } else {
                    Recovery(v, 8, na[0], na[1], o, true);
                }
            }
            // Quarter turns of the outline: 1 takes (1,0) to (0,-1), 2 to (-1,0) and 3 to (0,1).
            // Fractions are cut, so 2.9 counts as 2. The markers are appended afterwards and are
            // not turned.
            const int32_t dir = std::isfinite(v[50]) ? static_cast<int32_t>(std::trunc(v[50])) : 0;
            for (Pt& q : o) {
                const double u = q.u, w = q.v;
                if (dir == 1) q.u = w, q.v = -u;
                else if (dir == 2) q.u = -u, q.v = -w;
                else if (dir == 3) q.u = -w, q.v = u;
            }
            Prop_CompleteValues(&p);
            // Markers come in a fixed order, four for end A and then four for end B; the dot loop
            // relies on it. Without optionA, end B repeats the points of end A.
            Recovery(v, 8, na[0], na[1], o, false);
            if (p.optionA != 0) Recovery(v, 28, nb[0], nb[1], o, false);
            else Recovery(v, 8, na[0], na[1], o, false);
        } else {
            Prop_CompleteValues(&p);
            if (shape == 2) {
                // h is half the side. For a rod it equals the radius of a circle of area v[0], so
                // an area of 3.14159 gives a square 2 wide; for the others v[0] is the full side.
                const double h = type == ELEM_ROD ? std::sqrt(v[0] / PI) : v[0] / 2;
                Loop(o, {{h, h}, {h, -h}, {-h, -h}, {-h, h}});
            } else {
                Recovery(v, 8, 0, 0, o, true);
                // Fillers at the section origin keep the marker count at eight, as for the beams.
                for (int32_t k = 0; k < 8; k++) o.push_back({0, 0, true});
            }
        }
    } catch (const std::bad_alloc&) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return true;
    }
    const size_t markers = beamLike || shape != 2 ? 8 : 0;
    // An outline that failed to load leaves just the markers. Stopping here also keeps the
    // unsigned subtraction below from wrapping.
    if (o.size() <= markers) return true;
    const size_t n = o.size() - markers;

    // Frames: the orientation node when it exists, else the base point plus the vector.
    double orient[3] = {base[0] + e->orient[0], base[1] + e->orient[1], base[2] + e->orient[2]};
    NodeRecord node;
    int32_t nodeKey = e->orientNode;
    // With no orientation node, or one that cannot be read, the vector from the base point stays
    // in force.
    if (e->orientNode != 0 && Db_Read(nodeKey, &node)) orient[0] = node.x, orient[1] = node.y, orient[2] = node.z;
    double od[3] = {orient[0] - base[0], orient[1] - base[1], orient[2] - base[2]};
    Vec_Normalize(&od[0], &od[1], &od[2], true);
    const double* a = ends;
    const double* b = ends + 3;
    double ya[3], za[3], yb[3], zb[3];
    SectionAxes(ds, a, b, od, ya, za);
    SectionAxes(ds, a, b, od, yb, zb);
    double pa[3] = {a[0], a[1], a[2]}, pb[3] = {b[0], b[1], b[2]};
    // Recovery points were measured from na and nb, so adding these back along the axes puts them
    // at their stored coordinates. With offsets hidden, the section stays on the line between the
    // ends.
    if (view->item_draw[PRISM_ITEM_OFFSETS] != 0)
        for (int32_t k = 0; k < 3; k++) pa[k] += na[0] * ya[k] + na[1] * za[k], pb[k] += nb[0] * yb[k] + nb[1] * zb[k];
    std::vector<double> A, B;
    try {
        A.resize(3 * o.size());
        B.resize(3 * o.size());
    } catch (const std::bad_alloc&) {
        Msg_Print(MSGF_ERROR, MSG_GL_NO_MEMORY);
        return true;
    }
    for (size_t k = 0; k < o.size(); k++)
        for (int32_t i = 0; i < 3; i++) {
            A[3 * k + i] = pa[i] + o[k].u * ya[i] + o[k].v * za[i];
            B[3 * k + i] = pb[i] + o[k].u * yb[i] + o[k].v * zb[i];
        }
    // Dimensions that are no numbers never reach the vertices: such an element draws nothing.
    if (!Finite(A.data(), A.size()) || !Finite(B.data(), B.size())) return true;

    // In other passes the colour already set by the caller is kept.
    if (fillPass == 0) {
        const int32_t word = view->item_color_mode[PRISM_ITEM_FILLED_EDGES] == 2
                                 ? Color_Complement(static_cast<uint16_t>(view->item_color[PRISM_ITEM_ELEMENT]))
                                 : view->item_color[PRISM_ITEM_FILLED_EDGES];
        float r, g, bl;
        Gl_ColorRgb(ds, static_cast<uint32_t>(word), &r, &g, &bl);
        gl.GL_Color3f(r, g, bl);
    }
    if (view->item_draw[PRISM_ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
    gl.GL_Begin(GLC_QUADS);
    size_t loopStart = 0;
    for (size_t k = 0; k < n; k++) {
        // The last point of a loop joins back to the loop's first. With loops 0 to 3 and 4 to 7,
        // point 3 joins 0 and point 7 joins 4, so no wall crosses from one loop to the other.
        // Stopping at n keeps the markers out of the walls.
        const size_t next = o[k].end || k + 1 == n ? loopStart : k + 1;
        const double* ak = &A[3 * k];
        const double* bk = &B[3 * k];
        const double* an = &A[3 * next];
        const double* bn = &B[3 * next];
        // s runs along the element and t along the outline edge. Their cross product points
        // outward for loops listed clockwise in u, v, as the rectangles above are: the edge from
        // (h,h) to (h,-h) gets a normal along +y.
        const double s[3] = {bk[0] - ak[0], bk[1] - ak[1], bk[2] - ak[2]},
                     t[3] = {an[0] - ak[0], an[1] - ak[1], an[2] - ak[2]};
        gl.GL_Normal3f(static_cast<float>(s[1] * t[2] - s[2] * t[1]), static_cast<float>(s[2] * t[0] - s[0] * t[2]),
                       static_cast<float>(s[0] * t[1] - s[1] * t[0]));
        gl.GL_Vertex3d(ak[0], ak[1], ak[2]);
        gl.GL_Vertex3d(bk[0], bk[1], bk[2]);
        gl.GL_Vertex3d(bn[0], bn[1], bn[2]);
        gl.GL_Vertex3d(an[0], an[1], an[2]);
        // Must follow the use of loopStart above, or the closing wall would join the next loop.
        if (o[k].end) loopStart = k + 1;
    }
    gl.GL_End();
    if (shape == 4 && markers == 8) {
        gl.GL_PointSize(2.0 * (ds->symbolSize > 0 ? ds->symbolSize : 1));
        gl.GL_Begin(GLC_POINTS);
        for (size_t j = 0; j < 4; j++) {
            // The first four markers are taken at end A and the last four at end B.
            gl.GL_Vertex3d(A[3 * (n + j)], A[3 * (n + j) + 1], A[3 * (n + j) + 2]);
            gl.GL_Vertex3d(B[3 * (n + 4 + j)], B[3 * (n + 4 + j) + 1], B[3 * (n + 4 + j) + 2]);
        }
        gl.GL_End();
        gl.GL_PointSize(0.5);
    }
    return true;
}
