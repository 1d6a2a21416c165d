// Renumbering: gives a list of entities of one type new IDs and rewrites every record of the model
// that names them, so that the model means the same afterwards. Owns the option block of the
// running renumbering, the ID map (entry-order set 1) and the scratch set that holds the records.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t RENUM_SCRATCH_SET = 99999999;
constexpr int32_t RENUM_MAP_SET = 1;  // DBT_ID_ORDER: record ID = old ID, first field = new ID

struct RenumberOptions {
    int32_t entityType;
    int32_t startId;
    int32_t increment;
    uint8_t constantOffset;
    uint8_t verify;
    int32_t sortMethod;  // 0 original ID
    uint8_t ascending;
    uint8_t absoluteValue;
    int32_t sortCsys;
    int32_t activeId;  // the type's active ID when the renumbering began
};

// Sort methods, in the order of the dialog's radio buttons.
enum : int32_t {
    RENUM_SORT_ORIGINAL_ID = 0,
    RENUM_SORT_SELECTION = 1,
    RENUM_SORT_COLOR = 2,
    RENUM_SORT_LAYER = 3,
    RENUM_SORT_X = 4,
    RENUM_SORT_Y = 5,
    RENUM_SORT_Z = 6,
    RENUM_SORT_REFERENCED = 7,
    RENUM_SORT_TYPE = 8,
    RENUM_SORT_LOWEST_NODE = 9,
};

typedef void (*RenumberFixup)();

// Renumbers the entities of entityType named in the bit-set list listSet (DBT_ID_BITS) from
// startId upwards in ID order (increment 1), then runs the fix-up. IDs without a record are
// dropped from the list. False with nothing changed when the new IDs would pass 99999999
// (message 11033), when a record cannot be set aside, or when writing the renumbered records
// fails (message 11034; the records are put back under their old IDs). listSet 0 is the
// interactive form: for nodes and elements of a model with output question 15138 (No: false),
// the selection into list 1 (nothing selected: true), dialog 168 (anything but OK: true), then
// the renumbering with the dialog's options; the selection's entry order serves "Selection Order".
bool Mod_RenumberCmd(HWND owner, int32_t entityType, RenumberFixup fixup, int32_t listSet, int32_t startId);
// The interactive form of Mod_RenumberCmd (listSet 0), installed by the commands
// (Mod_InstallRenumberHooks); without it that form renumbers nothing and answers false.
void Mod_SetRenumberDialog(bool (*dialog)(HWND owner, int32_t entityType, RenumberFixup fixup));

// Renumbers the entities of options->entityType named in the bit-set list listSet with the given
// options: sort method and order, start and increment or a constant offset (start - lowest ID),
// verification (each pair listed, then message 15035 asked; No changes nothing and answers true).
// An offset that leaves 1..99999999 (11033) or lands on an unlisted existing ID (11032) changes
// nothing and answers false; the other results as Mod_RenumberCmd.
bool Renum_Run(const RenumberOptions* options, RenumberFixup fixup, int32_t listSet);
// The sort key of entity id under the options' method (colour, layer, coordinate in the options'
// system, referenced entity, type, lowest node); 0 where the method does not apply to the type.
double Renum_SortKey(const RenumberOptions* options, int32_t id);

// Fix-ups: every record that names a renumbered node or element gets the new ID.
void Renum_FixNodeRefs();
void Renum_FixElementRefs();
// Every property and convection or radiation load that names a renumbered material.
void Renum_FixMaterialRefs();
void Renum_FixCsysRefs();
void Renum_FixPropertyRefs();
// Set-like types: views and the child records moved to the new set numbers (the active ID of
// every type follows its record in Renum_Run).
void Renum_FixLoadSetRefs();
void Renum_FixConstraintSetRefs();
void Renum_FixOutputSetRefs();
void Renum_FixGroupRefs();
// Output values and vector extremes of every nodal (7) or elemental (8) vector follow the map.
void Renum_MapOutputData(int32_t entityKind);
// The rules of every group without noRenumber whose input type is entityType follow the map;
// a group with a rebuilt rule is marked for evaluation.
void Renum_FixGroupRules(int32_t entityType);

// For every record of the type in the used sets firstSet..lastSet (0 = all): each of the count
// 32-bit ID fields at byte offset field that names an old ID of the map gets the new ID, when
// selector < 0 or the 32-bit value at byte offset selector lies in [low, high]; changed records
// are written back.
void Renum_MapIdFields(int32_t entityType, int32_t firstSet, int32_t lastSet, int32_t field, int32_t count,
                       int32_t selector, int32_t low, int32_t high);
// Records keyed by a renumbered ID move to the new key in every set of the type.
void Renum_MoveKeyedRecords(int32_t entityType);
// Copies every record of the scratch set back into set and deletes the scratch set.
bool Renum_RestoreFromScratch(int32_t entityType, int32_t set, int32_t scratchSet);

// The fix-up routine of a renumberable type (nullptr for any other type).
RenumberFixup Renum_FixupOf(int32_t entityType);

// The option block of the renumbering that is running, or nullptr.
const RenumberOptions* Renum_Options();

// Tests: the write-back of renumbered records fails after this many writes (-1: never).
void Renum_FailWriteBackAfter(int32_t writes);
void Mod_RenumberReset();
