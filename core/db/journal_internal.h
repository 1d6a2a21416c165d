// Internals of the undo and redo journal shared by its source files: the one state struct
// (defined in journal.cpp) and the journal file I/O with its test hook.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/journal.h"
#include "core/util/file_util.h"

// An open journal file: a handle of the system file layer and the offset of the next append.
struct JournalFile {
    int32_t fd;
    int64_t pos;
    char path[FILE_MAX_PATH];
};

struct JournalState {
    int32_t levels;       // UndoLevels as an 8-bit count; 0 switches journalling off
    bool open;            // a command's journal is open
    int32_t available;    // undo levels that exist
    int32_t redoCount;    // of those, how many are undone and can be redone
    bool sandbox;         // the after-undo redraw runs: pages are journalled even with 0 levels
    bool engineSkip;      // the next engine checkpoint is skipped once
    JournalFile file;     // the current command's journal (fd -1 when none)
    uint8_t* buffer;      // page images waiting to be written
    int32_t bufferPages;  // capacity in pages (CacheBlocksPerPage)
    int32_t bufferCount;
    char stem[FILE_MAX_PATH];  // folder and base name of this session's journal files, "" until chosen
    int32_t lockFd;            // holds the stem's lock file while the model is open
    JournalPaintHook paint;
    JournalCheckpointHook checkpoint;
    JournalGoToHook goTo;
    JournalIoHook ioHook;
    bool deferred;                    // a deferred step waits for its first change
    int32_t rolledBackAt = -1;        // the change number when the running command was rolled back, or -1
    int32_t deferredChangeNumber;     // the change number when it began
    std::vector<uint8_t> deferredHead;  // its journal header: the model as it was then
    bool deferredModelChange;           // model data changed under it: it becomes a step
    int32_t deferredPageCount;          // the directory's pages when it began
    bool deferredEnginesKept;           // the solid engines were checkpointed as it began
    bool engineFresh;                   // the running command started a solid engine, which marked every slot
    std::vector<uint8_t> asideImages;   // first images of the other pages it changed, in order
    // The open step as its command began: the counters, the title and whether the older file of
    // its slot was set aside, kept so that a step the command rolled back can go as if it had never
    // opened (Journal_DiscardRolledBack).
    bool keep;                     // the open step can be discarded
    int32_t keptAvailable;
    int32_t keptRedoCount;
    bool keptEngineSkip;
    bool keptRedoLost;             // a page Redo needs could not be kept: Redo goes with the step
    bool keptFile;                 // the slot's older undo file was renamed to the spare slot
    char keptTitle[JOURNAL_TITLE_BYTES];
    int64_t rolledBackPos;         // the journal file's end when the command was rolled back
    bool changedSinceRollBack;     // model data changed after the rollback: the step stays
    std::vector<int32_t> redoKeptPages;  // sorted: pages past the directory's end whose images a redo file took
    int32_t rolledBackPages;       // the directory's pages then
};

extern JournalState g_journal;

bool Journal_Journalling();
int32_t Journal_CurrentStamp();
void Journal_SetStamp(int32_t stamp);
// File I/O that the test hook can fail. Create empties or makes the file, exclusively held.
bool JFile_Create(JournalFile* f, const char* path);
bool JFile_OpenRead(JournalFile* f, const char* path);
bool JFile_OpenUpdate(JournalFile* f, const char* path);  // an existing file, appended to at its end
void JFile_Close(JournalFile* f);
bool JFile_Append(JournalFile* f, const void* buf, int64_t len);
bool JFile_WriteAt(JournalFile* f, int64_t offset, const void* buf, int64_t len);
int64_t JFile_ReadAt(JournalFile* f, int64_t offset, void* buf, int64_t len);  // bytes read, -1 on error
// Writes the current directory and model header as a journal header with the title.
bool Journal_WriteHeader(JournalFile* f, const char* title);
// Applies a journal: its page images go into "DBData" (the replaced images into reverse when given),
// then its directory and header replace the current ones. On any failure every page is put back
// and the directory is left as it was; false.
bool Journal_ApplyFile(bool writeReverse, JournalFile* journal, JournalFile* reverse);
void Journal_SyncEngines(int32_t stamp, bool isUndo, bool isRedo);
// A deferred step under which the model changed becomes the open step now (its header and the
// pages kept aside written), as its next saved page would make it; nothing when none is deferred
// or the model did not change.
void Journal_OpenChangedDeferredStep();
void Journal_EngineGoTo(int32_t direction);
// The undone levels that the open step, or the deferred one, must keep its new pages from: a step
// that may yet be discarded keeps Redo as a deferred one does.
int32_t Journal_RedoToKeep();
// Told as the change log is cleared (its numbers start again at 0): a command rolled back with
// nothing changed since stays rolled back.
void Journal_NoteChangeLogCleared(bool rolledBack);
// Redo can no longer be kept by the open step (a page it needs was not saved).
void Journal_LoseKeptRedo();
// A command rolled back with nothing changed since: its step goes as if it had never opened (the
// slot's older file back, the undo and redo counts as they were), what the command changed after
// the rollback joins the step before, and a deferred step takes its place, so that a later change
// opens one. False, the step kept, when it cannot go.
bool Journal_DiscardRolledBack();
