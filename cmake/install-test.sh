#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# programs stand on their own: no run path into the build tree, the decoding
# library found beside them, and each program starts from there.
#   install-test.sh <build dir> <vokra-demo-assets>
set -euo pipefail
build=$(cd "$1" && pwd)
demo_assets=$2
prefix=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
check() { if ! eval "$1"; then echo "FAIL: $2" >&2; fail=1; fi; }

programs=(vokra-audio-server vokra-asr vokra-injection)
for p in "${programs[@]}"; do
  check "[ -x '$prefix/bin/$p' ]" "$p is not installed"
done
check "[ -f '$prefix/lib/vokra/libvokra_kaldi.so' ]" "the decoding library is not installed beside the programs"
check "[ -f '$prefix/share/vokra/g2p-models/en/g2p.fst' ]" "the grapheme-to-phoneme models are not installed"
check "[ -f '$prefix/lib/systemd/system/vokra@.service' ]" "the systemd unit is not installed"
check "[ -f '$prefix/etc/mosquitto/conf.d/vokra.conf' ]" "the broker settings are not installed"
check "[ -f '$prefix/etc/vokra.toml' ]" "the example settings file is not installed"
check "[ -x '$prefix/bin/vokra-demo-assets' ]" "the demonstration assistant's maker is not installed"
check "[ -x '$prefix/bin/vokra-extract-entities' ]" "the entity extraction tool is not installed"
check "[ -d '$prefix/var/lib/vokra' ]" "the user directory is not installed"
check "grep -qxF 'user_dir = \"$prefix/var/lib/vokra/\"' '$prefix/etc/vokra.toml'" \
      "the example settings name another user directory: $(grep user_dir "$prefix/etc/vokra.toml" || true)"

# No installed file may name the build tree in its run path.
while IFS= read -r -d '' f; do
  if readelf -h "$f" >/dev/null 2>&1; then
    paths=$(readelf -d "$f" | grep -E 'RPATH|RUNPATH' || true)
    if grep -qF "$build" <<<"$paths"; then
      echo "FAIL: $f has a run path into the build tree: $paths" >&2
      fail=1
    fi
  fi
done < <(find "$prefix" -type f -print0)

for p in vokra-asr vokra-injection; do
  runpath=$(readelf -d "$prefix/bin/$p" | grep -E 'RUNPATH|RPATH' || true)
  check "grep -qF '\$ORIGIN' <<<'$runpath'" "$p has no run path relative to itself: $runpath"
  # The library must resolve inside the prefix, with no help from the
  # environment.
  resolved=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/$p" | grep libvokra_kaldi || true)
  check "grep -qF '$prefix/bin/../lib/vokra/libvokra_kaldi.so' <<<'$resolved'" \
        "$p finds the decoding library elsewhere: $resolved"
done

# Each installed program starts from the prefix.
for p in "${programs[@]}" vokra-demo-assets vokra-extract-entities; do
  if ! out=$(env -u LD_LIBRARY_PATH "$prefix/bin/$p" --version 2>&1); then
    echo "FAIL: installed $p --version: $out" >&2
    fail=1
  fi
done

# Each usage line names its program.
for p in "${programs[@]}" vokra-demo-assets vokra-extract-entities; do
  usage=$(env -u LD_LIBRARY_PATH "$prefix/bin/$p" --help 2>&1 | grep -m1 '^Usage:' || true)
  check "[[ '$usage' == 'Usage: $p '* ]]" "$p --help: $usage"
done

# The defaults follow the prefix: each program's help shows the prefix's
# settings file and folders, and the installed settings name the installed
# assistant.
for p in vokra-asr vokra-injection; do
  help=$(env -u LD_LIBRARY_PATH "$prefix/bin/$p" --help 2>&1)
  for default in "$prefix/etc/vokra.toml" "$prefix/share/vokra/assistant" "$prefix/var/lib/vokra/"; do
    check "grep -qF -- '=$default' <<<\"\$help\"" "$p --help does not show the default $default"
  done
done
help=$(env -u LD_LIBRARY_PATH "$prefix/bin/vokra-injection" --help 2>&1)
check "grep -qF -- '=$prefix/share/vokra/g2p-models' <<<\"\$help\"" "vokra-injection --help shows other models"
check "grep -qxF 'assistant = \"$prefix/share/vokra/assistant\"' '$prefix/etc/vokra.toml'" \
      "the example settings name another assistant: $(grep assistant "$prefix/etc/vokra.toml" || true)"

# Without an assistant, the recogniser and the injection service end at once
# with the status the unit does not restart on.
no_restart=$(sed -n 's/^RestartPreventExitStatus=//p' "$prefix/lib/systemd/system/vokra@.service")
check "[ -n '$no_restart' ]" "the unit restarts whatever the status"
for p in vokra-asr vokra-injection; do
  status=0
  out=$(env -u LD_LIBRARY_PATH "$prefix/bin/$p" --config "$prefix/etc/vokra.toml" \
        --assistant "$prefix/share/vokra/no-assistant" 2>&1) || status=$?
  if [ "$status" != "$no_restart" ] || ! grep -qF 'cannot start without an assistant' <<<"$out"; then
    echo "FAIL: $p without an assistant ends with status $status (the unit stops on $no_restart): $out" >&2
    fail=1
  fi
done

[ $fail -eq 0 ] || exit 1

# The demonstration through the installed programs: a command spoken into the
# audio server's hijack input is heard by the recogniser, on a private broker.
for tool in mosquitto mosquitto_sub mosquitto_pub espeak-ng sox python3; do
  command -v "$tool" >/dev/null || { echo "SKIP the demonstration: no $tool"; exit 0; }
done
work=$prefix/work
mkdir -p "$work"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)
printf 'include_dir %s\nlistener %s 127.0.0.1\nallow_anonymous true\n' "$prefix/etc/mosquitto/conf.d" "$port" \
  > "$work/mosquitto.conf"
mosquitto -c "$work/mosquitto.conf" > "$work/mosquitto.log" 2>&1 &
pids+=($!)
mqtt=(-h 127.0.0.1 -p "$port")
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
# The demonstration assistant, made by the installed maker.
env -u LD_LIBRARY_PATH "$prefix/bin/vokra-demo-assets" --english "$work/demo" >/dev/null
hijack=$(free_port)
env -u LD_LIBRARY_PATH "$prefix/bin/vokra-audio-server" --config "$prefix/etc/vokra.toml" --mqtt "127.0.0.1:$port" \
  --no-mike --hijack "127.0.0.1:$hijack" -b kitchen@mqtt 2> "$work/audio-server.log" &
pids+=($!)
timeout 10 mosquitto_sub "${mqtt[@]}" -C 1 -t tavrin/audioServer/kitchen/audioFrame >/dev/null
env -u LD_LIBRARY_PATH "$prefix/bin/vokra-asr" --config "$prefix/etc/vokra.toml" --mqtt "127.0.0.1:$port" \
  --assistant "$work/demo/assistant" --user-dir "$work/user" --audio kitchen@mqtt 2> "$work/asr.log" &
pids+=($!)
for _ in $(seq 100); do grep -q "Preparing decoder" "$work/asr.log" 2>/dev/null && break; sleep 0.1; done

said="turn on the lights in the kitchen"
espeak-ng -v en-us -w "$work/said.wav" "$said"
sox "$work/said.wav" -r 16000 -c 1 -b 16 -e signed-integer "$work/command.wav" pad 0.3 1.5
# The listener is ready once a probe published after it reaches it.
mosquitto_sub "${mqtt[@]}" -v -t tavrin/asr/textCaptured -t vokra/install-test/probe > "$work/heard.txt" &
pids+=($!)
for _ in $(seq 100); do
  mosquitto_pub "${mqtt[@]}" -t vokra/install-test/probe -m ready
  grep -q '^vokra/install-test/probe' "$work/heard.txt" && break
  sleep 0.1
done
cat "$work/command.wav" > "/dev/tcp/127.0.0.1/$hijack"
mosquitto_pub "${mqtt[@]}" -t tavrin/asr/startListening \
  -m "{\"siteId\":\"kitchen\",\"sessionId\":\"install\",\"startSignalMs\":$(($(date +%s%N) / 1000000))}"
for _ in $(seq 200); do grep -q '^tavrin/asr/textCaptured ' "$work/heard.txt" && break; sleep 0.1; done
heard=$(grep -m1 '^tavrin/asr/textCaptured ' "$work/heard.txt" | cut -d' ' -f2- |
        python3 -c 'import json, sys; print(json.load(sys.stdin)["text"])' 2>/dev/null || true)
if [ "$heard" != "$said" ]; then
  echo "FAIL: said \"$said\", the installed programs heard \"$heard\"" >&2
  tail -20 "$work/audio-server.log" "$work/asr.log" >&2
  exit 1
fi
# The installed example settings file was read without complaint.
if grep -h "vokra.toml" "$work/audio-server.log" "$work/asr.log" >&2; then
  echo "FAIL: the installed settings file was not read" >&2
  exit 1
fi
echo "said = heard through the installed programs: $heard"
