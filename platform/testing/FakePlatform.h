#pragma once
// Every platform service replaced by its recording double for the lifetime of the object.

#include <platform/Binding.h>

#include "InMemoryRegistry.h"
#include "RecordingApplication.h"
#include "RecordingInstaller.h"
#include "RecordingMessages.h"

namespace platform::testing {

class FakePlatform {
public:
    InMemoryRegistry registry;
    RecordingInstaller installer;
    RecordingApplication application;
    RecordingMessages messages;

private:
    ScopedOverride override_{Services{&installer, &registry, &application, &messages}};
};

}  // namespace platform::testing
