#pragma once
// What the component showed while one request ran, seen from the host's side: the component's
// windows live in the host's process, so their events pass the application. A request that
// returns without error may still have drawn nothing: the user cancelled the measure choice, or
// the component refused it with a message box. The host says which, and "Drew" only after a chart
// window came to the front.
//
//   RequestWatch watch;            // from here until it is destroyed
//   out = client.request(...);
//   if (watch.chartShown()) ...
#include <QObject>
#include <QString>

namespace kg::demo {

class RequestWatch : public QObject {
public:
    RequestWatch();
    ~RequestWatch() override;

    // The chart window was shown or brought to the front.
    bool chartShown() const { return chartShown_; }
    // A data choice dialog was closed by its Cancel button (or Escape, which is Cancel).
    bool choiceCancelled() const { return choiceCancelled_; }
    // The first message box the component showed, or empty.
    const QString& message() const { return message_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chartShown_ = false;
    bool choiceCancelled_ = false;
    QString message_;
};

}  // namespace kg::demo
