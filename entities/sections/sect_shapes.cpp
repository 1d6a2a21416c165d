// Standard cross-section outlines, dimension rules and recovery points.
#include "entities/sections/sect_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns a shape code and six dimensions D1 to D6 (d[0] to d[5]) into outline points, validates the
// dimensions and selects recovery points. Each shape's writer appends an outer loop, for tubes an
// inner loop, and then extra points. Recovery selections are 1-based positions in that list, so
// changing the order in which a writer emits points also changes what the default table selects.
// The writers do not validate anything, so dimensions should pass Section_CheckDimensions first. A
// general shape keeps its own points and gets its selections from their distances to the origin.
constexpr double COS30 = 0.86602540378443864676;
constexpr double COS45 = 0.70710678118654752440;

// Appends points at a running index without a bounds check, so the array must be sized before the
// first Put. The last vertex of each loop goes through End, which marks where the loop closes; the
// first vertex is not repeated.
struct Writer {
    SectionWork* w;
    int32_t n = 0;
    void Put(double x, double y, uint8_t kind = SPT_VERTEX)
    {
        SectionPoint& p = w->points[static_cast<size_t>(n++)];
        p.x = x;
        p.y = y;
        p.kind = kind;
    }
    void End(double x, double y) { Put(x, y, SPT_LOOP_END); }
    void Extra(double x, double y) { Put(x, y, SPT_EXTRA); }
};

// Points 1 to 4 are the corners, 5 to 8 the middles of the sides and 9 the centre. The lower left
// corner is the origin, so coordinates are not relative to the centroid.
void WriteRectBar(Writer& o, const double d[6])
{
    const double H = d[0], W = d[1];
    o.Put(0, 0);
    o.Put(W, 0);
    o.Put(W, H);
    o.End(0, H);
    o.Extra(W / 2, 0);
    o.Extra(W, H / 2);
    o.Extra(W / 2, H);
    o.Extra(0, H / 2);
    o.Extra(W / 2, H / 2);
}

void WriteRectTube(Writer& o, const double d[6])
{
    const double H = d[0], W = d[1], t = d[5];
    o.Put(0, 0);
    o.Put(W, 0);
    o.Put(W, H);
    o.End(0, H);
    // The inner loop runs in the same direction as the outer one, so direction does not tell the
    // hole from the boundary.
    o.Put(t, t);
    o.Put(W - t, t);
    o.Put(W - t, H - t);
    o.End(t, H - t);
    o.Extra(W / 2, 0);
    o.Extra(W, H / 2);
    o.Extra(W / 2, H);
    o.Extra(0, H / 2);
    o.Extra(W / 2, H / 2);
}

void WriteTrapezoid(Writer& o, int32_t shape, const double d[6])
{
    const double H = d[0], Wt = d[1], Wb = d[2], t = d[5];
    // Horizontal run of each slanted side. It is zero when both widths are equal, and the shape is
    // then a rectangle.
    const double u = (Wb - Wt) / 2;
    o.Put(0, 0);
    o.Put(Wb, 0);
    o.Put(Wb - u, H);
    o.End(u, H);
    if (shape == SHAPE_TRAP_TUBE) {
        const double s = std::sqrt(H * H + u * u);
        // The inner slanted side lies at perpendicular distance t from the outer one, which shifts
        // it sideways by t * s / H; a and b are its x at heights t and H - t. With H = 4, u = 3
        // and t = 0.4, s is 5, a is 0.8 and b is 3.2.
        const double a = (t * s + t * u) / H, b = (t * s + (H - t) * u) / H;
        o.Put(a, t);
        o.Put(Wb - a, t);
        o.Put(Wb - b, H - t);
        o.End(b, H - t);
    }
    o.Extra(Wb / 2, 0);
    o.Extra(Wb - u / 2, H / 2);
    o.Extra(Wb / 2, H);
    o.Extra(u / 2, H / 2);
    o.Extra(Wb / 2, H / 2);
}

void WriteCircle(Writer& o, int32_t shape, const double d[6])
{
    const double R = d[0], t = d[5];
    // Only the four axis points become vertices, with the same kind as polygon corners. The extra
    // points sit at 45 degrees on the circle itself, outside the straight chords between those
    // vertices.
    const double c = R * COS45;
    o.Put(R, 0);
    o.Put(2 * R, R);
    o.Put(R, 2 * R);
    o.End(0, R);
    if (shape == SHAPE_CIRC_TUBE) {
        o.Put(R, t);
        o.Put(2 * R - t, R);
        o.Put(R, 2 * R - t);
        o.End(t, R);
    }
    o.Extra(R + c, R - c);
    o.Extra(R + c, R + c);
    o.Extra(R - c, R + c);
    o.Extra(R - c, R - c);
    if (shape == SHAPE_CIRC_TUBE) {
        const double e = (R - t) * COS45;
        o.Extra(R + e, R - e);
        o.Extra(R + e, R + e);
        o.Extra(R - e, R + e);
        o.Extra(R - e, R - e);
    }
    o.Extra(R, R);
}

void WriteHexagon(Writer& o, int32_t shape, const double d[6])
{
    const double R = d[0], t = d[5];
    // R is the distance from centre to corner, h the distance from centre to a flat side, so the
    // full height is 2h and the full width 2R.
    const double h = R * COS30;
    o.Put(R / 2, 0);
    o.Put(3 * R / 2, 0);
    o.Put(2 * R, h);
    o.Put(3 * R / 2, 2 * h);
    o.Put(R / 2, 2 * h);
    o.End(0, h);
    if (shape == SHAPE_HEX_TUBE) {
        // Moving each flat inward by t shortens the corner radius by t / COS30. With R = 1 and t =
        // 0.1, r is about 0.885 and its flats lie 0.766 from the centre, exactly 0.1 inside the
        // outer ones.
        const double r = R - t / COS30;
        o.Put(R - r / 2, t);
        o.Put(R + r / 2, t);
        o.Put(R + r, h);
        o.Put(R + r / 2, 2 * h - t);
        o.Put(R - r / 2, 2 * h - t);
        o.End(R - r, h);
    }
    o.Extra(R, h);
    o.Extra(R, 2 * h);
    o.Extra(R, 0);
}

void WriteIBeam(Writer& o, const double d[6])
{
    // Top flange and web are centred on Wb / 2. The bottom flange starts at x = 0, so a top flange
    // wider than it would reach negative x; Section_CheckDimensions rejects that case.
    const double H = d[0], Wt = d[1], Wb = d[2], Tt = d[3], Tb = d[4], tw = d[5];
    o.Put(0, 0);
    o.Put(Wb, 0);
    o.Put(Wb, Tb);
    o.Put((Wb + tw) / 2, Tb);
    o.Put((Wb + tw) / 2, H - Tt);
    o.Put((Wb + Wt) / 2, H - Tt);
    o.Put((Wb + Wt) / 2, H);
    o.Put((Wb - Wt) / 2, H);
    o.Put((Wb - Wt) / 2, H - Tt);
    o.Put((Wb - tw) / 2, H - Tt);
    o.Put((Wb - tw) / 2, Tb);
    o.End(0, Tb);
    o.Extra(Wb / 2, 0);
    o.Extra(Wb / 2, H);
    o.Extra(Wb / 2, H / 2);
}

void WriteChannel(Writer& o, const double d[6])
{
    const double H = d[0], Wt = d[1], Wb = d[2], Tt = d[3], Tb = d[4], tw = d[5];
    o.Put(0, 0);
    o.Put(Wb, 0);
    o.Put(Wb, Tb);
    o.Put(tw, Tb);
    o.Put(tw, H - Tt);
    o.Put(Wt, H - Tt);
    o.Put(Wt, H);
    o.End(0, H);
    o.Extra(Wb / 2, 0);
    o.Extra(Wt / 2, H);
    o.Extra(0, H / 2);
}

void WriteAngle(Writer& o, const double d[6])
{
    const double H = d[0], W = d[1], Tb = d[4], t = d[5];
    o.Put(0, 0);
    o.Put(W, 0);
    o.Put(W, Tb);
    o.Put(t, Tb);
    o.Put(t, H);
    o.End(0, H);
    o.Extra(W / 2, 0);
    o.Extra(0, H / 2);
}

void WriteTee(Writer& o, const double d[6])
{
    const double H = d[0], W = d[1], Tt = d[3], tw = d[5];
    // The flange is at the top and the stem starts the list, so point 1 is the stem's lower left
    // corner and not the origin.
    o.Put((W - tw) / 2, 0);
    o.Put((W + tw) / 2, 0);
    o.Put((W + tw) / 2, H - Tt);
    o.Put(W, H - Tt);
    o.Put(W, H);
    o.Put(0, H);
    o.Put(0, H - Tt);
    o.End((W - tw) / 2, H - Tt);
    o.Extra(W / 2, H);
    o.Extra(0, H - Tt / 2);
    o.Extra(W / 2, 0);
    o.Extra(W, H - Tt / 2);
}

void WriteZed(Writer& o, const double d[6])
{
    const double H = d[0], Wt = d[1], Wb = d[2], Tt = d[3], Tb = d[4], tw = d[5];
    // Offset that puts the web under the right end of the top flange, while the bottom flange
    // extends right from the web's left face. With Wt = 1, tw = 0.1 and Wb = 2, the web spans 0.9
    // to 1 and the bottom flange 0.9 to 2.9.
    const double e = Wt - tw;
    o.Put(e, 0);
    o.Put(e + Wb, 0);
    o.Put(e + Wb, Tb);
    o.Put(Wt, Tb);
    o.Put(Wt, H);
    o.Put(0, H);
    o.Put(0, H - Tt);
    o.End(e, H - Tt);
    o.Extra(e + Wb / 2, 0);
    o.Extra(Wt / 2, H);
    o.Extra(e, H / 2);
    o.Extra(Wt, H / 2);
}

void WriteHat(Writer& o, const double d[6])
{
    const double H = d[0], Wt = d[1], Wb = d[2], t = d[5];
    // Width by which the brim projects on each side of the crown. When Wt equals Wb it is zero,
    // and the brim's upper corners coincide with points on the side walls.
    const double m = (Wb - Wt) / 2;
    o.Put(0, 0);
    o.Put(m + t, 0);
    o.Put(m + t, H - t);
    o.Put(m + Wt - t, H - t);
    o.Put(m + Wt - t, 0);
    o.Put(Wb, 0);
    o.Put(Wb, t);
    o.Put(m + Wt, t);
    o.Put(m + Wt, H);
    o.Put(m, H);
    o.Put(m, t);
    o.End(0, t);
    o.Extra(Wb / 2, H);
    o.Extra(Wb, t / 2);
    o.Extra(0, t / 2);
}

void WriteOutline(Writer& o, int32_t shape, const double d[6])
{
    switch (shape) {
    case SHAPE_RECT_BAR: WriteRectBar(o, d); break;
    case SHAPE_RECT_TUBE: WriteRectTube(o, d); break;
    case SHAPE_TRAP_BAR:
    case SHAPE_TRAP_TUBE: WriteTrapezoid(o, shape, d); break;
    case SHAPE_CIRC_BAR:
    case SHAPE_CIRC_TUBE: WriteCircle(o, shape, d); break;
    case SHAPE_HEX_BAR:
    case SHAPE_HEX_TUBE: WriteHexagon(o, shape, d); break;
    case SHAPE_I_BEAM: WriteIBeam(o, d); break;
    case SHAPE_CHANNEL: WriteChannel(o, d); break;
    case SHAPE_ANGLE: WriteAngle(o, d); break;
    case SHAPE_TEE: WriteTee(o, d); break;
    case SHAPE_ZED: WriteZed(o, d); break;
    case SHAPE_HAT: WriteHat(o, d); break;
    default: break;
    }
}

// Dimensions each shape uses, bit k for D(k+1).
uint8_t UsedMask(int32_t shape)
{
    // Each mask must match the d entries its writer reads, because the range check skips
    // dimensions missing from it. For example 0x23 has bits 0, 1 and 5 set: D1, D2 and D6.
    switch (shape) {
    case SHAPE_RECT_BAR: return 0x03;
    case SHAPE_RECT_TUBE: return 0x23;
    case SHAPE_TRAP_BAR: return 0x07;
    case SHAPE_TRAP_TUBE: return 0x27;
    case SHAPE_CIRC_BAR:
    case SHAPE_HEX_BAR: return 0x01;
    case SHAPE_CIRC_TUBE:
    case SHAPE_HEX_TUBE: return 0x21;
    case SHAPE_I_BEAM:
    case SHAPE_CHANNEL:
    case SHAPE_ZED: return 0x3F;
    case SHAPE_ANGLE: return 0x33;
    case SHAPE_TEE: return 0x2B;
    case SHAPE_HAT: return 0x27;
    default: return 0;
    }
}

}  // namespace

// The range test on k comes first so that the shift never gets a negative or oversized count; an
// unknown shape has mask 0 and uses no dimension.
bool Section_UsesDimension(int32_t shape, int32_t k) { return k >= 0 && k < 6 && (UsedMask(shape) >> k & 1) != 0; }

void Section_DefaultDimensions(double d[6])
{
    // D2 is smaller than D3 here, which meets the width rule for trapezoids, I-beams and hats, and
    // the thin walls fit inside all the tube and flange limits.
    d[0] = 2;
    d[1] = 1;
    d[2] = 2;
    d[3] = d[4] = d[5] = 0.1;
}

int32_t Section_ShapeNameId(int32_t shape)
{
    if (shape == SHAPE_NONE) return 20409;
    // Relies on the shape codes from SHAPE_RECT_BAR to SHAPE_HAT being consecutive and in the same
    // order as the name messages. Other unknown codes give 0.
    if (shape >= SHAPE_RECT_BAR && shape <= SHAPE_HAT) return 21814 + shape;
    if (shape == SHAPE_GENERAL) return 22400;
    return 0;
}

bool Section_CheckDimensions(int32_t shape, const double d[6], int32_t* field, double* lo, double* hi)
{
    // Reports the first failing dimension as a 0-based index with its limits. The three outputs
    // are written only on failure, so callers must not read them after a true result.
    auto fail = [&](int32_t k, double a, double b) {
        *field = k;
        *lo = a;
        *hi = b;
        return false;
    };
    // Runs before the relations between dimensions so that those compare values already in range.
    // The negated comparison also rejects NaN, and unused dimensions are ignored whatever they
    // hold.
    for (int32_t k = 0; k < 6; k++)
        if (Section_UsesDimension(shape, k) && !(d[k] >= SECT_DIM_MIN && d[k] <= SECT_DIM_MAX))
            return fail(k, SECT_DIM_MIN, SECT_DIM_MAX);
    const double H = d[0], W = d[1], Wb = d[2], Tt = d[3], Tb = d[4], t = d[5];
    const bool tube = shape == SHAPE_RECT_TUBE || shape == SHAPE_TRAP_TUBE;
    // Walls that meet (a tube of no hole, flanges with no web between) or overlap make no section
    // of the shape.
    if (tube && t >= std::min(H, W) / 2) return fail(5, SECT_DIM_MIN, std::min(H, W) / 2);
    if ((shape == SHAPE_TRAP_BAR || shape == SHAPE_TRAP_TUBE || shape == SHAPE_I_BEAM || shape == SHAPE_HAT) && W > Wb)
        return fail(2, W, SECT_DIM_MAX);
    // For circles and hexagons D1 is a radius, so the wall is compared with H itself and not with
    // half of it. Here and in the other wall checks the reported upper limit is itself refused, as
    // the tests use >=.
    if (shape == SHAPE_CIRC_TUBE && t >= H) return fail(5, SECT_DIM_MIN, H);
    if (shape == SHAPE_HEX_TUBE && t >= H * COS30) return fail(5, SECT_DIM_MIN, H * COS30);
    const bool flanged = shape == SHAPE_I_BEAM || shape == SHAPE_CHANNEL || shape == SHAPE_ZED;
    if ((flanged || shape == SHAPE_TEE) && Tt >= H) return fail(3, SECT_DIM_MIN, H);
    if (shape == SHAPE_ANGLE && Tb >= H) return fail(4, SECT_DIM_MIN, H);
    // Needs the previous check on Tt, which keeps H - Tt positive. With H = 2 and Tt = 0.5, Tb
    // must stay below 1.5 so that some web remains between the flanges.
    if (flanged && Tb >= H - Tt) return fail(4, SECT_DIM_MIN, H - Tt);
    if ((shape == SHAPE_I_BEAM || shape == SHAPE_ANGLE || shape == SHAPE_TEE) && t >= W) return fail(5, SECT_DIM_MIN, W);
    if ((shape == SHAPE_CHANNEL || shape == SHAPE_ZED) && t >= std::min(W, Wb))
        return fail(5, SECT_DIM_MIN, std::min(W, Wb));
    // The W / 2 limit keeps the two side walls of the crown apart, and the H limit leaves room
    // below its top.
    if (shape == SHAPE_HAT && t >= std::min(H, W / 2)) return fail(5, SECT_DIM_MIN, std::min(H, W / 2));
    return true;
}

void Section_BuildShapeOutline(SectionWork* w, int32_t shape, const double d[6], int32_t orientation)
{
    w->orientation = orientation;
    if (shape != SHAPE_GENERAL) {
        if (w->points.size() < static_cast<size_t>(SECT_STANDARD_POINTS)) w->points.resize(SECT_STANDARD_POINTS);
        // Clears all slots, since a previous shape may have written more points than this one
        // does.
        std::fill(w->points.begin(), w->points.end(), SectionPoint{});
        // This is the fixed number of slots, not the number of points written, which is why the
        // selection check below looks at the kind as well as the index.
        w->count = SECT_STANDARD_POINTS;
        Writer o{w};
        WriteOutline(o, shape, d);
    }
    for (int32_t& sel : w->selected) {
        // Zero means nothing is selected and stays so. Any other selection that no longer names a
        // usable point falls back to point 1.
        if (sel == 0) continue;
        const bool inside = sel >= 1 && sel <= w->count && static_cast<size_t>(sel) <= w->points.size();
        if (!inside || w->points[static_cast<size_t>(sel - 1)].kind == SPT_UNUSED) sel = 1;
    }
}

void Section_DefaultRecoveryPoints(SectionWork* w, int32_t shape)
{
    // Rows hold 1-based positions in the writers' output. Row 2, for example, takes points 1 and 2
    // at the bottom and 7 and 8 at the top, which are the outer flange corners of both the I-beam
    // and the channel.
    static const int32_t table[][4] = {{1, 2, 3, 4}, {1, 3, 4, 6}, {1, 2, 7, 8}, {1, 2, 5, 6}, {1, 6, 9, 10}};
    if (shape == SHAPE_GENERAL) {
        Section_FarthestPoints(w);
        w->selected[4] = 1;
        return;
    }
    int32_t row = 0;
    if (shape == SHAPE_HEX_BAR || shape == SHAPE_HEX_TUBE) row = 1;
    else if (shape == SHAPE_I_BEAM || shape == SHAPE_CHANNEL) row = 2;
    else if (shape == SHAPE_ANGLE || shape == SHAPE_TEE || shape == SHAPE_ZED) row = 3;
    else if (shape == SHAPE_HAT) row = 4;
    for (int32_t k = 0; k < 4; k++) w->selected[k] = table[row][k];
    w->selected[4] = 1;
}

// Distances are measured from the coordinate origin, so the result depends on where the outline
// lies relative to it. Point kinds are ignored, so extra points compete with vertices.
void Section_FarthestPoints(SectionWork* w)
{
    const int32_t n = std::min<int32_t>(w->count, static_cast<int32_t>(w->points.size()));
    double best[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < n; i++) {
        const double x = w->points[static_cast<size_t>(i)].x, y = w->points[static_cast<size_t>(i)].y;
        // Quadrants are numbered counterclockwise from the upper right, and points on an axis
        // count as the non-negative side: (0, 4) falls in 0 and (-1, 0) in 1.
        const int32_t q = x >= 0 ? (y >= 0 ? 0 : 3) : (y >= 0 ? 1 : 2);
        const double r2 = x * x + y * y;
        // The strict comparison keeps the first of equally distant points and never picks one
        // lying at the origin.
        if (r2 > best[q]) {
            best[q] = r2;
            w->selected[q] = i + 1;
        }
    }
    for (int32_t q = 0; q < 4; q++) {
        // A zero here means no point was found in that quadrant. The slot then takes the farthest
        // point that no slot holds yet. Starting from zero selections, the points (3, 0), (0, 4)
        // and (-1, -1) give slot 0 point 2 and slot 2 point 3, then slot 1 receives point 1; slot
        // 3 finds none left and keeps its value.
        if (best[q] != 0) continue;
        double far = 0;
        for (int32_t i = 0; i < n; i++) {
            const bool held = std::find(w->selected, w->selected + 4, i + 1) != w->selected + 4;
            if (held) continue;
            const double x = w->points[static_cast<size_t>(i)].x, y = w->points[static_cast<size_t>(i)].y;
            if (x * x + y * y > far) {
                far = x * x + y * y;
                w->selected[q] = i + 1;
            }
        }
    }
}
