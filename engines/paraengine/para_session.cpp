// The first engine's session: registration, start and end, version, memory, deletion, body-type
// tests, the attribute entries and the roll-back checkpoints kept in step with the program's undo.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"

namespace {
ParaSession s_para;

// The log's key: "tarkojou" in the folder of the path stem; false without a folder (the log never
// goes to the current folder).
bool JournalKey(std::string* key)
{
    const char* slash = std::strrchr(Solid_Registration().stem, '/');
    if (slash == nullptr) return false;
    *key =
        std::string(Solid_Registration().stem, static_cast<size_t>(slash - Solid_Registration().stem) + 1) + "tarkojou";
    return true;
}

int32_t OpenJournal(std::string* name)
{
    std::string key;
    if (!JournalKey(&key)) {
        *name = "tarkojou";
        return OCC_JOURNAL_NOT_WRITABLE;
    }
    OccFile_FileName(OCC_FILE_GUISE_JOURNAL, OCC_FILE_FORMAT_TEXT, key.c_str(), static_cast<int32_t>(key.size()), name);
    const char data[] = "KIND=operation log;";
    int32_t id = 0;
    if (OccFile_OpenWrite(OCC_FILE_GUISE_JOURNAL, OCC_FILE_FORMAT_TEXT, key.c_str(), static_cast<int32_t>(key.size()),
                          data, static_cast<int32_t>(sizeof data - 1), &id) != OCC_FILE_OK)
        return OCC_JOURNAL_NOT_WRITABLE;
    s_para.journal = id;
    return OCC_OK;
}

void CloseJournal()
{
    if (s_para.journal != 0) OccFile_Close(OCC_FILE_GUISE_JOURNAL, s_para.journal, OCC_FILE_CLOSE_KEEP);
    s_para.journal = 0;
}

bool SlotValid(int32_t slot) { return slot >= 0 && slot < SOLID_CHECKPOINT_SLOTS; }
}  // namespace

ParaSession& Para_Session() { return s_para; }

void Para_Log(const char* format, ...)
{
    if (!s_para.journalOn || s_para.journal == 0) return;
    char line[512];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(line, sizeof line - 1, format, ap);
    va_end(ap);
    if (n < 0) return;
    size_t len = std::strlen(line);
    line[len++] = '\n';
    OccFile_Write(OCC_FILE_GUISE_JOURNAL, s_para.journal, static_cast<int32_t>(len), line);
}

int32_t Para_GetId(int32_t handle)
{
    int32_t id = -1;
    return Occ_AttrGetInt(handle, OCC_ATTR_ID, &id) ? id : -1;
}
void Para_SetId(int32_t handle, int32_t id) { Occ_AttrSetInt(handle, OCC_ATTR_ID, id, true); }

PARA_EXPORT bool Solid_Start(uint8_t* rollback, uint8_t journal)
{
    try {
        OccFile_Start();
        int32_t rc = Occ_Start();
        std::string journalName = "tarkojou";
        if (rc == OCC_OK && journal) {
            rc = OpenJournal(&journalName);
            s_para.journalOn = rc == OCC_OK;
        }
        if (rc != OCC_OK) {
            if (rc == OCC_JOURNAL_NOT_WRITABLE) Para_Message(0x140, MSG_NO_JOURNAL_FILE, journalName.c_str());
            else Para_Message(0x140, MSG_KERNEL_START_FAILED, static_cast<long>(rc));
            Occ_End();
            OccFile_Stop();
            return false;
        }
        for (int32_t& m : s_para.marks) m = 0;
        s_para.currentSlot = 0;
        s_para.rollback = rollback != nullptr && *rollback != 0;
        s_para.started = true;
        Para_Log("Solid_Start rollback=%d", s_para.rollback ? 1 : 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

PARA_EXPORT bool Solid_End()
{
    if (!s_para.started) return false;
    Para_Log("Solid_End");
    CloseJournal();
    Occ_End();
    OccFile_Stop();
    s_para.started = false;
    s_para.rollback = false;
    s_para.journalOn = false;
    return true;
}

PARA_EXPORT bool Solid_EnableJournal(uint8_t on)
{
    if (!s_para.started) return false;
    if (on && s_para.journal == 0) {
        std::string name;
        if (OpenJournal(&name) != OCC_OK) return false;
    }
    s_para.journalOn = on != 0;
    return true;
}

PARA_EXPORT bool Solid_Alloc(int32_t size, void** block)
{
    if (size < 0 || block == nullptr) return false;
    *block = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
    return *block != nullptr;
}

PARA_EXPORT bool Solid_Free(void* block)
{
    std::free(block);
    return true;
}

PARA_EXPORT bool Solid_DeleteEntity(int32_t handle)
{
    Para_Log("Solid_DeleteEntity %d", handle);
    return Occ_Delete(handle) == OCC_OK;
}

PARA_EXPORT bool Solid_IsBodySolid(int32_t body) { return Occ_BodyType(body) == OCC_BODY_SOLID; }
PARA_EXPORT bool Solid_IsBodySheet(int32_t body) { return Occ_BodyType(body) == OCC_BODY_SHEET; }
PARA_EXPORT bool Solid_IsBodyWire(int32_t body) { return Occ_BodyType(body) == OCC_BODY_WIRE; }

PARA_EXPORT int32_t Solid_SetScale(int32_t body, double scale)
{
    return Occ_AttrSetReal(body, OCC_ATTR_SC, scale, true);
}

PARA_EXPORT double Solid_FindScale(int32_t entity, int32_t kind)
{
    if (kind == SOLID_SCALE_UNKNOWN) {
        switch (Occ_Class(entity)) {
        case OCC_CLASS_BODY: kind = SOLID_SCALE_BODY; break;
        case OCC_CLASS_FACE: kind = SOLID_SCALE_FACE; break;
        case OCC_CLASS_EDGE: kind = SOLID_SCALE_EDGE; break;
        case OCC_CLASS_VERTEX: kind = SOLID_SCALE_VERTEX; break;
        default: return 1.0;
        }
    }
    int32_t body = 0;
    if (kind == SOLID_SCALE_BODY) body = entity;
    else if (kind >= SOLID_SCALE_FACE && kind <= SOLID_SCALE_VERTEX) body = Occ_OwningBody(entity);
    else return 1.0;
    double scale = 1.0;
    return body != 0 && Occ_AttrGetReal(body, OCC_ATTR_SC, &scale) ? scale : 1.0;
}

PARA_EXPORT double Solid_GetThick(int32_t entity)
{
    double t = 0.0;
    return Occ_AttrGetReal(entity, OCC_ATTR_TH, &t) ? t : 0.0;
}

PARA_EXPORT int32_t Solid_FaceSetReparam(int32_t face, double factor)
{
    return Occ_AttrSetReal(face, OCC_ATTR_RP, factor, false);
}

PARA_EXPORT int32_t Solid_FaceDeleteReparam(int32_t face) { return Occ_AttrDelete(face, OCC_ATTR_RP); }

PARA_EXPORT bool Solid_Checkpoint(int32_t slot, int32_t)
{
    if (!s_para.started || !s_para.rollback || !SlotValid(slot)) return false;
    s_para.currentSlot = slot;
    int32_t mark = 0;
    if (Occ_MarkMake(&mark) != OCC_OK) return false;
    // The ring reuses slots: the slot's older mark goes.
    if (s_para.marks[slot] != 0) Occ_MarkDrop(s_para.marks[slot]);
    s_para.marks[slot] = mark;
    Para_Log("Solid_Checkpoint %d", slot);
    return true;
}

PARA_EXPORT bool Solid_GoToCheckpoint(int32_t slotA, int32_t, int32_t slotC, uint8_t forward)
{
    const int32_t slot = forward ? slotC : slotA;
    if (!s_para.started || !SlotValid(slot)) return false;
    s_para.currentSlot = slot;
    if (s_para.marks[slot] == 0) return false;
    Para_Log("Solid_GoToCheckpoint %d", slot);
    return Occ_MarkGoTo(s_para.marks[slot]) == OCC_OK;
}

PARA_EXPORT bool Solid_KillCheckpoint(int32_t slot)
{
    // Marks live in memory: there is no roll-back file to delete, and the slot keeps its mark.
    if (SlotValid(slot)) s_para.currentSlot = slot;
    return false;
}

PARA_EXPORT bool Solid_DebugBody(int32_t) { return false; }
