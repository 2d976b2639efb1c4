/*
 * Builds the whole PNG in memory, then writes it out at once. The pixel rows become a zlib stream
 * of stored blocks, which goes between the header and end chunks. Adler-32 closes that stream over
 * the unpacked rows, while CRC-32 closes each chunk. Numbers are big-endian through one helper,
 * except the block lengths inside the stream, which deflate wants little-endian.
 */
#include "PngFile.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace design_window_tests {

namespace {

std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the four type letters and the data but not the length, so the two are joined
    // first.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutU32(out, Crc32(typed));
}

}  // namespace

void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        throw std::runtime_error("png: the pixels do not fill the image");
    }
    std::string raw;  // each row: filter type 0, then its pixels
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(
            reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * width * 3,
            static_cast<std::size_t>(width) * 3);
    }
    std::string zlib = "\x78\x01";
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        // A stored block's length field has 16 bits. For 70000 raw bytes the blocks hold 65535 and
        // 4465, and only the second carries the final flag.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, at, length);
        if (last) break;
    }
    PutU32(zlib, Adler32(raw));

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header += "\x08\x02\x00\x00\x00";  // 8 bits, RGB, deflate, adaptive filters, no interlace
    // Appending the literal stops at its first zero byte, so the header has 4 + 4 + 2 = 10 bytes
    // here; resizing adds the three zeros.
    header.resize(13);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    // Closing first flushes the buffer, so a failure on the last bytes is caught too.
    if (!out) throw std::runtime_error("png: cannot write " + path);
}

}  // namespace design_window_tests
