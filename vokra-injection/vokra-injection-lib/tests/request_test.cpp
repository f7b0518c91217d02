/*
 * Checks the limits of check_request with a table of requests at and just past each limit,
 * comparing the exact error message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vokra/injection/request.hpp"

namespace vokra::injection {
namespace {

// Every value is the same, so a count past the limit shows that duplicates are counted too.
tavrin::InjectionRequestMessage with_operations(std::size_t operations, std::size_t values_each,
                                                const std::string& value = "scullery") {
    tavrin::InjectionRequestMessage r;
    for (std::size_t i = 0; i < operations; ++i)
        r.operations.push_back(
            {tavrin::InjectionKind::Add, {{"room", std::vector<tavrin::EntityValue>(values_each, {value, 1})}}});
    return r;
}

// What one request may ask is bounded before anything is copied: the
// service does its work while every other request waits.
TEST(CheckRequest, BoundsTheOperationsValuesAndTheirLength) {
    const std::string long_value(1001, 'a');
    struct Case {
        const char* name;
        tavrin::InjectionRequestMessage request;
        std::string error;  // empty: accepted
    };
    // The first case meets two limits at once: 100 operations of 10000 / 100 = 100 values each.
    // The others pass one limit while staying within the rest, so the message can come from that
    // check alone; 101 operations hold just 101 values.
    const std::vector<Case> cases = {
        {"at the limits", with_operations(kMaxRequestOperations, kMaxRequestValues / kMaxRequestOperations), ""},
        {"one operation too many", with_operations(kMaxRequestOperations + 1, 1),
         "the injection request has 101 operations, more than 100"},
        {"one value too many", with_operations(1, kMaxRequestValues + 1),
         "the injection request has more than 10000 values"},
        {"a value longer than the speech model takes", with_operations(1, 1, long_value),
         "Value " + std::string(40, 'a') + "... of entity room is longer than 1000 characters"},
        {"a value as long as it takes", with_operations(1, 1, std::string(1000, 'a')), ""},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        auto checked = check_request(c.request);
        if (c.error.empty()) {
            EXPECT_TRUE(checked) << checked.error().display();
        } else {
            // Stops here on an accepted request, because error() may only be read from a failed
            // result.
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().message(), c.error);
        }
    }
}

}  // namespace
}  // namespace vokra::injection
