// The neutral file's block readers and writers, one family per file, shared by the two drivers
// and by the library entries. Readers are entered with the block's first record line read and
// return false when a database write failed; writers write their whole block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MaterialRecord;
struct MaterialFunctionRecord;
struct FunctionRecord;
struct PropertyRecord;
struct ViewRecord;
struct OutputFormatRecord;
struct SolidRecord;

// Coordinate systems, layers, variables.
bool Neu_ReadCoordSystems();
bool Neu_ReadOldCoordSystems();
void Neu_WriteCoordSystems();
bool Neu_ReadLayers();
void Neu_WriteLayers();
bool Neu_ReadVariables();
bool Neu_ReadOldVariables();
void Neu_WriteVariables();

// Views (block 409) as the view library holds them: one record, view ID 0 on writing. layerSet:
// the view whose layer list is written, or on reading emptied and filled (0: none).
void Neu_WriteViewRecord(int32_t id, const ViewRecord* view, int32_t layerSet);
// Reads one record (from its ID line on) over the view defaults; false when a field is missing
// or not a number.
bool Neu_ReadViewRecord(ViewRecord* view, int32_t* id, int32_t layerSet);
// Without a view: every view of the model under its own ID (the layer list in the set of that ID);
// without a destination: every record of the block stored under its offset ID.
void Neu_WriteViews(const ViewRecord* view, int32_t layerSet);
bool Neu_ReadViews(ViewRecord* destination, int32_t layerSet);
// The view defaults a record is read over come from the views (installed with the interfaces'
// user-interface services, cmd/iface_ui_services.cpp); without them the record starts zeroed.
struct NeuViewHooks {
    void (*initDefault)(ViewRecord* view, int32_t fromLibrary);
};
void Neu_InstallViewHooks(const NeuViewHooks& hooks);

// Materials and functions. With a buffer the readers read one library entry.
bool Neu_ReadMaterials(MaterialRecord* material, MaterialFunctionRecord* extra, int32_t* fileId);
bool Neu_ReadOldMaterials();
void Neu_WriteMaterials(const MaterialRecord* material, const MaterialFunctionRecord* extra);
bool Neu_ReadFunctions(FunctionRecord* function);
void Neu_WriteFunctions(int32_t functionId);

// Properties.
bool Neu_ReadProperties(PropertyRecord* property, int32_t* fileId);
bool Neu_ReadOldProperties();
void Neu_WriteProperties(const PropertyRecord* property);
bool Neu_ExpandOldSprings();

// Nodes, elements, contact segments, geometry association.
bool Neu_ReadNodes();
void Neu_WriteNodes();
bool Neu_ReadElements();
bool Neu_ReadOldElements();
void Neu_WriteElements();
bool Neu_ReadContactSegments();
void Neu_WriteContactSegments();
void Neu_WriteContactSegmentLists();
bool Neu_ReadGeometryAssociativity();
void Neu_WriteGeometryAssociativity();

// Constraint sets.
bool Neu_ReadConstraints();
void Neu_WriteConstraints();

// Load sets.
bool Neu_ReadLoadSets(int32_t blockId);
bool Neu_ReadOldLoads();
void Neu_WriteLoadSets();

// Geometry: points, curves, surfaces, text; volumes and boundaries of files before 5.0 are parked
// in the scratch set ID_MAX and moved into the model by the conversions after the read.
bool Neu_ReadPoints();
bool Neu_ReadOldPoints();
void Neu_WritePoints();
bool Neu_ReadCurves();
bool Neu_ReadOldCurves();
void Neu_WriteCurves();
bool Neu_ReadSurfaces();
bool Neu_ReadOldSurfaces();
void Neu_WriteSurfaces();
bool Neu_ReadVolumes();
void Neu_WriteVolumes();
bool Neu_ReadBoundaries();
void Neu_WriteBoundaries();
bool Neu_ReadText();
void Neu_WriteText();
bool Neu_ConvertOldBoundaries();
bool Neu_ConvertOldVolumes();

// Solid/volume entries (573): volumes, and solids with their bodies carried byte for byte between
// the file and the body streams of the model storage; after the read the engines load them.
void Neu_WriteSolids();
void Neu_WriteSolidBody(int32_t solidId, const SolidRecord* solid);
bool Neu_ReadSolids();
bool Neu_ReadSolidBody(int32_t solidId, int32_t engine);
void Neu_LoadSolidBodies();

// Groups with rules and member lists; the oldest layout of rules alone.
bool Neu_ReadGroups();
bool Neu_ReadOldGroups();
void Neu_WriteGroups();

// Model notes (added to the model's), design optimization records (added at the first free IDs)
// and the thermal-link records of blocks 734 to 738.
bool Neu_ReadModelNotes();
void Neu_WriteModelNotes();
// One block 540 of a note set holding text (changed in place): the set, the length with its NUL,
// the text lines.
void Neu_WriteNotesBlock(int32_t set, std::string* text);
bool Neu_ReadDesignOptimization();
void Neu_WriteDesignOptimization();
bool Neu_ReadTmgData(int32_t blockId);
void Neu_WriteTmgData(int32_t blockId);

// Output: report formats (with a buffer: one library entry, written under ID 0), output sets and
// vectors with their values.
bool Neu_ReadOutputFormats(OutputFormatRecord* format);
void Neu_WriteOutputFormats(const OutputFormatRecord* format);
bool Neu_ReadOutputSets();
void Neu_WriteOutputSets();
bool Neu_ReadOutputVectors();
void Neu_WriteOutputVectors();

// The header and the model-wide blocks of the drivers.
bool Neu_ReadHeader();
bool Neu_ReadActiveIds();
bool Neu_ReadOldActiveIds();
void Neu_WriteHeader();
void Neu_WriteActiveIds();
void Neu_WriteIdRanges();
void Neu_WriteOpenViews();
void Neu_WriteFreeEdges();
void Neu_WriteFreeFaces();
// Expansion of the constraints and loads on geometry of every set before a write, and its undo.
void Neu_ExpandGeometricLoads();
void Neu_RemoveExpandedLoads();

// Walk of the IDs a writer writes: every record of the type in the main set in ascending order,
// or the members of the group's list of that kind for a group-only write. Start with id 0; gives
// the next ID, or 0 past the last.
int32_t Neu_NextWriteId(int32_t type, int32_t id);

// The same walk with the records: a whole-model write copies them out of the database a run of
// pages at a time, not one read each. Start with a walk of the type and record size; each
// call gives the next ID and its record (held by the walk until the next call), null past the last.
struct NeuWriteWalk {
    int32_t type;
    int32_t size;
    int32_t lastId = 0;    // the ID last given
    int32_t resume = 0;    // the ID the next run of pages starts at; 0 at the end
    uint8_t started = 0;
    uint8_t oneByOne = 0;  // group-only, or a page could not be read: record by record
    size_t at = 0;         // the next of the run's records
    std::vector<int32_t> ids = {};
    std::vector<uint8_t> records = {};
    std::vector<uint8_t> one = {};  // the record read by itself
};
const void* Neu_NextWriteRecord(NeuWriteWalk* walk, int32_t* id);

// Group-only writes. Whether the ID is in the written group's member list of the category (always
// true when the whole model is written or the category is none), and whether that list is empty
// (never for a whole-model write).
bool Neu_GroupOnly();
bool Neu_GroupAllows(int32_t category, int32_t id);
bool Neu_GroupListEmpty(int32_t category);

// Scratch sets of the internal types the reader parks data in.
constexpr int32_t NEU_DBT_SCRATCH_VALUES = 71;
constexpr int32_t NEU_DBT_SCRATCH_EXPAND = 69;
constexpr int32_t NEU_DBT_ID_MAP = 70;
