// The chart style dialog end to end: stored settings in, controls worked through the scripted
// prompter, settings file and goChart out.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "chart/ChartStyle.h"
#include "support/FakeHost.h"
#include "teststand/HostTestSupport.h"
#include "ui/NumericField.h"
#include "ui/frmChartSetup.h"
#include "ui/UiFixture.h"

namespace kg::test {
namespace {

using ui::frmChartSetup;
using ui::NumericField;

using chartstyle::kKeys;
using Stored = std::map<std::string, std::string>;
using StoredAfter = std::array<std::optional<std::string>, kKeys.size()>;  // by kKeys; nullopt: never written

// View3D, rotation, elevation, depth, chart type, point labels, patterns.
using ChartState = std::tuple<bool, int32_t, int32_t, int32_t, int16_t, bool, bool>;

// What the chart holds before each case: no value a dialog would give by default.
const ChartState kBefore{false, 7, 8, 9, 1, true, true};

// Works the dialog as a user does, step by step: "box=2" checks what the box shows (1 ticked, 0
// cleared with the fields off, 2 grey); "3d" clicks the box; "rot=-20", "elev=45", "depth=0" type
// into a field ("elev=" empties it); "type=3" and "label=0" click an option; "pat=1" checks the
// patterns box is ticked, "pat" clicks it; "ok", "cancel", "escape" and "close" end the dialog.
void work(frmChartSetup& d, const std::string& script)
{
    static const std::map<std::string, int> kFields = {{"rot", 0}, {"elev", 1}, {"depth", 2}};
    std::istringstream in(script);
    for (std::string step; in >> step;) {
        const size_t eq = step.find('=');
        const std::string what = step.substr(0, eq), value = eq == std::string::npos ? "" : step.substr(eq + 1);
        if (kFields.count(what)) {
            NumericField* field = d.num3D[kFields.at(what)];
            field->setFocus();
            field->selectAll();
            if (value.empty())
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, value.c_str());
        } else if (what == "box") {
            EXPECT_EQ(d.chk3DValue(), std::stoi(value));
            for (NumericField* f : d.num3D) EXPECT_EQ(f->isEnabled(), value != "0");
        } else if (what == "3d") {
            d.chk3D->click();
        } else if (what == "pat") {
            if (value.empty())
                d.chkPatterns->click();
            else
                EXPECT_EQ(d.chkPatterns->isChecked(), value == "1");
        } else if (what == "type") {
            d.optChartType[std::stoi(value)]->click();
        } else if (what == "label") {
            d.optLabel[std::stoi(value)]->click();
        } else if (what == "ok" || what == "cancel") {
            (what == "ok" ? d.Command1 : d.Command2)->click();
        } else if (what == "escape") {
            QTest::keyClick(&d, Qt::Key_Escape);
        } else if (what == "close") {
            d.close();
        } else {
            ADD_FAILURE() << "no such step: " << step;
        }
    }
}

struct SetupFixture : UiFixture {
    void SetUp() override
    {
        UiFixture::SetUp();
        c2dChart& chart = componentState().chart();
        chart.setView3D(std::get<0>(kBefore));
        chart.setRotation(std::get<1>(kBefore));
        chart.setElevation(std::get<2>(kBefore));
        chart.setDepth(std::get<3>(kBefore));
        chart.setChartType(std::get<4>(kBefore));
        chart.setPointLabels(std::get<5>(kBefore));
        chart.setPatterns(std::get<6>(kBefore));
    }
    void store(const Stored& stored)
    {
        for (const auto& [key, value] : stored) writeSetting(key, value);
    }
    // The next dialog is worked through `script`.
    void answer(std::string script)
    {
        prompts.answers.push_back([script](QDialog& d) { work(dynamic_cast<frmChartSetup&>(d), script); });
    }
    StoredAfter storedAfter() const
    {
        StoredAfter after;
        for (size_t i = 0; i < kKeys.size(); ++i) after[i] = storedStyle(kKeys[i].name);
        return after;
    }
    static ChartState chartState()
    {
        const c2dChart& c = componentState().chart();
        return {c.View3D(), c.Rotation(), c.Elevation(), c.Depth(), c.ChartType(), c.PointLabels(), c.Patterns()};
    }
};

// ---- Round trip: stored -> dialog -> OK or Cancel -> stored and goChart -------------------------

struct RoundTripCase {
    const char* name;
    Stored before;
    const char* script;  // ends by closing the dialog
    StoredAfter after;
    bool applied = true;  // else the chart keeps kBefore
};

const RoundTripCase kRoundTrips[] = {
    {"NothingStoredOk", {}, "box=1 ok", {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"EveryControlChangedOk", {}, "rot=-20 elev=45 depth=0 type=3 label=0 ok", {" 1", "-20", " 45", " 0", "Pie", "1", "0"}},
    {"ThreeDClearedKeepsAnglesStored", {{"Rotation", " 30"}}, "3d ok", {" 0", " 30", " 10", " 10", "Bar", "0", "0"}},
    {"StoredOffTickedAgainBringsAnglesBack", {{"View3D", " 0"}, {"Rotation", "-5"}}, "box=0 3d ok",
     {" 1", "-5", " 10", " 10", "Bar", "0", "0"}},
    // Halves to even, as the chart reads them: opening the dialog and pressing OK changes nothing.
    {"StoredHalvesToEven", {{"Rotation", "10.5"}, {"Elevation", "-11.5"}, {"Depth", "-0.4"}}, "ok",
     {" 1", " 10", "-12", " 0", "Bar", "0", "0"}},
    {"BeyondLimitsStoredClampedOnOk", {{"Rotation", "99"}, {"Elevation", "-99"}, {"Depth", "1E999"}}, "ok",
     {" 1", " 45", "-45", " 45", "Bar", "0", "0"}},
    {"TextWithoutNumberReadsZero", {{"View3D", "abc"}, {"Rotation", "abc"}, {"Depth", ""}}, "box=0 ok",
     {" 0", " 0", " 10", " 0", "Bar", "0", "0"}},
    // Shown as the chart reads it, and OK stores it so: opening and OK never change the chart.
    {"View3DTooLargeShowsCleared", {{"View3D", "40000"}, {"Rotation", " 3"}}, "box=0 ok",
     {" 0", " 3", " 10", " 10", "Bar", "0", "0"}},
    {"View3DTwoShowsGreyAndStaysTwo", {{"View3D", "2"}}, "box=2 ok", {" 2", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"View3DGreyClickedTicks", {{"View3D", "1.5"}}, "box=2 3d ok", {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"View3DHalfRoundsToEvenZero", {{"View3D", "0.5"}}, "box=0 ok", {" 0", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"View3DMinusOneIsCleared", {{"View3D", "-1"}}, "box=0 ok", {" 0", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"StyleInOtherCaseKeepsBar", {{"Style", "pie"}, {"LabelsOnDefault", "yes"}}, "ok",
     {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"StoredAreaLabelsOn", {{"Style", "Area"}, {"LabelsOnDefault", "1"}}, "ok",
     {" 1", " 10", " 10", " 10", "Area", "1", "0"}},
    {"StoredPlotLabelsOff", {{"Style", "Plot"}, {"LabelsOnDefault", "0"}}, "ok",
     {" 1", " 10", " 10", " 10", "Plot", "0", "0"}},
    {"StoredPieChangedToBarLabelsOff", {{"Style", "Pie"}, {"LabelsOnDefault", "1"}}, "type=1 label=1 ok",
     {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    // OK is refused while a field holds a mistake (of any kind: Note); the dialog is then closed
    // unstored.
    {"NinetyIsRefused", {}, "rot=90 ok", {}, false},
    {"LimitsAndLeadingZerosAreNumbers", {}, "rot=-45 elev=45 depth=007 ok", {" 1", "-45", " 45", " 7", "Bar", "0", "0"}},
    {"MistakeInAFieldSwitchedOffGoesBack", {}, "rot=90 3d ok", {" 0", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"TickedAgainTakesTyping", {{"View3D", " 0"}}, "3d rot=-7 ok", {" 1", "-7", " 10", " 10", "Bar", "0", "0"}},
    {"SwitchedOffFieldTakesNoTypingAndKeepsItsValue", {{"View3D", " 0"}, {"Elevation", " 12"}}, "rot=33 ok",
     {" 0", " 10", " 12", " 10", "Bar", "0", "0"}},
    // Patterns: off unless stored, shown as stored, stored and applied as ticked.
    {"PatternsTickedStoresOne", {}, "pat=0 pat ok", {" 1", " 10", " 10", " 10", "Bar", "0", "1"}},
    {"StoredPatternsShowTicked", {{"Patterns", "1"}}, "pat=1 ok", {" 1", " 10", " 10", " 10", "Bar", "0", "1"}},
    {"StoredPatternsCleared", {{"Patterns", "1"}}, "pat ok", {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"PatternsOtherTextShowsCleared", {{"Patterns", "yes"}}, "pat=0 ok", {" 1", " 10", " 10", " 10", "Bar", "0", "0"}},
    {"CancelAfterChangingEverything",
     {{"View3D", " 0"}, {"Rotation", " 5"}, {"Style", "Area"}, {"LabelsOnDefault", "1"}},
     "3d rot=-7 elev=30 type=3 label=1 pat cancel", {" 0", " 5", std::nullopt, std::nullopt, "Area", "1"}, false},
};

// The chart type each stored style name gives, as hosts know the codes. (Caught mutation: "Area"
// stored as the bar chart's code.)
int16_t chartTypeOfStyle(const std::string& style)
{
    const std::pair<const char*, int16_t> codes[] = {{"Plot", 1}, {"Bar", 2}, {"Pie", 3}, {"Area", 5}};
    for (const auto& [name, code] : codes)
        if (style == name) return code;
    ADD_FAILURE() << "no chart type for the style " << style;
    return 0;
}

struct RoundTrip : SetupFixture, ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, StoresAndAppliesTheChoice)
{
    const RoundTripCase& c = GetParam();
    store(c.before);
    answer(c.script);
    ui::showChartSetup();
    ASSERT_EQ(prompts.dialogsShown, std::vector<std::string>{"frmChartSetup"});
    const StoredAfter after = storedAfter();
    for (size_t i = 0; i < kKeys.size(); ++i) EXPECT_EQ(after[i], c.after[i]) << kKeys[i].name;
    // The chart takes what was stored as it would read it: the angles only with the box ticked.
    ChartState applied = kBefore;
    if (c.applied) {
        const bool on = after[0] == " 1";
        auto angle = [&](size_t i) { return on ? std::stoi(*after[i]) : 0; };
        applied = {on, angle(1), angle(2), angle(3), chartTypeOfStyle(*after[4]), after[5] == "1", after[6] == "1"};
    }
    EXPECT_EQ(chartState(), applied);
}

INSTANTIATE_TEST_SUITE_P(ChartSetup, RoundTrip, ::testing::ValuesIn(kRoundTrips), RowName{});

// ---- While the dialog is open ----------------------------------------------------------------

// What the user sees while typing: the limits below the fields, and in their place what is wrong.
struct NoteCase {
    const char* name;
    const char* script;
    const char* note;
    bool ok;  // OK available
};

const NoteCase kNotes[] = {
    {"AsOpened", "", "Whole numbers from -45 to 45", true},
    {"Empty", "depth=", "Depth is empty: type -45 to 45", false},
    {"Letters", "elev=abc", "Elevation: not a whole number from -45 to 45", false},
    {"JustAbove", "rot=46", "Rotation: 46 is outside -45 to 45", false},
    {"MinusInside", "rot=4-", "Rotation: not a whole number from -45 to 45", false},
    {"TooLongForAWholeNumber", "rot=99999999999", "Rotation: not a whole number from -45 to 45", false},
    {"Mended", "elev=abc elev=45", "Whole numbers from -45 to 45", true},
    {"SwitchedOff", "rot=90 3d", "Whole numbers from -45 to 45", true},
};

struct Note : SetupFixture, ::testing::WithParamInterface<NoteCase> {};

TEST_P(Note, SaysTheLimitsAndWhatIsWrong)
{
    frmChartSetup d;
    d.show();
    work(d, GetParam().script);
    EXPECT_EQ(d.rangeNote->text().toStdString(), GetParam().note);
    EXPECT_EQ(d.Command1->isEnabled(), GetParam().ok);
    EXPECT_TRUE(d.rangeNote->isVisible());
    for (NumericField* f : d.num3D) EXPECT_TRUE(f->toolTip().contains("-45 to 45")) << f->toolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ChartSetup, Note, ::testing::ValuesIn(kNotes), RowName{});

// ---- Calls to the host, in order -----------------------------------------------------------------

// Host objects in memory in place of the test stand's, recording what they are asked.
struct HostCallsFixture : SetupFixture {
    Ref<FakeAppServices> services = makeRef<FakeAppServices>();
    Ref<FakeSettings> settings = makeRef<FakeSettings>();
    void SetUp() override
    {
        SetupFixture::SetUp();
        componentState().goAppServices = Variant(services);
        componentState().goSettings = Variant(settings);
    }
    int ownersAsked() const
    {
        return int(std::count(services->calls.begin(), services->calls.end(), "GetSettingsOwner"));
    }
};

struct CloseCase {
    const char* name;
    const char* script;  // null: the dialog is left unanswered
    bool writes;
};

const CloseCase kCloses[] = {
    {"Ok", "type=0 ok", true},
    {"Cancel", "type=0 3d cancel", false},
    {"Escape", "type=0 escape", false},
    {"TitleBar", "type=0 close", false},
    {"NoAnswer", nullptr, false},
};

struct Close : HostCallsFixture, ::testing::WithParamInterface<CloseCase> {};

// The seven keys are read, and on OK written, asking the owner each time.
TEST_P(Close, ReportsTheUnloadOnceAndAppliesOnlyOk)
{
    if (GetParam().script) answer(GetParam().script);
    ui::showChartSetup();
    EXPECT_EQ(settings->reads,
              (std::vector<std::string>{"View3D", "Rotation", "Elevation", "Depth", "Style", "LabelsOnDefault", "Patterns"}));
    EXPECT_EQ(ownersAsked(), GetParam().writes ? 14 : 7);
    EXPECT_EQ(services->events, (std::vector<std::string>{"FormLoad|frmChartSetup", "FormQueryUnload|frmChartSetup"}));
    EXPECT_EQ(settings->values.size(), GetParam().writes ? 7u : 0u);
    EXPECT_EQ(chartState() == kBefore, !GetParam().writes) << ::testing::PrintToString(chartState());
}

INSTANTIATE_TEST_SUITE_P(ChartSetup, Close, ::testing::ValuesIn(kCloses), RowName{});

// ---- Failures of the host ------------------------------------------------------------------------

TEST_F(SetupFixture, FailingWriteEndsOkAndLeavesShowChartSetupWithTheError)
{
    faults().failOn("Settings.WriteSetting", 3);  // Elevation
    bool stillOpen = true;
    prompts.answers.push_back([&](QDialog& d) {
        work(dynamic_cast<frmChartSetup&>(d), "3d ok");
        stillOpen = d.isVisible();
    });
    EXPECT_EQ(errorOf(ui::showChartSetup).number(), errc::HostBase + teststand::hosterr::Injected);
    EXPECT_FALSE(stillOpen);
    // What was stored before the failure stays; nothing after it is stored or applied.
    EXPECT_EQ(storedStyle("View3D"), " 0");
    EXPECT_EQ(storedStyle("Rotation"), " 10");
    EXPECT_EQ(storedStyle("Elevation"), std::nullopt);
    EXPECT_EQ(storedStyle("Style"), std::nullopt);
    EXPECT_EQ(chartState(), kBefore);
}

TEST_F(SetupFixture, OkWithoutChartObjectStoresThenFailsWithError91)
{
    componentState().goChart.reset();
    answer("ok");
    EXPECT_EQ(errorOf(ui::showChartSetup).number(), errc::ObjectNotSet);
    EXPECT_EQ(storedStyle("LabelsOnDefault"), "0");
}

}  // namespace
}  // namespace kg::test
