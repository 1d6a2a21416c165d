// Results files of two sets each (two increments, two load steps, two subcases), written whole,
// for the tests that cut them part-way: ABAQUS .fil, ANSYS 5 .rst, ANSYS 4.4 .dat, OUTPUT2 and the
// SAP4 .011 of the SAP4 frame. The first four fit the 4 x 4 plate's 25 nodes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/interfaces/sap4/sap_results_frame.h"
#include "tests/support/abq_fil_writer.h"
#include "tests/support/ans44_fixture.h"
#include "tests/support/ans5_fixture.h"
#include "tests/support/op2_writer.h"

// Each function builds one format's results in a local writer or fixture object and saves them to
// the path as its last step, returning that save's result. In the four plate files the
// displacements depend on both node and set number, so a value read from the wrong set shows up.
// The functions share no state and can be called in any order.
inline bool WriteAbaqusTwo(const std::string& path)
{
    AbqFilWriter w;
    w.Record(1921, {AbqFilWriter::A("6.14"), AbqFilWriter::A("28-Dec-2"), AbqFilWriter::A("026"),
                    AbqFilWriter::A("        "), AbqFilWriter::I(16), AbqFilWriter::I(25)});
    for (int32_t inc = 1; inc <= 2; inc++) {
        w.Record(2000, {AbqFilWriter::D(inc), AbqFilWriter::D(inc), AbqFilWriter::D(0.0), AbqFilWriter::D(0.0),
                        AbqFilWriter::I(1), AbqFilWriter::I(1), AbqFilWriter::I(inc)});
        // Only the third component is non-zero: node 25 gets 2.5 in increment 1 and 5.0 in
        // increment 2.
        for (int32_t n = 1; n <= 25; n++) w.Values(101, {0.0, 0.0, 0.1 * n * inc}, n);
        // Record 2001 ends the increment that record 2000 began, so a file cut before it holds an
        // unfinished set.
        w.Record(2001, {});
    }
    return w.Save(path);
}

inline bool WriteAnsys5Two(const std::string& path)
{
    Ans5Fixture f;
    f.dofCodes = {1, 2, 3};
    for (int32_t n = 1; n <= 25; n++) f.nodeIds.push_back(n);
    for (int32_t k = 1; k <= 2; k++) {
        Ans5Fixture::Set s;
        s.step = k;
        s.value = k;
        // Rows carry no node number; they follow the order of nodeIds, so both loops must run
        // alike.
        for (int32_t n = 1; n <= 25; n++) s.nodal.push_back({0, 0, 0.5 * n * k});
        f.sets.push_back(s);
    }
    return f.Save(path);
}

inline bool WriteAnsys44Two(const std::string& path)
{
    Ans44Fixture f;
    // The 25 and 3 match the rows below: 25 nodes with three values each.
    f.Header(0, 25, 3, 0);
    for (int32_t k = 1; k <= 2; k++) {
        std::vector<std::vector<double>> rows;
        for (int32_t n = 1; n <= 25; n++) rows.push_back({0, 0, -1.0 * n * k});
        f.Displacements(k, 1, k, rows, 3);
    }
    return f.SaveInternal(path);
}

inline bool WriteOutput2Two(const std::string& path)
{
    Op2Writer w;
    w.Start();
    for (int32_t subcase = 1; subcase <= 2; subcase++) {
        w.BeginBlock("OUGV1");
        std::vector<uint32_t> data;
        for (int32_t g = 1; g <= 25; g++) {
            // OUTPUT2 packs the grid ID as ten times the ID plus a device code, so grid 25 is
            // stored as 251.
            data.push_back(static_cast<uint32_t>(g * 10 + 1));
            data.push_back(1);
            // The set number is added here, not multiplied: grid 25's third component is 0.28 in
            // subcase 1 and 0.29 in subcase 2.
            for (int32_t c = 0; c < 6; c++) data.push_back(Op2Writer::F(0.01f * static_cast<float>(g + c + subcase)));
        }
        w.Pair(Op2Writer::Ident(1, 1, subcase, 0, 0, 0, 1, 8, "TITLE"), data);
        w.EndBlock();
    }
    return w.Save(path);
}

inline bool WriteSapTwo(const std::string& path) { return SapStaticFrameResults(false).Save(path); }
