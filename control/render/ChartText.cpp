#include "control/render/ChartText.h"

#include <algorithm>
#include <cmath>

#include "core/Regional.h"

namespace kg::control {

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kAxisTitlePoints = 9;
constexpr double kSmallPoints = 8;
constexpr double kSmallestPoints = 7;  // still read at arm's length on screen and paper
// More characters than any page can show in one line at the smallest font: the rest is cut
// before measuring, or a megabyte caption would be shaped in full on every paint.
constexpr qsizetype kMostShownCharacters = 2000;
}  // namespace

QString displayText(const std::string& text)
{
    // A byte beyond the shown characters' longest UTF-8 form cannot be shown either.
    const size_t bytes = std::min(text.size(), size_t(kMostShownCharacters) * 4);
    QString s = QString::fromUtf8(text.data(), qsizetype(bytes));
    if (s.size() > kMostShownCharacters) {
        qsizetype keep = kMostShownCharacters;
        if (s.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
        s.truncate(keep);
    }
    bool clean = true;
    for (QChar c : s) {
        if (c.unicode() < 0x20) {
            clean = false;
            break;
        }
    }
    if (clean) return s;
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() >= 0x20)
            out += c;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
    }
    return out;
}

QString labelAt(const std::vector<std::string>& labels, int32_t n)
{
    return n >= 1 && size_t(n) <= labels.size() ? displayText(labels[size_t(n - 1)]) : QString();
}

QString labelOrNumbered(const std::vector<std::string>& labels, int32_t n, const char* kind)
{
    const QString label = labelAt(labels, n);
    return label.isEmpty() ? QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(n) : label;
}

QString isolated(const QString& caption)
{
    constexpr char16_t kFirstStrongIsolate = 0x2068, kPopIsolate = 0x2069;
    QString out{QChar(kFirstStrongIsolate)};
    int open = 0;
    for (const QChar c : caption) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI)
            ++open;
        else if (d == QChar::DirPDI && open-- == 0) {
            open = 0;
            continue;  // it would end the isolate around the caption
        }
        out += c;
    }
    out += QString(open + 1, QChar(kPopIsolate));
    return out;
}

QString isolatedIfTurning(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirAN: case QChar::DirRLE: case QChar::DirRLO:
        case QChar::DirLRE: case QChar::DirLRO: case QChar::DirPDF: case QChar::DirLRI: case QChar::DirRLI:
        case QChar::DirFSI: case QChar::DirPDI:
            return isolated(text);
        default:
            break;
        }
    }
    return text;
}

QFont chartFont(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Sizes outside what a chart can show are kept readable rather than refused.
    const double pt = std::isfinite(points) ? std::clamp(points, 1.0, 200.0) : 10.0;
    f.setPixelSize(std::max(1, int(std::lround(pt * kPixelsPerPoint))));
    f.setBold(bold);
    return f;
}

MeasuredFont::MeasuredFont(const QFont& f) : font(f), metrics(f), height(metrics.height()), ascent(metrics.ascent()) {}

QString valueForPeople(double value, bool signBlank)
{
    // regionalText is the number text without its sign position, in the user's decimal sign.
    const std::string text = regionalText(value);
    return QString::fromStdString(signBlank && text.front() != '-' ? " " + text : text);
}

ChartFonts::ChartFonts(const ChartControl& chart, double titleScale, double textScale)
    : header(chartFont(chart.header().font.size * titleScale, chart.header().font.bold)),
      footer(chartFont(chart.footer().font.size * titleScale, chart.footer().font.bold)),
      axisTitle(chartFont(kAxisTitlePoints * textScale, true)),
      tick(chartFont(kSmallPoints * textScale, false)),
      smallTick(chartFont(kSmallestPoints * textScale, false)),
      legend(chartFont(kSmallPoints * textScale, false)),
      label(chartFont(kSmallPoints * textScale, false))
{
}

}  // namespace kg::control
