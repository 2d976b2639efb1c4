#pragma once
// The runtime's list of loaded modules. Each package module enters itself from its library
// entry at load and leaves at unload; the runtime looks up resources in the modules of this
// list, each through its resource instance: a language resource module when one was found
// beside the module's file, else the module itself.

#include <vector>

namespace platform::packages {

// Handles are the operating system's module handles, kept opaque here.
struct TLibModule {
    void* Instance = nullptr;     // the module itself
    void* ResInstance = nullptr;  // where its resources are read from
};

// Enters a module; the latest entered is searched first. Entering the same Instance again
// replaces its entry.
void RegisterModule(const TLibModule& module);

// Removes the entry of that instance; nothing happens when there is none.
void UnregisterModule(void* instance);

// The entries, latest entered first.
std::vector<TLibModule> LoadedModules();

}  // namespace platform::packages
