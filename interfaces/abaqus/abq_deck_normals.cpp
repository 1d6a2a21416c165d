// Shell normals of a deck kept as text pieces in the model's notes (see abq_deck_normals.h).
#include "interfaces/abaqus/abq_deck_normals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "core/db/db.h"
#include "core/records/notes_record.h"

namespace {

// Merges newly given shell normals with those the model already keeps, and hands the full list
// back on request. The normals live as one text, a line each, cut into fixed-size notes pieces
// without regard to line ends, so the pieces must be joined before the text is parsed into lines.
// Keeping reads that text back, merges and rewrites all of it, while the stored list is only read.
// Nothing is held in memory between calls.
std::string JoinPieces()
{
    std::string text;
    for (int32_t id = Db_NextId(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, NOTES_SET_ABAQUS_NORMALS, 1, 1);
         id >= 1 && id <= 99999999; id = Db_NextId(0, DBT_NOTES, DB_SEEK_NEXT, NOTES_SET_ABAQUS_NORMALS, id, 1)) {
        NotesRecord rec{};
        int32_t at = id;
        if (!Db_Read(at, &rec, NOTES_SET_ABAQUS_NORMALS)) continue;
        int32_t n = rec.length;  // a damaged model may hold any length: never past the piece
        if (n < 0) n = 0;
        if (n > NOTES_PIECE_CHARS) n = NOTES_PIECE_CHARS;
        text.append(rec.text, static_cast<size_t>(n));
    }
    return text;
}

using NormalMap = std::map<std::pair<int32_t, int32_t>, AbqNormal>;

NormalMap Parse(const std::string& text)
{
    NormalMap out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        AbqNormal v{};
        long e = 0, n = 0;
        if (std::sscanf(line.c_str(), "%ld %ld %lf %lf %lf", &e, &n, &v.n[0], &v.n[1], &v.n[2]) != 5) continue;
        // Checked while still long, before the casts to int32_t below could change a number out of
        // range.
        if (e < 1 || e > 99999999 || n < 1 || n > 99999999) continue;
        v.element = static_cast<int32_t>(e);
        v.node = static_cast<int32_t>(n);
        out[{v.element, v.node}] = v;
    }
    return out;
}

}  // namespace

bool Abq_KeepNormals(const std::vector<AbqNormal>& normals)
{
    if (normals.empty()) return true;
    NormalMap all = Parse(JoinPieces());
    // Stored normals are in the map first, so a new one for the same element and node overwrites
    // it and the rest stay.
    for (const AbqNormal& v : normals) all[{v.element, v.node}] = v;
    std::string text;
    char line[160];
    for (const auto& [key, v] : all) {
        // Seventeen significant digits bring each double back unchanged, however often the set is
        // rewritten.
        std::snprintf(line, sizeof line, "%ld %ld %.17g %.17g %.17g\n", static_cast<long>(v.element),
                      static_cast<long>(v.node), v.n[0], v.n[1], v.n[2]);
        text += line;
    }
    // Pieces are numbered from 1 again: if five were held and three are written, old pieces 4 and
    // 5 would otherwise be joined on as stale text.
    Db_DeleteSet(DBT_NOTES, NOTES_SET_ABAQUS_NORMALS);
    int32_t id = 1;
    for (size_t at = 0; at < text.size(); at += NOTES_PIECE_CHARS, ++id) {
        NotesRecord rec{};
        const size_t n = std::min(text.size() - at, static_cast<size_t>(NOTES_PIECE_CHARS));
        rec.length = static_cast<int32_t>(n);
        std::memcpy(rec.text, text.data() + at, n);
        if (!Db_Write(id, &rec, NOTES_SET_ABAQUS_NORMALS)) return false;
    }
    return true;
}

std::vector<AbqNormal> Abq_StoredNormals()
{
    std::vector<AbqNormal> out;
    for (const auto& [key, v] : Parse(JoinPieces())) out.push_back(v);
    return out;
}
