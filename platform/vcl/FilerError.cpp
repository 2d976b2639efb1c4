#include <platform/vcl/FilerError.h>

namespace platform::vcl {

std::string FormPlace::Describe() const {
    switch (Unit) {
        case TUnit::Line:
            return "line " + std::to_string(Value);
        case TUnit::Offset:
            return "offset " + std::to_string(Value);
        case TUnit::None:
            break;
    }
    return {};
}

namespace {

std::string Compose(const std::string& fileName, FormPlace place, const std::string& message) {
    std::string text = fileName.empty() ? std::string("<form>") : fileName;
    if (place.Unit != FormPlace::TUnit::None) {
        text += ": " + place.Describe();
    }
    return text + ": " + message;
}

}  // namespace

EFilerError::EFilerError(const std::string& fileName, FormPlace place, const std::string& message)
    : std::runtime_error(Compose(fileName, place, message)),
      fileName_(fileName),
      place_(place),
      message_(message) {}

}  // namespace platform::vcl
