#include <platform/Binding.h>

namespace platform {

namespace {

Services Overlaid(const Services& base, const Services& replacement) {
    Services services = base;
    if (replacement.installer) services.installer = replacement.installer;
    if (replacement.registry) services.registry = replacement.registry;
    if (replacement.application) services.application = replacement.application;
    if (replacement.messages) services.messages = replacement.messages;
    if (replacement.dataSources) services.dataSources = replacement.dataSources;
    return services;
}

}  // namespace

template <>
const Services*& Binding<const Services>::Slot() {
    static const Services* bound = &Native();
    return bound;
}

const Services& Current() { return *Binding<const Services>::Get(); }

ScopedOverride::ScopedOverride(const Services& replacement)
    : bound_(Overlaid(Current(), replacement)), scope_(bound_) {}

}  // namespace platform
