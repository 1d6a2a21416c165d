// The Lumbra neutral file writer: the whole model as one file of fixed-column packets (title,
// summary, nodes, elements, materials, properties, coordinate frames, loads, constraints, end).
// Every packet header's card count equals the data cards that follow; no card passes 80 columns.
#pragma once
#include <cstdint>
#include <ctime>

constexpr int32_t LMB_CARD_COLUMNS = 80;
constexpr int32_t LMB_NODES_PER_CARD = 10;

// Packet types.
enum : int32_t {
    LMB_PACKET_NODE = 1,
    LMB_PACKET_ELEMENT = 2,
    LMB_PACKET_MATERIAL = 3,
    LMB_PACKET_PROPERTY = 4,
    LMB_PACKET_FRAME = 5,
    LMB_PACKET_DISTRIBUTED = 6,
    LMB_PACKET_FORCE = 7,
    LMB_PACKET_DISPLACEMENT = 8,
    LMB_PACKET_NODAL_TEMP = 10,
    LMB_PACKET_ELEMENT_TEMP = 11,
    LMB_PACKET_TITLE = 25,
    LMB_PACKET_SUMMARY = 26,
    LMB_PACKET_END = 99,
};

struct LmbShape {
    int32_t shape;  // 0 none
    int32_t nodeCount;
    int32_t configuration;
};

// The shape, node count and configuration of an element type and topology (propertyId gives the
// DOF spring's and mass's variants; 0 takes the plain ones).
LmbShape Lmb_ElementShape(int32_t elemType, int32_t topology, int32_t propertyId);

void Lmb_SetClock(time_t (*clock)());  // null: the system clock; tests fix it
void LumbraWriter_Reset();

// File Export of code 8; the result is ignored by the caller.
int32_t Lmb_WriteDeck(int32_t analysisType, uint8_t* modelChanged);
// The whole file into path (no dialogs); true when written to its end and closed without error.
bool Lmb_WriteFile(const char* path, bool append);

// Packet writers, printing into the open output file.
void Lmb_WritePacketHeader(int32_t type, long id, long iv, long kc, long n1, long n2, long n3, long n4, long n5);
void Lmb_WriteSummary();
void Lmb_WriteNodes();
void Lmb_WriteElements();
void Lmb_WriteMaterials();
void Lmb_WriteProperties();
void Lmb_WriteFrames();
void Lmb_WriteFrame(int32_t id, int32_t kind, const double origin[3], const double angles[3]);
void Lmb_WriteLoads();
void Lmb_WriteConstraints();
