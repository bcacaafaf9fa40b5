// The chart window with the real Qt windows offscreen: its menu as the host knows it, its
// placement, value labels and the window commands.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "control/view/ChartView.h"
#include "core/ValueConversion.h"
#include "requests/HostOptions.h"
#include "support/SvgTexts.h"
#include "requests/Requests.h"
#include "ui/AdvancedHelp.h"
#include "teststand/SettingsFile.h"
#include "ui/QtUi.h"
#include "ui/WindowObject.h"
#include "ui/frmChartHelp.h"
#include "ui/frmChartSetup.h"
#include "ChartWindowFixture.h"

namespace kg {
namespace {

using test::WindowFixture;

struct MenuItem {
    const char* name;
    const char* caption;  // as the host knows it; nullptr: an item of our own
    QKeySequence key;
    int menu, position;
};

// The host's items come first in each menu, in their order; each key typed into the window,
// whatever the desktop's own key bindings, reaches its item. Close last: it ends the window.
TEST_F(WindowFixture, MenuIsAsTheHostKnowsItAndEveryKeyReachesItsItem)
{
    drawHourly();
    ui::frmChart& w = window();
    EXPECT_FALSE(w.mnuRedraw->isVisible());  // hidden under an hourly chart
    // The '&' only underlines the Alt letter: the caption reads as the host's.
    auto shown = [](QString text) { return text.remove('&'); };
    const char* menus[] = {"File", "Chart Control", "Help"};
    for (int m = 0; m < 3; ++m) EXPECT_EQ(shown(w.mnuTop[m]->title()), menus[m]);
    const MenuItem items[] = {
        {"mnuSetup", "Chart Settings", Qt::Key_F2, 0, 0},
        {"mnuPrint", "Print Chart", Qt::Key_F8, 0, 1},
        {"mnuLabels1", "Labels On", Qt::Key_F3, 1, 0},
        {"mnuLabels2", "Labels Off", Qt::Key_F4, 1, 1},
        {"mnuRedraw", "Redraw", Qt::Key_F5, 1, 2},
        {"mnuHelp", "Mouse and Keys Help", QKeySequence(Qt::CTRL | Qt::Key_F1), 2, 0},
        {"mnuAdvHelp", "Advanced Chart Help", Qt::Key_F1, 2, 1},
        {"mnuSaveAs", nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), 0, 0},
        {"mnuCopy", nullptr, QKeySequence(Qt::CTRL | Qt::Key_C), 0, 0},
        {"mnuClose", "Close", QKeySequence(Qt::CTRL | Qt::Key_X), 0, 2},
    };
    w.mnuRedraw->setVisible(true);
    services->printToPdf = dir.filePath("printed.pdf").toStdString();
    services->helpOpener = [](const std::string&) { return ui::kShellOk; };
    for (const MenuItem& item : items) {
        auto* action = w.findChild<QAction*>(item.name);
        ASSERT_TRUE(action) << item.name;
        if (item.caption) {
            EXPECT_EQ(shown(action->text()), item.caption);
            EXPECT_EQ(w.mnuTop[item.menu]->actions().at(item.position), action) << item.name;
        }
        int triggered = 0;
        const auto connection = QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
        if (QWidget* help = ui::chartHelpWindow()) help->close();  // the chart window keeps the keys
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keySequence(&w, item.key);
        EXPECT_EQ(triggered, 1) << item.name;
        QObject::disconnect(connection);
    }
    const QPointer<ui::frmChart> closed = &w;
    EXPECT_TRUE(!closed || !closed->isVisible());
}

// A placement stored for a screen no longer there: the window opens where all of it, its title
// bar included, can be reached, and no larger than the screen.
struct OffScreenCase {
    const char* name;
    const char* key;  // the window's placement key
    int left, top, width, height;  // twips
};

const OffScreenCase kOffScreen[] = {
    {"ChartFarUpLeft", "Chart", -75000, -75000, 9000, 6000},
    {"ChartLargerThanTheScreen", "Chart", 0, 0, 99000, 99000},
    {"HelpFarDownRight", "ChartHelp", 75000, 75000, 9000, 6000},
};

class OffScreen : public WindowFixture, public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreen, OpensOnTheAvailableScreenArea)
{
    const OffScreenCase& c = GetParam();
    const std::string k = std::string("FormState/") + c.key + "/";
    teststand::SettingsFile(standConfig.settingsFile)
        .write({{k + "Left", std::to_string(c.left)}, {k + "Top", std::to_string(c.top)},
                {k + "Width", std::to_string(c.width)}, {k + "Height", std::to_string(c.height)},
                {k + "WindowState", "0"}});
    drawHourly();
    QWidget* w = &window();
    if (std::string(c.key) == "ChartHelp") {
        ui::showChartHelp();
        w = ui::chartHelpWindow();
    }
    const QRect area = w->screen()->availableGeometry();
    const QRect g = w->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_GT(g.top(), area.top()) << "no room for the title bar";
    if (w != &window()) w->close();
}

INSTANTIATE_TEST_SUITE_P(Placement, OffScreen, ::testing::ValuesIn(kOffScreen), test::RowName{});

// The window as a host's services see it: WindowState 0, 1 and 2 put the window normal, minimised
// and maximised, and read back so. (Caught mutation: 1 taken for maximised.)
TEST_F(WindowFixture, WindowStateIsPutAndReadAsTheHostNamesIt)
{
    drawHourly();
    const Variant placed(makeRef<ui::WindowObject>(&window(), "frmChart"));
    const struct {
        int16_t state;
        bool minimised, maximised;
    } states[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    for (const auto& s : states) {
        put(placed, "WindowState", Variant(s.state));
        EXPECT_EQ(window().isMinimized(), s.minimised) << s.state;
        EXPECT_EQ(window().isMaximized(), s.maximised) << s.state;
        EXPECT_EQ(toInteger(call(placed, "WindowState")), s.state);
    }
}

// The next request loads a new window, placed where the last one was when it closed.
TEST_F(WindowFixture, NextWindowOpensWhereTheLastOneClosed)
{
    drawHourly();
    window().setGeometry(50, 60, 600, 400);
    window().close();
    QApplication::processEvents();
    drawHourly();
    EXPECT_EQ(window().geometry().size(), QSize(600, 400));
}

TEST_F(WindowFixture, LabelsOnAndOffRedrawFromTheTable)
{
    drawHourly();
    window().mnuLabels1->trigger();
    EXPECT_EQ(window().Chart1().chartLabels().size(), 24u);
    EXPECT_TRUE(componentState().goChart->PointLabels());
    window().mnuLabels2->trigger();
    EXPECT_TRUE(window().Chart1().chartLabels().empty());
    EXPECT_TRUE(prompts.messages.empty());
}

struct RedrawCase {
    const char* name;
    int16_t chartKind;
    int16_t choice;
    const char* header;  // "" : nothing redrawn
    int dialogs;
};

class Redraw : public WindowFixture, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(Redraw, FollowsTheRecordedChartKind)
{
    drawHourly();
    const RedrawCase& c = GetParam();
    componentState().giChartKind = c.chartKind;
    if (c.dialogs) prompts.answers.push_back(ui::ScriptedPrompter::choose(c.choice));
    window().mnuRedraw_Click();
    EXPECT_EQ(int(prompts.dialogsShown.size()), c.dialogs);
    EXPECT_EQ(window().Chart1().header().text, *c.header ? c.header : "Qty of Bookings: Total =  3");
    EXPECT_EQ(componentState().giChartKind, c.chartKind);
    EXPECT_EQ(mousePointer(), kPointerDefault);
    EXPECT_TRUE(!*c.header || window().mnuRedraw->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Redraw,
    ::testing::Values(RedrawCase{"none", 0, 0, "", 0}, RedrawCase{"hourly", 5, 0, "", 0},
                      RedrawCase{"bookings", 1, 2, "Quote Type by Average Value", 1},
                      RedrawCase{"categories", 2, 6, "Category by %Jobs and % $Value", 1},
                      RedrawCase{"cancelled", 1, kChoiceCancelled, "", 1}), test::RowName{});

// The host's "choice" answers its own requests without a dialog; F5 asks the user, who can answer.
TEST_F(WindowFixture, RedrawAsksEvenWhenTheHostGaveAChoice)
{
    drawHourly();
    hostOptions().choice = 1;
    ASSERT_EQ(request(KG_DISPID_GENERATECHART_BOOKINGSREPORT), 0) << lastError;
    EXPECT_EQ(window().Chart1().header().text, "Quote Type by $Value");
    EXPECT_TRUE(prompts.dialogsShown.empty());
    prompts.answers.push_back(ui::ScriptedPrompter::choose(2));
    window().mnuRedraw->trigger();
    EXPECT_EQ(prompts.dialogsShown, std::vector<std::string>{"frmChoose1"});
    EXPECT_EQ(window().Chart1().header().text, "Quote Type by Average Value");
}

TEST_F(WindowFixture, SetupRedrawsAfterOkAndAfterCancel)
{
    drawHourly();
    for (bool ok : {true, false}) {
        window().Chart1().setChartType(99);  // DrawChart sets it back from the chart object
        prompts.answers.push_back([ok](QDialog& d) {
            auto& setup = dynamic_cast<ui::frmChartSetup&>(d);
            setup.optChartType[0]->click();  // Plot
            (ok ? setup.Command1 : setup.Command2)->click();
        });
        window().mnuSetup->trigger();
        EXPECT_EQ(window().Chart1().group1().chartType, control::kPlot) << ok;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(WindowFixture, SaveAsAndCopyPutTheChartIntoAReport)
{
    drawHourly();
    const std::string svg = dir.filePath("chart.svg").toStdString();
    prompts.saveFiles.push_back(svg);
    window().mnuSaveAs->trigger();
    QFile file(QString::fromStdString(svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Qty of Bookings: Total =  3"));
    EXPECT_EQ(test::readSvg(QString::fromStdString(svg)).error.toStdString(), "");

    window().mnuSaveAs->trigger();  // cancelled: nothing happens
    EXPECT_TRUE(prompts.messages.empty());

    window().mnuCopy->trigger();
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), window().centralWidget()->size());
}

// A request that fails after it touched the shown chart leaves the failure in place of the chart,
// with nothing to print, save or copy; one that fails before touching it leaves the chart drawn.
struct FailureCase {
    const char* name;
    const char* cell;     // grid1's first value cell
    size_t arguments;     // how many the host passes (the request takes two)
    int32_t error;        // what the host gets
    bool failureShown;
};

class FailureView : public WindowFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureView, ShownOnlyWhenTheChartWasTouched)
{
    drawHourly();
    std::string grid = test::gridJson(1, 2, 14);
    grid.replace(grid.find(", 11,"), 5, std::string(", ") + GetParam().cell + ",");
    setForm("{\"grid1\": " + grid + ", \"gridsettings1\": " + test::gridJson(1, 3, 6) +
            ", \"dtpFromDate\": \"2013-07-01\", \"dtpToDate\": \"2014-06-30\"}");
    Args args{Variant(int32_t(2)), Variant(3.0)};
    args.resize(GetParam().arguments);
    EXPECT_EQ(request(KG_DISPID_GENERATECHART_HOURLYGRAPH1, args), GetParam().error) << lastError;
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(bool(window().Chart1().failure()), GetParam().failureShown);
    for (QAction* a : {window().mnuPrint, window().mnuSaveAs, window().mnuCopy})
        EXPECT_EQ(a->isEnabled(), !GetParam().failureShown) << a->objectName().toStdString();
    if (GetParam().failureShown) {
        EXPECT_EQ(window().Chart1().failure()->number, GetParam().error);
        QImage shown(window().chartView()->size(), QImage::Format_RGB32);
        window().chartView()->render(&shown);
        QImage drawn = shown;
        drawHourly();  // a chart drawn again replaces the failure
        window().chartView()->render(&drawn);
        EXPECT_NE(shown, drawn);
        EXPECT_FALSE(window().Chart1().failure());
        EXPECT_TRUE(window().mnuPrint->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, FailureView,
                         ::testing::Values(FailureCase{"textInAValueCell", "\"abc\"", 2, 13, true},
                                           FailureCase{"wrongArgumentCount", "11", 1, 450, false}),
                         test::RowName{});

}  // namespace
}  // namespace kg
