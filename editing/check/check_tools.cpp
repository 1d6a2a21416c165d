// Distance, angle, curve lengths, solid-face areas and solid mass properties. Areas and mass
// properties come from the solid engine; without one they are reported as not available.
#include "editing/check/check_tools.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/listing.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "entities/properties/prop_store.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_NOT_SOLID_FACE = 11039, MSG_NO_MASS_PROPS = 11040;
constexpr int32_t STR_AREA = 22105, STR_TOTAL_AREA = 22106;
constexpr int32_t STR_VOLUME = 22108, STR_SURFACE_AREA = 22109, STR_CG = 22110, STR_INERTIA = 22111,
                  STR_INERTIA_ROW = 22112;
constexpr int32_t MATL_DENSITY = 49;
constexpr int32_t MASS_VALUE = 7;  // MASS property: the mass; values 1 to 6 the inertia

std::string ToolTypeName(int32_t type)
{
    char name[21];
    std::string text = Entities_TypeName(type, name);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The record is cleared as raw bytes first, so T must be a plain data record.
template <typename T> bool ReadToolRecord(int32_t type, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    int32_t key = id;
    return Db_ReadAs(type, key, out);
}

// The text lies in a shared ring of buffers, so it must be printed before later calls reuse its
// place. The callers reset the ring ahead of a line and use the texts at once.
const char* ToolReal(double v) { return Txt_FormatReal(v, 12, 6); }

// The face area and the mass properties through the current engine; false when there is no
// engine or it cannot answer.
bool FaceArea(int32_t face, double* area)
{
    // Answers for the engine that is current, so the caller must first select the one that owns
    // the face with Kernel_Select.
    const SolidEngine* e = Kernel_Current();
    // An engine may leave an entry of its table empty; that counts as "not available" just as a
    // missing engine does.
    if (e == nullptr || e->areaFace == nullptr) return false;
    *area = e->areaFace(face, 1);
    return true;
}
bool MassProperties(int32_t body, double* volume, double cg[3], double inertia[9], double* area)
{
    const SolidEngine* e = Kernel_Current();
    // The outputs mean something only when this is true. As with FaceArea, the body's own engine
    // must have been selected before.
    return e != nullptr && e->massProp != nullptr && e->massProp(body, volume, cg, inertia, area);
}

// Searches from the header's next free ID, but not below ID_MIN. Nothing is reserved: the ID is
// taken only when the record is stored, so ask for it just before storing. The result can be
// "none", which callers test with Id_IsNone.
int32_t FirstFree(int32_t type)
{
    const int32_t from = std::max(ID_MIN, Db_Header()->nextFreeId[type]);
    return Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
}

}  // namespace

double Check_ListSurfaceAreas(int32_t listSet)
{
    double total = 0;
    const std::string name = ToolTypeName(DBT_SURFACE);
    for (int32_t id = IdList_Next(DBT_ID_BITS, listSet, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, listSet, id)) {
        SurfaceRecord s;
        if (!ReadToolRecord(DBT_SURFACE, id, &s)) continue;
        double area = 0;
        bool measured = false;
        if (s.kind == SURF_SOLID_FACE) {
            // Handles belong to one engine, so the surface's own engine has to be current before
            // its face is measured.
            Kernel_Select(s.engineIndex);
            measured = FaceArea(s.faceHandle, &area);
        }
        Txt_ResetRing();
        if (measured) {
            total += area;
            Msg_PrintId(MSGF_NEWLINE, 0, STR_AREA, static_cast<long>(id), ToolReal(area));
        } else {
            // Not a solid face, or no engine to measure it with.
            Msg_Print(MSGF_HILITE, MSG_NOT_SOLID_FACE, name.c_str(), static_cast<long>(id));
        }
        // Polled after the line is printed, so the surface just listed is part of the total. The
        // total line still follows an abort and then covers the surfaces reached so far.
        if (List_PollAbort()) break;
    }
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE | MSGF_HILITE, 0, STR_TOTAL_AREA, ToolReal(total));
    return total;
}

// A solid that cannot be read gives false without a message. out is filled only on success and may
// be null when only the listing is wanted.
bool Check_PrintSolidProperties(int32_t solidId, SolidMassProperties* out)
{
    SolidRecord solid;
    if (!ReadToolRecord(DBT_SOLID, solidId, &solid)) return false;
    Kernel_Select(solid.engineIndex);
    SolidMassProperties m{};
    if (!MassProperties(solid.bodyHandle, &m.volume, m.cg, m.inertia, &m.area)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_MASS_PROPS);
        return false;
    }
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, STR_VOLUME, static_cast<long>(solidId), ToolReal(m.volume));
    Msg_PrintId(MSGF_NEWLINE, 0, STR_SURFACE_AREA, ToolReal(m.area));
    Txt_ResetRing();
    Msg_PrintId(MSGF_NEWLINE, 0, STR_CG, ToolReal(m.cg[0]), ToolReal(m.cg[1]), ToolReal(m.cg[2]));
    // One line for each row of the tensor; row 1 prints entries 3, 4 and 5. Only the first row
    // uses the string STR_INERTIA.
    for (int32_t row = 0; row < 3; ++row) {
        Txt_ResetRing();
        Msg_PrintId(MSGF_NEWLINE, 0, row == 0 ? STR_INERTIA : STR_INERTIA_ROW, ToolReal(m.inertia[3 * row]),
                    ToolReal(m.inertia[3 * row + 1]), ToolReal(m.inertia[3 * row + 2]));
    }
    if (out != nullptr) *out = m;
    return true;
}

// Follows solid, mesh property and material in turn. The && chain stops at the first link that is
// unset or unreadable, so no later record is read with an ID that was not found.
double Check_SolidDensity(int32_t solidId)
{
    SolidVolumeEntry entry;
    PropertyRecord meshProperty;
    MaterialRecord material;
    if (ReadToolRecord(DBT_SOLID_VOLUME, solidId, &entry) && entry.meshProperty > 0 &&
        ReadToolRecord(DBT_PROPERTY, entry.meshProperty, &meshProperty) && meshProperty.material > 0 &&
        ReadToolRecord(DBT_MATERIAL, meshProperty.material, &material))
        return material.value[MATL_DENSITY];
    return 0;
}

// Stores node, property and element in that order, because the element refers to the other two by
// ID. A result of 0 does not mean that nothing was stored: the node comes first and stays when a
// later step ends the work.
int32_t Check_MakeMassElement(const SolidMassProperties& m, double density, int32_t material)
{
    NodeRecord node;
    Ent_InitRecord(DBT_NODE, &node);
    // The centre of gravity is copied in unconverted, with system 0 for both definition and
    // output.
    node.outCsys = node.defCsys = 0;
    node.x = m.cg[0], node.y = m.cg[1], node.z = m.cg[2];
    const int32_t nodeId = FirstFree(DBT_NODE);
    if (Id_IsNone(nodeId) || !Ent_StoreNode(nodeId, &node, false)) return 0;
    if (density == 0.0) return 0;  // the node only
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_MASS;
    p.csys = 0;
    // A density of 2 and a volume of 3 give a mass of 6.
    p.value[MASS_VALUE] = density * m.volume;
    // I11, I21, I22, I31, I32, I33 from the tensor's lower triangle.
    const int32_t slots[6][2] = {{1, 0}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}};
    // Each pair is {property value, tensor entry}. With the tensor row by row, I31 is entry 3 * 2
    // + 0 = 6 and goes to value 4.
    for (const auto& s : slots) p.value[s[0]] = density * m.inertia[s[1]];
    // Without a material the slot keeps what Ent_InitRecord put there.
    if (material > 0) p.materialSlot[0] = material;
    const int32_t propertyId = FirstFree(DBT_PROPERTY);
    if (Id_IsNone(propertyId) || !Prop_Store(propertyId, &p, false)) return 0;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = ELEM_MASS;
    e.topology = TOPO_POINT1;
    e.node[0] = nodeId;
    e.property = propertyId;
    const int32_t elementId = FirstFree(DBT_ELEMENT);
    if (Id_IsNone(elementId) || !Elem_Store(elementId, &e, false, false)) return 0;
    return elementId;
}
