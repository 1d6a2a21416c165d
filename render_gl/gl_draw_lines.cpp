// Line work of the OpenGL element drawing: line elements with their end and neutral-axis offsets,
// the offset connectors of shells, point elements, rigid elements, master-slave lists and the
// line joining the two segment centres of a contact pair.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "loads/contact/contact_segments.h"
#include "render_gdi/gdi_elem_segments.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_deform.h"
#include "render_gl/gl_draw_elements.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"

namespace {

enum : int32_t { LINE_ITEM_OFFSETS = 11, LINE_ITEM_UNDEFORMED = 45 };

// An invalid id returns false before the database is touched and leaves r unfilled, so the record
// may be used only after a true result.
template <typename Record> bool ReadLineRecord(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Id_IsValid(id) && Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

// The row number is widened to 64 bits before the multiplication, so the cell offset of a large
// cache does not overflow. The range is not checked here; Gl_DrawElementsFlat tests the row before
// it calls in.
const int32_t* RowOf(int32_t row) { return Gl_Cache()->rows + static_cast<int64_t>(row) * GL_ROW_CELLS; }

bool Finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void LightingOff() { g_glModule.GL_Disable(GLC_LIGHTING); }
// Lighting comes back only where the view shades, so a LightingOff and LightingOn pair leaves an
// unshaded picture unlit.
void LightingOn(const GlFlatFlags* f)
{
    if (f->shading) g_glModule.GL_Enable(GLC_LIGHTING);
}

void OffsetColor(const ViewDrawState* ds)
{
    HGDIOBJ palette = ds->palette != nullptr ? ds->palette : Color_Palette();
    const uint32_t device =
        Color_ToDevice(ds->deviceKind, palette, static_cast<uint16_t>(ds->view->item_color[LINE_ITEM_OFFSETS]));
    // The colour is taken apart from the low byte up: red, green, blue. A value of 0x0000FF gives
    // 1, 0, 0.
    const uint32_t rgb = Color_ToRgb(palette, device);
    g_glModule.GL_Color3f((rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f);
}

void RestoreColor(const ViewDrawState* ds, GlFlatFlags* f)
{
    float r, g, b;
    Gl_ColorRgb(ds, static_cast<uint32_t>(ds->view->item_color[LINE_ITEM_UNDEFORMED]), &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
    // The colour just set belongs to no element key. Keys stored by Gl_IssueRowColor are never
    // negative, so -1 matches none and the next row issues its colour; with the old key kept, a
    // row of that same colour would skip the call and be drawn in this one.
    f->colorKey = -1;
}

// Node position of index i, deformed when the picture is.
void LineNodePosition(int32_t i, const GlFlatFlags* f, double p[3])
{
    const GlModelCache& c = *Gl_Cache();
    // Node indexes run from 1 to nodeCount inclusive, so nodeCount itself is valid; anything
    // outside falls back to entry 0 instead of reading past the arrays.
    if (i < 0 || i > c.nodeCount) i = 0;
    p[0] = c.x[i], p[1] = c.y[i], p[2] = c.z[i];
    double d[3];
    if (f->deformed && Gl_NodeDeform(i, d))
        for (int32_t k = 0; k < 3; k++) p[k] += f->deformScale * d[k];
}

// Emits two vertices and must be called between GL_Begin(GLC_LINES) and GL_End. With shrinking on,
// both ends move toward the midpoint: ends at 0 and 10 with a factor of 0.8 give 5 - 4 = 1 and 5 +
// 4 = 9.
void Segment(const double a[3], const double b[3], const GlFlatFlags* f)
{
    const GlModuleTable& gl = g_glModule;
    if (!f->shrink) {
        gl.GL_Vertex3f(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
        gl.GL_Vertex3f(static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]));
        return;
    }
    const double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const double s = f->shrinkFactor;
    gl.GL_Vertex3d(m[0] + s * (a[0] - m[0]), m[1] + s * (a[1] - m[1]), m[2] + s * (a[2] - m[2]));
    gl.GL_Vertex3d(m[0] + s * (b[0] - m[0]), m[1] + s * (b[1] - m[1]), m[2] + s * (b[2] - m[2]));
}

void DrawLineElement(const ViewDrawState* ds, const int32_t* row, GlFlatFlags* f, const float* x, const float* y,
                     const float* z)
{
    const GlModuleTable& gl = g_glModule;
    if (row[0] == 0) return;
    double a[3] = {x[0], y[0], z[0]}, b[3] = {x[1], y[1], z[1]};
    ElementRecord e;
    // The record is read here only when offsets are shown, so haveElement also decides whether the
    // neutral axis part further down runs. Section mode reads the record itself when this was
    // skipped.
    const bool haveElement = f->showOffsets && ReadLineRecord(DBT_ELEMENT, row[GL_ROW_ID], &e);
    // Both offsets have to be finite before either is applied; otherwise a and b stay on the nodes
    // and the connectors below have no length.
    if (haveElement && Finite3(e.offsetA) && Finite3(e.offsetB))
        for (int32_t k = 0; k < 3; k++) a[k] += e.offsetA[k], b[k] += e.offsetB[k];
    if (f->showOffsets && f->lineWork) {
        LightingOff();
        OffsetColor(ds);
        gl.GL_Begin(GLC_LINES);
        gl.GL_Vertex3f(x[0], y[0], z[0]);
        gl.GL_Vertex3d(a[0], a[1], a[2]);
        gl.GL_Vertex3f(x[1], y[1], z[1]);
        gl.GL_Vertex3d(b[0], b[1], b[2]);
        gl.GL_End();
        RestoreColor(ds, f);
    }
    if (f->sectionMode) {
        LightingOn(f);
        // The colour is issued without comparing keys because the connectors may have changed the
        // current one. The key is then cleared, so the next row sets its colour whatever the
        // section drawing left behind.
        if (f->elementColors) Gl_IssueRowColor(ds, row, f, false);
        f->colorKey = -1;
        if (haveElement || ReadLineRecord(DBT_ELEMENT, row[GL_ROW_ID], &e)) {
            const double ends[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
            const float base[3] = {x[0], y[0], z[0]};
            Gl_DrawLineElementSection(ds, &e, ends, base, f->lineWork ? 1 : 0);
        }
        return;
    }
    if (!f->lineWork) {
        LightingOn(f);
        return;
    }
    PropertyRecord p;
    if (haveElement && ReadLineRecord(DBT_PROPERTY, e.property, &p)) {
        double o[3];
        NodeRecord n;
        // The orientation point is the orientation node if it can be read, otherwise the first end
        // plus the element's orientation vector. In the second case vv below comes back to that
        // vector.
        if (e.orientNode != 0 && ReadLineRecord(DBT_NODE, e.orientNode, &n)) o[0] = n.x, o[1] = n.y, o[2] = n.z;
        else
            for (int32_t k = 0; k < 3; k++) o[k] = (k == 0 ? x[0] : k == 1 ? y[0] : z[0]) + e.orient[k];
        double ax[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double vv[3] = {o[0] - x[0], o[1] - y[0], o[2] - z[0]};
        Vec_Normalize(&ax[0], &ax[1], &ax[2], true);
        Vec_Normalize(&vv[0], &vv[1], &vv[2], true);
        double zz[3], yy[3];
        // Builds the section axes: zz is perpendicular to the plane of the line and the
        // orientation, yy lies in that plane across the line. A line along X with orientation (1,
        // 1, 0) gives zz = (0, 0, 1) and yy = (0, 1, 0).
        Vec_Cross(ax, vv, &zz[0], &zz[1], &zz[2]);
        Vec_Normalize(&zz[0], &zz[1], &zz[2], true);
        // An orientation parallel to the line spans no plane and gives a zero cross product; the
        // element is then drawn between a and b without neutral-axis offsets.
        if ((zz[0] != 0 || zz[1] != 0 || zz[2] != 0) && Finite3(zz)) {
            Vec_Cross(zz, ax, &yy[0], &yy[1], &yy[2]);
            Vec_Normalize(&yy[0], &yy[1], &yy[2], true);
            const double* v = p.value;
            double a2[3], b2[3];
            for (int32_t k = 0; k < 3; k++) {
                // Values 16 and 17 shift the first end along yy and zz, 36 and 37 the second. With
                // the axes of the example above, v[16] = 2 and v[17] = 1 move the first end by (0,
                // 2, 1).
                a2[k] = a[k] + v[16] * yy[k] + v[17] * zz[k];
                b2[k] = b[k] + v[36] * yy[k] + v[37] * zz[k];
            }
            if (Finite3(a2) && Finite3(b2)) {
                gl.GL_Begin(GLC_LINES);
                gl.GL_Vertex3d(a[0], a[1], a[2]);
                gl.GL_Vertex3d(b[0], b[1], b[2]);
                gl.GL_End();
                gl.GL_Begin(GLC_LINES);
                gl.GL_Vertex3d(a2[0], a2[1], a2[2]);
                gl.GL_Vertex3d(a[0], a[1], a[2]);
                gl.GL_Vertex3d(b[0], b[1], b[2]);
                gl.GL_Vertex3d(b2[0], b2[1], b2[2]);
                gl.GL_End();
                RestoreColor(ds, f);
                // The line between a and b and its two connectors are already drawn, so moving the
                // ends now puts the element's own line on the shifted axis.
                for (int32_t k = 0; k < 3; k++) a[k] = a2[k], b[k] = b2[k];
            }
        }
    }
    LightingOn(f);
    if (f->elementColors) Gl_IssueRowColor(ds, row, f, false);
    LightingOff();
    gl.GL_Begin(GLC_LINES);
    gl.GL_Vertex3d(a[0], a[1], a[2]);
    gl.GL_Vertex3d(b[0], b[1], b[2]);
    gl.GL_End();
    LightingOn(f);
}

void DrawRigid(const int32_t* row, GlFlatFlags* f)
{
    const GlModuleTable& gl = g_glModule;
    LightingOff();
    ElementRecord e;
    if (ReadLineRecord(DBT_ELEMENT, row[GL_ROW_ID], &e) && e.nodeListA > 0) {
        double pa[3], pb[3];
        LineNodePosition(row[0], f, pa);
        // Walks the id table numbered nodeListA in ascending id order, one line from the row's
        // first node to each listed node. The walk ends when the returned id leaves ID_MIN..ID_MAX
        // or a read fails.
        for (int32_t id = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, e.nodeListA, ID_MIN, 1);
             id >= ID_MIN && id <= ID_MAX; id = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, e.nodeListA, id, 1)) {
            IdTableRecord t;
            int32_t key = id;
            if (!Db_Read(key, &t, e.nodeListA)) break;
            // The list holds node ids, which must be turned into cache indexes first; row[0] above
            // already is an index.
            LineNodePosition(Gl_NodeIndex(t.node), f, pb);
            gl.GL_Begin(GLC_LINES);
            Segment(pa, pb, f);
            gl.GL_End();
        }
    }
    LightingOn(f);
}

void DrawListSegments(const int32_t* row, GlFlatFlags* f)
{
    const GlModuleTable& gl = g_glModule;
    LightingOff();
    ElementRecord e;
    if (ReadLineRecord(DBT_ELEMENT, row[GL_ROW_ID], &e)) {
        int32_t a = 0, b = 0;
        // Segments are numbered from 1 and the loop runs until Gdi_ListElementSegment returns
        // false. It delivers node ids, hence the index lookups.
        for (int32_t k = 1; Gdi_ListElementSegment(k, e.nodeListA, e.nodeListB, &a, &b); k++) {
            double pa[3], pb[3];
            LineNodePosition(Gl_NodeIndex(a), f, pa);
            LineNodePosition(Gl_NodeIndex(b), f, pb);
            gl.GL_Begin(GLC_LINES);
            Segment(pa, pb, f);
            gl.GL_End();
        }
    }
    LightingOn(f);
}

// The two segment centres are joined in model coordinates, like every other vertex of the lists.
void DrawContactPair(const int32_t* row, GlFlatFlags* f)
{
    const GlModuleTable& gl = g_glModule;
    LightingOff();
    double a[3], b[3];
    // For a contact row the first two cells are handed over as contact segments, not node indexes.
    // Unless both centres are found and finite, nothing is drawn.
    if (Bc_ContactSegmentCentroid(row[0], &a[0], &a[1], &a[2]) &&
        Bc_ContactSegmentCentroid(row[1], &b[0], &b[1], &b[2]) && Finite3(a) && Finite3(b)) {
        gl.GL_Begin(GLC_LINES);
        gl.GL_Vertex3f(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
        gl.GL_Vertex3f(static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]));
        gl.GL_End();
    }
    LightingOn(f);
}

}  // namespace

void Gl_OffsetShell(const ViewDrawState* ds, int32_t row, GlFlatFlags* f, float* x, float* y, float* z)
{
    const GlModuleTable& gl = g_glModule;
    const int32_t* r = RowOf(row);
    // The shell normal comes from the first three corners and is scaled by the first offset value.
    // Corners (0,0,0), (2,0,0), (0,2,0) with offset 0.5 give n = (0, 0, 0.5), whatever the size of
    // the shell.
    const double u[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]}, w[3] = {x[2] - x[0], y[2] - y[0], z[2] - z[0]};
    double n[3];
    Vec_Cross(u, w, &n[0], &n[1], &n[2]);
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    ElementRecord e;
    if (!ReadLineRecord(DBT_ELEMENT, r[GL_ROW_ID], &e)) return;
    const double offset = e.offsetA[0];
    if (offset == 0 || !std::isfinite(offset)) return;
    for (double& c : n) c *= offset;
    if (!Finite3(n)) return;
    if (f->lineWork) RestoreColor(ds, f);
    if (f->lineWork && f->elementColors) {
        OffsetColor(ds);
        LightingOff();
        gl.GL_Begin(GLC_LINES);
        for (int32_t k = 0; k < 8; k++) {
            // A zero cell is an empty slot, such as the fourth corner of a triangle, and gets no
            // connector. The connectors must be drawn before the loop below overwrites the
            // unshifted positions.
            if (r[k] == 0) continue;
            gl.GL_Vertex3f(x[k], y[k], z[k]);
            gl.GL_Vertex3d(x[k] + n[0], y[k] + n[1], z[k] + n[2]);
        }
        gl.GL_End();
        LightingOn(f);
        RestoreColor(ds, f);
    }
    for (int32_t k = 0; k < 8; k++) {
        x[k] = static_cast<float>(x[k] + n[0]);
        y[k] = static_cast<float>(y[k] + n[1]);
        z[k] = static_cast<float>(z[k] + n[2]);
    }
}

void Gl_DrawLineWork(const ViewDrawState* ds, int32_t row, GlFlatFlags* f, float* x, float* y, float* z)
{
    const GlModuleTable& gl = g_glModule;
    const int32_t* r = RowOf(row);
    // Line elements are passed on even without line work, since their sections are drawn in that
    // case too; the other kinds draw nothing then.
    switch (r[GL_ROW_CODE]) {
    case TOPO_LINE2:
    case TOPO_LINE3: DrawLineElement(ds, r, f, x, y, z); break;
    case TOPO_POINT1:
        gl.GL_PointSize(4.0 * ds->deviceScale);
        if (f->lineWork) {
            LightingOff();
            gl.GL_Begin(GLC_POINTS);
            gl.GL_Vertex3f(x[0], y[0], z[0]);
            gl.GL_End();
            LightingOn(f);
        }
        gl.GL_PointSize(0.5);
        break;
    case TOPO_RIGID:
        if (f->lineWork) DrawRigid(r, f);
        break;
    case TOPO_MASTER_SLAVE:
        if (f->lineWork) DrawListSegments(r, f);
        break;
    case TOPO_CONTACT:
        if (f->lineWork) DrawContactPair(r, f);
        break;
    default: break;
    }
}
