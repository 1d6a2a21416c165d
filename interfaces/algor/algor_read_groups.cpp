// The element groups of an ALGOR model file as the reader takes them: the group loop and the rules
// every group reader shares (ID shifting, titles, element-load-case factors, gravity and thermal
// checks, stress-free temperatures, pressures into the element-load-case sets) and the readers of
// trusses (type 1), beams (2), bricks (5), plates (6) and tetrahedra (9). Other group types stop the
// reading with a message.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/lists/id_list_records.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_beam_orientation.h"
#include "entities/elements/elem_check.h"
#include "entities/materials/matl_constants.h"
#include "entities/properties/prop_store.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_read_internal.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"

namespace {

struct AlgorGroupBase {
    int32_t g;
    int32_t maxMat, maxProp, maxElem;
    long written = 0;
    int32_t firstId = 0, lastId = 0;  // the lowest and highest element IDs stored
};

// base + n as a reference to a record, 0 when it lies outside the IDs (nothing is reported).
int32_t AlgorRef(int32_t base, int32_t n)
{
    const int64_t id = static_cast<int64_t>(base) + n;
    return id >= 1 && id <= 99999999 ? static_cast<int32_t>(id) : 0;
}

AlgorGroupBase AlgorStartGroup(int32_t g)
{
    return {g, Algor_LastId(DBT_MATERIAL, SET_MAIN), Algor_LastId(DBT_PROPERTY, SET_MAIN),
            Algor_LastId(DBT_ELEMENT, SET_MAIN)};
}

void AlgorGroupTitle(const char* kind, long n, long g, char* out, size_t size)
{
    char t[64];
    std::snprintf(t, sizeof t, "%s %ld - Group %ld", kind, n, g);
    Txt_CopyBounded(out, t, size < 26 ? size : 26);
}

bool AlgorWriteMaterial(int32_t id, MaterialRecord* m)
{
    if (Algor_RefuseDamaged()) return false;
    Matl_DeriveConstants(m);
    return Algor_Store(Db_Write(id, m));
}

bool AlgorWriteElement(AlgorGroupBase* b, int32_t id, ElementRecord* e)
{
    AlgorModelReadState* s = Algor_ReadState();
    if (id == 0) return false;
    if (Algor_SkipDamaged()) return true;  // the element is passed over, named with its count
    if (!Elem_CheckDefinition(0, id, e, true, false, true, true, false, false)) {
        Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
        s->badGeometry = 1;
    }
    if (!Algor_Store(Db_Write(id, e))) return false;
    if (b->written == 0 || id < b->firstId) b->firstId = id;
    if (b->written == 0 || id > b->lastId) b->lastId = id;
    ++b->written;
    return true;
}

bool AlgorGenerated(int32_t field)
{
    if (Algor_FieldInt(field) == 0) return false;
    Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_GENERATORS);
    return true;
}

void AlgorEndGroup(const AlgorGroupBase& b)
{
    // A group after others numbers its properties after theirs (those the first group makes
    // beyond the file's are noted where they are made).
    if (b.maxProp > 0)
        for (int32_t id : Db_Ids(DBT_PROPERTY, SET_MAIN, b.maxProp + 1)) Algor_NoteNewProperty(id);
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, b.written, Shell_EntityTypeName(DBT_ELEMENT));
    // The file numbers elements within each group: those of a group after others get new IDs
    // (a group of rigid supports stores none).
    if (b.firstId != 0 && b.maxElem != 0)
        Msg_Print(MSGF_WARNING, MSG_GROUP_RENUMBERED, static_cast<long>(b.g), Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(b.firstId - b.maxElem), static_cast<long>(b.lastId - b.maxElem),
                  static_cast<long>(b.firstId), static_cast<long>(b.lastId));
    // Each group holds its own materials, numbered from 1: those of a group after others are
    // materials of their own, after the model's, even where another group held the same values.
    const int32_t lastMaterial = Algor_LastId(DBT_MATERIAL, SET_MAIN);
    if (b.maxMat != 0 && lastMaterial > b.maxMat)
        Msg_Print(MSGF_WARNING, MSG_GROUP_RENUMBERED, static_cast<long>(b.g), Shell_EntityTypeName(DBT_MATERIAL), 1L,
                  static_cast<long>(lastMaterial - b.maxMat), static_cast<long>(b.maxMat) + 1,
                  static_cast<long>(lastMaterial));
}

// Factor records: one line of four cases per row, the rows in the order given.
bool AlgorReadFactors(std::initializer_list<int32_t> rows)
{
    AlgorModelReadState* s = Algor_ReadState();
    std::memset(s->factors, 0, sizeof s->factors);
    Algor_SetFullColumns({10, 10, 10, 10});
    for (int32_t row : rows) {
        if (!Algor_ReadRecord(false, 4)) return false;
        for (int32_t k = 0; k < 4; ++k) s->factors[row][k] = Algor_FieldReal(1 + k);
    }
    return true;
}

void AlgorCheckThermalFactors()
{
    AlgorModelReadState* s = Algor_ReadState();
    if (!s->thermalChecked) {
        s->thermalChecked = 1;
        for (int32_t k = 0; k < 4; ++k) {
            const double t = s->factors[3][k];
            if (t == 0.0 || t == 1.0) {
                s->firstThermal[k] = t;
            } else if (!s->skipThermal) {
                Msg_Print(MSGF_ERROR, ALGOR_MSG_THERMAL_01);
                s->skipThermal = 1;
            }
        }
        return;
    }
    for (int32_t k = 0; k < 4 && !s->skipThermal; ++k)
        if (s->factors[3][k] != s->firstThermal[k]) {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_THERMAL_MIXED);
            s->skipThermal = 1;
        }
}

bool AlgorApplyGravityFactors()
{
    AlgorModelReadState* s = Algor_ReadState();
    if (!s->gravityRecorded) {
        s->gravityRecorded = 1;
        for (int32_t k = 0; k < 4; ++k) {
            LoadSetRecord set;
            if (!Db_Read(s->caseSets[k], &set)) continue;
            bool on = false;
            for (int32_t a = 0; a < 3; ++a) {
                s->firstGravity[a][k] = s->factors[a][k];
                set.accel[a] = s->factors[a][k];
                on = on || s->factors[a][k] != 0.0;
            }
            set.accelBodyLoad = on ? 1 : 0;
            if (!Algor_Store(Db_Write(s->caseSets[k], &set))) return false;
        }
        return true;
    }
    for (int32_t a = 0; a < 3; ++a)
        for (int32_t k = 0; k < 4; ++k) {
            if (std::fabs(s->factors[a][k] - s->firstGravity[a][k]) <= 1e-5) continue;
            Msg_Print(MSGF_ERROR, ALGOR_MSG_GRAVITY_MIXED);
            for (int32_t c = 0; c < 4; ++c) {
                LoadSetRecord set;
                if (!Db_Read(s->caseSets[c], &set)) continue;
                set.accelBodyLoad = 0;
                if (!Algor_Store(Db_Write(s->caseSets[c], &set))) return false;
            }
            return true;
        }
    return true;
}

void AlgorStressFree(int32_t property, double t)
{
    AlgorModelReadState* s = Algor_ReadState();
    auto at = s->stressFree.find(property);
    if (at != s->stressFree.end() && at->second != t) Msg_Print(MSGF_ERROR, ALGOR_MSG_MULTIPLE_TREF);
    s->stressFree[property] = t;
}

bool AlgorApplyStressFreeTemps()
{
    AlgorModelReadState* s = Algor_ReadState();
    for (auto& [pid, t] : s->stressFree) {
        PropertyRecord p;
        MaterialRecord m;
        if (!Db_Read(pid, &p) || !Db_Read(p.material, &m)) continue;
        m.value[51] = t;
        if (!Algor_Store(Db_Write(p.material, &m))) return false;
    }
    s->stressFree.clear();
    return true;
}

// A pressure on an element face into the element-load-case sets by the pressure factors.
bool AlgorPressure(int32_t element, int32_t face, double p)
{
    AlgorModelReadState* s = Algor_ReadState();
    if (p == 0.0 || s->fieldRefused) return true;  // a damaged record is passed over whole
    for (int32_t k = 0; k < 4; ++k) {
        const double v = p * s->factors[4][k];
        if (v == 0.0) continue;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = element;
        LoadRec_SetFace(l, face);
        l.value[0] = v;
        if (!Algor_Store(Db_Write(Algor_LastId(DBT_LOAD, s->caseSets[k]) + 1, &l, s->caseSets[k]))) return false;
    }
    return true;
}

// Reads a list of records numbered up to count; each through read(number). False at the end of
// the file or when read says so.
template <typename F> bool AlgorReadList(int32_t count, bool freeFormat, int32_t fields, F read)
{
    if (count <= 0) return true;
    for (;;) {
        if (!Algor_ReadRecord(freeFormat, fields)) return false;
        const int32_t n = Algor_FieldInt(1);
        if (Algor_RefuseDamaged() || !read(n)) return false;
        if (n >= count) return true;
    }
}

// The element records of group b, read as AlgorReadList reads them: the records up to the one
// numbered count. A number of the count without a record (a line lost, a generated run the reader
// does not make) or a record beyond them (a number given again or past the count) is named.
template <typename F>
bool AlgorReadElements(const AlgorGroupBase& b, int32_t count, bool freeFormat, int32_t fields, F read)
{
    int64_t records = 0;
    std::set<int32_t> numbers;
    const bool ok = AlgorReadList(count, freeFormat, fields, [&](int32_t n) {
        ++records;
        if (n >= 1 && n <= count) numbers.insert(n);
        return read(n);
    });
    if (!ok || count <= 0) return ok;
    const int64_t given = static_cast<int64_t>(numbers.size());
    if (given < count)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Element Group %ld gives %ld Element(s) and the file holds records for %ld of them: %ld missing.",
                      static_cast<long>(b.g), static_cast<long>(count), static_cast<long>(given),
                      static_cast<long>(count - given));
    if (records > given)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "Element Group %ld gives %ld Element(s) and the file holds %ld more Element Record(s): a number "
                      "given again or past the count, read as given.",
                      static_cast<long>(b.g), static_cast<long>(count), static_cast<long>(records - given));
    return ok;
}

bool AlgorIsotropicMaterial(const AlgorGroupBase& b, int32_t n, double e, double nu, double g, double alpha, double rho)
{
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    m.matlType = MATL_ISOTROPIC;
    m.value[MATL_V_E1] = e;
    m.value[MATL_V_NU12] = nu;
    m.value[MATL_V_G12] = g;
    m.value[MATL_V_A11] = alpha;
    m.value[49] = rho;
    AlgorGroupTitle("Matl", n, b.g, m.title, sizeof m.title);
    const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
    return id != 0 && AlgorWriteMaterial(id, &m);
}

bool AlgorProperty(const AlgorGroupBase& b, int32_t n, int32_t type, int32_t material, double v0)
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = type;
    p.material = material;
    p.value[0] = v0;
    AlgorGroupTitle("Prop", n, b.g, p.title, sizeof p.title);
    const int32_t id = Algor_ShiftedId(b.maxProp, n, DBT_PROPERTY);
    return id != 0 && !Algor_RefuseDamaged() && Algor_Store(Db_Write(id, &p));
}

bool AlgorReadTrussGroup(int32_t g, int32_t count, int32_t materials)
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    Algor_SetColumns({5, 10, 10, 10, 10, 10});
    if (!AlgorReadList(materials, false, 6, [&](int32_t n) {
            if (n < 1) return true;
            double rho = Algor_FieldReal(4);
            if (rho == 0.0) rho = Algor_FieldReal(6) / s->gravity;
            return AlgorIsotropicMaterial(b, n, Algor_FieldReal(2), 0, 0, Algor_FieldReal(3), rho) &&
                   AlgorProperty(b, n, ELEM_ROD, AlgorRef(b.maxMat, n), Algor_FieldReal(5));
        }))
        return false;
    if (!AlgorReadFactors({0, 1, 2, 3})) return false;
    AlgorCheckThermalFactors();
    if (!AlgorApplyGravityFactors()) return false;
    s->stressFree.clear();
    Algor_SetColumns({5, 5, 5, 5, 10, 5});
    const bool ok = AlgorReadElements(b, count, s->freeFormat, 6, [&](int32_t n) {
        if (AlgorGenerated(6)) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_ROD;
        e.topology = TOPO_LINE2;
        e.node[0] = Algor_FieldInt(2);
        e.node[1] = Algor_FieldInt(3);
        e.property = AlgorRef(b.maxProp, Algor_FieldInt(4));
        AlgorStressFree(e.property, Algor_FieldReal(5));
        return AlgorWriteElement(&b, Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT), &e);
    });
    AlgorEndGroup(b);
    return ok && AlgorApplyStressFreeTemps();
}

// The property of a beam with section s and material m: the section's property, given the
// material, or a copy of it for another material.
int32_t AlgorBeamProperty(const AlgorGroupBase& b, int32_t section, int32_t material)
{
    const int32_t pid = AlgorRef(b.maxProp, section);
    PropertyRecord p;
    if (!Db_Read(pid, &p)) return pid;
    const int32_t mid = AlgorRef(b.maxMat, material);
    if (p.material == 0) {
        p.material = mid;
        Algor_Store(Db_Write(pid, &p));
        return pid;
    }
    if (p.material == mid) return pid;
    int32_t copy = b.maxProp + 1;
    while (Db_RecordExists(DBT_PROPERTY, SET_MAIN, copy)) ++copy;
    if (b.maxProp == 0) Algor_NoteNewProperty(copy);
    p.material = mid;
    Algor_Store(Db_Write(copy, &p));
    return copy;
}

bool AlgorReadBeamSections(const AlgorGroupBase& b, int32_t sections, int32_t materials)
{
    AlgorModelReadState* s = Algor_ReadState();
    Algor_SetColumns({5, 10, 10, 10, 10, 8, 8, 8, 8});
    if (!AlgorReadList(materials, false, 9, [&](int32_t n) {
            if (n < 1) return true;
            double rho = Algor_FieldReal(4);
            if (rho == 0.0) rho = Algor_FieldReal(5) / s->gravity;
            MaterialRecord m;
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = MATL_ISOTROPIC;
            m.value[MATL_V_E1] = Algor_FieldReal(2);
            m.value[MATL_V_NU12] = Algor_FieldReal(3);
            m.value[MATL_V_A11] = Algor_FieldReal(6);
            m.value[49] = rho;
            m.value[51] = Algor_FieldReal(9);
            AlgorGroupTitle("Matl", n, b.g, m.title, sizeof m.title);
            const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
            return id != 0 && AlgorWriteMaterial(id, &m);
        }))
        return false;
    Algor_SetColumns({5, 10, 10, 10, 10, 10, 10, 5, 5});
    return AlgorReadList(sections, false, 9, [&](int32_t n) {
        if (n < 1) return true;
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_BEAM;
        double* v = p.value;
        v[0] = Algor_FieldReal(2), v[5] = Algor_FieldReal(3), v[6] = Algor_FieldReal(4);
        v[4] = Algor_FieldReal(5), v[2] = Algor_FieldReal(6), v[1] = Algor_FieldReal(7);
        const double s2 = Algor_FieldReal(8), s1 = Algor_FieldReal(9);
        if (s2 != 0.0) v[9] = v[2] / s2;
        if (s1 != 0.0) v[8] = v[1] / s1;
        Prop_CompleteValues(&p);
        AlgorGroupTitle("Prop", n, b.g, p.title, sizeof p.title);
        const int32_t id = Algor_ShiftedId(b.maxProp, n, DBT_PROPERTY);
        return id != 0 && !Algor_RefuseDamaged() && Algor_Store(Db_Write(id, &p));
    });
}

void AlgorReleases(const std::string& text, uint8_t out[6])
{
    std::string t = text.substr(0, 6);
    for (int32_t k = 0; k < 6; ++k) out[k] = 0;
    const int32_t offset = 6 - static_cast<int32_t>(t.size());
    for (size_t i = 0; i < t.size(); ++i) out[offset + static_cast<int32_t>(i)] = t[i] == '1' ? 1 : 0;
}

// The intermediate load sets of a beam group, one record per set: "TN" takes the beam's mean
// temperature from its nodes, "TL" gives it on the set's own two lines (the mean temperatures at
// ends A and B, then the thermal gradients; the second line holds four more values), "DL" is a
// distributed load on a second line. A "TN" set, and a "TL" set of one mean temperature, are
// taken (either makes the group thermal); what the model cannot hold is skipped and named with its
// count: distributed loads, a mean temperature that differs between the ends, and sets of any other
// code. Gradients beside a mean temperature are named apart, the temperature kept.
bool AlgorReadBeamLoadSets(int32_t g, int32_t loadSets, bool* thermal, std::map<int32_t, double>* meanTemperature)
{
    long skipped = 0;
    bool gradient = false;
    for (int32_t k = 0; k < loadSets; ++k) {
        Algor_SetColumns({5, 3, 2, 10, 10, 10, 10});
        if (!Algor_ReadRecord(false, 7)) return false;
        const std::string code = Algor_FieldText(3);
        if (code == "TN") {
            *thermal = true;
            continue;
        }
        if (code != "TL") {
            ++skipped;
            if (code == "DL" && !Algor_SkipRecord(false, 1)) return false;
            continue;
        }
        const int32_t number = Algor_FieldInt(1);
        const double ends[2] = {Algor_FieldReal(4), Algor_FieldReal(5)};
        bool slopes = Algor_FieldReal(6) != 0.0 || Algor_FieldReal(7) != 0.0;
        const bool damaged = Algor_SkipDamaged();  // counted with the other lines skipped
        Algor_SetColumns({10, 10, 10, 10, 10});
        if (!Algor_ReadRecord(false, 5)) return false;
        for (int32_t f = 2; f <= 5; ++f) slopes = slopes || Algor_FieldReal(f) != 0.0;
        if (Algor_SkipDamaged() || damaged) continue;
        if (ends[0] != ends[1] || !std::isfinite(ends[0])) {
            ++skipped;
            continue;
        }
        *thermal = true;
        gradient = gradient || slopes;
        (*meanTemperature)[number] = ends[0];
    }
    if (skipped > 0)
        Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_BEAM_LOAD_SETS, skipped, static_cast<long>(g));
    if (gradient) Msg_Print(MSGF_ERROR, ALGOR_MSG_BEAM_GRADIENT, static_cast<long>(g));
    return true;
}

bool AlgorReadBeamGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    const int32_t count = h[1], sections = h[2], fixedEnd = h[3], materials = h[4], loadSets = h[5];
    if (!AlgorReadBeamSections(b, sections, materials)) return false;
    if (!AlgorReadFactors({0, 1, 2}) || !AlgorApplyGravityFactors()) return false;
    if (fixedEnd > 0) {
        Msg_Print(MSGF_ERROR, ALGOR_MSG_FIXED_END, static_cast<long>(fixedEnd), static_cast<long>(g));
        for (int32_t k = 0; k < 2 * fixedEnd; ++k)
            if (!Algor_SkipRecord(false, 1)) return false;
    }
    bool thermal = false;
    std::map<int32_t, double> meanTemperature;  // set number -> the mean temperature a "TL" set gives
    if (loadSets > 0 && !AlgorReadBeamLoadSets(g, loadSets, &thermal, &meanTemperature)) return false;
    if (count > 0) s->beamsPresent = 1;
    int32_t lastPair[2] = {-1, -1}, lastProperty = 0;
    long unknownSets = 0, twoTemperatures = 0;
    int32_t firstUnknown = 0;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 8, 5});
    const bool ok = AlgorReadElements(b, count, s->freeFormat, 14, [&](int32_t n) {
        if (AlgorGenerated(13)) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_BEAM;
        e.topology = TOPO_LINE2;
        e.node[0] = Algor_FieldInt(2);
        e.node[1] = Algor_FieldInt(3);
        e.orientNode = Algor_FieldInt(4);
        const int32_t m = Algor_FieldInt(5), sec = Algor_FieldInt(6);
        double elementTemperature = 0.0;
        bool hasTemperature = false;
        bool twice = false;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t set = Algor_FieldInt(7 + k);
            if (set >= 0) continue;
            // A set past the group's own is none: the reference is named, not read.
            if (-set > loadSets) {
                if (unknownSets++ == 0) firstUnknown = -set;
                continue;
            }
            if (!thermal) continue;
            s->factors[3][k] = 1;
            const auto at = meanTemperature.find(-set);
            if (at == meanTemperature.end()) continue;
            // The element holds one temperature: a second case's other one is not kept (named).
            twice = twice || (hasTemperature && elementTemperature != at->second);
            elementTemperature = at->second, hasTemperature = true;
        }
        if (twice) ++twoTemperatures;
        AlgorReleases(Algor_FieldText(11), e.releaseA);
        AlgorReleases(Algor_FieldText(12), e.releaseB);
        const bool offsets = Algor_FieldInt(14) != 0;
        if (sec == lastPair[0] && m == lastPair[1]) e.property = lastProperty;
        else e.property = lastProperty = AlgorBeamProperty(b, sec, m);
        lastPair[0] = sec, lastPair[1] = m;
        if (offsets) {
            Algor_SetColumns({10, 10, 10, 10, 10, 10});
            if (!Algor_ReadRecord(s->freeFormat, 6)) return false;
            for (int32_t k = 0; k < 3; ++k)
                e.offsetA[k] = Algor_FieldReal(1 + k), e.offsetB[k] = Algor_FieldReal(4 + k);
            Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 8, 5});
        }
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (hasTemperature && id != 0 && !s->fieldRefused) {
            TemperatureRecord t;
            Ent_InitRecord(DBT_ELEM_TEMP, &t);
            t.temperature = elementTemperature;
            if (!Algor_Store(Db_WriteAs(DBT_ELEM_TEMP, id, &t, s->temperatureSet))) return false;
        }
        return AlgorWriteElement(&b, id, &e);
    });
    if (unknownSets > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Element Load Reference(s) of Group %ld Name No Load Set of the Group's %ld (Load Set %ld "
                      "First): Not Read.",
                      unknownSets, static_cast<long>(g), static_cast<long>(loadSets), static_cast<long>(firstUnknown));
    if (twoTemperatures > 0)
        Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                      "%ld Element(s) of Group %ld Take Other Temperatures in Two Element Load Cases: the Element "
                      "Holds One, the Last Case's Kept.",
                      twoTemperatures, static_cast<long>(g));
    if (thermal) AlgorCheckThermalFactors();
    AlgorEndGroup(b);
    return ok;
}

// Materials and pressure definitions of bricks and tetrahedra; the definitions by number.
struct AlgorPressureDef {
    double pressure;
    int32_t face;
};

bool AlgorReadSolidHead(const AlgorGroupBase& b, const int32_t h[15], bool tetra,
                        std::map<int32_t, AlgorPressureDef>* defs)
{
    AlgorModelReadState* s = Algor_ReadState();
    Algor_SetColumns({5, 10, 10, 10, 10, 10});
    if (!AlgorReadList(h[2], false, 6, [&](int32_t n) {
            if (n < 1) return true;
            return AlgorIsotropicMaterial(b, n, Algor_FieldReal(2), Algor_FieldReal(3), Algor_FieldReal(6),
                                          Algor_FieldReal(5), Algor_FieldReal(4) / s->gravity) &&
                   AlgorProperty(b, n, ELEM_SOLID, AlgorRef(b.maxMat, n), 0);
        }))
        return false;
    Algor_SetColumns({5, 5, 10, 10, 5});
    for (int32_t k = 0; k < h[3]; ++k) {
        if (!Algor_ReadRecord(false, 5)) return false;
        if (Algor_FieldInt(2) != 1) {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_HYDROSTATIC);
            continue;
        }
        const int32_t code = Algor_FieldInt(5);
        double p = Algor_FieldReal(3);
        int32_t face = code;
        if (tetra) {
            static const int32_t TETRA[4] = {3, 4, 2, 1};
            if (code >= 1 && code <= 4) face = TETRA[code - 1];
        } else {
            static const int32_t BRICK[6] = {3, 5, 4, 6, 2, 1};
            static const double SIGN[6] = {-1, 1, -1, 1, -1, 1};
            if (code >= 1 && code <= 6) face = BRICK[code - 1], p *= SIGN[code - 1];
        }
        (*defs)[Algor_FieldInt(1)] = {p, face};
    }
    if (!AlgorReadFactors({4, 3, 0, 1, 2})) return false;
    AlgorCheckThermalFactors();
    if (!AlgorApplyGravityFactors()) return false;
    s->stressFree.clear();
    return true;
}

// The pressures of a solid's four case definitions (fields first to first + 3).
bool AlgorSolidPressures(int32_t element, int32_t first, const std::map<int32_t, AlgorPressureDef>& defs, bool wedge)
{
    AlgorModelReadState* s = Algor_ReadState();
    for (int32_t k = 0; k < 4; ++k) {
        auto at = defs.find(Algor_FieldInt(first + k));
        if (Algor_FieldInt(first + k) <= 0 || at == defs.end() || at->second.pressure == 0.0) continue;
        const double v = at->second.pressure * s->factors[4][k];
        if (v == 0.0) continue;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = element;
        LoadRec_SetFace(l, wedge && at->second.face == 6 ? 5 : at->second.face);
        l.value[0] = v;
        if (!Algor_Store(Db_Write(Algor_LastId(DBT_LOAD, s->caseSets[k]) + 1, &l, s->caseSets[k]))) return false;
    }
    return true;
}

bool AlgorReadSolidGroup(int32_t g, const int32_t h[15], bool tetra)
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    std::map<int32_t, AlgorPressureDef> defs;
    if (!AlgorReadSolidHead(b, h, tetra, &defs)) return false;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2, 2, 2, 1, 1, 10});
    const bool ok = AlgorReadElements(b, h[1], tetra || s->freeFormat, 19, [&](int32_t n) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        int32_t material = 0, first = 0;
        double tref = 0;
        bool wedge = false;
        if (tetra) {
            if (AlgorGenerated(14)) return false;
            const int32_t corner[4] = {0, 1, 2, 4}, mid[6] = {8, 9, 10, 12, 13, 14};
            for (int32_t k = 0; k < 4; ++k) e.node[corner[k]] = Algor_FieldInt(2 + k);
            bool parabolic = false;
            for (int32_t k = 0; k < 6; ++k) {
                e.node[mid[k]] = Algor_FieldInt(6 + k);
                parabolic = parabolic || e.node[mid[k]] != 0;
            }
            e.elemType = parabolic ? ELEM_SOLID_PARABOLIC : ELEM_SOLID;
            e.topology = parabolic ? TOPO_TETRA10 : TOPO_TETRA4;
            material = Algor_FieldInt(13);
            first = 15;
        } else {
            if (AlgorGenerated(12)) return false;
            for (int32_t k = 0; k < 8; ++k) e.node[k] = Algor_FieldInt(2 + k);
            wedge = e.node[3] == e.node[2] && e.node[7] == e.node[6];
            if (wedge) e.node[3] = e.node[7] = 0;
            e.elemType = ELEM_SOLID;
            e.topology = wedge ? TOPO_WEDGE6 : TOPO_BRICK8;
            material = Algor_FieldInt(11);
            first = 13;
        }
        tref = Algor_FieldReal(19);
        e.property = AlgorRef(b.maxProp, material);
        AlgorStressFree(e.property, tref);
        return AlgorSolidPressures(id, first, defs, wedge) && AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok && AlgorApplyStressFreeTemps();
}

bool AlgorReadPlateMaterials(const AlgorGroupBase& b, int32_t materials,
                             std::vector<std::pair<int32_t, MaterialRecord>>* held)
{
    AlgorModelReadState* s = Algor_ReadState();
    Algor_SetFullColumns({10, 10, 10, 10, 10, 10, 10});
    return AlgorReadList(materials, false, 8, [&](int32_t n) {
        if (n < 1) return true;
        MaterialRecord m;
        Ent_InitRecord(DBT_MATERIAL, &m);
        m.matlType = MATL_ANISO_2D;
        double rho = Algor_FieldReal(4);
        if (rho == 0.0) rho = Algor_FieldReal(3) / s->gravity;
        m.value[49] = rho;
        m.value[MATL_V_A11] = Algor_FieldReal(5);
        m.value[MATL_V_A11 + 3] = Algor_FieldReal(6);
        Algor_SetFullColumns({10, 10, 10, 10, 10, 10});
        if (!Algor_ReadRecord(false, 6)) return false;
        for (int32_t k = 0; k < 6; ++k) m.value[MATL_V_M11 + k] = Algor_FieldReal(1 + k);
        Algor_SetFullColumns({10, 10, 10, 10, 10, 10, 10});
        AlgorGroupTitle("Matl", n, b.g, m.title, sizeof m.title);
        Matl_DeriveConstants(&m);
        // A matrix that is an isotropic material's is stored as that material.
        MaterialRecord iso = m;
        iso.matlType = MATL_ISOTROPIC;
        Matl_DeriveConstants(&iso);
        bool same = true;
        for (int32_t k = 0; k < 6; ++k) {
            const double given = m.value[MATL_V_M11 + k];
            const double size = std::fabs(given) < 1e-15 ? 1e-15 : std::fabs(given);
            same = same && std::fabs(iso.value[MATL_V_M11 + k] - given) < 1e-8 * size;
        }
        const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
        if (id == 0 || Algor_RefuseDamaged()) return false;
        held->emplace_back(id, same ? iso : m);
        return true;
    });
}

// The property of a plate of thickness t and material m by the group's running combination.
int32_t AlgorPlateProperty(const AlgorGroupBase& b, int32_t* running, double t, int32_t material,
                           int32_t type = ELEM_PLATE)
{
    const int32_t mid = AlgorRef(b.maxMat, material);
    PropertyRecord p;
    if (Db_Read(b.maxProp + *running, &p)) {
        if (p.value[0] == t && p.material == mid && p.propType == type) return b.maxProp + *running;
        ++*running;  // another combination: a copy of the last one with this thickness and material
    } else {
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.value[10] = 1.0;
        p.value[11] = 0.8333333;
    }
    p.propType = type;
    p.material = mid;
    p.value[0] = t;
    p.value[8] = -t / 2;
    p.value[9] = t / 2;
    AlgorGroupTitle("Prop", *running, b.g, p.title, sizeof p.title);
    Algor_Store(Db_Write(b.maxProp + *running, &p));
    return b.maxProp + *running;
}

bool AlgorReadPlateGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    std::vector<std::pair<int32_t, MaterialRecord>> held;
    if (!AlgorReadPlateMaterials(b, h[2], &held)) return false;
    if (!AlgorReadFactors({4, 3, 0, 1, 2})) return false;
    // The materials are stored once the factor records after them read whole: a matrix line and a
    // factor line swapped is found at the factor line, and no matrix of its values is kept.
    if (Algor_RefuseDamaged()) return false;
    for (auto& [id, m] : held)
        if (!Algor_Store(Db_Write(id, &m))) return false;
    for (int32_t a = 0; a < 3; ++a)
        for (double& f : s->factors[a]) f /= s->gravity;
    AlgorCheckThermalFactors();
    if (!AlgorApplyGravityFactors()) return false;
    int32_t running = 1;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10});
    const bool ok = AlgorReadElements(b, h[1], s->freeFormat, 12, [&](int32_t n) {
        if (AlgorGenerated(8)) return false;
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLATE;
        for (int32_t k = 0; k < 4; ++k) e.node[k] = Algor_FieldInt(2 + k);
        // Every field is read before anything of the plate is made, so that a field that is no
        // number passes the whole record over.
        const double thickness = Algor_FieldReal(9), mean = Algor_FieldReal(11), pressure = Algor_FieldReal(10);
        const int32_t material = Algor_FieldInt(7), midNode = Algor_FieldInt(6);
        (void)Algor_FieldReal(12);
        if (Algor_SkipDamaged()) return true;
        e.topology = e.node[3] == 0 ? TOPO_TRIA3 : TOPO_QUAD4;
        if (midNode != 0) Msg_Print(MSGF_ERROR, ALGOR_MSG_MIDNODE, static_cast<long>(id));
        e.property = AlgorPlateProperty(b, &running, thickness, material);
        if (mean != 0.0) {
            TemperatureRecord t;
            Ent_InitRecord(DBT_ELEM_TEMP, &t);
            t.temperature = mean;
            if (!Algor_Store(Db_WriteAs(DBT_ELEM_TEMP, id, &t, s->temperatureSet))) return false;
        }
        if (Algor_FieldReal(12) != 0.0) Msg_Print(MSGF_ERROR, ALGOR_MSG_GRADIENT, static_cast<long>(id));
        return AlgorPressure(id, 1, pressure) && AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok;
}

bool AlgorReadPlanarGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    const int32_t type = h[0] == 3   ? ELEM_MEMBRANE
                         : h[4] == 0 ? ELEM_AXISYMMETRIC
                         : h[4] == 1 ? ELEM_PLANE_STRAIN
                                     : ELEM_MEMBRANE;
    std::map<int32_t, double> angles;
    Algor_SetColumns({5, 5, 10, 10, 10});
    if (!AlgorReadList(h[2], false, 5, [&](int32_t n) {
            int32_t points = Algor_FieldText(2).empty() ? 1 : Algor_FieldInt(2);
            if (points > 1) Msg_Print(MSGF_ERROR, ALGOR_MSG_TEMP_POINTS, static_cast<long>(AlgorRef(b.maxMat, n)));
            if (points < 1) points = 1;
            MaterialRecord m;
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = MATL_ORTHO_3D;
            double rho = Algor_FieldReal(4);
            if (rho == 0.0) rho = Algor_FieldReal(3) / s->gravity;
            m.value[49] = rho;
            angles[n] = Algor_FieldReal(5);
            for (int32_t k = 1; k < points; ++k)
                if (!Algor_SkipRecord(false, 1) || !Algor_SkipRecord(false, 1)) return false;
            Algor_SetColumns({10, 10, 10, 10, 10, 10, 10, 10});
            if (!Algor_ReadRecord(false, 8)) return false;
            m.value[51] = Algor_FieldReal(1);
            m.value[MATL_V_E1] = Algor_FieldReal(2), m.value[MATL_V_E2] = Algor_FieldReal(3);
            m.value[MATL_V_E3] = Algor_FieldReal(4), m.value[MATL_V_NU12] = Algor_FieldReal(5);
            m.value[MATL_V_NU13] = Algor_FieldReal(6), m.value[MATL_V_NU23] = Algor_FieldReal(7);
            m.value[MATL_V_G12] = m.value[MATL_V_G23] = m.value[MATL_V_G13] = Algor_FieldReal(8);
            Algor_SetColumns({10, 10, 10});
            if (!Algor_ReadRecord(false, 3)) return false;
            m.value[MATL_V_A11] = Algor_FieldReal(1), m.value[MATL_V_A11 + 3] = Algor_FieldReal(2);
            m.value[MATL_V_A11 + 5] = Algor_FieldReal(3);
            Algor_SetColumns({5, 5, 10, 10, 10});
            AlgorGroupTitle("Matl", n, b.g, m.title, sizeof m.title);
            const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
            return id != 0 && AlgorWriteMaterial(id, &m);
        }))
        return false;
    // One line per case A to D: thermal, pressure, gravity X, Y, Z.
    std::memset(s->factors, 0, sizeof s->factors);
    Algor_SetColumns({10, 10, 10, 10, 10});
    const int32_t rows[5] = {3, 4, 0, 1, 2};
    for (int32_t k = 0; k < 4; ++k) {
        if (!Algor_ReadRecord(false, 5)) return false;
        for (int32_t c = 0; c < 5; ++c) s->factors[rows[c]][k] = Algor_FieldReal(1 + c);
    }
    AlgorCheckThermalFactors();
    if (!AlgorApplyGravityFactors()) return false;
    s->stressFree.clear();
    int32_t running = 1;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 10, 10, 5, 5, 10, 5});
    const bool ok = AlgorReadElements(b, h[1], s->freeFormat, 11, [&](int32_t n) {
        if (AlgorGenerated(10)) return false;
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        for (int32_t k = 0; k < 4; ++k) e.node[k] = Algor_FieldInt(2 + k);
        if (e.node[3] == e.node[2]) e.node[3] = 0;
        e.topology = e.node[3] == 0 ? TOPO_TRIA3 : TOPO_QUAD4;
        const int32_t m = Algor_FieldInt(6);
        e.property = AlgorPlateProperty(b, &running, Algor_FieldReal(11), m, type);
        auto at = angles.find(m);
        if (at != angles.end()) {
            e.materialAngleSet = 1;
            const double axis[3] = {0, 1, 0}, second[3] = {0, 0, 1}, normal[3] = {1, 0, 0};
            e.orient[0] = h[0] == 3 ? at->second : Nas_ImportMaterialAngle(&e, at->second, axis, second, normal);
        }
        AlgorStressFree(e.property, Algor_FieldReal(7));
        return AlgorPressure(id, 3, Algor_FieldReal(8)) && AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok && AlgorApplyStressFreeTemps();
}

bool AlgorReadGapGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    std::map<int32_t, double> values;
    Algor_SetColumns({5, 10});
    if (!AlgorReadList(h[2], false, 2, [&](int32_t n) {
            values[n] = Algor_FieldReal(2);
            return true;
        }))
        return false;
    for (int32_t k = 0; k < 4; ++k)
        if (!Algor_SkipRecord(false, 1)) return false;
    Algor_SetColumns({5, 5, 5, 5, 10, 5});
    const bool ok = AlgorReadElements(b, h[1], s->freeFormat, 6, [&](int32_t n) {
        auto at = values.find(Algor_FieldInt(4));
        if (at == values.end()) return true;  // no gap property: left out
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_GAP;
        e.topology = TOPO_LINE2;
        e.node[0] = Algor_FieldInt(2);
        e.node[1] = Algor_FieldInt(3);
        const int32_t code = Algor_FieldInt(6);
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_GAP;
        NodeRecord a, c;
        if ((code == 0 || code == 1) && Db_Read(e.node[0], &a) && Db_Read(e.node[1], &c))
            p.value[0] = std::sqrt((c.x - a.x) * (c.x - a.x) + (c.y - a.y) * (c.y - a.y) + (c.z - a.z) * (c.z - a.z));
        p.value[code == 0 || code == 2 ? 1 : 2] = at->second;
        int32_t pid = b.maxProp > 0 ? b.maxProp : 1;
        while (Db_RecordExists(DBT_PROPERTY, SET_MAIN, pid)) ++pid;
        if (b.maxProp == 0) Algor_NoteNewProperty(pid);
        AlgorGroupTitle("Prop", n, b.g, p.title, sizeof p.title);
        if (!Algor_Store(Db_Write(pid, &p))) return false;
        e.property = pid;
        Elem_DefaultBeamOrientation(id, &e, false);
        return AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok;
}

bool AlgorReadRigidGroup(int32_t g, const int32_t h[15])
{
    AlgorGroupBase b = AlgorStartGroup(g);
    for (int32_t i = 0; i < h[1]; ++i) {
        Algor_SetColumns({5, 5});
        if (!Algor_ReadRecord(false, 2)) return false;
        const int32_t id = Algor_ShiftedId(b.maxElem, Algor_FieldInt(1), DBT_ELEMENT);
        const int32_t count = Algor_FieldInt(2);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_RIGID;
        e.topology = TOPO_RIGID;
        for (int32_t k = 0; k < 6; ++k) e.releaseA[k] = 1;
        int32_t list = 1;
        while (Id_IsValid(Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, list, 1, 1))) ++list;
        Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
        int32_t read = 0, entry = 0;
        while (read < count) {
            if (!Algor_ReadRecord(false, 14)) return false;
            for (int32_t k = 1; k <= 14 && read < count; ++k, ++read) {
                const int32_t node = Algor_FieldInt(k);
                if (read == 0) {
                    e.node[0] = node;
                    continue;
                }
                IdTableRecord row{};
                row.node = node;
                if (!Algor_Store(Db_Write(++entry, &row, list))) return false;
            }
        }
        if (entry > 0) e.nodeListA = list;
        if (!AlgorWriteElement(&b, id, &e)) return false;
    }
    AlgorEndGroup(b);
    return true;
}

bool AlgorReadPipeMaterials(const AlgorGroupBase& b, int32_t materials, int32_t sections)
{
    Algor_SetColumns({5, 5, 36});
    if (!AlgorReadList(materials, false, 3, [&](int32_t n) {
            const int32_t points = Algor_FieldInt(2);
            MaterialRecord m;
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = MATL_ISOTROPIC;
            Txt_CopyBounded(m.title, Algor_FieldText(3).c_str(), 26);
            Algor_SetColumns({10, 10, 10, 10});
            if (!Algor_ReadRecord(false, 4)) return false;
            m.value[51] = Algor_FieldReal(1);
            m.value[MATL_V_E1] = Algor_FieldReal(2);
            m.value[MATL_V_NU12] = Algor_FieldReal(3);
            m.value[MATL_V_A11] = Algor_FieldReal(4);
            if (points > 1) {
                Msg_Print(MSGF_ERROR, ALGOR_MSG_TEMP_POINTS, static_cast<long>(AlgorRef(b.maxMat, n)));
                for (int32_t k = 1; k < points; ++k)
                    if (!Algor_SkipRecord(false, 1)) return false;
            }
            Algor_SetColumns({5, 5, 36});
            const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
            return id != 0 && AlgorWriteMaterial(id, &m);
        }))
        return false;
    Algor_SetColumns({5, 10, 10, 10, 10, 10, 18});
    return AlgorReadList(sections, false, 7, [&](int32_t n) {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_TUBE;
        p.value[0] = Algor_FieldReal(2);
        p.value[1] = Algor_FieldReal(2) - 2 * Algor_FieldReal(3);
        Txt_CopyBounded(p.title, Algor_FieldText(7).c_str(), 26);
        const int32_t id = Algor_ShiftedId(b.maxProp, n, DBT_PROPERTY);
        return id != 0 && !Algor_RefuseDamaged() && Algor_Store(Db_Write(id, &p));
    });
}

// The property of a pipe of section s, material m, kind and bend radius (see the beams).
int32_t AlgorPipeProperty(const AlgorGroupBase& b, int32_t section, int32_t material, int32_t type, double radius)
{
    const int32_t pid = AlgorRef(b.maxProp, section), mid = AlgorRef(b.maxMat, material);
    PropertyRecord p;
    if (!Db_Read(pid, &p)) return pid;
    const bool bend = type == ELEM_CURVED_TUBE;
    if (p.material == mid && p.propType == type && (!bend || std::fabs(p.value[17] - radius) <= 1e-15)) return pid;
    const bool fresh = p.material == 0;
    p.material = mid;
    p.propType = type;
    if (bend) p.value[17] = radius;
    int32_t id = pid;
    if (!fresh) {
        id = b.maxProp + 1;
        while (Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) ++id;
        if (b.maxProp == 0) Algor_NoteNewProperty(id);
    }
    Algor_Store(Db_Write(id, &p));
    return id;
}

bool AlgorReadPipeGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    if (!AlgorReadPipeMaterials(b, h[2], h[4])) return false;
    if (h[5] > 0) {
        Msg_Print(MSGF_ERROR, ALGOR_MSG_BRANCH_POINTS, static_cast<long>(g));
        for (int32_t k = 0; k < h[5]; ++k)
            if (!Algor_SkipRecord(false, 1)) return false;
    }
    if (!AlgorReadFactors({0, 1, 2, 3})) return false;
    AlgorCheckThermalFactors();
    if (!AlgorApplyGravityFactors() || !Algor_SkipRecord(false, 1)) return false;
    s->stressFree.clear();
    int32_t last[3] = {-1, -1, -1}, lastProperty = 0;
    double lastRadius = 0;
    Algor_SetColumns({4, 1, 5, 5, 5, 5, 10, 10, 10, 10, 10, 5});
    const bool ok = AlgorReadElements(b, h[1], false, 12, [&](int32_t n) {
        if (AlgorGenerated(12)) return false;
        const std::string kind = Algor_FieldText(2);
        if (kind != "T" && kind != "B") {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_PIPE_FORMAT, static_cast<long>(n), static_cast<long>(g));
            return true;
        }
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.topology = TOPO_LINE2;
        e.node[0] = Algor_FieldInt(3);
        e.node[1] = Algor_FieldInt(4);
        const int32_t m = Algor_FieldInt(5), sec = Algor_FieldInt(6);
        const double tsf = Algor_FieldReal(7);
        if (Algor_FieldReal(8) != 0.0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_PIPE_PRESSURE, static_cast<long>(n), static_cast<long>(g));
        double radius = 0;
        e.elemType = kind == "B" ? ELEM_CURVED_TUBE : ELEM_TUBE;
        if (kind == "B") {
            Algor_SetColumns({10, 5, 10, 10, 10, 10});
            if (!Algor_ReadRecord(false, 6)) return false;
            radius = Algor_FieldReal(1);
            const double pt[3] = {Algor_FieldReal(3), Algor_FieldReal(4), Algor_FieldReal(5)};
            const bool towards = Algor_FieldText(2).find('T') != std::string::npos;
            NodeRecord a;
            if (!Db_Read(e.node[0], &a)) a = NodeRecord{};
            const double p1[3] = {a.x, a.y, a.z};
            for (int32_t k = 0; k < 3; ++k) e.orient[k] = towards ? pt[k] - p1[k] : p1[k] - pt[k];
            Algor_SetColumns({4, 1, 5, 5, 5, 5, 10, 10, 10, 10, 10, 5});
        }
        if (sec == last[0] && m == last[1] && e.elemType == last[2] && std::fabs(radius - lastRadius) <= 1e-15) {
            e.property = lastProperty;
        } else {
            e.property = lastProperty = AlgorPipeProperty(b, sec, m, e.elemType, radius);
            last[0] = sec, last[1] = m, last[2] = e.elemType, lastRadius = radius;
        }
        AlgorStressFree(e.property, tsf);
        return AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok && AlgorApplyStressFreeTemps();
}

bool AlgorReadMatrixGroup(int32_t g, const int32_t h[15])
{
    AlgorGroupBase b = AlgorStartGroup(g);
    for (int32_t i = 1; i <= h[1]; ++i) {
        Algor_SetColumns({5, 5});
        if (!Algor_ReadRecord(false, 2)) return false;
        const int32_t nn = Algor_FieldInt(1), nd = Algor_FieldInt(2);
        bool usable = nn == 2 && nd == 12;
        int32_t nodes[2] = {0, 0};
        bool nodesRead = false;
        if (usable) {
            Msg_Print(MSGF_ERROR, ALGOR_MSG_MATRIX_REDUCED, static_cast<long>(i), static_cast<long>(g));
            Algor_SetColumns({5, 5, 5, 5, 5, 5, 5});
            for (int32_t k = 0; k < 2; ++k) {
                if (!Algor_ReadRecord(false, 7)) return false;
                nodes[k] = Algor_FieldInt(1);
                for (int32_t d = 0; d < 6; ++d) usable = usable && Algor_FieldInt(2 + d) == 6 * k + d + 1;
            }
            nodesRead = true;
        }
        if (!usable) {
            for (int32_t k = 0; k < (nodesRead ? 0 : nn) && k < 100000; ++k)
                if (!Algor_SkipRecord(false, 1)) return false;
            for (int32_t k = 0; nd > 0 && k < (nd - 1) / 6 + 1 && k < 100000; ++k)
                if (!Algor_SkipRecord(false, 1)) return false;
            Msg_Print(MSGF_ERROR, ALGOR_MSG_PIPE_FORMAT, static_cast<long>(i), static_cast<long>(g));
            continue;
        }
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_STIFFNESS_MATRIX;
        Algor_SetColumns({13, 13, 13, 13, 13, 13});
        for (int32_t r = 0; r < 6; ++r) {
            if (!Algor_ReadRecord(false, 6)) return false;
            for (int32_t c = r; c < 6; ++c) p.value[6 * r + c] = p.value[6 * c + r] = Algor_FieldReal(1 + c - r);
            if (!Algor_SkipRecord(false, 1)) return false;
        }
        for (int32_t k = 0; k < 12; ++k)
            if (!Algor_SkipRecord(false, 1)) return false;
        AlgorGroupTitle("Prop", i, g, p.title, sizeof p.title);
        const int32_t pid = Algor_ShiftedId(b.maxProp, i, DBT_PROPERTY);
        const int32_t id = Algor_ShiftedId(b.maxElem, i, DBT_ELEMENT);
        if (pid == 0 || id == 0 || !Algor_Store(Db_Write(pid, &p))) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_STIFFNESS_MATRIX;
        e.topology = TOPO_LINE2;
        e.node[0] = nodes[0];
        e.node[1] = nodes[1];
        e.property = pid;
        if (!AlgorWriteElement(&b, id, &e)) return false;
    }
    AlgorEndGroup(b);
    return true;
}

bool AlgorReadLaminateHead(const AlgorGroupBase& b, const int32_t h[15], bool thick)
{
    AlgorModelReadState* s = Algor_ReadState();
    Algor_SetColumns({5, 5, 10, 10, 10, 10, 10, 10});
    if (!AlgorReadList(h[2], false, 8, [&](int32_t n) {
            MaterialRecord m;
            Ent_InitRecord(DBT_MATERIAL, &m);
            m.matlType = MATL_ORTHO_2D;
            m.value[MATL_V_E1] = Algor_FieldReal(3), m.value[MATL_V_E2] = Algor_FieldReal(4);
            m.value[MATL_V_NU12] = Algor_FieldReal(5), m.value[MATL_V_G12] = Algor_FieldReal(7);
            m.value[MATL_V_A11] = Algor_FieldReal(8);
            Algor_SetColumns({10, 10, 10, 10});
            if (!Algor_ReadRecord(false, thick ? 4 : 2)) return false;
            m.value[MATL_V_A11 + 3] = Algor_FieldReal(1);
            m.value[49] = Algor_FieldReal(2);
            if (thick) m.value[5] = Algor_FieldReal(3), m.value[4] = Algor_FieldReal(4);
            Algor_SetColumns({10, 10, 10, 10, 10, 10, 10});
            if (!Algor_ReadRecord(false, 7)) return false;
            m.value[MATL_V_TENSION1] = Algor_FieldReal(1), m.value[MATL_V_COMPRESSION1] = Algor_FieldReal(2);
            m.value[MATL_V_TENSION2] = Algor_FieldReal(3), m.value[MATL_V_COMPRESSION2] = Algor_FieldReal(4);
            m.value[MATL_V_SHEAR_LIMIT] = Algor_FieldReal(5);
            if (thick && !Algor_SkipRecord(false, 1)) return false;
            Algor_SetColumns({5, 5, 10, 10, 10, 10, 10, 10});
            AlgorGroupTitle("Matl", n, b.g, m.title, sizeof m.title);
            const int32_t id = Algor_ShiftedId(b.maxMat, n, DBT_MATERIAL);
            return id != 0 && AlgorWriteMaterial(id, &m);
        }))
        return false;
    Algor_SetColumns({5, 5, 5});
    if (!AlgorReadList(h[3], false, 3, [&](int32_t l) {
            const int32_t plies = Algor_FieldInt(2);
            if (plies > PROP_MATERIAL_SLOTS) Msg_Print(MSGF_ERROR, ALGOR_MSG_TOO_MANY_PLIES, static_cast<long>(l));
            PropertyRecord p;
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = ELEM_LAMINATE;
            p.optionA = h[4] == 1 ? 3 : h[4] == 3 ? 4 : 0;
            Algor_SetColumns({5, 5, 10, 10});
            for (int32_t k = 1; k <= plies; ++k) {
                if (!Algor_ReadRecord(false, 4)) return false;
                if (k > PROP_MATERIAL_SLOTS) continue;
                const int32_t m = Algor_FieldInt(2);
                p.materialSlot[k - 1] = m != 0 ? AlgorRef(b.maxMat, m) : 0;
                p.value[8 + 2 * k] = Algor_FieldReal(3);
                p.value[9 + 2 * k] = Algor_FieldReal(4);
            }
            Algor_SetColumns({5, 5, 5});
            AlgorGroupTitle("Prop", l, b.g, p.title, sizeof p.title);
            const int32_t id = Algor_ShiftedId(b.maxProp, l, DBT_PROPERTY);
            return id != 0 && !Algor_RefuseDamaged() && Algor_Store(Db_Write(id, &p));
        }))
        return false;
    if (!AlgorReadFactors({4, 3, 0, 1, 2})) return false;
    for (int32_t a = 0; a < 3; ++a)
        for (double& f : s->factors[a]) f /= s->gravity;
    AlgorCheckThermalFactors();
    return AlgorApplyGravityFactors();
}

bool AlgorReadLaminateGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    const bool thick = h[0] == 16;
    if (thick) Msg_Print(MSGF_ERROR, ALGOR_MSG_THICK_LAMINATES, static_cast<long>(g));
    if (!AlgorReadLaminateHead(b, h, thick)) return false;
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 5});
    const bool ok = AlgorReadElements(b, h[1], false, 11, [&](int32_t n) {
        const int32_t id = Algor_ShiftedId(b.maxElem, n, DBT_ELEMENT);
        if (id == 0) return false;
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_LAMINATE;
        for (int32_t k = 0; k < 4; ++k) e.node[k] = Algor_FieldInt(2 + k);
        e.topology = e.node[3] == 0 ? TOPO_TRIA3 : TOPO_QUAD4;
        e.property = AlgorRef(b.maxProp, Algor_FieldInt(6));
        e.materialAngleSet = 1;
        e.orient[0] = Algor_FieldReal(7);
        if (e.topology == TOPO_QUAD4) e.orient[0] = Algor_QuadMaterialAngle(e, false);
        if (Algor_FieldReal(8) != 0.0)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_CURING, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(n));
        const double t = Algor_FieldReal(10);
        if (t != 0.0) {
            TemperatureRecord r;
            Ent_InitRecord(DBT_ELEM_TEMP, &r);
            r.temperature = t;
            if (!Algor_Store(Db_WriteAs(DBT_ELEM_TEMP, id, &r, s->temperatureSet))) return false;
        }
        return AlgorPressure(id, 1, Algor_FieldReal(9)) && AlgorWriteElement(&b, id, &e);
    });
    AlgorEndGroup(b);
    return ok;
}

struct AlgorPoint {
    double v[3];
};

bool AlgorNodeAt(int32_t id, AlgorPoint* p)
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p->v[0] = n.x, p->v[1] = n.y, p->v[2] = n.z;
    return true;
}

// A fixed copy of a node at a place, with the first free node ID; 0 when it cannot be written.
int32_t AlgorFixedNode(const AlgorPoint& at)
{
    AlgorModelReadState* s = Algor_ReadState();
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = at.v[0], n.y = at.v[1], n.z = at.v[2];
    const int32_t id = Algor_FirstFreeId(DBT_NODE, SET_MAIN);
    NodalConstraintRecord c;
    Ent_InitRecord(DBT_CONSTRAINT, &c);
    for (uint8_t& d : c.dof) d = 1;
    if (!Algor_Store(Db_Write(id, &n)) || !Algor_Store(Db_Write(id, &c, s->constraintSet))) return 0;
    return id;
}

bool AlgorBoundaryLoads(int32_t node, int32_t kind, double value, const double d[3])
{
    AlgorModelReadState* s = Algor_ReadState();
    for (int32_t k = 0; k < 4; ++k) {
        double v = value * s->factors[5][k];
        if (std::fabs(v) < 1e-15) v = 1e-13;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = kind;
        l.entity = node;
        // A motion along a global axis holds that axis alone; one along no global axis every axis
        // its direction reaches (named by the group).
        for (int32_t a = 0; a < 3; ++a)
            if (std::fabs(d[a]) > 1e-15) LoadRec_SetComponent(l, a, true), l.value[a] = v * d[a];
        if (!Algor_Store(Db_Write(Algor_LastId(DBT_LOAD, s->caseSets[k]) + 1, &l, s->caseSets[k]))) return false;
    }
    return true;
}

bool AlgorReadBoundaryGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    AlgorGroupBase b = AlgorStartGroup(g);
    const bool rigid = Msg_Ask(MB_YESNO, ALGOR_MSG_ASK_RIGID_SUPPORTS, static_cast<long>(g)) == 1;
    std::memset(s->factors, 0, sizeof s->factors);
    Algor_SetColumns({10, 10, 10, 10});
    if (!Algor_ReadRecord(false, 4)) return false;
    for (int32_t k = 0; k < 4; ++k) s->factors[5][k] = Algor_FieldReal(1 + k);
    constexpr double E = 1000000, NU = 0.25, G = E / (2 * (1 + NU));
    const int32_t material = AlgorRef(b.maxMat, 1);
    bool materialWritten = false;
    AlgorPoint d{{0, 0, 0}};
    int32_t made = 0;
    long widened = 0;  // enforced motions along no global axis
    Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10});
    for (int32_t r = 0; r < h[1]; ++r) {
        if (!Algor_ReadRecord(s->freeFormat, 11)) return false;
        if (AlgorGenerated(8)) return false;
        const int32_t node = Algor_FieldInt(1);
        int32_t n1 = Algor_FieldInt(2);
        const int32_t n2 = Algor_FieldInt(3), n3 = Algor_FieldInt(4), n4 = Algor_FieldInt(5);
        const int32_t kd = Algor_FieldInt(6), kr = Algor_FieldInt(7);
        double sd = Algor_FieldReal(9), sr = Algor_FieldReal(10), k = Algor_FieldReal(11);
        if (!rigid && k == 0.0) k = 1e10;
        if (rigid && kd != 0 && std::fabs(sd) < 1e-15) {
            sd = 1e-13;
            Msg_Print(MSGF_WARNING, ALGOR_MSG_ZERO_ENFORCED, 1e-13);
        }
        if (rigid && kr != 0 && std::fabs(sr) < 1e-15) {
            sr = 1e-13;
            Msg_Print(MSGF_WARNING, ALGOR_MSG_ZERO_ENFORCED, 1e-13);
        }
        AlgorPoint pn{{0, 0, 0}}, a, bq, c, e4;
        const bool haveNode = AlgorNodeAt(node, &pn);
        if (n2 != 0) {
            if (AlgorNodeAt(n1, &a) && AlgorNodeAt(n2, &bq) && AlgorNodeAt(n3, &c) && AlgorNodeAt(n4, &e4) &&
                haveNode) {
                const double u[3] = {bq.v[0] - a.v[0], bq.v[1] - a.v[1], bq.v[2] - a.v[2]};
                const double w[3] = {e4.v[0] - c.v[0], e4.v[1] - c.v[1], e4.v[2] - c.v[2]};
                double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                if (l > 0)
                    for (double& x : n) x /= l;
                for (int32_t i = 0; i < 3; ++i) d.v[i] = pn.v[i] + n[i];
            }
            if (!rigid && (n1 = AlgorFixedNode(d)) == 0) return false;
        } else {
            if (AlgorNodeAt(n1, &a)) d = a;
            NodalConstraintRecord fixed;
            bool all = Db_Read(n1, &fixed, s->constraintSet);
            for (uint8_t x : fixed.dof) all = all && x != 0;
            if (!rigid && !all && (n1 = AlgorFixedNode(d)) == 0) return false;
        }
        double dir[3] = {d.v[0] - pn.v[0], d.v[1] - pn.v[1], d.v[2] - pn.v[2]};
        const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        if (length > 0)
            for (double& x : dir) x /= length;
        if (!rigid && (kd == 1 || kr == 1)) {
            if (!materialWritten) {
                MaterialRecord m;
                Ent_InitRecord(DBT_MATERIAL, &m);
                m.matlType = MATL_ISOTROPIC;
                m.value[MATL_V_E1] = E, m.value[MATL_V_NU12] = NU, m.value[MATL_V_G12] = G;
                Txt_CopyBounded(m.title, "BOUNDARY ELEMENTS", sizeof m.title);
                if (material == 0 || !AlgorWriteMaterial(material, &m)) return false;
                materialWritten = true;
            }
            ++made;
            const int32_t pid = Algor_ShiftedId(b.maxProp, made, DBT_PROPERTY);
            const int32_t id = Algor_ShiftedId(b.maxElem, made, DBT_ELEMENT);
            if (pid == 0 || id == 0) return false;
            PropertyRecord p;
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = ELEM_ROD;
            p.material = material;
            p.value[0] = kd == 1 ? k * length / E : 0.0;
            p.value[4] = p.value[5] = kr == 1 ? k * length / G : 0.0;
            char title[40];
            std::snprintf(title, sizeof title, "BOUNDARY ELEMENT %ld", static_cast<long>(id));
            Txt_CopyBounded(p.title, title, sizeof p.title);
            if (!Algor_Store(Db_Write(pid, &p))) return false;
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = ELEM_ROD;
            e.topology = TOPO_LINE2;
            e.node[0] = node;
            e.node[1] = n1;
            e.property = pid;
            if (!AlgorWriteElement(&b, id, &e)) return false;
        }
        if (kd == 1 && sd != 0.0 && !AlgorBoundaryLoads(node, LOAD_DISPLACEMENT, sd, dir)) return false;
        if (kr == 1 && sr != 0.0 && !AlgorBoundaryLoads(node, LOAD_ROTATION, sr, dir)) return false;
        int32_t axes = 0;
        for (double x : dir) axes += std::fabs(x) > 1e-15 ? 1 : 0;
        if (axes > 1) widened += (kd == 1 && sd != 0.0 ? 1 : 0) + (kr == 1 && sr != 0.0 ? 1 : 0);
    }
    b.written = h[1];
    AlgorEndGroup(b);
    if (rigid && h[1] > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "Skipping %ld Boundary Element(s) of Group %ld: read as rigid supports, no element made",
                      static_cast<long>(h[1]), static_cast<long>(g));
    if (widened > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Enforced Motion(s) of Boundary Elements of Group %ld along no global axis read along every "
                      "global axis their direction reaches: those freedoms are held",
                      widened, static_cast<long>(g));
    return true;
}

constexpr int32_t ALGOR_SKIP_END = INT32_MIN;  // readOne of AlgorSkipNumbered: the file ended

// Records read by readOne (the number in field 1 of its first record, or ALGOR_SKIP_END)
// until a number reaches count (none when count is not positive); false when the file ends first.
template <class F> bool AlgorSkipNumbered(int32_t count, F&& readOne)
{
    if (count <= 0) return true;
    for (;;) {
        const int32_t number = readOne();
        if (number == ALGOR_SKIP_END) return false;
        if (number >= count) return true;
    }
}

// Material records (5, 5, 10, 10, 10, 10) until a number reaches count, each followed by NT
// pairs of lines, NT being its field 2.
bool AlgorSkipNumberedMaterials(int32_t count)
{
    if (count <= 0) return true;
    for (;;) {
        Algor_SetColumns({5, 5, 10, 10, 10, 10});
        if (!Algor_ReadRecord(false, 6)) return false;
        const int32_t number = Algor_FieldInt(1), nt = Algor_FieldInt(2);
        for (int64_t k = 0; k < 2 * static_cast<int64_t>(std::max(nt, 0)); ++k)
            if (!Algor_SkipRecord(false, 1)) return false;
        if (number >= count) return true;
    }
}

// Groups of types the reader does not hold, read past record by record.
bool AlgorSkipGroup(int32_t g, const int32_t h[15])
{
    AlgorModelReadState* s = Algor_ReadState();
    Msg_Print(MSGF_ERROR, ALGOR_MSG_SKIP_GROUP, static_cast<long>(g), static_cast<int>(h[0]));
    auto skip = [](int64_t lines) {
        for (int64_t k = 0; k < lines; ++k)
            if (!Algor_SkipRecord(false, 1)) return false;
        return true;
    };
    auto elements = [&](bool freeFormat, std::initializer_list<int32_t> counts) {
        for (int32_t k = 0; k < h[1]; ++k)
            for (int32_t c : counts)
                if (!Algor_SkipRecord(freeFormat, c)) return false;
        return true;
    };
    switch (h[0]) {
    case 8:
        Algor_SetColumns({5, 5, 10, 10});
        for (int32_t m = 0; m < h[2]; ++m) {
            if (!Algor_ReadRecord(false, 4)) return false;
            const int32_t nt = Algor_FieldInt(2);
            if (nt < 0 || !skip(2 * (static_cast<int64_t>(nt) + 1))) return false;
        }
        if (!skip(static_cast<int64_t>(h[4]) + 2 * static_cast<int64_t>(h[5]) + h[7] + 5)) return false;
        return h[6] > 8 ? elements(s->freeFormat, {15, 16, 5}) : elements(s->freeFormat, {15, 16});
    case 35: return skip(1) && elements(s->freeFormat, {5});
    case 39: {
        auto record = [] {
            Algor_SetColumns({5, 5, 5, 5});
            return Algor_ReadRecord(false, 4) ? Algor_FieldInt(1) : ALGOR_SKIP_END;
        };
        auto element = [&h] {
            if (!Algor_ReadRecord(true, 9)) return ALGOR_SKIP_END;
            const int32_t number = Algor_FieldInt(1);
            const bool rest =
                Algor_SkipRecord(true, 6) && Algor_SkipRecord(true, 16) && (h[5] <= 8 || Algor_SkipRecord(true, 5));
            return rest ? number : ALGOR_SKIP_END;
        };
        return AlgorSkipNumberedMaterials(h[2]) && AlgorSkipNumbered(h[4], record) && skip(3) &&
               AlgorSkipNumbered(h[1], element);
    }
    case 40: {
        auto element = [s] {
            Algor_SetColumns({5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 5, 5, 10});
            return Algor_ReadRecord(s->freeFormat != 0, 14) ? Algor_FieldInt(1) : ALGOR_SKIP_END;
        };
        return AlgorSkipNumberedMaterials(h[2]) && skip(4) && AlgorSkipNumbered(h[1], element);
    }
    default: return false;
    }
}
}  // namespace

bool Algor_ReadElementGroups()
{
    AlgorModelReadState* s = Algor_ReadState();
    s->gravityRecorded = 0;
    std::memset(s->firstGravity, 0, sizeof s->firstGravity);
    for (int32_t g = 1;; ++g) {
        Algor_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
        if (!Algor_ReadRecord(false, 15)) return false;
        int32_t h[15];
        for (int32_t k = 0; k < 15; ++k) h[k] = Algor_FieldInt(1 + k);
        Msg_Print(MSGF_WARNING, ALGOR_MSG_GROUP, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(g));
        bool ok = false;
        switch (h[0]) {
        case 1: ok = AlgorReadTrussGroup(g, h[1], h[2]); break;
        case 2: ok = AlgorReadBeamGroup(g, h); break;
        case 3:
        case 4: ok = AlgorReadPlanarGroup(g, h); break;
        case 5: ok = AlgorReadSolidGroup(g, h, false); break;
        case 6: ok = AlgorReadPlateGroup(g, h); break;
        case 9: ok = AlgorReadSolidGroup(g, h, true); break;
        case 7: ok = AlgorReadBoundaryGroup(g, h); break;
        case 8:
        case 35:
        case 39:
        case 40: ok = AlgorSkipGroup(g, h); break;
        case 10: ok = AlgorReadMatrixGroup(g, h); break;
        case 12: ok = AlgorReadPipeGroup(g, h); break;
        case 13: ok = AlgorReadRigidGroup(g, h); break;
        case 14: ok = AlgorReadGapGroup(g, h); break;
        case 15:
        case 16: ok = AlgorReadLaminateGroup(g, h); break;
        default:
            Msg_Print(MSGF_ERROR | MSGF_BOX, ALGOR_MSG_GROUP_TYPE, static_cast<long>(g),
                      Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(h[0]));
            return false;
        }
        if (!ok || !s->ok) return false;
        if (g >= s->groupCount) return true;
    }
}
