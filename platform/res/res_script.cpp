// Resource-script compiler: tokenizer, symbol table and the statements of the subset
// (STRINGTABLE, MENU, ACCELERATORS, DIALOG/DIALOGEX, BITMAP, #define).
#include "platform/res/res_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/win/win_defs.h"

namespace {

enum TokKind { TK_END, TK_NUMBER, TK_IDENT, TK_STRING, TK_PUNCT };

struct Token {
    TokKind kind = TK_END;
    std::string text;  // identifier (upper-cased copy in upper), string contents, punctuation
    // Set for identifiers only, so IsWord compares keywords without regard to case while text
    // keeps the script's own spelling.
    std::string upper;
    int64_t number = 0;
    // The line where the token starts, taken after leading space and comments are skipped; a later
    // Peek may already have moved the parser's own line further.
    int line = 0;
};

constexpr size_t MAX_BITMAP_BYTES = 16u << 20;
constexpr size_t MAX_TEXT = 4096;

// Recursive-descent parser with one token of lookahead. Lex produces tokens, Next and Peek hand
// them out, the expression methods turn them into numbers, and Run dispatches to the statement
// methods. These return false on an error, which their callers pass up.
struct Parser {
    // The unread text is [p, end); reads are bounded by end, so no terminator is needed.
    const char* p;
    const char* end;
    int line = 1;
    std::string file, baseDir;
    std::string error;
    Token tok;
    // True while tok holds a token that Peek showed and Next has not yet taken.
    bool peeked = false;
    std::map<std::string, int64_t> symbols;  // #define and the window-system names
    ResScript* out;

    // Only the first message is kept, so a later failure on the way out cannot overwrite it. The
    // fixed false result lets a caller write return Fail(...). A message reads like menu.rc:12:
    // error: expected BEGIN.
    bool Fail(int atLine, const std::string& msg)
    {
        if (error.empty()) error = file + ":" + std::to_string(atLine) + ": error: " + msg;
        return false;
    }

    // Newlines count as plain space, so statements are free-form, and line is raised only here,
    // inside comments as well. Returns false only for a block comment left open.
    bool SkipSpace()
    {
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f')) {
                if (*p == '\n') line++;
                p++;
            }
            if (p + 1 < end && p[0] == '/' && p[1] == '/') {
                while (p < end && *p != '\n') p++;
                // The newline that ends the comment is left unread so that the next round counts
                // it.
                continue;
            }
            if (p + 1 < end && p[0] == '/' && p[1] == '*') {
                int startLine = line;
                p += 2;
                while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) {
                    if (*p == '\n') line++;
                    p++;
                }
                if (p + 1 >= end) return Fail(startLine, "comment not closed");
                p += 2;
                continue;
            }
            return true;
        }
    }

    // Reads the next token into tok; false on a lexical error.
    bool Lex()
    {
        tok = Token();
        if (!SkipSpace()) return false;
        tok.line = line;
        if (p >= end) {
            tok.kind = TK_END;
            return true;
        }
        char c = *p;
        if (c == '"') {
            p++;
            tok.kind = TK_STRING;
            for (;;) {
                // A string may not run over a line end, so a missing quote is reported on its own
                // line instead of swallowing the statements after it.
                if (p >= end || *p == '\n') return Fail(tok.line, "string not closed");
                char ch = *p++;
                if (ch == '"') {
                    // A doubled quote stands for one: "say ""hi""" gives say "hi".
                    if (p < end && *p == '"') {
                        tok.text += '"';
                        p++;
                        continue;
                    }
                    break;
                }
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string. An escape outside this list is refused rather than kept, so file
                // paths need doubled backslashes or forward slashes.
                if (ch == '\\') {
                    if (p >= end) return Fail(tok.line, "string not closed");
                    char e = *p++;
                    switch (e) {
                    case 'n': tok.text += '\n'; break;
                    case 'r': tok.text += '\r'; break;
                    case 't': tok.text += '\t'; break;
                    case 'a': tok.text += '\b'; break;  // right-aligns in menu texts
                    case '\\': tok.text += '\\'; break;
                    case '"': tok.text += '"'; break;
                    // The texts are later handed out as C strings, where a NUL would cut them
                    // short.
                    case '0': return Fail(tok.line, "a NUL byte inside a string");
                    default: return Fail(tok.line, std::string("unknown escape \\") + e);
                    }
                    continue;
                }
                tok.text += ch;
                if (tok.text.size() > MAX_TEXT) return Fail(tok.line, "string longer than 4096 bytes");
            }
            return true;
        }
        // The cast keeps bytes above 127 from reaching the ctype functions as negative values,
        // which is undefined.
        if (isdigit((unsigned char)c)) {
            tok.kind = TK_NUMBER;
            const char* s = p;
            int base = 10;
            // A leading 0 alone does not mean octal: 010 is ten, 0x10 is sixteen.
            if (c == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X')) {
                base = 16;
                p += 2;
            }
            int64_t v = 0;
            int digits = 0;
            // Runs over letters too, so that 12ab is refused as one malformed number and not read
            // as 12 followed by a name.
            while (p < end && isalnum((unsigned char)*p)) {
                int d;
                char ch = *p;
                if (isdigit((unsigned char)ch)) d = ch - '0';
                else if (base == 16 && isxdigit((unsigned char)ch)) d = tolower(ch) - 'a' + 10;
                else if ((ch == 'L' || ch == 'l' || ch == 'U' || ch == 'u') && digits > 0) {
                    p++;
                    continue;
                } else return Fail(tok.line, "malformed number '" + std::string(s, p + 1 - s) + "'");
                if (d >= base) return Fail(tok.line, "malformed number");
                v = v * base + d;
                // Tested after each digit, so v is at most 0xFFFFFFFF before the next step and v *
                // base + d cannot overflow 64 bits.
                if (v > 0xFFFFFFFFLL) return Fail(tok.line, "number out of range");
                digits++;
                p++;
            }
            if (digits == 0) return Fail(tok.line, "malformed number");
            tok.number = v;
            return true;
        }
        // '#' is taken only as the first character, which makes #define a single token; Run
        // recognizes directives by it.
        if (isalpha((unsigned char)c) || c == '_' || c == '#') {
            tok.kind = TK_IDENT;
            const char* s = p++;
            while (p < end && (isalnum((unsigned char)*p) || *p == '_')) p++;
            tok.text.assign(s, p - s);
            tok.upper = tok.text;
            for (auto& ch : tok.upper) ch = (char)toupper((unsigned char)ch);
            return true;
        }
        // strchr would also match the terminating NUL of this list, but ResScript_Parse refuses
        // text with a NUL before any token is read.
        if (strchr(",|()-+{}~", c)) {
            tok.kind = TK_PUNCT;
            tok.text.assign(1, c);
            p++;
            return true;
        }
        return Fail(line, std::string("unexpected character '") +
                              (isprint((unsigned char)c) ? std::string(1, c) : "?") + "'");
    }

    // After a Peek this hands out that same token without calling Lex, so a Next that follows a
    // successful Peek cannot fail and its result may be ignored.
    bool Next(Token* t)
    {
        if (peeked) {
            peeked = false;
            *t = tok;
            return true;
        }
        if (!Lex()) return false;
        *t = tok;
        return true;
    }
    bool Peek(Token* t)
    {
        if (!peeked) {
            if (!Lex()) return false;
            peeked = true;
        }
        *t = tok;
        return true;
    }
    bool IsPunct(const Token& t, char c) { return t.kind == TK_PUNCT && t.text[0] == c; }
    // w must be given in upper case, as it is compared with the upper-cased copy; a quoted word
    // never matches.
    bool IsWord(const Token& t, const char* w) { return t.kind == TK_IDENT && t.upper == w; }

    bool Expect(char c, const char* what)
    {
        Token t;
        if (!Next(&t)) return false;
        if (!IsPunct(t, c)) return Fail(t.line, std::string("expected ") + what);
        return true;
    }
    // Skips one comma when it comes next.
    bool OptComma()
    {
        Token t;
        if (!Peek(&t)) return false;
        if (IsPunct(t, ',')) Next(&t);
        return true;
    }
    bool ExpectBegin()
    {
        Token t;
        if (!Next(&t)) return false;
        if (IsWord(t, "BEGIN") || IsPunct(t, '{')) return true;
        return Fail(t.line, "expected BEGIN");
    }
    // Either closing form is accepted whichever opened the block, so { ... END parses too.
    bool IsEnd(const Token& t) { return IsWord(t, "END") || IsPunct(t, '}'); }

    int depth = 0;  // nesting of terms, bounded so that no input can exhaust the stack

    // term := number | symbol | '(' expr ')' | '-' term | '~' term
    bool Term(int64_t* v)
    {
        // The destructor lowers depth on every way out of Term, the error returns included;
        // without that, terms side by side would add up and reach the limit.
        struct Nest {
            int& d;
            explicit Nest(int& x) : d(x) { d++; }
            ~Nest() { d--; }
        } nest(depth);
        Token t;
        if (!Next(&t)) return false;
        // ((1)) reaches depth 3, one for each parenthesis and one for the number; signs and
        // complements count as levels too. The 65th level is refused.
        if (depth > 64) return Fail(t.line, "expression nested too deeply");
        if (t.kind == TK_NUMBER) {
            *v = t.number;
            return true;
        }
        if (t.kind == TK_IDENT) {
            // The spelling as written is tried first, then its upper-case form, so ws_child finds
            // WS_CHILD, while a #define with lower-case letters must be matched exactly.
            auto it = symbols.find(t.text);
            if (it == symbols.end()) it = symbols.find(t.upper);
            if (it == symbols.end()) return Fail(t.line, "unknown symbol '" + t.text + "'");
            *v = it->second;
            return true;
        }
        if (IsPunct(t, '(')) {
            if (!Expr(v)) return false;
            return Expect(')', "')'");
        }
        // Minus covers one term only: -1 + 3 is 2, not -4.
        if (IsPunct(t, '-')) {
            if (!Term(v)) return false;
            *v = -*v;
            return true;
        }
        // Complement works on 32 bits and yields a non-negative number: ~0 is 4294967295, not -1.
        if (IsPunct(t, '~')) {
            if (!Term(v)) return false;
            *v = (int64_t)(~(uint32_t)*v);
            return true;
        }
        return Fail(t.line, "expected a number");
    }
    // expr := term (('|' | '+' | '-') term)*
    bool Expr(int64_t* v)
    {
        // Operators apply strictly left to right with equal rank: 4 | 4 + 4 gives 8, where C would
        // give 12. Any other token is left peeked for the caller, which is how a comma ends the
        // value.
        if (!Term(v)) return false;
        for (;;) {
            Token t;
            if (!Peek(&t)) return false;
            if (!(IsPunct(t, '|') || IsPunct(t, '+') || IsPunct(t, '-'))) return true;
            Next(&t);
            int64_t r;
            if (!Term(&r)) return false;
            // '|' goes through uint32_t, so a negative operand gives an unsigned result: -1 | 0 is
            // 4294967295. Plus and minus keep the sign.
            if (t.text[0] == '|') *v = (int64_t)((uint32_t)*v | (uint32_t)r);
            else if (t.text[0] == '+') *v += r;
            else *v -= r;
        }
    }
    // A style: terms joined by '|', where "NOT term" clears bits of the defaults.
    bool Style(uint32_t* style)
    {
        // style is changed in place, so its value on entry supplies the defaults. Entering with
        // WS_CHILD | WS_VISIBLE | WS_TABSTOP, the text NOT WS_TABSTOP | WS_GROUP leaves WS_CHILD |
        // WS_VISIBLE | WS_GROUP. Only '|' joins terms; + and - need parentheses.
        bool first = true;
        for (;;) {
            Token t;
            if (!Peek(&t)) return false;
            if (!first) {
                if (!IsPunct(t, '|')) return true;
                Next(&t);
                if (!Peek(&t)) return false;
            }
            first = false;
            if (IsWord(t, "NOT")) {
                Next(&t);
                int64_t v;
                if (!Term(&v)) return false;
                *style &= ~(uint32_t)v;
            } else {
                int64_t v;
                if (!Term(&v)) return false;
                *style |= (uint32_t)v;
            }
        }
    }
    // Peeks without consuming, so a range error found after Expr can name the line where the value
    // began; by then Expr has already looked one token further.
    int NextLine()
    {
        Token t;
        return Peek(&t) ? t.line : line;
    }
    // The bound is checked on the full 64-bit value before narrowing, so 40000 is refused instead
    // of becoming -25536.
    bool Int16(int16_t* out)
    {
        int64_t v;
        int at = NextLine();
        if (!Expr(&v)) return false;
        if (v < -32768 || v > 32767) return Fail(at, "coordinate out of range");
        *out = (int16_t)v;
        return true;
    }
    // Accepts both the signed and the unsigned spelling of 32 bits: 4294967295 and -1 both give
    // -1. Callers that need 0 to 65535 check it themselves.
    bool Id32(int32_t* out)
    {
        int64_t v;
        int at = NextLine();
        if (!Expr(&v)) return false;
        if (v < INT32_MIN || v > 0xFFFFFFFFLL) return Fail(at, "ID out of range");
        *out = (int32_t)v;
        return true;
    }
    bool String(std::string* s, const char* what)
    {
        Token t;
        if (!Next(&t)) return false;
        if (t.kind != TK_STRING) return Fail(t.line, std::string("expected ") + what);
        *s = t.text;
        return true;
    }

    // ------------------------------------------------------------------ statements
    bool StringTable()
    {
        Token t;
        for (;;) {  // options before BEGIN are not part of the subset
            if (!Peek(&t)) return false;
            if (IsWord(t, "BEGIN") || IsPunct(t, '{')) break;
            return Fail(t.line, "expected BEGIN");
        }
        if (!ExpectBegin()) return false;
        for (;;) {
            if (!Peek(&t)) return false;
            // END right after BEGIN is accepted, so a string table may be empty, unlike a menu or
            // accelerator table.
            if (IsEnd(t)) {
                Next(&t);
                return true;
            }
            if (t.kind == TK_END) return Fail(t.line, "STRINGTABLE not closed by END");
            int at = t.line;
            int32_t id = 0;
            if (!Id32(&id)) return false;
            if (id < 0 || id > 65535) return Fail(at, "string ID out of range (0 to 65535)");
            // The comma is optional: 7 "Open" and 7, "Open" read alike.
            if (!OptComma()) return false;
            std::string s;
            if (!String(&s, "a string")) return false;
            // Searches the whole of out, so an ID repeated in another STRINGTABLE of the script is
            // refused too. That leaves the later binary search one possible answer, at the price
            // of a scan for each string added.
            for (auto& e : out->strings)
                if (e.first == id) return Fail(at, "string " + std::to_string(id) + " defined twice");
            out->strings.emplace_back(id, s);
        }
    }

    // Reads option words in any number and order, with or without commas. The first token that is
    // neither is left for the caller, so MENUITEM, POPUP, BEGIN or END ends the list without being
    // lost.
    bool MenuOptions(uint32_t* flags)
    {
        for (;;) {
            Token t;
            if (!Peek(&t)) return false;
            if (IsPunct(t, ',')) {
                Next(&t);
                continue;
            }
            if (t.kind != TK_IDENT) return true;
            if (t.upper == "GRAYED") *flags |= MF_GRAYED;
            else if (t.upper == "INACTIVE") *flags |= MF_DISABLED;
            else if (t.upper == "CHECKED") *flags |= MF_CHECKED;
            else if (t.upper == "MENUBARBREAK") *flags |= MF_MENUBARBREAK;
            else if (t.upper == "MENUBREAK") *flags |= MF_MENUBREAK;
            else if (t.upper == "HELP") *flags |= MF_HELP;
            else return true;
            Next(&t);
        }
    }

    // Appends one level to the flat item list, a popup right before its own items. POPUP "File"
    // with Open and Exit, then POPUP "Help" with About, gives File, Open, Exit, Help, About, with
    // MF_END on Exit, About and Help.
    bool MenuBody(ResScriptMenu* m, int depth)
    {
        // Run starts at 0, so nine levels are allowed, which also limits the recursion. This depth
        // is the parameter; it hides the member that counts expression nesting.
        if (depth > 8) return Fail(line, "menus nested too deeply");
        if (!ExpectBegin()) return false;
        size_t firstItem = m->items.size();
        // An index, not a pointer, because items grows and may reallocate; SIZE_MAX marks a level
        // with no item yet.
        size_t lastAtLevel = SIZE_MAX;
        for (;;) {
            Token t;
            if (!Next(&t)) return false;
            if (IsEnd(t)) break;
            if (t.kind == TK_END) return Fail(t.line, "MENU not closed by END");
            ResScriptMenuItem item;
            if (IsWord(t, "MENUITEM")) {
                Token s;
                if (!Peek(&s)) return false;
                if (IsWord(s, "SEPARATOR")) {
                    Next(&s);
                    item.flags = MF_SEPARATOR;
                } else {
                    if (!String(&item.text, "the item text")) return false;
                    if (!Expect(',', "',' and the command ID")) return false;
                    if (!Id32(&item.id)) return false;
                    if (item.id < 0 || item.id > 65535) return Fail(t.line, "command ID out of range (0 to 65535)");
                    if (!MenuOptions(&item.flags)) return false;
                }
                lastAtLevel = m->items.size();
                m->items.push_back(item);
            } else if (IsWord(t, "POPUP")) {
                if (!String(&item.text, "the popup text")) return false;
                item.flags = MF_POPUP;
                if (!MenuOptions(&item.flags)) return false;
                // Noted before the submenu is read, since the recursive call appends more items:
                // in the example above Help is at 3 and the last item, About, at 4.
                lastAtLevel = m->items.size();
                m->items.push_back(item);
                if (!MenuBody(m, depth + 1)) return false;
            } else {
                return Fail(t.line, "expected MENUITEM, POPUP or END");
            }
        }
        // MF_END needs an item to sit on, so a level without any is refused, popups included.
        if (lastAtLevel == SIZE_MAX || m->items.size() == firstItem) return Fail(line, "empty menu");
        m->items[lastAtLevel].flags |= MF_END;
        return true;
    }

    // An entry is a key, a comma and a command ID, then options that each follow a comma; the
    // first token that is not a comma begins the next entry.
    bool Accelerators(ResScriptAccelTable* a)
    {
        if (!ExpectBegin()) return false;
        for (;;) {
            Token t;
            if (!Peek(&t)) return false;
            if (IsEnd(t)) {
                Next(&t);
                break;
            }
            if (t.kind == TK_END) return Fail(t.line, "ACCELERATORS not closed by END");
            int at = t.line;
            ResScriptAccel e;
            int64_t key = 0;
            bool quoted = false;
            if (t.kind == TK_STRING) {
                Next(&t);
                quoted = true;
                // "^C" gives 3, its control character: 'C' - 'A' + 1. Case is ignored, so "^c" is
                // the same key.
                if (t.text.size() == 2 && t.text[0] == '^' && isalpha((unsigned char)t.text[1])) {
                    key = toupper((unsigned char)t.text[1]) - 'A' + 1;
                } else if (t.text.size() == 1) {
                    key = (unsigned char)t.text[0];
                } else {
                    return Fail(at, "an accelerator key is one character or ^ and a letter");
                }
            } else if (!Expr(&key)) {
                return false;
            }
            if (!Expect(',', "',' and the command ID")) return false;
            int32_t cmd = 0;
            if (!Id32(&cmd)) return false;
            if (cmd < 0 || cmd > 65535) return Fail(at, "command ID out of range (0 to 65535)");
            // Recorded rather than judged at once, because options come in any order and the
            // checks below need the whole list.
            bool virt = false, ascii = false;
            for (;;) {
                if (!Peek(&t)) return false;
                if (!IsPunct(t, ',')) break;
                Next(&t);
                if (!Next(&t)) return false;
                if (IsWord(t, "VIRTKEY")) virt = true;
                else if (IsWord(t, "ASCII")) ascii = true;
                else if (IsWord(t, "SHIFT")) e.flags |= FSHIFT;
                else if (IsWord(t, "CONTROL")) e.flags |= FCONTROL;
                else if (IsWord(t, "ALT")) e.flags |= FALT;
                else if (IsWord(t, "NOINVERT")) e.flags |= FNOINVERT;
                else return Fail(t.line, "unknown accelerator option '" + t.text + "'");
            }
            if (virt && ascii) return Fail(at, "VIRTKEY and ASCII together");
            if (virt) {
                e.flags |= FVIRTKEY;
                // Virtual key codes of letters are those of the capitals, so a quoted "a" (97)
                // becomes 65. A key given as a number or symbol is kept as it is.
                if (quoted && key >= 'a' && key <= 'z') key -= 32;
            } else if (e.flags & (FSHIFT | FCONTROL)) {
                // Without VIRTKEY the key is a character code, which already reflects Shift and
                // Control; ALT and NOINVERT remain allowed.
                return Fail(at, "SHIFT and CONTROL need VIRTKEY");
            }
            if (key < 0 || key > 65535) return Fail(at, "key out of range");
            e.key = (uint16_t)key;
            e.cmd = (uint16_t)cmd;
            a->entries.push_back(e);
        }
        if (a->entries.empty()) return Fail(line, "empty accelerator table");
        return true;
    }

    // One control statement of a dialog.
    bool Control(const Token& kw, ResScriptDialog* d)
    {
        // What a short control keyword implies: the window class, the styles added to the common
        // ones, and whether a text comes before the ID.
        struct Kind {
            const char* word;
            const char* cls;
            uint32_t style;
            bool hasText;
        };
        static const Kind kinds[] = {
            {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
            {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
            {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
            {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"STATE3", "Button", BS_3STATE | WS_TABSTOP, true},
            {"AUTO3STATE", "Button", BS_AUTO3STATE | WS_TABSTOP, true},
            {"RADIOBUTTON", "Button", BS_RADIOBUTTON, true},
            {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON, true},
            {"GROUPBOX", "Button", BS_GROUPBOX, true},
            {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
            {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, false},
            {"COMBOBOX", "ComboBox", WS_TABSTOP, false},  // CBS_SIMPLE unless a kind is given
            {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
        };
        ResScriptControl c;
        // Set before any style is read, so a script can remove them, as in NOT WS_VISIBLE.
        c.style = WS_CHILD | WS_VISIBLE;
        // The general form names its class and gives the style before the position; the short
        // forms further down take style and extended style after it.
        if (kw.upper == "CONTROL") {
            if (!String(&c.text, "the control text")) return false;
            if (!Expect(',', "',' and the control ID")) return false;
            if (!Id32(&c.id)) return false;
            if (!Expect(',', "',' and the class")) return false;
            Token t;
            if (!Next(&t)) return false;
            // A quoted class is kept as written, which permits classes outside the list; a bare
            // word must be one of the six and is stored in the list's spelling, so EDIT becomes
            // Edit.
            if (t.kind == TK_STRING) c.className = t.text;
            else if (t.kind == TK_IDENT) {
                static const char* classes[] = {"Static", "Button", "Edit", "ListBox", "ComboBox", "ScrollBar"};
                for (auto* name : classes) {
                    std::string up = name;
                    for (auto& ch : up) ch = (char)toupper((unsigned char)ch);
                    if (up == t.upper) c.className = name;
                }
                if (c.className.empty()) return Fail(t.line, "unknown control class '" + t.text + "'");
            } else {
                return Fail(t.line, "expected the control class");
            }
            if (!Expect(',', "',' and the style")) return false;
            if (!Style(&c.style)) return false;
            if (!Expect(',', "',' and the position")) return false;
            if (!Int16(&c.x) || !Expect(',', "','") || !Int16(&c.y) || !Expect(',', "','") || !Int16(&c.cx) ||
                !Expect(',', "','") || !Int16(&c.cy))
                return false;
            if (!Peek(&t)) return false;
            if (IsPunct(t, ',')) {
                Next(&t);
                uint32_t ex = 0;
                if (!Style(&ex)) return false;
                c.exStyle = ex;
            }
            d->controls.push_back(c);
            return true;
        }
        const Kind* k = nullptr;
        for (auto& kk : kinds)
            if (kw.upper == kk.word) k = &kk;
        if (!k) return Fail(kw.line, "unknown control statement '" + kw.text + "'");
        c.className = k->cls;
        c.style |= k->style;
        // Keywords without a text begin directly with the ID: EDITTEXT 101, 10, 10, 80, 12.
        if (k->hasText) {
            if (!String(&c.text, "the control text")) return false;
            if (!Expect(',', "',' and the control ID")) return false;
        }
        if (!Id32(&c.id)) return false;
        if (!Expect(',', "',' and the position")) return false;
        if (!Int16(&c.x) || !Expect(',', "','") || !Int16(&c.y) || !Expect(',', "','") || !Int16(&c.cx) ||
            !Expect(',', "','") || !Int16(&c.cy))
            return false;
        Token t;
        if (!Peek(&t)) return false;
        if (IsPunct(t, ',')) {
            Next(&t);
            // Works on the keyword's styles, so a PUSHBUTTON with NOT WS_TABSTOP stays a push
            // button and only leaves the tab order.
            if (!Style(&c.style)) return false;
            if (!Peek(&t)) return false;
            if (IsPunct(t, ',')) {
                Next(&t);
                uint32_t ex = 0;
                if (!Style(&ex)) return false;
                c.exStyle = ex;
            }
        }
        // The low two bits select the combo box kind (CBS_SIMPLE 1, CBS_DROPDOWN 2,
        // CBS_DROPDOWNLIST 3), so the default applies only when none was named. A CONTROL
        // statement has returned earlier and does not get this default.
        if (kw.upper == "COMBOBOX" && (c.style & 0x3) == 0) c.style |= CBS_SIMPLE;
        d->controls.push_back(c);
        return true;
    }

    // Reads all that follows the type word: the rectangle, header options in any order up to
    // BEGIN, then controls until END. A dialog without controls is accepted.
    bool Dialog(ResScriptDialog* d, bool ex)
    {
        int at = NextLine();
        if (!Int16(&d->x) || !Expect(',', "','") || !Int16(&d->y) || !Expect(',', "','") || !Int16(&d->cx) ||
            !Expect(',', "','") || !Int16(&d->cy))
            return false;
        if (d->cx <= 0 || d->cy <= 0) return Fail(at, "dialog size must be positive");
        Token t;
        // The help ID is parsed to step past it and then dropped; after a plain DIALOG a comma
        // here is an error.
        if (ex) {  // optional help ID
            if (!Peek(&t)) return false;
            if (IsPunct(t, ',')) {
                Next(&t);
                int64_t help;
                if (!Expr(&help)) return false;
            }
        }
        d->style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool styleGiven = false;
        for (;;) {
            if (!Next(&t)) return false;
            if (IsWord(t, "BEGIN") || IsPunct(t, '{')) break;
            if (IsWord(t, "STYLE")) {
                // Cleared so that STYLE replaces the defaults set above; Style on its own would
                // add to them.
                d->style = 0;
                if (!Style(&d->style)) return false;
                styleGiven = true;
            } else if (IsWord(t, "EXSTYLE")) {
                if (!Style(&d->exStyle)) return false;
            } else if (IsWord(t, "CAPTION")) {
                if (!String(&d->caption, "the caption")) return false;
                // With no STYLE before it, CAPTION also adds WS_CAPTION; after a STYLE, the
                // script's own bits stand.
                if (!styleGiven) d->style |= WS_CAPTION;
            } else if (IsWord(t, "FONT")) {
                if (!Int16(&d->fontSize)) return false;
                if (!Expect(',', "',' and the font name")) return false;
                if (!String(&d->fontName, "the font name")) return false;
                for (;;) {  // weight, italic, character set of DIALOGEX
                    Token s;
                    if (!Peek(&s)) return false;
                    if (!IsPunct(s, ',')) break;
                    Next(&s);
                    int64_t ignored;
                    if (!Expr(&ignored)) return false;
                }
                d->style |= DS_SETFONT;
            } else if (IsWord(t, "MENU")) {
                Token s;
                if (!Next(&s)) return false;
                // A number is refused because the menu is kept as a name. The word is not looked
                // up in symbols, so a #define name stays text here.
                if (s.kind != TK_IDENT && s.kind != TK_STRING) return Fail(s.line, "expected the menu name");
                d->menuName = s.text;
            } else if (IsWord(t, "CLASS")) {
                return Fail(t.line, "CLASS is not part of the supported subset");
            } else {
                return Fail(t.line, "expected STYLE, EXSTYLE, CAPTION, FONT, MENU or BEGIN");
            }
        }
        for (;;) {
            if (!Next(&t)) return false;
            if (IsEnd(t)) return true;
            if (t.kind == TK_END) return Fail(t.line, "DIALOG not closed by END");
            if (t.kind != TK_IDENT) return Fail(t.line, "expected a control statement");
            if (!Control(t, d)) return false;
        }
    }

    bool Bitmap(ResScriptBitmap* b)
    {
        Token t;
        if (!Next(&t)) return false;
        if (t.kind != TK_STRING) return Fail(t.line, "expected the bitmap file name");
        std::string path = t.text;
        for (auto& ch : path)
            if (ch == '\\') ch = '/';
        // A relative path is taken from baseDir, or from the current folder when that is empty:
        // logo.bmp with baseDir res opens res/logo.bmp. One that begins with '/' is used as it
        // stands.
        if (path.empty() || path[0] != '/') path = (baseDir.empty() ? std::string(".") : baseDir) + "/" + path;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return Fail(t.line, "cannot open bitmap file '" + t.text + "'");
        std::vector<uint8_t> bytes;
        uint8_t buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
            bytes.insert(bytes.end(), buf, buf + n);
            if (bytes.size() > MAX_BITMAP_BYTES) {
                fclose(f);
                return Fail(t.line, "bitmap file larger than 16 MB");
            }
        }
        // fread returns 0 both at the end and on an error; ferror tells them apart and has to be
        // asked before fclose.
        bool bad = ferror(f) != 0;
        fclose(f);
        if (bad) return Fail(t.line, "cannot read bitmap file '" + t.text + "'");
        // The length is tested first so that bytes[0] and bytes[1] exist even for an empty file.
        // Nothing beyond this signature is checked, so sizes and offsets inside the file remain
        // unverified.
        if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
            return Fail(t.line, "'" + t.text + "' is not a BMP file");
        b->bytes = std::move(bytes);
        return true;
    }

    // Numbers match only unnamed resources and names only named ones, compared without regard to
    // case, as ById and ByName do. The same number may serve a menu and a dialog, since each type
    // has its own list.
    template <class T> bool CheckUnique(const std::vector<T>& list, const T& r, const char* kind, int at)
    {
        for (auto& e : list) {
            bool same =
                r.name.empty() ? (e.name.empty() && e.id == r.id) : (strcasecmp(e.name.c_str(), r.name.c_str()) == 0);
            if (same)
                return Fail(at, std::string(kind) + " " + (r.name.empty() ? std::to_string(r.id) : r.name) +
                                    " defined twice");
        }
        return true;
    }

    // A value is required and computed at once, so it can use only names known by then. Redefining
    // a name, a predefined one included, replaces its value for the text that follows.
    bool Define()
    {
        Token name;
        if (!Next(&name)) return false;
        if (name.kind != TK_IDENT) return Fail(name.line, "expected a name after #define");
        int64_t v;
        // The value ends where the expression does, not at the line end; this works because no
        // statement begins with '|', '+' or '-'.
        if (!Expr(&v)) return false;
        symbols[name.text] = v;
        return true;
    }

    // Takes one statement per round until TK_END. Except for strings, a resource is parsed into a
    // local and moved into out only when complete.
    bool Run()
    {
        for (;;) {
            Token t;
            if (!Next(&t)) return false;
            if (t.kind == TK_END) return true;
            if (t.kind == TK_IDENT && t.text[0] == '#') {
                if (t.upper == "#DEFINE") {
                    if (!Define()) return false;
                    continue;
                }
                return Fail(t.line, "unsupported directive '" + t.text + "'");
            }
            if (IsWord(t, "STRINGTABLE")) {
                if (!StringTable()) return false;
                continue;
            }
            // name-or-number TYPE ...
            int32_t id = 0;
            std::string name;
            if (t.kind == TK_NUMBER) {
                if (t.number > 65535) return Fail(t.line, "resource ID out of range (0 to 65535)");
                id = (int32_t)t.number;
            } else if (t.kind == TK_IDENT) {
                // Only the spelling as written is looked up here, unlike in Term: IDOK MENU
                // defines menu number 1, while idok MENU defines a menu named idok.
                auto it = symbols.find(t.text);
                if (it != symbols.end()) id = (int32_t)it->second;
                else name = t.text;
            } else if (t.kind == TK_STRING) {
                name = t.text;
            } else {
                return Fail(t.line, "expected a resource name or number");
            }
            // An empty quoted name also ends here, since it leaves id at 0.
            if (name.empty() && (id < 1 || id > 65535)) return Fail(t.line, "resource ID out of range (1 to 65535)");
            Token type;
            if (!Next(&type)) return false;
            if (type.kind != TK_IDENT) return Fail(type.line, "expected a resource type");
            if (type.upper == "DIALOG" || type.upper == "DIALOGEX") {
                ResScriptDialog d;
                d.id = id;
                d.name = name;
                if (!CheckUnique(out->dialogs, d, "dialog", t.line)) return false;
                if (!Dialog(&d, type.upper == "DIALOGEX")) return false;
                out->dialogs.push_back(std::move(d));
            } else if (type.upper == "MENU") {
                ResScriptMenu m;
                m.id = id;
                m.name = name;
                if (!CheckUnique(out->menus, m, "menu", t.line)) return false;
                if (!MenuBody(&m, 0)) return false;
                out->menus.push_back(std::move(m));
            } else if (type.upper == "ACCELERATORS") {
                ResScriptAccelTable a;
                a.id = id;
                a.name = name;
                if (!CheckUnique(out->accels, a, "accelerator table", t.line)) return false;
                if (!Accelerators(&a)) return false;
                out->accels.push_back(std::move(a));
            } else if (type.upper == "BITMAP") {
                ResScriptBitmap b;
                b.id = id;
                b.name = name;
                if (!CheckUnique(out->bitmaps, b, "bitmap", t.line)) return false;
                if (!Bitmap(&b)) return false;
                out->bitmaps.push_back(std::move(b));
            } else {
                return Fail(type.line, "unsupported resource type '" + type.text + "'");
            }
        }
    }
};

// A name a script may use for a number, and its value.
struct ResSymbol {
    // The script's spelling, made by the # in SYM, which takes the word before macro expansion, so
    // it stays WS_CHILD and does not become the number.
    const char* name;
    int64_t value;
};

// clang-format off
#define SYM(n) {#n, (int64_t)(n)}
// clang-format on
// Window and extended window styles, and dialog styles.
const ResSymbol RES_WINDOW_STYLES[] = {
    SYM(WS_OVERLAPPED),
    SYM(WS_POPUP),
    SYM(WS_CHILD),
    SYM(WS_MINIMIZE),
    SYM(WS_VISIBLE),
    SYM(WS_DISABLED),
    SYM(WS_CLIPSIBLINGS),
    SYM(WS_CLIPCHILDREN),
    SYM(WS_MAXIMIZE),
    SYM(WS_CAPTION),
    SYM(WS_BORDER),
    SYM(WS_DLGFRAME),
    SYM(WS_VSCROLL),
    SYM(WS_HSCROLL),
    SYM(WS_SYSMENU),
    SYM(WS_THICKFRAME),
    SYM(WS_GROUP),
    SYM(WS_TABSTOP),
    SYM(WS_MINIMIZEBOX),
    SYM(WS_MAXIMIZEBOX),
    SYM(WS_OVERLAPPEDWINDOW),
    SYM(WS_POPUPWINDOW),
    SYM(WS_EX_DLGMODALFRAME),
    SYM(WS_EX_NOPARENTNOTIFY),
    SYM(WS_EX_TOPMOST),
    SYM(WS_EX_TOOLWINDOW),
    SYM(DS_ABSALIGN),
    SYM(DS_SYSMODAL),
    SYM(DS_3DLOOK),
    SYM(DS_FIXEDSYS),
    SYM(DS_LOCALEDIT),
    SYM(DS_SETFONT),
    SYM(DS_MODALFRAME),
    SYM(DS_NOIDLEMSG),
    SYM(DS_SETFOREGROUND),
    SYM(DS_CONTROL),
    SYM(DS_CENTER),
};
// The styles of edit, button, static, list box, combo box and scroll bar controls.
const ResSymbol RES_CONTROL_STYLES[] = {
    SYM(ES_LEFT),
    SYM(ES_CENTER),
    SYM(ES_RIGHT),
    SYM(ES_MULTILINE),
    SYM(ES_UPPERCASE),
    SYM(ES_LOWERCASE),
    SYM(ES_PASSWORD),
    SYM(ES_AUTOVSCROLL),
    SYM(ES_AUTOHSCROLL),
    SYM(ES_NOHIDESEL),
    SYM(ES_OEMCONVERT),
    SYM(ES_READONLY),
    SYM(ES_WANTRETURN),
    SYM(ES_NUMBER),
    SYM(BS_PUSHBUTTON),
    SYM(BS_DEFPUSHBUTTON),
    SYM(BS_CHECKBOX),
    SYM(BS_AUTOCHECKBOX),
    SYM(BS_RADIOBUTTON),
    SYM(BS_3STATE),
    SYM(BS_AUTO3STATE),
    SYM(BS_GROUPBOX),
    SYM(BS_AUTORADIOBUTTON),
    SYM(BS_OWNERDRAW),
    SYM(BS_LEFTTEXT),
    SYM(BS_LEFT),
    SYM(BS_RIGHT),
    SYM(BS_CENTER),
    SYM(BS_PUSHLIKE),
    SYM(BS_MULTILINE),
    SYM(BS_NOTIFY),
    SYM(SS_LEFT),
    SYM(SS_CENTER),
    SYM(SS_RIGHT),
    SYM(SS_ICON),
    SYM(SS_BLACKRECT),
    SYM(SS_GRAYRECT),
    SYM(SS_WHITERECT),
    SYM(SS_BLACKFRAME),
    SYM(SS_SIMPLE),
    SYM(SS_LEFTNOWORDWRAP),
    SYM(SS_BITMAP),
    SYM(SS_ETCHEDHORZ),
    SYM(SS_NOPREFIX),
    SYM(SS_NOTIFY),
    SYM(SS_SUNKEN),
    SYM(LBS_NOTIFY),
    SYM(LBS_SORT),
    SYM(LBS_NOREDRAW),
    SYM(LBS_MULTIPLESEL),
    SYM(LBS_OWNERDRAWFIXED),
    SYM(LBS_HASSTRINGS),
    SYM(LBS_USETABSTOPS),
    SYM(LBS_NOINTEGRALHEIGHT),
    SYM(LBS_MULTICOLUMN),
    SYM(LBS_WANTKEYBOARDINPUT),
    SYM(LBS_EXTENDEDSEL),
    SYM(LBS_DISABLENOSCROLL),
    SYM(LBS_NOSEL),
    SYM(LBS_STANDARD),
    SYM(CBS_SIMPLE),
    SYM(CBS_DROPDOWN),
    SYM(CBS_DROPDOWNLIST),
    SYM(CBS_OWNERDRAWFIXED),
    SYM(CBS_AUTOHSCROLL),
    SYM(CBS_OEMCONVERT),
    SYM(CBS_SORT),
    SYM(CBS_HASSTRINGS),
    SYM(CBS_NOINTEGRALHEIGHT),
    SYM(CBS_DISABLENOSCROLL),
    SYM(SBS_HORZ),
    SYM(SBS_VERT),
};
// The standard dialog button and static control identifiers.
const ResSymbol RES_DIALOG_IDS[] = {
    SYM(IDOK),  SYM(IDCANCEL), SYM(IDABORT), SYM(IDRETRY), SYM(IDIGNORE),
    SYM(IDYES), SYM(IDNO),     SYM(IDCLOSE), SYM(IDHELP),  SYM(IDC_STATIC),
};
// Virtual key codes, for accelerator tables.
const ResSymbol RES_VIRTUAL_KEYS[] = {
    SYM(VK_CANCEL),   SYM(VK_BACK),    SYM(VK_TAB),    SYM(VK_CLEAR),    SYM(VK_RETURN),  SYM(VK_SHIFT),
    SYM(VK_CONTROL),  SYM(VK_MENU),    SYM(VK_PAUSE),  SYM(VK_CAPITAL),  SYM(VK_ESCAPE),  SYM(VK_SPACE),
    SYM(VK_PRIOR),    SYM(VK_NEXT),    SYM(VK_END),    SYM(VK_HOME),     SYM(VK_LEFT),    SYM(VK_UP),
    SYM(VK_RIGHT),    SYM(VK_DOWN),    SYM(VK_SELECT), SYM(VK_PRINT),    SYM(VK_EXECUTE), SYM(VK_SNAPSHOT),
    SYM(VK_INSERT),   SYM(VK_DELETE),  SYM(VK_HELP),   SYM(VK_MULTIPLY), SYM(VK_ADD),     SYM(VK_SEPARATOR),
    SYM(VK_SUBTRACT), SYM(VK_DECIMAL), SYM(VK_DIVIDE), SYM(VK_F1),       SYM(VK_F2),      SYM(VK_F3),
    SYM(VK_F4),       SYM(VK_F5),      SYM(VK_F6),     SYM(VK_F7),       SYM(VK_F8),      SYM(VK_F9),
    SYM(VK_F10),      SYM(VK_F11),     SYM(VK_F12),    SYM(VK_F13),      SYM(VK_F14),     SYM(VK_F15),
    SYM(VK_F16),      SYM(VK_F17),     SYM(VK_F18),    SYM(VK_F19),      SYM(VK_F20),     SYM(VK_F21),
    SYM(VK_F22),      SYM(VK_F23),     SYM(VK_F24),    SYM(VK_NUMLOCK),  SYM(VK_SCROLL),
};
#undef SYM

// Copies the range [first, last) into the map; a name already there gets the new value.
void AddSymbols(std::map<std::string, int64_t>* s, const ResSymbol* first, const ResSymbol* last)
{
    for (const ResSymbol* n = first; n != last; ++n) (*s)[n->name] = n->value;
}

// Called for each parse on a new map, so a #define in one script is unknown to the next. Term's
// second lookup relies on these names being upper case.
void AddWindowSymbols(std::map<std::string, int64_t>* s)
{
    AddSymbols(s, std::begin(RES_WINDOW_STYLES), std::end(RES_WINDOW_STYLES));
    AddSymbols(s, std::begin(RES_CONTROL_STYLES), std::end(RES_CONTROL_STYLES));
    AddSymbols(s, std::begin(RES_DIALOG_IDS), std::end(RES_DIALOG_IDS));
    AddSymbols(s, std::begin(RES_VIRTUAL_KEYS), std::end(RES_VIRTUAL_KEYS));
}

}  // namespace

// Compiles length bytes of text into out, adding to what out already holds; out and error must not
// be null. On failure out is as it was before the call and error has the message; on success error
// is not written. The caller runs ResScript_Finish before the strings are searched.
bool ResScript_Parse(const char* text, size_t length, const char* fileName, const char* baseDir, ResScript* out,
                     std::string* error)
{
    Parser ps;
    ps.p = text;
    ps.end = text + length;
    ps.file = fileName ? fileName : "<text>";
    ps.baseDir = baseDir ? baseDir : "";
    ps.out = out;
    AddWindowSymbols(&ps.symbols);
    if (memchr(text, 0, length)) {
        *error = ps.file + ":1: error: the file holds a NUL byte";
        return false;
    }
    // Lex would refuse these bytes as an unexpected character, so they are skipped; messages give
    // lines and no columns, so they stay right.
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) ps.p += 3;  // a UTF-8 byte-order mark
    // A full copy, because StringTable adds to out entry by entry and a later error would
    // otherwise leave half a script behind.
    ResScript backup = *out;
    if (!ps.Run()) {
        *out = std::move(backup);
        *error = ps.error.empty() ? ps.file + ": error: unreadable" : ps.error;
        return false;
    }
    return true;
}

// Puts strings in ascending ID order, which the binary search in res.cpp needs: 30, 10, 20 becomes
// 10, 20, 30. The other lists are searched from front to back and keep script order.
void ResScript_Finish(ResScript* script)
{
    std::stable_sort(script->strings.begin(), script->strings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}
