#pragma once
// Building components from a form tree and a form tree from components, through the class
// registry and the published-property tables, so that every assignment runs its setter.

#include <framework/vcl/Classes.h>
#include <framework/vcl/FormTree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::vcl {

// A frame (an `inline` object) of a class this library does not know, loaded leniently. As the
// designer's frame does, it owns the components inside it, so that each frame's names are its
// own: two copies of one frame may each hold an AccessDSNCreator1. It holds none of the
// frame's properties.
class TFrameStandIn : public TComponent {
public:
    TFrameStandIn(TComponent* owner, std::string frameClassName)
        : TComponent(owner), frameClassName_(std::move(frameClassName)) {}
    // The class the file names, as the file spells it (UTF-8).
    const std::string& FrameClassName() const { return frameClassName_; }

private:
    std::string frameClassName_;
};

struct LoadOptions {
    // Strict: an object of an unknown class is an error. Lenient: such objects are passed over
    // with their properties; their known descendants still load, owned by the nearest loaded
    // ancestor, and an unknown frame becomes a TFrameStandIn that owns what is inside it.
    // Lenient serves forms the designer wrote that hold other controls. Either way a property
    // that a known class does not publish is an error: it is a typo, not a control.
    bool Lenient = false;
    // Load as the designer does: the new components are designing from the start.
    bool Designing = false;
    // When given, receives each component made and the place its object starts in the file,
    // in file order.
    std::vector<std::pair<const TComponent*, FormPlace>>* Places = nullptr;
};

// Every object in the tree becomes a component owned by the object it is nested in; a top-level
// one has the given owner or none. Each is csLoading while its properties are assigned (in file
// order, through the setters); Loaded runs on each, in creation order, once all are assigned.
// Two components of one name under the same owner are refused. Names become the components'
// names, and string values their text, by the rule of FormCharacters.h.
// On any error (EFilerError naming the file and the line or offset) every component made by
// this load is freed again and the owner is as it was.
std::vector<std::unique_ptr<TComponent>> LoadComponents(const FormTree& tree,
                                                        const LoadOptions& options = {});
std::vector<TComponent*> LoadComponents(const FormTree& tree, TComponent& owner,
                                        const LoadOptions& options = {});
// As LoadComponents, for a tree whose root is a known class.
std::unique_ptr<TComponent> LoadComponent(const FormTree& tree, const LoadOptions& options = {});

// The component and what it owns, as a tree: stored properties that differ from their declared
// default, in table order (a never-stored property, and a null class reference, are left out),
// then the design position as Left and Top when not zero; owned components as children.
// Throws EFilerError for a component whose class is not registered.
FormTree SaveComponent(const TComponent& component);

}  // namespace platform::vcl
