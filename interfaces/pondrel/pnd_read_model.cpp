// The Pondrel command-file reader's frame: the scanner over logical lines (comments, separators,
// continuation lines), ID lists kept as ranges, the command dispatcher, the joints and the member
// and element incidences with their generation and REPEAT forms, and the closing messages.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pnd_read_internal.h"
#include "interfaces/pondrel/pondrel_reader.h"

namespace {

// Angles of cylindrical joints come in degrees, while std::cos and std::sin take radians.
constexpr double PND_DEG = 0.017453292519943295;

// Points at the state on the stack of Pnd_ReadModelFile and is null outside that call, so the
// functions here that go through it work only during a read.
PndReadState* g_pndRead = nullptr;

bool PndBlankOrComma(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Field k of the split line as an integer or real, def when missing or empty. A field that holds
// anything else (a letter for a digit, a control byte) is no number: def, and the line is marked so
// that its reader skips it rather than take a value the file never gave.
int32_t PndFieldInt(int32_t k, int32_t def)
{
    // A field past the end gives the default without marking the line, so trailing increments may
    // be left out.
    if (k >= Fld_Table()->count) return def;
    int32_t v = def;
    if (!Fld_ParseInt(Fld_Table()->field[k], def, &v)) {
        g_pndRead->fieldRefused = true;
        return def;
    }
    return v;
}
double PndFieldReal(int32_t k, double def)
{
    if (k >= Fld_Table()->count) return def;
    double v = def;
    if (!Fld_ParseReal(Fld_Table()->field[k], def, &v) || !std::isfinite(v)) {
        g_pndRead->fieldRefused = true;
        return def;
    }
    return v;
}

// True when the data line just read holds a field that is no number: it is counted and skipped.
bool PndLineRefused()
{
    PndReadState* s = g_pndRead;
    if (!s->fieldRefused) return false;
    // The mark is cleared as it is reported, so a bad line does not also drop the good one after
    // it. Ask only after the last field of a line has been taken.
    s->fieldRefused = false;
    ++s->refusedLines;
    return true;
}

// Takes a long long so that generated IDs can be tested before they are narrowed to int32_t.
bool PndValidId(long long id) { return id >= ID_MIN && id <= ID_MAX; }

// The line's data fields (the scanner's words are not used for data lines).
int32_t PndSplitLine() { return Fld_SplitFields(Pnd_ReadStateOf()->line); }

// Turns the three coordinates of a joint into x, y and z by the flags of the block header and
// writes the node to the database at once, so later incidences can find it with Db_RecordExists. A
// failed store clears s->ok, which stops the readers and the main loop.
void Pnd_StoreJoint(int32_t id, double a, double b, double c)
{
    PndReadState* s = g_pndRead;
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    // The reverse form wins if both flags are set. Here a is the radius, b the height along y and
    // c the angle: 2, 5, 90 gives x = 0, y = 5, z = -2.
    if (s->reverse) {
        n.x = a * std::cos(c * PND_DEG);
        n.y = b;
        n.z = -a * std::sin(c * PND_DEG);
    } else if (s->cylindrical) {
        // Here b is the angle and c the height along z: 2, 90, 5 gives x = 0, y = 2, z = 5.
        n.x = a * std::cos(b * PND_DEG);
        n.y = a * std::sin(b * PND_DEG);
        n.z = c;
    } else {
        n.x = a;
        n.y = b;
        n.z = c;
    }
    if (!Ent_StoreNode(id, &n, false)) {
        s->ok = false;
        return;
    }
    // Holds the highest joint ID stored, not the latest, so that REPEAT can number its copies from
    // lastNode + 1 without meeting a joint read before.
    if (id > s->lastNode) s->lastNode = id;
    if (s->joints.insert(id).second)
        ++s->nodes;
    else
        ++s->jointsAgain;
}

// Members and plates are held until the closing steps; a joint that does not exist is refused.
bool PndJointsExist(const int32_t* joints, int32_t n)
{
    // Zero passes because the fourth corner of a triangle is 0; the callers test for themselves
    // the corners that must be given.
    for (int32_t k = 0; k < n; ++k)
        if (joints[k] != 0 && !Db_RecordExists(DBT_NODE, SET_MAIN, joints[k])) return false;
    return true;
}

// Holds a two-joint beam in elementsRead, where a later line with the same ID replaces it. A
// refused member changes nothing held and leaves s->ok set, so the read goes on.
void Pnd_StoreMember(int32_t id, int32_t a, int32_t b)
{
    PndReadState* s = g_pndRead;
    const int32_t joints[2] = {a, b};
    if (!PndValidId(id) || !PndValidId(a) || !PndValidId(b) || !PndJointsExist(joints, 2)) {
        Pnd_Refuse(PND_MSG_BAD_REFERENCE);
        return;
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_BEAM;
    e.topology = TOPO_LINE2;
    e.node[0] = a;
    e.node[1] = b;
    s->elementsRead[id] = e;
    // An ID is a member or a plate, not both: the kind given last wins.
    s->plates.erase(id);
    if (s->members.insert(id).second) ++s->elements;
}

// The first three joints must be valid and j[3] may be 0, so 1, 2, 3, 0 makes a TOPO_TRIA3 and 1,
// 2, 3, 4 a TOPO_QUAD4, provided the joints exist. Elements are held and refused as in
// Pnd_StoreMember.
void Pnd_StoreElement(int32_t id, const std::array<int32_t, 4>& j)
{
    PndReadState* s = g_pndRead;
    bool valid = PndValidId(id) && PndJointsExist(j.data(), 4);
    for (int32_t k = 0; k < 3; ++k) valid = valid && PndValidId(j[k]);
    valid = valid && (j[3] == 0 || PndValidId(j[3]));
    if (!valid) {
        Pnd_Refuse(PND_MSG_BAD_REFERENCE);
        return;
    }
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_PLATE;
    e.topology = j[3] != 0 ? TOPO_QUAD4 : TOPO_TRIA3;
    for (int32_t k = 0; k < 4; ++k) e.node[k] = j[k];
    s->elementsRead[id] = e;
    s->members.erase(id);
    if (s->plates.insert(id).second) ++s->elements;
}

// A REPEAT line's source and whether it is REPEAT ALL; the scan stands after ALL.
bool PndRepeatAll()
{
    if (!Pnd_NextWord(false)) return false;
    // Without ALL the word just read is already the repeat count and stays current for PndWordInt;
    // with it the count is the word after.
    if (Pnd_WordIs("A")) {
        Pnd_NextWord(false);
        return true;
    }
    return false;
}

// Rounds a real to the nearest integer, so 1E3 is taken as 1000. The bound keeps the value within
// the range of long long for llround; on failure *v keeps the default the caller gave it.
bool PndWordInt(long long* v)
{
    double d = 0;
    if (!Pnd_WordNumber(&d) || std::fabs(d) > 1e12) return false;
    *v = static_cast<long long>(std::llround(d));
    return true;
}

// Handles single joints, generation lines with a first and a last joint, and REPEAT lines.
// Coordinates are remembered as the file gives them, before any cylindrical conversion, so REPEAT
// in such a block adds to radius and angle, not to x and y. The line that ends the block is left
// current for Pnd_ReadModelFile to dispatch.
void Pnd_ReadJoints()
{
    PndReadState* s = g_pndRead;
    s->cylindrical = s->reverse = false;
    while (Pnd_NextWord(false)) {
        if (Pnd_WordIs("CYL")) s->cylindrical = true;
        if (Pnd_WordIs("REV")) s->reverse = true;
    }
    // lastJoints holds the joints of the latest line or the last copy of a REPEAT, the source of a
    // plain REPEAT; blockJoints gathers joints until a REPEAT ALL uses them up.
    s->lastJoints.clear();
    s->blockJoints.clear();
    while (s->ok && Pnd_NextCommand()) {
        if (Pnd_WordIs("R")) {
            const bool all = PndRepeatAll();
            // A copy, because both maps are cleared or refilled while the new joints are being
            // made from it.
            std::map<int32_t, std::array<double, 3>> source = all ? s->blockJoints : s->lastJoints;
            if (all) s->blockJoints.clear();
            s->lastJoints.clear();
            long long n = 0;
            if (!PndWordInt(&n) || n <= 0) continue;
            // Copies take the IDs after lastNode: with 10 as the highest joint, 4 source joints
            // and REPEAT 3 they run from 11 to 22. Tested before the first store, so a refused
            // REPEAT makes no joint.
            if (static_cast<long long>(s->lastNode) + n * static_cast<long long>(source.size()) > ID_MAX) {
                Pnd_Refuse(PND_MSG_REPEAT_RANGE);
                continue;
            }
            if (!Pnd_GenerationAllowed(n * static_cast<long long>(source.size()))) {
                Pnd_Refuse(PND_MSG_RANGE_LIMIT);
                continue;
            }
            double total[3] = {0, 0, 0}, triple[3] = {0, 0, 0};
            for (long long r = 1; r <= n && s->ok; ++r) {
                double given[3];
                int32_t count = 0;
                while (count < 3 && Pnd_NextWord(false) && Pnd_WordNumber(&given[count])) ++count;
                // With no number left the last full triple is added again: REPEAT 3 5 0 0 shifts
                // the first coordinate by 5, 10 and 15. One or two numbers are added to total but
                // do not replace the triple.
                if (count == 0) {
                    for (int32_t k = 0; k < 3; ++k) total[k] += triple[k];
                } else {
                    for (int32_t k = 0; k < count; ++k) total[k] += given[k];
                    if (count == 3)
                        for (int32_t k = 0; k < 3; ++k) triple[k] = given[k];
                }
                std::map<int32_t, std::array<double, 3>> copies;
                for (const auto& [id, abc] : source) {
                    const int32_t to = s->lastNode + 1;
                    const std::array<double, 3> moved = {abc[0] + total[0], abc[1] + total[1], abc[2] + total[2]};
                    Pnd_StoreJoint(to, moved[0], moved[1], moved[2]);
                    copies[to] = moved;
                    if (!all) s->blockJoints[to] = moved;
                }
                // The last copy alone is the next source, so a second REPEAT goes on from where
                // the first ended.
                if (r == n) s->lastJoints = copies;
            }
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(s->line[0]))) return;  // the next command
        // A generation line gives its last joint with all three coordinates: a line of five to seven
        // fields is no joint of the file (an incidence line whose block line was lost reads so).
        const int32_t fields = PndSplitLine();
        if (fields > 4 && fields < 8) {
            Msg_Print(MSGF_LOSS, MSG_SKIPPING, s->line);
            continue;
        }
        // Fields are the first joint and its coordinates, the last joint and its coordinates, then
        // the increment. They are read before PndLineRefused is asked, so a bad one anywhere among
        // them drops the whole line.
        const long long i1 = PndFieldInt(0, 0);
        const double a1 = PndFieldReal(1, 0), b1 = PndFieldReal(2, 0), c1 = PndFieldReal(3, 0);
        const long long i2 = PndFieldInt(4, 0);
        const double a2 = PndFieldReal(5, 0), b2 = PndFieldReal(6, 0), c2 = PndFieldReal(7, 0);
        const long long step = PndFieldInt(8, 1);
        if (PndLineRefused()) continue;
        if (!PndValidId(i1) || (i2 != 0 && !PndValidId(i2))) {
            Pnd_Refuse(PND_MSG_BAD_ID);
            continue;
        }
        s->lastJoints.clear();
        if (i1 < i2) {
            if (step <= 0) {
                Pnd_Refuse(PND_MSG_BAD_INCREMENT);
                continue;
            }
            // The division drops what the increment does not fill: 1 to 10 by 4 gives n = 2 and
            // joints 1, 5 and 9, and joint 9 gets the end coordinates because f runs over k / n.
            const long long n = (i2 - i1) / step;
            if (!Pnd_GenerationAllowed(n + 1)) {
                Pnd_Refuse(PND_MSG_RANGE_LIMIT);
                continue;
            }
            if (!IfaceRead_GenerationFits(n + 1, static_cast<int32_t>(sizeof(NodeRecord)), s->line)) continue;
            IfaceGenerationMeter meter(n + 1);
            for (long long k = 0; k <= n && s->ok; ++k) {
                meter.Step(k);
                // A span below the increment makes the first joint alone.
                const double f = n > 0 ? static_cast<double>(k) / static_cast<double>(n) : 0.0;
                const std::array<double, 3> abc = {a1 + f * (a2 - a1), b1 + f * (b2 - b1), c1 + f * (c2 - c1)};
                const int32_t id = static_cast<int32_t>(i1 + k * step);
                Pnd_StoreJoint(id, abc[0], abc[1], abc[2]);
                s->lastJoints[id] = abc;
            }
        } else {
            Pnd_StoreJoint(static_cast<int32_t>(i1), a1, b1, c1);
            s->lastJoints[static_cast<int32_t>(i1)] = {a1, b1, c1};
        }
        for (const auto& [id, abc] : s->lastJoints) s->blockJoints[id] = abc;
    }
}

// Member and element incidences: data lines and REPEAT lines; corners holds 2 or 4 joints.
void PndReadIncidences(bool plates)
{
    PndReadState* s = g_pndRead;
    // These serve REPEAT and REPEAT ALL as lastJoints and blockJoints do for joints; they keep
    // joint numbers, which a copy shifts.
    s->lastElements.clear();
    s->blockElements.clear();
    const int32_t corners = plates ? 4 : 2;
    // Tests IDs while they are long long, stores the element and notes it for the next REPEAT. A
    // false result stops a generation; the REPEAT loop ignores it and goes on to the next element.
    auto store = [&](long long id, const std::array<long long, 4>& j) {
        std::array<int32_t, 4> n = {0, 0, 0, 0};
        for (int32_t k = 0; k < corners; ++k) {
            if (j[k] != 0 && !PndValidId(j[k])) {
                Pnd_Refuse(PND_MSG_BAD_ID);
                return false;
            }
            n[k] = static_cast<int32_t>(j[k]);
        }
        if (!PndValidId(id)) {
            Pnd_Refuse(PND_MSG_BAD_ID);
            return false;
        }
        // The store functions return nothing, so the refusal of a new ID shows in a map that has
        // not grown.
        const size_t before = s->elementsRead.size();
        const bool had = s->elementsRead.count(static_cast<int32_t>(id)) != 0;
        if (plates) Pnd_StoreElement(static_cast<int32_t>(id), n);
        else Pnd_StoreMember(static_cast<int32_t>(id), n[0], n[1]);
        if (!had && s->elementsRead.size() == before) return false;
        s->lastElements[static_cast<int32_t>(id)] = n;
        return true;
    };
    while (s->ok && Pnd_NextCommand()) {
        if (Pnd_WordIs("R")) {
            const bool all = PndRepeatAll();
            const std::map<int32_t, std::array<int32_t, 4>> source = all ? s->blockElements : s->lastElements;
            if (all) s->blockElements.clear();
            s->lastElements.clear();
            // Count, element increment and joint increment, the last two 1 when absent: REPEAT 2
            // 10 5 on member 1 from joint 1 to 2 makes member 11 from 6 to 7 and member 21 from 11
            // to 12.
            long long n = 0, mi = 1, ji = 1;
            if (!PndWordInt(&n) || n <= 0) continue;
            if (Pnd_NextWord(false) && PndWordInt(&mi) && Pnd_NextWord(false)) PndWordInt(&ji);
            if (source.empty()) continue;
            const long long top = source.rbegin()->first + n * mi, bottom = source.begin()->first + n * mi;
            if (!PndValidId(top) || !PndValidId(bottom) || n > ID_MAX) {
                Pnd_Refuse(PND_MSG_REPEAT_RANGE);
                continue;
            }
            std::map<int32_t, std::array<int32_t, 4>> copies;
            for (long long r = 1; r <= n && s->ok; ++r) {
                // Emptied for each copy, so the final one alone is left as the source of a later
                // plain REPEAT.
                s->lastElements.clear();
                for (const auto& [id, j] : source) {
                    std::array<long long, 4> moved = {0, 0, 0, 0};
                    // A zero corner stays zero, so a copied triangle remains a triangle.
                    for (int32_t k = 0; k < corners; ++k) moved[k] = j[k] == 0 ? 0 : j[k] + r * ji;
                    store(id + r * mi, moved);
                }
                for (const auto& [id, j] : s->lastElements)
                    if (!all) s->blockElements[id] = j;
            }
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(s->line[0]))) return;
        const int32_t count = PndSplitLine();
        s->lastElements.clear();
        std::array<long long, 4> j = {0, 0, 0, 0};
        long long e1 = PndFieldInt(0, 0), e2 = 0, step = 1, jstep = 1;
        if (plates) {
            j[0] = PndFieldInt(1, 0);
            j[1] = PndFieldInt(2, 0);
            j[2] = PndFieldInt(3, 0);
            // TO in place of the fourth joint marks a triangle generation: 1 1 2 3 TO 5 makes
            // elements 1 to 5, the last on joints 5, 6 and 7. It is compared as text first, since
            // PndFieldInt would refuse the line for it.
            if (count > 4 && std::strcmp(Fld_Table()->field[4], "TO") == 0) {
                e2 = PndFieldInt(5, 0);
                step = PndFieldInt(6, 1);
                jstep = PndFieldInt(7, 1);
            } else {
                j[3] = PndFieldInt(4, 0);
                // The field after the fourth joint is not used; then the last element and increments.
                e2 = PndFieldInt(6, 0);
                step = PndFieldInt(7, 1);
                jstep = PndFieldInt(8, 1);
            }
        } else {
            // 1 1 2 5 makes members 1 to 5, member 5 from joint 5 to 6, as both increments default
            // to 1.
            j[0] = PndFieldInt(1, 0);
            j[1] = PndFieldInt(2, 0);
            e2 = PndFieldInt(3, 0);
            step = PndFieldInt(4, 1);
            jstep = PndFieldInt(5, 1);
        }
        if (PndLineRefused()) continue;
        if (e1 < e2) {
            if (step <= 0) {
                Pnd_Refuse(PND_MSG_BAD_INCREMENT);
                continue;
            }
            if (!Pnd_GenerationAllowed((e2 - e1) / step + 1)) {
                Pnd_Refuse(PND_MSG_RANGE_LIMIT);
                continue;
            }
            if (!IfaceRead_GenerationFits((e2 - e1) / step + 1, static_cast<int32_t>(sizeof(ElementRecord)), s->line))
                continue;
            IfaceGenerationMeter meter((e2 - e1) / step + 1);
            for (long long k = 0; e1 + k * step <= e2 && s->ok; ++k) {
                meter.Step(k);
                std::array<long long, 4> m = j;
                for (int32_t c = 0; c < corners; ++c)
                    if (m[c] != 0) m[c] += k * jstep;
                if (!store(e1 + k * step, m)) break;
            }
        } else {
            store(e1, j);
        }
        for (const auto& [id, n] : s->lastElements) s->blockElements[id] = n;
    }
}

void Pnd_ReadMemberIncidences() { PndReadIncidences(false); }
void Pnd_ReadElementIncidences() { PndReadIncidences(true); }

void Pnd_EchoLine() { Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, g_pndRead->line); }

// A block's header whose keyword runs on into more than letters ("JOINT LOAD6 FX 50.": the line
// end after the header lost, the first data line joined to it) holds a data line that is not read:
// the header line is named as skipped, a loss, and the block is read from the next line on.
// So is a header followed on its line by a number ("ELEMENT INCIDENCES    1     1     2"): no
// header takes one.
void PndNameJoinedHeader()
{
    const PndReadState* s = g_pndRead;
    for (const char* c = s->word; *c != '\0'; ++c)
        if (!std::isalpha(static_cast<unsigned char>(*c))) {
            Msg_Print(MSGF_LOSS, MSG_SKIPPING, s->line);
            return;
        }
    const size_t n = std::strlen(s->line);
    // Looks ahead on its own position, so s->pos stays put and the block reader still finds words
    // such as CYL.
    for (size_t at = std::min(s->pos, n); at < n;) {
        while (at < n && (s->line[at] == ' ' || s->line[at] == ',' || s->line[at] == '\t')) ++at;
        size_t end = at;
        while (end < n && s->line[end] != ' ' && s->line[end] != ',' && s->line[end] != '\t') ++end;
        if (end > at) {
            const std::string word(s->line + at, end - at);
            char* stop = nullptr;
            std::strtod(word.c_str(), &stop);
            if (stop != word.c_str() && *stop == '\0') {
                Msg_Print(MSGF_LOSS, MSG_SKIPPING, s->line);
                return;
            }
        }
        at = end;
    }
}

// Dispatches the current command line; true when the block reader left a foreign line current.
bool PndDispatch()
{
    PndReadState* s = g_pndRead;
    auto second = [&](const char* keyword) { return Pnd_NextWord(false) && Pnd_WordIs(keyword); };
    // Keywords match by prefix and the first match wins, so a new one must not stand after a
    // shorter prefix of itself.
    if (Pnd_WordIs("PON")) {
        Pnd_EchoLine();
        return false;
    }
    if (Pnd_WordIs("UNI")) {
        Pnd_EchoLine();
        ++s->units;
        return false;
    }
    if (Pnd_WordIs("SEP")) {
        if (Pnd_NextWord(false)) s->separator = s->word[0];
        return false;
    }
    if (Pnd_WordIs("LOA")) {
        // A load number opens a loading; other forms such as LOAD LIST go to Pnd_SkipCommand,
        // which tells notes from losses.
        if (Pnd_NextWord(false) && Pnd_WordDigit()) Pnd_ReadLoading();
        else Pnd_SkipCommand(true);
        return false;
    }
    if (Pnd_WordIs("JOI")) {
        if (!Pnd_NextWord(false)) {
            Pnd_SkipCommand(true);
            return false;
        }
        if (Pnd_WordIs("COO")) {
            PndNameJoinedHeader();
            Pnd_ReadJoints();
            // True hands the line that ended the block back to the main loop; with false that
            // command would be lost.
            return true;
        }
        if (Pnd_WordIs("LOA")) {
            PndNameJoinedHeader();
            Pnd_ReadJointLoads(LOAD_FORCE);
            return true;
        }
        Pnd_SkipCommand(true);
        return false;
    }
    if (Pnd_WordIs("MEM")) {
        if (!Pnd_NextWord(false)) {
            Pnd_SkipCommand(true);
            return false;
        }
        if (Pnd_WordIs("INC")) PndNameJoinedHeader(), Pnd_ReadMemberIncidences();
        else if (Pnd_WordIs("PRO")) Pnd_ReadMemberProperties();
        else if (Pnd_WordIs("REL")) Pnd_ReadMemberReleases();
        else if (Pnd_WordIs("OFF")) Pnd_ReadMemberOffsets();
        else if (Pnd_WordIs("TRU")) Pnd_ReadTrussMembers(false);
        else if (Pnd_WordIs("CAB")) Pnd_ReadTrussMembers(true);
        else if (Pnd_WordIs("LOA")) Pnd_ReadMemberLoads();
        else {
            Pnd_SkipCommand(true);
            return false;
        }
        return true;
    }
    if (Pnd_WordIs("ELE")) {
        if (!Pnd_NextWord(false)) {
            Pnd_SkipCommand(true);
            return false;
        }
        if (Pnd_WordIs("INC")) PndNameJoinedHeader(), Pnd_ReadElementIncidences();
        else if (Pnd_WordIs("PRO")) Pnd_ReadElementProperties();
        else if (Pnd_WordIs("PLA") && second("STR")) Pnd_ReadPlaneStress();
        else if (Pnd_WordIs("LOA")) Pnd_ReadElementLoads();
        else {
            Pnd_SkipCommand(true);
            return false;
        }
        return true;
    }
    if (Pnd_WordIs("CON")) {
        Pnd_ReadConstants();
        return true;
    }
    if (Pnd_WordIs("SUP")) {
        PndNameJoinedHeader();
        if (Pnd_NextWord(false) && Pnd_WordIs("DIS")) Pnd_ReadJointLoads(LOAD_DISPLACEMENT);
        else Pnd_ReadSupports();
        return true;
    }
    if (Pnd_WordIs("TEM")) {
        Pnd_ReadTemperatureLoads();
        return true;
    }
    if (Pnd_WordIs("SEL")) {
        Pnd_ReadSelfWeight();
        return false;
    }
    if (Pnd_WordIs("SLA")) {
        Pnd_ReadSlave();
        return false;
    }
    if (Pnd_WordIs("DRA") || Pnd_WordIs("PRI") || Pnd_WordIs("PLO")) return false;
    Pnd_SkipCommand(true);
    return false;
}

// Settings that outlast a single read and hold until they are changed or PondrelReader_Reset is
// called; a presetGravity of 0 means none was given.
struct PndReaderModule {
    double presetGravity = 0.0;
    long long generationLimit = 0;  // 0: none
};
PndReaderModule g_pndReader;

}  // namespace

PndReadState* Pnd_ReadStateOf() { return g_pndRead; }

void Pnd_PresetGravity(double gravity) { g_pndReader.presetGravity = gravity; }
void Pnd_SetGenerationLimit(long long most) { g_pndReader.generationLimit = most > 0 ? most : 0; }
bool Pnd_GenerationAllowed(long long count)
{
    return g_pndReader.generationLimit == 0 || count <= g_pndReader.generationLimit;
}
void PondrelReader_Reset() { g_pndReader = PndReaderModule{}; }

// A preset positive value answers without a prompt. A cancelled prompt or an entry outside the
// accepted range gives the value of the read state, not g, which the prompt may have changed.
double Pnd_AskedGravity()
{
    double g = g_pndRead->gravity;
    if (g_pndReader.presetGravity > 0.0) return g_pndReader.presetGravity;
    if (IfacePrompt_EnterReal(Shell_MainWindow(), PND_STR_GRAVITY_TITLE, PND_STR_GRAVITY_LABEL, &g) && g >= 1e-15 &&
        g <= 9.99e30)
        return g;
    return g_pndRead->gravity;
}

// Brings the next logical line into s->line. The rest of a line cut at the separator comes first,
// then the file: 1 0 0 0; 2 5 0 0 gives two lines on two calls. At the end it sets atEnd and
// returns false.
bool Pnd_NextLine()
{
    PndReadState* s = g_pndRead;
    for (;;) {
        if (s->hasPending) {
            Txt_CopyBounded(s->line, s->pending.c_str(), sizeof s->line);
            s->hasPending = false;
        } else {
            if (s->atEnd || Txt_AtEnd()) {
                s->atEnd = true;
                return false;
            }
            Txt_ReadLine(s->line);
            if (!Txt_LineWasRead()) {
                s->atEnd = true;
                return false;
            }
        }
        s->pos = 0;
        // Tested before the cut, so a separator inside a comment does not turn the rest of it into
        // a command.
        if (s->line[0] == '*') continue;
        // For a null separator strchr would find the terminator, hence the test.
        char* cut = s->separator != '\0' ? std::strchr(s->line, s->separator) : nullptr;
        if (cut != nullptr) {
            *cut = '\0';
            if (cut[1] != '\0') {
                s->pending = cut + 1;
                s->hasPending = true;
            }
        }
        Txt_Trim(s->line);
        // Blank lines carry nothing; they neither end a block nor the file.
        if (s->line[0] == '\0') continue;
        // A line ending in a lone "-" goes on with the next one.
        for (size_t n = std::strlen(s->line); n > 0 && s->line[n - 1] == '-' && (n == 1 || s->line[n - 2] == ' ');
             n = std::strlen(s->line)) {
            // The head is saved because the recursive call reuses s->line. That call joins further
            // continuations itself, so 1 2 -, 3 - and 4 become one line.
            s->line[n - 1] = '\0';
            char head[PND_READ_LINE_CHARS];
            Txt_CopyBounded(head, s->line, sizeof head);
            if (!Pnd_NextLine()) {
                Txt_CopyBounded(s->line, head, sizeof s->line);
                Txt_Trim(s->line);
                break;
            }
            std::string joined = std::string(head) + " " + s->line;
            Txt_CopyBounded(s->line, joined.c_str(), sizeof s->line);
        }
        s->pos = 0;
        return true;
    }
}

// With restart the scan goes back to the first word of the line. On failure the word is empty,
// which matches no keyword and which Pnd_ReadIdList takes as an empty list.
bool Pnd_NextWord(bool restart)
{
    PndReadState* s = g_pndRead;
    s->word[0] = '\0';
    if (restart) s->pos = 0;
    for (;;) {
        const size_t n = std::strlen(s->line);
        while (s->pos < n && PndBlankOrComma(s->line[s->pos])) ++s->pos;
        if (s->pos >= n) return false;
        if (std::strcmp(s->line + s->pos, "-") == 0) {
            if (!Pnd_NextLine()) return false;
            continue;
        }
        size_t end = s->pos;
        while (end < n && !PndBlankOrComma(s->line[end])) ++end;
        size_t len = end - s->pos;
        if (len >= sizeof s->word) len = sizeof s->word - 1;  // longer words keep their first 79 characters
        std::memcpy(s->word, s->line + s->pos, len);
        s->word[len] = '\0';
        s->pos = end;
        return true;
    }
}

bool Pnd_NextCommand() { return Pnd_NextLine() && Pnd_NextWord(true); }

// Compares as many characters as the keyword has, so JOI matches JOINT.
bool Pnd_WordIs(const char* keyword) { return std::strncmp(g_pndRead->word, keyword, std::strlen(keyword)) == 0; }

bool Pnd_WordDigit() { return std::isdigit(static_cast<unsigned char>(g_pndRead->word[0])) != 0; }

// The whole word must be a finite number; on failure *value is untouched.
bool Pnd_WordNumber(double* value)
{
    const char* w = g_pndRead->word;
    if (w[0] == '\0') return false;
    char* end = nullptr;
    const double v = std::strtod(w, &end);
    if (end == w || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

std::string Pnd_RestOfLine()
{
    std::string rest = g_pndRead->line + std::min(g_pndRead->pos, std::strlen(g_pndRead->line));
    const size_t a = rest.find_first_not_of(" \t,");
    if (a == std::string::npos) return "";
    const size_t b = rest.find_last_not_of(" \t");
    return rest.substr(a, b - a + 1);
}

void Pnd_SkipCommand(bool report)
{
    const char* line = g_pndRead->line;
    if (!report || line[0] == '\0') return;
    // Printing, plotting, analysis and listing requests carry no model values: a note. Every other
    // command passed over carries values of the model and is a named loss.
    static const char* const noValues[] = {"PRINT", "PLOT", "PERFORM", "PAGE", "SET", "INPUT", "IGNORE",
                                           "CHECK", "LOAD LIST", "SAVE", "FINISH", "PONDREL"};
    bool note = false;
    for (const char* word : noValues) {
        // The word must end there, so PRINT ALL is a note and PRINTER a loss; the line is compared
        // because LOAD LIST is two words.
        const size_t n = std::strlen(word);
        note = note || (std::strncmp(line, word, n) == 0 && (line[n] == '\0' || line[n] == ' ' || line[n] == ';'));
    }
    Msg_Print(note ? MSGF_WARNING : MSGF_LOSS, MSG_SKIPPING, line);
}

// Leaves s->ok set: the line is dropped and the read goes on.
void Pnd_Refuse(int32_t messageId) { Msg_Print(MSGF_ERROR, messageId, g_pndRead->line); }

// Starts from the current word and leaves the first word that is no part of the list current. 1 3
// TO 9 BY 2 gives the ranges {1, 1, 1}, {3, 3, 1} and {5, 9, 2}: the ID before TO already has its
// own range, so the next starts one step on. False means a bad ID or increment, already reported.
bool Pnd_ReadIdList(PndIdList* list)
{
    PndReadState* s = g_pndRead;
    *list = PndIdList{};
    long long last = 0;
    bool haveWord = s->word[0] != '\0';
    while (haveWord) {
        if (Pnd_WordDigit()) {
            long long id = 0;
            if (!PndWordInt(&id) || !PndValidId(id)) {
                Pnd_Refuse(PND_MSG_BAD_ID);
                return false;
            }
            list->ranges.push_back({static_cast<int32_t>(id), static_cast<int32_t>(id), 1});
            last = id;
            haveWord = Pnd_NextWord(false);
        } else if (std::strcmp(s->word, "TO") == 0) {
            long long end = 0, step = 1;
            if (!Pnd_NextWord(false) || !PndWordInt(&end) || !PndValidId(end) || last == 0) {
                Pnd_Refuse(PND_MSG_BAD_ID);
                return false;
            }
            haveWord = Pnd_NextWord(false);
            if (haveWord && std::strcmp(s->word, "BY") == 0) {
                if (!Pnd_NextWord(false) || !PndWordInt(&step) || step <= 0) {
                    Pnd_Refuse(PND_MSG_BAD_INCREMENT);
                    return false;
                }
                haveWord = Pnd_NextWord(false);
            }
            if (last + step <= end)
                list->ranges.push_back({static_cast<int32_t>(last + step), static_cast<int32_t>(end),
                                        static_cast<int32_t>(std::min<long long>(step, ID_MAX))});
        } else if (s->word[0] == '-') {
            if (!Pnd_NextCommand()) return true;
            haveWord = true;
        } else if (Pnd_WordIs("ALL")) {
            list->all = true;
            Pnd_NextWord(false);
            return true;
        } else {
            return true;
        }
    }
    return true;
}

// Walks the IDs that exist rather than the numbers of a range, so a wide range costs little; the
// set sorts them and drops duplicates. {5, 9, 2} over 5, 6, 7 and 9 gives 5, 7 and 9.
std::vector<int32_t> Pnd_ListIds(const PndIdList& list, const std::set<int32_t>& among)
{
    if (list.all) return std::vector<int32_t>(among.begin(), among.end());
    std::set<int32_t> out;
    for (const PndIdRange& r : list.ranges)
        for (auto it = among.lower_bound(r.first); it != among.end() && *it <= r.last; ++it)
            if ((static_cast<long long>(*it) - r.first) % r.step == 0) out.insert(*it);
    return std::vector<int32_t>(out.begin(), out.end());
}

// A range of one ID without its joint counts as missing; gaps in longer ranges do not. The joints
// must have been read first.
std::vector<int32_t> Pnd_ListJoints(const PndIdList& list)
{
    PndReadState* s = g_pndRead;
    if (!list.all)
        for (const PndIdRange& r : list.ranges)
            if (r.first == r.last && s->joints.count(r.first) == 0) ++s->missingJoints;
    return Pnd_ListIds(list, s->joints);
}

// Runs a whole read. The state is a local, so g_pndRead goes back to null on each way out. False
// means the file was refused or s->ok was cleared; lines dropped through Pnd_Refuse alone leave
// the result true.
bool Pnd_ReadModelFile(const char* path)
{
    PndReadState state{};
    state.separator = ';';
    state.ok = true;
    state.gravity = 386.4;
    state.askGravity = true;
    g_pndRead = &state;
    if (!Txt_Open(path, TXT_TRIM | TXT_UPPERCASE, 0, PND_READ_LINE_CHARS)) {
        g_pndRead = nullptr;
        return false;
    }
    // An input file ends with FINISH: one that ends before it, or inside a line, is cut.
    if (!TxtCut_CheckWhole(path) || !TxtCut_CheckClosed(path, nullptr, "FINISH", "FINISH")) {
        Txt_Close();
        g_pndRead = nullptr;  // its caller closes with "Errors have Occurred"
        return false;
    }
    Msg_Print(MSGF_WARNING, MSG_READING);
    // Set when a block reader has stopped at a line it does not own; that line is then scanned
    // again from its first word instead of reading a new one.
    bool current = false;
    while (state.ok) {
        if (!current && !Pnd_NextCommand()) break;
        if (current) Pnd_NextWord(true);
        // After the end of the file there is no such line, and without this test the last one
        // could be dispatched again.
        current = PndDispatch() && !state.atEnd;
        if (!state.ok) Msg_Print(MSGF_ERROR, MSG_ABORTING, state.line);
    }
    Txt_Close();
    if (state.ok) {
        // Run after the last command, when the elements held in elementsRead are complete, and not
        // at all once s->ok is cleared.
        if (state.slave) Pnd_MoveRigidElements();
        Pnd_ApplyOrientations();
        Pnd_BuildMaterials();
        if (state.planeStress) Pnd_SetMembraneProperties();
        Pnd_AssignMaterials();
        Pnd_StoreRead();
    }
    const int32_t types[5] = {DBT_NODE, DBT_PROPERTY, DBT_MATERIAL, DBT_ELEMENT, DBT_LOAD_SET};
    const long counts[5] = {state.nodes, state.properties, state.materials, state.elements, state.loadSets};
    // An aborted read names no counts: records a failed write left half made are not a translation.
    for (int32_t k = 0; k < 5 && state.ok; ++k)
        Msg_Print(MSGF_WARNING, MSG_TRANSLATED, counts[k], Shell_EntityTypeName(types[k]));
    // A joint given again replaces the coordinates given before: what the file said first is lost.
    if (state.jointsAgain > 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%ld Joint(s) given more than once: each keeps the coordinates of its last line.",
                      state.jointsAgain);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (state.refusedLines > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Line(s) Skipped: a Field Holds Something Other than a Number.",
                      state.refusedLines);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (state.missingJoints > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Joint(s) named by Supports or Joint Loads that the File does not Give: skipped.",
                      state.missingJoints);
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    if (state.units > 1) Msg_Print(MSGF_ERROR, PND_MSG_MULTIPLE_UNITS);
    Model_UpdateDatabase(false);
    if (state.correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    g_pndRead = nullptr;
    return state.ok;
}

// Sets the global error flag aside so that the closing box speaks for this read alone, then puts
// an earlier error back. A null or empty given brings up the file prompt.
void Pnd_ReadModel(const char* given)
{
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    char path[FILE_MAX_PATH] = "";
    if (given != nullptr && given[0] != '\0') Txt_CopyBounded(path, given, sizeof path);
    if (path[0] != '\0' ||
        IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.", STR_READ_MODEL_FROM, PND_STR_LABEL, PND_STR_FILTER,
                               IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr)) {
        Pnd_ReadModelFile(path);
        if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    }
    if (errorsBefore) Msg_SetErrorOccurred(true);
}
