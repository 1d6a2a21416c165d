// Drawers of the surface facet arrays: lit, coloured and possibly translucent triangles, and the
// facet edges and boundary polylines as lines.
#include <algorithm>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "views/view_draw_state.h"

namespace {

// Sends the facet and edge arrays of the geometry cache to OpenGL after they have been filled and
// coloured. Gl_DrawSurfaces splits the triangles into opaque and translucent runs by their alpha
// byte and draws the opaque ones first. Gl_DrawSurfaceEdges draws one shared line array whose
// front part holds flagged facet edges and whose rest holds polyline segments, each part under its
// own view option.
constexpr int32_t ITEM_COLOR_SURFACES = 25, ITEM_FACET_EDGES = 26, FACET_ITEM_LIGHTING = 28;
constexpr int32_t FACET_ITEM_RENDER_OPTIONS = 77;  // label mode: boundaries hidden in shaded styles
constexpr int32_t TRIANGLE_FLOATS = 12;            // three vertices of 4 floats

struct Run {
    int32_t first, count;  // triangles
};

bool Draws(const ViewDrawState* ds, int32_t item) { return ds->view != nullptr && ds->view->item_draw[item] != 0; }

// Vertices and normals take 4 floats each and colours 4 bytes, so triangle 2 starts at vertex 6,
// which is float 24 and colour byte 24. The colour of the first vertex serves the whole triangle;
// uncoloured runs use whatever colour is current.
void DrawRun(const GlGeomCache& g, const Run& run, bool colored)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Begin(GLC_TRIANGLES);
    for (int32_t t = run.first; t < run.first + run.count; t++) {
        const int32_t v0 = 3 * t;
        if (colored) {
            const uint8_t* c = g.facetColors + 4 * v0;
            gl.GL_Color4b(c[0], c[1], c[2], c[3]);
        }
        for (int32_t k = 0; k < 3; k++) {
            const float* n = g.facetNormals + 4 * (v0 + k);
            const float* v = g.facetVertices + 4 * (v0 + k);
            gl.GL_Normal3f(n[0], n[1], n[2]);
            gl.GL_Vertex3f(v[0], v[1], v[2]);
        }
    }
    gl.GL_End();
}

}  // namespace

void Gl_DrawSurfaces(const ViewDrawState* ds)
{
    const GlGeomCache& g = *Gl_GeomCache();
    const GlModuleTable& gl = g_glModule;
    if (g.facetVertices == nullptr || g.facetNormals == nullptr || g.facetColors == nullptr) return;
    const bool lit = Draws(ds, FACET_ITEM_LIGHTING), colored = Draws(ds, ITEM_COLOR_SURFACES);
    gl.GL_EnableClientState(GLC_VERTEX_ARRAY);
    gl.GL_EnableClientState(GLC_NORMAL_ARRAY);
    if (lit) gl.GL_Enable(GLC_LIGHTING);
    if (colored) {
        gl.GL_EnableClientState(GLC_COLOR_ARRAY);
    } else {
        // Without surface colours the triangles are drawn unlit, even if lighting was enabled just
        // above.
        gl.GL_Disable(GLC_LIGHTING);
        gl.GL_DisableClientState(GLC_COLOR_ARRAY);
    }
    // A surface has one colour, so runs change only between surfaces; the lists are sized from
    // the triangles all the same, so a table of any content cannot overrun them.
    std::vector<Run> opaque, clear;
    // facetFloats counts floats while facetRoom counts vertices, hence the factor 4. With 60
    // floats used and room for 16 vertices, min(60, 64) / 12 gives 5 triangles.
    const int32_t triangles = std::min(g.facetFloats, 4 * g.facetRoom) / TRIANGLE_FLOATS;
    for (int32_t t = 0; t < triangles;) {
        // Byte 3 of a triangle's first vertex is its alpha. Alphas 255, 255, 65 give the opaque
        // run {0, 2} and the translucent run {2, 1}.
        const bool solid = g.facetColors[4 * 3 * t + 3] == 255;
        int32_t end = t + 1;
        while (end < triangles && (g.facetColors[4 * 3 * end + 3] == 255) == solid) end++;
        (solid ? opaque : clear).push_back({t, end - t});
        t = end;
    }
    for (const Run& r : opaque) DrawRun(g, r, colored);
    // Translucent triangles are still tested against the depth of the opaque ones but do not write
    // their own, so they cannot hide one another. Writing must be turned on again afterwards, or a
    // later clear of the depth buffer would have no effect.
    gl.GL_DepthMask(0);
    for (const Run& r : clear) DrawRun(g, r, colored);
    gl.GL_DisableClientState(GLC_NORMAL_ARRAY);
    gl.GL_DepthMask(1);
    if (lit) gl.GL_Enable(GLC_LIGHTING);
}

void Gl_DrawSurfaceEdges(const ViewDrawState* ds)
{
    const GlGeomCache& g = *Gl_GeomCache();
    const GlModuleTable& gl = g_glModule;
    if (g.edgeVertices == nullptr || g.edgeColors == nullptr || ds->view == nullptr) return;
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_EnableClientState(GLC_VERTEX_ARRAY);
    gl.GL_EnableClientState(GLC_COLOR_ARRAY);
    const int32_t style = ds->view->display_style;
    const bool flaggedOn = style != 0 && Draws(ds, ITEM_FACET_EDGES);
    const bool boundaryOn = style == 0 || ds->view->item_label_mode[FACET_ITEM_RENDER_OPTIONS] == 0;
    // The flagged part is limited first and the polylines get what remains: room 10, 8 flagged and
    // 4 polyline vertices leave 2 for the polylines.
    const int32_t flagged = std::clamp(g.flaggedVertices, 0, g.edgeRoom);
    const int32_t poly = std::clamp(g.polylineVertices, 0, g.edgeRoom - flagged);
    const bool arrays = Gl_Switches()->vertexArrays != 0;
    if (arrays) {
        if (flagged + poly == 0) return;
        gl.GL_ColorPointer(3, GLC_UNSIGNED_BYTE, 0, g.edgeColors);
        // The stride of 16 bytes steps over the fourth float of a vertex, which holds the surface
        // ID and not a coordinate.
        gl.GL_VertexPointer(3, GLC_FLOAT, 16, g.edgeVertices);
        if (flaggedOn && flagged > 0) gl.GL_DrawArrays(GLC_LINES, 0, flagged);
        if (boundaryOn && poly > 0) gl.GL_DrawArrays(GLC_LINES, flagged, poly);
        return;
    }
    gl.GL_Begin(GLC_LINES);
    auto emit = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i < to; i++) {
            const uint8_t* c = g.edgeColors + 3 * i;
            const float* v = g.edgeVertices + 4 * i;
            gl.GL_Color3b(c[0], c[1], c[2]);
            gl.GL_Vertex3f(v[0], v[1], v[2]);
        }
    };
    if (flaggedOn) emit(0, flagged);
    if (boundaryOn) emit(flagged, flagged + poly);
    gl.GL_End();
}
