// The settings file on any text: the test stand's INI reader, InitChart reading the stored chart
// style through the settings object, and the style dialog loading it. Every refusal is kg::Error;
// a style read gives a chart type the control knows and 3-D angles the dialog can show; writing a
// key keeps every other byte of the file and every other entry, and reads back as written.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <map>

#include "chart/c2dChart.h"
#include "requests/ComponentState.h"
#include "core/Convert.h"
#include "FuzzSupport.h"
#include "teststand/RawIni.h"
#include "teststand/SettingsFile.h"
#include "teststand/TestStand.h"
#include "ui/NumericField.h"
#include "ui/frmChartSetup.h"

using namespace kg;
using kg::fuzz::expectOnly;
using kg::fuzz::require;
namespace stand = kg::teststand;
namespace rawini = kg::teststand::rawini;

namespace {

constexpr const char* kStyleKeys[] = {"View3D", "Rotation", "Elevation", "Depth", "Style", "LabelsOnDefault"};
const int32_t kSettingsError = errc::HostBase + stand::hosterr::Settings;

std::string settingsPath()
{
    static QTemporaryDir folder;  // removed at exit
    static const std::string path = folder.filePath(QStringLiteral("settings.ini")).toStdString();
    return path;
}

// Entries as the component sees them: UTF-8 texts (a lone surrogate from a hand-written escape
// is the same "?" before and after a write).
std::map<std::string, std::string> asTexts(const rawini::Entries& entries)
{
    std::map<std::string, std::string> texts;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        texts[it.key().toStdString()] = it.value().toStdString();
    return texts;
}

// Writing one key changes that key's line, or adds lines at one place, and nothing else: every
// other byte stays as it was, every other entry reads as before, and the key reads back as written.
void checkLosslessWrite(const QByteArray& text)
{
    static const QString keys[] = {"Tavix/2dCharts/Style", "Tavix/2dCharts/Rotation", "General/x", "Style",
                                   "Other/a b/c", QString::fromUtf8("Tavix/Grüße")};
    static const QString values[] = {"Pie", "", " 10", "a;b,c", "say \"hi\"", "line\nbreak", "@x", QString::fromUtf8("€")};
    const size_t pick = std::hash<std::string>{}(text.toStdString());
    const QString key = keys[pick % std::size(keys)], value = values[pick / std::size(keys) % std::size(values)];
    const rawini::Entries before = rawini::entriesOf(text);
    const QByteArray written = rawini::withEntries(text, {{key, value}});

    auto expected = asTexts(before);
    expected[key.toStdString()] = value.toStdString();
    const auto after = asTexts(rawini::entriesOf(written));
    require(after == expected, "a write lost, changed or added an entry (wrote \"" + key.toStdString() + "\" = \"" +
                                   value.toStdString() + "\"); written:\n" + written.toStdString());
    if (before.contains(key) && before.value(key) == value)
        require(written == text, "a write of the value stored changed the file");

    // What differs: bytes taken out and put in between the same beginning and end.
    const qsizetype n = text.size(), m = written.size();
    qsizetype head = 0, tail = 0;
    while (head < n && head < m && text[head] == written[head]) ++head;
    while (tail < n - head && tail < m - head && text[n - 1 - tail] == written[m - 1 - tail]) ++tail;
    const QByteArrayView out = QByteArrayView(text).sliced(head, n - head - tail);
    const QByteArrayView in = QByteArrayView(written).sliced(head, m - head - tail);
    const auto oneLine = [](QByteArrayView b) { return !b.contains('\n') && !b.contains('\r'); };
    require(out.isEmpty() || (oneLine(out) && oneLine(in)),
            "a write changed more than its key's line; written:\n" + written.toStdString());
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
    // What OK stores is written by the same writer checkLosslessWrite runs on any text; the values
    // it stores are frmChartSetupTest's.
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
    checkLosslessWrite(text);

    {
        QFile f(QString::fromStdString(settingsPath()));
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size(),
                "cannot write the settings file for the run");
    }
    const stand::SettingsFile file(settingsPath());
    for (const char* key : kStyleKeys)
        expectOnly({kSettingsError}, "SettingsFile::read", [&] { file.read(std::string("Tavix/2dCharts/") + key); });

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
