// Contact surfaces of a deck: *RIGID BODY (kept for the rigid-body fix-up), *RIGID SURFACE (an
// analytical surface made into points, lines and arcs collected in a group) and *SURFACE
// DEFINITION / *CONTACT NODE SET (contact segments listing nodes, element faces or properties).
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/point_record.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

// Turns surface keywords into database records in two passes: pass 0 registers names, a later pass
// finds each name's ID and reads the data lines. A rigid surface passes through StartRigid,
// ReadProfile and WriteRigidGroup, which share one RigidWork. Contact surfaces write a segment
// header first and then append entries line by line. State common to all readers sits in the
// AbqInputReader: the next free IDs, goOn, which is cleared when a needed record cannot be stored,
// and linePending for a keyword line already fetched. Both surface readers loop over consecutive
// keywords of their own family and leave any other keyword to the caller.
constexpr double ABQ_SURFACE_PI = 3.14159265358979323846;
constexpr int32_t LIST_CSYS = 0, LIST_CURVES = 2, LIST_NODES = 7;
constexpr int32_t RULE_CSYS = 0, RULE_CURVES = 6, RULE_NODES = 17;

// Seeks downward from ID_MAX, so the first hit is the highest ID in the set. An empty set gives 0,
// which lets callers add 1 in either case: highest 40 gives 41, none gives 1.
int32_t LastUsedSurfaceId(int32_t type, int32_t set)
{
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    return Id_IsNone(id) ? 0 : id;
}

// A point of the rigid surface at the next point ID; 0 (goOn cleared) when it cannot be written.
int32_t StorePoint(const double p[3])
{
    AbqInputReader* r = Abq_Reader();
    PointRecord pt;
    Ent_InitRecord(DBT_POINT, &pt);
    pt.x = p[0];
    pt.y = p[1];
    pt.z = p[2];
    // A counter still below the valid range is raised to ID_MIN before use.
    const int32_t id = r->nextPointId < ID_MIN ? ID_MIN : r->nextPointId;
    if (Id_IsNone(id) || !Ent_StorePoint(id, &pt, false, false)) {
        r->goOn = 0;
        return 0;
    }
    // The counter moves on only after a successful store, so a failed one uses up no ID.
    r->nextPointId = id + 1;
    return id;
}

// Stores a curve at the next curve ID and returns 0 on failure. Unlike StorePoint it leaves goOn
// alone, so reading continues and the caller merely keeps the curve out of the group. Slots of
// points that the kind does not need are passed as 0.
int32_t StoreCurve(int32_t kind, const int32_t points[5])
{
    AbqInputReader* r = Abq_Reader();
    CurveRecord c;
    Ent_InitCurve(&c, kind, points[0], points[1], points[2], points[3], points[4]);
    const int32_t id = r->nextCurveId < ID_MIN ? ID_MIN : r->nextCurveId;
    if (Id_IsNone(id) || !Ent_StoreCurve(id, &c, nullptr, false)) return 0;  // a failed curve is passed over
    r->nextCurveId = id + 1;
    return id;
}

// Angle in radians of p about c in the xy plane, from -pi/2 up to 3pi/2. The arcsine covers only
// the right half, so points left of the centre are mirrored: about the origin, (-1,0) gives pi - 0
// = pi, while (0,-1) stays at -pi/2.
double AngleAbout(const double c[3], const double p[3], double radius)
{
    double s = (p[1] - c[1]) / radius;
    // Rounding can push the ratio just past 1 or -1, where asin would return NaN.
    if (s > 1.0) s = 1.0;
    if (s < -1.0) s = -1.0;
    double a = std::asin(s);
    if (p[0] - c[0] < 0.0) a = ABQ_SURFACE_PI - a;
    return a;
}

// Profile point in global coordinates (through the cylinder's system when there is one).
void ToGlobal(int32_t csys, double x, double y, double out[3])
{
    out[0] = x;
    out[1] = y;
    out[2] = 0.0;
    // With csys 0 the profile already lies in the global xy plane and the point passes through
    // unchanged.
    if (csys > 0) Csys_PointToGlobal(csys, &out[0], &out[1], &out[2]);
}

// What one rigid surface carries between its three steps. The ID registered for the name is also
// the key of the group record, and csys stays 0 unless the surface is a cylinder. The group is
// changed in memory here and written only by WriteRigidGroup.
struct RigidWork {
    int32_t group = -1;
    std::string name;
    GroupRecord g;
    int32_t csys = 0;
};

// Reads the keyword's parameters, prepares the group and, for a cylinder, also consumes two data
// lines and stores a coordinate system. On false nothing more of the surface is read. ReadProfile
// relies on the curve list set allotted here.
bool StartRigid(RigidWork* w)
{
    AbqInputReader* r = Abq_Reader();
    bool cylinder = false;
    int32_t refNode = 0;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "NA")) {
            w->name = Abq_ParamValue(f);
            w->group = Abq_FindName(ABQ_NAMES_RIGID_SURFACE, w->name.c_str());
        } else if (Abq_ParamIs(f, "TYP")) {
            // Only the first letter of the type counts. C asks for a coordinate system, R and U
            // are refused, and anything else is read as a plain profile in global coordinates.
            const char v = Abq_ParamValue(f)[0];
            if (v == 'C') cylinder = true;
            if (v == 'R' || v == 'U') {
                Msg_Print(MSGF_ERROR, ABQ_MSG_RIGID_TYPE);
                return false;
            }
        } else if (Abq_ParamIs(f, "REF")) {
            char text[FLD_FIELD_CHARS];
            std::snprintf(text, sizeof text, "%s", Abq_ParamValue(f));
            Fld_ParseInt(text, 0, &refNode);
        }
    }
    if (w->group < 1) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, "Rigid Surface", "Contact");
        return false;
    }
    int32_t key = w->group;
    // A group already in the database is extended, not replaced: the sets it has are kept below
    // and only missing ones are allotted.
    if (!Db_Read(key, &w->g)) Ent_InitRecord(DBT_GROUP, &w->g);
    GroupRecord& g = w->g;
    if (g.listSet[LIST_NODES] <= 0) g.listSet[LIST_NODES] = Abq_FreeGroupSet(DBT_GROUP_LIST);
    if (g.listSet[LIST_CURVES] <= 0) g.listSet[LIST_CURVES] = Abq_FreeGroupSet(DBT_GROUP_LIST);
    if (g.ruleSet[RULE_NODES] <= 0) g.ruleSet[RULE_NODES] = Abq_FreeGroupSet(DBT_GROUP_RULE);
    if (g.ruleSet[RULE_CURVES] <= 0) g.ruleSet[RULE_CURVES] = Abq_FreeGroupSet(DBT_GROUP_RULE);
    if (refNode > 0) {
        // The reference node joins the group's node list, and the rules are rebuilt from that list
        // at once because no later step touches the nodes.
        IdList_Add(DBT_GROUP_LIST, g.listSet[LIST_NODES], refNode);
        Abq_ListToRules(DBT_GROUP_LIST, g.listSet[LIST_NODES], g.ruleSet[RULE_NODES]);
    }
    std::snprintf(g.title, sizeof g.title, "Rigid Surface %.8s", w->name.c_str());
    w->csys = 0;
    if (!cylinder) return true;
    // The cylinder's system from three points on two lines.
    double p[9] = {};
    if (Abq_NextDataLine() <= 0) return false;
    Abq_DataColumns({10, 10, 10, 10, 10, 10});
    // The first line holds two points as six reals and the second line the third point, filling
    // p[0] to p[8] in order. Blank fields count as 0.
    for (int32_t k = 0; k < 6; ++k) p[k] = Abq_FieldReal(k, 0.0);
    if (Abq_NextDataLine() <= 0) return false;
    Abq_DataColumns({10, 10, 10});
    for (int32_t k = 0; k < 3; ++k) p[6 + k] = Abq_FieldReal(k, 0.0);
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    Abq_DefineCsys(3, p, &c);
    int32_t id = r->nextCsysId;
    if (Id_IsNone(id) || !Db_Write(id, &c)) {
        r->goOn = 0;
        return false;
    }
    r->nextCsysId = id + 1;
    ++r->csysCount;
    w->csys = id;
    // These sets are allotted only for a cylinder, which is why WriteRigidGroup tests the list set
    // before making rules from it.
    if (g.listSet[LIST_CSYS] <= 0) g.listSet[LIST_CSYS] = Abq_FreeGroupSet(DBT_GROUP_LIST);
    if (g.ruleSet[RULE_CSYS] <= 0) g.ruleSet[RULE_CSYS] = Abq_FreeGroupSet(DBT_GROUP_RULE);
    IdList_Add(DBT_GROUP_LIST, g.listSet[LIST_CSYS], id);
    return true;
}

// Runs after the profile is read, since the rules are derived from the finished curve list. The
// record is written last so that it holds the set numbers chosen in StartRigid.
void WriteRigidGroup(RigidWork* w)
{
    GroupRecord& g = w->g;
    Abq_ListToRules(DBT_GROUP_LIST, g.listSet[LIST_CURVES], g.ruleSet[RULE_CURVES]);
    if (g.listSet[LIST_CSYS] > 0) Abq_ListToRules(DBT_GROUP_LIST, g.listSet[LIST_CSYS], g.ruleSet[RULE_CSYS]);
    int32_t key = w->group;
    Db_Write(key, &g);
}

// The profile lines after START: 1 at a keyword line (pending), -1 at the end, 0 refused.
int32_t ReadProfile(RigidWork* w)
{
    AbqInputReader* r = Abq_Reader();
    int32_t got = Abq_NextDataLine();
    // Abq_NextDataLine is positive for a data line, 0 at a keyword and negative at the end. A
    // surface without profile lines therefore still gets its group written.
    if (got <= 0) return got < 0 ? -1 : 1;
    Abq_DataColumns({10, 10, 10});
    if (!Abq_ParamIs(Abq_Field(0), "ST")) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_RIGID_FORMAT, 1L * w->group);
        return 0;
    }
    double prev[3];
    // prev and prevId carry the end of the last accepted segment in global coordinates, so
    // neighbouring curves share one point record instead of two coincident ones.
    ToGlobal(w->csys, Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0), prev);
    int32_t prevId = StorePoint(prev);
    if (prevId == 0) return 0;
    while (r->goOn && (got = Abq_NextDataLine()) > 0) {
        Abq_DataColumns({10, 10, 10, 10, 10});
        const bool line = Abq_ParamIs(Abq_Field(0), "LI");
        const bool arc = Abq_ParamIs(Abq_Field(0), "CI");
        if (!line && !arc) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_RIGID_CURVE, 1L * w->group);
            // A skipped line leaves prev as it was, so the next segment starts from the last good
            // point. After START at (0,0) and one unknown line, a line to (2,0) runs from (0,0).
            continue;
        }
        double end[3], centre[3];
        ToGlobal(w->csys, Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0), end);
        ToGlobal(w->csys, Abq_FieldReal(3, 0.0), Abq_FieldReal(4, 0.0), centre);
        const double dx = end[0] - prev[0], dy = end[1] - prev[1], dz = end[2] - prev[2];
        // The chord is tested for arcs too, so an arc that ends at its own start, a full circle,
        // is passed over as well.
        const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
        double radius = 0.0;
        if (arc) {
            const double cx = prev[0] - centre[0], cy = prev[1] - centre[1], cz = prev[2] - centre[2];
            radius = std::sqrt(cx * cx + cy * cy + cz * cz);
        }
        if (chord < 1e-15 || (arc && radius < 1e-15)) {
            // A segment of no length or an arc about its own start point is no curve.
            Msg_Print(MSGF_ERROR, ABQ_MSG_RIGID_DEGENERATE, 1L * w->group);
            continue;
        }
        const int32_t endId = StorePoint(end);
        if (endId == 0) return 0;
        int32_t points[5] = {0, 0, 0, 0, 0};
        int32_t kind = CURVE_LINE;
        if (line) {
            points[0] = prevId;
            points[1] = endId;
        } else {
            kind = CURVE_ARC;
            const int32_t centreId = StorePoint(centre);
            if (centreId == 0) return 0;
            // The construction point halfway along the arc, counter-clockwise from start to end in
            // the profile plane.
            double lp[3] = {Abq_FieldReal(3, 0.0), Abq_FieldReal(4, 0.0), 0.0};
            double ls[3] = {0, 0, 0}, le[3] = {Abq_FieldReal(1, 0.0), Abq_FieldReal(2, 0.0), 0.0};
            if (w->csys > 0) {
                // The start point back in the profile's plane: its radius and angle are kept there.
                std::memcpy(ls, prev, sizeof ls);
                // The angles below are measured in the profile plane. End and centre come straight
                // from the fields, but the start is kept only in global coordinates and has to be
                // turned back.
                Csys_PointFromGlobal(w->csys, &ls[0], &ls[1], &ls[2]);
            } else {
                std::memcpy(ls, prev, sizeof ls);
            }
            const double rr = std::hypot(ls[0] - lp[0], ls[1] - lp[1]);
            double a0 = AngleAbout(lp, ls, rr), a1 = AngleAbout(lp, le, std::hypot(le[0] - lp[0], le[1] - lp[1]));
            // The sweep is brought into the range above 0 up to 2pi. About the origin, start
            // (-1,0) and end (0,-1) give a0 = pi and a1 = -pi/2, so d = -3pi/2 becomes pi/2, am =
            // 5pi/4, and the middle point is about (-0.707,-0.707).
            double d = a1 - a0;
            while (d <= 0.0) d += 2.0 * ABQ_SURFACE_PI;
            while (d > 2.0 * ABQ_SURFACE_PI) d -= 2.0 * ABQ_SURFACE_PI;
            const double am = a0 + 0.5 * d;
            double mid[3];
            ToGlobal(w->csys, lp[0] + rr * std::cos(am), lp[1] + rr * std::sin(am), mid);
            const int32_t midId = StorePoint(mid);
            if (midId == 0) return 0;
            // An arc lists centre, start, middle, end, which is not the order of storing. With the
            // start at point 1, the end is stored as 2, the centre as 3 and the middle as 4,
            // giving 3, 1, 4, 2, 0.
            points[0] = centreId;
            points[1] = prevId;
            points[2] = midId;
            points[3] = endId;
        }
        const int32_t curve = StoreCurve(kind, points);
        // Even when the curve was not stored, the path moves on to the end point, so later
        // segments keep their places.
        if (curve > 0) IdList_Add(DBT_GROUP_LIST, w->g.listSet[LIST_CURVES], curve);
        std::memcpy(prev, end, sizeof prev);
        prevId = endId;
    }
    return got < 0 ? -1 : 1;
}

// Entries are appended: the highest key in the segment is looked up on each call, so lines read
// later, or a segment that already had entries, never overwrite earlier ones.
int32_t NextEntry(int32_t segment) { return LastUsedSurfaceId(DBT_CONTACT_ENTRY, segment) + 1; }

// Writes one entry straight to the database. The callers pass type 7 with a node, 8 with an
// element and its face, and 11 with a property.
void AddEntry(int32_t segment, int32_t type, int32_t id, int32_t face)
{
    ContactSegmentEntry e{};
    e.entityType = type;
    e.entity = id;
    e.side = face;
    int32_t key = NextEntry(segment);
    Db_Write(key, &e, segment);
}

// A range test, so it depends on the order of the topology constants: whatever lies between
// TOPO_TRIA3 and TOPO_QUAD8 counts as planar.
bool PlanarSurface(const ElementRecord& e) { return e.topology >= TOPO_TRIA3 && e.topology <= TOPO_QUAD8; }

// A surface data line of *SURFACE DEFINITION.
void SurfaceLine(int32_t segment, ContactSegmentRecord* s, int32_t modelLevel)
{
    AbqInputReader* r = Abq_Reader();
    const char* label = Abq_Field(1);
    std::vector<int32_t> elements;
    int32_t id = 0;
    // The first field is an element number or a name. A name without an S label is tried as a
    // property first, because one property entry can stand for all its elements; with a face label
    // the elements must be listed singly.
    if (Abq_FieldIsInt(0, &id)) {
        elements.push_back(id);
    } else if (std::strchr(label, 'S') == nullptr) {
        const int32_t property = Abq_FindName(ABQ_NAMES_SECTION_ELSET, Abq_Field(0));
        if (property > 0) {
            AddEntry(segment, 11, property, 0);
            // The header was written with the keyword's kind before the data lines, so it is
            // written again with the new type.
            s->outputType = 11;
            int32_t key = segment;
            Db_Write(key, s);
            return;
        }
        if (!Abq_SetMembers(ABQ_NAMES_ELSET, Abq_Field(0), &elements)) return;
    } else if (!Abq_SetMembers(ABQ_NAMES_ELSET, Abq_Field(0), &elements)) {
        return;
    }
    for (const int32_t el : elements) {
        ElementRecord e;
        // Elements that cannot be read from the model get no entry.
        if (!Abq_ReadElementRecord(el, &e)) continue;
        if (std::strchr(label, 'S') != nullptr) {
            int32_t face = 1;
            if (std::strchr(label, 'P')) face = 1;
            else if (std::strchr(label, 'N')) face = 2;
            else {
                // The number after S is the face, and a bare S or a number below 1 gives face 1.
                // On planar elements 1 and 2 are the sides chosen by P and N, so edges follow
                // them: S1 becomes 3 and S2 becomes 4, while S2 on a solid stays 2.
                const char* d = std::strchr(label, 'S') + 1;
                face = *d ? std::atoi(d) : 1;
                if (face < 1) face = 1;
                if (PlanarSurface(e)) face += 2;
            }
            AddEntry(segment, 8, el, face);
            continue;
        }
        // Without a face label the element type decides. For plane and axisymmetric elements and
        // for solids the line does not say which edge or face is meant, so the segment is noted in
        // edgeSurfaces or faceSurfaces and the matching pending flag is set.
        switch (e.elemType) {
        case ELEM_PLANE_STRAIN:
        case ELEM_PLANE_STRAIN_PARABOLIC:
        case ELEM_AXISYMMETRIC:
        case ELEM_AXISYMMETRIC_PARABOLIC:
            AddEntry(segment, 8, el, 7);
            r->edgeSurfacesPending = 1;
            r->edgeSurfaces.insert(segment);
            break;
        case ELEM_SOLID:
        case ELEM_SOLID_PARABOLIC:
            AddEntry(segment, 8, el, 0);
            r->faceSurfacesPending = 1;
            r->faceSurfaces.insert(segment);
            break;
        default:
            AddEntry(segment, 8, el, 1);
            // At modelLevel 0 both sides are entered, so three such elements give six entries; at
            // other levels only side 1 is.
            if (modelLevel == 0) AddEntry(segment, 8, el, 2);
            break;
        }
    }
}

// Appends nodes from one data line, which holds a generated range, a row of node numbers or the
// name of a node set.
void NodeSetLine(int32_t segment, bool generate)
{
    if (generate) {
        const int32_t from = Abq_FieldInt(0, 0), to = Abq_FieldInt(1, 0);
        int32_t step = Abq_FieldInt(2, 1);
        // The step is used as a divisor below, so zero must not reach it. From 10 to 30 by 5 in a
        // model with nodes 12, 15 and 30 enters 15 and 30.
        if (step < 1) step = 1;
        // Only nodes of the model are entered: a wide range costs no more than the model's nodes.
        for (int32_t n = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, from < ID_MIN ? ID_MIN : from, 1);
             !Id_IsNone(n) && n <= to; n = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, n, 1))
            if ((static_cast<int64_t>(n) - from) % step == 0) AddEntry(segment, 7, n, 0);
        return;
    }
    int32_t id = 0;
    // An integer in the first field makes the whole row node numbers, with blank fields read as 0
    // and dropped. Otherwise only the first field is used, as a set name.
    if (Abq_FieldIsInt(0, &id)) {
        for (int32_t k = 0; k < Abq_FieldCount(); ++k) {
            const int32_t n = Abq_FieldInt(k, 0);
            if (n > 0) AddEntry(segment, 7, n, 0);
        }
        return;
    }
    std::vector<int32_t> nodes;
    if (Abq_SetMembers(ABQ_NAMES_NSET, Abq_Field(0), &nodes))
        for (const int32_t n : nodes) AddEntry(segment, 7, n, 0);
}

}  // namespace

// Looks the ELSET name up among the properties first (kind 1) and then among the element sets
// (kind 2), so a name known as both is taken as a property. Without a known name or a positive
// reference node, nothing is recorded.
bool Abq_ReadRigidBody()
{
    AbqInputReader* r = Abq_Reader();
    int32_t kind = 0, id = 0, refNode = 0;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "ELS")) {
            const char* name = Abq_ParamValue(f);
            id = Abq_FindName(ABQ_NAMES_SECTION_ELSET, name);
            kind = 1;
            if (id < 1) {
                id = Abq_FindName(ABQ_NAMES_ELSET, name);
                kind = 2;
            }
        } else if (Abq_ParamIs(f, "REF")) {
            char text[FLD_FIELD_CHARS];
            std::snprintf(text, sizeof text, "%s", Abq_ParamValue(f));
            Fld_ParseInt(text, 0, &refNode);
        }
    }
    if (id < 1 || refNode < 1) {
        Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, "Rigid Body", "Rigid Body");
        return false;
    }
    r->rigidBodies.push_back({kind, id, refNode});
    ++r->rigidBodyCount;
    return true;
}

// Pass 0 must come first: it registers the names StartRigid looks up and sets the point and curve
// counters.
bool Abq_ReadRigidSurface(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "NA"))
                Abq_RegisterName(ABQ_NAMES_RIGID_SURFACE, Abq_ParamValue(Abq_Field(i)));
        // Set only while the counter is 0, so a second *RIGID SURFACE does not restart the
        // numbering.
        if (r->nextPointId == 0) r->nextPointId = LastUsedSurfaceId(DBT_POINT, SET_MAIN) + 1;
        if (r->nextCurveId == 0) r->nextCurveId = LastUsedSurfaceId(DBT_CURVE, SET_MAIN) + 1;
        return true;
    }
    for (;;) {
        RigidWork w;
        if (!StartRigid(&w)) return false;
        const int32_t got = ReadProfile(&w);
        if (got == 0) return false;
        WriteRigidGroup(&w);
        if (got < 0 || !r->goOn) return true;
        // ReadProfile stopped on this keyword line, whose fields are still current. Another rigid
        // surface is handled in the next turn, with linePending cleared to mark the line as taken;
        // any other keyword stays pending for the caller.
        if (!Abq_KeywordIs(Abq_Field(0), "*RIGIDSU", false)) return true;
        r->linePending = 0;
    }
}

// Reads both keywords of contact segments: kind 7 takes lines of nodes, other kinds go to
// SurfaceLine. As with rigid surfaces, pass 0 only registers names, and the later pass fails if a
// name has no ID.
bool Abq_ReadSurface(int32_t pass, int32_t kind, int32_t modelLevel)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "NA")) Abq_RegisterName(ABQ_NAMES_SURFACE, Abq_ParamValue(Abq_Field(i)));
        return true;
    }
    for (;;) {
        ContactSegmentRecord s;
        Ent_InitRecord(DBT_CONTACT_SEGMENT, &s);
        int32_t segment = 0;
        bool generate = false;
        std::string name;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "NA")) {
                name = Abq_ParamValue(f);
                segment = Abq_FindName(ABQ_NAMES_SURFACE, name.c_str());
            } else if (Abq_ParamIs(f, "GEN")) {
                generate = true;
            }
        }
        if (segment < 1) {
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, "Contact Segment", "Contact");
            return false;
        }
        int32_t key = segment;
        // A segment already stored keeps its title and type and gains entries; only a new one
        // takes its title, cut to 25 characters, and the kind of this keyword.
        if (!Db_Read(key, &s)) {
            std::snprintf(s.title, sizeof s.title, "%.25s", name.c_str());
            s.outputType = kind;
        }
        key = segment;
        // The header goes in ahead of the entries, so a surface without data lines still exists as
        // a segment.
        if (!Db_Write(key, &s)) {
            r->goOn = 0;
            return false;
        }
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            if (kind == 7) {
                if (generate) Abq_DataColumns({5, 5, 5});
                else Abq_DataColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
                NodeSetLine(segment, generate);
            } else {
                Abq_DataColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
                SurfaceLine(segment, &s, modelLevel);
            }
        }
        if (got < 0) return true;
        const char* next = Abq_Field(0);
        // The two keywords may alternate, so kind is set anew for each following surface before
        // the loop parses its parameters.
        if (Abq_KeywordIs(next, "*SURFACEDE", false)) kind = 8;
        else if (Abq_KeywordIs(next, "*CONTACTNO", false)) kind = 7;
        else return true;
        r->linePending = 0;
    }
}
