/*
 * Each class keeps an MQTT record by value and exposes it through a record() override for the
 * inherited injection and component operations.
 */
#pragma once
// Injection facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"
#include "tavrin/facade_ops.hpp"

namespace tavrin {

class InjectionFacade final : public InjectionClientOps, public MqttComponentOps<MqttComponentFacade> {
public:
    // Explicit, so a record never turns into a facade by implicit conversion; the by-value
    // parameter is moved, which avoids a second copy.
    explicit InjectionFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

class InjectionBackendFacade final : public InjectionBackendOps, public MqttComponentBackendOps<MqttComponentFacade> {
public:
    explicit InjectionBackendFacade(MqttComponentFacade record) : record_(std::move(record)) {}
    const MqttComponentFacade& record() const override { return record_; }

private:
    MqttComponentFacade record_;
};

}  // namespace tavrin
