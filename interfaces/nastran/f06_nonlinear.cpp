// Nonlinear and hyperelastic stress tables of a printed-output listing. The nonlinear tables of
// rods, beams, plates and solids carry stresses and strains together (equivalent stress, total,
// plastic and creep strain), sorted by case or by element; reading one makes the linear tables of
// its family pass by for the rest of the listing. The hyperelastic tables print integration
// points, which are mapped onto corners, with centre values taken from a point or the mean.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/settings.h"
#include "core/util/line_reader.h"
#include "interfaces/nastran/f06_internal.h"
#include "interfaces/nastran/nas_result_ids.h"
#include "results/output_store.h"

namespace {

constexpr int32_t MAX_SOLID_CORNERS = 8;

bool HasNonlinearText(const char* text, const char* word) { return std::strstr(text, word) != nullptr; }

// The next line without skipping; false when it is no data line (the table ends).
bool NextNonlinearDataLine() { return F06_ReadDataLine(false, false, nullptr, nullptr, nullptr); }

// A line read as it comes (the inner lines of a beam block); false only past the end.
bool NextAnyLine()
{
    F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
    return Txt_LineWasRead();
}

// One nonlinear table in progress: the form, the element of an element-sorted table and
// whether the current line's values may be stored (an element-sorted line whose step has no set
// is read and passed by).
struct NonlinearTable {
    bool byElement;
    int32_t element;
    bool storable;
};

// Steps 1 to 4 shared by the four nonlinear readers. False when the table is not read; the
// current line is then the one the reader leaves.
bool OpenNonlinear(uint8_t* ownFlag, int32_t keyVector, int32_t kindString, bool solid, NonlinearTable* t)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return false;  // complex tables are not read
    if (!s->readNonlinear) {
        NextNonlinearDataLine();
        return false;
    }
    *ownFlag = 1;
    if (!F06_ReadDataLine(true, false, "TIME", nullptr, nullptr)) return false;
    t->byElement = s->patternSeen[0] != 0;
    t->storable = true;
    if (t->byElement) {
        if (!F06_TakeSort2Entity(&t->element)) return false;
    } else {
        if (!F06_SelectCaseOutputSet(nullptr, false)) return false;
        char copy[F06_LINE_MAX];
        std::memcpy(copy, s->line, sizeof copy);
        F06_Split(copy);
        F06_FieldInt(1, &t->element);
    }
    if (t->element <= 0) return false;
    if (solid) {
        if (!HasNonlinearText(s->line, "GRID")) s->skipSolidCorners = 1;
        if (s->askSolidCorners) {
            s->askSolidCorners = 0;
            s->skipSolidOptional = Core_Settings().ReadDirCos ? 0 : 1;
            if (!s->skipSolidCorners) s->skipSolidCorners = F06_Ask(MSG_SOLID_CORNERS, nullptr) == 1 ? 0 : 1;
        }
    }
    if (!F06_PrepareSetForValue(keyVector, t->element, nullptr)) return false;
    if (s->currentSetId <= 0 || !Out_VectorExists(s->currentSetId, keyVector))
        F06_PrintElementMessage(F06_MSG_ELEMENT_STRAINS, kindString);
    return true;
}

// The head of a line or block whose first line is split: the element (by case) or the step's
// output set (by element). False ends the table.
bool LineHead(NonlinearTable* t)
{
    F06ReaderState* s = F06_State();
    if (!t->byElement) {
        if (!F06_FieldInt(1, &t->element) || t->element <= 0) return false;
        t->storable = true;
        return true;
    }
    const int32_t set = F06_StepOutputSet(F06_FieldReal(1), false);
    // a step without a set (the step table is full) is read and passed by, never stored in set 0
    t->storable = set > 0;
    if (t->storable) s->currentSetId = set;
    return true;
}

bool StoreNonlinear(int32_t count, int32_t element, const int32_t* slots, const double* values)
{
    F06ReaderState* s = F06_State();
    s->writeOk = Out_PutEntityValues(count, element, slots, values) ? 1 : 0;
    return s->writeOk != 0;
}

// ---- rods ----

const int32_t NONLINEAR_ROD_VECTORS[6] = {3183, 3285, 3184, 3286, 3287, 3186};

void CreateVectors(const int32_t* ids, int32_t count, int32_t* slots, int32_t layer = F06_NO_POSITION,
                   int32_t corner = F06_NO_POSITION)
{
    for (int32_t k = 0; k < count; ++k) {
        slots[k] = 0;
        F06_CreateVector(&slots[k], nullptr, ids[k], layer, corner);
    }
}

// ---- beams ----

// 40 vectors: end A points C to F, then end B, five quantities a point.
void CreateBeamVectors(int32_t* slots)
{
    static const int32_t BASE[2][5] = {{3139, 3360, 3380, 3400, 3420}, {3151, 3370, 3390, 3410, 3430}};
    for (int32_t end = 0; end < 2; ++end)
        for (int32_t p = 0; p < 4; ++p)
            for (int32_t q = 0; q < 5; ++q) {
                int32_t* slot = &slots[end * 20 + p * 5 + q];
                *slot = 0;
                F06_CreateVector(slot, nullptr, BASE[end][q] + p, F06_NO_POSITION, F06_NO_POSITION);
            }
}

// Five values of a point from the split current line, from field first on.
void PointValues(int32_t first, double* out)
{
    for (int32_t q = 0; q < 5; ++q) out[q] = F06_FieldReal(first + q);
}

// The eight lines of a beam block whose first line is split. False ends the table.
bool ReadBeamBlock(double* values)
{
    F06ReaderState* s = F06_State();
    PointValues(4, values);
    for (int32_t p = 1; p < 4; ++p) {
        if (!NextAnyLine()) return false;
        F06_Split(s->line);
        PointValues(2, values + p * 5);
    }
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    F06_Split(s->line);
    PointValues(3, values + 20);
    for (int32_t p = 1; p < 4; ++p) {
        if (!NextAnyLine()) return false;
        F06_Split(s->line);
        PointValues(2, values + 20 + p * 5);
    }
    return true;
}

// ---- plates ----

// Per fibre: distance, then x, y, z, xy stress, equivalent, plastic, creep, x, y, z, xy strain.
const int32_t PLATE_FIBRE_VECTORS[11] = {7020, 7021, 7022, 7023, 7033, 7088, 7089, 7065, 7066, 7067, 7068};

void CreatePlateVectors(int32_t* slots)
{
    for (int32_t fibre = 0; fibre < 2; ++fibre) {
        int32_t* f = slots + fibre * 12;
        f[0] = 0;
        F06_CreateVector(&f[0], nullptr, fibre == 0 ? 6044 : 6043, F06_NO_POSITION, F06_NO_POSITION);
        CreateVectors(PLATE_FIBRE_VECTORS, 11, f + 1, fibre == 0 ? 0 : -2);
    }
}

bool IsPlaneStrain(int32_t elementId)
{
    ElementRecord e{};
    int32_t id = elementId;
    if (!Db_Read(id, &e)) return false;
    return e.elemType == ELEM_PLANE_STRAIN || e.elemType == ELEM_PLANE_STRAIN_PARABOLIC;
}

// Stress values of a fibre line (x, y, z, xy, equivalent, plastic, creep into f[1..7], the
// distance into f[0]). first is the field of the distance; full: the line has the z column.
void FibreStresses(int32_t first, bool full, double* f)
{
    f[0] = F06_FieldReal(first);
    f[1] = F06_FieldReal(first + 1);
    f[2] = F06_FieldReal(first + 2);
    const int32_t rest = full ? first + 4 : first + 3;
    f[3] = full ? F06_FieldReal(first + 3) : 0.0;
    for (int32_t k = 0; k < 4; ++k) f[4 + k] = F06_FieldReal(rest + k);
}

// A strain line: x, y, z, xy with four fields, else x, y, xy with z 0.
bool FibreStrains(double* f)
{
    F06ReaderState* s = F06_State();
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    const int32_t n = F06_Split(s->line);
    f[8] = F06_FieldReal(1);
    f[9] = F06_FieldReal(2);
    f[10] = n == 4 ? F06_FieldReal(3) : 0.0;
    f[11] = F06_FieldReal(n == 4 ? 4 : 3);
    return true;
}

// The block of a plate whose first line is split with fieldCount fields.
bool ReadPlateBlock(int32_t element, int32_t fieldCount, double* values)
{
    F06ReaderState* s = F06_State();
    double* f1 = values;
    double* f2 = values + 12;
    const bool planeStrain = IsPlaneStrain(element);
    if (fieldCount == 9) {
        FibreStresses(2, true, f1);
    } else if (planeStrain) {
        f1[0] = 0.0;
        for (int32_t k = 0; k < 7; ++k) f1[1 + k] = F06_FieldReal(2 + k);
    } else {
        FibreStresses(2, false, f1);
    }
    if (!FibreStrains(f1)) return false;
    if (planeStrain) {
        std::memcpy(f2, f1, 12 * sizeof(double));
        f1[0] = f2[0] = 0.0;
        return true;
    }
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    FibreStresses(1, F06_Split(s->line) == 8, f2);
    return FibreStrains(f2);
}

// ---- solids ----

constexpr int32_t SOLID_VALUES = 15;
const int32_t SOLID_STRESS_VECTORS[6] = {60010, 60011, 60012, 60013, 60014, 60015};
const int32_t SOLID_STRAIN_VECTORS[6] = {60050, 60051, 60052, 60053, 60054, 60055};

// Vectors of one position: stresses, the equivalent (made here), plastic, creep, strains.
void CreateSolidPosition(int32_t position, int32_t* slots)
{
    const F06ReaderState* s = F06_State();
    const int32_t corner = position == 0 ? F06_NO_POSITION : position - 1;
    CreateVectors(SOLID_STRESS_VECTORS, 6, slots, F06_NO_POSITION, corner);
    slots[6] = 0;
    char title[64];
    int32_t id = 60031;
    if (position == 0) {
        std::snprintf(title, sizeof title, "Solid Equiv Stress");
    } else {
        id = 70031 + 200 * corner;
        std::snprintf(title, sizeof title, "SolidC%d Equiv Stress", position);
    }
    if (s->currentSetId > 0) slots[6] = Out_FindOrCreateVector(s->currentSetId, id, 4, title);
    const int32_t inelastic[2] = {60072, 60073};
    CreateVectors(inelastic, 2, slots + 7, F06_NO_POSITION, corner);
    CreateVectors(SOLID_STRAIN_VECTORS, 6, slots + 9, F06_NO_POSITION, corner);
}

void CreateSolidVectors(int32_t slots[][SOLID_VALUES])
{
    const int32_t positions = F06_State()->skipSolidCorners ? 1 : 1 + MAX_SOLID_CORNERS;
    for (int32_t p = 0; p < positions; ++p) CreateSolidPosition(p, slots[p]);
}

// The two lines of a position: nine stresses from field first on, then the next data line's six
// strains.
bool SolidPositionValues(int32_t first, double* values)
{
    F06ReaderState* s = F06_State();
    for (int32_t k = 0; k < 9; ++k) values[k] = F06_FieldReal(first + k);
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return false;
    F06_Split(s->line);
    for (int32_t k = 0; k < 6; ++k) values[9 + k] = F06_FieldReal(1 + k);
    return true;
}

// Whether the split line is an element head of the newer form, "126 0GRID CS 8 GP": the element,
// its coordinate system and the count of its corner points, with the centre's values on the next
// line ("CENTER" and nine stresses).
bool IsCornerCountHead()
{
    int32_t corners = 0;
    return F06_FieldHas(3, "CS") && F06_FieldHas(5, "GP") && F06_FieldInt(4, &corners) && corners > 0;
}

// The centre's line after an element head of the newer form, split; false when the next line is
// anything else (the table ends there, nothing of the element stored).
bool CentreLine()
{
    F06ReaderState* s = F06_State();
    F06_ReadDataLine(false, false, nullptr, nullptr, nullptr);
    if (!Txt_LineWasRead() || Txt_LastLineFiltered()) return false;
    return F06_Split(s->line) == 10 && F06_FieldHas(1, "CENTER");
}

// Blanks the first "G" of "GRID" (an element-sorted line, whose time stands first).
void BlankGrid(char* line)
{
    if (char* g = std::strstr(line, "GRID")) *g = ' ';
}

// ---- hyperelastic point sets ----

struct PointMap {
    int32_t point, position;  // point number from 1; position 0 = centre
};

struct PointSet {
    int32_t code, points;
    bool store, mean;
    int32_t mapCount;
    PointMap map[9];
};

const PointSet POINT_SETS[] = {
    {2, 1, false, false, 1, {{1, 0}}},
    {3, 3, true, true, 3, {{1, 1}, {2, 2}, {3, 3}}},
    {4, 4, true, true, 4, {{1, 1}, {2, 2}, {3, 4}, {4, 3}}},
    {5, 9, true, false, 5, {{1, 1}, {3, 2}, {7, 4}, {9, 3}, {5, 0}}},
    {6, 1, false, false, 1, {{1, 0}}},
    {7, 6, false, true, 6, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
    {8, 8, true, true, 8, {{1, 7}, {2, 8}, {3, 6}, {4, 5}, {5, 3}, {6, 4}, {7, 2}, {8, 1}}},
    {10, 5, true, false, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 0}}},
    {11, 21, true, false, 7, {{5, 2}, {6, 3}, {7, 1}, {19, 6}, {20, 7}, {21, 5}, {8, 0}}},
    {12, 27, true, false, 9, {{1, 7}, {3, 8}, {7, 6}, {9, 5}, {19, 3}, {21, 4}, {25, 2}, {27, 1}, {14, 0}}},
};

const PointSet* FindPointSet(int32_t code)
{
    for (const PointSet& p : POINT_SETS)
        if (p.code == code) return &p;
    return nullptr;
}

// The position of a point; -1 when the set lists it nowhere.
int32_t PointPosition(const PointSet& set, int32_t point)
{
    for (int32_t i = 0; i < set.mapCount; ++i)
        if (set.map[i].point == point) return set.map[i].position;
    return -1;
}

constexpr int32_t HYPER_MAX_VALUES = 14;
constexpr int32_t HYPER_MAX_POSITIONS = 9;

// Per kind: values of the first and second line, and the vectors in slot order.
struct HyperLayout {
    int32_t first, second, positions, keyVector, kindString;
    int32_t vectors[HYPER_MAX_VALUES];
};

const HyperLayout HYPER_PLATE = {6,    4,         5,
                                 7220, STR_PLATE, {7020, 7021, 7022, 7023, 7030, 7049, 7065, 7066, 7067, 7068}};
const HyperLayout HYPER_SOLID = {
    8,
    6,
    9,
    60010,
    STR_SOLID_TYPE,
    {60010, 60011, 60012, 60013, 60014, 60015, 60029, 60074, 60050, 60051, 60052, 60053, 60054, 60055}};

}  // namespace

void F06_ReadNonlinearRodStresses()
{
    F06ReaderState* s = F06_State();
    NonlinearTable t{};
    if (!OpenNonlinear(&s->nonlinearRodRead, 3285, STR_ROD, false, &t)) return;
    int32_t slots[6] = {};
    CreateVectors(NONLINEAR_ROD_VECTORS, 6, slots);
    do {
        F06_Split(s->line);
        if (!LineHead(&t)) return;
        if (!t.storable) continue;
        if (t.byElement) CreateVectors(NONLINEAR_ROD_VECTORS, 6, slots);
        double values[6];
        for (int32_t k = 0; k < 6; ++k) values[k] = F06_FieldReal(2 + k);
        if (!StoreNonlinear(6, t.element, slots, values)) return;
    } while (NextNonlinearDataLine());
}

void F06_ReadNonlinearBeamStresses()
{
    F06ReaderState* s = F06_State();
    NonlinearTable t{};
    if (!OpenNonlinear(&s->nonlinearBeamRead, 3360, F06_STR_BEAM, false, &t)) return;
    int32_t slots[40] = {};
    CreateBeamVectors(slots);
    do {
        F06_Split(s->line);
        if (!LineHead(&t)) return;
        if (t.storable && t.byElement) CreateBeamVectors(slots);
        double values[40] = {};
        if (!ReadBeamBlock(values)) return;
        if (t.storable && !StoreNonlinear(40, t.element, slots, values)) return;
    } while (NextNonlinearDataLine());
}

void F06_ReadNonlinearPlateStresses()
{
    F06ReaderState* s = F06_State();
    NonlinearTable t{};
    if (!OpenNonlinear(&s->nonlinearPlateRead, 7465, STR_PLATE, false, &t)) return;
    int32_t slots[24] = {};
    CreatePlateVectors(slots);
    do {
        const int32_t fields = F06_Split(s->line);
        if (!LineHead(&t)) return;
        if (t.storable && t.byElement) CreatePlateVectors(slots);
        double values[24] = {};
        if (!ReadPlateBlock(t.element, fields, values)) return;
        if (t.storable && !StoreNonlinear(24, t.element, slots, values)) return;
    } while (NextNonlinearDataLine());
}

void F06_ReadNonlinearSolidStresses(int32_t nodeCount)
{
    F06ReaderState* s = F06_State();
    NonlinearTable t{};
    if (nodeCount != 4 && nodeCount != 6 && nodeCount != 8) return;
    if (!OpenNonlinear(&s->nonlinearSolidRead, 60050, STR_SOLID_TYPE, true, &t)) return;
    int32_t slots[1 + MAX_SOLID_CORNERS][SOLID_VALUES] = {};
    CreateSolidVectors(slots);
    do {
        if (t.byElement) BlankGrid(s->line);
        F06_Split(s->line);
        if (!LineHead(&t)) return;
        if (t.storable && t.byElement) CreateSolidVectors(slots);
        double values[SOLID_VALUES] = {};
        if (IsCornerCountHead()) {
            // The centre's values stand on a line of their own after the head.
            if (t.byElement || !CentreLine()) return;
            if (!SolidPositionValues(2, values)) return;
        } else if (!SolidPositionValues(4, values)) {
            return;
        }
        if (t.storable && !StoreNonlinear(SOLID_VALUES, t.element, slots[0], values)) return;
        for (int32_t k = 0; k < nodeCount; ++k) {
            if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
            F06_Split(s->line);
            double corner[SOLID_VALUES] = {};
            if (!SolidPositionValues(2, corner)) return;
            if (!t.storable || s->skipSolidCorners) continue;
            if (!StoreNonlinear(SOLID_VALUES, t.element, slots[Nas_SolidCornerCode(nodeCount, k) + 1], corner)) return;
        }
    } while (NextNonlinearDataLine());
}

void F06_ReadHyperelasticStresses(int32_t pointSetCode, bool solid)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;
    if (!s->readNonlinear) {
        NextNonlinearDataLine();
        return;
    }
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    const HyperLayout& layout = solid ? HYPER_SOLID : HYPER_PLATE;
    char copy[F06_LINE_MAX];
    std::memcpy(copy, s->line, sizeof copy);
    F06_Split(copy);
    int32_t element = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    if (!F06_PrepareSetForValue(layout.keyVector, element, nullptr)) return;
    if (!Out_VectorExists(s->currentSetId, layout.keyVector))
        F06_PrintElementMessage(MSG_READING_STRESSES, layout.kindString);
    const int32_t count = layout.first + layout.second;
    int32_t slots[HYPER_MAX_POSITIONS][HYPER_MAX_VALUES] = {};
    for (int32_t p = 0; p < layout.positions; ++p)
        CreateVectors(layout.vectors, count, slots[p], F06_NO_POSITION, p == 0 ? F06_NO_POSITION : p - 1);
    const PointSet* set = FindPointSet(pointSetCode);
    const int32_t points = set != nullptr ? set->points : 0;

    do {
        double mean[HYPER_MAX_VALUES] = {};
        for (int32_t k = 1; k <= points; ++k) {
            F06_Split(s->line);
            if (k == 1 && (!F06_FieldInt(1, &element) || element <= 0)) return;
            const int32_t position = PointPosition(*set, k);
            if (position < 0 || position >= layout.positions) {
                // a point with no place: its second line is passed over
                if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
            } else {
                double values[HYPER_MAX_VALUES] = {};
                const int32_t from = k == 1 ? 4 : 2;
                for (int32_t v = 0; v < layout.first; ++v) values[v] = F06_FieldReal(from + v);
                if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
                F06_Split(s->line);
                for (int32_t v = 0; v < layout.second; ++v) values[layout.first + v] = F06_FieldReal(1 + v);
                if ((position == 0 || set->store) && !StoreNonlinear(count, element, slots[position], values)) return;
                if (set->mean)
                    for (int32_t v = 0; v < count; ++v) mean[v] += values[v] / points;
            }
            if (k < points && !F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
        }
        if (set != nullptr && set->mean && !StoreNonlinear(count, element, slots[0], mean)) return;
    } while (NextNonlinearDataLine());
}
