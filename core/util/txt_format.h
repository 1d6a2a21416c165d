// Text and number formatting: the ring of 15 text buffers that one output statement formats its
// numbers into, the fixed-width real, exponent and integer formatters, and the small in-place text
// operations (trimming, blank removal, padding, bounded copy) and ID-range clipping shared by all.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t TXT_RING_BUFFERS = 15;    // numbers one output statement may format
constexpr int32_t TXT_RING_CHARS = 30;      // each buffer: 29 characters and the terminator
extern const char* const TXT_RING_OVERRUN;  // "ERROR:LIM OVERRUN"

// Formatters: each takes the next ring buffer and returns it. The text stays valid until the ring
// is reset and the buffer is taken again. A 16th request before a reset writes TXT_RING_OVERRUN into
// the 15th buffer and returns that buffer.
char* Txt_FormatReal(double value, int32_t width, int32_t digits);
// Txt_FormatReal's text into out (TXT_RING_CHARS bytes) instead of the ring, for writers that compose
// their lines by hand; returns the text's length.
int32_t Txt_FormatRealTo(double value, int32_t width, int32_t digits, char* out);
char* Txt_FormatRealFirst(double value, int32_t width, int32_t digits, bool reset);
// The text of width characters at most that carries value most closely, from the ring:
// Txt_FormatReal's text unless a fixed form without the "0" before the point (".005538") or an
// exponent form of more mantissa digits ("-5.538E-3", with bareExponent "-5.538-3" as fixed-field
// decks read it) comes closer. The To form writes it into out (TXT_RING_CHARS bytes) and returns
// its length.
char* Txt_FormatRealDense(double value, int32_t width, int32_t digits, bool bareExponent);
int32_t Txt_FormatRealDenseTo(double value, int32_t width, int32_t digits, bool bareExponent, char* out);
char* Txt_FormatExp(double value, int32_t width, int32_t precision);
char* Txt_FormatExpFirst(double value, int32_t width, int32_t precision, bool reset);
char* Txt_FormatInt(int32_t value);  // 0 gives the empty text (a blank deck field)
char* Txt_FormatIntFirst(int32_t value, bool reset);

// The 17 significant digits of |value| (finite), correctly rounded from its exact binary value as
// printf's "%.16e" rounds them, and the decimal exponent of the first digit: the form every real
// formatter rounds from.
void Txt_DecimalDigits(double value, char digits[17], int32_t* exponent);

// Ring control. Txt_ResetRing starts a new output statement (it is also this module's reset).
void Txt_ResetRing();
// Takes the next buffer for a caller that fills it itself (TXT_RING_CHARS bytes); false and a null
// pointer when the ring is full (the index stays at the last buffer).
bool Txt_NextRingBuffer(char** out);

// Steps of the formatters, applied to the current ring buffer (nothing when none was taken yet).
// Txt_TidyExponent: "e+005" becomes "E+5"; returns the position of the "E", or -1 when there is none.
int32_t Txt_TidyExponent();
void Txt_RoundToWidth(int32_t width);  // drops mantissa digits from the right, rounding with carry
void Txt_EnsurePoint();                // inserts "." before the exponent or at the end when missing
void Txt_StripZeros();                 // trailing "0"s removed, never the first character

// In-place text operations on terminated texts.
void Txt_RemoveBlanks(char* text);  // every white-space character, wherever it stands
void Txt_Trim(char* text);          // both ends; all white space gives the empty text
void Txt_TrimRight(char* text);     // trailing; a text of white space only stays as it is
void Txt_TrimRightLength(char* text, size_t length);  // Txt_TrimRight on a text of known length
// The white space the trims remove: blank, tab, line feed, vertical tab, form feed, carriage return.
// One compare and one bit test: the trims and the field splits ask it of most characters they pass.
inline bool Txt_IsBlank(char c)
{
    constexpr unsigned long long BLANKS = 1ull << ' ' | 1ull << '\t' | 1ull << '\n' | 1ull << '\v' | 1ull << '\f' |
                                          1ull << '\r';
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= ' ' && (BLANKS >> u & 1u) != 0;
}
void Txt_RemoveLetters(char* text);
// Exactly |width| characters into dest (|width| + 1 bytes): left-aligned and filled after the text
// for width > 0, right-aligned and filled before it for width <= 0; longer text is cut. dest may be src.
void Txt_Pad(char* dest, const char* src, char fill, int32_t width);
bool Txt_IsEmpty(const char* text);
// Copies src into dest of size bytes, cut to size - 1 characters and always terminated.
char* Txt_CopyBounded(char* dest, const char* src, int32_t size);
// The end of src in at most columns characters into dest (columns + 1 bytes): src as it is when it
// fits, else "..." and its last columns - 3 characters, so that a path keeps its file name. For
// comment lines of decks whose lines have a fixed width.
char* Txt_CopyTail(char* dest, const char* src, int32_t columns);

// Clips an ID range read from a deck (to 0 meaning just from) against low..high, keeping the step
// grid of from; false when nothing of the range remains.
bool Txt_ClipIdRange(int32_t* from, int32_t* to, int32_t step, int32_t low, int32_t high);
