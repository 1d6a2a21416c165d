// Undo and redo journal: the page images saved before a command changes them.
// This first form only offers the hooks the database calls; undo levels come later.
#pragma once
#include <cstdint>

bool Journal_Start(bool newModel);                 // called when the page cache starts
void Journal_SavePage(int32_t block, int32_t slot); // called before a cached page is changed
void Journal_Reset();                              // tests: back to the start-up state
