/*
 * Builds the Error values a request fails with. Each factory pairs a run-time error number with
 * its fixed description and appends the caller's detail after ": " when one is given. Error::text
 * and errorText write the same "Error N: description" form.
 */
#include "core/Error.h"

namespace kg {

namespace {
// An empty detail leaves the standard description bare: overflow() gives "Overflow", while
// overflow("x") gives "Overflow: x".
std::string withDetail(const char* base, const std::string& detail)
{
    return detail.empty() ? std::string(base) : std::string(base) + ": " + detail;
}
}  // namespace

// The base runtime_error is built from description before description_ moves from it, because
// bases are initialised before members; what() therefore shows the description without the number.
Error::Error(int32_t number, std::string description, std::string source)
    : std::runtime_error(description), number_(number), description_(std::move(description)),
      source_(std::move(source))
{
}

Error Error::overflow(const std::string& d) { return {errc::Overflow, withDetail("Overflow", d)}; }
Error Error::subscript(const std::string& d)
{
    return {errc::SubscriptOutOfRange, withDetail("Subscript out of range", d)};
}
Error Error::typeMismatch(const std::string& d) { return {errc::TypeMismatch, withDetail("Type mismatch", d)}; }
Error Error::invalidUseOfNull(const std::string& d)
{
    return {errc::InvalidUseOfNull, withDetail("Invalid use of Null", d)};
}
Error Error::objectNotSet(const std::string& d)
{
    return {errc::ObjectNotSet, withDetail("Object variable or With block variable not set", d)};
}
Error Error::memberNotFound(const std::string& member)
{
    return {errc::MemberNotFound, withDetail("Object doesn't support this property or method", member)};
}
Error Error::invalidCall(const std::string& d)
{
    return {errc::InvalidProcedureCall, withDetail("Invalid procedure call or argument", d)};
}
Error Error::wrongArgCount(const std::string& member)
{
    return {errc::WrongArgumentCount,
            withDetail("Wrong number of arguments or invalid property assignment", member)};
}
Error Error::outOfMemory(const std::string& d) { return {errc::OutOfMemory, withDetail(kOutOfMemoryText, d)}; }
// HostBase is negative as an int32_t, so host(1, ...) numbers the error -2147221503.
Error Error::host(int32_t code, const std::string& description, const std::string& source)
{
    return {errc::HostBase + code, description, source};
}

// The stored description already carries any detail appended by a factory, so nothing is added
// here.
std::string Error::text() const { return errorText(number_, description_); }

// std::to_string keeps the sign, so a host error reads like "Error -2147221503: ..." rather than
// as an unsigned or hexadecimal number.
std::string errorText(int32_t number, const std::string& description)
{
    return "Error " + std::to_string(number) + ": " + description;
}

}  // namespace kg
