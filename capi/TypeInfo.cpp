/*
 * Refuses a call on cTavixGraph that its operation's row rejects: a wrong argument count gives the
 * bad-count status, any other refusal member-not-found.
 */
#include "capi/TypeInfo.h"

#include "requests/cTavixGraph.h"
#include "capi/Boundary.h"

namespace kg::capi {

void checkCall(const Object& object, DispId id, uint16_t flags, uint32_t argc)
{
    if (!dynamic_cast<const cTavixGraph*>(&object)) return;
    try {
        kg::checkCall(operationWithId(id), flags, argc);
    } catch (const Error& e) {
        throw Failure(e.number() == errc::WrongArgumentCount ? KG_E_BADPARAMCOUNT : KG_E_MEMBERNOTFOUND, e);
    }
}

}  // namespace kg::capi
