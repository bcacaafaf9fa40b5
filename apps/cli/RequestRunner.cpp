/*
 * Builds the chart component from the class factory of the library the tool is linked with, then
 * lets a host drive it by name. ChartSession holds two objects, the graph and the loaded form, and
 * releases both when it is destroyed. useFormFile has to come before run, because run reads the
 * form for a default series count. run turns a request name into a dispatch id and checks it
 * against the table of chart requests. Exporting, printing and closing then go through the
 * surface's free entry points, which take no object.
 */
#include "apps/cli/RequestRunner.h"

#include <stdexcept>

namespace kg::cli {

namespace {

// The chart requests of the header and what each takes: the ones marked (2) there take the series
// count and the total, the measure requests a data choice.
const struct {
    // Entries are matched by dispatch id, not by name, so any spelling of a name that the graph
    // resolves finds its entry.
    int32_t id;
    Takes takes;
} kChartRequests[] = {
    {KG_DISPID_GENERATECHART_YEARLYRPT1, Takes::SeriesAndTotal},   {KG_DISPID_GENERATECHART_YEARLYRPT2, Takes::SeriesAndTotal},
    {KG_DISPID_GENERATECHART_YEARLYRPT3, Takes::SeriesAndTotal},   {KG_DISPID_GENERATECHART_BOOKINGSREPORT, Takes::Choice},
    {KG_DISPID_GENERATECHART_SALESDECLARATION, Takes::Choice},     {KG_DISPID_GENERATECHART_JOBSTATUSREPORT, Takes::Nothing},
    {KG_DISPID_GENERATECHART_SERVCATSUMM, Takes::Choice},          {KG_DISPID_GENERATECHART_PROPGRAPH1, Takes::SeriesAndTotal},
    {KG_DISPID_GENERATECHART_PROPGRAPH2, Takes::SeriesAndTotal},   {KG_DISPID_GENERATECHART_PROPGRAPH3, Takes::SeriesAndTotal},
    {KG_DISPID_GENERATECHART_HOURLYGRAPH1, Takes::SeriesAndTotal}, {KG_DISPID_GENERATECHART_HOURLYGRAPH2, Takes::SeriesAndTotal},
    {KG_DISPID_GENERATECHART_HOURLYGRAPH3, Takes::SeriesAndTotal},
};

// For example, number 13 with description "Type mismatch" gives "error 13: Type mismatch".
std::string failureText(const KGErrorInfo& err) { return "error " + std::to_string(err.number) + ": " + err.description; }

// What a call without an error parameter left for KGGetLastError.
std::string lastError()
{
    // If KGGetLastError itself fails, the text is "unknown failure", so the result is never left
    // empty on a failure.
    KGErrorInfo err;
    return KGGetLastError(&err) == KG_S_OK ? std::string(err.description) : std::string("unknown failure");
}

// A variant cleared at the end of the scope.
struct Value {
    KGVariant v;
    // Copying is deleted, so each variant is initialised once and cleared once, on every return
    // path.
    Value() { KGVariantInit(&v); }
    ~Value() { KGVariantClear(&v); }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
};

}  // namespace

std::string setHostOption(const char* key, const std::string& value)
{
    // Gives an empty string on success, which callers such as runRender chain on.
    return KG_SUCCEEDED(KGSetHostOption(key, value.c_str())) ? std::string() : lastError();
}

ChartSession::ChartSession()
{
    // The class of the library the tool came with, whatever this user registered.
    void* classObject = nullptr;
    // The class object comes from this library's own entry point, so a registration file naming
    // another library is not consulted.
    int32_t status = DllGetClassObject(&KG_CLSID_cTavixGraph, &KG_IID_ClassFactory, &classObject);
    if (KG_SUCCEEDED(status)) {
        auto* factory = static_cast<KGClassFactory*>(classObject);
        // The factory is released whether CreateInstance succeeds or not, and status carries
        // CreateInstance's result into the check below.
        status = factory->vtbl->CreateInstance(factory, &graph_);
        factory->vtbl->Release(factory);
    }
    if (KG_FAILED(status)) throw std::runtime_error("cannot make the chart component: " + lastError());
}

ChartSession::~ChartSession()
{
    KGRelease(form_);
    KGRelease(graph_);
}

std::optional<int32_t> ChartSession::idOf(const std::string& name) const
{
    int32_t id = 0;
    // Name lookup is the graph's own, so which spellings match is decided there.
    if (KG_FAILED(KGGetIDOfName(graph_, name.c_str(), &id))) return std::nullopt;
    return id;
}

std::optional<Takes> ChartSession::chartRequest(const std::string& name) const
{
    // A name the graph knows but the table lacks, such as a property, gives none.
    if (const std::optional<int32_t> id = idOf(name))
        for (const auto& r : kChartRequests)
            if (r.id == *id) return r.takes;
    return std::nullopt;
}

std::string ChartSession::useFormFile(const std::string& path)
{
    KGErrorInfo err;
    KGRelease(form_);
    // Nulled before loading, so a failed load leaves the destructor and run no stale form.
    form_ = nullptr;
    if (KG_FAILED(KGLoadFormFile(path.c_str(), &form_, &err))) return err.description;
    Value form;
    KGVariantSetObject(&form.v, form_);
    // A property put with one argument: the graph charts this form from now on.
    if (KG_FAILED(KGInvoke(graph_, KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, &form.v, 1, nullptr, &err)))
        return err.description;
    return {};
}

RequestResult ChartSession::run(const RequestCall& c)
{
    const std::optional<int32_t> id = idOf(c.request);
    const std::optional<Takes> takes = chartRequest(c.request);
    if (!id || !takes) return {Outcome::Failed, "no chart request is named " + c.request};
    // The answer stands for the user's: given, or asked for again.
    if (const std::string refused = setHostOption("choice", c.choice ? std::to_string(*c.choice) : ""); !refused.empty())
        return {Outcome::Failed, refused};
    KGErrorInfo err;
    // With no total, args[1] stays as initialised, an empty variant, which stands for an Empty
    // vTotal; argc is still 2.
    KGVariant args[2];  // numbers only: nothing to clear
    KGVariantInit(&args[0]);
    KGVariantInit(&args[1]);
    uint32_t argc = 0;
    if (*takes == Takes::SeriesAndTotal) {
        int32_t series = 0;
        if (c.series)
            series = *c.series;
        else if (KG_FAILED(KGGetDefaultSeriesCount(form_, *id, &series, &err)))
            return {Outcome::Failed, failureText(err)};
        args[0].vt = KG_VT_I4;
        args[0].lVal = series;
        if (c.total) {
            args[1].vt = KG_VT_R8;
            args[1].dblVal = *c.total;
        }
        // Nothing and Choice requests are invoked with no arguments.
        argc = 2;
    }
    if (KG_FAILED(KGInvoke(graph_, *id, KG_DISPATCH_METHOD, args, argc, nullptr, &err))) {
        // A prompt no one could answer ends the request with its text as a Message, not a failure.
        if (err.number == KG_E_UNANSWERED) return {Outcome::Message, err.description};
        return {Outcome::Failed, failureText(err)};
    }
    // A cancelled choice returns success but draws nothing, so it is reported as a Message; render
    // then exits with 3.
    if (c.choice && *c.choice == -99) return {Outcome::Message, "The data choice was cancelled"};
    return {Outcome::Drawn, {}};
}

std::string ChartSession::exportChart(const std::string& path, int width, int height, int scale)
{
    KGErrorInfo err;
    return KG_SUCCEEDED(KGExportChartScaled(path.c_str(), width, height, scale, &err)) ? std::string() : err.description;
}

std::string ChartSession::printPage(const std::string& path, const std::string& paper)
{
    KGErrorInfo err;
    return KG_SUCCEEDED(KGPrintChartToFile(path.c_str(), paper.c_str(), &err)) ? std::string() : err.description;
}

std::string ChartSession::print(const std::string& printer)
{
    KGErrorInfo err;
    if (KG_SUCCEEDED(KGPrintChart(printer.c_str(), &err))) return {};
    // As the window's item shows it.
    return "Error " + std::to_string(err.number) + ": " + err.description;
}

std::string ChartSession::close()
{
    // Taken before the SourceForm put below, so lastError still describes KGCloseWindows.
    const std::string said = KG_FAILED(KGCloseWindows()) ? lastError() : std::string();
    Value nothing;
    // An object variant with a null pointer detaches the form; the put's result and error are
    // ignored.
    nothing.v.vt = KG_VT_OBJECT;
    nothing.v.objVal = nullptr;
    KGInvoke(graph_, KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, &nothing.v, 1, nullptr, nullptr);
    return said;
}

}  // namespace kg::cli
