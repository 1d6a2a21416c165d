// Cut text files: what the readers of models check before they read and say when a file ends
// short of what its format gives (inside a line, before the end the format has, short of the
// counts its header gives, a block left open), in one wording: "<path>: the file is cut after N
// lines: <why>." A cut found before anything was read is a refusal and leaves the model as it
// was; one found in the middle of the read is a named loss, the whole records before it kept.
#pragma once
#include <cstddef>
#include <cstdint>

// A text file's end as its reader finds it before it reads.
struct TxtFileEnd {
    bool checked;       // a regular file that could be read (else its reader refuses it its own way)
    bool open;          // bytes after the last line end: the last line has no line end
    int64_t lines;      // lines ended by a line end (counted when the file is cut, else 0)
    char last[96];      // the last line that holds more than blanks, trimmed (cut to fit)
};

// Reads the end of the file at path (its last block, and its whole when its last line is open, to
// count its lines). False, with checked false, for what is not a regular file or cannot be read.
bool TxtCut_ReadEnd(const char* path, TxtFileEnd* end);
// As TxtCut_ReadEnd, with last the last line that is not a comment: lines that start with
// commentStart (case and leading blanks ignored) are passed over, except the comment keep (trimmed,
// exact), which is taken as the last line where it stands.
bool TxtCut_ReadEndPastComments(const char* path, const char* commentStart, const char* keep, TxtFileEnd* end);

// The lines of the file at path ended before byte offset: the lines a read that stopped in the
// line at offset holds whole.
int64_t TxtCut_LinesBefore(const char* path, int64_t offset);

// The check before a read: true for a file that ends with a line end and, given endWord, whose
// last line that holds more than blanks starts with endWord (case and leading blanks ignored).
// Otherwise the cut is refused with its line ("its last line has no line end", "it ends before
// <endName>") and false. A file that is not regular or cannot be read passes (its reader says why).
bool TxtCut_CheckWhole(const char* path, const char* endWord = nullptr, const char* endName = nullptr);

// Whether the file at path opens with the comment block this program's writers put first: a line
// of stars, then "Written by", each after the format's comment start (`**`, `C*`, `C`).
bool TxtCut_OpensWithWriterBlock(const char* path, const char* commentStart);

// The count the writer's comment block gives after text ("**   Steps      : 3") on one of the
// file's first `within` lines, those lines taken only while they start with commentStart (nullptr:
// any); -1 where it gives none, a negative one or "-" (files written before the count, or onto a
// FIFO).
long TxtCut_StatedCount(const char* path, const char* text, const char* commentStart, int32_t within);
// A file whose writer's block gives the count of its lines after text (as TxtCut_StatedCount) and
// that holds fewer lost a whole line inside it, which nothing else may tell: refused ("... which
// gives N line(s), and it holds M: whole lines are lost"), false. Lines added are no loss.
bool TxtCut_CheckStatedLines(const char* path, const char* text, const char* commentStart, int32_t within);

// As TxtCut_CheckStatedLines for a format whose writer's block stands anywhere in what it wrote
// and whose every write ends with a line that starts with endWord (as TxtCut_StartsWithWord): the
// file is taken in parts, each up to and with such a line (a file appended to holds one a write,
// the lines after the last belong to it unless they give a count of their own), and a part whose
// lines give the count after text at a line's start (the first such line of the part; none, a
// negative one or "-": no count) and hold fewer lost a whole line inside it: refused with the
// part's place, false. eachLine, where given, is handed each line ended as the file is read (its
// first 255 bytes, the line feed left out, and their length: a NUL byte among them ends the text
// but not the length), for a reader's own look at its lines in the same read.
bool TxtCut_CheckStatedLinesByPart(const char* path, const char* text, const char* endWord,
                                   void (*eachLine)(const char* line, size_t length, void* context) = nullptr,
                                   void* context = nullptr);

// Whether line (its leading blanks passed over) starts with word as a whole word: case ignored,
// followed by the line's end, a blank or a comma.
bool TxtCut_StartsWithWord(const char* line, const char* word);

// The lines of the file at path that are one of markers (texts separated by '|', leading blanks
// as they are; trailing blanks and the line end passed over).
int64_t TxtCut_CountMarkerLines(const char* path, const char* markers);
// For a format whose blocks open and close with a marker line: true when the file holds an even
// count of them; otherwise the missing marker (shown as shown) is refused with its line and false.
bool TxtCut_CheckMarkersPaired(const char* path, const char* markers, const char* shown);

// For a format whose blocks open with a marker line and then a line of the block's number, and
// close with a marker line: true unless a line that opensBlock takes for a block's number line
// (number set) stands inside another block, which means the marker lines between the two are
// gone (a pair, which an even count does not show); that is refused with its line and false.
bool TxtCut_CheckBlockFrames(const char* path, const char* markers, bool (*opensBlock)(const char* line, int32_t* number));

// Whether line (its line end and trailing blanks passed over) is a number alone, right-aligned in
// width columns; the number in number.
bool TxtCut_IsNumberLine(const char* line, size_t width, int32_t* number);

// For a format whose parts close with a line of their own: true when after the last line that
// starts with one of openWords (words separated by '|'; null: the file's start) a line follows
// that starts with one of closeWords; otherwise the cut is refused ("it ends before the
// <closeName> that closes the <openWords> of line N") and false. A file that is not regular passes.
bool TxtCut_CheckClosed(const char* path, const char* openWords, const char* closeWords, const char* closeName);

// A cut found before anything was read: "<path>: the file is cut after N lines: <why>. Nothing of
// it was read." as a refusal.
void TxtCut_Refuse(const char* path, int64_t lines, const char* why);
// A cut found in the middle of the read, what came before kept: "<path>: the file is cut after N
// lines: <why>." as a named loss.
void TxtCut_SayLoss(const char* path, int64_t lines, const char* why);

// Damage found inside a file that is not cut (a field that is not what the layout has there, lines
// that do not fill a block), said with the line that holds it: "<path>: the file <what> at line N:
// <why>. Nothing of it was read." as a refusal (what such as "has a bad field" or "is damaged").
void TxtCut_RefuseDamage(const char* path, int64_t line, const char* what, const char* why);
// As TxtCut_RefuseDamage for damage found with what came before it kept: a named loss, without
// "Nothing of it was read.".
void TxtCut_SayDamage(const char* path, int64_t line, const char* what, const char* why);
