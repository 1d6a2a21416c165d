// The 7.0 converter's model layout: the copy of a 7.0 model into this version's record layout
// and back, and block 734 of the neutral file in its 7.0 layout from and into the held thermal
// records.
#include "converters/current/conv_layout70.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "converters/current/conv_messages.h"
#include "converters/current/conv_records70.h"
#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/db/db_messages.h"
#include "core/db/model_direct.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/material_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/cfb/cfb.h"

namespace {

using Conv70Key = std::tuple<int32_t, int32_t, int32_t>;  // type, set, ID

// A whole model in memory: its header, its records as stored and its other streams (bodies).
struct Conv70Model {
    ModelHeader header{};
    std::map<Conv70Key, std::vector<uint8_t>> records;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> streams;
};

struct Conv70State {
    std::map<std::pair<int32_t, int32_t>, ThermalRecord70> thermal;  // by set and ID
};
Conv70State g_conv70;

// Types that hold no records in the other layout: dropped by the copy.
bool Conv70_Dropped(int32_t type, bool to70)
{
    if (type == 48 || (type >= 107 && type <= 111)) return true;
    return to70 && type == CONV70_DBT_THERMAL;  // this version's type 46 has no place in 7.0
}

// Every record, the header and the body streams of the open model.
bool Conv70_Collect(Conv70Model* m)
{
    m->header = *Db_Header();
    for (int32_t type = 0; type < MODEL_HEADER_TYPES; ++type) {
        const int32_t size = Db_RecordSize(type);
        if (size <= 0) continue;
        for (int32_t set = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); set >= 1 && set <= ID_MAX;
             set = Db_NextSet(0, type, DB_SEEK_NEXT, set)) {
            for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id >= 1 && id <= ID_MAX;
                 id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1)) {
                std::vector<uint8_t> rec(static_cast<size_t>(size));
                int32_t rid = id;
                if (!Db_ReadBytes(type, rid, rec.data(), DB_ALL_RECORD, set)) {
                    Msg_Print(MSGF_ERROR, MSG_DB_READ_FAILED);
                    return false;
                }
                m->records[{type, set, id}] = std::move(rec);
            }
        }
    }
    CfbStorage* storage = Db_ModelStorage();
    int32_t count = 0;
    if (storage == nullptr || Cfb_EnumElements(storage, nullptr, 0, &count) != CFB_OK) return false;
    std::vector<CfbElementInfo> items(static_cast<size_t>(count));
    if (count > 0 && Cfb_EnumElements(storage, items.data(), count, &count) != CFB_OK) return false;
    for (const CfbElementInfo& e : items) {
        if (e.kind != CFB_KIND_STREAM) continue;
        if (strcasecmp(e.name, DB_STREAM_INFO) == 0 || strcasecmp(e.name, DB_STREAM_DIR) == 0 ||
            strcasecmp(e.name, DB_STREAM_DATA) == 0)
            continue;
        CfbStream* s = nullptr;
        if (Cfb_OpenStream(storage, e.name, &s) != CFB_OK) return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(e.size));
        size_t got = 0;
        const int32_t rc = bytes.empty() ? CFB_OK : Cfb_ReadStream(s, 0, bytes.data(), bytes.size(), &got);
        Cfb_CloseStream(s);
        if (rc != CFB_OK || got != bytes.size()) return false;
        m->streams.emplace_back(e.name, std::move(bytes));
    }
    return true;
}

// A record struct read out of stored bytes: a shorter record reads as zeros past its end.
template <typename T> void Conv70_ReadInto(T* into, const std::vector<uint8_t>& from)
{
    *into = T{};
    std::memcpy(into, from.data(), std::min(sizeof *into, from.size()));
}

// One record of the other layout in this one's (to70 false) or this one's in the 7.0 layout;
// *cut counts the boundaries holding curves past those a 7.0 record holds.
std::vector<uint8_t> Conv70_Translate(int32_t type, const std::vector<uint8_t>& from, bool to70, int32_t* cut)
{
    std::vector<uint8_t> to(static_cast<size_t>(to70 ? Conv70_RecordSize(type) : Db_RecordSizeOf(type)), 0);
    if (type == 32) {
        BoundaryRecord70 old{};
        BoundaryRecord now{};
        if (to70) {
            Conv70_ReadInto(&now, from);
            if (now.curve[CONV70_BOUNDARY_CURVES] != 0) ++*cut;
            old.mappingSurface = now.mappingSurface;
            old.reserved4 = now.reserved4;
            std::memcpy(old.curve, now.curve, sizeof old.curve);
            std::memcpy(old.curveFlags, now.curveFlags, sizeof old.curveFlags);
            std::memcpy(old.tail, &now.mappingKind, sizeof old.tail);
            std::memcpy(to.data(), &old, sizeof old);
        } else {
            Conv70_ReadInto(&old, from);
            now.mappingSurface = old.mappingSurface;
            now.reserved4 = old.reserved4;
            std::memcpy(now.curve, old.curve, sizeof old.curve);
            std::memcpy(now.curveFlags, old.curveFlags, sizeof old.curveFlags);
            std::memcpy(&now.mappingKind, old.tail, sizeof old.tail);
            std::memcpy(to.data(), &now, sizeof now);
        }
        return to;
    }
    // The view and the function references: the 7.0 record is the start of this version's.
    std::memcpy(to.data(), from.data(), std::min(to.size(), from.size()));
    return to;
}

// Writes the collected model into the open one, record by record in the target layout; the
// header is the source's but for what the database counts of the records written.
bool Conv70_Put(const Conv70Model& m, bool to70, double version)
{
    int32_t cut = 0;
    for (const auto& [key, rec] : m.records) {
        const auto [type, set, id] = key;
        if (!to70 && type == CONV70_DBT_THERMAL) {
            if (rec.size() == sizeof(ThermalRecord70)) {
                ThermalRecord70 t;
                std::memcpy(&t, rec.data(), sizeof t);
                g_conv70.thermal[{set, id}] = t;
            }
            continue;
        }
        if (Conv70_Dropped(type, to70)) continue;
        std::vector<uint8_t> out =
            (type == 22 || type == 32 || type == 34) ? Conv70_Translate(type, rec, to70, &cut) : rec;
        if (static_cast<int32_t>(out.size()) != Db_RecordSize(type) ||
            !Db_WriteBytes(type, id, out.data(), DB_ALL_RECORD, set))
            return false;
    }
    if (cut > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Boundar(ies) hold more curves than the %ld a 7.0 record holds: the curves past them are "
                      "not kept",
                      1L * cut, 1L * CONV70_BOUNDARY_CURVES);
    if (to70) {
        for (const auto& [key, t] : g_conv70.thermal) {
            if (!Db_WriteBytes(CONV70_DBT_THERMAL, key.second, &t, DB_ALL_RECORD, key.first)) return false;
        }
    }
    CfbStorage* storage = Db_ModelStorage();
    for (const auto& [name, bytes] : m.streams) {
        CfbStream* s = nullptr;
        if (storage == nullptr || Cfb_CreateStream(storage, name.c_str(), &s) != CFB_OK) return false;
        const int32_t rc = bytes.empty() ? CFB_OK : Cfb_WriteStream(s, 0, bytes.data(), bytes.size());
        Cfb_CloseStream(s);
        if (rc != CFB_OK) return false;
    }
    ModelHeader* h = Db_Header();
    ModelHeader merged = m.header;
    std::memcpy(merged.highestId, h->highestId, sizeof merged.highestId);
    std::memcpy(merged.lowestId, h->lowestId, sizeof merged.lowestId);
    std::memcpy(merged.recordCount, h->recordCount, sizeof merged.recordCount);
    std::memcpy(merged.nextFreeId, h->nextFreeId, sizeof merged.nextFreeId);
    merged.setNodeCount = h->setNodeCount;
    merged.pageNodeCount = h->pageNodeCount;
    merged.freePageHead = h->freePageHead;
    merged.freeSetHead = h->freeSetHead;
    merged.journalStamp = h->journalStamp;
    merged.reservedCell = h->reservedCell;
    merged.crashSaved = 0;
    merged.version = version;
    *h = merged;
    Db_SetModified(true);
    return true;
}

// The model's records could not all be read or written: said with the file's name.
bool Conv70_Failed(const char* path)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, "its records could not all be read or written");
    return false;
}

// ---- block 734 in the 7.0 layout: per record a line of set and ID, then 80 integers, 80 reals,
// 80 flags and 272 small integers, ten to a line, each group on lines of its own.

// The next line of a record: false when the block (or the file) ends first. The binary form has
// no lines, and a value there may be -1: only a read that came up short ends it.
bool Conv70_RecordLine()
{
    Neu_NextLine();
    const NeutralReadContext* c = Neu_ReadState();
    if (c->binary) return c->truncated == 0;
    return !Neu_AtBlockEnd() && !Neu_Exhausted();
}

bool Conv70_ReadThermal()
{
    NeutralReadContext* c = Neu_ReadState();
    do {
        ThermalRecord70 t{};
        int32_t set = 0, id = 0;
        Neu_ReadInt(&set);
        Neu_ReadInt(&id);
        bool whole = true;
        for (int32_t i = 0; i < 80 && whole; ++i) {
            if (i % 10 == 0 && !(whole = Conv70_RecordLine())) break;
            Neu_ReadInt(&t.integer[i]);
        }
        for (int32_t i = 0; i < 80 && whole; ++i) {
            if (i % 10 == 0 && !(whole = Conv70_RecordLine())) break;
            Neu_ReadReal(&t.real[i]);
        }
        for (int32_t i = 0; i < 80 && whole; ++i) {
            if (i % 10 == 0 && !(whole = Conv70_RecordLine())) break;
            Neu_ReadBool(&t.flag[i]);
        }
        for (int32_t i = 0; i < 272 && whole; ++i) {
            if (i % 10 == 0 && !(whole = Conv70_RecordLine())) break;
            Neu_ReadSmallInt(&t.small[i]);
        }
        if (!whole || c->truncated) {
            // A record the block ends inside of is not stored: the block is not what it claims.
            Msg_Print(MSGF_ERROR, CONV_MSG_SHORT_RECORD, 734, static_cast<long>(id));
            return true;
        }
        if (Neu_ValidId(set) && Neu_ValidId(id)) g_conv70.thermal[{set, id}] = t;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd() && !Neu_Exhausted());
    return true;
}

void Conv70_WriteThermal()
{
    Neu_BeginBlock(734);
    for (const auto& [key, t] : g_conv70.thermal) {
        Neu_WriteInt(key.first);
        Neu_WriteInt(key.second);
        Neu_EndLine();
        for (int32_t i = 0; i < 80; ++i) {
            Neu_WriteInt(t.integer[i]);
            if (i % 10 == 9) Neu_EndLine();
        }
        for (int32_t i = 0; i < 80; ++i) {
            Neu_WriteReal(t.real[i]);
            if (i % 10 == 9) Neu_EndLine();
        }
        for (int32_t i = 0; i < 80; ++i) {
            Neu_WriteBool(t.flag[i]);
            if (i % 10 == 9) Neu_EndLine();
        }
        for (int32_t i = 0; i < 272; ++i) {
            Neu_WriteSmallInt(t.small[i]);
            if (i % 10 == 9 || i == 271) Neu_EndLine();
        }
    }
    Neu_EndBlock();
}

const NeuLayout70 CONV70_NEUTRAL = {Conv70_ReadThermal, Conv70_WriteThermal};

}  // namespace

void Conv70_RegisterRecordSizes()
{
    for (int32_t type = 0; type < MODEL_HEADER_TYPES; type++) {
        const int32_t size = Conv70_RecordSize(type);
        if (size > 0) Db_SetRecordSize(type, size, nullptr);
    }
}

void Conv70_RegisterScratchRecordSizes()
{
    Conv70_RegisterRecordSizes();
    Db_SetRecordSize(DBT_BOUNDARY, Db_RecordSizeOf(DBT_BOUNDARY), nullptr);
}

bool Conv70_OpenAsCurrent(const char* path, const char* scratch)
{
    DbCacheSettings settings;
    Conv70_RegisterRecordSizes();
    if (!ModelDirect_OpenVersion(path, &settings, CONV70_VERSION)) return false;
    // The file named is only read: nothing is saved into it.
    Conv70Model m;
    const bool collected = Conv70_Collect(&m);
    ModelDirect_Close(false);
    if (!collected) return Conv70_Failed(path);
    Db_RegisterAllRecordSizes();
    if (!ModelDirect_Create(scratch, &settings)) return false;
    g_conv70.thermal.clear();
    if (!Conv70_Put(m, false, CONV70_VERSION)) return Conv70_Failed(scratch);
    return true;
}

bool Conv70_SaveAs70(const char* path)
{
    Conv70Model m;
    const bool collected = Conv70_Collect(&m);
    ModelDirect_Close(false);
    if (!collected) return Conv70_Failed(path);
    DbCacheSettings settings;
    Conv70_RegisterRecordSizes();
    if (!ModelDirect_Create(path, &settings)) return false;
    const bool ok = Conv70_Put(m, true, CONV70_VERSION) && ModelDirect_Save();
    ModelDirect_Close(false);
    Db_RegisterAllRecordSizes();
    if (!ok) return Conv70_Failed(path);
    return true;
}

void Conv70_BeginRead(NeutralReadOptions* options)
{
    options->layout70 = &CONV70_NEUTRAL;
    g_conv70.thermal.clear();
}

void Conv70_BeginWrite(NeutralWriteOptions* options) { options->layout70 = &CONV70_NEUTRAL; }

int32_t Conv70_ThermalCount() { return static_cast<int32_t>(g_conv70.thermal.size()); }

void Conv70_Reset() { g_conv70 = Conv70State{}; }
