#!/usr/bin/env bash
# The example request of doc/injection-request.md, injected by vokra-injection
# into a demonstration assistant: the command succeeds and both the speech
# model and the language-understanding engine hold the new values.
#   example-injection-test.sh <vokra-demo-assets> <vokra-injection> <g2p models dir> <doc/injection-request.md>
set -euo pipefail
demo=$(realpath "$1") injection=$(realpath "$2") g2p=$(realpath "$3") page=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The page's first JSON block.
awk '/^```json$/ { inside = 1; next } /^```/ && inside { exit } inside { print }' "$page" > request.json
[ -s request.json ] || { echo "FAIL: no JSON example in $page" >&2; exit 1; }

assistant=$("$demo" --english "$work/demo")
if ! "$injection" -a "$assistant" -g "$g2p" -u "$work/user" inject -i '' request.json > out 2>&1; then
  echo "FAIL: the example was not injected:" >&2; cat out >&2; exit 1
fi
fail=0
for value in scullery "wine cellar"; do
  grep -rqF "$value" "$assistant/asr" || { echo "FAIL: the speech model does not hold \"$value\"" >&2; fail=1; }
  grep -rqF "$value" "$assistant/nlu_engine" || { echo "FAIL: the engine does not hold \"$value\"" >&2; fail=1; }
done
exit $fail
