// From Load and Convert of the output menu.
#include "results/output_from_loads.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "editing/delete/del_commands.h"
#include "core/group_codes.h"
#include "core/msg/message_ask.h"
#include "platform/win/win_defs.h"
#include "results/output_cmd_common.h"
#include "results/output_convert.h"
#include "results/output_store.h"

namespace {

// Turns the loads or temperatures of one load set into new vectors of an output set.
// Output_FromLoads looks up the table row for the type bit, and its Form decides how many vectors
// are made and which record value goes into which: totals with components, a single vector, one
// per element face, or one per load kind. The order is fixed: MakeVector gives each vector its ID
// and data set, then values are written for the listed entities, then the components are linked,
// and finishing comes last.
enum Form : int32_t { FORM_EIGHT, FORM_ONE, FORM_FACES, FORM_BY_KIND, FORM_TEMP_NODE, FORM_TEMP_ELEM };

// A 0 in kinds is an unused place. For FORM_EIGHT the first kind fills vectors 0 to 3 and the
// second 4 to 7, so their order matters; for FORM_BY_KIND, kinds and names must match index by
// index.
struct LoadRow {
    uint32_t bit;
    Form form;
    int32_t kinds[3];
    const char* name;      // word in the titles
    const char* names[3];  // FORM_BY_KIND: the title of each kind's vector
    int32_t outputType;
    bool elemental;
};

// The temperature rows have no load kinds because their values come from temperature records, not
// from loads.
const LoadRow kRows[] = {
    {16, FORM_EIGHT, {LOAD_FORCE, LOAD_MOMENT, 0}, "FORCE", {}, OTYPE_FORCE, false},
    {32, FORM_EIGHT, {LOAD_DISPLACEMENT, LOAD_ROTATION, 0}, "DISP", {}, OTYPE_DISPLACEMENT, false},
    {2048, FORM_EIGHT, {LOAD_VELOCITY, LOAD_ROT_VELOCITY, 0}, "VEL", {}, OTYPE_ANY, false},
    {64, FORM_EIGHT, {LOAD_ACCELERATION, LOAD_ROT_ACCELERATION, 0}, "ACCEL", {}, OTYPE_VELOCITY_ACCEL, false},
    {4096, FORM_TEMP_NODE, {0, 0, 0}, "Temp", {}, OTYPE_TEMPERATURE, false},
    {8192, FORM_TEMP_ELEM, {0, 0, 0}, "Temp", {}, OTYPE_TEMPERATURE, true},
    {2, FORM_ONE, {LOAD_NODAL_HEAT_GEN, 0, 0}, "HeatGen", {}, OTYPE_TEMPERATURE, false},
    {4, FORM_ONE, {LOAD_NODAL_HEAT_FLUX, 0, 0}, "HeatFlux", {}, OTYPE_TEMPERATURE, false},
    {512, FORM_ONE, {LOAD_ELEM_HEAT_GEN, 0, 0}, "HeatGen", {}, OTYPE_TEMPERATURE, true},
    {128, FORM_FACES, {LOAD_DISTRIBUTED, 0, 0}, "Distributed Load", {}, OTYPE_FORCE, true},
    {256, FORM_FACES, {LOAD_PRESSURE, 0, 0}, "Pressure", {}, OTYPE_FORCE, true},
    {1024, FORM_FACES, {LOAD_ELEM_HEAT_FLUX, 0, 0}, "HeatFlux", {}, OTYPE_TEMPERATURE, true},
    {16384, FORM_FACES, {LOAD_CONVECTION, 0, 0}, "Convection", {}, OTYPE_TEMPERATURE, true},
    {32768, FORM_FACES, {LOAD_RADIATION, 0, 0}, "Radiation", {}, OTYPE_TEMPERATURE, true},
    {131072,
     FORM_BY_KIND,
     {LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_TOTAL_PRESSURE, 0},
     "",
     {"Pressure", "Total Pressure", nullptr},
     OTYPE_FORCE,
     false},
    {262144,
     FORM_BY_KIND,
     {LOAD_FLUID_SCALAR, LOAD_FLUID_STEAM_QUALITY, LOAD_FLUID_HUMIDITY},
     "",
     {"Scalar", "Steam Quality", "Humidity"},
     OTYPE_ANY,
     false},
    {2097152, FORM_BY_KIND, {LOAD_FLUID_FAN_CURVE, 0, 0}, "", {"Fan Curve", nullptr, nullptr}, OTYPE_ANY, false},
};

const LoadRow* FindLoadRow(uint32_t bit)
{
    // The match is on the whole value, so a mask with two bits set, such as 48 for 16 and 32,
    // finds no row.
    for (const LoadRow& r : kRows)
        if (r.bit == bit) return &r;
    return nullptr;
}

// An id of 0 means the vector was never made, and the finishing loop skips it. used records that a
// value was put in, which decides whether a face vector stays.
struct NewVector {
    int32_t id = 0;
    OutputVectorRecord rec{};
    bool used = false;
};

bool MakeVector(int32_t set, const char* title, int32_t outputType, bool elemental, bool calc, NewVector* v)
{
    v->rec = OutputVectorRecord{};
    OutCmd_SetTitle(v->rec.title, title);
    v->rec.outputType = outputType;
    v->rec.entityKind = elemental ? OUT_KIND_ELEMENTAL : OUT_KIND_NODAL;
    v->rec.centroid = 1;
    v->rec.calc = calc ? 1 : 0;
    // Comes before the write so that the stored vector record already refers to its data set.
    if (!OutCmd_NewDataSet(&v->rec)) return false;
    // Writing the record is what takes the free ID, so each vector must be written before the next
    // one asks for an ID.
    v->id = Out_FirstFreeVectorId(set, OUT_ID_FIRST_FREE);
    if (v->id >= ID_MAX || !Out_WriteVector(set, v->id, &v->rec)) return false;
    Msg_Print(MSGF_HILITE, OUTCMD_MSG_COPYING, Shell_EntityTypeName(DBT_OUTPUT_VECTOR), (long)v->id);
    return true;
}

bool AddValue(NewVector* v, int32_t id, double value)
{
    float old = 0;
    double sum = value;
    // Loads on the same entity add up: values of 10 and then 5 leave 15. An entity without a value
    // yet starts from the new one.
    if (Out_GetValue(v->rec.dataSet, id, &old)) sum += old;
    v->used = true;
    return OutCmd_PutValue(v->rec.dataSet, id, sum);
}

bool HasLoadKind(const LoadRow& row, int32_t kind)
{
    for (int32_t k : row.kinds)
        if (k != 0 && k == kind) return true;
    return false;
}

}  // namespace

bool Output_FromLoadsElemental(uint32_t typeBit)
{
    const LoadRow* row = FindLoadRow(typeBit);
    // An unknown bit gives false, the same answer as a nodal type.
    return row != nullptr && row->elemental;
}

// Returns the number of vectors kept, or -1 on failure. A -1 from a later step does not mean that
// the output set is unchanged, since vectors made before the failure are still finished.
int32_t Output_FromLoads(int32_t outputSet, int32_t loadSet, uint32_t typeBit, const std::vector<int32_t>& entities)
{
    const LoadRow* row = FindLoadRow(typeBit);
    if (row == nullptr) return -1;
    // Without the output set the vectors would belong to no set.
    if (outputSet <= 0 || !Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, outputSet)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OUTCMD_MSG_NO_ACTIVE_SET);
        return -1;
    }
    LoadSetRecord ls{};
    int32_t at = loadSet;
    // The record is more than an existence test: its default temperature is used below for
    // entities without one of their own.
    if (loadSet <= 0 || !Db_Read(at, &ls)) {
        Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_LOAD_SET), (long)loadSet);
        return -1;
    }
    std::vector<NewVector> vectors;
    char title[96];
    bool ok = true;
    switch (row->form) {
    case FORM_EIGHT: {
        // The order is relied on when values are added and components linked: each total stands
        // directly before its three components.
        static const char* const parts[8] = {"TOTAL", "X", "Y", "Z", "ROT.", "XR", "YR", "ZR"};
        vectors.resize(8);
        // Stops at the first failure; the vectors not reached keep ID 0.
        for (int32_t k = 0; ok && k < 8; k++) {
            std::snprintf(title, sizeof title, "%s %s Set %ld", parts[k], row->name, (long)loadSet);
            ok = MakeVector(outputSet, title, row->outputType, false, k == 0 || k == 4, &vectors[k]);
        }
        break;
    }
    case FORM_ONE:
    case FORM_TEMP_NODE:
    case FORM_TEMP_ELEM:
        vectors.resize(1);
        std::snprintf(title, sizeof title, "%s %s %ld", row->name, Shell_EntityTypeName(DBT_LOAD_SET), (long)loadSet);
        ok = MakeVector(outputSet, title, row->outputType, row->elemental, false, &vectors[0]);
        break;
    case FORM_FACES:
        // All six are made before it is known which faces carry loads; those left without values
        // are deleted at the end.
        vectors.resize(6);
        for (int32_t f = 0; ok && f < 6; f++) {
            std::snprintf(title, sizeof title, "%s F%i Set %ld", row->name, f + 1, (long)loadSet);
            ok = MakeVector(outputSet, title, row->outputType, true, false, &vectors[f]);
        }
        break;
    case FORM_BY_KIND:
        // The first null name ends the list, so the fan curve row makes one vector. The vector
        // count then bounds the loop that adds values.
        for (int32_t k = 0; ok && k < 3 && row->names[k] != nullptr; k++) {
            vectors.emplace_back();
            std::snprintf(title, sizeof title, "%s-Set %ld", row->names[k], (long)loadSet);
            ok = MakeVector(outputSet, title, row->outputType, false, false, &vectors.back());
        }
        break;
    }
    if (ok && (row->form == FORM_TEMP_NODE || row->form == FORM_TEMP_ELEM)) {
        const int32_t type = row->form == FORM_TEMP_NODE ? DBT_NODAL_TEMP : DBT_ELEM_TEMP;
        for (int32_t id : entities) {
            TemperatureRecord t{};
            int32_t tid = id;
            double value;
            // An entity's own temperature wins, then the load set's default if body loads are on;
            // otherwise the entity gets no value at all, rather than 0.
            if (Db_ReadBytes(type, tid, &t, DB_ALL_RECORD, loadSet)) value = t.temperature;
            else if (ls.thermalBodyLoad) value = ls.defaultTemperature;
            else continue;
            vectors[0].used = true;
            // The value is put, not added, so an ID listed twice does not double its temperature.
            if (!(ok = OutCmd_PutValue(vectors[0].rec.dataSet, id, value))) break;
        }
    } else if (ok) {
        std::vector<bool> listed;
        int32_t highest = 0;
        // IDs above ID_MAX are left out, which bounds the table's size. For entities 3 and 8 it
        // has 9 places; with no entities highest is 0 and every load is passed over.
        for (int32_t id : entities) highest = id > highest && id <= ID_MAX ? id : highest;
        listed.assign(static_cast<size_t>(highest) + 1, false);
        for (int32_t id : entities)
            if (id > 0 && id <= highest) listed[static_cast<size_t>(id)] = true;
        for (int32_t lid = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_AFTER, loadSet, ID_MIN, 1); ok && !Id_IsNone(lid);
             lid = Db_NextId(0, DBT_LOAD, DB_SEEK_NEXT, loadSet, lid, 1)) {
            LoadRecord r{};
            int32_t l = lid;
            if (!Db_Read(l, &r, loadSet)) continue;
            // The range tests must come before the lookup, since r.entity is used directly as an
            // index into listed.
            if (!HasLoadKind(*row, r.kind) || r.entity <= 0 || r.entity > highest ||
                !listed[static_cast<size_t>(r.entity)])
                continue;
            switch (row->form) {
            case FORM_EIGHT: {
                // base is the index of the X component: a force along Y goes to vector 1 + 1 = 2,
                // a moment about Z to 5 + 2 = 7, and the totals to base - 1.
                const int32_t base = r.kind == row->kinds[0] ? 1 : 5;
                double sq = 0;
                bool any = false;
                for (int32_t d = 0; ok && d < 3; d++) {
                    // A component that is switched off adds nothing to its vector or to the total,
                    // whatever its value holds.
                    if (!LoadRec_ComponentOn(r, d)) continue;
                    any = true;
                    sq += r.value[d] * r.value[d];
                    ok = AddValue(&vectors[static_cast<size_t>(base + d)], r.entity, r.value[d]);
                }
                // One force with X = 3 and Y = 4 switched on gives a total of 5. A load with no
                // component on leaves the entity without a total.
                if (ok && any) ok = AddValue(&vectors[static_cast<size_t>(base - 1)], r.entity, std::sqrt(sq));
                break;
            }
            case FORM_FACES:
                // Faces count from 1 and vectors from 0; a load with a face outside 1 to 6 is
                // passed over.
                if (LoadRec_Face(r) >= 1 && LoadRec_Face(r) <= 6)
                    ok = AddValue(&vectors[static_cast<size_t>(LoadRec_Face(r) - 1)], r.entity, r.value[0]);
                break;
            case FORM_ONE: ok = AddValue(&vectors[0], r.entity, r.value[0]); break;
            case FORM_BY_KIND:
                for (size_t k = 0; k < vectors.size(); k++)
                    if (row->kinds[k] == r.kind) ok = AddValue(&vectors[k], r.entity, r.value[0]);
                break;
            default: break;
            }
        }
    }
    if (row->form == FORM_EIGHT && vectors.size() == 8) {
        // Done only now because a total is made before its components have IDs, and it must
        // precede finishing, which is given this record. Total 0 gets vectors 1 to 3, total 4 gets
        // 5 to 7.
        for (int32_t t : {0, 4}) {
            vectors[static_cast<size_t>(t)].rec.compLayout = COMP_LAYOUT_FAMILY;
            for (int32_t j = 0; j < 3; j++)
                vectors[static_cast<size_t>(t)].rec.component[j] = vectors[static_cast<size_t>(t + 1 + j)].id;
        }
    }
    // Every vector made is finished (also after a failed write); face vectors without values go.
    int32_t kept = 0;
    for (NewVector& v : vectors) {
        if (v.id == 0) continue;
        // Only face vectors are dropped when empty; other forms keep and count theirs. Pressure on
        // faces 1 and 3 alone returns 2.
        if (row->form == FORM_FACES && !v.used) {
            int32_t del = v.id;
            Db_Delete(DBT_OUTPUT_VECTOR, del, outputSet);
            continue;
        }
        // A failure here makes the result -1, but the loop goes on so that the remaining vectors
        // are finished too.
        if (Out_FinishVector(outputSet, v.id, true, &v.rec)) kept++;
        else ok = false;
    }
    return ok ? kept : -1;
}
