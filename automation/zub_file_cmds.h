// The File family of script functions: save and replace the model, read and write neutral files
// and analysis decks, run program files, scripts and outside programs, save pictures of the active
// view and change two library settings. Owns only the hooks the shell installs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Services of the shell the family needs; a hook left empty makes its function answer 0.
struct ZubFileHooks {
    bool (*closeModel)(bool exit);  // false when the user cancelled
    bool (*initNewModel)();         // application initialisation for a new, unnamed model
    // which 0: the command library ("CommandLib"), 1: the default material library ("MatlDefLib").
    bool (*writeLibrarySetting)(int32_t which, const char* path);
};
void Zub_SetFileHooks(const ZubFileHooks& hooks);

// Installs the family's handlers in the signature table.
void Zub_InstallFile();

// The NASTRAN program code of a script's dialect code, -1 for an unknown code.
int32_t Zub_NastranDialect(int32_t code);
// A command line split into arguments at blanks; double quotes group blanks into one argument and
// are dropped. False when a quote is left open.
bool Zub_SplitCommandLine(const char* line, std::vector<std::string>* out);
