/*
 * Pairs each side's hotword operations with the MQTT record they work on: the constructor stores
 * the record and the record() override hands it to the inherited operations.
 */
#pragma once
// Hotword facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class HotwordFacade final : public HotwordClientOps, public MqttSiteToggleableOps<MqttToggleableFacade>,
      public MqttAddressedComponentOps<MqttToggleableFacade> {
public:
    explicit HotwordFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    // The reference points into this facade, so it must not be kept after the facade is destroyed.
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

class HotwordBackendFacade final : public HotwordBackendOps, public MqttSiteToggleableBackendOps<MqttToggleableFacade>,
      public MqttAddressedComponentBackendOps<MqttToggleableFacade> {
public:
    explicit HotwordBackendFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

}  // namespace tavrin
