// Group-based contact definitions of the ABAQUS deck dialogs: the checks a group must pass to serve
// as a rigid surface, slide line, rigid body or contact surface, and the lists the contact writers
// read (rigid surfaces, slide lines, rigid bodies and the contact pairs).
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"

namespace {

constexpr int32_t MSG_PLOT_ONLY_KIND = 10541, MSG_SINGLE_REFERENCE = 10542, MSG_CURVES_OR_SURFACES = 10543;
constexpr int32_t MSG_RIGID_SURFACE = 10544, MSG_SLIDE_LINE = 10545, MSG_SLIDE_ELEMENTS = 10546;
constexpr int32_t MSG_SLIDE_NODES = 10547, MSG_SLIDE_GAP = 10548, MSG_MIXED_DIMENSIONS = 10862;
constexpr int32_t MSG_MULTIPLE_NODES = 10861, MSG_NO_NODES = 10865, MSG_RIGID_STRUCTURAL = 10867;
constexpr int32_t MSG_CONTACT_ELEMENTS = 10869, MSG_UNSUPPORTED = 10870, MSG_GROUP_LINEAR_PARABOLIC = 10871;
constexpr int32_t MSG_NO_MASTER_ELEMENTS = 10906, MSG_NODES_IGNORED = 10907, MSG_RIGID_BODY = 10908;
constexpr int32_t MSG_CONTACT_STRUCTURAL = 10909, MSG_NEITHER = 10913, MSG_LINE_MASTER = 10914;
constexpr int32_t MSG_LINE_MIXED = 10915, MSG_2D_3D = 10916, MSG_CURVE_SURFACE = 11176;
// Some messages shown with these flags do not refuse the group: the notices about multiple or
// ignored nodes use them too. The result of a check, not the box, tells whether the group passed.
constexpr uint32_t BOX = MSGF_ERROR | MSGF_BOX;

// The evaluation has to come before the read, so that the member lists the checks take from g
// follow the group's present rules. The result is false only when the record cannot be read.
bool Regenerate(int32_t groupId, GroupRecord* g)
{
    uint8_t evaluated = 0;
    Grp_Evaluate(groupId, 1, &evaluated);
    int32_t at = groupId;
    return Db_Read(at, g);
}

// An element that cannot be read gives -1, which matches no element type: the surface check then
// refuses it as unsupported, and PlotKind counts it among the others.
int32_t ElementType(int32_t id)
{
    ElementRecord e;
    int32_t at = id;
    return Db_Read(at, &e) ? e.elemType : -1;
}

// Reports a group that has passed, as a warning without a box. The checks call it as their last
// step, after which nothing can refuse the group.
void Accept(int32_t msg, int32_t groupId)
{
    Msg_Print(MSGF_WARNING, msg, Shell_EntityTypeName(DBT_GROUP), static_cast<long>(groupId));
}

// Plot-only elements of one kind: 1 line (type 10), 2 planar (type 32); 0 none, -1 both.
int32_t PlotKind(const std::vector<int32_t>& elements, bool* others)
{
    bool line = false, planar = false;
    *others = false;
    for (int32_t id : elements) {
        const int32_t t = ElementType(id);
        if (t == ELEM_PLOT_ONLY) line = true;
        else if (t == ELEM_PLOT_PLANAR) planar = true;
        else *others = true;
    }
    // Two line elements give 1, a line and a planar one give -1, and an empty list gives 0 with
    // others false. Callers refuse both "none" and "both" with the single test kind <= 0.
    return line && planar ? -1 : line ? 1 : planar ? 2 : 0;
}

}  // namespace

// One pass over the elements gathers what kinds occur, then the forbidden combinations are tested
// in turn; the first one found prints its message and ends the check. A group without elements
// passes. The rigid flag selects a message and leaves the sliding option alone, and planarPlot
// says that planar plot-only elements are in the group as well.
bool Abq_CheckSurfaceElements(const GroupRecord* g, bool rigid, bool master, bool planarPlot)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    const bool twoDModel = o->planarModel || o->axisymmetricModel;
    bool line = false, structural = false, continuum = false, linear = false, parabolic = false;
    bool twoD = false, axi = false, threeD = false;
    for (int32_t id : Abq_GroupMembers(*g, DBT_ELEMENT)) {
        const int32_t t = ElementType(id);
        switch (t) {
        case ELEM_ROD:
        case ELEM_BAR:
        case ELEM_TUBE:
        case ELEM_BEAM:
            line = true;
            // Line elements take the dimension of the model: two-dimensional in a planar or
            // axisymmetric one, otherwise three-dimensional. In the latter case a master surface
            // cannot be made of them, so the check stops at once.
            if (twoDModel) {
                twoD = true;
            } else if (master) {
                Msg_Print(BOX, MSG_LINE_MASTER);
                return false;
            } else {
                threeD = true;
            }
            break;
        case ELEM_MEMBRANE:
        case ELEM_PLATE:
        case ELEM_LAMINATE: linear = structural = threeD = true; break;
        case ELEM_MEMBRANE_PARABOLIC:
        case ELEM_PLATE_PARABOLIC:
        case ELEM_LAMINATE_PARABOLIC: parabolic = structural = threeD = true; break;
        case ELEM_PLANE_STRAIN: linear = continuum = twoD = true; break;
        case ELEM_PLANE_STRAIN_PARABOLIC: parabolic = continuum = twoD = true; break;
        case ELEM_AXISYMMETRIC: linear = continuum = axi = true; break;
        case ELEM_AXISYMMETRIC_PARABOLIC: parabolic = continuum = axi = true; break;
        case ELEM_SOLID: linear = continuum = threeD = true; break;
        case ELEM_SOLID_PARABOLIC: parabolic = continuum = threeD = true; break;
        // These types set no flag, so they can stand beside any other supported element without
        // causing a mix.
        case ELEM_LINK:
        case ELEM_PLOT_ONLY:
        case ELEM_PLOT_PLANAR: break;
        case ELEM_SLIDE_LINE:
        case ELEM_CONTACT_PAIR: Msg_Print(BOX, MSG_CONTACT_ELEMENTS); return false;
        default: Msg_Print(BOX, MSG_UNSUPPORTED); return false;
        }
    }
    // A side effect on the shared writer options: one 3D element in a contact surface turns small
    // sliding on, and nothing here turns it off again.
    if (!rigid && threeD) o->smallSliding = 1;
    if (linear && parabolic) {
        Msg_Print(BOX, MSG_GROUP_LINEAR_PARABOLIC);
        return false;
    }
    // At most one of the three dimensions may occur. Plane strain elements with solids set twoD
    // and threeD and are refused.
    if ((twoD && threeD) || (twoD && axi) || (axi && threeD)) {
        Msg_Print(BOX, MSG_MIXED_DIMENSIONS);
        return false;
    }
    if (structural && continuum) {
        Msg_Print(BOX, rigid ? MSG_RIGID_STRUCTURAL : MSG_CONTACT_STRUCTURAL);
        return false;
    }
    // This catches mixes that agree in dimension: a bar and a plate in a 3D slave surface are both
    // threeD and pass the tests above, but line and structural are set together.
    if (line && (structural || continuum)) {
        Msg_Print(BOX, MSG_LINE_MIXED);
        return false;
    }
    // Planar plot-only elements set no flag in the loop, so their clash with 2D or axisymmetric
    // elements has to be tested through the argument.
    if (planarPlot && (twoD || axi)) {
        Msg_Print(BOX, MSG_2D_3D);
        return false;
    }
    return true;
}

// Needs at least one curve and at least one node; elements and surfaces in the group are not
// looked at.
bool Abq_CheckCurveRigidSurface(int32_t groupId)
{
    GroupRecord g;
    if (!Regenerate(groupId, &g)) return false;
    if (Abq_GroupMembers(g, DBT_CURVE).empty()) {
        Msg_Print(BOX, MSG_CURVE_SURFACE);
        return false;
    }
    if (Abq_GroupMembers(g, DBT_NODE).empty()) {
        Msg_Print(BOX, MSG_NO_NODES);
        return false;
    }
    Accept(MSG_RIGID_SURFACE, groupId);
    return true;
}

// The older format wants plot-only elements of a single kind and exactly one node. The newer one
// wants at least one node and takes elements as optional, but those present must pass the surface
// check. The rule on curves and surfaces holds for both.
bool Abq_CheckRigidSurfaceGroup(int32_t groupId)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    GroupRecord g;
    if (!Regenerate(groupId, &g)) return false;
    const std::vector<int32_t> nodes = Abq_GroupMembers(g, DBT_NODE), elements = Abq_GroupMembers(g, DBT_ELEMENT);
    if (o->pre54Format) {
        bool others = false;
        const int32_t kind = PlotKind(elements, &others);
        if (others || kind <= 0) {
            Msg_Print(BOX, MSG_PLOT_ONLY_KIND);
            return false;
        }
        if (nodes.size() != 1) {
            Msg_Print(BOX, MSG_SINGLE_REFERENCE);
            return false;
        }
    } else {
        if (nodes.empty()) {
            Msg_Print(BOX, MSG_NO_NODES);
            return false;
        }
        // Only a notice: the check goes on, and the group can still be accepted.
        if (nodes.size() > 1 && !elements.empty()) Msg_Print(BOX, MSG_MULTIPLE_NODES);
        if (!elements.empty() && !Abq_CheckSurfaceElements(&g, true, false, false)) return false;
    }
    // Equal answers mean that both lists are empty or both are filled, and either is refused.
    // Three curves and no surface give false and true, which passes.
    if (Abq_GroupMembers(g, DBT_CURVE).empty() == Abq_GroupMembers(g, DBT_SURFACE).empty()) {
        Msg_Print(BOX, MSG_CURVES_OR_SURFACES);
        return false;
    }
    Accept(MSG_RIGID_SURFACE, groupId);
    return true;
}

bool Abq_CheckSlideLineGroup(int32_t groupId)
{
    GroupRecord g;
    if (!Regenerate(groupId, &g)) return false;
    const std::vector<int32_t> elements = Abq_GroupMembers(g, DBT_ELEMENT);
    if (elements.empty()) {
        Msg_Print(BOX, MSG_SLIDE_ELEMENTS);
        return false;
    }
    for (int32_t id : elements)
        if (ElementType(id) != ELEM_PLOT_ONLY) {
            Msg_Print(BOX, MSG_SLIDE_ELEMENTS);
            return false;
        }
    const std::vector<int32_t> properties = Abq_GroupMembers(g, DBT_PROPERTY);
    // Starts false without properties, so an empty list fails like a wrong type. One property that
    // is unreadable or not a gap is enough to clear it.
    bool gap = !properties.empty();
    for (int32_t id : properties) {
        PropertyRecord p;
        int32_t at = id;
        if (!Db_Read(at, &p) || p.propType != ELEM_GAP) gap = false;
    }
    if (!gap) {
        Msg_Print(BOX, MSG_SLIDE_GAP);
        return false;
    }
    if (Abq_GroupMembers(g, DBT_NODE).size() < 2) {
        Msg_Print(BOX, MSG_SLIDE_NODES);
        return false;
    }
    Accept(MSG_SLIDE_LINE, groupId);
    return true;
}

// Unlike the older rigid surface format, this accepts other elements beside the plot-only ones,
// but one kind of plot-only element must be there.
bool Abq_CheckRigidBodyGroup(int32_t groupId)
{
    GroupRecord g;
    if (!Regenerate(groupId, &g)) return false;
    const std::vector<int32_t> nodes = Abq_GroupMembers(g, DBT_NODE), elements = Abq_GroupMembers(g, DBT_ELEMENT);
    if (nodes.empty()) {
        Msg_Print(BOX, MSG_NO_NODES);
        return false;
    }
    bool others = false;
    const int32_t kind = PlotKind(elements, &others);
    if (kind <= 0) {
        Msg_Print(BOX, MSG_PLOT_ONLY_KIND);
        return false;
    }
    if (nodes.size() > 1 && others) Msg_Print(BOX, MSG_MULTIPLE_NODES);
    // The surface check runs only when there are other elements. With planar plot-only elements, a
    // plane strain element is refused; with line ones it passes.
    if (others && !Abq_CheckSurfaceElements(&g, true, false, kind == 2)) return false;
    Accept(MSG_RIGID_BODY, groupId);
    return true;
}

// A master surface needs elements, while a slave surface may consist of nodes alone. A group that
// passes prints no acceptance message, unlike in the other checks.
bool Abq_CheckContactSurfaceGroup(int32_t groupId, bool master)
{
    AbqWriteOptions* o = ActiveWriterOptions;
    GroupRecord g;
    if (!Regenerate(groupId, &g)) return false;
    const bool nodes = !Abq_GroupMembers(g, DBT_NODE).empty(), elements = !Abq_GroupMembers(g, DBT_ELEMENT).empty();
    if (master && !elements) {
        Msg_Print(BOX, MSG_NO_MASTER_ELEMENTS, static_cast<long>(groupId));
        return false;
    }
    if (!nodes && !elements) {
        Msg_Print(BOX, MSG_NEITHER, static_cast<long>(groupId));
        return false;
    }
    // Elements take precedence when both are present: the notice is printed and the check goes on
    // with the elements.
    if (nodes && elements) Msg_Print(BOX, MSG_NODES_IGNORED, static_cast<long>(groupId));
    if (!elements) {
        o->smallSliding = 1;  // a node-based slave surface
        return true;
    }
    return Abq_CheckSurfaceElements(&g, false, master, false);
}
