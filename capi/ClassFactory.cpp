// The class object of cTavixGraph and the unload query: the platform's DllGetClassObject and
// DllCanUnloadNow.
#include <atomic>

#include "requests/cTavixGraph.h"
#include "capi/Boundary.h"
#include "capi/Guids.h"
#include "capi/HostApplication.h"
#include "capi/HostStand.h"
#include "capi/HostWindows.h"
#include "capi/Objects.h"
#include "capi/RegionalFormats.h"

namespace kg::capi {

namespace {

// LockServer's count: the loader asks whether the library may go for the whole process.
std::atomic<long> g_locks{0};

struct ClassFactory : KGClassFactory {
    std::atomic<uint32_t> refs{1};
};

ClassFactory& self(KGClassFactory* f) { return *static_cast<ClassFactory*>(f); }

uint32_t factoryAddRef(KGClassFactory* f) { return addRefHandle(self(f)); }
uint32_t factoryRelease(KGClassFactory* f) { return releaseHandle(self(f)); }

int32_t factoryCreateInstance(KGClassFactory*, KGObject** out)
{
    if (out) *out = nullptr;
    return guardedKeepingError([&] {
        requirePointer(out, "CreateInstance", "place for the object");
        checkWindowThread();
        useSystemRegionalFormat();
        // Where the windows live is decided when the first one is needed.
        installHostWindows();
        // A host that registered no library objects of its own gets the test stand's.
        installStandUnlessHostHasOne();
        *out = exportObject(makeRef<cTavixGraph>());
        return KG_S_OK;
    });
}

int32_t factoryLockServer(KGClassFactory*, int lock)
{
    return guardedKeepingError([&] {
        if (lock) {
            ++g_locks;
            return KG_S_OK;
        }
        // An unlock without a lock would let the library go while a host still relies on it.
        long held = g_locks;
        while (held > 0 && !g_locks.compare_exchange_weak(held, held - 1)) {
        }
        if (held == 0) throw Failure(KG_E_INVALIDARG, "LockServer(0) was called without a lock held");
        return KG_S_OK;
    });
}

const KGClassFactoryVtbl kFactoryVtbl = {factoryAddRef, factoryRelease, factoryCreateInstance, factoryLockServer};

}  // namespace

}  // namespace kg::capi

using namespace kg::capi;

extern "C" {

KG_API int32_t DllGetClassObject(const KGGuid* clsid, const KGGuid* iid, void** out)
{
    if (out) *out = nullptr;
    return guardedKeepingError([&] {
        requirePointer(out, "DllGetClassObject", "place for the class object");
        requirePointer(clsid, "DllGetClassObject", "class id");
        if (!(kg::guidOf(*clsid) == kg::kClsidTavixGraph))
            throw Failure(KG_E_CLASSNOTAVAILABLE, "Class not available: this library serves only cTavixGraph " +
                                                      kg::guidText(kg::kClsidTavixGraph) + ", not " +
                                                      kg::guidText(kg::guidOf(*clsid)));
        if (iid && !(kg::guidOf(*iid) == kg::guidOf(KG_IID_ClassFactory)))
            throw Failure(KG_E_NOINTERFACE, "No such interface: the class object offers only the class factory " +
                                                kg::guidText(kg::guidOf(KG_IID_ClassFactory)) + ", not " +
                                                kg::guidText(kg::guidOf(*iid)));
        auto* factory = new ClassFactory;
        factory->vtbl = &kFactoryVtbl;
        handleCreated();
        *out = static_cast<KGClassFactory*>(factory);
        return KG_S_OK;
    });
}

KG_API int32_t DllCanUnloadNow(void)
{
    return settle(liveHandles() == 0 && g_locks == 0 ? KG_S_OK : KG_S_FALSE, {});
}

}  // extern "C"
