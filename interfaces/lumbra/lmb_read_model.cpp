// The Lumbra neutral file reader's driver: the file dialog, packet headers and their dispatch,
// cards passed over with their messages, the closing steps and counts; and the node and element
// packets with the shape table.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "core/util/text_cut.h"
#include "editing/update/update_database.h"
#include "entities/elements/elem_check.h"
#include "interfaces/iface_import_sets.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/lumbra/lmb_messages.h"
#include "interfaces/lumbra/lmb_read_internal.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "interfaces/lumbra/lumbra_writer.h"

// Reads a neutral file card by card into the model database. Lmb_ReadModel finds the path, and
// Lmb_ReadModelFile checks the packet framing, then alternates LmbReadHeader and LmbDispatch until
// the end packet, the end of the file or a failed write. This shared state carries the header
// numbers and the split fields, so packet readers set their column widths, call Lmb_NextCard and
// ask for fields by number. The count of cards consumed tells the dispatcher where the next header
// lies. Elements that name a material, and loads given in a coordinate system, are finished after
// the loop, because the records they depend on may stand later in the file.
LumbraReadState g_LmbRead;

namespace {

// Elements that name a material instead of a property: element ID to (material, element type).
std::map<int32_t, std::pair<int32_t, int32_t>> g_lmbMaterialElements;
// Filled on the first load of a set, so later loads of that set get their ID without another
// database search.
std::map<int32_t, int32_t> g_lmbNextLoadId;  // load set to the next load ID
// Solid and axisymmetric properties the file's property packets hold: (material, linear type) to
// their IDs, so that elements naming a material take the file's property where it is the only one.
std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> g_lmbFileProperties;

// The linear type of a solid or axisymmetric type (its parabolic twin follows it).
int32_t LmbSolidFamily(int32_t type)
{
    // ELEM_SOLID_PARABOLIC gives ELEM_SOLID, and a type outside both pairs comes back unchanged,
    // so a caller that needs a solid or axisymmetric type still has to compare the result.
    return type == ELEM_SOLID_PARABOLIC ? ELEM_SOLID : type == ELEM_AXISYMMETRIC_PARABOLIC ? ELEM_AXISYMMETRIC : type;
}
// At -1 the user is asked, 1 stores zero displacements as constraints, and another value from 0 up
// leaves them as loads. It lives outside LumbraReadState because LmbResetState clears that at the
// start of a read, after the preset was made.
int32_t g_lmbZeroAnswer = -1;

// False leaves p untouched. The node has to be in the database already, so an element packet finds
// positions just for nodes stored before it.
bool LmbNodePosition(int32_t id, double p[3])
{
    NodeRecord n;
    if (id <= 0 || !Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

void LmbResetState()
{
    LumbraReadState& s = g_LmbRead;
    // Clearing by bytes works because the state holds nothing but numbers and character arrays. A
    // member with a constructor, such as a string, would need another way. goOn has to be set
    // again afterwards, or the packet loop would not start.
    std::memset(&s, 0, sizeof s);
    s.goOn = 1;
    s.askZero = 1;
    g_lmbMaterialElements.clear();
    g_lmbNextLoadId.clear();
    g_lmbFileProperties.clear();
}

// Splits one line into the type (2 columns) and eight numbers of 8 columns: ID, IV, KC and the
// five of n. False means that no further line could be read. An ID the line does not reach becomes
// -1, which the dispatcher then turns away.
bool LmbReadHeader()
{
    LumbraReadState& s = g_LmbRead;
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(s.line);
    if (!Txt_LineWasRead()) return false;
    const int32_t w[9] = {2, 8, 8, 8, 8, 8, 8, 8, 8};
    // Cleared before the header's own fields are parsed, so a header field that is no number also
    // marks the packet and keeps its reader from storing it.
    s.noNumber = 0;
    Lmb_SetFieldWidths(w, 9);
    Lmb_SplitColumns();
    s.packetType = Lmb_IntField(1, 0);
    s.id = Lmb_IntField(2, -1);
    s.iv = Lmb_IntField(3, 0);
    s.kc = Lmb_IntField(4, 0);
    if (s.kc < 0) s.kc = 0;
    for (int32_t k = 0; k < 5; ++k) s.n[k] = Lmb_IntField(5 + k, 0);
    s.consumed = 0;
    return true;
}

// The rest of the packet's cards, passed over.
void LmbSkipRest()
{
    LumbraReadState& s = g_LmbRead;
    // Lines are counted but not split. With a card count of 20 and 17 consumed, three lines are
    // read and the next one is the following header.
    while (s.consumed < s.kc) {
        if (Txt_AtEnd()) return;
        Txt_ReadLine(s.line);
        if (!Txt_LineWasRead()) return;
        ++s.consumed;
    }
}

bool LmbHeaderIdValid()
{
    const LumbraReadState& s = g_LmbRead;
    return Id_IsValid(s.id);
}

// Hands the packet to its reader and then makes sure that the file stands at the next header.
// Readers may return at any card without reporting it: the difference between consumed and kc
// shows here what they left, and that is passed over with a message.
void LmbDispatch()
{
    LumbraReadState& s = g_LmbRead;
    const int32_t t = s.packetType;
    const bool known = t == LMB_PACKET_NODE || t == LMB_PACKET_ELEMENT || t == LMB_PACKET_MATERIAL ||
                       t == LMB_PACKET_PROPERTY || t == LMB_PACKET_FRAME || t == LMB_PACKET_DISTRIBUTED ||
                       t == LMB_PACKET_FORCE || t == LMB_PACKET_DISPLACEMENT || t == LMB_PACKET_NODAL_TEMP ||
                       t == LMB_PACKET_ELEMENT_TEMP;
    // Tested before the ID, since nothing is stored from these packets and their cards are passed
    // over without a message.
    if (t == LMB_PACKET_TITLE || t == LMB_PACKET_SUMMARY) {
        LmbSkipRest();
        return;
    }
    // An ID that cannot name a record (none given, 0, beyond 99999999) is never stored.
    if (!known || !LmbHeaderIdValid()) {
        Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_PACKET, static_cast<long>(t), static_cast<long>(s.id));
        LmbSkipRest();
        return;
    }
    switch (t) {
    case LMB_PACKET_NODE: Lmb_ReadNode(); break;
    case LMB_PACKET_ELEMENT: Lmb_ReadElement(); break;
    case LMB_PACKET_MATERIAL: Lmb_ReadMaterial(); break;
    case LMB_PACKET_PROPERTY: Lmb_ReadProperty(); break;
    case LMB_PACKET_FRAME: Lmb_ReadFrame(); break;
    case LMB_PACKET_DISTRIBUTED: Lmb_ReadDistributedLoad(); break;
    case LMB_PACKET_FORCE: Lmb_ReadNodalLoad(false); break;
    case LMB_PACKET_DISPLACEMENT: Lmb_ReadNodalLoad(true); break;
    case LMB_PACKET_NODAL_TEMP: Lmb_ReadTemperature(false); break;
    case LMB_PACKET_ELEMENT_TEMP: Lmb_ReadTemperature(true); break;
    default: break;
    }
    // The reader has stored no record from the values of such a packet. It is counted here and
    // named once in the closing messages, so the message about unread cards below is left out for
    // it.
    if (s.noNumber) {
        ++s.packetsNoNumber;
        LmbSkipRest();
        return;
    }
    // A reader that took 2 of 5 cards leads to a message about 3 skipped lines. One that took none
    // leads to the message for a whole skipped packet. After a failed write neither is printed,
    // because the read is ending.
    if (!s.goOn || s.consumed >= s.kc) return;
    const int32_t read = s.consumed;
    if (read > 0)
        Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_LINES, static_cast<long>(s.kc - read), static_cast<long>(t),
                  static_cast<long>(s.id));
    else Msg_Print(MSGF_LOSS, LMB_MSG_SKIPPED_PACKET, static_cast<long>(t), static_cast<long>(s.id));
    LmbSkipRest();
}

// An integer of columns from to to (1-based) of line, blanks around it passed over; blank is 0.
bool LmbColumnsInt(const std::string& line, size_t from, size_t to, long* value)
{
    // Columns 19 to 26 become substr(18, 8). A line shorter than 19 characters counts as blank and
    // gives 0, so a header without a card count stands for a packet without cards.
    std::string text = line.size() >= from ? line.substr(from - 1, to - from + 1) : std::string();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t lead = text.find_first_not_of(' ');
    text = lead == std::string::npos ? std::string() : text.substr(lead);
    *value = 0;
    if (text.empty()) return true;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    // Parsing has to reach the end of the trimmed text: "12" passes, while "1.5" and "1 2" stop
    // early and return false.
    return *end == '\0';
}

// The packets' frames before anything is read: each header gives the count of its cards, so the
// headers follow each other at the lines those counts give, up to the end packet 99. A line lost or
// added inside a packet puts a card where a header belongs, or the end packet among the cards.
bool LmbCheckPackets(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return true;
    std::vector<std::string> lines;
    char buffer[4096];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        line += buffer;  // a NUL byte ends what the piece adds: the line may still be empty
        // fgets returns a line longer than the buffer in pieces, which are joined here until the
        // newline arrives. Otherwise one long line would count as several and shift the headers
        // after it.
        if (line.empty() || line.back() != '\n') continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    std::fclose(f);
    size_t at = 0;
    while (at < lines.size()) {
        long type = 0, cards = 0;
        // The same columns LmbReadHeader splits: the type in 1 to 2, and the card count after 2 +
        // 8 + 8 = 18 columns, in 19 to 26. The two must change together, or this check would
        // follow other headers than the read does.
        if (!LmbColumnsInt(lines[at], 1, 2, &type) || !LmbColumnsInt(lines[at], 19, 26, &cards) || type < 1 ||
            cards < 0) {
            char why[160];
            std::snprintf(why, sizeof why, "line %zu is no packet header where the card counts give one", at + 1);
            TxtCut_Refuse(path, static_cast<int64_t>(at), why);
            return false;
        }
        if (type == LMB_PACKET_END) return true;
        // Compared by subtraction so that a huge count cannot overflow a sum. With 10 lines and a
        // header at index 7, two cards still fit (2 < 3), while three would need a line past the
        // last.
        if (static_cast<size_t>(cards) >= lines.size() - at) break;
        at += 1 + static_cast<size_t>(cards);
    }
    // Reached when a count runs past the last line, and also when the counts end exactly at the
    // last line without an end packet having been met.
    TxtCut_Refuse(path, static_cast<int64_t>(lines.size()),
                  "the card counts of its packet headers run past its end packet 99");
    return false;
}

void LmbPrintCount(int64_t count, int32_t type)
{
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(count), Shell_EntityTypeName(type));
}

}  // namespace

// The widths are copied and stay in force until the next call, so a reader sets them once for a
// run of cards with the same layout. It must set them before Lmb_NextCard, which splits the card
// at once.
void Lmb_SetFieldWidths(const int32_t* widths, int32_t count)
{
    LumbraReadState& s = g_LmbRead;
    s.widthCount = count < LMB_MAX_FIELDS ? count : LMB_MAX_FIELDS;
    for (int32_t k = 0; k < s.widthCount; ++k) s.widths[k] = widths[k];
}

// Cuts the line into the set widths. Blanks and tabs are dropped, even inside a field, so "1 2"
// becomes "12"; a negative width keeps them. fieldCount ends at the last field the line reaches:
// with three widths of 16, a line of 20 characters gives two fields, the second holding four
// characters. Fields beyond that are emptied and read as their defaults.
void Lmb_SplitColumns()
{
    LumbraReadState& s = g_LmbRead;
    const int32_t length = static_cast<int32_t>(std::strlen(s.line));
    int32_t at = 0;
    s.fieldCount = 0;
    for (int32_t k = 0; k < s.widthCount; ++k) s.field[k][0] = '\0';
    for (int32_t k = 0; k < s.widthCount && at < length; ++k) {
        const bool keep = s.widths[k] < 0;
        int32_t width = keep ? -s.widths[k] : s.widths[k];
        // Leaves room for the terminator in the field's 81 characters. The position in the line
        // advances by the shortened width too, so the next field starts right after it.
        if (width > LMB_FIELD_CHARS - 1) width = LMB_FIELD_CHARS - 1;
        int32_t out = 0;
        for (int32_t c = 0; c < width && at < length; ++c, ++at) {
            const char ch = s.line[at];
            if (!keep && (ch == ' ' || ch == '\t')) continue;
            s.field[k][out++] = ch;
        }
        s.field[k][out] = '\0';
        s.fieldCount = k + 1;
    }
}

// On false the fields of the card before are still in place, so a caller has to test the result
// before it takes fields. The card is counted after it has really been read, which keeps consumed
// in step with the file.
bool Lmb_NextCard()
{
    LumbraReadState& s = g_LmbRead;
    if (s.consumed >= s.kc || Txt_AtEnd()) return false;
    Txt_ReadLine(s.line);
    if (!Txt_LineWasRead()) return false;
    ++s.consumed;
    Lmb_SplitColumns();
    return true;
}

int32_t Lmb_IntField(int32_t k, int32_t def)
{
    LumbraReadState& s = g_LmbRead;
    // A field past the end of the line gives def without marking the packet, since a short card is
    // allowed. Text that does not parse is different: it gives 0 and marks the packet.
    if (k < 1 || k > s.fieldCount) return def;
    char text[LMB_FIELD_CHARS];
    Txt_CopyBounded(text, s.field[k - 1], sizeof text);
    int32_t v = def;
    if (Fld_ParseInt(text, def, &v)) return v;
    Lmb_NoteNoNumber();
    return 0;
}

double Lmb_RealField(int32_t k, double def)
{
    LumbraReadState& s = g_LmbRead;
    if (k < 1 || k > s.fieldCount) return def;
    double v = def;
    if (Fld_ParseReal(s.field[k - 1], def, &v)) return v;
    // The mark stays until the next header, so a reader can take all its fields first and test
    // once before it writes.
    Lmb_NoteNoNumber();
    return 0.0;
}

void Lmb_NoteNoNumber() { g_LmbRead.noNumber = 1; }

bool Lmb_PacketHoldsNoNumber() { return g_LmbRead.noNumber != 0; }

// Points into the shared state, so the text changes with the next split. A reader that needs it
// after another card copies it first, as Lmb_ReadDistributedLoad does with its flags.
const char* Lmb_TextField(int32_t k)
{
    const LumbraReadState& s = g_LmbRead;
    return k >= 1 && k <= s.fieldCount ? s.field[k - 1] : "";
}

// Ends the packet loop at its next test, skips the closing assignment and conversion steps, and
// makes Lmb_ReadModelFile return false.
void Lmb_Fail() { g_LmbRead.goOn = 0; }

// A set already in the database is used as it is and not counted. The result 0 stands for an ID
// that is not valid as well as for a failed write, and callers that need to tell them apart look
// at goOn.
int32_t Lmb_LoadSet(int32_t id)
{
    LumbraReadState& s = g_LmbRead;
    if (!Id_IsValid(id)) return 0;
    if (Db_RecordExists(DBT_LOAD_SET, SET_MAIN, id)) return id;
    LoadSetRecord ls;
    Ent_InitRecord(DBT_LOAD_SET, &ls);
    Txt_CopyBounded(ls.title, "LUMBRA Load Set", sizeof ls.title);
    if (!Db_Write(id, &ls)) {
        Lmb_Fail();
        return 0;
    }
    ++s.loadSets;
    return id;
}

int32_t Lmb_NextLoadId(int32_t set)
{
    auto it = g_lmbNextLoadId.find(set);
    if (it == g_lmbNextLoadId.end()) {
        // Searching back from ID_MAX finds the highest load ID of the set. If that is 12, this
        // call returns 13 and the next 14; a set without loads starts at 1.
        const int32_t last = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
        it = g_lmbNextLoadId.emplace(set, Id_IsValid(last) ? last + 1 : 1).first;
    }
    const int32_t id = it->second;
    if (Id_IsNone(id)) {
        Lmb_Fail();
        return 0;
    }
    // The number is used up even if the caller then stores nothing, so the IDs of a set can have
    // gaps.
    ++it->second;
    return id;
}

// Serves element packets and property packets alike, so an element and its property come out with
// the same type for the same three numbers. An element type of 0 means that there is no
// counterpart here, and both callers then store nothing.
LmbElementKind Lmb_ShapeToType(int32_t shape, int32_t nodeCount, int32_t configuration)
{
    // The configuration numbers differ between linear and parabolic shapes: plane strain is 12 for
    // the linear one and 13 for the parabolic one. A number not listed for its order gives a
    // plate.
    auto planar = [](int32_t c, bool parabolic, int32_t topology) -> LmbElementKind {
        if (parabolic) {
            const int32_t t = c == 1    ? ELEM_AXISYMMETRIC_PARABOLIC
                              : c == 11 ? ELEM_BENDING_PLATE_PARABOLIC
                              : c == 13 ? ELEM_PLANE_STRAIN_PARABOLIC
                                        : ELEM_PLATE_PARABOLIC;
            return {t, topology};
        }
        const int32_t t = c == 5 || c == 6 ? ELEM_MEMBRANE
                          : c == 7         ? ELEM_SHEAR
                          : c == 8         ? ELEM_AXISYMMETRIC
                          : c == 10        ? ELEM_BENDING_PLATE
                          : c == 12        ? ELEM_PLANE_STRAIN
                                           : ELEM_PLATE;
        return {t, topology};
    };
    switch (shape) {
    case 2:
        // For two-node shapes the configuration decides first. The node count matters just for
        // numbers not listed: fewer than two nodes gives a mass, otherwise a bar.
        switch (configuration) {
        case 2: return {ELEM_BEAM, TOPO_LINE2};
        case 3: return {ELEM_ROD, TOPO_LINE2};
        case 4:
        case 8:
        case 9: return {ELEM_RIGID, TOPO_RIGID};
        case 6:
        // The writer's own DOF spring (11) and DOF damper (21): a bar would carry the stiffness
        // in a section slot.
        case 11:
        case 21: return {ELEM_DOF_SPRING, TOPO_LINE2};
        case 7: return {ELEM_MASS, TOPO_POINT1};
        case 1: return {ELEM_BAR, TOPO_LINE2};
        case 5: return {0, 0};
        // The writer's own mass variant: a mass, never a bar on one node.
        case LMB_MASS_MATRIX_CONFIGURATION: return {ELEM_MASS, TOPO_POINT1};
        default: return nodeCount < 2 ? LmbElementKind{ELEM_MASS, TOPO_POINT1} : LmbElementKind{ELEM_BAR, TOPO_LINE2};
        }
    // A parabolic type needs the exact node count, here and in the shapes below. A triangle with 5
    // nodes is therefore taken as a linear one, and its first three nodes are used.
    case 3: return nodeCount == 6 ? planar(configuration, true, TOPO_TRIA6) : planar(configuration, false, TOPO_TRIA3);
    case 4: return nodeCount == 8 ? planar(configuration, true, TOPO_QUAD8) : planar(configuration, false, TOPO_QUAD4);
    case 5:
        return nodeCount == 10 ? LmbElementKind{ELEM_SOLID_PARABOLIC, TOPO_TETRA10}
                               : LmbElementKind{ELEM_SOLID, TOPO_TETRA4};
    case 7:
        return nodeCount == 15 ? LmbElementKind{ELEM_SOLID_PARABOLIC, TOPO_WEDGE15}
                               : LmbElementKind{ELEM_SOLID, TOPO_WEDGE6};
    case 8:
        return nodeCount == 20 ? LmbElementKind{ELEM_SOLID_PARABOLIC, TOPO_BRICK20}
                               : LmbElementKind{ELEM_SOLID, TOPO_BRICK8};
    default: return {0, 0};
    }
}

void Lmb_ReadNode()
{
    LumbraReadState& s = g_LmbRead;
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    const int32_t w1[3] = {16, 16, 16};
    Lmb_SetFieldWidths(w1, 3);
    if (!Lmb_NextCard()) return;
    n.x = Lmb_RealField(1, 0.0);
    n.y = Lmb_RealField(2, 0.0);
    n.z = Lmb_RealField(3, 0.0);
    // The first 18 columns are passed over. Field 2 is the output coordinate system, and fields 4
    // to 9 are single columns, one for each degree of freedom. A node without this second card
    // keeps the defaults for both.
    const int32_t w2[9] = {18, 8, 2, 1, 1, 1, 1, 1, 1};
    Lmb_SetFieldWidths(w2, 9);
    if (Lmb_NextCard()) {
        n.outCsys = Lmb_IntField(2, 0);
        for (int32_t k = 0; k < 6; ++k) {
            const char* f = Lmb_TextField(4 + k);
            // A blank or "0" leaves the degree of freedom free, and another character constrains
            // it.
            n.permConstraint[k] = f[0] != '\0' && std::strcmp(f, "0") != 0 ? 1 : 0;
        }
    }
    if (Lmb_PacketHoldsNoNumber()) return;
    if (!Db_Write(s.id, &n)) {
        Lmb_Fail();
        return;
    }
    ++s.nodes;
}

// Works in the order of the cards: sizes and orientation point, node numbers, then for bars and
// beams the end positions. The property is settled last, because the definition check needs the
// filled nodes. Stopping early leaves cards unread, which the dispatcher reports.
void Lmb_ReadElement()
{
    LumbraReadState& s = g_LmbRead;
    const int32_t shape = s.iv;
    const int32_t w1[7] = {8, 8, 8, 8, 16, 16, 16};
    Lmb_SetFieldWidths(w1, 7);
    if (!Lmb_NextCard()) return;
    const int32_t count = Lmb_IntField(1, 0), configuration = Lmb_IntField(2, 0), property = Lmb_IntField(3, 0);
    const double orientPoint[3] = {Lmb_RealField(5, 0.0), Lmb_RealField(6, 0.0), Lmb_RealField(7, 0.0)};
    const LmbElementKind kind = Lmb_ShapeToType(shape, count, configuration);
    // Rigid elements are recognised but not stored. As one card is consumed by now, the dispatcher
    // names the remaining ones as skipped lines.
    if (kind.elemType == 0 || kind.elemType == ELEM_RIGID) return;
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = kind.elemType;
    e.topology = kind.topology;
    const int32_t w8[10] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    Lmb_SetFieldWidths(w8, 10);
    if (!Lmb_NextCard()) return;
    const int32_t t = kind.elemType;
    const bool line = t == ELEM_ROD || t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_DOF_SPRING || t == ELEM_MASS;
    auto slots = [&](const int32_t* into, int32_t n, int32_t fromField) {
        for (int32_t k = 0; k < n; ++k) e.node[into[k]] = Lmb_IntField(fromField + k, 0);
    };
    if (line) {
        if (count <= 3) {
            e.node[0] = Lmb_IntField(1, 0);
            if (kind.topology != TOPO_POINT1) e.node[1] = Lmb_IntField(2, 0);
        }
        if (count == 3) Msg_Print(MSGF_ERROR, LMB_MSG_MIDNODE, static_cast<long>(s.id));
        double p1[3];
        const bool oriented =
            t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_GAP || t == ELEM_CURVED_BEAM || t == ELEM_CURVED_TUBE;
        // The file gives a point, the record a vector from the first node: point (0,0,10) with the
        // node at (0,0,4) gives (0,0,6). Without that node in the database, the orientation and
        // the offsets keep their initial values.
        const bool have1 = LmbNodePosition(e.node[0], p1);
        if (oriented && have1)
            for (int32_t a = 0; a < 3; ++a) e.orient[a] = orientPoint[a] - p1[a];
        if (t == ELEM_BAR || t == ELEM_BEAM) {
            for (int32_t end = 0; end < 2; ++end) {
                uint8_t* release = end == 0 ? e.releaseA : e.releaseB;
                // The field lists the released degrees of freedom as digits: "456" sets
                // release[3], release[4] and release[5]. Other characters are ignored.
                for (const char* c = Lmb_TextField(3 + end); *c != '\0'; ++c)
                    if (*c >= '1' && *c <= '6') release[*c - '1'] = 1;
            }
        }
        if (s.kc >= 3 && (t == ELEM_BAR || t == ELEM_BEAM || t == ELEM_CURVED_BEAM)) {
            const int32_t w16[5] = {16, 16, 16, 16, 16};
            Lmb_SetFieldWidths(w16, 5);
            double a[3] = {0.0, 0.0, 0.0}, b[3] = {0.0, 0.0, 0.0};
            if (Lmb_NextCard()) {
                for (int32_t k = 0; k < 3; ++k) a[k] = Lmb_RealField(k + 1, 0.0);
                b[0] = Lmb_RealField(4, 0.0);
                b[1] = Lmb_RealField(5, 0.0);
                // Two end positions are six numbers and a card holds five, so the z of the second
                // end stands alone on a fourth card.
                if (s.kc > 3 && Lmb_NextCard()) b[2] = Lmb_RealField(1, 0.0);
                double p2[3];
                if (have1 && LmbNodePosition(e.node[1], p2)) {
                    for (int32_t k = 0; k < 3; ++k) {
                        // The cards give the positions of the beam's ends, and the record wants
                        // their distance from the nodes. The orientation vector then has to start
                        // at the offset end: with the node at z 0, the end at z 1 and the point at
                        // z 10, it goes from 10 to 9.
                        e.offsetA[k] = a[k] - p1[k];
                        e.offsetB[k] = b[k] - p2[k];
                        e.orient[k] -= e.offsetA[k];
                    }
                }
            }
        }
    } else {
        // Each table gives the record's node slot for the file's consecutive nodes. The slots have
        // gaps: the fourth node of a tetrahedron goes to slot 4, leaving 3 unused, and the second
        // triangle of a wedge starts at slot 4. Ten nodes fit on a card, so the tables for 15 and
        // 20 nodes continue on a second one.
        static const int32_t TRIA[3] = {0, 1, 2}, QUAD[8] = {0, 1, 2, 3, 4, 5, 6, 7}, TRIA6[6] = {0, 1, 2, 4, 5, 6},
                             TETRA[4] = {0, 1, 2, 4}, WEDGE[6] = {0, 1, 2, 4, 5, 6},
                             TETRA10[10] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14},
                             WEDGE15[10] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12}, WEDGE15B[5] = {13, 14, 16, 17, 18},
                             BRICK20B[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        switch (kind.topology) {
        case TOPO_TRIA3: slots(TRIA, 3, 1); break;
        case TOPO_QUAD4: slots(QUAD, 4, 1); break;
        case TOPO_TRIA6: slots(TRIA6, 6, 1); break;
        case TOPO_QUAD8: slots(QUAD, 8, 1); break;
        case TOPO_TETRA4: slots(TETRA, 4, 1); break;
        case TOPO_WEDGE6: slots(WEDGE, 6, 1); break;
        case TOPO_BRICK8: slots(QUAD, 8, 1); break;
        case TOPO_TETRA10: slots(TETRA10, 10, 1); break;
        case TOPO_WEDGE15:
            slots(WEDGE15, 10, 1);
            if (Lmb_NextCard()) slots(WEDGE15B, 5, 1);
            break;
        case TOPO_BRICK20:
            slots(QUAD, 8, 1);
            e.node[8] = Lmb_IntField(9, 0);
            e.node[9] = Lmb_IntField(10, 0);
            if (Lmb_NextCard()) slots(BRICK20B, 10, 1);
            break;
        default: break;
        }
    }
    // Node numbers outside the ID range become 0 before the element is checked or stored.
    for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
        if (e.node[k] < 0 || e.node[k] > ID_MAX) e.node[k] = 0;
    // A number below 1 is a material with its sign turned: -3 names material 3. The property is
    // unknown until the whole file has been read, so the element is stored without one and noted
    // for Lmb_AssignMaterialProperties. The definition check runs just for elements that name a
    // property.
    if (property < 1) {
        g_lmbMaterialElements[s.id] = {-property, t};
        s.materialReferenced = 1;
    } else {
        e.property = property;
        if (!Elem_CheckDefinition(0, s.id, &e, true, false, true, true, false, false)) {
            // A failed check does not keep the element out: it is still written below, and the
            // flag brings up one message box at the end.
            Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(s.id));
            s.correctionsFailed = 1;
        }
    }
    if (Lmb_PacketHoldsNoNumber()) return;
    if (!Db_Write(s.id, &e)) {
        Lmb_Fail();
        return;
    }
    ++s.elements;
}

// Linear and parabolic properties of a material share one key, so a parabolic element can take the
// property of a linear one and the reverse. Lmb_ReadProperty calls this after its write succeeded.
void Lmb_NoteFileProperty(int32_t id, int32_t type, int32_t material)
{
    const int32_t linear = LmbSolidFamily(type);
    if (linear == ELEM_SOLID || linear == ELEM_AXISYMMETRIC) g_lmbFileProperties[{material, linear}].push_back(id);
}

void Lmb_AssignMaterialProperties()
{
    LumbraReadState& s = g_LmbRead;
    int32_t lastMaterial = -1, lastType = -1, property = 0;
    int64_t made = 0;
    int32_t madeFirst = 0, madeLast = 0;
    for (const auto& [id, ref] : g_lmbMaterialElements) {
        const auto [material, type] = ref;
        if (type != ELEM_AXISYMMETRIC && type != ELEM_AXISYMMETRIC_PARABOLIC && type != ELEM_SOLID &&
            type != ELEM_SOLID_PARABOLIC)
            continue;
        // Elements come in ID order, so neighbours often share material and kind and need no new
        // lookup. Materials noted here are 0 or higher, so the starting value -1 makes the first
        // element look its property up.
        if (material != lastMaterial || LmbSolidFamily(type) != lastType) {
            lastMaterial = material;
            lastType = LmbSolidFamily(type);
            // The element names only its material: the file's one property of that material and
            // kind is the element's; with none or several, a property is made for it.
            const auto file = g_lmbFileProperties.find({material, lastType});
            if (file != g_lmbFileProperties.end() && file->second.size() == 1) {
                // If the file has just property 7 for material 3 and solids, the elements take 7.
                // If it has 7 and 9, a new property is made, and the list is then replaced by that
                // one ID so that later elements find it.
                property = file->second[0];
            } else {
                PropertyRecord p;
                Ent_InitRecord(DBT_PROPERTY, &p);
                p.propType = type;
                p.material = material;
                property = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
                if (Id_IsNone(property) || !Db_Write(property, &p)) {
                    Lmb_Fail();
                    return;
                }
                ++s.properties;
                // madeFirst starts at 0, which no ID lies below, so the first property made has to
                // set it. After that the lowest number is kept.
                if (made++ == 0 || property < madeFirst) madeFirst = property;
                if (property > madeLast) madeLast = property;
                // Later elements of the same material and kind share the made property.
                g_lmbFileProperties[{material, lastType}] = {property};
            }
        }
        ElementRecord e;
        // An element that was noted but not stored has no record to complete, so it is passed over
        // if the database has none under its ID.
        if (!Db_Read(id, &e)) continue;
        e.property = property;
        if (!Db_Write(id, &e)) {
            Lmb_Fail();
            return;
        }
    }
    if (made > 0)
        Msg_PrintText(MSGF_WARNING | MSGF_NEWLINE, 0,
                      "%ld Property(s) made under new numbers, %ld to %ld, for solid elements that name only a "
                      "material the file has no single property of",
                      static_cast<long>(made), static_cast<long>(madeFirst), static_cast<long>(madeLast));
}

void LmbReadElements_Reset()
{
    g_lmbMaterialElements.clear();
    g_lmbFileProperties.clear();
}

void Lmb_PresetZeroDisplacementAnswer(int32_t answer) { g_lmbZeroAnswer = answer; }

int32_t LmbZeroAnswer() { return g_lmbZeroAnswer; }

// Checks the file, reads the packets, then runs the closing steps. The checks come before the
// first database write, so a refused file adds nothing to the model. After a failed write the
// records stored so far stay, and the counts are still printed.
bool Lmb_ReadModelFile(const char* path)
{
    LmbResetState();
    LumbraReadState& s = g_LmbRead;
    if (g_lmbZeroAnswer >= 0) {
        s.askZero = 0;
        s.storeZero = g_lmbZeroAnswer == 1 ? 1 : 0;
    }
    // The line length given here matches the size of the state's line buffer, which Txt_ReadLine
    // fills.
    if (!Txt_Open(path, 0, 0, LMB_LINE_CHARS)) return false;
    // The packets end with packet 99: a file that ends before it, or inside a line, is cut.
    if (!TxtCut_CheckWhole(path) || !TxtCut_CheckClosed(path, nullptr, "99", "end packet 99") ||
        !LmbCheckPackets(path)) {
        Txt_Close();  // its caller closes with "Errors have Occurred"
        return false;
    }
    // Has to be taken before the first packet creates a set, since the two set calls after the
    // loop are given this earlier state.
    const IfaceSetsBefore setsBefore = Iface_SetsBeforeImport();
    Msg_Print(MSGF_WARNING, MSG_READING);
    while (s.goOn && LmbReadHeader()) {
        if (s.packetType == LMB_PACKET_END) break;
        LmbDispatch();
    }
    // Waits for the end of the loop because a property packet may follow the elements that need
    // it, and whether a material has a single property is known after the last one.
    if (s.goOn && s.materialReferenced) Lmb_AssignMaterialProperties();
    g_lmbMaterialElements.clear();
    if (s.goOn && s.loadsInCsys) Lmb_ConvertLoadsToGlobal();
    if (!s.goOn) Msg_Print(MSGF_ERROR, MSG_ABORTING, s.line);
    Txt_Close();
    Iface_ActivateImportedSets(setsBefore);
    Iface_NameUnchosenSets(setsBefore);
    LmbPrintCount(s.nodes, DBT_NODE);
    LmbPrintCount(s.properties, DBT_PROPERTY);
    LmbPrintCount(s.materials, DBT_MATERIAL);
    LmbPrintCount(s.elements, DBT_ELEMENT);
    LmbPrintCount(s.csys, DBT_CSYS);
    LmbPrintCount(s.loadSets, DBT_LOAD_SET);
    LmbPrintCount(s.constraintSets, DBT_CONSTRAINT_SET);
    if (s.specificHeats > 0)
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Skipping the specific heat of %ld Material(s): not read",
                      static_cast<long>(s.specificHeats));
    if (s.packetsNoNumber > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "%ld Data Packet(s) Skipped: a Field Holds Something Other than a Number.",
                      static_cast<long>(s.packetsNoNumber));
        Msg_Print(MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
    Model_UpdateDatabase(false);
    if (s.correctionsFailed)
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRECTIONS_FAILED, Shell_EntityTypeName(DBT_ELEMENT));
    return s.goOn != 0;
}

// The error flag is set aside and cleared, so that the closing message box speaks for this read
// alone. An error from before is put back on both ways out. The result is 0 for a cancelled
// dialog, a refused file or a failed write. Messages about skipped packets do not change a result
// of 1.
int32_t Lmb_ReadModel(const char* given)
{
    const bool errorsBefore = Msg_ErrorOccurred();
    Msg_SetErrorOccurred(false);
    char path[FILE_MAX_PATH] = "";
    if (given != nullptr && given[0] != '\0') Txt_CopyBounded(path, given, sizeof path);
    else if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.lbn", STR_READ_MODEL_FROM, LMB_STR_TITLE,
                                     LMB_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr)) {
        if (errorsBefore) Msg_SetErrorOccurred(true);
        return 0;
    }
    const bool ok = Lmb_ReadModelFile(path);
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    if (errorsBefore) Msg_SetErrorOccurred(true);
    return ok ? 1 : 0;
}
