#pragma once
// The component base: ownership, name, tag, component state and the designer's position.
//
// Stable: everything declared here. A component is created with its owner (or none); the owner
// frees what it owns, newest first, when it goes. Deleting an owned component yourself is fine:
// it leaves its owner's list first.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::vcl {

class TComponentClass;

enum class TComponentStateItem : std::uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };

// A small set of component state flags.
class TComponentState {
public:
    constexpr TComponentState() = default;
    constexpr bool Contains(TComponentStateItem item) const { return (bits_ & Bit(item)) != 0; }
    constexpr void Include(TComponentStateItem item) { bits_ |= Bit(item); }
    constexpr void Exclude(TComponentStateItem item) { bits_ &= static_cast<std::uint8_t>(~Bit(item)); }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TComponentState, TComponentState) = default;

private:
    static constexpr std::uint8_t Bit(TComponentStateItem item)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(item));
    }
    std::uint8_t bits_ = 0;
};

inline constexpr TComponentStateItem csLoading = TComponentStateItem::csLoading;
inline constexpr TComponentStateItem csReading = TComponentStateItem::csReading;
inline constexpr TComponentStateItem csWriting = TComponentStateItem::csWriting;
inline constexpr TComponentStateItem csDestroying = TComponentStateItem::csDestroying;
inline constexpr TComponentStateItem csDesigning = TComponentStateItem::csDesigning;

class TComponent {
public:
    // AOwner, when given, takes ownership; a designing owner makes the new component designing too.
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // Called by form streaming once every property of a loaded form has been assigned.
    // Overrides call the base, which ends the loading state.
    virtual void Loaded();

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& value) { name_ = value; }
    std::int32_t GetTag() const { return tag_; }
    void SetTag(std::int32_t value) { tag_ = value; }

    TComponentState ComponentState() const { return state_; }
    // For the designer and for tests; applies to everything this component owns as well.
    void SetDesigning(bool value);
    // For form streaming.
    void SetLoading(bool value);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name (case-insensitive), or null.
    TComponent* FindComponent(const std::string& name) const;

    // Where the designer shows a non-visual component; streamed as Left and Top.
    std::int32_t DesignLeft() const { return designLeft_; }
    std::int32_t DesignTop() const { return designTop_; }
    void SetDesignLeft(std::int32_t value) { designLeft_ = value; }
    void SetDesignTop(std::int32_t value) { designTop_ = value; }

    // The registered class of this object (see TypInfo.h), or null if its class is not registered.
    const TComponentClass* ClassType() const;
    // The registered class name, or "TComponent" for an unregistered class.
    std::string ClassName() const;

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::string name_;
    std::int32_t tag_ = 0;
    TComponentState state_;
    std::int32_t designLeft_ = 0;
    std::int32_t designTop_ = 0;
};

}  // namespace platform::vcl
