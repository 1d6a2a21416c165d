// zub_File*: thin layers over the file commands of the model, the interfaces, the program files,
// the script engine and the picture export. A results read that fails leaves the output store as
// it was before it.
#include "automation/zub_file_cmds.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/basic_script.h"
#include "automation/zub_truth.h"
#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_messages.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "input/file_dialog.h"
#include "input/program_file.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/lsdyna/lsd_results.h"
#include "interfaces/lsdyna/lsdyna_writer.h"
#include "interfaces/marc/marc_writer.h"
#include "interfaces/nastran/nas_f06.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nastran_writer.h"
#include "interfaces/nastran/cmd/nas_write_cmd.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/win/win.h"
#include "results/output_read_undo.h"
#include "views/pic_export.h"
#include "views/view_windows.h"

namespace {

// A file or command text longer than this is refused rather than cut into another name.
constexpr size_t ZUB_FILE_PATH_CHARS = 159;
// "Aborting Translation. Last line read was: %s": a deck read that stopped before its end.
constexpr int32_t ZUB_MSG_DECK_READ_ABORTED = 10362;

ZubFileHooks s_hooks{};

// Copies a path argument into buf (FILE_MAX_PATH bytes); false when empty or too long, the call
// refused with that cause.
bool TakePath(const char* text, char* buf)
{
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    if (n == 0 || n > ZUB_FILE_PATH_CHARS) {
        if (n == 0) Api_RefuseWith("no file name given");
        else Api_RefuseWith("a file name longer than %d characters", static_cast<int>(ZUB_FILE_PATH_CHARS));
        return false;
    }
    std::memcpy(buf, text, n + 1);
    return true;
}

// A name made a full path, the call refused when it cannot be.
bool TakeFullPath(const char* text, char* buf)
{
    if (!TakePath(text, buf)) return false;
    if (File_FullPath(buf)) return true;
    Api_RefuseWith("the name %s makes no path", text);
    return false;
}

// A file to be read: as named, along PATH or in the program folder. A folder, FIFO or device found
// so is refused by its kind (a FIFO would block the reader's open); one not found refuses the call.
bool FindInput(const char* text, char* found)
{
    char name[FILE_MAX_PATH];
    if (!TakePath(text, name)) return false;
    if (!File_FindOnPath(name, found) || found[0] == '\0') {
        Api_RefuseWith("%s not found", name);
        return false;
    }
    char why[64];
    if (File_CheckInput(found, why, sizeof why)) return true;
    Msg_Print(MSGF_ERROR, MSG_CANNOT_OPEN_FILE, found, why);
    return false;
}


// A NASTRAN dialect code the interface does not take.
const char* RefuseDialect(int32_t code)
{
    Api_RefuseWith("%ld is no NASTRAN dialect code", static_cast<long>(code));
    return nullptr;
}

// A record held out of the model while it is saved.
struct HeldRecord {
    int32_t type, set, id;
    std::vector<uint8_t> bytes;
};

// Takes every record of one set of a type out of the model into held.
void HoldSet(int32_t type, int32_t set, std::vector<HeldRecord>* held)
{
    const int32_t size = Db_RecordSize(type);
    if (size <= 0) return;
    std::vector<int32_t> ids;
    for (int32_t id : Db_Ids(type, set)) ids.push_back(id);
    if (ids.empty()) return;
    for (int32_t id : ids) {
        HeldRecord h{type, set, id, std::vector<uint8_t>(static_cast<size_t>(size))};
        if (Db_ReadBytes(type, id, h.bytes.data(), size, set)) held->push_back(std::move(h));
    }
    Db_DeleteSet(type, set);
}

void HoldAllSets(int32_t type, std::vector<HeldRecord>* held)
{
    std::vector<int32_t> sets;
    for (int32_t set = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 0); set >= 0 && set <= ID_MAX;
         set = Db_NextSet(0, type, DB_SEEK_NEXT, set))
        sets.push_back(set);
    for (int32_t set : sets) HoldSet(type, set, held);
}

// The question a save asks when the disk looks too small. A script has nobody to answer it: its
// save tries (the old file is replaced only by a whole new one, so nothing is lost), and a write
// that fails says why, as the menu's does once the question is answered Yes. Every other
// question goes where it went.
ModelAskHook s_saveAskBefore = nullptr;
int32_t ScriptSaveAsk(int32_t buttons, int32_t msgId, const char* text)
{
    if (msgId == MSG_ASK_SAVE_NO_ROOM) return MODEL_ANSWER_YES;
    return s_saveAskBefore != nullptr ? s_saveAskBefore(buttons, msgId, text) : MODEL_ANSWER_NO;
}

// A script's save writes the model as the program's own commands leave it: without the script's
// lists, the ID lists and the scratch sets, which live only while something runs. They are held
// out for the save and put back, so the script goes on with them. Save As names the new file
// (null: the model's own); a save that fails says why, as the menu's does.
bool SaveWithoutScratch(const char* asPath)
{
    if (!Model_IsOpen()) {
        Api_RefuseWith("the model open is no model of the program's (a tool's): it is saved by the tool");
        return false;
    }
    std::vector<HeldRecord> held;
    HoldAllSets(DBT_SCRIPT_LIST, &held);
    HoldAllSets(DBT_ID_BITS, &held);
    for (int32_t type = 0; type <= DBT_LAST_REGISTERED; ++type) {
        if (type == DBT_CHANGE_LOG || type == DBT_SCRIPT_LIST || type == DBT_ID_BITS) continue;
        for (int32_t set = SET_SCRATCH_FIRST; set <= ID_MAX; ++set) HoldSet(type, set, &held);
    }
    s_saveAskBefore = Model_AskHookInstalled();
    Model_SetAskHook(ScriptSaveAsk);
    const bool saved = asPath ? Model_SaveAs(asPath, false) : Model_Save(false);
    Model_SetAskHook(s_saveAskBefore);
    for (const HeldRecord& h : held)
        Db_WriteBytes(h.type, h.id, h.bytes.data(), static_cast<int32_t>(h.bytes.size()), h.set);
    return saved;
}

const char* Save(BasArg*, double* r)
{
    *r = Api_ModelOpen() && SaveWithoutScratch(nullptr) ? YES : NO;
    return nullptr;
}

const char* SaveAs(BasArg* a, double* r)
{
    char path[FILE_MAX_PATH];
    *r = NO;
    if (!Api_ModelOpen() || !TakeFullPath(a[0].text, path)) return nullptr;
    *r = SaveWithoutScratch(path) ? YES : NO;
    return nullptr;
}

const char* New(BasArg*, double* r)
{
    *r = NO;
    if (!s_hooks.closeModel || !s_hooks.initNewModel) return nullptr;
    Db_SetModified(false);
    if (!s_hooks.closeModel(false)) return nullptr;
    Model_SetTitle("", false);
    if (s_hooks.initNewModel()) {
        *r = YES;
        return nullptr;
    }
    Shell_SetCommandRunning(false);
    if (HWND main = Shell_MainWindow()) Win_PostMessage(main, WM_CLOSE, 0, 0);
    return nullptr;
}

const char* Exit(BasArg*, double* r)
{
    Db_SetModified(false);
    if (HWND main = Shell_MainWindow()) Win_PostMessage(main, WM_CLOSE, 0, 0);
    *r = YES;
    return nullptr;
}

const char* NeutralWrite(BasArg* a, double* r)
{
    char path[FILE_MAX_PATH];
    *r = NO;
    if (!Api_ModelOpen() || !TakeFullPath(a[0].text, path)) return nullptr;
    *r = Neu_Write(0, PROG_NEUTRAL, nullptr, true, path) ? YES : NO;
    return nullptr;
}

const char* NeutralRead(BasArg* a, double* r)
{
    char found[FILE_MAX_PATH];
    *r = NO;
    if (!Api_ModelOpen() || !FindInput(a[0].text, found)) return nullptr;
    *r = Out_ReadAsOneChange([&] { return Neu_Read(found, false, PROG_NEUTRAL, true); }) ? YES : NO;
    return nullptr;
}

const char* NastranRead(BasArg* a, double* r)
{
    char found[FILE_MAX_PATH];
    const int32_t code = Zub_NastranDialect(a[1].l);
    *r = NO;
    if (code < 0) return RefuseDialect(a[1].l);
    if (!Api_ModelOpen() || !FindInput(a[0].text, found)) return nullptr;
    // The deck reader tells no outcome: a deck that changed nothing in the model (a text of
    // another kind) was not read.
    // A read that stopped before the end of its deck ("Aborting Translation") did not read it,
    // whatever it took before it stopped.
    const bool modifiedBefore = Db_IsModified();
    const int32_t errors = Msg_ErrorsPrinted();
    Db_SetModified(false);
    Nas_ReadBulk(code, found);
    const bool changed = Db_IsModified();
    if (modifiedBefore) Db_SetModified(true);
    *r = changed && Msg_LastErrorOf(ZUB_MSG_DECK_READ_ABORTED) <= errors ? YES : NO;
    return nullptr;
}

const char* NastranPost(BasArg* a, double* r)
{
    char found[FILE_MAX_PATH];
    const int32_t code = Zub_NastranDialect(a[1].l);
    *r = NO;
    if (code < 0) return RefuseDialect(a[1].l);
    if (!Api_ModelOpen() || !FindInput(a[0].text, found)) return nullptr;
    uint8_t unattended = 1;
    *r = Out_ReadAsOneChange([&] { return Nas_ReadF06(&unattended, code, found); }) ? YES : NO;
    return nullptr;
}

// The interactive deck writers: -1 only for a deck written to its end (not when cancelled).
const char* NastranWrite(BasArg* a, double* r)
{
    const int32_t code = Zub_NastranDialect(a[0].l);
    *r = NO;
    if (code < 0) return RefuseDialect(a[0].l);
    if (!Api_ModelOpen()) return nullptr;
    uint8_t changed = 0, handed = 0;
    Nas_WriteModel(a[1].l, code, &changed, false, &handed);
    *r = Nas_LastDeckComplete() ? YES : NO;
    return nullptr;
}

const char* AbaqusRead(BasArg* a, double* r, bool modelMode)
{
    char found[FILE_MAX_PATH];
    *r = NO;
    if (!Api_ModelOpen() || !FindInput(a[0].text, found)) return nullptr;
    *r = Out_ReadAsOneChange([&] { return Abq_ReadResults(true, found, modelMode); }) ? YES : NO;
    return nullptr;
}
const char* AbaqusModel(BasArg* a, double* r) { return AbaqusRead(a, r, true); }
const char* AbaqusPost(BasArg* a, double* r) { return AbaqusRead(a, r, false); }

// An LS-DYNA database found along the search path: the model alone, or the model (when the model
// is empty) and every state with the dialog's default switches, as a script runs unattended.
const char* DynaRead(BasArg* a, double* r, bool modelOnly)
{
    char found[FILE_MAX_PATH];
    *r = NO;
    if (!Api_ModelOpen() || !FindInput(a[0].text, found)) return nullptr;
    DynaResultsChoices choices{};
    Dyna_DefaultChoices(&choices);
    Dyna_PresetChoices(&choices);
    *r = Out_ReadAsOneChange([&] { return Dyna_ReadResults(0, found, modelOnly) != 0; }) ? YES : NO;
    Dyna_PresetChoices(nullptr);
    return nullptr;
}
const char* DynaModel(BasArg* a, double* r) { return DynaRead(a, r, true); }
const char* DynaPost(BasArg* a, double* r) { return DynaRead(a, r, false); }

const char* AbaqusWrite(BasArg* a, double* r)
{
    *r = NO;
    if (!Api_ModelOpen()) return nullptr;
    uint8_t changed = 0;
    Abq_WriteDeck(a[0].l, &changed, 0);
    *r = Abq_LastDeckComplete() ? YES : NO;
    return nullptr;
}

const char* AnsysWrite(BasArg* a, double* r)
{
    *r = NO;
    if (!Api_ModelOpen()) return nullptr;
    uint8_t changed = 0;
    Ans_WriteDeck(0, a[0].l, &changed, 0);
    *r = Ans_LastDeckComplete() ? YES : NO;
    return nullptr;
}

const char* DynaWrite(BasArg* a, double* r)
{
    *r = NO;
    if (!Api_ModelOpen()) return nullptr;
    uint8_t changed = 0;
    Dyna_WriteDeck(a[0].l, &changed, 0);
    *r = Dyna_LastDeckComplete() ? YES : NO;
    return nullptr;
}

const char* MarcWrite(BasArg* a, double* r)
{
    *r = NO;
    if (!Api_ModelOpen()) return nullptr;
    uint8_t changed = 0;
    Marc_WriteDeck(a[0].l, &changed, 0);
    *r = Marc_LastDeckComplete() ? YES : NO;
    return nullptr;
}

const char* ProgramRun(BasArg* a, double* r)
{
    char found[FILE_MAX_PATH];
    *r = NO;
    if (!FindInput(a[0].text, found)) return nullptr;
    *r = Prg_RunCommand(Shell_MainWindow(), found) ? YES : NO;
    return nullptr;
}

const char* ScriptRun(BasArg* a, double* r)
{
    char found[FILE_MAX_PATH];
    *r = NO;
    if (!FindInput(a[0].text, found)) return nullptr;
    *r = Basic_RunScript(found) == 0 ? YES : NO;
    return nullptr;
}

// The program is started from an argument vector, never through a shell: its own path first, then
// the words of the command line.
const char* ExecWait(BasArg* a, double* r)
{
    char name[FILE_MAX_PATH], found[FILE_MAX_PATH];
    *r = NO;
    if (!TakePath(a[0].text, name)) return nullptr;
    if (!File_FindOnPath(name, found) || found[0] == '\0') {
        Api_RefuseWith("program %s not found", name);
        return nullptr;
    }
    if (a[1].text && std::strlen(a[1].text) > ZUB_FILE_PATH_CHARS) {
        Api_RefuseWith("a command line longer than %d characters", static_cast<int>(ZUB_FILE_PATH_CHARS));
        return nullptr;
    }
    std::vector<std::string> words;
    if (!Zub_SplitCommandLine(a[1].text ? a[1].text : "", &words)) {
        Api_RefuseWith("a quote of the command line is not closed");
        return nullptr;
    }
    std::vector<const char*> argv;
    argv.push_back(found);
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    int32_t exitCode = 0;
    *r = File_RunProgram(argv.data(), FILE_RUN_WAIT, nullptr, &exitCode) ? YES : NO;
    return nullptr;
}

const char* FileFindFile(BasArg* a, double* r)
{
    char path[FILE_MAX_PATH] = "*.";
    *r = NO;
    if (!Dlg_ChooseFile(Shell_MainWindow(), path, "*.", 0, 0, STR_ALL_FILES, DLG_FILE_OPEN, nullptr, nullptr))
        return nullptr;
    *a[0].str = path;
    *r = YES;
    return nullptr;
}

const char* PictSave(BasArg* a, double* r)
{
    char path[FILE_MAX_PATH];
    *r = NO;
    if (!TakeFullPath(a[0].text, path)) return nullptr;
    const HWND view = View_ActiveWindow();
    if (a[1].l < 1 || a[1].l > 4) {
        Api_RefuseWith("%ld is no picture kind (1 to 4)", static_cast<long>(a[1].l));
        return nullptr;
    }
    if (view == 0) {
        Api_RefuseWith("no view window is open");
        return nullptr;
    }
    *r = Pic_SaveViewPicture(view, path, a[1].l) ? YES : NO;
    return nullptr;
}

const char* LibrarySetting(BasArg* a, double* r, int32_t which)
{
    char path[FILE_MAX_PATH];
    *r = NO;
    if (!s_hooks.writeLibrarySetting || !TakePath(a[0].text, path)) return nullptr;
    *r = s_hooks.writeLibrarySetting(which, path) ? YES : NO;
    return nullptr;
}
const char* PrefMenu(BasArg* a, double* r) { return LibrarySetting(a, r, 0); }
const char* PrefMatlDef(BasArg* a, double* r) { return LibrarySetting(a, r, 1); }

}  // namespace

void Zub_SetFileHooks(const ZubFileHooks& hooks) { s_hooks = hooks; }

int32_t Zub_NastranDialect(int32_t code)
{
    switch (code) {
    case 4: return PROG_KZW_NASTRAN;
    case 11: return PROG_ZYT_NASTRAN;
    case 13: return PROG_VYR_NASTRAN;
    case 14: return PROG_COSMIC_NASTRAN;
    case 22: return PROG_ME_NASTRAN;
    case 26: return PROG_JEL_NASTRAN;
    case 31: return PROG_NE_NASTRAN;
    default: return -1;
    }
}

bool Zub_SplitCommandLine(const char* line, std::vector<std::string>* out)
{
    out->clear();
    std::string word;
    bool inWord = false, quoted = false;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            inWord = true;  // "" is an empty argument
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) out->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) out->push_back(word);
    return true;
}

void Zub_InstallFile()
{
    Api_SetHandler("FileSave", Save);
    Api_SetHandler("FileSaveAs", SaveAs);
    Api_SetHandler("FileNew", New);
    Api_SetHandler("FileExit", Exit);
    Api_SetHandler("FileNeutralWrite", NeutralWrite);
    Api_SetHandler("FileNeutralRead", NeutralRead);
    Api_SetHandler("FileNastranRead", NastranRead);
    Api_SetHandler("FileNastranPost", NastranPost);
    Api_SetHandler("FileNastranWrite", NastranWrite);
    Api_SetHandler("FileAbaqusRead", AbaqusModel);
    Api_SetHandler("FileAbaqusPost", AbaqusPost);
    Api_SetHandler("FileAbaqusWrite", AbaqusWrite);
    Api_SetHandler("FileAnsysWrite", AnsysWrite);
    Api_SetHandler("FileDynaRead", DynaModel);
    Api_SetHandler("FileDynaPost", DynaPost);
    Api_SetHandler("FileDynaWrite", DynaWrite);
    Api_SetHandler("FileMarcWrite", MarcWrite);
    Api_SetHandler("FileProgramRun", ProgramRun);
    Api_SetHandler("FileScriptRun", ScriptRun);
    Api_SetHandler("FileExecWait", ExecWait);
    Api_SetHandler("FileFindFile", FileFindFile);
    Api_SetHandler("FilePictSave", PictSave);
    Api_SetHandler("FilePrefMenu", PrefMenu);
    Api_SetHandler("FilePrefMatlDef", PrefMatlDef);
}
