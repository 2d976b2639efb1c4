#pragma once
// A DSN's stored attributes as the component's properties: each attribute to the property
// that feeds it, as export and config read a DSN back.

#include <component/AccessDSNCreateUnit.h>
#include <platform/DsnAttributes.h>

#include <string>
#include <string_view>
#include <vector>

namespace dunmere::cli {

// Attribute names match without regard to ASCII case, as the stores match them.
bool SameAttributeKey(std::string_view a, std::string_view b);

// Assigns each attribute that a property holds, through the component's own setters; a value
// a property cannot take (no whole number, no flag, a buffer size the rule refuses) leaves
// it as it was and adds a warning. Returns the attributes that no property holds.
std::vector<const platform::DsnAttribute*> ApplyStoredAttributes(
    AccessDSNCreateUnit::TAccessDSNCreator& creator,
    const std::vector<platform::DsnAttribute>& attributes, std::vector<std::string>& warnings);

// Where DBQ and Database name different database files, a sentence that says so (for show
// and config); empty where they agree or one of them is absent.
std::string DatabaseDisagreement(const std::vector<platform::DsnAttribute>& attributes);

}  // namespace dunmere::cli
