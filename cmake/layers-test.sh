#!/usr/bin/env bash
# The configure-time layer check (vokra_check_component_order with
# vokra_layers) on a two-component project made here: it passes when every
# library links below itself, and fails, naming the link, when a record
# library links the client library its layers put above it, when a library
# links one of a later layer of its own component, or one of a later
# component.
#   layers-test.sh <source dir>
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/low" "$work/project/bus"
cat > "$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES NONE)
include($source_dir/cmake/vokra.cmake)
add_subdirectory(low)
add_subdirectory(bus)
vokra_check_component_order(low bus)
CMAKE
cat > "$work/project/low/CMakeLists.txt" <<'CMAKE'
vokra_library(base DEPS ${LOW_EXTRA})
CMAKE
cat > "$work/project/bus/CMakeLists.txt" <<'CMAKE'
add_library(Mqtt::client INTERFACE IMPORTED)
vokra_library(records DEPS base ${RECORDS_EXTRA})
vokra_library(client DEPS records Mqtt::client)
vokra_layers(records Mqtt::client client)
CMAKE

fail=0
n=0
configure() { # <expected: pass|message> <cmake -D arguments...>
  local expected=$1; shift
  n=$((n + 1))
  cmake -S "$work/project" -B "$work/build$n" "$@" > "$work/out" 2>&1
  local status=$?
  if [ "$expected" = pass ]; then
    [ $status -eq 0 ] || { echo "FAIL: $* should configure: $(cat "$work/out")" >&2; fail=1; }
  elif [ $status -eq 0 ]; then
    echo "FAIL: $* configured; it should fail with: $expected" >&2; fail=1
  elif ! tr -s ' \n' '  ' < "$work/out" | grep -qF -- "$expected"; then
    echo "FAIL: $* failed without \"$expected\": $(cat "$work/out")" >&2; fail=1
  fi
}
configure pass
configure "records (component bus) links Mqtt::client, which its layers (vokra_layers) put above it" \
  -DRECORDS_EXTRA=Mqtt::client
configure "records (component bus) links client, which its layers (vokra_layers) put above it" \
  -DRECORDS_EXTRA=client
configure "base (component low) links records of bus, which VOKRA_COMPONENTS lists after it" \
  -DLOW_EXTRA=records
exit $fail
