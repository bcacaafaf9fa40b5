#pragma once
// The bundled sample data: one SQLite database of bookings and jobs, and the host's report form
// computed from it, so that every grid, total and job count agrees with every other; and the forms of
// the sales declaration and the service category summary, whose gridsettings1 sorts the same
// bookings by other categories.
//   writeSampleData("/tmp/sample")  ->  /tmp/sample/tavix.db, form.json, sales-declaration.json,
//                                       service-categories.json
#include <string>

namespace kg::teststand {

struct SampleTotals {
    double quantity = 0;   // grid1's total: bookings counted
    double value = 0;      // grid2's total: their value
    double average = 0;    // grid3's total: value per booking
};

struct SampleData {
    std::string database;  // tavix.db
    std::string form;      // form.json
    std::string salesDeclarationForm;   // sales-declaration.json
    std::string serviceCategoriesForm;  // service-categories.json
    SampleTotals totals;
};

// Writes (or rewrites) the sample into `folder`; the same files every time.
// Error naming the file when one cannot be written.
SampleData writeSampleData(const std::string& folder);

}  // namespace kg::teststand
