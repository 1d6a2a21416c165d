// The SAP4 deck reader's working state for one reading and the steps its files share: the card
// operations (widths, split, typed fields), the sections read in order, the load factor checks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

constexpr int32_t SAP_CARD_CHARS = 160;
constexpr int32_t SAP_MAX_FIELDS = 35;
constexpr int32_t SAP_FIELD_CHARS = 79;
constexpr size_t SAP_CARD_ID_COLUMN = 72;  // columns 73 to 80 of a card are its identification
constexpr double SAP_GRAVITY = 386.4;
constexpr int32_t SAP_READ_MAX_ID = 99999999;  // IDs the model can hold

struct SapModelState {
    char card[SAP_CARD_CHARS + 1];
    int32_t widths[21];
    char fields[SAP_MAX_FIELDS][SAP_FIELD_CHARS + 1];
    bool ok;
    bool atEnd;  // the file ended inside a section
    bool correctionsFailed;
    int32_t nodeCount, groupCount, loadCaseCount;
    int32_t loadSetBase;
    int32_t temperatureSet;
    int32_t caseSets[4];  // element load cases A to D
    int32_t constraintSet;
    double factors[5][4];  // X, Y, Z gravity, thermal, pressure by A to D
    double savedThermal[4];
    bool thermalSaved;  // a group with a thermal factor card gave savedThermal (beam groups have none)
    bool thermalSkipped;
    double savedGravity[3][4];
    bool gravitySaved;
    // Properties stored under other numbers than the file's (the file numbers them within each
    // group): their count and lowest and highest IDs.
    int32_t madeProperties, madeFirst, madeLast;
    // Stress output cards of the solid groups passed over (they carry no value of the model).
    int64_t outputCardsPassed;
    const char* path;  // the deck read, for the line that names a deck cut short
    // A field of the card read last holds something other than a number (a letter for a digit, a
    // control byte): set by the field parsers until the card is skipped or refused.
    bool fieldRefused;
    // The fields of the card split last whose columns hold a blank between two characters of a
    // number ("1    30." across a load's columns): one bit a field, from field 1 at bit 0.
    uint64_t innerBlank;
    // The card split last ends at its last width: anything after it before column 73 is damage.
    bool endsAtLastWidth;
    int64_t refusedCards;  // node, load and element cards skipped for such a field
};

extern SapModelState* SapModel;

enum : int32_t { SAP_ROW_GX = 0, SAP_ROW_GY = 1, SAP_ROW_GZ = 2, SAP_ROW_THERMAL = 3, SAP_ROW_PRESSURE = 4 };

// Widths of the next splits, ended by 0 (at most 20).
void Sap_SetCardWidths(std::initializer_list<int32_t> widths);
// Reads the next card; false at the end of the file (the state's atEnd set).
bool Sap_ReadCard();
// Splits the current card by the widths into the fields (blanks removed); count fields at most.
void Sap_SplitCard();
// Reads the next card and splits it: false at the end of the file.
bool Sap_NextCard(std::initializer_list<int32_t> widths);
// As Sap_NextCard for a card whose layout ends at its last width (a material's values, a factor
// card): a value after the last width before column 73 marks the last field as damage.
bool Sap_NextFullCard(std::initializer_list<int32_t> widths);
bool Sap_SkipCard();
// Field k (1 based) as integer, real or text; an empty field gives the default. A field that is no
// number gives the default and marks the card: its reader skips it (Sap_SkipDamaged) or refuses it
// (Sap_RefuseDamaged), never storing the default for it.
int32_t Sap_FieldInt(int32_t k, int32_t fallback = 0);
double Sap_FieldReal(int32_t k, double fallback = 0.0);
// True when the card read last holds a field that is no number: it is counted as skipped.
bool Sap_SkipDamaged();
// True when the card read last holds a field that is no number: the reading is refused there (the
// card named, the reading stopped). For cards the deck's layout depends on (counts, numbers,
// materials, sections), which cannot be passed over alone.
bool Sap_RefuseDamaged();
const char* Sap_Field(int32_t k);
// Whether a database write worked; a failed one clears the ok flag.
bool Sap_Stored(bool written);

bool Sap_ReadElementGroups();
bool Sap_ReadConcentratedLoads();
bool Sap_ReadLoadMultipliers();
void Sap_CheckThermalFactors(int32_t group);
void Sap_CheckGravityFactors();
// "%s %ld - Group %ld" cut to 25 characters into title (26 bytes).
void Sap_GroupEntityTitle(const char* kind, int32_t number, int32_t group, char* title);
// A new load in set (next free load ID); false when it cannot be written.
bool Sap_AddLoad(int32_t set, const struct LoadRecord& load);
