#pragma once
// The journal of an in-place rewrite: the new text of a file, whole, followed by one line
// that names the file (device and inode) and holds the text's length and checksum. It is
// written and synced before the file is overwritten, so that a writer that dies while it
// overwrites the file leaves what the next one needs to finish the write; a journal that
// was cut short, or that is for another file, is recognised as such and never replayed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform::unixodbc {

std::string JournalOf(std::string_view text, dev_t device, ino_t inode);

// The text a journal holds for the file of that device and inode; nothing when bytes are
// not a complete journal of that file.
std::optional<std::string> JournalText(std::string_view bytes, dev_t device, ino_t inode);

}  // namespace platform::unixodbc
