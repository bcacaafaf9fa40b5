// The registration files by name, for a host that keeps them itself (the tool's register and
// unregister with --system or --library, its describe): where they are, what one says of a
// programmatic name, and a registration written to or removed from a given one.
#include "capi/Boundary.h"
#include "capi/Guids.h"
#include "capi/Registration.h"

using namespace kg::capi;

namespace {

std::string fileOrUsers(const char* file) { return file && *file ? std::string(file) : kg::registration::registryFilePath(); }

}  // namespace

extern "C" {

KG_API int32_t KGGetRegistryFile(int32_t system, char* path, uint32_t size)
{
    return guardedKeepingError([&] {
        requirePointer(path, "KGGetRegistryFile", "place for the path");
        const std::string file =
            system ? kg::registration::systemRegistryFilePath() : kg::registration::registryFilePath();
        if (file.size() >= size)
            throw Failure(KG_E_INVALIDARG, "KGGetRegistryFile needs " + std::to_string(file.size() + 1) +
                                               " bytes for the path, not " + std::to_string(size));
        copyText(path, size, file);
        return KG_S_OK;
    });
}

KG_API int32_t KGRegisterServerIn(const char* library, const char* file, KGErrorInfo* error)
{
    return guarded(error, [&] {
        requirePointer(library, "KGRegisterServerIn", "library");
        if (library[0] != '/')
            throw Failure(KG_E_INVALIDARG, kg::Error::invalidCall(std::string("the library to register must be an absolute path, not \"") +
                                                                  library + "\""));
        kg::registration::registerServer(library, fileOrUsers(file));
        return KG_S_OK;
    });
}

KG_API int32_t KGUnregisterServerIn(const char* file, KGErrorInfo* error)
{
    return guarded(error, [&] {
        kg::registration::unregisterServer(fileOrUsers(file));
        return KG_S_OK;
    });
}

KG_API int32_t KGFindRegistration(const char* progId, const char* file, KGRegistration* out, KGErrorInfo* error)
{
    if (out) *out = KGRegistration{};
    return guarded(error, [&] {
        requirePointer(progId, "KGFindRegistration", "programmatic name");
        requirePointer(out, "KGFindRegistration", "place for the registration");
        const auto reg = kg::registration::findProgId(progId, fileOrUsers(file));
        if (!reg) return KG_S_FALSE;
        out->clsid = toKGGuid(reg->clsid);
        copyText(out->library, sizeof out->library, reg->library);
        return KG_S_OK;
    });
}

}  // extern "C"
