/*
 * Looks up the rows of kOperations by name in any case or by dispatch id, renders an argument
 * shape as the type library's parameter text, and checks the invoke kind and argument count of a
 * call against its row before its handler runs.
 */
#include "requests/Operations.h"

#include <cstdio>
#include <string>

#include "core/Error.h"

namespace kg {

const char* parameterText(ArgumentShape shape)
{
    switch (shape) {
    case ArgumentShape::Form: return "fForm As Variant (by value)";
    case ArgumentShape::None: return "";
    case ArgumentShape::SeriesAndTotal: return "lNumSeries As Long, vTotal As Variant";
    }
    // Reached only for a value outside the enumerators, which gets the same empty text as None.
    return "";
}

const Operation* findOperation(std::string_view name)
{
    for (const Operation& op : kOperations)
        if (equalsNoCase(op.name, name)) return &op;
    return nullptr;
}

const Operation& operationWithId(DispId id)
{
    for (const Operation& op : kOperations)
        if (op.id == id) return op;
    // "0x" plus eight hex digits and the terminator fill 11 bytes; id 5 gives "0x00000005".
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id));
    throw Error::memberNotFound(std::string("cTavixGraph has no member with dispatch id ") + hex);
}

void checkCall(const Operation& op, uint16_t kind, size_t argc)
{
    if (op.kind == OperationKind::PropertyPut) {
        // A put may arrive as a plain put or by reference; either flag passes.
        if (!(kind & (kPropertyPut | kPropertyPutRef)))
            throw Error::memberNotFound(std::string(op.name) + " is a write-only property: invoke it as a property put");
    } else if (!(kind & kMethod)) {
        throw Error::memberNotFound(std::string(op.name) + " is a method: invoke it as a method");
    }
    const size_t expected = argumentCount(op.arguments);
    if (argc != expected)
        throw Error::wrongArgCount(std::string(op.name) + " takes " + std::to_string(expected) +
                                   (expected == 1 ? " argument" : " arguments") + ", not " + std::to_string(argc));
}

}  // namespace kg
