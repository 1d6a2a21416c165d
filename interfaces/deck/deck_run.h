// Starting a solver on a finished deck, shared by the deck writers: which programs may be started,
// the splitting of free-text options into argument words, and the run itself with its job record.
// The solver is always started from an argument vector, never through a shell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// True for an absolute path (below the path limit) to a regular file the user may execute. A
// relative name would be looked up in whatever folder the program happens to run in.
bool Deck_ProgramUsable(const char* path);

// Splits free-text options into words: blanks and tabs separate words, a pair of double quotes
// groups blanks into one word (the quotes themselves are dropped), an unclosed quote runs to the
// end. False, with words untouched, when the text holds a control character.
bool Deck_SplitWords(const char* text, std::vector<std::string>* words);

struct DeckSolverRun {
    std::vector<std::string> argv;           // argv[0] the program (checked with Deck_ProgramUsable)
    const char* title;                       // console title
    const char* deckPath;                    // names the job in the record
    const char* resultsPath;                 // the file the run must leave; removed before the run
    int32_t runKind;                         // completion code of the job record
    int32_t okExitCodes;                     // bit n set: exit code n counts as success (n < 31)
    void (*postAnalysisExit)(int32_t code);  // posts "ANALYSIS_EXIT_CODE"; none: nothing posted
};

// Runs the program and waits. The program started is written to the message window; an exit code
// outside okExitCodes or a missing results file is reported in the error colour. On success the
// pending job record names deck and results (absolute) and the completion message is posted.
// False when no usable results came back.
bool Deck_RunSolver(const DeckSolverRun& run);

// Starts the program of argv (checked with Deck_ProgramUsable; 10818 when it is not usable) and
// returns at once, for solvers that report their own completion. The program started is written
// to the message window. False when it did not start; *startFailed (optional) then tells a
// usable program that could not be started from one that was refused.
bool Deck_StartSolver(const std::vector<std::string>& argv, const char* title, bool* startFailed);
