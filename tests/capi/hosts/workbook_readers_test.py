"""Workbooks read back by real readers. `openpyxl`: charts of every kind written by `karstgraph render`
and by the Python module, read back cell by cell (values and types, the number format, the About
sheet) and chart by chart (its type, the cells its series, categories and titles name, the series'
colours as the SVG of the same chart paints them). `libreoffice`: LibreOffice Calc opens the same
workbooks headless and converts them to CSV and PDF in one start each; the CSV holds our CSV
export's values, value for value. A reader that is not installed skips its test (exit 77), naming
the Debian package the test script installs."""
import csv
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77

# request, its arguments for `render`, the style stored, the chart type openpyxl reads, the number format
CASES = [
    ("hourly-bar", ["GenerateChart_HourlyGraph1", "--series", "6", "--total", "1763"], "Bar", "BarChart", "General"),
    ("hourly-money", ["GenerateChart_HourlyGraph2", "--series", "6", "--total", "4724.68"], "Plot", "LineChart",
     "$0.00"),
    # Whole totals, but values with cents: the whole-number form would hide them.
    ("prop-whole", ["GenerateChart_PropGraph2", "--total", "12"], "Area", "AreaChart", "General"),
    ("bookings-pie", ["GenerateChart_BookingsReport", "--choice", "1"], "Pie", "PieChart", "$0.00"),
    ("jobs-bar", ["GenerateChart_JobStatusReport"], "Bar", "BarChart", "0"),
]
FIRST_VALUE_ROW = 4  # under the title, a gap and the series names


def openpyxl_or_none():
    try:
        import openpyxl
    except ImportError:
        # Debian's package, when the tests run under another Python than the system's.
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import openpyxl
        except ImportError:
            return None
    return openpyxl


def render(tool, form, out, case, extension):
    name, args, style, _, _ = case
    settings = os.path.join(out, name + ".ini")
    with open(settings, "w", encoding="utf-8") as ini:
        ini.write(f"[Tavix]\n2dCharts\\Style={style}\n2dCharts\\View3D= 0\n")
    path = os.path.join(out, name + extension)
    subprocess.run([tool, "render", form, *args, "--settings", settings, "-o", path], check=True,
                   stdout=subprocess.DEVNULL)
    return path


def our_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


def label(text):
    """A label as our CSV keeps it from being read as a formula, and as the workbook holds it (a text cell)."""
    return text[1:] if text.startswith("'") and text[1:2] in "=+-@" else text


def check_values(sheet, table, failures, name):
    """The sheet's table is our CSV's turned on its side: series in columns, points in rows."""
    heads, rows = table[0], table[1:]
    for s, row in enumerate(rows, start=2):
        if sheet.cell(3, s).value != label(row[0]):
            failures.append(f"{name}: series {s - 1} is headed {sheet.cell(3, s).value!r}, not {row[0]!r}")
        for p, text in enumerate(row[1:], start=FIRST_VALUE_ROW):
            cell = sheet.cell(p, s)
            if sheet.cell(p, 1).value != label(heads[p - FIRST_VALUE_ROW + 1]):
                failures.append(f"{name}: point {p - FIRST_VALUE_ROW + 1} is headed {sheet.cell(p, 1).value!r}")
            if text == "":
                continue
            if cell.data_type != "n" or float(cell.value) != float(text):
                failures.append(f"{name}: {cell.coordinate} holds {cell.value!r} ({cell.data_type}), not {text}")


def svg_colours(path):
    with open(path, encoding="utf-8") as svg:
        return {c.upper() for c in re.findall(r'fill="#([0-9a-fA-F]{6})"', svg.read())}


def rgb(fill):
    """The RGB of a solid fill, as openpyxl's versions give it."""
    if fill is None or fill.srgbClr is None:
        return ""
    return (fill.srgbClr if isinstance(fill.srgbClr, str) else fill.srgbClr.val).upper()


def check_chart(sheet, chart, case, table, colours, failures):
    name, _, _, kind, _ = case
    quoted = "'" + sheet.title.replace("'", "''") + "'"
    if type(chart).__name__ != kind:
        failures.append(f"{name}: a {type(chart).__name__}, not a {kind}")
    if chart.title.tx.strRef.f != f"{quoted}!$A$1":
        failures.append(f"{name}: the chart's title is {chart.title.tx.strRef.f}, not the sheet's title cell")
    last = FIRST_VALUE_ROW + len(table[0]) - 2
    for i, series in enumerate(chart.series):
        fill = rgb(series.spPr.solidFill) if series.spPr else ""
        line = rgb(series.spPr.ln.solidFill) if series.spPr and series.spPr.ln else ""
        if kind == "PieChart":
            last_column = chr(ord("A") + len(table) - 1)  # one slice per series
            if series.val.numRef.f != f"{quoted}!$B${FIRST_VALUE_ROW}:${last_column}${FIRST_VALUE_ROW}":
                failures.append(f"{name}: the pie reads {series.val.numRef.f}")
            for point in series.dPt:
                if rgb(point.spPr.solidFill) not in colours:
                    failures.append(f"{name}: slice {point.idx} is coloured as no slice of our picture")
            continue
        column = chr(ord("B") + i)
        expected = {"val": f"{quoted}!${column}${FIRST_VALUE_ROW}:${column}${last}",
                    "cat": f"{quoted}!$A${FIRST_VALUE_ROW}:$A${last}", "tx": f"{quoted}!${column}$3"}
        got = {"val": series.val.numRef.f, "cat": series.cat.strRef.f if series.cat.strRef else series.cat.numRef.f,
               "tx": series.tx.strRef.f}
        if got != expected:
            failures.append(f"{name}: series {i + 1} names {got}, not {expected}")
        if (fill or line) not in colours:
            failures.append(f"{name}: series {i + 1} is coloured {fill or line}, which our picture does not paint")
    if kind != "PieChart" and len(chart.series) != len(table) - 1:
        failures.append(f"{name}: {len(chart.series)} series charted of {len(table) - 1}")


def check_about(book, case, form, failures, before):
    name, args = case[0], case[1]
    about = {row[0]: row[1] for row in book["About"].iter_rows(values_only=True)}
    if about.get("Request") != args[0]:
        failures.append(f"{name}: the About sheet names the request {about.get('Request')!r}")
    with open(form, encoding="utf-8") as f:
        pickers = json.load(f)
    text = json.dumps(pickers)
    dates = re.findall(r'"dtp(From|To)Date": "(\d{4}-\d\d-\d\d)"', text)
    for which, iso in dates:
        if about.get(which) != datetime.datetime.fromisoformat(iso):
            failures.append(f"{name}: {which} is {about.get(which)!r}, not the form's {iso}")
    made = about.get("Made")
    earliest = before - datetime.timedelta(seconds=1)
    if not isinstance(made, datetime.datetime) or not earliest <= made <= datetime.datetime.now():
        failures.append(f"{name}: made {made!r}, not while the test ran")


def openpyxl_test(tool, form, out, python_module):
    openpyxl = openpyxl_or_none()
    if openpyxl is None:
        print("skipped: openpyxl is not installed (Debian's python3-openpyxl; scripts/test.sh installs it)")
        return SKIPPED
    failures = []
    for case in CASES:
        name, number_format = case[0], case[4]
        before = datetime.datetime.now().replace(microsecond=0)
        book = openpyxl.load_workbook(render(tool, form, out, case, ".xlsx"))
        table = our_csv(render(tool, form, out, case, ".csv"))
        colours = svg_colours(render(tool, form, out, case, ".svg"))
        sheet = book.worksheets[0]
        if book.sheetnames[1:] != ["About"]:
            failures.append(f"{name}: sheets {book.sheetnames}")
        title = sheet.cell(1, 1).value or ""
        if sheet.title != " ".join(re.sub(r"[][:*?/\\]", "", title).split())[:31].strip():
            failures.append(f"{name}: the sheet {sheet.title!r} is not named after its title {title!r}")
        check_values(sheet, table, failures, name)
        if sheet.cell(FIRST_VALUE_ROW, 2).number_format != number_format:
            failures.append(f"{name}: values written as {sheet.cell(FIRST_VALUE_ROW, 2).number_format!r}")
        if len(sheet._charts) != 1:
            failures.append(f"{name}: {len(sheet._charts)} charts")
        else:
            check_chart(sheet, sheet._charts[0], case, table, colours, failures)
        check_about(book, case, form, failures, before)
    # The Python module's export writes the same workbook.
    sys.path.insert(0, python_module)
    import karstgraph
    graph = karstgraph.KarstGraph()
    graph.set_host_option("platform", "offscreen")
    graph.set_host_option("settingsFile", os.path.join(out, "python.ini"))
    graph.set_source_form(graph.load_form(form))
    graph.request("GenerateChart_HourlyGraph1", 6, 1763.0)
    graph.export_chart(os.path.join(out, "python.xlsx"))
    graph.close_windows()
    book = openpyxl.load_workbook(os.path.join(out, "python.xlsx"))
    if book["About"]["B2"].value != "GenerateChart_HourlyGraph1" or len(book.worksheets[0]._charts) != 1:
        failures.append("the Python module's workbook is not the request's")
    print(*failures, sep="\n", file=sys.stderr)
    return 1 if failures else 0


def libreoffice_test(tool, form, out):
    soffice = shutil.which("soffice")
    if soffice is None:
        print("skipped: LibreOffice Calc is not installed "
              "(Debian's libreoffice-calc-nogui; scripts/test.sh installs it)")
        return SKIPPED
    workbooks = [render(tool, form, out, case, ".xlsx") for case in CASES]
    tables = {case[0]: our_csv(render(tool, form, out, case, ".csv")) for case in CASES}
    failures = []
    with tempfile.TemporaryDirectory() as profile:
        # Its own profile: no first-start dialog, no user's settings, no lock on another run's.
        start = [soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--norestore"]
        # Raw values (not as shown), UTF-8, comma-separated: the first sheet, the values'.
        raw = "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false"
        for target in (raw, "pdf"):
            subprocess.run([*start, "--convert-to", target, "--outdir", os.path.join(out, "calc"), *workbooks],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    for case in CASES:
        name = case[0]
        with open(os.path.join(out, "calc", name + ".csv"), encoding="utf-8", newline="") as f:
            calc = [row for row in csv.reader(f)]
        ours = tables[name]
        # Our table turned on its side: the series' columns, the points' rows under the heads.
        heads, values = calc[2], calc[3:]
        side = [[heads[s + 1]] + [values[p][s + 1] if s + 1 < len(values[p]) else "" for p in range(len(values))]
                for s in range(len(ours) - 1)]
        for s, (mine, theirs) in enumerate(zip(ours[1:], side), start=1):
            if label(mine[0]) != theirs[0]:
                failures.append(f"{name}: Calc heads series {s} {theirs[0]!r}, we {mine[0]!r}")
            for p, (a, b) in enumerate(zip(mine[1:], theirs[1:]), start=1):
                if (a == "") != (b == "") or (a and float(a) != float(b)):
                    failures.append(f"{name}: series {s} point {p}: Calc reads {b!r}, our CSV {a!r}")
        if [label(h) for h in ours[0][1:]] != [row[0] for row in values]:
            failures.append(f"{name}: Calc's point heads {[row[0] for row in values]}")
        with open(os.path.join(out, "calc", name + ".pdf"), "rb") as pdf:
            if not pdf.read(5) == b"%PDF-":
                failures.append(f"{name}: Calc made no PDF")
    print(*failures, sep="\n", file=sys.stderr)
    return 1 if failures else 0


def main(mode, tool, form, out, python_module):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    if mode == "openpyxl":
        return openpyxl_test(tool, form, out, python_module)
    return libreoffice_test(tool, form, out)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
