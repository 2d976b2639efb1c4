#include "output/CapturedStreams.h"

namespace dunmere::cli {

CapturedStreams::CapturedStreams(Io io)
    : outBuffer_(*this, nullptr, false),
      errBuffer_(*this, &io.err, true),
      out_(&outBuffer_),
      err_(&errBuffer_),
      io_{io.in, out_, err_} {}

CapturedStreams::LineBuffer::int_type CapturedStreams::LineBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    if (echo_) echo_->put(byte);
    owner_.Put(line_, byte, error_);
    return c;
}

std::streamsize CapturedStreams::LineBuffer::xsputn(const char* text, std::streamsize size) {
    if (echo_) echo_->write(text, size);
    for (std::streamsize i = 0; i < size; ++i) owner_.Put(line_, text[i], error_);
    return size;
}

void CapturedStreams::Put(std::string& line, char c, bool error) {
    if (c != '\n') {
        line += c;
        return;
    }
    lines_.push_back({std::move(line), error});
    line.clear();
}

std::vector<std::string> CapturedStreams::Lines() const {
    std::vector<std::string> lines;
    for (const Line& line : lines_) lines.push_back(line.text);
    return lines;
}

std::vector<std::string> CapturedStreams::ErrorLines() const {
    std::vector<std::string> lines;
    for (const Line& line : lines_)
        if (line.error) lines.push_back(line.text);
    return lines;
}

}  // namespace dunmere::cli
