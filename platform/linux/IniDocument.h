#pragma once
// One of unixODBC's INI files in memory: read exactly as unixODBC reads it, and changed
// so that every byte the change does not touch stays as it was (comments, blank lines,
// spacing, line ends and sections it did not name included).
//
// unixODBC reads a file in pieces of at most kMaxIniLine bytes, each ending at a line
// break or at that length; a piece ends at its first NUL; a piece, trimmed, that is empty
// or begins with ";" or "#" is passed over; one that begins with "[" opens a section
// named by what follows up to "]", trimmed; any other is a key, up to the first "=", with
// its value after it, both trimmed. Before the first section only blank and comment
// pieces may stand, and the first section's "[" must open its piece: otherwise unixODBC
// reads nothing of the file. Names are compared without regard to ASCII case; a lookup
// finds the first section and, in it, the first key of that name.

#include "IniText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::unixodbc {

// A change the document refuses, as unixODBC would not read it back as given, or one it
// cannot make (a section that is not there, a file unixODBC cannot read); the message says
// why. Nothing is changed.
class IniChangeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IniEntry {
    std::string key;
    std::string value;
};

class IniDocument {
public:
    IniDocument() = default;
    // Texts over 4 GiB are refused (std::length_error): offsets are kept in 32 bits, as the
    // store reads no file of more than 32 MiB.
    explicit IniDocument(std::string text);

    // Whether unixODBC reads the file at all; when not, the piece that stops it (1-based
    // line of the file) and nothing else is read from it.
    bool Readable() const { return unreadableLine_ == 0; }
    std::size_t UnreadableLine() const { return unreadableLine_; }

    // What unixODBC reads: every section name in order (duplicates and empty names as
    // they stand), the keys of the first section of a name, and one value.
    std::vector<std::string> Sections() const;
    bool HasSection(std::string_view section) const;
    std::vector<std::string> Keys(std::string_view section) const;
    std::vector<IniEntry> Entries(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // How unixODBC's driver manager reads a system DSN file that it appends to the user's
    // (iniAppend; it does so when it opens a DSN and the user's file opens): a header only
    // where its "[" begins the line, a key only where its line begins with an ASCII letter or
    // digit; a section of a name it read already is passed over. The names of the sections
    // so read (the first of each name), and the entries of the first section of a name;
    // nothing when it reads no such section.
    std::vector<std::string> AppendedSections() const;
    std::optional<std::vector<IniEntry>> AppendedEntries(std::string_view section) const;
    // Where the header of the first section of that name stands in the text.
    std::optional<std::size_t> SectionOffset(std::string_view section) const;
    // The bytes of the first section of that name as the file holds them: its header and
    // every line up to the next header (comments and blank lines included).
    std::optional<std::string> SectionText(std::string_view section) const;

    // Changes. Names and values must be ones unixODBC reads back as given (IniText.h)
    // and lines may not grow past kMaxIniLine: a change that breaks either throws
    // IniChangeRefused and changes nothing.
    //
    // Where a changed line begins. A system DSN file is read in two ways (AppendedEntries):
    // a line that both are to find begins at column 0.
    enum class Placement { KeepIndent, ColumnZero };

    // Sets a key of the first section of that name, which must exist: a key that is
    // there keeps its place and spacing, a new one follows the section's last key. With
    // ColumnZero the key's line and the section's header lose the blanks before them.
    void SetValue(std::string_view section, std::string_view key, std::string_view value,
                  Placement placement = Placement::KeepIndent);
    // Removes the line of a key (the first of that name in the first section of that name);
    // false when there is none.
    bool RemoveKey(std::string_view section, std::string_view key);
    // Writes the section anew with these entries: in the place of the first section of
    // that name, or after the last section, one blank line apart.
    void ReplaceSection(std::string_view section, const std::vector<IniEntry>& entries);
    // Removes every section of that name, each with its own lines only (a last section
    // also the blank line before it, which an added section puts there); false when there
    // was none.
    bool RemoveSection(std::string_view section);

    // The file's bytes, and whether a change since it was read altered any of them.
    const std::string& Text() const { return text_; }
    bool Changed() const { return changed_; }

private:
    enum class Kind : std::uint8_t { Other, Section, Key };
    // One piece that unixODBC reads as a line: where it stands in text_, and what it is.
    // A key's name and value are found when first asked for: most lines of a file are keys
    // of sections that an operation never looks into. A file holds a piece for every line,
    // so a piece is kept small: a name's and a value's places count from the piece's start
    // (a piece is at most kMaxIniLine bytes and a line end).
    struct Piece {
        std::uint32_t begin = 0;
        std::uint16_t size = 0;  // its bytes, line break included
        Kind kind = Kind::Other;
        mutable bool resolved = true;
        mutable bool hasEquals = false;
        mutable std::uint16_t nameAt = 0, nameSize = 0;   // section name or key, trimmed
        mutable std::uint16_t valueAt = 0, valueEnd = 0;  // a key's value, trimmed
        std::size_t End() const { return std::size_t{begin} + size; }
    };

    void Parse();
    void AppendPieces(std::size_t begin, std::size_t end, std::vector<Piece>& out) const;
    void FindFirstSection();
    Piece Classify(std::size_t begin, std::size_t size) const;
    void ResolveKey(const Piece& piece) const;
    std::string_view Raw(const Piece& piece) const;
    std::string_view Name(const Piece& piece) const;
    std::string_view ValueOf(const Piece& piece) const;
    bool IsBlank(const Piece& piece) const;
    std::optional<std::size_t> FindSection(std::string_view section, std::size_t from = 0) const;
    bool StartsAppendedHeader(std::size_t piece) const;
    void UnindentHeader(std::size_t header);
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;    // one past the section's pieces
    std::size_t LastOwnPiece(std::size_t header) const;  // its last key piece or header
    std::size_t EndOf(std::size_t piece) const;          // offset one past the piece
    std::string LineEnd() const;
    std::string MakeLine(std::string content) const;
    // Where a new line may follow piece (an index): a last line without its line break
    // gets one first. Returns the offset at which to insert.
    std::size_t InsertionPointAfter(std::size_t piece);
    void Splice(std::size_t begin, std::size_t size, std::string_view with);
    void KeepFirstHeaderReadable();

    std::string text_;
    std::vector<Piece> pieces_;
    // The first section of each name (in ASCII lower case), made at the first lookup after
    // a change: a lookup for each DSN of a file of many would scan it again each time.
    mutable std::unordered_map<std::string, std::size_t> sectionIndex_;
    mutable bool indexed_ = false;
    bool changed_ = false;
    bool hasNul_ = false;           // whether text_ holds a NUL anywhere
    std::size_t firstSection_ = 0;  // index of the first section's piece
    std::size_t unreadableLine_ = 0;
    bool crlf_ = false;
};

}  // namespace platform::unixodbc
