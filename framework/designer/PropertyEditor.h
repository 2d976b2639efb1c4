#pragma once
// The base of every property editor: the designer makes one for a property it shows, over the
// selected components, and asks it what to offer (GetAttributes), what to show (GetValue),
// to store a text (SetValue) and to open its dialog (Edit).

#include <framework/vcl/Classes.h>
#include <framework/vcl/TypInfo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform::designer {

enum class TPropertyAttribute : std::uint8_t {
    // A button beside the value calls Edit.
    paDialog,
    // The property stays available while several components are selected.
    paMultiSelect,
    // The user cannot type into the value.
    paReadOnly,
};
inline constexpr TPropertyAttribute paDialog = TPropertyAttribute::paDialog;
inline constexpr TPropertyAttribute paMultiSelect = TPropertyAttribute::paMultiSelect;
inline constexpr TPropertyAttribute paReadOnly = TPropertyAttribute::paReadOnly;

class TPropertyAttributes {
public:
    constexpr TPropertyAttributes() = default;
    constexpr TPropertyAttributes(std::initializer_list<TPropertyAttribute> items) {
        for (TPropertyAttribute item : items) bits_ |= Bit(item);
    }
    constexpr bool Contains(TPropertyAttribute item) const { return (bits_ & Bit(item)) != 0; }
    friend constexpr bool operator==(TPropertyAttributes, TPropertyAttributes) = default;

private:
    static constexpr std::uint8_t Bit(TPropertyAttribute item) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(item));
    }
    std::uint8_t bits_ = 0;
};

// The components an editor works on (the designer's selection, never empty) and the property
// of theirs it edits.
struct TPropertyEditorTarget {
    std::vector<platform::vcl::TComponent*> Components;
    const platform::vcl::TPropInfo* Property = nullptr;
};

class TPropertyEditor {
public:
    explicit TPropertyEditor(TPropertyEditorTarget target);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // In the host's virtual order.
    virtual void Edit();
    virtual TPropertyAttributes GetAttributes();
    virtual std::string GetValue();
    virtual void SetValue(const std::string& value);

    int PropCount() const { return static_cast<int>(target_.Components.size()); }
    platform::vcl::TComponent* GetComponent(int index) const;
    const platform::vcl::TPropInfo& GetPropInfo() const { return *target_.Property; }
    const std::string& GetName() const { return target_.Property->Name; }

protected:
    // The property's text on the first selected component; a string property only.
    std::string GetStrValue() const;
    // Stores the text into the property of every selected component through its setter.
    void SetStrValue(const std::string& value);

private:
    TPropertyEditorTarget target_;
};

// An editor class as the designer registers it: its name and how to make an instance.
class TPropertyEditorClass {
public:
    using Factory = std::function<std::unique_ptr<TPropertyEditor>(TPropertyEditorTarget)>;
    TPropertyEditorClass(std::string name, std::type_index type, Factory factory)
        : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

    const std::string& ClassName() const { return name_; }
    std::type_index Type() const { return type_; }
    std::unique_ptr<TPropertyEditor> Create(TPropertyEditorTarget target) const {
        return factory_(std::move(target));
    }

private:
    std::string name_;
    std::type_index type_;
    Factory factory_;
};

// The one editor class object of E (made on first use), named as given the first time.
template <class E>
const TPropertyEditorClass& PropertyEditorClass(const char* name) {
    static_assert(std::is_base_of_v<TPropertyEditor, E>, "editors derive from TPropertyEditor");
    static const TPropertyEditorClass cls(name, typeid(E), [](TPropertyEditorTarget target) {
        return std::unique_ptr<TPropertyEditor>(new E(std::move(target)));
    });
    return cls;
}

}  // namespace platform::designer
