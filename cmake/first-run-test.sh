#!/usr/bin/env bash
# A user's first run from the Debian package alone: the package extracted
# into a throwaway root, the demonstration assistant put in place as the
# README says, each unit's ExecStart run by hand (paths moved into the root,
# a private broker), a spoken command heard, then a word injected from the
# injection page's first example request and heard after the reload; what
# the programs published is compared with the bus page's examples.
#   first-run-test.sh <build dir> <doc/injection-request.md>
set -euo pipefail
build=$(cd "$1" && pwd)
request_page=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for tool in mosquitto mosquitto_sub mosquitto_pub espeak-ng sox python3 cpack dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

# Each step says when it ended, from the start of the test.
t0=$(date +%s%N)
step() { echo "[$((($(date +%s%N) - t0) / 1000000)) ms] $*"; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
root=$work/root
dpkg-deb -x "$work"/package/vokra_*.deb "$root"
[ -d "$root/var/lib/vokra" ] || { echo "FAIL: the package brings no user directory" >&2; exit 1; }
step "package built and extracted"

# The README's steps, inside the root.
env -u LD_LIBRARY_PATH "$root/usr/bin/vokra-demo-assets" --english "$work/demo" >/dev/null
cp -r "$work/demo/assistant" "$root/usr/share/vokra/assistant"
step "demonstration assistant in place"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)
printf 'include_dir %s\nlistener %s 127.0.0.1\nallow_anonymous true\n' "$root/etc/mosquitto/conf.d" "$port" \
  > "$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" > "$work/mosquitto.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
mqtt=(-h 127.0.0.1 -p "$port")

# The installed settings with their paths moved into the root, the private
# broker, and the audio server on the hijack input (no microphone here).
hijack=$(free_port)
sed -e "s|\"/usr/share/vokra|\"$root/usr/share/vokra|g" -e "s|\"/var/lib/vokra|\"$root/var/lib/vokra|g" \
    -e "s|^mqtt = .*|mqtt = \"127.0.0.1:$port\"|" "$root/etc/vokra.toml" > "$work/vokra.toml"
printf '\n[vokra-audio-server]\nnomike = "true"\nhijack = "127.0.0.1:%s"\nbind = "kitchen@mqtt"\n' "$hijack" \
  >> "$work/vokra.toml"
printf '\n[vokra-asr]\naudio = ["kitchen@mqtt"]\n' >> "$work/vokra.toml"

unit=$root/usr/lib/systemd/system/vokra@.service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
start_unit() { # <instance>: the unit's command, its paths in the root
  local command=${exec_start//%i/$1}
  command=${command//\/usr\/bin\//$root/usr/bin/}
  command=${command//\/etc\/vokra.toml/$work/vokra.toml}
  # shellcheck disable=SC2086
  env -u LD_LIBRARY_PATH $command 2> "$work/$1.log" &
  pids+=($!)
}
wait_log() { # <file> <text>: until the text is in the file
  for _ in $(seq 300); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "FAIL: \"$2\" never came in $(basename "$1")" >&2
  tail -n 20 "$work"/*.log >&2
  exit 1
}

start_unit audio-server
timeout 10 mosquitto_sub "${mqtt[@]}" -C 1 -t tavrin/audioServer/kitchen/audioFrame >/dev/null
start_unit asr
wait_log "$work/asr.log" "Preparing decoder"
start_unit injection
step "units started"

mosquitto_sub "${mqtt[@]}" -v -t tavrin/asr/textCaptured -t tavrin/injection/# -t vokra/first-run/probe \
  > "$work/bus.txt" &
pids+=($!)
for _ in $(seq 100); do
  mosquitto_pub "${mqtt[@]}" -t vokra/first-run/probe -m ready
  grep -q '^vokra/first-run/probe' "$work/bus.txt" && break
  sleep 0.1
done

say() { # <session> <phrase>: prints what the recogniser heard
  local session=$1
  shift
  espeak-ng -v en-us -w "$work/said.wav" "$1"
  sox "$work/said.wav" -r 16000 -c 1 -b 16 -e signed-integer "$work/command.wav" pad 0.3 1.5
  cat "$work/command.wav" > "/dev/tcp/127.0.0.1/$hijack"
  mosquitto_pub "${mqtt[@]}" -t tavrin/asr/startListening \
    -m "{\"siteId\":\"kitchen\",\"sessionId\":\"$session\",\"startSignalMs\":$(($(date +%s%N) / 1000000))}"
  for _ in $(seq 200); do
    grep -q "\"sessionId\":\"$session\"" "$work/bus.txt" && break
    sleep 0.1
  done
  grep "^tavrin/asr/textCaptured .*\"sessionId\":\"$session\"" "$work/bus.txt" | head -1 |
    cut -d' ' -f2- | python3 -c 'import json, sys; print(json.load(sys.stdin)["text"])' 2>/dev/null || true
}

said="turn on the lights in the kitchen"
heard=$(say first "$said")
[ "$heard" = "$said" ] || { echo "FAIL: said \"$said\", heard \"$heard\"" >&2; tail -n 20 "$work"/*.log >&2; exit 1; }
step "heard from the package: $heard"

# The injection page's first example, published as the page shows.
request=$(python3 - "$request_page" <<'PY'
import re, sys
blocks = re.findall(r"```json\n(.*?)```", open(sys.argv[1]).read(), re.S)
print(" ".join(blocks[0].split()))
PY
)
grep -q '"scullery"' <<<"$request" || { echo "FAIL: the page's first request adds no scullery: $request" >&2; exit 1; }
# The reload is done once every handler decodes with the injected model.
reloads=$(grep -c "Every handler now decodes with the model from" "$work/asr.log" || true)
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/perform -m "$request"
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/statusRequest -n
wait_log "$work/bus.txt" "tavrin/injection/status "
if grep -q '"lastInjectionDate":null' "$work/bus.txt" || grep -q '^tavrin/injection/error' "$work/bus.txt"; then
  echo "FAIL: the injection was not made:" >&2
  grep '^tavrin/injection' "$work/bus.txt" >&2
  tail -n 20 "$work/injection.log" >&2
  exit 1
fi
step "injected: $request"
for _ in $(seq 300); do
  [ "$(grep -c "Every handler now decodes with the model from" "$work/asr.log" || true)" -gt "$reloads" ] && break
  sleep 0.1
done
step "recogniser reloaded"
said="turn on the lights in the scullery"
heard=$(say injected "$said")
[ "$heard" = "$said" ] || { echo "FAIL: after the injection, said \"$said\", heard \"$heard\"" >&2; tail -n 20 "$work"/*.log >&2; exit 1; }
ls "$root/var/lib/vokra/injections/"*/inj_* >/dev/null 2>&1 ||
  { echo "FAIL: no injection in the package's user directory" >&2; exit 1; }
step "heard after the injection: $heard"

# What the programs published reads as the bus page shows it: a version
# answer and a refusal join the texts and the status above.
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/versionRequest -n
mosquitto_pub "${mqtt[@]}" -t tavrin/injection/perform -m '{"operations":[["remove",{"room":["x"]}]],"id":"refused"}'
wait_log "$work/bus.txt" "tavrin/injection/version "
wait_log "$work/bus.txt" '"sessionId":"refused"'
python3 "$(dirname "$request_page")/check-bus-examples.py" "$(dirname "$request_page")/bus.md" "$work/bus.txt"
