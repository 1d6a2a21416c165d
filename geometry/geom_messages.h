// The messages of geometry: lines, arcs, splines, conics and boundary surfaces.
#pragma once
#include <cstdint>

constexpr int32_t MSG_VECTORS_COLINEAR = 10026;
constexpr int32_t MSG_NORMAL_TO_WP = 10042;
constexpr int32_t MSG_BAD_ANGLE = 10186;
constexpr int32_t MSG_CHOOSE_LINES = 10381;
constexpr int32_t MSG_CHOOSE_ARCS = 10383;
constexpr int32_t MSG_TANGENT_INSIDE = 10384;
constexpr int32_t MSG_TOO_CLOSE = 10385;
constexpr int32_t MSG_RADIUS_SMALL = 10386;
constexpr int32_t MSG_ANGLE_LARGE = 10387;
constexpr int32_t MSG_ARC_COLLINEAR = 10388;
constexpr int32_t MSG_ARC_TANGENT_CHORD = 10389;
constexpr int32_t MSG_CHORD_LARGE = 10390;
constexpr int32_t MSG_ARC_COINCIDENT = 10391;
constexpr int32_t MSG_BLEND_ZERO = 10431;
constexpr int32_t MSG_SPECIFIED_TWICE = 10433;
constexpr int32_t MSG_TOO_MANY_BOUNDARY_CURVES = 10436;
constexpr int32_t MSG_NOT_LOOP = 10437;
constexpr int32_t MSG_CURVE_USED = 10444;
constexpr int32_t MSG_SPLINE_TOO_MANY = 10849;
constexpr int32_t MSG_SPLINE_COINCIDENT = 10850;
constexpr int32_t MSG_NURB_USE = 10887;
constexpr int32_t MSG_MAP_BOUNDARY = 11191;
constexpr int32_t MSG_ASK_REPLACE_VARIABLE = 15002;

constexpr int32_t TITLE_MIDWAY = 20912;    // "Line Midway Between Projected Lines"
constexpr int32_t PROMPT_EXTRUDE = 21045;  // " - Select %s(s) to Extrude"
constexpr int32_t PROMPT_REVOLVE = 21052;  // " - Select %s(s) to Revolve"
