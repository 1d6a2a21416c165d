// Element load cards of the bulk-data reader: face pressures (PLOAD, PLOAD2, PLOAD3, PLOAD4),
// axisymmetric edge pressures (PLOADX1, resolved once every element is read), distributed line
// loads (PLOAD1) and element temperatures (TEMPP1, TEMPRB).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nas_read_elements.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

enum : int32_t { KIND_PLOAD2 = 0, KIND_PLOAD4, KIND_PLOAD3, KIND_PLOAD, KIND_PLOADX1, KIND_PLOAD1 };
enum : int32_t {
    CLASS_PLOAD1 = 1,
    CLASS_PLOAD2,
    CLASS_PLOAD3,
    CLASS_PLOAD4,
    CLASS_PLOADX1,
    CLASS_TEMPP1,
    CLASS_TEMPRB
};

// Faces by topology: node slots of each face (-1: none).
struct FaceTable {
    int32_t topology;
    int32_t faces;
    int8_t slot[6][4];
};
const FaceTable FACES[] = {
    {TOPO_TRIA3, 1, {{0, 1, 2, -1}}},
    {TOPO_QUAD4, 1, {{0, 1, 2, 3}}},
    {TOPO_TETRA4, 4, {{0, 1, 2, -1}, {0, 4, 1, -1}, {1, 4, 2, -1}, {2, 4, 0, -1}}},
    {TOPO_WEDGE6, 5, {{0, 1, 2, -1}, {6, 5, 4, -1}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 4, 0}}},
    {TOPO_BRICK8, 6, {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}}},
};

bool ElementExists(int32_t id) { return id >= ID_MIN && id <= ID_MAX && Db_RecordExists(DBT_ELEMENT, SET_MAIN, id); }

bool ReadLoadedElement(int32_t id, ElementRecord* e)
{
    int32_t key = id;
    return id >= ID_MIN && id <= ID_MAX && Db_Read(key, e);
}

void ElementMissing(int32_t id)
{
    Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
}

int32_t Mapped(int32_t id, int32_t elementClass)
{
    Bulk_MapElementId(&id, elementClass);
    return id;
}

bool IsSolidLoadTopology(int32_t topology)
{
    return topology == TOPO_TETRA4 || topology == TOPO_WEDGE6 || topology == TOPO_BRICK8 || topology == TOPO_TETRA10 ||
           topology == TOPO_WEDGE15 || topology == TOPO_BRICK20;
}

// A pressure of the card's values on one face of an element (model ID).
struct Pressure {
    int32_t setId;
    double value[4];
    uint8_t varying;
};

bool WritePressure(const Pressure& p, int32_t element, int32_t face)
{
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = LOAD_PRESSURE;
    r.entity = element;
    LoadRec_SetFace(r, face);
    r.option[0] = p.varying;
    for (int32_t k = 0; k < 4; ++k) r.value[k] = p.value[k];
    return Bulk_StoreLoad(p.setId, &r);
}

// The face that two grids of a solid name; 0 (reported) when the element has no such face.
int32_t LoadedSolidFace(const ElementRecord& e, int32_t elementId, int32_t g1, int32_t g2)
{
    const int32_t face = Bulk_SolidFaceFromNodes(&e, g1, g2);
    if (face == 0) Msg_Print(MSGF_ERROR, BULK_MSG_NO_FACE, Shell_EntityTypeName(DBT_ELEMENT), 1L * elementId);
    return face;
}

// Loads each element from..to (deck IDs, clipped) until one does not exist; false ends the card.
bool PressureOnRange(const Pressure& p, int32_t from, int32_t to, int32_t elementClass)
{
    if (!Txt_ClipIdRange(&from, &to, 1, ID_MIN, ID_MAX)) return true;
    for (int64_t id = from; id <= to; ++id) {
        const int32_t deckId = static_cast<int32_t>(id);
        if (!ElementExists(deckId)) {
            ElementMissing(deckId);
            return false;
        }
        if (!WritePressure(p, Mapped(deckId, elementClass), 1)) return false;
    }
    return true;
}

void ReadPload2(Pressure* p)
{
    p->value[0] = Bulk_FieldReal(3, 0.0);
    if (Bulk_FieldHolds(5, "THRU")) {
        PressureOnRange(*p, Bulk_FieldIntOr(4, 0), Bulk_FieldIntOr(6, 0), CLASS_PLOAD2);
        return;
    }
    for (int32_t f = 4; f <= 9; ++f) {
        const int32_t deckId = Bulk_FieldIntOr(f, 0);
        if (deckId <= 0) continue;
        const int32_t id = Mapped(deckId, CLASS_PLOAD2);
        if (!ElementExists(id)) {
            ElementMissing(id);
            return;
        }
        if (!WritePressure(*p, id, 1)) return;
    }
}

void ReadPload4(Pressure* p)
{
    for (int32_t k = 0; k < 4; ++k) p->value[k] = Bulk_FieldReal(4 + k, 0.0);
    const double* v = p->value;
    const bool zero = v[1] == 0.0 && v[2] == 0.0 && v[3] == 0.0;
    const bool equal = v[1] == v[0] && v[2] == v[0] && v[3] == v[0];
    if (zero || equal) {
        p->varying = 0;
        p->value[1] = p->value[2] = p->value[3] = 0.0;
    } else {
        p->varying = 1;
    }
    const bool thru = Bulk_FieldHolds(8, "THRU");
    const int32_t deckId = Bulk_FieldIntOr(3, 0), g1 = Bulk_FieldIntOr(8, -1), g3 = Bulk_FieldIntOr(9, -1);
    const int32_t last = Bulk_FieldIntOr(9, 0);
    // A face pressure acts along the face normal: a direction given on the continuation (CID, N1,
    // N2, N3) has no place in it, and is named.
    if (Bulk_ReadContinuation(Bulk_State()->line)) {
        bool direction = false;
        for (int32_t f = 2; f <= 5; ++f) direction = direction || Bulk_FieldReal(f, 0.0) != 0.0;
        if (direction)
            Bulk_NoteNotKept("PLOAD4 card(s) read as pressures along the face normal: their direction vector is not kept");
    }
    if (thru) {
        PressureOnRange(*p, deckId, last, CLASS_PLOAD4);
        return;
    }
    if (!ElementExists(deckId)) {
        ElementMissing(deckId);
        return;
    }
    const int32_t id = Mapped(deckId, CLASS_PLOAD4);
    ElementRecord e;
    if (!ReadLoadedElement(id, &e)) {
        ElementMissing(id);
        return;
    }
    int32_t face = 1;
    if (IsSolidLoadTopology(e.topology)) face = LoadedSolidFace(e, id, g1, g3);
    if (face > 0) WritePressure(*p, id, face);
}

// PLOAD3 presses outward for a positive value: the model's face pressure presses inward.
void ReadPload3(Pressure* p)
{
    p->value[0] = -Bulk_FieldReal(3, 0.0);
    while (true) {
        const int32_t deckId = Bulk_FieldIntOr(4, 0);
        if (!ElementExists(deckId)) {
            if (deckId > 0) ElementMissing(deckId);  // the pressures of the card from here on are not read
            return;
        }
        const int32_t id = Mapped(deckId, CLASS_PLOAD3);
        ElementRecord e;
        if (!ReadLoadedElement(id, &e)) {
            ElementMissing(id);
            return;
        }
        int32_t face = 1;
        if (IsSolidLoadTopology(e.topology))
            face = LoadedSolidFace(e, id, Bulk_FieldIntOr(5, -1), Bulk_FieldIntOr(6, -1));
        if (face > 0 && !WritePressure(*p, id, face)) return;
        if (Bulk_FieldEmpty(7)) return;
        for (int32_t k = 0; k < 3; ++k) std::strcpy(Bulk_Field(4 + k), Bulk_Field(7 + k));
        Bulk_Field(7)[0] = '\0';
    }
}

// The grids of face f of an element of table t, 0 for an unused position.
void FaceGrids(const ElementRecord& e, const FaceTable& t, int32_t f, int32_t face[4])
{
    for (int32_t k = 0; k < 4; ++k) face[k] = t.slot[f][k] < 0 ? 0 : e.node[t.slot[f][k]];
}

std::array<int32_t, 4> SortedKey(const int32_t grids[4])
{
    std::array<int32_t, 4> key = {grids[0], grids[1], grids[2], grids[3]};
    std::sort(key.begin(), key.end());
    return key;
}

// Every face of the model's elements in ascending element ID and face order; the first element
// and face that carry a set of grids keep it.
void BuildFaceIndex()
{
    BulkReaderState* s = Bulk_State();
    s->faceIndex.clear();
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!ReadLoadedElement(id, &e)) continue;
        for (const FaceTable& t : FACES) {
            if (t.topology != e.topology) continue;
            for (int32_t f = 0; f < t.faces; ++f) {
                int32_t face[4];
                FaceGrids(e, t, f, face);
                s->faceIndex.emplace(SortedKey(face), std::make_pair(id, f + 1));
            }
        }
    }
    s->faceIndexElements = s->nElements;
}

bool NodePoint(int32_t id, double out[3])
{
    NodeRecord n;
    if (!Bulk_ReadNode(id, &n)) return false;
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
    return true;
}

// The normal of p[0] to p[1] across p[0] to p[2].
void RightHandNormal(const double p[3][3], double n[3])
{
    const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    Vec_Cross(a, b, &n[0], &n[1], &n[2]);
}

// The sense of a PLOAD on the face it names: +1 when its grids' right-hand normal (G1 to G2 across
// G1 to G3) points the way a positive pressure of the model's face acts (into a solid, along a
// shell's normal), -1 when it points the other way, so that the stored pressure pushes where the
// card did.
double PloadSense(const int32_t grids[4], int32_t element)
{
    ElementRecord e;
    if (!ReadLoadedElement(element, &e)) return 1.0;
    double g[3][3], n[3];
    for (int32_t k = 0; k < 3; ++k)
        if (!NodePoint(grids[k], g[k])) return 1.0;
    RightHandNormal(g, n);
    double ref[3] = {0.0, 0.0, 0.0};
    if (IsSolidLoadTopology(e.topology)) {
        // Into the element: from the loaded face's corners to the element's corners' centre.
        double centre[3] = {0.0, 0.0, 0.0}, face[3] = {0.0, 0.0, 0.0};
        int32_t nc = 0, nf = 0;
        for (int32_t slot = 0; slot < 8; ++slot) {
            double q[3];
            if (e.node[slot] <= 0 || !NodePoint(e.node[slot], q)) continue;
            for (int32_t k = 0; k < 3; ++k) centre[k] += q[k];
            ++nc;
        }
        for (int32_t c = 0; c < 4; ++c) {
            double q[3];
            if (grids[c] <= 0 || !NodePoint(grids[c], q)) continue;
            for (int32_t k = 0; k < 3; ++k) face[k] += q[k];
            ++nf;
        }
        if (nc == 0 || nf == 0) return 1.0;
        for (int32_t k = 0; k < 3; ++k) ref[k] = centre[k] / nc - face[k] / nf;
    } else {
        // A shell's normal: its first three corners.
        double q[3][3];
        for (int32_t c = 0; c < 3; ++c)
            if (!NodePoint(e.node[c], q[c])) return 1.0;
        RightHandNormal(q, ref);
    }
    return n[0] * ref[0] + n[1] * ref[1] + n[2] * ref[2] < 0.0 ? -1.0 : 1.0;
}

void ReadPload(Pressure* p)
{
    BulkReaderState* s = Bulk_State();
    p->value[0] = Bulk_FieldReal(3, 0.0);
    int32_t grids[4];
    for (int32_t k = 0; k < 4; ++k) grids[k] = Bulk_FieldIntOr(4 + k, 0);
    if (s->faceIndexElements != s->nElements) BuildFaceIndex();
    const auto it = s->faceIndex.find(SortedKey(grids));
    if (it != s->faceIndex.end()) {
        p->value[0] *= PloadSense(grids, it->second.first);
        WritePressure(*p, it->second.first, it->second.second);
        return;
    }
    std::string text[4];
    for (int32_t k = 0; k < 4; ++k)
        if (grids[k] != 0) text[k] = std::to_string(grids[k]);
    Msg_Print(MSGF_ERROR, BULK_MSG_NO_MATCHING_FACE, text[0].c_str(), text[1].c_str(), text[2].c_str(),
              text[3].c_str());
}

void ReadPloadx1(const Pressure& p)
{
    BulkReaderState* s = Bulk_State();
    const int32_t eid = Mapped(Bulk_FieldIntOr(3, 0), CLASS_PLOADX1);
    double pressure = Bulk_FieldReal(4, 0.0);
    if (!Bulk_FieldEmpty(5) && std::fabs(Bulk_FieldReal(5, 0.0) - pressure) > 1e-15)
        Msg_Print(MSGF_ERROR, BULK_MSG_VARYING_EDGE_PRESSURE, Shell_EntityTypeName(DBT_ELEMENT), 1L * eid);
    const int32_t ga = Bulk_FieldIntOr(6, -1), gb = Bulk_FieldIntOr(7, -1);
    if (!Bulk_FieldEmpty(8)) {
        const double theta = Bulk_FieldReal(8, 0.0);
        if (std::fabs(theta - 180.0) <= 1e-15) pressure = -pressure;
        else if (std::fabs(theta) > 1e-15)
            Msg_Print(MSGF_ERROR, BULK_MSG_EDGE_DIRECTION, Shell_EntityTypeName(DBT_ELEMENT), 1L * eid);
    }
    s->edgePressures.push_back({p.setId, eid, pressure, ga, gb});
    s->edgePressuresDeferred = 1;
}

void ReadPload1(const Pressure& p)
{
    const int32_t eid = Mapped(Bulk_FieldIntOr(3, 0), CLASS_PLOAD1);
    const char* type = Bulk_Field(4);
    if (std::strchr(type, 'F') == nullptr) {
        Msg_Print(MSGF_ERROR, BULK_MSG_DISTRIBUTED_MOMENTS, Shell_EntityTypeName(DBT_ELEMENT), 1L * eid);
        return;
    }
    static const char* const DIRECTIONS[] = {"FXE", "FYE", "FZE", "FX", "FY", "FZ"};
    int32_t direction = 0;
    for (int32_t k = 0; k < 6 && direction == 0; ++k)
        if (std::strstr(type, DIRECTIONS[k])) direction = k + 1;
    const char* scale = Bulk_Field(5);
    if (direction == 0 || (std::strcmp(scale, "FR") != 0 && std::strcmp(scale, "FRPR") != 0)) {
        Msg_Print(MSGF_ERROR, BULK_MSG_DISTRIBUTED_UNKNOWN, Shell_EntityTypeName(DBT_ELEMENT), 1L * eid);
        return;
    }
    const double x1 = Bulk_FieldReal(6, 0.0), x2 = Bulk_FieldReal(8, 0.0);
    if (std::fabs(x1) > 1e-15 || std::fabs(x2 - 1.0) > 1e-15) Msg_Print(MSGF_ERROR, BULK_MSG_DISTRIBUTED_LOCATIONS);
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = LOAD_DISTRIBUTED;
    r.entity = eid;
    LoadRec_SetDirCode(r, direction);
    r.value[0] = Bulk_FieldReal(7, 0.0);
    r.value[1] = Bulk_FieldReal(9, 0.0);
    Bulk_StoreLoad(p.setId, &r);
}

bool WriteElementTemperature(int32_t setId, int32_t deckId, int32_t elementClass, double temperature)
{
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    ElementTemperatureRecord t;
    Ent_InitRecord(DBT_ELEM_TEMP, &t);
    t.temperature = temperature;
    int32_t key = Mapped(deckId, elementClass);
    const bool ok = key >= ID_MIN && key <= ID_MAX && Db_WriteAs(DBT_ELEM_TEMP, key, &t, setId);
    Bulk_State()->continueRead = ok ? 1 : 0;
    if (ok) ++Bulk_State()->tempElementsWritten;
    return ok;
}

// A range of element IDs of a temperature card, clipped to the model's elements first: a range far
// beyond them writes nothing.
bool TemperatureRange(int32_t setId, int32_t from, int32_t to, int32_t elementClass, double temperature)
{
    const int32_t low = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    const int32_t high = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    if (Id_IsNone(low) || Id_IsNone(high)) return true;
    if (!Txt_ClipIdRange(&from, &to, 1, low, high)) return true;
    const int64_t limit = Nas_ReadBulkRangeLimit();
    for (int64_t id = from, n = 0; id <= to && (limit == 0 || n < limit); ++id, ++n)
        if (!WriteElementTemperature(setId, static_cast<int32_t>(id), elementClass, temperature)) return false;
    return true;
}

}  // namespace

void Bulk_ReadPressureCard(int32_t kind)
{
    Pressure p{};
    p.setId = Bulk_FieldIntOr(2, -1);
    if (!Bulk_UseLoadSet(p.setId)) return;
    switch (kind) {
    case KIND_PLOAD2: ReadPload2(&p); break;
    case KIND_PLOAD4: ReadPload4(&p); break;
    case KIND_PLOAD3: ReadPload3(&p); break;
    case KIND_PLOAD: ReadPload(&p); break;
    case KIND_PLOADX1: ReadPloadx1(p); break;
    case KIND_PLOAD1: ReadPload1(p); break;
    default: break;
    }
}

namespace {

void ReadElementTempElements(int32_t kind, int32_t setId, int32_t eid, double* fibres);

}  // namespace

void Bulk_ReadElementTempCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    const int32_t setId = Bulk_FieldIntOr(2, -1);
    if (!Bulk_UseLoadSet(setId)) return;
    const int32_t eid = Bulk_FieldIntOr(3, 0);
    if (eid <= 0) return;
    // An element temperature holds one value: a TEMPP1's gradient through the plate (TPRIME; T1 and
    // T2 only move stresses) and a TEMPRB's other end and gradients are lost, measured by their
    // largest value (of a TEMPRB: the largest difference from its first temperature).
    double lost = 0.0;
    bool losing = false;
    if (kind == 0) {
        losing = !Bulk_FieldEmpty(5) || !Bulk_FieldEmpty(6) || !Bulk_FieldEmpty(7);
        lost = std::fabs(Bulk_FieldReal(5, 0.0));
    } else {
        const double first = Bulk_FieldReal(4, 0.0);
        lost = std::fabs(Bulk_FieldReal(5, first) - first);
        for (int32_t f = 6; f <= 9; ++f) lost = std::max(lost, std::fabs(Bulk_FieldReal(f, 0.0)));
    }
    const int32_t before = s->tempElementsWritten;
    double fibres = 0.0;  // a TEMPRB's stress-point temperatures, measured as its gradients are
    ReadElementTempElements(kind, setId, eid, &fibres);
    // A TEMPRB whose end B is its end A and whose gradients and stress-point temperatures are 0
    // loses nothing.
    if (kind == 1) {
        lost = std::max(lost, fibres);
        losing = lost > 0.0;
    }
    if (!losing) return;
    s->gradientElements[kind] += s->tempElementsWritten - before;
    s->gradientSize[kind] = std::max(s->gradientSize[kind], lost);
}

namespace {

void ReadElementTempElements(int32_t kind, int32_t setId, int32_t eid, double* fibres)
{
    BulkReaderState* s = Bulk_State();
    const int32_t elementClass = kind == 0 ? CLASS_TEMPP1 : CLASS_TEMPRB;
    const double temperature = Bulk_FieldReal(4, 0.0);
    if (!WriteElementTemperature(setId, eid, elementClass, temperature)) return;
    // The fibre temperatures of TEMPRB are passed over; the card needs them.
    if (kind == 1 && !Bulk_ReadContinuation(s->line)) {
        ++s->nTemps;
        return;
    }
    if (kind == 1)
        for (int32_t f = 2; f <= 9; ++f) *fibres = std::max(*fibres, std::fabs(Bulk_FieldReal(f, 0.0)));
    while (Bulk_ReadContinuation(s->line)) {
        const bool first = Bulk_FieldHolds(3, "THRU"), second = Bulk_FieldHolds(6, "THRU");
        if (first || second) {
            if (first &&
                !TemperatureRange(setId, Bulk_FieldIntOr(2, 0), Bulk_FieldIntOr(4, 0), elementClass, temperature))
                return;
            if (second &&
                !TemperatureRange(setId, Bulk_FieldIntOr(5, 0), Bulk_FieldIntOr(7, 0), elementClass, temperature))
                return;
            continue;
        }
        for (int32_t f = 2; f <= 9; ++f) {
            const int32_t id = Bulk_FieldIntOr(f, 0);
            if (id != 0 && !WriteElementTemperature(setId, id, elementClass, temperature)) return;
        }
    }
    ++s->nTemps;
}

}  // namespace

void Bulk_ReportTemperatureLosses(BulkReaderState* s)
{
    static const char* const LOSSES[2] = {
        "Thermal gradients of %ld element(s) not kept: TEMPP1 cards read as their mean temperature (TPRIME up to "
        "%.4g; T1 and T2 also not kept)",
        "Temperatures of %ld element(s) past their first not kept: TEMPRB cards read as their first (end B or "
        "gradients up to %.4g)"};
    for (int32_t k = 0; k < 2; ++k) {
        if (s->gradientElements[k] > 0) {
            char line[240];
            std::snprintf(line, sizeof line, LOSSES[k], 1L * s->gradientElements[k], s->gradientSize[k]);
            Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, line);
        }
        s->gradientElements[k] = 0;
        s->gradientSize[k] = 0.0;
    }
}

void Bulk_ResolveEdgePressures()
{
    BulkReaderState* s = Bulk_State();
    for (const BulkEdgePressure& r : s->edgePressures) {
        ElementRecord e;
        if (!ReadLoadedElement(r.element, &e)) {
            ElementMissing(r.element);
            continue;
        }
        int32_t face = 0;
        if (r.gridA == e.node[0]) face = r.gridB == e.node[1] ? 3 : 5;
        else if (r.gridA == e.node[1]) face = r.gridB == e.node[2] ? 4 : 3;
        else if (r.gridA == e.node[2]) face = r.gridB == e.node[0] ? 5 : 4;
        if (face == 0) {
            Msg_Print(MSGF_ERROR, BULK_MSG_EDGE_NODES, Shell_EntityTypeName(DBT_ELEMENT), 1L * r.element);
            continue;
        }
        Pressure p{};
        p.setId = r.loadSet;
        p.value[0] = r.pressure;
        if (!WritePressure(p, r.element, face)) break;
    }
    s->edgePressures.clear();
}
