/*
 * Builds both ends of the audio server from operation groups over one record, choosing the
 * variants whose toggles take a site message and whose version and error calls take an id.
 */
#pragma once
// Audio server facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class AudioServerFacade final : public AudioServerClientOps, public MqttSiteToggleableOps<MqttToggleableFacade>,
      public MqttAddressedComponentOps<MqttToggleableFacade> {
public:
    explicit AudioServerFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

class AudioServerBackendFacade final : public AudioServerBackendOps, public MqttSiteToggleableBackendOps<MqttToggleableFacade>,
      public MqttAddressedComponentBackendOps<MqttToggleableFacade> {
public:
    explicit AudioServerBackendFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    // One override serves all three bases, which fetch the client and topics through it.
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

}  // namespace tavrin
