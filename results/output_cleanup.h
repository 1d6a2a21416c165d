// The end of every results read: finishing and removing the vectors a reader left, the check of
// the entities the results name, the derived vectors, the calc flags of the standard derived IDs
// and the component links (vector families, end pairs of line elements, element corners).
#pragma once
#include <cstdint>

#include "results/output_derived.h"

// Readers pass 1, 1, 1; the table reader 0, 0, 0. Principal values follow ComputePrinStress.
bool Out_RunCleanup(int32_t setId, bool displacementTotals, bool dynamicTotals, bool elemental);

// The clean-ups of a read's sets one after another: the derivations' work memory is kept from one
// set's to the next until the scope ends.
struct OutCleanupsScope {
    OutCleanupsScope() { Out_KeepDerivedWork(true); }
    ~OutCleanupsScope() { Out_KeepDerivedWork(false); }
    OutCleanupsScope(const OutCleanupsScope&) = delete;
    OutCleanupsScope& operator=(const OutCleanupsScope&) = delete;
};
bool Out_CheckReferences(int32_t setId);
bool Out_FlagStandardVectors(int32_t setId);
bool Out_LinkStandardComponents(int32_t setId);
// The links of a model of version 7.0 (its converter's neutral reads): the end pairs 3360-3363 with
// 3370-3373, 3380/3390, 3400/3410 and 3420/3430 are left unlinked. Off until set; the reader that
// sets it clears it again.
void Out_SetLinks70(bool on);
// Writes component slots 0..7 of vector vectorId + blockOffset: positive IDs get the offset (and
// become 0 when missing), -1 stands for the vector itself and ends the check of the slots.
bool Out_LinkComponents(uint8_t layout, int32_t setId, int32_t blockOffset, int32_t vectorId,
                        const int32_t components[8]);
// Links end A and end B of a line-element result (endB 0: none) with each other.
void Out_LinkComponentPair(int32_t setId, int32_t blockOffset, int32_t endA, int32_t endB, bool keepSign);
