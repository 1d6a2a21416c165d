// This engine's sheet rules, its trimmed face (a plane face cut along loops of edges, the region
// they bound kept), the sheet covering a loop of edges and the sheet of one face's copy; the
// caller titles and reports these sheets.
#include <vector>

#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_sheets.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"

extern "C" int32_t Solid_SetScale(int32_t body, double scale);

extern const SolidSheetRules SOLID_ENGINE_SHEET_RULES = {
    /*extrudedTitle*/ "Extrude Surface",
    /*planeFromNormal*/ true,
    /*closedInHalves*/ false,
    /*sphereScaled*/ true,
    /*sphereEnclosed*/ true,
    /*imprintOnly*/ true};

// Only a face on a plane is trimmed; any other surface gives false, which callers report.
ACIS_EXPORT bool Solid_MakeTrimmedFace(const TrimmedFaceRecord* record, int32_t* body, int32_t* face, double)
{
    if (record == nullptr || body == nullptr || face == nullptr) return false;
    if (Occ_Class(record->face) != OCC_CLASS_FACE || Occ_FaceSurfaceKind(record->face) != 1) return false;
    std::vector<int32_t> curves, loopOf;
    if (!SolidSheet_Loops(record->outerLoops, record->innerLoops, record->curveCount, record->curves, &curves, &loopOf))
        return false;
    // The curves cut the face: a curve that leaves it divides nothing.
    for (int32_t c : curves) {
        double t0 = 0, t1 = 0;
        if (Occ_CurveInterval(c, &t0, &t1) != OCC_OK) return false;
        for (int k = 0; k <= 4; ++k) {
            double xyz[3], uv[2];
            if (Occ_CurveEval(c, t0 + (t1 - t0) * k / 4, xyz) != OCC_OK || !Occ_SurfaceProject(record->face, xyz, uv) ||
                !Occ_FaceContains(record->face, uv[0], uv[1]))
                return false;
        }
    }
    int32_t sheet = 0;
    if (Occ_MakeBoundedSheet(record->face, curves.data(), loopOf.data(), static_cast<int32_t>(curves.size()), 1e-6,
                             &sheet) != OCC_OK)
        return false;
    std::vector<int32_t> faces;
    if (Occ_Parts(sheet, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) {
        Occ_Delete(sheet);
        return false;
    }
    Solid_SetScale(sheet, SolidSheet_ModelScale());
    *body = sheet;
    *face = faces[0];
    return true;
}

// A sheet over a loop of up to four edges on a surface of the kernel's choice, marked with the
// model's scale; the caller titles and reports it. The caller's edges are read, never used in it.
ACIS_EXPORT bool Solid_MakeBestFitFace(const TrimmedFaceRecord* record, int32_t* body, int32_t* face, double, int32_t,
                                       int32_t)
{
    if (record == nullptr || body == nullptr || face == nullptr || record->curves == nullptr) return false;
    // Loops of more than four curves are refused rather than cut short.
    if (record->curveCount < 1 || record->curveCount > 4 || record->curves[0].curve == 0) return false;
    std::vector<int32_t> curves;
    for (int32_t i = 0; i < record->curveCount; ++i)
        if (record->curves[i].curve != 0) curves.push_back(record->curves[i].curve);
    int32_t sheet = 0;
    if (Occ_MakeCoveredSheet(curves.data(), static_cast<int32_t>(curves.size()), 1e-6, &sheet) != OCC_OK) return false;
    std::vector<int32_t> faces;
    if (Occ_Parts(sheet, OCC_CLASS_FACE, &faces) != OCC_OK || faces.empty()) {
        Occ_Delete(sheet);
        return false;
    }
    Solid_SetScale(sheet, SolidSheet_ModelScale());
    *body = sheet;
    *face = faces[0];
    return true;
}

// A sheet of a copy of one face, without the program's attributes, with the scale of the face's
// body, faceted; not reported as a solid (the caller does that when it keeps it).
ACIS_EXPORT bool Solid_ConvertFaceToBody(int32_t face, int32_t* body)
{
    if (body == nullptr || Occ_Class(face) != OCC_CLASS_FACE) return false;
    double s = 1.0;
    if (!Occ_AttrGetReal(Occ_OwningBody(face), OCC_ATTR_SC, &s) || !(s > 0.0)) s = 1.0;
    int32_t sheet = 0;
    if (Occ_SheetOfFaces(&face, 1, &sheet) != OCC_OK) return false;
    int32_t clean = 0;
    if (Occ_Cleanup(sheet, &clean) == OCC_OK && Occ_Adopt(sheet, clean) != OCC_OK) Occ_Delete(clean);
    for (int32_t a = 0; a < OCC_ATTR_COUNT; ++a) Occ_AttrStrip(sheet, static_cast<OccAttr>(a));
    Solid_SetScale(sheet, s);
    SolidSheet_Facet(sheet);
    *body = sheet;
    return true;
}
