// The driver of every dialect (the fixed context, the output file); the 6.0 header block, the
// blocks in the order modconv_60 writes them, and the blocks whose layouts equal the main
// program's (variables, layers, views, output formats, functions, design optimization, active
// IDs, notes, output sets).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "converters/legacy/neutral/neu_legacy_messages.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

constexpr int32_t LWR_SET = 1;
constexpr int32_t LWR_PATH_CHARS = 4096;
constexpr int32_t LWR_NOTE_BYTES = 1960;
constexpr int32_t LWR_VIEW_BYTES = 1480;

struct LwrState {
    char path[LWR_PATH_CHARS] = "";
};
LwrState g_lwr;

std::string LwrNotes(int32_t set)
{
    std::string text;
    Lneu_Walk(54, set, 1, [&text](int32_t id, const uint8_t* r) {
        const int32_t n = Lneu_Clamp(Lneu_I32(r, 0), LWR_NOTE_BYTES, 54, id);
        text.append(reinterpret_cast<const char*>(r + 4), static_cast<size_t>(n));
    });
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

const char* LwrErrorText(int32_t err)
{
    const char* t = err != 0 ? std::strerror(err) : nullptr;
    return t != nullptr ? t : " ";
}

}  // namespace

void Neu_WriteHeader60()
{
    Lneu_StartBlock(100);
    const DbVersion* v = Db_CurrentVersion();
    char title[45];
    Lneu_Text(Db_Header(), v->offTitle, v->offHigh - v->offTitle - 1, title);
    Neu_WriteString(title);
    Neu_EndLine();
    Neu_WriteReal(Neu_WriteState()->targetVersion);
    Neu_EndLine();
    Lneu_EndBlock();
}

void Neu_WriteVariables60() { Lneu_WriteTableBlock(410, 27, 1, 0); }
void Neu_WriteLayers60() { Lneu_WriteTableBlock(413, 33, 1, 0); }

void Neu_WriteViews60()
{
    // The main program's view writer over the 6.0 record, which is the current record's first
    // 1480 bytes; the view's layer list is the ID list of its own set.
    Lneu_StartBlock(409);
    const int32_t n = Lneu_Walk(22, LWR_SET, 1, [](int32_t id, const uint8_t* r) {
        ViewRecord view{};
        std::memcpy(&view, r, LWR_VIEW_BYTES);
        Neu_WriteViewRecord(id, &view, id);
    });
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 22);
}

void Neu_WriteOutputFormats60() { Lneu_WriteTableBlock(411, 31, 1, 31); }

void Neu_WriteFunctions60()
{
    Lneu_StartBlock(420);
    const int32_t n = Lneu_Walk(Lneu_Shape()->functionType, LWR_SET, 1, [](int32_t id, const uint8_t* r) {
        Lneu_WriteLayout(420, r, id);
        Lneu_Walk(Lneu_Shape()->functionType + 1, id, 1,
                  [](int32_t pid, const uint8_t* p) { Lneu_WriteLayout(420002, p, pid); });
        Neu_WriteInt(-1);
        Neu_WriteReal(0.0);
        Neu_WriteReal(0.0);
        Neu_EndLine();
    });
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 35);
}

void Neu_WriteDesignOptimization60()
{
    // Nothing at all, not even the frame, for a model without such records.
    if (Lneu_FirstId(45, LWR_SET, 1) == 0) return;
    Lneu_WriteTableBlock(521, 45, 1, 0);
}

void Neu_WriteActiveIds60()
{
    const DbVersion* v = Db_CurrentVersion();
    const uint8_t* h = Db_Header();
    Lneu_StartBlock(412);
    for (int32_t type : {17, 12, 24, 31}) Neu_WriteInt(Lneu_I32(h, v->offActive + 4 * type));
    Neu_EndLine();
    Lneu_EndBlock();
}

void Neu_WriteModelNotes60()
{
    for (int32_t set : {1, 2}) {
        Lneu_EnterBlock(540);
        std::string text = LwrNotes(set);
        if (!text.empty()) Neu_WriteNotesBlock(set, &text);
    }
}

void Neu_WriteOutputSets60() { Lneu_WriteTableBlock(450, 28, 1, 28); }

void Neu_WriteBlocks60()
{
    Neu_WriteHeader60();
    Neu_WriteCoordSystems60();
    Neu_WriteText60();
    Neu_WriteVariables60();
    Neu_WriteLayers60();
    Neu_WritePoints60();
    Neu_WriteCurves60();
    Neu_WriteSurfaces60();
    Neu_WriteSolids60();
    Neu_WriteMaterials60();
    Neu_WriteProperties60();
    Neu_WriteNodes60();
    Neu_WriteElements60();
    Neu_WriteContactSegments60();
    Neu_WriteGeometryAssociativity60();
    Neu_WriteConstraints60();
    Neu_WriteLoadSets60();
    Neu_WriteGroups60();
    Neu_WriteViews60();
    Neu_WriteOutputFormats60();
    Neu_WriteFunctions60();
    Neu_WriteDesignOptimization60();
    Neu_WriteActiveIds60();
    Neu_WriteModelNotes60();
    Neu_WriteOutputSets60();
    Neu_WriteOutputVectors60();
}

const char* Neu_LastPath() { return g_lwr.path; }

bool Neu_Write(int32_t, int32_t programCode, int32_t*, int32_t, const char* path, int32_t digits)
{
    const DbVersion* v = Db_CurrentVersion();
    if (v == nullptr || path == nullptr) return false;
    double version;
    std::memcpy(&version, Db_Header(), 8);
    const LneuDialect* dialect = Lneu_DialectFor(version);
    if (dialect == nullptr) return false;
    // Digits the formatter cannot honour are the default's, as in the main program.
    if (digits < 2 || digits > 20) digits = 8;
    NeutralWriteContext ctx;
    Lneu_MakeContext(&ctx, dialect->stamp, digits);
    Lneu_ResetClamps();
    ctx.programCode = programCode;
    std::snprintf(g_lwr.path, sizeof g_lwr.path, "%s", path);
    if (std::strlen(path) + 4 >= sizeof g_lwr.path || !File_SetLastExtension(g_lwr.path, ".neu")) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LNEU_MSG_CANNOT_OPEN, path, "the name is too long");
        return false;
    }
    if (!OutFile_Open(g_lwr.path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LNEU_MSG_CANNOT_OPEN, g_lwr.path, OutFile_ErrorText());
        return false;
    }
    NeutralWriteContext* before = Neu_WriteState();
    Neu_FieldsReset();
    Neu_SetWriteState(&ctx);
    dialect->writeBlocks();
    Neu_FlushText();
    const int32_t writeError = OutFile_Error();
    const bool closed = OutFile_Close() == 0;
    Neu_SetWriteState(before);
    bool ok = true;
    if (writeError != 0 || !closed) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, LNEU_MSG_WRITE_ERROR, g_lwr.path, LwrErrorText(errno));
        // A neutral file written in part is never left for the main program to read: the close
        // removed it, and the file that was there (or the device written to) is left alone.
        ok = false;
    }
    if (Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, LNEU_MSG_ERRORS);
    return ok;
}

}  // namespace Legacy
