"""The Python module's objects own their references: a form outlives the graph that loaded it and
charts for another graph, a closed object refuses to be used, and graphs and forms dropped without
close() are let go (10 000 of each, after which the library holds no object of this process)."""
import gc
import os
import resource
import sys

import karstgraph
from python_host_test import raised

MANY = 10_000


def megabytes():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def main(form_file, out):
    failures = []
    first = karstgraph.KarstGraph()
    first.set_host_option("platform", "offscreen")
    first.set_host_option("settingsFile", os.path.join(out, "s.ini"))
    form = first.load_form(form_file)
    first.set_source_form(form)
    first.close()
    # The form, kept after its graph's close(), is the second graph's source.
    second = karstgraph.KarstGraph()
    second.set_source_form(form)
    second.request("GenerateChart_HourlyGraph1", 2, 57.0)
    second.export_chart(os.path.join(out, "second.csv"))
    # A graph dropped without close() while its form lives on: the form still serves a third.
    del second
    third = karstgraph.KarstGraph()
    third.set_source_form(form)
    form.close()
    for e, call in [(raised(third.set_source_form, form), "a closed form"),
                    (raised(first.request, "GraphInitialize"), "a closed graph")]:
        if not isinstance(e, ValueError) or "closed" not in str(e):
            failures.append(f"{call} used: {e!r}")
    third.request("GenerateChart_HourlyGraph1", 2, 57.0)  # the form it was given is its own to keep
    del third
    third = None
    karstgraph.KarstGraph().close_windows()

    start = megabytes()
    for n in range(MANY):
        graph = karstgraph.KarstGraph()
        graph.set_source_form(graph.load_form(form_file))
        if n == MANY // 10:
            tenth = megabytes()
    del graph
    gc.collect()
    print(f"{MANY} graphs and forms: peak {start:.0f} MB before, {tenth:.0f} MB after {MANY // 10}, "
          f"{megabytes():.0f} MB after all")
    if karstgraph.objects_alive():
        failures.append("objects are still held after every graph and form was dropped")
    print(*failures, sep="\n", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
