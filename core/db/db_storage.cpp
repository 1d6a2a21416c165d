// The database's state, record-size registration, the compound-file storage and its streams,
// and the reading and writing of the header ("DBInfo") and the directory ("DBDir").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/db_storage_version.h"
#include "core/db/journal.h"
#include "platform/cfb/cfb.h"

DbState g_db;

namespace {

void ClearStateKeepRegistration()
{
    // Storage handles, directory pointers, cache and indexes; the caller freed what they held.
    g_db.root = nullptr;
    g_db.sub = nullptr;
    g_db.data = nullptr;
    memset(g_db.types, 0, sizeof g_db.types);
    Db_ClearRemembered();
    g_db.setNodes = nullptr;
    g_db.setCap = g_db.setCount = 0;
    g_db.pageNodes = nullptr;
    g_db.pageCap = g_db.pageCount = 0;
    g_db.blocks = nullptr;
    g_db.arena = nullptr;
    g_db.arenaBytes = 0;
    g_db.zeroBlock = nullptr;
    g_db.maxBlocks = g_db.blockCount = 0;
    g_db.budgetBlocks = g_db.capBlocks = g_db.readBudgets = 0;
    g_db.oldest = g_db.newest = DB_NO_BLOCK;
    g_db.lookup = nullptr;
    g_db.lookupCap = 0;
    for (DbDirectIndex& d : g_db.direct) d = DbDirectIndex{false, 0, 0, 0, nullptr};
    g_db.changeNumber = 0;
}

}  // namespace

void Db_Reset()
{
    Db_Shutdown();
    Db_CloseStorage();
    Journal_Shutdown();
    Journal_ResetState();
    g_db.path[0] = 0;
    memset(&g_db.ownHeader, 0, sizeof g_db.ownHeader);
    g_db.header = &g_db.ownHeader;
    g_db.reservedCell = &g_db.ownHeader.reservedCell;
    g_db.stampCell = &g_db.ownHeader.journalStamp;
    for (int32_t t = 0; t < DBT_TABLE_SIZE; t++) g_db.recordSize[t] = g_db.recordsPerPage[t] = 0;
    ClearStateKeepRegistration();
    g_db.settings = DbCacheSettings{};
    g_db.tracking = true;
    g_db.changeLog = true;
    g_db.autoPlot = true;
    g_db.modified = false;
    g_db.writeFailed = false;
}

namespace {
struct DbStateInit {
    DbStateInit()
    {
        g_db.header = &g_db.ownHeader;
        g_db.reservedCell = &g_db.ownHeader.reservedCell;
        g_db.stampCell = &g_db.ownHeader.journalStamp;
        g_db.oldest = g_db.newest = DB_NO_BLOCK;
        g_db.settings = DbCacheSettings{};
        g_db.tracking = g_db.changeLog = g_db.autoPlot = true;
    }
} s_dbStateInit;
}  // namespace

void Db_Configure(const DbCacheSettings* settings) { g_db.settings = settings ? *settings : DbCacheSettings{}; }
void Db_SetAutoPlot(bool on) { g_db.autoPlot = on; }
ModelHeader* Db_Header() { return g_db.header; }
bool Db_IsModified() { return g_db.modified; }
void Db_SetModified(bool modified) { g_db.modified = modified; }
const char* Db_StoragePath() { return g_db.path; }
int32_t Db_LastStorageError() { return g_db.lastError; }
CfbStorage* Db_RootStorage() { return g_db.root; }
CfbStorage* Db_ModelStorage() { return g_db.sub; }

void Db_SetRecordSize(int32_t index, int32_t size, void* cell)
{
    if (index >= 0 && index < DBT_TABLE_SIZE) {
        if (size < 1 || size > DB_PAGE_RECORD_BYTES) size = 0;
        g_db.recordSize[index] = size;
        int32_t n = size > 0 ? DB_PAGE_RECORD_BYTES / size : 0;
        g_db.recordsPerPage[index] = n > DB_MAX_RECORDS_PER_PAGE ? DB_MAX_RECORDS_PER_PAGE : n;
    } else if (index == -1) {
        // The header block must be the full layout; anything else keeps the database's own.
        g_db.header = (cell && size == MODEL_HEADER_SIZE) ? (ModelHeader*)cell : &g_db.ownHeader;
    } else if (index == -2) {
        g_db.reservedCell = cell ? (int32_t*)cell : &g_db.header->reservedCell;
    } else if (index == -3) {
        g_db.stampCell = cell ? (int32_t*)cell : &g_db.header->journalStamp;
    }
}

int32_t Db_RecordSize(int32_t type) { return type >= 0 && type < DBT_TABLE_SIZE ? g_db.recordSize[type] : 0; }
int32_t Db_RecordsPerPage(int32_t type) { return type >= 0 && type < DBT_TABLE_SIZE ? g_db.recordsPerPage[type] : 0; }

void Db_InitNewHeader(ModelHeader* h)
{
    memset(h, 0, sizeof *h);
    h->version = MODEL_VERSION;
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; t++) {
        h->lowestId[t] = ID_NONE_UP;
        h->idIncrement[t] = 1;
        h->nextFreeId[t] = 1;
    }
    h->nextFreeId[DBT_CSYS] = CSYS_FIRST_USER;
    h->freePageHead = -1;
    h->freeSetHead = -1;
    h->saveTime = (uint32_t)time(nullptr);
}

// ---------------------------------------------------------------- storage

bool Db_CreateStorage(bool resetState, bool create, const char* path, const char* subStorageName)
{
    if (resetState) {
        Db_Shutdown();
        Db_CloseStorage();
        ClearStateKeepRegistration();
    }
    if (!path || !subStorageName || strlen(path) >= sizeof g_db.path) return false;
    Db_CloseStorage();
    int32_t rc;
    if (create) {
        rc = Cfb_CreateFile(path, &g_db.root);
        if (rc == CFB_OK) rc = Cfb_CreateStorage(g_db.root, subStorageName, &g_db.sub);
        if (rc == CFB_OK) rc = Db_OpenStream(false, g_db.sub, DB_STREAM_DATA, &g_db.data);
    } else {
        rc = Cfb_OpenFile(path, CFB_OPEN_READWRITE, &g_db.root);
        if (rc == CFB_OK) rc = Cfb_OpenStorage(g_db.root, subStorageName, &g_db.sub);
        if (rc == CFB_OK) rc = Db_OpenStream(true, g_db.sub, DB_STREAM_DATA, &g_db.data);
    }
    if (rc != CFB_OK) {
        g_db.lastError = rc;
        // A file refused as no model is left as it was: nothing its open mended in memory is
        // written back to it.
        if (!create && g_db.root) Cfb_LeaveUnwritten(g_db.root);
        Db_CloseStorage();
        return false;
    }
    snprintf(g_db.path, sizeof g_db.path, "%s", path);
    return true;
}

void Db_CloseStorage()
{
    Db_WritesBehindOk(true);  // a failed write behind is said before the file goes
    if (g_db.data) Cfb_CloseStream(g_db.data);
    if (g_db.sub) Cfb_CloseStorage(g_db.sub);
    if (g_db.root) Cfb_CloseStorage(g_db.root);
    g_db.data = nullptr;
    g_db.sub = nullptr;
    g_db.root = nullptr;
    Db_ForgetPageChecks();
}

int32_t Db_OpenStream(bool mustExist, CfbStorage* storage, const char* name, CfbStream** out)
{
    *out = nullptr;
    if (!storage) return CFB_E_INVALID;
    int32_t rc = Cfb_OpenStream(storage, name, out);
    if (rc == CFB_E_NOTFOUND && !mustExist) rc = Cfb_CreateStream(storage, name, out);
    return rc;
}

bool Db_DestroyElement(const char* name) { return g_db.sub && Cfb_DestroyElement(g_db.sub, name) == CFB_OK; }

int64_t Db_DataSize()
{
    uint64_t size = 0;
    if (!g_db.data || Cfb_GetStreamSize(g_db.data, &size) != CFB_OK) return 0;
    return (int64_t)size;
}

int64_t Db_DataBytesLeft()
{
    uint64_t size = 0, limit = 0;
    if (!g_db.data || Cfb_GetStreamSize(g_db.data, &size) != CFB_OK || Cfb_GetStreamLimit(g_db.data, &limit) != CFB_OK)
        return -1;
    return size >= limit ? 0 : static_cast<int64_t>(limit - size);
}

bool Db_SetDataPages(int32_t n)
{
    if (!g_db.data || n < 0) return false;
    return Db_SetDataSize((uint64_t)n * DB_PAGE_SIZE) == CFB_OK;
}

int32_t Db_PageCount() { return g_db.pageCount; }

double Db_StorageVersionOf(CfbStorage* sub)
{
    CfbStream* info = nullptr;
    double version = 0;
    if (sub && Cfb_OpenStream(sub, DB_STREAM_INFO, &info) == CFB_OK) {
        unsigned char bytes[8];
        size_t got = 0;
        if (Cfb_ReadStream(info, 0, bytes, sizeof bytes, &got) == CFB_OK && got == sizeof bytes)
            memcpy(&version, bytes, sizeof version);
    }
    if (info) Cfb_CloseStream(info);
    return version;
}

double Db_ReadStorageVersion(const char* path)
{
    CfbStorage* root = nullptr;
    CfbStorage* sub = nullptr;
    double version = 0;
    if (Cfb_OpenFile(path, CFB_OPEN_READ, &root) == CFB_OK && Cfb_OpenStorage(root, DB_SUBSTORAGE, &sub) == CFB_OK)
        version = Db_StorageVersionOf(sub);
    if (sub) Cfb_CloseStorage(sub);
    if (root) Cfb_CloseStorage(root);
    return version;
}

// ---------------------------------------------------------------- header

bool Db_ReadWriteInfo(bool read, bool write)
{
    CfbStream* info = nullptr;
    if (Db_OpenStream(!write, g_db.sub, DB_STREAM_INFO, &info) != CFB_OK) {
        Msg_Print(MSGF_ERROR, MSG_INFO_OPEN_FAILED, DB_STREAM_INFO);
        return false;
    }
    bool ok = true;
    if (read) {
        // A header shorter than the whole block is damaged and is not taken over.
        ModelHeader buffer;
        size_t got = 0;
        if (Cfb_ReadStream(info, 0, &buffer, sizeof buffer, &got) != CFB_OK || got != sizeof buffer) {
            Msg_Print(MSGF_ERROR, MSG_INFO_LOAD_FAILED, 1L);
            ok = false;
        } else {
            memcpy(g_db.header, &buffer, sizeof buffer);
            Db_NoteInfoRead(&buffer, sizeof buffer);
        }
    }
    if (ok && write) {
        uint32_t now = (uint32_t)time(nullptr);
        if (now > g_db.header->saveTime) g_db.header->saveTime = now;
        if (Cfb_WriteStream(info, 0, g_db.header, sizeof *g_db.header) != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_INFO_WRITE_FAILED, 1L);
            ok = false;
        }
        // The save ends with the model file's own check of the header, the directory and the pages.
        if (ok && !Db_WritePageChecks(g_db.header, sizeof *g_db.header)) ok = false;
    }
    Cfb_CloseStream(info);
    return ok;
}

// ---------------------------------------------------------------- directory

namespace {

bool AllocateDirectory(int32_t storedSets, int32_t storedPages)
{
    free(g_db.setNodes);
    free(g_db.pageNodes);
    free(g_db.lookup);
    g_db.setNodes = nullptr;
    g_db.pageNodes = nullptr;
    g_db.lookup = nullptr;
    g_db.setCap = g_db.pageCap = g_db.lookupCap = 0;
    g_db.setCount = 1;
    g_db.pageCount = 0;
    memset(g_db.types, 0, sizeof g_db.types);

    int32_t ppb = g_db.pagesPerBlock > 0 ? g_db.pagesPerBlock : 1;
    int32_t setCap = storedSets + DB_SET_GROW > 1000 ? storedSets + DB_SET_GROW : 1000;
    int32_t pageCap = storedPages + DB_PAGE_GROW > 10000 ? storedPages + DB_PAGE_GROW : 10000;
    g_db.setNodes = (DbSetNode*)malloc((size_t)setCap * sizeof(DbSetNode));
    g_db.pageNodes = (DbPageNode*)malloc((size_t)pageCap * sizeof(DbPageNode));
    g_db.lookup = (uint32_t*)malloc((size_t)(pageCap + ppb) * sizeof(uint32_t));
    if (!g_db.setNodes || !g_db.pageNodes || !g_db.lookup) {
        free(g_db.setNodes);
        free(g_db.pageNodes);
        free(g_db.lookup);
        g_db.setNodes = nullptr;
        g_db.pageNodes = nullptr;
        g_db.lookup = nullptr;
        Msg_Print(MSGF_ERROR, MSG_NO_DIRECTORY_MEMORY);
        return false;
    }
    memset(g_db.setNodes, 0xFF, (size_t)setCap * sizeof(DbSetNode));
    memset(g_db.pageNodes, 0, (size_t)pageCap * sizeof(DbPageNode));
    memset(g_db.lookup, 0xFF, (size_t)(pageCap + ppb) * sizeof(uint32_t));
    g_db.setCap = setCap;
    g_db.pageCap = pageCap;
    g_db.lookupCap = pageCap + ppb;
    return true;
}

}  // namespace

bool Db_ReadWriteDirectory(bool allocate, bool read, bool write)
{
    ModelHeader* h = g_db.header;
    if (allocate) {
        int32_t sets = read ? h->setNodeCount : 1;
        int32_t pages = read ? h->pageNodeCount : 0;
        // Counts from a file are checked against the directory stream before they size anything.
        if (sets < 1 || pages < 0 || sets > 100000000 || pages > 100000000) {
            Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, 1L);
            return false;
        }
        if (read) {
            CfbStream* dir = nullptr;
            if (Db_OpenStream(true, g_db.sub, DB_STREAM_DIR, &dir) != CFB_OK) {
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_OPEN_FAILED, DB_STREAM_DIR);
                return false;
            }
            uint64_t size = 0;
            Cfb_GetStreamSize(dir, &size);
            uint64_t setEnd = DB_TYPE_TABLE_BYTES + (uint64_t)sets * sizeof(DbSetNode);
            uint64_t pageEnd = setEnd + (uint64_t)pages * sizeof(DbPageNode);
            long part = size < (uint64_t)DB_TYPE_TABLE_BYTES ? 1 : size < setEnd ? 2 : size < pageEnd ? 3 : 0;
            // A checked file whose header counts page nodes past its directory is named damaged.
            if (part && !(part == 3 && Db_SayPageNodesDamaged(dir, setEnd)))
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, part);
            Cfb_CloseStream(dir);
            if (part) return false;
        }
        if (!AllocateDirectory(sets, pages)) return false;
    }
    if (!read && !write) return true;

    CfbStream* dir = nullptr;
    if (Db_OpenStream(!write, g_db.sub, DB_STREAM_DIR, &dir) != CFB_OK) {
        Msg_Print(MSGF_ERROR, MSG_DIRECTORY_OPEN_FAILED, DB_STREAM_DIR);
        return false;
    }
    bool ok = true;
    if (read) {
        int32_t sets = h->setNodeCount;
        int32_t pages = h->pageNodeCount;
        if (sets < 1 || pages < 0 || sets > g_db.setCap || pages > g_db.pageCap) {
            Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, 1L);
            ok = false;
        }
        size_t got = 0;
        uint64_t offset = 0;
        if (ok) {
            if (Cfb_ReadStream(dir, offset, g_db.types, DB_TYPE_TABLE_BYTES, &got) != CFB_OK ||
                got != (size_t)DB_TYPE_TABLE_BYTES) {
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, 1L);
                ok = false;
            }
            Db_ClearRemembered();
            offset += DB_TYPE_TABLE_BYTES;
        }
        if (ok) {
            size_t want = (size_t)sets * sizeof(DbSetNode);
            if (Cfb_ReadStream(dir, offset, g_db.setNodes, want, &got) != CFB_OK || got != want) {
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, 2L);
                ok = false;
            }
            offset += want;
        }
        if (ok && pages > 0) {
            size_t want = (size_t)pages * sizeof(DbPageNode);
            if (Cfb_ReadStream(dir, offset, g_db.pageNodes, want, &got) != CFB_OK || got != want) {
                if (!Db_SayPageNodesDamaged(dir, offset)) Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, 3L);
                ok = false;
            }
        }
        uint32_t dirCheck = 0;  // of the directory's bytes as the file holds them
        if (ok) {
            dirCheck = Db_DirectoryCheck(g_db.types, g_db.setNodes, sets, g_db.pageNodes, pages);
            g_db.setCount = sets;
            g_db.pageCount = pages;
        }
        // The file's own check of its header, directory and pages, where it holds one (said when
        // damaged), before the directory's own look at itself: a checked file's damage is named so.
        if (ok && !Db_ReadPageChecks(dir, offset + (uint64_t)pages * sizeof(DbPageNode), dirCheck, pages)) ok = false;
        if (ok) {
            int32_t badPart = 0;
            if (!Db_ValidateDirectory(&badPart)) {
                Msg_Print(MSGF_ERROR, MSG_DIRECTORY_LOAD_FAILED, (long)badPart);
                ok = false;
            }
        }
        if (ok) {
            // The header's counts and IDs are taken over only as far as the directory bears them out.
            int32_t badType = 0;
            DbBadPage bad{};
            if (!Db_CheckHeader(&badType, &bad)) {
                if (bad.page >= 0 && bad.check)
                    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                                  "The model file is damaged: page %ld of its data (type %ld, set %ld) does not "
                                  "match the check the file holds for it.",
                                  (long)bad.page, (long)bad.type, (long)bad.set);
                else if (bad.page >= 0)
                    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                                  "The model file is damaged: page %ld of its data does not hold what its directory "
                                  "gives it (type %ld, set %ld).",
                                  (long)bad.page, (long)bad.type, (long)bad.set);
                else Msg_Print(MSGF_ERROR, MSG_INFO_LOAD_FAILED, (long)badType);
                ok = false;
            }
        }
        if (!ok) {
            // Never leave a half-read directory behind.
            memset(g_db.types, 0, sizeof g_db.types);
            g_db.setCount = 1;
            g_db.pageCount = 0;
        }
    }
    if (ok && write) {
        h->setNodeCount = g_db.setCount;
        h->pageNodeCount = g_db.pageCount;
        uint64_t offset = 0;
        int32_t part = 1;
        int32_t rc = Cfb_WriteStream(dir, offset, g_db.types, DB_TYPE_TABLE_BYTES);
        offset += DB_TYPE_TABLE_BYTES;
        if (rc == CFB_OK) {
            part = 2;
            rc = Cfb_WriteStream(dir, offset, g_db.setNodes, (size_t)g_db.setCount * sizeof(DbSetNode));
            offset += (uint64_t)g_db.setCount * sizeof(DbSetNode);
        }
        if (rc == CFB_OK && g_db.pageCount > 0) {
            part = 3;
            rc = Cfb_WriteStream(dir, offset, g_db.pageNodes, (size_t)g_db.pageCount * sizeof(DbPageNode));
            offset += (uint64_t)g_db.pageCount * sizeof(DbPageNode);
        }
        // The stream ends with the directory (a check table the file held before goes): the header
        // written next puts the new table after it.
        if (rc == CFB_OK) rc = Cfb_SetStreamSize(dir, offset);
        if (rc == CFB_OK) {
            Db_NoteDirectoryWritten(offset, Db_DirectoryCheck(g_db.types, g_db.setNodes, g_db.setCount,
                                                              g_db.pageNodes, g_db.pageCount));
        }
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DIRECTORY_WRITE_FAILED, (long)part);
            ok = false;
        }
    }
    Cfb_CloseStream(dir);
    return ok;
}
