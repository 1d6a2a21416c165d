// What an imported NASTRAN deck asked of its analysis that the model's records have no place for,
// kept for an export of the same model in this session: the eigenvalue extraction card (EIGR or
// EIGB) its kept subcase's METHOD names, whether it asked for PARAM,AUTOSPC and PARAM,GRDPNT, and
// the COSMIC form its linear bricks were read in. The reader fills it; the writer's dialogs start from it.
#pragma once
#include <cstdint>

struct NasDeckChoices {
    bool eigenKept;      // an EIGR or EIGB named by the kept subcase's METHOD
    bool eigenBuckling;  // the kept card is an EIGB
    int32_t eigenSid;
    char eigenMethod[9];  // the method word as the deck gives it (INV, GIV, FEER, DET, UINV, UDET, ...)
    double eigenF1, eigenF2;
    int32_t eigenNe, eigenNd;  // 0 when the field is blank
    int32_t autoSpc;           // -1: the deck has no PARAM,AUTOSPC; else its value (0 no, 1 yes)
    int32_t solidForm;         // -1: no linear brick read, or bricks of several forms; 0 CHEXA1, 1 CHEXA2, 2 CIHEX1
    int32_t grdpnt;            // -1: no PARAM,GRDPNT or a negative one (no weight summary); else its grid (0 the origin)
};

// The choices of the deck being read (cleared by Nas_DeckChoicesBegin at the start of a read).
NasDeckChoices* Nas_DeckChoicesReading();
void Nas_DeckChoicesBegin();
// Ties what was read to the model now open (its file name): called at the end of a read.
void Nas_DeckChoicesKeep();
// The choices of the last deck read into the model now open in this session; null when none.
const NasDeckChoices* Nas_DeckChoicesForModel();
void Nas_DeckChoicesReset();  // tests: forget everything
