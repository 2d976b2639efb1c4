#include <framework/vcl/Classes.h>

#include <framework/vcl/TypInfo.h>

#include <algorithm>
#include <stdexcept>
#include <typeindex>

namespace platform::vcl {

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) {
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    state_.Include(csDestroying);
    // Newest first, as the host frees owned components; each leaves this list on its way out.
    while (!components_.empty()) {
        delete components_.back();
    }
    if (owner_ != nullptr) {
        owner_->RemoveComponent(this);
    }
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::SetDesigning(bool value) {
    if (value) {
        state_.Include(csDesigning);
    } else {
        state_.Exclude(csDesigning);
    }
    for (TComponent* component : components_) {
        component->SetDesigning(value);
    }
}

void TComponent::SetLoading(bool value) {
    if (value) {
        state_.Include(csLoading);
    } else {
        state_.Exclude(csLoading);
    }
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) {
        throw std::out_of_range("component index out of range");
    }
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (TComponent* component : components_) {
        if (detail::SameText(component->GetName(), name)) {
            return component;
        }
    }
    return nullptr;
}

const TComponentClass* TComponent::ClassType() const { return ClassOf(typeid(*this)); }

std::string TComponent::ClassName() const {
    const TComponentClass* cls = ClassType();
    return cls != nullptr ? cls->ClassName() : std::string("TComponent");
}

void TComponent::InsertComponent(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
    if (state_.Contains(csDesigning)) {
        component->SetDesigning(true);
    }
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) {
        components_.erase(it);
    }
    component->owner_ = nullptr;
}

}  // namespace platform::vcl
