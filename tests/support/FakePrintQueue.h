#pragma once
// A print queue that says what a test tells it; the PDF file of the print target is its paper,
// and the job it holds after a print is the one that file holds.
#include <QFileInfo>

#include "host/PrintQueue.h"

namespace kg::test {

struct FakePrintQueue : host::PrintQueue {
    std::string defaultName = "Fake";
    host::QueueState queue{true, true, false, {}};
    std::string refusedAtHandOver;
    host::JobReport report{host::JobState::Done, {}};
    std::string paper;  // the PDF file standing in for the printer

    std::string defaultPrinter() override { return defaultName; }
    host::QueueState state(const std::string&) override { return queue; }
    int newestJob(const std::string&) override { return QFileInfo::exists(QString::fromStdString(paper)) ? 8 : 7; }
    host::JobReport job(const std::string&, int id) override { return id == 8 ? report : host::JobReport{}; }
    std::string handOverError() override { return refusedAtHandOver; }
};

}  // namespace kg::test
