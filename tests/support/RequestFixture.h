#pragma once
// End-to-end request tests: a cTavixGraph driven through its dispatch ids, the test stand's host
// objects on a temporary settings file, a form from JSON text, the headless chart window, and the
// scripted prompter that records message boxes and answers the data choice dialogs, in a fresh
// component for each test.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "requests/Services.h"
#include "support/GridJson.h"
#include "support/ScopedComponent.h"
#include "requests/cTavixGraph.h"
#include "core/Error.h"
#include "teststand/SampleData.h"
#include "teststand/TestStand.h"
#include "ui/Prompter.h"

namespace kg::test {

// The test stand on files in `dir`: its settings file and its application folder, and a plan of
// failures of its own.
inline teststand::Config standIn(const QTemporaryDir& dir)
{
    teststand::Config cfg;
    cfg.settingsFile = dir.filePath("settings.ini").toStdString();
    cfg.appFolder = dir.path().toStdString();
    cfg.faults = std::make_shared<teststand::FaultPlan>();
    return cfg;
}

// Headless windows, a scripted prompter and the test stand made with `stand`.
inline Services scriptedServices(const teststand::Config& stand)
{
    Services s;
    s.prompter = std::make_shared<ui::ScriptedPrompter>();
    s.hostObjects = teststand::makeFactory(stand);
    return s;
}

struct RequestFixture : ::testing::Test {
    QTemporaryDir dir;
    teststand::Config standConfig = standIn(dir);
    ScopedComponent component{scriptedServices(standConfig)};
    ScopedServices& services = component.services;
    ui::ScriptedPrompter& prompts = static_cast<ui::ScriptedPrompter&>(*services->prompter);
    Ref<cTavixGraph> graph = makeRef<cTavixGraph>();

    // Host objects created from now on read `standConfig` as it is now.
    void standChanged() { services->hostObjects = teststand::makeFactory(standConfig); }
    int mousePointer() const { return kg::services().windows->mousePointer(); }
    // The planned failures of the host objects and of the forms set with setForm.
    teststand::FaultPlan& faults() const { return *standConfig.faults; }

    void writeSetting(const std::string& key, const std::string& value)
    {
        Args a{Variant("2dCharts"), Variant(key), Variant(value), Variant("Tavix"), Variant(std::string())};
        Ref<Object> settings = services->hostObjects->create(host::HostClass::Settings);
        call(Variant(settings), "WriteSetting", a);
    }
    // The sample data written into `dir`: its jobs database for the stand, its form for the graph
    // (returned, for reading its grids).
    Variant useSampleForm()
    {
        const teststand::SampleData sample = teststand::writeSampleData(dir.filePath("sample").toStdString());
        standConfig.jobsDatabase = sample.database;
        standChanged();
        const Variant form(teststand::loadFormFile(sample.form));
        Args put{form};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, put);
        return form;
    }
    void setForm(const std::string& json)
    {
        Args a{Variant(teststand::loadFormJson(json, "test form", standConfig.faults))};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, a);
    }
    // Invokes by dispatch id; returns the error number (0 on success).
    int32_t request(DispId id, Args args = {})
    {
        try {
            graph->invoke(id, kMethod, args);
            return 0;
        } catch (const Error& e) {
            lastError = e.description();
            return e.number();
        }
    }
    control::ChartControl& chart1() { return componentState().gfChart->Chart1(); }
    std::string lastError;
};

}  // namespace kg::test
