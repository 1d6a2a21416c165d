// Shared between the files of the bulk-data reader only: the reader's state for one read, the
// card field access and the card readers the dispatch calls.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "editing/update/update_check.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_messages.h"

struct ElementRecord;
struct PropertyRecord;

constexpr int32_t BULK_LINE_CHARS = 160;
constexpr int32_t BULK_LABEL_CHARS = 8;  // continuation labels compare on at most 8 characters

enum : int32_t {
    BULK_MSG_MPC_TOO_LONG = 10243,
    BULK_MSG_RBAR_SKIPPED = 10338,
    BULK_MSG_DOF_ALL = 10393,
    BULK_MSG_OVERWRITING = 10397,
    BULK_MSG_RBE3_UM = 10780,
    BULK_MSG_RTRPLT_SKIPPED = 11121,
    BULK_MSG_ENFORCED_SKIPPED = 13502,
    BULK_MSG_DUPLICATES_QUESTION = 15036,
    BULK_MSG_DELETE_COMBINED_QUESTION = 15182,
    BULK_MSG_RESERVED_CSYS = 10062,       // "Skipping Reserved Coordinate System %ld."
    BULK_MSG_READ_ERROR = 10063,          // "Read Error, Skipping %s"
    BULK_MSG_RENUMBERING = 10064,         // "Renumbering %s %ld to %ld."
    BULK_MSG_DEFINITION_ERROR = 10067,    // "%s Definition Error. Correct File and Try Again."
    BULK_MSG_INVALID_DEFINITION = 10069,  // "%s %ld Definition is Invalid."
    BULK_MSG_WTMASS_APPLIED = 10366,
    BULK_MSG_WTMASS_QUESTION = 15120,
    BULK_MSG_TOO_MANY_PLIES = 10327,     // "Too Many Plys for Laminate %ld. Some Plys have been lost."
    BULK_MSG_SHAPE_UNSUPPORTED = 11290,  // "Cross Section shape %s is not supported for %s %ld."
    BULK_MSG_BOX_THICKNESS = 11289,
    BULK_MSG_HEX_RADIUS = 11299,
    BULK_MSG_TAPERED_SHAPE = 11298,
    BULK_MSG_TABLEM1 = 11126,
    BULK_MSG_NOLIN2_OPERATOR = 10841,
    BULK_MSG_LOAD_EXISTS = 10842,  // "Unable to Process LOAD %ld. %s already Exists."
    BULK_MSG_LOAD_TERMS = 10328,   // too many terms of one combination
    BULK_MSG_COMBINE_FAILED = 28160,
    BULK_MSG_GRAV_TRANSFORMED = 11267,
    BULK_MSG_NO_MATCHING_FACE = 10250,
    BULK_MSG_VARYING_EDGE_PRESSURE = 10662,
    BULK_MSG_EDGE_NODES = 10663,
    BULK_MSG_EDGE_DIRECTION = 10664,
    BULK_MSG_DISTRIBUTED_LOCATIONS = 10677,
    BULK_MSG_DISTRIBUTED_MOMENTS = 10679,
    BULK_MSG_DISTRIBUTED_UNKNOWN = 10680,
    BULK_MSG_NO_FACE = 10329,
    BULK_MSG_MISSING_TABLE = 10330,  // "%s %ld names Function %ld, which Does Not Exist. ..."
    BULK_STR_NASTRAN = 20743,
    BULK_STR_ZYT = 20415,
    BULK_STR_GENESIS = STR_GENESIS,
    BULK_STR_FILTER_D = 21844,
    BULK_STR_FILTER_DAT = 21845,
    BULK_STR_FILTER_NID = 21846,
    BULK_STR_FILTER_GENESIS = 21375,
};

// A coordinate system read in pass 1 and resolved after it: its kind, reference system, the three
// definition points, or for the three-grid forms the grid IDs (first not 0).
struct BulkPendingCsys {
    int32_t id;
    int32_t refCsys;
    int32_t grid[3];
    uint8_t kind;
    double pa[3], pb[3], pc[3];
};

// What pass 0 notes of the deck's coordinate systems and of the systems its grids are placed in,
// so that a deck whose systems cannot be resolved is refused before anything is written.
struct BulkCordNote {
    int32_t refCsys;  // the two-point forms
    int32_t grid[3];  // the three-grid forms (first not 0)
    uint8_t kind;
    double pa[3], pb[3], pc[3];
};
struct BulkGridAt {
    int32_t id;
    double x[3];     // in the grid's CP system, as given
    int64_t line;    // where the card's last line starts in the deck
    bool bad;        // a coordinate is no number: the grid's own pass reads the card again
};
struct BulkCsysCheck {
    std::vector<bool> gridSeen, gridBlankCp;          // by grid ID
    std::vector<std::pair<int32_t, int32_t>> gridCp;  // grids with a nonzero CP given: (ID, CP)
    std::deque<BulkGridAt> gridAt;                    // every GRID card's position, in deck order
    size_t gridAtTaken = 0;                           // pass 1: the positions its GRID cards took over
    std::map<int32_t, BulkCordNote> cords;            // by system ID, the last card of each
    std::map<std::string, int32_t> cutCords;          // CORD2 cards without their point C, by card name
};

// What a CONM2 made: the property that the next card with the same values shares.
struct BulkMassEntry {
    int32_t csys;
    double mass;
    double offset[3];
    double inertia[6];
    int32_t property;
};

// What a CONROD made, shared the same way.
struct BulkRodEntry {
    int32_t material;
    double area, torsion, stressCoef, nsm;
    int32_t property;
};

constexpr int32_t BULK_CACHE_ENTRIES = 5;

// Corner thicknesses of an element (model ID): its property and T1 to T4.
struct BulkThicknessMark {
    int32_t element;
    int32_t property;
    double corner[4];
    bool relative;  // TFLAG 1: the corners are fractions of the property's thickness
};

// A PLOADX1 kept until every element is read: load set, element (model ID), pressure, grids A, B.
struct BulkEdgePressure {
    int32_t loadSet, element;
    double pressure;
    int32_t gridA, gridB;
};

// The material angle (isAngle) or material system that a COSMIC shell property gives its elements.
struct BulkPropertyAngle {
    uint8_t isAngle;
    double value;
};

// One term of a LOAD combination: the factor and the load set it scales.
struct BulkLoadTerm {
    double factor;
    int32_t loadSet;
};

// Terms one combination may hold (the rest are reported and dropped).
constexpr int32_t BULK_MAX_LOAD_TERMS = 400;

// Cards of one name that no reader takes: the first one's line and how many there were.
struct BulkSkippedCard {
    std::string firstLine;
    int32_t count = 0;
};

struct BulkReaderState {
    uint8_t continueRead;  // cleared by a failed record write: the read stops
    uint8_t needLine;      // 0: a card reader left the next card pending
    uint8_t pendingSplit;  // the pending line is already split
    uint8_t correctionsFailed;
    int32_t programCode;
    int32_t dofSetCsets[6];
    int32_t deckCsys1;  // model ID of the deck's system 1 (-1 while it waits to be moved)
    int32_t deckCsys2;
    // Systems 1 and 2 are the deck's only where a CORD card of that ID gives them (the built-in ones
    // the deck writer writes are such cards too): pass 0 marks each one met. A card naming 1 or 2
    // without one names a system the deck lacks, though the model holds one of that ID.
    uint8_t cordGiven[3];
    // Records written naming such a system: the end pass takes them as references to a missing one.
    std::vector<ModelMissingReference> namesLacked;
    int32_t nProperties, nNodes, nElements, nMaterials, nLoadSets, nConstraintSets, nCsys;
    int32_t nLoads, nTemps;
    int32_t badNumbers;                    // fields no number where the card wants one
    std::string lateMark;  // a continuation mark the card just dispatched held in field 9, not 10
    std::set<std::string> badNumberTexts;  // and their lines, each named once
    // A field that is no number, met while a card's reader reads it, waits until the card ends: the
    // card's first store then skips the whole card (Bulk_CardSkipped) and names it so; a card that
    // stores nothing names it read as blank.
    uint8_t inCardLoop;                   // the cards of a pass are dispatched
    uint8_t cardReading;                  // the dispatched card's reader runs (not a pass's look at its IDs)
    uint8_t cardSkipped;                  // the card now read is skipped
    std::vector<std::string> pendingBad;  // its fields named so far, without the consequence
    int32_t damagedCards;                 // cards skipped for such a field
    int32_t badFieldsSeen;                // fields no number met, named or not (a pass's look included)
    char line[BULK_LINE_CHARS];
    uint8_t grdsetGiven;
    int32_t grdsetCp, grdsetCd;
    uint8_t grdsetPerm[6];
    uint8_t orientGiven[2];  // BAROR (0) and BEAMOR (1)
    int32_t orientProp[2];
    int32_t orientNode[2];
    double orientVector[3][2];
    uint8_t orientIsVector[2];
    double massFactor;
    int32_t nextProperty;                  // search start for properties the reader makes (initial 1)
    int32_t madeProperties, madeFirst, madeLast;  // properties the reader made, their lowest and highest numbers
    int32_t fluidGrids;  // GRID cards of a negative CD (fluid points), read in the basic system
    // Systems the deck names without giving them, where the read transforms at once and keeps no
    // reference: body-load cards left out, and element angles not set; each with the first named.
    int32_t bodyLoadsNoCsys, anglesNoCsys;
    std::vector<std::string> bodyLoadsNoCsysNamed, anglesNoCsysNamed;
    int32_t sectionsRefused;               // properties kept without section values: not computable
    int32_t nextNode;                      // search start for ground nodes
    int32_t nextNodeList;                  // search start for rigid elements' node lists (initial 1)
    int32_t solidProperty, solidMaterial;  // the last SOLID property found or made for a material
    uint8_t planeStrain;                   // a PLPLANE card was read
    BulkMassEntry massCache[BULK_CACHE_ENTRIES];
    int32_t nMassCache;
    BulkRodEntry rodCache[BULK_CACHE_ENTRIES];
    int32_t nRodCache;
    int32_t highestProperty, highestElement;  // the largest deck IDs pass 0 saw
    uint8_t collecting;                       // pass 0 still collects IDs for the duplicate check (initial 1)
    uint8_t renumber;                         // duplicates are renumbered (the answer to the duplicates question)
    // Work that waits for the coordinate-system resolution after pass 1.
    std::vector<int32_t> pendingNodes;
    std::vector<int32_t> pendingPropertyCsys;  // properties naming system 1 or 2 (a PSOLID's CORDM)
    std::vector<BulkPendingCsys> pendingCsys;
    BulkCsysCheck csysCheck;  // pass 0
    // Duplicate check of pass 0 and the ID maps: (card kind, deck ID) to the model ID it was given.
    std::vector<bool> seenElements, seenProperties;  // by ID
    std::unordered_map<int64_t, int32_t> idMap;
    // The elements and properties this read stored, by deck ID (the few IDs outside the model's range
    // by type and ID).
    std::vector<bool> storedElements, storedProperties;
    std::set<int64_t> storedOutside;
    std::map<int32_t, int32_t> givenAgain;       // by type: cards whose ID an earlier card of the deck gave
    std::set<int32_t> gapClaims;  // gap properties a CGAP has given their system
    std::vector<BulkThicknessMark> thicknessMarks;
    std::set<int32_t> mpcCombined, spcCombined;  // constraint sets copied by MPCADD and SPCADD
    std::set<int32_t> constraintSetsMade;        // constraint sets the read wrote
    // Work kept for after the passes.
    uint8_t edgePressuresDeferred;
    uint8_t loadCombinations;
    std::vector<BulkEdgePressure> edgePressures;
    std::map<int32_t, std::vector<BulkLoadTerm>> loadTerms;  // by combination set ID
    std::set<int32_t> shapeProperties;                       // model IDs of PBARL/PBEAML properties
    std::set<int32_t> creepFunctions;                        // tables CREEP cards named
    std::set<int32_t> materialsRead;                         // materials and material tables the cards wrote
    std::map<int32_t, BulkPropertyAngle> propertyAngles;     // by the property's deck ID
    std::map<std::string, BulkSkippedCard> skippedCards;     // pass 0: cards no reader takes, by name
    std::map<std::string, int32_t> notKept;                  // what the model cannot hold, and how often
    // Cards whose field 10 names a continuation that does not come next, by the place of the line
    // met instead (each once, whatever passes read the card), with the mark each names: [0] a
    // continuation line of another mark came (one between was lost), [1] a card or the end came
    // (the deck's other writers leave such marks, or comments, in field 10 of a card's last line).
    std::map<int64_t, std::string> strayMarks[2];
    // Pass 0's look at the order of the lines: the marks in fields 9 and 10 of the line before
    // (orderKnown: BULK_BEFORE_*, what is known of that line), and the
    // continuation lines with a mark of their own that no line before them names, by the place
    // after each, with its mark: no card reads them.
    uint8_t orderNoting;
    uint8_t orderKnown;
    std::string orderMarks[2];
    // The line last noted whose marks are not yet taken into orderKnown and orderMarks (taken once
    // a line opening with a continuation mark needs them); cleared wherever orderKnown is.
    std::string orderPending;
    uint8_t orderHasPending;
    std::map<int64_t, std::string> orphanLines;
    // Continuation lines holding values after a card whose reader took the lines it reads, named by
    // the last of them (or by one such line before): no card reads them. By card name, their places.
    std::map<std::string, std::set<int64_t>> unreadContinuations;
    // The deck holds this program's writer block (a comment line of stars, then "Written by"), and
    // the last comment line was such a line of stars. That writer gives every line a mark names.
    uint8_t writerBlock;
    uint8_t starLine;
    std::map<std::string, int32_t> writtenAnew;              // what is held in another form, and how often
    // Element temperatures written, and the elements of TEMPP1 (0) and TEMPRB (1) cards whose other
    // temperatures (a gradient, the second end) were not kept, with the largest of them.
    int32_t tempElementsWritten;
    int32_t gradientElements[2];
    double gradientSize[2];
    // Faces by their sorted grid IDs: the lowest element carrying each and its face number; built
    // for PLOAD when the count of elements read differs from faceIndexElements.
    std::map<std::array<int32_t, 4>, std::pair<int32_t, int32_t>> faceIndex;
    int32_t faceIndexElements = -1;
};

BulkReaderState* Bulk_State();  // the read in progress (null outside Nas_ReadBulk)
// Pass 0: notes a line of the main bulk data just read from the deck (not a comment), before any
// split: a continuation line with a mark of its own whose line before names it in neither field 9
// nor field 10 follows no card that reads it.
void Bulk_NoteLineOrder(const char* line);
// The marks of a bulk data line (uppercase, as the deck is read): its first field, and its fields 9
// and 10 (a free-field large-field line's 5th and 6th); false where the fields are not told by
// columns or commas alone (a tab, more fields than a line holds).
bool Bulk_LineMarks(const char* line, std::string* first, std::string* ninth, std::string* tenth);
// Whether a label names a mark: they agree after their first characters (older decks write letters
// or a blank in column 1).
bool Bulk_SameMark(const std::string& a, const std::string& b);
// Whether field 10 of the line Bulk_NormalizeMarks last saw was blank (it gives "+" then).
bool Bulk_TenthWasBlank();
// What is known of the line before a line of the bulk data: nothing (its fields are not told by
// columns or commas alone), its marks, or that there is none (the bulk data opens with the line).
constexpr int32_t BULK_BEFORE_UNKNOWN = 0, BULK_BEFORE_KNOWN = 1, BULK_BEFORE_NONE = 2;
// A first field that marks a continuation line: '+' or '*' first, or blank.
bool Bulk_IsContinuationMark(const std::string& first);
// Whether a continuation line of first field `first` stands apart from the line before it (what
// is known of it, and its fields 9 and 10 as Bulk_LineMarks gives them): no card reads it there.
// A mark of two characters or more stands apart where neither field 10 nor a mark in field 9 of
// the line before names it; a mark of one character, or a blank one, where the line before names
// another mark, or (bareNamedByBare: the solver's rule, a bare mark named only by a bare mark in
// field 10) a '+' or '*' alone where the line before names none.
bool Bulk_StandsApart(int32_t before, const std::string& ninth, const std::string& tenth, const std::string& first,
                      bool bareNamedByBare);
// True where the first field of a line as Bulk_LineMarks reads it cannot open a continuation line
// (it is a card's name, not a mark, a bare one or a blank one): no line before such a line is
// judged by it.
bool Bulk_NoOwnMark(const char* line);

// The look at the order of a deck's lines before it is read, line by line as the file passes
// (Bulk_ScanLineOrder, its context a BulkOrderScan): the continuation lines of the main bulk data,
// by their line numbers, whose line before names them in neither field 9 nor field 10.
struct BulkOrderScan {
    int64_t line = 0;
    uint8_t inBulk = 0, inPart = 0, orderKnown = 0;
    uint8_t bareNamedByBare = 0;  // see Bulk_StandsApart
    std::string orderMarks[2];
    std::vector<int64_t> apart;
    // The last line noted whose marks are not yet taken into orderKnown and orderMarks: they are
    // needed only where a line after it opens with a continuation mark or a header or end word.
    std::string pending;
    uint8_t hasPending = 0;
    // No line opens with BEGIN (case ignored), and every line is one the deck's line reader takes
    // as it stands (short, no tab, carriage return or NUL byte): a search for the BEGIN BULK line
    // would pass over every line and find none.
    uint8_t noBeginLine = 1, plainLines = 1;
    // The last line opening with an end word (ENDDATA and its forms) before any line opening with
    // BEGIN: the bulk data of a deck whose BEGIN BULK line is lost, another written after it.
    int64_t endBeforeBegin = 0;
};
void Bulk_ScanLineOrder(const char* line, size_t length, void* context);
// The deck at path written with each of the lines apart moved after the one card line whose field
// 10 names its mark (one of a kind: no other line bears the mark or names it), with the
// continuations that follow it in order, as the solver sorts the bulk data: into a new file of a
// unique name in the temporary folder (its path in tempPath), the count of lines moved in *moved
// and the first mark moved in *firstMark. False, nothing made, where no line moves or the copy
// cannot be written.
bool Bulk_SortContinuations(const char* path, const std::vector<int64_t>& apart, char* tempPath, long* moved,
                            std::string* firstMark);

// Field n (1 = card name or mark, 2..9 data, 10 continuation label) of the current card.
char* Bulk_Field(int32_t n);
// Keeps the EIGR (or EIGB, buckling) card just split for the case control's METHOD to pick.
void Bulk_NoteEigenCard(bool buckling);
// Keeps the EIGC card just split, every field as read, for every later export of the model.
void Bulk_NoteComplexEigenCard();
// Notes that a card was read without something the model's records cannot hold; the text names
// card and loss ("CQDMEM card(s) read as CQUAD4: ..."), reported once with its count at the end.
void Bulk_NoteNotKept(const char* text);
// The same for what the model holds in another form without a loss: named once as a note, which
// leaves the read's status as it is.
void Bulk_NoteWrittenAnew(const char* text);
// The case control ahead of BEGIN BULK (the deck open at its start): the requests of its first
// subcase are noted; after the passes Bulk_KeepCaseControl makes their load and constraint sets the
// model's active ones (the sets an export asks for) and names the requests it cannot keep.
void Bulk_ReadCaseControl(int64_t endBeforeBegin);
void Bulk_KeepCaseControl(const IfaceSetsBefore& before);
bool Bulk_FieldInt(int32_t n, int32_t defaultValue, int32_t* out);
double Bulk_FieldReal(int32_t n, double defaultValue);
// A text that is not a number gives 0, and is named (Bulk_NoteBadNumber) where it holds a digit or
// a template's "%" placeholder: a word (THRU, a name) is the caller's to judge.
int32_t Bulk_FieldIntOr(int32_t n, int32_t defaultValue);
// An integer field where a word has no place (a grid, a property, a coordinate system, a set): a
// text that is no integer is named (Bulk_NoteBadNumber) and read as blank (defaultValue, false).
bool Bulk_FieldId(int32_t n, int32_t defaultValue, int32_t* out);
int32_t Bulk_FieldIdOr(int32_t n, int32_t defaultValue);
// A component list (digits 0 to 6): flags[k] set for each digit k + 1; a field holding anything
// else is named and read as blank (no flag, false).
bool Bulk_FieldDofs(int32_t n, uint8_t flags[6]);
// Names field n of the current card as no number where one belongs (card, ID, field and text), an
// error of the read; past the first 20 they are counted, and the count named at the end.
void Bulk_NoteBadNumber(int32_t n);
// The field named with its card and ID and why it is not taken: an error of the read.
void Bulk_NoteBadField(int32_t n, const char* why);
// The same for field n of a continuation line now split, named with its card's name and ID.
void Bulk_NoteBadFieldOf(const char* card, const char* id, int32_t n, const char* why);
// True when a field of the card now read is no number where the card wants one: nothing of the card
// is stored (the store functions ask it first), the fields are named with "the card is not read",
// and the card counts once among the skipped.
bool Bulk_CardSkipped();
// The card dispatched last ends (a new one starts, or the pass ends): what it named and did not skip
// is named read as blank. With reading, the reader of the new card runs.
void Bulk_EndCard(bool reading);
bool Bulk_FieldHolds(int32_t n, const char* word);         // the field contains the word
bool Bulk_FieldEmpty(int32_t n);
// A blank between the field's characters (one before an exponent or its sign, where real, aside).
bool Bulk_FieldInnerBlank(int32_t n, bool real);
// Whether small field n (2 to 8) of the fixed-field line split last ends in digits that run on into
// field n + 1 without a blank, the one written to the right of its field and the other to the left
// ("   12345" then "6       "): one value pushed across the field's end, never two.
bool Bulk_FieldRunsOn(int32_t n);

bool Bulk_SplitCard(char* line);
// The first step of Bulk_SplitCard: a free-field or blank line is split (BULK_PEEK_SPLIT, or
// BULK_PEEK_NO_CARD when the split makes no card of it); a fixed-field line is not, and its card's
// name goes to name (9 bytes) as Bulk_NormalizeMarks leaves field 1, *large telling the large-field
// form (BULK_PEEK_NAMED); Bulk_SplitPeekedCard then splits it. The line's comment is cut.
enum : int32_t { BULK_PEEK_SPLIT, BULK_PEEK_NO_CARD, BULK_PEEK_NAMED };
int32_t Bulk_PeekCard(char* line, char* name, bool* large);
bool Bulk_SplitPeekedCard(char* line, bool large);
// Bulk_SplitPeekedCard of a small-field line for a look at some of its fields alone: field 1, the
// fields 2 to 9 whose bits are set in fields (bit n for field n) and field 10 as the split gives
// them, the others empty, and no field marked as running on.
bool Bulk_SplitPeekedCardSome(char* line, uint32_t fields);
// Passes over the second line of the large-field card on line as the split takes it; false when a
// line of the large form follows whose mark does not match: that line is taken, into line.
bool Bulk_PassOverLargePair(char* line);
void Bulk_NormalizeMarks();
void Bulk_TrimFields();
bool Bulk_ReadContinuation(char* line);
bool Bulk_IsCard(const char* name);
// Whether name (upper case, trimmed) is the name of a card the reader knows.
bool Bulk_IsKnownCardName(const char* name);
// Rewrites the rest of the open deck, free fields with THRU ranges, as fixed fields into out.
bool Bulk_ExpandFreeFieldDeck(std::FILE* out);

void Bulk_ReadGrdsetCard();
void Bulk_ReadOrientationDefaultCard(int32_t kind);
void Bulk_ReadWtmassParam();
void Bulk_ReadGridCard();
void Bulk_ReadScalarPointCard(int32_t kind);

void Bulk_ReadCordCard();
bool Bulk_ClaimReservedCsys(int32_t id);
bool Bulk_ResolveCsys(int32_t* deckCsys1, int32_t* deckCsys2, uint8_t* continueRead);
// Pass 0: note a GRID card's CP, or a CORD card's definition, for Bulk_CheckCsysDefinitions.
void Bulk_NoteGridCsys();
void Bulk_NoteCordCard();
// After pass 0: false, each fault named, when a system or grid names a system or grid that neither
// the deck nor the model holds, systems depend on each other in a ring, or a system's points (the
// three grids of the CORD1 forms, the three points of the CORD2 forms, each in global coordinates
// once the systems they are given in are placed) coincide or lie on one line: Bulk_ResolveCsys
// would fail after pass 1 had written the deck's grids.
bool Bulk_CheckCsysDefinitions();

// Duplicate IDs and the ID maps.
enum : int32_t { BULK_IDS_ELEMENTS = 100, BULK_IDS_PROPERTIES = 101 };
void Bulk_CollectIds(int32_t list, int32_t layout);
bool Bulk_LookupIdMap(int32_t* id, int32_t set);
void Bulk_MapPropertyId(int32_t* id, int32_t elementCode);
bool Bulk_MapElementId(int32_t* id, int32_t elementClass);
// storedId (may be null) receives the ID the property was stored under.
bool Bulk_StoreProperty(int32_t deckId, PropertyRecord* record, int32_t propertySet, int32_t* storedId = nullptr);
// storedId (may be null) receives the ID the element was stored under.
bool Bulk_StoreElement(int32_t deckId, ElementRecord* record, int32_t elementCode, int32_t* storedId);

// Element cards.
void Bulk_ReadElementCard(int32_t elemType, int32_t topology, int32_t variant, int32_t code);
void Bulk_ReadMaterialAngle(int32_t elemType, ElementRecord* record, const char* field);
int32_t Bulk_MakeGroundNode(int32_t nodeId);
int32_t Bulk_SolidFaceFromNodes(const ElementRecord* record, int32_t node1, int32_t node2);

// Constraint cards and DOF set cards.
bool Bulk_UseConstraintSet(int32_t setId, int32_t kind);
void Bulk_DeclareConstraintSet(int32_t kind);
void Bulk_ReadSpcCard(int32_t kind);
void Bulk_ReadMpcCard();
void Bulk_ReadSetCombinationCard(int32_t kind);
void Bulk_DeleteCombinedConstraintSets();
void Bulk_ReadDofSetCard(int32_t kind);

// Property, beam shape, material and table cards.
void Bulk_ReadPropertyCard(int32_t elemType, int32_t subKind, int32_t propertySet);
bool Bulk_ReadBeamShapeFields(int32_t propertyId, PropertyRecord* record);
void Bulk_UpdateShapeSections();
// The count of properties kept without section values (their sections could not be computed), once.
void Bulk_ReportRefusedSections();
void Bulk_ReadMaterialCard(int32_t kind);
void Bulk_ReadMaterialTableCard(int32_t kind);
void Bulk_RetypeCreepFunctions();
void Bulk_CheckMaterialTables();  // after the passes: references to tables the deck lacks are removed
void Bulk_ReadTableCard(int32_t funcType, int32_t form);

// Load cards.
bool Bulk_UseLoadSet(int32_t setId);
bool Bulk_StoreLoad(int32_t setId, void* record);  // under the set's next load ID; counts it
int32_t Bulk_DeckCsys(int32_t id);                 // deck systems 1 and 2 to their model IDs
bool Bulk_LacksDeckCsys(int32_t id);               // 1 or 2 without a CORD card of that ID
// A record just written naming deck system id, which the deck lacks (Bulk_LacksDeckCsys): noted
// for the end pass, which leaves it out and names it as it does one naming any missing system.
void Bulk_NoteNamesLacked(int32_t id, int32_t ownerType, int32_t set, int32_t ownerId);
void Bulk_ReadForceCard(int32_t kind);
void Bulk_ReadNolinCard(int32_t n);
void Bulk_ReadSpcdCard();
void Bulk_ReadTempCard();
void Bulk_ReadTempdCard();
void Bulk_ReadBodyLoadCard(int32_t kind);
void Bulk_ReadLoadCombinationCard();
void Bulk_ResolveLoadCombinations();
void Bulk_ReadPressureCard(int32_t kind);
void Bulk_ReadElementTempCard(int32_t kind);
// Names the temperatures the element temperature cards read lost, with their element counts and
// sizes; called once at the end of a read.
void Bulk_ReportTemperatureLosses(BulkReaderState* s);
void Bulk_ResolveEdgePressures();
