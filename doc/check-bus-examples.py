#!/usr/bin/env python3
"""Compares what a running program published with the bus page.

    check-bus-examples.py <doc/bus.md> <captured>

<captured> holds one message a line, "topic payload" (mosquitto_sub -v).
Each JSON payload of a topic the page lists is checked against the example
of its record: the same members, each of the example's JSON type (null
where the page says the member is not required), tokens against the Token
example, and a version equal to the page's. Ends with status 1 and a line
per difference.
"""
import json
import re
import sys


def page_records(text):
    """Topic pattern -> record name, and record name -> (example, optional members)."""
    topics = {}
    for topic, record in re.findall(r"\| publishes \| `([^`]+)` \| \[(\w+)\]", text):
        pattern = "^" + re.sub(r"\\\{[^}]*\\\}", "[^/]+", re.escape(topic)) + "$"
        topics[pattern] = record
    records = {}
    for name, body in re.findall(r"^### (\w+)\n(.*?)(?=^### |\Z)", text, re.S | re.M):
        example = re.search(r"```json\n(.*?)```", body, re.S)
        if not example:
            continue
        optional = set(re.findall(r"^\| `(\w+)` \| [^|]+ \| no \|", body, re.M))
        records[name] = (json.loads(example.group(1)), optional)
    return topics, records


def kind(value):
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "boolean"
    if isinstance(value, (int, float)):
        return "number"
    return type(value).__name__


def compare(where, live, example, optional, records, problems):
    if set(live) != set(example):
        problems.append(f"{where}: members {sorted(live)}, the page shows {sorted(example)}")
    for key, value in live.items():
        if key not in example:
            continue
        if value is None and key in optional:
            continue
        if kind(value) != kind(example[key]):
            problems.append(f"{where}: `{key}` is a {kind(value)}, the page shows a {kind(example[key])}")
        elif key == "tokens" and value and "Token" in records:
            token, token_optional = records["Token"]
            compare(where + " token", value[0], token, token_optional, records, problems)
        elif key == "version" and value != example[key]:
            problems.append(f"{where}: version {value}, the page shows {example[key]}")


def main():
    topics, records = page_records(open(sys.argv[1]).read())
    problems = []
    checked = set()
    for line in open(sys.argv[2]):
        topic, _, payload = line.rstrip("\n").partition(" ")
        record = next((r for p, r in topics.items() if re.match(p, topic)), None)
        if record not in records:
            continue
        example, optional = records[record]
        compare(f"{topic} ({record})", json.loads(payload), example, optional, records, problems)
        checked.add(record)
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    print("checked against the bus page: " + ", ".join(sorted(checked)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
