// The source form of a form file: members by name, cells as texts and as values, and malformed
// files refused with the file, member and row named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ValueConversion.h"
#include "core/Date.h"
#include "core/Error.h"
#include "teststand/TestStand.h"
#include "HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

// The sample form read by every case of kMembers that has no json of its own.
const std::string kSample = std::string(KG_TEST_DATA) + "/host/form_sample.json";

// One member of the sample form, or of the form `json`, read as text: object(objectArgs).member(args).
struct MemberCase : test::Named {
    // Each case names the member's owner by one of these fields.
    const char* object;  // nullptr: the member is the form's own
    // The arguments of the object member, such as the list number of cboFields.
    Args objectArgs;
    const char* member;
    Args args;
    test::Outcome<std::string> text;
    const char* json = nullptr;
};

test::Raises missing(const char* member) { return {errc::MemberNotFound, member}; }
const test::Raises kSubscript{errc::SubscriptOutOfRange, ""};
// grid2 has two rows and no fixedRows; grid3 has no rows at all.
const char* const kTwoGrids = R"({"grid2": {"cells": [["", "A"], ["x", 1]]}, "grid3": {"cells": []}})";

// The mixed casing of object and member names is what tests case-blind lookup. grid1 has 4
// columns, so column 4 is out of range; in list 1 of cboFields, entry 12 is the last and 13 is
// past the end; list 0 is refused.
const MemberCase kMembers[] = {
    {"fixedRows", "GRID1", {}, "fixedrows", {}, "1"},
    {"cols", "grid1", {}, "COLS", {}, "4"},
    {"rowCaption", "Grid1", {}, "TextMatrix", {2, 0}, "Agent B"},
    {"settingsValue", "GridSettings1", {}, "getvaluefromcell", {1, 2}, "1250.5"},
    {"cellAtCols", "grid1", {}, "textmatrix", {0, 4}, test::Raises{errc::SubscriptOutOfRange, "grid1"}},
    {"toDate", "DTPTODATE", {}, "value", {}, "31/03/2026"},
    {"lastEntry", "cboFields", {1}, "List", {12}, "Imported"},
    {"entryBeyondList", "cboFields", {1}, "List", {13}, kSubscript},
    {"fieldListZero", nullptr, {}, "cboFields", {0}, kSubscript},
    {"fieldListWithoutIndex", nullptr, {}, "cboFields", {}, test::Raises{errc::WrongArgumentCount, ""}},
    {"gridTheFileLacks", nullptr, {}, "grid3", {}, missing("grid3")},
    {"jobsDatabase", nullptr, {}, "jobsDatabase", {}, missing("jobsDatabase")},
    {"emptyFormList", nullptr, {}, "cboFields", {1}, missing("cboFields"), "{}"},
    // without "fixedRows", one caption row, or none in a grid without rows
    {"defaultFixedRows", "grid2", {}, "FixedRows", {}, "1", kTwoGrids},
    {"noRowsNoFixedRows", "grid3", {}, "FixedRows", {}, "0", kTwoGrids},
};

TEST(FormFile, MembersAreFoundWithoutRegardToCase)
{
    for (const MemberCase& c : kMembers) {
        SCOPED_TRACE(c.name);
        test::expectOutcome(c.text, [&] {
            // The form is loaded inside the lambda, so an error raised while loading also counts
            // as the case's outcome.
            Variant target(c.json ? loadFormJson(c.json, "inline") : loadFormFile(kSample));
            Args objectArgs = c.objectArgs, args = c.args;
            // The owner is fetched with its own arguments, then the member is called on it.
            if (c.object) target = call(target, c.object, objectArgs);
            return toText(call(target, c.member, args));
        });
    }
}

}  // namespace

// (A relative name resolves against the form's folder: HostileForms, in a folder not named in UTF-8.)
TEST(FormFile, JobsDatabaseAbsoluteOrNone)
{
    // An absolute name is returned unchanged, and a form without the key gives "".
    EXPECT_EQ(jobsDatabaseOf(loadFormJson(R"({"jobsDatabase": "/srv/jobs.db"})", "inline")), "/srv/jobs.db");
    EXPECT_EQ(jobsDatabaseOf(loadFormJson("{}", "inline")), "");
}

struct CellCase {
    const char* name;
    const char* json;
    // The text that textmatrix must give for the cell.
    const char* text;     // textmatrix
    VarType valueType;    // GetValueFromCell
    const char* valueText;  // the value as text
};

// The text and the value of a cell of each kind.
TEST(FormFile, CellsGiveTheirTextAndValue)
{
    // A number, a null, and a string with a leading space: the space survives in both text and
    // value, and null gives "" as text but a Null value.
    const CellCase cells[] = {
        {"fraction", "-12.5", "-12.5", VarType::Double, "-12.5"},
        {"nullCell", "null", "", VarType::Null, ""},
        {"blankText", R"(" 10")", " 10", VarType::String, " 10"},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.name);
        // A one-cell grid with fixedRows 0, so cell (0, 0) is data.
        const std::string json = std::string(R"({"gridsettings1": {"fixedRows": 0, "cells": [[)") + c.json + "]]}}";
        const Variant grid = call(Variant(loadFormJson(json, "cell.json")), "gridsettings1");
        const Variant text = call(grid, "textmatrix", {0, 0});
        ASSERT_EQ(text.type(), VarType::String);
        EXPECT_EQ(text.str(), c.text);
        const Variant value = call(grid, "GetValueFromCell", {0, 0});
        ASSERT_EQ(value.type(), c.valueType);
        // A Null value has no text to compare.
        if (c.valueType != VarType::Null) EXPECT_EQ(toText(value), c.valueText);
    }
}

struct MalformedCase {
    const char* json;
    std::vector<const char*> named;  // what the description must name besides the file
};

TEST(FormFile, MalformedFileIsRefusedNamingFileMemberAndRow)
{
    // The cases: bad JSON, a top-level array, a short row, a row that is not a list, a boolean
    // cell, an object cell, a grid without cells, a grid given as an array, fixedRows above the
    // row count (3 > 2) or not whole, an impossible date, a date that is not a string, lists given
    // as an array, a non-numeric list key, and a null entry.
    const MalformedCase files[] = {
        {"{\n  \"grid1\": {\"cells\": [[1, 2],\n", {"not valid JSON", "line 3"}},
        {"[1, 2]", {"object"}},
        {R"({"grid2": {"cells": [["", "A", "B"], ["x", 1, 2], ["y", 3]]}})", {"grid2, row 2", "2 cells", "row 0 has 3"}},
        {R"({"grid3": {"cells": [["", "A"], "x 1"]}})", {"grid3, row 1", "list of cells"}},
        {R"({"gridsettings1": {"cells": [["", "A", "B"], ["x", 1, true]]}})",
         {"gridsettings1, row 1, column 2", "true or false"}},
        {R"({"grid1": {"cells": [[{}]]}})", {"grid1, row 0, column 0"}},
        {R"({"grid3": {"fixedRows": 1}})", {"grid3", "cells"}},
        {R"({"grid1": [[1]]})", {"grid1"}},
        {R"({"grid1": {"fixedRows": 3, "cells": [["a"], ["b"]]}})", {"grid1", "fixedRows"}},
        {R"({"grid1": {"fixedRows": 0.5, "cells": [["a"]]}})", {"grid1", "fixedRows"}},
        {R"({"dtpToDate": "2026-02-30"})", {"dtpToDate", "2026-02-30"}},
        {R"({"dtpFromDate": 20260101})", {"dtpFromDate", "YYYY-MM-DD"}},
        {R"({"cboFields": ["a", "b"]})", {"cboFields"}},
        {R"({"cboFields": {"one": ["a"]}})", {"cboFields(one)"}},
        {R"({"cboFields": {"1": ["a", null]}})", {"cboFields(1), entry 1"}},
        {R"({"jobsDatabase": 5})", {"jobsDatabase"}},
    };
    QTemporaryDir dir(test::tempTemplate("form"));
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("form.json").toStdString();
    for (const MalformedCase& c : files) {
        SCOPED_TRACE(c.json);
        // Every case overwrites the same file, so the path in each description is the same.
        test::writeBytes(path, c.json);
        const Error e = test::errorOf([&] { loadFormFile(path); });
        // Every malformed file gives the same host error number; only the description tells the
        // cases apart.
        EXPECT_EQ(e.number(), errc::HostBase + hosterr::FormFile);
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
        for (const char* part : c.named) EXPECT_NE(e.description().find(part), std::string::npos) << e.description();
    }
}
