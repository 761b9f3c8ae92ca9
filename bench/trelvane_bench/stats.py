"""Ratios, differences and how figures print."""


def fmt(value):
    if value is None:
        return "—"
    if isinstance(value, float) and value != int(value) and abs(value) < 100:
        return "%.2f" % value if abs(value) < 10 else "%.1f" % value
    return "%d" % round(value)


def ratio(a, b):
    if a is None or b is None:
        return None
    if b == 0:
        return 1.0 if a == 0 else None
    return a / b


def difference(a, b):
    if a is None or b is None:
        return None
    return a - b
