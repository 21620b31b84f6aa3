#!/usr/bin/env python3
"""Print the include graph between source folders and any cycles."""
import os, re, sys, collections
root = sys.argv[1] if len(sys.argv) > 1 else 'src'
inc = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
def folder(path):
    parts = path.split('/')
    if parts[0] == 'platform' and len(parts) > 2:
        return 'platform/' + parts[1]
    return parts[0] if len(parts) > 1 else '(top)'
edges = collections.defaultdict(set)
for d, _, files in os.walk(root):
    for f in files:
        if not f.endswith(('.hpp', '.cpp', '.h')): continue
        p = os.path.join(d, f)
        src = folder(os.path.relpath(p, root))
        for line in open(p, encoding='utf-8', errors='replace'):
            m = inc.match(line)
            if not m: continue
            target = m.group(1)
            if not os.path.exists(os.path.join(root, target)):
                target = os.path.normpath(os.path.join(os.path.relpath(d, root), target))
                if not os.path.exists(os.path.join(root, target)): continue
            dst = folder(target)
            if dst != src: edges[src].add(dst)
for s in sorted(edges):
    print(f"{s} -> {', '.join(sorted(edges[s]))}")
# cycles: strongly connected components
idx, low, st, on, out, n = {}, {}, [], set(), [], [0]
def sc(v):
    idx[v] = low[v] = n[0]; n[0] += 1; st.append(v); on.add(v)
    for w in edges.get(v, ()):
        if w not in idx: sc(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        comp = []
        while True:
            w = st.pop(); on.discard(w); comp.append(w)
            if w == v: break
        if len(comp) > 1: out.append(sorted(comp))
sys.setrecursionlimit(10000)
for v in list(edges): 
    if v not in idx: sc(v)
print("cycles:", "none" if not out else "; ".join(" <-> ".join(c) for c in out))
