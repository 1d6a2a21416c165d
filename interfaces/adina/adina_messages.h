// The messages and strings of the ADINA input file writer (texts in resources/adina.rc and the
// shared tables).
#pragma once
#include <cstdint>

constexpr int32_t ADINA_MSG_MASS_OFFSETS = 10114;         // "Skipping Offsets on Mass Element %ld."
constexpr int32_t ADINA_MSG_MASS_PRODUCTS = 10116;        // "Skipping I21, I31, and I32 Inertias on Mass ..."
constexpr int32_t ADINA_MSG_ANISOTROPIC = 10247;          // "Anisotropic %s %ld written as Orthotropic. ..."
constexpr int32_t ADINA_MSG_MASS_CSYS = 12020;            // "Mass Element %ld Translated Incorrectly. ..."
constexpr int32_t ADINA_MSG_NO_PROPERTY = 12021;          // "Element %ld has no Property. Element not written."
constexpr int32_t ADINA_MSG_ZERO_PLIES = 12022;           // "%s %ld: every ply has thickness 0. ..."
constexpr int32_t ADINA_MSG_GEOMETRY_LOAD = 12023;        // "Load %ld of %s %ld lies on geometry and is not written."
constexpr int32_t ADINA_MSG_GEOMETRY_CONSTRAINT = 12024;  // "Constraint %ld of %s %ld lies on geometry ..."
constexpr int32_t ADINA_STR_LABEL = 21371;                // "ADINA"
constexpr int32_t ADINA_STR_FILTER = 21327;               // "ADINA (*.IN)|*.IN|"
