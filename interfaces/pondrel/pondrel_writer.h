// The Pondrel command-file writer: the option record of one write (PndWriteOptions, reached through
// PndActiveOptions while it runs), the entry of File Export, and the card writers of every section,
// from the header and joints to the loading blocks and the analysis requests.
#pragma once
#include <cstdint>
#include <ctime>

constexpr int32_t PND_IDD_OPTIONS = 229;
constexpr int32_t PND_REQUEST_FLAGS = 11;  // check boxes 13001 to 13011
constexpr double PND_DEFAULT_GRAVITY = 386.4;

struct PndWriteOptions {
    int32_t analysisType;
    char structureType[6];
    char lengthUnit[10];
    char forceUnit[10];
    char propertyUnit[10];
    char blank[2];
    uint8_t request[PND_REQUEST_FLAGS];
    int32_t modalMethod;  // 0 subspace iteration, 1 determinant search
    int32_t cutOffMode;
    double cutOffFrequency;
    double gravity;
    uint8_t membersWritten;
    uint8_t platesWritten;
};

// The record of the write that is running; null between writes.
extern PndWriteOptions* PndActiveOptions;

// What the shell supplies: the comment switch, the clock of the banner and the model notes.
struct PndWriterHooks {
    bool (*skipComments)();
    time_t (*clock)();
    void (*writeModelNotes)(void (*printLine)(const char* line));
};
void Pnd_InstallWriterHooks(const PndWriterHooks& hooks);
void PondrelWriter_Reset();  // no write running, hooks cleared

// Clears the record and sets the defaults of a write of analysisType.
void Pnd_ResetOptions(PndWriteOptions* o, int32_t analysisType);

// File Export: the questions, the file, dialog 229 and every section.
void Pnd_WriteDeck(int32_t analysisType);
// The sections into path (appended when asked) with the options given; the support and load-set
// choices are still asked on the way. True when the file was written to its end.
bool Pnd_WriteDeckFile(const char* path, bool append, PndWriteOptions* o);
// Whether the mode-shape file Pondrel writes beside deckPath (extension ".MOD") is the model file
// modelPath: both resolved, links followed, the same file when both exist.
bool Pnd_ModeFileIsModel(const char* deckPath, const char* modelPath);
// Whether two paths name one file: resolved, links followed, compared as files when both exist.
bool Pnd_SameFile(const char* a, const char* b);

// Element classes.
bool Pnd_IsMember(int32_t elemType);  // rod, bar, tube, beam
bool Pnd_IsPlate(int32_t elemType);   // linear membrane, linear plate
bool Pnd_IsRigid(int32_t elemType);

// Shared pieces.
void Pnd_WriteIdRange(int32_t first, int32_t last);
void Pnd_WriteEntityComment(int32_t entityType, int32_t id, const char* title);
bool Pnd_SkipComments();
const char* Pnd_Real(double value);  // width 12, 8 significant digits
// The last element of the run of consecutive element IDs from first (a member or a plate element)
// of the same class with the same property, or the same element type.
int32_t Pnd_FindPropertyRun(int32_t first);
int32_t Pnd_FindTypeRun(int32_t first);
int32_t Pnd_FindMaterialRun(int32_t first, int32_t material);

// Sections, in the order of the file.
void Pnd_WriteHeader();
void Pnd_WriteBanner();
void Pnd_WriteJoints();
void Pnd_WriteMemberIncidences();
void Pnd_WriteElementIncidences();
void Pnd_WriteMemberProperties();
void Pnd_WriteElementProperties();
void Pnd_WritePlaneStress();
void Pnd_WriteMemberReleases();
void Pnd_WriteMemberOffsets();
void Pnd_WriteConstants();
void Pnd_WriteBetaAngles(bool headerDue);
void Pnd_WriteSupports(int32_t constraintSet);  // -1: permanent constraints only
void Pnd_WriteSlaves();
void Pnd_WriteCutOff();
void Pnd_WriteLoadCase(int32_t loadSet, int32_t analysisType);
void Pnd_WriteModalRequest(bool loadingLine);
void Pnd_WriteAnalysisRequests(int32_t analysisType);
