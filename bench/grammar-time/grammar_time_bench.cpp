// Resolution of typical time values against a reference moment in a zone
// with daylight saving, and the copies every rule application makes.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "grammar/resolve.hpp"
#include "grammar/time_constraints.hpp"
#include "grammar/time_values.hpp"

namespace {

using namespace grammar;

TimeContext paris_context() {
    auto zone = TimeZone::locate("Europe/Paris");
    if (!zone) std::abort();
    auto reference = Moment::from_local({2024, 10, 26, 21, 17, 42, 0}, *zone);
    return *TimeContext::around(*reference);
}

template <class T>
T must(GrammarResult<T> r) {
    if (!r) std::abort();
    return *r;
}

void resolve(benchmark::State& state, const Dimension& value) {
    const TimeContext context = paris_context();
    for (auto _ : state) {
        benchmark::DoNotOptimize(resolve_value(value.clone(), context));
    }
}

DurationAmount hours(std::int64_t n) {
    DurationAmount d;
    d.period.set(Grain::Hour, n);
    return d;
}

// "at 3 pm"
void BM_ResolveHour(benchmark::State& state) { resolve(state, must(make_hour(3, true))); }
// "next Monday"
void BM_ResolveNextMonday(benchmark::State& state) {
    resolve(state, must(time_nth(must(make_day_of_week(0)), 0, true)));
}
// "on the 31st at 10:30"
void BM_ResolveDayAndTime(benchmark::State& state) {
    resolve(state, time_intersect(must(make_day_of_month(31)), must(make_hour_minute(10, 30, false))));
}
// "Monday in March"
void BM_ResolveMondayOfMarch(benchmark::State& state) {
    resolve(state, time_intersect(must(make_day_of_week(0)), must(make_month(3))));
}
// "in 3 hours"
void BM_ResolveInDuration(benchmark::State& state) { resolve(state, must(in_duration(hours(3)))); }
// "Easter"
void BM_ResolveEaster(benchmark::State& state) { resolve(state, easter()); }
// "the last Sunday of March 2030"
void BM_ResolveLastSundayOfMarch(benchmark::State& state) {
    resolve(state, time_intersect(last_of(must(make_day_of_week(6)), must(make_month(3))),
                                  make_year(2030)));
}
// A count at the limit: "in 10000 days" as the 10000th day from today.
void BM_ResolveCountAtTheLimit(benchmark::State& state) {
    resolve(state, must(cycle_nth(Grain::Day, kMaxTimeCount)));
}

void BM_CopyTimeValue(benchmark::State& state) {
    const Dimension value = must(make_hour_minute(10, 30, false));
    for (auto _ : state) benchmark::DoNotOptimize(value.clone());
}

void BM_CopyDuration(benchmark::State& state) {
    const Dimension value = hours(3);
    for (auto _ : state) benchmark::DoNotOptimize(value.clone());
}

}  // namespace

BENCHMARK(BM_ResolveHour);
BENCHMARK(BM_ResolveNextMonday);
BENCHMARK(BM_ResolveDayAndTime);
BENCHMARK(BM_ResolveMondayOfMarch);
BENCHMARK(BM_ResolveInDuration);
BENCHMARK(BM_ResolveEaster);
BENCHMARK(BM_ResolveLastSundayOfMarch);
BENCHMARK(BM_ResolveCountAtTheLimit);
BENCHMARK(BM_CopyTimeValue);
BENCHMARK(BM_CopyDuration);
