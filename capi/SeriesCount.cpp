// The series count a grid request charts when the host has none of its own: every data row of
// the request's grid in the form.
#include "capi/Boundary.h"
#include "capi/HostApplication.h"
#include "capi/Objects.h"
#include "core/ValueConversion.h"
#include "requests/Operations.h"

using namespace kg::capi;

extern "C" {

KG_API int32_t KGGetDefaultSeriesCount(KGObject* form, int32_t dispid, int32_t* count, KGErrorInfo* error)
{
    if (count) *count = 0;
    return guarded(error, [&] {
        requirePointer(form, "KGGetDefaultSeriesCount", "form");
        requirePointer(count, "KGGetDefaultSeriesCount", "place for the count");
        checkWindowThread();
        const kg::Operation* op = nullptr;
        try {
            op = &kg::operationWithId(dispid);
        } catch (const kg::Error& e) {
            throw Failure(KG_E_MEMBERNOTFOUND, e);
        }
        if (op->arguments != kg::ArgumentShape::SeriesAndTotal)
            throw Failure(KG_E_INVALIDARG, kg::Error::invalidCall(std::string(op->name) + " takes no series count"));
        const kg::Variant grid = kg::call(kg::Variant(importObject(form, "form")), op->series.grid);
        // The fixed rows are the grid's headings; what is below them is data. A host's grid that
        // counts them otherwise has no data rows to give.
        const int32_t rows = kg::toLong(kg::call(grid, "Rows"));
        const int32_t fixedRows = kg::toLong(kg::call(grid, "FixedRows"));
        if (fixedRows < 0 || rows < fixedRows)
            throw kg::Error::invalidCall(std::string(op->series.grid) + " has " + std::to_string(rows) + " rows and " +
                                         std::to_string(fixedRows) + " fixed rows: no count of data rows");
        *count = rows - fixedRows;
        return KG_S_OK;
    });
}

}  // extern "C"
