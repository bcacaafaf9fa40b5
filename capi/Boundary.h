#pragma once
// What every C entry point does at the boundary: no C++ exception crosses it. A failure becomes a
// status and, where the caller gave one, a filled KGErrorInfo; entry points without one keep the
// description for KGGetLastError.
#include <new>
#include <string>

#include "core/Error.h"
#include "karstgraph/karstgraph.h"

namespace kg::capi {

// A failure with a status of its own (KG_E_BADPARAMCOUNT, KG_E_CLASSNOTREG, ...) and the error
// number and description that explain it.
class Failure : public Error {
public:
    Failure(int32_t status, const Error& why) : Error(why), status_(status) {}
    Failure(int32_t status, const std::string& description) : Error(status, description), status_(status) {}
    int32_t status() const noexcept { return status_; }

private:
    int32_t status_;
};

// A required pointer that was NULL fails as KG_E_POINTER: "<entry> was given no <what>".
inline void requirePointer(const void* pointer, const char* entry, const char* what)
{
    if (!pointer) throw Failure(KG_E_POINTER, std::string(entry) + " was given no " + what);
}

void clearError(KGErrorInfo* error) noexcept;
// A status of a nested entry point passed on as a failure, with the error it kept.
int32_t throwIfFailed(int32_t status);
void fillError(KGErrorInfo* error, int32_t number, const std::string& description,
               const std::string& source = "KarstGraph") noexcept;
inline void fillError(KGErrorInfo* error, const Error& e) noexcept
{
    fillError(error, e.number(), e.description(), e.source());
}
// Copies UTF-8 text into a fixed buffer, cut short at a character boundary and always terminated.
void copyText(char* buffer, size_t capacity, const std::string& text) noexcept;

// The status of the exception being handled, with `error` filled: a Failure gives its own status,
// any other kg::Error KG_E_EXCEPTION, everything else KG_E_OUTOFMEMORY or KG_E_FAIL.
int32_t statusOfCurrentException(KGErrorInfo* error) noexcept;

// The thread's last error: every entry point that returns a status keeps its failure (error info
// and all) for KGGetLastError, and forgets the last one when it succeeds.
void rememberLastError(const KGErrorInfo& error) noexcept;
void forgetLastError() noexcept;
bool takeLastError(KGErrorInfo* out) noexcept;
// Keeps `status` as the outcome of an entry point: a failure with `why` (filled with the status
// alone when the failure came without a description), a success as none. Returns `status`.
int32_t settle(int32_t status, KGErrorInfo why) noexcept;

// Runs the body of an entry point; `error` (may be null) is initialised first and filled on failure.
template <class Body>
int32_t guarded(KGErrorInfo* error, Body&& body) noexcept
{
    KGErrorInfo why;
    clearError(&why);
    clearError(error);
    int32_t status;
    try {
        status = body();
    } catch (...) {
        status = statusOfCurrentException(&why);
        if (error) *error = why;
    }
    return settle(status, why);
}

// The same for an entry point without an error parameter: KGGetLastError tells why it failed.
template <class Body>
int32_t guardedKeepingError(Body&& body) noexcept
{
    return guarded(nullptr, std::forward<Body>(body));
}

}  // namespace kg::capi
