// Every member of the stand's objects is a method that checks its argument count before it reads or writes an
// argument: the members write their results into the argument vector, so a call one short would
// write past its end. One too few and one too many are Error 450, naming the member.
// An assignment to a member is refused, not run as a call with the assigned value for its
// arguments. (Caught mutations: the count check of ReadSetting/WriteSetting, RestoreFormState,
// LogFormEvent, GetJobQuery or FetchJobRows dropped; a property put let through.)
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Error.h"
#include "teststand/SampleJobs.h"
#include "teststand/TestStand.h"
#include "HostTestSupport.h"

using namespace kg;
using namespace kg::teststand;

namespace {

struct MemberCall {
    host::HostClass object;
    const char* member;
    Args arguments;  // a call that fits, of values the member takes
};

// The job data's dates are set and its query asked first, so that a fetch would otherwise run.
const MemberCall kMemberCalls[] = {
    {host::HostClass::AppServices, "CellToText", {"a", 1, "b", Variant()}},
    {host::HostClass::AppServices, "CellToNumberText", {"a", 1, Variant()}},
    {host::HostClass::AppServices, "GetAppFolder", {Variant()}},
    {host::HostClass::AppServices, "GetSettingsOwner", {Variant()}},
    {host::HostClass::AppServices, "ReportShellError", {2}},
    {host::HostClass::AppServices, "RestoreFormState", {Variant(), "Chart"}},
    {host::HostClass::AppServices, "SaveFormState", {Variant(), "Chart"}},
    {host::HostClass::AppServices, "LogFormEvent", {"FormLoad", "frmChart"}},
    {host::HostClass::JobData, "SetFromDate", {"2026-01-01"}},
    {host::HostClass::JobData, "SetToDate", {"2026-12-31"}},
    {host::HostClass::JobData, "GetJobQuery", {255, Variant()}},
    {host::HostClass::JobData, "FetchJobRows", {Variant(), Variant(), 0, "", Variant()}},
    {host::HostClass::Settings, "ReadSetting", {"2dCharts", "Style", "Bar", "Tavix", Variant()}},
    {host::HostClass::Settings, "WriteSetting", {"2dCharts", "Style", "Bar", "Tavix", Variant()}},
};

TEST(StandMembers, TakeTheirArgumentCountOnlyAndNoAssignment)
{
    QTemporaryDir dir(test::tempTemplate("arguments"));
    ASSERT_TRUE(dir.isValid());
    Config cfg;
    cfg.settingsFile = dir.filePath("settings.ini").toStdString();
    cfg.jobsDatabase = dir.filePath("jobs.db").toStdString();
    cfg.eventLogFile = dir.filePath("events.log").toStdString();
    writeSampleJobs(cfg.jobsDatabase, SampleJobsPlan{20, 20260101, "2026-01-01", "2026-01-31", 0});
    const Ref<host::HostObjectFactory> factory = makeFactory(cfg);
    for (const MemberCall& c : kMemberCalls) {
        const Variant object(factory->create(c.object));
        if (c.object == host::HostClass::JobData) {
            call(object, "SetFromDate", {"2026-01-01"});
            call(object, "SetToDate", {"2026-12-31"});
        }
        Args fitting = c.arguments;
        if (std::string(c.member) == "FetchJobRows") {
            Args query{255, Variant()};
            call(object, "GetJobQuery", query);
            fitting[0] = query[1];
        }
        for (const int change : {-1, +1}) {
            Args args = fitting;
            if (change < 0) args.pop_back();
            else args.push_back(Variant());
            const Error e = test::errorOf([&] { call(object, c.member, args); });
            EXPECT_EQ(e.number(), errc::WrongArgumentCount) << c.member << " with " << args.size() << " arguments: "
                                                            << e.description();
            EXPECT_NE(e.description().find(c.member), std::string::npos) << e.description();
        }
        const Error assigned = test::errorOf([&] { put(object, c.member, fitting.front()); });
        EXPECT_EQ(assigned.number(), errc::InvalidProcedureCall) << c.member << ": " << assigned.description();
    }
}

}  // namespace
