"""The summary: each measure per program, trelvane's per-round ratios to the
others (and differences where a measure is a few milliseconds), the figures
against the reference floor, the idle table per thread name, the goals and
the CSV.

A figure is the median over the rounds of trelvane's value divided by the
reference floor's in the same round (programs.reference_floor): rounds run
alternately, so a round's ratio cancels what the machine was doing then."""

import csv
import statistics

from .stats import difference, fmt, ratio

# (key, label, how trelvane is compared with the others beside the ratio to
# the reference floor: True a ratio to each, "difference" also its excess
# over each, for idle and latency figures of a few milliseconds).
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
    # Per-thread scheduler time and wakeups (idle.thread_times), per process
    # and for the whole tree, each time beside its wakeups.
    ("idle_sched_ms", "idle CPU of the UI process, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_ui_wakeups", "idle wakeups of the UI process (per idle period)", "difference"),
    ("idle_tree_cpu_ms", "idle CPU of the process tree (ms per idle period)", True),
    ("idle_tree_sched_ms", "idle CPU of the process tree, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_tree_wakeups", "idle wakeups of the process tree (per idle period)", "difference"),
    ("idle_web_sched_ms", "idle CPU of the web process(es), scheduler's count (ms)", "difference"),
    ("idle_web_wakeups", "idle wakeups of the web process(es)", "difference"),
    ("idle_network_sched_ms", "idle CPU of the network process, scheduler's count (ms)",
     "difference"),
    ("idle_network_wakeups", "idle wakeups of the network process", "difference"),
    ("idle_sandbox_sched_ms", "idle CPU of bwrap and xdg-dbus-proxy, scheduler's count (ms)",
     "difference"),
    ("idle_sandbox_wakeups", "idle wakeups of bwrap and xdg-dbus-proxy", "difference"),
]

NAME_WIDTH = 34  # "trelvane/floor-sandboxed-switches"


def _line(name, med, lo, hi, values):
    return "  %-*s %10s %10s %10s   %s" % (NAME_WIDTH, name, med, lo, hi, values)


def _per_round(results, key, other, compare):
    return [compare(t.get(key), o.get(key)) for t, o in zip(results["trelvane"], results[other])]


def _compared_rows(key, name, pairs, show, lines, rows):
    present = [r for r in pairs if r is not None]
    if not present:
        return
    med = statistics.median(present)
    lines.append(_line(name, show(med), show(min(present)), show(max(present)),
                       " ".join("—" if r is None else show(r) for r in pairs)))
    for n, r in enumerate(pairs, 1):
        rows.append([key, name, "run%d" % n, r])
    rows += [[key, name, "median", med], [key, name, "min", min(present)],
             [key, name, "max", max(present)]]


def show_ratio(r):
    return "%.3f" % r


def summarise(results, programs, base):
    """Prints the table and returns its rows for the CSV.  BASE is the
    reference floor: every measure gets trelvane's ratio to it."""
    rows = []
    lines = ["", "ratios are trelvane's value over the other program's in the same round; "
             "their median is the figure (the figures to read: against %s)" % base]
    for key, label, compared in METRICS:
        have = [p for p in programs if any(key in r for r in results[p.name])]
        if not have:
            continue
        lines.append("")
        lines.append(label)
        lines.append(_line("", "median", "min", "max", "runs"))
        for p in have:
            values = [r.get(key) for r in results[p.name]]
            present = [v for v in values if v is not None]
            if not present:
                continue
            med, lo, hi = statistics.median(present), min(present), max(present)
            lines.append(_line(p.name, fmt(med), fmt(lo), fmt(hi), " ".join(fmt(v) for v in values)))
            for n, v in enumerate(values, 1):
                rows.append([key, p.name, "run%d" % n, v])
            rows += [[key, p.name, "median", med], [key, p.name, "min", lo], [key, p.name, "max", hi]]
        if "trelvane" not in [p.name for p in have]:
            continue
        for other in have:
            if other.name == "trelvane":
                continue
            if compared is True or other.name == base:
                _compared_rows(key, "trelvane/" + other.name,
                               _per_round(results, key, other.name, ratio), show_ratio, lines, rows)
            if compared == "difference":
                _compared_rows(key, "trelvane−" + other.name,
                               _per_round(results, key, other.name, difference), fmt, lines, rows)
    print("\n".join(lines))
    return rows


def _get(rows, metric, program, stat="median"):
    for m, p, s, v in rows:
        if (m, p, s) == (metric, program, stat):
            return v
    return None


def figures(rows, base):
    """Prints trelvane's figures: for each measure, the median of the per-round
    ratios to the reference floor BASE, with their range."""
    name = "trelvane/" + base
    print("\nthe figures: trelvane against %s, median of the per-round ratios (min–max)" % base)
    for key, label, _ in METRICS:
        med = _get(rows, key, name)
        if med is None:
            continue
        print("  %-74s %7.3f  (%.3f–%.3f)" % (label, med, _get(rows, key, name, "min"),
                                              _get(rows, key, name, "max")))


def goals(rows, base):
    """Whether each goal holds, from the summary rows, against the reference
    floor BASE (and memory also against the engine as it ships)."""
    checks = []

    def ratio_goal(metric, label, limit, other=base):
        r = _get(rows, metric, "trelvane/" + other)
        checks.append((label % limit, r is not None and r <= limit, "%.3f×" % r if r else "—"))

    def excess_goal(metric, label, limit, unit=" ms"):
        d = _get(rows, metric, "trelvane−" + base)
        t, f = _get(rows, metric, "trelvane"), _get(rows, metric, base)
        checks.append((label % limit, d is not None and d <= limit,
                       "%s%s over (%s vs %s)" % (fmt(d), unit, fmt(t), fmt(f))))

    ratio_goal("startup_ms", "start-up ≤ %.2f× " + base, 1.00)
    ratio_goal("pss_anon_kib", "memory, anonymous + shmem ≤ %.2f× " + base, 1.00)
    if _get(rows, "pss_kib", "floor-default") is not None:
        ratio_goal("pss_kib", "memory ≤ %.2f× floor-default", 1.00, "floor-default")
    excess_goal("idle_tree_sched_ms", "idle CPU, tree ≤ %s's + %%g ms" % base, 1)
    excess_goal("idle_tree_wakeups", "idle wakeups, tree ≤ %s's + %%g" % base, 2, "")
    excess_goal("idle_sched_ms", "idle CPU, UI ≤ %s's + %%g ms" % base, 1)
    c = _get(rows, "command_ms", "trelvane")
    checks.append(("command latency ≤ 18 ms", c is not None and c <= 18, "%s ms" % fmt(c)))
    excess_goal("command_ms", "command latency, own ≤ %s's + %%g ms" % base, 2)
    print("\ngoals (medians, against %s)" % base)
    for label, ok, value in checks:
        print("  %-58s %-13s %s" % (label, "holds" if ok else "DOES NOT HOLD", value))


def thread_summary(breakdowns, programs):
    """Median per (process, thread name) over the runs of each program: time
    and wakeups; the rows for the CSV."""
    rows = []
    lines = ["", "idle CPU per thread name, median over the runs (ms per idle period; wakeups: "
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
            rows.append(["idle_thread_wakeups/%s/%s" % key, p.name, "median", n])
        lines.append("  %s" % p.name)
        lines.append("    %-22s %-18s %8s %8s" % ("process", "thread", "ms", "wakeups"))
        for (role, name), ms, n in sorted(table, key=lambda t: -t[1]):
            if ms >= 0.005 or n:
                lines.append("    %-22s %-18s %8.2f %8s" % (role, name, ms, fmt(n)))
    print("\n".join(lines))
    return rows


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f)
        out.writerow(["metric", "program", "statistic", "value"])
        for metric, program, stat, value in rows:
            out.writerow([metric, program, stat, "" if value is None else
                          ("%.4f" % value if isinstance(value, float) else value)])
