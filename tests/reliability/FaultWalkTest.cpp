// Every request through every failure point of the host, on a good form, a jobs database and a
// settings file: each call of each host operation the request makes fails in a run of its own.
// The request must return that failure with its description, hand the mouse pointer back, leave
// the settings file whole, and the same request straight after, with nothing planned, must chart.
#include "reliability/FaultWalk.h"

#include <algorithm>

namespace kg {
namespace {

namespace stand = teststand;

constexpr int32_t kInjected = errc::HostBase + stand::hosterr::Injected;
constexpr int16_t kNoChoice = -1;

struct RequestCase {
    const char* operation;
    int16_t choice = kNoChoice;  // the data choice dialog's answer
    const Operation& op() const { return operationNamed(operation); }
};

// Every handler and builder once (the grid requests of one builder differ only in the grid they
// read); a measure-choice request walks once with a one-measure and once with a two-measure choice.
const RequestCase kRequests[] = {
    {"GraphInitialize"}, {"GenerateChart_HourlyGraph1"}, {"GenerateChart_PropGraph2"}, {"GenerateChart_YearlyRpt3"},
    {"GenerateChart_BookingsReport", 0}, {"GenerateChart_BookingsReport", 5}, {"GenerateChart_SalesDeclaration", 3},
    {"GenerateChart_ServCatSumm", 6}, {"GenerateChart_JobStatusReport"},
};

std::string caseName(const ::testing::TestParamInfo<RequestCase>& info)
{
    const std::string name = info.param.operation;
    return name.substr(name.find('_') + 1) + (info.param.choice >= 5 ? "Dual" : "");
}

class FaultWalk : public test::WalkFixture, public ::testing::WithParamInterface<RequestCase> {
protected:
    // The host's side before a request: its form handed over, the dialog's answer ready.
    void prepare()
    {
        componentState().releaseSharedObjects();
        Args a{form_};
        graph->invoke(KG_DISPID_SOURCEFORM, kPropertyPut, a);
        scriptChoice();
    }
    void scriptChoice()
    {
        prompts.choices.clear();
        if (GetParam().choice != kNoChoice) prompts.choices.push_back(GetParam().choice);
    }
    // Runs the request: its error number (0 on success), its description in lastError.
    int32_t runRequest()
    {
        lastError.clear();
        Args args;
        if (GetParam().op().arguments == ArgumentShape::SeriesAndTotal) args = {Variant(int32_t(2)), Variant(1234.5)};
        return request(GetParam().op().id, args);
    }
    // "" when the request charted as it should, else what went wrong.
    std::string charted()
    {
        if (const int32_t n = runRequest()) return "error " + std::to_string(n) + ": " + lastError;
        if (!prompts.messages.empty()) return "message box: " + prompts.messages.back();
        if (GetParam().op().id != KG_DISPID_GRAPHINITIALIZE && !(componentState().gfChart && componentState().gfChart->isShown())) return "no chart shown";
        if (mousePointer() != kPointerDefault) return "the pointer stays an hourglass";
        return {};
    }
};

TEST_P(FaultWalk, EveryFailurePointFailsTheRequestCleanly)
{
    const std::vector<test::FailurePoint> points =
        test::countFailurePoints(faults(), [this] { prepare(); }, [this] { return charted(); });
    ASSERT_FALSE(points.empty()) << "the request reaches no host operation";
    if (GetParam().op().id == operationNamed("GenerateChart_JobStatusReport").id) {
        // Each of the four jobs' fifteen cell conversions is a failure point of its own.
        const auto calls = [&](const char* op) {
            return std::count_if(points.begin(), points.end(), [&](const auto& p) { return p.operation == op; });
        };
        EXPECT_EQ(calls("AppServices.CellToText"), 4 * 6);
        EXPECT_EQ(calls("AppServices.CellToNumberText"), 4 * 9);
    }
    test::walkPoints(points, [this](const test::FailurePoint& p, std::vector<std::string>& problems) {
        prepare();
        prompts.messages.clear();
        const test::SettingsSnapshot settings{settingsFile_};
        faults().failOn(p.operation, p.call);
        const int32_t number = runRequest();
        const int callsMade = faults().callsOf(p.operation);
        faults().clear();

        if (callsMade < p.call) problems.push_back("the planned call never came (the request is not repeatable)");
        if (number != kInjected)
            problems.push_back("returned error " + std::to_string(number) + " (" + lastError + "), not the injected one");
        else if (lastError.find(p.injectedText()) == std::string::npos)
            problems.push_back("the description \"" + lastError + "\" does not name the injected failure");
        if (mousePointer() != kPointerDefault) problems.push_back("the mouse pointer stays an hourglass");
        if (!prompts.messages.empty()) problems.push_back("a message box was shown: " + prompts.messages.back());
        if (const std::string damage = settings.damage(); !damage.empty()) problems.push_back(damage);

        // The host calls again at once, with nothing planned: the request must chart.
        scriptChoice();
        if (const std::string again = charted(); !again.empty()) problems.push_back("the next request fails: " + again);
    });
}

INSTANTIATE_TEST_SUITE_P(Requests, FaultWalk, ::testing::ValuesIn(kRequests), caseName);

}  // namespace
}  // namespace kg
