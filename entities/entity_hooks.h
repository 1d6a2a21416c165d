// Services of neighbouring subsystems that the element, material and property logic calls when
// they are installed: questions to the user, the material orientation of planar elements, the
// node editor and the fields of the element dialog, and the centre of a contact segment.
// Also owns the record writer of the entity stores, which tests replace to make a write fail.
#pragma once
#include <cstdint>

struct ElementRecord;

enum : int32_t { ENT_ASK_YES = 1, ENT_ASK_NO = 0, ENT_ASK_CANCEL = -1 };
constexpr int32_t ENT_ASK_STYLE_YESNO = 4;

struct EntityHooks {
    // A question by message number with its formatted text: ENT_ASK_YES, ENT_ASK_NO or ENT_ASK_CANCEL.
    int32_t (*ask)(int32_t style, int32_t msgId, const char* text);
    // Sets the material angle and flag of a planar element (angle at byte 144, flag at 228).
    bool (*materialOrientation)(int32_t elemId, ElementRecord* record, bool announce);
    // The node editor: creates a node, offering *nodeId, and gives the new ID back; false when cancelled.
    bool (*editNode)(uint32_t parentWindow, int32_t* nodeId);
    // Shows a whole number in a field of a dialog.
    void (*setDialogInt)(uint32_t window, int32_t control, int32_t value);
    // The centre of a contact segment's entities; false when it cannot be found.
    bool (*segmentCentroid)(int32_t segmentId, double* x, double* y, double* z);
    // Writes one record of the main set (default: the model database).
    bool (*writeRecord)(int32_t type, int32_t id, const void* record);
};

void Entities_SetHooks(const EntityHooks* hooks);  // null: none installed
const EntityHooks* Entities_Hooks();

// Formats message msgId with the arguments and asks it. With no one to answer (no hook installed)
// the question is named on standard error, counted as an unattended dialog and answered No.
int32_t Entities_Ask(int32_t style, int32_t msgId, ...);

// Writes a record of the main set through the installed writer.
bool Entities_WriteRecord(int32_t type, int32_t id, const void* record);

// The entity-type name that messages print for "%s" (at most 20 characters).
const char* Entities_TypeName(int32_t type, char out[21]);

void Entities_Reset();  // tests: no hooks installed
