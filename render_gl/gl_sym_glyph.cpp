// Scalar load glyphs of the OpenGL view: small solid shapes centred on the loaded point whose
// shape tells the load kind (temperature pyramid, heat-flux cube, heat-generation octahedron,
// convection and radiation outlines, pressure arrows and the fluid boundary conditions). Their
// edges stay parallel to the global axes whatever the load or surface.
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"

namespace {

// Draws one small shape for a scalar load at a given point, into whatever display list the caller
// has open. Classify turns the load kind into a shape and the view option that switches and
// colours it. Gl_DrawLoadGlyph then derives a few lengths from the view diagonal, builds the shape
// as lists of offsets and hands them to the drawing helpers. These share GL state: Fill sets the
// polygon mode that a following Draw relies on, and the outline comes last because it changes mode
// or colour.
enum Glyph : int32_t {
    GLYPH_NONE,
    GLYPH_TEMPERATURE,
    GLYPH_HEAT_FLUX,
    GLYPH_HEAT_GENERATION,
    GLYPH_CONVECTION,
    GLYPH_RADIATION,
    GLYPH_CURVE_PRESSURE,
    GLYPH_STATIC_PRESSURE,
    GLYPH_TOTAL_PRESSURE,
    GLYPH_GENERAL_SCALAR,
    GLYPH_STEAM_QUALITY,
    GLYPH_HUMIDITY,
    GLYPH_FLUID_HEIGHT,
    GLYPH_UNKNOWN,
    GLYPH_SLIP_WALL,
    GLYPH_FAN_CURVE,
    GLYPH_PERIODIC,
};

// The option is used both as an index into the view's item_draw and as the colour option. With
// GLYPH_NONE it is only a filler, so the glyph has to be tested first.
struct GlyphOf {
    Glyph glyph;
    int32_t option;
};

// Explicit kinds are tested first, then the four fluid ranges of ten; a kind in neither gets
// GLYPH_NONE and is not drawn.
GlyphOf Classify(int32_t k)
{
    auto in = [k](std::initializer_list<int32_t> kinds) {
        for (int32_t x : kinds)
            if (x == k) return true;
        return false;
    };
    // Kinds 9 and 43 are the ones the temperature pass puts into its scratch record for nodal and
    // element temperatures.
    if (in({9, 43, 89, 133, 139, 173, 179})) return {GLYPH_TEMPERATURE, 16};
    if (in({10, 44, 90, 134, 140, 174})) return {GLYPH_HEAT_FLUX, 67};
    if (in({11, 47, 91, 137, 143, 177, 183})) return {GLYPH_HEAT_GENERATION, 66};
    if (in({45, 141})) return {GLYPH_CONVECTION, 68};
    if (in({46, 142})) return {GLYPH_RADIATION, 69};
    if (k == 138) return {GLYPH_CURVE_PRESSURE, 17};
    // Fluid conditions: the same order on nodes (13..22), points (92..), curves (144..), surfaces (184..).
    static const GlyphOf kFluid[10] = {
        {GLYPH_STATIC_PRESSURE, 17}, {GLYPH_TOTAL_PRESSURE, 17}, {GLYPH_GENERAL_SCALAR, 81}, {GLYPH_STEAM_QUALITY, 81},
        {GLYPH_HUMIDITY, 81},        {GLYPH_FLUID_HEIGHT, 81},   {GLYPH_UNKNOWN, 82},        {GLYPH_SLIP_WALL, 83},
        {GLYPH_FAN_CURVE, 84},       {GLYPH_PERIODIC, 85}};
    // The distance from the start of the range is the table index: 146 - 144 = 2 gives the general
    // scalar, 95 - 92 = 3 the steam quality. The table order must therefore match the kind order
    // in all four ranges.
    for (int32_t first : {13, 92, 144, 184})
        if (k >= first && k < first + 10) return kFluid[k - first];
    return {GLYPH_NONE, 0};
}

// A primitive of offsets from the glyph's point; replayed for the fill and the outline.
struct Prim {
    uint32_t mode;
    std::vector<double> v;  // x, y, z triples
};
using Prims = std::vector<Prim>;

// Borrows both pointers, so it is valid only while the caller's point and primitives live.
struct Emit {
    const double* at;
    const Prims* prims;
};

// Sets neither colour nor polygon mode; faces come out filled or as lines according to what was
// set before.
void Draw(const double at[3], const Prims& prims)
{
    const GlModuleTable& gl = g_glModule;
    for (const Prim& p : prims) {
        gl.GL_Begin(p.mode);
        // Adding to i rather than subtracting from the unsigned size keeps an empty list from
        // wrapping around. An incomplete last triple is dropped: 7 values give 2 vertices.
        for (size_t i = 0; i + 2 < p.v.size(); i += 3)
            gl.GL_Vertex3d(at[0] + p.v[i], at[1] + p.v[i + 1], at[2] + p.v[i + 2]);
        gl.GL_End();
    }
}

// Adapts Draw to the callback signature of Gl_SymOutline.
void DrawEmit(const void* arg)
{
    const Emit& e = *static_cast<const Emit*>(arg);
    Draw(e.at, *e.prims);
}

// Outline without the projection shift.
void PlainOutline(const double at[3], const Prims& prims)
{
    // Leaves line mode and black behind, so whatever is drawn next has to set its own colour and
    // mode.
    const GlModuleTable& gl = g_glModule;
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
    gl.GL_Color3f(0, 0, 0);
    Draw(at, prims);
}

void ShiftedOutline(const ViewDrawState* ds, const double at[3], const Prims& prims)
{
    Emit e{at, &prims};
    Gl_SymOutline(ds, DrawEmit, &e);
}

void Fill(const double at[3], const Prims& prims)
{
    g_glModule.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    Draw(at, prims);
}

void WideLines(const double at[3], const Prims& prims)
{
    const GlModuleTable& gl = g_glModule;
    // The width is set back to 1 rather than to an earlier value, so callers cannot keep a width
    // of their own across this call.
    gl.GL_LineWidth(2.0f);
    Draw(at, prims);
    gl.GL_LineWidth(1.0f);
}

// The side faces (as one strip) of the box [x0, x1] x [y0, y1] x [z0, z1] around the Y axis.
Prim StripY(double x0, double x1, double y0, double y1, double z0, double z1)
{
    // The first vertex pair is repeated at the end to close the ring: ten vertices give four
    // faces.
    return {GL_SYM_QUAD_STRIP, {x1, y1, z1, x1, y0, z1, x1, y1, z0, x1, y0, z0, x0, y1, z0,
                                x0, y0, z0, x0, y1, z1, x0, y0, z1, x1, y1, z1, x1, y0, z1}};
}
// Its faces normal to Y.
Prim CapsY(double x0, double x1, double y0, double y1, double z0, double z1)
{
    // Kept apart from the strip, which leaves the box open at both Y ends.
    return {GLC_QUADS,
            {x1, y1, z1, x1, y1, z0, x0, y1, z0, x0, y1, z1, x1, y0, z1, x1, y0, z0, x0, y0, z0, x0, y0, z1}};
}
// The side faces of the box around the Z axis and its faces normal to Z.
Prim StripZ(double h, double cx, double cy, double cz)
{
    return {GL_SYM_QUAD_STRIP, {cx + h, cy + h, cz + h, cx + h, cy + h, cz - h, cx - h, cy + h, cz + h, cx - h,
                                cy + h, cz - h, cx - h, cy - h, cz + h, cx - h, cy - h, cz - h, cx + h, cy - h,
                                cz + h, cx + h, cy - h, cz - h, cx + h, cy + h, cz + h, cx + h, cy + h, cz - h}};
}
Prim CapsZ(double h, double cx, double cy, double cz)
{
    return {GLC_QUADS,
            {cx + h, cy + h, cz + h, cx - h, cy + h, cz + h, cx - h, cy - h, cz + h, cx + h, cy - h, cz + h,
             cx + h, cy + h, cz - h, cx - h, cy + h, cz - h, cx - h, cy - h, cz - h, cx + h, cy - h, cz - h}};
}

// A square tube along Z with its corners on the X and Y axes at distance r, open at z = s and z =
// -s.
Prim Diamond(double r, double s)
{
    return {GL_SYM_QUAD_STRIP,
            {r, 0, s, r, 0, -s, 0, r, s, 0, r, -s, -r, 0, s, -r, 0, -s, 0, -r, s, 0, -r, -s, r, 0, s, r, 0, -s}};
}

// The upward fluid pressure arrow; absolute offsets from (X, Y, Z).
void FluidPressure(const ViewDrawState* ds, const double at[3], double c, bool total)
{
    // The lift centres the arrow on the point: the shaft runs from 2.75c to -2.75c and the pyramid
    // from 1.75c to -1.75c. With c = 4 that is 11 to -11 and 7 to -7.
    const double y = 1.75 * c;
    Prims lines{{GLC_LINES, {0, y + c, 0, 0, y - 4.5 * c, 0}}};
    // Total pressure differs from static pressure only by this crossbar, which runs through the
    // tip of the pyramid.
    if (total) lines[0].v.insert(lines[0].v.end(), {-c, y, 0, c, y, 0});
    WideLines(at, lines);
    const double b = y - 3.5 * c;
    Prims fan{{GL_SYM_TRIANGLE_FAN, {0, y, 0, c, b, c, -c, b, c, -c, b, -c, c, b, -c, c, b, c}}};
    Prims base{{GLC_QUADS, {c, b, c, -c, b, c, -c, b, -c, c, b, -c}}};
    Fill(at, fan);
    // Filled because Fill has just set the mode. The base is not outlined separately, since the
    // triangles of the fan already contain its four edges.
    Draw(at, base);
    ShiftedOutline(ds, at, fan);
}

}  // namespace

void Gl_DrawLoadGlyph(const ViewDrawState* ds, double x, double y, double z, const LoadRecord& load)
{
    if (ds == nullptr || ds->view == nullptr) return;
    const GlyphOf g = Classify(load.kind);
    // GLYPH_NONE must leave here, before its filler option is used as an index.
    if (g.glyph == GLYPH_NONE || ds->view->item_draw[g.option] == 0) return;
    // One non-finite coordinate would spoil the vertices of the whole glyph.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    const double D = Gl_SymViewDiagonal(ds), S = Gl_SymDeviceScale(ds);
    // With D = 3600 and S = 1 these are a = 12, b = 24, c = 8 and s = 7.5; s is half the edge of a
    // cube, hence the extra halving.
    const double a = D / 300 * S, b = D / 150 * S, c = D / 450 * S, s = (D / 240 * S) / 2;
    const double at[3] = {x, y, z};
    const GlModuleTable& gl = g_glModule;
    auto color = [&]() { Gl_SymColor(ds, g.option, load.color, load.layer); };
    color();
    switch (g.glyph) {
    case GLYPH_TEMPERATURE: {
        // The apex lies b below the point in Z and the square base passes through the point.
        const Prims p{{GL_SYM_TRIANGLE_FAN, {0, 0, -b, a, a, 0, -a, a, 0, -a, -a, 0, a, -a, 0, a, a, 0}},
                      {GLC_QUADS, {a, a, 0, -a, a, 0, -a, -a, 0, a, -a, 0}}};
        Fill(at, p);
        PlainOutline(at, p);
        break;
    }
    case GLYPH_HEAT_FLUX: {
        const Prims strip{StripY(-s, s, -s, s, -s, s)}, caps{CapsY(-s, s, -s, s, -s, s)};
        Fill(at, strip);
        Draw(at, caps);
        // The strip alone is enough here: its side faces already hold all twelve edges of the
        // cube.
        PlainOutline(at, strip);
        break;
    }
    case GLYPH_HEAT_GENERATION: {
        // Two fans with the same ring in the XZ plane and tips at +a and -a in Y; the common ring
        // closes the octahedron.
        const Prims p{{GL_SYM_TRIANGLE_FAN, {0, a, 0, a, 0, 0, 0, 0, -a, -a, 0, 0, 0, 0, a, a, 0, 0}},
                      {GL_SYM_TRIANGLE_FAN, {0, -a, 0, a, 0, 0, 0, 0, -a, -a, 0, 0, 0, 0, a, a, 0, 0}}};
        Fill(at, p);
        PlainOutline(at, p);
        break;
    }
    case GLYPH_CONVECTION: {
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        // Two separate squares, at z = 0 and z = a, without connecting edges. They are drawn as
        // lines in the load colour, not in black.
        Draw(at, {{GLC_QUADS, {a, a, 0, -a, a, 0, -a, -a, 0, a, -a, 0, a, a, a, -a, a, a, -a, -a, a, a, -a, a}}});
        break;
    }
    case GLYPH_RADIATION: {
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        // One fan, not two: the second centre only adds triangles without area, and the upper
        // square is still joined to the first vertex, which is the same point.
        Draw(at, {{GL_SYM_TRIANGLE_FAN, {0, 0, 0, a, a, 0, -a, a, 0, -a, -a, 0, a, -a, 0, a, a, 0,
                                         0, 0, 0, a, a, a, -a, a, a, -a, -a, a, a, -a, a, a, a, a}}});
        break;
    }
    case GLYPH_CURVE_PRESSURE: {
        const double t = 4.5 * c;
        // The tip stands on the loaded point and the body opens toward +Z, where the quad closes
        // it.
        const Prims fan{{GL_SYM_TRIANGLE_FAN, {0, 0, 0, c, c, t, -c, c, t, -c, -c, t, c, -c, t, c, c, t}}};
        Fill(at, fan);
        Draw(at, {{GLC_QUADS, {c, c, t, -c, c, t, -c, -c, t, c, -c, t}}});
        ShiftedOutline(ds, at, fan);
        break;
    }
    case GLYPH_STATIC_PRESSURE: FluidPressure(ds, at, c, false); break;
    case GLYPH_TOTAL_PRESSURE: FluidPressure(ds, at, c, true); break;
    case GLYPH_GENERAL_SCALAR: {
        // Wire edges for the half of the cube from x = 0 to x = s; the solid below fills the other
        // half, from -s to 0.
        WideLines(at, {{GLC_LINE_STRIP, {s, s, s, s, s, -s, s, -s, -s, s, -s, s, s, s, s}},
                       {GLC_LINES, {s, s, s, 0, s, s, s, s, -s, 0, s, -s, s, -s, -s, 0, -s, -s, s, -s, s, 0, -s, s}}});
        color();
        const Prims strip{StripY(-s, 0, -s, s, -s, s)};
        Fill(at, strip);
        Draw(at, {CapsY(-s, 0, -s, s, -s, s)});
        ShiftedOutline(ds, at, strip);
        break;
    }
    case GLYPH_STEAM_QUALITY:
    case GLYPH_HUMIDITY: {
        // The lines reach 2s from the centre and the cube only s, so half of each arm stays
        // visible outside it. Humidity has a single arm, up along Y.
        if (g.glyph == GLYPH_STEAM_QUALITY)
            WideLines(at,
                      {{GLC_LINES, {-2 * s, 0, 0, 2 * s, 0, 0, 0, -2 * s, 0, 0, 2 * s, 0, 0, 0, -2 * s, 0, 0, 2 * s}}});
        else WideLines(at, {{GLC_LINES, {0, 0, 0, 0, 2 * s, 0}}});
        const Prims strip{StripY(-s, s, -s, s, -s, s)};
        Fill(at, strip);
        Draw(at, {CapsY(-s, s, -s, s, -s, s)});
        ShiftedOutline(ds, at, strip);
        break;
    }
    case GLYPH_FLUID_HEIGHT: {
        // The general scalar's scheme turned to Y: the upper half is wire and the lower half, from
        // y = -s to 0, is solid.
        WideLines(at, {{GLC_LINE_STRIP, {s, s, s, s, s, -s, -s, s, -s, -s, s, s, s, s, s}},
                       {GLC_LINES, {s, s, s, s, 0, s, s, s, -s, s, 0, -s, -s, s, -s, -s, 0, -s, -s, s, s, -s, 0, s}}});
        color();
        const Prims strip{StripY(-s, s, -s, 0, -s, s)};
        Fill(at, strip);
        Draw(at, {CapsY(-s, s, -s, 0, -s, s)});
        ShiftedOutline(ds, at, strip);
        break;
    }
    case GLYPH_UNKNOWN: {
        // Two nested tubes of the same height, with corners at s and 1.5s.
        const Prims p{Diamond(s, s), Diamond(1.5 * s, s)};
        Fill(at, p);
        ShiftedOutline(ds, at, p);
        break;
    }
    case GLYPH_SLIP_WALL: {
        // Three plates: top at y = s, an upright one at x = 0, and bottom at y = -s, which seen
        // along Z form an I.
        const Prims p{{GLC_QUADS, {s, s,  s,  -s, s, s,  -s, s,  -s, s,  s,  -s, 0,  s,  s,  0, -s, s,
                                   0, -s, -s, 0,  s, -s, s,  -s, s,  -s, -s, s,  -s, -s, -s, s, -s, -s}}};
        Fill(at, p);
        ShiftedOutline(ds, at, p);
        break;
    }
    case GLYPH_FAN_CURVE: {
        Prim blades{GLC_QUADS, {}};
        // One blade for each upright edge of the cube, running outward along the diagonal: with s
        // = 2 from (2, 2) to (3, 3), over the full height.
        for (const auto& q : {std::pair{s, s}, std::pair{-s, s}, std::pair{-s, -s}, std::pair{s, -s}})
            blades.v.insert(blades.v.end(), {q.first, q.second, s, q.first, q.second, -s, 1.5 * q.first, 1.5 * q.second,
                                             -s, 1.5 * q.first, 1.5 * q.second, s});
        const Prims p{StripZ(s, 0, 0, 0), blades};
        Fill(at, p);
        ShiftedOutline(ds, at, p);
        break;
    }
    case GLYPH_PERIODIC: {
        // The cube stands away from the loaded point, at (f, f, f), and three segments along X, Y
        // and Z lead to it: with s = 2 through (8, 0, 0) and (8, 8, 0) to (8, 8, 8).
        const double f = 4 * s;
        Draw(at, {{GLC_LINES, {0, 0, 0, f, 0, 0, f, 0, 0, f, f, 0, f, f, 0, f, f, f}}});
        const Prims strip{StripZ(s, f, f, f)};
        Fill(at, strip);
        Draw(at, {CapsZ(s, f, f, f)});
        ShiftedOutline(ds, at, strip);
        break;
    }
    default: break;
    }
}
