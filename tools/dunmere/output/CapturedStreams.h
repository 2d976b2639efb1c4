#pragma once
// The streams of one operation whose lines are also its report's messages (--json): what it
// writes to standard output is kept only (the JSON document is all that goes there), what it
// writes to standard error goes there too.

#include "output/Io.h"

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace dunmere::cli {

class CapturedStreams {
public:
    explicit CapturedStreams(Io io);
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    Io& Streams() { return io_; }
    // Every line written to either stream, in the order written.
    std::vector<std::string> Lines() const;
    // The lines written to the error stream.
    std::vector<std::string> ErrorLines() const;

private:
    class LineBuffer final : public std::streambuf {
    public:
        LineBuffer(CapturedStreams& owner, std::ostream* echo, bool error)
            : owner_(owner), echo_(echo), error_(error) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize size) override;

    private:
        CapturedStreams& owner_;
        std::ostream* echo_;
        bool error_;
        std::string line_;
    };

    struct Line {
        std::string text;
        bool error;
    };
    void Put(std::string& line, char c, bool error);

    LineBuffer outBuffer_, errBuffer_;
    std::ostream out_, err_;
    Io io_;
    std::vector<Line> lines_;
};

}  // namespace dunmere::cli
