#pragma once
// The one error of form streaming: it names the file and the place in it.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::vcl {

// A line and column of a text form file or a byte offset of a binary one. Columns count
// characters from 1 (in a UTF-8 file its characters, not its bytes; a tab is one); column 0
// means that only the line is known.
struct FormPlace {
    enum class TUnit : std::uint8_t { None, Line, Offset };
    TUnit Unit = TUnit::None;
    std::size_t Value = 0;
    std::size_t Column = 0;

    static FormPlace AtLine(std::size_t line, std::size_t column = 0) {
        return {TUnit::Line, line, column};
    }
    static FormPlace AtOffset(std::size_t offset) { return {TUnit::Offset, offset, 0}; }
    // "line 12, column 5", "line 12", "offset 26", or empty.
    std::string Describe() const;
    friend bool operator==(const FormPlace&, const FormPlace&) = default;
};

class EFilerError : public std::runtime_error {
public:
    // what() reads "<file>: line 12, column 5: <message>" (or "offset 26"; the place is left out
    // when unknown).
    EFilerError(const std::string& fileName, FormPlace place, const std::string& message);

    const std::string& FileName() const { return fileName_; }
    FormPlace Place() const { return place_; }
    const std::string& Message() const { return message_; }

private:
    std::string fileName_;
    FormPlace place_;
    std::string message_;
};

// What a form writer could not write, named by the object (innermost last) and the property
// path (outermost first) it belongs to.
[[noreturn]] void ThrowWriterError(const std::string& fileName,
                                   const std::vector<std::string>& objects,
                                   const std::vector<std::string>& properties,
                                   const std::string& message);

}  // namespace platform::vcl
