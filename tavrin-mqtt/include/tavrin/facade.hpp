/*
 * Turns facade calls into bus traffic. Each operation fetches the record of its facade through
 * `record()`, takes the client and a topic from it, and returns the result of the dispatch layer's
 * publish or subscribe helper unchanged. Version and error topics are built from the component on
 * each call, while toggle topics are stored ready-made. Client and back-end groups mirror each
 * other, so a change of topic or payload kind has to be made on both sides together. The groups
 * hold no data of their own; the concrete facade owns the record.
 */
#pragma once
// The facade records (the data behind every facade object), the eight
// interfaces of the operations that recur across components (version and
// error, toggling), and their implementation over the records.
//
// Handlers run on the MQTT client's network thread, one call at a time: a
// handler returns promptly, never publishes nor subscribes, and passes what
// it needs on through a channel.

#include <optional>
#include <string>

#include "tavrin/component_messages.hpp"
#include "tavrin/dispatch.hpp"
#include "tavrin/mqtt_client.hpp"
#include "tavrin/topic.hpp"

namespace tavrin {

// Components without toggles: voice activity, text to speech, language
// understanding, injection.
struct MqttComponentFacade {
    MqttClientHandle client;
    // Joined with a command and an optional id to form the version and error topics.
    ProtocolComponent component;
};

// Toggleable components: hotword, speech recognition, audio server, dialogue.
struct MqttToggleableFacade {
    // Has the same type as its neighbour `toggle_off`, so an initializer that swaps the two still
    // compiles and reverses the switch.
    ProtocolTopic toggle_on;
    ProtocolTopic toggle_off;
    MqttClientHandle client;
    // The toggle groups ignore this and use the stored topics, so whoever fills the record must
    // keep topics and component in step.
    ProtocolComponent component;
};

// Sound feedback, which has no component of its own.
struct MqttSoundFeedbackFacade {
    // With no `component` member, this record can serve the toggle groups but not the version and
    // error groups, which read that member.
    ProtocolTopic toggle_on;
    ProtocolTopic toggle_off;
    MqttClientHandle client;
};

// ---- the eight interfaces -------------------------------------------------

class ComponentFacade {
public:
    virtual ~ComponentFacade() = default;
    // Success says nothing about a back end answering. Subscribe to the version first, or the
    // answer may pass unheard.
    virtual MqttResult publish_version_request() = 0;
    virtual MqttResult subscribe_version(MessageHandler<VersionMessage> handler) = 0;
    virtual MqttResult subscribe_error(MessageHandler<ErrorMessage> handler) = 0;
};

// The id is the site or hotword id that the component's topics carry.
class AddressedComponentFacade {
public:
    virtual ~AddressedComponentFacade() = default;
    virtual MqttResult publish_version_request(std::string id) = 0;
    virtual MqttResult subscribe_version(std::string id, MessageHandler<VersionMessage> handler) = 0;
    virtual MqttResult subscribe_error(std::string id, MessageHandler<ErrorMessage> handler) = 0;
};

// The answering side. As a handler must not publish, the reply to a version request is sent from
// outside it, through `publish_version`.
class ComponentBackendFacade {
public:
    virtual ~ComponentBackendFacade() = default;
    virtual MqttResult subscribe_version_request(EmptyHandler handler) = 0;
    virtual MqttResult publish_version(VersionMessage message) = 0;
    virtual MqttResult publish_error(ErrorMessage message) = 0;
};

// The request handler takes no arguments and so is not told the id; a caller that serves several
// ids should subscribe a separate handler for each, holding its own id for the reply.
class AddressedComponentBackendFacade {
public:
    virtual ~AddressedComponentBackendFacade() = default;
    virtual MqttResult subscribe_version_request(std::string id, EmptyHandler handler) = 0;
    virtual MqttResult publish_version(std::string id, VersionMessage message) = 0;
    virtual MqttResult publish_error(std::string id, ErrorMessage message) = 0;
};

// The site to switch travels in the message, never in the path.
class SiteToggleableFacade {
public:
    virtual ~SiteToggleableFacade() = default;
    virtual MqttResult publish_toggle_on(SiteMessage message) = 0;
    virtual MqttResult publish_toggle_off(SiteMessage message) = 0;
};

// The calls take no argument and send no payload, so a receiver cannot learn from the message
// which site was meant.
class ToggleableFacade {
public:
    virtual ~ToggleableFacade() = default;
    virtual MqttResult publish_toggle_on() = 0;
    virtual MqttResult publish_toggle_off() = 0;
};

// Receives the toggles of every site; the handler checks the site.
class SiteToggleableBackendFacade {
public:
    virtual ~SiteToggleableBackendFacade() = default;
    virtual MqttResult subscribe_toggle_on(MessageHandler<SiteMessage> handler) = 0;
    virtual MqttResult subscribe_toggle_off(MessageHandler<SiteMessage> handler) = 0;
};

// The handlers run whatever the payload holds, so the topic alone tells on from off.
class ToggleableBackendFacade {
public:
    virtual ~ToggleableBackendFacade() = default;
    virtual MqttResult subscribe_toggle_on(EmptyHandler handler) = 0;
    virtual MqttResult subscribe_toggle_off(EmptyHandler handler) = 0;
};

// ---- implementations over a record ----------------------------------------
// A facade class derives from the groups it offers and gives them its
// record through `record()`.

template <class Record>
class MqttComponentOps : public ComponentFacade {
public:
    // `std::nullopt` leaves the topic without an id; the back end must listen through the group
    // without ids to hear it.
    MqttResult publish_version_request() override {
        const Record& r = record();
        return publish_empty(r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::VersionRequest});
    }
    // A payload that is not UTF-8 or does not read as the record is logged and dropped, so the
    // handler sees decoded records only.
    MqttResult subscribe_version(MessageHandler<VersionMessage> handler) override {
        const Record& r = record();
        return subscribe_json<VersionMessage>(
            r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::Version}, std::move(handler));
    }
    // The handler is moved into the callback given to the client, which refers neither to this
    // facade nor to its record.
    MqttResult subscribe_error(MessageHandler<ErrorMessage> handler) override {
        const Record& r = record();
        return subscribe_json<ErrorMessage>(
            r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::Error}, std::move(handler));
    }

protected:
    // Implemented by the concrete facade, so the operations may run only once that object is fully
    // constructed.
    virtual const Record& record() const = 0;
};

// The id becomes part of each topic: a version published under "bedroom" does not reach a
// subscriber that asked for "kitchen".
template <class Record>
class MqttAddressedComponentOps : public AddressedComponentFacade {
public:
    MqttResult publish_version_request(std::string id) override {
        const Record& r = record();
        return publish_empty(r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::VersionRequest});
    }
    // The topic is a temporary that lasts until the helper returns, which is enough because its
    // path is rendered before the subscription is queued.
    MqttResult subscribe_version(std::string id, MessageHandler<VersionMessage> handler) override {
        const Record& r = record();
        return subscribe_json<VersionMessage>(
            r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::Version}, std::move(handler));
    }
    MqttResult subscribe_error(std::string id, MessageHandler<ErrorMessage> handler) override {
        const Record& r = record();
        return subscribe_json<ErrorMessage>(
            r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::Error}, std::move(handler));
    }

protected:
    virtual const Record& record() const = 0;
};

template <class Record>
class MqttComponentBackendOps : public ComponentBackendFacade {
public:
    MqttResult subscribe_version_request(EmptyHandler handler) override {
        const Record& r = record();
        return subscribe_empty(r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::VersionRequest},
                               std::move(handler));
    }
    // Uses the default delivery: a version published while the broker connection is lost is
    // dropped, and the requester has to ask again.
    MqttResult publish_version(VersionMessage message) override {
        const Record& r = record();
        return publish_json(r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::Version},
                            std::move(message));
    }
    // Unlike a version, an error is kept while the connection is lost and sent once it is back,
    // since a requester may be waiting for it.
    MqttResult publish_error(ErrorMessage message) override {
        const Record& r = record();
        return publish_json(r.client, ComponentTopic{std::nullopt, r.component, ComponentCommand::Error},
                            std::move(message), Delivery::KeepWhileDisconnected);
    }

protected:
    virtual const Record& record() const = 0;
};

template <class Record>
class MqttAddressedComponentBackendOps : public AddressedComponentBackendFacade {
public:
    MqttResult subscribe_version_request(std::string id, EmptyHandler handler) override {
        const Record& r = record();
        return subscribe_empty(r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::VersionRequest},
                               std::move(handler));
    }
    MqttResult publish_version(std::string id, VersionMessage message) override {
        const Record& r = record();
        return publish_json(r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::Version},
                            std::move(message));
    }
    // The delivery has to be named here, because `publish_json` drops messages during a lost
    // connection by default.
    MqttResult publish_error(std::string id, ErrorMessage message) override {
        const Record& r = record();
        return publish_json(r.client, ComponentTopic{std::move(id), r.component, ComponentCommand::Error},
                            std::move(message), Delivery::KeepWhileDisconnected);
    }

protected:
    virtual const Record& record() const = 0;
};

template <class Record>
class MqttSiteToggleableOps : public SiteToggleableFacade {
public:
    // All sites share the stored topic and differ only in the JSON: switching on "kitchen" and
    // then "bedroom" sends two messages to one topic.
    MqttResult publish_toggle_on(SiteMessage message) override {
        return publish_json(record().client, record().toggle_on, std::move(message));
    }
    MqttResult publish_toggle_off(SiteMessage message) override {
        return publish_json(record().client, record().toggle_off, std::move(message));
    }

protected:
    virtual const Record& record() const = 0;
};

// Pairs with `MqttToggleableBackendOps`. The site variant would try to read a record from the
// empty payload, fail and drop the toggle.
template <class Record>
class MqttToggleableOps : public ToggleableFacade {
public:
    MqttResult publish_toggle_on() override { return publish_empty(record().client, record().toggle_on); }
    MqttResult publish_toggle_off() override { return publish_empty(record().client, record().toggle_off); }

protected:
    virtual const Record& record() const = 0;
};

template <class Record>
class MqttSiteToggleableBackendOps : public SiteToggleableBackendFacade {
public:
    // A toggle that does not decode never reaches the handler, so it causes no switch.
    MqttResult subscribe_toggle_on(MessageHandler<SiteMessage> handler) override {
        return subscribe_json<SiteMessage>(record().client, record().toggle_on, std::move(handler));
    }
    MqttResult subscribe_toggle_off(MessageHandler<SiteMessage> handler) override {
        return subscribe_json<SiteMessage>(record().client, record().toggle_off, std::move(handler));
    }

protected:
    // One operation calls this twice, for the client and for the topic, so both calls must return
    // the same record.
    virtual const Record& record() const = 0;
};

template <class Record>
class MqttToggleableBackendOps : public ToggleableBackendFacade {
public:
    MqttResult subscribe_toggle_on(EmptyHandler handler) override {
        return subscribe_empty(record().client, record().toggle_on, std::move(handler));
    }
    // On and off are separate subscriptions with separate results; check both, or the component
    // may hear only one direction.
    MqttResult subscribe_toggle_off(EmptyHandler handler) override {
        return subscribe_empty(record().client, record().toggle_off, std::move(handler));
    }

protected:
    virtual const Record& record() const = 0;
};

}  // namespace tavrin
