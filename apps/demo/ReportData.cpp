/*
 * Reads the JSON form files that the sample writer produces into ReportData. readForm parses one
 * file into a JSON object. readGrid turns one grid object into rows of cell text and requires
 * every row to be as wide as the first. loadReportData reads the four grids, the two dates and the
 * cboFields entries, and replaces its output only when all of them were read. loadSettingsGrid
 * reads one file's gridsettings1 and stores it under another name. Every failure names the file
 * and the element that failed.
 */
#include "apps/demo/ReportData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "apps/demo/ReportTotals.h"

namespace kg::demo {

namespace {

const char* const kGridNames[] = {"grid1", "grid2", "grid3", "gridsettings1"};

QString cellText(const QJsonValue& v)
{
    // Numbers go through numberCellText so they read as the form shows them; booleans, arrays,
    // objects and null become empty cells.
    if (v.isDouble()) return numberCellText(v.toDouble());
    if (v.isString()) return v.toString();
    return QString();  // null: an empty cell
}

bool readGrid(const QJsonObject& json, const QString& where, GridData& grid, QString& why)
{
    // fixedRows defaults to 1, and a grid without cells gives zero rows with no error.
    grid.fixedRows = json.value("fixedRows").toInt(1);
    const QJsonArray rows = json.value("cells").toArray();
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows[r].isArray()) {
            why = where + ": row " + QString::number(r) + " is not a list of cells";
            return false;
        }
        QStringList row;
        for (const QJsonValue& cell : rows[r].toArray()) row << cellText(cell);
        // The first row sets the width: if it has 3 cells, a row 2 with 4 cells fails with "row 2
        // has 4 cells, not 3".
        if (r > 0 && row.size() != grid.cells.front().size()) {
            why = where + ": row " + QString::number(r) + " has " + QString::number(row.size()) + " cells, not " +
                  QString::number(grid.cells.front().size());
            return false;
        }
        grid.cells << row;
    }
    return true;
}

bool readDate(const QJsonObject& form, const char* name, const QString& file, QDate& out, QString& why)
{
    // A missing value, or one not in YYYY-MM-DD form, gives an invalid date and fails.
    out = QDate::fromString(form.value(name).toString(), Qt::ISODate);
    if (!out.isValid()) why = file + ": " + name + " is not a YYYY-MM-DD date";
    return out.isValid();
}

bool readForm(const QString& path, QJsonObject& form, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = "cannot read " + path + ": " + file.errorString();
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Invalid JSON and a top-level array both fail here.
    if (!doc.isObject()) {
        why = path + " is not a form file: " + error.errorString();
        return false;
    }
    form = doc.object();
    return true;
}

}  // namespace

bool loadSettingsGrid(const QString& path, const QString& name, ReportData& out, QString& why)
{
    QJsonObject form;
    GridData grid;
    if (!readForm(path, form, why) || !readGrid(form.value("gridsettings1").toObject(), path + ": gridsettings1", grid, why))
        return false;
    // Replaces any grid already stored under `name`.
    out.grids[name] = grid;
    return true;
}

bool loadReportData(const QString& path, ReportData& out, QString& why)
{
    QJsonObject form;
    if (!readForm(path, form, why)) return false;
    ReportData data;
    for (const char* name : kGridNames)
        if (!readGrid(form.value(name).toObject(), path + ": " + name, data.grids[name], why)) return false;
    if (!readDate(form, "dtpFromDate", path, data.fromDate, why) || !readDate(form, "dtpToDate", path, data.toDate, why))
        return false;
    // Only element "1" of cboFields is read; entries that are not strings become empty text.
    for (const QJsonValue& v : form.value("cboFields").toObject().value("1").toArray()) data.fields << v.toString();
    // `out` is replaced only here, so any earlier failure leaves it as it was.
    out = data;
    return true;
}

}  // namespace kg::demo
