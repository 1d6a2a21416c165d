// Physical property tables of the universal file: dataset 2437 (numbered entries) both ways and
// the older dataset 789 (a plain list of reals) read. The element-family code of a table is the
// property type, one table both ways; the values travel by entry number. Every count is followed
// only as far as the dataset has lines, and a table cut short is not stored.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/unv/unv_internal.h"

namespace {

// Highest entry number taken from dataset 2437. Entries are indexed by their own number, so the
// slot table holds one element more than this and slot 0 stays unused.
constexpr int32_t UNV_PT_ENTRIES = 807;
constexpr int32_t UNV_PT_KEEP = -1;  // the type stays as the record has it
constexpr int32_t UNV_PT_NONE = -2;  // not stored
// Stands in the places of an entry that the model has no value for. The reader takes only the
// first value of entry 1 for codes 40 and 50, and in a spring's entry the square of this number
// vanishes beside any ordinary value.
constexpr double UNV_PT_FILLER = 1e-35;

// A family code, the property type each dataset reads it as, and the spring kind it gives.
struct UnvFamily {
    int32_t code;
    int32_t type2437;
    int32_t type789;
    // Goes into optionB, from which the writer picks 133 (nonzero) or 134 (zero). A table read as
    // 141 is therefore written back as 133.
    int32_t springKind;  // -1: not a spring
};

// Several codes share one type, so the table cannot be inverted and UnvPt_WrittenCode picks the
// code to write: 21, 22, 191, 193 and 196 all read as ELEM_BEAM, which goes out as 22. The two
// type columns differ for 100, stored only from dataset 789, and for 122, which leaves the type
// alone there.
const UnvFamily UNV_FAMILIES[] = {
    {10, ELEM_ROD, ELEM_ROD, -1},
    {21, ELEM_BEAM, ELEM_BEAM, -1},
    {22, ELEM_BEAM, ELEM_BEAM, -1},
    {23, ELEM_CURVED_BEAM, ELEM_CURVED_BEAM, -1},
    {31, ELEM_TUBE, ELEM_TUBE, -1},
    {32, ELEM_CURVED_TUBE, ELEM_CURVED_TUBE, -1},
    {40, ELEM_PLANE_STRAIN, ELEM_PLANE_STRAIN, -1},
    {50, ELEM_PLANE_STRAIN, ELEM_PLANE_STRAIN, -1},
    {60, ELEM_PLATE, ELEM_PLATE, -1},
    {80, ELEM_AXISYMMETRIC, ELEM_AXISYMMETRIC, -1},
    {90, ELEM_PLATE, ELEM_PLATE, -1},
    {100, UNV_PT_NONE, ELEM_SOLID, -1},
    {110, ELEM_SOLID, ELEM_SOLID, -1},
    {120, ELEM_RIGID, ELEM_RIGID, -1},
    {122, ELEM_RIGID, UNV_PT_KEEP, -1},
    {133, ELEM_SPRING, ELEM_SPRING, 1},
    {134, ELEM_SPRING, ELEM_SPRING, 0},
    {141, ELEM_SPRING, ELEM_SPRING, 1},
    {151, ELEM_GAP, ELEM_GAP, -1},
    {161, ELEM_MASS, ELEM_MASS, -1},
    {191, ELEM_BEAM, ELEM_BEAM, -1},
    {193, ELEM_BEAM, ELEM_BEAM, -1},
    {196, ELEM_BEAM, ELEM_BEAM, -1},
    {192, ELEM_ROD, ELEM_ROD, -1},
    {194, ELEM_ROD, ELEM_ROD, -1},
    {195, ELEM_ROD, ELEM_ROD, -1},
    {0, UNV_PT_NONE, UNV_PT_NONE, -1},
    {142, UNV_PT_NONE, UNV_PT_NONE, -1},
    {152, UNV_PT_NONE, UNV_PT_NONE, -1},
    {170, UNV_PT_NONE, UNV_PT_NONE, -1},
    {181, UNV_PT_NONE, UNV_PT_NONE, -1},
    {201, UNV_PT_NONE, UNV_PT_NONE, -1},
    {202, UNV_PT_NONE, UNV_PT_NONE, -1},
    {220, UNV_PT_NONE, UNV_PT_NONE, -1},
};

// Returns null for a code not in the list. The two readers treat that differently: 2437 drops the
// table, 789 stores it with the type the record already has.
const UnvFamily* UnvPt_Family(int32_t code)
{
    for (const UnvFamily& f : UNV_FAMILIES)
        if (f.code == code) return &f;
    return nullptr;
}

// A table value that names an ID: its whole part, 0 when it is no number an ID can be.
int32_t UnvPt_Whole(double v)
{
    // The range is tested before the cast because converting a NaN or an out-of-range double to an
    // integer is undefined. Truncation goes toward zero, so 7.9 gives 7 and -2.7 gives -2.
    return std::isfinite(v) && v > INT32_MIN && v < INT32_MAX ? static_cast<int32_t>(std::trunc(v)) : 0;
}

// The family code a property is written with, 0 when it gets no table.
int32_t UnvPt_WrittenCode(const PropertyRecord& p)
{
    // Linear and parabolic types share a code, so that distinction is not carried by the file. The
    // same holds for ELEM_BAR, whose code 21 reads back as ELEM_BEAM, and for the membranes, whose
    // code 40 reads back as ELEM_PLANE_STRAIN.
    switch (p.propType) {
    case ELEM_ROD: return 10;
    case ELEM_BAR: return 21;
    case ELEM_TUBE: return 31;
    case ELEM_BEAM: return 22;
    case ELEM_SPRING: return p.optionB != 0 ? 133 : 134;
    case ELEM_CURVED_BEAM: return 23;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC: return 40;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: return 90;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC: return 50;
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: return 80;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: return 110;
    case ELEM_MASS: return 161;
    case ELEM_CURVED_TUBE: return 32;
    default: return 0;
    }
}

// Set once the dataset's tail or the end of the input has been met. Each reader clears it before
// its first line, and at the end it tells whether the rest of the dataset still has to be skipped.
bool s_unvPtEnded = false;

// Reads one line within the current dataset. After the first failure it reads nothing more, so
// nested loops may go on calling it without running into the next dataset.
bool UnvPt_Line()
{
    UnvReadContext* c = Unv_Context();
    if (s_unvPtEnded) {
        // The line is emptied so that a caller that goes on to take a title or fields does not
        // pick up the tail or an older line.
        c->line[0] = '\0';
        return false;
    }
    if (!Unv_ReadLine() || Unv_IsTail(c->line)) {
        s_unvPtEnded = true;
        c->line[0] = '\0';
        return false;
    }
    return true;
}

// Takes the title from the current line. The cut to 25 characters comes before the trimming, so a
// title with 5 leading blanks keeps at most 20 characters.
std::string UnvPt_Title()
{
    std::string s(Unv_Context()->line);
    if (s.size() > 25) s.resize(25);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t lead = 0;
    while (lead < s.size() && (s[lead] == ' ' || s[lead] == '\t')) ++lead;
    return s.substr(lead);
}

void UnvPt_SplitInts()
{
    // The widths are set for each head line because value lines in between may have set them to
    // 15.
    Unv_SetAllWidths(10);
    Unv_SplitFixed(Unv_Context()->line);
}

// One entry slot of a 2437 dataset: its first data type and count, and its values.
struct UnvPtSlot {
    // Cleared for each table, while the data type and count below last for the whole dataset.
    uint8_t present;
    // 0 together with a count of 0 means no entry of this number has been met yet in the dataset.
    int32_t dataType;
    int32_t count;
    std::vector<double> values;  // integers as reals
};

// Value k of entry n when the entry is present and holds it.
bool UnvPt_Get(const std::vector<UnvPtSlot>& slots, int32_t n, int32_t k, double* v)
{
    // The number is checked before it is used as an index.
    if (n < 1 || n > UNV_PT_ENTRIES) return false;
    const UnvPtSlot& s = slots[n];
    if (!s.present || k < 0 || k >= static_cast<int32_t>(s.values.size())) return false;
    *v = s.values[k];
    return true;
}

// Leaves the target untouched when the entry or the value is missing, so a property already in the
// model keeps what the table does not give.
void UnvPt_Set(const std::vector<UnvPtSlot>& slots, int32_t n, int32_t k, double* target)
{
    double v = 0.0;
    if (UnvPt_Get(slots, n, k, &v)) *target = v;
}

// A plate's material slot k (0 bending, 1 transverse shear, 2 coupling) from the file's flag and
// reference (0: the plate's own material): bending and shear hold -1 for none and 0 for the
// plate's own material, coupling the other way round.
int32_t UnvPt_PlateSlot(int32_t k, bool given, int32_t ref, int32_t plateMaterial)
{
    // For k = 0 and a plate of material 7: not given yields -1, given with reference 0 or 7 yields
    // 0, given with 9 yields 9. For k = 2 the first two results are swapped: not given yields 0,
    // the plate's own material yields -1.
    const int32_t none = k < 2 ? -1 : 0, own = k < 2 ? 0 : -1;
    if (!given) return none;
    return ref <= 0 || ref == plateMaterial ? own : ref;
}

// Lays the entries of one table over the record. It reads only slots marked present, and what it
// assigns must stay in step with the entry lists built in Unv_WritePropTables2437.
void UnvPt_Map2437(int32_t code, const std::vector<UnvPtSlot>& slots, PropertyRecord* p)
{
    double v = 0.0;
    auto plate = [&]() {
        for (int32_t k = 0; k < 4; ++k) UnvPt_Set(slots, 1, k, &p->value[k]);
        UnvPt_Set(slots, 46, 0, &p->value[10]);
        UnvPt_Set(slots, 48, 0, &p->value[7]);
        // The two values of entry 52 go to fields 9 and 8, in that order; the writer puts them out
        // the same way round.
        UnvPt_Set(slots, 52, 0, &p->value[9]);
        UnvPt_Set(slots, 52, 1, &p->value[8]);
    };
    switch (code) {
    case 10:
    case 21:
    case 23:
    case 31:
    case 32: UnvPt_Set(slots, 25, 0, &p->value[7]); break;
    case 22:
        UnvPt_Set(slots, 65, 0, &p->value[7]);
        UnvPt_Set(slots, 66, 0, &p->value[27]);
        break;
    case 40:
    case 50:
        UnvPt_Set(slots, 1, 0, &p->value[0]);
        UnvPt_Set(slots, 48, 0, &p->value[7]);
        break;
    case 60: plate(); break;
    case 90: {
        plate();
        UnvPt_Set(slots, 47, 0, &p->value[11]);
        for (int32_t i = 0; i < 3; ++i) {
            double flag = 0.0, ref = 0.0;
            // Flag and reference are needed together; with either missing the slot keeps its
            // earlier value. The reference is compared with the material the record already holds,
            // since the table itself sets none.
            if (!UnvPt_Get(slots, 273 + i, 0, &flag) || !UnvPt_Get(slots, 276 + i, 0, &ref)) continue;
            // The further materials of a plate (bending, transverse shear, coupling) in its first
            // three slots.
            p->materialSlot[i] = UnvPt_PlateSlot(i, flag != 0.0, UnvPt_Whole(ref), p->material);
        }
        break;
    }
    case 133:
    case 134: {
        const int32_t n = code == 133 ? 177 : 178;
        double sum = 0.0;
        for (int32_t k = 0; k < 3; ++k)
            if (UnvPt_Get(slots, n, k, &v)) sum += v * v;
        // The file gives three components and the model holds one number, so their length is
        // taken: 3, 4 and 0 give 5. With no components, or all zero, the earlier value stays.
        if (sum > 0.0) p->value[0] = std::sqrt(sum);
        UnvPt_Set(slots, 53, 0, &p->value[1]);  // the damping, as a damper's table holds it
        break;
    }
    case 141: UnvPt_Set(slots, 53, 0, &p->value[1]); break;
    case 161: {
        if (UnvPt_Get(slots, 56, 0, &v)) p->csys = UnvPt_Whole(v);
        for (int32_t k = 0; k < 3; ++k) UnvPt_Set(slots, 62, k, &p->value[8 + k]);
        UnvPt_Set(slots, 159, 0, &p->value[7]);
        UnvPt_Set(slots, 160, 0, &p->value[11]);
        UnvPt_Set(slots, 161, 0, &p->value[12]);
        // Entry 23 is one value for all three fields and counts only when all three are still zero
        // after entries 159 to 161. With 2.5 in entry 23 and nothing else, each becomes 2.5; a
        // single nonzero field makes it ignored.
        if (UnvPt_Get(slots, 23, 0, &v) && p->value[7] == 0.0 && p->value[11] == 0.0 && p->value[12] == 0.0)
            p->value[7] = p->value[11] = p->value[12] = v;
        // The file's order of the six values: its second goes to value[3], its third to value[6],
        // its fourth to value[2]. The writer lists the fields in this same order, so both must
        // change together.
        const int32_t order[6] = {1, 3, 6, 2, 4, 5};
        for (int32_t k = 0; k < 6; ++k) UnvPt_Set(slots, 57, k, &p->value[order[k]]);
        break;
    }
    default: break;
    }
}

// A property the file gave before with other values: counted, named after the file.
void UnvPt_NoteGiven(int32_t id, const PropertyRecord& p)
{
    // Has to run before Db_Write, because it compares the new record with the stored one; after
    // the write the two would be the same. A repeat with identical contents is not counted.
    if (Unv_GivenBefore(DBT_PROPERTY, id) == UNV_GIVEN_FIRST) return;
    PropertyRecord was;
    if (!Db_Read(id, &was) || std::memcmp(&was, &p, sizeof p) != 0) Unv_CountGivenAgain(DBT_PROPERTY, id);
}

}  // namespace

// Reads each table whole into the slots before anything is stored, then maps it over the record
// and writes it. When a table breaks off, the ones stored before it remain.
void Unv_ReadPropTable2437()
{
    UnvReadContext* c = Unv_Context();
    s_unvPtEnded = false;
    std::vector<UnvPtSlot> slots(UNV_PT_ENTRIES + 1);
    while (c->goOn && UnvPt_Line()) {
        UnvPt_SplitInts();
        const int32_t id = Unv_FieldInt(0, 0), code = Unv_FieldInt(1, 0);
        const int64_t entries = std::max(0, Unv_FieldInt(2, 0));
        if (id == -1) break;
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        // Starting from the stored property keeps the fields that this dataset does not carry.
        if (id > 0 && id <= UNV_MAX_ID) Db_Read(id, &p);
        UnvPt_Line();
        const std::string title = UnvPt_Title();
        // Only the presence is cleared, so an entry of the previous table cannot leak into this
        // one, while the type and count fixed earlier in the dataset still apply.
        for (UnvPtSlot& s : slots) s.present = 0;
        // An entry is a line of three integers and its values, so many to a line: a line lost,
        // added or moved shows as a line of another layout and ends the dataset there by name.
        bool broken = false;
        // The broken flag is tested before the next read, so no further line is consumed after a
        // bad one. A count larger than the dataset stops at its tail.
        for (int64_t e = 0; e < entries && !broken && UnvPt_Line(); ++e) {
            UnvPt_SplitInts();
            broken = !Unv_LineHasLayout(c->line, 10, 3);
            const int32_t number = Unv_FieldInt(0, 0), dataType = Unv_FieldInt(1, 0);
            const int64_t count = std::max(0, Unv_FieldInt(2, 0));
            const int32_t perLine = dataType == 1 ? 8 : dataType == 2 ? 5 : 80;
            std::vector<double> values;
            // The count is rounded up to whole lines: 6 reals at 5 to a line give (6 + 4) / 5 = 2
            // lines. The sum is done in 64 bits because a count near the 32-bit limit would
            // overflow.
            for (int64_t lines = (count + perLine - 1) / perLine; lines > 0 && !broken && UnvPt_Line(); --lines) {
                // Lines of other data types are read past without being parsed, so that the next
                // entry's head is found in its place.
                if (dataType != 1 && dataType != 2) continue;
                const int32_t width = dataType == 1 ? 10 : 15;
                // The last line may be shorter: of 6 reals the first line must show 5 and the
                // second 1, or the layout check fails.
                const int64_t onLine = std::min<int64_t>(perLine, count - static_cast<int64_t>(values.size()));
                broken = !Unv_LineHasLayout(c->line, width, static_cast<int32_t>(onLine));
                Unv_SetAllWidths(width);
                Unv_SplitFixed(c->line);
                for (int32_t k = 0; k < perLine && static_cast<int64_t>(values.size()) < count; ++k)
                    values.push_back(dataType == 1 ? Unv_FieldInt(k, 0) : Unv_FieldReal(k, 0.0));
            }
            if (broken) break;
            // The values have been consumed by now, so an entry that is not wanted can be passed
            // over without losing the position.
            if (number < 1 || number > UNV_PT_ENTRIES || (dataType != 1 && dataType != 2)) continue;
            UnvPtSlot& s = slots[number];
            // The first entry of a number fixes its type and count for the rest of the dataset. A
            // later one that differs is ignored and its slot stays absent for that table.
            if (s.dataType == 0 && s.count == 0) {
                s.dataType = dataType;
                s.count = static_cast<int32_t>(count);
            } else if (s.dataType != dataType || s.count != count) {
                continue;
            }
            s.values = values;
            s.present = 1;
        }
        // A complete last table does not set the end flag, since the tail is met only when the
        // next head is asked for. Being set here means the tail came inside the table.
        if (broken || s_unvPtEnded) {  // a table cut short or out of its layout is not stored, and is named
            ++c->brokenDatasets[2437];
            // Skipped only when the tail has not been read yet; otherwise the skip would start in
            // what follows this dataset.
            if (!s_unvPtEnded) Unv_SkipDataset();
            return;
        }
        const UnvFamily* f = UnvPt_Family(code);
        // An unknown or unstored family is dropped only here, after its entries were read, so the
        // next table's head is the next line.
        if (f == nullptr || f->type2437 == UNV_PT_NONE || id <= 0 || id > UNV_MAX_ID) continue;
        p.propType = f->type2437;
        if (f->springKind >= 0) p.optionB = static_cast<uint8_t>(f->springKind);
        std::snprintf(p.title, sizeof p.title, "%s", title.c_str());
        UnvPt_Map2437(code, slots, &p);
        UnvPt_NoteGiven(id, p);
        c->goOn = Db_Write(id, &p) ? 1 : 0;
        if (c->goOn) c->tableProperties.insert(id);
    }
    if (!s_unvPtEnded) Unv_SkipDataset();
}

// The tables have no value count, so each ends where a line without a decimal point appears. That
// line is already the next table's head and stays in the context's buffer for the next pass.
void Unv_ReadPropTable789()
{
    UnvReadContext* c = Unv_Context();
    s_unvPtEnded = false;
    bool haveHead = UnvPt_Line();
    while (c->goOn && haveHead) {
        UnvPt_SplitInts();
        const int32_t id = Unv_FieldInt(0, 0), code = Unv_FieldInt(1, 0);
        if (id <= 0) break;
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        if (id <= UNV_MAX_ID) Db_Read(id, &p);
        UnvPt_Line();
        const std::string title = UnvPt_Title();
        // The highest index used below is 31. Values past 70 are read but dropped, and a shorter
        // list leaves zeros.
        double r[70] = {};
        int32_t n = 0;
        // Stays false when the dataset ends after the values, which stores this last table and
        // then leaves the loop.
        haveHead = false;
        while (UnvPt_Line()) {
            if (std::strchr(c->line, '.') == nullptr) {
                haveHead = true;  // the next table's first line
                break;
            }
            Unv_SetAllWidths(15);
            Unv_SplitFixed(c->line);
            // All five positions are counted even on a short line, so the values of the next line
            // always begin at a multiple of 5.
            for (int32_t k = 0; k < 5; ++k, ++n)
                if (n < 70) r[n] = Unv_FieldReal(k, 0.0);
        }
        const UnvFamily* f = UnvPt_Family(code);
        const int32_t type = f == nullptr ? UNV_PT_KEEP : f->type789;
        if (type == UNV_PT_NONE || id > UNV_MAX_ID) continue;
        if (type != UNV_PT_KEEP) p.propType = type;
        if (f != nullptr && f->springKind >= 0) p.optionB = static_cast<uint8_t>(f->springKind);
        std::snprintf(p.title, sizeof p.title, "%s", title.c_str());
        switch (code) {
        case 10:
        case 21:
        case 23:
        case 31:
        // Unlike the 2437 mapping, which skips missing entries, these cases assign directly, so a
        // value missing from the list overwrites the field with 0.
        case 32: p.value[7] = r[0]; break;
        case 22:
            p.value[7] = r[6];
            p.value[27] = r[7];
            break;
        case 40:
            p.value[0] = r[0];
            p.value[7] = r[4];
            break;
        case 60:
        case 90:
            for (int32_t k = 0; k < 4; ++k) p.value[k] = r[k];
            p.value[10] = r[4];
            p.value[7] = r[6];
            p.value[9] = r[7];
            p.value[8] = r[8];
            if (code == 90) {
                p.value[11] = r[5];
                // Flags are at 26 to 28 and references at 29 to 31. They are stored as reals and
                // are rounded first, so 6.9999999 names material 7 and not 6.
                for (int32_t i = 0; i < 3; ++i)
                    p.materialSlot[i] = UnvPt_PlateSlot(i, std::round(r[26 + i]) != 0.0,
                                                        UnvPt_Whole(std::round(r[29 + i])), p.material);
            }
            break;
        case 133:
        case 134: p.value[0] = r[0]; break;
        case 141: p.value[1] = r[0]; break;
        case 161:
            p.value[7] = r[8];
            p.csys = UnvPt_Whole(r[1]);
            p.value[8] = r[3];
            p.value[9] = r[4];
            p.value[10] = r[5];
            p.value[11] = r[9];
            p.value[12] = r[10];
            break;
        default: break;
        }
        UnvPt_NoteGiven(id, p);
        c->goOn = Db_Write(id, &p) ? 1 : 0;
        if (c->goOn) c->tableProperties.insert(id);
    }
    if (!s_unvPtEnded) Unv_SkipDataset();
}

// The entry count must equal the number of entries written after it, because the reader goes by it
// to find the next table.
void Unv_WritePropTableHead(int32_t id, int32_t code, int32_t entries, const char* title)
{
    OutFile_Printf("%10ld%10ld%10ld\n", static_cast<long>(id), static_cast<long>(code), static_cast<long>(entries));
    OutFile_Printf("%s\n", title);
}

void Unv_WritePropEntryHead(int32_t number, int32_t dataType, int32_t count)
{
    OutFile_Printf("%10ld%10ld%10ld\n", static_cast<long>(number), static_cast<long>(dataType),
                   static_cast<long>(count));
}

// Breaks the line after every eighth value and after the last: 10 values give lines of 8 and 2.
// This is the layout the reader checks, and a count of 0 writes nothing.
void Unv_WriteIntList(int32_t count, const int32_t* values)
{
    for (int32_t i = 0; i < count; ++i) {
        OutFile_Printf("%10ld", static_cast<long>(values[i]));
        if (i % 8 == 7 || i + 1 == count) OutFile_Printf("\n");
    }
}

// The same with five values to a line in columns of 15, so 6 values give lines of 5 and 1.
void Unv_WriteRealList(int32_t count, const double* values)
{
    for (int32_t i = 0; i < count; ++i) {
        OutFile_Printf("%15s", Txt_FormatExp(values[i], 15, 9));
        if (i % 5 == 4 || i + 1 == count) OutFile_Printf("\n");
    }
}

// Collects the entries of a property first, since their number has to be in the head line that
// precedes them.
void Unv_WritePropTables2437()
{
    bool opened = false;
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p{};
        if (!Db_Read(id, &p)) continue;
        const int32_t code = UnvPt_WrittenCode(p);
        if (code == 0) continue;
        // Opened at the first property that has a code, so a model without one gets no empty
        // dataset; the end is written under the same condition.
        if (!opened) Unv_BeginDataset(2437);
        opened = true;
        const double* v = p.value;
        // The entries: number, data type, count, values (integers as reals).
        struct Entry {
            // The count must match the values given, at most 6, as it drives both the entry head
            // and the list.
            int32_t number, dataType, count;
            double values[6];
        };
        std::vector<Entry> entries;
        switch (code) {
        case 10:
        case 21:
        case 31:
        case 23:
        case 32: entries.push_back({25, 2, 1, {v[7]}}); break;
        case 22:
            entries.push_back({65, 2, 1, {v[7]}});
            // Without optionA the second value repeats the first, so a reader that takes both
            // entries finds equal values.
            entries.push_back({66, 2, 1, {p.optionA != 0 ? v[27] : v[7]}});
            break;
        case 133:
        case 134:
            entries.push_back({code == 133 ? 177 : 178, 2, 3, {v[0], UNV_PT_FILLER, UNV_PT_FILLER}});
            if (v[1] != 0.0) entries.push_back({53, 2, 1, {v[1]}});  // the damping
            break;
        case 40:
        case 50:
            entries.push_back({1, 2, 4, {v[0], UNV_PT_FILLER, UNV_PT_FILLER, UNV_PT_FILLER}});
            entries.push_back({48, 2, 1, {v[7]}});
            break;
        case 90:
            entries.push_back({1, 2, 4, {v[0], v[1], v[2], v[3]}});
            entries.push_back({46, 2, 1, {v[10]}});
            entries.push_back({47, 2, 1, {v[11]}});
            entries.push_back({48, 2, 1, {v[7]}});
            entries.push_back({52, 2, 2, {v[9], v[8]}});
            // Bending, transverse shear and coupling materials: given or not, and which.
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t slot = p.materialSlot[k], none = k < 2 ? -1 : 0;
                // The inverse of UnvPt_PlateSlot. For k = 0, slot -1 goes out as flag 0 and
                // reference 0, slot 0 as 1 and 0, slot 9 as 1 and 9; for k = 2 the meanings of -1
                // and 0 are exchanged.
                const int32_t ref = slot == none || slot == (k < 2 ? 0 : -1) ? 0 : slot;
                entries.push_back({273 + k, 1, 1, {slot == none ? 0.0 : 1.0}});
                entries.push_back({276 + k, 1, 1, {static_cast<double>(ref)}});
            }
            break;
        case 161:
            // Repeats the value of entry 159. On reading it back it has no effect as long as one
            // of the entries 159 to 161 is nonzero.
            entries.push_back({23, 2, 1, {v[7]}});
            entries.push_back({56, 1, 1, {static_cast<double>(p.csys)}});
            entries.push_back({61, 1, 1, {0.0}});
            entries.push_back({62, 2, 3, {v[8], v[9], v[10]}});
            entries.push_back({159, 2, 1, {v[7]}});
            entries.push_back({160, 2, 1, {v[11]}});
            entries.push_back({161, 2, 1, {v[12]}});
            entries.push_back({57, 2, 6, {v[1], v[3], v[6], v[2], v[4], v[5]}});
            break;
        default: break;
        }
        char title[27];
        std::snprintf(title, sizeof title, "%.25s", p.title);
        char label[80];
        Unv_EntityLabel(label, sizeof label, title, DBT_PROPERTY, id);
        Unv_WritePropTableHead(id, code, static_cast<int32_t>(entries.size()), label);
        for (const Entry& e : entries) {
            Unv_WritePropEntryHead(e.number, e.dataType, e.count);
            if (e.dataType == 1) {
                int32_t ints[6];
                // The integers were held as doubles only to share one entry type; a double holds
                // every 32-bit integer exactly, so the cast loses nothing.
                for (int32_t k = 0; k < e.count; ++k) ints[k] = static_cast<int32_t>(e.values[k]);
                Unv_WriteIntList(e.count, ints);
            } else {
                Unv_WriteRealList(e.count, e.values);
            }
        }
    }
    if (opened) Unv_EndDataset();
}
