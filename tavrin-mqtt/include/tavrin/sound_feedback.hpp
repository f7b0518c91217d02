/*
 * Gives sound feedback its site toggles on both sides, each class storing the record that its base
 * works on.
 */
#pragma once
// Sound feedback facades, client side and back-end side.

#include <utility>

#include "tavrin/facade.hpp"

namespace tavrin {

// The site-toggle template is the sole direct base and is instantiated with the sound feedback
// record, so record() has to return that type.
class SoundFeedbackFacade final : public MqttSiteToggleableOps<MqttSoundFeedbackFacade> {
public:
    explicit SoundFeedbackFacade(MqttSoundFeedbackFacade record) : record_(std::move(record)) {}
    const MqttSoundFeedbackFacade& record() const override { return record_; }

private:
    MqttSoundFeedbackFacade record_;
};

class SoundFeedbackBackendFacade final : public MqttSiteToggleableBackendOps<MqttSoundFeedbackFacade> {
public:
    explicit SoundFeedbackBackendFacade(MqttSoundFeedbackFacade record) : record_(std::move(record)) {}
    const MqttSoundFeedbackFacade& record() const override { return record_; }

private:
    MqttSoundFeedbackFacade record_;
};

}  // namespace tavrin
