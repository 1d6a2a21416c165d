// The element groups of the SAP4 deck: which elements have a group, the runs of elements of one
// group kind in ascending ID order, and the truss, beam (with fixed-end forces of distributed
// loads), pipe, plate and solid group writers with their material, section and load factor cards.
// Materials and sections are numbered 1, 2, ... within a group in ascending ID; the numbering
// tables and the element pressures live in memory for the deck being written.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "entities/materials/matl_constants.h"
#include "editing/check/check_elements.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_pressures.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/sap4/sap_cards.h"
#include "interfaces/sap4/sap_messages.h"
#include "interfaces/sap4/sap_writer.h"
#include "loads/loads/load_rules.h"

namespace {

constexpr int32_t MATL_V_DENSITY = 49, MATL_V_REF_TEMP = 51;
// These index PropertyRecord::value, whose slots mean different things per element type. Slot 0 is
// the area of a rod or beam, the thickness of a plate or planar element, the stiffness of a spring
// and, through PROP_V_OD, the outer diameter of a tube. Pick the name that fits the element type
// the writer is handling.
constexpr int32_t PROP_V_AREA = 0, PROP_V_I1 = 1, PROP_V_I2 = 2, PROP_V_I12 = 3, PROP_V_J = 4;
constexpr int32_t PROP_V_SHEAR_Y = 5, PROP_V_SHEAR_Z = 6, PROP_V_NSM = 7;

// One element of a group with what its cards need.
struct GroupMember {
    // The records are copies, so a group stays usable without going back to the database.
    // Numbering and MaterialSet keep pointers to members, so a group's vector must not grow,
    // shrink or be reordered while one of those is in use.
    int32_t id;
    ElementRecord e;
    PropertyRecord p;
    MaterialRecord m;
};

// Two neighbouring elements share a group when both fields are equal. The kind is 0 for types that
// may mix element types, so a plate and a bending plate in a row stay in one type 6 group.
struct GroupKey {
    int32_t type;  // SAP4 group type
    int32_t kind;  // BAR and BEAM runs are separate groups
    bool operator==(const GroupKey& k) const { return type == k.type && kind == k.kind; }
};

// Without the material the answer can't become type 5, so a caller that needs the final group type
// must pass it. A run ROD, BAR, BAR, BEAM gives three groups: {1, 0}, {2, BAR}, {2, BEAM}. With
// brickAsSolid on, an isotropic brick next to an orthotropic one also splits the run, as type 5
// against type 8.
GroupKey KeyOf(const ElementRecord& e, const MaterialRecord* m = nullptr)
{
    const SapWriteOptions* o = SapActiveOptions;
    const bool brick5 = o != nullptr && o->brickAsSolid;
    int32_t type = Sap_GroupType(e.elemType, e.topology, brick5);
    // Eight-node solids of isotropic materials go to type 5 when asked, unless the model has
    // linear tetrahedra (which only type 8 holds).
    if (type == 8 && brick5 && !o->anyLinearTetra && m != nullptr && m->matlType == MATL_ISOTROPIC &&
        e.elemType == ELEM_SOLID && (e.topology == TOPO_BRICK8 || e.topology == TOPO_WEDGE6))
        type = 5;
    // Bars and beams, plane strain and axisymmetric elements, linear and parabolic solids are
    // each their own kind: a change between them starts a new group.
    return {type, type == 2 || type == 4 || type == 8 ? e.elemType : 0};
}

// This is the number of node slots to scan, not the number of nodes. Linear tetrahedra and wedges
// keep their nodes in the slots of a brick with gaps between them (a wedge uses 0, 1, 2, 4, 5, 6),
// so all eight slots have to be looked at and the zero ones skipped.
int32_t NodeCount(int32_t topology)
{
    switch (topology) {
    case TOPO_LINE2: return 2;
    case TOPO_TRIA3: return 3;
    case TOPO_QUAD4: return 4;
    case TOPO_TETRA4:
    case TOPO_WEDGE6:
    case TOPO_BRICK8: return 8;
    default: return ELEM_NODE_SLOTS;
    }
}

// The element with its property and material, or false after saying which reference is missing.
// The first reference of an element that cannot be read (its entity type, and the ID in *ref), or 0
// when property, material and nodes are all there.
int32_t MissingReference(const ElementRecord& e, PropertyRecord* p, MaterialRecord* m, int32_t* ref)
{
    // *ref is assigned inside each call, before the read, so at the first failure it already holds
    // the ID that could not be read. After a return of 0 it is just the last ID tried and has no
    // meaning. The property must be read first, because it names the material.
    if (!Db_Read(*ref = e.property, p)) return DBT_PROPERTY;
    // A spring's property holds its stiffness and names no material.
    if (e.elemType == ELEM_SPRING && p->material == 0) {
        // Clearing the record gives a spring without a material defined zeros in place of stack
        // contents when the member is copied into its group. A spring whose property does name a
        // material still needs that material to exist.
        std::memset(m, 0, sizeof *m);
    } else if (!Db_Read(*ref = p->material, m)) {
        return DBT_MATERIAL;
    }
    const int32_t slots = NodeCount(e.topology);
    NodeRecord n;
    for (int32_t k = 0; k < slots; ++k)
        if (e.node[k] != 0 && !Db_Read(*ref = e.node[k], &n)) return DBT_NODE;
    // The orientation node is checked like a corner node because its number goes on the beam card
    // and its coordinates set the bend centre of a curved tube.
    if (e.orientNode != 0 && !Db_Read(*ref = e.orientNode, &n)) return DBT_NODE;
    return 0;
}

// When this returns false, *out is partly filled and must be dropped, as GatherGroups does.
bool ReadMember(int32_t id, const ElementRecord& e, GroupMember* out)
{
    out->id = id;
    out->e = e;
    int32_t ref = 0;
    const int32_t type = MissingReference(e, &out->p, &out->m, &ref);
    if (type == 0) return true;
    Msg_Print(MSGF_ERROR, SAP_MSG_MISSING_REF, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id),
              Shell_EntityTypeName(type), static_cast<long>(ref));
    return false;
}

// Pressures of the pressure load set per element and face (1 to 6), gathered once per deck.
DeckFacePressures s_sapPressures;

// This has to run before any group is written: the pressure tables, the element pressure numbers
// and Sap_ElementPressure look only in s_sapPressures and treat an element not found there as
// unloaded. With pressures switched off, set 0 is passed.
void GatherPressures()
{
    const SapWriteOptions* o = SapActiveOptions;
    Deck_GatherFacePressures(o->pressureOn ? o->pressureSet : 0, &s_sapPressures);
}

// Numbers 1, 2, ... in ascending ID of the properties and of the materials of a group.
struct Numbering {
    // The ordered maps do the numbering: IDs are collected first and then counted in ascending
    // order. Elements with properties 7, 3, 7 give 3 -> 1 and 7 -> 2. The writers loop over the
    // same maps to write the cards and look up the same numbers for the elements, so the two
    // agree.
    std::map<int32_t, int32_t> properties, materials;
    std::map<int32_t, const GroupMember*> propertyOf, materialOf;
    explicit Numbering(const std::vector<GroupMember>& members)
    {
        for (const GroupMember& g : members) {
            // emplace leaves an existing entry alone, so the first element with a property or
            // material stands for it. That is enough, since every member with the same ID holds a
            // copy of the same record. The pointers refer into the caller's vector, which must
            // outlive this object.
            propertyOf.emplace(g.e.property, &g);
            materialOf.emplace(g.p.material, &g);
        }
        int32_t k = 0;
        for (auto& [id, who] : propertyOf) properties[id] = ++k;
        k = 0;
        for (auto& [id, who] : materialOf) materials[id] = ++k;
    }
};

// The text lives in a store that later number formatting reuses, so use the pointer at once. One
// card may need many of these texts together: the fixed-end force card has twelve alive in a
// single call.
char* Real(double v) { return Txt_FormatReal(v, 10, 7); }

// A material whose G13 or G23 is given apart from G12, on cards that hold G12 alone: read back,
// they are G12.
void SapNameOneShearModulus(const MaterialRecord& m, int32_t id, const char* why)
{
    // A zero G13 or G23 counts as not given. With G12 = 80, the pair 0 and 80 is passed without a
    // word, while G23 = 60 is reported. Callers run this before Matl_DeriveConstants works on
    // their copy, so it judges the values as stored in the model.
    const double g12 = m.value[MATL_V_G12], g13 = m.value[MATL_V_G13], g23 = m.value[MATL_V_G23];
    if (g12 == 0.0 || ((g13 == 0.0 || g13 == g12) && (g23 == 0.0 || g23 == g12))) return;
    Msg_PrintText(MSGF_LOSS | MSGF_NEWLINE, 0,
                  "Skipping the shear moduli G13 and G23 of %s %ld: not written (%s; read back they are G12)",
                  Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(id), why);
}

// A material that is not isotropic is reported but still written, with its direction 1 modulus and
// its NU12, so that the card count on the control card stays true.
void ElasticOf(const MaterialRecord& m, int32_t materialId, double* e, double* nu)
{
    if (m.matlType != MATL_ISOTROPIC)
        Msg_Print(MSGF_ERROR, SAP_MSG_NONISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(materialId));
    double ev[3] = {m.value[MATL_V_E1], m.value[MATL_V_E2], m.value[MATL_V_E3]};
    // The shear and Poisson arrays run 12, 23, 13, not 12, 13, 23. Cards that want the other order
    // must swap the last two, as the planar elastic card does with nv[0], nv[2], nv[1].
    double gv[3] = {m.value[MATL_V_G12], m.value[MATL_V_G23], m.value[MATL_V_G13]};
    double nv[3] = {m.value[MATL_V_NU12], m.value[MATL_V_NU23], m.value[MATL_V_NU13]};
    Matl_CompleteElastic(ev, gv, nv);
    *e = ev[0];
    *nu = nv[0];
}

// One card of four factors: value under the letter of load kind k (k -1: all zero).
void FactorCard(int32_t kind, double value)
{
    // The letters run from 1 (A) to 4 (D), hence the minus one: letter 3 with value 1.0 gives 0,
    // 0, 1, 0. A kind with no letter in that range still gets its card, all zeros, because the
    // deck is read by position and a left-out card would shift those after it.
    const SapWriteOptions* o = SapActiveOptions;
    double f[4] = {0, 0, 0, 0};
    if (kind >= 0 && o->letters[kind] >= 1 && o->letters[kind] <= 4) f[o->letters[kind] - 1] = value;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_FACTORS_4), Real(f[0]), Real(f[1]), Real(f[2]), Real(f[3]));
}

// The factors are 1.0 because the groups that use these cards already have weightFactor multiplied
// into their material, section or gravity cards. Plates do it the other way round and put
// weightFactor into the factors.
void AccelerationFactors()
{
    FactorCard(SAP_KIND_ACCEL_X, 1.0);
    FactorCard(SAP_KIND_ACCEL_Y, 1.0);
    FactorCard(SAP_KIND_ACCEL_Z, 1.0);
}

// With element temperatures off, kind -1 makes FactorCard write zeros, so the card keeps its place
// in the group.
void TemperatureFactor() { FactorCard(SapActiveOptions->elementTemperaturesOn ? SAP_KIND_TEMPERATURE : -1, 1.0); }

void PressureFactor() { FactorCard(SapActiveOptions->pressureOn ? SAP_KIND_PRESSURE : -1, 1.0); }

bool FitsElement(long value, int32_t width, int32_t id, const char* field)
{
    return Sap_FitsField(value, width, DBT_ELEMENT, id, field);
}

void GroupCountMessage(size_t count, int32_t type)
{
    Msg_Print(MSGF_WARNING, SAP_MSG_GROUP_COUNT, static_cast<long>(count), type, Shell_EntityTypeName(DBT_ELEMENT));
}

// Distributed loads (end I and end J per local direction) of the beams of loadSet, by element.
struct LineLoad {
    double a[3] = {0, 0, 0};
    double b[3] = {0, 0, 0};
};

// Several loads on one element add up, end by end and direction by direction. The map holds loads
// of any element type; WriteBeamGroup picks out those of its own members. A set of 0 or less gives
// an empty map.
std::map<int32_t, LineLoad> BeamLineLoads(int32_t loadSet)
{
    std::map<int32_t, LineLoad> out;
    if (loadSet <= 0) return out;
    for (int32_t id : Db_Ids(DBT_LOAD, loadSet)) {
        LoadRecord l;
        if (!Db_Read(id, &l, loadSet) || l.kind != LOAD_DISTRIBUTED) continue;
        const int32_t d = LoadRec_DirCode(l);
        // Codes 1 to 3 are the element's own directions and 4 to 6 the global ones. Values that
        // are not finite are passed over here, since adding one would spoil the sum for the whole
        // element.
        if (d < 1 || d > 6 || !std::isfinite(l.value[0]) || !std::isfinite(l.value[1])) continue;
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        // The remainder maps both code ranges to the same three axes. Code 5 with values 10 and 20
        // gives a = {0, 10, 0} and b = {0, 20, 0}, still in global axes until the block below
        // turns them.
        a[(d - 1) % 3] = l.value[0];
        b[(d - 1) % 3] = l.value[1];
        if (d > 3) {
            // Global directions turned into the element's axes.
            double la[3], lb[3];
            // Both ends must convert before anything is added, so a load enters the sum with both
            // of its ends or not at all. The results go to la and lb first, and a and b are
            // replaced after both calls succeed.
            if (!Csys_LineElemToLocal(a, l.entity, la) || !Csys_LineElemToLocal(b, l.entity, lb)) continue;
            for (int32_t k = 0; k < 3; ++k) a[k] = la[k], b[k] = lb[k];
        }
        LineLoad& s = out[l.entity];
        for (int32_t k = 0; k < 3; ++k) s.a[k] += a[k], s.b[k] += b[k];
    }
    return out;
}

// An unreadable node gives length 0, for which Sap_FixedEndForces returns zeros.
double Distance(int32_t from, int32_t to)
{
    NodeRecord a, b;
    if (!Db_Read(from, &a) || !Db_Read(to, &b)) return 0.0;
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// Sap_FixedEndForces gives the loads acting on the nodes; the card takes the opposite reactions.
// Each end has three forces, then the moments about x, y and z. A load along y bends about z, so
// mi[1] goes to the last place; one along z bends about y with the other sign, so mi[2] stands
// before it without a minus. Length 2 with a uniform 3 along y gives forces -3 and -3 and z
// moments -1 and 1.
std::array<double, 12> FixedEndCard(const GroupMember& m, const LineLoad& w)
{
    const double length = Distance(m.e.node[0], m.e.node[1]);
    double fi[3], fj[3], mi[3], mj[3];
    for (int32_t i = 0; i < 3; ++i) {
        double f[4];
        Sap_FixedEndForces(length, w.a[i], w.b[i], f);
        fi[i] = f[0], fj[i] = f[1];
        // Direction 0 is along the beam: an axial load has end forces but no bending moments, so
        // the two moments computed for it are discarded.
        mi[i] = i == 0 ? 0.0 : f[2];
        mj[i] = i == 0 ? 0.0 : f[3];
    }
    return {-fi[0], -fi[1], -fi[2], -mi[0], mi[2], -mi[1], -fj[0], -fj[1], -fj[2], -mj[0], mj[2], -mj[1]};
}

// ---- pipes: TUBE and CURVED TUBE together

constexpr double SAP_PI = 3.141592653589793;
// These tube names reuse slots 0 and 1, which hold area and I1 for beams, and are meant for tube
// properties alone.
constexpr int32_t PROP_V_OD = 0, PROP_V_ID = 1, PROP_V_BEND_RADIUS = 17;

// The centre of curvature of a curved tube, false when the bend radius is below half the chord or
// the orientation is along the chord (no real centre).
bool BendCentre(const GroupMember& m, double radius, double centre[3])
{
    NodeRecord a, b;
    if (!Db_Read(m.e.node[0], &a) || !Db_Read(m.e.node[1], &b)) return false;
    double v[3] = {m.e.orient[0], m.e.orient[1], m.e.orient[2]};
    NodeRecord k;
    // An orientation node takes precedence over the stored vector; its direction is measured from
    // the first node.
    if (m.e.orientNode != 0 && Db_Read(m.e.orientNode, &k)) v[0] = k.x - a.x, v[1] = k.y - a.y, v[2] = k.z - a.z;
    const double c[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double vc[3] = {v[1] * c[2] - v[2] * c[1], v[2] * c[0] - v[0] * c[2], v[0] * c[1] - v[1] * c[0]};
    // u is (v x c) x c, which lies in the plane of the chord and the orientation, is square to the
    // chord and points away from the orientation vector. The centre therefore falls on the side
    // opposite to v. Nodes (0,0,0) and (2,0,0) with v = (0,1,0) give u = (0,-4,0), and a radius of
    // 1.25 gives h = 0.75 and the centre (1,-0.75,0).
    double u[3] = {vc[1] * c[2] - vc[2] * c[1], vc[2] * c[0] - vc[0] * c[2], vc[0] * c[1] - vc[1] * c[0]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double chord2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    // This is Pythagoras on half the chord: the distance of the centre from the midpoint, squared.
    // It is zero for a half circle, where the centre is the midpoint itself.
    const double h2 = radius * radius - chord2 / 4.0;
    // The negated comparisons also turn away values that are not numbers, for which a plain ul <=
    // 0.0 or h2 < 0.0 would be false.
    if (!(ul > 0.0) || !(h2 >= 0.0) || !std::isfinite(h2)) return false;
    const double h = std::sqrt(h2);
    const double mid[3] = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    for (int32_t i = 0; i < 3; ++i) centre[i] = mid[i] + h * u[i] / ul;
    return std::isfinite(centre[0]) && std::isfinite(centre[1]) && std::isfinite(centre[2]);
}

void WritePipeGroup(const std::vector<GroupMember>& g)
{
    const SapWriteOptions* o = SapActiveOptions;
    const Numbering num(g);
    GroupCountMessage(g.size(), 12);
    // The counts come from the same Numbering that drives the loops below, so the number of
    // material and section cards matches what the control card announces.
    OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_CONTROL), 12, static_cast<long>(g.size()),
                   static_cast<long>(num.materials.size()), 1L, static_cast<long>(num.properties.size()));
    for (auto& [mid, number] : num.materials) {
        const GroupMember& w = *num.materialOf.at(mid);
        double e = 0, nu = 0;
        ElasticOf(w.m, mid, &e, &nu);
        char title[27];
        Txt_CopyBounded(title, w.m.title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_MATERIAL), static_cast<long>(number), 1, title);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_ELASTIC), Real(w.m.value[MATL_V_REF_TEMP]), Real(e), Real(nu),
                       Real(w.m.value[MATL_V_A11]));
    }
    for (auto& [pid, number] : num.properties) {
        const GroupMember& w = *num.propertyOf.at(pid);
        const double od = w.p.value[PROP_V_OD], id = w.p.value[PROP_V_ID];
        const double area = Sap_TubeArea(od, id);
        // The density can be taken from the first member with this property because the property
        // itself names the material. Weight and mass are per unit length: the tube's own share,
        // density times area, plus the non-structural mass, each multiplied by its factor. That is
        // why a pipe needs no message about skipped non-structural mass.
        const double rho = w.m.value[MATL_V_DENSITY], nsm = w.p.value[PROP_V_NSM];
        char title[19];
        Txt_CopyBounded(title, w.p.title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_SECTION), static_cast<long>(number), Real(od), Real((od - id) / 2),
                       Real(0.0), Real(rho * o->weightFactor * area + nsm * o->weightFactor),
                       Real(rho * o->massFactor * area + nsm * o->massFactor), title);
    }
    AccelerationFactors();
    TemperatureFactor();
    PressureFactor();
    long n = 0;
    for (const GroupMember& m : g) {
        const double radius = m.p.value[PROP_V_BEND_RADIUS];
        double centre[3] = {0, 0, 0};
        bool bend = m.e.elemType == ELEM_CURVED_TUBE;
        if (bend && !BendCentre(m, radius, centre)) {
            // No real centre: a straight tube keeps the card columns and the element in the deck.
            Msg_Print(MSGF_ERROR, SAP_MSG_NO_BEND_CENTRE, static_cast<long>(m.id), radius);
            bend = false;
        }
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_ELEMENT), ++n, bend ? 'B' : 'T', static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(num.materials.at(m.p.material)),
                       static_cast<long>(num.properties.at(m.e.property)), Real(m.m.value[MATL_V_REF_TEMP]));
        // The centre card belongs to a 'B' element card and must follow it directly. Clearing bend
        // above drops the card and changes the letter to 'T' together, so the two can't disagree.
        if (bend)
            OutFile_Printf(Sap_CardFormat(SAP_CARD_PIPE_CENTRE), Real(radius), "CC", Real(centre[0]), Real(centre[1]),
                           Real(centre[2]));
    }
}

// ---- membranes (type 3) and plane strain or axisymmetric elements (type 4)

double PlanarAngle(const GroupMember& m)
{
    // An isotropic material has no direction, so its angle is forced to 0; otherwise elements
    // differing only in an unimportant angle would each open a material set. On a membrane,
    // orient[0] holds the angle, but only if materialAngleSet says so.
    if (m.m.matlType == MATL_ISOTROPIC) return 0.0;
    if (m.e.elemType == ELEM_MEMBRANE) return m.e.materialAngleSet ? m.e.orient[0] : 0.0;
    // The angle routine takes a pointer it may write through, so it gets a copy and the group
    // member stays as read.
    ElementRecord e = m.e;
    const double axis[3] = {0, 1, 0}, second[3] = {0, 0, 1}, sign[3] = {1, 0, 0};
    return Nas_ExportMaterialAngle(&e, axis, second, sign);
}

// Material sets: (material, angle) pairs numbered 1, 2, ... in order of first use.
struct MaterialSet {
    // The first pointer refers into the group's vector and supplies the material record when the
    // set is written.
    int32_t material;
    double angle;
    const GroupMember* first;
};

// Returns a number from 1, or 0 when the pair is not there and add is false. Material 5 at angles
// 0, 30, 0 gives the numbers 1, 2, 1. WritePlanarGroup first calls this with add for every member,
// which settles the set count for the control card, and later looks the numbers up without add.
int32_t FindMaterialSet(std::vector<MaterialSet>* sets, const GroupMember& m, bool add)
{
    const double angle = PlanarAngle(m);
    for (size_t k = 0; k < sets->size(); ++k)
        if ((*sets)[k].material == m.p.material && std::fabs((*sets)[k].angle - angle) < 1e-8)
            return static_cast<int32_t>(k) + 1;
    if (!add) return 0;
    sets->push_back({m.p.material, angle, &m});
    return static_cast<int32_t>(sets->size());
}

// Per letter A to D: the factors of temperature, pressure and X, Y, Z accelerations.
void CaseFactorCards()
{
    // These cards are laid out the other way round from FactorCard: one card for each letter,
    // holding five kinds. With pressure under B and X acceleration under C, the cards are zeros
    // for A, 0 1 0 0 0 for B, 0 0 1 0 0 for C and zeros for D. Kinds sharing a letter get 1.0 on
    // the same card.
    const SapWriteOptions* o = SapActiveOptions;
    const int32_t kinds[5] = {o->elementTemperaturesOn ? SAP_KIND_TEMPERATURE : -1,
                              o->pressureOn ? SAP_KIND_PRESSURE : -1, SAP_KIND_ACCEL_X, SAP_KIND_ACCEL_Y,
                              SAP_KIND_ACCEL_Z};
    for (int32_t letter = 1; letter <= 4; ++letter) {
        double f[5];
        for (int32_t i = 0; i < 5; ++i) f[i] = kinds[i] >= 0 && o->letters[kinds[i]] == letter ? 1.0 : 0.0;
        OutFile_Printf(Sap_CardFormat(SAP_CARD_FACTORS_5), Real(f[0]), Real(f[1]), Real(f[2]), Real(f[3]), Real(f[4]));
    }
}

void WritePlanarGroup(const std::vector<GroupMember>& g, int32_t type)
{
    SapWriteOptions* o = SapActiveOptions;
    std::vector<MaterialSet> sets;
    for (const GroupMember& m : g) FindMaterialSet(&sets, m, true);
    GroupCountMessage(g.size(), type);
    // Looking at the first element is enough: KeyOf keeps plane strain and axisymmetric elements
    // in separate runs, so a type 4 group has one element type.
    const int32_t kind = g.front().e.elemType;
    if (type == 3)
        OutFile_Printf(Sap_CardFormat(SAP_CARD_MEMBRANE_CONTROL), 3, static_cast<long>(g.size()),
                       static_cast<long>(sets.size()), 1, 0);
    else
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLANE_CONTROL), 4, static_cast<long>(g.size()),
                       static_cast<long>(sets.size()), 1, kind == ELEM_PLANE_STRAIN ? 1 : 0, 0);
    long number = 0;
    for (const MaterialSet& set : sets) {
        // A copy, because Matl_DeriveConstants and the completion after it work on the record in
        // place while the group is const.
        MaterialRecord m = set.first->m;
        if (m.matlType == MATL_ANISO_2D || m.matlType == MATL_ANISO_3D)
            Msg_Print(MSGF_ERROR, SAP_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(set.material));
        else if (m.matlType == MATL_ORTHO_2D)
            Msg_Print(MSGF_ERROR, SAP_MSG_ORTHO_2D, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(set.material));
        SapNameOneShearModulus(m, set.material, "the card holds one shear modulus");
        Matl_DeriveConstants(&m);
        double* v = m.value;
        double ev[3] = {v[MATL_V_E1], v[MATL_V_E2], v[MATL_V_E3]};
        double gv[3] = {v[MATL_V_G12], v[MATL_V_G23], v[MATL_V_G13]};
        double nv[3] = {v[MATL_V_NU12], v[MATL_V_NU23], v[MATL_V_NU13]};
        Matl_CompleteElastic(ev, gv, nv);
        const double rho = v[MATL_V_DENSITY];
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLANAR_SET), ++number, 1, Real(rho * o->weightFactor),
                       Real(rho * o->massFactor), Real(set.angle));
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLANAR_ELASTIC), Real(v[MATL_V_REF_TEMP]), Real(ev[0]), Real(ev[1]),
                       Real(ev[2]), Real(nv[0]), Real(nv[2]), Real(nv[1]), Real(gv[0]));
        // Offsets 0, 3 and 5 are the diagonal terms when a symmetric 3 by 3 matrix is kept as 11,
        // 12, 13, 22, 23, 33, so they are the expansions along the three material directions.
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLANAR_EXPANSION), Real(v[MATL_V_A11]), Real(v[MATL_V_A11 + 3]),
                       Real(v[MATL_V_A11 + 5]));
    }
    CaseFactorCards();
    long n = 0;
    for (const GroupMember& m : g) {
        ElementRecord e = m.e;
        const bool axisymmetric = e.elemType == ELEM_AXISYMMETRIC;
        const double thickness = axisymmetric ? 0.0 : m.p.value[PROP_V_AREA];
        if (m.p.value[PROP_V_NSM] != 0.0 && (type == 3 || e.elemType == ELEM_PLANE_STRAIN))
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(e.property));
        if (type == 4) {
            // The program wants the normal along +X; the copy written is turned, the model kept.
            const double x[3] = {1, 0, 0};
            // Only the local copy e is turned, and the node numbers on the card are taken from it.
            // The material set is looked up with the unturned member m, so that the angle comes
            // out the same as in the pass that built the sets. The flag lasts beyond this group in
            // the shared options.
            if (!Elem_AlignNormal(&e, x, 0, true)) o->normalsReversed = 1;
        }
        // A triangle is written as a quadrilateral whose fourth node repeats the third. The plate
        // cards differ here: they put 0 in that place.
        const long l = e.topology == TOPO_TRIA3 ? static_cast<long>(e.node[2]) : static_cast<long>(e.node[3]);
        // Taken before the card: what it says about other faces must not reuse the number texts.
        const double pressure = Sap_ElementPressure(m.id, 3);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLANAR_ELEMENT), ++n, static_cast<long>(e.node[0]),
                       static_cast<long>(e.node[1]), static_cast<long>(e.node[2]), l,
                       static_cast<long>(FindMaterialSet(&sets, m, false)), Real(m.m.value[MATL_V_REF_TEMP]),
                       Real(pressure), 0, 0, Real(thickness));
        TemperatureRecord t;
        if (type == 4 && o->temperatureOn && Db_ReadAs(DBT_ELEM_TEMP, m.id, &t, o->temperatureSet))
            Msg_Print(MSGF_ERROR, MSG_ELEMENT_TEMPERATURES_UNSUPPORTED);
    }
}

// ---- springs as boundary elements (type 7)

int32_t FixedCount(int32_t nodeId, const SapWriteOptions* o)
{
    // Counts how many of the six components are held, from 0 to 6. A component fixed both
    // permanently and by the constraint set counts once, because the two tests are joined by a
    // logical or. The record c is read only when its own read succeeded.
    NodeRecord n;
    if (!Db_Read(nodeId, &n)) return 0;
    NodalConstraintRecord c;
    const bool constrained = o->constraintsOn && Db_Read(nodeId, &c, o->constraintSet);
    int32_t count = 0;
    for (int32_t k = 0; k < 6; ++k) count += n.permConstraint[k] != 0 || (constrained && c.dof[k] != 0);
    return count;
}

void WriteSpringGroup(const std::vector<GroupMember>& g)
{
    const SapWriteOptions* o = SapActiveOptions;
    GroupCountMessage(g.size(), 7);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_BOUNDARY_CONTROL), 7, static_cast<long>(g.size()));
    FactorCard(SAP_KIND_DISPLACEMENT, 1.0);
    for (const GroupMember& m : g) {
        // The node with more fixed components (the second on a tie) is node I.
        const int32_t fixedA = FixedCount(m.e.node[0], o), fixedB = FixedCount(m.e.node[1], o);
        const bool firstIsI = fixedA > fixedB;
        const long nodeI = firstIsI ? m.e.node[0] : m.e.node[1];
        const long nodeN = firstIsI ? m.e.node[1] : m.e.node[0];
        if ((firstIsI ? fixedA : fixedB) < 6) Msg_Print(MSGF_ERROR, SAP_MSG_SPRING_END, static_cast<long>(m.id));
        // The property option chooses the kind of stiffness: the axial flag and the other flag are
        // exact opposites, so exactly one of them is 1. The element cards here have no running
        // number, which is why Sap_WriteElementGroups leaves type 7 out of its renumbering note.
        const bool axial = m.p.optionB != 0;
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SPRING_ELEMENT), nodeN, nodeI, axial ? 1 : 0, axial ? 0 : 1, 0,
                       Real(0.0), Real(0.0), Real(m.p.value[0]));
    }
}

void WriteTrussGroup(const std::vector<GroupMember>& g)
{
    const Numbering num(g);
    GroupCountMessage(g.size(), 1);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_TRUSS_CONTROL), 1, static_cast<long>(g.size()),
                   static_cast<long>(num.properties.size()));
    const SapWriteOptions* o = SapActiveOptions;
    // A truss card holds material and area together, so there is one card for each property and
    // the elements refer to the property number. A material used by two properties is written
    // twice.
    for (auto& [pid, number] : num.properties) {
        const GroupMember& w = *num.propertyOf.at(pid);
        double e = 0, nu = 0;
        ElasticOf(w.m, w.p.material, &e, &nu);
        if (w.p.value[PROP_V_NSM] != 0.0)
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
        const double rho = w.m.value[MATL_V_DENSITY];
        OutFile_Printf(Sap_CardFormat(SAP_CARD_TRUSS_MATERIAL), static_cast<long>(number), Real(e),
                       Real(w.m.value[MATL_V_A11]), Real(rho * o->massFactor), Real(w.p.value[PROP_V_AREA]),
                       Real(rho * o->weightFactor));
    }
    AccelerationFactors();
    TemperatureFactor();
    long n = 0;
    for (const GroupMember& m : g)
        OutFile_Printf(Sap_CardFormat(SAP_CARD_TRUSS_ELEMENT), ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(num.properties.at(m.e.property)),
                       Real(m.m.value[MATL_V_REF_TEMP]), 0);
}

void WriteBeamGroup(const std::vector<GroupMember>& g)
{
    SapWriteOptions* o = SapActiveOptions;
    const Numbering num(g);
    GroupCountMessage(g.size(), 2);
    // Fixed-end force sets: one per element of the run with distributed loads, numbered in order.
    std::map<int32_t, long> feSet;
    std::map<int32_t, std::array<double, 12>> feForces;
    // The force sets must be known before the control card, which states how many there are; their
    // cards follow later, after the sections and the acceleration factors.
    if (o->pressureOn) {
        const auto loads = BeamLineLoads(o->pressureSet);
        for (const GroupMember& m : g) {
            auto at = loads.find(m.id);
            if (at == loads.end()) continue;
            // The right side of the assignment is evaluated first (C++17 rule), so size() does not
            // yet count the new entry and the first loaded beam gets 1. Splitting this statement
            // the wrong way round would start the numbers at 2.
            feSet[m.id] = static_cast<long>(feSet.size()) + 1;
            feForces[m.id] = FixedEndCard(m, at->second);
        }
    }
    OutFile_Printf(Sap_CardFormat(SAP_CARD_BEAM_CONTROL), 2, static_cast<long>(g.size()),
                   static_cast<long>(num.properties.size()), static_cast<long>(feSet.size()),
                   static_cast<long>(num.materials.size()));
    bool firstMaterial = true;
    double groupReference = 0.0;
    long expansions = 0;
    for (auto& [mid, number] : num.materials) {
        const GroupMember& w = *num.materialOf.at(mid);
        double e = 0, nu = 0;
        ElasticOf(w.m, mid, &e, &nu);
        // The beam group has one stress-free temperature: that of its first material.
        const double reference = w.m.value[MATL_V_REF_TEMP];
        // The comparison comes before groupReference is set, and firstMaterial keeps the first
        // pass out of it. The first material is the one with the lowest ID, since num.materials is
        // ordered.
        if (o->temperatureOn && !firstMaterial && reference != groupReference)
            Msg_Print(MSGF_ERROR, MSG_MULTIPLE_STRESS_FREE_TEMPS);
        if (firstMaterial) groupReference = reference;
        firstMaterial = false;
        const double rho = w.m.value[MATL_V_DENSITY];
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BEAM_MATERIAL), static_cast<long>(number), Real(e), Real(nu),
                       Real(rho * o->massFactor), Real(rho * o->weightFactor));
        expansions += w.m.value[MATL_V_A11] != 0.0 ? 1 : 0;
    }
    // The beam material card has no thermal expansion.
    if (expansions > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the thermal expansion of %ld Material(s) of a beam group: not written", expansions);
    for (auto& [pid, number] : num.properties) {
        const double* v = num.propertyOf.at(pid)->p.value;
        if (v[PROP_V_I12] != 0.0)
            Msg_Print(MSGF_ERROR, SAP_MSG_SKIP_I12, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
        if (v[PROP_V_NSM] != 0.0)
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(pid));
        // The card wants I2 before I1, the reverse of the property's own order.
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BEAM_SECTION), static_cast<long>(number), Real(v[PROP_V_AREA]),
                       Real(v[PROP_V_SHEAR_Y]), Real(v[PROP_V_SHEAR_Z]), Real(v[PROP_V_J]), Real(v[PROP_V_I2]),
                       Real(v[PROP_V_I1]));
    }
    AccelerationFactors();
    // The map is ordered by element ID and the group is too, so these cards come out numbered 1,
    // 2, 3 without sorting by set number.
    for (auto& [id, set] : feSet) {
        const auto& f = feForces.at(id);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BEAM_FIXED_END), set, Real(f[0]), Real(f[1]), Real(f[2]), Real(f[3]),
                       Real(f[4]), Real(f[5]), Real(f[6]), Real(f[7]), Real(f[8]), Real(f[9]), Real(f[10]),
                       Real(f[11]));
    }
    if (o->temperatureOn)
        for (const GroupMember& m : g) {
            TemperatureRecord t;
            if (Db_ReadAs(DBT_ELEM_TEMP, m.id, &t, o->temperatureSet)) {
                Msg_Print(MSGF_ERROR, MSG_ELEMENT_TEMPERATURES_UNSUPPORTED);
                break;
            }
        }
    const int32_t pressureLetter = o->letters[SAP_KIND_PRESSURE];
    long n = 0;
    for (const GroupMember& m : g) {
        if (m.e.elemType == ELEM_BEAM && m.p.optionA != 0)
            Msg_Print(MSGF_ERROR, SAP_MSG_TAPERED, static_cast<long>(m.e.property));
        long sets[4] = {0, 0, 0, 0};
        auto fe = feSet.find(m.id);
        // The set number goes under the letter of the pressure loads: set 2 with letter B gives 0,
        // 2, 0, 0. If pressure has no letter from A to D, the forces are in the deck but no
        // element card calls them.
        if (fe != feSet.end() && pressureLetter >= 1 && pressureLetter <= 4) sets[pressureLetter - 1] = fe->second;
        long k = m.e.orientNode;
        // A beam without an orientation node gets the next number above the highest model node:
        // with 120 as the highest, the first such beam gets 121 and the next 122. The counter is
        // in the shared options and runs on over the beam groups, so changing the order of this
        // loop or of the groups changes which beam gets which number.
        if (k == 0) k = static_cast<long>(o->highestNode) + ++o->orientationNodesWritten;
        const uint8_t* ra = m.e.releaseA;
        const uint8_t* rb = m.e.releaseB;
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BEAM_ELEMENT), ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), k, static_cast<long>(num.materials.at(m.p.material)),
                       static_cast<long>(num.properties.at(m.e.property)), sets[0], sets[1], sets[2], sets[3],
                       ra[0] != 0, ra[1] != 0, ra[2] != 0, ra[3] != 0, ra[4] != 0, ra[5] != 0, rb[0] != 0, rb[1] != 0,
                       rb[2] != 0, rb[3] != 0, rb[4] != 0, rb[5] != 0, 0);
        bool offset = false;
        for (int32_t c = 0; c < 3; ++c) offset = offset || m.e.offsetA[c] != 0.0 || m.e.offsetB[c] != 0.0;
        if (offset) Msg_Print(MSGF_ERROR, MSG_SKIP_OFFSETS, static_cast<long>(m.id));
    }
}

void WritePlateGroup(const std::vector<GroupMember>& g)
{
    const Numbering num(g);
    GroupCountMessage(g.size(), 6);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_PLATE_CONTROL), 6, static_cast<long>(g.size()),
                   static_cast<long>(num.materials.size()));
    for (auto& [mid, number] : num.materials) {
        MaterialRecord m = num.materialOf.at(mid)->m;
        if (m.matlType != MATL_ISOTROPIC)
            Msg_Print(MSGF_ERROR, SAP_MSG_PLATE_NONISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(mid));
        // The shear check has to come before Matl_DeriveConstants, and the stiffness terms written
        // further down exist only after it has run on the copy.
        SapNameOneShearModulus(m, mid, "the plate cards hold the in-plane stiffness");
        Matl_DeriveConstants(&m);
        const double* v = m.value;
        // Only the mass density is on this card, with no weight density. The expansions are the
        // terms 11, 22 and 12 of the same storage the planar cards use.
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLATE_MATERIAL), static_cast<long>(number),
                       Real(v[MATL_V_DENSITY] * SapActiveOptions->massFactor), Real(v[MATL_V_A11]),
                       Real(v[MATL_V_A11 + 3]), Real(v[MATL_V_A11 + 1]));
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLATE_STIFFNESS), Real(v[MATL_V_M11]), Real(v[MATL_V_M11 + 1]),
                       Real(v[MATL_V_M11 + 2]), Real(v[MATL_V_M11 + 3]), Real(v[MATL_V_M11 + 4]),
                       Real(v[MATL_V_M11 + 5]));
    }
    PressureFactor();
    TemperatureFactor();
    const double wf = SapActiveOptions->weightFactor;
    // The weight comes in here instead of on the material card: each acceleration factor is
    // weightFactor, not 1.0 as in the other groups.
    FactorCard(SAP_KIND_ACCEL_X, wf);
    FactorCard(SAP_KIND_ACCEL_Y, wf);
    FactorCard(SAP_KIND_ACCEL_Z, wf);
    long n = 0;
    for (const GroupMember& m : g) {
        const long l = m.e.topology == TOPO_TRIA3 ? 0L : static_cast<long>(m.e.node[3]);
        const double t0 = m.m.value[MATL_V_REF_TEMP];
        if (m.p.value[PROP_V_NSM] != 0.0)
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(m.e.property));
        if (std::fabs(m.e.offsetA[0]) > 1e-15)
            Msg_Print(MSGF_ERROR, SAP_MSG_PLATE_OFFSET, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(m.id));
        // Taken before the card: what they say must not reuse the number texts of its fields.
        const double pressure = Sap_ElementPressure(m.id, 1);
        // The card takes the difference from the stress-free temperature. With temperatures off,
        // Sap_ElementTemperature returns t0 itself and the difference is exactly 0.
        const double temperature = Sap_ElementTemperature(m.id, t0, m.e) - t0;
        OutFile_Printf(Sap_CardFormat(SAP_CARD_PLATE_ELEMENT), ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(m.e.node[2]), l, 0L,
                       static_cast<long>(num.materials.at(m.p.material)), 0L, Real(m.p.value[PROP_V_AREA]),
                       Real(pressure), Real(temperature), Real(0.0));
    }
}

// The codes 0 for bricks, 1 for wedges and 2 for tetrahedra select the node order in
// Sap_SolidNodeSlot and the stress output code of the element card.
int32_t SolidShape(int32_t topology)
{
    if (topology == TOPO_TETRA4 || topology == TOPO_TETRA10) return 2;
    if (topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15) return 1;
    return 0;
}

bool IsParabolic(int32_t topology)
{
    return topology == TOPO_TETRA10 || topology == TOPO_WEDGE15 || topology == TOPO_BRICK20;
}

// ---- pressure tables of solid groups ----

// The SAP4 face of model face f (rule 0: type 5, rule 1: type 8) and the sign of its pressure.
int32_t SapSolidFace(int32_t f, int32_t topology, int32_t rule, double* sign)
{
    *sign = 1.0;
    // For type 5, model faces 2, 3 and 4 change the sign as well as the number: a pressure of 10
    // on face 2 of a brick becomes -10 on face 5. Face 5 of a wedge is its last face and maps to
    // 4, where a brick's face 5 maps to 2.
    if (rule == 0) {
        static const int32_t FACES[7] = {0, 6, 5, 1, 3, 2, 4};
        if (f < 1 || f > 6) return f;
        if (f == 2 || f == 3 || f == 4) *sign = -1.0;
        if (f == 5 && topology != TOPO_BRICK8) return 4;
        return FACES[f];
    }
    // For type 8 the sign stays 1.0 and the table depends on the topology. Index 0 is padding, so
    // that model faces can be used directly from 1. A face outside the shape's range is returned
    // unchanged.
    static const int32_t TETRA[5] = {0, 6, 3, 2, 1}, WEDGE[6] = {0, 6, 5, 3, 2, 1}, BRICK[7] = {0, 6, 5, 3, 2, 4, 1};
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: return f >= 1 && f <= 4 ? TETRA[f] : f;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return f >= 1 && f <= 5 ? WEDGE[f] : f;
    case TOPO_BRICK8:
    case TOPO_BRICK20: return f >= 1 && f <= 6 ? BRICK[f] : f;
    default: return f;
    }
}

}  // namespace

// The result tells whether a matching entry was already there, not whether *entry is usable. After
// adding one the result is false although *entry holds its number; when nothing is found and add
// is false, *entry is left as it was.
bool Sap_FindPressureEntry(int32_t face, double pressure, bool add, int32_t topology, int32_t rule,
                           std::vector<SapPressureEntry>* table, int32_t* entry)
{
    double sign = 1.0;
    const int32_t sapFace = SapSolidFace(face, topology, rule, &sign);
    // The sign belongs to the key: two faces share an entry only when both the converted face and
    // the signed pressure agree. Lookup and adding must therefore go through the same conversion.
    const double p = sign * pressure;
    for (size_t k = 0; k < table->size(); ++k)
        if (std::fabs((*table)[k].pressure - p) < 1e-15 && (*table)[k].face == sapFace) {
            *entry = static_cast<int32_t>(k) + 1;
            return true;
        }
    if (add) {
        table->push_back({p, sapFace});
        *entry = static_cast<int32_t>(table->size());
    }
    return false;
}

namespace {

// Equal pressures on the same deck face share one entry, numbered in order of first use. The rule
// must be the one later passed to SapElementPressureNumbers, because a lookup under the other rule
// would convert to other faces and signs and miss the entries.
std::vector<SapPressureEntry> SapBuildPressureTable(const std::vector<GroupMember>& g, int32_t rule)
{
    std::vector<SapPressureEntry> table;
    if (!SapActiveOptions->pressureOn) return table;
    for (const GroupMember& m : g) {
        auto it = s_sapPressures.find(m.id);
        if (it == s_sapPressures.end()) continue;
        for (int32_t f = 1; f <= 6; ++f) {
            int32_t entry = 0;
            if (it->second[f - 1] != 0.0)
                Sap_FindPressureEntry(f, it->second[f - 1], true, m.e.topology, rule, &table, &entry);
        }
    }
    return table;
}

// The pressure entry numbers of an element under letters A to D.
std::array<long, 4> SapElementPressureNumbers(const GroupMember& m, int32_t rule, std::vector<SapPressureEntry>* table)
{
    // The loaded faces are counted in face order, and each letter names which of them it takes.
    // With pressureNumbers {1, 2, 0, 0} and entries 3 and 7 for two loaded faces, the result is
    // {3, 7, 0, 0}. Two letters with the same number get the same entry.
    const SapWriteOptions* o = SapActiveOptions;
    std::array<long, 4> numbers = {0, 0, 0, 0};
    auto it = s_sapPressures.find(m.id);
    if (!o->pressureOn || it == s_sapPressures.end()) return numbers;
    int32_t p = 1, k = 0;
    for (int32_t f = 1; f <= 6; ++f) {
        if (it->second[f - 1] == 0.0) continue;
        // k counts loaded faces, against the most that the letters can hold. The faces before the
        // limit keep their numbers; the rest are left off after the message.
        if (++k > o->pressureNumberCount) {
            Msg_Print(MSGF_ERROR, SAP_MSG_TOO_MANY_FACES, static_cast<long>(m.id),
                      static_cast<int>(o->pressureNumberCount));
            break;
        }
        int32_t entry = 0;
        if (!Sap_FindPressureEntry(f, it->second[f - 1], false, m.e.topology, rule, table, &entry)) continue;
        for (int32_t letter = 0; letter < 4; ++letter)
            if (o->pressureNumbers[letter] == p) numbers[static_cast<size_t>(letter)] = entry;
        ++p;
    }
    // Entry numbers have two columns: a larger one is reported and the deck left incomplete.
    for (long& n : numbers)
        if (n > 99) {
            Msg_Print(MSGF_ERROR, SAP_MSG_TOO_MANY_PRESSURES);
            Sap_FitsField(n, 2, DBT_ELEMENT, m.id, "pressure entry");
            n = 0;
        }
    return numbers;
}

// 1.0 under each letter that carries a pressure number.
void SapSolidPressureFactor()
{
    const SapWriteOptions* o = SapActiveOptions;
    double f[4] = {0, 0, 0, 0};
    if (o->pressureOn)
        for (int32_t letter = 0; letter < 4; ++letter) f[letter] = o->pressureNumbers[letter] != 0 ? 1.0 : 0.0;
    OutFile_Printf(Sap_CardFormat(SAP_CARD_FACTORS_4), Real(f[0]), Real(f[1]), Real(f[2]), Real(f[3]));
}

// Eight-node solids of isotropic materials (type 5) with their pressure table.
void WriteBrickGroup(const std::vector<GroupMember>& g)
{
    const SapWriteOptions* o = SapActiveOptions;
    const Numbering num(g);
    // The table is built before the control card, which states its size, and is then used for both
    // the pressure cards and the element cards.
    std::vector<SapPressureEntry> table = SapBuildPressureTable(g, 0);
    GroupCountMessage(g.size(), 5);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_BRICK_CONTROL), 5, static_cast<long>(g.size()),
                   static_cast<long>(num.materials.size()), static_cast<long>(table.size()));
    for (auto& [mid, number] : num.materials) {
        const GroupMember& w = *num.materialOf.at(mid);
        double e = 0, nu = 0;
        ElasticOf(w.m, mid, &e, &nu);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BRICK_MATERIAL), static_cast<long>(number), Real(e), Real(nu),
                       Real(w.m.value[MATL_V_DENSITY] * o->weightFactor), Real(w.m.value[MATL_V_A11]));
    }
    for (size_t k = 0; k < table.size(); ++k)
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BRICK_PRESSURE), static_cast<long>(k + 1), 1, Real(table[k].pressure),
                       Real(0.0), static_cast<long>(table[k].face));
    OutFile_Printf(Sap_CardFormat(SAP_CARD_BRICK_GRAVITY), Real(o->weightFactor));
    SapSolidPressureFactor();
    TemperatureFactor();
    AccelerationFactors();
    long n = 0;
    for (const GroupMember& m : g) {
        // A wedge becomes a brick by repeating the third node of each triangle: slots 2 and 6 are
        // used twice, while slots 3 and 7 are not read.
        static const int32_t WEDGE[8] = {0, 1, 2, 2, 4, 5, 6, 6};
        long nodes[8];
        for (int32_t k = 0; k < 8; ++k) nodes[k] = m.e.node[m.e.topology == TOPO_WEDGE6 ? WEDGE[k] : k];
        // The numbers are fetched before the card because this call can print messages, which must
        // not come between the number texts of one card.
        const std::array<long, 4> p = SapElementPressureNumbers(m, 0, &table);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_BRICK_ELEMENT), ++n, nodes[0], nodes[1], nodes[2], nodes[3], nodes[4],
                       nodes[5], nodes[6], nodes[7], 2, static_cast<long>(num.materials.at(m.p.material)), 0, p[0],
                       p[1], p[2], p[3], 0, Real(m.m.value[MATL_V_REF_TEMP]));
    }
}

void WriteSolidGroup(const std::vector<GroupMember>& g)
{
    const SapWriteOptions* o = SapActiveOptions;
    const Numbering num(g);
    bool parabolic = false;
    // KeyOf already separates linear from parabolic solids, so this holds for the whole group or
    // for none of it. It sets the largest node count on the control card, 20 or 8.
    for (const GroupMember& m : g) parabolic = parabolic || IsParabolic(m.e.topology);
    std::vector<SapPressureEntry> table = SapBuildPressureTable(g, 1);
    GroupCountMessage(g.size(), 8);
    OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_CONTROL), 8, static_cast<long>(g.size()),
                   static_cast<long>(num.materials.size()), 1L, 0L, static_cast<long>(table.size()),
                   parabolic ? 20L : 8L, o->cornerOutput ? 3 : 0, 3, 3);
    for (auto& [mid, number] : num.materials) {
        MaterialRecord m = num.materialOf.at(mid)->m;
        if (m.matlType != MATL_ISOTROPIC && m.matlType != MATL_ORTHO_3D)
            Msg_Print(MSGF_WARNING, SAP_MSG_TO_ORTHOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(mid),
                      3);
        Matl_DeriveConstants(&m);
        double* v = m.value;
        double ev[3] = {v[MATL_V_E1], v[MATL_V_E2], v[MATL_V_E3]};
        double gv[3] = {v[MATL_V_G12], v[MATL_V_G23], v[MATL_V_G13]};
        double nv[3] = {v[MATL_V_NU12], v[MATL_V_NU23], v[MATL_V_NU13]};
        Matl_CompleteElastic(ev, gv, nv);
        // The completed constants are put back into the local copy so that the cards below can
        // name them one by one, in the order 12, 13, 23 they require. The model's material is not
        // touched.
        v[MATL_V_E1] = ev[0], v[MATL_V_E2] = ev[1], v[MATL_V_E3] = ev[2];
        v[MATL_V_G12] = gv[0], v[MATL_V_G23] = gv[1], v[MATL_V_G13] = gv[2];
        v[MATL_V_NU12] = nv[0], v[MATL_V_NU23] = nv[1], v[MATL_V_NU13] = nv[2];
        char title[27];
        Txt_CopyBounded(title, m.title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_MATERIAL), static_cast<long>(number), 1,
                       Real(v[MATL_V_DENSITY] * o->weightFactor), Real(v[MATL_V_DENSITY] * o->massFactor), title);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_ELASTIC), Real(v[MATL_V_REF_TEMP]), Real(v[MATL_V_E1]),
                       Real(v[MATL_V_E2]), Real(v[MATL_V_E3]), Real(v[MATL_V_NU12]), Real(v[MATL_V_NU13]),
                       Real(v[MATL_V_NU23]));
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_SHEAR), Real(v[MATL_V_G12]), Real(v[MATL_V_G13]),
                       Real(v[MATL_V_G23]), Real(v[MATL_V_A11]), Real(v[MATL_V_A11 + 3]), Real(v[MATL_V_A11 + 5]));
    }
    for (size_t k = 0; k < table.size(); ++k) {
        // One text serves all four values, as the pressure is the same over the face. It stays
        // valid because nothing formats another number before the second card.
        const char* p = Real(table[k].pressure);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_PRESSURE_HEAD), static_cast<long>(k + 1),
                       static_cast<long>(table[k].face), 1);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_PRESSURE_VALUES), p, p, p, p);
    }
    // The three lists name the corner points of a brick (8), a wedge (6) and a tetrahedron (4).
    // Their order must match the stress codes 1, 2 and 3 set for the elements further down.
    if (o->cornerOutput) {
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_OUTPUT_1), 21, 5, 6, 7, 8, 1, 2, 3, 4);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_OUTPUT_2), 21, 5, 6, 15, 1, 2, 11);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_OUTPUT_3), 21, 5, 6, 15, 26);
    }
    AccelerationFactors();
    TemperatureFactor();
    SapSolidPressureFactor();
    long n = 0;
    for (const GroupMember& m : g) {
        const int32_t shape = SolidShape(m.e.topology);
        const bool quad = IsParabolic(m.e.topology);
        long nodes[20];
        for (int32_t k = 0; k < 20; ++k) {
            const int32_t slot = Sap_SolidNodeSlot(shape, k);
            // A slot below zero means the shape has no node at that position, and a linear solid
            // has none beyond the first eight; both are written as 0.
            nodes[k] = slot >= 0 && (quad || k < 8) ? m.e.node[slot] : 0;
        }
        // The node count of a parabolic solid: its corners and the edge nodes it has, with the
        // node written twice where a tetrahedron or wedge repeats one.
        int32_t count = 8;
        // The base of 8 also stands for wedges and tetrahedra, whose repeated corners count. A
        // brick with twelve edge nodes gives 20. A wedge with nine edge nodes, slot 14 among them,
        // gives 8 + 9 + 1 = 18.
        if (quad) {
            for (int32_t slot = 8; slot < 20; ++slot) count += m.e.node[slot] != 0;
            if (shape != 0 && m.e.node[14] != 0) ++count;
        }
        // Material axes of the element or of a system of the property: the deck has global ones.
        if (m.m.matlType != MATL_ISOTROPIC && (m.p.optionA != 0 || m.p.csys != 0))
            Msg_Print(MSGF_ERROR, SAP_MSG_NONISOTROPIC_GLOBAL, static_cast<long>(m.id));
        const int32_t stressCode = shape == 2 ? 3 : shape == 1 ? 2 : o->cornerOutput ? 1 : 0;
        const std::array<long, 4> p = SapElementPressureNumbers(m, 1, &table);
        OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_ELEMENT), ++n, count, count,
                       static_cast<long>(num.materials.at(m.p.material)), 0L, stressCode,
                       Real(m.m.value[MATL_V_REF_TEMP]), 0, 0, 0, 0, p[0], p[1], p[2], p[3]);
        if (!quad) {
            OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_NODES_8), nodes[0], nodes[1], nodes[2], nodes[3], nodes[4],
                           nodes[5], nodes[6], nodes[7]);
        } else {
            OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_NODES_16), nodes[0], nodes[1], nodes[2], nodes[3], nodes[4],
                           nodes[5], nodes[6], nodes[7], nodes[8], nodes[9], nodes[10], nodes[11], nodes[12], nodes[13],
                           nodes[14], nodes[15]);
            OutFile_Printf(Sap_CardFormat(SAP_CARD_SOLID_NODES_LAST), nodes[16], nodes[17], nodes[18], nodes[19]);
        }
    }
}

// The groups in deck order: each run of written elements of one key, passing over the others;
// elements with a dangling reference are reported and left out of counts and cards alike.
std::vector<std::vector<GroupMember>> GatherGroups(bool report)
{
    std::vector<std::vector<GroupMember>> groups;
    GroupKey last{0, 0};
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        if (!Sap_IsWrittenType(e.elemType, e.topology)) {
            if (report && e.elemType != ELEM_MASS && e.elemType != ELEM_MASS_MATRIX)
                Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
            continue;
        }
        GroupMember m;
        if (!ReadMember(id, e, &m)) continue;
        const GroupKey key = KeyOf(e, &m.m);
        // last is updated only for written elements, so a skipped one does not break a run: bars 1
        // and 2, mass 3, bar 4 give one group of three.
        if (groups.empty() || !(key == last)) groups.emplace_back();
        last = key;
        groups.back().push_back(m);
    }
    return groups;
}

}  // namespace

// Applies the same two tests as GatherGroups, without a message, so other writers can ask whether
// an element will have a card.
bool Sap_WritesElement(const ElementRecord& e)
{
    PropertyRecord p;
    MaterialRecord m;
    int32_t ref = 0;
    return Sap_IsWrittenType(e.elemType, e.topology) && MissingReference(e, &p, &m, &ref) == 0;
}

// A result of 0 means the pair of element type and topology is not written, and Sap_IsWrittenType
// rests on that. The last argument has no effect: the choice of type 5 also needs the material and
// is made in KeyOf.
int32_t Sap_GroupType(int32_t elemType, int32_t topology, bool /*brickAsSolid*/)
{
    switch (elemType) {
    case ELEM_ROD: return topology == TOPO_LINE2 ? 1 : 0;
    case ELEM_BAR:
    case ELEM_BEAM: return topology == TOPO_LINE2 ? 2 : 0;
    case ELEM_SPRING: return topology == TOPO_LINE2 ? 7 : 0;
    case ELEM_TUBE:
    case ELEM_CURVED_TUBE: return topology == TOPO_LINE2 ? 12 : 0;
    case ELEM_MEMBRANE: return topology == TOPO_TRIA3 || topology == TOPO_QUAD4 ? 3 : 0;
    case ELEM_PLANE_STRAIN:
    case ELEM_AXISYMMETRIC: return topology == TOPO_TRIA3 || topology == TOPO_QUAD4 ? 4 : 0;
    case ELEM_PLATE:
    case ELEM_BENDING_PLATE: return topology == TOPO_TRIA3 || topology == TOPO_QUAD4 ? 6 : 0;
    case ELEM_SOLID:
        // Linear solids belong to the general solid group here; KeyOf sends isotropic eight-node ones to type 5.
        return topology == TOPO_BRICK8 || topology == TOPO_WEDGE6 || topology == TOPO_TETRA4 ? 8 : 0;
    case ELEM_SOLID_PARABOLIC:
        return topology == TOPO_BRICK20 || topology == TOPO_WEDGE15 || topology == TOPO_TETRA10 ? 8 : 0;
    default: return 0;
    }
}

bool Sap_IsWrittenType(int32_t elemType, int32_t topology) { return Sap_GroupType(elemType, topology, false) != 0; }

// The loop over the elements has to finish before GatherGroups runs, since KeyOf reads
// anyLinearTetra to choose between types 5 and 8. The flags are raised here and not cleared.
// Imposed displacements written as boundary elements form one group more, which GatherGroups does
// not know of.
void Sap_CountGroups()
{
    SapWriteOptions* o = SapActiveOptions;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        if (e.elemType == ELEM_MASS || e.elemType == ELEM_MASS_MATRIX) o->anyMass = 1;
        if (e.elemType == ELEM_SOLID || e.elemType == ELEM_SOLID_PARABOLIC) o->anySolid = 1;
        if (e.elemType == ELEM_SOLID && e.topology == TOPO_TETRA4) o->anyLinearTetra = 1;
    }
    o->groupCount = static_cast<int32_t>(GatherGroups(false).size());
    if (o->displacementsOn && o->boundaryElementCount != 0) ++o->groupCount;
}

void Sap_WriteElementGroups()
{
    SapWriteOptions* o = SapActiveOptions;
    GatherPressures();
    const auto groups = GatherGroups(true);
    long g = 0;
    // The deck numbers the elements of each group from 1: those written under another number than
    // their own (boundary elements carry none).
    long renumbered = 0;
    int32_t first = 0, last = 0, newFirst = 0, newLast = 0;
    for (const auto& group : groups) {
        if (KeyOf(group.front().e, &group.front().m).type == 7) continue;
        // The number in the deck is the position in the group. A group with elements 5 and 6 is
        // written as 1 and 2: two renumbered, from 5 to 6, now 1 to 2. An element whose ID equals
        // its position is not counted. The totals are gathered now and printed at the end if the
        // deck came out complete.
        for (size_t k = 0; k < group.size(); ++k) {
            const int32_t id = group[k].id, to = static_cast<int32_t>(k + 1);
            if (id == to) continue;
            if (renumbered == 0 || to < newFirst) newFirst = to;
            if (to > newLast) newLast = to;
            if (renumbered++ == 0 || id < first) first = id;
            if (id > last) last = id;
        }
    }
    // The deck numbers the sections of a truss, beam or pipe group from 1 in each group, and gives
    // a plate, planar or solid element its material and thickness without a property number: the
    // properties so written are named.
    std::map<int32_t, int32_t> sections;
    std::set<int32_t> unnumbered;
    for (const auto& group : groups) {
        const int32_t type = KeyOf(group.front().e, &group.front().m).type;
        // emplace keeps the number a property gets in the first group that uses it; a later group
        // may write the same property under another number. The temporary Numbering lives through
        // the loop because the range is bound to its member.
        if (type == 1 || type == 2 || type == 12)
            for (const auto& [id, number] : Numbering(group).properties) sections.emplace(id, number);
        if (type == 3 || type == 4 || type == 5 || type == 6 || type == 8)
            for (const GroupMember& m : group) unnumbered.insert(m.e.property);
    }
    for (const auto& group : groups) {
        if (!o->ok || OutFile_Error() != 0) return;
        Msg_Print(MSGF_WARNING, SAP_MSG_GROUP, Shell_EntityTypeName(DBT_ELEMENT), ++g);
        // Counts and node numbers have five columns, so 99999 is the largest that fits. The whole
        // group is checked before its first card goes out, so a group is not cut off in the
        // middle. The check stops at the first number that does not fit, and no later group is
        // written.
        bool fits = FitsElement(static_cast<long>(group.size()), 5, group.front().id, "element count");
        for (const GroupMember& m : group)
            for (int32_t k = 0; k < ELEM_NODE_SLOTS && fits; ++k) fits = FitsElement(m.e.node[k], 5, m.id, "node");
        if (!fits) return;
        const GroupKey key = KeyOf(group.front().e, &group.front().m);
        switch (key.type) {
        case 1: WriteTrussGroup(group); break;
        case 2: WriteBeamGroup(group); break;
        case 3:
        case 4: WritePlanarGroup(group, key.type); break;
        case 6: WritePlateGroup(group); break;
        case 5: WriteBrickGroup(group); break;
        case 8: WriteSolidGroup(group); break;
        case 7: WriteSpringGroup(group); break;
        case 12: WritePipeGroup(group); break;
        default: break;
        }
    }
    // Pressures on elements no group holds (laminated plates, say) have no card.
    if (o->pressureOn && o->ok) {
        std::set<int32_t> written;
        for (const auto& group : groups)
            for (const GroupMember& m : group) written.insert(m.id);
        long orphans = 0;
        // This counts loads, not elements: two pressure loads on one unwritten element count as
        // two. A load whose element is not in the model is left out by the last read.
        for (int32_t id : Db_Ids(DBT_LOAD, o->pressureSet)) {
            LoadRecord l;
            ElementRecord e;
            if (Db_Read(id, &l, o->pressureSet) && l.kind == LOAD_PRESSURE && written.count(l.entity) == 0 &&
                Db_Read(l.entity, &e))
                ++orphans;
        }
        Deck_NameLoadsOnUnwrittenElements(orphans, o->pressureSet);
    }
    // These notes describe a finished deck, so they are held back after an error.
    if (o->ok && OutFile_Error() == 0) {
        Deck_NameNumbersChanged("Property", sections, "written as the section numbers of their groups,");
        Deck_NamePropertiesUnnumbered(unnumbered, "the deck gives each plate, planar and solid element its material "
                                                  "and thickness, and read back each group's properties are numbered "
                                                  "anew");
    }
    if (renumbered > 0 && o->ok && OutFile_Error() == 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Element(s), %ld to %ld, written under other numbers: the deck numbers the elements of each "
                      "group from 1 (written as %ld to %ld)",
                      renumbered, static_cast<long>(first), static_cast<long>(last), static_cast<long>(newFirst),
                      static_cast<long>(newLast));
}

// Splits the load into a uniform part wA and a triangle rising by dw towards the second end. The
// results are the force at each end, then the moment at each end. Length 10 with 0 rising to 6
// gives forces 9 and 21, whose sum 30 is the whole load, and moments 20 and -30. Equal values at
// both ends leave the usual wL/2 and wL²/12.
void Sap_FixedEndForces(double length, double wA, double wB, double out[4])
{
    const double l = length, l2 = length * length, dw = wB - wA;
    out[0] = l * wA / 2 + 3 * l * dw / 20;
    out[1] = l * wA / 2 + 7 * l * dw / 20;
    out[2] = l2 * wA / 12 + l2 * dw / 30;
    out[3] = -l2 * wA / 12 - l2 * dw / 20;
}

// Outer 10 and inner 8 give pi * (100 - 64) / 4, about 28.27. An inner diameter of 0 gives a solid
// round bar.
double Sap_TubeArea(double outer, double inner) { return SAP_PI * (outer * outer - inner * inner) / 4.0; }

// Reads the table filled by GatherPressures, so a call before that step finds nothing and returns
// 0. The planar writer asks for face 3 and the plate writer for face 1.
double Sap_ElementPressure(int32_t elementId, int32_t face)
{
    auto at = s_sapPressures.find(elementId);
    return at == s_sapPressures.end() ? 0.0 : Deck_PlanarFacePressure(at->second, elementId, face, 5);
}

// Returns an absolute temperature and falls back to the caller's t0, so subtracting t0 gives zero
// thermal load in both fallback cases.
double Sap_ElementTemperature(int32_t elementId, double t0, const ElementRecord& e)
{
    const SapWriteOptions* o = SapActiveOptions;
    if (!o->temperatureOn) return t0;
    // A temperature that is not a number has no text in the card: no thermal load then.
    const double t = Load_ElementTemperature(o->temperatureSet, elementId, t0, &e);
    return std::isfinite(t) ? t : t0;
}
