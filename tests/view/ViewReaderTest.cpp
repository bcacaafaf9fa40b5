// For readers without a mouse or without sight: the keyboard highlight and its tip after each key
// (round at the ends, over bars, lines and pie slices), its mark on the screen only, the tree a
// screen reader reads with the Focus event of a move, and series switched off from the legend.
#include <QAccessible>
#include <QToolTip>

#include "control/render/ChartExport.h"
#include "control/view/ChartFocus.h"
#include "core/Error.h"
#include "view/ViewFixture.h"

namespace kg::control::test {
namespace {

// The monthly figures, or a pie of three jobs' slices.
struct ReaderView : ViewFixture {
    void show(int16_t chartType)
    {
        chart = makeRef<ChartControl>();  // each row on a chart of its own
        if (chartType != kPie) return showMonthly(chartType);
        samples::styleLikeTheChartObject(*chart, "Jobs");
        samples::fillPie(*chart, {10, 30, 20});
        chart->setSeriesLabels({"Jobs"});
        chart->setPointLabels({"Open", "Closed", "Held"});
        makeView();
    }
};

TEST_F(ReaderView, KeysStepThroughTheValuesWithTheirTips)
{
    const struct {
        const char* name;
        int16_t chartType;
        std::vector<int> keys;
        const char* tip;  // of the highlight after the keys; "" without one
        int32_t hidden = 0;  // a series switched off in the legend first
        Qt::KeyboardModifiers modifiers = {};
        bool failed = false;  // a failure shown in place of the chart
    } cases[] = {
        {"leftFromFirstWraps", kBar, {Qt::Key_Right, Qt::Key_Left}, "Series 1, Jun: 95"},
        {"downKeepsThePoint", kBar, {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, "Series 2, Mar: 12.5"},
        {"upFromFirstWraps", kBar, {Qt::Key_Right, Qt::Key_Up}, "Series 3, Jan: 44"},
        {"escapeDropsIt", kBar, {Qt::Key_Right, Qt::Key_Escape}, ""},
        {"resetKeepsIt", kBar, {Qt::Key_Right, Qt::Key_Right, Qt::Key_R}, "Series 1, Feb: 43"},
        {"ctrlArrowIsNoStep", kBar, {Qt::Key_Right}, "", 0, Qt::ControlModifier},
        {"nothingUnderAFailure", kBar, {Qt::Key_Right}, "", 0, {}, true},
        {"switchedOffIsSkipped", kBar, {Qt::Key_Right, Qt::Key_Down}, "Series 3, Jan: 44", 2},
        {"pieSlices", kPie, {Qt::Key_Right, Qt::Key_Right}, "Jobs, Closed: 30"},
        {"switchedOffSlice", kPie, {Qt::Key_Home, Qt::Key_Right}, "Jobs, Held: 20", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.chartType);
        if (c.hidden) chart->data().setSeriesShown(c.hidden, false);
        if (c.failed) chart->setFailure(13, "Type mismatch");
        for (int k : c.keys) key(k, c.modifiers);
        EXPECT_EQ(view->highlightText().toStdString(), c.tip);
        if (*c.tip) EXPECT_EQ(QToolTip::text().toStdString(), c.tip);
    }
}

// The mark is drawn over the highlighted value (where the mouse finds it too), on the screen only:
// bars, a line on the right axis, a slice of the second of several pies. view_dense runs these at
// twice the density.
struct MarkCase {
    const char* name;
    int16_t chartType;
    std::vector<int> keys;
    const char* tip;
};

class MarkTest : public ReaderView, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTest, IsOnTheScreenAtTheValueAndNotInTheExport)
{
    const MarkCase& c = GetParam();
    showMonthly(c.chartType);  // as a pie: one pie a month
    if (c.chartType == kPlot) {  // two measures of other sizes: the second is read on the right
        chart->data().setSeriesCount(2);
        for (int32_t p = 1; p <= 6; ++p) chart->data().setY(2, p, chart->data().y(2, p) * 100);
        chart->setSeriesAxes({ValueAxis::Left, ValueAxis::Right});
    }
    const QImage plain = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int k : c.keys) key(k);
    const QImage marked = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect changed;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    const qreal dpr = view->devicePixelRatio();
    EXPECT_EQ(view->highlightText().toStdString(), c.tip);
    EXPECT_EQ(view->toolTipAt(QRectF(changed).center() / dpr).toStdString(), c.tip);
    // At the screen's density (QT_SCALE_FACTOR=2 gives twice the pixels), not scaled up.
    EXPECT_EQ(renderImage(*chart, view->size(), int(dpr)).convertToFormat(QImage::Format_RGB32), plain);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkTest,
    ::testing::Values(MarkCase{"bar", kBar, {Qt::Key_End}, "Series 1, Jun: 95"},
                      MarkCase{"rightAxisLine", kPlot, {Qt::Key_Right, Qt::Key_Down}, "Series 2, Jan: 3700"},
                      // Right past a pie's last slice goes on to the next pie.
                      MarkCase{"pieOfSeveral", kPie, {Qt::Key_End, Qt::Key_Right}, "Series 1, Feb: 43"}),
    rowName);

std::vector<std::string> accessibleEvents;

TEST_F(ReaderView, ReadsTheChartAndHearsTheHighlight)
{
    const struct {
        const char* name;
        int16_t chartType;
        const char* description;
        std::vector<std::string> rows;  // names of the children
        const char* firstValue;         // name of the last row's first child
        int32_t values;                 // children of the last row
    } cases[] = {{"bars", kBar, "Bar chart, 3 series, 6 points; Y axis Quantity, 0 to 100; X axis Month",
                  {"Series 1", "Series 2", "Series 3"}, "Series 3, Jan: 44", 6},
                 {"pie", kPie, "Pie chart, 3 slices", {"Jobs"}, "Jobs, Open: 10", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.chartType);
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(view.get());
        ASSERT_TRUE(top && top->role() == QAccessible::Chart);
        EXPECT_EQ(top->text(QAccessible::Name).toStdString(), chart->header().text);
        EXPECT_EQ(top->text(QAccessible::Description).toStdString(), c.description);
        std::vector<std::string> rows;
        for (int i = 0; i < top->childCount(); ++i) rows.push_back(top->child(i)->text(QAccessible::Name).toStdString());
        ASSERT_EQ(rows, c.rows);
        QAccessibleInterface* row = top->child(rows.size() - 1);
        EXPECT_EQ(top->indexOfChild(row), int(rows.size() - 1));
        ASSERT_EQ(row->childCount(), c.values);
        EXPECT_EQ(row->child(0)->text(QAccessible::Name).toStdString(), c.firstValue);
        EXPECT_TRUE(row->child(0)->parent() == row && row->parent() == top);
        EXPECT_FALSE(row->child(0)->rect().isEmpty());

        accessibleEvents.clear();
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            if (e->type() == QAccessible::Focus)
                accessibleEvents.push_back(e->accessibleInterface()->text(QAccessible::Name).toStdString());
        });
        for (int k : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Right}) key(k);
        QAccessible::installUpdateHandler(before);
        ASSERT_EQ(accessibleEvents.size(), 3u);
        EXPECT_EQ(accessibleEvents[1], c.firstValue);
        EXPECT_EQ(top->focusChild(), row->child(1));
        EXPECT_TRUE(row->child(1)->state().focused);
    }
}

// A click on a legend entry switches its series off and on: gone from the picture, the axis and
// the screen reader's tree (the data table: frmChartReaderTest), its entry greyed; the values are
// kept.
TEST_F(ViewFixture, LegendEntryAndKeysSwitchASeriesOffAndOn)
{
    showMonthly();
    chart->data().setY(3, 5, 250);  // the one value that needs a taller axis
    const double tallAxis = layout().yScale.max;
    const QPointF entry = layout().legendItems.at(2).swatch.center();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, entry.toPoint());
    EXPECT_FALSE(chart->data().isSeriesShown(3));
    EXPECT_LT(layout().yScale.max, tallAxis);
    EXPECT_EQ(chart->data().y(3, 5), 250);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view.get())->childCount(), 2);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(view.get())
                    ->text(QAccessible::Description)
                    .endsWith("; 1 series switched off: Series 3"));

    QTest::mouseClick(view.get(), Qt::LeftButton, {}, entry.toPoint());
    EXPECT_TRUE(chart->data().isSeriesShown(3));
    EXPECT_EQ(layout().yScale.max, tallAxis);

    // The keys do what the mouse does and the reader hears where focus is: Space switches the
    // highlighted value's series off as its legend entry does (Space on nothing, all back on);
    // Escape drops the highlight and hands the reader's focus back to the chart.
    std::vector<QString> heard;
    static std::vector<QString>* log = nullptr;
    log = &heard;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
        if (e->type() == QAccessible::Focus) log->push_back(e->accessibleInterface()->text(QAccessible::Name));
    });
    for (int k : {int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_Space)}) key(k);
    EXPECT_FALSE(chart->data().isSeriesShown(2));
    EXPECT_TRUE(view->highlightText().isEmpty());
    key(Qt::Key_Space);
    EXPECT_TRUE(chart->data().isSeriesShown(2));
    key(Qt::Key_Right);
    key(Qt::Key_Escape);
    QAccessible::installUpdateHandler(before);
    ASSERT_EQ(heard.size(), 5u);  // two steps, the chart, a step, the chart
    EXPECT_EQ(heard[2].toStdString(), chart->header().text);
    EXPECT_EQ(heard[4].toStdString(), chart->header().text);

    // In place of a failed chart the reader hears what the view shows: the failure, no values.
    chart->setFailure(5, "the grid has no rows");
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(view.get());
    EXPECT_EQ(top->text(QAccessible::Name).toStdString(), "The chart could not be drawn");
    EXPECT_EQ(top->text(QAccessible::Description).toStdString(), errorText(5, "the grid has no rows"));
    EXPECT_EQ(top->childCount(), 0);
}

// Every switch of a series, by key or legend click, is told to the reader at once by name: the
// chart's description changes (its DescriptionChanged event goes out) and leads with what the
// switch did until the reader moves on.
TEST_F(ReaderView, ASwitchIsToldByName)
{
    const struct {
        const char* name;
        int16_t chartType;
        std::vector<int> keys;   // then
        int32_t legendClick;     // the legend entry clicked (from 1), 0 for none
        const char* heard;       // the description sent with the DescriptionChanged event
        bool blankLabels = false;  // series labels that are empty texts, as a measure chart's
    } cases[] = {
        {"spaceHides", kBar, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space}, 0,
         "Series 2 hidden. Bar chart, 2 series, 6 points; Y axis Quantity, 0 to 100; X axis Month; "
         "1 series switched off: Series 2"},
        {"enterOnNothingShowsAll", kBar, {Qt::Key_Right, Qt::Key_Space, Qt::Key_Return}, 0,
         "All series shown. Bar chart, 3 series, 6 points; Y axis Quantity, 0 to 100; X axis Month"},
        {"legendHides", kBar, {}, 3,
         "Series 3 hidden. Bar chart, 2 series, 6 points; Y axis Quantity, 0 to 100; X axis Month; "
         "1 series switched off: Series 3"},
        {"legendShowsAgain", kBar, {Qt::Key_Right, Qt::Key_Space}, 1,
         "Series 1 shown. Bar chart, 3 series, 6 points; Y axis Quantity, 0 to 100; X axis Month"},
        {"pieSlice", kPie, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space}, 0, ""},
        {"blankLabelIsNumbered", kBar, {Qt::Key_Right, Qt::Key_Space}, 0,
         "Series 1 hidden. Bar chart, 2 series, 6 points; Y axis Quantity, 0 to 100; X axis Month; "
         "1 series switched off: Series 1",
         true},
    };
    static std::vector<std::string>* log = nullptr;
    std::vector<std::string> heard;
    log = &heard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.chartType);
        if (c.blankLabels) chart->setSeriesLabels({"", " ", ""});
        heard.clear();
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            if (e->type() == QAccessible::DescriptionChanged)
                log->push_back(e->accessibleInterface()->text(QAccessible::Description).toStdString());
        });
        for (int k : c.keys) key(k);
        if (c.legendClick)
            QTest::mouseClick(view.get(), Qt::LeftButton, {},
                              layout().legendItems.at(size_t(c.legendClick - 1)).swatch.center().toPoint());
        QAccessible::installUpdateHandler(before);
        ASSERT_FALSE(heard.empty()) << "nothing told";
        if (*c.heard) EXPECT_EQ(heard.back(), c.heard);
        else EXPECT_EQ(heard.back().substr(0, 14), "Closed hidden.");
        // Moving on drops the lead; the switched-off names stay.
        key(Qt::Key_Home);
        const QString now = QAccessible::queryAccessibleInterface(view.get())->text(QAccessible::Description);
        EXPECT_FALSE(now.contains(QStringLiteral(" hidden. ")) || now.contains(QStringLiteral(" shown. ")));
    }
}

// Small-multiple pies stand in a grid (three columns, two rows here): Up and Down walk its columns,
// round at the ends; Left and Right run through the slices on into the neighbouring pies.
TEST(PieGridKeysTest, UpAndDownByTheGridsRows)
{
    std::vector<FocusRow> rows;
    for (int32_t p = 1; p <= 5; ++p)
        rows.push_back({0, p, {}, {ChartHit{1, p, 1}, ChartHit{2, p, 2}}, QPointF(100 * ((p - 1) % 3), 80 * ((p - 1) / 3))});
    const struct {
        int32_t fromPie, fromSeries;
        int key;
        int32_t toPie, toSeries;
    } steps[] = {{1, 2, Qt::Key_Down, 4, 2}, {4, 1, Qt::Key_Down, 1, 1}, {2, 1, Qt::Key_Up, 5, 1},
                 {3, 1, Qt::Key_Down, 3, 1}, {3, 2, Qt::Key_Right, 4, 1}, {1, 1, Qt::Key_Left, 5, 2}};
    for (const auto& step : steps) {
        const std::optional<ChartHit> to = stepFrom(rows, ChartHit{step.fromSeries, step.fromPie, 0}, step.key);
        ASSERT_TRUE(to);
        EXPECT_EQ(std::make_pair(to->point, to->series), std::make_pair(step.toPie, step.toSeries))
            << "from pie " << step.fromPie << " key " << step.key;
    }
}

}  // namespace
}  // namespace kg::control::test
