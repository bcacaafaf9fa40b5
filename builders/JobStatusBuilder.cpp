#include "builders/JobStatusBuilder.h"

#include <array>
#include <iterator>
#include <string_view>

#include "builders/BookingsBuilders.h"
#include "builders/ChartFrame.h"
#include "core/Error.h"
#include "core/ReadNumber.h"
#include "core/ValueConversion.h"
#include "host/HostObjects.h"

namespace kg::builders {

namespace {

// Counts are Integers until they outgrow 16 bits, as adding 1 to a Variant does.
void addOne(Variant& cell)
{
    switch (cell.type()) {
    case VarType::Empty: cell = Variant(int16_t(1)); break;
    case VarType::Integer:
        cell = cell.integer() < INT16_MAX ? Variant(int16_t(cell.integer() + 1)) : Variant(int32_t(INT16_MAX) + 1);
        break;
    case VarType::Long:
        cell = cell.longValue() < INT32_MAX ? Variant(cell.longValue() + 1) : Variant(double(INT32_MAX) + 1);
        break;
    default: cell = Variant(toDouble(cell) + 1); break;
    }
}

// The host's cell conversions, late-bound. Each dispatch id is looked up once a request and the
// argument lists are kept from call to call; a cell is handed over as a copy that shares its text,
// so a call copies no text and makes nothing, and a million rows cost only the calls themselves.
class CellTexts {
public:
    explicit CellTexts(const Variant& appServices) : services_(appServices)
    {
        if (!services_.isObject() || !services_.object()) throw Error::objectNotSet("goAppServices");
    }

    bool statusIs(const Variant& cell, std::string_view status)
    {
        setLong(textArgs_[0], 0);
        setLong(textArgs_[1], 0);
        textArgs_[2] = cell;
        textArgs_[3] = empty_;
        call("CellToText", toTextId_, textArgs_);
        // Statuses of one length mostly differ in their first letter: that is looked at first.
        const std::string_view text = textOf(textArgs_[3]);
        return text.size() == status.size() && (text.empty() || (text[0] == status[0] && text == status));
    }
    double number(const Variant& cell)
    {
        setLong(numberArgs_[0], 1);
        numberArgs_[1] = cell;
        numberArgs_[2] = empty_;
        call("CellToNumberText", toNumberId_, numberArgs_);
        return readNumber(textOf(numberArgs_[2]));
    }

private:
    // The host may change an argument; one it left as it was is not made again.
    static void setLong(Variant& slot, int32_t n)
    {
        if (slot.type() != VarType::Long || slot.longValue() != n) slot = n;
    }
    void call(const char* member, DispId& id, Args& a)
    {
        if (id == INT32_MIN) id = services_.object()->idOfName(member);
        services_.object()->invoke(id, kMethod, a);
    }
    // The text the host gave back; anything else converted as CStr would.
    std::string_view textOf(const Variant& v)
    {
        if (v.isString()) return v.textView();
        other_ = toText(v);
        return other_;
    }
    Variant services_;
    DispId toTextId_ = INT32_MIN, toNumberId_ = INT32_MIN;
    Args textArgs_ = Args(4), numberArgs_ = Args(3);
    const Variant empty_ = std::string();
    std::string other_;
};

// A test on a job row: its status text (field 26) equals a text, exactly and case-sensitively, or
// the number of a field equals a value. Only a second test may be Nothing.
struct FieldTest {
    enum Kind : uint8_t { Nothing, StatusIs, NumberIs } kind = Nothing;
    int32_t field = 0;
    std::string_view text;
    double number = 0;
};
constexpr int32_t kStatusField = 26;
constexpr FieldTest status(std::string_view text) { return {FieldTest::StatusIs, kStatusField, text, 0}; }
constexpr FieldTest number(int32_t field, double value) { return {FieldTest::NumberIs, field, {}, value}; }

// A category: a job row counts in it when both tests hold. The second is made even when the first
// fails, as the host expects each field's number to be asked for.
struct CategoryRule {
    FieldTest first, second;
    int32_t point;  // its point; the caption is entry point - 1 of the field list
};

// In point order, which is also the order in which the host is asked for the texts and numbers.
constexpr CategoryRule kCategoryRules[] = {
    {status("Unconfirmed"), {}, 1},
    {status("Unscheduled"), {}, 2},
    {status("Cancelled"), {}, 3},
    {status("Postponed"), {}, 4},
    {status("Confirmed"), {}, 5},
    {number(44, 1), {}, 6},
    {number(64, 1), {}, 7},
    {number(59, 1), {}, 8},
    {number(45, 1), {}, 9},
    {number(52, 1), {}, 10},
    {number(64, 0), number(46, 1), 11},
    {number(64, 1), number(46, 1), 12},
    {status("Imported"), {}, 13},
};
// The categories counted, one point each.
constexpr int32_t kJobCategories = int32_t(std::size(kCategoryRules));
constexpr bool rulesFit()
{
    for (const CategoryRule& rule : kCategoryRules)
        if (rule.point < 1 || rule.point > kJobCategories || rule.first.kind == FieldTest::Nothing ||
            rule.first.field >= host::kJobRowFields || rule.second.field >= host::kJobRowFields)
            return false;
    return true;
}
static_assert(rulesFit(), "a category's count would fall outside the value table, or a rule has no test or no such field");

// The category rules over the job rows, each row counted into every category it falls in.
class RowCounter {
public:
    RowCounter(CellTexts& texts, const VariantArray& rows, VariantArray& table) : texts_(texts)
    {
        // The fields' columns and the count cells, found once rather than a million times.
        for (int32_t f = 0; f < host::kJobRowFields; ++f) fields_[size_t(f)] = rows.columnView(f);
        for (const CategoryRule& rule : kCategoryRules) counts_[rule.point] = &table.at(1, rule.point);
    }

    void count(int32_t r)
    {
        // The status cell is found once a row: six tests read it.
        const Variant& status = fields_[kStatusField][r];
        for (const CategoryRule& rule : kCategoryRules) {
            const bool first = holds(rule.first, status, r);
            const bool second = rule.second.kind == FieldTest::Nothing || holds(rule.second, status, r);
            if (first && second) addOne(*counts_[rule.point]);
        }
    }

private:
    bool holds(const FieldTest& test, const Variant& status, int32_t r)
    {
        if (test.kind == FieldTest::StatusIs) return texts_.statusIs(status, test.text);
        return texts_.number(fields_[size_t(test.field)][r]) == test.number;
    }
    CellTexts& texts_;
    std::array<VariantArray::ColumnView, host::kJobRowFields> fields_;  // a field the query did not fill reads Empty
    Variant* counts_[kJobCategories + 1] = {};
};

}  // namespace

bool DrawJobStatus(BuildContext& context, const Variant& jobData, const Variant& appServices)
{
    ChartWindowPort& window = context.window();
    const std::string xTitle = dateRange(context.sourceForm());
    Variant fields;
    // The field list is fetched once the chart is initialised and its length asked before InitChart.
    // Every category gets its point even when the field list is shorter: a count must never fall
    // outside the table. Points beyond the list carry no label.
    prepareChart(context, {"Tavix Job Status Chart", xTitle, "Quantity", 1, false, kJobCategories}, [&] {
        fields = call(context.sourceForm(), "cboFields", {Variant(int16_t(1))});
        return toLong(call(fields, "ListCount"));
    });

    control::ChartControl& chart1 = window.Chart1();
    for (int32_t i = 0, n = toLong(call(fields, "ListCount")); i < n; ++i)
        chart1.addPointLabel(toText(call(fields, "List", {Variant(i)})));
    annotateXByPointLabels(chart1);

    Args query{Variant(int32_t(255)), std::string()};
    call(jobData, "GetJobQuery", query);
    Args fetch{query[1], Variant(), Variant(int32_t(0)), std::string(), Variant(int32_t(0))};
    call(jobData, "FetchJobRows", fetch);
    const int32_t count = toLong(fetch[4]);
    if (count < 1) {
        context.hourglass(false);
        return false;
    }
    if (!fetch[1].isArray()) throw Error::typeMismatch("FetchJobRows returned no table of job rows");
    const VariantArray& rows = fetch[1].array();
    CellTexts texts(appServices);
    RowCounter counter(texts, rows, context.table());
    for (int32_t r = 0; r < count; ++r) counter.count(r);
    showChart(context, false);
    return true;
}

}  // namespace kg::builders
