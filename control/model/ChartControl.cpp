/*
 * Implements the model's mutators that are not inline. Every mutation raises the revision and goes
 * through announce, which either calls the listener or, while the data is batched, only records in
 * pending_ that news is waiting.
 */
#include "control/model/ChartControl.h"

#include <string>

#include "core/Error.h"

namespace kg::control {

ChartControl::ChartControl() : data_(*this) {}

void ChartControl::addPointLabel(std::string label)
{
    group1_.pointLabels.push_back(std::move(label));
    changed();
}

void ChartControl::addSeriesLabel(std::string label)
{
    group1_.seriesLabels.push_back(std::move(label));
    changed();
}

void ChartControl::addChartLabel(ChartLabel label)
{
    // The check runs before the push, so the collection never grows past kMaxLabels; the label
    // that would exceed it is rejected with an error.
    if (chartLabels_.size() >= kMaxLabels)
        throw Error::outOfMemory("the chart holds at most " + std::to_string(kMaxLabels) + " labels");
    chartLabels_.push_back(std::move(label));
    changed();
}

void ChartControl::clearChartLabels()
{
    chartLabels_.clear();
    changed();
}

void ChartControl::print(const PrintRequest& request) const
{
    // Printing with no installed handler is an error, not a silent no-op.
    if (!printHandler_) throw Error(errc::PrinterError, "Printer error: no printer is available");
    printHandler_(*this, request);
}

void ChartControl::announce()
{
    if (data_.isBatched()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    if (listener_) listener_();
}

void ChartControl::setFailure(int32_t number, std::string description)
{
    failure_ = DrawFailure{number, std::move(description)};
    // Shown even when the failure left the data batched: the views must not wait for the batch.
    ++revision_;
    pending_ = false;
    if (listener_) listener_();
}

void ChartControl::clearFailure()
{
    // Clearing when there is no failure is not a write: the revision stays the same and no
    // listener is called.
    if (!failure_) return;
    failure_.reset();
    changed();
}

void ChartControl::resetView()
{
    view_ = ViewState{};
    // Only the fixed-range flags are dropped; the rest of each axis's settings stay as they were.
    chartArea_.x.hasFixedRange = false;
    chartArea_.y.hasFixedRange = false;
    changed();
}

}  // namespace kg::control
