// Nodal-load helpers the deck writers share (see the header).
#include "interfaces/deck/deck_loads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/records/constraint_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "interfaces/deck/deck_node_systems.h"
#include "core/util/csys_transform.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/interfaces_messages.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"

// Turns nodal loads into the axes a deck uses, expands loads and constraints given on geometry for
// the time of a write, and reports model data that the deck loses or changes. The reporting
// functions scan the database or a caller's list, and print nothing when they find nothing.
// Deck_ExpandGeometry and Deck_RemoveGeometryExpansion form a pair around a write: the first notes
// in a DeckGeometryExpansion what it expanded, and the second uses that note to undo it. Helpers
// without names in the header gather sets, materials or properties for several reports at once.
bool Deck_AllFinite(const double* v, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Finds the axes of outputCsys that the load acts on, whatever its size. A unit vector along each
// component that is on is turned to global and then into outputCsys at the load's node. Each is
// tested by itself, so two components cannot cancel on an axis.
void Deck_LoadAxesInSystem(const LoadRecord& r, int32_t outputCsys, bool active[3])
{
    // In the same system the flags can be copied, which also spares them the rounding of two
    // turns.
    if (r.csys == outputCsys) {
        for (int32_t p = 0; p < 3; ++p) active[p] = LoadRec_ComponentOn(r, p);
        return;
    }
    for (int32_t p = 0; p < 3; ++p) active[p] = false;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!LoadRec_ComponentOn(r, axis)) continue;
        double v[3] = {0.0, 0.0, 0.0};
        v[axis] = 1.0;
        Csys_NodeVectorToGlobal(r.csys, r.entity, v);
        Csys_NodeVectorFromGlobal(outputCsys, r.entity, v);
        // The threshold drops rounding noise. For a system turned 90 degrees about Z, a load on X
        // alone gives 1 on Y and perhaps 6e-17 on X, so just Y is marked; at 45 degrees both are
        // about 0.707 and both are marked.
        for (int32_t p = 0; p < 3; ++p)
            if (std::fabs(v[p]) >= 1e-8) active[p] = true;
    }
}

// Compares how many axes there are, not which ones. One component turned by 45 degrees gives 1 and
// reaches 2, so the result is true; turned by 90 degrees it reaches 1 other axis and the result is
// false.
bool Deck_LoadReachesMoreAxes(const LoadRecord& r, int32_t system)
{
    bool axes[3];
    Deck_LoadAxesInSystem(r, system, axes);
    int32_t given = 0, reached = 0;
    for (int32_t k = 0; k < 3; ++k) {
        given += LoadRec_ComponentOn(r, k) ? 1 : 0;
        reached += axes[k] ? 1 : 0;
    }
    return reached > given;
}

void Deck_NameWidenedMotions(const std::set<int32_t>& nodes, int32_t loadSet)
{
    if (nodes.empty()) return;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "%ld Node(s) with an enforced motion of Load Set %ld given in another system than the axes the "
                  "file gives them: held on every axis of those it reaches",
                  static_cast<long>(nodes.size()), static_cast<long>(loadSet));
    Deck_PrintNodeLines(MSGF_ERROR, nodes);
}

// The values are held along the global axes while the on and off flags belong to the load's own
// system. So the vector is turned into r.csys, the components that are off are cleared there, and
// what is left is turned into the system asked for.
void Deck_LoadVectorInSystem(const LoadRecord& r, int32_t system, double v[3])
{
    for (int32_t p = 0; p < 3; ++p) v[p] = r.value[p];
    if (r.csys != 0) Csys_NodeVectorFromGlobal(r.csys, r.entity, v);
    // With the value (3, 4, 0) and a system turned 90 degrees about Z, the vector in its own axes
    // is (4, -3, 0). If only X is on, (4, 0, 0) is left, which is (0, 4, 0) in global; clearing
    // before the turn would have given (3, 0, 0).
    for (int32_t p = 0; p < 3; ++p)
        if (!LoadRec_ComponentOn(r, p)) v[p] = 0.0;
    if (r.csys == system) return;
    if (r.csys != 0) Csys_NodeVectorToGlobal(r.csys, r.entity, v);
    if (system != 0) Csys_NodeVectorFromGlobal(system, r.entity, v);
}

// May be called several times with the same record during one write: each call adds only the sets
// not noted yet.
void Deck_ExpandGeometry(DeckGeometryExpansion* x, const std::vector<int32_t>& loadSets, int32_t constraintSet)
{
    for (int32_t set : loadSets) {
        // A set listed twice, or already noted by an earlier call, is expanded once; zero and
        // negative numbers stand for no set.
        if (set <= 0 || std::find(x->loadSets.begin(), x->loadSets.end(), set) != x->loadSets.end()) continue;
        x->loadSets.push_back(set);
        // What an earlier expansion left in the set goes first, so that the new one does not add
        // to it.
        Expand_RemoveExpanded(set, true);
        Expand_GeometricLoads(set, -1, false, true);
    }
    // A record holds one constraint set. Once it is noted, later calls leave constraints alone,
    // even for another set, until Deck_RemoveGeometryExpansion puts the field back to 0. It is
    // noted before the expansion starts, so a partly failed one is undone too.
    if (constraintSet > 0 && x->constraintSet == 0) {
        x->constraintSet = constraintSet;
        Expand_RestoreConstraints(constraintSet);
        if (!Expand_GeometricConstraints(constraintSet, -1, false, true))
            Msg_Print(MSGF_ERROR, MSG_GEOMETRY_CONSTRAINTS_INCOMPLETE, Shell_EntityTypeName(DBT_CONSTRAINT_SET),
                      static_cast<long>(constraintSet));
    }
}

// Undoes just what the record notes. Clearing it afterwards makes a second call harmless and lets
// the record serve another write.
void Deck_RemoveGeometryExpansion(DeckGeometryExpansion* x)
{
    for (int32_t set : x->loadSets) Expand_RemoveExpanded(set, true);
    if (x->constraintSet > 0) Expand_RestoreConstraints(x->constraintSet);
    x->loadSets.clear();
    x->constraintSet = 0;
}

namespace {

// The set itself, or every set of the type when set is 0.
std::vector<int32_t> SetsOf(int32_t type, int32_t set)
{
    // A set given by number is returned without a look at whether it exists; the callers find
    // nothing in it and stay silent.
    if (set != 0) return {set};
    std::vector<int32_t> sets;
    for (int32_t id : Db_Ids(type)) sets.push_back(id);
    return sets;
}

}  // namespace

void Deck_NameUnwrittenEquations(int32_t constraintSet)
{
    for (int32_t set : SetsOf(DBT_CONSTRAINT_SET, constraintSet)) {
        const int32_t n = Db_CountRecords(DBT_CONSTRAINT_EQ, set);
        if (n > 0)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                          "Skipping %ld Constraint Equation(s) of Constraint Set %ld: not written", 1L * n, 1L * set);
    }
}

void Deck_NameUnwrittenMaterialTables()
{
    long n = 0;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialFunctionRecord f{};
        int32_t key = id;
        if (!Db_Read(key, &f)) continue;
        // A material counts once however many of its values have a table: a single function number
        // other than 0 is enough.
        n += std::any_of(std::begin(f.function), std::end(f.function), [](int32_t k) { return k != 0; }) ? 1 : 0;
    }
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the temperature tables of %ld Material(s): their constant values are written", n);
}

namespace {

// The name of a material value slot in the messages, or null for a slot without one.
const char* DeckMaterialValueName(int32_t slot)
{
    static const struct {
        int32_t slot;
        const char* name;
    } NAMES[] = {{3, "shear modulus"},        {36, "thermal expansion"},    {42, "thermal conductivity"},
                 {48, "specific heat"},        {50, "damping"},              {51, "reference temperature"},
                 {52, "tension limit"},        {54, "compression limit"},    {56, "shear limit"},
                 {100, "heat generation factor"}};
    // This range check also protects the caller, which indexes m.value with the same slot and goes
    // on only when a name came back.
    if (slot < 0 || slot >= MATL_VALUES) return nullptr;
    for (const auto& n : NAMES)
        if (n.slot == slot) return n.name;
    return nullptr;
}

// Names each slot that a value is held in by any of the materials, with the count of those materials.
void DeckNameMaterialValues(std::initializer_list<int32_t> slots, const std::vector<int32_t>& materials)
{
    // One message is printed for each slot, so a material that holds both a damping and a specific
    // heat is counted in two of them.
    for (int32_t slot : slots) {
        const char* name = DeckMaterialValueName(slot);
        if (name == nullptr) continue;
        long n = 0;
        for (int32_t id : materials) {
            MaterialRecord m{};
            int32_t key = id;
            // A value of 0 counts as not given, so nothing is reported as lost for it.
            if (Db_Read(key, &m) && m.value[slot] != 0.0) ++n;
        }
        if (n > 0)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the %s of %ld Material(s): not written", name, n);
    }
}

}  // namespace

void Deck_NameUnwrittenMaterialValues(std::initializer_list<int32_t> slots)
{
    std::vector<int32_t> all;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) all.push_back(id);
    DeckNameMaterialValues(slots, all);
}

// Reports on just the materials listed. The list is not searched for duplicates, so a material
// given twice counts twice.
void Deck_NameUnwrittenValuesOfMaterials(std::initializer_list<int32_t> slots, const std::vector<int32_t>& materials)
{
    DeckNameMaterialValues(slots, materials);
}

namespace {

// The properties of the point masses for which holds says true.
std::set<int32_t> DeckMassPropertiesWhere(bool (*holds)(const PropertyRecord&))
{
    // Collecting in a set counts a property once however many masses share it, and its order makes
    // the first and last entries the lowest and highest IDs that the messages print.
    std::set<int32_t> properties;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        PropertyRecord p{};
        // The tests run from left to right: the property is read only for a mass element that
        // names one, so holds never gets a blank record.
        if (!Db_Read(id, &e) || e.elemType != ELEM_MASS || e.property <= 0 || !Db_Read(e.property, &p)) continue;
        if (holds(p)) properties.insert(e.property);
    }
    return properties;
}

}  // namespace

void Deck_NameUnwrittenMassProducts()
{
    // The products I21, I31 and I32.
    const std::set<int32_t> properties = DeckMassPropertiesWhere(
        [](const PropertyRecord& p) { return p.value[2] != 0.0 || p.value[4] != 0.0 || p.value[5] != 0.0; });
    if (!properties.empty())
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the products of inertia of %ld Mass Property(s), %ld to %ld: not written (the mass card "
                      "holds the three moments only)",
                      static_cast<long>(properties.size()), static_cast<long>(*properties.begin()),
                      static_cast<long>(*properties.rbegin()));
}

void Deck_NameUnwrittenDirectionalMasses()
{
    // The masses along X, Y and Z; a mass of 0 along Y or Z is the one along X.
    const std::set<int32_t> properties = DeckMassPropertiesWhere([](const PropertyRecord& p) {
        // Masses of (2, 0, 2) lose nothing, since the 0 along Y means 2; masses of (2, 3, 0) do,
        // because the 3 along Y has no place on the card.
        const double x = p.value[7], y = p.value[11], z = p.value[12];
        return (y != 0.0 && y != x) || (z != 0.0 && z != x);
    });
    if (!properties.empty())
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the masses along Y and Z of %ld Mass Property(s), %ld to %ld: not written (the mass "
                      "card holds one mass, that along X)",
                      static_cast<long>(properties.size()), static_cast<long>(*properties.begin()),
                      static_cast<long>(*properties.rbegin()));
}

namespace {

// Counts the isotropic materials whose G does not follow from their E and nu, since a reader that
// gets only those two will work out another G.
void DeckNameDerivedShear(const std::vector<int32_t>& materials)
{
    long n = 0;
    for (int32_t id : materials) {
        MaterialRecord m{};
        int32_t key = id;
        if (!Db_Read(key, &m) || m.matlType != MATL_ISOTROPIC) continue;
        const double e = m.value[MATL_V_E1], g = m.value[MATL_V_G12], nu = m.value[MATL_V_NU12];
        // Without both moduli there is nothing to compare, and a nu of -1 would make the divisor
        // below zero.
        if (e == 0.0 || g == 0.0 || nu <= -1.0) continue;
        // E = 200 and nu = 0.25 give G = 80, so a stored 80 passes and a stored 75 is counted. The
        // tolerance is relative to G, so the result does not depend on the units of the model.
        if (std::fabs(g - e / (2.0 * (1.0 + nu))) > 1e-9 * std::fabs(g)) ++n;
    }
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Material(s) with a shear modulus other than E/2(1+nu): written as E and nu, G comes back "
                      "as E/2(1+nu)",
                      n);
}

}  // namespace

// Supplies E for a material given by G and nu alone: G = 80 and nu = 0.25 give 2 * 80 * 1.25 =
// 200. A stored E that is not 0 always wins, and without a usable G and nu the stored 0 is
// returned. The material's type is not checked here, so that is up to the caller.
double Deck_IsotropicYoungsModulus(const MaterialRecord& m)
{
    const double e = m.value[MATL_V_E1], g = m.value[MATL_V_G12], nu = m.value[MATL_V_NU12];
    if (e == 0.0 && g != 0.0 && std::isfinite(g) && std::isfinite(nu)) return 2.0 * g * (1.0 + nu);
    return e;
}

// A set with neither constraints nor equations is left unnamed, since nothing of it is lost. The
// IDs in the message are the ends of the list in the order Db_Ids gives, and sets between them may
// have been written or be empty.
void Deck_NameUnwrittenConstraintSets(const std::set<int32_t>& written)
{
    std::vector<int32_t> other;
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET))
        if (written.count(set) == 0 && (Db_CountRecords(DBT_CONSTRAINT, set) > 0 || Db_CountRecords(DBT_CONSTRAINT_EQ, set) > 0))
            other.push_back(set);
    if (other.empty()) return;
    Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                  "Skipping %ld Constraint Set(s), %ld to %ld: not written (the file holds the one set of its "
                  "analysis)",
                  static_cast<long>(other.size()), static_cast<long>(other.front()), static_cast<long>(other.back()));
}

void Deck_NameUnwrittenLoadSets(const std::set<int32_t>& written)
{
    std::vector<int32_t> other;
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        if (written.count(set) != 0) continue;
        LoadSetRecord ls{};
        // A load set can matter without a single load record, through its default temperature or
        // its body loads, so those switches are looked at before the counts.
        const bool body =
            Db_Read(set, &ls) && (ls.thermalBodyLoad != 0 || ls.accelBodyLoad != 0 || ls.velocityBodyLoad != 0);
        if (body || Db_CountRecords(DBT_LOAD, set) > 0 || Db_CountRecords(DBT_NODAL_TEMP, set) > 0 ||
            Db_CountRecords(DBT_ELEM_TEMP, set) > 0)
            other.push_back(set);
    }
    if (other.empty()) return;
    Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                  "Skipping %ld Load Set(s), %ld to %ld: not written (the file holds the one load set of its "
                  "analysis)",
                  static_cast<long>(other.size()), static_cast<long>(other.front()), static_cast<long>(other.back()));
}

void Deck_NoteDefaultTemperatureAtNodes(int32_t set)
{
    LoadSetRecord ls{};
    // Silent unless the set exists and has its default temperature switched on; a set number of 0
    // or less means that no set was chosen.
    if (set <= 0 || !Db_Read(set, &ls) || ls.thermalBodyLoad == 0) return;
    char text[240];
    std::snprintf(text, sizeof text,
                  "The default temperature of %s %ld written as the temperature of each Node it gives none: the file "
                  "holds no default",
                  Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(set));
    Msg_Print(MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, text);
}

void Deck_NameDerivedShearModuli()
{
    std::vector<int32_t> all;
    for (int32_t id : Db_Ids(DBT_MATERIAL)) all.push_back(id);
    DeckNameDerivedShear(all);
}

namespace {

// The materials of the elements whose property lacks what a writer asks: the property's own, and
// those of its material slots with slotsToo; in ID order.
std::vector<int32_t> MaterialsOfElements(const std::function<bool(const ElementRecord&, const PropertyRecord&)>& lacks,
                                         bool slotsToo)
{
    // Elements often share properties and properties share materials; the set keeps each material
    // once, so the reports count materials and not elements.
    std::set<int32_t> used;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        PropertyRecord p{};
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        key = e.property;
        // The caller's test sees the element together with its property, so it can decide by
        // either; an element whose property cannot be read contributes nothing.
        if (!Db_Read(key, &p) || !lacks(e, p)) continue;
        if (p.material > 0) used.insert(p.material);
        // A property with material 3 and slots 3, 7 and 0 adds 3 and 7 here, but only 3 without
        // slotsToo.
        if (slotsToo)
            for (int32_t m : p.materialSlot)
                if (m > 0) used.insert(m);
    }
    return std::vector<int32_t>(used.begin(), used.end());
}

}  // namespace

// Looks at the property's own material only, whereas Deck_NameUnwrittenMaterialValuesOf also
// follows the material slots.
void Deck_NameDerivedShearModuliOf(const std::function<bool(const ElementRecord&, const PropertyRecord&)>& lacks)
{
    DeckNameDerivedShear(MaterialsOfElements(lacks, false));
}

void Deck_NameUnwrittenMaterialValuesOf(std::initializer_list<int32_t> slots,
                                        const std::function<bool(const ElementRecord&, const PropertyRecord&)>& lacks)
{
    DeckNameMaterialValues(slots, MaterialsOfElements(lacks, true));
}

// A loadSet of 0 checks every load set and prints a line for each one concerned.
void Deck_NameUnwrittenBodyLoads(int32_t loadSet)
{
    const auto nonzero = [](const double* v) { return v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0; };
    for (int32_t set : SetsOf(DBT_LOAD_SET, loadSet)) {
        LoadSetRecord ls{};
        int32_t key = set;
        if (!Db_Read(key, &ls)) continue;
        // The switch alone is not enough: a body load that is on but has only zero components
        // would have put nothing in the deck, so it is not named.
        const bool accel = ls.accelBodyLoad != 0 && (nonzero(ls.accel) || nonzero(ls.rotAccel));
        const bool spin = ls.velocityBodyLoad != 0 && nonzero(ls.rotVelocity);
        if (accel || spin)
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the body loads of Load Set %ld: not written",
                          1L * set);
    }
}

void Deck_NameUnwrittenLineLoads(int32_t loadSet)
{
    long n = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r{};
        // The conditional applies to the whole && expression, so n grows by 1 only when the load
        // was read and is a distributed one. The other counting loops of this kind work the same
        // way.
        n += Db_Read(id, &r, loadSet) && r.kind == LOAD_DISTRIBUTED ? 1 : 0;
    }
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping %ld Distributed Load(s) of Load Set %ld: not written", n,
                      1L * loadSet);
}

// The count comes from the caller, which knows which elements it left out; nothing is searched
// here.
void Deck_NameLoadsOnUnwrittenElements(long count, int32_t loadSet)
{
    if (count > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping %ld Load(s) of Load Set %ld on Elements not written",
                      count, 1L * loadSet);
}

void Deck_NameUnwrittenStaticMasses(const std::vector<int32_t>& loadSets)
{
    // One listed set with an active acceleration other than zero is enough to end the function
    // without a message, because the masses then appear in the deck as forces. An empty list goes
    // straight on to the count.
    for (int32_t set : loadSets) {
        LoadSetRecord s{};
        if (Db_Read(set, &s) && s.accelBodyLoad != 0 && (s.accel[0] != 0.0 || s.accel[1] != 0.0 || s.accel[2] != 0.0))
            return;
    }
    long n = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        n += Db_Read(id, &e) && (e.elemType == ELEM_MASS || e.elemType == ELEM_MASS_MATRIX) ? 1 : 0;
    }
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping %ld Mass Element(s): a static deck carries masses only as the forces of the load "
                      "set's accelerations, and none is set",
                      n);
}

void Deck_NameUnwrittenAbsorptivity(int32_t loadSet)
{
    long n = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r{};
        // A function on the absorptivity counts even when the constant beside it is 0.
        n += Db_Read(id, &r, loadSet) && r.kind == LOAD_RADIATION && (r.value[1] != 0.0 || r.function[1] != 0) ? 1 : 0;
    }
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the absorptivity of %ld Radiation Load(s) of Load Set %ld: not written", n,
                      1L * loadSet);
}

void Deck_NameUnwrittenTemperatures(int32_t writtenSet)
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        // Only the set whose temperatures were chosen is passed over. A number that matches no
        // load set leaves none out, so the temperatures of all sets are then named.
        if (set == writtenSet) continue;
        const long nodal = Db_CountRecords(DBT_NODAL_TEMP, set), elemental = Db_CountRecords(DBT_ELEM_TEMP, set);
        LoadSetRecord ls{};
        const bool byDefault = Db_Read(set, &ls) && ls.thermalBodyLoad != 0;
        if (nodal > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping %ld Nodal Temperature(s) of Load Set %ld: not written (temperatures not chosen "
                          "from it)",
                          nodal, 1L * set);
        if (elemental > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping %ld Element Temperature(s) of Load Set %ld: not written (temperatures not chosen "
                          "from it)",
                          elemental, 1L * set);
        // The default temperature is no record of its own, so it is reported apart from the two
        // counts, and one set can produce three messages.
        if (byDefault)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping the default temperature of Load Set %ld: not written (temperatures not chosen "
                          "from it)",
                          1L * set);
    }
}

bool Deck_SetHoldsEnforcedMotions(int32_t loadSet)
{
    if (loadSet <= 0) return false;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord r{};
        if (Db_Read(id, &r, loadSet) && (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION) &&
            LoadRec_AnyComponent(r))
            return true;
    }
    // Motions given on points, curves and surfaces count as well, so the answer does not depend on
    // whether Deck_ExpandGeometry has already turned them into nodal loads.
    for (int32_t id : Db_Ids(DBT_GEOM_LOAD, loadSet)) {
        GeometryLoadRecord g{};
        if (!Db_Read(id, &g, loadSet)) continue;
        // The record on geometry wraps an ordinary load, whose kind says both what is applied and
        // whether it sits on a point, curve or surface.
        const int32_t k = g.load.kind;
        if ((k == LOAD_POINT_DISPLACEMENT || k == LOAD_POINT_ROTATION || k == LOAD_CURVE_DISPLACEMENT ||
             k == LOAD_CURVE_ROTATION || k == LOAD_SURFACE_DISPLACEMENT || k == LOAD_SURFACE_ROTATION) &&
            LoadRec_AnyComponent(g.load))
            return true;
    }
    return false;
}

bool Deck_SetHoldsTemperatures(int32_t loadSet)
{
    if (loadSet <= 0) return false;
    LoadSetRecord ls{};
    if (!Db_Read(loadSet, &ls)) return false;
    // The cheap tests come first: a default temperature or a single nodal or element temperature
    // settles the matter, and the loads on geometry are read only if there is none.
    if (ls.thermalBodyLoad != 0 || Db_CountRecords(DBT_NODAL_TEMP, loadSet) > 0 ||
        Db_CountRecords(DBT_ELEM_TEMP, loadSet) > 0)
        return true;
    for (int32_t id : Db_Ids(DBT_GEOM_LOAD, loadSet)) {
        GeometryLoadRecord g{};
        if (!Db_Read(id, &g, loadSet)) continue;
        const int32_t k = g.load.kind;
        if (k == LOAD_POINT_TEMPERATURE || k == LOAD_CURVE_TEMPERATURE || k == LOAD_CURVE_ELEM_TEMPERATURE ||
            k == LOAD_SURFACE_TEMPERATURE || k == LOAD_SURFACE_ELEM_TEMPERATURE)
            return true;
    }
    return false;
}

void Deck_NameUnwrittenEnforcedMotions(const std::vector<int32_t>& loadSets, int32_t writtenSet)
{
    std::set<int32_t> seen;
    for (int32_t set : loadSets) {
        // The insert fails for a set already met, so a list of 3, 3 and 5 with 5 written gives at
        // most one message, for set 3.
        if (set <= 0 || set == writtenSet || !seen.insert(set).second) continue;
        long n = 0;
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord r{};
            // A displacement or rotation with no component on holds nothing in place, so it does
            // not count as a lost motion.
            n += Db_Read(id, &r, set) && (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION) &&
                         LoadRec_AnyComponent(r)
                     ? 1
                     : 0;
        }
        if (n > 0)
            Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                          "Skipping %ld Enforced Displacement(s) and Rotation(s) of Load Set %ld: not written "
                          "(enforced displacements not chosen from it)",
                          n, 1L * set);
    }
}

void Deck_NameBarsAsBeams()
{
    long n = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        n += Db_Read(id, &e) && e.elemType == ELEM_BAR ? 1 : 0;
    }
    if (n > 0) Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0, "%ld Bar Element(s) written as Beam Element(s)", n);
}

// The text in how ends the message, so it should name the form the deck uses instead of a vector.
void Deck_NameOrientationVectorsAs(const char* how)
{
    long n = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        // An orientation node of 0 means that the element is oriented by its vector; elements that
        // name a node are left out of the count.
        n += Db_Read(id, &e) && (e.elemType == ELEM_BAR || e.elemType == ELEM_BEAM) && e.orientNode == 0 ? 1 : 0;
    }
    if (n > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Orientation Vector(s) of Bar and Beam Elements written as %s", n, how);
}

// The reason in why follows the colon as it is given, and without element temperatures in the set
// nothing is printed.
void Deck_NameUnwrittenElementTemperatures(int32_t loadSet, const char* why)
{
    const long n = Db_CountRecords(DBT_ELEM_TEMP, loadSet);
    if (n > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping %ld Element Temperature(s) of %s %ld: %s", n,
                      Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet), why);
}
