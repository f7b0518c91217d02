#!/usr/bin/env bash
# The example requests of doc/injection-request.md, injected one after the
# other by vokra-injection into a demonstration assistant: each command
# succeeds, and both the speech model and the language-understanding engine
# hold the new values.
#   example-injection-test.sh <vokra-demo-assets> <vokra-injection> <g2p models dir (holding en/)> <doc/injection-request.md>
set -euo pipefail
demo=$(realpath "$1") injection=$(realpath "$2") g2p=$(realpath "$3") page=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The page's JSON blocks, one file each.
awk '/^```json$/ { n++; inside = 1; next } /^```/ { inside = 0 } inside { print > ("request-" n ".json") }' "$page"
ls request-*.json > /dev/null 2>&1 || { echo "FAIL: no JSON example in $page" >&2; exit 1; }

assistant=$("$demo" --english "$work/demo")
fail=0
for request in request-*.json; do
  if ! "$injection" -a "$assistant" -g "$g2p" -u "$work/user" inject -i '' "$request" > out 2>&1; then
    echo "FAIL: $request was not injected:" >&2; cat "$request" out >&2; fail=1
  fi
done
for word in scullery wine cellar pantry; do
  grep -rqwF "$word" "$assistant/asr" || { echo "FAIL: the speech model does not hold \"$word\"" >&2; fail=1; }
done
for value in scullery "wine cellar" pantry; do
  grep -rqF "$value" "$assistant/nlu_engine" || { echo "FAIL: the engine does not hold \"$value\"" >&2; fail=1; }
done
exit $fail
