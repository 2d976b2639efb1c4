#include "commands/ConnectTimeReading.h"

#include "output/Reports.h"
#include "commands/StoredAttributes.h"
#include "output/StreamMessages.h"

#include <algorithm>
#include <optional>

namespace dunmere::cli {

namespace {

const platform::DsnAttribute* Find(const std::vector<platform::DsnAttribute>& attributes,
                                   const std::string& key) {
    auto found =
        std::find_if(attributes.begin(), attributes.end(),
                     [&](const platform::DsnAttribute& a) { return SameAttributeKey(a.key, key); });
    return found == attributes.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string> ConnectTimeDifferences(const std::string& name, platform::DsnScope scope,
                                                const std::vector<platform::DsnAttribute>& stored) {
    platform::IDsnAttributes& store = platform::CurrentDsnAttributes();
    const std::optional<std::vector<platform::DsnAttribute>> opened =
        store.AttributesAtConnect(scope, name);
    const std::string head = "when the DSN is opened, the driver manager reads " +
                             OneLine(store.PlaceOf(scope)) +
                             " after the user's DSN file, where a header "
                             "counts only at the start of its line and a key only on a line that "
                             "begins with a letter or digit: ";
    std::vector<std::string> differences;
    if (!opened) {
        differences.push_back(head + "it finds no section [" + OneLine(name) + "]");
        return differences;
    }
    for (const platform::DsnAttribute& attribute : stored) {
        const platform::DsnAttribute* read = Find(*opened, attribute.key);
        if (!read)
            differences.push_back(head + "it reads no " + OneLine(attribute.key));
        else if (read->value != attribute.value)
            differences.push_back(head + "it reads " + OneLine(attribute.key) + "=" +
                                  OneLine(ShownValue(read->key, read->value)) + ", not " +
                                  OneLine(ShownValue(attribute.key, attribute.value)));
    }
    for (const platform::DsnAttribute& attribute : *opened)
        if (!Find(stored, attribute.key))
            differences.push_back(head + "it reads " + OneLine(attribute.key) + "=" +
                                  OneLine(ShownValue(attribute.key, attribute.value)) +
                                  " as well, from a line the file gives another section");
    return differences;
}

}  // namespace dunmere::cli
