"""The chart of a shopping day: the process tree's PSS against the number of
navigations, for trelvane and the floor, drawn with matplotlib."""


def plot_day(path, series, title):
    """Writes a PNG to PATH; SERIES is {program: [(navigations, PSS KiB,
    anonymous KiB)]}."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    for (name, points), colour in zip(sorted(series.items()), ("tab:blue", "tab:orange",
                                                                 "tab:green", "tab:red")):
        xs = [p[0] for p in points]
        ax.plot(xs, [p[1] / 1024 for p in points], color=colour, label="%s, PSS" % name)
        ax.plot(xs, [p[2] / 1024 for p in points], color=colour, linestyle="--",
                label="%s, anonymous + shmem" % name)
    ax.set_xlabel("navigations")
    ax.set_ylabel("MiB, whole process tree")
    ax.set_title(title)
    ax.set_ylim(bottom=0)
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize="small")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)
