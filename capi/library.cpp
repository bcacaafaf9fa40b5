// The entry points a host calls on any object, ours or its own, and the thread's last error.
#include "capi/Boundary.h"

using namespace kg::capi;

namespace {

// A host's own object answers with a status and the error it filled; ours have kept theirs already.
int32_t settleCall(int32_t status, const KGErrorInfo* error)
{
    KGErrorInfo why;
    clearError(&why);
    if (KG_FAILED(status) && error) why = *error;
    return settle(status, why);
}

}  // namespace

extern "C" {

KG_API uint32_t KGAddRef(KGObject* obj) { return obj ? obj->vtbl->AddRef(obj) : 0; }

KG_API uint32_t KGRelease(KGObject* obj) { return obj ? obj->vtbl->Release(obj) : 0; }

KG_API int32_t KGGetIDOfName(KGObject* obj, const char* name, int32_t* dispid)
{
    return guarded(nullptr, [&] {
        requirePointer(obj, "KGGetIDOfName", "object");
        requirePointer(name, "KGGetIDOfName", "name");
        requirePointer(dispid, "KGGetIDOfName", "place for the dispatch id");
        forgetLastError();  // what the object keeps, if anything, is its answer's
        const int32_t answer = obj->vtbl->GetIDOfName(obj, name, dispid);
        if (KG_FAILED(answer)) throwIfFailed(answer);
        return answer;
    });
}

KG_API int32_t KGInvoke(KGObject* obj, int32_t dispid, uint16_t flags, KGVariant* args, uint32_t argc,
                        KGVariant* result, KGErrorInfo* error)
{
    const int32_t checked = guarded(error, [&] {
        requirePointer(obj, "KGInvoke", "object");
        if (argc > 0) requirePointer(args, "KGInvoke", "argument array for its arguments");
        return KG_S_OK;
    });
    if (KG_FAILED(checked)) return checked;
    return settleCall(obj->vtbl->Invoke(obj, dispid, flags, args, argc, result, error), error);
}

KG_API int32_t KGInvokeByName(KGObject* obj, const char* name, uint16_t flags, KGVariant* args, uint32_t argc,
                              KGVariant* result, KGErrorInfo* error)
{
    int32_t dispid = 0;
    const int32_t found = guarded(error, [&] {
        requirePointer(obj, "KGInvokeByName", "object");
        requirePointer(name, "KGInvokeByName", "name");
        if (argc > 0) requirePointer(args, "KGInvokeByName", "argument array for its arguments");
        forgetLastError();
        const int32_t status = obj->vtbl->GetIDOfName(obj, name, &dispid);
        if (status == KG_E_UNKNOWNNAME)
            throw Failure(status, kg::Error::memberNotFound(name));
        // Any other reason (another thread, no memory, the host's own) is passed on as it was given.
        if (KG_FAILED(status)) throwIfFailed(status);
        return KG_S_OK;
    });
    if (KG_FAILED(found)) return found;
    return settleCall(obj->vtbl->Invoke(obj, dispid, flags, args, argc, result, error), error);
}

KG_API int32_t KGGetLastError(KGErrorInfo* out)
{
    // Not kept itself: asking without a place for the answer leaves the answer to a later ask.
    if (!out) return KG_E_POINTER;
    return takeLastError(out) ? KG_S_OK : KG_S_FALSE;
}

}  // extern "C"
