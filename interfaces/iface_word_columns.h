// Columns taken out of a block of rows read from a results file: chosen words of every row put
// column by column for the output store, with each column's extremes as the store takes them of
// a write, worked in pieces of rows on the output store's workers. Pure work on the caller's
// arrays: no database and no module state, so any thread may run it, and each piece writes only
// its own rows, so the columns and extremes do not depend on how many threads there are.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "results/output_bulk.h"
#include "results/output_facts.h"
#include "results/output_workers.h"

struct WordColumns {
    const float* rows;  // count rows of words values each
    int32_t words;
    int64_t count;
    const int32_t* wordOf;  // the word of each column, columns of them
    int32_t columns;
    const int32_t* ids;  // the rows' entity IDs, rising (null: no extremes are taken)
    float* out;          // column k's value of row r at out[k * count + r]
    // Internal: the extremes of each piece and column, and whether a run was started.
    std::vector<OutValueRange> pieceRanges;
    int64_t grain;
    bool started;
};

namespace wordcolumns_detail {

inline constexpr int64_t WORD_COLUMNS_GRAIN = 32768;  // rows of a piece
inline constexpr int64_t WORD_COLUMNS_TILE = 256;     // rows whose words stay in the first cache

inline void WordColumns_Piece(void* context, int64_t begin, int64_t end)
{
    WordColumns* j = static_cast<WordColumns*>(context);
    const int64_t n = j->count;
    const int32_t words = j->words;
    for (int64_t t = begin; t < end; t += WORD_COLUMNS_TILE) {
        const int64_t te = std::min(end, t + WORD_COLUMNS_TILE);
        for (int32_t k = 0; k < j->columns; k++) {
            const float* in = j->rows + (size_t)j->wordOf[k];
            float* col = j->out + (size_t)k * (size_t)n;
            for (int64_t r = t; r < te; r++) col[r] = in[(size_t)r * (size_t)words];
        }
    }
    if (j->ids == nullptr) return;
    const size_t piece = (size_t)(begin / j->grain);
    for (int32_t k = 0; k < j->columns; k++)
        j->pieceRanges[piece * (size_t)j->columns + (size_t)k] =
            OutFacts_RangeOf((int32_t)(end - begin), j->ids + begin, j->out + (size_t)k * (size_t)n + begin);
}

}  // namespace wordcolumns_detail

// Sets a job up (the arrays stay the caller's and must outlive it).
inline void WordColumns_Init(WordColumns* job, const float* rows, int32_t words, int64_t count,
                             const int32_t* wordOf, int32_t columns, const int32_t* ids, float* out)
{
    job->rows = rows;
    job->words = words;
    job->count = count;
    job->wordOf = wordOf;
    job->columns = columns;
    job->ids = ids;
    job->out = out;
    job->grain = wordcolumns_detail::WORD_COLUMNS_GRAIN;
    job->started = false;
    const int64_t pieces = count > 0 ? (count + job->grain - 1) / job->grain : 0;
    job->pieceRanges.assign(ids != nullptr ? (size_t)(pieces * columns) : 0, OutValueRange{false, 0, 0, 0, 0});
}

// Does the job on the workers and the calling thread; done when it returns.
inline void WordColumns_Run(WordColumns* job)
{
    if (job->count <= 0 || job->columns <= 0) return;
    OutWorkers_Run(job->count, job->grain, wordcolumns_detail::WordColumns_Piece, job);
}

// Does the job on the calling thread alone.
inline void WordColumns_RunHere(WordColumns* job)
{
    for (int64_t begin = 0; begin < job->count && job->columns > 0; begin += job->grain)
        wordcolumns_detail::WordColumns_Piece(job, begin, std::min(job->count, begin + job->grain));
}

// Starts it on the workers alone and returns at once (on one thread, or for a single piece, it is
// done here);
// WordColumns_Finish must follow before the arrays go or the columns are used.
inline void WordColumns_Start(WordColumns* job)
{
    job->started = false;
    if (job->count <= 0 || job->columns <= 0) return;
    if (job->count <= job->grain) {  // a single piece: waking the workers would cost more
        WordColumns_RunHere(job);
        return;
    }
    job->started = OutWorkers_Start(job->count, job->grain, wordcolumns_detail::WordColumns_Piece, job);
    if (!job->started) WordColumns_Run(job);
}

inline void WordColumns_Finish(WordColumns* job)
{
    if (job->started) OutWorkers_Finish();
    job->started = false;
}

// The extremes of column k over every row, as the store takes them of a write of the column.
inline OutValueRange WordColumns_Range(const WordColumns* job, int32_t k)
{
    OutValueRange range{false, 0, 0, 0, 0};
    if (job->ids == nullptr) return range;
    const size_t pieces = job->pieceRanges.size() / (size_t)std::max(1, job->columns);
    for (size_t p = 0; p < pieces; p++)
        OutFacts_JoinRange(&range, job->pieceRanges[p * (size_t)job->columns + (size_t)k]);
    return range;
}
