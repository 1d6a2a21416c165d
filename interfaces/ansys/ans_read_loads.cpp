// The prep7 reader's loads: nodal forces and heat (F), temperatures (T, TE, BF, BFE, D with TEMP),
// heat generation, surface loads on element faces (SFE, EP), distributed beam loads (SFBEAM) and
// the body loads of the load set. Loads go into the current load set, made on demand.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "interfaces/ansys/ans_read_internal.h"
#include "interfaces/ansys/ansys_shared.h"

namespace {

constexpr double ANS_PI = 3.14159265358979323846;

// Makes the pending load set when loadSetNeeded is up, and otherwise does nothing. The load
// readers call it after checking the command, so a rejected command leaves no empty load set
// behind. False means the set could not be made and s->ok is already 0.
bool Ready()
{
    AnsReaderState* s = Ans_State();
    return !s->loadSetNeeded || Ans_NewLoadSet();
}

// Ent_InitRecord has to come first, because it lays down the defaults over which entity and kind
// are then set.
LoadRecord NewLoad(int32_t entity, int32_t kind)
{
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.entity = entity;
    l.kind = kind;
    return l;
}

// The id is tested first, so an id that names nothing never reaches the database. False leaves the
// caller without a usable record in e.
bool ReadLoadElement(int32_t id, ElementRecord* e)
{
    int32_t key = id;
    return !Id_IsNone(id) && Db_Read(key, e);
}

// The four values of a face load: from the next logical line when field 5 holds a revision tag,
// else from fields 5 to 8; missing ones take the first. False when the tag conflicts.
bool FaceValues(double v[4])
{
    AnsReaderState* s = Ans_State();
    // Negative means a conflicting tag, 1 means that the values stand on the following line, and
    // anything else means that they are on the command line itself.
    const int32_t tag = Ans_CheckRevisionTag(5);
    if (tag < 0) return false;
    int32_t first = 5;
    if (tag == 1) {
        if (!Ans_NextLogicalLine()) return false;
        Fld_SplitFields(s->line);
        // The continuation line carries no command name or element number, so its values count
        // from field 0. The split replaces the field table, so callers must take every other field
        // of the command before calling here.
        first = 0;
    }
    v[0] = Ans_FieldReal(first, 0.0);
    // The fallback is the first value, not the preceding one: 10, blank, 30, blank gives 10, 10,
    // 30, 10.
    for (int32_t i = 1; i < 4; ++i) v[i] = Ans_FieldReal(first + i, v[0]);
    return true;
}

bool IsPlaneKind(int32_t t)
{
    return t == ELEM_PLANE_STRAIN || t == ELEM_PLANE_STRAIN_PARABOLIC || t == ELEM_AXISYMMETRIC ||
           t == ELEM_AXISYMMETRIC_PARABOLIC;
}

}  // namespace

// Writes a new titled load set under the id found from 1 on and makes it the active one. The
// header and the reader state change only after the write succeeds, so a failure leaves the former
// active set in place and loadSetNeeded still up.
bool Ans_NewLoadSet()
{
    AnsReaderState* s = Ans_State();
    const int32_t id = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (Id_IsNone(id)) {
        s->ok = 0;
        return false;
    }
    LoadSetRecord r;
    Ent_InitRecord(DBT_LOAD_SET, &r);
    std::snprintf(r.title, sizeof r.title, "%s", "ANSYS Load Case");
    s->ok = Db_Write(id, &r) ? 1 : 0;
    if (!s->ok) return false;
    Db_Header()->activeId[DBT_LOAD_SET] = id;
    s->loadSetNeeded = 0;
    // Load numbers are searched per set, so the search starts again at 1 for the new set.
    s->nextLoad = 1;
    ++s->nLoadSets;
    return true;
}

// Writes sizeof(LoadRecord) bytes from load into the active load set, so the pointer must lead to
// a full LoadRecord. A load set must be active already, which the readers ensure through Ready().
// False goes together with s->ok being 0.
bool Ans_StoreLoad(void* load)
{
    AnsReaderState* s = Ans_State();
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    const int32_t id = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, set, s->nextLoad < 1 ? 1 : s->nextLoad, 1);
    if (Id_IsNone(id) || set < 1) {
        s->ok = 0;
        return false;
    }
    int32_t key = id;
    s->ok = Db_WriteBytes(DBT_LOAD, key, load, sizeof(LoadRecord), set) ? 1 : 0;
    // The number just used becomes the starting point of the next search, which spares walking
    // over the earlier loads again. It moves only after a successful write.
    if (s->ok) s->nextLoad = id;
    return s->ok != 0;
}

void Ans_ReadForce()
{
    int32_t node = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &node, "F")) return;
    static const char* const LABELS[] = {"FX", "FY", "FZ", "MX", "MY", "MZ", "HEAT"};
    int32_t label = -1;
    // The first label contained in the field wins, so text around the label does no harm. The
    // position in LABELS carries the meaning used below: 0 to 2 are forces, 3 to 5 moments and 6
    // is heat.
    for (int32_t i = 0; i < 7 && label < 0; ++i)
        if (std::strstr(Ans_Field(2), LABELS[i])) label = i;
    if (label < 0 || Id_IsNone(node)) {
        Ans_SkipLine(true);
        return;
    }
    if (!Ready()) return;
    const double value = Ans_FieldReal(3, 0.0);
    // Heat has no direction, so it is stored before any of the component and coordinate system
    // work.
    if (label == 6) {
        LoadRecord l = NewLoad(node, LOAD_NODAL_HEAT_FLUX);
        l.value[0] = value;
        Ans_StoreLoad(&l);
        return;
    }
    LoadRecord l = NewLoad(node, label < 3 ? LOAD_FORCE : LOAD_MOMENT);
    NodeRecord n;
    // The components of the deck refer to the node's output system. A node that cannot be read
    // counts as having the global one, and its load is stored all the same.
    const int32_t csys = Ans_ReadNodeRecord(node, &n) ? n.outCsys : 0;
    l.csys = csys;
    // Forces and moments share the axis arithmetic: MY has label 4, and 4 % 3 gives component 1.
    int32_t c = label % 3;
    double v = value;
    // ANSYS's spherical components are (R, azimuth, elevation), the model's (R, polar angle from Z,
    // azimuth): the azimuth keeps its sign, the elevation points against the polar angle.
    if (Ans_SphericalActive(csys)) {
        if (c == 1) {
            c = 2;
        } else if (c == 2) {
            c = 1;
            v = -value;
        }
    }
    double vec[3] = {0, 0, 0};
    vec[c] = v;
    // The flag marks the component in the node's system, after the spherical exchange, while the
    // three values stored below are the vector turned into global axes. One flagged component can
    // therefore come with several values that are not zero.
    LoadRec_SetComponent(l, c, true);
    if (csys != 0) Csys_NodeVectorToGlobal(csys, node, vec);
    for (int32_t i = 0; i < 3; ++i) l.value[i] = vec[i];
    Ans_StoreLoad(&l);
}

// Takes the first temperature found at the place given by form and recordType, and compares the
// others with it. One value is stored per entity, so differing ones lead to a single message and
// the first still goes in.
void Ans_ReadTemperature(int32_t form, int32_t recordType)
{
    AnsReaderState* s = Ans_State();
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, Ans_Field(0))) return;
    if (Id_IsNone(id)) {
        Ans_SkipLine(true);
        return;
    }
    double first = 0.0;
    int32_t further = 0, from = 0;
    if (form == 0) {
        first = Ans_FieldReal(2, 0.0);
        if (recordType == DBT_ELEM_TEMP) {
            const int32_t n = Ans_ElemTempValueCount(id, false, false);
            // The first value is already taken, and at most five more are compared. A count of 8
            // gives 5 further values, in fields 3 to 7; a count of 4 gives 3, in fields 3 to 5.
            further = n > 1 ? (n - 1 > 5 ? 5 : n - 1) : 0;
            from = 3;
        }
    } else if (form == 1 && recordType == DBT_ELEM_TEMP) {
        first = Ans_FieldReal(4, 0.0);
        further = 3;
        from = 5;
    } else {
        first = Ans_FieldReal(3, 0.0);
    }
    for (int32_t i = 0; i < further; ++i) {
        // From revision 50 on a blank field repeats the first value; before that it counts as 0.
        // With a first value of 100 and a blank second field, only an older deck gets the message.
        const double v = Ans_FieldReal(from + i, s->revision >= 50 ? first : 0.0);
        if (std::fabs(v - first) > 1e-8) {
            Msg_Print(MSGF_ERROR, ANS_MSG_NONUNIFORM_TEMP, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
            break;
        }
    }
    // This must precede reading the active set id below, since making a set changes that id.
    if (!Ready()) return;
    TemperatureRecord t;
    Ent_InitRecord(recordType, &t);
    t.temperature = first;
    int32_t key = id;
    // The record is keyed by the node or element id within the load set, not by a running load
    // number, so it does not pass through Ans_StoreLoad.
    s->ok = Db_WriteAs(recordType, key, &t, Db_Header()->activeId[DBT_LOAD_SET]) ? 1 : 0;
}

void Ans_ReadHeatGeneration(int32_t kind)
{
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, Ans_Field(0))) return;
    if (Id_IsNone(id)) {
        Ans_SkipLine(true);
        return;
    }
    double value = 0.0;
    // Nodal commands have their single value in field 3. Element commands have it in field 4, with
    // further values in 5 to 7; blanks there repeat the first and so never count as different.
    if (kind == LOAD_NODAL_HEAT_GEN) {
        value = Ans_FieldReal(3, 0.0);
    } else {
        value = Ans_FieldReal(4, 0.0);
        for (int32_t i = 5; i <= 7; ++i)
            if (std::fabs(Ans_FieldReal(i, value) - value) > 1e-8) {
                Msg_Print(MSGF_ERROR, ANS_MSG_NONUNIFORM_LOAD, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
                break;
            }
    }
    if (!Ready()) return;
    LoadRecord l = NewLoad(id, kind);
    l.value[0] = value;
    Ans_StoreLoad(&l);
}

// Translates a deck face number into the model's, by topology and, for triangles and
// quadrilaterals, by element kind. A face without an entry gives 0; both callers drop the load
// unless the result lies between 1 and 6.
int32_t Ans_MapFaceNumber(int32_t face, int32_t topology, int32_t elemType)
{
    auto pick = [face](std::initializer_list<std::pair<int32_t, int32_t>> table) {
        for (const auto& p : table)
            if (p.first == face) return p.second;
        return 0;
    };
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        // Plane and axisymmetric elements are loaded on their edges, which the model numbers from
        // 3 on: edge 2 of such an element becomes face 4.
        if (IsPlaneKind(elemType)) return pick({{1, 3}, {2, 4}, {4, 5}});
        return pick({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 5}});
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        if (IsPlaneKind(elemType)) return pick({{1, 3}, {2, 4}, {3, 5}, {4, 6}});
        // Passed through unchecked, so the range test in the callers is what stops a bad number
        // here.
        return face;
    case TOPO_TETRA4:
    // Deck faces 4 and 5 both lead to model face 4. Numbers follow the table and not a formula, so
    // each topology needs its own.
    case TOPO_TETRA10: return pick({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}});
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return pick({{1, 1}, {2, 3}, {3, 4}, {5, 5}, {6, 2}});
    case TOPO_BRICK8:
    case TOPO_BRICK20: return pick({{1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 2}});
    default: return 0;
    }
}

void Ans_ReadPressure(bool sfe)
{
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, sfe ? "SFE" : "EP")) return;
    double v[4] = {0, 0, 0, 0};
    int32_t face = 0;
    if (sfe) {
        // A blank counts as 1. Other values, such as 2, do not describe a pressure to be stored,
        // and the line is skipped.
        const int32_t kval = Ans_FieldInt(4, 1);
        if (kval != 0 && kval != 1) {
            Ans_SkipLine(true);
            return;
        }
        // Taken before FaceValues, which may replace the field table with that of the next line.
        face = Ans_FieldInt(2, 0);
        if (!FaceValues(v)) return;
    } else {
        face = Ans_FieldInt(2, 0);
        v[0] = v[1] = v[2] = v[3] = Ans_FieldReal(3, 0.0);
        const int32_t end = Ans_FieldInt(5, id);
        // The range is not expanded: with id 5 and end 9 the load goes on element 5 only, and the
        // message names both numbers.
        if (end != id) Msg_Print(MSGF_ERROR, ANS_MSG_RANGE_SKIPPED, 1L * end, "EP", 1L * id);
    }
    ElementRecord e;
    if (!ReadLoadElement(id, &e)) return;
    // Only the low byte of elemType holds the element kind that the mapping compares.
    const int32_t modelFace = Ans_MapFaceNumber(face, e.topology, e.elemType & 0xff);
    if (modelFace < 1 || modelFace > 6) return;
    if (!Ready()) return;
    LoadRecord l = NewLoad(id, LOAD_PRESSURE);
    LoadRec_SetFace(l, modelFace);
    l.value[0] = v[0];
    // A uniform pressure fills value[0] alone. Values 5, 5, 5, 7 set option[0] and fill all four
    // corners, while 5 four times leaves the option at its default.
    bool varying = false;
    for (int32_t i = 1; i < 4; ++i)
        if (std::fabs(v[i] - v[0]) > 1e-15) varying = true;
    if (varying) {
        l.option[0] = 1;  // corner values
        for (int32_t i = 0; i < 4; ++i) l.value[i] = v[i];
    }
    Ans_StoreLoad(&l);
}

void Ans_ReadSurfaceLoad(int32_t kind)
{
    AnsReaderState* s = Ans_State();
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, "SFE")) return;
    const int32_t kval = Ans_FieldInt(4, 1);
    if (kval != 0 && kval != 1) {
        Ans_SkipLine(true);
        return;
    }
    const int32_t face = Ans_FieldInt(2, 0);
    double v[4];
    if (!FaceValues(v)) return;
    // Reports at most once per call. A corner of exactly 0 is let through, so 8, 0, 0, 0 gives no
    // message while 8, 8, 9, 8 does. The load still uses the first corner only.
    auto check = [&](const double w[4]) {
        for (int32_t i = 1; i < 4; ++i)
            if (w[i] != 0.0 && std::fabs(w[i] - w[0]) > 1e-8) {
                Msg_Print(MSGF_ERROR, ANS_MSG_VARYING_CORNERS, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
                return;
            }
    };
    check(v);
    // Heat flux values are checked and then the line is skipped; only convection goes on to be
    // stored.
    if (kind == LOAD_ELEM_HEAT_FLUX) {
        Ans_SkipLine(true);
        return;
    }
    // Remains 0 unless a line with 2 in field 4 follows and yields its values.
    double bulk = 0.0;
    // Looking at the next line overwrites s->line, so the present text is set aside here and put
    // back before the element is looked up.
    char command[ANS_LINE_CHARS];
    std::memcpy(command, s->line, sizeof command);
    if (Ans_NextLogicalLine()) {
        char copy[ANS_LINE_CHARS];
        std::memcpy(copy, s->line, sizeof copy);
        Fld_SplitFields(copy);
        if (Ans_FieldInt(4, 1) == 2) {
            double w[4];
            if (FaceValues(w)) {
                check(w);
                bulk = w[0];
            }
        }
    }
    std::memcpy(s->line, command, sizeof command);
    ElementRecord e;
    if (!ReadLoadElement(id, &e)) return;
    const int32_t modelFace = Ans_MapFaceNumber(face, e.topology, e.elemType & 0xff);
    if (modelFace < 1 || modelFace > 6) return;
    if (!Ready()) return;
    LoadRecord l = NewLoad(id, LOAD_CONVECTION);
    LoadRec_SetFace(l, modelFace);
    l.value[0] = v[0];
    l.value[1] = bulk;
    Ans_StoreLoad(&l);
}

void Ans_ReadBeamPressure()
{
    AnsReaderState* s = Ans_State();
    int32_t id = 0;
    if (!Ans_ParseNodeField(Ans_Field(1), &id, "SFBEAM")) return;
    const int32_t lkey = Ans_FieldInt(2, 0);
    if (lkey < 1 || lkey > 3 || Id_IsNone(id)) {
        Ans_SkipLine(true);
        return;
    }
    const int32_t tag = Ans_CheckRevisionTag(5);
    if (tag < 0) return;
    // Without a tag the two end values start in field 4; on a continuation line they start in
    // field 0.
    int32_t first = 4;
    if (tag == 1) {
        if (!Ans_NextLogicalLine()) return;
        Fld_SplitFields(s->line);
        first = 0;
    }
    double vi = Ans_FieldReal(first, 0.0);
    // A missing second value repeats the first before any sign change, so both ends are reversed
    // together below.
    double vj = Ans_FieldReal(first + 1, vi);
    // Key 3 keeps its sign and acts along direction 1. Keys 1 and 2 act along 3 and 2 with the
    // sign reversed: key 1 with 10 and 20 is stored as direction 3 with -10 and -20.
    int32_t direction = 1;
    if (lkey == 1) {
        direction = 3;
        vi = -vi;
        vj = -vj;
    } else if (lkey == 2) {
        direction = 2;
        vi = -vi;
        vj = -vj;
    }
    if (!Ready()) return;
    LoadRecord l = NewLoad(id, LOAD_DISTRIBUTED);
    LoadRec_SetDirCode(l, direction);
    l.value[0] = vi;
    l.value[1] = vj;
    Ans_StoreLoad(&l);
}

// Changes the active load set by reading its record, replacing the part chosen by selector and
// writing it back. Body loads given earlier in the same set therefore survive, and a repeated
// command replaces its own values.
void Ans_ReadBodyLoad(int32_t selector)
{
    AnsReaderState* s = Ans_State();
    if (!Ready()) return;
    const int32_t id = Db_Header()->activeId[DBT_LOAD_SET];
    LoadSetRecord r;
    int32_t key = id;
    if (!Db_Read(key, &r)) {
        s->ok = 0;
        return;
    }
    double v[3];
    for (int32_t i = 0; i < 3; ++i) v[i] = Ans_FieldReal(1 + i, 0.0);
    switch (selector) {
    case 0:
        for (int32_t i = 0; i < 3; ++i) r.rotCenter[i] = v[i];
        break;
    case 1:
        // The sign turns round between deck and model: 0, 0, 9.81 is stored with -9.81 in Z. The
        // same holds for the angular acceleration below, but not for the angular velocity.
        for (int32_t i = 0; i < 3; ++i) r.accel[i] = -v[i];
        r.accelBodyLoad = 1;
        break;
    case 2:
        for (int32_t i = 0; i < 3; ++i) r.rotAccel[i] = -v[i];
        r.accelBodyLoad = 1;
        break;
    case 3:
        // Radians per unit time become revolutions per unit time, so 6.2832 is stored as about 1.
        for (int32_t i = 0; i < 3; ++i) r.rotVelocity[i] = v[i] / (2.0 * ANS_PI);
        r.velocityBodyLoad = 1;
        break;
    case 4:
        r.defaultTemperature = v[0];
        r.thermalBodyLoad = 1;
        break;
    case 5:
        // Here the temperature stands in field 2, one place later than for selector 4.
        r.defaultTemperature = Ans_FieldReal(2, 0.0);
        r.thermalBodyLoad = 1;
        break;
    default: break;
    }
    s->ok = Db_Write(id, &r) ? 1 : 0;
}
