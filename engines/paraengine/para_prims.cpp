// The first engine's rules for primitives, Booleans, cuts, sweeps and transforms, and its own
// entries beside them: a face as a sheet body, body cleanup, trimming a sheet to a solid and
// embedding a face into its body.
#include <cmath>
#include <exception>
#include <vector>

#include "engines/common/solid_ids.h"
#include "engines/common/solid_prims.h"
#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ.h"

extern "C" bool Solid_SaveBody(int32_t body, const char* title, int32_t idOffset);
extern const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES;
const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES = SOLID_PRIMS_FIRST_ENGINE;

namespace {

constexpr const char* PARA_TRIM_TITLE = "Sheet/Solid Intersect";

// In the bracket on the body alone: the body takes over what step makes of it.
template <class F> bool InBracket(int32_t body, F step)
{
    Ps_SnapshotIds(body, 0);
    int32_t result = 0;
    const bool ok = step(&result) == OCC_OK && Occ_Adopt(body, result) == OCC_OK;
    if (!ok && result != 0) Occ_Delete(result);
    Ps_ReconcileIds(0, nullptr);
    return ok;
}

}  // namespace

PARA_EXPORT bool Solid_ConvertFaceToBody(int32_t face, int32_t* sheet)
{
    return SolidPrims_Guarded([&] {
        if (sheet == nullptr) return false;
        int32_t made = 0;
        if (Occ_FaceToSheet(face, false, &made) != OCC_OK) return false;
        Occ_AttrStrip(made, OCC_ATTR_ID);
        const double scale = SolidPrims_ScaleOf(face);
        if (scale != 1.0) Occ_AttrSetReal(made, OCC_ATTR_SC, scale, true);
        *sheet = made;
        return true;
    });
}

// Only the simplification decides; the redundant topology and the seams follow it.
PARA_EXPORT bool Solid_CleanupBody(int32_t body)
{
    return SolidPrims_Guarded([&] {
        if (Occ_Class(body) != OCC_CLASS_BODY) return false;
        InBracket(body, [&](int32_t* r) { return Occ_Cleanup(body, r); });
        int32_t warnings = 0;
        InBracket(body, [&](int32_t* r) { return Occ_SplitClosedFaces(body, r, &warnings); });
        return Solid_SaveBody(body, nullptr, 0);
    });
}

// The sheet keeps the part of it inside the solid; pieces beyond the first become new bodies. A
// sheet wholly outside the solid is left as it was.
PARA_EXPORT bool Solid_SheetSolidIntersect(int32_t sheet, int32_t solid)
{
    return SolidPrims_Guarded([&] {
        if (Occ_BodyType(sheet) != OCC_BODY_SHEET || Occ_BodyType(solid) != OCC_BODY_SOLID) return false;
        const double ss = SolidPrims_ScaleOf(sheet), sv = SolidPrims_ScaleOf(solid);
        int32_t copy = 0;
        if (Occ_Copy(solid, &copy) != OCC_OK) return false;
        Occ_AttrStrip(copy, OCC_ATTR_ID);
        if (std::fabs(ss - sv) > 1e-8) {
            const double f = ss / sv;
            const double m[12] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, f, 0};
            if (!InBracket(sheet, [&](int32_t* r) { return Occ_Transform(sheet, m, r); })) {
                Occ_Delete(copy);
                return false;
            }
        }
        int32_t trimmed = 0;
        const int32_t rc = Occ_Boolean(sheet, copy, OCC_BOOL_INTERSECT, SOLID_BOOLEAN_FUZZY, &trimmed);
        double gap = 0.0;
        const bool apart = rc != OCC_OK && Occ_Distance(sheet, copy, &gap) == OCC_OK && gap > SOLID_CLASH_DISTANCE;
        Occ_Delete(copy);
        if (rc != OCC_OK) return apart;
        std::vector<int32_t> pieces;
        if (Occ_Lumps(trimmed, &pieces) == OCC_OK && pieces.size() > 1) {
            Occ_Delete(trimmed);
        } else {
            pieces.assign(1, trimmed);
        }
        for (size_t i = 1; i < pieces.size(); ++i) Occ_AttrStrip(pieces[i], OCC_ATTR_ID);
        Ps_SnapshotIds(sheet, 0);
        const bool adopted = Occ_Adopt(sheet, pieces[0]) == OCC_OK;
        pieces[0] = sheet;
        Ps_ReconcileIds(static_cast<int32_t>(pieces.size()), pieces.data());
        if (!adopted) return false;
        for (int32_t p : pieces) {
            Occ_AttrSetReal(p, OCC_ATTR_SC, sv, true);
            SolidPrims_Report(p, PARA_TRIM_TITLE);
        }
        return true;
    });
}

// Modes: 0 sweep a planar face along dir, thicken any other; 1 sweep; 2 thicken. all_curves 0
// embeds the face's outline only. The tool is set into the body by the embedding Boolean.
PARA_EXPORT bool Solid_FaceSplit(int32_t face, const double dir[3], double dist, int32_t allCurves, int32_t mode)
{
    return SolidPrims_Guarded([&] {
        if (Occ_Class(face) != OCC_CLASS_FACE || !std::isfinite(dist) || dist == 0.0) return false;
        const int32_t body = Occ_OwningBody(face);
        if (body == 0) return false;
        const double s = SolidPrims_ScaleOf(body);
        int32_t sheet = 0;
        if (Occ_FaceToSheet(face, allCurves == 0, &sheet) != OCC_OK) return false;
        Occ_AttrStrip(sheet, OCC_ATTR_ID);
        const bool sweep = mode == 1 || (mode == 0 && Occ_FaceSurfaceKind(face) == 1);
        int32_t tool = 0;
        int32_t rc = OCC_FAILED;
        if (sweep) {
            if (dir != nullptr) {
                const double v[3] = {dir[0] * dist / s, dir[1] * dist / s, dir[2] * dist / s};
                rc = Occ_Extrude(sheet, v, &tool);
            }
        } else {
            rc = Occ_Thicken(sheet, dist / s, &tool);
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
