// The compiled tree's node kinds and the built-in functions, shared by the parser and the runner.
#pragma once
#include <cstddef>
#include <cstdint>

enum NodeOp : uint8_t {
    E_INT,
    E_NUM,
    E_STR,
    E_VAR,
    E_INDEX,
    E_FIELD,
    E_CALL,
    E_BUILTIN,
    E_UN,
    E_BIN,
    S_BLOCK,
    S_ASSIGN,
    S_PRINT,
    S_IF,
    S_SELECT,
    S_CASE,
    S_CASETEST,
    S_FOR,
    S_DO,
    S_GOTO,
    S_LABEL,
    S_EXIT,
    S_END,
    S_CALL,
    S_DIM,
    S_OPEN,
    S_CLOSE,
    S_LINEINPUT,
    S_NOP
};

enum Builtin : int32_t {
    B_LEN,
    B_LEFT,
    B_RIGHT,
    B_MID,
    B_INSTR,
    B_UCASE,
    B_LCASE,
    B_TRIM,
    B_LTRIM,
    B_RTRIM,
    B_STR,
    B_VAL,
    B_CSTR,
    B_CLNG,
    B_CINT,
    B_CDBL,
    B_CSNG,
    B_CHR,
    B_ASC,
    B_FORMAT,
    B_ABS,
    B_SGN,
    B_INT,
    B_FIX,
    B_SQR,
    B_SIN,
    B_COS,
    B_TAN,
    B_ATN,
    B_EXP,
    B_LOG,
    B_MSGBOX,
    B_INPUTBOX,
    B_EOF,
    B_UBOUND,
    B_LBOUND,
    B_SPACE,
    B_COUNT
};

struct BuiltinInfo {
    const char* name;
    int8_t minArgs, maxArgs;
};
extern const BuiltinInfo BAS_BUILTINS[B_COUNT];

// Exit kinds (S_EXIT x) and Do forms (S_DO x).
enum : int16_t { EX_FOR, EX_DO, EX_PROC };
enum : int16_t { DO_NONE, DO_PRE_WHILE, DO_PRE_UNTIL, DO_POST_WHILE, DO_POST_UNTIL };
// Open modes.
enum : int16_t { OPEN_INPUT, OPEN_OUTPUT, OPEN_APPEND };
// Case tests (S_CASETEST x): a value, a range, or Is with a comparison operator in t.
enum : int16_t { CT_VALUE, CT_RANGE, CT_IS };

// Limits that keep bad scripts from exhausting the machine.
constexpr int32_t BAS_MAX_NEST = 120;          // nested expressions and blocks
constexpr int32_t BAS_MAX_DEPTH = 400;         // procedure calls in progress
constexpr ptrdiff_t BAS_MAX_STACK = 1 << 20;   // bytes of stack a run may use
constexpr int64_t BAS_MAX_ELEMENTS = 1 << 24;  // elements of one array
constexpr size_t BAS_MAX_STRING = 1 << 24;     // characters of one string
