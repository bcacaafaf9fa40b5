/*
 * Dispatches the four goJobData members by id. The two date setters keep their argument as date
 * text in from_ and to_. GetJobQuery hands back the store's query text for its single option.
 * FetchJobRows passes a query to the store's fetch and writes the rows and their count back into
 * the arguments.
 */
#include "teststand/JobDataMembers.h"

#include "teststand/JobDates.h"

namespace kg::teststand {

namespace {
// The one query a host asks for, by the option it passes to GetJobQuery.
constexpr int32_t kJobQueryOption = 255;
}  // namespace

JobDataMembers::JobDataMembers(FaultPlanRef faults, const char* jobQuery)
    : StandObject("JobData", "JobData",
                  {{"SetFromDate", kSetFromDate},
                   {"SetToDate", kSetToDate},
                   {"GetJobQuery", kGetJobQuery},
                   {"FetchJobRows", kFetchJobRows}},
                  std::move(faults)),
      jobQuery_(jobQuery)
{
}

Variant JobDataMembers::run(DispId id, Args& args)
{
    const char* member = memberName(id);
    switch (id) {
    case kSetFromDate:
        expectArgs(args, 1, member);
        from_ = jobDateText(args[0], where(id));
        break;
    case kSetToDate:
        expectArgs(args, 1, member);
        to_ = jobDateText(args[0], where(id));
        break;
    case kGetJobQuery: {
        expectArgs(args, 2, member);
        const int32_t option = longArg(args, 0, where(id));
        // Any option but kJobQueryOption is an invalid call, and the error names the option given.
        if (option != kJobQueryOption)
            throw Error::invalidCall(where(id) + ": no job query has the option " + std::to_string(option));
        args[1] = jobQuery_;
        break;
    }
    case kFetchJobRows: {
        expectArgs(args, 5, member);
        int32_t count = 0;
        // Of the five arguments, the query text is read from the first, the rows go to the second
        // and the row count to the fifth; the third and fourth are left as passed.
        args[1] = fetch(textArg(args, 0, where(id)), count);
        args[4] = count;
        break;
    }
    }
    return {};
}

}  // namespace kg::teststand
