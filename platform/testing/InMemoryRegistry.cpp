#include "InMemoryRegistry.h"

#include <algorithm>
#include <cctype>

namespace platform::testing {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

class InMemoryAccessor final : public TRegistry {
public:
    explicit InMemoryAccessor(InMemoryRegistry& store) : store_(store) {
        ++store_.created_;
        ++store_.alive_;
        Record(RegistryOpKind::Create);
    }
    ~InMemoryAccessor() override {
        Record(RegistryOpKind::Release);
        --store_.alive_;
    }

    void SetLazyWrite(bool lazy) override { Record(RegistryOpKind::SetLazyWrite, {}, {}, {}, lazy); }

    void SetRootKey(RootKey root) override {
        // The root changes before the call is recorded, so the log entry carries the new root and
        // Touched counts it. The open key belonged to the old root and is dropped.
        root_ = root;
        open_.reset();
        Record(RegistryOpKind::SetRootKey);
    }

    bool OpenKeyReadOnly(const std::string& path) override {
        return Open(RegistryOpKind::OpenKeyReadOnly, path, false);
    }

    bool OpenKey(const std::string& path, bool canCreate) override {
        return Open(RegistryOpKind::OpenKey, path, canCreate);
    }

    std::string ReadString(const std::string& name) override {
        // Recorded before the failure check, so a read that throws is in the log too. The failure
        // text is not cleared by throwing and applies to later reads as well.
        Record(RegistryOpKind::ReadString, {}, name);
        if (store_.readFailure_) throw ERegistryException(*store_.readFailure_);
        // No open key, a missing key and a missing value all read as empty text, without an
        // exception.
        if (!open_) return {};
        auto key = store_.keys_.find(*open_);
        if (key == store_.keys_.end()) return {};
        auto value = key->second.find(Lower(name));
        return value == key->second.end() ? std::string() : value->second;
    }

    void WriteString(const std::string& name, const std::string& value) override {
        Record(RegistryOpKind::WriteString, {}, name, value);
        if (store_.writeFailure_) throw ERegistryException(*store_.writeFailure_);
        if (!open_) throw ERegistryException("Failed to set data for '" + name + "'");
        store_.Put(*open_, name, value);
    }

    std::vector<std::string> GetValueNames() override {
        if (!open_) return {};
        auto names = store_.names_.find(*open_);
        return names == store_.names_.end() ? std::vector<std::string>() : names->second;
    }

    void CloseKey() override {
        Record(RegistryOpKind::CloseKey);
        open_.reset();
    }

    std::string OpenFailure() const override { return openFailure_; }

private:
    // Serves both ways of opening. Denial is checked before existence, so a denied key fails even
    // if it exists, is not created under canCreate, and leaves open_ as it was. A key that is
    // merely missing clears open_ instead.
    bool Open(RegistryOpKind kind, const std::string& path, bool canCreate) {
        InMemoryRegistry::KeyName name = InMemoryRegistry::Normalise(root_, path);
        if (auto denied = store_.denied_.find(name); denied != store_.denied_.end()) {
            openFailure_ = denied->second;
            Record(kind, path, {}, {}, false);
            store_.operations_.back().canCreate = canCreate;
            return false;
        }
        openFailure_.clear();
        bool exists = store_.keys_.count(name) != 0;
        if (!exists && canCreate) {
            // Indexing the map is enough to create the key, with no values in it.
            store_.keys_[name];
            exists = true;
        }
        open_ = exists ? std::optional(name) : std::nullopt;
        Record(kind, path, {}, {}, exists);
        // Record has no parameter for canCreate, so it is set on the entry just appended.
        store_.operations_.back().canCreate = canCreate;
        return exists;
    }

    void Record(RegistryOpKind kind, std::string path = {}, std::string name = {},
                std::string value = {}, bool flag = false) {
        store_.operations_.push_back({kind, root_, std::move(path), std::move(name),
                                      std::move(value), flag});
    }

    InMemoryRegistry& store_;
    RootKey root_ = RootKey::CurrentUser;
    std::optional<InMemoryRegistry::KeyName> open_;
    std::string openFailure_;
};

// Gives the map key under which spellings of one path meet: "\Software\MyDSN\" becomes
// "software\mydsn". At most one backslash is taken from each end. The second emptiness test
// matters for the path "\", which is empty after the first step.
InMemoryRegistry::KeyName InMemoryRegistry::Normalise(RootKey root, const std::string& path) {
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    return {root, Lower(std::string(rest))};
}

// An existing key keeps its values.
void InMemoryRegistry::AddKey(RootKey root, const std::string& path) { keys_[Normalise(root, path)]; }

void InMemoryRegistry::DenyOpen(RootKey root, const std::string& path, std::string reason) {
    denied_[Normalise(root, path)] = std::move(reason);
}

void InMemoryRegistry::SetValue(RootKey root, const std::string& path, const std::string& name,
                                const std::string& value) {
    Put(Normalise(root, path), name, value);
}

void InMemoryRegistry::Put(const KeyName& key, const std::string& name, const std::string& value) {
    auto [at, added] = keys_[key].insert_or_assign(Lower(name), value);
    (void)at;
    if (added) names_[key].push_back(name);
}

bool InMemoryRegistry::KeyExists(RootKey root, const std::string& path) const {
    return keys_.count(Normalise(root, path)) != 0;
}

std::optional<std::string> InMemoryRegistry::Value(RootKey root, const std::string& path,
                                                   const std::string& name) const {
    auto key = keys_.find(Normalise(root, path));
    if (key == keys_.end()) return std::nullopt;
    auto value = key->second.find(Lower(name));
    if (value == key->second.end()) return std::nullopt;
    return value->second;
}

bool InMemoryRegistry::Touched(RootKey root) const {
    return std::any_of(operations_.begin(), operations_.end(), [&](const RegistryOp& op) {
        // These three kinds do not depend on a root; their entries merely carry the accessor's
        // current one, which is CurrentUser from the start. Counting them would make CurrentUser
        // look touched by any accessor.
        bool usesRoot = op.kind != RegistryOpKind::Create && op.kind != RegistryOpKind::Release &&
                        op.kind != RegistryOpKind::SetLazyWrite;
        return usesRoot && op.root == root;
    });
}

std::vector<RegistryOp> InMemoryRegistry::OperationsOf(RegistryOpKind kind) const {
    std::vector<RegistryOp> found;
    std::copy_if(operations_.begin(), operations_.end(), std::back_inserter(found),
                 [&](const RegistryOp& op) { return op.kind == kind; });
    return found;
}

std::unique_ptr<TRegistry> InMemoryRegistry::Create() {
    return std::make_unique<InMemoryAccessor>(*this);
}

}  // namespace platform::testing
