/*
 * Keeps the services in one function-local static that starts as the native set. An override saves
 * the whole set, replaces the non-null members and later restores everything, so nested overrides
 * must end in reverse order.
 */
#include <platform/Binding.h>

namespace platform {

namespace {

Services& Bound() {
    static Services services = Native();
    return services;
}

}  // namespace

const Services& Current() { return Bound(); }

ScopedOverride::ScopedOverride(const Services& replacement) : previous_(Bound()) {
    Services& bound = Bound();
    if (replacement.installer) bound.installer = replacement.installer;
    if (replacement.registry) bound.registry = replacement.registry;
    if (replacement.application) bound.application = replacement.application;
    if (replacement.messages) bound.messages = replacement.messages;
    if (replacement.dataSources) bound.dataSources = replacement.dataSources;
}

ScopedOverride::~ScopedOverride() { Bound() = previous_; }

}  // namespace platform
