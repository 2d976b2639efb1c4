/*
 * Swaps the buffers of the standard streams for ones that talk to the Windows console in UTF-16,
 * while the program goes on using ANSI text. Output gathers in pending_ until a line end or flush,
 * then is converted and written; input is read a line at a time, converted and served from
 * buffer_. ConsoleStreams owns these buffers and remembers the previous ones, which must be back
 * in place before its own are destroyed.
 */
#include "ConsoleStreams.h"

#include <platform/TextEncoding.h>
#include <platform/win32/WideText.h>

#include <windows.h>

#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

namespace platform::console {

namespace {

// GetConsoleMode succeeds only for a console handle, so a redirected stream keeps its ordinary
// buffer.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Collects ANSI text and writes it through WriteConsoleW at each line end and flush.
class ConsoleOutput final : public std::streambuf {
public:
    explicit ConsoleOutput(HANDLE console) : console_(console) {}
    // The last chance to write: a lead byte still waiting for its trail byte goes out as it is.
    ~ConsoleOutput() override { Write(true); }

protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character; not_eof answers with a value that means success.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        pending_ += traits_type::to_char_type(c);
        if (traits_type::to_char_type(c) == '\n') Write(false);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        // One newline anywhere sends all whole characters pending, including those after it.
        if (pending_.find('\n') != std::string::npos) Write(false);
        return count;
    }
    int sync() override {
        Write(false);
        return 0;
    }

private:
    // A double-byte character whose trail byte has not come yet waits for it, unless this is
    // the last write.
    void Write(bool all) {
        std::size_t whole = 0;
        while (whole < pending_.size()) {
            const std::size_t length = CharacterLength(std::string_view(pending_).substr(whole));
            // In a double-byte code page a lone lead byte at the end counts as length 1.
            // Converting it now would spoil the character, so it stays in pending_ until the next
            // write brings its other half.
            if (length == 1 && !all && whole + 1 == pending_.size() &&
                IsDBCSLeadByte(static_cast<BYTE>(pending_[whole])))
                break;
            whole += length;
        }
        if (whole == 0) return;
        const std::wstring wide = win32::AnsiToWide(std::string_view(pending_).substr(0, whole));
        // WriteConsoleW may take fewer units than offered, so the loop resumes after those
        // written. On failure the rest is dropped, since pending_ is erased either way, and the
        // loop cannot spin.
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(console_, wide.data() + done, count, &written, nullptr) ||
                written == 0)
                break;
            done += written;
        }
        pending_.erase(0, whole);
    }

    HANDLE console_;
    std::string pending_;
};

// The console's mode without echo for as long as the object lives.
class NoEcho {
public:
    explicit NoEcho(HANDLE console) : console_(console) {
        // set_ stays false when the mode cannot be read or changed, and the destructor then leaves
        // the console alone.
        if (GetConsoleMode(console_, &mode_))
            set_ = SetConsoleMode(console_, mode_ & ~ENABLE_ECHO_INPUT);
    }
    ~NoEcho() {
        if (set_) SetConsoleMode(console_, mode_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    HANDLE console_;
    DWORD mode_ = 0;
    BOOL set_ = FALSE;
};

// Reads what the user typed, a line at a time, through ReadConsoleW. What the program reads
// from standard input is a password: it is not echoed.
class ConsoleInput final : public std::streambuf {
public:
    explicit ConsoleInput(HANDLE console) : console_(console) {}

protected:
    int_type underflow() override {
        // Unread characters come first; the console is asked again only when the buffer is used
        // up.
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // Echo is off only during this call and comes back on every way out, the exception
        // included.
        NoEcho quiet(console_);
        wchar_t chunk[1024];
        DWORD read = 0;
        if (!ReadConsoleW(console_, chunk, 1024, &read, nullptr) || read == 0)
            return traits_type::eof();
        std::wstring wide(chunk, read);
        // A character outside the BMP comes as two halves; keep reading until it is whole.
        while (!wide.empty() && wide.back() >= 0xD800 && wide.back() < 0xDC00) {
            DWORD more = 0;
            if (!ReadConsoleW(console_, chunk, 1, &more, nullptr) || more == 0) break;
            wide.append(chunk, more);
        }
        std::optional<std::string> ansi = win32::WideToAnsi(wide);
        if (!ansi)
            throw EUnrepresentableInput("the console input holds a character that " +
                                        AnsiCodePageName() + " cannot hold");
        // The get area set next points into buffer_, so buffer_ must not change until those
        // characters are read.
        buffer_ = std::move(*ansi);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    HANDLE console_;
    std::string buffer_;
};

}  // namespace

struct ConsoleStreams::Buffers {
    std::unique_ptr<ConsoleOutput> out, err;
    std::unique_ptr<ConsoleInput> in;
    // Each previous pointer is meaningful only when the matching buffer above was made.
    std::streambuf* previousOut = nullptr;
    std::streambuf* previousErr = nullptr;
    std::streambuf* previousIn = nullptr;
};

ConsoleStreams::ConsoleStreams() : buffers_(std::make_unique<Buffers>()) {
    if (HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(out)) {
        // Text already in the old buffer must go out first, or it could appear after later output.
        std::cout.flush();
        buffers_->out = std::make_unique<ConsoleOutput>(out);
        buffers_->previousOut = std::cout.rdbuf(buffers_->out.get());
    }
    if (HANDLE err = GetStdHandle(STD_ERROR_HANDLE); IsConsole(err)) {
        std::cerr.flush();
        buffers_->err = std::make_unique<ConsoleOutput>(err);
        buffers_->previousErr = std::cerr.rdbuf(buffers_->err.get());
    }
    if (HANDLE in = GetStdHandle(STD_INPUT_HANDLE); IsConsole(in)) {
        buffers_->in = std::make_unique<ConsoleInput>(in);
        buffers_->previousIn = std::cin.rdbuf(buffers_->in.get());
    }
}

ConsoleStreams::~ConsoleStreams() {
    if (buffers_->out) {
        // Flushes while the console buffer is still attached. The buffer itself is destroyed after
        // this body, when the stream no longer points to it.
        std::cout.flush();
        std::cout.rdbuf(buffers_->previousOut);
    }
    if (buffers_->err) {
        std::cerr.flush();
        std::cerr.rdbuf(buffers_->previousErr);
    }
    if (buffers_->in) std::cin.rdbuf(buffers_->previousIn);
}

}  // namespace platform::console
