#pragma once
// The texts of an SVG file as an XML reader finds them, and where it stopped when the file is not
// well-formed.
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace kg::test {

struct SvgTexts {
    QStringList texts;
    QString title;
    QString error;  // empty when the file parsed
};

inline SvgTexts readSvg(const QString& path)
{
    SvgTexts out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = "cannot open " + path;
        return out;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("text"))
            out.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == QLatin1String("title"))
            out.title = xml.readElementText();
    }
    if (xml.hasError()) out.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return out;
}

}  // namespace kg::test
