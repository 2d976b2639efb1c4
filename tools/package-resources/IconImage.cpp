#include "IconImage.h"

namespace packageresources {

namespace {

constexpr int kSize = 32;

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The standard 16 colours, as blue, green, red, reserved.
constexpr std::uint8_t kPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The squared distance from the image's centre of pixel (x, y), in quarter pixels.
int Distance2(int x, int y) {
    const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
    return dx * dx + dy * dy;
}

}  // namespace

std::string IconImage(std::uint8_t body, std::uint8_t rim) {
    std::string out;
    Put(out, 40, 4);         // header size
    Put(out, kSize, 4);      // width
    Put(out, 2 * kSize, 4);  // height: colours and mask
    Put(out, 1, 2);          // planes
    Put(out, 4, 2);          // bits per pixel
    Put(out, 0, 4);          // no compression
    Put(out, kSize * kSize / 2 + kSize * 4, 4);
    Put(out, 0, 4), Put(out, 0, 4), Put(out, 0, 4), Put(out, 0, 4);
    for (const auto& colour : kPalette) {
        out.append(reinterpret_cast<const char*>(colour), 3);
        out.push_back('\0');
    }
    const int outer = 30 * 30, inner = 24 * 24;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; x += 2) {
            std::uint8_t pair = 0;
            for (int half = 0; half < 2; ++half) {
                const int d = Distance2(x + half, y);
                const std::uint8_t colour = d < inner ? body : d < outer ? rim : 0;
                pair |= static_cast<std::uint8_t>((colour & 0xF) << (half == 0 ? 4 : 0));
            }
            out.push_back(static_cast<char>(pair));
        }
    // Mask rows: 1 bits are transparent; each row is 32 bits, already a multiple of four bytes.
    for (int y = 0; y < kSize; ++y) {
        std::uint32_t row = 0;
        for (int x = 0; x < kSize; ++x)
            if (Distance2(x, y) >= outer) row |= 0x80000000u >> x;
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(row >> shift));
    }
    return out;
}

std::string IconFile(const std::string& image) {
    std::string out;
    Put(out, 0, 2), Put(out, 1, 2), Put(out, 1, 2);  // reserved, type icon, one image
    out.push_back(static_cast<char>(kSize));
    out.push_back(static_cast<char>(kSize));
    out.push_back(16);  // colours
    out.push_back(0);
    Put(out, 1, 2), Put(out, 4, 2);  // planes, bits per pixel
    Put(out, static_cast<std::uint32_t>(image.size()), 4);
    Put(out, 6 + 16, 4);  // the image follows the directory
    return out + image;
}

}  // namespace packageresources
