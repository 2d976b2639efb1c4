#include <platform/DsnAttributes.h>

namespace platform {

template <>
IDsnAttributes*& Binding<IDsnAttributes>::Slot() {
    static IDsnAttributes* bound = &NativeDsnAttributes();
    return bound;
}

IDsnAttributes& CurrentDsnAttributes() { return *Binding<IDsnAttributes>::Get(); }

}  // namespace platform
