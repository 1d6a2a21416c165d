// The 6.0 dialect's constraints, loads, groups and results: blocks 506 (constraint sets with their
// nodal and geometric constraints and equations), 507 (load sets with their loads and
// temperatures), 408 (groups with rules and lists) and 451 (output vectors with their values).
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/lists/id_list.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

constexpr int32_t LSET_MAIN = 1;
// Slots of an equation record, kept as three parallel arrays: 70 doubles from 0, 70 int32 from 560
// and 70 bytes from 840, ending at 910.
constexpr int32_t LSET_EQUATION_TERMS = 70;
constexpr int32_t LSET_CLIP_PLANES = 6;

// The set's own ID is the set number of its child records: type 18 nodal constraints, type 19
// geometric ones and type 20 equations. Layout 506004 closes the nodal section and each of the
// three geometric sections, so it is written four times, empty sections included.
void LsetConstraintSet(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(506, r, id);
    Lneu_Walk(18, id, 1, [](int32_t nid, const uint8_t* c) { Lneu_WriteLayout(506002, c, nid); });
    Lneu_WriteLayout(506004, r, id);
    for (int32_t type = 3; type <= 5; ++type) {
        // The records of one entity type in ascending record ID: a walk per type.
        static uint8_t g[LNEU_RECORD_MAX];
        for (int32_t gid = Lneu_FirstId(19, id, 1); gid != 0; gid = Lneu_NextId(19, id, gid)) {
            if (Lneu_Read(19, id, gid, g) && Lneu_I32(g, 20) == type) Lneu_WriteLayout(506003, g, gid);
        }
        Lneu_WriteLayout(506004, r, id);
    }
    Lneu_Walk(20, id, 1, [](int32_t eid, const uint8_t* e) {
        Lneu_WriteLayout(506005, e, eid);
        Lneu_WriteEquationTerms(e);
    });
    for (int32_t i = 0; i < 3; ++i) Neu_WriteInt(-1);
    Neu_EndLine();
}

bool LsetDirectionFlags(int32_t kind) { return (kind >= 1 && kind <= 8) || (kind >= 10 && kind <= 12); }
bool LsetFaceBytes(int32_t kind) { return kind == 41 || kind == 42 || (kind >= 44 && kind <= 47); }

// Writes one load. The three bytes at 48 have two readings: flags for geometric loads and for the
// kinds in LsetDirectionFlags, plain byte values for the kinds in LsetFaceBytes. Other kinds, 43
// for example, write neither. The geometric test comes first, so a geometric load of kind 42 gets
// flags.
void LsetLoad(const uint8_t* r, bool geometric)
{
    // Loads are written with ID 0, so a report about a field of theirs cannot name the record.
    Lneu_WriteLayout(507002, r, 0);
    const int32_t kind = Lneu_I32(r, 56);
    if (geometric || LsetDirectionFlags(kind)) {
        for (int32_t i = 0; i < 3; ++i) Neu_WriteBool(r[48 + i]);
    } else if (LsetFaceBytes(kind)) {
        for (int32_t i = 0; i < 3; ++i) Neu_WriteByte(r[48 + i]);
    }
    Neu_EndLine();
    Lneu_WriteLayout(507003, r, 0);
    if (geometric) Lneu_WriteLayout(507004, r, 0);
}

void LsetLoadSet(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(507, r, id);
    Lneu_Walk(13, id, 1, [](int32_t, const uint8_t* l) { LsetLoad(l, false); });
    Lneu_WriteLayout(507005, r, id);
    Lneu_Walk(14, id, 1, [](int32_t, const uint8_t* l) { LsetLoad(l, true); });
    Lneu_WriteLayout(507005, r, id);
    // Types 15 and 16 form two separate sections, each with its own closing line, so two closing
    // lines appear even when the set has no temperatures.
    for (int32_t type = 15; type <= 16; ++type) {
        Lneu_Walk(type, id, 1, [](int32_t tid, const uint8_t* t) { Lneu_WriteLayout(507006, t, tid); });
        for (int32_t i = 0; i < 3; ++i) Neu_WriteInt(-1);
        Neu_WriteReal(0.0);
        Neu_WriteReal(0.0);
        Neu_WriteInt(-1);
        Neu_WriteBool(1);
        Neu_EndLine();
    }
}

void LsetGroup(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(408, r, id);
    const LneuShape* shape = Lneu_Shape();
    const LneuLayout* flags = Lneu_Layout(408002);
    const LneuLayout* plane = Lneu_Layout(408003);
    for (int32_t i = 0; i < LSET_CLIP_PLANES; ++i) {
        // One flag table and one plane table serve all six planes by moving the start of the
        // record: plane 2 reads its flags from byte 2 on and its plane data from byte 48 on. The
        // size shrinks by the same amount, so the bounds check in Lneu_WriteFields still stops at
        // the record's real end.
        Lneu_WriteFields(flags->fields, r + i, flags->recordSize - i, id);
        Lneu_WriteFields(plane->fields, r + 24 * i, plane->recordSize - 24 * i, id);
    }
    Neu_WriteCount(shape->ruleCodes);
    Neu_EndLine();
    for (int32_t i = 0; i < shape->ruleCodes; ++i) {
        // The record starts with one set number per rule code. Codes whose number is 0 write no
        // lines, so the code is written before each list and a count of -1 ends the section.
        const int32_t set = Lneu_I32(r, 4 * i);
        if (set == 0) continue;
        Neu_WriteCount(i);
        Neu_EndLine();
        if (set >= 1 && set <= LNEU_ID_LIMIT) {
            Lneu_Walk(shape->groupRuleType, set, 1,
                      [](int32_t rid, const uint8_t* g) { Lneu_WriteLayout(408004, g, rid); });
        }
        for (int32_t k = 0; k < 4; ++k) Neu_WriteInt(-1);
        Neu_EndLine();
    }
    Neu_WriteCount(-1);
    Neu_EndLine();
    Neu_WriteCount(shape->categories);
    Neu_EndLine();
    for (int32_t i = 0; i < shape->categories; ++i) {
        const int32_t set = Lneu_I32(r, shape->categoryAt + 4 * i);
        if (set == 0) continue;
        Neu_WriteCount(i);
        Neu_EndLine();
        if (set >= 1 && set <= LNEU_ID_LIMIT) {
            const int32_t listType = shape->groupListType;
            // Starting after -1 lets ID 0 be found as well; the walk ends at the first result
            // outside 0 to LNEU_ID_LIMIT.
            for (int32_t m = IdList_Next(listType, set, -1); m >= 0 && m <= LNEU_ID_LIMIT;
                 m = IdList_Next(listType, set, m)) {
                Neu_WriteInt(m);
                Neu_EndLine();
            }
        }
        Neu_WriteInt(-1);
        Neu_EndLine();
    }
    Neu_WriteCount(-1);
    Neu_EndLine();
}

}  // namespace

void Lneu_WriteEquationTerms(const uint8_t* e)
{
    int32_t n = 0;
    // The count comes before the terms in the file, so the slots are scanned twice with the same
    // test. With only slots 0 and 2 used, it writes 2 and then two lines; gaps are allowed.
    for (int32_t i = 0; i < LSET_EQUATION_TERMS; ++i) n += Lneu_I32(e, 560 + 4 * i) != 0 ? 1 : 0;
    Neu_WriteCount(n);
    Neu_EndLine();
    for (int32_t i = 0; i < LSET_EQUATION_TERMS; ++i) {
        if (Lneu_I32(e, 560 + 4 * i) == 0) continue;
        Neu_WriteInt(Lneu_I32(e, 560 + 4 * i));
        Neu_WriteChar(static_cast<char>(e[840 + i]));
        Neu_WriteReal(Lneu_F64(e, 8 * i));
        Neu_EndLine();
    }
}

void Neu_WriteConstraints60()
{
    Lneu_StartBlock(506);
    const int32_t n = Lneu_Walk(17, LSET_MAIN, 1, LsetConstraintSet);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 17);
}

void Neu_WriteLoadSets60()
{
    Lneu_StartBlock(507);
    const int32_t n = Lneu_Walk(12, LSET_MAIN, 1, LsetLoadSet);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 12);
}

void Neu_WriteGroups60()
{
    Lneu_StartBlock(408);
    const int32_t n = Lneu_Walk(Lneu_Shape()->groupType, LSET_MAIN, 1, LsetGroup);
    Lneu_EndBlock();
    // The report takes the current type number, 24, while the walk uses the open file's own number
    // from the shape.
    Neu_ReportTranslated(n, 24);
}

void Neu_WriteOutputVectors60()
{
    static uint8_t set[LNEU_RECORD_MAX];
    Lneu_StartBlock(451);
    int32_t count = 0;
    const int32_t setType = Lneu_Shape()->outputSetType;
    for (int32_t sid = Lneu_FirstId(setType, LSET_MAIN, 1); sid != 0; sid = Lneu_NextId(setType, LSET_MAIN, sid)) {
        if (!Lneu_Read(setType, LSET_MAIN, sid, set)) continue;
        static int32_t s_outputSet;
        // Assigned apart from the declaration because a static initialiser would run only once and
        // keep the first set's ID for all later sets. Static storage lets the lambda below read it
        // without a capture.
        s_outputSet = sid;
        // Vectors are the type after the output set's, stored in the set numbered by the output
        // set's ID. The count adds up over all output sets.
        count += Lneu_Walk(setType + 1, sid, 1, [](int32_t vid, const uint8_t* v) {
            Neu_WriteInt(s_outputSet);
            Neu_WriteInt(vid);
            Neu_WriteBool(1);
            Neu_EndLine();
            Lneu_WriteLayout(451, v, vid);
            // The first field of a vector names the set that holds its values. A number out of
            // range gives a vector with no value lines, still closed by the -1 line.
            const int32_t values = Lneu_I32(v, 0);
            if (values >= 1 && values <= LNEU_ID_LIMIT) {
                Lneu_Walk(Lneu_Shape()->outputSetType + 2, values, 1,
                          [](int32_t eid, const uint8_t* d) { Lneu_WriteLayout(451002, d, eid); });
            }
            Neu_WriteInt(-1);
            Neu_WriteReal(0.0);
            Neu_EndLine();
        });
    }
    Lneu_EndBlock();
    Neu_ReportTranslated(count, 29);
}

}  // namespace Legacy
