// The universal file's shared state and primitives: the read context and the write options (one
// of each, reached by every dataset reader and writer), the line, field and framing primitives,
// the colour mapping both ways, the unit systems, and the dataset readers and writers.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interfaces/iface_id_runs.h"

constexpr int32_t UNV_LINE_CHARS = 160;  // 159 characters and the terminator
constexpr int32_t UNV_PATH_CHARS = 260;
constexpr int32_t UNV_WIDTHS = 10;
constexpr int32_t UNV_MAX_FILE_NODES = 32;
constexpr int32_t UNV_MAX_ID = 99999999;

// One pending trace-line piece: 2 (a line), 4 (a closed triangle) or 5 (a closed quadrilateral).
struct UnvTraceLine {
    int32_t trace;  // which trace line of the file, from 1: a polyline gives one piece a segment
    int32_t count;
    int32_t colour;
    int32_t node[4];
};

// The groups of the group datasets (2467, 2477) of one number, which the model takes none of: how
// many, their members by kind, and the datasets of no group at all.
struct UnvGroupCounts {
    long groups;
    long nodes, elements, others;
    long emptyDatasets;
};

// The property and section numbers an element named, for the property assignment after the read.
struct UnvElementRefs {
    int32_t label;
    int32_t elemType;
    int32_t property;
    int32_t material;
    int32_t foreSection;
    int32_t aftSection;
};

// The parameters that name an analysis case in the results datasets.
struct UnvCase {
    int32_t ints[10];
    double reals[12];
};

// One beam cross section as read: its type and dimensions and its values about the principal axes
// (shear areas turned back from the file's ratios).
struct UnvBeamSection {
    int32_t type;
    double d[10];
    double a, i1, i2, ay, az, j, warping, offY, offZ, angle, perimeter;
    double y[4], z[4];
};

struct UnvReadContext {
    int32_t modelHeaders;
    char line[UNV_LINE_CHARS];
    char path[UNV_PATH_CHARS];
    uint16_t colourMap[256];
    int32_t widths[UNV_WIDTHS];
    uint8_t goOn;
    uint8_t correctionsFailed;
    int32_t namedGlobal[3];  // file labels of the systems named as the three global systems
    int32_t labelMap[3];     // model systems that file labels 0, 1 and 2 stand for
    int32_t unitSystem;
    double lengthFactor;
    double forceFactor;
    double temperatureFactor;
    double temperatureOffset;
    int32_t temperatureMode;
    // The read's working lists, kept in memory: nothing in the model is used as scratch.
    std::set<int32_t> fileSystems;               // file labels of the systems the file defined
    std::vector<UnvElementRefs> refs;            // per element, in file order
    std::set<int32_t> tableProperties;           // properties the property tables wrote
    std::map<int32_t, UnvBeamSection> sections;  // the beam cross sections, by section ID
    std::map<int32_t, double> bendRadius;        // curved elements' bend radii, by element ID
    std::set<int32_t> angleOriented;             // line elements oriented by the file's angle
    std::vector<int32_t> nodeList;               // nodes of an element beyond the slots
    std::vector<UnvTraceLine> traceLines;        // pending, in file order
    // The results datasets' cases: the output sets this read created, with their parameters.
    std::map<int32_t, UnvCase> cases;
    int32_t caseCounter;
    int32_t currentSet;
    int32_t idLine[4];          // the integers of the current entity line
    std::vector<float> values;  // the values of the current entity
    // The materials that hold a value under a property name the material reader does not take,
    // by the value's name in the message that names them once after the file.
    std::map<std::string, std::set<int32_t>> unreadValues;
    long unchosenBlocks;  // material property blocks of values no default-property entry chose
    // Fields that held something other than a number where the layout has one (a letter for a
    // digit, a control byte), all of them and those of the records skipped for it, and the records.
    int64_t noNumberFields;
    int64_t noNumberSkippedFields;
    long noNumberRecords;
    // Datasets broken off at a record whose lines do not have the dataset's layout, by number.
    std::map<int32_t, long> brokenDatasets;
    // The node and element labels the file gave, and those it gave again (the last one stands).
    IfaceIdRuns nodeLabels, elementLabels;
    long nodesAgain, elementsAgain;
    // The parts of the file (each header, dataset 151, opens one: a write appended to the file
    // holds one more), and by record type the part each material, property, system and set ID was
    // first given in, the IDs a later part gave again and those one part gave twice.
    int32_t part;
    std::map<int32_t, std::map<int32_t, int32_t>> givenIn;
    std::map<int32_t, std::set<int32_t>> givenAgain, givenTwice;
    // Element records whose midside nodes the model's form of their descriptor drops, and those
    // that give more nodes than their descriptor takes: each counted with the first label.
    long midsideElements;
    int32_t firstMidside;
    long longElements, nodesPastDescriptor;
    int32_t firstLong, firstLongDescriptor, firstLongCount, firstLongTaken;
    std::map<int32_t, UnvGroupCounts> groups;  // by dataset number
};

struct UnvWriteOptions {
    char partName[81];
    int32_t partUid;
    int32_t unitSystem;  // 1 to 10
    char unitSystemName[25];
    int32_t temperatureMode;  // 1 absolute, 2 relative
    double lengthFactor;
    double forceFactor;
    double temperatureFactor;
    double temperatureOffset;
    int32_t forceOrMass;
    double userLength;
    double userMass;
    double userForce;
    double userTemperature;
    double userOffset;
    int32_t globalLabel[3];  // file labels of the global rectangular, cylindrical, spherical systems
    // The unit of each class named for the material writer, and the factor its values take.
    char unitNames[12][41];
    double classFactor[12];
    double temperatureShift;  // the temperature class's offset (value x factor - offset)
};

// ---- the one context and the one set of options ----
UnvReadContext* Unv_Context();
void Unv_ResetReadContext();
UnvWriteOptions* Unv_Options();
void Unv_DefaultWriteOptions(UnvWriteOptions* o);

// ---- reading primitives ----
bool Unv_ReadLine();  // the next line into the context's line; false past the end
void Unv_SetFieldWidths(const int32_t widths[UNV_WIDTHS]);
void Unv_SetAllWidths(int32_t width);
bool Unv_SplitFixed(const char* line);
bool Unv_ReadRecord(int32_t width);  // Unv_ReadLine, Unv_SetAllWidths, Unv_SplitFixed
int32_t Unv_FieldInt(int32_t slot, int32_t defaultValue);
double Unv_FieldReal(int32_t slot, double defaultValue);
bool Unv_IsTail(const char* line);
// The count of fields read so far that held no number, to be given back to Unv_RecordHoldsNoNumber
// after a record's fields are read: true (the record counted as skipped) when one of them did.
int64_t Unv_NoNumberMark();
bool Unv_RecordHoldsNoNumber(int64_t mark);
// Whether the line's first count columns of width characters each hold one word each (no blank
// inside a field, as a number written in its columns) and nothing after them.
bool Unv_LineHasLayout(const char* line, int32_t width, int32_t count);
// The fields of width characters of the line that hold something.
int32_t Unv_FilledFields(const char* line, int32_t width);
// A record of the dataset whose lines do not have its layout: counted, and the rest of the
// dataset passed over up to its tail.
void Unv_BreakOffDataset(int32_t number);
// Whether a record of the type under the ID was given before: not at all, in this part of the
// file or in an earlier one (the first part to give it is kept); Unv_CountGivenAgain counts the
// ID among those given again (in a later part) or twice (within one part) with other values,
// each named once after the file.
enum : int32_t { UNV_GIVEN_FIRST = 0, UNV_GIVEN_IN_THIS_PART = 1, UNV_GIVEN_IN_EARLIER_PART = 2 };
int32_t Unv_GivenBefore(int32_t type, int32_t id);
void Unv_CountGivenAgain(int32_t type, int32_t id);
// Names once what the checks above skipped, each with its count.
void Unv_NameSkippedRecords();
void Unv_SkipDataset();
int32_t Unv_NextDataset();
void Unv_InitColourMap();
uint16_t Unv_MapColour(int32_t fileColour);
void Unv_MapCsysRef(int32_t* label);

// ---- writing primitives ----
void Unv_BeginDataset(int32_t number);
// The header's model description line that gives the count of datasets the write holds
// ("Datasets Written : 12"): written with 0 where it stands, put back with the count once the
// last dataset is written. Files of other programs give no such line and are held to no count.
void Unv_WriteDatasetCountLine();
void Unv_PutBackDatasetCount();
void Unv_EndDataset();
int32_t Unv_FileColour(uint16_t colourWord);
int32_t Unv_FileCsysRef(int32_t csysId);
void Unv_EntityLabel(char* buffer, int32_t size, const char* title, int32_t entityType, int32_t id);
void Unv_WriteRule(bool equals);
// Composing a record by hand: an integer right-aligned in width columns at out; the end.
char* Unv_PutInt(char* out, int64_t value, int32_t width);
// Records composed by hand gathered into blocks before they go to the deck-output file.
struct UnvOutBuffer {
    char text[1 << 16];
    size_t used = 0;
    char* Reserve(size_t n);  // room for n more characters (flushing first when needed)
    void Commit(char* end) { used = static_cast<size_t>(end - text); }
    void Flush();
};

// ---- units ----
constexpr int32_t UNV_UNIT_SYSTEMS = 10;
bool Unv_IsMetricSystem(int32_t code);
void Unv_SetUserSystem(double length, double force, double temperature, double offset);
const char* Unv_SystemName(int32_t code);  // the display name, "" outside 1 to 10
void Unv_SystemFactors(int32_t code, double* length, double* force, double* temperature, double* offset);
void Unv_ResetUnits();
void Unv_PrepareUnits();

// ---- materials ----
struct MaterialRecord;
struct MaterialFunctionRecord;
constexpr int32_t UNV_PROPERTY_NAME_COUNT = 37;
// A material property name the reader knows: its unit class (-1 dimensionless), the material
// values it fills (component i into value[i]) and the material type it sets (-1 none).
struct UnvPropertyName {
    const char* name;
    int32_t unitClass;
    int32_t count;
    int32_t value[6];
    int32_t setsType;
};
const UnvPropertyName* Unv_PropertyName(int32_t index);  // index 1 to 37; nullptr outside
int32_t Unv_PropertyIndex(const char* name);             // 1 to 37, 0 when unknown
int32_t Unv_PropertyShape(const char* name);             // 3 matrix, 2 row, 1 scalar
int32_t Unv_PropertyValueCount(const char* name);
// Stored value = factor x file value - offset, from the file's unit label to the file's unit
// system (index 0: a table variable, a temperature).
void Unv_PropertyUnitFactor(int32_t index, const char* label, int32_t systemCode, int32_t temperatureMode,
                            double* factor, double* offset);

// One property block of a material dataset as read: its values (converted), its identity, whether
// it was read completely, and the functions made for its components (0: none).
struct UnvPropertyBuffer {
    double value[6];
    int32_t index;
    int32_t version;
    uint8_t present;
    int32_t count;
    int32_t functionId[6];
    uint8_t applied;  // a default-property entry chose this block
};
// The material reader's pieces; skip: 0 normal, 1 the current property, 2 the whole material.
void Unv_ReadMaterialHeader(MaterialRecord* m, int32_t* id, int32_t* skip);
void Unv_ReadMaterialProperty(int32_t materialId, UnvPropertyBuffer* b, int32_t* skip);
// Names once each value the material datasets held under a name the reader does not take, with
// the count of those materials.
void Unv_NameUnreadMaterialValues();
// One line of the default-property list; false when the line ends the list.
bool Unv_ApplyDefaultProperty(MaterialRecord* m, MaterialFunctionRecord* mf, bool* hasFunctions,
                              std::vector<UnvPropertyBuffer>* buffers, int32_t skip);

// The material writer's pieces: pass 0 writes a property block, pass 1 its default-list line.
void Unv_WriteMaterialHeader(int32_t pass, int32_t id, const MaterialRecord& m, const MaterialFunctionRecord& mf,
                             int32_t propertyCount);
void Unv_WriteScalarProperty(int32_t pass, const char* name, const char* dimension, const char* label, double factor,
                             double offset, double value, int32_t functionId);
void Unv_WriteRowProperty(int32_t pass, const char* name, const char* dimension, const char* label, double factor,
                          double offset, const double* values, int32_t count);
void Unv_WriteNullProperty(int32_t pass, const char* name, const char* dimension, const char* label);
void Unv_WriteNullRowProperty(int32_t pass, const char* name, const char* dimension, const char* label);
void Unv_WriteMaterialTypes(const MaterialRecord& m);

// ---- dataset readers (positioned after the number line; leave the file after the tail) ----
void Unv_ReadHeader();
void Unv_ReadModelHeader();
void Unv_ReadUnits();
void Unv_ReadCoordSystems();
void Unv_ReadNodes();
void Unv_ReadElements();
void Unv_ReadTraceLines();
void Unv_ReadColourDefinition();
void Unv_TraceLinesToElements();
void Unv_CompleteProperties();
void Unv_ReadResults();
void Unv_ReadMaterial();
void Unv_ReadPropTable2437();
void Unv_ReadPropTable789();
void Unv_ReadBeamSections776();
void Unv_ApplyBeamSections();
void Unv_ReadConstraintSet();
void Unv_ReadConstraintEquations();
void Unv_ReadTemperatureSet();
void Unv_ReadLoadSet();
void Unv_ReadElementData748();
void Unv_ReadElementData2438();
// 2467 and 2477: counted, not read (the model takes no groups from the file).
void Unv_ReadGroups2467();
void Unv_ReadGroups2477();
// Names once what the element and group datasets dropped, each with its count.
void Unv_NameDroppedNodes();
void Unv_NameUnreadGroups();
// The two head lines of a set dataset; a set the model lacks is made with the name as its title.
bool Unv_ReadSetHead(int32_t setType, int32_t* set, int32_t* recordType, int32_t* third);

// ---- dataset writers ----
void Unv_WriteHeader();
void Unv_WriteYearTable();
void Unv_WriteUnits();
void Unv_WriteCoordSystems();
void Unv_WriteCoordSystem(int32_t label, int32_t kind, uint16_t colour, const char* name, const double origin[3],
                          const double angles[3]);
void Unv_WriteNodes();
void Unv_WriteTraceLines();
void Unv_WriteElements();
void Unv_WriteFunctions();
void Unv_WriteMaterials();
void Unv_WritePropTables2437();
void Unv_WriteBeamSections776();
void Unv_WriteConstraintEquations();
void Unv_WriteConstraintSets();
void Unv_WriteTemperatureSets();
void Unv_WriteLoadSets();
void Unv_WriteElementData748();
// The end-B section the last section write gave a tapered beam property, 0 when none.
int32_t Unv_EndBSection(int32_t propertyId);
struct PropertyRecord;
struct SectionAxes;
void Unv_WriteBeamSection(int32_t id, int32_t type, const double* d, const PropertyRecord& p, const SectionAxes& s,
                          double angle, const double* computed, double warping, double perimeter);
// The property tables' pieces: a table's first two lines, an entry's head, and its values
// (integers eight to a line, reals five to a line).
void Unv_WritePropTableHead(int32_t id, int32_t code, int32_t entries, const char* title);
void Unv_WritePropEntryHead(int32_t number, int32_t dataType, int32_t count);
void Unv_WriteIntList(int32_t count, const int32_t* values);
void Unv_WriteRealList(int32_t count, const double* values);

// ---- element data (datasets 748 and 2438) ----
struct ElementRecord;
// A line element's data as read: flags (1 offsets, 2 end A releases, 4 end B releases, 8 angle and
// bend radius), the orientation mode, the offset code (10 x end A + end B) and the values.
struct UnvLineData {
    int32_t flags;
    int32_t mode;
    int32_t offsetCode;
    double offset[2][3];
    double releaseA[6];
    double releaseB[6];
    double angle;
    double radius;
};
// Puts a line element's data into its record and writes it; false when the write fails (the
// context's continue flag cleared). An element the model lacks is passed over.
bool Unv_ApplyLineData(int32_t id, const UnvLineData& d);
// The quarter turns between a bar's or beam's axes and its section's in the file, from the
// property's shape and orientation code; 0 for other types.
int32_t Unv_SectionTurns(const PropertyRecord& p);
// Once the properties are final: the elements oriented by the file's angle are turned back by
// their sections' quarter turns, the inverse of what the writer added.
void Unv_UndoSectionTurns();
// The material angle of a planar element from a direction vector; false when a corner node is missing.
bool Unv_PlanarAngleFromVector(ElementRecord* e, const double v[3]);
// How one element-data dataset lays out its records: the data lines of a line element (after its
// flags line), a planar element's direction, a solid's lines (lost: what they held is not kept),
// and whether a weighted rigid node's six weights take two lines.
struct UnvElementDataLayout {
    bool (*lineData)(UnvLineData* d);
    bool (*planar)(double v[3]);
    bool (*solid)(bool* lost);
    bool twoWeightLines;
};
// Reads the records of an element-data dataset of that layout up to its closing line.
void Unv_ReadElementDataRecords(const UnvElementDataLayout& layout);
// One line of fixed-width fields; false at the end of the file or at the dataset's closing line.
bool Unv_ReadDataLine(int32_t width);
// A rigid element's record after its head line (descriptor 122, or 181 with its DOF lists): 1 read,
// 0 the element is missing and the rest of the dataset is to be passed over, -1 the dataset ended.
int32_t Unv_ReadRigidRecord(int32_t id, int32_t descriptor, bool twoWeightLines);
// A rigid element's connected freedoms from a code of DOF digits (the first 10 columns).
void Unv_ReadRigidDofCode(ElementRecord* e, const char* field);
// The DOF lists and weights of a rigid element's dependent nodes; false when the dataset ends early.
bool Unv_ReadRigidDofLists(const ElementRecord& e, bool twoWeightLines);
// The descriptor a solid goes out with: its linear form when a midside slot is empty.
int32_t Unv_SolidDescriptor(int32_t descriptor, const ElementRecord& e, const int8_t* slots);

// Descriptor of the written form of an element, 0 when it is not written; slots receives the
// slot order (-1 ends it) and count the node count.
int32_t Unv_ElementDescriptor(int32_t propertyId, int32_t elemType, int32_t topology, int32_t formulation);
// Places file nodes into slots: slot[dest[k]] = file[k] for the first n with dest[k] >= 0.
void Unv_PlaceNodes(int32_t* slots, const int32_t* fileNodes, const int8_t* dest, int32_t n);
