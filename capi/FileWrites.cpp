// For a host that ends its process from a signal: the component's file writes are let finish and
// held back from then on, so that ending leaves no file half renamed.
#include "capi/Boundary.h"
#include "files/WholeFile.h"

extern "C" {

KG_API int32_t KGHoldFileWrites(void)
{
    // Taken for good: the process is ending. Recursive, so a write on this thread still finishes.
    kg::files::endGuard().lock();
    return KG_S_OK;
}

}  // extern "C"
