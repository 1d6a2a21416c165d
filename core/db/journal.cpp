// Undo and redo journal: no undo levels are kept yet, so there is nothing to save.
#include "core/db/journal.h"

bool Journal_Start(bool) { return true; }
void Journal_SavePage(int32_t, int32_t) {}
void Journal_Reset() {}
