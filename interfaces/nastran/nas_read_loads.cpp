// Load cards of the bulk-data reader that act on nodes and load sets: FORCE, MOMENT (and their
// two-grid forms), NOLIN1-4, SPCD, TEMP, TEMPD, GRAV, RFORCE, and the LOAD combinations, which are
// built after the last pass from the sets the other cards made.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/nastran/nas_read_internal.h"
#include "loads/loadsets/load_sets.h"

namespace {

// Turns load cards, read field by field from the current line, into database records. A card first
// has its load set created if needed and made active. Nodal loads are then appended to that set,
// and nodal temperatures are written under it by node ID. Gravity, rotation and default
// temperature go into the set's own record, which is read, changed and written back. The outcome
// of these writes goes to continueRead in the shared reader state. Load combinations are only
// queued as scaled terms and are built once the sets they name can exist.
enum : int32_t { KIND_FORCE = 1, KIND_MOMENT = 2, KIND_DISPLACEMENT = 3, KIND_ROTATION = 4, KIND_NONLINEAR = 12 };
// The program whose NOLIN cards mark a velocity with the word VELO in a field of its own, instead
// of with a component number of 10 or more.
constexpr int32_t PROG_VYR = 13;

// The set ID of field 2 made into the active load set; false drops the card.
bool UseCardSet(int32_t* setId)
{
    *setId = Bulk_FieldIntOr(2, -1);
    return Bulk_UseLoadSet(*setId);
}

// The range is tested first, so the 0 that a blank field gives is treated as a missing node if it
// lies below ID_MIN, without a database read.
bool ReadBulkLoadNode(int32_t id, NodeRecord* n)
{
    int32_t key = id;
    return id >= ID_MIN && id <= ID_MAX && Db_Read(key, n);
}

void NodeMissing(int32_t id) { Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_NODE), 1L * id); }

bool WriteBulkLoadSet(int32_t id, LoadSetRecord* r)
{
    int32_t key = id;
    const bool ok = Db_Write(key, r);
    Bulk_State()->continueRead = ok ? 1 : 0;
    return ok;
}

// The vector is not normalized, so its length scales the load: a factor of 100 with (0, 0.6, 0.8)
// in global axes stores 0, 60, 80, and a vector twice as long stores twice that. It is turned to
// global at the loaded node, because the axes of a curved system depend on position.
void ForceOnNode(int32_t setId, int32_t kind)
{
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = kind;
    r.entity = Bulk_FieldIdOr(3, 0);
    const int32_t deckCsys = Bulk_FieldIdOr(4, 0);
    r.csys = Bulk_DeckCsys(deckCsys);
    const double f = Bulk_FieldReal(5, 0.0);
    double v[3] = {Bulk_FieldReal(6, 0.0), Bulk_FieldReal(7, 0.0), Bulk_FieldReal(8, 0.0)};
    Csys_NodeVectorToGlobal(r.csys, r.entity, v);
    for (int32_t k = 0; k < 3; ++k) {
        LoadRec_SetComponent(r, k, true);
        r.value[k] = v[k] * f;
    }
    // The load must be stored first: the note names it by the highest ID in the set, which is the
    // one Bulk_StoreLoad has just appended. The deck's own system number is tested here, not the
    // mapped one.
    if (Bulk_StoreLoad(setId, &r) && Bulk_LacksDeckCsys(deckCsys))
        Bulk_NoteNamesLacked(deckCsys, DBT_LOAD, setId, Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, setId, ID_MAX, 1));
}

// The direction runs from the grid of field 5 to that of field 6 and is reduced to unit length, so
// their distance does not affect the load: from (0,0,0) to (3,4,0) with a factor of 10 stores 6,
// 8, 0. If either grid is missing, a message is printed and no load is made.
void ForceAlongGrids(int32_t setId, int32_t kind)
{
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = kind;
    r.entity = Bulk_FieldIdOr(3, 0);
    const double f = Bulk_FieldReal(4, 0.0);
    const int32_t g1 = Bulk_FieldIdOr(5, 0), g2 = Bulk_FieldIdOr(6, 0);
    NodeRecord a, b;
    if (!ReadBulkLoadNode(g2, &b)) {
        NodeMissing(g2);
        return;
    }
    if (!ReadBulkLoadNode(g1, &a)) {
        NodeMissing(g1);
        return;
    }
    double x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
    Vec_Normalize(&x, &y, &z, true);
    const double v[3] = {x, y, z};
    for (int32_t k = 0; k < 3; ++k) {
        LoadRec_SetComponent(r, k, true);
        r.value[k] = v[k] * f;
    }
    Bulk_StoreLoad(setId, &r);
}

// A component number of 10 or more names a velocity.
int32_t LoadComponent(int32_t c, uint8_t* velocity)
{
    if (c >= 10) {
        *velocity = 1;
        // For example, 12 sets the flag and returns 2, while 3 returns 3 and leaves the flag
        // alone.
        return c - 10;
    }
    return c;
}

// A component 1 to 6; 0 and numbers that name no component become 1.
uint8_t DofByte(int32_t c) { return static_cast<uint8_t>(c >= 1 && c <= 6 ? c : 1); }

}  // namespace

// Deck systems 1 and 2 are held under other IDs kept in the reader state; other numbers pass
// through. Callers keep the deck number as well, since messages and Bulk_LacksDeckCsys use that
// one.
int32_t Bulk_DeckCsys(int32_t id)
{
    const BulkReaderState* s = Bulk_State();
    if (id == 1) return s->deckCsys1;
    if (id == 2) return s->deckCsys2;
    return id;
}

// The set record is created at the first card that names it, and later cards reuse it. A false
// return, for an ID out of range or a failed write, leaves continueRead at 0 and the previous
// active set in place.
bool Bulk_UseLoadSet(int32_t setId)
{
    BulkReaderState* s = Bulk_State();
    if (setId < ID_MIN || setId > ID_MAX) {
        s->continueRead = 0;
        return false;
    }
    if (!Db_RecordExists(DBT_LOAD_SET, SET_MAIN, setId)) {
        LoadSetRecord r;
        Ent_InitRecord(DBT_LOAD_SET, &r);
        char title[40];
        std::snprintf(title, sizeof title, "NASTRAN %ld", 1L * setId);
        Txt_CopyBounded(r.title, title, sizeof r.title);
        if (!WriteBulkLoadSet(setId, &r)) return false;
        ++s->nLoadSets;
    }
    Db_Header()->activeId[DBT_LOAD_SET] = setId;
    return true;
}

// Appends to the set; record must point to a LoadRecord, since that many bytes are written
// whatever the caller passes. A skipped card also returns false but leaves continueRead unchanged.
bool Bulk_StoreLoad(int32_t setId, void* record)
{
    BulkReaderState* s = Bulk_State();
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    // Searching back from ID_MAX finds the highest load ID in the set, so gaps are not refilled:
    // an empty set starts at 1, and a last ID of 7 gives 8.
    const int32_t last = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, setId, ID_MAX, 1);
    int32_t key = Id_IsNone(last) ? 1 : last + 1;
    const bool ok = key <= ID_MAX && Db_WriteBytes(DBT_LOAD, key, record, sizeof(LoadRecord), setId);
    s->continueRead = ok ? 1 : 0;
    if (ok) ++s->nLoads;
    return ok;
}

// Kinds of 10 and above take the direction from two grids, lower ones from a vector. Kinds 0 and
// 10 give forces and the others moments, so 11 is a moment along two grids.
void Bulk_ReadForceCard(int32_t kind)
{
    int32_t setId = 0;
    if (!UseCardSet(&setId)) return;
    const int32_t loadKind = kind == 0 || kind == 10 ? KIND_FORCE : KIND_MOMENT;
    if (kind >= 10) ForceAlongGrids(setId, loadKind);
    else ForceOnNode(setId, loadKind);
}

void Bulk_ReadNolinCard(int32_t n)
{
    BulkReaderState* s = Bulk_State();
    int32_t setId = 0;
    if (!UseCardSet(&setId)) return;
    LoadRecord r;
    Ent_InitRecord(DBT_LOAD, &r);
    r.kind = KIND_NONLINEAR;
    // Card numbers 1 to 4 are stored as 0 to 3.
    r.relationship = n - 1;
    r.entity = Bulk_FieldIdOr(3, 0);
    int32_t ci = Bulk_FieldIdOr(4, 0), cj = 0, ck = 0;
    r.value[0] = Bulk_FieldReal(5, 0.0);
    uint8_t* velocityJ = &r.option[0];
    uint8_t* velocityK = &r.option[1];
    r.entity2 = Bulk_FieldIdOr(6, 0);
    cj = Bulk_FieldIdOr(7, 0);
    if (s->programCode != PROG_VYR) {
        if (n == 1) r.function[0] = Bulk_FieldIntOr(8, 0);
        if (n == 2) {
            r.entity3 = Bulk_FieldIntOr(8, 0);
            ck = Bulk_FieldIntOr(9, 0);
        }
        if (n == 3 || n == 4) r.value[1] = Bulk_FieldReal(8, 0.0);
        // The velocity offset has to come off before DofByte, which would turn 12 into 1 instead
        // of 2.
        cj = LoadComponent(cj, velocityJ);
        ck = LoadComponent(ck, velocityK);
    } else if (n == 1) {
        r.function[0] = Bulk_FieldIntOr(8, 0);
        if (Bulk_FieldHolds(9, "VELO")) *velocityJ = 1;
    } else if (n == 2) {
        if (Bulk_FieldHolds(8, "VELO")) *velocityJ = 1;
        // An operator field without an asterisk only prints a message; the load is still built.
        if (std::strchr(Bulk_Field(9), '*') == nullptr) Msg_Print(MSGF_ERROR, BULK_MSG_NOLIN2_OPERATOR, Bulk_Field(9));
        // The continuation replaces the current line, so the fields of the first line must all be
        // read before this call.
        if (Bulk_ReadContinuation(s->line)) {
            r.entity3 = Bulk_FieldIntOr(2, 0);
            ck = Bulk_FieldIntOr(3, 0);
            if (Bulk_FieldHolds(4, "VELO")) *velocityK = 1;
        }
    } else {
        if (Bulk_FieldHolds(8, "VELO")) *velocityJ = 1;
        r.value[1] = Bulk_FieldReal(9, 0.0);
    }
    LoadRec_SetNodeDof(r, 0, DofByte(ci));
    LoadRec_SetNodeDof(r, 1, DofByte(cj));
    LoadRec_SetNodeDof(r, 2, DofByte(ck));
    Bulk_StoreLoad(setId, &r);
}

void Bulk_ReadSpcdCard()
{
    int32_t setId = 0;
    if (!UseCardSet(&setId)) return;
    for (int32_t first : {3, 6}) {
        const int32_t g = Bulk_FieldIntOr(first, 0);
        // An empty first group does not end the card; the second is still read.
        if (g <= 0) continue;
        const char* c = Bulk_Field(first + 1);
        const double d = Bulk_FieldReal(first + 2, 0.0);
        LoadRecord disp, rot;
        Ent_InitRecord(DBT_LOAD, &disp);
        Ent_InitRecord(DBT_LOAD, &rot);
        disp.kind = KIND_DISPLACEMENT;
        rot.kind = KIND_ROTATION;
        disp.entity = rot.entity = g;
        for (int32_t k = 0; k < 3; ++k) {
            if (std::strchr(c, '1' + k)) {
                LoadRec_SetComponent(disp, k, true);
                disp.value[k] = d;
            }
            if (std::strchr(c, '4' + k)) {
                LoadRec_SetComponent(rot, k, true);
                rot.value[k] = d;
            }
        }
        NodeRecord node;
        // The card's values are in the node's output system, so they are turned to global at that
        // node and the system is recorded. A node that cannot be read leaves them as given.
        if (ReadBulkLoadNode(g, &node) && node.outCsys != 0) {
            disp.csys = rot.csys = node.outCsys;
            double a[3] = {disp.value[0], disp.value[1], disp.value[2]};
            double b[3] = {rot.value[0], rot.value[1], rot.value[2]};
            Csys_NodeVectorToGlobal(node.outCsys, g, a);
            Csys_NodeVectorToGlobal(node.outCsys, g, b);
            for (int32_t k = 0; k < 3; ++k) {
                disp.value[k] = a[k];
                rot.value[k] = b[k];
            }
        }
        for (LoadRecord* r : {&disp, &rot})
            if (LoadRec_AnyComponent(*r) && !Bulk_StoreLoad(setId, r)) return;
    }
}

void Bulk_ReadTempCard()
{
    BulkReaderState* s = Bulk_State();
    int32_t setId = 0;
    if (!UseCardSet(&setId)) return;
    for (int32_t f = 3; f <= 7; f += 2) {
        const int32_t g = Bulk_FieldIntOr(f, 0);
        if (g <= 0) continue;
        NodalTemperatureRecord t;
        Ent_InitRecord(DBT_NODAL_TEMP, &t);
        t.temperature = Bulk_FieldReal(f + 1, 0.0);
        int32_t key = g;
        // The key is the node ID within the load set, so a node has one temperature per set.
        const bool ok = g <= ID_MAX && Db_Write(key, &t, setId);
        s->continueRead = ok ? 1 : 0;
        if (!ok) return;
        ++s->nTemps;
    }
}

void Bulk_ReadTempdCard()
{
    for (int32_t f = 2; f <= 8; f += 2) {
        const int32_t sid = Bulk_FieldIntOr(f, 0);
        if (sid <= 0) continue;
        if (!Bulk_UseLoadSet(sid)) return;
        LoadSetRecord r;
        // Read after Bulk_UseLoadSet, which ensures the record exists, so that the write below
        // keeps the set's other values.
        if (!Db_Read(sid, &r)) continue;
        r.defaultTemperature = Bulk_FieldReal(f + 1, 0.0);
        r.thermalBodyLoad = 1;
        if (!WriteBulkLoadSet(sid, &r)) return;
    }
}

// Both cards fill the single record of the set. GRAV and RFORCE can therefore share a set, but a
// second GRAV in the same set replaces the acceleration of the first.
void Bulk_ReadBodyLoadCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    int32_t setId = 0;
    if (!UseCardSet(&setId)) return;
    LoadSetRecord r;
    if (!Db_Read(setId, &r)) return;
    const double origin[3] = {0.0, 0.0, 0.0};
    // A system the deck does not give: the card has no direction and is left out, named at the end.
    auto lacks = [&](int32_t deckCsys) {
        const int32_t csys = Bulk_DeckCsys(deckCsys);
        if (deckCsys >= 0 && !Bulk_LacksDeckCsys(deckCsys) &&
            (csys < CSYS_FIRST_USER || Db_RecordExists(DBT_CSYS, SET_MAIN, csys)))
            return false;
        // Just the first three cards are described, while the counter below includes them all.
        if (s->bodyLoadsNoCsysNamed.size() < 3)
            s->bodyLoadsNoCsysNamed.push_back("missing Coordinate System " + std::to_string(deckCsys) + " named by the " +
                                              (kind == 0 ? "GRAV" : "RFORCE") + " of set " + std::to_string(setId));
        ++s->bodyLoadsNoCsys;
        return true;
    };
    if (kind == 0) {
        const int32_t deckCsys = Bulk_FieldIntOr(3, 0);
        if (lacks(deckCsys)) return;
        const int32_t csys = Bulk_DeckCsys(deckCsys);
        const double a = Bulk_FieldReal(4, 0.0);
        double v[3] = {Bulk_FieldReal(5, 0.0), Bulk_FieldReal(6, 0.0), Bulk_FieldReal(7, 0.0)};
        // A body load has no node of its own, so its direction is turned at the global origin.
        Csys_VectorToGlobal(csys, origin, v);
        if (deckCsys > 0) Msg_Print(MSGF_HILITE, BULK_MSG_GRAV_TRANSFORMED, 1L * setId, 1L * deckCsys);
        for (int32_t k = 0; k < 3; ++k) r.accel[k] = v[k] * a;
        r.accelBodyLoad = 1;
        WriteBulkLoadSet(setId, &r);
        return;
    }
    const int32_t g = Bulk_FieldIntOr(3, 0);
    double at[3] = {0.0, 0.0, 0.0};
    if (g != 0) {
        NodeRecord n;
        if (ReadBulkLoadNode(g, &n)) {
            at[0] = n.x;
            at[1] = n.y;
            at[2] = n.z;
        } else {
            // The card goes on after this message, with the rotation center left at the origin.
            NodeMissing(g);
        }
    }
    if (lacks(Bulk_FieldIntOr(4, 0))) return;
    const int32_t csys = Bulk_DeckCsys(Bulk_FieldIntOr(4, 0));
    const double a = Bulk_FieldReal(5, 0.0);
    double axis[3] = {Bulk_FieldReal(6, 0.0), Bulk_FieldReal(7, 0.0), Bulk_FieldReal(8, 0.0)};
    // Read last, because the continuation line replaces the one holding the fields above. Without
    // a continuation the angular acceleration is 0.
    const double racc = Bulk_ReadContinuation(s->line) ? Bulk_FieldReal(2, 0.0) : 0.0;
    Csys_VectorToGlobal(csys, origin, axis);
    if (std::fabs(racc) > 1e-15) {
        // The factor is 2 pi, turning revolutions into radians: 2 about a unit z axis stores about
        // 12.566. The velocity below is stored without it.
        for (int32_t k = 0; k < 3; ++k) r.rotAccel[k] = racc * axis[k] * 6.283185307179586;
        r.accelBodyLoad = 1;
    }
    const bool spinning = std::fabs(a) > 1e-15;
    // The center is stored even when the velocity is negligible, since the angular acceleration
    // may still need it.
    for (int32_t k = 0; k < 3; ++k) {
        r.rotVelocity[k] = spinning ? a * axis[k] : 0.0;
        r.rotCenter[k] = at[k];
    }
    if (spinning) r.velocityBodyLoad = 1;
    WriteBulkLoadSet(setId, &r);
}

// Terms are queued because the sets they name may come later in the deck. Each factor is the
// overall scale times the pair's own, so 2 and 1.5 give 3. A further card with the same ID adds to
// the same list.
void Bulk_ReadLoadCombinationCard()
{
    BulkReaderState* s = Bulk_State();
    const int32_t sid = Bulk_FieldIntOr(2, 0);
    if (sid == 0) return;
    s->loadCombinations = 1;
    const double scale = Bulk_FieldReal(3, 0.0);
    std::vector<BulkLoadTerm>& terms = s->loadTerms[sid];
    bool reported = false;
    auto pair = [&](int32_t f) {
        const int32_t set = Bulk_FieldIntOr(f + 1, 0);
        if (set == 0) return;
        const double factor = scale * Bulk_FieldReal(f, 0.0);
        if (std::fabs(factor) <= 1e-15) return;
        // Past the limit, pair keeps returning early instead of ending the loops, so the remaining
        // continuation lines are still consumed and the message appears once per card.
        if (static_cast<int32_t>(terms.size()) >= BULK_MAX_LOAD_TERMS) {
            if (!reported) Msg_Print(MSGF_ERROR, BULK_MSG_LOAD_TERMS, 1L * sid, 1L * BULK_MAX_LOAD_TERMS);
            reported = true;
            return;
        }
        terms.push_back({factor, set});
    };
    // The first line has three pairs, from field 4 on, as fields 2 and 3 hold the ID and overall
    // scale; a continuation has four, from field 2.
    for (int32_t f = 4; f <= 8; f += 2) pair(f);
    while (Bulk_ReadContinuation(s->line))
        for (int32_t f = 2; f <= 8; f += 2) pair(f);
}

// Must run after the cards have been read. A combination whose ID is already a load set is
// reported and left out rather than merged into it.
void Bulk_ResolveLoadCombinations()
{
    BulkReaderState* s = Bulk_State();
    for (const auto& [sid, terms] : s->loadTerms) {
        if (terms.empty()) continue;
        if (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, sid)) {
            Msg_Print(MSGF_ERROR, BULK_MSG_LOAD_EXISTS, 1L * sid, Shell_EntityTypeName(DBT_LOAD_SET));
            continue;
        }
        int32_t failed = 0;
        // A term whose set does not exist is passed over and not counted as a failure; the
        // remaining terms are still combined.
        for (const BulkLoadTerm& t : terms)
            if (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, t.loadSet) && !Load_CombineSets(t.loadSet, sid, t.factor))
                ++failed;
        if (failed > 0)
            Msg_Print(MSGF_ERROR, BULK_MSG_COMBINE_FAILED, 1L * failed, Shell_EntityTypeName(DBT_LOAD_SET), 1L * sid);
    }
    // Emptied so that a later call does not build the same combinations again.
    s->loadTerms.clear();
}
