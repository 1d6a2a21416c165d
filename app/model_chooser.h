// The model-file chooser of the shell: Open, Save As, the close-time save and the start-up "?"
// choose their model file through the program's file dialog, so program files answer it.
#pragma once
#include <cstdint>

// The chooser that Model_ChooseFile calls (installed at start-up).
bool App_ChooseModelFile(char* path, int32_t* filterOut, int32_t titleId, int32_t filterListId, int32_t options);
