// Shared between the files of the NASTRAN writer only: string numbers of its messages and the
// small helpers the card writers share (text cleaning, hooks as seen from inside).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "core/analysis_codes.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "interfaces/interfaces_messages.h"
#include "platform/win/win_defs.h"

struct NasWriterHooks;

enum : int32_t {
    NAS_MSG_ZERO_LENGTH = 10334,
    NAS_MSG_DAMPING_STIFFNESS = 10843,
    NAS_MSG_OFFSETS_SKIPPED = 11286,
    NAS_MSG_LAMINATE_ORIENT = 11287,
    NAS_MSG_REBUILD_QUESTION = 28100,
    NAS_MSG_OVERWRITE_QUESTION = 28101,
    NAS_MSG_OPENING_FILE = 28102,
    NAS_MSG_WARP_POINTS = 28103,
    NAS_MSG_LINE_TOO_LONG = 28105,
    NAS_MSG_FIELD_OVERFLOW = 28106,
    NAS_MSG_BAD_REAL = 28107,
    NAS_MSG_NOT_RUN = 28108,
    NAS_MSG_FIELD_UNFORMATTED = 28104,
    NAS_MSG_MISSING_NODE = 28110,
    NAS_MSG_AXISYM_QUESTION = 28111,
    NAS_MSG_AXISYM_NO_MIDSIDE_CONSTRAINTS = 28112,
    NAS_MSG_DYNAMIC_NOT_SET = 28113,
    NAS_MSG_NO_COSMIC_HEAT = 28114,
    NAS_MSG_NO_ESTIMATE = 320,
    NAS_STR_TITLE_WRITE_MODEL = 28120,  // "Write Model To "
};

// Scratch bit lists of the axisymmetric preparation: the quads to split into triangles (the
// main set's list) and the elements to give midside nodes (a set past the writer's other lists).
constexpr int32_t NAS_AXISYM_SPLIT_LIST = SET_MAIN;
constexpr int32_t NAS_AXISYM_CONVERT_LIST = 12;

// Copies in into out (size bytes) with every control character made a blank.
void Nas_CleanText(const char* in, char* out, int32_t size);
bool Nas_SkipComments();
// Whether a COSMIC deck of the model asks PARAM,AUTOSPC by default: as a deck read into it in this
// session asked, else when some grid is reached only by elements that hold no rotations.
bool Nas_CosmicNeedsAutoSpc();
// COSMIC buckling: whether the linear plates of a property go out as CTRIA2/CQUAD2 (homogeneous);
// its PTRIA2 and PQUAD2 (false: write the usual card); the count of plates so written, named once.
struct NasCard;
struct PropertyRecord;
bool Nas_BucklingPlateForm(int32_t propertyId);
bool Nas_WriteBucklingPlateProperty(NasCard* c, const PropertyRecord& p, int32_t pid);
void Nas_NoteBucklingPlate();
void Nas_ReportBucklingPlates();
bool Nas_KzwEdition();
const NasWriterHooks& Nas_Hooks();
inline bool Nas_IsOneOf(int32_t v, std::initializer_list<int32_t> set)
{
    for (int32_t x : set)
        if (x == v) return true;
    return false;
}
// Transient, frequency, response-spectrum, random and nonlinear-transient runs: the analyses whose
// loads are dynamic load cases.
inline bool Nas_DynamicAnalysis(int32_t at)
{
    return at == ATYPE_TRANSIENT || at == ATYPE_FREQUENCY || at == ATYPE_RESPONSE_SPECTRUM || at == ATYPE_RANDOM ||
           at == ATYPE_NL_TRANSIENT;
}
// The deck was damaged or cut short: it must not be handed to a solver.
bool Nas_DeckComplete();
// Before the deck is closed: whether the deck would solve another model than this one (no element
// the dialect takes, a load on geometry not expanded), so that it is discarded rather than kept. A
// deck cut short by a cancelled dialog or holding named omissions is kept, marked incomplete.
bool Nas_DeckUnfit();
// The set's loads on geometry expanded afresh onto the mesh for the deck; one that cannot be
// expanded (named by the expansion) keeps the deck from being kept.
void Nas_ExpandLoadSet(int32_t setId);
// The writer block's line giving the count of the lines written ("$   Lines      : 412"): a
// comment to every solver. Written as 0 where it stands (or "-" onto a file that cannot be returned
// to, a FIFO) and put back once the deck is written to its end; the reader refuses a deck of ours
// that holds fewer.
constexpr const char* NAS_LINES_TEXT = "$   Lines      : ";
// Puts the count of the lines written into the block's line for it, once the deck's last line is
// written; nothing where the block gave none or the write has failed.
void Nas_WriteLineCount();

// Opens path (new or appended) as the deck of the running export and notes it in the writer
// state: the deck path, the output path (the deck's without its extension), and advancedPath
// cleared. False, reported, when the file cannot be opened.
bool Nas_OpenDeck(const char* path, bool append);

// A bulk card composed field by field and written as logical lines of eight data fields, each
// with its field-group break after the fourth field and, when another line follows, a label pair
// (label prefix given) or a continuation pair (no prefix). Trailing blank fields of the last line
// are left out. Used by the material, property and load card writers.
constexpr int32_t NAS_CARD_FIELD_CHARS = 20;
constexpr int32_t NAS_CARD_LINES = 12;  // lines with their own break and label; later ones use pairs
struct NasCardField {
    char text[NAS_CARD_FIELD_CHARS];
};
// Lays out data fields as the lines of one card and writes them: line k breaks in its middle with
// breaks[k] and, when another line follows, ends with the label labels[k] or (null) a pair. Lines
// from `lineCount` on use an empty break and pairs.
void Nas_WriteCardFields(const char* name, int32_t id, const NasCardField* field, int32_t count,
                         const char* const* breaks, const char* const* labels, int32_t lineCount);
struct NasCard {
    const char* name;
    int32_t entityType;
    int32_t id;
    int32_t count;
    std::vector<NasCardField> field;          // grows with the card (tables)
    const char* breakPrefix[NAS_CARD_LINES];  // prefix of the break inside line k
    const char* labelPrefix[NAS_CARD_LINES];  // label that ends line k; null: a continuation pair
};
void NasCard_Begin(NasCard* c, const char* name, int32_t entityType, int32_t id);
// Sets how line `line` breaks in its middle and how it continues to the next line.
void NasCard_Line(NasCard* c, int32_t line, const char* breakPrefix, const char* labelPrefix);
void NasCard_Text(NasCard* c, const char* text);
void NasCard_Blank(NasCard* c, int32_t n = 1);
void NasCard_Int(NasCard* c, int64_t v);   // always written, 0 as "0"
void NasCard_Opt(NasCard* c, int64_t v);   // 0 gives the blank field
void NasCard_Real(NasCard* c, double v);   // always written
void NasCard_RealZ(NasCard* c, double v);  // blank when exactly zero
// Values a load in a local system reaches the solver by (FORCE, MOMENT, SPCD, CORD2R/C/S): in small
// fields the text of the most digits the field holds (".005538", "-5.538-3"), Nas_ExactReal from
// the ring. NasCard_BeginExactReals puts the card that follows in large fields when small ones
// would not carry each of its n values to 1e-7 of its size and the dialect has large fields; it
// says whether it did, for NasCard_EndExactReals to turn them back.
void NasCard_ExactReal(NasCard* c, double v);
const char* Nas_ExactReal(double v, int32_t entityType, int32_t id);
bool NasCard_BeginExactReals(const double* v, int32_t n);
void NasCard_EndExactReals(bool widened);
void NasCard_PadLine(NasCard* c);          // blank fields up to the end of the current line
void NasCard_Write(const NasCard* c);
// The cards NasCard_Write has written so far, and the SPCD cards among them.
struct NasCardTally {
    long cards = 0, spcd = 0;
};
NasCardTally NasCard_Tally();
// Message string numbers of the material, property and load card writers.
enum : int32_t {
    NAS_MSG_MATL_CONFLICT = 28130,
    NAS_MSG_MATL_AS_ISO = 28131,
    NAS_MSG_MATL_TO_ANISO = 28132,
    NAS_MSG_MATL_TO_ORTHO = 28133,
    NAS_MSG_STRAIN_LIMITS = 28134,
    NAS_MSG_THERMAL_UNSUPPORTED = 28135,
    NAS_MSG_CP_AS_CAPACITANCE = 28136,
    NAS_MSG_NONLINEAR_UNSUPPORTED = 28137,
    NAS_MSG_CABLE_TENSION = 28138,
    NAS_MSG_TUBE_SKIPPED = 28139,
    NAS_MSG_DAMPING_UNSUPPORTED = 28140,
    NAS_MSG_PLANE_STRAIN_MATL = 28141,
    NAS_MSG_BEAM_SHEAR_B = 28142,
    NAS_MSG_MISSING_MATERIAL = 28143,
    NAS_MSG_LOAD_NOT_FINITE = 28144,
    NAS_MSG_MATL_FUNC_NOT_TEMP = 28146,
    NAS_MSG_MATL_FUNC_TYPE = 28147,
    NAS_MSG_MATL_FUNC_UNSUPPORTED = 28148,
    NAS_MSG_FUNC_SHARED = 28149,
    NAS_MSG_CREEP_UNSUPPORTED = 28150,
    NAS_MSG_MATRIX_RECOVERY = 10775,
    NAS_MSG_PHASE_ON_ELEMENT = 10726,
    NAS_MSG_ROT_ACCEL_UNSUPPORTED = 10347,
    NAS_MSG_ROTATION_NOT_PARALLEL = 10596,
    NAS_MSG_SPCD_DYNAMIC = 13500,
    NAS_MSG_SPCD_FREE_DOF = 10376,
    NAS_MSG_ELEM_TEMP_UNSUPPORTED = 10090,
    NAS_MSG_FUNC_NOT_TIME = 10656,
    NAS_MSG_FUNC_NOT_TEMP = 10655,
    NAS_MSG_FUNC_NOT_FREQ = 10766,
    NAS_MSG_FUNC_NOT_DAMPING = 10728,
    NAS_MSG_FUNC_NOT_PSD = 10833,
    NAS_MSG_NL_BAD_METHOD = 10719,
    NAS_MSG_DESIGN_MIXED_ORDERS = 11092,
    NAS_MSG_DELETE_PLOT_ELEMENTS = 15100,
    NAS_MSG_SURFACE_CONFLICT = 10650,
    NAS_MSG_CAVITY_CONFLICT = 10638,
    NAS_MSG_FORCED_COEF = 10652,
    NAS_MSG_STEADY_FUNCTION = 10642,
    NAS_MSG_STEADY_TIME_VARYING = 10640,
    NAS_MSG_ONLY_TIME_VARYING = 10641,
    NAS_MSG_HEAT_RAMP = 10678,
    NAS_MSG_NO_TIME_DEPENDENCE = 10654,
    NAS_MSG_TUBE_UNMATCHED = 10899,
    NAS_MSG_TUBE_AREA = 10921,
    NAS_MSG_NO_SIGMA = 28151,
    NAS_STR_FACTOR_TITLE = 28152,  // "Factor to Disable Forced Convection"
    NAS_STR_FACTOR_LABEL = 28153,
    NAS_MSG_PSD_LINE_UNREAD = 28154,  // "Factor"
};

// The material-use table of one deck: how the property pass wants each non-isotropic material
// written (written type, message code 0..6, seen flag); a material without an entry reads as zero.
void Nas_MaterialUse(int32_t materialId, int32_t* writtenType, int32_t* messageCode, int32_t* seen);
void Nas_SetMaterialUse(int32_t materialId, int32_t writtenType, int32_t messageCode, int32_t seen);
// The case control's temperature SIDs of load sets live for one export.
void Nas_ClearTemperatureSids();
// The cases of one export and the freedoms its static load sets move (Nas_WriteNodalLoads notes
// them as it writes their SPCD cards, a held 0 included): the solver applies an SPCD only on a
// freedom the case's SPC set holds.
void Nas_ClearCaseSets();
// Whether the dialect writes corner output of plate stresses, strains and forces.
inline bool Nas_DialectWritesCorner(int32_t code) { return code != PROG_ZYT_NASTRAN && code != PROG_COSMIC_NASTRAN; }
// The output choices the dialect cannot write, each named as lost when asked for: corner output
// (cornerAsked) and, in the COSMIC dialect, a post-processing file, whose requests then go to the
// listing or the punch file alone (s->outputDest changed to that).
void Nas_NameUnwritableOutput(bool cornerAsked);
// A case the case control wrote: subcase 0 is the master case, whose sets a subcase that leaves
// its own blank takes; 0 for a set the case does not select.
void Nas_NoteCaseSets(int32_t subcase, int32_t loadSet, int32_t spcSet);
// A structural deck whose cases select no constraint set (constraintSet 0), or with loadsWanted no
// load set, where the model holds such sets (a set of analysis-set cards is none) solves another
// model than the user's: named with the count of sets it holds.
void Nas_NameUnselectedSets(int32_t constraintSet, int32_t loadSet, bool loadsWanted);
// The freedoms (node -> bits of components 1-6) that the load sets of the cases selecting spcSet
// move; *casesHeldStill counts the cases of that set whose load set leaves one of them unmoved
// (there the SPC entry holds it at 0).
std::map<int32_t, uint8_t> Nas_EnforcedFreedomsOfSpcSet(int32_t spcSet, int32_t* casesHeldStill);
// Each load set whose enforced motions go in a case without an SPC set, named as lost.
void Nas_NameEnforcedWithoutSpcSet();

// The node IDs the grid pass walked (bit id of word id / 64), handed to the element pass, which
// checks every element's nodes against them: taken only while the nodes are as the grid pass saw
// them (their change count unchanged), else the element pass reads the node pages itself.
void Nas_KeepGridIds(std::vector<uint64_t>&& bits, uint64_t nodeStamp);

// The one registry of table IDs written in the deck (functions and invented tables).
bool Nas_TableWritten(int32_t id);
void Nas_MarkTableWritten(int32_t id);
// A table ID that no function of the model and no table of the deck uses.
int32_t Nas_FreeTableId();
