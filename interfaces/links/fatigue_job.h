// The nCode fatigue job: the definition the fatigue dialogs collect (FatigueJob, one record for
// the length of one chain, reached through FatigueActiveJob), its load and material tables and
// their list lines. Nothing of it is written to the model or to a file.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t FATIGUE_TEXT_CHARS = 160;
constexpr int32_t FATIGUE_PATH_CHARS = 260;
constexpr int32_t FATIGUE_TITLE_CHARS = 26;
constexpr int32_t FATIGUE_DB_MATERIAL_CHARS = 50;
constexpr int32_t FATIGUE_ELEMENT_LIST = 1;  // bit-set lists (DBT_ID_BITS) of the job
constexpr int32_t FATIGUE_SET_LIST = 2;
constexpr int32_t FATIGUE_ANALYSIS_SN = 1;  // analysisType 1 "S-N - Total Life" (0 is E-N)

struct FatigueLoadEntry {
    int32_t setId;
    char title[FATIGUE_TITLE_CHARS];
    char timeHistory[FATIGUE_PATH_CHARS];
    double divisor;
};

struct FatigueMaterialEntry {
    int32_t materialId;
    char title[FATIGUE_TITLE_CHARS];
    char databaseName[FATIGUE_PATH_CHARS];
    char databaseMaterial[FATIGUE_DB_MATERIAL_CHARS];
    int32_t method;  // 0 "Generate", 1 "Select"
    int32_t kind;    // 0 "Must Be Specified", 1 "Steel", 2 "Aluminum", 3 "Titanium"
    double uts;
    double youngsModulus;
    double kf;
    int32_t finish;
    int32_t treatment;
};

struct FatigueJob {
    char description[FATIGUE_TEXT_CHARS];
    int32_t scope;  // 0 shells and solid surfaces, 1 entire model, 2 selected elements
    int32_t loadCount;
    int32_t materialCount;
    int32_t stressUnits;
    int32_t shellLocation;
    int32_t solidLocation;
    int32_t elementList;
    int32_t setList;
    int32_t analysisType;  // 0 E-N, 1 S-N
    int32_t meanStressCorrection;
    int32_t combination;
    int32_t biaxiality;
    double survivalCertainty;
    uint8_t fastAnalysis;
    double maxStressRemoved;
    uint8_t safetyFactor;
    double designLife;
    double equivalentUnits;
    char equivalentUnitName[FATIGUE_TEXT_CHARS];
    int32_t amplitudeMode;  // -1 variable; 0 peak to peak, 1 zero to peak, 2 scaled
    double scaleMin, scaleMax;
    char eventFile[FATIGUE_PATH_CHARS];
    bool loadsBuilt;
    std::vector<FatigueLoadEntry> loads;
    bool materialsBuilt;
    std::vector<FatigueMaterialEntry> materials;
};

// The job of the running chain; null outside it.
extern FatigueJob* FatigueActiveJob;

// A cleared job with its defaults.
void Fatigue_ResetJob(FatigueJob* job);
// Scope 1: every element of the model of a plane, shell, axisymmetric or solid type into the
// element list. The number added.
int32_t Fatigue_AddModelElements(FatigueJob* job);
// The load table, built once: one entry per member of the set list that is an output set.
void Fatigue_BuildLoadTable(FatigueJob* job);
// The material table, built once: the materials of the properties of the listed elements, line
// and other elements that carry no fatigue left out.
void Fatigue_BuildMaterialTable(FatigueJob* job);
// The list lines of the two dialogs (out holds at least 400 bytes).
void Fatigue_LoadLine(const FatigueLoadEntry& e, char* out, int32_t size);
void Fatigue_MaterialLine(const FatigueMaterialEntry& e, char* out, int32_t size);
// The entries whose ID is id; null when none.
FatigueLoadEntry* Fatigue_FindLoad(FatigueJob* job, int32_t setId);
FatigueMaterialEntry* Fatigue_FindMaterial(FatigueJob* job, int32_t materialId);
