// Library material types (material type 6): the material definition file, one section per type
// that places labelled fields on slots of the material record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/material_record.h"

constexpr int32_t MATL_DEF_BUFFER = 32000;  // a section or the list of type labels
constexpr int32_t MATL_DEF_ROWS = 24;       // rows of the page
constexpr int32_t MATL_DEF_STEP = 12;       // entries moved by Prev and Next

// subType > 0: the lines of that section into out (MATL_DEF_BUFFER bytes, NUL-separated, an
// empty string last); true when it had a line. subType <= 0: the labels of all sections in file
// order. labelOnly: the label of section subType alone (as a string). A definition file that
// cannot be found is reported (10236) and gives false.
bool Matl_ReadDefLibrary(int32_t subType, bool labelOnly, std::vector<char>* out);
// The lines of a NUL-separated buffer (as Matl_ReadDefLibrary fills it) up to the first empty one.
std::vector<std::string> Matl_DefLines(const std::vector<char>& buffer);
// One entry after its kind letter: "index[,min,max]=\"label\"". False when it has no "=", an
// index outside 0 .. bound - 1, bounds that do not parse or a label not in double quotes.
// hasBounds, low and high may be null: then no bounds are read.
bool Matl_ParseLibraryEntry(const char* text, bool real, int32_t bound, int32_t* index, bool* hasBounds, double* low,
                            double* high, std::string* label);
// "section..name" ("Untitled" without a Name) into label; its length.
int32_t Matl_LibraryTypeLabel(const char* file, const char* section, std::string* label);
// The definition file's full name, or "" when it cannot be found.
std::string Matl_DefinitionFile();
