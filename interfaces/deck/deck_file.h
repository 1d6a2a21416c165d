// Where a deck writer puts its deck: next to the model (with the overwrite question), a new
// temporary file of its own, or the file the user picks. Shared by the deck writers.
#pragma once
#include <cstdint>

constexpr int32_t DECK_PATH_CHARS = 260;

// A new, empty file "<TMPDIR or /tmp>/<prefix>XXXXXX<ext>" made here, so that no existing file is
// taken over; path holds DECK_PATH_CHARS bytes. False when none could be made.
bool Deck_ExclusiveTempPath(const char* prefix, const char* ext, char* path);

// With run: the model's file name with ext (an existing file only after question 15030), or for a
// model without a name a temporary file; otherwise, and after No, the file dialog with pattern,
// the title 20741 and the suffix and filter strings, which may choose to append. False on Cancel.
bool Deck_ChooseFile(bool run, const char* prefix, const char* ext, const char* pattern, int32_t suffixId,
                     int32_t filterId, char* path, bool* append);

// Closes the deck being written to path: a write error, during the write or when the last of it
// reaches the file, is reported once (10011 with the system's text). True when the file is whole.
bool Deck_CloseOutput(const char* path);

// A deck cut short (a dialog of its write cancelled) where the writer keeps what it wrote: the deck
// goes under a name of its own beside path (OutFile_KeepIncomplete), path stays as it was, and a line
// in the error colour says both names. True when it was kept.
bool Deck_KeepIncomplete(const char* path);
// A cancelled dialog ended the write of a deck whose writer keeps what it wrote: with nothing
// written yet the output is given up (OutFile_Cancel: the command says it was cancelled), else it is
// kept by Deck_KeepIncomplete.
void Deck_CancelWrite(const char* path);
