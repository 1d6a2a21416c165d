// Layered (composite) plate tables of a printed-output listing: ply stresses and strains (one line
// per ply), the older dialects' ply lines with fibre and bond failure indices and the element's
// maximum, and the failure-index tables of a failure theory.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "interfaces/nastran/f06_internal.h"
#include "results/output_store.h"

namespace {

enum : int32_t {
    MSG_FAILURE_INDICES = 10471,  // "Reading %s %s FAILURE INDICES, Case %ld."
    STR_LAMINATE = 20241,
};

constexpr int32_t PLIES = 180;
constexpr int32_t MAX_FAILURE_VECTOR = 6060;

// Column keys of the plain ply lines: normal-1, normal-2, shear-12, shear-1z, shear-2z, angle,
// major, minor, then von Mises or maximum shear.
const int32_t STRESS_KEYS[8] = {7020, 7021, 7023, 7025, 7024, 7029, 7026, 7027};
const int32_t STRAIN_KEYS[8] = {7065, 7066, 7068, 7070, 7069, 7074, 7071, 7072};
// The bond dialects: normal-1, normal-2, shear-12, fibre failure index, shear-1z, shear-2z.
const int32_t BOND_STRESS_KEYS[6] = {7020, 7021, 7023, 7090, 7025, 7024};
const int32_t BOND_STRAIN_KEYS[6] = {7065, 7066, 7068, 7090, 7070, 7069};

bool ValidPly(int32_t ply) { return ply >= 1 && ply <= PLIES; }

// Layer 0 (the table's mark) of a layered table: base + 200 * (ply + 2) of ply 1's layer block.
int32_t PlyVector(int32_t base, int32_t ply) { return base + 200 * (ply + 2); }

void PrintReadingOnce(int32_t msgId, int32_t markVector)
{
    F06ReaderState* s = F06_State();
    if (!Out_VectorExists(s->currentSetId, markVector)) F06_PrintElementMessage(msgId, STR_LAMINATE);
}

// The plain readers of every dialect but the two older ones.
void ReadPlyTable(bool strains)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    const char* mises = s->programCode == PROG_KZW_NASTRAN ? "VON MISES" : "MISES";
    if (!F06_ReadDataLine(true, false, mises, nullptr, nullptr)) return;
    const bool vonMises = s->patternSeen[0] != 0;
    const int32_t base = strains ? 7065 : 7020;
    const int32_t* keys = strains ? STRAIN_KEYS : STRESS_KEYS;
    const int32_t last = strains ? (vonMises ? 7077 : 7076) : (vonMises ? 7033 : 7031);

    F06_Split(s->line);
    int32_t element = 0, ply = 0;
    if (!F06_FieldInt(1, &element) || element <= 0) return;
    F06_FieldInt(2, &ply);
    if (!F06_PrepareSetForValue(PlyVector(base, ply < 1 ? 1 : ply), element, nullptr)) return;
    PrintReadingOnce(strains ? F06_MSG_ELEMENT_STRAINS : MSG_READING_STRESSES, PlyVector(base, 1));

    std::vector<std::vector<int32_t>> sets(PLIES + 1);
    while (true) {
        if (!F06_FieldInt(1, &element) || element <= 0) return;
        F06_FieldInt(2, &ply);
        if (ValidPly(ply)) {
            std::vector<int32_t>& ds = sets[static_cast<size_t>(ply)];
            if (ds.empty()) {
                ds.assign(9, 0);
                for (int32_t k = 0; k < 8; ++k)
                    F06_CreateVector(&ds[static_cast<size_t>(k)], nullptr, keys[k], ply, F06_NO_POSITION);
                F06_CreateVector(&ds[8], nullptr, last, ply, F06_NO_POSITION);
            }
            double values[9];
            for (int32_t k = 0; k < 9; ++k) values[k] = F06_FieldReal(3 + k);
            if (!Out_PutEntityValues(9, element, ds.data(), values)) {
                s->writeOk = 0;
                return;
            }
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
        F06_Split(s->line);
    }
}

// Splits a ply line of the bond dialects with every '*' made a blank.
int32_t SplitBondLine()
{
    F06ReaderState* s = F06_State();
    for (char* p = s->line; *p != '\0'; ++p)
        if (*p == '*') *p = ' ';
    return F06_Split(s->line);
}

void ReadBondTable(bool strains)
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
    const int32_t base = strains ? 7065 : 7020;
    const int32_t* keys = strains ? BOND_STRAIN_KEYS : BOND_STRESS_KEYS;
    std::vector<std::vector<int32_t>> sets(PLIES + 1);
    int32_t maxSet = 0;
    bool blockStart = true;
    int32_t lastElement = 0;
    while (true) {
        // One block: its ply lines (the first may name the element, continuations carry it).
        while (true) {
            const int32_t fields = SplitBondLine();
            if (fields > 1) {
                int32_t element = 0, ply = 0, first = 3;
                if (F06_FieldHas(2, ".")) {
                    element = s->carriedElementId;
                    F06_FieldInt(1, &ply);
                    first = 2;
                } else {
                    F06_FieldInt(1, &element);
                    F06_FieldInt(2, &ply);
                    s->carriedElementId = element;
                }
                if (element <= 0) return;
                if (blockStart) {
                    if (!F06_PrepareSetForValue(PlyVector(base, ply < 1 ? 1 : ply), element, nullptr)) return;
                    PrintReadingOnce(strains ? F06_MSG_ELEMENT_STRAINS : MSG_READING_STRESSES, PlyVector(base, 1));
                    blockStart = false;
                }
                if (ValidPly(ply)) {
                    std::vector<int32_t>& ds = sets[static_cast<size_t>(ply)];
                    if (ds.empty()) {
                        ds.assign(7, 0);
                        for (int32_t k = 0; k < 6; ++k)
                            F06_CreateVector(&ds[static_cast<size_t>(k)], nullptr, keys[k], ply, F06_NO_POSITION);
                        char title[64];
                        std::snprintf(title, sizeof title, "Lam Bond%ld-%ld Fail Index", static_cast<long>(ply),
                                      static_cast<long>(ply + 1));
                        ds[6] = Out_FindOrCreateVector(s->currentSetId, 7491 + 200 * ply, 0, title);
                    }
                    double values[7];
                    for (int32_t k = 0; k < 7; ++k) values[k] = F06_FieldReal(first + k);
                    if (!Out_PutEntityValues(7, element, ds.data(), values)) {
                        s->writeOk = 0;
                        return;
                    }
                    lastElement = element;
                }
            }
            if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) break;
        }
        // The element's maximum failure index follows the phrase on the line after the plies.
        const char* phrase = std::strstr(s->line, "FAILURE THEORY WAS USED");
        if (phrase == nullptr) return;
        char rest[F06_LINE_MAX] = "";
        if (std::strlen(phrase) > 60) std::snprintf(rest, sizeof rest, "%s", phrase + 60);
        F06_LettersToBlanks(rest);
        for (char* p = rest; *p != '\0'; ++p)
            if (*p == '*') *p = ' ';
        if (F06_Split(rest) != 1) return;
        if (maxSet == 0)
            maxSet = Out_FindOrCreateVector(s->currentSetId, MAX_FAILURE_VECTOR, 0, "Laminate Max FailureIndex");
        const double maximum = F06_FieldReal(1);
        if (lastElement > 0 && !Out_PutEntityValues(1, lastElement, &maxSet, &maximum)) {
            s->writeOk = 0;
            return;
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
        blockStart = true;
    }
}

// The failure theory named in field 2 of an element's first line: its title word and ID offset.
void Theory(const char** word, int32_t* offset)
{
    *word = "";
    *offset = 0;
    if (F06_FieldHas(2, "HILL")) *word = "HILL";
    else if (F06_FieldHas(2, "HOFFMAN")) *word = "Hoff", *offset = 2;
    else if (F06_FieldHas(2, "TSAI-WU")) *word = "Tsai", *offset = 4;
    else if (F06_FieldHas(2, "STRAIN")) *word = "Strn", *offset = 6;
}

// The plies of an element's laminate: its property's non-zero ply entries, doubled when the
// laminate is symmetric; 0 when the element or property cannot be read.
int32_t PlyCount(int32_t elementId)
{
    ElementRecord e;
    int32_t key = elementId;
    if (!Db_Read(key, &e)) return 0;
    PropertyRecord p;
    key = e.property;
    if (!Db_Read(key, &p)) return 0;
    int32_t n = 0;
    for (int32_t k = 0; k < PROP_MATERIAL_SLOTS; ++k)
        if (p.materialSlot[k] != 0) ++n;
    return p.optionB != 0 ? 2 * n : n;  // the symmetric-laminate flag
}

}  // namespace

void F06_ReadLaminateStresses() { ReadPlyTable(false); }
void F06_ReadLaminateStrains() { ReadPlyTable(true); }
void F06_ReadLaminateStressesWithBonds() { ReadBondTable(false); }
void F06_ReadLaminateStrainsWithBonds() { ReadBondTable(true); }

void F06_ReadLaminateFailureIndices()
{
    F06ReaderState* s = F06_State();
    if (!F06_DetectComplex(false, false, nullptr)) return;
    if (!F06_SelectCaseOutputSet(nullptr, false)) return;
    if (!F06_ReadDataLine(true, true, nullptr, nullptr, nullptr)) return;
    bool first = true;
    while (true) {
        if (F06_Split(s->line) < 4) return;
        const char* word;
        int32_t offset, element = 0, ply = 0;
        Theory(&word, &offset);
        F06_FieldInt(1, &element);
        F06_FieldInt(3, &ply);
        if (element <= 0 || ply != 1) return;
        const int32_t plies = PlyCount(element);
        if (plies < 1 || plies > PLIES) return;
        if (!F06_PrepareSetForValue(7490 + 200 + offset, element, nullptr)) return;
        if (first) {
            PrintReadingOnce(MSG_FAILURE_INDICES, 7690 + offset);
            first = false;
        }
        // Slot 0 the element maximum, 2n - 1 ply n, 2n the bond from ply n to n + 1.
        std::vector<int32_t> ds(static_cast<size_t>(2 * plies), 0);
        std::vector<double> values(static_cast<size_t>(2 * plies), 0.0);
        char title[64];
        for (int32_t n = 1; n <= plies; ++n) {
            std::snprintf(title, sizeof title, "%s Ply %ld Failure Index", word, static_cast<long>(n));
            ds[static_cast<size_t>(2 * n - 1)] =
                Out_FindOrCreateVector(s->currentSetId, 7490 + 200 * n + offset, 0, title);
            if (n < plies) {
                std::snprintf(title, sizeof title, "%s Bond%ld-%ld Fail Index", word, static_cast<long>(n),
                              static_cast<long>(n + 1));
                ds[static_cast<size_t>(2 * n)] =
                    Out_FindOrCreateVector(s->currentSetId, 7491 + 200 * n + offset, 0, title);
            }
        }
        ds[0] = Out_FindOrCreateVector(s->currentSetId, MAX_FAILURE_VECTOR, 0, "Laminate Max FailureIndex");
        values[1] = F06_FieldReal(4);
        // The line after each ply holds the bond below it, or after the last ply the maximum.
        for (int32_t n = 1; n <= plies; ++n) {
            if (n > 1) {
                if (!F06_ReadDataLine(true, false, nullptr, nullptr, nullptr)) return;
                F06_Split(s->line);
                int32_t at = 0;
                if (!F06_FieldInt(1, &at) || at != n) return;
                values[static_cast<size_t>(2 * n - 1)] = F06_FieldReal(2);
            }
            if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
            F06_Split(s->line);
            values[n < plies ? static_cast<size_t>(2 * n) : 0] = F06_FieldReal(1);
        }
        for (size_t k = 0; k < ds.size(); ++k) {
            if (ds[k] == 0) continue;
            if (!Out_PutEntityValues(1, element, &ds[k], &values[k])) {
                s->writeOk = 0;
                return;
            }
        }
        if (!F06_ReadDataLine(false, false, nullptr, nullptr, nullptr)) return;
    }
}
