#pragma once
// Reads the system's font configuration on a second thread while the application object is made.
// Fontconfig parses some fifty files before the first text can be measured: about 7 ms that
// otherwise come after Qt's own start, and on two cores run beside it. Fontconfig keeps one
// configuration for the process, so Qt's font database then finds it read.
#include <thread>

namespace kg::cli {

class FontConfigAhead {
public:
    FontConfigAhead();
    ~FontConfigAhead() { wait(); }
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;
    // Before the first text is measured: Qt would otherwise read the configuration a second time.
    void wait();

private:
    std::thread reader_;
};

}  // namespace kg::cli
