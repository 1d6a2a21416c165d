// Neutral-file blocks of the model notes (540), the design optimization records (521) and the
// records of the thermal-analysis link (734 to 738). Notes and design records read from a file are
// added to those of the model; thermal records replace the record of the same set and ID.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/design_opt_record.h"
#include "core/records/notes_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace {

// A stated text length beyond this is not believed: the notes are read up to it.
constexpr int32_t MAX_NOTES_BYTES = 16 << 20;

// The text of a notes set: its pieces joined in ID order, up to the first NUL.
std::string NotesText(int32_t set)
{
    std::string text;
    for (int32_t id = Db_NextId(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
         id = Db_NextId(0, DBT_NOTES, DB_SEEK_NEXT, set, id, 1)) {
        NotesRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r, set)) continue;
        // The stored length is bounded before it is used as a size: a negative one adds nothing,
        // and one above NOTES_PIECE_CHARS adds the whole array without reading past it.
        const int32_t n = std::clamp(r.length, 0, NOTES_PIECE_CHARS);
        text.append(r.text, static_cast<size_t>(n));
    }
    // The search runs over the joined text, so a NUL in an early piece also drops all pieces after
    // it. That is why AppendNotes has to write over the old NUL before it adds more.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

// Appends text and its NUL to the set: the last piece is filled first (over its NUL), then new
// pieces follow.
bool AppendNotes(int32_t set, const std::string& text)
{
    std::string rest = text;
    // The NUL is stored as part of the text. In an empty set, a text of exactly NOTES_PIECE_CHARS
    // characters therefore takes two pieces, the second holding only the NUL.
    rest.push_back('\0');
    size_t used = 0;
    int32_t last = Db_NextId(0, DBT_NOTES, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    if (Neu_ValidId(last)) {
        NotesRecord r;
        int32_t rid = last;
        // If the last piece cannot be read, used stays 0 and the whole text goes into new pieces
        // after it; that piece is left as it was.
        if (Db_Read(rid, &r, set)) {
            int32_t own = std::clamp(r.length, 0, NOTES_PIECE_CHARS);
            const void* nul = std::memchr(r.text, '\0', static_cast<size_t>(own));
            // Text ends at the NUL, not at the stored length. With "abc" and its NUL, length 4,
            // own becomes 3 and the new text starts over the NUL.
            if (nul != nullptr) own = static_cast<int32_t>(static_cast<const char*>(nul) - r.text);
            const size_t room = static_cast<size_t>(NOTES_PIECE_CHARS - 1 - own);
            const size_t take = std::min(room, rest.size());
            std::memcpy(r.text + own, rest.data(), take);
            r.length = own + static_cast<int32_t>(take);
            used = take;
            if (!Neu_StoreRecord(DBT_NOTES, set, last, &r)) return false;
        }
    } else {
        // The loop below raises last before it stores, so an empty set starts at ID 1, while a set
        // whose last piece is 4 goes on with 5. IDs must rise in text order because NotesText
        // joins the pieces by ID.
        last = 0;
    }
    while (used < rest.size()) {
        NotesRecord r{};
        const size_t take = std::min(static_cast<size_t>(NOTES_PIECE_CHARS), rest.size() - used);
        std::memcpy(r.text, rest.data() + used, take);
        r.length = static_cast<int32_t>(take);
        used += take;
        if (!Neu_StoreRecord(DBT_NOTES, set, ++last, &r)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- model notes

bool Neu_ReadModelNotes()
{
    NeutralReadContext* c = Neu_ReadState();
    do {
        int32_t set = 0;
        int32_t length = 0;
        Neu_ReadInt(&set);
        Neu_NextLine();
        Neu_ReadInt(&length);
        Neu_NextLine();
        // The lines are read whole and joined; the stated length only bounds the text, so a length
        // that does not match the lines neither cuts them short nor lets them overrun.
        int16_t count = 0;
        Neu_ReadCount(&count);
        // The bound is twice the stated length plus 2, so a length of 100 lets 202 characters
        // through. The length is clamped first, which keeps a negative or huge value from the file
        // out of the size calculation.
        const size_t limit = static_cast<size_t>(std::clamp(length, 0, MAX_NOTES_BYTES)) * 2 + 2;
        std::string text;
        std::vector<char> line(NEU_LINE_CHARS + 1 > 1 << 16 ? NEU_LINE_CHARS + 1 : 1 << 16);
        for (int32_t i = 0; i < count && !Neu_Exhausted(); ++i) {
            Neu_NextLine();
            if (Neu_Exhausted()) break;
            Neu_ReadString(line.data(), static_cast<int32_t>(line.size()));
            // A line cut off by the end of the file is not added, but the lines joined before it
            // are still stored below.
            if (c->truncated) break;
            // The break goes before each line except the first, so the text gets no trailing
            // break: the lines A and B become four characters, A, CR, LF, B.
            if (i > 0) text += "\r\n";
            text += line.data();
            if (text.size() > limit) text.resize(limit);
        }
        // The text of any other set has been read over by now and is dropped, which leaves the
        // reader in place for the next set of the block.
        if ((set == NOTES_SET_MODEL || set == NOTES_SET_TRANSLATION) && !text.empty()) {
            if (!AppendNotes(set, text)) return false;
        }
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    return true;
}

// Writes nothing for file versions before 5.0. Each set that has text gets a block of its own,
// though the reader also takes several sets from one block.
void Neu_WriteModelNotes()
{
    if (!Neu_WriteFrom(5.0)) return;
    for (int32_t set : {NOTES_SET_MODEL, NOTES_SET_TRANSLATION}) {
        std::string text = NotesText(set);
        if (!text.empty()) Neu_WriteNotesBlock(set, &text);
    }
}

void Neu_WriteNotesBlock(int32_t set, std::string* text)
{
    Neu_BeginBlock(540);
    Neu_WriteInt(set);
    Neu_EndLine();
    // The length counts the closing NUL, so "abc" is written as 4. The reader next expects a line
    // count and then the lines, which here can only come from Neu_WriteTextLines.
    Neu_WriteInt(static_cast<int32_t>(text->size() + 1));
    Neu_EndLine();
    Neu_WriteTextLines(text->data());
    Neu_EndLine();
    Neu_EndBlock();
}

// ---------------------------------------------------------------- design optimization

bool Neu_ReadDesignOptimization()
{
    NeutralReadContext* c = Neu_ReadState();
    do {
        // Each record starts zeroed, so nothing carries over from the one before. The reads below
        // follow the same field and line order as Neu_WriteDesignOptimization; a change to one
        // needs the same change in the other.
        DesignOptRecord r{};
        Neu_ReadShortInt(&r.kind);
        Neu_ReadShortInt(&r.objective);
        Neu_ReadShortInt(&r.attribute);
        Neu_ReadShortInt(&r.response);
        Neu_ReadInt(&r.maxCycles);
        Neu_NextLine();
        Neu_ReadShortInt(&r.varEntityType);
        Neu_ReadId(false, &r.varProperty);
        Neu_ReadInt(&r.reserved28);
        Neu_ReadBool(&r.percent);
        Neu_ReadReal(&r.varMin);
        Neu_ReadReal(&r.varMax);
        Neu_ReadReal(&r.varChange);
        Neu_NextLine();
        Neu_ReadShortInt(&r.conEntityType);
        Neu_ReadId(false, &r.conEntity);
        Neu_ReadReal(&r.conMin);
        Neu_ReadReal(&r.conMax);
        // A record cut off by the end of the file is dropped as a whole, while those stored before
        // it stay and the block still counts as read.
        if (c->truncated) break;
        // The block carries no record IDs, so an ID is looked up for each record just before it is
        // stored. Reading the same file twice therefore adds its records twice.
        const int32_t id = Db_NextId(1, DBT_DESIGN_OPT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
        if (!Neu_ValidId(id)) {
            // Without an ID no record write takes place, so the read is stopped here by clearing
            // running.
            c->running = 0;
            return false;
        }
        if (!Neu_StoreRecord(DBT_DESIGN_OPT, SET_MAIN, id, &r)) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    return true;
}

void Neu_WriteDesignOptimization()
{
    if (!Neu_WriteFrom(5.0) || Neu_GroupOnly()) return;
    int32_t id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    // The first record is looked up before the block is begun, so a model without such records
    // writes no block. The reader's loop takes at least one record from any block it is given.
    if (!Neu_ValidId(id)) return;
    Neu_BeginBlock(521);
    for (; Neu_ValidId(id); id = Db_NextId(0, DBT_DESIGN_OPT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        DesignOptRecord r;
        int32_t rid = id;
        if (!Db_Read(rid, &r)) continue;
        Neu_WriteShort(r.kind);
        Neu_WriteShort(r.objective);
        Neu_WriteShort(r.attribute);
        Neu_WriteShort(r.response);
        Neu_WriteInt(r.maxCycles);
        Neu_EndLine();
        Neu_WriteShort(r.varEntityType);
        Neu_WriteId(r.varProperty);
        Neu_WriteInt(r.reserved28);
        Neu_WriteBool(r.percent);
        Neu_WriteReal(r.varMin);
        Neu_WriteReal(r.varMax);
        Neu_WriteReal(r.varChange);
        Neu_EndLine();
        Neu_WriteShort(r.conEntityType);
        Neu_WriteId(r.conEntity);
        Neu_WriteReal(r.conMin);
        Neu_WriteReal(r.conMax);
        Neu_EndLine();
    }
    Neu_EndBlock();
}

// ---------------------------------------------------------------- thermal-link records

namespace {

// The arrays of one thermal record type and where they lie in the record: integers, then reals on
// an 8-byte boundary, then flags and characters of one byte each.
struct TmgLayout {
    int32_t block;
    int32_t type;
    int32_t counts[4];  // integers, reals, flags, characters
};

// Counts must match the record types exactly, since the offsets of the later arrays are worked out
// from those of the earlier ones.
constexpr TmgLayout TMG_LAYOUTS[] = {
    {734, 107, {120, 74, 0, 243}}, {735, 108, {54, 20, 122, 486}}, {736, 109, {50, 0, 0, 0}},
    {737, 110, {12, 56, 0, 0}},    {738, 111, {17, 2, 0, 85}},
};

const TmgLayout* FindTmg(int32_t block)
{
    for (const TmgLayout& l : TMG_LAYOUTS)
        if (l.block == block) return &l;
    return nullptr;
}

// Rounds the end of the integers up to a multiple of 8. In block 738, 17 integers end at byte 68,
// so the reals start at 72; two reals and no flags put the characters at 88, and 85 of them end at
// 173.
size_t RealsOffset(const TmgLayout& l) { return (static_cast<size_t>(l.counts[0]) * 4 + 7) / 8 * 8; }
size_t FlagsOffset(const TmgLayout& l) { return RealsOffset(l) + static_cast<size_t>(l.counts[1]) * 8; }
size_t CharsOffset(const TmgLayout& l) { return FlagsOffset(l) + static_cast<size_t>(l.counts[2]); }

// Reads one array item into the record (when inside the array) or over it.
void ReadTmgItem(int32_t kind, std::vector<uint8_t>* rec, size_t at, bool keep)
{
    if (kind == 1) {
        double v = 0;
        // The item is taken from the line even when it is not kept, because the next item or count
        // follows it there.
        Neu_ReadReal(&v);
        if (keep) std::memcpy(rec->data() + at, &v, sizeof v);
        return;
    }
    int32_t v = 0;
    if (kind == 2) {
        uint8_t b = 0;
        Neu_ReadBool(&b);
        v = b;
    } else {
        Neu_ReadInt(&v);
    }
    if (!keep) return;
    if (kind == 0) std::memcpy(rec->data() + at, &v, sizeof v);
    else (*rec)[at] = static_cast<uint8_t>(v);
}

}  // namespace

bool Neu_ReadTmgData(int32_t blockId)
{
    NeutralReadContext* c = Neu_ReadState();
    const TmgLayout* l = FindTmg(blockId);
    if (l == nullptr) {
        Neu_SkipBlock();
        return true;
    }
    const int32_t size = Db_RecordSize(l->type);
    // The record must be at least as large as the layout, otherwise items would be copied past the
    // end of rec. Extra bytes after the layout are allowed and stay zero.
    if (size <= 0 || static_cast<size_t>(size) < CharsOffset(*l) + static_cast<size_t>(l->counts[3])) {
        Neu_SkipBlock();
        return true;
    }
    const size_t starts[4] = {0, RealsOffset(*l), FlagsOffset(*l), CharsOffset(*l)};
    const size_t widths[4] = {4, 8, 1, 1};
    do {
        // Items the file does not give are zero, never the previous record's.
        std::vector<uint8_t> rec(static_cast<size_t>(size), 0);
        int32_t set = 0;
        int32_t id = 0;
        Neu_ReadInt(&set);
        Neu_ReadInt(&id);
        // A count follows on the line where the previous items ended, when that line was not full.
        bool lineOpen = false;
        for (int32_t kind = 0; kind < 4; ++kind) {
            // An array the layout does not have has no count in the file either; the writer leaves
            // it out in the same way.
            if (l->counts[kind] == 0) continue;
            // In block 734, 120 integers fill twelve lines, so the count of reals starts a new
            // one. The 74 reals leave four on their last line, and the character count 243 is read
            // as the fifth item there.
            if (!lineOpen) Neu_NextLine();
            int32_t n = 0;
            Neu_ReadInt(&n);
            if (n < 0) n = 0;
            for (int32_t i = 0; i < n && !Neu_Exhausted(); ++i) {
                if (i % 10 == 0) Neu_NextLine();
                const bool keep = i < l->counts[kind];
                if (!keep) Neu_ReportExcess(l->type, id);
                ReadTmgItem(kind, &rec, starts[kind] + static_cast<size_t>(i) * widths[kind], keep);
            }
            lineOpen = n % 10 != 0;
        }
        if (c->truncated) break;
        // A record with an unusable set or ID has been read in full but is not stored, and the
        // loop goes on with the next one.
        if (Neu_ValidId(set) && Neu_ValidId(id) && !Neu_StoreRecord(l->type, set, id, rec.data())) return false;
        Neu_NextLine();
    } while (!Neu_AtBlockEnd());
    return true;
}

void Neu_WriteTmgData(int32_t blockId)
{
    if (!Neu_WriteFrom(7.0)) return;
    const TmgLayout* l = FindTmg(blockId);
    if (l == nullptr) return;
    const int32_t size = Db_RecordSize(l->type);
    if (size <= 0 || static_cast<size_t>(size) < CharsOffset(*l) + static_cast<size_t>(l->counts[3])) return;
    int32_t set = Db_NextSet(0, l->type, DB_SEEK_AT_OR_AFTER, 1);
    if (!Neu_ValidId(set)) return;
    const size_t starts[4] = {0, RealsOffset(*l), FlagsOffset(*l), CharsOffset(*l)};
    const size_t widths[4] = {4, 8, 1, 1};
    Neu_BeginBlock(blockId);
    for (; Neu_ValidId(set); set = Db_NextSet(0, l->type, DB_SEEK_NEXT, set)) {
        for (int32_t id = Db_NextId(0, l->type, DB_SEEK_AT_OR_AFTER, set, 1, 1); Neu_ValidId(id);
             id = Db_NextId(0, l->type, DB_SEEK_NEXT, set, id, 1)) {
            std::vector<uint8_t> rec(static_cast<size_t>(size), 0);
            int32_t rid = id;
            // The read comes before any output, so a record that fails leaves no half-written
            // entry in the block.
            if (!Db_ReadBytes(l->type, rid, rec.data(), DB_ALL_RECORD, set)) continue;
            Neu_WriteInt(set);
            Neu_WriteInt(id);
            Neu_EndLine();
            bool lineOpen = false;
            for (int32_t kind = 0; kind < 4; ++kind) {
                // The full size of the array is written, zeros included, so the reader finds
                // exactly the count its layout expects.
                const int32_t n = l->counts[kind];
                if (n == 0) continue;
                Neu_WriteInt(n);
                Neu_EndLine();
                lineOpen = n % 10 != 0;
                for (int32_t i = 0; i < n; ++i) {
                    const uint8_t* at = rec.data() + starts[kind] + static_cast<size_t>(i) * widths[kind];
                    if (kind == 0) {
                        int32_t v;
                        std::memcpy(&v, at, sizeof v);
                        Neu_WriteInt(v);
                    } else if (kind == 1) {
                        double v;
                        std::memcpy(&v, at, sizeof v);
                        Neu_WriteReal(v);
                    } else if (kind == 2) {
                        Neu_WriteBool(*at);
                    } else {
                        Neu_WriteInt(static_cast<int8_t>(*at));
                    }
                    if (i % 10 == 9) Neu_EndLine();
                }
            }
            // Closes the last line only if items are left on it. The 56 reals of block 737 leave
            // six; the 50 integers of block 736 end on a full line that is already closed.
            if (lineOpen) Neu_EndLine();
        }
    }
    Neu_EndBlock();
}
