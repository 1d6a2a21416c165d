// What an imported NASTRAN deck asked of its analysis that the model's records have no place for,
// kept in the model file for every later export of the same model: the eigenvalue extraction card
// (EIGR or EIGB, every field and its normalisation line) its kept subcase's METHOD names, whether it asked for PARAM,AUTOSPC and
// PARAM,GRDPNT, the mass scale it left the masses to (PARAM,WTMASS not applied), the COSMIC form its linear bricks were read in, and the constraint sets its
// analysis-set cards (ASET ... SUPORT) were read into. The reader fills it; the writer's dialogs
// start from it. A model file without it (older files, models of no deck) exports as it always did.
#pragma once
#include <cstdint>

// The kinds of analysis-set cards, in the reader's order.
enum : int32_t {
    NAS_ASET_KIND_ASET = 0,
    NAS_ASET_KIND_BSET = 1,
    NAS_ASET_KIND_QSET = 2,
    NAS_ASET_KIND_OMIT = 3,
    NAS_ASET_KIND_CSET = 4,
    NAS_ASET_KIND_SUPORT = 5,
    NAS_ASET_KINDS = 6,
};

struct NasDeckChoices {
    bool eigenKept;      // an EIGR or EIGB named by the kept subcase's METHOD
    bool eigenBuckling;  // the kept card is an EIGB
    int32_t eigenSid;
    char eigenMethod[9];  // the method word as the deck gives it (INV, GIV, FEER, DET, UINV, UDET, ...)
    double eigenF1, eigenF2;
    int32_t eigenNe, eigenNd;  // 0 when the field is blank
    int32_t eigenNdn;          // field 8 (EIGB NDN, EIGR NZ); 0 when blank
    bool eigenEGiven;          // field 9, the convergence criterion E, was given
    double eigenE;
    int32_t eigenNorm;         // the continuation's NORM: -1 blank, 0 MASS, 1 MAX, 2 POINT
    int32_t eigenG, eigenC;    // its grid and component (POINT); 0 when blank
    double wtmass;             // the deck's PARAM,WTMASS where its masses were read unscaled; 0 none
    int32_t autoSpc;           // -1: the deck has no PARAM,AUTOSPC; else its value (0 no, 1 yes)
    int32_t solidForm;         // -1: no linear brick read, or bricks of several forms; 0 CHEXA1, 1 CHEXA2, 2 CIHEX1
    int32_t grdpnt;            // -1: no PARAM,GRDPNT or a negative one (no weight summary); else its grid (0 the origin)
    int32_t analysisSets[NAS_ASET_KINDS];  // the constraint set each kind's cards were read into; 0 none
};

// A complex eigenvalue extraction card (EIGC) of the deck, kept for every later export: the texts of
// data fields 2 to 9 of its first line and of each continuation (search regions), as read.
constexpr int32_t NAS_EIGC_LINES = 12;
constexpr int32_t NAS_EIGC_CARDS = 20;  // cards kept of one deck; later ones are named
constexpr int32_t NAS_EIGC_FIELD_CHARS = 17;
struct NasComplexEigenCard {
    int32_t sid;
    int32_t lines;
    char field[NAS_EIGC_LINES][8][NAS_EIGC_FIELD_CHARS];  // "" blank
};

// The choices of the deck being read (cleared by Nas_DeckChoicesBegin at the start of a read).
NasDeckChoices* Nas_DeckChoicesReading();
void Nas_DeckChoicesBegin();
// Stores what was read in the model now open: called at the end of a read. The analysis sets of an
// earlier deck read into the model stay where this deck has none of their kind.
void Nas_DeckChoicesKeep();
// Adds an EIGC card of the deck being read; false (nothing kept) when the deck gave NAS_EIGC_CARDS.
bool Nas_DeckComplexEigenAdd(const NasComplexEigenCard& card);
// The EIGC cards stored in the model now open, in deck order.
int32_t Nas_DeckComplexEigenCount();
bool Nas_DeckComplexEigenCard(int32_t i, NasComplexEigenCard* out);
// The choices stored in the model now open; null when it holds none (or they cannot be read).
const NasDeckChoices* Nas_DeckChoicesForModel();
// The kind (NAS_ASET_KIND_*) of a constraint set read from analysis-set cards of a deck, where it
// still exists; -1 for any other set.
int32_t Nas_DeckAnalysisSetKind(int32_t set);
// The card name of a kind ("ASET", ... "SUPORT").
const char* Nas_DeckAnalysisSetCard(int32_t kind);
void Nas_DeckChoicesReset();  // tests: forget the deck being read
// The imported extraction card an export of analysis type analysisType starts from (its kind
// agreeing: EIGB for buckling, EIGR for modes); null when the model holds none.
const NasDeckChoices* Nas_DeckEigenCard(int32_t analysisType);
// The method of a dialect nearest to a deck's method word, as the writer numbers the methods (COSMIC
// words: GIV, FEER, INV, UINV, DET, UDET; others: GIV, MGIV, INV, SINV, HOU, MHOU; 6 Lanczos): the
// word's own where the dialect has it, else the method of its kind (inverse power for the
// unsymmetric and determinant searches, Lanczos or FEER for each other's tridiagonal method (FEER-Q
// and FEER-X are FEER's),
// Givens for the Householder forms); -1 for a word of no known kind.
int32_t Nas_DeckEigenMethodIndex(const char* word, bool cosmicWords);
