// The Tovel deck reader's blocks: node locations (single nodes and generated rows in the built-in
// systems), applied loads, pressures found by their element faces, temperatures, body loads and
// the ZERO, ACTIVATE and ELIMINATE DOF sets, with the generated ID ranges they share.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/tovel/tvl_messages.h"
#include "interfaces/tovel/tvl_read_internal.h"
#include "interfaces/tovel/tvl_write_internal.h"

namespace {

// Turns deck blocks into database records, each reader starting with its keyword line already in
// g_TvlRead.line. The reader splits that line, takes the form number from its first field and
// pulls in lines until an empty one ends the block; the two body-load readers use their own entry
// alone. TvlForEachId expands a line's ID fields and calls back with one ID at a time, and the
// callback writes the record. All share g_TvlRead: goOn falling to 0 ends the loops, and loadSet
// is where loads go, so TvlEnsureLoadSet must run before a load is stored.
struct TvlDofWord {
    // Either spelling matches; a null second word means the row has just one.
    const char* words[2];
    // The range is inclusive: {1, 3} marks dof[0] to dof[2].
    uint8_t first, last;  // DOFs from 1
};

// Load lines name their DOFs by the first of these words they hold.
constexpr TvlDofWord TVL_LOAD_DOFS[] = {
    {{"FX", "TX"}, 1, 1}, {{"FY", "TY"}, 2, 2}, {{"FZ", "TZ"}, 3, 3}, {{"FA", "TA"}, 1, 3},     {{"MX", "RX"}, 4, 4},
    {{"MY", "RY"}, 5, 5}, {{"MZ", "RZ"}, 6, 6}, {{"MA", "RA"}, 4, 6}, {{"ALL", nullptr}, 1, 6},
};
// DOF-set lines name theirs so.
constexpr TvlDofWord TVL_SET_DOFS[] = {
    {{"TX", "X T"}, 1, 1},   {{"TY", "Y T"}, 2, 2},   {{"TZ", "Z T"}, 3, 3},
    {{"TA", nullptr}, 1, 3}, {{"RX", "X R"}, 4, 4},   {{"RY", "Y R"}, 5, 5},
    {{"RZ", "Z R"}, 6, 6},   {{"RA", nullptr}, 4, 6}, {{"ALL", nullptr}, 1, 6},
};

// The DOFs a line names (dof[0..5]); false when it names none.
template <size_t N> bool TvlLineDofs(const TvlDofWord (&table)[N], uint8_t dof[6])
{
    std::memset(dof, 0, 6);
    for (const TvlDofWord& w : table) {
        // The search looks anywhere in the line, and the order of the table decides, not the order
        // in the line: one that holds both MY and FX gets DOF 1 alone.
        if (!Tvl_LineHas(w.words[0]) && (w.words[1] == nullptr || !Tvl_LineHas(w.words[1]))) continue;
        for (int32_t d = w.first; d <= w.last; ++d) dof[d - 1] = 1;
        return true;
    }
    return false;
}

// Calls visit for every ID of the current line's entry of form, the ID fields starting at field
// base: 1 and 101 every field, 11 and 111 a range, 21 rows of ranges, 31 planes of rows. False
// (after a message) when the entry is refused; the visit's false ends the walk.
template <class Visit> bool TvlForEachId(int32_t form, int32_t base, Visit visit)
{
    TovelReadState& s = g_TvlRead;
    const int32_t n = Tvl_FieldCount();
    if (form == 1 || form == 101) {
        // An invalid ID in the list is passed over and the fields after it are still read.
        for (int32_t k = base; k <= n && s.goOn; ++k) {
            const int32_t id = Tvl_IntField(k, 0);
            if (Id_IsValid(id) && !visit(id)) break;
        }
        return true;
    }
    int32_t first = Tvl_IntField(base, 0), last = Tvl_IntField(base + 1, 0);
    int32_t rowLast = last, planeLast = last, step = 1, rowOffset = 1, planeOffset = 1;
    if (form == 11 || form == 111) {
        step = Tvl_IntField(base + 2, 1);
    } else if (form == 21) {
        // With the fields 1 5 25 1 10 the rows are 1-5, 11-15 and 21-25: the row offset of 10 is
        // added until the row's end would pass 25.
        rowLast = planeLast = Tvl_IntField(base + 2, 0);
        step = Tvl_IntField(base + 3, 1);
        rowOffset = Tvl_IntField(base + 4, 1);
    } else if (form == 31) {
        // With 1 5 25 225 1 10 100 the three rows 1-5, 11-15 and 21-25 are repeated at +100 and
        // +200, the last plane ending at 225.
        rowLast = Tvl_IntField(base + 2, 0);
        planeLast = Tvl_IntField(base + 3, 0);
        step = Tvl_IntField(base + 4, 1);
        rowOffset = Tvl_IntField(base + 5, 1);
        planeOffset = Tvl_IntField(base + 6, 1);
    } else {
        // Nothing is printed for an unknown form; the load and temperature readers tell it from a
        // bad range by its number and report it themselves.
        return false;
    }
    // An end left out or given as 0 makes the range the single ID first.
    if (last == 0) last = first;
    // A zero or negative offset would keep the loops below from ever reaching their end.
    if (step <= 0 || rowOffset <= 0 || planeOffset <= 0 || last < first) {
        Msg_Print(MSGF_ERROR, TVL_MSG_BAD_RANGE, s.line);
        return false;
    }
    const bool rows = form == 21 || form == 31;
    int64_t visited = 0;
    // Plane 0 and row 0 are walked whatever rowLast and planeLast hold, so those two limit the
    // repeats only. The offsets are 64-bit because an ID plus its offsets can pass the int32_t
    // range.
    for (int64_t plane = 0; plane == 0 || (form == 31 && rowLast + plane <= planeLast); plane += planeOffset) {
        for (int64_t row = 0; row == 0 || (rows && last + row <= rowLast); row += rowOffset) {
            const int64_t from64 = first + plane + row, to64 = last + plane + row;
            if (from64 > ID_MAX) return true;
            // Rows count against the limit as well as IDs, so a huge number of rows that clip to
            // nothing is still stopped. A limit of 0 means none.
            if (g_TvlRangeLimit > 0 && ++visited > g_TvlRangeLimit) {
                Msg_Print(MSGF_ERROR, TVL_MSG_BAD_RANGE, s.line);
                return false;
            }
            int32_t from = static_cast<int32_t>(from64), to = static_cast<int32_t>(std::min<int64_t>(to64, ID_MAX));
            if (!Txt_ClipIdRange(&from, &to, step, ID_MIN, ID_MAX)) continue;
            for (int64_t id = from; id <= to; id += step) {
                if (g_TvlRangeLimit > 0 && ++visited > g_TvlRangeLimit) {
                    Msg_Print(MSGF_ERROR, TVL_MSG_BAD_RANGE, s.line);
                    return false;
                }
                // A stop asked for by the visit, or a failed write, is no refusal of the entry,
                // hence true.
                if (!s.goOn || !visit(static_cast<int32_t>(id))) return true;
            }
        }
    }
    return true;
}

// Makes a load set only when one is due: at the first load of the file, or at the first load after
// an entry that set newLoadSet. Several such entries in a row therefore leave no empty sets. On
// failure goOn is 0 and loadSet is unchanged, which the callers notice through TvlNextBlockLine or
// their own test.
void TvlEnsureLoadSet()
{
    TovelReadState& s = g_TvlRead;
    if (!s.newLoadSet && s.loadSet != 0) return;
    LoadSetRecord ls;
    Ent_InitRecord(DBT_LOAD_SET, &ls);
    Txt_CopyBounded(ls.title, s.programCode == PROG_SPRINT ? "SPRINT Load Set" : "TOVEL Load Set", sizeof ls.title);
    const int32_t id = Tvl_NextFreeId(DBT_LOAD_SET, SET_MAIN, 1);
    if (!s.goOn) return;
    if (!Db_Write(id, &ls)) {
        Tvl_Fail();
        return;
    }
    // The state moves on only after the write succeeded, so loadSet never names a set that was not
    // stored.
    s.loadSet = id;
    s.newLoadSet = 0;
    ++s.loadSets;
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_LOAD_SET] = id;
}

// The lines of a block up to its blank line (or the end of the file), split; false at its end.
bool TvlNextBlockLine()
{
    TovelReadState& s = g_TvlRead;
    for (;;) {
        if (!s.goOn || !Tvl_NextLine() || Tvl_IsBlankLine(s.line)) return false;
        // True for a damaged number such as "1O5", not for a line of words alone; that one is
        // returned to the caller with no fields.
        if (!Tvl_LineHoldsNoNumber()) break;
        Tvl_CountNoNumberLine();
    }
    Tvl_SplitLine();
    return true;
}

// The loads of one node: the translations as one load of baseKind, the rotations as one of the
// paired kind.
void TvlStoreNodalLoad(int32_t node, int32_t baseKind, double value, const uint8_t dof[6])
{
    TovelReadState& s = g_TvlRead;
    // A zero force or acceleration is dropped, but a zero displacement is stored, with 1e-14 in
    // place of the value so that the record does not hold zero.
    if (std::fabs(value) < 1e-15) {
        if (baseKind != LOAD_DISPLACEMENT) return;
        value = 1e-14;
        Msg_Print(MSGF_ERROR, TVL_MSG_ZERO_LOAD, value);
    }
    // Part 0 takes dof[0..2] and part 1 takes dof[3..5]. A line with FA and 100 gives one load of
    // baseKind with three components of 100; ALL gives two loads, the second of baseKind + 1.
    for (int32_t part = 0; part < 2 && s.goOn; ++part) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        bool any = false;
        for (int32_t a = 0; a < 3; ++a)
            if (dof[3 * part + a]) {
                LoadRec_SetComponent(l, a, true);
                l.value[a] = value;
                any = true;
            }
        if (!any) continue;
        l.entity = node;
        l.kind = baseKind + part;
        const int32_t id = Tvl_NextFreeId(DBT_LOAD, s.loadSet, 1);
        // Tvl_NextFreeId clears goOn when no ID is left, and its result must not be used then.
        if (s.goOn && !Db_Write(id, &l, s.loadSet)) Tvl_Fail();
    }
}

// The record is stored under the ID of the node or element itself, so no free ID is searched for.
// The type is passed to the write because one record layout serves both kinds. Zero temperatures
// are stored like others.
void TvlStoreTemperature(bool elemental, int32_t id, double temperature)
{
    TovelReadState& s = g_TvlRead;
    const int32_t type = elemental ? DBT_ELEM_TEMP : DBT_NODAL_TEMP;
    TemperatureRecord t;
    Ent_InitRecord(type, &t);
    t.temperature = temperature;
    if (!Db_WriteAs(type, id, &t, s.loadSet)) Tvl_Fail();
}

// Sorted corner IDs of one face, padded with 0.
using TvlFaceKey = std::array<int32_t, 4>;

// Makes a key that does not depend on the order in which the corners are given: 9, 4, 7 becomes
// {4, 7, 9, 0}. The count must not exceed 4, since the sort runs to begin + count.
TvlFaceKey TvlKeyOf(const int32_t* ids, int32_t count)
{
    TvlFaceKey k{0, 0, 0, 0};
    for (int32_t i = 0; i < count && i < 4; ++i) k[i] = ids[i];
    std::sort(k.begin(), k.begin() + count);
    return k;
}

// Every element face of the model by its corner set: the first element (lowest ID) and its face.
std::map<TvlFaceKey, std::pair<int32_t, int32_t>> TvlFaceIndex()
{
    std::map<TvlFaceKey, std::pair<int32_t, int32_t>> index;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        const bool shell = e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4;
        for (int32_t face = 1; face <= 6; ++face) {
            int32_t slots[4], count = 0;
            bool negate = false;
            if (!Tvl_PressureFace(e.topology, face, slots, &count, &negate)) continue;
            // Shells are entered by face 1 alone, so a pressure found on a shell is stored on that
            // face.
            if (shell && face != 1) continue;
            int32_t ids[4];
            for (int32_t k = 0; k < count; ++k) ids[k] = e.node[slots[k]];
            // emplace keeps the entry already there, so a face shared by two elements stays with
            // the one met first.
            index.emplace(TvlKeyOf(ids, count), std::make_pair(id, face));
        }
    }
    return index;
}

// The load set a body-load entry changes, read, with the entry's line split.
bool TvlBodyLoadSet(LoadSetRecord* ls)
{
    TvlEnsureLoadSet();
    // The whole record is read before it is changed, so that a gravity entry keeps the rotational
    // velocity stored by an earlier centripetal entry in the same set.
    if (!g_TvlRead.goOn || !Db_Read(g_TvlRead.loadSet, ls)) return false;
    Tvl_SplitLine();
    return true;
}

}  // namespace

// Reads node lines until the block ends, writing one node or a generated row for each. The form
// fixes both the coordinate system and the number of values a line must hold.
void Tvl_ReadNodeBlock()
{
    TovelReadState& s = g_TvlRead;
    Tvl_SplitLine();
    const int32_t form = Tvl_IntField(1, 1);
    if (form < 1 || form > 4) {
        // The driver stops reading the file when this is set.
        s.needsExpansion = 1;
        return;
    }
    const int32_t system = form == 1 ? 0 : form == 4 ? 2 : 1;
    // A node line holds a node and its coordinates, or two of them and an increment; the line
    // after the block's last node line is empty. A keyword there means the empty line was lost.
    const int32_t single = form == 2 ? 3 : 4, row = form == 2 ? 6 : 8;
    // The blank test comes before the letter test because a line with the word BLANK also ends the
    // block properly.
    while (s.goOn && Tvl_NextLine() && !Tvl_IsBlankLine(s.line)) {
        if (std::isalpha(static_cast<unsigned char>(s.line[0]))) {
            // This holds the line back, so the driver's next Tvl_NextLine returns it again and the
            // keyword is acted on.
            Tvl_NoteUnclosedBlock();
            return;
        }
        if (Tvl_LineHoldsNoNumber()) {
            Tvl_CountNoNumberLine();
            continue;
        }
        const int32_t n = Tvl_SplitLine();
        // Form 2 takes 3, 6 or 7 values and the other forms 4, 8 or 9; the odd one at the end is
        // the ID increment, 1 when left out.
        if (n != single && n != row && n != row + 1) {
            Tvl_CountMiscountLine();
            continue;
        }
        int32_t first = Tvl_IntField(1, 0), last = first, step = 1;
        double a[3] = {0.0, 0.0, 0.0}, b[3];
        if (form == 2) {
            a[0] = Tvl_RealField(2, 0.0);
            a[1] = Tvl_RealField(3, 0.0);
            // Both ends coincide for a single node; a row line overwrites b below.
            std::memcpy(b, a, sizeof b);
            if (n > 3) {
                last = Tvl_IntField(4, 0);
                b[0] = Tvl_RealField(5, 0.0);
                b[1] = Tvl_RealField(6, 0.0);
                b[2] = 0.0;
                step = Tvl_IntField(7, 1);
            }
        } else if (form == 4) {
            a[0] = Tvl_RealField(2, 0.0);
            a[1] = 90.0 - Tvl_RealField(4, 0.0);
            a[2] = Tvl_RealField(3, 0.0);
            std::memcpy(b, a, sizeof b);
            if (n > 4) {
                last = Tvl_IntField(5, 0);
                b[0] = Tvl_RealField(6, 0.0);
                b[1] = 90.0 - Tvl_RealField(8, 0.0);
                b[2] = Tvl_RealField(7, 0.0);
                step = Tvl_IntField(9, 1);
            }
        } else {
            for (int32_t k = 0; k < 3; ++k) a[k] = Tvl_RealField(k + 2, 0.0);
            std::memcpy(b, a, sizeof b);
            if (n > 4) {
                last = Tvl_IntField(5, 0);
                for (int32_t k = 0; k < 3; ++k) b[k] = Tvl_RealField(k + 6, 0.0);
                step = Tvl_IntField(9, 1);
            }
        }
        // Tvl_CheckRange may move first into the valid IDs; positions are still counted from the
        // ID as written.
        const int32_t rowFirst = first;
        if (!Tvl_CheckRange(&first, &last, step)) continue;
        const int32_t count = static_cast<int32_t>((static_cast<int64_t>(last) - rowFirst) / step + 1);
        for (int64_t id = first; id <= last && s.goOn; id += step) {
            NodeRecord node;
            Ent_InitRecord(DBT_NODE, &node);
            bool degenerate = false;
            // For first 10, last 20 and step 5 the count is 3, and node 15 is point 2 of 3 between
            // a and b.
            const int32_t i = static_cast<int32_t>((id - rowFirst) / step + 1);
            Vec_BiasedPosition(system, i, count, 1.0, &degenerate, a, b, &node.x, &node.y, &node.z, false);
            // The position comes out in the block's system and is stored in global coordinates;
            // defCsys remembers the system.
            Csys_PointToGlobal(system, &node.x, &node.y, &node.z);
            node.defCsys = system;
            if (!Db_Write(static_cast<int32_t>(id), &node)) Tvl_Fail();
            else ++s.nodes;
        }
    }
}

// Form 0 lines hold a node and then its value; in the other forms the value comes first and the
// IDs follow from field 2. The rotational part of a load is stored as baseKind + 1.
void Tvl_ReadAppliedLoads(int32_t baseKind)
{
    TovelReadState& s = g_TvlRead;
    TvlEnsureLoadSet();
    Tvl_SplitLine();
    const int32_t form = Tvl_IntField(1, 0);
    bool reported = false;
    while (TvlNextBlockLine()) {
        uint8_t dof[6];
        if (!TvlLineDofs(TVL_LOAD_DOFS, dof)) continue;
        if (form == 0) {
            const int32_t node = Tvl_IntField(1, 0);
            if (Id_IsValid(node)) TvlStoreNodalLoad(node, baseKind, Tvl_RealField(2, 0.0), dof);
            continue;
        }
        const double value = Tvl_RealField(1, 0.0);
        const bool known = TvlForEachId(form, 2, [&](int32_t node) {
            TvlStoreNodalLoad(node, baseKind, value, dof);
            return s.goOn != 0;
        });
        // For the range forms false means a bad range that TvlForEachId has already reported. An
        // unknown form fails on each line, so it is named once for the block.
        if (!known && !reported && form != 11 && form != 111 && form != 21 && form != 31) {
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, s.line, static_cast<long>(form));
            reported = true;
        }
    }
}

// Finds the element behind each line's corner nodes through an index built once for the block. The
// elements must be in the database by then, or their faces are reported as not found.
void Tvl_ReadPressures()
{
    TovelReadState& s = g_TvlRead;
    TvlEnsureLoadSet();
    Tvl_SplitLine();
    const int32_t form = Tvl_IntField(1, 0);
    if (form != 1) Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, "ELEMENT PRESSURE", static_cast<long>(form));
    std::map<TvlFaceKey, std::pair<int32_t, int32_t>> index;
    if (form == 1) index = TvlFaceIndex();
    while (TvlNextBlockLine()) {
        // The lines of an unsupported form are still consumed, or the driver would take them for
        // keyword lines.
        if (form != 1) continue;
        int32_t ids[4];
        for (int32_t k = 0; k < 4; ++k) ids[k] = Tvl_IntField(k + 2, 0);
        // A fourth corner that is 0 or left out means a triangular face.
        const int32_t count = ids[3] == 0 ? 3 : 4;
        const auto it = index.find(TvlKeyOf(ids, count));
        if (it == index.end()) {
            char text[4][16];
            for (int32_t k = 0; k < 4; ++k) {
                text[k][0] = '\0';
                if (ids[k] != 0) std::snprintf(text[k], sizeof text[k], "%ld", static_cast<long>(ids[k]));
            }
            Msg_Print(MSGF_ERROR, TVL_MSG_NO_FACE, text[0], text[1], text[2], text[3]);
            continue;
        }
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = it->second.first;
        LoadRec_SetFace(l, it->second.second);
        l.value[0] = Tvl_RealField(1, 0.0);
        const int32_t id = Tvl_NextFreeId(DBT_LOAD, s.loadSet, 1);
        if (s.goOn && !Db_Write(id, &l, s.loadSet)) Tvl_Fail();
    }
}

// Each line holds one temperature and then the IDs it applies to, from field 2. Without a form
// number the block is read as form 1, a plain list of IDs.
void Tvl_ReadTemperatures(bool elemental)
{
    TovelReadState& s = g_TvlRead;
    TvlEnsureLoadSet();
    Tvl_SplitLine();
    const int32_t form = Tvl_IntField(1, 1);
    if (form == 2) Msg_Print(MSGF_ERROR, TVL_MSG_NOT_SUPPORTED, "ELEMENT TEMPERATURE 2");
    bool reported = form == 2;
    while (TvlNextBlockLine()) {
        if (form == 2) continue;
        const double temperature = Tvl_RealField(1, 0.0);
        const bool known = TvlForEachId(form, 2, [&](int32_t id) {
            TvlStoreTemperature(elemental, id, temperature);
            return s.goOn != 0;
        });
        if (!known && !reported && form != 11 && form != 21 && form != 31) {
            Msg_Print(MSGF_ERROR, MSG_NOT_SUPPORTED, s.line, static_cast<long>(form));
            reported = true;
        }
    }
}

// The entry's own line holds three velocity components and then the three of the center; values
// left out are 0.
void Tvl_ReadCentripetal()
{
    LoadSetRecord ls;
    if (!TvlBodyLoadSet(&ls)) return;
    bool any = false;
    for (int32_t a = 0; a < 3; ++a) {
        ls.rotVelocity[a] = Tvl_RealField(a + 1, 0.0);
        ls.rotCenter[a] = Tvl_RealField(a + 4, 0.0);
        if (ls.rotVelocity[a] != 0.0) any = true;
    }
    // The flag follows the velocity alone, so an entry of zeros switches this body load off again.
    ls.velocityBodyLoad = any ? 1 : 0;
    if (!Db_Write(g_TvlRead.loadSet, &ls)) Tvl_Fail();
}

// Fields 1-3 are the linear acceleration, 4-6 the rotational one and 7-9 the center. An entry with
// just 0 0 -9.81 sets accel[2] and switches the body load on.
void Tvl_ReadGravity()
{
    LoadSetRecord ls;
    if (!TvlBodyLoadSet(&ls)) return;
    bool any = false;
    for (int32_t a = 0; a < 3; ++a) {
        ls.accel[a] = Tvl_RealField(a + 1, 0.0);
        ls.rotAccel[a] = Tvl_RealField(a + 4, 0.0);
        ls.rotCenter[a] = Tvl_RealField(a + 7, 0.0);
        if (ls.accel[a] != 0.0 || ls.rotAccel[a] != 0.0) any = true;
    }
    ls.accelBodyLoad = any ? 1 : 0;
    if (!Db_Write(g_TvlRead.loadSet, &ls)) Tvl_Fail();
}

// Adds nodes to one of three constraint sets, chosen by which (0 to 2, the index into NAMES and
// dofSets). Lines hold no value, so their IDs start at field 1.
void Tvl_ReadDofSet(int32_t which)
{
    TovelReadState& s = g_TvlRead;
    static const char* const NAMES[3] = {"Constraint Set", "ACTIVATE Set", "ELIMINATE Set"};
    // The set is made by the first block of its kind and shared by later ones, whatever load set
    // is current.
    if (s.dofSets[which] == 0) {
        ConstraintSetRecord cs;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &cs);
        std::snprintf(cs.title, sizeof cs.title, "%s %s", s.programCode == PROG_SPRINT ? "SPRINT" : "TOVEL",
                      NAMES[which]);
        const int32_t id = Tvl_NextFreeId(DBT_CONSTRAINT_SET, SET_MAIN, 1);
        if (!s.goOn) return;
        if (!Db_Write(id, &cs)) {
            Tvl_Fail();
            return;
        }
        s.dofSets[which] = id;
        ++s.constraintSets;
    }
    const int32_t set = s.dofSets[which];
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CONSTRAINT_SET] = set;
    Tvl_SplitLine();
    const int32_t form = Tvl_IntField(1, 1);
    while (TvlNextBlockLine()) {
        // A line of freedoms without a node ("ALL O" for "ALL 0"): the node's number lost, named.
        if (Tvl_FieldCount() == 0) {
            Tvl_CountNoNumberLine();
            continue;
        }
        uint8_t dof[6];
        if (!TvlLineDofs(TVL_SET_DOFS, dof)) continue;
        TvlForEachId(form, 1, [&](int32_t node) {
            NodalConstraintRecord c;
            // Freedoms add up: a node named with TX on one line and TZ on another ends with both,
            // because the stored record is read first and no DOF is cleared.
            if (!Db_Read(node, &c, set)) Ent_InitRecord(DBT_CONSTRAINT, &c);
            for (int32_t d = 0; d < 6; ++d)
                if (dof[d]) c.dof[d] = 1;
            if (!Db_Write(node, &c, set)) Tvl_Fail();
            return s.goOn != 0;
        });
    }
}
