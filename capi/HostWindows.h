#pragma once
// The chart window as the C surface installs it: on the first window it needs, the component
// decides where windows live (capi/HostApplication.h) and from then on shows the Qt windows and
// dialogs, or holds the chart without a screen where the host asked for that.
#include <vector>

class QWidget;

namespace kg::ui {
class frmChart;
}

namespace kg::capi {

// Installs the deciding window service into the services in use, unless they hold it already.
void installHostWindows();

// The component's modeless windows on show (the chart window, the help text window).
std::vector<QWidget*> openComponentWindows();
// The chart window on show, or null.
ui::frmChart* shownChartWindow();

}  // namespace kg::capi
