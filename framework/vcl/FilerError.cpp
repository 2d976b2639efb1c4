#include <framework/vcl/FilerError.h>

namespace platform::vcl {

std::string FormPlace::Describe() const {
    switch (Unit) {
        case TUnit::Line:
            return "line " + std::to_string(Value) +
                   (Column == 0 ? std::string() : ", column " + std::to_string(Column));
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

void ThrowWriterError(const std::string& fileName, const std::vector<std::string>& objects,
                      const std::vector<std::string>& properties, const std::string& message) {
    std::string where;
    if (!objects.empty()) where = "object " + objects.back();
    if (!properties.empty()) {
        std::string path;
        for (const std::string& name : properties) path += (path.empty() ? "" : ".") + name;
        where += (where.empty() ? "" : ", ") + std::string("property '") + path + "'";
    }
    throw EFilerError(fileName, FormPlace{}, where.empty() ? message : where + ": " + message);
}

}  // namespace platform::vcl
