#pragma once
// Moments written as wall-clock texts in a named zone, for tables of cases.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "grammar/walker.hpp"

#include "grammar/moment.hpp"

namespace grammar::testing {

inline TimeZone zone(const char* name) {
    if (std::string(name) == "UTC") return TimeZone::utc();
    auto z = TimeZone::locate(name);
    if (!z) {
        ADD_FAILURE() << z.error().display();
        return TimeZone::utc();
    }
    return *z;
}

// "2024-03-31 02:30:00" (seconds optional) on the zone's wall clock.
inline Moment at(TimeZone z, const char* text) {
    LocalDateTime l;
    long long year = 0;
    int n = std::sscanf(text, "%lld-%d-%d %d:%d:%d", &year, &l.month, &l.day, &l.hour, &l.minute,
                        &l.second);
    l.year = year;
    if (n < 3) ADD_FAILURE() << "bad moment text " << text;
    auto m = Moment::from_local(l, z);
    if (!m) {
        ADD_FAILURE() << "no moment for " << text;
        return *Moment::from_instant(0, 0, z);
    }
    return *m;
}

inline Interval interval(Moment start, Grain grain) { return Interval{start, grain, std::nullopt}; }

inline TimeContext context_at(Moment reference) {
    auto c = TimeContext::around(reference);
    if (!c) ADD_FAILURE() << "no context around " << reference.text();
    return *c;
}

}  // namespace grammar::testing

namespace grammar::testing {

// "2024-03-31 03:00:00 +02:00 Hour" or, with an end, "... -> <end text> Hour".
inline std::string show(const Interval& i) {
    std::string out = i.start.text();
    if (i.end) out += " -> " + i.end->text();
    out += " ";
    out += grain_name(i.grain);
    return out;
}

// The first `count` intervals of a walker (fewer when it ends).
inline std::vector<std::string> first(Walker w, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        auto item = w.next();
        if (!item) break;
        out.push_back(show(*item));
    }
    return out;
}

}  // namespace grammar::testing
