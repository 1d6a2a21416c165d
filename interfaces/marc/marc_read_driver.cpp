// The MARC post file reader's frame: the file chosen or given, record marks and byte order, the
// title, the model blocks (header, element variables, connectivity, coordinates, node codes,
// transformations, sets), the contact geometry, the increments, the failure messages, the final
// element check and the cleanup of every set made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/msg/progress.h"
#include "core/msg/strings_common.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/shell.h"
#include "editing/update/update_database.h"
#include "entities/elements/elem_check.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/interfaces_messages.h"
#include "interfaces/marc/marc_read_internal.h"
#include "platform/res/res.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"

MarcPostReader* g_MarcRead = nullptr;

namespace {

MarcUiHooks s_marcHooks;

constexpr int32_t MARC_MSG_IN_USE = 10484;
constexpr int32_t MARC_TITLE_WORDS = 70;

// The string of a block's name (0: the block has none).
int32_t Marc_BlockName(int32_t block)
{
    static constexpr int32_t kNames[28] = {0,     0,     26151, 26152, 26153, 26154, 0,     26155, 26156, 26157,
                                           26158, 26159, 26160, 26161, 26162, 26163, 26164, 26165, 26165, 26166,
                                           26167, 26168, 26169, 26170, 26171, 26172, 26173, 26174};
    return block >= 0 && block < 28 ? kNames[block] : 0;
}

// A record mark that does not fit: said now, or when the read is off the calling thread, held
// for the caller to say when it reaches the words that failed (Marc_SayHeldMark).
void Marc_BadMark()
{
    MarcPostReader* s = g_MarcRead;
    if (s->quiet) s->heldBadMark = 1;
    else Msg_Print(MSGF_ERROR, MARC_MSG_BAD_MARK);
}

// The next record's leading mark (the trailing mark of the one before checked first).
bool Marc_NextRecord()
{
    MarcPostReader* s = g_MarcRead;
    int32_t mark = 0;
    if (s->inRecord) {
        if (!WordFile_ReadRaw(&s->file, 4, &mark)) return false;
        if (mark != s->recordLead) {
            Marc_BadMark();
            s->file.failure = WORDFILE_SHORT;
            return false;
        }
        s->inRecord = 0;
    }
    if (!WordFile_ReadRaw(&s->file, 4, &mark)) return false;
    int32_t length = mark;
    if (s->swapped) WordFile_SwapWords(&length, 1);
    if (length < 0 || length > WordFile_Left(&s->file)) {
        Marc_BadMark();
        s->file.failure = WORDFILE_SHORT;
        return false;
    }
    s->recordLead = mark;
    s->recordLeft = length;
    s->inRecord = 1;
    return true;
}

// Data bytes of the stream: through the records of a framed file, read (out) or skipped (null).
bool Marc_Stream(int64_t size, uint8_t* out)
{
    MarcPostReader* s = g_MarcRead;
    if (size < 0) return false;
    if (!s->framed) return out != nullptr ? WordFile_ReadRaw(&s->file, size, out) : WordFile_SkipRaw(&s->file, size);
    while (size > 0) {
        if (s->recordLeft == 0 && !Marc_NextRecord()) return false;
        const int64_t take = size < s->recordLeft ? size : s->recordLeft;
        const bool ok = out != nullptr ? WordFile_ReadRaw(&s->file, take, out) : WordFile_SkipRaw(&s->file, take);
        if (!ok) return false;
        if (out != nullptr) out += take;
        s->recordLeft -= take;
        size -= take;
    }
    return true;
}

// A refusal of the whole file, named with the file: "File NAME <why>."
void Marc_Refuse(const char* why)
{
    char text[sizeof g_MarcRead->path + 128];
    std::snprintf(text, sizeof text, "File %s %s.", g_MarcRead->path, why);
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
}

// The nodes, elements, properties and material a refused read made in a model that had none:
// taken out again, so that the model is as it was before the read.
void Marc_TakeBackModel()
{
    MarcPostReader* s = g_MarcRead;
    for (int32_t id : s->elemIds)
        if (id >= ID_MIN && id <= ID_MAX) Db_Delete(DBT_ELEMENT, id, SET_MAIN);
    for (int32_t id : s->nodeIds)
        if (id >= ID_MIN && id <= ID_MAX) Db_Delete(DBT_NODE, id, SET_MAIN);
    for (int32_t& id : s->typeProperty)
        if (id != 0) Db_Delete(DBT_PROPERTY, id, SET_MAIN), id = 0;
    if (s->material != 0) Db_Delete(DBT_MATERIAL, s->material, SET_MAIN);
    s->material = 0;
    // The pages the mesh filled go back to the model file.
    Db_Compact();
}

void Marc_PrintTitle(const uint8_t* bytes)
{
    char title[MARC_TITLE_WORDS + 1];
    int32_t n = 0;
    for (int32_t w = 0; w < MARC_TITLE_WORDS; w++) {
        const char c = (char)bytes[w * 4];
        title[n++] = c >= ' ' && c <= '~' ? c : ' ';
    }
    title[n] = '\0';
    Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, title);
}

bool Marc_ReadTitle()
{
    MarcPostReader* s = g_MarcRead;
    int32_t first = 0;
    if (!WordFile_ReadRaw(&s->file, 4, &first)) return false;
    int32_t reversed = first;
    WordFile_SwapWords(&reversed, 1);
    s->framed = first == MARC_TITLE_BYTES || reversed == MARC_TITLE_BYTES ? 1 : 0;
    s->swapped = s->framed && first != MARC_TITLE_BYTES ? 1 : 0;
    if (!WordFile_SeekTo(&s->file, 0, 0)) return false;
    uint8_t bytes[MARC_TITLE_BYTES];
    if (!Marc_Stream(MARC_TITLE_BYTES, bytes)) {
        // Shorter than its title (or a title record that does not fit): cut, or no post file.
        Marc_Refuse("ends inside its title: the file is cut, and nothing of it is read");
        return false;
    }
    for (int32_t i = 0; i < MARC_TITLE_BYTES; i++)
        if (bytes[i] != ' ' && i % 4 != 0) s->swapped = 1;
    if (s->swapped) WordFile_SwapWords(bytes, MARC_TITLE_WORDS);
    // A title is a character a word, each word's other bytes blank: anything else (a text, zeros,
    // random bytes) is no post file, and none of its bytes is shown.
    for (int32_t i = 0; i < MARC_TITLE_BYTES; i++) {
        const uint8_t c = bytes[i];
        const bool ok = i % 4 == 0 ? c >= ' ' && c <= '~' : c == ' ' || c == '\0';
        if (!ok) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, s->path, "MARC Post File");
            return false;
        }
    }
    Marc_PrintTitle(bytes);
    return true;
}

// Words of a block into a vector, the count checked against the file first.
bool Marc_ReadVector(int64_t count, std::vector<int32_t>* out)
{
    if (count < 0 || count * 4 > Marc_BytesLeft()) return false;
    out->assign((size_t)count, 0);
    return Marc_ReadBytes(count * 4, out->data());
}

// The file's node IDs, asked whether they hold an ID: a bit an ID over their span when that is
// not much wider than their count, else the sorted IDs searched.
struct MarcNodeSet {
    int32_t low = 0;
    std::vector<uint64_t> bits;
    std::vector<int32_t> sorted;
    explicit MarcNodeSet(const std::vector<int32_t>& ids)
    {
        if (ids.empty()) return;
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        const int64_t span = (int64_t)*hi - *lo + 1;
        if (span <= 64 * (int64_t)ids.size() + 4096) {
            low = *lo;
            bits.assign((size_t)((span + 63) / 64), 0);
            for (int32_t id : ids) bits[(size_t)(id - low) / 64] |= (uint64_t)1 << ((id - low) % 64);
        } else {
            sorted = ids;
            std::sort(sorted.begin(), sorted.end());
        }
    }
    bool Has(int32_t id) const
    {
        if (!bits.empty()) {
            const int64_t at = (int64_t)id - low;
            return at >= 0 && at < (int64_t)bits.size() * 64 && ((bits[(size_t)(at / 64)] >> (at % 64)) & 1) != 0;
        }
        return std::binary_search(sorted.begin(), sorted.end(), id);
    }
};

bool Marc_HeaderOk()
{
    const MarcPostReader* s = g_MarcRead;
    for (int32_t w : s->header)
        if (w < 0) return false;
    if (Marc_HasModel() && Marc_ElemCount() > 0 && (Marc_MaxNodesPerElem() < 1 || Marc_MaxNodesPerElem() > 64))
        return false;
    if (Marc_CoordsPerNode() > 3) return false;
    return true;
}

// Blocks 7 and 8 held whole, their node IDs checked, then the nodes and elements created.
bool Marc_ReadModelData(bool create)
{
    MarcPostReader* s = g_MarcRead;
    const ModelHeader* h = Db_Header();
    s->createModel = create || (h->recordCount[DBT_NODE] == 0 && h->recordCount[DBT_ELEMENT] == 0) ? 1 : 0;
    std::vector<int32_t> elements, nodes;
    const int64_t perElem = (int64_t)Marc_MaxNodesPerElem() + 3;
    if (Marc_ElemCount() > 0 && Marc_HasModel()) {
        s->block = 7;
        if (!Marc_ReadVector(Marc_ElemCount() * perElem, &elements)) return Marc_BlockFailed(7);
    }
    const int64_t perNode = (int64_t)Marc_CoordsPerNode() + 1;
    if (Marc_CoordsPerNode() > 0 && Marc_HasModel()) {
        s->block = 8;
        if (!Marc_ReadVector(Marc_NodeCount() * perNode, &nodes)) return Marc_BlockFailed(8);
    }
    if (!nodes.empty() || Marc_CoordsPerNode() > 0) {
        // Without the coordinate block every ID would stay 0, which no node may have: the file is
        // refused before a table of the header's node count is made (a damaged header can name
        // two thousand million nodes in a file of a few hundred words).
        if (nodes.empty() && Marc_NodeCount() > 0) return Marc_BlockFailed(8) && false;
        s->nodeIds.assign((size_t)Marc_NodeCount(), 0);
        if ((int64_t)nodes.size() >= Marc_NodeCount() * perNode)
            for (int64_t i = 0; i < Marc_NodeCount(); i++) s->nodeIds[(size_t)i] = nodes[(size_t)(i * perNode)];
    }
    if (!elements.empty()) {
        s->elemIds.assign((size_t)Marc_ElemCount(), 0);
        s->elemTypes.assign((size_t)Marc_ElemCount(), 0);
    }
    // Every ID in its range and every element node among the file's nodes.
    for (int32_t id : s->nodeIds)
        if (id < ID_MIN || id > ID_MAX) return Marc_BlockFailed(8) && false;
    const MarcNodeSet known(s->nodeIds);
    for (int64_t e = 0; e < Marc_ElemCount() && !elements.empty(); e++) {
        const int32_t* w = &elements[(size_t)(e * perElem)];
        if (w[0] < ID_MIN || w[0] > ID_MAX || w[2] < 0 || w[2] > Marc_MaxNodesPerElem()) {
            Msg_Print(MSGF_ERROR, MARC_MSG_CORRUPT);
            return false;
        }
        for (int32_t k = 0; k < w[2]; k++)
            if (!known.Has(w[3 + k])) {
                Msg_Print(MSGF_ERROR, MARC_MSG_CORRUPT);
                return false;
            }
        s->elemIds[(size_t)e] = w[0];
        s->elemTypes[(size_t)e] = w[1];
    }
    if (s->createModel) {
        // Elements first, as the file orders them: beams then find no nodes and take their
        // orientation from the final element check.
        for (int64_t e = 0; e < Marc_ElemCount() && !elements.empty(); e++) {
            const int32_t* w = &elements[(size_t)(e * perElem)];
            Marc_CreateElement(w[0], w[1], w[2], w + 3);
        }
        NodeRecord proto;
        Ent_InitRecord(DBT_NODE, &proto);
        for (int64_t i = 0; i < Marc_NodeCount() && !nodes.empty(); i++) {
            NodeRecord n = proto;
            const int32_t* w = &nodes[(size_t)(i * perNode)];
            float c[3] = {};
            std::memcpy(c, w + 1, (size_t)Marc_CoordsPerNode() * 4);
            n.x = c[0], n.y = c[1], n.z = c[2];
            if (!Db_Write(w[0], &n)) break;
        }
    }
    s->block = 9;
    if (Marc_SpringCount() > 0 && !Marc_SkipBytes((int64_t)Marc_SpringCount() * 20)) return Marc_BlockFailed(9);
    s->block = 10;
    if (!Marc_ReadVector(Marc_NodeCount(), &s->nodeCodes)) return Marc_BlockFailed(10);
    if (Marc_TieCount() > 0 && Marc_Version() > 5) {
        s->block = 11;
        for (int64_t t = 0; t < 2 * (int64_t)Marc_TieCount(); t++) {
            int32_t pair[2];
            if (!Marc_ReadBytes(8, pair) || pair[1] < 0 || !Marc_SkipBytes((int64_t)pair[1] * 4))
                return Marc_BlockFailed(11);
        }
    }
    if (Marc_TransformCount() > 0 && Marc_HasModel()) {
        s->block = 12;
        std::vector<int32_t> raw;
        if (!Marc_ReadVector((int64_t)Marc_TransformCount() * 9, &raw)) return Marc_BlockFailed(12);
        s->transforms.resize(raw.size());
        std::memcpy(s->transforms.data(), raw.data(), raw.size() * 4);
    }
    if (Marc_SetCount() > 0 && Marc_HasModel()) {
        s->block = 13;
        for (int32_t k = 0; k < Marc_SetCount(); k++) {
            int32_t pair[2];
            if (!Marc_SkipBytes(48) || !Marc_ReadBytes(8, pair) || pair[0] < 0 || !Marc_SkipBytes((int64_t)pair[0] * 4))
                return Marc_BlockFailed(13);
        }
    }
    return true;
}

bool Marc_SkipContactGeometry()
{
    if (Marc_Version() <= 6 || Marc_DieCount() <= 0) return true;
    g_MarcRead->block = 14;
    auto skip = [](int64_t words) { return words >= 0 && words <= INT64_MAX / 4 && Marc_SkipBytes(words * 4); };
    for (int32_t d = 0; d < Marc_DieCount(); d++) {
        int32_t head[3];
        if (!Marc_ReadBytes(12, head)) return Marc_BlockFailed(14);
        if (head[1] == 0) continue;
        if (head[2] < 0 || !skip(6)) return Marc_BlockFailed(14);
        if (head[1] < 1 || head[1] > 4) continue;  // a die of another kind holds no further words
        for (int32_t m = 0; m < head[2]; m++) {
            if (head[1] == 1 || head[1] == 2) {
                int32_t pq[2];
                if (!Marc_ReadBytes(8, pq) || !skip((int64_t)pq[0] * (head[1] == 2 ? 6 : 4)) ||
                    !skip((int64_t)pq[1] * 4))
                    return Marc_BlockFailed(14);
            } else if (head[1] == 3 || head[1] == 4) {
                int32_t v[5];
                // Negative or huge counts would overflow the product: both must be counts a file can hold.
                if (!Marc_ReadBytes(20, v) || v[0] < 0 || v[1] < 0 || (int64_t)v[0] * v[1] > INT64_MAX / 16 ||
                    !skip((int64_t)v[0] * v[1] * 4) || !skip((int64_t)v[0] + v[1] + v[2] + v[3]) ||
                    (head[1] == 4 && v[4] > 0 && !skip((int64_t)v[4] * 4)))
                    return Marc_BlockFailed(14);
            }
        }
    }
    return true;
}

void Marc_CheckElements()
{
    Msg_Print(MSGF_WARNING, MSG_CHECKING_MODEL);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        if (!Db_Read(id, &e)) continue;
        const int32_t t = e.elemType;
        if ((t == 2 || t == 5 || t == 8 || t == 9 || t == 31) && e.orientNode == 0 && e.orient[0] == 0.0 &&
            e.orient[1] == 0.0 && e.orient[2] == 0.0) {
            NodeRecord a, b;
            if (Db_Read(e.node[0], &a) && Db_Read(e.node[1], &b)) {
                const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
                // Z x d; a line along Z has none and takes global X, which is perpendicular to it.
                double v[3] = {-d[1], d[0], 0.0};
                if (std::sqrt(v[0] * v[0] + v[1] * v[1]) < 1e-15) v[0] = 1.0, v[1] = 0.0, v[2] = 0.0;
                std::memcpy(e.orient, v, sizeof v);
                Db_Write(id, &e);
            }
        }
        if (!Elem_CheckDefinition(0, id, &e, true, false, true, true, false, false))
            Msg_Print(MSGF_WARNING, MSG_BAD_GEOMETRY, Shell_EntityTypeName(DBT_ELEMENT), (long)id);
    }
}

// The results blocks an increment does not use, kept in step.
bool Marc_SkipIncrementBlocks()
{
    MarcPostReader* s = g_MarcRead;
    const bool design = s->layout == 60 || s->layout == 61;
    if (!design) {
        s->block = 20;
        if (Marc_DistLoadCount() > 0 && !Marc_SkipBytes((int64_t)Marc_DistLoadCount() * 4)) return false;
        s->block = 21;
        if (Marc_SpringCount() > 0 && !Marc_SkipBytes((int64_t)Marc_SpringCount() * 8)) return false;
        s->block = 22;
        if (Marc_DieCount() > 0 && !Marc_SkipBytes((int64_t)Marc_DieCount() * 72)) return false;
    }
    if (!Marc_ReadElementResults()) return Marc_BlockFailed(23);
    return true;
}

bool Marc_SkipDesignBlocks()
{
    MarcPostReader* s = g_MarcRead;
    if (s->layout == 60) {
        if (!Marc_SkipBytes((int64_t)s->designCount * 4)) return Marc_BlockFailed(25);
        if (!Marc_SkipBytes((int64_t)Marc_ElemCount() * 4)) return Marc_BlockFailed(26);
    } else if (s->layout == 61) {
        if (!Marc_SkipBytes((int64_t)s->designCount * 4)) return Marc_BlockFailed(27);
    }
    return true;
}

void Marc_Progress() { Status_UpdateProgress((int32_t)(WordFile_Consumed(&g_MarcRead->file) / 1024)); }

}  // namespace

void Marc_InstallUiHooks(const MarcUiHooks& hooks)
{
    if (hooks.autoscale != nullptr) s_marcHooks.autoscale = hooks.autoscale;
}

bool Marc_ReadBytes(int64_t size, void* buffer)
{
    MarcPostReader* s = g_MarcRead;
    if (size < 0 || size % 4 != 0 || !Marc_Stream(size, static_cast<uint8_t*>(buffer))) return false;
    if (s->swapped) WordFile_SwapWords(buffer, size / 4);
    return true;
}

void Marc_SayHeldMark()
{
    MarcPostReader* s = g_MarcRead;
    if (s->heldBadMark) Msg_Print(MSGF_ERROR, MARC_MSG_BAD_MARK);
    s->heldBadMark = 0;
}

bool Marc_SkipBytes(int64_t size)
{
    if (size < 0 || size % 4 != 0) return false;
    return Marc_Stream(size, nullptr);
}

int64_t Marc_BytesLeft() { return WordFile_Left(&g_MarcRead->file); }

bool Marc_AtEnd()
{
    MarcPostReader* s = g_MarcRead;
    const int64_t left = Marc_BytesLeft();
    if (!s->framed || left == 0) return left == 0;
    if (s->recordLeft > 0 || !s->inRecord || left != 4) return false;
    // Only the last record's trailing mark is left: checked, and the file ends there.
    int32_t mark = 0;
    if (!WordFile_ReadRaw(&s->file, 4, &mark)) return true;
    s->inRecord = 0;
    if (mark != s->recordLead) {
        Msg_Print(MSGF_ERROR, MARC_MSG_BAD_MARK);
        s->failed = 1;
    }
    return true;
}

bool Marc_BlockFailed(int32_t block)
{
    MarcPostReader* s = g_MarcRead;
    if (s->failed) return false;
    s->failed = 1;
    const int32_t name = Marc_BlockName(block);
    const char* text = name != 0 ? Res_String(name) : nullptr;
    Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_BLOCK, (long)block, text != nullptr ? text : "");
    return false;
}

bool Marc_ReadModelBlocks(bool first, bool modelOnly)
{
    MarcPostReader* s = g_MarcRead;
    s->block = 2;
    if (!Marc_ReadBytes(72, s->header)) return Marc_BlockFailed(2);
    if (!Marc_HeaderOk()) {
        Msg_Print(MSGF_ERROR, MARC_MSG_CORRUPT);
        s->failed = 1;
        return false;
    }
    if (!Marc_ReadBytes(48, s->setInfo)) return Marc_BlockFailed(3);
    if (Marc_Version() > 6) {
        int32_t dummy[3];
        if (!Marc_ReadBytes(4, dummy)) return Marc_BlockFailed(4);
        if (!Marc_ReadBytes(8, dummy)) return Marc_BlockFailed(5);
    }
    if (Marc_ElemVarCount() > 0) {
        // The element variable table: without it the element results cannot be read, so a table
        // that cannot be read ends the read.
        if (!Marc_ReadVector((int64_t)Marc_ElemVarCount() * 25, &s->elemVars)) {
            s->failed = 1;
            Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_BLOCK, 6L, "Element Variables");
            return false;
        }
    }
    return Marc_ReadModelData(first ? modelOnly : false);
}

bool Marc_ReadResults(void*, const char* path, bool modelOnly)
{
    if (g_MarcRead != nullptr) return false;
    MarcPostReader* s = new MarcPostReader();
    g_MarcRead = s;
    s->modelOnly = modelOnly ? 1 : 0;
    s->work.assign(100000, 0.0f);  // the chunk of results blocks read at a time
    bool chosen = true;
    if (path != nullptr && path[0] != '\0') std::snprintf(s->path, sizeof s->path, "%s", path);
    else
        chosen = IfacePrompt_ChooseFile(Shell_MainWindow(), s->path, "*.t16", STR_READ_OUTPUT_FROM, MARC_STR_PROGRAM,
                                        MARC_STR_FILTER, IFACE_FILE_OPEN | IFACE_FILE_MUST_EXIST, nullptr, nullptr);
    bool read = false;
    // Only a model without nodes and elements before the read is given back its mesh on a refusal.
    const ModelHeader* before = Db_Header();
    const bool emptyBefore =
        before != nullptr && before->recordCount[DBT_NODE] == 0 && before->recordCount[DBT_ELEMENT] == 0;
    if (chosen) {
        DbReadBudgetScope budget;  // the pages of the read stay in the cache within its budget
        OutBulkScope bulk;
        int64_t size = 0;
        File_Size(s->path, &size);
        Status_ShowProgress(true, (int32_t)(size / 1024 + 1 > 2000000000 ? 2000000000 : size / 1024 + 1));
        if (!WordFile_Open(&s->file, s->path, false)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MARC_MSG_IN_USE, s->path);
        } else if (Marc_ReadTitle() && Marc_ReadModelBlocks(true, modelOnly)) {
            read = true;
            if (!modelOnly && Marc_SkipContactGeometry()) {
                for (;;) {
                    if (!Marc_ReadIncrementHeader()) break;
                    Marc_Progress();
                    if (!Marc_SkipIncrementBlocks()) break;
                    Marc_Progress();
                    if (!Marc_ReadNodalResults()) {
                        Marc_BlockFailed(24);
                        break;
                    }
                    Marc_Progress();
                    if (!Marc_SkipDesignBlocks()) break;
                }
            }
            read = !s->failed;
            if (read && !modelOnly && s->sets.empty() && s->nodeIds.empty() && s->elemIds.empty()) {
                Marc_Refuse("holds neither a model nor results: nothing of it is read");
                read = false;
            }
        }
        WordFile_Close(&s->file);
        Status_ShowProgress(false, 0);
        bulk.End();
        {
            OutCleanupsScope cleanups;
            for (int32_t set : s->sets)
                if (!Out_RunCleanup(set, true, true, true)) break;
        }
        if (!read && s->createModel && emptyBefore) {
            Marc_TakeBackModel();
        } else if (s->createModel && (s->nodeIds.size() + s->elemIds.size()) > 0) {
            Marc_CheckElements();
            Model_UpdateDatabase(false);
            if (s_marcHooks.autoscale != nullptr) s_marcHooks.autoscale();
        }
    }
    g_MarcRead = nullptr;
    delete s;
    return read;
}
