// Files as a hostile user hands them over: settings written among comments, broken lines and bytes
// that are not UTF-8; FIFOs and folders in a file's place; read-only files, names that are not
// UTF-8 or of 255 bytes; a form built to make the loader ask for more memory than there is. Nothing
// on disk is lost or replaced that should not be, and every refusal says what was wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "teststand/HostTestSupport.h"
#include "teststand/SettingsFile.h"
#include "teststand/TestStand.h"

namespace kg {
namespace {

using teststand::SettingsFile;
const std::string kRotation = "Tavix/2dCharts/Rotation";

struct Folder : QTemporaryDir {
    Folder() : QTemporaryDir(test::tempTemplate("hostile")) {}
    std::string at(const std::string& name) const { return QFile::encodeName(path()).toStdString() + "/" + name; }
};

void put(const std::string& path, QByteArrayView bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// ---- A write changes its key's line and nothing else ----------------------------------------------

// The file before, the value written to kRotation and the file after.
struct KeepCase {
    QByteArray before;
    std::string value;
    QByteArray after;
};

TEST(SettingsKeepEveryByte, AcrossAWrite)
{
    const KeepCase cases[] = {
        {"\xEF\xBB\xBF; top\r\n[Tavix]\r\n2dCharts\\Rotation = 10 ; degrees\r\n\r\n[Zeta]\r\nno key here\r\nx=caf\xE9", "20",
         "\xEF\xBB\xBF; top\r\n[Tavix]\r\n2dCharts\\Rotation = 20 ; degrees\r\n\r\n[Zeta]\r\nno key here\r\nx=caf\xE9"},
        // An open quote is a line of its own: it takes neither the key below nor [Zeta].
        {"[Tavix]\n2dCharts\\View3D=\"1\n2dCharts\\Rotation=20\n\n[Zeta]\nImportant=keep me\n", "30",
         "[Tavix]\n2dCharts\\View3D=\"1\n2dCharts\\Rotation=30\n\n[Zeta]\nImportant=keep me\n"},
        // A new key goes before the next section's comment; a new section after a last line without end.
        {"[Tavix]\nA=1\n\n; about Zeta\n[Zeta]\n", "20", "[Tavix]\nA=1\n2dCharts\\Rotation=20\n\n; about Zeta\n[Zeta]\n"},
        {"[Zeta]\nx=1", "20", "[Zeta]\nx=1\n\n[Tavix]\n2dCharts\\Rotation=20\n"},
        // A file with Windows line ends keeps them whole around a new key. (Caught mutation: "\r\n"
        // read as two line ends, the key put between them.)
        {"[Tavix]\r\nA=1\r\n\r\n[Zeta]\r\n", "20", "[Tavix]\r\nA=1\r\n2dCharts\\Rotation=20\r\n\r\n[Zeta]\r\n"},
        // The line read is the one changed.
        {"[Tavix]\n2dCharts\\Rotation=1\n[Tavix]\n2dCharts\\Rotation=2\n", "3",
         "[Tavix]\n2dCharts\\Rotation=1\n[Tavix]\n2dCharts\\Rotation=3\n"},
        {"[Tavix]\n2dCharts\\Rotation=20 ; same\n", "20", "[Tavix]\n2dCharts\\Rotation=20 ; same\n"}};
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        Folder dir;
        const std::string path = dir.at("settings.ini");
        put(path, c.before);
        const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
        SettingsFile(path).write({{kRotation, c.value}});
        EXPECT_EQ(test::fileBytes(path), c.after);
        EXPECT_EQ(SettingsFile(path).read(kRotation), c.value);
        if (c.after == c.before) EXPECT_EQ(statOf(path).st_mtim.tv_sec, hourAgo[1].tv_sec) << "rewritten unchanged";
    }
}

// ---- Special files, links, read-only files, a full disk, odd names ---------------------------------

// A FIFO (an open would wait for a writer for ever) and a folder in the file's place: settings and
// forms refuse them naming what they are, and the node stays as it was. Sockets and devices take
// the same road with another name.
TEST(SpecialFiles, AreRefusedAndLeftAsTheyAre)
{
    Folder dir;
    const std::string fifo = dir.at("fifo"), folder = dir.at("folder");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (const auto& node : {std::pair<std::string, const char*>{fifo, "a FIFO"}, {folder, "a folder"}}) {
        const std::string& path = node.first;
        const char* kind = node.second;
        const struct stat before = statOf(path);
        for (const auto& [what, operation] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"settings read", [&] { SettingsFile(path).read(kRotation); }},
                 {"settings write", [&] { SettingsFile(path).write({{kRotation, "1"}}); }},
                 {"form", [&] { teststand::loadFormFile(path); }}}) {
            const Error e = test::errorOf(operation);
            EXPECT_NE(e.description().find(std::string(kind) + ", not a regular file"), std::string::npos)
                << what << ": " << e.description();
        }
        const struct stat after = statOf(path);
        EXPECT_TRUE(after.st_mode == before.st_mode && after.st_ino == before.st_ino) << kind << " replaced";
    }
}

const QByteArray kStored = "[Tavix]\n2dCharts\\Rotation=20\n; kept\n";

// A settings file read-only, or named not in UTF-8, or of the longest name: written, or refused
// with the reason, the file kept as it was.
TEST(SettingsTargets, AreWrittenOrRefusedWithTheirReason)
{
    const struct {
        std::string file;     // the settings file in a fresh folder
        mode_t mode;          // 0: no file; else one holding kStored, with this mode
        const char* value;    // written to kRotation
        const char* refusal;  // nullptr: written
    } targets[] = {{"settings.ini", 0444, "30", "it is read-only"},
                   {"settings.ini", 0444, "20", nullptr},
                   {"caf\xE9/settings.ini", 0, "20", nullptr},
                   {std::string(NAME_MAX, 's'), 0, "20", nullptr}};
    for (const auto& c : targets) {
        SCOPED_TRACE(c.file);
        Folder dir;
        const std::string path = dir.at(c.file);
        if (c.mode) put(path, kStored), ::chmod(path.c_str(), c.mode);
        const test::Raised raised = test::raisedBy([&] { SettingsFile(path).write({{kRotation, c.value}}); });
        if (c.refusal)
            EXPECT_NE(raised.description.find(c.refusal), std::string::npos) << raised.description;
        else
            EXPECT_EQ(raised.number, 0) << raised.description;
        EXPECT_EQ(SettingsFile(path).read(kRotation), c.refusal ? "20" : c.value);
        if (c.mode) EXPECT_EQ(test::fileBytes(path), kStored);
    }
}

// ---- Forms ------------------------------------------------------------------------------------------

// A form in a folder named not in UTF-8 loads; a bomb and a file over the limit fail briefly. (A
// bad value quoted briefly: the megabyte cells of EdgeInputTest.)
TEST(HostileForms, FailBrieflyOrLoad)
{
    const std::pair<std::function<void(const std::string& path)>, const char*> forms[] = {
        {[](const std::string& p) { put(p, R"({"jobsDatabase": "tavix.db"})"); }, nullptr},
        // 400 KB: a first row of 100 000 cells, then 100 000 rows that are no lists.
        {[](const std::string& p) {
             std::string json = R"({"grid1": {"cells": [[)";
             for (int i = 0; i < 100000; ++i) json += i ? ",1" : "1";
             json += "]";
             for (int i = 0; i < 100000; ++i) json += ",1";
             put(p, QByteArray::fromStdString(json + "]}}"));
         },
         "grid1, row 1: must be a list of cells, not a number"},
        {[](const std::string& p) {
             put(p, "{}");
             ASSERT_EQ(::truncate(p.c_str(), teststand::kMostFormBytes + 1), 0);  // sparse
         },
         "larger than the limit"}};
    for (const auto& [make, says] : forms) {
        Folder dir;
        ASSERT_EQ(::mkdir(dir.at("caf\xE9").c_str(), 0755), 0);
        const std::string path = dir.at("caf\xE9/form.json");
        make(path);
        const test::Raised raised = test::raisedBy([&] {
            const Ref<Object> form = teststand::loadFormFile(path);
            EXPECT_EQ(teststand::jobsDatabaseOf(form), dir.at("caf\xE9/tavix.db"));
        });
        if (!says) {
            EXPECT_EQ(raised.number, 0) << raised.description;
            continue;
        }
        EXPECT_NE(raised.description.find(says), std::string::npos) << raised.description.substr(0, 500);
        EXPECT_LT(raised.description.size(), 400u) << "the bad value is quoted whole";
    }
}

}  // namespace
}  // namespace kg
