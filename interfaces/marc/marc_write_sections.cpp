// The property blocks of the MARC model definition: BEAM SECT, the element set and GEOMETRY or
// COMPOSITE block of every property, ORIENTATION, SPRINGS, MASSES and TYING.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "entities/properties/prop_store.h"
#include "core/util/deck_output.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_offsets.h"
#include "interfaces/marc/marc_write_messages.h"
#include "interfaces/marc/marc_writer.h"

namespace {

// Writes the property-related blocks from the ID lists in MarcActiveOptions->scratch, reading the
// records from the database as it goes. Marc_WriteBeamSections has to run before
// Marc_WriteGeometry, as it numbers the beam sections that GEOMETRY blocks refer to.
// Marc_WriteGeometry must in turn precede Marc_WriteOrientation, because it collects the solid
// properties that need material axes. Springs, masses and ties depend on none of this and turn
// elements into blocks that address nodes directly.
const char* MarcSectReal(double v) { return Txt_FormatReal(v, 10, 6); }
const char* MarcSectFlag(bool on) { return on ? "1" : "0"; }

// The first two axes of a system as the rows of its rotation; the built-in systems (and a system
// that cannot be read) give the global axes, so the card is always complete.
void MarcSectAxes(int32_t csys, double first[3], double second[3])
{
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CsysRecord c{};
    if (csys > 2 && Db_Read(csys, &c)) Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
    for (int32_t i = 0; i < 3; ++i) {
        first[i] = m[0][i];
        second[i] = m[1][i];
    }
}

void MarcSectComposite(const PropertyRecord& p)
{
    MarcWriteOptions* o = MarcActiveOptions;
    const double total = Prop_LaminateThickness(p);
    const int32_t plies = Prop_PlyCount(p);
    const double bottom = p.value[0] != 0 ? p.value[0] - total / 2 : 0.0;
    o->compositeCount += 1;
    OutFile_Printf("COMPOSITE\n 1,\n");
    OutFile_Printf(" %ld, %2i, 0, %s\n", static_cast<long>(o->compositeCount), static_cast<int>(plies),
                   MarcSectReal(bottom));
    if (plies > o->maxPlies) o->maxPlies = plies;
    // From the top ply down: ply 0, below ply 1, comes last.
    for (int32_t k = PROP_LAST_PLY; k >= 0; --k) {
        PropPly ply;
        if (!Prop_Ply(p, k, &ply)) continue;
        OutFile_Printf(" %ld, %s, %s\n", static_cast<long>(ply.material), MarcSectReal(ply.thickness),
                       MarcSectReal(ply.angle));
    }
}

// A solid property whose material needs axes joins the ORIENTATION block.
void MarcSectAxisTest(int32_t propertyId, const PropertyRecord& p)
{
    MaterialRecord m{};
    if (p.optionA != 0 || p.material <= 0 || !Db_Read(p.material, &m)) return;
    // The range test relies on the enumerators from MATL_ORTHO_2D to MATL_ANISO_3D being
    // consecutive; a new type placed between them would join too.
    if (m.matlType >= MATL_ORTHO_2D && m.matlType <= MATL_ANISO_3D)
        MarcActiveOptions->scratch.axisProperties.insert(propertyId);
}

}  // namespace

void Marc_WriteBeamSections()
{
    MarcScratch& s = MarcActiveOptions->scratch;
    int32_t section = 0;
    for (int32_t id : s.beamProperties) {
        PropertyRecord p{};
        if (!Db_Read(id, &p)) continue;
        // The header waits for the first readable property, so a model without beams gets neither
        // BEAM SECT nor LAST.
        if (section == 0) OutFile_Printf("BEAM SECT\n");
        // Values 5 and 6 fall back to value 0 when zero or negative: value[0] = 2.5 with value[5]
        // = 0 prints 2.5.
        const double v5 = p.value[5] < 1e-15 ? p.value[0] : p.value[5];
        const double v6 = p.value[6] < 1e-15 ? p.value[0] : p.value[6];
        OutFile_Printf("PROP %ld\n 0, %s, %s, %s, %s, %s, %s\n", static_cast<long>(id), MarcSectReal(p.value[0]),
                       MarcSectReal(p.value[2]), MarcSectReal(p.value[1]), MarcSectReal(p.value[4]), MarcSectReal(v5),
                       MarcSectReal(v6));
        s.beamSections[id] = ++section;
    }
    if (section > 0) OutFile_Printf("LAST\n");
}

// Returns false when Marc_WriteBeamSections gave the property no number, and the caller then
// prints no set name. propertyId selects the section only; the set named after the block can
// belong to another key.
bool Marc_WriteBeamGeometry(const double vector[3], double bend, int32_t propertyId)
{
    const MarcScratch& s = MarcActiveOptions->scratch;
    const auto it = s.beamSections.find(propertyId);
    if (it == s.beamSections.end()) return false;
    OutFile_Printf("GEOMETRY\n\n 0, %ld, %s, %s, %s, %s\n", static_cast<long>(it->second), Txt_FormatReal(bend, 8, 4),
                   MarcSectReal(vector[0]), MarcSectReal(vector[1]), MarcSectReal(vector[2]));
    return true;
}

// Returns true only when a block went out that still needs its set name as the closing line, which
// Marc_WriteGeometry adds. False is therefore not always an error: solids and axisymmetric
// properties without flags simply get no block.
bool Marc_WritePropertyGeometry(int32_t propertyId)
{
    const MarcScratch& s = MarcActiveOptions->scratch;
    PropertyRecord p{};
    if (!Db_Read(propertyId, &p)) return false;
    const double* v = p.value;
    switch (p.propType) {
    case ELEM_ROD:
    case ELEM_SHEAR:
    case ELEM_SHEAR_PARABOLIC:
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC:
    case ELEM_PLANE_STRAIN_PARABOLIC: OutFile_Printf("GEOMETRY\n\n %s,\n", MarcSectReal(v[0])); return true;
    case ELEM_BAR:
    case ELEM_BEAM:
    case ELEM_CURVED_BEAM: {
        const auto it = s.beamOrientations.find(propertyId);
        if (it == s.beamOrientations.end()) return false;
        const double bend = p.propType == ELEM_CURVED_BEAM ? v[17] : 0.0;
        return Marc_WriteBeamGeometry(it->second.vector, bend, propertyId);
    }
    case ELEM_TUBE:
        OutFile_Printf("GEOMETRY\n\n %s, %s\n", MarcSectReal(v[0] - v[1]), MarcSectReal(v[17]));
        return true;
    case ELEM_CURVED_TUBE:
        OutFile_Printf("GEOMETRY\n\n %s, %s, %s\n", MarcSectReal(v[0] - v[1]), MarcSectReal((v[0] - v[1]) / 2),
                       MarcSectReal(v[17]));
        return true;
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
        OutFile_Printf("GEOMETRY\n\n %s,", MarcSectReal(v[0]));
        // The fields are positional, so one nonzero value among the three brings out all of them,
        // zeros included.
        if (v[1] != 0 || v[2] != 0 || v[3] != 0)
            OutFile_Printf("%s, %s, %s", MarcSectReal(v[1]), MarcSectReal(v[2]), MarcSectReal(v[3]));
        OutFile_Printf("\n");
        return true;
    case ELEM_PLANE_STRAIN: {
        OutFile_Printf("GEOMETRY\n\n %s,", MarcSectReal(v[0]));
        const bool hybrid = s.hybridProperties.count(propertyId) != 0;
        const bool incompatible = s.incompatibleProperties.count(propertyId) != 0;
        // Flags are written as a pair: a property that is only incompatible prints 0, 1, so that
        // the second flag keeps its place.
        if (hybrid || incompatible) OutFile_Printf("%s, %s", MarcSectFlag(hybrid), MarcSectFlag(incompatible));
        OutFile_Printf("\n");
        return true;
    }
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC: MarcSectComposite(p); return true;
    case ELEM_AXISYMMETRIC:
        if (s.hybridProperties.count(propertyId) == 0) return false;
        OutFile_Printf("GEOMETRY\n 1,\n 0, 1\n");
        return true;
    case ELEM_SOLID: {
        const bool hybrid = s.hybridProperties.count(propertyId) != 0;
        const bool incompatible = s.incompatibleProperties.count(propertyId) != 0;
        // Comes before the early return, because a solid without flags may still need an entry in
        // ORIENTATION.
        MarcSectAxisTest(propertyId, p);
        if (!hybrid && !incompatible) return false;
        OutFile_Printf("GEOMETRY\n 1,\n 0, %s, %s\n", MarcSectFlag(hybrid), MarcSectFlag(incompatible));
        return true;
    }
    case ELEM_SOLID_PARABOLIC: MarcSectAxisTest(propertyId, p); return false;
    default: return false;
    }
}

void Marc_WriteGeometry()
{
    MarcScratch& s = MarcActiveOptions->scratch;
    Marc_WriteKeySets(s.byProperty, &s.propertySets, "PR", "", "ELEMENT", false);
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        if (s.propertySets.count(id) == 0) continue;
        if (Marc_WritePropertyGeometry(id)) OutFile_Printf("%s,\n", Marc_WriteSetName("PR", id));
    }
    for (const auto& [id, r] : s.beamOrientations) {
        // Entries keyed by their owner belong to the loop above. The rest are extra orientations:
        // key 105 with owner 7 uses the section number of property 7 but names the PR set of 105.
        if (std::fabs(static_cast<double>(id) - r.owner) <= 0.1) continue;
        if (Marc_WriteBeamGeometry(r.vector, r.bend, r.owner)) OutFile_Printf("%s,\n", Marc_WriteSetName("PR", id));
    }
}

// Cuts the list into runs of nearly equal angle and writes one set for each. The list must arrive
// sorted by key1, as only consecutive entries can join a run. The set number is the position in
// angleGroups counted from 1, which Marc_WriteOrientation uses to find the angle again.
int32_t Marc_WriteAngleSets(const std::vector<MarcSortEntry>& list, const char* prefix, const char* keyword)
{
    MarcScratch& s = MarcActiveOptions->scratch;
    size_t start = 0;
    while (start < list.size()) {
        // Entries are compared with the first of the run, not with the one before, so a run cannot
        // drift: 10.0 and 10.4 join, 10.8 is 0.8 away and starts a new one.
        size_t end = start + 1;
        while (end < list.size() && std::fabs(list[end].key1 - list[start].key1) <= 0.5) ++end;
        std::vector<int32_t> members;
        for (size_t k = start; k < end; ++k) members.push_back(list[k].id);
        std::sort(members.begin(), members.end());
        s.angleGroups.push_back(list[start].key1);
        Marc_WriteSet(0, nullptr, static_cast<int32_t>(s.angleGroups.size()), prefix, keyword, members);
        start = end;
    }
    return static_cast<int32_t>(s.angleGroups.size());
}

void Marc_WriteOrientation()
{
    const MarcWriteOptions* o = MarcActiveOptions;
    const MarcScratch& s = o->scratch;
    // The beam elements stand on their nodes: the deck has no offset of a beam's ends.
    Deck_NameUnwrittenLineOffsets("not written (the beams stand on their nodes)");
    // The angle sets are written before the ORIENTATION header, whose count depends on how many
    // groups they make.
    const int32_t groups = o->hasMaterialAngles ? Marc_WriteAngleSets(s.byAngle, "OT", "ELEMENT") : 0;
    const long total = groups + static_cast<long>(s.axisProperties.size());
    if (total == 0) return;
    OutFile_Printf("ORIENTATION\n %ld,\n", total);
    for (int32_t g = 1; g <= groups; ++g)
        OutFile_Printf("EDGE 1-2, %s\n%s,\n", MarcSectReal(s.angleGroups[g - 1]), Marc_WriteSetName("OT", g));
    for (int32_t id : s.axisProperties) {
        PropertyRecord p{};
        double a[3], b[3];
        // A property that cannot be read falls back to system 0, for which MarcSectAxes gives the
        // global axes 1, 0, 0 and 0, 1, 0, so the entry already counted in total is still written.
        MarcSectAxes(Db_Read(id, &p) ? p.csys : 0, a, b);
        OutFile_Printf("3D ANISO, 0.0, %s, %s, %s, %s, %s, %s\n", MarcSectReal(a[0]), MarcSectReal(a[1]),
                       MarcSectReal(a[2]), MarcSectReal(b[0]), MarcSectReal(b[1]), MarcSectReal(b[2]));
        OutFile_Printf("%s\n", Marc_WriteSetName("PR", id));
    }
}

void Marc_WriteSprings()
{
    for (int32_t id : MarcActiveOptions->scratch.springs) {
        ElementRecord e{};
        PropertyRecord p{};
        if (!Db_Read(id, &e) || !Db_Read(e.property, &p)) continue;
        // Only a spring with both values zero is left out. With value[1] alone, the first value is
        // still printed as zero to hold its place.
        if (p.value[0] == 0 && p.value[1] == 0) continue;
        OutFile_Printf("SPRINGS\n %ld, %i, %ld, %i, %s", static_cast<long>(e.node[0]), static_cast<int>(p.optionC),
                       static_cast<long>(e.node[1]), static_cast<int>(p.optionD), Txt_FormatReal(p.value[0], 8, 4));
        if (p.value[1] != 0) OutFile_Printf(", %s", Txt_FormatReal(p.value[1], 8, 4));
        OutFile_Printf("\n");
    }
}

void Marc_WriteMasses()
{
    std::map<int32_t, long> inertiaLost;  // property: mass elements whose inertias the deck lacks
    for (int32_t id : MarcActiveOptions->scratch.masses) {
        ElementRecord e{};
        PropertyRecord p{};
        if (!Db_Read(id, &e) || !Db_Read(e.property, &p)) continue;
        const double mass[3] = {p.value[7], p.value[11], p.value[12]};
        // The block carries translational masses only: rotary inertias and their products are named,
        // once a property with the count of its elements.
        const double* v = p.value;
        // Noted before the test for empty masses, so an element that has rotary inertia alone is
        // still reported.
        if (v[1] != 0.0 || v[2] != 0.0 || v[3] != 0.0 || v[4] != 0.0 || v[5] != 0.0 || v[6] != 0.0)
            ++inertiaLost[e.property];
        long count = 0;
        // The block opens with the number of entries to come: masses 2, 0, 2 give count 2 and
        // entries for directions 1 and 3.
        for (double m : mass) count += m != 0 ? 1 : 0;
        if (count == 0) continue;  // a block without masses says nothing
        OutFile_Printf("MASSES\n %ld,\n", count);
        for (int32_t d = 0; d < 3; ++d)
            if (mass[d] != 0)
                OutFile_Printf(" %1i, %s\n %ld,\n", static_cast<int>(d + 1), MarcSectReal(mass[d]),
                               static_cast<long>(e.node[0]));
    }
    for (const auto& [property, elements] : inertiaLost)
        Msg_Print(MSGF_ERROR, MARC_MSG_INERTIA_NOT_WRITTEN, static_cast<long>(property), elements);
    Deck_NameUnwrittenMassOffsets("not written (the MASSES block holds the mass at its node)");
}

void Marc_WriteTying()
{
    std::set<int32_t> written;  // a tie carries no element number
    for (int32_t id : MarcActiveOptions->scratch.rigids) {
        ElementRecord e{};
        if (!Db_Read(id, &e)) continue;
        std::vector<int32_t> types;
        // Flags 0 to 5 become tying types 1 to 6: flags 0 and 2 set give types 1 and 3.
        for (int32_t d = 0; d < 6; ++d)
            if (e.releaseA[d] != 0) types.push_back(d + 1);
        if (types.empty()) continue;
        written.insert(id);
        // All six directions together become one tie of type 100, in place of six separate ties
        // for each node pair.
        if (types.size() == 6) types = {100};
        OutFile_Printf("TYING\n\n");
        if (e.nodeListA <= 0) continue;
        // Each listed node is tied to node[0] once for each type, the listed node first: types 1
        // and 3 with two listed nodes give four ties. Table entries with node 0 are passed over.
        for (int32_t r : Db_Ids(DBT_ID_TABLE, e.nodeListA)) {
            IdTableRecord t{};
            int32_t at = r;
            if (!Db_Read(at, &t, e.nodeListA) || t.node == 0) continue;
            for (int32_t type : types)
                OutFile_Printf(" %i, %ld,\n %ld,\n", static_cast<int>(type), static_cast<long>(t.node),
                               static_cast<long>(e.node[0]));
        }
    }
    Deck_NameElementsWrittenAs(written, "TYING lines without element numbers");
}
