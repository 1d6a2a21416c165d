// Name resolution of the script interface: the family lookups chosen by the fifth to seventh
// characters of a `zub_` name, the handlers the families install, the checks of a call's
// arguments against the signature table, and the output callback of Print.
#pragma once
#include <cstdint>
#include <string>

#include "platform/basic/basic.h"

// The family lookups, one per row of the interface's family table.
enum ApiFamily : int32_t {
    API_FAM_ARC,
    API_FAM_BC,
    API_FAM_COORD,
    API_FAM_CHK_VAR,
    API_FAM_CIRCLE,
    API_FAM_CURVE,
    API_FAM_DB,
    API_FAM_DELETE,
    API_FAM_DUP,
    API_FAM_NODE_ELEM_LAYER,
    API_FAM_FILE,
    API_FAM_FUNC,
    API_FAM_GRP,
    API_FAM_LIST_INFO,
    API_FAM_LINE_POINT,
    API_FAM_LOAD,
    API_FAM_MESH,
    API_FAM_MATL_TMG,
    API_FAM_MISC,
    API_FAM_MOD,
    API_FAM_OUTP,
    API_FAM_PRINT_VIEW,
    API_FAM_PROP,
    API_FAM_SOLID,
    API_FAM_SPLINE,
    API_FAM_SUPP_NEXT,
    API_FAM_SURF,
    API_FAM_VEC,
    API_FAM_VIEW,
    API_FAMILY_COUNT
};

// A handler: reads and writes the arguments (already checked against the table) and sets the
// result; returns nullptr or the reason of a runtime error.
typedef const char* (*ApiHandler)(BasArg* args, double* result);

// The family a full name selects (letters 5 to 7 compared exactly), or -1.
int32_t Api_FamilyOf(const char* name);
// The table row of a name without its prefix within one family (case-blind), or -1.
int32_t Api_FindHandler(int32_t family, const char* rest);
// The engine's resolver: "mcb" (any case) is the output callback; a `zub_` name its table row.
bool Api_ResolveName(void* user, const char* name, BasHostFn* fn, intptr_t* tag);
// The table's spelling ("zub_DBGetPoint") of a name that equals an automation name when case is
// ignored, or the empty text; a spelling the resolver refuses can be told from an unknown name.
std::string Api_TableSpelling(const char* name);
// Print output: at most 149 characters as a new line of the messages window.
void Api_PrintOutput(void* user, const char* text);
// Installs the handler of a table row by its name without the prefix; false when unknown.
bool Api_SetHandler(const char* rest, ApiHandler handler);
// Whether a model is open: the program's, or one a tool opened directly. A call that finds none
// is refused with that cause (Api_RefuseWith).
bool Api_ModelOpen();
// A handler that does nothing it was asked, without an error of its own, names the cause here
// (printf-style, no final stop) and answers no; the call then says "zub_<name> refused the call:
// <cause>." as one line, an error of the run. A call answering no after an error of its work says
// "zub_<name> refused the call." after it.
void Api_RefuseWith(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The hash of the signature table: compiled code made for another table is refused.
uint64_t Api_TableHash();
// The declarations file of every function, in the engine's syntax.
std::string Api_HeaderText();
