// The Olmid deck writer's driver and the series it owns: the card conventions, the header, the
// element library table, the coordinate-system table, the element generation (the Olmid element
// numbers and the centre nodes of curved tubes) and the nodes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "core/analysis_codes.h"
#include "interfaces/deck/deck_loads.h"
#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/msg/msg_common.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "editing/merge/merge_coincident.h"
#include "entities/elements/elem_types.h"
#include "interfaces/deck/deck_element_kinds.h"
#include "interfaces/deck/deck_file.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/nastran/nas_planar.h"
#include "interfaces/olmid/olm_messages.h"
#include "interfaces/olmid/olm_numbering.h"
#include "interfaces/olmid/olmid_solver.h"
#include "interfaces/olmid/olmid_writer.h"
#include "platform/win/win_defs.h"

namespace {

// Scratch lists. Olm_WriteDeck empties each one before and after its use, so that leftovers of an
// earlier command cannot join a selection or a merge.
constexpr int32_t OLM_LIST_BITS = 78, OLM_LIST_RANGES = 76;
constexpr int32_t OLM_SELECT_LIST = 1, OLM_MERGE_LIST = 2;
constexpr int32_t OLM_CATEGORY_PLAIN = 23, OLM_SELECT_RULE_NONE = 90;

// Material class of a property's material: 0 isotropic (or none), 1 orthotropic, 2 anisotropic.
int32_t OlmMaterialClass(const PropertyRecord* p, int32_t* materialType)
{
    *materialType = 0;
    MaterialRecord m;
    // A missing property, material or record counts as isotropic with type 0. Otherwise the raw
    // type is handed back even when the class is 0, because the tetra check in OlmLibraryFor tests
    // the type and not the class.
    if (p == nullptr || p->material <= 0 || !Db_Read(p->material, &m)) return 0;
    *materialType = m.matlType;
    if (m.matlType == 1 || m.matlType == 2) return 1;
    if (m.matlType == 3 || m.matlType == 4) return 2;
    return 0;
}

// The linear and parabolic forms of a shape share one LIB, so K1 is what tells them apart: both
// tetras are LIB 78, with K1 2 for four nodes and 1 for ten.
int32_t OlmSolidK1(int32_t topology)
{
    switch (topology) {
    case TOPO_TETRA4: return 2;
    case TOPO_WEDGE6: return 1;
    case TOPO_BRICK8: return 2;
    case TOPO_TETRA10: return 1;
    case TOPO_WEDGE15: return 0;
    case TOPO_BRICK20: return 1;
    default: return 0;
    }
}

// The result 0 for any other topology makes OlmBuildLibrary report the element as unsupported.
int32_t OlmSolidLib(int32_t topology, bool heat)
{
    switch (topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: return heat ? 79 : 78;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: return heat ? 65 : 55;
    case TOPO_BRICK8:
    case TOPO_BRICK20: return heat ? 49 : 48;
    default: return 0;
    }
}

// LIB and K1 to K5 of an element; LIB 0 when the library has no kind for it.
OlmLibraryEntry OlmLibraryFor(int32_t id, const ElementRecord& e)
{
    OlmidWriterState* s = g_OlmWriter;
    // Zeroed, so a case that leaves without setting lib rejects the element; most structural kinds
    // do so in a heat analysis.
    OlmLibraryEntry r{};
    PropertyRecord prop;
    // prop is filled only when this is true, so each use of it below has to test haveProperty
    // first.
    const bool haveProperty = e.property > 0 && Db_Read(e.property, &prop);
    int32_t materialType = 0;
    const int32_t cls = OlmMaterialClass(haveProperty ? &prop : nullptr, &materialType);
    const bool heat = s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT;
    const bool tria = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6;
    const bool parabolicPlanar = e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD8;
    const bool elementAxes = haveProperty && prop.optionA != 0;
    const char* material = Shell_EntityTypeName(DBT_MATERIAL);
    const int32_t materialId = haveProperty ? prop.material : 0;
    const bool planeStrain = e.elemType == ELEM_PLANE_STRAIN || e.elemType == ELEM_PLANE_STRAIN_PARABOLIC;
    switch (e.elemType) {
    case ELEM_ROD: r.lib = heat ? 33 : 8; break;
    case ELEM_BAR:
        if (heat) break;
        r = {4, {static_cast<int16_t>(s->shear ? 1 : 2), 1, 1, 0, 0}};
        break;
    case ELEM_TUBE:
        // For the same shear choice the tube's K1 is one lower than that of the bar and the beam:
        // 0 with shear and 1 without.
        if (!heat) r = {7, {static_cast<int16_t>(s->shear ? 0 : 1), 0, 0, 0, 0}};
        break;
    case ELEM_BEAM:
        if (!heat) r = {64, {static_cast<int16_t>(s->shear ? 1 : 2), 1, 1, 0, 0}};
        break;
    case ELEM_SPRING:
        if (!heat) r.lib = haveProperty && prop.optionB != 0 ? 14 : 47;
        break;
    case ELEM_GAP:
        if (heat) break;
        // The first gap sets the library number and clears the flag. Olm_WriteDeckFile reads the
        // flag later to decide whether the run is iterative, so the library must be built before
        // the load steps.
        if (s->noGapYet) s->gapLibrary = 12;
        s->noGapYet = 0;
        r.lib = static_cast<int16_t>(s->gapLibrary);
        r.k[1] = haveProperty && std::fabs(prop.value[0]) < 1e-15 ? 1 : 0;
        break;
    case ELEM_MEMBRANE:
    case ELEM_BENDING_PLATE:
    case ELEM_PLATE:
        // Of these three only ELEM_PLATE has a heat library; the membrane and the bending plate
        // keep LIB 0 there.
        if (heat) {
            if (e.elemType == ELEM_PLATE) r.lib = 59;
            break;
        }
        r.lib = 13;
        r.k[0] = e.elemType == ELEM_MEMBRANE ? 1 : e.elemType == ELEM_BENDING_PLATE ? 2 : 0;
        // An orthotropic membrane, for example, becomes LIB 13 with K1 1 and K3 3; an anisotropic
        // plate gets K1 0 and K3 4.
        r.k[2] = cls == 1 ? 3 : cls == 2 ? 4 : 0;
        break;
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
        // Taken from the topology and not from the element type: six-node triangles and eight-node
        // quads give 1, all others 2.
        r.k[0] = parabolicPlanar ? 1 : 2;
        if (heat) {
            r.lib = tria ? 68 : 58;
            r.k[1] = planeStrain ? 1 : 0;
        } else {
            r.lib = tria ? 56 : 53;
            // Axisymmetric elements always get 0. Plane strain gets 2, or 1 when the option asks
            // for it as plane stress.
            r.k[1] = planeStrain ? (s->planeStrainAsStress ? 1 : 2) : 0;
            r.k[3] = cls == 1 ? 2 : cls == 2 ? 5 : 0;
        }
        break;
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        r.lib = static_cast<int16_t>(OlmSolidLib(e.topology, heat));
        if (r.lib == 0) break;
        r.k[0] = static_cast<int16_t>(OlmSolidK1(e.topology));
        if (heat) {
            r.k[1] = cls == 0 ? 0 : elementAxes ? 2 : 1;
        } else {
            // Orthotropic gives 1 or 2 and anisotropic 4 or 5, the higher number when the property
            // asks for element axes. The heat branch makes no difference between the two classes.
            r.k[1] = cls == 0 ? 0 : cls == 1 ? (elementAxes ? 2 : 1) : (elementAxes ? 5 : 4);
        }
        // Tetras go out as isotropic, with an error that names the material. Any nonzero type
        // counts here, even one whose class is 0. As this is the first branch, the axes message is
        // not given as well.
        if (!heat && r.lib == 78 && materialType != 0) {
            Msg_Print(MSGF_ERROR, OLM_MSG_TETRA_NONISOTROPIC, material, (long)materialId);
            r.k[1] = 0;
        } else if (cls != 0 && !elementAxes && haveProperty && prop.csys != 0) {
            // Reported only: the element keeps its LIB and the K2 for material axes, and is still
            // written.
            Msg_Print(MSGF_ERROR, OLM_MSG_NOT_GLOBAL, material, (long)materialId);
        }
        break;
    case ELEM_MASS:
        if (!heat) r.lib = 44;
        break;
    case ELEM_RIGID:
        // LIB 72 is also the type that Olm_ReadElementData expects for a rigid element, so the two
        // must change together.
        if (!heat) r = {72, {1, 0, 0, 0, 0}};
        break;
    case ELEM_CURVED_TUBE:
        if (!heat) r.lib = 29;
        break;
    default: break;
    }
    (void)id;
    return r;
}

// The elements' library entries: six numbers each, at most OLM_LIBRARY_MAX distinct ones.
void OlmBuildLibrary()
{
    OlmidWriterState* s = g_OlmWriter;
    ElementRecord e;
    std::set<int32_t> overLimit;  // elements of kinds past the table's last entry
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (!Db_Read(id, &e)) continue;
        const OlmLibraryEntry lib = OlmLibraryFor(id, e);
        // The element is named in an error and gets no table entry, but the loop goes on, so one
        // pass reports all such elements.
        if (lib.lib == 0) {
            Msg_Print(MSGF_ERROR, MSG_ELEM_UNSUPPORTED, (long)id);
            continue;
        }
        // Entry numbers start at 1, which leaves 0 free to mean "not found yet" and also ends the
        // search loop at the first match.
        int32_t entry = 0;
        for (int32_t k = 0; k < s->libraryCount && entry == 0; ++k)
            if (std::memcmp(&s->library[k], &lib, sizeof lib) == 0) entry = k + 1;
        if (entry == 0) {
            // A full table refuses only new kinds; an element whose kind is already listed still
            // finds its entry above.
            if (s->libraryCount >= OLM_LIBRARY_MAX) {
                Msg_Print(MSGF_ERROR, OLM_MSG_TOO_MANY_KINDS, (long)OLM_LIBRARY_MAX);
                overLimit.insert(id);
                continue;
            }
            s->library[s->libraryCount++] = lib;
            // After the increment the count is the number of the new entry: the first one, stored
            // at index 0, becomes entry 1.
            entry = s->libraryCount;
        }
        // Only the library number is known at this point. The Olmid number is given by
        // OlmWriteCard when the element's card goes out.
        Olm_SetEntry(id, OlmElementEntry{entry, 0, 0, 0});
    }
    Deck_NameElementsSkipped(overLimit, "the element library table is full");
    // A rigid link ties one dependent node: an element of several goes out as one link a node.
    long split = 0, links = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        if (!Db_Read(id, &e) || e.elemType != ELEM_RIGID || overLimit.count(id) != 0) continue;
        // With no buffer the call serves only to count the dependent nodes. Elements with 3 and 1
        // of them give split 1 and links 3, because a single one needs no splitting.
        const int32_t n = Olm_RigidNodes(e, nullptr, 0);
        if (n > 1) {
            ++split;
            links += n;
        }
    }
    if (split > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Rigid Element(s) with several dependent Nodes written as %ld Rigid Element(s), one a Node",
                      split, links);
}

// Curved tube centre: false (nothing stored) when the bend radius cannot reach the chord.
bool OlmCentreOf(int32_t id, const ElementRecord& e, double centre[3])
{
    NodeRecord a, b;
    PropertyRecord prop;
    // A missing end node returns false without the message given further down.
    if (!Db_Read(e.node[0], &a) || !Db_Read(e.node[1], &b)) return false;
    // Without a property the radius is 0, which cannot span two separate ends, so the element is
    // reported below.
    const double radius = e.property > 0 && Db_Read(e.property, &prop) ? prop.value[17] : 0.0;
    double v[3] = {e.orient[0], e.orient[1], e.orient[2]};
    NodeRecord o;
    // An orientation node that can be read takes precedence over the stored vector.
    if (e.orientNode > 0 && Db_Read(e.orientNode, &o)) {
        v[0] = o.x - a.x;
        v[1] = o.y - a.y;
        v[2] = o.z - a.z;
    }
    const double h[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double chord2 = h[0] * h[0] + h[1] * h[1] + h[2] * h[2];
    // Squared distance from the chord's midpoint to the centre, by Pythagoras. Radius 5 and chord
    // 6 give 25 - 36/4 = 16, so d is 4.
    const double under = radius * radius - chord2 / 4.0;
    double vh[3] = {v[1] * h[2] - v[2] * h[1], v[2] * h[0] - v[0] * h[2], v[0] * h[1] - v[1] * h[0]};
    // Twice crossed with the chord, the orientation becomes a direction at right angles to the
    // chord in the plane of the bend, pointing away from the orientation vector. With the chord
    // (6,0,0) and orientation (0,1,0), u is (0,-36,0); for the radius 5 above, a tube starting at
    // the origin has its centre at (3,-4,0).
    double u[3] = {vh[1] * h[2] - vh[2] * h[1], vh[2] * h[0] - vh[0] * h[2], vh[0] * h[1] - vh[1] * h[0]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // The negated tests also catch NaN, which fails every comparison. A tiny ul means that the
    // ends coincide or that the orientation is parallel to the chord, so no plane is defined. An
    // under of exactly 0 passes: the bend is a half circle and the centre is the chord's midpoint.
    if (!(under >= 0.0) || !(ul > 1e-15) || !std::isfinite(under)) {
        Msg_Print(MSGF_ERROR, OLM_MSG_BAD_CENTRE, (long)id, Txt_FormatReal(radius, 12, 8));
        return false;
    }
    const double d = std::sqrt(under);
    for (int k = 0; k < 3; ++k) u[k] /= ul;
    centre[0] = (a.x + b.x) / 2 + d * u[0];
    centre[1] = (a.y + b.y) / 2 + d * u[1];
    centre[2] = (a.z + b.z) / 2 + d * u[2];
    return true;
}

// Writes one element card and gives it the next Olmid number. The element needs its entry from
// OlmBuildLibrary; without one nothing is written and no number is used up.
void OlmWriteCard(int32_t elementId, const int32_t* nodes, int32_t count)
{
    OlmidWriterState* s = g_OlmWriter;
    OlmElementEntry* entry = Olm_FindEntry(elementId);
    if (entry == nullptr) return;
    // Counted per card and not per element, so a rigid element with three dependent nodes uses
    // three numbers and its entry keeps the last.
    entry->olmidNumber = ++s->olmidCounter;
    char line[256];
    int32_t at = 0;
    // Unused node fields are filled with blanks, because the numbers after them must stay in their
    // columns.
    for (int32_t k = 0; k < 8; ++k)
        at += std::snprintf(line + at, sizeof line - at, "%6s", k < count ? Txt_FormatInt(nodes[k]) : "");
    at += std::snprintf(line + at, sizeof line - at, "%6ld%6ld%6ld%6i%3i%3i", (long)entry->libraryEntry,
                        (long)entry->material, (long)entry->realSet, 1, 1, 1);
    OutFile_Printf("%s%s\n", line, count > 8 ? " +" : "");
    // Nodes 9 to 20 go on a second card, announced by the "+" on the first. A ten-node tetra puts
    // eight nodes on the first card and two on the second, followed by ten blank fields.
    if (count > 8) {
        at = 0;
        for (int32_t k = 8; k < 20; ++k)
            at += std::snprintf(line + at, sizeof line - at, "%6s", k < count ? Txt_FormatInt(nodes[k]) : "");
        OutFile_Printf("%s\n", line);
    }
}

}  // namespace

void Olm_WriteSeriesLine(const char* name)
{
    char dots[80] = {};
    // The dots fill name and dots up to 70 characters: "1.4 Element Library Table" has 25, so 45
    // dots follow. A name of 70 or more gets none. Unlike the entity comments, this line is
    // written even when comments are skipped.
    const int32_t n = 70 - static_cast<int32_t>(std::strlen(name));
    for (int32_t k = 0; k < n && k < 79; ++k) dots[k] = '.';
    OutFile_Printf("$ Series %s%s\n", name, dots);
}

void Olm_WriteEnd() { OutFile_Printf("END\n"); }

void Olm_WriteEntityComment(int32_t entityType, int32_t id, const char* title)
{
    if (Olm_SkipComments()) return;
    char text[32];
    if (title == nullptr || title[0] == '\0') Msg_LoadString(MSG_UNTITLED, text, 27);
    else Txt_CopyBounded(text, title, 27);
    // Cleaned in the local copy, so the caller's title stays as it is.
    Deck_CleanText(text);
    OutFile_Printf("$ %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), (long)id, text);
}

// The star block depends on the comment option; the model notes hook and the title line below it
// are run in both cases.
void Olm_WriteHeader()
{
    OlmidWriterState* s = g_OlmWriter;
    if (!Olm_SkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        OutFile_Printf("$ %s\n", stars);
        OutFile_Printf("$   Written by : %s\n", Shell_Caption());
        OutFile_Printf("$   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            OutFile_Printf("$   From Model : %s\n",
                           Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 63));
        }
        const time_t now = Olm_Now();
        struct tm local;
        // The text from asctime_r ends with its own newline, so the format below has none.
        // Starting with a bare newline keeps the line ended when the time cannot be converted.
        char date[64] = "\n";
        if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
        OutFile_Printf("$   Date       : %s", date);
        OutFile_Printf("$ %s\n", stars);
        OutFile_Printf("$ \n");
    }
    Olm_WriteModelNotesHook(Deck_WriteNoteLine);
    char title[OLM_TITLE_CHARS + 1];
    Txt_CopyBounded(title, s->title, sizeof title);
    Deck_CleanText(title);
    // Cut or padded to 79 columns, so that the '-' always stands in column 80.
    OutFile_Printf("%-79.79s%c\n", title, '-');
}

void Olm_WriteElementLibrary()
{
    OlmidWriterState* s = g_OlmWriter;
    // Has to run first: it fills the rows written here and also the element entries that the
    // generation table looks up later.
    OlmBuildLibrary();
    Olm_WriteSeriesLine("1.4 Element Library Table");
    for (int32_t k = 0; k < s->libraryCount; ++k) {
        const OlmLibraryEntry& e = s->library[k];
        // The row number is k + 1 and so agrees with the 1-based entry number on the element
        // cards. K3 to K5 stand after a gap of 18 blank columns.
        OutFile_Printf("%3i%3i%3i%3i                  %3i%3i%3i\n", k + 1, e.lib, e.k[0], e.k[1], e.k[2], e.k[3],
                       e.k[4]);
    }
    Olm_WriteEnd();
}

// Writes an empty table, its heading and END alone.
void Olm_WriteCoordinateSystems()
{
    Olm_WriteSeriesLine("2.1 Coordinate System Definition Table");
    Olm_WriteEnd();
}

// The centre node goes into the generated list and into the caller's copy of the element; the
// model's database is not changed.
bool Olm_AddCentreNode(ElementRecord* e, const double centre[3])
{
    OlmidWriterState* s = g_OlmWriter;
    const int32_t id = s->nextFreeNode;
    Olm_GeneratedNodes().push_back(OlmGeneratedNode{id, centre[0], centre[1], centre[2]});
    e->node[2] = id;
    // Steps over ids the model already uses, so that the next centre node gets a free one. If 11
    // was just given and nodes 12 and 13 exist, the next is 14.
    int32_t next = id + 1;
    while (Db_RecordExists(DBT_NODE, SET_MAIN, next)) ++next;
    s->nextFreeNode = next;
    return true;
}

// Runs after the element library, which gives each element its entry, and before Olm_WriteNodes,
// which writes the centre nodes collected here.
void Olm_WriteElementGeneration()
{
    OlmidWriterState* s = g_OlmWriter;
    Olm_WriteSeriesLine("3.1 Element Generation Table");
    ElementRecord e;
    for (int32_t id : Olm_EntryElements()) {
        if (!Db_Read(id, &e)) continue;
        const int32_t kind = Olm_NumberKind(e.elemType);
        if (kind == OLM_NUMBER_RIGID) {
            int32_t dependent[4096];
            const int32_t n = Olm_RigidNodes(e, dependent, 4096);
            // Both limits are needed: n is the count the call returns, while the buffer holds no
            // more than 4096 nodes.
            for (int32_t k = 0; k < n && k < 4096; ++k) {
                // One card per dependent node, each time with the element's first node in front.
                const int32_t pair[2] = {e.node[0], dependent[k]};
                OlmWriteCard(id, pair, 2);
            }
            continue;
        }
        if (kind == OLM_NUMBER_CURVED_TUBE) {
            double centre[3];
            int32_t nodes[3] = {e.node[0], e.node[1], 0};
            int32_t count = 2;
            // Without a centre the tube is still written, with its two end nodes only. OlmCentreOf
            // reports a bend that cannot be formed.
            if (OlmCentreOf(id, e, centre)) {
                Olm_AddCentreNode(&e, centre);
                nodes[2] = e.node[2];
                count = 3;
            }
            OlmWriteCard(id, nodes, count);
            continue;
        }
        if (kind == OLM_NUMBER_NONE) continue;
        int32_t nodes[ELEM_NODE_SLOTS];
        const int32_t count = Olm_ToOlmidNodeOrder(e, nodes);
        OlmWriteCard(id, nodes, count);
    }
    Olm_WriteEnd();
    // The number reported is that of the cards written, so split rigid elements count once for
    // each link.
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, (long)s->olmidCounter, Shell_EntityTypeName(DBT_ELEMENT));
}

void Olm_WriteNodes()
{
    const int32_t count = Db_CountRecords(DBT_NODE);
    // The heading needs at least one node in the model, while the END below is written in every
    // case.
    if (count > 0) Olm_WriteSeriesLine("4.1 Nodes");
    long written = 0;
    NodeRecord n;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        if (!Db_Read(id, &n)) continue;
        OutFile_Printf("%6ld%6i%6i%6i%12s%12s%12s\n", (long)id, 0, 0, 0, Txt_FormatReal(n.x, 12, 8),
                       Txt_FormatReal(n.y, 12, 8), Txt_FormatReal(n.z, 12, 8));
        ++written;
    }
    // These nodes exist only in the deck. They follow the model's nodes in the same column layout,
    // under the ids that the curved tube cards refer to.
    for (const OlmGeneratedNode& g : Olm_GeneratedNodes()) {
        OutFile_Printf("%6ld%6i%6i%6i%12s%12s%12s\n", (long)g.id, 0, 0, 0, Txt_FormatReal(g.x, 12, 8),
                       Txt_FormatReal(g.y, 12, 8), Txt_FormatReal(g.z, 12, 8));
        ++written;
    }
    Olm_WriteEnd();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, written, Shell_EntityTypeName(DBT_NODE));
}

// Writes the series in order, with g_OlmWriter already set by the caller. Every step runs only
// while s->cont is set, so a step that clears it stops the rest, and the end of the function then
// discards the file. True means that a complete deck was written and closed.
bool Olm_WriteDeckFile(const char* path, bool append, const std::vector<int32_t>& loadSets)
{
    OlmidWriterState* s = g_OlmWriter;
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    Olm_ClearTables();
    // Node numbers and Olmid element numbers stand in six columns: a larger one cannot be written.
    const int32_t widest = 999999;
    int32_t highest = 0;
    // Keeps the last id, which relies on Db_Ids giving them in ascending order.
    for (int32_t id : Db_Ids(DBT_NODE)) highest = id;
    if (highest > widest || Db_CountRecords(DBT_ELEMENT) > widest || s->nextFreeNode > widest) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_TOO_WIDE, (long)(highest > widest ? highest : s->nextFreeNode));
        // Goes on instead of returning, so that the file is discarded and the tables are cleared
        // at the one common exit.
        s->cont = 0;
    }
    s->loadStepCount = static_cast<int32_t>(loadSets.size());
    // Read once here and used twice: to count the steps before anything is written, and to write
    // them near the end.
    std::vector<FunctionPointRecord> points;
    if (s->analysisType == ATYPE_TRANSIENT_HEAT && s->transientFunction > 0) {
        FunctionPointRecord pt;
        for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, s->transientFunction))
            if (Db_Read(id, &pt, s->transientFunction)) points.push_back(pt);
        s->loadStepCount = 0;
        for (const FunctionPointRecord& p : points) s->loadStepCount += p.x >= 0 ? 1 : 0;
    }
    // The order matters. The library creates the entries that the element cards need and finds the
    // gaps that make a run iterative, and the element generation creates the centre nodes that the
    // node table writes.
    if (s->cont) Olm_WriteHeader();
    if (s->cont) Olm_WriteJobParameters(s->transientLoadSet);
    if (s->cont) Olm_WriteElementLibrary();
    if (s->cont) Olm_WriteRealConstants();
    if (s->cont) Olm_WriteCoordinateSystems();
    if (s->cont) Olm_NumberMaterials();
    if (s->cont) Olm_WriteElementGeneration();
    if (s->cont) Olm_WriteNodes();
    if (s->cont) Olm_WriteMaterials();
    if (s->cont && (s->analysisType == ATYPE_MODES || s->analysisType == ATYPE_RESPONSE_SPECTRUM) && s->dynamicDof)
        Olm_WriteActiveDofs();
    if (s->cont) Olm_WriteConstraintEquations();
    int32_t stepsWritten = 0;
    bool skipSteps = false;
    if (s->analysisType == ATYPE_MODES || s->analysisType == ATYPE_RESPONSE_SPECTRUM) {
        // Modal and spectrum runs get a single step, with -1 in place of a load set id.
        if (s->cont) Olm_WriteLoadStep(-1, true, false, 0.0, 0);
    } else if (s->analysisType == ATYPE_TRANSIENT_HEAT) {
        // One step per point of the control function: its X the time, its Y the increment count.
        for (size_t k = 0; k < points.size() && s->cont && s->transientLoadSet > 0; ++k) {
            const double y = points[k].y;
            // Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5
            // gives -3. A plain cast would cut 2.9 to 2.
            const int32_t increments = static_cast<int32_t>(y < 0 ? std::ceil(y - 0.5) : std::floor(y + 0.5));
            Olm_WriteLoadStep(s->transientLoadSet, true, true, points[k].x, increments);
        }
    } else {
        // Gaps, or temperature-dependent materials in steady heat, make the run iterative.
        const bool iterative = !s->noGapYet || (s->analysisType == ATYPE_SS_HEAT && s->tempDependent);
        // The iteration dialog appears only when there is a load step to write. Cancelling it
        // leaves out the load steps but does not clear cont, so the deck is still closed and kept.
        if (s->cont && !loadSets.empty() && iterative &&
            IfacePrompt_RunDialog(Shell_MainWindow(), OLM_IDD_ITERATION) != IDOK)
            skipSteps = true;
        for (size_t k = 0; k < loadSets.size() && s->cont && !skipSteps; ++k) {
            // The third argument in the calls of this branch is false; only the transient heat
            // steps pass a time and an increment count.
            Olm_WriteLoadStep(loadSets[k], k == 0, false, 0.0, 0);
            ++stepsWritten;
        }
        if (stepsWritten > 0)
            Msg_Print(MSGF_WARNING, MSG_TRANSLATED, (long)stepsWritten, Shell_EntityTypeName(DBT_LOAD_SET));
    }
    // The list outlives this call, so it is emptied here; otherwise the next deck would carry
    // these centre nodes too.
    Olm_GeneratedNodes().clear();
    // Read before the close, so that a failed write and a failed close stay apart and only one of
    // them is reported.
    const bool writeError = OutFile_Error() != 0;
    if (writeError) Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_WRITE_ERROR, path, Txt_SystemErrorText());
    // A deck refused on the way is not kept.
    bool closed = false;
    if (s->cont) closed = OutFile_Close() == 0;
    else OutFile_Discard();
    // The last buffered lines reach the file only at the close: a failure there is a write error too.
    if (s->cont && !closed && !writeError)
        Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_WRITE_ERROR, path, Txt_SystemErrorText());
    // Olm_WriteDeck offers the deck to the solver only on this result, so a refusal, a write error
    // and a failed close must each make it false.
    const bool complete = s->cont && !writeError && closed;
    Olm_ClearTables();
    return complete;
}

// Asks for everything first, then writes the deck and offers to run it. The state is local:
// g_OlmWriter points to it only while a dialog or the writer needs it and is reset to null each
// time, so no pointer to it remains after the return. modelChanged may be null; it is only ever
// set to 1, never cleared.
void Olm_WriteDeck(int32_t analysisType, uint8_t* modelChanged, bool run)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    OlmidWriterState state;
    Olm_ResetState(&state, analysisType);
    const ModelHeader* h = Db_Header();
    if (h != nullptr && h->activeId[DBT_CONSTRAINT_SET] > 0) state.constraintSet = h->activeId[DBT_CONSTRAINT_SET];
    // The question is asked only when the model is marked as not rebuilt, and any answer but yes
    // ends the command.
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, false, true, false, 3, 3, false);
        // Recorded even when the check refuses to go on, because the model may have been changed
        // by then.
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    // The test of go comes first, so that no file dialog appears after an earlier refusal.
    go = go && Deck_ChooseFile(run, "OLMID", ".inp", "*.inp", OLM_STR_PROGRAM, OLM_STR_WRITE_FILTER, path, &append);
    if (go) {
        g_OlmWriter = &state;
        // The dialog reaches the state through g_OlmWriter. The branches below therefore read
        // state.analysisType and not the parameter.
        go = IfacePrompt_RunDialog(Shell_MainWindow(), OLM_IDD_OPTIONS) == IDOK;
        g_OlmWriter = nullptr;
    }
    std::vector<int32_t> sets;
    // With no load sets there is nothing to select: the list stays empty and the deck goes out
    // without load steps. The last branch names these two types again so that they are not refused
    // as unsupported.
    if (go && (state.analysisType == ATYPE_STATIC || state.analysisType == ATYPE_SS_HEAT) &&
        Db_CountRecords(DBT_LOAD_SET) > 0) {
        Db_DeleteSet(OLM_LIST_BITS, OLM_SELECT_LIST);
        Db_DeleteSet(OLM_LIST_RANGES, OLM_SELECT_LIST);
        const int32_t chosen = IfacePrompt_SelectEntities(
            Shell_MainWindow(), IFACE_SELECT_IDS, OLM_SELECT_RULE_NONE, OLM_CATEGORY_PLAIN, DBT_LOAD_SET,
            STR_SELECT_MANY_TO_TRANSLATE, OLM_LIST_RANGES, OLM_SELECT_LIST, 1, OLM_LIST_BITS, OLM_SELECT_LIST, 1, 1);
        Db_DeleteSet(OLM_LIST_RANGES, OLM_SELECT_LIST);
        // A cancelled selection is a Cancel, not a negative step count in the deck.
        if (chosen < 0) go = false;
        // Walks the load sets of the model, so the steps follow the database's order and not the
        // order of selection.
        for (int32_t id : Db_Ids(DBT_LOAD_SET))
            if (chosen > 0 && IdList_Contains(OLM_LIST_BITS, OLM_SELECT_LIST, id)) sets.push_back(id);
        Db_DeleteSet(OLM_LIST_BITS, OLM_SELECT_LIST);
    } else if (go && (state.analysisType == ATYPE_MODES || state.analysisType == ATYPE_RESPONSE_SPECTRUM)) {
        g_OlmWriter = &state;
        go = IfacePrompt_RunDialog(Shell_MainWindow(), OLM_IDD_MODAL) == IDOK;
        g_OlmWriter = nullptr;
    } else if (go && state.analysisType == ATYPE_TRANSIENT_HEAT) {
        if (Db_CountRecords(DBT_FUNCTION) == 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, OLM_MSG_NO_TIME_FUNCTION);
            go = false;
        } else if (Db_CountRecords(DBT_LOAD_SET) > 0) {
            const int32_t active = h != nullptr ? h->activeId[DBT_LOAD_SET] : 0;
            const int32_t set =
                IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_LOAD_SET, STR_SELECT_ONE_TO_TRANSLATE, 0, active, 1);
            // The function is asked for only after a load set was chosen; -1 stands for the prompt
            // that was not shown and ends the command in the test below.
            const int32_t function =
                set > 0 ? IfacePrompt_SelectEntity(Shell_MainWindow(), DBT_FUNCTION, OLM_STR_CONTROL_FUNCTION, 0, 0, 1)
                        : -1;
            if (set <= 0 || function <= 0) {
                go = false;
            } else {
                state.transientLoadSet = set;
                state.transientFunction = function;
            }
        }
    } else if (go && state.analysisType != ATYPE_STATIC && state.analysisType != ATYPE_SS_HEAT) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_SUPPORTED, "Analysis Type", (long)state.analysisType);
        go = false;
    }
    if (go && state.autoMerge) {
        Db_DeleteSet(OLM_LIST_BITS, OLM_MERGE_LIST);
        bool added = true;
        // Once one id cannot be added the rest are not tried, and the merge does not run on a
        // partial list.
        for (int32_t id : Db_Ids(DBT_NODE)) added = added && IdList_Add(OLM_LIST_BITS, OLM_MERGE_LIST, id);
        // Taken before the merge; a different count afterwards is how a changed model is
        // recognised.
        const int32_t before = Db_CountRecords(DBT_NODE);
        if (!added) go = false;
        else
            Merge_CheckCoincident(DBT_NODE, OLM_LIST_BITS, OLM_MERGE_LIST, OLM_MERGE_LIST, state.mergeTolerance, true,
                                  false, false, false, false, false);
        Db_DeleteSet(OLM_LIST_BITS, OLM_MERGE_LIST);
        // Merged nodes changed the model: the caller offers to save it.
        if (Db_CountRecords(DBT_NODE) != before && modelChanged != nullptr) *modelChanged = 1;
    }
    // Everything up to here was asked or prepared, so leaving now writes no deck. A model change
    // is already noted for the caller.
    if (!go) {
        return;
    }
    g_OlmWriter = &state;
    const bool complete = Olm_WriteDeckFile(path, append, sets);
    g_OlmWriter = nullptr;
    // Left out for both heat analyses, whose decks do not get this check for constraint sets that
    // were not written.
    if (complete && state.analysisType != ATYPE_SS_HEAT && state.analysisType != ATYPE_TRANSIENT_HEAT)
        Deck_NameUnwrittenConstraintSets({state.constraintSet});
    // Only a complete deck is offered to the solver; the closing line comes last.
    if (!complete) Msg_Print(MSGF_ERROR, MSG_NOT_RUN, path);
    // Errors on single elements, such as an unsupported kind, do not make the deck incomplete, so
    // this box can appear for a deck that may still be run.
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    // With run set the solver starts without asking. Olm_StartSolver writes the results name into
    // path, so the deck's name is gone after this call.
    if (complete && (run || Msg_Ask(MB_YESNO, MSG_ASK_BEGIN_SOLUTION) == 1)) Olm_StartSolver(path);
}
