"""The Python module as a host uses it: every request of a form offscreen without waiting, Python's
own errors for values the C surface cannot carry, and failures named as the header names them."""
import os
import sys
import threading

import karstgraph

GRID = [f"GenerateChart_{f}{n}" for f in ("YearlyRpt", "PropGraph", "HourlyGraph") for n in (1, 2, 3)]
OTHERS = ["GenerateChart_BookingsReport", "GenerateChart_SalesDeclaration", "GenerateChart_ServCatSumm",
          "GenerateChart_JobStatusReport"]


def raised(call):
    try:
        call()
    except Exception as e:  # noqa: BLE001 - which one is the point
        return e
    return None


def main(form, out):
    failures = []
    with karstgraph.KarstGraph() as graph:
        graph.set_host_option("platform", "offscreen")
        graph.set_host_option("settingsFile", os.path.join(out, "settings.ini"))
        graph.set_host_option("choice", 1)
        graph.set_source_form(graph.load_form(form))
        for name in GRID + OTHERS:
            e = raised(lambda: graph.request(name, *([6, 1763.0] if name in GRID else [])))
            if e:
                failures.append(f"{name}: {e}")
        for args, kind in [((2**32 + 6, 1.0), OverflowError), ((2**31, 1.0), OverflowError),
                           ((2, 2**1100), OverflowError), ((2, "57\x00999"), ValueError)]:
            if not isinstance(raised(lambda: graph.request("GenerateChart_HourlyGraph1", *args)), kind):
                failures.append(f"{args!r} raised no {kind.__name__}")
        graph.request("GenerateChart_HourlyGraph1", 6, 2**40)
        graph.export_chart(os.path.join(out, "big.svg"))
        with open(os.path.join(out, "big.svg"), encoding="utf-8") as svg:
            if "1099511627776" not in svg.read():
                failures.append("a total of 2**40 is not charted as itself")
        for call, name in [(lambda: graph.request("GenerateChart_HourlyGraph1", 2, None), "UNANSWERED"),
                           (lambda: graph.request("NoSuchRequest"), "UNKNOWNNAME")]:
            e = raised(call)
            if getattr(e, "name", None) != name:
                failures.append(f"expected {name}, got {e!r}")
        other = []
        thread = threading.Thread(target=lambda: other.append(raised(lambda: graph.request("GraphInitialize"))))
        thread.start()
        thread.join()
        if getattr(other[0], "name", None) != "WRONGTHREAD":
            failures.append(f"from another thread: {other[0]!r}")
        graph.close_windows()
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
