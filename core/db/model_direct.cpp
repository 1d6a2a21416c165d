// Create, open, save and close the current model directly in its file.
#include "core/db/model_direct.h"
#include "core/db/model_file.h"

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/db/db_internal.h"
#include "core/db/db_storage_version.h"
#include "core/db/db_write_failure.h"
#include "core/db/journal.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"
#include "core/db/model_hooks.h"

namespace {
struct ModelDirectState {
    bool open;
};
ModelDirectState s_directModel;

void Release()
{
    Db_Shutdown();
    Db_CloseStorage();
    Journal_Shutdown();
    s_directModel.open = false;
}

bool Finish(bool newModel)
{
    if (!Db_Start(newModel)) {
        // A model refused at its open is left as it was: what the open mended in memory (sectors
        // made free, say) is never written back to it.
        if (!newModel && g_db.root) Cfb_LeaveUnwritten(g_db.root);
        Release();
        return false;
    }
    Db_SetDirectIndex(DBT_NODE, SET_MAIN);
    Db_SetDirectIndex(DBT_ELEMENT, SET_MAIN);
    if (!newModel) Db_BuildDirectIndexes();
    Db_SetModified(newModel);
    s_directModel.open = true;
    return true;
}
}  // namespace

bool Db_Start(bool newModel)
{
    if (!newModel && !Db_ReadWriteInfo(true, false)) return false;
    if (!Db_StartCache(newModel)) return false;
    return Db_ReadWriteDirectory(true, !newModel, false);
}

bool ModelDirect_Create(const char* path, const DbCacheSettings* settings)
{
    if (s_directModel.open) return false;
    Db_Configure(settings);
    Db_ClearScratchWriteFailed();
    Db_InitNewHeader(Db_Header());
    if (!Db_CreateStorage(true, true, path, DB_SUBSTORAGE)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(Db_LastStorageError()));
        return false;
    }
    return Finish(true);
}

namespace {
// Opens the model file for the model and reads its version from that load, so that the file is
// loaded once. *opened tells whether it is open; when it could not be opened so, the version is
// read from a read-only look, as the caller's messages need it.
double OpenWithVersion(const char* path, const DbCacheSettings* settings, bool* opened)
{
    Db_Configure(settings);
    Db_ClearScratchWriteFailed();
    *opened = Db_CreateStorage(true, false, path, DB_SUBSTORAGE);
    return *opened ? Db_StorageVersionOf(g_db.sub) : Db_ReadStorageVersion(path);
}

// A file opened only to be refused for its version is let go as it was: nothing its open mended
// in memory is written back.
void LetGoUnwritten()
{
    if (g_db.root) Cfb_LeaveUnwritten(g_db.root);
    Db_CloseStorage();
}

}  // namespace

bool ModelDirect_Open(const char* path, const DbCacheSettings* settings)
{
    if (s_directModel.open) return false;
    // A folder, FIFO or device is no model: refused unopened (a FIFO's open would wait for a writer).
    if (!File_ConfirmInput(path, true)) return false;
    // A model cut short is refused by name, not read with zeros for what it lacks.
    if (Model_IsCutShort(path)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(CFB_E_CORRUPT));
        return false;
    }
    bool opened = false;
    const double version = OpenWithVersion(path, settings, &opened);
    if (Db_VersionIsDamaged(version)) {
        if (opened) LetGoUnwritten();
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(CFB_E_CORRUPT));
        return false;
    }
    if (version <= 7.09999999) {
        if (opened) LetGoUnwritten();
        if (version == 0) {
            // Not a model file at all, or not even readable: say why when the layer can tell (a
            // compound file that opens but holds no model storage is damaged).
            CfbStorage* root = nullptr;
            int32_t rc = Cfb_OpenFile(path, CFB_OPEN_READ, &root);
            if (root) Cfb_CloseStorage(root);
            if (rc == CFB_OK) rc = Model_CompoundFileError(path);
            if (rc != CFB_OK) {
                Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(rc));
                return false;
            }
        }
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_BAD_MODEL_VERSION, MODEL_VERSION, version);
        return false;
    }
    if (!opened) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(Db_LastStorageError()));
        return false;
    }
    return Finish(false);
}

bool ModelDirect_OpenVersion(const char* path, const DbCacheSettings* settings, double version)
{
    if (s_directModel.open) return false;
    // A folder, FIFO or device is no model: refused unopened (a FIFO's open would wait for a writer).
    if (!File_ConfirmInput(path, true)) return false;
    // A model cut short is refused by name, not read with zeros for what it lacks.
    if (Model_IsCutShort(path)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(CFB_E_CORRUPT));
        return false;
    }
    bool opened = false;
    const double stored = OpenWithVersion(path, settings, &opened);
    if (Db_VersionIsDamaged(stored)) {
        if (opened) LetGoUnwritten();
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(CFB_E_CORRUPT));
        return false;
    }
    if (stored != version) {
        if (opened) LetGoUnwritten();
        // Not a model file at all: the layer's reason, when it has one.
        CfbStorage* root = nullptr;
        const int32_t rc = stored == 0 ? Cfb_OpenFile(path, CFB_OPEN_READ, &root) : CFB_OK;
        if (root) Cfb_CloseStorage(root);
        if (rc != CFB_OK) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(rc));
        else Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_BAD_MODEL_VERSION, version, stored);
        return false;
    }
    if (!opened) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(Db_LastStorageError()));
        return false;
    }
    return Finish(false);
}

bool ModelDirect_Save()
{
    if (!s_directModel.open) return false;
    if (!Model_UnloadBodies(true, false, false)) return false;
    if (!Db_FlushCache() || !Db_ReadWriteDirectory(false, false, true) || !Db_ReadWriteInfo(false, true)) return false;
    int32_t rc = Cfb_Flush(Db_RootStorage());
    if (rc != CFB_OK) {
        Msg_Print(MSGF_ERROR, MSG_DB_WRITE_FAILED, Cfb_ResultText(rc));
        return false;
    }
    Db_SetModified(false);
    return true;
}

bool ModelDirect_Close(bool saveFirst)
{
    if (!s_directModel.open) return true;
    if (saveFirst && Db_IsModified() && !ModelDirect_Save()) return false;
    Release();
    return true;
}

bool ModelDirect_IsOpen() { return s_directModel.open; }

void ModelDirect_Reset()
{
    Release();
    Db_Reset();
}
