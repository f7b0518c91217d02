#!/usr/bin/env bash
# Resident memory of the three programs under a bounded flood from the bus.
# Run by hand; never part of the tests.
#
#   bench/bus-flood/flood.sh [build dir] [rounds] [messages per kind and round]
#
# A private mosquitto on 127.0.0.1 (a free port), vokra-audio-server (site
# kitchen, silent microphone), vokra-asr (tone-model assistant) and
# vokra-injection. Each round publishes, per kind, the given number of
# malformed messages on the topics the programs read (start and stop
# listening, audio frames, replay requests and responses, play requests,
# injection requests), then start floods: starts for kitchen with one start
# signal, and starts cycling over 50 sites. After each round the resident
# memory (VmRSS) of each program is printed; the first round is the warm-up
# the others are compared to.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/rel}
rounds=${2:-10}
per_kind=${3:-1000}

. bench/support/processes.sh

start_broker 'max_queued_messages 100000'

"$build/vokra-demo/vokra-demo-assets" "$work/demo" >/dev/null
mkdir -p "$work/user" "$work/g2p"

"$build/vokra-audio-server/vokra-audio-server/vokra-audio-server" --mqtt "127.0.0.1:$port" --no-mike \
  --hijack "127.0.0.1:$(free_port)" -b kitchen@mqtt 2> "$work/audio-server.log" &
audio=$!; pids+=($audio)
"$build/vokra-asr/vokra-asr/vokra-asr" --mqtt "127.0.0.1:$port" --assistant "$work/demo/assistant" \
  --user-dir "$work/user" --audio +@mqtt --thread_number 2 2> "$work/asr.log" &
asr=$!; pids+=($asr)
"$build/vokra-injection/vokra-injection/vokra-injection" --mqtt "127.0.0.1:$port" \
  --assistant "$work/demo/assistant" --user-dir "$work/user" --g2p-models "$work/g2p" 2> "$work/injection.log" &
injection=$!; pids+=($injection)
for _ in $(seq 100); do grep -q "Preparing decoder" "$work/asr.log" 2>/dev/null && break; sleep 0.1; done
sleep 2

flood() {  # topic, then the message of each line
  local topic=$1 message=$2
  # A publisher that hangs after its input ends does not stall the run.
  { yes "$message" || true; } | head -n "$per_kind" | timeout 60 mosquitto_pub "${mqtt[@]}" -q 0 -l -t "$topic" || true
}

round() {
  flood tavrin/asr/startListening 'not json {'
  flood tavrin/asr/stopListening '{"siteId": 5}'
  flood tavrin/audioServer/kitchen/audioFrame 'RIFF not a wav frame at all'
  flood tavrin/audioServer/kitchen/replayRequest '{"requestId": [], "startAtMs": "x"}'
  flood tavrin/audioServer/kitchen/replayResponse 'RIFF.... broken replay'
  flood tavrin/audioServer/kitchen/playBytes/x 'not a wav'
  flood tavrin/injection/perform '{"operations": "none"'
  local signal=$(($(date +%s%N) / 1000000))
  flood tavrin/asr/startListening "{\"siteId\":\"kitchen\",\"sessionId\":\"flood\",\"startSignalMs\":$signal}"
  for i in $(seq "$per_kind"); do echo "{\"siteId\":\"site-$((i % 50))\"}"; done |
    timeout 60 mosquitto_pub "${mqtt[@]}" -q 0 -l -t tavrin/asr/startListening || true
  sleep 5  # let the programs take what is queued
}

printf '%-6s %12s %12s %12s\n' round audio-kB asr-kB injection-kB
for r in $(seq 0 "$rounds"); do
  round
  for p in $audio $asr $injection; do kill -0 "$p" 2>/dev/null || { echo "a program ended; logs in $work" >&2; trap - EXIT; exit 1; }; done
  printf '%-6s %12s %12s %12s\n' "$r" "$(rss_kb $audio)" "$(rss_kb $asr)" "$(rss_kb $injection)"
done
