// The Tovel 2 / SPRINT print-listing reader: the cases of a *.prt listing become output sets, its
// nodal tables (applied loads, external forces, displacements, velocities, accelerations) and its
// beam, link and spring force tables become output vectors. Elements are found from their deck
// numbers by the writer's own numbering rule.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t TVL_LISTING_LINE_CHARS = 160;

// The element IDs by deck element number (index 0 unused), numbered as the definition writer
// numbers them at format level 4.
std::vector<int32_t> Tvl_ListingElementMap();
// Reads the listing at path for programCode into new output sets; false when the file cannot be
// opened or a store fails. The output sets made are added to sets (or null).
bool Tvl_ReadListingFile(const char* path, int32_t programCode, std::vector<int32_t>* sets);
// Results import of codes 2 and 19: the file dialog and question 15023 unless *confirmed (then
// path is read); *confirmed is cleared at the end. 1 when the listing was read; 0 when no file was
// chosen or the read failed part-way (the caller then takes back what it made).
int32_t Tvl_ReadResults(uint8_t* confirmed, int32_t programCode, const char* path);
