// Files as the component writes its own: whole or not at all, for a host's files beside the
// charts; and, for a host that ends its process from a signal, the writes let finish and held back
// from then on, so that ending leaves no file half renamed.
#include "capi/Boundary.h"
#include "files/WholeFile.h"

using kg::capi::guarded;

extern "C" {

KG_API int32_t KGHoldFileWrites(void)
{
    kg::files::holdWrites();
    return KG_S_OK;
}

KG_API int32_t KGWriteFile(const char* path, const void* bytes, uint32_t size, KGErrorInfo* error)
{
    return guarded(error, [&] {
        kg::capi::requirePointer(path, "KGWriteFile", "file");
        if (size > 0) kg::capi::requirePointer(bytes, "KGWriteFile", "bytes");
        std::optional<QString> why = kg::files::makeFoldersFor(path);
        if (!why)
            if (const auto failed = kg::files::writeWholeFile(
                    path, QByteArray::fromRawData(static_cast<const char*>(bytes), qsizetype(size)), kg::files::Sync::None))
                why = failed->reason;
        if (why) throw kg::Error(kg::errc::PathFileAccess, std::string("Cannot write ") + path + ": " + why->toStdString());
        return KG_S_OK;
    });
}

}  // extern "C"
