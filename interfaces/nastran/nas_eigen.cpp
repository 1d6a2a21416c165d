// Eigenvalue extraction cards (EIGRL, EIGR, EIGB, EIGC) named by the case control's METHOD, with the
// mass formulation PARAM, and the PARAM lines of a dynamic load set's options.
#include <cstdio>

#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/load_set_record.h"
#include "core/util/txt_format.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/nastran_writer.h"

namespace {

void FreqField(NasCard* c, double f, bool allowed)
{
    if (allowed && f >= 1e-15)
        NasCard_Real(c, f);
    else
        NasCard_Blank(c);
}

}  // namespace

void Nas_WriteEigenMethod()
{
    NastranWriterState* s = Nas_State();
    if (!s)
        return;
    Nas_SetFieldMode(NAS_CLASS_OTHER);
    if (s->massForm == 1)
        Nas_Printf("PARAM,COUPMASS,-1\n");
    else if (s->massForm == 2)
        Nas_Printf("PARAM,COUPMASS,1\n");
    static const char* const NORM[] = {"MASS", "MAX", "POINT"};
    const char* norm = NORM[s->normMethod >= 0 && s->normMethod <= 2 ? s->normMethod : 0];
    const int32_t code = s->programCode;
    const int32_t id = s->methodId;
    static NasCard card;
    NasCard* c = &card;
    if (s->eigenMethod == 6 && code != PROG_VYR_NASTRAN && code != PROG_GENESIS) {
        NasCard_Begin(c, "EIGRL", 0, id);
        NasCard_Line(c, 0, "IG", nullptr);
        NasCard_Int(c, id);
        FreqField(c, s->freqFrom, true);
        FreqField(c, s->freqTo, true);
        NasCard_Opt(c, s->rootsDesired > 0 ? s->rootsDesired : 0);
        NasCard_Text(c, s->neDialect ? "" : "0");
        NasCard_Blank(c, 2);
        if (code != PROG_JEL_NASTRAN)
            NasCard_Text(c, norm);
        NasCard_Write(c);
        return;
    }
    if (s->eigenMethod == 2 && code == PROG_VYR_NASTRAN) {
        NasCard_Begin(c, "EIGC", 0, id);
        NasCard_Int(c, id);
        NasCard_Text(c, "INV");
        NasCard_Text(c, norm);
        if (s->normMethod == 2) {
            NasCard_Int(c, s->normNode);
            NasCard_Int(c, s->normDof);
        }
        NasCard_Write(c);
        return;
    }
    static const char* const COSMIC_WORDS[] = {"GIV", "FEER", "INV", "UINV", "DET", "UDET", "BLAN"};
    static const char* const GENESIS_WORDS[] = {"SUB", "LAN"};
    static const char* const WORDS[] = {"GIV", "MGIV", "INV", "SINV", "HOU", "MHOU", "LANCZOS"};
    const int32_t m = s->eigenMethod >= 0 && s->eigenMethod <= 6 ? s->eigenMethod : 0;
    const bool genesis = code == PROG_GENESIS;
    const bool cosmicLike = code == PROG_COSMIC_NASTRAN || code == PROG_JEL_NASTRAN;
    const char* word = genesis ? GENESIS_WORDS[m <= 1 ? m : 0] : (cosmicLike ? COSMIC_WORDS[m] : WORDS[m]);
    NasCard_Begin(c, s->analysisType == ATYPE_BUCKLING ? "EIGB" : "EIGR", 0, id);
    NasCard_Line(c, 0, "I1", genesis ? nullptr : "IG");
    NasCard_Int(c, id);
    NasCard_Text(c, word);
    FreqField(c, s->freqFrom, !genesis);
    FreqField(c, s->freqTo, !genesis);
    const bool ne = !genesis && (m == 2 || (cosmicLike && m >= 3 && m <= 5));
    if (ne)
        NasCard_Int(c, s->rootsEstimated);
    else
        NasCard_Blank(c);
    NasCard_Opt(c, s->rootsDesired > 0 ? s->rootsDesired : 0);
    if (genesis) {
        NasCard_Text(c, norm);
    } else {
        NasCard_Blank(c, 2);
        NasCard_Text(c, norm);
        if (s->normMethod == 2) {
            NasCard_Int(c, s->normNode);
            NasCard_Int(c, s->normDof);
        }
    }
    NasCard_Write(c);
}

void Nas_WriteDynamicParams(const LoadSetRecord* r)
{
    NastranWriterState* s = Nas_State();
    if (!s || !r)
        return;
    const int32_t at = s->analysisType;
    const int32_t w = s->fieldWidth, p = s->fieldPrecision;
    if (at == ATYPE_RESPONSE_SPECTRUM)
        Nas_Printf("PARAM,RSPECTRA,0\n");
    if (r->massFormulation == 1)
        Nas_Printf("PARAM,COUPMASS,-1\n");
    else if (r->massFormulation == 2)
        Nas_Printf("PARAM,COUPMASS,1\n");
    if (r->structuralDamping != 0.0)
        Nas_Printf("PARAM,G,%s\n", Txt_FormatReal(r->structuralDamping, w, p));
    if (at == ATYPE_TRANSIENT || at == ATYPE_NL_TRANSIENT || at == ATYPE_RESPONSE_SPECTRUM) {
        const double twoPi = 3.141592653589793 * 2.0;
        if (r->dampingW3 != 0.0)
            Nas_Printf("PARAM,W3,%s\n", Txt_FormatReal(r->dampingW3 * twoPi, w, p));
        if (r->dampingW4 != 0.0)
            Nas_Printf("PARAM,W4,%s\n", Txt_FormatReal(r->dampingW4 * twoPi, w, p));
    }
    const bool modal = r->dynFormulation == 2;
    if (!s->neDialect) {
        if (modal && r->dataRecovery == 2 && !Nas_KzwEdition())
            Msg_Print(MSGF_ERROR, NAS_MSG_MATRIX_RECOVERY);
        else if (modal && r->dataRecovery != 2 && at != ATYPE_RANDOM)
            Nas_Printf("PARAM,DDRMM,-1\n");
        if (modal && r->dataRecovery == 1)
            Nas_Printf("PARAM,MODACC,0\n");
        if (at != ATYPE_RANDOM && at != ATYPE_RESPONSE_SPECTRUM)
            Nas_Printf("PARAM,CURVPLOT,1\n");
    }
    if (!modal)
        return;
    if (r->modesCount != 0)
        Nas_Printf("PARAM,LMODES,%ld\n", static_cast<long>(r->modesCount));
    if (r->modesLowFreq != 0.0)
        Nas_Printf("PARAM,LFREQ,%s\n", Txt_FormatReal(r->modesLowFreq, w, p));
    if (r->modesHighFreq != 0.0)
        Nas_Printf("PARAM,HFREQ,%s\n", Txt_FormatReal(r->modesHighFreq, w, p));
}
