// Helpers of the start-up tests.
#include "tests/app/startup/startup_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"

// Model files are made and read back here through the database calls, without running the program.
// Both model functions keep one order: reset, register the record sizes, create or open, work on
// the records, close, reset again. WriteMarkerPoint relies on a model already being open.
bool WriteMarkerPoint(int32_t pointId)
{
    uint8_t rec[80] = {};
    // The copy takes six letters without their terminating zero and ends at 73 + 6 = 79, one byte
    // short of the record's end.
    std::memcpy(rec + 73, "marker", 6);  // in the unused bytes: its reference counters stay 0
    int32_t id = pointId;
    return Db_WriteBytes(DBT_POINT, id, rec, DB_ALL_RECORD);
}

bool WriteMarkerModel(const std::string& path, int32_t pointId)
{
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    bool ok = ModelDirect_Create(path.c_str(), &settings) && WriteMarkerPoint(pointId) && ModelDirect_Save();
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return ok;
}

bool ReadMarkerModel(const std::string& path, int32_t pointId, bool* crashMark)
{
    DbCacheSettings settings;
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    bool ok = ModelDirect_Open(path.c_str(), &settings);
    bool found = ok && Db_RecordExists(DBT_POINT, SET_MAIN, pointId);
    // The header is read before the close, and a failed open leaves the caller's value untouched.
    if (ok && crashMark != nullptr) *crashMark = Db_Header()->crashSaved != 0;
    ModelDirect_Close(false);
    ModelDirect_Reset();
    return found;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
