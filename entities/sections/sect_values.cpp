// Exact section values of the standard shapes and their output.
#include "entities/sections/sect_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/sect_hooks.h"
#include "entities/sections/sect_integrate.h"
#include "entities/sections/sect_messages.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_triangulate.h"
#include "platform/win/win.h"

namespace {

// Computes section values and writes them to a dialog or a property record. Standard shapes are
// summed exactly from triangles and circles over the outline, and a temporary mesh adds their
// torsion and shear values; free polygons take everything from such a mesh. Both ways end in
// Section_FinishValues, which turns sketch axes into element axes. The state travels in
// SectionWork: its outline, selection, orientation and flags must be set beforehand, and the sums
// cleared before shapes are added, since adding accumulates.
constexpr double SECTION_PI = 3.14159265358979323846;
constexpr int32_t FIELD_AREA = 10501, FIELD_I1 = 10502, FIELD_I2 = 10503, FIELD_I12 = 10504, FIELD_J = 10505;
constexpr int32_t FIELD_ASY = 10506, FIELD_ASZ = 10507, FIELD_NA_Y = 10517, FIELD_NA_Z = 10518;
constexpr int32_t FIELD_WARP = 10519, FIELD_PERIM = 10520, FIELD_TAPER = 10521, FIELD_NA_BY = 10537,
                  FIELD_NA_BZ = 10538;
// Indices into PropertyRecord::value, each written beside the dialog field of the same quantity.
// V_NA and V_NA_B each take two consecutive slots, y then z.
constexpr int32_t V_SECTION_AREA = 0, V_I1 = 1, V_I2 = 2, V_I12 = 3, V_J = 4, V_ASY = 5, V_ASZ = 6, V_NA = 16,
                  V_WARP = 18;
constexpr int32_t V_PERIM = 19, V_NA_B = 36;
constexpr int32_t SECTION_MESH_MIN_ELEMENTS = 500;

// Covers the solid part of a shape once with triangles whose corners are 0-based outline slots.
// The tables therefore depend on the point order of the built outline: changing that order means
// changing them too. Corners must run counter-clockwise, because Section_AddTriangle takes the
// apex to lie left of its base.
void AddShapeTriangles(SectionWork* w, int32_t shape)
{
    static const int32_t rect[][3] = {{0, 1, 2}, {2, 3, 0}};
    static const int32_t tube[][3] = {{0, 1, 5}, {5, 4, 0}, {1, 2, 6}, {6, 5, 1},
                                      {2, 3, 7}, {7, 6, 2}, {3, 0, 4}, {4, 7, 3}};
    static const int32_t hex[][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}};
    static const int32_t ibeam[][3] = {{0, 1, 2}, {2, 11, 0}, {3, 4, 9}, {9, 10, 3}, {8, 5, 6}, {6, 7, 8}};
    static const int32_t chan[][3] = {{0, 1, 2}, {2, 3, 0}, {0, 3, 4}, {4, 7, 0}, {4, 5, 6}, {6, 7, 4}};
    static const int32_t angle[][3] = {{0, 1, 2}, {2, 3, 0}, {0, 3, 4}, {4, 5, 0}};
    static const int32_t tee[][3] = {{0, 1, 2}, {2, 7, 0}, {6, 3, 4}, {4, 5, 6}};
    auto add = [&](const int32_t(*t)[3], size_t n) {
        for (size_t i = 0; i < n; i++) Section_AddTriangle(w, t[i][0], t[i][1], t[i][2]);
    };
    const double R = w->prop.value[SECT_V_DIM], t = w->prop.value[SECT_V_DIM + 5];
    switch (shape) {
    case SHAPE_RECT_BAR:
    case SHAPE_TRAP_BAR: add(rect, 2); break;
    case SHAPE_RECT_TUBE:
    case SHAPE_TRAP_TUBE: add(tube, 8); break;
    case SHAPE_CIRC_BAR: Section_AddCircle(w, R, R); break;
    case SHAPE_CIRC_TUBE:
        Section_AddCircle(w, R, R);
        // The negative radius subtracts the hole. With R = 10 and t = 2 the areas are 100 pi and
        // -64 pi, leaving 36 pi.
        Section_AddCircle(w, -(R - t), R);
        break;
    case SHAPE_HEX_BAR: add(hex, 4); break;
    case SHAPE_HEX_TUBE:
        // Slots 0 to 5 are the outer corners and 6 to 11 the inner ones. The loop fills five sides
        // with two triangles each; the sixth wraps back to slots 0 and 6 and is written out below.
        for (int32_t i = 0; i <= 4; i++) {
            Section_AddTriangle(w, i, i + 1, i + 7);
            Section_AddTriangle(w, i + 7, i + 6, i);
        }
        Section_AddTriangle(w, 5, 0, 6);
        Section_AddTriangle(w, 6, 11, 5);
        break;
    case SHAPE_I_BEAM: add(ibeam, 6); break;
    case SHAPE_CHANNEL:
    case SHAPE_ZED: add(chan, 6); break;
    case SHAPE_ANGLE: add(angle, 4); break;
    case SHAPE_TEE: add(tee, 4); break;
    case SHAPE_HAT:
        // The twelve points form a strip in which point i faces point 11 - i, so each step fills
        // the quadrilateral i, i + 1, 10 - i, 11 - i.
        for (int32_t i = 0; i <= 4; i++) {
            Section_AddTriangle(w, i, i + 1, 10 - i);
            Section_AddTriangle(w, 10 - i, 11 - i, i);
        }
        break;
    default: break;
    }
}

// Writes to one place: with a dialog the property copy keeps its old value for this quantity.
void Out(HWND dlg, PropertyRecord* p, int32_t field, int32_t value, double v)
{
    if (dlg) Section_ShowValue(dlg, field, v);
    else p->value[value] = v;
}

// A loop of the outline, in straight pieces or one circle, for the temporary mesh.
struct Curve {
    double x0, y0, x1, y1;  // a line
    double cx, cy, r;       // a circle when r > 0
    // Curves of one loop must follow each other end to end, as MeshCurves emits the start of each
    // piece and relies on the next one for its end.
    int32_t loop;
    double Length() const { return r > 0 ? 2 * SECTION_PI * r : std::hypot(x1 - x0, y1 - y0); }
};

std::vector<Curve> OutlineCurves(const SectionWork* w, int32_t shape)
{
    std::vector<Curve> curves;
    // Circles come from the dimensions, not from the outline points, so that they are divided as
    // true arcs.
    if (shape == SHAPE_CIRC_BAR || shape == SHAPE_CIRC_TUBE) {
        const double R = w->prop.value[SECT_V_DIM], t = w->prop.value[SECT_V_DIM + 5];
        curves.push_back({0, 0, 0, 0, R, R, R, 0});
        if (shape == SHAPE_CIRC_TUBE) curves.push_back({0, 0, 0, 0, R, R, R - t, 1});
        return curves;
    }
    int32_t first = -1, loop = 0;
    const int32_t n = std::min<int32_t>(w->count, static_cast<int32_t>(w->points.size()));
    for (int32_t i = 0; i < n; i++) {
        const SectionPoint& p = w->points[static_cast<size_t>(i)];
        if (p.kind != SPT_VERTEX && p.kind != SPT_LOOP_END && p.kind != SPT_LOOP_START) continue;
        // Remembers where the loop began; later points each add the line from the slot before
        // them, so the vertices of a loop must occupy adjacent slots.
        if (first < 0 || p.kind == SPT_LOOP_START) first = i;
        else {
            const SectionPoint& q = w->points[static_cast<size_t>(i - 1)];
            curves.push_back({q.x, q.y, p.x, p.y, 0, 0, 0, loop});
        }
        if (p.kind == SPT_LOOP_END) {
            const SectionPoint& f = w->points[static_cast<size_t>(first)];
            curves.push_back({p.x, p.y, f.x, f.y, 0, 0, 0, loop});
            first = -1;
            loop++;
        }
    }
    return curves;
}

// Rounds to the nearest count and holds it within 2 to 360. At q = 0.3 a length of 10 gets 33
// pieces, and a length of 0.1 rounds to 0 and gets 2.
int32_t Divisions(double length, double q)
{
    const long n = std::lround(length / q);
    if (n > 359) return 360;
    return static_cast<int32_t>(std::max(2L, n));
}

// Triangulates the curves at element size q into mesh (triangles only); false on failure.
bool MeshCurves(const std::vector<Curve>& curves, double q, SectionMesh* mesh)
{
    std::vector<std::vector<double>> loops;
    for (const Curve& c : curves) {
        if (static_cast<size_t>(c.loop) >= loops.size()) loops.resize(static_cast<size_t>(c.loop) + 1);
        auto& loop = loops[static_cast<size_t>(c.loop)];
        const int32_t nd = Divisions(c.Length(), q);
        // Stops before the end point, which is the start of the next piece; emitting it too would
        // double the vertex.
        for (int32_t k = 0; k < nd; k++) {
            const double u = static_cast<double>(k) / nd;
            double x, y;
            if (c.r > 0) {
                // Runs counter-clockwise from the lowest point of the circle. The points form an
                // inscribed polygon, so its area falls a little short of the circle's.
                const double a = -SECTION_PI / 2 + 2 * SECTION_PI * u;
                x = c.cx + c.r * std::cos(a);
                y = c.cy + c.r * std::sin(a);
            } else {
                x = c.x0 + (c.x1 - c.x0) * u;
                y = c.y0 + (c.y1 - c.y0) * u;
            }
            loop.push_back(x);
            loop.push_back(y);
        }
    }
    // The triangulator splits edges beyond 1.5 times its size: ask for q as the longest edge.
    std::vector<double> xy;
    std::vector<int32_t> triangles;
    if (!Section_Triangulate(loops, q / 1.5, &xy, &triangles)) return false;
    // Maps triangulator vertices to mesh nodes numbered from 1, with 0 meaning not yet met.
    // Vertices that no triangle uses get no node.
    std::vector<int32_t> index(xy.size() / 2, 0);
    *mesh = SectionMesh{};
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int32_t c[3];
        for (size_t k = 0; k < 3; k++) {
            const size_t v = static_cast<size_t>(triangles[t + k]);
            int32_t& id = index[v];
            if (id == 0) {
                id = ++mesh->nodes;
                mesh->yz.push_back(xy[2 * v]);
                mesh->yz.push_back(xy[2 * v + 1]);
            }
            c[k] = id;
        }
        // Elements have four corner entries; a triangle repeats its first node as the fourth.
        mesh->corners.insert(mesh->corners.end(), {c[0], c[1], c[2], c[0]});
        mesh->elements++;
    }
    return mesh->elements > 0;
}

}  // namespace

// Must run before shapes are added. Shape 15 is left alone because its results are not rebuilt
// from triangles.
void Section_ClearSums(SectionWork* w, int32_t shape)
{
    if (shape == SHAPE_GENERAL) return;
    w->result[SR_AREA] = w->sumAx = w->sumAy = 0;
    w->result[SR_IYY] = w->result[SR_IZZ] = w->result[SR_IYZ] = 0;
}

// Adds area, first moments and second moments about the sketch origin. For (0, 0), (3, 0), (3, 4):
// the area is 6, the centroid (2, 4/3), and IYY grows by 6 * 16/9 + 3 * 64/36 = 16. IYY collects y
// squared and IZZ x squared.
void Section_AddTriangle(SectionWork* w, int32_t a, int32_t b, int32_t c)
{
    const SectionPoint &Pa = w->points[static_cast<size_t>(a)], &Pb = w->points[static_cast<size_t>(b)],
                       &Pc = w->points[static_cast<size_t>(c)];
    const double L1 = std::hypot(Pb.x - Pa.x, Pb.y - Pa.y), L2 = std::hypot(Pc.x - Pb.x, Pc.y - Pb.y),
                 L3 = std::hypot(Pa.x - Pc.x, Pa.y - Pc.y);
    // Points that coincide add no area, and a zero base would be divided by below.
    if (L1 < 1e-15 || L2 < 1e-15 || L3 < 1e-15) return;
    const double s = (L1 + L2 + L3) / 2;
    // Heron's formula; for nearly collinear corners rounding can push the product below zero,
    // hence the floor before the root.
    const double A = std::sqrt(std::max(0.0, s * (s - L1) * (s - L2) * (s - L3)));
    const double xc = (Pa.x + Pb.x + Pc.x) / 3, yc = (Pa.y + Pb.y + Pc.y) / 3;
    w->result[SR_AREA] += A;
    w->sumAx += A * xc;
    w->sumAy += A * yc;
    // Local values about the centroid, base Pa-Pb, apex Pc at offset d from Pb along the base.
    const double bLen = L1, h = 2 * A / bLen;
    const double ux = (Pb.x - Pa.x) / L1, uy = (Pb.y - Pa.y) / L1;
    const double along = (Pc.x - Pa.x) * ux + (Pc.y - Pa.y) * uy;
    const double fx = Pa.x + along * ux, fy = Pa.y + along * uy;
    double d = std::hypot(fx - Pb.x, fy - Pb.y);
    // d is measured from Pb towards Pa. It is negative when the foot of the height lies beyond Pb,
    // and rounding dust is set to 0 so the sign test does not act on noise.
    if (1e-8 * s > d) d = 0;
    else if ((fx - Pb.x) * (Pa.x - Pb.x) + (fy - Pb.y) * (Pa.y - Pb.y) < 0) d = -d;
    const double Ix = bLen * h * h * h / 36, Iy = bLen * h * (bLen * bLen - bLen * d + d * d) / 36;
    const double Ixy = bLen * h * h * (bLen - 2 * d) / 72;
    // Mohr's circle to the sketch axes.
    const double m = (Ix + Iy) / 2, half = (Ix - Iy) / 2;
    const double R = std::sqrt(half * half + Ixy * Ixy);
    // Residues are zeroed so that atan2 does not draw an angle from rounding noise when the local
    // inertias are equal or the product vanishes.
    const double sy = std::fabs(Ixy) <= 1e-15 ? 0 : -Ixy, sx = std::fabs(half) <= 1e-15 ? 0 : half;
    const double phi = (sy == 0 && sx == 0) ? 0 : std::atan2(sy, sx) * 180 / SECTION_PI;
    const double alpha = std::atan2(Pb.y - Pa.y, Pb.x - Pa.x) * 180 / SECTION_PI;
    const double psi = (2 * alpha + phi) * SECTION_PI / 180;
    // Each moment is the parallel-axis term A * distance squared plus the local inertia turned by
    // the base's angle.
    w->result[SR_IYY] += A * yc * yc + m + R * std::cos(psi);
    w->result[SR_IZZ] += A * xc * xc + m - R * std::cos(psi);
    w->result[SR_IYZ] += A * xc * yc - R * std::sin(psi);
}

// c is both coordinates of the centre, since a circle touches both sketch axes. Squares and fourth
// powers lose the sign of r, so a negative radius negates area and inertia explicitly.
void Section_AddCircle(SectionWork* w, double r, double c)
{
    double A = SECTION_PI * r * r, I = SECTION_PI * r * r * r * r / 4;
    if (r < 0) {
        A = -A;
        I = -I;
    }
    w->result[SR_AREA] += A;
    w->sumAx += A * c;
    w->sumAy += A * c;
    w->result[SR_IYY] += A * c * c + I;
    w->result[SR_IZZ] += A * c * c + I;
    w->result[SR_IYZ] += A * c * c;
}

// Length of the outer boundary; holes do not count, so a tube gives the same as its bar.
double Section_ShapePerimeter(int32_t shape, const PropertyRecord* prop)
{
    const double* D = &prop->value[SECT_V_DIM];
    switch (shape) {
    case SHAPE_RECT_BAR:
    case SHAPE_RECT_TUBE: return 2 * (D[0] + D[1]);
    case SHAPE_TRAP_BAR:
    // Each slanted side spans D1 in height and half the difference of D2 and D3 in width: D1 = 4,
    // D2 = 2, D3 = 8 gives 2 + 8 + 2 * 5 = 20.
    case SHAPE_TRAP_TUBE: return D[1] + D[2] + 2 * std::sqrt(D[0] * D[0] + (D[2] - D[1]) * (D[2] - D[1]) / 4);
    case SHAPE_CIRC_BAR:
    case SHAPE_CIRC_TUBE: return 2 * SECTION_PI * D[0];
    case SHAPE_HEX_BAR:
    case SHAPE_HEX_TUBE: return 6 * D[0];
    case SHAPE_I_BEAM:
    case SHAPE_CHANNEL:
    // Flange thicknesses drop out because the upright edges on each side add up to D1. With D1 =
    // 10, D2 = D3 = 6 and D6 = 1 the sum is 20 + 12 + 5 + 5 = 42.
    case SHAPE_ZED: return 2 * D[0] + D[1] + D[2] + (D[1] - D[5]) + (D[2] - D[5]);
    case SHAPE_ANGLE:
    case SHAPE_TEE: return 2 * D[0] + 2 * D[1];
    case SHAPE_HAT: return 2 * D[2] + 2 * D[0] + 2 * (D[0] - D[5]);
    default: return 0;
    }
}

namespace {

// Meshes curves at a size that gives every curve some divisions and at least 500 elements in all;
// false when the mesh could not be made.
bool MeshCurvesForSolution(const std::vector<Curve>& curves, SectionMesh* mesh)
{
    // Element size from the mean curve length, the divisions raised to at least 125 in all.
    double total = 0;
    for (const Curve& c : curves) total += c.Length();
    double q = total / static_cast<double>(curves.size()) / 10;
    // Shrinks q in proportion to the shortfall. A square of side 10 starts at q = 1 with 40
    // divisions, goes to 0.32 with 124, then to 0.31744 with 128, and stops.
    for (int32_t pass = 0; pass < 4; pass++) {
        int32_t sum = 0;
        for (const Curve& c : curves) sum += Divisions(c.Length(), q);
        if (sum >= 125) break;
        q = q * sum / 125;
    }
    bool ok = MeshCurves(curves, q, mesh);
    for (int32_t refine = 0; ok && refine < 4 && mesh->elements < SECTION_MESH_MIN_ELEMENTS; refine++) {
        // Element count grows roughly with 1 / q squared, so this aims at 1000, well above the
        // minimum: 250 elements halve q. After four refinements the mesh is taken even if it is
        // still below the minimum.
        q *= std::sqrt(mesh->elements / 1000.0);
        ok = MeshCurves(curves, q, mesh);
    }
    return ok;
}

}  // namespace

// Each loop is a list of x, y pairs, not repeated at its end, the outer one first. The caller's
// property is assigned at the very end, so any failure leaves it as it was.
bool Section_ComputePolygonValues(PropertyRecord* prop, const std::vector<std::vector<double>>& loops, bool shearCentre)
{
    std::vector<Curve> curves;
    for (size_t l = 0; l < loops.size(); l++) {
        const std::vector<double>& xy = loops[l];
        const size_t n = xy.size() / 2;
        if (n < 3) return false;
        for (size_t i = 0; i < n; i++) {
            const size_t j = (i + 1) % n;
            curves.push_back({xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1], 0, 0, 0, static_cast<int32_t>(l)});
        }
    }
    if (curves.empty()) return false;
    Msg_Print(MSGF_HILITE, MSG_SECTION_PREPARING);
    SectionMesh mesh;
    if (!MeshCurvesForSolution(curves, &mesh)) return false;
    Msg_Print(MSGF_HILITE, MSG_SECTION_COMPUTING);
    SectionWork w;
    // A second attempt starts from the mesh as built, whatever the first did to it.
    const SectionMesh copy = mesh;
    if (!Section_IntegrateMesh(&mesh, w.result)) {
        mesh = copy;
        if (!Section_IntegrateMesh(&mesh, w.result)) {
            Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
            return false;
        }
    }
    if (!(w.result[SR_AREA] > 0)) return false;
    // A mesh that cannot resolve the section (walls far thinner than its rounding allows) gives
    // shear areas outside the section or below nothing: no value of it is stored.
    if (!Section_SolvedValuesHold(w.result)) {
        Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
        return false;
    }
    int32_t set = 0;
    Sect_OutlineFromMesh(&set, mesh, w.result);
    // Works on a copy of the property, which becomes a general section naming the stored outline.
    // The orientation in the work stays 0, so the values are not turned.
    w.prop = *prop;
    w.prop.optionB = SHAPE_GENERAL;
    w.prop.value[SECT_V_OUTLINE_SET] = set;
    for (int32_t k = 0; k < 4; k++) w.prop.value[SECT_V_RECOVERY_NO + k] = 0;
    w.computeShearCentre = shearCentre ? 1 : 0;
    w.recompute = 1;
    // The outline as the general section keeps it: its extent bounds the rounding of small
    // offsets; no recovery points are chosen on it.
    int32_t count = 0;
    if (set > 0 && Sect_LoadOutline(set, SECT_STANDARD_POINTS, false, &count, &w.points)) w.count = count;
    double refY = 0, refZ = 0;
    // Without a dialog the values land in w.prop. No points are selected, so refY and refZ keep
    // their zeros.
    Section_FinishValues(&w, 0, true, SHAPE_GENERAL, &w.prop, &refY, &refZ);
    *prop = w.prop;
    return true;
}

// Tests solved values for plausibility: finite, with positive torsion and both shear areas above 0
// and no larger than the section. For an area of 100 a shear area of 100.00000005 passes and 101
// does not.
bool Section_SolvedValuesHold(const double* r)
{
    const double area = r[SR_AREA];
    for (const int32_t k : {SR_ASY, SR_ASZ, SR_J, SR_WARP, SR_SCY_C, SR_SCZ_C})
        if (!std::isfinite(r[k])) return false;
    // Rounding of the solution allows a shear area a little above the whole area.
    const double most = area * (1 + 1e-9);
    return area > 0 && r[SR_ASY] > 0 && r[SR_ASY] <= most && r[SR_ASZ] > 0 && r[SR_ASZ] <= most && r[SR_J] > 0;
}

// The solution writes into the work's result array, so a caller needing its exact sums must save
// them first, as Section_FinishValues does. On failure the perimeter is still set and the array
// may hold partial values; false tells the caller to drop them.
bool Section_SolveShapeTorsion(SectionWork* w, int32_t shape, const PropertyRecord* prop)
{
    Msg_Print(MSGF_HILITE, MSG_SECTION_PREPARING);
    const std::vector<Curve> curves = OutlineCurves(w, shape);
    bool ok = false;
    if (!curves.empty()) {
        SectionMesh mesh;
        ok = MeshCurvesForSolution(curves, &mesh);
        if (ok) {
            Msg_Print(MSGF_HILITE, MSG_SECTION_COMPUTING);
            ok = Section_IntegrateMesh(&mesh, w->result) || Section_IntegrateMesh(&mesh, w->result);
        }
    }
    // An outline the mesher cannot fill (walls too thin for it, or a section too small for its
    // rounding) fails as a solution does, and is named.
    if (!ok) {
        char name[64] = "";
        if (Msg_LoadString(Section_ShapeNameId(shape), name, sizeof name) <= 0)
            std::snprintf(name, sizeof name, "shape %d", shape);
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Section refused: the %s has walls too thin or is too small to mesh", name);
        Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
    }
    w->result[SR_PERIM] = Section_ShapePerimeter(shape, prop);
    // In a box with very thin walls the closed formula replaces the meshed torsion constant; a
    // return of 0 means it does not apply and the meshed value stands.
    if (shape == SHAPE_RECT_TUBE) {
        const double* d = &prop->value[SECT_V_DIM];
        const double thin = Section_ThinBoxTorsion(d[0], d[1], d[5], d[5]);
        if (thin > 0) w->result[SR_J] = thin;
    }
    return ok;
}

// Torsion constant of a closed thin wall: four times the squared area inside the wall's midline,
// divided by the sum of length over thickness. widthWall is the thickness of the two walls running
// along the width. A 1001 x 1001 box with walls of 1 gives 4 * 1e12 / 4000 = 1e9. Walls thicker
// than a thousandth of the smaller side return 0.
double Section_ThinBoxTorsion(double width, double height, double widthWall, double heightWall)
{
    constexpr double THIN_WALL = 1e-3;
    const double t = std::min(widthWall, heightWall);
    if (!(t > 0) || t > THIN_WALL * std::min(width, height)) return 0;
    const double b = width - heightWall, h = height - widthWall;
    if (!(b > 0 && h > 0)) return 0;
    return 4 * (b * h) * (b * h) / (2 * b / widthWall + 2 * h / heightWall);
}

void Section_NameRefusedDimension(int32_t shape, double value, int32_t field, double lo, double hi)
{
    char name[64] = "";
    if (Msg_LoadString(Section_ShapeNameId(shape), name, sizeof name) <= 0) std::snprintf(name, sizeof name, "shape %d", shape);
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "Section refused: D%d = %.9g of the %s is outside %.9g to %.9g, where its walls make a section",
                  field + 1, value, name, lo, hi);
}

// The outline in the work must already be built from the same dimensions and orientation, since
// the triangles read its points. Computed values go to the dialog or to w->prop; of these, the
// caller's own record receives just the reference offsets, unless it is w->prop itself.
bool Section_ComputeShapeValues(SectionWork* w, HWND dlg, PropertyRecord* prop, bool full)
{
    // Skipped when both are the same record, as memcpy must not be given overlapping memory.
    if (prop != &w->prop) memcpy(&w->prop, prop, sizeof w->prop);
    const int32_t shape = w->prop.optionB;
    // Dimensions whose walls make no section (none, negative, meeting or overlapping) give no
    // values at all: refused by name, nothing written.
    int32_t field = 0;
    double lo = 0, hi = 0;
    if (shape != SHAPE_GENERAL && !Section_CheckDimensions(shape, &w->prop.value[SECT_V_DIM], &field, &lo, &hi)) {
        Section_NameRefusedDimension(shape, w->prop.value[SECT_V_DIM + field], field, lo, hi);
        return false;
    }
    Section_ClearSums(w, shape);
    AddShapeTriangles(w, shape);
    double refY = 0, refZ = 0;
    if (!Section_FinishValues(w, dlg, full, shape, &w->prop, &refY, &refZ)) return false;
    if (full && w->selected[4] != 0) {
        prop->value[SECT_V_REF_OFFSET] = refY;
        prop->value[SECT_V_REF_OFFSET + 1] = refZ;
    }
    return true;
}

// With full false it stops once the centroid of a standard shape is stored, which is what the
// sketch needs. With full true it swaps and negates results in place, so a second call on the same
// results would turn them again.
bool Section_FinishValues(SectionWork* w, HWND dlg, bool full, int32_t shape, PropertyRecord* prop, double* refY,
                          double* refZ)
{
    double* r = w->result;
    // No area is not a failure: it returns true with nothing written.
    if (!(r[SR_AREA] > 0)) return true;
    double xc = 0, yc = 0, Ixc = 0, Iyc = 0, P = 0;
    if (shape != SHAPE_GENERAL) {
        // Taken before the solve, which writes over the same array.
        const double S = r[SR_AREA], sy2 = r[SR_IYY], sx2 = r[SR_IZZ], sxy = r[SR_IYZ];
        if (full && w->recompute) {
            // A failed solution (its message printed) gives no values at all: the torsion and
            // shear values it left are not the section's, and written beside the exact ones they
            // would pass for a computed section.
            if (!Section_SolveShapeTorsion(w, shape, prop)) return false;
            // The exact area stands: the mesh of a circle is a polygon.
            r[SR_AREA] = S;
            // A mesh that cannot resolve the section (a wall far thinner than its rounding allows)
            // gives shear areas outside the section or below nothing: no value of it is stored.
            if (!Section_SolvedValuesHold(r)) {
                Msg_Print(MSGF_ERROR, MSG_SECTION_FAILED);
                return false;
            }
        }
        xc = w->sumAx / S;
        yc = w->sumAy / S;
        r[SR_CY] = xc;
        r[SR_CZ] = yc;
        // Moves the moments from the sketch origin to the centroid. A rectangle 2 wide and 4 high
        // has 42.667 about its base; less 8 * 2 * 2 this leaves 10.667.
        Ixc = sy2 - S * yc * yc;
        Iyc = sx2 - S * xc * xc;
        P = sxy - S * xc * yc;
        // A symmetric section leaves rounding residue here, which would otherwise show as a
        // product of inertia.
        if (std::fabs(P) < 1e-8 * std::min(Ixc, Iyc)) P = 0;
        P = -P;
    }
    if (!full) return true;
    double L = 0;
    const int32_t n = std::min<int32_t>(w->count, static_cast<int32_t>(w->points.size()));
    // L, the largest coordinate of any used point, sets the scale for rounding small offsets to 0
    // further down.
    for (int32_t i = 0; i < n; i++) {
        const SectionPoint& p = w->points[static_cast<size_t>(i)];
        if (p.kind != SPT_UNUSED) L = std::max({L, std::fabs(p.x), std::fabs(p.y)});
    }
    const int32_t o = w->orientation;
    if (shape != SHAPE_GENERAL) {
        // Orientations 0 and 2 put element y along sketch x, so the moments swap names; 1 and 3
        // put it along sketch y, so the centroid's coordinates swap instead. The second negation
        // of P restores its sign for 0 and 2, while 1 and 3 keep it reversed.
        if (o == 0 || o == 2) {
            std::swap(Ixc, Iyc);
            P = -P;
        } else {
            std::swap(xc, yc);
        }
        if (o == 1) yc = -yc;
        if (o == 2) xc = -xc, yc = -yc;
        if (o == 3) xc = -xc;
        r[SR_IZZ] = Ixc;
        r[SR_IYY] = Iyc;
        r[SR_IYZ] = P;
    } else if (o == 1 || o == 3) {
        // Results of a general section count as centroidal already, so a quarter turn just
        // exchanges the moments and reverses the product.
        std::swap(r[SR_IYY], r[SR_IZZ]);
        r[SR_IYZ] = -r[SR_IYZ];
    }
    // Shear areas and shear centre turn the same way for every shape. In orientation 1 element z
    // is minus sketch x, so the old y offset becomes the negated z offset.
    if (o == 1 || o == 3) {
        std::swap(r[SR_ASY], r[SR_ASZ]);
        std::swap(r[SR_SCY_C], r[SR_SCZ_C]);
    }
    if (o == 1) r[SR_SCZ_C] = -r[SR_SCZ_C];
    if (o == 2) r[SR_SCY_C] = -r[SR_SCY_C], r[SR_SCZ_C] = -r[SR_SCZ_C];
    if (o == 3) r[SR_SCY_C] = -r[SR_SCY_C];
    if (!w->computeShearCentre) r[SR_SCY_C] = r[SR_SCZ_C] = 0;
    // Offsets below a ten-thousandth of L are taken as mesh noise: with L = 100, anything under
    // 0.01 becomes 0.
    if (std::fabs(r[SR_SCY_C]) < 1e-4 * L) r[SR_SCY_C] = 0;
    if (std::fabs(r[SR_SCZ_C]) < 1e-4 * L) r[SR_SCZ_C] = 0;
    if (!w->computeWarping) r[SR_WARP] = 0;

    // Output: the dialog's fields, else the property copy.
    PropertyRecord* p = &w->prop;
    Out(dlg, p, FIELD_AREA, V_SECTION_AREA, r[SR_AREA]);
    Out(dlg, p, FIELD_I1, V_I1, r[SR_IZZ]);
    Out(dlg, p, FIELD_I2, V_I2, r[SR_IYY]);
    Out(dlg, p, FIELD_I12, V_I12, r[SR_IYZ]);
    Out(dlg, p, FIELD_J, V_J, r[SR_J]);
    Out(dlg, p, FIELD_ASY, V_ASY, r[SR_ASY]);
    Out(dlg, p, FIELD_ASZ, V_ASZ, r[SR_ASZ]);
    // The result holds the shear centre seen from the centroid; the output is the centroid seen
    // from the shear centre, hence the minus.
    Out(dlg, p, FIELD_NA_Y, V_NA, -r[SR_SCY_C]);
    Out(dlg, p, FIELD_NA_Z, V_NA + 1, -r[SR_SCZ_C]);
    Out(dlg, p, FIELD_WARP, V_WARP, r[SR_WARP]);
    Out(dlg, p, FIELD_PERIM, V_PERIM, r[SR_PERIM]);
    if (dlg) {
        HWND taper = Win_GetDlgItem(dlg, FIELD_TAPER);
        // The second pair is shown just while the taper control exists and is disabled; the
        // property copy below receives it in every case.
        if (taper && !Win_IsWindowEnabled(taper)) {
            Section_ShowValue(dlg, FIELD_NA_BY, -r[SR_SCY_C]);
            Section_ShowValue(dlg, FIELD_NA_BZ, -r[SR_SCZ_C]);
        }
    }
    p->value[V_NA_B] = -r[SR_SCY_C];
    p->value[V_NA_B + 1] = -r[SR_SCZ_C];
    for (int32_t k = 0; k < 4; k++) p->value[SECT_V_RECOVERY_NO + k] = w->selected[k];

    // Recovery and reference points in element axes, relative to the shear centre.
    const double cy = shape == SHAPE_GENERAL ? 0 : xc, cz = shape == SHAPE_GENERAL ? 0 : yc;
    for (int32_t k = 0; k < 5; k++) {
        const int32_t sel = w->selected[k];
        if (sel < 1 || sel > n) continue;
        const double x = w->points[static_cast<size_t>(sel - 1)].x, y = w->points[static_cast<size_t>(sel - 1)].y;
        double Y = x, Z = y;
        // Turns the point as the centroid was turned. In orientation 1 the point (2, 5) becomes
        // (5, -2) and a centroid (1, 3) becomes (3, -1), so with no shear offset the result is (2,
        // -1).
        if (o == 1) Y = y, Z = -x;
        if (o == 2) Y = -x, Z = -y;
        if (o == 3) Y = -y, Z = x;
        double ey = Y - cy - r[SR_SCY_C], ez = Z - cz - r[SR_SCZ_C];
        if (std::fabs(ey) < 1e-15 * L) ey = 0;
        if (std::fabs(ez) < 1e-15 * L) ez = 0;
        // The reference point goes back through refY and refZ, which stay untouched if none is
        // selected; recovery points go to the output directly.
        if (k == 4) {
            *refY = ey;
            *refZ = ez;
        } else if (dlg) {
            Section_ShowValue(dlg, 10509 + 2 * k, ey);
            Section_ShowValue(dlg, 10510 + 2 * k, ez);
        } else {
            // Two slots per recovery point from value 8: the second one uses 10 and 11. Points not
            // selected leave their slots as they were.
            p->value[8 + 2 * k] = ey;
            p->value[9 + 2 * k] = ez;
        }
    }
    (void)prop;
    return true;
}
