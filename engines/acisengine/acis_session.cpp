// The second engine's session: start and end of the kernel, outcomes and their message, memory
// handed across the boundary, the operation log switch, the 92 roll-back slots kept in step with
// the program's undo journal, and the entries this engine does not implement.
#include <cstdlib>
#include <vector>

#include "engines/acisengine/acis_internal.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"

namespace {

// A roll-back state: a mark of the layer and the slot that names it. The history runs oldest
// first; `current` is the state the model stands at (-1 before the first).
struct RollState {
    int32_t mark;
    int32_t slot;
};
struct AcisSession {
    bool started = false;
    bool logging = false;
    int32_t slots[SOLID_CHECKPOINT_SLOTS] = {};  // mark of each slot, 0 when empty
    std::vector<RollState> history;
    int32_t current = -1;
};
AcisSession s_acis;

bool SlotValid(int32_t slot) { return slot >= 0 && slot < SOLID_CHECKPOINT_SLOTS; }

void DropState(size_t index)
{
    const RollState st = s_acis.history[index];
    Occ_MarkDrop(st.mark);
    if (SlotValid(st.slot) && s_acis.slots[st.slot] == st.mark) s_acis.slots[st.slot] = 0;
    s_acis.history.erase(s_acis.history.begin() + static_cast<long>(index));
    if (s_acis.current >= static_cast<int32_t>(index)) --s_acis.current;
}

void ForgetStates()
{
    for (const RollState& st : s_acis.history) Occ_MarkDrop(st.mark);
    s_acis.history.clear();
    s_acis.current = -1;
    for (int32_t& m : s_acis.slots) m = 0;
}

}  // namespace

bool Acis_CheckOutcome(AcisOutcome outcome)
{
    if (outcome.ok()) return true;
    Acis_Message(SOLID_MSG_ERROR, MSG_KERNEL_ERROR, static_cast<long>(outcome.error), Occ_ErrorText(outcome.error));
    return false;
}

// The journal flag is not read; a roll-back byte that is not 0 switches roll-back states on.
ACIS_EXPORT bool Solid_Start(uint8_t* rollback, uint8_t)
{
    return Acis_Guard(false, [&] {
        ForgetStates();
        if (Occ_Start() != OCC_OK) return false;
        OccFile_Start();
        s_acis.started = true;
        s_acis.logging = rollback != nullptr && *rollback != 0;
        return true;
    });
}

// An error while shutting down gives false; nothing reaches the caller.
ACIS_EXPORT bool Solid_End()
{
    return Acis_Guard(false, [] {
        if (!s_acis.started) return false;
        ForgetStates();
        Occ_End();
        OccFile_Stop();
        s_acis.started = false;
        s_acis.logging = false;
        return true;
    });
}

ACIS_EXPORT bool Solid_Alloc(int32_t size, void** block)
{
    if (block == nullptr) return false;
    *block = size >= 0 ? std::malloc(size == 0 ? 1 : static_cast<size_t>(size)) : nullptr;
    return *block != nullptr;
}

ACIS_EXPORT bool Solid_Free(void* block)
{
    std::free(block);
    return true;
}

// Switches roll-back logging; the layer always can.
ACIS_EXPORT bool Solid_EnableJournal(uint8_t on)
{
    if (!s_acis.started) return false;
    s_acis.logging = on != 0;
    return true;
}

// keep: the number of states to keep. True in every case but a slot outside the table.
ACIS_EXPORT bool Solid_Checkpoint(int32_t slot, int32_t keep)
{
    if (!SlotValid(slot)) return false;
    return Acis_Guard(true, [&] {
        // States after the current one (undone) cannot be gone forward to any more.
        while (s_acis.current + 1 < static_cast<int32_t>(s_acis.history.size())) DropState(s_acis.history.size() - 1);
        int32_t mark = 0;
        if (!s_acis.started || !s_acis.logging || Occ_MarkMake(&mark) != OCC_OK) {
            s_acis.slots[slot] = 0;
            return true;
        }
        // A slot names one state: its older one is forgotten by the slot, not by the history.
        s_acis.slots[slot] = mark;
        s_acis.history.push_back({mark, slot});
        s_acis.current = static_cast<int32_t>(s_acis.history.size()) - 1;
        while (keep > 0 && static_cast<int32_t>(s_acis.history.size()) > keep) DropState(0);
        return true;
    });
}

// The target is `other` when the flag is set, else `checkpoint`; the current number is not read.
ACIS_EXPORT bool Solid_GoToCheckpoint(int32_t, int32_t checkpoint, int32_t other, uint8_t useOther)
{
    const int32_t slot = useOther ? other : checkpoint;
    if (!SlotValid(slot)) return false;
    return Acis_Guard(false, [&] {
        if (!s_acis.started) return false;
        // Changes since the last state are discarded first.
        if (s_acis.current >= 0) Acis_CheckOutcome({Occ_MarkGoTo(s_acis.history[s_acis.current].mark)});
        const int32_t mark = s_acis.slots[slot];
        if (mark == 0) return true;
        if (!Acis_CheckOutcome({Occ_MarkGoTo(mark)})) return false;
        for (size_t i = 0; i < s_acis.history.size(); ++i)
            if (s_acis.history[i].mark == mark) s_acis.current = static_cast<int32_t>(i);
        return true;
    });
}

ACIS_EXPORT bool Solid_KillCheckpoint(int32_t) { return false; }

// Entries this engine does not implement: they take no notice of their arguments, do nothing and
// return false.
#define ACIS_NOT_IMPLEMENTED(name)                                                                                     \
    ACIS_EXPORT bool name() { return false; }
ACIS_NOT_IMPLEMENTED(Solid_MakeBSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeSPCurve)
ACIS_NOT_IMPLEMENTED(Solid_MakeRevSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeLine)
ACIS_NOT_IMPLEMENTED(Solid_MakeSPCurveFrom3D)
ACIS_NOT_IMPLEMENTED(Solid_MakeTabulatedSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeBodyFromBSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeCylindricalBSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeToroidalBSurf)
ACIS_NOT_IMPLEMENTED(Solid_MakeImprintTrimmedFace)
ACIS_NOT_IMPLEMENTED(Solid_MakeConicalFace)
ACIS_NOT_IMPLEMENTED(Solid_MakeFaceFromPoints)
ACIS_NOT_IMPLEMENTED(Solid_MakeTriangularFaceFromPoints)
ACIS_NOT_IMPLEMENTED(Solid_StitchSurfaces)
ACIS_NOT_IMPLEMENTED(Solid_MakeArc)
ACIS_NOT_IMPLEMENTED(Solid_MakeTrimmedPlanarFace)
ACIS_NOT_IMPLEMENTED(Solid_ScaleBCurve)
ACIS_NOT_IMPLEMENTED(Solid_DeleteFaces)
ACIS_NOT_IMPLEMENTED(Solid_SheetSolidIntersect)
ACIS_NOT_IMPLEMENTED(Solid_EdgeGetStatus)
ACIS_NOT_IMPLEMENTED(Solid_MakeEllipse)
ACIS_NOT_IMPLEMENTED(Solid_ConvertBSurfToRevolvedBSurf)

// A copy of any entity; with removeIds the copy and everything under it lose their program IDs,
// while the scale and the stored boxes stay.
ACIS_EXPORT bool Solid_CopyEntity(const int32_t* entity, int32_t* copy, uint8_t removeIds)
{
    if (entity == nullptr || copy == nullptr) return false;
    return Acis_Guard(false, [&] {
        int32_t made = 0;
        if (Occ_Copy(*entity, &made) != OCC_OK) return false;
        if (removeIds) Acis_StripProgramAttribs(made, true, false);
        *copy = made;
        return true;
    });
}
