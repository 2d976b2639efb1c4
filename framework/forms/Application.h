#pragma once
// The application object: the owner of the forms and dialogs made at design time, which frees
// whatever is still left when the process ends.

#include <framework/vcl/Classes.h>

namespace platform::forms {

class TApplication final : public platform::vcl::TComponent {
public:
    TApplication() : platform::vcl::TComponent(nullptr) {}
};

TApplication& Application();

}  // namespace platform::forms
