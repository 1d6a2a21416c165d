// Unit conversion factors, the factor file and the factors dialog.
#include "entities/units/units_factors.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Builds, inverts, loads and saves a table of unit factors and offsets. Loading works on a copy:
// the base pairs are read, the derived entries computed from them, then single derived entries
// overridden by index, and the caller's table is assigned only once all lines parsed and all
// values came out finite. Saving mirrors this by writing the base pairs and just those derived
// entries that differ from a fresh derivation. Units_Derive overwrites the whole derived part, so
// overrides have to come after it.
constexpr int32_t MSG_BAD_LINE = 29051;
constexpr int32_t LINE_SIZE = 161;
constexpr const char* KIND = "Conversion Factor";

// %G drops trailing zeros, so 4.0 appears as "Version 4" and 7.1 as "Version 7.1". Saving and
// header matching both build their text here and so stay in step.
std::string Header(double version)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s Version %G %s Library", Shell_Caption(), version, KIND);
    return text;
}

// The header line of 7.1, or of an older version from 4.0 in steps of 0.1; the caption may differ.
bool HeaderMatches(const char* line)
{
    // A MODEL_VERSION above 7.1 needs this upper bound raised too, or files saved under it would
    // be refused on loading.
    for (int32_t tenth = 40; tenth <= 71; ++tenth) {
        const std::string want = Header(tenth / 10.0);
        const size_t at = want.find("Version ");
        // The search text starts after the caption, and the words following the number keep
        // version 4 from matching a 4.1 file.
        if (at != std::string::npos && std::strstr(line, want.c_str() + at) != nullptr) return true;
    }
    return false;
}

// The file is refused as a whole; a line that could not be read is named after the file.
void Refuse(const char* path, UnitFactorTable* t, const char* badLine = nullptr)
{
    Units_Reset(t);
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_VALID_FILE, path, Header(MODEL_VERSION).c_str());
    if (badLine != nullptr) Msg_Print(MSGF_ERROR, MSG_BAD_LINE, badLine);
}

// "a b" exactly two numbers (and nothing after them).
bool ParsePair(const char* line, double* a, double* b)
{
    if (std::strlen(line) >= LINE_SIZE - 1) return false;  // cut by the reader: not the whole line
    char extra = 0;
    // The trailing %c catches anything but white space after the second number: "2 0 x" converts
    // three items and fails, "2 0" gives two. %lG also accepts inf and nan, hence the finite test.
    return std::sscanf(line, "%lG %lG %c", a, b, &extra) == 2 && std::isfinite(*a) && std::isfinite(*b);
}

// Splits off the index and leaves the rest to ParsePair: "3 4.448 0" gives entry 3 (UD_FORCE) the
// factor 4.448 and the offset 0. The index must lie in 0 to 25, and *k is set only on success.
bool ParseOverride(const char* line, int32_t* k, double* a, double* b)
{
    if (std::strlen(line) >= LINE_SIZE - 1) return false;
    char* end = nullptr;
    errno = 0;
    const long index = std::strtol(line, &end, 10);
    if (end == line || errno != 0 || index < 0 || index >= UNITS_DERIVED) return false;
    if (!ParsePair(end, a, b)) return false;
    *k = static_cast<int32_t>(index);
    return true;
}

}  // namespace

void Units_Reset(UnitFactorTable* t)
{
    for (int32_t k = 0; k < UNITS_BASE; ++k) {
        t->BaseFactor(k) = 1.0;
        t->BaseOffset(k) = 0.0;
    }
    for (int32_t k = 0; k < UNITS_DERIVED; ++k) {
        t->Factor(k) = 1.0;
        t->Offset(k) = 0.0;
    }
}

void Units_Derive(UnitFactorTable* t)
{
    const double L = t->BaseFactor(UNIT_L), F = t->BaseFactor(UNIT_F), T = t->BaseFactor(UNIT_T),
                 M = t->BaseFactor(UNIT_M), Q = t->BaseFactor(UNIT_TEMP), E = t->BaseFactor(UNIT_E);
    // The order must follow the UD_ enum, as the position is the table index. With L = 1000 and F
    // = 1, area becomes 1e6 and pressure 1e-6.
    const double f[UNITS_DERIVED] = {L,
                                     L * L,
                                     L * L * L * L,
                                     F,
                                     F * L,
                                     F / L,
                                     F * L,
                                     F / (L * L),
                                     L / (T * T),
                                     1.0 / (T * T),
                                     1.0 / T,
                                     F * T / L,
                                     F * T,
                                     M,
                                     M * L,
                                     M / L,
                                     M / (L * L),
                                     M / (L * L * L),
                                     M * L * L,
                                     Q,
                                     1.0 / Q,
                                     E / (T * L * Q),
                                     E / (M * Q),
                                     E / (T * L * L * L),
                                     L / T,
                                     E / M};
    for (int32_t k = 0; k < UNITS_DERIVED; ++k) {
        t->Factor(k) = f[k];
        t->Offset(k) = 0.0;
    }
    // These four derived entries are plain base quantities and take over the base offset; an
    // offset on time or energy is not carried on.
    t->Offset(UD_LENGTH) = t->BaseOffset(UNIT_L);
    t->Offset(UD_FORCE) = t->BaseOffset(UNIT_F);
    t->Offset(UD_MASS) = t->BaseOffset(UNIT_M);
    t->Offset(UD_TEMPERATURE) = t->BaseOffset(UNIT_TEMP);
}

// Turns y = a * x + b into x = y / a - b / a for each pair. With 1.8 and 32 the offset becomes
// -17.78 and the factor 0.5556; the offset goes first because it divides by the old factor.
void Units_Invert(UnitFactorTable* t)
{
    auto invert = [](double* factor, double* offset) {
        // A factor that is zero, tiny or NaN leaves its pair as it is, which avoids dividing by
        // zero.
        if (!(std::fabs(*factor) > 1e-15)) return;
        *offset = -*offset / *factor;
        *factor = 1.0 / *factor;
    };
    for (int32_t k = 0; k < UNITS_BASE; ++k) invert(&t->BaseFactor(k), &t->BaseOffset(k));
    for (int32_t k = 0; k < UNITS_DERIVED; ++k) invert(&t->Factor(k), &t->Offset(k));
}

bool Units_LoadFactors(const char* path, UnitFactorTable* t)
{
    Units_Reset(t);
    if (!Txt_Open(path, TXT_SKIP_EMPTY | TXT_TRIM, 0, LINE_SIZE)) return false;
    char line[LINE_SIZE] = "";
    Txt_ReadLine(line);
    if (Txt_LastLineFiltered() || !HeaderMatches(line)) {
        Txt_Close();
        Refuse(path, t);
        return false;
    }
    UnitFactorTable read = *t;
    for (int32_t k = 0; k < UNITS_BASE; ++k) {
        line[0] = '\0';
        if (Txt_AtEnd()) break;  // a short file keeps the remaining base factors at 1
        Txt_ReadLine(line);
        if (!ParsePair(line, &read.BaseFactor(k), &read.BaseOffset(k))) {
            Txt_Close();
            Refuse(path, t, line);
            return false;
        }
    }
    Units_Derive(&read);
    while (!Txt_AtEnd()) {
        line[0] = '\0';
        Txt_ReadLine(line);
        if (line[0] == '\0') break;
        int32_t k = 0;
        double a = 0, b = 0;
        if (!ParseOverride(line, &k, &a, &b)) {
            Txt_Close();
            Refuse(path, t, line);
            return false;
        }
        // An index may be repeated; the last line wins.
        read.Factor(k) = a;
        read.Offset(k) = b;
    }
    Txt_Close();
    // Base factors of 0 or far out of range derive infinite or undefined factors (1 / 0, 0 x inf),
    // which would spread through every converted value: such a file is refused.
    for (double v : read.v)
        if (!std::isfinite(v)) {
            Refuse(path, t);
            return false;
        }
    *t = read;
    return true;
}

bool Units_SaveFactors(const char* path, UnitFactorTable* t)
{
    if (!OutFile_Open(path, false)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, OutFile_ErrorText());
        return false;
    }
    OutFile_Printf("%s\n", Header(MODEL_VERSION).c_str());
    for (int32_t k = 0; k < UNITS_BASE; ++k) OutFile_Printf("%15.10G %15.10G\n", t->BaseFactor(k), t->BaseOffset(k));
    UnitFactorTable derived = *t;
    Units_Derive(&derived);
    // Exact comparison works because an entry straight from Units_Derive comes from the same
    // arithmetic on the same base values.
    for (int32_t k = 0; k < UNITS_DERIVED; ++k)
        if (t->Factor(k) != derived.Factor(k) || t->Offset(k) != derived.Offset(k))
            OutFile_Printf("%i %15.10G %15.10G\n", static_cast<int>(k), t->Factor(k), t->Offset(k));
    return OutFile_Close() == 0;
}
