// The engine's inner records: tokens, the compiled tree, variables and the context.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/basic.h"

enum TokKind : uint8_t { TK_EOL, TK_EOF, TK_IDENT, TK_INT, TK_NUM, TK_STR, TK_OP, TK_KW, TK_COUNT };

// Keywords, recognised case-blind by the lexer.
enum Kw : int32_t {
    KW_AND,
    KW_AS,
    KW_BYREF,
    KW_BYVAL,
    KW_CALL,
    KW_CASE,
    KW_CLOSE,
    KW_CONST,
    KW_DECLARE,
    KW_DIM,
    KW_DO,
    KW_DOUBLE,
    KW_EACH,
    KW_ELSE,
    KW_ELSEIF,
    KW_END,
    KW_EXIT,
    KW_FOR,
    KW_FUNCTION,
    KW_GLOBAL,
    KW_GOTO,
    KW_IF,
    KW_INPUT,
    KW_INTEGER,
    KW_IS,
    KW_LIB,
    KW_LINE,
    KW_LONG,
    KW_LOOP,
    KW_MOD,
    KW_NEXT,
    KW_NOT,
    KW_OPEN,
    KW_OPTION,
    KW_OR,
    KW_OUTPUT,
    KW_APPEND,
    KW_PRESERVE,
    KW_PRINT,
    KW_PRIVATE,
    KW_PUBLIC,
    KW_REDIM,
    KW_SELECT,
    KW_SINGLE,
    KW_STEP,
    KW_STRING,
    KW_SUB,
    KW_THEN,
    KW_TO,
    KW_TYPE,
    KW_UNTIL,
    KW_VARIANT,
    KW_WEND,
    KW_WHILE,
    KW_XOR,
    KW_ALIAS,
    KW_LET,
    KW_COUNT
};
extern const char* const BAS_KEYWORDS[KW_COUNT];

// Operators: single characters, and these for the two-character ones.
enum : int32_t { OP_LE = 256, OP_GE, OP_NE };

struct Token {
    TokKind kind;
    char suffix;   // type suffix of an identifier (% & ! # $) or 0
    int32_t unit;  // source unit (file) index
    int32_t line;
    int32_t ival;  // keyword, operator, pool index (identifier, string) or integer value
    double num;
};

enum VType : uint8_t { VT_VARIANT, VT_INT, VT_LONG, VT_SINGLE, VT_DOUBLE, VT_STRING, VT_UDT };

struct Val {
    VType t = VT_LONG;  // never VARIANT or UDT
    int32_t i = 0;
    double d = 0.0;
    std::string s;
};

// Storage of one variable: a scalar is an array of one element without dimensions.
struct Store {
    VType type = VT_VARIANT;
    int32_t udt = -1;
    int32_t recw = 0;  // words per element of a user type
    int32_t ndim = 0;
    int32_t lb[2] = {0, 0};
    int32_t n[2] = {1, 1};
    size_t count = 1;
    std::vector<int32_t> w;  // Integer, Long, user types
    std::vector<float> f;
    std::vector<double> d;
    std::vector<std::string> s;
    std::vector<Val> v;
};

// A place: an element of a store, or a field of a user-type element.
struct LRef {
    Store* st = nullptr;
    int32_t idx = 0;
    int32_t woff = -1;
    VType ft = VT_LONG;
};

// A variable slot of a frame: its own store, or a reference (ByRef parameter).
struct Var {
    Store own;
    Store* st = nullptr;
    int32_t idx = -1;  // -1: the whole store
    int32_t woff = -1;
    VType ft = VT_LONG;
};

struct Node {
    uint8_t op;
    uint8_t t;
    int16_t x;
    int32_t a, b, c;
    int32_t tok;  // first token: source unit and line for messages
    double num;
};

struct VarInfo {
    std::string name;
    VType type;
    int32_t udt;
    bool isConst;
};

struct Param {
    std::string name;
    VType type;
    int32_t udt;
    bool byval;
    bool isArray;
    bool any;  // "As Any" of a host function: the variable passes as its own type
};

struct Proc {
    std::string name;     // lower case, for lookups
    std::string spelled;  // as declared, for the host and messages
    bool isFunc = false;
    bool isHost = false;
    VType ret = VT_VARIANT;
    std::vector<Param> params;
    std::vector<VarInfo> locals;  // params first, then the function's result, then the rest
    int32_t body = -1;
    int32_t retSlot = -1;
    int32_t declTok = 0;
    BasHostFn host = nullptr;
    intptr_t tag = 0;
};

struct Field {
    std::string name;
    VType type;
    int32_t off;
    int32_t count;  // elements of a field array (1 for a plain field)
    int32_t lb;
};

struct UdtInfo {
    std::string name;
    std::vector<Field> fields;
    int32_t words = 0;
};

struct Label {
    std::string name;
    int32_t proc;
    int32_t block;  // block node holding it
    int32_t pos;    // statement index within the block
};

struct Frame {
    std::vector<Var> vars;
};

struct SourceUnit {
    std::string name;
    std::string text;
};

struct BasContext {
    std::string app;
    BasOutputFn out = nullptr;
    void* outUser = nullptr;
    BasResolveFn resolve = nullptr;
    void* resolveUser = nullptr;
    BasMsgBoxFn msgBox = nullptr;
    BasInputBoxFn inputBox = nullptr;
    void* dlgUser = nullptr;
    BasStopFn stop = nullptr;
    void* stopUser = nullptr;
    uint64_t stepLimit = 0;
    uint64_t codeTag = 0;
    bool fileAccess = true;
    std::string error;

    std::vector<SourceUnit> units;
    // Compact code: the tokens and their constant pool.
    std::vector<Token> toks;
    std::vector<std::string> pool;
    bool compiled = false;

    // The tree made from the tokens.
    std::vector<Node> nodes;
    std::vector<int32_t> kids;
    std::vector<Proc> procs;
    std::vector<VarInfo> globals;
    std::vector<UdtInfo> udts;
    std::vector<Label> labels;
    int32_t mainBody = -1;  // top-level statements
    int32_t mainProc = -1;  // Sub Main
    bool hasWork = true;    // a Sub Main or a statement outside the procedures (saved code: taken as so)

    // Run state.
    std::unique_ptr<Frame> globalFrame;
    Frame* frame = nullptr;
    int32_t depth = 0;
    const char* stackBase = nullptr;  // where the run's stack began
    uint64_t steps = 0;
    int32_t gotoLabel = -1;
    FILE* files[256] = {};
    std::string printLine;
};

enum Flow : uint8_t { FL_NONE, FL_EXIT_FOR, FL_EXIT_DO, FL_EXIT_PROC, FL_GOTO, FL_END, FL_ERROR };

// Lexer: appends the tokens of one unit; false with c->error set on a bad character or string.
bool Bas_Lex(BasContext* c, int32_t unit);
// Parser: builds the tree from c->toks; false with c->error set.
bool Bas_Parse(BasContext* c);
// Runs the tree; false with c->error set.
bool Bas_Run(BasContext* c);
std::string Bas_Where(const BasContext* c, int32_t tok);
