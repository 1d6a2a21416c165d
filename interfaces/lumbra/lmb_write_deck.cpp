// The Lumbra writer's entry: the model checks, the file, and the packets in their fixed order,
// stopping at the first output error.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/db/model_file.h"
#include "core/model_header.h"
#include "core/msg/message_ask.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "interfaces/deck/deck_loads.h"
#include "interfaces/iface_prompts.h"
#include "interfaces/lumbra/lmb_messages.h"
#include "interfaces/lumbra/lumbra_writer.h"
#include "interfaces/nastran/nas_planar.h"
#include "platform/win/win_defs.h"

namespace {

void LmbWriteTitle()
{
    char card[LMB_CARD_COLUMNS * 4];
    std::snprintf(card, sizeof card, "%s %4.2lf %s", Shell_Caption(), 7.1,
                  Model_FileName() != nullptr ? Model_FileName() : "");
    card[LMB_CARD_COLUMNS] = '\0';  // a long model path is cut at the card's last column
    Lmb_WritePacketHeader(LMB_PACKET_TITLE, 0, 0, 1, 0, 0, 0, 0, 0);
    OutFile_Printf("%s\n", card);
}

}  // namespace

bool Lmb_WriteFile(const char* path, bool append)
{
    if (!OutFile_Open(path, append)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    void (*const steps[])() = {LmbWriteTitle,     Lmb_WriteSummary,   Lmb_WriteNodes,
                               Lmb_WriteElements, Lmb_WriteMaterials, Lmb_WriteProperties,
                               Lmb_WriteFrames,   Lmb_WriteLoads,     Lmb_WriteConstraints};
    for (auto step : steps) {
        if (OutFile_Error() != 0) break;
        step();
    }
    // The file has no packet for body loads, constraint equations or material tables.
    Deck_NameUnwrittenBodyLoads(0);
    Deck_NameUnwrittenEquations(0);
    Deck_NameUnwrittenMaterialTables();
    Deck_NameOrientationVectorsAs("points");  // the element packet orients by a point
    Deck_NameUnwrittenMaterialValues({100});  // no field in the format
    // The end packet has no data card, and its count says so.
    if (OutFile_Error() == 0) Lmb_WritePacketHeader(LMB_PACKET_END, 0, 0, 0, 0, 0, 0, 0, 0);
    bool complete = true;
    if (OutFile_Error() != 0) {
        complete = false;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
    }
    if (OutFile_Close() != 0) {
        if (complete) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_WRITE_ERROR, path, Txt_SystemErrorText());
        complete = false;
    }
    return complete;
}

int32_t Lmb_WriteDeck(int32_t /*analysisType*/, uint8_t* modelChanged)
{
    const MsgWorkScope work;  // the command keeps its own error flag
    const ModelHeader* h = Db_Header();
    bool go = !(h != nullptr && h->notRebuilt && Msg_Ask(MB_YESNO, MSG_ASK_NOT_REBUILT) != 1);
    if (go) {
        bool flipped = false;
        go = Nas_CheckPlanarModel(Shell_MainWindow(), &flipped, true, true, false, false, 2, 2, false);
        if (flipped && modelChanged != nullptr) *modelChanged = 1;
    }
    char path[FILE_MAX_PATH] = "";
    bool append = false;
    go = go && IfacePrompt_ChooseFile(Shell_MainWindow(), path, "*.lbn", STR_WRITE_MODEL_TO, LMB_STR_TITLE,
                                      LMB_STR_FILTER, IFACE_FILE_WRITE | IFACE_FILE_APPEND, nullptr, &append);
    bool complete = false;
    if (go) complete = Lmb_WriteFile(path, append);
    if (go && Msg_ErrorOccurred()) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ERRORS_OCCURRED);
    return complete ? 1 : 0;
}
