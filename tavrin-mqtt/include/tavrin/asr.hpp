/*
 * Joins the speech recognition operations to the shared toggle and version groups, so that one
 * object serves all three over one stored record.
 */
#pragma once
// Speech recognition facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class AsrFacade final : public AsrClientOps, public MqttToggleableOps<MqttToggleableFacade>,
      public MqttComponentOps<MqttToggleableFacade> {
public:
    explicit AsrFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    // This one override answers the pure virtual `record()` of all three bases, so the record type
    // they name must stay the same.
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

class AsrBackendFacade final : public AsrBackendOps, public MqttToggleableBackendOps<MqttToggleableFacade>,
      public MqttComponentBackendOps<MqttToggleableFacade> {
public:
    explicit AsrBackendFacade(MqttToggleableFacade record) : record_(std::move(record)) {}
    const MqttToggleableFacade& record() const override { return record_; }

private:
    MqttToggleableFacade record_;
};

}  // namespace tavrin
