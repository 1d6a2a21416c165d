// Neutral-file blocks of properties (402, oldest 2), the laminate layouts of older versions and
// the expansion of old spring and damper definitions after a read.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_store.h"
#include "entities/sections/sect_outline.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

// Reads and writes property records of a neutral file in the layout of block 402, and reads the
// oldest layout of block 2. A 402 record is read into an initialised PropertyRecord, has its
// laminate values moved if the file is older than 5.0, and is then stored or handed to the caller;
// the writer makes the opposite move for an older target. Old springs and dampers hold six
// directional values in one property, so their reader parks these in scratch records and sets
// oldSprings in the shared read context. Neu_ExpandOldSprings uses them once the elements are read
// and before the scratch sets are deleted.
constexpr int32_t MSG_PLY_LOST = 11080;
constexpr int32_t MSG_EXPANDING_SPRINGS = 10378;
// The same two set numbers are used for the parked values, the element lists and the expansions,
// so one number selects everything that belongs to springs or to dampers.
constexpr int32_t OLD_SPRING_SET = 5;
constexpr int32_t OLD_DAMPER_SET = 6;
constexpr int32_t OLD_REFS = 45;
// Room for three leading values and one pair for each of 45 plies: 3 + 2 * 45 = 93.
constexpr int32_t OLD_VALUES = 93;

bool IsLaminateProperty(int32_t type) { return type == ELEM_LAMINATE || type == ELEM_LAMINATE_PARABOLIC; }

// Values are numbered from 1.
double& Value(PropertyRecord* r, int32_t number) { return r->value[number - 1]; }

// The laminate values of a file before 5.0 back to their current places.
void LaminateFromOldLayout(PropertyRecord* r, const double* file, double version)
{
    // The tolerance keeps a version read as 4.0999999 from counting as older than 4.1. In this
    // layout 20 pairs start at file value 3 and value 3 itself stands behind them at 43: pair 1
    // goes from 3 and 4 to 11 and 12, pair 20 from 41 and 42 to 49 and 50.
    if (version < 4.1 - 1e-6) {
        Value(r, 3) = file[43 - 1];
        for (int32_t i = 1; i <= 20; ++i) {
            Value(r, 9 + 2 * i) = file[1 + 2 * i - 1];
            Value(r, 10 + 2 * i) = file[2 + 2 * i - 1];
        }
        return;
    }
    // From 4.1 on the pairs start one place later and there are 45 of them: pair 1 goes from file
    // values 4 and 5 to 11 and 12, pair 45 from 92 and 93 to 99 and 100. Value 3 is already in
    // place.
    for (int32_t i = 1; i <= 45; ++i) {
        Value(r, 9 + 2 * i) = file[2 + 2 * i - 1];
        Value(r, 10 + 2 * i) = file[3 + 2 * i - 1];
    }
    // These places still hold the first pairs as the file had them, which now stand from 11 on.
    for (int32_t v = 4; v <= 10; ++v) Value(r, v) = 0.0;
}

// Reads one 402 record (line 1 read from the current line).
void ReadNeutralProperty(int32_t* id, bool* offsetOk, PropertyRecord* r)
{
    *offsetOk = Neu_ReadId(false, id);
    Neu_ReadUShort(&r->color);
    Neu_ConvertOldColor(&r->color);
    Neu_ReadId(false, &r->material);
    Neu_ReadInt(&r->propType);
    Neu_ReadId(false, &r->layer);
    Neu_ReadId(true, &r->csys);
    Neu_NextLine();
    Neu_ReadString(r->title, sizeof r->title);
    Neu_NextLine();
    Neu_ReadByte(&r->optionA);
    Neu_ReadByte(&r->optionB);
    Neu_ReadByte(&r->optionC);
    Neu_ReadByte(&r->optionD);
    Neu_NextLine();
    int16_t n = 0;
    Neu_ReadCount(&n);
    for (int32_t i = 0; i < n; ++i) {
        // The line is advanced only when a group of eight begins, so a count of 0 takes no line
        // and a count of 10 takes two, at i = 0 and i = 8.
        if (i % 8 == 0) {
            Neu_NextLine();
            if (Neu_Exhausted()) break;
        }
        int32_t v = 0;
        Neu_ReadId(false, &v);
        // IDs beyond the record's slots are still read, to keep the position in the file in step,
        // but are dropped; the excess is reported once, at the first of them.
        if (i < PROP_MATERIAL_SLOTS) r->materialSlot[i] = v;
        else if (i == PROP_MATERIAL_SLOTS) Neu_ReportExcess(DBT_PROPERTY, *id);
    }
    Neu_NextLine();
    int16_t m = 0;
    Neu_ReadCount(&m);
    // Collected apart from the record, so that the laminate move can read the file's numbers while
    // it overwrites the record's. Values the file does not give become 0, replacing whatever the
    // initialised record held.
    double file[PROP_VALUES] = {};
    for (int32_t i = 0; i < m; ++i) {
        if (i % 5 == 0) {
            Neu_NextLine();
            if (Neu_Exhausted()) break;
        }
        double v = 0;
        Neu_ReadReal(&v);
        if (i < PROP_VALUES) file[i] = v;
        else if (i == PROP_VALUES) Neu_ReportExcess(DBT_PROPERTY, *id);
    }
    std::memcpy(r->value, file, sizeof r->value);
    const double version = Neu_ReadState()->fileVersion;
    if (IsLaminateProperty(r->propType) && version < 5.0 - 1e-6) LaminateFromOldLayout(r, file, version);
    if (Neu_ReadFrom(6.0)) {
        Neu_NextLine();
        int32_t k = 0;
        Neu_ReadInt(&k);
        // The cross-section outline goes to a new outline set that value 55 names; a count beyond
        // any outline's size is read as far as the file goes but not kept.
        std::vector<SectionPoint> points;
        for (int32_t i = 0; i < k && !Neu_Exhausted(); ++i) {
            Neu_NextLine();
            SectionPoint pt{};
            Neu_ReadReal(&pt.x);
            Neu_ReadReal(&pt.y);
            Neu_ReadByte(&pt.kind);
            if (i < SECT_MAX_OUTLINE_POINTS) points.push_back(pt);
        }
        if (!points.empty()) {
            // The set number the file gave in value 55 is replaced by that of the set just stored.
            // If storing gives no set, the file's number stays.
            const int32_t set = Sect_StoreOutline(0, static_cast<int32_t>(points.size()), points.data());
            if (set > 0) r->value[54] = set;
        }
    }
}

// Takes the record by value because the title's end and the laminate values are changed for
// writing; the caller's record stays as it was.
void WriteProperty(int32_t id, PropertyRecord r)
{
    r.title[sizeof r.title - 1] = '\0';
    const bool current = Neu_WriteFrom(5.0);
    Neu_WriteId(id);
    Neu_WriteShort(r.color);
    Neu_WriteId(r.material);
    Neu_WriteInt(r.propType);
    Neu_WriteId(r.layer);
    Neu_WriteId(r.csys);
    Neu_EndLine();
    Neu_WriteString(r.title);
    Neu_EndLine();
    Neu_WriteByte(r.optionA);
    Neu_WriteByte(r.optionB);
    Neu_WriteByte(r.optionC);
    Neu_WriteByte(r.optionD);
    Neu_EndLine();
    const int32_t n = current ? PROP_MATERIAL_SLOTS : OLD_REFS;
    if (!current) {
        // The older layout ends at slot 45, so each used slot from 46 on is reported by its number
        // and the property's ID, then left out.
        for (int32_t i = OLD_REFS; i < PROP_MATERIAL_SLOTS; ++i)
            if (r.materialSlot[i] != 0)
                Msg_Print(MSGF_ERROR, MSG_PLY_LOST, static_cast<long>(i + 1), static_cast<long>(id));
        // The older layout has no place for ply 0: its values would land on the laminate's own.
        if (IsLaminateProperty(r.propType) && Prop_PlyShift(r))
            Msg_Print(MSGF_ERROR, MSG_PLY_LOST, 0L, static_cast<long>(id));
        if (IsLaminateProperty(r.propType)) {
            PropertyRecord copy = r;
            // The reverse of the move made on reading files from 4.1 to 5.0: values 11 and 12 go
            // to 4 and 5, and pair 45 from 99 and 100 to 92 and 93. Pairs after that land beyond
            // the 93 values written.
            for (int32_t i = 1; i <= 90; ++i) {
                Value(&r, 2 + 2 * i) = Value(&copy, 9 + 2 * i);
                Value(&r, 3 + 2 * i) = Value(&copy, 10 + 2 * i);
            }
        }
    }
    Neu_WriteCount(n);
    for (int32_t i = 0; i < n; ++i) {
        if (i % 8 == 0) Neu_EndLine();
        Neu_WriteId(r.materialSlot[i]);
    }
    Neu_EndLine();
    const int32_t m = current ? PROP_VALUES : OLD_VALUES;
    Neu_WriteCount(m);
    for (int32_t i = 0; i < m; ++i) {
        if (i % 5 == 0) Neu_EndLine();
        Neu_WriteReal(r.value[i]);
    }
    Neu_EndLine();
    if (Neu_WriteFrom(6.0)) {
        // Bars and beams carry the points of the outline set their value 55 names.
        std::vector<SectionPoint> points;
        int32_t k = 0;
        const bool beam = r.propType == ELEM_BAR || r.propType == ELEM_BEAM || r.propType == ELEM_CURVED_BEAM;
        const int32_t set = static_cast<int32_t>(std::lround(r.value[54]));
        // The count is written for every property type, since the reader expects one in each
        // record from 6.0 on. Without an outline it must be 0, or the loop below would index
        // points that were not loaded.
        if (!beam || set <= 0 || !Sect_LoadOutline(set, 0, false, &k, &points)) k = 0;
        Neu_WriteInt(k);
        Neu_EndLine();
        for (int32_t i = 0; i < k; ++i) {
            const SectionPoint& pt = points[static_cast<size_t>(i)];
            Neu_WriteReal(pt.x);
            Neu_WriteReal(pt.y);
            Neu_WriteByte(pt.kind);
            Neu_EndLine();
        }
    }
}

}  // namespace

// With a property given, reads one record, hands it back unstored and leaves the line position on
// it. Otherwise reads and stores records up to the block's end; the block loop has already passed
// over an empty block, so the first record is read without a test. A failed store ends the read
// with false.
bool Neu_ReadProperties(PropertyRecord* property, int32_t* fileId)
{
    int32_t count = 0;
    do {
        PropertyRecord r;
        Ent_InitRecord(DBT_PROPERTY, &r);
        int32_t id = 0;
        bool offsetOk = true;
        ReadNeutralProperty(&id, &offsetOk, &r);
        if (fileId != nullptr) *fileId = id;
        if (property != nullptr) {
            *property = r;
            return true;
        }
        // ID 0 is what the writer gives a single property written on its own, so the record needs
        // a new ID here before it can be stored.
        if (id == 0) {
            id = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        }
        if (Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_PROPERTY, SET_MAIN, id)) {
            if (!Neu_StoreRecord(DBT_PROPERTY, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_PROPERTY);
    return true;
}

void Neu_WriteProperties(const PropertyRecord* property)
{
    Neu_BeginBlock(402);
    if (property != nullptr) {
        WriteProperty(0, *property);
        Neu_EndBlock();
        return;
    }
    int32_t count = 0;
    for (int32_t id = Neu_NextWriteId(DBT_PROPERTY, 0); id != 0; id = Neu_NextWriteId(DBT_PROPERTY, id)) {
        PropertyRecord r;
        int32_t rid = id;
        // A record that cannot be read is left out of both the file and the reported count.
        if (!Db_Read(rid, &r)) continue;
        WriteProperty(id, r);
        ++count;
    }
    Neu_EndBlock();
    Neu_ReportTranslated(count, DBT_PROPERTY);
}

namespace {
struct OldSpringValues {  // the scratch record (type 71) of an old spring or damper property
    double value[6];
};
struct SpringExpansion {  // the scratch record (type 69): properties made for directions 1 to 6
    int32_t property[6];
};

// Indexed by the kind number of the old file, 0 to 12. Kinds 5 and 6 give the same type, so only
// the scratch set still tells a spring from a damper.
const int32_t OLD_PROPERTY_TYPES[13] = {
    ELEM_ROD,         ELEM_BAR,   ELEM_TUBE,  ELEM_LINK, ELEM_BEAM,  ELEM_DOF_SPRING, ELEM_DOF_SPRING,
    ELEM_CURVED_BEAM, ELEM_SHEAR, ELEM_PLATE, 24,        ELEM_SOLID, ELEM_MASS};
}  // namespace

bool Neu_ReadOldProperties()
{
    NeutralReadContext* c = Neu_ReadState();
    int32_t count = 0;
    do {
        PropertyRecord r;
        Ent_InitRecord(DBT_PROPERTY, &r);
        int32_t id = 0;
        int32_t kind = 0;
        const bool offsetOk = Neu_ReadId(false, &id);
        Neu_ReadUShort(&r.color);
        Neu_ConvertOldColor(&r.color);
        Neu_ReadId(false, &r.material);
        Neu_ReadInt(&kind);
        Neu_NextLine();
        Neu_ReadString(r.title, sizeof r.title);
        for (int32_t i = 0; i < 12; ++i) {
            // The twelve values stand on three lines of 5, 5 and 2. They are read before the
            // record is accepted or not, so that a skipped one still leaves the position at its
            // end.
            if (i == 0 || i == 5 || i == 10) Neu_NextLine();
            Neu_ReadReal(&r.value[i]);
        }
        const bool keep =
            kind >= 0 && kind <= 12 && Neu_ValidId(id) && !Neu_MustSkipRecord(offsetOk, DBT_PROPERTY, SET_MAIN, id);
        if (keep) {
            r.propType = OLD_PROPERTY_TYPES[kind];
            // The property itself is stored with all values zero and gets its real ones in
            // Neu_ExpandOldSprings. The six doubles fill the 48 scratch bytes exactly.
            if (kind == 5 || kind == 6) {
                OldSpringValues old;
                std::memcpy(old.value, r.value, sizeof old.value);
                std::memset(r.value, 0, sizeof r.value);
                uint8_t scratch[48] = {};
                std::memcpy(scratch, &old, sizeof old);
                if (!Neu_StoreRecord(NEU_DBT_SCRATCH_VALUES, kind == 5 ? OLD_SPRING_SET : OLD_DAMPER_SET, id, scratch))
                    return false;
                c->oldSprings = 1;
            } else if (kind == 7) {
                // Must come before the clearing of value 11 below, which also applies to curved
                // beams and would lose the number.
                Value(&r, 18) = Value(&r, 11);
            } else if (kind == 12) {
                Value(&r, 12) = Value(&r, 8);
                Value(&r, 13) = Value(&r, 8);
            }
            if (r.propType == ELEM_BAR || r.propType == ELEM_BEAM || r.propType == ELEM_CURVED_BEAM) {
                Value(&r, 11) = 0.0;
                Value(&r, 12) = 0.0;
                Prop_CompleteValues(&r);
            }
            if (!Neu_StoreRecord(DBT_PROPERTY, SET_MAIN, id, &r)) return false;
            ++count;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    Neu_ReportTranslated(count, DBT_PROPERTY);
    return true;
}

// Works in two passes: first each old property becomes one property per direction in use, then
// each listed element is copied for the extra properties. FinishRead calls it only if oldSprings
// was set.
bool Neu_ExpandOldSprings()
{
    NeutralReadContext* c = Neu_ReadState();
    Msg_Print(MSGF_WARNING, MSG_EXPANDING_SPRINGS);
    int32_t lastNew = 1;
    for (int32_t set : {OLD_SPRING_SET, OLD_DAMPER_SET}) {
        for (int32_t id = Db_NextId(0, NEU_DBT_SCRATCH_VALUES, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, NEU_DBT_SCRATCH_VALUES, DB_SEEK_NEXT, set, id, 1)) {
            uint8_t scratch[48];
            OldSpringValues old;
            PropertyRecord p;
            int32_t rid = id;
            if (!Db_ReadBytes(NEU_DBT_SCRATCH_VALUES, rid, scratch, DB_ALL_RECORD, set)) continue;
            std::memcpy(&old, scratch, sizeof old);
            rid = id;
            if (!Db_Read(rid, &p)) continue;
            SpringExpansion x{};
            bool first = true;
            for (int32_t d = 1; d <= 6; ++d) {
                // Written as a negated comparison so that a value that is not a number is skipped
                // along with the zeros.
                if (!(std::fabs(old.value[d - 1]) > 1e-15)) continue;
                Value(&p, set == OLD_SPRING_SET ? 1 : 2) = old.value[d - 1];
                p.optionC = static_cast<uint8_t>(d);
                p.optionD = static_cast<uint8_t>(d);
                int32_t target = id;
                // The first direction in use keeps the old ID, so existing elements stay valid;
                // later ones get new IDs. Old property 7 with values 100, 0, 0, 5, 0, 0 stays 7
                // for direction 1, and direction 4 might become 12, recorded as 7, 0, 0, 12, 0, 0.
                if (!first) {
                    target = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, lastNew, 1);
                    if (!Neu_ValidId(target)) break;
                    lastNew = target;
                }
                first = false;
                if (!Neu_StoreRecord(DBT_PROPERTY, SET_MAIN, target, &p)) return false;
                x.property[d - 1] = target;
            }
            uint8_t expand[56] = {};
            std::memcpy(expand, &x, sizeof x);
            if (!Neu_StoreRecord(NEU_DBT_SCRATCH_EXPAND, set, id, expand)) return false;
        }
    }
    int32_t lastElement = 1;
    for (int32_t set : {OLD_SPRING_SET, OLD_DAMPER_SET}) {
        for (int32_t e = IdList_Next(DBT_ID_BITS, set, -1); Neu_ValidId(e); e = IdList_Next(DBT_ID_BITS, set, e)) {
            ElementRecord el;
            int32_t rid = e;
            if (!Db_Read(rid, &el)) continue;
            uint8_t expand[56];
            SpringExpansion x{};
            rid = el.property;
            // An element is left alone if its property has no expansion in the same set.
            if (!Neu_ValidId(rid) || !Db_ReadBytes(NEU_DBT_SCRATCH_EXPAND, rid, expand, DB_ALL_RECORD, set)) continue;
            std::memcpy(&x, expand, sizeof x);
            const int32_t own = el.property;
            for (int32_t d = 0; d < 6; ++d) {
                // The original element already covers the direction that kept its property's ID,
                // so only the others need a copy. In the example above, an element on property 7
                // stays and one copy is added on property 12.
                if (x.property[d] == 0 || x.property[d] == own) continue;
                ElementRecord copy = el;
                copy.property = x.property[d];
                const int32_t target = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, lastElement, 1);
                if (!Neu_ValidId(target)) break;
                lastElement = target;
                if (!Neu_StoreRecord(DBT_ELEMENT, SET_MAIN, target, &copy)) return false;
            }
        }
    }
    return c->running != 0;
}
