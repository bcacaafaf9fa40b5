#include "ui/PlatformNotes.h"

#include <QString>
#include <QtGlobal>

namespace kg::ui {

namespace {

// Qt's message handler is the process's and a plain function, with no place for what it replaced.
QtMessageHandler g_next = nullptr;

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("This plugin does not support")) ||
                                 message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))))
        return;
    g_next(type, context, message);
}

}  // namespace

void quietPlatformChatter()
{
    if (g_next) return;
    g_next = qInstallMessageHandler(filter);
}

}  // namespace kg::ui
