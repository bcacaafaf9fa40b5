// The settings store: texts come back exactly as stored, and the file keeps IniFormat's layout both
// ways. (A write that fails leaves the previous file: the window fault walk's full disk.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/Error.h"
#include "teststand/RawIni.h"
#include "teststand/SettingsFile.h"
#include "teststand/TestStand.h"
#include "HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

using test::writeBytes;

// A settings object on its own file in a fresh folder.
class SettingsStore : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("settings.ini").toStdString();
        useFile(path_);
    }
    void useFile(const std::string& path)
    {
        Config cfg;
        cfg.settingsFile = path;
        settings_ = Variant(makeFactory(cfg)->create(host::HostClass::Settings));
    }

    std::string read(const std::string& section, const std::string& key, const std::string& def = "<default>",
                     const std::string& owner = "Tavix")
    {
        Args args{section, key, def, owner, Variant()};
        call(settings_, "ReadSetting", args);
        EXPECT_EQ(args[4].type(), VarType::String);
        return args[4].isString() ? args[4].str() : std::string();
    }
    void write(const std::string& section, const std::string& key, const std::string& value,
               const std::string& owner = "Tavix")
    {
        Args args{section, key, value, owner, Variant()};
        call(settings_, "WriteSetting", args);
        EXPECT_EQ(args[4].type(), VarType::Long) << "a write gives a status";
    }

    QTemporaryDir dir_{test::tempTemplate("settings")};
    std::string path_;
    Variant settings_;
};

TEST_F(SettingsStore, ReadsBackTheTextWrittenAndAgreesWithIniFormatBothWays)
{
    for (const std::string text : {" 10", "-3", "1,5", "a=b", "a;b", "Grüße € 😀", "", "Bar ", "say \"hi\"", "C:\\Help\\x",
                                   "a\tb\nc", "\x01" "b", "@home", "@Invalid()", "@ByteArray(x)", "[50%]"}) {
        SCOPED_TRACE(text);
        write("2dCharts", "Rotation", text);
        EXPECT_EQ(read("2dCharts", "Rotation"), text);
        {
            QSettings ini(QString::fromStdString(path_), QSettings::IniFormat);
            const QVariant v = ini.value("Tavix/2dCharts/Rotation");
            ASSERT_EQ(v.typeId(), QMetaType::QString) << "IniFormat reads it as " << v.typeName();
            EXPECT_EQ(v.toString().toStdString(), text);
            ini.remove("Tavix/2dCharts/Rotation");
            ini.setValue("Tavix/2dCharts/Depth", QString::fromStdString(text));
        }
        EXPECT_EQ(read("2dCharts", "Depth"), text);
    }
}

// A value written by hand, as it stands after the = in the file, and the text ReadSetting gives.
TEST_F(SettingsStore, HandWrittenValueReadsAsItsText)
{
    const std::pair<const char*, const char*> values[] = {
        {"10", "10"}, {"1,5", "1,5"}, {"1 , 5", "1 , 5"}, {"\"a\", \"b\"", "a, b"}, {"\" 10\"", " 10"},
        {"   10   ", "10"}, {"10 ; the depth", "10"}, {"\"1;2\"", "1;2"}, {"a\\tb\\\\c\\x41", "a\tb\\cA"}, {"", ""},
        {"@@x", "@x"}, {"Grüße", "Grüße"}, {"10\r", "10"}, {"@Invalid()", "<default>"}};
    for (const auto& [raw, text] : values) {
        writeBytes(path_, QByteArray("[Tavix]\n2dCharts\\Depth=") + raw + "\n");
        EXPECT_EQ(read("2dCharts", "Depth"), text) << raw;
    }
}

// (A write keeps every other byte of such a file: SettingsKeepEveryByte in the reliability tests.)
TEST_F(SettingsStore, HandWrittenFileIsOwnerSectionKey)
{
    ASSERT_TRUE(QFile::copy(QString(KG_TEST_DATA) + "/host/settings_handwritten.ini", QString::fromStdString(path_)));
    EXPECT_EQ(read("2dCharts", "View3D"), "0");
    EXPECT_EQ(read("2dCharts", "Style"), "Pie");
    EXPECT_EQ(read("2dCharts", "Rotation"), "1,5");
    EXPECT_EQ(read("2dCharts", "Depth", "10"), "10");
    EXPECT_EQ(read("2dCharts", "Style", "Bar", "Other"), "Bar");
    EXPECT_EQ(read("2dcharts", "Style", "Bar"), "Bar");  // keys are case-sensitive, as in IniFormat
}

TEST_F(SettingsStore, BadArgumentsAreRefused)
{
    const std::pair<Args, int32_t> calls[] = {
        {{"", "Style", "Bar", "Tavix", Variant()}, errc::InvalidProcedureCall},
        {{"2dCharts", "", "Bar", "Tavix", Variant()}, errc::InvalidProcedureCall},
        {{"2dCharts", "Style", "Bar", "", Variant()}, errc::InvalidProcedureCall},
        {{"2dCharts", "a/b", "Bar", "Tavix", Variant()}, errc::InvalidProcedureCall},
        {{"2d\\Charts", "Style", "Bar", "Tavix", Variant()}, errc::InvalidProcedureCall},
        {{"2dCharts", "Style", Variant::null(), "Tavix", Variant()}, errc::InvalidUseOfNull}};
    for (const auto& c : calls) {
        for (const char* member : {"ReadSetting", "WriteSetting"}) {
            Args args = c.first;
            EXPECT_EQ(test::errorOf([&] { call(settings_, member, args); }).number(), c.second)
                << member << ", call " << &c - calls;
        }
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path_)));
}

// Several processes writing one settings file at once, as the host and the component do: every key
// of every writer arrives, and the host's section before them keeps its bytes. (Caught mutations:
// the file read before the lock is taken, or no lock at all: a writer then puts back a file
// without the keys another wrote in between.)
TEST(SettingsWriters, SeveralProcessesKeepEveryKeyAndTheForeignBytes)
{
    QTemporaryDir dir(test::tempTemplate("writers"));
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("settings.ini").toStdString();
    const QByteArray foreign = "; the host's own\n[Host%20App]\nWindow\\Left=  12 ; kept as typed\n\n";
    writeBytes(path, foreign);
    constexpr int kWriters = 4, kKeysEach = 20;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each key in a write of its own, so that the writers meet at every step.
            int failed = 0;
            for (int k = 0; k < kKeysEach; ++k) {
                try {
                    SettingsFile(path).write({{"Tavix/Writer" + std::to_string(w) + "/Key" + std::to_string(k), std::to_string(k)}});
                } catch (...) {
                    ++failed;
                }
            }
            ::_exit(failed);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed " << WEXITSTATUS(status) << " writes";
    }
    const QByteArray after = test::fileBytes(path);
    EXPECT_TRUE(after.startsWith(foreign)) << after.toStdString();
    const rawini::Entries entries = rawini::entriesOf(after);
    int lost = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeysEach; ++k)
            lost += entries.value(QString("Tavix/Writer%1/Key%2").arg(w).arg(k)) != QString::number(k);
    EXPECT_EQ(lost, 0) << "of " << kWriters * kKeysEach << " keys";
    EXPECT_EQ(entries.value("Host App/Window/Left"), "12");
}

// The owner, section and key names as QSettings writes and reads them in IniFormat, for names with
// blanks, dots, %, underscores, Latin-1 and other letters, and the names IniFormat gives a meaning
// of its own: the component writes the very bytes QSettings writes, each reads the other's entry,
// and both keep writing into one section of the same file. (Caught mutations: a dot or underscore
// escaped, Latin-1 letters written as %U, hex digits in lower case, the four digits of %U turned
// round, "General" in any case not escaped: a round trip through the component alone holds for
// the first four, but a QSettings host would find its style and placement in another section.)
TEST_F(SettingsStore, NamesAreEscapedAsQSettingsEscapesThem)
{
    const struct {
        const char *owner, *section, *key;
        bool sameBytes;  // QSettings writes "general" in any case as [%General], which reads back as
                         // "General": the component escapes its first letter, which QSettings reads
    } names[] = {{"Tavix Pty. Ltd.", "2dCharts", "Style", true},
                 {"50% off", "Chart Window", "Left %", true},
                 {"my_owner-1.2", "a_b", "c.d", true},
                 {"Gr\xC3\xBC\xC3\x9F" "e", "Fen\xC3\xAA" "tre", "\xC3\xA9t\xC3\xA9", true},
                 {"\xE3\x82\xBF\xE3\x83\x93\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", true},
                 {"General", "2dCharts", "Style", true},
                 {"%General", "2dCharts", "Style", true},
                 {"general", "2dCharts", "Style", false},
                 {"GENERAL", "2dCharts", "Style", false}};
    // Files of their own for each name and values of other lengths: QSettings keeps a file it read
    // in a cache of the process, and takes a file of the same size and time for the one it read.
    for (const auto& n : names) {
        SCOPED_TRACE(n.owner);
        const QString owner = QString::fromUtf8(n.owner);
        const QString key = owner + "/" + QString::fromUtf8(n.section) + "/" + QString::fromUtf8(n.key);
        const int row = int(&n - names);
        const QString file = dir_.filePath(QString("component-%1.ini").arg(row));
        const QString qtFile = dir_.filePath(QString("qsettings-%1.ini").arg(row));
        path_ = file.toStdString();
        useFile(path_);
        write(n.section, n.key, "Pie", n.owner);
        {
            QSettings qt(file, QSettings::IniFormat);
            EXPECT_EQ(qt.value(key).toString().toStdString(), "Pie") << test::fileBytes(path_).toStdString();
            EXPECT_EQ(qt.childGroups(), QStringList{owner});
        }
        if (!n.sameBytes) continue;
        {
            QSettings qt(qtFile, QSettings::IniFormat);
            qt.setValue(key, "Pie");
        }
        EXPECT_EQ(test::fileBytes(path_).toStdString(), test::fileBytes(qtFile.toStdString()).toStdString());
        // One file, written in turn by QSettings and by the component: one section, both entries.
        {
            QSettings qt(file, QSettings::IniFormat);
            qt.setValue(owner + "/Other/Placement", "12");
        }
        EXPECT_EQ(read("Other", "Placement", "<default>", n.owner), "12");
        write(n.section, n.key, "Area", n.owner);
        QSettings qt(file, QSettings::IniFormat);
        EXPECT_EQ(qt.value(key).toString().toStdString(), "Area");
        EXPECT_EQ(qt.value(owner + "/Other/Placement").toString().toStdString(), "12");
        EXPECT_EQ(test::fileBytes(path_).count("\n["), 0) << "one section: " << test::fileBytes(path_).toStdString();
    }
}

// Any owner the host may name is a section like any other (also the names IniFormat gives a
// meaning of its own, "General" holding the keys without a section), and any text comes back, while
// the other owners' entries survive the rewrite.
// A writer through another name of the file takes its lock beside the file the bytes go to, as a
// QSettings writing that file does: there a lock left empty by a killed writer is taken over and
// removed. Beside the name given it would be left, and the two writers would not wait for each other.
TEST(SettingsLock, IsTakenBesideTheFileWritten)
{
    const struct {
        const char* name;
        std::function<void(const QString& real, const QString& other)> make;
    } cases[] = {
        {"symbolicLink", [](const QString& real, const QString& other) { QFile::link(real, other); }},
        {"relativeLink", [](const QString&, const QString& other) { QFile::link("real.ini", other); }},
        {"hardLink",
         [](const QString& real, const QString& other) {
             ::link(QFile::encodeName(real).constData(), QFile::encodeName(other).constData());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(test::tempTemplate("settings-lock"));
        const QString real = dir.filePath("real.ini"), other = dir.filePath("other.ini");
        writeBytes(real.toStdString(), "[Tavix]\nA\\a=1\n");
        c.make(real, other);
        const std::string abandoned = (real + ".lock").toStdString();
        writeBytes(abandoned, "");
        const timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, abandoned.c_str(), old, 0), 0);
        SettingsFile(other.toStdString()).write({{"Tavix/A/b", "2"}});
        EXPECT_FALSE(QFile::exists(real + ".lock")) << "the lock beside the file written was not taken";
        EXPECT_FALSE(QFile::exists(other + ".lock"));
        QSettings check(real, QSettings::IniFormat);
        EXPECT_EQ(check.value("Tavix/A/b").toString(), "2");
    }
}

// A request reads many keys: the file (a large one, where each parse shows) is parsed once for the
// objects of a configuration, and again only once it has changed.
TEST(SettingsCache, ParsesTheFileOnceUntilItChanges)
{
    QTemporaryDir dir(test::tempTemplate("settings-cache"));
    const std::string path = dir.filePath("settings.ini").toStdString();
    QByteArray text = "[Tavix]\n";
    for (int i = 0; text.size() < kMostSettingsBytes / 16; ++i) text += "Form\\key" + QByteArray::number(i) + "=value\n";
    writeBytes(path, text);
    const auto cache = std::make_shared<SettingsCache>();
    const SettingsFile window(path, cache), settings(path, cache);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(window.read("Tavix/Form/key" + std::to_string(i)), "value");
        EXPECT_EQ(settings.read("Tavix/Form/key" + std::to_string(i + 6)), "value");
    }
    EXPECT_EQ(cache->parses, 1u);
    settings.write({{"Tavix/Form/key0", "changed"}});
    EXPECT_EQ(window.read("Tavix/Form/key0"), "changed");
    EXPECT_EQ(cache->parses, 2u);
}

TEST(RawIni, EveryOwnerAndTextRoundTripsBesideTheOthers)
{
    const QString feff = QChar(0xFEFF);
    for (const auto& [owner, value] : std::vector<std::pair<QString, QString>>{
             {"Tavix", "Pie"}, {"General", "Pie"}, {"general", "Pie"}, {"GENERAL", "Pie"}, {"%General", "Pie"},
             {"Tavix Pty. Ltd. (AU) #2", "Pie"}, {QString::fromUtf8("タビックス"), "Pie"},
             {"Tavix", QString::fromUtf8("a\0b\x01\t\r\n", 7)}, {"Tavix", "a" + feff + "b"},
             {"Tavix", feff + "b"}, {"Tavix", "\t" + feff + "b"}}) {
        const rawini::Entries entries{{"Neighbour/2dCharts/Style", "Area"}, {owner + "/2dCharts/Style", value},
                                      {"Other/2dCharts/Style", "Bar"}};
        std::vector<std::pair<QString, QString>> list;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) list.emplace_back(it.key(), it.value());
        EXPECT_EQ(rawini::entriesOf(rawini::withEntries("", list)), entries) << owner.toStdString();
    }
}

// The settings file: configured, else $KARSTGRAPH_SETTINGS, else under an absolute $XDG_CONFIG_HOME, else $HOME.
TEST(DefaultSettingsFile, FollowsConfigThenEnvironment)
{
    const struct {
        std::string configured;
        const char *karstgraphSettings, *xdgConfigHome, *home;  // nullptr: unset
        std::string expected;
    } paths[] = {{"/srv/s.ini", "/env/s.ini", "/xdg", "/home/u", "/srv/s.ini"},
                 {"", "/env/s.ini", "/xdg", "/home/u", "/env/s.ini"},
                 {"", nullptr, "/xdg/", "/home/u", "/xdg/karstgraph/settings.ini"},
                 {"", nullptr, "rel", "/home/u", "/home/u/.config/karstgraph/settings.ini"}};
    for (const auto& c : paths) {
        const test::ScopedEnv settings("KARSTGRAPH_SETTINGS", c.karstgraphSettings);
        const test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        const test::ScopedEnv home("HOME", c.home);
        Config cfg;
        cfg.settingsFile = c.configured;
        EXPECT_EQ(settingsFilePath(cfg), c.expected);
    }
}

}  // namespace
