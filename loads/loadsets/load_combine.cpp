// Combining load sets: the set record's body loads, then temperatures, then loads, scaled.
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/csys_transform.h"
#include "loads/kind_range.h"
#include "loads/loads/load_store.h"
#include "loads/loads_hooks.h"
#include "loads/loads_messages.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"

namespace {

// Merges one load set into another by passing each record through the load stores. The target's
// set record has to exist before the body loads are added to it, so it is created first when
// needed. Scale decides by kind how many leading values take the factor, and temperatures go over
// without it. A failed read or store returns at once and nothing is rolled back.
constexpr int32_t MSG_COMBINE_INTO_ITSELF = 26730;

// Kinds whose first three values are the components of one vector. The test works on ranges of
// kind numbers, so a kind numbered between two of these ends is scaled as a vector too.
bool VectorKind(int32_t k)
{
    return KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || KindIn(k, LOAD_POINT_FORCE, LOAD_POINT_ROT_ACCELERATION) ||
           KindIn(k, LOAD_CURVE_FORCE, LOAD_CURVE_ROT_ACCELERATION) ||
           KindIn(k, LOAD_SURFACE_FORCE, LOAD_SURFACE_ROT_ACCELERATION);
}

// Kinds for which only value[0] takes the factor; their other values are carried over as they are.
bool FirstValueKind(int32_t k)
{
    return k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN || KindIn(k, LOAD_FLUID_FIRST, LOAD_FLUID_LAST) ||
           KindIn(k, LOAD_ELEM_HEAT_FLUX, LOAD_ELEM_HEAT_GEN) ||
           KindIn(k, LOAD_POINT_HEAT_FLUX, LOAD_POINT_FLUID_LAST) ||
           KindIn(k, LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_GEN) ||
           KindIn(k, LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_CURVE_FLUID_LAST) ||
           KindIn(k, LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_GEN) ||
           KindIn(k, LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_FLUID_LAST);
}

// Scales the values of a load by its kind; onGeometry for records of type 14.
void Scale(LoadRecord* r, double f, bool onGeometry)
{
    const int32_t k = r->kind;
    int32_t n = 0;
    // n is the count of leading values to scale, and a kind that matches no branch keeps 0 and
    // passes unscaled. A pressure with option[0] set scales four values, otherwise one: with
    // factor 2, the values 5, 6, 7, 8 become 10, 12, 14, 16 or 10, 6, 7, 8. A distributed load
    // scales both end values on an element and none on geometry.
    if (VectorKind(k)) n = 3;
    else if (FirstValueKind(k)) n = 1;
    else if (k == LOAD_DISTRIBUTED) n = onGeometry ? 0 : 2;
    else if ((k == LOAD_PRESSURE && !onGeometry) || k == LOAD_CURVE_PRESSURE || k == LOAD_SURFACE_PRESSURE)
        n = r->option[0] != 0 ? 4 : 1;
    for (int32_t i = 0; i < n; ++i) r->value[i] *= f;
}

// Creates the target from the source's record without its accelerations and velocities.
bool CreateTarget(int32_t source, int32_t target)
{
    LoadSetRecord rec;
    if (!LoadSet_Read(DBT_LOAD_SET, SET_MAIN, source, &rec)) return false;
    // AddBodyLoads adds the source's body loads to the target straight after this. Left in the
    // record they would count twice: an acceleration of 10 with factor 2 would end as 30 and not
    // 20.
    rec.accelBodyLoad = 0;
    rec.velocityBodyLoad = 0;
    std::memset(rec.accel, 0, sizeof rec.accel);
    std::memset(rec.rotAccel, 0, sizeof rec.rotAccel);
    std::memset(rec.rotVelocity, 0, sizeof rec.rotVelocity);
    std::memset(rec.title, 0, sizeof rec.title);
    Msg_LoadString(STR_COMBINED_SET, rec.title, sizeof rec.title);
    if (!Loads_WriteRecord(DBT_LOAD_SET, SET_MAIN, target, &rec)) return false;
    // The new record names the same functions as its source, so their counters go up, but only
    // once the write has succeeded.
    Load_SetFunctionRefs(&rec, 1);
    return true;
}

bool AddBodyLoads(int32_t source, int32_t target, double f)
{
    LoadSetRecord a, b;
    if (!LoadSet_Read(DBT_LOAD_SET, SET_MAIN, source, &a) || !LoadSet_Read(DBT_LOAD_SET, SET_MAIN, target, &b))
        return false;
    // Flags are only switched on, and the components are added to what the target already holds: 3
    // in the target and 4 in the source with factor 2 give 11. A source without the flag leaves
    // the target's components alone.
    if (a.accelBodyLoad) {
        b.accelBodyLoad = 1;
        for (int32_t i = 0; i < 3; ++i) {
            b.accel[i] += f * a.accel[i];
            b.rotAccel[i] += f * a.rotAccel[i];
        }
    }
    if (a.velocityBodyLoad) {
        b.velocityBodyLoad = 1;
        for (int32_t i = 0; i < 3; ++i) b.rotVelocity[i] += f * a.rotVelocity[i];
    }
    // The default temperature replaces the target's, neither scaled nor summed, so the last source
    // combined with a thermal body load decides it.
    if (a.thermalBodyLoad) {
        b.thermalBodyLoad = 1;
        b.defaultTemperature = a.defaultTemperature;
    }
    return Loads_WriteRecord(DBT_LOAD_SET, SET_MAIN, target, &b);
}

}  // namespace

bool Load_CombineSets(int32_t source, int32_t target, double factor)
{
    if (source == target) {
        // The walks below would meet the loads they append.
        Msg_Print(MSGF_ERROR, MSG_COMBINE_INTO_ITSELF, static_cast<long>(source));
        return false;
    }
    // The source is checked before the target may be created, so a wrong source ID does not leave
    // a new set behind.
    if (Id_IsNone(target) || !Db_RecordExists(DBT_LOAD_SET, SET_MAIN, source)) return false;
    if (!Db_RecordExists(DBT_LOAD_SET, SET_MAIN, target) && !CreateTarget(source, target)) return false;
    if (!AddBodyLoads(source, target, factor)) return false;

    for (int32_t type : {DBT_NODAL_TEMP, DBT_ELEM_TEMP}) {
        TemperatureRecord t;
        for (int32_t id = LoadSet_First(type, source); id != 0; id = LoadSet_Next(type, source, id))
            if (!LoadSet_Read(type, source, id, &t) || !Load_StoreTemperature(type, target, id, &t)) return false;
    }
    LoadRecord load;
    for (int32_t id = LoadSet_First(DBT_LOAD, source); id != 0; id = LoadSet_Next(DBT_LOAD, source, id)) {
        if (!LoadSet_Read(DBT_LOAD, source, id, &load)) return false;
        // Vector components go back into the load's own system so that the store's conversion to
        // global gives the scaled global vector.
        if (KindIn(load.kind, LOAD_FORCE, LOAD_ROT_ACCELERATION))
            Csys_NodeVectorFromGlobal(load.csys, load.entity, load.value);
        Scale(&load, factor, false);
        // Zero goes in place of the source's ID, which the target may already use for a load of
        // its own.
        if (!Load_StoreRecord(target, 0, &load, true)) return false;
    }
    GeometryLoadRecord geom;
    for (int32_t id = LoadSet_First(DBT_GEOM_LOAD, source); id != 0; id = LoadSet_Next(DBT_GEOM_LOAD, source, id)) {
        if (!LoadSet_Read(DBT_GEOM_LOAD, source, id, &geom)) return false;
        Scale(&geom.load, factor, true);
        if (!Load_StoreGeometric(target, 0, &geom, false)) return false;
    }
    return true;
}
