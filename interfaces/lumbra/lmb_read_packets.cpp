// The Lumbra neutral file reader's value packets: materials (twenty cards), properties by type,
// coordinate frames, distributed loads (pressures by face flag strings, line loads), nodal
// forces and displacements (zero displacements as constraints), temperatures, and the loads
// given in a coordinate system taken to global at the end.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/lumbra/lmb_messages.h"
#include "interfaces/lumbra/lmb_read_internal.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "platform/win/win_defs.h"

namespace {

// Turns value packets into database records. A reader sets its column widths, takes cards with
// Lmb_NextCard, fills a record from the fields and writes it once Lmb_PacketHoldsNoNumber is
// false. A plain return leaves the remaining cards to the dispatcher. Mechanical loads go through
// Lmb_LoadSet for their set and LmbStoreLoad for their ID. Nodal loads given in a coordinate
// system are stored with a negative entity, and Lmb_ConvertLoadsToGlobal finds them by that sign
// after the last packet. These widths, five numbers of 16 columns, are the layout of most value
// cards.
constexpr int32_t LMB_W16[5] = {16, 16, 16, 16, 16};

// Where the fields of each material card go (-1 none), cards 1 to 17.
constexpr int32_t LMB_MATERIAL_CARDS[17][5] = {
    {51, 49, -1, -1, -1}, {50, -1, -1, 36, 37}, {38, 39, 40, 41, 42}, {43, 44, 45, 46, 47}, {-1, -1, -1, -1, -1},
    {-1, 0, 1, 2, 6},     {7, 8, 3, 4, 5},      {-1, 9, 10, 11, 15},  {16, 20, 24, 25, 26}, {27, 28, 29, 12, 13},
    {14, 17, 18, 19, 21}, {22, 23, 30, 31, 32}, {33, 34, 35, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1},
    {-1, -1, -1, 52, 54}, {56, -1, -1, -1, -1},
};

bool LmbIsMembraneFamily(int32_t t)
{
    // The range test depends on the order of the element type constants: a type added between
    // these two becomes part of the family.
    return t == ELEM_MEMBRANE || (t >= ELEM_BENDING_PLATE && t <= ELEM_PLANE_STRAIN_PARABOLIC);
}

// The face of a pressure flag string on an element of topology; 0 for none.
int32_t LmbPressureFace(int32_t topology, const char* flags)
{
    // A flag string has one digit for each corner in the file's node order, with 1 at the corners
    // of the loaded face. On a brick, "11001100" means corners 1, 2, 5 and 6, which is face 3.
    // Plane elements have face 1 for the whole surface and the faces from 3 on for their edges.
    // Parabolic elements use the rows of their linear twin, as midside nodes have no flag.
    struct Row {
        const char* flags;
        int32_t face;
    };
    static const Row TRIA[] = {{"11100000", 1}, {"11000000", 3}, {"01100000", 4}, {"10100000", 5}};
    static const Row QUAD[] = {{"11110000", 1}, {"11000000", 3}, {"01100000", 4}, {"00110000", 5}, {"10010000", 6}};
    static const Row TETRA[] = {{"11100000", 1}, {"11010000", 2}, {"01110000", 3}, {"10110000", 4}};
    static const Row WEDGE[] = {{"11100000", 1}, {"00011100", 2}, {"11011000", 3}, {"01101100", 4}, {"10110100", 5}};
    static const Row BRICK[] = {{"11110000", 1}, {"00001111", 2}, {"11001100", 3},
                                {"01100110", 4}, {"00110011", 5}, {"10011001", 6}};
    const Row* rows = nullptr;
    int32_t count = 0;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6: rows = TRIA, count = 4; break;
    case TOPO_QUAD4:
    case TOPO_QUAD8: rows = QUAD, count = 5; break;
    case TOPO_TETRA4:
    case TOPO_TETRA10: rows = TETRA, count = 4; break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: rows = WEDGE, count = 5; break;
    case TOPO_BRICK8:
    case TOPO_BRICK20: rows = BRICK, count = 6; break;
    default: return 0;
    }
    // The whole string has to match, so a field with fewer than eight digits gives no face, and
    // the pressure is then not stored.
    for (int32_t k = 0; k < count; ++k)
        if (std::strcmp(rows[k].flags, flags) == 0) return rows[k].face;
    return 0;
}

// False comes from a missing ID, a field that is no number or a failed write. The second of these
// does not end the read. The test stands here because the load's values are taken from the card
// just before the call.
bool LmbStoreLoad(int32_t set, LoadRecord* l)
{
    const int32_t id = Lmb_NextLoadId(set);
    if (id == 0) return false;
    if (Lmb_PacketHoldsNoNumber()) return false;
    if (!Db_Write(id, l, set)) {
        Lmb_Fail();
        return false;
    }
    return true;
}

// How far the element's axes as read may be turned from those the load was written in, relative:
// its nodes and its orientation point hold ten digits of their coordinates, which turn the axes by
// up to their rounding over the beam's length or the orientation vector's, whichever is shorter.
double LmbAxesUncertainty(const ElementRecord& e)
{
    NodeRecord a{}, b{};
    if (!Db_Read(e.node[0], &a) || !Db_Read(e.node[1], &b)) return 0.0;
    const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    double orient[3] = {e.orient[0], e.orient[1], e.orient[2]};
    NodeRecord o{};
    // An orientation node takes the place of the stored vector, which is then measured from the
    // first node.
    if (e.orientNode > 0 && Db_Read(e.orientNode, &o)) {
        const double po[3] = {o.x, o.y, o.z};
        for (int32_t k = 0; k < 3; ++k) orient[k] = po[k] - pa[k];
    }
    // scale is the largest coordinate met, at either end or at the orientation point. length and
    // reach are squared lengths, so the root is taken once, of the smaller one.
    double scale = 0.0, length = 0.0, reach = 0.0;
    for (int32_t k = 0; k < 3; ++k) {
        scale = std::max({scale, std::fabs(pa[k]), std::fabs(pb[k]), std::fabs(pa[k] + orient[k])});
        length += (pb[k] - pa[k]) * (pb[k] - pa[k]);
        reach += orient[k] * orient[k];
    }
    const double shortest = std::sqrt(std::min(length, reach));
    // Coordinates up to 1000, a beam 10 long and an orientation vector 1 long give 4e-9 * 1000 / 1
    // = 4e-6. A length of zero gives 0.0 and avoids the division, and the caller's own lower limit
    // then applies.
    return shortest > 0.0 ? 4e-9 * scale / shortest : 0.0;
}

}  // namespace

void Lmb_ReadMaterial()
{
    LumbraReadState& s = g_LmbRead;
    MaterialRecord m;
    Ent_InitRecord(DBT_MATERIAL, &m);
    Lmb_SetFieldWidths(LMB_W16, 5);
    int32_t cards = 0;
    bool specificHeat = false;
    // Cards whose table row is all -1 (the fifth, fourteenth and fifteenth) still have to be read
    // to keep the rows in step. Their fields are not parsed, so text in them does not mark the
    // packet. A packet that declares fewer than seventeen cards is accepted, and the values it
    // does not reach stay as initialised.
    for (; cards < 17 && Lmb_NextCard(); ++cards) {
        for (int32_t f = 0; f < 5; ++f)
            if (LMB_MATERIAL_CARDS[cards][f] >= 0) m.value[LMB_MATERIAL_CARDS[cards][f]] = Lmb_RealField(f + 1, 0.0);
        // The second card's specific heat is not read back: counted, named once after the file.
        if (cards == 1) specificHeat = Lmb_RealField(2, 0.0) != 0.0;
    }
    // The end of the file inside the packet makes nothing.
    if (cards < 17 && s.consumed < s.kc) return;
    // The cards after the seventeenth have no place in the material (the writer fills them with
    // zeros): passed over, and named only where they hold a value.
    const int32_t kept = s.consumed;
    bool values = false;
    // Reading goes on after a value is found, so that all cards are consumed and the dispatcher
    // does not report them a second time. Text that is no number counts as a value here but does
    // not mark the packet, because the field is parsed directly and not through Lmb_RealField.
    while (Lmb_NextCard())
        for (int32_t f = 1; f <= 5 && !values; ++f) {
            double v = 0.0;
            values = !Fld_ParseReal(Lmb_TextField(f), 0.0, &v) || v != 0.0;
        }
    if (values)
        Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_LINES, static_cast<long>(s.consumed - kept),
                  static_cast<long>(s.packetType), static_cast<long>(s.id));
    // Rescales value[8] by the ratio of value[0] to value[2]: 200, 100 and 0.15 give 0.3. The
    // limit keeps a value[2] of zero out of the division. It has to happen before
    // Matl_DeriveConstants works from these values.
    if (std::fabs(m.value[2]) > 1e-15) m.value[8] = m.value[0] / m.value[2] * m.value[8];
    // The header's IV names the kind of material. A number not listed makes no material.
    switch (s.iv) {
    case 1: m.matlType = MATL_ISOTROPIC; break;
    case 2: m.matlType = MATL_ANISO_2D; break;
    case 3: m.matlType = MATL_ORTHO_3D; break;
    case 6:
    case 7: m.matlType = MATL_ANISO_3D; break;
    default: return;
    }
    Matl_DeriveConstants(&m);
    if (Lmb_PacketHoldsNoNumber()) return;
    if (!Db_Write(s.id, &m)) {
        Lmb_Fail();
        return;
    }
    ++s.materials;
    // Added after the write, so the closing message counts just materials that were stored.
    s.specificHeats += specificHeat ? 1 : 0;
}

// Called once for each card, with first going 0, 5, 10 and so on, and places the fields by
// property type. A combination not listed is ignored, though its card counts as read. beamNamed
// has to outlive the call, since the card at 15 decides how later ones are understood.
void Lmb_ReadPropertyCard(PropertyRecord* p, int32_t first, bool* beamNamed)
{
    double* v = p->value;
    // take(2, 0) puts field 2 of the card into value[0]. Fields are counted from 1, values from 0.
    auto take = [&](int32_t field, int32_t into) { v[into] = Lmb_RealField(field, 0.0); };
    const int32_t t = p->propType;
    if (t == ELEM_ROD && first == 0) {
        take(2, 0), take(3, 4), take(4, 5), take(5, 7);
    } else if (t == ELEM_BAR) {
        if (first == 0) take(2, 0), take(3, 1), take(4, 2), take(5, 4);
        else if (first == 5) take(1, 7), take(3, 8), take(4, 9), take(5, 10);
        else if (first == 10)
            for (int32_t k = 0; k < 5; ++k) take(k + 1, 11 + k);
        else if (first == 15) take(1, 5), take(2, 6), take(3, 3);
    } else if (t == ELEM_BEAM) {
        // The card at 15 holds words, so the raw line is searched instead of the number fields. If
        // "YESA" or "NO" is found, the cards at 20 and 35 give the remaining values; otherwise the
        // card at 30 does.
        if (first == 0) take(2, 0), take(3, 1), take(4, 2), take(5, 3);
        else if (first == 5) take(1, 4), take(2, 7), take(3, 8), take(4, 9), take(5, 10);
        else if (first == 10)
            for (int32_t k = 0; k < 5; ++k) take(k + 1, 11 + k);
        else if (first == 15)
            *beamNamed = std::strstr(g_LmbRead.line, "YESA") != nullptr || std::strstr(g_LmbRead.line, "NO") != nullptr;
        else if (*beamNamed && first == 20) take(4, 5), take(5, 6);
        else if (*beamNamed && first == 35) take(1, 16), take(2, 17), take(3, 36), take(4, 37);
        else if (!*beamNamed && first == 30) take(2, 5), take(3, 6);
    } else if (t == ELEM_DOF_SPRING && (first == 0 || first == 5)) {
        // The values go to P0 ... P5 for the moment; the caller keeps the last one that is not zero.
        if (first == 0)
            for (int32_t k = 0; k < 4; ++k) take(k + 2, k);
        else take(1, 4), take(2, 5);
    } else if (t == ELEM_SHEAR && first == 0) {
        take(2, 0), take(3, 7), take(4, 8), take(5, 9);
    } else if (LmbIsMembraneFamily(t)) {
        if (first == 0) take(2, 0), take(4, 10);
        else if (first == 5) take(1, 11), take(2, 7), take(3, 8), take(4, 9);
    } else if ((t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC) && first == 0) {
        take(3, 0);
    } else if (t == ELEM_MASS && g_LmbRead.n[2] == LMB_MASS_MATRIX_CONFIGURATION) {
        // The writer's layout of a mass whose inertia differs by direction, read back in place.
        static const int32_t INTO[5][5] = {
            {-1, -2, 0, 1, 7}, {2, 8, 14, 3, 9}, {15, 21, 4, 10, 16}, {22, 28, 5, 11, 17}, {23, 29, 35, -1, -1}};
        // Five cards fill the upper triangle of a symmetric 6 by 6 matrix, column by column, into
        // values stored by row: 0, then 1 and 7, then 2, 8 and 14, up to 35. In the table -1
        // passes a field over and -2 sends it to the coordinate system.
        if (first % 5 != 0 || first / 5 > 4) return;
        for (int32_t f = 0; f < 5; ++f) {
            const int32_t into = INTO[first / 5][f];
            if (into >= 0) take(f + 1, into);
            else if (into == -2) p->csys = Vec_Round(Lmb_RealField(f + 1, 0.0));
        }
    } else if (t == ELEM_MASS) {
        if (first == 0) {
            take(2, 7), take(3, 1), take(4, 2), take(5, 3);
            // The file gives one mass value, which the record holds for all three directions.
            v[11] = v[12] = v[7];
        } else if (first == 5) {
            take(1, 4), take(2, 5), take(3, 6), take(4, 8), take(5, 9);
        } else if (first == 10) {
            take(1, 10);
            p->csys = Vec_Round(Lmb_RealField(2, 0.0));
        }
    }
}

// The header gives shape, node count and configuration in n[0] to n[2], the number of values in
// n[3] and the material in IV. A type without a layout here is left to the dispatcher with no card
// read.
void Lmb_ReadProperty()
{
    LumbraReadState& s = g_LmbRead;
    const LmbElementKind kind = Lmb_ShapeToType(s.n[0], s.n[1], s.n[2]);
    const int32_t t = kind.elemType;
    const bool handled = t == ELEM_ROD || t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_DOF_SPRING || t == ELEM_SHEAR ||
                         LmbIsMembraneFamily(t) || t == ELEM_SOLID || t == ELEM_SOLID_PARABOLIC || t == ELEM_MASS;
    if (!handled) return;
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = t;
    p.material = Id_IsValid(s.iv) ? s.iv : 0;
    const int32_t values = s.n[3];
    Lmb_SetFieldWidths(LMB_W16, 5);
    bool beamNamed = false;
    // With 12 values, three cards are read, with first at 0, 5 and 10. The header's card count
    // also limits the loop, through Lmb_NextCard.
    for (int32_t first = 0; first < values && Lmb_NextCard(); first += 5) Lmb_ReadPropertyCard(&p, first, &beamNamed);
    if (t == ELEM_BAR || t == ELEM_BEAM) {
        // The file gives these two as factors of value[0], the record holds the product: a factor
        // 0.5 with value[0] at 4 becomes 2. This waits until the loop is done, as the factors and
        // value[0] stand on different cards.
        p.value[5] *= p.value[0];
        p.value[6] *= p.value[0];
    }
    if (t == ELEM_DOF_SPRING) {
        // The position of the stiffness names its degree of freedom: 500 in value[2] gives k = 500
        // and dof = 3. If several are set, the last one is kept; if none is, both stay 0. The six
        // places are cleared before k goes into value[0].
        double k = 0.0;
        int32_t dof = 0;
        for (int32_t d = 0; d < 6; ++d)
            if (p.value[d] != 0.0) {
                k = p.value[d];
                dof = d + 1;
            }
        std::memset(p.value, 0, 6 * sizeof p.value[0]);
        p.value[0] = k;
        p.optionC = p.optionD = static_cast<uint8_t>(dof);
    }
    if (Lmb_PacketHoldsNoNumber()) return;
    if (!Db_Write(s.id, &p)) {
        Lmb_Fail();
        return;
    }
    Lmb_NoteFileProperty(s.id, t, p.material);
    ++s.properties;
}

void Lmb_ReadFrame()
{
    LumbraReadState& s = g_LmbRead;
    // Systems 1 and 2 are kept out, so a frame in the file cannot replace them.
    if (s.id < 3) {
        Msg_Print(MSGF_WARNING, LMB_MSG_RESERVED_CSYS, static_cast<long>(s.id));
        // Passed over whole: its cards are the reserved system's, not cards left unread.
        while (Lmb_NextCard()) {}
        return;
    }
    Lmb_SetFieldWidths(LMB_W16, 5);
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    double m[3][3] = {};
    if (!Lmb_NextCard()) return;
    for (int32_t a = 0; a < 3; ++a) c.origin[a] = Lmb_RealField(a + 1, 0.0);
    // The nine direction numbers are spread over three cards: the last field of the second, all
    // five of the third and three of the fourth. The first four fields of the second card are not
    // used.
    double column[9] = {};
    if (!Lmb_NextCard()) return;
    column[0] = Lmb_RealField(5, 0.0);
    if (!Lmb_NextCard()) return;
    for (int32_t k = 0; k < 5; ++k) column[1 + k] = Lmb_RealField(k + 1, 0.0);
    if (!Lmb_NextCard()) return;
    for (int32_t k = 0; k < 3; ++k) column[6 + k] = Lmb_RealField(k + 1, 0.0);
    // The numbers run down the columns of the matrix: column[3] goes to m[0][1] and column[5] to
    // m[2][1]. Exchanging the two indices would give the inverse rotation.
    for (int32_t k = 0; k < 9; ++k) m[k % 3][k / 3] = column[k];
    Vec_AnglesFromRotation(m, &c.angles[0], &c.angles[1], &c.angles[2]);
    // IV 1 is rectangular, 2 cylindrical and 3 spherical; another number is taken as rectangular.
    const int32_t kind = s.iv - 1;
    c.kind = kind == 1 ? CSYS_CYL : kind == 2 ? CSYS_SPH : CSYS_RECT;
    if (Lmb_PacketHoldsNoNumber()) return;
    if (!Db_Write(s.id, &c)) {
        Lmb_Fail();
        return;
    }
    ++s.csys;
}

// The first card's flags choose between a pressure on a face and a load along a line element. The
// element is read from the database for its topology, so its packet has to come before the load.
void Lmb_ReadDistributedLoad()
{
    LumbraReadState& s = g_LmbRead;
    const int32_t flagWidths[4] = {3, 6, 8, 2};
    Lmb_SetFieldWidths(flagWidths, 4);
    if (!Lmb_NextCard()) return;
    char kind[8], dofs[8], faces[12], sign[4];
    // Copied because the value cards read later overwrite the shared fields.
    Txt_CopyBounded(kind, Lmb_TextField(1), sizeof kind);
    Txt_CopyBounded(dofs, Lmb_TextField(2), sizeof dofs);
    Txt_CopyBounded(faces, Lmb_TextField(3), sizeof faces);
    Txt_CopyBounded(sign, Lmb_TextField(4), sizeof sign);
    const bool pressure = std::strcmp(kind, "110") == 0 || std::strcmp(kind, "010") == 0;
    const bool lineLoad = std::strcmp(kind, "001") == 0;
    if (!pressure && !lineLoad) return;
    ElementRecord e;
    if (!Db_Read(s.id, &e)) {
        Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(s.id));
        return;
    }
    const int32_t set = Lmb_LoadSet(s.iv);
    if (set == 0) {
        Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_PACKET, static_cast<long>(s.packetType), static_cast<long>(s.id));
        return;
    }
    Lmb_SetFieldWidths(LMB_W16, 5);
    if (pressure) {
        // The record takes one pressure on a face, so a packet that flags two or more directions
        // is refused with a message.
        int32_t ones = 0;
        for (const char* c = dofs; *c != '\0'; ++c) ones += *c == '1' ? 1 : 0;
        if (ones >= 2) {
            Msg_Print(MSGF_ERROR, LMB_MSG_MULTIPLE_PRESSURE);
            return;
        }
        const int32_t face = LmbPressureFace(e.topology, faces);
        if (face == 0 || !Lmb_NextCard()) return;
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_PRESSURE;
        l.entity = s.id;
        LoadRec_SetFace(l, face);
        l.value[0] = Lmb_RealField(1, 0.0);
        // The sign codes 2, 4 and 6 turn the value round: 5.0 with code "2" is stored as -5.0.
        if (std::strcmp(sign, "2") == 0 || std::strcmp(sign, "4") == 0 || std::strcmp(sign, "6") == 0)
            l.value[0] = -l.value[0];
        LmbStoreLoad(set, &l);
        return;
    }
    if (e.topology != TOPO_LINE2) return;
    // The first three flags are compared and the rest ignored. 1 to 3 are single directions with a
    // value for each end; 4 means all three components at both ends.
    const int32_t direction = std::strncmp(dofs, "100", 3) == 0   ? 1
                              : std::strncmp(dofs, "010", 3) == 0 ? 2
                              : std::strncmp(dofs, "001", 3) == 0 ? 3
                              : std::strncmp(dofs, "111", 3) == 0 ? 4
                                                                  : 0;
    if (direction == 0 || !Lmb_NextCard()) return;
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.kind = LOAD_DISTRIBUTED;
    l.entity = s.id;
    if (direction < 4) {
        LoadRec_SetDirCode(l, direction);
        l.value[0] = Lmb_RealField(1, 0.0);
        l.value[1] = Lmb_RealField(2, 0.0);
        LmbStoreLoad(set, &l);
        return;
    }
    // Six components at five to a card: the third one of the second end stands on a card of its
    // own, and stays 0 if that card is missing.
    double a[3] = {Lmb_RealField(1, 0.0), Lmb_RealField(2, 0.0), Lmb_RealField(3, 0.0)};
    double b[3] = {Lmb_RealField(4, 0.0), Lmb_RealField(5, 0.0), 0.0};
    if (Lmb_NextCard()) b[2] = Lmb_RealField(1, 0.0);
    double ga[3], gb[3];
    if (!Csys_LineElemToGlobal(a, s.id, ga) || !Csys_LineElemToGlobal(b, s.id, gb)) return;
    // The file's columns hold ten digits: a component below what they and the element's axes as
    // read resolve of the largest is the residue of turning a load along one global axis into the
    // element's axes and back.
    double largest = 0.0;
    for (int32_t axis = 0; axis < 3; ++axis) largest = std::max({largest, std::fabs(ga[axis]), std::fabs(gb[axis])});
    // With a largest component of 1000 and the limit 1e-8, a direction whose values at both ends
    // are at most 1e-5 is dropped. If one end is above the limit, the direction is kept with both
    // values. A load that is zero throughout stays under 1e-15 and makes no record.
    const double resolved = std::max(1e-8, LmbAxesUncertainty(e));
    for (int32_t axis = 0; axis < 3; ++axis) {
        const double floor = std::max(1e-15, resolved * largest);
        if (std::fabs(ga[axis]) <= floor && std::fabs(gb[axis]) <= floor) continue;
        LoadRecord g = l;
        // Codes 4 to 6 are the global directions, where 1 to 3 above follow the element's flags.
        // Up to three loads can come from one packet, each under its own ID.
        LoadRec_SetDirCode(g, 4 + axis);
        g.value[0] = ga[axis];
        g.value[1] = gb[axis];
        if (!LmbStoreLoad(set, &g)) return;
    }
}

// Reads the coordinate system and six flags, then the values of the flagged components. A
// displacement of zero may become a constraint; the rest becomes up to two loads, one for the
// first three components and one for the last three.
void Lmb_ReadNodalLoad(bool displacement)
{
    LumbraReadState& s = g_LmbRead;
    const int32_t flagWidths[7] = {8, 1, 1, 1, 1, 1, 1};
    Lmb_SetFieldWidths(flagWidths, 7);
    if (!Lmb_NextCard()) return;
    const int32_t csys = Lmb_IntField(1, 0);
    uint8_t flag[6];
    for (int32_t k = 0; k < 6; ++k) {
        char text[LMB_FIELD_CHARS];
        Txt_CopyBounded(text, Lmb_TextField(2 + k), sizeof text);
        bool on = false;
        if (!Fld_ParseBool(text, false, &on)) Lmb_NoteNoNumber();
        flag[k] = on ? 1 : 0;
    }
    double value[6] = {};
    Lmb_SetFieldWidths(LMB_W16, 5);
    int32_t taken = 0, wanted = 0;
    for (uint8_t f : flag) wanted += f;
    // The cards hold values for flagged components and nothing for the others. With flags
    // 1,0,1,0,0,0, value[0] comes from field 1 and value[2] from field 2. A sixth value starts a
    // second card.
    for (int32_t k = 0; k < 6 && taken < wanted; ++k) {
        if (!flag[k]) continue;
        if (taken % 5 == 0 && !Lmb_NextCard()) break;
        value[k] = Lmb_RealField(taken % 5 + 1, 0.0);
        ++taken;
    }
    bool allZero = true;
    for (double v : value)
        if (v != 0.0) allZero = false;
    // Has to stand before the question and before a set is created, so that a packet with a bad
    // field has neither effect.
    if (Lmb_PacketHoldsNoNumber()) return;
    if (displacement && allZero) {
        // Asked at the first zero displacement of the file and kept for the rest, unless a preset
        // answer makes the question unnecessary.
        if (s.askZero) {
            const int32_t preset = LmbZeroAnswer();
            s.storeZero = (preset >= 0 ? preset : Msg_Ask(MB_YESNO, LMB_MSG_ASK_ZERO_DISPLACEMENTS)) == 1 ? 1 : 0;
            s.askZero = 0;
        }
        NodeRecord n;
        // The constraint record is given no coordinate system, so it is used just where the
        // packet's system is the node's own output system. In other cases the zero displacement
        // goes on below as a load.
        if (s.storeZero && Db_Read(s.id, &n) && n.outCsys == csys) {
            if (!Id_IsValid(s.iv)) return;
            if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, s.iv)) {
                ConstraintSetRecord cs;
                Ent_InitRecord(DBT_CONSTRAINT_SET, &cs);
                Txt_CopyBounded(cs.title, "LUMBRA Zero Displacement", sizeof cs.title);
                if (!Db_Write(s.iv, &cs)) {
                    Lmb_Fail();
                    return;
                }
                ++s.constraintSets;
            }
            NodalConstraintRecord c;
            Ent_InitRecord(DBT_CONSTRAINT, &c);
            std::memcpy(c.dof, flag, sizeof c.dof);
            if (!Db_Write(s.id, &c, s.iv)) Lmb_Fail();
            return;
        }
    }
    const int32_t set = Lmb_LoadSet(s.iv);
    if (set == 0) {
        // After a failed write the read is ending, so the message is kept for an ID that is not
        // valid.
        if (s.goOn)
            Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_PACKET, static_cast<long>(s.packetType), static_cast<long>(s.id));
        return;
    }
    // Part 0 takes components 1 to 3 and part 1 takes 4 to 6, each into value[0] to value[2].
    // Flags 1,0,0,0,1,0 give two loads. Adding part to the kind depends on the rotational kind
    // directly following its translational one.
    for (int32_t part = 0; part < 2; ++part) {
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        bool any = false;
        for (int32_t a = 0; a < 3; ++a)
            if (flag[3 * part + a]) {
                LoadRec_SetComponent(l, a, true);
                l.value[a] = value[3 * part + a];
                any = true;
            }
        if (!any) continue;
        l.kind = (displacement ? LOAD_DISPLACEMENT : LOAD_FORCE) + part;
        l.csys = csys;
        l.entity = s.id;
        if (csys != 0) {
            // Taken to global once the whole file, its frames included, is read.
            l.entity = -s.id;
            // The negative entity marks this one load as still in its own system; the flag tells
            // the closing step that there is at least one.
            s.loadsInCsys = 1;
        }
        if (!LmbStoreLoad(set, &l)) return;
    }
}

void Lmb_ReadTemperature(bool elemental)
{
    LumbraReadState& s = g_LmbRead;
    const int32_t w[1] = {16};
    Lmb_SetFieldWidths(w, 1);
    if (!Lmb_NextCard()) return;
    const double temperature = Lmb_RealField(1, 0.0);
    // Tested before Lmb_LoadSet, so a bad temperature field does not leave an empty load set
    // behind.
    if (Lmb_PacketHoldsNoNumber()) return;
    const int32_t set = Lmb_LoadSet(s.iv);
    if (set == 0) {
        if (s.goOn)
            Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_PACKET, static_cast<long>(s.packetType), static_cast<long>(s.id));
        return;
    }
    const int32_t type = elemental ? DBT_ELEM_TEMP : DBT_NODAL_TEMP;
    TemperatureRecord t;
    Ent_InitRecord(type, &t);
    t.temperature = temperature;
    // The record goes under the ID of the node or element itself, not under a load ID. Both kinds
    // share one record layout, so the type has to be passed along.
    if (!Db_WriteAs(type, s.id, &t, set)) Lmb_Fail();
}

// Goes through the loads of all sets in the database and picks those with a negative entity. It
// needs the finished file, because a coordinate system or node may be defined after the load that
// refers to it.
void Lmb_ConvertLoadsToGlobal()
{
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l;
            if (!Db_Read(id, &l, set) || l.entity >= 0 || l.kind < LOAD_FORCE || l.kind > LOAD_ROTATION) continue;
            // The sign is turned back first, since the conversion below needs the real node ID and
            // the write then removes the mark.
            l.entity = -l.entity;
            // The record holds the global vector; its flags keep naming the components of its own
            // system the packet gives, so a component the packet leaves free stays free.
            if (LoadRec_AnyComponent(l)) {
                // A component that is not flagged is set to zero before the rotation, or it would
                // mix into the global components.
                for (int32_t a = 0; a < 3; ++a)
                    if (!LoadRec_ComponentOn(l, a)) l.value[a] = 0.0;
                Csys_NodeVectorToGlobal(l.csys, l.entity, l.value);
            }
            if (!Db_Write(id, &l, set)) {
                Lmb_Fail();
                return;
            }
        }
    }
}
