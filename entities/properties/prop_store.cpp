// Property store, recovery-point completion and type lookups.
#include "entities/properties/prop_store.h"

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "core/records/element_record.h"
#include "entities/entity_hooks.h"
#include "core/records/property_record.h"

namespace {

constexpr int32_t ASK_NOT_USUALLY_REQUIRED = 15047;
// Values of a CONTACT PAIR that hold function IDs (structural and thermal forms).
const int32_t kContactPairFunctions[] = {46, 53, 104, 105, 106, 107};

int32_t s_delta = 1;  // the step RaiseReferences moves each counter by

void RaisePropertyRefCount(int32_t type, int32_t id)
{
    if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, DBT_PROPERTY, s_delta);
}

void RaiseFunction(double value) { RaisePropertyRefCount(DBT_FUNCTION, Vec_Round(value)); }

// Points 2, 3, 4 become the corners (Y, -Z), (-Y, -Z), (-Y, Z) of point 1 (Y, Z). The sums with
// 0.0 keep a blank point set all zero bytes (no negative zeros).
void SquarePoints(double* p)
{
    const double y = p[0], z = p[1];
    p[2] = y;
    p[3] = 0.0 - z;
    p[4] = 0.0 - y;
    p[5] = 0.0 - z;
    p[6] = 0.0 - y;
    p[7] = z;
}

bool AllZero(const double* p, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (p[i] != 0.0) return false;
    return true;
}

void RaiseReferences(const PropertyRecord& r)
{
    const int32_t type = r.propType;
    const double* v = r.value;
    switch (type) {
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        if (Prop_PlyShift(r)) RaisePropertyRefCount(DBT_MATERIAL, r.material);
        for (int32_t s = 0; s < PROP_MATERIAL_SLOTS; ++s) RaisePropertyRefCount(DBT_MATERIAL, r.materialSlot[s]);
        break;
    case ELEM_LINK:
    case ELEM_MASS:
    case ELEM_CONTACT_PAIR:
        for (int32_t s = 0; s < PROP_MATERIAL_SLOTS; ++s) RaisePropertyRefCount(DBT_MATERIAL, r.materialSlot[s]);
        break;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        // Plate slots hold -1 or 0 for "none" or "the plate material": only IDs count.
        for (int32_t s = 0; s < PROP_MATERIAL_SLOTS; ++s)
            if (r.materialSlot[s] >= 1) RaisePropertyRefCount(DBT_MATERIAL, r.materialSlot[s]);
        RaisePropertyRefCount(DBT_MATERIAL, r.material);
        break;
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE: break;
    default: RaisePropertyRefCount(DBT_MATERIAL, r.material); break;
    }
    switch (type) {
    case ELEM_MASS:
    case ELEM_GAP:
    case ELEM_MASS_MATRIX:
    case ELEM_SLIDE_LINE:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: RaisePropertyRefCount(DBT_CSYS, r.csys); break;
    default: break;
    }
    switch (type) {
    case ELEM_LINK: RaiseFunction(v[PROP_V_LINK_VIEW_FUNCTION]); break;
    case ELEM_MASS: RaiseFunction(v[PROP_V_MASS_FUNCTION]); break;
    case ELEM_CONTACT_PAIR:
        for (int32_t k : kContactPairFunctions) RaiseFunction(v[k]);
        break;
    default: break;
    }
}

}  // namespace

bool Prop_Ply(const PropertyRecord& r, int32_t p, PropPly* ply)
{
    if (p < 0 || p > PROP_LAST_PLY) {
        *ply = PropPly{0, 0.0, 0.0};
        return false;
    }
    *ply = PropPly{p == 0 ? r.material : r.materialSlot[p - 1], r.value[8 + 2 * p], r.value[9 + 2 * p]};
    if (p == 0) return ply->material != 0 && ply->thickness > 0.0;
    return ply->material != 0;
}

int32_t Prop_PlyShift(const PropertyRecord& r)
{
    PropPly ply;
    return Prop_Ply(r, 0, &ply) ? 1 : 0;
}

int32_t Prop_PlyCount(const PropertyRecord& r)
{
    int32_t n = 0;
    PropPly ply;
    for (int32_t p = 0; p <= PROP_LAST_PLY; ++p) n += Prop_Ply(r, p, &ply) ? 1 : 0;
    return n;
}

double Prop_LaminateThickness(const PropertyRecord& r)
{
    double total = 0.0;
    PropPly ply;
    for (int32_t p = 0; p <= PROP_LAST_PLY; ++p)
        if (Prop_Ply(r, p, &ply)) total += ply.thickness;
    return total;
}

void Prop_CompleteValues(PropertyRecord* r)
{
    double* v = r->value;
    if (AllZero(&v[PROP_V_RECOVERY_A + 2], 6)) SquarePoints(&v[PROP_V_RECOVERY_A]);
    if (r->optionA == 0) return;  // not tapered: end B is never filled
    if (v[PROP_V_RECOVERY_B] == 0.0 && v[PROP_V_RECOVERY_B + 1] == 0.0) {
        v[PROP_V_RECOVERY_B] = v[PROP_V_RECOVERY_A];
        v[PROP_V_RECOVERY_B + 1] = v[PROP_V_RECOVERY_A + 1];
    }
    if (AllZero(&v[PROP_V_RECOVERY_B + 2], 6)) SquarePoints(&v[PROP_V_RECOVERY_B]);
}

bool Prop_Store(int32_t id, const PropertyRecord* record, bool announce)
{
    PropertyRecord r = *record;
    const int32_t type = r.propType;
    if (type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM) Prop_CompleteValues(&r);
    if ((type == ELEM_PLOT_ONLY || type == ELEM_RIGID || type == ELEM_PLOT_PLANAR) &&
        !Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) {
        char name[21];
        if (Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_NOT_USUALLY_REQUIRED, Entities_TypeName(DBT_PROPERTY, name)) !=
            ENT_ASK_YES)
            return false;
    }
    if (!Entities_WriteRecord(DBT_PROPERTY, id, &r)) return false;
    RaiseReferences(r);
    if (announce) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Entities_TypeName(DBT_PROPERTY, name), static_cast<long>(id));
    }
    return true;
}

void Prop_AdjustReferences(const PropertyRecord* record, int32_t delta)
{
    s_delta = delta;
    RaiseReferences(*record);
    s_delta = 1;
}

int32_t Prop_TypeNameId(int32_t type)
{
    static const int32_t kNames[ELEM_TYPE_COUNT] = {
        20225, 20226, 20227, 20228, 20229, 20230, 20231, 20232, 20233, 20429, 20430,  // 0 - 10
        20234, 20234, 20235, 20235, 20237, 20237, 20239, 20239, 20427, 20427,         // 11 - 20
        20241, 20241, 20245, 20245, 20247, 20247,                                     // 21 - 26
        20249, 20243, 20250, 20428, 20236, 21178, 21528, 22433,                       // 27 - 34
    };
    if (type < 0 || type >= ELEM_TYPE_COUNT) return kNames[0];
    return kNames[type];
}

int32_t Prop_LinearType(int32_t type)
{
    if (type >= ELEM_SHEAR_PARABOLIC && type <= ELEM_SOLID_PARABOLIC && type % 2 == 0) return type - 1;
    return type;
}
