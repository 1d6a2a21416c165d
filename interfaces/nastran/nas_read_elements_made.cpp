// Element cards of the bulk-data reader that make what the deck does not give: rods and masses with
// their own properties (shared among identical cards), scalar springs and dampers with their
// properties and ground nodes, axisymmetric and solid elements that name a material, and rigid
// elements with their node lists.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "entities/elements/elem_check.h"
#include "interfaces/nastran/nas_read_elements.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

// Newest first: entries move one place back and the new one takes slot 0. Once the cache is full
// the last entry is overwritten, so a card matching a dropped entry gets a new property instead of
// a shared one.
template <typename Entry> void PushFront(Entry* cache, int32_t* count, const Entry& entry)
{
    const int32_t n = *count < BULK_CACHE_ENTRIES ? *count : BULK_CACHE_ENTRIES - 1;
    for (int32_t i = n; i > 0; --i) cache[i] = cache[i - 1];
    cache[0] = entry;
    if (*count < BULK_CACHE_ENTRIES) ++*count;
}

// Callers pass an uninitialised record, so this has to run before any of its fields is set.
void InitProperty(PropertyRecord* p, int32_t type)
{
    Ent_InitRecord(DBT_PROPERTY, p);
    p->propType = type;
}

// Returns 0 for anything outside 1 to 6, which the spring reader takes as the sign to use
// component 1.
int32_t Digit(int32_t c) { return c >= 1 && c <= 6 ? c : 0; }

// Adds one node-list row; false (continue flag clear) when the write fails.
bool AddListRow(int32_t set, int32_t* row, int32_t node, double weight, const uint8_t dof[6])
{
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    IdTableRecord r{};
    r.node = node;
    r.factor = weight;
    if (dof) std::memcpy(r.dof, dof, sizeof r.dof);
    // Incremented before use, so list rows start at key 1 and stay consecutive across continuation
    // lines as long as the caller keeps the same counter.
    int32_t key = ++*row;
    const bool ok = Db_Write(key, &r, set);
    Bulk_State()->continueRead = ok ? 1 : 0;
    return ok;
}

// Finds a free table set but writes nothing to it; the set comes into being with its first row.
// Moving the cursor past it keeps the next card from getting the same set. Returns 0 when none is
// free and leaves the continue flag to the caller.
int32_t NewMadeNodeList()
{
    BulkReaderState* s = Bulk_State();
    const int32_t set = Db_NextSet(1, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, s->nextNodeList < 1 ? 1 : s->nextNodeList);
    if (Id_IsNone(set)) return 0;
    s->nextNodeList = set + 1;
    return set;
}

// The order of the digits and other characters do not matter: 123456 and 654321 both pass, 12345
// does not.
bool HasAllSix(const char* text)
{
    for (char c = '1'; c <= '6'; ++c)
        if (!std::strchr(text, c)) return false;
    return true;
}

// Dependent components: the digits, or all six for a blank field or 0.
void DependentFlags(const char* text, uint8_t flags[6])
{
    std::memset(flags, 0, 6);
    Bulk_DofDigits(text, flags);
    bool any = false;
    for (int32_t i = 0; i < 6; ++i) any = any || flags[i];
    if (!any) std::memset(flags, 1, 6);
}

// The independent node goes to node[0] and its component flags to releaseA; the dependent nodes
// become list rows with weight 1. Nodes start in field 5 on the card itself and in field 2 on a
// continuation. Blank fields add no row.
bool ReadRbe2(ElementRecord* e, int32_t set)
{
    BulkReaderState* s = Bulk_State();
    Bulk_FieldId(3, 0, &e->node[0]);
    Bulk_FieldDofs(4, e->releaseA);
    int32_t row = 0;
    int32_t first = 5;
    do {
        for (int32_t f = first; f <= 9; ++f) {
            int32_t g = 0;
            if (!Bulk_FieldInt(f, 0, &g)) g = 0;  // a real such as ALPHA is passed over
            if (g != 0 && !AddListRow(set, &row, g, 1.0, nullptr)) return false;
        }
        first = 2;
    } while (Bulk_ReadContinuation(s->line));
    return true;
}

// After the reference node and its components, the fields form groups of a weight, a component
// field and any number of nodes. Fields 1.0, 123, 10, 11, 0.5, 1, 12 give nodes 10 and 11 weight
// 1.0 with components 1 to 3, and node 12 weight 0.5 with component 1.
bool ReadRbe3(ElementRecord* e, int32_t id, int32_t set)
{
    BulkReaderState* s = Bulk_State();
    Bulk_FieldId(4, 0, &e->node[0]);
    Bulk_FieldDofs(5, e->releaseA);
    e->releaseB[0] = 1;
    int32_t row = 0;
    int32_t first = 6;
    double weight = 1.0;
    uint8_t dof[6] = {0, 0, 0, 0, 0, 0};
    // Weight, components and this flag live outside the loop because a group may run over a line
    // end, even between a weight and its component field.
    bool componentsNext = false;
    do {
        for (int32_t f = first; f <= 9; ++f) {
            const char* text = Bulk_Field(f);
            // The UM part is reported and not read. The element is kept with the rows gathered so
            // far.
            if (std::strstr(text, "UM")) {
                Msg_Print(MSGF_ERROR, BULK_MSG_RBE3_UM, 1L * id);
                return true;
            }
            // The decimal point is what tells a weight from a node or component number, so this
            // test comes before the integer ones.
            if (std::strchr(text, '.')) {
                weight = Bulk_FieldReal(f, 0.0);
                componentsNext = true;
                continue;
            }
            // The field right after a weight is taken as components even when blank, in which case
            // no flag is set. Without this step 123 would be read as node 123.
            if (componentsNext) {
                std::memset(dof, 0, sizeof dof);
                Bulk_DofDigits(text, dof);
                componentsNext = false;
                continue;
            }
            int32_t g = 0;
            if (!Bulk_FieldInt(f, 0, &g)) g = 0;
            if (g != 0 && !AddListRow(set, &row, g, weight, dof)) return false;
        }
        first = 2;
    } while (Bulk_ReadContinuation(s->line));
    return true;
}

// One end must carry all six independent components; a bar that splits them between its ends is
// refused. For nodes 7 and 8 with field 5 blank, 123456 in field 6 and 123 in field 7, node[0]
// becomes 8, the single list row holds node 7 and releaseA flags components 1 to 3.
bool ReadRbar(ElementRecord* e, int32_t id, int32_t set)
{
    Bulk_FieldId(3, 0, &e->node[0]);
    Bulk_FieldId(4, 0, &e->node[1]);
    char cna[FLD_FIELD_CHARS], cnb[FLD_FIELD_CHARS], dependent[FLD_FIELD_CHARS];
    Bulk_FieldText(5, cna);
    Bulk_FieldText(6, cnb);
    if (HasAllSix(cna)) {
        Bulk_FieldText(8, dependent);
    } else if (HasAllSix(cnb)) {
        // Keeps the independent end in node[0]; the dependent components then come from field 7,
        // which belongs to the end that was first on the card.
        std::swap(e->node[0], e->node[1]);
        Bulk_FieldText(7, dependent);
    } else {
        Msg_Print(MSGF_ERROR, BULK_MSG_RBAR_SKIPPED, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
        return false;
    }
    std::memset(e->releaseB, 0, sizeof e->releaseB);
    if (std::strcmp(dependent, "0") == 0) dependent[0] = '\0';
    DependentFlags(dependent, e->releaseA);
    int32_t row = 0;
    // Saved before the slot is cleared, since the dependent node is held in the list and not in
    // the element.
    const int32_t node = e->node[1];
    e->node[1] = 0;
    return AddListRow(set, &row, node, 1.0, nullptr);
}

// The first corner with all six independent components becomes node[0] and the other two become
// list rows. Both dependent corners share the one set of flags in releaseA, so their component
// fields have to agree.
bool ReadRtrplt(ElementRecord* e, int32_t id, int32_t set)
{
    BulkReaderState* s = Bulk_State();
    int32_t g[3] = {0, 0, 0};
    char cn[3][FLD_FIELD_CHARS];
    for (int32_t i = 0; i < 3; ++i) {
        Bulk_FieldId(3 + i, 0, &g[i]);
        Bulk_FieldText(6 + i, cn[i]);
    }
    int32_t independent = -1;
    for (int32_t i = 0; i < 3 && independent < 0; ++i)
        if (HasAllSix(cn[i])) independent = i;
    if (independent < 0) {
        Msg_Print(MSGF_ERROR, BULK_MSG_RTRPLT_SKIPPED, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
        Bulk_ReadContinuation(s->line);  // the card skipped whole, its continuation with it
        return false;
    }
    // Stays in force when no continuation gives the dependent components: all six are then
    // dependent.
    std::memset(e->releaseA, 1, 6);
    if (Bulk_ReadContinuation(s->line)) {
        // The two other corners in cyclic order. With independent 1, a is 2 and b is 0, so their
        // components are read from fields 4 and 2 of the continuation.
        const int32_t a = (independent + 1) % 3, b = (independent + 2) % 3;
        char ca[FLD_FIELD_CHARS], cb[FLD_FIELD_CHARS];
        Bulk_FieldText(2 + a, ca);
        Bulk_FieldText(2 + b, cb);
        // Compared as text, so 123 and 321 count as different and the card is refused.
        if (std::strcmp(ca, cb) != 0) {
            Msg_Print(MSGF_ERROR, BULK_MSG_RTRPLT_SKIPPED, Shell_EntityTypeName(DBT_ELEMENT), 1L * id);
            return false;
        }
        std::memset(e->releaseA, 0, 6);
        Bulk_DofDigits(ca, e->releaseA);
    }
    e->node[0] = g[independent];
    int32_t row = 0;
    for (int32_t k = 1; k <= 2; ++k)
        if (!AddListRow(set, &row, g[(independent + k) % 3], 1.0, nullptr)) return false;
    return true;
}

}  // namespace

// Code 21 carries material and section values on the card and needs a property made for them. The
// other codes give only nodes here, and e->property stays as the caller set it.
bool Bulk_ReadRodCard(ElementRecord* e, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    if (code != 21) {
        Bulk_FieldId(4, 0, &e->node[0]);
        Bulk_FieldId(5, 0, &e->node[1]);
        return true;
    }
    Bulk_FieldId(3, 0, &e->node[0]);
    Bulk_FieldId(4, 0, &e->node[1]);
    BulkRodEntry r{};
    Bulk_FieldId(5, 0, &r.material);
    r.area = Bulk_FieldReal(6, 0.0);
    r.torsion = Bulk_FieldReal(7, 0.0);
    r.stressCoef = Bulk_FieldReal(8, 0.0);
    // Scaled before the cache search, because the cached entries hold scaled values too.
    r.nsm = Bulk_FieldReal(9, 0.0) * s->massFactor;
    for (int32_t i = 0; i < s->nRodCache; ++i) {
        const BulkRodEntry& c = s->rodCache[i];
        // Exact comparison is enough, since equal fields on two cards convert to equal numbers. A
        // difference in any value leads to a separate property.
        if (c.material == r.material && c.area == r.area && c.torsion == r.torsion && c.stressCoef == r.stressCoef &&
            c.nsm == r.nsm) {
            e->property = c.property;
            return true;
        }
    }
    PropertyRecord p;
    InitProperty(&p, ELEM_ROD);
    p.material = r.material;
    p.value[0] = r.area;
    p.value[4] = r.torsion;
    p.value[5] = r.stressCoef;
    p.value[7] = r.nsm;
    r.property = Bulk_WriteNewProperty(&p, true);
    // Leaves before the cache is touched, so an entry with property 0 can never be handed to a
    // later card.
    if (r.property == 0) return false;
    e->property = r.property;
    PushFront(s->rodCache, &s->nRodCache, r);
    return true;
}

// Code 19 writes a new property for each card. The other codes describe a lumped mass with offset
// and inertia, and cards that match a cached entry share its property.
bool Bulk_ReadMassCard(ElementRecord* e, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    Bulk_FieldId(3, 0, &e->node[0]);
    // A blank CID is the basic system with offsets from the grid; only a negative one gives the
    // offsets as absolute coordinates.
    int32_t cid = 0;
    Bulk_FieldId(4, 0, &cid);
    const bool absolute = cid < 0;
    if (cid < 0) cid = 0;
    // Taken before the mapping below, which may replace deck numbers 1 and 2 by other IDs.
    const int32_t lacked = Bulk_LacksDeckCsys(cid) ? cid : 0;  // the property made names it: left out at the end
    if (cid == 1) cid = s->deckCsys1;
    if (cid == 2) cid = s->deckCsys2;
    const double f = s->massFactor;
    PropertyRecord p;
    if (code == 19) {
        // Lower triangle of the 6 x 6 matrix by rows: five terms on the card, eight on each continuation.
        InitProperty(&p, ELEM_MASS_MATRIX);
        p.csys = cid;
        int32_t field = 5;
        bool more = true;
        for (int32_t i = 1; i <= 6 && more; ++i) {
            for (int32_t j = 1; j <= i && more; ++j) {
                if (field > 9) {
                    more = Bulk_ReadContinuation(s->line);
                    field = 2;
                    if (!more) break;
                }
                // Term (i, j) of the lower triangle is stored at its mirrored place (j, i) of a 6
                // x 6 array by rows: i = 2, j = 1 goes to index 1, i = 6, j = 6 to index 35. The
                // 21 terms fill the card and two continuations, 5 + 8 + 8; when a line is absent
                // the remaining terms keep their initial value.
                p.value[6 * (j - 1) + (i - 1)] = Bulk_FieldReal(field++, 0.0) * f;
            }
        }
        e->property = Bulk_WriteNewProperty(&p, true);
        if (e->property != 0 && lacked != 0) Bulk_NoteNamesLacked(lacked, DBT_PROPERTY, 0, e->property);
        return e->property != 0;
    }
    BulkMassEntry m{};
    m.csys = cid;
    m.mass = Bulk_FieldReal(5, 0.0) * f;
    for (int32_t i = 0; i < 3; ++i) m.offset[i] = Bulk_FieldReal(6 + i, 0.0);
    // Turns absolute coordinates into offsets from the grid, for example 12 with the grid at 10
    // becomes 2. The node has to be in the database by now. Doing this before the cache search
    // lets cards share a property by their true offset.
    if (absolute) {
        NodeRecord n;
        if (Bulk_ReadNode(e->node[0], &n)) {
            m.offset[0] -= n.x;
            m.offset[1] -= n.y;
            m.offset[2] -= n.z;
        }
    }
    // Comes after the last field of the first line, since the continuation replaces the current
    // line. Without one the six inertia terms stay 0.
    if (Bulk_ReadContinuation(s->line))
        for (int32_t i = 0; i < 6; ++i) m.inertia[i] = Bulk_FieldReal(2 + i, 0.0) * f;
    for (int32_t i = 0; i < s->nMassCache; ++i) {
        const BulkMassEntry& c = s->massCache[i];
        if (c.csys == m.csys && c.mass == m.mass && std::memcmp(c.offset, m.offset, sizeof m.offset) == 0 &&
            std::memcmp(c.inertia, m.inertia, sizeof m.inertia) == 0) {
            e->property = c.property;
            return true;
        }
    }
    InitProperty(&p, ELEM_MASS);
    p.csys = cid;
    // The one mass of the card fills three slots; 8 to 10 between them hold the offset and 1 to 6
    // the inertia terms in card order.
    p.value[7] = p.value[11] = p.value[12] = m.mass;
    for (int32_t i = 0; i < 3; ++i) p.value[8 + i] = m.offset[i];
    for (int32_t i = 0; i < 6; ++i) p.value[1 + i] = m.inertia[i];
    m.property = Bulk_WriteNewProperty(&p, true);
    if (m.property == 0) return false;
    // The note needs the ID of the property, which exists only after the write.
    if (lacked != 0) Bulk_NoteNamesLacked(lacked, DBT_PROPERTY, 0, m.property);
    e->property = m.property;
    PushFront(s->massCache, &s->nMassCache, m);
    return true;
}

// Copies the given node under a free ID, fixes all its permanent constraints and clears the
// reference counts, as nothing refers to the copy yet. A return of 0 has two meanings: with the
// continue flag clear the write failed, otherwise there was no node to copy or no free ID. Callers
// must check the flag to tell them apart.
int32_t Bulk_MakeGroundNode(int32_t nodeId)
{
    BulkReaderState* s = Bulk_State();
    NodeRecord n;
    if (!Bulk_ReadNode(nodeId, &n)) return 0;
    const int32_t id = Db_NextId(1, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, s->nextNode < 1 ? 1 : s->nextNode, 1);
    if (Id_IsNone(id)) return 0;
    s->nextNode = id + 1;
    std::memset(n.permConstraint, 1, sizeof n.permConstraint);
    n.refCount[0] = n.refCount[1] = n.refCount[2] = 0;
    int32_t key = id;
    const bool ok = Db_Write(key, &n);
    s->continueRead = ok ? 1 : 0;
    return ok ? id : 0;
}

// Connects two nodes, making a fixed node where one end is blank, then settles the property, which
// itself holds the component of each end. Elements with different components therefore cannot
// share one property.
bool Bulk_ReadSpringCard(ElementRecord* e, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    // Codes 5, 7, 9, 11 (CDAMP2, CDAMP4, CELAS2, CELAS4) make their own property.
    const bool own = code == 5 || code == 7 || code == 9 || code == 11;
    const bool scalar = code == 6 || code == 7 || code == 10 || code == 11;
    int32_t g1 = 0, g2 = 0, c1 = 0, c2 = 0;
    Bulk_FieldId(4, 0, &g1);
    if (scalar) {
        Bulk_FieldId(5, 0, &g2);
    } else {
        Bulk_FieldId(5, 0, &c1);
        Bulk_FieldId(6, 0, &g2);
        Bulk_FieldId(7, 0, &c2);
    }
    // A stiffness or damping value only for the codes that make their own property; for the others
    // it is not used.
    const double value = Bulk_FieldReal(3, 0.0);
    const double ge = code == 9 ? Bulk_FieldReal(8, 0.0) : 0.0;
    if (g1 == 0) {
        g1 = Bulk_MakeGroundNode(g2);
        if (!s->continueRead) return false;
        // The ground end takes the component of the real end, so that the spring acts along one
        // direction. Grounding node 5 in component 3 gives 3 at both ends.
        if (g1 != 0) c1 = c2;
    } else if (g2 == 0) {
        g2 = Bulk_MakeGroundNode(g1);
        if (!s->continueRead) return false;
        c2 = c1;
    }
    // Scalar cards give no components and arrive here with 0, which becomes 1.
    c1 = Digit(c1) ? c1 : 1;
    c2 = Digit(c2) ? c2 : 1;
    e->node[0] = g1;
    e->node[1] = g2;
    PropertyRecord p;
    if (own) {
        InitProperty(&p, ELEM_DOF_SPRING);
        const bool damper = code == 5 || code == 7;
        // Dampers put the card value in slot 1 and leave the stiffness 0; springs put it in slot
        // 0, with the damping coefficient of code 9 in slot 1.
        p.value[0] = damper ? 0.0 : value;
        p.value[1] = damper ? value : ge;
        p.optionC = static_cast<uint8_t>(c1);
        p.optionD = static_cast<uint8_t>(c2);
        e->property = Bulk_WriteNewProperty(&p, true);
        return e->property != 0;
    }
    int32_t pid = e->property;
    Bulk_MapPropertyId(&pid, code);
    // The element is kept with the property ID it names even though that property cannot be read.
    if (!Bulk_ReadProperty(pid, &p)) return true;
    // The first element to use a property without components gives it its own. If that was 1 and
    // 1, a later element with 3 and 3 gets a copy under a new ID, and the property itself keeps 1
    // and 1.
    if (p.optionC == 0 && p.optionD == 0) {
        p.optionC = static_cast<uint8_t>(c1);
        p.optionD = static_cast<uint8_t>(c2);
    } else if (p.optionC != c1 || p.optionD != c2) {
        PropertyRecord copy = p;
        copy.optionC = static_cast<uint8_t>(c1);
        copy.optionD = static_cast<uint8_t>(c2);
        // The copy is a new property that no element refers to yet, so it must not inherit the
        // counts.
        copy.refCount[0] = copy.refCount[1] = 0;
        const int32_t id = Bulk_WriteNewProperty(&copy, true);
        if (id == 0) return false;
        e->property = id;
    }
    s->continueRead = Bulk_WriteProperty(pid, &p) ? 1 : 0;
    return s->continueRead != 0;
}

bool Bulk_ReadMaterialAxisymmetricCard(ElementRecord* e, int32_t code)
{
    BulkReaderState* s = Bulk_State();
    int32_t material = 0;
    char angle[FLD_FIELD_CHARS] = "";
    if (code == 41) {
        for (int32_t i = 0; i < 3; ++i) Bulk_FieldId(3 + i, 0, &e->node[i]);
        Bulk_FieldText(6, angle);
        Bulk_FieldId(7, 0, &material);
    } else {
        Bulk_FieldId(3, 0, &material);
        // The card lists corners and midside nodes in turn, while the element keeps corners from
        // slot 0 and midsides from slot 4. Nodes 1 to 6 put 1, 3, 5 in slots 0 to 2 and 2, 4, 6 in
        // slots 4 to 6; slot 3, a fourth corner, is skipped.
        static const int32_t SLOTS[] = {0, 4, 1, 5, 2, 6};
        for (int32_t i = 0; i < 6; ++i) Bulk_FieldId(4 + i, 0, &e->node[SLOTS[i]]);
        // A CTRIAX6 of corners only is a linear triangle (the writer's own form for one).
        if (e->node[4] == 0 && e->node[5] == 0 && e->node[6] == 0) {
            e->elemType = ELEM_AXISYMMETRIC;
            e->topology = TOPO_TRIA3;
        }
    }
    e->property = 0;
    // Takes the first property that has this material and a type usable for axisymmetric elements,
    // so a property made for one card serves later cards too.
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        if (Bulk_ReadProperty(id, &p) && p.material == material &&
            Elem_TypesCompatible(p.propType & 0xFF, ELEM_AXISYMMETRIC, false, true)) {
            e->property = id;
            break;
        }
    }
    if (e->property == 0) {
        PropertyRecord p;
        // Uses the element type after the corner-only test above, so a linear triangle gets a
        // property of its own type.
        InitProperty(&p, e->elemType);
        p.material = material;
        e->property = Bulk_WriteNewProperty(&p, true);
        if (e->property == 0) return false;
    }
    // For code 43 the angle stands on the continuation, read last because it replaces the line
    // holding material and nodes.
    if (code == 43 && Bulk_ReadContinuation(s->line)) Bulk_FieldText(2, angle);
    Bulk_ReadMaterialAngle(e->elemType, e, angle);
    return true;
}

// Looks up or makes the property and returns 0 when the write fails. The last answer is
// remembered, so a run of elements with one material searches the properties once.
int32_t Bulk_SolidPropertyFor(int32_t material)
{
    BulkReaderState* s = Bulk_State();
    // The test for 0 keeps the empty initial state from counting as an answer for material 0.
    if (s->solidProperty != 0 && s->solidMaterial == material) return s->solidProperty;
    int32_t found = 0;
    for (int32_t id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); !Id_IsNone(id) && found == 0;
         id = Db_NextId(0, DBT_PROPERTY, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        PropertyRecord p;
        if (Bulk_ReadProperty(id, &p) && (p.propType & 0xFF) == ELEM_SOLID && p.material == material) found = id;
    }
    if (found == 0) {
        PropertyRecord p;
        InitProperty(&p, ELEM_SOLID);
        p.material = material;
        found = Bulk_WriteNewProperty(&p, false);
        if (found == 0) return 0;
    }
    s->solidProperty = found;
    s->solidMaterial = material;
    return found;
}

// Gets a node list for the element, then hands over to the reader for the variant: 0 is RBE2, 1
// RBAR, 2 RBE3 and any other value RTRPLT. The readers put the independent or reference node in
// node[0] and the remaining nodes in the list.
bool Bulk_ReadRigidCard(ElementRecord* e, int32_t id, int32_t variant)
{
    const int32_t set = NewMadeNodeList();
    if (set == 0) {
        // The list search does not touch the flag itself, so the whole read is stopped from here
        // when no set is free.
        Bulk_State()->continueRead = 0;
        return false;
    }
    e->nodeListA = set;
    switch (variant) {
    case 0: return ReadRbe2(e, set);
    case 1: return ReadRbar(e, id, set);
    case 2: return ReadRbe3(e, id, set);
    default: return ReadRtrplt(e, id, set);
    }
}
