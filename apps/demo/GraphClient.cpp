/*
 * Drives the component through its C entry points. connect loads the library and creates the graph
 * by its programmatic name, registering the class after a first miss. It then opens the library
 * that actually serves the object. That library is kept in serving_ for host options, while
 * loaded_ supplies Invoke and the variant helpers. invoke carries every property put and request
 * against graph_ and turns a failed status into an Outcome. Host options and requests fail with
 * KG_E_POINTER until connect has succeeded.
 */
#include "apps/demo/GraphClient.h"

#include <cstdio>

namespace kg::demo {

namespace {

std::string statusText(int32_t status)
{
    // "0x" plus eight hex digits and the terminator fit in 11 bytes; a status of -1 prints as
    // 0xFFFFFFFF.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(status));
    return buf;
}

Outcome success() { return Outcome{true, 0, {}}; }

}  // namespace

std::string Outcome::errorText() const { return "Error " + std::to_string(number) + ": " + description; }

GraphClient::~GraphClient()
{
    if (graph_) serving_.api().Release(graph_);
}

// Prefers the component's last error number and description. It falls back to the status and its
// hex text when GetLastError is missing, fails, or reports number 0 or an empty description,
// giving for example "Cannot create ... (status 0xFFFFFFFF)".
Outcome GraphClient::lastError(const ComponentApi& api, int32_t status, const std::string& what) const
{
    KGErrorInfo info{};
    const bool known = api.GetLastError && api.GetLastError(&info) == KG_S_OK;
    Outcome out;
    out.number = known && info.number != 0 ? info.number : status;
    out.description = what + (known && info.description[0] ? std::string(": ") + info.description
                                                           : " (status " + statusText(status) + ")");
    return out;
}

Outcome GraphClient::connect(const std::string& libraryPath)
{
    std::string why;
    // The library is opened once; later calls reuse it even when given another path.
    if (!loaded_.isOpen() && !loaded_.open(libraryPath, why)) return Outcome{false, KG_E_MODNOTFOUND, why};
    const ComponentApi& api = loaded_.api();
    int32_t status = api.CreateInstanceByProgID(KG_PROGID, &graph_);
    // Only a class-not-registered status leads to registration, and creation is retried exactly
    // once.
    if (status == KG_E_CLASSNOTREG) {
        const int32_t registeredStatus = api.RegisterServer();
        if (KG_FAILED(registeredStatus))
            return lastError(api, registeredStatus, "Cannot register " + std::string(KG_PROGID));
        registered_ = true;
        status = api.CreateInstanceByProgID(KG_PROGID, &graph_);
    }
    if (KG_FAILED(status)) {
        // A failed creation may still have written to graph_, which is cleared so isConnected
        // stays false.
        graph_ = nullptr;
        return lastError(api, status, "Cannot create " + std::string(KG_PROGID));
    }
    if (!serving_.openServing(graph_, why)) {
        // Options could not reach the object's own library; the one opened is the best guess.
        serving_ = loaded_;
    }
    return success();
}

Outcome GraphClient::writeSampleData(const std::string& libraryPath, const std::string& folder)
{
    std::string why;
    if (!loaded_.isOpen() && !loaded_.open(libraryPath, why)) return Outcome{false, KG_E_MODNOTFOUND, why};
    KGErrorInfo error{};
    // The writer reports through its own KGErrorInfo, not through GetLastError.
    if (KG_FAILED(loaded_.api().WriteSampleData(folder.c_str(), nullptr, &error)))
        return Outcome{false, error.number, error.description};
    return success();
}

Outcome GraphClient::setHostOption(const char* key, const std::string& value)
{
    // serving_ is opened only by connect, so writing the sample alone does not allow host options.
    if (!serving_.isOpen()) return Outcome{false, KG_E_POINTER, "The component is not loaded"};
    const ComponentApi& api = serving_.api();
    const int32_t status = api.SetHostOption(key, value.c_str());
    if (KG_FAILED(status)) return lastError(api, status, std::string("Cannot set the host option ") + key);
    return success();
}

Outcome GraphClient::invoke(int32_t dispid, uint16_t flags, KGVariant* args, uint32_t argc)
{
    if (!graph_) return Outcome{false, KG_E_POINTER, "The component is not loaded"};
    KGErrorInfo info{};
    const int32_t status = loaded_.api().Invoke(graph_, dispid, flags, args, argc, nullptr, &info);
    if (KG_SUCCEEDED(status)) return success();
    Outcome out;
    // The component's error number and description win; without them the status and "Automation
    // error 0x..." stand in.
    out.number = info.number != 0 ? info.number : status;
    out.description = info.description[0] ? info.description : "Automation error " + statusText(status);
    return out;
}

Outcome GraphClient::setSourceForm(KGObject* form)
{
    KGVariant arg;
    loaded_.api().VariantInit(&arg);
    // The variant's own reference to the form is cleared once the put returns.
    loaded_.api().VariantSetObject(&arg, form);
    const Outcome out = invoke(KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, &arg, 1);
    loaded_.api().VariantClear(&arg);
    return out;
}

Outcome GraphClient::request(int32_t dispid) { return invoke(dispid, KG_DISPATCH_METHOD, nullptr, 0); }

Outcome GraphClient::request(int32_t dispid, int32_t numSeries, double total)
{
    // The order is fixed: lNumSeries first as a 32-bit integer, then vTotal as a double.
    KGVariant args[2];
    loaded_.api().VariantInit(&args[0]);
    loaded_.api().VariantInit(&args[1]);
    args[0].vt = KG_VT_I4;
    args[0].lVal = numSeries;
    args[1].vt = KG_VT_R8;
    args[1].dblVal = total;
    const Outcome out = invoke(dispid, KG_DISPATCH_METHOD, args, 2);
    // By reference: whatever the component wrote back is ours to free.
    loaded_.api().VariantClear(&args[0]);
    loaded_.api().VariantClear(&args[1]);
    return out;
}

}  // namespace kg::demo
