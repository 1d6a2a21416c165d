// The main program's command line and the hand-over file of -PF.
#include "app/command_line.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_messages.h"
#include "app/crash_save.h"
#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "platform/win/win.h"

namespace {

// Four lines of at most a path each: a larger file is no hand-over file.
constexpr int64_t HANDOVER_MAX = 4 * (APP_MAX_PATH + 2);

void CopyText(char* out, size_t size, const char* text)
{
    if (text == nullptr) text = "";
    const size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

int32_t Number(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

void WorkArea(RECT* r) { Win_GetWorkArea(r); }

// Trims blanks at both ends, in place.
void Trim(char* s)
{
    size_t n = std::strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = '\0';
    size_t lead = std::strspn(s, " \t");
    if (lead > 0) std::memmove(s, s + lead, n - lead + 1);
}

// Reads one line of at most max characters (the rest of a longer line is dropped).
bool ReadLine(std::FILE* f, char* out, int32_t max)
{
    int32_t n = 0;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (n < max) out[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    out[n] = '\0';
    return any;
}

// A quoted line: the first character (the opening quote) becomes a blank, the closing quote and
// the line end are cut, blanks are trimmed.
void Unquote(char* s)
{
    size_t n = std::strlen(s);
    if (n > 0 && s[n - 1] == '\n') s[--n] = '\0';
    if (n > 0 && s[n - 1] == '\r') s[--n] = '\0';
    if (n > 0 && s[n - 1] == '"') s[--n] = '\0';
    if (n > 0) s[0] = ' ';
    Trim(s);
}

const char* const kOptionNames[] = {"P",  "D",  "SAT",  "XMT",       "IGES",  "SCA",   "N",   "PF",  "PP",
                                    "PD", "RC", "HWND", "R",         "NOSPL", "TRANS", "KZW", "NEU", "NEUREAD", "NOMENU",
                                    "SY", "SR", "ML",   "TESTFAULT", "?",     "H",     "HELP"};

bool IsOptionName(const char* word)
{
    for (const char* name : kOptionNames)
        if (strcasecmp(word, name) == 0) return true;
    return false;
}

}  // namespace

bool App_WantsHelp(int32_t argc, const char* const* argv)
{
    for (int32_t i = 1; i < argc; i++) {
        const char* word = argv[i];
        if (word == nullptr || (word[0] != '-' && word[0] != '/')) continue;
        const char* o = word + 1;
        if (strcasecmp(o, "?") == 0 || strcasecmp(o, "H") == 0 || strcasecmp(o, "HELP") == 0 ||
            (word[0] == '-' && strcasecmp(o, "-HELP") == 0))
            return true;
    }
    return false;
}

const char* App_UsageText()
{
    return "usage: tarko [switches] [model]\n"
           "  model               a model file to open (.mod is added to a name without one; a name\n"
           "                      not there yet starts a new model under it, and the run says so), an\n"
           "                      analysis deck or neutral file to read into a new model (.neu, .inp,\n"
           "                      .ans, .cdb, .nas, .dat, .nid, .blk, .bdf), or ? to choose one\n"
           "Switches begin with - or / and are compared without regard to case:\n"
           "  -P file             play a program file once the model is open (.prg is added)\n"
           "  -D file             read DXF geometry into the model\n"
           "  -SAT file           read SAT solid geometry into the model\n"
           "  -XMT file           read transmit-format solid geometry into the model\n"
           "  -IGES file          read IGES geometry into the model\n"
           "  -SCA factor         the scale factor of the geometry read by -D, -SAT, -XMT or -IGES\n"
           "  -N file             read a neutral file into the model\n"
           "  -PP code file       read the results file of the analysis program of this code\n"
           "  -RC n               the analysis's return code: other than 0, ask before reading -PP\n"
           "  -PF file            a hand-over file (model, results code, results file, description\n"
           "                      on four lines), read and then deleted (an empty one is an error\n"
           "                      and is kept)\n"
           "  -PD text            the description handed to the deck writers\n"
           "  -R                  open the model read-only\n"
           "  -NOSPL              start without the splash picture\n"
           "  -TRANS              the translator only: its own caption and menu\n"
           "  -KZW                the KZW edition: its NASTRAN decks, options and solver shell\n"
           "  -NEU                neutral-file mode: the model's .neu beside it is read when newer (or\n"
           "                      when the model is missing) and written when the model is saved;\n"
           "                      one not read is never replaced (the save writes a new name)\n"
           "  -NEUREAD            -NEU, the neutral file read without question or dialog (as a run\n"
           "                      without a display needs)\n"
           "  -NOMENU             start without the main menu\n"
           "  -SY y               place the main window's top edge at y, below it the work area\n"
           "  -SR x [y [w [h]]]   place the main window at x, y with width w and height h\n"
           "  -HWND n             the window that owns the main window\n"
           "  -ML n               the number of lines the messages window keeps\n"
           "  -TESTFAULT [MALLOC|CACHE]  for tests: fault once a run without display is done\n"
           "  -H, -HELP, --help, -?      print this text and end\n"
           "Without a display (TARKO_HEADLESS=1, or no X display) dialogs are answered by the program\n"
           "file of -P; the exit status is 0, 2 after an error, 3 when input ran out.\n";
}

void App_DefaultStartup(StartupRequest* req, CommandLineOptions* opt)
{
    std::memset(req, 0, sizeof *req);
    req->geometryKind = 0;
    req->startupProgram = -1;
    req->resultsFormat = -1;
    std::memset(opt, 0, sizeof *opt);
    opt->x = opt->y = opt->w = opt->h = CW_USEDEFAULT;
}

void App_ClassifyStartFile(const char* name, int32_t* kind)
{
    size_t n = name != nullptr ? std::strlen(name) : 0;
    if (n < 5) return;
    const char* ext = name + n - 4;
    if (strcasecmp(ext, ".NEU") == 0) *kind = 2;
    else if (strcasecmp(ext, ".INP") == 0) *kind = 3;
    else if (strcasecmp(ext, ".ANS") == 0 || strcasecmp(ext, ".CDB") == 0) *kind = 4;
    else if (strcasecmp(ext, ".NAS") == 0 || strcasecmp(ext, ".DAT") == 0 || strcasecmp(ext, ".NID") == 0 ||
             strcasecmp(ext, ".BLK") == 0 || strcasecmp(ext, ".BDF") == 0)
        *kind = 5;
}

bool App_ReadHandOverFile(const char* path, StartupRequest* req, CommandLineOptions* opt)
{
    // A FIFO would hold the open, a device would be read without end (and then deleted): only a
    // regular file is read, and any other is named with the reason.
    if (!File_ConfirmInput(path, false)) return false;
    int64_t size = 0;
    if (File_Size(path, &size) > HANDOVER_MAX) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, "it is larger than any hand-over file");
        return false;
    }
    // An empty one hands nothing over: it is an error, and the file is kept for its maker to see.
    if (File_HoldsOnlyBlanks(path)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_HANDOVER_EMPTY, path);
        return false;
    }
    // Bytes that are no text hand nothing over either: refused at once, and kept.
    if (!Txt_FileIsText(path)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, "Not a text file");
        return false;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char line[APP_MAX_PATH + 2];
    if (ReadLine(f, line, APP_MAX_PATH - 1)) {
        Unquote(line);
        CopyText(req->modelFile, sizeof req->modelFile, line);
    }
    if (ReadLine(f, line, 79)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        req->resultsFormat = Number(line);
    }
    if (ReadLine(f, line, APP_MAX_PATH - 1)) {
        Unquote(line);
        CopyText(req->resultsFile, sizeof req->resultsFile, line);
    }
    if (ReadLine(f, line, APP_MAX_PATH - 1)) {
        Unquote(line);
        CopyText(opt->description, sizeof opt->description, line);
    }
    std::fclose(f);
    File_Delete(path);
    return true;
}

void App_ParseCommandLine(int32_t argc, const char* const* argv, StartupRequest* req, CommandLineOptions* opt)
{
    for (int32_t i = 1; i < argc; i++) {
        const char* word = argv[i];
        if (word == nullptr) continue;
        // "/" also opens every absolute path: such a word is an option only when it names one.
        if (word[0] != '-' && !(word[0] == '/' && IsOptionName(word + 1))) {
            CopyText(req->modelFile, sizeof req->modelFile, word);
            req->modelWordGiven = true;
            continue;
        }
        const char* o = word + 1;
        const bool more = i + 1 < argc;
        auto is = [o](const char* name) { return strcasecmp(o, name) == 0; };
        if (is("P")) {
            if (more) CopyText(req->programFile, sizeof req->programFile, argv[++i]);
        } else if (is("D") || is("SAT") || is("XMT") || is("IGES")) {
            // The kind counts even when the file is missing.
            req->geometryKind = is("D") ? 0 : is("SAT") ? 1 : is("XMT") ? 2 : 3;
            if (more) CopyText(req->geometryFile, sizeof req->geometryFile, argv[++i]);
        } else if (is("SCA")) {
            if (more) CopyText(req->scaleText, sizeof req->scaleText, argv[++i]);
        } else if (is("N")) {
            if (more) CopyText(req->neutralFile, sizeof req->neutralFile, argv[++i]);
        } else if (is("PF")) {
            // A model the hand-over file names may be new: the program that hands over makes it.
            if (more && App_ReadHandOverFile(argv[++i], req, opt)) req->modelWordGiven = false;
        } else if (is("PP")) {
            if (more) req->resultsFormat = Number(argv[++i]);
            if (i + 1 < argc) CopyText(req->resultsFile, sizeof req->resultsFile, argv[++i]);
        } else if (is("PD")) {
            if (more) CopyText(opt->description, sizeof opt->description, argv[++i]);
        } else if (is("RC")) {
            if (more) req->returnCode = Number(argv[++i]);
        } else if (is("HWND")) {
            if (more) opt->ownerWindow = Number(argv[++i]);
        } else if (is("R")) {
            opt->readOnly = true;
        } else if (is("NOSPL")) {
            opt->noSplash = true;
        } else if (is("TRANS")) {
            opt->translatorOnly = true;
        } else if (is("KZW")) {
            opt->kzwEdition = true;
        } else if (is("NEU")) {
            opt->neutralMode = true;
        } else if (is("NEUREAD")) {
            opt->neutralMode = true;
            opt->neutralReadUnasked = true;
        } else if (is("NOMENU")) {
            opt->noMenu = true;
        } else if (is("SY")) {
            if (more) {
                RECT wa;
                WorkArea(&wa);
                opt->y = Number(argv[++i]);
                opt->x = wa.left;
                opt->w = wa.right - wa.left;
                opt->h = wa.bottom - opt->y;
                opt->placed = true;
                opt->placeY = true;
            }
        } else if (is("SR")) {
            // The next four words, as far as there are any, whatever they hold.
            RECT wa;
            WorkArea(&wa);
            int32_t n = 0;
            while (n < 4 && i + 1 < argc) {
                int32_t v = Number(argv[++i]);
                if (n == 0) {
                    opt->x = v;
                    opt->y = wa.top;
                    opt->w = wa.right - wa.left;
                    opt->h = wa.bottom - wa.top;
                    opt->placed = true;
                } else if (n == 1) {
                    opt->y = v;
                } else if (n == 2) {
                    opt->w = v;
                } else {
                    opt->h = v;
                }
                n++;
            }
            opt->srCount = n;
        } else if (is("ML")) {
            if (more) opt->messageLines = Number(argv[++i]);
        } else if (is("TESTFAULT")) {
            // An optional place: MALLOC (inside an allocation) or CACHE (in the cache's write-back).
            opt->testFault = APP_TESTFAULT_CODE;
            if (more && strcasecmp(argv[i + 1], "MALLOC") == 0) opt->testFault = APP_TESTFAULT_MALLOC;
            else if (more && strcasecmp(argv[i + 1], "CACHE") == 0) opt->testFault = APP_TESTFAULT_CACHE;
            if (opt->testFault != APP_TESTFAULT_CODE) i++;
        }
    }
}
