// The BASIC engine: our own interpreter for the script dialect of platform/basic/README.md.
// A context collects source text, compiles it to compact code (tokens with a constant pool),
// saves and loads that code, and executes it, calling the host for Print, dialogs and the
// functions a script declares with `Lib "tarko"`. All run state lives in the context.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct BasContext;

// Kinds of the arguments the engine passes to a host function, from the declared parameter.
enum BasArgKind : uint8_t {
    BAS_ARG_LONG,        // ByVal Long or Integer: l
    BAS_ARG_SINGLE,      // ByVal Single: f
    BAS_ARG_DOUBLE,      // ByVal Double: d
    BAS_ARG_TEXT,        // ByVal String: text (NUL-ended)
    BAS_ARG_LONG_REF,    // ByRef Long/Integer: ptr (int32_t*), count values up to the array's end
    BAS_ARG_SINGLE_REF,  // ByRef Single: ptr (float*), count
    BAS_ARG_DOUBLE_REF,  // ByRef Double: ptr (double*), count
    BAS_ARG_STRING_REF,  // ByRef String: str, replaced by text results
    BAS_ARG_RECORD_REF,  // ByRef user type: ptr (int32_t* words), count words up to the array's end
};

struct BasArg {
    BasArgKind kind;
    int32_t l;
    float f;
    double d;
    const char* text;
    void* ptr;
    size_t count;
    std::string* str;
};

// A host function: fills *result (a Long result is stored as its value); returns nullptr, or the
// reason of a runtime error that ends the run.
typedef const char* (*BasHostFn)(intptr_t tag, BasArg* args, int32_t count, double* result);
// The resolver: true and the function for a declared name; false leaves the name unresolved
// (a call of it is a runtime error).
typedef bool (*BasResolveFn)(void* user, const char* name, BasHostFn* fn, intptr_t* tag);
// Print output: one line of text.
typedef void (*BasOutputFn)(void* user, const char* text);
// MsgBox: the answer code (1 OK, 2 Cancel, 6 Yes, 7 No); InputBox: false when cancelled.
typedef int32_t (*BasMsgBoxFn)(void* user, const char* prompt, int32_t buttons, const char* title);
typedef bool (*BasInputBoxFn)(void* user, const char* prompt, const char* title, std::string* answer);
// Polled during a run: true stops it (a runtime error "run stopped").
typedef bool (*BasStopFn)(void* user);

enum : int32_t { BAS_OK = 0, BAS_FAIL = 1 };

// Every operation answers BAS_OK on success.
int32_t Bas_CreateContext(const char* appName, BasContext** out);
int32_t Bas_SetOutput(BasContext* c, BasOutputFn fn, void* user);
int32_t Bas_SetResolver(BasContext* c, BasResolveFn fn, void* user);
int32_t Bas_SetDialogs(BasContext* c, BasMsgBoxFn msgBox, BasInputBoxFn inputBox, void* user);
int32_t Bas_SetStop(BasContext* c, BasStopFn fn, void* user);
// Limits a run to this many statements and expression steps (0: none). A run past it fails.
void Bas_SetStepLimit(BasContext* c, uint64_t steps);
// Whether Open may open files (on by default; off for runs of untrusted code in tests).
void Bas_SetFileAccess(BasContext* c, bool allowed);
// The tag stored in saved code and required of loaded code (the host's table hash).
void Bas_SetCodeTag(BasContext* c, uint64_t tag);
// Source text; name is what messages call it.
int32_t Bas_AppendText(BasContext* c, const char* text, const char* name);
int32_t Bas_AddFile(BasContext* c, const char* path, const char* name);
int32_t Bas_Compile(BasContext* c);
int32_t Bas_SaveCode(BasContext* c, const char* path);
int32_t Bas_LoadCode(BasContext* c, const char* path);
// Loads code from memory (the file's bytes).
int32_t Bas_LoadCodeBytes(BasContext* c, const uint8_t* data, size_t size);
int32_t Bas_Execute(BasContext* c);
// False for compiled text that would run nothing: no Sub Main and only declarations outside the
// procedures (saved code is taken to have something to run).
bool Bas_HasWork(const BasContext* c);
void Bas_FreeContext(BasContext* c);
// "name:line: reason" of the last failure, empty when none.
const char* Bas_LastError(const BasContext* c);
// True when name is a word of the language that cannot name a variable or parameter.
bool Bas_IsKeyword(const char* name);
// True when the bytes start with the magic number of saved code.
bool Bas_IsCode(const uint8_t* data, size_t size);
