// The decoder of a stretch of an ABAQUS ASCII results file into records of ready words, for the
// reader to take in place of its own reading of the text. Pure: it reads the file through the
// handle it is given and touches no other state, so that several stretches decode at once.
// A record is decoded only where the word reader would read it the same way without a question:
// every line it touches is a plain line (at most 160 characters, no terminator byte, no carriage
// return but one before the line feed), every word is whole within its own line and the next one,
// the length and key are I words of a length of 2 or more, and the next record's "*" follows it
// (on the same line, the next one, or, after an increment end, past the padding and blank lines).
// Anything else stops the decoding at the start of that record: the word reader reads on from
// there.
#pragma once
#include <cstdint>
#include <vector>

#include "core/util/file_util.h"

// One word: an A word's 8 characters, an I word's value or a D or E word's value (bad: the
// 22 characters are no number; the value is then 0).
struct AbqFilWord {
    union {
        double real;
        int64_t integer;
        char text[8];
    };
    char letter;
    uint8_t bad;
};

struct AbqFilRecordSpan {
    int32_t length, key;  // as the record gives them: its words are length - 2 after the key
    int64_t firstWord;    // index of its first word in the stretch's words
};

enum : int32_t {
    ABQ_STRETCH_GOES_ON = 0,  // next starts a record at or past the stretch's end
    ABQ_STRETCH_STOPPED = 1,  // the record at next is left to the word reader
};

struct AbqFilStretch {
    int64_t begin = 0, end = 0;  // the records decoded start in [begin, end)
    int64_t first = -1;          // start ("*") of the first record decoded, -1 when none was found
    int64_t next = -1;           // start of the record after the last decoded
    int64_t nextLineStart = -1;  // start of the line that holds next
    int32_t how = ABQ_STRETCH_STOPPED;
    std::vector<AbqFilRecordSpan> records;
    std::vector<AbqFilWord> words;
    std::vector<char> bytes;  // the file's bytes the decoding read (kept for their room)
};

// Decodes the records of the file (fileSize bytes, read through handle) that start in
// [begin, end) into out. from: the start of the first record and fromLineStart that of its line,
// both known; from -1: the first place at or after begin where a record decodes is taken (the
// caller checks it against the record the stretch before gave as its next). modelMode: the
// increment end ends the read, so nothing after it is passed over.
void AbqFil_DecodeStretch(FileHandle handle, int64_t fileSize, int64_t from, int64_t fromLineStart, int64_t begin,
                          int64_t end, bool modelMode, AbqFilStretch* out);

// The value of a real word's 22 characters as the word reader takes it; false when they are no
// number (the value is then 0).
bool AbqFil_RealOfWord(const char* chars, double* value);
