// Load sets of the universal file both ways, as far as the model's nodal loads go: reference and nodal
// temperatures (dataset 792), nodal forces and moments (dataset 790) and enforced displacements
// and rotations (as dataset 791 under the load set's number). Loads on geometry are expanded onto
// nodes for the write and the expansion removed after it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/unv/unv_messages.h"
#include "loads/expansion/expand_loads.h"

namespace {

bool UnvLd_RecordLine(const int32_t widths[UNV_WIDTHS])
{
    UnvReadContext* c = Unv_Context();
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) return false;
    Unv_SetFieldWidths(widths);
    Unv_SplitFixed(c->line);
    return true;
}

char* UnvLd_E25(double v) { return Txt_FormatExp(v, 25, 17); }

void UnvLd_Reals3(double a, double b, double c)
{
    OutFile_Printf("%25s", UnvLd_E25(a));
    OutFile_Printf("%25s", UnvLd_E25(b));
    OutFile_Printf("%25s\n", UnvLd_E25(c));
}

void UnvLd_Head(int32_t number, int32_t set, int32_t type, bool third)
{
    Unv_BeginDataset(number);
    if (third) OutFile_Printf("%10ld%10d%10d\n", static_cast<long>(set), type, 0);
    else OutFile_Printf("%10ld%10d\n", static_cast<long>(set), type);
    LoadSetRecord s{};
    char title[27] = "";
    if (Db_Read(set, &s)) std::snprintf(title, sizeof title, "%.25s", s.title);
    if (title[0] != '\0') OutFile_Printf("%s (%ld)\n", title, static_cast<long>(set));
    else OutFile_Printf("%s %ld\n", "Load Set", static_cast<long>(set));
}

int32_t UnvLd_NewId(int32_t set, int32_t* counter)
{
    const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, *counter, 1);
    if (id >= 1) *counter = id + 1;
    return id >= 1 && id <= UNV_MAX_ID ? id : 0;
}

// Nodal loads of the kinds given (force and moment, or displacement and rotation) as records of
// the 790/791 layout, one per load.
void UnvLd_WriteNodal(int32_t set, int32_t number, int32_t kindA, int32_t kindB)
{
    bool opened = false;
    LoadRecord l{};
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        if (!Db_Read(id, &l, set) || (l.kind != kindA && l.kind != kindB)) continue;
        const bool second = l.kind == kindB;
        int32_t sw[6] = {};
        for (int32_t k = 0; k < 3; ++k) {
            // A force component of exactly 0 is not applied.
            const bool on = l.dir[k] != 0 && (number == 791 || l.value[k] != 0.0);
            sw[(second ? 3 : 0) + k] = on ? 1 : 0;
        }
        if (!opened) UnvLd_Head(number, set, 1, false);
        opened = true;
        OutFile_Printf("%10ld%10ld%2d%2d%2d%2d%2d%2d%2d%2d%2d\n", static_cast<long>(l.entity),
                       static_cast<long>(Unv_FileColour(l.color)), sw[0], sw[1], sw[2], sw[3], sw[4], sw[5], 0, 7, 0);
        const double v0 = second ? 0.0 : 1.0;
        UnvLd_Reals3(v0 * l.value[0], v0 * l.value[1], v0 * l.value[2]);
        const double v1 = second ? 1.0 : 0.0;
        UnvLd_Reals3(v1 * l.value[0], v1 * l.value[1], v1 * l.value[2]);
        for (int32_t k = 0; k < 6; ++k) OutFile_Printf("%10ld", static_cast<long>(sw[k] != 0 ? l.function[0] : 0));
        OutFile_Printf("\n");
    }
    if (opened) Unv_EndDataset();
}

}  // namespace

void Unv_ReadTemperatureSet()
{
    UnvReadContext* c = Unv_Context();
    int32_t set = 0, recordType = 0, timed = 0;
    if (!Unv_ReadSetHead(DBT_LOAD_SET, &set, &recordType, &timed) || (recordType != 1 && recordType != 3)) {
        if (!Unv_IsTail(c->line)) Unv_SkipDataset();
        return;
    }
    if (timed > 0) Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Nodal Temperature");
    if (recordType == 1) {
        // The set's reference temperature.
        const int32_t r[UNV_WIDTHS] = {25, 25, 0, 0, 0, 0, 0, 0, 0, 0};
        LoadSetRecord s{};
        if (UnvLd_RecordLine(r) && Db_Read(set, &s)) {
            s.defaultTemperature = Unv_FieldReal(0, 0.0);
            s.thermalBodyLoad = 1;
            c->goOn = Db_Write(set, &s) ? 1 : 0;
        }
        if (!Unv_IsTail(c->line)) Unv_SkipDataset();
        return;
    }
    const int32_t r1[UNV_WIDTHS] = {10, 10, 10, 0, 0, 0, 0, 0, 0, 0};
    const int32_t r2[UNV_WIDTHS] = {25, 25, 0, 0, 0, 0, 0, 0, 0, 0};
    bool shellReported = false;
    bool haveLine = UnvLd_RecordLine(r1);
    while (c->goOn && haveLine) {
        const int32_t node = Unv_FieldInt(0, 0);
        if (node < 1) break;
        NodalTemperatureRecord t;
        Ent_InitRecord(DBT_NODAL_TEMP, &t);
        t.color = Unv_MapColour(Unv_FieldInt(1, 0));
        if (Unv_FieldInt(2, 0) != 0 && !shellReported) {
            Msg_Print(MSGF_ERROR, MSG_UNV_SHELL_TEMPERATURE);
            shellReported = true;
        }
        if (!UnvLd_RecordLine(r2)) return;  // a record cut short is not stored
        t.temperature = Unv_FieldReal(1, 0.0);
        // After R2 comes either the function line (one integer field) or the next node's R1
        // (three integer fields): both this file's three-line records and two-line ones read.
        haveLine = UnvLd_RecordLine(r1);
        if (haveLine && Fld_Table()->count == 1) {
            t.function = std::max(0, Unv_FieldInt(0, 0));
            haveLine = UnvLd_RecordLine(r1);
        }
        if (node <= UNV_MAX_ID) c->goOn = Db_Write(node, &t, set) ? 1 : 0;
    }
    if (!Unv_IsTail(c->line)) Unv_SkipDataset();
}

void Unv_ReadLoadSet()
{
    UnvReadContext* c = Unv_Context();
    int32_t set = 0, recordType = 0;
    if (!Unv_ReadSetHead(DBT_LOAD_SET, &set, &recordType, nullptr) || recordType != 1) {
        if (!Unv_IsTail(c->line)) Unv_SkipDataset();
        return;
    }
    const int32_t r1[UNV_WIDTHS] = {10, 10, 2, 2, 2, 2, 2, 2, 0, 0};
    const int32_t reals[UNV_WIDTHS] = {25, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    const int32_t ints[UNV_WIDTHS] = {10, 10, 10, 10, 10, 10, 0, 0, 0, 0};
    int32_t counter = 1;
    while (c->goOn && UnvLd_RecordLine(r1)) {
        const int32_t node = Unv_FieldInt(0, 0);
        if (node < 1) break;
        LoadRecord l[2];
        for (int32_t i = 0; i < 2; ++i) {
            Ent_InitRecord(DBT_LOAD, &l[i]);
            l[i].entity = node;
            l[i].color = Unv_MapColour(Unv_FieldInt(1, 0));
            l[i].kind = i == 0 ? LOAD_FORCE : LOAD_MOMENT;
        }
        bool on[2] = {false, false};
        for (int32_t k = 0; k < 6; ++k) {
            bool sw = false;
            Fld_ParseBool(Fld_Table()->field[2 + k], false, &sw);
            l[k / 3].dir[k % 3] = sw ? 1 : 0;
            on[k / 3] = on[k / 3] || sw;
        }
        bool whole = true, timed = false;
        for (int32_t i = 0; i < 2 && whole; ++i) {
            whole = UnvLd_RecordLine(reals);
            for (int32_t k = 0; k < 3 && whole; ++k) l[i].value[k] = Unv_FieldReal(k, 0.0);
        }
        whole = whole && UnvLd_RecordLine(ints);
        for (int32_t k = 0; k < 6 && whole; ++k) timed = timed || Unv_FieldInt(k, 0) > 0;
        if (!whole) return;  // a record cut short is not stored
        if (timed) Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Load");
        for (int32_t i = 0; i < 2 && c->goOn; ++i) {
            if (!on[i] || node > UNV_MAX_ID) continue;
            const int32_t id = UnvLd_NewId(set, &counter);
            if (id == 0) break;
            c->goOn = Db_Write(id, &l[i], set) ? 1 : 0;
        }
    }
    if (!Unv_IsTail(c->line)) Unv_SkipDataset();
}

void Unv_WriteTemperatureSets()
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        LoadSetRecord s{};
        if (Db_Read(set, &s) && s.thermalBodyLoad != 0) {
            UnvLd_Head(792, set, 1, true);
            OutFile_Printf("%25s", UnvLd_E25(s.defaultTemperature));
            OutFile_Printf("%25s\n", UnvLd_E25(0.0));
            Unv_EndDataset();
        }
        bool opened = false;
        NodalTemperatureRecord t{};
        for (int32_t node : Db_Ids(DBT_NODAL_TEMP, set)) {
            if (!Db_Read(node, &t, set)) continue;
            if (!opened) UnvLd_Head(792, set, 3, true);
            opened = true;
            OutFile_Printf("%10ld%10ld%10d\n", static_cast<long>(node), static_cast<long>(Unv_FileColour(t.color)), 0);
            OutFile_Printf("%25s", UnvLd_E25(0.0));
            OutFile_Printf("%25s\n", UnvLd_E25(t.temperature));
            OutFile_Printf("%10ld\n", static_cast<long>(t.function));
        }
        if (opened) Unv_EndDataset();
        if (Db_CountRecords(DBT_ELEM_TEMP, set) > 0) Msg_Print(MSGF_ERROR, MSG_ELEMENT_TEMPERATURES_UNSUPPORTED);
        Expand_RemoveExpanded(set, true);
    }
}

void Unv_WriteLoadSets()
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
        UnvLd_WriteNodal(set, 790, LOAD_FORCE, LOAD_MOMENT);
        UnvLd_WriteNodal(set, 791, LOAD_DISPLACEMENT, LOAD_ROTATION);
        Expand_RemoveExpanded(set, true);
    }
}
