// Slicing solids by one plane: each body's cutting sheet is sized and placed by its box so that it
// spans the body wherever the plane was defined.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/group_codes.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/selection_args.h"
#include "solids/solid_cmd.h"

namespace {

typedef bool (*BoxFn)(int32_t, double*);
typedef bool (*CutFn)(int32_t, const double*, const double*, const double*, double);

// matching: the engine's matching cut in the current engine, which is not switched per solid.
bool SliceWith(bool matching, const int32_t* solids, int32_t count, const double origin[3], const double normal[3],
               const double axis[3])
{
    const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (solids == nullptr || count <= 0 || !(len > 1e-12) || !std::isfinite(len)) return false;
    const double n[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        SolidRecord r;
        int32_t key = solids[i];
        if (Id_IsNone(key) || !Db_Read(key, &r) || r.bodyHandle == 0) continue;
        // A body of the other engine is never handed to the current one.
        if (matching && !Kernel_IsCurrent(r.engineIndex)) continue;
        if (!matching) Kernel_Select(r.engineIndex);
        const int32_t engine = Kernel_Selected();
        auto box = reinterpret_cast<BoxFn>(Kernel_EngineEntry(engine, SOLID_ORD_BODY_BOX));
        auto scaleOf = reinterpret_cast<SolidFindScaleFn>(Kernel_EngineEntry(engine, SOLID_ORD_FIND_SCALE));
        auto cut = reinterpret_cast<CutFn>(Kernel_EngineEntry(engine, matching ? SOLID_ORD_CUT_SOLID_WITH_PLANE_LOCAL
                                                                               : SOLID_ORD_CUT_SOLID_WITH_PLANE));
        double b[6];
        if (box == nullptr || cut == nullptr || !box(r.bodyHandle, b)) break;  // no box: the command ends
        double scale = scaleOf != nullptr ? scaleOf(r.bodyHandle, SOLID_SCALE_BODY) : 1.0;
        if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
        const double size = std::hypot(b[3] - b[0], b[4] - b[1], b[5] - b[2]) * scale;
        double centre[3], along = 0.0;
        for (int a = 0; a < 3; ++a) {
            centre[a] = (b[a] + b[a + 3]) / 2 * scale;
            along += (centre[a] - origin[a]) * n[a];
        }
        // Where the line through the centre along the normal meets the plane.
        double point[3];
        for (int a = 0; a < 3; ++a) point[a] = centre[a] - along * n[a];
        if (cut(r.bodyHandle, point, n, axis, size)) changed = true;
    }
    if (changed) Display_Regenerate();
    return changed;
}

}  // namespace

bool Kernel_SliceSolids(const int32_t* solids, int32_t count, const double origin[3], const double normal[3],
                        const double axis[3])
{
    return SliceWith(false, solids, count, origin, normal, axis);
}
bool Kernel_SliceSolidsMatching(const int32_t* solids, int32_t count, const double origin[3], const double normal[3],
                                const double axis[3])
{
    return SliceWith(true, solids, count, origin, normal, axis);
}