// Name resolution and argument checks of the script interface.
#include "automation/api_resolve.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "automation/api_table.h"
#include "automation/zub_truth.h"
#include "core/db/model_direct.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"

namespace {

// Connects names in a script to the handlers behind them. Api_ResolveName finds a name's row in
// API_FUNCTIONS and gives the engine CallRow with the row number as tag; CallRow checks the
// arguments against that row, runs the handler and reports a refusal. The single s_api holds what
// they share: the handlers, which the families install through Api_SetHandler, and the cause a
// running handler leaves through Api_RefuseWith. The declarations and the table hash come from the
// same table, so they follow any change to it.
struct ApiState {
    // Indexed by row of API_FUNCTIONS. Null means no handler was installed, and CallRow then
    // answers 0 without a message.
    ApiHandler handlers[API_FUNCTION_COUNT] = {};
    char refusal[200] = "";  // the cause the running handler named, empty for none
};
ApiState s_api;

bool SameNoCase(const char* a, const char* b)
{
    // tolower is defined only for unsigned char values and EOF, hence the casts for characters
    // above 127.
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    // At least one text has ended here. Equal only if both have, so "List" does not match
    // "ListAdd".
    return *a == *b;
}

// Searches the whole table whatever the family; Api_FindHandler is the search that also demands
// one.
int32_t RowByName(const char* rest)
{
    for (int32_t k = 0; k < API_FUNCTION_COUNT; ++k)
        if (SameNoCase(API_FUNCTIONS[k].name, rest)) return k;
    return -1;
}

// Whether an argument the engine passes fits the table's kind, and holds the values it needs.
const char* CheckArg(const ApiArg& want, const BasArg& got)
{
    // An array may be longer than the row asks but not shorter: where 3 values are wanted, 2 are
    // refused while 3 or 5 pass.
    auto room = [&](size_t n) { return got.count >= n ? nullptr : "array too short"; };
    switch (want.kind) {
    // Kinds must match exactly and nothing is converted: a Long given for a Double is refused.
    case AK_LONG: return got.kind == BAS_ARG_LONG ? nullptr : "wrong argument type";
    case AK_FLOAT: return got.kind == BAS_ARG_SINGLE ? nullptr : "wrong argument type";
    case AK_DOUBLE: return got.kind == BAS_ARG_DOUBLE ? nullptr : "wrong argument type";
    case AK_TEXT: return got.kind == BAS_ARG_TEXT ? nullptr : "wrong argument type";
    case AK_LONG_REF: return got.kind == BAS_ARG_LONG_REF ? room((size_t)want.count) : "wrong argument type";
    case AK_FLOAT_REF: return got.kind == BAS_ARG_SINGLE_REF ? room((size_t)want.count) : "wrong argument type";
    case AK_DOUBLE_REF: return got.kind == BAS_ARG_DOUBLE_REF ? room((size_t)want.count) : "wrong argument type";
    case AK_BYTE_OUT:
    case AK_TEXT_OUT: return got.kind == BAS_ARG_STRING_REF ? nullptr : "wrong argument type";
    // A record may come as a Long array, a Single array or a record of the script's own; what
    // counts is that it is large enough.
    case AK_RECORD:
        if (got.kind == BAS_ARG_LONG_REF || got.kind == BAS_ARG_SINGLE_REF || got.kind == BAS_ARG_RECORD_REF)
            return room((size_t)want.count);
        return "wrong argument type";
    }
    return "wrong argument type";
}

// A returned text is an error in the call itself, such as a wrong argument; null means the call
// was made and *result holds its answer. Handlers may index args freely because count and kinds
// were checked here first.
const char* CallRow(intptr_t tag, BasArg* args, int32_t count, double* result)
{
    *result = 0;
    if (tag < 0 || tag >= API_FUNCTION_COUNT) return "no such function";
    const ApiFunction& f = API_FUNCTIONS[tag];
    if (count != f.argCount) return "wrong number of arguments";
    for (int32_t k = 0; k < count; ++k) {
        const char* why = CheckArg(f.args[k], args[k]);
        if (why) {
            // Static because the pointer outlives this function. The next bad argument overwrites
            // the text, so it has to be used before then.
            static char msg[160];
            std::snprintf(msg, sizeof msg, "%s for argument %s", why, f.args[k].name);
            return msg;
        }
    }
    if (!s_api.handlers[tag]) return nullptr;  // a family not built yet answers 0
    // A call refused says which call it was, once: after the error that says why (the error makes
    // the run's status 2, and a script calls many functions), or with the cause its handler named.
    // A call that did what it was asked answers so, whatever its work said on the way (a deck
    // read whole whose elements are badly shaped).
    const int32_t errors = Msg_ErrorsPrinted();
    char outer[sizeof s_api.refusal];
    std::memcpy(outer, s_api.refusal, sizeof outer);  // a call inside a call (a script it runs)
    s_api.refusal[0] = '\0';
    const char* why = s_api.handlers[tag](args, result);
    // A no that comes with neither a new error nor a named cause prints nothing: ListItemExist may
    // simply answer that an item is absent.
    if (why == nullptr && *result == NO) {
        if (Msg_ErrorsPrinted() != errors)
            Msg_PrintText(MSGF_NEWLINE | MSGF_REFUSAL, 0, "zub_%s refused the call.", f.name);
        else if (s_api.refusal[0] != '\0')
            Msg_PrintText(MSGF_NEWLINE | MSGF_REFUSAL, 0, "zub_%s refused the call: %s.", f.name, s_api.refusal);
    }
    // Gives an outer call its own cause back, so that it does not report one left by a call made
    // inside it.
    std::memcpy(s_api.refusal, outer, sizeof outer);
    return why;
}

// Serves "mcb", which has no row in the table, so it checks its one argument itself.
const char* PrintCall(intptr_t, BasArg* args, int32_t count, double* result)
{
    *result = 0;
    if (count != 1 || args[0].kind != BAS_ARG_TEXT) return "mcb takes one text";
    Api_PrintOutput(nullptr, args[0].text);
    return nullptr;
}

}  // namespace

// Reads the family from the first one to three letters after the prefix. Case counts: zub_Ma gives
// the material family and zub_MA the mesh family. -1 means no family.
int32_t Api_FamilyOf(const char* name)
{
    if (!name || std::strncmp(name, "zub_", 4) != 0) return -1;
    // Each letter is read only if the one before it was not the end, so a short name such as
    // "zub_L" is not read past its NUL.
    const char a = name[4], b = a ? name[5] : 0, c = b ? name[6] : 0;
    switch (a) {
    case 'A': return API_FAM_ARC;
    case 'B': return API_FAM_BC;
    case 'G': return API_FAM_GRP;
    case 'I': return API_FAM_LIST_INFO;
    case 'E':
    case 'N': return API_FAM_NODE_ELEM_LAYER;
    case 'O': return API_FAM_OUTP;
    case 'T': return API_FAM_MATL_TMG;
    case 'X': return API_FAM_COORD;
    case 'C':
        if (b == 'o' || b == 'S') return API_FAM_COORD;
        if (b == 'h') return API_FAM_CHK_VAR;
        if (b == 'i') return API_FAM_CIRCLE;
        if (b == 'u') return API_FAM_CURVE;
        return -1;
    case 'D':
        if (b == 'B') return API_FAM_DB;
        if (b == 'e') return API_FAM_DELETE;
        if (b == 'u') return API_FAM_DUP;
        return -1;
    case 'F':
        if (b == 'i') return API_FAM_FILE;
        if (b == 'u') return API_FAM_FUNC;
        return -1;
    case 'L':
        if (b == 'a') return API_FAM_NODE_ELEM_LAYER;
        if (b == 'o') return API_FAM_LOAD;
        // Two letters do not decide here: "Lin" goes with lines and points, "Lis" with lists and
        // statistics.
        if (b == 'i' && c == 'n') return API_FAM_LINE_POINT;
        if (b == 'i' && c == 's') return API_FAM_LIST_INFO;
        return -1;
    case 'M':
        if (b == 'A' || b == 'S' || b == 'e') return API_FAM_MESH;
        if (b == 'a') return API_FAM_MATL_TMG;
        if (b == 'i') return API_FAM_MISC;
        if (b == 'o') return API_FAM_MOD;
        return -1;
    case 'P':
        if (b == 'o') return API_FAM_LINE_POINT;
        if (b == 'r' && c == 'i') return API_FAM_PRINT_VIEW;
        if (b == 'r' && c == 'o') return API_FAM_PROP;
        return -1;
    case 'S':
        if (b == 'o') return API_FAM_SOLID;
        if (b == 'p') return API_FAM_SPLINE;
        if (b == 'u' && c == 'p') return API_FAM_SUPP_NEXT;
        if (b == 'u' && c == 'r') return API_FAM_SURF;
        return -1;
    case 'V':
        if (b == 'a') return API_FAM_CHK_VAR;
        if (b == 'e') return API_FAM_VEC;
        if (b == 'i') return API_FAM_VIEW;
        return -1;
    default: return -1;
    }
}

int32_t Api_FindHandler(int32_t family, const char* rest)
{
    // The lookup of one family: its rows are those whose exact name selects it.
    for (int32_t k = 0; k < API_FUNCTION_COUNT; ++k) {
        char full[96];
        std::snprintf(full, sizeof full, "zub_%s", API_FUNCTIONS[k].name);
        if (Api_FamilyOf(full) == family && SameNoCase(API_FUNCTIONS[k].name, rest)) return k;
    }
    return -1;
}

// The prefix and the letters that choose the family must be in exact case, the rest need not:
// zub_ListADD resolves like zub_ListAdd, while zub_listadd does not. On false, fn and tag are left
// unwritten.
bool Api_ResolveName(void*, const char* name, BasHostFn* fn, intptr_t* tag)
{
    if (!name) return false;
    if (SameNoCase(name, "mcb")) {
        *fn = PrintCall;
        *tag = 0;
        return true;
    }
    const int32_t family = Api_FamilyOf(name);
    if (family < 0) return false;
    const int32_t row = Api_FindHandler(family, name + 4);
    if (row < 0) return false;
    *fn = CallRow;
    *tag = row;
    return true;
}

// Takes the whole name in any case, prefix included, and gives it back as the table spells it; an
// unknown name gives an empty text. ZUB_LISTADD is found here although Api_ResolveName turns it
// down.
std::string Api_TableSpelling(const char* name)
{
    if (!name || std::strlen(name) < 4 || !SameNoCase(std::string(name, 4).c_str(), "zub_")) return "";
    const int32_t row = RowByName(name + 4);
    return row < 0 ? "" : std::string("zub_") + API_FUNCTIONS[row].name;
}

void Api_PrintOutput(void*, const char* text)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s", text ? text : "");
    // Lines hold at most 149 characters: a text of 149 prints whole, one of 150 loses its last.
    if (std::strlen(buf) >= 150) buf[149] = '\0';
    // The text goes in as an argument and not as the format, so a percent sign in a script's
    // output prints as it is.
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", buf);
}

// Setting a row again replaces its handler. False means the table has no such name.
bool Api_SetHandler(const char* rest, ApiHandler handler)
{
    const int32_t row = RowByName(rest);
    if (row < 0) return false;
    s_api.handlers[row] = handler;
    return true;
}

// Depends on the order of the rows and the case of their names. Argument names are left out, so
// renaming an argument keeps the hash.
uint64_t Api_TableHash()
{
    uint64_t h = 1469598103934665603ull;  // FNV-1a over names, kinds, counts and results
    auto mix = [&](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (const ApiFunction& f : API_FUNCTIONS) {
        for (const char* p = f.name; *p; ++p) mix((uint8_t)*p);
        // The zero closes the name, so its last letters cannot run together with the bytes that
        // follow.
        mix(0);
        mix(f.result);
        for (int32_t k = 0; k < f.argCount; ++k) {
            mix(f.args[k].kind);
            // Shifting takes the low byte first on every machine, so the hash does not depend on
            // byte order.
            for (int b = 0; b < 4; ++b) mix((uint8_t)(f.args[k].count >> (8 * b)));
        }
    }
    return h;
}

std::string Api_HeaderText()
{
    std::string out = "' Declarations of the script functions, made from the program's signature table.\n";
    for (const ApiFunction& f : API_FUNCTIONS) {
        out += "Declare Function zub_";
        out += f.name;
        out += " Lib \"tarko\" (";
        for (int32_t k = 0; k < f.argCount; ++k) {
            const ApiArg& a = f.args[k];
            if (k) out += ", ";
            // Plain numbers and input texts are passed by value. The other kinds stay by
            // reference, since the handler writes to them or needs an array.
            const bool byval = a.kind == AK_LONG || a.kind == AK_FLOAT || a.kind == AK_DOUBLE || a.kind == AK_TEXT;
            if (byval) out += "ByVal ";
            std::string n = a.name;
            // An argument name that is also a keyword of the language would break the declaration,
            // so it gets an underscore.
            if (Bas_IsKeyword(n.c_str())) n += "_";
            out += n;
            switch (a.kind) {
            case AK_LONG:
            case AK_LONG_REF: out += " As Long"; break;
            case AK_FLOAT:
            case AK_FLOAT_REF: out += " As Single"; break;
            case AK_DOUBLE:
            case AK_DOUBLE_REF: out += " As Double"; break;
            case AK_TEXT:
            case AK_BYTE_OUT:
            case AK_TEXT_OUT: out += " As String"; break;
            // "As Any" lets a script pass each of the three forms CheckArg accepts for a record.
            case AK_RECORD: out += " As Any"; break;
            }
        }
        out += f.result == API_RESULT_DOUBLE ? ") As Double\n" : ") As Long\n";
    }
    return out;
}

// More than a test: on false it also names the cause, which CallRow prints if the handler then
// answers no. A handler that answers -1 all the same, such as ListClear, prints nothing.
bool Api_ModelOpen()
{
    if (Model_IsOpen() || ModelDirect_IsOpen()) return true;
    Api_RefuseWith("no model is open");
    return false;
}

// Keeps one cause per call: a later one replaces an earlier one, and text beyond 199 characters is
// cut. Meant for use inside a running handler, as CallRow empties the cause before each one.
void Api_RefuseWith(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_api.refusal, sizeof s_api.refusal, format, args);
    va_end(args);
}
