#include "IniDocument.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace platform::unixodbc {

namespace {

// A line of white space only (a line that holds a NUL is kept as it is).
bool IsBlankText(std::string_view raw) { return IniTrim(raw).empty(); }

bool EndsLine(std::string_view raw) { return !raw.empty() && raw.back() == '\n'; }

// The bytes unixODBC reads of a line before the line break: at most kMaxIniLine.
bool FitsOneRead(std::string_view raw) {
    std::size_t length = raw.find('\n');
    return (length == std::string_view::npos ? raw.size() : length) <= kMaxIniLine;
}

[[noreturn]] void Refuse(const std::string& what, std::string_view name, const std::string& fault) {
    throw IniChangeRefused(what + " \"" + ShownText(name) + "\" " + fault);
}

[[noreturn]] void RefuseLine(std::string_view content) {
    throw IniChangeRefused("the line \"" + ShownText(content) + "\" is longer than the " +
                           std::to_string(kMaxIniLine) + " characters unixODBC reads of a line");
}

}  // namespace

static_assert(kMaxIniLine + 2 <= UINT16_MAX, "a piece's size and places fit in 16 bits");

IniDocument::IniDocument(std::string text) : text_(std::move(text)) {
    if (text_.size() > UINT32_MAX) throw std::length_error("an INI text of more than 4 GiB");
    Parse();
}

// The pieces of text_[begin, end), which starts where unixODBC starts a read.
void IniDocument::AppendPieces(std::size_t begin, std::size_t end, std::vector<Piece>& out) const {
    const char* data = text_.data();
    for (std::size_t at = begin; at < end;) {
        std::size_t length = std::min(kMaxIniLine, end - at);
        const void* newline = std::memchr(data + at, '\n', length);
        if (newline != nullptr)
            length = static_cast<std::size_t>(static_cast<const char*>(newline) - (data + at)) + 1;
        out.push_back(Classify(at, length));
        at += length;
    }
}

void IniDocument::Parse() {
    // Room for a piece for every 16 bytes, and for the lines a change adds: most lines of
    // an ODBC INI file are longer, so the pieces are not moved while they are read.
    pieces_.clear();
    pieces_.reserve(text_.size() / 16 + 64);
    // Most files hold no NUL: then no line needs to be searched for one.
    hasNul_ = std::memchr(text_.data(), '\0', text_.size()) != nullptr;
    AppendPieces(0, text_.size(), pieces_);
    FindFirstSection();
}

// Where the first section starts, whether unixODBC reads the file at all, and the line end
// new lines take: the first line's.
void IniDocument::FindFirstSection() {
    indexed_ = false;
    sectionIndex_.clear();
    firstSection_ = pieces_.size();
    unreadableLine_ = 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.kind == Kind::Section && text_[piece.begin] == '[') {
            firstSection_ = i;
            break;
        }
        if (piece.kind != Kind::Other) {
            unreadableLine_ = line;
            break;
        }
        if (EndsLine(Raw(piece))) ++line;
    }
    crlf_ = false;
    for (const Piece& piece : pieces_) {
        if (!EndsLine(Raw(piece))) continue;
        crlf_ = piece.size >= 2 && text_[piece.End() - 2] == '\r';
        break;
    }
}

IniDocument::Piece IniDocument::Classify(std::size_t begin, std::size_t size) const {
    Piece piece;
    piece.begin = static_cast<std::uint32_t>(begin);
    piece.size = static_cast<std::uint16_t>(size);
    std::string_view raw(text_.data() + begin, size);
    std::string_view content = hasNul_ ? raw.substr(0, raw.find('\0')) : raw;
    // What the line is tells its first character after the blanks; the rest of a key's line
    // is read when the key is asked for.
    std::size_t first = 0;
    while (first < content.size() && IsOdbcBlank(content[first])) ++first;
    if (first == content.size() || content[first] == ';' || content[first] == '#') return piece;
    auto at = [&](std::string_view part) {
        return static_cast<std::uint16_t>(part.data() - raw.data());
    };
    if (content[first] == '[') {
        std::string_view rest = content.substr(first + 1);
        std::string_view name = IniTrim(rest.substr(0, rest.find(']')));
        piece.kind = Kind::Section;
        piece.nameAt = name.empty() ? at(rest) : at(name);
        piece.nameSize = static_cast<std::uint16_t>(name.size());
        return piece;
    }
    piece.kind = Kind::Key;
    piece.resolved = false;
    return piece;
}

void IniDocument::ResolveKey(const Piece& piece) const {
    std::string_view raw = Raw(piece);
    std::string_view trimmed = IniTrim(raw.substr(0, raw.find('\0')));
    auto at = [&](std::string_view part) {
        return static_cast<std::size_t>(part.data() - raw.data());
    };
    std::size_t equals = trimmed.find('=');
    std::string_view name = IniTrim(trimmed.substr(0, equals));
    std::size_t valueAt = at(trimmed) + trimmed.size(), valueEnd = valueAt;
    piece.hasEquals = equals != std::string_view::npos;
    if (piece.hasEquals) {
        std::string_view value = IniTrim(trimmed.substr(equals + 1));
        // An empty value sits right after the "=", before any blanks that follow it.
        valueAt = value.empty() ? at(trimmed) + equals + 1 : at(value);
        valueEnd = valueAt + value.size();
    }
    piece.nameAt = static_cast<std::uint16_t>(name.empty() ? at(trimmed) : at(name));
    piece.nameSize = static_cast<std::uint16_t>(name.size());
    piece.valueAt = static_cast<std::uint16_t>(valueAt);
    piece.valueEnd = static_cast<std::uint16_t>(valueEnd);
    piece.resolved = true;
}

std::string_view IniDocument::Raw(const Piece& piece) const {
    return std::string_view(text_).substr(piece.begin, piece.size);
}

std::string_view IniDocument::Name(const Piece& piece) const {
    if (!piece.resolved) ResolveKey(piece);
    return Raw(piece).substr(piece.nameAt, piece.nameSize);
}

std::string_view IniDocument::ValueOf(const Piece& piece) const {
    if (!piece.resolved) ResolveKey(piece);
    return Raw(piece).substr(piece.valueAt, piece.valueEnd - piece.valueAt);
}

bool IniDocument::IsBlank(const Piece& piece) const { return IsBlankText(Raw(piece)); }

std::size_t IniDocument::EndOf(std::size_t piece) const { return pieces_[piece].End(); }

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    if (!Readable()) return names;
    for (std::size_t i = firstSection_; i < pieces_.size(); ++i)
        if (pieces_[i].kind == Kind::Section) names.emplace_back(Name(pieces_[i]));
    return names;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section,
                                                    std::size_t from) const {
    if (!Readable()) return std::nullopt;
    if (from <= firstSection_) {
        if (!indexed_) {
            for (std::size_t i = pieces_.size(); i-- > firstSection_;)
                if (pieces_[i].kind == Kind::Section)
                    sectionIndex_[IniNameKey(Name(pieces_[i]))] = i;
            indexed_ = true;
        }
        auto found = sectionIndex_.find(IniNameKey(section));
        if (found == sectionIndex_.end()) return std::nullopt;
        return found->second;
    }
    for (std::size_t i = std::max(from, firstSection_); i < pieces_.size(); ++i)
        if (pieces_[i].kind == Kind::Section && SameIniName(Name(pieces_[i]), section)) return i;
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < pieces_.size() && pieces_[i].kind != Kind::Section; ++i)
        if (pieces_[i].kind == Kind::Key && SameIniName(Name(pieces_[i]), key)) return i;
    return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section).has_value();
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < pieces_.size() && pieces_[i].kind != Kind::Section) ++i;
    return i;
}

std::size_t IniDocument::LastOwnPiece(std::size_t header) const {
    std::size_t last = header;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (pieces_[i].kind == Kind::Key) last = i;
    return last;
}

std::vector<IniEntry> IniDocument::Entries(std::string_view section) const {
    std::vector<IniEntry> entries;
    std::optional<std::size_t> header = FindSection(section);
    if (!header) return entries;
    for (std::size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i)
        if (pieces_[i].kind == Kind::Key)
            entries.push_back({std::string(Name(pieces_[i])), std::string(ValueOf(pieces_[i]))});
    return entries;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    for (IniEntry& entry : Entries(section)) keys.push_back(std::move(entry.key));
    return keys;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
    std::optional<std::size_t> header = FindSection(section);
    if (!header) return std::nullopt;
    std::optional<std::size_t> found = FindKey(*header, key);
    if (!found) return std::nullopt;
    return std::string(ValueOf(pieces_[*found]));
}

bool IniDocument::StartsAppendedHeader(std::size_t piece) const {
    return pieces_[piece].kind == Kind::Section && text_[pieces_[piece].begin] == '[';
}

std::vector<std::string> IniDocument::AppendedSections() const {
    std::vector<std::string> names;
    if (!Readable()) return names;
    for (std::size_t i = firstSection_; i < pieces_.size(); ++i) {
        if (!StartsAppendedHeader(i)) continue;
        std::string_view name = Name(pieces_[i]);
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return SameIniName(n, name); }))
            names.emplace_back(name);
    }
    return names;
}

std::optional<std::vector<IniEntry>> IniDocument::AppendedEntries(std::string_view section) const {
    if (!Readable()) return std::nullopt;
    std::size_t i = firstSection_;
    while (i < pieces_.size() &&
           !(StartsAppendedHeader(i) && SameIniName(Name(pieces_[i]), section)))
        ++i;
    if (i == pieces_.size()) return std::nullopt;
    std::vector<IniEntry> entries;
    for (++i; i < pieces_.size() && !StartsAppendedHeader(i); ++i) {
        const char first = text_[pieces_[i].begin];
        const bool alnum = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') ||
                           (first >= '0' && first <= '9');
        if (alnum && pieces_[i].kind == Kind::Key)
            entries.push_back({std::string(Name(pieces_[i])), std::string(ValueOf(pieces_[i]))});
    }
    return entries;
}

std::optional<std::size_t> IniDocument::SectionOffset(std::string_view section) const {
    std::optional<std::size_t> header = FindSection(section);
    if (!header) return std::nullopt;
    return std::size_t{pieces_[*header].begin};
}

std::optional<std::string> IniDocument::SectionText(std::string_view section) const {
    std::optional<std::size_t> header = FindSection(section);
    if (!header) return std::nullopt;
    const std::size_t end = SectionEnd(*header);
    const std::size_t stop = end < pieces_.size() ? pieces_[end].begin : text_.size();
    return text_.substr(pieces_[*header].begin, stop - pieces_[*header].begin);
}

std::string IniDocument::LineEnd() const { return crlf_ ? "\r\n" : "\n"; }

std::string IniDocument::MakeLine(std::string content) const {
    if (content.size() > kMaxIniLine) RefuseLine(content);
    return content + LineEnd();
}

std::size_t IniDocument::InsertionPointAfter(std::size_t piece) {
    std::size_t end = EndOf(piece);
    std::string_view raw = Raw(pieces_[piece]);
    // Only the file's last piece can lack its line break without being cut at the read
    // length; a cut piece is followed by a piece that starts at the same place anyway.
    if (!EndsLine(raw) && raw.size() < kMaxIniLine && piece + 1 == pieces_.size()) {
        text_.insert(end, LineEnd());
        changed_ = true;
        end += LineEnd().size();
        pieces_.back().size = static_cast<std::uint16_t>(pieces_.back().size + LineEnd().size());
    }
    return end;
}

// begin and begin + size stand where pieces start (or at the end), and what is put in ends
// its last line: the pieces before and after keep their bounds, and only the new text is read.
void IniDocument::Splice(std::size_t begin, std::size_t size, std::string_view with) {
    if (std::string_view(text_).substr(begin, size) == with) return;
    auto at = [&](std::size_t offset) {
        return std::lower_bound(pieces_.begin(), pieces_.end(), offset,
                                [](const Piece& piece, std::size_t o) { return piece.begin < o; });
    };
    const std::size_t first = static_cast<std::size_t>(at(begin) - pieces_.begin());
    const std::size_t last = static_cast<std::size_t>(at(begin + size) - pieces_.begin());
    if (text_.size() - size + with.size() > UINT32_MAX)
        throw std::length_error("an INI text of more than 4 GiB");
    std::vector<Piece> added;
    text_.replace(begin, size, with);
    changed_ = true;
    hasNul_ = hasNul_ || with.find('\0') != std::string_view::npos;
    AppendPieces(begin, begin + with.size(), added);
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(with.size()) - static_cast<std::ptrdiff_t>(size);
    for (std::size_t i = last; i < pieces_.size(); ++i)
        pieces_[i].begin =
            static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(pieces_[i].begin) + delta);
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                  pieces_.begin() + static_cast<std::ptrdiff_t>(last));
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(first), added.begin(),
                   added.end());
    FindFirstSection();
}

// Whether lines, read on their own as unixODBC reads them, hold the one section named
// section with these entries (names as unixODBC compares them, values exactly). A change puts its
// lines where unixODBC starts a read and after a line break, and what follows them keeps its
// pieces: so the document reads them back the same way, and a change can be checked before it is
// made.
static bool ReadsBackAs(const std::string& lines, std::string_view section,
                        const std::vector<IniEntry>& entries) {
    IniDocument alone(lines);
    std::vector<std::string> sections = alone.Sections();
    if (sections.size() != 1 || !SameIniName(sections.front(), section)) return false;
    std::vector<IniEntry> read = alone.Entries(section);
    return read.size() == entries.size() && std::equal(read.begin(), read.end(), entries.begin(),
                                                       [](const IniEntry& a, const IniEntry& b) {
                                                           return SameIniName(a.key, b.key) &&
                                                                  a.value == b.value;
                                                       });
}

// The header's line without the blanks before its "[", where that leaves unixODBC's pieces of
// the line as they were (a line it reads at once).
void IniDocument::UnindentHeader(std::size_t header) {
    const Piece piece = pieces_[header];
    const std::size_t blanks = Raw(piece).find('[');
    if (blanks == 0 || blanks == std::string_view::npos || !EndsLine(Raw(piece))) return;
    if (piece.begin > 0 && text_[piece.begin - 1] != '\n') return;
    Splice(piece.begin, piece.size, Raw(piece).substr(blanks));
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value,
                           Placement placement) {
    if (!Readable()) throw IniChangeRefused("unixODBC cannot read the file");
    if (std::string fault = KeyFault(key); !fault.empty()) Refuse("the key", key, fault);
    if (std::string fault = ValueFault(value); !fault.empty())
        Refuse("the value of " + std::string(key), value, fault);
    std::optional<std::size_t> header = FindSection(section);
    if (!header) throw IniChangeRefused("there is no section [" + ShownText(section) + "]");

    // The new line, and where it goes: in the place of the key's first line, keeping
    // what stands around the value, or after the section's last key.
    std::string line;
    std::optional<std::size_t> found = FindKey(*header, key);
    if (found) {
        const Piece& piece = pieces_[*found];
        std::string_view old = Raw(piece);
        line.assign(old.substr(0, piece.valueAt));
        // Only a line of its own loses its indent: a cut piece's start is no line's start.
        if (placement == Placement::ColumnZero &&
            (piece.begin == 0 || text_[piece.begin - 1] == '\n'))
            line.erase(0, std::min<std::size_t>(piece.nameAt, line.size()));
        if (!piece.hasEquals) line += '=';
        line += value;
        line.append(old.substr(piece.valueEnd));
        // A piece that was cut at the read length ends its line now, so that what
        // followed it is still read as a line of its own.
        if (!EndsLine(line)) line += LineEnd();
        if (!FitsOneRead(line)) RefuseLine(line);
    } else {
        line = MakeLine(std::string(key) + "=" + std::string(value));
    }
    // The key, read in a section of its own, must be that key with that value.
    std::string alone = "[";
    alone.append(section).append("]\n").append(line);
    if (!ReadsBackAs(alone, section, {{std::string(key), std::string(value)}}))
        throw IniChangeRefused("the value of " + std::string(key) +
                               " would not read back as written");
    if (found) {
        const Piece piece = pieces_[*found];
        Splice(piece.begin, piece.size, line);
    } else {
        Splice(InsertionPointAfter(LastOwnPiece(*header)), 0, line);
    }
    if (placement == Placement::ColumnZero) {
        // The key's line stays where it is: the header before it is found anew.
        if (std::optional<std::size_t> again = FindSection(section)) UnindentHeader(*again);
    }
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    if (!Readable()) throw IniChangeRefused("unixODBC cannot read the file");
    std::optional<std::size_t> header = FindSection(section);
    if (!header) return false;
    std::optional<std::size_t> found = FindKey(*header, key);
    if (!found) return false;
    const Piece piece = pieces_[*found];
    // Only a line of its own goes: the rest of a line read in pieces would join the next.
    if ((piece.begin > 0 && text_[piece.begin - 1] != '\n') ||
        (!EndsLine(Raw(piece)) && piece.End() != text_.size()))
        throw IniChangeRefused("the key \"" + ShownText(key) +
                               "\" stands on a line unixODBC reads in pieces");
    Splice(piece.begin, piece.size, {});
    return true;
}

void IniDocument::ReplaceSection(std::string_view section, const std::vector<IniEntry>& entries) {
    if (!Readable()) throw IniChangeRefused("unixODBC cannot read the file");
    if (std::string fault = SectionNameFault(section); !fault.empty())
        Refuse("the section name", section, fault);
    std::string header = "[";
    header.append(section).append("]");
    std::string lines = MakeLine(std::move(header));
    for (const IniEntry& entry : entries) {
        if (std::string fault = KeyFault(entry.key); !fault.empty())
            Refuse("the key", entry.key, fault);
        if (std::string fault = ValueFault(entry.value); !fault.empty())
            Refuse("the value of " + entry.key, entry.value, fault);
        lines += MakeLine(entry.key + "=" + entry.value);
    }

    if (!ReadsBackAs(lines, section, entries))
        throw IniChangeRefused("the section [" + ShownText(section) +
                               "] would not read back as written");
    if (std::optional<std::size_t> header = FindSection(section)) {
        std::size_t begin = pieces_[*header].begin;
        Splice(begin, EndOf(LastOwnPiece(*header)) - begin, lines);
    } else if (pieces_.empty()) {
        Splice(0, 0, lines);
    } else {
        // One blank line before it, whatever stands above, so that removing the section
        // again (which takes the blank line before a last section) gives the text back.
        std::size_t at = InsertionPointAfter(pieces_.size() - 1);
        lines.insert(0, LineEnd());
        Splice(at, 0, lines);
    }
}

// unixODBC reads nothing of a file whose first section header does not begin its line:
// a header with blanks before it that becomes the first loses them.
void IniDocument::KeepFirstHeaderReadable() {
    if (Readable()) return;
    std::size_t i = 0;
    while (i < pieces_.size() && pieces_[i].kind == Kind::Other) ++i;
    if (i == pieces_.size() || pieces_[i].kind != Kind::Section) return;
    const std::size_t begin = pieces_[i].begin;
    const std::size_t blanks = Raw(pieces_[i]).find('[');
    const std::size_t lineEnd = text_.find('\n', begin);
    const std::size_t length = (lineEnd == std::string::npos ? text_.size() : lineEnd) - begin;
    if (length > kMaxIniLine) {
        // A line longer than unixODBC reads at once is read in pieces counted from its start:
        // a shorter line would be cut elsewhere and its rest read as other keys. The blanks go
        // after the "[" instead, where the name, which is trimmed, does not see them.
        std::rotate(text_.begin() + static_cast<std::ptrdiff_t>(begin),
                    text_.begin() + static_cast<std::ptrdiff_t>(begin + blanks),
                    text_.begin() + static_cast<std::ptrdiff_t>(begin + blanks + 1));
    } else {
        text_.erase(begin, blanks);
    }
    changed_ = true;
    // Rare: the whole text is read anew, as the shorter line may now join the next piece.
    Parse();
}

bool IniDocument::RemoveSection(std::string_view section) {
    if (!Readable()) throw IniChangeRefused("unixODBC cannot read the file");
    std::string before = text_;
    const bool changedBefore = changed_;
    bool removed = false;
    while (std::optional<std::size_t> header = FindSection(section)) {
        std::size_t first = *header;
        std::size_t end = LastOwnPiece(first) + 1;
        // One blank line stays between the sections around it.
        if (first == 0 || IsBlank(pieces_[first - 1]))
            while (end < pieces_.size() && pieces_[end].kind == Kind::Other &&
                   IsBlank(pieces_[end]) && EndsLine(Raw(pieces_[end])))
                ++end;
        std::size_t begin = pieces_[first].begin;
        // A last section takes one blank line before it with it, as a new section is
        // added one blank line after the last.
        if (end == pieces_.size() && first > 0 && IsBlank(pieces_[first - 1]) &&
            EndsLine(Raw(pieces_[first - 1])))
            begin = pieces_[first - 1].begin;
        std::size_t stop = end < pieces_.size() ? pieces_[end].begin : text_.size();
        Splice(begin, stop - begin, {});
        KeepFirstHeaderReadable();
        removed = true;
    }
    if (!Readable()) {
        text_ = std::move(before);
        Parse();
        changed_ = changedBefore;
        throw IniChangeRefused("removing [" + ShownText(section) +
                               "] would leave a file unixODBC cannot read");
    }
    return removed;
}

}  // namespace platform::unixodbc
