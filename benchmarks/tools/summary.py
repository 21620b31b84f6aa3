#!/usr/bin/env python3
"""Merges the parts' rows (in part order) into one list and prints one table."""
import json
import sys
from pathlib import Path


def fmt(v):
    if v is None:
        return "-"
    if isinstance(v, float):
        if v == 0:
            return "0"
        if abs(v) >= 100:
            return f"{v:.0f}"
        if abs(v) >= 1:
            return f"{v:.2f}"
        return f"{v:.4f}"
    return str(v)


def main(parts_dir, out_file):
    rows = []
    for part in sorted(Path(parts_dir).glob("*.json")):
        try:
            got = json.loads(part.read_text())
        except (OSError, ValueError) as e:
            print(f"skipped {part.name}: {e}", file=sys.stderr)
            continue
        if isinstance(got, list):
            rows.extend(r for r in got if isinstance(r, dict) and "name" in r)
    Path(out_file).write_text(json.dumps(rows, indent=1) + "\n")

    work = [r for r in rows if "ours_ms" in r]
    values = [r for r in rows if "value" in r]
    if work:
        head = ["name", "n", "ours_ms", "floor_ms", "peer_ms", "ours/floor", "ours/peer"]
        table = [[r["name"], r.get("n"), r.get("ours_ms"), r.get("floor_ms"), r.get("peer_ms"),
                  r.get("ours_over_floor"), r.get("ours_over_peer")] for r in work]
        show(head, table)
    if values:
        if work:
            print()
        show(["name", "value", "unit"], [[r["name"], r.get("value"), r.get("unit", "")] for r in values])
    print(f"\n{len(rows)} rows in {out_file}")


def show(head, table):
    cells = [head] + [[fmt(c) for c in row] for row in table]
    widths = [max(len(r[i]) for r in cells) for i in range(len(head))]
    for k, r in enumerate(cells):
        print("  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) for i, c in enumerate(r)))
        if k == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
