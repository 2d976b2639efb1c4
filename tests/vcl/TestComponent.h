#pragma once
// A component with one published property of every kind, for the streaming tests.

#include <framework/vcl/Classes.h>

#include <cstdint>
#include <string>

namespace vcltest {

enum class TGauge : std::uint8_t { gkSmall, gkMedium, gkLarge };

class TReference {};

class TGaugeComponent : public platform::vcl::TComponent {
public:
    explicit TGaugeComponent(platform::vcl::TComponent* AOwner);
    ~TGaugeComponent() override;
    void Loaded() override;

    // Rule: a multiple of 16, otherwise 64; a rejected value is counted.
    std::int32_t GetBlockSize() const { return blockSize_; }
    void SetBlockSize(std::int32_t value);
    TGauge GetGauge() const { return gauge_; }
    void SetGauge(TGauge value) { gauge_ = value; ++gaugeSets; }
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& value) { caption_ = value; }

    std::int32_t Count = 7;          // declared default 7
    std::int32_t Offset = 0;         // no declared default
    bool Enabled = true;             // declared default True
    bool Visible = false;            // no declared default
    std::string Secret;              // never stored
    TReference* Reference = nullptr; // class reference

    int rejectedBlockSizes = 0;
    int gaugeSets = 0;
    int loadedCalls = 0;
    bool loadingSeenInLoaded = false;
    bool loadingSeenBySetter = false;
    bool designingSeenBySetter = false;
    bool blockSizeSetBeforeLoaded = false;

    static int liveInstances;

private:
    std::int32_t blockSize_ = 64;
    TGauge gauge_ = TGauge::gkMedium;
    std::string caption_ = "Gauge";
};

// Registers TGaugeComponent (and TGaugeGroup, a subclass with one more property) once.
void RegisterTestClasses();

class TGaugeGroup : public TGaugeComponent {
public:
    using TGaugeComponent::TGaugeComponent;
    std::string Title;
};

}  // namespace vcltest
