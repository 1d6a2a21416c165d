// The SAP4 deck reader: a SAP4 input deck (*.SAP) read into the open model as nodes, the SAP4
// constraint set, materials, properties and elements of the groups, and load sets assembled from
// the concentrated loads and the element load cases A to D. Owns the reader's message numbers.
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"

// Reads the deck at path; true when it was read to its end. The model keeps what was stored
// before a stop; false with nothing done when the file cannot be opened.
bool Sap_ReadModelFile(const char* path);
// A nodal constraint of the codes (1 fixed, 0 free, others reported) in set; nothing when all free.
bool Sap_StoreNodeConstraint(int32_t set, int32_t node, const int32_t codes[6]);

constexpr int32_t SAP_MSG_STRESS_FREE = MSG_MULTIPLE_STRESS_FREE_TEMPS;  // shared with the other deck readers and writers
constexpr int32_t SAP_MSG_CONTROL = 10117;            // "Nodes: %ld  Elem Groups: %ld  Load Cases: %ld ..."
constexpr int32_t SAP_MSG_MASTER_NODE = 10118;        // "Skipping Master Node %ld from Node %ld."
constexpr int32_t SAP_MSG_READ_ERROR = 10119;         // "Error Reading %s %ld."
constexpr int32_t SAP_MSG_UNSUPPORTED_TYPE = 10120;   // "Group %ld contains unsupported %s Type %ld."
constexpr int32_t SAP_MSG_THERMAL_FACTORS = 10121;    // "Thermal Load Factors must be 0 or 1. ..."
constexpr int32_t SAP_MSG_THERMAL_MIXED = 10122;      // "Thermal Load Factors Inconsistent. ..."
constexpr int32_t SAP_MSG_GRAVITY_MIXED = 10123;      // "Element Gravity Load Factors Inconsistent. ..."
constexpr int32_t SAP_MSG_GENERATION = 10124;         // "Element Data Generators are Not Supported."
constexpr int32_t SAP_MSG_FIXED_END_SETS = 10126;     // "Skipping %ld Beam Fixed-End Force Sets in Group %ld."
constexpr int32_t SAP_MSG_HYDROSTATIC = 10129;        // "Skipping Hydrostatic Loads."
constexpr int32_t SAP_MSG_MID_NODE = 10130;           // "Skipping MidNode for Element %ld."
constexpr int32_t SAP_MSG_GRADIENT = 10131;           // "Skipping Thru-Thickness Temperature Gradient ..."
constexpr int32_t SAP_MSG_TEMP_DEPENDENT = 10132;     // "Skipping Temperature Dependent Properties, ..."
constexpr int32_t SAP_MSG_THERMAL_CASE = 10135;       // "Thermal Load Multipliers must be 0 or 1. ..."
constexpr int32_t SAP_MSG_THERMAL_TWICE = 10136;      // "Thermal Loads Can only be Included Once. ..."
constexpr int32_t SAP_MSG_BRANCH_POINTS = 10283;      // "Skipping Branch Point Data. Group %ld."
constexpr int32_t SAP_MSG_INTERNAL_PRESSURE = 10284;  // "Internal Pressure not supported for Element %ld ..."
constexpr int32_t SAP_MSG_ZERO_DISPLACEMENT = 10434;  // "Zero Enforced Displacements are not supported. ..."
constexpr int32_t SAP_MSG_ASK_RIGID = 15086;          // "OK to Read all Boundary Elements from Group %ld ..."
constexpr int32_t SAP_MSG_MATERIAL_AXES = 10551;      // "All Material Axes skipped for Element Group %ld. ..."
constexpr int32_t SAP_MSG_VARYING_PRESSURE = 10552;   // "Skipping Varying Pressures across element faces ..."
