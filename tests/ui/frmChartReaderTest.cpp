// The chart window for every reader, with the real windows offscreen: the keys reach the chart
// and the menu shortcuts still work, View Data and Copy Data give exactly what is charted, Save As
// writes CSV and workbooks, and a series switched off in the legend stays out of every copy until the next request.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>

#include "control/render/ChartDataTable.h"
#include "control/render/ChartLayout.h"
#include "control/view/ChartView.h"
#include "ui/ChartDataWindow.h"
#include "ChartWindowFixture.h"
#include "render/ZipEntries.h"

namespace kg {
namespace {

struct ReaderWindow : test::WindowFixture {
    control::ChartView& view() { return *window().chartView(); }
    QString saved(const char* name)
    {
        prompts.saveFiles.push_back(dir.filePath(name).toStdString());
        window().mnuSaveAs->trigger();
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

const char* const kBothRows = "Series,C1,C2,C3\r\nRow 1,11,12,13\r\nRow 2,21,22,23\r\n";

TEST_F(ReaderWindow, KeysReachTheChartAndTheShortcutsStillWork)
{
    drawHourly(5);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_Tab);
    EXPECT_TRUE(view().hasFocus());
    for (int k : {Qt::Key_End, Qt::Key_Down}) QTest::keyClick(&view(), Qt::Key(k));
    EXPECT_EQ(view().highlightText(), "Row 2, C3: 23");

    QTest::keyClick(&view(), Qt::Key_D, Qt::ControlModifier);
    const ui::ChartDataWindow* data = ui::ChartDataWindow::of(window());
    ASSERT_NE(data, nullptr);
    const QTableWidget* t = data->table();
    EXPECT_EQ(t->verticalHeaderItem(1)->text() + QString(" of %1: ").arg(t->rowCount()) + t->item(1, 2)->text(),
              "Row 2 of 2: 23");
    EXPECT_EQ(view().highlightText(), "Row 2, C3: 23");  // the chart keeps its place
}

TEST_F(ReaderWindow, SwitchedOffSeriesStaysOutOfEveryCopyUntilTheNextRequest)
{
    drawHourly(5);
    EXPECT_EQ(saved("all.csv"), kBothRows);
    const control::ChartLayout l = control::computeLayout(window().Chart1(), QRectF(view().rect()));
    QTest::mouseClick(&view(), Qt::LeftButton, {}, l.legendItems.at(0).swatch.center().toPoint());

    const QString oneRow = "Series,C1,C2,C3\r\nRow 2,21,22,23\r\n";
    EXPECT_EQ(saved("one.csv"), oneRow);
    window().mnuCopyData->trigger();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), "Series\tC1\tC2\tC3\nRow 2\t21\t22\t23\n");
    EXPECT_EQ(QString::fromUtf8(copied->data("text/csv")), oneRow);

    drawHourly(5);
    EXPECT_EQ(saved("again.csv"), kBothRows);
    EXPECT_TRUE(prompts.messages.empty());
}

// Save As to a workbook: its About sheet names the request drawn and the form's date range.
TEST_F(ReaderWindow, SaveAsWritesAWorkbookOfTheRequest)
{
    drawHourly(5);
    saved("chart.xlsx");
    QFile workbook(dir.filePath("chart.xlsx"));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    const QMap<QString, QByteArray> files = test::zipEntries(workbook.readAll());
    EXPECT_TRUE(files.value("xl/sharedStrings.xml").contains("GenerateChart_HourlyGraph1"));
    // 1 Jul 2013 and 30 Jun 2014 as date serials, in the About sheet's cells.
    for (const char* date : {"<v>41456</v>", "<v>41820</v>"})
        EXPECT_TRUE(files.value("xl/worksheets/sheet2.xml").contains(date)) << date;
}

}  // namespace
}  // namespace kg
