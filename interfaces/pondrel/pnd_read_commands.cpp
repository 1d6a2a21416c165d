// The Pondrel command-file reader's commands: properties, constants, releases, truss and cable
// members, offsets, plane stress, supports, loading blocks and their loads, self weight, rigid
// links; and the closing steps that turn the constants into materials, property assignments and
// member orientations before the members and plates are stored.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "entities/materials/matl_constants.h"
#include "entities/materials/matl_store.h"
#include "entities/properties/prop_store.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pnd_read_internal.h"

namespace {

constexpr double PND_TOL = 1e-15;

PndReadState* S() { return Pnd_ReadStateOf(); }

void PndWriteFailed() { S()->ok = false; }

bool g_pndKeyAgain = false;  // the last PndKeyValues met a key given before on its line

// The next words as keyword-value pairs into values by index of KEYS; unknown words passed over.
// The key-value pairs of the rest of the line; the count of words that are no key and no key's value.
template <size_t N> int32_t PndKeyValues(const char* const (&keys)[N], double* values, bool* given)
{
    int32_t passed = 0;
    bool seen[N] = {};
    while (Pnd_NextWord(false)) {
        bool key = false;
        for (size_t k = 0; k < N && !key; ++k)
            if (std::strcmp(S()->word, keys[k]) == 0) {
                key = true;
                // A key given twice on one line is two lines joined ("6 FX 50.9 FX 30."): the
                // caller skips the line, named.
                if (seen[k] || (given != nullptr && given[k])) {
                    ++passed;
                    g_pndKeyAgain = true;
                }
                seen[k] = true;
                double v = 0;
                if (Pnd_NextWord(false) && Pnd_WordNumber(&v)) {
                    values[k] = v;
                    if (given != nullptr) given[k] = true;
                } else {
                    ++passed;
                }
            }
        if (!key) ++passed;
    }
    return passed;
}

// The first free property ID at or after the last one used, among the stored and the held.
int32_t PndFreePropertyId()
{
    PndReadState* s = S();
    int32_t id = s->lastProperty < 1 ? 1 : s->lastProperty;
    while (id <= ID_MAX && (Db_RecordExists(DBT_PROPERTY, SET_MAIN, id) || s->propertiesRead.count(id))) ++id;
    return id;
}

// The file numbers no property: a line makes one of the next free number, or where shared, a
// line equal to one read before takes that line's property (a member section is written once per
// run of elements, so that each further run of a property would come back as a new one).
void Pnd_StoreProperty(PropertyRecord* p, const std::vector<int32_t>& elements, bool shared)
{
    PndReadState* s = S();
    if (shared)
        for (const auto& [id, q] : s->propertiesRead)
            if (s->sharedProperties.count(id) != 0 && std::memcmp(&q, p, sizeof q) == 0) {
                for (int32_t e : elements) s->elementsRead[e].property = id;
                return;
            }
    const int32_t id = PndFreePropertyId();
    if (id > ID_MAX) {
        PndWriteFailed();
        return;
    }
    s->propertiesRead[id] = *p;
    s->lastProperty = id;
    ++s->properties;
    if (shared) s->sharedProperties.insert(id);
    for (int32_t e : elements) s->elementsRead[e].property = id;
}

// A data line's list: 1 read, 0 not a data line (it stays current for the dispatcher), -1 a
// refused list (the line is passed over).
int32_t PndDataList(PndIdList* list)
{
    if (!Pnd_WordDigit() && !Pnd_WordIs("ALL")) return 0;
    return Pnd_ReadIdList(list) ? 1 : -1;
}

std::set<int32_t> PndMembersAndPlates()
{
    std::set<int32_t> all = S()->members;
    all.insert(S()->plates.begin(), S()->plates.end());
    return all;
}

bool PndStoreLoad(const LoadRecord& r)
{
    PndReadState* s = S();
    if (s->loadSet <= 0) {
        Pnd_Refuse(PND_MSG_NO_LOADING);
        return false;
    }
    const int32_t last = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, s->loadSet, ID_MAX, 1);
    const int32_t key = Id_IsNone(last) ? 1 : last + 1;
    if (key > ID_MAX || !Db_Write(key, &r, s->loadSet)) {
        PndWriteFailed();
        return false;
    }
    return true;
}

}  // namespace

void Pnd_ReadConstants()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        int32_t slot = -1;
        if (Pnd_WordIs("E")) slot = 0;
        else if (Pnd_WordIs("POI")) slot = 1;
        else if (Pnd_WordIs("DEN")) slot = 2;
        else if (Pnd_WordIs("BET")) slot = 3;
        else if (Pnd_WordIs("ALP")) slot = 4;
        else if (Pnd_WordIs("REF")) slot = 5;
        else return;
        double v[3] = {0, 0, 0};
        // A value or a member list that is no number: the line is skipped and counted, never read
        // as a constant left out.
        if (!Pnd_NextWord(false) || !Pnd_WordNumber(&v[0])) {
            ++s->refusedLines;
            continue;
        }
        if (slot == 5 &&
            !(Pnd_NextWord(false) && Pnd_WordNumber(&v[1]) && Pnd_NextWord(false) && Pnd_WordNumber(&v[2]))) {
            ++s->refusedLines;
            continue;
        }
        PndIdList list;
        list.all = true;
        if (Pnd_NextWord(false)) {
            if (Pnd_WordIs("MEM")) Pnd_NextWord(false);
            if (s->word[0] != '\0' && !Pnd_ReadIdList(&list)) {
                ++s->refusedLines;
                continue;
            }
            // The member list ends the line: a word left after it ("E 2 10000. MEMBER ..." with the
            // value split by a blank), or a list that names no member ("MEMBER O TO 4"), is damage,
            // never a constant given to no member.
            if (s->word[0] != '\0' || (!list.all && list.ranges.empty())) {
                ++s->refusedLines;
                continue;
            }
        }
        if (slot == 2) {
            if (s->askGravity) {
                s->gravity = Pnd_AskedGravity();
                s->askGravity = false;
            }
            v[0] /= s->gravity;
        }
        for (int32_t id : Pnd_ListIds(list, PndMembersAndPlates())) {
            if (slot == 5) {
                s->refs[id] = {v[0], v[1], v[2]};
                continue;
            }
            PndConstants& c = s->constants[id];
            double* fields[5] = {&c.e, &c.poisson, &c.density, &c.beta, &c.alpha};
            *fields[slot] = v[0];
            if (slot == 3) c.betaGiven = true;
        }
    }
}

void Pnd_ReadMemberProperties()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        const std::vector<int32_t> ids = Pnd_ListIds(list, s->members);
        // A fresh record for each line; an equal line before gives its property.
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_BEAM;
        if (Pnd_WordIs("TAB") || Pnd_WordIs("UP")) {
            const char mark = Pnd_WordIs("TAB") ? '@' : '*';
            const std::string rest = Pnd_RestOfLine();
            if (rest.size() > 24) Msg_Print(MSGF_ERROR, PND_MSG_TABLE_TOO_LONG, rest.c_str());
            p.title[0] = mark;
            Txt_CopyBounded(p.title + 1, rest.c_str(), 25);
        } else if (Pnd_WordIs("PR")) {
            static const char* const KEYS[10] = {"AX", "IX", "IY", "IZ", "AY", "AZ", "YD", "ZD", "YB", "ZB"};
            double v[10] = {0};
            PndKeyValues(KEYS, v, nullptr);
            p.value[0] = v[0];
            p.value[4] = v[1];
            p.value[2] = v[2];
            p.value[1] = v[3];
            p.value[5] = v[4];
            p.value[6] = v[5];
            p.value[8] = v[6] / 2.0;
            p.value[9] = v[7] / 2.0;
            p.value[10] = v[8] / 2.0;
            p.value[11] = v[9] / 2.0;
        } else if (Pnd_WordIs("TAP")) {
            Msg_Print(MSGF_ERROR, PND_MSG_TAPERED_READ);
            continue;
        } else if (Pnd_WordIs("AS")) {
            Pnd_SkipCommand(true);
            continue;
        } else {
            return;
        }
        Pnd_StoreProperty(&p, ids, true);
    }
}

void Pnd_ReadElementProperties()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        if (!Pnd_WordIs("TH")) return;
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_PLATE;
        // A thickness that is no number, or none at all: the line is skipped and counted, never
        // read as a plate of no thickness.
        int32_t given = 0;
        bool number = true;
        for (int32_t k = 0; k < 4 && number && Pnd_NextWord(false); ++k, ++given) number = Pnd_WordNumber(&p.value[k]);
        if (!number || given == 0) {
            ++s->refusedLines;
            continue;
        }
        Pnd_StoreProperty(&p, Pnd_ListIds(list, s->plates), false);
    }
}

void Pnd_ReadMemberReleases()
{
    PndReadState* s = S();
    static const char* const DIRS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        const bool endA = Pnd_WordIs("ST");
        uint8_t marks[6] = {0, 0, 0, 0, 0, 0};
        bool partial = false;
        while (Pnd_NextWord(false)) {
            if (Pnd_WordIs("MP")) partial = true;
            for (int32_t k = 0; k < 6; ++k)
                if (std::strcmp(s->word, DIRS[k]) == 0) marks[k] = 1;
        }
        if (partial) {
            Msg_Print(MSGF_ERROR, PND_MSG_PARTIAL_RELEASE);
            continue;
        }
        for (int32_t id : Pnd_ListIds(list, s->members)) {
            uint8_t* r = endA ? s->elementsRead[id].releaseA : s->elementsRead[id].releaseB;
            for (int32_t k = 0; k < 6; ++k)
                if (marks[k]) r[k] = 1;
        }
    }
}

void Pnd_ReadTrussMembers(bool cable)
{
    PndReadState* s = S();
    if (cable) Msg_Print(MSGF_ERROR, PND_MSG_CABLE_TENSION);
    static const uint8_t A[6] = {0, 0, 0, 0, 1, 1}, B[6] = {0, 1, 1, 1, 1, 1};
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        for (int32_t id : Pnd_ListIds(list, s->members)) {
            ElementRecord& e = s->elementsRead[id];
            std::memcpy(e.releaseA, A, 6);
            std::memcpy(e.releaseB, B, 6);
            auto p = s->propertiesRead.find(e.property);
            if (p == s->propertiesRead.end()) continue;
            for (int32_t k : {1, 2, 4})
                if (std::fabs(p->second.value[k]) < PND_TOL) p->second.value[k] = p->second.value[0] * 1e-8;
        }
    }
}

void Pnd_ReadMemberOffsets()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        const bool endA = Pnd_WordIs("ST");
        double v[3] = {0, 0, 0};
        for (int32_t k = 0; k < 3 && Pnd_NextWord(false); ++k)
            if (!Pnd_WordNumber(&v[k])) v[k] = 0.0;
        for (int32_t id : Pnd_ListIds(list, s->members)) {
            double* o = endA ? s->elementsRead[id].offsetA : s->elementsRead[id].offsetB;
            for (int32_t k = 0; k < 3; ++k) o[k] = v[k];
        }
    }
}

void Pnd_ReadPlaneStress()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        for (int32_t id : Pnd_ListIds(list, s->plates)) s->elementsRead[id].elemType = ELEM_MEMBRANE;
        s->planeStress = true;
    }
}

void Pnd_ReadSupports()
{
    PndReadState* s = S();
    if (s->supportSet == 0) {
        int32_t id = 1;
        while (id <= ID_MAX && Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, id)) ++id;
        ConstraintSetRecord c;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &c);
        Txt_CopyBounded(c.title, "Pondrel Support Set", sizeof c.title);
        if (id > ID_MAX || !Db_Write(id, &c)) return PndWriteFailed();
        s->supportSet = id;
        if (Db_Header() != nullptr) Db_Header()->activeId[DBT_CONSTRAINT_SET] = id;
    }
    static const char* const DIRS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        uint8_t fixed[6] = {0, 0, 0, 0, 0, 0};
        if (Pnd_WordIs("PIN")) {
            fixed[0] = fixed[1] = fixed[2] = 1;
        } else if (Pnd_WordIs("FIX")) {
            std::memset(fixed, 1, 6);
            if (Pnd_NextWord(false)) {  // BUT
                while (Pnd_NextWord(false)) {
                    bool direction = false;
                    for (int32_t k = 0; k < 6; ++k)
                        if (std::strcmp(s->word, DIRS[k]) == 0) {
                            fixed[k] = 0;
                            direction = true;
                        }
                    if (!direction) {
                        Msg_Print(MSGF_ERROR, PND_MSG_SPRING_SUPPORTS);
                        Pnd_NextWord(false);
                    }
                }
            }
        }
        for (int32_t node : Pnd_ListJoints(list)) {
            NodalConstraintRecord c;
            if (!Db_Read(node, &c, s->supportSet)) Ent_InitRecord(DBT_CONSTRAINT, &c);
            for (int32_t k = 0; k < 6; ++k)
                if (fixed[k]) c.dof[k] = 1;
            if (!Db_Write(node, &c, s->supportSet)) return PndWriteFailed();
        }
    }
}

void Pnd_ReadLoading()
{
    PndReadState* s = S();
    double v = 0;
    if (!Pnd_WordNumber(&v) || v < 1 || v > ID_MAX) return;
    const int32_t set = static_cast<int32_t>(v);
    s->loadSet = set;
    if (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, set)) return;
    LoadSetRecord ls;
    Ent_InitRecord(DBT_LOAD_SET, &ls);
    // The title is the text right after the number, its leading blank included.
    Txt_CopyBounded(ls.title, s->line + std::min(s->pos, std::strlen(s->line)), sizeof ls.title);
    if (!Db_Write(set, &ls)) return PndWriteFailed();
    ++s->loadSets;
    if (Db_Header() != nullptr) Db_Header()->activeId[DBT_LOAD_SET] = set;
}

void Pnd_ReadJointLoads(int32_t kind)
{
    PndReadState* s = S();
    static const char* const KEYS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        double v[6] = {0};
        bool given[6] = {false};
        int32_t passed = 0;
        if (s->word[0] != '\0') {
            // The list stopped on the first key: take it as the first pair.
            bool key = false;
            for (int32_t k = 0; k < 6; ++k)
                if (std::strcmp(s->word, KEYS[k]) == 0) {
                    key = true;
                    double x = 0;
                    if (Pnd_NextWord(false) && Pnd_WordNumber(&x)) {
                        v[k] = x;
                        given[k] = true;
                    } else {
                        ++passed;
                    }
                }
            if (!key) ++passed;
        }
        g_pndKeyAgain = false;
        passed += PndKeyValues(KEYS, v, given);
        // Words that are no load key carry values the load cannot hold ("FORCE X 10."): the line
        // is named as a loss, its keys read. A key given twice is two lines in one: none is read.
        if (passed > 0) Msg_Print(MSGF_LOSS, MSG_SKIPPING, s->line);
        if (g_pndKeyAgain) continue;
        for (int32_t node : Pnd_ListJoints(list))
            for (int32_t part = 0; part < 2; ++part) {
                if (!given[3 * part] && !given[3 * part + 1] && !given[3 * part + 2]) continue;
                LoadRecord r;
                Ent_InitRecord(DBT_LOAD, &r);
                r.kind = kind + part;  // force and moment, or displacement and rotation
                r.entity = node;
                for (int32_t k = 0; k < 3; ++k) {
                    LoadRec_SetComponent(r, k, given[3 * part + k]);
                    r.value[k] = v[3 * part + k];
                }
                if (!PndStoreLoad(r)) return;
            }
    }
}

void Pnd_ReadElementLoads()
{
    PndReadState* s = S();
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        double v = 0;
        if (!Pnd_WordIs("PR") || !Pnd_NextWord(false) || Pnd_WordIs("G") || !Pnd_WordNumber(&v)) {
            Pnd_SkipCommand(true);
            continue;
        }
        for (int32_t id : Pnd_ListIds(list, s->plates)) {
            LoadRecord r;
            Ent_InitRecord(DBT_LOAD, &r);
            r.kind = LOAD_PRESSURE;
            r.entity = id;
            LoadRec_SetFace(r, 1);
            r.value[0] = v;
            if (!PndStoreLoad(r)) return;
        }
    }
}

void Pnd_ReadMemberLoads()
{
    PndReadState* s = S();
    static const char* const DIRS[6] = {"X", "Y", "Z", "GX", "GY", "GZ"};
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        int32_t dir = 0;
        double w[2] = {0, 0};
        if (Pnd_WordIs("TRA") && Pnd_NextWord(false))
            for (int32_t k = 0; k < 6; ++k)
                if (std::strcmp(s->word, DIRS[k]) == 0) dir = k + 1;
        if (dir == 0 || !Pnd_NextWord(false) || !Pnd_WordNumber(&w[0]) || !Pnd_NextWord(false) ||
            !Pnd_WordNumber(&w[1])) {
            Pnd_SkipCommand(true);
            continue;
        }
        if (Pnd_NextWord(false)) Msg_Print(MSGF_ERROR, PND_MSG_LOAD_LOCATIONS);
        for (int32_t id : Pnd_ListIds(list, s->members)) {
            LoadRecord r;
            Ent_InitRecord(DBT_LOAD, &r);
            r.kind = LOAD_DISTRIBUTED;
            r.entity = id;
            LoadRec_SetDirCode(r, dir);
            r.value[0] = w[0];
            r.value[1] = w[1];
            if (!PndStoreLoad(r)) return;
        }
    }
}

void Pnd_ReadTemperatureLoads()
{
    PndReadState* s = S();
    Pnd_NextWord(false);  // LOAD
    while (s->ok && Pnd_NextCommand()) {
        PndIdList list;
        const int32_t data = PndDataList(&list);
        if (data == 0) return;
        if (data < 0) continue;
        double t = 0;
        if (!Pnd_WordIs("TEM") || !Pnd_NextWord(false) || !Pnd_WordNumber(&t)) {
            Pnd_SkipCommand(true);
            continue;
        }
        if (s->loadSet <= 0) {
            Pnd_Refuse(PND_MSG_NO_LOADING);
            continue;
        }
        for (int32_t id : Pnd_ListIds(list, PndMembersAndPlates())) {
            TemperatureRecord r;
            Ent_InitRecord(DBT_ELEM_TEMP, &r);
            r.temperature = t;
            if (!Db_WriteAs(DBT_ELEM_TEMP, id, &r, s->loadSet)) return PndWriteFailed();
        }
    }
}

void Pnd_ReadSelfWeight()
{
    PndReadState* s = S();
    int32_t axis = -1;
    double v = 0;
    if (Pnd_NextWord(false)) axis = Pnd_WordIs("X") ? 0 : Pnd_WordIs("Y") ? 1 : Pnd_WordIs("Z") ? 2 : -1;
    if (axis < 0 || !Pnd_NextWord(false) || !Pnd_WordNumber(&v)) return Pnd_SkipCommand(true);
    LoadSetRecord ls;
    if (s->loadSet <= 0 || !Db_Read(s->loadSet, &ls)) return Pnd_Refuse(PND_MSG_NO_LOADING);
    ls.accelBodyLoad = 1;
    ls.accel[axis] = v;
    if (!Db_Write(s->loadSet, &ls)) PndWriteFailed();
}

void Pnd_ReadSlave()
{
    PndReadState* s = S();
    static const char* const DIRS[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    uint8_t dofs[6] = {0, 0, 0, 0, 0, 0};
    bool master = false;
    while (Pnd_NextWord(false)) {
        if (Pnd_WordIs("MAS")) {
            master = true;
            break;
        }
        if (Pnd_WordIs("RIG")) std::memset(dofs, 1, 6);
        for (int32_t k = 0; k < 6; ++k)
            if (std::strcmp(s->word, DIRS[k]) == 0) dofs[k] = 1;
    }
    double m = 0;
    if (!master || !Pnd_NextWord(false) || !Pnd_WordNumber(&m) || m < 1 || m > ID_MAX || !Pnd_NextWord(false) ||
        !Pnd_WordIs("JOI") || !Pnd_NextWord(false))
        return Pnd_SkipCommand(true);
    if (Pnd_WordIs("XR") || Pnd_WordIs("YR") || Pnd_WordIs("ZR")) {
        Msg_Print(MSGF_ERROR, PND_MSG_SLAVE_RANGES);
        return;
    }
    PndIdList list;
    if (!Pnd_ReadIdList(&list)) return;
    const std::vector<int32_t> slaves = Pnd_ListIds(list, s->joints);
    if (slaves.empty() || !s->joints.count(static_cast<int32_t>(m))) return Pnd_Refuse(PND_MSG_BAD_REFERENCE);
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_RIGID;
    e.topology = TOPO_RIGID;
    e.node[0] = static_cast<int32_t>(m);
    std::memcpy(e.releaseA, dofs, 6);
    // The node list is made when the element is stored; its slaves wait in the slot list.
    e.nodeListA = 0;
    s->rigid.push_back(e);
    s->rigidSlaves.push_back(slaves);
    s->slave = true;
}

void Pnd_MoveRigidElements()
{
    PndReadState* s = S();
    int32_t id = 1, first = 0, last = 0;
    long made = 0;
    // A SLAVE line carries no element number: the numbers given are named (a note).
    auto name = [&] {
        if (made > 0)
            Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                          "%ld Rigid Element(s) made for SLAVE lines, numbered %ld to %ld: the lines carry no "
                          "element number",
                          made, static_cast<long>(first), static_cast<long>(last));
    };
    for (size_t k = 0; k < s->rigid.size() && s->ok; ++k) {
        while (id <= ID_MAX && (Db_RecordExists(DBT_ELEMENT, SET_MAIN, id) || s->elementsRead.count(id))) ++id;
        int32_t list = 1;
        while (list <= ID_MAX && Db_CountRecords(DBT_ID_TABLE, list) > 0) ++list;
        if (id > ID_MAX || list > ID_MAX) return PndWriteFailed();
        int32_t row = 1;
        for (int32_t node : s->rigidSlaves[k]) {
            NodeListEntry entry{};
            entry.node = node;
            entry.factor = 1.0;
            if (!Db_Write(row++, &entry, list)) return PndWriteFailed();
        }
        ElementRecord e = s->rigid[k];
        e.nodeListA = list;
        if (!Elem_Store(id, &e, false, false)) {
            name();
            return PndWriteFailed();
        }
        if (made++ == 0) first = id;
        last = id;
    }
    name();
}

void Pnd_ApplyOrientations()
{
    PndReadState* s = S();
    auto nodeAt = [](int32_t id, double p[3]) {
        NodeRecord n;
        if (id <= 0 || !Db_Read(id, &n)) return false;
        p[0] = n.x;
        p[1] = n.y;
        p[2] = n.z;
        return true;
    };
    for (int32_t id : s->members) {
        ElementRecord& e = s->elementsRead[id];
        double a[3], b[3];
        if (!nodeAt(e.node[0], a)) continue;
        const auto ref = s->refs.find(id);
        // A REF point, when given, wins over the BETA angle (0 unless given).
        if (ref != s->refs.end()) {
            for (int32_t k = 0; k < 3; ++k) e.orient[k] = ref->second[k] - a[k];
            continue;
        }
        // Without constants the angle is 0, as without a BETA line: never a zero vector.
        const auto c = s->constants.find(id);
        const double beta = c != s->constants.end() ? c->second.beta : 0.0;
        if (!nodeAt(e.node[1], b)) continue;
        double x[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        Vec_Normalize(&x[0], &x[1], &x[2], true);
        static const double GY[3] = {0, 1, 0};
        double p[3];
        if (std::fabs(Vec_Dot(x, GY)) > 0.99999999) {
            p[0] = a[0];
            p[1] = a[1];
            p[2] = a[2] + 1.0;
        } else {
            double w[3];
            Vec_Cross(x, GY, &w[0], &w[1], &w[2]);
            for (int32_t k = 0; k < 3; ++k) p[k] = a[k] + w[k];
        }
        double r[3];
        Vec_RotateAboutAxis(beta, a, x, p, &r[0], &r[1], &r[2]);
        const double d[3] = {r[0] - a[0], r[1] - a[1], r[2] - a[2]};
        Vec_Cross(d, x, &e.orient[0], &e.orient[1], &e.orient[2]);
    }
}

void Pnd_BuildMaterials()
{
    PndReadState* s = S();
    std::vector<std::pair<int32_t, PndConstants>> made;
    for (auto& [id, c] : s->constants) {
        int32_t found = 0;
        for (const auto& [mid, m] : made)
            if (std::fabs(m.e - c.e) <= PND_TOL && std::fabs(m.poisson - c.poisson) <= PND_TOL &&
                std::fabs(m.density - c.density) <= PND_TOL && std::fabs(m.alpha - c.alpha) <= PND_TOL) {
                found = mid;
                break;
            }
        if (found == 0) {
            int32_t mid = 1;
            while (mid <= ID_MAX && Db_RecordExists(DBT_MATERIAL, SET_MAIN, mid)) ++mid;
            MaterialRecord m;
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = MATL_ISOTROPIC;
            m.value[0] = c.e;
            m.value[6] = c.poisson;
            m.value[49] = c.density;
            m.value[36] = c.alpha;
            Matl_DeriveConstants(&m);
            if (mid > ID_MAX || !Matl_Store(mid, &m, nullptr, false, false)) return PndWriteFailed();
            ++s->materials;
            made.push_back({mid, c});
            found = mid;
        }
        c.material = found;
    }
}

void Pnd_SetMembraneProperties()
{
    PndReadState* s = S();
    for (int32_t id : s->plates) {
        const ElementRecord& e = s->elementsRead[id];
        if (e.elemType != ELEM_MEMBRANE) continue;
        auto p = s->propertiesRead.find(e.property);
        if (p != s->propertiesRead.end()) p->second.propType = ELEM_MEMBRANE;
    }
}

void Pnd_AssignMaterials()
{
    PndReadState* s = S();
    std::map<std::pair<int32_t, int32_t>, int32_t> copies;  // (property, material) -> copy
    for (auto& [id, e] : s->elementsRead) {
        const auto c = s->constants.find(id);
        if (c == s->constants.end()) continue;
        const int32_t m = static_cast<int32_t>(std::lround(c->second.material));
        auto p = s->propertiesRead.find(e.property);
        if (p == s->propertiesRead.end()) continue;
        if (p->second.material == 0) {
            p->second.material = m;
        } else if (p->second.material != m) {
            const auto key = std::make_pair(e.property, m);
            auto copy = copies.find(key);
            if (copy == copies.end()) {
                PropertyRecord q = p->second;
                q.material = m;
                const int32_t qid = PndFreePropertyId();
                if (qid > ID_MAX) return PndWriteFailed();
                s->propertiesRead[qid] = q;
                s->lastProperty = qid;
                ++s->properties;
                copy = copies.emplace(key, qid).first;
            }
            e.property = copy->second;
        }
    }
}

void Pnd_StoreRead()
{
    PndReadState* s = S();
    for (auto& [id, p] : s->propertiesRead) {
        // A plate property follows its elements' type; one of a member stays a beam.
        if (!Prop_Store(id, &p, false)) return PndWriteFailed();
    }
    // The file numbers no property: the numbers its sections took are named.
    if (!s->propertiesRead.empty())
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Property(s) numbered %ld to %ld in the order of the file: it holds no property numbers, "
                      "and equal member sections share one",
                      static_cast<long>(s->propertiesRead.size()), static_cast<long>(s->propertiesRead.begin()->first),
                      static_cast<long>(s->propertiesRead.rbegin()->first));
    for (auto& [id, e] : s->elementsRead) {
        if (e.property > 0 && !s->propertiesRead.count(e.property)) e.property = 0;
        // Plates after their incidences, members after their orientation: the definition check.
        if (!Elem_CheckDefinition(0, id, &e, false, false, true, false, false, false)) {
            Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
            s->correctionsFailed = true;
        }
        if (!Elem_Store(id, &e, false, false)) return PndWriteFailed();
    }
}
