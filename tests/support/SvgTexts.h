#pragma once
// The texts of an SVG file as an XML reader finds them, each with its box in picture coordinates
// (advance by ascent and descent, a half pixel less on each side), and where the reader stopped
// when the file is not well-formed.
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>
#include <vector>

namespace kg::test {

struct SvgTexts {
    QStringList texts;
    std::vector<QPolygonF> boxes;  // one a text
    QString title;
    QString error;  // empty when the file parsed
};

// A group's "matrix(a,b,c,d,e,f)"; anything else is no transformation.
inline QTransform svgMatrix(const QStringView attr)
{
    const QString s = attr.toString();
    const QStringList v = s.mid(7, s.size() - 8).split(QLatin1Char(','));
    if (!s.startsWith(QLatin1String("matrix(")) || v.size() != 6) return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

inline SvgTexts readSvg(const QString& path)
{
    SvgTexts out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = "cannot open " + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    std::vector<QTransform> groups{QTransform()};
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g")) groups.pop_back();
        if (token != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) groups.push_back(svgMatrix(a.value("transform")) * groups.back());
        // The document's own title comes first; the values' titles follow the picture.
        if (xml.name() == QLatin1String("title") && out.title.isEmpty()) out.title = xml.readElementText();
        if (xml.name() != QLatin1String("text")) continue;
        QFont font(a.value("font-family").toString());
        font.setPixelSize(qRound(a.value("font-size").toDouble()));
        font.setWeight(QFont::Weight(a.value("font-weight").toInt()));
        const QFontMetricsF m(font);
        const double x = a.value("x").toDouble(), y = a.value("y").toDouble();
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        const QRectF r(QPointF(x + 0.5, y - m.ascent() + 0.5),
                       QPointF(x + m.horizontalAdvance(text) - 0.5, y + m.descent() - 0.5));
        out.texts << text;
        out.boxes.push_back(groups.back().map(QPolygonF(r)));
    }
    if (xml.hasError()) out.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return out;
}

}  // namespace kg::test
