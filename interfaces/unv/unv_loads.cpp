// Load sets of the universal file, read and written: reference and nodal temperatures (dataset
// 792), body loads, nodal forces and moments, pressures, heat fluxes, convection, radiation and
// heat generation (dataset 790), and enforced displacements and rotations (written as dataset 791
// under the load set's number). Loads on geometry are expanded onto nodes and elements for the
// write and the expansion removed after it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/util/deck_output.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/unv/unv_element_tables.h"
#include "interfaces/unv/unv_internal.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/unv/unv_messages.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"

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
    std::set<int32_t> widened;  // nodes held on more axes of their system than the motion gives
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        if (!Db_Read(id, &l, set) || (l.kind != kindA && l.kind != kindB)) continue;
        const bool second = l.kind == kindB;
        // The record's flags name axes of its own system. Forces go out in global axes, along every
        // axis they reach, with the global components of the vector they set. An enforced motion
        // holds freedoms, which the file gives in the node's displacement system (its output
        // system): it goes out in those axes, on the axes its given components reach there.
        int32_t system = 0;
        NodeRecord node{};
        if (number == 791 && Db_Read(l.entity, &node)) system = node.outCsys;
        double v[3];
        bool axes[3];
        Deck_LoadVectorInSystem(l, system, v);
        Deck_LoadAxesInSystem(l, system, axes);
        if (number == 791 && Deck_LoadReachesMoreAxes(l, system)) widened.insert(l.entity);
        int32_t sw[6] = {};
        for (int32_t k = 0; k < 3; ++k) {
            // A force component of exactly 0 is not applied.
            const bool on = axes[k] && (number == 791 || v[k] != 0.0);
            sw[(second ? 3 : 0) + k] = on ? 1 : 0;
        }
        if (!opened) UnvLd_Head(number, set, 1, false);
        opened = true;
        OutFile_Printf("%10ld%10ld%2d%2d%2d%2d%2d%2d%2d%2d%2d\n", static_cast<long>(l.entity),
                       static_cast<long>(Unv_FileColour(l.color)), sw[0], sw[1], sw[2], sw[3], sw[4], sw[5], 0, 7, 0);
        const double v0 = second ? 0.0 : 1.0;
        UnvLd_Reals3(v0 * v[0], v0 * v[1], v0 * v[2]);
        const double v1 = second ? 1.0 : 0.0;
        UnvLd_Reals3(v1 * v[0], v1 * v[1], v1 * v[2]);
        for (int32_t k = 0; k < 6; ++k) OutFile_Printf("%10ld", static_cast<long>(sw[k] != 0 ? l.function[0] : 0));
        OutFile_Printf("\n");
    }
    if (opened) Unv_EndDataset();
    Deck_NameWidenedMotions(widened, set);
}

// One walk over a set's loads for one record type: the dataset opens at the first load written.
struct UnvLdWalk {
    int32_t set;
    int32_t type;
    bool opened;
};

void UnvLd_Open(UnvLdWalk* w)
{
    if (!w->opened) UnvLd_Head(790, w->set, w->type, false);
    w->opened = true;
}

void UnvLd_Reals(const double* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) OutFile_Printf("%25s", UnvLd_E25(v[k]));
    OutFile_Printf("\n");
}

void UnvLd_Ints(const int32_t* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k) OutFile_Printf("%10ld", static_cast<long>(v[k]));
    OutFile_Printf("\n");
}

void UnvLd_ElementHead(int32_t id, const LoadRecord& l, int32_t face)
{
    OutFile_Printf("%10ld%10ld%10ld%10ld\n", static_cast<long>(id), static_cast<long>(l.entity),
                   static_cast<long>(face), static_cast<long>(Unv_FileColour(l.color)));
}

// Whether the element goes out: a kind the file has no descriptor for (a laminated plate) does not.
bool UnvLd_ElementWritten(const ElementRecord& e)
{
    int8_t slots[ELEM_NODE_SLOTS + 1];
    return Unv_WrittenForm(e.elemType, e.topology, 0, e.formulation, slots) != 0;
}

// 1 a planar element, 2 a solid, 0 anything else or an element not written (its face loads are not
// written).
int32_t UnvLd_FaceClass(int32_t elemId)
{
    ElementRecord e{};
    if (!Db_Read(elemId, &e) || !UnvLd_ElementWritten(e)) return 0;
    if ((e.elemType >= ELEM_SHEAR && e.elemType <= ELEM_AXISYMMETRIC_PARABOLIC) || e.elemType == ELEM_PLOT_PLANAR)
        return 1;
    return e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC ? 2 : 0;
}

// A top/bottom pair: the value in the column of the load's side, 0 in the other.
void UnvLd_SidePair(int32_t face, double value, double out[2])
{
    out[0] = face == 2 ? 0.0 : value;
    out[1] = face == 2 ? value : 0.0;
}

void UnvLd_SideFunctions(int32_t face, int32_t function)
{
    const int32_t f[2] = {face == 2 ? 0 : function, face == 2 ? function : 0};
    UnvLd_Ints(f, 2);
}

// The edge loads a set holds, noted while its face loads are written.
struct UnvLdEdges {
    bool pressure, flux, convection, radiation;
};

// The face records of pressures (type 2), heat fluxes (3), convection (9) and radiation (10);
// loads on plate edges are only noted here.
void UnvLd_WriteFaces(int32_t set, int32_t type, int32_t kind, UnvLdEdges* edges)
{
    UnvLdWalk w{set, type, false};
    LoadRecord l{};
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        if (!Db_Read(id, &l, set) || l.kind != kind) continue;
        const int32_t cls = UnvLd_FaceClass(l.entity);
        const int32_t face = LoadRec_Face(l);
        if (cls == 0) continue;
        if (cls == 1 && face != 1 && face != 2) {
            if (kind == LOAD_PRESSURE) edges->pressure = true;
            if (kind == LOAD_ELEM_HEAT_FLUX) edges->flux = true;
            if (kind == LOAD_CONVECTION) edges->convection = true;
            if (kind == LOAD_RADIATION) edges->radiation = true;
            continue;
        }
        UnvLd_Open(&w);
        if (kind == LOAD_PRESSURE) {
            double value = l.value[0];
            if (l.option[0] != 0) {
                ElementRecord e{};
                Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(l.entity));
                if (Db_Read(l.entity, &e)) value = Load_CornerPressureAverage(&l, &e);
            }
            // The bottom of a plate carries the pressure of its top, turned round.
            if (cls == 1 && face == 2) value = -value;
            UnvLd_ElementHead(id, l, cls == 1 ? 1 : face);
            UnvLd_Reals(&value, 1);
            UnvLd_Ints(&l.function[0], 1);
            continue;
        }
        UnvLd_ElementHead(id, l, cls == 1 ? 1 : face);
        const double first = l.value[0], ambient = kind == LOAD_ELEM_HEAT_FLUX ? 0.0 : l.value[2];
        if (cls == 1) {
            double pair[2];
            UnvLd_SidePair(face, first, pair);
            UnvLd_Reals(pair, 2);
            if (kind != LOAD_ELEM_HEAT_FLUX) {
                UnvLd_SidePair(face, ambient, pair);
                UnvLd_Reals(pair, 2);
            }
            if (kind != LOAD_RADIATION) UnvLd_SideFunctions(face, l.function[0]);
        } else {
            UnvLd_Reals(&first, 1);
            if (kind != LOAD_ELEM_HEAT_FLUX) UnvLd_Reals(&ambient, 1);
            if (kind != LOAD_RADIATION) UnvLd_Ints(&l.function[0], 1);
        }
    }
    if (w.opened) Unv_EndDataset();
}

// The edge records of plates: pressures (type 4), heat fluxes (5), convection (7), radiation (8).
void UnvLd_WriteEdges(int32_t set, int32_t type, int32_t kind)
{
    UnvLdWalk w{set, type, false};
    LoadRecord l{};
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        if (!Db_Read(id, &l, set) || l.kind != kind || LoadRec_Face(l) <= 2 || UnvLd_FaceClass(l.entity) != 1) continue;
        UnvLd_Open(&w);
        UnvLd_ElementHead(id, l, LoadRec_Face(l) - 2);
        const int32_t functions[4] = {l.function[0], 0, 0, 0};
        if (kind == LOAD_PRESSURE) {
            const double ends[2] = {l.value[0], l.option[0] != 0 ? l.value[1] : l.value[0]};
            const double zeros[2] = {0.0, 0.0};
            UnvLd_Reals(ends, 2);
            for (int32_t k = 0; k < 3; ++k) UnvLd_Reals(zeros, 2);
            UnvLd_Ints(functions, 4);
            continue;
        }
        const double first[2] = {l.value[0], l.value[0]}, ambient[2] = {l.value[2], l.value[2]};
        UnvLd_Reals(first, 2);
        if (kind != LOAD_ELEM_HEAT_FLUX) UnvLd_Reals(ambient, 2);
        if (kind != LOAD_RADIATION) UnvLd_Ints(functions, 1);
    }
    if (w.opened) Unv_EndDataset();
}

// Heat generation at nodes (type 6) or in elements (type 11).
void UnvLd_WriteHeatGeneration(int32_t set, int32_t type, int32_t kind)
{
    UnvLdWalk w{set, type, false};
    LoadRecord l{};
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        if (!Db_Read(id, &l, set) || l.kind != kind) continue;
        UnvLd_Open(&w);
        OutFile_Printf("%10ld%10ld%25s", static_cast<long>(l.entity), static_cast<long>(Unv_FileColour(l.color)),
                       UnvLd_E25(l.value[0]));
        if (type == 6) OutFile_Printf("%10ld\n", static_cast<long>(l.function[0]));
        else OutFile_Printf("\n%10ld\n", static_cast<long>(l.function[0]));
    }
    if (w.opened) Unv_EndDataset();
}

void UnvLd_WriteBodyLoads(int32_t set, const LoadSetRecord& s)
{
    if (s.accelBodyLoad == 0 && s.velocityBodyLoad == 0) return;
    const double zeros[3] = {0.0, 0.0, 0.0};
    UnvLd_Head(790, set, 12, false);
    UnvLd_Reals(zeros, 3);
    UnvLd_Reals(s.accelBodyLoad != 0 ? s.accel : zeros, 3);
    UnvLd_Reals(s.rotCenter, 3);
    UnvLd_Reals(s.accelBodyLoad != 0 ? s.rotAccel : zeros, 3);
    UnvLd_Reals(s.velocityBodyLoad != 0 ? s.rotVelocity : zeros, 3);
    Unv_EndDataset();
}

// Body loads of a set: only set, never cleared, by a vector that is not zero.
void UnvLd_ReadBodyLoads(int32_t set)
{
    UnvReadContext* c = Unv_Context();
    const int32_t r[UNV_WIDTHS] = {25, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    double v[5][3] = {};
    for (int32_t line = 0; line < 5; ++line) {
        if (!UnvLd_RecordLine(r)) {  // a dataset cut short changes nothing, and is named
            Unv_BreakOffDataset(790);
            return;
        }
        for (int32_t k = 0; k < 3; ++k) v[line][k] = Unv_FieldReal(k, 0.0);
    }
    LoadSetRecord s{};
    if (!Db_Read(set, &s)) return;
    auto any = [](const double* x) {
        return std::fabs(x[0]) > 1e-15 || std::fabs(x[1]) > 1e-15 || std::fabs(x[2]) > 1e-15;
    };
    for (int32_t k = 0; k < 3; ++k) {
        s.accel[k] = v[1][k];
        s.rotCenter[k] = v[2][k];
        s.rotAccel[k] = v[3][k];
        s.rotVelocity[k] = v[4][k];
    }
    if (any(v[1]) || any(v[3])) s.accelBodyLoad = 1;
    if (any(v[4])) s.velocityBodyLoad = 1;
    c->goOn = Db_Write(set, &s) ? 1 : 0;
}

// Pressures on element faces: one load per record under the first free IDs of the set.
void UnvLd_ReadPressures(int32_t set)
{
    UnvReadContext* c = Unv_Context();
    const int32_t r1[UNV_WIDTHS] = {10, 10, 10, 10, 0, 0, 0, 0, 0, 0};
    const int32_t r2[UNV_WIDTHS] = {25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t counter = 1;
    bool timedReported = false;
    while (c->goOn && UnvLd_RecordLine(r1)) {
        if (Unv_FieldInt(0, 0) < 1) break;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = Unv_FieldInt(1, 0);
        const int32_t face = Unv_FieldInt(2, 0);
        LoadRec_SetFace(l, face >= 0 && face <= 255 ? face : 0);
        l.color = Unv_MapColour(Unv_FieldInt(3, 0));
        // A record cut short by the dataset's end (its value or its function line lost) is not
        // stored, and is named.
        bool whole = UnvLd_RecordLine(r2);
        l.value[0] = Unv_FieldReal(0, 0.0);
        whole = whole && UnvLd_RecordLine(r2);
        if (!whole) {
            Unv_BreakOffDataset(790);
            return;
        }
        if (Unv_FieldInt(0, 0) > 0 && !timedReported) {
            Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Load");
            timedReported = true;
        }
        if (l.entity < 1 || l.entity > UNV_MAX_ID) continue;
        const int32_t id = UnvLd_NewId(set, &counter);
        if (id == 0) break;
        c->goOn = Db_Write(id, &l, set) ? 1 : 0;
    }
}

// The layout of an element-load record after R1: lines of up to two reals, then, for most
// types, one line of function IDs.
struct UnvLdLayout {
    int32_t type, kind;
    bool edge;
    int32_t realLines;
    bool functions;
};
const UnvLdLayout UNVLD_LAYOUTS[] = {
    {3, LOAD_ELEM_HEAT_FLUX, false, 1, true}, {4, LOAD_PRESSURE, true, 4, true},
    {5, LOAD_ELEM_HEAT_FLUX, true, 1, true},  {7, LOAD_CONVECTION, true, 2, true},
    {8, LOAD_RADIATION, true, 2, false},      {9, LOAD_CONVECTION, false, 2, true},
    {10, LOAD_RADIATION, false, 2, false},
};

const UnvLdLayout* UnvLd_Layout(int32_t type)
{
    for (const UnvLdLayout& l : UNVLD_LAYOUTS)
        if (l.type == type) return &l;
    return nullptr;
}

// Reads the record's lines after R1; false when the dataset ends inside the record.
bool UnvLd_ReadRecordBody(const UnvLdLayout& layout, double r[4][2], bool* timed)
{
    const int32_t reals[UNV_WIDTHS] = {25, 25, 0, 0, 0, 0, 0, 0, 0, 0};
    const int32_t ints[UNV_WIDTHS] = {10, 10, 10, 10, 0, 0, 0, 0, 0, 0};
    for (int32_t line = 0; line < layout.realLines; ++line) {
        if (!UnvLd_RecordLine(reals)) return false;
        r[line][0] = Unv_FieldReal(0, 0.0);
        r[line][1] = Unv_FieldReal(1, 0.0);
    }
    if (!layout.functions) return true;
    if (!UnvLd_RecordLine(ints)) return false;
    for (int32_t k = 0; k < 4; ++k) *timed = *timed || Unv_FieldInt(k, 0) > 0;
    return true;
}

// Heat fluxes, convection and radiation on element faces and plate edges, and pressures on
// plate edges. A plate's face record names face 1 for either side; the side is the column its
// values stand in.
void UnvLd_ReadElementLoads(int32_t set, const UnvLdLayout& layout)
{
    UnvReadContext* c = Unv_Context();
    const int32_t r1[UNV_WIDTHS] = {10, 10, 10, 10, 0, 0, 0, 0, 0, 0};
    int32_t counter = 1;
    bool timedReported = false;
    while (c->goOn && UnvLd_RecordLine(r1)) {
        if (Unv_FieldInt(0, 0) < 1) break;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = layout.kind;
        l.entity = Unv_FieldInt(1, 0);
        const int32_t number = Unv_FieldInt(2, 0);
        l.color = Unv_MapColour(Unv_FieldInt(3, 0));
        double r[4][2] = {};
        bool timed = false;
        if (!UnvLd_ReadRecordBody(layout, r, &timed)) {  // a record cut short is not stored, and is named
            Unv_BreakOffDataset(790);
            return;
        }
        if (timed && !timedReported) {
            Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Load");
            timedReported = true;
        }
        int64_t face = layout.edge ? int64_t{number} + 2 : number;
        int32_t column = 0;
        if (!layout.edge && UnvLd_FaceClass(l.entity) == 1) {
            bool first = false, second = false;
            for (int32_t line = 0; line < layout.realLines; ++line)
                first = first || r[line][0] != 0.0, second = second || r[line][1] != 0.0;
            column = second && !first ? 1 : 0;
            face = column + 1;
        }
        if (l.entity < 1 || l.entity > UNV_MAX_ID || face < 1 || face > 255) continue;
        LoadRec_SetFace(l, static_cast<int32_t>(face));
        l.value[0] = r[0][column];
        if (layout.kind == LOAD_CONVECTION || layout.kind == LOAD_RADIATION) l.value[2] = r[1][column];
        // An edge pressure that differs between the edge's ends keeps both end values.
        if (layout.kind == LOAD_PRESSURE && r[0][1] != r[0][0]) {
            l.option[0] = 1;
            l.value[1] = r[0][1];
        }
        const int32_t id = UnvLd_NewId(set, &counter);
        if (id == 0) break;
        c->goOn = Db_Write(id, &l, set) ? 1 : 0;
    }
}

// Heat generation at nodes (type 6: one line) or in elements (type 11: the value line and a
// function line).
void UnvLd_ReadHeatGeneration(int32_t set, int32_t type)
{
    UnvReadContext* c = Unv_Context();
    const int32_t line[UNV_WIDTHS] = {10, 10, 25, 10, 0, 0, 0, 0, 0, 0};
    const int32_t function[UNV_WIDTHS] = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t counter = 1;
    bool timedReported = false;
    while (c->goOn && UnvLd_RecordLine(line)) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = type == 6 ? LOAD_NODAL_HEAT_GEN : LOAD_ELEM_HEAT_GEN;
        l.entity = Unv_FieldInt(0, 0);
        if (l.entity < 1) break;
        l.color = Unv_MapColour(Unv_FieldInt(1, 0));
        l.value[0] = Unv_FieldReal(2, 0.0);
        int32_t functionId = Unv_FieldInt(3, 0);
        if (type == 11) {
            if (!UnvLd_RecordLine(function)) {  // a record cut short is not stored, and is named
                Unv_BreakOffDataset(790);
                return;
            }
            functionId = Unv_FieldInt(0, 0);
        }
        if (functionId > 0 && !timedReported) {
            Msg_Print(MSGF_ERROR, MSG_UNV_TIME_VARYING, "Load");
            timedReported = true;
        }
        if (l.entity > UNV_MAX_ID) continue;
        const int32_t id = UnvLd_NewId(set, &counter);
        if (id == 0) break;
        c->goOn = Db_Write(id, &l, set) ? 1 : 0;
    }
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
        // A record cut short is not stored, and is named; so is one whose value line is gone, the
        // record's function line (a lone integer, no value field) read in its place.
        if (!UnvLd_RecordLine(r2) || Fld_Table()->field[1][0] == '\0') {
            Unv_BreakOffDataset(792);
            return;
        }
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
    const bool head = Unv_ReadSetHead(DBT_LOAD_SET, &set, &recordType, nullptr);
    if (head && recordType == 12) UnvLd_ReadBodyLoads(set);
    if (head && recordType == 2) UnvLd_ReadPressures(set);
    if (head && (recordType == 6 || recordType == 11)) UnvLd_ReadHeatGeneration(set, recordType);
    if (head && UnvLd_Layout(recordType) != nullptr) UnvLd_ReadElementLoads(set, *UnvLd_Layout(recordType));
    if (!head || recordType != 1) {
        if (!Unv_IsTail(c->line)) Unv_SkipDataset();
        return;
    }
    const int32_t r1[UNV_WIDTHS] = {10, 10, 2, 2, 2, 2, 2, 2, 0, 0};
    const int32_t reals[UNV_WIDTHS] = {25, 25, 25, 0, 0, 0, 0, 0, 0, 0};
    const int32_t ints[UNV_WIDTHS] = {10, 10, 10, 10, 10, 10, 0, 0, 0, 0};
    int32_t counter = 1;
    while (c->goOn && UnvLd_RecordLine(r1)) {
        const int64_t mark = Unv_NoNumberMark();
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
            // A switch that is neither 0 nor 1 is counted with the fields that hold no number.
            if (!Fld_ParseBool(Fld_Table()->field[2 + k], false, &sw)) ++c->noNumberFields;
            LoadRec_SetComponent(l[k / 3], k % 3, sw);
            on[k / 3] = on[k / 3] || sw;
        }
        bool whole = true, timed = false;
        for (int32_t i = 0; i < 2 && whole; ++i) {
            whole = UnvLd_RecordLine(reals);
            for (int32_t k = 0; k < 3 && whole; ++k) l[i].value[k] = Unv_FieldReal(k, 0.0);
        }
        whole = whole && UnvLd_RecordLine(ints);
        for (int32_t k = 0; k < 6 && whole; ++k) timed = timed || Unv_FieldInt(k, 0) > 0;
        if (!whole) {  // a record cut short by the dataset's end is not stored, and is named
            Unv_BreakOffDataset(790);
            return;
        }
        if (Unv_RecordHoldsNoNumber(mark)) continue;  // skipped, never read with a value of 0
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
        LoadSetRecord s{};
        if (Db_Read(set, &s)) {
            UnvLd_WriteBodyLoads(set, s);
            UnvLd_WriteNodal(set, 790, LOAD_FORCE, LOAD_MOMENT);
            UnvLd_WriteNodal(set, 791, LOAD_DISPLACEMENT, LOAD_ROTATION);
            UnvLdEdges edges{};
            UnvLd_WriteFaces(set, 2, LOAD_PRESSURE, &edges);
            UnvLd_WriteFaces(set, 3, LOAD_ELEM_HEAT_FLUX, &edges);
            if (edges.pressure) UnvLd_WriteEdges(set, 4, LOAD_PRESSURE);
            if (edges.flux) UnvLd_WriteEdges(set, 5, LOAD_ELEM_HEAT_FLUX);
            UnvLd_WriteHeatGeneration(set, 6, LOAD_NODAL_HEAT_GEN);
            UnvLd_WriteFaces(set, 9, LOAD_CONVECTION, &edges);
            UnvLd_WriteFaces(set, 10, LOAD_RADIATION, &edges);
            if (edges.convection) UnvLd_WriteEdges(set, 7, LOAD_CONVECTION);
            if (edges.radiation) UnvLd_WriteEdges(set, 8, LOAD_RADIATION);
            UnvLd_WriteHeatGeneration(set, 11, LOAD_ELEM_HEAT_GEN);
            // The load dataset has no record for a distributed load, nor a field for absorptivity;
            // the loads of elements not written go with them.
            Deck_NameUnwrittenLineLoads(set);
            long orphans = 0;
            for (int32_t id : Db_Ids(DBT_LOAD, set)) {
                LoadRecord r{};
                ElementRecord e{};
                orphans += Db_Read(id, &r, set) && r.kind > LOAD_DISTRIBUTED && r.kind <= LOAD_ELEMENT_LAST &&
                                   Db_Read(r.entity, &e) && !UnvLd_ElementWritten(e)
                               ? 1
                               : 0;
            }
            Deck_NameLoadsOnUnwrittenElements(orphans, set);
            Deck_NameUnwrittenAbsorptivity(set);
            LoadRecord l{};
            for (int32_t id : Db_Ids(DBT_LOAD, set)) {
                if (!Db_Read(id, &l, set)) continue;
                if (Load_KindsPair(l.kind, LOAD_VELOCITY) || Load_KindsPair(l.kind, LOAD_ACCELERATION)) {
                    Msg_Print(MSGF_ERROR, MSG_UNV_VELOCITIES, "Load Set", static_cast<long>(set));
                    break;
                }
            }
        }
        Expand_RemoveExpanded(set, true);
    }
}
