// Undo and redo journal: before a command first changes a database page, the page's image is
// appended to that command's journal file, after the directory and model header as they were when
// the command began. Undo puts them back and writes what it replaces into a redo journal.
// Owns the journal files, their lock, the page buffer and the undo and redo counters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/db_format.h"
#include "core/model_header.h"

constexpr int32_t JOURNAL_TITLE_BYTES = 80;
// The highest command stamp: one below the int32 limit, so that the sandboxed redraw's step above
// the current stamp never overflows. Commands begun at it run unjournalled.
constexpr int32_t JOURNAL_STAMP_MAX = INT32_MAX - 1;

// The head of a journal file; the model header, the type table, the set nodes and the page nodes
// follow it, then the page images of 4096 bytes each.
struct JournalHead {
    char title[JOURNAL_TITLE_BYTES];  // command title, NUL-terminated (empty for journals written by undo)
    int32_t dataPages;                // pages in "DBData" when the journal was written
    int32_t typeBytes;                // 1024
    int32_t setBytes;                 // set-node count x 24
    int32_t pageBytes;                // page-node count x 16
    int32_t setCount;
    int32_t pageCount;
};
static_assert(sizeof(JournalHead) == 104);
static_assert(offsetof(JournalHead, dataPages) == 80);
static_assert(offsetof(JournalHead, setCount) == 96);
static_assert(offsetof(JournalHead, pageCount) == 100);
constexpr int64_t JOURNAL_HEADER_BYTES = 104 + MODEL_HEADER_SIZE + DB_TYPE_TABLE_BYTES;  // 5968, then the nodes

// Called when the page cache starts: the stamp restarts at 0 for a new model, the levels come from
// the preference UndoLevels, the counters are cleared and the page buffer is allocated.
bool Journal_Start(bool newModel);
// Before each command that is not exempt (the dispatcher closes the previous journal first).
bool Journal_BeginCommand(int32_t commandId, const char* title);
// A step of work outside a command (a script that a program file runs): it becomes an undo step
// the first time the model changes under it, with the model as it was at this call; work that
// changes nothing leaves the journal as it was, the step before it undoable and the undone
// steps redoable. End it with Journal_EndDeferred.
bool Journal_BeginDeferred(int32_t commandId, const char* title);
// Ends the wait: a change that saved no page (a new page only) still makes the step.
void Journal_EndDeferred();
// Redraw, regenerate, the toolbar zooms and the replay of the previous menu or command add to the
// previous command's undo step.
bool Journal_IsExempt(int32_t commandId);
void Journal_Close();
void Journal_Reset(bool deleteFiles);  // forgets every undo level
// Offers a page to the journal before it is changed; false when its image could not be kept.
// newType: the type of the records about to go on it when it is taken from the free list, else -1.
bool Journal_SavePage(int32_t block, int32_t slot, int32_t newType = -1);
// Whether records of a type are model data that an undo step takes back. The selection lists,
// the scratch lists of a command, the last selections, the views and the tables the pictures are
// drawn from are not: a command that changes only those opens no step of its own (what it changed
// goes back with the step before it) and leaves Redo as it was.
bool Journal_IsModelType(int32_t type);
// Told by the directory when a page of the type joins or leaves it.
void Journal_NoteDirectoryChange(int32_t type);
// Told before the directory takes the pages first .. first + count - 1 past its end: where a step
// that Redo brings back made pages there, their images go into its redo file first, so that a
// command that changes no model data keeps Redo.
void Journal_BeforeNewPages(int32_t first, int32_t count);
// Whether new pages must be taken one at a time, each told to Journal_BeforeNewPages.
bool Journal_WatchesNewPages();
bool Journal_FlushPages();
// Puts the model back as it was when the running command began (its undo step so far applied,
// the step kept, nothing to redo): for a reader that finds its file damaged after it has begun to
// change the model. False, the model as it is, when no command's journal holds the changes
// (journalling off, a sandboxed paint, no change made yet) or the journal cannot be applied.
bool Journal_RollBackCommand();
// True while the running command's step waits for its first change and none came: the command has
// not changed the model, so there is nothing to take back. False when journalling is off (nothing
// is known then) or the command changed the model.
bool Journal_CommandChangedNothing();
// True while the running command's changes have been taken back by Journal_RollBackCommand and
// nothing has changed since: the model is as the command found it.
bool Journal_CommandRolledBack();
bool Journal_Undo();  // Edit Undo (1101)
bool Journal_Redo();  // Edit Redo (1102)
// Whether the journal holds a step to undo (an undoable level) or to redo (an undone one).
bool Journal_CanUndo();
bool Journal_CanRedo();
// The journal file of a slot: the scratch file's name with ".{U<n>" (undo) or ".}R<n>" (redo),
// and from slot 10 on ".{<n>" or ".}<n>", in the DiskUndo folder or the TEMP folder.
bool Journal_FileName(char* out, size_t outSize, bool undo, int32_t slot);
// Writes the page image of a page straight into "DBData", first appending the image it replaces
// to the reverse file (a handle of the system file layer, or -1 for none).
bool Db_CopyPage(int32_t page, const void* image, int32_t reverseFile);
// After an undo or redo the views are painted inside a temporary journal that is applied back,
// so that drawing leaves the model as it was. Nothing happens while no paint hook is set.
void Journal_RedrawSandboxed();

// Counters for the Edit menu and tests.
int32_t Journal_Levels();
int32_t Journal_Available();
int32_t Journal_RedoCount();
bool Journal_IsOpen();
// True while the running or last command holds a step that its end makes undoable: an open one,
// or one waiting for its first change under which the model changed.
bool Journal_StepPending();
// True while a paint after undo or redo runs inside its temporary journal.
bool Journal_Sandboxed();
int32_t Journal_Stamp();

// Ends the journal of the closed model: deletes its files and releases the lock on its names.
void Journal_Shutdown();
// Removes the journals that sessions which ended without closing (a killed run) left in the
// journal folder: every "<stem>.{L" that no process holds goes, with its stem's undo and redo
// files. A lock some session holds keeps its files. Run at every model open.
void Journal_RemoveEndedSessions();

// Hooks of the layers built later. Paint: draws the first graphics window (null: no window open).
// Engines: checkpoint every loaded solid engine (false when one refuses) and send them to a
// checkpoint; null while no solid engine exists.
typedef void (*JournalPaintHook)();
typedef bool (*JournalCheckpointHook)(int32_t slot, int32_t slotCount);
typedef void (*JournalGoToHook)(int32_t back, int32_t here, int32_t ahead, int32_t direction);
void Journal_SetPaintHook(JournalPaintHook paint);
void Journal_SetEngineHooks(JournalCheckpointHook checkpoint, JournalGoToHook goTo);
// A solid engine started under the running command has a roll-back mark of its bodies as they are
// (none) in every slot: the steps before it, which made no body, stay undoable and redoable, and the
// running step's mark is taken. The caller makes the marks.
void Journal_EngineStarted();
// Tests: fails journal file I/O like Cfb_SetIoHook fails compound-file I/O (same arguments).
typedef bool (*JournalIoHook)(int32_t op, const char* path, uint64_t offset, size_t len);
void Journal_SetIoHook(JournalIoHook hook);

void Journal_ResetState();  // tests: back to the start-up state (closes files, deletes nothing)
