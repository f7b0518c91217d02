#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the installed
# programs stand on their own: no run path into the build tree, the decoding
# library found beside them, and each program starts from there.
#   install-test.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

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
for p in "${programs[@]}"; do
  if ! out=$(env -u LD_LIBRARY_PATH "$prefix/bin/$p" --version 2>&1); then
    echo "FAIL: installed $p --version: $out" >&2
    fail=1
  fi
done

exit $fail
