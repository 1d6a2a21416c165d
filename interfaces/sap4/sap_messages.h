// The messages and strings of the SAP4 deck writer (texts in resources/sap4.rc and the shared tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"

constexpr int32_t SAP_MSG_OUTPUT_CSYS = 10079;      // "Output Coordinate System Invalid, Node %ld."
constexpr int32_t SAP_MSG_MASS_NOT_GLOBAL = 10081;  // "Mass Element %ld not defined in Global Coordinate System."
constexpr int32_t SAP_MSG_MASS_OFFSETS = 10114;     // "Skipping Offsets on Mass Element %ld."
constexpr int32_t SAP_MSG_MASS_PRODUCTS = 10116;    // "Skipping I21, I31, and I32 Inertias on Mass Element %ld."
constexpr int32_t SAP_MSG_DUMMY_ORIENT = 10105;     // "%ld Dummy %s(s) Translated for Beam Orientations."
constexpr int32_t SAP_MSG_GROUP = 10108;            // "Translating %s Group %ld..."
constexpr int32_t SAP_MSG_GROUP_COUNT = 10109;      // "Translating %ld Type %i %s(s)."
constexpr int32_t SAP_MSG_SKIP_I12 = 10111;         // "Skipping I12 for %s %ld."
constexpr int32_t SAP_MSG_ANISOTROPIC = 10247;      // "Anisotropic %s %ld written as Orthotropic. ..."
constexpr int32_t SAP_MSG_ORTHO_2D = 10443;         // "2D Orthotropic %s %ld written as 3D Orthotropic. ..."
constexpr int32_t SAP_MSG_NONISOTROPIC = 10249;     // "Nonisotropic %s %ld written as Isotropic. ..."
constexpr int32_t SAP_MSG_RENUMBERING = 10396;      // "Renumbering %s(s)..."
constexpr int32_t SAP_MSG_SPRING_END =
    10555;  // "One end of Element %ld should be connected to a fully constrained Node."
constexpr int32_t SAP_MSG_DUMMY_BOUNDARY = 10279;     // "%ld Dummy %s(s) Translated for Boundary Elements."
constexpr int32_t SAP_MSG_DUMMY_GAPS = 10560;         // "%ld Dummy %s(s) Translated to fill gaps."
constexpr int32_t SAP_MSG_RUN_FAILED = 10896;         // "Unable to Run Analysis Progam. ..."
constexpr int32_t SAP_MSG_SHARED_MULTIPLIER = 10784;  // "Invalid Load Multiplier Specification. ..."
constexpr int32_t SAP_MSG_CASE_DEFINED = 10786;       // "Load Case %ld Defined."
constexpr int32_t SAP_MSG_ASK_RENUMBER = 15090;       // "OK to Renumber Nodes ? ..."
constexpr int32_t SAP_MSG_INVALID_VALUE = 10023;      // "Invalid Value ( %lG )."
constexpr int32_t SAP_MSG_NODE_NAN = 11291;           // "Node %ld has a coordinate that is not a number. ..."
constexpr int32_t SAP_MSG_FIELD_TOO_WIDE = 11471;     // "%s %ld: %s %ld does not fit in %i columns. ..."
constexpr int32_t SAP_MSG_MISSING_REF = 11472;
constexpr int32_t SAP_MSG_PLATE_OFFSET = 11474;
constexpr int32_t SAP_MSG_MASSES_SKIPPED =
    11475;  // "Skipping Mass Elements. No load sets exist. ..."  // "Plate Offsets not Supported for %s %ld."
constexpr int32_t SAP_MSG_NO_BEND_CENTRE =
    11473;  // "Curved Tube %ld: bend radius %lG ... straight"     // "%s %ld refers to %s %ld, which does not exist. ..."

constexpr int32_t SAP_MSG_TOO_MANY_FACES = 10785;      // "Pressure on Too Many Faces for Elem %ld. ..."
constexpr int32_t SAP_MSG_TOO_MANY_PRESSURES = 10802;  // "Too many different pressures. ..."
constexpr int32_t SAP_MSG_DYNAMIC_MISMATCH = 10813;    // "Dynamic Analysis Options in %s %ld do not match ..."
constexpr int32_t SAP_STR_LABEL = 21170;               // "SAP4"
constexpr int32_t SAP_STR_FILTER = 21332;              // "Tessmar (*.SAP)|*.SAP|"
