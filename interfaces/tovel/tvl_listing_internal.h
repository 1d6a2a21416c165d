// What the blocks of the Tovel listing reader share: the listing's lines with the reading
// position, the current case and output set, the deck-number to element mapping, and the
// vector and block-end helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/util/txt_format.h"

struct TvlVectorDef {
    int32_t id;
    const char* title;
};

struct TvlListing {
    std::vector<std::string> lines;
    size_t at = 0;
    int32_t code = PROG_TOVEL2;
    int32_t kind = 0;  // analysis kind of the current case
    long lastCase = -1;
    int32_t set = 0;
    std::vector<int32_t> elements;  // element IDs by deck number
    std::vector<int32_t>* made = nullptr;
    int32_t beamElement = 0;  // the element of the last beam force block
    bool ok = true;
};

inline bool TvlHas(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The analysis kind a case header names, 0 when the line is none; -1 for a PHASE or IMAGINARY
// header, which is passed over.
int32_t Tvl_CaseKind(const std::string& line);
// Finds or creates the vectors of defs in the current set: their data-set numbers into slots.
bool Tvl_ListingVectors(TvlListing* r, const TvlVectorDef* defs, int32_t count, int32_t type, int32_t* slots);
// The line at the reading position ends the block: a case header or the end of the listing.
bool Tvl_ListingBlockEnd(const TvlListing& r);
// The element of a deck element number, 0 when the numbering does not reach it.
int32_t Tvl_ListingElement(const TvlListing& r, int32_t number);

// The force and stress blocks; each starts at its title line and leaves the position after it.
bool Tvl_ReadCurvedBeamForces(TvlListing* r);
bool Tvl_ReadBeamMaxStresses(TvlListing* r);
bool Tvl_ReadBeamStressPoints(TvlListing* r);
bool Tvl_ReadPlateMaxStresses(TvlListing* r, bool quadrilateral);
bool Tvl_ReadShellStresses(TvlListing* r);
bool Tvl_ReadPlateStresses(TvlListing* r);
bool Tvl_ReadShearPanelStresses(TvlListing* r);
