// Model notes (DBT_NOTES, 54): the user's notes (set 1) and the translation text (set 2, which the
// deck writers copy into decks and the script functions read and write), each cut into pieces
// stored as records 1, 2, 3 ...; joined in ID order they give the text and its NUL. Set 90 holds
// the forms a NASTRAN deck read into the model asked of its analysis (one piece of "key values"
// lines, written and read by the NASTRAN interface), so that a later export finds them. Set 91
// holds the shell normals an ABAQUS deck gave at element nodes (*NORMAL: "element node nx ny nz"
// lines, in pieces 1, 2, 3 ...), which the model's records have no place for. Set 92 holds the
// steps of an ABAQUS deck as the deck defined them (procedure, times, OP= choices and the sets the
// read made for each step, one line a step), which the deck writer's step dialog offers again.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_NOTES = 54;
constexpr int32_t NOTES_SET_MODEL = 1;
constexpr int32_t NOTES_SET_TRANSLATION = 2;
constexpr int32_t NOTES_SET_NASTRAN_DECK = 90;
constexpr int32_t NOTES_SET_ABAQUS_NORMALS = 91;
constexpr int32_t NOTES_SET_ABAQUS_STEPS = 92;
constexpr int32_t NOTES_PIECE_CHARS = 1960;

struct NotesRecord {
    static constexpr int32_t DB_TYPE = DBT_NOTES;
    int32_t length;                // 0: bytes of the piece
    char text[NOTES_PIECE_CHARS];  // 4
};
static_assert(sizeof(NotesRecord) == 1964);
static_assert(offsetof(NotesRecord, length) == 0);
static_assert(offsetof(NotesRecord, text) == 4);
