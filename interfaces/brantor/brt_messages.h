// The messages and strings of the Brantor reader and writer (texts in resources/brantor.rc and the
// shared tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"

constexpr int32_t BRT_MSG_INVALID_RELEASES = 10093;  // "Invalid Releases on Element %ld."
constexpr int32_t BRT_MSG_COLLINEAR = 10095;         // "Coordinate System Definition Locations are Colinear."
constexpr int32_t BRT_MSG_NOT_SUPPORTED = 10098;     // "%s not Supported by Translator."
constexpr int32_t BRT_MSG_DUPLICATE_IDS = 10514;     // "Duplicate %s IDs have been found. Adding %ld to ..."
constexpr int32_t BRT_MSG_RENUMBERED = 10515;        // "Existing Output can not be read into this model ..."
constexpr int32_t BRT_MSG_NO_MATL = 10516;           // "Unable to read model. You must have at least one MATL ..."
constexpr int32_t BRT_MSG_ANISOTROPIC = 10247;       // "Anisotropic %s %ld written as Orthotropic. ..."
constexpr int32_t BRT_MSG_ASK_ELBOWS = 15084;        // "OK to Read ELBOWs as Curved Beams ? ..."
constexpr int32_t BRT_MSG_SKIP_OFFSETS = 10305;      // "Skipping Offsets on Element %ld."
constexpr int32_t BRT_MSG_SKIP_RELEASES = 10306;     // "Skipping Releases on Element %ld."
constexpr int32_t BRT_MSG_CORNER_STRAINS =
    10686;                                        // "Corner Stresses can not be requested at the same time as Strains."
constexpr int32_t BRT_MSG_CORNER_HYBRID = 10687;  // "Corner Stresses are incompatible with Hybrid and Thick ..."
constexpr int32_t BRT_MSG_BAD_MATERIAL_ID = 12400;  // "Material ID outside 1 to 99999999 skipped: %s"
constexpr int32_t BRT_MSG_REFUSED = 12401;       // "Card refused (IDs outside 1 to 99999999 or step of 0 or less): %s"
constexpr int32_t BRT_MSG_AREA_INERTIA = 10303;  // "Skipping %s %ld. Area and inertia values must be nonzero."
constexpr int32_t BRT_MSG_SKIP_I2 = 10304;       // "Skipping I2 for %s %ld. I1 and I2 must match for ELBOW."
constexpr int32_t BRT_MSG_SKIP_I12 = 10261;      // "Skipping I12 for %s %ld. Brantor Curved Beam are ..."
constexpr int32_t BRT_MSG_NO_TUBE = 12403;       // "Skipping BPROP3 of Property %ld: I1 below A*A/(4*pi) ..."
constexpr int32_t BRT_MSG_ASYSG_NODES =
    12404;                                 // "ASYSG names a node that does not exist; output systems unchanged: %s"
constexpr int32_t BRT_STR_LABEL = 12440;   // "Brantor"
constexpr int32_t BRT_STR_FILTER = 12441;  // "Brantor (*.SDN)|*.SDN|"
