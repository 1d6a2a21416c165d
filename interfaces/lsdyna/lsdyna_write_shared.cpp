// The LS-DYNA writer's shared routines (comment lines, rows of reals, function rows, formulation
// index, material-axis options) and its curve, output-request, set and damping blocks.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/groups/group_eval.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/lsdyna/lsdyna_write_messages.h"
#include "interfaces/lsdyna/lsdyna_writer.h"

namespace {

// Prints curve, output-request, set and damping blocks into the open deck file, along with the
// row, comment and axis routines that other block writers call. Model data comes from the
// database, while settings, running IDs and working tables come from DynaActiveOptions, which must
// be set before the block writers run. Dyna_WriteCurves has to come first among the users of
// curves, because it sets the two generated curve IDs and fills curvesMissing, which
// Dyna_CurveExists and Dyna_WriteDamping rely on. The set writers share Dyna_WriteSetList, which
// draws IDs from nextSetId, and the database cards then name the sets by the IDs returned.
const char* DynaSharedReal(double v) { return Txt_FormatReal(v, 8, 4); }

// Seeks backwards from ID_MAX, so the first hit is the highest ID in use. An empty table gives 0,
// which lets callers add 1 and still get a valid first ID.
int32_t DynaSharedHighest(int32_t type)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    return Id_IsValid(id) ? id : 0;
}

// A group's member list of an entity type, after evaluation; false when it cannot be had.
bool DynaSharedGroupMembers(int32_t groupId, int32_t entityType, std::vector<int32_t>* out, GroupRecord* rec)
{
    uint8_t evaluated = 0;
    // Evaluation comes before the read because the member lists are taken from the record as it
    // stands afterwards.
    if (!Grp_Evaluate(groupId, 1, &evaluated) || !Db_Read(groupId, rec)) return false;
    const int32_t list = rec->listSet[Grp_TypeToCategory(entityType)];
    // A group without a list for this type still counts as success and leaves out as it was, so
    // callers that need members test for empty themselves.
    if (list <= 0) return true;
    for (int32_t n = IdList_Next(DBT_GROUP_LIST, list, -1); Id_IsValid(n); n = IdList_Next(DBT_GROUP_LIST, list, n))
        out->push_back(n);
    return true;
}

std::string DynaSharedTitle(const char* title, size_t size)
{
    // strnlen stops at the field size, so a title that fills its field without a terminator is not
    // read past its end.
    std::string t(title, strnlen(title, size));
    // Deck_CleanText edits its text in place and needs a terminated, writable buffer, hence the
    // copy.
    std::vector<char> buffer(t.begin(), t.end());
    buffer.push_back('\0');
    Deck_CleanText(buffer.data());
    return buffer.data();
}

}  // namespace

void Dyna_WriteCommentLine(int32_t entityType, int32_t id, const char* title)
{
    if (Dyna_SkipComments()) return;
    // Titles are cut to fit these 27 bytes, terminator included, which keeps the comment line
    // short.
    char text[27];
    Txt_CopyBounded(text, title != nullptr ? title : "", sizeof text);
    Deck_CleanText(text);
    // Tested after cleaning, so a title that cleaning leaves empty gets the untitled text as well
    // as one that was null or blank from the start.
    if (text[0] == '\0') Msg_LoadString(MSG_UNTITLED, text, 26);
    OutFile_Printf("$ %s %s %ld : %s\n", Shell_Caption() != nullptr ? Shell_Caption() : "",
                   Shell_EntityTypeName(entityType), static_cast<long>(id), text);
}

// Prints the values separated by commas, perRow to a line, then the blank lines. Five values with
// perRow 2 give rows of 2, 2 and 1. A count of 0 prints no rows, and an emptyLines of 0 or less
// adds nothing.
void Dyna_WriteRealRows(const double* values, int32_t count, int32_t perRow, int32_t emptyLines)
{
    // The loop advances by perRow, so a zero would never end it.
    if (perRow < 1) perRow = 1;
    for (int32_t at = 0; at < count; at += perRow) {
        std::string line;
        for (int32_t k = at; k < count && k < at + perRow; ++k) {
            char number[TXT_RING_CHARS];
            Txt_FormatRealTo(values[k], 8, 4, number);
            line += k == at ? " " : ", ";
            line += number;
        }
        line += "\n";
        OutFile_Write(line.data(), line.size());
    }
    for (int32_t k = 0; k < emptyLines; ++k) OutFile_Printf("\n");
}

// Writes the function's points as two blocks, first all abscissas and then all ordinates, or the
// other way round with swap. Both blocks have the same number of rows and the same padding.
void Dyna_WriteFunctionRows(int32_t functionId, int32_t maxPoints, int32_t perRow, bool swap, bool pad)
{
    std::vector<double> xs, ys;
    FunctionPointRecord p;
    int32_t id = 0;
    const int32_t limit = maxPoints < 100 ? maxPoints : 100;
    while (Db_ReadNext(&id, &p, functionId)) {
        // Checked before the point is stored, so a function with exactly limit points passes
        // without a message. The next point raises the error and ends the reading, and the points
        // already taken are still written.
        if (static_cast<int32_t>(xs.size()) >= limit) {
            Msg_Print(MSGF_ERROR, DYNA_MSG_TOO_MANY_POINTS, static_cast<long>(functionId), static_cast<long>(limit));
            break;
        }
        xs.push_back(swap ? p.y : p.x);
        ys.push_back(swap ? p.x : p.y);
    }
    const int32_t count = static_cast<int32_t>(xs.size());
    // Padding is the row count of a full table less the rows really used. With maxPoints 16,
    // perRow 8 and 5 points that is 2 - 1 = 1 blank line. Subtracting 0.005 keeps an exact
    // quotient from being rounded up to one row more through floating-point error.
    const int32_t padLines = pad ? static_cast<int32_t>(std::ceil(maxPoints / static_cast<double>(perRow) - 0.005) -
                                                        std::ceil(count / static_cast<double>(perRow) - 0.005))
                                 : 0;
    Dyna_WriteRealRows(xs.data(), count, perRow, padLines);
    Dyna_WriteRealRows(ys.data(), count, perRow, padLines);
}

// Gives the position, counted from 1, of the lowest set bit among bits 0 to 12. A word of 6 has
// bits 1 and 2 set and yields 2. Zero, or a word with nothing but higher bits, yields 0.
int32_t Dyna_FormulationIndex(uint16_t word)
{
    for (int32_t bit = 0; bit <= 12; ++bit)
        if (word & (1u << bit)) return bit + 1;
    return 0;
}

// The lookup key is the material's ID in the deck, not its ID in the model. A missing record, an
// axis kind other than rectangular, or use being false all print 0.0, so the field is filled in
// every case.
void Dyna_WriteShellAxisOption(int32_t materialId, bool use)
{
    const DynaScratch& s = DynaActiveOptions->scratch;
    const auto it = s.axisByDynaMaterial.find(materialId);
    OutFile_Printf(use && it != s.axisByDynaMaterial.end() && it->second.kind == DYNA_AXIS_RECT ? " 2.0," : " 0.0,");
}

bool Dyna_WriteAxisOption(int32_t kind, int32_t csysId, int32_t, int32_t, bool dFirst, bool withAopt)
{
    bool open = false;
    switch (kind) {
    case DYNA_AXIS_ELEMENT:
        // With withAopt the option value gets a line of its own ahead of the axis cards; without
        // it the caller is responsible for that value.
        if (withAopt) OutFile_Printf(" 0.0\n");
        OutFile_Printf(" , , , , , \n 0.0, 1.0, 0.0, , , , 0.0\n");
        break;
    case DYNA_AXIS_SOLID:
        if (withAopt) OutFile_Printf(" 0.0\n");
        OutFile_Printf(dFirst ? " , , , , , \n , , , " : " , , , , , \n , , , , , , \n");
        break;
    case DYNA_AXIS_RECT: {
        if (withAopt) OutFile_Printf(" 2.0\n");
        // System 0 is the global one, so its X and Y directions are printed as constants with no
        // record to read.
        if (csysId == 0) {
            OutFile_Printf(dFirst ? " 0, 0, 0, 1, 0, 0\n 0, 1, 0," : " 0, 0, 0, 1, 0, 0\n 0, 0, 0, 0, 1, 0, \n");
            break;
        }
        CsysRecord c;
        if (!Db_Read(csysId, &c)) break;
        double m[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
        if (dFirst)
            OutFile_Printf(" 0, 0, 0, %s, %s, %s\n 0, 0, 0, %s, %s, %s, \n", DynaSharedReal(m[0][0]),
                           DynaSharedReal(m[0][1]), DynaSharedReal(m[0][2]), DynaSharedReal(m[1][0]),
                           DynaSharedReal(m[1][1]), DynaSharedReal(m[1][2]));
        else
            OutFile_Printf(" 0, 0, 0, %s, %s, %s\n %s, %s, %s", DynaSharedReal(m[0][0]), DynaSharedReal(m[0][1]),
                           DynaSharedReal(m[0][2]), DynaSharedReal(m[1][0]), DynaSharedReal(m[1][1]),
                           DynaSharedReal(m[1][2]));
        open = !dFirst;
        break;
    }
    case DYNA_AXIS_CYL: {
        if (withAopt) OutFile_Printf(" 4.0\n");
        // System 1 is also built in: its origin is zero and its axis is global Z, so no record is
        // read.
        if (csysId == 1) {
            OutFile_Printf(" 0, 0, 0\n 0, 0, 1,");
            if (!dFirst) OutFile_Printf("\n");
            break;
        }
        CsysRecord c;
        if (!Db_Read(csysId, &c)) break;
        double m[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
        const double l = std::sqrt(c.origin[0] * c.origin[0] + c.origin[1] * c.origin[1] + c.origin[2] * c.origin[2]);
        OutFile_Printf(" %s, %s, %s\n %s, %s, %s,", DynaSharedReal(c.origin[0]), DynaSharedReal(c.origin[1]),
                       DynaSharedReal(c.origin[2]), DynaSharedReal(m[2][0] * l), DynaSharedReal(m[2][1] * l),
                       DynaSharedReal(m[2][2] * l));
        if (!dFirst) OutFile_Printf("\n");
        break;
    }
    default: break;
    }
    return open;
}

bool Dyna_CurveExists(int32_t functionId)
{
    const DynaWriteOptions* o = DynaActiveOptions;
    // The two generated curves have no function record, so they must be accepted before the
    // database is asked.
    if (functionId == o->constantCurveId || functionId == o->rampCurveId) return true;
    // Functions that Dyna_WriteCurves turned down do exist in the database, so without this test a
    // card could name a curve that the deck does not define.
    if (functionId <= 0 || o->scratch.curvesMissing.count(functionId) != 0) return false;
    FunctionRecord f;
    return Db_Read(functionId, &f);
}

// ---- curves

void Dyna_WriteCurves()
{
    DynaWriteOptions* o = DynaActiveOptions;
    for (int32_t id : Db_Ids(DBT_FUNCTION)) {
        FunctionRecord f;
        if (!Db_Read(id, &f)) continue;
        // The highest point ID stands for the point count here: no point at all, or a last ID of
        // 1, means the function is too short for a curve.
        const int32_t last = Db_NextId(0, DBT_FUNCTION_POINT, DB_SEEK_AT_OR_BEFORE, id, ID_MAX, 1);
        if (!Id_IsValid(last) || last <= 1) {
            Msg_Print(MSGF_ERROR, DYNA_MSG_SHORT_FUNCTION, static_cast<long>(id));
            // Remembered so that Dyna_CurveExists answers false for this ID when later blocks ask.
            o->scratch.curvesMissing[id] = 1;
            continue;
        }
        Dyna_WriteCommentLine(DBT_FUNCTION, id, DynaSharedTitle(f.title, sizeof f.title).c_str());
        OutFile_Printf("*DEFINE_CURVE\n %ld, 0, 1.0, 1.0\n", static_cast<long>(id));
        FunctionPointRecord p;
        int32_t at = 0;
        while (Db_ReadNext(&at, &p, id)) {
            char x[TXT_RING_CHARS], y[TXT_RING_CHARS];
            Txt_FormatRealTo(p.x, 8, 4, x);
            Txt_FormatRealTo(p.y, 8, 4, y);
            OutFile_Printf("%s, %s\n", x, y);
        }
    }
    // Curves keep their function IDs, so numbering the generated ones above the highest function
    // avoids clashes. If that is 12, the constant curve is 13, the ramp 14 and nextCurveId ends at
    // 15.
    o->constantCurveId = DynaSharedHighest(DBT_FUNCTION) + 1;
    o->nextCurveId = o->constantCurveId + 1;
    // Constant 1.0 from time 0 to twice the termination time, so a lookup slightly past the end
    // still falls inside the curve.
    OutFile_Printf("*DEFINE_CURVE\n%ld, 0, 1.0, 1.0\n 0.0, 1.0\n %s, 1.0\n %s, 1.0\n",
                   static_cast<long>(o->constantCurveId), DynaSharedReal(o->terminationTime),
                   DynaSharedReal(2 * o->terminationTime));
    o->rampCurveId = o->nextCurveId++;
    // Rises from 0 to 1.0 at the termination time and then stays flat up to twice that time.
    OutFile_Printf("*DEFINE_CURVE\n%ld, 0, 1.0, 1.0\n 0.0, 0.0\n %s, 1.0\n %s, 1.0\n",
                   static_cast<long>(o->rampCurveId), DynaSharedReal(o->terminationTime),
                   DynaSharedReal(2 * o->terminationTime));
}

// ---- sets and output requests

int32_t Dyna_WriteSetList(int32_t commentType, const char* title, int32_t commentId, const char* kind,
                          const std::vector<int32_t>& members, int32_t setId)
{
    DynaWriteOptions* o = DynaActiveOptions;
    // Returning before the ID is drawn means an empty list uses up no set number, and the 0 tells
    // callers that there is no set to name.
    if (members.empty()) return 0;
    if (setId <= 0) setId = o->nextSetId++;
    if (title != nullptr) Dyna_WriteCommentLine(commentType, commentId, title);
    OutFile_Printf("*SET_%s\n %ld\n", kind, static_cast<long>(setId));
    std::string line;
    int32_t onLine = 0;
    for (int32_t id : members) {
        line += (onLine == 0 ? "" : ",") + std::to_string(id);
        // Rows hold eight IDs: nine members give a full row and a row of one.
        if (++onLine == 8) {
            line += "\n";
            onLine = 0;
        }
    }
    // Closes a partly filled row. After an exact multiple of eight the newline is already there,
    // and another would leave a blank line in the set.
    if (onLine != 0) line += "\n";
    OutFile_Write(line.data(), line.size());
    return setId;
}

int32_t Dyna_WriteHistoryNodeSet(int32_t groupId)
{
    DynaWriteOptions* o = DynaActiveOptions;
    // Group 0 means no restriction: the set takes the nodes collected in the scratch table while
    // the deck was written.
    if (groupId == 0) return Dyna_WriteSetList(0, nullptr, 0, "NODE_LIST", o->scratch.nodes, 0);
    std::vector<int32_t> nodes;
    GroupRecord g;
    if (!DynaSharedGroupMembers(groupId, DBT_NODE, &nodes, &g) || nodes.empty()) return 0;
    return Dyna_WriteSetList(DBT_GROUP, DynaSharedTitle(g.title, sizeof g.title).c_str(), groupId, "NODE_LIST", nodes,
                             0);
}

// Sorts elements into shell, solid and beam lists and writes a set for each list that has members.
// An output is assigned only when its set is written, so callers must initialise all three to 0.
void Dyna_WriteHistoryElementSets(int32_t groupId, int32_t* shellSet, int32_t* solidSet, int32_t* beamSet)
{
    DynaScratch& s = DynaActiveOptions->scratch;
    if (groupId != 0) {
        // The scratch lists are reused for the group's members, so after a call with a group they
        // no longer hold the elements written to the deck.
        s.beams.clear();
        s.shells.clear();
        s.solids.clear();
        std::vector<int32_t> elements;
        GroupRecord g;
        if (!DynaSharedGroupMembers(groupId, DBT_ELEMENT, &elements, &g)) return;
        for (int32_t id : elements) {
            ElementRecord e;
            if (!Db_Read(id, &e)) continue;
            switch (e.elemType) {
            case ELEM_ROD:
            case ELEM_BAR:
            case ELEM_TUBE:
            case ELEM_BEAM: s.beams.push_back(id); break;
            case ELEM_MEMBRANE:
            case ELEM_PLATE:
            case ELEM_PLANE_STRAIN:
            case ELEM_LAMINATE:
            case ELEM_AXISYMMETRIC: s.shells.push_back(id); break;
            case ELEM_SOLID: s.solids.push_back(id); break;
            // Elements of other types have no matching history set and are left out.
            default: break;
            }
        }
    }
    if (!s.shells.empty()) *shellSet = Dyna_WriteSetList(0, nullptr, groupId, "SHELL_LIST", s.shells, 0);
    if (!s.solids.empty()) *solidSet = Dyna_WriteSetList(0, nullptr, groupId, "SOLID_LIST", s.solids, 0);
    if (!s.beams.empty()) *beamSet = Dyna_WriteSetList(0, nullptr, groupId, "BEAM_LIST", s.beams, 0);
}

void Dyna_WriteDatabaseCards()
{
    const DynaWriteOptions* o = DynaActiveOptions;
    if (o->includeStrain) OutFile_Printf("*DATABASE_EXTENT_BINARY\n,,,1,,,,\n,,,,,\n");
    OutFile_Printf("*DATABASE_BINARY_D3PLOT\n %s\n", DynaSharedReal(o->outputInterval));
    // With both intervals zero nothing would refer to the history sets, so they are not written
    // and no set IDs are spent.
    if (o->historyInterval == 0 && o->printInterval == 0) return;
    const int32_t nodeSet = Dyna_WriteHistoryNodeSet(o->historyGroupId);
    int32_t shell = 0, solid = 0, beam = 0;
    Dyna_WriteHistoryElementSets(o->historyGroupId, &shell, &solid, &beam);
    if (shell != 0) OutFile_Printf("*DATABASE_HISTORY_SHELL_SET\n %ld\n", static_cast<long>(shell));
    if (solid != 0) OutFile_Printf("*DATABASE_HISTORY_SOLID_SET\n %ld\n", static_cast<long>(solid));
    if (beam != 0) OutFile_Printf("*DATABASE_HISTORY_BEAM_SET\n %ld\n", static_cast<long>(beam));
    if (nodeSet != 0) OutFile_Printf("*DATABASE_HISTORY_NODE_SET\n %ld\n", static_cast<long>(nodeSet));
    if (o->historyInterval != 0) OutFile_Printf("*DATABASE_BINARY_D3THDT\n %s\n", DynaSharedReal(o->historyInterval));
    if (o->printInterval != 0) {
        // Node and element printouts depend on their own sets, so a group with nodes but no listed
        // elements gets the first card and not the second.
        if (nodeSet != 0) OutFile_Printf("*DATABASE_NODOUT\n %s\n", DynaSharedReal(o->printInterval));
        if (shell != 0 || solid != 0 || beam != 0)
            OutFile_Printf("*DATABASE_ELOUT\n %s\n", DynaSharedReal(o->printInterval));
    }
}

void Dyna_WriteGroupNodeSets()
{
    for (int32_t g : Db_Ids(DBT_GROUP)) {
        std::vector<int32_t> nodes;
        GroupRecord rec;
        // Groups that cannot be evaluated or have no nodes are passed over without taking a set
        // ID.
        if (!DynaSharedGroupMembers(g, DBT_NODE, &nodes, &rec) || nodes.empty()) continue;
        Dyna_WriteSetList(DBT_GROUP, DynaSharedTitle(rec.title, sizeof rec.title).c_str(), g, "NODE_LIST", nodes, 0);
    }
}

// Global mass damping takes precedence over mass damping by part, so the two are not written
// together. Stiffness damping is decided separately and can accompany either. The part blocks need
// partDamping to be filled beforehand.
void Dyna_WriteDamping()
{
    const DynaWriteOptions* o = DynaActiveOptions;
    const auto& damping = o->scratch.partDamping;
    if (o->massDampingOn) {
        OutFile_Printf("*DAMPING_GLOBAL\n 0, %s\n", Txt_FormatReal(o->massDamping, 10, 6));
    } else if (o->dynamicDampingOn && o->elementDampingFrequency != 0) {
        bool first = true;
        for (const auto& [part, value] : damping) {
            // The keyword is held back until there is a part to list, so an empty table leaves no
            // keyword without data.
            if (first) OutFile_Printf("*DAMPING_PART_MASS\n");
            first = false;
            // The coefficient is multiplied by the element frequency: 0.04 at 50 gives 2.0. The
            // constant curve keeps that value unchanged over time.
            OutFile_Printf(" %ld, %ld, %s\n", static_cast<long>(part), static_cast<long>(o->constantCurveId),
                           Txt_FormatReal(value * o->elementDampingFrequency, 10, 6));
        }
    }
    // The nonzero test also protects the division below, where a coefficient of 0.04 and a
    // frequency of 50 give 0.0008.
    if (o->dynamicDampingOn && o->systemDampingFrequency != 0) {
        bool first = true;
        for (const auto& [part, value] : damping) {
            if (first) OutFile_Printf("*DAMPING_PART_STIFFNESS\n");
            first = false;
            OutFile_Printf(" %ld, %s\n", static_cast<long>(part),
                           Txt_FormatReal(value / o->systemDampingFrequency, 10, 6));
        }
    }
}
