#pragma once
// The journal of an in-place rewrite, kept at the end of the file itself: where a file cannot
// be replaced by a new one (a hard link, a bind mount, an owner this user cannot give, a
// folder this user may not write), its new text goes first, whole, past the end of both the
// old text and the new one, as comment lines that unixODBC passes over; the file is synced,
// overwritten from its start and cut to the new length. A writer that dies on the way leaves
// a file whose end says what to do: finish the write (a whole journal), or cut the file back
// to its old text (a journal cut short, before the overwrite began). Being part of the file,
// the journal can come only from someone who may write the file anyway.
//
//   old text | gap up to the new text's end | "\n;dunmere-journal begin <old size>\n" |
//   ";<hex>\n"... | ";dunmere-journal end <new size> <checksum>\n"
// The gap is a hole, read as NUL bytes, which end unixODBC's reading of a line, and the
// journal is written in one piece from its first line, which therefore lands first.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::unixodbc {

// Where the journal of text goes in a file of oldSize bytes, and what it is.
std::size_t JournalOffset(std::size_t textSize, std::size_t oldSize);
std::string JournalBlock(std::string_view text, std::size_t oldSize);

struct JournalState {
    enum Kind { None, Whole, CutShort } kind = None;
    std::string text;         // Whole: the new text
    std::size_t oldSize = 0;  // CutShort: the length of the text before the journal
};

// What the end of a file's bytes holds. Only a journal's own lines may follow its first line:
// a file that merely quotes one is no journal.
JournalState FindJournal(std::string_view bytes);

}  // namespace platform::unixodbc
