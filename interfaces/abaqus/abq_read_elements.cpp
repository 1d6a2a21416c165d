// *ELEMENT: the deck's element names matched against a table of name patterns (type, topology),
// formulation bits from the letters of the name, nodes reordered into the model's node slots, and
// the property of the element set. Also the first pass's registration of section and material names.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "core/util/fields.h"
#include "entities/elements/elem_check.h"
#include "interfaces/abaqus/abq_deck_normals.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

struct AbqElementName {
    const char* pattern;
    int32_t topology;
    int32_t type;
};

// Tried from the top; the first pattern that stands anywhere in the TYPE= value wins.
const AbqElementName ELEMENT_NAMES[] = {
    {"C3D20", TOPO_BRICK20, ELEM_SOLID_PARABOLIC},
    {"C3D27", TOPO_BRICK20, ELEM_SOLID_PARABOLIC},
    {"C3D4", TOPO_TETRA4, ELEM_SOLID},
    {"C3D6", TOPO_WEDGE6, ELEM_SOLID},
    {"C3D8", TOPO_BRICK8, ELEM_SOLID},
    {"C3D10", TOPO_TETRA10, ELEM_SOLID_PARABOLIC},
    {"C3D15", TOPO_WEDGE15, ELEM_SOLID_PARABOLIC},
    {"CPS3", TOPO_TRIA3, ELEM_PLANE_STRAIN},
    {"CPS4", TOPO_QUAD4, ELEM_PLANE_STRAIN},
    {"CPS6", TOPO_TRIA6, ELEM_PLANE_STRAIN_PARABOLIC},
    {"CPS8", TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC},
    {"STRI3", TOPO_TRIA3, ELEM_PLATE},
    {"S3", TOPO_TRIA3, ELEM_PLATE},
    {"STRI6", TOPO_TRIA6, ELEM_PLATE_PARABOLIC},
    {"S4", TOPO_QUAD4, ELEM_PLATE},
    {"S8", TOPO_QUAD8, ELEM_PLATE_PARABOLIC},
    {"S9", TOPO_QUAD8, ELEM_PLATE_PARABOLIC},
    {"DS4", TOPO_QUAD4, ELEM_PLATE},
    {"DS8", TOPO_QUAD8, ELEM_PLATE_PARABOLIC},
    {"C1D2", TOPO_LINE2, ELEM_ROD},
    {"F2D2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"DC1D2", TOPO_LINE2, ELEM_ROD},
    {"B31", TOPO_LINE2, ELEM_BEAM},
    {"B33", TOPO_LINE2, ELEM_BEAM},
    {"B34", TOPO_LINE2, ELEM_BEAM},
    {"PIPE31", TOPO_LINE2, ELEM_TUBE},
    {"B21", TOPO_LINE2, ELEM_BEAM},
    {"B23", TOPO_LINE2, ELEM_BEAM},
    {"PIPE21", TOPO_LINE2, ELEM_TUBE},
    {"T3D2", TOPO_LINE2, ELEM_ROD},
    {"T2D2", TOPO_LINE2, ELEM_ROD},
    {"CPE3", TOPO_TRIA3, ELEM_PLANE_STRAIN},
    {"CPE4", TOPO_QUAD4, ELEM_PLANE_STRAIN},
    {"CPE6", TOPO_TRIA6, ELEM_PLANE_STRAIN_PARABOLIC},
    {"CPE8", TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC},
    {"CGPE6", TOPO_TRIA6, ELEM_PLANE_STRAIN},
    {"CGPE8", TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC},
    {"C2D3", TOPO_TRIA3, ELEM_PLANE_STRAIN},
    {"C2D4", TOPO_QUAD4, ELEM_PLANE_STRAIN},
    {"C2D6", TOPO_TRIA6, ELEM_PLANE_STRAIN_PARABOLIC},
    {"C2D8", TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC},
    {"F3D3", TOPO_TRIA3, ELEM_PLOT_PLANAR},
    {"F3D4", TOPO_QUAD4, ELEM_PLOT_PLANAR},
    {"R3D3", TOPO_TRIA3, ELEM_PLOT_PLANAR},
    {"R3D4", TOPO_QUAD4, ELEM_PLOT_PLANAR},
    {"CAX3", TOPO_TRIA3, ELEM_AXISYMMETRIC},
    {"CAX4", TOPO_QUAD4, ELEM_AXISYMMETRIC},
    {"CAX6", TOPO_TRIA6, ELEM_AXISYMMETRIC_PARABOLIC},
    {"CAX8", TOPO_QUAD8, ELEM_AXISYMMETRIC_PARABOLIC},
    {"CAXA4", TOPO_QUAD4, ELEM_AXISYMMETRIC},
    {"CAXA8", TOPO_QUAD8, ELEM_AXISYMMETRIC_PARABOLIC},
    {"CGAX3", TOPO_TRIA3, ELEM_AXISYMMETRIC},
    {"CGAX4", TOPO_QUAD4, ELEM_AXISYMMETRIC},
    {"CGAX6", TOPO_TRIA6, ELEM_AXISYMMETRIC_PARABOLIC},
    {"CGAX8", TOPO_QUAD8, ELEM_AXISYMMETRIC_PARABOLIC},
    {"M3D3", TOPO_TRIA3, ELEM_MEMBRANE},
    {"M3D4", TOPO_QUAD4, ELEM_MEMBRANE},
    {"M3D6", TOPO_TRIA6, ELEM_MEMBRANE_PARABOLIC},
    {"M3D8", TOPO_QUAD8, ELEM_MEMBRANE_PARABOLIC},
    {"M3D9", TOPO_QUAD8, ELEM_MEMBRANE_PARABOLIC},
    {"SAX1", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"FAX2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"SAXA1", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"R2D2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"RAX2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"RB2D2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"RB3D2", TOPO_LINE2, ELEM_PLOT_ONLY},
    {"ELBOW31", TOPO_LINE2, ELEM_CURVED_TUBE},
    {"GAP", TOPO_LINE2, ELEM_GAP},
    {"MASS", TOPO_POINT1, ELEM_MASS},
    {"ROTARYI", TOPO_POINT1, ELEM_MASS},
    {"SPRINGA", TOPO_LINE2, ELEM_SPRING},
    {"SPRING2", TOPO_LINE2, ELEM_DOF_SPRING},
    {"DASHPOTA", TOPO_LINE2, ELEM_SPRING},
    {"DASHPOT2", TOPO_LINE2, ELEM_DOF_SPRING},
};
static_assert(sizeof ELEMENT_NAMES / sizeof ELEMENT_NAMES[0] == 75);

int32_t NodesOf(int32_t topology)
{
    switch (topology) {
    case TOPO_LINE2: return 3;
    case TOPO_TRIA3: return 3;
    case TOPO_TRIA6: return 6;
    case TOPO_QUAD4: return 4;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA4: return 4;
    case TOPO_WEDGE6: return 6;
    case TOPO_BRICK8: return 8;
    case TOPO_POINT1: return 1;
    case TOPO_TETRA10: return 10;
    case TOPO_WEDGE15: return 15;
    case TOPO_BRICK20: return 20;
    default: return 0;
    }
}

bool Has(const char* name, char c) { return std::strchr(name, c) != nullptr; }

// The nodes a data line of the named element gives: those of its shape, but the 27 of a C3D27 and
// the 9 of a nine-node shell or membrane (read into the shape's 20 or 8), a line element's two
// ends, and a beam's or pipe's further node that gives its orientation.
int32_t DeckNodesOf(const ElementRecord& e, const char* name)
{
    if (std::strstr(name, "C3D27")) return 27;
    if (e.topology == TOPO_QUAD8 && (std::strstr(name, "S9") || std::strstr(name, "M3D9"))) return 9;
    if (e.topology == TOPO_LINE2)
        return e.elemType == ELEM_BEAM || e.elemType == ELEM_TUBE || e.elemType == ELEM_CURVED_TUBE ? 3 : 2;
    return NodesOf(e.topology);
}

// The fields of the data line after the element's ID up to the last that holds something.
int32_t NodesGiven()
{
    int32_t last = Abq_FieldCount() - 1;
    while (last > 0 && Abq_Field(last)[0] == '\0') --last;
    return last;
}

void MakePlotProperty(int32_t id, int32_t type)
{
    if (id < 1 || Db_RecordExists(DBT_PROPERTY, SET_MAIN, id)) return;
    PropertyRecord p;
    std::memset(&p, 0, sizeof p);
    p.propType = type;
    int32_t key = id;
    if (Db_Write(key, &p)) Abq_Reader()->madeProperties.push_back(id);
}

// One data line's element: ID and nodes from the fields (free format) or columns (fixed format).
// A field of the element's that holds no number sets *damaged (the element is not made). False at
// the end of the input.
bool ReadElementLine(int32_t count, int32_t* id, int32_t nodes[20], bool* damaged, int32_t* given)
{
    AbqInputReader* r = Abq_Reader();
    // Every entry is cleared: a short line never takes the previous element's nodes.
    for (int32_t i = 0; i < 20; ++i) nodes[i] = 0;
    *given = 0;
    if (r->freeFormat) {
        if (Abq_LineHoldsNoNumber(0, 20)) *damaged = true;
        *id = Abq_FieldInt(0, 0);
        *given = NodesGiven();
        int32_t n = 0;
        for (int32_t i = 1; i < Abq_FieldCount() && n < 20; ++i) nodes[n++] = Abq_FieldInt(i, 0);
        if (r->continuationDeclined) {
            char rest[ABQ_LINE_CHARS];
            std::memcpy(rest, r->line, sizeof rest);
            Abq_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
            Abq_SplitColumns(rest, 16);
            if (Abq_LineHoldsNoNumber(0, 15)) *damaged = true;
            for (int32_t i = 0; i < 16; ++i)
                if (Abq_Field(i)[0] != '\0') {
                    if (n < 20) nodes[n++] = Abq_FieldInt(i, 0);
                    ++*given;
                }
            r->continuationDeclined = 0;
        }
        return true;
    }
    const int32_t columns = count + 1 < 16 ? count + 1 : 16;
    // Text past the element's columns is more nodes than its type takes.
    const size_t width = std::strlen(r->line);
    for (size_t at = 5 * static_cast<size_t>(columns); count < 16 && at < width; ++at)
        if (r->line[at] != ' ' && r->line[at] != '\t') *given = count + 1;
    Abq_SetColumns({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    Abq_SplitColumns(r->line, columns);
    if (Abq_LineHoldsNoNumber(0, columns - 1)) *damaged = true;
    *id = Abq_FieldInt(0, 0);
    for (int32_t i = 1; i < columns; ++i) nodes[i - 1] = Abq_FieldInt(i, 0);
    if (count > 15) {
        if (!Abq_ReadLine(true, count - 15)) return false;
        if (Abq_IsKeywordLine()) {
            r->linePending = 1;
            return true;
        }
        if (!r->freeFormat) {
            Abq_SplitColumns(r->line, count - 15);
            Abq_SetFieldCount(count - 15);
        }
        if (Abq_LineHoldsNoNumber(0, count - 16)) *damaged = true;
        for (int32_t i = 0; i < Abq_FieldCount() && 15 + i < 20; ++i) nodes[15 + i] = Abq_FieldInt(i, 0);
    }
    return true;
}

}  // namespace

int32_t Abq_FormulationBits(int32_t type, int32_t topology, const char* name)
{
    switch (type) {
    case ELEM_ROD:
    case ELEM_TUBE: return Has(name, 'H') ? 0x100000 : 0;
    case ELEM_BAR:
    case ELEM_BEAM: return (Has(name, '1') ? 0x10000 : 0x20000) | (Has(name, 'H') ? 0x100000 : 0);
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC: return (Has(name, 'H') ? 0x100000 : 0) | (Has(name, 'R') ? 0x20000 : 0x10000);
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
        switch (topology) {
        case TOPO_TRIA3:
            if (Has(name, 'I')) return Has(name, '5') ? 0x40000 : 0x140000;
            return 0x20000;
        case TOPO_TRIA6: return Has(name, '8') ? 0x60000 : 0x40000;
        case TOPO_QUAD4:
        case TOPO_QUAD8:
            if (Has(name, '5')) return 0x40000;
            return Has(name, 'R') ? 0x20000 : 0x10000;
        default: return 0;
        }
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC:
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC: {
        int32_t bits = Has(name, 'R') ? 0x20000 : (Has(name, 'I') ? 0x40000 : 0x10000);
        if (Has(name, 'H')) bits |= 0x100000;
        if (Has(name, 'M')) bits |= 0x200000;
        if ((type == ELEM_PLANE_STRAIN || type == ELEM_PLANE_STRAIN_PARABOLIC) && Has(name, 'S')) bits |= 0x400000;
        if ((type == ELEM_AXISYMMETRIC || type == ELEM_AXISYMMETRIC_PARABOLIC) && Has(name, 'G')) bits |= 0x400000;
        return bits;
    }
    default: return 0;
    }
}

bool Abq_MapElementNodes(ElementRecord* e, const int32_t n[20])
{
    auto put = [&](int32_t from, int32_t to, int32_t slot) {
        for (int32_t i = from; i <= to; ++i) e->node[slot + i - from] = n[i - 1];
    };
    switch (e->topology) {
    case TOPO_LINE2:
        put(1, 2, 0);
        e->orientNode = n[2];
        break;
    case TOPO_TRIA3: put(1, 3, 0); break;
    case TOPO_TRIA6:
        put(1, 3, 0);
        put(4, 6, 4);
        break;
    case TOPO_QUAD4: put(1, 4, 0); break;
    case TOPO_QUAD8: put(1, 8, 0); break;
    case TOPO_TETRA4:
        put(1, 3, 0);
        put(4, 4, 4);
        break;
    case TOPO_WEDGE6:
        put(1, 3, 0);
        put(4, 6, 4);
        break;
    case TOPO_BRICK8: put(1, 8, 0); break;
    case TOPO_POINT1: put(1, 1, 0); break;
    case TOPO_TETRA10:
        put(1, 3, 0);
        put(4, 4, 4);
        put(5, 7, 8);
        put(8, 10, 12);
        break;
    case TOPO_WEDGE15:
        put(1, 3, 0);
        put(4, 6, 4);
        put(7, 9, 8);
        put(10, 12, 16);
        put(13, 15, 12);
        break;
    case TOPO_BRICK20:
        put(1, 12, 0);
        put(13, 16, 16);
        put(17, 20, 12);
        break;
    default: break;
    }
    return true;
}

bool Abq_PrescanSectionNames()
{
    // An *ELEMENT without ELSET=: its elements get a property named after their type, unless the
    // model's active property exists (see Abq_ReadElements).
    if (Abq_KeywordIs(Abq_Field(0), "*ELEMENT", true)) {
        const char* type = nullptr;
        bool elset = false;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            if (Abq_ParamIs(Abq_Field(i), "ELSET")) elset = true;
            if (Abq_ParamIs(Abq_Field(i), "TYP")) type = Abq_ParamValue(Abq_Field(i));
        }
        if (!elset && type) Abq_RegisterName(ABQ_NAMES_SECTION_ELSET, type);
        // The ELSET= of *ELEMENT is also an element set that sets, loads and sections can name.
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "ELSET")) Abq_RegisterName(ABQ_NAMES_ELSET, Abq_ParamValue(Abq_Field(i)));
    }
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "ELSET")) Abq_RegisterName(ABQ_NAMES_SECTION_ELSET, Abq_ParamValue(f));
        else if (Abq_ParamIs(f, "MATE") || Abq_ParamIs(f, "NAME"))
            Abq_RegisterName(ABQ_NAMES_MATERIAL, Abq_ParamValue(f));
    }
    return true;
}

bool Abq_ReadElements(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass != 1) return true;
    for (;;) {
        ElementRecord templ;
        Ent_InitRecord(DBT_ELEMENT, &templ);
        bool found = false;
        bool typeGiven = false;
        bool elsetGiven = false;
        char setName[FLD_FIELD_CHARS] = "";
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "ELSET")) {
                elsetGiven = true;
                std::snprintf(setName, sizeof setName, "%s", Abq_ParamValue(f));
                templ.property = Abq_FindName(ABQ_NAMES_SECTION_ELSET, Abq_ParamValue(f));
            } else if (Abq_ParamIs(f, "TYP")) {
                typeGiven = true;
                std::snprintf(r->elementTypeName, sizeof r->elementTypeName, "%s", Abq_ParamValue(f));
                for (const AbqElementName& n : ELEMENT_NAMES)
                    if (Abq_MatchElementName(n.pattern, n.topology, n.type, &templ)) {
                        found = true;
                        break;
                    }
                if (!found) {
                    Msg_Print(MSGF_ERROR, ABQ_MSG_UNSUPPORTED_TYPE, r->elementTypeName, r->elementTypeName);
                    return true;
                }
            }
        }
        if (!typeGiven) {
            // Reported once; its data lines are read over here, so the line never comes back.
            Msg_Print(MSGF_ERROR, ABQ_MSG_NO_TYPE, r->line);
            Abq_SkipData();
            return true;
        }
        if (!elsetGiven && !Db_RecordExists(DBT_PROPERTY, SET_MAIN, templ.property))
            templ.property = Abq_FindName(ABQ_NAMES_SECTION_ELSET, r->elementTypeName);
        const int32_t count = NodesOf(templ.topology);
        const int32_t deckCount = DeckNodesOf(templ, r->elementTypeName);
        templ.formulation = Abq_FormulationBits(templ.elemType, templ.topology, r->elementTypeName);
        if (templ.elemType == ELEM_PLOT_ONLY || templ.elemType == ELEM_PLOT_PLANAR)
            MakePlotProperty(templ.property, templ.elemType);
        int32_t lastProperty = -2, lastType = -1;
        AbqSetJoin joinSet{ABQ_NAMES_ELSET, setName, {}};
        for (;;) {
            // A line continues only while its element lacks fields (its ID and nodes), as CalculiX
            // reads them: a complete line that ends in a comma does not take the next element's.
            if (!Abq_ReadLine(true, deckCount + 1)) return true;
            if (Abq_IsKeywordLine()) break;
            if (!r->freeFormat && r->line[0] == '\0') continue;  // an empty line
            int32_t id = 0;
            int32_t nodes[20];
            bool damaged = false;
            int32_t given = 0;
            const bool more = ReadElementLine(deckCount, &id, nodes, &damaged, &given);
            // More nodes than the type takes (a line of another type's whose keyword line is lost,
            // two lines run together, or nodes left over in the deck): the element takes the nodes
            // of its type, as CalculiX reads it, and the rest are named as not read.
            if (!damaged && given > deckCount)
                Abq_NoteDamagedLine("*ELEMENT Line(s) Giving More Nodes than their Element Type Takes: the Nodes "
                                    "Past them Not Read");
            if (damaged) {
                if (!more) return true;
                if (r->linePending) {
                    r->linePending = 0;
                    break;
                }
                continue;
            }
            Abq_MapElementNodes(&templ, nodes);
            const int32_t required = templ.topology == TOPO_LINE2 ? 2 : count;
            bool complete = true;
            for (int32_t i = 0; i < required; ++i)
                if (nodes[i] <= 0) complete = false;
            // A line with too few nodes: the element check reports it and the element is not made.
            const bool refused = !complete && !Id_IsNone(id) &&
                                 !Elem_CheckDefinition(0, id, &templ, true, false, false, false, false, false);
            int32_t key = id;
            if (!complete && !refused && !Id_IsNone(id)) {
                // A record short of its type's nodes (a line of it lost or cut off) is damage: named.
                char text[160];
                std::snprintf(text, sizeof text, "Element %d holds fewer than the %d nodes of its type: not read.",
                              static_cast<int>(id), static_cast<int>(required));
                Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
            } else if (refused) {
                // nothing made
            } else if (!Id_IsNone(id) && Db_Write(key, &templ)) {
                ++r->elementCount;
                r->elementsRead.push_back(id);
                joinSet.ids.push_back(id);
            } else {
                if (Id_IsNone(id))
                    Abq_PrintError("*ELEMENT Line with an Element ID outside 1 to %ld: %.80s", 1L * ID_MAX, r->line);
                r->goOn = 0;
            }
            if (templ.property != lastProperty || templ.elemType != lastType) {
                r->propertyElemType[templ.property] = templ.elemType;
                lastProperty = templ.property;
                lastType = templ.elemType;
            }
            if (!r->goOn) return true;
            if (!more) return true;
            if (r->linePending) {
                r->linePending = 0;
                break;
            }
        }
        if (!Abq_KeywordIs(Abq_Field(0), "*ELEMENT", true)) {
            r->linePending = 1;
            return true;
        }
    }
}

bool Abq_ReadNormals()
{
    AbqInputReader* r = Abq_Reader();
    std::vector<AbqNormal> normals;
    long unread = 0;
    int32_t got;
    while ((got = Abq_NextDataLine()) > 0) {
        Abq_DataColumns({10, 10, 10, 10, 10});
        AbqNormal v{};
        if (Abq_FieldCount() < 5 || !Abq_FieldIsInt(0, &v.element) || !Abq_FieldIsInt(1, &v.node) || v.element < 1 ||
            v.node < 1) {
            ++unread;
            continue;
        }
        for (int32_t k = 0; k < 3; ++k) v.n[k] = Abq_FieldReal(2 + k, 0.0);
        normals.push_back(v);
    }
    if (unread > 0)
        Abq_PrintError("Skipping %ld *NORMAL Line(s) without an Element, a Node and Three Components.", unread);
    if (!Abq_KeepNormals(normals)) r->goOn = 0;
    return got >= 0;
}
