#include "ui/AdvancedHelp.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "requests/Services.h"
#include "requests/ComponentState.h"
#include "core/Convert.h"
#include "files/WholeFile.h"
#include "host/HelpFile.h"

namespace kg::ui {

HelpOpener desktopOpener(std::string program)
{
    return [program = std::move(program)](const std::string& path) {
        // Only a regular file is handed on: a folder, device or FIFO is no help file.
        if (!files::isRegularFile(path)) return kShellFileNotFound;
        const QString file = QFile::decodeName(QByteArray::fromStdString(path));
        const QString executable = QStandardPaths::findExecutable(QString::fromStdString(program));
        if (executable.isEmpty()) return kShellNoAssociation;
        // No shell in between: the path reaches the opener as one argument, blanks and all.
        if (!QProcess::startDetached(executable, {file})) return kShellNoAssociation;
        return kShellOk;
    };
}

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
