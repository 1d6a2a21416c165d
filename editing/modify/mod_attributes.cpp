// Modify colour, transparency and layer: the field tables, the randomised colours that stand apart
// from the background, the transparency nibble, solids moved to a layer, and the walks that find
// the loads and constraints lying on selected entities.
#include "editing/modify/mod_attributes.h"

#include <cstddef>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_commands.h"
#include "core/group_codes.h"
#include "editing/select_method.h"
#include "entities/entity_hooks.h"
#include "geometry/topology.h"
#include "core/msg/message_ask.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "core/util/color_words.h"

namespace {

constexpr int32_t RANDOM_TRIES = 30;
constexpr uint32_t RANDOM_PALETTE = 124;
// These must agree with the layerAt column of FIELDS for the same types, since the solid walk uses
// them without going through the table.
constexpr int32_t SURFACE_LAYER_AT = 88, CURVE_LAYER_AT = 148, POINT_LAYER_AT = 68;

struct FieldRow {
    int32_t type, colorAt, layerAt;
};
// Byte offsets into the stored records, so a change to a record layout must be matched here. The
// colour is 2 bytes and the layer 4; in several rows, such as the volume's 58 and 60, the layer
// follows directly, and a wider colour write would damage it.
constexpr FieldRow FIELDS[] = {
    {DBT_POINT, 64, 68},           {DBT_CURVE, 144, 148},        {DBT_SURFACE, 84, 88},
    {DBT_VOLUME, 58, 60},          {DBT_CSYS, 172, 168},         {DBT_NODE, 68, 64},
    {DBT_ELEMENT, 128, 132},       {DBT_MATERIAL, 1922, 1924},   {DBT_PROPERTY, 1904, 1908},
    {DBT_CONTACT_SEGMENT, 18, 20}, {DBT_TEXT, 334, 324},         {DBT_LOAD, 136, 64},
    {DBT_GEOM_LOAD, 136, 64},      {DBT_NODAL_TEMP, 16, 20},     {DBT_ELEM_TEMP, 16, 20},
    {DBT_CONSTRAINT, 8, 12},       {DBT_GEOM_CONSTRAINT, 8, 12}, {DBT_CONSTRAINT_EQ, 910, 912},
};

// Writes the whole record back, so the buffer must come from a successful Mod_ReadRawRecord of the
// same record; otherwise the fields not being edited would be lost.
bool WriteRaw(int32_t type, int32_t set, int32_t id, uint8_t* record)
{
    return Db_WriteBytes(type, id, record, DB_ALL_RECORD, set);
}

// Rewrites the layer of one record of the main set.
void SetLayerOf(int32_t type, int32_t id, int32_t at, int32_t layer)
{
    uint8_t record[MOD_ATTR_MAX_RECORD];
    if (!Mod_ReadRawRecord(type, SET_MAIN, id, record)) return;
    // memcpy places the value at a byte offset without needing the buffer to be aligned for an
    // int32_t.
    std::memcpy(record + at, &layer, sizeof layer);
    WriteRaw(type, SET_MAIN, id, record);
}

// Handles the curve's points first and then the curve itself, which gets its layer even when its
// points cannot be fetched.
void CurveWithPointsToLayer(int32_t curve, int32_t layer)
{
    int32_t flag = 0, count = 0;
    int32_t* points = nullptr;
    if (Curve_GetPoints(curve, false, &flag, &count, &points)) {
        for (int32_t i = 0; i < count; ++i)
            if (points[i] > 0) SetLayerOf(DBT_POINT, points[i], POINT_LAYER_AT, layer);
        // The flag from Curve_GetPoints goes back with the array, so the two must be kept together
        // until the release.
        Curve_FreePoints(flag, points);
    }
    SetLayerOf(DBT_CURVE, curve, CURVE_LAYER_AT, layer);
}

// The load or constraint records a Modify Color or Layer of loads or constraints works on.
struct ChosenRecords {
    int32_t recordType = 0, set = 0;
    std::vector<int32_t> ids;
};

}  // namespace

bool Mod_ReadRawRecord(int32_t type, int32_t set, int32_t id, uint8_t* record)
{
    std::memset(record, 0, MOD_ATTR_MAX_RECORD);
    // The size test comes before the read because the caller's buffer holds only
    // MOD_ATTR_MAX_RECORD bytes. On failure the buffer is left zeroed or partly filled and must
    // not be written back.
    return Db_RecordSize(type) > 0 && Db_RecordSize(type) <= MOD_ATTR_MAX_RECORD &&
           Db_ReadBytes(type, id, record, DB_ALL_RECORD, set);
}

bool Mod_AttributeFields(int32_t recordType, int32_t* colorAt, int32_t* layerAt)
{
    for (const FieldRow& r : FIELDS)
        if (r.type == recordType) {
            *colorAt = r.colorAt;
            *layerAt = r.layerAt;
            return true;
        }
    // The two outputs are untouched for a type not in the table, so a caller must test the result
    // or set them beforehand.
    return false;
}

// Needs both a difference above 100 in at least one channel and a difference above 150 between the
// channel sums. Pure red against pure green passes the first test but fails the second, as both
// sums are 255; (200,0,0) against black passes both.
bool Color_Contrasts(uint16_t candidate, uint16_t background)
{
    if (candidate == background) return false;
    uint8_t a[3], b[3];
    // Only the low byte picks the RGB value, so the higher bits of the colour word, such as the
    // transparency nibble, do not affect the contrast.
    Color_DefaultRgb(candidate & 0xFF, &a[0], &a[1], &a[2]);
    Color_DefaultRgb(background & 0xFF, &b[0], &b[1], &b[2]);
    bool far = false;
    int32_t sumA = 0, sumB = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        far = far || d > 100;
        sumA += a[i];
        sumB += b[i];
    }
    if (!far) return false;
    return (sumA > sumB ? sumA - sumB : sumB - sumA) > 150;
}

// Repeatable rather than truly random: the same id, first id and chosen colour give the same
// sequence of candidates. With id 12, first id 10 and chosen 3, the first try is (2 + 3) * 7 + 4 =
// 39 and the second is 5 * 8 + 4 = 44. If no try contrasts, the last candidate is returned anyway.
uint16_t Mod_RandomColor(int32_t id, int32_t firstId, uint16_t chosen, uint16_t background)
{
    uint32_t index = 0;
    for (int32_t k = 0; k < RANDOM_TRIES; ++k) {
        // The arithmetic is unsigned, so an id below firstId or a large product wraps in a defined
        // way and the index still lands in 0 to 123.
        index =
            ((static_cast<uint32_t>(id) - static_cast<uint32_t>(firstId) + chosen) * static_cast<uint32_t>(k + 7) + 4) %
            RANDOM_PALETTE;
        if (Color_Contrasts(static_cast<uint16_t>(index), background)) break;
    }
    return static_cast<uint16_t>(index);
}

int32_t Mod_ApplyAttribute(int32_t mode, int32_t recordType, int32_t set, const std::vector<int32_t>& ids,
                           int32_t field, uint32_t value, bool randomize, uint16_t background)
{
    if (mode != MOD_ATTR_COLOR && mode != MOD_ATTR_LAYER) return 0;
    const int32_t width = mode == MOD_ATTR_COLOR ? 2 : 4;
    // Rejects a field that would reach past the end of the record before anything is read or
    // written.
    if (field < 0 || field + width > Db_RecordSize(recordType)) return 0;
    int32_t written = 0;
    uint8_t record[MOD_ATTR_MAX_RECORD];
    for (int32_t id : ids) {
        if (!Mod_ReadRawRecord(recordType, set, id, record)) continue;
        if (mode == MOD_ATTR_COLOR) {
            // The first id of the list is the base for the colour sequence, so the same entity can
            // get another colour when the selection begins elsewhere.
            const uint16_t word = randomize ? Mod_RandomColor(id, ids.front(), static_cast<uint16_t>(value), background)
                                            : static_cast<uint16_t>(value);
            std::memcpy(record + field, &word, sizeof word);
        } else {
            const int32_t layer = static_cast<int32_t>(value);
            std::memcpy(record + field, &layer, sizeof layer);
        }
        if (WriteRaw(recordType, set, id, record)) ++written;
    }
    return written;
}

int32_t Mod_TransparencyNibble(double percent)
{
    // Integer division makes steps of nine percent. 50 gives level 5 and nibble 10, 100 gives
    // level 11 and nibble 4, and anything that rounds to 8 or less gives level 0, which is opaque.
    // A higher percentage means a lower nibble, apart from the opaque 0.
    const int32_t level = Vec_Round(percent) / 9;
    return level == 0 ? 0 : 15 - level;
}

void Mod_SetTransparency(int32_t entityType, const std::vector<int32_t>& ids, double percent)
{
    if (entityType != DBT_SURFACE && entityType != DBT_ELEMENT) return;
    int32_t colorAt = 0, layerAt = 0;
    // The result needs no test, since both types let through above have a row in FIELDS.
    Mod_AttributeFields(entityType, &colorAt, &layerAt);
    const uint16_t nibble = static_cast<uint16_t>(Mod_TransparencyNibble(percent));
    uint8_t record[MOD_ATTR_MAX_RECORD];
    for (int32_t id : ids) {
        if (!Mod_ReadRawRecord(entityType, SET_MAIN, id, record)) continue;
        uint16_t word;
        std::memcpy(&word, record + colorAt, sizeof word);
        // Replaces bits 8 to 11 and keeps the rest, so the palette index survives: at 50 percent
        // the word 0x007C becomes 0x0A7C.
        word = static_cast<uint16_t>((word & ~0x0F00u) | (nibble << 8));
        std::memcpy(record + colorAt, &word, sizeof word);
        WriteRaw(entityType, SET_MAIN, id, record);
    }
}

// Works downwards from the body: a wire body gives its curves directly, any other body its
// surfaces and then their curves, and each curve brings its points. The solid's own record is only
// read here.
void Mod_SetSolidLayer(const std::vector<int32_t>& solids, int32_t layer)
{
    for (int32_t id : solids) {
        SolidRecord s;
        std::memset(&s, 0, sizeof s);
        int32_t at = id;
        if (!Db_Read(at, &s)) continue;
        // The engine named in the record must be selected before the body handle is used, because
        // Kernel_Current gives the function table that will interpret the handle.
        Kernel_Select(s.engineIndex);
        const SolidEngine* e = Kernel_Current();
        int32_t flag = 0, count = 0;
        int32_t* list = nullptr;
        if (e != nullptr && e->isBodyWire != nullptr && e->isBodyWire(s.bodyHandle)) {
            if (!Vol_GetCurves(id, &flag, &count, &list)) return;
            for (int32_t i = 0; i < count; ++i)
                if (list[i] > 0) CurveWithPointsToLayer(list[i], layer);
            Vol_FreeCurves(flag, list);
            continue;
        }
        if (!Vol_GetSurfaces(id, &flag, &count, &list)) continue;
        for (int32_t i = 0; i < count; ++i) {
            if (list[i] <= 0) continue;
            int32_t curveFlag = 0, curveCount = 0;
            int32_t* curves = nullptr;
            if (Surf_GetCurves(list[i], &curveFlag, &curveCount, &curves)) {
                // An edge shared by two surfaces is reached twice and simply gets the same layer
                // again.
                for (int32_t c = 0; c < curveCount; ++c)
                    if (curves[c] > 0) CurveWithPointsToLayer(curves[c], layer);
                Surf_FreeCurves(curveFlag, curves);
            }
            SetLayerOf(DBT_SURFACE, list[i], SURFACE_LAYER_AT, layer);
        }
        Vol_FreeSurfaces(flag, list);
    }
}

// Made for a loop that passes each returned id back as after, starting from zero or a negative
// value, until Id_IsNone accepts the result. It keeps no position of its own, so records may be
// edited between calls.
int32_t Mod_NextLoadOfKind(int32_t recordType, int32_t listSet, int32_t after, int32_t kind, int32_t entityType)
{
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    const LoadTypeMask option = Del_LoadKindBit(kind);
    uint8_t record[MOD_ATTR_MAX_RECORD];
    for (int32_t id = Db_NextId(0, recordType, DB_SEEK_NEXT, set, after < 0 ? 0 : after, 1); !Id_IsNone(id);
         id = Db_NextId(0, recordType, DB_SEEK_NEXT, set, id, 1)) {
        if (!Mod_ReadRawRecord(recordType, set, id, record)) continue;
        const LoadRecord* l = reinterpret_cast<const LoadRecord*>(record);
        // Kinds outside the point, curve and surface ranges count as lying on nodes, so l->entity
        // is compared with the list only when the list holds the matching sort of entity.
        int32_t on = DBT_NODE;
        if (l->kind >= LOAD_DISTRIBUTED && l->kind <= LOAD_ELEM_HEAT_GEN) on = DBT_NODE;  // elements count with nodes
        else if (l->kind >= LOAD_POINT_FIRST && l->kind <= LOAD_POINT_LAST) on = DBT_POINT;
        else if (l->kind >= LOAD_CURVE_FIRST && l->kind <= LOAD_CURVE_LAST) on = DBT_CURVE;
        else if (l->kind >= LOAD_SURFACE_FIRST && l->kind <= LOAD_SURFACE_LAST) on = DBT_SURFACE;
        const int32_t wanted = entityType == DBT_ELEMENT ? DBT_NODE : entityType;
        // A kind without an option bit matches nothing; without the zero test it would match every
        // load whose kind also has no bit.
        if (option != 0 && Del_LoadKindBit(l->kind) == option && on == wanted &&
            IdList_Contains(DBT_ID_BITS, listSet, l->entity))
            return id;
    }
    return ID_NONE_UP;
}

int32_t Mod_NextGeomConstraint(int32_t entityType, int32_t listSet, int32_t after)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    for (int32_t id = Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_NEXT, set, after < 0 ? 0 : after, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_NEXT, set, id, 1)) {
        GeometryConstraintRecord r;
        std::memset(&r, 0, sizeof r);
        int32_t at = id;
        if (!Db_Read(at, &r, set)) continue;
        // The entity type is tested as well as the id, because a point and a curve can have the
        // same number.
        if (r.entityType == entityType && IdList_Contains(DBT_ID_BITS, listSet, r.entity)) return id;
    }
    return ID_NONE_UP;
}

int32_t Mod_NextConstraintEquation(int32_t listSet, int32_t after)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    uint8_t record[MOD_ATTR_MAX_RECORD];
    for (int32_t id = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_NEXT, set, after < 0 ? 0 : after, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_NEXT, set, id, 1)) {
        if (!Mod_ReadRawRecord(DBT_CONSTRAINT_EQ, set, id, record)) continue;
        const ConstraintEquationRecord* e = reinterpret_cast<const ConstraintEquationRecord*>(record);
        // Zero slots hold no node. The first listed node ends the search, so an equation with
        // several selected nodes is still returned once.
        for (int32_t n : e->node)
            if (n != 0 && IdList_Contains(DBT_ID_BITS, listSet, n)) return id;
    }
    return ID_NONE_UP;
}
