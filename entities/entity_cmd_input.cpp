// Requests of the entity commands; each answers Cancel until its dialog is wired in.
#include "entities/entity_cmd_input.h"

int32_t CmdInput_SelectEntities(HWND, int32_t, int32_t, std::vector<int32_t>*) { return -1; }

bool CmdInput_Locate(HWND, int32_t, double[3]) { return false; }

bool CmdInput_DefineVector(HWND, int32_t, double[3], double[3], double*) { return false; }

bool CmdInput_ListBegin() { return true; }

bool CmdInput_ListPollAbort() { return false; }

void CmdInput_ListEnd() {}
