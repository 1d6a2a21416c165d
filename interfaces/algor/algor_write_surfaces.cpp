// The surface and solid groups of the ALGOR model file: membranes (type 3), plane strain and
// axisymmetric elements (4), plates (6), laminates (15), bricks and wedges (5) and tetrahedra (9),
// with their material, layup, pressure and factor records.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/load_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "editing/check/check_elements.h"
#include "entities/materials/matl_constants.h"
#include "entities/properties/prop_store.h"
#include "interfaces/algor/algor_messages.h"
#include "interfaces/algor/algor_write_internal.h"
#include "interfaces/algor/algor_writer.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"

namespace {

// Writes surface and solid element groups into the open output file, one group per call. A writer
// first numbers what its elements refer to (materials, material and angle pairs, layups,
// pressures), because the header states the counts ahead of the records. Material and factor
// records follow; element records come last and name the earlier ones by number. Membranes and
// planar elements share one routine, bricks and tetrahedra share the head of their group. Scaling
// constants and load switches come from AlgorActiveOptions, which must be set. Materials, offsets
// and masses that do not fit are reported and the writing goes on.
constexpr int32_t ALGOR_PROP_V_THICKNESS = 0, ALGOR_PROP_V_PLATE_NSM = 7, ALGOR_PROP_V_LAMINATE_NSM = 1;
constexpr int32_t ALGOR_MAX_PLIES = 25;

// A (material, angle) pair of a membrane or planar group, numbered in order of first use.
struct AlgorMaterialAngle {
    int32_t material;
    double angle;
    // Points into the group's vector, which must stay unchanged while the pairs are in use; the
    // material record is printed through it.
    const AlgorMember* first;
};

// Isotropic material answers 0 whatever the orientation, so isotropic members of one material
// share a single record. Otherwise a membrane gives its own angle, and a planar element has it
// worked out against the Y axis, with Z as second axis and X as normal.
double AlgorPlanarAngle(const AlgorMember& m)
{
    if (m.m.matlType == MATL_ISOTROPIC) return 0.0;
    if (m.e.elemType == ELEM_MEMBRANE) return m.e.materialAngleSet ? m.e.orient[0] : 0.0;
    ElementRecord e = m.e;
    const double axis[3] = {0, 1, 0}, second[3] = {0, 0, 1}, normal[3] = {1, 0, 0};
    return Nas_ExportMaterialAngle(&e, axis, second, normal);
}

// Answers the position plus 1, which leaves 0 for not found. Angles closer than 1e-8 are equal: 30
// and 30.000000001 share a pair, 30 and 30.0000001 do not. The first match wins and pairs are
// added at the end, so a number stays the same once the list has grown.
int32_t AlgorFindMaterialAngle(const std::vector<AlgorMaterialAngle>& pairs, int32_t material, double angle)
{
    for (size_t k = 0; k < pairs.size(); ++k)
        if (pairs[k].material == material && std::fabs(pairs[k].angle - angle) < 1e-8)
            return static_cast<int32_t>(k) + 1;
    return 0;
}

// Prints a pressure row, a temperature row and three rows with g on the diagonal. With g = 386.4,
// pressure on and temperature off, they are 0 0 0 1, 0 0 0 0, 386.4 0 0 0, 0 386.4 0 0 and 0 0
// 386.4 0. A load that is off keeps its row, as zeros.
void AlgorPlateFactors(const AlgorWriteOptions* o, double g)
{
    const double p = o->pressureOn ? 1 : 0, t = o->temperatureActive ? 1 : 0;
    const double rows[5][4] = {{0, 0, 0, p}, {0, 0, 0, t}, {g, 0, 0, 0}, {0, g, 0, 0}, {0, 0, g, 0}};
    for (const auto& r : rows)
        OutFile_Printf("%10s%10s%10s%10s\n", Algor_Real(r[0]), Algor_Real(r[1]), Algor_Real(r[2]), Algor_Real(r[3]));
}

// The first pass over the group collects the pairs, the second prints the elements and looks their
// pairs up again. The group must not be empty, since its first member is read for the header.
void AlgorWritePlanarLike(const std::vector<AlgorMember>& g, int32_t type)
{
    AlgorWriteOptions* o = AlgorActiveOptions;
    std::vector<AlgorMaterialAngle> pairs;
    for (const AlgorMember& m : g) {
        if (!m.hasMaterial) continue;
        const double angle = AlgorPlanarAngle(m);
        if (AlgorFindMaterialAngle(pairs, m.p.material, angle) == 0) pairs.push_back({m.p.material, angle, &m});
    }
    Algor_GroupCountMessage(static_cast<long>(g.size()), type);
    // The first member decides the plane strain flag for the whole group, so a type 4 group must
    // hold one kind of element.
    const int32_t kind = g.front().e.elemType;
    if (type == 3)
        OutFile_Printf("%5i%5ld%5ld%5i%5i\n", 3, static_cast<long>(g.size()), static_cast<long>(pairs.size()), 1, 0);
    else
        OutFile_Printf("%5i%5ld%5ld%5i%5i%5i\n", 4, static_cast<long>(g.size()), static_cast<long>(pairs.size()), 1,
                       kind == ELEM_PLANE_STRAIN ? 1 : 0, 0);
    long number = 0;
    for (const AlgorMaterialAngle& pair : pairs) {
        const MaterialRecord& m = pair.first->m;
        // These materials are reported but their record is still printed, which keeps the
        // numbering of the pairs without gaps.
        if (m.matlType == MATL_ANISO_2D || m.matlType == MATL_ANISO_3D)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(pair.material));
        else if (m.matlType == MATL_ORTHO_2D)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_ORTHO_2D, Shell_EntityTypeName(DBT_MATERIAL),
                      static_cast<long>(pair.material));
        const double* v = m.value;
        const double rho = v[ALGOR_MATL_V_DENSITY];
        // number follows the order of pairs and so equals what AlgorFindMaterialAngle answers
        // later. The density is written twice, once per constant: 0.000725 with a weight constant
        // of 386.4 gives 0.28014.
        OutFile_Printf("%5ld%5i%10s%10s%10s\n", ++number, 1, Algor_Real(rho * o->weightConstant),
                       Algor_Real(rho * o->massConstant), Algor_Real(pair.angle));
        OutFile_Printf("%10s%10s%10s%10s%10s%10s%10s%10s\n", Algor_Real(v[ALGOR_MATL_V_REF_TEMP]),
                       Algor_Real(v[MATL_V_E1]), Algor_Real(v[MATL_V_E2]), Algor_Real(v[MATL_V_E3]),
                       Algor_Real(v[MATL_V_NU12]), Algor_Real(v[MATL_V_NU13]), Algor_Real(v[MATL_V_NU23]),
                       Algor_Real(v[MATL_V_G12]));
        OutFile_Printf("%10s%10s%10s\n", Algor_Real(v[MATL_V_A11]), Algor_Real(v[MATL_V_A11 + 3]),
                       Algor_Real(v[MATL_V_A11 + 5]));
    }
    const double t = o->temperatureActive ? 1 : 0, p = o->pressureOn ? 1 : 0;
    // Temperature and pressure share the last row here, in that order, unlike the separate rows of
    // AlgorPlateFactors; the other rows hold a plain 1 without a scaling constant.
    const double rows[4][5] = {{0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {t, p, 0, 0, 0}};
    for (const auto& r : rows)
        OutFile_Printf("%10s%10s%10s%10s%10s\n", Algor_Real(r[0]), Algor_Real(r[1]), Algor_Real(r[2]), Algor_Real(r[3]),
                       Algor_Real(r[4]));
    long n = 0;
    for (const AlgorMember& m : g) {
        ElementRecord e = m.e;
        // The angle is taken from m, as in the first pass, and not from e once it is turned: a
        // different angle could match no pair and leave the element with number 0.
        const int32_t pair = m.hasMaterial ? AlgorFindMaterialAngle(pairs, m.p.material, AlgorPlanarAngle(m)) : 0;
        double thickness = 0.0;
        if (type == 3) {
            thickness = m.p.value[ALGOR_PROP_V_THICKNESS];
            if (m.p.value[ALGOR_PROP_V_PLATE_NSM] != 0.0)
                Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(e.property));
        } else {
            if (e.elemType == ELEM_PLANE_STRAIN && m.p.value[ALGOR_PROP_V_PLATE_NSM] != 0.0)
                Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(e.property));
            // The program wants the normal along +X; the copy written is turned, the model kept.
            const double x[3] = {1, 0, 0};
            if (!Elem_AlignNormal(&e, x, 0, true)) o->normalsSwapped = 1;
            // The property's thickness is used for membranes only; plane strain elements get a
            // unit thickness and axisymmetric ones 0.
            thickness = e.elemType == ELEM_PLANE_STRAIN ? 1.0 : 0.0;
        }
        // Taken before the record: what it says about other faces must not reuse the number texts.
        const double pressure = Algor_FacePressure(m.id, 3);
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%10s,%10s,%5i,%5i,%10s,%5i\n", ++n, static_cast<long>(e.node[0]),
                       static_cast<long>(e.node[1]), static_cast<long>(e.node[2]), static_cast<long>(e.node[3]),
                       static_cast<long>(pair), Algor_Real(m.m.value[ALGOR_MATL_V_REF_TEMP]), Algor_Real(pressure), 0,
                       0, Algor_Real(thickness), 0);
    }
}

// The ALGOR face of a model face of a solid and the sign of its pressure; face 0 when none.
void AlgorSolidFace(int32_t topology, int32_t face, int32_t* algorFace, double* sign)
{
    // Indexed by model face minus 1. Face 3 of a brick becomes face 1 with sign -1; face 1 of a
    // tetrahedron becomes face 4 and keeps sign 1. Faces 5 and 6 of a wedge both lead to face 4.
    static const int32_t BRICK[6] = {6, 5, 1, 3, 2, 4}, WEDGE[6] = {6, 5, 1, 3, 4, 4}, TETRA[4] = {4, 3, 1, 2};
    static const double BRICK_SIGN[6] = {1, -1, -1, -1, 1, 1};
    *algorFace = 0;
    *sign = 1;
    if (face < 1 || face > 6) return;
    if (topology == TOPO_TETRA4 || topology == TOPO_TETRA10) {
        if (face <= 4) *algorFace = TETRA[face - 1];
        return;
    }
    *algorFace = topology == TOPO_WEDGE6 ? WEDGE[face - 1] : BRICK[face - 1];
    *sign = BRICK_SIGN[face - 1];
}

// The solid group's head: header, materials and pressure records; the pressure number of each
// member (0 without one) in members' order.
std::vector<long> AlgorWriteSolidHead(const std::vector<AlgorMember>& g, int32_t type)
{
    // Pressures are numbered before anything is printed, as the header needs their count. If the
    // first of three members has none, the result is 0, 1, 2. The caller indexes it with the
    // position in g, so that order must not change in between.
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const AlgorGroupMaps maps(g);
    std::vector<long> pressureNumber(g.size(), 0);
    long pressures = 0;
    for (size_t k = 0; k < g.size(); ++k) {
        double v[6];
        if (o->pressureOn && Algor_ElementPressures(g[k].id, v)) pressureNumber[k] = ++pressures;
    }
    Algor_GroupCountMessage(static_cast<long>(g.size()), type);
    if (type == 5) {
        OutFile_Printf("%5i%5ld%5ld%5ld\n", 5, static_cast<long>(g.size()), static_cast<long>(maps.materials.size()),
                       pressures);
    } else {
        // Taken from the first member, while Algor_WriteTetraGroup asks each element, so a group
        // must not mix 4-node and 10-node tetrahedra.
        const bool parabolic = g.front().e.topology == TOPO_TETRA10;
        OutFile_Printf("%5i%5ld%5ld%5ld%5i\n", 9, static_cast<long>(g.size()), static_cast<long>(maps.materials.size()),
                       pressures, parabolic ? 10 : 4);
    }
    for (auto& [mid, number] : maps.materials) {
        const MaterialRecord& m = maps.materialOf.at(mid)->m;
        if (m.matlType != MATL_ISOTROPIC)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_NONISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(mid));
        // Local copies, as Matl_CompleteElastic works on the arrays in place and the group's
        // record must stay as it is. Shear moduli and Poisson's ratios go in as 12, 23, 13. Only
        // the first entry of each array is printed, so a non-isotropic material is written with
        // its first-direction values.
        double ev[3] = {m.value[MATL_V_E1], m.value[MATL_V_E2], m.value[MATL_V_E3]};
        double gv[3] = {m.value[MATL_V_G12], m.value[MATL_V_G23], m.value[MATL_V_G13]};
        double nv[3] = {m.value[MATL_V_NU12], m.value[MATL_V_NU23], m.value[MATL_V_NU13]};
        Matl_CompleteElastic(ev, gv, nv);
        OutFile_Printf("%5ld%10s%10s%10s%10s%10s\n", static_cast<long>(number), Algor_Real(ev[0]), Algor_Real(nv[0]),
                       Algor_Real(m.value[ALGOR_MATL_V_DENSITY] * o->weightConstant), Algor_Real(m.value[MATL_V_A11]),
                       Algor_Real(gv[0]));
    }
    for (size_t k = 0; k < g.size(); ++k) {
        if (pressureNumber[k] == 0) continue;
        double v[6];
        Algor_ElementPressures(g[k].id, v);
        int32_t face = 0, nonzero = 0;
        // A record carries one face, and the last nonzero one wins. With v = 0, 5, 0, 7, 0, 0 the
        // loop ends on face 4 with two nonzero values: the element is reported, the 5 is dropped,
        // and a brick gets -7 on face 3.
        for (int32_t f = 1; f <= 6; ++f)
            if (std::fabs(v[f - 1]) > 1e-15) face = f, ++nonzero;
        if (nonzero > 1) Msg_Print(MSGF_ERROR, ALGOR_MSG_MULTIPLE_FACES, static_cast<long>(g[k].id));
        // Pressures that cancel: a zero pressure on the first face.
        if (face == 0) face = 1;
        int32_t algorFace = 0;
        double sign = 1;
        AlgorSolidFace(g[k].e.topology, face, &algorFace, &sign);
        OutFile_Printf("%5ld%5i%10s%10s%5i\n", pressureNumber[k], 1, Algor_Real(sign * v[face - 1]), Algor_Real(0),
                       algorFace);
    }
    const double p = o->pressureOn ? 1 : 0, t = o->temperatureActive ? 1 : 0;
    // Laid out as in AlgorPlateFactors but with 1 in place of g; the density printed above is
    // already multiplied by weightConstant.
    const double rows[5][4] = {{0, 0, 0, p}, {0, 0, 0, t}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (const auto& r : rows)
        OutFile_Printf("%10s%10s%10s%10s\n", Algor_Real(r[0]), Algor_Real(r[1]), Algor_Real(r[2]), Algor_Real(r[3]));
    return pressureNumber;
}

}  // namespace

void Algor_WriteMembraneGroup(const std::vector<AlgorMember>& g) { AlgorWritePlanarLike(g, 3); }

void Algor_WritePlanarGroup(const std::vector<AlgorMember>& g) { AlgorWritePlanarLike(g, 4); }

void Algor_WritePlateGroup(const std::vector<AlgorMember>& g)
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    const AlgorGroupMaps maps(g);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 6);
    OutFile_Printf("%5i%5ld%5ld%5i\n", 6, static_cast<long>(g.size()), static_cast<long>(maps.materials.size()),
                   o->plateOption);
    for (auto& [mid, number] : maps.materials) {
        // A copy, because Matl_DeriveConstants works on the record in place. It must run before
        // the printing, which takes the membrane and bending terms from the same record.
        MaterialRecord m = maps.materialOf.at(mid)->m;
        if (m.matlType != MATL_ISOTROPIC)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_PLATE_MATERIAL, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(mid));
        Matl_DeriveConstants(&m);
        const double* v = m.value;
        const double rho = v[ALGOR_MATL_V_DENSITY];
        OutFile_Printf("     %5ld%10s%10s%10s%10s%10s\n", static_cast<long>(number), Algor_Real(0),
                       Algor_Real(rho * o->weightConstant), Algor_Real(rho * o->massConstant),
                       Algor_Real(v[MATL_V_A11]), Algor_Real(v[MATL_V_A11 + 3]));
        OutFile_Printf("%10s%10s%10s%10s%10s%10s\n", Algor_Real(v[MATL_V_M11]), Algor_Real(v[MATL_V_M11 + 1]),
                       Algor_Real(v[MATL_V_M11 + 2]), Algor_Real(v[MATL_V_M11 + 3]), Algor_Real(v[MATL_V_M11 + 4]),
                       Algor_Real(v[MATL_V_M11 + 5]));
    }
    AlgorPlateFactors(o, o->weightConstant);
    long n = 0;
    for (const AlgorMember& m : g) {
        const double tref = m.m.value[ALGOR_MATL_V_REF_TEMP];
        if (m.p.value[ALGOR_PROP_V_PLATE_NSM] != 0.0)
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, Shell_EntityTypeName(DBT_PROPERTY), static_cast<long>(m.e.property));
        // The offset is not written, so it is reported and then lost. Only its first component is
        // tested, and up to 1e-15 counts as none.
        if (std::fabs(m.e.offsetA[0]) > 1e-15)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_PLATE_OFFSET, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(m.id));
        const double pressure = Algor_FacePressure(m.id, 1);
        // tref is also the fallback, so an element without a temperature gives tref - tref = 0. An
        // element at 150 with a reference of 70 gets 80.
        const double temperature = Algor_ElementTemperature(m.id, tref, m.e) - tref;
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%10s,%10s,%10s,%10s\n", ++n,
                       static_cast<long>(m.e.node[0]), static_cast<long>(m.e.node[1]), static_cast<long>(m.e.node[2]),
                       static_cast<long>(m.e.node[3]), 0L, static_cast<long>(maps.MaterialNumber(m)), 0L,
                       Algor_Real(m.p.value[ALGOR_PROP_V_THICKNESS]), Algor_Real(pressure), Algor_Real(temperature),
                       Algor_Real(0));
    }
}

void Algor_WriteLaminateGroup(const std::vector<AlgorMember>& g)
{
    const AlgorWriteOptions* o = AlgorActiveOptions;
    // Materials and properties are both numbered: ply lines look up the first, element records the
    // second.
    const AlgorGroupMaps maps(g, true);
    Algor_GroupCountMessage(static_cast<long>(g.size()), 15);
    OutFile_Printf("%5i%5ld%5ld%5ld%5i\n", 15, static_cast<long>(g.size()), static_cast<long>(maps.materials.size()),
                   static_cast<long>(maps.properties.size()), 1);
    for (auto& [mid, number] : maps.materials) {
        MaterialRecord m;
        if (!Db_Read(mid, &m)) continue;
        // Two-dimensional orthotropic material is accepted here, while the membrane and planar
        // records report it.
        if (m.matlType != MATL_ISOTROPIC && m.matlType != MATL_ORTHO_2D)
            Msg_Print(MSGF_ERROR, ALGOR_MSG_ANISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL), static_cast<long>(mid));
        const double* v = m.value;
        OutFile_Printf("%5ld     %10s%10s%10s%10s%10s%10s\n", static_cast<long>(number), Algor_Real(v[MATL_V_E1]),
                       Algor_Real(v[MATL_V_E2]), Algor_Real(v[MATL_V_NU12]), Algor_Real(0), Algor_Real(v[MATL_V_G12]),
                       Algor_Real(v[MATL_V_A11]));
        OutFile_Printf("%10s%10s\n", Algor_Real(v[MATL_V_A11 + 3]), Algor_Real(v[ALGOR_MATL_V_DENSITY]));
        OutFile_Printf("%10s%10s%10s%10s%10s%10s%10s\n", Algor_Real(v[MATL_V_TENSION1]),
                       Algor_Real(v[MATL_V_COMPRESSION1]), Algor_Real(v[MATL_V_TENSION2]),
                       Algor_Real(v[MATL_V_COMPRESSION2]), Algor_Real(v[MATL_V_SHEAR_LIMIT]), Algor_Real(0),
                       Algor_Real(0));
    }
    const char* propertyName = Shell_EntityTypeName(DBT_PROPERTY);
    for (auto& [pid, number] : maps.properties) {
        const PropertyRecord& p = maps.propertyOf.at(pid)->p;
        // A laminate property keeps this mass in slot 1 and a plate property in slot 7, so the
        // index must match the kind of property.
        if (p.value[ALGOR_PROP_V_LAMINATE_NSM] != 0.0)
            Msg_Print(MSGF_ERROR, MSG_NSM_SKIPPED, propertyName, static_cast<long>(pid));
        if (p.optionB != 0) Msg_Print(MSGF_ERROR, MSG_SYMMETRIC_LAMINATE, propertyName, static_cast<long>(pid));
        const int32_t shift = Prop_PlyShift(p);  // a ply 0 is ply 1 of the file, the others move up
        int32_t plies = shift;
        // Ply 0 plus filled slots for plies 1 to 3 gives shift 1, 4 plies and the numbers 1 to 4;
        // without ply 0 the same slots give 3 plies and the numbers 1 to 3.
        for (int32_t slot : p.materialSlot) plies += slot > 0;
        if (plies > ALGOR_MAX_PLIES) Msg_Print(MSGF_ERROR, ALGOR_MSG_PLIES, ALGOR_MAX_PLIES);
        OutFile_Printf("%5ld%5i%5i\n", static_cast<long>(number), plies, 0);
        bool haveFirst = false, reported = false;
        double firstTref = 0;
        for (int32_t i = 0; i <= PROP_LAST_PLY; ++i) {
            PropPly ply;
            if (!Prop_Ply(p, i, &ply) || ply.material <= 0) continue;
            const int32_t mid = ply.material;
            MaterialRecord m;
            if (Db_Read(mid, &m)) {
                const double tref = m.value[ALGOR_MATL_V_REF_TEMP];
                // The first ply with a readable material sets the value the others are compared
                // with, without tolerance. The reported flag limits this to one message per
                // property.
                if (!haveFirst) {
                    haveFirst = true;
                    firstTref = tref;
                } else if (tref != firstTref && !reported) {
                    reported = true;
                    Msg_Print(MSGF_ERROR, ALGOR_MSG_TREF_PLIES, propertyName, static_cast<long>(pid));
                }
            }
            OutFile_Printf("%5i%5ld%10s%10s\n", i + shift, static_cast<long>(maps.MaterialNumberOf(mid)),
                           Algor_Real(ply.thickness), Algor_Real(ply.angle));
        }
    }
    AlgorPlateFactors(o, o->weightConstant);
    long n = 0;
    for (const AlgorMember& m : g) {
        double tref = 0;
        for (int32_t k = 0; k <= PROP_LAST_PLY; ++k) {
            PropPly ply;
            MaterialRecord matl;
            // Each match overwrites tref, so the last ply with a readable material decides:
            // references of 70, 70 and 100 give 100. Such a difference has been reported in the
            // property pass.
            if (Prop_Ply(m.p, k, &ply) && ply.material > 0 && Db_Read(ply.material, &matl))
                tref = matl.value[ALGOR_MATL_V_REF_TEMP];
        }
        const double angle = m.e.topology == TOPO_TRIA3 ? (m.e.materialAngleSet ? m.e.orient[0] : 0.0)
                                                        : Algor_QuadMaterialAngle(m.e, true);
        const double pressure = Algor_FacePressure(m.id, 1);
        const double temperature = Algor_ElementTemperature(m.id, tref, m.e) - tref;
        // There are no commas here, unlike in the plate record, so fields are told apart by column
        // alone. printf treats the widths as minimums: a node ID above 99999 would push the rest
        // of the line to the right.
        OutFile_Printf("%5ld%5ld%5ld%5ld%5ld%5ld%10s%10s%10s%10s%5i\n", ++n, static_cast<long>(m.e.node[0]),
                       static_cast<long>(m.e.node[1]), static_cast<long>(m.e.node[2]), static_cast<long>(m.e.node[3]),
                       static_cast<long>(maps.PropertyNumber(m)), Algor_Real(angle), Algor_Real(0),
                       Algor_Real(pressure), Algor_Real(temperature), 0);
    }
}

void Algor_WriteBrickGroup(const std::vector<AlgorMember>& g)
{
    const AlgorGroupMaps maps(g);
    // Must run before the element lines, as it prints the records they refer to. It builds its own
    // maps from the same g, which is what makes the material numbers agree.
    const std::vector<long> pressure = AlgorWriteSolidHead(g, 5);
    long n = 0;
    for (size_t k = 0; k < g.size(); ++k) {
        const AlgorMember& m = g[k];
        const int32_t* s = m.e.node;
        const bool wedge = m.e.topology == TOPO_WEDGE6;
        // A wedge is written as a brick with the third node of each triangle repeated; its own
        // slots 3 and 7 are not read. Nodes 1, 2, 3 in slots 0 to 2 and 4, 5, 6 in slots 4 to 6
        // give 1, 2, 3, 3, 4, 5, 6, 6.
        const long nodes[8] = {s[0], s[1], s[2], wedge ? s[2] : s[3], s[4], s[5], s[6], wedge ? s[6] : s[7]};
        OutFile_Printf("%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%5ld,%i,%5ld,%i,%ld,%ld,%ld,%5ld,%i,%i,%10s\n", ++n,
                       nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5], nodes[6], nodes[7], 2,
                       static_cast<long>(maps.MaterialNumber(m)), 0, 0L, 0L, 0L, pressure[k], 0, 0,
                       Algor_Real(m.m.value[ALGOR_MATL_V_REF_TEMP]));
    }
}

void Algor_WriteTetraGroup(const std::vector<AlgorMember>& g)
{
    const AlgorGroupMaps maps(g);
    const std::vector<long> pressure = AlgorWriteSolidHead(g, 9);
    long n = 0;
    for (size_t k = 0; k < g.size(); ++k) {
        const AlgorMember& m = g[k];
        const int32_t* s = m.e.node;
        const bool parabolic = m.e.topology == TOPO_TETRA10;
        // The node slots have gaps: corners sit in 0, 1, 2 and 4, mid-side nodes in 8, 9, 10, 12,
        // 13 and 14. A 4-node element writes 0 for the six mid-side nodes, so the line keeps its
        // number of fields.
        auto mid = [&](int32_t slot) { return parabolic ? static_cast<long>(s[slot]) : 0L; };
        OutFile_Printf("%5ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%i,%5ld,%i,%ld,%ld,%ld,%ld,%10s\n", ++n,
                       static_cast<long>(s[0]), static_cast<long>(s[1]), static_cast<long>(s[2]),
                       static_cast<long>(s[4]), mid(8), mid(9), mid(10), mid(12), mid(13), mid(14), parabolic ? 4 : 1,
                       static_cast<long>(maps.MaterialNumber(m)), 0, 0L, 0L, 0L, pressure[k],
                       Algor_Real(m.m.value[ALGOR_MATL_V_REF_TEMP]));
    }
}
