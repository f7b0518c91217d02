#!/usr/bin/env bash
# The tools a user runs answer --help and --version without side effects,
# grammar-debug --extract reads a sentence given on its command line, and
# both tools end with the statuses they document.
#   tools-test.sh <vokra-demo-assets> <grammar-debug> <scripts/run>
set -uo pipefail
demo=$(realpath "$1") debug=$(realpath "$2") run=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
expect() { # <description> <command...>: the command succeeds
  local what=$1; shift
  if ! "$@" > "$work/out" 2> "$work/err"; then
    echo "FAIL: $what: $(cat "$work/err")" >&2; fail=1
  fi
}

for tool in "$demo" "$debug"; do
  name=$(basename "$tool")
  expect "$name --help" "$tool" --help
  grep -q -- "--version" "$work/out" || { echo "FAIL: $name --help does not list --version" >&2; fail=1; }
  expect "$name --version" "$tool" --version
  grep -qx "$name [0-9][0-9.]*" "$work/out" || { echo "FAIL: $name --version printed: $(cat "$work/out")" >&2; fail=1; }
done
# Asking for help writes nothing.
if [ -n "$(ls -A "$work" | grep -v -e '^out$' -e '^err$')" ]; then
  echo "FAIL: --help or --version created: $(ls -A "$work")" >&2; fail=1
fi
# The help opens with what a user runs the tool for, and names what each
# mode needs.
expect "grammar-debug --help" "$debug" --help
head -n 1 "$work/out" | grep -q "^Extracts the entities of sentences" ||
  { echo "FAIL: grammar-debug --help opens with: $(head -n 1 "$work/out")" >&2; fail=1; }
for mode in "--symbols" "--extract \[--reference T\]" "--reference T \[--zone Z\] SENTENCE"; do
  grep -q -- "$mode" "$work/out" || { echo "FAIL: grammar-debug --help lacks the mode $mode" >&2; fail=1; }
done

# A sentence on the command line is read, and standard input is left alone
# (it would hang here if it were read: the pipe stays open until the holder is
# stopped, right after; a pipeline from the holder would wait its whole life).
coproc holder { exec sleep 60; }
# Bash unsets holder_PID once the holder is reaped: keep the number now.
holder_pid=$holder_PID
timeout 30 "$debug" --extract --language en --reference 2026-12-16T09:30:00 "pay 22 dollars" \
  <&"${holder[0]}" > "$work/out" 2> "$work/err"
status=$?
kill "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
if [ $status -ne 0 ] || [ "$(wc -l < "$work/out")" -ne 1 ] || ! grep -q '"value"' "$work/out"; then
  echo "FAIL: grammar-debug --extract with a sentence (status $status): $(cat "$work/out" "$work/err")" >&2; fail=1
fi
# Standard input is still read when no sentence is given.
printf 'pay 22 dollars\nin two days\n' | "$debug" --extract --language en --reference 2026-12-16T09:30:00 \
  > "$work/out" 2> "$work/err"
[ "$(wc -l < "$work/out")" -eq 2 ] || { echo "FAIL: grammar-debug --extract from standard input: $(cat "$work/out")" >&2; fail=1; }
# A peer that waits for each answer before it writes the next line gets it:
# answers held back while lines wait go out once none does.
coproc peer { timeout 60 "$debug" --extract --language en --reference 2026-12-16T09:30:00 2> /dev/null; }
peer_pid=$peer_PID
for sentence in "pay 22 dollars" "in two days" "hello"; do
  printf '%s\n' "$sentence" >&"${peer[1]}"
  if ! IFS= read -r -t 30 answer <&"${peer[0]}" || [ "${answer:0:1}" != "[" ]; then
    echo "FAIL: grammar-debug --extract left the answer to \"$sentence\" unsent" >&2; fail=1; break
  fi
done
kill "$peer_pid" 2>/dev/null
wait "$peer_pid" 2>/dev/null
# --symbols takes no sentence.
if "$debug" --language en --symbols "pay" > /dev/null 2>&1; then
  echo "FAIL: grammar-debug --symbols accepted a sentence" >&2; fail=1
fi

# Every refused command line ends with the one documented status, 2, whether
# the parser or the tool refuses it.
for args in "--bogus" "--extract" "--language xx --extract" "--language en --symbols pay" "--language en" \
            "--language en --extract --reference 2026-13-01T00:00:00 pay"; do
  # shellcheck disable=SC2086
  "$debug" $args < /dev/null > /dev/null 2>&1
  status=$?
  [ $status -eq 2 ] || { echo "FAIL: grammar-debug $args ended with $status, not 2" >&2; fail=1; }
done

# A date no calendar has is said to be one, whatever the zone.
"$debug" --language en --extract --reference 2026-13-01T00:00:00 pay > /dev/null 2> "$work/err"
grep -q "is no date and time of the calendar" "$work/err" ||
  { echo "FAIL: a 13th month is refused with: $(cat "$work/err")" >&2; fail=1; }

# The demonstration maker ends with the statuses its help documents: 0 when
# written, 2 for a refused command line, 1 for a folder it cannot make; a
# failure leaves nothing behind. Each line: status|arguments (M is the folder
# of the case).
expect "vokra-demo-assets --help" "$demo" --help
grep -q "^The words of a phrase: please, lights, on, off, and\.$" "$work/out" ||
  { echo "FAIL: vokra-demo-assets --help does not list the words of a phrase: $(cat "$work/out")" >&2; fail=1; }
grep -q "Ends with status 0 .* 2 when the command line is refused .* 1 when DIR cannot be written" "$work/out" ||
  { echo "FAIL: vokra-demo-assets --help does not document its statuses" >&2; fail=1; }
while IFS='|' read -r want args; do
  mkdir -p "$work/maker" && touch "$work/maker/file"
  # shellcheck disable=SC2086
  "$demo" ${args//M/$work/maker} < /dev/null > /dev/null 2> "$work/err"
  status=$?
  [ $status -eq "$want" ] || { echo "FAIL: vokra-demo-assets $args ended with $status, not $want: $(cat "$work/err")" >&2; fail=1; }
  left=$(ls -A "$work/maker")
  if [ "$want" -eq 0 ]; then
    [ "$left" = "$(printf 'file\nout')" ] && [ -s "$work/maker/out/phrase.wav" ] && [ -d "$work/maker/out/assistant" ] ||
      { echo "FAIL: vokra-demo-assets $args wrote: $left $(ls -A "$work/maker/out" 2>&1)" >&2; fail=1; }
  else
    [ -s "$work/err" ] || { echo "FAIL: vokra-demo-assets $args said nothing" >&2; fail=1; }
    [ "$left" = "file" ] || { echo "FAIL: vokra-demo-assets $args left: $left" >&2; fail=1; }
  fi
  rm -rf "$work/maker"
done <<'CASES'
0|M/out please lights off and lights on
0|M/out
2|
2|--bogus M/out
2|--english M/out please
2|M/out nosuchword
2|M/out lights on in kitchen
1|M/file/sub
1|M/file please
CASES
# Its own refusals name the program and what it takes.
"$demo" "$work/maker/out" lights kitchen > /dev/null 2> "$work/err"
grep -qx 'vokra-demo-assets: "kitchen" is no word of a phrase, which are: please, lights, on, off, and' "$work/err" ||
  { echo "FAIL: an unknown word is refused with: $(cat "$work/err")" >&2; fail=1; }
rm -rf "$work/maker"

expect "scripts/run --help" "$run" --help
grep -q "^Usage: scripts/run" "$work/out" || { echo "FAIL: scripts/run --help printed no usage" >&2; fail=1; }
exit $fail
