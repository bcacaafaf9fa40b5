#include "ui/AdvancedHelp.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBrowser>

#include "requests/Services.h"
#include "requests/ComponentState.h"
#include "core/ValueConversion.h"
#include "core/Error.h"
#include "files/WholeFile.h"
#include "host/HelpFile.h"
#include "ui/Prompter.h"

namespace kg::ui {

// More than any help text: a larger file is not read.
constexpr qint64 kMostHelpBytes = 4 << 20;

namespace {
QPointer<QTextBrowser> ownWindow;

// The help file's text in a window of the component's own.
void showInOwnWindow(const std::string& path)
{
    QByteArray text;
    if (files::readWholeFile(path, kMostHelpBytes, text)) return;
    if (!ownWindow) {
        ownWindow = new QTextBrowser;
        ownWindow->setObjectName(QStringLiteral("frmAdvancedHelp"));
        ownWindow->setAttribute(Qt::WA_DeleteOnClose);
        ownWindow->setWindowTitle(QStringLiteral("Advanced Chart Help"));
        ownWindow->resize(640, 480);
    }
    ownWindow->setPlainText(QString::fromUtf8(text));
    ownWindow->show();
    ownWindow->raise();
}

// What an opener that ended with `exitCode` (-1: it crashed) means for the user.
void openerEnded(const std::string& path, int exitCode)
{
    if (exitCode == 0) return;
    if (exitCode == kOpenerNoViewer) return showInOwnWindow(path);
    // The chart window may have closed meanwhile and released the host's services.
    const Variant& appServices = componentState().goAppServices;
    if (appServices.isEmpty()) return;
    const int32_t code = exitCode == kOpenerFileMissing ? kShellFileNotFound : kShellNoAssociation;
    try {
        call(appServices, "ReportShellError", {Variant(code)});
    } catch (const Error& e) {
        prompter()->showMessage(e.text());
    }
}
}  // namespace

HelpOpener desktopOpener(std::string program)
{
    return [program = std::move(program)](const std::string& path) {
        // Only a regular file is handed on: a folder, device or FIFO is no help file.
        if (!files::isRegularFile(path)) return kShellFileNotFound;
        const QString file = QFile::decodeName(QByteArray::fromStdString(path));
        const QString executable = QStandardPaths::findExecutable(QString::fromStdString(program));
        if (executable.isEmpty()) return kShellNoAssociation;
        // No shell in between: the path reaches the opener as one argument, blanks and all. Owned
        // by the application, so one still running at its end is not lost.
        auto* opener = new QProcess(QCoreApplication::instance());
        opener->setProgram(executable);
        opener->setArguments({file});
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(opener, &QProcess::finished, opener, [opener, path](int code, QProcess::ExitStatus how) {
            opener->deleteLater();
            openerEnded(path, how == QProcess::NormalExit ? code : -1);
        });
        opener->start();
        if (!opener->waitForStarted()) {
            delete opener;
            return kShellNoAssociation;
        }
        return kShellOk;
    };
}

QWidget* advancedHelpWindow() { return ownWindow.data(); }

void openAdvancedHelp()
{
    Args folder{Variant(std::string())};
    call(componentState().goAppServices, "GetAppFolder", folder);
    const std::string path = host::helpFilePath(toText(folder[0]));
    const HelpOpener& opener = services().helpOpener;
    const int code = opener ? opener(path) : desktopOpener()(path);
    if (code < 32) call(componentState().goAppServices, "ReportShellError", {Variant(int32_t(code))});
}

}  // namespace kg::ui
