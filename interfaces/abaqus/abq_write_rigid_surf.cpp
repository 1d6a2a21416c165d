// Rigid parts of an ABAQUS contact model built from groups: analytic rigid surfaces from chains of
// lines and arcs (SEGMENTS in a 2-D model, CYLINDER otherwise), Bezier rigid surfaces from a
// geometric surface, rigid bodies of plot-only elements, and the contact pairs and interactions
// that join them to the deformable model.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/util/deck_output.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "geometry/surface_commands.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"

namespace {

constexpr int32_t MSG_ARC_180 = 10549;
constexpr int32_t MSG_LINES_ARCS = 10550;
constexpr int32_t MSG_SURFACE_MULTIPLE_BODIES = 10872;
constexpr int32_t MSG_GROUP_MULTIPLE_BODIES = 10873;

// Up to six results are used within one print call, so the texts Abq_Real returns must stay valid
// side by side.
const char* SurfaceReal(double v) { return Abq_Real(v); }
// Decides more than the TYPE word: it also tells whether the profile stays in global x and y or is
// moved into a local system, and which face label StructuralLines writes.
bool TwoDSurface() { return ActiveWriterOptions->planarModel || ActiveWriterOptions->axisymmetricModel; }

// The first node of the group's node rules (the reference node), 0 when they give none.
int32_t ReferenceNode(const GroupRecord& g)
{
    std::vector<int32_t> nodes;
    // front() relies on Abq_GroupRuleOrder returning true just when it has filled in at least one
    // node.
    if (Abq_GroupRuleOrder(g, DBT_NODE, &nodes)) return nodes.front();
    return 0;
}

// A curve with the direction in which the chain runs through it: a reversed one is walked from
// parameter 1 to parameter 0, so its far end is at 0.
struct ChainCurve {
    CurveRecord c;
    BsplineRecord b;
    bool reversed;
};

// The group's curves head to tail, checked whole before anything of them is written: false with
// the message when they do not chain (10437 from the ordering), hold another kind than lines and
// arcs (10550) or an arc of 180 degrees or more (10549); fatal: the writer must stop.
bool BuildChain(const GroupRecord& g, std::vector<ChainCurve>* chain, bool* fatal)
{
    chain->clear();
    *fatal = false;
    std::vector<int32_t> curves;
    // The order given by the group's curve rules comes first; the plain member list is used when
    // the rules give none.
    if (!Abq_GroupRuleOrder(g, DBT_CURVE, &curves)) curves = Abq_GroupMembers(g, DBT_CURVE);
    std::vector<LoopEntry> loop;
    // Leaves fatal unset: the callers then omit this profile and go on, whereas the refusals below
    // make them return and end the whole writer.
    if (curves.empty() || !Surf_OrderBoundaryLoop(false, curves, 0, nullptr, &loop)) return false;
    for (const LoopEntry& l : loop) {
        ChainCurve cc{};
        if (!Curve_ReadById(l.curve, &cc.c, &cc.b)) continue;
        cc.reversed = l.reversed;
        if (cc.c.kind == CURVE_ARC) {
            double n[3], pc[3], s[3], e[3], angle = 0, radius = 0;
            if (Curve_ArcGeometry(&cc.c, n, pc, s, e, &angle, &radius) && angle >= 180) {
                Msg_Print(MSGF_ERROR, MSG_ARC_180);
                *fatal = true;
                return false;
            }
        } else if (cc.c.kind != CURVE_LINE) {
            Msg_Print(MSGF_ERROR, MSG_LINES_ARCS);
            *fatal = true;
            return false;
        }
        chain->push_back(cc);
    }
    return !chain->empty();
}

// The profile lines; local: the points are moved into the system (origin, axes) first.
void WriteProfile(const std::vector<ChainCurve>& chain, bool local, const double origin[3], const double axes[3][3])
{
    // The origin has to be subtracted before the rotation, as Abq_ToLocalAxes only turns the
    // vector. With origin (10,0,0) and axis rows (0,1,0), (-1,0,0), (0,0,1), the point (12,5,0)
    // first becomes (2,5,0) and then (5,-2,0).
    auto place = [&](double p[3]) {
        if (!local) return;
        for (int i = 0; i < 3; ++i) p[i] -= origin[i];
        Abq_ToLocalAxes(axes, p);
    };
    double start[3];
    // The chain begins at parameter 1 of its first curve when that curve is reversed, otherwise at
    // 0.
    if (!Curve_EvalPoint(&chain.front().c, &chain.front().b, chain.front().reversed ? 1.0 : 0.0, start)) return;
    place(start);
    // Two coordinates are written and the third is dropped, so the curves are taken to lie in the
    // x-y plane of the system in use.
    OutFile_Printf("START,%10s,%10s\n", SurfaceReal(start[0]), SurfaceReal(start[1]));
    for (const ChainCurve& cc : chain) {
        // Each line or arc writes just its far end, since the end of the curve before it, or
        // START, is its beginning. This is why the chain must be in head to tail order.
        if (cc.c.kind == CURVE_LINE) {
            double p[3];
            if (!Curve_EvalPoint(&cc.c, &cc.b, cc.reversed ? 0.0 : 1.0, p)) continue;
            place(p);
            OutFile_Printf("LINE ,%10s,%10s\n", SurfaceReal(p[0]), SurfaceReal(p[1]));
        } else {
            double n[3], pc[3], s[3], e[3], angle = 0, radius = 0;
            if (!Curve_ArcGeometry(&cc.c, n, pc, s, e, &angle, &radius)) continue;
            // A reversed arc ends at its geometric start point. The far point and the center are
            // separate arrays, so each is moved into the local system exactly once.
            double* far = cc.reversed ? s : e;
            place(far);
            place(pc);
            OutFile_Printf("CIRCL,%10s,%10s,%10s,%10s\n", SurfaceReal(far[0]), SurfaceReal(far[1]), SurfaceReal(pc[0]),
                           SurfaceReal(pc[1]));
        }
    }
}

// Writes the node numbers separated by commas, ten to a line, leaving out one node, which the
// callers set to the reference node. The node left out does not count: 23 others give lines of 10,
// 10 and 3.
void SurfaceNodesTenToALine(const std::vector<int32_t>& nodes, int32_t except)
{
    int32_t onLine = 0;
    for (int32_t n : nodes) {
        if (n == except) continue;
        OutFile_Printf(onLine == 0 ? "%ld" : ",%ld", static_cast<long>(n));
        if (++onLine == 10) {
            OutFile_Printf("\n");
            onLine = 0;
        }
    }
    // Closes a line that is partly filled. After exactly 10 or 20 nodes the loop has already ended
    // the line, and a second line end would put a blank line in the deck.
    if (onLine != 0) OutFile_Printf("\n");
}

// The slave surface lines of a group's elements.
void StructuralLines(const std::vector<int32_t>& elements)
{
    for (int32_t id : elements) {
        ElementRecord e;
        if (!Abq_ReadElement(id, &e)) continue;
        const int32_t t = e.elemType;
        // The same two types that Abq_WriteGroupRigidBodies writes as rigid elements; they must
        // not appear on the deformable side of the pair too.
        if (t == 10 || t == 32) continue;
        // The face label depends on the element type, and for this first set on the model as well:
        // SPOS in a 2-D model, S1 otherwise. Types in neither set are written with no face label.
        if (t == 1 || t == 2 || t == 3 || t == 5)
            OutFile_Printf(TwoDSurface() ? "%ld, SPOS\n" : "%ld, S1\n", static_cast<long>(id));
        else if (t == 13 || t == 14 || t == 17 || t == 18 || t == 21 || t == 22)
            OutFile_Printf("%ld,SPOS\n", static_cast<long>(id));
        else OutFile_Printf("%ld\n", static_cast<long>(id));
    }
}

// The first gap property of the group, or null.
bool FirstGap(const GroupRecord& g, PropertyRecord* p)
{
    // When no gap is found, p may still hold the last property read, so its contents count only if
    // the result is true.
    for (int32_t id : Abq_GroupMembers(g, DBT_PROPERTY))
        if (Abq_ReadProperty(id, p) && p->propType == 9) return true;
    return false;
}

// Right-handed product a x b: x and y give z, and swapping the arguments turns the sign, which
// both callers depend on. out must not be a or b, because their components are still read after
// the first one is stored.
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Writes the surface as a grid of numbered vertices and then as triangles over that grid. The
// *PATCH part works from vertex numbers alone, so its arithmetic must follow the order in which
// the *VERTEX part counts.
void BezierSurface(const GroupRecord& g)
{
    const std::vector<int32_t> surfaces = Abq_GroupMembers(g, DBT_SURFACE);
    if (surfaces.empty()) return;
    SurfaceRecord s;
    int32_t at = surfaces.front();
    if (!Db_Read(at, &s)) return;
    SurfaceDefinition* def = nullptr;
    if (!Surf_LoadDefinition(nullptr, surfaces.front(), &s, &def, false, false, false) || def == nullptr) return;
    // A division count below 1 becomes 10. With 0 and 4 the grid has 10 by 4 cells and 11 by 5,
    // that is 55, vertices.
    const int32_t nu = s.divisionsS < 1 ? 10 : s.divisionsS, nv = s.divisionsT < 1 ? 10 : s.divisionsT;
    // Without a fourth curve the surface is three-sided, and its last row shrinks to a single
    // point.
    const bool three = s.curve[3] == 0;
    OutFile_Printf("*VERTEX\n");
    long vertex = 1;
    for (int32_t j = 0; j <= nv; ++j)
        for (int32_t i = 0; i <= nu; ++i) {
            // In the last row of a three-sided surface the first vertex stands for the whole row;
            // repeating it would give triangles without area and shift the numbering.
            if (three && j == nv && i > 0) break;
            double p[3];
            // The conversion to double keeps i / nu from being an integer division, which would
            // give 0 for every i below nu.
            Surf_EvalDefinition(def, true, static_cast<double>(i) / nu, static_cast<double>(j) / nv, p);
            OutFile_Printf("%5ld,%10s,%10s,%10s\n", vertex++, SurfaceReal(p[0]), SurfaceReal(p[1]), SurfaceReal(p[2]));
        }
    // The definition is released here because the patches need no more points from it; every path
    // that loaded it passes this line.
    Surf_FreeDefinition(&def);
    OutFile_Printf("*PATCH\n");
    long patch = 1;
    for (int32_t j = 0; j < nv; ++j)
        for (int32_t i = 0; i < nu; ++i) {
            // Number of the cell's first corner, counting from 1. With nu = 10, j = 1 and i = 2 it
            // is 14; its neighbor is 15, and the two above them in the next row are 25 and 26.
            const long b = static_cast<long>(j) * (nu + 1) + i + 1;
            if (three && j == nv - 1) {
                // Cells that touch the collapsed row give one triangle each, all sharing the
                // single last vertex: with nu = nv = 10 that is number 111.
                OutFile_Printf("%5ld,%5ld,%5ld,%5ld\n", patch++, b, b + 1, static_cast<long>(nv) * (nu + 1) + 1);
            } else {
                // Splits the cell along the diagonal from b to b + nu + 2. For corner 14 the
                // triangles are 14, 26, 25 and 14, 15, 26, so both run round the cell in the same
                // sense.
                OutFile_Printf("%5ld,%5ld,%5ld,%5ld\n", patch++, b, b + nu + 2, b + nu + 1);
                OutFile_Printf("%5ld,%5ld,%5ld,%5ld\n", patch++, b, b + 1, b + nu + 2);
            }
        }
}

}  // namespace

// Turns a vector into local components by taking its dot product with each row of axes, so the
// rows must be the local directions in global components. It does not know the origin; that has to
// be subtracted beforehand.
void Abq_ToLocalAxes(const double axes[3][3], double point[3])
{
    // A separate result is needed, since every component uses all three old values of point.
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = axes[i][0] * point[0] + axes[i][1] * point[1] + axes[i][2] * point[2];
    for (int i = 0; i < 3; ++i) point[i] = out[i];
}

// For each group in the set, writes the rigid surface RS with the group number from its curves,
// then one contact pair for each contact segment in the group. The pairs refer to the CS surfaces
// by the names that Abq_WriteContactSegmentSurface gives them.
void Abq_WriteRigidSurfaces()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    for (int32_t gid = IdList_Next(DBT_ID_BITS, ABQ_SET_CURVE_RIGID_SURFACES, -1); !Id_IsNone(gid);
         gid = IdList_Next(DBT_ID_BITS, ABQ_SET_CURVE_RIGID_SURFACES, gid)) {
        GroupRecord g;
        if (!Abq_ReadGroup(gid, &g)) continue;
        // Never another group's node: a group without one is reported and left out.
        const int32_t r = ReferenceNode(g);
        if (r == 0) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_REFERENCE_NODE, static_cast<long>(gid));
            continue;
        }
        const long G = gid;
        if (!Abq_GroupMembers(g, DBT_CURVE).empty()) {
            std::vector<ChainCurve> chain;
            bool fatal = false;
            const bool ok = BuildChain(g, &chain, &fatal);
            // Leaves the function, not just this group: the groups after it are not written
            // either.
            if (fatal) return;
            if (ok) {
                OutFile_Printf("*RIGID SURFACE, NAME=RS%ld, REF NODE=%ld, TYPE= %s\n", G, static_cast<long>(r),
                               TwoDSurface() ? "SEGMENTS" : "CYLINDER");
                double origin[3] = {0, 0, 0}, axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
                if (!TwoDSurface()) {
                    const std::vector<int32_t> systems = Abq_GroupMembers(g, DBT_CSYS);
                    double angles[3] = {0, 0, 0};
                    CsysRecord cs{};
                    // Without a coordinate system in the group the origin and angles stay zero,
                    // which places the profile in the global system.
                    int32_t at = systems.empty() ? 0 : systems.front();
                    if (at > 0 && Db_Read(at, &cs))
                        for (int i = 0; i < 3; ++i) {
                            origin[i] = cs.origin[i];
                            angles[i] = cs.angles[i];
                        }
                    double rot[3][3];
                    Vec_RotationFromAngles(angles[0], angles[1], angles[2], rot);
                    // The distance of the origin from the global origin sets how far the axis
                    // points lie from it, so that they keep the size of the other coordinates.
                    double len = std::sqrt(origin[0] * origin[0] + origin[1] * origin[1] + origin[2] * origin[2]);
                    // At the global origin that distance is zero, and the axis points would fall
                    // on the origin and give no direction; a length of 1 keeps them apart.
                    if (len < 1e-8) len = 1.0;
                    double a[3], b[3], rows[3][3];
                    for (int i = 0; i < 3; ++i) {
                        a[i] = origin[i] + len * rot[0][i];
                        b[i] = origin[i] + len * rot[1][i];
                        rows[0][i] = origin[i];
                        rows[1][i] = a[i];
                        rows[2][i] = b[i];
                    }
                    // Replaces the three points in rows by axis directions, in place. The points a
                    // and b are kept separately because the deck and the cross product still need
                    // them.
                    Vec_PointsToAxes(rows);
                    for (int i = 0; i < 3; ++i)
                        for (int k = 0; k < 3; ++k) axes[i][k] = rows[i][k];
                    // The third point from the two axis directions, so that it lies where it
                    // should for a system away from the global origin too.
                    double da[3], db[3], c[3];
                    for (int i = 0; i < 3; ++i) {
                        da[i] = a[i] - origin[i];
                        db[i] = b[i] - origin[i];
                    }
                    // The order of the arguments puts the third point on the negative side of the
                    // local z axis. With origin (3,4,0) and zero angles len is 5, da is (5,0,0)
                    // and db is (0,5,0); the product is (0,0,-25), and after the division by len
                    // the point is (3,4,-5).
                    Cross(db, da, c);
                    for (int i = 0; i < 3; ++i) c[i] = origin[i] + c[i] / len;
                    OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n", SurfaceReal(origin[0]), SurfaceReal(origin[1]),
                                   SurfaceReal(origin[2]), SurfaceReal(a[0]), SurfaceReal(a[1]), SurfaceReal(a[2]));
                    OutFile_Printf("%10s,%10s,%10s\n", SurfaceReal(c[0]), SurfaceReal(c[1]), SurfaceReal(c[2]));
                }
                WriteProfile(chain, !TwoDSurface(), origin, axes);
                if (o->explicitDeck) OutFile_Printf("*RIGID BODY, REF NODE = %ld\n\n", static_cast<long>(r));
            }
        }
        for (int32_t cs : Abq_GroupMembers(g, DBT_CONTACT_SEGMENT)) {
            // Filled by the search below, which stops at the first property of type 34 so that p
            // still holds that property when the pair is written.
            PropertyRecord p;
            bool found = false;
            for (int32_t pid : Abq_GroupMembers(g, DBT_PROPERTY))
                if (Abq_ReadProperty(pid, &p) && p.propType == 34) {
                    found = true;
                    break;
                }
            const long C = cs;
            if (found) {
                // The line is left open because Abq_WriteContactPairOptions adds to it; the next
                // print ends it. The interaction name must match the one on *SURFACE INTERACTION
                // below.
                OutFile_Printf("*CONTACT PAIR, INTERACTION=RS%ld%ld", G, C);
                Abq_WriteContactPairOptions(p.value, 45);
                OutFile_Printf("\nCS%ld, RS%ld\n", C, G);
                OutFile_Printf("*SURFACE INTERACTION, NAME=RS%ld%ld\n", G, C);
                // Outside an explicit deck the interaction has a data line, which stays blank when
                // value 21 is not positive.
                if (!o->explicitDeck) {
                    if (p.value[21] > 0) OutFile_Printf("%10s\n", SurfaceReal(p.value[21]));
                    else OutFile_Printf("\n");
                }
                Abq_WriteContactFriction(p.value, true);
            } else {
                OutFile_Printf("*CONTACT PAIR, INTERACTION=RS%ld%ld\n CS%ld, RS%ld\n", G, C, C, G);
                OutFile_Printf("*SURFACE INTERACTION, NAME=RS%ld%ld\n", G, C);
                if (!o->explicitDeck) OutFile_Printf("\n");
            }
        }
    }
}

// Writes, for each group, a rigid surface RS_ and its contact with the group's elements or nodes,
// in one of two layouts: with pre54Format interface elements that carry the reference node,
// otherwise a contact pair between RSS and RS_. The names use a running number, not the group
// number.
void Abq_WriteRigidSurfaceGroups()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const bool pre54 = o->pre54Format != 0;
    const char* key = pre54 ? "ELSET" : "NAME";
    const char* interfaceName = o->axisymmetricModel ? "IRS21A" : "IRS21";
    int32_t n = 1;
    for (int32_t gid = IdList_Next(DBT_ID_BITS, ABQ_SET_RIGID_SURFACE_GROUPS, -1); !Id_IsNone(gid);
         gid = IdList_Next(DBT_ID_BITS, ABQ_SET_RIGID_SURFACE_GROUPS, gid)) {
        GroupRecord g;
        if (!Abq_ReadGroup(gid, &g)) continue;
        const std::string label = Abq_EntityName(0, n, 0);
        const char* L = label.c_str();
        const std::vector<int32_t> elements = Abq_GroupMembers(g, DBT_ELEMENT);
        const std::vector<int32_t> nodes = Abq_GroupMembers(g, DBT_NODE);
        // The older layout takes the first node of the group's members; the other one needs a node
        // from the node rules.
        const int32_t r = pre54 ? (nodes.empty() ? 0 : nodes.front()) : ReferenceNode(g);
        if (r == 0) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_REFERENCE_NODE, static_cast<long>(gid));
            continue;
        }
        if (pre54) {
            int32_t previous = -1;
            for (int32_t id : elements) {
                ElementRecord e;
                if (!Abq_ReadElement(id, &e)) continue;
                // A new header is written whenever the topology changes from one element to the
                // next: two triangles, a quadrilateral and a triangle give three headers, all for
                // the same ELSET. The -1 at the start forces the first one.
                if (e.topology != previous)
                    OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=RS_%s\n",
                                   e.topology == TOPO_TRIA3   ? "IRS3"
                                   : e.topology == TOPO_QUAD4 ? "IRS4"
                                                              : interfaceName,
                                   L);
                previous = e.topology;
                // The reference node goes last on each interface element line, after the element's
                // own nodes.
                const long E = id, R0 = r;
                if (e.topology == TOPO_LINE2)
                    OutFile_Printf("%7ld,%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]), R0);
                else if (e.topology == TOPO_TRIA3)
                    OutFile_Printf("%7ld,%7ld,%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]), static_cast<long>(e.node[2]), R0);
                else if (e.topology == TOPO_QUAD4)
                    OutFile_Printf("%7ld,%7ld,%7ld,%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]), static_cast<long>(e.node[2]),
                                   static_cast<long>(e.node[3]), R0);
            }
        } else {
            OutFile_Printf("*CONTACT PAIR, INTERACTION=RS_%s\nRSS%s, RS_%s\n", L, L, L);
            // Elements give a slave surface; a group without them gives a node set, from which the
            // reference node is left out because it belongs to the rigid side.
            if (!elements.empty()) {
                ElementRecord first;
                // The first element alone decides whether the group is treated as continuum.
                const bool continuum = Abq_ReadElement(elements.front(), &first) && Abq_ContinuumType(first.elemType);
                OutFile_Printf("*SURFACE DEFINITION, NAME=RSS%s", L);
                if (continuum && Abq_NoTriangles(elements)) OutFile_Printf(", TRIM=YES");
                OutFile_Printf("\n");
                if (o->groupsAsSets && continuum) OutFile_Printf("G%s\n", Abq_EntityName(DBT_GROUP, gid, 2));
                else StructuralLines(elements);
            } else {
                OutFile_Printf("*CONTACT NODE SET, NAME = RSS%s\n", L);
                SurfaceNodesTenToALine(nodes, r);
            }
        }
        OutFile_Printf(pre54 ? "*INTERFACE, ELSET=RS_%s\n" : "*SURFACE INTERACTION, NAME=RS_%s\n", L);
        PropertyRecord gap{};
        const bool haveGap = FirstGap(g, &gap);
        double direction[3] = {0, 0, 0};
        if (haveGap) {
            // Values 7 to 9 of the gap are a direction that fixes the plane of the profile in the
            // CYLINDER case below.
            for (int i = 0; i < 3; ++i) direction[i] = gap.value[7 + i];
            if (pre54) {
                if (gap.value[4] != 0) OutFile_Printf("*FRICTION\n%10s\n", SurfaceReal(gap.value[4]));
            } else {
                Abq_WriteGapFriction(gap.value);
            }
        }
        // Curves lead to an analytic surface; a group without any goes to BezierSurface.
        if (!Abq_GroupMembers(g, DBT_CURVE).empty()) {
            std::vector<ChainCurve> chain;
            bool fatal = false;
            const bool ok = BuildChain(g, &chain, &fatal);
            if (fatal) return;
            if (ok) {
                OutFile_Printf("*RIGID SURFACE, ");
                if (!pre54) OutFile_Printf("REF NODE = %ld,", static_cast<long>(r));
                OutFile_Printf("%s=RS_%s, TYPE=%s\n", key, L, TwoDSurface() ? "SEGMENTS" : "CYLINDER");
                const double origin[3] = {0, 0, 0};
                double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
                bool write = true;
                if (!TwoDSurface()) {
                    double p0[3], t[3];
                    const ChainCurve& c0 = chain.front();
                    // The tangent is taken at the point where the chain begins, so the first local
                    // axis follows the start of the profile.
                    write = Curve_EvalPoint(&c0.c, &c0.b, c0.reversed ? 1.0 : 0.0, p0) &&
                            Curve_TangentAt(false, &c0.c, &c0.b, p0, t);
                    if (write) {
                        // Three points for Vec_PointsToAxes: the global origin, a point along the
                        // tangent and a point along the gap direction.
                        double rows[3][3] = {{0, 0, 0}, {t[0], t[1], t[2]}, {direction[0], direction[1], direction[2]}};
                        Vec_PointsToAxes(rows);
                        for (int i = 0; i < 3; ++i)
                            for (int k = 0; k < 3; ++k) axes[i][k] = rows[i][k];
                        double c[3];
                        // The same argument order as in Abq_WriteRigidSurfaces, second axis first:
                        // tangent (1,0,0) and direction (0,1,0) give (0,0,-1).
                        Cross(direction, t, c);
                        OutFile_Printf("%10s,%10s,%10s,%10s,%10s,%10s\n", SurfaceReal(0), SurfaceReal(0),
                                       SurfaceReal(0), SurfaceReal(t[0]), SurfaceReal(t[1]), SurfaceReal(t[2]));
                        OutFile_Printf("%10s,%10s,%10s\n", SurfaceReal(c[0]), SurfaceReal(c[1]), SurfaceReal(c[2]));
                    }
                }
                // The origin is zero here, so the points are turned into the local axes but not
                // shifted.
                if (write) WriteProfile(chain, !TwoDSurface(), origin, axes);
            }
        } else {
            OutFile_Printf("*RIGID SURFACE, ");
            if (!pre54) OutFile_Printf("REF NODE = %ld,", static_cast<long>(r));
            OutFile_Printf("%s=RS_%s, TYPE=%s\n", key, L, "BEZIER");
            BezierSurface(g);
        }
        // Reached just by groups that were written, so a skipped group uses up no number.
        ++n;
    }
}

// Writes the elements of types 10 and 32 in each group as a rigid body RB_ and pairs it with the
// group's other elements, or with its nodes when there are none. A later group may use a body that
// an earlier one wrote, provided it takes all its rigid elements from that one body.
void Abq_WriteGroupRigidBodies()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const char* twoNode = o->planarModel ? "R2D2" : o->axisymmetricModel ? "RAX2" : "RB3D2";
    std::map<int32_t, int32_t> bodyOf;  // element -> number of the rigid body that wrote it
    int32_t n = 1;
    for (int32_t gid = IdList_Next(DBT_ID_BITS, ABQ_SET_RIGID_BODY_GROUPS, -1); !Id_IsNone(gid);
         gid = IdList_Next(DBT_ID_BITS, ABQ_SET_RIGID_BODY_GROUPS, gid)) {
        GroupRecord g;
        if (!Abq_ReadGroup(gid, &g)) continue;
        const std::vector<int32_t> elements = Abq_GroupMembers(g, DBT_ELEMENT);
        const int32_t r = ReferenceNode(g);
        if (r == 0) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_REFERENCE_NODE, static_cast<long>(gid));
            continue;
        }
        const std::string label = Abq_EntityName(0, n, 0);
        bool written = false, shared = false, deformable = false;
        int32_t other = 0, previous = -1;
        for (int32_t id : elements) {
            ElementRecord e;
            if (!Abq_ReadElement(id, &e)) continue;
            // Any other type is merely noted here; StructuralLines writes these elements later, as
            // the slave surface.
            if (e.elemType != 10 && e.elemType != 32) {
                deformable = true;
                continue;
            }
            // An element is written by the first group that holds it, as its number may be defined
            // just once. count is used for the test because bodyOf[id] would insert an entry.
            if (bodyOf.count(id) == 0) {
                bodyOf[id] = n;
                if (e.topology != previous)
                    OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=RB_%s\n",
                                   e.topology == TOPO_TRIA3   ? "R3D3"
                                   : e.topology == TOPO_QUAD4 ? "R3D4"
                                                              : twoNode,
                                   label.c_str());
                previous = e.topology;
                const long E = id;
                if (e.topology == TOPO_LINE2)
                    OutFile_Printf("%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]), static_cast<long>(e.node[1]));
                else if (e.topology == TOPO_TRIA3)
                    OutFile_Printf("%7ld,%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]), static_cast<long>(e.node[2]));
                else if (e.topology == TOPO_QUAD4)
                    OutFile_Printf("%7ld,%7ld,%7ld,%7ld,%7ld\n", E, static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]), static_cast<long>(e.node[2]),
                                   static_cast<long>(e.node[3]));
                written = true;
            } else if (!shared) {
                shared = true;
                // Remembers the body of the first element found already written; the others that
                // were written before must belong to the same one.
                other = bodyOf[id];
            } else if (bodyOf[id] != other) {
                Msg_Print(MSGF_ERROR, MSG_SURFACE_MULTIPLE_BODIES, static_cast<long>(id), static_cast<long>(gid));
                // Set although nothing was written, so that the test after the loop rejects the
                // group.
                written = true;
            }
        }
        // Mixing new elements with those of an earlier body is refused. If body 1 holds elements 1
        // and 2, a group with 1 and 2 reuses it, while a group with 2 and 3 ends here.
        if (shared && written) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GROUP_MULTIPLE_BODIES, static_cast<long>(gid));
            continue;
        }
        const char* L = label.c_str();
        // A group that reuses an earlier body skips this, since that body and its surface are
        // already defined.
        if (written) {
            OutFile_Printf("*RIGID BODY, ELSET=RB_%s, REF NODE=%ld\n", L, static_cast<long>(r));
            OutFile_Printf("*SURFACE DEFINITION, NAME=RB_%s\nRB_%s, SPOS\n", L, L);
        }
        if (deformable) {
            OutFile_Printf("*SURFACE DEFINITION, NAME=RBS%s", L);
            if (Abq_NoTriangles(elements)) OutFile_Printf(", TRIM=YES");
            OutFile_Printf("\n");
            StructuralLines(elements);
        } else {
            OutFile_Printf("*CONTACT NODE SET, NAME = RBS%s\n", L);
            SurfaceNodesTenToALine(Abq_GroupMembers(g, DBT_NODE), r);
        }
        OutFile_Printf("*CONTACT PAIR, INTERACTION=RB_%s\nRBS%s", L, L);
        // With a shared body the master name is made from the earlier body's number by the same
        // call that made its label, so the two names agree.
        OutFile_Printf(", RB_%s\n", shared ? Abq_EntityName(0, other, 0) : L);
        OutFile_Printf("*SURFACE INTERACTION, NAME=RB_%s\n", L);
        PropertyRecord gap{};
        // Without a gap property a blank line takes the place of the data for the interaction.
        if (FirstGap(g, &gap)) Abq_WriteGapFriction(gap.value);
        else OutFile_Printf("\n");
        ++n;
    }
}
