// On-disk layout of the model database: the "DBDir" directory entries and the 4096-byte pages
// of the "DBData" stream. All fields little-endian; IDs, sets, counts and node indexes are int32.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DB_PAGE_SIZE = 4096;
constexpr int32_t DB_PAGE_HEADER_SIZE = 148;
constexpr int32_t DB_PAGE_RECORD_BYTES = DB_PAGE_SIZE - DB_PAGE_HEADER_SIZE;  // 3948
constexpr int32_t DB_MAX_RECORDS_PER_PAGE = 1023;
constexpr int32_t DB_TYPE_TABLE_BYTES = 1024;

constexpr const char* DB_SUBSTORAGE = "Mod00000";
constexpr const char* DB_STREAM_INFO = "DBInfo";
constexpr const char* DB_STREAM_DIR = "DBDir";
constexpr const char* DB_STREAM_DATA = "DBData";

// One per entity type: where the type's set list is entered, and the page its last lookup reached.
struct DbTypeEntry {
    int32_t setCursor;    // a set node of this type, 0 when the type has no records
    uint16_t cacheBlock;  // remembered page: cache block (memory-only hint)
    uint16_t cacheSlot;   // remembered page: slot in that block
};
static_assert(sizeof(DbTypeEntry) == 8);
static_assert(offsetof(DbTypeEntry, cacheBlock) == 4);
static_assert(offsetof(DbTypeEntry, cacheSlot) == 6);

// One per (type, set) holding at least one page; node 0 is never used.
struct DbSetNode {
    int32_t next;  // next set of the type (higher set number), -1 at the end; next free node when free
    int32_t prev;  // -1 at the start
    int32_t set;
    int32_t firstPage;   // page node of the lowest first ID
    int32_t pageCursor;  // page node most recently reached by a search
    int32_t lastPage;
};
static_assert(sizeof(DbSetNode) == 24);
static_assert(offsetof(DbSetNode, set) == 8);
static_assert(offsetof(DbSetNode, firstPage) == 12);
static_assert(offsetof(DbSetNode, pageCursor) == 16);
static_assert(offsetof(DbSetNode, lastPage) == 20);

// Node i describes data page i.
struct DbPageNode {
    int32_t next;  // next page of the set (higher first ID), -1 at the end; next free node when free
    int32_t prev;
    int32_t firstId;  // first ID covered by the page
    int32_t page;     // page number in "DBData", always the node's own index
};
static_assert(sizeof(DbPageNode) == 16);
static_assert(offsetof(DbPageNode, firstId) == 8);
static_assert(offsetof(DbPageNode, page) == 12);

struct DbPageHeader {
    int32_t journalStamp;  // command under which the page image was last saved to the journal
    int32_t set;
    int32_t firstId;
    int32_t page;
    uint8_t type;
    uint8_t reserved;
    uint16_t usedCount;
    uint16_t useBits[64];  // slot s in use: word s/16 has bit 0x8000 >> (s % 16)
};
static_assert(sizeof(DbPageHeader) == DB_PAGE_HEADER_SIZE);
static_assert(offsetof(DbPageHeader, set) == 4);
static_assert(offsetof(DbPageHeader, firstId) == 8);
static_assert(offsetof(DbPageHeader, page) == 12);
static_assert(offsetof(DbPageHeader, type) == 16);
static_assert(offsetof(DbPageHeader, usedCount) == 18);
static_assert(offsetof(DbPageHeader, useBits) == 20);

// One change-log record (type 72, main set, keyed by the running change number).
struct DbChangeEntry {
    static constexpr int32_t DB_TYPE = 72;  // DBT_CHANGE_LOG
    int32_t type;
    int32_t set;
    int32_t id;
    uint8_t existed;  // 1 when the record existed before the write
    uint8_t unused[3];
};
static_assert(sizeof(DbChangeEntry) == 16);
static_assert(offsetof(DbChangeEntry, existed) == 12);
