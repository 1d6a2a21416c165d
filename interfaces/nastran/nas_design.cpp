// Design optimisation cards of the bulk data: DOPTPRM and the weight objective from the goal,
// DESVAR and DVPREL1 per design variable, DRESP1 and DCONSTR per design constraint. Owns the
// table of plate orders per property that picks the plate stress and strain item codes.
#include <cstdio>
#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/records/design_opt_record.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

constexpr const char* NAS_DESIGN_TYPE_NAME = "Design Optimization";

// The element orders met among the plates of one property. Both flags can be set, which is the
// mixed case Nas_PlateOrderCheck reports.
struct PlateOrders {
    bool linear = false;
    bool parabolic = false;
};
// Filled by Nas_MarkPlateOrders from the element records and read by Nas_PlateOrderCheck; a
// property used by no plate of the four topologies has no entry.
struct NasDesignModule {
    std::map<int32_t, PlateOrders> plateOrders;  // by property ID
};
NasDesignModule g_design;

void ClearDesignScratch() { g_design.plateOrders.clear(); }

// The property value an attribute varies (values numbered from 0); -1 for an unknown attribute.
int32_t AttributeValueIndex(int32_t attribute)
{
    switch (attribute) {
    case 1: return 0;  // rod area
    case 2: return 5;  // rod torsion constant
    case 3: return 0;  // bar area
    case 4: return 1;  // bar I1
    case 5: return 2;  // bar I2
    case 6: return 4;  // bar torsion constant
    case 7: return 0;  // plate thickness
    default: return -1;
    }
}

// Returns false for an unknown attribute or an unreadable property and then leaves *out untouched,
// so a caller must test the result before using the value.
bool CurrentValue(const DesignOptRecord& v, double* out)
{
    const int32_t index = AttributeValueIndex(v.attribute);
    if (index < 0) return false;
    PropertyRecord p{};
    int32_t key = v.varProperty;
    if (!Db_Read(key, &p)) return false;
    *out = p.value[index];
    return true;
}

// Takes the record by value because percent limits are turned into values in this copy. DESVAR and
// DVPREL1 share the ID n, and the single coefficient of 1.0 makes the property value equal to the
// variable.
void WriteVariable(int32_t n, DesignOptRecord v, int32_t code)
{
    // Keeps the attribute inside the TYPE and FIELD tables below, whose entry 0 is only a filler.
    if (v.attribute < 1 || v.attribute > 7) return;
    // A variable of a property that is gone would give cards naming it: reported and left out.
    PropertyRecord p{};
    int32_t key = v.varProperty;
    if (!Db_Read(key, &p)) {
        Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, Shell_EntityTypeName(DBT_PROPERTY),
                  static_cast<long>(v.varProperty), NAS_DESIGN_TYPE_NAME, static_cast<long>(n));
        return;
    }
    // Must come before any limit is used: both cards and the clamping of the initial value expect
    // limits in the property's own units, not percentages.
    Nas_DesignPercentToValue(&v);
    static const char* const TYPE[] = {"", "PROD", "PROD", "PBAR", "PBAR", "PBAR", "PBAR", "PSHELL"};
    // The property card field the variable drives, counting the card name as field 1: attribute 6
    // gives PBAR field 7, the torsion constant.
    static const int32_t FIELD[] = {0, 4, 5, 4, 5, 6, 7, 4};
    char label[16];
    std::snprintf(label, sizeof label, "V%ld", static_cast<long>(n));
    NasCard c;
    NasCard_Begin(&c, code == PROG_JEL_NASTRAN ? "DESVAB" : "DESVAR", DBT_DESIGN_OPT, n);
    NasCard_Int(&c, n);
    NasCard_Text(&c, label);
    NasCard_Real(&c, Nas_DesignInitialValue(&v));
    NasCard_Real(&c, v.varMin);
    NasCard_Real(&c, v.varMax);
    // The change limit is held in percent and written as a fraction: 20 becomes 0.2.
    NasCard_RealZ(&c, v.varChange / 100.0);
    NasCard_Write(&c);
    NasCard d;
    NasCard_Begin(&d, "DVPREL1", DBT_DESIGN_OPT, n);
    NasCard_Int(&d, n);
    NasCard_Text(&d, TYPE[v.attribute]);
    NasCard_Int(&d, v.varProperty);
    NasCard_Int(&d, FIELD[v.attribute]);
    NasCard_Real(&d, v.varMin);
    NasCard_Real(&d, v.varMax);
    // Skips the constant term C0 and the empty ninth field, so the variable and coefficient pair
    // starts on the continuation line.
    NasCard_Blank(&d, 2);
    NasCard_Int(&d, n);
    NasCard_Real(&d, 1.0);
    NasCard_Write(&d);
}

void WriteResponse(int32_t id, const char* rtype, const char* ptype, int32_t atta, int32_t atti,
                   const DesignOptRecord& r)
{
    char label[16];
    std::snprintf(label, sizeof label, "R%ld", static_cast<long>(id));
    NasCard c;
    NasCard_Begin(&c, "DRESP1", DBT_DESIGN_OPT, id);
    NasCard_Int(&c, id);
    NasCard_Text(&c, label);
    NasCard_Text(&c, rtype);
    NasCard_Text(&c, ptype);
    NasCard_Blank(&c);
    NasCard_Int(&c, atta);
    NasCard_Blank(&c);
    NasCard_Int(&c, atti);
    NasCard_Write(&c);
    NasCard k;
    NasCard_Begin(&k, "DCONSTR", DBT_DESIGN_OPT, id);
    // Each constraint written here joins DCONSTR set 1, so a single set number selects them all.
    NasCard_Int(&k, 1);
    NasCard_Int(&k, id);
    NasCard_Real(&k, r.conMin);
    NasCard_Real(&k, r.conMax);
    NasCard_Write(&k);
}

// Turns the response number into a DRESP1 type and item codes, by ranges: 1-6 node displacement,
// 7-10 rod, 11-16 bar, 17-28 plate. Within each property range the first half is stress and the
// second half strain with the same codes. Any other number writes nothing.
void WriteDesignConstraint(int32_t n, const DesignOptRecord& r, bool cornerOutput)
{
    const int32_t resp = r.response;
    const char* rtype = "";
    const char* ptype = "";
    int32_t first = 0, second = 0;
    if (resp >= 1 && resp <= 6) {
        rtype = "DISP";
        ptype = " ";
        first = resp;
    } else if (resp >= 7 && resp <= 10) {
        rtype = resp <= 8 ? "STRESS" : "STRAIN";
        ptype = "PROD";
        // Item 2 is axial and 4 torsional: response 9 gives (9 - 7) % 2 = 0, the axial strain.
        first = (resp - 7) % 2 == 0 ? 2 : 4;
    } else if (resp >= 11 && resp <= 16) {
        // Bar maximum and minimum exist at both ends, hence a second code; the axial item has
        // none, marked by 0. Response 12 gives items 7 and 14.
        static const int32_t FIRST[] = {6, 7, 8}, SECOND[] = {0, 14, 15};
        const int32_t k = (resp - 11) % 3;
        rtype = resp <= 13 ? "STRESS" : "STRAIN";
        ptype = "PBAR";
        first = FIRST[k];
        second = SECOND[k];
    } else if (resp >= 17 && resp <= 28) {
        // Each pair holds the same quantity at the two plate faces, 8 items apart. Response 24
        // gives k = 1 and strain: items 4 and 12 in the linear layout, 6 and 14 in the other.
        static const int32_t LIN[6][2] = {{3, 11}, {4, 12}, {5, 13}, {7, 15}, {8, 16}, {9, 17}};
        static const int32_t CORNER[6][2] = {{5, 13}, {6, 14}, {7, 15}, {9, 17}, {10, 18}, {11, 19}};
        const int32_t k = (resp - 17) % 6;
        rtype = resp <= 22 ? "STRESS" : "STRAIN";
        ptype = "PSHELL";
        // The order check stands first so that its mixed-order message is printed even when corner
        // output already decides the layout.
        const bool linear = Nas_PlateOrderCheck(r.conEntity) && !cornerOutput;
        first = linear ? LIN[k][0] : CORNER[k][0];
        second = linear ? LIN[k][1] : CORNER[k][1];
    } else {
        return;
    }
    const int32_t locType = resp <= 6 ? DBT_NODE : DBT_PROPERTY;
    // Checked before the first card, so a constraint on a missing node or property leaves no
    // partial output.
    if (!Db_RecordExists(locType, SET_MAIN, r.conEntity)) {
        Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, Shell_EntityTypeName(locType), static_cast<long>(r.conEntity),
                  NAS_DESIGN_TYPE_NAME, static_cast<long>(n));
        return;
    }
    // Two IDs are set aside per constraint, so the pairs never collide: constraint 3 takes 6 and
    // 7. From constraint 1 on they start at 2, clear of the weight objective's ID 1.
    WriteResponse(2 * n, rtype, ptype, first, r.conEntity, r);
    if (second) WriteResponse(2 * n + 1, rtype, ptype, second, r.conEntity, r);
}

template <typename F> void ForEachRecord(F f)
{
    for (int32_t id : Db_Ids(DBT_DESIGN_OPT)) {
        DesignOptRecord r{};
        int32_t key = id;
        if (Db_Read(key, &r)) f(id, r);
    }
}

}  // namespace

void Nas_DesignPercentToValue(DesignOptRecord* v)
{
    if (!v->percent) return;
    double current = 0.0;
    if (!CurrentValue(*v, &current)) return;
    v->varMin = current * v->varMin / 100.0;
    v->varMax = current * v->varMax / 100.0;
}

double Nas_DesignInitialValue(const DesignOptRecord* v)
{
    double x = 0.0;
    if (!CurrentValue(*v, &x)) x = 0.0;
    if (x < v->varMin) x = v->varMin;
    if (x > v->varMax) x = v->varMax;
    return x;
}

// Rebuilds the table from nothing, so plates deleted or changed since an earlier export have no
// effect.
void Nas_MarkPlateOrders()
{
    Nas_RegisterScratch(ClearDesignScratch);
    g_design.plateOrders.clear();
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (e.topology == TOPO_TRIA3 || e.topology == TOPO_QUAD4) g_design.plateOrders[e.property].linear = true;
        else if (e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8)
            g_design.plateOrders[e.property].parabolic = true;
    }
}

// True as soon as one three- or four-node plate uses the property, even in a mix. The answer
// depends on Nas_MarkPlateOrders having run; an empty table gives false throughout.
bool Nas_PlateOrderCheck(int32_t propertyId)
{
    const auto it = g_design.plateOrders.find(propertyId);
    if (it == g_design.plateOrders.end()) return false;
    if (it->second.linear && it->second.parabolic)
        Msg_Print(MSGF_ERROR, NAS_MSG_DESIGN_MIXED_ORDERS, static_cast<long>(propertyId));
    return it->second.linear;
}

bool Nas_WriteDesignOptimization()
{
    const NastranWriterState* s = Nas_State();
    if (!s) return true;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    bool goalSeen = false;
    ForEachRecord([&](int32_t, const DesignOptRecord& r) {
        // Only the first goal record read counts; later ones are ignored.
        if (r.kind != OPT_KIND_GOAL || goalSeen) return;
        goalSeen = true;
        if (r.maxCycles != 0) {
            NasCard c;
            NasCard_Begin(&c, "DOPTPRM", DBT_DESIGN_OPT, 1);
            NasCard_Text(&c, "DESMAX");
            NasCard_Int(&c, r.maxCycles);
            NasCard_Write(&c);
        }
        if (r.objective == 1) {
            NasCard c;
            NasCard_Begin(&c, "DRESP1", DBT_DESIGN_OPT, 1);
            NasCard_Int(&c, 1);
            NasCard_Text(&c, "OBJECTIV");
            NasCard_Text(&c, "WEIGHT");
            NasCard_Write(&c);
        }
    });
    const int32_t code = s->programCode;
    ForEachRecord([&](int32_t id, const DesignOptRecord& r) {
        if (r.kind == OPT_KIND_VARIABLE) WriteVariable(id, r, code);
    });
    // Has to precede the constraint pass, which looks up plate orders to choose item codes.
    Nas_MarkPlateOrders();
    const bool corner = s->cornerOutput != 0;
    ForEachRecord([&](int32_t id, const DesignOptRecord& r) {
        if (r.kind == OPT_KIND_CONSTRAINT) WriteDesignConstraint(id, r, corner);
    });
    return true;
}
