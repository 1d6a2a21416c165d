// The messages the solver and CAD interfaces share.
#pragma once
#include <cstdint>

constexpr int32_t MSG_BAD_GEOMETRY = 10065;
constexpr int32_t MSG_GENERATION_TOO_LARGE = 12760;  // "Line refused: its %.0f records would need %.0f MB, ..."
constexpr int32_t MSG_SOLVER_RELATIVE = 12761;  // "... The program %s is named by a relative path: ..."
constexpr int32_t MSG_TRANSLATED = 10068;
// "Group %ld: %s %ld to %ld of the file numbered %ld to %ld." (a reader numbering a group's
// elements after the model's highest)
constexpr int32_t MSG_GROUP_RENUMBERED = 11476;
constexpr int32_t MSG_CORRECTIONS_FAILED = 10070;
constexpr int32_t MSG_ELEM_UNSUPPORTED = 10082;
constexpr int32_t MSG_SKIPPING = 10100;
constexpr int32_t MSG_READING_DISPLACEMENTS = 10160;
constexpr int32_t MSG_READING_STRESSES = 10164;
constexpr int32_t MSG_NOT_SUPPORTED = 10242;
constexpr int32_t MSG_TOO_MANY_TERMS = 10263;
constexpr int32_t MSG_SKIP_OFFSETS = 10305;
constexpr int32_t MSG_READING_CONSTRAINT_FORCES = 10333;
constexpr int32_t MSG_PRESSURE_FACE = 10358;
constexpr int32_t MSG_ABORTING = 10362;
constexpr int32_t MSG_NSM_SKIPPED = 10427;
constexpr int32_t MSG_SYMMETRIC_LAMINATE = 10428;
constexpr int32_t MSG_TORSION_SKIPPED = 10455;
constexpr int32_t MSG_READING_TEMPERATURES = 10557;
constexpr int32_t MSG_READING_ENERGIES = 10561;
constexpr int32_t MSG_DISTRIBUTED_UNSUPPORTED = 10666;
constexpr int32_t MSG_CHECKING_MODEL = 10692;
constexpr int32_t MSG_NONLINEAR_OPTIONS = 10718;
constexpr int32_t MSG_NONLINEAR_NEEDS_DIRECT = 10764;
constexpr int32_t MSG_NOT_COMPLETE = 10770;
constexpr int32_t MSG_WAITING_RESULTS = 10801;
constexpr int32_t MSG_DATA_CHECK = 10814;
constexpr int32_t MSG_MULTIPLE_PHASES = 10815;
constexpr int32_t MSG_MULTIPLE_FUNCTIONS = 10817;
constexpr int32_t MSG_NO_SOLVER = 10818;
constexpr int32_t MSG_NO_PSD_SELECTED = 10832;
constexpr int32_t MSG_SOLVER_EXIT = 10943;
constexpr int32_t MSG_CORNER_PRESSURE = 11029;
constexpr int32_t MSG_NOT_RUN = 11293;
constexpr int32_t MSG_NO_RESULTS = 11294;
constexpr int32_t MSG_FUNCTION_TYPE = 13504;
constexpr int32_t MSG_ASK_NOT_REBUILT = 15014;
constexpr int32_t MSG_BEGIN_READING = 15023;
constexpr int32_t MSG_ASK_BEGIN_SOLUTION = 15082;
constexpr int32_t MSG_ANALYSIS_WARNINGS = 15125;
constexpr int32_t MSG_GEOMETRY_CONSTRAINTS_INCOMPLETE = 28109;
constexpr int32_t MSG_STARTING = 28170;

constexpr int32_t STR_SELECT_ONE_TO_TRANSLATE = 20412;  // "Select %s to Translate (Cancel to Skip)"
constexpr int32_t STR_SELECT_MANY_TO_TRANSLATE = 20413;  // " - Select %s(s) to Translate"

constexpr int32_t STR_ANSYS = 20418;       // "ANSYS"
constexpr int32_t STR_HARNIK_LABEL = 22411;      // "Harnik"
constexpr int32_t STR_STL_TITLE = 21492;   // "Stereo Lithography"
constexpr int32_t STR_STL_FILTER = 21493;  // "Stereo Lithography (*.STL;*.SLA)|*.STL;*.SLA|"
