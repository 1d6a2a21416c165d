// The model file's own check: a 32-bit check of every page of "DBData" as the file holds it, kept
// as each page goes to the stream, and written with a check of the header ("DBInfo") and of the
// directory at the end of "DBDir", past the page nodes, where a reader of the directory alone does
// not look. An open verifies the header, the directory and every page it reads against it; a file
// without it (older files, files other programs wrote) opens as before.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/db_format.h"

struct CfbStream;

// The check table's head at the end of "DBDir", followed by one uint32 check per page node.
constexpr char DB_CHECK_MARK[8] = {'P', 'A', 'G', 'E', 'C', 'H', 'K', '1'};
struct DbCheckTail {
    char mark[8];              // DB_CHECK_MARK
    int32_t pageCount;         // checks that follow: the directory's page nodes
    uint32_t infoCheck;        // of the header block, the "DBInfo" stream's first MODEL_HEADER_SIZE bytes
    uint32_t directoryCheck;   // of the directory bytes before this head
    uint32_t pageChecksCheck;  // of the page checks that follow
    uint32_t withdrawn;        // 0; DB_CHECK_WITHDRAWN once pages were written after the table (it checks nothing)
    uint32_t tailCheck;        // of the 28 bytes before it
};
static_assert(sizeof(DbCheckTail) == 32);
constexpr uint32_t DB_CHECK_WITHDRAWN = 1;
static_assert(offsetof(DbCheckTail, pageCount) == 8);
static_assert(offsetof(DbCheckTail, infoCheck) == 12);
static_assert(offsetof(DbCheckTail, directoryCheck) == 16);
static_assert(offsetof(DbCheckTail, pageChecksCheck) == 20);
static_assert(offsetof(DbCheckTail, tailCheck) == 28);

// CRC-32C (Castagnoli, reflected 0x82F63B78, initial and final value all ones) of n bytes,
// continuing crc (0 to begin).
uint32_t Db_Crc32c(uint32_t crc, const void* bytes, size_t n);
// A page's check: the CRC-32C of the four CRC-32Cs of its 1024-byte quarters, in order, as
// little-endian words (four independent runs, so that the check keeps pace with the disk).
uint32_t Db_PageCheck(const uint8_t* page);

// The directory's check: its type table (its remembered cache places, which mean nothing in a file,
// taken as zero), its set nodes and its page nodes, as they lie in "DBDir".
uint32_t Db_DirectoryCheck(const DbTypeEntry* types, const DbSetNode* sets, int32_t setCount, const DbPageNode* pages,
                           int32_t pageCount);

// Writes to "DBData" (offset and length in whole pages): the checks of the pages written are kept.
int32_t Db_WriteData(uint64_t offset, const void* bytes, size_t len);
int32_t Db_WriteDataBehind(uint64_t offset, uint8_t* ring, size_t len);
// The stream grown or cut to bytes (a whole number of pages); pages it adds hold zeros.
int32_t Db_SetDataSize(uint64_t bytes);
int32_t Db_GrowDataZeroed(uint64_t bytes);
// A page's check as the file now holds it (an open's read of it): false when the file holds a check
// for the page and the image does not match it.
bool Db_NotePageRead(int32_t page, const uint8_t* image);
// Forgets every check: the storage closed.
void Db_ForgetPageChecks();

// The header block as read from the file (its check, for the directory's read to compare).
void Db_NoteInfoRead(const void* header, size_t bytes);
// Reads the check table that ends dir, the directory of the header's pages page nodes ending at
// offset at; dirCheck is the check of the directory bytes before it. The table is found from the
// stream's end as well as from the header's count, so that a count changed cannot hide it. True when
// the file holds none (or a withdrawn one), or one that agrees with the header and the directory
// (its page checks then verify the pages an open reads); false, the damage said, when it does not,
// or when the stream ends in the remains of a table.
bool Db_ReadPageChecks(CfbStream* dir, uint64_t at, uint32_t dirCheck, int32_t pages);
// The directory's page nodes from base could not be read as the header counts them: true, the
// damage said, when "DBDir" ends in a check table (the header then disagrees with it).
bool Db_SayPageNodesDamaged(CfbStream* dir, uint64_t base);
// The directory just written (its check, the offset of its end): the header written next finishes
// the save with the check table (Db_WritePageChecks).
void Db_NoteDirectoryWritten(uint64_t end, uint32_t dirCheck);
// Writes the check table after the header block: false (said) when it cannot be written.
bool Db_WritePageChecks(const void* header, size_t bytes);
