// This engine's curve rules: whole knot ranges; every curve reported over 0 to 1; straight edges
// for lines; arcs by centre and points; at most 109 control points, no re-fit; and its imprint
// of constant-parameter curves.
#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_curves.h"
#include "engines/common/solid_scales.h"
#include "platform/occ/occ.h"

extern const SolidCurveRules SOLID_ENGINE_CURVE_RULES = {
    /*readsRange*/ false,
    /*unitInterval*/ true, /*straightLine*/ true, /*maxPoles*/ 109, /*refitLarger*/ false,
    /*dimFromFlag*/ true,  /*arcFromPoints*/ true};

// Imprints the face's iso curves on its body: the first flag asks for the curve along which u
// runs (at the given v), the second for the one along which v runs (at the given u). The body is
// reported after each imprint; true when any imprint succeeded. Nothing without the imprint flag.
ACIS_EXPORT bool Solid_MakeConstantParameterCurve(int32_t face, uint8_t uIso, uint8_t vIso, double u, double v,
                                                  uint8_t imprint)
{
    if (!imprint || Occ_Class(face) != OCC_CLASS_FACE) return false;
    const int32_t body = Occ_OwningBody(face);
    if (Occ_Class(body) != OCC_CLASS_BODY) return false;
    int32_t curves[2] = {0, 0};
    if (uIso && Occ_FaceIsoCurve(face, false, v, &curves[0]) != OCC_OK) curves[0] = 0;
    if (vIso && Occ_FaceIsoCurve(face, true, u, &curves[1]) != OCC_OK) curves[1] = 0;
    bool any = false;
    for (int32_t c : curves) {
        if (c == 0) continue;  // a failed query skips its direction
        Acis_SnapshotEntityIds(body, 0);
        int32_t result = 0;
        const bool ok = Occ_ImprintCurve(body, c, &result) == OCC_OK && Occ_Adopt(body, result) == OCC_OK;
        if (!ok && result != 0 && Occ_Class(result) == OCC_CLASS_BODY) Occ_Delete(result);
        Acis_RestoreEntityIds();
        if (ok) any = Solid_SaveBody(body, nullptr, 0) || any;
        Occ_Delete(c);
    }
    return any;
}
