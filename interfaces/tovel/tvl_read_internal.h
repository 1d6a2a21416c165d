// The state of one Tovel deck read and the routines its files share: the current line, the field
// split with letter blanking and "+" continuations, and the pending property and material.
#pragma once
#include <cstdint>

#include "core/records/material_record.h"
#include "core/records/property_record.h"

constexpr int32_t TVL_LINE_CHARS = 161;  // 160 characters and the terminator

enum : int32_t { TVL_KIND_UNKNOWN = 0, TVL_KIND_DEFINITION = 1, TVL_KIND_SOLUTION = 2 };

struct TovelReadState {
    char line[TVL_LINE_CHARS];  // the current line as read (trimmed)
    int32_t programCode;
    uint8_t goOn;  // cleared by a failed database write
    uint8_t correctionsFailed;
    uint8_t needsExpansion;
    uint8_t elementTypePending;  // a property keyword was read
    uint8_t atEnd;               // the file is read to its end
    uint8_t lineHeld;            // the current line is handed out again by the next Tvl_NextLine
    int32_t fileKind;            // TVL_KIND_*
    int64_t nodes, loadSets, constraintSets, elements, materials, properties;
    int32_t firstElement, lastElement;  // the element IDs the file's elements were given
    // Curved beam.
    double curveAngle, curveRadius;
    uint8_t curved, radiusFromAngle;
    uint8_t release[6];  // end A DOF releases of the next connection
    double offsets[6];   // end A X, Y, Z, end B X, Y, Z
    uint8_t offsetsPresent;
    double vector[3];
    uint8_t noVector;
    uint8_t newLoadSet, materialWritten, propertyWritten;
    int32_t loadSet;
    int32_t dofSets[3];  // ZERO, ACTIVATE, ELIMINATE
    MaterialRecord material;
    PropertyRecord property;
    int32_t topology;
    int32_t materialId, propertyId, laminateProperty;
    // Mass direction angles.
    double massAngles[3];
    uint8_t massAnglesPresent;
    int32_t massCsys;  // 0: none made yet
    // Material orientation.
    uint8_t orientGiven, orientAngleForm;
    double orientAngle;
    double orientDirection[3];
    double orientVectors[6];
    int32_t ignoreVectors;  // -1 not asked yet, 1 Yes, 0 No
    int32_t solidCsys;      // -1 none made yet
    uint8_t solidVectorsChanged;
};

extern TovelReadState g_TvlRead;
extern int64_t g_TvlRangeLimit;

// Reads the next line of the file into the state; false at the end of the file.
bool Tvl_NextLine();
// Splits the current line (letters blanked, "+" continuations joined): the field count.
int32_t Tvl_SplitLine();
bool Tvl_IsBlankLine(const char* line);
// True when a field of the current line that should hold a number holds something else: a letter
// inside digits that is no exponent, a control byte, or a word after a plate's "TYPE".
bool Tvl_LineHoldsNoNumber();
void Tvl_CountNoNumberLine();  // one line skipped for such a field, named after the read
// One line skipped for holding more or fewer values than its entry takes, named after the read.
void Tvl_CountMiscountLine();
// A node block that a line other than a node line ended (its empty line lost): the line is read
// again as a keyword line; named after the read with the first such line.
void Tvl_NoteUnclosedBlock();
// Every letter becomes a blank except an exponent "E" (after a digit or point, before a digit or
// sign, never in the first column); the deck reader and the listing reader share it.
void Tvl_BlankLetters(char* text);
int32_t Tvl_IntField(int32_t k, int32_t def);  // field k from 1 of the last split
double Tvl_RealField(int32_t k, double def);
int32_t Tvl_FieldCount();
bool Tvl_LineHas(const char* word);  // the current line holds word
// The kind of a keyword shared by both files: the first word means definition, the second solution.
int32_t Tvl_KindBy(const char* definitionWord, const char* solutionWord);
// An ID range first..last by step, refused (false, after a message) when step is not positive,
// clipped to 1..99999999 otherwise.
bool Tvl_CheckRange(int32_t* first, int32_t* last, int32_t step);
int32_t Tvl_NextFreeId(int32_t type, int32_t set, int32_t from);
void Tvl_Fail();  // a failed database write

// Elements, properties and materials.
void Tvl_StartProperty(int32_t propType, int32_t topology);
void Tvl_ReadBeamEntry();
void Tvl_ReadSpringEntry(bool damping);
void Tvl_ReadPlateEntry(int32_t topology);
void Tvl_ReadLinkEntry();
void Tvl_ReadMatrixEntry(int32_t propType);
void Tvl_ReadMaterialEntry();
void Tvl_ReadConnection();
// Forgets the properties the last read made (they are shared by equal section entries).
void Tvl_ResetReadElements();
// Names the numbers the properties of the read took (the file numbers none).
void Tvl_NameMadeProperties();
void Tvl_ReadMass();
void Tvl_ReadLaminateFirstPass();

// Nodes, loads, temperatures and DOF sets.
void Tvl_ReadNodeBlock();
void Tvl_ReadAppliedLoads(int32_t baseKind);
void Tvl_ReadPressures();
void Tvl_ReadTemperatures(bool elemental);
void Tvl_ReadCentripetal();
void Tvl_ReadGravity();
void Tvl_ReadDofSet(int32_t which);  // 0 ZERO, 1 ACTIVATE, 2 ELIMINATE
