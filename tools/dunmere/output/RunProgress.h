#pragma once
// The progress of a long run on a terminal: one line on standard error, "dunmere run: 12 of
// 10000 done; now AccessDSNCreator13", drawn over itself and cleared (overwritten with
// blanks) before anything else is written, so that the components' own lines stay whole.

#include "output/Io.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace dunmere::cli {

class RunProgress {
public:
    // shown false: nothing is drawn, and Io() is the io given.
    RunProgress(Io io, std::size_t total, bool shown);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // The streams for the components: a write to either clears the line first.
    Io& Streams() { return streams_ ? *streams_ : io_; }
    // Before the component at index (from 0) runs; drawn at most every tenth of a second.
    void Next(std::size_t index, const std::string& name);

private:
    class ClearingBuffer;
    void Clear();

    Io io_;
    std::size_t total_;
    bool shown_;
    std::size_t drawn_ = 0;  // the length of the line on the terminal; 0 when there is none
    std::chrono::steady_clock::time_point last_{};
    std::unique_ptr<ClearingBuffer> outBuffer_, errBuffer_;
    std::unique_ptr<std::ostream> out_, err_;
    std::optional<Io> streams_;
};

}  // namespace dunmere::cli
