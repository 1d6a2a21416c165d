// Steps of a deck kept as text pieces in the model's notes (see abq_deck_steps.h).
#include "interfaces/abaqus/abq_deck_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/records/notes_record.h"

namespace {

// Stores a deck's steps in the model as text, one line a step, and reads them back as a map keyed
// by step number. The text is cut into notes pieces wherever a piece is full, so a line may begin
// in one and end in the next; reading joins the pieces before it looks for lines. Keeping replaces
// the whole set without reading the old one, and both lookups parse the stored text afresh at each
// call.
std::string JoinStepPieces()
{
    std::string text;
    for (int32_t id = Db_NextId(0, DBT_NOTES, DB_SEEK_AT_OR_AFTER, NOTES_SET_ABAQUS_STEPS, 1, 1);
         id >= 1 && id <= 99999999; id = Db_NextId(0, DBT_NOTES, DB_SEEK_NEXT, NOTES_SET_ABAQUS_STEPS, id, 1)) {
        NotesRecord rec{};
        int32_t at = id;
        if (!Db_Read(at, &rec, NOTES_SET_ABAQUS_STEPS)) continue;
        int32_t n = rec.length;  // a damaged model may hold any length: never past the piece
        if (n < 0) n = 0;
        if (n > NOTES_PIECE_CHARS) n = NOTES_PIECE_CHARS;
        text.append(rec.text, static_cast<size_t>(n));
    }
    return text;
}

// The fields must stay in the order Abq_KeepDeckSteps prints them. The final %d is the mask of
// load kinds; a line that ends before it gives 18 fields instead of 19.
constexpr const char* STEP_LINE_FORMAT = "%ld %ld %ld %ld %d %d %d %d %d %d %lg %lg %lg %lg %ld %lg %lg %lg %d";

std::map<int32_t, AbqDeckStep> ParseSteps(const std::string& text)
{
    std::map<int32_t, AbqDeckStep> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // For a last line without a line feed, end is the text's size, so at passes it and the
        // loop ends.
        at = end + 1;
        AbqDeckStep s{};
        long step = 0, type = 0, loads = 0, constraints = 0, count = 0;
        int ops[6] = {0, 0, 0, 0, 0, 0};
        int kinds = -1;
        const int fields = std::sscanf(line.c_str(), STEP_LINE_FORMAT, &step, &type, &loads, &constraints, &ops[0],
                                       &ops[1], &ops[2], &ops[3], &ops[4], &ops[5], &s.timePeriod, &s.initialIncrement,
                                       &s.minIncrement, &s.maxIncrement, &count, &s.minFrequency, &s.maxFrequency,
                                       &s.shiftFrequency, &kinds);
        // The load kinds' own OP= came later: a line without them is read as before.
        if (fields != 18 && fields != 19) continue;
        // The mask goes into a uint8_t, where 256 would turn into 0.
        if (fields == 19 && (kinds < 0 || kinds > 255)) continue;
        // Zero is allowed for the step, since step 0 holds the model data, and for the sets, where
        // it means none.
        if (step < 0 || step > 99999999 || type < 0 || type > 99 || loads < 0 || loads > 99999999 ||
            constraints < 0 || constraints > 99999999 || count < 0 || count > 99999999)
            continue;
        bool flags = true;
        // One range serves all six, though only amplitude keeps its value; the others become flags
        // below, so a 2 read for loadOp is stored as 1.
        for (int k = 0; k < 6; ++k) flags = flags && ops[k] >= 0 && ops[k] <= 2;
        if (!flags) continue;
        s.step = static_cast<int32_t>(step);
        s.analysisType = static_cast<int32_t>(type);
        s.loadSet = static_cast<int32_t>(loads);
        s.constraintSet = static_cast<int32_t>(constraints);
        s.loadOp = static_cast<uint8_t>(ops[0] != 0);
        s.constraintOp = static_cast<uint8_t>(ops[1] != 0);
        s.nlgeom = static_cast<uint8_t>(ops[2] != 0);
        s.perturbation = static_cast<uint8_t>(ops[3] != 0);
        s.amplitude = static_cast<uint8_t>(ops[4]);
        s.direct = static_cast<uint8_t>(ops[5] != 0);
        s.eigenCount = static_cast<int32_t>(count);
        s.newKinds = static_cast<uint8_t>(fields == 19 ? kinds : 0);
        // Tells a stored mask of 0, where no kind had OP=NEW, from a line that held no mask at
        // all.
        s.newKindsKept = static_cast<uint8_t>(fields == 19);
        // Of two lines for the same step the later one stands.
        out[s.step] = s;
    }
    return out;
}

}  // namespace

bool Abq_KeepDeckSteps(const std::vector<AbqDeckStep>& steps)
{
    std::string text;
    char line[400];
    for (const AbqDeckStep& s : steps) {
        std::snprintf(line, sizeof line,
                      "%ld %ld %ld %ld %d %d %d %d %d %d %.17g %.17g %.17g %.17g %ld %.17g %.17g %.17g %d\n",
                      static_cast<long>(s.step), static_cast<long>(s.analysisType), static_cast<long>(s.loadSet),
                      static_cast<long>(s.constraintSet), s.loadOp, s.constraintOp, s.nlgeom, s.perturbation,
                      s.amplitude, s.direct, s.timePeriod, s.initialIncrement, s.minIncrement, s.maxIncrement,
                      static_cast<long>(s.eigenCount), s.minFrequency, s.maxFrequency, s.shiftFrequency, s.newKinds);
        text += line;
    }
    // An empty list still gets here: the set is deleted, no piece is written and the model then
    // holds no steps.
    Db_DeleteSet(DBT_NOTES, NOTES_SET_ABAQUS_STEPS);
    int32_t id = 1;
    for (size_t at = 0; at < text.size(); at += NOTES_PIECE_CHARS, ++id) {
        NotesRecord rec{};
        // The last piece takes what is left: a text ten characters longer than two full pieces
        // gives a third of length 10.
        const size_t n = std::min(text.size() - at, static_cast<size_t>(NOTES_PIECE_CHARS));
        rec.length = static_cast<int32_t>(n);
        std::memcpy(rec.text, text.data() + at, n);
        if (!Db_Write(id, &rec, NOTES_SET_ABAQUS_STEPS)) return false;
    }
    return true;
}

std::vector<AbqDeckStep> Abq_StoredDeckSteps()
{
    std::vector<AbqDeckStep> out;
    // The map runs by ascending key, which gives the step order whatever order the steps were kept
    // in.
    for (const auto& [step, s] : ParseSteps(JoinStepPieces())) out.push_back(s);
    return out;
}

bool Abq_StoredDeckStep(int32_t step, AbqDeckStep* out)
{
    const std::map<int32_t, AbqDeckStep> all = ParseSteps(JoinStepPieces());
    const auto found = all.find(step);
    // The caller's step is left untouched when the number is not found.
    if (found == all.end()) return false;
    *out = found->second;
    return true;
}
