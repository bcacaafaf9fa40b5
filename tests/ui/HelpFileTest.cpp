// The shipped help file of the chart control: plain UTF-8 text that says so at the top.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>

#include "ui/UiSupport.h"

namespace kg::test {
namespace {

QString helpFileText(const QString& path, bool* validUtf8)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    *validUtf8 = !decoder.hasError();
    return text;
}

const QString kSourceFile = QStringLiteral(KG_TEST_DATA "/../../Help/chartctl.hlp");

TEST(HelpFile, IsPlainUtf8TextAndSaysSoAtTheTop)
{
    bool valid = false;
    const QString text = helpFileText(kSourceFile, &valid);
    ASSERT_FALSE(text.isEmpty()) << "missing: " << kSourceFile.toStdString();
    EXPECT_TRUE(valid);
    EXPECT_FALSE(text.contains(QChar(0)));
    const QString top = text.left(400);
    EXPECT_TRUE(top.contains("plain UTF-8 text")) << top.toStdString();
}

}  // namespace
}  // namespace kg::test
