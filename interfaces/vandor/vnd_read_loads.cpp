// The Vandor reader's load cases and loads: body loads of the load set, nodal and initial
// temperatures, heat generation, element heat flux, convection and radiation, nodal forces and
// moments, face pressures and distributed beam loads.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "interfaces/vandor/vandor_reader.h"
#include "interfaces/vandor/vnd_read_internal.h"

namespace {

constexpr double VND_READ_TWO_PI = 6.283185307179586;

// The active set lives in the model header and not in the reader's state. A function must ask for
// it after Vnd_LoadCaseReady, which may have just made a new one.
int32_t VndActiveLoadSet() { return Db_Header()->activeId[DBT_LOAD_SET]; }

// Starts a load with the function of the active time curve. Vnd_ReadNodalForce passes entity 0 to
// get a template and fills in the node later.
LoadRecord VndNewLoad(int32_t entity, int32_t kind)
{
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.entity = entity;
    l.kind = kind;
    l.function[0] = Vnd_TimeFunction();
    return l;
}

// The load at the next of the highest-plus-one IDs.
bool VndWriteAppended(LoadRecord* l, int32_t* nextId)
{
    VndModelReaderState* s = Vnd_State();
    const int32_t set = VndActiveLoadSet();
    // Fails when the ID has run out, no load set is active or the write is refused; clearing ok
    // then stops the reading.
    if (Id_IsNone(*nextId) || set < 1 || !Db_Write(*nextId, l, set)) {
        s->ok = 0;
        return false;
    }
    // The ID moves on only after a successful write, so the loads of one line get consecutive IDs
    // with no search between them.
    ++*nextId;
    return true;
}

// Gives the ID after the highest load of the active set: 8 when the highest is 7, and 1 for an
// empty set. Gaps below are left alone, unlike in Vnd_WriteRunningLoad.
int32_t VndFirstAppendedId()
{
    const int32_t h = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, VndActiveLoadSet(), ID_MAX, 1);
    return Id_IsNone(h) ? 1 : h + 1;
}

bool VndNodeExists(int32_t id) { return Id_IsValid(id) && Db_RecordExists(DBT_NODE, SET_MAIN, id); }

}  // namespace

// System 2 counts as spherical without a record, and lower numbers do not. From 3 on the kind
// comes from the model, and a system that cannot be read counts as not spherical.
bool Vnd_SphericalSystem(int32_t csys)
{
    if (csys == 2) return true;
    if (csys < 3) return false;
    CsysRecord c;
    return Db_Read(csys, &c) && c.kind == CSYS_SPH;
}

// Makes a load set at the first free ID and leaves it active, so an existing set of the model is
// not overwritten. A caller that needs the former set active again must save and restore it, as
// Vnd_ReadInitialTemperature does.
bool Vnd_NewLoadSet(bool initial)
{
    VndModelReaderState* s = Vnd_State();
    const int32_t id = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    LoadSetRecord r;
    Ent_InitRecord(DBT_LOAD_SET, &r);
    std::strncpy(r.title, initial ? "Vandor Initial Case" : "Vandor Load Case", sizeof r.title - 1);
    if (Id_IsNone(id) || !Db_Write(id, &r)) {
        s->ok = 0;
        return false;
    }
    Db_Header()->activeId[DBT_LOAD_SET] = id;
    // The initial set does not answer the request for a load case: loadSetNeeded stays as it was,
    // and the next ordinary load still gets a set of its own. A new load case starts its load IDs
    // at 1 again.
    if (!initial) {
        s->loadSetNeeded = 0;
        s->runningLoadId = 1;
    }
    ++s->nLoadSets;
    return true;
}

// The load set is made when the first load asks for it, so a load case without loads leaves no
// empty set behind. The call also counts lines read before the first load case, so it belongs once
// in each load command, even one that is later skipped.
bool Vnd_LoadCaseReady()
{
    VndModelReaderState* s = Vnd_State();
    if (!s->loadCaseGiven) ++s->loadsBeforeCase;
    return !s->loadSetNeeded || Vnd_NewLoadSet(false);
}

// Fills gaps in the active set: with loads 1, 2 and 4 present and a running ID of 1, the next two
// loads go to 3 and 5.
bool Vnd_WriteRunningLoad(LoadRecord* l)
{
    VndModelReaderState* s = Vnd_State();
    const int32_t set = VndActiveLoadSet();
    const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, s->runningLoadId < 1 ? 1 : s->runningLoadId, 1);
    if (Id_IsNone(id) || set < 1 || !Db_Write(id, l, set)) {
        s->ok = 0;
        return false;
    }
    // The ID just used is kept without adding 1; the next search finds it occupied and goes on
    // from there.
    s->runningLoadId = id;
    return true;
}

// Exchanges the second and third components, with one sign change, for a spherical system: (1, 2,
// 3) becomes (1, -3, 2). The on/off marks move with their values. In other systems the load stays
// as it is.
void Vnd_SwapSphericalForce(int32_t csys, LoadRecord* l)
{
    if (!Vnd_SphericalSystem(csys)) return;
    const bool y = LoadRec_ComponentOn(*l, 1);
    LoadRec_SetComponent(*l, 1, LoadRec_ComponentOn(*l, 2));
    LoadRec_SetComponent(*l, 2, y);
    const double v1 = l->value[1];
    l->value[1] = -l->value[2];
    l->value[2] = v1;
}

// Numbers the labels so that c / 3 separates forces (0 to 2) from moments (3 to 5) and c % 3 gives
// the axis: MY is 4, a moment about axis 1. Other text, an empty field included, gives -1.
int32_t Vnd_ForceComponent(const char* label)
{
    static const char* const LABELS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int32_t i = 0; i < 6; ++i)
        if (std::strcmp(label, LABELS[i]) == 0) return i;
    return -1;
}

// Translates the file's face number, counted from 1, into the model's for the element's shape:
// face 1 of a brick becomes 3 and face 5 becomes 1. The result 0 means no face, for a number
// outside 1 to 6, an unlisted shape or the unused entry of the wedge.
int32_t Vnd_MapFace(int32_t topology, int32_t face)
{
    static const int32_t TRIA[6] = {3, 4, 5, 5, 2, 1}, QUAD[6] = {3, 4, 5, 6, 2, 1}, TETRA[6] = {1, 2, 3, 4, 5, 6},
                         WEDGE[6] = {3, 4, 0, 5, 1, 2}, BRICK[6] = {3, 4, 5, 6, 1, 2};
    if (face < 1 || face > 6) return 0;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: return TRIA[face - 1];
    case TOPO_QUAD4:
    case TOPO_QUAD8: return QUAD[face - 1];
    case TOPO_TETRA4:
    case TOPO_TETRA10: return TETRA[face - 1];
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return WEDGE[face - 1];
    case TOPO_BRICK8:
    case TOPO_BRICK20: return BRICK[face - 1];
    default: return 0;
    }
}

// Body loads are fields of the load set itself. The record is therefore read, changed in one group
// of fields and written back, so that gravity, rotation and temperature from separate lines add up
// in one set.
void Vnd_ReadBodyLoad(int32_t which)
{
    VndModelReaderState* s = Vnd_State();
    if (!Vnd_LoadCaseReady()) return;
    const int32_t set = VndActiveLoadSet();
    LoadSetRecord r;
    if (Id_IsNone(set) || !Db_Read(set, &r)) return;
    double v[3];
    for (int32_t i = 0; i < 3; ++i) v[i] = Vnd_FieldReal(1 + i, 0.0);
    switch (which) {
    case 0:
        for (int32_t i = 0; i < 3; ++i) r.rotCenter[i] = v[i];
        break;
    case 1:
        for (int32_t i = 0; i < 3; ++i) r.accel[i] = v[i];
        // Filling in the values is not enough; this flag marks the acceleration loads as present.
        // Cases 1 and 2 share it, while rotation velocity and temperature have their own.
        r.accelBodyLoad = 1;
        break;
    case 2:
        // The sign is turned for the angular acceleration, though not for the linear one above: 2
        // is stored as -2.
        for (int32_t i = 0; i < 3; ++i) r.rotAccel[i] = -v[i];
        r.accelBodyLoad = 1;
        break;
    case 3:
        // Radians per second become revolutions per second: 6.2832 is stored as about 1.
        for (int32_t i = 0; i < 3; ++i) r.rotVelocity[i] = v[i] / VND_READ_TWO_PI;
        r.velocityBodyLoad = 1;
        break;
    default:
        r.defaultTemperature = v[0];
        r.thermalBodyLoad = 1;
        break;
    }
    if (!Db_Write(set, &r)) s->ok = 0;
}

// Gives one temperature to a range of nodes. The record stands under the node's ID, so a second
// line for the same node and load set replaces the first.
void Vnd_ReadNodalTemperature()
{
    VndModelReaderState* s = Vnd_State();
    int32_t from = Vnd_FieldInt(1, 0);
    const double t = Vnd_FieldReal(2, 0.0);
    // Without an end the range is the single starting node. The other range commands use the same
    // default.
    int32_t to = Vnd_FieldInt(3, from);
    const int32_t step = Vnd_FieldInt(4, 1);
    if (!Vnd_LoadCaseReady()) return;
    // The clipping may move both ends of the range, so it has to come before the walk; when
    // nothing remains, the line ends here.
    if (!Vnd_ClipRange(DBT_NODE, &from, &to, step)) return;
    const int32_t set = VndActiveLoadSet();
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_NODE, from, id, to, step)) {
        TemperatureRecord r;
        Ent_InitRecord(DBT_NODAL_TEMP, &r);
        r.temperature = t;
        r.function = Vnd_TimeFunction();
        if (!Db_WriteAs(DBT_NODAL_TEMP, id, &r, set)) {
            s->ok = 0;
            return;
        }
    }
}

// Collects the initial temperatures of the whole reading in one load set apart from the load
// cases. That set is made by the first line that needs it and its ID is kept in initialLoadSet.
// The line neither requests nor counts as a load case, so Vnd_LoadCaseReady is not called.
void Vnd_ReadInitialTemperature()
{
    VndModelReaderState* s = Vnd_State();
    if (!std::strstr(Vnd_Field(1), "TEMP")) return;
    int32_t from = Vnd_FieldInt(2, 0);
    int32_t to = Vnd_FieldInt(3, from);
    const int32_t step = Vnd_FieldInt(4, 1);
    const double t = Vnd_FieldReal(5, 0.0);
    // Vnd_NewLoadSet below makes the initial set active, so the current one is remembered for the
    // end of the function.
    const int32_t before = VndActiveLoadSet();
    if (!Vnd_ClipRange(DBT_NODE, &from, &to, step)) return;
    if (s->initialLoadSet == 0) {
        if (!Vnd_NewLoadSet(true)) return;
        s->initialLoadSet = VndActiveLoadSet();
    }
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_NODE, from, id, to, step)) {
        TemperatureRecord r;
        Ent_InitRecord(DBT_NODAL_TEMP, &r);
        r.temperature = t;
        if (!Db_WriteAs(DBT_NODAL_TEMP, id, &r, s->initialLoadSet)) {
            s->ok = 0;
            // A break and not a return, because the active load set must be put back even after a
            // failed write.
            break;
        }
    }
    // Without this, loads that follow would go into the initial set.
    Db_Header()->activeId[DBT_LOAD_SET] = before;
}

void Vnd_ReadHeatGeneration(int32_t kind)
{
    const int32_t type = kind == LOAD_NODAL_HEAT_GEN ? DBT_NODE : DBT_ELEMENT;
    int32_t from = Vnd_FieldInt(1, 0);
    const double v = Vnd_FieldReal(2, 0.0);
    int32_t to = Vnd_FieldInt(3, from);
    const int32_t step = Vnd_FieldInt(4, 1);
    if (!Vnd_LoadCaseReady()) return;
    if (!Vnd_ClipRange(type, &from, &to, step)) return;
    // Must come after Vnd_LoadCaseReady: the highest ID is looked up in the active set, which that
    // call may have changed.
    int32_t next = VndFirstAppendedId();
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(type, from, id, to, step)) {
        LoadRecord l = VndNewLoad(id, kind);
        l.value[0] = v;
        if (!VndWriteAppended(&l, &next)) return;
    }
}

// Handles three line layouts that differ in the number of coefficients before the face: the face
// stands in field 3 for a flux, 4 for convection and 5 for the remaining kind. End and step follow
// it.
void Vnd_ReadElementHeatLoad(int32_t kind)
{
    int32_t from = Vnd_FieldInt(1, 0);
    double values[4] = {Vnd_FieldReal(2, 0.0), 0.0, 0.0, 0.0};
    int32_t face = 0, to = 0, step = 1;
    if (kind == LOAD_ELEM_HEAT_FLUX) {
        face = Vnd_FieldInt(3, 0);
        to = Vnd_FieldInt(4, from);
        step = Vnd_FieldInt(5, 1);
    } else if (kind == LOAD_CONVECTION) {
        values[2] = Vnd_FieldReal(3, 0.0);
        face = Vnd_FieldInt(4, 0);
        to = Vnd_FieldInt(5, from);
        step = Vnd_FieldInt(6, 1);
    } else {
        // The first extra coefficient goes to slot 3 and the second to slot 2, so slot 2 is filled
        // from field 4 here but from field 3 for convection.
        values[3] = Vnd_FieldReal(3, 0.0);
        values[2] = Vnd_FieldReal(4, 0.0);
        face = Vnd_FieldInt(5, 0);
        to = Vnd_FieldInt(6, from);
        step = Vnd_FieldInt(7, 1);
    }
    if (!Vnd_LoadCaseReady()) return;
    if (!Vnd_ClipRange(DBT_ELEMENT, &from, &to, step)) return;
    int32_t next = VndFirstAppendedId();
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_ELEMENT, from, id, to, step)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        LoadRecord l = VndNewLoad(id, kind);
        // The face depends on the element's shape, so it is translated anew for each element; one
        // range may mix shapes.
        LoadRec_SetFace(l, Vnd_MapFace(e.topology, face));
        for (int32_t i = 0; i < 4; ++i) l.value[i] = values[i];
        if (!VndWriteAppended(&l, &next)) return;
    }
}

// Gathers the labels of a line into at most one force and one moment, then writes a copy of each
// for every node in the range.
void Vnd_ReadNodalForce()
{
    VndModelReaderState* s = Vnd_State();
    int32_t from = Vnd_FieldInt(1, 0);
    const double value = Vnd_FieldReal(3, 0.0);
    int32_t to = Vnd_FieldInt(4, from);
    const int32_t step = Vnd_FieldInt(5, 1);
    if (!Vnd_LoadCaseReady()) return;
    if (!Vnd_ClipRange(DBT_NODE, &from, &to, step)) return;
    LoadRecord force = VndNewLoad(0, LOAD_FORCE), moment = VndNewLoad(0, LOAD_MOMENT);
    force.csys = moment.csys = s->activeCsys;
    // The first label stands in field 2 and up to five more in fields 6 to 10, behind value, end
    // and step. They share the one value: FX and MZ with 5 give the force (5, 0, 0) and the moment
    // (0, 0, 5).
    const int32_t labels[6] = {2, 6, 7, 8, 9, 10};
    for (int32_t f : labels) {
        const int32_t c = Vnd_ForceComponent(Vnd_Field(f));
        if (c < 0) continue;
        LoadRecord& l = c < 3 ? force : moment;
        LoadRec_SetComponent(l, c % 3, true);
        l.value[c % 3] = value;
    }
    // The exchange must precede the turning to global below, which expects the components in the
    // model's order.
    Vnd_SwapSphericalForce(s->activeCsys, &force);
    Vnd_SwapSphericalForce(s->activeCsys, &moment);
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_NODE, from, id, to, step)) {
        if (s->activeCsys != 0 && !VndNodeExists(id)) continue;  // no position to turn the components at
        for (LoadRecord* prepared : {&force, &moment}) {
            // A line with force labels alone writes no moment, and the other way round.
            if (!LoadRec_AnyComponent(*prepared)) continue;
            // The turning depends on the node's position, so each node starts from an unturned
            // copy; changing the template would carry one node's turn over to the next.
            LoadRecord l = *prepared;
            l.entity = id;
            double v[3] = {l.value[0], l.value[1], l.value[2]};
            if (s->activeCsys != 0) Csys_NodeVectorToGlobal(s->activeCsys, id, v);
            for (int32_t i = 0; i < 3; ++i) l.value[i] = v[i];
            if (!Vnd_WriteRunningLoad(&l)) return;
        }
    }
}

void Vnd_ReadPressure()
{
    int32_t from = Vnd_FieldInt(1, 0);
    const double value = Vnd_FieldReal(2, 0.0);
    const int32_t face = Vnd_FieldInt(3, 0);
    int32_t to = Vnd_FieldInt(4, from);
    const int32_t step = Vnd_FieldInt(5, 1);
    const int32_t direction = Vnd_FieldInt(6, 4);
    if (!Vnd_LoadCaseReady()) return;
    // An empty field counts as 4, so a line without a direction passes. Other directions are
    // reported and the whole line is dropped.
    if (direction != 0 && direction != 4) {
        Msg_Print(MSGF_ERROR, VND_MSG_PRESSURE_DIRECTION, Shell_EntityTypeName(DBT_ELEMENT), 1L * from);
        Vnd_SkipLine(true);
        return;
    }
    if (!Vnd_ClipRange(DBT_ELEMENT, &from, &to, step)) return;
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_ELEMENT, from, id, to, step)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        const int32_t mapped = Vnd_MapFace(e.topology, face);
        // The face is checked per element, so a bad one ends the line midway; pressures already
        // written for earlier elements of the range stay.
        if (mapped < 1 || mapped > 6) {
            Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, 1L * face, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
            Vnd_SkipLine(true);
            return;
        }
        LoadRecord l = VndNewLoad(id, LOAD_PRESSURE);
        LoadRec_SetFace(l, mapped);
        l.value[0] = value;
        if (!Vnd_WriteRunningLoad(&l)) return;
    }
}

void Vnd_ReadBeamLoad()
{
    VndModelReaderState* s = Vnd_State();
    int32_t from = Vnd_FieldInt(1, 0);
    char label[10];
    // Copies at most 9 characters and ends the text by hand, since strncpy adds no terminator when
    // the field is longer.
    std::strncpy(label, Vnd_Field(2), 9);
    label[9] = '\0';
    const double w1 = Vnd_FieldReal(3, 0.0), a = Vnd_FieldReal(4, 0.0);
    int32_t to = Vnd_FieldInt(5, from);
    const int32_t step = Vnd_FieldInt(6, 1);
    const double w2 = Vnd_FieldReal(7, 0.0), b = Vnd_FieldReal(8, 0.0);
    if (!Vnd_LoadCaseReady()) return;
    // The load record gets the two intensities but no positions, so a load that does not run from
    // 0 to 1 is reported and still written.
    if (a != 0.0 || b != 1.0) Msg_Print(MSGF_ERROR, VND_MSG_LOAD_LOCATIONS);
    if (s->activeEcs != -1 && s->activeEcs != 0) {
        Msg_Print(MSGF_ERROR, VND_MSG_BEAM_LOAD_CSYS);
        Vnd_SkipLine(true);
        return;
    }
    // An active element system of -1 means the element's own axes, with codes 1 to 3; 0 means the
    // global axes, with codes 4 to 6. FY thus gives 2 or 5.
    const bool elemental = s->activeEcs == -1;
    int32_t code = 0;
    if (std::strstr(label, "FX")) code = elemental ? 1 : 4;
    else if (std::strstr(label, "FY")) code = elemental ? 2 : 5;
    else if (std::strstr(label, "FZ")) code = elemental ? 3 : 6;
    // What is left over, such as a moment label, has no code and drops the line.
    if (code == 0) {
        Msg_Print(MSGF_ERROR, VND_MSG_DISTRIBUTED_MOMENTS, Shell_EntityTypeName(DBT_ELEMENT), 1L * from);
        Vnd_SkipLine(true);
        return;
    }
    if (!Vnd_ClipRange(DBT_ELEMENT, &from, &to, step)) return;
    for (int32_t id = from; id <= to; id = Vnd_NextInWalk(DBT_ELEMENT, from, id, to, step)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        // Elements of other types inside the range are passed over without a message, so a wide
        // range may include them.
        if (!((e.elemType >= 1 && e.elemType <= 10) || e.elemType == 30 || e.elemType == 31)) continue;
        LoadRecord l = VndNewLoad(id, LOAD_DISTRIBUTED);
        LoadRec_SetDirCode(l, code);
        l.value[0] = w1;
        l.value[1] = w2;
        if (!Vnd_WriteRunningLoad(&l)) return;
    }
}
