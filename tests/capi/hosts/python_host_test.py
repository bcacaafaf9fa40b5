"""The Python module as a host uses it: every request of a form offscreen without waiting, Python's
own errors for values the C surface cannot carry, failures named as the header names them, and the
chart exported at a scale and printed to a printer by name."""
import os
import sys
import threading
import xml.etree.ElementTree

import karstgraph

GRID = [f"GenerateChart_{f}{n}" for f in ("YearlyRpt", "PropGraph", "HourlyGraph") for n in (1, 2, 3)]
OTHERS = ["GenerateChart_BookingsReport", "GenerateChart_SalesDeclaration", "GenerateChart_ServCatSumm",
          "GenerateChart_JobStatusReport"]


def raised(call, *args):
    try:
        call(*args)
    except Exception as e:  # noqa: BLE001 - which one is the point
        return e
    return None


def main(form, out):
    graph = karstgraph.KarstGraph()
    for key, value in [("platform", "offscreen"), ("settingsFile", os.path.join(out, "s.ini")), ("choice", 1)]:
        graph.set_host_option(key, value)
    graph.set_source_form(graph.load_form(form))
    failures = [f"{name}: {e}" for name in GRID + OTHERS
                if (e := raised(graph.request, name, *([6, 1763.0] if name in GRID else [])))]
    for args, kind in [((2**32 + 6, 1.0), OverflowError), ((2**31, 1.0), OverflowError),
                       ((2, 2**1100), OverflowError), ((2, "57\x00999"), ValueError)]:
        if not isinstance(raised(graph.request, "GenerateChart_HourlyGraph1", *args), kind):
            failures.append(f"{args!r} raised no {kind.__name__}")
    graph.request("GenerateChart_HourlyGraph1", 6, 2**40)
    graph.export_chart(os.path.join(out, "big.svg"))
    with open(os.path.join(out, "big.svg"), encoding="utf-8") as svg:
        failures += [] if "1099511627776" in svg.read() else ["a total of 2**40 is not charted as itself"]
    try:
        xml.etree.ElementTree.parse(os.path.join(out, "big.svg"))
    except xml.etree.ElementTree.ParseError as e:
        failures.append(f"the SVG is not XML: {e}")
    graph.export_chart(os.path.join(out, "twice.png"), 300, 200, scale=2)
    with open(os.path.join(out, "twice.png"), "rb") as png:
        head = png.read(24)
    if (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")) != (600, 400):
        failures.append("300 x 200 at scale 2 is not 600 x 400")
    e = raised(graph.print_chart, "karstgraph-no-such-printer")
    if getattr(e, "number", None) != 482 or "karstgraph-no-such-printer" not in str(e):
        failures.append(f"printing to no printer: {e!r}")
    other = []
    (thread := threading.Thread(target=lambda: other.append(raised(graph.request, "GraphInitialize")))).start()
    thread.join()
    for e, name, says in [(raised(graph.request, "GenerateChart_HourlyGraph1", 2, None), "UNANSWERED", "no data"),
                          (other[0], "WRONGTHREAD", "another thread")]:
        if getattr(e, "name", None) != name or says not in str(e):
            failures.append(f"expected {name} ({says}), got {e!r}")
    graph.close_windows()
    print(*failures, sep="\n", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
