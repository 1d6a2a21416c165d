// The runner: walks the tree. Runtime errors end the run with one reason and the line.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/basic/basic_internal.h"
#include "platform/basic/basic_tree.h"
#include "platform/basic/basic_value.h"

namespace {

// Executes a parsed program by recursing over the nodes in a BasContext. Exec runs statements and
// returns a Flow that tells the enclosing block, loop or procedure how control leaves; Eval writes
// an expression's value into a Val; Place resolves a variable, subscript or field to an LRef,
// through which Load reads and Put writes with conversion. Call binds arguments to a new Frame or
// passes them to a host function. Frames, call depth, step count, open files, the pending GoTo
// label and the unfinished Print line are shared through the context. Fail stores its message
// there and throws RunError, which Bas_Run catches.
struct RunError {};
// Thrown by End to unwind all nested Exec and Call levels at once; Bas_Run treats it as a
// successful end, unlike RunError.
struct EndRun {};

// Keeps nothing but the context pointer, so state that must outlive one method belongs in the
// BasContext or in a Frame.
struct Runner {
    BasContext* c;

    // Does not return, so the code after a test that fails this way can rely on the test. A
    // negative node, used where no node is at hand, reports the place of token 0.
    [[noreturn]] void Fail(int32_t node, const std::string& why)
    {
        c->error = Bas_Where(c, node >= 0 ? c->nodes[node].tok : 0) + ": " + why;
        throw RunError{};
    }

    // Counts one unit of work: a statement, a procedure call or a further loop round. A stepLimit
    // of 0 means no limit.
    void Step(int32_t node)
    {
        ++c->steps;
        if (c->stepLimit && c->steps > c->stepLimit) Fail(node, "step limit reached");
        // The stop callback is asked at steps 4096, 8192 and so on, when the low twelve bits are
        // zero. A stop request can therefore wait up to 4095 steps before it is seen.
        if ((c->steps & 4095) == 0 && c->stop && c->stop(c->stopUser)) Fail(node, "run stopped");
    }

    // ---- storage ----
    void Init(int32_t node, Store& s, VType t, int32_t udt, int32_t ndim, const int32_t* lb, const int32_t* n)
    {
        // Starts at 1 so that a scalar, which has no dimensions, still gets one element. A
        // dimension of size 0 is allowed and gives an empty array. The limit is tested after each
        // factor, before the next one multiplies the product.
        int64_t count = 1;
        for (int32_t k = 0; k < ndim; ++k) {
            if (n[k] < 0) Fail(node, "array bounds out of order");
            count *= n[k];
            if (count > BAS_MAX_ELEMENTS) Fail(node, "array too large");
        }
        s.type = t;
        s.udt = udt;
        // A record occupies this many 32-bit words of w per element. Other types leave it at 0 and
        // take one entry of the vector that matches their type.
        s.recw = t == VT_UDT ? c->udts[udt].words : 0;
        s.ndim = ndim;
        for (int32_t k = 0; k < 2; ++k) {
            s.lb[k] = k < ndim ? lb[k] : 0;
            s.n[k] = k < ndim ? n[k] : 1;
        }
        s.count = (size_t)count;
        // The store may have held another type before, so all vectors are emptied and only the one
        // for t is filled below.
        s.w.clear();
        s.f.clear();
        s.d.clear();
        s.s.clear();
        s.v.clear();
        // The earlier test limits elements, this one limits words: 1000 records of 20 words count
        // as 20000.
        if (t == VT_UDT && count * s.recw > BAS_MAX_ELEMENTS) Fail(node, "array too large");
        switch (t) {
        // Integer and Long share the 32-bit words of w. The 16-bit range of an Integer is kept by
        // Conv when Put stores a value, not by the storage.
        case VT_INT:
        case VT_LONG: s.w.assign(s.count, 0); break;
        case VT_SINGLE: s.f.assign(s.count, 0.f); break;
        case VT_DOUBLE: s.d.assign(s.count, 0.0); break;
        case VT_STRING: s.s.assign(s.count, std::string()); break;
        case VT_UDT: s.w.assign(s.count * (size_t)s.recw, 0); break;
        default: {
            Val empty;
            empty.t = VT_VARIANT;  // Empty: "" as text, 0 as a number
            s.v.assign(s.count, empty);
            break;
        }
        }
    }
    // Gives each variable its own scalar store of the declared type. Arrays get their dimensions
    // later, when S_DIM runs.
    void InitFrame(Frame& f, const std::vector<VarInfo>& vars)
    {
        // Sized before the loop because st points at own inside the same element; growing or
        // copying the vector later would leave those pointers behind.
        f.vars.resize(vars.size());
        for (size_t k = 0; k < vars.size(); ++k) {
            Var& v = f.vars[k];
            Init(-1, v.own, vars[k].type, vars[k].udt, 0, nullptr, nullptr);
            v.st = &v.own;
        }
    }
    // A nonzero x selects the current procedure's frame, otherwise the globals. The result depends
    // on c->frame at this moment, so Call must resolve arguments before it switches frames.
    Var& VarOf(const Node& n) { return n.x ? c->frame->vars[n.a] : c->globalFrame->vars[n.a]; }

    // A plain variable is placed inline; subscripts, fields and every failure go the long way.
    LRef Place(int32_t node)
    {
        const Node& n = c->nodes[node];
        if (n.op == E_VAR) {
            const Var& v = VarOf(n);
            if (v.idx < 0 && v.st->ndim == 0) return LRef{v.st, 0, v.woff, v.ft};
        }
        return PlaceSlow(node);
    }
    // Builds an LRef in one of two forms. With woff below 0 it means the whole element idx, and
    // the store's type counts; with woff of 0 or more it means a field starting at that word of
    // record idx, and ft gives the type.
    [[gnu::noinline]] LRef PlaceSlow(int32_t node)
    {
        const Node& n = c->nodes[node];
        LRef r;
        switch (n.op) {
        case E_VAR: {
            Var& v = VarOf(n);
            r.st = v.st;
            // A negative idx marks a variable that stands for its whole store; 0 or more marks a
            // by-reference parameter bound to one element.
            r.idx = v.idx < 0 ? 0 : v.idx;
            r.woff = v.woff;
            r.ft = v.ft;
            if (v.idx < 0 && v.st->ndim > 0) Fail(node, "an array is used as a value");
            // A bound parameter remembers an index, and the procedure may ReDim the array behind
            // it to a smaller size, so the index is tested again at each use.
            if ((size_t)r.idx >= r.st->count) Fail(node, "subscript out of range");
            return r;
        }
        case E_INDEX: {
            Var& v = VarOf(c->nodes[n.a]);
            if (v.idx >= 0 || v.st->ndim == 0) Fail(node, "not an array");
            Store* s = v.st;
            if (s->ndim != n.c) Fail(node, "wrong number of subscripts");
            // The first subscript varies fastest. In an array dimensioned (0 To 2, 0 To 3),
            // element (1, 2) lies at 1 + 2 * 3 = 7. ReDim Preserve depends on this order.
            int64_t idx = 0, mul = 1;
            for (int32_t k = 0; k < n.c; ++k) {
                const int64_t sub = ToLong(c->kids[n.b + k]);
                const int64_t off = sub - s->lb[k];
                if (off < 0 || off >= s->n[k]) Fail(node, "subscript out of range");
                idx += off * mul;
                mul *= s->n[k];
            }
            r.st = s;
            r.idx = (int32_t)idx;
            return r;
        }
        case E_FIELD: {
            r = Place(n.a);
            // Only a whole record can be taken apart; a place that is already a field is refused
            // here.
            if (r.st->type != VT_UDT || r.woff >= 0) Fail(node, "not a variable of a user type");
            // n.b packs two indexes: the user type in the high 16 bits and the field in the low
            // 16. The value 0x20003 means field 3 of type 2.
            const Field& f = c->udts[n.b >> 16].fields[n.b & 0xffff];
            if (r.st->udt != n.b >> 16) Fail(node, "type mismatch");
            int32_t off = f.off;
            if (n.c >= 0) {
                const int64_t sub = ToLong(n.c) - f.lb;
                if (sub < 0 || sub >= f.count) Fail(node, "subscript out of range");
                // A Double takes two words, the other field types one. For a Double field at word
                // 4 with lower bound 1, subscript 3 gives 4 + 2 * 2 = 8.
                off += (int32_t)sub * (f.type == VT_DOUBLE ? 2 : 1);
            } else if (f.count > 1) {
                Fail(node, "field " + f.name + " needs a subscript");
            }
            r.woff = off;
            r.ft = f.type;
            return r;
        }
        default: Fail(node, "not a variable");
        }
    }

    // Sets t and the member that goes with it: i for Integer and Long, d for Single and Double, s
    // for text. Other members may keep old contents, so a reader must look at t first.
    void Load(int32_t node, const LRef& r, Val& out)
    {
        if (r.woff >= 0) {
            const int32_t* w = &r.st->w[(size_t)r.idx * r.st->recw + r.woff];
            out.t = r.ft;
            switch (r.ft) {
            case VT_INT:
            case VT_LONG: out.i = w[0]; break;
            case VT_SINGLE: {
                float f;
                // The bits are copied rather than read through a cast pointer: the words are
                // int32_t, and a Double may start at a word that is not aligned for it.
                std::memcpy(&f, w, 4);
                out.d = f;
                break;
            }
            default: std::memcpy(&out.d, w, 8); break;
            }
            return;
        }
        switch (r.st->type) {
        case VT_INT:
        case VT_LONG:
            out.t = r.st->type;
            out.i = r.st->w[r.idx];
            break;
        case VT_SINGLE:
            out.t = VT_SINGLE;
            out.d = r.st->f[r.idx];
            break;
        case VT_DOUBLE:
            out.t = VT_DOUBLE;
            out.d = r.st->d[r.idx];
            break;
        case VT_STRING:
            out.t = VT_STRING;
            out.s = r.st->s[r.idx];
            break;
        // The value is copied with the type it holds. A value whose own tag is VT_VARIANT is the
        // Empty one, which Binary and the unary operators replace before they calculate.
        case VT_VARIANT: out = r.st->v[r.idx]; break;
        default: Fail(node, "a user type is used as a value");
        }
    }
    // Conversion comes before the write, so a value that does not convert ends the run with the
    // target unchanged.
    void Put(int32_t node, const LRef& r, const Val& v)
    {
        if (r.woff >= 0) {
            int32_t* w = &r.st->w[(size_t)r.idx * r.st->recw + r.woff];
            switch (r.ft) {
            case VT_INT: w[0] = Conv(node, v, VT_INT).i; break;
            case VT_LONG: w[0] = Conv(node, v, VT_LONG).i; break;
            case VT_SINGLE: {
                const float f = (float)Conv(node, v, VT_SINGLE).d;
                std::memcpy(w, &f, 4);
                break;
            }
            default: {
                const double d = Num(node, v);
                std::memcpy(w, &d, 8);
                break;
            }
            }
            return;
        }
        switch (r.st->type) {
        case VT_INT:
        case VT_LONG:
            // Integer and Long values go into a Long as they are. An Integer target always passes
            // through Conv, so storing 40000 there fails with overflow.
            r.st->w[r.idx] = r.st->type == VT_LONG && IsInt(v.t) ? v.i : Conv(node, v, r.st->type).i;
            break;
        case VT_SINGLE: r.st->f[r.idx] = (float)Conv(node, v, VT_SINGLE).d; break;
        case VT_DOUBLE: r.st->d[r.idx] = Num(node, v); break;
        case VT_STRING: r.st->s[r.idx] = v.t == VT_STRING ? v.s : Bas_ValText(v); break;
        case VT_VARIANT: r.st->v[r.idx] = v; break;
        default: Fail(node, "a user type needs a variable of its type");
        }
    }

    // ---- conversions ----
    double Num(int32_t node, const Val& v)
    {
        // Text is parsed and must be a number, or the run ends; the message quotes at most 40
        // characters of it.
        if (v.t == VT_INT || v.t == VT_LONG) return v.i;
        if (v.t != VT_STRING) return v.d;
        double d;
        if (!Bas_ParseNumber(v.s, &d, true)) Fail(node, "type mismatch: \"" + v.s.substr(0, 40) + "\" is not a number");
        return d;
    }
    // Returns a new value tagged t. It evaluates no nodes, so it cannot move storage while Put
    // holds a pointer into it.
    Val Conv(int32_t node, const Val& v, VType t)
    {
        Val o;
        o.t = t;
        if (t == VT_STRING) {
            o.s = Bas_ValText(v);
            return o;
        }
        if ((t == VT_INT || t == VT_LONG)) {
            if (v.t == VT_LONG || v.t == VT_INT) o.i = v.i;
            else {
                // Rounds to the nearest whole number, halves to the even one in the default
                // rounding mode: 2.5 gives 2 and 3.5 gives 4. The range test is a negated one so
                // that NaN fails too, and it must precede the cast, which is undefined outside
                // int32.
                const double d = std::nearbyint(Num(node, v));
                if (!(d >= -2147483648.0 && d <= 2147483647.0)) Fail(node, "overflow");
                o.i = (int32_t)d;
            }
            // Applies to whole-number sources as well: a Long of 40000 skips the rounding above
            // and is stopped here.
            if (t == VT_INT && (o.i < -32768 || o.i > 32767)) Fail(node, "overflow");
            return o;
        }
        o.d = Num(node, v);
        if (t == VT_SINGLE) {
            // A Double such as 1e39 has no finite Single value, so the test is made in double
            // before the cast.
            if (std::fabs(o.d) > 3.402823466e38) Fail(node, "overflow");
            o.d = (float)o.d;
        }
        return o;
    }
    // A value as a Long: an Integer or Long as it is, anything else converted.
    int32_t LongOf(int32_t node, const Val& v) { return IsInt(v.t) ? v.i : Conv(node, v, VT_LONG).i; }
    // The value is within Long range but returned in 64 bits, so callers can subtract bounds or
    // add 1 without overflow.
    int64_t ToLong(int32_t node)
    {
        Val v;
        Eval(node, v);
        return Conv(node, v, VT_LONG).i;
    }
    double ToNum(int32_t node)
    {
        Val v;
        Eval(node, v);
        return Num(node, v);
    }
    std::string ToStr(int32_t node)
    {
        Val v;
        Eval(node, v);
        return v.t == VT_STRING ? v.s : Bas_ValText(v);
    }
    // A Long result written into out without a temporary value.
    static void SetLong(Val& out, int32_t i)
    {
        out.t = VT_LONG;
        out.i = i;
        if (!out.s.empty()) out.s.clear();
    }
    static Val Long(int32_t i)
    {
        Val v;
        v.t = VT_LONG;
        v.i = i;
        return v;
    }
    static Val Dbl(double d)
    {
        Val v;
        v.t = VT_DOUBLE;
        v.d = d;
        return v;
    }
    static Val Str(std::string s)
    {
        Val v;
        v.t = VT_STRING;
        v.s = std::move(s);
        return v;
    }
    // A Double result written into out; overflow fails.
    void SetFinite(int32_t node, Val& out, double d)
    {
        // Infinity and NaN are stopped where they arise: 1e308 * 10 ends the run here instead of
        // spreading through later results.
        if (!std::isfinite(d)) Fail(node, "overflow");
        out.t = VT_DOUBLE;
        out.d = d;
        if (!out.s.empty()) out.s.clear();
    }
    Val Finite(int32_t node, double d)
    {
        if (!std::isfinite(d)) Fail(node, "overflow");
        return Dbl(d);
    }

    // ---- expressions ----
    void Eval(int32_t node, Val& out)
    {
        const Node& n = c->nodes[node];
        switch (n.op) {
        case E_INT:
            out.t = (VType)n.t;
            out.i = (int32_t)n.num;
            return;
        case E_NUM:
            out.t = (VType)n.t;
            out.d = n.num;
            return;
        case E_STR:
            out.t = VT_STRING;
            out.s = c->pool[n.a];
            return;
        case E_VAR: {
            const Var& v = VarOf(n);
            if (v.idx < 0 && v.st->ndim == 0) {  // a plain scalar: its number read in place
                const Store& st = *v.st;
                switch (st.type) {
                case VT_INT:
                case VT_LONG:
                    out.t = st.type;
                    out.i = st.w[0];
                    return;
                case VT_DOUBLE:
                    out.t = VT_DOUBLE;
                    out.d = st.d[0];
                    return;
                default: break;
                }
            }
            // Singles, text, Variants, bound parameters and misuse of an array's name come this
            // way; Place finds the element or fails.
            Load(node, Place(node), out);
            return;
        }
        case E_INDEX:
        case E_FIELD: Load(node, Place(node), out); return;
        case E_CALL: Call(node, &out); return;
        case E_BUILTIN: BuiltinCall(node, out); return;
        case E_UN: {
            Eval(n.a, out);
            // Empty becomes a Long 0 first, so the code below sees only numbers and text.
            if (out.t == VT_VARIANT) out = Long(0);
            if (n.x == 'n') {
                // Not flips bits: Not 0 is -1 and Not 5 is -6. It works as a logical Not on the -1
                // and 0 that comparisons produce.
                out = Long(~Conv(node, out, VT_LONG).i);
                return;
            }
            if (out.t == VT_STRING) out = Dbl(Num(node, out));
            if (out.t == VT_INT || out.t == VT_LONG) {
                // Negated in 64 bits because the lowest value has no positive partner in its type:
                // an Integer of -32768 would become 32768 and fails.
                const int64_t r = -(int64_t)out.i;
                if (r > (out.t == VT_INT ? 32767 : 2147483647)) Fail(node, "overflow");
                out.i = (int32_t)r;
            } else {
                out.d = -out.d;
            }
            return;
        }
        case E_BIN: Binary(node, n, out); return;
        default: Fail(node, "bad code");
        }
    }

    static bool IsInt(VType t) { return t == VT_INT || t == VT_LONG; }

    void Binary(int32_t node, const Node& n, Val& out)
    {
        // Both operands are evaluated before the operator is looked at, so And and Or do not skip
        // the right side, and calls in it run regardless.
        Val a, b;
        Eval(n.a, a);
        Eval(n.b, b);
        const int32_t op = n.x;
        if (op != '&') {  // Empty counts as 0 in arithmetic, as "" beside a text
            // The order matters when both sides are Empty: a becomes Long 0 first, and b then
            // follows the type a has by now.
            if (a.t == VT_VARIANT) a = b.t == VT_STRING ? Str("") : Long(0);
            if (b.t == VT_VARIANT) b = a.t == VT_STRING ? Str("") : Long(0);
        }
        switch (op) {
        case '&':
            out = Str((a.t == VT_STRING ? a.s : Bas_ValText(a)) + (b.t == VT_STRING ? b.s : Bas_ValText(b)));
            if (out.s.size() > BAS_MAX_STRING) Fail(node, "string too long");
            return;
        case 'a': SetLong(out, LongOf(node, a) & LongOf(node, b)); return;
        case 'o': SetLong(out, LongOf(node, a) | LongOf(node, b)); return;
        case 'x': SetLong(out, LongOf(node, a) ^ LongOf(node, b)); return;
        case '=':
        case '<':
        case '>':
        case OP_LE:
        case OP_GE:
        case OP_NE: {
            int cmp;
            // Two texts compare byte by byte, so "B" sorts before "a" and "10" before "9". If just
            // one side is text it must parse as a number, and "10" > 9 holds.
            if (a.t == VT_STRING && b.t == VT_STRING) {
                cmp = a.s.compare(b.s);
            } else {
                const double x = Num(node, a), y = Num(node, b);
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            }
            bool r;
            switch (op) {
            case '=': r = cmp == 0; break;
            case '<': r = cmp < 0; break;
            case '>': r = cmp > 0; break;
            case OP_LE: r = cmp <= 0; break;
            case OP_GE: r = cmp >= 0; break;
            default: r = cmp != 0; break;
            }
            // True is -1, all bits set, so that the bitwise And, Or, Xor and Not also serve as
            // logical operators on comparison results.
            SetLong(out, r ? -1 : 0);
            return;
        }
        case '+':
            if (a.t == VT_STRING && b.t == VT_STRING) {
                out = Str(a.s + b.s);
                if (out.s.size() > BAS_MAX_STRING) Fail(node, "string too long");
                return;
            }
            [[fallthrough]];
        case '-':
        case '*':
            if (IsInt(a.t) && IsInt(b.t)) {
                const int64_t x = a.i, y = b.i;
                // Calculated in 64 bits, where no sum, difference or product of two 32-bit values
                // overflows.
                const int64_t r = op == '+' ? x + y : op == '-' ? x - y : x * y;
                // The result is a Long if either operand is. Two Integers stay an Integer, so 200
                // * 200 fails with overflow, while it gives 40000 if one of them is a Long.
                const VType t = (a.t == VT_LONG || b.t == VT_LONG) ? VT_LONG : VT_INT;
                if (t == VT_INT ? (r < -32768 || r > 32767) : (r < INT32_MIN || r > INT32_MAX)) Fail(node, "overflow");
                out.t = t;
                out.i = (int32_t)r;
                return;
            } else {
                const double x = Num(node, a), y = Num(node, b);
                const double r = op == '+' ? x + y : op == '-' ? x - y : x * y;
                SetFinite(node, out, r);
                // Single with Single or Integer stays a Single. A Long, a Double or text on either
                // side leaves the Double that SetFinite has set.
                if ((a.t == VT_SINGLE || a.t == VT_INT) && (b.t == VT_SINGLE || b.t == VT_INT)) {
                    out.t = VT_SINGLE;
                    out.d = (float)r;
                }
                return;
            }
        case '/': {
            const double y = Num(node, b);
            if (y == 0) Fail(node, "division by zero");
            // The quotient is a Double even for whole operands: 7 / 2 gives 3.5.
            SetFinite(node, out, Num(node, a) / y);
            return;
        }
        case '\\':
        case 'm': {
            const int64_t x = LongOf(node, a), y = LongOf(node, b);
            if (y == 0) Fail(node, "division by zero");
            const int64_t r = op == '\\' ? x / y : x % y;
            if (r > INT32_MAX) Fail(node, "overflow");
            SetLong(out, (int32_t)r);
            return;
        }
        case '^': {
            const double x = Num(node, a), y = Num(node, b);
            // A negative base with a fractional exponent has no real result; pow would return NaN,
            // and SetFinite would report it as overflow.
            if (x < 0 && y != std::floor(y)) Fail(node, "invalid argument to ^");
            if (x == 0 && y < 0) Fail(node, "division by zero");
            SetFinite(node, out, std::pow(x, y));
            return;
        }
        default: Fail(node, "bad code");
        }
    }

    // ---- calls ----
    void Call(int32_t node, Val* out)
    {
        // Counted here as well as in Exec, because a function called inside an expression is not a
        // statement of its own.
        Step(node);
        const Node& n = c->nodes[node];
        const Proc& pr = c->procs[n.a];
        if (pr.isHost) return HostCall(node, pr, out);
        // Its address tells how far the machine stack has grown down from the base set in Bas_Run.
        // Deeply nested expressions can use a lot of stack at a modest call depth, so depth alone
        // is not enough.
        const char mark = 0;
        if (c->depth >= BAS_MAX_DEPTH || (c->stackBase && c->stackBase - &mark > BAS_MAX_STACK))
            Fail(node, "procedure calls nested too deeply");
        Frame f;
        // Parameters take the first slots of the frame in order; the loop below relies on this
        // when it pairs parameter k with f.vars[k].
        InitFrame(f, pr.locals);
        std::vector<std::pair<int32_t, LRef>> back;  // temporaries written back after the call
        for (size_t k = 0; k < pr.params.size(); ++k) {
            const Param& p = pr.params[k];
            // The number of arguments is not compared here, so the tree must hold one for each
            // parameter.
            const int32_t an = c->kids[n.b + k];
            const Node& a = c->nodes[an];
            Var& v = f.vars[k];
            if (p.isArray) {
                if (a.op != E_VAR) Fail(an, "an array argument must be an array's name");
                Var& src = VarOf(a);
                if (src.idx >= 0 || src.st->ndim == 0) Fail(an, "an array argument must be an array's name");
                if (p.type != VT_VARIANT && (p.type != src.st->type || p.udt != src.st->udt))
                    Fail(an, "array type mismatch");
                // An array parameter shares the caller's store whether or not it is ByVal, so
                // changes to elements and a ReDim in the procedure reach the caller's array.
                v.st = src.st;
                continue;
            }
            // The bare name of an array does not count as a place. It falls through to Eval, which
            // fails because an array is used as a value.
            const bool place =
                a.op == E_INDEX || a.op == E_FIELD || (a.op == E_VAR && !(VarOf(a).idx < 0 && VarOf(a).st->ndim > 0));
            if (!p.byval && place) {
                const LRef r = Place(an);
                const VType have = r.woff >= 0 ? r.ft : r.st->type;
                if (p.type == VT_UDT) {
                    if (r.woff >= 0 || have != VT_UDT || r.st->udt != p.udt) Fail(an, "type mismatch");
                } else if (have == VT_UDT && r.woff < 0) {
                    Fail(an, "type mismatch");
                }
                // The parameter becomes an alias of the caller's variable. A Variant parameter can
                // alias a variable of another type; what the procedure stores in it is then
                // converted to the type of that variable.
                if (p.type == VT_VARIANT || have == p.type || p.type == VT_UDT) {
                    v.st = r.st;
                    v.idx = r.idx;
                    v.woff = r.woff;
                    v.ft = r.ft;
                    continue;
                }
                // The types differ, so the parameter works on a converted copy in its own store. A
                // Long passed to an Integer parameter must fit 16 bits here.
                Val t;
                Load(an, r, t);
                Put(an, LRef{&v.own, 0, -1, VT_LONG}, t);
                back.push_back({(int32_t)k, r});
                continue;
            }
            if (p.type == VT_UDT) Fail(an, "a user type argument must be a variable");
            Val t;
            Eval(an, t);
            // With woff at -1 the ft given here is ignored; Put converts to the declared type of
            // the parameter's own store.
            Put(an, LRef{&v.own, 0, -1, VT_LONG}, t);
        }
        // Switched only now because the arguments above belong to the caller's frame. It is
        // switched back before the result is loaded and any temporaries are copied out.
        Frame* saved = c->frame;
        c->frame = &f;
        ++c->depth;
        Flow fl;
        try {
            fl = Exec(pr.body);
        } catch (...) {
            // The frame is a local of this call and is about to be destroyed, so the context must
            // stop pointing at it before the exception goes on.
            c->frame = saved;
            --c->depth;
            throw;
        }
        c->frame = saved;
        --c->depth;
        // No block in the procedure owned the label, so the jump has nowhere to go. Exit from the
        // procedure itself and running off its end both pass as a normal return.
        if (fl == FL_GOTO) Fail(node, "GoTo to a label outside its block");
        if (fl == FL_EXIT_FOR || fl == FL_EXIT_DO) Fail(node, "Exit outside its loop");
        for (const auto& b : back) {
            Val t;
            Load(node, LRef{&f.vars[b.first].own, 0, -1, VT_LONG}, t);
            Put(node, b.second, t);
        }
        if (out) {
            // A function's result is whatever its return variable holds at the end; one never
            // assigned gives the initial value of its type. A Sub used as a value gives 0.
            if (pr.isFunc) Load(node, LRef{f.vars[pr.retSlot].st, 0, -1, VT_LONG}, *out);
            else *out = Long(0);
        }
    }

    void HostCall(int32_t node, const Proc& pr, Val* out)
    {
        const Node& n = c->nodes[node];
        if (!pr.host) Fail(node, "unresolved name " + pr.spelled);
        const size_t np = pr.params.size();
        // The three vectors get their full size at once and are not resized, since args hold
        // pointers to the strings in texts and the stores in temps while the host runs.
        std::vector<BasArg> args(np);
        std::vector<Store> temps(np);
        std::vector<std::string> texts(np);
        std::vector<std::pair<size_t, LRef>> back;
        for (size_t k = 0; k < np; ++k) {
            const Param& p = pr.params[k];
            const int32_t an = c->kids[n.b + k];
            const Node& a = c->nodes[an];
            BasArg& g = args[k];
            g = BasArg{};
            if (p.byval) {
                Val v;
                Eval(an, v);
                switch (p.type) {
                case VT_INT:
                case VT_LONG:
                    g.kind = BAS_ARG_LONG;
                    g.l = Conv(an, v, p.type).i;
                    break;
                case VT_SINGLE:
                    g.kind = BAS_ARG_SINGLE;
                    g.f = (float)Conv(an, v, VT_SINGLE).d;
                    break;
                case VT_DOUBLE:
                    g.kind = BAS_ARG_DOUBLE;
                    g.d = Num(an, v);
                    break;
                default:
                    g.kind = BAS_ARG_TEXT;
                    texts[k] = v.t == VT_STRING ? v.s : Bas_ValText(v);
                    g.text = texts[k].c_str();
                    break;
                }
                continue;
            }
            LRef r;
            bool direct = false;
            if (a.op == E_INDEX || a.op == E_FIELD || a.op == E_VAR) {
                if (a.op == E_VAR && VarOf(a).idx < 0 && VarOf(a).st->ndim > 0) {
                    r.st = VarOf(a).st;  // an array's name: its first element
                    r.idx = 0;
                } else {
                    r = Place(an);
                }
                const VType have = r.woff >= 0 ? r.ft : r.st->type;
                if (p.type == VT_UDT) {
                    if (r.woff >= 0 || have != VT_UDT || r.st->udt != p.udt) Fail(an, "type mismatch");
                }
                // As Any takes the argument's kind from the variable itself, which needs a store
                // with one fixed element type. Fields and Variants are refused for that reason.
                if (p.any && (r.woff >= 0 || have == VT_VARIANT)) Fail(an, "an As Any argument needs a typed variable");
                // The host can work on the variable's own storage if the element types agree;
                // Integer and Long both qualify because they share 32-bit words. A field, or a
                // variable of another type, goes through a temporary.
                direct = r.woff < 0 && (p.any || have == p.type || (IsInt(have) && IsInt(p.type)));
                if (!direct) {
                    back.push_back({k, r});
                    Val v;
                    Load(an, r, v);
                    Init(an, temps[k], p.type, -1, 0, nullptr, nullptr);
                    Put(an, LRef{&temps[k], 0, -1, VT_LONG}, v);
                    r = LRef{&temps[k], 0, -1, VT_LONG};
                }
            } else {
                if (p.type == VT_UDT || p.any) Fail(an, "a user type argument must be a variable");
                Val v;
                Eval(an, v);
                Init(an, temps[k], p.type, -1, 0, nullptr, nullptr);
                Put(an, LRef{&temps[k], 0, -1, VT_LONG}, v);
                r = LRef{&temps[k], 0, -1, VT_LONG};
            }
            Store* s = r.st;
            // The host is told how many elements follow, counted from the one passed: for index 3
            // of an array of 10 that is 7. A temporary gives 1.
            g.count = s->count - (size_t)r.idx;
            switch (p.any ? s->type : p.type) {
            case VT_INT:
            case VT_LONG:
                g.kind = BAS_ARG_LONG_REF;
                g.ptr = &s->w[r.idx];
                break;
            case VT_SINGLE:
                g.kind = BAS_ARG_SINGLE_REF;
                g.ptr = &s->f[r.idx];
                break;
            case VT_DOUBLE:
                g.kind = BAS_ARG_DOUBLE_REF;
                g.ptr = &s->d[r.idx];
                break;
            case VT_STRING:
                g.kind = BAS_ARG_STRING_REF;
                g.str = &s->s[r.idx];
                break;
            case VT_UDT:
                g.kind = BAS_ARG_RECORD_REF;
                g.ptr = &s->w[(size_t)r.idx * s->recw];
                // For records the count is in words, not records: from index 2 of 10 records with
                // 6 words each it is 8 * 6 = 48.
                g.count = (s->count - (size_t)r.idx) * s->recw;
                break;
            default: Fail(an, "bad host argument");
            }
        }
        // The host writes its result as a Double, whatever the declared return type; if it writes
        // nothing the result is 0.
        double result = 0;
        const char* err = pr.host(pr.tag, args.data(), (int32_t)np, &result);
        // A non-null return is the host's reason for failure. It ends the run before any temporary
        // is copied back.
        if (err) Fail(node, pr.spelled + ": " + err);
        for (const auto& b : back) {
            Val v;
            Load(node, LRef{&temps[b.first], 0, -1, VT_LONG}, v);
            Put(node, b.second, v);
        }
        if (out) {
            if (!pr.isFunc) *out = Long(0);
            else if (pr.ret == VT_DOUBLE || pr.ret == VT_SINGLE || pr.ret == VT_VARIANT) *out = Dbl(result);
            else if (pr.ret == VT_STRING) *out = Str(Bas_NumberText(result, false));
            else {
                // Written as a negated range test so that a NaN from the host fails here too,
                // before the cast.
                if (!(result >= -2147483648.0 && result <= 2147483647.0)) Fail(node, "overflow");
                *out = Long((int32_t)result);
                out->t = pr.ret == VT_INT ? VT_INT : VT_LONG;
            }
        }
    }

    // Evaluates the file number and gives the open file. Numbers run from 1 to 255, tested before
    // files is indexed.
    FILE* FileOf(int32_t node, int32_t numNode)
    {
        const int64_t k = ToLong(numNode);
        if (k < 1 || k > 255) Fail(node, "bad file number");
        if (!c->files[k]) Fail(node, "file not open");
        return c->files[k];
    }

    void BuiltinCall(int32_t node, Val& out)
    {
        const Node& n = c->nodes[node];
        auto arg = [&](int32_t k) { return c->kids[n.b + k]; };
        switch (n.a) {
        case B_LEN: out = Long((int32_t)ToStr(arg(0)).size()); return;
        case B_LEFT:
        case B_RIGHT: {
            const std::string s = ToStr(arg(0));
            const int64_t k = ToLong(arg(1));
            if (k < 0) Fail(node, "negative length");
            // Lengths beyond the text are cut to it: Right("hello", 2) starts at 5 - 2 = 3 and
            // gives "lo", while a length of 9 gives the whole text.
            const size_t m = std::min<size_t>((size_t)k, s.size());
            out = Str(n.a == B_LEFT ? s.substr(0, m) : s.substr(s.size() - m));
            return;
        }
        case B_MID: {
            const std::string s = ToStr(arg(0));
            const int64_t st = ToLong(arg(1));
            // Without a length the size of the whole text is used, which is enough from any start
            // because substr stops at the end.
            const int64_t len = n.c > 2 ? ToLong(arg(2)) : (int64_t)s.size();
            if (st < 1 || len < 0) Fail(node, "invalid argument to Mid");
            // Positions count from 1: Mid("hello", 2, 3) takes 3 characters from offset 1, "ell".
            // A start past the end is caught first because substr throws for an offset beyond the
            // size.
            out = Str((size_t)st > s.size() ? std::string() : s.substr((size_t)st - 1, (size_t)len));
            return;
        }
        case B_INSTR: {
            int64_t start = 1;
            int32_t k = 0;
            // With three arguments the first is the start position, and k moves the two texts
            // along by one.
            if (n.c == 3) start = ToLong(arg(k++));
            if (start < 1) Fail(node, "invalid argument to InStr");
            const std::string s = ToStr(arg(k)), t = ToStr(arg(k + 1));
            if ((size_t)start > s.size() + 1) {
                out = Long(0);
                return;
            }
            // Searching "abcabc" for "a" from position 3 looks from offset 2, finds offset 3 and
            // returns 4, still counted from the beginning of the text.
            const size_t p = s.find(t, (size_t)start - 1);
            out = Long(p == std::string::npos ? 0 : (int32_t)p + 1);
            return;
        }
        case B_UCASE:
        case B_LCASE: {
            std::string s = ToStr(arg(0));
            // The cast to unsigned char is required: toupper and tolower are undefined for
            // negative values other than EOF, which a signed char can hold.
            for (char& ch : s)
                ch = (char)(n.a == B_UCASE ? std::toupper((unsigned char)ch) : std::tolower((unsigned char)ch));
            out = Str(s);
            return;
        }
        case B_TRIM:
        case B_LTRIM:
        case B_RTRIM: {
            std::string s = ToStr(arg(0));
            // Text of nothing but spaces gives npos here, which min turns into the full size. In
            // the right trim npos + 1 wraps to 0, so that too removes everything.
            if (n.a != B_RTRIM) s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
            if (n.a != B_LTRIM) s.erase(s.find_last_not_of(' ') + 1);
            out = Str(s);
            return;
        }
        case B_STR: {
            Val v;
            Eval(arg(0), v);
            const double d = Num(node, v);
            std::string s = Bas_ValText(v.t == VT_STRING ? Dbl(d) : v);
            // A number that is not negative gets a space where the minus sign would stand: Str(5)
            // gives " 5" and Str(-5) gives "-5".
            out = Str(d >= 0 ? " " + s : s);
            return;
        }
        case B_VAL: {
            double d = 0;
            // The return value is ignored, so text that does not parse does not end the run,
            // unlike in Num.
            Bas_ParseNumber(ToStr(arg(0)), &d, false);
            out = Dbl(d);
            return;
        }
        case B_CSTR: out = Str(ToStr(arg(0))); return;
        case B_CLNG:
        case B_CINT:
        case B_CDBL:
        case B_CSNG: {
            Val v;
            Eval(arg(0), v);
            const VType t = n.a == B_CLNG ? VT_LONG : n.a == B_CINT ? VT_INT : n.a == B_CDBL ? VT_DOUBLE : VT_SINGLE;
            out = Conv(node, v, t);
            return;
        }
        case B_CHR: {
            const int64_t k = ToLong(arg(0));
            if (k < 0 || k > 255) Fail(node, "invalid argument to Chr");
            out = Str(std::string(1, (char)k));
            return;
        }
        case B_ASC: {
            const std::string s = ToStr(arg(0));
            if (s.empty()) Fail(node, "Asc of an empty string");
            // Read as unsigned, so bytes above 127 give 128 to 255 and match what Chr accepts.
            out = Long((unsigned char)s[0]);
            return;
        }
        case B_FORMAT: {
            Val v;
            Eval(arg(0), v);
            const std::string f = n.c > 1 ? ToStr(arg(1)) : std::string();
            if (v.t == VT_STRING && f.empty()) {
                out = v;
                return;
            }
            out = Str(f.empty() ? Bas_ValText(v) : Bas_Format(Num(node, v), f));
            return;
        }
        case B_ABS:
        case B_SGN:
        case B_INT:
        case B_FIX: {
            Val v;
            Eval(arg(0), v);
            if (v.t == VT_STRING) v = Dbl(Num(node, v));
            if (IsInt(v.t)) {
                if (n.a == B_ABS) {
                    // The lowest Integer and the lowest Long have no positive counterpart in their
                    // own type, and the result keeps that type.
                    if (v.i == INT32_MIN || (v.t == VT_INT && v.i == -32768)) Fail(node, "overflow");
                    v.i = v.i < 0 ? -v.i : v.i;
                } else if (n.a == B_SGN) {
                    v = Long(v.i > 0 ? 1 : v.i < 0 ? -1 : 0);
                }
                out = v;
                return;
            }
            const double d = v.d;
            if (n.a == B_SGN) out = Long(d > 0 ? 1 : d < 0 ? -1 : 0);
            else {
                // Int goes down and Fix goes toward zero: for -2.5 they give -3 and -2.
                v.d = n.a == B_ABS ? std::fabs(d) : n.a == B_INT ? std::floor(d) : std::trunc(d);
                out = v;
            }
            return;
        }
        case B_SQR:
        case B_SIN:
        case B_COS:
        case B_TAN:
        case B_ATN:
        case B_EXP:
        case B_LOG: {
            const double d = ToNum(arg(0));
            double r = 0;
            switch (n.a) {
            case B_SQR:
                if (d < 0) Fail(node, "invalid argument to Sqr");
                r = std::sqrt(d);
                break;
            case B_SIN: r = std::sin(d); break;
            case B_COS: r = std::cos(d); break;
            case B_TAN: r = std::tan(d); break;
            case B_ATN: r = std::atan(d); break;
            case B_EXP: r = std::exp(d); break;
            default:
                if (d <= 0) Fail(node, "invalid argument to Log");
                r = std::log(d);
                break;
            }
            // Catches results too large for a Double, such as Exp(1000).
            out = Finite(node, r);
            return;
        }
        case B_MSGBOX: {
            const std::string prompt = ToStr(arg(0));
            const int64_t buttons = n.c > 1 ? ToLong(arg(1)) : 0;
            const std::string title = n.c > 2 ? ToStr(arg(2)) : std::string();  // empty: the host's caption
            // Without a message box callback the program carries on as if the box had returned 1.
            out = Long(c->msgBox ? c->msgBox(c->dlgUser, prompt.c_str(), (int32_t)buttons, title.c_str()) : 1);
            return;
        }
        case B_INPUTBOX: {
            const std::string prompt = ToStr(arg(0));
            const std::string title = n.c > 1 ? ToStr(arg(1)) : std::string();
            std::string answer = n.c > 2 ? ToStr(arg(2)) : std::string();
            // answer goes in as the default text and comes back as the user's. If there is no
            // callback, or it returns false, the default is dropped and the result is empty.
            if (!c->inputBox || !c->inputBox(c->dlgUser, prompt.c_str(), title.c_str(), &answer)) answer.clear();
            out = Str(answer);
            return;
        }
        case B_EOF: {
            FILE* f = FileOf(node, arg(0));
            // The end shows only when a read is tried, so one character is read and pushed back,
            // which leaves the position as it was.
            const int ch = std::fgetc(f);
            if (ch != EOF) std::ungetc(ch, f);
            out = Long(ch == EOF ? -1 : 0);
            return;
        }
        case B_UBOUND:
        case B_LBOUND: {
            Var& v = VarOf(c->nodes[arg(0)]);
            if (v.idx >= 0 || v.st->ndim == 0) Fail(node, "not an array");
            const int64_t dim = n.c > 1 ? ToLong(arg(1)) : 1;
            if (dim < 1 || dim > v.st->ndim) Fail(node, "subscript out of range");
            const Store* s = v.st;
            // The upper bound follows from lower bound and size: 1 To 10 is stored as 1 and 10 and
            // gives 1 + 10 - 1 = 10. An empty dimension gives one less than its lower bound.
            out = Long(n.a == B_LBOUND ? s->lb[dim - 1] : s->lb[dim - 1] + s->n[dim - 1] - 1);
            return;
        }
        case B_SPACE: {
            const int64_t k = ToLong(arg(0));
            if (k < 0 || (size_t)k > BAS_MAX_STRING) Fail(node, "invalid argument to Space");
            out = Str(std::string((size_t)k, ' '));
            return;
        }
        default: Fail(node, "bad code");
        }
    }

    // ---- statements ----
    bool Truth(int32_t node)
    {
        Val v;
        Eval(node, v);
        // Any nonzero number is true, not just -1. Text is parsed, so text that is not a number
        // ends the run.
        if (IsInt(v.t)) return v.i != 0;
        return Num(node, v) != 0;
    }

    void Emit(const std::string& line)
    {
        if (c->out) c->out(c->outUser, line.c_str());
    }

    Flow Exec(int32_t node)
    {
        const Node& n = c->nodes[node];
        switch (n.op) {
        case S_BLOCK: {
            // k moves on only after a statement that ended normally; a jump sets it instead.
            for (int32_t k = 0; k < n.c;) {
                const Flow f = Exec(c->kids[n.b + k]);
                if (f == FL_NONE) {
                    ++k;
                    continue;
                }
                // Each block on the way out compares itself with the label's block, and the one
                // that owns it resumes at the label's position. A GoTo can thus leave nested
                // blocks and loops but cannot enter a block that does not enclose it.
                if (f == FL_GOTO && c->labels[c->gotoLabel].block == node) {
                    k = c->labels[c->gotoLabel].pos;
                    continue;
                }
                return f;
            }
            return FL_NONE;
        }
        case S_NOP:
        case S_LABEL: return FL_NONE;
        default: break;
        }
        // Blocks, labels and empty statements are not counted. A GoTo is, so a loop built from a
        // label and a GoTo still meets the step limit and the stop callback.
        Step(node);
        switch (n.op) {
        case S_ASSIGN: return Assign(node, n);
        case S_IF:
            // The kids come in pairs of condition and block, and a negative condition marks Else.
            // The first pair that holds runs, and later conditions are not evaluated.
            for (int32_t k = 0; k + 1 < n.c; k += 2) {
                const int32_t cond = c->kids[n.b + k];
                if (cond < 0 || Truth(cond)) return Exec(c->kids[n.b + k + 1]);
            }
            return FL_NONE;
        case S_FOR: return For(node, n);
        default: return ExecOther(node, n);
        }
    }
    Flow Assign(int32_t node, const Node& n)
    {
        const LRef r = Place(n.a);
        if (r.woff < 0 && r.st->type == VT_UDT) {  // a whole record
            const Node& src = c->nodes[n.b];
            // Records are copied only from a variable or an array element; Eval cannot produce a
            // record as a value.
            if (src.op != E_VAR && src.op != E_INDEX) Fail(node, "type mismatch");
            const LRef s = Place(n.b);
            if (s.woff >= 0 || s.st->type != VT_UDT || s.st->udt != r.st->udt) Fail(node, "type mismatch");
            // Copies recw words of 4 bytes each. Source and target may be the same record, which
            // memmove permits and memcpy does not.
            std::memmove(&r.st->w[(size_t)r.idx * r.st->recw], &s.st->w[(size_t)s.idx * s.st->recw],
                         (size_t)r.st->recw * 4);
            return FL_NONE;
        }
        Val v;
        Eval(n.b, v);
        Put(node, Place(n.a), v);  // placed again: the value may have resized an array
        return FL_NONE;
    }
    // The statements other than blocks, assignments, If and For.
    [[gnu::noinline]] Flow ExecOther(int32_t node, const Node& n)
    {
        switch (n.op) {
        case S_PRINT: {
            // Output to the context continues the line left open by an earlier Print. A file needs
            // no such buffer, because the partial text is already written to it.
            std::string line = n.a >= 0 ? std::string() : c->printLine;
            bool newline = true;
            for (int32_t k = 0; k < n.c; ++k) {
                const int32_t it = c->kids[n.b + k];
                // Negative items are separators: -1 joins and -2 moves to the next column zone.
                // What counts is the last item: a separator at the end keeps the line open, and a
                // Print without items ends it.
                newline = it >= 0;
                if (it == -1) continue;
                if (it == -2) {
                    // Zones are 14 characters wide and at least one space is added: a line of 5
                    // characters gets 9 spaces, a line of 14 gets 14 more and reaches 28.
                    line.append(14 - line.size() % 14, ' ');
                    continue;
                }
                line += ToStr(it);
                if (line.size() > BAS_MAX_STRING) Fail(node, "line too long");
            }
            if (n.a >= 0) {
                FILE* f = FileOf(node, n.a);
                std::fputs(line.c_str(), f);
                if (newline) std::fputc('\n', f);
                return FL_NONE;
            }
            if (newline) {
                c->printLine.clear();
                Emit(line);
            } else {
                c->printLine = line;
            }
            return FL_NONE;
        }
        case S_SELECT: {
            Val subject;
            Eval(n.a, subject);
            for (int32_t k = 0; k < n.c; ++k) {
                const Node& cs = c->nodes[c->kids[n.b + k]];
                // x of 1 marks Case Else, which matches without a test. Cases are tried in order,
                // the first match runs alone, and the subject is evaluated once, before the loop.
                bool hit = cs.x == 1;
                for (int32_t t = 0; t < cs.c && !hit; ++t) hit = CaseTest(c->kids[cs.b + t], subject);
                if (hit) return Exec(cs.a);
            }
            return FL_NONE;
        }
        case S_DO:
            for (;;) {
                if (n.x == DO_PRE_WHILE && !Truth(n.a)) break;
                if (n.x == DO_PRE_UNTIL && Truth(n.a)) break;
                const Flow f = Exec(n.b);
                if (f == FL_EXIT_DO) break;
                // Exit For, Exit from the procedure and GoTo are not for this loop, so they pass
                // on to the level that handles them.
                if (f != FL_NONE) return f;
                if (n.x == DO_POST_WHILE && !Truth(n.a)) break;
                if (n.x == DO_POST_UNTIL && Truth(n.a)) break;
                // Counts each round, since an empty body would otherwise loop without ever
                // reaching Step again.
                Step(node);
            }
            return FL_NONE;
        // Only records the target; the blocks further out find the label as the Flow returns
        // through them.
        case S_GOTO: c->gotoLabel = n.a; return FL_GOTO;
        case S_EXIT: return n.x == EX_FOR ? FL_EXIT_FOR : n.x == EX_DO ? FL_EXIT_DO : FL_EXIT_PROC;
        case S_END: throw EndRun{};
        case S_CALL: {
            const Node& e = c->nodes[n.a];
            // A null out tells Call that no result is wanted. Other expressions used as statements
            // are evaluated and their value is dropped.
            if (e.op == E_CALL) Call(n.a, nullptr);
            else {
                Val v;
                Eval(n.a, v);
            }
            return FL_NONE;
        }
        case S_DIM: {
            Var& v = VarOf(c->nodes[n.a]);
            // An idx of 0 or more means a parameter bound to one element, which has no array of
            // its own. An array parameter passes, and the ReDim then acts on the caller's store.
            if (v.idx >= 0) Fail(node, "a parameter cannot be dimensioned");
            int32_t lb[2] = {0, 0}, cnt[2] = {1, 1};
            for (int32_t k = 0; k < n.c; ++k) {
                const int32_t lo = c->kids[n.b + 2 * k], hi = c->kids[n.b + 2 * k + 1];
                const int64_t l = lo >= 0 ? ToLong(lo) : 0, h = ToLong(hi);
                // An upper bound one below the lower is accepted and makes an empty array: 0 To -1
                // has -1 - 0 + 1 = 0 elements.
                if (h < l - 1) Fail(node, "array bounds out of order");
                if (h - l + 1 > BAS_MAX_ELEMENTS) Fail(node, "array too large");
                lb[k] = (int32_t)l;
                cnt[k] = (int32_t)(h - l + 1);
            }
            Store& s = *v.st;
            if (n.x == 1 && s.ndim > 0) {  // Preserve: only the last dimension may change
                if (s.ndim != n.c) Fail(node, "ReDim Preserve cannot change the number of dimensions");
                // The first dimension sets the stride of the flat index. Growing it from 3 to 4
                // would move element (1, 2) from 7 to 9, so a plain copy could no longer keep the
                // elements in place.
                if (n.c == 2 && (lb[0] != s.lb[0] || cnt[0] != s.n[0]))
                    Fail(node, "ReDim Preserve changes only the last dimension");
                Store old = std::move(s);
                Init(node, s, old.type, old.udt, n.c, lb, cnt);
                // Growing from 3 to 5 elements keeps 3 and leaves the 2 new ones at their initial
                // value; shrinking drops the tail.
                const size_t keep = std::min(old.count, s.count);
                switch (s.type) {
                case VT_INT:
                case VT_LONG: std::copy_n(old.w.begin(), keep, s.w.begin()); break;
                case VT_UDT: std::copy_n(old.w.begin(), keep * s.recw, s.w.begin()); break;
                case VT_SINGLE: std::copy_n(old.f.begin(), keep, s.f.begin()); break;
                case VT_DOUBLE: std::copy_n(old.d.begin(), keep, s.d.begin()); break;
                case VT_STRING: std::move(old.s.begin(), old.s.begin() + keep, s.s.begin()); break;
                default: std::copy_n(old.v.begin(), keep, s.v.begin()); break;
                }
                return FL_NONE;
            }
            // Without Preserve the store is built afresh from the type in the node, so earlier
            // contents are lost whenever this statement runs again.
            Init(node, s, (VType)n.t, (int32_t)n.num, n.c, lb, cnt);
            return FL_NONE;
        }
        case S_OPEN: {
            const std::string path = ToStr(n.a);
            const int64_t k = ToLong(n.b);
            if (k < 1 || k > 255) Fail(node, "bad file number");
            if (c->files[k]) Fail(node, "file already open");
            if (!c->fileAccess) Fail(node, "file access is off");
            // Opened in binary, so bytes are not translated: Print ends lines with a bare newline
            // on every platform, and Line Input has to remove a carriage return itself.
            c->files[k] = std::fopen(path.c_str(), n.x == OPEN_INPUT ? "rb" : n.x == OPEN_OUTPUT ? "wb" : "ab");
            if (!c->files[k]) Fail(node, "cannot open " + path);
            return FL_NONE;
        }
        case S_CLOSE:
            if (n.c == 0) {
                for (FILE*& f : c->files)
                    if (f) {
                        std::fclose(f);
                        f = nullptr;
                    }
            }
            for (int32_t k = 0; k < n.c; ++k) {
                FILE* f = FileOf(node, c->kids[n.b + k]);
                std::fclose(f);
                c->files[ToLong(c->kids[n.b + k])] = nullptr;
            }
            return FL_NONE;
        case S_LINEINPUT: {
            FILE* f = FileOf(node, n.a);
            std::string line;
            int ch;
            // Tells an empty line from the end of the file. A last line without a newline is still
            // returned, and only the next read fails.
            bool any = false;
            while ((ch = std::fgetc(f)) != EOF) {
                any = true;
                if (ch == '\n') break;
                line += (char)ch;
                if (line.size() > BAS_MAX_STRING) Fail(node, "line too long");
            }
            if (!any) Fail(node, "input past the end of the file");
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Put(node, Place(n.b), Str(line));
            return FL_NONE;
        }
        default: Fail(node, "bad code");
        }
    }

    // Tells whether one test of a Case matches: a value, an inclusive range, or a comparison after
    // Is.
    bool CaseTest(int32_t node, const Val& subject)
    {
        const Node& t = c->nodes[node];
        auto cmp = [&](const Val& a, const Val& b) -> int {
            // Same rule as in Binary: two texts compare as text, any other pair as numbers, so a
            // Case text that is not a number ends the run when the subject is numeric.
            if (a.t == VT_STRING && b.t == VT_STRING) return a.s.compare(b.s);
            const double x = Num(node, a), y = Num(node, b);
            return x < y ? -1 : x > y ? 1 : 0;
        };
        Val a;
        Eval(t.a, a);
        if (t.x == CT_VALUE) return cmp(subject, a) == 0;
        if (t.x == CT_RANGE) {
            Val b;
            Eval(t.b, b);
            return cmp(subject, a) >= 0 && cmp(subject, b) <= 0;
        }
        const int r = cmp(subject, a);
        // For a comparison after Is, num holds the operator, with the subject on its left: Case Is
        // > 5 matches a subject of 6.
        switch ((int32_t)t.num) {
        case '=': return r == 0;
        case '<': return r < 0;
        case '>': return r > 0;
        case OP_LE: return r <= 0;
        case OP_GE: return r >= 0;
        case OP_NE: return r != 0;
        default: Fail(node, "bad comparison after Is");
        }
    }

    Flow For(int32_t node, const Node& n)
    {
        const int32_t from = c->kids[n.b], to = c->kids[n.b + 1], stepN = c->kids[n.b + 2], body = c->kids[n.b + 3];
        Val v, lim, st;
        // Start, limit and step are evaluated once, before the variable is set. For i = i To i + 3
        // therefore uses the old i throughout, and changes to the limit's variables in the body
        // have no effect.
        Eval(from, v);
        Eval(to, lim);
        if (stepN >= 0) Eval(stepN, st);
        else st = Long(1);
        const double limit = Num(node, lim), step = Num(node, st);
        Put(node, Place(n.a), v);
        Val cur, next;
        for (;;) {
            Load(node, Place(n.a), cur);
            const double x = Num(node, cur);
            // Tested before each round, so the body may not run at all. The direction follows the
            // sign of step; a step of 0 counts as upward and repeats until something else ends the
            // loop.
            if (step >= 0 ? x > limit : x < limit) break;
            const Flow f = Exec(body);
            if (f == FL_EXIT_FOR) break;
            if (f != FL_NONE) return f;
            // Read again because the body may have assigned the variable; the step is added to
            // what it holds now. After For i = 1 To 3 the variable is 4.
            Load(node, Place(n.a), cur);
            if (IsInt(cur.t) && IsInt(st.t)) {
                // The sum is made in 64 bits and stored as a Long. Put then applies the variable's
                // own range, so an Integer loop up to 32767 fails when it steps to 32768.
                const int64_t r = (int64_t)cur.i + st.i;
                if (r < INT32_MIN || r > INT32_MAX) Fail(node, "overflow");
                SetLong(next, (int32_t)r);
            } else {
                SetFinite(node, next, Num(node, cur) + step);
            }
            Put(node, Place(n.a), next);
            Step(node);
        }
        return FL_NONE;
    }
};

}  // namespace

// Runs the top-level code, then the main procedure if there is one. Returns false after a runtime
// error, whose text is in c->error, and true after a normal end or an End statement.
bool Bas_Run(BasContext* c)
{
    Runner r{c};
    // Marks the start of the stack used by the run; Call measures its depth from this address, so
    // it must stay alive until the run is over.
    const char base = 0;
    c->stackBase = &base;
    c->steps = 0;
    c->depth = 0;
    c->printLine.clear();
    c->globalFrame = std::make_unique<Frame>();
    // Top-level code uses the global frame as its current frame as well, so VarOf gives the same
    // variables for either value of x.
    c->frame = c->globalFrame.get();
    bool ok = true;
    try {
        r.InitFrame(*c->globalFrame, c->globals);
        Flow f = r.Exec(c->mainBody);
        if (f == FL_GOTO) r.Fail(-1, "GoTo to a label outside its block");
        // Skipped if there is no main procedure or if the top-level code ended through an Exit.
        if (f == FL_NONE && c->mainProc >= 0) {
            Node call{};
            call.op = E_CALL;
            call.a = c->mainProc;
            call.tok = c->procs[c->mainProc].declTok;
            // Call works on a node index, so a call without arguments is added for the main
            // procedure. Methods hold references into nodes while they run, which is why it is
            // added now, with no Exec active. It is removed on both ways out, so the tree stays as
            // it was for the next run.
            c->nodes.push_back(call);
            const int32_t id = (int32_t)c->nodes.size() - 1;
            try {
                r.Call(id, nullptr);
            } catch (...) {
                c->nodes.pop_back();
                throw;
            }
            c->nodes.pop_back();
        }
    } catch (const EndRun&) {
    } catch (const RunError&) {
        ok = false;
    }
    // A line left open by a trailing separator is still sent, after an error too, so no printed
    // text is lost.
    if (!c->printLine.empty()) r.Emit(c->printLine);
    c->printLine.clear();
    // Files the program left open are closed here after a normal end, an End or a runtime error,
    // which also frees their numbers for the next run.
    for (FILE*& f : c->files)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
    // The globals go with the frame, so their values cannot be read from the context after the
    // run.
    c->globalFrame.reset();
    c->frame = nullptr;
    return ok;
}
