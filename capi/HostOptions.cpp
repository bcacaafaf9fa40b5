// What a host on this platform needs besides the class: the test stand's options, which stand in
// for the host's own library objects, and its source forms read from form files.
#include <cstring>

#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/HostStand.h"
#include "capi/Objects.h"
#include "capi/RegionalFormats.h"
#include "requests/Services.h"
#include "teststand/TestStand.h"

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
    return c;
}

void setOption(const std::string& key, const std::string& value)
{
    using teststand::Config;
    if (key == "platform") return setPlatformOption(value);  // the windows' option, not the test stand's
    installStandUnlessHostHasOne();
    // Host objects created from now on read the new options; a host's own factory stays as it is,
    // and its options are only checked.
    auto* stand = dynamic_cast<teststand::StandFactory*>(services().hostObjects.get());
    Config unused;
    Config& cfg = stand ? stand->config : unused;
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
        cfg.jobsDatabase = value;
    else
        throw Failure(KG_E_INVALIDARG,
                      Error::invalidCall("there is no host option \"" + key + "\" (settingsFile, settingsOwner, "
                                         "appFolder, eventLogFile, eventLogToStderr, jobsDatabase, platform)"));
}

}  // namespace

void installStandUnlessHostHasOne()
{
    Services& in = services();
    if (!in.hostObjects) in.hostObjects = teststand::makeFactory(standDefaults());
}

}  // namespace kg::capi

using namespace kg::capi;

extern "C" {

KG_API int32_t KGSetHostOption(const char* key, const char* value)
{
    if (!key) return KG_E_POINTER;
    return guardedKeepingError([&] {
        checkWindowThread();
        setOption(key, value ? value : "");
        return KG_S_OK;
    });
}

KG_API int32_t KGLoadFormFile(const char* path, KGObject** form, KGErrorInfo* error)
{
    if (!form) return KG_E_POINTER;
    *form = nullptr;
    return guarded(error, [&] {
        checkWindowThread();
        if (!path) throw Failure(KG_E_POINTER, "KGLoadFormFile was given no file");
        useSystemRegionalFormat();  // the grid texts show numbers as the user's host would
        *form = exportObject(kg::teststand::loadFormFile(path));
        return KG_S_OK;
    });
}

}  // extern "C"
