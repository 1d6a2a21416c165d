// Vector load arrows of the OpenGL view: a shaft and a solid head whose shape tells the load
// class (pyramid, clamp plate, double pyramid, slab, cube, square outlines), a second head for
// rotational kinds, lengths by the view's symbol size and, on request, the load's magnitude.
#include <cmath>
#include <initializer_list>

#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "render_gdi/sym_load_scale.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_sym.h"
#include "views/view_draw_state.h"

namespace {

// Turns one load record into immediate-mode OpenGL calls for an arrow. ClassOf maps the load kind
// to a constant row of proportions; Gl_DrawLoadArrow then derives the tail P and the full arrow
// vector u, places the head corners across u with HeadAxes and draws the shaft. Cubes, squares and
// fans are drawn right there, while the other heads go through FillHead and then, by way of
// Gl_SymOutline, through OutlineHead. The order of calls matters because the outline pass leaves
// its own colour, polygon mode and matrix mode behind. There is no changing file state, but a very
// short load vector is rescaled in the caller's record.
enum Head : int32_t { HEAD_PYRAMID, HEAD_CLAMP, HEAD_DOUBLE_PYRAMID, HEAD_SLAB, HEAD_CUBE, HEAD_SQUARES, HEAD_FAN };
enum Role : int32_t { ROLE_VECTOR, ROLE_PRESSURE, ROLE_THERMAL };

// One row of arrow proportions. Fractions are measured along the arrow from tail (0) to tip (1),
// so the same row serves every symbol size.
struct ArrowClass {
    // Index of the view option that switches the symbol on and chooses its colour.
    int32_t option;
    int32_t heads;
    // Shortens the arrow of vector loads; the pressure and thermal branches do not apply it.
    double directionFactor;
    // Where the head's corners sit along the arrow: 0.82 leaves the last 18 percent for the head.
    double baseFraction;
    // Multiplies the head unit h to give the corner offsets from the axis.
    double width;
    // 3 takes the triangle pattern for the corners, any other value the square one, so it has to
    // suit the head's vertex lists.
    int32_t sides;
    Head head;
    Role role;
};

const ArrowClass kForce{14, 1, 1.0, 0.82, 0.8, 3, HEAD_PYRAMID, ROLE_VECTOR};
const ArrowClass kMoment{15, 2, 0.75, 0.82, 0.8, 3, HEAD_PYRAMID, ROLE_VECTOR};
const ArrowClass kDisplacement{19, 1, 1.0, 0.82, 1.0, 4, HEAD_CLAMP, ROLE_VECTOR};
const ArrowClass kRotation{19, 2, 0.75, 0.82, 1.0, 4, HEAD_CLAMP, ROLE_VECTOR};
// 0.91 lies midway between the waist at 0.82 and the tip at 1, so the two pyramids on the shared
// square are equally high.
const ArrowClass kVelocity{72, 1, 1.0, 0.91, 1.0, 4, HEAD_DOUBLE_PYRAMID, ROLE_VECTOR};
const ArrowClass kAngularVelocity{72, 2, 0.75, 0.91, 1.0, 4, HEAD_DOUBLE_PYRAMID, ROLE_VECTOR};
// With the base at 1.0 the slab starts at the tip and reaches 0.09 of the arrow beyond it.
const ArrowClass kAcceleration{18, 1, 1.0, 1.0, 1.0, 4, HEAD_SLAB, ROLE_VECTOR};
const ArrowClass kAngularAcceleration{18, 2, 0.75, 1.0, 1.0, 4, HEAD_SLAB, ROLE_VECTOR};
const ArrowClass kPressure{17, 1, 1.0, 0.82, 0.8, 3, HEAD_PYRAMID, ROLE_PRESSURE};
const ArrowClass kHeatFlux{67, 1, 1.0, 0.7, 0.8, 4, HEAD_CUBE, ROLE_THERMAL};
const ArrowClass kConvection{68, 1, 1.0, 1.0, 1.2, 4, HEAD_SQUARES, ROLE_THERMAL};
const ArrowClass kRadiation{69, 1, 1.0, 0.82, 1.2, 4, HEAD_FAN, ROLE_THERMAL};
// Curve heat flux: the shaft alone.
const ArrowClass kShaftOnly{67, 1, 1.0, 0.7, 0.8, 4, HEAD_CUBE, ROLE_THERMAL};

// The class of a kind on nodes, points, curves or surfaces; null for kinds without an arrow.
const ArrowClass* ClassOf(int32_t kind, bool* shaftOnly)
{
    *shaftOnly = false;
    // The order is the order of the kinds: the ranges below index it directly, so a row moved here
    // changes the symbol of several kinds.
    static const ArrowClass* const kVector[8] = {&kForce,    &kMoment,          &kDisplacement, &kRotation,
                                                 &kVelocity, &kAngularVelocity, &kAcceleration, &kAngularAcceleration};
    if (kind >= 1 && kind <= 8) return kVector[kind - 1];
    if (kind >= 81 && kind <= 88) return kVector[kind - 81];
    // Three force kinds and three moment kinds come first, then one kind for each remaining row:
    // 167 gives index 2 (displacement) and 172 gives index 7 (angular acceleration). The range
    // from 121 follows the same pattern.
    if (kind >= 161 && kind <= 172) {
        if (kind <= 163) return &kForce;
        if (kind <= 166) return &kMoment;
        return kVector[kind - 167 + 2];
    }
    if (kind >= 121 && kind <= 132) {
        if (kind <= 123) return &kForce;
        if (kind <= 126) return &kMoment;
        return kVector[kind - 127 + 2];
    }
    switch (kind) {
    case 42:
    case 138:
    case 178: return &kPressure;
    case 44:
    case 180: return &kHeatFlux;
    // Uses the heat flux proportions, but the flag makes the drawer stop after the shaft.
    case 140: *shaftOnly = true; return &kShaftOnly;
    case 45:
    case 141:
    case 181: return &kConvection;
    case 46:
    case 142:
    case 182: return &kRadiation;
    default: return nullptr;
    }
}

void ArrowVertex(const double p[3]) { g_glModule.GL_Vertex3d(p[0], p[1], p[2]); }

// The head's points in model coordinates, worked out once and used by both the filled and the
// outline pass. With three sides the fourth corner stays zero and must not be drawn.
struct HeadShape {
    double tip[3], waist[3], middle[3];
    double base[4][3], lifted[4][3], raised[4][3];  // corners, corners + 0.09 u, corners + 0.05 u
    int32_t sides;
    Head head;
    double half;  // cube half-size
};

// Emits the head's faces with whatever colour and polygon mode are current, which lets OutlineHead
// use it again for the black lines. Cube, squares and fan fall to the default and emit nothing
// here.
void FillHead(const HeadShape& s)
{
    const GlModuleTable& gl = g_glModule;
    const auto& P = s.base;
    const auto& L = s.lifted;
    switch (s.head) {
    case HEAD_PYRAMID:
        gl.GL_Begin(GL_SYM_TRIANGLE_STRIP);
        // Six strip vertices give four triangles: tip-P0-P1, the base P0-P1-P2, P1-P2-tip and
        // P2-tip-P0, which closes the pyramid.
        ArrowVertex(s.tip), ArrowVertex(P[0]), ArrowVertex(P[1]), ArrowVertex(P[2]), ArrowVertex(s.tip),
            ArrowVertex(P[0]);
        gl.GL_End();
        break;
    case HEAD_CLAMP:
        gl.GL_Begin(GLC_QUADS);
        // A plate with two flanges: the square itself, then walls of height 0.09 u on the opposite
        // edges P0-P1 and P2-P3. The other two sides stay open.
        ArrowVertex(P[0]), ArrowVertex(P[1]), ArrowVertex(P[2]), ArrowVertex(P[3]);
        ArrowVertex(P[0]), ArrowVertex(L[0]), ArrowVertex(L[1]), ArrowVertex(P[1]);
        ArrowVertex(P[2]), ArrowVertex(L[2]), ArrowVertex(L[3]), ArrowVertex(P[3]);
        gl.GL_End();
        break;
    case HEAD_DOUBLE_PYRAMID:
        // Both fans run round the same square and repeat P0 to close; only the apex differs,
        // behind the square for the waist and ahead of it for the tip.
        for (const double* apex : {s.waist, s.tip}) {
            gl.GL_Begin(GL_SYM_TRIANGLE_FAN);
            ArrowVertex(apex), ArrowVertex(P[0]), ArrowVertex(P[1]), ArrowVertex(P[2]), ArrowVertex(P[3]),
                ArrowVertex(P[0]);
            gl.GL_End();
        }
        break;
    case HEAD_SLAB:
        gl.GL_Begin(GLC_QUADS);
        // Only the two large faces are filled; OutlineHead adds the edges that join them.
        ArrowVertex(P[0]), ArrowVertex(P[1]), ArrowVertex(P[2]), ArrowVertex(P[3]);
        ArrowVertex(L[0]), ArrowVertex(L[1]), ArrowVertex(L[2]), ArrowVertex(L[3]);
        gl.GL_End();
        break;
    default: break;
    }
}

// Has the callback signature of Gl_SymOutline, so arg must point to a HeadShape that lives until
// that call returns.
void OutlineHead(const void* arg)
{
    const HeadShape& s = *static_cast<const HeadShape*>(arg);
    if (s.head != HEAD_SLAB) {
        FillHead(s);
        return;
    }
    const GlModuleTable& gl = g_glModule;
    const auto& P = s.base;
    const auto& L = s.lifted;
    gl.GL_Begin(GLC_QUADS);
    // Base, top and two opposite walls are enough for all twelve edges in line mode, since the two
    // walls contain the four risers.
    ArrowVertex(P[0]), ArrowVertex(P[1]), ArrowVertex(P[2]), ArrowVertex(P[3]);
    ArrowVertex(P[0]), ArrowVertex(L[0]), ArrowVertex(L[1]), ArrowVertex(P[1]);
    ArrowVertex(P[2]), ArrowVertex(L[2]), ArrowVertex(L[3]), ArrowVertex(P[3]);
    ArrowVertex(L[0]), ArrowVertex(L[1]), ArrowVertex(L[2]), ArrowVertex(L[3]);
    gl.GL_End();
}

// Four faces of a cube around the y direction. The ten vertices form five pairs and the last pair
// repeats the first, which closes the ring.
void CubeStrip(const double c[3], double h)
{
    const GlModuleTable& gl = g_glModule;
    static const double k[10][3] = {{1, 1, 1},    {1, -1, 1}, {1, 1, -1},  {1, -1, -1}, {-1, 1, -1},
                                    {-1, -1, -1}, {-1, 1, 1}, {-1, -1, 1}, {1, 1, 1},   {1, -1, 1}};
    gl.GL_Begin(GL_SYM_QUAD_STRIP);
    for (const auto& q : k) gl.GL_Vertex3d(c[0] + q[0] * h, c[1] + q[1] * h, c[2] + q[2] * h);
    gl.GL_End();
}

// The two faces CubeStrip leaves open, at y + h and y - h.
void CubeCaps(const double c[3], double h)
{
    const GlModuleTable& gl = g_glModule;
    static const double k[8][3] = {{1, 1, 1},  {1, 1, -1},  {-1, 1, -1},  {-1, 1, 1},
                                   {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}};
    gl.GL_Begin(GLC_QUADS);
    for (const auto& q : k) gl.GL_Vertex3d(c[0] + q[0] * h, c[1] + q[1] * h, c[2] + q[2] * h);
    gl.GL_End();
}

// Two axes perpendicular to u, chosen by which components of u are exactly zero.
void HeadAxes(const double u[3], double e1[3], double e2[3])
{
    const double ux = u[0], uy = u[1], uz = u[2];
    double r1[3], r2[3];
    auto set = [](double* r, double a, double b, double c) { r[0] = a, r[1] = b, r[2] = c; };
    // Each formula solves r . u = 0 and divides only by a component tested as nonzero. For u = (1,
    // 2, 0), r1 = (1, -0.5, 1) and r2 = (-2, 1, 1), and both products are 0. With one nonzero
    // component the other two coordinate axes serve.
    if (ux != 0 && uy != 0) set(r1, 1, -(ux + uz) / uy, 1), set(r2, -(uz + uy) / ux, 1, 1);
    else if (ux != 0 && uz != 0) set(r1, 1, 1, -(ux + uy) / uz), set(r2, -(uz + uy) / ux, 1, 1);
    else if (ux != 0) set(r1, 0, 0, 1), set(r2, 0, 1, 0);
    else if (uy != 0 && uz != 0) set(r1, 1, -(ux + uz) / uy, 1), set(r2, 1, 1, -(ux + uy) / uz);
    else if (uy != 0) set(r1, 0, 0, 1), set(r2, 1, 0, 0);
    else set(r1, 0, 1, 0), set(r2, 1, 0, 0);
    // The origin, r1 and r2 are three points of the plane across u; the first two rows that come
    // back are used as the axes.
    double rows[3][3] = {{0, 0, 0}, {r1[0], r1[1], r1[2]}, {r2[0], r2[1], r2[2]}};
    Vec_PointsToAxes(rows);
    for (int i = 0; i < 3; i++) e1[i] = rows[0][i], e2[i] = rows[1][i];
}

}  // namespace

void Gl_DrawLoadArrow(const ViewDrawState* ds, const double a[3], LoadRecord* load, const double b[3])
{
    if (ds == nullptr || ds->view == nullptr || load == nullptr) return;
    bool shaftOnly = false;
    const ArrowClass* c = ClassOf(load->kind, &shaftOnly);
    if (c == nullptr || ds->view->item_draw[c->option] == 0) return;
    const GlModuleTable& gl = g_glModule;
    const double D = Gl_SymViewDiagonal(ds), S = Gl_SymDeviceScale(ds);
    // The head unit is a twelfth of the basic arrow length D / 20 * S: for D = 240 and S = 1 the
    // arrow is 12 long and h is 1.
    double h = D / 240.0 * S;
    double u[3], P[3];
    if (c->role == ROLE_VECTOR) {
        double* w = load->value;
        const double L = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        // Written as a negated test so that a NaN length is refused along with zero.
        if (!(L > 0) || !std::isfinite(L)) return;
        double len = L;
        // A vanishing vector keeps its direction: scaled up until its length can be divided by.
        for (int32_t i = 0; i < 6 && len < 1e-8; i++) {
            // w points into the caller's record, so the scaling stays there after the call. A
            // length of 1e-12 becomes 1e-7 in one pass; six passes multiply by at most 1e30.
            for (int k = 0; k < 3; k++) w[k] *= 100000.0;
            len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        }
        if (len < 1e-8) {
            // Still too short after six passes: the components that are switched on become 1, so
            // the arrow shows at least which directions the load acts in.
            if (LoadRec_ComponentOn(*load, 0)) w[0] = 1.0;
            if (LoadRec_ComponentOn(*load, 1)) w[1] = 1.0;
            if (LoadRec_ComponentOn(*load, 2)) w[2] = 1.0;
            len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            if (!(len > 0)) return;
        }
        // Takes the original length L, not the rescaled len, so the magnitude scaling sees the
        // real load. A Symbol Size of 50 halves the result.
        const double k = Sym_LoadScaleFactor(ds, load->kind, L) * Gl_SymSize(ds) / 100.0;
        for (int i = 0; i < 3; i++) {
            u[i] = w[i] / len * c->directionFactor * (D / 20.0) * S * k;
            P[i] = a[i];
        }
        // The head shrinks or grows with the shaft and so keeps its proportions.
        h *= k;
    } else if (c->role == ROLE_PRESSURE) {
        // The arrow runs against the direction passed in, and its length follows that of a, which
        // is not normalised here.
        for (int i = 0; i < 3; i++) u[i] = -a[i] * (D / 20.0) * S;
        // A positive value ends the arrow at the point, any other starts it there. With u = (0, 0,
        // -12) and b at the origin, the tail is at z = 12 in the first case and the tip at z = -12
        // in the second.
        for (int i = 0; i < 3; i++) P[i] = load->value[0] > 0 ? b[i] - u[i] : b[i];
    } else {
        for (int i = 0; i < 3; i++) u[i] = b[i] * (D / 20.0) * S, P[i] = a[i];
    }
    // Checked before the first OpenGL call, so a bad direction or point leaves no half-drawn
    // symbol.
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(u[i]) || !std::isfinite(P[i])) return;

    Gl_SymColor(ds, c->option, load->color, load->layer);
    HeadShape s{};
    s.sides = c->sides;
    s.head = c->head;
    s.half = h / 2.0;
    double e1[3], e2[3];
    HeadAxes(u, e1, e2);
    // An equilateral triangle of side 2 and height 1.732, with its lower edge 0.4 of the height
    // (0.6928) below the axis.
    static const double kTriangle[3][2] = {{1, -0.6928}, {0, 1.732 - 0.6928}, {-1, -0.6928}};
    // Corners go round the square in order; the quads and fans rely on neighbours being adjacent.
    static const double kSquare[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const double wh = c->width * h;
    for (int32_t k = 0; k < c->sides; k++) {
        const double* xy = c->sides == 3 ? kTriangle[k] : kSquare[k];
        for (int i = 0; i < 3; i++) {
            // With an arrow 12 long, h = 1 and the displacement row, the corners lie 9.84 along it
            // and 1 off the axis in e1 and e2; the lifted ones lie at 10.92.
            s.base[k][i] = P[i] + c->baseFraction * u[i] + xy[0] * wh * e1[i] + xy[1] * wh * e2[i];
            s.lifted[k][i] = s.base[k][i] + 0.09 * u[i];
            s.raised[k][i] = s.base[k][i] + 0.05 * u[i];
        }
    }
    for (int i = 0; i < 3; i++) {
        s.tip[i] = P[i] + u[i];
        s.waist[i] = P[i] + 0.82 * u[i];
        s.middle[i] = P[i] + c->baseFraction * u[i];
    }

    gl.GL_Begin(GLC_LINES);
    ArrowVertex(P), ArrowVertex(s.tip);
    gl.GL_End();
    if (shaftOnly) return;

    switch (c->head) {
    case HEAD_CUBE:
        // Set explicitly because an arrow drawn before may have left line mode on.
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
        CubeStrip(s.tip, s.half);
        CubeCaps(s.tip, s.half);
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        gl.GL_Color3f(0, 0, 0);
        // The strip alone contains all twelve cube edges, so the caps are not needed for the
        // outline.
        CubeStrip(s.tip, s.half);
        return;
    case HEAD_SQUARES:
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        gl.GL_Begin(GLC_QUADS);
        // Two separate squares in the load's colour, at the tip and 0.05 of the arrow beyond it;
        // the loop uses all four corners.
        for (const auto& q : s.base) ArrowVertex(q);
        for (const auto& q : s.raised) ArrowVertex(q);
        gl.GL_End();
        return;
    case HEAD_FAN:
        gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_LINE);
        gl.GL_Begin(GL_SYM_TRIANGLE_FAN);
        // One fan makes two laps about middle: a flat square with its diagonals, then a shallow
        // pyramid up to the raised corners. The second middle vertex gives only triangles without
        // area, which join the laps.
        ArrowVertex(s.middle), ArrowVertex(s.base[0]), ArrowVertex(s.base[1]), ArrowVertex(s.base[2]),
            ArrowVertex(s.base[3]), ArrowVertex(s.base[0]);
        ArrowVertex(s.middle), ArrowVertex(s.raised[0]), ArrowVertex(s.raised[1]), ArrowVertex(s.raised[2]),
            ArrowVertex(s.raised[3]), ArrowVertex(s.raised[0]);
        gl.GL_End();
        return;
    default: break;
    }
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    FillHead(s);
    Gl_SymOutline(ds, OutlineHead, &s);
    if (c->heads < 2) return;
    // The second head, 0.18 of the arrow behind the first.
    const float back[3] = {static_cast<float>(-0.18 * u[0]), static_cast<float>(-0.18 * u[1]),
                           static_cast<float>(-0.18 * u[2])};
    // The outline of the first head left black, line mode and the projection matrix current;
    // colour, fill mode and modelview are therefore set again before the second head.
    Gl_SymColor(ds, c->option, load->color, load->layer);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_PushMatrix();
    gl.GL_Translatef(back[0], back[1], back[2]);
    FillHead(s);
    gl.GL_PopMatrix();
    // The callback takes a single pointer, so the shape and its shift travel together. Locals
    // suffice because Gl_SymOutline calls back before it returns.
    struct Shifted {
        const HeadShape* s;
        const float* back;
    } shifted{&s, back};
    Gl_SymOutline(
        ds,
        [](const void* arg) {
            const Shifted& sh = *static_cast<const Shifted*>(arg);
            const GlModuleTable& g = g_glModule;
            // Gl_SymOutline calls with the projection matrix current; the shift belongs on the
            // modelview matrix, as for the filled head.
            g.GL_MatrixMode(GLC_MODELVIEW);
            g.GL_PushMatrix();
            g.GL_Translatef(sh.back[0], sh.back[1], sh.back[2]);
            OutlineHead(sh.s);
            g.GL_PopMatrix();
            // Must be restored before returning, as Gl_SymOutline then pops the projection stack;
            // otherwise the pop would hit the modelview stack.
            g.GL_MatrixMode(GLC_PROJECTION);
        },
        &shifted);
}
