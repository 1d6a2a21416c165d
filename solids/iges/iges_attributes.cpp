// IGES attribute entities, read before any geometry: colour definitions (palette indices), level
// properties (layers) and transformation matrices, which become coordinate systems of the model,
// parents before the matrices placed in them.
#include <climits>
#include <map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "solids/iges/iges_state.h"

namespace {
// Matrices whose parent chain loops back on itself are read untransformed.
constexpr int32_t MSG_MATRIX_LOOP = 27600;
}  // namespace

bool Iges_ReadColorDefinition()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0;
    double cc[3];
    if (!Iges_ReadInt(&type, 0)) return false;
    for (double& c : cc)
        if (!Iges_ReadReal(&c, 0)) return false;
    int32_t rgb[3];
    for (int k = 0; k < 3; k++) {
        const double v = cc[k] / 25.0;
        // Percentages outside 0..100 are held to the cube.
        rgb[k] = v != v ? 0 : Vec_RoundToShort(v < 0 ? 0 : v > 4 ? 4 : v);
    }
    s.counts.n[IGES_CNT_COLORS]++;
    s.colorIndex[s.cur.de] = uint16_t(rgb[0] + 5 * rgb[1] + 25 * rgb[2]);
    return true;
}

bool Iges_ReadLevelProperty()
{
    IgesReaderState& s = *g_iges;
    int32_t type = 0, n = 0, first = 0;
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&n, 0)) return false;
    if (n > 0 && !Iges_ReadInt(&first, 0)) return false;
    s.counts.n[IGES_CNT_LAYERS]++;
    s.levelOf[s.cur.de] = first;
    return true;
}

bool Iges_ReadTransformMatrix()
{
    IgesReaderState& s = *g_iges;
    if (s.cur.form != 0 && s.cur.form != 1) return true;
    // Form 1 reflects (a left-handed system, as some writers use for arcs running clockwise): its
    // points are mapped through the matrix itself, which no coordinate system can stand for.
    s.matrixParent[s.cur.de] = s.cur.matrix;
    int32_t type = 0;
    double m[3][4];
    if (!Iges_ReadInt(&type, 0)) return false;
    // Twelve values, none of which a record may leave out (a cut matrix is no identity).
    for (auto& row : m)
        for (double& v : row)
            if (Iges_AtRecordEnd() || !Iges_ReadReal(&v, 0)) return false;
    if (!Iges_RecordEnds()) return false;
    // The axes of the system are the columns of R.
    double rot[3][3];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) rot[r][c] = m[c][r];
    IgesMatrix mx{};
    Vec_AnglesFromRotation(rot, &mx.angles[0], &mx.angles[1], &mx.angles[2]);
    for (int k = 0; k < 3; k++) mx.origin[k] = m[k][3];
    s.counts.n[IGES_CNT_MATRICES]++;
    s.matrices[s.cur.paramPtr] = mx;
    s.rawMatrices[s.cur.de] = {m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1],
                               m[1][2], m[1][3], m[2][0], m[2][1], m[2][2], m[2][3]};
    return true;
}

bool Iges_MatricesToCsys()
{
    IgesReaderState& s = *g_iges;
    bool changed = true;
    while (changed && !s.matrices.empty()) {
        changed = false;
        for (auto it = s.matrices.begin(); it != s.matrices.end();) {
            auto d = s.directory.find(it->first);
            if (d == s.directory.end()) {
                ++it;
                continue;
            }
            const IgesDirectoryEntry& e = d->second;
            int32_t parent = 0;
            if (e.matrix != 0) {
                auto p = s.matrixCsys.find(e.matrix);
                if (p == s.matrixCsys.end()) {
                    ++it;
                    continue;
                }
                parent = p->second;
            }
            changed = true;
            const int32_t id = Iges_NextFreeId(DBT_CSYS);
            if (!Id_IsValid(id)) return false;
            s.matrixCsys[e.de] = id;
            CsysRecord c;
            Ent_InitRecord(DBT_CSYS, &c);
            c.refCsys = parent;
            c.kind = CSYS_RECT;
            double o[3] = {it->second.origin[0], it->second.origin[1], it->second.origin[2]};
            double a[3] = {it->second.angles[0], it->second.angles[1], it->second.angles[2]};
            if (parent != 0) {
                Csys_PointToGlobal(parent, &o[0], &o[1], &o[2]);
                Csys_AnglesToGlobal(parent, a);
            }
            for (int k = 0; k < 3; k++) {
                c.origin[k] = o[k];
                c.angles[k] = a[k];
            }
            int32_t wid = id;
            if (!Db_Write(wid, &c)) return false;
            it = s.matrices.erase(it);
        }
    }
    // What is left points to a parent that never resolves; a parent chain that comes back to
    // itself is told, and those matrices transform nothing.
    std::map<int32_t, int32_t> parentOf;  // unresolved matrix DE -> its parent matrix DE
    for (const auto& [ptr, mx] : s.matrices) {
        auto d = s.directory.find(ptr);
        if (d != s.directory.end()) parentOf[d->second.de] = d->second.matrix;
    }
    for (const auto& [de, first] : parentOf) {
        int32_t at = first;
        for (size_t steps = 0; at != 0 && at != de && steps <= parentOf.size(); steps++) {
            auto p = parentOf.find(at);
            at = p == parentOf.end() ? 0 : p->second;
        }
        if (at == de) Msg_Print(MSGF_WARNING, MSG_MATRIX_LOOP, long(de));
    }
    s.matrices.clear();
    return true;
}
