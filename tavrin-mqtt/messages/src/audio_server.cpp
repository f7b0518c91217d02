// Audio server JSON records.

#include "support.hpp"
#include "tavrin/messages/audio_server.hpp"

namespace tavrin {

json::JsonResult<PlayFinishedMessage> PlayFinishedMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "PlayFinishedMessage", {"id", "siteId"});
    if (!r) return std::unexpected(std::move(r.error()));
    PlayFinishedMessage m;
    VOKRA_TRY_ASSIGN(m.id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(1));
    return m;
}

void PlayFinishedMessage::write_json(json::Writer& w) const {
    w.begin_object().member("id", id).member("siteId", site_id).end_object();
}

json::JsonResult<ReplayRequestMessage> ReplayRequestMessage::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "ReplayRequestMessage", {"requestId", "startAtMs", "siteId"});
    if (!r) return std::unexpected(std::move(r.error()));
    ReplayRequestMessage m;
    VOKRA_TRY_ASSIGN(m.request_id, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(m.start_at_ms, r->required<std::int64_t>(1));
    VOKRA_TRY_ASSIGN(m.site_id, r->required<std::string>(2));
    return m;
}

void ReplayRequestMessage::write_json(json::Writer& w) const {
    w.begin_object().member("requestId", request_id).member("startAtMs", start_at_ms).member("siteId", site_id).end_object();
}

}  // namespace tavrin
