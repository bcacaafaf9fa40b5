// The test stand's extras as a host reaches them: its library objects by class name, and the
// bundled sample data with the totals its grids add up to.
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "capi/CapiSupport.h"

namespace {

using namespace capi_test;

// A Settings object by any case of its name stores into the settings file the host option names;
// another class name is refused.
TEST_F(CapiTest, HostObjectOfTheStandByClassName)
{
    const struct {
        const char* className;
        int32_t status;
    } cases[] = {{"sEtTiNgS", KG_S_OK}, {"Printer", KG_E_INVALIDARG}};
    for (const auto& c : cases) {
        ObjectRef object;
        KGErrorInfo err;
        ASSERT_EQ(KGCreateHostObject(c.className, object.out(), &err), c.status) << describe(err);
        if (c.status != KG_S_OK) {
            EXPECT_EQ(object.get(), nullptr);
            continue;
        }
        Var args[5];
        const char* texts[] = {"2dCharts", "Style", "Pie", "Tavix"};
        for (int i = 0; i < 4; ++i) KGVariantSetString(&args[i].v, texts[i]);
        ASSERT_EQ(KGInvokeByName(object.get(), "WriteSetting", KG_DISPATCH_METHOD, &args[0].v, 5, nullptr, &err), KG_S_OK)
            << describe(err);
        EXPECT_NE(readText(dir / "settings.ini").find("2dCharts\\Style=Pie"), std::string::npos)
            << readText(dir / "settings.ini");
    }
}

// The totals handed back are the ones the written form gives its grids, in grid order.
TEST_F(CapiTest, SampleDataWithItsGridTotals)
{
    double totals[3] = {};
    KGErrorInfo err;
    ASSERT_EQ(KGWriteSampleData((dir / "sample").c_str(), totals, &err), KG_S_OK) << describe(err);
    EXPECT_TRUE(fs::is_regular_file(dir / "sample" / "tavix.db"));
    QFile form(QString::fromStdString((dir / "sample" / "form.json").string()));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(form.readAll()).object().value("totals").toObject();
    const char* grids[] = {"grid1", "grid2", "grid3"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(totals[i], written.value(grids[i]).toDouble(-1)) << grids[i];
    // Each measure report's screen has a gridsettings1 of its own, over the same bookings: other
    // categories, the same count.
    const struct {
        const char* file;
        const char* firstCategory;
    } reports[] = {{"form.json", "Retail"}, {"sales-declaration.json", "Standard rate"},
                   {"service-categories.json", "Installation"}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.file);
        QFile f(QString::fromStdString((dir / "sample" / r.file).string()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonArray rows = QJsonDocument::fromJson(f.readAll())
                                    .object().value("gridsettings1").toObject().value("cells").toArray();
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[1].toArray()[0].toString().toStdString(), r.firstCategory);
        double count = 0;
        for (int i = 1; i < rows.size(); ++i) count += rows[i].toArray()[1].toDouble();
        EXPECT_EQ(count, totals[0]) << "every booking in one category";
    }
    EXPECT_EQ(KGWriteSampleData((dir / "sample").c_str(), nullptr, &err), KG_S_OK) << "totals are optional";
    EXPECT_EQ(KGWriteSampleData("/proc/no/such/folder", nullptr, &err), KG_E_EXCEPTION);
    EXPECT_EQ(KGWriteSampleData("", nullptr, &err), KG_E_EXCEPTION) << "an empty name is no folder";
}

// The sample goes where the host's bytes name, written as the component writes its files: a folder
// whose name is no UTF-8 gets it under that very name (no other folder made), and a form file
// that is not a regular file is refused untouched, the error naming it.
TEST_F(CapiTest, SampleDataFolderAsNamed)
{
    const fs::path foreign = dir / "s\xff\xfe";
    KGErrorInfo err;
    ASSERT_EQ(KGWriteSampleData(foreign.c_str(), nullptr, &err), KG_S_OK) << describe(err);
    EXPECT_TRUE(fs::is_regular_file(foreign / "form.json"));
    EXPECT_TRUE(fs::is_regular_file(foreign / "tavix.db"));
    size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(dir)) folders += entry.is_directory();
    EXPECT_EQ(folders, 1u) << "a folder of another name was made";

    const fs::path piped = dir / "piped";
    fs::create_directory(piped);
    ASSERT_EQ(::mkfifo((piped / "form.json").c_str(), 0600), 0);
    EXPECT_EQ(KGWriteSampleData(piped.c_str(), nullptr, &err), KG_E_EXCEPTION);
    EXPECT_NE(std::string(err.description).find((piped / "form.json").string() + ": it is a FIFO"), std::string::npos)
        << describe(err);
    EXPECT_TRUE(fs::is_fifo(piped / "form.json"));
}

}  // namespace

namespace {

// Every member in slot order, each named as GetIDOfName finds it, then nothing.
TEST_F(GraphTest, MemberInfoListsEveryMemberInSlotOrder)
{
    KGMemberInfo m;
    uint32_t i = 0;
    for (; KGGetMemberInfo(i, &m) == KG_S_OK; ++i) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.slot, int32_t(i + 1));
        int32_t id = 0;
        ASSERT_EQ(KGGetIDOfName(graph.get(), m.name, &id), KG_S_OK);
        EXPECT_EQ(id, m.dispid);
        const bool form = m.dispid == KG_DISPID_SOURCEFORM;
        EXPECT_EQ(m.kind, form ? KG_DISPATCH_PROPERTYPUT : KG_DISPATCH_METHOD);
        const bool grid = m.dispid == KG_DISPID_GENERATECHART_HOURLYGRAPH2 || m.dispid == KG_DISPID_GENERATECHART_YEARLYRPT1;
        if (grid) EXPECT_STREQ(m.parameters, "lNumSeries As Long, vTotal As Variant");
        if (m.dispid == KG_DISPID_GRAPHINITIALIZE) EXPECT_STREQ(m.parameters, "");
    }
    EXPECT_EQ(i, 15u);
    EXPECT_EQ(m.name[0], '\0') << "past the last, the info is cleared";
}

// A registration written to a named file is found there, with its library, until it is removed;
// a relative library is refused, and the path needs room.
TEST_F(CapiTest, RegistrationInANamedFile)
{
    const std::string file = (dir / "other" / "registry.ini").string();
    KGErrorInfo err;
    KGRegistration reg;
    EXPECT_EQ(KGRegisterServerIn("lib/libkarstgraph.so", file.c_str(), &err), KG_E_INVALIDARG);
    ASSERT_EQ(KGRegisterServerIn("/opt/kg/libkarstgraph.so.0", file.c_str(), &err), KG_S_OK) << describe(err);
    ASSERT_EQ(KGFindRegistration("karstgraph.ctavixgraph", file.c_str(), &reg, &err), KG_S_OK) << describe(err);
    EXPECT_EQ(guidText(reg.clsid), guidText(KG_CLSID_cTavixGraph));
    EXPECT_STREQ(reg.library, "/opt/kg/libkarstgraph.so.0");
    EXPECT_EQ(KGFindRegistration(KG_PROGID, nullptr, &reg, &err), KG_S_FALSE) << "this user's file has none";
    ASSERT_EQ(KGUnregisterServerIn(file.c_str(), &err), KG_S_OK) << describe(err);
    EXPECT_EQ(KGFindRegistration(KG_PROGID, file.c_str(), &reg, &err), KG_S_FALSE);

    char path[4096], tiny[4];
    ASSERT_EQ(KGGetRegistryFile(0, path, sizeof path), KG_S_OK);
    EXPECT_EQ(std::string(path), registry.string()) << "$KARSTGRAPH_REGISTRY";
    EXPECT_EQ(KGGetRegistryFile(0, tiny, sizeof tiny), KG_E_INVALIDARG);
}

}  // namespace

namespace {

// A host's file, folders made, whole; a folder in the file's place is refused with its name.
TEST_F(CapiTest, WriteFileWholeWithItsFolders)
{
    const std::string text = "<html>gallery</html>\n";
    const fs::path file = dir / "made" / "deeper" / "index.html";
    KGErrorInfo err;
    ASSERT_EQ(KGWriteFile(file.c_str(), text.data(), uint32_t(text.size()), &err), KG_S_OK) << describe(err);
    EXPECT_EQ(readText(file), text);
    fs::create_directories(dir / "taken");
    EXPECT_EQ(KGWriteFile((dir / "taken").c_str(), text.data(), uint32_t(text.size()), &err), KG_E_EXCEPTION);
    EXPECT_EQ(err.number, 75);
    EXPECT_NE(std::string(err.description).find("Cannot write " + (dir / "taken").string()), std::string::npos)
        << describe(err);
}

}  // namespace
