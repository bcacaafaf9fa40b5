#pragma once
// A range of jobs read in parts at once, whatever store holds them: part 0 on the calling thread,
// each later part on a thread of its own.
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kg::teststand {

// Runs readPart(i) for every part (readPart catches what it throws) and returns once all have
// ended. False where no thread could be had: `abandon` then tells the parts begun to stop, they are
// waited for, and the caller reads the range in one part instead.
template <typename ReadPart, typename Abandon>
bool runParts(size_t parts, const ReadPart& readPart, const Abandon& abandon)
{
    std::vector<std::thread> threads;
    struct JoinAll {
        std::vector<std::thread>& threads;
        ~JoinAll()
        {
            for (std::thread& t : threads) t.join();
        }
    } joinAll{threads};
    try {
        for (size_t i = 1; i < parts; ++i) threads.emplace_back(readPart, i);
    } catch (const std::system_error&) {
        abandon();
        return false;
    }
    readPart(0);
    return true;
}

}  // namespace kg::teststand
