// OUTPUT2 composite ply blocks (ply stresses, strains and failure indices of layered plates) into
// one set of laminate ply vectors per ply, and the nonlinear blocks, read only when the user
// accepts nonlinear stresses and strains (asked once per file).
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/analysis_codes.h"
#include "core/msg/message_output.h"
#include "core/msg/message_ask.h"
#include "interfaces/nastran/op2_internal.h"
#include "interfaces/nastran/op2_reader.h"
#include "platform/win/win_defs.h"
#include "results/output_ids.h"

namespace {

// Turns each entry of a layered plate table into values in the vectors of its ply. The walk over
// the data blocks calls the composite reader directly for linear tables, and through the nonlinear
// reader for the others, which first settles whether they are wanted at all. Both work on the
// shared state in g_Op2, which must exist before either is called.
constexpr int32_t PLY_WIDTH = 11;
constexpr int32_t FAILURE_WIDTH = 9;
constexpr int32_t PLY_TABLE_CODE = 5;

// Negative means no preset, so the question is put; 1 accepts, and 0 or another positive value
// declines. The value outlives a read, since it is not part of the reader state.
int32_t s_presetAnswer = -1;

// Keys of words 0 to 10 of a ply stress and strain entry.
const int32_t kPlyStress[PLY_WIDTH] = {0, 0, 7020, 7021, 7023, 7025, 7024, 7029, 7026, 7027, 0};
const int32_t kPlyStrain[PLY_WIDTH] = {0, 0, 7065, 7066, 7068, 7070, 7069, 7074, 7071, 7072, 0};
constexpr int32_t VYR_LAST_WORD = 6;  // one dialect stores words 2 to 6 only

void Skip(const int32_t* ident)
{
    Msg_Print(MSGF_ERROR, OP2_MSG_SKIP_ELEMENT, (long)ident[2], (long)ident[1], (long)ident[3], (long)ident[9]);
}

}  // namespace

void Op2_PresetNonlinearAnswer(int32_t answer) { s_presetAnswer = answer; }

// Kind 0 reads failure indices, 4 stresses and other kinds strains. Every path returns true, so
// the caller goes on to the next block; values that could not be stored are only counted and
// reported.
bool Op2_ReadCompositePlyBlock(int32_t kind, bool nonlinear)
{
    Op2ReaderState* s = g_Op2;
    const int32_t width = kind == 0 ? FAILURE_WIDTH : PLY_WIDTH;
    int32_t failed = 0;
    int32_t ident[OP2_IDENT_WORDS];
    int32_t count = 0;
    while (Op2_ReadIdent(ident, &count) && count > 0) {
        const bool haveSet = Op2_SelectOutputSet(ident, 0) && s->currentSetId > 0;
        const int32_t type = Op2_MapElementType(ident[2]);
        const bool layered = type >= 95 && type <= 98;
        // The layered element types are required only of stresses and strains; failure index
        // tables pass on width and table code alone.
        if (ident[9] != width || ident[1] != PLY_TABLE_CODE || (kind != 0 && !layered)) {
            Skip(ident);
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        if (!haveSet) {
            if (!Op2_SkipBlockData(false)) return true;
            continue;
        }
        // The data sets of each ply's vectors, made at its first entry.
        std::map<int32_t, std::vector<int32_t>> plySets;
        bool badPly = false;
        Op2_SetEntryStride(width);
        for (;;) {
            int32_t words = 0;
            const bool ok = Op2_ReadTableRecord(&words, s->tableBuffer.data(), OP2_PIECE_WORDS);
            if (words < 1) {
                // No words with a good read ends this table, and the next ident follows; a failed
                // read ends the block.
                if (!ok) return true;
                break;
            }
            int32_t* buf = s->tableBuffer.data();
            Op2_SwapWords(buf, words);
            const int32_t entries = words / width;
            for (int32_t e = 0; e < entries; e++) {
                int32_t* w = buf + (size_t)e * width;
                // The first word is ten times the element ID plus a device digit: 12341 gives
                // element 1234.
                w[0] /= 10;
                if (w[0] == 0) continue;
                const int32_t ply = kind == 0 ? w[3] : w[1];
                if (ply < 1 || ply > OUT_PLATE_PLIES) {  // no ply vectors beyond the plate layer blocks
                    badPly = true;
                    continue;
                }
                auto it = plySets.find(ply);
                if (it == plySets.end()) {
                    // A key left at 0 marks a word that gets no result vector of its own.
                    std::vector<int32_t> keys((size_t)width, 0), layers((size_t)width, ply),
                        corners((size_t)width, OP2_NO_CORNER);
                    if (kind == 0) {
                        keys[4] = 7090;
                        keys[6] = 7091;
                    } else {
                        const int32_t* table = kind == 4 ? kPlyStress : kPlyStrain;
                        const int32_t last = s->programCode == PROG_VYR_NASTRAN ? VYR_LAST_WORD : PLY_WIDTH - 1;
                        for (int32_t p = 2; p <= last; p++) keys[(size_t)p] = table[p];
                    }
                    Op2_CreateVectors(width, keys.data(), nullptr, layers.data(), corners.data());
                    // Kept only after Op2_CreateVectors has worked on the array, because later
                    // entries of the ply pass it on as their data sets.
                    it = plySets.emplace(ply, keys).first;
                }
                if (kind == 0) {
                    float bond;
                    memcpy(&bond, w + 6, 4);
                    // NaN fails every comparison, so it needs its own test to become zero with the
                    // tiny values.
                    if (std::isnan(bond) || std::fabs(bond) < 1e-15f) {
                        bond = 0.0f;
                        memcpy(w + 6, &bond, 4);
                    }
                }
                const Op2EntryStore store = [width](int32_t n, const int32_t* at, const int32_t* sets) {
                    return Op2_StoreValues(0, width, n, at, sets, nullptr);
                };
                if (!Op2_StoreLinearFirst(nonlinear, width, width, 1, w, it->second.data(), store)) failed++;
            }
            if (!ok) return true;
            if (!Op2_UpdateVectorRanges(width, nullptr)) break;
        }
        // Entries of plies the catalogue has no vectors for are reported with their table.
        if (badPly) Skip(ident);
    }
    if (failed > 0) Msg_Print(MSGF_ERROR, OP2_MSG_STORE_FAILED, (long)failed);
    return true;
}

bool Op2_ReadNonlinearBlock(int32_t kind, bool composite)
{
    Op2ReaderState* s = g_Op2;
    if (s->askNonlinear) {
        // Cleared before asking, so later nonlinear blocks of the file reuse the stored answer.
        s->askNonlinear = 0;
        const int32_t answer = s_presetAnswer >= 0 ? s_presetAnswer : Msg_Ask(MB_YESNO, OP2_NONLINEAR_QUESTION);
        s->readNonlinear = answer == 1 ? 1 : 0;
    }
    if (!s->readNonlinear) return Op2_SkipBlockData(true);
    if (composite) return Op2_ReadCompositePlyBlock(kind, true);
    return ReadOutput2ElementBlock(kind, 0);
}
