// The members of _cTavixGraph as type information, from the one table of operations: what
// `karstgraph describe` lists and a host may enumerate.
#include "capi/Boundary.h"
#include "requests/cTavixGraph.h"

using namespace kg::capi;

extern "C" {

KG_API int32_t KGGetMemberInfo(uint32_t index, KGMemberInfo* info)
{
    return guardedKeepingError([&] {
        requirePointer(info, "KGGetMemberInfo", "place for the member");
        *info = KGMemberInfo{};
        if (index >= kg::kOperations.size()) return KG_S_FALSE;
        const kg::Operation& op = kg::kOperations[index];
        copyText(info->name, sizeof info->name, op.name);
        info->dispid = op.id;
        info->kind = op.kind == kg::OperationKind::PropertyPut ? KG_DISPATCH_PROPERTYPUT : KG_DISPATCH_METHOD;
        info->slot = kg::slotOf(op);
        copyText(info->parameters, sizeof info->parameters, kg::parameterText(op.arguments));
        return KG_S_OK;
    });
}

}  // extern "C"
