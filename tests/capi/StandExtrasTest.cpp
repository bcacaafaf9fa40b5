// The test stand's extras as a host reaches them: its library objects by class name, and the
// bundled sample data with the totals its grids add up to.
#include <QFile>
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
    EXPECT_EQ(KGWriteSampleData((dir / "sample").c_str(), nullptr, &err), KG_S_OK) << "totals are optional";
    EXPECT_EQ(KGWriteSampleData("/proc/no/such/folder", nullptr, &err), KG_E_EXCEPTION);
}

}  // namespace
