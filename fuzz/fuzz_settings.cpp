// The settings file on any text: InitChart reading the stored chart style through the test stand's
// settings object, and the style dialog loading it. Every refusal is kg::Error; a style read gives
// a chart type the control knows and 3-D angles the dialog can show. (A write keeping every other
// byte is fuzz_ini's, many times faster without the windows.)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "chart/c2dChart.h"
#include "requests/ComponentState.h"
#include "core/Variant.h"
#include "FuzzSupport.h"
#include "teststand/TestStand.h"
#include "ui/NumericField.h"
#include "ui/frmChartSetup.h"

using namespace kg;
using kg::fuzz::expectOnly;
using kg::fuzz::require;
namespace stand = kg::teststand;

namespace {

const int32_t kSettingsError = errc::HostBase + stand::hosterr::Settings;

std::string settingsPath()
{
    static QTemporaryDir folder;  // removed at exit
    static const std::string path = folder.filePath(QStringLiteral("settings.ini")).toStdString();
    return path;
}

bool knownChartType(int16_t t)
{
    return t == control::kPlot || t == control::kBar || t == control::kArea || t == control::kPie;
}

void initChart()
{
    auto control = makeRef<control::ChartControl>();
    c2dChart& chart = *componentState().goChart;
    chart.Initialize(control.get(), "Header", "", "Month", "Quantity");
    chart.setNumSeries(2);
    chart.setXMinData(1);
    chart.setXMaxData(12);
    chart.InitChart();
    require(knownChartType(chart.ChartType()), "InitChart chose chart type " + std::to_string(chart.ChartType()));
    require(chart.NumPoints() == 12, "InitChart changed the point count");
    if (!chart.View3D())
        require(chart.Rotation() == 0 && chart.Elevation() == 0 && chart.Depth() == 0,
                "a 2-D chart kept its 3-D angles");
}

void styleDialog()
{
    ui::frmChartSetup dialog;  // loads the stored style
    for (ui::NumericField* field : dialog.num3D) {
        const Variant v = field->Value();
        require(v.isNull() || (v.type() == VarType::Double && v.dbl() >= -45 && v.dbl() <= 45),
                "the style dialog shows an angle outside -45..45");
    }
    // What OK stores goes through the writer fuzz_ini runs on any text; its values are frmChartSetupTest's.
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);  // the style dialog is a widget
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(QString::fromStdString(settingsPath()));
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size(),
                "cannot write the settings file for the run");
    }
    // The component's objects, as GraphInitialize makes them.
    stand::Config cfg;
    cfg.settingsFile = settingsPath();
    cfg.appFolder = QDir::tempPath().toStdString();
    Ref<host::HostObjectFactory> factory = stand::makeFactory(cfg);
    ScopedComponentState state;
    state->goAppServices = Variant(factory->create(host::HostClass::AppServices));
    state->goSettings = Variant(factory->create(host::HostClass::Settings));
    state->goChart = makeRef<c2dChart>([&] { return state->goAppServices; }, [&] { return state->goSettings; },
                                       state->chartFlags);

    expectOnly({kSettingsError}, "InitChart", initChart);
    expectOnly({kSettingsError}, "the style dialog", styleDialog);
    return 0;
}
