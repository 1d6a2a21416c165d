// The undo journal of each command: its file names and lock, the header, the page buffer, the
// command frame hooks (begin, close, reset) and the solid engines kept in step.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/db/db_internal.h"
#include "core/db/journal.h"
#include "core/db/journal_internal.h"
#include "core/db/model_file.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"
#include "core/db/model_hooks.h"

JournalState g_journal;

namespace {

struct JournalInit {
    JournalInit()
    {
        g_journal.file.fd = SYS_INVALID_HANDLE;
        g_journal.lockFd = SYS_INVALID_HANDLE;
    }
} s_journalInit;

bool HookAllows(int32_t op, const char* path, uint64_t offset, size_t len)
{
    return !g_journal.ioHook || g_journal.ioHook(op, path, offset, len);
}

// Chooses this session's journal stem: the scratch file's base name in the journal folder, or that
// name with "~1", "~2" ... when another open model holds the lock of the plain one.
bool EnsureStem()
{
    if (g_journal.stem[0]) return true;
    char folder[FILE_MAX_PATH];
    const CoreSettings& pref = Core_Settings();
    if (pref.DiskUndo[0]) snprintf(folder, sizeof folder, "%s", pref.DiskUndo);
    else if (!Model_TempFolder(folder, sizeof folder)) return false;
    const char* scratch = Db_StoragePath();
    const char* base = strrchr(scratch, '/');
    base = base ? base + 1 : scratch;
    char name[FILE_MAX_PATH];
    snprintf(name, sizeof name, "%s", base[0] ? base : "MODEL");
    if (char* dot = strchr(name, '.')) *dot = 0;
    for (int32_t n = 0; n < 1000; n++) {
        char stem[FILE_MAX_PATH], lock[FILE_MAX_PATH + 8];
        int w = n == 0 ? snprintf(stem, sizeof stem, "%s/%s", folder, name)
                       : snprintf(stem, sizeof stem, "%s/%s~%d", folder, name, (int)n);
        if (w < 0 || w + 8 >= (int)sizeof stem) return false;
        snprintf(lock, sizeof lock, "%s.{L", stem);
        int32_t err = 0;
        int32_t fd = Sys_OpenFile(lock, SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
        if (fd == SYS_INVALID_HANDLE) {
            if (Sys_IsInUse(err)) continue;  // another session's journals
            return false;
        }
        g_journal.lockFd = fd;
        snprintf(g_journal.stem, sizeof g_journal.stem, "%s", stem);
        return true;
    }
    return false;
}

// The spare slot past the last undo level holds the slot's older undo file while a step that may
// yet be discarded is open.
void DeleteSpareFile()
{
    char spare[FILE_MAX_PATH];
    if (g_journal.keptFile && Journal_FileName(spare, sizeof spare, true, g_journal.levels)) Sys_DeleteFile(spare);
    g_journal.keptFile = false;
}

bool OpenUndoFile(int32_t slot)
{
    char path[FILE_MAX_PATH];
    if (!Journal_FileName(path, sizeof path, true, slot)) return false;
    if (g_journal.keep && Sys_PathKind(path) == SYS_KIND_REGULAR) {
        // The file of an older level or of an undone one: set aside, not emptied, until the step is kept.
        char spare[FILE_MAX_PATH];
        g_journal.keptFile = Journal_FileName(spare, sizeof spare, true, g_journal.levels) &&
                             (Sys_DeleteFile(spare), Sys_RenameFile(path, spare));
        if (!g_journal.keptFile) g_journal.keep = false;
    }
    return JFile_Create(&g_journal.file, path);
}

void DeleteSlotFiles()
{
    char path[FILE_MAX_PATH];
    for (int32_t n = 0; n <= g_journal.levels; n++) {
        if (n < g_journal.levels) {
            if (Journal_FileName(path, sizeof path, true, n)) Sys_DeleteFile(path);
            if (Journal_FileName(path, sizeof path, false, n)) Sys_DeleteFile(path);
        }
    }
    DeleteSpareFile();
}

// Keeps the counters and the title of the step about to open, so that it can be discarded.
void KeepStepStart(const char* title)
{
    g_journal.keep = g_journal.levels > 0 && !g_journal.sandbox;
    g_journal.keptAvailable = g_journal.available;
    g_journal.keptRedoCount = g_journal.redoCount;
    if (!g_journal.deferredEnginesKept) g_journal.keptEngineSkip = g_journal.engineSkip;
    g_journal.keptRedoLost = false;
    g_journal.keptFile = false;
    snprintf(g_journal.keptTitle, sizeof g_journal.keptTitle, "%s", title ? title : "");
}

}  // namespace

// ---------------------------------------------------------------- journal files

bool JFile_Create(JournalFile* f, const char* path)
{
    JFile_Close(f);
    snprintf(f->path, sizeof f->path, "%s", path);
    if (!HookAllows(CFB_IO_WRITE, path, 0, 0)) return false;
    int32_t err = 0;
    f->fd = Sys_OpenFile(path, SYS_OPEN_CREATE, SYS_SHARE_NONE, true, &err);
    f->pos = 0;
    return f->fd != SYS_INVALID_HANDLE;
}

bool JFile_OpenRead(JournalFile* f, const char* path)
{
    JFile_Close(f);
    snprintf(f->path, sizeof f->path, "%s", path);
    int32_t err = 0;
    f->fd = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    f->pos = 0;
    return f->fd != SYS_INVALID_HANDLE;
}

bool JFile_OpenUpdate(JournalFile* f, const char* path)
{
    JFile_Close(f);
    snprintf(f->path, sizeof f->path, "%s", path);
    if (!HookAllows(CFB_IO_WRITE, path, 0, 0)) return false;
    int32_t err = 0;
    f->fd = Sys_OpenFile(path, SYS_OPEN_UPDATE, SYS_SHARE_NONE, true, &err);
    if (f->fd == SYS_INVALID_HANDLE) return false;
    f->pos = Sys_SeekFile(f->fd, 0, 2);
    if (f->pos >= 0) return true;
    JFile_Close(f);
    return false;
}

void JFile_Close(JournalFile* f)
{
    if (f->fd != SYS_INVALID_HANDLE) Sys_CloseFile(f->fd);
    f->fd = SYS_INVALID_HANDLE;
    f->pos = 0;
}

bool JFile_WriteAt(JournalFile* f, int64_t offset, const void* buf, int64_t len)
{
    if (f->fd == SYS_INVALID_HANDLE || !HookAllows(CFB_IO_WRITE, f->path, (uint64_t)offset, (size_t)len)) return false;
    if (Sys_SeekFile(f->fd, offset, 0) != offset) return false;
    return Sys_WriteFile(f->fd, buf, (size_t)len) == len;
}

bool JFile_Append(JournalFile* f, const void* buf, int64_t len)
{
    if (!JFile_WriteAt(f, f->pos, buf, len)) return false;
    f->pos += len;
    return true;
}

int64_t JFile_ReadAt(JournalFile* f, int64_t offset, void* buf, int64_t len)
{
    if (f->fd == SYS_INVALID_HANDLE || !HookAllows(CFB_IO_READ, f->path, (uint64_t)offset, (size_t)len)) return -1;
    if (Sys_SeekFile(f->fd, offset, 0) != offset) return -1;
    return Sys_ReadFile(f->fd, buf, (size_t)len);
}

// ---------------------------------------------------------------- state

bool Journal_Journalling() { return g_journal.levels > 0 || g_journal.sandbox; }
int32_t Journal_CurrentStamp() { return *g_db.stampCell; }
void Journal_SetStamp(int32_t stamp) { *g_db.stampCell = stamp; }
int32_t Journal_Levels() { return g_journal.levels; }
int32_t Journal_Available() { return g_journal.available; }
bool Journal_IsOpen() { return g_journal.open; }
bool Journal_Sandboxed() { return g_journal.sandbox; }
int32_t Journal_Stamp() { return Journal_CurrentStamp(); }
void Journal_SetPaintHook(JournalPaintHook paint) { g_journal.paint = paint; }
void Journal_SetIoHook(JournalIoHook hook) { g_journal.ioHook = hook; }
void Journal_SetEngineHooks(JournalCheckpointHook checkpoint, JournalGoToHook goTo)
{
    g_journal.checkpoint = checkpoint;
    g_journal.goTo = goTo;
}

void Journal_EngineStarted()
{
    g_journal.engineFresh = true;
    if (g_journal.deferred && !g_journal.deferredEnginesKept) {
        // The step's mark is taken: its first change checkpoints no engine, whose bodies may be new by then.
        g_journal.keptEngineSkip = g_journal.engineSkip;
        g_journal.deferredEnginesKept = true;
    }
}

bool Journal_FileName(char* out, size_t outSize, bool undo, int32_t slot)
{
    if (!EnsureStem()) return false;
    const char brace = undo ? '{' : '}';
    int w = slot < 10 ? snprintf(out, outSize, "%s.%c%c%ld", g_journal.stem, brace, undo ? 'U' : 'R', (long)slot)
                      : snprintf(out, outSize, "%s.%c%ld", g_journal.stem, brace, (long)slot);
    return w > 0 && (size_t)w < outSize;
}

bool Journal_Start(bool newModel)
{
    if (newModel) Journal_SetStamp(0);
    JFile_Close(&g_journal.file);
    g_journal.open = false;
    g_journal.deferred = false;
    g_journal.deferredHead.clear();
    g_journal.asideImages.clear();
    g_journal.available = g_journal.redoCount = 0;
    g_journal.redoKeptPages.clear();
    g_journal.levels = (uint8_t)Core_Settings().UndoLevels;
    g_journal.sandbox = false;
    g_journal.engineSkip = false;
    free(g_journal.buffer);
    g_journal.bufferCount = 0;
    g_journal.bufferPages = g_db.pagesPerBlock > 0 ? g_db.pagesPerBlock : 1;
    g_journal.buffer = (uint8_t*)malloc((size_t)g_journal.bufferPages * DB_PAGE_SIZE);
    return g_journal.buffer != nullptr;
}

bool Journal_IsExempt(int32_t id)
{
    // 801 and 802 (the previous menu and the previous command) only replay the keys of a command:
    // the command replayed opens its own step, and a step of their own would drop what Redo can
    // bring back before an Undo they replay runs.
    return id == 801 || id == 802 || id == 808 || id == 809 || id == 2001 || id == 2002 || id == 2269 || id == 2270;
}

bool Journal_IsModelType(int32_t type)
{
    switch (type) {
    case 22:   // views
    case 63:   // depth lists, depth planes, free edges and faces of the pictures
    case 64:
    case 65:
    case 66:
    case 68:   // the scratch lists every command clears as it ends
    case 69:
    case 71:
    case 72:   // the change log, which only follows the model's own changes
    case 76:   // selections: ranges entered, the last selection of each type, members, sorts
    case 77:
    case 78:
    case 79:
    case 90:
    case 82:   // the post-processing tables of the pictures
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 99:
    case 100:
    case 102:
        return false;
    default:
        return true;
    }
}

int32_t Journal_RedoToKeep()
{
    if (g_journal.deferred) return g_journal.redoCount;
    return g_journal.open && g_journal.keep && !g_journal.keptRedoLost ? g_journal.keptRedoCount : 0;
}

void Journal_LoseKeptRedo()
{
    if (g_journal.deferred) g_journal.deferredModelChange = true;  // the command opens its step
    else g_journal.keptRedoLost = true;
}

bool Journal_WatchesNewPages()
{
    if (Journal_RedoToKeep() <= 0) return false;
    // Only pages past the directory's end that the stream still holds can be pages Redo needs.
    uint64_t size = 0;
    return !g_db.data || Cfb_GetStreamSize(g_db.data, &size) != CFB_OK ||
           size > (uint64_t)g_db.pageCount * DB_PAGE_SIZE;
}

void Journal_NoteDirectoryChange(int32_t type)
{
    if (!Journal_IsModelType(type)) return;
    if (g_journal.deferred) g_journal.deferredModelChange = true;
    if (g_journal.rolledBackAt >= 0) g_journal.changedSinceRollBack = true;
}

namespace {

// The most page images a deferred step keeps aside in memory; past it the step opens.
constexpr size_t JOURNAL_ASIDE_PAGES = 4096;

void Journal_AppendImage(std::vector<uint8_t>* out, const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out->insert(out->end(), b, b + n);
}

// The journal header of the model as it is now, in memory.
std::vector<uint8_t> Journal_HeadImage(const char* title)
{
    JournalHead head;
    memset(&head, 0, sizeof head);
    if (title) snprintf(head.title, sizeof head.title, "%s", title);
    head.dataPages = (int32_t)(Db_DataSize() / DB_PAGE_SIZE);
    head.typeBytes = DB_TYPE_TABLE_BYTES;
    head.setBytes = g_db.setCount * (int32_t)sizeof(DbSetNode);
    head.pageBytes = g_db.pageCount * (int32_t)sizeof(DbPageNode);
    head.setCount = g_db.setCount;
    head.pageCount = g_db.pageCount;
    ModelHeader h = *g_db.header;
    h.setNodeCount = g_db.setCount;
    h.pageNodeCount = g_db.pageCount;
    std::vector<uint8_t> out;
    Journal_AppendImage(&out, &head, sizeof head);
    Journal_AppendImage(&out, &h, sizeof h);
    Journal_AppendImage(&out, g_db.types, DB_TYPE_TABLE_BYTES);
    Journal_AppendImage(&out, g_db.setNodes, (size_t)head.setBytes);
    if (head.pageBytes != 0) Journal_AppendImage(&out, g_db.pageNodes, (size_t)head.pageBytes);
    return out;
}

// Drops the undone levels: a new step follows the current one.
void Journal_DropRedoLevels()
{
    if (g_journal.redoCount > 0) {
        // The undone levels can no longer be redone; an engine cannot drop single levels, unless it
        // started under this command and holds the same empty state in every slot.
        g_journal.available =
            Model_AnyEngineLoaded() && !g_journal.engineFresh ? 0 : g_journal.available - g_journal.redoCount;
        if (g_journal.available < 0) g_journal.available = 0;
        g_journal.redoCount = 0;
    }
}

// The first change under a deferred step: it becomes the open step, its header the model as the
// step began.
void Journal_StartDeferred()
{
    g_journal.deferred = false;
    const std::vector<uint8_t> head = std::move(g_journal.deferredHead);
    g_journal.deferredHead.clear();
    const int32_t stamp = Journal_CurrentStamp();
    char title[JOURNAL_TITLE_BYTES] = "";
    if (head.size() >= sizeof(JournalHead)) memcpy(title, head.data(), sizeof title - 1);
    KeepStepStart(title);
    Journal_DropRedoLevels();
    g_journal.open = true;
    g_journal.bufferCount = 0;
    int32_t levels = g_journal.levels > 0 ? g_journal.levels : 1;
    int32_t slot = ((stamp % levels) + levels) % levels;
    // The pages of other records changed before the first change of the model are part of the step.
    const std::vector<uint8_t> aside = std::move(g_journal.asideImages);
    g_journal.asideImages.clear();
    if (!OpenUndoFile(slot) || !JFile_Append(&g_journal.file, head.data(), (int64_t)head.size()) ||
        (!aside.empty() && !JFile_Append(&g_journal.file, aside.data(), (int64_t)aside.size()))) {
        Journal_Reset(true);  // the work runs unjournalled, and no older level stays usable
        return;
    }
    if (!g_journal.deferredEnginesKept) Journal_SyncEngines(stamp, false, false);
}

// A step that opens at the first change (Journal_StartDeferred). The stamp moves on at once, so
// that every page the work changes is offered to the journal; the header is kept with the new
// stamp, as a begun step writes it.
void Journal_DeferStep(const char* title)
{
    Journal_SetStamp(Journal_CurrentStamp() + 1);
    g_journal.deferredHead = Journal_HeadImage(title);
    g_journal.deferredChangeNumber = g_db.changeNumber;
    g_journal.deferredModelChange = false;
    g_journal.deferredPageCount = g_db.pageCount;
    g_journal.deferredEnginesKept = false;
    g_journal.asideImages.clear();
    g_journal.deferred = true;
}

void Journal_ForgetDeferred()
{
    g_journal.deferred = false;
    g_journal.deferredHead.clear();
    g_journal.asideImages.clear();
}

}  // namespace

bool Journal_BeginDeferred(int32_t id, const char* title)
{
    g_journal.engineFresh = false;
    Journal_ForgetDeferred();
    Journal_Close();
    if (g_journal.levels == 0 && !g_journal.sandbox) return true;
    if (Journal_CurrentStamp() >= JOURNAL_STAMP_MAX) {
        Journal_Reset(true);
        return true;
    }
    (void)id;
    Journal_DeferStep(title);
    return true;
}

namespace {

// Whether the model changed under the deferred step without saving a page of its own: a record on
// a page new to the model, a page of model records gone from the directory, a change logged.
bool DeferredChanged()
{
    return g_journal.deferredModelChange || g_db.changeNumber != g_journal.deferredChangeNumber;
}

// Ends a deferred step that changed only records other than the model's (selections, views, the
// tables of the pictures): no step of its own. The first images of the pages it changed join the
// step before it, so that undoing that step still finds every page as it was; the pages are marked
// as saved under that step, so that the next command saves them again before it changes them.
void Journal_FoldAside()
{
    const int32_t stamp = Journal_CurrentStamp() - 1;
    const std::vector<uint8_t> aside = std::move(g_journal.asideImages);
    g_journal.asideImages.clear();
    std::vector<int32_t> pages;
    for (size_t off = 0; off + DB_PAGE_SIZE <= aside.size(); off += DB_PAGE_SIZE)
        pages.push_back(((const DbPageHeader*)(aside.data() + off))->page);
    for (int32_t p = g_journal.deferredPageCount; p < g_db.pageCount; p++) pages.push_back(p);
    if (Journal_CanUndo() && !aside.empty()) {
        const int32_t levels = g_journal.levels;
        const int32_t slot = ((stamp % levels) + levels) % levels;
        char path[FILE_MAX_PATH];
        JournalFile before{SYS_INVALID_HANDLE, 0, {0}};
        bool ok = Journal_FileName(path, sizeof path, true, slot) && JFile_OpenUpdate(&before, path);
        for (size_t off = 0; ok && off + DB_PAGE_SIZE <= aside.size(); off += DB_PAGE_SIZE) {
            // A page that step saved already holds its image from before that step.
            if (((const DbPageHeader*)(aside.data() + off))->journalStamp == stamp) continue;
            ok = JFile_Append(&before, aside.data() + off, DB_PAGE_SIZE);
        }
        JFile_Close(&before);
        if (!ok) Journal_Reset(true);  // the step before can no longer be undone whole: none can
    }
    for (int32_t p : pages) {
        int32_t block = 0, slot = 0;
        if (!Db_LoadBlock(p, &block, &slot)) {
            Journal_Reset(true);
            continue;
        }
        DbPageHeader* h = Db_PageHdr(block, slot);
        if (h->journalStamp != stamp) {
            h->journalStamp = stamp;
            g_db.blocks[block].dirty = 1;
        }
    }
}

}  // namespace

bool Journal_StepPending()
{
    Journal_DiscardRolledBack();
    return g_journal.open || (g_journal.deferred && DeferredChanged());
}

void Journal_OpenChangedDeferredStep()
{
    if (g_journal.deferred && DeferredChanged()) Journal_StartDeferred();
}

bool Journal_CommandChangedNothing() { return g_journal.deferred && !DeferredChanged(); }

int32_t Journal_RedoCount()
{
    Journal_DiscardRolledBack();
    // A command that changed the model has dropped what Redo could bring back, though its step
    // opens only when the next command begins.
    if (g_journal.deferred && g_journal.redoCount > 0 && DeferredChanged()) Journal_StartDeferred();
    return g_journal.redoCount;
}

void Journal_EndDeferred()
{
    if (!g_journal.deferred) return;
    const bool newPages = g_db.pageCount > g_journal.deferredPageCount;
    if (DeferredChanged()) {
        Journal_StartDeferred();
        return;
    }
    // No model data changed: the journal is as it was before the step.
    g_journal.deferred = false;
    g_journal.deferredHead.clear();
    if (g_journal.deferredEnginesKept) g_journal.engineSkip = g_journal.keptEngineSkip;
    if (!g_journal.asideImages.empty() || newPages) Journal_FoldAside();
    Journal_ForgetDeferred();
    Journal_SetStamp(Journal_CurrentStamp() - 1);
}

bool Journal_DiscardRolledBack()
{
    if (!g_journal.open || !g_journal.keep || g_journal.deferred || g_journal.file.fd == SYS_INVALID_HANDLE ||
        !Journal_CommandRolledBack() || g_journal.changedSinceRollBack)
        return false;
    if (!Journal_FlushPages()) return false;
    // The images of the pages changed after the rollback: the model as the step found them.
    std::vector<uint8_t> after;
    const int64_t end = g_journal.file.pos;
    if (end > g_journal.rolledBackPos) {
        after.resize((size_t)(end - g_journal.rolledBackPos));
        if (JFile_ReadAt(&g_journal.file, g_journal.rolledBackPos, after.data(), (int64_t)after.size()) !=
            (int64_t)after.size())
            return false;
    }
    const int32_t stamp = Journal_CurrentStamp();
    const int32_t levels = g_journal.levels;
    const int32_t slot = ((stamp % levels) + levels) % levels;
    char path[FILE_MAX_PATH], spare[FILE_MAX_PATH];
    if (!Journal_FileName(path, sizeof path, true, slot) || !Journal_FileName(spare, sizeof spare, true, levels))
        return false;
    JFile_Close(&g_journal.file);
    g_journal.open = false;
    g_journal.bufferCount = 0;
    Sys_DeleteFile(path);
    const bool fileBack = !g_journal.keptFile || Sys_RenameFile(spare, path);
    g_journal.keptFile = false;
    g_journal.keep = false;
    if (!fileBack) {
        Journal_Reset(true);  // the older level is gone: none below it can be undone whole
        return true;
    }
    g_journal.available = g_journal.keptAvailable;
    g_journal.redoCount = g_journal.keptRedoCount;
    if (g_journal.keptRedoLost) {
        g_journal.available =
            Model_AnyEngineLoaded() && !g_journal.engineFresh ? 0 : g_journal.available - g_journal.redoCount;
        if (g_journal.available < 0) g_journal.available = 0;
        g_journal.redoCount = 0;
    }
    g_journal.engineSkip = g_journal.keptEngineSkip;
    // The bodies of the solid engines as the step found them.
    if (Model_AnyEngineLoaded()) Journal_EngineGoTo(0);
    g_journal.asideImages = std::move(after);
    g_journal.deferredPageCount = g_journal.rolledBackPages;
    if (!g_journal.asideImages.empty() || g_db.pageCount > g_journal.rolledBackPages) Journal_FoldAside();
    g_journal.asideImages.clear();
    Journal_SetStamp(stamp - 1);
    // What the command changes from here on opens a step as any command's first change does.
    Journal_DeferStep(g_journal.keptTitle);
    return true;
}

bool Journal_WriteHeader(JournalFile* f, const char* title)
{
    const std::vector<uint8_t> image = Journal_HeadImage(title);
    return JFile_Append(f, image.data(), (int64_t)image.size());
}

bool Journal_BeginCommand(int32_t id, const char* title)
{
    g_journal.rolledBackAt = -1;
    g_journal.engineFresh = false;
    if (g_journal.deferred) Journal_EndDeferred();
    if (g_journal.levels == 0 && !g_journal.sandbox) return true;
    if (id == 1001 || id == 1002 || id == 1003 || id == 1004 || id == 1025 || (id >= 1041 && id <= 1049)) {
        Journal_Reset(true);
        return true;
    }
    if (id == 804 || id == 950 || id == 1006 || id == 1007 || id == 1008 || id == 1018 || id == 1019 || id == 1023 ||
        id == 1024 || id == 2021 || id == 2022 || id == 2025) {
        Journal_Reset(false);
        return true;
    }
    if (id == 2100 || id == 2101 || id == 2102 || id == 2105 || id == 2107 || id == 2108 || id == 2109) return true;
    if (id == 1101) {
        Journal_SyncEngines(Journal_CurrentStamp(), true, false);
        return true;
    }
    if (id == 1102) {
        Journal_SyncEngines(Journal_CurrentStamp(), false, true);
        return true;
    }
    if (Journal_CurrentStamp() >= JOURNAL_STAMP_MAX) {
        Journal_Reset(true);  // the stamps are used up: the command runs unjournalled
        return true;
    }
    // The step opens at the command's first change: a command that changes nothing in the model
    // (a view, a picture, a list, the messages saved) leaves no step for Undo to take back, and
    // leaves Redo as it was. A loaded solid engine is checkpointed at once, before the command
    // changes any body; the checkpoint holds the bodies as the step before left them, as the one
    // it may replace does.
    Journal_DeferStep(title);
    if (Model_AnyEngineLoaded()) {
        const bool skip = g_journal.engineSkip;
        Journal_SyncEngines(Journal_CurrentStamp(), false, false);
        g_journal.deferredEnginesKept = true;
        g_journal.keptEngineSkip = skip;
    }
    return true;
}

bool Journal_FlushPages()
{
    if (g_journal.bufferCount == 0) return true;
    bool ok = JFile_Append(&g_journal.file, g_journal.buffer, (int64_t)g_journal.bufferCount * DB_PAGE_SIZE);
    g_journal.bufferCount = 0;
    if (!ok) {
        // This command cannot be undone, and the older levels would undo onto a state they do
        // not describe: none is left.
        JFile_Close(&g_journal.file);
        g_journal.open = false;
        g_journal.available = 0;
        g_journal.redoCount = 0;
        DeleteSpareFile();
        g_journal.keep = false;
    }
    return ok;
}

bool Journal_SavePage(int32_t block, int32_t slot, int32_t newType)
{
    DbPageHeader* h = Db_PageHdr(block, slot);
    if (g_journal.rolledBackAt >= 0 && Journal_IsModelType(newType >= 0 ? newType : h->type))
        g_journal.changedSinceRollBack = true;
    const int32_t stamp = Journal_CurrentStamp();
    if (h->journalStamp == stamp) return true;
    if (g_journal.deferred) {
        // A page of other records is kept aside: it joins the step if the model changes later.
        if (!Journal_IsModelType(newType >= 0 ? newType : h->type) &&
            g_journal.asideImages.size() < JOURNAL_ASIDE_PAGES * DB_PAGE_SIZE) {
            const uint8_t* image = (const uint8_t*)h;
            g_journal.asideImages.insert(g_journal.asideImages.end(), image, image + DB_PAGE_SIZE);
            h->journalStamp = stamp;
            return true;
        }
        Journal_StartDeferred();
    }
    if (Journal_Journalling() && g_journal.open && g_journal.file.fd != SYS_INVALID_HANDLE) {
        if (g_journal.bufferCount >= g_journal.bufferPages && !Journal_FlushPages()) return false;
        memcpy(g_journal.buffer + (size_t)g_journal.bufferCount * DB_PAGE_SIZE, h, DB_PAGE_SIZE);
        g_journal.bufferCount++;
    }
    h->journalStamp = stamp;
    return true;
}

void Journal_Close()
{
    Journal_DiscardRolledBack();
    if (g_journal.deferred) Journal_EndDeferred();
    if (Journal_Journalling() && g_journal.open && g_journal.file.fd != SYS_INVALID_HANDLE) {
        bool ok = Journal_FlushPages();
        JFile_Close(&g_journal.file);
        if (ok && g_journal.available < g_journal.levels) g_journal.available++;
        g_journal.redoKeptPages.clear();  // no redo is left to keep pages for
    }
    DeleteSpareFile();
    g_journal.keep = false;
    JFile_Close(&g_journal.file);
    g_journal.bufferCount = 0;
    g_journal.open = false;
}

void Journal_Reset(bool deleteFiles)
{
    Journal_ForgetDeferred();
    g_journal.redoKeptPages.clear();
    DeleteSpareFile();
    g_journal.keep = false;
    if (deleteFiles) {
        JFile_Close(&g_journal.file);
        if (g_journal.stem[0]) DeleteSlotFiles();
    }
    JFile_Close(&g_journal.file);
    g_journal.bufferCount = 0;
    g_journal.open = false;
    g_journal.available = 0;
    g_journal.redoCount = 0;
}

void Journal_Shutdown()
{
    Journal_Reset(true);
    if (g_journal.lockFd != SYS_INVALID_HANDLE) {
        char lock[FILE_MAX_PATH + 8];
        snprintf(lock, sizeof lock, "%s.{L", g_journal.stem);
        Sys_DeleteFile(lock);  // deleted while held, so no other session takes it half-released
        Sys_CloseFile(g_journal.lockFd);
        g_journal.lockFd = SYS_INVALID_HANDLE;
    }
    g_journal.stem[0] = 0;
}

namespace {

struct JournalFolderScan {
    std::vector<std::string> names;
};

void CollectJournalName(const char* name, void* context) { static_cast<JournalFolderScan*>(context)->names.push_back(name); }

// "<stem>.{U3", "<stem>.}R3", "<stem>.{12", "<stem>.}12": a slot file of stem.
bool IsSlotFileOf(const std::string& name, const std::string& stem)
{
    if (name.size() < stem.size() + 3 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') return false;
    const char brace = name[stem.size() + 1];
    if (brace != '{' && brace != '}') return false;
    size_t digits = stem.size() + 2;
    if (name[digits] == (brace == '{' ? 'U' : 'R')) ++digits;
    return digits < name.size() && name.find_first_not_of("0123456789", digits) == std::string::npos;
}

}  // namespace

void Journal_RemoveEndedSessions()
{
    char folder[FILE_MAX_PATH];
    const CoreSettings& pref = Core_Settings();
    if (pref.DiskUndo[0]) snprintf(folder, sizeof folder, "%s", pref.DiskUndo);
    else if (!Model_TempFolder(folder, sizeof folder)) return;
    JournalFolderScan scan;
    if (!Sys_ListFolder(folder, CollectJournalName, &scan)) return;
    for (const std::string& name : scan.names) {
        if (name.size() < 4 || name.compare(name.size() - 3, 3, ".{L") != 0) continue;
        const std::string stem = name.substr(0, name.size() - 3);
        if (g_journal.stem[0] && std::string(folder) + "/" + stem == g_journal.stem) continue;  // this session's
        const std::string lock = std::string(folder) + "/" + name;
        if (Sys_PathKind(lock.c_str()) != SYS_KIND_REGULAR) continue;
        // Held while its files go, as a session that takes this stem would hold it: no session
        // can start on the stem half removed.
        int32_t err = 0;
        const int32_t fd = Sys_OpenFile(lock.c_str(), SYS_OPEN_READ, SYS_SHARE_NONE, true, &err);
        if (fd == SYS_INVALID_HANDLE) continue;  // a running session's, or not ours to open
        for (const std::string& other : scan.names)
            if (IsSlotFileOf(other, stem)) Sys_DeleteFile((std::string(folder) + "/" + other).c_str());
        Sys_DeleteFile(lock.c_str());
        Sys_CloseFile(fd);
    }
}

void Journal_ResetState()
{
    JFile_Close(&g_journal.file);
    if (g_journal.lockFd != SYS_INVALID_HANDLE) Sys_CloseFile(g_journal.lockFd);
    free(g_journal.buffer);
    g_journal = JournalState{};
    g_journal.file.fd = SYS_INVALID_HANDLE;
    g_journal.lockFd = SYS_INVALID_HANDLE;
}

// ---------------------------------------------------------------- solid engines

void Journal_SyncEngines(int32_t stamp, bool isUndo, bool isRedo)
{
    const int32_t slots = g_journal.levels + 1;
    int32_t slot;
    if (isUndo) {
        if (g_journal.redoCount != 0) return;
        slot = (stamp + 1) % slots;
    } else if (isRedo) {
        if (g_journal.redoCount == 1) g_journal.engineSkip = true;
        return;
    } else {
        if (g_journal.engineSkip) {
            g_journal.engineSkip = false;
            return;
        }
        slot = stamp % slots;
    }
    if (g_journal.checkpoint && !g_journal.checkpoint(slot, slots)) Journal_Reset(true);
}

void Journal_EngineGoTo(int32_t direction)
{
    if (!g_journal.goTo) return;
    const int32_t slots = g_journal.levels + 1;
    const int32_t stamp = Journal_CurrentStamp();
    g_journal.goTo(stamp % slots, (stamp + 1) % slots, (stamp + 2) % slots, direction);
}
