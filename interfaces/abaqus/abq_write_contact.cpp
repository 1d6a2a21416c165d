// Contact of the ABAQUS deck: the surfaces of contact segments, a *CONTACT PAIR per contact
// element, a *SURFACE INTERACTION with its *FRICTION per contact property, the pairs of groups
// chosen in the element dialog with their surfaces and interactions, and slide lines.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/property_record.h"
#include "core/util/deck_output.h"
#include "core/group_codes.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "interfaces/abaqus/abq_write_internal.h"
#include "loads/expansion/expand_contact.h"

namespace {

constexpr int32_t MSG_PLATES_SOLIDS = 11170;
constexpr int32_t MSG_PLATES_PLANE = 11171;
constexpr int32_t MSG_LINEAR_PARABOLIC = 11172;
constexpr int32_t MSG_PLATE_EDGES = 11173;
constexpr int32_t MSG_AXISYMMETRIC = 11174;
constexpr int32_t MSG_BEAMS = 11175;
constexpr int32_t SET_WRITTEN_GROUPS = 20;

const char* ContactReal(double v) { return Abq_Real(v); }
const char* R84(double v) { return Abq_RealW(v, 8, 4); }
bool Explicit() { return ActiveWriterOptions->explicitDeck != 0; }
bool TwoD() { return ActiveWriterOptions->planarModel || ActiveWriterOptions->axisymmetricModel; }

bool LineKind(int32_t t) { return t == 1 || t == 2 || t == 3 || t == 5; }
bool ShellKind(int32_t t) { return t == 13 || t == 14 || t == 17 || t == 18 || t == 21 || t == 22; }
// "G" and the group's label: the element or node set that the set writer gives every group.
std::string GroupSetName(int32_t group) { return std::string("G") + Abq_EntityName(DBT_GROUP, group, 2); }

// Data lines of a group's surface; false when no element of it gives a line.
bool SurfaceLines(const std::vector<int32_t>& elements, int32_t group, bool slave, bool* lineEndPending)
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    bool any = false;
    auto lineEnd = [&]() {
        if (*lineEndPending) {
            OutFile_Printf("\n");
            *lineEndPending = false;
        }
    };
    for (int32_t id : elements) {
        ElementRecord e;
        if (!Abq_ReadElement(id, &e)) continue;
        const int32_t t = e.elemType;
        if (Abq_ContinuumType(t)) {
            if (o->groupsAsSets) {
                if (slave && *lineEndPending && Abq_NoTriangles(elements)) OutFile_Printf(", TRIM=YES");
                lineEnd();
                OutFile_Printf("%s\n", GroupSetName(group).c_str());
                return true;
            }
            lineEnd();
            OutFile_Printf("%ld\n", static_cast<long>(id));
            any = true;
        } else if (LineKind(t)) {
            lineEnd();
            if (TwoD()) {
                if (o->groupsAsSets) {
                    OutFile_Printf("%s, SPOS\n", GroupSetName(group).c_str());
                    return true;
                }
                OutFile_Printf("%ld, SPOS\n", static_cast<long>(id));
            } else {
                OutFile_Printf("%ld, S1\n", static_cast<long>(id));
            }
            any = true;
        } else if (ShellKind(t)) {
            lineEnd();
            if (o->groupsAsSets && TwoD()) {
                OutFile_Printf("%s,SPOS\n", GroupSetName(group).c_str());
                return true;
            }
            OutFile_Printf("%ld,SPOS\n", static_cast<long>(id));
            any = true;
        }
    }
    return any;
}

void NodesTenToALine(const std::vector<int32_t>& nodes)
{
    int32_t onLine = 0;
    for (int32_t n : nodes) {
        OutFile_Printf(onLine == 0 ? "%ld" : ",%ld", static_cast<long>(n));
        if (++onLine == 10) {
            OutFile_Printf("\n");
            onLine = 0;
        }
    }
    if (onLine != 0) OutFile_Printf("\n");
}

}  // namespace

std::vector<int32_t> Abq_GroupMembers(const GroupRecord& g, int32_t entityType)
{
    std::vector<int32_t> ids;
    const int32_t set = g.listSet[Grp_TypeToCategory(entityType)];
    if (set <= 0) return ids;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, set, -1); !Id_IsNone(id); id = IdList_Next(DBT_GROUP_LIST, set, id))
        ids.push_back(id);
    return ids;
}

bool Abq_ReadGroup(int32_t id, GroupRecord* g)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, g);
}

bool Abq_ReadElement(int32_t id, ElementRecord* e)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, e);
}

bool Abq_ReadProperty(int32_t id, PropertyRecord* p)
{
    int32_t at = id;
    return id > 0 && Db_Read(at, p);
}

bool Abq_TriangularTopology(int32_t topo)
{
    return topo == TOPO_TRIA3 || topo == TOPO_TRIA6 || topo == TOPO_TETRA4 || topo == TOPO_WEDGE6 ||
           topo == TOPO_TETRA10 || topo == TOPO_WEDGE15;
}

bool Abq_NoTriangles(const std::vector<int32_t>& elements)
{
    for (int32_t id : elements) {
        ElementRecord e;
        if (Abq_ReadElement(id, &e) && Abq_TriangularTopology(e.topology)) return false;
    }
    return true;
}

bool Abq_ContinuumType(int32_t t) { return t == 19 || t == 20 || (t >= 23 && t <= 26); }

bool Abq_GroupRuleOrder(const GroupRecord& g, int32_t entityType, std::vector<int32_t>* ids)
{
    ids->clear();
    const int32_t rule = Grp_CategoryFirstRule(Grp_TypeToCategory(entityType));
    const int32_t set = rule >= 0 && rule < GROUP_RULES ? g.ruleSet[rule] : 0;
    constexpr int32_t ORDER = 1, SCRATCH = 2;
    Db_DeleteSet(DBT_ID_ORDER, ORDER);
    Db_DeleteSet(DBT_ID_ORDER, SCRATCH);
    bool ok = set > 0 && IdList_RangesToOrder(entityType, DBT_GROUP_RULE, set, ORDER, SCRATCH);
    if (ok)
        for (int32_t entry : Db_Ids(DBT_ID_ORDER, ORDER)) {
            IdOrderEntryRecord r;
            int32_t key = entry;
            if (Db_Read(key, &r, ORDER)) ids->push_back(r.entity);
        }
    Db_DeleteSet(DBT_ID_ORDER, ORDER);
    Db_DeleteSet(DBT_ID_ORDER, SCRATCH);
    return ok && !ids->empty();
}

void Abq_WriteContactPairOptions(const double* v, int32_t column)
{
    const bool ex = Explicit();
    auto sep = [&](int32_t limit) {
        if (column > limit) {
            OutFile_Printf(",\n ");
            column = 0;
        } else {
            OutFile_Printf(",");
        }
    };
    if (v[15] != 0) {
        OutFile_Printf(",SMALL SLIDING");
        column += 14;
    }
    if (v[16] != 0 && !ex) {
        OutFile_Printf(",HCRIT=%s", R84(v[16]));
        column += 15;
    }
    if (v[17] != 0 && !ex) {
        sep(55);
        OutFile_Printf("EXTENSION ZONE=%s", R84(v[17]));
        column += 24;
    }
    if (v[18] != 0 && !ex) {
        sep(60);
        OutFile_Printf("SMOOTH=%s", R84(v[18]));
        column += 16;
    }
    if (v[20] != 0 && ex) {
        sep(64);
        OutFile_Printf("WEIGHT=%s", R84(v[20]));
        column += 15;
    }
    if (v[19] != 0 && !(v[15] != 0 && ex)) {
        sep(58);
        OutFile_Printf("TIED,ADJUST=%s", R84(v[26]));
        column += 20;
    } else if (v[26] != 0) {
        sep(60);
        OutFile_Printf("ADJUST=%s", R84(v[26]));
        column += 20;
    }
    if (v[19] == 0 && v[15] == 0 && v[22] != 0 && !ex) {
        OutFile_Printf(column > 55 ? ",\n" : ",");
        OutFile_Printf("SLIDE DISTANCE=%s", R84(v[22]));
    }
}

void Abq_WriteContactFriction(const double* v, bool alwaysAnisotropic)
{
    const bool ex = Explicit();
    const int32_t type = static_cast<int32_t>(std::lround(v[23]));
    const bool coefficients = !(type == 3 && !ex);
    if (!(v[0] != 0 || v[1] != 0 || !coefficients)) return;
    OutFile_Printf("*FRICTION");
    if (!ex) {
        switch (type) {
        case 1: OutFile_Printf(", ELASTIC SLIP = %s", R84(v[24])); break;
        case 2: OutFile_Printf(", LAGRANGE"); break;
        case 3: OutFile_Printf(", ROUGH"); break;
        case 4: OutFile_Printf(", SLIP TOLERANCE = %s", R84(v[24])); break;
        default: break;
        }
    }
    if (v[25] != 0) OutFile_Printf(", TAUMAX = %s", ContactReal(v[25]));
    int32_t form = 0;  // 1 exponential decay, 2 anisotropic
    if (v[2] != 0 && v[25] == 0 && coefficients) {
        OutFile_Printf(", EXPONENTIAL DECAY");
        form = 1;
    } else if (v[1] != 0 && std::fabs(v[0] - v[1]) > 1e-8 && coefficients && (!ex || alwaysAnisotropic)) {
        OutFile_Printf(", ANISOTROPIC");
        form = 2;
    }
    OutFile_Printf("\n");
    if (!coefficients) return;
    OutFile_Printf("%10s", ContactReal(v[0]));
    if (form == 2) OutFile_Printf(",%10s\n", ContactReal(v[1]));
    else if (form == 1) OutFile_Printf(",%10s,%10s\n", ContactReal(v[2]), ContactReal(v[3]));
    else OutFile_Printf("\n");
}

void Abq_WriteGapFriction(const double* v)
{
    if (v[10] != 0) OutFile_Printf("%10s\n", ContactReal(v[10]));
    else OutFile_Printf("\n");
    if (v[4] != 0 && v[5] != 0)
        OutFile_Printf("*FRICTION, ANISOTROPIC\n%10s,%10s\n", ContactReal(v[4]), ContactReal(v[5]));
    else if (v[4] != 0) OutFile_Printf("*FRICTION\n%10s\n", ContactReal(v[4]));
    else if (v[5] != 0) OutFile_Printf("*FRICTION\n%10s\n", ContactReal(v[5]));
}

void Abq_WriteContactSegments()
{
    for (int32_t id : Db_Ids(DBT_CONTACT_SEGMENT)) {
        Db_DeleteSet(DBT_ID_BITS, ABQ_SET_SCRATCH);
        ContactSegmentRecord s;
        int32_t at = id;
        if (!Db_Read(at, &s)) continue;
        if (s.outputType == 7) {
            std::set<int32_t> nodes;
            Expand_ContactSegmentNodes(id, &nodes);
            for (int32_t n : nodes) IdList_Add(DBT_ID_BITS, ABQ_SET_SCRATCH, n);
            char title[27];
            std::memcpy(title, s.title, 26);
            title[26] = '\0';
            Abq_WriteIdSet(DBT_ID_BITS, DBT_CONTACT_SEGMENT, title, id, nullptr, "CONTACT NODE SET", "NAME",
                           ABQ_SET_SCRATCH);
        } else if (s.outputType == 8 || s.outputType == 11) {
            ExpandFaceMasks masks;
            ContactElementClasses c{};
            if (s.outputType == 8) {
                Expand_CopyContactEntries(id, &masks);
            } else {
                std::set<int32_t> ids;
                Expand_ContactSegmentIds(id, &ids, true);
                for (int32_t e : ids) masks[e] = {};
            }
            Expand_ClassifyContactElements(masks, &c);
            const long seg = id;
            const uint32_t flags = MSGF_ERROR | MSGF_BOX;
            if (c.planar && c.solid) Msg_Print(flags, MSG_PLATES_SOLIDS, seg);
            if (c.planar && c.planeStrain) Msg_Print(flags, MSG_PLATES_PLANE, seg);
            if (c.linear && c.parabolic) Msg_Print(flags, MSG_LINEAR_PARABOLIC, seg);
            if (c.edgesUsed) Msg_Print(flags, MSG_PLATE_EDGES, seg);
            if (c.axisymmetric && (c.planar || c.solid || c.other || c.planeStrain))
                Msg_Print(flags, MSG_AXISYMMETRIC, seg);
            if (c.other && (c.planar || c.solid || c.axisymmetric || c.planeStrain)) Msg_Print(flags, MSG_BEAMS, seg);
            Abq_WriteContactSegmentSurface(ABQ_SET_SCRATCH, id);
        }
        Db_DeleteSet(DBT_ID_BITS, ABQ_SET_SCRATCH);
    }
}

void Abq_WriteContactElementPairs()
{
    for (int32_t id = IdList_Next(DBT_ID_BITS, ABQ_SET_CONTACT_ELEMS, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, ABQ_SET_CONTACT_ELEMS, id)) {
        ElementRecord e;
        if (!Abq_ReadElement(id, &e)) continue;
        OutFile_Printf("*CONTACT PAIR, INTERACTION = CP%ld", static_cast<long>(e.property));
        PropertyRecord p;
        if (Abq_ReadProperty(e.property, &p)) Abq_WriteContactPairOptions(p.value, 40);
        const int32_t master = e.masterSegment != 0 ? e.masterSegment : e.slaveSegment;
        OutFile_Printf("\nCS%ld, CS%ld\n", static_cast<long>(e.slaveSegment), static_cast<long>(master));
    }
}

void Abq_WriteSurfaceInteractions()
{
    const bool ex = Explicit();
    for (int32_t id = IdList_Next(DBT_ID_BITS, ABQ_SET_CONTACT_PROPS, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_ID_BITS, ABQ_SET_CONTACT_PROPS, id)) {
        OutFile_Printf("*SURFACE INTERACTION, NAME = CP%ld\n", static_cast<long>(id));
        PropertyRecord p;
        if (!Abq_ReadProperty(id, &p)) {
            if (!ex) OutFile_Printf("\n");
            continue;
        }
        if (!ex) {
            if (p.value[21] > 0) OutFile_Printf("%10s\n", ContactReal(p.value[21]));
            else OutFile_Printf("\n");
        }
        Abq_WriteContactFriction(p.value, false);
    }
}

void Abq_WriteGroupContactPairs()
{
    for (int32_t pair : Db_Ids(DBT_ID_ORDER, ABQ_ORDER_CONTACT_PAIRS)) {
        IdOrderRecord r;
        int32_t at = pair;
        if (!Db_Read(at, &r, ABQ_ORDER_CONTACT_PAIRS)) continue;
        const int32_t m = r.entry, s = r.present, prop = r.zero[0];
        GroupRecord g;
        // A group deleted after the dialog leaves nothing to pair: the pair is reported and left out.
        if (!Abq_ReadGroup(m, &g) || !Abq_ReadGroup(s, &g)) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_PAIR_GROUP_MISSING, static_cast<long>(pair));
            continue;
        }
        if (!IdList_Contains(DBT_ID_BITS, SET_WRITTEN_GROUPS, m)) {
            IdList_Add(DBT_ID_BITS, SET_WRITTEN_GROUPS, m);
            OutFile_Printf("*SURFACE DEFINITION, NAME=CP%s\n", Abq_EntityName(DBT_GROUP, m, 0));
            bool pending = false;
            if (Abq_ReadGroup(m, &g)) SurfaceLines(Abq_GroupMembers(g, DBT_ELEMENT), m, false, &pending);
        }
        if (!IdList_Contains(DBT_ID_BITS, SET_WRITTEN_GROUPS, s) && Abq_ReadGroup(s, &g)) {
            IdList_Add(DBT_ID_BITS, SET_WRITTEN_GROUPS, s);
            const std::vector<int32_t> elements = Abq_GroupMembers(g, DBT_ELEMENT);
            if (!elements.empty()) {
                // The surface line is written only once a data line is sure to follow it.
                std::vector<int32_t> usable;
                for (int32_t id : elements) {
                    ElementRecord e;
                    if (Abq_ReadElement(id, &e) &&
                        (Abq_ContinuumType(e.elemType) || LineKind(e.elemType) || ShellKind(e.elemType)))
                        usable.push_back(id);
                }
                if (usable.empty()) {
                    Msg_Print(MSGF_ERROR, ABQ_MSG_NO_SURFACE_LINE, static_cast<long>(s), static_cast<long>(pair));
                    continue;
                } else {
                    OutFile_Printf("*SURFACE DEFINITION, NAME=CP%s", Abq_EntityName(DBT_GROUP, s, 0));
                    bool pending = true;
                    SurfaceLines(elements, s, true, &pending);
                    if (pending) OutFile_Printf("\n");
                }
            }
            if (elements.empty()) {
                OutFile_Printf("*CONTACT NODE SET, NAME=CP%s\n", Abq_EntityName(DBT_GROUP, s, 0));
                const std::vector<int32_t> nodes = Abq_GroupMembers(g, DBT_NODE);
                if (ActiveWriterOptions->groupsAsSets && !nodes.empty())
                    OutFile_Printf("%s\n", GroupSetName(s).c_str());
                else if (!ActiveWriterOptions->groupsAsSets) NodesTenToALine(nodes);
            }
        }
        OutFile_Printf("*CONTACT PAIR, INTERACTION=CP%s", Abq_EntityName(DBT_GROUP, pair, 0));
        if (IdList_Contains(DBT_ID_BITS, ABQ_SET_SMALL_SLIDING_PAIRS, pair)) OutFile_Printf(", SMALL SLIDING");
        OutFile_Printf("\nCP%s, ", Abq_EntityName(DBT_GROUP, s, 0));
        OutFile_Printf("CP%s\n", Abq_EntityName(DBT_GROUP, m, 1));
        OutFile_Printf("*SURFACE INTERACTION, NAME=CP%s\n", Abq_EntityName(DBT_GROUP, pair, 0));
        PropertyRecord p;
        if (!Abq_ReadProperty(prop, &p) || p.propType != 9) OutFile_Printf("\n");
        else Abq_WriteGapFriction(p.value);
    }
    Db_DeleteSet(DBT_ID_ORDER, ABQ_ORDER_CONTACT_PAIRS);
}

void Abq_WriteSlideLines()
{
    const AbqWriteOptions* o = ActiveWriterOptions;
    const char* name = o->planarModel ? "ISL21" : o->axisymmetricModel ? "ISL21A" : "ISL31";
    int32_t n = 1;
    for (int32_t gid = IdList_Next(DBT_ID_BITS, ABQ_SET_SLIDE_LINE_GROUPS, -1); !Id_IsNone(gid);
         gid = IdList_Next(DBT_ID_BITS, ABQ_SET_SLIDE_LINE_GROUPS, gid)) {
        GroupRecord g;
        if (!Abq_ReadGroup(gid, &g)) continue;
        const std::string label = Abq_EntityName(0, n, 0);
        std::vector<int32_t> elements, nodes;
        const bool haveElements = Abq_GroupRuleOrder(g, DBT_ELEMENT, &elements);
        if (haveElements) {
            OutFile_Printf("*ELEMENT, TYPE=%s, ELSET=SL_%s\n", name, label.c_str());
            for (int32_t id : elements) {
                ElementRecord e;
                if (Abq_ReadElement(id, &e) && e.topology == TOPO_LINE2)
                    OutFile_Printf("%7ld,%7ld,%7ld\n", static_cast<long>(id), static_cast<long>(e.node[0]),
                                   static_cast<long>(e.node[1]));
            }
        }
        if (Abq_GroupRuleOrder(g, DBT_NODE, &nodes)) {
            OutFile_Printf("*SLIDE LINE, ELSET=SL_%s, TYPE=LINEAR\n", label.c_str());
            NodesTenToALine(nodes);
        }
        for (int32_t pid : Abq_GroupMembers(g, DBT_PROPERTY)) {
            PropertyRecord p;
            if (!Abq_ReadProperty(pid, &p) || p.propType != 9) continue;
            OutFile_Printf("*INTERFACE, ELSET=SL_%s\n", label.c_str());
            OutFile_Printf("%10s,%10s,%10s,%10s\n", ContactReal(p.value[10]), ContactReal(p.value[7]),
                           ContactReal(p.value[8]), ContactReal(p.value[9]));
            if (p.value[4] != 0) OutFile_Printf("*FRICTION\n%10s\n", ContactReal(p.value[4]));
            break;
        }
        ++n;
    }
}
