// The lexer: source text to tokens. Names are lower-cased and pooled; comments, continuations and
// blank space are dropped, so the token list is the compact code that is saved.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/basic/basic_internal.h"

// Bas_Lex walks one unit's text from left to right and tries the token forms in a fixed order:
// line ends and blanks first, then strings, numbers, names and last the operators. Push appends to
// c->toks, and PoolIndex turns names and string literals into indices of c->pool, so units lexed
// in turn share one token list and one pool. A unit that adds tokens ends in TK_EOL, which keeps
// its last statement from running on into the next unit. On bad input FailAtLine fills c->error,
// and the tokens pushed so far stay in the list.
const char* const BAS_KEYWORDS[KW_COUNT] = {
    "and",    "as",      "byref",  "byval",   "call",   "case",   "close",  "const",    "declare",  "dim",
    "do",     "double",  "each",   "else",    "elseif", "end",    "exit",   "for",      "function", "global",
    "goto",   "if",      "input",  "integer", "is",     "lib",    "line",   "long",     "loop",     "mod",
    "next",   "not",     "open",   "option",  "or",     "output", "append", "preserve", "print",    "private",
    "public", "redim",   "select", "single",  "step",   "string", "sub",    "then",     "to",       "type",
    "until",  "variant", "wend",   "while",   "xor",    "alias",  "let"};

// The search before adding keeps equal strings on one index. Names and string literals share the
// pool; the token's kind tells them apart.
static int32_t PoolIndex(BasContext* c, const std::string& s)
{
    for (size_t i = 0; i < c->pool.size(); ++i)
        if (c->pool[i] == s) return (int32_t)i;
    c->pool.push_back(s);
    return (int32_t)c->pool.size() - 1;
}

static void Push(BasContext* c, TokKind k, int32_t unit, int32_t line, int32_t ival, double num = 0, char suffix = 0)
{
    Token t{};
    t.kind = k;
    t.unit = unit;
    t.line = line;
    t.ival = ival;
    t.num = num;
    t.suffix = suffix;
    c->toks.push_back(t);
}

// Takes unit and line directly, as the token at fault has not been pushed and Bas_Where could not
// look it up.
static bool FailAtLine(BasContext* c, int32_t unit, int32_t line, const char* why)
{
    c->error = c->units[unit].name + ":" + std::to_string(line) + ": " + why;
    return false;
}

bool Bas_Lex(BasContext* c, int32_t unit)
{
    const std::string& s = c->units[unit].text;
    const size_t n = s.size();
    size_t i = 0;
    int32_t line = 1;
    // An empty list counts as a line end, so leading blank lines and colons add no token.
    auto lastIsEol = [&] { return c->toks.empty() || c->toks.back().kind == TK_EOL; };
    while (i < n) {
        const unsigned char ch = (unsigned char)s[i];
        if (ch == '\n') {  // EOL flags: 1 a colon, 2 a line end
            // A run of colons and line ends becomes one TK_EOL whose bits add up: "again:" before
            // a line break gives 1, then 1 | 2 = 3. The parser reads bit 1 to see a label, and
            // exactly 1 to see that the line goes on.
            if (!lastIsEol()) Push(c, TK_EOL, unit, line, 2);
            else if (!c->toks.empty()) c->toks.back().ival |= 2;
            ++line;
            ++i;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == 0x1a) {
            ++i;
            continue;
        }
        // Stops before the line end, so the statement in front of the comment still gets its
        // TK_EOL.
        if (ch == '\'') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (ch == ':') {  // statement separator, or the end of a label
            if (!lastIsEol()) Push(c, TK_EOL, unit, line, 1);
            else if (!c->toks.empty()) c->toks.back().ival |= 1;
            ++i;
            continue;
        }
        // A name takes in a trailing underscore, so a continuation right after a name needs a
        // blank in front.
        if (ch == '_' && (i + 1 >= n || s[i + 1] == ' ' || s[i + 1] == '\t' || s[i + 1] == '\r' || s[i + 1] == '\n')) {
            // Continuation: the rest of the line must be blank; the line end is skipped.
            size_t j = i + 1;
            while (j < n && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r')) ++j;
            if (j < n && s[j] != '\n') return FailAtLine(c, unit, line, "text after a line continuation");
            if (j < n) ++line;
            i = j + 1;
            continue;
        }
        if (ch == '"') {
            std::string str;
            ++i;
            for (;;) {
                if (i >= n || s[i] == '\n') return FailAtLine(c, unit, line, "string without its closing quote");
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        str += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                str += s[i++];
            }
            Push(c, TK_STR, unit, line, PoolIndex(c, str));
            continue;
        }
        if (std::isdigit(ch) || (ch == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
            size_t j = i;
            bool real = false;
            while (j < n && std::isdigit((unsigned char)s[j])) ++j;
            if (j < n && s[j] == '.') {
                real = true;
                ++j;
                while (j < n && std::isdigit((unsigned char)s[j])) ++j;
            }
            // An exponent letter without digits is left alone: 1e5 is one number, while 1ex gives
            // 1 and the name ex.
            if (j < n && (s[j] == 'e' || s[j] == 'E' || s[j] == 'd' || s[j] == 'D')) {
                size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && std::isdigit((unsigned char)s[k])) {
                    real = true;
                    j = k;
                    while (j < n && std::isdigit((unsigned char)s[j])) ++j;
                }
            }
            std::string txt = s.substr(i, j - i);
            for (char& x : txt)
                if (x == 'd' || x == 'D') x = 'e';
            const double v = std::strtod(txt.c_str(), nullptr);
            if (!std::isfinite(v)) return FailAtLine(c, unit, line, "number out of range");
            char suffix = 0;
            if (j < n && std::strchr("%&!#", s[j])) suffix = s[j++];
            // 2147483647 fits TK_INT; 2147483648, 1.5 and 5& become TK_NUM, and the parser settles
            // their type.
            if (!real && !suffix && v <= 2147483647.0) Push(c, TK_INT, unit, line, (int32_t)v, v);
            else Push(c, TK_NUM, unit, line, 0, v, suffix);
            i = j;
            continue;
        }
        if (ch == '&' && i + 1 < n && (s[i + 1] == 'h' || s[i + 1] == 'H')) {
            size_t j = i + 2;
            uint64_t v = 0;
            // The loop stops once v passes 32 bits, so v cannot wrap however long the literal is.
            while (j < n && std::isxdigit((unsigned char)s[j]) && v <= 0xffffffffu) {
                v = v * 16 + (uint64_t)(std::isdigit((unsigned char)s[j])
                                            ? s[j] - '0'
                                            : (std::tolower((unsigned char)s[j]) - 'a' + 10));
                ++j;
            }
            if (j == i + 2 || v > 0xffffffffu) return FailAtLine(c, unit, line, "bad hexadecimal number");
            if (j < n && s[j] == '&') ++j;
            // The 32 bits are taken as signed: &HFFFFFFFF is -1. num gets the same signed value
            // because the parser reads num.
            Push(c, TK_INT, unit, line, (int32_t)(uint32_t)v, (double)(int32_t)(uint32_t)v);
            i = j;
            continue;
        }
        if (std::isalpha(ch)) {
            size_t j = i;
            while (j < n && (std::isalnum((unsigned char)s[j]) || s[j] == '_')) ++j;
            const std::string spelled = s.substr(i, j - i);
            std::string name = spelled;
            for (char& x : name) x = (char)std::tolower((unsigned char)x);
            if (name.size() > 255) return FailAtLine(c, unit, line, "name too long");
            i = j;
            if (name == "rem") {
                while (i < n && s[i] != '\n') ++i;
                continue;
            }
            // An & right before a letter or digit is the operator: a&b gives a, & and b, while a&
            // = 1 gives a with the suffix.
            char suffix = 0;
            if (i < n && std::strchr("%&!#$", s[i]) &&
                !(s[i] == '&' && i + 1 < n && (std::isalnum((unsigned char)s[i + 1]))))
                suffix = s[i++];
            // The table index is stored as the Kw value, so BAS_KEYWORDS must keep the order of
            // the enum. A suffix turns the lookup off: next% is a plain name.
            int32_t kw = -1;
            if (!suffix)
                for (int32_t k = 0; k < KW_COUNT; ++k)
                    if (name == BAS_KEYWORDS[k]) kw = k;
            if (kw >= 0) Push(c, TK_KW, unit, line, kw);
            // Names compare case-blind; the spelling is kept for the host's resolver.
            else Push(c, TK_IDENT, unit, line, PoolIndex(c, name), PoolIndex(c, spelled), suffix);
            continue;
        }
        // Tried before the single characters, or <= would come out as < and =.
        if (ch == '<' && i + 1 < n && (s[i + 1] == '=' || s[i + 1] == '>')) {
            Push(c, TK_OP, unit, line, s[i + 1] == '=' ? OP_LE : OP_NE);
            i += 2;
            continue;
        }
        if (ch == '>' && i + 1 < n && s[i + 1] == '=') {
            Push(c, TK_OP, unit, line, OP_GE);
            i += 2;
            continue;
        }
        // The character code itself is the operator number; the two-character codes start at 256
        // and cannot clash with it.
        if (std::strchr("+-*/\\^&=<>(),;.#", (char)ch)) {
            Push(c, TK_OP, unit, line, ch);
            ++i;
            continue;
        }
        return FailAtLine(c, unit, line, "unexpected character");
    }
    if (!lastIsEol()) Push(c, TK_EOL, unit, line, 2);
    else if (!c->toks.empty()) c->toks.back().ival |= 2;
    return true;
}
