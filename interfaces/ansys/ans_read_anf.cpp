// The FEM_SIMPLE block reader: the node and element blocks of a neutral ".anf" text file (nodes,
// linear triangles, linear and parabolic tetrahedra) read straight into the model's records. No
// command offers it yet; it is complete with its checks for the caller that will.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "core/util/fields.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "editing/update/update_database.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/ansys/ansys_reader.h"
#include "interfaces/interfaces_messages.h"

namespace {

constexpr int32_t ANF_LINE_CHARS = 161;
enum : int32_t {
    ANF_MSG_BAD_NODE_LINE = 28200,
    ANF_MSG_NODE_COUNT = 28201,
    ANF_MSG_ID_USED = 28202,
    ANF_MSG_BAD_ELEMENT_NODES = 28203,
    ANF_MSG_BLOCK_OPEN = 28204,
    ANF_MSG_BAD_ID = 28205,
    ANF_STR_TITLE = 20416,
    ANF_STR_FILTER = 21305,
};

struct AnfRead {
    char line[ANF_LINE_CHARS];
    bool ok = true;
    int32_t nodes = 0, elements = 0;
};

// The next line of the file; false at the end.
bool NextLine(AnfRead& r)
{
    if (Txt_AtEnd()) return false;
    Txt_ReadLine(r.line);
    return Txt_LineWasRead();
}

bool Holds(const char* line, const char* keyword) { return std::strstr(line, keyword) != nullptr; }

bool Exists(int32_t type, int32_t id)
{
    return !Id_IsNone(id) && Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, id, 1) == id;
}

// An ID field: false (with message) for a field that is not a whole number from 1 up.
bool ReadId(int32_t index, int32_t* id, const char* line)
{
    FieldTable* t = Fld_Table();
    *id = 0;
    if (index >= t->count || index >= FLD_MAX_FIELDS || !Fld_ParseInt(t->field[index], 0, id) || *id <= 0 ||
        Id_IsNone(*id)) {
        Msg_Print(MSGF_ERROR, ANF_MSG_BAD_ID, line);
        return false;
    }
    return true;
}

// A free ID for a new record of the type: an ID the model already uses is reported and kept.
bool FreeId(int32_t type, int32_t id)
{
    if (!Exists(type, id)) return true;
    Msg_Print(MSGF_ERROR, ANF_MSG_ID_USED, Shell_EntityTypeName(type), static_cast<long>(id),
              Shell_EntityTypeName(type));
    return false;
}

bool WriteRecord(int32_t type, int32_t id, void* record, int32_t size)
{
    int32_t key = id;
    return Db_WriteBytes(type, key, record, size);
}

// The node block: the line after the keyword is a heading; then node lines up to "*end".
// False when the file ended before "*end".
bool ReadNodeBlock(AnfRead& r)
{
    NodeRecord base;
    Ent_InitRecord(DBT_NODE, &base);
    if (!NextLine(r)) return false;
    while (NextLine(r)) {
        if (Holds(r.line, "*END")) return true;
        if (r.line[0] == '\0') continue;
        char copy[ANF_LINE_CHARS];
        std::memcpy(copy, r.line, sizeof copy);
        const int32_t count = Fld_SplitFields(copy);
        FieldTable* t = Fld_Table();
        double xyz[3] = {};
        bool good = count >= 5;
        for (int32_t k = 0; good && k < 3; ++k)
            good = Fld_ParseReal(t->field[2 + k], 0.0, &xyz[k]) && std::isfinite(xyz[k]);
        if (!good) {
            Msg_Print(MSGF_ERROR, ANF_MSG_BAD_NODE_LINE, r.line);
            continue;
        }
        int32_t id = 0;
        if (!ReadId(0, &id, r.line) || !FreeId(DBT_NODE, id)) continue;
        NodeRecord n = base;
        n.x = xyz[0];
        n.y = xyz[1];
        n.z = xyz[2];
        r.ok = WriteRecord(DBT_NODE, id, &n, sizeof n);
        if (!r.ok) return true;
        ++r.nodes;
    }
    return false;
}

// Node IDs of one node-list line into the slots given; false (with message) when a field is not a
// node of the model.
bool ReadNodeLine(AnfRead& r, const int32_t* slots, int32_t count, ElementRecord* e, int32_t elementId, bool* good)
{
    if (!NextLine(r) || Holds(r.line, "*END")) return false;
    char copy[ANF_LINE_CHARS];
    std::memcpy(copy, r.line, sizeof copy);
    const int32_t fields = Fld_SplitFields(copy);
    FieldTable* t = Fld_Table();
    for (int32_t k = 0; k < count; ++k) {
        int32_t node = 0;
        if (k >= fields || !Fld_ParseInt(t->field[k], 0, &node) || node <= 0 || !Exists(DBT_NODE, node)) {
            if (*good)
                Msg_Print(MSGF_ERROR, ANF_MSG_BAD_ELEMENT_NODES, Shell_EntityTypeName(DBT_ELEMENT),
                          static_cast<long>(elementId), r.line);
            *good = false;
            continue;
        }
        e->node[slots[k]] = node;
    }
    return true;
}

// The element block: element lines, each followed by its node lines, up to "*end". False when the
// file ended before "*end".
bool ReadElementBlock(AnfRead& r)
{
    static const int32_t TRIA[] = {0, 1, 2};
    static const int32_t TETRA[] = {0, 1, 2, 4};
    static const int32_t TETRA10_FIRST[] = {0, 1, 2, 4, 8, 9, 10, 12};
    static const int32_t TETRA10_SECOND[] = {13, 14};
    ElementRecord base;
    Ent_InitRecord(DBT_ELEMENT, &base);
    while (NextLine(r)) {
        if (Holds(r.line, "*END")) return true;
        if (r.line[0] == '\0') continue;
        char copy[ANF_LINE_CHARS];
        std::memcpy(copy, r.line, sizeof copy);
        const int32_t count = Fld_SplitFields(copy);
        FieldTable* t = Fld_Table();
        int32_t n = 0;
        if (count < 2 || !Fld_ParseInt(t->field[1], 0, &n) || (n != 3 && n != 4 && n != 10)) {
            Msg_Print(MSGF_ERROR, ANF_MSG_NODE_COUNT, r.line);
            continue;
        }
        int32_t id = 0;
        const bool idGood = ReadId(0, &id, r.line);
        ElementRecord e = base;
        std::memset(e.node, 0, sizeof e.node);
        bool good = true;
        bool lines = true;
        if (n == 3) {
            e.topology = TOPO_TRIA3;
            e.elemType = ELEM_PLOT_PLANAR;
            e.property = 0;
            lines = ReadNodeLine(r, TRIA, 3, &e, id, &good);
        } else if (n == 4) {
            e.topology = TOPO_TETRA4;
            e.elemType = ELEM_SOLID;
            lines = ReadNodeLine(r, TETRA, 4, &e, id, &good);
        } else {
            e.topology = TOPO_TETRA10;
            e.elemType = ELEM_SOLID_PARABOLIC;
            lines =
                ReadNodeLine(r, TETRA10_FIRST, 8, &e, id, &good) && ReadNodeLine(r, TETRA10_SECOND, 2, &e, id, &good);
        }
        if (!lines) {
            // The block or the file ended inside the element's node lines.
            Msg_Print(MSGF_ERROR, ANF_MSG_BAD_ELEMENT_NODES, Shell_EntityTypeName(DBT_ELEMENT), static_cast<long>(id),
                      r.line);
            if (Holds(r.line, "*END")) return true;
            return false;
        }
        if (!idGood || !good || !FreeId(DBT_ELEMENT, id)) continue;
        r.ok = WriteRecord(DBT_ELEMENT, id, &e, sizeof e);
        if (!r.ok) return true;
        ++r.elements;
    }
    return false;
}

}  // namespace

bool Ans_ReadAnfSimpleFrom(const char* path)
{
    if (path == nullptr || !Txt_Open(path, TXT_UPPERCASE | TXT_TRIM, 0, ANF_LINE_CHARS)) return false;
    Msg_Print(MSGF_WARNING, MSG_READING);
    AnfRead r;
    while (r.ok && NextLine(r)) {
        bool closed = true;
        if (Holds(r.line, "*FEM_SIMPLE_NODES")) closed = ReadNodeBlock(r);
        else if (Holds(r.line, "*FEM_SIMPLE_ELEMENTS")) closed = ReadElementBlock(r);
        if (!closed) Msg_Print(MSGF_ERROR, ANF_MSG_BLOCK_OPEN);
    }
    Txt_Close();
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(r.nodes), Shell_EntityTypeName(DBT_NODE));
    Msg_Print(MSGF_WARNING, MSG_TRANSLATED, static_cast<long>(r.elements), Shell_EntityTypeName(DBT_ELEMENT));
    Model_UpdateDatabase(false);
    return r.ok;
}

bool Ans_ReadAnfSimple()
{
    char path[FILE_MAX_PATH] = "";
    if (!IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.anf", STR_READ_MODEL_FROM, ANF_STR_TITLE, ANF_STR_FILTER,
                                IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr))
        return false;
    return Ans_ReadAnfSimpleFrom(path);
}
