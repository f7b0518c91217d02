#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what it holds and
# what it asks for.
#   package-test.sh <build dir>
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(ls "$work"/vokra_*.deb)
fail=0
dpkg-deb -c "$deb" | awk '{print $NF}' > "$work/files"
for f in ./usr/bin/vokra-audio-server ./usr/bin/vokra-asr ./usr/bin/vokra-injection \
         ./usr/lib/vokra/libvokra_kaldi.so ./usr/share/vokra/g2p-models/en/g2p.fst \
         ./usr/lib/systemd/system/vokra@.service ./etc/vokra.toml ./etc/mosquitto/conf.d/vokra.conf \
         ./usr/bin/vokra-demo-assets ./usr/bin/vokra-extract-entities ./var/lib/vokra/; do
  grep -qxF "$f" "$work/files" || { echo "FAIL: the package lacks $f" >&2; fail=1; }
done
# The user directory belongs to the user the units run as (root), and only
# it may write there.
owner=$(dpkg-deb -c "$deb" | awk '$NF == "./var/lib/vokra/" {print $1, $2}')
[ "$owner" = "drwxr-xr-x root/root" ] || { echo "FAIL: the user directory is $owner" >&2; fail=1; }
if grep -qF "$build" "$work/files"; then echo "FAIL: the package holds build paths" >&2; fail=1; fi

depends=$(dpkg-deb -f "$deb" Depends)
for d in libmosquitto1 libfst libicu libpcre2-8 libpocketsphinx pocketsphinx-en-us tzdata libc6 libstdc++6; do
  grep -q "\b$d" <<<"$depends" || { echo "FAIL: the package does not depend on $d: $depends" >&2; fail=1; }
done
dpkg-deb -e "$deb" "$work/control"
for f in /etc/vokra.toml /etc/mosquitto/conf.d/vokra.conf; do
  grep -qxF "$f" "$work/control/conffiles" || { echo "FAIL: $f is not a configuration file of the package" >&2; fail=1; }
done

# The unit and the settings name where the package puts things.
dpkg-deb -x "$deb" "$work/root"
grep -qxF 'ExecStart=/usr/bin/vokra-%i --config /etc/vokra.toml' "$work/root/usr/lib/systemd/system/vokra@.service" ||
  { echo "FAIL: the unit starts: $(grep ExecStart "$work/root/usr/lib/systemd/system/vokra@.service")" >&2; fail=1; }
grep -qxF 'StateDirectory=vokra' "$work/root/usr/lib/systemd/system/vokra@.service" ||
  { echo "FAIL: the unit makes no user directory" >&2; fail=1; }
grep -qF 'user_dir = "/var/lib/vokra/"' "$work/root/etc/vokra.toml" ||
  { echo "FAIL: the settings name another user directory: $(grep user_dir "$work/root/etc/vokra.toml")" >&2; fail=1; }
grep -qF 'g2p_models = "/usr/share/vokra/g2p-models"' "$work/root/etc/vokra.toml" ||
  { echo "FAIL: the settings name other models: $(grep g2p "$work/root/etc/vokra.toml")" >&2; fail=1; }
# What a Debian user expects of a package: its copyright and changelog, a
# description beyond one line, a maintainer who can be written to, and
# binaries without their symbols; lintian finds no error in it.
for f in ./usr/share/doc/vokra/copyright ./usr/share/doc/vokra/changelog.gz; do
  grep -qxF "$f" "$work/files" || { echo "FAIL: the package lacks $f" >&2; fail=1; }
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] ||
  { echo "FAIL: the package has no long description" >&2; fail=1; }
if dpkg-deb -f "$deb" Maintainer | grep -q '@localhost'; then
  echo "FAIL: the maintainer has no mail address: $(dpkg-deb -f "$deb" Maintainer)" >&2; fail=1
fi
for f in usr/bin/vokra-audio-server usr/bin/vokra-asr usr/bin/vokra-injection usr/bin/vokra-demo-assets \
         usr/bin/vokra-extract-entities usr/lib/vokra/libvokra_kaldi.so; do
  if readelf -S "$work/root/$f" | grep -q '\.symtab'; then echo "FAIL: $f is not stripped" >&2; fail=1; fi
done
if ! command -v lintian >/dev/null; then
  # Debian's own checker of packages, installed for this test when missing.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q lintian > "$work/lintian-install.log" 2>&1 ||
    { echo "FAIL: lintian cannot be installed: $(tail -3 "$work/lintian-install.log")" >&2; exit 1; }
fi
# A tree built under the sanitizers links its programs at fixed addresses
# on purpose (see the top CMakeLists.txt): that one tag is no fault of the
# package then.
suppress=()
if grep -Eq '^VOKRA_SANITIZE:[A-Z]+=(ON|thread)$' "$build/CMakeCache.txt" 2>/dev/null; then
  suppress=(--suppress-tags hardening-no-pie)
fi
if ! lintian --fail-on warning --tag-display-limit 0 "${suppress[@]}" "$deb" > "$work/lintian.log" 2>&1 ||
   grep -q '^[EW]:' "$work/lintian.log"; then
  echo "FAIL: lintian finds errors or warnings in the package:" >&2
  grep '^[EW]:' "$work/lintian.log" >&2
  fail=1
fi
# A manual page for each installed program, made from its --help.
for p in vokra-audio-server vokra-asr vokra-injection vokra-demo-assets vokra-extract-entities; do
  page=./usr/share/man/man1/$p.1.gz
  if ! grep -qxF "$page" "$work/files"; then
    echo "FAIL: the package lacks the manual page $page" >&2; fail=1
  elif ! zcat "$work/root/$page" | grep -q '^\.SH OPTIONS\|^\.SS'; then
    echo "FAIL: the manual page of $p shows no options" >&2; fail=1
  fi
done

runpath=$(readelf -d "$work/root/usr/bin/vokra-asr" | grep -E 'RUNPATH|RPATH')
grep -qF '[$ORIGIN/../lib/vokra]' <<<"$runpath" || { echo "FAIL: vokra-asr run path: $runpath" >&2; fail=1; }
exit $fail
