// The second half of a Pondrel command file: material constants and member orientations (BETA
// angles and REF points), supports, rigid links as SLAVE lines, modal cut-off values, one LOADING
// block per chosen load set (loads on geometry expanded for the write) and the modal request.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pondrel_writer.h"
#include "loads/expansion/expand_constraints.h"
#include "loads/expansion/expand_loads.h"
#include "loads/loads/load_rules.h"

namespace {

// Translates materials, member orientations, constraints, rigid links and load sets into command
// lines, mostly by walking the database in ID order and writing each section header just before
// its first line. Neighbouring elements with equal data share one line, so a walk holds a run open
// until something differs. Pnd_WriteConstants passes the duty of the CONSTANTS header on to the
// orientation walk. Supports and load cases first expand geometric data into the database and must
// remove it again before they return. Values no larger than PND_SMALL count as zero.
constexpr double PND_SMALL = 1e-15;

void PndCountMessage(long count, int32_t entityType)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(entityType));
}

// Node 0 and negative numbers mean no node. On failure xyz is left unset, so callers must test the
// result.
bool PndNodeAt(int32_t id, double xyz[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    xyz[0] = n.x;
    xyz[1] = n.y;
    xyz[2] = n.z;
    return true;
}

// The orientation walk of Pnd_WriteBetaAngles.
struct PndBetaState {
    int32_t refNode;  // 0 = none
    // Tells a run of angles from the empty starting state, in which refNode is also 0.
    bool angleOpen;
    // The angle of the run's first member, which the later ones are compared with.
    double angle;
    int32_t first, last;  // the current run; first 0 = none
    // True until a CONSTANTS line has been written, here or already by Pnd_WriteConstants.
    bool headerDue;
};

void Pnd_WriteBetaLine(PndBetaState* s)
{
    if (s->headerDue) OutFile_Printf("CONSTANTS\n");
    s->headerDue = false;
    OutFile_Printf("BETA %s MEMBER ", Pnd_Real(s->angle));
    Pnd_WriteIdRange(s->first, s->last);
    OutFile_Printf("\n");
}

// Writes the reference node's coordinates, not its number. The node is read before the header, so
// an unreadable one writes nothing and leaves the header due.
void Pnd_WriteRefLine(PndBetaState* s)
{
    double p[3];
    if (!PndNodeAt(s->refNode, p)) return;
    if (s->headerDue) OutFile_Printf("CONSTANTS\n");
    s->headerDue = false;
    OutFile_Printf("REF %s %s %s ", Pnd_Real(p[0]), Pnd_Real(p[1]), Pnd_Real(p[2]));
    Pnd_WriteIdRange(s->first, s->last);
    OutFile_Printf("\n");
}

// Writes the open run, if there is one, as REF or BETA and marks it closed. It leaves refNode,
// angleOpen and angle alone; the caller sets them for the next run.
void PndCloseBetaRun(PndBetaState* s)
{
    if (s->first > 0) {
        if (s->refNode != 0) Pnd_WriteRefLine(s);
        else if (s->angleOpen) Pnd_WriteBetaLine(s);
    }
    s->first = s->last = 0;
}

// The BETA angle of a member from its first node a, its second node b and orientation vector v.
double PndBetaAngle(const double a[3], const double b[3], const double v[3])
{
    // x runs along the member, z is x cross v, and y below completes the axes. The length of v
    // does not matter, but v must not be parallel to the member, or z vanishes.
    double x[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    Vec_Normalize(&x[0], &x[1], &x[2], true);
    double z[3];
    Vec_Cross(x, v, &z[0], &z[1], &z[2]);
    static const double GY[3] = {0.0, 1.0, 0.0}, GZ[3] = {0.0, 0.0, 1.0};
    // For a member within about 0.008 degrees of global Y, x cross global Y is almost zero and
    // gives no reference direction, so global Z serves instead.
    if (std::fabs(Vec_Dot(x, GY)) > 0.99999999) {
        double angle = Vec_AngleBetween(GZ, z);
        double c[3];
        Vec_Cross(GZ, z, &c[0], &c[1], &c[2]);
        // The turn is signed about the member's own direction, up or down. For a member from
        // (0,0,0) to (0,1,0) with v = (0,0,1), z is (1,0,0) and the cross product is (0,1,0), so
        // the angle is +90.
        const double xy[3] = {0.0, x[1], 0.0};
        if (Vec_Dot(c, xy) < 0.0) angle = -angle;
        return angle;
    }
    // The angle turns w = x cross global Y into z about x, over the whole turn (-180 to 180
    // degrees): a local y that points down is an angle beyond 90 degrees, not the same section
    // turned up.
    double y[3];
    Vec_Cross(z, x, &y[0], &y[1], &y[2]);
    double w[3];
    Vec_Cross(x, GY, &w[0], &w[1], &w[2]);
    Vec_Normalize(&w[0], &w[1], &w[2], true);
    Vec_Normalize(&y[0], &y[1], &y[2], true);
    Vec_Normalize(&z[0], &z[1], &z[2], true);
    double angle = Vec_AngleBetween(z, w);
    // z cross y always points along -x, so the sign of the dot product tells which way z turns
    // into w. For a member along global X, v = (0,1,0) gives 0, v = (0,0,1) gives +90, v =
    // (0,0,-1) gives -90 and v = (0,-1,0) gives 180.
    double zw[3], zy[3];
    Vec_Cross(z, w, &zw[0], &zw[1], &zw[2]);
    Vec_Cross(z, y, &zy[0], &zy[1], &zy[2]);
    if (Vec_Dot(zw, zy) < 0.0) angle = -angle;
    return angle;
}

// Writes one line for one load, under a header the caller has already written.
void PndWriteComponents(const LoadRecord& r, const char* const words[3])
{
    // Global components: the record's flags name axes of its own system, which reach every global
    // axis they are not square to.
    double v[3];
    bool on[3];
    Deck_LoadVectorInSystem(r, 0, v);
    Deck_LoadAxesInSystem(r, 0, on);
    OutFile_Printf("%ld", static_cast<long>(r.entity));
    // The axis flag decides, not the value: a flagged axis with value zero is still written, which
    // matters for an enforced displacement of zero.
    for (int32_t k = 0; k < 3; ++k)
        if (on[k]) OutFile_Printf(" %s %s", words[k], Pnd_Real(v[k]));
    OutFile_Printf("\n");
}

}  // namespace

void Pnd_WriteConstants()
{
    const PndWriteOptions* o = PndActiveOptions;
    long count = 0;
    bool headed = false;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (!Pnd_IsMember(e.elemType) && !Pnd_IsPlate(e.elemType)) continue;
        PropertyRecord p;
        // An element without a readable property has no material to start a run with.
        if (e.property <= 0 || !Db_Read(e.property, &p)) continue;
        if (!headed) OutFile_Printf("CONSTANTS\n");
        headed = true;
        // All lines of this material name the same run, and the walk resumes after its end.
        const int32_t last = Pnd_FindMaterialRun(id, p.material);
        // Counts runs, so a material used in two separate runs counts twice. Zero also means that
        // no CONSTANTS header has been written.
        ++count;
        MaterialRecord m;
        if (p.material > 0 && Db_Read(p.material, &m)) {
            // Reported as an error but still written, with the single modulus that
            // Deck_IsotropicYoungsModulus gives.
            if (m.matlType != MATL_ISOTROPIC)
                Msg_Print(MSGF_ERROR, PND_MSG_NONISOTROPIC, Shell_EntityTypeName(DBT_MATERIAL),
                          static_cast<long>(p.material));
            Pnd_WriteEntityComment(DBT_MATERIAL, p.material, m.title);
            OutFile_Printf("E %s MEMBER ", Pnd_Real(Deck_IsotropicYoungsModulus(m)));
            Pnd_WriteIdRange(id, last);
            OutFile_Printf("\n");
            OutFile_Printf("POISSON %s MEMBER ", Pnd_Real(m.value[6]));
            Pnd_WriteIdRange(id, last);
            OutFile_Printf("\n");
            // Density times gravity: a value of 0.5 with gravity 10 gives DENSITY 5. A zero
            // density gets no line.
            if (std::fabs(m.value[49]) > PND_SMALL) {
                OutFile_Printf("DENSITY %s MEMBER ", Pnd_Real(m.value[49] * o->gravity));
                Pnd_WriteIdRange(id, last);
                OutFile_Printf("\n");
            }
            if (std::fabs(m.value[36]) > PND_SMALL) {
                OutFile_Printf("ALPHA %s MEMBER ", Pnd_Real(m.value[36]));
                Pnd_WriteIdRange(id, last);
                OutFile_Printf("\n");
            }
        }
        if (OutFile_Error() != 0) return;
        // Db_ReadNext continues after this ID, so the elements of the run are not visited again.
        id = last;
    }
    PndCountMessage(count, DBT_MATERIAL);
    Pnd_WriteBetaAngles(count == 0);
}

// Takes bars and beams only. Each gives either a reference node or an angle, and a run holds one
// kind.
void Pnd_WriteBetaAngles(bool headerDue)
{
    PndBetaState s{};
    s.headerDue = headerDue;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) continue;
        // An orientation node takes precedence over the orientation vector, which is then not
        // looked at.
        if (e.orientNode != 0) {
            if (s.first > 0 && e.orientNode == s.refNode) {
                s.last = id;
                continue;
            }
            PndCloseBetaRun(&s);
            s.refNode = e.orientNode;
            s.angleOpen = false;
            s.first = s.last = id;
            continue;
        }
        double a[3], b[3];
        // Without both end nodes there is no member axis, hence no angle to write.
        if (!PndNodeAt(e.node[1], b) || !PndNodeAt(e.node[0], a)) continue;
        const double angle = PndBetaAngle(a, b, e.orient);
        // Compared with the run's first angle, not the previous one, so small steps cannot add up:
        // 30, 30.000000009 and 30.000000018 put the third member in a new run.
        if (s.first > 0 && s.refNode == 0 && s.angleOpen && std::fabs(angle - s.angle) < 1e-8) {
            s.last = id;
        } else {
            PndCloseBetaRun(&s);
            s.refNode = 0;
            s.angleOpen = true;
            s.angle = angle;
            s.first = s.last = id;
        }
        if (OutFile_Error() != 0) return;
    }
    // A run is otherwise written only when the next one starts, so the last one has to be closed
    // here.
    PndCloseBetaRun(&s);
}

// With a set above zero, a freedom is fixed when the node's permanent constraints or the set fix
// it. Otherwise the permanent constraints stand alone.
void Pnd_WriteSupports(int32_t constraintSet)
{
    const bool withSet = constraintSet > 0;
    if (withSet) {
        // Clears an earlier expansion before the constraints on geometry are expanded to nodes for
        // this set.
        Expand_RestoreConstraints(constraintSet);
        Expand_GeometricConstraints(constraintSet, 0, false, true);
    }
    static const char* const FREE[6] = {" FX", " FY", " FZ", " MX", " MY", " MZ"};
    long count = 0;
    int32_t id = 0;
    NodeRecord n;
    // A write error ends the loop instead of returning, so that the restore below still runs.
    while (Db_ReadNext(&id, &n) && OutFile_Error() == 0) {
        uint8_t fixed[6];
        for (int32_t k = 0; k < 6; ++k) fixed[k] = n.permConstraint[k] != 0;
        NodalConstraintRecord c;
        if (withSet && Db_Read(id, &c, constraintSet))
            for (int32_t k = 0; k < 6; ++k) fixed[k] = fixed[k] || c.dof[k] != 0;
        if (n.outCsys != 0) {
            // The file holds no nodal systems: freedoms fixed in one are fixed in global axes.
            bool widened = false;
            // The conversion writes its result into fixed, so it needs the codes from a separate
            // copy.
            const uint8_t local[6] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], fixed[5]};
            Deck_ConstraintCodesToGlobal(id, n.outCsys, local, fixed, &widened);
            Deck_NoteTurnedNode(id, widened);
        }
        bool any = false, all = true;
        for (uint8_t f : fixed) {
            any = any || f;
            all = all && f;
        }
        if (!any) continue;
        if (count == 0) OutFile_Printf("SUPPORTS\n");
        ++count;
        OutFile_Printf("%ld ", static_cast<long>(id));
        // The words after FIXED BUT name the free directions. Only X, Y and Z fixed gives PINNED,
        // all six give FIXED, and X and Y alone give "FIXED BUT FZ MX MY MZ".
        if (fixed[0] && fixed[1] && fixed[2] && !fixed[3] && !fixed[4] && !fixed[5]) {
            OutFile_Printf("PINNED");
        } else if (all) {
            OutFile_Printf("FIXED");
        } else {
            OutFile_Printf("FIXED BUT");
            for (int32_t k = 0; k < 6; ++k)
                if (!fixed[k]) OutFile_Printf("%s", FREE[k]);
        }
        OutFile_Printf("\n");
    }
    if (withSet) Expand_RestoreConstraints(constraintSet);
    PndCountMessage(count, DBT_CONSTRAINT);
}

// The rigid element's first node is the master, its node list holds the slaves, and the flags in
// releaseA name the coupled directions. A line reads "SLAVE FX FY FZ MASTER 10 JOINT 11 12".
void Pnd_WriteSlaves()
{
    static const char* const WORDS[6] = {"FX ", "FY ", "FZ ", "MX ", "MY ", "MZ "};
    long count = 0;
    int32_t id = 0, first = 0, last = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (!Pnd_IsRigid(e.elemType)) continue;
        // The element is reported and its SLAVE line still follows.
        if (e.releaseB[0] != 0) Msg_Print(MSGF_ERROR, PND_MSG_INTERPOLATION, static_cast<long>(id));
        OutFile_Printf("SLAVE ");
        for (int32_t k = 0; k < 6; ++k)
            if (e.releaseA[k]) OutFile_Printf("%s", WORDS[k]);
        OutFile_Printf("MASTER %ld JOINT", static_cast<long>(e.node[0]));
        if (e.nodeListA > 0)
            for (int32_t entryId : Db_Ids(DBT_ID_TABLE, e.nodeListA)) {
                NodeListEntry entry;
                if (Db_Read(entryId, &entry, e.nodeListA) && entry.node != 0)
                    OutFile_Printf(" %ld", static_cast<long>(entry.node));
            }
        OutFile_Printf("\n");
        if (count++ == 0) first = id;
        last = id;
        if (OutFile_Error() != 0) return;
    }
    PndCountMessage(count, DBT_ELEMENT);
    // A SLAVE line carries no element number: read into a new model, the rigid elements take the
    // lowest numbers the members and plates written leave free, in the file's order.
    if (count > 0) {
        // Only members and plates occupy numbers here, as the rigid elements lose theirs. With 1,
        // 2 and 4 taken, three rigid elements get 3, 5 and 6, and the message gives 3 to 6.
        std::set<int32_t> taken;
        for (int32_t other : Db_Ids(DBT_ELEMENT)) {
            ElementRecord o;
            if (Db_Read(other, &o) && (Pnd_IsMember(o.elemType) || Pnd_IsPlate(o.elemType))) taken.insert(other);
        }
        int32_t next = 1, newFirst = 0, newLast = 0;
        for (long k = 0; k < count; ++k) {
            while (taken.count(next) != 0) ++next;
            if (k == 0) newFirst = next;
            newLast = next++;
        }
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Rigid Element(s), %ld to %ld, written as SLAVE lines without element numbers: read back "
                      "they take the next free numbers, %ld to %ld",
                      count, static_cast<long>(first), static_cast<long>(last), static_cast<long>(newFirst),
                      static_cast<long>(newLast));
    }
}

// The two limits are independent: either, both or neither line may appear, and zero switches a
// limit off.
void Pnd_WriteCutOff()
{
    const PndWriteOptions* o = PndActiveOptions;
    if (o->cutOffFrequency > PND_SMALL) OutFile_Printf("CUT OFF FREQUENCY %s\n", Pnd_Real(o->cutOffFrequency));
    if (o->cutOffMode > 0) OutFile_Printf("CUT OFF MODE SHAPE %ld\n", static_cast<long>(o->cutOffMode));
}

// The LOADING line is wanted only when no load set was chosen; within a load case one is already
// open, and a second would start another case.
void Pnd_WriteModalRequest(bool loadingLine)
{
    if (loadingLine) OutFile_Printf("LOADING 1 MODAL ANALYSIS\n");
    OutFile_Printf(PndActiveOptions->modalMethod == 1 ? "MODAL CALCULATION REQUESTED\n"
                                                      : "CALCULATE NATURAL FREQUENCY\n");
}

namespace {

// Where an element's one temperature (a TEMP line) comes from.
enum PndTemperatureSource {
    PND_TEMP_NONE,     // none: neither the element nor its nodes have one, and the set no default
    PND_TEMP_ELEMENT,  // the element's own
    PND_TEMP_NODES,    // its nodes', all alike
    PND_TEMP_MEAN,     // the mean of its nodes' differing temperatures (those across it are lost)
    PND_TEMP_DEFAULT,  // the set's default temperature alone
    PND_TEMP_PARTIAL,  // some of its nodes have one, others none and the set no default: not written
};

struct PndTemperatureCounts {
    // averaged and defaulted count lines that were written; partial and unwritten count elements
    // left out.
    long averaged = 0, defaulted = 0, partial = 0, unwritten = 0;
};

// Looks first at the element's own temperature, then at its nodes, then at the set's default. The
// value is set for each result except NONE and PARTIAL.
PndTemperatureSource PndElementTemperature(int32_t loadSet, const LoadSetRecord& ls, int32_t id,
                                           const ElementRecord& e, double* value)
{
    TemperatureRecord t;
    if (Db_ReadAs(DBT_ELEM_TEMP, id, &t, loadSet)) {
        *value = t.temperature;
        return PND_TEMP_ELEMENT;
    }
    double sum = 0.0, low = 0.0, high = 0.0;
    int32_t n = 0, given = 0, missing = 0;
    for (int32_t s = 0; s < ELEM_NODE_SLOTS; ++s) {
        const int32_t node = e.node[s];
        // Unused node slots hold 0 and take no part in the mean.
        if (node == 0) continue;
        double v = 0.0;
        if (Db_ReadAs(DBT_NODAL_TEMP, node, &t, loadSet)) {
            v = t.temperature;
            ++given;
        } else if (ls.thermalBodyLoad != 0) {
            // The default stands in for a node without a temperature. With nodes at 100, 100 and
            // none and a default of 70, the mean is 90; without a default, the element is PARTIAL.
            v = ls.defaultTemperature;
        } else {
            ++missing;
            continue;
        }
        low = n == 0 ? v : std::min(low, v);
        high = n == 0 ? v : std::max(high, v);
        sum += v;
        ++n;
    }
    // If no node has its own temperature, the answer is the default or nothing, even though the
    // loop may have summed defaults.
    if (given == 0) {
        if (ls.thermalBodyLoad == 0) return PND_TEMP_NONE;
        *value = ls.defaultTemperature;
        return PND_TEMP_DEFAULT;
    }
    if (missing > 0) return PND_TEMP_PARTIAL;
    *value = sum / n;
    // The tolerance grows with the highest temperature, so rounding alone does not make equal node
    // temperatures a mean.
    return high - low > PND_SMALL * std::max(1.0, std::fabs(high)) ? PND_TEMP_MEAN : PND_TEMP_NODES;
}

// The temperatures a TEMPERATURE LOAD could not carry as the model holds them, named with their
// counts: a mean in place of differing nodal temperatures, temperatures of elements not written
// and of elements only some of whose nodes have one (losses); the set's default given to elements
// without temperatures (a note: the model means it).
void PndNameTemperatures(const PndTemperatureCounts& c, int32_t loadSet)
{
    const long set = static_cast<long>(loadSet);
    // A count of zero prints nothing. The first three messages are plain errors, as data is lost;
    // the last also carries the note flag.
    if (c.averaged > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "%ld Element(s) of Load Set %ld written with the mean of their nodes' differing temperatures "
                      "(TEMP): the temperatures across them are not carried",
                      c.averaged, set);
    if (c.partial > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the nodal temperatures of %ld Element(s) of Load Set %ld: not every node of the "
                      "element has one",
                      c.partial, set);
    if (c.unwritten > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0,
                      "Skipping the temperatures of %ld Element(s) of Load Set %ld: the elements are not written",
                      c.unwritten, set);
    if (c.defaulted > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NOTE | MSGF_NEWLINE, 0,
                      "%ld Element(s) of Load Set %ld written with the set's default temperature (TEMP)", c.defaulted,
                      set);
}

}  // namespace

// Loads on geometry are expanded into the set for the time of the write, so nothing between the
// expansion and the last line may return early.
void Pnd_WriteLoadCase(int32_t loadSet, int32_t analysisType)
{
    // Removes loads left from an earlier expansion, which would otherwise stand beside the new
    // ones.
    Expand_RemoveExpanded(loadSet, true);
    Expand_GeometricLoads(loadSet, -1, false, true);
    LoadSetRecord ls;
    if (Db_Read(loadSet, &ls)) {
        char title[sizeof ls.title + 1];
        Txt_CopyBounded(title, ls.title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("LOADING %ld %s\n", static_cast<long>(loadSet), title);
        if (ls.accelBodyLoad) {
            static const char* const AXES[3] = {"X", "Y", "Z"};
            for (int32_t k = 0; k < 3; ++k)
                if (std::fabs(ls.accel[k]) > PND_SMALL)
                    OutFile_Printf("SELFWEIGHT %s %s\n", AXES[k], Pnd_Real(ls.accel[k]));
        }
        static const char* const FORCES[3] = {"FX", "FY", "FZ"};
        static const char* const MOMENTS[3] = {"MX", "MY", "MZ"};
        // Four passes, each with its header before its first line; the element loads of elements that
        // are no member or plate (laminates, springs) are counted and named.
        long orphans = 0;
        std::set<int32_t> widened;  // enforced motions held on more global axes than they give
        // The file groups loads under headers while the database mixes the kinds, so the set is
        // read once for each group.
        for (int32_t pass = 0; pass < 4 && OutFile_Error() == 0; ++pass) {
            bool headed = false;
            // Called just before a line is written, so a pass without a matching load leaves no
            // header behind.
            auto head = [&](const char* header) {
                if (!headed) OutFile_Printf("%s", header);
                headed = true;
            };
            int32_t id = 0;
            LoadRecord r;
            while (Db_ReadNext(&id, &r, loadSet)) {
                ElementRecord e;
                switch (pass) {
                case 0:
                    if (r.kind == LOAD_FORCE || r.kind == LOAD_MOMENT) {
                        head("JOINT LOAD\n");
                        PndWriteComponents(r, r.kind == LOAD_FORCE ? FORCES : MOMENTS);
                    }
                    break;
                case 1:
                    if (r.kind == LOAD_DISTRIBUTED && Db_Read(r.entity, &e) && Pnd_IsMember(e.elemType)) {
                        static const char* const DIRS[6] = {"X", "Y", "Z", "GX", "GY", "GZ"};
                        const int32_t code = LoadRec_DirCode(r);
                        // Codes 1 to 5 pick X, Y, Z, GX and GY, and anything else becomes GZ. Code
                        // 4, for example, gives index 3, GX.
                        const int32_t d = code >= 1 && code <= 5 ? code - 1 : 5;
                        head("MEMBER LOAD\n");
                        OutFile_Printf("%ld TRAP %s %s %s\n", static_cast<long>(r.entity), DIRS[d],
                                       Pnd_Real(r.value[0]), Pnd_Real(r.value[1]));
                    } else if (r.kind == LOAD_DISTRIBUTED) {
                        ++orphans;
                    }
                    break;
                case 2:
                    if (r.kind == LOAD_PRESSURE && Db_Read(r.entity, &e) && Pnd_IsPlate(e.elemType)) {
                        // The card's pressure acts on the top face: a bottom one is its negative, an
                        // edge has no card.
                        const int32_t face = LoadRec_Face(r);
                        if (face != 0 && face != 1 && face != 2) {
                            Msg_Print(MSGF_ERROR, MSG_PRESSURE_FACE, static_cast<long>(face),
                                      Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(r.entity));
                            // Leaves the switch only; the walk goes on with the next load.
                            break;
                        }
                        double value = r.value[0];
                        // The line holds one pressure, so differing corner values are reported and
                        // replaced by their average. That needs the element record read in the
                        // condition above.
                        if (r.option[0] != 0) {
                            Msg_Print(MSGF_ERROR, MSG_CORNER_PRESSURE, static_cast<long>(r.entity));
                            value = Load_CornerPressureAverage(&r, &e);
                        }
                        // Comes after the averaging, so it turns the average as well: 10 on face 2
                        // is written as -10.
                        if (face == 2) value = -value;
                        head("ELEMENT LOAD\n");
                        OutFile_Printf("%ld PRESSURE %s\n", static_cast<long>(r.entity), Pnd_Real(value));
                    } else if (r.kind == LOAD_PRESSURE) {
                        ++orphans;
                    }
                    break;
                default:
                    if (r.kind == LOAD_DISPLACEMENT || r.kind == LOAD_ROTATION) {
                        // A set of nodes, so one with both a displacement and a rotation is named
                        // once.
                        if (Deck_LoadReachesMoreAxes(r, 0)) widened.insert(r.entity);
                        head("SUPPORT DISPLACEMENT\n");
                        PndWriteComponents(r, r.kind == LOAD_DISPLACEMENT ? FORCES : MOMENTS);
                    }
                    break;
                }
            }
        }
        Deck_NameLoadsOnUnwrittenElements(orphans, loadSet);
        Deck_NameWidenedMotions(widened, loadSet);
        // The default alone is enough to enter, since it reaches elements that have no temperature
        // of their own.
        if (ls.thermalBodyLoad || Db_CountRecords(DBT_ELEM_TEMP, loadSet) > 0 ||
            Db_CountRecords(DBT_NODAL_TEMP, loadSet) > 0) {
            bool headed = false;
            int32_t id = 0;
            ElementRecord e;
            PndTemperatureCounts counts;
            while (Db_ReadNext(&id, &e) && OutFile_Error() == 0) {
                const bool written = Pnd_IsMember(e.elemType) || Pnd_IsPlate(e.elemType);
                double value = 0.0;
                // Determined before the element type is considered, so that temperatures lost with
                // unwritten elements can be counted.
                const PndTemperatureSource from = PndElementTemperature(loadSet, ls, id, e, &value);
                if (from == PND_TEMP_NONE) continue;
                if (!written) {
                    // The default alone was not given to this element in particular, so leaving it
                    // out is no loss to report.
                    if (from != PND_TEMP_DEFAULT) ++counts.unwritten;
                    continue;
                }
                if (from == PND_TEMP_PARTIAL) {
                    ++counts.partial;
                    continue;
                }
                PropertyRecord p;
                MaterialRecord m;
                if (e.property <= 0 || !Db_Read(e.property, &p) || p.material <= 0 || !Db_Read(p.material, &m))
                    continue;
                // The file takes the change from the material's reference temperature: 170 with a
                // reference of 70 gives TEMP 100.
                const double delta = value - m.value[51];
                // Written as a negated test so that a value that is not a number is dropped too.
                // An element at its reference temperature needs no line.
                if (!(std::fabs(delta) > PND_SMALL)) continue;
                // Counted only here, after the last test that can skip the element, so the
                // messages match the lines in the file.
                if (from == PND_TEMP_MEAN) ++counts.averaged;
                if (from == PND_TEMP_DEFAULT) ++counts.defaulted;
                if (!headed) OutFile_Printf("TEMPERATURE LOAD\n");
                headed = true;
                OutFile_Printf("%ld TEMP %s\n", static_cast<long>(id), Pnd_Real(delta));
            }
            PndNameTemperatures(counts, loadSet);
            if (ls.thermalBodyLoad != 0) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "The default temperature of %s %ld goes into the temperatures of its members: the file "
                              "holds no default",
                              Shell_EntityTypeName(DBT_LOAD_SET), static_cast<long>(loadSet));
                Msg_Print(MSGF_ERROR | MSGF_NOTE, MSG_PLAIN_TEXT, text);
            }
        }
        // Goes under the LOADING line already open, after the loads, and is repeated in each
        // chosen load set.
        if (analysisType == ATYPE_MODES && OutFile_Error() == 0) Pnd_WriteModalRequest(false);
    }
    // Reached even when the set could not be read or the output failed, so the expanded loads do
    // not stay in the model.
    Expand_RemoveExpanded(loadSet, true);
}
