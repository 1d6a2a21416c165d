// The passes and closing steps of the two-pass command-file readers; see iface_read_steps.h.
#include "interfaces/iface_read_steps.h"

#include <cmath>
#include <cstdio>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/shell.h"
#include "core/util/file_util.h"
#include "editing/update/update_database.h"
#include "interfaces/interfaces_messages.h"
#include "platform/proc/sys_file.h"

bool IfaceRead_RunPasses(const char* path, int32_t passes, IfaceReadPassFn readPass, const uint8_t* ok)
{
    bool opened = false;
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (!readPass(path, pass)) break;  // a later pass unopenable: what the earlier read is still completed
        opened = true;
        if (!*ok) break;
    }
    return opened;
}

namespace {

int64_t s_freeBytesForTest = -1;

// What one record costs the storage beyond its own bytes: its place in the directory and the block
// it lies in, taken high so that a generation refused for space is never one that would have fitted.
constexpr int64_t IFACE_RECORD_OVERHEAD = 32;

}  // namespace

bool IfaceRead_IsText(const char* title, size_t n)
{
    if (title == nullptr) return false;
    for (size_t k = 0; k < n && title[k] != '\0'; ++k) {
        const unsigned char c = static_cast<unsigned char>(title[k]);
        if ((c < 0x20 && c != '\t') || c >= 0x7F) return false;
    }
    return true;
}

void IfaceRead_SetFreeBytesForTest(int64_t bytes) { s_freeBytesForTest = bytes; }

bool IfaceRead_GenerationFits(int64_t records, int32_t recordBytes, const char* line)
{
    if (records <= 0) return true;
    // The room is the lesser of the disk's free space and what the model's storage may still take.
    int64_t free = s_freeBytesForTest;
    if (free < 0) {
        const char* storage = Db_StoragePath();
        char folder[FILE_MAX_PATH] = ".";
        if (storage != nullptr && storage[0] != '\0') {
            std::snprintf(folder, sizeof folder, "%s", storage);
            if (!File_FolderOf(folder)) std::snprintf(folder, sizeof folder, ".");
        }
        free = Sys_FreeBytes(folder);
    }
    const int64_t storageLeft = Db_DataBytesLeft();
    if (storageLeft >= 0 && (free < 0 || storageLeft < free)) free = storageLeft;
    if (free < 0) return true;
    const double needed = static_cast<double>(records) * static_cast<double>(recordBytes + IFACE_RECORD_OVERHEAD);
    if (needed <= static_cast<double>(free)) return true;
    constexpr double MB = 1024.0 * 1024.0;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GENERATION_TOO_LARGE, static_cast<double>(records), std::ceil(needed / MB),
              std::floor(static_cast<double>(free) / MB), line != nullptr ? line : "");
    return false;
}

IfaceGenerationMeter::IfaceGenerationMeter(int64_t records)
{
    if (records < IFACE_GENERATION_METER_RECORDS || Progress_On()) return;
    scale_ = Progress_Scale(records);
    Status_ShowProgress(true, static_cast<int32_t>(records / scale_));
}

IfaceGenerationMeter::~IfaceGenerationMeter()
{
    if (scale_ > 0) Status_ShowProgress(false, 0);
}

void IfaceGenerationMeter::Update(int64_t made) { Status_UpdateProgress(static_cast<int32_t>(made / scale_)); }

void IfaceRead_Finish(const IfaceReadCounts& counts, bool correctionsFailed)
{
    const struct {
        int32_t count;
        int32_t type;
    } rows[] = {{counts.csys, DBT_CSYS},
                {counts.nodes, DBT_NODE},
                {counts.properties, DBT_PROPERTY},
                {counts.materials, DBT_MATERIAL},
                {counts.elements, DBT_ELEMENT},
                {counts.loadSets, DBT_LOAD_SET},
                {counts.constraintSets, DBT_CONSTRAINT_SET}};
    for (const auto& r : rows) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, 1L * r.count, Shell_EntityTypeName(r.type));
    Model_UpdateDatabase(false);
    if (correctionsFailed) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}
