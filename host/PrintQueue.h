#pragma once
// A printer's queue as the print path asks it, before and after handing it a job: whether the
// printer is there and takes jobs, and what became of the job. The system's queue is CUPS
// (control/render/SystemPrintQueue.h); tests hand in a stand-in through the services.
#include <string>

namespace kg::host {

struct QueueState {
    bool known = false;      // the printer exists
    bool accepting = false;  // it takes new jobs
    bool stopped = false;    // it holds its jobs unprinted
    std::string reason;      // what the queue says about itself, in words; may be empty
};

enum class JobState { Waiting, Printing, Done, Failed };

struct JobReport {
    JobState state = JobState::Waiting;
    std::string reason;  // for a failed job, in words; may be empty
};

class PrintQueue {
public:
    virtual ~PrintQueue() = default;
    // The default printer's name; empty when there is none.
    virtual std::string defaultPrinter() = 0;
    virtual QueueState state(const std::string& printer) = 0;
    // The newest job of this user on `printer`, 0 for none: the job a print added is the newest
    // one after it that was not there before.
    virtual int newestJob(const std::string& printer) = 0;
    virtual JobReport job(const std::string& printer, int id) = 0;
    // Why the job just handed over was refused at once, in words; empty when it was taken.
    virtual std::string handOverError() = 0;
};

}  // namespace kg::host
