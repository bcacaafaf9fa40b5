#!/usr/bin/env python3
"""The job status request as a user runs it: a whole `karstgraph render` process over each jobs
database that bench_jobstatus made ($TMPDIR/kg-bench-jobs), timed, its peak memory taken from the
system, and the chart's thirteen counts checked against the same counts in SQL.

usage: jobstatus_process.py PATH/TO/karstgraph [RUNS]     (run bench_jobstatus once first)
"""
import csv, glob, json, os, sqlite3, statistics, subprocess, sys, tempfile, time

tool = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
folder = os.path.join(tempfile.gettempdir(), "kg-bench-jobs")
work = tempfile.mkdtemp(prefix="kg-jobstatus-")
captions = ["Unconfirmed", "Unscheduled", "Cancelled", "Postponed", "Confirmed", "Invoiced", "Paid", "Completed",
            "Deposit Taken", "Follow-up Due", "Balance Owing", "Paid with Extras", "Imported"]
form = os.path.join(work, "form.json")
json.dump({"dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31", "cboFields": {"1": captions}}, open(form, "w"))

# The chart's categories in SQL: numbers as the host's texts read them ("" and NULL as 0).
n = lambda f: "coalesce(CAST(%s AS REAL), 0)" % f
tests = ["f26 = 'Unconfirmed'", "f26 = 'Unscheduled'", "f26 = 'Cancelled'", "f26 = 'Postponed'", "f26 = 'Confirmed'",
         n("f44") + " = 1", n("f64") + " = 1", n("f59") + " = 1", n("f45") + " = 1", n("f52") + " = 1",
         n("f64") + " = 0 AND " + n("f46") + " = 1", n("f64") + " = 1 AND " + n("f46") + " = 1", "f26 = 'Imported'"]

env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
print("| database | jobs | median s | peak MB | counts |")
print("|---|---:|---:|---:|---|")
for db in sorted(glob.glob(os.path.join(folder, "*.db")), key=lambda p: (os.path.getsize(p), p)):
    out = os.path.join(work, "counts.csv")
    times, peak = [], 0
    for _ in range(runs):
        start = time.monotonic()
        p = subprocess.Popen([tool, "render", form, "GenerateChart_JobStatusReport", "--jobs", db, "-o", out], env=env,
                             stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        times.append(time.monotonic() - start)
        peak = max(peak, usage.ru_maxrss / 1024)
        error = p.stderr.read().decode(errors="replace").strip()
        p.stderr.close()
        if status != 0:
            break
    name = os.path.basename(db)
    if status != 0:
        print("| %s | | fails | | %s |" % (name, error[:160]))
        continue
    con = sqlite3.connect("file:%s?mode=ro" % db, uri=True)
    jobs = con.execute("SELECT count(*) FROM jobs").fetchone()[0]
    expected = [con.execute("SELECT count(*) FROM jobs WHERE " + t).fetchone()[0] for t in tests]
    charted = [int(float(c or 0)) for c in list(csv.reader(open(out)))[1][1:14]]
    same = "equal to SQL" if charted == expected else "DIFFER: chart %s, SQL %s" % (charted, expected)
    print("| %s | %d | %.2f | %.0f | %s |" % (name, jobs, statistics.median(times), peak, same))
