#!/usr/bin/env python3
"""Opens a KarstGraph chart window from Python and waits until it is closed:

    python3 chart_window.py FORM.json GenerateChart_HourlyGraph1 --series 2 --total 57

--export OUT.png|.svg|.pdf writes the chart instead of waiting; --offscreen draws it without a screen,
where no one answers a dialog: --choice N (0 to 6, -99 to cancel) answers the data choice of the
measure-choice requests, and a message box ends the request with its text. --labels puts value
labels on the chart without touching the stored chart style.
"""
import argparse
import sys

import karstgraph


def main():
    parser = argparse.ArgumentParser(description="Opens a KarstGraph chart window.")
    parser.add_argument("form", help="the JSON form file with the report grids")
    parser.add_argument("request", help="e.g. GenerateChart_HourlyGraph1 or GenerateChart_JobStatusReport")
    parser.add_argument("--series", type=int, help="lNumSeries of a grid request")
    parser.add_argument("--total", type=float, help="vTotal of a grid request")
    parser.add_argument("--choice", type=int, help="the measure of a measure-choice request (0 to 6, -99 cancels)")
    parser.add_argument("--export", help="write the chart to this file and close the window")
    parser.add_argument("--offscreen", action="store_true", help="windows no display shows")
    parser.add_argument("--labels", action="store_true", help="value labels on, whatever the stored style")
    args = parser.parse_args()

    with karstgraph.KarstGraph() as graph:
        try:
            if args.offscreen:
                graph.set_host_option("platform", "offscreen")
            if args.labels:
                graph.set_host_option("valueLabels", "1")
            if args.choice is not None:
                graph.set_host_option("choice", args.choice)
            graph.set_source_form(graph.load_form(args.form))
            grid = [] if args.series is None and args.total is None else [args.series or 0, args.total]
            graph.request(args.request, *grid)
            if args.export:
                graph.export_chart(args.export)
                graph.close_windows()
            else:
                graph.run_windows()
        except karstgraph.KarstGraphError as e:
            print(f"{args.request}: {e}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
