// Reading whole models back in the fixture tests: every record of every set, keyed by type, set
// and ID, from a model file opened on its own.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "platform/cfb/cfb.h"

using RecordKey = std::tuple<int32_t, int32_t, int32_t>;  // type, set, ID
using RecordMap = std::map<RecordKey, std::vector<uint8_t>>;

// Every record of the open model (the change log left out).
inline RecordMap ReadOpenModel()
{
    RecordMap all;
    for (int32_t t = 0; t < DBT_REGISTERED; ++t) {
        const int32_t size = Db_RecordSize(t);
        if (size <= 0 || t == DBT_CHANGE_LOG) continue;
        for (int32_t s = Db_NextSet(0, t, DB_SEEK_AT_OR_AFTER, 1); !Id_IsNone(s);
             s = Db_NextSet(0, t, DB_SEEK_NEXT, s)) {
            for (int32_t id : Db_Ids(t, s)) {
                std::vector<uint8_t> rec(static_cast<size_t>(size));
                int32_t at = id;
                if (Db_ReadBytes(t, at, rec.data(), size, s)) all[RecordKey(t, s, id)] = rec;
            }
        }
    }
    return all;
}

// Opens the model file on its own (database and storage reset first); false when it cannot.
inline bool OpenModelAlone(const std::string& path)
{
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(path.c_str(), &settings)) return false;
    Db_SetTracking(true, false);
    return true;
}

inline RecordMap ReadModelFile(const std::string& path, std::string* title = nullptr)
{
    RecordMap all;
    if (!OpenModelAlone(path)) {
        ADD_FAILURE() << "cannot open " << path;
        return all;
    }
    all = ReadOpenModel();
    if (title) *title = std::string(Db_Header()->title, strnlen(Db_Header()->title, sizeof Db_Header()->title));
    ModelDirect_Reset();
    return all;
}

inline int32_t CountOf(const RecordMap& m, int32_t type)
{
    int32_t n = 0;
    for (const auto& [key, rec] : m) n += std::get<0>(key) == type;
    return n;
}
