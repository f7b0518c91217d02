/*
 * Binds the language understanding operations of each side to a stored component record, which
 * they reach through the record() override.
 */
#pragma once
// Language understanding facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class NluFacade final : public NluClientOps, public MqttComponentOps<MqttComponentFacade> {
public:
    explicit NluFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    // Held for the facade's whole life; destroying the facade releases the record and with it its
    // share of the client.
    MqttComponentFacade record_;
};

class NluBackendFacade final : public NluBackendOps, public MqttComponentBackendOps<MqttComponentFacade> {
public:
    explicit NluBackendFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

}  // namespace tavrin
