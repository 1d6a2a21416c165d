// Model files of older versions: their version number, and their conversion to a neutral file by
// the converter program of that version, started from an argument vector (never through a shell).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "core/db/db.h"
#include "core/db/db_storage_version.h"
#include "core/db/model_file.h"
#include "core/model_header.h"
#include "core/util/file_util.h"
#include "platform/cfb/cfb.h"
#include "platform/proc/sys_file.h"

double Model_ReadFileVersion(const char* path)
{
    double version = Db_ReadStorageVersion(path);
    if (version != 0) return version;
    // Older files are not compound files: they begin with their version as a double.
    int32_t err = 0;
    int32_t fd = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (fd == SYS_INVALID_HANDLE) return 0;
    unsigned char bytes[8];
    bool ok = Sys_ReadFile(fd, bytes, sizeof bytes) == (int64_t)sizeof bytes;
    Sys_CloseFile(fd);
    if (!ok) return 0;
    if (memcmp(bytes, CFB_SIGNATURE, sizeof bytes) == 0) return 0;  // a compound file the storage refused
    memcpy(&version, bytes, sizeof version);
    return std::isfinite(version) ? version : 0;
}

int32_t Model_CompoundFileError(const char* path)
{
    int32_t err = 0;
    int32_t fd = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (fd == SYS_INVALID_HANDLE) return CFB_OK;
    unsigned char bytes[8];
    const int64_t got = Sys_ReadFile(fd, bytes, sizeof bytes);
    Sys_CloseFile(fd);
    // Fewer bytes than every model of any version begins with (an empty file among them): a model
    // cut short, not one of an older version.
    if (got >= 0 && got < (int64_t)sizeof bytes) return CFB_E_CORRUPT;
    if (got != (int64_t)sizeof bytes || memcmp(bytes, CFB_SIGNATURE, sizeof bytes) != 0) return CFB_OK;
    CfbStorage* root = nullptr;
    const int32_t rc = Cfb_OpenFile(path, CFB_OPEN_READ, &root);
    if (root) Cfb_CloseStorage(root);
    if (rc != CFB_OK) return rc;
    if (Cfb_CheckLength(path) == CFB_E_CORRUPT) return CFB_E_CORRUPT;
    // A compound file that opens but holds no model storage with its version: cut or damaged.
    return Db_ReadStorageVersion(path) == 0 ? CFB_E_CORRUPT : CFB_OK;
}

bool Model_IsCutShort(const char* path)
{
    // Only a file that begins as a compound file is measured: an older model is read by its own
    // rules, and a file another program holds is refused as in use by the open that follows.
    if (Sys_PathKind(path) != SYS_KIND_REGULAR) return false;
    int32_t err = 0;
    const int32_t fd = Sys_OpenFile(path, SYS_OPEN_READ, SYS_SHARE_READ, true, &err);
    if (fd == SYS_INVALID_HANDLE) return false;
    unsigned char bytes[8];
    const bool compound = Sys_ReadFile(fd, bytes, sizeof bytes) == (int64_t)sizeof bytes &&
                          memcmp(bytes, CFB_SIGNATURE, sizeof bytes) == 0;
    Sys_CloseFile(fd);
    return compound && Cfb_CheckLength(path) == CFB_E_CORRUPT;
}

namespace {
// Set when the converter of an older model ran and wrote nothing: its own lines said why.
bool s_converterSaidWhy = false;
}  // namespace

void Model_CheckVersion(char* path, char* neutralPath)
{
    neutralPath[0] = 0;
    double version = Model_ReadFileVersion(path);
    if (Db_VersionIsDamaged(version)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(CFB_E_CORRUPT));
        path[0] = 0;
        neutralPath[0] = 0;
        return;
    }
    if (version > 7.09999999) return;
    s_converterSaidWhy = false;
    if (version > 4.39999999 && version < 7.09999999 && Model_ConvertOldVersion(path, neutralPath, version)) {
        path[0] = 0;  // a new model, which the caller fills from the neutral file
        return;
    }
    if (s_converterSaidWhy) {
        path[0] = 0;
        neutralPath[0] = 0;
        return;
    }
    const int32_t storage = version == 0 ? Model_CompoundFileError(path) : CFB_OK;
    if (storage != CFB_OK) Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, Cfb_ResultText(storage));
    else Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_BAD_MODEL_VERSION, MODEL_VERSION, version);
    path[0] = 0;
    neutralPath[0] = 0;
}

bool Model_ConvertOldVersion(const char* path, char* neutralPath, double version)
{
    neutralPath[0] = 0;
    if (Model_Ask(MODEL_ASK_YESNO, MSG_ASK_CONVERT_VERSION, path, version) != MODEL_ANSWER_YES) return false;
    char model[FILE_MAX_PATH], neutral[FILE_MAX_PATH];
    snprintf(model, sizeof model, "%s", path);
    // An absolute path: the converter can never take it for one of its options.
    if (!File_FullPath(model)) return false;
    snprintf(neutral, sizeof neutral, "%s", model);
    if (!File_SetLastExtension(neutral, ".neu")) return false;
    if (File_Exists(neutral, nullptr, nullptr)) {
        if (Model_Ask(MODEL_ASK_YESNO, MSG_OVERWRITE, neutral) != MODEL_ANSWER_YES) return false;
        File_Delete(neutral);
    }
    char converter[FILE_MAX_PATH];
    snprintf(converter, sizeof converter, "modconv_%ld", (long)std::lround(version * 10));
    if (!File_SetFolder(converter, File_ProgramFolder()) || !File_Exists(converter, nullptr, nullptr)) {
        Msg_Print(MSGF_BOX | MSGF_ERROR, MSG_NO_CONVERTER, converter);
        return false;
    }
    char digits[16];
    snprintf(digits, sizeof digits, "%ld", (long)Core_Settings().NeuDig);
    const char* argv[] = {converter, "-DIG", digits, model, nullptr};
    int32_t exitCode = 0;
    const bool ran = File_RunProgram(argv, FILE_RUN_WAIT, "Mod2Neu", &exitCode);
    if (!File_Exists(neutral, nullptr, nullptr)) {
        // A converter that ran has said why it wrote nothing (a damaged model, say): it is not
        // called unstartable, nor the model then called a model of another version.
        if (ran) {
            s_converterSaidWhy = true;
            const char* slash = std::strrchr(converter, '/');
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "The model %s was not converted (%s ended with status %d).", model,
                          slash ? slash + 1 : converter, static_cast<int>(exitCode));
        } else {
            Msg_Print(MSGF_ERROR, MSG_CONVERTER_FAILED, converter);
        }
        return false;
    }
    snprintf(neutralPath, FILE_MAX_PATH, "%s", neutral);
    return true;
}
