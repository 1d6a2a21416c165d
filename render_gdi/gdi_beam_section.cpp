// Beam cross-section outlines and their drawing at the element ends.
#include "render_gdi/gdi_beam_section.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/section_outline_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "entities/properties/prop_store.h"
#include "entities/sections/sect_outline.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_primitives.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Builds a cross-section as a flat list of points with loop-end marks and draws it at both ends of
// a line element. Gdi_DrawBeamSection reads the property, gets the points from
// Gdi_BeamSectionOutline, then makes a y/z frame per end from the axis and the orientation and
// maps each point to the screen. The outline comes from a standard shape, a stored section or the
// recovery points; only the first two are turned. Eight recovery points follow the outline, so the
// returned count divides the list: loops before it are drawn as polygons, points after it only as
// crosses.
constexpr double SECT_PI = 3.14159265358979323846;
constexpr int32_t SECT_GENERAL = 15;
// Value of the element shape option at which the recovery points are marked with crosses as well.
constexpr int32_t SECT_SHOW_RECOVERY = 4;

using Outline = std::vector<GdiSectionPoint>;

// Only the last point gets the end mark. The list must not be empty: back() would then mark the
// end of an earlier loop, or read an empty vector.
void Loop(Outline& o, std::initializer_list<std::pair<double, double>> pts)
{
    for (const auto& p : pts) o.push_back({p.first, p.second, 0});
    o.back().loopEnd = 1;
}

// Corners lie at radius r, starting on the +u axis and going counterclockwise. The first point is
// not repeated at the end, since the loop mark closes the ring.
void Ring(Outline& o, int32_t n, double r)
{
    for (int32_t k = 0; k < n; k++) {
        const double a = 2 * SECT_PI * k / n;
        o.push_back({r * std::cos(a), r * std::sin(a), static_cast<uint8_t>(k == n - 1)});
    }
}

// The corners may be given in either order, because Centre takes absolute widths and the midpoint.
struct Rect {
    double u0, u1, v0, v1;
};

// Moves the shape so that the area-weighted centre of its rectangles is the origin; false when the
// rectangles have no area (there is no centroid to centre on).
bool Centre(Outline& o, std::initializer_list<Rect> rects)
{
    // An overlap would be counted twice, so the callers split each shape into rectangles that only
    // touch.
    double area = 0, cu = 0, cv = 0;
    for (const Rect& r : rects) {
        const double s = std::fabs(r.u1 - r.u0) * std::fabs(r.v1 - r.v0);
        area += s;
        cu += s * (r.u0 + r.u1) / 2;
        cv += s * (r.v0 + r.v1) / 2;
    }
    // Written as a negated comparison so that a NaN area is rejected too, before the divisions
    // below.
    if (!(area > 0) || !std::isfinite(area)) return false;
    for (GdiSectionPoint& p : o) p.u -= cu / area, p.v -= cv / area;
    return true;
}

void Recovery(const double* v, int32_t first, double nu, double nv, Outline& o, bool oneLoop)
{
    // Reads four u, v pairs starting at index first and expresses them relative to (nu, nv). With
    // oneLoop they form a single quadrilateral; otherwise each point ends its own loop.
    for (int32_t k = 0; k < 4; k++)
        o.push_back({v[first + 2 * k] - nu, v[first + 2 * k + 1] - nv, static_cast<uint8_t>(oneLoop ? k == 3 : 1)});
}

bool ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    return id > 0 && Db_Read(key, p);
}

bool Finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

bool Gdi_SectionShapeOutline(int32_t code, const double* val, Outline* out)
{
    Outline& o = *out;
    o.clear();
    // The role of a dimension depends on the code: H is a height for most shapes but the corner
    // radius for codes 5 to 8, and Wt with Tb gives the foot of code 11.
    const double H = val[40], Wt = val[41], Wb = val[42], Tt = val[43], Tb = val[44], T = val[45];
    switch (code) {
    case 1:
    case 2:
        Loop(o, {{Wt / 2, H / 2}, {-Wt / 2, H / 2}, {-Wt / 2, -H / 2}, {Wt / 2, -H / 2}});
        // The inner wall is a second loop inset by T. With Wt = 4, H = 6 and T = 0.5 its corners
        // lie at u = ±1.5, v = ±2.5.
        if (code == 2)
            Loop(o, {{Wt / 2 - T, H / 2 - T},
                     {-Wt / 2 + T, H / 2 - T},
                     {-Wt / 2 + T, -H / 2 + T},
                     {Wt / 2 - T, -H / 2 + T}});
        return true;
    case 3:
    case 4: {
        Loop(o, {{Wt / 2, H / 2}, {-Wt / 2, H / 2}, {-Wb / 2, -H / 2}, {Wb / 2, -H / 2}});
        // Sideways run of the sloping side over a height of T, which keeps the side wall T thick
        // when measured along u. With Wt = 2, Wb = 6, H = 4 and T = 0.5, s is 0.25, so the inner
        // corners lie at u = ±0.75 on top and ±2.25 below. A height near zero gives no slope
        // instead of a division by zero.
        const double s = H > 1e-15 ? (Wb - Wt) * T / (2 * H) : 0;
        if (code == 4)
            Loop(o, {{Wt / 2 - T + s, H / 2 - T},
                     {-Wt / 2 + T - s, H / 2 - T},
                     {-Wb / 2 + T + s, -H / 2 + T},
                     {Wb / 2 - T - s, -H / 2 + T}});
        return true;
    }
    case 5:
    case 6:
        Ring(o, 36, H);
        if (code == 6) Ring(o, 36, H - T);
        return true;
    case 7:
    case 8:
        Ring(o, 6, H);
        // The radius goes to the corners, while T is measured across the flats. The flats lie at
        // radius times sin 60°, so shrinking the radius by T / sin 60° moves them in by exactly T.
        // With H = 2 and T = 0.1 they move from 1.732 to 1.632.
        if (code == 8) Ring(o, 6, H - T / std::sin(SECT_PI / 3));
        return true;
    case 9:
        // Drawn from the lower left corner of the bottom flange, with web and top flange centred
        // on Wb / 2; Centre then moves the origin to the centroid.
        Loop(o, {{0, 0},
                 {Wb, 0},
                 {Wb, Tb},
                 {Wb / 2 + T / 2, Tb},
                 {Wb / 2 + T / 2, H - Tt},
                 {Wb / 2 + Wt / 2, H - Tt},
                 {Wb / 2 + Wt / 2, H},
                 {Wb / 2 - Wt / 2, H},
                 {Wb / 2 - Wt / 2, H - Tt},
                 {Wb / 2 - T / 2, H - Tt},
                 {Wb / 2 - T / 2, Tb},
                 {0, Tb}});
        return Centre(o, {{0, Wb, 0, Tb},
                          {Wb / 2 - T / 2, Wb / 2 + T / 2, Tb, H - Tt},
                          {Wb / 2 - Wt / 2, Wb / 2 + Wt / 2, H - Tt, H}});
    case 10:
        Loop(o, {{0, 0}, {Wb, 0}, {Wb, Tb}, {T, Tb}, {T, H - Tt}, {Wt, H - Tt}, {Wt, H}, {0, H}});
        // The web rectangle runs up to H, so the top flange starts at T and their common corner
        // counts once.
        return Centre(o, {{0, Wb, 0, Tb}, {0, T, Tb, H}, {T, Wt, H - Tt, H}});
    case 11:
        Loop(o, {{0, 0}, {Wt, 0}, {Wt, Tb}, {T, Tb}, {T, H}, {0, H}});
        // With Wt = 4, H = 6, T = 1 and Tb = 1 the areas are 4 and 5, and the centroid lies at u =
        // 10.5 / 9 = 1.167, v = 19.5 / 9 = 2.167.
        return Centre(o, {{0, Wt, 0, Tb}, {0, T, Tb, H}});
    case 12:
        Loop(o, {{Wt / 2 - T / 2, 0},
                 {Wt / 2 + T / 2, 0},
                 {Wt / 2 + T / 2, H - Tt},
                 {Wt, H - Tt},
                 {Wt, H},
                 {0, H},
                 {0, H - Tt},
                 {Wt / 2 - T / 2, H - Tt}});
        return Centre(o, {{Wt / 2 - T / 2, Wt / 2 + T / 2, 0, H - Tt}, {0, Wt, H - Tt, H}});
    case 13:
        // Both flange widths include the web, so the whole shape is Wt + Wb - T wide: 3 + 4 - 0.5
        // = 6.5.
        Loop(o, {{Wt - T, 0},
                 {Wt - T + Wb, 0},
                 {Wt - T + Wb, Tb},
                 {Wt, Tb},
                 {Wt, H},
                 {0, H},
                 {0, H - Tt},
                 {Wt - T, H - Tt}});
        return Centre(o, {{Wt - T, Wt - T + Wb, 0, Tb}, {Wt - T, Wt, Tb, H - Tt}, {0, Wt, H - Tt, H}});
    case 14: {
        // Outer faces of the raised part, centred over the full width: Wb = 10 and Wt = 4 give a =
        // 3 and b = 7.
        const double a = Wb / 2 - Wt / 2, b = Wb / 2 + Wt / 2;
        Loop(o, {{0, 0},
                 {a + T, 0},
                 {a + T, H - T},
                 {b - T, H - T},
                 {b - T, 0},
                 {Wb, 0},
                 {Wb, T},
                 {b, T},
                 {b, H},
                 {a, H},
                 {a, T},
                 {0, T}});
        return Centre(o,
                      {{0, a, 0, T}, {a, a + T, 0, H}, {a + T, b, H - T, H}, {b - T, b, T, H - T}, {b - T, Wb, 0, T}});
    }
    default: return false;
    }
}

bool Gdi_BeamSectionOutline(const PropertyRecord* property, Outline* out, int32_t* count)
{
    // Prop_CompleteValues changes the record it is given, so it works on a copy. The pointer v
    // refers to that copy and therefore sees the completed values.
    PropertyRecord p = *property;
    Outline& o = *out;
    o.clear();
    *count = 0;
    const double* v = p.value;
    double na[2] = {0, 0}, nb[2] = {0, 0};
    if (p.propType == ELEM_BEAM) na[0] = v[16], na[1] = v[17], nb[0] = v[36], nb[1] = v[37];
    const int32_t code = p.optionB;
    if (code == SECT_GENERAL) {
        int32_t n = 0;
        std::vector<SectionPoint> stored;
        // The section ID is stored as a double. It is rounded and range-checked before it becomes
        // an integer; a NaN fails the first comparison.
        const double set = std::nearbyint(v[54]);
        if (!(set > 0 && set < 2147483647.0) || !Sect_LoadOutline(Vec_Round(set), 0, false, &n, &stored) || n <= 0)
            return false;
        for (int32_t k = 0; k < n && k < static_cast<int32_t>(stored.size()); k++)
            o.push_back({stored[k].x, stored[k].y, static_cast<uint8_t>(stored[k].kind == SPT_LOOP_END)});
    } else if (code >= 1 && code <= 14) {
        if (!Gdi_SectionShapeOutline(code, v, &o)) return false;
    } else {
        // Without a shape code, the four recovery points of end A, joined in order, serve as the
        // outline.
        Prop_CompleteValues(&p);
        Recovery(v, 8, 0, 0, o, true);
    }
    if (code >= 1 && code <= SECT_GENERAL) {
        // Quarter turns, applied before the recovery points are appended so that those stay as
        // entered. The point (2, 1) becomes (1, -2) for 1, (-2, -1) for 2 and (-1, 2) for 3. The
        // range check keeps the conversion to an integer defined; a value outside it means no
        // turn.
        const int32_t d = std::isfinite(v[50]) && std::fabs(v[50]) < 1e9 ? static_cast<int32_t>(std::trunc(v[50])) : 0;
        for (GdiSectionPoint& q : o) {
            const double u = q.u, w = q.v;
            if (d == 1) q.u = w, q.v = -u;
            else if (d == 2) q.u = -u, q.v = -w;
            else if (d == 3) q.u = -w, q.v = u;
        }
    }
    *count = static_cast<int32_t>(o.size());
    Prop_CompleteValues(&p);
    Recovery(v, 8, na[0], na[1], o, false);
    // Both branches append four points, so end B's set starts at count + 4 in every case.
    if (p.optionA != 0) Recovery(v, 28, nb[0], nb[1], o, false);
    else Recovery(v, 8, na[0], na[1], o, false);
    return true;
}

void Gdi_DrawBeamSection(ViewDrawState* ds, const ElementRecord* e, const double sectionPts[2][3],
                         const double linePts[2][3], const double refA[3], const double refB[3], const double* orientA,
                         const double* orientB, uint32_t color, int32_t style)
{
    if (e->elemType != ELEM_BAR && e->elemType != ELEM_BEAM && e->elemType != ELEM_CURVED_BEAM) return;
    // A nonzero mode makes the view's own setting replace the colour and style passed in.
    if (Gdi_ItemMode(ds, GDI_ITEM_ELEM_SHAPE) != 0) {
        const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_ELEM_SHAPE);
        color = Gdi_DeviceColor(ds, w);
        style = Gdi_StyleOf(w);
    }
    PropertyRecord p;
    if (!ReadProperty(e->property, &p)) return;
    Outline o;
    int32_t n = 0;
    if (!Gdi_BeamSectionOutline(&p, &o, &n)) return;
    const bool tapered = p.optionA != 0;
    // Screen x and y for each point, recovery points included; the second end overwrites the
    // first.
    std::vector<int32_t> win(2 * o.size());
    for (int32_t end = 0; end < 2; end++) {
        double x[3], orient[3];
        // Both differences run along the element from A to B when refA lies behind A and refB
        // beyond B. For a line from x = 0 to 5, refA at -1 and refB at 6 both give +x.
        for (int32_t k = 0; k < 3; k++) x[k] = end == 0 ? linePts[0][k] - refA[k] : refB[k] - linePts[1][k];
        const double* given = end == 0 ? orientA : orientB;
        if (given != nullptr) {
            for (int32_t k = 0; k < 3; k++) orient[k] = given[k];
        } else {
            double first[3] = {0, 0, 0}, tip[3];
            // An orientation node gives the direction from the first node to it, taken between
            // projected positions so that it lies in the same space as the line points.
            if (e->orientNode > 0) {
                if (!View_ProjectEntity(ds, DBT_NODE, e->orientNode, tip, nullptr, nullptr, nullptr) ||
                    !View_ProjectEntity(ds, DBT_NODE, e->node[0], first, nullptr, nullptr, nullptr))
                    return;
            } else {
                NodeRecord nr{};
                int32_t key = e->node[0];
                double c[3] = {0, 0, 0};
                if (key > 0 && Db_Read(key, &nr)) c[0] = nr.x, c[1] = nr.y, c[2] = nr.z;
                // A direction cannot be projected as a point, so the tip at node plus vector is
                // projected and the projected first node is subtracted below.
                for (int32_t k = 0; k < 3; k++) c[k] += e->orient[k];
                if (!View_ProjectEntity(ds, DBT_CSYS, 0, tip, &c[0], &c[1], &c[2])) return;
                // The first node is projected by ID, so a deformed display moves it.
                if (!View_ProjectEntity(ds, DBT_NODE, e->node[0], first, nullptr, nullptr, nullptr))
                    first[0] = first[1] = first[2] = 0;
            }
            for (int32_t k = 0; k < 3; k++) orient[k] = tip[k] - first[k];
        }
        double z[3], y[3];
        Vec_Normalize(&x[0], &x[1], &x[2], true);
        Vec_Normalize(&orient[0], &orient[1], &orient[2], true);
        // The orientation need not be perpendicular to the axis: z is normal to both, and y = z ×
        // x keeps only the perpendicular part. With x = (1, 0, 0) and an orientation along (1, 1,
        // 0), z is (0, 0, 1) and y is (0, 1, 0).
        Vec_Cross(x, orient, &z[0], &z[1], &z[2]);
        Vec_Normalize(&z[0], &z[1], &z[2], true);
        Vec_Cross(z, x, &y[0], &y[1], &y[2]);
        Vec_Normalize(&y[0], &y[1], &y[2], true);
        const double* at = sectionPts[end];
        // Checked before any screen conversion. A return at end B leaves the section at end A
        // drawn.
        if (!Finite3(at) || !Finite3(y) || !Finite3(z)) return;
        for (size_t i = 0; i < o.size(); i++) {
            const double u = o[i].u, w = o[i].v;
            // The frame is already in view space, so depth is dropped and only the first two
            // components are used.
            View_ModelToScreen(ds, at[0] + y[0] * u + z[0] * w, at[1] + y[1] * u + z[1] * w, &win[2 * i],
                               &win[2 * i + 1]);
        }
        int32_t start = 0;
        for (int32_t i = 0; i < n; i++) {
            if (!o[i].loopEnd) continue;
            const int32_t count = i - start + 1;
            // A loop of a single point has no edge and is skipped, but start still moves past it.
            if (count >= 2) Gdi_Polygon(ds, count, &win[2 * start], color, style, color, 0, true, false, false);
            start = i + 1;
        }
        if (Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE) == SECT_SHOW_RECOVERY) {
            // Only a tapered property has separate points for end B; otherwise both ends use the
            // first set.
            const int32_t first = (end == 1 && tapered) ? n + 4 : n;
            const int32_t m = ds->symbolSize + ds->deviceScale;
            for (int32_t i = first; i < first + 4; i++) {
                const int32_t px = win[2 * i], py = win[2 * i + 1];
                Gdi_Line(ds, px, py, px + m, py, color, 0);
                Gdi_Line(ds, px, py, px, py + m, color, 0);
                Gdi_Line(ds, px, py, px - m, py, color, 0);
                Gdi_Line(ds, px, py, px, py - m, color, 0);
            }
        }
    }
}
