// Listing sessions: destinations, page counting and breaks, the page-full callback.
#include "core/msg/listing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/deck_output.h"

namespace {

constexpr int32_t MSG_PAGE_TOO_SHORT = 10203;

struct ListingState {
    ListingSettings settings{};
    int32_t destination = LIST_TO_WINDOW;
    char fileName[260] = {};
    bool active = false;
    bool fileOpen = false;
    bool replaceFile = false;  // the next listing to the file replaces it instead of adding to it
    bool printing = false;
    bool printerFailed = false;
    ListPrinterHooks printer{};
    bool hasPrinter = false;
    ListAbortHook checkAbort = nullptr;
    ListAbortHook pollAbort = nullptr;
};
ListingState s_list;

}  // namespace

ListingSettings& List_Settings() { return s_list.settings; }

int32_t List_Destination() { return s_list.destination; }

void List_SetDestination(int32_t destination) { s_list.destination = destination; }

const char* List_FileName() { return s_list.fileName; }

void List_SetFileName(const char* path)
{
    std::snprintf(s_list.fileName, sizeof s_list.fileName, "%s", path != nullptr ? path : "");
    s_list.replaceFile = false;
}

void List_StartFileEmpty() { s_list.replaceFile = true; }

bool List_Active() { return s_list.active; }

bool List_Begin(ListPageCallback callback, int32_t lines, int32_t first, int32_t second)
{
    ListingSettings& ls = s_list.settings;
    ls.linesPerPage = ls.pageLength > 0 ? ls.pageLength : LIST_NO_PAGE_BREAKS;
    ls.pageLineCounter = 0;
    if (s_list.destination & LIST_TO_FILE) {
        if (!OutFile_Open(s_list.fileName, !s_list.replaceFile)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, s_list.fileName, OutFile_ErrorText());
            return false;
        }
        s_list.fileOpen = true;
    }
    if (s_list.destination & LIST_TO_PRINTER) {
        bool started;
        if (s_list.hasPrinter && s_list.printer.beginJob != nullptr) {
            started = s_list.printer.beginJob();
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_PRINTER);
            started = false;
        }
        if (!started) {
            List_End();
            return false;
        }
        s_list.printing = true;
    }
    s_list.active = true;
    if (!List_PageCheck(callback, lines, first, second)) {
        List_End();
        return false;
    }
    return true;
}

bool List_PageCheck(ListPageCallback callback, int32_t lines, int32_t first, int32_t second)
{
    ListingSettings& ls = s_list.settings;
    bool keep = true;
    if (lines < 0) {
        lines = -lines;
        keep = false;
    }
    if (lines >= ls.linesPerPage) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PAGE_TOO_SHORT, lines + 1);
        return false;
    }
    ls.pageCallback = callback;
    ls.callbackFirst = first;
    ls.callbackSecond = second;
    if (keep && callback != nullptr) {
        if (ls.linesPerPage - ls.pageLineCounter > lines) {
            callback(first, second);
        } else {
            // Empty lines to the end of the page; the last one starts the next page, whose
            // heading the page break prints before the block.
            for (int32_t i = ls.pageLineCounter; i <= ls.linesPerPage; ++i) Msg_PrintText(MSGF_NEWLINE, 0, "");
        }
    }
    return true;
}

void List_End()
{
    const bool wasActive = s_list.active;
    List_PageCheck(nullptr, 0, 0, 0);
    if (wasActive) Msg_PrintText(MSGF_NEWLINE, 0, "");
    ListingSettings& ls = s_list.settings;
    ls.abortFlag = false;
    ls.inCallback = false;
    s_list.active = false;
    // A listing that cannot be written whole (a full disk) is taken off the file's end again by the
    // output's close, which notes the failure for the command's report.
    // The file replaced by a listing written whole is added to by the next ones; one that failed
    // left the old file, which the next listing replaces again.
    if (s_list.fileOpen && OutFile_Close() == 0) s_list.replaceFile = false;
    s_list.fileOpen = false;
    if (s_list.printing && s_list.hasPrinter && s_list.printer.endJob != nullptr)
        s_list.printer.endJob(wasActive && !s_list.printerFailed);
    s_list.printing = false;
    s_list.printerFailed = false;
}

bool List_CheckAbort()
{
    // A Cancel already handled (while the printer pumped messages) has set the abort flag.
    if (s_list.active && s_list.settings.abortFlag) return true;
    return s_list.checkAbort != nullptr && s_list.checkAbort();
}

bool List_PollAbort() { return s_list.pollAbort != nullptr && s_list.pollAbort(); }

void List_SetPrinterHooks(const ListPrinterHooks* hooks)
{
    s_list.hasPrinter = hooks != nullptr;
    s_list.printer = hooks != nullptr ? *hooks : ListPrinterHooks{};
}

void List_SetAbortHooks(ListAbortHook checkAbort, ListAbortHook pollAbort)
{
    s_list.checkAbort = checkAbort;
    s_list.pollAbort = pollAbort;
}

bool List_BeforeStoredLine(bool newLine)
{
    if (!s_list.active) return true;
    ListingSettings& ls = s_list.settings;
    if (newLine && !ls.inCallback && ls.pageLineCounter >= ls.linesPerPage) {
        if (s_list.printing && !s_list.printerFailed && s_list.printer.startPage != nullptr) {
            // A page the printer refuses ends the printed copy (reported once); the other
            // destinations go on, and a writer polling the abort flag stops.
            if (!s_list.printer.startPage()) {
                s_list.printerFailed = true;
                ls.abortFlag = true;
                ls.pageLineCounter = 0;
            }
        } else {
            ls.pageLineCounter = 0;
        }
        if (ls.pageCallback != nullptr) {
            ls.inCallback = true;
            ls.pageCallback(ls.callbackFirst, ls.callbackSecond);
            ls.inCallback = false;
        }
    }
    if (newLine) ls.pageLineCounter++;
    return (s_list.destination & LIST_TO_WINDOW) != 0;
}

void List_AfterStoredLine(int32_t flags, bool newLine, const char* text)
{
    if (!s_list.active) return;
    if (s_list.printing && !s_list.printerFailed && s_list.printer.printLine != nullptr)
        s_list.printer.printLine(flags, newLine, text);
    if (s_list.fileOpen) {
        if (newLine) OutFile_Printf("\n");
        OutFile_Printf("%s", text);
    }
}

void List_Reset()
{
    if (s_list.fileOpen) OutFile_Close();
    ListPrinterHooks printer = s_list.printer;
    bool hasPrinter = s_list.hasPrinter;
    ListAbortHook check = s_list.checkAbort, poll = s_list.pollAbort;
    s_list = ListingState{};
    s_list.printer = printer;
    s_list.hasPrinter = hasPrinter;
    s_list.checkAbort = check;
    s_list.pollAbort = poll;
}
