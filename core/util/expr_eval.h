// The numeric expression evaluator behind every numeric field, program-file argument and variable
// equation: the four operators, parentheses, functions (trigonometry in degrees, rounding, powers,
// model queries) and the model's variables. Owns the nesting depth of evaluations in progress.
#pragma once
#include <cstdint>

constexpr int32_t EXPR_MAX_SLOTS = 27;  // group values per evaluation
constexpr int32_t EXPR_MAX_DEPTH = 6;   // nested variable equations ("@name")
constexpr int32_t EXPR_SEMICOLON_LIMIT = 158;
constexpr int32_t EXPR_VARIABLE_CHARS = 19;

// Evaluates text (an ID..title text evaluates to its ID). True with the value in *result; an
// empty text is true and leaves *result as it was. False after printing the reason as an error
// with a box. The caller's text is not changed.
bool Expr_Evaluate(const char* text, double* result);
// A variable's record ID from its name: blanks are removed from name in place; true when every
// character is a letter, digit or "_" and the ID lies in 1 to 99999999.
bool Expr_VariableId(char* name, int32_t* id);
// The letters and digits of name (at most 5, upper case) that make up the variable's ID.
void Expr_VariableKey(const char* name, char key[6]);
// Entity type of an ID-statistics code (1 coordinate systems ... 16 output formats), else 0.
int32_t Expr_EntityTypeOfCode(int32_t code);
// Evaluations in progress (tests).
int32_t Expr_Depth();

// Location of face `face` of an element for XEF, YEF and ZEF (global coordinates); supplied by
// the drawing code that knows element faces. Without one, every face is reported missing.
typedef bool (*ExprFaceLocator)(int32_t elemId, int32_t face, double xyz[3]);
void Expr_SetFaceLocator(ExprFaceLocator fn);
// Centroid of an element for XEL, YEL and ZEL (global coordinates); the element code is above the
// evaluator, so every program that links the elements installs it as it starts (Elem_Centroid).
// Without one, every element is reported missing. Expr_Reset keeps it.
struct ElementRecord;
typedef bool (*ExprElementLocator)(int32_t elemId, const ElementRecord* record, double* x, double* y, double* z);
void Expr_SetElementLocator(ExprElementLocator fn);

// The user's decimal character in numbers: ToLocale replaces the first "." (writers of fields),
// FromLocale turns every decimal character back into "." (readers).
void Txt_ToLocaleDecimal(char* text);
void Txt_FromLocaleDecimal(char* text);

void Expr_Reset();
