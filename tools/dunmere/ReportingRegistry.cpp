#include "ReportingRegistry.h"

#include "OdbcKeys.h"
#include "Reports.h"

namespace dunmere::cli {

namespace {

bool SameKey(const std::string& a, const std::string& b) {
    return SameOdbcName(KeyName(a), KeyName(b));
}

class ReportingAccessor final : public platform::TRegistry {
public:
    ReportingAccessor(std::unique_ptr<platform::TRegistry> inner, std::vector<MissedKey>& missed)
        : inner_(std::move(inner)), missed_(missed) {}

    void SetLazyWrite(bool lazy) override { inner_->SetLazyWrite(lazy); }
    void SetRootKey(platform::RootKey root) override {
        inner_->SetRootKey(root);
        root_ = root;
    }
    bool OpenKeyReadOnly(const std::string& path) override {
        return Note(path, inner_->OpenKeyReadOnly(path));
    }
    bool OpenKey(const std::string& path, bool canCreate) override {
        return Note(path, inner_->OpenKey(path, canCreate));
    }
    std::string ReadString(const std::string& name) override { return inner_->ReadString(name); }
    void WriteString(const std::string& name, const std::string& value) override {
        inner_->WriteString(name, value);
    }
    void CloseKey() override { inner_->CloseKey(); }
    std::vector<std::string> GetValueNames() override { return inner_->GetValueNames(); }
    std::string OpenFailure() const override { return inner_->OpenFailure(); }

private:
    bool Note(const std::string& path, bool opened) {
        // The root noted is the last one set on this accessor, CurrentUser until then.
        if (!opened) missed_.push_back({root_, path, inner_->OpenFailure()});
        return opened;
    }

    std::unique_ptr<platform::TRegistry> inner_;
    std::vector<MissedKey>& missed_;
    platform::RootKey root_ = platform::RootKey::CurrentUser;
};

}  // namespace

std::unique_ptr<platform::TRegistry> ReportingRegistry::Create() {
    return std::make_unique<ReportingAccessor>(inner_.Create(), missed);
}

const MissedKey* ReportingRegistry::Missed(const std::string& path) const {
    // Goes from the newest miss back, so a key missed twice gives its latest reason. The root is
    // not compared. The pointer leads into the vector, so a later miss can invalidate it.
    for (auto at = missed.rbegin(); at != missed.rend(); ++at)
        if (SameKey(at->path, path)) return &*at;
    return nullptr;
}

}  // namespace dunmere::cli
