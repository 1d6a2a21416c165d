// Internals of the ANSYS deck writer shared by its files: message numbers, the real formatter of
// the cards, the hooks and small record readers.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "core/records/function_record.h"
#include "core/records/node_record.h"

#include "core/msg/msg_common.h"
#include "interfaces/ansys/ansys_writer.h"
#include "interfaces/interfaces_messages.h"

enum : int32_t {
    ANS_MSG_OUTPUT_CSYS_INVALID = 10079,
    ANS_MSG_ID_RANGE = 10080,
    ANS_MSG_MASS_NOT_GLOBAL = 10081,
    ANS_MSG_TYPE_LIMIT = 10083,
    ANS_MSG_INVALID_RELEASES = 10084,
    ANS_MSG_SKIP_I12 = 10111,
    ANS_MSG_MASS_OFFSETS = 10114,
    ANS_MSG_MASS_PRODUCTS = 10116,
    ANS_MSG_DOF_SPRING = 10141,
    ANS_MSG_STIFFNESS_APART = 10258,
    ANS_MSG_MATERIAL_AXES = 10259,
    ANS_MSG_SOLID_AXES_INVALID = 10367,
    ANS_MSG_GAP_TENSION = 10369,
    ANS_MSG_GAP_FRICTION = 10370,
    ANS_MSG_RENUMBERING = 10396,
    ANS_MSG_DYNAMIC_NOT_SET = 10724,
    ANS_MSG_REVISION4_TYPES = 10812,
    ANS_MSG_DYNAMIC_MISMATCH = 10813,
    ANS_MSG_HYPER_PARABOLIC = 10824,
    ANS_MSG_PLATE_OFFSETS = 10942,
    ANS_MSG_LAMINATE_MIDSIDE = 10894,
    ANS_MSG_TAPER_SHEAR = 11097,
    ANS_MSG_TAPER_NSM = 11098,
    ANS_MSG_BAD_COORDINATE = 10932,
    ANS_MSG_ELEMENT_SKIPPED = 10933,
    ANS_MSG_PROPERTY_UNREADABLE = 10934,
    ANS_MSG_BEAM_AXIS = 28161,
    ANS_MSG_LAMINATE_THICKNESS = 10941,
    ANS_MSG_SET_TRANSLATED = 10085,
    ANS_MSG_ZERO_DISPLACEMENT = 10086,
    ANS_MSG_ANISOTROPIC = 10247,
    ANS_MSG_RIGID_DOF_LOST = 10416,
    // "%s %ld invalid. It references %s %ld and %s %ld which have different output coordinate
    // systems." (a rigid element a coupled set would tie in unlike directions)
    ANS_MSG_MIXED_CSYS = 10476,
    ANS_MSG_PERMANENT_CONSTRAINTS = 10454,
    ANS_MSG_REFERENCE_LOST = 10470,
    ANS_MSG_CE_CHANGED = 10604,
    ANS_MSG_RADIATION = 10614,
    ANS_MSG_NOT_TEMPERATURE = 10615,
    ANS_MSG_INTERPOLATION_DOFS = 10778,
    ANS_MSG_INTERPOLATION_V4 = 10856,
    ANS_MSG_MULTIPLE_FUNCTIONS_ELEMENT = 10816,
    ANS_MSG_NO_LOAD_SETS = 10825,
    ANS_MSG_NOT_FINITE = 28206,
    ANS_MSG_YIELD_FUNCTION = 28207,
    ANS_MSG_PLASTIC_STRAIN = 28208,
    ANS_MSG_MISSING_FUNCTION = 28209,
    ANS_MSG_RIGID_NO_NODES = 28210,
    ANS_MSG_PSD_NO_POINTS = 28211,
    ANS_MSG_NO_TIME_STEP = 28212,
    ANS_MSG_CONTACT_TYPES_FULL = 28213,
    ANS_MSG_NO_WEIGHTS = 28214,
    ANS_ASK_CERIG = 15065,
    ANS_ASK_MORE_SETS = 15015,
    ANS_ASK_LINEAR_SOLID = 15048,
    ANS_ASK_RENUMBER4 = 15058,
    ANS_ASK_RENUMBER5 = 15081,
    ANS_ASK_TETRA92 = 15131,
    ANS_ASK_LAMINATE99 = 15132,
    ANS_STR_SELECT_ONE = STR_SELECT_ONE_TO_TRANSLATE,
    ANS_STR_SELECT_MANY = STR_SELECT_MANY_TO_TRANSLATE,
};

// Element formulation option bits.
enum : int32_t {
    ANS_FORM_STANDARD = 0x10000,
    ANS_FORM_REDUCED = 0x20000,
    ANS_FORM_INCOMPATIBLE = 0x40000,
    ANS_FORM_SIX_DOF = 0x80000,
    ANS_FORM_HYBRID = 0x100000,
    ANS_FORM_MODIFIED = 0x200000,
    ANS_FORM_TWIST = 0x400000,
};

const AnsWriterHooks& Ans_WriterHooks();
// A real of a card: width 12, 7 significant digits, from the statement's ring.
const char* Ans_Real(double v);
// The digit count Txt_FormatReal takes for 7 significant digits of v: it counts them from the ones
// place, so a value below 1 in size asks one more.
int32_t Ans_RealDigits(double v);
void Ans_SetRevisionLimits(AnsysWriterState* s);
// Records by ID from the main set; false when missing.
bool Ans_ReadElement(int32_t id, ElementRecord* e);
bool Ans_ReadProperty(int32_t id, PropertyRecord* p);
bool Ans_ReadNodeAt(int32_t id, double xyz[3]);
// The constraint sets the load steps of the deck being written hold, forgotten at its start.
void Ans_ForgetConstraintSetsWritten();
const std::set<int32_t>& Ans_ConstraintSetsWritten();
// What the F or D cards of one nodal load carry at node n (the load's node): v, its vector in the
// system the deck gives the node (the record's flags applied in the record's own system), and
// active, the axes of that system the load acts along. With refuseZero (an enforced motion) an
// active component of 0 refuses the load with its message, as the deck would hold it at 0 the way
// a constraint does: false then.
struct LoadRecord;
bool Ans_NodalLoadComponents(const LoadRecord& r, const NodeRecord& n, bool refuseZero, double v[3], bool active[3]);
// The element count the last element pass wrote.
int32_t Ans_WrittenElementCount();
// Whether the element writer of this deck left the element out (its loads go with it).
bool Ans_ElementLeftOut(int32_t elementId);
void Ans_ClearRealTables();
// Nodes the node writer wrote: elements on any other node are left out. Cleared with nodesKnown
// set when the node writer starts, and clear after the deck (the element pass alone then asks
// the model whether a node exists).
void Ans_MarkNodeWritten(int32_t nodeId);
// The system a node's nodal values are in in the deck: its output system (after the pre-pass's
// override), or 0 where the deck does not carry that system (a number the deck keeps for its own
// systems, above its range, or no such system).
int32_t Ans_NodeDeckCsys(int32_t nodeId, const NodeRecord& n);
void Ans_ClearNodeMarks(bool nodesKnown);
// The nodes with a permanent constraint, in ID order, as the node writer found them on its walk
// (every node record, written or not); null when the node writer has not run in this deck.
void Ans_NotePermanentlyConstrainedNode(int32_t nodeId);
// Whether any of the six DOF flags is set.
inline bool Ans_AnyDof(const uint8_t dof[6])
{
    for (int32_t k = 0; k < 6; ++k)
        if (dof[k]) return true;
    return false;
}
const std::vector<int32_t>* Ans_PermanentlyConstrainedNodesSeen();
// The property as read once in this deck (with its material kind); null when it cannot be read.
const PropertyRecord* Ans_CachedProperty(int32_t id);
// The failure theory the pre-pass gave a ply material (3 Tsai-Wu, 4 maximum strain, else 0) and
// its copies' material numbers for the theories none, Tsai-Wu and maximum strain (0: no copy).
int32_t Ans_PlyMaterialTheory(int32_t materialId);
void Ans_PlyMaterialCopies(int32_t materialId, int32_t copies[3]);
// Whether the load-step writers may show their selection dialogs (Ans_SetStepDialogs).
bool Ans_StepDialogs();
// The lowest property ID above lastExtraReal that no property has; it becomes lastExtraReal.
int32_t Ans_NextFreeReal();
// The pre-pass's entry of a contact-pair element: its target and contact segments, property and
// real-constant number; false when the element is no pair the pre-pass took.
bool Ans_ContactPairOf(int32_t elementId, int32_t* target, int32_t* contact, int32_t* property, int32_t* real);
// The contact-pair elements the pre-pass found, lowest ID first.
std::vector<int32_t> Ans_ContactPairIds();
// The points of a function in ID order, as stored (none for function 0 or a missing one).
std::vector<FunctionPointRecord> Ans_FunctionPoints(int32_t function);
// "FINISH" and "/SOLU" when the deck is still in the preprocessor, which it then leaves.
void Ans_LeavePrep7();
