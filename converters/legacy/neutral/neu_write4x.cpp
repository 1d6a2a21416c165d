// The 4.5 and 4.4 dialect's block writers: the 4.x type numbers, the pre-5.0 geometry blocks 470
// to 474, constraint sets (406) and load sets (407) of the 4.x layouts, the 4.x views with their
// layer lists, output sets and vectors, and the block order of both programs. A line that only
// 4.5 writes is a field of its table marked from 4.5; where the 4.4 record differs its rows are
// keyed 4.41, the version a 4.4 model is written as.
#include <cstring>
#include <initializer_list>

#include "converters/legacy/legacy_db.h"
#include "converters/legacy/legacy_lists.h"
#include "converters/legacy/neutral/neu_legacy.h"
#include "core/lists/id_list.h"
#include "core/records/view_record.h"
#include "interfaces/neutral/neu_blocks.h"
#include "interfaces/neutral/neu_fields.h"

namespace Legacy {
namespace {

constexpr int32_t L4X_SET = 1;
constexpr int32_t L4X_VIEW_BYTES = 1304;
constexpr int32_t L4X_VIEW_LAYERS = 21;  // the 4.x type of a view's layer list
constexpr int32_t L4X_EQUATION_TERMS44 = 12;

bool L4xFive() { return Neu_WriteFrom(4.5); }

void L4xCurve(int32_t id, const uint8_t* r)
{
    // Only 4.5 curves have B-spline data (type 36); a 4.4 curve has thirty point slots.
    static uint8_t b[LNEU_RECORD_MAX];
    const bool hasBspline = L4xFive() && Lneu_Read(36, L4X_SET, id, b);
    Lneu_WriteLayout(471001, r, id);
    if (L4xFive()) Neu_WriteBool(hasBspline ? 1 : 0);
    Neu_EndLine();
    Lneu_WriteLayout(471002, r, id);
    if (!hasBspline) return;
    Lneu_WriteLayout(571003, b, id);
    Lneu_WriteBsplineKnots(id, b, 36);
}

void L4xEquation(int32_t id, const uint8_t* e)
{
    Lneu_WriteLayout(406005, e, id);
    if (!L4xFive()) {
        // A 4.4 equation always writes its twelve terms, empty ones as zeros.
        Neu_WriteCount(L4X_EQUATION_TERMS44);
        Neu_EndLine();
        for (int32_t s = 0; s < L4X_EQUATION_TERMS44; ++s) {
            Neu_WriteInt(Lneu_I32(e, 96 + 4 * s));
            Neu_WriteChar(static_cast<char>(e[144 + s]));
            Neu_WriteReal(Lneu_F64(e, 8 * s));
            Neu_EndLine();
        }
        return;
    }
    Lneu_WriteEquationTerms(e);
}

void L4xConstraintSet(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(406, r, id);
    Lneu_Walk(17, id, 1, [](int32_t nid, const uint8_t* c) { Lneu_WriteLayout(406002, c, nid); });
    Lneu_WriteLayout(406004, r, id);
    Lneu_Walk(18, id, 1, L4xEquation);
    for (int32_t i = 0; i < 3; ++i) Neu_WriteInt(-1);
    Neu_EndLine();
}

void L4xLoadSet(int32_t id, const uint8_t* r)
{
    Lneu_WriteLayout(407, r, id);
    Lneu_Walk(13, id, 1, [](int32_t lid, const uint8_t* l) { Lneu_WriteLayout(407002, l, lid); });
    Lneu_WriteLayout(407004, r, id);
    for (int32_t type = 14; type <= 15; ++type) {
        Lneu_Walk(type, id, 1, [](int32_t tid, const uint8_t* t) { Lneu_WriteLayout(407006, t, tid); });
        for (int32_t i = 0; i < 3; ++i) Neu_WriteInt(-1);
        Neu_WriteReal(0.0);
        Neu_WriteReal(0.0);
        Neu_WriteInt(-1);
        Neu_EndLine();
    }
}

// The main program's view writer reads a view's layers from the current layer-list type; in a
// 4.x file those lists are type 21, so during the view block the lists' store reads that type.
int32_t L4xListType(int32_t type) { return type == DBT_VIEW_LAYER_LIST ? L4X_VIEW_LAYERS : type; }
bool L4xListRead(int32_t type, int32_t set, int32_t id, void* buf, int32_t len)
{
    return Db_AccessOldRecord(DB_OP_READ, L4xListType(type), 0, set, &id, buf, len);
}
bool L4xListWrite(int32_t, int32_t, int32_t, const void*, int32_t) { return false; }
bool L4xListRemove(int32_t, int32_t, int32_t) { return false; }
int32_t L4xListNext(int32_t free, int32_t type, int32_t mode, int32_t set, int32_t id, int32_t step)
{
    return Db_NextId(free, L4xListType(type), mode, set, id, step);
}
bool L4xListDeleteSet(int32_t, int32_t) { return false; }
const ListStore g_l4xViewLists = {L4xListRead, L4xListWrite, L4xListRemove, L4xListNext, L4xListDeleteSet};

void L4xViews()
{
    Lneu_StartBlock(409);
    Lists_SetStore(&g_l4xViewLists);
    const int32_t n = Lneu_Walk(20, L4X_SET, 1, [](int32_t id, const uint8_t* r) {
        ViewRecord view{};
        std::memcpy(&view, r, L4X_VIEW_BYTES);
        Neu_WriteViewRecord(id, &view, id);
    });
    Lists_UseOldModel(true);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, 22);
}

void L4xActiveIds()
{
    const uint8_t* h = Db_Header();
    Lneu_StartBlock(412);
    for (int32_t type : {16, 12, 22, 29}) Neu_WriteInt(Lneu_I32(h, Db_CurrentVersion()->offActive + 4 * type));
    Neu_EndLine();
    Lneu_EndBlock();
}

template <typename Fn> void L4xBlock(int32_t block, int32_t type, int32_t reportType, Fn write)
{
    Lneu_StartBlock(block);
    const int32_t n = Lneu_Walk(type, L4X_SET, 1, write);
    Lneu_EndBlock();
    Neu_ReportTranslated(n, reportType);
}

}  // namespace

void Neu_WriteBlocks4x()
{
    Neu_WriteHeader60();
    Neu_WriteCoordSystems60();
    Lneu_WriteTableBlock(475, 19, 1, 21);
    Lneu_WriteTableBlock(410, 25, 1, 27);
    Lneu_WriteTableBlock(413, 31, 1, 33);
    Lneu_WriteTableBlock(470, 3, 1, 3);
    L4xBlock(471, 4, 4, L4xCurve);
    Lneu_WriteTableBlock(472, 5, 1, 5);
    Lneu_WriteTableBlock(473, 6, 1, 6);
    Lneu_WriteTableBlock(474, 30, 1, 32);
    Neu_WriteMaterials401(32);
    Neu_WriteProperties60();
    Neu_WriteNodes60();
    Neu_WriteElements60();
    L4xBlock(406, 16, 17, L4xConstraintSet);
    L4xBlock(407, 12, 12, L4xLoadSet);
    Neu_WriteGroups60();
    L4xViews();
    Lneu_WriteTableBlock(411, 29, 1, 31);
    Neu_WriteFunctions60();
    L4xActiveIds();
    Lneu_WriteTableBlock(450, 26, 1, 28);
    Neu_WriteOutputVectors60();
}

}  // namespace Legacy
