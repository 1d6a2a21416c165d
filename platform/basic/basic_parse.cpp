// The parser: tokens to the tree the runner walks. Names are resolved here (variables to slots,
// calls to procedures, declared host functions through the resolver), so a run does no lookups.
#include <cctype>
#include <cstring>

#include "platform/basic/basic_internal.h"
#include "platform/basic/basic_tree.h"

// Builds the tree as flat arrays: a node in c->nodes names its children by index, and longer child
// lists are runs in c->kids. Bas_Parse resets the tree and calls Parser::Program, which goes over
// the tokens twice: Scan reads types and procedure headers, then bodies and module statements are
// parsed by recursive descent, one cursor moving from Block down through statements to
// expressions. Names become slots as they are met; Goto targets are filled in last, once the
// labels are known. The first error unwinds the parse through ParseError, with its message in
// c->error.
const BuiltinInfo BAS_BUILTINS[B_COUNT] = {
    {"len", 1, 1},   {"left", 2, 2},   {"right", 2, 2},    {"mid", 2, 3},   {"instr", 2, 3},  {"ucase", 1, 1},
    {"lcase", 1, 1}, {"trim", 1, 1},   {"ltrim", 1, 1},    {"rtrim", 1, 1}, {"str", 1, 1},    {"val", 1, 1},
    {"cstr", 1, 1},  {"clng", 1, 1},   {"cint", 1, 1},     {"cdbl", 1, 1},  {"csng", 1, 1},   {"chr", 1, 1},
    {"asc", 1, 1},   {"format", 1, 2}, {"abs", 1, 1},      {"sgn", 1, 1},   {"int", 1, 1},    {"fix", 1, 1},
    {"sqr", 1, 1},   {"sin", 1, 1},    {"cos", 1, 1},      {"tan", 1, 1},   {"atn", 1, 1},    {"exp", 1, 1},
    {"log", 1, 1},   {"msgbox", 1, 3}, {"inputbox", 1, 3}, {"eof", 1, 1},   {"ubound", 1, 2}, {"lbound", 1, 2},
    {"space", 1, 1}};

namespace {

// Carries nothing: Fail stores the message before throwing, and Bas_Parse turns the catch into
// false. Throwing lets the recursive methods return plain node indices without checking for
// failure after every call.
struct ParseError {};

// The parsing methods, Ident apart, leave the cursor on the first token after what they read; a
// simple statement leaves its line end for Statement to consume. proc selects the scope for names,
// so it has to be set before a body is parsed and put back to -1 afterwards.
struct Parser {
    BasContext* c;
    size_t i = 0;
    int32_t proc = -1;  // procedure being parsed, -1 at module level
    // Depth shared by expressions and blocks, raised and lowered by Enter.
    int32_t nest = 0;
    std::vector<std::pair<int32_t, int32_t>> gotos;  // node, pool index of the label name

    // There is no bounds check, so the cursor has to stay on the list. Bas_Parse makes TK_EOF the
    // last token, and ExpectEol does not step past it.
    const Token& T() const { return c->toks[i]; }
    // Lookahead beyond the end gives the last token, so callers may ask for i + 1 without a test
    // of their own.
    const Token& At(size_t k) const { return c->toks[k < c->toks.size() ? k : c->toks.size() - 1]; }

    // The message is placed at the cursor, so code that finds an error late moves i back first, as
    // Program does for an undefined label. It does not return, which is why callers need no return
    // value after it.
    [[noreturn]] void Fail(const std::string& why)
    {
        c->error = Bas_Where(c, (int32_t)i) + ": " + why;
        throw ParseError{};
    }
    bool IsOp(int32_t op) const { return T().kind == TK_OP && T().ival == op; }
    bool IsKw(int32_t kw) const { return T().kind == TK_KW && T().ival == kw; }
    bool IsEol() const { return T().kind == TK_EOL || T().kind == TK_EOF; }
    bool AcceptOp(int32_t op)
    {
        if (!IsOp(op)) return false;
        ++i;
        return true;
    }
    bool AcceptKw(int32_t kw)
    {
        if (!IsKw(kw)) return false;
        ++i;
        return true;
    }
    void ExpectOp(int32_t op)
    {
        // The cast prints the operator as its character, which suits the single-character
        // operators but not OP_LE, OP_GE or OP_NE.
        if (!AcceptOp(op)) Fail(std::string("expected '") + (char)op + "'");
    }
    void ExpectKw(int32_t kw)
    {
        if (!AcceptKw(kw)) Fail(std::string("expected ") + BAS_KEYWORDS[kw]);
    }
    void ExpectEol()
    {
        // TK_EOF ends a statement too, but it is not consumed, so the cursor stays on a valid
        // token.
        if (T().kind == TK_EOF) return;
        if (T().kind != TK_EOL) Fail("unexpected text at the end of the statement");
        ++i;
    }
    // Leaves the cursor on the name, because some callers still need its token: Header reads the
    // spelling from it.
    std::string Ident(char* suffix = nullptr)
    {
        if (T().kind != TK_IDENT) Fail("expected a name");
        if (suffix) *suffix = T().suffix;
        return c->pool[T().ival];
        // caller advances
    }
    // Holds one level for as long as the object lives, also when an exception unwinds. NotE,
    // Unary, Primary and Block open one each, so a bracketed group costs three levels. Deep input
    // thus ends in a message before the recursion can use up the native stack.
    struct Enter {
        Parser* p;
        explicit Enter(Parser* q) : p(q)
        {
            if (++p->nest > BAS_MAX_NEST) p->Fail("nested too deeply");
        }
        ~Enter() { --p->nest; }
    };

    // Callers keep the returned index, not a reference, since push_back may move the whole array.
    // -1 stands for no child. What a, b, c, x and num mean depends on op.
    int32_t Add(uint8_t op, int32_t tok, int32_t a = -1, int32_t b = -1, int32_t cc = -1, int16_t x = 0, uint8_t t = 0,
                double num = 0)
    {
        Node n{};
        n.op = op;
        n.t = t;
        n.x = x;
        n.a = a;
        n.b = b;
        n.c = cc;
        n.tok = tok;
        n.num = num;
        c->nodes.push_back(n);
        return (int32_t)c->nodes.size() - 1;
    }
    // Appends a finished list to c->kids as one run: with 5 entries there, a list of 3 returns 5
    // and fills 5 to 7. The children must be parsed before the call, because their own lists go
    // into the same array. The caller stores the count, which is 0 for an empty list.
    int32_t List(const std::vector<int32_t>& v)
    {
        const int32_t first = (int32_t)c->kids.size();
        c->kids.insert(c->kids.end(), v.begin(), v.end());
        return first;
    }

    static VType SuffixType(char s)
    {
        // No suffix gives Variant, which is therefore the type of a plain name used without a Dim.
        switch (s) {
        case '%': return VT_INT;
        case '&': return VT_LONG;
        case '!': return VT_SINGLE;
        case '#': return VT_DOUBLE;
        case '$': return VT_STRING;
        default: return VT_VARIANT;
        }
    }
    // "As Type": the type and, for a user type, its index.
    VType AsType(int32_t* udt, bool allowUdt = true)
    {
        *udt = -1;
        if (AcceptKw(KW_LONG)) return VT_LONG;
        if (AcceptKw(KW_INTEGER)) return VT_INT;
        if (AcceptKw(KW_SINGLE)) return VT_SINGLE;
        if (AcceptKw(KW_DOUBLE)) return VT_DOUBLE;
        if (AcceptKw(KW_STRING)) return VT_STRING;
        if (AcceptKw(KW_VARIANT)) return VT_VARIANT;
        // boolean is not a keyword, so it arrives as a name and maps to Integer, ahead of a user
        // type of that name. User types are searched among those read so far: during Scan, a
        // header can name a type that stands above it but not one below.
        if (T().kind == TK_IDENT) {
            const std::string n = Ident();
            if (n == "boolean") {
                ++i;
                return VT_INT;
            }
            for (size_t k = 0; k < c->udts.size(); ++k)
                if (c->udts[k].name == n) {
                    if (!allowUdt) Fail("a user type is not allowed here");
                    ++i;
                    *udt = (int32_t)k;
                    return VT_UDT;
                }
        }
        Fail("unknown type");
    }

    // Variables: the slot of a name in the current procedure or the module, or -1.
    int32_t FindLocal(const std::string& n) const
    {
        // proc is -1 at module level and must not index c->procs.
        if (proc < 0) return -1;
        const auto& l = c->procs[proc].locals;
        for (size_t k = 0; k < l.size(); ++k)
            if (l[k].name == n) return (int32_t)k;
        return -1;
    }
    int32_t FindGlobal(const std::string& n) const
    {
        for (size_t k = 0; k < c->globals.size(); ++k)
            if (c->globals[k].name == n) return (int32_t)k;
        return -1;
    }
    int32_t FindProc(const std::string& n) const
    {
        for (size_t k = 0; k < c->procs.size(); ++k)
            if (c->procs[k].name == n) return (int32_t)k;
        return -1;
    }
    static int32_t FindBuiltin(const std::string& n)
    {
        // The index found is stored in the tree as the built-in's B_ number, so BAS_BUILTINS has
        // to follow the order of the B_ constants.
        for (int32_t k = 0; k < B_COUNT; ++k)
            if (n == BAS_BUILTINS[k].name) return k;
        return -1;
    }
    // Declares a variable in the current scope; fails on a duplicate.
    int32_t Declare(const std::string& n, VType t, int32_t udt, bool isConst, bool* local)
    {
        // Procedure and built-in names are refused in both scopes. The duplicate test below looks
        // at one scope, so a local may share the name of a module variable and then hides it.
        if (FindProc(n) >= 0 || FindBuiltin(n) >= 0) Fail("'" + n + "' is already a procedure name");
        std::vector<VarInfo>& scope = proc >= 0 ? c->procs[proc].locals : c->globals;
        for (const VarInfo& v : scope)
            if (v.name == n) Fail("'" + n + "' is declared twice");
        scope.push_back({n, t, udt, isConst});
        *local = proc >= 0;
        return (int32_t)scope.size() - 1;
    }
    // x records the scope: 1 for a slot in the current procedure's locals, 0 for a module
    // variable. InfoOf reads it back through proc, so it suits nodes of the procedure being
    // parsed.
    int32_t VarNode(int32_t tok, int32_t slot, bool local) { return Add(E_VAR, tok, slot, -1, -1, local ? 1 : 0); }
    const VarInfo& InfoOf(const Node& n) const { return n.x ? c->procs[proc].locals[n.a] : c->globals[n.a]; }

    // ---- expressions ----
    int32_t Expr() { return Xor(); }
    // The loosest level. The binary levels below share its scheme: read an operand from the next
    // tighter level, then fold to the left while the operator matches. Keyword operators are
    // stored in x as the letters x, o, a and m, which cannot clash with the symbols.
    int32_t Xor()
    {
        int32_t l = Or();
        while (IsKw(KW_XOR)) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, Or(), -1, 'x');
        }
        return l;
    }
    int32_t Or()
    {
        int32_t l = And();
        while (IsKw(KW_OR)) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, And(), -1, 'o');
        }
        return l;
    }
    int32_t And()
    {
        int32_t l = NotE();
        while (IsKw(KW_AND)) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, NotE(), -1, 'a');
        }
        return l;
    }
    // Not is looser than a comparison, so Not a = b means Not (a = b). It calls itself for Not Not
    // a, and Enter bounds such a chain.
    int32_t NotE()
    {
        Enter e(this);
        if (IsKw(KW_NOT)) {
            const int32_t tok = (int32_t)i++;
            return Add(E_UN, tok, NotE(), -1, -1, 'n');
        }
        return Compare();
    }
    // Comparisons fold to the left: 1 < 2 < 3 compares the result of 1 < 2 with 3. An assignment
    // takes the first = itself, so a = b = c stores the result of comparing b with c.
    int32_t Compare()
    {
        int32_t l = Concat();
        while (T().kind == TK_OP && (T().ival == '=' || T().ival == '<' || T().ival == '>' || T().ival == OP_LE ||
                                     T().ival == OP_GE || T().ival == OP_NE)) {
            const int32_t tok = (int32_t)i;
            const int32_t op = T().ival;
            ++i;
            l = Add(E_BIN, tok, l, Concat(), -1, (int16_t)op);
        }
        return l;
    }
    // Looser than arithmetic: "n" & 1 + 2 joins "n" with the sum 3.
    int32_t Concat()
    {
        int32_t l = AddSub();
        while (IsOp('&')) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, AddSub(), -1, '&');
        }
        return l;
    }
    // For 2 + 3 * 4 the right operand comes back from ModE as the finished product node, which
    // gives 2 + (3 * 4).
    int32_t AddSub()
    {
        int32_t l = ModE();
        while (IsOp('+') || IsOp('-')) {
            const int32_t tok = (int32_t)i;
            const int32_t op = T().ival;
            ++i;
            l = Add(E_BIN, tok, l, ModE(), -1, (int16_t)op);
        }
        return l;
    }
    // Looser than \, * and /: 7 Mod 2 * 2 is 7 Mod 4.
    int32_t ModE()
    {
        int32_t l = IDiv();
        while (IsKw(KW_MOD)) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, IDiv(), -1, 'm');
        }
        return l;
    }
    int32_t IDiv()
    {
        int32_t l = MulDiv();
        while (IsOp('\\')) {
            const int32_t tok = (int32_t)i++;
            l = Add(E_BIN, tok, l, MulDiv(), -1, '\\');
        }
        return l;
    }
    int32_t MulDiv()
    {
        int32_t l = Unary();
        while (IsOp('*') || IsOp('/')) {
            const int32_t tok = (int32_t)i;
            const int32_t op = T().ival;
            ++i;
            l = Add(E_BIN, tok, l, Unary(), -1, (int16_t)op);
        }
        return l;
    }
    // The sign covers a whole power: -2 ^ 2 is -(2 ^ 2). A plus sign leaves no node. MulDiv takes
    // its operands from here, which is what allows 2 * -3.
    int32_t Unary()
    {
        Enter e(this);
        if (IsOp('-')) {
            const int32_t tok = (int32_t)i++;
            return Add(E_UN, tok, Unary(), -1, -1, '-');
        }
        if (IsOp('+')) {
            ++i;
            return Unary();
        }
        return Power();
    }
    // Folds to the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, or 64. Primary takes no sign, hence the
    // branch for a minus after ^; it covers just the next primary, so 2 ^ -1 ^ 2 is (2 ^ -1) ^ 2.
    int32_t Power()
    {
        int32_t l = Primary();
        while (IsOp('^')) {
            const int32_t tok = (int32_t)i++;
            int32_t r;
            if (IsOp('-')) {  // 2 ^ -1
                const int32_t t2 = (int32_t)i++;
                r = Add(E_UN, t2, Primary(), -1, -1, '-');
            } else {
                r = Primary();
            }
            l = Add(E_BIN, tok, l, r, -1, '^');
        }
        return l;
    }
    // Consumes both brackets. f() gives an empty list, and a comma must be followed by another
    // expression.
    std::vector<int32_t> Args()
    {
        std::vector<int32_t> v;
        ExpectOp('(');
        if (AcceptOp(')')) return v;
        for (;;) {
            v.push_back(Expr());
            if (AcceptOp(')')) return v;
            ExpectOp(',');
        }
    }
    int32_t Primary()
    {
        Enter e(this);
        const int32_t tok = (int32_t)i;
        const Token t = T();
        switch (t.kind) {
        case TK_INT: ++i; return Add(E_INT, tok, -1, -1, -1, 0, VT_LONG, t.num);
        case TK_NUM:
            ++i;
            // A suffixed literal comes as TK_NUM whatever its size, so the range is checked here:
            // 3000000000& is refused, while 3000000000 without a suffix becomes a Double.
            if (t.suffix == '%' || t.suffix == '&') {
                if (t.num > 2147483647.0) Fail("number out of range");
                return Add(E_INT, tok, -1, -1, -1, 0, t.suffix == '%' ? VT_INT : VT_LONG, t.num);
            }
            return Add(E_NUM, tok, -1, -1, -1, 0, t.suffix == '!' ? VT_SINGLE : VT_DOUBLE, t.num);
        case TK_STR: ++i; return Add(E_STR, tok, t.ival);
        case TK_OP:
            // Brackets add no node: (a) returns the node of a itself, and grouping shows in the
            // shape of the tree.
            if (t.ival == '(') {
                ++i;
                const int32_t x = Expr();
                ExpectOp(')');
                return x;
            }
            break;
        case TK_KW:
            // String is a type keyword, so without this test String(...) would get the general
            // message below.
            if (t.ival == KW_STRING && At(i + 1).kind == TK_OP) Fail("String$ is not a built-in");
            break;
        case TK_IDENT: return NameExpr(false);
        default: break;
        }
        Fail("expected an expression");
    }

    // A name in an expression or as the target of an assignment: a variable, an array element,
    // a field, a call.
    int32_t NameExpr(bool target)
    {
        // The order of the tests decides what a name means: the function's own result, a local, a
        // module variable, a procedure, a built-in, true or false, and last a new variable. target
        // is set where a value will be stored; it makes a procedure name an error.
        const int32_t tok = (int32_t)i;
        char suffix = 0;
        const std::string n = Ident(&suffix);
        ++i;
        // The function's own name inside it is its result, unless called with arguments.
        if (proc >= 0 && c->procs[proc].isFunc && n == c->procs[proc].name && (target || !IsOp('(')))
            return Fields(VarNode(tok, c->procs[proc].retSlot, true));
        int32_t slot = FindLocal(n);
        bool local = slot >= 0;
        if (slot < 0) slot = FindGlobal(n);
        if (slot >= 0) {
            const int32_t v = VarNode(tok, slot, local);
            // Brackets after a variable are read as subscripts without a test that it has been
            // dimensioned. Two is the limit because Store keeps bounds for two dimensions.
            if (IsOp('(')) {
                const std::vector<int32_t> a = Args();
                if (a.empty() || a.size() > 2) Fail("an array takes one or two subscripts");
                return Fields(Add(E_INDEX, tok, v, List(a), (int32_t)a.size()));
            }
            return Fields(v);
        }
        const int32_t p = FindProc(n);
        if (p >= 0) {
            if (target) Fail("cannot assign to procedure '" + n + "'");
            std::vector<int32_t> a;
            if (IsOp('(')) a = Args();
            return CallNode(tok, p, a);
        }
        const int32_t b = FindBuiltin(n);
        // A built-in used as a target passes by this branch and fails further down: as not
        // declared if a bracket follows, otherwise in Declare, which refuses its name.
        if (b >= 0 && !target) {
            std::vector<int32_t> a;
            if (IsOp('(')) a = Args();
            if ((int32_t)a.size() < BAS_BUILTINS[b].minArgs || (int32_t)a.size() > BAS_BUILTINS[b].maxArgs)
                Fail("wrong number of arguments to " + n);
            // Bounds belong to the whole array, so the argument must be a bare variable: UBound(a)
            // is accepted, while UBound(a(1)) brings an E_INDEX node and is refused.
            if ((b == B_UBOUND || b == B_LBOUND) && c->nodes[a[0]].op != E_VAR) Fail(n + " takes an array name");
            return Add(E_BUILTIN, tok, b, List(a), (int32_t)a.size());
        }
        // Plain names to the lexer, given their value here: true is -1, with all 32 bits set.
        if (n == "true" || n == "false") return Add(E_INT, tok, -1, -1, -1, 0, VT_LONG, n == "true" ? -1 : 0);
        // A bracket means an array or a call, and neither can be made up on the spot as a scalar
        // can.
        if (IsOp('(')) Fail("'" + n + "' is not declared");
        // An undeclared name is a new variable of its suffix's type.
        bool loc = false;
        // The variable joins the current scope, local in a procedure. Module variables are
        // declared as the second pass meets them, so a procedure standing above a Dim does not see
        // that variable and gets a local here. The suffix counts at this first use; after it, x$
        // and x find the same slot.
        slot = Declare(n, SuffixType(suffix), -1, false, &loc);
        return Fields(VarNode(tok, slot, loc));
    }
    int32_t Fields(int32_t base)
    {
        while (IsOp('.')) {
            const int32_t tok = (int32_t)i++;
            // bn must not be used after Args below: parsing a subscript adds nodes and may move
            // the array it points into.
            const Node& bn = c->nodes[base];
            int32_t udt = -1;
            // For points(2).x the base is an E_INDEX node, and the type is found through its child
            // a, the array variable.
            if (bn.op == E_VAR) udt = InfoOf(bn).udt;
            else if (bn.op == E_INDEX) udt = InfoOf(c->nodes[bn.a]).udt;
            if (udt < 0) Fail("'.' needs a variable of a user type");
            const std::string f = Ident();
            ++i;
            const UdtInfo& u = c->udts[udt];
            int32_t fi = -1;
            for (size_t k = 0; k < u.fields.size(); ++k)
                if (u.fields[k].name == f) fi = (int32_t)k;
            if (fi < 0) Fail("type " + u.name + " has no field " + f);
            int32_t index = -1;
            if (IsOp('(')) {
                const std::vector<int32_t> a = Args();
                if (a.size() != 1 || u.fields[fi].count <= 1) Fail("field " + f + " is not an array");
                index = a[0];
            }
            // The type and field indices share one number: type 2, field 3 gives 2 * 65536 + 3 =
            // 131075. The field fits the low 16 bits because TypeBlock caps a type at 65536 words
            // and a field takes at least one. index stays -1 when no subscript was written.
            base = Add(E_FIELD, tok, base, udt << 16 | fi, index);
            return base;  // fields of user types are plain values: no deeper nesting
        }
        return base;
    }
    // The count must match the header exactly, as there are no optional parameters. Argument types
    // are not compared here.
    int32_t CallNode(int32_t tok, int32_t p, const std::vector<int32_t>& a)
    {
        const Proc& pr = c->procs[p];
        if (a.size() != pr.params.size()) Fail(pr.name + " takes " + std::to_string(pr.params.size()) + " arguments");
        return Add(E_CALL, tok, p, List(a), (int32_t)a.size());
    }

    // ---- statements ----
    // Statements up to one that starts with a terminator keyword (not consumed).
    int32_t Block(std::initializer_list<int32_t> stops)
    {
        Enter e(this);
        // Added before its statements so that labels can record its index. b and c are filled in
        // at the end, when the list is complete.
        const int32_t blk = Add(S_BLOCK, (int32_t)i);
        std::vector<int32_t> st;
        for (;;) {
            while (T().kind == TK_EOL) ++i;
            // Running out of code is no error here. At module level it is the normal end; inside a
            // construct, the caller's ExpectKw for the closing keyword reports it.
            if (T().kind == TK_EOF) break;
            bool stop = false;
            if (T().kind == TK_KW)
                for (int32_t k : stops)
                    if (T().ival == k) stop = true;
            if (stop) break;
            // A name alone before a colon is a label, even when a procedure has that name. Bit 1
            // of the line end stands for the colon.
            if (T().kind == TK_IDENT && At(i + 1).kind == TK_EOL && (At(i + 1).ival & 1)) {
                const std::string name = Ident();
                for (const Label& l : c->labels)
                    if (l.proc == proc && l.name == name) Fail("label " + name + " is defined twice");
                // The label takes a place in the list through its S_LABEL node: after two
                // statements its pos is 2, and the statement behind it has index 3.
                c->labels.push_back({name, proc, blk, (int32_t)st.size()});
                st.push_back(Add(S_LABEL, (int32_t)i));
                i += 2;
                continue;
            }
            st.push_back(Statement());
        }
        c->nodes[blk].b = List(st);
        c->nodes[blk].c = (int32_t)st.size();
        return blk;
    }

    // A statement and its line end.
    int32_t Statement()
    {
        const int32_t s = Simple(true);
        ExpectEol();
        return s;
    }

    // Reads one statement and leaves its line end. allowBlocks is false inside a single-line If,
    // where If, Select, For, Do and While are refused.
    int32_t Simple(bool allowBlocks)
    {
        const int32_t tok = (int32_t)i;
        if (T().kind == TK_IDENT) return IdentStatement();
        if (T().kind != TK_KW) Fail("expected a statement");
        const int32_t kw = T().ival;
        switch (kw) {
        case KW_LET: ++i; return IdentStatement();
        case KW_DIM:
        case KW_GLOBAL:
        case KW_PUBLIC:
        case KW_PRIVATE: ++i; return DimStatement(tok, false, false);
        case KW_REDIM: {
            ++i;
            const bool preserve = AcceptKw(KW_PRESERVE);
            return DimStatement(tok, true, preserve);
        }
        case KW_CONST: ++i; return ConstStatement(tok);
        case KW_OPTION:
            // The rest of an Option line is read past without being checked; S_NOP keeps its place
            // in the block.
            ++i;
            while (!IsEol()) ++i;
            return Add(S_NOP, tok);
        case KW_PRINT: ++i; return PrintStatement(tok);
        case KW_CALL: {
            ++i;
            const int32_t ctok = (int32_t)i;
            const std::string n = Ident();
            ++i;
            // Call reaches script and host procedures but not built-ins, which are not in
            // c->procs.
            const int32_t p = FindProc(n);
            if (p < 0) Fail("'" + n + "' is not a procedure");
            std::vector<int32_t> a;
            if (IsOp('(')) a = Args();
            return Add(S_CALL, tok, CallNode(ctok, p, a));
        }
        case KW_GOTO: {
            ++i;
            if (T().kind != TK_IDENT) Fail("expected a label");
            // c keeps the procedure, since a label counts only within its own procedure. a stays
            // -1 until Program has seen all labels and fills in the index.
            const int32_t g = Add(S_GOTO, tok, -1, -1, proc);
            gotos.push_back({g, T().ival});
            ++i;
            return g;
        }
        case KW_EXIT: {
            ++i;
            int16_t x;
            if (AcceptKw(KW_FOR)) x = EX_FOR;
            else if (AcceptKw(KW_DO)) x = EX_DO;
            else if (IsKw(KW_SUB) || IsKw(KW_FUNCTION)) {
                if (proc < 0) Fail("Exit Sub outside a procedure");
                // Exit Sub inside a Function, or the reverse, is refused, although both forms lead
                // to the same EX_PROC.
                if (c->procs[proc].isFunc != IsKw(KW_FUNCTION)) Fail("Exit does not match the procedure");
                ++i;
                x = EX_PROC;
            } else Fail("expected For, Do, Sub or Function after Exit");
            return Add(S_EXIT, tok, -1, -1, -1, x);
        }
        case KW_END:
            if (At(i + 1).kind == TK_EOL || At(i + 1).kind == TK_EOF) {
                ++i;
                return Add(S_END, tok);
            }
            Fail("End without a matching block");
        case KW_OPEN: ++i; return OpenStatement(tok);
        case KW_CLOSE: {
            ++i;
            std::vector<int32_t> a;
            // Close with nothing after it gives a count of 0. The # before a number is optional.
            while (!IsEol()) {
                AcceptOp('#');
                a.push_back(Expr());
                if (!AcceptOp(',')) break;
            }
            return Add(S_CLOSE, tok, -1, List(a), (int32_t)a.size());
        }
        case KW_LINE: {
            ++i;
            ExpectKw(KW_INPUT);
            ExpectOp('#');
            const int32_t f = Expr();
            ExpectOp(',');
            const int32_t target = NameExpr(true);
            return Add(S_LINEINPUT, tok, f, target);
        }
        default: break;
        }
        if (!allowBlocks) Fail("this statement needs lines of its own");
        switch (kw) {
        case KW_IF: ++i; return IfStatement(tok);
        case KW_SELECT: ++i; return SelectStatement(tok);
        case KW_FOR: ++i; return ForStatement(tok);
        case KW_DO: ++i; return DoStatement(tok);
        case KW_WHILE: {
            ++i;
            const int32_t cond = Expr();
            ExpectEol();
            const int32_t body = Block({KW_WEND});
            ExpectKw(KW_WEND);
            // While and Wend produce the same node as Do While and Loop, so the tree has one kind
            // for both.
            return Add(S_DO, tok, cond, body, -1, DO_PRE_WHILE);
        }
        case KW_SUB:
        case KW_FUNCTION:
        case KW_DECLARE:
        case KW_TYPE: Fail("this statement belongs at module level");
        default: Fail(std::string("unexpected ") + BAS_KEYWORDS[kw]);
        }
    }

    int32_t IdentStatement()
    {
        const int32_t tok = (int32_t)i;
        const std::string n = Ident();
        const int32_t p = FindProc(n);
        const bool isRet = proc >= 0 && c->procs[proc].isFunc && n == c->procs[proc].name;
        // The name is a call unless it is the current function's result or is hidden by a local. A
        // parameter may carry a procedure's name, because Header adds parameters without going
        // through Declare.
        if (p >= 0 && !isRet && FindLocal(n) < 0) {
            ++i;
            std::vector<int32_t> a;
            if (IsOp('(')) {  // f(a, b) as a whole statement
                // A bracket after the name may enclose the whole argument list or just begin the
                // first argument, so the matching bracket is looked up first. In Show (1, 2) the
                // statement ends behind it and Args reads the list. In Show (1) + 2, 3 more text
                // follows, so the arguments are (1) + 2 and 3.
                size_t k = i;
                int32_t depth = 0;
                for (; k < c->toks.size(); ++k) {
                    const Token& t = c->toks[k];
                    if (t.kind == TK_EOL || t.kind == TK_EOF) break;
                    if (t.kind == TK_OP && t.ival == '(') ++depth;
                    if (t.kind == TK_OP && t.ival == ')' && --depth == 0) break;
                }
                if (At(k + 1).kind == TK_EOL || At(k + 1).kind == TK_EOF) {
                    a = Args();
                    return Add(S_CALL, tok, CallNode(tok, p, a));
                }
            }
            // The form without enclosing brackets, as in f a, b. CallNode checks the count.
            while (!IsEol()) {
                a.push_back(Expr());
                if (!AcceptOp(',')) break;
            }
            return Add(S_CALL, tok, CallNode(tok, p, a));
        }
        const int32_t b = FindBuiltin(n);
        // The one built-in accepted as a statement. S_CALL then holds an E_BUILTIN node instead of
        // an E_CALL node.
        if (b == B_MSGBOX && FindLocal(n) < 0 && FindGlobal(n) < 0) {  // MsgBox as a statement
            ++i;
            std::vector<int32_t> a;
            while (!IsEol()) {
                a.push_back(Expr());
                if (!AcceptOp(',')) break;
            }
            if (a.empty() || a.size() > 3) Fail("wrong number of arguments to msgbox");
            return Add(S_CALL, tok, Add(E_BUILTIN, tok, b, List(a), (int32_t)a.size()));
        }
        const int32_t target = NameExpr(true);
        // NameExpr can also hand back the number node of true or false, which is no place to store
        // a value.
        const uint8_t op = c->nodes[target].op;
        if (op != E_VAR && op != E_INDEX && op != E_FIELD) Fail("expected an assignment");
        // A constant is a variable with a mark. ConstStatement builds its S_ASSIGN directly, so
        // its own first store does not meet this test.
        if (op == E_VAR && InfoOf(c->nodes[target]).isConst) Fail("cannot assign to a constant");
        ExpectOp('=');
        return Add(S_ASSIGN, tok, target, Expr());
    }

    // Serves Dim, Global, Public, Private and ReDim. The slot is made while parsing, so a scalar
    // leaves no node; an array gets an S_DIM that carries its bounds. Dim a, b(10) yields a block
    // with one entry.
    int32_t DimStatement(int32_t tok, bool redim, bool preserve)
    {
        std::vector<int32_t> parts;
        for (;;) {
            const int32_t vtok = (int32_t)i;
            char suffix = 0;
            const std::string n = Ident(&suffix);
            ++i;
            std::vector<int32_t> bounds;  // pairs: lower (-1 for none), upper
            bool isArray = false;
            if (AcceptOp('(')) {
                isArray = true;
                if (!AcceptOp(')')) {
                    for (;;) {
                        // The first expression counts as the upper bound until a To shows that it
                        // was the lower one: a(5) stores -1 and the node of 5, a(1 To 5) the nodes
                        // of 1 and 5. Bounds are expressions, so their values are not known here.
                        int32_t lo = -1, hi = Expr();
                        if (AcceptKw(KW_TO)) {
                            lo = hi;
                            hi = Expr();
                        }
                        bounds.push_back(lo);
                        bounds.push_back(hi);
                        if (AcceptOp(')')) break;
                        ExpectOp(',');
                    }
                    // Four entries are two pairs, the most that Store can describe.
                    if (bounds.size() > 4) Fail("at most two dimensions");
                }
            }
            VType t = SuffixType(suffix);
            int32_t udt = -1;
            if (AcceptKw(KW_AS)) t = AsType(&udt);
            int32_t slot;
            bool local;
            if (redim) {
                // ReDim works on a variable already in reach, local before module, and declares
                // one in the current scope if there is none.
                slot = FindLocal(n);
                local = slot >= 0;
                if (slot < 0) slot = FindGlobal(n);
                if (slot < 0) slot = Declare(n, t, udt, false, &local);
                const VarInfo& vi = local ? c->procs[proc].locals[slot] : c->globals[slot];
                if (vi.isConst) Fail("cannot ReDim a constant");
                // An existing variable keeps its declared type; an As clause or suffix written on
                // the ReDim does not replace it.
                t = vi.type;
                udt = vi.udt;
                if (bounds.empty()) Fail("ReDim needs bounds");
            } else {
                slot = Declare(n, t, udt, false, &local);
            }
            if (isArray || redim) {
                const int32_t v = VarNode(vtok, slot, local);
                // c counts pairs, so Dim a() has 0. The index of the user type travels in num,
                // because a, b and c are taken.
                parts.push_back(
                    Add(S_DIM, vtok, v, List(bounds), (int32_t)bounds.size() / 2, preserve ? 1 : 0, t, udt));
            }
            if (!AcceptOp(',')) break;
        }
        return Add(S_BLOCK, tok, -1, List(parts), (int32_t)parts.size());
    }

    int32_t ConstStatement(int32_t tok)
    {
        std::vector<int32_t> parts;
        for (;;) {
            const int32_t vtok = (int32_t)i;
            char suffix = 0;
            const std::string n = Ident(&suffix);
            ++i;
            VType t = SuffixType(suffix);
            int32_t udt = -1;
            if (AcceptKw(KW_AS)) t = AsType(&udt, false);
            ExpectOp('=');
            // Read before the name is declared: inside a procedure, Const x = x + 1 takes an
            // existing module variable x. The value is an expression node stored by an S_ASSIGN,
            // not a number folded here.
            const int32_t value = Expr();
            bool local;
            const int32_t slot = Declare(n, t, -1, true, &local);
            parts.push_back(Add(S_ASSIGN, vtok, VarNode(vtok, slot, local), value));
            if (!AcceptOp(',')) break;
        }
        return Add(S_BLOCK, tok, -1, List(parts), (int32_t)parts.size());
    }

    int32_t PrintStatement(int32_t tok)
    {
        int32_t file = -1;
        if (AcceptOp('#')) {
            file = Expr();
            ExpectOp(',');
        }
        std::vector<int32_t> items;  // expressions, -1 for ';' and -2 for ','
        // Else also ends the list, for a line such as If a Then Print b Else Print c. Print a; b
        // gives a, -1, b, and a trailing semicolon stays as a final -1, which tells it apart from
        // a plain Print a.
        while (!IsEol() && !IsKw(KW_ELSE)) {
            if (AcceptOp(';')) items.push_back(-1);
            else if (AcceptOp(',')) items.push_back(-2);
            else items.push_back(Expr());
        }
        return Add(S_PRINT, tok, file, List(items), (int32_t)items.size());
    }

    int32_t OpenStatement(int32_t tok)
    {
        const int32_t path = Expr();
        ExpectKw(KW_FOR);
        int16_t mode;
        if (AcceptKw(KW_INPUT)) mode = OPEN_INPUT;
        else if (AcceptKw(KW_OUTPUT)) mode = OPEN_OUTPUT;
        else if (AcceptKw(KW_APPEND)) mode = OPEN_APPEND;
        else Fail("expected Input, Output or Append");
        ExpectKw(KW_AS);
        AcceptOp('#');
        const int32_t num = Expr();
        return Add(S_OPEN, tok, path, num, -1, mode);
    }

    // Statements of a single-line If branch, up to Else or the line end.
    int32_t InlineBlock()
    {
        const int32_t blk = Add(S_BLOCK, (int32_t)i);
        std::vector<int32_t> st;
        for (;;) {
            st.push_back(Simple(false));
            // A value of exactly 1 is a colon with more text on the same line, so the branch goes
            // on. With 2 or 3 the line ends there, and the token is left for Statement. In x = 1:
            // Else the colon is consumed, so that IfStatement finds the Else.
            if (T().kind == TK_EOL && T().ival == 1 && At(i + 1).kind != TK_EOF) {
                ++i;
                if (IsKw(KW_ELSE)) break;
                continue;
            }
            break;
        }
        c->nodes[blk].b = List(st);
        c->nodes[blk].c = (int32_t)st.size();
        return blk;
    }

    int32_t IfStatement(int32_t tok)
    {
        // With ElseIf and Else the list reads a, block, b, block, -1, block and has a count of 6.
        // Both forms of If build it the same way.
        std::vector<int32_t> parts;  // condition, block pairs; -1 condition for Else
        parts.push_back(Expr());
        ExpectKw(KW_THEN);
        // The token after Then picks the form. The lexer has dropped comments, so Then followed by
        // a remark still opens a block.
        if (T().kind != TK_EOL) {  // single line
            parts.push_back(InlineBlock());
            if (AcceptKw(KW_ELSE)) {
                parts.push_back(-1);
                parts.push_back(InlineBlock());
            }
            return Add(S_IF, tok, -1, List(parts), (int32_t)parts.size());
        }
        ExpectEol();
        parts.push_back(Block({KW_ELSEIF, KW_ELSE, KW_END}));
        for (;;) {
            if (AcceptKw(KW_ELSEIF)) {
                parts.push_back(Expr());
                ExpectKw(KW_THEN);
                ExpectEol();
                parts.push_back(Block({KW_ELSEIF, KW_ELSE, KW_END}));
                continue;
            }
            if (AcceptKw(KW_ELSE)) {
                // Behind Else just End closes the block, so a further ElseIf or Else is read as a
                // statement and refused as unexpected.
                ExpectEol();
                parts.push_back(-1);
                parts.push_back(Block({KW_END}));
            }
            break;
        }
        ExpectKw(KW_END);
        ExpectKw(KW_IF);
        return Add(S_IF, tok, -1, List(parts), (int32_t)parts.size());
    }

    int32_t SelectStatement(int32_t tok)
    {
        ExpectKw(KW_CASE);
        const int32_t subject = Expr();
        ExpectEol();
        std::vector<int32_t> cases;
        bool sawElse = false;
        for (;;) {
            while (T().kind == TK_EOL) ++i;
            if (!IsKw(KW_CASE)) break;
            const int32_t ctok = (int32_t)i++;
            std::vector<int32_t> tests;
            bool isElse = false;
            if (AcceptKw(KW_ELSE)) {
                if (sawElse) Fail("Case Else twice");
                isElse = sawElse = true;
            } else {
                // Case Else has to be the last one.
                if (sawElse) Fail("Case after Case Else");
                for (;;) {
                    const int32_t ttok = (int32_t)i;
                    if (AcceptKw(KW_IS)) {
                        if (T().kind != TK_OP) Fail("expected a comparison after Is");
                        const int32_t op = T().ival;
                        ++i;
                        // The operator goes into num: Case Is >= 5 has the node of 5 in a and
                        // OP_GE, 257, in num.
                        tests.push_back(Add(S_CASETEST, ttok, Expr(), -1, -1, CT_IS, 0, op));
                    } else {
                        // One Case may mix its tests: Case 1 To 3, 7 gives a range and a value,
                        // kept in source order.
                        const int32_t a = Expr();
                        if (AcceptKw(KW_TO)) tests.push_back(Add(S_CASETEST, ttok, a, Expr(), -1, CT_RANGE));
                        else tests.push_back(Add(S_CASETEST, ttok, a, -1, -1, CT_VALUE));
                    }
                    if (!AcceptOp(',')) break;
                }
            }
            // The line end is optional, so the body may start on the same line. In Case 1: x = 2
            // the colon is this token.
            if (T().kind == TK_EOL) ++i;
            const int32_t body = Block({KW_CASE, KW_END});
            // x marks Case Else, whose list of tests is empty.
            cases.push_back(Add(S_CASE, ctok, body, List(tests), (int32_t)tests.size(), isElse ? 1 : 0));
        }
        ExpectKw(KW_END);
        ExpectKw(KW_SELECT);
        return Add(S_SELECT, tok, subject, List(cases), (int32_t)cases.size());
    }

    int32_t ForStatement(int32_t tok)
    {
        if (IsKw(KW_EACH)) Fail("For Each is not supported");
        const int32_t var = NameExpr(true);
        if (c->nodes[var].op != E_VAR && c->nodes[var].op != E_INDEX && c->nodes[var].op != E_FIELD)
            Fail("For needs a variable");
        ExpectOp('=');
        const int32_t from = Expr();
        ExpectKw(KW_TO);
        const int32_t to = Expr();
        // -1 here is the index for no Step clause, not a step value: a written Step -1 has a node
        // of its own.
        const int32_t step = AcceptKw(KW_STEP) ? Expr() : -1;
        ExpectEol();
        const int32_t body = Block({KW_NEXT});
        ExpectKw(KW_NEXT);
        if (T().kind == TK_IDENT) ++i;  // the counter's name after Next
        // Fixed places, so the count is 4 even without a Step.
        const std::vector<int32_t> parts{from, to, step, body};
        return Add(S_FOR, tok, var, List(parts), 4);
    }

    int32_t DoStatement(int32_t tok)
    {
        int16_t form = DO_NONE;
        int32_t cond = -1;
        if (AcceptKw(KW_WHILE)) {
            form = DO_PRE_WHILE;
            cond = Expr();
        } else if (AcceptKw(KW_UNTIL)) {
            form = DO_PRE_UNTIL;
            cond = Expr();
        }
        ExpectEol();
        const int32_t body = Block({KW_LOOP});
        ExpectKw(KW_LOOP);
        // The condition after Loop is read just when Do had none. With both, the second While or
        // Until is left over and fails at the line end. With neither, cond stays -1 and the form
        // DO_NONE.
        if (form == DO_NONE) {
            if (AcceptKw(KW_WHILE)) {
                form = DO_POST_WHILE;
                cond = Expr();
            } else if (AcceptKw(KW_UNTIL)) {
                form = DO_POST_UNTIL;
                cond = Expr();
            }
        }
        return Add(S_DO, tok, cond, body, -1, form);
    }

    // ---- module level ----
    void TypeBlock()
    {
        // Called by Scan with the cursor behind Type. It stops after End Type, and Program later
        // skips the same lines.
        const std::string n = Ident();
        ++i;
        ExpectEol();
        for (const UdtInfo& u : c->udts)
            if (u.name == n) Fail("type " + n + " is defined twice");
        UdtInfo u;
        u.name = n;
        for (;;) {
            while (T().kind == TK_EOL) ++i;
            if (IsKw(KW_END)) break;
            if (T().kind == TK_EOF) Fail("Type without End Type");
            Field f{};
            f.name = Ident();
            ++i;
            f.count = 1;
            if (AcceptOp('(')) {
                if (T().kind != TK_INT) Fail("a field array needs a fixed bound");
                // 64-bit values keep hi - lo from overflowing. (3) means 0 to 3, so lb 0 and count
                // 4; (1 To 3) gives lb 1 and count 3.
                int64_t lo = 0, hi = T().ival;
                ++i;
                if (AcceptKw(KW_TO)) {
                    if (T().kind != TK_INT) Fail("a field array needs a fixed bound");
                    lo = hi;
                    hi = T().ival;
                    ++i;
                }
                ExpectOp(')');
                if (hi < lo || hi - lo >= 4096) Fail("bad field array bounds");
                f.lb = (int32_t)lo;
                f.count = (int32_t)(hi - lo + 1);
            }
            ExpectKw(KW_AS);
            int32_t udt;
            f.type = AsType(&udt, false);
            // Fields are laid out in 32-bit words, which leaves no room for strings, variants or
            // other user types.
            if (f.type == VT_STRING || f.type == VT_VARIANT) Fail("fields are Long, Integer, Single or Double");
            for (const Field& g : u.fields)
                if (g.name == f.name) Fail("field " + f.name + " is defined twice");
            // A Double takes two words, the others one. Long a, Double b(1 To 3) and Integer c get
            // offsets 0, 1 and 7, and the type is 8 words long.
            f.off = u.words;
            u.words += f.count * (f.type == VT_DOUBLE ? 2 : 1);
            // One field adds at most 8192 words, so the sum cannot overflow before this test. The
            // limit also keeps field indices within the 16 bits that Fields gives them.
            if (u.words > 65536) Fail("type too large");
            u.fields.push_back(f);
            ExpectEol();
        }
        ExpectKw(KW_END);
        ExpectKw(KW_TYPE);
        if (u.fields.empty()) Fail("type without fields");
        c->udts.push_back(u);
    }

    void ParamList(Proc* pr)
    {
        // No brackets at all and an empty pair both mean no parameters.
        if (!AcceptOp('(')) return;
        if (AcceptOp(')')) return;
        for (;;) {
            Param p{};
            p.byval = false;
            // ByRef is the default, so the word itself is read and changes nothing.
            if (AcceptKw(KW_BYVAL)) p.byval = true;
            else AcceptKw(KW_BYREF);
            char suffix = 0;
            p.name = Ident(&suffix);
            ++i;
            p.type = SuffixType(suffix);
            p.udt = -1;
            if (AcceptOp('(')) {
                ExpectOp(')');
                p.isArray = true;
            }
            if (AcceptKw(KW_AS)) {
                // any is not a keyword and has its special meaning just for a ByRef parameter of a
                // host function; elsewhere it goes to AsType like any other name.
                if (pr->isHost && !p.byval && T().kind == TK_IDENT && c->pool[T().ival] == "any") {
                    ++i;
                    p.any = true;
                } else {
                    p.type = AsType(&p.udt);
                }
            }
            if (p.byval && (p.isArray || p.type == VT_UDT)) Fail("arrays and user types are passed ByRef");
            for (const Param& q : pr->params)
                if (q.name == p.name) Fail("parameter " + p.name + " is named twice");
            pr->params.push_back(p);
            if (AcceptOp(')')) return;
            ExpectOp(',');
        }
    }

    // Sub/Function headers are read before the bodies so calls may come before definitions.
    void Header(bool isFunc, bool isHost)
    {
        Proc pr;
        pr.declTok = (int32_t)i;
        char suffix = 0;
        pr.name = Ident(&suffix);
        // For a name token, num holds the pool index of the original spelling, put there by the
        // lexer. It must be read before the cursor moves on.
        const std::string spelled = c->pool[(size_t)T().num];
        pr.spelled = spelled;
        ++i;
        pr.isFunc = isFunc;
        pr.isHost = isHost;
        pr.ret = isFunc ? SuffixType(suffix) : VT_VARIANT;
        std::string libName;
        if (isHost) {
            ExpectKw(KW_LIB);
            // The library and alias strings must be present but are read past; the resolver is
            // asked by the declared name.
            if (T().kind != TK_STR) Fail("expected the library name");
            ++i;
            if (AcceptKw(KW_ALIAS)) {
                if (T().kind != TK_STR) Fail("expected the alias");
                ++i;
            }
        }
        ParamList(&pr);
        if (isFunc && AcceptKw(KW_AS)) {
            int32_t udt;
            pr.ret = AsType(&udt, false);
        }
        if (FindProc(pr.name) >= 0 || FindBuiltin(pr.name) >= 0) Fail("'" + pr.name + "' is defined twice");
        if (FindGlobal(pr.name) >= 0) Fail("'" + pr.name + "' is already a variable");
        if (isHost) {
            for (const Param& p : pr.params)
                if ((p.type == VT_VARIANT && !p.any) || p.isArray) Fail("host arguments need a type and no ()");
            // A host function that cannot be resolved does not stop the parse: host stays null,
            // and the script still gets its tree.
            if (c->resolve && !c->resolve(c->resolveUser, spelled.c_str(), &pr.host, &pr.tag)) pr.host = nullptr;
        } else {
            // Parameters come first, so argument k belongs to slot k, and the result follows.
            // Function f(a, b) has a in 0, b in 1 and its result in 2. For a Sub retSlot stays -1.
            for (const Param& p : pr.params) pr.locals.push_back({p.name, p.type, p.udt, false});
            if (isFunc) {
                pr.retSlot = (int32_t)pr.locals.size();
                pr.locals.push_back({"", pr.ret, -1, false});
            }
        }
        c->procs.push_back(pr);
    }

    // First pass: types, declarations and procedure headers, in source order.
    void Scan()
    {
        for (i = 0; i < c->toks.size(); ++i) {
            // Looks at the first word of a statement only, so the Sub in End Sub and the Function
            // in Exit Function are not taken for headers.
            if (i > 0 && c->toks[i - 1].kind != TK_EOL) continue;
            while (IsKw(KW_PUBLIC) || IsKw(KW_PRIVATE)) ++i;
            if (IsKw(KW_TYPE)) {
                ++i;
                TypeBlock();
            } else if (IsKw(KW_DECLARE)) {
                ++i;
                if (AcceptKw(KW_FUNCTION)) Header(true, true);
                else if (AcceptKw(KW_SUB)) Header(false, true);
                else Fail("expected Function or Sub");
            } else if (IsKw(KW_SUB) || IsKw(KW_FUNCTION)) {
                const bool f = IsKw(KW_FUNCTION);
                ++i;
                Header(f, false);
            }
            if (i >= c->toks.size()) break;
            while (i < c->toks.size() && c->toks[i].kind != TK_EOL) ++i;
        }
    }

    void Program()
    {
        // Has to come first: bodies need the types and every procedure header, also those further
        // down.
        Scan();
        i = 0;
        std::vector<int32_t> top;
        bool onlyDecls = true;
        int32_t firstExec = -1;
        // Bodies are matched to headers by order, as both passes meet them in the same sequence.
        // Host functions have no body and are skipped: with Declare A, Sub B, Function C, B takes
        // index 1 and C takes 2.
        int32_t procIndex = 0;
        for (;;) {
            while (T().kind == TK_EOL) ++i;
            if (T().kind == TK_EOF) break;
            // The word is dropped in front of Sub, Function, Type or Declare. Before a variable
            // name it stays and leads to the declaration code below.
            while (IsKw(KW_PUBLIC) || IsKw(KW_PRIVATE)) {
                if (At(i + 1).kind == TK_KW && (At(i + 1).ival == KW_SUB || At(i + 1).ival == KW_FUNCTION ||
                                                At(i + 1).ival == KW_TYPE || At(i + 1).ival == KW_DECLARE))
                    ++i;
                else break;
            }
            // The search for End Type needs no test for the end of the code, as the first pass has
            // refused a type that is not closed.
            if (IsKw(KW_TYPE)) {  // read in the first pass
                while (!(IsKw(KW_END) && At(i + 1).kind == TK_KW && At(i + 1).ival == KW_TYPE)) ++i;
                i += 2;
                ExpectEol();
                continue;
            }
            if (IsKw(KW_DECLARE)) {
                while (!IsEol()) ++i;
                ExpectEol();
                continue;
            }
            if (IsKw(KW_SUB) || IsKw(KW_FUNCTION)) {
                const bool isFunc = IsKw(KW_FUNCTION);
                while (procIndex < (int32_t)c->procs.size() && c->procs[procIndex].isHost) ++procIndex;
                proc = procIndex++;
                while (!IsEol()) ++i;  // the header, read in the first pass
                ExpectEol();
                c->procs[proc].body = Block({KW_END});
                ExpectKw(KW_END);
                ExpectKw(isFunc ? KW_FUNCTION : KW_SUB);
                ExpectEol();
                // Just a Sub without parameters counts as the entry; a Function named main is an
                // ordinary procedure.
                if (c->procs[proc].name == "main" && !isFunc && c->procs[proc].params.empty()) c->mainProc = proc;
                // Back to module level, or the names that follow would land in this procedure's
                // locals.
                proc = -1;
                continue;
            }
            const bool decl = IsKw(KW_DIM) || IsKw(KW_CONST) || IsKw(KW_GLOBAL) || IsKw(KW_PUBLIC) ||
                              IsKw(KW_PRIVATE) || IsKw(KW_OPTION);
            if (!decl && firstExec < 0) firstExec = (int32_t)i;
            if (!decl) onlyDecls = false;
            const int32_t blk = Block({KW_SUB, KW_FUNCTION, KW_DECLARE, KW_TYPE, KW_PUBLIC, KW_PRIVATE});
            // Labels collected in the block keep their positions; the block runs as one statement.
            top.push_back(blk);
            const Node& b = c->nodes[blk];
            // The block may hold many statements after the first, so its entries are sorted one by
            // one. Dim, Const and Option are declarations; ReDim and labels count as work.
            for (int32_t k = 0; k < b.c; ++k) {
                const uint8_t op = c->nodes[c->kids[b.b + k]].op;
                const Token& ft = c->toks[c->nodes[c->kids[b.b + k]].tok];
                const bool isDecl =
                    op == S_NOP || (op == S_BLOCK && ft.kind == TK_KW &&
                                    (ft.ival == KW_DIM || ft.ival == KW_CONST || ft.ival == KW_GLOBAL ||
                                     ft.ival == KW_PUBLIC || ft.ival == KW_PRIVATE || ft.ival == KW_OPTION));
                if (!isDecl) {
                    onlyDecls = false;
                    if (firstExec < 0) firstExec = c->nodes[c->kids[b.b + k]].tok;
                }
            }
            if (T().kind == TK_EOF) break;
            if (IsKw(KW_PUBLIC) || IsKw(KW_PRIVATE)) {
                // Public Dim-like declaration at module level.
                const int32_t tok = (int32_t)i++;
                top.push_back(DimStatement(tok, false, false));
                ExpectEol();
            }
        }
        // With a Sub Main, nothing but declarations may stand outside the procedures. The cursor
        // is moved so the message names the first offending statement.
        if (c->mainProc >= 0 && !onlyDecls) {
            i = (size_t)firstExec;
            Fail("statement outside a procedure (the script has a Sub Main)");
        }
        // Module-level array bounds and constant values are nodes in this block too, so it matters
        // even when there is a Sub Main.
        c->mainBody = Add(S_BLOCK, 0, -1, List(top), (int32_t)top.size());
        c->hasWork = c->mainProc >= 0 || !onlyDecls;
        // Resolved last because a Goto may stand above its label. Name and procedure must both
        // match, with -1 for module level, and the index into c->labels goes into a.
        for (const auto& g : gotos) {
            const Node& n = c->nodes[g.first];
            const std::string& name = c->pool[g.second];
            int32_t found = -1;
            for (size_t l = 0; l < c->labels.size(); ++l)
                if (c->labels[l].name == name && c->labels[l].proc == n.c) found = (int32_t)l;
            if (found < 0) {
                i = (size_t)n.tok;
                Fail("label " + name + " is not defined");
            }
            c->nodes[g.first].a = found;
        }
    }
};

}  // namespace

std::string Bas_Where(const BasContext* c, int32_t tok)
{
    if (c->toks.empty()) return "?";
    // An index outside the list, a negative one included after the cast, falls back to the last
    // token. A token whose unit has no source is reported as "code".
    const Token& t = c->toks[(size_t)tok < c->toks.size() ? tok : c->toks.size() - 1];
    const std::string name = (size_t)t.unit < c->units.size() ? c->units[t.unit].name : "code";
    return name + ":" + std::to_string(t.line);
}

bool Bas_IsKeyword(const char* name)
{
    // A null name is treated as an empty one.
    std::string n = name ? name : "";
    for (char& ch : n) ch = (char)std::tolower((unsigned char)ch);
    for (const char* k : BAS_KEYWORDS)
        if (n == k) return true;
    // These are reserved without being in the table: rem is handled by the lexer, true and false
    // by NameExpr.
    return n == "rem" || n == "true" || n == "false";
}

bool Bas_Parse(BasContext* c)
{
    // A context can be parsed again: the old tree goes, while the tokens and pool stay.
    c->nodes.clear();
    c->kids.clear();
    c->procs.clear();
    c->globals.clear();
    c->udts.clear();
    c->labels.clear();
    c->mainBody = c->mainProc = -1;
    c->hasWork = true;
    Token eof{};
    eof.kind = TK_EOF;
    // The closing token borrows the last token's line and unit, so an error at the end of the code
    // points to its last line.
    eof.line = c->toks.empty() ? 1 : c->toks.back().line;
    eof.unit = c->toks.empty() ? 0 : c->toks.back().unit;
    // The test keeps a second parse from adding another TK_EOF. Parser relies on this token being
    // there, even when no code was lexed.
    if (c->toks.empty() || c->toks.back().kind != TK_EOF) c->toks.push_back(eof);
    Parser p;
    p.c = c;
    try {
        p.Program();
    } catch (const ParseError&) {
        // c->error is set at this point, and the arrays may hold a partly built tree.
        return false;
    }
    return true;
}
