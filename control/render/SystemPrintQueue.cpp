// The system's print queue. Qt hands the job to CUPS and keeps no word of what CUPS said; the CUPS
// client library tells whether the queue takes jobs and what became of the job. Qt's printing runs
// on this thread through the same library, so its last error is the hand-over's.
#include <QPrinterInfo>
#include <algorithm>

#include "control/render/ChartPrinting.h"

#if KG_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace kg::control {

namespace {
#if KG_HAVE_CUPS
class CupsQueue : public host::PrintQueue {
public:
    std::string defaultPrinter() override
    {
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        std::string name = dest ? dest->name : "";
        cupsFreeDests(dest ? 1 : 0, dest);
        return name;
    }

    host::QueueState state(const std::string& printer) override
    {
        // Asked of the server itself: a destination's cached options lack the state message, which
        // carries the reason an administrator gave for stopping or rejecting.
        host::QueueState s;
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         printer.c_str());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                             "printer-state-reasons"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
        ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        if (!answer || ippGetStatusCode(answer) >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
            ippDelete(answer);
            return s;
        }
        s.known = true;
        ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        s.accepting = !a || ippGetBoolean(a, 0);
        a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM);
        s.stopped = a && ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT);
        if (const char* message = a ? ippGetString(a, 0, nullptr) : nullptr) s.reason = message;
        a = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD);
        if (const char* reason = a ? ippGetString(a, 0, nullptr) : nullptr; s.reason.empty() && reason &&
                                                                           std::string(reason) != "none")
            s.reason = reason;
        ippDelete(answer);
        return s;
    }

    int newestJob(const std::string& printer) override
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.c_str(), 1, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        return newest;
    }

    host::JobReport job(const std::string& printer, int id) override
    {
        host::JobReport report;
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.c_str(), 1, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i) {
            if (jobs[i].id != id) continue;
            switch (jobs[i].state) {
            case IPP_JSTATE_PROCESSING: report.state = host::JobState::Printing; break;
            case IPP_JSTATE_COMPLETED: report.state = host::JobState::Done; break;
            case IPP_JSTATE_ABORTED:
                report = {host::JobState::Failed, "the job was aborted"};
                break;
            case IPP_JSTATE_CANCELED:
                report = {host::JobState::Failed, "the job was cancelled"};
                break;
            default: break;
            }
        }
        cupsFreeJobs(count, jobs);
        return report;
    }

    std::string handOverError() override
    {
        // Codes below IPP_STATUS_REDIRECTION_OTHER_SITE are successes.
        if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) return {};
        const char* text = cupsLastErrorString();
        return text ? text : ippErrorString(cupsLastError());
    }
};
#else
// Without the CUPS client library: what Qt's printer information says, and no word on jobs.
class QtQueue : public host::PrintQueue {
public:
    std::string defaultPrinter() override { return QPrinterInfo::defaultPrinter().printerName().toStdString(); }
    host::QueueState state(const std::string& printer) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
        if (info.isNull()) return {};
        const bool stopped = info.state() == QPrinter::Error || info.state() == QPrinter::Aborted;
        return {true, true, stopped, {}};
    }
    int newestJob(const std::string&) override { return 0; }
    host::JobReport job(const std::string&, int) override { return {host::JobState::Done, {}}; }
    std::string handOverError() override { return {}; }
};
#endif
}  // namespace

std::shared_ptr<host::PrintQueue> systemPrintQueue()
{
#if KG_HAVE_CUPS
    return std::make_shared<CupsQueue>();
#else
    return std::make_shared<QtQueue>();
#endif
}

}  // namespace kg::control
