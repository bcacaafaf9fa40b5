/*
 * Turns C++ failures into statuses and fixed-size KGErrorInfo buffers, and keeps a last error for
 * each thread. copyBytes cuts text at a UTF-8 boundary, statusOfCurrentException maps the
 * exception being handled to a status, settle keeps or forgets the thread's last error,
 * takeLastError hands it out once, and throwIfFailed turns a failed status back into a Failure
 * that carries that error.
 */
#include "capi/Boundary.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

namespace kg::capi {

namespace {
void copyBytes(char* buffer, size_t capacity, const char* text, size_t size) noexcept
{
    // With no buffer or no room, nothing is written, not even the terminator.
    if (!buffer || capacity == 0) return;
    // Room is kept for the terminator: for the bytes 61 C3 A9 ("aé") and capacity 3, n starts at
    // 2, text[2] is a continuation byte, so n backs off to 1 and only "a" is copied.
    size_t n = size < capacity ? size : capacity - 1;
    // Never end inside a multi-byte character: back off to the start of the one that was cut.
    if (n < size)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}
}  // namespace

void copyText(char* buffer, size_t capacity, const std::string& text) noexcept
{
    copyBytes(buffer, capacity, text.data(), text.size());
}

void clearError(KGErrorInfo* error) noexcept
{
    if (!error) return;
    error->number = 0;
    error->description[0] = '\0';
    error->source[0] = '\0';
}

void fillError(KGErrorInfo* error, int32_t number, const std::string& description, const std::string& source) noexcept
{
    if (!error) return;
    error->number = number;
    copyText(error->description, sizeof error->description, description);
    copyText(error->source, sizeof error->source, source);
}

int32_t statusOfCurrentException(KGErrorInfo* error) noexcept
{
    try {
        // Rethrows the exception being handled, so this may be called only from inside a catch
        // block.
        throw;
    } catch (const Failure& f) {
        fillError(error, f);
        return f.status();
    } catch (const Error& e) {
        fillError(error, e);
        return KG_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        fillError(error, errc::OutOfMemory, kOutOfMemoryText);
        return KG_E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        // Put together without taking memory: this runs where memory may have run out.
        char text[sizeof error->description];
        std::snprintf(text, sizeof text, "Unexpected failure: %s", e.what());
        if (error) {
            error->number = KG_E_FAIL;
            copyBytes(error->description, sizeof error->description, text, std::strlen(text));
            copyBytes(error->source, sizeof error->source, "KarstGraph", std::strlen("KarstGraph"));
        }
        return KG_E_FAIL;
    } catch (...) {
        fillError(error, KG_E_FAIL, "Unexpected failure of an unknown kind");
        return KG_E_FAIL;
    }
}

namespace {
// The last failure of an entry point on this thread, as errno is the thread's own.
thread_local std::optional<KGErrorInfo> t_lastError;
}  // namespace

void rememberLastError(const KGErrorInfo& error) noexcept { t_lastError = error; }

void forgetLastError() noexcept { t_lastError.reset(); }

int32_t settle(int32_t status, KGErrorInfo why) noexcept
{
    if (KG_SUCCEEDED(status)) {
        forgetLastError();
        return status;
    }
    // `why` is a copy, so filling it here leaves the caller's error untouched; a status of -1, for
    // example, is described as 0xFFFFFFFF.
    if (why.description[0] == '\0') {
        char text[64];
        std::snprintf(text, sizeof text, "The call failed with status 0x%08X", static_cast<unsigned>(status));
        fillError(&why, status, text);
    }
    rememberLastError(why);
    return status;
}

int32_t throwIfFailed(int32_t status)
{
    if (KG_SUCCEEDED(status)) return status;
    // When no error was kept, takeLastError clears `why`, so the Failure carries number 0 and
    // empty texts.
    KGErrorInfo why;
    takeLastError(&why);
    throw Failure(status, Error(why.number, why.description, why.source));
}

bool takeLastError(KGErrorInfo* out) noexcept
{
    const bool had = t_lastError.has_value();
    if (had)
        *out = *t_lastError;
    else
        clearError(out);
    // The error is cleared whether or not one was kept, so each failure is taken at most once.
    t_lastError.reset();
    return had;
}

}  // namespace kg::capi
