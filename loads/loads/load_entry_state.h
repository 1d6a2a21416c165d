// The working block of the load commands: the record image being entered, the entity type and
// selection it goes on, the typed value texts, the face-search settings and the expansion choices.
// One block per running command, handed to every dialog of the command; the kind list reads its filters.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/records/load_record.h"
#include "platform/win/win_defs.h"

constexpr int32_t LOAD_VALUE_TEXT = 160;
constexpr int32_t LOAD_VALUE_ROWS = 5;

// Face search methods of the element-face dialog; the distributed load's direction walk is -1.
enum : int32_t {
    FACE_METHOD_DISTRIBUTED = -1,
    FACE_METHOD_ID = 0,
    FACE_METHOD_NEAR_SURFACE = 1,
    FACE_METHOD_NEAR_COORDS = 2,
    FACE_METHOD_ADJACENT = 3
};

struct LoadEntryState {
    GeometryLoadRecord rec;    // the record image; its first 144 bytes serve loads on nodes and elements
    int32_t entityType;        // 3 point, 4 curve, 5 surface, 7 node, 8 element
    int32_t firstId;           // the first selected entity (variable values are tried on it)
    int32_t enteredDirMethod;  // the direction method whose data are valid
    bool constant;             // values are constants (else expressions per entity)
    char valueText[LOAD_VALUE_ROWS][LOAD_VALUE_TEXT];
    int32_t editedEntity;  // entity of the edited load; 0 for new loads (also marks edit mode)
    bool sameKindFlag;     // the kind list offers only rec.load.kind
    int32_t faceMethod;    // FACE_METHOD_*
    int32_t startElement;  // adjacent faces
    int32_t nearSurface;   // near surface
    int32_t nearCsys;      // near coordinates
    int32_t faceCode;      // face number, or direction code of a distributed load
    int32_t nearAxis;      // 0 to 2
    double tolerance;      // near methods; angle in degrees for adjacent faces
    double nearValue;      // near coordinates
    bool pairFlag;         // the kind list offers only kinds paired with rec.load.kind
    bool expandOperation;  // expansion: 1 expand, 0 compress
    bool expandConvert;    // expansion: convert for good
    int32_t expandFilter;  // expansion: 0 all, 3 points, 4 curves, 5 surfaces
    // Faces chosen per element by the face search (up to six each, in the order found): face
    // numbers, direction codes of distributed loads or the forced-convection marks.
    std::map<int32_t, std::vector<uint8_t>> faceMarks;
};

// Zeroes the block (value-initialised) with no faces marked.
void Load_ClearEntryState(LoadEntryState* block);
