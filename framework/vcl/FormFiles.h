#pragma once
// Form files on disk, in either form; reading tells the forms apart by the binary signature.

#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/FormTree.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::vcl {

enum class TFormFormat : std::uint8_t { Text, Binary };

// Throws EFilerError (naming the path, and the system's reason) when the file cannot be read,
// is a directory, is larger than kMaxFormFileSize (FormLimits.h) or does not parse.
FormTree ReadFormFile(const std::string& path);
// Writes beside the target and then replaces it, so a failed write leaves the old file. A link
// stays a link (the file it names is replaced) and the file keeps its permissions. The binary
// form is written in the designer's file layout (BinaryForm.h).
// TReplace::Never makes the file only where none is there at the moment it is put in place (a
// file that another program made meanwhile is kept, and EFilerError says so); where the file
// system has no hard links, it can only look just before.
enum class TReplace { Existing, Never };
void WriteFormFile(const std::string& path, const FormTree& tree, TFormFormat format,
                   TReplace replace = TReplace::Existing);

std::vector<std::unique_ptr<TComponent>> LoadFormFile(const std::string& path,
                                                      const LoadOptions& options = {});
void SaveFormFile(const std::string& path, const TComponent& component, TFormFormat format,
                  TReplace replace = TReplace::Existing);
// The bytes SaveFormFile writes, for a destination that is no file (standard output); name
// stands for the file in messages.
std::string SaveFormBytes(const std::string& name, const TComponent& component, TFormFormat format);

}  // namespace platform::vcl
