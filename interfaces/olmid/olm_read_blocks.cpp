// The Olmid results reader's element blocks: the family chosen by the Olmid element type, the
// table by the block's column header, the station values laid out in a value group, centroid
// means for plates, axisymmetric and solid elements, and the store into the element's vectors.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/shell.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olm_read_internal.h"
#include "results/output_store.h"

namespace {

constexpr int32_t OLM_MAX_STATIONS = 8;

enum : int32_t {
    OLM_FAMILY_NONE,
    OLM_FAMILY_BAR,
    OLM_FAMILY_PIPE,
    OLM_FAMILY_ROD,
    OLM_FAMILY_PLATE,
    OLM_FAMILY_SPRING,
    OLM_FAMILY_TORSION_SPRING,
    OLM_FAMILY_SOLID,
    OLM_FAMILY_AXISYMMETRIC,
    OLM_FAMILY_BEAM,
};

// How a table's slots are laid out: a fixed list, or corner and centroid vectors made by formula.
enum : int32_t {
    OLM_LAYOUT_FIXED,
    OLM_LAYOUT_PLATE_STRESS,
    OLM_LAYOUT_PLATE_STRAIN,
    OLM_LAYOUT_AXI_STRESS,
    OLM_LAYOUT_AXI_STRAIN,
    OLM_LAYOUT_SOLID_STRESS,
    OLM_LAYOUT_SOLID_TEMP,
    OLM_LAYOUT_SOLID_STRAIN,
};

struct OlmSlot {
    int32_t slot;
    int32_t vector;
    const char* title;
    int32_t outputType;
};

struct OlmBlockTable {
    int32_t family;
    const char* header;
    int32_t group;
    int32_t layout;
    bool singleStation;
    const OlmSlot* slots;
    int32_t slotCount;
    int32_t layer;  // plates: 0 Mid, 1 Top, 2 Bot
};

constexpr OlmSlot OLM_BAR_TEMPS[] = {
    {0, 3107, "Bar End A Axial Stress", 4},  {1, 3269, "Bar End A Temperature", 6},
    {2, 3271, "Bar End A Temperature Z", 6}, {3, 3270, "Bar End A Temperature Y", 6},
    {4, 3108, "Bar End B Axial Stress", 4},  {5, 3272, "Bar End B Temperature", 6},
    {6, 3274, "Bar End B Temperature Z", 6}, {7, 3273, "Bar End B Temperature Y", 6},
};
constexpr OlmSlot OLM_BAR_FORCES[] = {
    {0, 3039, "Bar End A X Force", 3},  {1, 3040, "Bar End A Y Force", 3},   {2, 3041, "Bar End A Z Force", 3},
    {3, 3042, "Bar End A X Moment", 3}, {4, 3043, "Bar End A Y Moment", 3},  {5, 3044, "Bar End A Z Moment", 3},
    {6, 3045, "Bar End B X Force", 3},  {7, 3046, "Bar End B Y Force", 3},   {8, 3047, "Bar End B Z Force", 3},
    {9, 3048, "Bar End B X Moment", 3}, {10, 3049, "Bar End B Y Moment", 3}, {11, 3050, "Bar End B Z Moment", 3},
};
constexpr OlmSlot OLM_PIPE_TEMPS[] = {
    {0, 3204, "Pipe End A Axial Stress", 4}, {1, 3269, "Pipe End A Avg Temp", 6}, {2, 3270, "Pipe End A Outer Temp", 6},
    {3, 3215, "Pipe End B Axial Stress", 4}, {4, 3272, "Pipe End B Avg Temp", 6}, {5, 3273, "Pipe End B Outer Temp", 6},
};
constexpr OlmSlot OLM_PIPE_BENDING[] = {
    {0, 3205, "Pipe End A Bend Stress", 4}, {1, 3211, "Pipe End A Max Stress", 4},
    {2, 3212, "Pipe End A Min Stress", 4},  {3, 3213, "Pipe End A Int Stress", 4},
    {4, 3216, "Pipe End B Bend Stress", 4}, {5, 3222, "Pipe End B Max Stress", 4},
    {6, 3223, "Pipe End B Min Stress", 4},  {7, 3224, "Pipe End B Int Stress", 4},
};
constexpr OlmSlot OLM_PIPE_TORSION[] = {
    {0, 3208, "Pipe End A Tors Stress", 4},  {1, 3209, "Pipe End A Hoop Stress", 4},
    {2, 3210, "Pipe End A Shear Stress", 4}, {4, 3219, "Pipe End B Tors Stress", 4},
    {5, 3220, "Pipe End B Hoop Stress", 4},  {6, 3221, "Pipe End B Shear Stress", 4},
};
constexpr OlmSlot OLM_PIPE_LOCAL[] = {
    {0, 3235, "Pipe End A Axial Force", 3},   {1, 3236, "Pipe End A YShear Force", 3},
    {2, 3237, "Pipe End A ZShear Force", 3},  {3, 3238, "Pipe End A Torsion Force", 3},
    {4, 3239, "Pipe End A YBend Moment", 3},  {5, 3240, "Pipe End A ZBend Moment", 3},
    {6, 3247, "Pipe End B Axial Force", 3},   {7, 3248, "Pipe End B YShear Force", 3},
    {8, 3249, "Pipe End B ZShear Force", 3},  {9, 3250, "Pipe End B Torsion Force", 3},
    {10, 3251, "Pipe End B YBend Moment", 3}, {11, 3252, "Pipe End B ZBend Moment", 3},
};
constexpr OlmSlot OLM_PIPE_GLOBAL[] = {
    {0, 3063, "Pipe End A X Force", 3},  {1, 3064, "Pipe End A Y Force", 3},   {2, 3065, "Pipe End A Z Force", 3},
    {3, 3066, "Pipe End A X Moment", 3}, {4, 3067, "Pipe End A Y Moment", 3},  {5, 3068, "Pipe End A Z Moment", 3},
    {6, 3069, "Pipe End B X Force", 3},  {7, 3070, "Pipe End B Y Force", 3},   {8, 3071, "Pipe End B Z Force", 3},
    {9, 3072, "Pipe End B X Moment", 3}, {10, 3073, "Pipe End B Y Moment", 3}, {11, 3074, "Pipe End B Z Moment", 3},
};
constexpr OlmSlot OLM_ROD[] = {{0, 3036, "Rod Axial Force", 3}, {1, 3183, "Rod Axial Stress", 4}};
constexpr OlmSlot OLM_SPRING[] = {{0, 3028, "Spring Axial Force", 3}, {1, 3029, "Spring Stretch", 1}};
constexpr OlmSlot OLM_TORSION_SPRING[] = {{0, 3277, "Spring Torque Force", 3}, {1, 3278, "Spring Twist", 1}};
constexpr OlmSlot OLM_BEAM_TEMPS[] = {
    {1, 3350, "Beam Avg Temp", 6}, {2, 3352, "Beam Top Z Temp", 6}, {3, 3351, "Beam Bot Y Temp", 6}};
constexpr OlmSlot OLM_BEAM_POINTS[] = {
    {0, 3170, "Beam End A Axial Stress", 4}, {1, 3139, "Beam End A Loc 1 Stress", 4},
    {2, 3140, "Beam End A Loc 2 Stress", 4}, {3, 3141, "Beam End A Loc 3 Stress", 4},
    {4, 3142, "Beam End A Loc 4 Stress", 4}, {5, 3176, "Beam End B Axial Stress", 4},
    {6, 3151, "Beam End B Loc 1 Stress", 4}, {7, 3152, "Beam End B Loc 2 Stress", 4},
    {8, 3153, "Beam End B Loc 3 Stress", 4}, {9, 3154, "Beam End B Loc 4 Stress", 4},
};
constexpr OlmSlot OLM_BEAM_EXTREMES[] = {
    {0, 3170, "Beam End A Axial Stress", 4}, {1, 3164, "Beam End A Max Stress", 4},
    {2, 3165, "Beam End A Min Stress", 4},   {3, 3173, "Beam End A YBend Stress", 4},
    {4, 3174, "Beam End A ZBend Stress", 4}, {5, 3176, "Beam End B Axial Stress", 4},
    {6, 3166, "Beam End B Max Stress", 4},   {7, 3167, "Beam End B Min Stress", 4},
    {8, 3179, "Beam End B YBend Stress", 4}, {9, 3180, "Beam End B ZBend Stress", 4},
};
constexpr OlmSlot OLM_BEAM_MOMENTS[] = {
    {0, 3024, "Beam End A X Moment", 3}, {1, 3014, "Beam End A Y Moment", 3}, {2, 3015, "Beam End A Z Moment", 3},
    {3, 3025, "Beam End B X Moment", 3}, {4, 3016, "Beam End B Y Moment", 3}, {5, 3017, "Beam End B Z Moment", 3},
};
constexpr OlmSlot OLM_BEAM_FORCES[] = {
    {0, 3022, "Beam End A Axial Force", 3},  {1, 3018, "Beam End A Shear1 Force", 3},
    {2, 3019, "Beam End A Shear2 Force", 3}, {3, 3023, "Beam End B Axial Force", 3},
    {4, 3020, "Beam End B Shear1 Force", 3}, {5, 3021, "Beam End B Shear2 Force", 3},
};

#define OLM_FIXED(family, header, group, single, slots)                                                                \
    {                                                                                                                  \
        family, header, group, OLM_LAYOUT_FIXED, single, slots, (int32_t)std::size(slots), 0                           \
    }
#define OLM_MADE(family, header, group, layout, layer)                                                                 \
    {                                                                                                                  \
        family, header, group, layout, false, nullptr, 0, layer                                                        \
    }

const OlmBlockTable OLM_BLOCK_TABLES[] = {
    OLM_FIXED(OLM_FAMILY_BAR, "DSTR        TEMP        TEMZ        TEMY", 0, false, OLM_BAR_TEMPS),
    OLM_FIXED(OLM_FAMILY_BAR, "FX          FY          FZ          MOMX        MOMY        MOMZ", 1, false,
              OLM_BAR_FORCES),
    OLM_FIXED(OLM_FAMILY_PIPE, "DSTR        TAVE        TOUT", 0, false, OLM_PIPE_TEMPS),
    OLM_FIXED(OLM_FAMILY_PIPE, "SBEND       SMAX        SMIN        SINT", 1, false, OLM_PIPE_BENDING),
    OLM_FIXED(OLM_FAMILY_PIPE, "TTOR       SHOOP        TAU        STHER", 2, false, OLM_PIPE_TORSION),
    OLM_FIXED(OLM_FAMILY_PIPE, "LFX         LFY         LFZ         LMOMX       LMOMY       LMOMZ", 3, false,
              OLM_PIPE_LOCAL),
    OLM_FIXED(OLM_FAMILY_PIPE, "GFX         GFY         GFZ         GMOMX       GMOMY       GMOMZ", 4, false,
              OLM_PIPE_GLOBAL),
    OLM_FIXED(OLM_FAMILY_ROD, "FORCE       STRESS", 0, true, OLM_ROD),
    OLM_MADE(OLM_FAMILY_PLATE, "SXXM        SYYM        SZZM        SXYM        TEMM", 0, OLM_LAYOUT_PLATE_STRESS, 0),
    OLM_MADE(OLM_FAMILY_PLATE, "SXXT        SYYT        SZZT        SXYT        TEMT", 1, OLM_LAYOUT_PLATE_STRESS, 1),
    OLM_MADE(OLM_FAMILY_PLATE, "SXXB        SYYB        SZZB        SXYB        TEMB", 2, OLM_LAYOUT_PLATE_STRESS, 2),
    OLM_MADE(OLM_FAMILY_PLATE, "EXXT        EYYT        EZZT        EXYT", 3, OLM_LAYOUT_PLATE_STRAIN, 1),
    OLM_MADE(OLM_FAMILY_PLATE, "EXXB        EYYB        EZZB        EXYB", 4, OLM_LAYOUT_PLATE_STRAIN, 2),
    OLM_FIXED(OLM_FAMILY_SPRING, "FORCE       STRETCH", 0, true, OLM_SPRING),
    OLM_FIXED(OLM_FAMILY_TORSION_SPRING, "TORQUE      TWIST", 0, true, OLM_TORSION_SPRING),
    OLM_MADE(OLM_FAMILY_SOLID, "SXX         SYY         SZZ         SXY         SYZ         SXZ", 0,
             OLM_LAYOUT_SOLID_STRESS, 0),
    OLM_MADE(OLM_FAMILY_SOLID, "TEMP", 1, OLM_LAYOUT_SOLID_TEMP, 0),
    OLM_MADE(OLM_FAMILY_SOLID, "EXX         EYY         EZZ         EXY         EYZ         EXZ", 2,
             OLM_LAYOUT_SOLID_STRAIN, 0),
    OLM_MADE(OLM_FAMILY_AXISYMMETRIC, "SXX         SYY         SZZ         SXY", 0, OLM_LAYOUT_AXI_STRESS, 0),
    OLM_MADE(OLM_FAMILY_AXISYMMETRIC, "EXX         EYY         EZZ         EXY", 0, OLM_LAYOUT_AXI_STRAIN, 0),
    OLM_FIXED(OLM_FAMILY_BEAM, "TAVE        TTOPZ       TBOTY", 0, true, OLM_BEAM_TEMPS),
    OLM_FIXED(OLM_FAMILY_BEAM, "DIR         S1          S2           S3                    S4", 1, false,
              OLM_BEAM_POINTS),
    OLM_FIXED(OLM_FAMILY_BEAM, "DIR         MAX          MIN          BY              BZ", 1, false, OLM_BEAM_EXTREMES),
    OLM_FIXED(OLM_FAMILY_BEAM, "MX          MY           MZ", 2, false, OLM_BEAM_MOMENTS),
    OLM_FIXED(OLM_FAMILY_BEAM, "FX          FY           FZ", 3, false, OLM_BEAM_FORCES),
};
#undef OLM_FIXED
#undef OLM_MADE

int32_t OlmFamilyOf(int32_t olmidType)
{
    switch (olmidType) {
    case 4: return OLM_FAMILY_BAR;
    case 7:
    case 29: return OLM_FAMILY_PIPE;
    case 8: return OLM_FAMILY_ROD;
    case 13: return OLM_FAMILY_PLATE;
    case 14: return OLM_FAMILY_SPRING;
    case 47: return OLM_FAMILY_TORSION_SPRING;
    case 48:
    case 55:
    case 78: return OLM_FAMILY_SOLID;
    case 53:
    case 56: return OLM_FAMILY_AXISYMMETRIC;
    case 64: return OLM_FAMILY_BEAM;
    default: return OLM_FAMILY_NONE;
    }
}

// Corner positions of the mean tables.
int32_t OlmCornerPositions(int32_t family, int32_t olmidType)
{
    if (family == OLM_FAMILY_PLATE) return 4;
    if (family == OLM_FAMILY_AXISYMMETRIC) return olmidType == 53 ? 4 : 3;
    if (family == OLM_FAMILY_SOLID) return olmidType == 48 ? 8 : olmidType == 55 ? 7 : 5;
    return 0;
}

struct OlmMadeSlot {
    int32_t slot;
    int32_t vector;
    char title[40];
    int32_t outputType;
};

void OlmAdd(std::vector<OlmMadeSlot>* out, int32_t slot, int32_t vector, int32_t type, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void OlmAdd(std::vector<OlmMadeSlot>* out, int32_t slot, int32_t vector, int32_t type, const char* format, ...)
{
    OlmMadeSlot s{slot, vector, {}, type};
    va_list args;
    va_start(args, format);
    std::vsnprintf(s.title, sizeof s.title, format, args);
    va_end(args);
    out->push_back(s);
}

// The slots of a table: fixed lists as they are, the corner and centroid vectors by formula.
// centroidFrom: the first centroid slot of a mean table, else -1.
void OlmTableSlots(const OlmBlockTable& t, int32_t olmidType, std::vector<OlmMadeSlot>* out, int32_t* centroidFrom)
{
    *centroidFrom = -1;
    if (t.layout == OLM_LAYOUT_FIXED) {
        for (int32_t k = 0; k < t.slotCount; ++k) {
            OlmMadeSlot s{t.slots[k].slot, t.slots[k].vector, {}, t.slots[k].outputType};
            std::snprintf(s.title, sizeof s.title, "%s", t.slots[k].title);
            out->push_back(s);
        }
        return;
    }
    static const char* const LAYERS[] = {"Mid", "Top", "Bot"};
    static constexpr int32_t LAYER_OFFSET[] = {-200, -400, 0};
    static const char* const PLATE_STRESS[] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                               "XY Shear Stress"};
    static const char* const PLATE_STRAIN[] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain",
                                               "XY Shear Strain"};
    static const char* const AXI_STRESS[] = {"X Stress", "Y Stress", "Z Stress", "XY Shear Stress"};
    static const char* const AXI_STRAIN[] = {"X Strain", "Y Strain", "Z Strain", "XY Shear Strain"};
    static const char* const SOLID_STRESS[] = {"X Normal Stress", "Y Normal Stress", "Z Normal Stress",
                                               "XY Shear Stress", "YZ Shear Stress", "XZ Shear Stress"};
    static const char* const SOLID_STRAIN[] = {"X Normal Strain", "Y Normal Strain", "Z Normal Strain",
                                               "XY Shear Strain", "YZ Shear Strain", "XZ Shear Strain"};
    const int32_t corners = OlmCornerPositions(t.family, olmidType);
    switch (t.layout) {
    case OLM_LAYOUT_PLATE_STRESS: {
        const char* w = LAYERS[t.layer];
        const int32_t L = LAYER_OFFSET[t.layer];
        for (int32_t q = 0; q < 4; ++q) {
            for (int32_t i = 0; i < 4; ++i)
                OlmAdd(out, 5 * q + i, 100620 + i + L + 50000 * q, 4, "PltC%d %s %s", q + 1, w, PLATE_STRESS[i]);
            OlmAdd(out, 5 * q + 4, 100616 + L + 50000 * q, 6, "PltC%d %s Temperature", q + 1, w);
        }
        for (int32_t i = 0; i < 4; ++i) OlmAdd(out, 20 + i, 7420 + i + L, 4, "Plate %s %s", w, PLATE_STRESS[i]);
        OlmAdd(out, 24, 7416 + L, 6, "Plate %s Temperature", w);
        *centroidFrom = 20;
        break;
    }
    case OLM_LAYOUT_PLATE_STRAIN: {
        const char* w = LAYERS[t.layer];
        const int32_t L = LAYER_OFFSET[t.layer];
        for (int32_t q = 0; q < 4; ++q)
            for (int32_t i = 0; i < 4; ++i)
                OlmAdd(out, 4 * q + i, 100665 + i + L + 50000 * q, 5, "PltC%d %s %s", q + 1, w, PLATE_STRAIN[i]);
        for (int32_t i = 0; i < 4; ++i) OlmAdd(out, 16 + i, 7465 + i + L, 5, "Plate %s %s", w, PLATE_STRAIN[i]);
        *centroidFrom = 16;
        break;
    }
    case OLM_LAYOUT_AXI_STRESS:
    case OLM_LAYOUT_AXI_STRAIN: {
        const bool stress = t.layout == OLM_LAYOUT_AXI_STRESS;
        const char* const* names = stress ? AXI_STRESS : AXI_STRAIN;
        const int32_t base = stress ? 100420 : 100465, centroid = stress ? 7220 : 7265, type = stress ? 4 : 5;
        for (int32_t q = 0; q < corners; ++q)
            for (int32_t i = 0; i < 4; ++i)
                OlmAdd(out, 4 * q + i, base + i + 50000 * q, type, "Axisym C%d %s", q + 1, names[i]);
        for (int32_t i = 0; i < 4; ++i) OlmAdd(out, 16 + i, centroid + i, type, "Axisym %s", names[i]);
        *centroidFrom = 16;
        break;
    }
    case OLM_LAYOUT_SOLID_STRESS:
    case OLM_LAYOUT_SOLID_STRAIN: {
        const bool stress = t.layout == OLM_LAYOUT_SOLID_STRESS;
        const char* const* names = stress ? SOLID_STRESS : SOLID_STRAIN;
        const int32_t base = stress ? 70010 : 70050, centroid = stress ? 60010 : 60050, type = stress ? 4 : 5;
        for (int32_t q = 0; q < corners; ++q) {
            if (q == 3 && olmidType != 48) continue;
            for (int32_t i = 0; i < 6; ++i)
                OlmAdd(out, 6 * q + i, base + i + 200 * q, type, "SolC%d %s", q + 1, names[i]);
        }
        for (int32_t i = 0; i < 6; ++i) OlmAdd(out, 48 + i, centroid + i, type, "Solid %s", names[i]);
        *centroidFrom = 48;
        break;
    }
    case OLM_LAYOUT_SOLID_TEMP: OlmAdd(out, 0, 60009, 6, "%s", "Solid Temperature"); break;
    default: break;
    }
}

bool OlmSkipsBeforeThirdStation(int32_t topology)
{
    return topology == TOPO_TRIA6 || topology == TOPO_TETRA4 || topology == TOPO_TETRA10 || topology == TOPO_WEDGE6 ||
           topology == TOPO_WEDGE15;
}

}  // namespace

void Olm_AverageCorners(double* values, int32_t m, int32_t c, int32_t d, int32_t stations)
{
    if (m <= 0 || stations <= 0 || d + m > OLM_GROUP_SLOTS || c * m > d) return;
    for (int32_t i = 0; i < m; ++i) {
        double sum = 0.0;
        for (int32_t q = 0; q < c; ++q) sum += values[q * m + i];
        values[d + i] = sum / stations;
    }
}

bool Olm_ReadElementResults()
{
    OlmResultsState* s = g_OlmRead;
    ElementRecord e;
    if (s->element <= 0 || s->outputSet == 0 || !Db_Read(s->element, &e)) return true;
    char* uniformWord = std::strstr(s->line, "UNIFORM");
    const bool uniform = uniformWord != nullptr;
    if (uniformWord != nullptr) *uniformWord = '\0';
    Olm_TakeChars(6, nullptr);
    int32_t m = Olm_TakeInt();
    if (!Olm_NextLine()) return true;
    const int32_t family = OlmFamilyOf(s->olmidType);
    if (family == OLM_FAMILY_NONE) {
        Msg_Print(MSGF_ERROR, OLM_MSG_UNSUPPORTED_OUTPUT, Shell_EntityTypeName(DBT_ELEMENT), (long)s->olmidElement);
        return true;
    }
    const OlmBlockTable* table = nullptr;
    for (const OlmBlockTable& t : OLM_BLOCK_TABLES)
        if (t.family == family && std::strstr(s->line, t.header) != nullptr) {
            table = &t;
            break;
        }
    if (table == nullptr || m <= 0) return true;
    if (m > OLM_GROUP_SLOTS) m = OLM_GROUP_SLOTS;
    const int32_t g = table->group;
    int32_t* dataSets = s->dataSets[g];
    double* values = s->values[g];
    std::memset(s->dataSets[g], 0, sizeof s->dataSets[g]);
    std::memset(s->values[g], 0, sizeof s->values[g]);
    std::vector<OlmMadeSlot> slots;
    int32_t centroidFrom = -1;
    OlmTableSlots(*table, s->olmidType, &slots, &centroidFrom);
    for (const OlmMadeSlot& slot : slots) {
        if (slot.slot >= OLM_GROUP_SLOTS) continue;
        dataSets[slot.slot] = Out_FindOrCreateVector(s->outputSet, slot.vector, slot.outputType, slot.title);
        if (dataSets[slot.slot] == 0) return false;
    }
    int32_t stations = table->singleStation ? 1 : s->stationCount;
    if (stations > OLM_MAX_STATIONS) stations = OLM_MAX_STATIONS;
    if (stations < 0) stations = 0;
    // Mean tables keep the stations on corner positions below the centroid slots; the others keep
    // what fits in the group. A station beyond that is read past and left out.
    const int32_t corners = centroidFrom >= 0 ? OlmCornerPositions(family, s->olmidType) : 0;
    const int32_t limit = centroidFrom >= 0 ? (corners * m <= centroidFrom ? corners * m : 0) : OLM_GROUP_SLOTS;
    const bool skip = OlmSkipsBeforeThirdStation(e.topology);
    int32_t position = 0, kept = 0, used = 0;
    double first[OLM_GROUP_SLOTS] = {};
    for (int32_t j = 0; j < stations; ++j) {
        if (j == 3 && skip) ++position;
        double row[OLM_GROUP_SLOTS] = {};
        if (j == 0 || !uniform) {
            if (!Olm_NextLine()) break;
            for (int32_t k = 0; k < m; ++k) row[k] = Olm_TakeReal();
            if (j == 0) std::memcpy(first, row, sizeof row);
        } else {
            std::memcpy(row, first, sizeof row);
        }
        const int32_t at = position * m;
        ++position;
        if (at + m > limit) continue;
        std::memcpy(values + at, row, sizeof(double) * (size_t)m);
        ++kept;
        if (at + m > used) used = at + m;
    }
    if (kept == 0) return true;
    int32_t count = used;
    if (centroidFrom >= 0) {
        if (centroidFrom + m > OLM_GROUP_SLOTS) return true;
        Olm_AverageCorners(values, m, corners, centroidFrom, kept);
        count = centroidFrom + m;
    }
    if (count <= 0) return true;
    return Out_PutEntityValues(count, s->element, dataSets, values);
}
