// The sums of squares of the components of nodal totals, taken as the store writes the
// components' values, so that the clean-up makes each total without reading its components back
// from their pages. Only values that the store's sorted writes append are summed, within the
// budget of what the store holds for the clean-up; anything else that changes a component leaves
// its total to be computed from the pages.
#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

// A total's magnitude from the sum of the squares of its components, as stored: beyond the float
// range an infinity.
float Out_MagnitudeOfSum(double sumOfSquares);

// The data set of component rank (0, 1, 2: the total's first, second, third component) of total
// totalId in set setId was handed out empty: the values written into it are summed from now on.
void OutSums_NoteComponent(int32_t setId, int32_t totalId, int32_t rank, int32_t dataSet);
// count values (rising IDs, after every value the data set held) that the store has just written.
void OutSums_Written(int32_t dataSet, int32_t count, const int32_t* ids, const float* values);
// The data set's values changed otherwise, or its number was handed out anew: the sums it went
// into are given up.
void OutSums_GiveUp(int32_t dataSet);

// The magnitudes of total totalId at the model's entities (count rising IDs), when every value of its
// components went into its sums in their order: dataSets are the components' data sets (0: no
// such component) and every one's values must be those the store knows it wrote. False when not,
// and the caller reads the components from the pages. The sums stay until they are released.
bool OutSums_Take(int32_t setId, int32_t totalId, const int32_t dataSets[3], const int32_t* entities,
                  size_t count, std::vector<int32_t>* ids, std::vector<float>* magnitudes);

// Off, no component is summed and every total is computed from its components' pages (to compare
// the two; on by default).
void OutSums_SetEnabled(bool on);

// The sums of a set's totals are given up once the set is cleaned up (a read may write a set over
// several batches before its clean-up), and all of them when anything but the store's own writes
// changes output values.
void OutSums_ReleaseSet(int32_t setId);
void OutSums_ReleaseAll();
