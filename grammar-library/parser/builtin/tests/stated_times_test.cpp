// Times whose check no corpus row can hold: one sentence read at two moments
// ("this week-end" when the week-end has just ended and a minute before),
// and sentences asked for a set of kinds, where what the languages share is
// the set read together (an unread range of hours with its counts, an offset
// counted by durations in a list with the durations).

#include <gtest/gtest.h>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace {

// A Wednesday morning, in each language's own zone.
constexpr std::string_view kWednesday = "2026-12-16 09:30:00";

struct LanguageReading {
    Language language;
    const char* zone;
    const char* sentence;
    // Everything reported for dates and times, "span = value".
    std::vector<std::string> reported;
};

std::string between(const char* span, const char* from, const char* to, bool latent = false) {
    return std::string(span) + " = Between(" + from + ", " + to + ", Exact, latent: " + (latent ? "true" : "false") + ")";
}

// "This week-end" said on Monday at 00:00 is the coming one: the one that
// ends then has gone by. A minute before, it is the one under way.
TEST(StatedDates, ThisWeekEndAtItsEnd) {
    struct Case {
        Language language;
        const char* zone;
        const char* sentence;
        const char* offset;
    };
    const Case cases[] = {
        {Language::EN, "America/New_York", "this weekend", "-05:00"},
        {Language::FR, "Europe/Paris", "ce week-end", "+01:00"},
        {Language::DE, "Europe/Berlin", "dieses Wochenende", "+01:00"},
        {Language::ES, "Europe/Madrid", "este fin de semana", "+01:00"},
        {Language::IT, "Europe/Rome", "questo fine settimana", "+01:00"},
    };
    const auto span = [](const Case& c, const char* from, const char* to) {
        return std::string(c.sentence) + " = Between(" + from + " 18:00:00 " + c.offset + ", " + to +
               " 00:00:00 " + c.offset + ", Exact, latent: false)";
    };
    for (const Case& c : cases) {
        EXPECT_EQ(testing::extracted(c.language, c.sentence, OutputKind::Time, "2026-12-21 00:00:00", c.zone),
                  std::vector<std::string>{span(c, "2026-12-25", "2026-12-28")})
            << c.sentence;
        EXPECT_EQ(testing::extracted(c.language, c.sentence, OutputKind::Time, "2026-12-20 23:59:00", c.zone),
                  std::vector<std::string>{span(c, "2026-12-18", "2026-12-21")})
            << c.sentence;
    }
}

// A clock time in digits before the word that joins a range and the digits
// of its other end ("8:15 a 10 horas"), that the rules did not read as a
// range, is no moment said, and neither is the other end: a clock time or a
// count of hours. The range read whole, or the clock time alone, stands.
TEST(AnchoredTimes, NeitherEndOfAnUnreadRangeIsReported) {
    struct Case {
        Language language;
        const char* zone;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {Language::FR, "Europe/Paris", "je pars 9:30 au 11 heures",
         {"9:30 au 11 heures = Between(2026-12-16 09:30:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "je sors 6 au huit dans la soirée", {"6 = Integer(6)"}},
        {Language::ES, "Europe/Madrid", "saldré 8:15 a 10 horas", {}},
        {Language::IT, "Europe/Rome", "sono fuori 7:30 fino alle 9 ore", {}},
        {Language::PT_BR, "America/Sao_Paulo", "fico fora 7:30 até 9 horas", {}},
        {Language::FR, "Europe/Paris", "de 9:30 à 11 heures",
         {between("de 9:30 à 11 heures", "2026-12-16 09:30:00 +01:00", "2026-12-16 11:00:00 +01:00")}},
        {Language::ES, "Europe/Madrid", "de 8:15 a 10:00",
         {between("de 8:15 a 10:00", "2026-12-16 08:15:00 +01:00", "2026-12-16 10:00:00 +01:00")}},
        {Language::FR, "Europe/Paris", "rappelle-moi à 9:30",
         {"à 9:30 = Time(2026-12-16 09:30:00 +01:00, Minute, Exact, latent: false)"}},
        {Language::FR, "Europe/Paris", "attends 3 minutes", {"3 minutes = Duration(Period { Minute: 3 }, Exact)"}},
    };
    for (const Case& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kAllOutputKinds, kWednesday, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

// An offset counted by two durations joined by a comma ("2 years, 3 months
// ago") is counted by their sum: where the rules read one of them with the
// anchor, neither the offset nor the other duration is reported. One
// duration, or a comma before a weekday it falls on, leaves the offset as
// it is; a weekday it does not fall on says another day, and neither is
// what was meant.
TEST(AnchoredTimes, AnOffsetCountedByDurationsInAListIsReadWholeOrNotAtAll) {
    const LanguageReading cases[] = {
        {Language::EN, "America/New_York", "I sold the car 2 years, 3 months ago", {}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago",
         {"3 months ago = Time(2026-09-16 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago, on a monday", {}},
        {Language::EN, "America/New_York", "I sold the car 3 months ago, on a wednesday",
         {"3 months ago, on a wednesday = Time(2026-09-16 00:00:00 -04:00, Day, Exact, latent: false)"}},
        {Language::IT, "Europe/Rome", "ho venduto la macchina 2 anni, 3 mesi fa", {}},
        {Language::IT, "Europe/Rome", "ho venduto la macchina 3 mesi fa",
         {"3 mesi fa = Time(2026-09-16 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {Language::PT_BR, "America/Sao_Paulo", "vendi o carro 2 anos, 3 meses atrás", {}},
        {Language::ES, "Europe/Madrid", "vendí el coche hace 2 años, 3 meses", {}},
        {Language::FR, "Europe/Paris", "j'ai vendu la voiture il y a 2 ans, 3 mois", {}},
        {Language::DE, "Europe/Berlin", "ich habe das Auto vor 2 Jahren, 3 Monaten verkauft", {}},
        {Language::DE, "Europe/Berlin", "vor 3 Monaten, am Montag", {}},
        {Language::DE, "Europe/Berlin", "vor 3 Monaten, am Mittwoch",
         {"vor 3 Monaten, am Mittwoch = Time(2026-09-16 00:00:00 +02:00, Day, Exact, latent: false)"}},
        // A duration said with a word after a time is no part of an offset.
        {Language::FR, "Europe/Paris", "une salle le mardi 29 décembre à 9h, pour 3h",
         {"le mardi 29 décembre à 9h = Time(2026-12-29 09:00:00 +01:00, Hour, Exact, latent: false)",
          "pour 3h = Duration(Period { Hour: 3 }, Exact)"}},
        {Language::JA, "Asia/Tokyo", "2年、3か月前に車を売った", {}},
    };
    // Asked for times and durations both, as an assistant asks: the
    // durations are the neighbours that must go with the offset.
    const OutputKind kinds[] = {OutputKind::Time, OutputKind::Duration};
    for (const LanguageReading& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, kinds, kWednesday, c.zone);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

}  // namespace
}  // namespace grammar
