// Material cards of the bulk-data reader: the structural cards (MAT1, MAT2, MAT3, MAT8, MAT9/MAT6,
// MATHP), the cards that complete a material read before (MAT4, MAT5, MATS1, CREEP), the material
// table cards (MATT1 to MATT5, MATT9) that name the temperature functions of material values, and
// the retyping of the tables that creep cards name.
#include <cmath>
#include <cstring>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// One field of a card to a value slot (slot >= 0) or to function slot -1 - slot.
struct CardSlot {
    int8_t line;  // 1 the card line, 2.. its continuations
    // Counted as on the card: field 1 holds the card name or mark, so the maps below use 2 to 9.
    int8_t field;
    int16_t slot;
};
// The shift by one keeps function slot 0 apart from value slot 0: FN(0) is -1 and FN(8) is -9. The
// same formula undoes it, -1 - (-9) = 8.
constexpr int16_t FN(int32_t k) { return static_cast<int16_t>(-1 - k); }

const CardSlot MAT1_MAP[] = {{1, 3, 0},  {1, 4, 3},  {1, 5, 6},  {1, 6, 49}, {1, 7, 36},
                             {1, 8, 51}, {1, 9, 50}, {2, 2, 52}, {2, 3, 54}, {2, 4, 56}};
const CardSlot MAT2_MAP[] = {{1, 3, 30}, {1, 4, 31}, {1, 5, 32}, {1, 6, 33}, {1, 7, 34},
                             {1, 8, 35}, {1, 9, 49}, {2, 2, 36}, {2, 3, 39}, {2, 4, 37},
                             {2, 5, 51}, {2, 6, 50}, {2, 7, 52}, {2, 8, 54}, {2, 9, 56}};
const CardSlot MAT3_MAP[] = {{1, 3, 0}, {1, 4, 1},  {1, 5, 2},  {1, 6, 6},  {1, 7, 7},  {1, 8, 8}, {1, 9, 49},
                             {2, 4, 5}, {2, 5, 36}, {2, 6, 39}, {2, 7, 41}, {2, 8, 51}, {2, 9, 50}};
const CardSlot MAT4_MAP[] = {{1, 3, 42}, {1, 4, 48}, {1, 8, 100}, {1, 9, 101}, {2, 2, 102}, {2, 3, 103}, {2, 4, 104}};
const CardSlot MAT5_MAP[] = {{1, 3, 42}, {1, 4, 43}, {1, 5, 44}, {1, 6, 45}, {1, 7, 46}, {1, 8, 47}, {1, 9, 48}};
const CardSlot MAT8_MAP[] = {{1, 3, 0},  {1, 4, 1},  {1, 5, 6},  {1, 6, 3},  {1, 7, 5},  {1, 8, 4},
                             {1, 9, 49}, {2, 2, 36}, {2, 3, 39}, {2, 4, 51}, {2, 5, 52}, {2, 6, 54},
                             {2, 7, 53}, {2, 8, 55}, {2, 9, 56}, {3, 2, 50}, {3, 3, 57}};
const CardSlot MAT9_MAP[] = {{1, 3, 9},  {1, 4, 10}, {1, 5, 11}, {1, 6, 12}, {1, 7, 13}, {1, 8, 14},
                             {1, 9, 15}, {2, 2, 16}, {2, 3, 17}, {2, 4, 18}, {2, 5, 19}, {2, 6, 20},
                             {2, 7, 21}, {2, 8, 22}, {2, 9, 23}, {3, 2, 24}, {3, 3, 25}, {3, 4, 26},
                             {3, 5, 27}, {3, 6, 28}, {3, 7, 29}, {3, 8, 49}, {3, 9, 36}, {4, 2, 39},
                             {4, 3, 41}, {4, 4, 37}, {4, 5, 40}, {4, 6, 38}, {4, 7, 51}, {4, 8, 50}};
const CardSlot MATHP_MAP[] = {{1, 3, 64},    {1, 4, 59},    {1, 5, 79},    {1, 6, 49},   {1, 7, 36}, {1, 8, 51},
                              {1, 9, 50},    {3, 2, 69},    {3, 3, 65},    {3, 4, 60},   {3, 5, 80}, {4, 2, 73},
                              {4, 3, 70},    {4, 4, 66},    {4, 5, 61},    {4, 6, 81},   {5, 2, 76}, {5, 3, 74},
                              {5, 4, 71},    {5, 5, 67},    {5, 6, 62},    {5, 7, 82},   {6, 2, 78}, {6, 3, 77},
                              {6, 4, 75},    {6, 5, 72},    {6, 6, 68},    {6, 7, 63},   {6, 8, 83}, {7, 2, FN(0)},
                              {7, 3, FN(1)}, {7, 4, FN(2)}, {7, 5, FN(3)}, {7, 9, FN(4)}};
// Fields 4, 6 and 7 are codes that ReadMaterialLine turns into settings. Field 5 is stored here
// and also tested there for being blank.
const CardSlot MATS1_MAP[] = {{1, 3, FN(5)}, {1, 5, 84}, {1, 8, 85}, {1, 9, 86}};
const CardSlot CREEP_MAP[] = {{1, 3, 91}, {1, 4, 92}, {1, 6, FN(6)}, {1, 7, FN(7)}, {1, 8, FN(8)},
                              {1, 9, 90}, {2, 3, 93}, {2, 4, 94},    {2, 5, 95},    {2, 6, 96},
                              {2, 7, 97}, {2, 8, 98}, {2, 9, 99}};

// Material table cards: field to the extra-function slot of the value it modifies.
const CardSlot MATT1_MAP[] = {{1, 3, 0},  {1, 4, 3},  {1, 5, 6},  {1, 6, 49}, {1, 7, 36},
                              {1, 9, 50}, {2, 2, 52}, {2, 3, 54}, {2, 4, 56}};
const CardSlot MATT2_MAP[] = {{1, 3, 30}, {1, 4, 31}, {1, 5, 32}, {1, 6, 33}, {1, 7, 34}, {1, 8, 35}, {1, 9, 49},
                              {2, 2, 36}, {2, 3, 39}, {2, 4, 37}, {2, 6, 50}, {2, 7, 52}, {2, 8, 54}, {2, 9, 56}};
const CardSlot MATT3_MAP[] = {{1, 3, 0},  {1, 4, 1}, {1, 5, 2},  {1, 6, 6},  {1, 7, 7},  {1, 8, 8},
                              {1, 9, 49}, {2, 4, 5}, {2, 5, 36}, {2, 6, 39}, {2, 7, 41}, {2, 9, 50}};
// Slots of the MATT maps index an array of 70 functions, so none may reach 70. Field 8 therefore
// cannot use the slot 100 that MAT4_MAP gives it.
const CardSlot MATT4_MAP[] = {{1, 3, 42}, {1, 4, 48}, {1, 8, 57}};
const CardSlot MATT5_MAP[] = {{1, 3, 42}, {1, 4, 43}, {1, 5, 44}, {1, 6, 45}, {1, 7, 46}, {1, 8, 47}, {1, 9, 48}};
const CardSlot MATT9_MAP[] = {{1, 3, 9},  {1, 4, 10}, {1, 5, 11}, {1, 6, 12}, {1, 7, 13}, {1, 8, 14},
                              {1, 9, 15}, {2, 2, 16}, {2, 3, 17}, {2, 4, 18}, {2, 5, 19}, {2, 6, 20},
                              {2, 7, 21}, {2, 8, 22}, {2, 9, 23}, {3, 2, 24}, {3, 3, 25}, {3, 4, 26},
                              {3, 5, 27}, {3, 6, 28}, {3, 7, 29}, {3, 8, 49}, {3, 9, 36}, {4, 2, 39},
                              {4, 3, 41}, {4, 4, 37}, {4, 5, 40}, {4, 6, 38}, {4, 8, 50}};

// A view of one of the constant tables above, which it does not own. Null slots mean that the card
// kind has no map.
struct CardMap {
    const CardSlot* slots;
    int32_t count;
};
// The count comes from the array type, so adding a row to a map needs no other change.
template <size_t N> constexpr CardMap Map(const CardSlot (&m)[N]) { return {m, static_cast<int32_t>(N)}; }

enum : int32_t {
    // Numbered cards keep their own number as value, with 6 and 7 unused. The order matters too:
    // Bulk_ReadMaterialCard compares kinds with KIND_MATHP when it counts materials.
    KIND_MAT1 = 1,
    KIND_MAT2,
    KIND_MAT3,
    KIND_MAT4,
    KIND_MAT5,
    KIND_MAT8 = 8,
    KIND_MAT9,
    KIND_MATHP,
    KIND_MATS1,
    KIND_CREEP
};
// Integer settings of the material record.
enum : int32_t {
    SET_NA = 0,
    SET_ND,
    NAS_SET_NONLINEAR,
    NAS_SET_HARDENING,
    NAS_SET_CRITERION,
    SET_CREEP_MODEL,
    SET_CREEP_FORM,
    // First of three settings in a row, 7, 8 and 9, one for each digit of the creep type. A new
    // setting must not take 8 or 9.
    SET_CREEP_DIGITS
};
constexpr int32_t SLOT_DENSITY = 49;
constexpr int32_t SLOT_SPECIFIC_HEAT = 48;

CardMap MaterialMap(int32_t kind)
{
    switch (kind) {
    case KIND_MAT1: return Map(MAT1_MAP);
    case KIND_MAT2: return Map(MAT2_MAP);
    case KIND_MAT3: return Map(MAT3_MAP);
    case KIND_MAT4: return Map(MAT4_MAP);
    case KIND_MAT5: return Map(MAT5_MAP);
    case KIND_MAT8: return Map(MAT8_MAP);
    case KIND_MAT9: return Map(MAT9_MAP);
    case KIND_MATHP: return Map(MATHP_MAP);
    case KIND_MATS1: return Map(MATS1_MAP);
    case KIND_CREEP: return Map(CREEP_MAP);
    default: return {nullptr, 0};
    }
}

// Here kind is the plain number in the card's name, 1 for MATT1, and not one of the KIND_ values
// beyond those that happen to agree.
CardMap TableMap(int32_t kind)
{
    switch (kind) {
    case 1: return Map(MATT1_MAP);
    case 2: return Map(MATT2_MAP);
    case 3: return Map(MATT3_MAP);
    case 4: return Map(MATT4_MAP);
    case 5: return Map(MATT5_MAP);
    case 9: return Map(MATT9_MAP);
    default: return {nullptr, 0};
    }
}

// What the current line (line) of the card gives; the special fields of some cards come here too.
void ReadMaterialLine(MaterialRecord* m, int32_t kind, const CardMap& map, int32_t line)
{
    const BulkReaderState* s = Bulk_State();
    for (int32_t i = 0; i < map.count; ++i) {
        const CardSlot& c = map.slots[i];
        if (c.line != line) continue;
        if (c.slot < 0) {
            m->function[-1 - c.slot] = Bulk_FieldIntOr(c.field, 0);
            continue;
        }
        // A blank field stores 0.0, also over a value that an earlier card gave. Slots without a
        // row for this line keep what they held.
        double v = Bulk_FieldReal(c.field, 0.0);
        if (c.slot == SLOT_DENSITY && kind != KIND_MATHP) v *= s->massFactor;
        m->value[c.slot] = v;
    }
    // With G left blank, the isotropic relation G = E / (2 (1 + nu)) fills it: E = 200000 and nu =
    // 0.25 give 80000. It must follow the loop, which has just stored E, nu and a zero G. A ratio
    // of -1 would divide by zero and is left out.
    if (kind == KIND_MAT1 && line == 1 && Bulk_FieldEmpty(4) && std::fabs(1.0 + m->value[MATL_V_NU12]) > 1e-15)
        m->value[MATL_V_G12] = m->value[MATL_V_E1] / 2.0 / (1.0 + m->value[MATL_V_NU12]);
    if (kind == KIND_MAT3 && line == 1 && std::fabs(m->value[MATL_V_E3]) > 1e-15)
        m->value[MATL_V_NU13] = m->value[MATL_V_E1] / m->value[MATL_V_E3] * m->value[MATL_V_NU13];
    if (kind == KIND_MAT8 && line == 3 && std::fabs(Bulk_FieldReal(4, 0.0) - 1.0) < 1e-8)
        m->flag[MATL_FLAG_STRAIN_LIMITS] = 1;
    if (kind == KIND_MATHP && line == 2) {
        m->intSetting[SET_NA] = Bulk_FieldIntOr(3, 0);
        m->intSetting[SET_ND] = Bulk_FieldIntOr(4, 0);
    }
    // These cards carry no density, so the divisor is the one already in the record, mass factor
    // included. A heat value of 3900 with density 7.8 becomes 500. Without a density the value
    // stays as read, which makes the order of the cards matter.
    if ((kind == KIND_MAT4 || kind == KIND_MAT5) && line == 1 && s->programCode != PROG_KZW_NASTRAN &&
        m->value[SLOT_DENSITY] != 0.0)
        m->value[SLOT_SPECIFIC_HEAT] /= m->value[SLOT_DENSITY];
    if (kind == KIND_MATS1 && line == 1) {
        // 1 is nonlinear elastic; otherwise a value in field 5 gives 3 and a blank one 2.
        m->intSetting[NAS_SET_NONLINEAR] = Bulk_FieldHolds(4, "NLELAST") ? 1 : (!Bulk_FieldEmpty(5) ? 3 : 2);
        const int32_t yf = Bulk_FieldIntOr(6, 0), hr = Bulk_FieldIntOr(7, 0);
        // Codes outside the known criteria and rules leave the defaults.
        if (yf >= 1 && yf <= 4) m->intSetting[NAS_SET_CRITERION] = yf - 1;
        // The card counts from 1 and the record from 0, so rule 3 is stored as 2.
        if (hr >= 1 && hr <= 3) m->intSetting[NAS_SET_HARDENING] = hr - 1;
    }
    if (kind == KIND_CREEP && line == 1) {
        m->intSetting[SET_CREEP_MODEL] = Bulk_FieldHolds(5, "CRLAW") ? 1 : 2;
        // Slots 6 to 8 were filled by the loop above from FN(6) to FN(8). The IDs are only
        // gathered here, since the tables may stand later in the deck; Bulk_RetypeCreepFunctions
        // changes them afterwards.
        for (int32_t k = 6; k <= 8; ++k)
            if (m->function[k] != 0) Bulk_State()->creepFunctions.insert(m->function[k]);
    }
    if (kind == KIND_CREEP && line == 2) {
        const int32_t type = Bulk_FieldIntOr(2, 0);
        if (type == 300) {
            m->intSetting[SET_CREEP_FORM] = 0;
        } else {
            m->intSetting[SET_CREEP_FORM] = 1;
            // The type is split into its decimal digits, each stored less one: 121 gives 0, 1, 0.
            m->intSetting[SET_CREEP_DIGITS] = type / 100 - 1;
            m->intSetting[SET_CREEP_DIGITS + 1] = (type % 100) / 10 - 1;
            m->intSetting[SET_CREEP_DIGITS + 2] = type % 10 - 1;
        }
    }
}

// Gives the highest line that any row names, and at least 1, so the card line itself is always
// covered.
int32_t LastLine(const CardMap& map)
{
    int32_t last = 1;
    for (int32_t i = 0; i < map.count; ++i)
        if (map.slots[i].line > last) last = map.slots[i].line;
    return last;
}

bool ValidId(int32_t id) { return id >= ID_MIN && id <= ID_MAX; }

}  // namespace

// Builds one material record from the current card and its continuations, then stores it under the
// ID in field 2. Cards that complete a material start from the stored record, the others from a
// fresh one, so a repeated structural card replaces the earlier material.
void Bulk_ReadMaterialCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    const int32_t id = Bulk_FieldIntOr(2, -1);
    const bool completes = kind == KIND_MAT4 || kind == KIND_MAT5 || kind == KIND_MATS1 || kind == KIND_CREEP;
    int32_t key = id;
    // When the material exists, its record replaces the initial one, so the values of its
    // structural card survive the write below.
    const bool existed = completes && ValidId(id) && Db_Read(key, &m);
    switch (kind) {
    case KIND_MAT1: m.matlType = MATL_ISOTROPIC; break;
    case KIND_MAT2: m.matlType = MATL_ANISO_2D; break;
    case KIND_MAT3: m.matlType = MATL_ORTHO_3D; break;
    case KIND_MAT8: m.matlType = MATL_ORTHO_2D; break;
    case KIND_MAT9: m.matlType = MATL_ANISO_3D; break;
    case KIND_MATHP: m.matlType = MATL_HYPERELASTIC; break;
    case KIND_MAT4:
        // A material already stored keeps its type; the type is set only where this card is the
        // first for its ID.
        if (!existed) m.matlType = MATL_ISOTROPIC;
        break;
    case KIND_MAT5:
        if (!existed) m.matlType = MATL_ANISO_3D;
        break;
    default: break;
    }
    const CardMap map = MaterialMap(kind);
    if (map.slots == nullptr) return;
    const int32_t last = kind == KIND_MAT5 || kind == KIND_MATS1 ? 1 : LastLine(map);
    ReadMaterialLine(&m, kind, map, 1);
    // Each continuation replaces the current line, so a line's fields must be used before the next
    // is read. The limit is tested first, so no line past the map is asked for.
    for (int32_t line = 2; line <= last && Bulk_ReadContinuation(s->line); ++line)
        ReadMaterialLine(&m, kind, map, line);
    // Waits for the last continuation, as the constants of a card such as MAT9 are spread over
    // four lines.
    if (kind != KIND_MAT4 && kind != KIND_MAT5 && kind != KIND_MATS1) Matl_DeriveConstants(&m);
    // Leaves before continueRead is touched: a skipped card stores nothing, yet the read goes on
    // with the next card.
    if (Bulk_CardSkipped()) return;
    key = id;
    const bool ok = ValidId(id) && Db_Write(key, &m);
    // An unusable ID or a failed write ends the whole read, not just this card.
    s->continueRead = ok ? 1 : 0;
    // Remembered for Bulk_CheckMaterialTables, which looks up the functions once the tables can be
    // there.
    if (ok) s->materialsRead.insert(id);
    // A card that completes a material read before made no new one: it is not counted again.
    if (ok && kind < KIND_MATHP && !existed) ++s->nMaterials;
}

void Bulk_ReadMaterialTableCard(int32_t kind)
{
    BulkReaderState* s = Bulk_State();
    // Starts with every function at 0, which means none, so lines the card leaves out name no
    // function.
    MaterialFunctionRecord f{};
    const int32_t id = Bulk_FieldIntOr(2, -1);
    int32_t key = id;
    // MATT4 and MATT5 add to the functions already stored for the material, such as those of a
    // MATT1 read before.
    if ((kind == 4 || kind == 5) && ValidId(id)) Db_Read(key, &f);
    const CardMap map = TableMap(kind);
    if (map.slots == nullptr) return;
    const int32_t last = LastLine(map);
    for (int32_t line = 1; line <= last; ++line) {
        if (line > 1 && !Bulk_ReadContinuation(s->line)) break;
        for (int32_t i = 0; i < map.count; ++i)
            if (map.slots[i].line == line) f.function[map.slots[i].slot] = Bulk_FieldIntOr(map.slots[i].field, 0);
    }
    if (Bulk_CardSkipped()) return;
    key = id;
    const bool ok = ValidId(id) && Db_Write(key, &f);
    s->continueRead = ok ? 1 : 0;
    if (ok) s->materialsRead.insert(id);
}

// Must run after the deck's tables are stored, as it changes records in the database. An ID
// without a record is passed over here.
void Bulk_RetypeCreepFunctions()
{
    BulkReaderState* s = Bulk_State();
    for (int32_t id : s->creepFunctions) {
        FunctionRecord f;
        int32_t key = id;
        if (!Db_Read(key, &f)) continue;
        f.funcType = FUNC_VS_STRESS;
        key = id;
        Db_Write(key, &f);
    }
    // Emptied so that a later call does not retype the same functions again.
    s->creepFunctions.clear();
}

namespace {

// Clears each of the IDs that names no function; true when one was cleared.
bool ClearMissing(int32_t material, int32_t* ids, int32_t count)
{
    bool changed = false;
    for (int32_t k = 0; k < count; ++k) {
        // 0 means no function and is not reported; any other ID must exist in the main set.
        if (ids[k] == 0 || Db_RecordExists(DBT_FUNCTION, SET_MAIN, ids[k])) continue;
        Msg_Print(MSGF_ERROR, BULK_MSG_MISSING_TABLE, Shell_EntityTypeName(DBT_MATERIAL), 1L * material, 1L * ids[k]);
        ids[k] = 0;
        changed = true;
    }
    return changed;
}

}  // namespace

// Run this only when all tables have been read, or references to tables still to come would be
// reported and cleared. For each material it checks both the functions of the material record and
// those of its temperature record, which share the ID.
void Bulk_CheckMaterialTables()
{
    BulkReaderState* s = Bulk_State();
    for (int32_t id : s->materialsRead) {
        MaterialRecord m;
        int32_t key = id;
        // A record is written back only if it was found and a reference in it was cleared.
        if (Db_Read(key, &m) && ClearMissing(id, m.function, MATL_FUNCTION_SLOTS)) {
            key = id;
            Db_Write(key, &m);
        }
        MaterialFunctionRecord f{};
        key = id;
        // The 70 must match the length of the function array in this record, which the MATT maps
        // index by value slot.
        if (Db_Read(key, &f) && ClearMissing(id, f.function, 70)) {
            key = id;
            Db_Write(key, &f);
        }
    }
    // Emptied last, so the next check covers only materials read after this one.
    s->materialsRead.clear();
}
