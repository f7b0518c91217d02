#pragma once
// The bus connection of a program: its MQTT connection options from the
// resolved command line and configuration file.

#include <expected>

#include "tavrin/mqtt_client.hpp"
#include "vokra/common/cli/config.hpp"
#include "vokra/common/error.hpp"

namespace tavrin {

vokra::common::Result<MqttConnectionOptions, vokra::common::cli::ConfigError> build_mqtt_connection_options(
    const vokra::common::cli::CliContext& context);

}  // namespace tavrin
