// The planar-model check: finds the plane of a model, asks to rotate it into the plane a program
// requires for axisymmetric and plane-strain elements and rotates every record that carries a
// position, a direction or a DOF code; and the material-angle conversions of planar elements.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/text_record.h"
#include "core/util/vec_math.h"
#include "editing/check/check_elements.h"
#include "entities/elements/elem_reverse.h"
#include "core/msg/message_ask.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/nastran/nastran_writer.h"
#include "core/display.h"

namespace {

// Rotates a whole model from one global plane to another when its 2-D elements need a plane the
// model does not lie in. The check derives the present plane from the nodes, compares it with what
// the elements need and puts its questions to the user before the rotation starts, so a cancelled
// prompt leaves the records as they were. The rotation then takes one record type after another,
// moving vectors with their signs and DOF codes without, both by the same axis mapping. Nodes have
// to move before elements, because the normals tested there belong to the target plane. The two
// material-angle conversions stand apart and undo each other.
enum : int32_t {
    NAS_MSG_FLIP_QUESTION = 15066,
    NAS_MSG_FORCE_NORMALS = 15067,
    NAS_MSG_OTHER_TYPES_FLIPPED = 10425,
    NAS_MSG_OUTPUT_NOT_FLIPPED = 10426,
    NAS_STR_AXISYM_FACTOR_TITLE = 20973,  // "Scale Factor for Axisym Forces"
};

template <typename F> void ForEach(int32_t type, int32_t set, int32_t first, F f)
{
    for (int32_t id : Db_Ids(type, set, first)) f(id);
}

// Reads one record, lets change edit the copy and writes the whole record back, even when change
// returned early without touching it. A record that cannot be read is passed over. key is set
// again so that the write goes to id whatever the read left in it.
template <typename R, typename F> void Update(int32_t type, int32_t set, int32_t id, F change)
{
    R rec;
    int32_t key = id;
    if (!Db_ReadAs(type, key, &rec, set)) return;
    change(&rec);
    key = id;
    Db_WriteBytes(type, key, &rec, 0, set);
}

// On failure p is left untouched, so a caller must test the result before using it.
bool ReadNodePos(int32_t id, double p[3])
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

// Output systems from 3 up are the ones the rotation turns as records of their own. Node 0 or a
// missing node counts as having none, so its DOF codes do rotate.
bool UserOutputSystem(int32_t nodeId)
{
    NodeRecord n;
    int32_t key = nodeId;
    return nodeId > 0 && Db_Read(key, &n) && n.outCsys >= 3;
}

// θ of the material-angle conversions and the side of the element's normal; false when a node is missing.
bool EdgeAngle(const ElementRecord* e, const double a[3], const double s[3], const double r[3], double* theta,
               bool* positive)
{
    double p1[3], p2[3], p3[3];
    if (!ReadNodePos(e->node[0], p1) || !ReadNodePos(e->node[1], p2) || !ReadNodePos(e->node[2], p3)) return false;
    const double e1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double e2[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    *theta = Vec_SignedAngle(a, e1, s);
    double n[3];
    // The normal follows the node order: exchanging the second and third nodes turns it round and
    // changes the side. Three nodes in line give a zero normal, which counts as not positive.
    Vec_Cross(e1, e2, &n[0], &n[1], &n[2]);
    *positive = Vec_Dot(n, r) > 0;
    return true;
}

}  // namespace

// Each case is a true rotation, with a minus sign where a plain exchange of two axes would mirror
// the model. From 3 to 2, (5, 2, 1) becomes (5, -1, 2), and going from 2 to 3 brings it back.
// Equal or out-of-range planes leave v alone.
void Nas_RotateTriple(int32_t from, int32_t to, double v[3])
{
    // The copies are needed because the assignments below overwrite components that are still to
    // be read.
    const double x = v[0], y = v[1], z = v[2];
    if (from == to || from < 1 || from > 3 || to < 1 || to > 3) return;
    if (from == 1 && to == 2) {
        v[0] = y;
        v[1] = -x;
        v[2] = z;
    } else if (from == 1 && to == 3) {
        v[0] = y;
        v[1] = z;
        v[2] = x;
    } else if (from == 2 && to == 1) {
        v[0] = -y;
        v[1] = x;
        v[2] = z;
    } else if (from == 2 && to == 3) {
        v[0] = x;
        v[1] = z;
        v[2] = -y;
    } else if (from == 3 && to == 1) {
        v[0] = z;
        v[1] = x;
        v[2] = y;
    } else if (from == 3 && to == 2) {
        v[0] = x;
        v[1] = -z;
        v[2] = y;
    }
}

// Follows the axis mapping of Nas_RotateTriple without its signs: from 3 to 1 the X component
// moves to Y, so code 1 becomes 2 and rotation code 4 becomes 5. A node with its own output system
// keeps its code, because Nas_FlipModel rotates that system instead.
int32_t Nas_RotateDofCode(int32_t from, int32_t to, int32_t nodeId, int32_t code)
{
    if (code < 1 || code > 6 || from == to || UserOutputSystem(nodeId)) return code;
    static const int32_t swap12[7] = {0, 2, 1, 3, 5, 4, 6};
    static const int32_t swap23[7] = {0, 1, 3, 2, 4, 6, 5};
    // The cyclic moves between 1 and 3 need a table for each direction, while an exchange of two
    // axes is its own inverse.
    static const int32_t map13[7] = {0, 3, 1, 2, 6, 4, 5};
    static const int32_t map31[7] = {0, 2, 3, 1, 5, 6, 4};
    if ((from == 1 && to == 2) || (from == 2 && to == 1)) return swap12[code];
    if ((from == 2 && to == 3) || (from == 3 && to == 2)) return swap23[code];
    if (from == 1 && to == 3) return map13[code];
    if (from == 3 && to == 1) return map31[code];
    return code;
}

void Nas_RotateDofFlags(int32_t from, int32_t to, int32_t nodeId, uint8_t flags[6], bool rotations)
{
    if (from == to || UserOutputSystem(nodeId)) return;
    uint8_t out[6];
    // Starting from a copy keeps the last three flags in place when rotations is false.
    std::memcpy(out, flags, 6);
    // Node 0 skips the output-system lookup, already made above for the real node. From 3 to 1,
    // flags set for codes 1 and 2 end up at 2 and 3.
    for (int32_t i = 0; i < 3; ++i) out[Nas_RotateDofCode(from, to, 0, i + 1) - 1] = flags[i];
    if (rotations)
        for (int32_t i = 3; i < 6; ++i) out[Nas_RotateDofCode(from, to, 0, i + 1) - 1] = flags[i];
    std::memcpy(flags, out, 6);
}

// Three nodes settle the plane: the first one in id order, the first that lies apart from it and
// the first that is off their line. Later nodes are not compared with the result.
int32_t Nas_FindModelPlane()
{
    double p0[3] = {0, 0, 0}, d1[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    // Stage 0 waits for the first node, 1 for a second position, 2 for a third off the line, and 3
    // means that the normal is known and ends the loop. Coincident and collinear nodes are passed
    // over.
    int32_t stage = 0;
    for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); !Id_IsNone(id) && stage < 3;
         id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        double p[3];
        if (!ReadNodePos(id, p)) continue;
        if (stage == 0) {
            std::memcpy(p0, p, sizeof p0);
            stage = 1;
            continue;
        }
        const double d[3] = {p[0] - p0[0], p[1] - p0[1], p[2] - p0[2]};
        if (stage == 1) {
            if (std::fabs(d[0]) >= 1e-8 || std::fabs(d[1]) >= 1e-8 || std::fabs(d[2]) >= 1e-8) {
                std::memcpy(d1, d, sizeof d1);
                stage = 2;
            }
            continue;
        }
        Vec_Cross(d1, d, &n[0], &n[1], &n[2]);
        if (std::fabs(n[0]) >= 1e-8 || std::fabs(n[1]) >= 1e-8 || std::fabs(n[2]) >= 1e-8) stage = 3;
    }
    // An empty model, a single position or a straight row of nodes never reaches stage 3 and so
    // has no plane.
    if (stage < 3) return 0;
    Vec_Normalize(&n[0], &n[1], &n[2], true);
    const double ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    // The largest component decides, so an inclined plane is classed by its nearest axis: a normal
    // of (0, 0.6, 0.8) gives 3. Two equal largest components give 0.
    if (ax > ay && ax > az) return 1;
    if (ay > ax && ay > az) return 2;
    if (az > ax && az > ay) return 3;
    return 0;
}

bool Nas_CheckPlanarModel(HWND owner, bool* flipped, bool axiLinear, bool axiParabolic, bool strainLinear,
                          bool strainParabolic, int32_t requiredPlane, int32_t hyperelasticPlane, bool strainNormals)
{
    if (flipped) *flipped = false;
    const int32_t plane = Nas_FindModelPlane();
    // An undetermined plane is not a failure; the caller goes on with the model as it stands.
    if (plane == 0) return true;
    bool axi = false, strain = false, other = false;
    int32_t target = 0;
    ForEach(DBT_ELEMENT, SET_MAIN, ID_MIN, [&](int32_t id) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) return;
        bool enabled = false;
        switch (e.elemType) {
        case ELEM_AXISYMMETRIC:
            // The presence of a type is recorded even when its switch is off, since it decides the
            // later questions. The switch decides only whether the element can demand a plane.
            axi = true;
            enabled = axiLinear;
            break;
        case ELEM_AXISYMMETRIC_PARABOLIC:
            axi = true;
            enabled = axiParabolic;
            break;
        case ELEM_PLANE_STRAIN:
            strain = true;
            enabled = strainLinear;
            break;
        case ELEM_PLANE_STRAIN_PARABOLIC:
            strain = true;
            enabled = strainParabolic;
            break;
        default: other = true; return;
        }
        if (!enabled) return;
        const int32_t need = Nas_IsHyperelastic(DBT_ELEMENT, id) ? hyperelasticPlane : requiredPlane;
        // The last element with an unmet need sets the target. A model in plane 3 whose elements
        // need plane 1 gets target 1; had it been in plane 1, target would stay 0 and nothing
        // would be asked.
        if (need != plane) target = need;
    });
    if (target == 0) return true;
    // Declining the rotation still returns true, as false is kept for the cancelled factor prompt.
    if (Msg_Ask(MB_YESNO, NAS_MSG_FLIP_QUESTION) != 1) return true;
    bool forceNormals = false;
    if (axi || (strain && strainNormals)) forceNormals = Msg_Ask(MB_YESNO, NAS_MSG_FORCE_NORMALS) == 1;
    // Nodal forces of an axisymmetric model may need scaling for the program's convention (per
    // radian or per full circle); Cancel abandons the translation.
    double factor = 1.0;
    if (axi && !IfacePrompt_EnterReal(owner, NAS_STR_AXISYM_FACTOR_TITLE, STR_FACTOR, &factor)) return false;
    if (other) Msg_Print(MSGF_WARNING, NAS_MSG_OTHER_TYPES_FLIPPED);
    if (flipped) *flipped = true;
    return Nas_FlipModel(plane, target, forceNormals, strainNormals, factor);
}

bool Nas_FlipModel(int32_t from, int32_t to, bool forceNormals, bool strainNormals, double factor)
{
    ForEach(DBT_POINT, SET_MAIN, ID_MIN, [&](int32_t id) {
        Update<PointRecord>(DBT_POINT, SET_MAIN, id, [&](PointRecord* p) {
            double v[3] = {p->x, p->y, p->z};
            Nas_RotateTriple(from, to, v);
            p->x = v[0];
            p->y = v[1];
            p->z = v[2];
        });
    });
    ForEach(DBT_TEXT, SET_MAIN, ID_MIN, [&](int32_t id) {
        Update<TextRecord>(DBT_TEXT, SET_MAIN, id, [&](TextRecord* t) {
            // Text that is not tied to the model keeps its place and is written back unchanged.
            if (!t->modelText) return;
            Nas_RotateTriple(from, to, t->origin);
            Nas_RotateTriple(from, to, t->pointer);
        });
    });
    ForEach(DBT_NODE, SET_MAIN, ID_MIN, [&](int32_t id) {
        Update<NodeRecord>(DBT_NODE, SET_MAIN, id, [&](NodeRecord* n) {
            double v[3] = {n->x, n->y, n->z};
            Nas_RotateTriple(from, to, v);
            n->x = v[0];
            n->y = v[1];
            n->z = v[2];
            // The record in hand already shows its output system, so the test is made here and
            // node 0 is passed to skip a second lookup.
            if (n->outCsys < 3) Nas_RotateDofFlags(from, to, 0, n->permConstraint, true);
        });
    });
    // With forced normals the face and edge loads of planar elements are recorded first, so that
    // they can follow the faces of the elements whose node order is reversed below.
    const int32_t faceSet = forceNormals ? Db_NextSet(1, DBT_FACE_LOAD, DB_SEEK_AT_OR_AFTER, ID_MIN) : 0;
    if (forceNormals && !Elem_SaveFaceLoads(faceSet)) Db_DeleteSet(DBT_FACE_LOAD, faceSet);
    ForEach(DBT_ELEMENT, SET_MAIN, ID_MIN, [&](int32_t id) {
        Update<ElementRecord>(DBT_ELEMENT, SET_MAIN, id, [&](ElementRecord* e) {
            const int32_t t = e->elemType;
            const bool axi = t == ELEM_AXISYMMETRIC || t == ELEM_AXISYMMETRIC_PARABOLIC;
            const bool strain = t == ELEM_PLANE_STRAIN || t == ELEM_PLANE_STRAIN_PARABOLIC;
            if (forceNormals && (axi || (strain && strainNormals))) {
                // The normal points along +X, -Y or +Z for target planes 1, 2 and 3.
                double n[3];
                Elem_PlaneNormal(e, 0, n);
                // The normal lies along one axis, so the sum of its components carries its sign.
                // For target 2 a normal of (0, 1, 0) gives 1 and is reversed to face -Y; for
                // target 1, (-1, 0, 0) gives -1 and is reversed to face +X.
                const double sum = n[0] + n[1] + n[2];
                if (to == 2 ? sum > 0 : sum < 0) Elem_ReverseNormal(e);
            }
            // For planar elements orient[0] is a material angle, as the conversions at the end use
            // it, so orient may be turned as a vector only for these line types.
            if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM || t == ELEM_GAP || t == ELEM_CURVED_TUBE)
                Nas_RotateTriple(from, to, e->orient);
            if (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM) {
                Nas_RotateTriple(from, to, e->offsetA);
                Nas_RotateTriple(from, to, e->offsetB);
            }
            // The flags are taken in the directions of the first node, so an output system of its
            // own exempts them.
            if (t == ELEM_RIGID) Nas_RotateDofFlags(from, to, e->node[0], e->releaseA, true);
        });
    });
    if (forceNormals) Elem_RemapFaceLoads(faceSet);
    ForEach(DBT_CSYS, SET_MAIN, 3, [&](int32_t id) {
        Update<CsysRecord>(DBT_CSYS, SET_MAIN, id, [&](CsysRecord* c) {
            // Orientation angles cannot be permuted like a vector. The system's axes, the rows of
            // its matrix, are rotated one by one and the angles are worked back from the result.
            double m[3][3];
            Vec_RotationFromAngles(c->angles[0], c->angles[1], c->angles[2], m);
            double rows[3][3];
            for (int i = 0; i < 3; ++i) {
                double axis[3] = {m[i][0], m[i][1], m[i][2]};
                Nas_RotateTriple(from, to, axis);
                for (int j = 0; j < 3; ++j) rows[i][j] = axis[j];
            }
            Nas_RotateTriple(from, to, c->origin);
            Vec_AnglesFromRotation(rows, &c->angles[0], &c->angles[1], &c->angles[2]);
        });
    });
    ForEach(DBT_LOAD_SET, SET_MAIN, ID_MIN, [&](int32_t set) {
        Update<LoadSetRecord>(DBT_LOAD_SET, SET_MAIN, set, [&](LoadSetRecord* l) {
            Nas_RotateTriple(from, to, l->accel);
            Nas_RotateTriple(from, to, l->rotAccel);
            Nas_RotateTriple(from, to, l->rotCenter);
            Nas_RotateTriple(from, to, l->rotVelocity);
        });
        ForEach(DBT_LOAD, set, ID_MIN, [&](int32_t id) {
            Update<LoadRecord>(DBT_LOAD, set, id, [&](LoadRecord* l) {
                // The factor applies to forces and moments alone; displacements, accelerations and
                // the like turn without being scaled.
                if (l->kind == LOAD_FORCE || l->kind == LOAD_MOMENT)
                    for (int32_t i = 0; i < 3; ++i) l->value[i] *= factor;
                if (l->kind >= LOAD_FORCE && l->kind <= LOAD_ROT_ACCELERATION) {
                    double v[3] = {l->value[0], l->value[1], l->value[2]};
                    Nas_RotateTriple(from, to, v);
                    l->value[0] = v[0];
                    l->value[1] = v[1];
                    l->value[2] = v[2];
                    // A load has three components, so only the first three flags are filled and
                    // rotations are not asked for. Node 0 makes the flags turn whenever the values
                    // do: from 3 to 2 a load of 10 on component 2 becomes 10 on component 3.
                    uint8_t f[6] = {};
                    for (int32_t i = 0; i < 3; ++i) f[i] = LoadRec_ComponentOn(*l, i) ? 1 : 0;
                    Nas_RotateDofFlags(from, to, 0, f, false);
                    for (int32_t i = 0; i < 3; ++i) LoadRec_SetComponent(*l, i, f[i] != 0);
                } else if (l->kind == LOAD_NONLINEAR_FORCE) {
                    // Each of the three node and DOF pairs is judged by the output system of its
                    // own node.
                    const int32_t nodes[3] = {l->entity, l->entity2, l->entity3};
                    for (int32_t i = 0; i < 3; ++i)
                        LoadRec_SetNodeDof(*l, i, Nas_RotateDofCode(from, to, nodes[i], LoadRec_NodeDof(*l, i)));
                }
            });
        });
    });
    ForEach(DBT_CONSTRAINT_SET, SET_MAIN, ID_MIN, [&](int32_t set) {
        ForEach(DBT_CONSTRAINT, set, ID_MIN, [&](int32_t node) {
            // A nodal constraint is stored under the id of its node, so the same number serves as
            // record id and as the node whose output system is tested.
            Update<NodalConstraintRecord>(DBT_CONSTRAINT, set, node, [&](NodalConstraintRecord* c) {
                Nas_RotateDofFlags(from, to, node, c->dof, true);
            });
        });
        ForEach(DBT_CONSTRAINT_EQ, set, ID_MIN, [&](int32_t id) {
            Update<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, set, id, [&](ConstraintEquationRecord* r) {
                for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t)
                    if (r->node[t] != 0)
                        r->dof[t] = static_cast<uint8_t>(Nas_RotateDofCode(from, to, r->node[t], r->dof[t]));
            });
        });
    });
    // Results in output sets are not rotated, so the user is warned when at least one set exists.
    const ModelHeader* h = Db_Header();
    if (h && h->highestOutputSet > 0 &&
        !Id_IsNone(Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)))
        Msg_Print(MSGF_WARNING, NAS_MSG_OUTPUT_NOT_FLIPPED);
    // Drawing data cached before the rotation still holds the old positions.
    Display_InvalidateAllCaches(true, true, true, true, true, true);
    return true;
}

double Nas_ExportMaterialAngle(ElementRecord* e, const double axis[3], const double second[3],
                               const double normalRef[3])
{
    // This clears the angle in the caller's element when none was set, so that a stale value does
    // not enter the sum.
    if (!e->materialAngleSet) e->orient[0] = 0.0;
    double theta = 0.0;
    bool positive = false;
    if (!EdgeAngle(e, axis, second, normalRef, &theta, &positive)) return 0.0;
    // On the reference side the element's own angle adds to theta, on the other side it counts
    // backwards: theta 30 and an own angle of 10 give 40 or 20.
    return positive ? theta + e->orient[0] : theta - e->orient[0];
}

double Nas_ImportMaterialAngle(const ElementRecord* e, double deckAngle, const double axis[3], const double second[3],
                               const double normalRef[3])
{
    double theta = 0.0;
    bool positive = false;
    if (!EdgeAngle(e, axis, second, normalRef, &theta, &positive)) return 0.0;
    // Solves the export formula for the element's own angle: with theta 30, a deck angle of 40 on
    // the positive side and one of 20 on the other both give 10. A missing node gives 0 whatever
    // the deck holds.
    return positive ? deckAngle - theta : theta - deckAngle;
}
