"""The summary table, the goals and the CSV."""

import statistics

from .stats import difference, fmt, ratio


METRICS = [
    ("startup_ms", "start-up, exec to caption (ms)", True),
    ("pss_kib", "memory, PSS of the process tree (KiB)", True),
    ("pss_anon_kib", "memory, anonymous+shmem PSS of the process tree (KiB)", True),
    ("idle_cpu_ms", "idle CPU of the UI process (ms per idle period)", True),
    ("command_ms", "command latency, Return to request (ms); the floors load at once on Return",
     "difference"),
    ("startup_ui_cpu_ms", "start-up, CPU time of the UI process until the caption (ms)",
     "difference"),
    ("startup_tree_cpu_ms", "start-up, CPU time of the process tree until the caption (ms)",
     "difference"),
    ("window_ms", "exec to window mapped (ms)", True),
    ("request_ms", "exec to page request (ms)", True),
    ("pss_ui_kib", "memory, PSS of the UI process (KiB)", True),
    ("idle_sched_ms", "idle CPU of the UI process, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_tree_cpu_ms", "idle CPU of the process tree (ms per idle period)", True),
    # Per-thread scheduler time of the whole tree (see thread_times); an idle
    # figure is read as trelvane's excess over the other program's, in ms.
    ("idle_tree_sched_ms", "idle CPU of the process tree, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_web_sched_ms", "idle CPU of the web process(es), scheduler's count (ms)", "difference"),
    ("idle_network_sched_ms", "idle CPU of the network process, scheduler's count (ms)",
     "difference"),
    ("idle_sandbox_sched_ms", "idle CPU of bwrap and xdg-dbus-proxy, scheduler's count (ms)",
     "difference"),
    ("idle_tree_runs", "times the tree's threads were put on a CPU while idle", "difference"),
]


def summarise(results, programs):
    """Prints the table and returns its rows for the CSV."""
    rows = []
    lines = []
    for key, label, compared in METRICS:
        have = [p for p in programs if any(key in r for r in results[p.name])]
        if not have:
            continue
        lines.append("")
        lines.append(label)
        lines.append("  %-24s %10s %10s %10s   %s" % ("", "median", "min", "max", "runs"))
        for p in have:
            values = [r.get(key) for r in results[p.name]]
            present = [v for v in values if v is not None]
            if not present:
                continue
            med, lo, hi = statistics.median(present), min(present), max(present)
            lines.append("  %-24s %10s %10s %10s   %s" % (p.name, fmt(med), fmt(lo), fmt(hi),
                                                          " ".join(fmt(v) for v in values)))
            for n, v in enumerate(values, 1):
                rows.append([key, p.name, "run%d" % n, v])
            rows += [[key, p.name, "median", med], [key, p.name, "min", lo], [key, p.name, "max", hi]]
        if not compared or "trelvane" not in [p.name for p in have]:
            continue
        for other in have:
            if other.name == "trelvane":
                continue
            if compared == "difference":
                name = "trelvane−" + other.name
                pairs = [difference(t.get(key), o.get(key))
                         for t, o in zip(results["trelvane"], results[other.name])]
                show = fmt
            else:
                name = "trelvane/" + other.name
                pairs = [ratio(t.get(key), o.get(key))
                         for t, o in zip(results["trelvane"], results[other.name])]
                show = "%.3f".__mod__
            present = [r for r in pairs if r is not None]
            if not present:
                continue
            med = statistics.median(present)
            lines.append("  %-24s %10s %10s %10s   %s" % (
                name, show(med), show(min(present)), show(max(present)),
                " ".join("—" if r is None else show(r) for r in pairs)))
            for n, r in enumerate(pairs, 1):
                rows.append([key, name, "run%d" % n, r])
            rows += [[key, name, "median", med], [key, name, "min", min(present)],
                     [key, name, "max", max(present)]]
    print("\n".join(lines))
    return rows


def goals(rows):
    """Whether each goal holds, from the summary rows."""
    def get(metric, program, stat="median"):
        for m, p, s, v in rows:
            if (m, p, s) == (metric, program, stat):
                return v
        return None

    # Trelvane runs its web processes in the engine's sandbox wherever the
    # machine has it; the floor to hold it to is then the sandboxed one.
    base = "floor-sandboxed" if get("startup_ms", "floor-sandboxed") is not None else "floor"
    checks = []

    def ratio_goal(metric, label, limit, base=base):
        r = get(metric, "trelvane/" + base)
        checks.append((label % limit, r is not None and r <= limit, "%.3f×" % r if r else "—"))

    def excess_goal(metric, label, limit):
        d = get(metric, "trelvane−" + base)
        t, f = get(metric, "trelvane"), get(metric, base)
        checks.append((label % limit, d is not None and d <= limit,
                       "%s ms over (%s vs %s ms)" % (fmt(d), fmt(t), fmt(f))))

    ratio_goal("startup_ms", "start-up ≤ %.2f× " + base, 1.00)
    if get("pss_kib", "floor-default") is not None:
        ratio_goal("pss_kib", "memory ≤ %.2f× floor-default", 1.00, "floor-default")
    ratio_goal("pss_kib", "memory ≤ %.2f× floor (same painting)", 1.00, "floor")
    excess_goal("idle_tree_sched_ms", "idle CPU, tree ≤ %s's + %%g ms" % base, 2)
    excess_goal("idle_sched_ms", "idle CPU, UI ≤ %s's + %%g ms" % base, 1)
    c = get("command_ms", "trelvane")
    checks.append(("command latency ≤ 18 ms", c is not None and c <= 18, "%s ms" % fmt(c)))
    excess_goal("command_ms", "command latency, own ≤ %s's + %%g ms" % base, 2)
    print("\ngoals (medians)")
    for label, ok, value in checks:
        print("  %-44s %-13s %s" % (label, "holds" if ok else "DOES NOT HOLD", value))


def thread_summary(breakdowns, programs):
    """Median per (process, thread name) over the runs of each program; the
    rows for the CSV."""
    rows = []
    lines = ["", "idle CPU per thread name, median over the runs (ms per idle period; "
             "times put on a CPU)"]
    for p in programs:
        runs = breakdowns.get(p.name) or []
        if not runs:
            continue
        names = sorted({k for r in runs for k in r})
        table = []
        for key in names:
            ms = statistics.median(r.get(key, (0.0, 0))[0] for r in runs)
            n = statistics.median(r.get(key, (0.0, 0))[1] for r in runs)
            table.append((key, ms, n))
            rows.append(["idle_thread_sched_ms/%s/%s" % key, p.name, "median", ms])
            rows.append(["idle_thread_runs/%s/%s" % key, p.name, "median", n])
        lines.append("  %s" % p.name)
        for (role, name), ms, n in sorted(table, key=lambda t: -t[1]):
            if ms >= 0.005 or n:
                lines.append("    %-22s %-18s %8.2f %6d" % (role, name, ms, n))
    print("\n".join(lines))
    return rows
