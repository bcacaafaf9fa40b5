#include "ui/AdvancedHelp.h"

#include <QApplication>
#include <QFile>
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
constexpr const char* kOwnWindowName = "frmAdvancedHelp";

// The one window is found among the application's windows: Qt keeps that list anyway, and a
// record of it beside that list could only disagree.
QTextBrowser* ownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* own = qobject_cast<QTextBrowser*>(w); own && own->objectName() == QLatin1String(kOwnWindowName))
            return own;
    return nullptr;
}

// Tells the host's ReportShellError; the chart window may have closed meanwhile and released the
// host's services, and then nobody is left to tell.
void reportShellError(int32_t code)
{
    const Variant& appServices = componentState().goAppServices;
    if (appServices.isEmpty()) return;
    try {
        call(appServices, "ReportShellError", {Variant(code)});
    } catch (const Error& e) {
        prompter()->showMessage(e.text());
    }
}

// The help file's text in a window of the component's own: what the user gets whenever the
// desktop's opener could not show it. Only a file that cannot be read is reported.
void showInOwnWindow(const std::string& path)
{
    QByteArray text;
    if (const auto failed = files::readWholeFile(path, kMostHelpBytes, text)) {
        const bool missing = failed->kind == files::ReadFailure::Missing || failed->kind == files::ReadFailure::NotRegular;
        return reportShellError(missing ? kShellFileNotFound : kShellAccessDenied);
    }
    QTextBrowser* own = ownWindow();
    if (!own) {
        own = new QTextBrowser;
        own->setObjectName(QLatin1String(kOwnWindowName));
        own->setAttribute(Qt::WA_DeleteOnClose);
        own->setWindowTitle(QStringLiteral("Advanced Chart Help"));
        own->setAccessibleName(QStringLiteral("Advanced Chart Help"));
        own->resize(640, 480);
    }
    own->setPlainText(QString::fromUtf8(text));
    own->show();
    own->raise();
    own->activateWindow();
}

// An opener that ended with `exitCode` (-1: it crashed) other than 0 did not show the file,
// whatever its reason (no viewer, no terminal for one, a viewer that failed at once).
void openerEnded(const std::string& path, int exitCode)
{
    if (exitCode != 0) showInOwnWindow(path);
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

QWidget* advancedHelpWindow() { return ownWindow(); }

void openAdvancedHelp()
{
    Args folder{Variant(std::string())};
    call(componentState().goAppServices, "GetAppFolder", folder);
    const std::string path = host::helpFilePath(toText(folder[0]));
    const HelpOpener& opener = services().helpOpener;
    const int code = opener ? opener(path) : desktopOpener()(path);
    if (code >= 32) return;
    if (code == kShellFileNotFound)
        call(componentState().goAppServices, "ReportShellError", {Variant(int32_t(code))});
    else
        showInOwnWindow(path);
}

}  // namespace kg::ui
