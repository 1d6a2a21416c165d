// The second engine's rules for primitives, Booleans, cuts, sweeps and transforms, and its
// extrusion of a sheet body's face into a solid and its face embedding.
#include "engines/acisengine/acis_internal.h"
#include "engines/common/solid_prims.h"

#include <cmath>

#include "platform/occ/occ.h"

extern const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES;
const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES = SOLID_PRIMS_SECOND_ENGINE;

// The vector in kernel units; the sheet body becomes the solid in place and keeps its scale mark.
ACIS_EXPORT bool Solid_ExtrudeFaceIntoSolid(const double v[3], int32_t body)
{
    return Acis_Guard(false, [&] { return SolidPrims_Extrude(body, v); });
}

// Embeds the region of one face into its own body, so that the body is divided along the region's
// outline. Modes 0 and 1 sweep the face's sheet along dir times dist (allCurves 0: the outline
// with the holes filled); mode 2 thickens the sheet, holes kept, by dist. Lengths come in model
// units and go to the kernel divided by the body's scale. The tool is set into the body by the
// embedding Boolean.
ACIS_EXPORT bool Solid_FaceSplit(int32_t face, const double dir[3], double dist, int32_t allCurves, int32_t mode)
{
    return Acis_Guard(false, [&] {
        if (mode < 0 || mode > 2 || !std::isfinite(dist) || dist == 0.0) return false;
        if (Occ_Class(face) != OCC_CLASS_FACE) return false;
        const int32_t body = Occ_OwningBody(face);
        if (body == 0) return false;
        const double s = SolidPrims_ScaleOf(body);
        int32_t sheet = 0;
        if (Occ_FaceToSheet(face, mode != 2 && allCurves == 0, &sheet) != OCC_OK) return false;
        Occ_AttrStrip(sheet, OCC_ATTR_ID);
        int32_t tool = 0, rc = OCC_FAILED;
        if (mode == 2) {
            rc = Occ_Thicken(sheet, dist / s, &tool);
        } else if (dir != nullptr && std::isfinite(dir[0]) && std::isfinite(dir[1]) && std::isfinite(dir[2])) {
            const double v[3] = {dir[0] * dist / s, dir[1] * dist / s, dir[2] * dist / s};
            rc = Occ_Extrude(sheet, v, &tool);
        }
        Occ_Delete(sheet);
        if (rc != OCC_OK) return false;
        Occ_AttrStrip(tool, OCC_ATTR_ID);
        Occ_AttrSetReal(tool, OCC_ATTR_SC, s, true);
        const bool ok = SolidPrims_Boolean(SOLID_ENGINE_PRIMS_RULES, body, tool, SOLID_BOOL_EMBED);
        if (!ok && Occ_Class(tool) == OCC_CLASS_BODY) Occ_Delete(tool);
        return ok;
    });
}
