// Loading a form file: the whole JSON document is checked and turned into the form's objects at
// once, so a malformed file is refused before any request reads from it.
#include <cmath>
#include <filesystem>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/Quoted.h"
#include "core/ValueConversion.h"
#include "core/Regional.h"
#include "core/Date.h"
#include "teststand/JobServer.h"
#include "core/Error.h"
#include "files/WholeFile.h"
#include "teststand/SourceForm.h"
#include "teststand/TestStand.h"

namespace kg::teststand {

namespace {

// Turns one form document into FormData. Each problem throws a FormFile host error that starts
// with name_, so a caller gets either a whole form or nothing.
class FormReader {
public:
    // `folder` (bytes, as the file system names it) is where a relative jobsDatabase is found.
    FormReader(std::string name, std::filesystem::path folder) : name_(std::move(name)), folder_(std::move(folder)) {}

    // Only the listed grid, picker and field-list names and jobsDatabase are looked up. Other
    // top-level members are ignored, and members that are not there stay out of the FormData.
    FormData read(const QByteArray& json)
    {
        QJsonParseError err{};
        QJsonDocument doc = QJsonDocument::fromJson(json, &err);
        // err.offset is a byte offset into json; position turns it into the line and column a
        // person reading the file can find.
        if (err.error != QJsonParseError::NoError)
            fail("is not valid JSON: " + err.errorString().toStdString() + " at " + position(json, err.offset));
        if (!doc.isObject()) fail("must hold one JSON object with the form's members");
        const QJsonObject top = doc.object();

        FormData form;
        for (const char* g : kGridMembers)
            if (top.contains(QLatin1String(g))) form.grids[g] = grid(g, top.value(QLatin1String(g)));
        for (const char* p : kPickerMembers)
            if (top.contains(QLatin1String(p))) form.pickers[p] = date(p, top.value(QLatin1String(p)));
        if (top.contains(QLatin1String(kFieldListMember))) {
            // Set even for an empty object, so "fieldLists": {} is told apart from no field lists
            // at all.
            form.hasFieldLists = true;
            form.fieldLists = fieldLists(top.value(QLatin1String(kFieldListMember)));
        }
        if (top.contains(QLatin1String("jobsDatabase"))) {
            const QJsonValue db = top.value(QLatin1String("jobsDatabase"));
            if (!db.isString() || db.toString().isEmpty())
                fail("jobsDatabase", "must be the name of the database file or server");
            // The name is text; the file system gets its bytes, and the folder's as they were given.
            // A server's name is no file's: it is taken as it is.
            const std::string text = db.toString().toStdString();
            const std::filesystem::path name = QFile::encodeName(db.toString()).toStdString();
            // A relative name is joined to the form's folder and normalised: folder /forms with
            // "../data/jobs.db" gives /data/jobs.db. An absolute name replaces the folder under
            // operator/.
            form.jobsDatabase = namesJobServer(text) ? text : (folder_ / name).lexically_normal().string();
        }
        return form;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const
    {
        throw Error::host(hosterr::FormFile, "Form file \"" + name_ + "\" " + problem, "Form");
    }
    [[noreturn]] void fail(const std::string& member, const std::string& problem) const
    {
        throw Error::host(hosterr::FormFile, "Form file \"" + name_ + "\": " + member + ": " + problem, "Form");
    }

    static std::string position(const QByteArray& json, int offset)
    {
        int line = 1, column = 1;
        for (int i = 0; i < offset && i < json.size(); ++i) {
            if (json[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    // The words used in error messages. Undefined, which value() gives for an absent member such
    // as a missing "cells", reads "nothing".
    static const char* kindOf(const QJsonValue& v)
    {
        switch (v.type()) {
        case QJsonValue::Null: return "null";
        case QJsonValue::Bool: return "true or false";
        case QJsonValue::Double: return "a number";
        case QJsonValue::String: return "a text";
        case QJsonValue::Array: return "a list";
        case QJsonValue::Object: return "an object";
        case QJsonValue::Undefined: break;
        }
        return "nothing";
    }

    GridData grid(const std::string& member, const QJsonValue& value) const
    {
        if (!value.isObject()) fail(member, std::string("must be an object with \"cells\", not ") + kindOf(value));
        const QJsonObject g = value.toObject();
        const QJsonValue cells = g.value(QLatin1String("cells"));
        if (!cells.isArray()) fail(member, std::string("must have \"cells\" as a list of rows, not ") + kindOf(cells));
        const QJsonArray rows = cells.toArray();

        GridData d;
        d.rows = static_cast<int32_t>(rows.size());
        // If row 0 is not a list, cols is 0 here, but the loop below then refuses row 0 itself, so
        // a zero count never hides a bad row.
        d.cols = rows.isEmpty() || !rows.at(0).isArray() ? 0 : static_cast<int32_t>(rows.at(0).toArray().size());
        // Nothing is reserved from the counts: they are only checked row by row below, and the
        // first row alone could ask for more than the whole file holds.
        for (int32_t r = 0; r < d.rows; ++r) {
            const std::string row = member + ", row " + std::to_string(r);
            const QJsonValue rowValue = rows.at(r);
            if (!rowValue.isArray()) fail(row, std::string("must be a list of cells, not ") + kindOf(rowValue));
            const QJsonArray rowCells = rowValue.toArray();
            // Every row must have as many cells as row 0: with rows of 3, 3 and 2 cells, row 2
            // fails with "has 2 cells, but row 0 has 3".
            if (rowCells.size() != d.cols)
                fail(row, "has " + std::to_string(rowCells.size()) + " cells, but row 0 has " + std::to_string(d.cols));
            for (int32_t c = 0; c < d.cols; ++c) {
                const QJsonValue cell = rowCells.at(c);
                // texts and values grow together, one entry per cell in row-major order, so cell
                // (r, c) is entry r * cols + c in both. A text cell's Variant is built from the
                // text just stored.
                if (cell.isString()) {
                    d.texts.push_back(cell.toString().toStdString());
                    d.values.emplace_back(d.texts.back());
                } else if (cell.isDouble()) {
                    d.values.emplace_back(cell.toDouble());
                    d.texts.push_back(regionalText(cell.toDouble()));  // as the host's grid shows it
                } else if (cell.isNull()) {
                    d.texts.emplace_back();
                    d.values.push_back(Variant::null());
                } else {
                    fail(member + ", row " + std::to_string(r) + ", column " + std::to_string(c),
                         std::string("must be a text, a number or null, not ") + kindOf(cell));
                }
            }
        }

        // With any rows, one fixed row by default. A given fixedRows must be a whole number from 0
        // to rows: with 3 rows, 3 passes and 2.5 or 4 fail. A non-number is refused by isDouble.
        d.fixedRows = d.rows > 0 ? 1 : 0;
        if (g.contains(QLatin1String("fixedRows"))) {
            const QJsonValue f = g.value(QLatin1String("fixedRows"));
            const double n = f.toDouble(-1);
            if (!f.isDouble() || n < 0 || n > d.rows || n != std::floor(n))
                fail(member, "fixedRows must be a whole number from 0 to the number of rows (" +
                                 std::to_string(d.rows) + ")");
            d.fixedRows = static_cast<int32_t>(n);
        }
        return d;
    }

    // A date written YYYY-MM-DD whose year is before 100, the first the dates hold.
    static bool beforeTheFirstDate(const std::string& text)
    {
        // This only picks the clearer of the two messages in date(). "0099-12-31" gives year 99
        // and the out-of-range message, while "0099-13-01" has month 13 and gets the format
        // message. The digit check runs first, so each stoi sees only digits.
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
        const std::string digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
        return year < 100 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
    }

    double date(const std::string& member, const QJsonValue& value) const
    {
        // Anything that is not a string, or that parseIsoDate refuses, fails. The serial it
        // returns is what the picker holds.
        const std::optional<double> serial =
            value.isString() ? parseIsoDate(value.toString().toStdString()) : std::nullopt;
        if (!serial) {
            const std::string text = value.toString().toStdString();
            const std::string shown = value.isString() ? kg::quoted(text) : kindOf(value);
            if (value.isString() && beforeTheFirstDate(text))
                fail(member, "is out of range: a date runs from 0100-01-01 to 9999-12-31, not " + shown);
            fail(member, "must be a date written YYYY-MM-DD, not " + shown);
        }
        return *serial;
    }

    // Keys must read as whole numbers from 0. Number entries become text through toText, and each
    // key's entries are kept in order.
    std::map<int32_t, std::vector<std::string>> fieldLists(const QJsonValue& value) const
    {
        const std::string member = kFieldListMember;
        if (!value.isObject())
            fail(member, std::string("must be an object of lists by index, as {\"1\": [...]}, not ") + kindOf(value));
        std::map<int32_t, std::vector<std::string>> lists;
        const QJsonObject byIndex = value.toObject();
        for (auto it = byIndex.begin(); it != byIndex.end(); ++it) {
            bool ok = false;
            // Keys "1" and "01" both give index 1, so their entries go into the same list, in the
            // object's key order. "-1" fails the index check and "1.5" fails toInt.
            const int32_t index = it.key().toInt(&ok);
            const std::string key = it.key().toStdString();
            // A key longer than kMostQuoted is passed through kg::quoted before it goes into the
            // message.
            const std::string at = member + "(" + (key.size() > kMostQuoted ? kg::quoted(key) : key) + ")";
            if (!ok || index < 0) fail(at, "must be indexed by a whole number from 0");
            if (!it.value().isArray()) fail(at, std::string("must be a list of entries, not ") + kindOf(it.value()));
            const QJsonArray entries = it.value().toArray();
            std::vector<std::string>& list = lists[index];
            for (int i = 0; i < entries.size(); ++i) {
                const QJsonValue e = entries.at(i);
                if (e.isString())
                    list.push_back(e.toString().toStdString());
                else if (e.isDouble())
                    list.push_back(toText(Variant(e.toDouble())));
                else
                    fail(at + ", entry " + std::to_string(i), std::string("must be a text, not ") + kindOf(e));
            }
        }
        return lists;
    }

    std::string name_;
    std::filesystem::path folder_;
};

}  // namespace

Ref<Object> loadFormJson(const std::string& jsonText, const std::string& nameForErrors, FaultPlanRef faults)
{
    // A relative jobsDatabase in text loaded this way is resolved against the process's current
    // folder at the time of the call.
    FormReader reader(nameForErrors, std::filesystem::current_path());
    return makeForm(reader.read(QByteArray::fromStdString(jsonText)), "SourceForm", std::move(faults));
}

Ref<Object> loadFormFile(const std::string& path, FaultPlanRef faults)
{
    QByteArray json;
    // Reading stops at kMostFormBytes. A missing file raises FileNotFound, and any other read
    // failure raises PathFileAccess with its reason.
    if (const auto failed = files::readWholeFile(path, kMostFormBytes, json)) {
        if (failed->kind == files::ReadFailure::Missing)
            throw Error(errc::FileNotFound, "File not found: form file \"" + path + "\" does not exist", "Form");
        throw Error(errc::PathFileAccess,
                    "Path/File access error: form file \"" + path + "\" cannot be read: " + failed->reason.toStdString(),
                    "Form");
    }
    std::error_code ec;
    // ec is not checked. If absolute fails it gives an empty path, the folder is empty, and a
    // relative jobsDatabase stays relative.
    FormReader reader(path, std::filesystem::absolute(path, ec).parent_path());
    return makeForm(reader.read(json), "SourceForm", std::move(faults));
}

std::string jobsDatabaseOf(const Ref<Object>& form) { return formJobsDatabase(form.get()); }

}  // namespace kg::teststand
