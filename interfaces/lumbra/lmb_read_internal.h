// The state of one Lumbra neutral file read and the card routines its packet readers share:
// fixed-column fields of given widths, cards counted against the header's card count.
#pragma once
#include <cstdint>

constexpr int32_t LMB_LINE_CHARS = 161;  // 160 characters and the terminator
constexpr int32_t LMB_MAX_FIELDS = 10;
constexpr int32_t LMB_FIELD_CHARS = 81;
// The configuration the writer gives a mass whose inertia differs by direction.
constexpr int32_t LMB_MASS_MATRIX_CONFIGURATION = 35;

struct LumbraReadState {
    char line[LMB_LINE_CHARS];
    int32_t widths[LMB_MAX_FIELDS];
    int32_t widthCount;
    char field[LMB_MAX_FIELDS][LMB_FIELD_CHARS];
    int32_t fieldCount;
    int32_t packetType, id, iv, kc, n[5];
    int32_t consumed;  // data cards of the packet read so far
    uint8_t goOn, correctionsFailed, materialReferenced, loadsInCsys, askZero, storeZero, atEnd;
    int64_t nodes, elements, properties, materials, csys, constraintSets, loadSets;
    int64_t specificHeats;  // materials whose packet gave a specific heat, which is not read
    uint8_t noNumber;         // a number field of the packet read so far holds something else
    int64_t packetsNoNumber;  // packets skipped for such a field
};

extern LumbraReadState g_LmbRead;

void Lmb_SetFieldWidths(const int32_t* widths, int32_t count);
void Lmb_SplitColumns();
// The next data card of the packet, split with the widths set; false when the packet's cards are
// used up or the file ends.
bool Lmb_NextCard();
int32_t Lmb_IntField(int32_t k, int32_t def);  // field k from 1
double Lmb_RealField(int32_t k, double def);
const char* Lmb_TextField(int32_t k);
// Marks the packet as holding a field that is no number where one belongs.
void Lmb_NoteNoNumber();
// True when a number field of the packet holds something else: its reader stores nothing of it.
bool Lmb_PacketHoldsNoNumber();
void Lmb_Fail();  // a failed database write
// The load set of a packet's IV, created when missing; 0 when the ID is not valid.
int32_t Lmb_LoadSet(int32_t id);
// The ID after the highest load ID of the set.
int32_t Lmb_NextLoadId(int32_t set);

void Lmb_ReadNode();
void Lmb_ReadElement();
void Lmb_ReadMaterial();
void Lmb_ReadProperty();
struct PropertyRecord;
// One card of a property packet whose first value index is first, into p by its type.
void Lmb_ReadPropertyCard(PropertyRecord* p, int32_t first, bool* beamNamed);
void Lmb_ReadFrame();
void Lmb_ReadDistributedLoad();
void Lmb_ReadNodalLoad(bool displacement);
void Lmb_ReadTemperature(bool elemental);
// A property packet of the file read under id: solid and axisymmetric ones are the properties of
// elements that name only their material.
void Lmb_NoteFileProperty(int32_t id, int32_t type, int32_t material);
void Lmb_AssignMaterialProperties();
void Lmb_ConvertLoadsToGlobal();
void LmbReadElements_Reset();
int32_t LmbZeroAnswer();  // the preset answer to the zero-displacement question, -1 none
