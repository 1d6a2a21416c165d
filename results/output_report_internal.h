// Helpers of the formatted output report that the model file shares with its command file (the
// report and output format dialogs).
#pragma once
#include <string>

// The text without its leading and trailing blanks.
std::string OutReport_Trim(const char* text);
