// User names and passwords against a broker with a password file, and TLS
// with a CA and broker certificate made by openssl at test time for a host
// name other than the address connected to.

#include <gtest/gtest.h>

#include "bus_support.hpp"
#include "vokra/common/log.hpp"

namespace tavrin {
namespace {

using namespace bus_test;

namespace fs = std::filesystem;
using tavrin::MqttTlsOptions;

// A round trip through the broker on the handler's own client.
void expect_round_trip(ProtocolHandler& handler) {
    // A failed ASSERT_ in this void helper returns from the helper only, so the calling test is
    // marked failed but runs on past the call.
    auto backend = handler.tts_backend();
    auto client_side = handler.tts();
    Collector<VersionMessage> versions;
    ASSERT_TRUE(client_side->subscribe_version(versions.handler()).has_value());
    // The version is published only once, so the broker must already hold the subscription.
    // Without this wait the publish could overtake it and the collector would stay empty.
    settle(client_of(handler));
    ASSERT_TRUE(backend->publish_version({vokra::common::Version{3, 1, 4}}).has_value());
    // Values are added from the network thread. Waiting for one first keeps values()[0] below from
    // indexing an empty vector.
    ASSERT_TRUE(versions.wait_for(1));
    EXPECT_EQ(versions.values()[0].version.to_string(), "3.1.4");
}

TEST(Auth, PasswordFileUsersConnectOthersAreRefused) {
    vokra::testing::Broker broker({.users = {{"vokra", "s3cret-pw"}}});
    // The capture starts before the first connection and at the trace level, so the loop at the
    // end searches the lines of all three connection attempts.
    vokra::common::log::Capture capture("trace");
    auto options = options_for(broker.address());
    options.username = "vokra";
    options.password = "s3cret-pw";
    auto handler = connect(options);
    expect_round_trip(*handler);

    // The user name stays a known one, so the refusal here comes from the password alone.
    options.password = "wrong-pw";
    auto refused = new_mqtt_protocol_handler(options);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().display().find("not authorised"), std::string::npos) << refused.error().display();

    // With both fields reset the client offers no credentials. Only the refusal is checked here,
    // not its wording.
    options.username.reset();
    options.password.reset();
    EXPECT_FALSE(new_mqtt_protocol_handler(options).has_value());
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find("s3cret-pw"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-pw"), std::string::npos) << line;
    }
}

// GoogleTest builds a new fixture object for each test, so every test here has its own broker and
// its own certificate files.
class Tls : public ::testing::Test {
protected:
    // The address to connect to comes from the broker, while the name checked against the
    // certificate comes from the tls argument. That split lets the tests vary the name without
    // moving the broker.
    MqttConnectionOptions tls_options(MqttTlsOptions tls) {
        auto options = options_for(broker.tls_address());
        options.tls = std::move(tls);
        return options;
    }
    // The initialiser is positional: the name to check comes first, CA files are the third entry
    // and CA directories the fourth. Reordering the struct's fields would silently change what
    // these lists mean.
    MqttTlsOptions trusting_our_ca() {
        return MqttTlsOptions{"broker.vokra.test", true, {broker.tls_files().ca_cert.string()}, {}, std::nullopt};
    }

    vokra::testing::Broker broker{{.tls = true}};
};

TEST_F(Tls, ConnectsWhenTheCertificateMatchesTheTlsHostName) {
    auto handler = connect(tls_options(trusting_our_ca()));
    expect_round_trip(*handler);
}

// The list of CA files is left empty, so trust in the broker's certificate has to come from the
// directory. The unrelated other.pem beside ours.pem shows that an extra CA does not spoil the
// result.
TEST_F(Tls, TrustsThePemFilesOfACaDirectoryBesideTheRootStore) {
    const fs::path dir = broker.dir() / "cas";
    fs::create_directory(dir);
    fs::copy_file(broker.tls_files().other_ca_cert, dir / "other.pem");
    fs::copy_file(broker.tls_files().ca_cert, dir / "ours.pem");
    auto handler = connect(tls_options({"broker.vokra.test", false, {}, {dir.string()}, std::nullopt}));
    expect_round_trip(*handler);
}

TEST_F(Tls, AnAddressIsCheckedAgainstTheCertificatesIpEntry) {
    auto handler = connect(tls_options({"127.0.0.1", true, {broker.tls_files().ca_cert.string()}, {}, std::nullopt}));
    expect_round_trip(*handler);
}

TEST_F(Tls, VerificationFailuresEndTheStartWithAClearError) {
    struct Case {
        std::string what;
        MqttTlsOptions tls;
        std::string error;
    };
    const std::string other_ca = broker.tls_files().other_ca_cert.string();
    const std::vector<Case> cases = {
        {"wrong host name", {"other.vokra.test", true, {broker.tls_files().ca_cert.string()}, {}, std::nullopt},
         "TLS certificate verification failed: hostname mismatch"},
        {"another address than the certificate's", {"127.0.0.2", true, {broker.tls_files().ca_cert.string()}, {}, std::nullopt},
         "TLS certificate verification failed: IP address mismatch"},
        {"CA missing", {"broker.vokra.test", true, {}, {}, std::nullopt}, "TLS certificate verification failed"},
        {"another CA only", {"broker.vokra.test", false, {other_ca}, {}, std::nullopt},
         "TLS certificate verification failed"},
        {"CA file that does not exist", {"broker.vokra.test", true, {"/nonexistent/ca.pem"}, {}, std::nullopt},
         "could not load CA file"},
    };
    // The ASSERT_ checks in this loop end the whole test at the first bad case, and the trace
    // names that case in the output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto handler = new_mqtt_protocol_handler(tls_options(c.tls));
        ASSERT_FALSE(handler.has_value());
        const std::string text = handler.error().display();
        EXPECT_TRUE(text.starts_with("Could not start MQTT client on " + broker.tls_address())) << text;
        EXPECT_NE(text.find(c.error), std::string::npos) << text;
        // The outer error only says that the start failed, and its kind sits in the cause. The
        // cast gives null for a missing cause or one of another type, so the pointer is checked
        // before it is used.
        const auto* cause = dynamic_cast<const MqttError*>(handler.error().cause());
        ASSERT_NE(cause, nullptr);
        EXPECT_EQ(cause->kind(), MqttErrorKind::Tls) << text;
    }
}

// This test makes its own broker because the fixture's broker does not ask for a client
// certificate. The same options go through three stages: no certificate, a matching pair, and a
// certificate with a foreign key.
TEST(TlsClientCertificate, RequiredByTheBroker) {
    vokra::testing::Broker broker({.tls = true, .require_client_certificate = true});
    const auto& files = broker.tls_files();
    auto options = options_for(broker.tls_address());
    options.tls = MqttTlsOptions{"broker.vokra.test", true, {files.ca_cert.string()}, {}, std::nullopt};
    EXPECT_FALSE(new_mqtt_protocol_handler(options).has_value());

    options.tls->client_auth = {files.client_cert.string(), files.client_key.string()};
    auto handler = connect(options);
    expect_round_trip(*handler);

    // The server key is a real key file but does not belong to the client certificate, so the pair
    // is refused and reported as a key that could not be loaded.
    options.tls->client_auth = {files.client_cert.string(), files.server_key.string()};
    auto mismatched = new_mqtt_protocol_handler(options);
    ASSERT_FALSE(mismatched.has_value());
    EXPECT_NE(mismatched.error().display().find("could not load client key"), std::string::npos) << mismatched.error().display();
}

}  // namespace
}  // namespace tavrin
