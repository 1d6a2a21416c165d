// The model file's life: opening a model through a scratch copy, saving the scratch copy back over
// the model file (beside it first, then renamed over it), closing, the window title, the model file
// dialog and the recognition and conversion of older versions. Owns the current model's names and
// the ReadOnlyModel mode flag.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- the current model ----
// Opens the model named by the model file name (Model_SetTitle), or a new one when the name is empty;
// for a new model the caller first sets the header to a new model's values.
bool Model_Open();
bool Model_Save(bool quiet);
// Save As: path becomes the model's file name and receives the whole model, changed or not (a save
// to the model's own file writes only a changed model). A model worked on in place stays open in
// its own file and the new file holds a copy. On failure the model keeps its name.
bool Model_SaveAs(const char* path, bool quiet);
// False only when a save that was asked for failed; the model then stays open.
bool Model_CloseFile(bool saveFirst);
bool Model_IsOpen();
bool Model_ScratchInUse();
const char* Model_FileName();     // "" for an untitled model
const char* Model_ScratchName();  // the file the database works in

// Writes the scratch storage to path: into a new file beside it, renamed over path only when the
// whole copy succeeded, so the file saved before is never lost to a failed save.
bool Db_CopyToFile(const char* path, bool quiet);
// Whether to go on with a save to path: asks when the disk seems too small.
bool Db_CheckDiskSpace(const char* path, bool quiet);

// ---- title and file dialog ----
void Model_SetTitle(const char* path, bool addToRecent);
void Model_FormatTitle(char* out, size_t outSize, const char* name);
const char* Model_WindowTitle();  // the title last set
// The model file a name finds, as the program opens a model its user names: a path that exists is
// taken as it is; else a name without an extension is taken with ".mod", and the extension is
// matched whatever its case ("rod" finds rod.mod or rod.MOD). Returns found (a buffer of
// FILE_MAX_PATH bytes) holding that file, or given itself when none is found or it is too long.
const char* Model_FindNamed(const char* given, char* found);
// Chooses a model file: true and the path (FILE_MAX_PATH bytes) when one was chosen.
bool Model_ChooseFile(char* path, int32_t* filterOut, int32_t titleId, bool mustExist, bool extraOption);

// ---- older versions ----
// The version a model file says it is; 0 when it says none. A file that begins as a compound file
// but cannot be opened as one (cut short, or damaged) has no version: it is no older model.
double Model_ReadFileVersion(const char* path);
// The storage layer's reason (a CFB_E_* code) why a file that begins as a compound file cannot be
// opened as a model (CFB_E_CORRUPT when it opens but holds no model storage with its version);
// CFB_OK for a model file that opens, or a file that does not begin as a compound file; a file of
// fewer than 8 bytes (too short to begin as any model) is CFB_E_CORRUPT.
int32_t Model_CompoundFileError(const char* path);
// True when path begins as a compound file but is shorter than its own allocation table says (cut
// short) or its storage layer finds it damaged: every open of a model refuses it by name, as
// reading zeros for its missing sectors would make a model of what is not there.
bool Model_IsCutShort(const char* path);
// Above 7.09999999 the model opens as it is; 4.4 up to 7.1 is converted (on success the model path is
// emptied and the neutral path names the file to read); a compound file that cannot be opened is
// named cut or damaged with the storage layer's reason; anything else empties both with 10299.
void Model_CheckVersion(char* path, char* neutralPath);
bool Model_ConvertOldVersion(const char* path, char* neutralPath, double version);

// ---- ReadOnlyModel: option -R, or after a fatal write failure of the scratch file ----
// The model is worked on through a scratch copy and never saved over its file.
bool Model_IsReadOnly();
void Model_SetReadOnly(bool on);

// The TEMP folder: the variable TEMP, else TMPDIR, else /tmp.
bool Model_TempFolder(char* out, size_t outSize);
// Removes what sessions that no longer run left behind: the save files "MODEL.<process>.sav" beside
// the model file (when one is named), the scratch files whose owner mark "SCRATCH.<process>.own"
// names a process that has ended, in the scratch folders, and the half-made copies of a model or
// scratch file moving to larger sectors, "MODEL.<process>.grow" and "SCRATCH.<process>.grow". Only files of those name patterns, of
// provably ended processes and held by nobody are removed. In the working folder, whatever model
// is named, the half-made saves "ANY.mod.<process>.sav" (empty or begun as a model file) and the
// temporary outputs of ended processes (core/util/file_output.h) go too. Model_Open calls it first.
void Model_RemoveLeftovers(const char* model);
// What ended processes left in FOLDER alone: half-made saves of any model name, the temporary
// outputs of killed writes and the models a killed converter left half made beside its output
// ("NAME~<process>.mod", empty or begun as a model file) with its neutral file place while empty
// ("NAME~<process>.neu"). Every separate program calls it on its working folder as it starts.
void Model_RemoveLeftoversIn(const char* folder);
// True when the file at path can only be a model a run was still writing: a regular file of this
// user that is empty, or begins as a model file does but does not open as a whole one (cut or
// damaged). A whole model is never taken for one, whatever its name, nor the model that is open.
bool Model_IsModelUnderWay(const char* path);
// The owner mark of a scratch file another program makes (the converters' scratch copies): made
// right after the scratch file, removed right after it.
void Model_MarkScratch(const char* scratch);
void Model_UnmarkScratch(const char* scratch);

// ---- hooks of the dialog layer (built later); without them no one answers ----
enum : int32_t { MODEL_ANSWER_CANCEL = 2, MODEL_ANSWER_YES = 6, MODEL_ANSWER_NO = 7 };
enum : int32_t { MODEL_ASK_YESNO = 4, MODEL_ASK_YESNOCANCEL = 3 };
// Asks the question text (already formatted); answers MODEL_ANSWER_*.
typedef int32_t (*ModelAskHook)(int32_t buttons, int32_t msgId, const char* text);
typedef bool (*ModelChooseFileHook)(char* path, int32_t* filterOut, int32_t titleId, int32_t filterListId,
                                    int32_t options);
typedef void (*ModelWindowTitleHook)(const char* title);
void Model_SetAskHook(ModelAskHook ask);
ModelAskHook Model_AskHookInstalled();  // the hook Model_SetAskHook installed, or null
void Model_SetChooseFileHook(ModelChooseFileHook choose);
void Model_SetWindowTitleHook(ModelWindowTitleHook setTitle);
// Formats string msgId with the arguments and asks it (Yes/No questions without an answer give No).
int32_t Model_Ask(int32_t buttons, int32_t msgId, ...);

// Tests: closes any model without saving, resets the database and every piece of this state.
void Model_Reset();
