// The numeric expression evaluator. The text is rewritten on a private copy: the innermost
// parenthesis group is evaluated flat, its value goes into a numbered slot and the group is
// replaced by a slot reference ("#" and one character whose code is the slot number), until no
// parenthesis is left. Function names stay in front of the slot references of their arguments.
#include "core/util/expr_eval.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/vec_math.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/point_record.h"
#include "core/records/variable_record.h"
#include "core/records/output_record.h"

namespace {

// Messages of the evaluator (string table numbers).
enum : int32_t {
    MSG_UNBALANCED = 10015,
    MSG_DOUBLE_OPERANDS = 10016,
    MSG_BAD_FUNCTION = 10017,
    MSG_SEMICOLON_TOO_LONG = 10018,
    MSG_OUT_OF_ORDER = 10019,
    MSG_INVALID_VALUE = 10023,
    MSG_DIVIDE_BY_ZERO = 10025,
    MSG_TOO_DEEP = 10027,
    MSG_VARIABLE_UNDEFINED = 10035,
    MSG_RECURSION = 10036,
    MSG_RECURSIVE_FAILED = 10045,
    MSG_INVALID_NUMBER = 10046,
    MSG_INFINITE = 10216,
    MSG_VECTOR_MISSING = 10217,
    MSG_NO_CORNER = 10643,
    MSG_PLY_COUNT = 10651,
    MSG_NOT_LAMINATE = 10653,
    MSG_VALUE_COUNT = 10658,
};
constexpr int32_t ERR = MSGF_ERROR | MSGF_BOX;

// Expr_Reset clears both members, so a face locator has to be installed again after a reset. depth
// counts the Expr_Evaluate calls now running, nested equations included.
struct ExprState {
    int32_t depth;
    ExprFaceLocator faceLocator;
};
ExprState s_expr;
// Installed once by the program; Expr_Reset keeps it.
ExprElementLocator s_elementLocator = nullptr;

// One top-level (or nested) evaluation: its slots.
struct ExprRun {
    // Slot 0 stays unused: numbering starts at 1, so that 0 can mean "no slot yet" in
    // EvaluateFlat. The extra element makes EXPR_MAX_SLOTS itself a valid index.
    double slot[EXPR_MAX_SLOTS + 1];
    int32_t used;  // slots taken so far
};

bool IsOp(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool IsSep(char c) { return IsOp(c) || c == '(' || c == ')' || c == ';'; }
// The cast matters: isalnum is undefined for a negative char, which any byte above 127 is where
// char is signed.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Function names with the number of arguments each takes, in the order they are searched.
struct ExprFunction {
    const char* name;
    int32_t args;
};
// The order matters to EvaluateFlat, which looks for a name followed by "#" anywhere in the text:
// "SIN#" also matches the end of "ASIN#", so a name that ends in another one has to stand before
// it, as ASIN, ACOS and ATAN do. The "#" keeps SQR from matching SQRT. A function added here also
// needs its branch in Apply, and room in EvaluateFlat's argument array, which holds three.
const ExprFunction kFunctions[] = {
    {"ASIN", 1},  {"ACOS", 1}, {"ATAN", 1}, {"COS", 1},   {"SIN", 1},   {"TAN", 1},   {"LOG", 1},
    {"LN", 1},    {"INT", 1},  {"RND", 1},  {"SQRT", 1},  {"SQR", 1},   {"ABS", 1},   {"EXP", 1},
    {"POW", 2},   {"VEC", 3},  {"XND", 1},  {"YND", 1},   {"ZND", 1},   {"XPT", 1},   {"YPT", 1},
    {"ZPT", 1},   {"XEL", 1},  {"YEL", 1},  {"ZEL", 1},   {"XEF", 2},   {"YEF", 2},   {"ZEF", 2},
    {"ELND", 2},  {"MIN", 2},  {"MAX", 2},  {"ACTID", 1}, {"MINID", 1}, {"MAXID", 1}, {"NEXTID", 1},
    {"COUNT", 1}, {"PID", 1},  {"MID", 1},  {"MLAM", 2},  {"PROP", 2},  {"MAT", 2},
};

bool Fail(int32_t msg)
{
    Msg_Print(ERR, msg);
    return false;
}

// The rewritten text as a user reads it in a message: each slot reference shows its value in
// parentheses, and the "+" that the arithmetic appends is left off.
std::string Readable(const std::string& t, const ExprRun& run, bool dropTail)
{
    std::string out;
    const size_t n = dropTail && !t.empty() && t.back() == '+' ? t.size() - 1 : t.size();
    for (size_t i = 0; i < n; i++) {
        // Only a code from 1 to run.used is looked up. With 7 in slot 1, the text "2*", "#", code
        // 1 reads "2*(7)".
        if (t[i] == '#' && i + 1 < n && t[i + 1] >= 1 && t[i + 1] <= run.used) {
            char v[40];
            std::snprintf(v, sizeof v, "(%.15G)", run.slot[static_cast<int32_t>(t[i + 1])]);
            out += v;
            i++;
        } else {
            out += t[i];
        }
    }
    return out;
}

// ---------------------------------------------------------------- syntax check and preparation

bool CheckSyntax(std::string& t)
{
    // Besides checking, this rewrites t into the form the evaluator needs: exponent signs are
    // folded into their numbers and each semicolon becomes ")(". The pair checks have to run
    // before the semicolons are replaced, since they refuse a ")" directly followed by "(".
    int32_t open = 0, close = 0;
    for (char c : t) {
        if (c == '(') open++;
        if (c == ')') close++;
    }
    if (open != close) return Fail(MSG_UNBALANCED);
    if (t.size() > 1) {
        // Each character is judged with its successor, the end of the text counting as '\0'. A
        // sign can therefore stand at the start or after "(" or ";", but not after another
        // operator: "2*-3" is refused and "2*(-3)" accepted. A value right behind a ")" is refused
        // too, so "(2)3" is no product.
        for (size_t i = 0; i < t.size(); i++) {
            const char c = t[i], n = i + 1 < t.size() ? t[i + 1] : '\0';
            bool bad = false;
            if (IsOp(c) && (IsOp(n) || n == '\0')) bad = true;
            if (c == '(' && n == ')') bad = true;
            if (c == ')' && n != '\0' && !IsOp(n) && n != ')' && n != ';') bad = true;
            if (bad) {
                Msg_Print(ERR, MSG_DOUBLE_OPERANDS, c, n);
                return false;
            }
        }
    }
    for (size_t i = 0; i < t.size(); i++) {
        if ((t[i] == '!' || t[i] == '@') && (i + 1 >= t.size() || !IsAlnum(t[i + 1]))) {
            Msg_Print(ERR, MSG_BAD_VARIABLE, t[i], i + 1 < t.size() ? t[i + 1] : '\0');
            return false;
        }
    }
    // Tokens between separators: variables, numbers or function names with their "(".
    size_t at = 0;
    // IsSep splits at + and -, so a signed exponent first appears as a token that ends in E.
    // Variables are skipped here; VariableOperand checks their names when they are used.
    while (at < t.size()) {
        if (IsSep(t[at])) {
            at++;
            continue;
        }
        size_t end = at;
        while (end < t.size() && !IsSep(t[end])) end++;
        const std::string token = t.substr(at, end - at);
        if (token[0] == '!' || token[0] == '@') {
            at = end;
            continue;
        }
        if (token.find_first_not_of("0123456789E.~") == std::string::npos) {
            if (token.back() == 'E') {
                const char sep = end < t.size() ? t[end] : '\0';
                // The sign of an exponent must not look like an operator later on: "1E+5" becomes
                // "1E5" and "1E-5" becomes "1E~5", whose "~" Operand turns back into a minus. An E
                // followed by anything else is an error.
                if (sep == '+') {
                    t.erase(end, 1);
                } else if (sep == '-') {
                    t[end] = '~';
                } else {
                    Msg_Print(ERR, MSG_BAD_FUNCTION, t.c_str() + at);
                    return false;
                }
                continue;  // the token now runs on: scan it again
            }
            at = end;
            continue;
        }
        bool known = false;
        // A function name counts only with its "(" directly behind it, and the whole token has to
        // match, so the order of the table plays no part here.
        if (end < t.size() && t[end] == '(') {
            for (const ExprFunction& f : kFunctions) known = known || token == f.name;
        }
        if (!known) {
            Msg_Print(ERR, MSG_BAD_FUNCTION, token.c_str());
            return false;
        }
        at = end;
    }
    // Each argument becomes a group of its own: "POW(2;3)" turns into "POW(2)(3)", and after the
    // groups are evaluated the name is followed by one slot reference per argument. Every
    // replacement lengthens the text by one character, so the limit is tested again at each
    // semicolon.
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] != ';') continue;
        if (t.size() > static_cast<size_t>(EXPR_SEMICOLON_LIMIT)) {
            Msg_Print(ERR, MSG_SEMICOLON_TOO_LONG, t.c_str() + i);
            return false;
        }
        t.replace(i, 1, ")(");
        i++;
    }
    // Equal counts do not prove the order: "1)+(2" has one of each. This also catches a semicolon
    // outside parentheses, since "1;2" has become "1)(2" by now.
    int32_t level = 0;
    for (char c : t) {
        if (c == '(') level++;
        if (c == ')' && --level < 0) return Fail(MSG_OUT_OF_ORDER);
    }
    return true;
}

// ---------------------------------------------------------------- model queries

// A negative ID of nodes, points and element nodes counts back from the next free ID.
int32_t FromEnd(int32_t type, int32_t id)
{
    // With 120 as the highest ID, the next free one is 121, so -1 means 120 and -2 means 119. A
    // gap in the numbering is not skipped: the result may name no record, which the caller's read
    // then reports. In an empty table -1 gives 0.
    if (id >= 0) return id;
    int32_t last = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    const int32_t nextFree = Id_IsNone(last) ? 1 : last + 1;
    return nextFree + id;
}

bool Missing(int32_t type, int32_t id)
{
    Msg_Print(ERR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(type), static_cast<long>(id));
    return false;
}

bool ReadRecord(int32_t type, int32_t id, void* buf, int32_t length)
{
    int32_t at = id;
    if (Id_IsNone(id) || !Db_ReadBytes(type, at, buf, length)) {
        return Missing(type, id);
    }
    return true;
}

// The first, second and third values are the coordinates of the active system in its own kind, so
// what the X, Y and Z functions return changes with the active system. Without a model header the
// global system is used. The result is always true.
bool ToActiveCsys(double xyz[3])
{
    const ModelHeader* h = Db_Header();
    const int32_t csys = h ? h->activeId[DBT_CSYS] : 0;
    Csys_PointFromGlobal(csys, &xyz[0], &xyz[1], &xyz[2]);
    return true;
}

// axis is 0, 1 or 2. Any type other than node and point is handled as an element, whose position
// comes from the installed locator; without a locator the element is reported as missing.
bool Coordinate(int32_t type, double arg, int32_t axis, double* out)
{
    const int32_t id = FromEnd(type, Vec_Round(arg));
    double xyz[3];
    if (type == DBT_NODE) {
        NodeRecord n;
        if (!ReadRecord(DBT_NODE, id, &n, sizeof n)) return false;
        xyz[0] = n.x, xyz[1] = n.y, xyz[2] = n.z;
    } else if (type == DBT_POINT) {
        PointRecord p;
        if (!ReadRecord(DBT_POINT, id, &p, sizeof p)) return false;
        xyz[0] = p.x, xyz[1] = p.y, xyz[2] = p.z;
    } else {
        ElementRecord e;
        if (!ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) return false;
        if (!s_elementLocator || !s_elementLocator(id, &e, &xyz[0], &xyz[1], &xyz[2])) return Missing(DBT_ELEMENT, id);
    }
    ToActiveCsys(xyz);
    *out = xyz[axis];
    return true;
}

bool FaceCoordinate(double elemArg, double faceArg, int32_t axis, double* out)
{
    // Unlike Coordinate, this does not count negative IDs back from the end.
    const int32_t id = Vec_Round(elemArg);
    const int32_t face = Vec_Round(faceArg);
    ElementRecord e;
    // The record is read only to tell a missing element from a missing face, which have different
    // messages.
    if (!ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) return false;
    double xyz[3];
    if (!s_expr.faceLocator || !s_expr.faceLocator(id, face, xyz)) {
        Msg_Print(ERR, MSG_NO_FACE, static_cast<int>(face), static_cast<long>(id));
        return false;
    }
    ToActiveCsys(xyz);
    *out = xyz[axis];
    return true;
}

int32_t CountUsed(int32_t type) { return Db_CountRecords(type); }

// ACTID, MINID, MAXID, NEXTID, COUNT of the type that code names; 0 for a code without a type.
double IdStatistic(const char* name, double codeArg)
{
    // An unknown code gives 0 without a message, so the expression goes on. For IDs 3, 5 and 9,
    // MINID is 3, MAXID 9, NEXTID 10 and COUNT 3; NEXTID does not fill gaps. In an empty table
    // MINID and MAXID give 0 and NEXTID gives 1.
    const int32_t type = Expr_EntityTypeOfCode(Vec_RoundToShort(codeArg));
    if (type == 0) return 0.0;
    if (!std::strcmp(name, "ACTID")) {
        const ModelHeader* h = Db_Header();
        return h ? h->activeId[type] : 0;
    }
    if (!std::strcmp(name, "COUNT")) return CountUsed(type);
    const int32_t first = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    const int32_t last = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    if (!std::strcmp(name, "MINID")) return Id_IsNone(first) ? 0 : first;
    if (!std::strcmp(name, "MAXID")) return Id_IsNone(last) ? 0 : last;
    return Id_IsNone(last) ? 1 : last + 1;  // NEXTID
}

bool OutputValue(double setArg, double vectorArg, double idArg, double* out)
{
    const int32_t set = Vec_Round(setArg), vector = Vec_Round(vectorArg);
    int32_t id = Vec_Round(idArg);
    OutputVectorRecord v;
    int32_t at = vector;
    // A missing vector is an error, but a vector without a value for this ID gives 0.0. The values
    // are read from the set named by the vector's dataSet, with the entity ID as the key.
    if (Id_IsNone(set) || Id_IsNone(vector) || !Db_Read(at, &v, set)) {
        Msg_Print(ERR, MSG_VECTOR_MISSING, static_cast<long>(set), static_cast<long>(vector));
        return false;
    }
    OutputDataRecord d;
    *out = 0.0;
    if (!Id_IsNone(id) && !Id_IsNone(v.dataSet) && Db_Read(id, &d, v.dataSet)) {
        *out = d.value;
    }
    return true;
}

// ---------------------------------------------------------------- functions

bool Apply(const char* name, const double* a, const std::string& text, double* r)
{
    // text serves only the messages. The arguments have passed the finite check of their own
    // groups; the result is checked later, together with the group it belongs to. Angles are in
    // degrees both ways.
    const std::string n = name;
    if (n == "ASIN") *r = std::asin(a[0]) * VEC_RAD_TO_DEG;
    else if (n == "ACOS") *r = std::acos(a[0]) * VEC_RAD_TO_DEG;
    else if (n == "ATAN") *r = std::atan(a[0]) * VEC_RAD_TO_DEG;
    else if (n == "COS") *r = std::cos(a[0] * VEC_DEG_TO_RAD);
    else if (n == "SIN") *r = std::sin(a[0] * VEC_DEG_TO_RAD);
    else if (n == "TAN") {
        if (std::cos(a[0] * VEC_DEG_TO_RAD) == 0.0) {
            Msg_Print(ERR, MSG_INFINITE, text.c_str());
            return false;
        }
        *r = std::tan(a[0] * VEC_DEG_TO_RAD);
    } else if (n == "LOG" || n == "LN") {
        if (a[0] == 0.0) {
            Msg_Print(ERR, MSG_INFINITE, text.c_str());
            return false;
        }
        *r = n == "LOG" ? std::log10(a[0]) : std::log(a[0]);
    } else if (n == "INT" || n == "RND") {
        // The negated form also refuses a NaN, and the bounds keep the rounded value within 32
        // bits. INT cuts toward zero, so -2.7 gives -2.
        if (!(a[0] >= -2147483647.0 && a[0] <= 2147483647.0)) {
            Msg_Print(ERR, MSG_INVALID_VALUE, a[0]);
            return false;
        }
        *r = n == "INT" ? std::trunc(a[0]) : Vec_Round(a[0]);
    } else if (n == "SQRT") {
        if (a[0] < 0.0) {
            Msg_Print(ERR, MSG_INVALID_VALUE, a[0]);
            return false;
        }
        *r = std::sqrt(a[0]);
    } else if (n == "SQR") *r = a[0] * a[0];
    else if (n == "ABS") *r = std::fabs(a[0]);
    else if (n == "EXP") *r = std::exp(a[0]);
    else if (n == "POW") *r = std::pow(a[0], a[1]);
    else if (n == "VEC") return OutputValue(a[0], a[1], a[2], r);
    else if (n == "XND" || n == "YND" || n == "ZND") return Coordinate(DBT_NODE, a[0], n[0] - 'X', r);
    else if (n == "XPT" || n == "YPT" || n == "ZPT") return Coordinate(DBT_POINT, a[0], n[0] - 'X', r);
    else if (n == "XEL" || n == "YEL" || n == "ZEL") return Coordinate(DBT_ELEMENT, a[0], n[0] - 'X', r);
    else if (n == "XEF" || n == "YEF" || n == "ZEF") return FaceCoordinate(a[0], a[1], n[0] - 'X', r);
    else if (n == "ELND") {
        // Negative element IDs count back from the end here, while PID, MID, MLAM, PROP and MAT
        // take the ID as given.
        const int32_t id = FromEnd(DBT_ELEMENT, Vec_Round(a[0]));
        const int32_t k = Vec_Round(a[1]);
        ElementRecord e;
        if (!ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) return false;
        // Corners are numbered from 1 in expressions and from 0 in the record.
        if (k < 1 || k > ELEM_NODE_SLOTS) {
            Msg_Print(ERR, MSG_NO_CORNER, static_cast<long>(k));
            return false;
        }
        *r = e.node[k - 1];
    } else if (n == "MIN") *r = a[0] < a[1] ? a[0] : a[1];
    else if (n == "MAX") *r = a[0] > a[1] ? a[0] : a[1];
    else if (n == "ACTID" || n == "MINID" || n == "MAXID" || n == "NEXTID" || n == "COUNT")
        *r = IdStatistic(name, a[0]);
    else if (n == "PID") {
        ElementRecord e;
        if (!ReadRecord(DBT_ELEMENT, Vec_Round(a[0]), &e, sizeof e)) return false;
        *r = e.property;
    } else if (n == "MID" || n == "MLAM" || n == "PROP") {
        PropertyRecord p;
        if (!ReadRecord(DBT_PROPERTY, Vec_Round(a[0]), &p, sizeof p)) return false;
        if (n == "MID") {
            *r = p.material;
        } else if (n == "MLAM") {
            // Plies count from 1, whereas the value indexes of PROP and MAT below start at 0.
            const int32_t ply = Vec_RoundToShort(a[1]);
            if (ply < 1 || ply > PROP_MATERIAL_SLOTS) {
                Msg_Print(ERR, MSG_PLY_COUNT, static_cast<int>(PROP_MATERIAL_SLOTS));
                return false;
            }
            // Only the low byte of propType holds the type compared here; other bits must not
            // affect the test.
            const int32_t type = p.propType & 0xFF;
            if (type != 17 && type != 18 && type != 21 && type != 22) {
                Msg_Print(ERR, MSG_NOT_LAMINATE, Shell_EntityTypeName(DBT_PROPERTY),
                          static_cast<long>(Vec_Round(a[0])));
                return false;
            }
            *r = p.materialSlot[ply - 1];
        } else {
            const int32_t k = Vec_RoundToShort(a[1]);
            if (k < 0 || k >= PROP_VALUES) {
                Msg_Print(ERR, MSG_VALUE_COUNT, static_cast<int>(PROP_VALUES), Shell_EntityTypeName(DBT_PROPERTY));
                return false;
            }
            *r = p.value[k];
        }
    } else if (n == "MAT") {
        MaterialRecord m;
        if (!ReadRecord(DBT_MATERIAL, Vec_Round(a[0]), &m, sizeof m)) return false;
        const int32_t k = Vec_RoundToShort(a[1]);
        if (k < 0 || k > 57) {
            Msg_Print(ERR, MSG_VALUE_COUNT, 58, Shell_EntityTypeName(DBT_MATERIAL));
            return false;
        }
        // Values 0 to 56 are read as consecutive doubles from byte 312, so index 2 is at 328 and
        // index 56 at 760; index 57 lies apart at 1112. These offsets bypass the member names: a
        // change to the layout of MaterialRecord would compile and make MAT return other data.
        // memcpy avoids any demand on alignment.
        const size_t offset = k == 57 ? 1112 : 312 + 8 * static_cast<size_t>(k);
        std::memcpy(r, reinterpret_cast<const unsigned char*>(&m) + offset, sizeof(double));
    } else {
        // Reached only if a name in kFunctions has no branch above; the evaluation then fails
        // without a message.
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- operands and flat groups

bool Evaluate(const char* text, double* result);

// "!" takes the value stored in the variable's record, "@" evaluates its definition anew. The
// nested evaluation has an ExprRun of its own, so it cannot disturb the slots of the caller.
bool VariableOperand(const std::string& op, ExprRun&, double* v)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s", op.c_str() + 1);
    int32_t id = 0;
    // Expr_VariableId edits the name in place, hence the copy. A name that snprintf had to cut is
    // refused rather than looked up under its first part.
    if (op.size() - 1 >= sizeof name || !Expr_VariableId(name, &id)) {
        Msg_Print(ERR, MSG_INVALID_VARIABLE, op.c_str());
        return false;
    }
    VariableRecord rec;
    if (!Db_Read(id, &rec)) {
        Msg_Print(ERR, MSG_VARIABLE_UNDEFINED, op.c_str());
        return false;
    }
    if (op[0] == '!') {
        *v = rec.value;
        return true;
    }
    // This ends equations that refer to themselves, directly or in a circle. The count is kept by
    // Expr_Evaluate, so the nested call below has to go through it and not straight to Evaluate.
    if (s_expr.depth >= EXPR_MAX_DEPTH) return Fail(MSG_RECURSION);
    char equation[VARIABLE_DEFINITION_CHARS + 1];
    // The stored definition may fill its field without a terminator, so one is added behind the
    // copy.
    std::memcpy(equation, rec.definition, VARIABLE_DEFINITION_CHARS);
    equation[VARIABLE_DEFINITION_CHARS] = '\0';
    double value = 0.0;
    if (!Expr_Evaluate(equation, &value)) {
        Msg_Print(ERR, MSG_RECURSIVE_FAILED, equation);
        return false;
    }
    *v = value;
    return true;
}

bool Operand(const std::string& op, ExprRun& run, double* v)
{
    // A reference is exactly two characters. Two of them side by side, as left by "SIN(1;2)" with
    // one argument too many, fall through to the number check, which refuses any "#".
    if (op.size() == 2 && op[0] == '#' && op[1] >= 1 && op[1] <= run.used) {
        *v = run.slot[static_cast<int32_t>(op[1])];
        return true;
    }
    if (!op.empty() && (op[0] == '!' || op[0] == '@')) return VariableOperand(op, run, v);
    std::string number = op;
    // Restores the exponent sign that CheckSyntax hid: "1E~5" is parsed as "1E-5".
    for (char& c : number) {
        if (c == '~') c = '-';
    }
    if (number.empty() || number.find('#') != std::string::npos || !Fld_ParseReal(number.c_str(), 0.0, v)) {
        Msg_Print(ERR, MSG_INVALID_NUMBER, Readable(op, run, false).c_str());
        return false;
    }
    return true;
}

// Evaluates a group without parentheses; *slotOut receives the slot that holds its value.
bool EvaluateFlat(std::string t, ExprRun& run, int32_t* slotOut)
{
    // The group's value will go into the lowest slot it refers to. That is possible because each
    // reference stands in the text only once, so its slot is free when the group is done. It has
    // to be found now, since the function pass below erases references.
    int32_t lowest = 0;
    for (size_t i = 0; i + 1 < t.size(); i++) {
        if (t[i] == '#' && t[i + 1] >= 1 && t[i + 1] <= EXPR_MAX_SLOTS && (lowest == 0 || t[i + 1] < lowest))
            lowest = t[i + 1];
    }
    // Functions: the first name of the table found in front of a slot reference, again and again.
    for (bool found = true; found;) {
        // Each pass replaces one call and starts again from the top of the table, which keeps the
        // longer names ahead of the names they end in.
        found = false;
        for (const ExprFunction& f : kFunctions) {
            const std::string key = std::string(f.name) + "#";
            const size_t at = t.find(key);
            if (at == std::string::npos) continue;
            // Its arguments: the slot references that follow the name, one per argument.
            double a[3] = {0, 0, 0};
            size_t p = at + std::strlen(f.name);
            int32_t lastSlot = 0;
            for (int32_t k = 0; k < f.args; k++, p += 2) {
                // Too few arguments end here: "POW(2)" has one reference where two are needed.
                if (p + 1 >= t.size() || t[p] != '#' || t[p + 1] < 1 || t[p + 1] > run.used) {
                    Msg_Print(ERR, MSG_BAD_FUNCTION, Readable(t.substr(at), run, true).c_str());
                    return false;
                }
                lastSlot = t[p + 1];
                a[k] = run.slot[lastSlot];
            }
            double r = 0.0;
            if (!Apply(f.name, a, Readable(t.substr(at, p - at), run, false), &r)) return false;
            // The result takes over the last argument's slot, whose reference is the one kept. For
            // "POW(2;3)" the 3 is evaluated first, into slot 1, and the 2 goes into slot 2; the
            // text POW, #2, #1 becomes just #1, and slot 1 now holds 8.
            run.slot[lastSlot] = r;
            t.erase(at, p - 2 - at);  // the name and every argument reference but the last
            found = true;
            break;
        }
    }
    // Arithmetic: "*" and "/" before "+" and "-", each from left to right.
    if (t.empty() || (t[0] != '+' && t[0] != '-')) t.insert(t.begin(), '+');
    // The closing "+" makes the last operand look like any other, followed by an adding operator,
    // so that a pending product is always added to the sum. The loop stops on it.
    t.push_back('+');
    // A product is held back with its sign until an adding operator follows. In "2-3*4+5" the sum
    // becomes 2, the product 3 with a minus, then 12; the "+" brings the sum to -10, and 5 makes
    // it -5.
    double sum = 0.0, product = 1.0;
    char productSign = '+';
    size_t i = 0;
    while (i + 1 < t.size()) {
        const char op = t[i];
        size_t end = i + 1;
        while (end < t.size() && !IsOp(t[end])) end++;
        const std::string operandText = t.substr(i + 1, end - i - 1);
        const char next = end < t.size() ? t[end] : '+';
        double v = 0.0;
        if (!Operand(operandText, run, &v)) return false;
        const bool nextAdds = next == '+' || next == '-';
        if (op == '+' || op == '-') {
            if (nextAdds) {
                sum += op == '+' ? v : -v;
            } else {
                product = v;
                productSign = op;
            }
        } else {
            if (op == '*') {
                product *= v;
            } else {
                // Only an exact zero is caught here; a quotient that overflows is refused by the
                // finite check in Evaluate.
                if (v == 0.0) {
                    Msg_Print(ERR, MSG_DIVIDE_BY_ZERO, Readable(t.substr(i), run, true).c_str());
                    return false;
                }
                product /= v;
            }
            if (nextAdds) {
                sum += productSign == '+' ? product : -product;
                product = 1.0;
            }
        }
        i = end;
    }
    // Only a group without references takes a new slot, and none is given back, so EXPR_MAX_SLOTS
    // limits the number of innermost groups: "(1)+(2)+(3)" takes three, and the final pass reuses
    // slot 1.
    int32_t slot = lowest;
    if (slot == 0) {
        if (run.used >= EXPR_MAX_SLOTS) return Fail(MSG_TOO_DEEP);
        slot = ++run.used;
    }
    run.slot[slot] = sum;
    *slotOut = slot;
    return true;
}

// For "2*(3+4)" the group "3+4" puts 7 into slot 1, the text becomes "2*" and a reference to slot
// 1, and the last pass gives 14. The result is written only on success.
bool Evaluate(const char* text, double* result)
{
    std::string t = text ? text : "";
    // Everything from the first ".." on is ignored.
    const size_t dots = t.find("..");
    if (dots != std::string::npos) t.resize(dots);
    const char decimal = Shell_DecimalSeparator();
    std::string clean;
    for (char c : t) {
        // Blanks are dropped even inside numbers and names, so "1 000" is 1000. The capitals make
        // function and variable names independent of case.
        if (c == ' ' || c == '\t') continue;
        if (decimal && decimal != '.' && c == decimal) c = '.';
        clean.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    // Blank text is no error: it leaves the result as the caller set it.
    if (clean.empty()) return true;
    if (!CheckSyntax(clean)) return false;
    ExprRun run{};
    for (;;) {
        // No other "(" follows the last one, so the first ")" behind it closes the same group.
        // Groups are thus taken from right to left, the last argument of a function first.
        const size_t open = clean.rfind('(');
        const size_t close = open == std::string::npos ? std::string::npos : clean.find(')', open);
        int32_t slot = 0;
        if (open == std::string::npos) {
            if (!EvaluateFlat(clean, run, &slot)) return false;
            const double value = run.slot[slot];
            // Values that are no finite number (logarithms of negative numbers, arc sines beyond
            // 1, overflowing powers) are refused like any other bad input.
            if (!std::isfinite(value)) {
                Msg_Print(ERR, MSG_INVALID_VALUE, value);
                return false;
            }
            *result = value;
            return true;
        }
        if (close == std::string::npos) return Fail(MSG_OUT_OF_ORDER);
        if (!EvaluateFlat(clean.substr(open + 1, close - open - 1), run, &slot)) return false;
        // Each group is checked as soon as it is done, so a NaN or infinity does not get into a
        // function's arguments or an outer group.
        if (!std::isfinite(run.slot[slot])) {
            Msg_Print(ERR, MSG_INVALID_VALUE, run.slot[slot]);
            return false;
        }
        // The slot number itself is the character code, so EXPR_MAX_SLOTS has to stay below 35,
        // the code of "#": from there on a reference could be taken for a "#", a parenthesis or an
        // operator.
        clean.replace(open, close - open + 1, std::string{'#', static_cast<char>(slot)});
    }
}

}  // namespace

bool Expr_Evaluate(const char* text, double* result)
{
    // The count has to go back down on success and failure alike, or later equations would be
    // refused as recursive.
    s_expr.depth++;
    // The caller's value is the starting value, which makes it the default for blank text. result
    // may be null when only the check is wanted; on failure it is left alone.
    double value = result ? *result : 0.0;
    const bool ok = Evaluate(text, &value);
    s_expr.depth--;
    if (ok && result) *result = value;
    return ok;
}

// The key is at most five letters and digits in capitals, plus the terminator; other characters
// are passed over, so "a_b" and "AB" give the same key.
void Expr_VariableKey(const char* name, char key[6])
{
    int32_t n = 0;
    for (int32_t i = 0; name[i] && i < EXPR_VARIABLE_CHARS && n < 5; i++) {
        if (IsAlnum(name[i])) key[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
    key[n] = '\0';
}

// Changes the caller's buffer: blanks are removed and a long name is cut, the blanks even when the
// name is then refused. The ID is derived from the key alone, so names with the same key share one
// variable record.
bool Expr_VariableId(char* name, int32_t* id)
{
    size_t w = 0;
    for (size_t r = 0; name[r]; r++) {
        if (name[r] != ' ' && name[r] != '\t') name[w++] = name[r];
    }
    name[w] = '\0';
    for (size_t i = 0; i < w; i++) {
        if (!IsAlnum(name[i]) && name[i] != '_') return false;
    }
    if (w > static_cast<size_t>(EXPR_VARIABLE_CHARS)) name[EXPR_VARIABLE_CHARS] = '\0';
    char key[6];
    Expr_VariableKey(name, key);
    int32_t value = 0;
    for (const char* k = key; *k; k++) {
        // The key is read as a number in base 36: "A1" gives 10 * 36 + 1 = 361. Five characters
        // reach at most 60466175, so the sum cannot overflow. Leading zeros do not count: "0A" and
        // "A" are both 10.
        value = value * 36 + (*k >= 'A' ? *k - 'A' + 10 : *k - '0');
    }
    if (value < ID_MIN || value > ID_MAX) return false;
    if (id) *id = value;
    return true;
}

int32_t Expr_EntityTypeOfCode(int32_t code)
{
    // The position is the code written in expressions, so COUNT(8) counts nodes. Reordering the
    // table would change the meaning of equations already stored in variables.
    static const int32_t kTypes[17] = {0,
                                       DBT_CSYS,
                                       DBT_POINT,
                                       DBT_CURVE,
                                       DBT_SURFACE,
                                       DBT_SOLID_VOLUME,
                                       DBT_TEXT,
                                       DBT_BOUNDARY,
                                       DBT_NODE,
                                       DBT_ELEMENT,
                                       DBT_MATERIAL,
                                       DBT_PROPERTY,
                                       DBT_LOAD_SET,
                                       DBT_CONSTRAINT_SET,
                                       DBT_VIEW,
                                       DBT_OUTPUT_SET,
                                       DBT_OUTPUT_FORMAT};
    return code >= 1 && code <= 16 ? kTypes[code] : 0;
}

int32_t Expr_Depth() { return s_expr.depth; }
void Expr_SetFaceLocator(ExprFaceLocator fn) { s_expr.faceLocator = fn; }
void Expr_SetElementLocator(ExprElementLocator fn) { s_elementLocator = fn; }

// Replaces only the first point, so the text should hold a single number.
void Txt_ToLocaleDecimal(char* text)
{
    const char decimal = Shell_DecimalSeparator();
    if (!text || !decimal || decimal == '.') return;
    char* dot = std::strchr(text, '.');
    if (dot) *dot = decimal;
}

// Replaces every occurrence, so a separator character used for anything else in the text, such as
// a comma between list items, becomes a point as well.
void Txt_FromLocaleDecimal(char* text)
{
    const char decimal = Shell_DecimalSeparator();
    if (!text || !decimal || decimal == '.') return;
    for (char* p = text; *p; p++) {
        if (*p == decimal) *p = '.';
    }
}

// Must not run inside an evaluation: the count would start from 0 and the pending decrements would
// take it below.
void Expr_Reset() { s_expr = ExprState{}; }
