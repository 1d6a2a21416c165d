// The sheet entries both engines build, over the geometry library layer's sheet makers and imprints with
// the engine's own rule table (SOLID_ENGINE_SHEET_RULES): planar, cylindrical and spherical
// sheets, extruded, revolved, ruled and lofted sheets, and the intersection, projection and plane
// imprints. Every new sheet goes to the model through SolidSheet_HandOver.
#include <cmath>
#include <vector>

#include "engines/common/solid_ids.h"
#include "engines/common/solid_scales.h"
#include "engines/common/solid_sheets.h"
#include "platform/occ/occ.h"

// Builds sheets and imprints for callers outside the engine and hands each result to the model.
// Inputs are checked first, then lengths and positions are divided by a scale factor: the model's
// for new sheets, the body's own for imprints on existing bodies. Profile makers work on temporary
// curve copies, build one sheet or two halves, and delete the copies before the hand-over.
// Imprints run through ImprintInPlace, which holds the program-ID bracket around the change, or on
// a body copy whose new edges become wire bodies. The rule table picks the variant in each entry,
// so a change to a shared helper affects both engines.
#define SOLID_SHEET_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" bool Solid_FacetBody(int32_t entity, double quality, const void* hatch);
extern "C" int32_t Solid_SetScale(int32_t body, double scale);

namespace {

const SolidSheetRules& SheetRules() { return SOLID_ENGINE_SHEET_RULES; }

constexpr double SHEET_KNIT_TOLERANCE = 1e-6;
constexpr double SHEET_SEW_TOLERANCE = 1e-3;
constexpr int32_t SHEET_MAX_PROJECTED = 50;

void CrossProduct(const double a[3], const double b[3], double out[3])
{
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    out[0] = c[0], out[1] = c[1], out[2] = c[2];
}
double PositiveBodyScale(int32_t body)
{
    // Callers divide by this value, so a missing, zero or negative mark falls back to 1.0.
    double s = 1.0;
    return Occ_AttrGetReal(body, OCC_ATTR_SC, &s) && s > 0.0 ? s : 1.0;
}

// The splitting of a new body's closed faces, in place.
bool SplitClosed(int32_t body)
{
    int32_t split = 0, warnings = 0;
    if (Occ_SplitClosedFaces(body, &split, &warnings) != OCC_OK) return false;
    // Adoption puts the split result under the body's existing handle, so callers go on using the
    // handle they had. On failure only the split is deleted; the body remains the caller's to
    // delete.
    if (Occ_Adopt(body, split) != OCC_OK) {
        Occ_Delete(split);
        return false;
    }
    return true;
}

// The sheets of a closed profile's two halves, knitted into one where they share an edge. Both
// halves must be made, else neither stays. The bodies to hand over go to out.
bool KnitHalves(int32_t a, int32_t b, std::vector<int32_t>* out)
{
    const int32_t halves[2] = {a, b};
    int32_t knit = 0;
    // Sewing makes a new body, so the halves are deleted once it succeeds. Halves that do not join
    // still count as success and go out as two separate sheets.
    if (Occ_SewSheets(halves, 2, SHEET_KNIT_TOLERANCE, &knit, nullptr) == OCC_OK) {
        Occ_Delete(a);
        Occ_Delete(b);
        out->push_back(knit);
    } else {
        out->push_back(a);
        out->push_back(b);
    }
    return true;
}

// Sheets of a surface's whole box, or of its lower and upper half in u (knitted into one when
// knit and they join); both halves or none.
bool SheetsOfSurface(int32_t surface, bool halves, bool knit, std::vector<int32_t>* out)
{
    // The box is ordered u low, v low, u high, v high. A box of 0, 0, 1, 5 gives the halves 0, 0,
    // 0.5, 5 and 0.5, 0, 1, 5.
    double box[4] = {0, 0, 0, 0};
    if (Occ_SurfaceBox(surface, box) != OCC_OK) return false;
    if (!halves) {
        int32_t s = 0;
        if (Occ_SurfaceSheet(surface, box, &s) != OCC_OK) return false;
        out->push_back(s);
        return true;
    }
    const double mid = (box[0] + box[2]) / 2;
    const double lower[4] = {box[0], box[1], mid, box[3]}, upper[4] = {mid, box[1], box[2], box[3]};
    int32_t a = 0, b = 0;
    // If the lower half fails, the upper is never tried and b stays 0, which the cleanup skips.
    if (Occ_SurfaceSheet(surface, lower, &a) != OCC_OK || Occ_SurfaceSheet(surface, upper, &b) != OCC_OK) {
        SolidSheet_DeleteAll({a, b});
        return false;
    }
    if (knit) return KnitHalves(a, b, out);
    out->push_back(a);
    out->push_back(b);
    return true;
}

// A swept or spun sheet of a profile: maker(t0, t1, &body) makes the sheet of a span.
template <class Maker>
bool SweepProfile(int32_t profile, double start, double end, bool closedCurve, const char* title, Maker&& maker)
{
    int32_t copy = 0;
    double t0 = 0, t1 = 0;
    bool closed = false;
    if (!SolidSheet_Profile(profile, start, end, &copy, &t0, &t1, &closed)) return false;
    // A profile is closed either by its span's -1.0 marks or by the caller's own finding that its
    // ends meet.
    closed = closed || closedCurve;
    std::vector<int32_t> sheets;
    bool ok = false;
    // A closed profile never goes out as one closed face: it is swept as two spans, such as 0 to 1
    // and 1 to 2 for an interval of 0 to 2, or swept whole and its closed faces split afterwards.
    if (closed && SheetRules().closedInHalves) {
        const double mid = (t0 + t1) / 2;
        int32_t a = 0, b = 0;
        if (maker(copy, t0, mid, &a) == OCC_OK && maker(copy, mid, t1, &b) == OCC_OK) {
            ok = KnitHalves(a, b, &sheets);
        } else {
            SolidSheet_DeleteAll({a, b});  // one half alone is no sheet of the profile
        }
    } else {
        int32_t s = 0;
        ok = maker(copy, t0, t1, &s) == OCC_OK;
        if (ok && closed && !SplitClosed(s)) {
            Occ_Delete(s);
            ok = false;
        }
        if (ok) sheets.push_back(s);
    }
    Occ_Delete(copy);
    // On failure the list is empty, so nothing reaches the model. The return value tells whether
    // the sheets were made, not whether they were saved.
    for (int32_t s : sheets) SolidSheet_HandOver(s, title, true);
    return ok;
}

// Whether a curve's ends meet.
bool EndsMeet(int32_t curve)
{
    // A curve that cannot be evaluated counts as open.
    double t0 = 0, t1 = 0, a[3], b[3];
    if (Occ_CurveInterval(curve, &t0, &t1) != OCC_OK || Occ_CurveEval(curve, t0, a) != OCC_OK ||
        Occ_CurveEval(curve, t1, b) != OCC_OK)
        return false;
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return SolidSheet_Norm(d) < 1e-9;
}

// A rotation of a body by angle about an axis through centre, as a new body.
int32_t Rotated(int32_t body, const double centre[3], const double axis[3], double angle, int32_t* out)
{
    // Builds the rotation matrix from the unit axis and the angle. The axis is normalised in a
    // local copy, since the formula holds only for unit length; a zero axis is refused.
    double k[3] = {axis[0], axis[1], axis[2]};
    if (!SolidSheet_Unit(k)) return OCC_FAILED;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double r[3][3] = {{t * k[0] * k[0] + c, t * k[0] * k[1] - s * k[2], t * k[0] * k[2] + s * k[1]},
                            {t * k[0] * k[1] + s * k[2], t * k[1] * k[1] + c, t * k[1] * k[2] - s * k[0]},
                            {t * k[0] * k[2] - s * k[1], t * k[1] * k[2] + s * k[0], t * k[2] * k[2] + c}};
    double m[12];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[4 * i + j] = r[i][j];
        // The translation is the centre minus its rotated image, which keeps the centre fixed. For
        // centre (1, 0, 0) and a quarter turn about z the image is (0, 1, 0), so the translation
        // is (1, -1, 0).
        m[4 * i + 3] = centre[i] - (r[i][0] * centre[0] + r[i][1] * centre[1] + r[i][2] * centre[2]);
    }
    return Occ_Transform(body, m, out);
}

// Wire bodies of new edges' curves, each marked with scale and handed over with the title.
bool WiresOfEdges(const std::vector<int32_t>& edges, double scale, const char* title)
{
    // An edge that yields no wire is skipped, and one wire is enough for success.
    bool any = false;
    for (int32_t e : edges) {
        int32_t curve = 0, wire = 0;
        double t0 = 0, t1 = 0;
        if (Occ_CurveInterval(e, &t0, &t1) != OCC_OK || Occ_CurveTrim(e, t0, t1, &curve) != OCC_OK) continue;
        const bool made = Occ_MakeWireBody(curve, &wire) == OCC_OK;
        Occ_Delete(curve);
        if (!made) continue;
        // The wire takes the factor of the body its edge came from, which can differ from the
        // model's; hence the hand-over below is told not to mark it again.
        Solid_SetScale(wire, scale);
        SolidSheet_HandOver(wire, title, false);
        any = true;
    }
    return any;
}

// An imprint in place: op(&result, &newEdges) makes the imprinted body, which the body adopts
// inside the program-ID bracket. The new edges are written when asked.
template <class Op> bool ImprintInPlace(int32_t body, Op&& op, std::vector<int32_t>* newEdges)
{
    // The snapshot has to come before the operation and the reconcile after the adoption, so that
    // the IDs are compared across the whole change. Once the snapshot has succeeded, the reconcile
    // runs on failure too, which closes the bracket on every path.
    if (!SolidIds_Snapshot(body, 0)) return false;
    int32_t result = 0;
    std::vector<int32_t> edges;
    const bool ok = op(&result, &edges) == OCC_OK && Occ_Adopt(body, result) == OCC_OK;
    // A result that was made but not adopted belongs to nobody and is deleted here; the class test
    // keeps the call off handles that are not bodies.
    if (!ok && result != 0 && Occ_Class(result) == OCC_CLASS_BODY) Occ_Delete(result);
    SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 1, &body);
    if (ok && newEdges != nullptr) *newEdges = edges;
    return ok;
}

}  // namespace

// Makes a rectangular sheet, or without sheet a plane surface or bare face written to plane. The
// rule table decides whether the in-plane directions come from dir or from the normal alone; in
// the latter case dir is not read. A sheet goes to the model, while a plane or face is only handed
// back to the caller.
SOLID_SHEET_EXPORT bool Solid_MakePlanarSurface(double origin[3], double normal[3], double dir[3], double size,
                                                int32_t* plane, uint8_t sheet, double width, double height)
{
    if (!SolidSheet_Finite(origin, 3) || !SolidSheet_Finite(normal, 3) || !std::isfinite(size)) return false;
    const double g = SolidSheet_ModelScale();
    for (int i = 0; i < 3; ++i) origin[i] /= g;  // in the caller's array
    size /= g;
    double n[3] = {normal[0], normal[1], normal[2]};
    if (!SolidSheet_Unit(n)) return false;
    if (!SheetRules().planeFromNormal) {
        if (!SolidSheet_Finite(dir, 3)) return false;
        if (sheet) {
            if (!std::isfinite(width) || !std::isfinite(height)) return false;
            width /= g;
            height /= g;
            int32_t body = 0;
            if (Occ_MakeRectangleSheet(origin, normal, dir, width, height, &body) != OCC_OK) return false;
            SolidSheet_HandOver(body, "Planar Surface", true);
            return true;
        }
        if (plane == nullptr) return false;
        double across[3], ref[3];
        // For normal (0, 0, 1) and dir (1, 0, 1), across is (0, 1, 0) and ref is (1, 0, 0): the
        // component along the normal is gone.
        CrossProduct(normal, dir, across);
        CrossProduct(across, normal, ref);  // the part of dir across the normal
        return Occ_MakePlaneSurface(origin, normal, ref, plane) == OCC_OK;
    }
    // In-plane directions u and v derived from the normal alone.
    double u[3], v[3];
    const double d = n[0];
    // Here the normal lies along the x axis and its cross product with x would vanish, so fixed
    // directions are used. They keep n x v = u, as in the general case.
    if (std::fabs(1 - d) < 1e-8) {
        u[0] = 0, u[1] = 1, u[2] = 0, v[0] = 0, v[1] = 0, v[2] = -1;
    } else if (std::fabs(1 + d) < 1e-8) {
        u[0] = 0, u[1] = 1, u[2] = 0, v[0] = 0, v[1] = 0, v[2] = 1;
    } else {
        const double x[3] = {1, 0, 0};
        // For n = (0, 0, 1) this gives u = (0, 1, 0) and v = (1, 0, 0). The cross products are
        // shorter than unit length when n is oblique to x, so both are normalised.
        CrossProduct(n, x, u);
        CrossProduct(u, n, v);
        if (!SolidSheet_Unit(u) || !SolidSheet_Unit(v)) return false;
    }
    double centre[3], w = 0, h = 0;
    if (sheet) {
        if (!std::isfinite(width) || !std::isfinite(height)) return false;
        w = width / g, h = height / g;
        for (int i = 0; i < 3; ++i) centre[i] = origin[i];
    } else {
        if (plane == nullptr) return false;
        // A 4 size square whose corner lies 2 size back along the diagonal u + v.
        double diag[3] = {u[0] + v[0], u[1] + v[1], u[2] + v[2]};
        if (!SolidSheet_Unit(diag)) return false;
        w = h = 4 * size;
        // With size 1, origin zero, u = (0, 1, 0) and v = (1, 0, 0), the centre is about (0.586,
        // 0.586, 0). The 4 x 4 square then runs from -1.414 to 2.586 both ways, so its corner is 2
        // away from the origin.
        for (int i = 0; i < 3; ++i) centre[i] = origin[i] - 2 * size * diag[i] + 2 * size * (u[i] + v[i]);
    }
    int32_t body = 0;
    // Width along v, height along u (n x v).
    if (Occ_MakeRectangleSheet(centre, n, v, w, h, &body) != OCC_OK) return false;
    if (sheet) {
        SolidSheet_HandOver(body, "Planar Surface", true);
        return true;
    }
    std::vector<int32_t> faces;
    // The caller receives a single face handle, so any other number of faces is refused. On
    // success the body is left alive, because the face is part of it.
    if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK || faces.size() != 1) {
        Occ_Delete(body);
        return false;
    }
    *plane = faces[0];
    return true;
}

// Makes a cylinder sheet that starts at base and runs along axis for height. The point gives both
// the radius and the direction in which the surface's angle starts. base and point are divided by
// the model's factor in the caller's arrays.
SOLID_SHEET_EXPORT bool Solid_MakeCylindricalFace(double base[3], const double axis[3], double height, double point[3])
{
    if (!SolidSheet_Finite(base, 3) || !SolidSheet_Finite(axis, 3) || !SolidSheet_Finite(point, 3) ||
        !std::isfinite(height))
        return false;
    const double g = SolidSheet_ModelScale();
    for (int i = 0; i < 3; ++i) base[i] /= g, point[i] /= g;
    height /= g;
    double d[3] = {point[0] - base[0], point[1] - base[1], point[2] - base[2]};
    // The radius is the full distance from base to point: base at zero, point (30, 40, 0) and a
    // factor of 10 give (3, 4, 0) and a radius of 5.
    const double radius = SolidSheet_Norm(d);
    int32_t surface = 0, body = 0;
    if (!(height > 0.0) || Occ_MakeCylinderSurface(base, axis, d, radius, &surface) != OCC_OK) return false;
    double box[4] = {0, 0, 0, 0};
    bool made = Occ_SurfaceBox(surface, box) == OCC_OK;
    // The upper u limit is taken from the surface's own box, while v is cut to the range from 0 to
    // height.
    const double over[4] = {0.0, 0.0, box[2], height};
    made = made && Occ_SurfaceSheet(surface, over, &body) == OCC_OK;
    Occ_Delete(surface);
    if (!made) return false;
    // The closed face is split under both engines' rules; a body that cannot be split is dropped
    // rather than handed over.
    if (!SplitClosed(body)) {
        Occ_Delete(body);
        return false;
    }
    SolidSheet_HandOver(body, "Cylindrical Surface", true);
    return true;
}

// Builds a sphere from six equal patches, laid out like the faces of a cube, and sews them into
// one closed body. Scaling, enclosing into a solid and marking depend on the rule table.
SOLID_SHEET_EXPORT bool Solid_MakeSphericalSurface(const double centre[3], const double axis[3], const double ref[3],
                                                   double radius)
{
    if (!SolidSheet_Finite(centre, 3) || !SolidSheet_Finite(axis, 3) || !SolidSheet_Finite(ref, 3) ||
        !std::isfinite(radius))
        return false;
    double c[3] = {centre[0], centre[1], centre[2]}, r = radius;
    if (SheetRules().sphereScaled) {
        const double g = SolidSheet_ModelScale();
        for (double& x : c) x /= g;
        r /= g;
    }
    // The patch faces the reference direction; three turns about the axis give the belt, two turns
    // of one patch about the third direction the caps.
    double a[3] = {axis[0], axis[1], axis[2]}, b[3] = {ref[0], ref[1], ref[2]}, third[3];
    if (!SolidSheet_Unit(a) || !SolidSheet_Unit(b)) return false;
    // With axis z and ref x the third direction is -y. The belt patches then face x, y, -x and -y,
    // and the quarter and three-quarter turns about -y face z and -z. A ref parallel to the axis
    // leaves no third direction and is refused.
    CrossProduct(b, a, third);
    if (!SolidSheet_Unit(third)) return false;
    int32_t patches[6] = {0, 0, 0, 0, 0, 0};
    // Unmade patches are still 0, so this cleanup fits any stage of the build.
    auto fail = [&]() {
        SolidSheet_DeleteAll(std::vector<int32_t>(patches, patches + 6));
        return false;
    };
    if (Occ_MakeSpherePatch(c, a, b, r, &patches[0]) != OCC_OK) return false;
    for (int k = 1; k <= 3; ++k)
        if (Rotated(patches[0], c, a, k * M_PI / 2, &patches[k]) != OCC_OK) return fail();
    if (Rotated(patches[0], c, third, M_PI / 2, &patches[4]) != OCC_OK ||
        Rotated(patches[0], c, third, 3 * M_PI / 2, &patches[5]) != OCC_OK)
        return fail();
    int32_t sphere = 0;
    bool closed = false;
    // The tolerance grows with the sphere: a radius of 50 allows gaps of 0.05. Six patches that
    // join without closing the surface are not accepted.
    if (Occ_SewSheets(patches, 6, SHEET_SEW_TOLERANCE * r, &sphere, &closed) != OCC_OK || !closed) return fail();
    SolidSheet_DeleteAll(std::vector<int32_t>(patches, patches + 6));
    if (SheetRules().sphereEnclosed) {
        int32_t solid = 0;
        if (Occ_EncloseVolume(sphere, &solid) != OCC_OK) {
            Occ_Delete(sphere);
            return false;
        }
        Occ_Delete(sphere);
        sphere = solid;
    }
    // The mark follows the scaling rule: a sphere built from undivided lengths must not carry the
    // model's factor, or its size would be counted twice.
    SolidSheet_HandOver(sphere, "Spherical Surface", SheetRules().sphereScaled);
    return true;
}

// Sweeps a profile along dir. The sweep covers the curve's whole interval; start and end matter
// only as the closed marks. The unnamed pointer is not read.
SOLID_SHEET_EXPORT bool Solid_MakeExtrudedFace(int32_t profile, double start, double end, const double*,
                                               const double dir[3], double length)
{
    if (!SolidSheet_Finite(dir, 3) || !std::isfinite(length) || !std::isfinite(start) || !std::isfinite(end))
        return false;
    const double l = length / SolidSheet_ModelScale();
    bool closedCurve = false;
    // Only the engine that sweeps halves tests the geometry; for the other, the span's marks alone
    // decide.
    if (SheetRules().closedInHalves) closedCurve = EndsMeet(profile);
    return SweepProfile(
        profile, start, end, closedCurve, SheetRules().extrudedTitle,
        [&](int32_t c, double t0, double t1, int32_t* body) { return Occ_MakeSweptSheet(c, t0, t1, dir, l, body); });
}

SOLID_SHEET_EXPORT bool Solid_MakeRevolvedFace(int32_t profile, double start, double end, const double point[3],
                                               const double dir[3], double angle)
{
    if (!SolidSheet_Finite(point, 3) || !SolidSheet_Finite(dir, 3) || !std::isfinite(angle) || !std::isfinite(start) ||
        !std::isfinite(end))
        return false;
    const double g = SolidSheet_ModelScale();
    const double p[3] = {point[0] / g, point[1] / g, point[2] / g};
    // The angle arrives in degrees, so 180 becomes pi.
    const double radians = angle * SOLID_SHEET_DEG;
    return SweepProfile(profile, start, end, false, "Revolved Surface",
                        [&](int32_t c, double t0, double t1, int32_t* body) {
                            return Occ_MakeSpunSheet(c, t0, t1, p, dir, radians, body);
                        });
}

// The ruled sheet between two profiles; the second runs against the first unless kept.
SOLID_SHEET_EXPORT bool Solid_MakeRuledFace(int32_t first, int32_t second, uint8_t reverseFirst, uint8_t keepSecond,
                                            double s1, double e1, double s2, double e2)
{
    int32_t c[2] = {0, 0};
    double t[4];
    bool closed[2] = {false, false};
    if (!SolidSheet_Profile(first, s1, e1, &c[0], &t[0], &t[1], &closed[0]) ||
        !SolidSheet_Profile(second, s2, e2, &c[1], &t[2], &t[3], &closed[1])) {
        SolidSheet_DeleteAll({c[0], c[1]});
        return false;
    }
    // Reversal changes the copies made above, so the caller's curves keep their direction.
    if ((reverseFirst && Occ_CurveReverse(c[0]) != OCC_OK) || (!keepSecond && Occ_CurveReverse(c[1]) != OCC_OK)) {
        SolidSheet_DeleteAll({c[0], c[1]});
        return false;
    }
    int32_t surface = 0;
    if (Occ_MakeLoftSurface(c, 2, true, &surface) != OCC_OK) {
        // Refused: tried once more with the first profile turned.
        if (Occ_CurveReverse(c[0]) != OCC_OK || Occ_MakeLoftSurface(c, 2, true, &surface) != OCC_OK) {
            SolidSheet_DeleteAll({c[0], c[1]});
            return false;
        }
    }
    SolidSheet_DeleteAll({c[0], c[1]});
    std::vector<int32_t> sheets;
    // One closed profile is enough to build in halves, whatever the rule table says, and the
    // halves are knitted where they join.
    const bool ok = SheetsOfSurface(surface, closed[0] || closed[1], true, &sheets);
    Occ_Delete(surface);
    for (int32_t s : sheets) SolidSheet_HandOver(s, "Ruled Surface", true);
    return ok;
}

SOLID_SHEET_EXPORT bool Solid_MakeLoftedFace(const CurveSpan* spans, int32_t count)
{
    if (spans == nullptr || count < 2 || count > SOLID_TRIM_MAX_CURVES) return false;
    std::vector<int32_t> curves;
    bool closed = false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t c = 0;
        double t0 = 0, t1 = 0;
        bool cl = false;
        if (!SolidSheet_Profile(spans[i].curve, spans[i].start, spans[i].end, &c, &t0, &t1, &cl)) {
            SolidSheet_DeleteAll(curves);
            return false;
        }
        curves.push_back(c);
        closed = closed || cl;
    }
    int32_t surface = 0;
    // The loft is built before the copies go, and they are deleted whether or not it succeeded.
    const bool lofted = Occ_MakeLoftSurface(curves.data(), count, false, &surface) == OCC_OK;
    SolidSheet_DeleteAll(curves);
    if (!lofted) return false;
    std::vector<int32_t> sheets;
    // Unlike the ruled sheet, the halves are not knitted, so a closed loft goes to the model as
    // two sheets.
    const bool ok = SheetsOfSurface(surface, closed && SheetRules().closedInHalves, false, &sheets);
    Occ_Delete(surface);
    for (int32_t s : sheets) SolidSheet_HandOver(s, "Lofted Surface", true);
    return ok;
}

// Where two bodies meet: imprinted on the first (and on the second by the second engine's rule),
// or new wire bodies of the intersection curves.
SOLID_SHEET_EXPORT bool Solid_FindFaceFaceIntersectionCurves(int32_t a, int32_t b, int32_t, uint8_t inPlace)
{
    if (a == b || Occ_Class(a) != OCC_CLASS_BODY || Occ_Class(b) != OCC_CLASS_BODY) return false;
    if (SheetRules().imprintOnly && !inPlace) return false;
    // Both bodies must share one factor before their geometry is compared. This can rescale either
    // body, even if no intersection is found afterwards.
    Ps_MatchBodyScales(a, b);
    // Read after the matching. Bodies that already agreed keep their common factor, which may
    // differ from the model's, so the wires take this one.
    const double s = PositiveBodyScale(a);
    if (inPlace) {
        auto imprint = [](int32_t body, int32_t tool) {
            // The tool is a copy: the imprint reads it while the body changes.
            int32_t copy = 0;
            if (Occ_Copy(tool, &copy) != OCC_OK) return false;
            const bool ok = ImprintInPlace(
                body, [&](int32_t* r, std::vector<int32_t>* e) { return Occ_ImprintBody(body, copy, r, e); }, nullptr);
            Occ_Delete(copy);
            return ok;
        };
        const bool first = imprint(a, b);
        if (SheetRules().imprintOnly) {
            // Each body imprinted with the other and reported when its imprint succeeded.
            if (first) SolidSheet_HandOver(a, nullptr, false);
            // The second imprint runs even when the first failed, and its tool is a copy of a as
            // the first imprint left it. Success needs both.
            const bool second = imprint(b, a);
            if (second) SolidSheet_HandOver(b, nullptr, false);
            return first && second;
        }
        // Under this rule only a is imprinted, yet both bodies are reported, since the matching
        // may have rescaled b.
        if (first) {
            SolidSheet_HandOver(a, "Intersection Curve", false);
            SolidSheet_HandOver(b, "Intersection Curve", false);
        }
        return first;
    }
    std::vector<int32_t> curves;
    if (Occ_IntersectionCurves(a, b, &curves) != OCC_OK) return false;
    bool any = false;
    for (int32_t c : curves) {
        int32_t wire = 0;
        if (Occ_MakeWireBody(c, &wire) == OCC_OK) {
            Solid_SetScale(wire, s);
            SolidSheet_HandOver(wire, "Intersection Curve", false);
            any = true;
        }
        Occ_Delete(c);
    }
    return any;
}

// Curves projected onto a body and imprinted on it, or made new wire bodies of the projections.
// The caller's curves and edges are read, never changed.
SOLID_SHEET_EXPORT bool Solid_ProjectCurvesOntoFace(const int32_t* curves, int32_t body, int32_t count, uint8_t inPlace,
                                                    uint8_t alongVector, const double vec[3])
{
    if (curves == nullptr || count < 1 || Occ_Class(body) != OCC_CLASS_BODY) return false;
    if (SheetRules().imprintOnly) {
        // Under this rule the caller's two flags are overridden, so vec must then be valid
        // whatever alongVector says.
        if (count > SHEET_MAX_PROJECTED) return false;
        inPlace = 1;
        alongVector = 1;
    }
    if (alongVector && !SolidSheet_Finite(vec, 3)) return false;
    const double s = PositiveBodyScale(body);
    // The tolerance is 1e-4 in model lengths, converted to the body's own units: a factor of 10
    // gives 1e-5.
    const double tolerance = 1e-4 / s;
    std::vector<int32_t> copies;
    for (int32_t i = 0; i < count; ++i) {
        int32_t c = 0;
        double t0 = 0, t1 = 0;
        bool closed = false;
        // The zeros merely say that the span is not marked closed; the copy covers the curve's
        // whole interval anyway.
        if (!SolidSheet_Profile(curves[i], 0.0, 0.0, &c, &t0, &t1, &closed)) {
            SolidSheet_DeleteAll(copies);
            return false;
        }
        copies.push_back(c);
    }
    const double* along = alongVector ? vec : nullptr;
    bool ok = false;
    if (inPlace) {
        std::vector<int32_t> edges;
        ok = ImprintInPlace(
            body,
            [&](int32_t* r, std::vector<int32_t>* e) {
                return Occ_ImprintProjected(body, copies.data(), count, along, tolerance, r, e);
            },
            &edges);
        if (ok && !SheetRules().imprintOnly) {
            // ImprintInPlace has already closed its bracket, so splitting the rings, which changes
            // the body again, needs one of its own.
            SolidIds_Snapshot(body, 0);
            SolidSheet_SplitRings(body, edges);
            SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 1, &body);
            Solid_SetScale(body, s);
        }
        if (ok) SolidSheet_HandOver(body, nullptr, false);
    } else {
        int32_t copy = 0, result = 0;
        std::vector<int32_t> edges;
        if (Occ_Copy(body, &copy) == OCC_OK) {
            // The projection is imprinted on a copy, so the caller's body is not changed. The
            // wires have to be made before the clean-up, because the new edges belong to the
            // imprinted result.
            if (Occ_ImprintProjected(copy, copies.data(), count, along, tolerance, &result, &edges) == OCC_OK)
                ok = WiresOfEdges(edges, s, "Imprinted Curve");
            SolidSheet_DeleteAll({copy, result});
        }
    }
    SolidSheet_DeleteAll(copies);
    return ok;
}

// The section of a body with a plane imprinted on it, or made new wire bodies.
SOLID_SHEET_EXPORT bool Solid_CutSurfaceWithPlane(int32_t body, const double point[3], const double normal[3],
                                                  const double*, uint8_t inPlace)
{
    // Takes the section of a body with a plane given by point and normal. The unnamed pointer is
    // not read.
    if (Occ_Class(body) != OCC_CLASS_BODY || !SolidSheet_Finite(point, 3) || !SolidSheet_Finite(normal, 3))
        return false;
    if (SheetRules().imprintOnly && !inPlace) return false;
    const double s = PositiveBodyScale(body);
    // Divided by the body's own factor and not the model's, because the plane must match the
    // coordinates of this body: with factor 10 the point (50, 0, 20) becomes (5, 0, 2).
    const double p[3] = {point[0] / s, point[1] / s, point[2] / s};
    if (inPlace) {
        const bool ok = ImprintInPlace(
            body, [&](int32_t* r, std::vector<int32_t>* e) { return Occ_ImprintPlane(body, p, normal, r, e); },
            nullptr);
        // No new mark is set, so the body keeps the factor it had.
        if (ok) SolidSheet_HandOver(body, nullptr, false);
        return ok;
    }
    int32_t copy = 0, result = 0;
    std::vector<int32_t> edges;
    bool ok = false;
    if (Occ_Copy(body, &copy) == OCC_OK) {
        if (Occ_ImprintPlane(copy, p, normal, &result, &edges) == OCC_OK)
            ok = WiresOfEdges(edges, s, "Imprinted Curve");
        // Both handles go whether or not wires were made; result is still 0 if the imprint
        // produced nothing.
        SolidSheet_DeleteAll({copy, result});
    }
    return ok;
}
