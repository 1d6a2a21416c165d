// The bulk-data reader's entry: the choice of the deck, the four passes over it, the dispatch of
// card names to the card readers, and the steps after the passes (counts, database update).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/text_cut.h"
#include "core/util/txt_format.h"
#include "editing/modify/mod_variable_thickness.h"
#include "editing/update/update_check.h"
#include "editing/update/update_database.h"
#include "entities/elements/elem_check.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nas_read_bulk.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {
int64_t g_rangeLimit = 0;  // test seams, kept across resets
bool g_shapeSolve = true;
}  // namespace

namespace {

constexpr int32_t BULK_SCRATCH_ORDER = 68;
constexpr int32_t BULK_SCRATCH_MAP = 70;
constexpr int32_t BULK_SCRATCH_DOUBLES = 71;
constexpr int32_t BULK_SCRATCH_BITS = 78;

enum : int32_t {
    PROG_CODE_ZYT = 1,
    PROG_CODE_VYR = 13,
    PROG_CODE_COSMIC = 14,
    PROG_CODE_ME = 22,
    PROG_CODE_GENESIS = 24,
    PROG_CODE_JEL = 26,
    PROG_CODE_NE = 35
};

// A section of bulk data that is not the main model's (BEGIN SUPER=n, BEGIN BULK SUPER=n and the
// like): its header line as the deck writes it and the cards pass 0 met in it.
struct BulkPartSection {
    std::string header;
    int32_t cards = 0;
};

// The lines at the start and at the end of the bulk data that a later pass would only pass over,
// one by one, as pass 0 finds them: that pass starts after the first run and stops before the last.
// Offsets are of line starts in the deck the passes read; -1 in loopStart: none noted.
struct BulkPassSpan {
    int64_t loopStart = -1;   // where pass 0's card loop began
    int64_t from[4] = {};     // pass p may start here: every line before it it passes over
    int64_t until[4] = {};    // pass p may stop here: every line after it it passes over
    bool open[4] = {};        // while pass 0 notes: no line pass p reads has been met yet
};

struct BulkModule {
    BulkReaderState* state = nullptr;
    BulkPassSpan span;                   // noted by pass 0, used by the passes after it
    std::vector<BulkPartSection> parts;  // of the read in progress, in deck order
    int32_t unusableIds = 0;             // pass 0: cards whose ID or set ID no record can take
    std::string firstUnusable;           // the first one's line
    int32_t inPart = -1;                 // the part whose cards the pass is passing over (-1: the main bulk)
    int32_t partsMet = 0;                // the parts' headers the pass has met
    std::vector<BulkThicknessMark> thicknessMarks;  // of the last read, keyed by model element ID
    std::vector<int32_t> shapeProperties;           // of the last read: properties with a library shape
    bool solidFormsMixed = false;                   // the read met linear bricks of two forms
    bool endDataMet = false;                        // the pass met ENDDATA
    int32_t pastColumns = 0;                        // pass 0: fixed-field lines with text past column 80
    std::string firstPastColumns;                   // the first one's line
    int32_t loneReturns = 0;                        // pass 0: lines with a carriage return inside them
    std::string firstLoneReturn;                    // the first one's line, up to that return
    int32_t loadSetsBefore = 0, constraintSetsBefore = 0;  // the model's sets before the read
};
BulkModule g_bulkRead;

void NoteSolidForm(int32_t cardCode);
void NoteUnusableId();
bool UsableId(int32_t n);

// One row of the dispatch: the card, the pass that reads it, and its reader with its argument
// (no reader: pass 0 only marks the pass as needed).
struct BulkCard {
    const char* name;
    int32_t pass;
    void (*read)();
    void (*readKind)(int32_t);
    int32_t kind;
};

void DeclareSpc(int32_t) { Bulk_DeclareConstraintSet(0); }
void DeclareMpc(int32_t) { Bulk_DeclareConstraintSet(1); }
void ReadMpc(int32_t) { Bulk_ReadMpcCard(); }

const BulkCard BULK_CARDS[] = {
    {"GRDSET", 0, Bulk_ReadGrdsetCard, nullptr, 0},
    {"SPCADD", 3, nullptr, Bulk_ReadSetCombinationCard, 1},
    {"MPCADD", 3, nullptr, Bulk_ReadSetCombinationCard, 0},
    {"ASET", 3, nullptr, Bulk_ReadDofSetCard, 0},
    {"ASET1", 3, nullptr, Bulk_ReadDofSetCard, 1},
    {"BSET", 3, nullptr, Bulk_ReadDofSetCard, 2},
    {"BSET1", 3, nullptr, Bulk_ReadDofSetCard, 3},
    {"QSET", 3, nullptr, Bulk_ReadDofSetCard, 4},
    {"QSET1", 3, nullptr, Bulk_ReadDofSetCard, 5},
    {"OMIT", 3, nullptr, Bulk_ReadDofSetCard, 6},
    {"OMIT1", 3, nullptr, Bulk_ReadDofSetCard, 7},
    {"CSET", 3, nullptr, Bulk_ReadDofSetCard, 8},
    {"CSET1", 3, nullptr, Bulk_ReadDofSetCard, 9},
    {"SUPORT", 3, nullptr, Bulk_ReadDofSetCard, 10},
    {"SUPORT1", 3, nullptr, Bulk_ReadDofSetCard, 11},
    {"BAROR", 0, nullptr, Bulk_ReadOrientationDefaultCard, 2},
    {"BEAMOR", 0, nullptr, Bulk_ReadOrientationDefaultCard, 5},
    {"GRID", 1, Bulk_ReadGridCard, nullptr, 0},
    {"SPOINT", 1, nullptr, Bulk_ReadScalarPointCard, 1},
    {"EPOINT", 1, nullptr, Bulk_ReadScalarPointCard, 2},
    {"MAT1", 1, nullptr, Bulk_ReadMaterialCard, 1},
    {"MAT2", 1, nullptr, Bulk_ReadMaterialCard, 2},
    {"MAT3", 1, nullptr, Bulk_ReadMaterialCard, 3},
    {"MAT8", 1, nullptr, Bulk_ReadMaterialCard, 8},
    {"MAT9", 1, nullptr, Bulk_ReadMaterialCard, 9},
    {"MAT6", 1, nullptr, Bulk_ReadMaterialCard, 9},
    {"MATHP", 1, nullptr, Bulk_ReadMaterialCard, 10},
    {"CREEP", 3, nullptr, Bulk_ReadMaterialCard, 12},
    {"MATS1", 3, nullptr, Bulk_ReadMaterialCard, 11},
    {"MAT4", 3, nullptr, Bulk_ReadMaterialCard, 4},
    {"MAT5", 3, nullptr, Bulk_ReadMaterialCard, 5},
    {"MATT1", 1, nullptr, Bulk_ReadMaterialTableCard, 1},
    {"MATT2", 1, nullptr, Bulk_ReadMaterialTableCard, 2},
    {"MATT3", 1, nullptr, Bulk_ReadMaterialTableCard, 3},
    {"MATT9", 1, nullptr, Bulk_ReadMaterialTableCard, 9},
    {"MATT4", 3, nullptr, Bulk_ReadMaterialTableCard, 4},
    {"MATT5", 3, nullptr, Bulk_ReadMaterialTableCard, 5},
    {"FORCE1", 3, nullptr, Bulk_ReadForceCard, 10},
    {"FORCE", 3, nullptr, Bulk_ReadForceCard, 0},
    {"MOMENT1", 3, nullptr, Bulk_ReadForceCard, 11},
    {"MOMENT", 3, nullptr, Bulk_ReadForceCard, 1},
    {"GRAV", 3, nullptr, Bulk_ReadBodyLoadCard, 0},
    {"RFORCE", 3, nullptr, Bulk_ReadBodyLoadCard, 1},
    {"PLOAD", 3, nullptr, Bulk_ReadPressureCard, 3},
    {"PLOAD2", 3, nullptr, Bulk_ReadPressureCard, 0},
    {"PLOAD3", 3, nullptr, Bulk_ReadPressureCard, 2},
    {"PLOAD4", 3, nullptr, Bulk_ReadPressureCard, 1},
    {"PLOADX1", 3, nullptr, Bulk_ReadPressureCard, 4},
    {"PLOAD1", 3, nullptr, Bulk_ReadPressureCard, 5},
    {"SPCD", 3, Bulk_ReadSpcdCard, nullptr, 0},
    {"TEMP", 3, Bulk_ReadTempCard, nullptr, 0},
    {"TEMPD", 3, Bulk_ReadTempdCard, nullptr, 0},
    {"TEMPP1", 3, nullptr, Bulk_ReadElementTempCard, 0},
    {"TEMPRB", 3, nullptr, Bulk_ReadElementTempCard, 1},
    {"NOLIN1", 3, nullptr, Bulk_ReadNolinCard, 1},
    {"NOLIN2", 3, nullptr, Bulk_ReadNolinCard, 2},
    {"NOLIN3", 3, nullptr, Bulk_ReadNolinCard, 3},
    {"NOLIN4", 3, nullptr, Bulk_ReadNolinCard, 4},
    {"LOAD", 3, Bulk_ReadLoadCombinationCard, nullptr, 0},
};

// Table cards (pass 1): function type and table form.
struct BulkTableCard {
    const char* name;
    int8_t type;
    int8_t form;
};
const BulkTableCard BULK_TABLE_CARDS[] = {
    {"TABLEM1", 2, 4}, {"TABLEM2", 2, 2},  {"TABLEM3", 2, 3}, {"TABLED1", 1, 1}, {"TABLED2", 1, 2}, {"TABLED3", 1, 3},
    {"TABDMP1", 6, 1}, {"TABLES1", 13, 1}, {"TABLEST", 5, 1}, {"TABRND1", 3, 1}, {"FREQ", 3, 0},
};

// Property cards (pass 1): element type, sub-kind, the ID map's card-kind set and the layout of the
// IDs pass 0 collects (0: one in the JEL and COSMIC dialects' form, else layout 1).
struct BulkPropertyCard {
    const char* name;
    int8_t type;
    int8_t subKind;
    int16_t set;
    int8_t layout;
};
const BulkPropertyCard BULK_PROPERTY_CARDS[] = {
    {"PBAR", ELEM_BAR, 0, 501, 1},
    {"PBARL", ELEM_BAR, 1, 501, 1},
    {"PBEAM", ELEM_BEAM, 0, 502, 1},
    {"PBEAML", ELEM_BEAM, 1, 502, 1},
    {"PBEND", ELEM_CURVED_BEAM, 0, 503, 1},
    {"PCOMP", ELEM_LAMINATE, 0, 504, 1},
    {"PCOMP1", ELEM_LAMINATE, 1, 504, 1},
    {"PCOMP2", ELEM_LAMINATE, 2, 504, 1},
    {"PCOMPG", ELEM_LAMINATE, 3, 504, 1},
    {"PDAMP", ELEM_DOF_SPRING, 1, 505, 3},
    {"PELAS", ELEM_DOF_SPRING, 0, 506, 2},
    {"PGAP", ELEM_GAP, 0, 507, 1},
    {"PHEX", ELEM_SOLID, 0, 508, 1},
    {"PIHEX", ELEM_SOLID, 0, 509, 1},
    {"PLPLANE", ELEM_AXISYMMETRIC, 0, 510, 1},
    {"PLSOLID", ELEM_SOLID, 1, 511, 1},
    {"PQDMEM", ELEM_PLATE, 3, 512, 1},
    {"PQDMEM1", ELEM_PLATE, 3, 513, 1},
    {"PQDMEM2", ELEM_PLATE, 3, 514, 1},
    {"PQDPLT", ELEM_PLATE, 4, 515, 1},
    {"PQUAD1", ELEM_PLATE, 1, 516, 1},
    {"PQUAD2", ELEM_PLATE, 2, 517, 2},
    {"PROD", ELEM_ROD, 0, 518, 1},
    {"PSHEAR", ELEM_SHEAR, 0, 519, 0},
    {"PSHELL", ELEM_PLATE, 0, 520, 1},
    {"PSOLID", ELEM_SOLID, 0, 521, 1},
    {"PTRIA1", ELEM_PLATE, 1, 522, 1},
    {"PTRIA2", ELEM_PLATE, 2, 523, 2},
    {"PTRMEM", ELEM_PLATE, 3, 524, 1},
    {"PTRPLT", ELEM_PLATE, 4, 525, 1},
    {"PTUBE", ELEM_TUBE, 0, 526, 1},
};

const BulkCard BULK_CORD = {"CORD", 1, Bulk_ReadCordCard, nullptr, 0};

// Read in pass 1 (the set is declared) and pass 2 (the constraints).
struct BulkConstraintCard {
    const char* name;
    void (*declare)(int32_t);
    void (*read)(int32_t);
    int32_t kind;
};
const BulkConstraintCard BULK_CONSTRAINT_CARDS[] = {
    {"SPC1", DeclareSpc, Bulk_ReadSpcCard, 1},
    {"SPC", DeclareSpc, Bulk_ReadSpcCard, 0},
    {"MPC", DeclareMpc, ReadMpc, 0},
};

// Element cards: the pass that reads them and the arguments of the element reader (element type,
// topology, variant and card code; a variant of -1 depends on the dialect).
struct BulkElementCard {
    const char* name;
    int8_t pass;
    int8_t type;
    int8_t topology;
    int8_t variant;
    int8_t code;
};
const BulkElementCard BULK_ELEMENT_CARDS[] = {
    {"CBAR", 2, ELEM_BAR, TOPO_LINE2, 0, 1},
    {"CBEAM", 2, ELEM_BEAM, TOPO_LINE2, 0, 2},
    {"CBEND", 2, ELEM_CURVED_BEAM, TOPO_LINE2, 0, 3},
    {"CDAMP1", 3, ELEM_DOF_SPRING, TOPO_LINE2, 2, 4},
    {"CDAMP2", 3, ELEM_DOF_SPRING, TOPO_LINE2, 1, 5},
    {"CDAMP3", 3, ELEM_DOF_SPRING, TOPO_LINE2, 5, 6},
    {"CDAMP4", 3, ELEM_DOF_SPRING, TOPO_LINE2, 4, 7},
    {"CELAS1", 3, ELEM_DOF_SPRING, TOPO_LINE2, 2, 8},
    {"CELAS2", 3, ELEM_DOF_SPRING, TOPO_LINE2, 0, 9},
    {"CELAS3", 3, ELEM_DOF_SPRING, TOPO_LINE2, 5, 10},
    {"CELAS4", 3, ELEM_DOF_SPRING, TOPO_LINE2, 3, 11},
    {"CGAP", 2, ELEM_GAP, TOPO_LINE2, 0, 12},
    {"CHEX20", 2, ELEM_SOLID, TOPO_BRICK8, 2, 13},
    {"CHEXA", 2, ELEM_SOLID, TOPO_BRICK8, 0, 14},
    {"CHEXA1", 2, ELEM_SOLID, TOPO_BRICK8, 1, 15},
    {"CHEXA2", 2, ELEM_SOLID, TOPO_BRICK8, 1, 16},
    {"CIHEX1", 2, ELEM_SOLID, TOPO_BRICK8, 0, 17},
    {"CIHEX2", 2, ELEM_SOLID, TOPO_BRICK8, 2, 18},
    {"CONM1", 3, ELEM_MASS_MATRIX, TOPO_POINT1, 1, 19},
    {"CONM2", 3, ELEM_MASS, TOPO_POINT1, 0, 20},
    {"CONROD", 3, ELEM_ROD, TOPO_LINE2, 1, 21},
    {"CPENTA", 2, ELEM_SOLID, TOPO_WEDGE6, 0, 22},
    {"CQDMEM", 2, ELEM_PLATE, TOPO_QUAD4, 0, 23},
    {"CQDMEM1", 2, ELEM_PLATE, TOPO_QUAD4, 0, 24},
    {"CQDMEM2", 2, ELEM_PLATE, TOPO_QUAD4, 0, 25},
    {"CQDPLT", 2, ELEM_PLATE, TOPO_QUAD4, 0, 26},
    {"CQUAD1", 2, ELEM_PLATE, TOPO_QUAD4, 0, 27},
    {"CQUAD2", 2, ELEM_PLATE, TOPO_QUAD4, 0, 28},
    {"CQUAD4", 2, ELEM_PLATE, TOPO_QUAD4, 1, 29},
    {"CQUAD8", 2, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, 1, 30},
    {"CQUADR", 2, ELEM_PLATE, TOPO_QUAD4, 0, 31},
    {"CQUADX", 2, ELEM_AXISYMMETRIC_PARABOLIC, TOPO_QUAD8, 1, 32},
    {"CROD", 2, ELEM_ROD, TOPO_LINE2, 0, 33},
    {"CSHEAR", 2, ELEM_SHEAR, TOPO_QUAD4, 0, 34},
    {"CTETRA", 2, ELEM_SOLID, TOPO_TETRA4, -1, 35},
    {"CTRIA1", 2, ELEM_PLATE, TOPO_TRIA3, 0, 36},
    {"CTRIA2", 2, ELEM_PLATE, TOPO_TRIA3, 0, 37},
    {"CTRIA3", 2, ELEM_PLATE, TOPO_TRIA3, 1, 38},
    {"CTRIA6", 2, ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 1, 39},
    {"CTRIAR", 2, ELEM_PLATE, TOPO_TRIA3, 0, 40},
    {"CTRIARG", 3, ELEM_AXISYMMETRIC, TOPO_TRIA3, 0, 41},
    {"CTRIAX", 2, ELEM_AXISYMMETRIC_PARABOLIC, TOPO_TRIA6, 1, 42},
    {"CTRIAX6", 3, ELEM_AXISYMMETRIC_PARABOLIC, TOPO_TRIA6, 0, 43},
    {"CTRMEM", 2, ELEM_PLATE, TOPO_TRIA3, 0, 44},
    {"CTRPLT", 2, ELEM_PLATE, TOPO_TRIA3, 0, 45},
    {"CTUBE", 2, ELEM_TUBE, TOPO_LINE2, 0, 46},
    {"CWEDGE", 2, ELEM_SOLID, TOPO_WEDGE6, -1, 47},
    {"PLOTEL", 2, ELEM_PLOT_ONLY, TOPO_LINE2, 0, 48},
    {"RBAR", 2, ELEM_RIGID, TOPO_RIGID, 1, 49},
    {"CRBAR", 2, ELEM_RIGID, TOPO_RIGID, 1, 49},
    {"RBE2", 2, ELEM_RIGID, TOPO_RIGID, 0, 50},
    {"CRBE2", 2, ELEM_RIGID, TOPO_RIGID, 0, 50},
    {"RBE3", 2, ELEM_RIGID, TOPO_RIGID, 2, 51},
    {"CRBE3", 2, ELEM_RIGID, TOPO_RIGID, 2, 51},
    {"RTRPLT", 2, ELEM_RIGID, TOPO_RIGID, 3, 52},
};

// The entries of every card table that a card name has (the first of a name in each, as a walk of
// the table finds it), through one index built on first use: a deck holds millions of cards, the
// tables a few hundred names.
struct BulkNameEntry {
    const BulkElementCard* element = nullptr;
    const BulkConstraintCard* constraint = nullptr;
    const BulkPropertyCard* property = nullptr;
    const BulkTableCard* table = nullptr;
    const BulkCard* card = nullptr;
};

template <typename Card>
void BulkIndex_Add(std::unordered_map<std::string_view, BulkNameEntry>* m, const Card* BulkNameEntry::*slot,
                   const Card& c)
{
    BulkNameEntry& e = (*m)[c.name];
    if (e.*slot == nullptr) e.*slot = &c;
}

const BulkNameEntry& BulkIndex_Find(const char* name)
{
    static const std::unordered_map<std::string_view, BulkNameEntry> index = [] {
        std::unordered_map<std::string_view, BulkNameEntry> m;
        for (const BulkElementCard& c : BULK_ELEMENT_CARDS) BulkIndex_Add(&m, &BulkNameEntry::element, c);
        for (const BulkConstraintCard& c : BULK_CONSTRAINT_CARDS) BulkIndex_Add(&m, &BulkNameEntry::constraint, c);
        for (const BulkPropertyCard& c : BULK_PROPERTY_CARDS) BulkIndex_Add(&m, &BulkNameEntry::property, c);
        for (const BulkTableCard& c : BULK_TABLE_CARDS) BulkIndex_Add(&m, &BulkNameEntry::table, c);
        for (const BulkCard& c : BULK_CARDS) BulkIndex_Add(&m, &BulkNameEntry::card, c);
        return m;
    }();
    static const BulkNameEntry none;
    // A deck gives its cards in runs of one name: the last name's entry answers again without a hash.
    static char lastName[16] = "";
    static const BulkNameEntry* lastEntry = &none;
    if (std::strcmp(name, lastName) == 0) return *lastEntry;
    const auto it = index.find(name);
    const BulkNameEntry& found = it == index.end() ? none : it->second;
    if (std::strlen(name) < sizeof lastName) {
        std::strcpy(lastName, name);
        lastEntry = &found;
    }
    return found;
}

// A table entry the card's name has: the card's fields are trimmed when there is one, as Bulk_IsCard
// does.
template <typename Card> const Card* BulkIndex_Take(const Card* found)
{
    if (found) Bulk_TrimFields();
    return found;
}

// Property and table cards; false when the card is neither.
bool DispatchPropertyOrTable(int32_t pass, bool needed[4], const BulkNameEntry& entry)
{
    const int32_t code = g_bulkRead.state->programCode;
    if (const BulkPropertyCard* found = BulkIndex_Take(entry.property)) {
        const BulkPropertyCard& c = *found;
        // The single-material laminate cards are COSMIC's own; other dialects pass them over.
        if (c.type == ELEM_LAMINATE && (c.subKind == 1 || c.subKind == 2) && code != PROG_CODE_COSMIC) return false;
        if (pass == 0) {
            needed[1] = true;
            const int32_t layout =
                c.layout != 0 ? c.layout : (code == PROG_CODE_JEL || code == PROG_CODE_COSMIC ? 4 : 1);
            Bulk_CollectIds(BULK_IDS_PROPERTIES, layout);
            if (!UsableId(2)) NoteUnusableId();
        }
        if (pass == 1) {
            g_bulkRead.state->cardReading = 1;
            Bulk_ReadPropertyCard(c.type, c.subKind, c.set);
        }
        return true;
    }
    if (const BulkTableCard* found = BulkIndex_Take(entry.table)) {
        const BulkTableCard& c = *found;
        if (pass == 0) {
            needed[1] = true;
            if (!UsableId(2)) NoteUnusableId();
        }
        if (pass == 1) {
            g_bulkRead.state->cardReading = 1;
            Bulk_ReadTableCard(c.type, c.form);
        }
        return true;
    }
    return false;
}

// The element cards whose formulation the model's element record has no place for: what they are
// read as and what is lost.
const char* FormulationLoss(int32_t cardCode)
{
    switch (cardCode) {
    case 23: return "CQDMEM card(s) read as CQUAD4: the membrane formulation is not kept";
    case 24: return "CQDMEM1 card(s) read as CQUAD4: the membrane formulation is not kept";
    case 25: return "CQDMEM2 card(s) read as CQUAD4: the membrane formulation is not kept";
    case 44: return "CTRMEM card(s) read as CTRIA3: the membrane formulation is not kept";
    case 26: return "CQDPLT card(s) read as CQUAD4: the bending plate formulation is not kept";
    case 45: return "CTRPLT card(s) read as CTRIA3: the bending plate formulation is not kept";
    case 27: return "CQUAD1 card(s) read as CQUAD4: the plate formulation is not kept";
    case 28: return "CQUAD2 card(s) read as CQUAD4: the plate formulation is not kept";
    case 36: return "CTRIA1 card(s) read as CTRIA3: the plate formulation is not kept";
    case 37: return "CTRIA2 card(s) read as CTRIA3: the plate formulation is not kept";
    case 31: return "CQUADR card(s) read as CQUAD4: the plate formulation is not kept";
    case 40: return "CTRIAR card(s) read as CTRIA3: the plate formulation is not kept";
    case 16:
        return "CHEXA2 card(s) read as a brick: an export of this session writes them back as CHEXA2, a later one "
               "in the solid form the bulk data dialog chooses";
    case 17:
        return "CIHEX1 card(s) read as a brick: an export of this session writes them back as CIHEX1, a later one "
               "in the solid form the bulk data dialog chooses";
    default: return nullptr;
    }
}

// Cards whose element fills fields 2 to 5 (CDAMP3, CDAMP4, CELAS3, CELAS4, CROD, CTUBE) or 2 to 4
// (PLOTEL): fields 6 on may define a second element in the same order. The count of its fields,
// 0 for a card of one element.
int32_t PairFields(int32_t cardCode)
{
    if (cardCode == 48) return 3;
    return cardCode == 6 || cardCode == 7 || cardCode == 10 || cardCode == 11 || cardCode == 33 || cardCode == 46
               ? 4
               : 0;
}
bool TwoPerCard(int32_t cardCode) { return PairFields(cardCode) > 0; }

// Reads the card's element and, on a two-element card with field 6 given, the second one from
// fields 6 on moved into fields 2 on.
void ReadElementOrPair(const BulkElementCard& c, int32_t variant)
{
    const int32_t width = PairFields(c.code);
    const bool pair = width > 0 && !Bulk_FieldEmpty(6);
    char second[4][FLD_FIELD_CHARS];
    if (pair)
        for (int32_t k = 0; k < width; ++k) std::memcpy(second[k], Bulk_Field(6 + k), FLD_FIELD_CHARS);
    Bulk_ReadElementCard(c.type, c.topology, variant, c.code);
    if (const char* loss = FormulationLoss(c.code)) {
        // The brick forms are kept with the model's deck choices: named, but nothing is lost.
        if (c.code == 16 || c.code == 17) Bulk_NoteWrittenAnew(loss);
        else Bulk_NoteNotKept(loss);
    }
    if (!pair || !g_bulkRead.state->continueRead) return;
    for (int32_t k = 0; k < width; ++k) {
        std::memcpy(Bulk_Field(2 + k), second[k], FLD_FIELD_CHARS);
        Bulk_Field(6 + k)[0] = '\0';
    }
    Bulk_ReadElementCard(c.type, c.topology, variant, c.code);
}

// Pass 0: a card whose ID is no number from 1 to 99999999 would stop the read at that card, after
// earlier passes wrote their entities: it is counted here, and the deck refused before anything
// is written.
void NoteUnusableId()
{
    if (g_bulkRead.unusableIds++ == 0) g_bulkRead.firstUnusable = g_bulkRead.state->line;
}

// The ID in field n (as the card readers parse it) is one a record can take.
bool UsableId(int32_t n)
{
    const int32_t id = Bulk_FieldIntOr(n, -1);
    return id >= ID_MIN && id <= ID_MAX;
}

// The same for the set ID of a load or constraint card (field 2; TEMPD's fields 2, 4, 6 and 8).
void CheckSetId(const char* name, bool constraint)
{
    bool ok = true;
    constraint = constraint || std::strcmp(name, "SPCADD") == 0 || std::strcmp(name, "MPCADD") == 0;
    if (std::strcmp(name, "TEMPD") == 0) {
        for (int32_t f = 2; f <= 8; f += 2) ok = ok && Bulk_FieldIntOr(f, 0) <= ID_MAX;
    } else if (constraint) {
        int32_t id = -1;
        ok = Bulk_FieldInt(2, -1, &id) && id >= ID_MIN && id <= ID_MAX;
    } else {
        static const char* const LOAD_CARDS[] = {"FORCE",  "FORCE1", "MOMENT", "MOMENT1", "GRAV",   "RFORCE",
                                                 "PLOAD",  "PLOAD1", "PLOAD2", "PLOAD3",  "PLOAD4", "PLOADX1",
                                                 "SPCD",   "TEMP",   "TEMPP1", "TEMPRB",  "NOLIN1", "NOLIN2",
                                                 "NOLIN3", "NOLIN4"};
        bool named = false;
        for (const char* c : LOAD_CARDS) named = named || std::strcmp(name, c) == 0;
        if (!named) return;
        const int32_t id = Bulk_FieldIntOr(2, -1);
        ok = id >= ID_MIN && id <= ID_MAX;
    }
    if (!ok) NoteUnusableId();
}

// Element and constraint cards; false when the card is neither.
bool DispatchElementOrConstraint(int32_t pass, bool needed[4], const BulkNameEntry& entry)
{
    const int32_t code = g_bulkRead.state->programCode;
    if (const BulkElementCard* found = BulkIndex_Take(entry.element)) {
        const BulkElementCard& c = *found;
        if (pass == 0) {
            needed[c.pass] = true;
            Bulk_CollectIds(BULK_IDS_ELEMENTS, TwoPerCard(c.code) && !Bulk_FieldEmpty(6) ? 2 : 1);
            if (!UsableId(2) || (TwoPerCard(c.code) && !Bulk_FieldEmpty(6) && !UsableId(6))) NoteUnusableId();
            NoteSolidForm(c.code);
        }
        if (c.pass != pass) return true;
        int32_t variant = c.variant;
        if (c.code == 35) variant = code == PROG_CODE_COSMIC ? 1 : 0;
        if (c.code == 47) variant = code == PROG_CODE_ZYT ? 0 : 1;
        g_bulkRead.state->cardReading = 1;
        ReadElementOrPair(c, variant);
        return true;
    }
    if (const BulkConstraintCard* found = BulkIndex_Take(entry.constraint)) {
        const BulkConstraintCard& c = *found;
        if (pass == 0) {
            needed[1] = needed[2] = true;
            CheckSetId(c.name, true);
        }
        if (pass == 1) c.declare(c.kind);
        if (pass == 2) {
            g_bulkRead.state->cardReading = 1;
            c.read(c.kind);
        }
        return true;
    }
    return false;
}

const BulkCard* FindCard(const BulkNameEntry& entry)
{
    const char* name = Bulk_Field(1);
    if (std::strncmp(name, "CORD", 4) == 0) {
        Bulk_TrimFields();
        return &BULK_CORD;
    }
    return BulkIndex_Take(entry.card);
}

void RunBulk(const BulkCard* c)
{
    if (c->read) c->read();
    else c->readKind(c->kind);
}

// PARAM,AUTOSPC: what the deck asks (YES or a nonzero number is on), for an export of this model.
void NoteAutoSpc()
{
    const char* v = Bulk_Field(3);
    const bool on = std::strcmp(v, "YES") == 0 || (v[0] != '\0' && std::strcmp(v, "NO") != 0 && std::atof(v) != 0.0);
    Nas_DeckChoicesReading()->autoSpc = on ? 1 : 0;
}

// PARAM,GRDPNT: the reference grid of the weight summary the deck asks (0 or a grid the deck lacks:
// the origin); a negative value asks none.
void NoteGrdpnt()
{
    const char* v = Bulk_Field(3);
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    const bool whole = end != v && (*end == '\0' || (*end == '.' && end[1] == '\0'));
    Nas_DeckChoicesReading()->grdpnt = whole && n >= 0 && n <= 99999999 ? static_cast<int32_t>(n) : -1;
}

// PARAM lines that only ask the solver for output of its run (a post-processing file and what it
// holds, printouts, output forms): the model holds nothing of them, and every export writes them
// anew from its own output options, so passing them over loses nothing of the model.
bool OutputRequestParam(const char* name)
{
    static const char* const OUTPUT_PARAMS[] = {"POST",  "OGEOM", "PRGPST", "LSTRN",   "NOOUT",   "NOSTR",
                                                "NOELF", "NODIS", "NOLOD",  "NOSPC",   "GPFORCE", "MPCFORCE",
                                                "CURVPLOT", "PELMCHK"};
    for (const char* p : OUTPUT_PARAMS)
        if (std::strcmp(name, p) == 0) return true;
    return false;
}

// An output request passed over: a note with its count, once for each name.
void NoteOutputRequest(const char* name)
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "PARAM,%s card(s) passed over: an output request of the solver's run, which every export writes "
                  "anew from its own output options",
                  name);
    Bulk_NoteWrittenAnew(text);
}

// The form of the linear bricks read (CHEXA1 0, CHEXA2 1, CIHEX1 2): the first one's, until a
// brick of another form leaves none.
void NoteSolidForm(int32_t cardCode)
{
    const int32_t form = cardCode == 15 ? 0 : cardCode == 16 ? 1 : cardCode == 17 ? 2 : -1;
    if (form < 0 || g_bulkRead.solidFormsMixed) return;
    NasDeckChoices* c = Nas_DeckChoicesReading();
    if (c->solidForm == -1) {
        c->solidForm = form;
    } else if (c->solidForm != form) {
        c->solidForm = -1;
        g_bulkRead.solidFormsMixed = true;
    }
}

// A card of pass 0 that no reader takes: its first line is kept, the others counted. An INCLUDE
// names its file, so each file skipped is counted on its own.
void NoteSkippedCard(BulkReaderState* s, const std::string& name)
{
    BulkSkippedCard& c = s->skippedCards[name == "INCLUDE" ? name + " " + s->line : name];
    if (c.count++ == 0) c.firstLine = s->line;
}

// Each card name pass 0 passed over, once: its first line and the number of its cards.
void ReportSkippedCards(BulkReaderState* s)
{
    for (const auto& [name, c] : s->skippedCards) {
        char text[BULK_LINE_CHARS + 32];
        std::snprintf(text, sizeof text, "%s: %ld Card(s)", c.firstLine.c_str(), 1L * c.count);
        // A card no reader takes is lost to the model: a named loss, an error of the read.
        Msg_Print(MSGF_ERROR, MSG_SKIPPING, text);
    }
    s->skippedCards.clear();
}

// Each loss of the read once, with the number of cards it struck.
void ReportNotKept(BulkReaderState* s)
{
    // A mark whose line does not come at all is a loss only in a deck of this program's writer:
    // other writers leave marks, or comments, in field 10 of a card's last line.
    const char* const STRAY[3] = {
        "Card(s) Name a Continuation Line another Continuation Stands in place of (mark %.8s): read without "
        "the Line their Mark Names",
        "Card(s) Name a Continuation Line that does not Follow them (mark %.8s): read as they stand",
        "Card(s) of this Program's Deck Name a Continuation Line that does not Follow them (mark %.8s), which its "
        "Writer Gives after every Mark: read without it"};
    // A continuation line that stands apart from every card naming it: no card reads it. One that
    // stands in place of the line a mark names is named with that mark below; the card whose mark
    // names one that comes later (a deck's lines out of order) is named with the line.
    for (const auto& [at, mark] : s->strayMarks[0]) s->orphanLines.erase(at);
    for (const auto& [at, mark] : s->orphanLines)
        for (auto stray = s->strayMarks[1].begin(); stray != s->strayMarks[1].end();)
            stray = stray->second.compare(1, std::string::npos, mark, 1, std::string::npos) == 0
                        ? s->strayMarks[1].erase(stray)
                        : std::next(stray);
    if (!s->orphanLines.empty()) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%ld Continuation Line(s) Stand apart from any Card whose Mark Names them (mark %.8s): not "
                      "read, their values lost",
                      1L * static_cast<long>(s->orphanLines.size()), s->orphanLines.begin()->second.c_str());
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
        s->orphanLines.clear();
    }
    for (const auto& [kind, places] : s->unreadContinuations) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%ld continuation line(s) of %.8s not read: its reader takes no more lines of the card "
                      "(their values lost)",
                      1L * static_cast<long>(places.size()), kind.c_str());
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    }
    s->unreadContinuations.clear();
    for (int32_t k = 0; k < 2; ++k) {
        if (s->strayMarks[k].empty()) continue;
        const bool loss = k == 0 || s->writerBlock;
        char text[240];
        std::snprintf(text, sizeof text, "%ld ", 1L * static_cast<long>(s->strayMarks[k].size()));
        const size_t at = std::strlen(text);
        std::snprintf(text + at, sizeof text - at, STRAY[k == 1 && loss ? 2 : k],
                      s->strayMarks[k].begin()->second.c_str());
        Msg_Print(loss ? MSGF_ERROR : MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, text);
        s->strayMarks[k].clear();
    }
    for (const auto& [text, count] : s->notKept) {
        char line[200];
        std::snprintf(line, sizeof line, "%ld %s", 1L * count, text.c_str());
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line);
    }
    s->notKept.clear();
    for (const auto& [text, count] : s->writtenAnew) {
        char line[200];
        std::snprintf(line, sizeof line, "%ld %s", 1L * count, text.c_str());
        Msg_Print(MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, line);
    }
    s->writtenAnew.clear();
    if (s->badNumbers > 20) {
        char line[120];
        std::snprintf(line, sizeof line, "%ld field(s) in all that are no number where the card wants one",
                      1L * s->badNumbers);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line);
    }
    if (s->damagedCards > 0) {
        char line[120];
        std::snprintf(line, sizeof line, "%ld Card(s) Skipped: a Field Holds Something Other than a Number.",
                      1L * s->damagedCards);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, line);
    }
    for (const auto& [type, count] : s->givenAgain) {
        char line[200];
        std::snprintf(line, sizeof line,
                      s->renumber ? "%ld %s card(s) give an ID an earlier card gave: each is kept under a new ID."
                                  : "%ld %s card(s) give an ID an earlier card gave: each replaces the one before.",
                      1L * count, Shell_EntityTypeName(type));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, line);
    }
    s->givenAgain.clear();
    Bulk_ReportTemperatureLosses(s);
}

// A line that ends the bulk data: ENDDATA, or the forms END DATA and ENDATA that decks also use,
// alone or followed by a blank, a comma or a comment.
bool IsEndDataLine(const char* line)
{
    if (line[0] != 'E') return false;
    for (const char* word : {"ENDDATA", "END DATA", "ENDATA"}) {
        const size_t n = std::strlen(word);
        if (std::strncmp(line, word, n) != 0) continue;
        const char next = line[n];
        if (next == '\0' || next == ' ' || next == '\t' || next == ',' || next == '$') return true;
    }
    return false;
}

// Dispatches the current card in pass p; false at ENDDATA.
// Field 10 holds no continuation label (blank, or the bare mark the split leaves there).
bool NoLabel(const char* f)
{
    while (*f == ' ') ++f;
    if (*f == '+' || *f == '*') ++f;
    while (*f == ' ') ++f;
    return *f == '\0';
}

bool DispatchCard(int32_t pass, bool needed[4])
{
    BulkReaderState* s = g_bulkRead.state;
    const char* name = Bulk_Field(1);
    // The names looked for one by one open with E or P: every other card goes to the tables at once.
    const bool namedAlone = name[0] == 'E' || name[0] == 'P';
    if (namedAlone && std::strcmp(name, "ENDDATA") == 0) return false;
    if (namedAlone && std::strcmp(name, "PARAM") == 0) {
        if (pass == 0) {
            s->cardReading = 1;  // read in this pass alone
            Bulk_TrimFields();
            if (std::strstr(Bulk_Field(2), "WTMASS")) Bulk_ReadWtmassParam();
            else if (std::strcmp(Bulk_Field(2), "AUTOSPC") == 0) NoteAutoSpc();
            else if (std::strcmp(Bulk_Field(2), "GRDPNT") == 0) NoteGrdpnt();
            else if (OutputRequestParam(Bulk_Field(2))) NoteOutputRequest(Bulk_Field(2));
            else NoteSkippedCard(s, std::string("PARAM,") + Bulk_Field(2));
        }
        return true;
    }
    // The extraction cards wait for the case control's METHOD, which picks the one an export keeps.
    if (namedAlone && (std::strcmp(name, "EIGR") == 0 || std::strcmp(name, "EIGB") == 0)) {
        if (pass == 0) {
            s->cardReading = 1;  // read in this pass alone
            Bulk_TrimFields();
            Bulk_NoteEigenCard(name[3] == 'B');
        }
        return true;
    }
    if (namedAlone && std::strcmp(name, "EIGC") == 0) {
        if (pass == 0) {
            s->cardReading = 1;  // read in this pass alone
            Bulk_TrimFields();
            Bulk_NoteComplexEigenCard();
        }
        return true;
    }
    // A continuation that no card reader took: passed over in every pass. One whose mark its card
    // held in field 9 in place of field 10 (the solver refuses the deck) is named: its card was
    // read without it.
    if (name[0] == '+' || name[0] == '*') {
        if (pass == 0 && !s->lateMark.empty()) {
            std::string mark = name;
            while (!mark.empty() && mark.back() == ' ') mark.pop_back();
            if (mark.substr(1) == s->lateMark.substr(1))
                Bulk_NoteNotKept("continuation line(s) whose mark stands in field 9 of their card, not in field 10: "
                                 "not read, their card read without them");
        }
        if (pass == 0) s->lateMark.clear();
        return true;
    }
    // Field 9 names a late mark only when it opens with one ('+' or '*' after its spaces).
    const char* ninth = Bulk_Field(9);
    while (*ninth == ' ') ++ninth;
    if (pass == 0 && *ninth != '+' && *ninth != '*') {
        s->lateMark.clear();
    } else if (pass == 0) {
        std::string late = Bulk_Field(9);
        while (!late.empty() && late.back() == ' ') late.pop_back();
        while (!late.empty() && late.front() == ' ') late.erase(0, 1);
        double real = 0.0;
        const bool mark = !late.empty() && (late[0] == '+' || late[0] == '*') && NoLabel(Bulk_Field(10)) &&
                          !Fld_ParseReal(late.c_str(), 0.0, &real);
        s->lateMark = mark ? late : std::string();
    }
    const BulkNameEntry& entry = BulkIndex_Find(name);
    if (DispatchElementOrConstraint(pass, needed, entry)) return true;
    if (DispatchPropertyOrTable(pass, needed, entry)) return true;
    const BulkCard* c = FindCard(entry);
    if (c == nullptr) {
        if (pass == 0) NoteSkippedCard(s, name);
        return true;
    }
    if (pass == 0) {
        needed[c->pass] = true;
        if (c == &BULK_CORD) Bulk_NoteCordCard();
        else if (c->read == Bulk_ReadGridCard) Bulk_NoteGridCsys();
        else CheckSetId(c->name, false);
        const bool material = c->readKind == Bulk_ReadMaterialCard || c->readKind == Bulk_ReadMaterialTableCard;
        if ((material || c->read == Bulk_ReadGridCard) && !UsableId(2)) NoteUnusableId();
    }
    if (c->pass == pass) {
        g_bulkRead.state->cardReading = 1;
        RunBulk(c);
    }
    return true;
}

bool OpenDeck(const char* path)
{
    if (!Txt_Open(path, TXT_UPPERCASE | TXT_SKIP_EMPTY | TXT_TRIM_RIGHT | TXT_MULTI_PART, 0, BULK_LINE_CHARS)) {
        if (!Txt_RefusedAsNotText()) Msg_Print(MSGF_ERROR, MSG_CANNOT_OPEN_FILE, path, std::strerror(errno));
        return false;
    }
    Txt_SetTabWidth(8);
    return true;
}

// The words of a BEGIN line (its "$" comment cut) in the field table; their count.
int32_t SplitBeginLine(const char* line)
{
    char copy[BULK_LINE_CHARS];
    std::memcpy(copy, line, sizeof copy);
    copy[sizeof copy - 1] = '\0';
    if (char* comment = std::strchr(copy, '$')) *comment = '\0';
    Fld_Table()->continued = false;
    return Fld_SplitFields(copy);
}

// A line in column 1 of "BEGIN" and more that is not the plain BEGIN BULK of the main model: the
// header of a part's bulk data (BEGIN SUPER=n, BEGIN BULK SUPER=n, BEGIN BULK AUXMODEL=n, ...).
bool IsPartHeader(const char* line)
{
    if (line[0] != 'B') return false;
    if (std::strncmp(line, "BEGIN", 5) != 0 || (line[5] != ' ' && line[5] != ',' && line[5] != '\t')) return false;
    const int32_t n = SplitBeginLine(line);
    return n >= 2 && !(n == 2 && std::strcmp(Fld_Table()->field[1], "BULK") == 0);
}

// From a part's header on, the pass reads none of the part's cards: pass 0 keeps the header and
// counts the cards, every pass passes over them up to the next header or ENDDATA.
void BeginPart(int32_t pass, const char* line)
{
    if (pass == 0) {
        BulkPartSection part;
        const int32_t n = SplitBeginLine(line);
        for (int32_t i = 0; i < n; ++i) part.header += (i ? " " : "") + std::string(Fld_Table()->field[i]);
        g_bulkRead.parts.push_back(part);
    }
    g_bulkRead.inPart = g_bulkRead.partsMet++;
}

// Whether the line is the plain BEGIN BULK of the main model (which ends a part that stands before it).
bool IsMainBulkHeader(const char* line)
{
    if (line[0] != 'B') return false;
    if (std::strncmp(line, "BEGIN", 5) != 0 || (line[5] != ' ' && line[5] != ',' && line[5] != '\t')) return false;
    return SplitBeginLine(line) == 2 && std::strcmp(Fld_Table()->field[1], "BULK") == 0;
}

// A line of a part's bulk data: true when it ends the bulk data (ENDDATA); in pass 0 a line that
// opens a card counts it.
bool PassOverPartLine(int32_t pass, const char* line)
{
    if (std::strncmp(line, "ENDDATA", 7) == 0 || IsEndDataLine(line)) return true;
    const char c = line[0];
    if (pass == 0 && c != ' ' && c != '+' && c != '*' && c != ',' && c != '\t' && c != '\0' &&
        !std::isdigit(static_cast<unsigned char>(c)))
        ++g_bulkRead.parts[static_cast<size_t>(g_bulkRead.inPart)].cards;
    return false;
}

// Each part's bulk data, refused by name: the model is the main bulk data's alone.
void ReportParts()
{
    for (const BulkPartSection& p : g_bulkRead.parts) {
        char text[BULK_LINE_CHARS + 96];
        std::snprintf(text, sizeof text, "%.80s: %ld Card(s) of a part not read; the model holds the main bulk data alone",
                      p.header.c_str(), 1L * p.cards);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
    }
}

// Whether the file's last byte is a line feed.
bool EndsWithLineFeed(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    const bool ended = std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) == '\n';
    std::fclose(f);
    return ended;
}

// Passes over everything up to the BEGIN BULK line; false when the deck has none. A part's header
// of any kind that comes first (BEGIN SUPER=n in the case control, BEGIN BULK SUPER=n) begins the
// bulk data, in that part: its cards are counted and named, and the main bulk data follows its
// BEGIN BULK as ever.
bool SkipToBulk(int32_t pass)
{
    BulkReaderState* s = g_bulkRead.state;
    while (Txt_SkipToLineStarting("BEGIN", s->line)) {
        if (IsPartHeader(s->line)) {
            BeginPart(pass, s->line);
            return true;
        }
        if (IsMainBulkHeader(s->line)) return true;
    }
    return false;
}

// Whether DispatchCard does nothing in this pass with a card of this name (in pass 0 it notes or
// collects every card but continuations): the card's lines need no split.
bool PassesOver(int32_t pass, const char* name)
{
    // A continuation is looked at only where the card before held a mark in its field 9.
    if (name[0] == '+' || name[0] == '*') return pass != 0 || g_bulkRead.state->lateMark.empty();
    if (pass == 0 || (name[0] == 'E' && std::strcmp(name, "ENDDATA") == 0)) return false;
    if (name[0] == 'P' && std::strcmp(name, "PARAM") == 0) return true;
    const BulkNameEntry& entry = BulkIndex_Find(name);
    if (entry.element) return entry.element->pass != pass;
    if (entry.constraint) return pass == 3;
    if (entry.property || entry.table) return pass >= 2;
    if (std::strncmp(name, "CORD", 4) == 0) return pass != BULK_CORD.pass;
    const BulkCard* c = entry.card;
    return c == nullptr || c->pass != pass;
}

// A line that is no card, reported as the card loop reports it (a blank one silently).
void ReportNoCard(const char* line)
{
    char shown[BULK_LINE_CHARS];
    std::memcpy(shown, line, sizeof shown);
    Txt_Trim(shown);
    if (shown[0] != '\0') Msg_Print(MSGF_ERROR, BULK_MSG_READ_ERROR, line);
}

// Splits the line just read, unless it is a fixed-field card that this pass passes over: that is
// taken without a split, with the second line of the large-field form as the split would take it.
// BULK_PEEK_SPLIT: a card to dispatch; BULK_PEEK_NAMED: passed over; BULK_PEEK_NO_CARD: no card.
// name: the card's name from columns 1-8 when the line is of the fixed-field form, else empty.
int32_t SplitUnlessPassed(int32_t pass, char* line, char name[9])
{
    name[0] = '\0';
    bool large = false;
    const int32_t peek = Bulk_PeekCard(line, name, &large);
    if (peek != BULK_PEEK_NAMED) {
        name[0] = '\0';
        return peek;
    }
    if (!PassesOver(pass, name)) {
        // Pass 0 looks at an element card that a later pass reads only for its ID, a second element's
        // ID (field 6) and a mark in field 9, at a grid for its ID, its system and place (fields 2 to
        // 6) and that mark: the other fields are split when the later pass reads the card.
        if (pass == 0 && !large) {
            const BulkNameEntry& entry = BulkIndex_Find(name);
            uint32_t fields = 0;
            if (entry.element != nullptr && entry.element->pass != 0) fields = 1u << 2 | 1u << 6 | 1u << 9;
            else if (entry.card != nullptr && entry.card->read == Bulk_ReadGridCard && entry.card->pass != 0 &&
                     !entry.constraint && !entry.property && !entry.table)
                fields = 0x7cu | 1u << 9;
            if (fields != 0) return Bulk_SplitPeekedCardSome(line, fields) ? BULK_PEEK_SPLIT : BULK_PEEK_NO_CARD;
        }
        return Bulk_SplitPeekedCard(line, large) ? BULK_PEEK_SPLIT : BULK_PEEK_NO_CARD;
    }
    if (large && !Bulk_PassOverLargePair(line)) return BULK_PEEK_NO_CARD;
    return BULK_PEEK_NAMED;
}

void CardLoopCards(int32_t pass, bool needed[4]);

// The cards of one pass; what the last card named of its fields is named when the pass ends.
// The lines after ENDDATA, once, in pass 0: a card there that the reader takes is a card lost (a
// line moved past the end), named with its count; other lines (text, cards no pass reads) are named
// as passed over.
void ReportAfterEndData()
{
    BulkReaderState* s = g_bulkRead.state;
    long cards = 0, others = 0;
    std::string first;
    while (!Txt_AtEnd()) {
        Txt_ReadLine(s->line);
        const char* l = s->line;
        while (*l == ' ' || *l == '\t') ++l;
        if (*l == '\0' || *l == '$' || *l == '+' || *l == '*' || *l == ',') continue;
        char name[9];
        size_t n = 0;
        for (; n + 1 < sizeof name && std::isalnum(static_cast<unsigned char>(l[n])); ++n)
            name[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[n])));
        name[n] = '\0';
        const BulkNameEntry& e = BulkIndex_Find(name);
        const bool card = n > 0 && std::isalpha(static_cast<unsigned char>(name[0])) &&
                          (e.element || e.constraint || e.property || e.table || e.card);
        if (card && first.empty()) first.assign(l, std::strlen(l) < 60 ? std::strlen(l) : 60);
        ++(card ? cards : others);
    }
    if (cards > 0) {
        char text[BULK_LINE_CHARS + 96];
        std::snprintf(text, sizeof text, "%ld card(s) after ENDDATA not read, the first: %s", cards, first.c_str());
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (others > 0)
        Msg_PrintText(MSGF_NEWLINE, 0, "%ld Line(s) after ENDDATA passed over: they hold no card the model takes",
                      others);
}

void CardLoop(int32_t pass, bool needed[4])
{
    CardLoopCards(pass, needed);
    if (pass == 0 && g_bulkRead.endDataMet && g_bulkRead.inPart < 0) ReportAfterEndData();
    Bulk_EndCard(false);
    g_bulkRead.state->inCardLoop = 0;
    g_bulkRead.state->orderNoting = 0;
}

// Pass 0's note of the line it has just dealt with, now that the deck is at the next line: for each
// later pass, whether that pass would pass over it (name: the card's name, empty for a line that
// is no fixed-field card or that a pass deals with otherwise).
void SpanNote(const char* name)
{
    BulkPassSpan& span = g_bulkRead.span;
    const int64_t at = Txt_Tell();
    // A deck gives its cards in runs of one name, or of one name and its continuation lines in
    // turn: the answers for the last two names serve again.
    struct NameAnswers {
        char name[9];
        bool passed[4];
    };
    static NameAnswers last[2] = {};
    static int32_t newest = 0;
    const NameAnswers* known = nullptr;
    if (name[0] != '\0') {
        for (const NameAnswers& a : last)
            if (std::strcmp(name, a.name) == 0) known = &a;
        if (known == nullptr && std::strlen(name) < sizeof last[0].name) {
            newest = 1 - newest;
            NameAnswers& a = last[newest];
            std::strcpy(a.name, name);
            for (int32_t p = 1; p < 4; ++p) a.passed[p] = PassesOver(p, name);
            known = &a;
        }
    }
    // A continuation of a mark of its own after a pass's last card is one that pass looks at: its
    // card's reader may have left it (a line no card reads), so the pass does not stop before it.
    const bool namedMark = (name[0] == '+' || name[0] == '*') && name[1] != '\0';
    for (int32_t p = 1; p < 4; ++p) {
        if (name[0] != '\0' && (known != nullptr ? known->passed[p] : PassesOver(p, name))) {
            if (span.open[p]) span.from[p] = at;
            else if (namedMark) span.until[p] = at;
        } else {
            span.open[p] = false;
            span.until[p] = at;
        }
    }
}

// A fixed-field line ends at column 80: text after it (not a comment) is a card's text that no
// field holds, such as a second card joined to the line. Noted in pass 0, named after it.
void NotePastColumns(const char* line)
{
    const size_t length = std::strlen(line);
    if (length <= 80 || std::strpbrk(line, ",\t") != nullptr) return;
    const char* rest = line + 80;
    while (*rest == ' ' || *rest == '\r') ++rest;
    if (*rest == '\0' || *rest == '$') return;
    if (g_bulkRead.pastColumns++ == 0) g_bulkRead.firstPastColumns.assign(line, length < 100 ? length : 100);
}

// A carriage return inside a line (not before its line feed) ends a line where a file was written
// with such line ends: what follows it is a line of its own that the card (or comment) before has
// taken in. Noted in pass 0, named after it.
void NoteLoneReturn(const char* line)
{
    const char* r = std::strchr(line, '\r');
    if (r == nullptr) return;
    const char* after = r;
    while (*after == '\r' || *after == ' ' || *after == '\t') ++after;
    if (*after == '\0') return;
    if (g_bulkRead.loneReturns++ == 0) {
        const size_t n = static_cast<size_t>(r - line);
        g_bulkRead.firstLoneReturn.assign(line, n < 80 ? n : 80);
    }
}

void ReportPastColumns()
{
    if (g_bulkRead.loneReturns > 0) {
        char text[BULK_LINE_CHARS + 160];
        std::snprintf(text, sizeof text,
                      "%ld line(s) hold a carriage return inside them: the line after it was read as part of the "
                      "one before, the first: %s",
                      1L * g_bulkRead.loneReturns, g_bulkRead.firstLoneReturn.c_str());
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (g_bulkRead.pastColumns == 0) return;
    char text[BULK_LINE_CHARS + 128];
    std::snprintf(text, sizeof text, "%ld card line(s) hold text past column 80, which no field reads: %s",
                  1L * g_bulkRead.pastColumns, g_bulkRead.firstPastColumns.c_str());
    Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
}

// The last card line the loop dispatched: whether its reader ran in this pass and took no line
// after it, its field 10 blank, and its field 9.
struct LastCard {
    bool read = false;
    std::string ninth;
    // The card's name, and the mark in field 10 of the last line its reader took (empty: none, or
    // the reader left a line pending): a continuation of that mark is one no card reads.
    std::string kind;
    std::string tenth;
};

std::string TrimmedMark(const char* field)
{
    std::string mark = field;
    while (!mark.empty() && (mark.back() == ' ' || mark.back() == '\t')) mark.pop_back();
    while (!mark.empty() && (mark.front() == ' ' || mark.front() == '\t')) mark.erase(0, 1);
    return mark.substr(0, BULK_LABEL_CHARS);
}

// A continuation line the loop meets after a card whose reader took every line it reads, where the
// last of them (or the continuation before this one) names it in field 10: no card reads it. One
// that holds values in fields 2 to 9 is kept for the count by its card's name (a line of blanks
// loses nothing); the chain goes on with the mark in this line's field 10. split: the line's fields
// are split (else the line is split here, as a fixed-field line).
void NoteContinuationAfterRead(BulkReaderState* s, const char* first, bool split, LastCard* card)
{
    if (card->tenth.empty() || g_bulkRead.inPart >= 0) return;
    const std::string mark = TrimmedMark(first);
    if (!Bulk_SameMark(card->tenth, mark)) {
        card->tenth.clear();
        return;
    }
    if (!split) {
        char copy[BULK_LINE_CHARS];
        std::strncpy(copy, s->line, sizeof copy - 1);
        copy[sizeof copy - 1] = '\0';
        if (!Bulk_SplitPeekedCard(copy, mark[0] == '*')) {
            card->tenth.clear();
            return;
        }
    }
    bool values = false;
    for (int32_t n = 2; n <= 9 && !values; ++n) values = !TrimmedMark(Bulk_Field(n)).empty();
    if (values) s->unreadContinuations[card->kind].insert(Txt_Tell());
    card->tenth = split && Bulk_TenthWasBlank() ? std::string() : TrimmedMark(Bulk_Field(10));
}

// A continuation line of a bare mark ('+' or '*' alone, or blank) that the loop meets right after a
// card this pass read, whose field 10 is blank and whose reader took no line after it: the card
// takes no continuation, and no card reads the line. One whose mark the card holds in field 9 is
// named as such when the loop dispatches it.
void NoteUnreadContinuation(BulkReaderState* s, const char* first, const LastCard& card)
{
    if (!card.read || g_bulkRead.inPart >= 0) return;
    std::string mark = first, ninth = card.ninth;
    while (mark.size() > 1 && mark.back() == ' ') mark.pop_back();
    if (mark.size() > 1) return;
    while (!ninth.empty() && ninth.back() == ' ') ninth.pop_back();
    while (!ninth.empty() && ninth.front() == ' ') ninth.erase(0, 1);
    if (!ninth.empty() && (ninth[0] == '+' || ninth[0] == '*') && Bulk_SameMark(ninth, mark)) return;
    s->orphanLines.emplace(Txt_Tell(), mark.substr(0, BULK_LABEL_CHARS));
}

void CardLoopCards(int32_t pass, bool needed[4])
{
    BulkReaderState* s = g_bulkRead.state;
    s->needLine = 1;
    s->pendingSplit = 0;
    s->inCardLoop = 1;
    s->orderNoting = pass == 0 ? 1 : 0;
    // The loop opens the bulk data: a continuation line first follows no card.
    s->orderKnown = BULK_BEFORE_NONE;
    s->orderMarks[0].clear();
    s->orderMarks[1].clear();
    s->orderHasPending = 0;
    // Pass 0 notes the runs of lines at the start and end that each later pass only passes over; a
    // later pass that begins where pass 0 began goes past the first and ends before the last.
    BulkPassSpan& span = g_bulkRead.span;
    const bool noting = pass == 0;
    int64_t stopAt = -1;
    if (noting) {
        span = BulkPassSpan{};
        span.loopStart = Txt_Tell();
        for (int32_t p = 1; p < 4; ++p) {
            span.from[p] = span.until[p] = span.loopStart;
            span.open[p] = true;
        }
    } else if (span.loopStart >= 0 && Txt_Tell() == span.loopStart && g_bulkRead.inPart < 0) {
        if (span.from[pass] > span.loopStart) Txt_Seek(span.from[pass]);
        stopAt = span.until[pass];
    }
    char name[9] = "";
    LastCard lastCard;
    const char* const NO_NAME = "";       // a line every later pass deals with
    const char* const COMMENT_LINE = "+";  // passed over by every later pass, as a continuation is
    while (true) {
        if (s->needLine) {
            if (stopAt >= 0 && Txt_Tell() >= stopAt) break;
            if (Txt_AtEnd()) break;
            Txt_ReadLine(s->line);
            if (noting && g_bulkRead.inPart < 0) NoteLoneReturn(s->line);
            if (s->line[0] == '$') {
                if (noting) SpanNote(COMMENT_LINE);
                if (noting && s->starLine && std::strncmp(s->line, "$   WRITTEN BY :", 16) == 0) s->writerBlock = 1;
                s->starLine = std::strncmp(s->line, "$ ****", 6) == 0 ? 1 : 0;
                continue;
            }
            if (IsEndDataLine(s->line)) {
                g_bulkRead.endDataMet = true;
                break;
            }
            if (IsPartHeader(s->line)) {
                BeginPart(pass, s->line);
                if (noting) SpanNote(NO_NAME);
                continue;
            }
            // The main bulk data after a part (or a second BEGIN BULK of it) goes on.
            if (IsMainBulkHeader(s->line)) {
                g_bulkRead.inPart = -1;
                if (noting) SpanNote(NO_NAME);
                continue;
            }
            if (g_bulkRead.inPart >= 0) {
                s->orderKnown = BULK_BEFORE_UNKNOWN;
                s->orderHasPending = 0;
                if (PassOverPartLine(pass, s->line)) {
                    g_bulkRead.endDataMet = true;
                    break;
                }
                if (noting) SpanNote(NO_NAME);
                continue;
            }
            if (noting) Bulk_NoteLineOrder(s->line);
            const int32_t split = SplitUnlessPassed(pass, s->line, name);
            if (split == BULK_PEEK_NAMED) {
                if (name[0] == '+' || name[0] == '*') {
                    NoteUnreadContinuation(s, name, lastCard);
                    NoteContinuationAfterRead(s, name, false, &lastCard);
                } else {
                    lastCard.read = false;
                    lastCard.tenth.clear();
                }
                if (noting) SpanNote(name);
                continue;
            }
            if (split == BULK_PEEK_NO_CARD) {
                ReportNoCard(s->line);
                if (noting) SpanNote(NO_NAME);
                continue;
            }
            Bulk_NormalizeMarks();
            if (noting && g_bulkRead.inPart < 0) NotePastColumns(s->line);
        } else {
            name[0] = '\0';
            s->needLine = 1;
            s->pendingSplit = 0;
            if (IsEndDataLine(s->line)) {
                g_bulkRead.endDataMet = true;
                break;
            }
            // A card reader that looked for a continuation met the header of a part.
            if (IsPartHeader(s->line)) {
                BeginPart(pass, s->line);
                if (noting) SpanNote(NO_NAME);
                continue;
            }
            if (IsMainBulkHeader(s->line)) {
                if (noting) SpanNote(NO_NAME);
                continue;
            }
        }
        Bulk_EndCard(false);
        const bool continuation = Bulk_Field(1)[0] == '+' || Bulk_Field(1)[0] == '*';
        if (continuation) {
            NoteUnreadContinuation(s, Bulk_Field(1), lastCard);
            NoteContinuationAfterRead(s, Bulk_Field(1), true, &lastCard);
        }
        const std::string kind = continuation ? std::string() : TrimmedMark(Bulk_Field(1));
        const int64_t before = noting ? Txt_Tell() : 0;
        const int64_t at = Txt_Tell();
        const bool tenthBlank = Bulk_TenthWasBlank();
        if (!DispatchCard(pass, needed)) {
            g_bulkRead.endDataMet = true;
            break;
        }
        if (!continuation) {
            lastCard.read = s->cardReading != 0 && tenthBlank && s->needLine && Txt_Tell() == at;
            lastCard.ninth = Bulk_Field(9);
            lastCard.kind = kind;
            lastCard.tenth = s->cardReading != 0 && s->needLine && !Bulk_TenthWasBlank() ? TrimmedMark(Bulk_Field(10))
                                                                                         : std::string();
        }
        // A card whose reader took further lines (or looked at the line after it) is one that the
        // later passes read from its own line on.
        if (noting) SpanNote(Txt_Tell() == before && s->needLine ? name : NO_NAME);
        if (!s->continueRead) {
            Msg_Print(MSGF_ERROR, MSG_ABORTING, s->line);
            break;
        }
    }
}

// A deck cut short: its bulk data (after BEGIN BULK) without the ENDDATA that ends it, or its last
// line without its line end before an ENDDATA. Refused with the place it ends ("the file is cut
// after N lines"), before anything is written; true when so. A file without BEGIN BULK (bulk data
// alone, as an included file holds it) is read without its ENDDATA, but a cut there looks the same:
// it is named (bulkAlone; the VYR dialect's decks end without one and are not).
bool RefuseCutDeck(const char* path, bool bulkHeader, bool bulkAlone)
{
    if (g_bulkRead.endDataMet) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    bool open = false;
    if (std::fseek(f, -1, SEEK_END) == 0) open = std::fgetc(f) != '\n';
    const bool named = !bulkHeader && !open;
    // The lines it holds whole, counted only for the message.
    std::rewind(f);
    long long lines = 0;
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
        for (size_t i = 0; i < n; ++i) lines += block[i] == '\n' ? 1 : 0;
    std::fclose(f);
    char text[FILE_MAX_PATH + 160];
    if (named) {
        if (bulkAlone) {
            std::snprintf(text, sizeof text,
                          "%s: the file ends after %lld lines without ENDDATA: it may be cut there. What it holds "
                          "was read.",
                          path, lines);
            Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
        }
        return false;
    }
    std::snprintf(text, sizeof text, "%s: the file is cut after %lld lines: %s. Nothing of it was read.", path, lines,
                  open ? "its last line has no line end" : "it ends before ENDDATA");
    Msg_Print(MSGF_ERROR | MSGF_REFUSAL, MSG_PLAIN_TEXT, text);
    return true;
}

// The VYR dialect's free-field deck, ranges written out, into a new file of a unique name in the
// temporary folder; path becomes that file's. False (nothing made) when it cannot be written.
bool ExpandFreeFieldDeck(char* path, char* tempPath)
{
    std::error_code ec;
    std::string folder = std::filesystem::temp_directory_path(ec).string();
    if (ec || folder.empty()) folder = "/tmp";
    std::string name = folder + "/NASXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        Msg_Print(MSGF_ERROR, MSG_CANNOT_OPEN_FILE, name.c_str(), std::strerror(errno));
        return false;
    }
    std::FILE* out = fdopen(fd, "w");
    if (out == nullptr) {
        close(fd);
        unlink(name.c_str());
        return false;
    }
    bool ok = Txt_AtEnd() || Bulk_ExpandFreeFieldDeck(out);
    ok = std::fclose(out) == 0 && ok;
    Txt_Close();
    if (!ok || name.size() >= FILE_MAX_PATH) {
        Msg_Print(MSGF_ERROR, MSG_CANNOT_OPEN_FILE, name.c_str(), std::strerror(errno));
        unlink(name.c_str());
        return false;
    }
    std::strcpy(tempPath, name.c_str());
    std::strcpy(path, tempPath);
    return true;
}

bool ChooseBulkDeck(int32_t callerCode, int32_t code, char* path)
{
    const char* pattern = "*.nas";
    int32_t title = BULK_STR_NASTRAN, filter = STR_DECK_FILTER;
    switch (code) {
    case PROG_CODE_ZYT: title = BULK_STR_ZYT; break;
    case PROG_CODE_VYR:
        pattern = "*.d";
        title = STR_VYR;
        filter = BULK_STR_FILTER_D;
        break;
    case PROG_CODE_COSMIC:
        pattern = "*.nid";
        title = callerCode == PROG_CODE_ME ? STR_ME : STR_COSMIC;
        filter = BULK_STR_FILTER_NID;
        break;
    case PROG_CODE_GENESIS:
        pattern = "*.dat";
        title = BULK_STR_GENESIS;
        filter = BULK_STR_FILTER_GENESIS;
        break;
    case PROG_CODE_JEL:
        pattern = "*.dat";
        title = STR_JEL;
        filter = BULK_STR_FILTER_DAT;
        break;
    default:
        if (Nas_KzwEdition()) {
            pattern = "*.dat";
            filter = BULK_STR_FILTER_DAT;
        }
        break;
    }
    path[0] = '\0';
    return IfacePrompt_ChooseFile(Shell_MainWindow(), path, pattern, STR_READ_MODEL_FROM, title, filter,
                                  IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
}

// Shear panels to plane-strain elements: a property whose value 0 is the thickness.
bool ThicknessFirst(const PropertyRecord& p)
{
    const int32_t type = p.propType & 0xff;
    return type >= ELEM_SHEAR && type <= ELEM_PLANE_STRAIN_PARABOLIC;
}

// A corner thickness given blank or zero is the property's thickness (T of the PSHELL), as the
// solver reads it: each such corner of a marked plate takes its property's value 0 (a triangle's
// fourth corner stays 0). Corners given relative (TFLAG 1) are fractions of that thickness: each
// becomes its thickness, so the model holds thicknesses only.
void FillBlankCorners(std::vector<BulkThicknessMark>* marks)
{
    int32_t unresolved = 0;
    for (BulkThicknessMark& m : *marks) {
        PropertyRecord p{};
        int32_t pk = m.property;
        if (!Db_Read(pk, &p) || !ThicknessFirst(p)) {
            if (m.relative) ++unresolved;
            m.relative = false;
            continue;
        }
        ElementRecord e{};
        int32_t ek = m.element;
        const bool quad = Db_Read(ek, &e) && (e.topology == TOPO_QUAD4 || e.topology == TOPO_QUAD8);
        for (int32_t i = 0; i < (quad ? 4 : 3); ++i) {
            if (std::fabs(m.corner[i]) <= 1e-8) m.corner[i] = p.value[0];
            else if (m.relative) m.corner[i] *= p.value[0];
        }
        m.relative = false;
    }
    if (unresolved > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%ld plate card(s) whose corner thicknesses are fractions (TFLAG 1) of a property that gives no "
                      "thickness: the fractions read as thicknesses",
                      1L * unresolved);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line);
    }
}

// Writes each marked plate's corner thicknesses as a variable-thickness record of the main set
// (key: the element; values: its property and T1 to T4) and expands them into properties.
void ExpandCornerThicknesses(const std::vector<BulkThicknessMark>& marks)
{
    if (marks.empty()) return;
    for (const BulkThicknessMark& m : marks) {
        // Every corner now carries its own thickness: one whose field was blank or zero took the
        // property's (the solver's reading), and a plate whose corners all did so needs no property
        // of its own.
        PropertyRecord p{};
        int32_t pk = m.property;
        if (Db_Read(pk, &p) && ThicknessFirst(p) &&
            m.corner[0] == p.value[0] && m.corner[1] == p.value[0] && m.corner[2] == p.value[0] &&
            (m.corner[3] == p.value[0] || m.corner[3] == 0.0))
            continue;
        CornerThicknessRecord r{};
        r.value[0] = m.property;
        for (int32_t i = 0; i < 4; ++i) r.value[i + 1] = m.corner[i];
        int32_t key = m.element;
        Db_Write(key, &r, SET_MAIN);
    }
    Mod_ExpandVariableThickness(SET_MAIN, 1e-8);
}

// The records that name grids or elements the deck never gave or the read skipped (an element
// joining scalar points, which the model has no record for; a temperature of an element not read;
// a plot element of grids not read) are left out, named once a kind with their count: the model
// saved of the read must open whole. A record left out can leave another naming it (a load of such
// an element), so the look is made again until no more is left out.
// Whether the record r names still is there and still names system r.missingId.
bool StillNamesSystem(const ModelMissingReference& r)
{
    const int32_t set = r.set != 0 ? r.set : SET_MAIN;
    if (r.ownerType == DBT_LOAD) {
        LoadRecord load{};
        return Db_Read(r.ownerId, &load, set) && load.csys == r.missingId;
    }
    PropertyRecord p{};
    return r.ownerType == DBT_PROPERTY && Db_Read(r.ownerId, &p, set) && p.csys == r.missingId;
}

void LeaveOutRecordsNamingMissing(const BulkReaderState* s)
{
    std::map<int32_t, std::pair<int32_t, std::vector<std::string>>> leftOut;  // type -> (count, first named)
    std::vector<ModelMissingReference> refs;
    int32_t basicOutput = 0;  // grids whose output system the deck lacks, read in the basic system
    std::vector<std::string> basicNamed;
    // Records naming system 1 or 2 the deck lacks name one the model holds: the walks cannot find
    // them, so the read noted them (grids already placed their components in the basic system).
    std::vector<ModelMissingReference> lacked;
    for (const ModelMissingReference& r : s->namesLacked) {
        if (r.ownerType != DBT_NODE) {
            if (StillNamesSystem(r)) lacked.push_back(r);
            continue;
        }
        if (basicNamed.size() < 3) basicNamed.push_back(Model_MissingReferenceText(r));
        ++basicOutput;
    }
    std::set<int32_t> goneProperties;  // properties the pass left out
    const auto list = [&lacked](std::vector<ModelMissingReference>* found) {
        Model_ListMissingReferences(found);
        found->insert(found->end(), lacked.begin(), lacked.end());
        lacked.clear();
        return !found->empty();
    };
    for (int pass = 0, left = 1; pass < 8 && left > 0 && list(&refs); ++pass) {
        left = 0;
        std::set<std::tuple<int32_t, int32_t, int32_t>> owners;
        for (const ModelMissingReference& r : refs) {
            // Grids and elements are what skipped cards leave out (a scalar point is no grid), and
            // coordinate systems are what a card names without the deck giving it; a property
            // without its material or a load without its function stays for Update Database to name.
            if (r.missingType != DBT_NODE && r.missingType != DBT_ELEMENT && r.missingType != DBT_CSYS) continue;
            // A grid's output system the deck lacks: its components are given in the basic system
            // (its place does not depend on it), so the grid stays. One placed in such a system
            // has no place and is left out.
            if (r.missingType == DBT_CSYS && r.ownerType == DBT_NODE && r.set == 0) {
                NodeRecord node{};
                if (Db_Read(r.ownerId, &node) && node.outCsys == r.missingId && node.defCsys != r.missingId) {
                    node.outCsys = 0;
                    if (Db_Write(r.ownerId, &node, SET_MAIN)) {
                        if (basicNamed.size() < 3) basicNamed.push_back(Model_MissingReferenceText(r));
                        ++basicOutput;
                        ++left;
                        continue;
                    }
                }
            }
            if (!owners.insert({r.ownerType, r.set, r.ownerId}).second) continue;
            // a record of a set is named with it; one of the main set with none
            if (!Db_Delete(r.ownerType, r.ownerId, r.set != 0 ? r.set : SET_MAIN)) continue;
            auto& [count, named] = leftOut[r.ownerType];
            ++count;
            ++left;
            if (named.size() < 3) named.push_back(Model_MissingReferenceText(r));
            if (r.ownerType == DBT_PROPERTY && r.set == 0) goneProperties.insert(r.ownerId);
        }
        // An element of a property left out (a mass whose system the deck lacks, its values on the
        // property the read made for it) has nothing left to say: it goes with its property.
        if (goneProperties.empty()) continue;
        std::vector<int32_t> goneElements;
        ElementRecord e{};
        for (int32_t id = ID_MIN - 1; Db_ReadNext(&id, &e);)
            if (e.property != 0 && goneProperties.count(e.property)) goneElements.push_back(id);
        goneProperties.clear();
        for (int32_t id : goneElements) {
            if (!Db_Delete(DBT_ELEMENT, id, SET_MAIN)) continue;
            auto& [count, named] = leftOut[DBT_ELEMENT];
            ++count;
            ++left;
            if (named.size() < 3) named.push_back("Element " + std::to_string(id) + " of a Property not kept");
        }
    }
    if (basicOutput > 0) {
        std::string named;
        for (size_t i = 0; i < basicNamed.size(); ++i) named += (i ? ", " : "") + basicNamed[i];
        if (basicOutput > static_cast<int32_t>(basicNamed.size())) named += ", ...";
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Node(s) take the basic system as output system: the deck does not give theirs (%s)",
                      1L * basicOutput, named.c_str());
    }
    for (const auto& [type, entry] : leftOut) {
        std::string named;
        for (size_t i = 0; i < entry.second.size(); ++i) named += (i ? ", " : "") + entry.second[i];
        if (entry.first > static_cast<int32_t>(entry.second.size())) named += ", ...";
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld %s(s) not kept: they name records the deck does not give or the read did not take (%s)",
                      1L * entry.first, Shell_EntityTypeName(type), named.c_str());
    }
}

void EndBulkSteps(BulkReaderState* s)
{
    Db_SetTracking(true, true);
    Txt_Close();
    Bulk_DeleteCombinedConstraintSets();
    Bulk_RetypeCreepFunctions();
    // Plates whose cards gave corner thicknesses get properties of their own that carry them,
    // shared by the plates whose thicknesses agree; the last read's marks stay listable.
    FillBlankCorners(&s->thicknessMarks);
    g_bulkRead.thicknessMarks = s->thicknessMarks;
    ExpandCornerThicknesses(s->thicknessMarks);
    const struct {
        int32_t count;
        int32_t type;
    } counts[] = {{s->nCsys, DBT_CSYS},
                  {s->nNodes, DBT_NODE},
                  {s->nProperties, DBT_PROPERTY},
                  {s->nMaterials, DBT_MATERIAL},
                  {s->nElements, DBT_ELEMENT},
                  // The sets the model gained, combinations of other sets (LOAD, SPCADD) among them.
                  {Db_CountRecords(DBT_LOAD_SET) - g_bulkRead.loadSetsBefore, DBT_LOAD_SET},
                  {Db_CountRecords(DBT_CONSTRAINT_SET) - g_bulkRead.constraintSetsBefore, DBT_CONSTRAINT_SET}};
    for (const auto& c : counts) Msg_Print(MSGF_WARNING, MSG_TRANSLATED, 1L * c.count, Shell_EntityTypeName(c.type));
    if (s->nNodes == 0 && s->nElements == 0)
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT,
                  "Nothing was read: the deck's bulk data holds no grid point and no element (a restart deck "
                  "names the model it continues without holding it).");
    // Cards that carry no property (CONM2, CELAS2, CONROD, a solid naming its material) or that
    // need one of their own (a spring's components on its card) bring properties of new numbers.
    auto joined = [](const std::vector<std::string>& named, int32_t count) {
        std::string text;
        for (size_t i = 0; i < named.size(); ++i) text += (i ? ", " : "") + named[i];
        if (count > static_cast<int32_t>(named.size())) text += ", ...";
        return text;
    };
    if (s->bodyLoadsNoCsys > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld GRAV or RFORCE card(s) not kept: they name a coordinate system the deck does not give (%s)",
                      1L * s->bodyLoadsNoCsys, joined(s->bodyLoadsNoCsysNamed, s->bodyLoadsNoCsys).c_str());
    if (s->anglesNoCsys > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld element card(s) keep no material angle: they name a material system the deck does not "
                      "give (%s)",
                      1L * s->anglesNoCsys, joined(s->anglesNoCsysNamed, s->anglesNoCsys).c_str());
    if (s->fluidGrids > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld GRID card(s) of CD -1 (a fluid point) read as structural grids in the basic system",
                      1L * s->fluidGrids);
    if (s->madeProperties > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Property(s) made under new numbers, %ld to %ld, for element cards that carry none or need "
                      "one of their own",
                      1L * s->madeProperties, 1L * s->madeFirst, 1L * s->madeLast);
    Db_DeleteAllSets(BULK_SCRATCH_DOUBLES);
    Db_DeleteAllSets(BULK_SCRATCH_MAP);
    LeaveOutRecordsNamingMissing(s);
    Model_UpdateDatabase(false);
    if (g_shapeSolve) Bulk_UpdateShapeSections();
    Bulk_ReportRefusedSections();
    g_bulkRead.shapeProperties.assign(s->shapeProperties.begin(), s->shapeProperties.end());
    Db_DeleteAllSets(BULK_SCRATCH_BITS);
    if (s->correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
}

}  // namespace

BulkReaderState* Bulk_State() { return g_bulkRead.state; }

bool Bulk_IsKnownCardName(const char* name)
{
    const BulkNameEntry& e = BulkIndex_Find(name);
    return e.element != nullptr || e.constraint != nullptr || e.property != nullptr || e.table != nullptr ||
           e.card != nullptr;
}

bool Bulk_IsCard(const char* name)
{
    if (std::strcmp(Bulk_Field(1), name) != 0) return false;
    Bulk_TrimFields();
    return true;
}

void Nas_ReadBulk(int32_t programCode, const char* givenPath)
{
    int32_t code = programCode;
    if (code == PROG_CODE_ME) code = PROG_CODE_COSMIC;
    if (code == PROG_CODE_NE) code = 0;
    char path[FILE_MAX_PATH];
    if (givenPath == nullptr || givenPath[0] == '\0') {
        if (!ChooseBulkDeck(programCode, code, path)) return;
    } else {
        std::strncpy(path, givenPath, sizeof path - 1);
        path[sizeof path - 1] = '\0';
    }
    // A deck of ours whose writer block gives the count of its lines (each write of a file appended
    // to gives its own) and that holds fewer lost a whole line, which its cards may not tell: refused
    // before anything is read. Decks of other writers, and ours written before the count, give none.
    // The same read looks at the order of the lines: continuation lines standing apart from the card
    // that names them are read where the solver puts them (see below).
    BulkOrderScan order;
    // The solver of that dialect takes a bare '+' or '*' mark only where field 10 holds one: one
    // after a card that names none is sorted to the card that does.
    order.bareNamedByBare = code == PROG_CODE_COSMIC ? 1 : 0;
    if (!TxtCut_CheckStatedLinesByPart(path, NAS_LINES_TEXT, "ENDDATA", Bulk_ScanLineOrder, &order)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
        return;
    }
    const IfaceSetsBefore setsBefore = Iface_SetsBeforeImport();
    Db_DeleteAllSets(BULK_SCRATCH_BITS);
    Db_DeleteAllSets(BULK_SCRATCH_ORDER);
    Db_DeleteAllSets(BULK_SCRATCH_MAP);
    BulkReaderState state{};
    state.continueRead = 1;
    state.needLine = 1;
    state.programCode = code;
    state.deckCsys1 = 1;
    state.deckCsys2 = 2;
    state.massFactor = 1.0;
    state.nextProperty = 1;
    state.nextNodeList = 1;
    state.collecting = 1;
    g_bulkRead.thicknessMarks.clear();
    g_bulkRead.shapeProperties.clear();
    g_bulkRead.solidFormsMixed = false;
    g_bulkRead.parts.clear();
    g_bulkRead.inPart = -1;
    g_bulkRead.unusableIds = 0;
    g_bulkRead.firstUnusable.clear();
    g_bulkRead.endDataMet = false;
    g_bulkRead.pastColumns = 0;
    g_bulkRead.firstPastColumns.clear();
    g_bulkRead.loneReturns = 0;
    g_bulkRead.firstLoneReturn.clear();
    g_bulkRead.loadSetsBefore = Db_CountRecords(DBT_LOAD_SET);
    g_bulkRead.constraintSetsBefore = Db_CountRecords(DBT_CONSTRAINT_SET);
    g_bulkRead.state = &state;
    Nas_DeckChoicesBegin();
    Db_DeleteAllSets(BULK_SCRATCH_DOUBLES);

    char tempPath[FILE_MAX_PATH] = "";
    bool needed[4] = {true, false, false, false};
    bool noBeginBulk = false;
    bool opened = false;
    bool refused = false;  // refused after pass 0: nothing was written
    bool bulkHeader = false;  // the deck has its BEGIN BULK
    bool announced = false;  // a deck read in several passes says it is reading once
    char deckPath[FILE_MAX_PATH];  // the deck as given (the VYR dialect's is read from a copy)
    std::snprintf(deckPath, sizeof deckPath, "%s", path);
    // The solver sorts the bulk data: a continuation line that stands apart from the card whose
    // field 10 names it is read after that card, from a copy of the deck sorted so (a note: nothing
    // is lost). One no card names, or one of a mark that more than one line bears, stays where it
    // stands and is named below as not read.
    if (code != PROG_CODE_VYR && !order.apart.empty()) {
        long moved = 0;
        std::string mark;
        if (Bulk_SortContinuations(path, order.apart, tempPath, &moved, &mark)) {
            std::strcpy(path, tempPath);
            char text[160];
            std::snprintf(text, sizeof text,
                          "Continuation Line(s) Stood apart from the Card whose Mark Names them (mark %.8s): read "
                          "after it, as the solver sorts the bulk data",
                          mark.c_str());
            for (long k = 0; k < moved; ++k) Bulk_NoteWrittenAnew(text);
        }
    }
    // A deck the look at its lines saw whole without a line opening with BEGIN, every line one the
    // reader takes as it stands and the last one ended, has no BEGIN BULK to search for.
    const bool noBeginLine = order.line > 0 && order.noBeginLine && order.plainLines && EndsWithLineFeed(path);
    for (int32_t pass = 0; pass < 4; ++pass) {
        if (needed[pass]) {
            Txt_SetProgressPart(pass + 1, 4);
            if (!OpenDeck(path)) break;  // the end steps still run for what the earlier passes read
            if (!opened) Db_SetTracking(false, false);
            opened = true;
            if (!announced) Msg_Print(MSGF_WARNING, MSG_READING);
            announced = true;
            if (pass == 0 && !noBeginBulk) {
                // The case control is looked at once, then the deck read again from its start.
                Bulk_ReadCaseControl(order.noBeginLine ? 0 : order.endBeforeBegin);
                Txt_Close();
                if (!OpenDeck(path)) break;
            }
            g_bulkRead.inPart = -1;
            g_bulkRead.partsMet = 0;
            if (!noBeginBulk && (noBeginLine || !SkipToBulk(pass))) {
                noBeginBulk = true;
                Txt_Close();
                --pass;
                continue;
            }
            if (pass == 0) bulkHeader = !noBeginBulk;
            if (pass == 0 && code == PROG_CODE_VYR) {
                if (!ExpandFreeFieldDeck(path, tempPath) || !OpenDeck(path)) break;
                noBeginBulk = true;
            }
            // No card of the element pass moves a node: the checks read positions from one table.
            if (pass == 2) Elem_HoldNodePositions();
            CardLoop(pass, needed);
            Elem_ReleaseNodePositions();
            Txt_Close();
            if (pass == 0 && state.continueRead && RefuseCutDeck(deckPath, bulkHeader, code != PROG_CODE_VYR)) {
                refused = true;
                break;
            }
            if (pass == 0) ReportSkippedCards(&state);
            if (pass == 0) ReportParts();
            if (pass == 0) ReportPastColumns();
            if (pass == 0 && g_bulkRead.unusableIds > 0) {
                char text[BULK_LINE_CHARS + 96];
                std::snprintf(text, sizeof text, "%ld card(s) without an ID or set ID from 1 to %ld: %.60s",
                              1L * g_bulkRead.unusableIds, 1L * ID_MAX, g_bulkRead.firstUnusable.c_str());
                Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
                refused = true;
                break;
            }
            // Systems that cannot be resolved refuse the deck before its grids are written.
            if (pass == 0 && state.continueRead && !Bulk_CheckCsysDefinitions()) {
                Msg_Print(MSGF_ERROR, BULK_MSG_DEFINITION_ERROR, Shell_EntityTypeName(DBT_CSYS));
                refused = true;
                break;
            }
        }
        if (pass == 1 && !Bulk_ResolveCsys(&state.deckCsys1, &state.deckCsys2, &state.continueRead)) {
            Msg_Print(MSGF_ERROR, BULK_MSG_DEFINITION_ERROR, Shell_EntityTypeName(DBT_CSYS));
            break;
        }
        // Every grid is written by now: the element cards look their nodes up by page index, and
        // the positions pass 0 read for pass 1 are let go.
        if (pass == 1) {
            Db_BuildDirectIndex(DBT_NODE);
            std::deque<BulkGridAt>().swap(state.csysCheck.gridAt);
        }
        if (!state.continueRead) break;
        if (pass == 3 && state.edgePressuresDeferred) Bulk_ResolveEdgePressures();
        if (pass == 3 && state.loadCombinations) Bulk_ResolveLoadCombinations();
        if (pass == 3) Bulk_CheckMaterialTables();
    }
    if (refused) {
        Db_SetTracking(true, true);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, "Deck not read: the model is as it was before the import");
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    } else if (opened) {
        Bulk_KeepCaseControl(setsBefore);
        ReportNotKept(&state);
        EndBulkSteps(&state);
        if (state.nNodes > 0 || state.nElements > 0) Nas_DeckChoicesKeep();
    }
    Txt_Close();
    if (tempPath[0]) unlink(tempPath);
    g_bulkRead.state = nullptr;
}

void Nas_ReadBulkSetRangeLimit(int64_t maxIds) { g_rangeLimit = maxIds > 0 ? maxIds : 0; }
int64_t Nas_ReadBulkRangeLimit() { return g_rangeLimit; }
void Nas_ReadBulkSetShapeSolve(bool solve) { g_shapeSolve = solve; }

void Nas_ReadBulkReset() { g_bulkRead = BulkModule{}; }

void Bulk_NoteNotKept(const char* text)
{
    if (g_bulkRead.state != nullptr && text != nullptr) ++g_bulkRead.state->notKept[text];
}

void Bulk_NoteWrittenAnew(const char* text)
{
    if (g_bulkRead.state != nullptr && text != nullptr) ++g_bulkRead.state->writtenAnew[text];
}

int32_t Nas_ReadBulkThicknessMarkCount() { return static_cast<int32_t>(g_bulkRead.thicknessMarks.size()); }

bool Nas_ReadBulkThicknessMark(int32_t i, int32_t* element, int32_t* property, double corner[4])
{
    if (i < 0 || i >= Nas_ReadBulkThicknessMarkCount()) return false;
    const BulkThicknessMark& m = g_bulkRead.thicknessMarks[static_cast<size_t>(i)];
    *element = m.element;
    *property = m.property;
    for (int32_t k = 0; k < 4; ++k) corner[k] = m.corner[k];
    return true;
}

int32_t Nas_ReadBulkShapePropertyCount() { return static_cast<int32_t>(g_bulkRead.shapeProperties.size()); }

int32_t Nas_ReadBulkShapeProperty(int32_t i)
{
    if (i < 0 || i >= Nas_ReadBulkShapePropertyCount()) return 0;
    return g_bulkRead.shapeProperties[static_cast<size_t>(i)];
}
