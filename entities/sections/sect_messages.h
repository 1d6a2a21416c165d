// The messages of cross sections and the lines of their computed properties.
#pragma once
#include <cstdint>

// Assigns fixed numbers to the messages for a section's computation, its failure and its computed
// property lines. They are plain constants, so code elsewhere can compare or pass them directly;
// the property numbers have a gap, with 22396 followed by 22399.
constexpr int32_t MSG_SECTION_COMPUTING = 11154;
constexpr int32_t MSG_SECTION_PREPARING = 11155;
constexpr int32_t MSG_SECTION_FAILED = 11232;
constexpr int32_t MSG_SECT_AREA = 22386;
constexpr int32_t MSG_SECT_CENTROID = 22387;
constexpr int32_t MSG_SECT_INERTIA = 22388;
constexpr int32_t MSG_SECT_PRINCIPAL_INERTIA = 22389;
constexpr int32_t MSG_SECT_GYRATION = 22390;
constexpr int32_t MSG_SECT_PRINCIPAL_ANGLE = 22391;
constexpr int32_t MSG_SECT_POLAR_INERTIA = 22392;
constexpr int32_t MSG_SECT_SHEAR_CENTER = 22393;
constexpr int32_t MSG_SECT_SHEAR_AREA = 22394;
constexpr int32_t MSG_SECT_TORSION = 22395;
constexpr int32_t MSG_SECT_WARPING = 22396;
constexpr int32_t MSG_SECT_SHEAR_CENTER_CENTROID = 22399;
