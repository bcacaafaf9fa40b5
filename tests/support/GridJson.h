#pragma once
// A grid as JSON: captions "", C1, C2...; `fixedRows` - 1 rows of "sub"; then "Row k" with the
// values k*10 + column.
#include <string>

namespace kg::test {

inline std::string gridJson(int fixedRows, int dataRows, int cols)
{
    std::string s = "{\"fixedRows\": " + std::to_string(fixedRows) + ", \"cells\": [";
    for (int r = 0, k = 1 - fixedRows; r < fixedRows + dataRows; ++r, ++k) {
        s += (r ? "], [\"" : "[\"") + (k > 0 ? "Row " + std::to_string(k) : "") + "\"";
        for (int c = 1; c < cols; ++c)
            s += ", " + (k > 0 ? std::to_string(k * 10 + c) : r ? "\"sub\"" : "\"C" + std::to_string(c) + "\"");
    }
    return s + "]]}";
}

}  // namespace kg::test
