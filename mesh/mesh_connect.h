// Connections between nodes: constraint equations, rigid elements, spring, line or gap elements
// made between closest nodes, across an unzipped seam, between coincident nodes or between
// pairs entered one by one (the Mesh Connection commands).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t CONN_CLOSEST = 0, CONN_UNZIP = 1, CONN_COINCIDENT = 2, CONN_MULTIPLE = 3;
constexpr int32_t CONN_NONE = 0, CONN_EQUATIONS = 1, CONN_RIGID = 2, CONN_SPRING = 3, CONN_GAP = 4;

// The command's options (published to its dialogs).
struct ConnectionOptions {
    int32_t mode;      // 0
    int32_t type;      // 4: CONN_*
    int32_t list1;     // 8: first selection, or the "from" node in mode 3
    int32_t list2;     // 12: second selection, or the "to" node in mode 3
    uint8_t dof[6];    // 16: TX .. RZ, nonzero = connected
    uint8_t pad22[2];  // 22
    double orient[3];  // 24
    double tolerance;  // 48
    uint8_t reversed;  // 56
    uint8_t pad57[7];  // 57
};
static_assert(sizeof(ConnectionOptions) == 64);
static_assert(offsetof(ConnectionOptions, dof) == 16);
static_assert(offsetof(ConnectionOptions, orient) == 24);
static_assert(offsetof(ConnectionOptions, tolerance) == 48);
static_assert(offsetof(ConnectionOptions, reversed) == 56);

// One connection from a to b of the options' type; false when a store fails. *made (may be null)
// counts the connections stored.
bool Conn_Make(const ConnectionOptions& o, int32_t a, int32_t b, int32_t* made);
// The passes; *made gets the number of connections stored. False when a store fails.
bool Conn_ClosestLink(const ConnectionOptions& o, int32_t* made);
bool Conn_Unzip(const ConnectionOptions& o, int32_t* made);
bool Conn_CoincidentLink(const ConnectionOptions& o, int32_t* made);
bool Conn_LinkPair(const ConnectionOptions& o, int32_t* made);
