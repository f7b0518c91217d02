// Connection options from the resolved shared settings.

#include <gtest/gtest.h>

#include "tavrin/mqtt_settings.hpp"

namespace tavrin {
namespace {

namespace json = vokra::common::json;
using vokra::common::cli::CliContext;

// Files the settings under the "vokra-common" section, so each test writes only the keys it is
// about.
CliContext context_with(json::Value common) {
    CliContext ctx;
    ctx.program_name = "vokra-asr";
    ctx.configuration.set("vokra-common", std::move(common));
    return ctx;
}

TEST(ConnectionOptions, FilledFromTheSettingsWithFixedValues) {
    json::Value common = json::Value::object();
    common.set("bus", "mqtt");
    common.set("mqtt", "h1:1883");
    common.set("mqtt_username", "user");
    common.set("mqtt_password", "pw");
    common.set("mqtt_tls_hostname", "broker.test");
    // Two entries show that the whole list arrives, and in the order given.
    common.set("mqtt_tls_cafile", json::Value(json::Array{json::Value("a.pem"), json::Value("b.pem")}));
    auto options = build_mqtt_connection_options(context_with(std::move(common)));
    ASSERT_TRUE(options.has_value()) << options.error().display();
    EXPECT_EQ(options->broker_address, "h1:1883");
    EXPECT_EQ(options->username, "user");
    EXPECT_EQ(options->password, "pw");
    ASSERT_TRUE(options->tls.has_value());
    EXPECT_EQ(options->tls->hostname, "broker.test");
    EXPECT_EQ(options->tls->cafile, (std::vector<std::string>{"a.pem", "b.pem"}));
    // Neither the context nor build_mqtt_connection_options sets these three, so the checks pin
    // the defaults of MqttConnectionOptions.
    EXPECT_EQ(options->keep_alive, std::chrono::seconds(10));
    EXPECT_FALSE(options->clean_session);
    EXPECT_EQ(options->max_packet_size, 102400u);
    // The prefix is not "vokra-asr" from the context, because mqtt_client_id() is called without
    // it. Only the part up to the bar is compared.
    EXPECT_TRUE(options->client_id.starts_with("tavrin-mqtt-settings-tests|")) << options->client_id;
    // Empty: on giving up the client itself ends the program, saying whether it
    // could not connect or could not reconnect.
    EXPECT_FALSE(static_cast<bool>(options->reconnect_failure));
}

TEST(ConnectionOptions, AnotherBusEndsTheStartUp) {
    json::Value common = json::Value::object();
    common.set("bus", "redis");
    // The same address is accepted in the test above, so the bus name alone causes the refusal
    // here.
    common.set("mqtt", "h1:1883");
    auto options = build_mqtt_connection_options(context_with(std::move(common)));
    // Has to be an ASSERT: calling error() on a result that holds a value is undefined behaviour.
    ASSERT_FALSE(options.has_value());
    EXPECT_EQ(options.error().message(), "Unsupported bus type: redis");
}

}  // namespace
}  // namespace tavrin
