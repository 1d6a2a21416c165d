// Loads from results: one load or temperature per chosen node or element that has a value in the
// chosen output vectors, and the classes of the load types the command offers.
#include "loads/loadsets/load_from_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "core/msg/message_ask.h"
#include "loads/loads/load_store.h"
#include "loads/loadsets/load_set_walk.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Turns output values into load or temperature records for the entities of a selection list.
// Load_FromOutputStore takes one of three paths by load type: vector types with up to two loads
// per entity, temperatures, and loads with a single value. The vectors in the state must already
// be replaced by their data set IDs, because they are used directly to read values. An entity
// without a value gets a warning and is skipped, while a failed store ends the run and keeps the
// records stored so far.
constexpr int32_t MSG_NO_DATA = 10271, MSG_UPDATE_TEMPS = 15044;
constexpr int32_t MSG_STATIC_PRESSURE = 15188, MSG_GENERAL_SCALAR = 15189, MSG_STEAM_QUALITY = 15190;

// Bits of the load-type chooser the command offers.
enum : uint32_t {
    T_HEAT_GEN_NODAL = 0x2,
    T_HEAT_FLUX_NODAL = 0x4,
    T_FORCE = 0x10,
    T_DISPLACEMENT = 0x20,
    T_ACCELERATION = 0x40,
    T_DISTRIBUTED = 0x80,
    T_PRESSURE = 0x100,
    T_HEAT_GEN_ELEM = 0x200,
    T_HEAT_FLUX_ELEM = 0x400,
    T_VELOCITY = 0x800,
    T_TEMP_NODAL = 0x1000,
    T_TEMP_ELEM = 0x2000,
    T_CONVECTION = 0x4000,
    T_RADIATION = 0x8000,
    T_FLUID_PRESSURE = 0x20000,
    T_TRACKING = 0x40000,
    T_FAN_CURVE = 0x200000,
};
// The type tests compare for equality and do not mask bits, so exactly one bit must be set: 0x30,
// force and displacement together, would count as neither.
bool IsVectorType(uint32_t t) { return t == T_FORCE || t == T_DISPLACEMENT || t == T_VELOCITY || t == T_ACCELERATION; }
bool IsElementType(uint32_t t)
{
    return t == T_DISTRIBUTED || t == T_PRESSURE || t == T_HEAT_GEN_ELEM || t == T_HEAT_FLUX_ELEM || t == T_TEMP_ELEM ||
           t == T_CONVECTION || t == T_RADIATION;
}
// Each face type is an element type as well. The remaining element types, distributed load, heat
// generation and temperature, take no face from the state.
bool IsFaceType(uint32_t t)
{
    return t == T_PRESSURE || t == T_HEAT_FLUX_ELEM || t == T_CONVECTION || t == T_RADIATION;
}

// Translational and rotational kinds of the vector types.
void VectorKinds(uint32_t t, int32_t* translation, int32_t* rotation)
{
    // The rotational kind is one above the translational one, as 5 and 6 for velocity. Force has
    // no case of its own and gets 1 and 2 from the default.
    switch (t) {
    case T_DISPLACEMENT:
        *translation = 3;
        *rotation = 4;
        break;
    case T_VELOCITY:
        *translation = 5;
        *rotation = 6;
        break;
    case T_ACCELERATION:
        *translation = 7;
        *rotation = 8;
        break;
    default:
        *translation = 1;
        *rotation = 2;
        break;
    }
}

// The kind of a one-vector type (0 for the temperatures); the questions of the nodal scalar
// types are asked here, once.
int32_t ScalarKind(uint32_t t)
{
    switch (t) {
    case T_HEAT_GEN_NODAL: return 11;
    case T_HEAT_FLUX_NODAL: return 10;
    case T_DISTRIBUTED: return 41;
    case T_PRESSURE: return 42;
    case T_HEAT_GEN_ELEM: return 47;
    case T_HEAT_FLUX_ELEM: return 44;
    case T_CONVECTION: return 45;
    case T_RADIATION: return 46;
    case T_FLUID_PRESSURE: return Msg_Ask(MB_YESNO, MSG_STATIC_PRESSURE) == 1 ? 13 : 14;
    case T_TRACKING:
        // Two questions choose among three kinds: yes to the first gives 15 without asking
        // further, no and then yes gives 16, and no twice gives 17.
        if (Msg_Ask(MB_YESNO, MSG_GENERAL_SCALAR) == 1) return 15;
        return Msg_Ask(MB_YESNO, MSG_STEAM_QUALITY) == 1 ? 16 : 17;
    case T_FAN_CURVE: return 21;
    default: return 0;
    }
}

void NoData(bool element, int32_t id)
{
    Msg_Print(MSGF_WARNING, MSG_NO_DATA, Shell_EntityTypeName(element ? DBT_ELEMENT : DBT_NODE), static_cast<long>(id));
}

// The value of a node or element in an output data set; false when it has none.
bool ReadOutputValue(int32_t dataSet, int32_t entityId, float* value)
{
    // The entity's ID is the record's ID within the data set, so a missing record means that the
    // entity has no value there. The output argument is then left untouched.
    OutputDataRecord r;
    if (!Db_Read(entityId, &r, dataSet)) return false;
    *value = r.value;
    return true;
}

// Has to be called again before each store, since the ID it yields is taken once that load is
// stored.
bool NextLoadId(int32_t loadSet, int32_t* id)
{
    *id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1);
    return !Id_IsNone(*id);
}

}  // namespace

bool Load_FromOutputIsVector(uint32_t loadType) { return IsVectorType(loadType); }
bool Load_FromOutputOnElements(uint32_t loadType) { return IsElementType(loadType); }
bool Load_FromOutputOnFaces(uint32_t loadType) { return IsFaceType(loadType); }

bool Load_FromOutputStore(const LoadFromOutputState& st, int32_t loadSet, int32_t listSet)
{
    // Only picks the word for element or node in the messages; the IDs of the list are used as
    // they come.
    const bool element = IsElementType(st.loadType);
    if (IsVectorType(st.loadType)) {
        int32_t kinds[2];
        VectorKinds(st.loadType, &kinds[0], &kinds[1]);
        for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e);
             e = IdList_Next(DBT_ID_BITS, listSet, e)) {
            bool any = false;
            for (int32_t part = 0; part < 2; part++) {
                LoadRecord r{};
                r.kind = kinds[part];
                r.entity = e;
                r.color = st.color;
                r.layer = st.layer;
                bool flagged = false;
                for (int32_t c = 0; c < 3; c++) {
                    float v = 0.0f;
                    // Part 0 reads the translations from places 0 to 2 and part 1 the rotations
                    // from places 3 to 5: RY is part 1, component 1, so 3 * 1 + 1 = 4.
                    const int32_t ds = st.vectors[3 * part + c];
                    // A place holding 0 means that no vector was chosen for this component. A
                    // value of zero that was read still sets the component, so a result of 0
                    // becomes a load component of 0.
                    if (ds != 0 && ReadOutputValue(ds, e, &v)) {
                        LoadRec_SetComponent(r, c, true);
                        r.value[c] = v;
                        flagged = true;
                    }
                }
                // A half without any component makes no load. The warning below comes only when
                // both halves are empty.
                if (!flagged) continue;
                any = true;
                int32_t id = 0;
                if (!NextLoadId(loadSet, &id) || !Load_StoreRecord(loadSet, id, &r, true)) return false;
            }
            if (!any) NoData(element, e);
        }
        return true;
    }
    if (st.loadType == T_TEMP_NODAL || st.loadType == T_TEMP_ELEM) {
        const int32_t type = st.loadType == T_TEMP_NODAL ? DBT_NODAL_TEMP : DBT_ELEM_TEMP;
        bool asked = false;
        for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e);
             e = IdList_Next(DBT_ID_BITS, listSet, e)) {
            float v = 0.0f;
            if (!ReadOutputValue(st.vectors[0], e, &v)) {
                NoData(element, e);
                continue;
            }
            // Asked at most once per run, at the first entity that already has a temperature in
            // the set. Any answer other than 1 stops the run, and the temperatures stored for
            // earlier entities stay.
            if (!asked && Db_RecordExists(type, loadSet, e)) {
                asked = true;
                if (Msg_Ask(MB_YESNO, MSG_UPDATE_TEMPS, Shell_EntityTypeName(element ? DBT_ELEMENT : DBT_NODE)) != 1)
                    return false;
            }
            TemperatureRecord t{};
            t.temperature = v;
            t.color = st.color;
            t.layer = st.layer;
            // The entity's ID serves as the record's ID, so no new ID is sought here and an entity
            // has one temperature of this type per set.
            if (!Load_StoreTemperature(type, loadSet, e, &t)) return false;
        }
        return true;
    }
    LoadRecord r{};
    // Settled before the loop because it may put questions to the user, which must not come back
    // for each entity.
    r.kind = ScalarKind(st.loadType);
    r.color = st.color;
    r.layer = st.layer;
    for (int32_t e = IdList_Next(DBT_ID_BITS, listSet, -1); !Id_IsNone(e); e = IdList_Next(DBT_ID_BITS, listSet, e)) {
        float v = 0.0f;
        if (!ReadOutputValue(st.vectors[0], e, &v)) {
            NoData(element, e);
            continue;
        }
        r.entity = e;
        r.value[0] = v;
        // Types that do not lie on a face, the nodal ones among them, are given face 1.
        LoadRec_SetFace(r, IsFaceType(st.loadType) ? st.face : 1);
        int32_t id = 0;
        if (!NextLoadId(loadSet, &id) || !Load_StoreRecord(loadSet, id, &r, true)) return false;
    }
    return true;
}
