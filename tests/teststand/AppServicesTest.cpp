// Application services: the folder, job cells as text, window placement in the settings file, an
// event log that cannot be written and the shell error report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ValueConversion.h"
#include "core/Error.h"
#include "teststand/TestStand.h"
#include "HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

using Placement = std::map<std::string, int32_t>;

// A window as the placement code sees it: five numbers by name, and the order they were put in.
class FakeWindow : public test::Thing {
public:
    // Starts with the given placement values; a member that is read before anything is stored
    // reads as 0, because the map inserts it on first access.
    explicit FakeWindow(Placement start = {}) : values(std::move(start)) {}
    Placement values;
    // Names of the members assigned, in assignment order, so a test can check both which values
    // reached the window and in what order.
    std::vector<std::string> puts;

    std::string objectName() const override { return "frmChart"; }
    // Id 0 answers the window's name. Any other id is turned into a member name by position in
    // members(); a get returns the stored value, and a put stores its first argument as a whole
    // number and records the name.
    Variant invoke(DispId id, uint16_t kind, Args& args) override
    {
        if (id == 0) return "frmChart";
        // Indexing by id works only because each member's id equals its position in the table
        // below.
        const std::string name = members()[static_cast<size_t>(id)].name;
        if (!(kind & kPropertyPut)) return values[name];
        values[name] = toLong(args.at(0));
        puts.push_back(name);
        return {};
    }

protected:
    const std::vector<MemberInfo>& members() const override
    {
        static const std::vector<MemberInfo> m{
            {"Name", 0}, {"Left", 1}, {"Top", 2}, {"Width", 3}, {"Height", 4}, {"WindowState", 5}};
        return m;
    }
};

// The order in which a restore is expected to assign the five values, and the order of the values
// in each string of InsanePlacementLeavesTheWindowAlone.
const std::vector<std::string> kPlacementOrder{"Left", "Top", "Width", "Height", "WindowState"};

class AppServices : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        cfg_.settingsFile = dir_.filePath("settings.ini").toStdString();
        recreate();
    }
    // A new object made with cfg_ as it is now.
    void recreate() { app_ = Variant(makeFactory(cfg_)->create(host::HostClass::AppServices)); }

    // The member writes its result into the last argument, so the default args are a single empty
    // output slot. When the result is not a string, this records a failure and returns "".
    std::string out(const char* member, Args args = {Variant()})
    {
        call(app_, member, args);
        const Variant& v = args.back();
        EXPECT_EQ(v.type(), VarType::String) << member;
        return v.isString() ? v.str() : std::string();
    }
    // Each call uses a fresh window, so its puts show only what this one restore assigned.
    Ref<FakeWindow> restored(const char* key)
    {
        auto window = makeRef<FakeWindow>();
        call(app_, "RestoreFormState", {Variant(window), key});
        return window;
    }

    QTemporaryDir dir_{test::tempTemplate("app")};
    Config cfg_;
    Variant app_;
};

TEST_F(AppServices, FolderIsConfiguredElseFromTheEnvironmentElseTheOneHoldingHelp)
{
    // With the variable unset, the folder can come only from the location that holds Help.
    test::ScopedEnv env("KARSTGRAPH_APPFOLDER", nullptr);
    // The build copies Help/ next to bin/, where this test runs.
    EXPECT_EQ(QDir(QString::fromStdString(out("GetAppFolder"))).canonicalPath(), QDir(KG_BUILD_DIR).canonicalPath());
    // The environment variable takes precedence over the build folder.
    env.set("/srv/karstgraph");
    EXPECT_EQ(out("GetAppFolder"), "/srv/karstgraph");
    // The configured folder takes precedence over the environment; recreate is needed because the
    // object reads cfg_ only when it is made.
    cfg_.appFolder = "/opt/tavix/";
    recreate();
    EXPECT_EQ(out("GetAppFolder"), "/opt/tavix") << "without its trailing separator";
}

TEST_F(AppServices, BothCellConversionsGiveTheCellsText)
{
    // Each cell is paired with the text, or the error, that both conversions must give: 1.0 gives
    // "1", true gives "True", and an array or an object fails as a mismatch.
    const std::pair<Variant, test::Outcome<std::string>> cells[] = {
        {Variant(), ""}, {Variant(int32_t{1}), "1"}, {Variant(int16_t{-3}), "-3"}, {Variant(2.5), "2.5"},
        {Variant(1.0), "1"}, {Variant(true), "True"}, {test::anArray(), test::kMismatch},
        {Variant(makeRef<FakeWindow>()), test::kMismatch}};
    for (const auto& row : cells) {
        const Variant& cell = row.first;
        SCOPED_TRACE(int(cell.type()));
        // CellToText takes two arguments before the cell and CellToNumberText takes one; in both,
        // the last argument is the output slot.
        test::expectOutcome(row.second, [&] { return out("CellToText", {0, 0, cell, ""}); });
        test::expectOutcome(row.second, [&] { return out("CellToNumberText", {1, cell, ""}); });
    }
}

TEST_F(AppServices, PlacementRoundTripsThroughTheSettingsFileAndMinimisedComesBackNormal)
{
    const Placement chart{{"Left", 1200}, {"Top", 300}, {"Width", 9000}, {"Height", 6000}, {"WindowState", 2}};
    Placement help{{"Left", 15}, {"Top", 25}, {"Width", 4000}, {"Height", 3000}, {"WindowState", 1}};
    // The two windows are saved under different keys, so restoring each one also shows that
    // neither save overwrote the other.
    call(app_, "SaveFormState", {Variant(makeRef<FakeWindow>(chart)), "Chart"});
    call(app_, "SaveFormState", {Variant(makeRef<FakeWindow>(help)), "ChartHelp"});

    // The restore is done by a new object, so the values must come from the settings file.
    recreate();
    const Ref<FakeWindow> window = restored("Chart");
    EXPECT_EQ(window->values, chart);
    EXPECT_EQ(window->puts, kPlacementOrder);
    // Stored WindowState 1 is expected back as 0; every other value must come back exactly as
    // saved.
    help["WindowState"] = 0;
    EXPECT_EQ(restored("ChartHelp")->values, help);
}

// Stored Left Top Width Height WindowState, "-" for one not stored: nothing of it reaches the window.
TEST_F(AppServices, InsanePlacementLeavesTheWindowAlone)
{
    // The cases are: nothing stored, a negative height, a width of 200000, a left of -150000, a
    // state of 5, a non-numeric value, a fraction, and a missing height. A single bad or missing
    // value must stop every assignment.
    for (const char* stored : {"- - - - -", "0 0 3000 -5 0", "0 0 200000 3000 0", "-150000 0 3000 3000 0",
                               "0 0 3000 3000 5", "abc 0 3000 3000 0", "10.5 0 3000 3000 0", "0 0 3000 - 0"}) {
        // The whole file is rewritten on each round, so nothing from the previous case remains.
        QByteArray ini = "[FormState]\n";
        std::istringstream values(stored);
        std::string value;
        for (const std::string& key : kPlacementOrder)
            if (values >> value && value != "-") ini += QByteArray::fromStdString("Chart\\" + key + "=" + value + "\n");
        test::writeBytes(cfg_.settingsFile, ini);
        EXPECT_TRUE(restored("Chart")->puts.empty()) << stored;
    }
}

TEST_F(AppServices, PlacementOfSomethingThatIsNoWindowFails)
{
    EXPECT_EQ(test::errorOf([&] { call(app_, "SaveFormState", {Variant(), "Chart"}); }).number(), errc::ObjectNotSet);
    EXPECT_EQ(test::errorOf([&] { call(app_, "SaveFormState", {Variant(makeRef<FakeWindow>()), ""}); }).number(),
              errc::InvalidProcedureCall);
}

// Said once for the objects of a configuration, and again for those of a new one.
TEST_F(AppServices, LogThatCannotBeWrittenIsSaidOnceAConfigurationAndDoesNotFailTheEvent)
{
    // An ordinary file used as a folder in the log path, so the log can never be opened.
    const std::string blocker = dir_.filePath("file.txt").toStdString();
    test::writeBytes(blocker, "");
    const std::string log = blocker + "/events.log";
    // Counts how many times the log path appears in stderr over two events; each occurrence is one
    // warning. The calls must not throw.
    const auto warningsOfTwoEvents = [&] {
        testing::internal::CaptureStderr();
        call(app_, "LogFormEvent", {"FormLoad", "frmChart"});
        call(app_, "LogFormEvent", {"FormQueryUnload", "frmChart"});
        const std::string said = testing::internal::GetCapturedStderr();
        int n = 0;
        for (size_t at = said.find(log); at != std::string::npos; at = said.find(log, at + 1)) ++n;
        return n;
    };
    cfg_.eventLogFile = log;
    recreate();
    EXPECT_EQ(warningsOfTwoEvents(), 1);
    recreate();
    // A second object made from the same cfg_ must stay silent, so the "said once" state is shared
    // by the configuration, not by each object.
    EXPECT_EQ(warningsOfTwoEvents(), 0) << "another object of the same configuration";
    const std::string settings = cfg_.settingsFile;
    // A fresh Config counts as a new configuration even though it has the same settings file and
    // log path.
    cfg_ = Config();
    cfg_.settingsFile = settings;
    cfg_.eventLogFile = log;
    recreate();
    EXPECT_EQ(warningsOfTwoEvents(), 1) << "a new configuration";
}

// An event log that is a FIFO is refused, not written into nor waited on: the test reads the FIFO
// itself (so a writer that opens it would not block) and finds nothing there.
TEST_F(AppServices, LogThatIsAFifoIsRefusedUntouched)
{
    const std::string fifo = dir_.filePath("events.log").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A non-blocking read-only open of a FIFO succeeds even when no writer exists, and it lets a
    // writer's open succeed instead of blocking.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    cfg_.eventLogFile = fifo;
    recreate();
    testing::internal::CaptureStderr();
    call(app_, "LogFormEvent", {"FormLoad", "frmChart"});
    const std::string said = testing::internal::GetCapturedStderr();
    char got[64];
    // A read of 0 means end of file: no writer has the FIFO open and no bytes were left in it.
    EXPECT_EQ(::read(reader, got, sizeof got), 0) << "the event went into the FIFO";
    ::close(reader);
    EXPECT_NE(said.find("it is a FIFO, not a regular file"), std::string::npos) << said;
}

TEST_F(AppServices, ShellErrorIsReportedWithItsMeaning)
{
    // Code 2 has a named meaning; code 33 falls back to "unknown failure".
    const std::pair<int32_t, const char*> codes[] = {{2, "file not found (shell error 2)"},
                                                     {33, "unknown failure (shell error 33)"}};
    for (const auto& [code, meaning] : codes) {
        std::vector<std::pair<int32_t, std::string>> reports;
        // The reporter captures the round's local reports, and recreate gives the new object this
        // reporter.
        cfg_.shellErrorReporter = [&](int32_t c, const std::string& text) { reports.emplace_back(c, text); };
        recreate();
        call(app_, "ReportShellError", {code});
        const std::string text = "Could not open the help file \"" + appFolderPath(cfg_) + "/Help/chartctl.hlp\": " + meaning;
        EXPECT_EQ(reports, (std::vector<std::pair<int32_t, std::string>>{{code, text}}));
        // The configuration's shared memory also keeps the last code reported.
        EXPECT_EQ(cfg_.memory->lastShellError, code);
        // Without a reporter of its own, the text goes to stderr.
        cfg_.shellErrorReporter = nullptr;
        // The object took the reporter when it was made, so clearing it takes effect only on a new
        // object.
        recreate();
        testing::internal::CaptureStderr();
        call(app_, "ReportShellError", {code});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), text + "\n");
    }
}

}  // namespace
