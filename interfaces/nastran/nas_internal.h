// Shared between the files of the NASTRAN writer only: string numbers of its messages and the
// small helpers the card writers share (text cleaning, hooks as seen from inside).
#pragma once
#include <cstdint>

enum : int32_t {
    NAS_MSG_OPEN_FAILED = 10004,      // "Unable to Open File %s: %s."
    NAS_MSG_WRITE_FAILED = 10011,     // "Error Writing File %s: %s."
    NAS_MSG_TRANSLATED = 10068,       // "%ld %s(s) Translated."
    NAS_MSG_ELEM_UNSUPPORTED = 10082,
    NAS_MSG_ERRORS_OCCURRED = 10088,
    NAS_MSG_NOT_SUPPORTED = 10242,
    NAS_MSG_ZERO_LENGTH = 10334,
    NAS_MSG_DAMPING_STIFFNESS = 10843,
    NAS_MSG_OFFSETS_SKIPPED = 11286,
    NAS_MSG_LAMINATE_ORIENT = 11287,
    NAS_MSG_REBUILD_QUESTION = 28100,
    NAS_MSG_OVERWRITE_QUESTION = 28101,
    NAS_MSG_OPENING_FILE = 28102,
    NAS_MSG_WARP_POINTS = 28103,
    NAS_MSG_ADVANCED_UNAVAILABLE = 28104,
    NAS_MSG_LINE_TOO_LONG = 28105,
    NAS_MSG_FIELD_OVERFLOW = 28106,
    NAS_MSG_BAD_REAL = 28107,
    NAS_MSG_NOT_RUN = 28108,
    NAS_MSG_GEOM_CONSTRAINTS_INCOMPLETE = 28109,
    NAS_MSG_MISSING_NODE = 28110,
    NAS_MSG_AXISYM_QUESTION = 28111,
    NAS_MSG_AXISYM_NOT_AVAILABLE = 28112,
    NAS_MSG_DYNAMIC_NOT_SET = 28113,
    NAS_MSG_NO_ESTIMATE = 320,
    NAS_STR_UNTITLED = 20110,
    NAS_STR_TITLE_WRITE_MODEL = 28120,  // "Write Model To "
};

// Copies in into out (size bytes) with every control character made a blank.
void Nas_CleanText(const char* in, char* out, int32_t size);
bool Nas_SkipComments();
bool Nas_KzwEdition();
// The deck was damaged or cut short: it must not be handed to a solver.
bool Nas_DeckComplete();
