// Undo, redo and the sandboxed redraw: a journal is applied page images first and directory last,
// and a failure on the way puts every page back, so the model is either wholly before or wholly
// after the step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_page_check.h"
#include "core/db/journal_internal.h"
#include "core/msg/msg_common.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"

namespace {

// A journal's header as read from its file, checked against what was read.
struct JournalImage {
    JournalHead head;
    ModelHeader header;
    DbTypeEntry types[DBT_TABLE_SIZE];
    std::vector<DbSetNode> sets;
    std::vector<DbPageNode> pages;
};

bool ReadHeader(JournalFile* f, JournalImage* img)
{
    if (JFile_ReadAt(f, 0, &img->head, sizeof img->head) != (int64_t)sizeof img->head) return false;
    const JournalHead& h = img->head;
    if (h.typeBytes != DB_TYPE_TABLE_BYTES || h.setCount < 1 || h.pageCount < 0 || h.setCount > 100000000 ||
        h.pageCount > 100000000 || (int64_t)h.setBytes != (int64_t)h.setCount * (int64_t)sizeof(DbSetNode) ||
        (int64_t)h.pageBytes != (int64_t)h.pageCount * (int64_t)sizeof(DbPageNode))
        return false;
    int64_t size = Sys_HandleSize(f->fd);
    if (size < JOURNAL_HEADER_BYTES + h.setBytes + h.pageBytes) return false;
    int64_t off = sizeof img->head;
    if (JFile_ReadAt(f, off, &img->header, sizeof img->header) != (int64_t)sizeof img->header) return false;
    off += sizeof img->header;
    if (JFile_ReadAt(f, off, img->types, DB_TYPE_TABLE_BYTES) != DB_TYPE_TABLE_BYTES) return false;
    off += DB_TYPE_TABLE_BYTES;
    img->sets.assign((size_t)h.setCount, DbSetNode{-1, -1, -1, -1, -1, -1});
    if (JFile_ReadAt(f, off, img->sets.data(), h.setBytes) != h.setBytes) return false;
    off += h.setBytes;
    img->pages.assign((size_t)h.pageCount, DbPageNode{0, 0, 0, 0});
    if (h.pageBytes > 0 && JFile_ReadAt(f, off, img->pages.data(), h.pageBytes) != h.pageBytes) return false;
    return true;
}

// The directory as it stands, to go back to when an applied one does not hold.
struct DirectorySave {
    ModelHeader header;
    DbTypeEntry types[DBT_TABLE_SIZE];
    std::vector<DbSetNode> sets;
    std::vector<DbPageNode> pages;
    int32_t setCount, pageCount;
};

void SaveDirectory(DirectorySave* s)
{
    s->header = *g_db.header;
    memcpy(s->types, g_db.types, sizeof s->types);
    s->sets.assign(g_db.setNodes, g_db.setNodes + g_db.setCount);
    s->pages.assign(g_db.pageNodes, g_db.pageNodes + g_db.pageCount);
    s->setCount = g_db.setCount;
    s->pageCount = g_db.pageCount;
}

// Puts a directory in place; the arrays were grown beforehand. Entries past the new counts get
// the fill of unused nodes.
void InstallDirectory(const ModelHeader& header, const DbTypeEntry* types, const DbSetNode* sets, int32_t setCount,
                      const DbPageNode* pages, int32_t pageCount)
{
    const int32_t oldSets = g_db.setCount, oldPages = g_db.pageCount;
    memcpy(g_db.header, &header, sizeof header);
    memcpy(g_db.types, types, sizeof g_db.types);
    Db_ClearRemembered();
    memcpy(g_db.setNodes, sets, (size_t)setCount * sizeof(DbSetNode));
    if (oldSets > setCount) memset(g_db.setNodes + setCount, 0xFF, (size_t)(oldSets - setCount) * sizeof(DbSetNode));
    if (pageCount > 0) memcpy(g_db.pageNodes, pages, (size_t)pageCount * sizeof(DbPageNode));
    if (oldPages > pageCount)
        memset(g_db.pageNodes + pageCount, 0, (size_t)(oldPages - pageCount) * sizeof(DbPageNode));
    g_db.setCount = setCount;
    g_db.pageCount = pageCount;
    g_db.header->setNodeCount = setCount;
    g_db.header->pageNodeCount = pageCount;
}

bool GrowDirectory(int32_t sets, int32_t pages)
{
    while (g_db.setCap < sets)
        if (!Db_GrowArray((void**)&g_db.setNodes, &g_db.setCap, 0, DB_SET_GROW, sizeof(DbSetNode), 0xFF)) return false;
    return Db_GrowPageArrays(pages);
}

// Writes back the images that the applied pages replaced (newest first), from the reverse file.
bool RestorePages(JournalFile* saved, int64_t base, const std::vector<int32_t>& pages)
{
    std::vector<uint8_t> image(DB_PAGE_SIZE);
    bool ok = true;
    for (size_t i = pages.size(); i-- > 0;) {
        int64_t off = base + (int64_t)i * DB_PAGE_SIZE;
        int32_t rc = JFile_ReadAt(saved, off, image.data(), DB_PAGE_SIZE) == DB_PAGE_SIZE
                         ? Db_WriteData((uint64_t)pages[i] * DB_PAGE_SIZE, image.data(), DB_PAGE_SIZE)
                         : CFB_E_IO;
        if (rc != CFB_OK) ok = false;
    }
    return ok;
}

// The rollback file of an apply without a reverse file: the journal stem with ".{B".
bool OpenRollbackFile(JournalFile* f)
{
    char path[FILE_MAX_PATH];
    if (!Journal_FileName(path, sizeof path, true, 0)) return false;
    char* dot = strrchr(path, '.');
    if (!dot || (size_t)(dot - path) + 4 >= sizeof path) return false;
    strcpy(dot, ".{B");
    return JFile_Create(f, path);
}

}  // namespace

bool Db_CopyPage(int32_t page, const void* image, int32_t reverseFile)
{
    Db_NoteAllChanged();
    if (!g_db.data || page < 0) return false;
    const uint64_t off = (uint64_t)page * DB_PAGE_SIZE;
    if (reverseFile != SYS_INVALID_HANDLE) {
        uint8_t old[DB_PAGE_SIZE];
        size_t got = 0;
        int32_t rc = Cfb_ReadStream(g_db.data, off, old, DB_PAGE_SIZE, &got);
        if (rc == CFB_OK && got != DB_PAGE_SIZE) rc = CFB_E_IO;
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DB_READ_FAILED, Cfb_ResultText(rc));
            return false;
        }
        if (Sys_SeekFile(reverseFile, 0, 2) < 0 || Sys_WriteFile(reverseFile, old, DB_PAGE_SIZE) != DB_PAGE_SIZE) {
            Msg_Print(MSGF_ERROR, MSG_FILE_WRITE_ERROR, "journal", Txt_SystemErrorText());
            return false;
        }
    }
    g_db.modified = true;  // every write into the scratch file is a change the next save keeps
    int32_t rc = Db_WriteData(off, image, DB_PAGE_SIZE);
    if (rc != CFB_OK) {
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
        return false;
    }
    return true;
}

bool Journal_ApplyFile(bool writeReverse, JournalFile* journal, JournalFile* reverse)
{
    JournalImage img;
    if (!ReadHeader(journal, &img)) return false;
    if (!GrowDirectory(img.head.setCount, img.head.pageCount)) return false;
    const int32_t streamPages = (int32_t)(Db_DataSize() / DB_PAGE_SIZE);
    if (img.head.pageCount > streamPages) return false;

    // The replaced images go to the reverse file (after its header), or to a private rollback file.
    JournalFile rollback{SYS_INVALID_HANDLE, 0, {0}};
    JournalFile* saved = reverse;
    if (writeReverse) {
        if (!reverse || !Journal_WriteHeader(reverse, img.head.title)) return false;
        Msg_Print(MSGF_HILITE, MSG_UNDOING, img.head.title);
    } else {
        if (!OpenRollbackFile(&rollback)) return false;
        saved = &rollback;
    }
    const int64_t base = saved->pos;

    DirectorySave before;
    SaveDirectory(&before);
    std::vector<int32_t> applied;
    std::vector<uint8_t> image(DB_PAGE_SIZE), old(DB_PAGE_SIZE);
    bool ok = true;
    int64_t off = JOURNAL_HEADER_BYTES + img.head.setBytes + img.head.pageBytes;
    for (;; off += DB_PAGE_SIZE) {
        int64_t got = JFile_ReadAt(journal, off, image.data(), DB_PAGE_SIZE);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got < DB_PAGE_SIZE) break;
        int32_t page = ((const DbPageHeader*)image.data())->page;
        if (page < 0 || page >= streamPages) {
            ok = false;
            break;
        }
        size_t read = 0;
        int32_t rc = Cfb_ReadStream(g_db.data, (uint64_t)page * DB_PAGE_SIZE, old.data(), DB_PAGE_SIZE, &read);
        if (rc == CFB_OK && read != DB_PAGE_SIZE) rc = CFB_E_IO;
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DB_READ_FAILED, Cfb_ResultText(rc));
            ok = false;
            break;
        }
        if (!JFile_Append(saved, old.data(), DB_PAGE_SIZE)) {
            ok = false;
            break;
        }
        applied.push_back(page);
        // The page holds a step's image again: a redo file may take it anew.
        auto kept = std::lower_bound(g_journal.redoKeptPages.begin(), g_journal.redoKeptPages.end(), page);
        if (kept != g_journal.redoKeptPages.end() && *kept == page) g_journal.redoKeptPages.erase(kept);
        g_db.modified = true;
        rc = Db_WriteData((uint64_t)page * DB_PAGE_SIZE, image.data(), DB_PAGE_SIZE);
        if (rc != CFB_OK) {
            Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
            ok = false;
            break;
        }
    }
    if (ok) {
        // Undo and redo change the model as any command does, even when only the directory
        // changes: what they leave is what the next save writes, and closing asks about it.
        g_db.modified = true;
        // The directory last: the window views and the stamp stay as they are.
        ModelHeader h = img.header;
        memcpy(h.windowViews, g_db.header->windowViews, sizeof h.windowViews);
        h.journalStamp = *g_db.stampCell;
        InstallDirectory(h, img.types, img.sets.data(), img.head.setCount, img.pages.data(), img.head.pageCount);
        int32_t badPart = 0, badType = 0;
        if (!Db_ValidateDirectory(&badPart) || !Db_CheckHeader(&badType)) {
            InstallDirectory(before.header, before.types, before.sets.data(), before.setCount, before.pages.data(),
                             before.pageCount);
            ok = false;
        }
    }
    if (!ok && !RestorePages(saved, base, applied)) Db_FatalWriteError();
    if (saved == &rollback) {
        JFile_Close(&rollback);
        Sys_DeleteFile(rollback.path);
    }
    Db_ResetCache();
    Db_FreeAllDirectIndexes();
    return ok;
}

bool Journal_RollBackCommand()
{
    // A command whose changes went only to pages new to the model has not opened its step yet.
    Journal_OpenChangedDeferredStep();
    if (!g_journal.open || g_journal.sandbox || g_journal.deferred || g_journal.file.fd == SYS_INVALID_HANDLE)
        return false;
    if (!Db_FlushCache() || !Journal_FlushPages()) return false;
    // The journal's own file, read from its start: the directory and header as the command found
    // them, then the first image of every page it changed. The images stay in the journal, so an
    // undo of the command puts back the same model.
    JournalFile from = g_journal.file;
    from.pos = 0;
    Db_FreeAllDirectIndexes();
    if (!Journal_ApplyFile(false, &from, nullptr)) return false;
    g_journal.rolledBackAt = g_db.changeNumber;
    g_journal.changedSinceRollBack = false;
    g_journal.rolledBackPos = g_journal.file.pos;
    g_journal.rolledBackPages = g_db.pageCount;
    return true;
}

bool Journal_CommandRolledBack() { return g_journal.rolledBackAt >= 0 && g_journal.rolledBackAt == g_db.changeNumber; }

void Journal_NoteChangeLogCleared(bool rolledBack)
{
    if (g_journal.rolledBackAt >= 0) g_journal.rolledBackAt = rolledBack ? g_db.changeNumber : -1;
}

void Journal_BeforeNewPages(int32_t first, int32_t count)
{
    const int32_t redoCount = Journal_RedoToKeep();
    if (redoCount <= 0 || g_journal.levels <= 0 || !g_db.data) return;
    uint64_t size = 0;
    if (Cfb_GetStreamSize(g_db.data, &size) != CFB_OK) {
        Journal_LoseKeptRedo();
        return;
    }
    const int32_t streamPages = (int32_t)(size / DB_PAGE_SIZE);
    const int32_t levels = g_journal.levels, stamp = Journal_CurrentStamp() - 1;
    std::vector<uint8_t> image(DB_PAGE_SIZE);
    for (int32_t q = first; q < first + count && q < streamPages; q++) {
        size_t got = 0;
        if (Cfb_ReadStream(g_db.data, (uint64_t)q * DB_PAGE_SIZE, image.data(), DB_PAGE_SIZE, &got) != CFB_OK ||
            got != DB_PAGE_SIZE) {
            Journal_LoseKeptRedo();
            return;
        }
        if (((const DbPageHeader*)image.data())->page != q) continue;  // never a page of any step
        // A page taken again after a rollback holds what the command wrote: its redo image is kept.
        auto at = std::lower_bound(g_journal.redoKeptPages.begin(), g_journal.redoKeptPages.end(), q);
        if (at != g_journal.redoKeptPages.end() && *at == q) continue;
        // The first step to redo whose model reaches the page made it: its redo file takes it.
        for (int32_t i = 1; i <= redoCount; i++) {
            const int32_t slot = (((stamp + i) % levels) + levels) % levels;
            char path[FILE_MAX_PATH];
            JournalFile redo{SYS_INVALID_HANDLE, 0, {0}};
            JournalHead head;
            bool ok = Journal_FileName(path, sizeof path, false, slot) && JFile_OpenUpdate(&redo, path) &&
                      JFile_ReadAt(&redo, 0, &head, sizeof head) == (int64_t)sizeof head;
            const bool reaches = ok && head.pageCount > q;
            if (reaches) ok = JFile_Append(&redo, image.data(), DB_PAGE_SIZE);
            if (reaches && ok) g_journal.redoKeptPages.insert(at, q);
            JFile_Close(&redo);
            if (!ok) {
                Journal_LoseKeptRedo();  // Redo cannot be kept
                return;
            }
            if (reaches) break;
        }
    }
}

bool Journal_CanUndo()
{
    Journal_DiscardRolledBack();
    return g_journal.levels > 0 && g_journal.available - g_journal.redoCount > 0;
}
bool Journal_CanRedo()
{
    Journal_DiscardRolledBack();
    return g_journal.levels > 0 && g_journal.redoCount > 0;
}

bool Journal_Undo()
{
    Journal_EndDeferred();  // a deferred step that changed nothing is no step to undo
    if (!Journal_CanUndo()) return false;
    if (!Db_FlushCache()) return false;
    const int32_t levels = g_journal.levels;
    const int32_t stamp = Journal_CurrentStamp();
    const int32_t slot = ((stamp % levels) + levels) % levels;
    char undoPath[FILE_MAX_PATH], redoPath[FILE_MAX_PATH];
    if (!Journal_FileName(undoPath, sizeof undoPath, true, slot) ||
        !Journal_FileName(redoPath, sizeof redoPath, false, slot))
        return false;
    JournalFile undo{SYS_INVALID_HANDLE, 0, {0}}, redo{SYS_INVALID_HANDLE, 0, {0}};
    bool ok = false;
    if (JFile_OpenRead(&undo, undoPath)) {
        // The redo file is first made as large as the undo file, so that the disk has its room.
        bool copied = JFile_Create(&redo, redoPath);
        std::vector<uint8_t> chunk(1 << 20);
        for (int64_t off = 0; copied;) {
            int64_t n = JFile_ReadAt(&undo, off, chunk.data(), (int64_t)chunk.size());
            if (n < 0) copied = false;
            if (n <= 0) break;
            copied = JFile_Append(&redo, chunk.data(), n);
            off += n;
        }
        if (copied && JFile_Create(&redo, redoPath)) {
            Db_FreeAllDirectIndexes();
            ok = Journal_ApplyFile(true, &undo, &redo);
            if (ok) {
                Journal_EngineGoTo(0);
                g_journal.redoCount++;
                Journal_SetStamp(stamp - 1);
            }
        }
    }
    JFile_Close(&undo);
    JFile_Close(&redo);
    Journal_RedrawSandboxed();
    return ok;
}

bool Journal_Redo()
{
    Journal_EndDeferred();
    if (!Journal_CanRedo()) return false;
    if (!Db_FlushCache()) return false;
    const int32_t levels = g_journal.levels;
    const int32_t stamp = Journal_CurrentStamp();
    const int32_t slot = (((stamp + 1) % levels) + levels) % levels;
    char redoPath[FILE_MAX_PATH];
    if (!Journal_FileName(redoPath, sizeof redoPath, false, slot)) return false;
    JournalFile redo{SYS_INVALID_HANDLE, 0, {0}};
    bool ok = false;
    if (JFile_OpenRead(&redo, redoPath)) {
        Db_FreeAllDirectIndexes();
        JournalHead head;
        if (JFile_ReadAt(&redo, 0, &head, sizeof head) == (int64_t)sizeof head) {
            head.title[sizeof head.title - 1] = 0;
            ok = Journal_ApplyFile(false, &redo, nullptr);
            if (ok) {
                Msg_Print(MSGF_HILITE, MSG_REDOING, head.title);
                Journal_EngineGoTo(1);
                g_journal.redoCount--;
                Journal_SetStamp(stamp + 1);
            }
        }
    }
    JFile_Close(&redo);
    Journal_RedrawSandboxed();
    return ok;
}

void Journal_RedrawSandboxed()
{
    if (!g_journal.paint || !g_db.data) return;
    // A stamp past the last one a command can begin leaves no step for the sandbox.
    if (Journal_CurrentStamp() > JOURNAL_STAMP_MAX) return;
    // The command's journal is set aside while the painting is journalled into a file of its own.
    JournalFile aside = g_journal.file;
    const bool asideOpen = g_journal.open;
    const int32_t asideCount = g_journal.bufferCount;
    std::vector<uint8_t> asideBuffer(g_journal.buffer, g_journal.buffer + (size_t)asideCount * DB_PAGE_SIZE);
    g_journal.file = JournalFile{SYS_INVALID_HANDLE, 0, {0}};
    g_journal.bufferCount = 0;
    g_journal.sandbox = true;

    char path[FILE_MAX_PATH];
    bool ready = Journal_FileName(path, sizeof path, true, 0);
    if (ready) {
        char* dot = strrchr(path, '.');
        ready = dot && (size_t)(dot - path) + 5 < sizeof path;
        if (ready) strcpy(dot, ".und");
    }
    const int32_t stamp = Journal_CurrentStamp();
    Journal_SetStamp(stamp + 1);
    if (ready && Db_FlushCache() && JFile_Create(&g_journal.file, path) && Journal_WriteHeader(&g_journal.file, "")) {
        g_journal.open = true;
        g_journal.paint();
        bool ok = Db_FlushCache() && Journal_FlushPages();
        if (ok && g_journal.file.fd != SYS_INVALID_HANDLE) {
            JournalFile tmp = g_journal.file;
            tmp.pos = 0;
            Journal_ApplyFile(false, &tmp, nullptr);
        }
    }
    JFile_Close(&g_journal.file);
    if (ready) Sys_DeleteFile(path);
    Journal_SetStamp(stamp);
    g_journal.open = false;
    g_journal.sandbox = false;

    g_journal.file = aside;
    g_journal.open = asideOpen;
    g_journal.bufferCount = asideCount;
    if (asideCount > 0) memcpy(g_journal.buffer, asideBuffer.data(), asideBuffer.size());
}
