// The choices an imported deck asked of its analysis; see nas_deck_choices.h. In the model file they
// are one piece of the notes type's set NOTES_SET_NASTRAN_DECK, a text of "key values" lines after
// its head line; a key it does not know is passed over, a key it lacks keeps its default.
#include "interfaces/nastran/nas_deck_choices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/notes_record.h"

namespace {

constexpr const char* CHOICES_HEAD = "NASTRAN deck forms 1";
// The order here is the index into analysisSets and the order of the numbers on the stored "sets"
// line, so moving a name would relabel the sets of models already saved.
const char* const DECK_SET_CARDS[NAS_ASET_KINDS] = {"ASET", "BSET", "QSET", "OMIT", "CSET", "SUPORT"};

constexpr const char* COMPLEX_HEAD = "NASTRAN deck EIGC 1";

// The two copies are kept apart so that looking up the model's choices does not disturb a deck
// still being read.
struct DeckChoicesModule {
    NasDeckChoices reading{};
    NasDeckChoices stored{};  // the last one read from the model, which ForModel hands out
    std::vector<NasComplexEigenCard> complexReading;  // the EIGC cards of the deck being read
};
DeckChoicesModule g_choices;

// Zero is a value the parser accepts for these four fields, so -1 marks them as not given. For the
// remaining fields zero or an empty text is the default.
void ClearChoices(NasDeckChoices* c)
{
    std::memset(c, 0, sizeof *c);
    c->autoSpc = -1;
    c->solidForm = -1;
    c->grdpnt = -1;
    c->eigenNorm = -1;
}

std::string FormatChoices(const NasDeckChoices& c)
{
    char text[NOTES_PIECE_CHARS];
    // The "-" holds the place of an empty method, since %s in the scan needs a word there. %.17g
    // lets a double come back exactly, and snprintf cuts the text at NOTES_PIECE_CHARS - 1,
    // leaving room for the NUL that Nas_DeckChoicesKeep counts.
    std::snprintf(text, sizeof text,
                  "%s\neigen %d %d %ld %s %.17g %.17g %ld %ld\nautospc %ld\nsolidform %ld\ngrdpnt %ld\n"
                  "sets %ld %ld %ld %ld %ld %ld\neigenmore %ld %d %.17g %ld %ld %ld\nwtmass %.17g\n",
                  CHOICES_HEAD, c.eigenKept ? 1 : 0, c.eigenBuckling ? 1 : 0, 1L * c.eigenSid,
                  c.eigenMethod[0] ? c.eigenMethod : "-", c.eigenF1, c.eigenF2, 1L * c.eigenNe, 1L * c.eigenNd,
                  1L * c.autoSpc, 1L * c.solidForm, 1L * c.grdpnt, 1L * c.analysisSets[0], 1L * c.analysisSets[1],
                  1L * c.analysisSets[2], 1L * c.analysisSets[3], 1L * c.analysisSets[4], 1L * c.analysisSets[5],
                  1L * c.eigenNdn, c.eigenEGiven ? 1 : 0, c.eigenE, 1L * c.eigenNorm, 1L * c.eigenG, 1L * c.eigenC, c.wtmass);
    return text;
}

// False when the text is not ours; each line it knows fills its fields, whole or not at all.
bool ParseChoices(const char* text, NasDeckChoices* c)
{
    ClearChoices(c);
    const size_t head = std::strlen(CHOICES_HEAD);
    // The character after the head is tested too, so a head ending in "12" is not taken for one
    // ending in "1".
    if (std::strncmp(text, CHOICES_HEAD, head) != 0 || (text[head] != '\n' && text[head] != '\0')) return false;
    for (const char* line = std::strchr(text, '\n'); line != nullptr; line = std::strchr(line, '\n')) {
        ++line;
        int kept = 0, buckling = 0;
        long a = 0, b = 0, d = 0, e = 0, f = 0, g = 0;
        char method[16] = "";
        double f1 = 0.0, f2 = 0.0;
        // Values go to locals first, so a line that matches only in part changes nothing in c. An
        // "eigenmore" line also starts with "eigen", but %d stops at its "m" and the line falls
        // through to its own branch.
        if (std::sscanf(line, "eigen %d %d %ld %15s %lf %lf %ld %ld", &kept, &buckling, &a, method, &f1, &f2, &b, &d) ==
            8) {
            c->eigenKept = kept != 0;
            c->eigenBuckling = buckling != 0;
            c->eigenSid = static_cast<int32_t>(a);
            std::snprintf(c->eigenMethod, sizeof c->eigenMethod, "%s", std::strcmp(method, "-") == 0 ? "" : method);
            c->eigenF1 = f1;
            c->eigenF2 = f2;
            c->eigenNe = static_cast<int32_t>(b);
            c->eigenNd = static_cast<int32_t>(d);
        } else if (std::sscanf(line, "wtmass %lf", &f1) == 1) {
            // A NaN fails both comparisons and so becomes 0.0 as well, the same value ClearChoices
            // leaves.
            c->wtmass = f1 > 0.0 && f1 < 1e30 ? f1 : 0.0;
        } else if (std::sscanf(line, "autospc %ld", &a) == 1) {
            c->autoSpc = a >= -1 && a <= 1 ? static_cast<int32_t>(a) : -1;
        } else if (std::sscanf(line, "solidform %ld", &a) == 1) {
            c->solidForm = a >= -1 && a <= 2 ? static_cast<int32_t>(a) : -1;
        } else if (std::sscanf(line, "grdpnt %ld", &a) == 1) {
            // As in the other branches with limits, a number out of range falls back to the
            // default and the line still counts as read. Here 0 is kept as given, distinct from
            // -1.
            c->grdpnt = a >= -1 && a <= ID_MAX ? static_cast<int32_t>(a) : -1;
        } else if (int given = 0; std::sscanf(line, "eigenmore %ld %d %lf %ld %ld %ld", &a, &given, &f1, &b, &d, &e) == 6) {
            c->eigenNdn = a >= 0 && a <= ID_MAX ? static_cast<int32_t>(a) : 0;
            c->eigenEGiven = given != 0;
            c->eigenE = f1;
            c->eigenNorm = b >= -1 && b <= 2 ? static_cast<int32_t>(b) : -1;
            c->eigenG = d >= 0 && d <= ID_MAX ? static_cast<int32_t>(d) : 0;
            c->eigenC = e >= 0 && e <= 6 ? static_cast<int32_t>(e) : 0;
        } else if (std::sscanf(line, "sets %ld %ld %ld %ld %ld %ld", &a, &b, &d, &e, &f, &g) == 6) {
            const long ids[NAS_ASET_KINDS] = {a, b, d, e, f, g};
            // Zero stands for no set of that kind, and an id outside ID_MIN to ID_MAX is turned
            // into it.
            for (int32_t k = 0; k < NAS_ASET_KINDS; ++k)
                c->analysisSets[k] = ids[k] >= ID_MIN && ids[k] <= ID_MAX ? static_cast<int32_t>(ids[k]) : 0;
        }
    }
    return true;
}

bool ReadStoredChoices(NasDeckChoices* c)
{
    NotesRecord rec;
    if (!Db_RecordExists(DBT_NOTES, NOTES_SET_NASTRAN_DECK, 1) || !Db_Read(1, &rec, NOTES_SET_NASTRAN_DECK))
        return false;
    if (rec.length <= 0 || rec.length > NOTES_PIECE_CHARS) return false;
    char text[NOTES_PIECE_CHARS + 1];
    std::memcpy(text, rec.text, static_cast<size_t>(rec.length));
    // The length comes from the record, so the text is ended here whether or not the stored piece
    // holds its own NUL; the buffer has one extra character for this.
    text[rec.length] = '\0';
    return ParseChoices(text, c);
}

// An EIGC card as one notes piece: the head line, then a line of its eight field texts per card
// line, "_" standing for a blank field (a field holds no blank, nor is it "_" alone).
std::string FormatComplex(const NasComplexEigenCard& c)
{
    std::string text = std::string(COMPLEX_HEAD) + "\n";
    for (int32_t k = 0; k < c.lines && k < NAS_EIGC_LINES; ++k) {
        text += "line";
        for (const char* f : c.field[k]) text += std::string(" ") + (f[0] ? f : "_");
        text += "\n";
    }
    // The strict comparison leaves room for the NUL. A card too long is stored as its bare head,
    // which ParseComplex refuses for having no lines, yet it still takes up a piece number, so the
    // cards after it keep their places.
    return text.size() < static_cast<size_t>(NOTES_PIECE_CHARS) ? text : std::string(COMPLEX_HEAD) + "\n";
}

// On false, c may hold the lines read before the failure, so use it only after true.
bool ParseComplex(const char* text, NasComplexEigenCard* c)
{
    std::memset(c, 0, sizeof *c);
    const size_t head = std::strlen(COMPLEX_HEAD);
    if (std::strncmp(text, COMPLEX_HEAD, head) != 0 || text[head] != '\n') return false;
    for (const char* line = text + head + 1; *line != '\0' && c->lines < NAS_EIGC_LINES;) {
        // The scan below writes up to 16 characters and a NUL into each field, so
        // NAS_EIGC_FIELD_CHARS must be at least 17.
        char f[8][NAS_EIGC_FIELD_CHARS];
        if (std::sscanf(line, "line %16s %16s %16s %16s %16s %16s %16s %16s", f[0], f[1], f[2], f[3], f[4], f[5], f[6],
                        f[7]) != 8)
            return false;
        for (int32_t k = 0; k < 8; ++k)
            std::snprintf(c->field[c->lines][k], NAS_EIGC_FIELD_CHARS, "%s", std::strcmp(f[k], "_") == 0 ? "" : f[k]);
        ++c->lines;
        line = std::strchr(line, '\n');
        if (line == nullptr) break;
        ++line;
    }
    if (c->lines == 0) return false;
    char* end = nullptr;
    const long sid = std::strtol(c->field[0][0], &end, 10);
    // The whole first field of the first line must be a number: a blank leaves end at the start,
    // and "12A" leaves it at the "A", so both are refused.
    if (end == c->field[0][0] || *end != '\0' || sid < ID_MIN || sid > ID_MAX) return false;
    c->sid = static_cast<int32_t>(sid);
    return true;
}

}  // namespace

// The caller fills the shared choices in place and does not own them. Call Nas_DeckChoicesBegin
// first, or values of an earlier deck remain.
NasDeckChoices* Nas_DeckChoicesReading() { return &g_choices.reading; }

void Nas_DeckChoicesBegin()
{
    ClearChoices(&g_choices.reading);
    g_choices.complexReading.clear();
}

// Cards wait in memory in the order added, which later decides their piece numbers. False means
// the limit is reached and the card was not taken.
bool Nas_DeckComplexEigenAdd(const NasComplexEigenCard& card)
{
    if (static_cast<int32_t>(g_choices.complexReading.size()) >= NAS_EIGC_CARDS) return false;
    g_choices.complexReading.push_back(card);
    return true;
}

// Counts cards stored in the model, not those waiting in memory. Piece 1 is the choices, so pieces
// 1, 2 and 3 give a count of 2; counting stops at the first gap.
int32_t Nas_DeckComplexEigenCount()
{
    int32_t n = 0;
    while (n < NAS_EIGC_CARDS && Db_RecordExists(DBT_NOTES, NOTES_SET_NASTRAN_DECK, n + 2)) ++n;
    return n;
}

// Card i is piece i + 2. A card that was counted can still give false here when its text does not
// parse.
bool Nas_DeckComplexEigenCard(int32_t i, NasComplexEigenCard* out)
{
    NotesRecord rec;
    if (i < 0 || i >= NAS_EIGC_CARDS || !Db_RecordExists(DBT_NOTES, NOTES_SET_NASTRAN_DECK, i + 2) ||
        !Db_Read(i + 2, &rec, NOTES_SET_NASTRAN_DECK))
        return false;
    if (rec.length <= 0 || rec.length > NOTES_PIECE_CHARS) return false;
    char text[NOTES_PIECE_CHARS + 1];
    std::memcpy(text, rec.text, static_cast<size_t>(rec.length));
    text[rec.length] = '\0';
    return ParseComplex(text, out);
}

// The old choices must be read before the set is deleted. Only the analysis sets carry over, and
// only for a kind the new deck leaves at zero whose old set still exists: with ASET 5 and OMIT 7
// stored, a deck giving just OMIT 9 leaves ASET 5 and OMIT 9.
void Nas_DeckChoicesKeep()
{
    NasDeckChoices keep = g_choices.reading;
    NasDeckChoices before;
    if (ReadStoredChoices(&before))
        for (int32_t k = 0; k < NAS_ASET_KINDS; ++k)
            if (keep.analysisSets[k] == 0 && before.analysisSets[k] != 0 &&
                Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, before.analysisSets[k]))
                keep.analysisSets[k] = before.analysisSets[k];
    const std::string text = FormatChoices(keep);
    NotesRecord rec{};
    rec.length = static_cast<int32_t>(text.size()) + 1;  // with the NUL, as every notes piece
    std::memcpy(rec.text, text.c_str(), static_cast<size_t>(rec.length));
    // The whole set goes, not just piece 1. If three cards were stored and the new deck has one,
    // pieces 3 and 4 would otherwise still be counted as its cards.
    Db_DeleteSet(DBT_NOTES, NOTES_SET_NASTRAN_DECK);
    Db_Write(1, &rec, NOTES_SET_NASTRAN_DECK);
    // The deck's EIGC cards, one piece each after the choices.
    int32_t piece = 2;
    for (const NasComplexEigenCard& card : g_choices.complexReading) {
        const std::string eigc = FormatComplex(card);
        NotesRecord r{};
        r.length = static_cast<int32_t>(eigc.size()) + 1;
        std::memcpy(r.text, eigc.c_str(), static_cast<size_t>(r.length));
        Db_Write(piece++, &r, NOTES_SET_NASTRAN_DECK);
    }
    // The waiting cards are used up here, so call this once for a deck, after its last card is
    // added.
    g_choices.complexReading.clear();
}

// Each call reads the model again into one shared copy, so a pointer kept from an earlier call
// sees the new contents. Null means the model holds no readable choices.
const NasDeckChoices* Nas_DeckChoicesForModel()
{
    return ReadStoredChoices(&g_choices.stored) ? &g_choices.stored : nullptr;
}

// Zero must be turned away first, as it would match any kind that has no set. A stored id whose
// constraint set has since been deleted also gives -1.
int32_t Nas_DeckAnalysisSetKind(int32_t set)
{
    if (set <= 0 || !Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, set)) return -1;
    const NasDeckChoices* c = Nas_DeckChoicesForModel();
    if (c == nullptr) return -1;
    for (int32_t k = 0; k < NAS_ASET_KINDS; ++k)
        if (c->analysisSets[k] == set) return k;
    return -1;
}

// The -1 of Nas_DeckAnalysisSetKind can be passed straight in and gives an empty text.
const char* Nas_DeckAnalysisSetCard(int32_t kind)
{
    return kind >= 0 && kind < NAS_ASET_KINDS ? DECK_SET_CARDS[kind] : "";
}

// Clears memory only; pieces in the model stay and are read again by the next
// Nas_DeckChoicesForModel.
void Nas_DeckChoicesReset()
{
    g_choices.complexReading.clear();
    ClearChoices(&g_choices.reading);
    ClearChoices(&g_choices.stored);
}

// The card must suit the analysis: one kept for buckling gives null for a modes analysis, and the
// other way round.
const NasDeckChoices* Nas_DeckEigenCard(int32_t analysisType)
{
    if (analysisType != ATYPE_MODES && analysisType != ATYPE_BUCKLING) return nullptr;
    const NasDeckChoices* c = Nas_DeckChoicesForModel();
    if (c == nullptr || !c->eigenKept || c->eigenBuckling != (analysisType == ATYPE_BUCKLING)) return nullptr;
    return c;
}

// The result is a place in the list picked by cosmicWords, or 6, just past the end of the other
// list, for FEER and Lanczos words, or -1 for an unknown word. The list's own words are tried
// first, so "SINV" is 3 in the second list but falls to INV's 2 in the COSMIC one. Matching is
// case-sensitive.
int32_t Nas_DeckEigenMethodIndex(const char* word, bool cosmicWords)
{
    static const char* const COSMIC[] = {"GIV", "FEER", "INV", "UINV", "DET", "UDET"};
    static const char* const OTHER[] = {"GIV", "MGIV", "INV", "SINV", "HOU", "MHOU"};
    const char* const* own = cosmicWords ? COSMIC : OTHER;
    for (int32_t i = 0; i < 6; ++i)
        if (std::strcmp(word, own[i]) == 0) return i;
    // COSMIC's tridiagonal method in its quad-precision and rigid-root forms is of FEER's kind.
    if (std::strcmp(word, "FEER-Q") == 0 || std::strcmp(word, "FEER-X") == 0) return cosmicWords ? 1 : 6;
    // Only the first three letters count, so "LAN" and "LANC" are treated alike.
    const bool lanczos = std::strncmp(word, "LAN", 3) == 0;
    if (cosmicWords) {
        if (std::strcmp(word, "SINV") == 0) return 2;
        if (std::strcmp(word, "MGIV") == 0 || std::strcmp(word, "HOU") == 0 || std::strcmp(word, "MHOU") == 0)
            return 0;
        return lanczos ? 1 : -1;
    }
    if (std::strcmp(word, "UINV") == 0 || std::strcmp(word, "DET") == 0 || std::strcmp(word, "UDET") == 0) return 2;
    return std::strcmp(word, "FEER") == 0 || lanczos ? 6 : -1;
}
