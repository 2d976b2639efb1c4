#include "IniDocument.h"

#include <stdexcept>
#include <utility>

namespace platform::unixodbc {

namespace {

std::string_view ContentOf(std::string_view raw) { return raw.substr(0, raw.find('\0')); }

// A line of white space only (a line that holds a NUL is kept as it is).
bool IsBlankPiece(std::string_view raw) { return IniTrim(raw).empty(); }

bool EndsLine(std::string_view raw) { return !raw.empty() && raw.back() == '\n'; }

// The bytes unixODBC reads of a line before the line break: at most kMaxIniLine.
bool FitsOneRead(std::string_view raw) {
    std::size_t length = raw.find('\n');
    return (length == std::string_view::npos ? raw.size() : length) <= kMaxIniLine;
}

void Refuse(const std::string& what, std::string_view name, const std::string& fault) {
    throw std::invalid_argument(what + " \"" + ShownText(name) + "\" " + fault);
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    std::size_t line = 1;
    bool inSection = false;
    bool sawLineEnd = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = std::min(kMaxIniLine, text.size() - at);
        std::size_t newline = text.substr(at, length).find('\n');
        if (newline != std::string_view::npos) length = newline + 1;
        Piece piece = Classify(std::string(text.substr(at, length)));
        // New lines take the line end of the file's first line.
        if (!sawLineEnd && newline != std::string_view::npos) {
            sawLineEnd = true;
            crlf_ = length >= 2 && text[at + length - 2] == '\r';
        }
        if (!inSection && unreadableLine_ == 0) {
            if (piece.kind == Kind::Section && !piece.raw.empty() && piece.raw.front() == '[') {
                inSection = true;
                firstSection_ = pieces_.size();
            } else if (piece.kind != Kind::Other) {
                unreadableLine_ = line;
            }
        }
        if (newline != std::string_view::npos) ++line;
        pieces_.push_back(std::move(piece));
        at += length;
    }
    if (!inSection) firstSection_ = pieces_.size();
}

IniDocument::Piece IniDocument::Classify(std::string raw) {
    Piece piece;
    piece.raw = std::move(raw);
    std::string_view content = ContentOf(piece.raw);
    std::string_view trimmed = IniTrim(content);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return piece;
    if (trimmed.front() == '[') {
        std::string_view rest = trimmed.substr(1);
        piece.kind = Kind::Section;
        piece.name = IniTrim(rest.substr(0, rest.find(']')));
        return piece;
    }
    piece.kind = Kind::Key;
    std::size_t equals = trimmed.find('=');
    piece.name = IniTrim(trimmed.substr(0, equals));
    piece.hasEquals = equals != std::string_view::npos;
    std::size_t begin = static_cast<std::size_t>(trimmed.data() - piece.raw.data());
    piece.valueEnd = begin + trimmed.size();
    if (equals == std::string_view::npos) {
        piece.valueBegin = piece.valueEnd;
        return piece;
    }
    std::string_view value = trimmed.substr(equals + 1);
    piece.value = IniTrim(value);
    piece.valueBegin = begin + equals + 1;
    while (piece.valueBegin < piece.valueEnd && IsIniBlank(piece.raw[piece.valueBegin]))
        ++piece.valueBegin;
    return piece;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    if (!Readable()) return names;
    for (std::size_t i = firstSection_; i < pieces_.size(); ++i)
        if (pieces_[i].kind == Kind::Section) names.push_back(pieces_[i].name);
    return names;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section,
                                                    std::size_t from) const {
    if (!Readable()) return std::nullopt;
    for (std::size_t i = std::max(from, firstSection_); i < pieces_.size(); ++i)
        if (pieces_[i].kind == Kind::Section && SameIniName(pieces_[i].name, section)) return i;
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
        if (pieces_[i].kind == Kind::Key) entries.push_back({pieces_[i].name, pieces_[i].value});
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
    for (std::size_t i = *header + 1, end = SectionEnd(*header); i < end; ++i)
        if (pieces_[i].kind == Kind::Key && SameIniName(pieces_[i].name, key))
            return pieces_[i].value;
    return std::nullopt;
}

std::string IniDocument::LineEnd() const { return crlf_ ? "\r\n" : "\n"; }

std::string IniDocument::MakeLine(std::string content) const {
    if (content.size() > kMaxIniLine)
        throw std::invalid_argument("the line \"" + ShownText(content) + "\" is longer than the " +
                                    std::to_string(kMaxIniLine) +
                                    " characters unixODBC reads of a line");
    return content + LineEnd();
}

// A last line without its line break gets one before anything follows it.
void IniDocument::EndLastLine() {
    if (!pieces_.empty() && !EndsLine(pieces_.back().raw) && FitsOneRead(pieces_.back().raw) &&
        pieces_.back().raw.size() < kMaxIniLine)
        pieces_.back().raw += LineEnd();
}

void IniDocument::Reparse() { *this = IniDocument(Text()); }

void IniDocument::SetValue(std::string_view section, std::string_view key,
                           std::string_view value) {
    if (!Readable()) throw std::invalid_argument("unixODBC cannot read the file");
    if (std::string fault = KeyFault(key); !fault.empty()) Refuse("the key", key, fault);
    if (std::string fault = ValueFault(value); !fault.empty())
        Refuse("the value of " + std::string(key), value, fault);
    std::optional<std::size_t> header = FindSection(section);
    if (!header)
        throw std::invalid_argument("there is no section [" + ShownText(section) + "]");

    IniDocument before = *this;
    std::optional<std::size_t> found;
    for (std::size_t i = *header + 1, end = SectionEnd(*header); i < end && !found; ++i)
        if (pieces_[i].kind == Kind::Key && SameIniName(pieces_[i].name, key)) found = i;
    if (found) {
        Piece& piece = pieces_[*found];
        std::string rest = piece.raw.substr(piece.valueEnd);
        std::string raw = piece.raw.substr(0, piece.valueBegin);
        if (!piece.hasEquals) raw += '=';
        raw += value;
        raw += rest;
        // A piece that was cut at the read length ends its line now, so that what
        // followed it is still read as a line of its own.
        if (!EndsLine(raw)) raw += LineEnd();
        if (!FitsOneRead(raw))
            throw std::invalid_argument("the line of " + std::string(key) + " would be longer than the " +
                                        std::to_string(kMaxIniLine) +
                                        " characters unixODBC reads of a line");
        piece.raw = std::move(raw);
    } else {
        std::size_t after = LastOwnPiece(*header);
        Piece line;
        line.raw = MakeLine(std::string(key) + "=" + std::string(value));
        if (after + 1 == pieces_.size()) EndLastLine();
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(line));
    }
    Reparse();
    if (Value(section, key) != std::string(value)) {
        *this = std::move(before);
        throw std::invalid_argument("the value of " + std::string(key) +
                                    " would not read back as written");
    }
}

void IniDocument::ReplaceSection(std::string_view section, const std::vector<IniEntry>& entries) {
    if (!Readable()) throw std::invalid_argument("unixODBC cannot read the file");
    if (std::string fault = SectionNameFault(section); !fault.empty())
        Refuse("the section name", section, fault);
    std::vector<Piece> lines;
    auto line = [](std::string raw) {
        Piece piece;
        piece.raw = std::move(raw);
        return piece;
    };
    lines.push_back(line(MakeLine("[" + std::string(section) + "]")));
    for (const IniEntry& entry : entries) {
        if (std::string fault = KeyFault(entry.key); !fault.empty()) Refuse("the key", entry.key, fault);
        if (std::string fault = ValueFault(entry.value); !fault.empty())
            Refuse("the value of " + entry.key, entry.value, fault);
        lines.push_back(line(MakeLine(entry.key + "=" + entry.value)));
    }

    IniDocument before = *this;
    if (std::optional<std::size_t> header = FindSection(section)) {
        std::size_t last = LastOwnPiece(*header);
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(*header),
                      pieces_.begin() + static_cast<std::ptrdiff_t>(last + 1));
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(*header),
                       std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    } else {
        EndLastLine();
        if (!pieces_.empty() && !IsBlankPiece(pieces_.back().raw)) pieces_.push_back(line(LineEnd()));
        pieces_.insert(pieces_.end(), std::make_move_iterator(lines.begin()),
                       std::make_move_iterator(lines.end()));
    }
    Reparse();
    std::vector<IniEntry> written = Entries(section);
    bool same = written.size() == entries.size();
    for (std::size_t i = 0; same && i < entries.size(); ++i)
        same = written[i].key == entries[i].key && written[i].value == entries[i].value;
    if (!same) {
        *this = std::move(before);
        throw std::invalid_argument("the section [" + ShownText(section) +
                                    "] would not read back as written");
    }
}

bool IniDocument::RemoveSection(std::string_view section) {
    if (!Readable()) throw std::invalid_argument("unixODBC cannot read the file");
    bool removed = false;
    while (std::optional<std::size_t> header = FindSection(section)) {
        std::size_t first = *header;
        std::size_t last = LastOwnPiece(first);
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                      pieces_.begin() + static_cast<std::ptrdiff_t>(last + 1));
        // One blank line stays between the sections around it.
        if (first == 0 || IsBlankPiece(pieces_[first - 1].raw))
            while (first < pieces_.size() && pieces_[first].kind == Kind::Other &&
                   IsBlankPiece(pieces_[first].raw) && EndsLine(pieces_[first].raw))
                pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first));
        Reparse();
        removed = true;
    }
    return removed;
}

std::string IniDocument::Text() const {
    std::string text;
    std::size_t size = 0;
    for (const Piece& piece : pieces_) size += piece.raw.size();
    text.reserve(size);
    for (const Piece& piece : pieces_) text += piece.raw;
    return text;
}

}  // namespace platform::unixodbc
