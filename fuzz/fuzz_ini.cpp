// The settings file's text alone, with no window: the INI document in both syntaxes and the test
// stand's entries over it. Whatever the bytes, a document written back unchanged is the same
// bytes, and writing one key changes that key's line (or adds lines at one place) and reads back
// as written, every other entry as before. Fast enough for a million inputs in a short run.
#include <QByteArray>
#include <functional>
#include <iterator>
#include <map>

#include "FuzzSupport.h"
#include "files/IniDocument.h"
#include "teststand/RawIni.h"

using kg::files::IniDocument;
using kg::fuzz::require;
namespace rawini = kg::teststand::rawini;

namespace {

std::map<QString, QString> asMap(const rawini::Entries& entries)
{
    return std::map<QString, QString>(entries.constKeyValueBegin(), entries.constKeyValueEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (IniDocument::Syntax syntax : {IniDocument::Syntax::Lines, IniDocument::Syntax::IniFormat}) {
        IniDocument doc = IniDocument::parse(text, syntax);
        require(doc.serialize() == text, "a document written back unchanged changed its bytes");
        for (IniDocument::Section& section : doc.sections())
            for (const IniDocument::Line& line : section.lines)
                if (line.equals >= 0) require(doc.value(line).size() <= line.text.size(), "a value longer than its line");
    }

    static const QString keys[] = {"Tavix/2dCharts/Style", "General/x", "Style", "Other/a b/c", QString::fromUtf8("Tavix/Grüße")};
    static const QString values[] = {"Pie", "", " 10", "a;b,c", "say \"hi\"", "line\nbreak", QString::fromUtf8("€")};
    const size_t pick = std::hash<std::string>{}(text.toStdString());
    const QString key = keys[pick % std::size(keys)], value = values[pick / std::size(keys) % std::size(values)];
    auto expected = asMap(rawini::entriesOf(text));
    const QByteArray written = rawini::withEntries(text, {{key, value}});
    const bool unchanged = expected.count(key) && expected[key] == value;
    expected[key] = value;
    require(asMap(rawini::entriesOf(written)) == expected, "a write lost, changed or added an entry; written:\n" +
                                                               written.toStdString());
    require(!unchanged || written == text, "a write of the value stored changed the file");
    return 0;
}
