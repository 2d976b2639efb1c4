#include <framework/designer/StringProperty.h>

namespace platform::designer {

// A text may be typed for several components at once.
TPropertyAttributes TStringProperty::GetAttributes() { return {paMultiSelect}; }

std::string TStringProperty::GetValue() { return GetStrValue(); }

void TStringProperty::SetValue(const std::string& value) { SetStrValue(value); }

}  // namespace platform::designer
