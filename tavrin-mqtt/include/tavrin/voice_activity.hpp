/*
 * Combines voice activity operations with site-addressed component operations, over a record that
 * each facade owns.
 */
#pragma once
// Voice activity facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

// Uses the plain component record where HotwordFacade uses the toggleable one: no site-toggle base
// is inherited here, so nothing needs the toggle part.
class VoiceActivityFacade final : public VoiceActivityClientOps, public MqttAddressedComponentOps<MqttComponentFacade> {
public:
    explicit VoiceActivityFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

class VoiceActivityBackendFacade final : public VoiceActivityBackendOps, public MqttAddressedComponentBackendOps<MqttComponentFacade> {
public:
    explicit VoiceActivityBackendFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

}  // namespace tavrin
