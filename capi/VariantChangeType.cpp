// Conversion of a host's value as the component converts its arguments, so that a host (the tool's
// --total) reads a number exactly as a request would.
#include "capi/Boundary.h"
#include "capi/Values.h"
#include "core/ValueConversion.h"

using namespace kg::capi;

extern "C" {

KG_API int32_t KGVariantChangeType(KGVariant* dest, const KGVariant* src, uint16_t vt, KGErrorInfo* error)
{
    return guarded(error, [&] {
        requirePointer(dest, "KGVariantChangeType", "destination");
        requirePointer(src, "KGVariantChangeType", "source");
        const kg::Variant value = toKg(*src);
        kg::Variant converted;
        switch (vt) {
        case KG_VT_I2: converted = kg::Variant(kg::toInteger(value)); break;
        case KG_VT_I4: converted = kg::Variant(kg::toLong(value)); break;
        case KG_VT_R8: converted = kg::Variant(kg::toDouble(value)); break;
        case KG_VT_STRING: converted = kg::Variant(kg::toText(value)); break;
        default:
            throw Failure(KG_E_INVALIDARG, "KGVariantChangeType converts to KG_VT_I2, KG_VT_I4, KG_VT_R8 or "
                                           "KG_VT_STRING, not vt " + std::to_string(vt));
        }
        // Filled only once converted: a failed conversion leaves dest as it was (dest may be src).
        fromKg(converted, *dest);
        return KG_S_OK;
    });
}

}  // extern "C"
