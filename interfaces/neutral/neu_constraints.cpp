// Neutral-file blocks of constraint sets (506, before 5.0 406, oldest 6): nodal constraints,
// constraints on geometry and constraint equations.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/util/line_reader.h"
#include "core/group_codes.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "interfaces/neutral/neu_messages.h"

namespace {

// Carries constraint sets between the model database and the neutral file. A set is its ID line
// and title, then nodal constraints, from 5.0 on constraints on geometry, and from 4.0 on
// equations; reader and writer must keep this order and the same fields per version. Each list
// closes with a line whose ID is -1, and the reader takes any ID below 1 as the end. A set that
// isn't kept is still read to its end, so that the next set starts on the right line. The readers
// return false only when a store fails.
constexpr int32_t OLD_TERMS = 12;

// The nodal constraints of one set, up to their end line.
bool ReadNodal(int32_t set, bool keep)
{
    const bool v40 = Neu_ReadFrom(4.0);
    const bool v50 = Neu_ReadFrom(5.0);
    while (true) {
        Neu_NextLine();
        NodalConstraintRecord r;
        Ent_InitRecord(DBT_CONSTRAINT, &r);
        int32_t node = 0;
        Neu_ReadId(false, &node);
        // Older lines go straight from the node to the six DOF flags; colour and layer then keep
        // what Ent_InitRecord gave them.
        if (v40) {
            Neu_ReadUShort(&r.color);
            Neu_ReadId(false, &r.layer);
        }
        for (uint8_t& f : r.dof) Neu_ReadBool(&f);
        // The mark is a byte: a user record an expansion merged into keeps its own DOFs in it.
        if (v50) Neu_ReadByte(&r.expansionMark);
        Neu_CheckLineHoldsNoMore();
        // The end line has the fields of a record, so it is read like one and recognized here,
        // before anything is stored. The test for exhausted input ends the loop when the end line
        // never comes.
        if (node < 1 || Neu_Exhausted()) return true;
        Neu_ConvertOldColor(&r.color);
        if (keep && !Neu_StoreRecord(DBT_CONSTRAINT, set, node, &r)) return false;
    }
}

bool ReadOnGeometry(int32_t set, bool keep, int32_t* nextId)
{
    // The file doesn't name the kind: it follows from the position, as three lists come one after
    // another, each with its own end line. The break below therefore ends one kind, not the whole
    // read.
    for (int32_t kind = 3; kind <= 5; ++kind) {
        while (true) {
            Neu_NextLine();
            GeometryConstraintRecord r;
            Ent_InitRecord(DBT_GEOM_CONSTRAINT, &r);
            Neu_ReadId(false, &r.entity);
            Neu_ReadUShort(&r.color);
            Neu_ReadId(false, &r.layer);
            for (uint8_t& f : r.dof) Neu_ReadBool(&f);
            Neu_ReadBool(&r.expanded);
            Neu_CheckLineHoldsNoMore();
            if (r.entity < 1 || Neu_Exhausted()) break;
            r.entityType = kind;
            if (!keep) continue;
            // The lines carry no record ID, so one is sought here, starting from the last ID given
            // instead of from 1. Without a valid ID the record is dropped and reading goes on with
            // the next line.
            const int32_t id = Db_NextId(1, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, *nextId, 1);
            if (!Neu_ValidId(id)) continue;
            if (!Neu_StoreRecord(DBT_GEOM_CONSTRAINT, set, id, &r)) return false;
            *nextId = id;
        }
    }
    return true;
}

bool ReadEquations(int32_t set, bool keep)
{
    // True from 4.5 on, false for 4.41, which the margin of 1e-6 keeps on the old side.
    const bool counted = Neu_ReadState()->fileVersion > 4.41 + 1e-6;
    while (true) {
        Neu_NextLine();
        ConstraintEquationRecord r;
        Ent_InitRecord(DBT_CONSTRAINT_EQ, &r);
        int32_t id = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&r.color);
        Neu_ReadId(false, &r.layer);
        // The end line has no count line after it, so the return must come before the next line is
        // read.
        if (id < 1 || Neu_Exhausted()) return true;
        Neu_ConvertOldColor(&r.color);
        Neu_NextLine();
        int16_t t = 0;
        Neu_ReadCount(&t);
        // The count line is read in either layout, but files up to 4.41 have 12 term lines
        // whatever it says. Trusting the count there could leave term lines to be read as the next
        // equation.
        const int32_t terms = counted ? t : OLD_TERMS;
        for (int32_t i = 0; i < terms && !Neu_Exhausted(); ++i) {
            Neu_NextLine();
            int32_t node = 0;
            uint8_t dof = 0;
            double coefficient = 0;
            Neu_ReadId(false, &node);
            Neu_ReadByte(&dof);
            Neu_ReadReal(&coefficient);
            // Terms beyond the record's capacity are still read, to stay in step with the file,
            // but not stored. The report comes once, at the first of them.
            if (i < CONSTRAINT_EQ_TERMS) {
                r.node[i] = node;
                r.dof[i] = dof;
                r.coefficient[i] = coefficient;
            } else if (i == CONSTRAINT_EQ_TERMS) {
                Neu_ReportExcess(DBT_CONSTRAINT_EQ, id);
            }
        }
        if (keep && !Neu_MustSkipRecord(offsetOk, DBT_CONSTRAINT_EQ, set, id) &&
            !Neu_StoreRecord(DBT_CONSTRAINT_EQ, set, id, &r))
            return false;
    }
}

// Whether a line holds whole numbers alone, each followed by its comma, as many as fields.
bool ConstraintLineOfNumbers(const char* line, int32_t fields)
{
    int32_t count = 0;
    const char* p = line;
    while (*p == ' ') ++p;
    while (*p != '\0' && *p != '\r' && *p != '\n') {
        if (*p == '-') ++p;
        if (*p < '0' || *p > '9') return false;
        while (*p >= '0' && *p <= '9') ++p;
        // The last number needs its comma too: with 7 fields \"12,1,1,1,0,0,0,\" passes, and the
        // same line without the final comma fails, as does a space before a comma.
        if (*p++ != ',') return false;
        ++count;
        while (*p == ' ') ++p;
    }
    // An empty line has a count of 0 and so never matches the field counts the caller asks for.
    return count == fields;
}

}  // namespace

bool Neu_ReadConstraints()
{
    int32_t count = 0;
    do {
        ConstraintSetRecord s;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &s);
        int32_t id = 0;
        // The block's first line, or the one read at the foot of the loop, is already loaded, so
        // the ID is taken before moving on.
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_NextLine();
        Neu_ReadString(s.title, sizeof s.title);
        // A title of the layout of a nodal constraint's line (or of the line that ends them) is
        // that line in the title's place: the title line was lost, and the set's first record
        // with it. A title that ends in such a line has the first record's line joined to it.
        NeutralReadContext* c = Neu_ReadState();
        // The fields of a ReadNodal line: node and six DOFs make 7, colour and layer make 9 from
        // 4.0 on, the expansion mark makes 10 from 5.0 on. A change to that layout must be made
        // here too.
        const int32_t nodalFields = Neu_ReadFrom(5.0) ? 10 : Neu_ReadFrom(4.0) ? 9 : 7;
        // Tries the start of the line and then each digit or minus sign, so in a file before 4.0
        // \"Clamp12,1,1,1,0,0,0,\" matches from the 1 of 12. The stored position is one more than
        // the line's start because 0 means that no bad field was found; a position already noted
        // is kept. Binary files are not tested.
        for (const char* at = c->line; !c->binary && c->badFieldAt == 0 && *at != '\0'; ++at)
            if ((at == c->line || (*at >= '0' && *at <= '9') || *at == '-') &&
                ConstraintLineOfNumbers(at, nodalFields))
                c->badFieldAt = Txt_LineStart() + 1;
        const bool keep = Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_CONSTRAINT_SET, SET_MAIN, id);
        if (keep) {
            Neu_ReportEntity(MSG_READING_ENTITY, DBT_CONSTRAINT_SET, id);
            // The set record goes in before the constraints stored under its ID.
            if (!Neu_StoreRecord(DBT_CONSTRAINT_SET, SET_MAIN, id, &s)) return false;
            ++count;
        }
        if (!ReadNodal(id, keep)) return false;
        int32_t nextGeometry = 1;
        if (Neu_ReadFrom(5.0) && !ReadOnGeometry(id, keep, &nextGeometry)) return false;
        if (Neu_ReadFrom(4.0) && !ReadEquations(id, keep)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_CONSTRAINT_SET);
    return true;
}

namespace {
void WriteNodal(int32_t set)
{
    const bool v40 = Neu_WriteFrom(4.0);
    const bool v50 = Neu_WriteFrom(5.0);
    for (int32_t node = Db_NextId(0, DBT_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(node);
         node = Db_NextId(0, DBT_CONSTRAINT, DB_SEEK_NEXT, set, node, 1)) {
        NodalConstraintRecord r;
        int32_t rid = node;
        if (!Neu_GroupAllows(GCAT_NODAL_CONSTRAINT, node)) continue;
        if (!Db_Read(rid, &r, set)) continue;
        Neu_WriteId(node);
        if (v40) {
            Neu_WriteShort(r.color);
            Neu_WriteId(r.layer);
        }
        for (uint8_t f : r.dof) Neu_WriteBool(f);
        if (v50) Neu_WriteByte(r.expansionMark);
        Neu_EndLine();
    }
    // The end line repeats the field count of a record for the version, 7, 9 or 10, which
    // ReadNodal expects when it reads the line like any other.
    Neu_WriteId(-1);
    if (v40) {
        Neu_WriteShort(-1);
        Neu_WriteId(-1);
    }
    for (int i = 0; i < 6; ++i) Neu_WriteBool(0);
    if (v50) Neu_WriteBool(0);
    Neu_EndLine();
}

void WriteOnGeometry(int32_t set, bool geometry)
{
    for (int32_t kind = 3; kind <= 5; ++kind) {
        // Without geometry the walk starts at 0, which is no valid ID, so no record is written but
        // the three end lines still are; the reader counts on them.
        for (int32_t id = geometry ? Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, 1, 1) : 0;
             Neu_ValidId(id); id = Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_NEXT, set, id, 1)) {
            GeometryConstraintRecord r;
            int32_t rid = id;
            if (!Db_Read(rid, &r, set)) continue;
            // Records of the three kinds share one ID range, so the set is walked once per kind to
            // give each list its own records.
            if (r.entityType != kind) continue;
            // Relies on the point, curve and surface categories having consecutive codes. The test
            // is on the constrained entity, not on the record's ID.
            if (!Neu_GroupAllows(GCAT_POINT_CONSTRAINT + (kind - 3), r.entity)) continue;
            Neu_WriteId(r.entity);
            Neu_WriteShort(r.color);
            Neu_WriteId(r.layer);
            for (uint8_t f : r.dof) Neu_WriteBool(f);
            Neu_WriteBool(r.expanded);
            Neu_EndLine();
        }
        Neu_WriteId(-1);
        Neu_WriteShort(-1);
        Neu_WriteId(-1);
        // Six DOF flags and the expanded flag.
        for (int i = 0; i < 7; ++i) Neu_WriteBool(0);
        Neu_EndLine();
    }
}

void WriteNeutralEquations(int32_t set)
{
    const bool counted = Neu_WriteFrom(4.5);
    for (int32_t id = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_CONSTRAINT_EQ, DB_SEEK_NEXT, set, id, 1)) {
        ConstraintEquationRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r, set)) continue;
        int32_t slots[CONSTRAINT_EQ_TERMS];
        int32_t terms = 0;
        // A whole-model write takes every equation. In a group-only write one term whose node is
        // in the group's list is enough, and the equation is then written with all its terms, also
        // those on other nodes.
        bool member = !Neu_GroupOnly();
        for (int32_t i = 0; i < CONSTRAINT_EQ_TERMS; ++i) {
            if (r.node[i] == 0) continue;
            // Collects the used slots, so that gaps don't reach the file: nodes 5, 0, 9 give slots
            // 0 and 2 and two terms.
            slots[terms++] = i;
            member = member || Neu_GroupAllows(GCAT_CONSTRAINT_EQ, r.node[i]);
        }
        if (!member) continue;
        Neu_WriteId(id);
        Neu_WriteShort(r.color);
        Neu_WriteId(r.layer);
        Neu_EndLine();
        int32_t written = terms;
        // The old layout has exactly 12 term lines. An equation of 3 terms gets 9 lines of zeros,
        // whose node 0 marks an unused slot; one of more than 12 is reported and only its first 12
        // are written.
        if (!counted) {
            if (terms > OLD_TERMS) Msg_Print(MSGF_ERROR, MSG_TOO_MANY_TERMS, static_cast<long>(id));
            written = OLD_TERMS;
        }
        Neu_WriteCount(written);
        Neu_EndLine();
        for (int32_t i = 0; i < written; ++i) {
            if (i < terms) {
                Neu_WriteId(r.node[slots[i]]);
                Neu_WriteSmallInt(r.dof[slots[i]]);
                Neu_WriteReal(r.coefficient[slots[i]]);
            } else {
                Neu_WriteId(0);
                Neu_WriteSmallInt(0);
                Neu_WriteReal(0.0);
            }
            Neu_EndLine();
        }
    }
    Neu_WriteId(-1);
    Neu_WriteShort(-1);
    Neu_WriteId(-1);
    Neu_EndLine();
}
}  // namespace

void Neu_WriteConstraints()
{
    const bool geometry = Neu_WriteState()->writeGeometry != 0;
    int32_t count = 0;
    // A group without constraints of any kind gets no block at all.
    if (Neu_GroupOnly() && Neu_GroupListEmpty(GCAT_NODAL_CONSTRAINT) && Neu_GroupListEmpty(GCAT_CONSTRAINT_EQ) &&
        Neu_GroupListEmpty(GCAT_POINT_CONSTRAINT) && Neu_GroupListEmpty(GCAT_CURVE_CONSTRAINT) &&
        Neu_GroupListEmpty(GCAT_SURFACE_CONSTRAINT))
        return;
    Neu_BeginBlock(Neu_WriteFrom(5.0) ? 506 : 406);
    for (int32_t id = Neu_NextWriteId(DBT_CONSTRAINT_SET, 0); id != 0; id = Neu_NextWriteId(DBT_CONSTRAINT_SET, id)) {
        ConstraintSetRecord s;
        int32_t rid = id;
        if (!Db_Read(rid, &s)) continue;
        // Ends the title within its array before it is written as a string.
        s.title[sizeof s.title - 1] = '\0';
        Neu_WriteId(id);
        Neu_EndLine();
        Neu_WriteString(s.title);
        Neu_EndLine();
        WriteNodal(id);
        // For a target version before 5.0 constraints on geometry are left out entirely, end lines
        // included, just as the reader expects.
        if (Neu_WriteFrom(5.0)) WriteOnGeometry(id, geometry);
        if (Neu_WriteFrom(4.0)) WriteNeutralEquations(id);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_CONSTRAINT_SET);
}
