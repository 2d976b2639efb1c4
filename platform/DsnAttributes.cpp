/*
 * Holds one pointer to the reader in force, native at first. A replacement must outlive its
 * override, and nested overrides end in reverse order.
 */
#include <platform/DsnAttributes.h>

namespace platform {

namespace {

IDsnAttributes*& Bound() {
    static IDsnAttributes* bound = &NativeDsnAttributes();
    return bound;
}

}  // namespace

IDsnAttributes& CurrentDsnAttributes() { return *Bound(); }

ScopedDsnAttributes::ScopedDsnAttributes(IDsnAttributes& replacement) : previous_(Bound()) {
    Bound() = &replacement;
}

ScopedDsnAttributes::~ScopedDsnAttributes() { Bound() = previous_; }

}  // namespace platform
