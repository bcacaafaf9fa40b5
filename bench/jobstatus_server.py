#!/usr/bin/env python3
"""The job status request from a PostgreSQL server as a user runs it, beside the same jobs in an
SQLite file: a whole `karstgraph render` process each, timed, its peak memory taken from the system
(as /usr/bin/time -v gives it), and the chart's thirteen counts checked against SQL's. A private
server is started for the run (scripts/private-postgres.sh) in a temporary folder and stopped after.

usage: jobstatus_server.py PATH/TO/karstgraph [RUNS] [JOBS]     (JOBS: 1000000 unless given)
"""
import csv, json, os, shutil, sqlite3, statistics, subprocess, sys, tempfile, time

tool = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
scripts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts")
work = tempfile.mkdtemp(prefix="kg-jobserver-", dir="/tmp")
server = tempfile.mkdtemp(prefix="kg-server-", dir="/tmp")  # its own: the server's user must reach it
uri = "postgresql:///jobs?host=" + server
captions = ["Unconfirmed", "Unscheduled", "Cancelled", "Postponed", "Confirmed", "Invoiced", "Paid", "Completed",
            "Deposit Taken", "Follow-up Due", "Balance Owing", "Paid with Extras", "Imported"]
form = os.path.join(work, "form.json")
json.dump({"dtpFromDate": "2026-01-01", "dtpToDate": "2026-12-31", "cboFields": {"1": captions}}, open(form, "w"))

# Jobs over 2026 in booking order (not date order), statuses and "0"/"1"/""/NULL flags in the
# sample's proportions, made by SQLite itself from a fixed sequence: the same file every run.
db = os.path.join(work, "jobs.db")
con = sqlite3.connect(db)
flag = lambda f, salt: ("CASE WHEN (i * %d) %% 100 < 3 THEN NULL WHEN (i * %d) %% 100 < 6 THEN '' "
                        "WHEN (i * %d + i / 7) %% 100 < %d THEN '1' ELSE '0' END AS %s" % (salt, salt, salt + 3, 30, f))
statuses = "CASE (i * 7919) % 20 " + " ".join(
    "WHEN %d THEN '%s'" % (k, s) for k, s in enumerate(
        ["Confirmed"] * 9 + ["Unconfirmed"] * 3 + ["Unscheduled"] * 2 + ["Cancelled"] * 2 +
        ["Postponed", "Imported", "confirmed", "Quoted"])) + " END"
con.executescript(
    "CREATE TABLE jobs(id INTEGER PRIMARY KEY, job_date TEXT NOT NULL, f26 TEXT, f44, f45, f46, f52, f59, f64);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
    "INSERT INTO jobs SELECT i, date('2026-01-01', '+' || ((i * 104729) %% 365) || ' days'), %s, %s FROM n;"
    "CREATE INDEX jobs_by_date ON jobs(job_date);" % (jobs, statuses, ", ".join(
        flag(f, s) for f, s in [("f44", 13), ("f45", 17), ("f46", 19), ("f52", 23), ("f59", 29), ("f64", 31)])))
con.commit()

n = lambda f: "coalesce(CAST(%s AS REAL), 0)" % f
tests = ["f26 = 'Unconfirmed'", "f26 = 'Unscheduled'", "f26 = 'Cancelled'", "f26 = 'Postponed'", "f26 = 'Confirmed'",
         n("f44") + " = 1", n("f64") + " = 1", n("f59") + " = 1", n("f45") + " = 1", n("f52") + " = 1",
         n("f64") + " = 0 AND " + n("f46") + " = 1", n("f64") + " = 1 AND " + n("f46") + " = 1", "f26 = 'Imported'"]
expected = [con.execute("SELECT count(*) FROM jobs WHERE " + t).fetchone()[0] for t in tests]
con.close()

subprocess.run(["bash", os.path.join(scripts, "private-postgres.sh"), "start", server, "jobs"], check=True)
try:
    subprocess.run(["bash", os.path.join(scripts, "jobs-to-server.sh"), db, uri], check=True, stdout=subprocess.DEVNULL)
    # The server's own counts of the same tests ("" and NULL as 0, as the chart reads them).
    pn = lambda f: "coalesce(CAST(nullif(%s, '') AS REAL), 0)" % f
    ptests = list(tests)
    for f in ["f44", "f45", "f46", "f52", "f59", "f64"]:
        ptests = [t.replace(n(f), pn(f)) for t in ptests]
    sql = " UNION ALL ".join("SELECT %d, count(*) FROM jobs WHERE %s" % (k, t) for k, t in enumerate(ptests))
    out = subprocess.run(["psql", "-XAt", uri, "-c", sql + " ORDER BY 1"], check=True, capture_output=True, text=True)
    server_counts = [int(line.split("|")[1]) for line in out.stdout.split()]

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
    # CPU s: the tool's own processor time (not the server's), the figure a busy machine moves least.
    print("| jobs from | jobs | median s | min s | CPU s | peak MB | counts |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for name, source in [("SQLite file", db), ("PostgreSQL server", uri)]:
        counts = os.path.join(work, "counts.csv")
        times, cpu, peak, error = [], [], 0, ""
        for _ in range(runs):
            start = time.monotonic()
            p = subprocess.Popen([tool, "render", form, "GenerateChart_JobStatusReport", "--jobs", source, "-o", counts],
                                 env=env, stderr=subprocess.PIPE)
            _, status, usage = os.wait4(p.pid, 0)
            times.append(time.monotonic() - start)
            cpu.append(usage.ru_utime + usage.ru_stime)
            peak = max(peak, usage.ru_maxrss / 1024)
            error = p.stderr.read().decode(errors="replace").strip()
            p.stderr.close()
            if status != 0:
                break
        if status != 0:
            print("| %s | | fails | | | | %s |" % (name, error[:160]))
            continue
        charted = [int(float(c or 0)) for c in list(csv.reader(open(counts)))[1][1:14]]
        same = ("equal to SQL" if charted == expected and charted == server_counts
                else "DIFFER: chart %s, SQLite %s, server %s" % (charted, expected, server_counts))
        print("| %s | %d | %.2f | %.2f | %.2f | %.0f | %s |" % (name, jobs, statistics.median(times), min(times),
                                                          statistics.median(cpu), peak, same))
finally:
    subprocess.run(["bash", os.path.join(scripts, "private-postgres.sh"), "stop", server])
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(server, ignore_errors=True)
