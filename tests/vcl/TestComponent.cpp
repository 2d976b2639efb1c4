#include "TestComponent.h"

#include <framework/vcl/TypInfo.h>

namespace vcltest {

using namespace platform::vcl;

int TGaugeComponent::liveInstances = 0;

TGaugeComponent::TGaugeComponent(TComponent* AOwner) : TComponent(AOwner) { ++liveInstances; }

TGaugeComponent::~TGaugeComponent() { --liveInstances; }

void TGaugeComponent::Loaded() {
    ++loadedCalls;
    // Read before the inherited Loaded, which ends the loading state.
    loadingSeenInLoaded = ComponentState().Contains(csLoading);
    TComponent::Loaded();
}

void TGaugeComponent::SetBlockSize(std::int32_t value) {
    loadingSeenBySetter = ComponentState().Contains(csLoading);
    designingSeenBySetter = ComponentState().Contains(csDesigning);
    blockSizeSetBeforeLoaded = loadedCalls == 0;
    // Negative multiples pass too: -1024 % 16 is 0, while 100 % 16 is 4.
    if (value % 16 == 0) {
        blockSize_ = value;
    } else {
        ++rejectedBlockSizes;
        blockSize_ = 64;
    }
}

void RegisterTestClasses() {
    using T = TGaugeComponent;
    // The order of this list is the order in which a save writes the properties.
    RegisterClass<T, TComponent>(
        "TGaugeComponent",
        PublishedProperties<T>()
            .Class("Reference", &T::Reference, TypeName("TReference"))
            .Enum("Gauge", &T::GetGauge, &T::SetGauge, {"gkSmall", "gkMedium", "gkLarge"},
                  Default("gkMedium"), TypeName("TGauge"))
            .String("Caption", &T::GetCaption, &T::SetCaption)
            .Integer("BlockSize", &T::GetBlockSize, &T::SetBlockSize, Default(64))
            .Integer("Count", &T::Count, Default(7))
            .Field("Offset", &T::Offset)
            .Boolean("Enabled", &T::Enabled, Default(true))
            .Field("Visible", &T::Visible)
            .String("Secret", &T::Secret, Stored(false)));
    RegisterClass<TGaugeGroup, TGaugeComponent>(
        "TGaugeGroup", PublishedProperties<TGaugeGroup>().Field("Title", &TGaugeGroup::Title));
}

}  // namespace vcltest
