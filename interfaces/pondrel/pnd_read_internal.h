// Shared state of the Pondrel command-file reader: the scanner over logical lines and words, the
// ID lists (kept as ranges, so "1 TO 99999999" costs only the entities that exist), and the
// members, plates and properties held until the closing steps store them.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/property_record.h"

constexpr int32_t PND_READ_LINE_CHARS = 161;
constexpr int32_t PND_WORD_CHARS = 80;

struct PndIdRange {
    int32_t first, last, step;
};

// An ID list as read: ranges, or ALL (the entities read of the block's kind).
struct PndIdList {
    std::vector<PndIdRange> ranges;
    bool all = false;
};

struct PndConstants {
    double e, poisson, density, beta, alpha, material;
    bool betaGiven;
};

// Whether a generated range of count entities stays within the limit Pnd_SetGenerationLimit set.
bool Pnd_GenerationAllowed(long long count);

struct PndReadState {
    char line[PND_READ_LINE_CHARS];
    char word[PND_WORD_CHARS];
    size_t pos;
    std::string pending;
    bool hasPending;
    char separator;
    bool atEnd;
    int32_t lastNode;
    int32_t lastProperty;
    int32_t supportSet;
    int32_t loadSet;
    bool planeStress, slave, ok;
    long nodes, elements, properties, materials, loadSets, units;
    long jointsAgain;  // joint lines that gave a joint read before
    bool fieldRefused;     // a field of the line split last holds something other than a number
    long refusedLines;     // data lines skipped for such a field
    long missingJoints;    // joints named by supports and joint loads that the file never gave
    bool correctionsFailed;
    double gravity;
    bool askGravity;
    bool cylindrical, reverse;
    std::set<int32_t> joints, members, plates;
    std::map<int32_t, std::array<double, 3>> lastJoints, blockJoints;  // input coordinates
    std::map<int32_t, std::array<int32_t, 4>> lastElements, blockElements;
    std::map<int32_t, ElementRecord> elementsRead;  // members and plates, stored at the end
    std::map<int32_t, PropertyRecord> propertiesRead;
    std::set<int32_t> sharedProperties;  // member properties an equal later line shares
    std::map<int32_t, PndConstants> constants;
    std::map<int32_t, std::array<double, 3>> refs;
    std::vector<ElementRecord> rigid;
    std::vector<std::vector<int32_t>> rigidSlaves;
};

PndReadState* Pnd_ReadStateOf();

// Scanner.
bool Pnd_NextLine();
bool Pnd_NextWord(bool restart);
bool Pnd_NextCommand();
bool Pnd_WordIs(const char* keyword);  // the word begins with keyword
void Pnd_SkipCommand(bool report);
void Pnd_Refuse(int32_t messageId);  // the current line with the message, reading goes on
// Reads an ID list from the current word on; false only when refused.
bool Pnd_ReadIdList(PndIdList* list);
// The IDs of list among those of the set (ALL: all of them), ascending.
std::vector<int32_t> Pnd_ListIds(const PndIdList& list, const std::set<int32_t>& among);
// Pnd_ListIds over the joints read, for supports and joint loads: a joint named alone (not within a
// range) that the file never gave is counted in missingJoints.
std::vector<int32_t> Pnd_ListJoints(const PndIdList& list);
bool Pnd_WordNumber(double* value);  // the current word as a real
bool Pnd_WordDigit();                // the current word begins with a digit
// The rest of the line from the scan position, trimmed.
std::string Pnd_RestOfLine();

// Block readers of the commands (pnd_read_commands.cpp).
void Pnd_ReadConstants();
void Pnd_ReadMemberProperties();
void Pnd_ReadElementProperties();
void Pnd_ReadMemberReleases();
void Pnd_ReadTrussMembers(bool cable);
void Pnd_ReadMemberOffsets();
void Pnd_ReadPlaneStress();
void Pnd_ReadSupports();
void Pnd_ReadLoading();
void Pnd_ReadJointLoads(int32_t kind);
void Pnd_ReadElementLoads();
void Pnd_ReadMemberLoads();
void Pnd_ReadTemperatureLoads();
void Pnd_ReadSelfWeight();
void Pnd_ReadSlave();
// Closing steps, in their order.
void Pnd_MoveRigidElements();
void Pnd_ApplyOrientations();
void Pnd_BuildMaterials();
void Pnd_SetMembraneProperties();
void Pnd_AssignMaterials();
// Stores the members, plates and properties held in the state.
void Pnd_StoreRead();
double Pnd_AskedGravity();
