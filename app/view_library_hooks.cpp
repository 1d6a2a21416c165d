// View library access.
#include "app/view_library_hooks.h"

#include <cstdio>

#include "app/library.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/view_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"
#include "views/view_quick_options.h"
#include "views/view_settings.h"
#include "views/view_windows.h"

namespace {

// Library entries keep every digit a double needs, so an entry read back is the view saved.
constexpr int32_t VIEW_LIBRARY_DIGITS = 17;
constexpr int32_t BLOCK_VIEWS = 409;

bool ReadViewBlock(void* record, void*, int32_t*)
{
    NeutralReadContext c{};
    c.running = 1;
    c.readAnalysis = 1;
    c.library = 1;
    c.fileVersion = LIB_VERSION;
    NeutralReadContext* previous = Neu_ReadState();
    Neu_SetReadState(&c);
    Neu_StartReading(nullptr);
    int32_t block = 0;
    bool ok = Neu_ReadBlockStart(&block, false) && block == BLOCK_VIEWS;
    if (ok) {
        Neu_NextLine();
        // The entry's layers go to the view shown in the front window, which the entry replaces.
        const int32_t front = View_WindowCount() > 0 ? View_IdOfSlot(0) : 0;
        ok = Neu_ReadViews(static_cast<ViewRecord*>(record), front);
    }
    Neu_SetReadState(previous);
    if (!ok) {
        char expected[LIB_HEADER_SIZE];
        Lib_FormatHeader(expected, sizeof expected, LIB_KIND_VIEW, LIB_VERSION);
        const char* name = Lib_PreferenceName(LIB_KIND_VIEW);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, name != nullptr ? name : "", expected);
    }
    return ok;
}

void DescribeView(const void* record, int32_t* subType, char* title, int32_t titleSize)
{
    const ViewRecord* v = static_cast<const ViewRecord*>(record);
    *subType = v->display_style;
    std::snprintf(title, static_cast<size_t>(titleSize), "%.*s", 25, v->title);
}

bool WriteViewBlock(const void* record, const void*, int32_t)
{
    NeutralWriteContext c{};
    c.writeAnalysis = 1;
    c.targetVersion = LIB_VERSION;
    c.digits = VIEW_LIBRARY_DIGITS;
    c.fieldWidth = VIEW_LIBRARY_DIGITS + 7;
    NeutralWriteContext* previous = Neu_WriteState();
    Neu_SetWriteState(&c);
    Neu_WriteViews(static_cast<const ViewRecord*>(record), 0);
    Neu_FlushText();
    Neu_SetWriteState(previous);
    return true;
}

bool ReadLibraryView(HWND owner, ViewRecord* out)
{
    int32_t value = 0;
    return Lib_ReadEntry(owner, LIB_KIND_VIEW, out, nullptr, &value, -1);
}

bool WriteLibraryView(const ViewRecord* view) { return Lib_WriteEntry(LIB_KIND_VIEW, view, nullptr, 0); }

}  // namespace

void App_InstallViewLibraryHooks()
{
    static const LibBlockFunctions blocks{ReadViewBlock, DescribeView, WriteViewBlock};
    Lib_SetBlockFunctions(LIB_KIND_VIEW, &blocks);
    static const ViewLibraryHooks hooks{ReadLibraryView, WriteLibraryView};
    View_SetLibraryHooks(&hooks);
    // A new view starts from the preference's default entry of the view library (the library the
    // preference names, which the view settings carry as libraryFile).
    View_SetLibraryReader([](const char*, int32_t entry, void* record) {
        int32_t value = 0;
        return Lib_ReadEntry(0, LIB_KIND_VIEW, record, nullptr, &value, entry);
    });
}
