// The main program's command line: options, the model word and the hand-over file of -PF, read
// into the StartupRequest that instance start-up hands to App_Init, and the mode flags of the run.
// Owns nothing but what it fills in the caller's records.
#pragma once
#include <cstdint>

#include "core/msg/app_services.h"

// What the command line asks start-up to do at its end.
struct StartupRequest {
    char neutralFile[APP_MAX_PATH];   // -N, or the neutral file of a converted older model
    char geometryFile[APP_MAX_PATH];  // -D, -SAT, -XMT, -IGES
    int32_t geometryKind;             // 0 DXF, 1 ACIS SAT, 2 Parasolid transmit, 3 IGES
    char scaleText[20];               // -SCA, at most 19 characters
    char programFile[APP_MAX_PATH];   // -P
    char modelFile[APP_MAX_PATH];     // the word that is no option, -PF line 1
    bool modelWordGiven;              // modelFile came from a word of the command line, not -PF
    char resultsFile[APP_MAX_PATH];   // -PP, -PF line 3
    char startupFile[APP_MAX_PATH];   // a model word that names an analysis deck or neutral file
    int32_t startupProgram;           // AnalysisProgramCode of startupFile, -1 none
    int32_t resultsFormat;            // AnalysisProgramCode of resultsFile, -1 none
    int32_t returnCode;               // -RC
    bool neutralConverted;            // neutralFile is a whole older model the command line named
};

// Everything else the command line sets for the run.
struct CommandLineOptions {
    bool readOnly;                   // -R
    bool noSplash;                   // -NOSPL
    bool translatorOnly;             // -TRANS
    bool kzwEdition;                 // -KZW: the program runs as the KZW edition
    bool neutralMode;                // -NEU (or -NEUREAD)
    bool neutralReadUnasked;         // -NEUREAD: a newer or lone neutral file is read without question or dialog
    bool noMenu;                     // -NOMENU
    bool placed;                     // -SY or -SR: shown normally, not maximised
    bool placeY;                     // -SY given (top edge y, the rest from the work area)
    int32_t x, y, w, h;              // the window's placement; CW_USEDEFAULT where not given
    int32_t srCount;                 // how many of x, y, w, h -SR gave
    int32_t ownerWindow;             // -HWND, 0 none
    int32_t messageLines;            // -ML, 0 none
    char description[APP_MAX_PATH];  // -PD, or -PF line 4
    int32_t testFault;  // -TESTFAULT [MALLOC|CACHE]: fault there once a headless run's input is done (APP_TESTFAULT_*)
};

// Start values: every text empty, kinds and codes as documented above, window placement default.
void App_DefaultStartup(StartupRequest* req, CommandLineOptions* opt);
// Walks argv from its second word. Options begin with "-" or "/", compared without regard to
// case; a word that begins with "/" and names no option is a path. Any other word is the model
// file (the last one counts). Missing option arguments leave
// their fields as they were; unknown options are ignored. Words too long for a path are cut.
void App_ParseCommandLine(int32_t argc, const char* const* argv, StartupRequest* req, CommandLineOptions* opt);
// True when a word of argv asks for the switches (-?, /?, -H, -HELP, --help, in any case): the
// program then prints App_UsageText() and ends, with no window and no model.
bool App_WantsHelp(int32_t argc, const char* const* argv);
// The switches the parser knows, one line each, and what the model word may name.
const char* App_UsageText();
// Reads the four-line hand-over file of -PF into req and opt, then deletes it. False, after a
// message naming the file and why, when it is missing or no regular file or cannot be opened (the
// request is then left as it was).
bool App_ReadHandOverFile(const char* path, StartupRequest* req, CommandLineOptions* opt);
// The kind of a start-up file from its last four characters (names of at least five): ".NEU" 2,
// ".INP" 3, ".ANS" and ".CDB" 4, ".NAS", ".DAT", ".NID", ".BLK", ".BDF" 5; else kind unchanged.
void App_ClassifyStartFile(const char* name, int32_t* kind);
