// What the three neutral-file links share inside this folder: the installed hooks, the rebuild
// question, the choice of the neutral file and the end-of-command error box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/links/links.h"

const LinkHooks& Link_Hooks();

// Question 15014 when the model failed its last rebuild; false when the user declines.
bool Link_AskTranslate();
// With run: the model's path with ".neu" (an existing file only after question 15030), or for a
// model without a name a new temporary file "<prefix>XXXXXX.neu"; otherwise, and after No, the
// file dialog "*.NEU" with the title 20741 and the suffix string. *fromDialog tells which. Either
// way the path ends in ".neu" in place of everything from the first dot of the file's name, the
// name the neutral writer gives a link's file; a chosen file so renamed is asked about when it
// exists and named ("Opening File"). False on Cancel. path holds FILE_MAX_PATH bytes.
bool Link_ChooseNeutralPath(bool run, const char* prefix, int32_t suffixId, char* path, bool* fromDialog);
// The neutral path without its extension, made absolute, and that stem with ext.
bool Link_StemAndResults(const char* neutralPath, const char* ext, char* stem, char* results);
// Runs argv through the shared solver start and waits; a run that exits with 0 and leaves the
// results file fills the job record (deck path the stem) and posts the completion.
void Link_RunAndWait(std::vector<std::string> argv, const char* title, const char* stem, const char* results,
                     int32_t runKind);
// Message 10088 when the message window's error flag is set.
void Link_ReportErrors();
// Forgets the CAEFEM run in progress (Link_Reset).
void Caefem_ForgetRun();
