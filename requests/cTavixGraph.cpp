#include "requests/cTavixGraph.h"

#include <cstdio>
#include <string_view>

#include "requests/modMain.h"
#include "core/Variant.h"
#include "core/Error.h"

namespace kg {

bool Guid::operator==(const Guid& o) const
{
    if (data1 != o.data1 || data2 != o.data2 || data3 != o.data3) return false;
    for (int i = 0; i < 8; ++i)
        if (data4[i] != o.data4[i]) return false;
    return true;
}

std::string guidText(const Guid& g)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.data1),
                  unsigned(g.data2), unsigned(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                  g.data4[5], g.data4[6], g.data4[7]);
    return buf;
}

DispId cTavixGraph::idOfName(std::string_view name) const
{
    if (const Operation* op = findOperation(name)) return op->id;
    throw Error::memberNotFound(objectName() + "." + std::string(name));
}

void cTavixGraph::SourceForm(const Variant& form)
{
    Args args{form};
    handlers::SourceForm(operationNamed("SourceForm"), args);
}

void cTavixGraph::GraphInitialize() { componentState().GraphInitialize(); }

namespace handlers {
void SourceForm(const Operation&, Args& args)
{
    const Variant& form = args[0];
    if (!form.isObject()) throw Error::typeMismatch("SourceForm expects an object, not a " +
                                                    std::string(typeName(form.type())));
    componentState().gvSourceForm = form;
}
void GraphInitialize(const Operation&, Args&) { componentState().GraphInitialize(); }
}  // namespace handlers

namespace {
// What a chart request did to the chart window. A request that fails after it touched the chart
// (titles, labels or values changed, or the window shown) leaves the failure in place of the
// chart, never an empty or stale chart under new titles; a request that draws clears it. An
// operation that draws no chart is not watched.
class ChartWatch {
public:
    explicit ChartWatch(bool drawsChart) : active_(drawsChart)
    {
        const Ref<ChartWindowPort>& window = componentState().gfChart;
        if (!active_ || !window) return;
        control_ = &window->Chart1();
        revision_ = control_->revision();
        shown_ = window->isShown();
    }
    // Whether the request drew: the chart it touched shows no failure.
    bool succeeded() const
    {
        control::ChartControl* c = touched();
        if (c) c->clearFailure();
        return c != nullptr;
    }
    void failed(const Error& e) const
    {
        if (control::ChartControl* c = touched()) c->setFailure(e.number(), e.description());
    }

private:
    control::ChartControl* touched() const
    {
        const Ref<ChartWindowPort>& window = componentState().gfChart;
        if (!active_ || !window) return nullptr;
        control::ChartControl& c = window->Chart1();
        const bool touched = &c != control_ || c.revision() != revision_ || (window->isShown() && !shown_);
        return touched ? &c : nullptr;
    }
    bool active_;
    const control::ChartControl* control_ = nullptr;
    uint64_t revision_ = 0;
    bool shown_ = false;
};
}  // namespace

Variant cTavixGraph::invoke(DispId id, uint16_t kind, Args& args)
{
    const Operation& op = operationWithId(id);
    const ChartWatch watch(op.drawsChart);
    try {
        checkCall(op, kind, args.size());
        op.handler(op, args);
        if (watch.succeeded()) componentState().chartDrawnBy = &op;
        return {};
    } catch (const Error& e) {
        // A failed request still hands the screen back: the busy pointer would otherwise stay.
        modMain::HourglassOff();
        watch.failed(e);
        throw;
    } catch (...) {
        modMain::HourglassOff();
        throw;
    }
}

}  // namespace kg
