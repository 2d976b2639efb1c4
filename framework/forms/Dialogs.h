#pragma once
// The file-open dialog, created with an owner and shown modally by Execute.

#include <framework/vcl/Classes.h>

#include <cstdint>
#include <string>

namespace platform::forms {

enum class TOpenOption : std::uint8_t {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
};
using enum TOpenOption;

class TOpenOptions {
public:
    constexpr TOpenOptions() = default;
    constexpr TOpenOptions(std::initializer_list<TOpenOption> items) {
        for (TOpenOption item : items) Include(item);
    }
    constexpr bool Contains(TOpenOption item) const { return (bits_ & Bit(item)) != 0; }
    constexpr void Include(TOpenOption item) { bits_ |= Bit(item); }
    constexpr TOpenOptions operator+(TOpenOptions other) const {
        TOpenOptions sum = *this;
        sum.bits_ |= other.bits_;
        return sum;
    }
    friend constexpr bool operator==(TOpenOptions, TOpenOptions) = default;
    constexpr std::uint32_t Bits() const { return bits_; }

private:
    static constexpr std::uint32_t Bit(TOpenOption item) {
        return 1u << static_cast<unsigned>(item);
    }
    std::uint32_t bits_ = 0;
};

class TOpenDialog : public platform::vcl::TComponent {
public:
    explicit TOpenDialog(platform::vcl::TComponent* AOwner);

    // In: the proposed file. Out, after a confirmed Execute: the chosen file's full path.
    std::string FileName;
    // Descriptions and patterns in turn, each followed by "|" (the last one may be too).
    std::string Filter;
    // A new dialog hides the read-only box and can be resized.
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    std::string Title;
    std::string InitialDir;
    std::string DefaultExt;
    std::int32_t FilterIndex = 1;

    // Shows the dialog modally; true when the user confirmed a file.
    bool Execute();
};

}  // namespace platform::forms
