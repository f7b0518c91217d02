#!/usr/bin/env bash
# Injection through the three programs with the demonstration assistant, as
# a board runs them: a private mosquitto on 127.0.0.1, vokra-audio-server on
# its hijack input (no microphone), vokra-asr and vokra-injection started as
# scripts/run starts them. Run by hand; never part of the tests.
#
#   bench/asr-injection/programs.sh [build dir] [value counts...]
#
# For each count (default 10, 1,000 and 10,000) one request adds that many
# new rooms without pronunciations (the grapheme-to-phoneme models make
# them), one of them a word the assistant does not know yet. Printed per
# request: the time from the request to the injection's status answer, and
# to vokra-asr's handlers all decoding with the injected model; then that
# word is spoken (espeak-ng, through the hijack input) in a command, and the
# line says what was heard.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10 1000 10000)

g2p_models="$build/g2p-models"
[ -f "$g2p_models/en/g2p.fst" ] ||
  { echo "no grapheme-to-phoneme models in $g2p_models: build the target g2p-model-en first" >&2; exit 1; }
for tool in mosquitto mosquitto_sub mosquitto_pub espeak-ng sox python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

. bench/support/processes.sh
now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_log() { # <file> <text> [at least this many]: until the text is in the file that often (60 s at most)
  for _ in $(seq 600); do
    [ "$(grep -cF -- "$2" "$1" 2>/dev/null || true)" -ge "${3:-1}" ] && return 0
    sleep 0.1
  done
  echo "\"$2\" never came in $(basename "$1")" >&2
  tail -n 20 "$1" >&2
  exit 1
}

start_broker

"$build/vokra-demo/vokra-demo-assets" --english "$work/demo" >/dev/null
hijack=$(free_port)
mkdir -p "$work/user"
VOKRA_LOG=info "$build/vokra-audio-server/vokra-audio-server/vokra-audio-server" --mqtt "127.0.0.1:$port" \
  --no-mike --hijack "127.0.0.1:$hijack" --bind kitchen@mqtt 2> "$work/audio.log" &
pids+=($!)
wait_port 127.0.0.1 "$hijack"
VOKRA_LOG=info "$build/vokra-asr/vokra-asr/vokra-asr" --mqtt "127.0.0.1:$port" --assistant "$work/demo/assistant" \
  --user-dir "$work/user" --audio kitchen@mqtt 2> "$work/asr.log" &
pids+=($!)
VOKRA_LOG=info "$build/vokra-injection/vokra-injection/vokra-injection" --mqtt "127.0.0.1:$port" \
  --assistant "$work/demo/assistant" --user-dir "$work/user" --g2p-models "$g2p_models" 2> "$work/injection.log" &
pids+=($!)
wait_log "$work/asr.log" "Preparing decoder"

mosquitto_sub "${mqtt[@]}" -v -t tavrin/asr/textCaptured -t tavrin/injection/# -t vokra/bench/probe \
  > "$work/bus.txt" &
pids+=($!)
for _ in $(seq 100); do
  mosquitto_pub "${mqtt[@]}" -t vokra/bench/probe -m ready
  grep -q '^vokra/bench/probe' "$work/bus.txt" && break
  sleep 0.1
done

# What the recogniser heard of a command said through the hijack input.
say() { # <session> <phrase>
  espeak-ng -v en-us -w "$work/said.wav" "$2"
  sox "$work/said.wav" -r 16000 -c 1 -b 16 -e signed-integer "$work/command.wav" pad 0.3 1.5
  cat "$work/command.wav" > "/dev/tcp/127.0.0.1/$hijack"
  mosquitto_pub "${mqtt[@]}" -t tavrin/asr/startListening \
    -m "{\"siteId\":\"kitchen\",\"sessionId\":\"$1\",\"startSignalMs\":$(now_ms)}"
  wait_log "$work/bus.txt" "\"sessionId\":\"$1\""
  grep "^tavrin/asr/textCaptured .*\"sessionId\":\"$1\"" "$work/bus.txt" | head -1 |
    cut -d' ' -f2- | python3 -c 'import json, sys; print(json.load(sys.stdin)["text"])' 2>/dev/null || true
}

# Real rooms the demonstration assistant does not have, one per request.
known=(pantry larder attic cellar nursery)
round=0
for n in "${counts[@]}"; do
  word=${known[round % ${#known[@]}]}
  python3 - "$n" "$round" "$word" > "$work/request.json" <<'PY'
import json, sys
n, round_, word = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def made_up(i):
    w = "zq" + "bdfgk"[round_ % 5]
    while True:
        w += "bdfgklmnprstvz"[i % 14] + "aeiou"[i // 14 % 5]
        i //= 70
        if i == 0:
            return w
print(json.dumps({"operations": [["add", {"room": [word] + [made_up(i) for i in range(n - 1)]}]]}))
PY
  reloads=$(grep -c "Every handler now decodes with the model from" "$work/asr.log" || true)
  statuses=$(grep -c "^tavrin/injection/status " "$work/bus.txt" || true)
  start=$(now_ms)
  mosquitto_pub "${mqtt[@]}" -t tavrin/injection/perform -f "$work/request.json"
  mosquitto_pub "${mqtt[@]}" -t tavrin/injection/statusRequest -n
  wait_log "$work/bus.txt" "tavrin/injection/status " $((statuses + 1))
  injected=$(now_ms)
  if grep -q '^tavrin/injection/error' "$work/bus.txt" ||
     tail -n 1 <(grep '^tavrin/injection/status ' "$work/bus.txt") | grep -q '"lastInjectionDate":null'; then
    echo "the injection of $n rooms failed:" >&2
    grep '^tavrin/injection/' "$work/bus.txt" | cut -c1-300 >&2
    tail -n 5 "$work/injection.log" >&2
    exit 1
  fi
  wait_log "$work/asr.log" "Every handler now decodes with the model from" $((reloads + 1))
  reloaded=$(now_ms)
  heard=$(say "round$round" "turn on the lights in the $word")
  printf '%6d rooms: injected in %5d ms, recogniser reloaded after %5d ms; "turn on the lights in the %s" heard as "%s"\n' \
    "$n" $((injected - start)) $((reloaded - start)) "$word" "$heard"
  round=$((round + 1))
done
echo "the injection service's steps:"
grep -o '[^]]* done in .*' "$work/injection.log" | sed 's/^ */   /'
