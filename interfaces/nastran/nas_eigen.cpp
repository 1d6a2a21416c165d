// Eigenvalue extraction cards (EIGRL, EIGR, EIGB, EIGC) named by the case control's METHOD, with the
// mass formulation PARAM, and the PARAM lines of a dynamic load set's options.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/load_set_record.h"
#include "core/util/fields.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_deck_choices.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

// The least shift point (cycles per unit time) a COSMIC FEER card is written with.
constexpr double COSMIC_FEER_LEAST_SHIFT = 1.0e-4;

void FreqField(NasCard* c, double f, bool allowed)
{
    if (allowed && f >= 1e-15) NasCard_Real(c, f);
    else NasCard_Blank(c);
}

// The extraction card an imported deck's METHOD named, where the card now written is that one (its
// set, method and kind of analysis); null otherwise.
const NasDeckChoices* KeptCard(const char* word)
{
    const NastranWriterState* s = Nas_State();
    const NasDeckChoices* c = Nas_DeckChoicesForModel();
    if (c == nullptr || !c->eigenKept || c->eigenSid != s->methodId ||
        c->eigenBuckling != (s->analysisType == ATYPE_BUCKLING) || std::strcmp(c->eigenMethod, word) != 0)
        return nullptr;
    return c;
}

// Whether the export writes its inverse power method as the EIGC of the method's set: the VYR
// dialect's form where no EIGR INV of the deck is kept, in the analyses that write a method.
bool InverseWrittenAsComplex()
{
    const NastranWriterState* s = Nas_State();
    return s->programCode == PROG_VYR_NASTRAN && s->eigenMethod == 2 &&
           (s->analysisType == ATYPE_MODES || s->analysisType == ATYPE_BUCKLING) && KeptCard("INV") == nullptr;
}

// The imported card this export's method set stands for (its set and kind of analysis); null when
// the model holds none.
const NasDeckChoices* DeckCard()
{
    const NastranWriterState* s = Nas_State();
    const NasDeckChoices* c = Nas_DeckChoicesForModel();
    if (c == nullptr || !c->eigenKept || c->eigenSid != s->methodId ||
        c->eigenBuckling != (s->analysisType == ATYPE_BUCKLING))
        return nullptr;
    return c;
}

// Names what the card written (its name, method word and normalisation) does not carry of the
// card the deck was read with: a named loss, once per export.
void NameDeckCardChange(const char* card, const char* word, int32_t norm)
{
    const NasDeckChoices* c = DeckCard();
    if (c == nullptr) return;
    static const char* const NORMS[] = {"MASS", "MAX", "POINT"};
    const char* kind = c->eigenBuckling ? "EIGB" : "EIGR";
    char text[240];
    if (std::strcmp(card, kind) != 0 || std::strcmp(word, c->eigenMethod) != 0) {
        std::snprintf(text, sizeof text,
                      "%s %ld %s of the deck written as %s %ld %s: the dialect has no card of its method, "
                      "and its other fields go as that card takes them",
                      kind, 1L * c->eigenSid, c->eigenMethod, card, 1L * c->eigenSid, word);
        Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
    } else if (c->eigenNorm >= 0 && c->eigenNorm <= 2 && norm != c->eigenNorm) {
        std::snprintf(text, sizeof text, "%s %ld %s of the deck: its normalisation %s written as %s, the one the dialect's card "
                      "takes in its place",
                      kind, 1L * c->eigenSid, c->eigenMethod, NORMS[c->eigenNorm], NORMS[norm >= 0 && norm <= 2 ? norm : 0]);
        Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
    }
}

// The deck's own method word where the COSMIC dialect's card has it and it is of the method
// written (MGIV, FEER-Q and FEER-X beside the words of the dialect's list); else word.
const char* CosmicDeckWord(const NasDeckChoices* kept, int32_t m, bool buckling, const char* word)
{
    if (kept == nullptr || Nas_DeckEigenMethodIndex(kept->eigenMethod, true) != m) return word;
    static const char* const EIGR_WORDS[] = {"INV", "DET", "GIV", "MGIV", "FEER", "FEER-Q", "FEER-X", "UINV", "UDET"};
    static const char* const EIGB_WORDS[] = {"INV", "DET", "FEER", "UINV", "UDET"};
    const char* const* words = buckling ? EIGB_WORDS : EIGR_WORDS;
    const int32_t n = buckling ? 5 : 9;
    for (int32_t i = 0; i < n; ++i)
        if (std::strcmp(kept->eigenMethod, words[i]) == 0) return words[i];
    return word;
}

// A field of a kept card as read, in the dialect's field width: an integer as an integer, a real
// as a real, a word as its text.
void DeckField(NasCard* c, const char* f)
{
    if (f[0] == '\0') {
        NasCard_Blank(c);
        return;
    }
    const char* digits = f + (f[0] == '+' || f[0] == '-');
    bool integer = *digits != '\0';
    for (const char* p = digits; *p; ++p) integer = integer && *p >= '0' && *p <= '9';
    double v = 0.0;
    if (integer) NasCard_Int(c, std::strtoll(f, nullptr, 10));
    else if (std::strpbrk(f, "0123456789") != nullptr && std::isalpha(static_cast<unsigned char>(f[0])) == 0 &&
             Fld_ParseReal(f, 0.0, &v))
        NasCard_Real(c, v);
    else NasCard_Text(c, f);
}

}  // namespace

void Nas_WriteEigenMethod()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    if (s->massForm == 1) Nas_Printf("PARAM,COUPMASS,-1\n");
    else if (s->massForm == 2) Nas_Printf("PARAM,COUPMASS,1\n");
    static const char* const NORM[] = {"MASS", "MAX", "POINT"};
    const char* norm = NORM[s->normMethod >= 0 && s->normMethod <= 2 ? s->normMethod : 0];
    const int32_t code = s->programCode;
    const int32_t id = s->methodId;
    static NasCard card;
    NasCard* c = &card;
    // A deck's FEER card gives a shift and a tolerance, no range: a card of another method, whose
    // fields 4 and 5 bound its range, takes neither.
    const NasDeckChoices* deckCard = code == PROG_GENESIS ? nullptr : DeckCard();
    const bool feerFields = deckCard != nullptr && Nas_DeckEigenMethodIndex(deckCard->eigenMethod, true) == 1;
    if (s->eigenMethod == 6 && code != PROG_VYR_NASTRAN && code != PROG_GENESIS) {
        NasCard_Begin(c, "EIGRL", 0, id);
        NasCard_Line(c, 0, "IG", nullptr);
        NasCard_Int(c, id);
        FreqField(c, s->freqFrom, !feerFields);
        FreqField(c, s->freqTo, !feerFields);
        NasCard_Opt(c, s->rootsDesired > 0 ? s->rootsDesired : 0);
        NasCard_Text(c, s->neDialect ? "" : "0");
        NasCard_Blank(c, 2);
        // The card normalises by mass or by the largest component only: a point's becomes the latter.
        if (code != PROG_JEL_NASTRAN) NasCard_Text(c, s->normMethod == 2 ? "MAX" : norm);
        NasCard_Write(c);
        NameDeckCardChange("EIGRL", "", code != PROG_JEL_NASTRAN ? s->normMethod : -1);
        return;
    }
    if (InverseWrittenAsComplex()) {
        NasCard_Begin(c, "EIGC", 0, id);
        NasCard_Int(c, id);
        NasCard_Text(c, "INV");
        NasCard_Text(c, norm);
        if (s->normMethod == 2) {
            NasCard_Int(c, s->normNode);
            NasCard_Int(c, s->normDof);
        }
        NasCard_Write(c);
        NameDeckCardChange("EIGC", "INV", s->normMethod);
        return;
    }
    static const char* const COSMIC_WORDS[] = {"GIV", "FEER", "INV", "UINV", "DET", "UDET", "BLAN"};
    static const char* const GENESIS_WORDS[] = {"SUB", "LAN"};
    static const char* const WORDS[] = {"GIV", "MGIV", "INV", "SINV", "HOU", "MHOU", "LANCZOS"};
    const int32_t m = s->eigenMethod >= 0 && s->eigenMethod <= 6 ? s->eigenMethod : 0;
    const bool genesis = code == PROG_GENESIS;
    const bool cosmicLike = code == PROG_COSMIC_NASTRAN || code == PROG_JEL_NASTRAN;
    const bool buckling = s->analysisType == ATYPE_BUCKLING;
    // The deck's card of this set (its method the one written or the dialect's nearest): a search
    // method keeps the range as the card gave it, 0 included, and its estimate and later fields.
    const NasDeckChoices* keptCard = genesis ? nullptr : DeckCard();
    const char* word = genesis ? GENESIS_WORDS[m <= 1 ? m : 0] : (cosmicLike ? COSMIC_WORDS[m] : WORDS[m]);
    if (code == PROG_COSMIC_NASTRAN) word = CosmicDeckWord(keptCard, m, buckling, word);
    NasCard_Begin(c, buckling ? "EIGB" : "EIGR", 0, id);
    NasCard_Line(c, 0, "I1", genesis ? nullptr : "IG");
    NasCard_Int(c, id);
    NasCard_Text(c, word);
    // COSMIC's search methods (inverse power and determinant) need their range, 0 included.
    const bool rangeNeeded = cosmicLike && m >= 2 && m <= 5;
    const bool cosmicFeer = code == PROG_COSMIC_NASTRAN && m == 1;
    const bool rangeKept = keptCard != nullptr && (m == 2 || m == 3 || (cosmicLike && m >= 2 && m <= 5));
    if (rangeNeeded || rangeKept) {
        NasCard_Real(c, s->freqFrom);
        NasCard_Real(c, s->freqTo);
    } else if (cosmicFeer && !buckling && s->freqFrom < COSMIC_FEER_LEAST_SHIFT && keptCard == nullptr) {
        // COSMIC's tridiagonal method about a shift of zero (a blank field) returns roots far above
        // the lowest ones, all but one failing its own accuracy test; a shift just above zero finds
        // the lowest roots, rigid-body ones included.
        NasCard_Real(c, COSMIC_FEER_LEAST_SHIFT);
        FreqField(c, s->freqTo, true);
        char text[200];
        std::snprintf(text, sizeof text,
                      "EIGR %ld FEER: its shift point written as %g, not 0 (about zero COSMIC's tridiagonal method "
                      "misses the lowest roots)",
                      static_cast<long>(id), COSMIC_FEER_LEAST_SHIFT);
        Msg_Print(MSGF_WARNING, MSG_PLAIN_TEXT, text);
    } else {
        const bool range = !genesis && (!feerFields || (cosmicLike && m == 1));
        FreqField(c, s->freqFrom, range);
        FreqField(c, s->freqTo, range);
    }
    const bool ne = !genesis && (m == 2 || (cosmicLike && m >= 3 && m <= 5) || (rangeKept && m == 3));
    if (cosmicFeer && buckling) {
        // COSMIC's buckling FEER takes the number of roots wanted in NEP and ignores NDP.
        NasCard_Opt(c, s->rootsDesired > 0 ? s->rootsDesired : 0);
        NasCard_Blank(c);
    } else {
        // A deck's card keeps its estimate as read whatever its method (Givens prints that many roots).
        if (keptCard != nullptr && keptCard->eigenNe > 0) NasCard_Int(c, keptCard->eigenNe);
        else if (ne && rangeKept && m == 3 && !cosmicLike) NasCard_Opt(c, keptCard->eigenNe);
        else if (ne && s->rootsEstimated > 0) NasCard_Int(c, s->rootsEstimated);
        else if (ne) {
            // The search methods need an estimate above 0: a 0 would be a deck the solver refuses.
            NasCard_Blank(c);
            char text[200];
            std::snprintf(text, sizeof text, "%s %ld %s: no estimate of the number of roots (NE) held: left blank",
                          buckling ? "EIGB" : "EIGR", static_cast<long>(id), word);
            Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
        } else NasCard_Blank(c);
        NasCard_Opt(c, s->rootsDesired > 0 ? s->rootsDesired : 0);
    }
    if (genesis) {
        NasCard_Text(c, norm);
    } else if (const NasDeckChoices* kept = keptCard; kept != nullptr) {
        // The card the deck was read with: its NDN (NZ) and convergence fields go back as read.
        NasCard_Opt(c, kept->eigenNdn);
        if (kept->eigenEGiven) NasCard_Real(c, kept->eigenE);
        else NasCard_Blank(c);
        NasCard_Text(c, norm);
        if (s->normMethod == 2) {
            NasCard_Int(c, s->normNode);
            NasCard_Int(c, s->normDof);
        }
    } else {
        NasCard_Blank(c, 2);
        NasCard_Text(c, norm);
        if (s->normMethod == 2) {
            NasCard_Int(c, s->normNode);
            NasCard_Int(c, s->normDof);
        }
    }
    NasCard_Write(c);
    NameDeckCardChange(buckling ? "EIGB" : "EIGR", word, genesis ? (s->normMethod == 1 ? 1 : 0) : s->normMethod);
}

void Nas_WriteComplexEigenCards()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    const int32_t n = Nas_DeckComplexEigenCount();
    if (n == 0) return;
    const int32_t code = s->programCode;
    char text[240];
    if (code == PROG_GENESIS) {
        std::snprintf(text, sizeof text,
                      "%ld EIGC card(s) of the deck not written: the dialect has no complex eigenvalue card", 1L * n);
        Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
        return;
    }
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    // The VYR dialect writes its inverse power method as an EIGC of the method's set.
    const bool ownSet = InverseWrittenAsComplex();
    static NasCard card;
    NasCard* c = &card;
    for (int32_t i = 0; i < n; ++i) {
        NasComplexEigenCard e;
        if (!Nas_DeckComplexEigenCard(i, &e)) continue;
        if (ownSet && e.sid == s->methodId) {
            std::snprintf(text, sizeof text,
                          "EIGC %ld of the deck not written: the dialect's inverse power method is written as the EIGC "
                          "of that set",
                          1L * e.sid);
            Msg_Print(MSGF_ERROR | MSGF_LOSS, MSG_PLAIN_TEXT, text);
            continue;
        }
        NasCard_Begin(c, "EIGC", 0, e.sid);
        NasCard_Line(c, 0, "E1", "EC");
        for (int32_t k = 0; k < e.lines; ++k)
            for (const char* f : e.field[k]) DeckField(c, f);
        NasCard_Write(c);
    }
}

void Nas_WriteDynamicParams(const LoadSetRecord* r)
{
    NastranWriterState* s = Nas_State();
    if (!s || !r) return;
    const int32_t at = s->analysisType;
    const int32_t w = s->fieldWidth, p = s->fieldPrecision;
    if (at == ATYPE_RESPONSE_SPECTRUM) Nas_Printf("PARAM,RSPECTRA,0\n");
    if (r->massFormulation == 1) Nas_Printf("PARAM,COUPMASS,-1\n");
    else if (r->massFormulation == 2) Nas_Printf("PARAM,COUPMASS,1\n");
    if (r->structuralDamping != 0.0) Nas_Printf("PARAM,G,%s\n", Txt_FormatReal(r->structuralDamping, w, p));
    if (at == ATYPE_TRANSIENT || at == ATYPE_NL_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM) {
        const double twoPi = 3.141592653589793 * 2.0;
        if (r->dampingW3 != 0.0) Nas_Printf("PARAM,W3,%s\n", Txt_FormatReal(r->dampingW3 * twoPi, w, p));
        if (r->dampingW4 != 0.0) Nas_Printf("PARAM,W4,%s\n", Txt_FormatReal(r->dampingW4 * twoPi, w, p));
    }
    const bool modal = r->dynFormulation == 2;
    if (!s->neDialect) {
        if (modal && r->dataRecovery == 2 && !Nas_KzwEdition()) Msg_Print(MSGF_ERROR, NAS_MSG_MATRIX_RECOVERY);
        else if (modal && r->dataRecovery != 2 && at != ATYPE_RANDOM) Nas_Printf("PARAM,DDRMM,-1\n");
        if (modal && r->dataRecovery == 1) Nas_Printf("PARAM,MODACC,0\n");
        if (at != ATYPE_RANDOM && at != ATYPE_RESPONSE_SPECTRUM) Nas_Printf("PARAM,CURVPLOT,1\n");
    }
    if (!modal) return;
    if (at == ATYPE_FREQUENCY || at == ATYPE_RANDOM) {
        // The dynamic options' three-way modes choice (none, 1, -1) is the KDAMP option.
        if (r->modesOption == 1) Nas_Printf("PARAM,KDAMP,1\n");
        else if (r->modesOption == 2) Nas_Printf("PARAM,KDAMP,-1\n");
    }
    if (r->modalDampingFunction != 0) Nas_WriteFunctionTable(r->modalDampingFunction, 5, nullptr, 0);
    if (r->modesCount != 0) Nas_Printf("PARAM,LMODES,%ld\n", static_cast<long>(r->modesCount));
    if (r->modesLowFreq != 0.0) Nas_Printf("PARAM,LFREQ,%s\n", Txt_FormatReal(r->modesLowFreq, w, p));
    if (r->modesHighFreq != 0.0) Nas_Printf("PARAM,HFREQ,%s\n", Txt_FormatReal(r->modesHighFreq, w, p));
}

void Nas_WriteResponseSpectrum()
{
    NastranWriterState* s = Nas_State();
    if (!s) return;
    const int32_t w = s->fieldWidth, p = s->fieldPrecision;
    Nas_Printf("PARAM,SCRSPEC,0\n");
    static const char* const COMBINATION[4] = {nullptr, "SRSS", "NRL", "NRLO"};
    if (s->modalCombination >= 1 && s->modalCombination <= 3)
        Nas_Printf("PARAM,OPTION,%s\n", COMBINATION[s->modalCombination]);
    if (s->closeness != 1.0) Nas_Printf("PARAM,CLOSE,%s\n", Txt_FormatReal(s->closeness, w, p));
    Nas_Printf("DLOAD,1,1.0,%s,1\n", Txt_FormatReal(s->spectrumScale, w, p));
    Nas_Printf("DTI,SPECSEL,0\n");
    // The spectrum function pairs a critical damping (y) with the ID of the spectrum table of that
    // damping (x); each table is written after the selection card.
    FunctionRecord f;
    int32_t key = s->spectrumFuncId;
    if (s->spectrumFuncId > 0 && Db_Read(key, &f) && f.funcType == FUNC_FUNCTION_VS_CRIT_DAMP) {
        std::vector<int32_t> tables;
        NasCard c;
        NasCard_Begin(&c, "DTI", DBT_FUNCTION, s->spectrumFuncId);
        NasCard_Text(&c, "SPECSEL");
        NasCard_Int(&c, 1);
        NasCard_Blank(&c, 1);
        NasCard_Text(&c, s->spectrumKind == 1 ? "A" : s->spectrumKind == 2 ? "V" : "D");
        for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, s->spectrumFuncId)) {
            FunctionPointRecord pt;
            int32_t pk = id;
            if (!Db_Read(pk, &pt, s->spectrumFuncId)) continue;
            const int32_t tid = static_cast<int32_t>(pt.x < 0 ? pt.x - 0.5 : pt.x + 0.5);
            NasCard_Int(&c, tid);
            NasCard_Real(&c, pt.y);
            tables.push_back(tid);
        }
        NasCard_Write(&c);
        for (int32_t t : tables) Nas_WriteFunctionTable(t, 10, nullptr, 0);
    }
    if (s->dampingFuncId != 0) Nas_WriteFunctionTable(s->dampingFuncId, 5, nullptr, 0);
}
