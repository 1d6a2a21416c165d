// A results read as one change to the model: the mark taken before a read starts, and the undoing
// of what a read that failed part-way made (its output sets with their vectors and values), so
// that a refused file leaves the output store as it was; and the drop of the sets a read made that
// hold no vector. Owns no state.
#pragma once
#include <cstdint>

// What the output store held when a read began: the highest output set and data-set number.
struct OutReadMark {
    int32_t highestSet;      // 0: the model had no output set
    int32_t highestDataSet;  // the data-set counter of the model header
    int32_t nextFreeSet;     // the next free output set ID of the model header
    // The next free vector and value IDs of the model header's first set (output set 1 keeps its
    // vectors, and data set 1 its values, in the records' main set).
    int32_t nextFreeVector, nextFreeValue;
};

OutReadMark Out_MarkRead();
// Removes every output set made since the mark, with its vectors and their values, and every
// vector a set older than the mark was given since (its values with it). Says so once, with the
// counts, when anything went. The number of output sets removed.
int32_t Out_UndoRead(const OutReadMark& mark);
// The same, saying so only when say is true (a command taken back names its own refusal).
int32_t Out_UndoSince(const OutReadMark& mark, bool say);
// Removes every output set made since the mark that holds no vector (a case whose tables gave no
// value), saying so once with the count. The number of sets removed.
int32_t Out_DropEmptySets(const OutReadMark& mark);

// After a read: when no existing output set is active and the read made sets, the last of them
// becomes the active one, as a set made by Out_CreateSet does (readers that store their set
// records as the file gives them left none active, and the status bar said "Out: 0").
void Out_ActivateReadSet(const OutReadMark& mark);

// Runs a results read as one change: read() answers whether the file was read; when it was not,
// what it made before it stopped is removed again (and Out_UndoRead says so).
template <class Read>
bool Out_ReadAsOneChange(Read&& read)
{
    const OutReadMark mark = Out_MarkRead();
    const bool done = read();
    if (!done) Out_UndoRead(mark);
    else Out_ActivateReadSet(mark);
    return done;
}
