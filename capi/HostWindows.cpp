/*
 * Defers the choice between Qt windows and a chart held without a screen until the first chart
 * window is requested, then installs the host prompter and passes on the mouse pointer kept
 * meanwhile. The other functions look for the component's visible top-level windows, and only when
 * a widget application exists.
 */
#include "capi/HostWindows.h"

#include <QApplication>

#include "capi/HostApplication.h"
#include "capi/HostPrompter.h"
#include "requests/HeadlessUi.h"
#include "ui/Prompter.h"
#include "ui/QtUi.h"
#include "ui/frmChartHelp.h"

namespace kg::capi {

namespace {

class HostWindows : public WindowService {
public:
    Ref<ChartWindowPort> loadChartWindow() override
    {
        // Chosen once; if prepareWindowApplication throws, chosen_ stays empty and the next
        // request tries again.
        if (!chosen_) {
            if (prepareWindowApplication() == WindowKind::Screen)
                chosen_ = std::make_shared<ui::QtUi>();
            else
                chosen_ = std::make_shared<HeadlessUi>();
            services().prompter = makeHostPrompter();
            // A pointer set before the choice was kept in pointer_ and is passed on now.
            chosen_->setMousePointer(pointer_);
        }
        return chosen_->loadChartWindow();
    }
    void setMousePointer(int pointer) override
    {
        pointer_ = pointer;
        if (chosen_) chosen_->setMousePointer(pointer);
    }
    int mousePointer() const override { return pointer_; }

private:
    std::shared_ptr<WindowService> chosen_;
    int pointer_ = kPointerDefault;
};

}  // namespace

void installHostWindows()
{
    // Installed is what the services hold: no flag beside them to disagree with them.
    std::shared_ptr<WindowService>& windows = services().windows;
    if (!dynamic_cast<HostWindows*>(windows.get())) windows = std::make_shared<HostWindows>();
}

ui::frmChart* shownChartWindow()
{
    if (!hasWidgetApplication()) return nullptr;
    // The first visible frmChart among the top-level widgets is returned; hidden ones are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chart = qobject_cast<ui::frmChart*>(w); chart && chart->isVisible()) return chart;
    return nullptr;
}

std::vector<QWidget*> openComponentWindows()
{
    std::vector<QWidget*> open;
    if (ui::frmChart* chart = shownChartWindow()) open.push_back(chart);
    if (hasWidgetApplication())
        if (ui::frmChartHelp* help = ui::chartHelpWindow(); help && help->isVisible()) open.push_back(help);
    return open;
}

}  // namespace kg::capi
