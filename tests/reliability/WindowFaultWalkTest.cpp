// The chart window's road through every failure point, with the real windows offscreen: a request
// that loads the window, Print (the printer and the menu commands' one error road), Redraw (the one
// command that shows the hourglass before it calls the host: a failure must hand the pointer back
// and show the failure in place of the chart, with nothing to print, until a Redraw that works) and
// Close (the window placement: the settings write the style dialog's OK makes too, whose failure on
// a host call is frmChartSetupTest's). Besides every call of every host operation, the printer
// fails (a PDF file that cannot be made) and the settings write fails part way (a file size limit,
// as a full disk). A failure must be reported with its description (returned, or in the message
// box of a menu command), hand the mouse pointer back, leave the settings file whole; the command
// must work when tried again, and the next request must chart.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include "reliability/FaultWalk.h"
#include "support/FileSizeLimit.h"
#include "ui/QtUi.h"

namespace kg {
namespace {

// Failure points that are not the fault plan's.
const test::FailurePoint kPrinterFails{"the printer", 1};
const test::FailurePoint kDiskFull{"a full disk", 1};

class WindowWalk;

struct WindowCommand {
    const char* name;
    void (WindowWalk::*prepare)();
    std::string (WindowWalk::*run)();  // "" when the command worked, else its error or message
    bool retryInPlace;                 // the command can be given again in the state a failure left
    bool writesSettings;
    bool prints;
    bool showsFailure;  // a failure after the chart was touched is shown in its place
};

class WindowWalk : public test::WalkFixture, public ::testing::WithParamInterface<WindowCommand> {
public:
    void SetUp() override
    {
        WalkFixture::SetUp();
        services->windows = qt_;
        // Printed beside, not in, the settings file's folder: that folder is checked for leftovers.
        QDir(dir.path()).mkpath("prints");
        pdf_ = dir.filePath("prints/print.pdf");
        services->printToPdf = pdf_.toStdString();
    }
    void TearDown() override
    {
        closeWindow();
        WalkFixture::TearDown();
    }

    // ---- the commands -------------------------------------------------------------------------

    void noChart()
    {
        closeWindow();
        componentState().releaseSharedObjects();
        Args a{form_};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, a);
    }
    void hourlyShown()
    {
        noChart();
        ASSERT_EQ(hourlyRequest(), "");
    }
    void bookingsShown()
    {
        noChart();
        prompts.answers.push_back(ui::ScriptedPrompter::choose(0));
        ASSERT_EQ(request(KG_DISPID_GENERATECHART_BOOKINGSREPORT), 0) << lastError;
    }
    std::string hourlyRequest()
    {
        Args args{Variant(int32_t(2)), Variant(10.0)};
        if (const int32_t n = request(KG_DISPID_GENERATECHART_HOURLYGRAPH1,
            args)) return "Error " + std::to_string(n) + ": " + lastError;
        if (!window() || !window()->isVisible()) return "no chart window shown";
        // (Caught mutation: a request that charts leaves the failure of the one before in place.)
        if (window()->Chart1().failure()) return "the failure of the request before is still shown";
        return {};
    }
    std::string print()
    {
        QFile::remove(pdf_);
        const std::string shown = menuCommand([this] { return window()->mnuPrint; });
        if (!shown.empty()) return shown;
        if (services->printToPdf == pdf_.toStdString() && QFileInfo(pdf_).size() == 0) return "nothing printed";
        return {};
    }
    // Redraw asks for the measure again; 5 is the value and its average on two scales.
    std::string redraw()
    {
        prompts.answers.clear();
        prompts.answers.push_back(ui::ScriptedPrompter::choose(5));
        const std::string shown = menuCommand([this] { return window()->mnuRedraw; });
        if (!shown.empty()) return shown;
        if (window()->Chart1().failure()) return "the failure is still shown after a Redraw that worked";
        if (componentState().chart().ChartHeader() != "Quote Type by $Value and Average $Value") return "no redraw";
        return {};
    }
    std::string close()
    {
        prompts.messages.clear();
        if (!window()) return "no window to close";
        window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window()) return "the window is still there";
        if (componentState().goChart) return "closing did not release the shared objects";
        return prompts.messages.empty() ? std::string() : prompts.messages.back();
    }

    // ---- support ------------------------------------------------------------------------------

    ui::frmChart* window() const { return qt_->chartWindow(); }
    void closeWindow()
    {
        faults().clear();
        if (ui::frmChart* w = window()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompts.messages.clear();
    }
    // A menu command as the user gives it; a failure comes back as the message box it shows.
    std::string menuCommand(const std::function<QAction*()>& action)
    {
        prompts.messages.clear();
        if (!window()) return "no window";
        action()->trigger();
        return prompts.messages.empty() ? std::string() : prompts.messages.back();
    }
    std::string runCommand() { return (this->*GetParam().run)(); }
    void prepareCommand() { (this->*GetParam().prepare)(); }

    std::shared_ptr<ui::QtUi> qt_ = std::make_shared<ui::QtUi>();
    QString pdf_;
};

const WindowCommand kCommands[] = {
    // (Caught mutation: a failed request's failure not shown in place of the chart it touched.)
    {"RequestLoadsTheWindow", &WindowWalk::noChart, &WindowWalk::hourlyRequest, true, false, false, true},
    {"Print", &WindowWalk::hourlyShown, &WindowWalk::print, true, false, true, false},
    // (Caught mutations: the pointer's reset in the window's catch dropped; the menu's commands
    // called without the catch; the failure kept after a Redraw that draws.)
    {"Redraw", &WindowWalk::bookingsShown, &WindowWalk::redraw, true, false, false, true},
    {"Close", &WindowWalk::hourlyShown, &WindowWalk::close, false, true, false, false},
};

TEST_P(WindowWalk, EveryFailurePointIsReportedAndLeavesAWorkingComponent)
{
    const WindowCommand& command = GetParam();
    std::vector<test::FailurePoint> points =
        test::countFailurePoints(faults(), [this] { prepareCommand(); }, [this] { return runCommand(); });
    if (command.prints) points.push_back(kPrinterFails);
    if (command.writesSettings) points.push_back(kDiskFull);
    test::walkPoints(points, [&](const test::FailurePoint& p, std::vector<std::string>& problems) {
        prepareCommand();
        if (HasFatalFailure()) return;
        test::SettingsSnapshot settings{settingsFile_};
        const uint64_t revision = window() ? window()->Chart1().revision() : 0;
        std::string failure;
        std::string expected = p.injectedText();
        if (p.operation == kPrinterFails.operation) {
            const std::string missing = dir.filePath("missing/folder/print.pdf").toStdString();
            services->printToPdf = missing;
            failure = runCommand();
            services->printToPdf = pdf_.toStdString();
            expected = "Printer error: cannot print to the PDF file " + missing;
        } else if (p.operation == kDiskFull.operation) {
            // A write that changes no value writes nothing: the values the command stores are
            // taken out first, so that it has to write them. The comment makes the file larger
            // than the lock file, so that the full disk meets the write and not the lock.
            settings.bytes = "[Tavix]\n; " + QByteArray(200, '-') + "\n";
            QFile stale(settingsFile_);
            if (!stale.open(QIODevice::WriteOnly) || stale.write(settings.bytes) != settings.bytes.size())
                problems.push_back("cannot reset the settings file");
            stale.close();
            const test::FileSizeLimit full(rlim_t(settings.bytes.size() - 1));
            failure = runCommand();
            expected = "The settings file \"" + settingsFile_.toStdString() + "\" cannot be written";
        } else {
            faults().failOn(p.operation, p.call);
            failure = runCommand();
            faults().clear();
        }

        if (failure.find(expected) == std::string::npos)
            problems.push_back("reported \"" + failure + "\", not \"" + expected + "\"");
        if (qt_->mousePointer() != kPointerDefault) problems.push_back("the mouse pointer stays an hourglass");
        if (command.showsFailure && window() && window()->Chart1().revision() != revision) {
            if (!window()->Chart1().failure()) problems.push_back("the chart was touched and no failure is shown");
            if (window()->mnuPrint->isEnabled()) problems.push_back("Print is offered for the failure shown");
        }
        if (const std::string damage = settings.damage(); !damage.empty()) problems.push_back(damage);

        if (command.retryInPlace) {
            if (const std::string retry = runCommand(); !retry.empty())
                problems.push_back("the command fails when given again: " + retry);
        }
        Args none{form_};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, none);
        if (const std::string next = hourlyRequest(); !next.empty()) problems.push_back("the next request fails: " + next);
        if (qt_->mousePointer() != kPointerDefault) problems.push_back("the next request leaves the hourglass");
    });
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowWalk, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kg
