// The first engine's curve operations on bodies: an edge split at a point and the curves of
// constant parameter on a face, imprinted or handed over as wire bodies.
#include <cmath>

#include "engines/common/solid_scales.h"
#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ.h"

namespace {
// How far a split point may lie from its edge (kernel units).
constexpr double PARA_SPLIT_TOLERANCE = 1e-6;

bool FinitePoint(const double* p)
{
    return p != nullptr && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}
}  // namespace

// Splits an edge at the point of it nearest xyz (model units, divided by the body's factor);
// the body changes in place inside the program-ID bracket and is reported again. A point off
// the edge is refused and the body stays as it was.
PARA_EXPORT bool Solid_SplitEdge(int32_t edge, const double xyz[3])
{
    if (!FinitePoint(xyz) || Occ_Class(edge) != OCC_CLASS_EDGE) return false;
    const int32_t body = Occ_OwningBody(edge);
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    const double s = Para_BodyScale(body);
    if (!(s > 0.0)) return false;
    const double p[3] = {xyz[0] / s, xyz[1] / s, xyz[2] / s};
    if (!Ps_SnapshotIds(body, 0)) return false;
    int32_t split = 0;
    const bool ok = Occ_SplitEdge(edge, p, PARA_SPLIT_TOLERANCE, &split) == OCC_OK && Occ_Adopt(body, split) == OCC_OK;
    if (!ok) {
        if (split != 0 && Occ_Class(split) == OCC_CLASS_BODY) Occ_Delete(split);
        Ps_ReconcileIds(1, &body);  // closes the bracket; nothing changed
        return false;
    }
    Ps_ReconcileIds(1, &body);
    if (std::fabs(s - 1.0) > 1e-8) Occ_AttrSetReal(body, OCC_ATTR_SC, s, true);
    return Solid_SaveBody(body, nullptr, 0);
}

// Curves of constant u and of constant v on a face over its parameter box (kernel parameters):
// imprinted on the face's body, or else handed over as named wire bodies. True when at least
// one curve was imprinted or handed over; what was done before a failure stays.
PARA_EXPORT bool Solid_MakeConstantParameterCurve(int32_t face, uint8_t doU, uint8_t doV, double u, double v,
                                                  uint8_t imprint)
{
    if (Occ_Class(face) != OCC_CLASS_FACE) return false;
    const int32_t body = Occ_OwningBody(face);
    const int32_t type = Occ_BodyType(body);
    if (type != OCC_BODY_SOLID && type != OCC_BODY_SHEET) return false;
    const double s = Para_BodyScale(body);
    const bool scaled = std::fabs(s - 1.0) > 1e-8;
    struct Iso {
        bool on, constantU;
        double value;
        const char* name;
        int32_t curve;
    } isos[2] = {{doU != 0, true, u, "Constant U-Curve", 0}, {doV != 0, false, v, "Constant V-Curve", 0}};
    // Both curves first: an imprint splits the face.
    for (Iso& iso : isos)
        if (iso.on && Occ_FaceIsoCurve(face, iso.constantU, iso.value, &iso.curve) != OCC_OK) iso.curve = 0;
    bool any = false, failed = false;
    for (Iso& iso : isos) {
        if (!iso.on) continue;
        if (iso.curve == 0 || failed) {
            failed = true;
            continue;
        }
        if (imprint) {
            if (!Ps_SnapshotIds(body, 0)) {
                failed = true;
            } else {
                int32_t result = 0;
                const bool ok =
                    Occ_ImprintCurve(body, iso.curve, &result) == OCC_OK && Occ_Adopt(body, result) == OCC_OK;
                if (!ok && result != 0 && Occ_Class(result) == OCC_CLASS_BODY) Occ_Delete(result);
                Ps_ReconcileIds(1, &body);
                if (ok) {
                    if (scaled) Occ_AttrSetReal(body, OCC_ATTR_SC, s, true);
                    any = Solid_SaveBody(body, nullptr, 0) || any;
                } else {
                    failed = true;
                }
            }
        } else {
            int32_t wire = 0;
            if (Occ_MakeWireBody(iso.curve, &wire) == OCC_OK) {
                if (scaled) Occ_AttrSetReal(wire, OCC_ATTR_SC, s, true);
                any = Solid_SaveBody(wire, iso.name, 0) || any;
            } else {
                failed = true;
            }
        }
    }
    for (Iso& iso : isos)
        if (iso.curve != 0) Occ_Delete(iso.curve);
    return any;
}
