#include "ui/ChartDataWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "control/render/ChartDataTable.h"
#include "control/view/ChartView.h"

namespace kg::ui {

namespace {
constexpr const char* kObjectName = "ChartData";
}  // namespace

ChartDataWindow::ChartDataWindow(control::ChartView& view, QWidget* owner) : QDialog(owner), chart_(view.chart())
{
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Chart Data"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    table_ = new QTableWidget(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAccessibleName(QStringLiteral("Charted values"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy Data"), QDialogButtonBox::ActionRole);
    // What the table shows.
    connect(copy, &QPushButton::clicked, this, [this] { copyDataTable(data_, forFiles_); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(640, 320);
    refill();
    // The table follows the chart: a redraw, another measure, a series switched off.
    connect(&view, &control::ChartView::chartChanged, this, &ChartDataWindow::refill);
}

void ChartDataWindow::refill()
{
    data_ = chart_.failure() ? control::DataTable{} : control::chartedTable(chart_, control::ValueStyle::ForPeople);
    forFiles_ = chart_.failure() ? control::DataTable{} : control::chartedTable(chart_, control::ValueStyle::ForFiles);
    const control::DataTable& data = data_;
    const int columns = std::max(0, int(data.header.size()) - 1);
    table_->clear();
    table_->setRowCount(int(data.rows.size()));
    table_->setColumnCount(columns);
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
}

ChartDataWindow* ChartDataWindow::of(const QWidget& owner)
{
    return owner.findChild<ChartDataWindow*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

ChartDataWindow* ChartDataWindow::showFor(QWidget& owner, control::ChartView& view)
{
    ChartDataWindow* window = of(owner);
    if (!window) {
        window = new ChartDataWindow(view, &owner);
        // The frame the window manager gives the chart window is likely the one this gets too.
        const QRect ownerFrame = owner.frameGeometry();
        const QMargins frame(owner.geometry().left() - ownerFrame.left(), owner.geometry().top() - ownerFrame.top(),
                             ownerFrame.right() - owner.geometry().right(), ownerFrame.bottom() - owner.geometry().bottom());
        QScreen* screen = owner.screen() ? owner.screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : ownerFrame;
        const QSize outer = window->size().grownBy(frame).boundedTo(area.size());
        window->resize(outer.shrunkBy(frame));
        window->move(besideOwner(ownerFrame, outer, area));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QPoint besideOwner(const QRect& ownerFrame, QSize size, const QRect& area)
{
    const int w = size.width(), h = size.height();
    // Along the owner's edge, kept inside the screen.
    const int y = std::clamp(ownerFrame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - h));
    const int x = std::clamp(ownerFrame.left(), area.left(), std::max(area.left(), area.right() + 1 - w));
    if (ownerFrame.right() + w <= area.right()) return {ownerFrame.right() + 1, y};
    if (ownerFrame.left() - w >= area.left()) return {ownerFrame.left() - w, y};
    if (ownerFrame.bottom() + h <= area.bottom()) return {x, ownerFrame.bottom() + 1};
    if (ownerFrame.top() - h >= area.top()) return {x, ownerFrame.top() - h};
    // Nowhere beside it: over its right part, as far right as the screen allows.
    return {std::max(area.left(), area.right() + 1 - w), y};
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
