#pragma once
// The public automation class: `SourceForm`, `GraphInitialize` and the thirteen chart requests,
// reached through the default interface `_cTavixGraph` by dispatch id or by name, each as its row
// of requests/Operations.h says. The class holds no data of its own; everything lives in the
// shared state (requests/ComponentState.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Dispatch.h"
#include "karstgraph/karstgraph.h"  // the class's identity as the host sees it
#include "requests/Operations.h"

namespace kg {

struct Guid {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
    bool operator==(const Guid& o) const;
};
std::string guidText(const Guid& g);  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

constexpr Guid guidOf(const KGGuid& g)
{
    return {g.Data1, g.Data2, g.Data3,
            {g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]}};
}

// The identity is the C header's: the host and the component cannot disagree on it.
constexpr Guid kClsidTavixGraph = guidOf(KG_CLSID_cTavixGraph);
constexpr Guid kIidTavixGraph = guidOf(KG_IID_cTavixGraph);
constexpr const char* kProgId = KG_PROGID;
constexpr const char* kInterfaceName = "_cTavixGraph";

class cTavixGraph : public Object {
public:
    DispId idOfName(std::string_view name) const override;
    Variant invoke(DispId id, uint16_t kind, Args& args) override;
    std::string objectName() const override { return "cTavixGraph"; }

    // The operations, callable from C++ as well.
    void SourceForm(const Variant& form);
    void GraphInitialize();
};

}  // namespace kg
