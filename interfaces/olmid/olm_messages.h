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
constexpr int32_t OLM_MSG_BAD_CENTRE = 12304;      // curved tube whose bend radius is below half its chord
