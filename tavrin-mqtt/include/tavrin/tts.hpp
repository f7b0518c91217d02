/*
 * Joins the speech operations of each side with the component operations, both working on the one
 * record the facade stores.
 */
#pragma once
// Text to speech facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class TtsFacade final : public TtsClientOps, public MqttComponentOps<MqttComponentFacade> {
public:
    explicit TtsFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

class TtsBackendFacade final : public TtsBackendOps, public MqttComponentBackendOps<MqttComponentFacade> {
public:
    explicit TtsBackendFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    // Returns the stored record itself, not a copy; the reference is good only as long as the
    // facade lives.
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

}  // namespace tavrin
