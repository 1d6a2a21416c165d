// The messages the result readers of this folder share.
#pragma once
#include <cstdint>

constexpr int32_t MSG_READING_FORCES = 10162;
constexpr int32_t MSG_SOLID_CORNERS = 15054;
constexpr int32_t MSG_PLATE_CORNERS = 15060;

constexpr int32_t STR_ROD = 20226;         // "ROD"
constexpr int32_t STR_BAR = 20227;         // "BAR"
constexpr int32_t STR_SPRING = 20231;      // "SPRING"
constexpr int32_t STR_SHEAR = 20234;       // "SHEAR"
constexpr int32_t STR_PLATE = 20239;       // "PLATE"
constexpr int32_t STR_SOLID_TYPE = 20247;  // "SOLID"
constexpr int32_t STR_KZW = 20414;         // "KZW.Nastran"
constexpr int32_t STR_VYR = 21141;         // "VYR/NASTRAN"
constexpr int32_t STR_COSMIC = 21142;      // "COSMIC NASTRAN"
constexpr int32_t STR_ME = 21269;          // "ME/NASTRAN"
constexpr int32_t STR_DECK_FILTER =
    21302;                          // "NASTRAN (*.NAS;*.DAT;*.NID;*.D;*.BLK;*.BDF)|*.NAS;*.DAT;*.NID;*.D;*.BLK;*.BDF|"
constexpr int32_t STR_JEL = 21387;  // "JEL/NASTRAN"
