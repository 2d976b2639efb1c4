#pragma once
// An in-memory registry that records every operation of every accessor it hands out,
// so that a test can tell what was opened, read, written, and in which order.

#include <platform/Registry.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

enum class RegistryOpKind {
    Create, Release, SetLazyWrite, SetRootKey, OpenKeyReadOnly, OpenKey, ReadString, WriteString,
    CloseKey
};

struct RegistryOp {
    RegistryOpKind kind;
    RootKey root;        // the accessor's root key when the operation ran
    std::string path;    // OpenKey / OpenKeyReadOnly: the path as given
    std::string name;    // ReadString / WriteString: the value name
    std::string value;   // WriteString: the text written
    bool flag = false;   // SetLazyWrite: lazy; OpenKey, OpenKeyReadOnly: the result
    bool canCreate = false;  // OpenKey: whether a missing key was to be created
};

class InMemoryRegistry final : public IRegistryFactory {
public:
    // Keys are named by their path below the root, as "Software\ODBC\ODBC.INI\MyDSN";
    // leading and trailing backslashes are ignored and case does not matter.
    void AddKey(RootKey root, const std::string& path);
    void SetValue(RootKey root, const std::string& path, const std::string& name,
                  const std::string& value);
    bool KeyExists(RootKey root, const std::string& path) const;
    std::optional<std::string> Value(RootKey root, const std::string& path,
                                     const std::string& name) const;
    std::size_t KeyCount() const { return keys_.size(); }

    // Opening this key fails as a store refuses access: false, with reason as OpenFailure.
    void DenyOpen(RootKey root, const std::string& path, std::string reason);

    // The next reads or writes raise ERegistryException with this text.
    void FailReadsWith(std::string message) { readFailure_ = std::move(message); }
    void FailWritesWith(std::string message) { writeFailure_ = std::move(message); }

    const std::vector<RegistryOp>& Operations() const { return operations_; }
    int AccessorsCreated() const { return created_; }
    int AccessorsAlive() const { return alive_; }
    // Whether any operation ran while this root was selected (a SetRootKey to it counts).
    bool Touched(RootKey root) const;
    std::vector<RegistryOp> OperationsOf(RegistryOpKind kind) const;

    std::unique_ptr<TRegistry> Create() override;

private:
    friend class InMemoryAccessor;
    using KeyName = std::pair<RootKey, std::string>;
    static KeyName Normalise(RootKey root, const std::string& path);

    std::map<KeyName, std::map<std::string, std::string>> keys_;  // value names lower-cased
    std::map<KeyName, std::vector<std::string>> names_;  // as first written, in that order
    void Put(const KeyName& key, const std::string& name, const std::string& value);
    std::vector<RegistryOp> operations_;
    std::map<KeyName, std::string> denied_;
    std::optional<std::string> readFailure_;
    std::optional<std::string> writeFailure_;
    int created_ = 0;
    int alive_ = 0;
};

}  // namespace platform::testing
