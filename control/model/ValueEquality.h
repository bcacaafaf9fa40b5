#pragma once
// The control's settings are value classes: equal when every member is, so that setting a value
// the control already holds repaints nothing. KG_VALUE_EQUALITY(Type, v.a, v.b...) gives a type
// == and != over the members listed.
#include <tuple>

#define KG_VALUE_EQUALITY(Type, ...)                                                                  \
    inline auto tiedMembers(const Type& v) { return std::tie(__VA_ARGS__); }                          \
    inline bool operator==(const Type& a, const Type& b) { return tiedMembers(a) == tiedMembers(b); } \
    inline bool operator!=(const Type& a, const Type& b) { return !(a == b); }
