"""Memory: PSS of the whole process tree, and its anonymous + shared-memory
part, which other programs mapping the same libraries do not move."""

from trelvane_test.procs import memory_kib, process_name, process_tree


def measure_memory(run, verbose=False):
    """{metric: KiB} of RUN's process tree now."""
    pid = run.pid
    memory = {p: memory_kib(p) for p in process_tree(pid)}
    results = {
        "pss_kib": sum(m.get("Pss", 0) for m in memory.values()),
        "pss_anon_kib": sum(m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0) for m in memory.values()),
        "pss_ui_kib": memory[pid].get("Pss", 0),
    }
    if verbose:
        print("  %s tree (PSS, anon+shmem): %s" % (run.program.name, ", ".join(
            "%s %d/%d kB" % (process_name(p), m.get("Pss", 0),
                             m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0))
            for p, m in memory.items())), flush=True)
    return results
