#!/usr/bin/env python3
"""Runs a command and prints the CPU seconds (user + system) it and the
children it waited for used. Usage: cpu.py CMD ARGS..."""
import os
import subprocess
import sys

proc = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(proc.pid, 0)
proc.returncode = os.waitstatus_to_exitcode(status)
if proc.returncode != 0:
    sys.exit(proc.returncode if proc.returncode > 0 else 1)
print(f"{usage.ru_utime + usage.ru_stime:.6f}")
