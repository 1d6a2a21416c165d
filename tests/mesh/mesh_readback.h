// Reading a meshed model back in the mesh tests: every node and element of the open model, and a
// shell command's output (gmsh, meshio) as text.
#pragma once
#include <cstdio>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"

inline std::string MeshTest_Shell(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

struct MeshSnapshot {
    std::map<int32_t, NodeRecord> nodes;
    std::map<int32_t, ElementRecord> elements;
};

inline MeshSnapshot MeshTest_Read()
{
    MeshSnapshot m;
    for (int32_t id = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_NODE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t key = id;
        Db_AccessRecord(DB_OP_READ, DBT_NODE, DB_SEEK_NONE, SET_MAIN, &key, &m.nodes[id], sizeof(NodeRecord));
    }
    for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        int32_t key = id;
        Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, &m.elements[id], sizeof(ElementRecord));
    }
    return m;
}
