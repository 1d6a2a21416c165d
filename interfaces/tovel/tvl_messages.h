// The messages and strings of the Tovel 2 / SPRINT interface (texts in resources/tovel.rc and the
// shared tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/interfaces_messages.h"

// The kind named when a listing holds no case ("File X is not a valid Tovel Listing.").
constexpr const char* TVL_LISTING_KIND = "Tovel Listing";
// The writer's comment block line that gives the count of the file's lines, this line and the
// block included ("-" where the file could not be returned to).
constexpr const char* TVL_LINES_TEXT = "C   Lines      : ";

constexpr int32_t TVL_MSG_RELEASES = 10093;            // "Invalid Releases on Element %ld."
constexpr int32_t TVL_MSG_SET_TRANSLATED = 10085;      // "%s %ld Translated."
constexpr int32_t TVL_MSG_NOT_SUPPORTED = 10098;       // "%s not Supported by Translator."
constexpr int32_t TVL_MSG_INVALID_SHAPE = 10102;       // "Element %ld has Invalid Shape for Translator."
constexpr int32_t TVL_MSG_SPRING_DAMPER = 10142;       // "Combined Spring/Damper Elements are not Supported ..."
constexpr int32_t TVL_MSG_ANISOTROPIC = 10247;         // "Anisotropic %s %ld written as Orthotropic. ..."
constexpr int32_t TVL_MSG_TAPERED = 10248;             // "Tapered Beam Property %ld not supported by Translator."
constexpr int32_t TVL_MSG_NONISOTROPIC = 10249;        // "Nonisotropic %s %ld written as Isotropic. ..."
constexpr int32_t TVL_MSG_VARIABLE_THICKNESS = 10473;  // "Variable thickness skipped for %s %ld."
constexpr int32_t TVL_MSG_NEUTRAL_AXIS = 10882;        // "Neutral Axis Offsets from Shear Center not supported ..."
// "Plate Offsets not Supported for %s %ld." (the text the SAP4 writer shows under this number)
constexpr int32_t TVL_MSG_PLATE_OFFSETS = 11474;

// "Analysis program allows Element Temperatures for single load cases only."
constexpr int32_t TVL_MSG_ELEMENT_TEMPS_SINGLE_CASE = 10103;
// "Elemental Temperatures can not be written unless you also write the System Definition File. ..."
constexpr int32_t TVL_MSG_ELEMENT_TEMPS_NEED_DEFINITION = 10477;
constexpr int32_t TVL_MSG_SOLUTION_REMOVED = 12505;  // "Solution Command File %s not written: ..."

constexpr int32_t TVL_STR_TOVEL = 12500;       // "KZW/tovel 2"
constexpr int32_t TVL_STR_SPRINT = 12501;      // "CDA/Sprint"
constexpr int32_t TVL_STR_DEFINITION = 12502;  // " System Definition File"
constexpr int32_t TVL_STR_FILTER = 12503;      // "TOVEL/SPRINT (*.TXT)|*.TXT|"
constexpr int32_t TVL_STR_SYSTEM_CAPTION = 12504;
constexpr int32_t TVL_STR_SOLUTION = 12506;               // " Solution Command File"  // " System Definition"
constexpr int32_t TVL_STR_DYNAMIC_CAPTION = 12507;        // " Solution Commands for Dynamic Analysis"
constexpr int32_t TVL_STR_EXCITATION_CAPTION = 12508;     // " EXCITATION DEFINITION Table"
constexpr int32_t TVL_STR_DAMPING_CAPTION = 12509;        // " MODAL DAMPING Table"
constexpr int32_t TVL_STR_TIME = 20433;                   // "Time"
constexpr int32_t TVL_STR_EXCITATION = 20434;             // "Excitation Coefficient"
constexpr int32_t TVL_STR_FREQUENCY = 20435;              // "Frequency"
constexpr int32_t TVL_STR_DAMPING_PERCENT = 20436;        // "Damping Percent"
constexpr int32_t TVL_STR_RESULTS_FILTER = 12510;         // "TOVEL/SPRINT Results (*.PRT)|*.PRT|"
constexpr int32_t TVL_MSG_READING_APPLIED = 10158;        // "Reading APPLIED FORCES, Case %ld."
constexpr int32_t TVL_MSG_READING_FORCES = 10162;         // "Reading %s %s FORCES, Case %ld"
constexpr int32_t TVL_MSG_READING_VELOCITIES = 10295;     // "Reading VELOCITIES, Case %ld."
constexpr int32_t TVL_MSG_READING_ACCELERATIONS = 10296;  // "Reading ACCELERATIONS, Case %ld."

// The deck reader.
constexpr int32_t TVL_MSG_ONLY_BEAM_OFFSETS = 10099;   // "Element Offsets are only supported on Beam Elements."
constexpr int32_t TVL_MSG_NEEDS_EXPANSION = 10101;     // "File must be expanded using BREMKO2 before reading."
constexpr int32_t TVL_MSG_SPRING_DOFS = 10143;         // "Only Axial and Torsional Springs are Supported."
constexpr int32_t TVL_MSG_COMBINED_SPRING = 10144;     // "Combined Axial/Torsional Springs are not Supported."
constexpr int32_t TVL_MSG_NO_FACE = 10250;             // "Skipping Pressure on Nodes %s %s %s %s. ..."
constexpr int32_t TVL_MSG_MATERIAL_TABLE = 10251;      // "MATERIAL TABLE not supported. ..."
constexpr int32_t TVL_MSG_ZERO_LOAD = 10474;           // "Zero loads are not supported. Load changed to %lG."
constexpr int32_t TVL_MSG_ASK_DEFINITION = 15016;      // "Is this a System Definition File ...?"
constexpr int32_t TVL_MSG_ASK_IGNORE_VECTORS = 15046;  // "OK to Ignore MATERIAL VECTORs ...?"
constexpr int32_t TVL_MSG_BAD_RANGE = 13700;           // "Skipping %s: a range runs backwards or ..."
constexpr int32_t TVL_STR_SPRINT_FILTER = 13701;       // "CDA/Sprint (*.NEU;*.CAE;*.TXT)|..."
