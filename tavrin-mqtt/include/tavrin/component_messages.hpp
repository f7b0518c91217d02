#pragma once
// The records every component shares, and their dispatch from the bus.

#include "tavrin/dispatch.hpp"
#include "tavrin/messages/component.hpp"

namespace tavrin {

inline void dispatch_site_message(const SubscriptionCallback<MessageHandler<SiteMessage>>& callback,
                                  const ReceivedMessage& message) {
    dispatch_json_message<SiteMessage>(callback, message);
}

}  // namespace tavrin
