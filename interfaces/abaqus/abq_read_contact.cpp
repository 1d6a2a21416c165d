// *AMPLITUDE (a function of time), *SURFACE INTERACTION with *SURFACE BEHAVIOR and *FRICTION (a
// contact property) and *CONTACT PAIR (a contact element joining two contact segments under a
// contact property; a rigid-surface master puts the slave segment into the surface's group).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/property_record.h"
#include "core/util/fields.h"
#include "interfaces/abaqus/abq_read_internal.h"

namespace {

// Slots in a group record: listSet holds ID lists and ruleSet the rules made from them. Each list
// slot has a rule slot of the same kind, and RigidSurfaceContact fills them in pairs.
constexpr int32_t RULE_CONTACT_SEGMENTS = 84, RULE_PROPERTIES = 30;
constexpr int32_t LIST_CONTACT_SEGMENTS = 22, LIST_PROPERTIES = 10;

// The number after the equals sign of a parameter. The result starts at 0.0, which is also the
// default handed to the parser.
double ParamReal(const char* field)
{
    double v = 0.0;
    Fld_ParseReal(Abq_ParamValue(field), 0.0, &v);
    return v;
}

// An ID of 0 or less counts as a failure, like a refused write, and clears goOn. Callers for which
// a missing interaction name is harmless must therefore test id > 0 first.
bool WriteContactProperty(int32_t id, PropertyRecord* p)
{
    int32_t key = id;
    if (id > 0 && Db_Write(key, p)) return true;
    Abq_Reader()->goOn = 0;
    return false;
}

// Resets the record, ID and name together so that nothing of the previous interaction leaks into
// the next one. Without a NAME parameter the ID stays 0, and the caller reads the interaction but
// writes nothing.
void StartInteraction(PropertyRecord* p, int32_t* id, std::string* name)
{
    Ent_InitRecord(DBT_PROPERTY, p);
    p->propType = ELEM_CONTACT_PAIR;
    *id = 0;
    name->clear();
    for (int32_t i = 1; i < Abq_FieldCount(); ++i)
        if (Abq_ParamIs(Abq_Field(i), "NA")) {
            *name = Abq_ParamValue(Abq_Field(i));
            *id = Abq_FindName(ABQ_NAMES_INTERACTION, name->c_str());
        }
    // The title is cut to 25 characters, while the ID lookup above used the full name.
    std::snprintf(p->title, sizeof p->title, "%.25s", name->c_str());
}

// *FRICTION: its parameters and data line; 0 a keyword line is current (pending), -1 the end.
int32_t ReadFriction(PropertyRecord* p)
{
    // These flags decide how the data lines are read, so they are gathered first; the other
    // parameters go straight into the property. The parameters that set value[23] overwrite each
    // other, so with ELASTIC SLIP followed by LAGRANGE it ends as 2.0.
    bool aniso = false, decay = false, test = false, rough = false;
    for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
        const char* f = Abq_Field(i);
        if (Abq_ParamIs(f, "ELA")) {
            p->value[24] = ParamReal(f);
            p->value[23] = 1.0;
        } else if (Abq_ParamIs(f, "LAG")) {
            p->value[23] = 2.0;
        } else if (Abq_ParamIs(f, "ROU")) {
            p->value[23] = 3.0;
            rough = true;
        } else if (Abq_ParamIs(f, "SLIP")) {
            p->value[24] = ParamReal(f);
            p->value[23] = 4.0;
        } else if (Abq_ParamIs(f, "ANISO")) {
            aniso = true;
        } else if (Abq_ParamIs(f, "EXP")) {
            decay = true;
        } else if (Abq_ParamIs(f, "TAU")) {
            p->value[25] = ParamReal(f);
        } else if (Abq_ParamIs(f, "TEST")) {
            test = true;
        }
    }
    // Rough friction reads no data line here. Returning 1 lets the caller's loop fetch the next
    // line itself.
    if (rough) return 1;
    int32_t got = Abq_NextDataLine();
    if (got <= 0) return got;
    Abq_DataColumns({5, 5, 5});
    // With both flags each coefficient is on its own line: lines "0.3" and "0.1" give value[0] =
    // 0.3 and value[2] = 0.1. With decay alone, one line "0.3, 0.1, 2.0" fills value[0], value[2]
    // and value[3]. Decay is tested before anisotropy and wins if both are given.
    if (decay && test) {
        p->value[0] = Abq_FieldReal(0, 0.0);
        got = Abq_NextDataLine();
        if (got <= 0) return got;
        Abq_DataColumns({5, 5, 5});
        p->value[2] = Abq_FieldReal(0, 0.0);
    } else if (decay) {
        p->value[0] = Abq_FieldReal(0, 0.0);
        p->value[2] = Abq_FieldReal(1, 0.0);
        p->value[3] = Abq_FieldReal(2, 0.0);
    } else if (aniso) {
        p->value[0] = Abq_FieldReal(0, 0.0);
        p->value[1] = Abq_FieldReal(1, 0.0);
    } else {
        p->value[0] = Abq_FieldReal(0, 0.0);
    }
    return 1;
}

// The slave segment into the contact-segment and property lists of a rigid surface's group.
void RigidSurfaceContact(int32_t groupId, const char* master, const char* slave, int32_t slaveId)
{
    GroupRecord g;
    int32_t key = groupId;
    if (!Db_Read(key, &g)) return;
    // A set number is taken only where the slot is empty, so further slave segments for the same
    // rigid surface join the existing lists.
    if (g.listSet[LIST_CONTACT_SEGMENTS] <= 0) g.listSet[LIST_CONTACT_SEGMENTS] = Abq_FreeGroupSet(DBT_GROUP_LIST);
    if (g.listSet[LIST_PROPERTIES] <= 0) g.listSet[LIST_PROPERTIES] = Abq_FreeGroupSet(DBT_GROUP_LIST);
    if (g.ruleSet[RULE_CONTACT_SEGMENTS] <= 0) g.ruleSet[RULE_CONTACT_SEGMENTS] = Abq_FreeGroupSet(DBT_GROUP_RULE);
    if (g.ruleSet[RULE_PROPERTIES] <= 0) g.ruleSet[RULE_PROPERTIES] = Abq_FreeGroupSet(DBT_GROUP_RULE);
    IdList_Add(DBT_GROUP_LIST, g.listSet[LIST_CONTACT_SEGMENTS], slaveId);
    IdList_Add(DBT_GROUP_LIST, g.listSet[LIST_PROPERTIES], slaveId);
    // The rules are made after the additions, since they are derived from the lists and would
    // otherwise lack the new segment.
    Abq_ListToRules(DBT_GROUP_LIST, g.listSet[LIST_CONTACT_SEGMENTS], g.ruleSet[RULE_CONTACT_SEGMENTS]);
    Abq_ListToRules(DBT_GROUP_LIST, g.listSet[LIST_PROPERTIES], g.ruleSet[RULE_PROPERTIES]);
    // The group is written back because the set numbers assigned above exist only in the local
    // record until then.
    key = groupId;
    Db_Write(key, &g);
    Msg_Print(MSGF_WARNING, ABQ_MSG_RIGID_CONTACT, 1L * groupId, std::string(master).substr(0, 8).c_str(),
              std::string(slave).substr(0, 8).c_str(), 1L * slaveId);
}

}  // namespace

// Pass 0 only registers names, so that IDs exist before the records are built; the other pass
// writes each function and its points. On return at a different keyword, that line is left for the
// caller to handle.
bool Abq_ReadAmplitude(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "NA")) Abq_RegisterName(ABQ_NAMES_AMPLITUDE, Abq_ParamValue(Abq_Field(i)));
        return true;
    }
    for (;;) {
        std::string name;
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            if (Abq_ParamIs(Abq_Field(i), "NA")) name = Abq_ParamValue(Abq_Field(i));
            // The function is written on the step's time: an amplitude on the total time is named.
            if (Abq_ParamIs(Abq_Field(i), "TIME") && Abq_ParamIs(Abq_ParamValue(Abq_Field(i)), "TOTAL"))
                ++r->keywordSkips["*AMPLITUDE, TIME=TOTAL TIME"];
        }
        const int32_t id = Abq_FindName(ABQ_NAMES_AMPLITUDE, name.c_str());
        FunctionRecord f;
        Ent_InitRecord(DBT_FUNCTION, &f);
        std::snprintf(f.title, sizeof f.title, "%.25s", name.c_str());
        f.funcType = r->amplitudeFunctionType;
        int32_t key = id;
        // Without an ID nothing is written, but the data lines are still read below so that the
        // reader gets to the next keyword. A refused write on a valid ID stops the run.
        const bool made = id > 0 && Db_Write(key, &f);
        if (id > 0 && !made) {
            r->goOn = 0;
            return false;
        }
        // Points already stored under this ID are removed and the counter restarts, so the new
        // points replace the old ones instead of being appended.
        if (made) {
            Db_DeleteSet(DBT_FUNCTION_POINT, id);
            r->functionPoints[id] = 0;
        }
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({10, 10, 10, 10, 10, 10, 10, 10});
            if (Abq_LineHoldsNoNumber(0, 7)) continue;  // named; the function lacks its points
            // A line holds up to four time and value pairs. "0., 0., 1., 5." gives the points (0,
            // 0) and (1, 5); "0., 0., 1." gives (0, 0), then a message for the 1. without a value.
            // An empty time field ends the line quietly, as after a trailing comma.
            const int32_t n = Abq_FieldCount() < 8 ? Abq_FieldCount() : 8;
            for (int32_t k = 0; k < n; k += 2) {
                if (Abq_Field(k)[0] == '\0') break;
                if (k + 1 >= n || Abq_Field(k + 1)[0] == '\0') {
                    Msg_Print(MSGF_ERROR, ABQ_MSG_ODD_AMPLITUDE, name.c_str());
                    break;
                }
                if (made && !Abq_AddFunctionPoint(id, Abq_FieldReal(k, 0.0), Abq_FieldReal(k + 1, 0.0))) return false;
            }
        }
        if (got < 0) return true;
        if (!Abq_KeywordIs(Abq_Field(0), "*AMP", false)) return true;
        // The next amplitude keyword is taken over here, and the loop reads its parameters from
        // the current fields.
        r->linePending = 0;
    }
}

// One property gathers data from several keywords. It is held in p and written only when the next
// interaction, an unrelated keyword or the end of the input shows that it is complete.
bool Abq_ReadSurfaceInteraction(int32_t pass)
{
    AbqInputReader* r = Abq_Reader();
    if (pass == 0) {
        for (int32_t i = 1; i < Abq_FieldCount(); ++i)
            if (Abq_ParamIs(Abq_Field(i), "NA")) Abq_RegisterName(ABQ_NAMES_INTERACTION, Abq_ParamValue(Abq_Field(i)));
        return true;
    }
    PropertyRecord p;
    int32_t id = 0;
    std::string name;
    StartInteraction(&p, &id, &name);
    bool first = true;
    for (;;) {
        // A keyword line may already be current, for example after ReadFriction returned 0.
        // Reading on would lose it.
        int32_t got = r->linePending ? 0 : Abq_NextDataLine();
        if (got < 0) break;
        if (got > 0) {
            // Only a data line directly after the interaction keyword sets value[21], with 1.0 for
            // an empty field. Any later line reaching this point is ignored.
            if (first) {
                Abq_DataColumns({10});
                p.value[21] = Abq_FieldReal(0, 1.0);
            }
            first = false;
            continue;
        }
        first = false;
        // Marks the keyword as taken. If it stayed pending, an interaction keyword would be met
        // again on every turn of the loop.
        r->linePending = 0;
        const char* key = Abq_Field(0);
        if (Abq_KeywordIs(key, "*SURFACEINT", false)) {
            // The finished property must be written before StartInteraction clears the record.
            if (id > 0 && !WriteContactProperty(id, &p)) return false;
            StartInteraction(&p, &id, &name);
            first = true;
        } else if (Abq_KeywordIs(key, "*SURFACEBEH", false)) {
            // its parameters and data do not change the property
            if (Abq_SkipData()) continue;
            break;
        } else if (Abq_KeywordIs(key, "*FRI", false)) {
            got = ReadFriction(&p);
            if (got < 0) break;
        } else {
            // The mark cleared above is set again, because this keyword belongs to the caller.
            r->linePending = 1;
            if (id > 0 && !WriteContactProperty(id, &p)) return false;
            return true;
        }
    }
    // Reached when the input ends inside an interaction, whose property is still only in memory.
    if (id > 0) WriteContactProperty(id, &p);
    return true;
}

// Each keyword settles one property first, and the pairs on its data lines then share it. Named
// interactions must already be in the database, since their properties are read from there.
bool Abq_ReadContactPair()
{
    AbqInputReader* r = Abq_Reader();
    for (;;) {
        int32_t propertyId = 0;
        bool changed = false;
        // Options are kept apart from the property because the INTERACTION parameter may come
        // after them on the line, and the record is read only once all parameters are known.
        double values[27] = {};
        for (int32_t i = 1; i < Abq_FieldCount(); ++i) {
            const char* f = Abq_Field(i);
            if (Abq_ParamIs(f, "INT")) {
                propertyId = Abq_FindName(ABQ_NAMES_INTERACTION, Abq_ParamValue(f));
                // Naming an interaction does not count as a change: a keyword with no other
                // recognised option uses the interaction's property directly.
                continue;
            }
            if (Abq_ParamIs(f, "EXT")) values[17] = ParamReal(f);
            else if (Abq_ParamIs(f, "HCR")) values[16] = ParamReal(f);
            else if (Abq_ParamIs(f, "SMALL")) values[15] = 1.0;
            else if (Abq_ParamIs(f, "SLIDE")) values[22] = ParamReal(f);
            else if (Abq_ParamIs(f, "SMO")) values[18] = ParamReal(f);
            else if (Abq_ParamIs(f, "TIE")) values[19] = 1.0;
            else if (Abq_ParamIs(f, "ADJ")) values[26] = ParamReal(f);
            else if (Abq_ParamIs(f, "WEI")) values[20] = ParamReal(f);
            else continue;
            changed = true;
        }
        PropertyRecord p;
        int32_t key = propertyId;
        const bool named = propertyId > 0 && Db_Read(key, &p);
        // Without a readable interaction the pairs still need a property, so a default one is set
        // up and forced to be written.
        if (!named) {
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = ELEM_CONTACT_PAIR;
            changed = true;
        }
        // The pair's own options never change an interaction that other pairs name: they go into
        // a property of this keyword's own.
        if (changed) {
            // All eight slots are copied, so options that were not given become 0. With SLIDE
            // DISTANCE=0.2, value[22] is 0.2 and the other seven are 0, while friction and
            // value[21] stay as the interaction set them.
            for (int32_t k : {15, 16, 17, 18, 19, 20, 22, 26}) p.value[k] = values[k];
            // Above every interaction's ID (an interaction inside a step is written after the
            // properties were completed) and at a free ID.
            propertyId = r->nextPropertyId < ID_MIN ? ID_MIN : r->nextPropertyId;
            // With a start of 5 and interaction IDs 3, 5 and 7, the candidate goes to 6 and then
            // 8. The order of the names does not matter. The database search then starts from that
            // number.
            for (const AbqName& n : r->names[ABQ_NAMES_INTERACTION])
                if (n.id >= propertyId) propertyId = n.id + 1;
            propertyId = Db_NextId(1, DBT_PROPERTY, DB_SEEK_AT_OR_AFTER, SET_MAIN, propertyId, 1);
            if (!WriteContactProperty(propertyId, &p)) return false;
            r->nextPropertyId = propertyId + 1;
            ++r->propertyCount;
        }
        // Every data line makes its pair.
        int32_t got;
        while ((got = Abq_NextDataLine()) > 0) {
            Abq_DataColumns({5, 5});
            const std::string slave = Abq_Field(0), master = Abq_Field(1);
            const int32_t slaveId = Abq_FindName(ABQ_NAMES_SURFACE, slave.c_str());
            // A pair needs a known slave surface. Without one only this line is dropped and the
            // following pairs are still read.
            if (slaveId < 1) {
                Msg_Print(MSGF_ERROR, ABQ_MSG_NO_ID, "Slave Surface", "Contact Pair");
                continue;
            }
            // The master is looked up as a contact segment first and as a rigid surface second. A
            // rigid master changes its group and makes no contact element.
            int32_t masterId = Abq_FindName(ABQ_NAMES_SURFACE, master.c_str());
            if (masterId < 1) {
                const int32_t group = Abq_FindName(ABQ_NAMES_RIGID_SURFACE, master.c_str());
                GroupRecord g;
                int32_t gk = group;
                if (group > 0 && Db_Read(gk, &g)) {
                    RigidSurfaceContact(group, master.c_str(), slave.c_str(), slaveId);
                    continue;
                }
                Msg_Print(MSGF_ERROR, ABQ_MSG_SELF_CONTACT, slave.substr(0, 8).c_str(), 1L * slaveId);
                // With no master found under either kind of name, the slave also serves as master,
                // so the pair is kept as self-contact and reported.
                masterId = slaveId;
            }
            ElementRecord e;
            Ent_InitRecord(DBT_ELEMENT, &e);
            e.elemType = ELEM_CONTACT_PAIR;
            e.topology = TOPO_CONTACT;
            e.property = propertyId;
            e.masterSegment = masterId;
            e.slaveSegment = slaveId;
            // The search begins at the running element counter, but never below ID_MIN.
            int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN,
                                   r->nextElementId < ID_MIN ? ID_MIN : r->nextElementId, 1);
            if (Id_IsNone(id) || !Db_Write(id, &e)) {
                r->goOn = 0;
                return false;
            }
            r->nextElementId = id + 1;
            ++r->elementCount;
        }
        if (got < 0) return true;
        if (!Abq_KeywordIs(Abq_Field(0), "*CONTACTPA", false)) return true;
        // A following contact pair keyword is handled by the same loop, with its own options and
        // property.
        r->linePending = 0;
    }
}
