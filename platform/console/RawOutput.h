#pragma once
// Standard output that takes bytes as they are, for a file's bytes written to it (a form file
// to a pipe). On Windows the C runtime writes a pipe or a file in text mode, with CR LF for
// every LF, which would break a binary form and change a text one; elsewhere nothing changes.

namespace platform::console {

// Flushes what is pending, and puts standard output in binary mode for its lifetime (the mode
// it had back at its end, after a flush).
class RawStandardOutput {
public:
    RawStandardOutput();
    ~RawStandardOutput();
    RawStandardOutput(const RawStandardOutput&) = delete;
    RawStandardOutput& operator=(const RawStandardOutput&) = delete;

private:
    int previous_ = -1;  // the mode before (Windows); -1 when it was not changed
};

}  // namespace platform::console
