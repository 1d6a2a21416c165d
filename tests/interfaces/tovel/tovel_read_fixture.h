// Fixture of the Tovel and Lumbra model reader tests: an empty model, the messages gathered into
// one log, and the DOF mask of a nodal constraint as text.
#pragma once
#include <string>

#include "core/db/db_typed.h"
#include "core/records/constraint_record.h"
#include "tests/interfaces/tovel/tovel_deck_fixture.h"

class TovelReadFixture : public TovelDeckTest {
protected:
    static std::string& Log()
    {
        static std::string log;
        return log;
    }
    std::string ModelText() override { return "title \"Empty\"\n"; }
    void SetUp() override
    {
        TovelDeckTest::SetUp();
        Log().clear();
        Msg_SetLogSink([](const char*, const char* text) {
            if (text != nullptr) Log() += std::string(text) + "\n";
        });
    }
    void TearDown() override
    {
        Msg_SetLogSink(nullptr);
        TovelDeckTest::TearDown();
    }
    // TX TY TZ RX RY RZ as six digits; "none" when the set holds no constraint of the node.
    static std::string Dofs(int32_t set, int32_t node)
    {
        NodalConstraintRecord c{};
        if (!Db_Read(node, &c, set)) return "none";
        std::string s;
        for (uint8_t d : c.dof) s += d ? '1' : '0';
        return s;
    }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
};
