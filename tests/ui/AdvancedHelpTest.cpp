// "Advanced Chart Help": the help file's path from the application folder, the opener, and the
// shell-style codes that reach ReportShellError.
#include <QDeadlineTimer>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextBrowser>
#include <QThread>

#include "ui/AdvancedHelp.h"
#include "ui/UiFixture.h"

namespace kg::test {
namespace {

struct AdvancedHelpFixture : UiFixture {
    std::vector<int32_t> reported;

    void SetUp() override
    {
        standConfig.shellErrorReporter = [this](int32_t code, const std::string&) { reported.push_back(code); };
        standChanged();
        UiFixture::SetUp();
    }
    // Puts a help file into an application folder, by default the fixture's temporary folder.
    std::string writeHelpFile(QString folder = {})
    {
        if (folder.isEmpty()) folder = dir.path();
        QDir(folder).mkpath("Help");
        QFile f(folder + "/Help/chartctl.hlp");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("help\n");
        return f.fileName().toStdString();
    }
    // The desktop's opener on a shell script of `body`.
    ui::HelpOpener scriptOpener(const QByteArray& body)
    {
        QFile script(dir.filePath("opener"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ui::desktopOpener(script.fileName().toStdString());
    }
};

// Whatever keeps the desktop's opener from showing the help file (not on the path, no viewer, no
// terminal for one, a viewer failing at once, a stand-in's code below 32), the file shows in our
// own window; only a file that cannot be read reaches ReportShellError. The desktop's opener's exit
// status is read when it ends, while events run.
TEST_F(AdvancedHelpFixture, TheFileShowsUnlessItCannotBeRead)
{
    enum File { Missing, There, TooLarge };
    const struct {
        const char* name;
        const char* opener;  // null: a stand-in returning `code`; "": the desktop's on a script exiting `code`
        int code;
        File file;
        std::vector<int32_t> reported;
        bool ownWindow;
        const char* scriptFirst = "";  // what the script does before it exits
    } cases[] = {{"fileMissing", "true", 0, Missing, {ui::kShellFileNotFound}, false},
                 {"thirtyTwoIsSuccess", nullptr, 32, There, {}, false},
                 {"standInFailed", nullptr, ui::kShellNoAssociation, There, {}, true},
                 {"standInNoFile", nullptr, ui::kShellFileNotFound, There, {ui::kShellFileNotFound}, false},
                 {"openerNotOnPath", "kg-no-such-opener-program", 0, There, {}, true},
                 {"opened", "", 0, There, {}, false},
                 {"noViewer", "", ui::kOpenerNoViewer, There, {}, true},
                 {"noTerminalForTheViewer", "", 4, There, {}, true},
                 {"viewerCrashed", "", 134, There, {}, true},
                 {"fileGoneMeanwhile", "", 2, There, {ui::kShellFileNotFound}, false, "rm -f \"$1\"\n"},
                 {"fileTooLargeToRead", "", 4, TooLarge, {ui::kShellAccessDenied}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        std::string path = dir.path().toStdString() + "/Help/chartctl.hlp";
        QFile::remove(QString::fromStdString(path));
        if (c.file != Missing) path = writeHelpFile();
        if (c.file == TooLarge) {
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.resize(5 << 20));
        }
        const ui::HelpOpener opener = !c.opener ? [&](const std::string&) { return c.code; }
                                      : *c.opener ? ui::desktopOpener(c.opener)
                                                  : scriptOpener(QByteArray(c.scriptFirst) + "sleep 0.2\nexit " +
                                                                 QByteArray::number(c.code) + "\n");
        std::vector<std::string> opened;
        services->helpOpener = [&](const std::string& p) {
            opened.push_back(p);
            return opener(p);
        };
        ui::openAdvancedHelp();
        EXPECT_EQ(opened, std::vector<std::string>{path});
        if (c.opener && !*c.opener) {
            EXPECT_TRUE(reported.empty()) << "reported before the opener ended";
            EXPECT_EQ(ui::advancedHelpWindow(), nullptr) << "shown before the opener ended";
        }
        QDeadlineTimer deadline(10000);
        while (!QCoreApplication::instance()->findChildren<QProcess*>().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(reported, c.reported);
        if (!c.reported.empty()) EXPECT_EQ(standConfig.memory->lastShellError, c.reported.front());
        QWidget* own = ui::advancedHelpWindow();
        ASSERT_EQ(own != nullptr, c.ownWindow);
        if (own) {
            EXPECT_TRUE(own->isVisible());
            EXPECT_EQ(static_cast<QTextBrowser*>(own)->toPlainText(), "help\n");
            delete own;
        }
    }
}

TEST_F(AdvancedHelpFixture, OpenerGetsThePathAsOneArgumentWithoutAShell)
{
    // An application folder whose name a shell would split and expand.
    const QString folder = dir.filePath("Tavix $HOME 'x' ; y");
    writeHelpFile(folder);
    standConfig.appFolder = folder.toStdString();
    standChanged();
    componentState().GraphInitialize();

    // A stand-in opener that writes down its arguments.
    const QString record = dir.filePath("args.txt");
    services->helpOpener = scriptOpener(
        ("printf '%s\\n' \"$#\" \"$1\" > '" + record + ".part'\nmv '" + record + ".part' '" + record + "'\n").toUtf8());
    ui::openAdvancedHelp();
    EXPECT_TRUE(reported.empty());

    // The opener runs detached; wait for what it wrote.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(record) && !deadline.hasExpired()) QThread::msleep(20);
    QFile out(record);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << "the opener did not run";
    const QStringList lines = QString::fromUtf8(out.readAll()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], folder + "/Help/chartctl.hlp");
}

}  // namespace
}  // namespace kg::test
