#pragma once
// goJobData's members, whichever store holds the jobs (an SQLite file, a PostgreSQL server): the
// dates the job query is bound to and the query's text are kept here; the fetch is the store's own.
#include <optional>
#include <string>

#include "teststand/StandObject.h"

namespace kg::teststand {

class JobDataMembers : public StandObject {
public:
    enum : DispId { kSetFromDate = 1, kSetToDate, kGetJobQuery, kFetchJobRows };

protected:
    // `jobQuery`: the text GetJobQuery gives for its one option, in the store's own dialect.
    JobDataMembers(FaultPlanRef faults, const char* jobQuery);

    // FetchJobRows: the rows `query` gives over the dates set, as the host receives them.
    virtual Variant fetch(const std::string& query, int32_t& count) = 0;
    bool isJobQuery(const std::string& query) const { return query == jobQuery_; }

    std::optional<std::string> from_, to_;

private:
    Variant run(DispId id, Args& args) final;

    const char* jobQuery_;
};

}  // namespace kg::teststand
