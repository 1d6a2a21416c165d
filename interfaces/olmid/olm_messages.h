// The messages and strings of the Olmid interface: the results reader's, the solver start's and
// the deck writer's own numbers (those the interfaces share are in interfaces_messages.h).
#pragma once
#include <cstdint>

constexpr int32_t OLM_MSG_NOT_RESULTS = 10532;         // "File %s is not a valid Olmid Neutral Results File."
constexpr int32_t OLM_MSG_ELEMENT_DIFFERS = 10533;     // "Definition of %s %ld in Output file does not match ..."
constexpr int32_t OLM_MSG_UNSUPPORTED_OUTPUT = 10534;  // "Skipping Output for Unsupported %s %ld."
constexpr int32_t OLM_MSG_READING_STRESSES = 10535;    // "Reading STRESSES, Case %ld."
constexpr int32_t OLM_MSG_OTHER_MODEL = 15085;         // "Current Model has %ld %s(s) and ... OK to Continue ?"
constexpr int32_t OLM_MSG_RUN_FAILED = 10587;          // "Unable to Run Analysis (%i).\n\r\n..."

constexpr int32_t OLM_STR_PROGRAM = 21169;         // "Olmid"
constexpr int32_t OLM_STR_ANALYZE = 21261;         // "Analyze "
constexpr int32_t OLM_STR_RESULTS_FILTER = 12300;  // "Olmid Results (*.RES)|*.RES|"
constexpr int32_t OLM_STR_DECK_FILTER = 12301;     // "Olmid (*.INP)|*.INP|"
constexpr int32_t OLM_MSG_BAD_CENTRE = 12302;      // curved tube whose bend radius is below half its chord

constexpr int32_t OLM_MSG_TOO_MANY_KINDS = 10083;  // "Only %ld Element Types Supported by Translator"
constexpr int32_t OLM_MSG_TETRA_NONISOTROPIC = 10593;
constexpr int32_t OLM_MSG_NOT_GLOBAL = 10594;
constexpr int32_t OLM_MSG_VARIABLE_THICKNESS = 10473;
constexpr int32_t OLM_MSG_DAMPING = 10355;
constexpr int32_t OLM_MSG_MASS_CSYS = 10529;
constexpr int32_t OLM_MSG_MASS_OFFSETS = 10114;
constexpr int32_t OLM_MSG_MASS_INERTIAS = 10116;
constexpr int32_t OLM_MSG_RIGID_DOF = 10563;
constexpr int32_t OLM_MSG_INTERPOLATION = 10876;
constexpr int32_t OLM_MSG_NEUTRAL_AXIS = 10882;
constexpr int32_t OLM_MSG_TAPERED_SHEAR = 10530;
constexpr int32_t OLM_MSG_HALF_DEPTHS = 10536;
constexpr int32_t OLM_MSG_AS_ISOTROPIC = 10249;
constexpr int32_t OLM_MSG_TO_ORTHOTROPIC = 10458;
constexpr int32_t OLM_MSG_TO_ANISOTROPIC = 10457;
constexpr int32_t OLM_MSG_NOT_TEMPERATURE = 10623;
constexpr int32_t OLM_MSG_REFERENCE_TEMPS = 10527;
constexpr int32_t OLM_MSG_ZERO_DISPLACEMENT = 10086;
constexpr int32_t OLM_MSG_FACE = 10691;
constexpr int32_t OLM_MSG_NONUNIFORM = 10667;
constexpr int32_t OLM_MSG_NOT_INDEPENDENT = 10622;
constexpr int32_t OLM_MSG_ELEMENT_TEMPS = 10350;
constexpr int32_t OLM_MSG_ROT_ACCEL = 10347;
constexpr int32_t OLM_MSG_ROT_ORIGIN = 10531;
constexpr int32_t OLM_MSG_WRITE_ERROR = 10011;
constexpr int32_t OLM_STR_WRITE_FILTER = 21334;
constexpr int32_t OLM_MSG_NO_TIME_FUNCTION = 10693;
constexpr int32_t OLM_STR_CONTROL_FUNCTION = 21459;  // "Select Transient Control Function"
constexpr int32_t OLM_STR_TOLERANCE_TITLE = 21471;   // "Convergence Tolerance"
constexpr int32_t OLM_STR_TEMP_CHANGE = 21472;       // "Max Temp Change"
constexpr int32_t OLM_MSG_TOO_WIDE = 12303;          // a node number that six columns cannot hold
