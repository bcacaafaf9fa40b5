// Self-registration in the per-user registration file, and creation by programmatic name from it
// and from the system-wide ones.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "capi/CapiSupport.h"
#include "support/FileSizeLimit.h"

namespace {

using namespace capi_test;

const std::string kOurProgIdSection = "[ProgID\\KarstGraph.cTavixGraph]";
const std::string kOtherClsid = "{11111111-2222-3333-4444-555555555555}";

// The file the code at `address` was loaded from.
std::string libraryHolding(void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

// The file this test program loaded the component from.
std::string loadedLibrary() { return libraryHolding(reinterpret_cast<void*>(&DllRegisterServer)); }

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string ourClass(const std::string& library)
{
    return "[CLSID\\" + guidText(KG_CLSID_cTavixGraph) + "]\nProgID=KarstGraph.cTavixGraph\nInprocServer=" + library +
           "\nInterface=_cTavixGraph " + guidText(KG_IID_cTavixGraph) + "\n";
}
std::string oursText(const std::string& library)
{
    return ourClass(library) + kOurProgIdSection + "\nCLSID=" + guidText(KG_CLSID_cTavixGraph) + "\n";
}
const std::string kOthers = "; classes of this user\n[CLSID\\" + kOtherClsid +
                            "]\nProgID=Other.Chart\nInprocServer=/opt/other/libother.so\n\n[ProgID\\Other.Chart]\nCLSID=" +
                            kOtherClsid + "\n";
const std::string kOthersProgId = kOurProgIdSection + "\nCLSID=" + kOtherClsid + "\n";

// The content lines of the registration file, this library's absolute path written {LIB}.
std::vector<std::string> registered(const fs::path& file)
{
    std::vector<std::string> lines = contentLines(readText(file));
    for (std::string& line : lines)
        if (line.rfind("InprocServer=/", 0) == 0 && sameFile(line.substr(13), loadedLibrary())) line = "InprocServer={LIB}";
    return lines;
}

// --- DllRegisterServer and DllUnregisterServer -------------------------------------------------

TEST_F(CapiTest, RegistrationFileHoldsOurEntriesOnceAndKeepsOthers)
{
    const struct {
        const char* name;
        std::optional<std::string> before;  // the file before; nothing: no file
        const char* run;                    // R: register, U: unregister
        std::optional<std::string> after;   // the file after, blank lines aside; nothing: still no file
    } cases[] = {
        {"RegisterKeepsOthers", kOthers, "R", kOthers + oursText("{LIB}")},
        {"RegisterReplacesAStaleEntryInPlace", "[Before]\nA=1\n" + oursText("/old/libkarstgraph.so") + "[After]\nB=2\n", "R",
         "[Before]\nA=1\n" + oursText("{LIB}") + "[After]\nB=2\n"},
        {"RegisterTakesOverTheProgIdOfAnotherClass", kOthersProgId, "R",
         kOurProgIdSection + "\nCLSID=" + guidText(KG_CLSID_cTavixGraph) + "\n" + ourClass("{LIB}")},
        {"UnregisterAmongOthers", "[Before]\nA=1\n" + oursText("/x/libkarstgraph.so") + kOthers, "U", "[Before]\nA=1\n" + kOthers},
        {"UnregisterLeavesTheProgIdOfAnotherClass", kOthersProgId + ourClass("X"), "U", kOthersProgId},
        {"UnregisterIdsWrittenInLowerCase", withCase(oursText("/x/libkarstgraph.so"), ::tolower), "U", ""},
        {"UnregisterNoFile", std::nullopt, "U", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(registry);
        if (c.before) writeRegistry(*c.before);
        for (const char* op = c.run; *op; ++op)
            ASSERT_EQ(*op == 'R' ? DllRegisterServer() : DllUnregisterServer(), KG_S_OK) << lastErrorDescription();
        if (c.after)
            EXPECT_EQ(registered(registry), contentLines(*c.after));
        else
            EXPECT_FALSE(fs::exists(registry));
    }
}

// --- A write that fails ------------------------------------------------------------------------

// A full disk: Error 75 naming the file, the old file intact.
TEST_F(CapiTest, FailedWriteFailsWithError75AndLeavesTheOldFileIntact)
{
    const std::string before = kOthers + oursText("/x/libkarstgraph.so");
    writeRegistry(before);
    int32_t status = KG_S_OK;
    {
        const kg::test::FileSizeLimit limit(48);
        status = DllUnregisterServer();
    }
    EXPECT_EQ(status, KG_SELFREG_E_CLASS);
    EXPECT_EQ(readText(registry), before);
    KGErrorInfo info;
    ASSERT_EQ(KGGetLastError(&info), KG_S_OK);
    EXPECT_EQ(info.number, 75);
    EXPECT_NE(std::string(info.description).find(registry.string()), std::string::npos) << info.description;
    EXPECT_EQ(KGGetLastError(&info), KG_S_FALSE) << "reading the last error forgets it";
}

// --- KGCreateInstanceByProgID ------------------------------------------------------------------

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The user's file, then the system-wide ones in the order of $XDG_CONFIG_DIRS: the first naming the
// class wins; $KARSTGRAPH_REGISTRY is the one file read. A registration of a missing library shows
// which file won.
TEST_F(CapiTest, ProgIdCreatesTheClassTheFirstFileRegisters)
{
    const std::string good = oursText("{LIB}"), gone = oursText("/nonexistent/libkarstgraph.so");
    const std::string ourProgIdTo = kOurProgIdSection + "\nCLSID=";
    const struct {
        const char* name;
        // The files: empty for none, "register" for what DllRegisterServer writes, else the text with
        // {LIB} standing for this library and {LIBC} for a library without the entry point.
        std::string user, system1, system2;
        bool ownFile;  // $KARSTGRAPH_REGISTRY names the user's file
        const char* progId;
        int32_t status;
        // The mode of the first system-wide file and of its folder; 0: as made.
        mode_t system1FileMode = 0, system1FolderMode = 0;
        const char* saying = "";  // a failure's description holds this
    } cases[] = {
        {"Registered", "register", "", "", true, KG_PROGID, KG_S_OK},
        {"NameInAnotherCase", "register", "", "", true, "KARSTGRAPH.ctavixgraph", KG_S_OK},
        {"ProgIdWithoutClassEntry", ourProgIdTo + guidText(KG_CLSID_cTavixGraph) + "\n", "", "", true, KG_PROGID,
         KG_E_CLASSNOTREG},
        {"RegisteredLibraryWithoutEntryPoint", oursText("{LIBC}"), "", "", true, KG_PROGID, KG_E_CLASSNOTAVAILABLE},
        {"ClassThisLibraryDoesNotServe", ourProgIdTo + kOtherClsid + "\n[CLSID\\" + kOtherClsid + "]\nInprocServer={LIB}\n",
         "", "", true, KG_PROGID, KG_E_CLASSNOTAVAILABLE},
        {"ClassIdThatIsNoClassId", ourProgIdTo + "{not-a-class-id}\n", "", "", true, KG_PROGID, KG_E_CLASSNOTREG},
        // A line that opens a header and does not close it is no header: its entries are not ours.
        // (Caught mutation: a header taken without its closing bracket, less its last character.)
        {"HeaderNotClosed", "[ProgID\\KarstGraph.cTavixGraph}\nCLSID=" + guidText(KG_CLSID_cTavixGraph) + "\n" + ourClass("{LIB}"),
         "", "", true, KG_PROGID, KG_E_CLASSNOTREG},
        {"SystemWideOnly", "", good, "", false, KG_PROGID, KG_S_OK},
        {"SecondSystemFolder", "", "", good, false, KG_PROGID, KG_S_OK},
        {"UserFileWins", gone, good, "", false, KG_PROGID, KG_E_MODNOTFOUND},
        {"FirstSystemFolderWins", "", gone, good, false, KG_PROGID, KG_E_MODNOTFOUND},
        {"NowhereRegistered", kOthers, "", "", false, KG_PROGID, KG_E_CLASSNOTREG},
        {"OwnFileIsTheOnlyOneRead", kOthers, good, "", true, KG_PROGID, KG_E_CLASSNOTREG},
        {"MalformedEntryIsPassedOver", ourProgIdTo + "{not-a-class-id}\n", good, "", false, KG_PROGID, KG_S_OK},
        {"FileOthersMayWrite", "", good, "", false, KG_PROGID, KG_E_CLASSNOTREG, 0666, 0, "may be written by anyone"},
        {"FolderOthersMayWrite", "", good, "", false, KG_PROGID, KG_E_CLASSNOTREG, 0, 0777, "may be written by anyone"},
        {"LibraryInAFolderOthersMayWrite", oursText("{LIB777}"), "", "", true, KG_PROGID, KG_E_MODNOTFOUND, 0, 0,
         "may be written by anyone"},
        {"LibraryThroughProc", oursText("{PROCLIB}"), "", "", true, KG_PROGID, KG_E_MODNOTFOUND, 0, 0, "/proc"},
        {"FileOfTooManyLines", std::string(70000, '\n') + good, "", "", true, KG_PROGID, KG_E_CLASSNOTREG, 0, 0,
         "more than 65536 lines"}};
    // This library by a link in a folder anyone may write, and by a path through /proc.
    fs::create_directories(dir / "open");
    fs::permissions(dir / "open", fs::perms::all);
    fs::create_symlink(loadedLibrary(), dir / "open" / "libkarstgraph.so");
    const std::string openLibrary = (dir / "open" / "libkarstgraph.so").string(), procLibrary = "/proc/self/root" + loadedLibrary();
    const std::string noEntryPoint = libraryHolding(reinterpret_cast<void*>(&::getpid));
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // the user's file is the fixture's
    setenv("XDG_CONFIG_DIRS", ("relative:" + (dir / "sys1").string() + ":" + (dir / "sys2").string()).c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownFile)
            setenv("KARSTGRAPH_REGISTRY", registry.c_str(), 1);
        else
            unsetenv("KARSTGRAPH_REGISTRY");
        const std::pair<fs::path, std::string> files[] = {{dir / "config", c.user}, {dir / "sys1", c.system1},
                                                          {dir / "sys2", c.system2}};
        for (const auto& [folder, text] : files) {
            fs::remove_all(folder);
            if (text == "register") {
                ASSERT_EQ(DllRegisterServer(), KG_S_OK) << lastErrorDescription();
            } else if (!text.empty()) {
                fs::create_directories(folder / "karstgraph");
                writeText(folder / "karstgraph" / "registry.ini",
                          replaced(replaced(replaced(replaced(text, "{LIB777}", openLibrary), "{PROCLIB}", procLibrary), "{LIB}",
                                            loadedLibrary()),
                                   "{LIBC}", noEntryPoint));
            }
        }
        if (c.system1FileMode) fs::permissions(dir / "sys1" / "karstgraph" / "registry.ini", fs::perms(c.system1FileMode));
        if (c.system1FolderMode) fs::permissions(dir / "sys1" / "karstgraph", fs::perms(c.system1FolderMode));
        ObjectRef graph;
        const int32_t status = KGCreateInstanceByProgID(c.progId, graph.out());
        EXPECT_EQ(status, c.status) << lastErrorDescription();
        if (status != c.status) continue;
        if (KG_FAILED(status)) {
            EXPECT_EQ(graph.get(), nullptr);
            KGErrorInfo info;
            ASSERT_EQ(KGGetLastError(&info), KG_S_OK);
            EXPECT_NE(info.description[0], '\0');
            EXPECT_NE(std::string(info.description).find(c.saying), std::string::npos) << info.description;
            continue;
        }
        int32_t id = 0;
        ASSERT_EQ(KGGetIDOfName(graph.get(), "GraphInitialize", &id), KG_S_OK);
        EXPECT_EQ(id, KG_DISPID_GRAPHINITIALIZE);
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

// --- DllGetClassObject ---------------------------------------------------------------------------

const KGGuid kOtherGuid = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Served as the hosts and every graph test ask for it; refused otherwise, with nothing handed out
// (no pointers at all: DispatchTest).
TEST(ClassObjectTest, IsRefusedForAnythingButOurClassFactory)
{
    const struct {
        const KGGuid *clsid, *iid;
        int32_t status;
    } asked[] = {{&kOtherGuid, &KG_IID_ClassFactory, KG_E_CLASSNOTAVAILABLE},
                 {&KG_CLSID_cTavixGraph, &KG_IID_cTavixGraph, KG_E_NOINTERFACE}};  // no class object
    for (const auto& a : asked) {
        void* out = reinterpret_cast<void*>(0x1);  // must be overwritten
        EXPECT_EQ(DllGetClassObject(a.clsid, a.iid, &out), a.status);
        EXPECT_EQ(out, nullptr);
    }
}

// --- DllCanUnloadNow -----------------------------------------------------------------------------

KGClassFactory* classObject()
{
    void* out = nullptr;
    EXPECT_EQ(DllGetClassObject(&KG_CLSID_cTavixGraph, &KG_IID_ClassFactory, &out), KG_S_OK);
    return static_cast<KGClassFactory*>(out);
}

int32_t lockServer(int32_t lock)
{
    KGClassFactory* f = classObject();
    const int32_t status = f->vtbl->LockServer(f, lock);
    f->vtbl->Release(f);
    return status;
}

KGObject* loadForm()
{
    KGObject* form = nullptr;
    KGErrorInfo err;
    EXPECT_EQ(KGLoadFormFile(dataFile("grid1.json").c_str(), &form, &err), KG_S_OK) << err.description;
    return form;
}

// Each thing the host may hold keeps the library loaded until it is let go of: the class object,
// a lock, an object (a form here; an instance and an object a member returned are counted by the
// same wrapper). A form handed to the component is the component's to keep; an unlock without a
// lock is refused.
TEST_F(CapiTest, UnloadOnlyWhenNothingHandedOutIsAliveAndNothingIsLocked)
{
    ASSERT_EQ(DllCanUnloadNow(), KG_S_OK) << "an earlier test left an object or a lock alive";
    const auto heldUntil = [](const char* what, const std::function<void()>& letGo) {
        EXPECT_EQ(DllCanUnloadNow(), KG_S_FALSE) << what;
        letGo();
        EXPECT_EQ(DllCanUnloadNow(), KG_S_OK) << what;
    };
    KGClassFactory* factory = classObject();
    heldUntil("class object", [&] { factory->vtbl->Release(factory); });
    EXPECT_EQ(lockServer(1), KG_S_OK);
    heldUntil("lock", [] { EXPECT_EQ(lockServer(0), KG_S_OK); });
    EXPECT_EQ(lockServer(0), KG_E_INVALIDARG) << "an unlock without a lock";
    KGObject* form = loadForm();
    heldUntil("form", [&] { KGRelease(form); });
    {
        ObjectRef kept(newGraph()), given(loadForm());
        KGErrorInfo err;
        EXPECT_EQ(putSourceForm(kept.get(), given.get(), &err), KG_S_OK) << err.description;
    }
    EXPECT_EQ(DllCanUnloadNow(), KG_S_OK) << "the form the component keeps after the host let go";
}

}  // namespace
