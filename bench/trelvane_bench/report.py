"""The summary: each measure per program, trelvane's per-round ratios to the
others (and differences where a measure is a few milliseconds), the figures
against the reference floor, the idle table per thread name, the goals and
the CSV.

A figure is the median over the rounds of trelvane's value divided by the
reference floor's in the same round (programs.reference_floor): rounds run
alternately, so a round's ratio cancels what the machine was doing then."""

import collections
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
    # The same once settled (--settled-at seconds after the caption).
    ("idle_settled_tree_sched_ms", "settled idle CPU of the process tree, scheduler's count (ms)",
     "difference"),
    ("idle_settled_tree_wakeups", "settled idle wakeups of the process tree", "difference"),
    ("idle_settled_sched_ms", "settled idle CPU of the UI process (ms)", "difference"),
    ("idle_settled_ui_wakeups", "settled idle wakeups of the UI process", "difference"),
    ("idle_settled_web_sched_ms", "settled idle CPU of the web process(es) (ms)", "difference"),
    ("idle_settled_web_wakeups", "settled idle wakeups of the web process(es)", "difference"),
    ("idle_settled_network_sched_ms", "settled idle CPU of the network process (ms)",
     "difference"),
    ("idle_settled_network_wakeups", "settled idle wakeups of the network process",
     "difference"),
    ("pss_settled_kib", "memory once settled, PSS of the process tree (KiB)", True),
    ("pss_anon_settled_kib", "memory once settled, anonymous+shmem PSS of the tree (KiB)", True),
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

    ratio_goal("startup_ms", "start-up ≤ %.2f× " + base, 1.06)
    ratio_goal("pss_anon_kib", "memory, anonymous + shmem ≤ %.2f× " + base, 1.03)
    for shipped in ("floor-sandboxed-default", "floor-default"):
        if _get(rows, "startup_ms", shipped) is not None:
            ratio_goal("startup_ms", "start-up ≤ %.2f× " + shipped, 0.90, shipped)
            ratio_goal("pss_kib", "memory ≤ %.2f× " + shipped, 0.90, shipped)
            break
    excess_goal("idle_tree_sched_ms", "idle CPU, tree ≤ %s's + %%g ms" % base, 1)
    excess_goal("idle_tree_wakeups", "idle wakeups, tree ≤ %s's + %%g" % base, 2, "")
    if _get(rows, "idle_settled_tree_sched_ms", base) is not None:
        excess_goal("idle_settled_tree_sched_ms", "settled idle CPU, tree ≤ %s's + %%g ms" % base, 1)
        excess_goal("idle_settled_tree_wakeups", "settled idle wakeups, tree ≤ %s's + %%g" % base,
                    2, "")
    excess_goal("idle_sched_ms", "idle CPU, UI ≤ %s's + %%g ms" % base, 1)
    c = _get(rows, "command_ms", "trelvane")
    checks.append(("command latency ≤ 18 ms", c is not None and c <= 18, "%s ms" % fmt(c)))
    excess_goal("command_ms", "command latency, own ≤ %s's + %%g ms" % base, 2)
    print("\ngoals (medians, against %s)" % base)
    for label, ok, value in checks:
        print("  %-58s %-13s %s" % (label, "holds" if ok else "DOES NOT HOLD", value))


def thread_summary(breakdowns, programs, when, metric):
    """Median per (process, thread name) over the runs of each program: time
    and wakeups, and what the thread waited in when it slept (its system
    call, sampled: a poll with a timeout is a timer, one without is woken
    by a file descriptor); the rows for the CSV, named METRIC_sched_ms/...
    and METRIC_wakeups/...."""
    rows = []
    lines = ["", "idle CPU per thread name %s, median over the runs (ms per idle period; "
             "wakeups: times put on a CPU; what it waits in while asleep)" % when]
    for p in programs:
        runs = breakdowns.get(p.name) or []
        if not runs:
            continue
        names = sorted({k for r in runs for k in r})
        table = []
        for key in names:
            ms = statistics.median(r.get(key, (0.0, 0, ""))[0] for r in runs)
            n = statistics.median(r.get(key, (0.0, 0, ""))[1] for r in runs)
            waits = collections.Counter(w for r in runs
                                        for w in r.get(key, (0.0, 0, ""))[2].split("; ") if w)
            table.append((key, ms, n, "; ".join(w for w, _ in waits.most_common(2))))
            rows.append(["%s_sched_ms/%s/%s" % ((metric,) + key), p.name, "median", ms])
            rows.append(["%s_wakeups/%s/%s" % ((metric,) + key), p.name, "median", n])
        lines.append("  %s" % p.name)
        lines.append("    %-22s %-18s %8s %8s  %s" % ("process", "thread", "ms", "wakeups",
                                                    "waits in"))
        for (role, name), ms, n, waits in sorted(table, key=lambda t: -t[1]):
            if ms >= 0.005 or n:
                lines.append("    %-22s %-18s %8.2f %8s  %s" % (role, name, ms, fmt(n), waits))
    print("\n".join(lines))
    return rows


# The work parts: (key, label, how the figure compares: "ratio" of medians,
# "difference" of the values).
WORK_METRICS = [
    ("nav_load_ms", "typed navigation, Return to the load event (ms)", "ratio"),
    ("nav_caption_ms", "typed navigation, Return to the caption (ms)", "ratio"),
    ("day_pss_start_kib", "day: tree PSS before the first navigation (KiB)", "difference"),
    ("day_pss_end_kib", "day: tree PSS after the navigations (KiB)", "difference"),
    ("day_pss_peak_kib", "day: highest tree PSS read (KiB)", "difference"),
    ("day_processes_end", "day: processes in the tree after the navigations", "difference"),
    ("day_pss_growth_kib", "day: growth of the tree's PSS over the navigations, the last "
     "5 readings' mean less the first (KiB)", "difference"),
    ("day_anon_growth_kib", "day: growth of its anonymous + shmem PSS, the same (KiB)",
     "difference"),
    ("popup_first_pss_kib", "pop-ups: tree PSS the first opened and closed pop-up left (KiB)",
     "difference"),
    ("popup_each_pss_kib", "pop-ups: tree PSS each later pop-up left (KiB)", "difference"),
    ("popup_each_anon_kib", "pop-ups: anonymous + shmem PSS each later pop-up left (KiB)",
     "difference"),
    ("popups_pss_after_kib", "pop-ups: tree PSS after them all (KiB)", "difference"),
    ("anim_command_ms", "command latency while the page animates (ms)", "difference"),
    ("popups_command_ms", "command latency while 5 pop-ups load (ms)", "difference"),
]


def _p90(values):
    if len(values) < 2:
        return values[0] if values else None
    return statistics.quantiles(values, n=10, method="inclusive")[8]


def day_report(work, names, base):
    """Prints the work parts' figures for the programs NAMES (the reference
    floor BASE and trelvane); returns the rows for the CSV."""
    rows = []
    lines = ["", "the work parts: trelvane against %s in the same run (median and 90th "
             "percentile where a part measured many; the last column trelvane's ratio of "
             "medians or its excess)" % base]
    for key, label, compare in WORK_METRICS:
        have = [n for n in names if work.get(n, {}).get(key)]
        if not have:
            continue
        lines.append("")
        lines.append(label)
        meds = {}
        for n in have:
            values = work[n][key]
            med, p90 = statistics.median(values), _p90(values)
            meds[n] = med
            rows += [[key, n, "median", med], [key, n, "p90", p90], [key, n, "count", len(values)]]
            lines.append("  %-34s median %10s   p90 %10s   (%d)" % (n, fmt(med), fmt(p90),
                                                                    len(values)))
        if "trelvane" in meds and base in meds:
            if compare == "ratio" and meds[base]:
                r = meds["trelvane"] / meds[base]
                rows.append([key, "trelvane/" + base, "median", r])
                lines.append("  %-34s %.3f×" % ("trelvane/" + base, r))
            d = meds["trelvane"] - meds[base]
            rows.append([key, "trelvane−" + base, "median", d])
            lines.append("  %-34s %s" % ("trelvane−" + base, fmt(d)))
    print("\n".join(lines))
    return rows


def work_goals(rows, base):
    """Whether the goals of the work parts hold."""
    checks = []
    r = _get(rows, "nav_load_ms", "trelvane/" + base)
    if r is not None:
        checks.append(("navigation, to the load event, median ≤ 1.02× " + base, r <= 1.02,
                       "%.3f×" % r))
    r = _get(rows, "nav_caption_ms", "trelvane/" + base)
    if r is not None:
        checks.append(("navigation, to the caption, median ≤ 1.02× " + base, r <= 1.02,
                       "%.3f×" % r))
    d = _get(rows, "day_pss_growth_kib", "trelvane−" + base)
    if d is not None:
        checks.append(("day: PSS growth ≤ %s's + 5 MiB" % base, d <= 5 * 1024,
                       "%+.1f MiB" % (d / 1024)))
    e = _get(rows, "popup_each_pss_kib", "trelvane")
    if e is not None:
        checks.append(("each closed pop-up leaves ≤ 1 MiB", e <= 1024, "%.0f KiB" % e))
    for key, label in (("anim_command_ms", "while the page animates"),
                       ("popups_command_ms", "while 5 pop-ups load")):
        p = _get(rows, key, "trelvane", "p90")
        if p is not None:
            checks.append(("command latency %s, p90 ≤ 50 ms" % label, p <= 50, "%s ms" % fmt(p)))
    if checks:
        print("\ngoals of the work parts")
        for label, ok, value in checks:
            print("  %-58s %-13s %s" % (label, "holds" if ok else "DOES NOT HOLD", value))


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f)
        out.writerow(["metric", "program", "statistic", "value"])
        for metric, program, stat, value in rows:
            out.writerow([metric, program, stat, "" if value is None else
                          ("%.4f" % value if isinstance(value, float) else value)])
