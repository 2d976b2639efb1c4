#include "output/RunProgress.h"

#include "output/StreamMessages.h"

namespace dunmere::cli {

// Passes everything on to the stream's own buffer, after clearing the progress line.
class RunProgress::ClearingBuffer final : public std::streambuf {
public:
    ClearingBuffer(std::streambuf* target, RunProgress& progress)
        : target_(target), progress_(progress) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        progress_.Clear();
        return target_->sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        progress_.Clear();
        return target_->sputn(s, n);
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    RunProgress& progress_;
};

RunProgress::RunProgress(Io io, std::size_t total, bool shown)
    : io_(io), total_(total), shown_(shown) {
    if (!shown_) return;
    outBuffer_ = std::make_unique<ClearingBuffer>(io.out.rdbuf(), *this);
    errBuffer_ = std::make_unique<ClearingBuffer>(io.err.rdbuf(), *this);
    out_ = std::make_unique<std::ostream>(outBuffer_.get());
    err_ = std::make_unique<std::ostream>(errBuffer_.get());
    streams_.emplace(Io{io.in, *out_, *err_, io.services});
}

RunProgress::~RunProgress() {
    if (!shown_) return;
    out_->flush();
    err_->flush();
    Clear();
}

void RunProgress::Next(std::size_t index, const std::string& name) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (index != 0 && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    // What the components wrote to standard output shows before the line is drawn below it.
    io_.out.flush();
    // Short enough for one row of a terminal: a carriage return goes back on that row only.
    const std::string shown =
        name.size() > 32 ? OneLine(name.substr(0, 32)) + "..." : OneLine(name);
    std::string line = "dunmere run: " + std::to_string(index) + " of " + std::to_string(total_) +
                       " done; now " + shown;
    // Blanks over what is left of a longer line before: every console knows a carriage
    // return, not every one an escape sequence.
    const std::size_t length = line.size();
    if (length < drawn_) line.append(drawn_ - length, ' ');
    io_.err << '\r' << line << std::flush;
    drawn_ = line.size();
}

void RunProgress::Clear() {
    if (drawn_ == 0) return;
    io_.err << '\r' << std::string(drawn_, ' ') << '\r' << std::flush;
    drawn_ = 0;
}

}  // namespace dunmere::cli
