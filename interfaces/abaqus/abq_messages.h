// The messages of this folder's solver deck writer.
#pragma once
#include <cstdint>

constexpr int32_t MSG_SECTION_SHAPE = 11178;

// The opening comment block's line of the count of steps the deck holds, as the reader finds it
// (the writer gives the count eight columns wide, so that it is written in place once known).
constexpr const char* ABQ_STEPS_TEXT = "**   Steps      : ";
// The line of the count of the deck's lines, the block's own included (ten columns wide; "-" where
// the deck could not be returned to, a FIFO).
constexpr const char* ABQ_LINES_TEXT = "**   Lines      : ";
// The comment line that ends a deck of model data the writer wrote without a step (a deck with
// steps ends with *END STEP): the reader knows by it that such a deck is whole.
constexpr const char* ABQ_NO_STEP_END = "** No Step: the Deck Ends with its Model Data";

constexpr int32_t STR_ABAQUS = 21143;      // "ABAQUS"
constexpr int32_t STR_FILTER_INP = 21331;  // "ABAQUS (*.INP)|*.INP|"
