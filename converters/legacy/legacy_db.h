// The paged record database of the old model files (versions 6.0, 5.0, 4.5 and 4.4): one engine
// over a version descriptor (block geometry, header layout, type count and record sizes, the
// statistics range and the change log). Owns the open scratch file, its page cache and its header.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Legacy {

constexpr int32_t DB_PAGE_SIZE = 2048;
constexpr int32_t DB_PAGE_DATA = 84;  // page header and use bitmap; records follow
constexpr int32_t DB_DIR_STRIDE = 123;
constexpr int32_t DB_DIR_RECORDS = 122;
constexpr int32_t DB_GROUP_BLOCKS = 20;
constexpr int32_t DB_MAX_TYPES = 128;
constexpr int32_t DB_MAX_ID = 99999999;
constexpr int32_t DB_NONE_UP = 2147483647;
constexpr int32_t DB_CACHE_START = 25;
constexpr int32_t DB_CACHE_MAX = 250;
constexpr int32_t DB_VIEW_SLOTS = 20;
constexpr int32_t DB_TYPE_FREE = 1;
constexpr int32_t DB_TYPE_DIR = 2;

enum : int32_t { DB_OP_READ = 0, DB_OP_WRITE = 1, DB_OP_DELETE = 2 };

#pragma pack(push, 1)
struct DbPageHeader {
    uint32_t stamp;
    uint32_t set;
    uint32_t firstId;
    uint32_t block;
    uint8_t type;
    uint8_t pad;
    uint16_t used;
    uint16_t bits[32];  // slot s in use when bit 0x8000 >> (s % 16) of word s / 16 is set
};
struct DbDirRecord {
    uint32_t set;
    uint32_t firstId;
    uint32_t next;
    uint32_t prev;
};
#pragma pack(pop)
static_assert(sizeof(DbPageHeader) == DB_PAGE_DATA, "page header and bitmap are 84 bytes");
static_assert(sizeof(DbDirRecord) == 16, "directory record is 16 bytes");

// What tells the four file versions apart; the engine reads nothing else of the version.
struct DbVersion {
    const char* name;      // "6.0"
    double version;        // the exact header double accepted
    int32_t program;       // 60: modconv_60
    int32_t headerBlocks;  // blocks of the header area (3 or 2)
    int32_t headerBytes;
    int32_t typeCount;  // per-type arrays of the header
    int32_t offStamp, offTitle, offHigh, offLow, offStep, offCount, offNextFree, offActive, offViews;
    int32_t statsLast;  // highest type whose IDs the statistics keep
    int32_t changeLogType;
    const uint16_t* sizes;         // record size of each type 0..DB_MAX_TYPES-1 (0: no records)
    bool (*logged)(int32_t type);  // whether a write of the type enters the change log
    int32_t copyBlocks;            // blocks of the scratch copy's buffer
};

const DbVersion* Db_Version(int32_t program);  // 60, 50, 45, 44; nullptr for others

// Opening and closing. The scratch file must exist; it is opened exclusively.
bool Db_OpenFile(const DbVersion* v, const char* scratchPath);
bool Db_CloseFile(bool flush);
bool Db_IsOpen();
const DbVersion* Db_CurrentVersion();
uint8_t* Db_Header();  // the header bytes read at open
int64_t Db_FileBlocks();
void Db_SetCacheMax(int32_t groups);  // for tests: the most groups held
int32_t Db_CacheGroupsUsed();
void Db_SetTracking(bool statistics, bool changeLog);
int32_t Db_ChangeCounter();

int32_t Db_RecordsPerPage(int32_t type);
int32_t Db_RecordSize(int32_t type);
void Db_SetRecordSize(int32_t type, int32_t size);

bool Db_AccessOldRecord(int32_t op, int32_t type, int32_t mode, int32_t set, int32_t* id, void* buf, int32_t length);
int32_t Db_NextId(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step);
int32_t Db_NextSet(int32_t free, int32_t type, int32_t mode, int32_t set);
bool Db_RecordExists(int32_t type, int32_t set, int32_t id);
bool Db_DeleteSet(int32_t type, int32_t set);
bool Db_FlushCache();

// Directory walks for the tools: the pages of a type's list in order.
int32_t Db_ListPages(int32_t type, uint32_t* blocks, int32_t maxBlocks);
bool Db_ReadDirRecord(uint32_t block, DbDirRecord* out);
// The links of the open file (the types' cursors in the header, the directory records' next and
// previous blocks) that name a block past its end: a whole file has none, one cut short at a
// block's edge has them to the pages it lost.
int64_t Db_LinksPastEnd();
// The pages of the types' lists that are not what their directory records say: a page whose
// header names another block, type, set or first ID (a block zeroed, or one shifted by a block
// lost or doubled), and each list that breaks off. A whole file has none; their records would
// read as missing.
int64_t Db_PagesAstray();

// Where a block's directory record lies: the directory page and the record number.
bool Db_IsDirBlock(const DbVersion* v, int64_t block);
void Db_DirPlace(const DbVersion* v, int64_t block, int64_t* dirBlock, int32_t* record);
int64_t Db_GroupStart(const DbVersion* v, int64_t block);

// A fatal write failure: called where a page cannot be made; it flushes, closes, deletes the
// scratch file and ends the program with status 1. Tests may replace the ending.
void Db_SetFatalHook(void (*hook)());
void Db_FatalWriteError();

}  // namespace Legacy
