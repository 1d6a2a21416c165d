// This engine's sheet rules and its trimmed face: a plane face cut along loops of edges, the
// region they bound kept as a sheet body that the caller titles and reports.
#include <vector>

#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_sheets.h"
#include "platform/kernel/kernel.h"

extern "C" int32_t Solid_SetScale(int32_t body, double scale);

extern const SolidSheetRules SOLID_ENGINE_SHEET_RULES = {
    /*extrudedTitle*/ "Extrude Surface", /*planeFromNormal*/ true, /*closedInHalves*/ false,
    /*sphereScaled*/ true, /*sphereEnclosed*/ true, /*imprintOnly*/ true};

// Only a face on a plane is trimmed; any other surface gives false, which callers report.
ACIS_EXPORT bool Solid_MakeTrimmedFace(const TrimmedFaceRecord* record, int32_t* body, int32_t* face, double) {
    if (record == nullptr || body == nullptr || face == nullptr) return false;
    if (Kn_Class(record->face) != KN_CLASS_FACE || Kn_FaceSurfaceKind(record->face) != 1) return false;
    std::vector<int32_t> curves, loopOf;
    if (!SolidSheet_Loops(record->outerLoops, record->innerLoops, record->curveCount, record->curves, &curves, &loopOf))
        return false;
    int32_t sheet = 0;
    if (Kn_MakeBoundedSheet(record->face, curves.data(), loopOf.data(), static_cast<int32_t>(curves.size()), 1e-6,
                            &sheet) != KN_OK)
        return false;
    std::vector<int32_t> faces;
    if (Kn_Parts(sheet, KN_CLASS_FACE, &faces) != KN_OK || faces.empty()) {
        Kn_Delete(sheet);
        return false;
    }
    Solid_SetScale(sheet, SolidSheet_ModelScale());
    *body = sheet;
    *face = faces[0];
    return true;
}
