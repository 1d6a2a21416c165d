/*
 * Measures and projects by handing kernel-unit requests to the kit and converting the answers with
 * the owning body's scale factor. Lengths take the factor once, areas twice and volumes three
 * times; projections divide the given point by it first and multiply the foot afterwards. The box
 * and the face-curve intersection stay in kernel units. The functions share no state, and the rule
 * table passed in selects the engine's variant. Failure is a zero measure or a false result, and
 * the intersection also uses up the curve it is given.
 */
#include "engines/common/solid_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engines/common/solid_eval.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"
#include "platform/occ/occ_measure.h"

namespace {

// Keeps NaN and infinite coordinates away from the kit's searches.
bool Finite3(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void ScaleVector(const double in[3], double s, double out[3])
{
    for (int32_t i = 0; i < 3; ++i) out[i] = in[i] * s;
}

}  // namespace

// Measured over the curve fractions 0 to 1. A kernel length of 0.25 at scale 1000 gives 250.
double SolidMeasure_LengthCurve(int32_t edge)
{
    double l = 0;
    if (!Occ_CurveLength(edge, 0.0, 1.0, &l)) return SOLID_LENGTH_FAILED;
    return std::fabs(l * SolidEval_Scale(edge));
}

double SolidMeasure_PartialLengthCurve(const SolidMeasureRules& r, int32_t edge, double f0, double f1)
{
    if (!r.partialAnyOrder && f0 > f1) return 0.0;
    double l = 0;
    if (!Occ_CurveLength(edge, f0, f1, &l)) return 0.0;
    // The absolute value makes the result non-negative whichever way round the fractions came.
    return std::fabs(l * SolidEval_Scale(edge));
}

double SolidMeasure_AreaFace(int32_t entity, uint8_t)
{
    // One accuracy serves both requests: the fine one costs little with the kit's integration.
    const int32_t cls = Occ_Class(entity);
    if (cls != OCC_CLASS_FACE && cls != OCC_CLASS_BODY) return 0.0;
    OccMassProps p;
    if (!Occ_MassProps(entity, 2, &p)) return 0.0;
    const double s = SolidEval_Scale(entity);
    // Area grows with the square of the scale: 2 kernel units at scale 10 give 200.
    return p.amount * s * s;
}

bool SolidMeasure_MassProp(const SolidMeasureRules& r, int32_t entity, double* amount, double cog[3], double inertia[9],
                           double* periphery)
{
    const double s = SolidEval_Scale(entity);
    const double s2 = s * s, s3 = s2 * s;
    OccMassProps p, area;
    if (Occ_Class(entity) == OCC_CLASS_FACE) {
        double n[3];
        // The normal only serves the planarity call; its value is not used.
        if (!r.massPropFaces || !Occ_FacePlanar(entity, n) || !Occ_MassProps(entity, 2, &p)) return false;
        *amount = 0.0;
        ScaleVector(p.centre, s, cog);
        for (int32_t i = 0; i < 9; ++i) inertia[i] = 0.0;
        *periphery = p.amount * s2;
        return true;
    }
    const int32_t type = Occ_BodyType(entity);
    // Results collect in locals and are written after the last kit call has succeeded, so a
    // refusal leaves the caller's values untouched.
    double volume = 0.0, surface = 0.0, power = 0.0;
    if (type == OCC_BODY_SOLID) {
        // An open body would report a zero or partial volume as if it were whole.
        if (Occ_HasFreeEdge(entity) || !Occ_MassProps(entity, 3, &p) || !Occ_MassProps(entity, 2, &area)) return false;
        volume = p.amount * s3;
        surface = area.amount * s2;
        // Inertia is the measured amount times a length squared, so its power of the scale is two
        // above the amount's: 5 for a volume, 4 for an area, 3 for a length. At scale 10 the
        // factors are 100000, 10000 and 1000.
        power = s2 * s3;
    } else if (type == OCC_BODY_SHEET) {
        if (!Occ_MassProps(entity, 2, &p)) return false;
        surface = p.amount * s2;
        power = s2 * s2;
    } else if (type == OCC_BODY_WIRE) {
        if (!Occ_MassProps(entity, 1, &p)) return false;
        power = s3;
    } else {
        return false;
    }
    *amount = volume;
    *periphery = surface;
    ScaleVector(p.centre, s, cog);
    for (int32_t i = 0; i < 9; ++i) inertia[i] = p.inertia[i] * power;
    return true;
}

bool SolidMeasure_BodyBox(int32_t entity, double box[6]) { return Occ_Box(entity, box); }

bool SolidMeasure_ProjectOntoSurfaces(int32_t n, const int32_t* faces, const double xyz[3], double out[3])
{
    if (n < 1 || faces == nullptr || !Finite3(xyz)) return false;
    for (int32_t k = 0; k < n; ++k)
        if (Occ_Class(faces[k]) != OCC_CLASS_FACE) return false;
    // The first face's scale serves the whole list, so the faces must belong to bodies of one
    // scale. It must not be zero, since the point is divided by it.
    const double s = SolidEval_Scale(faces[0]);
    double p[3], q[3];
    ScaleVector(xyz, 1.0 / s, p);
    if (!Occ_NearestPoint(faces, n, p, q, nullptr)) return false;
    ScaleVector(q, s, out);
    return true;
}

bool SolidMeasure_ProjectOntoSolid(const SolidMeasureRules& r, int32_t body, const double xyz[3], double out[3])
{
    if (Occ_Class(body) != OCC_CLASS_BODY || !Finite3(xyz)) return false;
    if (r.solidByFaces) {
        std::vector<int32_t> faces;
        // A body without faces, such as a wire, is refused here, while the search on the body
        // below leaves that decision to the kit.
        if (Occ_Parts(body, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) return false;
        return SolidMeasure_ProjectOntoSurfaces(static_cast<int32_t>(faces.size()), faces.data(), xyz, out);
    }
    const double s = SolidEval_Scale(body);
    double p[3], q[3];
    ScaleVector(xyz, 1.0 / s, p);
    if (!Occ_NearestPoint(&body, 1, p, q, nullptr)) return false;
    ScaleVector(q, s, out);
    return true;
}

bool SolidMeasure_ProjectOntoCurve(const SolidMeasureRules& r, int32_t edge, const double xyz[3], double out[3])
{
    if (Occ_Class(edge) != OCC_CLASS_EDGE || !Finite3(xyz)) return false;
    const double s = SolidEval_Scale(edge);
    double p[3], q[3];
    ScaleVector(xyz, 1.0 / s, p);
    if (r.curveFootUnclipped) {
        // The nearest parameter is evaluated on the curve to get the point; the period is not
        // needed here.
        double t = 0, period = 0;
        if (!Occ_EdgeNearest(edge, p, &t, &period) || !Occ_EdgeCurveEval(edge, t, q, nullptr)) return false;
    } else {
        // The shape search's answer, unless the edge's own curve has a nearer point (the search
        // keeps an absolute tolerance that on a small body can make it answer an end).
        double gap = 0, foot[3], footGap = 0;
        const bool found = Occ_NearestPoint(&edge, 1, p, q, &gap);
        const bool own = Occ_EdgeFoot(edge, p, foot, &footGap);
        if (!found && !own) return false;
        // On equal gaps the search's answer stays. With gaps of 0.002 for the search and 0.0005
        // for the foot, the foot replaces it.
        if (own && (!found || footGap < gap)) std::copy(foot, foot + 3, q);
    }
    ScaleVector(q, s, out);
    return true;
}

bool SolidMeasure_FaceCurveIntersect(const SolidMeasureRules& r, int32_t face, int32_t curve, const double interval[2],
                                     const double ref[3], double out[3])
{
    // Refusing here leaves the curve alive and still the caller's; past this line it is used up
    // even when no point is found.
    if (Occ_Class(face) != OCC_CLASS_FACE || Occ_OwningBody(face) == 0) return false;
    std::vector<double> points;
    double range[2] = {0.0, 0.0};
    bool known = interval != nullptr;
    if (known) range[0] = interval[0], range[1] = interval[1];
    // The curve's own interval replaces the given one, so a null interval is accepted under this
    // rule; without the rule it means no result. It has to be read before the curve is deleted
    // below.
    if (r.faceCurveWhole) known = Occ_CurveInterval(curve, &range[0], &range[1]) == OCC_OK;
    const bool done =
        known && ref != nullptr && Finite3(ref) && Occ_FaceCurveIntersect(face, curve, range[0], range[1], &points);
    // The curve goes in every case once the face is known.
    if (Occ_Class(curve) == OCC_CLASS_CURVE) {
        Occ_Delete(curve);
    } else if (Occ_Class(curve) == OCC_CLASS_EDGE) {
        const int32_t wire = Occ_OwningBody(curve);
        // Only a wire body goes with its edge; an edge of a solid or sheet body is left alone.
        if (wire != 0 && Occ_BodyType(wire) == OCC_BODY_WIRE) Occ_Delete(wire);
    }
    if (!done || points.empty()) return false;
    double best = 9.99e30;
    size_t at = 0;
    // Points lie as consecutive x, y, z triples. Distances 5, 2, 2 select the second point, at
    // index 3, because an equal distance does not replace the best.
    for (size_t i = 0; i < points.size(); i += 3) {
        const double d = std::hypot(points[i] - ref[0], points[i + 1] - ref[1], points[i + 2] - ref[2]);
        if (d < best) best = d, at = i;
    }
    for (int32_t k = 0; k < 3; ++k) out[k] = points[at + k];
    return true;
}
