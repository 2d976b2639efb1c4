#pragma once
// A fixed-capacity text that lives inside its record: no heap memory, copied by value.
// Assigning a longer text keeps its first Capacity characters.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace AccessDSNCodeUnit {

template <std::size_t Capacity>
class TShortString {
    static_assert(Capacity > 0 && Capacity <= 255, "a short string holds 1 to 255 characters");

public:
    static constexpr std::size_t capacity = Capacity;

    constexpr TShortString() = default;
    explicit TShortString(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        length_ = std::min(text.size(), Capacity);
        std::copy_n(text.data(), length_, chars_.data());
    }
    TShortString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    std::string_view View() const { return {chars_.data(), length_}; }
    operator std::string_view() const { return View(); }  // NOLINT: converts like the host's short string
    std::string Str() const { return std::string(View()); }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }

    friend bool operator==(const TShortString& a, std::string_view b) { return a.View() == b; }

private:
    std::size_t length_ = 0;
    std::array<char, Capacity> chars_{};
};

}  // namespace AccessDSNCodeUnit
