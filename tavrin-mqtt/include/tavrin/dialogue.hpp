/*
 * Ties the dialogue operations to the toggle and version groups, here the variants whose toggles
 * carry no payload and whose version and error topics carry no id.
 */
#pragma once
// Dialogue facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class DialogueFacade final : public DialogueClientOps, public MqttToggleableOps<MqttToggleableFacade>,
      public MqttComponentOps<MqttToggleableFacade> {
public:
    explicit DialogueFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

class DialogueBackendFacade final : public DialogueBackendOps, public MqttToggleableBackendOps<MqttToggleableFacade>,
      public MqttComponentBackendOps<MqttToggleableFacade> {
public:
    explicit DialogueBackendFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    const MqttToggleableFacade& record() const override { return record_; }

private:
    // Toggles use the topics stored here, so they must match those in the client side's record.
    MqttToggleableFacade record_;
};

}  // namespace tavrin
