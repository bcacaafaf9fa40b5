#include "apps/cli/QuietPlatform.h"

#include <QString>
#include <QtGlobal>

namespace kg::cli {

namespace {

QtMessageHandler g_next = nullptr;

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    g_next(type, context, message);
}

}  // namespace

void quietPlatformChatter()
{
    if (g_next) return;
    g_next = qInstallMessageHandler(filter);
}

}  // namespace kg::cli
