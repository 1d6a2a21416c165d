// The messages, strings and dialog of the universal-file interface.
#pragma once
#include <cstdint>

constexpr int32_t STR_UNV_TITLE = 22755;   // "Orvessa Universal"
constexpr int32_t STR_UNV_FILTER = 22756;  // "Orvessa Universal (*.UNV)|*.UNV|All Files (*.*)|*.*|"

constexpr int32_t UNV_IDD_OPTIONS = 245;

// The start of the header's model description line (dataset 151, its second record) in which the
// writer gives the count of datasets it wrote, the header included; "-" where it could not.
constexpr const char* UNV_DATASETS_TEXT = "Datasets Written : ";

// The kind named when a file holds no dataset ("File X is not a valid Universal File.").
constexpr const char* UNV_KIND = "Universal File";

constexpr int32_t MSG_UNV_MATERIAL_TRUNCATED = 12450;  // "Material %ld Not Read: Its Dataset Ends Early."
constexpr int32_t MSG_UNV_SECTION_NOT_COMPUTED =
    12451;  // "Section of Property %ld Could Not Be Computed. Centroid Written as 0."
constexpr int32_t MSG_UNV_ELEMENT_PROPERTY_KEPT =
    12452;                                             // "Property %ld of Element %ld Not Found. The Element Keeps It."
constexpr int32_t MSG_UNV_NONZERO_CONSTRAINT = 10598;  // "Nonzero Displacement Constraints set to Zero on %s %ld."
constexpr int32_t MSG_UNV_TIME_VARYING = 10599;        // "Time varying %ss are not supported."
constexpr int32_t MSG_UNV_EQUATION_KIND = 10600;       // "Only Real, Displacement Constraint Equations are supported."
constexpr int32_t MSG_UNV_SHELL_TEMPERATURE =
    12453;  // "Shell Temperatures not supported. Skipping Temperature at Bottom."
constexpr int32_t MSG_UNV_CONSTANT_TERM =
    10262;  // "Constraint Equation %ld has nonzero Constant term which was set to zero."
constexpr int32_t MSG_UNV_VELOCITIES =
    10597;  // "Velocities and Accelerations are not supported by Translator (%s %ld)."
constexpr int32_t MSG_UNV_SOLID_ORIENTATION = 10602;  // "Skipping Material Orientation Vectors for Solid Elements."
constexpr int32_t MSG_UNV_UNSUPPORTED_ELEMENT_DATA =
    10603;  // "Unable to Read Element Data. File contains unsupported Elements."
