// In-place moves of solid bodies through their engines.
#include "solids/binding/solid_move.h"

#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"

namespace {

// Moves or turns listed solids inside their engines. Each public call checks its numbers first,
// then hands EachSolid a small function that calls one engine entry. EachSolid walks the ID list,
// makes each solid's engine current, finds the body's scale, runs that function, and then saves
// and facets the body.
typedef bool (*TranslateFn)(int32_t, const double*);
typedef bool (*RotateFn)(int32_t, const double*, const double*, double);

template <class F> F EngineEntry(int32_t engine, int32_t ordinal)
{
    return reinterpret_cast<F>(Kernel_EngineEntry(engine, ordinal));
}

// Runs move(engine, body, scale) on each listed solid whose engine loads, then saves the body
// again under its own title and facets it.
template <class Move> bool EachSolid(int32_t list, Move move)
{
    bool moved = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        SolidRecord r;
        int32_t key = id;
        if (!Db_Read(key, &r) || r.bodyHandle == 0) continue;
        const int32_t engine = r.engineIndex;
        Kernel_Select(engine);
        // An engine that cannot be made ready ends the whole walk; the result still tells whether
        // earlier bodies moved.
        if (!Kernel_Ensure(true)) return moved;
        auto scaleOf = EngineEntry<SolidFindScaleFn>(engine, SOLID_ORD_FIND_SCALE);
        double s = scaleOf != nullptr ? scaleOf(r.bodyHandle, SOLID_SCALE_BODY) : 1.0;
        // A scale that is zero, negative, infinite or NaN becomes 1, because the functions passed
        // in divide by it.
        if (!(s > 0.0) || !std::isfinite(s)) s = 1.0;
        if (!move(engine, r.bodyHandle, s)) continue;
        // One byte longer than the record's field and zeroed, so a title that fills the field
        // still ends in a null.
        char title[sizeof r.title + 1] = {};
        for (size_t k = 0; k < sizeof r.title && r.title[k] != '\0'; ++k) title[k] = r.title[k];
        auto save = EngineEntry<SolidSaveBodyFn>(engine, SOLID_ORD_SAVE_BODY);
        if (save == nullptr || !save(r.bodyHandle, title, 0)) continue;
        Kernel_FacetBody(engine, r.bodyHandle);
        moved = true;
    }
    return moved;
}

}  // namespace

bool Kernel_TranslateSolid(int32_t list, double dx, double dy, double dz, double length)
{
    const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(n > 0.0) || !std::isfinite(n) || !std::isfinite(length)) return false;
    return EachSolid(list, [&](int32_t engine, int32_t body, double s) {
        // Unit direction times length, brought to the body's own scale: direction (0, 0, 2),
        // length 10 and scale 0.5 give (0, 0, 20).
        const double v[3] = {dx / n * length / s, dy / n * length / s, dz / n * length / s};
        auto move = EngineEntry<TranslateFn>(engine, SOLID_ORD_TRANSLATE_BODY);
        return move != nullptr && move(body, v);
    });
}

bool Kernel_RotateSolid(int32_t list, const double base[3], const double axis[3], double angle)
{
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (!(n > 0.0) || !std::isfinite(n) || !std::isfinite(angle)) return false;
    return EachSolid(list, [&](int32_t engine, int32_t body, double s) {
        // Only the base point is a position and takes the scale: base x 10 at scale 2 becomes 5.
        // The axis is a pure direction and is just normalised.
        const double b[3] = {base[0] / s, base[1] / s, base[2] / s};
        const double a[3] = {axis[0] / n, axis[1] / n, axis[2] / n};
        auto turn = EngineEntry<RotateFn>(engine, SOLID_ORD_ROTATE_BODY);
        return turn != nullptr && turn(body, b, a, angle);
    });
}
