// The model sections of a Pondrel command file: joints, member and element incidences, member and
// element properties (section tables, user properties, prismatic values, tubes), plane-stress
// element runs, member releases and member offsets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_node_systems.h"
#include "interfaces/deck/deck_numbers.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/pondrel/pnd_messages.h"
#include "interfaces/pondrel/pondrel_writer.h"

namespace {

constexpr double PND_PI = 3.141592653589793;

void PndCount(long count, int32_t entityType)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, count, Shell_EntityTypeName(entityType));
}

// Walks the elements of a class in ascending ID, one run of one property at a time.
template <class IsClass, class Write> long PndWalkPropertyRuns(IsClass isClass, const char* header, Write write)
{
    // Counts runs, not properties or elements: property 4 on elements 1-3 and again on 7-9, with
    // another property between them, adds two. The count goes up before the property record is
    // read.
    long count = 0;
    bool headed = false;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (!isClass(e.elemType)) continue;
        // The heading waits for the first element of the class, so a model without such elements
        // gets no section at all.
        if (!headed) {
            OutFile_Printf("%s", header);
            headed = true;
        }
        // The run starts at this element and ends at last. Setting id to last after the write
        // makes the next Db_ReadNext go on behind the run, so its elements are not written a
        // second time.
        const int32_t last = Pnd_FindPropertyRun(id);
        ++count;
        PropertyRecord p;
        // write is called only with a property record that was read. A run with property 0, or
        // with a property that cannot be read, gets no entry and the walk goes on.
        if (e.property > 0 && Db_Read(e.property, &p)) write(id, last, e, p);
        if (OutFile_Error() != 0) return count;
        id = last;
    }
    return count;
}

// Opens an entry whose values stand on the following line, which the trailing hyphen announces.
// The caller must print that line next, with nothing in between.
void PndWritePrismatic(int32_t first, int32_t last)
{
    Pnd_WriteIdRange(first, last);
    OutFile_Printf("PRISMATIC -\n");
}

}  // namespace

void Pnd_WriteJoints()
{
    long count = 0;
    int32_t id = 0;
    NodeRecord n;
    while (Db_ReadNext(&id, &n)) {
        if (count == 0) OutFile_Printf("JOINT COORDINATES\n");
        if (n.outCsys != 0) {
            // A note: its loads and supports go out in global axes (a constraint that global
            // freedoms cannot say is named as an error where the supports are written).
            Msg_Print(MSGF_ERROR | MSGF_NOTE, PND_MSG_OUTPUT_CSYS, static_cast<long>(id));
            Deck_NoteTurnedNode(id, false);
        }
        // Several Pnd_Real results are in use within one call, here three and in other sections
        // four, so each must keep its own text until the line is printed.
        OutFile_Printf("%5ld %12s %12s %12s\n", static_cast<long>(id), Pnd_Real(n.x), Pnd_Real(n.y), Pnd_Real(n.z));
        ++count;
        // A failed write ends the section at once, and the count message below is then not given.
        if (OutFile_Error() != 0) return;
    }
    if (count > 0) PndCount(count, DBT_NODE);
}

// Sorts each element into one of three cases: a member gets a line with its two end nodes, a plate
// or rigid element is passed over in silence, and anything else is named as an error. The error is
// raised here alone among these sections, so an unsupported element is not reported again by the
// later passes.
void Pnd_WriteMemberIncidences()
{
    PndWriteOptions* o = PndActiveOptions;
    long count = 0;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (Pnd_IsMember(e.elemType)) {
            // The flag lives in the active options, not in this function. It keeps the heading to
            // one for as long as it stays set, and tells other code using the same options that
            // members went out.
            if (!o->membersWritten) OutFile_Printf("MEMBER INCIDENCES\n");
            o->membersWritten = 1;
            OutFile_Printf("%5ld %5ld %5ld\n", static_cast<long>(id), static_cast<long>(e.node[0]),
                           static_cast<long>(e.node[1]));
            ++count;
        } else if (!Pnd_IsPlate(e.elemType) && !Pnd_IsRigid(e.elemType)) {
            Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, static_cast<long>(id));
        }
        if (OutFile_Error() != 0) return;
    }
    PndCount(count, DBT_ELEMENT);
}

void Pnd_WriteElementIncidences()
{
    PndWriteOptions* o = PndActiveOptions;
    long count = 0;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (!Pnd_IsPlate(e.elemType)) continue;
        if (!o->platesWritten) OutFile_Printf("ELEMENT INCIDENCES\n");
        o->platesWritten = 1;
        // The topology decides how many nodes are listed: three for a triangle, four for a
        // quadrilateral.
        if (e.topology == TOPO_TRIA3)
            OutFile_Printf("%5ld %5s %5s %5s\n", static_cast<long>(id), Txt_FormatInt(e.node[0]),
                           Txt_FormatInt(e.node[1]), Txt_FormatInt(e.node[2]));
        else if (e.topology == TOPO_QUAD4)
            OutFile_Printf("%5ld %5s %5s %5s %5s\n", static_cast<long>(id), Txt_FormatInt(e.node[0]),
                           Txt_FormatInt(e.node[1]), Txt_FormatInt(e.node[2]), Txt_FormatInt(e.node[3]));
        ++count;
        if (OutFile_Error() != 0) return;
    }
    PndCount(count, DBT_ELEMENT);
}

// Writes one entry for each run of members sharing a property. A marked title decides the entry
// first; otherwise the property type does. The messages about what is lost in the file come after
// the walk, since they need the full list of properties gathered by the callback.
void Pnd_WriteMemberProperties()
{
    std::vector<int32_t> written;  // in the order of their first runs: equal sections read back as one
    const long count = PndWalkPropertyRuns(
        Pnd_IsMember, "MEMBER PROPERTIES\n",
        [&written](int32_t first, int32_t last, const ElementRecord& e, const PropertyRecord& p) {
            const int32_t propId = e.property;
            // A property met again in a later run keeps its first place: runs of properties 7, 3,
            // 7 leave 7, 3.
            if (std::find(written.begin(), written.end(), propId) == written.end()) written.push_back(propId);
            Pnd_WriteEntityComment(DBT_PROPERTY, propId, p.title);
            // One character longer than the field, which leaves room for the terminator when a
            // title fills it completely.
            char title[sizeof p.title + 1];
            Txt_CopyBounded(title, p.title, sizeof title);
            // A title beginning with @ or * names the section itself, and the stored values are
            // not used: "@ABC" becomes "TAB ABC" and "*ABC" becomes "UP ABC". The return leaves
            // only this callback, so the walk goes on to the next run.
            if (title[0] == '@' || title[0] == '*') {
                Pnd_WriteIdRange(first, last);
                OutFile_Printf(title[0] == '@' ? "TAB %s\n" : "UP %s\n", title + 1);
                return;
            }
            const double* v = p.value;
            switch (p.propType) {
            case ELEM_ROD:
                PndWritePrismatic(first, last);
                // A rod gives no bending inertias or shear areas, in keeping with
                // Pnd_WriteMemberReleases, which frees both its ends in shear and bending.
                OutFile_Printf("AX %s IX %s\n", Pnd_Real(v[0]), Pnd_Real(v[4]));
                break;
            case ELEM_BAR:
            case ELEM_BEAM:
                // This message and the two below it do not stop the entry: the section is still
                // written, without the part named. They are raised for each run, so a property in
                // two runs is named twice.
                if (p.optionA != 0) Msg_Print(MSGF_ERROR, PND_MSG_TAPERED, static_cast<long>(propId));
                if (p.propType == ELEM_BEAM && (v[16] != 0.0 || v[17] != 0.0 || v[36] != 0.0 || v[37] != 0.0))
                    Msg_Print(MSGF_ERROR, PND_MSG_NEUTRAL_AXIS, Shell_EntityTypeName(DBT_PROPERTY),
                              static_cast<long>(propId));
                // A member section has no product of inertia.
                if (v[3] != 0.0) Msg_Print(MSGF_ERROR, PND_MSG_SKIP_I12, Shell_EntityTypeName(DBT_PROPERTY),
                                           static_cast<long>(propId));
                PndWritePrismatic(first, last);
                // With an area the section goes out by its stiffness values, otherwise by its
                // dimensions alone. Mind the crossed order: IY comes from v[2] and IZ from v[1].
                if (v[0] != 0.0) {
                    OutFile_Printf("AX %s IX %s IY %s IZ %s", Pnd_Real(v[0]), Pnd_Real(v[4]), Pnd_Real(v[2]),
                                   Pnd_Real(v[1]));
                    // The record holds half of each size written: 0.15 in v[8] gives a YD of 0.3.
                    // One nonzero value is enough to print both words, the other then as zero.
                    if (v[8] != 0.0 || v[9] != 0.0)
                        OutFile_Printf(" YD %s ZD %s", Pnd_Real(2.0 * v[8]), Pnd_Real(2.0 * v[9]));
                    if (v[5] != 0.0 || v[6] != 0.0) OutFile_Printf(" AY %s AZ %s", Pnd_Real(v[5]), Pnd_Real(v[6]));
                } else {
                    // Without an area each dimension stands alone, and a zero one is left out with
                    // its word.
                    if (v[8] != 0.0) OutFile_Printf(" YD %s", Pnd_Real(2.0 * v[8]));
                    if (v[9] != 0.0) OutFile_Printf(" ZD %s", Pnd_Real(2.0 * v[9]));
                    if (v[10] != 0.0) OutFile_Printf(" YB %s", Pnd_Real(2.0 * v[10]));
                    if (v[11] != 0.0) OutFile_Printf(" ZB %s", Pnd_Real(2.0 * v[11]));
                }
                OutFile_Printf("\n");
                break;
            case ELEM_TUBE: {
                // Outer and inner diameter; an inner diameter of zero gives a solid round bar. For
                // 2 and 1 the area is 3 pi / 4 = 2.356 and the inertia 15 pi / 64 = 0.736. IX is
                // the polar value, twice the inertia, 1.473.
                const double d = v[0], di = v[1];
                const double area = (d * d - di * di) * PND_PI / 4.0;
                const double inertia = (d * d * d * d - di * di * di * di) * PND_PI / 64.0;
                PndWritePrismatic(first, last);
                OutFile_Printf("AX %s IX %s IY %s IZ %s\n", Pnd_Real(area), Pnd_Real(2.0 * inertia), Pnd_Real(inertia),
                               Pnd_Real(inertia));
                break;
            }
            default: break;
            }
        });
    if (count > 0) PndCount(count, DBT_PROPERTY);
    // Needs the list in the order of first runs. The set built for the next call is sorted by ID
    // and would lose that order.
    Deck_NameSharedProperties(Deck_PropertiesEqualToEarlier(written));
    Deck_NamePropertiesUnnumbered(std::set<int32_t>(written.begin(), written.end()),
                                  "member sections carry no property numbers: read back they are numbered in the "
                                  "file's order");
}

void Pnd_WriteElementProperties()
{
    std::map<int32_t, long> runs;  // plate property -> the THICKNESS entries written for it
    const long count =
        PndWalkPropertyRuns(Pnd_IsPlate, "ELEMENT PROPERTY\n",
                            [&runs](int32_t first, int32_t last, const ElementRecord& e, const PropertyRecord& p) {
                                ++runs[e.property];
                                Pnd_WriteEntityComment(DBT_PROPERTY, e.property, p.title);
                                Pnd_WriteIdRange(first, last);
                                const double* v = p.value;
                                // A single value stands for a uniform plate. If any of the other
                                // three is nonzero all four are printed, zeros included.
                                if (v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0)
                                    OutFile_Printf("THICKNESS %s %s %s %s\n", Pnd_Real(v[0]), Pnd_Real(v[1]),
                                                   Pnd_Real(v[2]), Pnd_Real(v[3]));
                                else OutFile_Printf("THICKNESS %s\n", Pnd_Real(v[0]));
                            });
    if (count > 0) PndCount(count, DBT_PROPERTY);
    std::set<int32_t> written;
    for (const auto& run : runs) written.insert(run.first);
    Deck_NamePropertiesUnnumbered(written,
                                  "plate thicknesses carry no property numbers: read back each run of elements "
                                  "takes the next number in the file's order");
    // An entry holds one run of elements, and the reader makes a property of each: a property of
    // elements in several runs comes back as several.
    long split = 0, entries = 0;
    int32_t first = 0, last = 0;
    // The map runs in ascending ID, so first and last become the lowest and highest split
    // property, though IDs between them may be unsplit. With property 2 in one run, 5 in three and
    // 9 in two, the message tells of 2 properties, 5 to 9, and 5 entries.
    for (const auto& [id, n] : runs) {
        if (n < 2) continue;
        if (split++ == 0) first = id;
        last = id;
        entries += n;
    }
    if (split > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Plate Property(s), %ld to %ld, written as %ld THICKNESS entries, one a run of Elements: "
                      "read back each entry is a Property of its own",
                      split, static_cast<long>(first), static_cast<long>(last), entries);
}

void Pnd_WritePlaneStress()
{
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (e.elemType != ELEM_MEMBRANE) continue;
        const int32_t last = Pnd_FindTypeRun(id);
        // The heading is repeated for each run, unlike the other sections, which print theirs
        // once.
        OutFile_Printf("ELEMENT PLANE STRESS\n");
        Pnd_WriteIdRange(id, last);
        // The ID range is the whole entry here; this only closes its line.
        OutFile_Printf("\n");
        if (OutFile_Error() != 0) return;
        id = last;
    }
}

void Pnd_WriteMemberReleases()
{
    // Each word brings its own leading space, so the format below has no separators. The order
    // must match the six release bytes.
    static const char* const WORDS[6] = {" FX", " FY", " FZ", " MX", " MY", " MZ"};
    const char* blank = PndActiveOptions->blank;
    bool headed = false;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        if (e.elemType != ELEM_ROD && e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) continue;
        // Working on copies lets the rod case replace the flags without touching the record.
        uint8_t ends[2][6];
        std::memcpy(ends[0], e.releaseA, 6);
        std::memcpy(ends[1], e.releaseB, 6);
        if (e.elemType == ELEM_ROD) {
            // A rod carries no shear and no bending: always released so, whatever its record holds.
            static const uint8_t ROD[6] = {0, 1, 1, 0, 1, 1};
            std::memcpy(ends[0], ROD, 6);
            std::memcpy(ends[1], ROD, 6);
        }
        for (int32_t end = 0; end < 2; ++end) {
            bool any = false;
            for (uint8_t b : ends[end]) any = any || b != 0;
            // An end with nothing released gets no line, so a bar or beam may have none, one or
            // two. A rod always has two.
            if (!any) continue;
            if (!headed) OutFile_Printf("MEMBER RELEASES\n");
            headed = true;
            const uint8_t* r = ends[end];
            // The blank text takes the place of each freedom that stays fixed; a rod end shows FY,
            // FZ, MY and MZ.
            OutFile_Printf("%ld %s%s%s%s%s%s%s\n", static_cast<long>(id), end == 0 ? "START" : "END",
                           r[0] ? WORDS[0] : blank, r[1] ? WORDS[1] : blank, r[2] ? WORDS[2] : blank,
                           r[3] ? WORDS[3] : blank, r[4] ? WORDS[4] : blank, r[5] ? WORDS[5] : blank);
        }
        if (OutFile_Error() != 0) return;
    }
}

void Pnd_WriteMemberOffsets()
{
    bool headed = false;
    int32_t id = 0;
    ElementRecord e;
    while (Db_ReadNext(&id, &e)) {
        // Offsets are written for bars and beams only; a rod is passed over even if its record
        // holds some.
        if (e.elemType != ELEM_BAR && e.elemType != ELEM_BEAM) continue;
        const double* ends[2] = {e.offsetA, e.offsetB};
        for (int32_t end = 0; end < 2; ++end) {
            const double* v = ends[end];
            // The test is for exact zero, so even a tiny offset gets its line. Each end is judged
            // by itself, and the three components go out as stored.
            if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) continue;
            if (!headed) OutFile_Printf("MEMBER OFFSETS\n");
            headed = true;
            OutFile_Printf("%ld %s %s %s %s\n", static_cast<long>(id), end == 0 ? "START" : "END", Pnd_Real(v[0]),
                           Pnd_Real(v[1]), Pnd_Real(v[2]));
        }
        if (OutFile_Error() != 0) return;
    }
}
