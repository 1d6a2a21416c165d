// Coordinate-system cards of the bulk-data reader: CORD1R/C/S (three grids) and CORD2R/C/S (three
// points in a reference system) are kept as read in pass 1 and resolved after it, together with the
// grids placed in them; deck systems 1 and 2 are moved off the built-in IDs.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/fields.h"
#include "core/util/line_reader.h"
#include "core/util/vec_math.h"
#include "interfaces/nastran/nas_read_internal.h"

namespace {

bool WriteNasCsys(int32_t id, const BulkPendingCsys& p)
{
    BulkReaderState* s = Bulk_State();
    if (Bulk_CardSkipped()) return false;  // the read goes on with the next card
    CsysRecord rec;
    Ent_InitRecord(DBT_CSYS, &rec);
    rec.kind = p.kind;
    rec.refCsys = p.grid[0] != 0 ? 0 : p.refCsys;
    int32_t key = id;
    const bool ok = Db_Write(key, &rec);
    s->continueRead = ok ? 1 : 0;
    if (!ok) return false;
    ++s->nCsys;
    // A second card with the same ID replaces the first.
    auto& list = s->pendingCsys;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const BulkPendingCsys& c) { return c.id == id; }),
               list.end());
    BulkPendingCsys q = p;
    q.id = id;
    list.push_back(q);
    return true;
}

constexpr double POINTS_APART = 1e-15;  // squared distance below which two points are one

bool AllowedId(int32_t id) { return id > 2 || ((id == 1 || id == 2) && Bulk_ClaimReservedCsys(id)); }

uint8_t CsysKindOf(const char* name, char form)
{
    char s[3] = {form, 'S', '\0'};
    if (std::strstr(name, s)) return CSYS_SPH;
    s[1] = 'C';
    if (std::strstr(name, s)) return CSYS_CYL;
    return CSYS_RECT;
}

// Moves the deck's system from (1 or 2) to the first free ID from 3 on; the new ID, 0 on failure.
int32_t MoveDeckSystem(int32_t from)
{
    CsysRecord rec;
    int32_t key = from;
    if (!Db_Read(key, &rec)) return 0;
    int32_t to = Db_NextId(1, DBT_CSYS, DB_SEEK_AT_OR_AFTER, SET_MAIN, 3, 1);
    if (Id_IsNone(to)) return 0;
    key = to;
    if (!Db_Write(key, &rec)) return 0;
    key = from;
    Db_Delete(DBT_CSYS, key);
    for (BulkPendingCsys& c : Bulk_State()->pendingCsys)
        if (c.id == from) c.id = to;
    Msg_Print(MSGF_WARNING, BULK_MSG_RENUMBERING, Shell_EntityTypeName(DBT_CSYS), 1L * from, 1L * to);
    return to;
}

int32_t Follow(int32_t id, int32_t c1, int32_t c2) { return id == 1 ? c1 : id == 2 ? c2 : id; }

bool IsPendingCsys(int32_t id)
{
    for (const BulkPendingCsys& c : Bulk_State()->pendingCsys)
        if (c.id == id) return true;
    return false;
}

// The origin and angles of a system on three global points: origin at the first, Z towards the
// second, X in the plane of the third. False, the record untouched, when they lie on one line.
bool PlaceOnPoints(const double pa[3], const double pb[3], const double pc[3], CsysRecord* rec)
{
    if (Vec_Collinear(pa, pb, pc)) return false;
    double z[3], w[3], y[3], x[3];
    for (int i = 0; i < 3; ++i) {
        z[i] = pb[i] - pa[i];
        w[i] = pc[i] - pa[i];
    }
    Vec_Cross(z, w, &y[0], &y[1], &y[2]);
    Vec_Cross(y, z, &x[0], &x[1], &x[2]);
    double rows[3][3];
    for (int i = 0; i < 3; ++i) {
        rows[0][i] = pa[i];
        rows[1][i] = pa[i] + x[i];
        rows[2][i] = pa[i] + y[i];
    }
    Vec_PointsToAxes(rows);
    for (int i = 0; i < 3; ++i) rec->origin[i] = pa[i];
    Vec_AnglesFromRotation(rows, &rec->angles[0], &rec->angles[1], &rec->angles[2]);
    return true;
}

// Places the system from its three global points; false after 10069 when they are collinear or the
// write fails.
bool FinishCsys(BulkPendingCsys& c)
{
    CsysRecord rec;
    int32_t key = c.id;
    if (Vec_Collinear(c.pa, c.pb, c.pc)) {
        Msg_Print(MSGF_ERROR, BULK_MSG_INVALID_DEFINITION, Shell_EntityTypeName(DBT_CSYS), 1L * c.id);
        return false;
    }
    if (!Db_Read(key, &rec) || !PlaceOnPoints(c.pa, c.pb, c.pc, &rec)) return false;
    rec.kind = c.kind;
    rec.refCsys = c.refCsys;
    return Db_Write(key, &rec);
}

}  // namespace

namespace {

// Whether the current CORD card is one of the built-in systems the deck writer wrote.
bool MarksBuiltInSystem()
{
    // The deck writer labels the built-in systems it writes with the caption's first letters and "C",
    // of which its labels keep five characters right after the mark: those five are the marker.
    char marker[8];
    const char* caption = Shell_Caption();
    int32_t n = 0;
    for (; caption && caption[n] && n < 5; ++n)
        marker[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[n])));
    marker[n++] = 'C';
    marker[n < 5 ? n : 5] = '\0';
    const char* label = Bulk_Field(10);
    return (label[0] == '+' || label[0] == '*') && std::strncmp(label + 1, marker, std::strlen(marker)) == 0;
}

void SetBit(std::vector<bool>* bits, int32_t id, bool on)
{
    const size_t at = static_cast<size_t>(id);
    if (at >= bits->size()) bits->resize(at < bits->size() * 2 ? bits->size() * 2 : at + 1);
    (*bits)[at] = on;
}

bool Bit(const std::vector<bool>& bits, int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < bits.size() && bits[static_cast<size_t>(id)];
}

bool Coincide(const double a[3], const double b[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < POINTS_APART;
}

// Names a system whose three points cannot place it, and why.
void ReportDegenerate(int32_t id, const BulkCordNote& n, const double p[3][3])
{
    const char kindLetter = n.kind == CSYS_CYL ? 'C' : n.kind == CSYS_SPH ? 'S' : 'R';
    const bool grids = n.grid[0] != 0;
    static const char* const POINT_NAMES[3] = {"A", "B", "C"};
    char what[3][16];
    for (int32_t i = 0; i < 3; ++i) {
        if (grids) std::snprintf(what[i], sizeof what[i], "%ld", 1L * n.grid[i]);
        else std::snprintf(what[i], sizeof what[i], "%s", POINT_NAMES[i]);
    }
    const char* noun = grids ? "grids" : "points";
    char reason[160];
    int32_t a = -1, b = -1;
    for (int32_t i = 0; i < 3 && a < 0; ++i)
        for (int32_t j = i + 1; j < 3 && a < 0; ++j)
            if ((grids && n.grid[i] == n.grid[j]) || Coincide(p[i], p[j])) {
                a = i;
                b = j;
            }
    if (a >= 0 && grids && n.grid[a] == n.grid[b])
        std::snprintf(reason, sizeof reason, "it names grid %s twice", what[a]);
    else if (a >= 0)
        std::snprintf(reason, sizeof reason, "its %s %s and %s stand at one place%s", noun, what[a], what[b],
                      !grids && a == 0 && b == 1 ? " (its Z axis has no length)" : "");
    else
        std::snprintf(reason, sizeof reason, "its %s %s, %s and %s lie on one line", noun, what[0], what[1], what[2]);
    char line[240];
    std::snprintf(line, sizeof line, "Coordinate System %ld (CORD%c%c) cannot be placed: %s", 1L * id, grids ? '1' : '2',
                  kindLetter, reason);
    Msg_Print(MSGF_ERROR, BULK_MSG_INVALID_DEFINITION, Shell_EntityTypeName(DBT_CSYS), 1L * id);
    Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line);
}

// Places the deck's systems as Bulk_ResolveCsys will, without writing: the three points of each in
// global coordinates (a CORD1 form's grids as their cards give them, in systems placed before it;
// a grid the deck does not give as the model holds it) must place it. False, each system that
// cannot be placed named with its grids or points. Systems that wait on one that is missing or
// in a ring are left to the checks that name those.
bool PlaceDeckSystems(const BulkCsysCheck& k, const std::function<int32_t(int32_t)>& gridCp)
{
    std::map<int32_t, const BulkGridAt*> gridAt;  // the grids the three-grid forms name: the last card
    for (const auto& [id, n] : k.cords)
        if (n.grid[0] != 0)
            for (int32_t g : n.grid) gridAt[g] = nullptr;
    if (!gridAt.empty())
        for (const BulkGridAt& g : k.gridAt) {
            const auto it = gridAt.find(g.id);
            if (it != gridAt.end()) it->second = &g;
        }
    std::map<int32_t, CsysRecord> placed;
    enum { AT_GLOBAL, AT_WAITS, AT_UNKNOWN };
    // A point given in system cs to global coordinates.
    const auto toGlobal = [&](int32_t cs, double p[3]) {
        const auto it = placed.find(cs);
        if (it != placed.end()) {
            CsysRecord kindOnly;
            Csys_CurvilinearToRect(it->second.kind, &kindOnly, &p[0], &p[1], &p[2]);
            Csys_LocalToGlobal(CSYS_FIRST_USER, &it->second, &p[0], &p[1], &p[2]);
            return AT_GLOBAL;
        }
        if (k.cords.count(cs) != 0) return AT_WAITS;
        if (Csys_Type(cs) < 0) return AT_UNKNOWN;
        Csys_PointToGlobal(cs, &p[0], &p[1], &p[2]);
        return AT_GLOBAL;
    };
    std::set<int32_t> left;
    for (const auto& [id, n] : k.cords) left.insert(id);
    bool ok = true, progress = true;
    while (progress) {
        progress = false;
        for (auto it = left.begin(); it != left.end();) {
            const int32_t id = *it;
            const BulkCordNote& n = k.cords.at(id);
            double p[3][3];
            int32_t at = AT_GLOBAL;
            for (int32_t i = 0; i < 3 && at == AT_GLOBAL; ++i) {
                if (n.grid[0] == 0) {
                    const double* given = i == 0 ? n.pa : i == 1 ? n.pb : n.pc;
                    std::copy(given, given + 3, p[i]);
                    at = toGlobal(n.refCsys, p[i]);
                    continue;
                }
                const auto g = gridAt.find(n.grid[i]);
                if (g != gridAt.end() && g->second != nullptr) {
                    std::copy(g->second->x, g->second->x + 3, p[i]);
                    at = toGlobal(gridCp(n.grid[i]), p[i]);
                    continue;
                }
                NodeRecord node;
                int32_t key = n.grid[i];
                if (n.grid[i] <= 0 || !Db_Read(key, &node)) {
                    at = AT_UNKNOWN;
                    continue;
                }
                p[i][0] = node.x;
                p[i][1] = node.y;
                p[i][2] = node.z;
            }
            if (at == AT_WAITS) {
                ++it;
                continue;
            }
            if (at == AT_GLOBAL) {
                CsysRecord rec{};
                rec.kind = n.kind;
                if (PlaceOnPoints(p[0], p[1], p[2], &rec)) {
                    placed[id] = rec;
                } else {
                    ReportDegenerate(id, n, p);
                    ok = false;
                }
            }
            it = left.erase(it);
            progress = true;
        }
    }
    return ok;
}

}  // namespace

bool Bulk_ClaimReservedCsys(int32_t id)
{
    BulkReaderState* s = Bulk_State();
    if (MarksBuiltInSystem()) {
        Msg_Print(MSGF_WARNING, BULK_MSG_RESERVED_CSYS, 1L * id);
        return false;
    }
    if (id == 1) {
        s->deckCsys1 = -1;
        return true;
    }
    if (id == 2) {
        s->deckCsys2 = -1;
        return true;
    }
    return false;
}

void Bulk_ReadCordCard()
{
    BulkReaderState* s = Bulk_State();
    char name[FLD_FIELD_CHARS];
    std::strncpy(name, Bulk_Field(1), sizeof name - 1);
    name[sizeof name - 1] = '\0';
    int32_t id = 0;
    Bulk_FieldInt(2, 0, &id);
    if (id <= 0) {
        Bulk_NoteNotKept((std::string(name) + " card(s) not read: no system ID above 0").c_str());
        if (std::strchr(name, '2') != nullptr) Bulk_ReadContinuation(s->line);  // its point C, with it
        return;
    }
    BulkPendingCsys p{};
    if (std::strchr(name, '2') == nullptr) {
        p.kind = CsysKindOf(name, '1');
        int32_t id2 = 0;
        Bulk_FieldId(6, 0, &id2);
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t sysId = k == 0 ? id : id2;
            if (sysId <= 0) continue;
            for (int32_t g = 0; g < 3; ++g) {
                p.grid[g] = 0;
                Bulk_FieldId(3 + 4 * k + g, 0, &p.grid[g]);
            }
            // A system with no first grid could never be told from a CORD2 form: it is invalid.
            if (p.grid[0] == 0) p.grid[0] = -1;
            if (AllowedId(sysId) && !WriteNasCsys(sysId, p)) return;
        }
        return;
    }
    // The built-in systems the deck writer wrote are named and passed over, continuation and all.
    if ((id == 1 || id == 2) && MarksBuiltInSystem()) {
        AllowedId(id);
        Bulk_ReadContinuation(s->line);
        return;
    }
    p.kind = CsysKindOf(name, '2');
    Bulk_FieldId(3, 0, &p.refCsys);
    for (int32_t i = 0; i < 3; ++i) {
        p.pa[i] = Bulk_FieldReal(4 + i, 0.0);
        p.pb[i] = Bulk_FieldReal(7 + i, 0.0);
    }
    // Without its continuation the card has no point C and gives no system (the deck's own 1 or 2
    // is not claimed either: what names it names a missing system).
    if (!Bulk_ReadContinuation(s->line)) {
        Bulk_NoteNotKept((std::string(name) + " card(s) not read: no continuation line giving point C").c_str());
        return;
    }
    if (id == 1) s->deckCsys1 = -1;
    if (id == 2) s->deckCsys2 = -1;
    for (int32_t i = 0; i < 3; ++i) p.pc[i] = Bulk_FieldReal(2 + i, 0.0);
    WriteNasCsys(id, p);
}

bool Bulk_ResolveCsys(int32_t* deckCsys1, int32_t* deckCsys2, uint8_t* continueRead)
{
    BulkReaderState* s = Bulk_State();
    const bool moved = *deckCsys1 == -1 || *deckCsys2 == -1;
    for (int32_t which = 1; which <= 2; ++which) {
        int32_t* slot = which == 1 ? deckCsys1 : deckCsys2;
        if (*slot != -1) continue;
        const int32_t to = MoveDeckSystem(which);
        if (to == 0) {
            *continueRead = 0;
            return false;
        }
        *slot = to;
    }
    std::vector<int32_t>& nodes = s->pendingNodes;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    const int32_t c1 = *deckCsys1, c2 = *deckCsys2;
    if (moved) {
        for (BulkPendingCsys& c : s->pendingCsys)
            if (c.grid[0] == 0) c.refCsys = Follow(c.refCsys, c1, c2);
        for (int32_t id : nodes) {
            NodeRecord node;
            if (!Db_Read(id, &node)) continue;
            if (node.defCsys != 1 && node.defCsys != 2 && node.outCsys != 1 && node.outCsys != 2) continue;
            node.defCsys = Follow(node.defCsys, c1, c2);
            node.outCsys = Follow(node.outCsys, c1, c2);
            int32_t key = id;
            if (!Db_Write(key, &node)) {
                *continueRead = 0;
                return false;
            }
        }
        for (int32_t id : s->pendingPropertyCsys) {
            PropertyRecord p;
            int32_t key = id;
            if (!Db_Read(key, &p) || (p.csys != 1 && p.csys != 2)) continue;
            p.csys = Follow(p.csys, c1, c2);
            if (!Db_Write(key, &p)) {
                *continueRead = 0;
                return false;
            }
        }
    }
    std::sort(s->pendingCsys.begin(), s->pendingCsys.end(),
              [](const BulkPendingCsys& a, const BulkPendingCsys& b) { return a.id < b.id; });
    std::vector<int32_t> pendingNodes;
    std::vector<int32_t>* todo = &nodes;
    // Each sweep resolves what no longer waits for anything; a sweep that resolves nothing ends them,
    // so definitions that depend on themselves cannot hold the read.
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 0; i < s->pendingCsys.size();) {
            BulkPendingCsys& c = s->pendingCsys[i];
            if (c.grid[0] != 0) {
                NodeRecord g[3];
                bool waits = false;
                for (int32_t k = 0; k < 3; ++k) {
                    if (!Db_Read(c.grid[k], &g[k])) {
                        Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_NODE), 1L * c.grid[k]);
                        return false;
                    }
                    waits = waits || std::binary_search(todo->begin(), todo->end(), c.grid[k]);
                }
                if (waits) {
                    ++i;
                    continue;
                }
                for (int32_t k = 0; k < 3; ++k) {
                    double* p = k == 0 ? c.pa : k == 1 ? c.pb : c.pc;
                    p[0] = g[k].x;
                    p[1] = g[k].y;
                    p[2] = g[k].z;
                }
                c.grid[0] = c.grid[1] = c.grid[2] = 0;
                c.refCsys = 0;
            }
            if (c.refCsys > 2) {
                if (!Db_RecordExists(DBT_CSYS, SET_MAIN, c.refCsys)) {
                    Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_CSYS), 1L * c.refCsys);
                    return false;
                }
                if (IsPendingCsys(c.refCsys) && c.refCsys != c.id) {
                    ++i;
                    continue;
                }
                if (c.refCsys == c.id) {
                    ++i;
                    continue;
                }
            }
            Csys_PointToGlobal(c.refCsys, &c.pa[0], &c.pa[1], &c.pa[2]);
            Csys_PointToGlobal(c.refCsys, &c.pb[0], &c.pb[1], &c.pb[2]);
            Csys_PointToGlobal(c.refCsys, &c.pc[0], &c.pc[1], &c.pc[2]);
            if (!FinishCsys(c)) {
                *continueRead = 0;
                return false;
            }
            s->pendingCsys.erase(s->pendingCsys.begin() + static_cast<std::ptrdiff_t>(i));
            progress = true;
        }
        pendingNodes.clear();
        for (int32_t id : *todo) {
            NodeRecord node;
            if (!Db_Read(id, &node)) continue;
            const int32_t cp = node.defCsys;
            if (cp > 2 || cp < 0) {
                if (cp < 0 || !Db_RecordExists(DBT_CSYS, SET_MAIN, cp)) {
                    Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_CSYS), 1L * cp);
                    return false;
                }
                if (IsPendingCsys(cp)) {
                    pendingNodes.push_back(id);
                    continue;
                }
            }
            progress = true;
            if (cp == 0) continue;  // already global
            Csys_PointToGlobal(cp, &node.x, &node.y, &node.z);
            int32_t key = id;
            if (!Db_Write(key, &node)) {
                *continueRead = 0;
                return false;
            }
        }
        todo->swap(pendingNodes);
    }
    if (s->pendingCsys.empty()) return true;
    // What is left depends on itself: each such system is named.
    for (const BulkPendingCsys& c : s->pendingCsys)
        Msg_Print(MSGF_ERROR, BULK_MSG_INVALID_DEFINITION, Shell_EntityTypeName(DBT_CSYS), 1L * c.id);
    return false;
}

void Bulk_NoteGridCsys()
{
    BulkCsysCheck& k = Bulk_State()->csysCheck;
    int32_t id = -1;
    Bulk_FieldInt(2, -1, &id);
    if (id < 0 || id > ID_MAX) return;
    SetBit(&k.gridSeen, id, true);
    const bool blank = Bulk_Field(3)[0] == '\0';
    SetBit(&k.gridBlankCp, id, blank);
    int32_t cp = 0;
    if (!blank) Bulk_FieldInt(3, 0, &cp);
    if (cp != 0) k.gridCp.push_back({id, cp});
    const int32_t badBefore = Bulk_State()->badFieldsSeen;
    const double x = Bulk_FieldReal(4, 0.0), y = Bulk_FieldReal(5, 0.0), z = Bulk_FieldReal(6, 0.0);
    k.gridAt.push_back({id, {x, y, z}, Txt_LineStart(), Bulk_State()->badFieldsSeen != badBefore});
}

void Bulk_NoteCordCard()
{
    BulkReaderState* s = Bulk_State();
    const std::string name = Bulk_Field(1);
    int32_t id = 0;
    Bulk_FieldInt(2, 0, &id);
    if (id <= 0) return;
    const bool marked = MarksBuiltInSystem();
    auto allowed = [marked](int32_t sysId) { return sysId > 2 || ((sysId == 1 || sysId == 2) && !marked); };
    BulkCordNote n{};
    if (name.find('2') == std::string::npos) {
        n.kind = CsysKindOf(name.c_str(), '1');
        int32_t id2 = 0;
        Bulk_FieldInt(6, 0, &id2);
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t sysId = k == 0 ? id : id2;
            if (sysId == 1 || sysId == 2) s->cordGiven[sysId] = 1;
            if (sysId <= 0 || !allowed(sysId)) continue;
            for (int32_t g = 0; g < 3; ++g) {
                n.grid[g] = 0;
                Bulk_FieldInt(3 + 4 * k + g, 0, &n.grid[g]);
            }
            if (n.grid[0] == 0) n.grid[0] = -1;
            s->csysCheck.cords[sysId] = n;
        }
        return;
    }
    if (!allowed(id)) {
        if (id == 1 || id == 2) s->cordGiven[id] = 1;  // the built-in system, written by the deck writer
        return;
    }
    n.kind = CsysKindOf(name.c_str(), '2');
    Bulk_FieldInt(3, 0, &n.refCsys);
    for (int32_t i = 0; i < 3; ++i) {
        n.pa[i] = Bulk_FieldReal(4 + i, 0.0);
        n.pb[i] = Bulk_FieldReal(7 + i, 0.0);
    }
    // Without its continuation the card is not read in pass 1 either: it gives no system.
    if (!Bulk_ReadContinuation(s->line)) {
        ++s->csysCheck.cutCords[name];
        return;
    }
    for (int32_t i = 0; i < 3; ++i) n.pc[i] = Bulk_FieldReal(2 + i, 0.0);
    if (id == 1 || id == 2) s->cordGiven[id] = 1;
    s->csysCheck.cords[id] = n;
}

bool Bulk_CheckCsysDefinitions()
{
    BulkReaderState* s = Bulk_State();
    BulkCsysCheck& k = s->csysCheck;
    std::sort(k.gridCp.begin(), k.gridCp.end());
    const auto inDeck = [&k](int32_t id) { return k.cords.count(id) != 0; };
    // A system a card names: the basic one, the deck's own (1 and 2 only so, which are moved or
    // are the built-in ones the deck writer wrote), else the model's.
    const auto exists = [&](int32_t id) {
        if (id == 0) return true;
        if (id == 1 || id == 2) return !Bulk_LacksDeckCsys(id);
        return id > 0 && (inDeck(id) || Db_RecordExists(DBT_CSYS, SET_MAIN, id));
    };
    // The system a grid of the deck is placed in; 0 for a grid the deck does not give.
    const auto gridCp = [&](int32_t g) -> int32_t {
        if (!Bit(k.gridSeen, g)) return 0;
        if (Bit(k.gridBlankCp, g)) return s->grdsetGiven ? s->grdsetCp : 0;
        const auto it = std::lower_bound(k.gridCp.begin(), k.gridCp.end(), std::make_pair(g, INT32_MIN));
        return it != k.gridCp.end() && it->first == g ? it->second : 0;
    };
    bool ok = true;
    const auto missingCsys = [&ok](int32_t id) {
        Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_CSYS), 1L * id);
        ok = false;
    };
    std::set<int32_t> cps;
    for (const auto& [g, cp] : k.gridCp) cps.insert(cp);
    if (s->grdsetGiven && s->grdsetCp != 0) {
        for (size_t g = 0; g < k.gridBlankCp.size(); ++g)
            if (k.gridBlankCp[g] && k.gridSeen[g]) {
                cps.insert(s->grdsetCp);
                break;
            }
    }
    for (int32_t cp : cps)
        if (!exists(cp)) missingCsys(cp);
    // What each deck system waits for: the deck systems it is defined in.
    std::map<int32_t, std::vector<int32_t>> waits;
    for (const auto& [id, n] : k.cords) {
        std::vector<int32_t>& w = waits[id];
        if (n.grid[0] == 0) {
            if (n.refCsys > 0 && !exists(n.refCsys)) missingCsys(n.refCsys);
            if (inDeck(n.refCsys)) w.push_back(n.refCsys);
            continue;
        }
        for (int32_t g : n.grid) {
            if (g <= 0 || (!Bit(k.gridSeen, g) && !Db_RecordExists(DBT_NODE, SET_MAIN, g))) {
                Msg_Print(MSGF_ERROR, MSG_DOES_NOT_EXIST, Shell_EntityTypeName(DBT_NODE), 1L * g);
                ok = false;
                continue;
            }
            const int32_t cp = gridCp(g);
            if (inDeck(cp)) w.push_back(cp);
        }
    }
    // A ring of systems each defined in the next never resolves: each system on one is named.
    std::map<int32_t, int32_t> state;  // 1 on the walk, 2 done
    std::set<int32_t> inRing;
    for (const auto& [start, unused] : waits) {
        if (state[start] != 0) continue;
        std::vector<std::pair<int32_t, size_t>> walk{{start, 0}};
        state[start] = 1;
        while (!walk.empty()) {
            auto& [id, next] = walk.back();
            const std::vector<int32_t>& w = waits[id];
            if (next == w.size()) {
                state[id] = 2;
                walk.pop_back();
                continue;
            }
            const int32_t to = w[next++];
            if (state[to] == 1) {
                for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
                    inRing.insert(it->first);
                    if (it->first == to) break;
                }
            } else if (state[to] == 0) {
                state[to] = 1;
                walk.push_back({to, 0});
            }
        }
    }
    for (int32_t id : inRing) {
        Msg_Print(MSGF_ERROR, BULK_MSG_INVALID_DEFINITION, Shell_EntityTypeName(DBT_CSYS), 1L * id);
        ok = false;
    }
    if (!PlaceDeckSystems(k, gridCp)) ok = false;
    // A refused deck never reaches pass 1, which names the systems cut before their point C: a
    // system the refusal calls missing may be one of them.
    if (!ok) {
        for (const auto& [name, count] : k.cutCords) {
            char line[120];
            std::snprintf(line, sizeof line, "%ld %s card(s) not read: no continuation line giving point C",
                          1L * count, name.c_str());
            Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line);
        }
    }
    // The grids' positions stay for pass 1, whose GRID cards take them over; the rest is done with.
    std::deque<BulkGridAt> positions = std::move(k.gridAt);
    k = BulkCsysCheck{};
    k.gridAt = std::move(positions);
    return ok;
}

bool Bulk_LacksDeckCsys(int32_t id) { return (id == 1 || id == 2) && !Bulk_State()->cordGiven[id]; }

void Bulk_NoteNamesLacked(int32_t id, int32_t ownerType, int32_t set, int32_t ownerId)
{
    Bulk_State()->namesLacked.push_back({DBT_CSYS, id, ownerType, set, ownerId});
}
