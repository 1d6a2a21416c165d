// The command names against the menu resource: every ID the menus and accelerators spell has its
// name with that number, and every row of the command table is a menu item or a command the table
// marks as one without a menu item.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/commands/cmd_table.h"

namespace {

std::string ReadSource(const char* path)
{
    std::ifstream in(std::string(TARKO_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The IDs of the menu items and of the accelerators of resources/menus.rc.
std::set<int32_t> ResourceIds()
{
    const std::string rc = ReadSource("resources/menus.rc");
    std::set<int32_t> ids;
    const std::regex item(R"re(MENUITEM\s+"(?:[^"\\]|\\.)*",\s*(\d+))re");
    for (std::sregex_iterator m(rc.begin(), rc.end(), item), end; m != end; ++m) ids.insert(std::stoi((*m)[1]));
    const size_t from = rc.find("ACCELERATORS");
    const size_t to = rc.find("END", from);
    EXPECT_NE(from, std::string::npos);
    const std::string accel = rc.substr(from, to - from);
    const std::regex key(R"(\n\s+\S+,\s*(\d+),)");
    for (std::sregex_iterator m(accel.begin(), accel.end(), key), end; m != end; ++m) ids.insert(std::stoi((*m)[1]));
    return ids;
}

// Number to name of the enum of core/command_ids.h, as written.
std::map<int32_t, std::string> NamedIds()
{
    const std::string header = ReadSource("core/command_ids.h");
    std::map<int32_t, std::string> names;
    const std::regex entry(R"((CMD_\w+) = (\d+),)");
    for (std::sregex_iterator m(header.begin(), header.end(), entry), end; m != end; ++m) {
        const int32_t id = std::stoi((*m)[2]);
        EXPECT_EQ(names.count(id), 0u) << "two names for " << id << ": " << names[id] << ", " << (*m)[1];
        names[id] = (*m)[1];
    }
    return names;
}

TEST(CommandIds, EveryResourceIdHasItsName)
{
    const std::set<int32_t> ids = ResourceIds();
    const std::map<int32_t, std::string> names = NamedIds();
    ASSERT_GT(ids.size(), 700u);
    for (int32_t id : ids) EXPECT_EQ(names.count(id), 1u) << "no name for the resource's ID " << id;
    // The compiled enum is the one read: a few names with their numbers.
    EXPECT_EQ(names.at(CMD_MESH_GEOMETRY_SURFACE), "CMD_MESH_GEOMETRY_SURFACE");
    EXPECT_EQ(names.at(CMD_FILE_NEW), "CMD_FILE_NEW");
    EXPECT_EQ(names.at(CMD_PICK_METHOD_PREVIEW), "CMD_PICK_METHOD_PREVIEW");
}

TEST(CommandIds, EveryTableRowIsInTheResourceOrHasNoMenuItem)
{
    const std::set<int32_t> ids = ResourceIds();
    const std::map<int32_t, std::string> names = NamedIds();
    for (int32_t i = 0; i < Cmd_TableRowCount(); i++) {
        const CmdRow& r = Cmd_TableRows()[i];
        if (r.id == 0) continue;
        EXPECT_EQ(names.count(r.id), 1u) << "no name for the table's ID " << r.id;
        if (r.menu == CMD_MENU_NONE) EXPECT_EQ(r.text[0], '\0') << r.id;
        else EXPECT_EQ(ids.count(r.id), 1u) << "the table's menu item " << r.id << " is not in the resource";
        // A command on two menus runs the same function from both.
        EXPECT_EQ(r.run, Cmd_FindCommand(r.id)->run) << r.id;
    }
}

}  // namespace
