// What a host on this platform needs besides the class: the test stand's options, which stand in
// for the host's own library objects, and its source forms read from form files.
#include <cstring>

#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/HostFaults.h"
#include "capi/HostPrompter.h"
#include "capi/HostStand.h"
#include "capi/Objects.h"
#include "capi/RegionalFormats.h"
#include "chart/ChartStyle.h"
#include "requests/ComponentState.h"
#include "requests/HostOptions.h"
#include "requests/Services.h"
#include "teststand/TestStand.h"
#include "ui/PlatformNotes.h"

namespace kg::capi {

namespace {

bool flagValue(const std::string& key, const std::string& value)
{
    for (const char* yes : {"1", "true", "yes"})
        if (equalsNoCase(value, yes)) return true;
    for (const char* no : {"", "0", "false", "no"})
        if (equalsNoCase(value, no)) return false;
    throw Failure(KG_E_INVALIDARG, Error::invalidCall("host option \"" + key + "\" takes 1, true, yes, 0, false or no, not \"" +
                                                      value + "\""));
}

// The options live in the configuration of the stand's factory in the services: they go with the
// factory they shape, and a new set of services starts from the defaults.
teststand::Config standDefaults()
{
    teststand::Config c;
    // As a host would: the failure to open the help file is told to the user in a message box.
    c.shellErrorReporter = [](int32_t, const std::string& text) { services().prompter->showMessage(text); };
    c.faults = std::make_shared<teststand::FaultPlan>();  // the host option "fail"; nothing planned costs nothing
    return c;
}

// The test stand with one thing a form file adds: the job data reads the source form's
// "jobsDatabase" (relative to its file) unless the host option names a database.
class FormFileStand final : public host::HostObjectFactory {
public:
    explicit FormFileStand(teststand::Config cfg) : stand(teststand::makeFactory(std::move(cfg))) {}
    Ref<Object> create(host::HostClass cls) override
    {
        if (cls != host::HostClass::JobData || !jobsDatabase.empty()) {
            stand->config.jobsDatabase = jobsDatabase;
            return stand->create(cls);
        }
        const Variant& form = componentState().gvSourceForm;
        teststand::Config cfg = stand->config;
        cfg.jobsDatabase = form.isObject() ? teststand::jobsDatabaseOf(Ref<Object>(form.object())) : std::string();
        return teststand::makeFactory(std::move(cfg))->create(cls);
    }
    Ref<teststand::StandFactory> stand;
    std::string jobsDatabase;  // the host option; empty: the source form's
};

// On: the charts' reads of the stored style find patterns on, as a host's command line would ask;
// off: they find what is stored again.
void holdPatterns(teststand::Config& cfg, bool on)
{
    const std::pair<std::string, std::string> key{chartstyle::kSection, chartstyle::infoOf(chartstyle::Key::Patterns).name};
    if (on)
        cfg.settingsHeld[key] = "1";
    else
        cfg.settingsHeld.erase(key);
}

void setOption(const std::string& key, const std::string& value)
{
    using teststand::Config;
    // The windows' and the prompts' options, not the test stand's.
    if (key == "platform") return setPlatformOption(value);
    if (key == "unattended") return setUnattendedOption(flagValue(key, value));
    if (key == "choice") return setChoiceOption(value);
    if (key == "valueLabels") {
        hostOptions().valueLabels = value.empty() ? std::nullopt : std::optional<bool>(flagValue(key, value));
        return;
    }
    // Cannot be undone: Qt's message handler is chained once.
    if (key == "quietPlatform") return flagValue(key, value) ? ui::quietPlatformChatter() : void();
    installStandUnlessHostHasOne();
    // Host objects created from now on read the new options; a host's own factory stays as it is,
    // and its options are only checked.
    auto* stand = dynamic_cast<FormFileStand*>(services().hostObjects.get());
    Config unused;
    Config& cfg = stand ? stand->stand->config : unused;
    const Config defaults;
    if (key == "settingsFile")
        cfg.settingsFile = value;
    else if (key == "settingsOwner")
        cfg.settingsOwner = value.empty() ? defaults.settingsOwner : value;
    else if (key == "appFolder")
        cfg.appFolder = value;
    else if (key == "eventLogFile")
        cfg.eventLogFile = value;
    else if (key == "eventLogToStderr")
        cfg.eventLogToStderr = flagValue(key, value);
    else if (key == "jobsDatabase")
        (stand ? stand->jobsDatabase : cfg.jobsDatabase) = value;
    else if (key == "fail")
        planFailure(cfg.faults, value);
    else if (key == "patterns")
        holdPatterns(cfg, flagValue(key, value));
    else
        throw Failure(KG_E_INVALIDARG,
                      Error::invalidCall("there is no host option \"" + key + "\" (settingsFile, settingsOwner, "
                                         "appFolder, eventLogFile, eventLogToStderr, jobsDatabase, fail, patterns, platform, unattended, choice, valueLabels, quietPlatform)"));
}

}  // namespace

void installStandUnlessHostHasOne()
{
    Services& in = services();
    if (!in.hostObjects) in.hostObjects = makeRef<FormFileStand>(standDefaults());
}

teststand::FaultPlanRef standFaultPlan()
{
    auto* stand = dynamic_cast<FormFileStand*>(services().hostObjects.get());
    return stand ? stand->stand->config.faults : nullptr;
}

}  // namespace kg::capi

using namespace kg::capi;

extern "C" {

KG_API int32_t KGSetHostOption(const char* key, const char* value)
{
    return guardedKeepingError([&] {
        requirePointer(key, "KGSetHostOption", "option name");
        checkWindowThread();
        setOption(key, value ? value : "");
        return KG_S_OK;
    });
}

KG_API int32_t KGLoadFormFile(const char* path, KGObject** form, KGErrorInfo* error)
{
    if (form) *form = nullptr;
    return guarded(error, [&] {
        requirePointer(form, "KGLoadFormFile", "place for the form");
        requirePointer(path, "KGLoadFormFile", "file");
        checkWindowThread();
        useSystemRegionalFormat();  // the grid texts show numbers as the user's host would
        installStandUnlessHostHasOne();
        *form = exportObject(kg::teststand::loadFormFile(path, standFaultPlan()));
        return KG_S_OK;
    });
}

}  // extern "C"
