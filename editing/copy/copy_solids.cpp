// Body copies: each listed solid's body is copied in its engine, the copy moved with every point
// and length divided by the body's own scale factor, given that factor, saved as a new solid
// (its records come back through the record callback) and faceted.
#include "editing/copy/copy_solids.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "mesh/mesh_attributes.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"

namespace {

// The signatures that engine entries are cast to. Nothing checks the cast, so parameters, return
// type and calling convention must match the entry behind the ordinal used with each.
typedef bool (*TranslateFn)(int32_t, const double*);
typedef bool (*RotateFn)(int32_t, const double*, const double*, double);
typedef bool (*ReflectFn)(int32_t, const double*, double*);
typedef bool (*ScaleFn)(int32_t, const double*, double);
typedef int32_t (*BodyUsingFn)(int32_t);
typedef bool (*ListFn)(int32_t, int32_t*, int32_t**);

constexpr int32_t COPY_MODE_NEW_IDS = 1;

// Type and ordinal are paired only by the caller. Each result is tested for null before it is
// called, because an engine may lack an entry.
template <class F> F Entry(int32_t engine, int32_t ordinal)
{
    return reinterpret_cast<F>(Kernel_EngineEntry(engine, ordinal));
}

// A missing entry and a zero, negative, infinite or NaN answer all give 1.0, so callers can divide
// by the result without a test of their own.
double BodyScale(int32_t engine, int32_t body)
{
    auto scaleOf = Entry<SolidFindScaleFn>(engine, SOLID_ORD_FIND_SCALE);
    const double s = scaleOf != nullptr ? scaleOf(body, SOLID_SCALE_BODY) : 1.0;
    return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

// The move a worker applies to a copy (points and lengths already divided by the body's scale).
struct BodyMove {
    int32_t kind;  // 0 translate, 1 rotate (+ translate), 2 reflect, 3 scale
    double point[3];
    double vector[3];  // translation, rotation axis (unit) or plane normal (unit)
    // Unlike points and lengths, the angle and the factor below do not depend on the body's scale
    // and are stored undivided.
    double angle;
    double distance;  // along the rotation axis
    double factor;
};

// Model units to body units: with s = 2, a point at x = 10 becomes x = 5. s must not be zero,
// which BodyScale ensures.
void Divide(const double in[3], double s, double out[3])
{
    for (int a = 0; a < 3; ++a) out[a] = in[a] / s;
}

// The engine calls' results are trusted, as the solid's records come from the save that follows;
// a missing entry leaves the copy where it is.
void ApplyMove(int32_t engine, int32_t body, const BodyMove& m)
{
    switch (m.kind) {
    case 0: {
        auto move = Entry<TranslateFn>(engine, SOLID_ORD_TRANSLATE_BODY);
        if (move != nullptr) move(body, m.vector);
        break;
    }
    case 1: {
        auto turn = Entry<RotateFn>(engine, SOLID_ORD_ROTATE_BODY);
        if (turn != nullptr) turn(body, m.point, m.vector, m.angle);
        // The vector is a unit axis here, so multiplying it by the distance gives the translation.
        // A shift along the axis is unaffected by the rotation made before it.
        if (m.distance != 0.0) {
            auto move = Entry<TranslateFn>(engine, SOLID_ORD_TRANSLATE_BODY);
            const double v[3] = {m.vector[0] * m.distance, m.vector[1] * m.distance, m.vector[2] * m.distance};
            if (move != nullptr) move(body, v);
        }
        break;
    }
    case 2: {
        auto mirror = Entry<ReflectFn>(engine, SOLID_ORD_REFLECT_BODY);
        // The entry takes a writable normal while the move is const, so it gets a local copy.
        double n[3] = {m.vector[0], m.vector[1], m.vector[2]};
        if (mirror != nullptr) mirror(body, m.point, n);
        break;
    }
    default: {
        auto scale = Entry<ScaleFn>(engine, SOLID_ORD_SCALE_BODY);
        if (scale != nullptr) scale(body, m.point, m.factor);
        break;
    }
    }
}

// One copy per listed solid; make(s, &move) fills the move for a body of scale s.
template <class Make> bool CopyEach(int32_t list, const char* title, Make make)
{
    // Becomes true with the first copy that is saved. A solid that fails is skipped and the loop
    // goes on, so true can mean a partial result, and an empty list gives false.
    bool made = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        SolidRecord r;
        if (!Db_Read(id, &r) || r.bodyHandle == 0) continue;
        const int32_t engine = r.engineIndex;
        // This selection must still hold at the end of the pass, where Copy_CopySolidAttribute
        // looks up the copy in the selected engine.
        Kernel_Select(engine);
        // Read from the source body, since the same value both divides the move and is set on the
        // copy afterwards.
        const double s = BodyScale(engine, r.bodyHandle);
        auto copy = Entry<SolidCopyEntityFn>(engine, SOLID_ORD_COPY_ENTITY);
        int32_t body = 0;
        if (copy == nullptr || !copy(&r.bodyHandle, &body, COPY_MODE_NEW_IDS) || body == 0) continue;
        // Zeroed because each make fills only the fields its kind uses.
        BodyMove m{};
        make(s, &m);
        ApplyMove(engine, body, m);
        auto setScale = Entry<SolidSetScaleFn>(engine, SOLID_ORD_SET_SCALE);
        // Set before the save, because the new solid's records come out of that save.
        if (setScale != nullptr) setScale(body, s);
        auto save = Entry<SolidSaveBodyFn>(engine, SOLID_ORD_SAVE_BODY);
        if (save == nullptr || !save(body, title, 0)) {
            // An unsaved copy would stay in the engine with no solid belonging to it, so it is
            // deleted before the next solid is tried.
            auto del = Entry<SolidDeleteEntityFn>(engine, SOLID_ORD_DELETE_ENTITY);
            if (del != nullptr) del(body);
            continue;
        }
        Kernel_FacetBody(engine, body);
        // Has to follow the save: the property goes into the record of the solid that now owns the
        // body.
        Copy_CopySolidAttribute(id, body);
        made = true;
    }
    return made;
}

// The negated test also rejects NaN, and the finite test rejects overflow; out is then left
// unwritten. For example (3, 4, 0) has length 5 and gives (0.6, 0.8, 0).
bool UnitVector(const double in[3], double out[3])
{
    const double len = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (int a = 0; a < 3; ++a) out[a] = in[a] / len;
    return true;
}

// In-place scale: the display follows without a new save. Facet vertices of the faces scale about
// the centre, the edges' polylines are dropped (rebuilt when drawn), the vertex points scale.
void ScaleDisplay(int32_t engine, int32_t body, const double centre[3], double factor)
{
    auto release = Entry<SolidFreeFn>(engine, SOLID_ORD_FREE);
    // Asks the engine for one of the body's ID lists, calls fn for the positive IDs and hands the
    // array back to the engine's own free entry, even when the count is zero.
    auto each = [&](int32_t ordinal, auto fn) {
        auto list = Entry<ListFn>(engine, ordinal);
        int32_t count = 0, *ids = nullptr;
        if (list == nullptr || !list(body, &count, &ids)) return;
        for (int32_t i = 0; i < count && ids != nullptr; ++i)
            if (ids[i] > 0) fn(ids[i]);
        if (ids != nullptr && release != nullptr) release(ids);
    };
    // Works on stored positions with the undivided centre: centre 10, position 14 and factor 0.5
    // give 12.
    auto scaled = [&](double* p) {
        for (int a = 0; a < 3; ++a) p[a] = centre[a] + (p[a] - centre[a]) * factor;
    };
    each(SOLID_ORD_GET_FACE_LIST, [&](int32_t surface) {
        // Facet vertices are stored in a set numbered by their surface, so the surface ID is
        // passed to both the read and the write.
        for (int32_t key : Db_Ids(SOLID_KIND_FACET_VERTEX, surface)) {
            SolidFacetVertexPayload v;
            int32_t k = key;
            if (!Db_ReadAs(SOLID_KIND_FACET_VERTEX, k, &v, surface)) continue;
            scaled(v.xyz);
            Db_WriteAs(SOLID_KIND_FACET_VERTEX, k, &v, surface);
        }
    });
    each(SOLID_ORD_GET_CURVE_LIST, [&](int32_t curve) { Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, curve); });
    each(SOLID_ORD_GET_POINT_LIST, [&](int32_t point) {
        PointRecord p;
        int32_t key = point;
        if (!Db_Read(key, &p)) return;
        double xyz[3] = {p.x, p.y, p.z};
        scaled(xyz);
        p.x = xyz[0], p.y = xyz[1], p.z = xyz[2];
        Db_Write(key, &p);
    });
}

}  // namespace

// The direction is not normalised, so its own length counts too. With factor 2, length 10,
// direction (1, 0, 0) and scale 4 the body moves 5 of its units along x.
bool Copy_CopyBodies(int32_t list, bool, const double[3], const double direction[3], double length, int32_t factor)
{
    return CopyEach(list, "Copied Body", [&](double s, BodyMove* m) {
        m->kind = 0;
        for (int a = 0; a < 3; ++a) m->vector[a] = factor * length * direction[a] / s;
    });
}

bool Copy_RotateBodies(int32_t list, bool, const double base[3], const double axis[3], double angle, double distance,
                       int32_t factor)
{
    double unit[3];
    // A zero or non-finite axis ends the call before any body is copied.
    if (!UnitVector(axis, unit)) return false;
    return CopyEach(list, "Rotated Body", [&](double s, BodyMove* m) {
        m->kind = 1;
        Divide(base, s, m->point);
        std::memcpy(m->vector, unit, sizeof unit);
        // Each repetition starts from the source, so the factor multiplies the whole step: 30
        // degrees with factor 3 turns the copy by 90. A distance of 2 at scale 0.5 then becomes 3
        // * 2 / 0.5 = 12 body units.
        m->angle = factor * angle;
        m->distance = factor * distance / s;
    });
}

// Takes no repetition factor. The point is divided by the body's scale, while the normal is a pure
// direction and is only normalised.
bool Copy_ReflectBodies(int32_t list, bool, const double point[3], const double normal[3])
{
    double unit[3];
    if (!UnitVector(normal, unit)) return false;
    return CopyEach(list, "Reflected Body", [&](double s, BodyMove* m) {
        m->kind = 2;
        Divide(point, s, m->point);
        std::memcpy(m->vector, unit, sizeof unit);
    });
}

// Only the first of the three factors is used. With asCopies the sources stay untouched and new
// solids are saved; otherwise the bodies themselves are scaled and their stored display data is
// updated to match.
bool Copy_ScaleSolids(int32_t list, bool asCopies, bool, const double centre[3], double factor, double, double)
{
    if (asCopies)
        return CopyEach(list, "Scaled Body", [&](double s, BodyMove* m) {
            m->kind = 3;
            Divide(centre, s, m->point);
            m->factor = factor;
        });
    bool handled = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        SolidRecord r;
        if (!Db_Read(id, &r) || r.bodyHandle == 0) continue;
        Kernel_Select(r.engineIndex);
        // An engine that cannot be made ready ends the whole call with false; solids scaled
        // earlier in the loop stay scaled.
        if (!Kernel_Ensure(true)) return false;
        const double s = BodyScale(r.engineIndex, r.bodyHandle);
        // Set before the scale is tried, so the result says that a solid with a body was reached,
        // even if its engine refuses the scale.
        handled = true;
        double c[3];
        Divide(centre, s, c);
        auto scale = Entry<ScaleFn>(r.engineIndex, SOLID_ORD_SCALE_BODY);
        // A refused scale leaves the solid as it was.
        if (scale == nullptr || !scale(r.bodyHandle, c, factor)) continue;
        // Gets the original centre, not the divided one, because facet vertices and points are
        // stored in model units.
        ScaleDisplay(r.engineIndex, r.bodyHandle, centre, factor);
    }
    return handled;
}

// Expects the copy's engine to be selected and the copy to be saved already. Without a mesh
// property on the source, or a solid found for the body, nothing changes.
void Copy_CopySolidAttribute(int32_t sourceSolid, int32_t copyBody)
{
    SolidVolumeEntry source{};
    int32_t key = sourceSolid;
    if (!Db_Read(key, &source) || source.meshProperty == 0) return;
    auto bodyUsing = Entry<BodyUsingFn>(Kernel_Selected(), SOLID_ORD_GET_BODY_USING);
    const int32_t copy = bodyUsing != nullptr ? bodyUsing(copyBody) : 0;
    if (copy <= 0) return;
    SolidVolumeEntry target{};
    key = copy;
    // The copy's entry is read first so that writing it back changes only the mesh property.
    if (!Db_Read(key, &target)) return;
    target.meshProperty = source.meshProperty;
    if (!Db_Write(key, &target)) return;
    // Reached only after a successful write, so the property's reference count rises only when the
    // copy really refers to it.
    Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, source.meshProperty, source.meshProperty, 1, MESH_ATTR_REF_KIND, 1);
}
