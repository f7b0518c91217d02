# Sourced by the benchmark scripts that run the programs: a scratch folder
# ($work) and the processes started into $pids, both gone at exit; a free
# loopback port, a wait for a port to listen, a private broker, a process's
# resident memory.
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 50); do (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null && return 0; sleep 0.1; done; return 1; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# A private mosquitto on a free loopback port, its settings' extra lines as
# arguments: sets $port and the clients' arguments $mqtt.
start_broker() {
  port=$(free_port)
  { printf 'listener %s 127.0.0.1\nallow_anonymous true\nuser root\n' "$port"; printf '%s\n' "$@"; } \
    > "$work/mosquitto.conf"
  mosquitto -c "$work/mosquitto.conf" > "$work/mosquitto.log" 2>&1 &
  pids+=($!)
  wait_port 127.0.0.1 "$port"
  mqtt=(-h 127.0.0.1 -p "$port")
}
