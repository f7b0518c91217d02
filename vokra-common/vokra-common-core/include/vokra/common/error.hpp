#pragma once
// The one error base of the project: a display text and an optional cause.
// Component errors derive from it and add their own kind; a chain displays
// as "outer -> caused by: inner -> caused by: ...".

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vokra::common {

class Error {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}
    template <class Cause>
    Error(std::string message, Cause cause)
        : message_(std::move(message)),
          cause_(std::make_shared<const Cause>(std::move(cause))) {}
    virtual ~Error() = default;

    Error(const Error&) = default;
    Error(Error&&) noexcept = default;
    Error& operator=(const Error&) = default;
    Error& operator=(Error&&) noexcept = default;

    // This error's own text, without its causes.
    const std::string& message() const noexcept { return message_; }
    // The error that led to this one, or null.
    const Error* cause() const noexcept { return cause_.get(); }

    // Attaches (or replaces) the cause, keeping the cause's dynamic type.
    template <class Cause>
    void set_cause(Cause cause) { cause_ = std::make_shared<const Cause>(std::move(cause)); }
    void set_cause(std::shared_ptr<const Error> cause) { cause_ = std::move(cause); }

    // The whole chain: "message -> caused by: cause -> caused by: ...".
    std::string display() const { return display_links(""); }
    // The same chain with every link ended by `end`: with "\n", one link a
    // line, the last one ended too.
    std::string display_links(std::string_view end) const;

private:
    std::string message_;
    std::shared_ptr<const Error> cause_;
};

inline constexpr std::string_view kCausedBy = " -> caused by: ";

template <class T, class E = Error>
using Result = std::expected<T, E>;

}  // namespace vokra::common
