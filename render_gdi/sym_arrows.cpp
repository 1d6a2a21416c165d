// Arrows and plane symbols.
#include "render_gdi/sym_arrows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_primitives.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// Builds arrows, load rows and plane squares out of plain line segments. The functions that take
// model points project them to the view plane through ProjectArrowPoint, then draw shafts with
// Gdi_Line3D and hand the projected pair to Sym_Arrow3D for the head. Sym_Arrow3D sets up a small
// frame at the tip, and the shape helpers draw in offsets along and across that frame. A point
// that cannot be projected ends a symbol with false. Nothing is kept between calls; sizes come
// from the clip box, symbolSize and symbolLength of the draw state.
constexpr int32_t ITEM_LOAD_VECTORS = 78;

double BoxWidth(const ViewDrawState* ds) { return ds->clipBox[1] - ds->clipBox[0]; }
double BoxHeight(const ViewDrawState* ds) { return ds->clipBox[3] - ds->clipBox[2]; }

bool ProjectArrowPoint(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, 0, 0, out, &p[0], &p[1], &p[2]);
}

// Local axes of a head: t is the origin (the arrow tip), d the unit direction of the arrow and c
// the unit vector across it. At(a, b) gives t + a*d + b*c, so a negative a lies back towards the
// tail and a positive a beyond the tip.
struct Frame {
    double t[3], d[3], c[3];
    void At(double a, double b, double out[3]) const
    {
        for (int32_t k = 0; k < 3; k++) out[k] = t[k] + a * d[k] + b * c[k];
    }
};

void Seg(ViewDrawState* ds, const Frame& f, double a0, double b0, double a1, double b1, uint32_t color, int32_t style)
{
    double p[3], q[3];
    f.At(a0, b0, p);
    f.At(a1, b1, q);
    Gdi_Line3D(ds, p[0], p[1], p[2], q[0], q[1], q[2], color, style);
}

// Closed triangle with its point at offset tip, its base H behind that and 2 * W wide.
void Triangle(ViewDrawState* ds, const Frame& f, double tip, double H, double W, uint32_t color, int32_t style)
{
    Seg(ds, f, tip, 0, tip - H, W, color, style);
    Seg(ds, f, tip - H, W, tip - H, -W, color, style);
    Seg(ds, f, tip - H, -W, tip, 0, color, style);
}

// A bar of length H across the arrow, with four parallel strokes that run 2 * W forward while
// dropping H / 4 across.
void HatchedBar(ViewDrawState* ds, const Frame& f, double at, double H, double W, uint32_t color, int32_t style)
{
    Seg(ds, f, at, H / 2, at, -H / 2, color, style);
    Seg(ds, f, at, H / 2, at + 2 * W, H / 4, color, style);
    Seg(ds, f, at, H / 4, at + 2 * W, 0, color, style);
    Seg(ds, f, at, 0, at + 2 * W, -H / 4, color, style);
    Seg(ds, f, at, -H / 4, at + 2 * W, -H / 2, color, style);
}

// Rectangle from at to at + 2 * W along the arrow, H wide and centred on it.
void Box(ViewDrawState* ds, const Frame& f, double at, double H, double W, uint32_t color, int32_t style)
{
    Seg(ds, f, at, H / 2, at, -H / 2, color, style);
    Seg(ds, f, at, -H / 2, at + 2 * W, -H / 2, color, style);
    Seg(ds, f, at + 2 * W, -H / 2, at + 2 * W, H / 2, color, style);
    Seg(ds, f, at + 2 * W, H / 2, at, H / 2, color, style);
}

// The diamond reaches forward from at to at + H, so with at = 0 it lies beyond the tip and touches
// it with its rear corner.
void Diamond(ViewDrawState* ds, const Frame& f, double at, double H, uint32_t color, int32_t style)
{
    Seg(ds, f, at, 0, at + H / 2, H / 2, color, style);
    Seg(ds, f, at + H / 2, H / 2, at + H, 0, color, style);
    Seg(ds, f, at + H, 0, at + H / 2, -H / 2, color, style);
    Seg(ds, f, at + H / 2, -H / 2, at, 0, color, style);
}

// Shaft and head of one arrow between view-plane points: the head at the tip, pointing there.
void ShaftAndHead(ViewDrawState* ds, const double tail[3], const double tip[3], uint32_t color, int32_t style,
                  int32_t head)
{
    Gdi_Line3D(ds, tail[0], tail[1], tail[2], tip[0], tip[1], tip[2], color, style);
    if (head != 0) Sym_Arrow3D(ds, tail, tip, color, style, head, 0.0);
}

}  // namespace

// Draws the head alone, without a shaft. Its size follows the distance between the two points, and
// from otherwise matters just for the direction.
void Sym_Arrow3D(ViewDrawState* ds, const double from[3], const double to[3], uint32_t color, int32_t style,
                 int32_t head, double lengthFactor)
{
    if (head < 1 || head > 11) return;
    double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A factor of 0 means no scaling, not a head of zero size.
    if (lengthFactor != 0.0) L *= lengthFactor;
    const double E = (BoxWidth(ds) + BoxHeight(ds)) / 10;
    // Caps the head of long arrows. With a clip box of 100 by 60, E is 16: an arrow 40 long gets
    // the head of one 16 long, H = 2.4 and W = 0.528.
    if (E < L) L = E;
    const double H = 0.15 * L, W = 0.22 * H;
    // This head is sized in window units from symbolSize, so neither the arrow length nor the cap
    // above affects it, and it needs no direction.
    if (head == 9) {
        int32_t px, py;
        View_ModelToScreen(ds, to[0], to[1], &px, &py);
        const int32_t s = 3 * ds->symbolSize;
        const int32_t pts[8] = {px, py - s, px + s, py, px, py + s, px - s, py};
        Gdi_Polygon(ds, 4, pts, color, style, color, 0, true, true, false);
        return;
    }
    // An arrow straight along the view depth has no direction in the view plane, and the cross
    // vector below would be zero. Its depth part is moved to x, so the head is drawn lying
    // sideways.
    if (std::fabs(d[0]) < 1e-8 && std::fabs(d[1]) < 1e-8) {
        d[0] = d[2];
        d[2] = 0;
    }
    Frame f;
    std::memcpy(f.t, to, sizeof f.t);
    // Perpendicular to d whatever its depth part, since d[0] * d[1] - d[1] * d[0] = 0, and kept in
    // the view plane so the head shows its full width.
    f.c[0] = d[1], f.c[1] = -d[0], f.c[2] = 0;
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    Vec_Normalize(&f.c[0], &f.c[1], &f.c[2], true);
    std::memcpy(f.d, d, sizeof f.d);
    switch (head) {
    case 1: Triangle(ds, f, 0, H, W, color, style); break;
    case 2:
        Triangle(ds, f, 0, H, W, color, style);
        Triangle(ds, f, -H, H, W, color, style);
        break;
    case 3: HatchedBar(ds, f, 0, H, W, color, style); break;
    case 4:
        HatchedBar(ds, f, 0, H, W, color, style);
        // The first shape is 2 * W deep, so a start 3 * W back leaves a gap of W between the two;
        // the double box uses the same step.
        HatchedBar(ds, f, -3 * W, H, W, color, style);
        break;
    case 5: Box(ds, f, 0, H, W, color, style); break;
    case 6:
        Box(ds, f, 0, H, W, color, style);
        Box(ds, f, -3 * W, H, W, color, style);
        break;
    case 7: {
        const double H7 = 2.5 * H, W7 = 2.5 * W;
        Seg(ds, f, 0, H7 / 2, 0, -H7 / 2, color, style);
        Seg(ds, f, W7, H7 / 2, W7, -H7 / 2, color, style);
        // The tick starts at the end of the front bar and slants back across it; its length is H7
        // * sqrt(1/20 + 1/5), half the bar.
        Seg(ds, f, W7, H7 / 2, W7 + H7 / (2 * std::sqrt(5.0)), H7 / 2 - H7 / std::sqrt(5.0), color, style);
        break;
    }
    case 8: {
        const double H8 = 2.5 * H;
        Seg(ds, f, -H8 / 2, H8 / 2, -H8 / 2, -H8 / 2, color, style);
        // The two prongs leave the middle of the bar and open towards the tip, ending H8 / 6 short
        // of it.
        Seg(ds, f, -H8 / 2, 0, -H8 / 6, H8 / 3, color, style);
        Seg(ds, f, -H8 / 2, 0, -H8 / 6, -H8 / 3, color, style);
        break;
    }
    case 10: Diamond(ds, f, 0, H, color, style); break;
    case 11:
        Diamond(ds, f, 0, H, color, style);
        Diamond(ds, f, H, H, color, style);
        break;
    default: break;
    }
}

// Draws a shaft from base to base + k * direction, so the length of direction scales the arrow
// too. On success endOut holds the projected end, not a model point; both points are projected
// before anything is drawn.
bool Sym_VectorArrow(ViewDrawState* ds, const double base[3], const double direction[3], bool absolute, double percent,
                     uint32_t color, int32_t style, int32_t head, bool headAtEnd, double endOut[3])
{
    // With absolute the percentage applies to direction itself; otherwise to 2.5 symbol lengths.
    // At 100 percent and a symbolLength of 4, k is 10.
    const double k = absolute ? percent / 100 : percent / 100 * 2.5 * ds->symbolLength;
    double pb[3], pe[3];
    if (!ProjectArrowPoint(ds, base, pb)) return false;
    for (int32_t i = 0; i < 3; i++) endOut[i] = base[i] + k * direction[i];
    const double end[3] = {endOut[0], endOut[1], endOut[2]};
    if (!ProjectArrowPoint(ds, end, pe)) return false;
    Gdi_Line3D(ds, pb[0], pb[1], pb[2], pe[0], pe[1], pe[2], color, style);
    std::memcpy(endOut, pe, sizeof pe);
    if (head != 0) {
        if (headAtEnd) Sym_Arrow3D(ds, pb, pe, color, style, head, 0.0);
        else Sym_Arrow3D(ds, pe, pb, color, style, head, 0.0);
    }
    return true;
}

bool Sym_DistributedArrows(ViewDrawState* ds, const double a[3], const double b[3], const double direction[3],
                           double valueA, double valueB, double scaleA, double scaleB, bool absolute, double percent,
                           uint32_t color, int32_t style, int32_t head, bool headAtEnd, double endA[3], double endB[3])
{
    // Half the length Sym_VectorArrow would give for the same percentage.
    const double k = percent / 100 / 2 * (absolute ? 1.0 : 2.5 * ds->symbolLength);
    // A negative value flips its arrow to the other side of the line; zero counts as positive.
    double kA = valueA < 0 ? -k : k, kB = valueB < 0 ? -k : k;
    if (ds->view != nullptr && ds->view->item_label_mode[ITEM_LOAD_VECTORS] == 1) {
        kA *= scaleA;
        kB *= scaleB;
    } else if (valueA == 0.0 && valueB == 0.0) {
        // Two zero ends have no ratio and no load to show: no arrows.
        kA = kB = 0;
    } else if (std::fabs(valueB) < std::fabs(valueA)) {
        // The larger end keeps the full length and the other shrinks by the ratio. With k = 5 and
        // values 10 and -4, kA is 5 and kB is -2. The divisor is nonzero in both branches, as two
        // zero values were handled above.
        kB *= std::fabs(valueB / valueA);
    } else {
        kA *= std::fabs(valueA / valueB);
    }
    double tail[2][3], tip[2][3];
    const double* pts[2] = {a, b};
    const double ks[2] = {kA, kB};
    double* outs[2] = {endA, endB};
    for (int32_t e = 0; e < 2; e++) {
        double pp[3];
        if (!ProjectArrowPoint(ds, pts[e], pp)) return false;
        double pe[3];
        std::memcpy(pe, pp, sizeof pe);
        // An end of no length gets no arrow; its tail and tip both stay on the point, so the row
        // tapers to it.
        if (std::fabs(ks[e]) > 1e-8) {
            const double end[3] = {pts[e][0] + ks[e] * direction[0], pts[e][1] + ks[e] * direction[1],
                                   pts[e][2] + ks[e] * direction[2]};
            if (!ProjectArrowPoint(ds, end, pe)) return false;
            if (headAtEnd) ShaftAndHead(ds, pp, pe, color, style, head);
            else ShaftAndHead(ds, pe, pp, color, style, head);
        }
        std::memcpy(outs[e], pe, sizeof pe);
        // With the head on the line, the tips are the given points and the tails are the offset
        // ends; with headAtEnd it is the other way round.
        std::memcpy(headAtEnd ? tail[e] : tip[e], pp, sizeof pp);
        std::memcpy(headAtEnd ? tip[e] : tail[e], pe, sizeof pe);
    }
    if (kA != 0.0 || kB != 0.0) {
        // Two more arrows at one and two thirds of the row, interpolated between the projected
        // ends. If the second end has zero length they are 2/3 and 1/3 of the first.
        for (int32_t i = 1; i <= 2; i++) {
            double t[3], p[3];
            for (int32_t k2 = 0; k2 < 3; k2++) {
                t[k2] = tail[0][k2] + (tail[1][k2] - tail[0][k2]) * i / 3.0;
                p[k2] = tip[0][k2] + (tip[1][k2] - tip[0][k2]) * i / 3.0;
            }
            ShaftAndHead(ds, t, p, color, style, head);
        }
    }
    Gdi_Line3D(ds, tail[0][0], tail[0][1], tail[0][2], tail[1][0], tail[1][1], tail[1][2], color, style);
    return true;
}

bool Sym_PlaneSymbol(ViewDrawState* ds, const double point[3], const double normal[3], const double axis[3],
                     uint32_t color, int32_t style, bool drawNormals)
{
    if (normal[0] == 0.0 && normal[1] == 0.0 && normal[2] == 0.0) return false;
    // Half the side of the square: a clip box of 210 by 300 gives s = 100 and a side of 200.
    const double s = std::min(BoxWidth(ds), BoxHeight(ds)) / 2.1;
    double q[3];
    const double* centre = ds->view != nullptr ? ds->view->center : point;
    // Centres the square where the line through the view centre along the normal meets the plane,
    // so that it stays near what is in view. Without an intersection it stands on the given point.
    if (!Vec_IntersectLinePlane(centre, normal, point, normal, &q[0], &q[1], &q[2])) std::memcpy(q, point, sizeof q);
    double u[3];
    if (axis[0] != 0.0 || axis[1] != 0.0 || axis[2] != 0.0) {
        std::memcpy(u, axis, sizeof u);
    } else {
        const double y[3] = {0, 1, 0};
        Vec_Cross(y, normal, &u[0], &u[1], &u[2]);
        // A normal along y has no cross product with y, so the x axis serves instead.
        if (u[0] == 0.0 && u[1] == 0.0 && u[2] == 0.0) u[0] = 1.0;
    }
    double v[3];
    Vec_Cross(normal, u, &v[0], &v[1], &v[2]);
    Vec_Normalize(&u[0], &u[1], &u[2], true);
    Vec_Normalize(&v[0], &v[1], &v[2], true);
    double k[4][3], p[4][3];
    // Neighbouring corners differ in one sign, so joining them in order draws the edges and not
    // the diagonals.
    const double su[4] = {1, 1, -1, -1}, sv[4] = {1, -1, -1, 1};
    for (int32_t c = 0; c < 4; c++) {
        for (int32_t i = 0; i < 3; i++) k[c][i] = q[i] + su[c] * s * u[i] + sv[c] * s * v[i];
        // The corners are projected before the first line is drawn, so a failure leaves no partial
        // square.
        if (!ProjectArrowPoint(ds, k[c], p[c])) return false;
    }
    for (int32_t c = 0; c < 4; c++) {
        const double* a = p[c];
        const double* b = p[(c + 1) % 4];
        Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, style);
        if (drawNormals) {
            double end[3];
            // The arrow length follows the length of normal, which is used as given. A normal that
            // fails to project is left out without changing the result.
            Sym_VectorArrow(ds, k[c], normal, false, 100.0, color, style, 1, true, end);
        }
    }
    return true;
}
