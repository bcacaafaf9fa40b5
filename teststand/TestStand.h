#pragma once
// The test stand: the host's objects and source form for real use on this platform.
//   - the source form from a JSON form file (loadFormFile)
//   - settings on an INI file in QSettings' IniFormat layout, key path owner/section/key
//   - application services (folder, cell texts, window placement in the settings file, event log)
//   - job data over SQLite, or over a PostgreSQL server
//   - planned failures for tests (FaultPlan, carried by the configuration)
//
// A form file:
//   {"grid1": {"fixedRows": 1, "cells": [["", "Jan"], ["Agent A", 12]]},
//    "dtpFromDate": "2026-01-01", "dtpToDate": "2026-03-31",
//    "cboFields": {"1": ["Unconfirmed", "Unscheduled"]}, "jobsDatabase": "jobs.db"}
// grid1..grid3 and gridsettings1 are grids ("fixedRows" defaults to 1, or 0 for a grid without rows),
// the pickers hold YYYY-MM-DD dates, cboFields maps control array indexes to their entries.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "teststand/FaultPlan.h"
#include "teststand/SettingsFile.h"
#include "core/SeenNames.h"
#include "core/Variant.h"
#include "host/HostObjects.h"

namespace kg::teststand {

// ReportShellError cannot show a message box from here (no widgets in this layer): it hands the
// code and its text to the reporter, which a window layer may set. Without one the text goes to
// stderr.
using ShellErrorReporter = std::function<void(int32_t code, const std::string& text)>;

// What one fetch of job rows may take before it fails with the job data's error, naming what ran
// out: rows, time, and SQLite's working memory (its sorts, which are kept in memory, never in the
// temporary folder), and what the table keeps: one cell's length (SQLite makes no longer value
// either, so a view cannot build one first) and the bytes the job rows keep, counted as they are
// read: 2 a cell in a column of few distinct values, 16 in another, and each text kept.
struct JobQueryBudget {
    int32_t rows = VariantArray::kMaxCells;  // as many as a table holds; the bytes kept bound them first
    int32_t milliseconds = 60000;
    int32_t memoryMegabytes = 512;  // 0: not watched
    int32_t cellBytes = 1 << 20;
    int32_t keptMegabytes = 256;  // ten million jobs of seven flag and status fields take 140
    int32_t readers = 0;  // connections reading parts of the date range at once; 0: one a core, at most 4
};

// What the objects made with one configuration, and with its copies, remember between calls; a
// new configuration starts with nothing remembered.
struct StandMemory {
    std::atomic<int32_t> lastShellError{0};  // the code of the last ReportShellError; 0 before the first
    SeenNames unwritableLogs;                // event log files already said to be unwritable
    std::shared_ptr<SettingsCache> settings = std::make_shared<SettingsCache>();  // the settings file as last parsed
};

struct Config {
    std::string settingsFile;   // empty: the user's file, $XDG_CONFIG_HOME/karstgraph/settings.ini
    std::string settingsOwner = "Tavix";
    std::string appFolder;      // empty: the installed data folder that holds Help/
    std::string eventLogFile;   // empty: no event log file
    bool eventLogToStderr = false;
    std::string jobsDatabase;   // the job data's database file, or a PostgreSQL server's (JobServer.h)
    JobQueryBudget jobQueryBudget;
    // Tests only: called once a read of a server's jobs in parts has taken the snapshot every part
    // reads, before the other parts begin, so that a test can commit there.
    std::function<void()> jobSnapshotTaken;
    ShellErrorReporter shellErrorReporter;  // empty: stderr
    FaultPlanRef faults;        // planned failures of every object made with this; none: no plan
    std::shared_ptr<StandMemory> memory = std::make_shared<StandMemory>();
    // Texts that the settings' reads of (section, key) answer whatever the file holds, as a host
    // run with a style asked for on its command line would; writes still go to the file.
    std::map<std::pair<std::string, std::string>, std::string> settingsHeld;
};

// The test stand's factory: each object is made with `config` as it is at its creation, so a
// changed option reaches the objects made from then on. Its plan (config.faults) is asked before
// each creation, as Factory.<class>.
class StandFactory final : public host::HostObjectFactory {
public:
    explicit StandFactory(Config cfg = {}) : config(std::move(cfg)) {}
    Ref<Object> create(host::HostClass cls) override;
    Config config;
};
Ref<StandFactory> makeFactory(Config cfg = {});

// The source form of a JSON form file; Error naming the file, member and row for a malformed one.
// `path` is bytes, as the file system names it. A file larger than kMostFormBytes, or a device,
// FIFO or folder in its place, is refused (Error 75) before anything is read. The form, its grids,
// pickers and lists ask `faults` before each member.
constexpr long long kMostFormBytes = 32LL << 20;
Ref<Object> loadFormFile(const std::string& path, FaultPlanRef faults = {});
Ref<Object> loadFormJson(const std::string& jsonText, const std::string& nameForErrors, FaultPlanRef faults = {});
// The form's "jobsDatabase", made absolute against the form file's folder; empty when it has none
// or `form` is not a loaded form.
std::string jobsDatabaseOf(const Ref<Object>& form);

// The files and folders the objects use for a configuration, with the defaults applied:
// settings: cfg.settingsFile, else $KARSTGRAPH_SETTINGS, else $XDG_CONFIG_HOME (or ~/.config)
//   followed by /karstgraph/settings.ini;
// application folder: cfg.appFolder, else $KARSTGRAPH_APPFOLDER, else the first of <exe dir>,
//   <exe dir>/.., <exe dir>/../share/karstgraph (an installed tree), /usr/share/karstgraph,
//   /usr/local/share/karstgraph that holds Help/
//   (the executable's folder when none does). No trailing separator.
std::string settingsFilePath(const Config& cfg);
std::string appFolderPath(const Config& cfg);

// Error numbers of the test stand's own failures, counted from errc::HostBase.
namespace hosterr {
constexpr int32_t FormFile = 1;    // a form file that is not a valid form
constexpr int32_t Settings = 2;    // the settings file cannot be read or written
constexpr int32_t JobData = 3;     // the jobs database cannot be queried
constexpr int32_t Injected = 1000; // a failure planned by FaultPlan
}  // namespace hosterr

// "Could not open the help file "<helpFile>": <meaning> (shell error <code>)", the meaning in
// plain words ("file not found", "no program to open it").
std::string shellErrorText(int32_t code, const std::string& helpFile);

}  // namespace kg::teststand
