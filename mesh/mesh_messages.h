// The messages of the meshers and their commands.
#pragma once
#include <cstdint>

constexpr int32_t MSG_PLANE_PROP_TYPE = 10190;
constexpr int32_t MSG_SOLID_PROP_TYPE = 10191;
constexpr int32_t MSG_PARABOLIC_ODD = 10231;
constexpr int32_t MSG_TYPE_UNSUPPORTED = 10234;
constexpr int32_t MSG_NO_DECOMPOSITION = 10331;
constexpr int32_t MSG_NO_MESH_SURFACE = 10430;
constexpr int32_t MSG_SMOOTHING = 10442;
constexpr int32_t MSG_ADDING_MIDSIDE = 10762;
constexpr int32_t MSG_MOVING_MIDSIDE = 10763;
constexpr int32_t MSG_POINT_PROP_TYPE = 11147;
constexpr int32_t MSG_NO_OFFSETS = 11151;
constexpr int32_t MSG_NO_RELEASES = 11152;
constexpr int32_t MSG_HEX_NO_MEMORY = 11188;
constexpr int32_t MSG_HEX_MESHING = 11218;
constexpr int32_t MSG_MESH_MERGING = 22405;
constexpr int32_t MSG_SURFACE_MESH_FAILED = 22406;
constexpr int32_t MSG_TET_FAILED = 26303;  // a shell of the tetrahedral run made no elements

constexpr int32_t LABEL_DISTANCE = 20366;         // "Distance"
constexpr int32_t TITLE_SET_SIZE = 20835;         // " - Select %s(s) to Set Mesh Size"
constexpr int32_t LABEL_MESH_SIZE = 20958;        // "Size"
constexpr int32_t PROMPT_SOLIDS = 22032;          // " - Select Solid(s) to Mesh"
constexpr int32_t TITLE_SET_CUSTOM_MESH = 22046;  // "Select %s to Set Custom Mesh"
constexpr int32_t TITLE_SELECT_ATTR = 22363;      // " - Select %s(s) to Set Mesh Attributes"
