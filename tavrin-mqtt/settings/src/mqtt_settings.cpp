/*
 * Moves the resolved shared settings field by field into the client's connection options and
 * returns a resolution error to the caller unchanged.
 */
#include "tavrin/mqtt_settings.hpp"

#include <utility>

namespace tavrin {

vokra::common::Result<MqttConnectionOptions, vokra::common::cli::ConfigError> build_mqtt_connection_options(
    const vokra::common::cli::CliContext& context) {
    auto settings = vokra::common::cli::resolve_mqtt_settings(context);
    if (!settings) return std::unexpected(std::move(settings.error()));
    MqttConnectionOptions options;
    options.broker_address = std::move(settings->broker);
    options.client_id = mqtt_client_id();
    options.username = std::move(settings->username);
    options.password = std::move(settings->password);
    if (settings->tls) {
        auto& tls = *settings->tls;
        // The initialiser is positional, so its order must follow the fields of MqttTlsOptions;
        // swapping cafile and capath could go unnoticed.
        options.tls = MqttTlsOptions{std::move(tls.hostname), tls.disable_root_store, std::move(tls.cafile),
                                     std::move(tls.capath), std::move(tls.client_auth)};
    }
    return options;
}

}  // namespace tavrin
