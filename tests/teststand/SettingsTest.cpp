// The settings store: texts come back exactly as stored, and the file keeps IniFormat's layout both
// ways. (A write that fails leaves the previous file: the window fault walk's full disk.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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
