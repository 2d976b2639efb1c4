#include <framework/packages/PackageResources.h>

#include <stdexcept>

namespace platform::packages {

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutShortString(std::string& out, std::string_view text) {
    if (text.size() > 255) throw std::length_error("a build option string is over 255 bytes");
    out.push_back(static_cast<char>(text.size()));
    out += text;
}

}  // namespace

std::string EncodeDescription(std::string_view text) {
    std::string out;
    for (char c : text) PutLittleEndian(out, static_cast<unsigned char>(c), 2);
    out.append(2, '\0');
    return out;
}

std::string EncodeBuildOptions(const TBuildOptions& options, std::string_view aliases,
                               std::string_view description) {
    std::string out;
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, options.HostVersion, 2);
    PutLittleEndian(out, options.Switches, 4);
    PutLittleEndian(out, options.MinStack, 4);
    PutLittleEndian(out, options.MaxStack, 4);
    PutLittleEndian(out, options.ImageBase, 4);
    PutShortString(out, aliases);
    PutShortString(out, description);
    return out;
}

}  // namespace platform::packages
