"""What every part of the benchmark shares."""

TIMEOUT = 60.0  # for any one thing a run waits for


class BenchError(Exception):
    """A run that could not be measured; the benchmark goes on with the next."""
