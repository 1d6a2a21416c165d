// Element output of an ABAQUS results file: the element header, and temperatures, stresses,
// stress invariants, section forces, energy densities and strains placed at the centroid, a
// corner or a shell face, with the averaging of modified second-order elements in centroid mode.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "interfaces/abaqus/abq_fil_internal.h"
#include "results/output_store.h"

namespace {

// Indexes into header, in the order Abq_ReadElementHeader reads the words. H_DIRECT to H_FORCES
// must stay consecutive because one loop fills them. H_LOCATION decides the placing: 0 is an
// integration point, 1 the centroid, 2 a node, and 3 stores nothing.
enum { H_ELEMENT, H_POINT, H_SECTION, H_LOCATION, H_DIRECT, H_SHEAR, H_DIRECTIONS, H_FORCES };
enum { ACC_SOLID_STRESS, ACC_SOLID_STRAIN, ACC_PLANAR_STRESS, ACC_PLANAR_STRAIN };
constexpr int32_t OUT_FORCE = 3, OUT_STRESS = 4, OUT_STRAIN = 5, OUT_TEMPERATURE = 6;

// The data sets of the vectors of the current output set, by vector ID: a record of every
// element or node looks up the same few vectors.
struct VectorCache {
    int32_t set = -1;
    std::unordered_map<int32_t, int32_t> dataSets;
    // The last vectors found, by the low bits of their ID, before the map is asked.
    int32_t recentId[64] = {};
    // A data set of 0 marks an empty entry, so emptying the cache clears this array and may leave
    // old IDs in recentId.
    int32_t recentDataSet[64] = {};
};
VectorCache s_cache;
uint32_t s_cacheStamp = 0;  // changes whenever the cache is emptied

}  // namespace

void Abq_FilResetVectorCache()
{
    s_cache = VectorCache{};
    ++s_cacheStamp;
}

uint32_t Abq_FilVectorCacheStamp() { return s_cacheStamp; }

// Gives the data set of a vector in the current output set, from the recent entries, then the map,
// then the store. The title is formatted only when both caches miss, so while an ID is cached a
// different title passed with it has no effect. A result of 0 means there is no vector, and
// ReadAndStore treats such a slot as empty.
int32_t Abq_FilVector(int32_t id, int32_t outputType, const char* format, ...)
{
    const int32_t set = g_AbqFil->outputSet;
    // Data sets belong to one output set, so a change of set must empty both the map and the
    // recent entries. Otherwise values of the new increment would go to the vectors of the
    // previous one.
    if (s_cache.set != set) {
        s_cache.dataSets.clear();
        for (int32_t& r : s_cache.recentDataSet) r = 0;
        s_cache.set = set;
        ++s_cacheStamp;
    }
    // IDs 64 apart share an entry and displace each other: 60010 and 60074 both fall on entry 42.
    // That is why the stored ID is compared as well.
    const uint32_t slot = (uint32_t)id & 63u;
    if (s_cache.recentDataSet[slot] != 0 && s_cache.recentId[slot] == id) return s_cache.recentDataSet[slot];
    const auto it = s_cache.dataSets.find(id);
    if (it != s_cache.dataSets.end()) {
        s_cache.recentId[slot] = id;
        s_cache.recentDataSet[slot] = it->second;
        return it->second;
    }
    char title[96];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(title, sizeof title, format, ap);
    va_end(ap);
    const int32_t ds = Out_FindOrCreateVector(set, id, outputType, title);
    // A failure is not remembered, so the next record that needs this vector asks the store again.
    if (ds != 0) s_cache.dataSets[id] = ds;
    return ds;
}

namespace {

// These three groups do not overlap, and they decide both the names and the ID family. Average
// passes 25 and 19 to ChooseTensorVectors as members of the solid and planar groups, so those two
// must stay in them.
bool IsShell(int32_t t) { return t == 17 || t == 18 || t == 21 || t == 22; }
bool IsPlanar(int32_t t) { return t == 13 || t == 14 || t == 19 || t == 20 || t == 23 || t == 24; }
bool IsSolid(int32_t t) { return t == 25 || t == 26; }

bool Exactly(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (Abq_IsElementType(n, true)) return true;
    return false;
}

// Where a value of the element belongs.
struct Place {
    char prefix[24];
    // 0 for a shell's bottom, -2 for its top and -1 for planar elements. LayerId multiplies it by
    // 200; SolidId does not use it.
    int32_t s = 0;       // layer shift
    int32_t corner = 0;  // 0 at the centroid
    // 0 is plane stress or membrane, 1 plane strain, 2 axisymmetric, and 4 the CGAX elements,
    // which carry six components and take their stress and strain IDs from the solid family.
    int32_t kind = 0;    // planar kind
};

// Corner of the header's point by node (location 2) or integration point (location 0).
int32_t Corner(bool allowTria3)
{
    const int32_t location = g_AbqFil->header[H_LOCATION];
    if (location == 2) return Abq_CornerOfNode();
    if (location == 0) return Abq_CornerOfIntPoint(allowTria3);
    // Callers accept corners from 1 up, so this -1 and the 0 of Abq_CornerOfNode both make them
    // leave the record alone.
    return -1;
}

// Decides whether a value is stored as the centroid's. In centroid mode the listed modified
// elements are the exception: their integration points still go to corners, and Average builds the
// centroid value from them. With an empty list, as for shells, centroid mode alone is enough.
bool Centroidal(std::initializer_list<const char*> modified)
{
    const AbqResultsState* s = g_AbqFil;
    if (s->header[H_LOCATION] == 1) return true;
    return s->centroidMode && !Exactly(modified);
}

bool ShellLayerName(Place* p)
{
    // Section point 1 is the bottom; every other number counts as the top.
    const bool bottom = g_AbqFil->header[H_SECTION] == 1;
    p->s = bottom ? 0 : -2;
    if (Centroidal({})) {
        std::snprintf(p->prefix, sizeof p->prefix, bottom ? "Plate Bot" : "Plate Top");
        p->corner = 0;
        return true;
    }
    const int32_t q = Corner(true);
    if (q < 1 || q > 4) return false;
    p->corner = q;
    std::snprintf(p->prefix, sizeof p->prefix, bottom ? "PltC%ld Bot" : "PltC%ld Top", (long)q);
    return true;
}

bool PlanarFamilyName(Place* p)
{
    p->s = -1;
    if (Centroidal({"CPS6M", "CPE6M", "CAX6M"})) {
        p->corner = 0;
        const char* prefix = "Pl Stress";
        p->kind = 0;
        if (Abq_IsElementType("CPE", false)) prefix = "Pl Strain", p->kind = 1;
        else if (Abq_IsElementType("CAX", false)) prefix = "Axisym", p->kind = 2;
        else if (Abq_IsElementType("CGAX", false)) prefix = "Axisym", p->kind = 4;
        else if (Abq_IsElementType("M3D", false)) prefix = "Membrane", p->kind = 0;
        std::snprintf(p->prefix, sizeof p->prefix, "%s", prefix);
        return true;
    }
    const int32_t q = Corner(false);
    if (q < 1 || q > 4) return false;
    p->corner = q;
    const char* format = "PlStrs C%ld";
    p->kind = 0;
    if (Abq_IsElementType("CPE", false)) format = "PlStrn C%ld", p->kind = 1;
    else if (Abq_IsElementType("CAX", false)) format = "Axisym", p->kind = 2;
    else if (Abq_IsElementType("CGAX", false)) format = "Axisym C%ld", p->kind = 4;
    else if (Abq_IsElementType("M3D", false)) format = "Membrane", p->kind = 0;
    std::snprintf(p->prefix, sizeof p->prefix, format, (long)q);
    return true;
}

bool SolidName(Place* p)
{
    if (Centroidal({"C3D10M"})) {
        p->corner = 0;
        std::snprintf(p->prefix, sizeof p->prefix, "Solid");
        return true;
    }
    const int32_t q = Corner(false);
    if (q < 1 || q > 8) return false;
    p->corner = q;
    std::snprintf(p->prefix, sizeof p->prefix, "SolidC%ld", (long)q);
    return true;
}

// Blocks of 200 IDs separate the layers, and steps of 50000 the corners. X normal stress (k 0) at
// the centroid is 7420 for the bottom, 7220 for planar elements and 7020 for the top; at corner 2
// of the bottom it is 150620. The offset a, 1000000 for record keys 62 and 65, lifts a second
// block clear of all these.
int32_t LayerId(const Place& p, int32_t a, int32_t k)
{
    if (p.corner == 0) return 7420 + 200 * p.s + a + k;
    return 50620 + 50000 * p.corner + 200 * p.s + a + k;
}

// Corners are 200 apart: corner 1 starts at 70010 and corner 8 at 71410. The k in use run from -1
// (temperature) to 45 (strain), so neighbouring corners do not meet.
int32_t SolidId(int32_t corner, int32_t a, int32_t k)
{
    if (corner == 0) return 60010 + a + k;
    return 69810 + 200 * corner + a + k;
}

// Must run before slots are chosen. The families fill different slots, and a data set left from
// the record before would make ReadAndStore take a word for it and store it under the wrong
// vector.
void ClearSlots()
{
    for (int32_t& d : g_AbqFil->dataSets) d = 0;
}

// Reads one real for each slot with a vector (every slot with all), stores them for the element.
void ReadAndStore(int32_t n, bool all, double* values)
{
    AbqResultsState* s = g_AbqFil;
    // The slots that take a value read theirs one after another.
    int32_t at[ABQ_FIL_VALUE_SLOTS], count = 0;
    for (int32_t i = 0; i < n; i++) {
        values[i] = 0.0;
        // Without all, an empty slot takes no word from the record. Plane stress leaves slot 2
        // empty, so its words 1, 2 and 3 land in slots 0, 1 and 3. With all, the word of an empty
        // slot is read too, which keeps the later words in step.
        if (all || s->dataSets[i] != 0) at[count++] = i;
    }
    double read[ABQ_FIL_VALUE_SLOTS];
    Abq_FilReadReals(count, read);
    for (int32_t k = 0; k < count; k++) values[at[k]] = read[k];
    if (s->badWord) return;  // a record cut short stores nothing
    s->status = Out_PutEntityValues(n, s->header[H_ELEMENT], s->dataSets, values) ? 1 : 0;
}

void Note(uint8_t* noted, int32_t msgId)
{
    // The stress, strain, section force and temperature flags are cleared when an increment record
    // makes an output set, so their messages come once per such set and not once per element.
    if (*noted) return;
    *noted = 1;
    Msg_Print(MSGF_WARNING, msgId, (long)g_AbqFil->caseNumber);
}

// The six tensor vectors of the solid family (the file gives 11, 22, 33, 12, 13, 23: 13 is the ZX
// and 23 the YZ component).
int32_t SolidFamilyVectors(const Place& p, int32_t a, bool strain)
{
    static const char* const kComponents[6] = {"X Normal", "Y Normal", "Z Normal", "XY Shear", "ZX Shear", "YZ Shear"};
    // Slots follow the file's order and IDs follow XY, YZ, ZX, hence the crossed last pair. At the
    // centroid, slot 4 (ZX stress) takes ID 60015 and slot 5 (YZ stress) takes 60014.
    static const int32_t kOffsets[6] = {0, 1, 2, 3, 5, 4};
    const int32_t base = strain ? 40 : 0;
    for (int32_t i = 0; i < 6; i++)
        g_AbqFil->dataSets[i] =
            Abq_FilVector(SolidId(p.corner, a, base + kOffsets[i]), strain ? OUT_STRAIN : OUT_STRESS, "%s %s %s",
                          p.prefix, kComponents[i], strain ? "Strain" : "Stress");
    return 6;
}

// The stress or strain vectors of a shell, planar or solid element into the slots; the count.
// strain: titles with "Strain" and the strain offsets.
int32_t ChooseTensorVectors(const Place& p, int32_t type, int32_t a, bool strain)
{
    AbqResultsState* s = g_AbqFil;
    const char* q = strain ? "Strain" : "Stress";
    const int32_t outType = strain ? OUT_STRAIN : OUT_STRESS;
    const int32_t lk = strain ? 45 : 0;  // layer family offset
    // The XY shear keeps offset 3 although it sits in slot 2, so a component has the same offset
    // in shells and planar elements. At the bottom centroid the stresses are 7420, 7421 and 7423.
    if (IsShell(type)) {
        s->dataSets[0] = Abq_FilVector(LayerId(p, a, lk + 0), outType, "%s X Normal %s", p.prefix, q);
        s->dataSets[1] = Abq_FilVector(LayerId(p, a, lk + 1), outType, "%s Y Normal %s", p.prefix, q);
        s->dataSets[2] = Abq_FilVector(LayerId(p, a, lk + 3), outType, "%s XY Shear %s", p.prefix, q);
        return 3;
    }
    if (IsPlanar(type)) {
        switch (p.kind) {
        case 2:
            s->dataSets[0] = Abq_FilVector(LayerId(p, a, lk + 0), outType, "%s Radial %s", p.prefix, q);
            s->dataSets[1] = Abq_FilVector(LayerId(p, a, lk + 1), outType, "%s Axial %s", p.prefix, q);
            s->dataSets[2] = Abq_FilVector(LayerId(p, a, lk + 2), outType, "%s Hoop %s", p.prefix, q);
            s->dataSets[3] = Abq_FilVector(LayerId(p, a, lk + 3), outType, "%s Shear %s", p.prefix, q);
            return 4;
        case 4: return SolidFamilyVectors(p, a, strain);
        default:
            s->dataSets[0] = Abq_FilVector(LayerId(p, a, lk + 0), outType, "%s X Normal %s", p.prefix, q);
            s->dataSets[1] = Abq_FilVector(LayerId(p, a, lk + 1), outType, "%s Y Normal %s", p.prefix, q);
            // Plane strain alone fills slot 2 here. For the other kinds it stays empty and its
            // value stays 0, yet the count is still 4 because the shear is in slot 3.
            if (p.kind == 1)
                s->dataSets[2] = Abq_FilVector(LayerId(p, a, lk + 2), outType, "%s Z Normal %s", p.prefix, q);
            s->dataSets[3] = Abq_FilVector(LayerId(p, a, lk + 3), outType, "%s XY Shear %s", p.prefix, q);
            return 4;
        }
    }
    if (IsSolid(type)) return SolidFamilyVectors(p, a, strain);
    return 0;
}

// False means that the element type has no place here or that the point is no corner. The caller
// then returns with the words unread, and the record loop skips them.
bool PlaceOf(int32_t type, Place* p)
{
    if (IsShell(type)) return ShellLayerName(p);
    if (IsPlanar(type)) return PlanarFamilyName(p);
    if (IsSolid(type)) return SolidName(p);
    return false;
}

// Centroid values of the modified second-order elements in centroid mode: integration-point
// values are summed with their weights and stored at the last point.
void Average(const Place& p, int32_t a, bool strain, const double* values)
{
    AbqResultsState* s = g_AbqFil;
    // A record cut short must not enter the sums, as ReadAndStore has stored nothing for it
    // either.
    if (!s->centroidMode || s->header[H_LOCATION] != 0 || s->badWord) return;
    const int32_t element = s->header[H_ELEMENT];
    if (Abq_IsElementType("C3D10M", true) && IsSolid(s->elementType)) {
        double* acc = s->accumulators[strain ? ACC_SOLID_STRAIN : ACC_SOLID_STRESS];
        // Four points weigh a quarter each: 10, 20, 30 and 40 give 25. The fourth point is
        // reported as corner 5 by Abq_CornerOfIntPoint, so that corner closes the sum. This relies
        // on the points of one element following one another with the fourth last.
        for (int32_t i = 0; i < 6; i++) acc[i] += 0.25 * values[i];
        if (p.corner != 5) return;
        Place c;
        std::snprintf(c.prefix, sizeof c.prefix, "Solid");
        // The slots still hold the vectors of the corner just stored; they are replaced by the
        // centroid's before the sum is written.
        ClearSlots();
        ChooseTensorVectors(c, 25, a, strain);
        s->status = Out_PutEntityValues(6, element, s->dataSets, acc) ? 1 : 0;
        // The sums carry over from record to record, so they must return to 0 before the next
        // element adds its first point.
        for (int32_t i = 0; i < 6; i++) acc[i] = 0.0;
        return;
    }
    if (!Exactly({"CPS6M", "CPE6M", "CAX6M"}) || !IsPlanar(s->elementType)) return;
    double* acc = s->accumulators[strain ? ACC_PLANAR_STRAIN : ACC_PLANAR_STRESS];
    // Three points weigh a third each: 6, 9 and 12 give 9, stored when point 3 arrives.
    for (int32_t i = 0; i < 4; i++) acc[i] += values[i] / 3.0;
    if (p.corner != 3) return;
    Place c;
    c.s = -1;
    // The sums are held by slot, so the centroid must use the same kind as the corners, or a
    // component would go under another's vector.
    c.kind = p.kind;
    std::snprintf(c.prefix, sizeof c.prefix, "%s", p.kind == 2 ? "Axisym" : p.kind == 1 ? "Pl Strain" : "Pl Stress");
    ClearSlots();
    ChooseTensorVectors(c, 19, a, strain);
    s->status = Out_PutEntityValues(4, element, s->dataSets, acc) ? 1 : 0;
    for (int32_t i = 0; i < 6; i++) acc[i] = 0.0;
}

void ReadTensor(int32_t a, bool strain)
{
    AbqResultsState* s = g_AbqFil;
    if (!s->elementFound) return;
    if (strain) Note(&s->strainsNoted, ABQ_MSG_STRAINS);
    else Note(&s->stressesNoted, ABQ_MSG_STRESSES);
    ClearSlots();
    const int32_t type = s->elementType;
    int32_t n = 0;
    Place p;
    // Rods and beams have titles for stress only. Their strains fall through to PlaceOf, which
    // knows neither, so nothing is stored.
    if (!strain && type == 1) {
        if (s->header[H_LOCATION] == 1 || s->centroidMode) {
            s->dataSets[0] = Abq_FilVector(3183 + a, OUT_STRESS, "Rod Axial Stress");
            n = 1;
        }
    } else if (!strain && (type == 2 || type == 3 || type == 5)) {
        const int32_t pt = s->header[H_SECTION];
        // Beam stresses are taken at nodes, for section points 1 to 12. End A uses IDs 3139 to
        // 3150 and end B 3151 to 3162, so a thirteenth point would run into the other end's range.
        if (s->header[H_LOCATION] == 2 && pt >= 1 && pt <= 12) {
            const int32_t q = Abq_CornerOfNode();
            if (q == 1)
                s->dataSets[0] = Abq_FilVector(3138 + a + pt, OUT_STRESS, "Beam EndA Pt%ld Ax Stress", (long)pt);
            if (q == 2)
                s->dataSets[0] = Abq_FilVector(3150 + a + pt, OUT_STRESS, "Beam EndB Pt%ld Ax Stress", (long)pt);
            if (q == 1 || q == 2) n = 1;
        }
    } else if (PlaceOf(type, &p)) {
        n = ChooseTensorVectors(p, type, a, strain);
    }
    if (n == 0) return;
    double values[ABQ_FIL_VALUE_SLOTS] = {};
    ReadAndStore(n, false, values);
    Average(p, a, strain, values);
}

}  // namespace

// The corner is the node's 1-based slot in the element last read by the header, or 0 when the node
// is not among them. Slots beyond the corners are returned too, and the callers' upper limits
// reject them.
int32_t Abq_CornerOfNode()
{
    const AbqResultsState* s = g_AbqFil;
    const int32_t node = s->header[H_POINT];
    for (int32_t i = 0; i < ELEM_NODE_SLOTS; i++)
        if (s->element.node[i] == node) return i + 1;
    return 0;
}

// Turns an integration point into the corner nearest to it, or -1 when it has none. The result
// depends on the topology and on whether the element is reduced.
int32_t Abq_CornerOfIntPoint(bool allowTria3)
{
    AbqResultsState* s = g_AbqFil;
    if (s->header[H_LOCATION] != 0 || !s->elementFound) return -1;
    const int32_t p = s->header[H_POINT];
    const bool reduced = Abq_IsReduced(s->header[H_ELEMENT]);
    // Integration points run row by row while corners run around the face, so the third and fourth
    // change places.
    auto swap34 = [](int32_t v) { return v == 3 ? 4 : v == 4 ? 3 : v; };
    switch (s->topology) {
    case TOPO_TRIA3: return !reduced && allowTria3 ? p : -1;
    case TOPO_TRIA6: return p;
    case TOPO_QUAD4: return reduced ? -1 : swap34(p);
    case TOPO_QUAD8:
        if (reduced) return swap34(p);
        // Full integration has a 3 by 3 grid. Its corner points 1, 3, 9 and 7 are corners 1 to 4,
        // and the points between them are dropped.
        return p == 1 ? 1 : p == 3 ? 2 : p == 9 ? 3 : p == 7 ? 4 : -1;
    // The second triangle's points 4 to 6 become corners 5 to 7, leaving corner 4 unused.
    case TOPO_WEDGE6: return p <= 3 ? p : p + 1;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        if (s->topology == TOPO_BRICK20 && !reduced) {
            switch (p) {
            case 1: return 1;
            case 3: return 2;
            case 9: return 3;
            case 7: return 4;
            case 19: return 5;
            case 21: return 6;
            case 27: return 7;
            case 25: return 8;
            default: return -1;
            }
        }
        if (s->topology == TOPO_BRICK8 && reduced) return -1;
        if (p <= 4) return swap34(p);
        return p == 7 ? 8 : p == 8 ? 7 : p;
    case TOPO_TETRA10:
        if (p == 4) {
            // The header is changed as well, so a later record under the same header finds 5 and
            // gets 5 again.
            s->header[H_POINT] = 5;
            return 5;
        }
        return p;
    case TOPO_WEDGE15:
        if (p >= 1 && p <= 3) return p;
        if (p >= 13 && p <= 15) return p - 8;
        return -1;
    default: return -1;
    }
}

void Abq_ReadElementHeader()
{
    AbqResultsState* s = g_AbqFil;
    s->header[H_ELEMENT] = Abq_FilReadInt(true);
    s->header[H_POINT] = Abq_FilReadInt(true);
    s->header[H_SECTION] = Abq_FilReadInt(true);
    s->header[H_LOCATION] = Abq_FilReadInt(true);
    Abq_FilReadText(false, nullptr);
    for (int32_t i = H_DIRECT; i <= H_FORCES; i++) s->header[i] = Abq_FilReadInt(true);
    // Cleared before the checks, so that after a header without a usable element the value records
    // return early and do not attach to the element before.
    s->elementFound = 0;
    if (s->header[H_LOCATION] == 3) return;
    int32_t id = s->header[H_ELEMENT];
    if (id < ID_MIN || id > ID_MAX) return;
    if (!Db_Read(id, &s->element)) return;
    s->elementFound = 1;
    s->elementType = s->element.elemType;
    s->topology = s->element.topology;
}

void Abq_ReadTemperatures()
{
    AbqResultsState* s = g_AbqFil;
    if (!s->elementFound) return;
    Note(&s->temperaturesNoted, MSG_READING_TEMPERATURES);
    ClearSlots();
    const int32_t type = s->elementType;
    Place p;
    if (IsShell(type) || IsPlanar(type)) {
        if (!PlaceOf(type, &p)) return;
        // Offset -4 puts the temperature just below the layer's stresses, at 7416 for the bottom
        // centroid. CGAX elements use these layer IDs here too, unlike their stresses.
        s->dataSets[0] = Abq_FilVector(LayerId(p, 0, -4), OUT_TEMPERATURE, "%s Temperature", p.prefix);
    } else if (IsSolid(type)) {
        if (!SolidName(&p)) return;
        s->dataSets[0] = Abq_FilVector(SolidId(p.corner, 0, -1), OUT_TEMPERATURE, "%s Temperature", p.prefix);
    } else {
        return;
    }
    double values[1];
    ReadAndStore(1, false, values);
}

void Abq_ReadStresses(int32_t blockOffset) { ReadTensor(blockOffset, false); }
void Abq_ReadStrains(int32_t blockOffset) { ReadTensor(blockOffset, true); }

void Abq_ReadStressInvariants()
{
    AbqResultsState* s = g_AbqFil;
    if (!s->elementFound) return;
    ClearSlots();
    static const char* const kNames[7] = {"Von Mises", "Tresca", "Mean", "Prin1", "Prin2", "Prin3", "Inv3"};
    static const char* const kLayerNames[7] = {"VonMises", "Tresca", "Mean", "Prin1", "Prin2", "Prin3", "Inv3"};
    // The names are in the order of the record's words, and these tables give each its ID offset.
    // Von Mises is 7433 at the bottom centroid (7420 + 13) and 60031 for a solid (60010 + 21). The
    // three tables must keep the same order.
    static const int32_t kLayerK[7] = {13, 12, 10, 7, 8, 6, 11};
    static const int32_t kSolidK[7] = {21, 20, 19, 7, 8, 6, 18};
    const int32_t type = s->elementType;
    Place p;
    if (!PlaceOf(type, &p)) return;
    if (IsSolid(type) || (IsPlanar(type) && p.kind == 4)) {
        const char* prefix =
            IsSolid(type) ? (p.corner == 0 ? "Solid" : "SolidC%ld") : (p.corner == 0 ? "Axisym" : "AxisymC%ld");
        char head[24];
        std::snprintf(head, sizeof head, prefix, (long)p.corner);
        for (int32_t i = 0; i < 7; i++)
            s->dataSets[i] =
                Abq_FilVector(SolidId(p.corner, 0, kSolidK[i]), OUT_STRESS, "%s %s Stress", head, kNames[i]);
    } else {
        for (int32_t i = 0; i < 7; i++)
            s->dataSets[i] =
                Abq_FilVector(LayerId(p, 0, kLayerK[i]), OUT_STRESS, "%s %s Stress", p.prefix, kLayerNames[i]);
    }
    double values[7];
    ReadAndStore(7, false, values);
}

void Abq_ReadSectionForces()
{
    AbqResultsState* s = g_AbqFil;
    if (!s->elementFound) return;
    Note(&s->sectionForcesNoted, ABQ_MSG_FORCES);
    ClearSlots();
    const int32_t type = s->elementType;
    int32_t n = 0;
    if (type == 2 || type == 3 || type == 5) {
        if (s->header[H_LOCATION] != 1 && !s->centroidMode) return;
        const int32_t axial = Abq_FilVector(3051, OUT_FORCE, "Beam Axial Force");
        const int32_t shear2 = Abq_FilVector(3053, OUT_FORCE, "Beam Dir2 Shear Force");
        const int32_t shear1 = Abq_FilVector(3052, OUT_FORCE, "Beam Dir1 Shear Force");
        const int32_t moment1 = Abq_FilVector(3055, OUT_FORCE, "Beam Dir1 Moment");
        const int32_t moment2 = Abq_FilVector(3056, OUT_FORCE, "Beam Dir2 Moment");
        const int32_t twist = Abq_FilVector(3054, OUT_FORCE, "Beam Twisting Moment");
        int32_t* d = s->dataSets;
        // The record holds fewer forces for some beam types, so each branch lists the vectors in
        // the order of that type's words.
        if (Abq_IsElementType("B21", false) || Abq_IsElementType("PIPE21", false)) {
            d[0] = axial, d[1] = shear2, d[2] = moment1, n = 3;
        } else if (Abq_IsElementType("B23", false)) {
            d[0] = axial, d[1] = moment1, n = 2;
        } else if (Abq_IsElementType("B33", false) || Abq_IsElementType("B34", false)) {
            d[0] = axial, d[1] = moment1, d[2] = moment2, d[3] = twist, n = 4;
        } else {
            d[0] = axial, d[1] = shear2, d[2] = shear1, d[3] = moment1, d[4] = moment2, d[5] = twist, n = 6;
        }
    } else if (IsShell(type)) {
        char prefix[24];
        int32_t q = 0;
        if (!Centroidal({})) {
            q = Corner(true);
            if (q < 1 || q > 4) return;
        }
        std::snprintf(prefix, sizeof prefix, q == 0 ? "Plate" : "PltC%ld", (long)q);
        // Keeps the centroid's spacing at a corner: 7213 becomes 150413 at corner 2.
        auto id = [q](int32_t fixed) { return q == 0 ? fixed : 50406 + 50000 * q + (fixed - 7206); };
        int32_t* d = s->dataSets;
        d[0] = Abq_FilVector(id(7206), OUT_FORCE, "%s X Membrane Force", prefix);
        d[1] = Abq_FilVector(id(7207), OUT_FORCE, "%s Y Membrane Force", prefix);
        d[2] = Abq_FilVector(id(7208), OUT_FORCE, "%s XY Membrane Force", prefix);
        const int32_t shearX = Abq_FilVector(id(7214), OUT_FORCE, "%s X TransShear Force", prefix);
        const int32_t shearY = Abq_FilVector(id(7215), OUT_FORCE, "%s Y TransShear Force", prefix);
        const int32_t bendY = Abq_FilVector(id(7212), OUT_FORCE, "%s Y Bending Moment", prefix);
        const int32_t bendX = Abq_FilVector(id(7211), OUT_FORCE, "%s X Bending Moment", prefix);
        const int32_t bendXY = Abq_FilVector(id(7213), OUT_FORCE, "%s XY Bending Moment", prefix);
        const bool thin =
            Abq_IsElementType("S8R", false) || Abq_IsElementType("STRI", false) || Exactly({"S9R5", "S4R5"});
        // With e at 1 the bending moments move up one slot and slot 5 stays empty. S4R thus reads
        // nine words and leaves the sixth without a vector, while S8R reads eight with no gap.
        const int32_t e = thin ? 0 : 1;
        const bool listed = Exactly({"S4R", "S4", "S8R", "S8RT", "S3R", "S3"});
        if (e == 1 && !listed) {
            // Other shells: the values are placed by the record's section-force count.
            const int32_t count = s->header[H_FORCES];
            if (count <= 6) {
                d[3] = bendY, d[4] = bendX, d[5] = bendXY, n = 6;
            } else if (count == 8) {
                d[3] = shearX, d[4] = shearY, d[5] = bendY, d[6] = bendX, d[7] = bendXY, n = 8;
            } else {
                d[3] = shearX, d[4] = shearY, d[6] = bendY, d[7] = bendX, d[8] = bendXY, n = 9;
            }
        } else {
            d[3] = shearX, d[4] = shearY;
            d[5 + e] = bendY, d[6 + e] = bendX, d[7 + e] = bendXY;
            n = 8 + e;
            if (!listed) {
                // Thin shells outside the list have no transverse shears in the record, so the
                // moments move down over them. The copies must run in this order, as slot 5 is
                // read before it is overwritten.
                d[3] = d[5], d[4] = d[6], d[5] = d[7];
                d[6] = d[7] = d[8] = 0;
                n = 6;
            }
        }
    } else {
        return;
    }
    double values[ABQ_FIL_VALUE_SLOTS] = {};
    // Here all is true because the slots stand for word positions: the word of the empty slot 5
    // has to be read for the moments after it to line up.
    ReadAndStore(n, true, values);
}

void Abq_ReadEnergies()
{
    AbqResultsState* s = g_AbqFil;
    if (!s->elementFound) return;
    // Energies are not averaged, so in centroid mode the modified elements are passed over unless
    // the record itself is at the centroid.
    const bool centroid =
        s->header[H_LOCATION] == 1 || (s->centroidMode && !Exactly({"C3D10M", "CPE6M", "CPS6M", "CAX6M"}));
    if (!centroid) return;
    Note(&s->energiesNoted, MSG_READING_ENERGIES);
    ClearSlots();
    s->dataSets[0] = Abq_FilVector(80000, OUT_STRAIN, "Strain Energy");
    s->dataSets[1] = Abq_FilVector(80004, OUT_STRAIN, "Plastic Dissipation");
    s->dataSets[2] = Abq_FilVector(80005, OUT_STRAIN, "Creep Dissipation");
    s->dataSets[3] = Abq_FilVector(80006, OUT_STRAIN, "Viscous Dissipation");
    s->dataSets[4] = Abq_FilVector(80007, OUT_STRAIN, "Electrostatic Energy");
    double values[5];
    ReadAndStore(5, false, values);
}
