// The first engine's session: registration, start and end, version, memory, deletion, body-type
// tests, the attribute entries and the roll-back checkpoints kept in step with the program's undo.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "engines/paraengine/para_internal.h"
#include "platform/kernel/frustrum.h"
#include "platform/kernel/kernel.h"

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
        return KN_JOURNAL_NOT_WRITABLE;
    }
    Fru_FileName(FRU_GUISE_JOURNAL, FRU_FORMAT_TEXT, key.c_str(), static_cast<int32_t>(key.size()), name);
    const char data[] = "KIND=operation log;";
    int32_t id = 0;
    if (Fru_OpenWrite(FRU_GUISE_JOURNAL, FRU_FORMAT_TEXT, key.c_str(), static_cast<int32_t>(key.size()), data,
                      static_cast<int32_t>(sizeof data - 1), &id) != FRU_OK)
        return KN_JOURNAL_NOT_WRITABLE;
    s_para.journal = id;
    return KN_OK;
}

void CloseJournal()
{
    if (s_para.journal != 0) Fru_Close(FRU_GUISE_JOURNAL, s_para.journal, FRU_CLOSE_KEEP);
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
    Fru_Write(FRU_GUISE_JOURNAL, s_para.journal, static_cast<int32_t>(len), line);
}

int32_t Para_GetId(int32_t handle)
{
    int32_t id = -1;
    return Kn_AttrGetInt(handle, KN_ATTR_ID, &id) ? id : -1;
}
void Para_SetId(int32_t handle, int32_t id) { Kn_AttrSetInt(handle, KN_ATTR_ID, id, true); }

PARA_EXPORT bool Solid_Start(uint8_t* rollback, uint8_t journal)
{
    try {
        Fru_Start();
        int32_t rc = Kn_Start();
        std::string journalName = "tarkojou";
        if (rc == KN_OK && journal) {
            rc = OpenJournal(&journalName);
            s_para.journalOn = rc == KN_OK;
        }
        if (rc != KN_OK) {
            if (rc == KN_JOURNAL_NOT_WRITABLE) Para_Message(0x140, MSG_NO_JOURNAL_FILE, journalName.c_str());
            else Para_Message(0x140, MSG_KERNEL_START_FAILED, static_cast<long>(rc));
            Kn_End();
            Fru_Stop();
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
    Kn_End();
    Fru_Stop();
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
        if (OpenJournal(&name) != KN_OK) return false;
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
    return Kn_Delete(handle) == KN_OK;
}

PARA_EXPORT bool Solid_IsBodySolid(int32_t body) { return Kn_BodyType(body) == KN_BODY_SOLID; }
PARA_EXPORT bool Solid_IsBodySheet(int32_t body) { return Kn_BodyType(body) == KN_BODY_SHEET; }
PARA_EXPORT bool Solid_IsBodyWire(int32_t body) { return Kn_BodyType(body) == KN_BODY_WIRE; }

PARA_EXPORT int32_t Solid_SetScale(int32_t body, double scale) { return Kn_AttrSetReal(body, KN_ATTR_SC, scale, true); }

PARA_EXPORT double Solid_FindScale(int32_t entity, int32_t kind)
{
    if (kind == SOLID_SCALE_UNKNOWN) {
        switch (Kn_Class(entity)) {
        case KN_CLASS_BODY: kind = SOLID_SCALE_BODY; break;
        case KN_CLASS_FACE: kind = SOLID_SCALE_FACE; break;
        case KN_CLASS_EDGE: kind = SOLID_SCALE_EDGE; break;
        case KN_CLASS_VERTEX: kind = SOLID_SCALE_VERTEX; break;
        default: return 1.0;
        }
    }
    int32_t body = 0;
    if (kind == SOLID_SCALE_BODY) body = entity;
    else if (kind >= SOLID_SCALE_FACE && kind <= SOLID_SCALE_VERTEX) body = Kn_OwningBody(entity);
    else return 1.0;
    double scale = 1.0;
    return body != 0 && Kn_AttrGetReal(body, KN_ATTR_SC, &scale) ? scale : 1.0;
}

PARA_EXPORT double Solid_GetThick(int32_t entity)
{
    double t = 0.0;
    return Kn_AttrGetReal(entity, KN_ATTR_TH, &t) ? t : 0.0;
}

PARA_EXPORT int32_t Solid_FaceSetReparam(int32_t face, double factor)
{
    return Kn_AttrSetReal(face, KN_ATTR_RP, factor, false);
}

PARA_EXPORT int32_t Solid_FaceDeleteReparam(int32_t face) { return Kn_AttrDelete(face, KN_ATTR_RP); }

PARA_EXPORT bool Solid_Checkpoint(int32_t slot, int32_t)
{
    if (!s_para.started || !s_para.rollback || !SlotValid(slot)) return false;
    s_para.currentSlot = slot;
    int32_t mark = 0;
    if (Kn_MarkMake(&mark) != KN_OK) return false;
    // The ring reuses slots: the slot's older mark goes.
    if (s_para.marks[slot] != 0) Kn_MarkDrop(s_para.marks[slot]);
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
    return Kn_MarkGoTo(s_para.marks[slot]) == KN_OK;
}

PARA_EXPORT bool Solid_KillCheckpoint(int32_t slot)
{
    // Marks live in memory: there is no roll-back file to delete, and the slot keeps its mark.
    if (SlotValid(slot)) s_para.currentSlot = slot;
    return false;
}

PARA_EXPORT bool Solid_DebugBody(int32_t) { return false; }
