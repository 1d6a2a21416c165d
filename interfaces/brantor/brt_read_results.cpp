// The Brantor results reader: the ELELOADS header, the case loop (questions, case choice, skipped
// cases, ENDCASE) and the table of block names with their handlers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "interfaces/brantor/brantor.h"
#include "interfaces/brantor/brantor_results.h"
#include "interfaces/brantor/brt_messages.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "platform/win/win_defs.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_store.h"

namespace {

constexpr int32_t BRT_MSG_ASK_BEGIN = 15023;       // "OK to Begin Reading File %s ?"
constexpr int32_t BRT_MSG_ASK_ALL = 15071;         // "OK to Read all Output Sets?"
constexpr int32_t BRT_STR_CHOOSE_SETS = 21015;     // " - Choose Output Sets or Eigenvectors to Read"
constexpr int32_t BRT_MSG_CREATING = 10157;        // "Creating %s %ld..."
constexpr int32_t BRT_MSG_APPLIED = 10158;         // "Reading APPLIED FORCES, Case %ld."
constexpr int32_t BRT_MSG_EQCHECK = 10159;         // "Reading EQUILIBRIUM CHECK FORCES, Case %ld."
constexpr int32_t BRT_MSG_DISPLACEMENTS = 10160;   // "Reading DISPLACEMENTS, Case %ld."
constexpr int32_t BRT_MSG_BAD_DECRDN = 10161;      // "Invalid DECRDN Format %c."
constexpr int32_t BRT_MSG_FORCES = 10162;          // "Reading %s %s FORCES, Case %ld"
constexpr int32_t BRT_MSG_BEAM_NODAL = 10163;      // "Reading BEAM FORCES (Nodal CSys), Case %ld."
constexpr int32_t BRT_MSG_STRESSES = 10164;        // "Reading %s %s STRESSES, Case %ld."
constexpr int32_t BRT_MSG_CORNER_FORCES = 10165;   // "Reading %s %s CORNER FORCES, Case %ld."
constexpr int32_t BRT_MSG_NO_OUTPUT = 10166;       // "No Output Data Found in File %s."
constexpr int32_t BRT_MSG_SKIPPING_CASE = 10187;   // "Skipping Output from Case %ld..."
constexpr int32_t BRT_MSG_STRAINS = 10688;         // "File contains Strain Output. ..."
constexpr int32_t BRT_MSG_SURFACE = 10690;         // "Surface/Corner stresses not supported for solids. ..."
constexpr int32_t BRT_MSG_NOT_IN_MODEL = 12402;    // "Results of %s(s) not in the model stored by ID only, first %ld."
constexpr int32_t BRT_STR_RESULTS_FILTER = 12442;  // "Brantor Results (*.4*)|*.4*|"
constexpr int32_t BRT_OUTPUT_PROGRAM = 6;          // the output store's code of the Brantor program

// Values of one read that the block handlers share, since the handlers take no arguments from the
// case loop. Brt_ReadResults clears them and fills them from the header; the case loop then moves
// caseIndex and outputSet on from case to case.
struct BrtResultsState {
    int32_t analysisType;
    // Number of the last case begun or skipped, so the next one is caseIndex + 1. In a modes file
    // the displacement block overwrites it with the mode number found in the file.
    int32_t caseIndex;
    // The set that receives the values of the current case; 0 until the first case has been
    // created.
    int32_t outputSet;
    uint8_t readAll;
    // 1 when ID fields are five columns wide instead of four; BrtSplit picks its layout by this.
    uint8_t wide;
    // From the header: 1 makes the triangle blocks stresses, any other value makes them forces.
    // quadKind does the same for quads.
    int32_t triangleKind;
    int32_t quadKind;
    bool reportedMissing;  // the current block reported an element not in the model
};
BrtResultsState g_brtRes;

// Moves to the next line of the file. The buffer is emptied before the read and again at the end
// of the file, so no caller can take the previous line for a new one. atEnd stays set and makes
// Brt_IsBlockEnd true from then on.
bool BrtNextLine()
{
    BrtReadState& s = g_BrtRead;
    s.line[0] = '\0';
    Txt_ReadLine(s.line);
    if (!Txt_LineWasRead()) {
        s.line[0] = '\0';
        s.atEnd = 1;
        return false;
    }
    return true;
}

// The next data line of a block; false at its -99 line or the end of the file.
bool BrtNextDataLine()
{
    // The -99 line is consumed here, so a handler that runs until false leaves the reader just
    // past its block. A handler that returns earlier leaves the rest of its block to the case
    // loop, which passes over lines that match no block name.
    if (!BrtNextLine()) return false;
    return !Brt_IsBlockEnd(g_BrtRead.line);
}

// Cuts the current line into fields with the narrow or the wide layout. Callers give both lists
// with the same number of fields, so a field index means the same in either form. forceWide takes
// the wide list whatever the header says. Widths beyond the 17th are dropped.
void BrtSplit(std::initializer_list<int32_t> narrow, std::initializer_list<int32_t> wide, bool forceWide = false)
{
    const auto& w = g_brtRes.wide || forceWide ? wide : narrow;
    int32_t widths[17] = {};
    int32_t n = 0;
    for (int32_t v : w)
        if (n < 17) widths[n++] = v;
    Brt_SetFieldLayoutArray(widths, n);
    Brt_SplitFields();
}

// Warns about an element that the model lacks, at most once per block: the case loop clears the
// flag before it calls a handler, so the message names the first such element of that block.
void BrtReportMissingElement(int32_t id)
{
    if (g_brtRes.reportedMissing) return;
    g_brtRes.reportedMissing = true;
    Msg_Print(MSGF_WARNING, BRT_MSG_NOT_IN_MODEL, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id));
}

// Stores count values for one node or element, values[k] going to vector sets[k]. A failure clears
// g_BrtRead.ok, which stays cleared: the handler returns, the case loop stops and Brt_ReadResults
// returns false.
bool BrtPut(int32_t count, int32_t id, const int32_t* sets, const double* values)
{
    if (!Out_PutEntityValues(count, id, sets, values)) g_BrtRead.ok = 0;
    return g_BrtRead.ok != 0;
}

// Fills sets[k] with the data set of vector ids[k] in the current output set. The order of ids
// therefore fixes the order in which a handler must lay out its values for BrtPut. The handlers
// pass type 1 for displacements, 3 for forces and 4 for stresses.
void BrtVectors(const int32_t* ids, const char* const* titles, int32_t n, int32_t type, int32_t* sets)
{
    for (int32_t k = 0; k < n; ++k) sets[k] = Out_FindOrCreateVector(g_brtRes.outputSet, ids[k], type, titles[k]);
}

// Turns a vector given in the node's own output system into global components, in place. A node
// that is not in the model, or has no output system above 0, keeps its values as read.
void BrtToGlobal(int32_t node, double v[3])
{
    NodeRecord n;
    if (Db_Read(node, &n) && n.outCsys > 0) Csys_NodeVectorToGlobal(n.outCsys, node, v);
}

// Reads the applied loads or the equilibrium check forces, which differ only in vector IDs, titles
// and message. A line holds the node ID in 6 columns and then six values of 11 columns: three
// forces and three moments.
void BrtReadNodalForceBlock(bool applied)
{
    static const int32_t A_IDS[6] = {42, 43, 44, 46, 47, 48}, E_IDS[6] = {52, 53, 54, 56, 57, 58};
    static const char* const A_T[6] = {"T1 Applied Load", "T2 Applied Load", "T3 Applied Load",
                                       "R1 Applied Load", "R2 Applied Load", "R3 Applied Load"};
    static const char* const E_T[6] = {"T1 Eq Check Force", "T2 Eq Check Force", "T3 Eq Check Force",
                                       "R1 Eq Check Force", "R2 Eq Check Force", "R3 Eq Check Force"};
    int32_t sets[6];
    BrtVectors(applied ? A_IDS : E_IDS, applied ? A_T : E_T, 6, 3, sets);
    Msg_Print(MSGF_WARNING, applied ? BRT_MSG_APPLIED : BRT_MSG_EQCHECK, static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        Brt_SetFieldLayout(6, 11, 11, 11, 11, 11, 11);
        Brt_SplitFields();
        const int32_t node = Brt_IntField(0, 0);
        if (Id_IsNone(node)) continue;
        double v[6];
        for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(1 + k, 0.0);
        // Forces and moments are two separate vectors of three components, so each half is turned
        // on its own.
        BrtToGlobal(node, v);
        BrtToGlobal(node, v + 3);
        if (!BrtPut(6, node, sets, v)) return;
    }
}

// Reads a sub-header and then the displacement lines. Translations and rotations of a node come on
// separate lines, told apart by a group digit, and each line is stored as three values.
void BrtReadDisplacementBlock()
{
    static const int32_t IDS[6] = {2, 3, 4, 6, 7, 8};
    static const char* const T[6] = {"T1 Translation", "T2 Translation", "T3 Translation",
                                     "R1 Rotation",    "R2 Rotation",    "R3 Rotation"};
    if (!BrtNextDataLine()) return;  // the sub-header
    if (g_brtRes.analysisType == ATYPE_MODES) {
        Brt_SetFieldLayout(3, 17);
        Brt_SplitFields();
        // The file's own mode number replaces the running count. Later messages, the name of the
        // next set and the choice of wanted cases all go on from this number.
        g_brtRes.caseIndex = Brt_IntField(0, 0);
        const double frequency = Brt_RealField(1, 0.0);
        char title[80];
        std::snprintf(title, sizeof title, "Mode %ld %s Hz", static_cast<long>(g_brtRes.caseIndex),
                      Txt_FormatRealFirst(frequency, 10, 7, true));
        // Cuts the title to 25 characters. A shorter title already ends before this position and
        // is unchanged.
        title[25] = '\0';
        // The set was created with the value 0.0 and a provisional name, because the frequency is
        // known only once this sub-header has been read.
        if (!Out_UpdateSet(g_brtRes.outputSet, frequency, title)) {
            g_BrtRead.ok = 0;
            return;
        }
    }
    int32_t sets[6];
    BrtVectors(IDS, T, 6, 1, sets);
    Msg_Print(MSGF_WARNING, BRT_MSG_DISPLACEMENTS, static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        Brt_SetFieldLayout(2, 9, 1, 20, 20, 20);
        Brt_SplitFields();
        const int32_t node = Brt_IntField(1, 0);
        // Tested before the format letter, so that a line without a node ID is passed over and not
        // reported as a bad format.
        if (node <= 0) continue;
        // The letter is taken from the raw line, because field 0 covers the first two columns
        // together.
        const char code = g_BrtRead.line[1];
        if (code != 'K') {
            Msg_Print(MSGF_ERROR, BRT_MSG_BAD_DECRDN, code != '\0' ? code : ' ');
            return;
        }
        const int32_t group = Brt_IntField(2, 0);
        // Group 1 holds translations and group 4 rotations; lines of other groups are ignored.
        // Group 4 goes to sets + 3, the three rotation vectors.
        if (group != 1 && group != 4) continue;
        double v[3] = {Brt_RealField(3, 0.0), Brt_RealField(4, 0.0), Brt_RealField(5, 0.0)};
        BrtToGlobal(node, v);
        if (!BrtPut(3, node, group == 1 ? sets : sets + 3, v)) return;
    }
}

// Reads beam end forces, two lines of five values per element with an optional third line. IDS
// follows the order of the file: v[0] is the axial force at end B, v[1] to v[4] are end A shears
// and moments, v[5] is the torque at end B, v[6] to v[9] are end B shears and moments, and v[10]
// and v[11] are the axial force and torque at end A.
void BrtReadBeamLoadBlock()
{
    static const int32_t IDS[12] = {3023, 3018, 3019, 3014, 3015, 3025, 3020, 3021, 3016, 3017, 3022, 3024};
    static const char* const T[12] = {"Beam End B Axial Force",  "Beam End A Shear2 Force", "Beam End A Shear3 Force",
                                      "Beam End A Moment2",      "Beam End A Moment3",      "Beam End B Torque",
                                      "Beam End B Shear2 Force", "Beam End B Shear3 Force", "Beam End B Moment2",
                                      "Beam End B Moment3",      "Beam End A Axial Force",  "Beam End A Torque"};
    int32_t sets[12];
    BrtVectors(IDS, T, 12, 3, sets);
    Msg_Print(MSGF_WARNING, BRT_MSG_FORCES, "BEAM", Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        double v[12];
        BrtSplit({4, 4, 12, 13, 13, 13, 13}, {5, 5, 12, 13, 13, 13, 13});
        const int32_t element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 5; ++k) v[k] = Brt_RealField(2 + k, 0.0);
        // A block that ends between the two lines drops the incomplete element; nothing of it has
        // been stored yet.
        if (!BrtNextDataLine()) return;
        BrtSplit({4, 4, 12, 13, 13, 13, 13}, {5, 5, 12, 13, 13, 13, 13});
        for (int32_t k = 0; k < 5; ++k) v[5 + k] = Brt_RealField(2 + k, 0.0);
        // Without a third line, end A gets the end B axial force and torque with opposite sign:
        // 100 at end B gives -100 at end A.
        v[10] = -v[0];
        v[11] = -v[5];
        // -880 in the element column of the second line announces a third line, which holds the
        // end A axial force and torque and replaces the values derived above.
        if (Brt_IntField(0, 0) == -880) {
            if (!BrtNextDataLine()) return;
            BrtSplit({4, 4, 12, 13, 13, 13, 13}, {5, 5, 12, 13, 13, 13, 13});
            v[10] = Brt_RealField(2, 0.0);
            v[11] = Brt_RealField(3, 0.0);
        }
        // The ID is tested after the last line of the element has been read, so an invalid ID does
        // not put the pairing of lines out of step.
        if (Id_IsValid(element) && !BrtPut(12, element, sets, v)) return;
    }
}

// Reads the beam forces in nodal directions: one line of six values for end A, then one for end B.
// The vector IDs run from 3051 to 3062 in that order; k = 7, for example, is 3058, "Beam End B X2
// Force".
void BrtReadBeamNodalForceBlock()
{
    int32_t sets[12];
    const char* const kind[6] = {"X1 Force", "X2 Force", "X3 Force", "X1 Moment", "X2 Moment", "X3 Moment"};
    for (int32_t k = 0; k < 12; ++k) {
        char title[40];
        std::snprintf(title, sizeof title, "Beam End %c %s", k < 6 ? 'A' : 'B', kind[k % 6]);
        sets[k] = Out_FindOrCreateVector(g_brtRes.outputSet, 3051 + k, 3, title);
    }
    Msg_Print(MSGF_WARNING, BRT_MSG_BEAM_NODAL, static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        double v[12];
        BrtSplit({4, 4, 11, 11, 11, 11, 11, 11}, {5, 5, 11, 11, 11, 11, 11, 11});
        const int32_t element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 6; ++k) v[k] = Brt_RealField(2 + k, 0.0);
        if (!BrtNextDataLine()) return;
        BrtSplit({4, 4, 11, 11, 11, 11, 11, 11}, {5, 5, 11, 11, 11, 11, 11, 11});
        for (int32_t k = 0; k < 6; ++k) v[6 + k] = Brt_RealField(2 + k, 0.0);
        if (Id_IsValid(element) && !BrtPut(12, element, sets, v)) return;
    }
}

// Combines axial, bending and torsional stress at one beam end. A round section takes the
// resultant of the two bending stresses, any other section the sum of their magnitudes. With a =
// 10, b2 = 3, b3 = 4 and t = 0, round gives 15, 5 and shear 7.5; otherwise the results are 17, 3
// and 8.5. The shear uses whichever extreme has the larger square, so that compression counts like
// tension.
void BrtCombined(bool round, double a, double b2, double b3, double t, double* maxC, double* minC, double* shr)
{
    const double bend = round ? std::sqrt(b2 * b2 + b3 * b3) : std::fabs(b2) + std::fabs(b3);
    *maxC = a + bend;
    *minC = a - bend;
    *shr = std::sqrt(std::fmax(*maxC * *maxC, *minC * *minC) / 4.0 + t * t);
}

// Reads beam stresses and adds the combined ones. v[0] to v[7] come from the first line and v[8]
// to v[15] from the second; v[16] and v[17] are the axial and torsional stress at end A; v[18] to
// v[23] are computed here. IDS and T keep this order.
void BrtReadBeamStressBlock()
{
    static const int32_t IDS[24] = {3176, 3171, 3172, 3173, 3174, 3139, 3140, 3141, 3181, 3177, 3178, 3179,
                                    3180, 3151, 3152, 3153, 3170, 3175, 3164, 3165, 3166, 3167, 3202, 3203};
    static const char* const T[24] = {
        "Beam End B Axial Stress",   "Beam End A Shear2 Stress",  "Beam End A Shear3 Stress",
        "Beam End A Bend2 Stress",   "Beam End A Bend3 Stress",   "Beam End A Loc 1 Stress",
        "Beam End A Loc 2 Stress",   "Beam End A Loc 3 Stress",   "Beam End B Tors Stress",
        "Beam End B Shear2 Stress",  "Beam End B Shear3 Stress",  "Beam End B Bend2 Stress",
        "Beam End B Bend3 Stress",   "Beam End B Loc 1 Stress",   "Beam End B Loc 2 Stress",
        "Beam End B Loc 3 Stress",   "Beam End A Axial Stress",   "Beam End A Tors Stress",
        "Beam End A MaxComb Stress", "Beam End A MinComb Stress", "Beam End B MaxComb Stress",
        "Beam End B MinComb Stress", "Beam End A CombShr Stress", "Beam End B CombShr Stress"};
    int32_t sets[24];
    BrtVectors(IDS, T, 24, 4, sets);
    Msg_Print(MSGF_WARNING, BRT_MSG_STRESSES, "BEAM", Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        double v[24] = {};
        BrtSplit({4, 4, 12, 13, 13, 13, 13, 13, 13, 13}, {5, 5, 12, 13, 13, 13, 13, 13, 13, 13});
        const int32_t element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 8; ++k) v[k] = Brt_RealField(2 + k, 0.0);
        if (!BrtNextDataLine()) return;
        BrtSplit({4, 4, 12, 13, 13, 13, 13, 13, 13, 13}, {5, 5, 12, 13, 13, 13, 13, 13, 13, 13});
        for (int32_t k = 0; k < 8; ++k) v[8 + k] = Brt_RealField(2 + k, 0.0);
        // Without a third line, end A takes the axial and torsional stress of end B with the same
        // sign, unlike the forces in BrtReadBeamLoadBlock, where the sign turns.
        v[16] = v[0];
        v[17] = v[8];
        // The same -880 mark as in the beam forces: a third line holds the end A values. It has to
        // be read before BrtCombined uses v[16] and v[17].
        if (Brt_IntField(0, 0) == -880) {
            if (!BrtNextDataLine()) return;
            Brt_SetFieldLayout(4, 4, 12, 13);
            Brt_SplitFields();
            v[16] = Brt_RealField(2, 0.0);
            v[17] = Brt_RealField(3, 0.0);
        }
        if (Id_IsNone(element)) continue;
        // An element not in the model has no type: the general formula, reported once per block.
        ElementRecord e;
        bool round = false;
        if (Db_Read(element, &e))
            round = e.elemType == ELEM_TUBE || e.elemType == ELEM_CURVED_BEAM || e.elemType == ELEM_CURVED_TUBE;
        else BrtReportMissingElement(element);
        // End A first, then end B. The results land in slots 18, 19 and 22 for end A and 20, 21
        // and 23 for end B, because the two shear vectors stand last in IDS.
        BrtCombined(round, v[16], v[3], v[4], v[17], &v[18], &v[19], &v[22]);
        BrtCombined(round, v[0], v[11], v[12], v[8], &v[20], &v[21], &v[23]);
        if (!BrtPut(24, element, sets, v)) return;
    }
}

// Reads the forces at plate corners, one line of six values per corner: three lines for a
// triangle, four for a quad. Vectors for four corners are set up in both cases, but a triangle
// stores 18 values and leaves the fourth corner without any.
void BrtReadPlateCornerForceBlock(bool triangle)
{
    int32_t sets[24];
    // Has to be asked before the vectors are created below. If a triangle block has already set
    // them up in this case, a quad block finds them and prints no second message.
    const bool existed = Out_GetVectorDataSet(g_brtRes.outputSet, 100400) != 0;
    const char* const kind[6] = {"X1 Force", "X2 Force", "X3 Force", "X1 Moment", "X2 Moment", "X3 Moment"};
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t k = 0; k < 6; ++k) {
            char title[40];
            std::snprintf(title, sizeof title, "Plate Corner %i %s", c + 1, kind[k]);
            // IDs step by 50000 per corner and by 1 per component: c = 2 and k = 4 give 200404,
            // "Plate Corner 3 X2 Moment".
            sets[6 * c + k] = Out_FindOrCreateVector(g_brtRes.outputSet, 100400 + 50000 * c + k, 3, title);
        }
    if (!existed)
        Msg_Print(MSGF_WARNING, BRT_MSG_CORNER_FORCES, "PLATE", Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(g_brtRes.caseIndex));
    const int32_t corners = triangle ? 3 : 4;
    while (BrtNextDataLine()) {
        double v[24] = {};
        int32_t element = 0;
        for (int32_t c = 0; c < corners; ++c) {
            if (c > 0 && !BrtNextDataLine()) return;
            BrtSplit({6, 4, 11, 11, 11, 11, 11, 11}, {7, 5, 11, 11, 11, 11, 11, 11});
            // The element ID is taken from the line of the first corner; the ID columns of the
            // other corner lines are not used.
            if (c == 0) element = Brt_IntField(0, 0);
            for (int32_t k = 0; k < 6; ++k) v[6 * c + k] = Brt_RealField(2 + k, 0.0);
        }
        if (Id_IsValid(element) && !BrtPut(6 * corners, element, sets, v)) return;
    }
}

// Vector IDs and titles of the plate blocks: whole plate, laminate ply l (+200 l) and plate
// corner c (+50000 (c - 1)), for stress resultants and for stresses.
struct BrtPlateVectors {
    // All lists of this struct share one order, that of the eight values in the file: four from
    // the first line, four from the second. That is why the YZ entry stands last although its ID
    // is not the highest.
    int32_t whole[8];
    const char* wholeTitle[8];
    // Base IDs that are not used as they stand: plies count from 1, so 7406 becomes 7606 for ply 1
    // and 7806 for ply 2.
    int32_t ply[8];
    const char* plyTitle[8];  // %i: the ply
    int32_t corner[8];
    const char* cornerTitle[8];  // %i: the corner
};
const BrtPlateVectors BRT_PLATE_FORCES = {
    {7206, 7207, 7208, 7209, 7211, 7212, 7213, 7210},
    {"Plate X Force", "Plate Y Force", "Plate XY Force", "Plate XZ Force", "Plate X Moment", "Plate Y Moment",
     "Plate XY Moment", "Plate YZ Force"},
    {7406, 7407, 7408, 7409, 7411, 7412, 7413, 7410},
    {"Lam %i X Force", "Lam %i Y Force", "Lam %i XY Force", "Lam %i XZ Force", "Lam %i X Moment", "Lam %i Y Moment",
     "Lam %i XY Moment", "Lam %i YZ Force"},
    {100406, 100407, 100408, 100409, 100411, 100412, 100413, 100410},
    {"PltC%i X Force", "PltC%i Y Force", "PltC%i XY Force", "PltC%i XZ Force", "PltC%i X Moment", "PltC%i Y Moment",
     "PltC%i XY Moment", "PltC%i YZ Force"},
};
const BrtPlateVectors BRT_PLATE_STRESSES = {
    {7020, 7021, 7023, 7225, 7420, 7421, 7423, 7224},
    {"Plate Top X Normal Stress", "Plate Top Y Normal Stress", "Plate Top XY Shear Stress", "Plate XZ Shear Stress",
     "Plate Bot X Normal Stress", "Plate Bot Y Normal Stress", "Plate Bot XY Shear Stress", "Plate YZ Shear Stress"},
    {7450, 7451, 7453, 7425, 7420, 7421, 7423, 7424},
    {"Lam %i+Z X Normal Stress", "Lam %i+Z Y Normal Stress", "Lam %i+Z XY Shear Stress", "Lam %i XZ Shear Stress",
     "Lam %i-Z X Normal Stress", "Lam %i-Z Y Normal Stress", "Lam %i-Z XY Shear Stress", "Lam %i YZ Shear Stress"},
    {100220, 100221, 100223, 100425, 100620, 100621, 100623, 100424},
    {"PltC%i Top X Normal Stress", "PltC%i Top Y Normal Stress", "PltC%i Top XY Shear Stress", "PltC%i XZ Shear Stress",
     "PltC%i Bot X Normal Stress", "PltC%i Bot Y Normal Stress", "PltC%i Bot XY Shear Stress",
     "PltC%i YZ Shear Stress"},
};

constexpr int32_t BRT_MSG_CORNER_LAMINATES = 10689;  // "Corner stresses not supported for laminates."
constexpr int32_t BRT_MSG_NO_PLY = 10292;            // "Output Skipped for Nonexistent Ply %i, for %s %ld."
constexpr int32_t BRT_RESULT_PLIES = 90;

// The eight vectors of one family (base IDs plus offset, titles with the number n).
void BrtPlateFamily(const int32_t* ids, const char* const* titles, int32_t offset, int32_t n, int32_t type,
                    int32_t* sets)
{
    for (int32_t k = 0; k < 8; ++k) {
        char title[40];
        // The table title is itself the format string, so a title in the ply and corner lists must
        // contain exactly one %i. With n = 2, "Lam %i X Force" becomes "Lam 2 X Force".
        std::snprintf(title, sizeof title, titles[k], n);
        sets[k] = Out_FindOrCreateVector(g_brtRes.outputSet, ids[k] + offset, type, title);
    }
}

// One value group of a plate block: fields 3 to 6 of two lines; false at the block's end.
bool BrtPlateGroup(bool corner, int32_t* element, double v[8])
{
    // The caller has already read the first line of the group; only the second is read here. A
    // caller that wants another group must therefore move to its first line beforehand.
    for (int32_t line = 0; line < 2; ++line) {
        if (line > 0 && !BrtNextDataLine()) return false;
        // The corner form uses the five-column ID fields even in a file whose header says narrow.
        BrtSplit({4, 4, 4, 15, 15, 15, 15}, {5, 5, 5, 15, 15, 15, 15}, corner);
        if (line == 0) *element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 4; ++k) v[4 * line + k] = Brt_RealField(3 + k, 0.0);
    }
    return true;
}

// The plate force (stresses false) and stress blocks: whole-plate values at the centroid, the
// plies of laminates, or the corner form with the corner values and their mean.
void BrtReadPlateBlock(bool triangle, bool corner, bool stresses)
{
    const BrtPlateVectors& vec = stresses ? BRT_PLATE_STRESSES : BRT_PLATE_FORCES;
    const int32_t type = stresses ? 4 : 3;
    // The largest ply count of any laminate property, or 0 if the model has none; 0 turns off the
    // ply vectors and the element lookups below.
    const int32_t plies = Brt_MaxLaminatePlies();
    if (corner && plies > 0) {
        Msg_Print(MSGF_ERROR, BRT_MSG_CORNER_LAMINATES);
        return;
    }
    const auto announce = [&] {
        Msg_Print(MSGF_WARNING, stresses ? BRT_MSG_STRESSES : BRT_MSG_FORCES, "PLATE",
                  Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(g_brtRes.caseIndex));
    };
    int32_t whole[8];
    // Asked before BrtVectors creates the set, so the message appears once per case when both
    // triangle and quad blocks are present. The corner vectors get the same test of their own
    // further down.
    const bool existed = Out_GetVectorDataSet(g_brtRes.outputSet, vec.whole[0]) != 0;
    BrtVectors(vec.whole, vec.wholeTitle, 8, type, whole);
    // One flat list with eight entries per ply: ply l starts at 8 * (l - 1), so ply 3 holds
    // entries 16 to 23 and its vector IDs are shifted by 600.
    std::vector<int32_t> plySets(static_cast<size_t>(8 * plies));
    for (int32_t l = 1; l <= plies; ++l)
        BrtPlateFamily(vec.ply, vec.plyTitle, 200 * l, l, type, plySets.data() + 8 * (l - 1));
    if (!existed) announce();
    int32_t cornerSets[32];
    if (corner) {
        const bool cornersExisted = Out_GetVectorDataSet(g_brtRes.outputSet, vec.corner[0]) != 0;
        for (int32_t c = 0; c < 4; ++c) BrtPlateFamily(vec.corner, vec.cornerTitle, 50000 * c, c + 1, type, cornerSets + 8 * c);
        if (!cornersExisted) announce();
    }
    const int32_t corners = triangle ? 3 : 4;
    int32_t plyElement = 0, ply = 0;
    while (BrtNextDataLine()) {
        int32_t element = 0;
        double v[8];
        if (!BrtPlateGroup(corner, &element, v)) return;
        if (!Id_IsValid(element)) continue;
        if (corner) {
            // Slots 0 to 7 hold the mean over the corners, the next eight belong to corner 1, and
            // so on. The sets array below is put together in the same order.
            double all[40] = {};
            for (int32_t c = 0; c < corners; ++c) {
                if (c > 0) {
                    int32_t again = 0;
                    // Moves to the first line of the next corner's group before reading it. The ID
                    // found there is discarded; the values belong to the element of the first
                    // group.
                    if (!BrtNextDataLine() || !BrtPlateGroup(true, &again, v)) return;
                }
                for (int32_t k = 0; k < 8; ++k) {
                    all[8 + 8 * c + k] = v[k];
                    // Adds up the mean as the corners are read: 3, 6 and 9 on a triangle add 1, 2
                    // and 3, which gives 6.
                    all[k] += v[k] / corners;
                }
            }
            int32_t sets[40];
            std::memcpy(sets, whole, sizeof whole);
            std::memcpy(sets + 8, cornerSets, sizeof(int32_t) * 8 * static_cast<size_t>(corners));
            // Stores 32 values for a triangle and 40 for a quad; the unused slots of a triangle's
            // fourth corner are left out.
            if (!BrtPut(8 + 8 * corners, element, sets, all)) return;
            continue;
        }
        ElementRecord e;
        // Elements are looked up only if the model has laminates, since otherwise their type makes
        // no difference here. With laminates present, an element that is not found is reported and
        // its values go to the whole-plate vectors.
        const bool known = plies > 0 && Db_Read(element, &e);
        if (plies > 0 && !known) BrtReportMissingElement(element);
        if (known && e.elemType == ELEM_LAMINATE) {
            // The ply number is not read from the file but counted from consecutive groups with
            // the same element ID: the first group is ply 1, the second ply 2. A different ID
            // starts again at 1.
            ply = element == plyElement ? ply + 1 : 1;
            plyElement = element;
            // Keeps the ply inside plySets, which has room for the plies of the model. The count
            // has already moved on, so further groups of this element are reported too and none is
            // stored under a wrong ply.
            if (ply > plies || ply > BRT_RESULT_PLIES) {
                Msg_Print(MSGF_ERROR, BRT_MSG_NO_PLY, ply, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(element));
                continue;
            }
            if (!BrtPut(8, element, plySets.data() + 8 * (ply - 1), v)) return;
            continue;
        }
        // Breaks the run of plies, so that the next laminate group counts from 1 again.
        plyElement = 0;
        if (!BrtPut(8, element, whole, v)) return;
    }
}

// Reads axisymmetric stresses, two lines of four values per element. IDS follows the file: radial,
// longitudinal, shear and von Mises from the first line; tangential, the two principal stresses
// and maximum shear from the second.
void BrtReadAxisymStressBlock()
{
    static const int32_t IDS[8] = {6028, 6030, 6031, 6035, 6029, 6032, 6078, 6033};
    static const char* const T[8] = {"Axisym Radial Stress",    "Axisym Longitudinal Stress", "Axisym_Shear Stress",
                                     "Axisym Von Mises Stress", "Axisym Tangential Stress",   "Axisym Max Prin Stress",
                                     "Axisym Min Prin Stress",  "Axisym Max Shear Stress"};
    const bool existed = Out_GetVectorDataSet(g_brtRes.outputSet, 6028) != 0;
    int32_t sets[8];
    BrtVectors(IDS, T, 8, 4, sets);
    if (!existed)
        Msg_Print(MSGF_WARNING, BRT_MSG_STRESSES, "AXISYMMETRIC", Shell_EntityTypeName(DBT_ELEMENT),
                  static_cast<long>(g_brtRes.caseIndex));
    while (BrtNextDataLine()) {
        double v[8];
        BrtSplit({4, 4, 4, 15, 15, 15, 15}, {5, 5, 5, 15, 15, 15, 15});
        const int32_t element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 4; ++k) v[k] = Brt_RealField(3 + k, 0.0);
        if (!BrtNextDataLine()) return;
        BrtSplit({4, 4, 4, 15, 15, 15, 15}, {5, 5, 5, 15, 15, 15, 15});
        for (int32_t k = 0; k < 4; ++k) v[4 + k] = Brt_RealField(3 + k, 0.0);
        if (Id_IsValid(element) && !BrtPut(8, element, sets, v)) return;
    }
}

void BrtReadSolidCornerForceBlock()
{
    int32_t sets[24];
    const char axis[3] = {'X', 'Y', 'Z'};
    for (int32_t c = 0; c < 8; ++c)
        for (int32_t k = 0; k < 3; ++k) {
            char title[40];
            std::snprintf(title, sizeof title, "Solid Corner %i %c Force", c + 1, axis[k]);
            // IDs step by 200 per corner and by 1 per axis: the last one, c = 7 and k = 2, is
            // 71402, "Solid Corner 8 Z Force".
            sets[3 * c + k] = Out_FindOrCreateVector(g_brtRes.outputSet, 70000 + 200 * c + k, 3, title);
        }
    Msg_Print(MSGF_WARNING, BRT_MSG_CORNER_FORCES, "SOLID", Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(g_brtRes.caseIndex));
    // Index: place in the file; value: zero-based corner vector, or -1 for a place the shape does
    // not use. In a brick, place 1 maps to 3, so its forces go to the "Solid Corner 4" vectors,
    // sets 9 to 11; in a tetrahedron, place 6 maps to 4, "Solid Corner 5".
    static const int32_t BRICK[8] = {0, 3, 1, 2, 4, 7, 5, 6};
    static const int32_t WEDGE[8] = {0, 2, 1, -1, 4, 6, 5, -1};
    static const int32_t TETRA[8] = {0, 2, 1, -1, -1, -1, 4, -1};
    while (BrtNextDataLine()) {
        double v[8][3];
        int32_t element = 0;
        for (int32_t line = 0; line < 4; ++line) {
            if (line > 0 && !BrtNextDataLine()) return;
            BrtSplit({6, 4, 4, 11, 11, 11, 11, 11, 11}, {7, 5, 5, 11, 11, 11, 11, 11, 11});
            if (line == 0) element = Brt_IntField(0, 0);
            for (int32_t k = 0; k < 3; ++k) {
                v[2 * line][k] = Brt_RealField(3 + k, 0.0);
                v[2 * line + 1][k] = Brt_RealField(6 + k, 0.0);
            }
        }
        ElementRecord e;
        // An element not in the model has no shape: its four lines are passed over and reported.
        if (Id_IsNone(element) || !Db_Read(element, &e)) {
            BrtReportMissingElement(element);
            continue;
        }
        const int32_t* map = e.topology == TOPO_BRICK8   ? BRICK
                             : e.topology == TOPO_WEDGE6 ? WEDGE
                             : e.topology == TOPO_TETRA4 ? TETRA
                                                         : nullptr;
        if (map == nullptr) return;
        for (int32_t p = 0; p < 8; ++p) {
            if (map[p] < 0) continue;
            if (!BrtPut(3, element, sets + 3 * map[p], v[p])) return;
        }
    }
}

bool BrtLineHasCenter(const char* line) { return std::strstr(line, "Center") != nullptr; }

// Reads solid stresses, two lines per element: the three normal stresses, then the three shear
// stresses. For the surface form it prints a message and still reads the values at the centre,
// passing over the other lines.
void BrtReadSolidStressBlock(bool surface)
{
    static const int32_t IDS[6] = {60010, 60011, 60012, 60013, 60014, 60015};
    static const char* const T[6] = {"Solid X Normal Stress", "Solid Y Normal Stress", "Solid Z Normal Stress",
                                     "Solid XY Shear Stress", "Solid YZ Shear Stress", "Solid ZX Shear Stress"};
    if (surface) Msg_Print(MSGF_ERROR, BRT_MSG_SURFACE);
    int32_t sets[6];
    BrtVectors(IDS, T, 6, 4, sets);
    Msg_Print(MSGF_WARNING, BRT_MSG_STRESSES, "SOLID", Shell_EntityTypeName(DBT_ELEMENT),
              static_cast<long>(g_brtRes.caseIndex));
    // Moves to the next line that counts: any data line in the plain form, in the surface form one
    // that contains "Center". Both lines of an element are fetched through this, and the end of
    // the block stops it in either form.
    auto next = [&]() {
        if (!BrtNextDataLine()) return false;
        while (surface && !BrtLineHasCenter(g_BrtRead.line))
            if (!BrtNextDataLine()) return false;
        return true;
    };
    while (next()) {
        double v[6];
        BrtSplit({4, 4, 4, 4, 4, 18, 17, 17}, {5, 5, 5, 5, 5, 18, 17, 17});
        const int32_t element = Brt_IntField(0, 0);
        for (int32_t k = 0; k < 3; ++k) v[k] = Brt_RealField(5 + k, 0.0);
        if (!next()) return;
        BrtSplit({4, 4, 4, 4, 4, 18, 17, 17}, {5, 5, 5, 5, 5, 18, 17, 17});
        for (int32_t k = 0; k < 3; ++k) v[3 + k] = Brt_RealField(5 + k, 0.0);
        if (Id_IsValid(element) && !BrtPut(6, element, sets, v)) return;
    }
}

void BrtTriangleResults() { BrtReadPlateBlock(true, false, g_brtRes.triangleKind == 1); }
// The same block name serves two element kinds. If the model has any axisymmetric property, the
// whole block is read as axisymmetric stresses and quadKind is not looked at.
void BrtQuadResults()
{
    if (Brt_ModelHasAxisymmetric()) BrtReadAxisymStressBlock();
    else BrtReadPlateBlock(false, false, g_brtRes.quadKind == 1);
}

// Ties a block name to its reader. The handler is called while the name line is current and reads
// on from the line after it. It takes no arguments; variants such as triangle or quad are bound by
// small lambdas without captures.
struct BrtBlockRow {
    const char* name;
    void (*handler)();
};
// Names compared as prefixes of the line, in this order.
const BrtBlockRow BRT_BLOCKS[] = {
    {"ALOADS", [] { BrtReadNodalForceBlock(true); }},
    {"DISP", BrtReadDisplacementBlock},
    {"BEAMLDS", BrtReadBeamLoadBlock},
    {"BEAMGLD", BrtReadBeamNodalForceBlock},
    {"BEAMSTS", BrtReadBeamStressBlock},
    {"TPLTGLD", [] { BrtReadPlateCornerForceBlock(true); }},
    {"TPLTSTS", BrtTriangleResults},
    {"TPLTCORN", [] { BrtReadPlateBlock(true, true, g_brtRes.triangleKind == 1); }},
    {"RPLTGLD", [] { BrtReadPlateCornerForceBlock(false); }},
    {"RPLTSTS", BrtQuadResults},
    {"QPLTCORN", [] { BrtReadPlateBlock(false, true, g_brtRes.quadKind == 1); }},
    {"CUBEGLD", BrtReadSolidCornerForceBlock},
    {"CUBESTS", [] { BrtReadSolidStressBlock(false); }},
    {"CUBESURF", [] { BrtReadSolidStressBlock(true); }},
    {"EQCHKV", [] { BrtReadNodalForceBlock(false); }},
};

// Creates the output set for the case whose title is the given line. caseIndex still counts the
// cases before this one, hence the + 1 in the names; it moves on only after the set exists, so a
// failure leaves it unchanged.
bool BrtBeginResultsCase(const char* line)
{
    char title[BRT_LINE_CHARS];
    Txt_CopyBounded(title, line, sizeof title);
    Txt_Trim(title);
    char name[64];
    // A provisional name: the displacement block replaces it with the mode number and frequency
    // from the file.
    if (g_brtRes.analysisType == ATYPE_MODES)
        std::snprintf(name, sizeof name, "Mode %ld", static_cast<long>(g_brtRes.caseIndex + 1));
    else if (title[0] == '\0')
        std::snprintf(name, sizeof name, "Output Case %ld", static_cast<long>(g_brtRes.caseIndex + 1));
    else Txt_CopyBounded(name, title, 26);
    const int32_t set = Out_CreateSet(g_brtRes.analysisType, BRT_OUTPUT_PROGRAM, 0.0, name);
    if (set <= 0) return false;
    g_brtRes.outputSet = set;
    ++g_brtRes.caseIndex;
    Msg_Print(MSGF_WARNING, BRT_MSG_CREATING, Shell_EntityTypeName(DBT_OUTPUT_SET), static_cast<long>(set));
    return true;
}

// The case loop over an open file whose header is the current line.
void BrtReadCases(int32_t cases, int32_t lastWanted)
{
    BrtReadState& s = g_BrtRead;
    // begun counts the cases reached, whether read or skipped, and is compared with the number of
    // cases in the header. finished is the last set cleaned up.
    int32_t begun = 0, finished = 0;
    if (!BrtNextLine()) return;  // the title line of case 1
    for (;;) {
        // A set is cleaned up when the loop comes round for the next case. The last set never gets
        // that far, so Brt_ReadResults cleans it up after the loop.
        if (g_brtRes.outputSet > 0 && g_brtRes.outputSet != finished) {
            if (!Out_RunCleanup(g_brtRes.outputSet, true, true, true)) return;
            finished = g_brtRes.outputSet;
        }
        // Skipped cases up to the next wanted one.
        for (;;) {
            ++begun;
            // The chosen cases are in ID list 1. With 4 cases and only case 3 chosen, begun 1 and
            // 2 are skipped, case 3 is read, and the loop then ends because begun has reached
            // lastWanted.
            if (g_brtRes.readAll || IdList_Contains(DBT_ID_BITS, 1, g_brtRes.caseIndex + 1)) break;
            ++g_brtRes.caseIndex;
            Msg_Print(MSGF_WARNING, BRT_MSG_SKIPPING_CASE, static_cast<long>(g_brtRes.caseIndex));
            // Passes over the case up to its ENDCASE line. The line after that is the title of the
            // next case, which BrtBeginResultsCase expects as the current line.
            while (std::strncmp(s.line, "ENDCASE", 7) != 0)
                if (!BrtNextLine()) return;
            if (!BrtNextLine() || begun >= cases) return;
        }
        if (!BrtBeginResultsCase(s.line)) return;
        bool endCase = false;
        while (!endCase) {
            if (!BrtNextLine()) return;
            if (std::strncmp(s.line, "ENDCASE", 7) == 0) {
                endCase = true;
                break;
            }
            // The first name that matches wins. A line that matches none is passed over, and so
            // are unknown blocks and whatever a handler left unread.
            for (const BrtBlockRow& row : BRT_BLOCKS) {
                if (!Brt_NameIsPrefixOf(row.name, s.line)) continue;
                g_brtRes.reportedMissing = false;
                row.handler();
                break;
            }
            // A failed store ends the whole read, not just this block.
            if (!s.ok) return;
        }
        if (begun >= cases) return;
        if (!g_brtRes.readAll && begun >= lastWanted) return;
        // Brings in the title line of the next case; the top of the loop relies on it being
        // current.
        if (!BrtNextLine()) return;
    }
}

}  // namespace

// The end of the file counts as the end of the block, so a block without its -99 line does not
// keep a handler running.
bool Brt_IsBlockEnd(const char* line) { return std::strncmp(line, "-99", 3) == 0 || g_BrtRead.atEnd; }

// Returns the largest number of filled material slots among the laminate properties, linear and
// parabolic. Empty slots between filled ones are not counted: slots 1, 2 and 4 filled give 3.
// Without laminates the result is 0.
int32_t Brt_MaxLaminatePlies()
{
    int32_t most = 0;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (!Db_Read(id, &p) || (p.propType != ELEM_LAMINATE && p.propType != ELEM_LAMINATE_PARABOLIC)) continue;
        int32_t n = 0;
        for (int32_t k = 0; k < PROP_MATERIAL_SLOTS; ++k)
            if (p.materialSlot[k] != 0) ++n;
        if (n > most) most = n;
    }
    return most;
}

bool Brt_ModelHasAxisymmetric()
{
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (Db_Read(id, &p) && (p.propType == ELEM_AXISYMMETRIC || p.propType == ELEM_AXISYMMETRIC_PARABOLIC))
            return true;
    }
    return false;
}

// Reads one results file into output sets and returns true if values were stored without failure.
// A nonzero *quiet suppresses the two questions; a path in given replaces the file prompt. Every
// way out after the file has been opened closes it again.
bool Brt_ReadResults(uint8_t* quiet, const char* given)
{
    const bool ask = quiet == nullptr || *quiet == 0;
    // The flag holds for one call: it is copied into ask first and then cleared, even if the read
    // fails later.
    if (quiet != nullptr) *quiet = 0;
    char path[FILE_MAX_PATH] = "";
    bool read = false;
    for (;;) {
        if (given != nullptr && given[0] != '\0') Txt_CopyBounded(path, given, sizeof path);
        else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.4", STR_READ_OUTPUT_FROM, BRT_STR_LABEL,
                                         BRT_STR_RESULTS_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr,
                                         nullptr))
            return false;
        // Both states are globals and survive a call, and the loop can come round for another
        // file, so they are reset before each one is opened.
        BrtReadState_Reset();
        g_brtRes = BrtResultsState{};
        g_brtRes.readAll = 1;
        if (!Txt_Open(path, TXT_TRIM_RIGHT, 0, BRT_LINE_CHARS)) return false;
        Msg_Print(MSGF_WARNING, MSG_READING);
        bool header = false;
        // Anything before the ELELOADS line is passed over. Reaching the end of the file without
        // it means there is no output to read.
        while (BrtNextLine())
            if (std::strncmp(g_BrtRead.line, "ELELOADS", 8) == 0) {
                header = true;
                break;
            }
        if (!header) {
            Txt_Close();
            Msg_Print(MSGF_ERROR | MSGF_BOX, BRT_MSG_NO_OUTPUT, path);
            return false;
        }
        // Points into the line buffer, so the header must be fully used before the next line is
        // read.
        const char* h = g_BrtRead.line;
        const size_t len = std::strlen(h);
        // Column 77 of the header tells the ID width; a shorter header means narrow. This must be
        // settled before the header is split, since its own fields also depend on it.
        g_brtRes.wide = len >= 77 && h[76] == '5' ? 1 : 0;
        if (g_brtRes.wide) Brt_SetFieldLayout(18, 5, 5, 5, 1, 1, 1, 1, 1, 1);
        else Brt_SetFieldLayout(16, 4, 4, 4, 1, 1, 1, 1, 1, 1);
        Brt_SplitFields();
        const int32_t cases = Brt_IntField(1, 0);
        // Any nonzero value in this field marks a modes file; zero or blank means static cases.
        g_brtRes.analysisType = Brt_IntField(2, 0) != 0 ? ATYPE_MODES : ATYPE_STATIC;
        g_brtRes.triangleKind = Brt_IntField(8, 0);
        g_brtRes.quadKind = Brt_IntField(9, 0);
        const size_t strainColumn = g_brtRes.wide ? 77 : 74;
        // This is only a message; the read goes on.
        if (len > strainColumn && h[strainColumn] == '1') Msg_Print(MSGF_ERROR | MSGF_BOX, BRT_MSG_STRAINS);
        Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, h);
        if (ask && Msg_Ask(MB_YESNO, BRT_MSG_ASK_BEGIN, path) != 1) {
            Txt_Close();
            if (given != nullptr && given[0] != '\0') return false;
            // After a no, the user chooses another file. A path given by the caller would just
            // come up again, so that case returns above.
            continue;
        }
        int32_t lastWanted = cases;
        if (ask && Msg_Ask(MB_YESNO, BRT_MSG_ASK_ALL) != 1) {
            g_brtRes.readAll = 0;
            constexpr int32_t BRT_SELECT_RULE_NONE = 90, BRT_CATEGORY_PLAIN = 23;
            // Clears any earlier choice in list 1, which would otherwise add to the cases chosen
            // now.
            Db_DeleteSet(DBT_ID_BITS, 1);
            Db_DeleteSet(DBT_ID_RANGES, 1);
            const int32_t chosen = IfacePrompt_SelectEntities(
                Shell_MainWindow(), IFACE_SELECT_IDS, BRT_SELECT_RULE_NONE, BRT_CATEGORY_PLAIN, 0, BRT_STR_CHOOSE_SETS,
                DBT_ID_RANGES, 1, 1, DBT_ID_BITS, 1, 1, 1);
            Db_DeleteSet(DBT_ID_RANGES, 1);
            if (chosen < 1) {
                Txt_Close();
                Db_DeleteSet(DBT_ID_BITS, 1);
                return false;
            }
            // The highest chosen case lets the loop stop early: with 2 and 5 chosen out of 8, it
            // ends after case 5. IDs above the number of cases are ignored.
            lastWanted = 0;
            for (int32_t k = 1; k <= cases; ++k)
                if (IdList_Contains(DBT_ID_BITS, 1, k)) lastWanted = k;
        }
        {
            OutBulkScope bulk;  // the values go to the pages a whole vector at a time
            BrtReadCases(cases, lastWanted);
            // Ending the bulk write can fail even if each single store succeeded, so its result
            // also counts towards ok.
            if (!bulk.End()) g_BrtRead.ok = 0;
        }
        Txt_Close();
        // Cleans up the last set, which the case loop leaves open. outputSet is still 0 if no case
        // was read.
        if (g_brtRes.outputSet > 0) Out_RunCleanup(g_brtRes.outputSet, true, true, true);
        Db_DeleteSet(DBT_ID_BITS, 1);
        read = g_BrtRead.ok != 0;  // a store that failed fails the read: the caller takes it back
        break;
    }
    return read;
}
