#include "ui/ChartDataDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "control/render/ChartDataTable.h"

namespace kg::ui {

ChartDataDialog::ChartDataDialog(const control::ChartControl& chart, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChartData"));
    setWindowTitle(QStringLiteral("Chart Data"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    data_ = control::chartedTable(chart, control::ValueStyle::ForPeople);
    forFiles_ = control::chartedTable(chart, control::ValueStyle::ForFiles);
    const control::DataTable& data = data_;
    const int columns = int(data.header.size()) - 1;
    table_ = new QTableWidget(int(data.rows.size()), columns, this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("Charted values"));
    for (int c = 0; c < columns; ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(data.header[size_t(c) + 1]));
    for (int r = 0; r < int(data.rows.size()); ++r) {
        const std::vector<QString>& row = data.rows[size_t(r)];
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(row.front()));
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(row[size_t(c) + 1]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy Data"), QDialogButtonBox::ActionRole);
    // What the table shows, even when the chart has been redrawn since.
    connect(copy, &QPushButton::clicked, this, [this] { copyDataTable(data_, forFiles_); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(640, 320);
}

namespace {
void putOnClipboard(const QString& tabbed, const QByteArray& csv)
{
    auto* mime = new QMimeData;
    mime->setText(tabbed);
    mime->setData(QStringLiteral("text/csv"), csv);
    QApplication::clipboard()->setMimeData(mime);
}
}  // namespace

void copyDataTable(const control::DataTable& forPeople, const control::DataTable& forFiles)
{
    putOnClipboard(control::delimitedText(forPeople, QLatin1Char('\t')),
                   control::delimitedText(forFiles, QLatin1Char(',')).toUtf8());
}

void copyChartData(const control::ChartControl& chart)
{
    const QByteArray csv = control::delimitedUtf8(chart, control::ValueStyle::ForFiles, QLatin1Char(','));
    putOnClipboard(QString::fromUtf8(control::delimitedUtf8(chart, control::ValueStyle::ForPeople, QLatin1Char('\t'))),
                   csv);
}

}  // namespace kg::ui
