/*
 * Builds the report screen as named Qt widgets, loads a ReportData into them and keeps grid1,
 * grid2 and grid3 consistent as the user edits. fill writes every grid through fillGrid, then the
 * dates and the field list, with filling_ raised so that the cellChanged signals from setItem
 * start no recalculation. After a user edit, onCellChanged runs keepDerivedFigures under the same
 * flag, so its own writes do not re-enter. It then calls showTotals, which reads the tables
 * through cellsOf, updates the label and emits totalsChanged.
 */
#include "apps/demo/ReportForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kg::demo {

namespace {

struct GridTab {
    const char* name;
    const char* title;
};
// The order here is the order of the tabs and of filling. A name missing from ReportData::grids is
// filled from a default GridData, which empties that table.
const GridTab kGridTabs[] = {{"grid1", "Bookings (grid1)"},
                             {"grid2", "Value (grid2)"},
                             {"grid3", "Average value (grid3)"},
                             {"gridsettings1", "Quote types (gridsettings1)"},
                             {"gridSalesDeclaration", "Sales declaration (its gridsettings1)"},
                             {"gridServiceCategories", "Service categories (its gridsettings1)"}};
// The name the component asks for, and the screen property naming the table that answers it.
const char* const kSettingsGrid = "gridsettings1";

QDateEdit* makePicker(const char* name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("dd/MM/yyyy");
    return picker;
}

// FixedRows is the property fillGrid sets; before any fill it is absent, and one caption row is
// assumed.
int fixedRowsOf(const QTableWidget* table)
{
    const QVariant v = table->property("FixedRows");
    return v.isValid() ? v.toInt() : 1;
}

}  // namespace

// The returned text function reads the table live when called, so the GridCells must not outlive
// the table. A cell with no item reads as an empty string, which the totals count as nothing.
GridCells cellsOf(const QTableWidget* table)
{
    GridCells cells;
    cells.rows = table->rowCount();
    cells.cols = table->columnCount();
    cells.fixedRows = fixedRowsOf(table);
    cells.text = [table](int row, int col) {
        const QTableWidgetItem* item = table->item(row, col);
        return item ? item->text() : QString();
    };
    return cells;
}

ReportForm::ReportForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmReports");
    dtpFromDate_ = makePicker("dtpFromDate", this);
    dtpToDate_ = makePicker("dtpToDate", this);
    cboFields_ = new QComboBox(this);
    cboFields_->setObjectName("cboFields_1");

    // Each field named by its label, for readers as for Alt and the label's letter.
    auto* range = new QHBoxLayout;
    auto labelled = [this, range](const QString& text, QWidget* field, int stretch) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        range->addWidget(label);
        range->addWidget(field, stretch);
    };
    labelled(tr("&From"), dtpFromDate_, 0);
    range->addSpacing(12);
    labelled(tr("&To"), dtpToDate_, 0);
    range->addSpacing(12);
    labelled(tr("Job status &fields"), cboFields_, 1);

    tabs_ = new QTabWidget(this);
    for (const GridTab& tab : kGridTabs) {
        auto* table = new QTableWidget(tabs_);
        table->setObjectName(tab.name);
        // Row 0 and column 0 are the grid's own captions, so Qt's headers would only repeat numbers.
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setAlternatingRowColors(true);
        table->setAccessibleName(tr(tab.title));
        connect(table, &QTableWidget::cellChanged, this,
                [this, table](int row, int col) { onCellChanged(table, row, col); });
        tabs_->addTab(table, tr(tab.title));
    }

    lblTotals_ = new QLabel(this);
    lblTotals_->setObjectName("lblTotals");
    lblTotals_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(tabs_, 1);
    layout->addWidget(lblTotals_);
}

QTableWidget* ReportForm::grid(const QString& name) const { return findChild<QTableWidget*>(name); }

// Stores the chosen table's name in the form's dynamic property "gridsettings1".
// useSettingsGrid("gridSalesDeclaration") sets it to that name and brings that tab forward; a name
// with no table resets it to "gridsettings1" and leaves the current tab.
void ReportForm::useSettingsGrid(const QString& name)
{
    const QTableWidget* table = grid(name);
    setProperty(kSettingsGrid, table ? name : QString::fromLatin1(kSettingsGrid));
    if (table) tabs_->setCurrentWidget(const_cast<QTableWidget*>(table));
}

void ReportForm::fill(const ReportData& data)
{
    filling_ = true;
    for (const GridTab& tab : kGridTabs) fillGrid(grid(tab.name), data.grids.value(tab.name));
    dtpFromDate_->setDate(data.fromDate);
    dtpToDate_->setDate(data.toDate);
    cboFields_->clear();
    cboFields_->addItems(data.fields);
    filling_ = false;
    showTotals();
}

void ReportForm::fillGrid(QTableWidget* table, const GridData& data)
{
    // The first row sets the column count. A shorter row yields empty texts through value(c), and
    // cells past the first row's length are not shown.
    const int rows = data.cells.size(), cols = rows ? data.cells.front().size() : 0;
    table->clearContents();
    table->setRowCount(rows);
    table->setColumnCount(cols);
    table->setProperty("FixedRows", data.fixedRows);
    QFont bold = table->font();
    bold.setBold(true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto* item = new QTableWidgetItem(data.cells[r].value(c));
            // With fixedRows 1, row 0 and column 0 become read-only bold captions and every other
            // cell a right-aligned figure; fixedRows 2 would make row 1 a caption row too.
            if (r < data.fixedRows || c == 0) {
                // Captions belong to the report's layout, not to its figures.
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setFont(bold);
                item->setBackground(table->palette().button());
            } else {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(r, c, item);
        }
    // Qt's headers stay hidden (row 0 and column 0 show the captions), but a reader names a column
    // by its header: the grid's first row, and a row by its first column.
    QStringList columns, rows_;
    for (int c = 0; c < cols; ++c) columns << (rows ? data.cells.front().value(c) : QString());
    for (int r = 0; r < rows; ++r) rows_ << data.cells[r].value(0);
    table->setHorizontalHeaderLabels(columns);
    table->setVerticalHeaderLabels(rows_);
    table->resizeColumnsToContents();
}

void ReportForm::onCellChanged(QTableWidget* table, int row, int col)
{
    // Edits made by fill or by keepDerivedFigures arrive here with filling_ set and are ignored,
    // which keeps put's own setText from re-entering.
    if (filling_) return;
    filling_ = true;
    const QString name = table->objectName();
    // Only data rows of grid1 and grid2 drive derived figures. Edits to captions, grid3 or a
    // settings grid only refresh the totals.
    if ((name == "grid1" || name == "grid2") && row >= fixedRowsOf(table)) keepDerivedFigures(row, col);
    filling_ = false;
    showTotals();
}

void ReportForm::keepDerivedFigures(int row, int col)
{
    QTableWidget* counts = grid("grid1");
    QTableWidget* values = grid("grid2");
    QTableWidget* averages = grid("grid3");
    auto put = [](QTableWidget* table, int r, int c, double v) {
        if (QTableWidgetItem* item = table->item(r, c)) item->setText(numberCellText(v));
    };
    const GridCells c1 = cellsOf(counts), c2 = cellsOf(values), c3 = cellsOf(averages);
    // An edit in column 0, past column 12 or in either grid's Total column changes no month, so
    // nothing is recomputed.
    if (!isMonthColumn(c1, col) || !isMonthColumn(c2, col)) return;
    const int total1 = totalColumn(c1), total2 = totalColumn(c2), total3 = totalColumn(c3);
    // Each Total is rewritten from the row's months. A grid without a Total column (-1) is left
    // alone, and put rewrites only existing items, never creating one.
    if (row < c1.rows && total1 > 0) put(counts, row, total1, rowMonthSum(c1, row));
    if (row < c2.rows && total2 > 0) put(values, row, total2, rowMonthSum(c2, row));
    // grid3 holds value per booking, cell by cell and for the row, so it follows both grids.
    if (row >= c1.rows || row >= c2.rows || row >= c3.rows) return;
    double count = 0, value = 0;
    readCellNumber(c1.text(row, col), count);
    readCellNumber(c2.text(row, col), value);
    // For example, 4 bookings and a value of 100 in the edited month put 25 in grid3's same cell,
    // and a count of 0 puts 0. grid3's Total is the row's value total over its booking total, not
    // a mean of its month cells.
    if (col < c3.cols) put(averages, row, col, average(value, count));
    if (total3 > 0) put(averages, row, total3, average(rowMonthSum(c2, row), rowMonthSum(c1, row)));
}

ReportTotals ReportForm::totals() const { return reportTotals(cellsOf(grid("grid1")), cellsOf(grid("grid2"))); }

int ReportForm::dataRows(const QString& gridName) const
{
    const QTableWidget* table = grid(gridName);
    // For example, eleven rows with FixedRows 1 give 10 series; an unknown grid gives 0.
    return table ? table->rowCount() - fixedRowsOf(table) : 0;
}

void ReportForm::showTotals()
{
    const ReportTotals t = totals();
    // Runs after fill and after each user edit, once the flag is down, so the label and
    // totalsChanged follow every change exactly once.
    lblTotals_->setText(tr("Totals: %1 bookings, value %2, average value %3")
                            .arg(numberCellText(t.quantity), numberCellText(t.value), numberCellText(t.average)));
    emit totalsChanged();
}

}  // namespace kg::demo
