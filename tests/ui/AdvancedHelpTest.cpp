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
    std::string expectedPath() const { return dir.path().toStdString() + "/Help/chartctl.hlp"; }
};

struct OpenerCase {
    const char* name;
    int code;             // what a stand-in opener returns
    const char* program;  // else the desktop's opener on this program
    bool fileThere;
    std::vector<int32_t> reported;
};

const OpenerCase kOpeners[] = {
    {"ThirtyOneIsReported", 31, nullptr, true, {31}},
    {"ThirtyTwoIsSuccess", 32, nullptr, true, {}},
    {"FileMissing", 0, "true", false, {ui::kShellFileNotFound}},
    {"OpenerNotOnPath", 0, "kg-no-such-opener-program", true, {ui::kShellNoAssociation}},
    {"OpenerStarts", 0, "true", true, {}},
};

struct Opener : AdvancedHelpFixture, ::testing::WithParamInterface<OpenerCase> {};

// Codes below 32 reach ReportShellError; the desktop's opener gives shell-style codes.
TEST_P(Opener, OnlyCodesBelow32AreReported)
{
    const OpenerCase& c = GetParam();
    const std::string path = c.fileThere ? writeHelpFile() : expectedPath();
    std::vector<std::string> opened;
    const ui::HelpOpener desktop = c.program ? ui::desktopOpener(c.program) : nullptr;
    services->helpOpener = [&](const std::string& p) {
        opened.push_back(p);
        return desktop ? desktop(p) : c.code;
    };
    ui::openAdvancedHelp();
    EXPECT_EQ(opened, std::vector<std::string>{path});
    EXPECT_EQ(reported, c.reported);
    if (!c.reported.empty()) EXPECT_EQ(teststand::lastShellError(), c.reported.front());
}

INSTANTIATE_TEST_SUITE_P(AdvancedHelp, Opener, ::testing::ValuesIn(kOpeners), RowName{});

struct EndedCase {
    const char* name;
    int exitCode;  // of the desktop's opener
    std::vector<int32_t> reported;
    bool ownWindow;
};

const EndedCase kEnded[] = {
    {"Opened", 0, {}, false},
    {"NoViewerShowsTheFileItself", ui::kOpenerNoViewer, {}, true},
    {"FileMissingIsReported", ui::kOpenerFileMissing, {ui::kShellFileNotFound}, false},
    {"ViewerFailedIsReported", 4, {ui::kShellNoAssociation}, false},
};

struct OpenerEnded : AdvancedHelpFixture, ::testing::WithParamInterface<EndedCase> {};

// The opener's exit status is read when it ends, while events run.
TEST_P(OpenerEnded, AFailureIsReportedOrTheFileShownInOurWindow)
{
    const EndedCase& c = GetParam();
    if (QWidget* w = ui::advancedHelpWindow()) delete w;
    writeHelpFile();
    const QString opener = dir.filePath("opener");
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsleep 0.2\nexit " + QByteArray::number(c.exitCode) + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    services->helpOpener = ui::desktopOpener(opener.toStdString());
    ui::openAdvancedHelp();
    EXPECT_TRUE(reported.empty()) << "reported before the opener ended";
    QDeadlineTimer deadline(10000);
    while (!QCoreApplication::instance()->findChildren<QProcess*>().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reported, c.reported);
    QWidget* own = ui::advancedHelpWindow();
    ASSERT_EQ(own != nullptr, c.ownWindow);
    if (own) {
        EXPECT_TRUE(own->isVisible());
        EXPECT_EQ(static_cast<QTextBrowser*>(own)->toPlainText(), "help\n");
        delete own;
    }
}

INSTANTIATE_TEST_SUITE_P(AdvancedHelp, OpenerEnded, ::testing::ValuesIn(kEnded), RowName{});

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
    const QString opener = dir.filePath("record-args");
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + ".part'\nmv '" + record + ".part' '" +
                  record + "'\n")
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    services->helpOpener = ui::desktopOpener(opener.toStdString());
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
