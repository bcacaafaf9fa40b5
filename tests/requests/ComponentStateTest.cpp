// The shared state's order of life: GraphInitialize creates goAppServices, goJobData, goHostAux,
// goChart, goSettings and then the window; closing the chart window releases goAppServices,
// goSettings, goJobData, goHostAux, goChart and gfChart. Each step is seen from inside: every host
// object and the window record, as they are made and released, which names hold an object then.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <optional>

#include "support/ScopedComponent.h"
#include "ui/Prompter.h"
#include "ui/QtUi.h"

namespace kg::test {
namespace {

using Log = std::vector<std::string>;

// The names GraphInitialize fills, in its order, that hold an object now; `self` left out, as it
// may or may not hold itself while it is being stored or released.
std::string held(const std::string& self)
{
    const ComponentState& s = componentState();
    auto set = [](const Variant& v) { return v.isObject() && v.object(); };
    const std::pair<const char*, bool> names[] = {
        {"goAppServices", set(s.goAppServices)}, {"goJobData", set(s.goJobData)}, {"goHostAux", set(s.goHostAux)},
        {"goChart", bool(s.goChart)},           {"goSettings", set(s.goSettings)}, {"gfChart", bool(s.gfChart)}};
    std::string out;
    for (const auto& [name, on] : names)
        if (on && name != self) out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

void record(Log& log, const char* what, const std::string& name) { log.push_back(what + name + ": " + held(name)); }

// A host object that takes any call.
class RecordingObject final : public Object {
public:
    RecordingObject(std::string name, Log& log) : name_(std::move(name)), log_(log) { record(log_, "create ", name_); }
    ~RecordingObject() override { record(log_, "release ", name_); }
    DispId idOfName(std::string_view) const override { return 1; }
    Variant invoke(DispId, uint16_t, Args&) override { return {}; }
    std::string objectName() const override { return name_; }

private:
    std::string name_;
    Log& log_;
};

struct RecordingFactory final : host::HostObjectFactory {
    explicit RecordingFactory(Log& log) : log(log) {}
    Ref<Object> create(host::HostClass c) override
    {
        return makeRef<RecordingObject>("go" + std::string(host::hostClassName(c)), log);
    }
    Log& log;
};

class RecordingPort final : public ChartWindowPort {
public:
    RecordingPort(Ref<ChartWindowPort> window, Log& log) : window_(std::move(window)), log_(log) {}
    ~RecordingPort() override { record(log_, "release ", "gfChart"); }
    control::ChartControl& Chart1() override { return window_->Chart1(); }
    void setRedrawVisible(bool v) override { window_->setRedrawVisible(v); }
    bool isRedrawVisible() const override { return window_->isRedrawVisible(); }
    void Show() override { window_->Show(); }
    bool isShown() const override { return window_->isShown(); }

private:
    Ref<ChartWindowPort> window_;
    Log& log_;
};

// The real chart window, each load wrapped to record when its port is stored and released.
struct RecordingWindows final : ui::QtUi {
    explicit RecordingWindows(Log& log) : log(log) {}
    Ref<ChartWindowPort> loadChartWindow() override
    {
        record(log, "create ", "gfChart");
        return makeRef<RecordingPort>(QtUi::loadChartWindow(), log);
    }
    Log& log;
};

struct StateOrder : ::testing::Test {
    Log log;
    std::shared_ptr<RecordingWindows> qt = std::make_shared<RecordingWindows>(log);
    ScopedComponent component{[this] {
        Services s;
        s.hostObjects = makeRef<RecordingFactory>(log);
        s.windows = qt;
        s.prompter = std::make_shared<ui::ScriptedPrompter>();
        return s;
    }()};

    void TearDown() override
    {
        if (ui::frmChart* w = qt->chartWindow()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

const std::string kAll = "goAppServices goJobData goHostAux goChart goSettings gfChart";
std::string allBut(const std::string& name)
{
    std::string s = kAll;
    return s.erase(s.find(name) == 0 ? 0 : s.find(name) - 1, name.size() + 1);
}

TEST_F(StateOrder, GraphInitializeCreatesInItsOrderEachStepReplacingItsName)
{
    componentState().GraphInitialize();
    EXPECT_EQ(log, (Log{"create goAppServices: ", "create goJobData: goAppServices",
                        "create goHostAux: goAppServices goJobData",
                        "create goSettings: goAppServices goJobData goHostAux goChart",
                        "create gfChart: goAppServices goJobData goHostAux goChart goSettings"}));
    // Again: the old object goes as the new one is stored, not all at the start or the end.
    log.clear();
    componentState().GraphInitialize();
    Log again;
    for (const std::string name : {"goAppServices", "goJobData", "goHostAux", "goSettings", "gfChart"})
        for (const char* what : {"create ", "release "}) again.push_back(what + name + ": " + allBut(name));
    EXPECT_EQ(log, again);
    EXPECT_EQ(held(""), kAll);
}

struct ReleaseCase {
    const char* name;
    std::function<void(StateOrder&, std::optional<ScopedComponentState>&)> release;
    Log afterwards;  // what goes after the six; nothing: the source form and request code stay
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class Release : public StateOrder, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Release, GoesInTheOrderClosingTheWindowReleases)
{
    std::optional<ScopedComponentState> state(std::in_place);
    (*state)->gvSourceForm = Variant(makeRef<RecordingObject>("gvSourceForm", log));
    (*state)->giChartKind = 5;
    (*state)->GraphInitialize();
    log.clear();
    GetParam().release(*this, state);
    Log expected = {
        "release goAppServices: goJobData goHostAux goChart goSettings gfChart",
        "release goSettings: goJobData goHostAux goChart gfChart",
        "release goJobData: goHostAux goChart gfChart",
        "release goHostAux: goChart gfChart",
        "release gfChart: ",  // goChart went before it
    };
    expected.insert(expected.end(), GetParam().afterwards.begin(), GetParam().afterwards.end());
    EXPECT_EQ(log, expected);
    if (!state) return;
    EXPECT_TRUE((*state)->gvSourceForm.isObject() && (*state)->gvSourceForm.object());
    EXPECT_EQ((*state)->giChartKind, 5);
}

INSTANTIATE_TEST_SUITE_P(Table, Release, ::testing::Values(
    ReleaseCase{"releaseSharedObjects", [](StateOrder&, auto& state) { (*state)->releaseSharedObjects(); }, {}},
    ReleaseCase{"closingTheChartWindow", [](StateOrder& t, auto&) { t.qt->chartWindow()->close(); }, {}},
    // The scope's state goes whole, in the same order, and the previous one is back in use.
    ReleaseCase{"endOfItsScope", [](StateOrder&, auto& state) { state.reset(); }, {"release gvSourceForm: "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kg::test
