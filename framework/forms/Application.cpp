#include <framework/forms/Application.h>

namespace platform::forms {

TApplication& Application() {
    static TApplication application;
    return application;
}

}  // namespace platform::forms
