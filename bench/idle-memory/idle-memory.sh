#!/usr/bin/env bash
# Resident memory (VmRSS) of vokra-asr and vokra-injection at rest with the
# demonstration assistant, started as scripts/run starts them. Run by hand;
# never part of the tests.
#
#   bench/idle-memory/idle-memory.sh [build dir] [handler counts...]
#
# A private mosquitto on 127.0.0.1 (a free port) and the English
# demonstration assistant. vokra-asr runs once per handler count (default
# 1 and 4, `--thread_number`); its memory is read once every handler has
# logged its decoder ready and the figure has held still for a second.
# vokra-injection (with the build's English grapheme-to-phoneme models when
# the tree has them) is read once it answers a version request; then it
# takes a request of 1,000 new rooms without pronunciations (timed from the
# request to the status it answers after it), and its memory is read again
# right after and once the pronunciation models have gone unused for 70 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 4)

. bench/support/processes.sh
# The resident memory once it held still for a second (at most 20 s).
settled_kb() {
  local last=-1 now
  for _ in $(seq 20); do
    now=$(rss_kb "$1")
    [ "$now" = "$last" ] && break
    last=$now
    sleep 1
  done
  echo "$now"
}
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }

start_broker

"$build/vokra-demo/vokra-demo-assets" --english "$work/demo" >/dev/null

for n in "${counts[@]}"; do
  rm -rf "$work/user"
  VOKRA_LOG=debug "$build/vokra-asr/vokra-asr/vokra-asr" --mqtt "127.0.0.1:$port" \
    --assistant "$work/demo/assistant" --user-dir "$work/user" --audio kitchen@mqtt --partial \
    --thread_number "$n" 2> "$work/asr.log" &
  asr=$!
  for _ in $(seq 300); do
    [ "$(grep -c "Decoder ready" "$work/asr.log" || true)" -ge "$n" ] && break
    sleep 0.1
  done
  echo "vokra-asr, $n handler(s), idle: $(mib "$(settled_kb "$asr")")"
  kill "$asr"
  wait "$asr" 2>/dev/null || true
done

injection="$build/vokra-injection/vokra-injection/vokra-injection"
[ -x "$injection" ] || exit 0
g2p_models="$build/g2p-models"
[ -f "$g2p_models/en/g2p.fst" ] || { g2p_models="$work/g2p"; mkdir -p "$g2p_models"; }
mkdir -p "$work/user"
VOKRA_LOG=info "$injection" --mqtt "127.0.0.1:$port" --assistant "$work/demo/assistant" \
  --user-dir "$work/user" --g2p-models "$g2p_models" 2> "$work/injection.log" &
pids+=($!)
for _ in $(seq 50); do
  (timeout 1 mosquitto_sub "${mqtt[@]}" -C 1 -t tavrin/injection/version > "$work/version.json" || true) &
  listener=$!
  sleep 0.2
  mosquitto_pub "${mqtt[@]}" -t tavrin/injection/versionRequest -n
  wait "$listener" || true
  [ -s "$work/version.json" ] && break
done
echo "vokra-injection ($g2p_models), idle: $(mib "$(settled_kb "${pids[-1]}")")"

python3 -c '
import json
def word(i):
    w = "zq"
    while True:
        w += "bdfgklmnprstvz"[i % 14] + "aeiou"[i // 14 % 5]
        i //= 70
        if i == 0:
            return w
print(json.dumps({"operations": [["add", {"room": [word(i) for i in range(1000)]}]]}))
' > "$work/request.json"
(timeout 60 mosquitto_sub "${mqtt[@]}" -C 1 -t tavrin/injection/status > "$work/status.json" || true) &
listener=$!
sleep 0.3
start_ns=$(date +%s%N)
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/perform -f "$work/request.json"
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/statusRequest -n
wait "$listener" || true
end_ns=$(date +%s%N)
if grep -q '"lastInjectionDate":null' "$work/status.json" || [ ! -s "$work/status.json" ]; then
  echo "the injection of 1,000 rooms failed" >&2
  tail -5 "$work/injection.log" >&2
  exit 1
fi
echo "vokra-injection, first request of 1,000 rooms without pronunciations: $(( (end_ns - start_ns) / 1000000 )) ms"
grep -o '[^]]* done in .*' "$work/injection.log" | sed 's/^ */   /'
echo "vokra-injection, right after it: $(mib "$(rss_kb "${pids[-1]}")")"
sleep 70
echo "vokra-injection, 70 s after it: $(mib "$(rss_kb "${pids[-1]}")")"
