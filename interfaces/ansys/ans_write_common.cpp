// Shared pieces of the ANSYS card writers: the working record's pointer and defaults, the hooks the
// shell installs, the entity comment line, the DOF labels, the solve pair and the deck head.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/msg/message_strings.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "interfaces/deck/deck_text.h"
#include "interfaces/ansys/ans_write_internal.h"
#include "interfaces/ansys/ansys_writer.h"

// Ans_WriteSolve and Ans_WriteHeader accept null here; Ans_LeavePrep7 and the constraint and
// contact writers do not, so the pointer has to be set before they run.
AnsysWriterState* AnsysActiveWriter = nullptr;

namespace {

constexpr double PI = 3.14159265358979323846;

// This state outlives a single deck: the hooks stay until they are replaced or AnsysWriter_Reset
// runs.
struct AnsWriterModule {
    AnsWriterHooks hooks{};
    int64_t linesLineAt = -1;  // where the comment block's "Lines" line stands, -1: none
};
AnsWriterModule g_ansWriter;

}  // namespace

// The whole set is replaced, so a hook left empty in the argument also removes the one installed
// before.
void Ans_InstallWriterHooks(const AnsWriterHooks& hooks) { g_ansWriter.hooks = hooks; }

// The hooks go too, so a caller that still needs them has to install them again afterwards.
void AnsysWriter_Reset()
{
    g_ansWriter = AnsWriterModule{};
    AnsysActiveWriter = nullptr;
    Ans_ClearElementTables();
    Ans_ClearPrePassTables();
    Ans_ClearTransientTables();
    Ans_SetStepDialogs(true);
    Ans_ClearNodeMarks(false);
}

const AnsWriterHooks& Ans_WriterHooks() { return g_ansWriter.hooks; }

bool Ans_SkipComments() { return g_ansWriter.hooks.skipComments && g_ansWriter.hooks.skipComments(); }

// A size between 0 and 1 gets 8 digits and the rest 7: 0.25 gives 8, while 2.5 and exactly 0 give
// 7. The sign plays no part.
int32_t Ans_RealDigits(double v)
{
    const double size = std::fabs(v);
    return size > 0.0 && size < 1.0 ? 8 : 7;
}

// Ans_WriteContactPairs puts five of these results into one OutFile_Printf call, so a returned
// text has to survive the four calls after it.
const char* Ans_Real(double v) { return Txt_FormatReal(v, 12, Ans_RealDigits(v)); }

// The record is cleared byte by byte, so it must stay plain data without members that need a
// constructor. The clearing comes first because the nonzero defaults are set over it.
void Ans_InitWriterState(AnsysWriterState* s, uint8_t restricted, int32_t analysisType, int32_t activeConstraintSet)
{
    std::memset(s, 0, sizeof *s);
    s->continueFlag = 1;
    s->restrictedForm = restricted;
    s->analysisType = analysisType;
    s->masterDofEnabled = 1;
    s->excludeRotationalDof = 1;
    s->masterDofSet = activeConstraintSet;
    s->rigidFirstUse = 1;
    s->psdDisplacement = 1;
    s->psdDisplacementRelative = 1;
    s->autoSolve = 1;
    s->revision = 5;
    // An analysis type not listed leaves nonlinear, dynamic and heatTransfer at 0.
    switch (analysisType) {
    case ATYPE_NL_STATIC: s->nonlinear = 1; break;
    case ATYPE_TRANSIENT:
    case ATYPE_FREQUENCY:
    case ATYPE_RANDOM:
    case ATYPE_BUCKLING: s->dynamic = 1; break;
    case ATYPE_NL_TRANSIENT:
        s->nonlinear = 1;
        s->dynamic = 1;
        break;
    case ATYPE_SS_HEAT:
    case ATYPE_TRANSIENT_HEAT: s->heatTransfer = 1; break;
    default: break;
    }
    s->maxCsysId = 999999;
    s->maxElementTypes = 999999;
}

// To be called again whenever revision changes, since Ans_InitWriterState sets the limits of
// revision 5. NewType in the contact writer refuses a type number above maxElementTypes.
void Ans_SetRevisionLimits(AnsysWriterState* s)
{
    s->maxCsysId = s->revision == 4 ? 40 : 999999;
    s->maxElementTypes = s->revision == 4 ? 20 : 999999;
}

void Ans_WriteEntityComment(int32_t entityType, int32_t id, char* title)
{
    // An empty title is filled in the caller's own buffer, which therefore needs room for 26
    // bytes. This comes before the test for skipped comments, so the caller gets the text even
    // when no line is written.
    if (title != nullptr && title[0] == '\0') {
        Msg_LoadString(MSG_UNTITLED, title, 26);
    }
    if (Ans_SkipComments()) return;
    // The cleaning works on a copy, so the caller's title keeps its characters.
    char clean[27];
    Txt_CopyBounded(clean, title != nullptr ? title : "", sizeof clean);
    Deck_CleanText(clean);
    OutFile_Printf("/COM %s %s %ld : %s\n", Shell_Caption(), Shell_EntityTypeName(entityType), static_cast<long>(id),
                   clean);
}

// The index counts from 0, so callers holding freedoms numbered from 1 subtract one. Outside 0 to
// 5 the text becomes empty; the buffer needs at least 5 bytes for "ROTX".
void Ans_DofLabel(int32_t index, char* text)
{
    static const char* const LABELS[] = {"UX", "UY", "UZ", "ROTX", "ROTY", "ROTZ"};
    if (index >= 0 && index < 6) std::strcpy(text, LABELS[index]);
    else text[0] = '\0';
}

// Fills in the count that Ans_WriteHeader left as 0, so it belongs after the deck's last line,
// while the file is still open.
void Ans_WriteLineCount()
{
    const int64_t at = g_ansWriter.linesLineAt;
    // The position is dropped before any early return, so a second call cannot write into the file
    // again.
    g_ansWriter.linesLineAt = -1;
    const int64_t lines = OutFile_LinesWritten();
    // Ten digits are the most the field holds; a longer number would run over the line that
    // follows.
    if (at < 0 || lines < 1 || lines > 9999999999LL) return;
    if (!OutFile_FlushOk()) return;  // a failed file keeps its failure and its reason
    OutFile_Seek(at);
    OutFile_Printf("%s%-10lld\n", ANS_LINES_TEXT, static_cast<long long>(lines));
    OutFile_Seek(-1);
}

void Ans_WriteSolve()
{
    // The solver choice has to stand before SOLVE to act on it.
    if (AnsysActiveWriter != nullptr && AnsysActiveWriter->iterativeSolver) OutFile_Printf("EQSLV,ITER,1\n");
    OutFile_Printf("SOLVE\n");
}

void Ans_WriteHeader()
{
    AnsysWriterState* s = AnsysActiveWriter;
    // Cleared even when comments are skipped, or Ans_WriteLineCount could write at a position left
    // from an earlier deck.
    g_ansWriter.linesLineAt = -1;
    if (!Ans_SkipComments()) {
        char stars[76];
        std::memset(stars, '*', 75);
        stars[75] = '\0';
        OutFile_Printf("/COM %s\n", stars);
        OutFile_Printf("/COM   Written by : %s\n", Shell_Caption());
        OutFile_Printf("/COM   Version    : %4.2lf\n", 7.1);
        {
            // A comment line keeps to 80 columns: a longer path gives its end, with the file name.
            char model[80];
            OutFile_Printf("/COM   From Model : %s\n",
                           Txt_CopyTail(model, Model_FileName() != nullptr ? Model_FileName() : "", 60));
        }
        const time_t now = g_ansWriter.hooks.clock ? g_ansWriter.hooks.clock() : std::time(nullptr);
        struct tm local;
        // The text of asctime_r ends in a newline and the format below adds none, so the preset
        // newline closes the line when the time cannot be converted.
        char date[64] = "\n";
        if (localtime_r(&now, &local) != nullptr) asctime_r(&local, date);
        OutFile_Printf("/COM   Date       : %s", date);
        // The count of the deck's lines is known only once it is written: the line is written again
        // in place then, its width kept. A file that cannot be returned to (a FIFO) gets "-" there,
        // a count the reader does not hold the deck to, in a line of the same width.
        if (OutFile_Seekable()) {
            // The position is taken before the line is written, because the rewrite starts at the
            // line's first character.
            g_ansWriter.linesLineAt = OutFile_Tell();
            OutFile_Printf("%s%-10ld\n", ANS_LINES_TEXT, 0L);
        } else {
            OutFile_Printf("%s%-10s\n", ANS_LINES_TEXT, "-");
        }
        OutFile_Printf("/COM %s\n", stars);
        OutFile_Printf("/COM\n");
    }
    if (g_ansWriter.hooks.writeModelNotes)
        g_ansWriter.hooks.writeModelNotes([](const char* line) {
            char clean[ANS_TITLE_SIZE];
            Txt_CopyBounded(clean, line, sizeof clean);
            Deck_CleanText(clean);
            OutFile_Printf("%s\n", clean);
        });
    if (s != nullptr && s->title[0] != '\0') {
        char title[ANS_TITLE_SIZE];
        Txt_CopyBounded(title, s->title, sizeof title);
        Deck_CleanText(title);
        OutFile_Printf("/TITLE,%s\n", title);
    }
    double angles[3];
    if (g_ansWriter.hooks.firstViewAngles && g_ansWriter.hooks.firstViewAngles(angles)) {
        double r[3][3];
        Vec_RotationFromAngles(angles[0], angles[1], angles[2], r);
        // The view direction is the third column of the rotation matrix.
        OutFile_Printf("/VIEW,1,%s,%s,%s\n", Ans_Real(r[0][2]), Ans_Real(r[1][2]), Ans_Real(r[2][2]));
        // The angle is brought into 0 to 360 and then turned back by 90. With r[1][0] = 0 and
        // r[1][1] = 1, atan2 gives 90 and the result is 0; with r[1][1] = -1 it gives -90, then
        // 270, and the result is 180.
        double a = std::atan2(r[1][1], r[1][0]) * 180.0 / PI;
        if (a < 0) a += 360.0;
        a -= 90.0;
        OutFile_Printf("/ANGLE,1,%s\n", Ans_Real(a));
        OutFile_Printf("/ZOOM,,OFF\n");
    }
}

// Points that cannot be read are left out, so the result may be shorter than the function's ID
// list; a function of 0 or below gives an empty list.
std::vector<FunctionPointRecord> Ans_FunctionPoints(int32_t function)
{
    std::vector<FunctionPointRecord> out;
    if (function <= 0) return out;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, function)) {
        FunctionPointRecord p;
        int32_t at = id;
        if (Db_Read(at, &p, function)) out.push_back(p);
    }
    return out;
}

// The cleared flag makes a second call write nothing. It also tells WriteEquations that, except in
// revision 4, constraint equations can no longer be written.
void Ans_LeavePrep7()
{
    AnsysWriterState* s = AnsysActiveWriter;
    if (!s->inPrep7) return;
    OutFile_Printf("FINISH\n");
    OutFile_Printf("/SOLU\n");
    s->inPrep7 = 0;
}
