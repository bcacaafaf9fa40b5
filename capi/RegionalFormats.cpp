#include "capi/RegionalFormats.h"

#include "core/Environment.h"

namespace kg::capi {

namespace {

// The separator of the short date format: what stands between its first two fields ("dd.MM.yy"
// gives ".", "M/d/yy" "/", "d. M. y" "."), as the platform's date separator is one text.
std::string dateSeparatorOf(const QString& format)
{
    int i = 0;
    while (i < format.size() && !format[i].isLetter()) ++i;
    while (i < format.size() && format[i].isLetter()) ++i;
    QString separator;
    while (i < format.size() && !format[i].isLetter() && format[i] != QLatin1Char('\'')) separator += format[i++];
    // A format without one (the C locale's "d MMM yyyy") keeps the slash.
    const QString trimmed = separator.trimmed();
    return trimmed.isEmpty() ? "/" : trimmed.toStdString();
}

}  // namespace

RegionalFormat regionalFormatOf(const QLocale& locale)
{
    RegionalFormat f;
    f.decimalSeparator = locale.decimalPoint().toStdString();
    f.groupSeparator = locale.groupSeparator().toStdString();
    f.dateSeparator = dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
    return f;
}

void useSystemRegionalFormat()
{
    Environment& in = environment();
    if (in.regionalFromSystem) return;
    setRegionalFormat(regionalFormatOf(QLocale::system()));
    in.regionalFromSystem = true;
}

}  // namespace kg::capi
