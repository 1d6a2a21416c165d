// Entity records as the group rules see them: layer, colour, the walk over a type, the scratch
// selection of a rule's ranges and the scratch-set guard.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/text_record.h"
#include "editing/groups/group_internal.h"
#include "entities/elements/elem_types.h"

namespace {

template <typename T> const T* As(const GrpRecordBuffer* b) { return reinterpret_cast<const T*>(b->bytes); }

}  // namespace

bool Grp_ReadEntity(int32_t type, int32_t id, GrpRecordBuffer* buffer)
{
    const int32_t size = Db_RecordSize(type);
    if (size <= 0 || size > GRP_RECORD_BUFFER || !Grp_IdValid(id)) return false;
    return Db_ReadBytes(type, id, buffer->bytes, 0, 1);
}

bool Grp_EntityLayer(int32_t type, const GrpRecordBuffer* b, int32_t* layer)
{
    switch (type) {
    case DBT_POINT: *layer = As<PointRecord>(b)->layer; return true;
    case DBT_CURVE: *layer = As<CurveRecord>(b)->layer; return true;
    case DBT_SURFACE: *layer = As<SurfaceRecord>(b)->layer; return true;
    case DBT_VOLUME: *layer = As<VolumeRecord>(b)->layer; return true;
    case DBT_NODE: *layer = As<NodeRecord>(b)->layer; return true;
    case DBT_ELEMENT: *layer = As<ElementRecord>(b)->layer; return true;
    case DBT_CSYS: *layer = As<CsysRecord>(b)->layer; return true;
    case DBT_MATERIAL: *layer = As<MaterialRecord>(b)->layer; return true;
    case DBT_PROPERTY: *layer = As<PropertyRecord>(b)->layer; return true;
    case DBT_TEXT: *layer = As<TextRecord>(b)->layer; return true;
    case DBT_CONTACT_SEGMENT: *layer = As<ContactSegmentRecord>(b)->layer; return true;
    case DBT_SOLID: *layer = As<SolidRecord>(b)->layer; return true;
    default: return false;
    }
}

bool Grp_EntityColor(int32_t type, const GrpRecordBuffer* b, int32_t* color)
{
    switch (type) {
    case DBT_POINT: *color = As<PointRecord>(b)->color; return true;
    case DBT_CURVE: *color = As<CurveRecord>(b)->color; return true;
    case DBT_SURFACE: *color = As<SurfaceRecord>(b)->color; return true;
    case DBT_VOLUME: *color = As<VolumeRecord>(b)->color; return true;
    case DBT_NODE: *color = As<NodeRecord>(b)->color; return true;
    case DBT_ELEMENT: *color = As<ElementRecord>(b)->color; return true;
    case DBT_CSYS: *color = As<CsysRecord>(b)->color; return true;
    case DBT_MATERIAL: *color = As<MaterialRecord>(b)->color; return true;
    case DBT_PROPERTY: *color = As<PropertyRecord>(b)->color; return true;
    case DBT_TEXT: *color = As<TextRecord>(b)->textColor; return true;
    case DBT_CONTACT_SEGMENT: *color = As<ContactSegmentRecord>(b)->color; return true;
    case DBT_SOLID: *color = As<SolidRecord>(b)->color; return true;
    default: return false;
    }
}

int32_t Grp_FirstEntity(int32_t type) { return Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, 1, ID_MIN, 1); }
int32_t Grp_NextEntity(int32_t type, int32_t id) { return Db_NextId(0, type, DB_SEEK_NEXT, 1, id, 1); }

bool Grp_ReadNextEntity(int32_t type, int32_t* id, GrpRecordBuffer* buffer, int32_t length)
{
    const int32_t size = Db_RecordSize(type);
    if (size <= 0 || size > GRP_RECORD_BUFFER) return false;
    if (*id >= ID_MIN && *id < ID_MAX) {
        int32_t next = *id + 1;
        if (Db_ReadBytes(type, next, buffer->bytes, length, 1)) {
            *id = next;
            return true;
        }
    }
    for (int32_t c = *id < ID_MIN ? Grp_FirstEntity(type) : Grp_NextEntity(type, *id); Grp_IdValid(c);
         c = Grp_NextEntity(type, c)) {
        int32_t key = c;
        if (Db_ReadBytes(type, key, buffer->bytes, length, 1)) {
            *id = c;
            return true;
        }
    }
    *id = ID_NONE_UP;
    return false;
}

bool Grp_TypeHasNoMaterial(int32_t code) { return Elem_TypeHasNoMaterial(code & 0xFF); }

namespace {

void ApplyValue(GrpSelection* out, int32_t mode, int32_t value)
{
    auto it = out->state.find(value);
    if (mode == IDRANGE_ADD) {
        if (it == out->state.end()) out->state.emplace(value, 1);
    } else if (mode == IDRANGE_EXCLUDE) {
        if (it == out->state.end()) out->state.emplace(value, 0);
        else it->second = 0;
    } else if (mode == IDRANGE_REMOVE) {
        if (it != out->state.end() && it->second == 1) out->state.erase(it);
    }
}

}  // namespace

bool Grp_EvalSelection(int32_t inputType, int32_t rangeType, int32_t rangeSet, GrpSelection* out)
{
    out->state.clear();
    if (!Grp_IdValid(rangeSet)) return false;
    for (int32_t r = Db_NextId(0, rangeType, DB_SEEK_AT_OR_AFTER, rangeSet, ID_MIN, 1); Grp_IdValid(r);
         r = Db_NextId(0, rangeType, DB_SEEK_NEXT, rangeSet, r, 1)) {
        IdRangeRecord rec{};
        int32_t key = r;
        if (!Db_ReadAs(rangeType, key, &rec, rangeSet)) continue;
        const int32_t from = rec.from;
        const int32_t to = rec.to == 0 ? rec.from : rec.to;
        const int32_t step = rec.step < 1 ? 1 : rec.step;
        if (from < 0 || to < from) continue;
        if (inputType == 0) {
            const int64_t last = to < GRP_TYPE_CODE_LIMIT ? to : GRP_TYPE_CODE_LIMIT;
            for (int64_t v = from; v <= last; v += step) ApplyValue(out, rec.mode, static_cast<int32_t>(v));
            continue;
        }
        int64_t v = from;
        if (inputType == DBT_CSYS) {
            for (; v <= 2 && v <= to; v += step) ApplyValue(out, rec.mode, static_cast<int32_t>(v));
        }
        if (v > to || v > ID_MAX) continue;
        if (v < ID_MIN) v = ID_MIN + ((ID_MIN - v) % step == 0 ? 0 : step - (ID_MIN - v) % step);
        for (int32_t id = Db_NextId(0, inputType, DB_SEEK_AT_OR_AFTER, 1, static_cast<int32_t>(v), step);
             Grp_IdValid(id) && id <= to; id = Db_NextId(0, inputType, DB_SEEK_NEXT, 1, id, step))
            ApplyValue(out, rec.mode, id);
    }
    // Small values are looked up in a table rather than hashed.
    int32_t highest = -1;
    for (const auto& [value, state] : out->state) highest = value > highest ? value : highest;
    if (highest >= 0 && highest < (1 << 27) && static_cast<size_t>(highest) <= 64 * out->state.size() + 4096) {
        out->dense.assign(static_cast<size_t>(highest) + 1, -1);
        for (const auto& [value, state] : out->state)
            if (value >= 0) out->dense[static_cast<size_t>(value)] = state;
    }
    return true;
}

bool GrpBitsBatch::Flush()
{
    if (record_ != 0 && changed_) {
        int32_t key = record_;
        if (member_ == 0 && exclude_ == 0) {
            Db_Delete(type_, key, set_);
        } else {
            IdBitsRecord rec{member_, exclude_};
            if (!Db_WriteBytes(type_, key, &rec, 0, set_)) ok_ = false;
        }
    }
    record_ = 0;
    changed_ = false;
    return ok_;
}

bool GrpBitsBatch::Apply(int32_t mode, int32_t id)
{
    if (mode != IDRANGE_ADD && mode != IDRANGE_EXCLUDE && mode != IDRANGE_REMOVE) return true;
    if (id < 0 || id > ID_MAX) return mode == IDRANGE_REMOVE;
    const int32_t k = id / 16 + 1;
    if (k != record_) {
        if (!Flush()) return false;
        record_ = k;
        IdBitsRecord rec{};
        int32_t key = k;
        if (!Db_ReadAs(type_, key, &rec, set_)) rec = IdBitsRecord{};
        member_ = rec.member;
        exclude_ = rec.exclude;
    }
    const uint16_t bit = static_cast<uint16_t>(0x8000u >> (id % 16));
    const uint16_t m = member_, x = exclude_;
    if (mode == IDRANGE_ADD) {
        if ((exclude_ & bit) == 0) member_ |= bit;
    } else if (mode == IDRANGE_EXCLUDE) {
        member_ &= static_cast<uint16_t>(~bit);
        exclude_ |= bit;
    } else {
        member_ &= static_cast<uint16_t>(~bit);
    }
    changed_ = changed_ || m != member_ || x != exclude_;
    return ok_;
}

bool Grp_ApplyMode(int32_t outType, int32_t outSet, int32_t mode, int32_t id)
{
    switch (mode) {
    case IDRANGE_ADD: return IdList_Add(outType, outSet, id);
    case IDRANGE_EXCLUDE: return IdList_Exclude(outType, outSet, id);
    case IDRANGE_REMOVE: IdList_Remove(outType, outSet, id); return true;
    default: return true;
    }
}

GrpScratchSets::~GrpScratchSets()
{
    for (int32_t i = 0; i < count_; ++i)
        if (sets_[i] != 0) Db_DeleteSet(types_[i], sets_[i]);
}

int32_t GrpScratchSets::Take(int32_t type, int32_t from)
{
    if (count_ >= MAX_SETS) return 0;
    const int32_t set = Db_NextSet(1, type, DB_SEEK_AT_OR_AFTER, from < ID_MIN ? ID_MIN : from);
    if (!Grp_IdValid(set)) return 0;
    if (type == DBT_ID_BITS || type == DBT_GROUP_LIST) IdList_Reserve(type, set);
    types_[count_] = type;
    sets_[count_] = set;
    count_++;
    return set;
}

void GrpScratchSets::Release(int32_t type, int32_t set)
{
    for (int32_t i = 0; i < count_; ++i) {
        if (types_[i] == type && sets_[i] == set) {
            Db_DeleteSet(type, set);
            sets_[i] = 0;
        }
    }
}
