#include "builders/JobStatusBuilder.h"

#include "builders/BookingsBuilders.h"
#include "builders/ChartFrame.h"
#include "core/Convert.h"
#include "core/Error.h"

namespace kg::builders {

namespace {

// The categories counted, one point each.
constexpr int32_t kJobCategories = 13;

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

    const std::string& statusText(const Variant& cell)
    {
        textArgs_[0] = int32_t(0);
        textArgs_[1] = int32_t(0);
        textArgs_[2] = cell;
        textArgs_[3] = empty_;
        call("CellToText", toTextId_, textArgs_);
        return textOf(textArgs_[3]);
    }
    double number(const Variant& cell)
    {
        numberArgs_[0] = int32_t(1);
        numberArgs_[1] = cell;
        numberArgs_[2] = empty_;
        call("CellToNumberText", toNumberId_, numberArgs_);
        return readNumber(textOf(numberArgs_[2]));
    }

private:
    void call(const char* member, DispId& id, Args& a)
    {
        if (id == INT32_MIN) id = services_.object()->idOfName(member);
        services_.object()->invoke(id, kMethod, a);
    }
    // The text the host gave back; anything else converted as CStr would.
    const std::string& textOf(const Variant& v)
    {
        if (v.isString()) return v.str();
        other_ = toText(v);
        return other_;
    }
    Variant services_;
    DispId toTextId_ = INT32_MIN, toNumberId_ = INT32_MIN;
    Args textArgs_ = Args(4), numberArgs_ = Args(3);
    const Variant empty_ = std::string();
    std::string other_;
};

// The thirteen tests of one job row, in point order.
class RowCounter {
public:
    RowCounter(CellTexts& texts, const VariantArray& rows, VariantArray& table) : texts_(texts), rows_(rows), table_(table) {}

    void count(int32_t r)
    {
        const Variant& status = cell(26, r);
        auto field = [&](int32_t f) { return texts_.number(cell(f, r)); };
        auto hit = [&](int32_t point) { addOne(table_.at(1, point)); };
        if (texts_.statusText(status) == "Unconfirmed") hit(1);
        if (texts_.statusText(status) == "Unscheduled") hit(2);
        if (texts_.statusText(status) == "Cancelled") hit(3);
        if (texts_.statusText(status) == "Postponed") hit(4);
        if (texts_.statusText(status) == "Confirmed") hit(5);
        if (field(44) == 1) hit(6);
        if (field(64) == 1) hit(7);
        if (field(59) == 1) hit(8);
        if (field(45) == 1) hit(9);
        if (field(52) == 1) hit(10);
        // Both halves are read (no short-circuit), as the host expects each field number to be asked for.
        const bool cleared = field(64) == 0, flagged = field(46) == 1;
        if (cleared && flagged) hit(11);
        const bool closed = field(64) == 1, flaggedAgain = field(46) == 1;
        if (closed && flaggedAgain) hit(12);
        if (texts_.statusText(status) == "Imported") hit(13);
    }

private:
    // A field the query did not fill is Empty, and never made in the table.
    const Variant& cell(int32_t f, int32_t r) const
    {
        static const Variant unfilled;
        const Variant* made = rows_.cellIfMade(f, r);
        return made ? *made : unfilled;
    }
    CellTexts& texts_;
    const VariantArray& rows_;
    VariantArray& table_;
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
